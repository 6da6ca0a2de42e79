/*
 * Registers the palette panel and palette tab with the class system and implements both. The panel
 * keeps the registry entries of one page and shows one button per entry. It draws each entry's
 * bitmap, and forwards clicks, double clicks and drags to the designer manager, whose armed class
 * decides the down button. The tab makes one tab per registry page that has a visible entry and
 * passes the selected page to the panel. It also places the disarm arrow and a page scroller that
 * holds the panel. Each constructor adds its object as a designer manager listener and each
 * destructor removes it, so registry and armed-class changes arrive through RegistryChanged and
 * ArmedClassChanged.
 */
#include "palette/PaletteTab.h"

#include "platform/rtl/Ascii.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/stdctrls/Buttons.h"
#include "registry/PackageMng.h"

// Type info for the drag image choice; the names are listed in enum declaration order, so each
// streamed name maps onto the TComponentClassDragImage value at the same position.
DEFINE_TYPEINFO(TypeInfo_TComponentClassDragImage,
                MakeEnumType("TComponentClassDragImage",
                             {"cdiNone", "cdiIcon", "cdiIconAndCaption"}))

IMPLEMENT_CLASS(TPalettePanel) {
  // Publishes the panel's page, layout and look; Orientation, RowCount, DownButton, Transparent,
  // Flat and Margins go through the TCustomBtnPanel accessors the panel inherits.
  b.Prop<&TPalettePanel::Page, &TPalettePanel::SetPage>("Page", TypeInfo_String);
  b.Prop<&TPalettePanel::Orientation, &TPalettePanel::SetOrientation>("Orientation",
                                                                      TypeInfo_TRowOrientation)
      .Default(roHorizontal);
  b.Prop<&TPalettePanel::DragImageType, &TPalettePanel::SetDragImageType>(
       "DragImageType", TypeInfo_TComponentClassDragImage)
      .Default(cdiIconAndCaption);
  b.Prop<&TPalettePanel::RowCount, &TPalettePanel::SetRowCount>("RowCount", TypeInfo_Integer)
      .Default(1);
  b.Prop<&TPalettePanel::ButtonWidth, &TPalettePanel::SetButtonWidth>("ButtonWidth",
                                                                      TypeInfo_Integer)
      .Default(25);
  b.Prop<&TPalettePanel::ButtonHeight, &TPalettePanel::SetButtonHeight>("ButtonHeight",
                                                                        TypeInfo_Integer)
      .Default(25);
  b.Prop<&TPalettePanel::DownButton, &TPalettePanel::SetDownButton>("DownButton", TypeInfo_Integer)
      .Default(-1);
  b.Prop<&TPalettePanel::Transparent, &TPalettePanel::SetTransparent>("Transparent",
                                                                      TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TPalettePanel::Flat, &TPalettePanel::SetFlat>("Flat", TypeInfo_Boolean).Default(true);
  b.Prop<&TPalettePanel::Margins, &TPalettePanel::SetMargins>("Margins",
                                                              ClassTypeInfo<TBtnMargins>);
}

// Publishes the tab's options; PalettePanel has only a getter, so streaming can read the inner
// panel but never replace it.
IMPLEMENT_CLASS(TPaletteTab) {
  b.Prop<&TPaletteTab::ResetOnChange, &TPaletteTab::SetResetOnChange>("ResetOnChange",
                                                                      TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TPaletteTab::Flat, &TPaletteTab::SetFlat>("Flat", TypeInfo_Boolean).Default(true);
  b.Prop<&TPaletteTab::PalettePanel>("PalettePanel", ClassTypeInfo<TPalettePanel>);
}

// Registers the button panel classes, then the two palette classes. The flag is set before any
// registration, so a repeated or re-entrant call returns at once.
void RegisterPaletteClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterBtnPanelClasses();
  RegisterClasses({TPalettePanel::StaticClass(), TPaletteTab::StaticClass()});
}

namespace {

// The drag image list that every palette shares, rebuilt only when the
// armed class or the caption choice changed since the last build. It is never
// freed: its window must not be destroyed after the widget set has gone at exit.
struct TSharedDragImage {
  // Created on first use in GetDragImages, with no owner, and never deleted.
  TDragImageList* List = nullptr;
  // The armed class the image was built for; nullptr also matches a build made while nothing was
  // armed.
  TClass BuiltFor = nullptr;
  // Whether that image has the caption beside the icon, i.e. it was built for cdiIconAndCaption.
  bool BuiltWithCaption = false;
};

// A function-local static, so the record is initialised on the first call instead of at static
// start-up.
TSharedDragImage& SharedDragImage() {
  static TSharedDragImage shared;  // lives until the process ends
  return shared;
}

// The bottom-left pixel serves as the background colour both for drawing and for the drag image
// mask; callers only pass non-empty bitmaps.
TColor BottomLeft(TBitmap* bitmap) {
  return bitmap->Canvas()->GetPixel(0, bitmap->Height() - 1);
}

// Draws bitmap at (x, y) with the colour of its bottom-left pixel transparent.
void DrawTransparent(TCanvas* canvas, Integer x, Integer y, TBitmap* bitmap) {
  // A null or empty bitmap draws nothing.
  if (!bitmap || bitmap->Empty()) return;
  // Transparency is set on a local TBitmap, so this call leaves the settings of the entry's own
  // bitmap unchanged.
  TBitmap copy;
  copy.Assign(bitmap);
  copy.SetTransparentColor(BottomLeft(&copy));
  copy.SetTransparent(true);
  canvas->Draw(x, y, &copy);
}

}  // namespace

// ---- TPalettePanel
// --------------------------------------------------------------------------------------

TPalettePanel::TPalettePanel(TComponent* owner) : TCustomBtnPanel(owner) {
  // AutoSize lets UpdateSize fit the panel to its buttons; the 28-pixel buttons replace the base
  // class's 25.
  SetAutoSize(true);
  SetButtonWidth(28);
  SetButtonHeight(28);
  SetFlat(true);
  SetShowHint(true);
  SetDragCursor(crCross);
  // Paired with RemoveListener in the destructor, so the manager only holds the panel while it
  // exists.
  DesignerManager()->AddListener(static_cast<IPaletteNotify*>(this));
}

TPalettePanel::~TPalettePanel() {
  DesignerManager()->RemoveListener(static_cast<IPaletteNotify*>(this));
}

// Every assignment, even of the same page, rebuilds the buttons.
void TPalettePanel::SetPage(const String& value) {
  FPage = value;
  CollectButtons();
}

// Keeps every non-hidden entry whose page equals FPage ignoring ASCII case, in registry order;
// with no registry the panel ends up with zero buttons.
void TPalettePanel::CollectButtons() {
  FEntries.clear();
  if (TPackageMng* registry = PackageMng())
    for (Integer i = 0; i < registry->EntryCount(); ++i) {
      TComponentClassInfo* e = registry->Entry(i);
      if (!e->Hidden() && AsciiSameText(e->Page(), FPage)) FEntries.push_back(e);
    }
  SetButtonCount(static_cast<Integer>(FEntries.size()));
  // A down index at or past the new count would point at no button, so it is cleared before
  // sizing; ArmedClassChanged then picks the real down button.
  if (DownButton() >= ButtonCount()) SetDownButton(-1);
  UpdateSize();
  ArmedClassChanged();
}

// The down button is the one whose entry's class is the armed class. With nothing armed, or no
// match, it is -1; if two entries share the class, the later one wins.
void TPalettePanel::ArmedClassChanged() {
  TClass armed = DesignerManager()->ArmedClass();
  Integer down = -1;
  for (std::size_t i = 0; i < FEntries.size() && armed; ++i)
    if (FEntries[i]->ComponentClass() == armed) down = static_cast<Integer>(i);
  SetDownButton(down);
  Invalidate();  // the sticky frame may have changed
}

void TPalettePanel::RegistryChanged() {
  CollectButtons();
}

void TPalettePanel::ButtonClick(Integer index, TShiftState shift) {
  // Out-of-range indices are ignored. Shift+click arms the class as sticky and a plain click as
  // non-sticky; the base ButtonClick runs only after the manager has been updated.
  if (index < 0 || index >= static_cast<Integer>(FEntries.size())) return;
  DesignerManager()->SetArmedClass(FEntries[static_cast<std::size_t>(index)]->ComponentClass());
  DesignerManager()->SetSticky(shift.Contains(ssShift));
  TCustomBtnPanel::ButtonClick(index, shift);
}

// The base handler runs first, then the manager inserts whatever class is armed at that moment.
void TPalettePanel::DblClick() {
  TCustomBtnPanel::DblClick();
  DesignerManager()->InsertArmedClass();
}

// An index outside the entries leaves hint as the caller passed it.
void TPalettePanel::GetButtonHint(Integer index, String& hint) {
  if (index >= 0 && index < static_cast<Integer>(FEntries.size()))
    hint = UTF8Encode(FEntries[static_cast<std::size_t>(index)]->HintText());
}

// Centres the bitmap in the button, or in list orientation puts it 2 pixels from the left with the
// hint text 5 pixels past it. Example: a 28x28 button at (0,0) and a 24x24 bitmap put the icon at
// (2,2), and the list text at x 29. Without a bitmap no text is drawn either.
void TPalettePanel::DrawButtonFace(const TRect& rect, Integer index) {
  if (index < 0 || index >= static_cast<Integer>(FEntries.size())) return;
  TComponentClassInfo* entry = FEntries[static_cast<std::size_t>(index)];
  TBitmap* bitmap = entry->Bitmap();
  TCanvas* canvas = Canvas();
  if (bitmap && !bitmap->Empty()) {
    if (Orientation() != roList) {
      DrawTransparent(canvas, rect.Left + (rect.Width() - bitmap->Width()) / 2,
                      rect.Top + (rect.Height() - bitmap->Height()) / 2, bitmap);
    } else {
      Integer top = rect.Top + (rect.Height() - bitmap->Height()) / 2;
      DrawTransparent(canvas, rect.Left + 2, top, bitmap);
      String text = UTF8Encode(entry->HintText());
      // A clear brush keeps the text from filling a background over the button frame.
      canvas->Brush()->SetStyle(bsClear);
      canvas->TextOut(rect.Left + bitmap->Width() + 5,
                      top + (bitmap->Height() - canvas->TextHeight(text)) / 2, text);
    }
  }
  // The frame marks the down button only while the manager's armed class is sticky, and it is
  // drawn even when the entry has no bitmap.
  if (DesignerManager()->Sticky() && index == DownButton()) {
    // The sticky mark: a blue frame around the whole face.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetColor(clBlue);
    canvas->Pen()->SetWidth(1);
    canvas->Rectangle(rect);
  }
}

// Only when the base made no drag object and drag images are wanted is a TDragControlObjectEx made
// for this panel; with cdiNone the base result stands.
void TPalettePanel::DoStartDrag(TDragObject*& dragObject) {
  TCustomBtnPanel::DoStartDrag(dragObject);
  if (!dragObject && FDragImageType != cdiNone) dragObject = new TDragControlObjectEx(this);
}

// Returns the shared list and rebuilds its single image only when the armed class or the caption
// choice differs from the last build. A class without a registry entry gets the NOICON_DSN
// resource and its class name. A failed load leaves a blank 20x20 bitmap.
TDragImageList* TPalettePanel::GetDragImages() {
  if (FDragImageType == cdiNone) return nullptr;
  TSharedDragImage& shared = SharedDragImage();
  TClass armed = DesignerManager()->ArmedClass();
  bool withCaption = FDragImageType == cdiIconAndCaption;
  if (shared.List && shared.BuiltFor == armed && shared.BuiltWithCaption == withCaption)
    return shared.List;
  if (!shared.List) shared.List = new TDragImageList(nullptr);
  TBitmap bitmap;
  String text;
  TComponentClassInfo* entry = armed && PackageMng() ? PackageMng()->FindEntry(armed) : nullptr;
  try {
    if (entry) {
      bitmap.Assign(entry->Bitmap());
      text = UTF8Encode(entry->HintText());
    } else {
      bitmap.LoadFromResourceName("NOICON_DSN");
      text = armed ? armed->ClassName : String();
    }
  } catch (const std::exception&) {
  }
  // Covers a failed resource load as well as an entry without a bitmap, so the list never receives
  // an empty image.
  if (bitmap.Empty()) {
    bitmap.SetWidth(20);
    bitmap.SetHeight(20);
  }
  // Read before the caption is added, so the wide bitmap's fill and the mask both use the icon's
  // corner colour.
  TColor transparent = BottomLeft(&bitmap);
  if (withCaption) {
    Integer w = bitmap.Width(), h = bitmap.Height();
    Integer textWidth = bitmap.Canvas()->TextWidth(text);
    TBitmap wide;
    // Example: a 24x24 icon and a 60-pixel caption give an 86x24 image, with the icon at x 0 and
    // the text at x 26.
    wide.SetSize(w + textWidth + 2, h);
    wide.Canvas()->Brush()->SetColor(transparent);
    wide.Canvas()->FillRect(TRect(0, 0, wide.Width(), h));
    wide.Canvas()->Draw(0, 0, &bitmap);
    wide.Canvas()->Brush()->SetStyle(bsClear);
    wide.Canvas()->TextOut(w + 2, (h - wide.Canvas()->TextHeight(text)) / 2, text);
    bitmap.Assign(&wide);
  }
  // The list holds exactly one image of the bitmap's size, so it is cleared and resized before the
  // image is added.
  shared.List->Clear();
  shared.List->SetWidth(bitmap.Width());
  shared.List->SetHeight(bitmap.Height());
  shared.List->AddMasked(&bitmap, transparent);
  // Recorded only after the image is in the list, so the next call can reuse it.
  shared.BuiltFor = armed;
  shared.BuiltWithCaption = withCaption;
  return shared.List;
}

// ---- TPaletteTab
// ----------------------------------------------------------------------------------------

TPaletteTab::TPaletteTab(TComponent* owner) : TTabControl(owner) {
  // Initial size until the parent lays it out; the 28x28 arrow matches the palette's button size.
  SetBounds(0, 0, 502, 56);
  SetMultiLine(false);
  FArrow = new TSpeedButton(this);
  FArrow->SetParent(this);
  FArrow->SetBounds(0, 0, 28, 28);
  FArrow->SetFlat(true);
  // AllowAllUp with its own group index lets the lone arrow be up or down; ArmedClassChanged sets
  // which.
  FArrow->SetAllowAllUp(true);
  FArrow->SetGroupIndex(1);
  TBitmap glyph;
  try {
    glyph.LoadFromResourceName("ARROWBTN");
    FArrow->SetGlyph(&glyph);
  } catch (const std::exception&) {
    // without the picture the button stays blank
  }
  FArrow->OnClick.SetMethod(MakeMethod<&TPaletteTab::ArrowClick>(this));

  FScroller = new TPageScroller(this);
  FScroller->SetParent(this);
  FScroller->OnScroll.SetMethod(MakeMethod<&TPaletteTab::ScrollerScroll>(this));
  FPanel = new TPalettePanel(this);
  FPanel->SetName("ItemsPanel");
  FPanel->SetSubComponent(true);
  FPanel->SetParent(FScroller);
  FScroller->SetControl(FPanel);
  // The settings the main window gives its palette.
  FPanel->SetDragImageType(cdiIcon);
  FPanel->SetTransparent(false);
  FPanel->SetBevelOuter(bvNone);
  // The left margin equals the scroller's arrow size, so with 28-pixel buttons and no spacing the
  // buttons start at ButtonSize plus multiples of 28, the boundaries BackStep steps back to.
  FPanel->Margins()->SetLeft(FScroller->ButtonSize());
  // Paired with RemoveListener in the destructor, as for the panel.
  DesignerManager()->AddListener(static_cast<IPaletteNotify*>(this));
  // The tabs are built before layout; through Change, BuildTabs also sets the panel's page.
  BuildTabs();
  LayoutParts();
}

TPaletteTab::~TPaletteTab() {
  DesignerManager()->RemoveListener(static_cast<IPaletteNotify*>(this));
}

bool TPaletteTab::Flat() const {
  return FArrow->Flat();
}

void TPaletteTab::SetFlat(bool value) {
  FArrow->SetFlat(value);
  FPanel->SetFlat(value);
}

TDragMode TPaletteTab::PanelDragMode() const {
  return FPanel->DragMode();
}

void TPaletteTab::SetPanelDragMode(TDragMode value) {
  FPanel->SetDragMode(value);
}

// Rebuilds one tab per registry page that has at least one non-hidden entry, in the registry's
// page order. The old caption is selected again if it is still present; otherwise the first tab is
// selected, or none (-1) when there are no tabs. Change runs every time, so the panel and, with
// ResetOnChange, the armed class are refreshed even when the selection stays.
void TPaletteTab::BuildTabs() {
  // The caption of the current tab, or empty when no valid tab is selected.
  String selected =
      TabIndex() >= 0 && TabIndex() < Tabs()->Count() ? Tabs()->Strings(TabIndex()) : String();
  Tabs()->BeginUpdate();
  Tabs()->Clear();
  if (TPackageMng* registry = PackageMng()) {
    TStrings* pages = registry->Pages();
    for (Integer p = 0; p < pages->Count(); ++p) {
      String page = pages->Strings(p);
      bool shown = false;
      for (Integer i = 0; i < registry->EntryCount() && !shown; ++i)
        shown = !registry->Entry(i)->Hidden() && registry->Entry(i)->Page() == page;
      if (shown) Tabs()->Add(page);
    }
  }
  Tabs()->EndUpdate();
  Integer index = Tabs()->IndexOf(selected);
  if (index < 0 && Tabs()->Count() > 0) index = 0;
  SetTabIndex(index);
  Change();
  ArmedClassChanged();
}

// Passes the selected caption to the panel, or an empty page when no tab is selected. With
// ResetOnChange set, it disarms the manager before the base Change runs.
void TPaletteTab::Change() {
  FPanel->SetPage(TabIndex() >= 0 && TabIndex() < Tabs()->Count() ? Tabs()->Strings(TabIndex())
                                                                  : String());
  if (FResetOnChange) DesignerManager()->SetArmedClass(nullptr);
  TTabControl::Change();
}

// The arrow is down exactly when nothing is armed, so it shows the no-component choice.
void TPaletteTab::ArmedClassChanged() {
  FArrow->SetDown(DesignerManager()->ArmedClass() == nullptr);
}

void TPaletteTab::RegistryChanged() {
  BuildTabs();
}

// Disarms, then brings the arrow's down state back in line with the manager.
void TPaletteTab::ArrowClick(TObject*) {
  DesignerManager()->SetArmedClass(nullptr);
  ArmedClassChanged();
}

void TPaletteTab::Resize() {
  TTabControl::Resize();
  LayoutParts();
}

// The guard covers calls made before both parts exist. The arrow goes to the display area's
// top-left and the scroller takes the remaining width, aligned right. A display narrower than the
// arrow gives the scroller zero width.
void TPaletteTab::LayoutParts() {
  if (!FScroller || !FArrow) return;
  TRect display = DisplayRect();
  FArrow->SetBounds(display.Left, display.Top, FArrow->Width(), FArrow->Height());
  Integer width = std::max<Integer>(display.Width() - FArrow->Width(), 0);
  FScroller->SetBounds(display.Right - width, display.Top, width, display.Height());
}

void TPaletteTab::ScrollerScroll(TObject*, TShiftState, Integer x, Integer y,
                                 TPageScrollerOrientation, Integer& delta) {
  // The scroller names no direction: the pressed arrow (under the mouse) does.
  TPoint p = FScroller->ScreenToClient({x, y});
  // A press on the left half of the scroller means its back arrow.
  bool back = p.X < FScroller->Width() / 2;
  // Forward always moves 28 pixels, one button; backward moves by the positive distance BackStep
  // yields.
  delta = back ? -BackStep(FScroller->Position(), FScroller->ButtonSize()) : 28;
}

// Returns minus the distance from x back to the previous boundary a + 28k. For x at or above a the
// result lies in -28..-1, and a position exactly on a boundary steps a full button. Example with a
// = 12: x = 41 gives -1 (to 40) and x = 40 gives -28 (to 12). x = 100 gives -32 from the formula,
// which is corrected to -4 (to 96).
Integer TPaletteTab::BackStep(Integer x, Integer a) {
  Integer d = ((x - a) / 28 - 1) * 28 + a - x;
  return d < -28 ? d + 28 : d;
}
