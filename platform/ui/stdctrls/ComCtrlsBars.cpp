// The bars of the Win32 page: header control with its sections, status bar
// with its panels, tool bar with its tool buttons, cool bar with its bands,
// and the page scroller.
#include <algorithm>

#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Timers.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/ComCtrls.h"
#include "platform/ui/stdctrls/ComCtrlsNative.h"
#include "platform/ui/stdctrls/ComCtrlsPublish.h"

using comctrls::TPublisher;
namespace nat = comctrls_native;

// Registers runtime type information for the enums, set and event signatures that the bar controls
// publish, then implements the header control, status bar, tool window base, tool bar with its
// buttons, cool bar and page scroller. Collection items (header sections, status panels, cool
// bands) report each change through their collection's Update, which repaints, or re-lays out and
// repaints, the owning control. Tool buttons join a bar through SetParent, which calls
// InsertButton; the bar keeps them in FButtons and lays them out in ArrangeButtons, reached from
// AlignControls, while a button moved by hand is re-slotted in that list. Each control paints in
// PaintWindow through a TControlCanvas bound to the paint DC for that call and unbound at the end,
// and handles mouse input in its own Dispatch override.
DEFINE_TYPEINFO(TypeInfo_THeaderSectionStyle, MakeEnumType("THeaderSectionStyle", {"hsText", "hsOwnerDraw"}))
DEFINE_TYPEINFO(TypeInfo_THeaderStyle, MakeEnumType("THeaderStyle", {"hsButtons", "hsFlat"}))
DEFINE_TYPEINFO(TypeInfo_TSectionTrackState, MakeEnumType("TSectionTrackState", {"tsTrackBegin", "tsTrackMove", "tsTrackEnd"}))
DEFINE_TYPEINFO(TypeInfo_TDrawSectionEvent,
                MakeMethodType("TDrawSectionEvent", {{0, "HeaderControl", "THeaderControl"}, {0, "Section", "THeaderSection"},
                                                     {pfConst, "Rect", "TRect"}, {0, "Pressed", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TSectionNotifyEvent,
                MakeMethodType("TSectionNotifyEvent", {{0, "HeaderControl", "THeaderControl"}, {0, "Section", "THeaderSection"}}))
DEFINE_TYPEINFO(TypeInfo_TSectionTrackEvent,
                MakeMethodType("TSectionTrackEvent", {{0, "HeaderControl", "THeaderControl"}, {0, "Section", "THeaderSection"},
                                                      {0, "Width", "Integer"}, {0, "State", "TSectionTrackState"}}))
DEFINE_TYPEINFO(TypeInfo_TSectionDragEvent,
                MakeMethodType("TSectionDragEvent", {{0, "Sender", "TObject"}, {0, "FromSection", "THeaderSection"},
                                                     {0, "ToSection", "THeaderSection"}, {pfVar, "AllowDrag", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TStatusPanelStyle, MakeEnumType("TStatusPanelStyle", {"psText", "psOwnerDraw"}))
DEFINE_TYPEINFO(TypeInfo_TStatusPanelBevel, MakeEnumType("TStatusPanelBevel", {"pbNone", "pbLowered", "pbRaised"}))
DEFINE_TYPEINFO(TypeInfo_TDrawPanelEvent,
                MakeMethodType("TDrawPanelEvent", {{0, "StatusBar", "TStatusBar"}, {0, "Panel", "TStatusPanel"}, {pfConst, "Rect", "TRect"}}))
DEFINE_TYPEINFO(TypeInfo_TEdgeBorder, MakeEnumType("TEdgeBorder", {"ebLeft", "ebTop", "ebRight", "ebBottom"}))
DEFINE_TYPEINFO(TypeInfo_TEdgeBorders, MakeSetType("TEdgeBorders", TypeInfo_TEdgeBorder))
DEFINE_TYPEINFO(TypeInfo_TEdgeStyle, MakeEnumType("TEdgeStyle", {"esNone", "esRaised", "esLowered"}))
DEFINE_TYPEINFO(TypeInfo_TToolButtonStyle, MakeEnumType("TToolButtonStyle", {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider"}))
DEFINE_TYPEINFO(TypeInfo_TCoolBandMaximize, MakeEnumType("TCoolBandMaximize", {"bmNone", "bmClick", "bmDblClick"}))
DEFINE_TYPEINFO(TypeInfo_TPageScrollerOrientation, MakeEnumType("TPageScrollerOrientation", {"soHorizontal", "soVertical"}))
DEFINE_TYPEINFO(TypeInfo_TPageScrollEvent,
                MakeMethodType("TPageScrollEvent", {{0, "Sender", "TObject"}, {0, "Shift", "TShiftState"}, {0, "X", "Integer"},
                                                    {0, "Y", "Integer"}, {0, "Orientation", "TPageScrollerOrientation"},
                                                    {pfVar, "Delta", "Integer"}}))

namespace {
// Draws text in a rectangle with an alignment, on one line.
void DrawAligned(TCanvas* c, const String& text, TRect r, TAlignment a) {
  // Text is kept on one line, centred vertically, and cut with an ellipsis when it does not fit
  // the rectangle.
  Cardinal flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
  // taCenter maps to DT_CENTER and taRightJustify to DT_RIGHT; any other alignment falls back to
  // DT_LEFT.
  flags |= a == taCenter ? DT_CENTER : (a == taRightJustify ? DT_RIGHT : DT_LEFT);
  // A clear brush keeps DrawText from filling behind the glyphs, so the background already painted
  // shows through. The brush goes back to solid afterwards so later FillRect calls on the same
  // canvas still fill.
  c->Brush()->SetStyle(bsClear);
  c->DrawText(text, r, flags);
  c->Brush()->SetStyle(bsSolid);
}
}  // namespace

// ---- THeaderSection --------------------------------------------------------------------------------------
IMPLEMENT_CLASS(THeaderSection) {
  b.Prop<&THeaderSection::Alignment, &THeaderSection::SetAlignment>("Alignment", TypeInfo_TAlignment).Default(taLeftJustify);
  b.Prop<&THeaderSection::AllowClick, &THeaderSection::SetAllowClick>("AllowClick", TypeInfo_Boolean).Default(true);
  b.Prop<&THeaderSection::AutoSize, &THeaderSection::SetAutoSize>("AutoSize", TypeInfo_Boolean).Default(false);
  // SetBiDiMode clears ParentBiDiMode, so whether BiDiMode is written is left to IsBiDiModeStored
  // rather than to a fixed default.
  b.Prop<&THeaderSection::BiDiMode, &THeaderSection::SetBiDiMode>("BiDiMode", TypeInfo_TBiDiMode).StoredBy<&THeaderSection::IsBiDiModeStored>();
  b.Prop<&THeaderSection::ImageIndex, &THeaderSection::SetImageIndex>("ImageIndex", TypeInfo_TImageIndex);
  b.Prop<&THeaderSection::MaxWidth, &THeaderSection::SetMaxWidth>("MaxWidth", TypeInfo_Integer).Default(10000);
  b.Prop<&THeaderSection::MinWidth, &THeaderSection::SetMinWidth>("MinWidth", TypeInfo_Integer).Default(0);
  b.Prop<&THeaderSection::ParentBiDiMode, &THeaderSection::SetParentBiDiMode>("ParentBiDiMode", TypeInfo_Boolean).Default(true);
  b.Prop<&THeaderSection::Style, &THeaderSection::SetStyle>("Style", TypeInfo_THeaderSectionStyle).Default(hsText);
  b.Prop<&THeaderSection::Text, &THeaderSection::SetText>("Text", TypeInfo_String);
  b.Prop<&THeaderSection::Width, &THeaderSection::SetWidth>("Width", TypeInfo_Integer);
}

// Items join their collection only once they are whole, so that the
// collection's change notice sees finished items.
THeaderSection::THeaderSection(TCollection* collection) : TCollectionItem(nullptr) { SetCollection(collection); }

// Copies every field straight from another section, so the MinWidth/MaxWidth clamping in the
// setters does not run and Width arrives exactly as the source had it. One Changed call follows
// the whole copy; any other source type goes to the base Assign.
void THeaderSection::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<THeaderSection*>(source)) {
    FAlignment = s->FAlignment;
    FAllowClick = s->FAllowClick;
    FAutoSize = s->FAutoSize;
    FBiDiMode = s->FBiDiMode;
    FParentBiDiMode = s->FParentBiDiMode;
    FImageIndex = s->FImageIndex;
    FMaxWidth = s->FMaxWidth;
    FMinWidth = s->FMinWidth;
    FStyle = s->FStyle;
    FText = s->FText;
    FWidth = s->FWidth;
    Changed(false);
    return;
  }
  TCollectionItem::Assign(source);
}

// Falls back to the base display name while the section has no text.
String THeaderSection::GetDisplayName() const { return FText.empty() ? TCollectionItem::GetDisplayName() : FText; }
void THeaderSection::SetAlignment(TAlignment v) {
  FAlignment = v;
  Changed(false);
}
void THeaderSection::SetAutoSize(bool v) {
  FAutoSize = v;
  Changed(true);
}
void THeaderSection::SetBiDiMode(TBiDiMode v) {
  FBiDiMode = v;
  // Setting a mode explicitly detaches the section from its parent's mode.
  FParentBiDiMode = false;
  Changed(false);
}
void THeaderSection::SetParentBiDiMode(bool v) {
  FParentBiDiMode = v;
  Changed(false);
}
void THeaderSection::SetImageIndex(TImageIndex v) {
  FImageIndex = v;
  Changed(false);
}
void THeaderSection::SetMaxWidth(Integer v) {
  // MaxWidth is never allowed below MinWidth: with MinWidth 20, SetMaxWidth(10) stores 20. A width
  // above the new maximum is then pulled down through SetWidth, which sends the change notice.
  FMaxWidth = std::max(v, FMinWidth);
  if (FWidth > FMaxWidth) SetWidth(FMaxWidth);
}
void THeaderSection::SetMinWidth(Integer v) {
  // Negative minimums become 0; a width below the new minimum is raised through SetWidth.
  FMinWidth = std::max(0, v);
  if (FWidth < FMinWidth) SetWidth(FMinWidth);
}
void THeaderSection::SetStyle(THeaderSectionStyle v) {
  FStyle = v;
  Changed(false);
}
void THeaderSection::SetText(const String& v) {
  FText = v;
  Changed(false);
}
void THeaderSection::SetWidth(Integer v) {
  // The upper bound max(FMinWidth, FMaxWidth) keeps std::clamp's low <= high rule even if Assign
  // copied a MaxWidth below MinWidth: with Min 30 and Max 20, clamp(v, 30, 30) gives 30. An
  // unchanged width sends no notice.
  v = std::clamp(v, FMinWidth, std::max(FMinWidth, FMaxWidth));
  if (v == FWidth) return;
  FWidth = v;
  Changed(true);
}

// Sums the widths of the sections before this one; a section outside any collection reports 0.
// With widths 50, 80, 60 the third section's Left is 130. Each call walks the list, so it costs
// one pass per call.
Integer THeaderSection::Left() const {
  Integer x = 0;
  if (!Collection()) return 0;
  // Reads FWidth directly, so the sum uses stored widths with no further clamping.
  for (Integer i = 0; i < Index(); ++i) x += static_cast<THeaderSection*>(Collection()->Items(i))->FWidth;
  return x;
}

IMPLEMENT_CLASS(THeaderSections) {}
THeaderSections::THeaderSections(THeaderControl* header) : TCollection(THeaderSection::StaticClass()), FHeader(header) {}
TPersistent* THeaderSections::GetOwner() const { return FHeader; }
// Any change to any section, or to the list, just repaints the header; the changed item is not
// looked at.
void THeaderSections::Update(TCollectionItem*) {
  if (FHeader) FHeader->SectionsChanged();
}

// ---- THeaderControl ---------------------------------------------------------------------------------------
IMPLEMENT_CLASS(THeaderControl) {
  TPublisher<THeaderControl> p(b);
  // The Align default matches the alTop that the constructor sets.
  p.Align().Default(alTop);
  p.Anchors();
  p.BiDiMode();
  p.BorderWidth();
  p.DragCursor();
  p.DragKind();
  p.DragMode();
  b.Prop<&THeaderControl::DragReorder, &THeaderControl::SetDragReorder>("DragReorder", TypeInfo_Boolean).Default(false);
  p.Enabled();
  p.Font();
  b.Prop<&THeaderControl::FullDrag, &THeaderControl::SetFullDrag>("FullDrag", TypeInfo_Boolean).Default(true);
  b.Prop<&THeaderControl::HotTrack, &THeaderControl::SetHotTrack>("HotTrack", TypeInfo_Boolean).Default(false);
  b.Prop<&THeaderControl::Images, &THeaderControl::SetImages>("Images", ClassTypeInfo<TCustomImageList>);
  p.Constraints();
  b.Prop<&THeaderControl::Sections, &THeaderControl::SetSections>("Sections", ClassTypeInfo<THeaderSections>);
  p.ShowHint();
  b.Prop<&THeaderControl::Style, &THeaderControl::SetStyle>("Style", TypeInfo_THeaderStyle).Default(hsButtons);
  p.ParentBiDiMode();
  p.ParentFont();
  p.ParentShowHint();
  p.PopupMenu();
  p.Visible();
  p.OnContextPopup();
  p.DragEvents();
  // Event properties are plain fields, so the same member serves as getter and setter.
  b.Prop<&THeaderControl::OnDrawSection, &THeaderControl::OnDrawSection>("OnDrawSection", TypeInfo_TDrawSectionEvent);
  p.OnEndDrag();
  p.MouseEvents();
  p.OnResize();
  b.Prop<&THeaderControl::OnSectionClick, &THeaderControl::OnSectionClick>("OnSectionClick", TypeInfo_TSectionNotifyEvent);
  b.Prop<&THeaderControl::OnSectionDrag, &THeaderControl::OnSectionDrag>("OnSectionDrag", TypeInfo_TSectionDragEvent);
  b.Prop<&THeaderControl::OnSectionEndDrag, &THeaderControl::OnSectionEndDrag>("OnSectionEndDrag", TypeInfo_TNotifyEvent);
  b.Prop<&THeaderControl::OnSectionResize, &THeaderControl::OnSectionResize>("OnSectionResize", TypeInfo_TSectionNotifyEvent);
  b.Prop<&THeaderControl::OnSectionTrack, &THeaderControl::OnSectionTrack>("OnSectionTrack", TypeInfo_TSectionTrackEvent);
  p.OnStartDrag();
}

// The image-list holder is given this control and a callback that repaints when the list changes.
THeaderControl::THeaderControl(TComponent* owner) : TWinControl(owner), FImages(this, [this] { Invalidate(); }) {
  FSections = std::make_unique<THeaderSections>(this);
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
  // Removing csAcceptsControls keeps other controls from being dropped onto the header.
  FControlStyle.Exclude(csSetCaption);
  FControlStyle.Exclude(csAcceptsControls);
  // Starts 150 x 17, aligned to the top and anchored left, top and right, with a button-face
  // background.
  FWidth = 150;
  FHeight = 17;
  FAlign = alTop;
  FAnchors = TAnchors{akLeft, akTop, akRight};
  FParentColor = false;
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
}

THeaderControl::~THeaderControl() {
  // Destroying runs before the sections and canvas are released, so the control is already marked
  // as going away while they are freed.
  Destroying();
  FSections.reset();
  FCanvas.reset();
}

// The owned collection is never replaced; the given one is copied into it through Assign.
void THeaderControl::SetSections(THeaderSections* v) { FSections->Assign(v); }
void THeaderControl::SetHotTrack(bool v) {
  FHotTrack = v;
  Invalidate();
}
void THeaderControl::SetImages(TCustomImageList* v) { FImages.Set(v); }
void THeaderControl::SetStyle(THeaderStyle v) {
  FStyle = v;
  Invalidate();
}
void THeaderControl::SectionsChanged() { Invalidate(); }

// Returns the index whose span [left, left + width) holds x, or -1 for a negative x or one past
// the last section. With widths 50 and 80, x = 50 gives 1 and x = 130 gives -1. A zero-width
// section is never found.
Integer THeaderControl::SectionAt(Integer x) const {
  Integer left = 0;
  for (Integer i = 0; i < FSections->Count(); ++i) {
    Integer w = FSections->Items(i)->Width();
    if (x >= left && x < left + w) return i;
    left += w;
  }
  return -1;
}

// Hits within 3 px either side of a section's right edge; where two zones overlap the earlier
// section wins. With widths 50 and 80, x from 47 to 53 gives 0 and from 127 to 133 gives 1.
Integer THeaderControl::DividerAt(Integer x) const {
  Integer right = 0;
  for (Integer i = 0; i < FSections->Count(); ++i) {
    right += FSections->Items(i)->Width();
    if (x >= right - 3 && x <= right + 3) return i;
  }
  return -1;
}

void THeaderControl::DrawSection(THeaderSection* section, const TRect& rect, bool pressed) {
  // Owner drawing applies only when a handler is assigned; an owner-draw section with no handler
  // is drawn like a text section.
  if (section->Style() == hsOwnerDraw && OnDrawSection.Assigned()) {
    OnDrawSection(this, section, rect, pressed);
    return;
  }
  // Contents keep 4 px from each side; a pressed section shifts them 1 px right and down so they
  // look pushed in.
  TRect r{rect.Left + 4, rect.Top, rect.Right - 4, rect.Bottom};
  if (pressed) r = {r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1};
  TCustomImageList* images = FImages.Get();
  // The image is centred vertically at the left and the text starts 2 px after it; the image is
  // drawn disabled when the control is.
  if (images && section->ImageIndex() >= 0) {
    images->Draw(FCanvas.get(), r.Left, r.Top + (r.Height() - images->Height()) / 2, section->ImageIndex(), FEnabled);
    r.Left += images->Width() + 2;
  }
  // Disabled headers draw their text in the system gray-text colour.
  FCanvas->Font()->SetColor(FEnabled ? FFont->GetColor() : clGrayText);
  DrawAligned(FCanvas.get(), section->Text(), r, section->Alignment());
}

// FreeHandle drops any handle the canvas still has before it takes the paint DC, and the handle is
// cleared again at the end so the canvas does not keep the DC past this call. Sections are laid
// out from x = 0 by their widths, the same way SectionAt counts them. The fill after the last
// section reaches 2 px beyond the client, so its right frame edge falls outside the visible area.
void THeaderControl::PaintWindow(HDC dc) {
  FCanvas->FreeHandle();
  FCanvas->SetHandle(dc);
  FCanvas->Font()->Assign(FFont.get());
  TRect client = GetClientRect();
  Integer x = 0;
  for (Integer i = 0; i < FSections->Count(); ++i) {
    THeaderSection* s = FSections->Items(i);
    TRect r{x, 0, x + s->Width(), client.Bottom};
    bool pressed = i == FPressed;
    // The native frame is drawn first and the contents over it; hot tracking shows only when
    // HotTrack is on and the mouse is over this section.
    nat::DrawHeaderSection(dc, r, pressed, FHotTrack && i == FHot, FStyle == hsFlat, FEnabled);
    DrawSection(s, r, pressed);
    x += s->Width();
  }
  // The empty part after the last section looks like a section too.
  if (x < client.Right) nat::DrawHeaderSection(dc, {x, 0, client.Right + 2, client.Bottom}, false, false, FStyle == hsFlat, FEnabled);
  FCanvas->SetHandle(nullptr);
}

void THeaderControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN: {
      // The base handles the press first, then a divider hit takes precedence over a section
      // click.
      TWinControl::Dispatch(m);
      TPoint p = LParamToPoint(m.LParam);
      Integer d = DividerAt(p.X);
      if (d >= 0) {
        FTracking = d;
        // FTrackStart stores the section's left edge, so each later mouse x gives a width
        // directly.
        FTrackStart = FSections->Items(d)->Left();
        Screen->SetCursor(crHSplit);
        // tsTrackBegin reports the section's current width before any change.
        OnSectionTrack(this, FSections->Items(d), FSections->Items(d)->Width(), tsTrackBegin);
        return;
      }
      Integer s = SectionAt(p.X);
      // Sections with AllowClick off neither press nor fire OnSectionClick.
      if (s >= 0 && FSections->Items(s)->AllowClick()) {
        FPressed = s;
        Invalidate();
      }
      return;
    }
    case WM_MOUSEMOVE: {
      TWinControl::Dispatch(m);
      TPoint p = LParamToPoint(m.LParam);
      if (FTracking >= 0) {
        THeaderSection* s = FSections->Items(FTracking);
        // The new width is mouse x minus the section's left, kept within its limits: left 50, x
        // 140, MinWidth 0, MaxWidth 10000 gives 90. The same max(Min, Max) guard as SetWidth keeps
        // the clamp bounds ordered.
        Integer w = std::clamp(p.X - FTrackStart, s->MinWidth(), std::max(s->MinWidth(), s->MaxWidth()));
        OnSectionTrack(this, s, w, tsTrackMove);
        // With FullDrag the section resizes live; otherwise it only takes the width on button up.
        if (FFullDrag) s->SetWidth(w);
        return;
      }
      if (FHotTrack) {
        Integer h = SectionAt(p.X);
        // Repaints only when the hovered section changes.
        if (h != FHot) {
          FHot = h;
          Invalidate();
        }
      }
      return;
    }
    case WM_LBUTTONUP: {
      // Button up runs this logic first and passes the message to the base at the end.
      TPoint p = LParamToPoint(m.LParam);
      if (FTracking >= 0) {
        THeaderSection* s = FSections->Items(FTracking);
        Integer w = std::clamp(p.X - FTrackStart, s->MinWidth(), std::max(s->MinWidth(), s->MaxWidth()));
        // Tracking ends and the cursor is restored before SetWidth, whose change notice repaints
        // the header.
        FTracking = -1;
        Screen->SetCursor(crDefault);
        // The final width is set before tsTrackEnd and OnSectionResize, so both see the section
        // already resized.
        s->SetWidth(w);
        OnSectionTrack(this, s, w, tsTrackEnd);
        OnSectionResize(this, s);
      } else if (FPressed >= 0) {
        Integer s = FPressed;
        FPressed = -1;
        Invalidate();
        // A click fires only when the button is released over the same section it went down on and
        // inside the header's height.
        if (SectionAt(p.X) == s && p.Y >= 0 && p.Y < FHeight) OnSectionClick(this, FSections->Items(s));
      }
      break;
    }
    case CM_MOUSELEAVE:
      // Leaving the control clears the hot section so no highlight stays behind.
      if (FHot >= 0) {
        FHot = -1;
        Invalidate();
      }
      break;
    // A result of 1 for a point on a divider, or while a drag is under way, lets the mouse reach
    // the control at design time; the message is not passed to the base.
    case CM_DESIGNHITTEST: {
      // Dividers can be dragged in the designer too.
      m.Result = DividerAt(LParamToPoint(m.LParam).X) >= 0 || FTracking >= 0 ? 1 : 0;
      return;
    }
    default: break;
  }
  TWinControl::Dispatch(m);
}

void THeaderControl::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  // Removals are passed to the image-list holder so it can drop the list if that was the component
  // freed.
  if (operation == opRemove) FImages.Removed(component);
}

// ---- TStatusPanel ------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TStatusPanel) {
  b.Prop<&TStatusPanel::Alignment, &TStatusPanel::SetAlignment>("Alignment", TypeInfo_TAlignment).Default(taLeftJustify);
  b.Prop<&TStatusPanel::Bevel, &TStatusPanel::SetBevel>("Bevel", TypeInfo_TStatusPanelBevel).Default(pbLowered);
  b.Prop<&TStatusPanel::BiDiMode, &TStatusPanel::SetBiDiMode>("BiDiMode", TypeInfo_TBiDiMode).StoredBy<&TStatusPanel::IsBiDiModeStored>();
  b.Prop<&TStatusPanel::ParentBiDiMode, &TStatusPanel::SetParentBiDiMode>("ParentBiDiMode", TypeInfo_Boolean).Default(true);
  b.Prop<&TStatusPanel::Style, &TStatusPanel::SetStyle>("Style", TypeInfo_TStatusPanelStyle).Default(psText);
  b.Prop<&TStatusPanel::Text, &TStatusPanel::SetText>("Text", TypeInfo_String);
  b.Prop<&TStatusPanel::Width, &TStatusPanel::SetWidth>("Width", TypeInfo_Integer);
}

// Created with no collection and then joined through SetCollection once construction is done, as
// THeaderSection does.
TStatusPanel::TStatusPanel(TCollection* collection) : TCollectionItem(nullptr) { SetCollection(collection); }

// Copies all fields from another panel and sends one Changed; other source types go to the base
// Assign.
void TStatusPanel::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TStatusPanel*>(source)) {
    FAlignment = s->FAlignment;
    FBevel = s->FBevel;
    FBiDiMode = s->FBiDiMode;
    FParentBiDiMode = s->FParentBiDiMode;
    FStyle = s->FStyle;
    FText = s->FText;
    FWidth = s->FWidth;
    Changed(false);
    return;
  }
  TCollectionItem::Assign(source);
}

// Falls back to the base display name while the panel has no text.
String TStatusPanel::GetDisplayName() const { return FText.empty() ? TCollectionItem::GetDisplayName() : FText; }
void TStatusPanel::SetAlignment(TAlignment v) {
  FAlignment = v;
  Changed(false);
}
void TStatusPanel::SetBevel(TStatusPanelBevel v) {
  FBevel = v;
  Changed(false);
}
void TStatusPanel::SetBiDiMode(TBiDiMode v) {
  FBiDiMode = v;
  // Setting a mode explicitly detaches the panel from its parent's mode.
  FParentBiDiMode = false;
  Changed(false);
}
void TStatusPanel::SetParentBiDiMode(bool v) {
  FParentBiDiMode = v;
  Changed(false);
}
void TStatusPanel::SetStyle(TStatusPanelStyle v) {
  FStyle = v;
  Changed(false);
}
void TStatusPanel::SetText(const String& v) {
  // An unchanged text sends no notice, so repeated identical hints cause no repaint.
  if (FText == v) return;
  FText = v;
  Changed(false);
}
void TStatusPanel::SetWidth(Integer v) {
  // Width is stored as given with no clamping; PanelRect gives the last panel the rest of the bar
  // whatever its width.
  FWidth = v;
  Changed(true);
}

IMPLEMENT_CLASS(TStatusPanels) {}
TStatusPanels::TStatusPanels(TStatusBar* statusBar) : TCollection(TStatusPanel::StaticClass()), FStatusBar(statusBar) {}
TPersistent* TStatusPanels::GetOwner() const { return FStatusBar; }
void TStatusPanels::Update(TCollectionItem*) {
  // Any panel change just repaints the bar.
  if (FStatusBar) FStatusBar->Invalidate();
}

// ---- TStatusBar ---------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TStatusBar) {
  TPublisher<TStatusBar> p(b);
  p.Action();
  b.Prop<&TStatusBar::AutoHint, &TStatusBar::SetAutoHint>("AutoHint", TypeInfo_Boolean).Default(false);
  p.Align().Default(alBottom);
  p.Anchors();
  p.BiDiMode();
  p.BorderWidth();
  p.Color(clBtnFace);
  p.DragCursor();
  p.DragKind();
  p.DragMode();
  p.Enabled();
  // Font is redeclared so its storage follows IsFontStored instead of the plain control rule.
  b.Prop<&TControl::Font, &TControl::SetFont>("Font", ClassTypeInfo<TFont>).StoredBy<&TStatusBar::IsFontStored>();
  p.Constraints();
  b.Prop<&TStatusBar::Panels, &TStatusBar::SetPanels>("Panels", ClassTypeInfo<TStatusPanels>);
  p.ParentBiDiMode();
  p.ParentColor(false);
  p.ParentFont().Default(false);
  p.ParentShowHint();
  p.PopupMenu();
  p.ShowHint();
  b.Prop<&TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel>("SimplePanel", TypeInfo_Boolean).StoredBy<&TStatusBar::IsSimplePanelStored>();
  b.Prop<&TStatusBar::SimpleText, &TStatusBar::SetSimpleText>("SimpleText", TypeInfo_String);
  b.Prop<&TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip>("SizeGrip", TypeInfo_Boolean).Default(true);
  b.Prop<&TStatusBar::UseSystemFont, &TStatusBar::SetUseSystemFont>("UseSystemFont", TypeInfo_Boolean).Default(true);
  p.Visible();
  p.OnClick();
  p.OnContextPopup();
  p.OnDblClick();
  p.DragEvents();
  b.Prop<&TStatusBar::OnDrawPanel, &TStatusBar::OnDrawPanel>("OnDrawPanel", TypeInfo_TDrawPanelEvent);
  p.OnEndDrag();
  b.Prop<&TStatusBar::OnHint, &TStatusBar::OnHint>("OnHint", TypeInfo_TNotifyEvent);
  p.MouseEvents();
  p.OnResize();
  p.OnStartDrag();
}

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner) {
  FPanels = std::make_unique<TStatusPanels>(this);
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
  // The style set is replaced whole: mouse capture, clicks, double clicks and opaque painting,
  // without csAcceptsControls.
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  FWidth = 150;
  FHeight = 19;
  FAlign = alBottom;
  FAnchors = TAnchors{akLeft, akRight, akBottom};
  FParentColor = false;
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
  // ParentFont starts off, matching the published Default(false).
  FParentFont = false;
}

TStatusBar::~TStatusBar() {
  Destroying();
  FPanels.reset();
  FCanvas.reset();
}

void TStatusBar::SetPanels(TStatusPanels* v) { FPanels->Assign(v); }
void TStatusBar::SetSimplePanel(bool v) {
  // While loading, bit 0 of FKeptDefaults records that SimplePanel was set from the stream.
  if (IsLoading()) FKeptDefaults |= 1u;
  FSimplePanel = v;
  Invalidate();
}
void TStatusBar::SetSimpleText(const String& v) {
  FSimpleText = v;
  Invalidate();
}
void TStatusBar::SetSizeGrip(bool v) {
  FSizeGrip = v;
  Invalidate();
}
void TStatusBar::SetUseSystemFont(bool v) {
  FUseSystemFont = v;
  if (v) {
    // The system's status font.
    TFont f;
    // FParentFont is saved and put back around the Assign, so the flag ends as it was whatever the
    // font change does to it. Turning the option off leaves the current font in place.
    bool pf = FParentFont;
    Font()->Assign(&f);
    FParentFont = pf;
  }
  Invalidate();
}

bool TStatusBar::SizeGripShown() const {
  // The grip shows only when SizeGrip is on, the bar is aligned to the bottom, and its direct
  // parent is a form with a sizeable or sizeable tool-window border.
  if (!FSizeGrip || FAlign != alBottom) return false;
  auto* form = dynamic_cast<TCustomForm*>(Parent());
  return form && (form->BorderStyle() == bsSizeable || form->BorderStyle() == bsSizeToolWin);
}

// Panels run left to right from the top of 2 px with 2 px gaps; the last one reaches the client's
// right edge, less a square as wide as the client is tall when the grip shows. For a 300 x 19
// client with widths 100, 50, 80 and no grip: {0,2,100,19}, {102,2,152,19}, {154,2,300,19}; with
// the grip the last ends at 281. An index out of range gives an empty rect.
TRect TStatusBar::PanelRect(Integer index) const {
  TRect client = GetClientRect();
  Integer x = 0;
  for (Integer i = 0; i < FPanels->Count(); ++i) {
    Integer w = FPanels->Items(i)->Width();
    bool last = i == FPanels->Count() - 1;
    TRect r{x, 2, last ? client.Right : x + w, client.Bottom};
    if (last && SizeGripShown()) r.Right -= client.Height();
    if (i == index) return r;
    x += w + 2;
  }
  return {};
}

void TStatusBar::DrawPanel(TStatusPanel* panel, const TRect& rect) {
  // An owner-draw panel hands its rectangle to OnDrawPanel and draws nothing itself.
  if (panel->Style() == psOwnerDraw) {
    OnDrawPanel(this, panel, rect);
    return;
  }
  // Text keeps 2 px from each side of the rectangle it is given.
  TRect r{rect.Left + 2, rect.Top, rect.Right - 2, rect.Bottom};
  DrawAligned(FCanvas.get(), panel->Text(), r, panel->Alignment());
}

void TStatusBar::PaintWindow(HDC dc) {
  FCanvas->FreeHandle();
  FCanvas->SetHandle(dc);
  TCanvas* c = FCanvas.get();
  c->Font()->Assign(FFont.get());
  TRect client = GetClientRect();
  c->Brush()->SetColor(FColor);
  // The whole client is filled first so nothing from an earlier paint stays visible.
  c->FillRect(client);
  // The single-text mode is used when SimplePanel is on or there are no panels; only SimplePanel
  // gets the sunken frame.
  if (FSimplePanel || FPanels->Count() == 0) {
    TRect r{0, 2, client.Right - (SizeGripShown() ? client.Height() : 0), client.Bottom};
    if (FSimplePanel) {
      TRect e = r;
      DrawEdge(c, e, BDR_SUNKENOUTER, BF_RECT);
    }
    // The simple text keeps 3 px on the left and 2 px on the right inside the area that spares the
    // grip.
    DrawAligned(c, FSimpleText, {r.Left + 3, r.Top, r.Right - 2, r.Bottom}, taLeftJustify);
  } else {
    for (Integer i = 0; i < FPanels->Count(); ++i) {
      TStatusPanel* p = FPanels->Items(i);
      TRect r = PanelRect(i);
      // Panels whose rect comes out empty are skipped.
      if (r.IsEmpty()) continue;
      // The frame is drawn on a copy so r stays as computed whatever DrawEdge does with its rect;
      // pbNone draws no frame.
      TRect e = r;
      if (p->Bevel() == pbLowered) DrawEdge(c, e, BDR_SUNKENOUTER, BF_RECT);
      if (p->Bevel() == pbRaised) DrawEdge(c, e, BDR_RAISEDINNER, BF_RECT);
      // Contents go 1 px inside the frame.
      DrawPanel(p, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
    }
  }
  // The grip is a square as wide as the client is tall at the right end, drawn after the panels so
  // it stays on top.
  if (SizeGripShown()) nat::DrawSizeGrip(dc, {client.Right - client.Height(), client.Top, client.Right, client.Bottom});
  FCanvas->SetHandle(nullptr);
}

// An assigned OnHint replaces the default: otherwise the hint goes into SimpleText in simple mode,
// or else into the first panel's text.
void TStatusBar::DoHint(const String& hint) {
  if (OnHint.Assigned()) {
    OnHint(this);
    return;
  }
  if (FSimplePanel || FPanels->Count() == 0)
    SetSimpleText(hint);
  else
    FPanels->Items(0)->SetText(hint);
}

bool TStatusBar::ExecuteAction(TBasicAction* action) {
  // The application's hint reaches an auto-hint status bar.
  if (FAutoHint && action && action->ClassNameIs("THintAction")) {
    if (auto* a = dynamic_cast<TCustomAction*>(action)) DoHint(a->GetHint());
    return true;
  }
  return TWinControl::ExecuteAction(action);
}

void TStatusBar::Dispatch(TMessage& m) {
  // The size grip sizes the form.
  if (m.Msg == WM_NCHITTEST && SizeGripShown()) {
    // The hit-test point comes in screen coordinates and is converted to client coordinates first.
    TPoint p = ScreenToClient(LParamToPoint(m.LParam));
    TRect client = GetClientRect();
    // Points over the grip square answer HTTRANSPARENT, so the hit test falls through to the
    // window beneath, the form, instead of the bar.
    if (p.X >= client.Right - client.Height() && p.Y >= 0) {
      m.Result = HTTRANSPARENT;
      return;
    }
  }
  TWinControl::Dispatch(m);
}

// ---- TToolWindow ---------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TToolWindow) {}

// The default edge is the top side only.
TToolWindow::TToolWindow(TComponent* owner) : TWinControl(owner) { FEdgeBorders = TEdgeBorders{ebTop}; }

void TToolWindow::SetEdgeBorders(TEdgeBorders v) {
  FEdgeBorders = v;
  EdgesChanged();
}
void TToolWindow::SetEdgeInner(TEdgeStyle v) {
  FEdgeInner = v;
  EdgesChanged();
}
void TToolWindow::SetEdgeOuter(TEdgeStyle v) {
  FEdgeOuter = v;
  EdgesChanged();
}
void TToolWindow::EdgesChanged() {
  // Realign is needed because the edges change the insets, and so the client area, before the
  // repaint.
  Realign();
  Invalidate();
}

// Each edge side takes one pixel per edge style that is not esNone; the
// border width comes inside.
TRect TToolWindow::NonClientInsets() const {
  // Each chosen side gains one pixel per edge style that is not esNone. With inner raised, outer
  // lowered and borders {ebTop}, Top grows by 2 and the other sides stay as the base gave them;
  // both styles esNone add nothing.
  TRect r = TWinControl::NonClientInsets();
  Integer e = (FEdgeInner != esNone ? 1 : 0) + (FEdgeOuter != esNone ? 1 : 0);
  if (FEdgeBorders.Contains(ebLeft)) r.Left += e;
  if (FEdgeBorders.Contains(ebTop)) r.Top += e;
  if (FEdgeBorders.Contains(ebRight)) r.Right += e;
  if (FEdgeBorders.Contains(ebBottom)) r.Bottom += e;
  return r;
}

// The outer rectangle reaches past the client by the insets into negative coordinates, so the
// edges land in the band around the client area. Outer styles give the outer border bits and inner
// styles the inner ones; esNone gives none, and no chosen sides means nothing is drawn.
void TToolWindow::PaintEdges(TCanvas* canvas) {
  if (FEdgeBorders.Empty()) return;
  TRect r = GetClientRect();
  TRect ins = NonClientInsets();
  TRect outer{-ins.Left, -ins.Top, r.Right + ins.Right, r.Bottom + ins.Bottom};
  Cardinal flags = 0;
  if (FEdgeBorders.Contains(ebLeft)) flags |= BF_LEFT;
  if (FEdgeBorders.Contains(ebTop)) flags |= BF_TOP;
  if (FEdgeBorders.Contains(ebRight)) flags |= BF_RIGHT;
  if (FEdgeBorders.Contains(ebBottom)) flags |= BF_BOTTOM;
  Cardinal edge = 0;
  if (FEdgeOuter == esRaised) edge |= BDR_RAISEDOUTER;
  if (FEdgeOuter == esLowered) edge |= BDR_SUNKENOUTER;
  if (FEdgeInner == esRaised) edge |= BDR_RAISEDINNER;
  if (FEdgeInner == esLowered) edge |= BDR_SUNKENINNER;
  DrawEdge(canvas, outer, edge, flags);
}

// ---- TToolButton ------------------------------------------------------------------------------------------
// Follows the action's image and checked state too.
class TToolButtonActionLink : public TControlActionLink {
  DECLARE_CLASS(TToolButtonActionLink, TControlActionLink)
 public:
  explicit TToolButtonActionLink(TToolButton* button) : TControlActionLink(button), FButton(button) {}
  // Acts only for a TCustomAction and only when the state differs; going through SetDown means a
  // grouped button keeps its group rules and may refuse to come up.
  void SetChecked(bool v) override {
    auto* a = dynamic_cast<TCustomAction*>(FAction);
    if (a && FButton->Down() != v) FButton->SetDown(v);
  }
  void SetImageIndex(Integer v) override {
    // Image changes from the action reach the button only for a TCustomAction.
    if (dynamic_cast<TCustomAction*>(FAction)) FButton->SetImageIndex(v);
  }

 private:
  // The same button the base link was built with, kept typed as TToolButton for the overrides
  // above.
  TToolButton* FButton;
};
IMPLEMENT_CLASS(TToolButtonActionLink) {}

IMPLEMENT_CLASS(TToolButton) {
  TPublisher<TToolButton> p(b);
  // Redeclared where their stored rules differ from a plain control's.
  p.Width().StoredBy<&TToolButton::IsWidthStored>();
  p.Height().StoredBy<&TToolButton::IsHeightStored>();
  b.Prop<&TControl::Hint, &TControl::SetHint>("Hint", TypeInfo_String).StoredBy<&TToolButton::IsHintStored>();
  p.Action();
  b.Prop<&TToolButton::AllowAllUp, &TToolButton::SetAllowAllUp>("AllowAllUp", TypeInfo_Boolean).Default(false);
  // Published as AutoSize but bound to the button's own flag, which ButtonSize reads to size the
  // button from its caption.
  b.Prop<&TToolButton::AutoSizeButton, &TToolButton::SetAutoSizeButton>("AutoSize", TypeInfo_Boolean).Default(false);
  p.Caption().StoredBy<&TToolButton::IsCaptionStored>();
  b.Prop<&TToolButton::Down, &TToolButton::SetDown>("Down", TypeInfo_Boolean).Default(false);
  p.DragCursor();
  p.DragKind();
  p.DragMode();
  b.Prop<&TToolButton::DropdownMenu, &TToolButton::SetDropdownMenu>("DropdownMenu", ClassTypeInfo<TPopupMenu>);
  p.Enabled().StoredBy<&TToolButton::IsEnabledStored>();
  b.Prop<&TToolButton::Grouped, &TToolButton::SetGrouped>("Grouped", TypeInfo_Boolean).Default(false);
  b.Prop<&TToolButton::ImageIndex, &TToolButton::SetImageIndex>("ImageIndex", TypeInfo_TImageIndex)
      .Default(-1)
      .StoredBy<&TToolButton::IsImageIndexStored>();
  b.Prop<&TToolButton::Indeterminate, &TToolButton::SetIndeterminate>("Indeterminate", TypeInfo_Boolean).Default(false);
  b.Prop<&TToolButton::Marked, &TToolButton::SetMarked>("Marked", TypeInfo_Boolean).Default(false);
  b.Prop<&TToolButton::MenuItem, &TToolButton::SetMenuItem>("MenuItem", ClassTypeInfo<TMenuItem>);
  p.ParentShowHint();
  p.PopupMenu();
  b.Prop<&TToolButton::Wrap, &TToolButton::SetWrap>("Wrap", TypeInfo_Boolean).Default(false);
  p.ShowHint();
  b.Prop<&TToolButton::Style, &TToolButton::SetStyle>("Style", TypeInfo_TToolButtonStyle).Default(tbsButton);
  p.Visible().StoredBy<&TToolButton::IsVisibleStored>();
  b.Prop<&TControl::OnClick, &TControl::OnClick>("OnClick", TypeInfo_TNotifyEvent).StoredBy<&TToolButton::IsOnClickStored>();
  p.OnContextPopup();
  p.DragEvents();
  p.OnEndDrag();
  p.MouseEvents();
  p.OnStartDrag();
}

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) {
  FControlStyle = TControlStyle{csCaptureMouse, csSetCaption, csClickEvents};
  // 23 x 22 matches the bar's default ButtonWidth and ButtonHeight.
  FWidth = 23;
  FHeight = 22;
}

TToolButton::~TToolButton() {
  Destroying();
  // Leaving the bar's list keeps FButtons from pointing at a freed button; a bar that is being
  // destroyed has already cleared FToolBar, so nothing is done.
  if (FToolBar) FToolBar->RemoveButton(this);
}

// The button's place in its bar's FButtons, found by a linear search; -1 when the button is on no
// bar or not in the list.
Integer TToolButton::Index() const {
  if (!FToolBar) return -1;
  auto& b = FToolBar->FButtons;
  auto it = std::find(b.begin(), b.end(), this);
  return it == b.end() ? -1 : static_cast<Integer>(it - b.begin());
}

void TToolButton::SetParent(TWinControl* value) {
  auto* bar = dynamic_cast<TToolBar*>(value);
  // Leaves the old bar before reparenting; moving to a control that is not a bar leaves with bar
  // null.
  if (FToolBar && FToolBar != bar) FToolBar->RemoveButton(this);
  TGraphicControl::SetParent(value);
  // Joins the new bar only after the base SetParent; reparenting within the same bar changes
  // nothing in its list.
  if (bar && FToolBar != bar) bar->InsertButton(this);
}

// Moving a button by hand moves it among its bar's buttons.
void TToolButton::SetBounds(Integer left, Integer top, Integer width, Integer height) {
  // Compared before the base call, which overwrites FLeft and FTop.
  bool moved = left != FLeft || top != FTop;
  TGraphicControl::SetBounds(left, top, width, height);
  // Reordering is skipped while the bar itself places buttons (FArranging) and while either side
  // is loading, so only outside moves re-slot a button.
  if (FToolBar && !FToolBar->FArranging && !IsLoading() && !FToolBar->IsLoading()) {
    if (moved) {
      auto& list = FToolBar->FButtons;
      list.erase(std::find(list.begin(), list.end(), this));
      // The button goes before the first one that is neither in a row above (its bottom at or
      // above top) nor in the row and to the left of left. Buttons 23 wide at x 0, 23, 46, top 0:
      // dropped at left 15, the first one's centre 11 is left of 15 but the second's 34 is not, so
      // it lands at index 1; at left 10 it lands at index 0.
      auto pos = list.begin();
      while (pos != list.end() && ((*pos)->FTop + (*pos)->FHeight <= top || ((*pos)->FTop <= top && (*pos)->FLeft + (*pos)->FWidth / 2 < left))) ++pos;
      list.insert(pos, this);
    }
    // Even a pure resize re-flows the bar, since sizes feed the layout.
    FToolBar->ButtonsChanged();
  }
}

void TToolButton::RefreshControl() {
  if (FToolBar) FToolBar->ButtonsChanged();
  Invalidate();
}

void TToolButton::SetAllowAllUp(bool v) {
  FAllowAllUp = v;
  UpdateGroup();
}
void TToolButton::SetAutoSizeButton(bool v) {
  FAutoSize = v;
  RefreshControl();
}

void TToolButton::SetDown(bool v) {
  if (v == FDown) return;
  // Outside loading, a grouped check button without AllowAllUp may come up only if another button
  // in its run is down, so one of the run always stays down.
  if (!v && FGrouped && FStyle == tbsCheck && !FAllowAllUp && !IsLoading()) {
    // One button of a group without all-up stays down.
    bool otherDown = false;
    if (FToolBar) {
      Integer i = Index();
      // Scans both ways from this button; a run of grouped check buttons ends at the first button
      // that is not grouped or not a check button. With A, B, C grouped and only B down,
      // B.SetDown(false) finds no other down and returns.
      for (Integer d : {-1, 1})
        for (Integer k = i + d; k >= 0 && k < FToolBar->ButtonCount(); k += d) {
          TToolButton* o = FToolBar->FButtons[static_cast<std::size_t>(k)];
          if (!o->FGrouped || o->FStyle != tbsCheck) break;
          if (o->FDown) otherDown = true;
        }
    }
    if (!otherDown) return;
  }
  FDown = v;
  // Going down raises the others in the run.
  if (v) UpdateGroup();
  Invalidate();
}

// Other buttons of the group come up when this one goes down.
void TToolButton::UpdateGroup() {
  // Does nothing unless this button is grouped, a check button, on a bar and down, so calls from
  // SetGrouped or SetAllowAllUp on an up button change no neighbour.
  if (!FToolBar || !FGrouped || FStyle != tbsCheck || !FDown) return;
  Integer i = Index();
  for (Integer d : {-1, 1})
    for (Integer k = i + d; k >= 0 && k < FToolBar->ButtonCount(); k += d) {
      TToolButton* o = FToolBar->FButtons[static_cast<std::size_t>(k)];
      // The run is bounded the same way as the scan in SetDown.
      if (!o->FGrouped || o->FStyle != tbsCheck) break;
      if (o->FDown) {
        // FDown is written directly, so neighbours come up without going through their own
        // SetDown.
        o->FDown = false;
        o->Invalidate();
      }
      // Every button in the run takes this button's AllowAllUp, keeping the rule uniform across
      // the group.
      o->FAllowAllUp = FAllowAllUp;
    }
}

void TToolButton::SetDropdownMenu(TPopupMenu* v) {
  // Free notification is moved from the old menu to the new one so Notification can clear the
  // pointer when the menu is freed.
  if (FDropdownMenu) FDropdownMenu->RemoveFreeNotification(this);
  FDropdownMenu = v;
  if (v) v->FreeNotification(this);
  RefreshControl();
}
void TToolButton::SetGrouped(bool v) {
  FGrouped = v;
  UpdateGroup();
}
void TToolButton::SetImageIndex(TImageIndex v) {
  if (FImageIndex == v) return;
  FImageIndex = v;
  Invalidate();
}
void TToolButton::SetIndeterminate(bool v) {
  FIndeterminate = v;
  Invalidate();
}
void TToolButton::SetMarked(bool v) {
  FMarked = v;
  Invalidate();
}
void TToolButton::SetMenuItem(TMenuItem* v) {
  if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
  FMenuItem = v;
  if (v) {
    v->FreeNotification(this);
    // Outside loading the button takes caption, enabled state and image from the item; while
    // loading, its own streamed values stay.
    if (!IsLoading()) {
      SetCaption(v->Caption());
      SetEnabled(v->Enabled());
      SetImageIndex(v->ImageIndex());
    }
  }
  RefreshControl();
}
void TToolButton::SetWrap(bool v) {
  FWrap = v;
  RefreshControl();
}

void TToolButton::SetStyle(TToolButtonStyle v) {
  if (FStyle == v) return;
  // Separator and divider count as one kind for the size change.
  bool wasSep = FStyle == tbsSeparator || FStyle == tbsDivider;
  FStyle = v;
  bool isSep = v == tbsSeparator || v == tbsDivider;
  // Becoming a separator narrows the button to 8 px; becoming a button again takes the bar's
  // ButtonWidth. Height is kept, and neither happens while loading.
  if (!IsLoading() && isSep && !wasSep) SetBounds(FLeft, FTop, 8, FHeight);
  if (!IsLoading() && !isSep && wasSep && FToolBar) SetBounds(FLeft, FTop, FToolBar->FButtonWidth, FHeight);
  RefreshControl();
}

bool TToolButton::IsHeightStored() const {
  // Height is stored only on a bar aligned left or right, and then only when the width is stored
  // too.
  return FToolBar && (FToolBar->Align() == alLeft || FToolBar->Align() == alRight) && IsWidthStored();
}

namespace {
// Null when no action is linked or the action is not a TCustomAction.
TCustomAction* LinkedAction(const TControl* c) { return dynamic_cast<TCustomAction*>(c->Action()); }
}  // namespace

// Each of these stored rules writes the property only when no TCustomAction is linked or the
// button's value differs from the action's, so values that come from the action are not written
// again with the button.
bool TToolButton::IsCaptionStored() const {
  TCustomAction* a = LinkedAction(this);
  return !a || Caption() != a->GetCaption();
}
bool TToolButton::IsImageIndexStored() const {
  TCustomAction* a = LinkedAction(this);
  return !a || FImageIndex != a->GetImageIndex();
}
bool TToolButton::IsHintStored() const {
  TCustomAction* a = LinkedAction(this);
  return !a || Hint() != a->GetHint();
}
bool TToolButton::IsEnabledStored() const {
  TCustomAction* a = LinkedAction(this);
  return !a || FEnabled != a->GetEnabled();
}
bool TToolButton::IsOnClickStored() const {
  TCustomAction* a = LinkedAction(this);
  // OnClick is compared by its method, so a handler that is the action's OnExecute is not written.
  return !a || !(OnClick.Method() == a->OnExecute.Method());
}
bool TToolButton::IsVisibleStored() const {
  TCustomAction* a = LinkedAction(this);
  return !a || FVisible != a->GetVisible();
}

TControlActionLink* TToolButton::CreateActionLink() { return new TToolButtonActionLink(this); }

// With checkDefaults, the image is taken only while ImageIndex is still -1 and the checked state
// only while the button is up; without it both are overwritten.
void TToolButton::ActionChange(TObject* sender, bool checkDefaults) {
  TGraphicControl::ActionChange(sender, checkDefaults);
  if (auto* a = dynamic_cast<TCustomAction*>(sender)) {
    if (!checkDefaults || FImageIndex == -1) SetImageIndex(a->GetImageIndex());
    if (!checkDefaults || !FDown) SetDown(a->GetChecked());
  }
}

// The right 14 px of a drop-down button are its arrow, the same strip that Paint splits off from
// the face.
bool TToolButton::InDropDownArrow(Integer x) const { return FStyle == tbsDropDown && x >= FWidth - 14; }

bool TToolButton::CheckMenuDropdown() {
  // Opening the menu is the bar's job; a button on no bar opens nothing.
  if (!FToolBar) return false;
  return FToolBar->TrackMenu(this);
}

void TToolButton::Click() {
  if (FStyle == tbsCheck) {
    // A check button goes down from up; it comes up only with AllowAllUp or when not grouped, so a
    // down grouped button without AllowAllUp stays down when clicked.
    if (!FDown || FAllowAllUp || !FGrouped)
      SetDown(!FDown);
  }
  // A menu item's Click replaces OnClick unless an action is linked.
  if (FMenuItem && !Action()) {
    FMenuItem->Click();
    return;
  }
  TGraphicControl::Click();
}

void TToolButton::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation != opRemove) return;
  // Pointers to a freed drop-down menu or menu item are cleared so they are not used afterwards.
  if (component == FDropdownMenu) FDropdownMenu = nullptr;
  if (component == FMenuItem) FMenuItem = nullptr;
}

void TToolButton::Paint() {
  TCanvas* c = Canvas();
  HDC dc = c->Handle();
  TRect r = GetClientRect();
  if (FStyle == tbsSeparator || FStyle == tbsDivider) {
    // A divider always draws its 2 px line at the centre; a separator draws the line and a dotted
    // outline only at design time so it can be seen and picked.
    if (FStyle == tbsDivider || IsDesigning())
      nat::DrawToolSeparator(dc, {r.Left + r.Width() / 2 - 1, r.Top + 2, r.Left + r.Width() / 2 + 1, r.Bottom - 2}, true);
    if (IsDesigning() && FStyle == tbsSeparator) {
      c->Brush()->SetStyle(bsClear);
      c->Pen()->SetStyle(psDot);
      c->Pen()->SetColor(clBtnShadow);
      c->Rectangle(r);
      c->Pen()->SetStyle(psSolid);
      c->Brush()->SetStyle(bsSolid);
    }
    return;
  }
  bool flat = FToolBar && FToolBar->Flat();
  // The face looks down when latched, or while pressed with the mouse still inside and the press
  // not on the arrow.
  bool down = FDown || (FPressed && FMouseInside && !FArrowPressed);
  // Hot highlighting needs the mouse inside and the button enabled, and never shows at design
  // time.
  bool hot = FMouseInside && FEnabled && !IsDesigning();
  TRect face = r;
  // A drop-down button gives up its right 14 px to the arrow part.
  if (FStyle == tbsDropDown) face.Right -= 14;
  // An indeterminate button fills its face with the highlight colour before the frame is drawn.
  if (FIndeterminate) {
    c->Brush()->SetColor(clBtnHighlight);
    c->FillRect(face);
  }
  nat::DrawToolButtonFrame(dc, face, down, hot, flat, FEnabled);
  if (FStyle == tbsDropDown) {
    // The arrow part gets its own frame, pressed while the arrow is held.
    TRect arrow{face.Right, r.Top, r.Right, r.Bottom};
    nat::DrawToolButtonFrame(dc, arrow, FArrowPressed, hot, flat, FEnabled);
    nat::DrawArrow(dc, {arrow.Left + 3, arrow.Top + arrow.Height() / 2 - 3, arrow.Right - 3, arrow.Top + arrow.Height() / 2 + 3}, nat::adDown, FEnabled);
  }
  TCustomImageList* images = nullptr;
  if (FToolBar) {
    images = FToolBar->Images();
    // The disabled list is used for a disabled button and the hot list for a hot one when the bar
    // has them; hot requires enabled, so the two never compete.
    if (!FEnabled && FToolBar->DisabledImages()) images = FToolBar->DisabledImages();
    if (hot && FToolBar->HotImages()) images = FToolBar->HotImages();
  }
  bool showCaption = FToolBar && FToolBar->ShowCaptions();
  bool list = FToolBar && FToolBar->List();
  // Down buttons shift image and caption 1 px right and down.
  Integer shift = down ? 1 : 0;
  // Image size counts only when there is a list and an index, so captions start at the face edge
  // otherwise.
  Integer imgW = images && FImageIndex >= 0 ? images->Width() : 0;
  Integer imgH = images && FImageIndex >= 0 ? images->Height() : 0;
  Integer textH = showCaption ? c->TextHeight("Wg") : 0;
  if (images && FImageIndex >= 0) {
    Integer x, y;
    // List mode puts the image 4 px from the left, centred vertically. Caption-below mode centres
    // image plus text plus 2 px as a block: a 36 px face with a 16 px image and 13 px text puts
    // the image at top + 2 and the text strip from 20 down.
    if (showCaption && list) {
      x = face.Left + 4;
      y = face.Top + (face.Height() - imgH) / 2;
    } else if (showCaption) {
      x = face.Left + (face.Width() - imgW) / 2;
      y = face.Top + (face.Height() - imgH - textH - 2) / 2;
    } else {
      x = face.Left + (face.Width() - imgW) / 2;
      y = face.Top + (face.Height() - imgH) / 2;
    }
    // With a disabled list, its images already look disabled, so they are drawn as enabled;
    // otherwise a disabled button draws its normal image greyed.
    images->Draw(c, x + shift, y + shift, FImageIndex, FEnabled || FToolBar->DisabledImages() != nullptr);
  }
  if (showCaption) {
    c->Font()->SetColor(FEnabled ? Font()->GetColor() : clGrayText);
    TRect t = face;
    Cardinal flags = DT_SINGLELINE | DT_CENTER;
    // List mode starts the caption 7 px past the image, left aligned and centred vertically;
    // otherwise it takes a bottom strip textH + 3 tall, centred.
    if (list) {
      t.Left += imgW + 7;
      flags = DT_SINGLELINE | DT_LEFT | DT_VCENTER;
    } else {
      t.Top = t.Bottom - textH - 3;
    }
    // The caption shifts with the image when the button is down.
    t = {t.Left + shift, t.Top + shift, t.Right + shift, t.Bottom + shift};
    c->Brush()->SetStyle(bsClear);
    c->DrawText(Caption(), t, flags);
    c->Brush()->SetStyle(bsSolid);
  }
  if (FMarked) {
    // Marked buttons get a highlight-coloured outline 1 px inside the face.
    c->Pen()->SetColor(clHighlight);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(face.Left + 1, face.Top + 1, face.Right - 1, face.Bottom - 1);
    c->Brush()->SetStyle(bsSolid);
  }
}

void TToolButton::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // Separators, dividers and disabled buttons leave button-down to the base.
      if (FStyle == tbsSeparator || FStyle == tbsDivider || !FEnabled) break;
      TPoint p = LParamToPoint(m.LParam);
      // The menu opens for a press on the arrow, or anywhere on a plain button that has a
      // drop-down menu but no OnClick and no action.
      if (InDropDownArrow(p.X) || (FStyle != tbsDropDown && FDropdownMenu && !OnClick.Assigned() && !Action())) {
        TGraphicControl::Dispatch(m);
        // Capture is released and csClicked cleared so the later button up neither keeps the mouse
        // nor fires Click.
        if (MouseCapture()) SetMouseCapture(false);
        FControlState.Exclude(csClicked);
        // FArrowPressed is true only for the duration of CheckMenuDropdown, with a repaint on each
        // side, so the arrow shows pressed for that time.
        FArrowPressed = true;
        Invalidate();
        CheckMenuDropdown();
        FArrowPressed = false;
        Invalidate();
        return;
      }
      // An ordinary press marks the button pressed and under the mouse; the base then handles
      // capture and the click.
      FPressed = true;
      FMouseInside = true;
      Invalidate();
      break;
    }
    case WM_MOUSEMOVE: {
      TPoint p = LParamToPoint(m.LParam);
      // Tracks whether the mouse is over the button, which matters while it holds capture and the
      // mouse moves off.
      bool inside = GetClientRect().Contains(p);
      if (inside != FMouseInside) {
        FMouseInside = inside;
        Invalidate();
      }
      break;
    }
    case WM_LBUTTONUP:
      if (FPressed) {
        FPressed = false;
        Invalidate();
      }
      break;
    case CM_MOUSEENTER:
      FMouseInside = true;
      Invalidate();
      break;
    case CM_MOUSELEAVE:
      FMouseInside = false;
      Invalidate();
      break;
    case CM_TEXTCHANGED:
      TGraphicControl::Dispatch(m);
      // A caption change re-lays the bar only when captions are shown, since only then does it
      // change a button's size.
      if (FToolBar && FToolBar->ShowCaptions()) FToolBar->ButtonsChanged();
      return;
    case CM_VISIBLECHANGED:
      TGraphicControl::Dispatch(m);
      // Visibility always re-lays the bar, because ArrangeButtons skips hidden buttons outside
      // design time.
      if (FToolBar) FToolBar->ButtonsChanged();
      return;
    default: break;
  }
  TGraphicControl::Dispatch(m);
}

// ---- TToolBar -----------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TToolBar) {
  TPublisher<TToolBar> p(b);
  p.Align().Default(alTop);
  p.Anchors();
  p.AutoSize();
  p.BorderWidth();
  b.Prop<&TToolBar::ButtonHeight, &TToolBar::SetButtonHeight>("ButtonHeight", TypeInfo_Integer).Default(22);
  b.Prop<&TToolBar::ButtonWidth, &TToolBar::SetButtonWidth>("ButtonWidth", TypeInfo_Integer).Default(23);
  p.Caption();
  p.Color(clBtnFace);
  p.Constraints();
  p.Ctl3D();
  b.Prop<&TToolBar::DisabledImages, &TToolBar::SetDisabledImages>("DisabledImages", ClassTypeInfo<TCustomImageList>);
  p.DockSite();
  p.DragCursor();
  p.DragKind();
  p.DragMode();
  // The published edge defaults are top only, inner raised and outer lowered.
  b.Prop<&TToolWindow::EdgeBorders, &TToolWindow::SetEdgeBorders>("EdgeBorders", TypeInfo_TEdgeBorders).Default(TEdgeBorders{ebTop});
  b.Prop<&TToolWindow::EdgeInner, &TToolWindow::SetEdgeInner>("EdgeInner", TypeInfo_TEdgeStyle).Default(esRaised);
  b.Prop<&TToolWindow::EdgeOuter, &TToolWindow::SetEdgeOuter>("EdgeOuter", TypeInfo_TEdgeStyle).Default(esLowered);
  p.Enabled();
  b.Prop<&TToolBar::Flat, &TToolBar::SetFlat>("Flat", TypeInfo_Boolean).Default(false);
  p.Font();
  b.Prop<&TToolBar::HotImages, &TToolBar::SetHotImages>("HotImages", ClassTypeInfo<TCustomImageList>);
  b.Prop<&TToolBar::Images, &TToolBar::SetImages>("Images", ClassTypeInfo<TCustomImageList>);
  b.Prop<&TToolBar::Indent, &TToolBar::SetIndent>("Indent", TypeInfo_Integer).Default(0);
  b.Prop<&TToolBar::List, &TToolBar::SetList>("List", TypeInfo_Boolean).Default(false);
  b.Prop<&TToolBar::Menu, &TToolBar::SetMenu>("Menu", ClassTypeInfo<TMainMenu>);
  p.ParentColor(true);
  p.ParentFont();
  p.ParentShowHint();
  p.PopupMenu();
  b.Prop<&TToolBar::ShowCaptions, &TToolBar::SetShowCaptions>("ShowCaptions", TypeInfo_Boolean).Default(false);
  p.ShowHint();
  p.TabOrder();
  p.TabStop(false);
  b.Prop<&TToolBar::Transparent, &TToolBar::SetTransparent>("Transparent", TypeInfo_Boolean).Default(false);
  p.Visible();
  b.Prop<&TToolBar::Wrapable, &TToolBar::SetWrapable>("Wrapable", TypeInfo_Boolean).Default(true);
  p.OnClick();
  p.OnConstrainedResize();
  p.OnContextPopup();
  p.OnDblClick();
  p.DragEvents();
  p.OnEndDrag();
  p.OnEnter();
  p.OnExit();
  p.MouseEvents();
  p.OnResize();
  p.OnStartDrag();
}

// Disabled and hot lists only repaint on change; the main list re-lays the buttons, since its
// image width enters ButtonSize.
TToolBar::TToolBar(TComponent* owner)
    : TToolWindow(owner),
      FDisabledImages(this, [this] { Invalidate(); }),
      FHotImages(this, [this] { Invalidate(); }),
      FImages(this, [this] { ButtonsChanged(); }) {
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csMenuEvents, csSetCaption};
  FWidth = 150;
  FHeight = 29;
  FAlign = alTop;
  FAnchors = TAnchors{akLeft, akTop, akRight};
}

TToolBar::~TToolBar() {
  Destroying();
  // Detaching every button first means each button's destructor finds FToolBar null and leaves the
  // bar alone.
  for (TToolButton* b : FButtons) b->FToolBar = nullptr;
  FButtons.clear();
  FCanvas.reset();
}

TToolButton* TToolBar::Buttons(Integer index) const {
  // Out-of-range indexes raise EListError with the index in the message.
  if (index < 0 || index >= ButtonCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FButtons[static_cast<std::size_t>(index)];
}

void TToolBar::InsertButton(TToolButton* button) {
  // A new button goes after the last one; a button read from a form file
  // keeps the order of the file.
  FButtons.push_back(button);
  // The bar pointer is set right after the push so the button's lookups of its bar see the list it
  // is in.
  button->FToolBar = this;
  // Outside loading, a button takes the bar's ButtonWidth and ButtonHeight at its current place;
  // separators and dividers keep their width.
  if (!IsLoading() && !button->IsLoading()) {
    if (button->FStyle != tbsSeparator && button->FStyle != tbsDivider)
      button->SetBounds(button->FLeft, button->FTop, FButtonWidth, FButtonHeight);
  }
  ButtonsChanged();
}

void TToolBar::RemoveButton(TToolButton* button) {
  auto it = std::find(FButtons.begin(), FButtons.end(), button);
  // A button that is not in the list is ignored.
  if (it == FButtons.end()) return;
  FButtons.erase(it);
  button->FToolBar = nullptr;
  // No re-layout while the bar is being destroyed.
  if (!IsDestroying()) ButtonsChanged();
}

void TToolBar::ButtonsChanged() {
  // Loading and destruction skip the work.
  if (IsLoading() || IsDestroying()) return;
  // FAutoSizePending lets ArrangeButtons change the bar's height only after a change reported
  // here, not on every realign.
  FAutoSizePending = true;
  Realign();
  Invalidate();
}

void TToolBar::SetAutoSize(bool v) {
  TToolWindow::SetAutoSize(v);
  // Turning AutoSize on sizes the bar at once; turning it off keeps the current size.
  if (v) ButtonsChanged();
}

void TToolBar::SetButtonHeight(Integer v) {
  FButtonHeight = v;
  ButtonsChanged();
}
void TToolBar::SetButtonWidth(Integer v) {
  FButtonWidth = v;
  ButtonsChanged();
}
void TToolBar::SetFlat(bool v) {
  FFlat = v;
  Invalidate();
  // Buttons paint themselves, so each one is repainted as well as the bar.
  for (TToolButton* b : FButtons) b->Invalidate();
}
void TToolBar::SetIndent(Integer v) {
  FIndent = v;
  ButtonsChanged();
}
void TToolBar::SetList(bool v) {
  FList = v;
  ButtonsChanged();
}
void TToolBar::SetShowCaptions(bool v) {
  FShowCaptions = v;
  ButtonsChanged();
}
void TToolBar::SetTransparent(bool v) {
  FTransparent = v;
  Invalidate();
}
void TToolBar::SetWrapable(bool v) {
  FWrapable = v;
  ButtonsChanged();
}

void TToolBar::SetMenu(TMainMenu* v) {
  if (FMenu == v) return;
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenu = v;
  if (v) v->FreeNotification(this);
  // While loading the rebuild waits for Loaded, when the menu's items are all read.
  if (!IsLoading()) RebuildMenuButtons();
}

// A menu shows as one captioned button per top-level item; those buttons
// belong to the bar and are not written with the form.
void TToolBar::RebuildMenuButtons() {
  // Runs backwards so deleting a menu button does not shift the buttons still to be visited;
  // buttons without a menu item are kept.
  for (Integer i = ComponentCount() - 1; i >= 0; --i)
    if (auto* b = dynamic_cast<TToolButton*>(Components(i)))
      if (b->FMenuItem) delete b;
  // With no menu, only the old buttons go.
  if (!FMenu) {
    ButtonsChanged();
    return;
  }
  TMenuItem* items = FMenu->Items();
  for (Integer i = 0; i < items->Count(); ++i) {
    // Each top-level item gets a button owned and parented by the bar, grouped and sized from its
    // caption; SetMenuItem copies the item's caption, enabled state and image.
    auto* b = new TToolButton(this);
    b->SetParent(this);
    b->SetGrouped(true);
    b->SetAutoSizeButton(true);
    b->SetMenuItem(items->Items(i));
  }
  // Captions are switched on directly, without SetShowCaptions' own re-layout, since
  // ButtonsChanged follows.
  FShowCaptions = true;
  ButtonsChanged();
}

TSize TToolBar::ButtonSize(TToolButton* b) {
  // Separators and dividers keep their own width with the bar's button height.
  if (b->FStyle == tbsSeparator || b->FStyle == tbsDivider) return {b->FWidth, FButtonHeight};
  Integer w = FButtonWidth, h = FButtonHeight;
  // Caption width counts only when captions show and the button auto-sizes or the bar is in list
  // mode; otherwise the width stays ButtonWidth.
  if (FShowCaptions && (b->FAutoSize || FList)) {
    TSize t = nat::TextExtent(FFont.get(), b->Caption());
    Integer img = Images() && b->FImageIndex >= 0 ? Images()->Width() : 0;
    // List mode needs image + text + 11; caption-below needs text + 8; a non-auto-sized button is
    // never narrower than ButtonWidth. With a 40 px caption and a 16 px image: auto-size below
    // gives 48; list mode with width 23 gives 67. Either way at least image + 7.
    if (FList)
      w = std::max(b->FAutoSize ? 0 : FButtonWidth, img + t.cx + 11);
    else
      w = std::max(b->FAutoSize ? 0 : FButtonWidth, t.cx + 8);
    w = std::max(w, img + 7);
  }
  // A drop-down button is 15 px wider for its arrow.
  if (b->FStyle == tbsDropDown) w += 15;
  return {w, h};
}

void TToolBar::AlignControls(TControl* aControl, TRect& rect) {
  TToolWindow::AlignControls(aControl, rect);
  ArrangeButtons();
}

void TToolBar::ArrangeButtons() {
  // FArranging guards against re-entry from the buttons' SetBounds and the bar's own SetHeight.
  if (FArranging || IsLoading()) return;
  FArranging = true;
  TRect client = GetClientRect();
  // Layout starts at Indent with one row of ButtonHeight.
  Integer x = FIndent, y = 0, rows = 1, rowH = FButtonHeight;
  for (TToolButton* b : FButtons) {
    // Hidden buttons take no room except at design time.
    if (!b->Visible() && !IsDesigning()) continue;
    TSize s = ButtonSize(b);
    // A button wraps only when wrapping is on, it is not first on its row, and it would pass the
    // client's right edge. Client 100 wide, 23 px buttons: x 0, 23, 46, 69, then the fifth (92 +
    // 23 > 100) starts row two.
    if (FWrapable && x > FIndent && x + s.cx > client.Width()) {
      x = FIndent;
      y += rowH;
      ++rows;
    }
    // csAligning marks the button's SetBounds as coming from the layout.
    b->FControlState.Include(csAligning);
    b->SetBounds(x, y, s.cx, s.cy);
    b->FControlState.Exclude(csAligning);
    x += s.cx;
    // Wrap forces a new row after this button; on the last button it still counts one more, empty
    // row.
    if (b->FWrap) {
      x = FIndent;
      y += rowH;
      ++rows;
    }
  }
  FRowCount = rows;
  FArranging = false;
  // The pending flag is read and cleared whether or not a resize happens.
  bool resize = FAutoSizePending;
  FAutoSizePending = false;
  if (FAutoSize && resize && !IsLoading()) {
    TRect ins = NonClientInsets();
    // Height is rows times ButtonHeight plus the top and bottom insets and twice BorderWidth: two
    // rows of 22 with a 2 px top edge give 46. Bars aligned left or right keep their height.
    Integer h = rows * rowH + ins.Top + ins.Bottom + 2 * FBorderWidth;
    if (FAlign != alLeft && FAlign != alRight && h != FHeight) SetHeight(h);
  }
}

void TToolBar::Loaded() {
  TToolWindow::Loaded();
  // The menu buttons that SetMenu deferred during loading are built here.
  if (FMenu) RebuildMenuButtons();
  // Buttons keep the places the form file gave them; the bar arranges
  // them again when something changes.
  Invalidate();
}

bool TToolBar::TrackMenu(TToolButton* button) {
  TPopupMenu* menu = button->FDropdownMenu;
  if (!menu) return false;
  // The menu opens at the button's bottom-left corner in screen coordinates.
  TPoint p = button->ClientToScreen({0, button->Height()});
  // PopupComponent tells the menu's handlers which button opened it.
  menu->SetPopupComponent(button);
  menu->Popup(p.X, p.Y);
  return true;
}

void TToolBar::PaintWindow(HDC dc) {
  FCanvas->FreeHandle();
  FCanvas->SetHandle(dc);
  // A transparent bar skips the background fill; the edges are painted either way.
  if (!FTransparent) {
    FCanvas->Brush()->SetColor(FColor);
    FCanvas->FillRect(GetClientRect());
  }
  PaintEdges(FCanvas.get());
  FCanvas->SetHandle(nullptr);
}

void TToolBar::Dispatch(TMessage& m) {
  // Edges live outside the client area; paint them with the client.
  TToolWindow::Dispatch(m);
}

// Buttons are reported first in FButtons order, so streaming keeps the bar's button order; other
// controls follow, and this bar's buttons are skipped there so none is reported twice. Only
// children owned by root are reported, so menu buttons, owned by the bar, are not written.
void TToolBar::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (TToolButton* b : FButtons)
    if (b->Owner() == root) proc(b);
  for (Integer i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (dynamic_cast<TToolButton*>(c) && static_cast<TToolButton*>(c)->FToolBar == this) continue;
    if (c->Owner() == root) proc(c);
  }
}

void TToolBar::Notification(TComponent* component, TOperation operation) {
  TToolWindow::Notification(component, operation);
  if (operation != opRemove) return;
  // Each image-list holder gets the removal.
  FImages.Removed(component);
  FHotImages.Removed(component);
  FDisabledImages.Removed(component);
  if (component == FMenu) {
    // When the menu goes, its buttons go too, unless the bar itself is being destroyed.
    FMenu = nullptr;
    if (!IsDestroying()) RebuildMenuButtons();
  }
}

// ---- TCoolBand, TCoolBands ---------------------------------------------------------------------------------
IMPLEMENT_CLASS(TCoolBand) {
  b.Prop<&TCoolBand::Bitmap, &TCoolBand::SetBitmap>("Bitmap", ClassTypeInfo<TBitmap>).StoredBy<&TCoolBand::IsBitmapStored>();
  b.Prop<&TCoolBand::BorderStyle, &TCoolBand::SetBorderStyle>("BorderStyle", TypeInfo_TBorderStyle).Default(bsNone);
  b.Prop<&TCoolBand::Break, &TCoolBand::SetBreak>("Break", TypeInfo_Boolean).Default(true);
  // Color is stored by IsColorStored, since SetColor clears ParentColor.
  b.Prop<&TCoolBand::Color, &TCoolBand::SetColor>("Color", TypeInfo_TColor).StoredBy<&TCoolBand::IsColorStored>().Default(clBtnFace);
  b.Prop<&TCoolBand::Control, &TCoolBand::SetControl>("Control", ClassTypeInfo<TWinControl>);
  b.Prop<&TCoolBand::FixedBackground, &TCoolBand::SetFixedBackground>("FixedBackground", TypeInfo_Boolean).Default(true);
  b.Prop<&TCoolBand::FixedSize, &TCoolBand::SetFixedSize>("FixedSize", TypeInfo_Boolean).Default(false);
  b.Prop<&TCoolBand::HorizontalOnly, &TCoolBand::SetHorizontalOnly>("HorizontalOnly", TypeInfo_Boolean).Default(false);
  b.Prop<&TCoolBand::ImageIndex, &TCoolBand::SetImageIndex>("ImageIndex", TypeInfo_TImageIndex);
  b.Prop<&TCoolBand::MinHeight, &TCoolBand::SetMinHeight>("MinHeight", TypeInfo_Integer).Default(25);
  b.Prop<&TCoolBand::MinWidth, &TCoolBand::SetMinWidth>("MinWidth", TypeInfo_Integer).Default(0);
  b.Prop<&TCoolBand::ParentColor, &TCoolBand::SetParentColor>("ParentColor", TypeInfo_Boolean).Default(true);
  b.Prop<&TCoolBand::ParentBitmap, &TCoolBand::SetParentBitmap>("ParentBitmap", TypeInfo_Boolean).Default(true);
  b.Prop<&TCoolBand::Text, &TCoolBand::SetText>("Text", TypeInfo_String);
  b.Prop<&TCoolBand::Visible, &TCoolBand::SetVisible>("Visible", TypeInfo_Boolean).Default(true);
  b.Prop<&TCoolBand::Width, &TCoolBand::SetWidth>("Width", TypeInfo_Integer);
}

TCoolBand::TCoolBand(TCollection* collection) : TCollectionItem(nullptr) {
  FBitmap = std::make_unique<TBitmap>();
  // Any change to the band's bitmap makes the band stop using the bar's bitmap and notifies the
  // collection.
  FBitmap->OnChangeProc = [this] {
    FParentBitmap = false;
    Changed(false);
  };
  // The band joins its collection before reading CoolBar(), which depends on that collection.
  SetCollection(collection);
  // A band starts with its bar's colour.
  if (TCoolBar* bar = CoolBar()) FColor = bar->Color();
}

TCoolBand::~TCoolBand() {
  if (FControl) {
    // The bar stops listening for the control's destruction once this band no longer holds it.
    if (TCoolBar* bar = CoolBar()) FControl->RemoveFreeNotification(bar);
  }
  FBitmap.reset();
}

TCoolBar* TCoolBand::CoolBar() const {
  auto* bands = dynamic_cast<TCoolBands*>(Collection());
  return bands ? bands->CoolBar() : nullptr;
}

void TCoolBand::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TCoolBand*>(source)) {
    // If the bitmap's Assign fires the change handler, which clears FParentBitmap, that happens
    // before FParentBitmap is copied below, so the source's flag is what remains. Control is not
    // copied.
    FBitmap->Assign(s->FBitmap.get());
    FBorderStyle = s->FBorderStyle;
    FBreak = s->FBreak;
    FColor = s->FColor;
    FFixedBackground = s->FFixedBackground;
    FFixedSize = s->FFixedSize;
    FHorizontalOnly = s->FHorizontalOnly;
    FImageIndex = s->FImageIndex;
    FMinHeight = s->FMinHeight;
    FMinWidth = s->FMinWidth;
    FParentBitmap = s->FParentBitmap;
    FParentColor = s->FParentColor;
    FText = s->FText;
    FVisible = s->FVisible;
    FWidth = s->FWidth;
    Changed(true);
    return;
  }
  TCollectionItem::Assign(source);
}

// Display name is the text, else the control's Name, else the base name.
String TCoolBand::GetDisplayName() const {
  if (!FText.empty()) return FText;
  if (FControl) return FControl->Name();
  return TCollectionItem::GetDisplayName();
}

void TCoolBand::SetBitmap(TBitmap* v) { FBitmap->Assign(v); }
void TCoolBand::SetBorderStyle(TFormBorderStyle v) {
  FBorderStyle = v;
  Changed(false);
}
void TCoolBand::SetBreak(bool v) {
  FBreak = v;
  Changed(true);
}
void TCoolBand::SetColor(TColor v) {
  FColor = v;
  FParentColor = false;
  Changed(false);
}

void TCoolBand::SetControl(TWinControl* v) {
  if (v == FControl) return;
  TCoolBar* bar = CoolBar();
  if (v && bar) {
    // Making the bar a control of its own band raises EInvalidOperation.
    if (v == bar) throw EInvalidOperation("A cool bar cannot be its own band's control");
    // A control sits in one band only.
    if (TCoolBand* other = bar->Bands()->FindBand(v))
      if (other != this) other->FControl = nullptr;
  }
  // The free notification moves from the old control to the new one, so the bar hears when a
  // band's control is freed.
  if (FControl && bar) FControl->RemoveFreeNotification(bar);
  FControl = v;
  if (v && bar) {
    v->FreeNotification(bar);
    // Outside loading the control is moved into the bar; Loaded does this for streamed bands.
    if (v->Parent() != bar && !bar->IsLoading()) v->SetParent(bar);
  }
  // A new control changes the band's size, so the bar re-arranges.
  Changed(true);
}

void TCoolBand::SetFixedBackground(bool v) {
  FFixedBackground = v;
  Changed(false);
}
void TCoolBand::SetFixedSize(bool v) {
  FFixedSize = v;
  Changed(true);
}
void TCoolBand::SetHorizontalOnly(bool v) {
  FHorizontalOnly = v;
  Changed(true);
}
void TCoolBand::SetImageIndex(TImageIndex v) {
  FImageIndex = v;
  Changed(true);
}
void TCoolBand::SetMinHeight(Integer v) {
  FMinHeight = v;
  Changed(true);
}
void TCoolBand::SetMinWidth(Integer v) {
  FMinWidth = v;
  Changed(true);
}
void TCoolBand::SetParentBitmap(bool v) {
  FParentBitmap = v;
  Changed(false);
}
void TCoolBand::SetParentColor(bool v) {
  FParentColor = v;
  if (v)
    if (TCoolBar* bar = CoolBar()) FColor = bar->Color();
  Changed(false);
}
void TCoolBand::SetText(const String& v) {
  FText = v;
  Changed(true);
}
void TCoolBand::SetVisible(bool v) {
  FVisible = v;
  // Hiding a band hides its control too.
  if (FControl) FControl->SetVisible(v);
  Changed(true);
}
void TCoolBand::SetWidth(Integer v) {
  FWidth = v;
  Changed(true);
}

IMPLEMENT_CLASS(TCoolBands) {}
TCoolBands::TCoolBands(TCoolBar* coolBar) : TCollection(TCoolBand::StaticClass()), FCoolBar(coolBar) {}
TPersistent* TCoolBands::GetOwner() const { return FCoolBar; }
TCoolBand* TCoolBands::FindBand(const TComponent* control) const {
  // A null control is never found; otherwise a linear search by control.
  if (!control) return nullptr;
  for (Integer i = 0; i < Count(); ++i)
    if (Items(i)->Control() && static_cast<const TComponent*>(Items(i)->Control()) == control) return Items(i);
  return nullptr;
}
void TCoolBands::Update(TCollectionItem*) {
  // Skipped while the bar loads or is destroyed.
  if (FCoolBar && !FCoolBar->IsLoading() && !FCoolBar->IsDestroying()) {
    FCoolBar->ArrangeBands();
    FCoolBar->Invalidate();
    // OnChange fires after the bands are re-arranged and repainted.
    FCoolBar->OnChange(FCoolBar);
  }
}

// ---- TCoolBar -----------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TCoolBar) {
  TPublisher<TCoolBar> p(b);
  p.Align().Default(alTop);
  p.Anchors();
  p.AutoSize();
  b.Prop<&TCoolBar::BandBorderStyle, &TCoolBar::SetBandBorderStyle>("BandBorderStyle", TypeInfo_TBorderStyle).Default(bsSingle);
  b.Prop<&TCoolBar::BandMaximize, &TCoolBar::SetBandMaximize>("BandMaximize", TypeInfo_TCoolBandMaximize).Default(bmClick);
  b.Prop<&TCoolBar::Bands, &TCoolBar::SetBands>("Bands", ClassTypeInfo<TCoolBands>);
  p.BiDiMode();
  p.BorderWidth();
  p.Color(clBtnFace);
  p.Constraints();
  p.Ctl3D();
  p.DockSite();
  p.DragCursor();
  p.DragKind();
  p.DragMode();
  b.Prop<&TToolWindow::EdgeBorders, &TToolWindow::SetEdgeBorders>("EdgeBorders", TypeInfo_TEdgeBorders).Default(TEdgeBorders{ebTop});
  b.Prop<&TToolWindow::EdgeInner, &TToolWindow::SetEdgeInner>("EdgeInner", TypeInfo_TEdgeStyle).Default(esRaised);
  b.Prop<&TToolWindow::EdgeOuter, &TToolWindow::SetEdgeOuter>("EdgeOuter", TypeInfo_TEdgeStyle).Default(esLowered);
  p.Enabled();
  b.Prop<&TCoolBar::FixedSize, &TCoolBar::SetFixedSize>("FixedSize", TypeInfo_Boolean).Default(false);
  b.Prop<&TCoolBar::FixedOrder, &TCoolBar::SetFixedOrder>("FixedOrder", TypeInfo_Boolean).Default(false);
  p.Font();
  b.Prop<&TCoolBar::Images, &TCoolBar::SetImages>("Images", ClassTypeInfo<TCustomImageList>);
  p.ParentBiDiMode();
  p.ParentColor(true);
  p.ParentFont();
  p.ParentShowHint();
  b.Prop<&TCoolBar::Bitmap, &TCoolBar::SetBitmap>("Bitmap", ClassTypeInfo<TBitmap>);
  p.PopupMenu();
  p.ShowHint();
  b.Prop<&TCoolBar::ShowText, &TCoolBar::SetShowText>("ShowText", TypeInfo_Boolean).Default(true);
  b.Prop<&TCoolBar::Vertical, &TCoolBar::SetVertical>("Vertical", TypeInfo_Boolean).Default(false);
  p.Visible();
  b.Prop<&TCoolBar::OnChange, &TCoolBar::OnChange>("OnChange", TypeInfo_TNotifyEvent);
  p.OnClick();
  p.OnContextPopup();
  p.OnDblClick();
  p.DragEvents();
  p.OnEndDrag();
  p.MouseEvents();
  p.OnResize();
  p.OnStartDrag();
}

// An image-list change re-arranges the bands, since image width enters each band's header.
TCoolBar::TCoolBar(TComponent* owner) : TToolWindow(owner), FImages(this, [this] { ArrangeBands(); }) {
  FBands = std::make_unique<TCoolBands>(this);
  FBitmap = std::make_unique<TBitmap>();
  FBitmap->OnChangeProc = [this] { Invalidate(); };
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  FWidth = 150;
  FHeight = 75;
  FAlign = alTop;
  FAnchors = TAnchors{akLeft, akTop, akRight};
}

TCoolBar::~TCoolBar() {
  Destroying();
  FBands.reset();
  FCanvas.reset();
}

void TCoolBar::SetBands(TCoolBands* v) { FBands->Assign(v); }
void TCoolBar::SetBandBorderStyle(TFormBorderStyle v) {
  FBandBorderStyle = v;
  ArrangeBands();
  Invalidate();
}
void TCoolBar::SetBitmap(TBitmap* v) { FBitmap->Assign(v); }
void TCoolBar::SetFixedSize(bool v) {
  FFixedSize = v;
  ArrangeBands();
}
void TCoolBar::SetShowText(bool v) {
  FShowText = v;
  ArrangeBands();
  Invalidate();
}
void TCoolBar::SetVertical(bool v) {
  if (FVertical == v) return;
  FVertical = v;
  ArrangeBands();
  Invalidate();
}

Integer TCoolBar::BandHeaderWidth(TCoolBand* band) {
  Integer w = 10;  // the gripper
  // The header is 10 px of gripper, plus image width + 2 with an image, plus text width + 4 when
  // text shows. Images 16 wide and a 30 px text give 10 + 18 + 34 = 62.
  if (FImages.Get() && band->ImageIndex() >= 0) w += FImages.Get()->Width() + 2;
  if (FShowText && !band->Text().empty()) w += nat::TextExtent(FFont.get(), band->Text()).cx + 4;
  return w;
}

void TCoolBar::AlignControls(TControl* aControl, TRect& rect) {
  TToolWindow::AlignControls(aControl, rect);
  ArrangeBands();
}

// Bands flow along rows (columns when vertical); a band with Break starts a
// new row; the last band of a row takes the rest of it.
void TCoolBar::ArrangeBands() {
  // !FBands covers the time after the destructor has released the bands.
  if (FArranging || IsLoading() || !FBands) return;
  FArranging = true;
  TRect client = GetClientRect();
  // along is the length of a row, the client width, or the height when vertical.
  const Integer along = FVertical ? client.Height() : client.Width();
  struct Row {
    std::vector<TCoolBand*> Bands;
    Integer Size = 0;
  };
  std::vector<Row> rows;
  for (Integer i = 0; i < FBands->Count(); ++i) {
    TCoolBand* b = FBands->Items(i);
    if (!b->Visible() && !IsDesigning()) continue;
    // A new row starts at the first band and at a Break band with a non-empty current row, so a
    // Break on the first band makes no empty row.
    if (rows.empty() || (b->Break() && !rows.back().Bands.empty())) rows.emplace_back();
    // A row is as thick as its thickest band: MinHeight or the control's cross size, plus 4 for
    // single borders. MinHeight 25 with a 22 px control and bsSingle gives 29.
    Integer size = b->MinHeight();
    if (b->Control()) size = std::max(size, FVertical ? b->Control()->Width() : b->Control()->Height());
    rows.back().Bands.push_back(b);
    rows.back().Size = std::max(rows.back().Size, size + (FBandBorderStyle == bsSingle ? 4 : 0));
  }
  Integer across = 0;
  for (Row& row : rows) {
    Integer pos = 0;
    for (std::size_t k = 0; k < row.Bands.size(); ++k) {
      TCoolBand* b = row.Bands[k];
      Integer header = BandHeaderWidth(b);
      // Natural length is the band's own Width when set, else header + control length + 4.
      Integer natural = b->FWidth > 0 ? b->FWidth
                                      : header + (b->Control() ? (FVertical ? b->Control()->Height() : b->Control()->Width()) : 0) + 4;
      // Never shorter than MinWidth plus the header.
      natural = std::max(natural, b->MinWidth() + header);
      // The last band of a row stretches to the row's end: along 300 with natural lengths 100 and
      // 80 gives the second band max(80, 200) = 200.
      Integer len = k + 1 == row.Bands.size() ? std::max(natural, along - pos) : natural;
      // FRect is in client coordinates; vertical bars swap the axes.
      b->FRect = FVertical ? Bounds(across, pos, row.Size, len) : Bounds(pos, across, len, row.Size);
      if (TWinControl* c = b->Control()) {
        // Single borders keep the control 2 px off the band's edge.
        Integer inset = FBandBorderStyle == bsSingle ? 2 : 0;
        TRect cr = b->FRect;
        // The control fills the band's own width; the last band of a row
        // is drawn to the end of the row.
        if (b->FWidth > 0) {
          // A band with its own Width limits its control to that width even when the band is
          // stretched as the last of a row.
          if (FVertical)
            cr.Bottom = cr.Top + b->FWidth;
          else
            cr.Right = cr.Left + b->FWidth;
        }
        // The control keeps its own size across the band.
        if (FVertical)
          c->SetBounds(cr.Left + inset, cr.Top + header, c->Width(), std::max(0, cr.Height() - header - inset));
        else
          c->SetBounds(cr.Left + header, cr.Top + inset, std::max(0, cr.Width() - header - inset), c->Height());
      }
      // Horizontally: band at 0, header 10, no own Width, length 300, inset 2 gives the control x
      // 10 and width 288.
      pos += len;
    }
    across += row.Size;
  }
  FArranging = false;
  // AutoSize fits the bar's cross size to the rows plus the matching insets.
  if (FAutoSize && !IsLoading()) {
    TRect ins = NonClientInsets();
    Integer size = across + (FVertical ? ins.Left + ins.Right : ins.Top + ins.Bottom);
    if (FVertical && size != FWidth) SetWidth(size);
    if (!FVertical && size != FHeight) SetHeight(size);
  }
}

void TCoolBar::Loaded() {
  TToolWindow::Loaded();
  for (Integer i = 0; i < FBands->Count(); ++i)
    if (TWinControl* c = FBands->Items(i)->Control()) {
      // Streamed controls get the notification and parent that SetControl skipped while loading.
      c->FreeNotification(this);
      if (c->Parent() != this) c->SetParent(this);
    }
  ArrangeBands();
}

void TCoolBar::PaintWindow(HDC dc) {
  FCanvas->FreeHandle();
  FCanvas->SetHandle(dc);
  TCanvas* c = FCanvas.get();
  c->Font()->Assign(FFont.get());
  c->Brush()->SetColor(FColor);
  c->FillRect(GetClientRect());
  // The bitmap is tiled over the whole control from 0,0; the step is at least 1 px so the loops
  // always advance.
  if (!FBitmap->Empty()) {
    for (Integer y = 0; y < FHeight; y += std::max(1, FBitmap->Height()))
      for (Integer x = 0; x < FWidth; x += std::max(1, FBitmap->Width())) c->Draw(x, y, FBitmap.get());
  }
  for (Integer i = 0; i < FBands->Count(); ++i) {
    TCoolBand* b = FBands->Items(i);
    TRect r = b->FRect;
    // Bands with an empty FRect, such as hidden ones outside design time, are not painted.
    if (r.IsEmpty()) continue;
    // Bands that follow the bar's colour use the fill already done.
    if (!b->ParentColor()) {
      c->Brush()->SetColor(b->Color());
      c->FillRect(r);
    }
    // Single band borders are drawn as an etched frame around the band.
    if (FBandBorderStyle == bsSingle) {
      TRect e = r;
      DrawEdge(c, e, EDGE_ETCHED, BF_RECT);
    }
    // Fixed-size bands get no gripper but keep its room.
    Integer x = r.Left + 2;
    if (!b->FixedSize())
      nat::DrawGripper(dc, FVertical ? TRect{r.Left + 2, r.Top + 2, r.Right - 2, r.Top + 6} : TRect{x, r.Top + 2, x + 4, r.Bottom - 2}, FVertical);
    // Image and text start 10 px in, the gripper width that BandHeaderWidth counts.
    x += 8;
    if (FImages.Get() && b->ImageIndex() >= 0) {
      FImages.Get()->Draw(c, x, r.Top + (r.Height() - FImages.Get()->Height()) / 2, b->ImageIndex(), FEnabled);
      x += FImages.Get()->Width() + 2;
    }
    // Text is drawn only in horizontal bars, though BandHeaderWidth counts its width in either
    // orientation.
    if (FShowText && !b->Text().empty() && !FVertical) {
      TRect t{x, r.Top, r.Right, r.Bottom};
      c->Brush()->SetStyle(bsClear);
      c->DrawText(b->Text(), t, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
      c->Brush()->SetStyle(bsSolid);
    }
  }
  PaintEdges(c);
  FCanvas->SetHandle(nullptr);
}

void TCoolBar::Dispatch(TMessage& m) {
  // A child control that comes without a band gets one.
  if (m.Msg == CM_CONTROLLISTCHANGE && m.LParam && !IsLoading()) {
    // WParam carries the control and a nonzero LParam an insertion.
    auto* c = reinterpret_cast<TControl*>(m.WParam);
    auto* wc = dynamic_cast<TWinControl*>(c);
    if (wc && !FBands->FindBand(wc)) {
      TCoolBand* band = FBands->Add();
      // The control is set directly, skipping SetControl's checks and reparenting, since the
      // control is already a child of the bar.
      band->FControl = wc;
      wc->FreeNotification(this);
    }
  }
  TToolWindow::Dispatch(m);
}

void TCoolBar::Notification(TComponent* component, TOperation operation) {
  TToolWindow::Notification(component, operation);
  if (operation != opRemove) return;
  FImages.Removed(component);
  if (FBands && !IsDestroying()) {
    if (TCoolBand* b = FBands->FindBand(component)) {
      // The band goes with its control.
      b->FControl = nullptr;
      delete b;
    }
  }
}

// ---- TPageScroller ------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TPageScroller) {
  TPublisher<TPageScroller> p(b);
  p.Align();
  p.Anchors();
  b.Prop<&TPageScroller::AutoScroll, &TPageScroller::SetAutoScroll>("AutoScroll", TypeInfo_Boolean).Default(false);
  p.BorderWidth();
  b.Prop<&TPageScroller::ButtonSize, &TPageScroller::SetButtonSize>("ButtonSize", TypeInfo_Integer).Default(12);
  p.Color(clBtnFace);
  p.Constraints();
  b.Prop<&TPageScroller::Control, &TPageScroller::SetControl>("Control", ClassTypeInfo<TWinControl>);
  p.DockSite();
  p.DragCursor();
  p.DragKind();
  p.DragMode();
  b.Prop<&TPageScroller::DragScroll, &TPageScroller::SetDragScroll>("DragScroll", TypeInfo_Boolean).Default(true);
  p.Enabled();
  p.Font();
  b.Prop<&TPageScroller::Margin, &TPageScroller::SetMargin>("Margin", TypeInfo_Integer).Default(0);
  b.Prop<&TPageScroller::Orientation, &TPageScroller::SetOrientation>("Orientation", TypeInfo_TPageScrollerOrientation).Default(soHorizontal);
  p.ParentColor(true);
  p.ParentFont();
  p.ParentShowHint();
  b.Prop<&TPageScroller::Position, &TPageScroller::SetPosition>("Position", TypeInfo_Integer).Default(0);
  p.PopupMenu();
  p.ShowHint();
  p.TabOrder();
  p.TabStop(false);
  p.Visible();
  p.OnClick();
  p.OnContextPopup();
  p.DragEvents();
  p.OnEndDrag();
  p.OnEnter();
  p.OnExit();
  p.MouseEvents();
  p.OnResize();
  b.Prop<&TPageScroller::OnScroll, &TPageScroller::OnScroll>("OnScroll", TypeInfo_TPageScrollEvent);
  p.OnStartDrag();
}

TPageScroller::TPageScroller(TComponent* owner) : TWinControl(owner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks};
  FWidth = 150;
  FHeight = 45;
}

TPageScroller::~TPageScroller() {
  Destroying();
  // The timer has no owner, so the scroller deletes it here.
  delete FTimer;
}

void TPageScroller::SetButtonSize(Integer v) {
  // Button size is at least 1 px.
  FButtonSize = std::max(1, v);
  Realign();
  Invalidate();
}

void TPageScroller::SetControl(TWinControl* v) {
  if (v == FControl) return;
  // Making the scroller its own control raises EInvalidOperation.
  if (v == this) throw EInvalidOperation("A page scroller cannot scroll itself");
  if (FControl) FControl->RemoveFreeNotification(this);
  FControl = v;
  if (v) {
    v->FreeNotification(this);
    // Outside loading the control is moved into the scroller; Loaded handles streamed ones.
    if (v->Parent() != this && !IsLoading()) v->SetParent(this);
  }
  // Scrolling starts over at 0 for a new control.
  FPosition = 0;
  UpdateControl();
}

void TPageScroller::SetMargin(Integer v) {
  FMargin = v;
  UpdateControl();
}

void TPageScroller::SetOrientation(TPageScrollerOrientation v) {
  FOrientation = v;
  // A new orientation resets the position, since the old one measured the other axis.
  FPosition = 0;
  UpdateControl();
}

// Range is the control's length less the scroller's, plus both buttons. A 400 px control in a 150
// px scroller with 12 px buttons gives 274; a 100 px control gives max(0, -26) = 0.
Integer TPageScroller::ScrollRange() const {
  if (!FControl) return 0;
  Integer size = FOrientation == soHorizontal ? FControl->Width() : FControl->Height();
  Integer view = FOrientation == soHorizontal ? FWidth : FHeight;
  return std::max(0, size - view + 2 * FButtonSize);
}

void TPageScroller::SetPosition(Integer v) {
  // While loading the value is kept unclamped.
  if (!IsLoading()) v = std::clamp(v, 0, ScrollRange());
  if (v == FPosition) return;
  FPosition = v;
  UpdateControl();
}

TPageScrollerButtonState TPageScroller::GetButtonState(TPageScrollerButton button) const {
  Integer range = ScrollRange();
  // Nothing to scroll hides both buttons.
  if (range == 0) return bsInvisible;
  // A button at its end of the range is grayed; otherwise it shows depressed while pressed.
  if (button == sbFirst) return FPosition <= 0 ? bsGrayed : (FPressed == 0 ? bsDepressed : bsNormal);
  return FPosition >= range ? bsGrayed : (FPressed == 1 ? bsDepressed : bsNormal);
}

void TPageScroller::AlignControls(TControl* aControl, TRect& rect) {
  TWinControl::AlignControls(aControl, rect);
  UpdateControl();
}

// The control sits between the buttons, moved back by the position; the
// other side fills the scroller less the margin.
void TPageScroller::UpdateControl() {
  if (!FControl || IsLoading()) {
    Invalidate();
    return;
  }
  // The first button only takes room when there is something to scroll.
  Integer start = ScrollRange() > 0 ? FButtonSize : 0;
  // Horizontally, ButtonSize 12, Position 30, Margin 2 and height 45 put the control at x -18, y 2
  // with height 41; its width is unchanged.
  if (FOrientation == soHorizontal)
    FControl->SetBounds(start - FPosition, FMargin, FControl->Width(), std::max(0, FHeight - 2 * FMargin));
  else
    FControl->SetBounds(FMargin, start - FPosition, std::max(0, FWidth - 2 * FMargin), FControl->Height());
  Invalidate();
}

void TPageScroller::ScrollStep(Integer direction) {
  // Each step is twice the button size, 24 px for 12 px buttons. OnScroll gets it as a var, so a
  // handler can change the step.
  Integer delta = FButtonSize * 2;
  TPoint p;
  GetCursorPos(p);
  OnScroll(this, TShiftState{}, p.X, p.Y, FOrientation, delta);
  // SetPosition clamps the result to the scroll range.
  SetPosition(FPosition + direction * delta);
}

void TPageScroller::PaintWindow(HDC dc) {
  // With nothing to scroll only the control shows and no buttons are drawn.
  if (ScrollRange() == 0) return;
  bool h = FOrientation == soHorizontal;
  TRect first = h ? TRect{0, 0, FButtonSize, FHeight} : TRect{0, 0, FWidth, FButtonSize};
  TRect last = h ? TRect{FWidth - FButtonSize, 0, FWidth, FHeight} : TRect{0, FHeight - FButtonSize, FWidth, FHeight};
  // A button is drawn enabled unless it is grayed at its end of the range.
  nat::DrawArrowButton(dc, first, h ? nat::adLeft : nat::adUp, FPressed == 0, GetButtonState(sbFirst) != bsGrayed);
  nat::DrawArrowButton(dc, last, h ? nat::adRight : nat::adDown, FPressed == 1, GetButtonState(sbLast) != bsGrayed);
}

void TPageScroller::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN: {
      TWinControl::Dispatch(m);
      TPoint p = LParamToPoint(m.LParam);
      // Clicks are ignored when there is nothing to scroll.
      if (ScrollRange() == 0) return;
      bool h = FOrientation == soHorizontal;
      Integer c = h ? p.X : p.Y, size = h ? FWidth : FHeight;
      // Only presses on the first or last ButtonSize pixels along the axis count; others return.
      if (c < FButtonSize)
        FPressed = 0;
      else if (c >= size - FButtonSize)
        FPressed = 1;
      else
        return;
      // One step happens at once; the timer repeats it while the button stays pressed.
      ScrollStep(FPressed == 0 ? -1 : 1);
      if (!FTimer) {
        FTimer = new TTimer(nullptr);
        // The timer is made once and reused; it steps only while a button is pressed.
        FTimer->OnTimerProc = [this] {
          if (FPressed >= 0) ScrollStep(FPressed == 0 ? -1 : 1);
        };
      }
      // Repeats every 100 ms.
      FTimer->SetInterval(100);
      FTimer->SetEnabled(true);
      return;
    }
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
      // Release or cancel stops the repeat and clears the pressed button.
      if (FTimer) FTimer->SetEnabled(false);
      if (FPressed >= 0) {
        FPressed = -1;
        Invalidate();
      }
      break;
    default: break;
  }
  TWinControl::Dispatch(m);
}

void TPageScroller::Loaded() {
  TWinControl::Loaded();
  // Streamed controls are parented here, then placed by UpdateControl.
  if (FControl && FControl->Parent() != this) FControl->SetParent(this);
  UpdateControl();
}

void TPageScroller::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  // A freed control is forgotten so it is not placed again.
  if (operation == opRemove && component == FControl) FControl = nullptr;
}
