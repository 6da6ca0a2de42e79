// Tab controls, page controls and tab sheets; the image-list link shared
// by the Win32-page controls.
#include "platform/ui/stdctrls/ComCtrls.h"

#include <algorithm>

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Reader.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/ComCtrlsNative.h"
#include "platform/ui/stdctrls/ComCtrlsPublish.h"

using comctrls::TPublisher;
namespace nat = comctrls_native;

DEFINE_TYPEINFO(TypeInfo_TTabStyle, MakeEnumType("TTabStyle", {"tsTabs", "tsButtons", "tsFlatButtons"}))
DEFINE_TYPEINFO(TypeInfo_TTabPosition, MakeEnumType("TTabPosition", {"tpTop", "tpBottom", "tpLeft", "tpRight"}))
DEFINE_TYPEINFO(TypeInfo_TTabChangingEvent,
                MakeMethodType("TTabChangingEvent", {{0, "Sender", "TObject"}, {pfVar, "AllowChange", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TDrawTabEvent,
                MakeMethodType("TDrawTabEvent", {{0, "Control", "TCustomTabControl"}, {0, "TabIndex", "Integer"},
                                                 {pfConst, "Rect", "TRect"}, {0, "Active", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TTabGetImageEvent,
                MakeMethodType("TTabGetImageEvent", {{0, "Sender", "TObject"}, {0, "TabIndex", "Integer"},
                                                     {pfVar, "ImageIndex", "Integer"}}))

// ---- TImageListLink -------------------------------------------------------------------------------
TImageListLink::TImageListLink(TComponent* owner, std::function<void()> onChange)
    : FOwner(owner), FOnChange(std::move(onChange)) {}

// Nulling the shared token disarms the closure left in the image list's ChangeLinks, so later
// change notices stop calling into this link.
TImageListLink::~TImageListLink() {
  if (FToken) *FToken = nullptr;
  if (FImages && FOwner) FImages->RemoveFreeNotification(FOwner);
}

// Each linked list holds a closure with only a weak pointer to a token that points back here; the
// closure calls FOnChange only while the token lives and is not null. Switching lists nulls and
// drops the old token, so closures left in the old list become no-ops instead of being removed.
// FOnChange fires on every switch, including to nullptr.
void TImageListLink::Set(TCustomImageList* images) {
  if (images == FImages) return;
  if (FToken) *FToken = nullptr;
  FToken.reset();
  if (FImages && FOwner) FImages->RemoveFreeNotification(FOwner);
  FImages = images;
  if (FImages) {
    if (FOwner) FImages->FreeNotification(FOwner);
    FToken = std::make_shared<TImageListLink*>(this);
    std::weak_ptr<TImageListLink*> weak = FToken;
    FImages->ChangeLinks.push_back([weak] {
      if (auto t = weak.lock())
        if (*t && (*t)->FOnChange) (*t)->FOnChange();
    });
  }
  if (FOnChange) FOnChange();
}

// Reached through the owner's opRemove notification; a removed component other than the linked
// list is ignored, otherwise the link is cleared and the owner told.
void TImageListLink::Removed(TComponent* component) {
  if (component && component == FImages) {
    if (FToken) *FToken = nullptr;
    FToken.reset();
    FImages = nullptr;
    if (FOnChange) FOnChange();
  }
}

// ---- Tab strings ----------------------------------------------------------------------------------
// The Tabs list of a tab control: every change lays the tabs out again.
class TTabStrings : public TStringList {
  DECLARE_CLASS(TTabStrings, TStringList)
 public:
  explicit TTabStrings(TCustomTabControl* control) : FControl(control) {}

 protected:
  // While an update is open the control is not told; the layout is redone once UpdateCount is back
  // to zero.
  void Changed() override {
    TStringList::Changed();
    if (UpdateCount() == 0) FControl->TabsChanged();
  }

 private:
  TCustomTabControl* FControl;
};
IMPLEMENT_CLASS(TTabStrings) {}

// ---- TCustomTabControl ----------------------------------------------------------------------------
IMPLEMENT_CLASS(TCustomTabControl) {}

IMPLEMENT_CLASS(TTabControl) {
  TPublisher<TTabControl> p(b);
  p.Align();
  p.Anchors();
  p.BiDiMode();
  p.Constraints();
  p.DockSite();
  p.DragCursor();
  p.DragKind();
  p.DragMode();
  p.Enabled();
  p.Font();
  b.Prop<&TCustomTabControl::HotTrack, &TCustomTabControl::SetHotTrack>("HotTrack", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomTabControl::Images, &TCustomTabControl::SetImages>("Images", ClassTypeInfo<TCustomImageList>);
  b.Prop<&TCustomTabControl::MultiLine, &TCustomTabControl::SetMultiLine>("MultiLine", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomTabControl::MultiSelect, &TCustomTabControl::SetMultiSelect>("MultiSelect", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomTabControl::OwnerDraw, &TCustomTabControl::SetOwnerDraw>("OwnerDraw", TypeInfo_Boolean).Default(false);
  p.ParentBiDiMode();
  p.ParentFont();
  p.ParentShowHint();
  p.PopupMenu();
  b.Prop<&TCustomTabControl::RaggedRight, &TCustomTabControl::SetRaggedRight>("RaggedRight", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomTabControl::ScrollOpposite, &TCustomTabControl::SetScrollOpposite>("ScrollOpposite", TypeInfo_Boolean).Default(false);
  p.ShowHint();
  b.Prop<&TCustomTabControl::Style, &TCustomTabControl::SetStyle>("Style", TypeInfo_TTabStyle).Default(tsTabs);
  b.Prop<&TCustomTabControl::TabHeight, &TCustomTabControl::SetTabHeight>("TabHeight", TypeInfo_SmallInt).Default(0);
  p.TabOrder();
  b.Prop<&TCustomTabControl::TabPosition, &TCustomTabControl::SetTabPosition>("TabPosition", TypeInfo_TTabPosition).Default(tpTop);
  b.Prop<&TCustomTabControl::Tabs, &TCustomTabControl::SetTabs>("Tabs", ClassTypeInfo<TStrings>);
  // After Tabs, so that a form file sets the index once the tabs exist.
  b.Prop<&TCustomTabControl::TabIndex, &TCustomTabControl::SetTabIndex>("TabIndex", TypeInfo_Integer).Default(-1);
  p.TabStop(true);
  b.Prop<&TCustomTabControl::TabWidth, &TCustomTabControl::SetTabWidth>("TabWidth", TypeInfo_SmallInt).Default(0);
  p.Visible();
  b.Prop<&TCustomTabControl::OnChange, &TCustomTabControl::OnChange>("OnChange", TypeInfo_TNotifyEvent);
  b.Prop<&TCustomTabControl::OnChanging, &TCustomTabControl::OnChanging>("OnChanging", TypeInfo_TTabChangingEvent);
  p.OnContextPopup();
  p.DragEvents();
  b.Prop<&TCustomTabControl::OnDrawTab, &TCustomTabControl::OnDrawTab>("OnDrawTab", TypeInfo_TDrawTabEvent);
  p.OnEndDrag();
  p.OnEnter();
  p.OnExit();
  b.Prop<&TCustomTabControl::OnGetImageIndex, &TCustomTabControl::OnGetImageIndex>("OnGetImageIndex", TypeInfo_TTabGetImageEvent);
  p.MouseEvents();
  p.OnResize();
  p.OnStartDrag();
}

// FImages calls TabsChanged on any change of the image list, so the tabs are laid out again when
// images come, go or change size.
TCustomTabControl::TCustomTabControl(TComponent* owner)
    : TWinControl(owner), FImages(this, [this] { TabsChanged(); }) {
  FTabs = std::make_unique<TTabStrings>(this);
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
  FControlStyle = TControlStyle{csAcceptsControls, csDoubleClicks, csCaptureMouse, csClickEvents};
  FWidth = 289;
  FHeight = 193;
  FTabStop = true;
  FParentColor = false;
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
}

TCustomTabControl::~TCustomTabControl() {
  Destroying();
  FCanvas.reset();
}

TStrings* TCustomTabControl::Tabs() const { return FTabs.get(); }
// The strings are copied into the control's own list, which fires Changed and lays the tabs out.
void TCustomTabControl::SetTabs(TStrings* v) { FTabs->Assign(v); }

void TCustomTabControl::SetTabIndex(Integer v) {
  // While loading, the raw value is kept unchecked because the tabs may not exist yet; Loaded
  // applies it with the range check.
  if (IsLoading()) {
    // The tabs of a form file may come later (page controls).
    FSavedTabIndex = v;
    FTabIndex = v;
    return;
  }
  // Out-of-range values become -1; e.g. with 3 tabs, 5 clears the selection.
  if (v < -1 || v >= FTabs->Count()) v = -1;
  if (v == FTabIndex) return;
  FTabIndex = v;
  // Keep the selected tab in view on a single scrolling row.
  if (v >= 0 && v < FFirstVisible) FFirstVisible = v;
  InvalidateLayout();
  if (v >= 0 && !FMultiLine) {
    // On a single row, a tab that did not fit has an empty rect; the first visible tab moves
    // right, relaying each time, until the selected one gets space.
    while (FFirstVisible < v && Layout().Tabs[static_cast<std::size_t>(v)].IsEmpty()) {
      ++FFirstVisible;
      InvalidateLayout();
    }
  }
  Invalidate();
}

void TCustomTabControl::SetHotTrack(bool v) {
  FHotTrack = v;
  // The hot tab is forgotten so no stale highlight stays after the switch.
  FHotTab = -1;
  Invalidate();
}
void TCustomTabControl::SetImages(TCustomImageList* v) { FImages.Set(v); }
void TCustomTabControl::SetMultiLine(bool v) {
  if (FMultiLine == v) return;
  FMultiLine = v;
  // Scrolling applies only to a single row, so the scroll position is reset.
  FFirstVisible = 0;
  TabsChanged();
}
void TCustomTabControl::SetMultiSelect(bool v) { FMultiSelect = v; }
void TCustomTabControl::SetOwnerDraw(bool v) {
  FOwnerDraw = v;
  Invalidate();
}
void TCustomTabControl::SetRaggedRight(bool v) {
  FRaggedRight = v;
  TabsChanged();
}
void TCustomTabControl::SetScrollOpposite(bool v) {
  FScrollOpposite = v;
  TabsChanged();
}
void TCustomTabControl::SetStyle(TTabStyle v) {
  if (FStyle == v) return;
  FStyle = v;
  TabsChanged();
}
void TCustomTabControl::SetTabPosition(TTabPosition v) {
  if (FTabPosition == v) return;
  FTabPosition = v;
  TabsChanged();
}
void TCustomTabControl::SetTabHeight(SmallInt v) {
  // Zero means automatic: Layout then sizes from the text and image height.
  if (v < 0) throw EInvalidOperation("Tab height must not be negative");
  FTabHeight = v;
  TabsChanged();
}
void TCustomTabControl::SetTabWidth(SmallInt v) {
  if (v < 0) throw EInvalidOperation("Tab width must not be negative");
  FTabWidth = v;
  TabsChanged();
}

// Only marks the cache; Layout recomputes everything on its next call.
void TCustomTabControl::InvalidateLayout() { FLayout.Valid = false; }

void TCustomTabControl::TabsChanged() {
  // The index is clamped to the last tab, or -1 when none are left; e.g. index 4 with the tabs cut
  // to 2 gives 1. Loading is exempt because the tabs may still be coming.
  if (FTabIndex >= FTabs->Count() && !IsLoading()) FTabIndex = FTabs->Count() - 1;
  if (FFirstVisible >= FTabs->Count()) FFirstVisible = std::max(0, FTabs->Count() - 1);
  InvalidateLayout();
  // Realign follows because the row count, and with it the display area, may have changed.
  Realign();
  Invalidate();
}

void TCustomTabControl::BoundsChanged() {
  TWinControl::BoundsChanged();
  // The tab rows wrap along the width, so new bounds force a new layout.
  InvalidateLayout();
}

void TCustomTabControl::FontChanged() {
  TWinControl::FontChanged();
  InvalidateLayout();
  // Row height derives from the font's text height, so the display area may move and the children
  // are realigned.
  Realign();
}

void TCustomTabControl::Loaded() {
  TWinControl::Loaded();
  // FTabIndex is reset to -1 so the equality check in SetTabIndex cannot skip, and the saved value
  // is now checked against the loaded tabs.
  if (FSavedTabIndex >= 0) {
    Integer v = FSavedTabIndex;
    FSavedTabIndex = -1;
    FTabIndex = -1;
    SetTabIndex(v);
  }
  TabsChanged();
}

namespace {
// The text height the platform's tab control measures for a font: the
// font's cell height, which for the usual negative (character) heights is
// a little more than the character height.
Integer TabTextHeight(TFont* font) {
  // A positive height is a cell height already and is returned as is.
  Integer h = font->GetHeight();
  if (h > 0) return h;
  // Each pair maps a character height to a cell height; e.g. -8 gives 10.
  static const Integer kCell[][2] = {{8, 10}, {9, 11}, {10, 12}, {11, 13}, {12, 15}, {13, 16}, {14, 16}, {15, 17}, {16, 18}, {17, 19}};
  for (const auto& c : kCell)
    if (c[0] == -h) return c[1];
  // Beyond the table: e.g. -20 gives 20 + 24 / 8 = 23.
  return -h + (-h + 4) / 8;
}
}  // namespace

// Lays the tabs out along the side given by TabPosition. Rows are counted
// from the pane outwards; the row with the selected tab stays next to the
// pane as on the desktop platform.
const TCustomTabControl::TLayout& TCustomTabControl::Layout() {
  // The cached result stays valid until InvalidateLayout; each rebuild starts from an empty
  // TLayout.
  if (FLayout.Valid) return FLayout;
  TLayout& L = FLayout;
  L = TLayout{};
  L.Valid = true;
  const Integer n = FTabs->Count();
  L.Tabs.assign(static_cast<std::size_t>(n), TRect{});
  L.Row.assign(static_cast<std::size_t>(n), 0);
  const Integer W = FWidth, H = FHeight;
  const bool horizontal = FTabPosition == tpTop || FTabPosition == tpBottom;
  const bool buttons = FStyle != tsTabs;
  // Tabs on the left or right always wrap into rows; only top or bottom tabs can form one
  // scrolling row.
  const bool multi = FMultiLine || !horizontal;
  const Integer textH = TabTextHeight(FFont.get());
  TCustomImageList* images = FImages.Get();
  const Integer imgW = images ? images->Width() : 0, imgH = images ? images->Height() : 0;
  // Without a TabHeight, e.g. text 13 and no images gives 18 for tabs and 21 for buttons, whose
  // rows step 24.
  const Integer rowH = FTabHeight > 0 ? FTabHeight : std::max(textH, imgH) + (buttons ? 8 : 5);
  const Integer rowStep = buttons ? rowH + 3 : rowH;
  // The length available along the tab side; e.g. width 289 gives 285.
  const Integer mainLen = (horizontal ? W : H) - 4;

  std::vector<Integer> len(static_cast<std::size_t>(n));
  for (Integer i = 0; i < n; ++i) {
    Integer w = FTabWidth;
    if (w <= 0) {
      // Tab length is text width plus 12, plus image width plus 3 when the tab has an image; side
      // tabs are at least as long as a row is high. A fixed TabWidth is used as is.
      w = nat::TextExtent(FFont.get(), FTabs->Strings(i)).cx + 12;
      if (images && GetImageIndex(i) >= 0) w += imgW + 3;
      if (!horizontal) w = std::max(w, rowH);
    }
    len[static_cast<std::size_t>(i)] = w;
  }

  // Rows of tab indexes in reading order.
  std::vector<std::vector<Integer>> rows;
  if (multi) {
    Integer used = 0;
    rows.emplace_back();
    for (Integer i = 0; i < n; ++i) {
      Integer w = len[static_cast<std::size_t>(i)] + (buttons ? 3 : 0);
      // A tab opens a new row when it would overflow the current one, but a row always takes at
      // least one tab, even one longer than mainLen.
      if (!rows.back().empty() && used + w > mainLen) {
        rows.emplace_back();
        used = 0;
      }
      rows.back().push_back(i);
      used += w;
    }
  } else {
    rows.emplace_back();
    for (Integer i = 0; i < n; ++i) rows.back().push_back(i);
  }
  // Rows is at least 1 even with no tabs.
  L.Rows = std::max<Integer>(1, static_cast<Integer>(rows.size()));

  // The row order from the pane outwards.
  std::vector<std::size_t> order;
  // By default the last row sits next to the pane.
  for (std::size_t r = rows.size(); r-- > 0;) order.push_back(r);
  if (!buttons && multi && FTabIndex >= 0 && rows.size() > 1) {
    std::size_t sel = 0;
    for (std::size_t r = 0; r < rows.size(); ++r)
      if (std::find(rows[r].begin(), rows[r].end(), FTabIndex) != rows[r].end()) sel = r;
    // Rotate so that the selected row comes first, keeping the cycle order.
    std::vector<std::size_t> rotated;
    // Selected row first, then the rows before it; e.g. 3 rows with the selection in row 0 gives
    // order 0, 2, 1.
    for (std::size_t k = 0; k < rows.size(); ++k) rotated.push_back((sel + rows.size() - k) % rows.size());
    order = rotated;
  }

  // Thickness of the tab band; e.g. 2 rows of 18 in tab style give 38. No tabs gives 0.
  const Integer band = (n > 0 ? L.Rows * rowStep : 0) + (n > 0 && !buttons ? 2 : 0);
  // The pane and the display area.
  TRect pane{0, 0, W, H};
  switch (FTabPosition) {
    case tpTop: pane.Top = band; break;
    case tpBottom: pane.Bottom = H - band; break;
    case tpLeft: pane.Left = band; break;
    case tpRight: pane.Right = W - band; break;
  }
  L.Pane = pane;
  L.Display = pane;
  L.Display.Left += 4;
  // With tabs the display area is inset 4 on each side; without, 6 at the top.
  L.Display.Top += n > 0 ? 4 : 6;
  L.Display.Right -= 4;
  L.Display.Bottom -= 4;
  // One row that does not fit scrolls, with two arrows at its end.
  Integer avail = mainLen;
  if (!multi) {
    Integer total = 0;
    for (Integer w : len) total += w + (buttons ? 3 : 0);
    if (total > mainLen && n > 0) {
      // Two square arrows of side min(rowH, 17) sit at the right end, and the tabs lose their
      // width plus 2. Only one row of top or bottom tabs reaches here.
      Integer s = std::min(rowH, 17);
      L.Scroller = FTabPosition == tpTop ? Bounds(W - 2 * s - 2, band - 2 - s, 2 * s, s)
                                         : Bounds(W - 2 * s - 2, H - band + 2, 2 * s, s);
      avail = mainLen - 2 * s - 2;
    }
  }

  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::vector<Integer>& row = rows[order[k]];
    Integer rowLen = 0;
    for (Integer i : row) rowLen += len[static_cast<std::size_t>(i)] + (buttons ? 3 : 0);
    // Rows of a multi-line control fill the width unless ragged.
    Integer extra = 0, extraRest = 0;
    // Leftover length is shared among the row's tabs, the remainder one pixel each to the first
    // tabs; e.g. 35 spare over 4 tabs gives 9, 9, 9, 8.
    if (multi && !FRaggedRight && rows.size() > 1 && !row.empty() && rowLen < mainLen) {
      extra = (mainLen - rowLen) / static_cast<Integer>(row.size());
      extraRest = (mainLen - rowLen) % static_cast<Integer>(row.size());
    }
    Integer pos = 2;
    const Integer across = static_cast<Integer>(k) * rowStep;
    for (std::size_t j = 0; j < row.size(); ++j) {
      Integer i = row[j];
      // Tabs before the first visible one keep an empty rect; the row stops at the first tab past
      // the space, except that the first visible tab is always placed. Later tabs also keep empty
      // rects.
      if (!multi && i < FFirstVisible) continue;
      Integer w = len[static_cast<std::size_t>(i)] + extra + (static_cast<Integer>(j) < extraRest ? 1 : 0);
      if (!multi && pos + w > avail + 2 && i > FFirstVisible) break;
      TRect r;
      switch (FTabPosition) {
        // Tab-style rows start 2 pixels inside the band edge next to the pane; row k lies k row
        // steps further out.
        case tpTop: r = Bounds(pos, pane.Top - (buttons ? 0 : 2) - across - rowH, w, rowH); break;
        case tpBottom: r = Bounds(pos, pane.Bottom + (buttons ? 3 : 2) + across, w, rowH); break;
        case tpLeft: r = Bounds(pane.Left - (buttons ? 0 : 2) - across - rowH, pos, rowH, w); break;
        case tpRight: r = Bounds(pane.Right + (buttons ? 3 : 2) + across, pos, rowH, w); break;
      }
      // Top buttons are placed from the top of the control downward instead.
      if (buttons && FTabPosition == tpTop) r = Bounds(r.Left, across, r.Width(), r.Height());
      L.Tabs[static_cast<std::size_t>(i)] = r;
      // Row counts outwards from the pane, 0 being the row next to it.
      L.Row[static_cast<std::size_t>(i)] = static_cast<Integer>(k);
      pos += w + (buttons ? 3 : 0);
    }
  }
  return L;
}

TRect TCustomTabControl::DisplayRect() { return Layout().Display; }

TRect TCustomTabControl::TabRect(Integer index) {
  const TLayout& L = Layout();
  // An index out of range gives an empty rect.
  if (index < 0 || index >= static_cast<Integer>(L.Tabs.size())) return {};
  return L.Tabs[static_cast<std::size_t>(index)];
}

Integer TCustomTabControl::RowCount() { return Layout().Rows; }

Integer TCustomTabControl::IndexOfTabAt(Integer x, Integer y) {
  const TLayout& L = Layout();
  // The arrow area never hits a tab, even where a tab lies under it.
  if (L.Scroller.Contains({x, y})) return -1;
  // The selected tab stands out a little, so it is tested first.
  if (FTabIndex >= 0 && FTabIndex < static_cast<Integer>(L.Tabs.size())) {
    TRect r = L.Tabs[static_cast<std::size_t>(FTabIndex)];
    // Grown by 2 on each side to match the larger shape PaintWindow draws for the selected tab.
    if (FStyle == tsTabs && !r.IsEmpty()) r = {r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2};
    if (r.Contains({x, y})) return FTabIndex;
  }
  for (std::size_t i = 0; i < L.Tabs.size(); ++i)
    if (L.Tabs[i].Contains({x, y})) return static_cast<Integer>(i);
  return -1;
}

void TCustomTabControl::ScrollTabs(Integer delta) {
  // Clamped to 0 through the last tab; an unchanged position repaints nothing.
  Integer v = std::clamp(FFirstVisible + delta, 0, std::max(0, FTabs->Count() - 1));
  if (v == FFirstVisible) return;
  FFirstVisible = v;
  InvalidateLayout();
  Invalidate();
}

void TCustomTabControl::AdjustClientRect(TRect& rect) {
  // Child controls are aligned within the display area below or beside the tabs.
  TRect d = DisplayRect();
  rect = d;
}

bool TCustomTabControl::CanChange() {
  bool allow = true;
  // A handler may clear allow to veto the change; allow starts true.
  OnChanging(this, allow);
  return allow;
}

void TCustomTabControl::Change() { OnChange(this); }

void TCustomTabControl::SelectTab(Integer index) {
  // Reselecting the current tab or a veto does nothing; OnChange fires only after the index is
  // set.
  if (index == FTabIndex || !CanChange()) return;
  SetTabIndex(index);
  Change();
}

Integer TCustomTabControl::GetImageIndex(Integer tabIndex) {
  Integer index = tabIndex;
  // The default image index is the tab index; a handler may replace it.
  OnGetImageIndex(this, tabIndex, index);
  return index;
}

void TCustomTabControl::DrawTab(Integer tabIndex, const TRect& rect, bool active) {
  if (OnDrawTab.Assigned()) {
    OnDrawTab(this, tabIndex, rect, active);
    return;
  }
  TRect r = rect;
  TCustomImageList* images = FImages.Get();
  Integer image = images ? GetImageIndex(tabIndex) : -1;
  Integer textW = FCanvas->TextWidth(FTabs->Strings(tabIndex));
  Integer contentW = textW + (image >= 0 ? images->Width() + 3 : 0);
  // Image and text are centred as a block; content wider than the tab starts at the left edge.
  Integer x = r.Left + std::max(0, (r.Width() - contentW) / 2);
  if (image >= 0) {
    images->Draw(FCanvas.get(), x, r.Top + (r.Height() - images->Height()) / 2, image, FEnabled);
    x += images->Width() + 3;
  }
  FCanvas->Brush()->SetStyle(bsClear);
  FCanvas->Font()->SetColor(FEnabled ? FFont->GetColor() : clGrayText);
  TRect tr{x, r.Top, r.Right, r.Bottom};
  FCanvas->DrawText(FTabs->Strings(tabIndex), tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  // The font colour is put back so a disabled tab's gray does not carry over.
  FCanvas->Font()->SetColor(FFont->GetColor());
}

void TCustomTabControl::PaintWindow(HDC dc) {
  const TLayout& L = Layout();
  nat::TTabSide side = static_cast<nat::TTabSide>(FTabPosition);
  FCanvas->FreeHandle();
  // The canvas uses the given DC only during this call and is released on both the normal and the
  // exception path.
  FCanvas->SetHandle(dc);
  try {
    FCanvas->Font()->Assign(FFont.get());
    if (FStyle == tsTabs) nat::DrawTabPane(dc, L.Pane, side);
    auto drawOne = [&](Integer i) {
      TRect r = L.Tabs[static_cast<std::size_t>(i)];
      if (r.IsEmpty()) return;
      bool active = i == FTabIndex;
      bool hot = (FHotTrack && i == FHotTab) || [&] {
        // A page control highlights the tabs of highlighted sheets.
        if (auto* pc = dynamic_cast<TPageControl*>(this))
          if (TTabSheet* s = pc->PageForTab(i)) return s->Highlighted();
        return false;
      }();
      if (FStyle == tsTabs) {
        // The selected tab is 2 pixels larger on each side and reaches 1 more into the pane so it
        // covers the pane's border.
        TRect shape = active ? TRect{r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2} : r;
        if (active) {
          if (FTabPosition == tpTop) shape.Bottom += 1;
          if (FTabPosition == tpBottom) shape.Top -= 1;
        }
        nat::DrawTabShape(dc, shape, side, active, hot, FEnabled);
      } else {
        nat::DrawButtonFace(dc, r, active, hot, FStyle == tsFlatButtons, FEnabled);
      }
      TRect content = r;
      if (active && FStyle == tsTabs) {
        if (FTabPosition == tpTop) content = {r.Left, r.Top - 1, r.Right, r.Bottom - 1};
        if (FTabPosition == tpBottom) content = {r.Left, r.Top + 1, r.Right, r.Bottom + 1};
      }
      // With OwnerDraw the virtual DrawTab runs, so a subclass can take over; otherwise the base
      // drawing is used directly.
      if (FOwnerDraw)
        DrawTab(i, content, active);
      else
        TCustomTabControl::DrawTab(i, content, active);
      if (active && Focused()) nat::DrawFocusFrame(dc, {content.Left + 3, content.Top + 2, content.Right - 3, content.Bottom - 2});
    };
    for (Integer i = 0; i < static_cast<Integer>(L.Tabs.size()); ++i)
      if (i != FTabIndex) drawOne(i);
    // The selected tab is drawn last so its larger shape overlaps its neighbours.
    if (FTabIndex >= 0 && FTabIndex < static_cast<Integer>(L.Tabs.size())) drawOne(FTabIndex);
    if (!L.Scroller.IsEmpty()) {
      TRect s = L.Scroller;
      Integer half = s.Width() / 2;
      nat::DrawArrowButton(dc, {s.Left, s.Top, s.Left + half, s.Bottom}, nat::adLeft, false, FFirstVisible > 0);
      // The right arrow is enabled while the last tab has an empty rect, that is, tabs remain
      // hidden at the end.
      bool more = !L.Tabs.empty() && L.Tabs.back().IsEmpty();
      nat::DrawArrowButton(dc, {s.Left + half, s.Top, s.Right, s.Bottom}, nat::adRight, false, more);
    }
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    throw;
  }
  FCanvas->SetHandle(nullptr);
}

void TCustomTabControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_DESIGNHITTEST: {
      TPoint p = LParamToPoint(m.LParam);
      const TLayout& L = Layout();
      // A result of 1 lets tabs and arrows take mouse clicks at design time.
      m.Result = (IndexOfTabAt(p.X, p.Y) >= 0 || L.Scroller.Contains(p)) ? 1 : 0;
      return;
    }
    case WM_LBUTTONDOWN: {
      TWinControl::Dispatch(m);
      TPoint p = LParamToPoint(m.LParam);
      const TLayout& L = Layout();
      if (L.Scroller.Contains(p)) {
        // The left half scrolls back one tab, the right half forward one.
        ScrollTabs(p.X < L.Scroller.Left + L.Scroller.Width() / 2 ? -1 : 1);
        return;
      }
      Integer i = IndexOfTabAt(p.X, p.Y);
      if (i >= 0) {
        // The click focuses the control only at run time, then selects the tab through the
        // OnChanging check.
        if (CanFocus() && !IsDesigning()) SetFocus();
        if (i != FTabIndex) SelectTab(i);
      }
      return;
    }
    case WM_MOUSEMOVE: {
      TWinControl::Dispatch(m);
      if (FHotTrack) {
        TPoint p = LParamToPoint(m.LParam);
        Integer i = IndexOfTabAt(p.X, p.Y);
        // Repaints only when the hot tab actually changes.
        if (i != FHotTab) {
          FHotTab = i;
          Invalidate();
        }
      }
      return;
    }
    case CM_MOUSELEAVE:
      if (FHotTab >= 0) {
        FHotTab = -1;
        Invalidate();
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: Invalidate(); break;
    // Asks for arrow keys so KeyDown sees them instead of dialog navigation.
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS; return;
    case CM_DIALOGKEY:
      // Ctrl+Tab and Ctrl+Shift+Tab walk the tabs of the focused control.
      if (m.WParam == VK_TAB && (GetKeyState(VK_CONTROL) < 0) &&
          (Focused() || (GetParentForm(this) && GetParentForm(this)->ActiveControl() &&
                         ContainsControl(GetParentForm(this)->ActiveControl())))) {
        Integer n = FTabs->Count();
        if (n > 0) {
          bool back = GetKeyState(VK_SHIFT) < 0;
          // Adding n - 1 modulo n steps back with wrap; e.g. 4 tabs, index 0, Shift gives 3. With
          // no selection the count starts at 0.
          SelectTab(((FTabIndex < 0 ? 0 : FTabIndex) + (back ? n - 1 : 1)) % n);
        }
        m.Result = 1;
        return;
      }
      break;
    default: break;
  }
  TWinControl::Dispatch(m);
}

void TCustomTabControl::KeyDown(Word& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  Integer n = FTabs->Count();
  // A key already consumed by the base handler, or a control without tabs, is left alone.
  if (key == 0 || n == 0) return;
  Integer i = FTabIndex;
  switch (key) {
    case VK_LEFT:
    // Arrows stop at the ends without wrapping; from no selection both directions give tab 0.
    case VK_UP: i = std::max(0, i - 1); break;
    case VK_RIGHT:
    case VK_DOWN: i = std::min(n - 1, i + 1); break;
    case VK_HOME: i = 0; break;
    case VK_END: i = n - 1; break;
    default: return;
  }
  if (i != FTabIndex) SelectTab(i);
  // Handled keys are consumed even when the selection did not move.
  key = 0;
}

void TCustomTabControl::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  // Lets the image list link drop a list that is being freed.
  if (operation == opRemove) FImages.Removed(component);
}

TTabControl::TTabControl(TComponent* owner) : TCustomTabControl(owner) {}

// ---- TTabSheet ------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TTabSheet) {
  TPublisher<TTabSheet> p(b);
  // The page control places its sheets: their bounds are not stored.
  p.Left().Stored(false);
  p.Top().Stored(false);
  p.Width().Stored(false);
  p.Height().Stored(false);
  p.BorderWidth();
  p.Caption();
  p.DragMode();
  p.Enabled();
  p.Font();
  b.Prop<&TTabSheet::Highlighted, &TTabSheet::SetHighlighted>("Highlighted", TypeInfo_Boolean).Default(false);
  b.Prop<&TTabSheet::ImageIndex, &TTabSheet::SetImageIndex>("ImageIndex", TypeInfo_TImageIndex).Default(0);
  p.Constraints();
  b.Prop<&TTabSheet::PageIndex, &TTabSheet::SetPageIndex>("PageIndex", TypeInfo_Integer).Stored(false);
  p.ParentFont();
  p.ParentShowHint();
  p.PopupMenu();
  p.ShowHint();
  b.Prop<&TTabSheet::TabVisible, &TTabSheet::SetTabVisible>("TabVisible", TypeInfo_Boolean).Default(true);
  p.Visible().Stored(false);
  p.OnContextPopup();
  p.DragEvents();
  p.OnEndDrag();
  p.OnEnter();
  p.OnExit();
  b.Prop<&TTabSheet::OnHide, &TTabSheet::OnHide>("OnHide", TypeInfo_TNotifyEvent);
  p.MouseEvents();
  p.OnResize();
  b.Prop<&TTabSheet::OnShow, &TTabSheet::OnShow>("OnShow", TypeInfo_TNotifyEvent);
  p.OnStartDrag();
}

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
  FControlStyle = TControlStyle{csAcceptsControls, csNoDesignVisible, csParentBackground, csCaptureMouse,
                                csClickEvents, csSetCaption, csDoubleClicks};
  FAlign = alClient;
  FAnchors = TAnchors{akLeft, akTop, akRight, akBottom};
  // A sheet starts hidden; ChangeActivePage shows only the active one.
  FVisible = false;
}

TTabSheet::~TTabSheet() {
  Destroying();
  // Leaving the page control keeps FPages free of this sheet.
  if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* v) {
  if (v == FPageControl) return;
  // Joining a page control is done by reparenting; SetParent keeps the page lists in step.
  SetParent(v);
}

void TTabSheet::SetParent(TWinControl* value) {
  auto* pc = dynamic_cast<TPageControl*>(value);
  // The old control drops the sheet before the reparent and the new one takes it after, so only
  // the parent page control lists it; another kind of parent leaves it in no list.
  if (FPageControl && FPageControl != pc) FPageControl->RemovePage(this);
  TWinControl::SetParent(value);
  if (pc && FPageControl != pc) pc->InsertPage(this);
}

void TTabSheet::ReadState(TReader& reader) {
  // The sheet joins the page control that is reading it before its own properties are read.
  if (auto* pc = dynamic_cast<TPageControl*>(reader.Parent())) SetPageControl(pc);
  TWinControl::ReadState(reader);
}

namespace {
// Passes the filer's property definitions on, except that the explicit
// bounds of a sheet are written only when a form file gave them: the page
// control places its sheets, so they have no bounds of their own.
class TSheetFiler : public TFiler {
 public:
  TSheetFiler(TFiler* real, bool& explicitRead) : FReal(real), FExplicitRead(explicitRead) {
    // The reading and writing context is copied so the inherited DefineProperties sees the same
    // root, ancestor and children setting.
    FRoot = real->Root();
    FLookupRoot = real->LookupRoot();
    FAncestor = real->Ancestor();
    FIgnoreChildren = real->IgnoreChildren();
  }
  void DefineProperty(const String& name, const TReaderProc& readData, const TWriterProc& writeData,
                      bool hasData) override {
    // For properties whose names start with Explicit, a read sets the sheet's flag, and a write
    // happens only when a form file gave them before.
    if (name.rfind("Explicit", 0) == 0) {
      bool& flag = FExplicitRead;
      FReal->DefineProperty(
          name,
          [readData, &flag](TReader& r) {
            readData(r);
            flag = true;
          },
          writeData, hasData && FExplicitRead);
      return;
    }
    FReal->DefineProperty(name, readData, writeData, hasData);
  }
  void DefineBinaryProperty(const String& name, const TStreamProc& readData, const TStreamProc& writeData,
                            bool hasData) override {
    FReal->DefineBinaryProperty(name, readData, writeData, hasData);
  }

 private:
  TFiler* FReal;
  bool& FExplicitRead;
};
}  // namespace

void TTabSheet::DefineProperties(TFiler* filer) {
  // FExplicitRead is passed by reference, so reads during this call update the sheet's member.
  TSheetFiler sheetFiler(filer, FExplicitRead);
  TWinControl::DefineProperties(&sheetFiler);
}

Integer TTabSheet::PageIndex() const {
  // The position in the page list, hidden tabs included; -1 outside a page control.
  if (!FPageControl) return -1;
  auto& pages = FPageControl->FPages;
  auto it = std::find(pages.begin(), pages.end(), this);
  return it == pages.end() ? -1 : static_cast<Integer>(it - pages.begin());
}

void TTabSheet::SetPageIndex(Integer v) {
  if (FPageControl) FPageControl->MovePage(this, v);
}

Integer TTabSheet::TabIndex() const {
  // Counts only tab-visible sheets before this one; e.g. A shown, B hidden, C shown makes C tab 1.
  // A hidden tab gives -1.
  if (!FPageControl || !FTabVisible) return -1;
  Integer index = 0;
  for (TTabSheet* s : FPageControl->FPages) {
    if (s == this) return index;
    if (s->FTabVisible) ++index;
  }
  return -1;
}

void TTabSheet::SetTabVisible(bool v) {
  if (FTabVisible == v) return;
  FTabVisible = v;
  // The tab strings are rebuilt so the hidden tab leaves the row or the shown one joins it.
  if (FPageControl) FPageControl->UpdateTabs();
}

void TTabSheet::SetHighlighted(bool v) {
  if (FHighlighted == v) return;
  FHighlighted = v;
  if (FPageControl) FPageControl->Invalidate();
}

void TTabSheet::SetImageIndex(TImageIndex v) {
  if (FImageIndex == v) return;
  FImageIndex = v;
  // Relays the tabs because a tab with an image is wider.
  if (FPageControl) FPageControl->TabsChanged();
}

void TTabSheet::DoShow() { OnShow(this); }
void TTabSheet::DoHide() { OnHide(this); }

void TTabSheet::Dispatch(TMessage& m) {
  TWinControl::Dispatch(m);
  // A new caption rebuilds the tab strings.
  if (m.Msg == CM_TEXTCHANGED && FPageControl) FPageControl->UpdateTabs();
}

// ---- TPageControl ----------------------------------------------------------------------------------
IMPLEMENT_CLASS(TPageControl) {
  TPublisher<TPageControl> p(b);
  b.Prop<&TPageControl::ActivePage, &TPageControl::SetActivePage>("ActivePage", ClassTypeInfo<TTabSheet>);
  p.Align();
  p.Anchors();
  p.BiDiMode();
  p.Constraints();
  p.DockSite();
  p.DragCursor();
  p.DragKind();
  p.DragMode();
  p.Enabled();
  p.Font();
  b.Prop<&TCustomTabControl::HotTrack, &TCustomTabControl::SetHotTrack>("HotTrack", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomTabControl::Images, &TCustomTabControl::SetImages>("Images", ClassTypeInfo<TCustomImageList>);
  b.Prop<&TCustomTabControl::MultiLine, &TCustomTabControl::SetMultiLine>("MultiLine", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomTabControl::OwnerDraw, &TCustomTabControl::SetOwnerDraw>("OwnerDraw", TypeInfo_Boolean).Default(false);
  p.ParentBiDiMode();
  p.ParentFont();
  p.ParentShowHint();
  p.PopupMenu();
  b.Prop<&TCustomTabControl::RaggedRight, &TCustomTabControl::SetRaggedRight>("RaggedRight", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomTabControl::ScrollOpposite, &TCustomTabControl::SetScrollOpposite>("ScrollOpposite", TypeInfo_Boolean).Default(false);
  p.ShowHint();
  b.Prop<&TCustomTabControl::Style, &TCustomTabControl::SetStyle>("Style", TypeInfo_TTabStyle).Default(tsTabs);
  b.Prop<&TCustomTabControl::TabHeight, &TCustomTabControl::SetTabHeight>("TabHeight", TypeInfo_SmallInt).Default(0);
  // TabIndex is not stored because it follows from ActivePage.
  b.Prop<&TCustomTabControl::TabIndex, &TCustomTabControl::SetTabIndex>("TabIndex", TypeInfo_Integer).Stored(false);
  p.TabOrder();
  b.Prop<&TCustomTabControl::TabPosition, &TCustomTabControl::SetTabPosition>("TabPosition", TypeInfo_TTabPosition).Default(tpTop);
  p.TabStop(true);
  b.Prop<&TCustomTabControl::TabWidth, &TCustomTabControl::SetTabWidth>("TabWidth", TypeInfo_SmallInt).Default(0);
  p.Visible();
  b.Prop<&TCustomTabControl::OnChange, &TCustomTabControl::OnChange>("OnChange", TypeInfo_TNotifyEvent);
  b.Prop<&TCustomTabControl::OnChanging, &TCustomTabControl::OnChanging>("OnChanging", TypeInfo_TTabChangingEvent);
  p.OnContextPopup();
  p.DragEvents();
  b.Prop<&TCustomTabControl::OnDrawTab, &TCustomTabControl::OnDrawTab>("OnDrawTab", TypeInfo_TDrawTabEvent);
  p.OnEndDrag();
  p.OnEnter();
  p.OnExit();
  b.Prop<&TCustomTabControl::OnGetImageIndex, &TCustomTabControl::OnGetImageIndex>("OnGetImageIndex", TypeInfo_TTabGetImageEvent);
  p.MouseEvents();
  p.OnResize();
  p.OnStartDrag();
}

TPageControl::TPageControl(TComponent* owner) : TCustomTabControl(owner) {
  // Unlike a tab control, a page control does not take controls directly; they go on its sheets.
  FControlStyle.Exclude(csAcceptsControls);
}

TPageControl::~TPageControl() {
  Destroying();
  // Detaching every sheet stops their destructors from calling RemovePage on this control.
  for (TTabSheet* s : FPages) s->FPageControl = nullptr;
  FPages.clear();
  FActivePage = nullptr;
}

TTabSheet* TPageControl::Pages(Integer index) const {
  if (index < 0 || index >= PageCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FPages[static_cast<std::size_t>(index)];
}

Integer TPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(Integer v) {
  // An index out of range deselects every page.
  SetActivePage(v >= 0 && v < PageCount() ? FPages[static_cast<std::size_t>(v)] : nullptr);
}

void TPageControl::SetActivePage(TTabSheet* v) {
  // A sheet of another page control is ignored.
  if (v && v->FPageControl != this) return;
  ChangeActivePage(v);
  // The tab index follows the page: -1 with no page or when its tab is hidden.
  if (!v)
    FTabIndex = -1;
  else if (v == FActivePage)
    FTabIndex = v->TabIndex();
  InvalidateLayout();
  Invalidate();
}

void TPageControl::ChangeActivePage(TTabSheet* page) {
  if (FActivePage == page) return;
  TCustomForm* form = GetParentForm(this);
  // Focus inside the old page moves to the page itself first, then to the new page if it can take
  // focus, so no hidden control keeps focus.
  if (form && FActivePage && form->ActiveControl() && FActivePage->ContainsControl(form->ActiveControl())) {
    form->SetActiveControl(FActivePage);
  }
  TTabSheet* old = FActivePage;
  FActivePage = page;
  if (page) {
    // The new page is shown before the old one is hidden, and OnHide fires before OnShow.
    page->BringToFront();
    page->SetVisible(true);
    if (form && old && form->ActiveControl() == old) {
      if (page->CanFocus()) form->SetActiveControl(page);
    }
  }
  if (old) old->SetVisible(false);
  if (old) old->DoHide();
  if (page) page->DoShow();
}

TTabSheet* TPageControl::PageForTab(Integer tabIndex) const {
  // Maps a tab index to its sheet, skipping sheets whose tab is hidden; nullptr past the last tab.
  if (tabIndex < 0) return nullptr;
  Integer index = 0;
  for (TTabSheet* s : FPages) {
    if (!s->FTabVisible) continue;
    if (index == tabIndex) return s;
    ++index;
  }
  return nullptr;
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const {
  if (FPages.empty()) return nullptr;
  Integer n = PageCount();
  Integer start = current ? current->PageIndex() : -1;
  // With no current page the walk starts so its first step lands on the first page going forward
  // or the last going back; e.g. 3 pages, forward, starts at 2 and visits 0.
  if (start < 0) start = goForward ? n - 1 : 0;
  Integer i = start;
  for (Integer k = 0; k < n; ++k) {
    i = goForward ? (i + 1) % n : (i + n - 1) % n;
    TTabSheet* s = FPages[static_cast<std::size_t>(i)];
    // The walk may return current itself when it is the only match, and nullptr when no page
    // matches.
    if (!checkTabVisible || s->FTabVisible) return s;
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible) {
  TTabSheet* page = FindNextPage(FActivePage, goForward, checkTabVisible);
  // Moves only to a different page and only if OnChanging allows it; OnChange fires afterwards.
  if (page && page != FActivePage && CanChange()) {
    SetActivePage(page);
    Change();
  }
}

bool TPageControl::CanChange() { return TCustomTabControl::CanChange(); }

void TPageControl::SelectTab(Integer index) {
  // The tab index is mapped to a sheet; a user selection also marks the design as modified.
  TTabSheet* page = PageForTab(index);
  if (!page || page == FActivePage || !CanChange()) return;
  SetActivePage(page);
  Change();
  DesignModified();
}

void TPageControl::DesignModified() {
  if (!IsDesigning()) return;
  if (IDesignerNotify* d = FindRootDesigner()) d->Modified();
}

Integer TPageControl::GetImageIndex(Integer tabIndex) {
  TTabSheet* page = PageForTab(tabIndex);
  // The sheet's ImageIndex replaces the default tab index before the handler may change it.
  Integer index = page ? page->ImageIndex() : tabIndex;
  OnGetImageIndex(this, tabIndex, index);
  return index;
}

void TPageControl::ShowControl(TControl* control) {
  if (auto* s = dynamic_cast<TTabSheet*>(control))
    if (s->FPageControl == this) SetActivePage(s);
  TCustomTabControl::Invalidate();
}

void TPageControl::InsertPage(TTabSheet* page) {
  // A new page goes to the end of the list.
  FPages.push_back(page);
  page->FPageControl = this;
  UpdateTabs();
}

void TPageControl::RemovePage(TTabSheet* page) {
  auto it = std::find(FPages.begin(), FPages.end(), page);
  if (it == FPages.end()) return;
  if (page == FActivePage && !IsDestroying()) {
    // The next page is found before erasing, since FindNextPage needs the page's index; hidden
    // tabs count only at design time. Finding only itself means no page stays active.
    TTabSheet* next = FindNextPage(page, true, !IsDesigning());
    if (next == page) next = nullptr;
    FPages.erase(it);
    page->FPageControl = nullptr;
    SetActivePage(next);
  } else {
    FPages.erase(it);
    page->FPageControl = nullptr;
    // During destruction the active page is just cleared, with no new page shown.
    if (page == FActivePage) FActivePage = nullptr;
  }
  // Tabs are not rebuilt while the control is being destroyed.
  if (!IsDestroying()) UpdateTabs();
}

void TPageControl::MovePage(TTabSheet* page, Integer newIndex) {
  auto it = std::find(FPages.begin(), FPages.end(), page);
  if (it == FPages.end()) return;
  FPages.erase(it);
  // Clamped after erasing, so e.g. with 3 pages, 10 moves the page to the end, index 2.
  newIndex = std::clamp<Integer>(newIndex, 0, PageCount());
  FPages.insert(FPages.begin() + newIndex, page);
  UpdateTabs();
}

void TPageControl::UpdateTabs() {
  // A flag keeps nested calls from rebuilding the tabs again during the rebuild.
  if (FUpdatingTabs) return;
  FUpdatingTabs = true;
  // The update brackets the rebuild so the strings notify once, at EndUpdate.
  FTabs->BeginUpdate();
  FTabs->Clear();
  for (TTabSheet* s : FPages)
    if (s->FTabVisible) FTabs->AddObject(s->Caption(), s);
  FTabs->EndUpdate();
  // The tab index is recomputed from the active page after the strings have notified.
  FTabIndex = FActivePage ? FActivePage->TabIndex() : -1;
  FUpdatingTabs = false;
  TabsChanged();
}

void TPageControl::Loaded() {
  TCustomTabControl::Loaded();
  // After loading only the active page stays visible, then the tabs are rebuilt from the loaded
  // sheets.
  for (TTabSheet* s : FPages)
    if (s != FActivePage && s->Visible()) s->SetVisible(false);
  if (FActivePage && !FActivePage->Visible()) FActivePage->SetVisible(true);
  UpdateTabs();
}

// Every sheet, shown or not, fills the display area, so that the controls
// on a hidden sheet keep their places.
void TPageControl::AlignControls(TControl* aControl, TRect& rect) {
  // Hidden sheets are sized to the display area, with csAligning set around SetBounds; a visible
  // sheet is skipped, and a sheet already at the right bounds is left alone.
  TCustomTabControl::AlignControls(aControl, rect);
  TRect d = DisplayRect();
  for (TTabSheet* s : FPages) {
    if (s->Visible() || s->BoundsRect() == d) continue;
    s->FControlState.Include(csAligning);
    s->SetBounds(d.Left, d.Top, d.Width(), d.Height());
    s->FControlState.Exclude(csAligning);
  }
}

void TPageControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Sheets are streamed in page order; only those owned by root, or all when root is nullptr.
  for (TTabSheet* s : FPages)
    if (s->Owner() == root || root == nullptr) proc(s);
}

void TPageControl::SetChildOrder(TComponent* child, Integer order) {
  // A streamed child order becomes the sheet's page index.
  if (auto* s = dynamic_cast<TTabSheet*>(child)) s->SetPageIndex(order);
}

void TPageControl::Notification(TComponent* component, TOperation operation) {
  TCustomTabControl::Notification(component, operation);
  // A freed active page is forgotten without picking another.
  if (operation == opRemove && component == FActivePage) FActivePage = nullptr;
}

// ---- Registration -----------------------------------------------------------------------------------
void RegisterComCtrlsClasses() {
  // Image list classes are registered first.
  RegisterImgListClasses();
  RegisterClasses({TTabControl::StaticClass(), TPageControl::StaticClass(), TTabSheet::StaticClass(),
                   TTrackBar::StaticClass(), TProgressBar::StaticClass(), TUpDown::StaticClass(),
                   THotKey::StaticClass(), TAnimate::StaticClass(), TDateTimePicker::StaticClass(),
                   TMonthCalendar::StaticClass(), THeaderControl::StaticClass(), TStatusBar::StaticClass(),
                   TToolBar::StaticClass(), TToolButton::StaticClass(), TCoolBar::StaticClass(),
                   TPageScroller::StaticClass(), TTreeView::StaticClass(),
                   TListView::StaticClass(), TRichEdit::StaticClass()});
}
