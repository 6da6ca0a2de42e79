// Panels and the registration of the ExtCtrls classes.
#include "platform/ui/stdctrls/ExtCtrls.h"

#include <algorithm>

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/StdDescribe.h"

using namespace stddescribe;

// Type descriptions that the property registrations below refer to. A method type lists each
// parameter with its flags (pfConst, pfVar), its name and its type name. An enum type lists its
// value names in order.
DEFINE_TYPEINFO(TypeInfo_TProgressEvent, MakeMethodType("TProgressEvent", {{0, "Sender", "TObject"}, {0, "Stage", "TProgressStage"}, {0, "PercentDone", "Byte"}, {0, "RedrawNow", "Boolean"}, {pfConst, "R", "TRect"}, {pfConst, "Msg", "string"}}))
DEFINE_TYPEINFO(TypeInfo_TShapeType, MakeEnumType("TShapeType", {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"}))
DEFINE_TYPEINFO(TypeInfo_TBevelShape, MakeEnumType("TBevelShape", {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"}))
DEFINE_TYPEINFO(TypeInfo_TBevelStyle, MakeEnumType("TBevelStyle", {"bsLowered", "bsRaised"}))
DEFINE_TYPEINFO(TypeInfo_TResizeStyle, MakeEnumType("TResizeStyle", {"rsNone", "rsLine", "rsUpdate", "rsPattern"}))
DEFINE_TYPEINFO(TypeInfo_TSplitterCanResizeEvent, MakeMethodType("TCanResizeEvent", {{0, "Sender", "TObject"}, {pfVar, "NewSize", "Integer"}, {pfVar, "Accept", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TNaturalNumber, MakeOrdinalType(tkInteger, "NaturalNumber", otSLong, 1, INT32_MAX))
DEFINE_TYPEINFO(TypeInfo_TLabelPosition, MakeEnumType("TLabelPosition", {"lpAbove", "lpBelow", "lpLeft", "lpRight"}))
DEFINE_TYPEINFO(TypeInfo_TColorBoxStyles, MakeEnumType("TColorBoxStyles", {"cbStandardColors", "cbExtendedColors", "cbSystemColors", "cbIncludeNone", "cbIncludeDefault", "cbCustomColor", "cbPrettyNames"}))
DEFINE_TYPEINFO(TypeInfo_TColorBoxStyle, MakeSetType("TColorBoxStyle", TypeInfo_TColorBoxStyles))

IMPLEMENT_CLASS(TCustomPanel) {}
// TPanel's published properties in registration order. Std, Bevels and Events register inherited
// properties by name. Each b.Prop binds a getter and setter pair and may carry a Default. The
// defaults here agree with what the TCustomPanel constructor sets: Color clBtnFace, ParentColor
// false and ParentBackground true.
IMPLEMENT_CLASS(TPanel) {
  Std(b, {"Align"});
  // The caption's horizontal placement. Paint turns it into DrawText flags through AlignmentFlags.
  b.Prop<&TCustomPanel::Alignment, &TCustomPanel::SetAlignment>("Alignment", TypeInfo_TAlignment).Default(taCenter);
  Std(b, {"Anchors"});
  PubAutoSize(b, false);
  Bevels(b, {"BevelEdges"});
  // With BevelInner at bvNone and BevelOuter at bvRaised, a new panel draws one raised bevel.
  // BevelSize is then BorderWidth plus BevelWidth.
  b.Prop<&TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner>("BevelInner", TypeInfo_TBevelCut).Default(bvNone);
  Bevels(b, {"BevelKind"});
  b.Prop<&TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter>("BevelOuter", TypeInfo_TBevelCut).Default(bvRaised);
  // SetBevelWidth ignores values below 1, so a stored width is always at least 1.
  b.Prop<&TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth>("BevelWidth", TypeInfo_TBevelWidth).Default(1);
  Std(b, {"BiDiMode", "BorderWidth"});
  // Only bsSingle changes the window: CreateParams adds WS_EX_CLIENTEDGE, and SetBorderStyle
  // recreates the window so the new style takes effect.
  b.Prop<&TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle>("BorderStyle", TypeInfo_TBorderStyle).Default(bsNone);
  Std(b, {"Caption"});
  PubColor(b, clBtnFace);
  Std(b, {"Constraints"});
  PubCtl3D(b);
  Std(b, {"UseDockManager", "DockSite", "DragCursor", "DragKind", "DragMode", "Enabled"});
  b.Prop<&TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint>("FullRepaint", TypeInfo_Boolean).Default(true);
  Std(b, {"Font"});
  b.Prop<&TCustomPanel::Locked, &TCustomPanel::SetLocked>("Locked", TypeInfo_Boolean).Default(false);
  PubParentBackground(b, true);
  Std(b, {"ParentBiDiMode"});
  PubParentColor(b, false);
  Std(b, {"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder"});
  PubTabStop(b, false);
  Std(b, {"Visible"});
  Events(b, {"OnCanResize", "OnClick", "OnConstrainedResize", "OnContextPopup", "OnDblClick", "OnDragDrop",
             "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnMouseDown", "OnMouseEnter", "OnMouseLeave",
             "OnMouseMove", "OnMouseUp", "OnResize", "OnStartDrag"});
}

IMPLEMENT_CLASS(TGroupButton) {}
IMPLEMENT_CLASS(TCustomRadioGroup) {}
// The radio group's published properties. TCustomRadioGroup publishes none of its own.
IMPLEMENT_CLASS(TRadioGroup) {
  Std(b, {"Align", "Anchors", "BiDiMode", "Caption"});
  PubColor(b, clNone);
  // SetColumns clamps every value to 1..16, including values read from a form file.
  b.Prop<&TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns>("Columns", TypeInfo_Integer).Default(1);
  PubCtl3D(b);
  Std(b, {"DragCursor", "DragKind", "DragMode", "Enabled", "Font"});
  // -1 means no button is checked. While the form is being read, SetItemIndex stores the value
  // unchecked. UpdateButtons later resets it to -1 if it lies past the last item.
  b.Prop<&TCustomRadioGroup::ItemIndex, &TCustomRadioGroup::SetItemIndex>("ItemIndex", TypeInfo_Integer).Default(-1);
  // The item strings; each item becomes one TGroupButton when UpdateButtons runs.
  b.Prop<&TCustomRadioGroup::Items, &TCustomRadioGroup::SetItems>("Items", ClassTypeInfo<TStrings>);
  Std(b, {"Constraints", "ParentBiDiMode"});
  PubParentBackground(b, true);
  PubParentColor(b, true);
  Std(b, {"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder"});
  PubTabStop(b, false);
  Std(b, {"Visible"});
  Events(b, {"OnClick", "OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnStartDrag"});
}

// TImage's published properties. Center, Proportional and Stretch all feed DestRect.
IMPLEMENT_CLASS(TImage) {
  Std(b, {"Align", "Anchors"});
  PubAutoSize(b, false);
  b.Prop<&TImage::Center, &TImage::SetCenter>("Center", TypeInfo_Boolean).Default(false);
  Std(b, {"Constraints", "DragCursor", "DragKind", "DragMode", "Enabled"});
  b.Prop<&TImage::IncrementalDisplay, &TImage::SetIncrementalDisplay>("IncrementalDisplay", TypeInfo_Boolean).Default(false);
  Std(b, {"ParentShowHint"});
  b.Prop<&TImage::Picture, &TImage::SetPicture>("Picture", ClassTypeInfo<TPicture>);
  Std(b, {"PopupMenu"});
  b.Prop<&TImage::Proportional, &TImage::SetProportional>("Proportional", TypeInfo_Boolean).Default(false);
  Std(b, {"ShowHint"});
  b.Prop<&TImage::Stretch, &TImage::SetStretch>("Stretch", TypeInfo_Boolean).Default(false);
  b.Prop<&TImage::Transparent, &TImage::SetTransparent>("Transparent", TypeInfo_Boolean).Default(false);
  Std(b, {"Visible"});
  Events(b, {"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnMouseDown",
             "OnMouseEnter", "OnMouseLeave", "OnMouseMove", "OnMouseUp"});
  // Event properties pass the same member as getter and setter, since the event object is the
  // field itself.
  b.Prop<&TImage::OnProgress, &TImage::OnProgress>("OnProgress", TypeInfo_TProgressEvent);
  Events(b, {"OnStartDrag"});
}

// TShape's published properties. Brush and Pen are objects whose changes repaint the shape through
// their OnChangeProc.
IMPLEMENT_CLASS(TShape) {
  Std(b, {"Align", "Anchors"});
  b.Prop<&TShape::Brush, &TShape::SetBrush>("Brush", ClassTypeInfo<TBrush>);
  Std(b, {"DragCursor", "DragKind", "DragMode", "Enabled", "Constraints", "ParentShowHint"});
  b.Prop<&TShape::Pen, &TShape::SetPen>("Pen", ClassTypeInfo<TPen>);
  // ShapeRect squares the drawing area for the Square, RoundSquare and Circle values.
  b.Prop<&TShape::Shape, &TShape::SetShape>("Shape", TypeInfo_TShapeType).Default(stRectangle);
  Std(b, {"ShowHint", "Visible"});
  Events(b, {"OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnMouseDown", "OnMouseEnter",
             "OnMouseLeave", "OnMouseMove", "OnMouseUp", "OnStartDrag"});
}

// TBevel's published properties. Shape picks the drawing branch in Paint and Style picks the
// colour order.
IMPLEMENT_CLASS(TBevel) {
  Std(b, {"Align", "Anchors", "Constraints", "ParentShowHint"});
  b.Prop<&TBevel::Shape, &TBevel::SetShape>("Shape", TypeInfo_TBevelShape).Default(bsBox);
  Std(b, {"ShowHint"});
  b.Prop<&TBevel::Style, &TBevel::SetStyle>("Style", TypeInfo_TBevelStyle).Default(bsLowered);
  Std(b, {"Visible"});
}

// TPaintBox has no drawing of its own beyond a design-time outline. OnPaint is the only content.
IMPLEMENT_CLASS(TPaintBox) {
  Std(b, {"Align", "Anchors"});
  PubColor(b, clNone);
  Std(b, {"Constraints", "DragCursor", "DragKind", "DragMode", "Enabled", "Font"});
  PubParentColor(b, true);
  Std(b, {"ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "Visible"});
  Events(b, {"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnMouseDown",
             "OnMouseEnter", "OnMouseLeave", "OnMouseMove", "OnMouseUp"});
  b.Prop<&TPaintBox::OnPaint, &TPaintBox::OnPaint>("OnPaint", TypeInfo_TNotifyEvent);
  Events(b, {"OnStartDrag"});
}

// The splitter publishes Cursor and Align with its own defaults, crHSplit and alLeft, which are
// the values the TSplitter constructor sets.
IMPLEMENT_CLASS(TSplitter) {
  // Cursor, Height and Width keep the places TControl gives them.
  b.Prop<&TControl::Cursor, &TControl::SetCursor>("Cursor", TypeInfo_TCursor).Default(crHSplit);
  // Only alLeft, alRight, alTop and alBottom let FindControl find a control to resize. Any other
  // alignment leaves the splitter inert.
  b.Prop<&TControl::Align, &TControl::SetAlign>("Align", TypeInfo_TAlign).Default(alLeft);
  b.Prop<&TSplitter::AutoSnap, &TSplitter::SetAutoSnap>("AutoSnap", TypeInfo_Boolean).Default(true);
  b.Prop<&TSplitter::Beveled, &TSplitter::SetBeveled>("Beveled", TypeInfo_Boolean).Default(false);
  PubColor(b, clNone);
  Std(b, {"Constraints"});
  // With AutoSnap, DoCanResize turns any accepted size at or below MinSize into 0, collapsing the
  // neighbour.
  b.Prop<&TSplitter::MinSize, &TSplitter::SetMinSize>("MinSize", TypeInfo_TNaturalNumber).Default(30);
  PubParentColor(b, true);
  // Stored with a default of rsPattern; MoveBy resizes the control directly while the mouse moves.
  b.Prop<&TSplitter::ResizeStyle, &TSplitter::SetResizeStyle>("ResizeStyle", TypeInfo_TResizeStyle).Default(rsPattern);
  Std(b, {"Visible"});
  b.Prop<&TSplitter::OnCanResize, &TSplitter::OnCanResize>("OnCanResize", TypeInfo_TSplitterCanResizeEvent);
  b.Prop<&TSplitter::OnMoved, &TSplitter::OnMoved>("OnMoved", TypeInfo_TNotifyEvent);
  b.Prop<&TSplitter::OnPaint, &TSplitter::OnPaint>("OnPaint", TypeInfo_TNotifyEvent);
}

IMPLEMENT_CLASS(TBoundLabel) {
  // The place follows the edit: Left and Top are not written.
  b.Prop<&TControl::Left, &TControl::SetLeft>("Left", TypeInfo_Integer).Stored(false);
  // PlaceLabel recomputes both values from the edit each time the edit's bounds or parent are set.
  b.Prop<&TControl::Top, &TControl::SetTop>("Top", TypeInfo_Integer).Stored(false);
  Std(b, {"BiDiMode", "Caption"});
  PubColor(b, clNone);
  Std(b, {"DragCursor", "DragKind", "DragMode", "Font", "ParentBiDiMode"});
  PubParentColor(b, true);
  Std(b, {"ParentFont", "ParentShowHint", "PopupMenu"});
  b.Prop<&TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar>("ShowAccelChar", TypeInfo_Boolean).Default(true);
  Std(b, {"ShowHint"});
  b.Prop<&TCustomLabel::Transparent, &TCustomLabel::SetTransparent>("Transparent", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomLabel::Layout, &TCustomLabel::SetLayout>("Layout", TypeInfo_TTextLayout).Default(tlTop);
  b.Prop<&TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap>("WordWrap", TypeInfo_Boolean).Default(false);
  Events(b, {"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnMouseDown",
             "OnMouseMove", "OnMouseUp", "OnStartDrag"});
}

IMPLEMENT_CLASS(TCustomLabeledEdit) {}
// TLabeledEdit's published properties. Most are TCustomEdit's; EditLabel, LabelPosition and
// LabelSpacing belong to the labeled edit.
IMPLEMENT_CLASS(TLabeledEdit) {
  Std(b, {"Anchors"});
  b.Prop<&TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect>("AutoSelect", TypeInfo_Boolean).Default(true);
  PubAutoSize(b, true);
  Bevels(b, {"BevelEdges", "BevelInner", "BevelKind", "BevelOuter"});
  Std(b, {"BiDiMode"});
  b.Prop<&TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle>("BorderStyle", TypeInfo_TBorderStyle).Default(bsSingle);
  b.Prop<&TCustomEdit::CharCase, &TCustomEdit::SetCharCase>("CharCase", TypeInfo_TEditCharCase).Default(ecNormal);
  PubColor(b, clWindow);
  Std(b, {"Constraints"});
  PubCtl3D(b);
  Std(b, {"DragCursor", "DragKind", "DragMode"});
  // Registered with a getter only. The bound label is a subcomponent created by the edit, so a
  // form holds the label's own properties rather than a reference to replace.
  b.Prop<&TCustomLabeledEdit::EditLabel>("EditLabel", ClassTypeInfo<TBoundLabel>);
  Std(b, {"Enabled", "Font"});
  b.Prop<&TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection>("HideSelection", TypeInfo_Boolean).Default(true);
  Bevels(b, {"ImeMode", "ImeName"});
  // The side of the edit where PlaceLabel puts the label.
  b.Prop<&TCustomLabeledEdit::LabelPosition, &TCustomLabeledEdit::SetLabelPosition>("LabelPosition", TypeInfo_TLabelPosition).Default(lpAbove);
  // The gap in pixels between the edit and its label, on the side LabelPosition names.
  b.Prop<&TCustomLabeledEdit::LabelSpacing, &TCustomLabeledEdit::SetLabelSpacing>("LabelSpacing", TypeInfo_Integer).Default(3);
  b.Prop<&TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength>("MaxLength", TypeInfo_Integer).Default(0);
  b.Prop<&TCustomEdit::OEMConvert, &TCustomEdit::SetOEMConvert>("OEMConvert", TypeInfo_Boolean).Default(false);
  Std(b, {"ParentBiDiMode"});
  PubParentColor(b, false);
  Std(b, {"ParentCtl3D", "ParentFont", "ParentShowHint"});
  b.Prop<&TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar>("PasswordChar", TypeInfo_Char).Default(0);
  Std(b, {"PopupMenu"});
  b.Prop<&TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly>("ReadOnly", TypeInfo_Boolean).Default(false);
  Std(b, {"ShowHint", "TabOrder"});
  b.Prop<&TCustomEdit::Text, &TCustomEdit::SetTextProp>("Text", TypeInfo_TCaption);
  Std(b, {"Visible"});
  b.Prop<&TCustomEdit::OnChange, &TCustomEdit::OnChange>("OnChange", TypeInfo_TNotifyEvent);
  Events(b, {"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit",
             "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove",
             "OnMouseUp", "OnStartDrag"});
}

IMPLEMENT_CLASS(TCustomColorBox) {}
// TColorBox's published properties. The three colour properties default to clBlack.
IMPLEMENT_CLASS(TColorBox) {
  Std(b, {"Align"});
  b.Prop<&TCustomComboBox::AutoComplete, &TCustomComboBox::SetAutoComplete>("AutoComplete", TypeInfo_Boolean).Default(true);
  b.Prop<&TCustomComboBox::AutoDropDown, &TCustomComboBox::SetAutoDropDown>("AutoDropDown", TypeInfo_Boolean).Default(false);
  // The colour DrawItem and PushColors use to show the clDefault entry.
  b.Prop<&TCustomColorBox::DefaultColorColor, &TCustomColorBox::SetDefaultColorColor>("DefaultColorColor", TypeInfo_TColor).Default(clBlack);
  // The colour DrawItem and PushColors use to show the clNone entry.
  b.Prop<&TCustomColorBox::NoneColorColor, &TCustomColorBox::SetNoneColorColor>("NoneColorColor", TypeInfo_TColor).Default(clBlack);
  // Reads the current item's colour, or the last requested one when no item is selected. Writing
  // it searches the list, or fills the custom slot.
  b.Prop<&TCustomColorBox::Selected, &TCustomColorBox::SetSelected>("Selected", TypeInfo_TColor).Default(clBlack);
  // Published as Style but bound to ColorStyle. SetColorStyle rebuilds the list unless the form is
  // still loading.
  b.Prop<&TCustomColorBox::ColorStyle, &TCustomColorBox::SetColorStyle>("Style", TypeInfo_TColorBoxStyle).Default(ColorBoxStyleDefault);
  Std(b, {"Anchors"});
  Bevels(b, {"BevelEdges", "BevelInner", "BevelKind", "BevelOuter"});
  Std(b, {"BiDiMode"});
  PubColor(b, clWindow);
  Std(b, {"Constraints"});
  PubCtl3D(b);
  b.Prop<&TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount>("DropDownCount", TypeInfo_Integer).Default(8);
  Std(b, {"Enabled", "Font"});
  b.Prop<&TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight>("ItemHeight", TypeInfo_Integer);
  Std(b, {"ParentBiDiMode"});
  PubParentColor(b, false);
  Std(b, {"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "Visible"});
  b.Prop<&TCustomComboBox::OnChange, &TCustomComboBox::OnChange>("OnChange", TypeInfo_TNotifyEvent);
  b.Prop<&TCustomComboBox::OnCloseUp, &TCustomComboBox::OnCloseUp>("OnCloseUp", TypeInfo_TNotifyEvent);
  Events(b, {"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver"});
  b.Prop<&TCustomComboBox::OnDropDown, &TCustomComboBox::OnDropDown>("OnDropDown", TypeInfo_TNotifyEvent);
  Events(b, {"OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnStartDrag"});
  b.Prop<&TCustomComboBox::OnSelect, &TCustomComboBox::OnSelect>("OnSelect", TypeInfo_TNotifyEvent);
}

IMPLEMENT_CLASS(TCustomControlBar) {}
// TControlBar's published properties. BevelInner, BevelOuter and BevelKind default to the values
// the constructor writes into FBevel.
IMPLEMENT_CLASS(TControlBar) {
  Std(b, {"Align", "Anchors"});
  b.Prop<&TCustomControlBar::AutoDock, &TCustomControlBar::SetAutoDock>("AutoDock", TypeInfo_Boolean).Default(true);
  b.Prop<&TCustomControlBar::AutoDrag, &TCustomControlBar::SetAutoDrag>("AutoDrag", TypeInfo_Boolean).Default(true);
  PubAutoSize(b, false);
  Bevels(b, {"BevelEdges"});
  b.Prop<&TCustomControlBar::BevelInner, &TCustomControlBar::SetBevelInner>("BevelInner", TypeInfo_TBevelCut).Default(bvLowered);
  b.Prop<&TCustomControlBar::BevelOuter, &TCustomControlBar::SetBevelOuter>("BevelOuter", TypeInfo_TBevelCut).Default(bvRaised);
  b.Prop<&TCustomControlBar::BevelKind, &TCustomControlBar::SetBevelKind>("BevelKind", TypeInfo_TBevelKind).Default(bkTile);
  Bevels(b, {"BevelWidth"});
  Std(b, {"BiDiMode", "BorderWidth"});
  PubColor(b, clBtnFace);
  Std(b, {"Constraints", "DockSite", "DragCursor", "DragKind", "DragMode", "Enabled"});
  PubParentBackground(b, true);
  PubParentColor(b, false);
  Std(b, {"ParentFont", "ParentShowHint"});
  b.Prop<&TCustomControlBar::Picture, &TCustomControlBar::SetPicture>("Picture", ClassTypeInfo<TPicture>);
  Std(b, {"PopupMenu"});
  // The height of one band row in AlignControls. SetRowSize ignores values below 1.
  b.Prop<&TCustomControlBar::RowSize, &TCustomControlBar::SetRowSize>("RowSize", TypeInfo_Integer).Default(26);
  // When true, AlignControls moves each band to the top of its row. When false, every band is
  // treated as one row and keeps its top.
  b.Prop<&TCustomControlBar::RowSnap, &TCustomControlBar::SetRowSnap>("RowSnap", TypeInfo_Boolean).Default(true);
  Std(b, {"ShowHint", "TabOrder"});
  PubTabStop(b, false);
  Std(b, {"Visible"});
  b.Prop<&TCustomControlBar::OnBandMove, &TCustomControlBar::OnBandMove>("OnBandMove", TypeInfo_TNotifyEvent);
  b.Prop<&TCustomControlBar::OnBandPaint, &TCustomControlBar::OnBandPaint>("OnBandPaint", TypeInfo_TNotifyEvent);
  Events(b, {"OnCanResize", "OnClick", "OnConstrainedResize", "OnContextPopup", "OnDblClick", "OnDragDrop",
             "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize",
             "OnStartDrag"});
}

// ---- TCustomPanel -----------------------------------------------------------------------------------------
TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  // The whole control style is replaced, not extended. The panel accepts child controls, is
  // opaque, takes its caption from its name and can use the parent's background.
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                csDoubleClicks, csReplicatable, csParentBackground};
  FParentColor = false;
  FParentBackground = true;
  FUseDockManager = true;
  FColor = clBtnFace;
  // FColor is written directly, bypassing its setter, so the brush is given the same colour by
  // hand.
  FBrush->SetColor(FColor);
  // The default size for a new panel, 185 by 41.
  SetBounds(0, 0, 185, 41);
}

// The extended style is read only when the window is created, which is why SetBorderStyle calls
// RecreateWnd instead of just repainting.
void TCustomPanel::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

// The border width of a panel lies inside its client area, between its
// bevels (the platform draws it there); only the window border is outside.
TRect TCustomPanel::NonClientInsets() const { return GetNonClientInsets(WindowStyle(), WindowExStyle(), false); }

// Adds BevelWidth once for each bevel that is not bvNone. Example: BorderWidth 2, both bevels on,
// BevelWidth 1 gives 2 + 1 + 1 = 4.
Integer TCustomPanel::BevelSize() const {
  Integer s = BorderWidth();
  if (FBevelOuter != bvNone) s += FBevelWidth;
  if (FBevelInner != bvNone) s += FBevelWidth;
  return s;
}

// Child controls are aligned inside the bevels and the border band. Example: a client rect 185
// wide with BevelSize 1 leaves 183 pixels for aligned children.
void TCustomPanel::AdjustClientRect(TRect& rect) {
  inherited::AdjustClientRect(rect);
  Integer s = BevelSize();
  rect.Left += s;
  rect.Top += s;
  rect.Right -= s;
  rect.Bottom -= s;
}

// Alignment affects only the caption drawing, so a repaint is enough.
void TCustomPanel::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  Invalidate();
}

// A bevel change changes BevelSize, so Realign moves aligned children to the new inset before the
// repaint.
void TCustomPanel::SetBevelInner(TPanelBevel v) {
  if (FBevelInner == v) return;
  FBevelInner = v;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TPanelBevel v) {
  if (FBevelOuter == v) return;
  FBevelOuter = v;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelWidth(TBevelWidth v) {
  // A width below 1 is ignored without error, as is setting the current value.
  if (FBevelWidth == v || v < 1) return;
  FBevelWidth = v;
  Realign();
  Invalidate();
}

// Recreating the window makes CreateParams run again with the new border style.
void TCustomPanel::SetBorderStyle(TBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  RecreateWnd();
}

// The same inset as AdjustClientRect, taken directly from the client rect.
TRect TCustomPanel::CaptionRect() const {
  TRect r = GetClientRect();
  Integer s = BevelSize();
  r.Left += s;
  r.Top += s;
  r.Right -= s;
  r.Bottom -= s;
  return r;
}

// Draws from the outside in: the outer bevel, the border band, the inner bevel, then the fill and
// the caption. The lambda captures r by reference, so every Frame3D call and the fill work on the
// one rectangle in that order.
void TCustomPanel::Paint() {
  TCanvas* c = Canvas();
  TRect r = GetClientRect();
  auto bevel = [&](TPanelBevel cut) {
    // A lowered cut puts the shadow on the top and left edges and the highlight on the bottom and
    // right. A raised cut swaps them.
    TColor top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
    TColor bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
    Frame3D(c, r, top, bottom, FBevelWidth);
  };
  if (FBevelOuter != bvNone) bevel(FBevelOuter);
  // The border band uses the panel colour for both edges, so it shows as a flat margin between the
  // bevels.
  if (BorderWidth() > 0) Frame3D(c, r, Color(), Color(), BorderWidth());
  if (FBevelInner != bvNone) bevel(FBevelInner);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  // Without a caption, the fill is the whole paint.
  if (Caption().empty()) return;
  // A clear brush keeps the text from painting its own background over the fill.
  c->Brush()->SetStyle(bsClear);
  c->Font()->Assign(Font());
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  // One line, centred vertically, with the horizontal placement taken from Alignment.
  c->DrawText(Caption(), r, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | AlignmentFlags(FAlignment));
}

// A caption change needs only a repaint. A border change alters BorderWidth and so BevelSize, so
// aligned children are re-laid too.
void TCustomPanel::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_TEXTCHANGED:
      Invalidate();
      return;
    case CM_BORDERCHANGED:
      Realign();
      Invalidate();
      return;
    default: inherited::Dispatch(m);
  }
}

// ---- TCustomRadioGroup ---------------------------------------------------------------------------------------
TGroupButton::TGroupButton(TCustomRadioGroup* group) : TRadioButton(group), FGroup(group) {
  // The button adds itself to the group's list before anything else, so ButtonCount includes it at
  // once. Its position in FButtons is its item index.
  group->FButtons.push_back(this);
  // Buttons stay hidden until ArrangeButtons gives them bounds and shows them.
  SetVisible(false);
  SetEnabled(group->Enabled());
  SetParentShowHint(false);
  SetParent(group);
}

// Removes itself from the group's list. When the group is the one deleting it, the list was
// already swapped empty, so the erase finds nothing.
TGroupButton::~TGroupButton() {
  Destroying();
  if (FGroup) {
    auto& v = FGroup->FButtons;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
}

// While the group sets checked states itself, FUpdating is set and those changes are not reported
// back as clicks.
void TGroupButton::Click() {
  if (FGroup && !FGroup->FUpdating) FGroup->ButtonClicked(this);
}

void TGroupButton::KeyPress(WideChar& key) {
  // The group sees the keys of its buttons.
  TRadioButton::KeyPress(key);
  // A key the button's own handling cleared to zero is not passed on to the group.
  if (key) FGroup->KeyPress(key);
}

void TGroupButton::KeyDown(Word& key, TShiftState shift) {
  TRadioButton::KeyDown(key, shift);
  // Every key-down reaches the group after the button has seen it.
  FGroup->KeyDown(key, shift);
}

// The radio group's control style is a fixed set; csAcceptsControls is absent, so designers cannot
// drop controls into it.
TCustomRadioGroup::TCustomRadioGroup(TComponent* owner) : TCustomGroupBox(owner) {
  FControlStyle = TControlStyle{csSetCaption, csDoubleClicks, csParentBackground, csClickEvents, csCaptureMouse};
  // The item list is created with the group as its argument.
  FItems = std::make_unique<TItemStrings>(this);
}

// Buttons are deleted before the item list is released.
TCustomRadioGroup::~TCustomRadioGroup() {
  Destroying();
  // The buttons go while the group is whole (they remove themselves from it).
  std::vector<TGroupButton*> buttons;
  // Swapping the list out first means each button's destructor erases from an empty vector, so
  // this loop's iteration is not disturbed.
  buttons.swap(FButtons);
  for (TGroupButton* b : buttons) delete b;
  FItems.reset();
}

// Bounds-checked access. Example: index 3 with three buttons throws EListError naming index 3.
TRadioButton* TCustomRadioGroup::Buttons(Integer index) const {
  if (index < 0 || index >= ButtonCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FButtons[index];
}

void TCustomRadioGroup::SetColumns(Integer v) {
  // Example: 0 becomes 1 and 20 becomes 16.
  v = std::clamp(v, 1, 16);
  if (FColumns == v) return;
  FColumns = v;
  ArrangeButtons();
  Invalidate();
}

// While reading or loading, the buttons may not exist yet, so the value is kept raw without
// clamping. UpdateButtons checks it after Loaded.
void TCustomRadioGroup::SetItemIndex(Integer v) {
  if (FReading || IsLoading()) {
    FItemIndex = v;
    return;
  }
  // Example: with three buttons, 5 becomes 2 and -7 becomes -1.
  v = std::clamp(v, -1, ButtonCount() - 1);
  if (FItemIndex == v) return;
  if (FItemIndex >= 0 && FItemIndex < ButtonCount()) {
    // The old button is unchecked with FUpdating set, so TGroupButton::Click does not report it to
    // the group.
    FUpdating = true;
    FButtons[FItemIndex]->SetChecked(false);
    FUpdating = false;
  }
  // FItemIndex is updated before the new button is checked, so a click reported from that check
  // finds the index already set.
  FItemIndex = v;
  if (v >= 0) FButtons[v]->SetChecked(true);
}

// The index comes from the button's position in FButtons. A button not in the list is ignored, and
// the group's Click fires after the index is stored.
void TCustomRadioGroup::ButtonClicked(TGroupButton* button) {
  auto it = std::find(FButtons.begin(), FButtons.end(), button);
  if (it == FButtons.end()) return;
  FItemIndex = static_cast<Integer>(it - FButtons.begin());
  Click();
}

// Does nothing while reading, loading or destroying; Loaded calls it once streaming has finished.
void TCustomRadioGroup::UpdateButtons() {
  if (FReading || IsLoading() || IsDestroying()) return;
  FUpdating = true;
  while (ButtonCount() < FItems->Count()) {
    // Each new button appends itself to FButtons, so the loop stops when the counts match.
    auto* b = new TGroupButton(this);
    if (IsDesigning()) b->SetDesigning(true);
  }
  while (ButtonCount() > FItems->Count()) delete FButtons.back();
  // Deleting from the back works because each button's destructor erases itself from FButtons. The
  // captions and checks then follow the items, with FUpdating still set.
  for (Integer i = 0; i < ButtonCount(); ++i) {
    FButtons[i]->SetCaption(FItems->Get(i));
    FButtons[i]->SetChecked(i == FItemIndex);
  }
  FUpdating = false;
  // Example: ItemIndex 4 with the items cut to three leaves no checked button, so the index
  // becomes -1.
  if (FItemIndex >= ButtonCount()) FItemIndex = -1;
  ArrangeButtons();
  Invalidate();
}

// The platform's arrangement: columns of equal width from x 8, rows sharing
// the height below the caption line.
void TCustomRadioGroup::ArrangeButtons() {
  // Skipped with no buttons, which also keeps perColumn from being zero in the division below, and
  // skipped while loading.
  if (FButtons.empty() || IsLoading()) return;
  Integer textHeight = MeasureText(Font(), "W").cy;
  // Ceiling division. Example: 5 buttons in 2 columns gives 3 per column.
  Integer perColumn = (ButtonCount() + FColumns - 1) / FColumns;
  // Example: Width 185 with 2 columns gives (185 - 10) / 2 = 87 pixels per button.
  Integer buttonWidth = (Width() - 10) / FColumns;
  // The height below the caption line. Example: Height 105 and textHeight 13 give space 87.
  Integer space = Height() - textHeight - 5;
  Integer buttonHeight = space / perColumn;
  // Half the leftover height goes above the first row. Example: space 87 over 3 rows gives
  // buttonHeight 29, remainder 0 and topMargin 14.
  Integer topMargin = textHeight + 1 + (space % perColumn) / 2;
  for (Integer i = 0; i < ButtonCount(); ++i) {
    TGroupButton* b = FButtons[i];
    // Buttons fill each column top to bottom. Example: i = 4 with perColumn 3 is column 1, so with
    // width 87 its left is 95.
    Integer left = (i / perColumn) * buttonWidth + 8;
    // In right-to-left mode the column positions are mirrored across the client width.
    if (UseRightToLeftAlignment()) left = ClientWidth() - left - buttonWidth;
    b->SetBiDiMode(BiDiMode());
    b->SetBounds(left, (i % perColumn) * buttonHeight + topMargin, buttonWidth, buttonHeight);
    b->SetVisible(true);
  }
}

// A resize re-lays the buttons to the new width and height.
void TCustomRadioGroup::BoundsChanged() {
  inherited::BoundsChanged();
  ArrangeButtons();
}

void TCustomRadioGroup::AdjustClientRect(TRect& rect) { inherited::AdjustClientRect(rect); }

// FReading makes SetItemIndex and UpdateButtons defer while properties are read. It is cleared
// again on an exception before the exception goes on.
void TCustomRadioGroup::ReadState(TReader& reader) {
  FReading = true;
  try {
    inherited::ReadState(reader);
  } catch (...) {
    FReading = false;
    throw;
  }
  FReading = false;
}

// Creates and arranges the buttons from the loaded items and ItemIndex.
void TCustomRadioGroup::Loaded() {
  inherited::Loaded();
  UpdateButtons();
}

void TCustomRadioGroup::Dispatch(TMessage& m) {
  switch (m.Msg) {
    // Enabling or disabling the group passes the new state to every button, after the inherited
    // handling has updated Enabled().
    case CM_ENABLEDCHANGED:
      inherited::Dispatch(m);
      for (TGroupButton* b : FButtons) b->SetEnabled(Enabled());
      return;
    // The font sets textHeight in ArrangeButtons, so the layout is redone.
    case CM_FONTCHANGED:
      inherited::Dispatch(m);
      ArrangeButtons();
      return;
    // The first button whose caption accelerator matches WParam and that can take focus is focused
    // and selected. Result 1 marks the key as used; with no match, the inherited handling runs.
    case CM_DIALOGCHAR:
      // An accelerator of an item checks it.
      for (Integer i = 0; i < ButtonCount(); ++i) {
        if (IsAccel(static_cast<Word>(m.WParam), FButtons[i]->Caption()) && FButtons[i]->CanFocus()) {
          FButtons[i]->SetFocus();
          SetItemIndex(i);
          m.Result = 1;
          return;
        }
      }
      inherited::Dispatch(m);
      return;
    default: inherited::Dispatch(m);
  }
}

// ---- TImage ----------------------------------------------------------------------------------------------------
TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
  // The image owns its picture, and the OnChangeProc callback routes every picture change through
  // PictureChanged.
  FControlStyle.Include(csReplicatable);
  FPicture = std::make_unique<TPicture>();
  FPicture->OnChangeProc = [this] { PictureChanged(); };
  // The default size for a new image, 105 by 105.
  SetBounds(0, 0, 105, 105);
}

TImage::~TImage() {
  Destroying();
  // The callback is cleared so that changes to the picture while it is released do not call back
  // into the image.
  FPicture->OnChangeProc = nullptr;
}

// Center, Proportional, Stretch and Transparent all go through PictureChanged, which reapplies
// transparency and auto-size and repaints.
void TImage::SetCenter(bool v) {
  if (FCenter == v) return;
  FCenter = v;
  PictureChanged();
}

void TImage::SetProportional(bool v) {
  if (FProportional == v) return;
  FProportional = v;
  PictureChanged();
}

void TImage::SetStretch(bool v) {
  if (FStretch == v) return;
  FStretch = v;
  PictureChanged();
}

void TImage::SetTransparent(bool v) {
  if (FTransparent == v) return;
  FTransparent = v;
  PictureChanged();
}

// There is no equality check. Turning AutoSize on sizes the image to the picture at once, while
// turning it off only records the flag.
void TImage::SetAutoSize(bool v) {
  FAutoSize = v;
  if (v) PictureChanged();
}

// With no picture, design time refuses auto-sizing and run time accepts it without changing the
// size. Otherwise the picture's size is proposed.
bool TImage::CanAutoSize(Integer& newWidth, Integer& newHeight) {
  if (!FPicture->Graphic() || FPicture->Graphic()->Empty()) return IsDesigning() ? false : true;
  newWidth = FPicture->Width();
  newHeight = FPicture->Height();
  return true;
}

// A new picture: the image takes its size when auto-sized (in a form file
// too, as the platform does) and is drawn again.
void TImage::PictureChanged() {
  // A change reported while Paint is drawing is ignored, so drawing cannot trigger a resize or
  // another invalidate.
  if (FDrawing) return;
  TGraphic* g = FPicture->Graphic();
  if (g && !g->Empty()) {
    // Icons are left as they are; other graphics take the image's Transparent setting.
    if (!dynamic_cast<TIcon*>(g)) g->SetTransparent(FTransparent);
    // The bounds are set only when the size differs, so an unchanged picture size causes no
    // relayout.
    if (FAutoSize && (FPicture->Width() != Width() || FPicture->Height() != Height()))
      SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
  }
  Invalidate();
}

// The drawing rectangle inside the client area. Without Stretch, a picture that fits keeps its own
// size, even when Proportional is on.
TRect TImage::DestRect() const {
  Integer w = FPicture->Width(), h = FPicture->Height();
  Integer cw = ClientWidth(), ch = ClientHeight();
  // Scaling happens with Stretch, or with Proportional when the picture is larger than the client
  // area on either side.
  if (FStretch || (FProportional && (w > cw || h > ch))) {
    // Example: a 200x100 picture in a 100x100 client has aspect 2, so w = 100 and h = 50. A 50x200
    // picture has aspect 0.25, so h = 100 and w = 25.
    if (FProportional && w > 0 && h > 0) {
      double aspect = static_cast<double>(w) / h;
      if (w > h) {
        w = cw;
        h = static_cast<Integer>(cw / aspect);
        if (h > ch) {
          h = ch;
          w = static_cast<Integer>(ch * aspect);
        }
      } else {
        h = ch;
        w = static_cast<Integer>(ch * aspect);
        if (w > cw) {
          w = cw;
          h = static_cast<Integer>(cw / aspect);
        }
      }
    } else {
      // Stretch without Proportional, or a picture with a zero side, fills the whole client area.
      w = cw;
      h = ch;
    }
  }
  TRect r = Rect(0, 0, w, h);
  // Centring splits the spare room evenly. Example: a 100x50 result in a 100x100 client gives (0,
  // 25, 100, 75).
  if (FCenter) {
    Integer dx = (cw - w) / 2, dy = (ch - h) / 2;
    r = Rect(dx, dy, dx + w, dy + h);
  }
  return r;
}

// At design time a dashed outline shows the image's bounds even when it has no picture.
void TImage::Paint() {
  TCanvas* c = Canvas();
  if (IsDesigning()) {
    c->Pen()->SetStyle(psDash);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(0, 0, Width(), Height());
    c->Pen()->SetStyle(psSolid);
  }
  TGraphic* g = FPicture->Graphic();
  if (!g || g->Empty()) return;
  // FDrawing is saved and restored rather than cleared, so a nested Paint leaves the outer state
  // intact, even when drawing throws.
  bool saved = FDrawing;
  FDrawing = true;
  try {
    c->StretchDraw(DestRect(), g);
  } catch (...) {
    FDrawing = saved;
    throw;
  }
  FDrawing = saved;
}

// Gives a canvas to draw on. It throws if the picture holds a graphic that is not a bitmap.
TCanvas* TImage::ImageCanvas() {
  TGraphic* g = FPicture->Graphic();
  if (g && !g->Empty() && !dynamic_cast<TBitmap*>(g))
    throw EInvalidOperation("Can only modify an image if it contains a bitmap");
  if (!g || g->Empty()) {
    // With no graphic, a bitmap of the control's size is set, at least 1 by 1, so a zero-sized
    // image still yields a canvas.
    TBitmap bmp(std::max(1, Width()), std::max(1, Height()));
    FPicture->SetGraphic(&bmp);
  }
  return FPicture->Bitmap()->Canvas();
}

// ---- TShape -------------------------------------------------------------------------------------------------------
TShape::TShape(TComponent* owner) : TGraphicControl(owner) {
  // The shape owns its brush and pen, and any change to either repaints it.
  FControlStyle.Include(csReplicatable);
  FBrush = std::make_unique<TBrush>();
  FPen = std::make_unique<TPen>();
  FBrush->OnChangeProc = [this] { Invalidate(); };
  FPen->OnChangeProc = [this] { Invalidate(); };
  // The default size for a new shape, 65 by 65.
  SetBounds(0, 0, 65, 65);
}

void TShape::SetShape(TShapeType v) {
  if (FShape == v) return;
  FShape = v;
  Invalidate();
}

// Insets the shape by half the pen width so a thick outline stays inside the control. Example:
// 65x65 with pen 4 gives x = y = 2 and w = h = 62; with pen 0 it gives 64.
TRect TShape::ShapeRect() const {
  Integer penWidth = FPen->GetWidth();
  Integer x = penWidth / 2, y = x;
  Integer w = Width() - penWidth + 1, h = Height() - penWidth + 1;
  if (penWidth == 0) {
    --w;
    --h;
  }
  Integer s = std::min(w, h);
  // The square kinds use the smaller side, centred. Example: 100x60 with pen 1 gives the rect (20,
  // 0, 80, 60).
  if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = s;
    h = s;
  }
  return Rect(x, y, x + w, y + h);
}

void TShape::Paint() {
  TCanvas* c = Canvas();
  c->Pen()->Assign(FPen.get());
  c->Brush()->Assign(FBrush.get());
  TRect r = ShapeRect();
  // Rounded corners take a quarter of the smaller side. Example: a 60-pixel square has 15-pixel
  // corners.
  Integer s = std::min(r.Width(), r.Height());
  switch (FShape) {
    case stRectangle:
    case stSquare: c->Rectangle(r.Left, r.Top, r.Right, r.Bottom); break;
    case stRoundRect:
    case stRoundSquare: c->RoundRect(r.Left, r.Top, r.Right, r.Bottom, s / 4, s / 4); break;
    case stEllipse:
    case stCircle: c->Ellipse(r.Left, r.Top, r.Right, r.Bottom); break;
  }
}

// ---- TBevel -------------------------------------------------------------------------------------------------------
TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) {
  // The default size for a new bevel, 50 by 50.
  FControlStyle.Include(csReplicatable);
  SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape v) {
  if (FShape == v) return;
  FShape = v;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle v) {
  if (FStyle == v) return;
  FStyle = v;
  Invalidate();
}

// A spacer draws nothing at run time, and only a dotted outline at design time.
void TBevel::Paint() {
  TCanvas* c = Canvas();
  if (IsDesigning() && FShape == bsSpacer) {
    c->Pen()->SetStyle(psDot);
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(0, 0, Width(), Height());
    c->Pen()->SetStyle(psSolid);
    return;
  }
  // A lowered style puts the shadow first, on the top and left, and a raised style puts the
  // highlight first.
  TColor color1 = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
  TColor color2 = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
  c->Pen()->SetWidth(1);
  c->Pen()->SetStyle(psSolid);
  // Draws the left and top edges in color1 and the right and bottom edges in color2. Both colours
  // are captured by reference, so the bsFrame case can change them between calls.
  auto rect = [&](const TRect& r) {
    c->Pen()->SetColor(color1);
    c->Polyline({{r.Left, r.Bottom}, {r.Left, r.Top}, {r.Right, r.Top}});
    c->Pen()->SetColor(color2);
    c->Polyline({{r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}});
  };
  auto line = [&](TColor color, Integer x1, Integer y1, Integer x2, Integer y2) {
    c->Pen()->SetColor(color);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  Integer w = Width(), h = Height();
  switch (FShape) {
    case bsBox: rect(Rect(0, 0, w - 1, h - 1)); break;
    // Traced: the first rect at (1, 1, w-1, h-1) is drawn all in the second colour, then the
    // second rect at (0, 0, w-2, h-2) all in the first colour. The result is an etched double
    // line.
    case bsFrame: {
      TColor saved = color1;
      color1 = color2;
      rect(Rect(1, 1, w - 1, h - 1));
      color2 = saved;
      color1 = saved;
      rect(Rect(0, 0, w - 2, h - 2));
      break;
    }
    // Two one-pixel lines: color1 on row 0 and color2 on row 1.
    case bsTopLine:
      line(color1, 0, 0, w, 0);
      line(color2, 0, 1, w, 1);
      break;
    // The same pair on the last two rows, h-2 and h-1.
    case bsBottomLine:
      line(color1, 0, h - 2, w, h - 2);
      line(color2, 0, h - 1, w, h - 1);
      break;
    // The same pair on the first two columns.
    case bsLeftLine:
      line(color1, 0, 0, 0, h);
      line(color2, 1, 0, 1, h);
      break;
    // The same pair on the last two columns, w-2 and w-1.
    case bsRightLine:
      line(color1, w - 2, 0, w - 2, h);
      line(color2, w - 1, 0, w - 1, h);
      break;
    case bsSpacer: break;
  }
}

// ---- TPaintBox ----------------------------------------------------------------------------------------------------
TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) {
  FControlStyle.Include(csReplicatable);
  SetBounds(0, 0, 105, 105);
}

// The canvas gets the control's font and colour before OnPaint runs. The design-time outline puts
// the brush back to solid, so the handler always starts with a solid brush.
void TPaintBox::Paint() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  c->Brush()->SetColor(Color());
  if (IsDesigning()) {
    c->Pen()->SetStyle(psDash);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(0, 0, Width(), Height());
    c->Pen()->SetStyle(psSolid);
    c->Brush()->SetStyle(bsSolid);
  }
  OnPaint(this);
}

// ---- TSplitter ----------------------------------------------------------------------------------------------------
TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
  // A new splitter is left-aligned, anchored to the left, top and bottom, and 3 pixels wide by 100
  // high.
  FAlign = alLeft;
  FAnchors = TAnchors{akLeft, akTop, akBottom};
  FCursor = crHSplit;
  SetBounds(0, 0, 3, 100);
}

void TSplitter::SetBeveled(bool v) {
  if (FBeveled == v) return;
  FBeveled = v;
  Invalidate();
}

// Finds the control to resize by probing one pixel outside the splitter, on the side it is aligned
// to. Example: a left-aligned splitter at Left 120 probes x = 119.
TControl* TSplitter::FindControl() const {
  TWinControl* p = Parent();
  if (!p) return nullptr;
  TPoint pt{Left(), Top()};
  switch (Align()) {
    case alLeft: pt.X -= 1; break;
    case alRight: pt.X += Width(); break;
    case alTop: pt.Y -= 1; break;
    case alBottom: pt.Y += Height(); break;
    default: return nullptr;
  }
  for (Integer i = 0; i < p->ControlCount(); ++i) {
    TControl* c = p->Controls(i);
    // The splitter itself is skipped, as are hidden and disabled controls.
    if (c == this || !c->Visible() || !c->Enabled()) continue;
    TRect r = c->BoundsRect();
    // A collapsed control is widened by one pixel toward the probe, so it can still be found and
    // reopened. Example: a control at Left 120 with width 0 becomes 119..120 and contains x = 119.
    if (r.Width() == 0) {
      if (Align() == alTop || Align() == alLeft)
        r.Left -= 1;
      else
        r.Right += 1;
    }
    if (r.Height() == 0) {
      if (Align() == alTop || Align() == alLeft)
        r.Top -= 1;
      else
        r.Bottom += 1;
    }
    if (r.Contains(pt)) return c;
  }
  return nullptr;
}

// The handler may change newSize or reject it. An accepted size at or below MinSize becomes 0 with
// AutoSnap. Example: MinSize 30 and newSize 25 give 0.
bool TSplitter::DoCanResize(Integer& newSize) {
  bool accept = true;
  OnCanResize(this, newSize, accept);
  if (accept && newSize <= FMinSize && FAutoSnap) newSize = 0;
  return accept;
}

// Resizes the found control by the mouse movement, within the room the parent leaves.
void TSplitter::MoveBy(Integer delta) {
  TControl* c = FindControl();
  if (!c || delta == 0) return;
  bool horizontal = Align() == alLeft || Align() == alRight;
  Integer size = horizontal ? c->Width() : c->Height();
  // Dragging right or down grows a left or top neighbour and shrinks a right or bottom one.
  // Example: width 100 and delta +20 give 120 for alLeft and 80 for alRight.
  Integer newSize = (Align() == alLeft || Align() == alTop) ? size + delta : size - delta;
  // The room left for the other aligned controls of the parent.
  TWinControl* p = Parent();
  // Room is the parent's client extent less every other visible control aligned on the same axis.
  // That includes the splitter itself, since only the resized control is skipped.
  Integer room = horizontal ? p->ClientWidth() : p->ClientHeight();
  Integer others = 0;
  for (Integer i = 0; i < p->ControlCount(); ++i) {
    TControl* o = p->Controls(i);
    if (o == c || !o->Visible()) continue;
    if (horizontal && (o->Align() == alLeft || o->Align() == alRight)) others += o->Width();
    if (!horizontal && (o->Align() == alTop || o->Align() == alBottom)) others += o->Height();
  }
  // The lower bound lets a control already below MinSize keep its size. Example: client 400 and
  // others 153 give an upper bound of 247; with MinSize 30 and size 100, a newSize of 20 becomes
  // 30, which DoCanResize then snaps to 0 under AutoSnap.
  newSize = std::clamp(newSize, std::min(FMinSize, size), std::max(FMinSize, room - others));
  if (!DoCanResize(newSize)) return;
  if (horizontal)
    c->SetWidth(newSize);
  else
    c->SetHeight(newSize);
  // OnMoved fires only after an accepted resize.
  OnMoved(this);
}

// Sizing starts only on a left press at run time with a control to resize. FDownPos is in the
// splitter's own coordinates.
void TSplitter::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  inherited::MouseDown(button, shift, x, y);
  if (button != mbLeft || IsDesigning() || !FindControl()) return;
  FSizing = true;
  FDownPos = {x, y};
}

void TSplitter::MouseMove(TShiftState shift, Integer x, Integer y) {
  inherited::MouseMove(shift, x, y);
  if (!FSizing) return;
  bool horizontal = Align() == alLeft || Align() == alRight;
  // Mouse events arrive relative to the splitter, which moves as its neighbour resizes, so the
  // delta is measured against the adjusted press point.
  Integer delta = horizontal ? x - FDownPos.X : y - FDownPos.Y;
  if (delta == 0) return;
  Integer before = horizontal ? Left() : Top();
  MoveBy(delta);
  // The splitter moved with the control: the press point moves with it.
  Integer moved = (horizontal ? Left() : Top()) - before;
  // Example: pressed at x = 1, mouse at x = 11. The control grows 10 and the splitter moves 10, so
  // FDownPos stays 1. If a clamp stops the splitter, FDownPos becomes 11 and later moves count
  // from there.
  if (horizontal)
    FDownPos.X += delta - moved;
  else
    FDownPos.Y += delta - moved;
}

// Any button release ends sizing.
void TSplitter::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  inherited::MouseUp(button, shift, x, y);
  FSizing = false;
}

// The splitter is filled with its colour. With Beveled, a one-pixel raised frame is drawn inset
// across the thin axis, and OnPaint runs last.
void TSplitter::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  if (FBeveled) {
    bool horizontal = Align() == alLeft || Align() == alRight;
    if (horizontal)
      r = Rect(r.Left + 1, r.Top, r.Right - 1, r.Bottom);
    else
      r = Rect(r.Left, r.Top + 1, r.Right, r.Bottom - 1);
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
  }
  OnPaint(this);
}

// ---- TBoundLabel and TCustomLabeledEdit ----------------------------------------------------------------------------
TBoundLabel::TBoundLabel(TComponent* owner) : TCustomLabel(owner) {
  // The label is a named subcomponent of the edit, and its caption starts as the owner's name.
  SetName("SubLabel");
  SetSubComponent(true);
  if (owner) SetCaption(owner->Name());
}

TCustomLabeledEdit::TCustomLabeledEdit(TComponent* owner) : TCustomEdit(owner) {
  // The edit owns the label. FreeNotification makes Notification clear FEditLabel if the label is
  // freed elsewhere, and FocusControl sends the label's accelerator to the edit.
  FEditLabel = new TBoundLabel(this);
  FEditLabel->FreeNotification(this);
  FEditLabel->SetFocusControl(this);
}

// The pointer is cleared before the delete, so the removal notice and any method that checks
// FEditLabel see no label.
TCustomLabeledEdit::~TCustomLabeledEdit() {
  Destroying();
  if (FEditLabel) {
    TBoundLabel* l = FEditLabel;
    FEditLabel = nullptr;
    delete l;
  }
}

void TCustomLabeledEdit::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  if (operation == opRemove && component == FEditLabel) FEditLabel = nullptr;
}

// Example: an edit at (100, 50) with height 21, a label 40x13 and spacing 3. lpAbove puts the
// label at (100, 34), and lpLeft puts it at (57, 54), centred on the edit.
void TCustomLabeledEdit::PlaceLabel() {
  if (!FEditLabel) return;
  TPoint p;
  switch (FLabelPosition) {
    case lpAbove: p = {Left(), Top() - FEditLabel->Height() - FLabelSpacing}; break;
    case lpBelow: p = {Left(), Top() + Height() + FLabelSpacing}; break;
    case lpLeft: p = {Left() - FEditLabel->Width() - FLabelSpacing, Top() + (Height() - FEditLabel->Height()) / 2}; break;
    case lpRight: p = {Left() + Width() + FLabelSpacing, Top() + (Height() - FEditLabel->Height()) / 2}; break;
  }
  FEditLabel->SetBounds(p.X, p.Y, FEditLabel->Width(), FEditLabel->Height());
}

// There is no equality check; the label is repositioned on every call.
void TCustomLabeledEdit::SetLabelPosition(TLabelPosition v) {
  FLabelPosition = v;
  PlaceLabel();
}

void TCustomLabeledEdit::SetLabelSpacing(Integer v) {
  FLabelSpacing = v;
  PlaceLabel();
}

// Every move or resize of the edit moves the label with it.
void TCustomLabeledEdit::SetBounds(Integer left, Integer top, Integer width, Integer height) {
  inherited::SetBounds(left, top, width, height);
  PlaceLabel();
}

// The label follows the edit into the new parent and takes its visibility.
void TCustomLabeledEdit::SetParent(TWinControl* value) {
  inherited::SetParent(value);
  if (!FEditLabel) return;
  FEditLabel->SetParent(value);
  FEditLabel->SetVisible(Visible());
  PlaceLabel();
}

void TCustomLabeledEdit::SetName(const String& newName) {
  // At design time the caption follows the name only when it is empty or still equals the old
  // name, ignoring case, so a caption the user typed is kept. The old name must be read before
  // inherited SetName changes it.
  bool follow = IsDesigning() && FEditLabel &&
                (FEditLabel->Caption().empty() || SameText(FEditLabel->Caption(), Name()));
  if (follow) FEditLabel->SetCaption(newName);
  inherited::SetName(newName);
  // A labeled edit new in the designer starts empty; its label has the name.
  if (IsDesigning() && !IsLoading()) SetText("");
}

// The inherited handling runs first, so Visible(), Enabled() and BiDiMode() already hold the new
// values passed to the label.
void TCustomLabeledEdit::Dispatch(TMessage& m) {
  inherited::Dispatch(m);
  if (!FEditLabel) return;
  switch (m.Msg) {
    case CM_VISIBLECHANGED: FEditLabel->SetVisible(Visible()); break;
    case CM_ENABLEDCHANGED: FEditLabel->SetEnabled(Enabled()); break;
    case CM_BIDIMODECHANGED: FEditLabel->SetBiDiMode(BiDiMode()); break;
    default: break;
  }
}

// ---- TCustomColorBox ---------------------------------------------------------------------------------------------
namespace {
// A colour paired with the name its list entry shows.
struct TColorEntry {
  TColor Color;
  const char* Name;
};
// The entries are added in table order, so the list order follows these tables.
const TColorEntry kStandardColors[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"},   {clPurple, "clPurple"}, {clTeal, "clTeal"},   {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"},     {clLime, "clLime"},   {clYellow, "clYellow"},
    {clBlue, "clBlue"},   {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"}};
const TColorEntry kExtendedColors[] = {
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"}, {clMedGray, "clMedGray"}};
const TColorEntry kSystemColors[] = {
    {clActiveBorder, "clActiveBorder"}, {clActiveCaption, "clActiveCaption"}, {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"}, {clBtnFace, "clBtnFace"}, {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"}, {clBtnText, "clBtnText"}, {clCaptionText, "clCaptionText"},
    {clGradientActiveCaption, "clGradientActiveCaption"}, {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"}, {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"}, {clInactiveBorder, "clInactiveBorder"}, {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clInfoBk, "clInfoBk"}, {clInfoText, "clInfoText"},
    {clMenu, "clMenu"}, {clMenuBar, "clMenuBar"}, {clMenuHighlight, "clMenuHighlight"}, {clMenuText, "clMenuText"},
    {clScrollBar, "clScrollBar"}, {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"}, {clWindowText, "clWindowText"}};

// Each item's colour is kept in its object slot as a pointer-sized integer. Going through
// std::uint32_t stops a colour with its top bit set from sign-extending, so the round trip
// restores the same 32 bits.
TObject* ColorAsObject(TColor c) { return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(static_cast<std::uint32_t>(c))); }
TColor ObjectAsColor(TObject* o) { return static_cast<TColor>(static_cast<std::uint32_t>(reinterpret_cast<std::intptr_t>(o))); }
}  // namespace

// The combo is owner-drawn with fixed 16-pixel items so DrawItem can paint swatches. csSetCaption
// is removed, and the list is filled at once from the starting style.
TCustomColorBox::TCustomColorBox(TComponent* owner) : TCustomComboBox(owner) {
  FStyle = csOwnerDrawFixed;
  FItemHeight = 16;
  FControlStyle.Exclude(csSetCaption);
  SetBounds(0, 0, 145, 22);
  PopulateList();
}

// Rebuilds the items in a fixed order: the custom slot at index 0, then the standard, extended and
// system colours, then clNone and clDefault. Afterwards the kept colour is reselected.
void TCustomColorBox::PopulateList() {
  // FPopulating makes SetSelected only record the colour while the list is cleared and refilled.
  FPopulating = true;
  TColor keep = FSelected;
  FItems->BeginUpdate();
  FItems->Clear();
  auto add = [this](const char* name, TColor c) {
    String n = name;
    // Pretty names drop a leading "cl". Example: "clMoneyGreen" shows as "MoneyGreen".
    if (FColorStyle.Contains(cbPrettyNames) && n.rfind("cl", 0) == 0) n = n.substr(2);
    FItems->AddObject(n, ColorAsObject(c));
  };
  if (FColorStyle.Contains(cbCustomColor)) FItems->AddObject("Custom...", ColorAsObject(FCustomColor));
  if (FColorStyle.Contains(cbStandardColors))
    for (const auto& e : kStandardColors) add(e.Name, e.Color);
  if (FColorStyle.Contains(cbExtendedColors))
    for (const auto& e : kExtendedColors) add(e.Name, e.Color);
  if (FColorStyle.Contains(cbSystemColors))
    for (const auto& e : kSystemColors) add(e.Name, e.Color);
  if (FColorStyle.Contains(cbIncludeNone)) add("clNone", clNone);
  if (FColorStyle.Contains(cbIncludeDefault)) add("clDefault", clDefault);
  FItems->EndUpdate();
  FPopulating = false;
  // Reselecting may put a colour that is no longer listed into the custom slot.
  SetSelected(keep);
}

// While loading, the rebuild waits for Loaded, which always repopulates.
void TCustomColorBox::SetColorStyle(TColorBoxStyle v) {
  if (FColorStyle == v) return;
  FColorStyle = v;
  if (!IsLoading()) PopulateList();
}

void TCustomColorBox::Loaded() {
  inherited::Loaded();
  PopulateList();
}

// The custom slot answers with FCustomColor. Every other index decodes its object slot.
TColor TCustomColorBox::Colors(Integer index) const {
  if (FColorStyle.Contains(cbCustomColor) && index == 0) return FCustomColor;
  return ObjectAsColor(FItems->Objects(index));
}

// Falls back to FSelected when no item is selected, for example before the list is filled or when
// a colour was not found.
TColor TCustomColorBox::Selected() const {
  Integer i = ItemIndex();
  if (i >= 0 && i < FItems->Count()) return Colors(i);
  return FSelected;
}

// FSelected is always recorded, but the search waits until populating and loading are over. The
// custom slot is skipped in the search.
void TCustomColorBox::SetSelected(TColor v) {
  FSelected = v;
  if (FPopulating || IsLoading()) return;
  Integer found = -1;
  Integer start = FColorStyle.Contains(cbCustomColor) ? 1 : 0;
  for (Integer i = start; i < FItems->Count(); ++i)
    if (Colors(i) == v) {
      found = i;
      break;
    }
  // A colour not found becomes the custom colour at index 0 when that slot exists. Otherwise the
  // found index stays -1 and the selection is cleared.
  if (found < 0 && FColorStyle.Contains(cbCustomColor)) {
    FCustomColor = v;
    FItems->PutObject(0, ColorAsObject(v));
    found = 0;
  }
  SetItemIndex(found);
}

// The dialog opens at the current custom colour. Cancelling returns false and changes nothing;
// accepting stores the colour in slot 0 and sends the colours to the window.
bool TCustomColorBox::PickCustomColor() {
  TColorDialog dialog(nullptr);
  dialog.SetColor(FCustomColor);
  if (!dialog.Execute()) return false;
  FCustomColor = dialog.Color();
  FItems->PutObject(0, ColorAsObject(FCustomColor));
  PushColors();
  return true;
}

// Choosing "Custom..." opens the dialog first, so FSelected and the inherited Select's handlers
// see the newly picked colour, or the old one if cancelled.
void TCustomColorBox::Select() {
  if (FColorStyle.Contains(cbCustomColor) && ItemIndex() == 0) PickCustomColor();
  FSelected = Selected();
  inherited::Select();
}

// An assigned OnDrawItem replaces the default drawing entirely.
void TCustomColorBox::DrawItem(Integer index, TRect rect, TOwnerDrawState state) {
  if (OnDrawItem.Assigned()) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  TCanvas* c = Canvas();
  c->FillRect(rect);
  if (index < 0 || index >= FItems->Count()) return;
  TColor color = Colors(index);
  // clNone and clDefault are shown with the colours chosen for them, not their own values.
  if (color == clNone) color = FNoneColorColor;
  if (color == clDefault) color = FDefaultColorColor;
  // A square swatch one pixel inside the item. Example: an item at left 0 with height 16 gives the
  // swatch (1, top+1, 15, bottom-1), and the text starts at x 19.
  TRect swatch = Rect(rect.Left + 1, rect.Top + 1, rect.Left + rect.Height() - 1, rect.Bottom - 1);
  // The brush colour is saved and restored so the text and later items use the item's own
  // background.
  TColor brush = c->Brush()->GetColor();
  c->Brush()->SetColor(color);
  c->Pen()->SetColor(clBlack);
  c->Rectangle(swatch);
  c->Brush()->SetColor(brush);
  c->Brush()->SetStyle(bsClear);
  c->TextOut(swatch.Right + 4, rect.Top + (rect.Height() - c->TextHeight("W")) / 2, FItems->Get(index));
  c->Brush()->SetStyle(bsSolid);
}

// Sends each item's display colour, after the clNone and clDefault substitution, to the window's
// list. Nothing is sent before the window exists.
void TCustomColorBox::PushColors() {
  if (!FWindow) return;
  for (Integer i = 0; i < FItems->Count(); ++i) {
    TColor c = Colors(i);
    if (c == clNone) c = FNoneColorColor;
    if (c == clDefault) c = FDefaultColorColor;
    stdws::ComboSetItemColor(FWindow, i, c);
  }
}

// Called after window creation and after the items are reset, so the window's colours match the
// current list.
void TCustomColorBox::CreateWndFinished() {
  inherited::CreateWndFinished();
  PushColors();
}

void TCustomColorBox::ItemsReset() {
  inherited::ItemsReset();
  PushColors();
}

// ---- TCustomControlBar -------------------------------------------------------------------------------------------
namespace {
// The width of the grab strip to the left of each band's control. BandRect extends this far left,
// and AlignControls keeps bands at least this far past the previous one.
constexpr Integer kGrabWidth = 11;
}  // namespace

// A new control bar is filled with clBtnFace and sized 100 by 50. Its picture's changes repaint
// it.
TCustomControlBar::TCustomControlBar(TComponent* owner) : TCustomControl(owner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque, csParentBackground};
  FPicture = std::make_unique<TPicture>();
  FPicture->OnChangeProc = [this] { Invalidate(); };
  FBevel.Inner = bvLowered;
  FBevel.Outer = bvRaised;
  FBevel.Kind = bkTile;
  FParentColor = false;
  FParentBackground = true;
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
  SetBounds(0, 0, 100, 50);
}

TCustomControlBar::~TCustomControlBar() {
  Destroying();
  // The callback is cleared so the picture's changes during release do not reach the bar.
  FPicture->OnChangeProc = nullptr;
}

// Values below 1 are ignored, which keeps the row division in AlignControls from dividing by zero.
void TCustomControlBar::SetRowSize(Integer v) {
  if (FRowSize == v || v < 1) return;
  FRowSize = v;
  Realign();
}

// The band is the control plus the grab strip on its left and 2 pixels on each other side.
// Example: a 100x22 control at (20, 4) gives (9, 2, 122, 28).
TRect TCustomControlBar::BandRect(TControl* control) const {
  return Rect(control->Left() - kGrabWidth, control->Top() - 2, control->Left() + control->Width() + 2,
              control->Top() + control->Height() + 2);
}

// Bands lie in rows of RowSize: each control keeps its row (from its top)
// and its order in the row (from its left); a band follows the one before
// it when they would overlap.
void TCustomControlBar::AlignControls(TControl* aControl, TRect& rect) {
  // FArranging stops the nested realign that moving a child would otherwise start.
  if (FArranging) return;
  FArranging = true;
  struct TBand {
    TControl* Control;
    Integer Row;
  };
  std::vector<TBand> bands;
  for (Integer i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible() && !c->IsDesigning()) continue;
    // Example: Top 30, rect.Top 0 and RowSize 26 give row 1. A control above the area counts as
    // row 0.
    Integer row = FRowSnap ? std::max(0, (c->Top() - rect.Top) / FRowSize) : 0;
    bands.push_back({c, row});
  }
  // A stable sort by row and then left keeps the original order when two bands share a left edge.
  std::stable_sort(bands.begin(), bands.end(), [](const TBand& a, const TBand& b) {
    if (a.Row != b.Row) return a.Row < b.Row;
    return a.Control->Left() < b.Control->Left();
  });
  Integer row = -1, x = 0;
  for (const TBand& b : bands) {
    if (b.Row != row) {
      row = b.Row;
      x = rect.Left;
    }
    // Example in one row from rect.Left 0: a control at Left 5 moves to 11; with width 100, x
    // becomes 113, so the next control at Left 50 moves to 124.
    Integer left = std::max(b.Control->Left(), x + kGrabWidth);
    Integer top = FRowSnap ? rect.Top + row * FRowSize + 2 : b.Control->Top();
    if (left != b.Control->Left() || top != b.Control->Top()) {
      TControlState st = b.Control->ControlState();
      // The control sees csAligning while its bounds change, and its previous state is put back
      // afterwards.
      b.Control->SetControlState(st + csAligning);
      b.Control->SetBounds(left, top, b.Control->Width(), b.Control->Height());
      b.Control->SetControlState(st);
    }
    x = left + b.Control->Width() + 2;
  }
  FArranging = false;
  inherited::AlignControls(aControl, rect);
}

// Searches from the last control, so later controls win where bands overlap. The handle is the
// band's part left of the control.
TControl* TCustomControlBar::BandAtHandle(TPoint p) const {
  for (Integer i = ControlCount() - 1; i >= 0; --i) {
    TControl* c = Controls(i);
    TRect band = BandRect(c);
    TRect handle = Rect(band.Left, band.Top, c->Left(), band.Bottom);
    if (handle.Contains(p)) return c;
  }
  return nullptr;
}

// Keeps the control at least the grab width from the left and not above the top. Realign then
// snaps it into its row, and OnBandMove receives the moved control.
void TCustomControlBar::MoveBand(TControl* control, Integer left, Integer top) {
  control->SetBounds(std::max(kGrabWidth, left), std::max(0, top), control->Width(), control->Height());
  Realign();
  OnBandMove(control);
}

// Dragging starts only on a left press at run time with AutoDrag on a band's handle. The offset
// keeps the grabbed point under the mouse.
void TCustomControlBar::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  inherited::MouseDown(button, shift, x, y);
  if (button != mbLeft || !FAutoDrag || IsDesigning()) return;
  FDragging = BandAtHandle({x, y});
  if (FDragging) FDragOffset = {x - FDragging->Left(), y - FDragging->Top()};
}

void TCustomControlBar::MouseMove(TShiftState shift, Integer x, Integer y) {
  inherited::MouseMove(shift, x, y);
  // Each move repositions and realigns the band while the button is held.
  if (FDragging) MoveBand(FDragging, x - FDragOffset.X, y - FDragOffset.Y);
}

void TCustomControlBar::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  inherited::MouseUp(button, shift, x, y);
  FDragging = nullptr;
}

// Paints the fill, then the picture tiled from the corner, then a raised frame and two grip lines
// for each shown band. OnBandPaint runs last.
void TCustomControlBar::Paint() {
  TCanvas* c = Canvas();
  TRect r = GetClientRect();
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  if (TGraphic* g = FPicture->Graphic(); g && !g->Empty()) {
    for (Integer y = 0; y < r.Height(); y += g->Height())
      for (Integer x = 0; x < r.Width(); x += g->Width()) c->Draw(x, y, g);
  }
  for (Integer i = 0; i < ControlCount(); ++i) {
    TControl* ctl = Controls(i);
    if (!ctl->Visible() && !ctl->IsDesigning()) continue;
    TRect band = BandRect(ctl);
    Frame3D(c, band, clBtnHighlight, clBtnShadow, 1);
    // The grab handle: two raised lines.
    for (Integer k = 0; k < 2; ++k) {
      // Each grip is 2 pixels wide, the second 3 pixels to the right. Example: a band at left 9
      // has grips at 11..13 and 14..16.
      TRect grip = Rect(band.Left + 2 + k * 3, band.Top + 2, band.Left + 4 + k * 3, band.Bottom - 2);
      Frame3D(c, grip, clBtnHighlight, clBtnShadow, 1);
    }
  }
  OnBandPaint(this);
}

// ---- Registration ------------------------------------------------------------------------------------------
void RegisterExtCtrlsClasses() {
  // The static flag makes repeated calls do nothing. The standard control classes are registered
  // before these.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterStdCtrlsClasses();
  RegisterClasses({TPanel::StaticClass(), TRadioGroup::StaticClass(), TImage::StaticClass(), TShape::StaticClass(),
                   TBevel::StaticClass(), TPaintBox::StaticClass(), TSplitter::StaticClass(), TLabeledEdit::StaticClass(),
                   TColorBox::StaticClass(), TControlBar::StaticClass()});
}
