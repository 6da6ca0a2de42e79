// Helpers shared by the data-aware controls: publishing the common control
// properties in the platform's order, and measuring text without a window.
// Include only in .cpp files (it includes the class builder).
#pragma once

#include "platform/db/DBTypes.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/StdTypes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Menus.h"

namespace dbctrls {

// The height of a line of text in a font.
Integer TextHeightOf(TFont* font);
// The average width of a character in a font.
Integer AveCharWidthOf(TFont* font);
// The width of a text in a font.
Integer TextWidthOf(TFont* font, const String& text);
// Draws text in a rectangle with an alignment, clipped, vertically centred.
void DrawCellText(TCanvas* canvas, const TRect& r, const String& text, TAlignment alignment);

// One published property each, named and typed as the platform has them.
#define KX_PUB(Name, Getter, Setter, Type) b.template Prop<Getter, Setter>(Name, Type)

// Each Pub helper adds one property, or a few related events, to the builder b. KX_PUB expands to
// a call on a variable that must be named b, so it works only where that name is in scope.
// Default(...) records the value the platform treats as the property's default.
template <class T> void PubAlign(TClassBuilder<T>& b) {
  KX_PUB("Align", &TControl::Align, &TControl::SetAlign, TypeInfo_TAlign).Default(alNone);
}
template <class T> void PubAnchors(TClassBuilder<T>& b) {
  // The default is the left and top anchors together.
  KX_PUB("Anchors", &TControl::Anchors, &TControl::SetAnchors, TypeInfo_TAnchors).Default(TAnchors{akLeft, akTop});
}
template <class T> void PubAutoSize(TClassBuilder<T>& b, bool def) {
  // The caller supplies the default because it differs between controls.
  KX_PUB("AutoSize", &TControl::AutoSize, &TControl::SetAutoSize, TypeInfo_Boolean).Default(def);
}
template <class T> void PubBiDiMode(TClassBuilder<T>& b) {
  // BiDiMode has no Default. Whether it is written is decided by TControl::IsBiDiModeStored.
  KX_PUB("BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode, TypeInfo_TBiDiMode).template StoredBy<&TControl::IsBiDiModeStored>();
}
template <class T> void PubColor(TClassBuilder<T>& b) {
  // Color carries both the clWindow default and the IsColorStored predicate.
  KX_PUB("Color", &TControl::Color, &TControl::SetColor, TypeInfo_TColor)
      .Default(clWindow)
      .template StoredBy<&TControl::IsColorStored>();
}
template <class T> void PubConstraints(TClassBuilder<T>& b) {
  // Object-valued properties such as Constraints, Font and PopupMenu are published with
  // ClassTypeInfo and no Default.
  b.template Prop<&TControl::Constraints, &TControl::SetConstraints>("Constraints", ClassTypeInfo<TSizeConstraints>);
}
template <class T> void PubCtl3D(TClassBuilder<T>& b) {
  // This helper uses TWinControl members, so the class being built must derive from TWinControl.
  // The same holds for ParentCtl3D, TabOrder, TabStop, and the enter/exit and key events.
  KX_PUB("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D, TypeInfo_Boolean).Default(true);
}
template <class T> void PubDrag(TClassBuilder<T>& b) {
  // The three drag properties are always published together and in this order.
  KX_PUB("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, TypeInfo_TCursor).Default(crDrag);
  KX_PUB("DragKind", &TControl::DragKind, &TControl::SetDragKind, TypeInfo_TDragKind).Default(dkDrag);
  KX_PUB("DragMode", &TControl::DragMode, &TControl::SetDragMode, TypeInfo_TDragMode).Default(dmManual);
}
template <class T> void PubEnabled(TClassBuilder<T>& b) {
  KX_PUB("Enabled", &TControl::Enabled, &TControl::SetEnabled, TypeInfo_Boolean).Default(true);
}
template <class T> void PubFont(TClassBuilder<T>& b) {
  b.template Prop<&TControl::Font, &TControl::SetFont>("Font", ClassTypeInfo<TFont>).template StoredBy<&TControl::IsFontStored>();
}
template <class T> void PubParentBiDiMode(TClassBuilder<T>& b) {
  KX_PUB("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode, TypeInfo_Boolean).Default(true);
}
template <class T> void PubParentColor(TClassBuilder<T>& b, bool def) {
  // The caller chooses the default. The check box and radio group pass true, while the memo, list
  // box and combo box pass false.
  KX_PUB("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, TypeInfo_Boolean).Default(def);
}
template <class T> void PubParentCtl3D(TClassBuilder<T>& b) {
  KX_PUB("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D, TypeInfo_Boolean).Default(true);
}
template <class T> void PubParentFont(TClassBuilder<T>& b) {
  KX_PUB("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, TypeInfo_Boolean).Default(true);
}
template <class T> void PubParentShowHint(TClassBuilder<T>& b) {
  KX_PUB("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, TypeInfo_Boolean).Default(true);
}
template <class T> void PubPopupMenu(TClassBuilder<T>& b) {
  b.template Prop<&TControl::PopupMenu, &TControl::SetPopupMenu>("PopupMenu", ClassTypeInfo<TPopupMenu>);
}
template <class T> void PubShowHint(TClassBuilder<T>& b) {
  KX_PUB("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, TypeInfo_Boolean).template StoredBy<&TControl::IsShowHintStored>();
}
template <class T> void PubTabOrder(TClassBuilder<T>& b) {
  KX_PUB("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, TypeInfo_TTabOrder).Default(-1);
}
template <class T> void PubTabStop(TClassBuilder<T>& b, bool def) {
  // The caller chooses the default. Every control in DBCtrlsStd.cpp passes true.
  KX_PUB("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, TypeInfo_Boolean).Default(def);
}
template <class T> void PubVisible(TClassBuilder<T>& b) {
  KX_PUB("Visible", &TControl::Visible, &TControl::SetVisible, TypeInfo_Boolean).Default(true);
}
template <class T> void PubClick(TClassBuilder<T>& b) {
  // Events use the same member as both getter and setter. They have no Default and no
  // stored-predicate.
  b.template Prop<&TControl::OnClick, &TControl::OnClick>("OnClick", TypeInfo_TNotifyEvent);
}
template <class T> void PubDblClick(TClassBuilder<T>& b) {
  b.template Prop<&TControl::OnDblClick, &TControl::OnDblClick>("OnDblClick", TypeInfo_TNotifyEvent);
}
template <class T> void PubDragEvents(TClassBuilder<T>& b) {
  // The three drag events are published together and in this order.
  b.template Prop<&TControl::OnDragDrop, &TControl::OnDragDrop>("OnDragDrop", TypeInfo_TDragDropEvent);
  b.template Prop<&TControl::OnDragOver, &TControl::OnDragOver>("OnDragOver", TypeInfo_TDragOverEvent);
  b.template Prop<&TControl::OnEndDrag, &TControl::OnEndDrag>("OnEndDrag", TypeInfo_TEndDragEvent);
}
template <class T> void PubEnterExit(TClassBuilder<T>& b) {
  // OnEnter and OnExit are members of TWinControl, not TControl.
  b.template Prop<&TWinControl::OnEnter, &TWinControl::OnEnter>("OnEnter", TypeInfo_TNotifyEvent);
  b.template Prop<&TWinControl::OnExit, &TWinControl::OnExit>("OnExit", TypeInfo_TNotifyEvent);
}
template <class T> void PubKeyEvents(TClassBuilder<T>& b) {
  // All three key events are published as a group, so a control gets all of them or none.
  b.template Prop<&TWinControl::OnKeyDown, &TWinControl::OnKeyDown>("OnKeyDown", TypeInfo_TKeyEvent);
  b.template Prop<&TWinControl::OnKeyPress, &TWinControl::OnKeyPress>("OnKeyPress", TypeInfo_TKeyPressEvent);
  b.template Prop<&TWinControl::OnKeyUp, &TWinControl::OnKeyUp>("OnKeyUp", TypeInfo_TKeyEvent);
}
template <class T> void PubMouseEvents(TClassBuilder<T>& b) {
  // Down and up share TypeInfo_TMouseEvent; move has its own event type.
  b.template Prop<&TControl::OnMouseDown, &TControl::OnMouseDown>("OnMouseDown", TypeInfo_TMouseEvent);
  b.template Prop<&TControl::OnMouseMove, &TControl::OnMouseMove>("OnMouseMove", TypeInfo_TMouseMoveEvent);
  b.template Prop<&TControl::OnMouseUp, &TControl::OnMouseUp>("OnMouseUp", TypeInfo_TMouseEvent);
}
template <class T> void PubStartDrag(TClassBuilder<T>& b) {
  b.template Prop<&TControl::OnStartDrag, &TControl::OnStartDrag>("OnStartDrag", TypeInfo_TStartDragEvent);
}
template <class T> void PubContextPopup(TClassBuilder<T>& b) {
  b.template Prop<&TControl::OnContextPopup, &TControl::OnContextPopup>("OnContextPopup", TypeInfo_TContextPopupEvent);
}

}  // namespace dbctrls
