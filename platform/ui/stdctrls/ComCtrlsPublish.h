// Publishing helpers of the Win32, System and Dialogs units: the control
// properties that many classes redeclare as published, each with the
// platform's name, type, default and stored rule. Include only in .cpp files
// that describe classes (it pulls in the class builder).
#pragma once

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/StdTypes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Menus.h"

namespace comctrls {

// Wraps a class builder so a control's class record can publish the common control properties and
// events with one call each. Each call forwards to the builder's Prop with the getter and setter
// of TControl or TWinControl, the published name, the type record and, where there is one, a
// default value and a stored-predicate. A class description builds one TPublisher over its builder
// and calls members in the order it wants them listed, since that is the order in which Prop is
// called. Property members return the builder's TPropRef so a caller can keep chaining, as
// TAnimate does with AutoSize().Default(true). The group helpers call several event members in a
// fixed order.
template <class T>
class TPublisher {
 public:
  // Keeps a reference, not a copy, so the builder must outlive the publisher, and every
  // registration lands in the caller's own builder.
  explicit TPublisher(TClassBuilder<T>& builder) : b(builder) {}

  // The template keyword is required because b depends on T; without it the compiler would parse
  // Prop< as a less-than comparison.
  TPropRef Action() { return b.template Prop<&TControl::Action, &TControl::SetAction>("Action", ClassTypeInfo<TBasicAction>); }
  TPropRef Align() { return b.template Prop<&TControl::Align, &TControl::SetAlign>("Align", TypeInfo_TAlign).Default(alNone); }
  TPropRef Anchors() {
    // Anchors sets both a fixed default and TControl::IsAnchorsStored as its stored-predicate.
    return b.template Prop<&TControl::Anchors, &TControl::SetAnchors>("Anchors", TypeInfo_TAnchors)
        .Default(AnchorsDefault)
        .template StoredBy<&TControl::IsAnchorsStored>();
  }
  TPropRef AutoSize() { return b.template Prop<&TControl::AutoSize, &TControl::SetAutoSize>("AutoSize", TypeInfo_Boolean).Default(false); }
  TPropRef BiDiMode() {
    return b.template Prop<&TControl::BiDiMode, &TControl::SetBiDiMode>("BiDiMode", TypeInfo_TBiDiMode)
        .template StoredBy<&TControl::IsBiDiModeStored>();
  }
  TPropRef BorderWidth() {
    return b.template Prop<&TWinControl::BorderWidth, &TWinControl::SetBorderWidth>("BorderWidth", TypeInfo_Integer).Default(0);
  }
  TPropRef Caption() { return b.template Prop<&TControl::Caption, &TControl::SetCaption>("Caption", TypeInfo_TCaption); }
  // The default comes from the caller because controls differ: TAnimate passes clBtnFace,
  // TDateTimePicker clWindow. Here StoredBy is chained before Default, the reverse of Anchors.
  TPropRef Color(TColor def) {
    return b.template Prop<&TControl::Color, &TControl::SetColor>("Color", TypeInfo_TColor)
        .template StoredBy<&TControl::IsColorStored>()
        .Default(def);
  }
  TPropRef Constraints() {
    return b.template Prop<&TControl::Constraints, &TControl::SetConstraints>("Constraints", ClassTypeInfo<TSizeConstraints>);
  }
  TPropRef Ctl3D() { return b.template Prop<&TWinControl::Ctl3D, &TWinControl::SetCtl3D>("Ctl3D", TypeInfo_Boolean).Default(true); }
  TPropRef DockSite() { return b.template Prop<&TWinControl::DockSite, &TWinControl::SetDockSite>("DockSite", TypeInfo_Boolean).Default(false); }
  TPropRef DragCursor() { return b.template Prop<&TControl::DragCursor, &TControl::SetDragCursor>("DragCursor", TypeInfo_TCursor).Default(crDrag); }
  TPropRef DragKind() { return b.template Prop<&TControl::DragKind, &TControl::SetDragKind>("DragKind", TypeInfo_TDragKind).Default(dkDrag); }
  TPropRef DragMode() { return b.template Prop<&TControl::DragMode, &TControl::SetDragMode>("DragMode", TypeInfo_TDragMode).Default(dmManual); }
  TPropRef Enabled() { return b.template Prop<&TControl::Enabled, &TControl::SetEnabled>("Enabled", TypeInfo_Boolean).Default(true); }
  TPropRef Font() {
    return b.template Prop<&TControl::Font, &TControl::SetFont>("Font", ClassTypeInfo<TFont>).template StoredBy<&TControl::IsFontStored>();
  }
  TPropRef Height() { return b.template Prop<&TControl::Height, &TControl::SetHeight>("Height", TypeInfo_Integer); }
  TPropRef Left() { return b.template Prop<&TControl::Left, &TControl::SetLeft>("Left", TypeInfo_Integer); }
  TPropRef Top() { return b.template Prop<&TControl::Top, &TControl::SetTop>("Top", TypeInfo_Integer); }
  TPropRef Width() { return b.template Prop<&TControl::Width, &TControl::SetWidth>("Width", TypeInfo_Integer); }
  TPropRef ParentBiDiMode() {
    return b.template Prop<&TControl::ParentBiDiMode, &TControl::SetParentBiDiMode>("ParentBiDiMode", TypeInfo_Boolean).Default(true);
  }
  // ParentColor and TabStop take their default as an argument, so each control can match what its
  // constructor sets; for example TTrackBar passes TabStop(true) and TProgressBar TabStop(false).
  TPropRef ParentColor(bool def) {
    return b.template Prop<&TControl::ParentColor, &TControl::SetParentColor>("ParentColor", TypeInfo_Boolean).Default(def);
  }
  TPropRef ParentCtl3D() {
    return b.template Prop<&TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D>("ParentCtl3D", TypeInfo_Boolean).Default(true);
  }
  TPropRef ParentFont() { return b.template Prop<&TControl::ParentFont, &TControl::SetParentFont>("ParentFont", TypeInfo_Boolean).Default(true); }
  TPropRef ParentShowHint() {
    return b.template Prop<&TControl::ParentShowHint, &TControl::SetParentShowHint>("ParentShowHint", TypeInfo_Boolean).Default(true);
  }
  TPropRef PopupMenu() { return b.template Prop<&TControl::PopupMenu, &TControl::SetPopupMenu>("PopupMenu", ClassTypeInfo<TPopupMenu>); }
  TPropRef ShowHint() {
    return b.template Prop<&TControl::ShowHint, &TControl::SetShowHint>("ShowHint", TypeInfo_Boolean).template StoredBy<&TControl::IsShowHintStored>();
  }
  // TabOrder uses its own type record TypeInfo_TTabOrder rather than Integer, with -1 as the
  // default.
  TPropRef TabOrder() { return b.template Prop<&TWinControl::TabOrder, &TWinControl::SetTabOrder>("TabOrder", TypeInfo_TTabOrder).Default(-1); }
  TPropRef TabStop(bool def) { return b.template Prop<&TWinControl::TabStop, &TWinControl::SetTabStop>("TabStop", TypeInfo_Boolean).Default(def); }
  TPropRef Visible() { return b.template Prop<&TControl::Visible, &TControl::SetVisible>("Visible", TypeInfo_Boolean).Default(true); }

  // ---- Events
  void OnCanResize() { b.template Prop<&TControl::OnCanResize, &TControl::OnCanResize>("OnCanResize", TypeInfo_TCanResizeEvent); }
  // Each event passes the same member pointer as getter and setter, so the builder reads and
  // writes the event field itself. These members return void, so an event registration cannot be
  // chained.
  void OnClick() { b.template Prop<&TControl::OnClick, &TControl::OnClick>("OnClick", TypeInfo_TNotifyEvent); }
  void OnConstrainedResize() {
    b.template Prop<&TControl::OnConstrainedResize, &TControl::OnConstrainedResize>("OnConstrainedResize", TypeInfo_TConstrainedResizeEvent);
  }
  void OnContextPopup() { b.template Prop<&TControl::OnContextPopup, &TControl::OnContextPopup>("OnContextPopup", TypeInfo_TContextPopupEvent); }
  void OnDblClick() { b.template Prop<&TControl::OnDblClick, &TControl::OnDblClick>("OnDblClick", TypeInfo_TNotifyEvent); }
  void OnDragDrop() { b.template Prop<&TControl::OnDragDrop, &TControl::OnDragDrop>("OnDragDrop", TypeInfo_TDragDropEvent); }
  void OnDragOver() { b.template Prop<&TControl::OnDragOver, &TControl::OnDragOver>("OnDragOver", TypeInfo_TDragOverEvent); }
  void OnEndDrag() { b.template Prop<&TControl::OnEndDrag, &TControl::OnEndDrag>("OnEndDrag", TypeInfo_TEndDragEvent); }
  // OnEnter, OnExit and the key events are members of TWinControl, so only classes derived from
  // TWinControl can publish them.
  void OnEnter() { b.template Prop<&TWinControl::OnEnter, &TWinControl::OnEnter>("OnEnter", TypeInfo_TNotifyEvent); }
  void OnExit() { b.template Prop<&TWinControl::OnExit, &TWinControl::OnExit>("OnExit", TypeInfo_TNotifyEvent); }
  void OnKeyDown() { b.template Prop<&TWinControl::OnKeyDown, &TWinControl::OnKeyDown>("OnKeyDown", TypeInfo_TKeyEvent); }
  void OnKeyPress() { b.template Prop<&TWinControl::OnKeyPress, &TWinControl::OnKeyPress>("OnKeyPress", TypeInfo_TKeyPressEvent); }
  void OnKeyUp() { b.template Prop<&TWinControl::OnKeyUp, &TWinControl::OnKeyUp>("OnKeyUp", TypeInfo_TKeyEvent); }
  void OnMouseDown() { b.template Prop<&TControl::OnMouseDown, &TControl::OnMouseDown>("OnMouseDown", TypeInfo_TMouseEvent); }
  void OnMouseEnter() { b.template Prop<&TControl::OnMouseEnter, &TControl::OnMouseEnter>("OnMouseEnter", TypeInfo_TNotifyEvent); }
  void OnMouseLeave() { b.template Prop<&TControl::OnMouseLeave, &TControl::OnMouseLeave>("OnMouseLeave", TypeInfo_TNotifyEvent); }
  void OnMouseMove() { b.template Prop<&TControl::OnMouseMove, &TControl::OnMouseMove>("OnMouseMove", TypeInfo_TMouseMoveEvent); }
  void OnMouseUp() { b.template Prop<&TControl::OnMouseUp, &TControl::OnMouseUp>("OnMouseUp", TypeInfo_TMouseEvent); }
  void OnMouseWheel() { b.template Prop<&TControl::OnMouseWheel, &TControl::OnMouseWheel>("OnMouseWheel", TypeInfo_TMouseWheelEvent); }
  void OnResize() { b.template Prop<&TControl::OnResize, &TControl::OnResize>("OnResize", TypeInfo_TNotifyEvent); }
  void OnStartDrag() { b.template Prop<&TControl::OnStartDrag, &TControl::OnStartDrag>("OnStartDrag", TypeInfo_TStartDragEvent); }

  // The drag events in the platform's order (OnDragDrop, OnDragOver, OnEndDrag).
  void DragEvents() {
    // Registers OnDragDrop and then OnDragOver. Every description that calls this registers
    // OnEndDrag itself right after it.
    OnDragDrop();
    OnDragOver();
  }
  // The mouse trio.
  void MouseEvents() {
    // Registers in press, move and release order. KeyEvents below uses the same down, press, up
    // pattern.
    OnMouseDown();
    OnMouseMove();
    OnMouseUp();
  }
  void KeyEvents() {
    OnKeyDown();
    OnKeyPress();
    OnKeyUp();
  }

  // Public, non-owning reference to the builder given to the constructor; it is never reseated.
  TClassBuilder<T>& b;
};

}  // namespace comctrls
