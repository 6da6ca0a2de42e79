// Published members that many standard control classes share, named as
// the form files name them. Include only in .cpp files that describe
// classes (it pulls in the class builder). Each class lists its members in
// the platform's order; the shared ones come from here by name:
//
//   Std(b, {"Align", "Anchors"});
//   b.Prop<...>("AutoSelect", ...);
//   Std(b, {"BiDiMode", ...});
//   Events(b, {"OnClick", ...});
#pragma once

#include <cstring>
#include <initializer_list>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/StdTypes.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/stdctrls/StdCtrls.h"

namespace stddescribe {

// Compares the characters of the two names rather than their pointers, so any literal with the
// same text matches. Both arguments are passed straight to strcmp and must not be null.
inline bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
// Declared [[noreturn]], so control never comes back to the loop that calls it. It receives the
// class name and the member name that no branch matched.
[[noreturn]] void UnknownMember(const char* className, const char* name);

// Members of TControl/TWinControl published under their platform names.
template <class T>
void Std(TClassBuilder<T>& b, std::initializer_list<const char*> names) {
  // Names are handled in the order given, so the order of the list is the order in which members
  // are added to the builder. Nothing here checks for duplicates: a name listed twice calls Prop
  // twice.
  for (const char* n : names) {
    // An if/else chain of string compares, tried top to bottom for each name. A name matches at
    // most one branch, and a name that matches none ends at UnknownMember. The getters and setters
    // belong to TControl or TWinControl, so T must derive from the class each one names.
    if (Is(n, "Action"))
      b.template Prop<&TControl::Action, &TControl::SetAction>("Action", ClassTypeInfo<TBasicAction>);
    else if (Is(n, "Align"))
      b.template Prop<&TControl::Align, &TControl::SetAlign>("Align", TypeInfo_TAlign).Default(alNone);
    else if (Is(n, "Anchors")) {
      // Prop's result is kept in p so that the optional StoredBy below is chained onto the same
      // member after its Default.
      auto p = b.template Prop<&TControl::Anchors, &TControl::SetAnchors>("Anchors", TypeInfo_TAnchors).Default(AnchorsDefault);
      // Checked at compile time: only a T that declares IsAnchorsStored gets that stored-by rule.
      // For any other T the branch is discarded, so classes without the member still compile.
      if constexpr (requires { &T::IsAnchorsStored; }) p.template StoredBy<&T::IsAnchorsStored>();
    }
    else if (Is(n, "BiDiMode"))
      b.template Prop<&TControl::BiDiMode, &TControl::SetBiDiMode>("BiDiMode", TypeInfo_TBiDiMode).template StoredBy<&TControl::IsBiDiModeStored>();
    else if (Is(n, "Caption")) {
      // Caption gets no Default. As with Anchors, a stored-by rule is added only when T declares
      // IsCaptionStored.
      auto p = b.template Prop<&TControl::Caption, &TControl::SetCaption>("Caption", TypeInfo_TCaption);
      if constexpr (requires { &T::IsCaptionStored; }) p.template StoredBy<&T::IsCaptionStored>();
    }
    else if (Is(n, "Constraints"))
      b.template Prop<&TControl::Constraints, &TControl::SetConstraints>("Constraints", ClassTypeInfo<TSizeConstraints>);
    else if (Is(n, "DragCursor"))
      b.template Prop<&TControl::DragCursor, &TControl::SetDragCursor>("DragCursor", TypeInfo_TCursor).Default(crDrag);
    else if (Is(n, "DragKind"))
      b.template Prop<&TControl::DragKind, &TControl::SetDragKind>("DragKind", TypeInfo_TDragKind).Default(dkDrag);
    else if (Is(n, "DragMode"))
      b.template Prop<&TControl::DragMode, &TControl::SetDragMode>("DragMode", TypeInfo_TDragMode).Default(dmManual);
    else if (Is(n, "Enabled")) {
      // Enabled defaults to true. An IsEnabledStored rule is added only when T declares one,
      // decided at compile time as for Anchors.
      auto p = b.template Prop<&TControl::Enabled, &TControl::SetEnabled>("Enabled", TypeInfo_Boolean).Default(true);
      if constexpr (requires { &T::IsEnabledStored; }) p.template StoredBy<&T::IsEnabledStored>();
    }
    else if (Is(n, "Font"))
      b.template Prop<&TControl::Font, &TControl::SetFont>("Font", ClassTypeInfo<TFont>).template StoredBy<&TControl::IsFontStored>();
    else if (Is(n, "ParentBiDiMode"))
      b.template Prop<&TControl::ParentBiDiMode, &TControl::SetParentBiDiMode>("ParentBiDiMode", TypeInfo_Boolean).Default(true);
    else if (Is(n, "ParentFont"))
      b.template Prop<&TControl::ParentFont, &TControl::SetParentFont>("ParentFont", TypeInfo_Boolean).Default(true);
    else if (Is(n, "ParentShowHint"))
      b.template Prop<&TControl::ParentShowHint, &TControl::SetParentShowHint>("ParentShowHint", TypeInfo_Boolean).Default(true);
    else if (Is(n, "PopupMenu"))
      b.template Prop<&TControl::PopupMenu, &TControl::SetPopupMenu>("PopupMenu", ClassTypeInfo<TPopupMenu>);
    else if (Is(n, "ShowHint"))
      b.template Prop<&TControl::ShowHint, &TControl::SetShowHint>("ShowHint", TypeInfo_Boolean).template StoredBy<&TControl::IsShowHintStored>();
    else if (Is(n, "Visible")) {
      // Visible follows the same pattern as Enabled: default true, plus IsVisibleStored only when
      // T declares it.
      auto p = b.template Prop<&TControl::Visible, &TControl::SetVisible>("Visible", TypeInfo_Boolean).Default(true);
      if constexpr (requires { &T::IsVisibleStored; }) p.template StoredBy<&T::IsVisibleStored>();
    }
    else if (Is(n, "TabOrder"))
      b.template Prop<&TWinControl::TabOrder, &TWinControl::SetTabOrder>("TabOrder", TypeInfo_TTabOrder).Default(-1);
    else if (Is(n, "ParentCtl3D"))
      b.template Prop<&TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D>("ParentCtl3D", TypeInfo_Boolean).Default(true);
    else if (Is(n, "DockSite"))
      b.template Prop<&TWinControl::DockSite, &TWinControl::SetDockSite>("DockSite", TypeInfo_Boolean).Default(false);
    else if (Is(n, "UseDockManager"))
      b.template Prop<&TWinControl::UseDockManager, &TWinControl::SetUseDockManager>("UseDockManager", TypeInfo_Boolean).Default(true);
    else if (Is(n, "BorderWidth"))
      b.template Prop<&TWinControl::BorderWidth, &TWinControl::SetBorderWidth>("BorderWidth", TypeInfo_TBorderWidth).Default(0);
    else
      UnknownMember(T::StaticClass()->ClassName.c_str(), n);
  }
}

// Ctl3D with the platform's rule: written whenever ParentCtl3D is off.
template <class T>
void PubCtl3D(TClassBuilder<T>& b) {
  // Unlike Std, the getter, setter and stored-by function all come from T itself. T must declare
  // GetCtl3DProp, SetCtl3DProp and IsCtl3DStored, or this does not compile. No Default is set
  // here.
  b.template Prop<&T::GetCtl3DProp, &T::SetCtl3DProp>("Ctl3D", TypeInfo_Boolean).template StoredBy<&T::IsCtl3DStored>();
}

// The bevel members of controls that carry KX_WINCONTROL_EXTRAS.
template <class T>
void Bevels(TClassBuilder<T>& b, std::initializer_list<const char*> names) {
  // Each name is tried against two groups. BevelEdges and BevelKind are accepted for every T. The
  // remaining bevel and Ime names are accepted only when T has ImeMode.
  for (const char* n : names) {
    // The two groups are separate if statements, not one else chain. The flag records whether
    // either group took the name, so that only names neither group took reach UnknownMember.
    bool done = false;
    if (Is(n, "BevelEdges")) {
      // These members are taken from T rather than from TWinControl, so T must declare BevelEdges,
      // SetBevelEdges, BevelKind and SetBevelKind.
      b.template Prop<&T::BevelEdges, &T::SetBevelEdges>("BevelEdges", TypeInfo_TBevelEdges).Default(BevelEdgesAll);
      done = true;
    } else if (Is(n, "BevelKind")) {
      b.template Prop<&T::BevelKind, &T::SetBevelKind>("BevelKind", TypeInfo_TBevelKind).Default(bkNone);
      done = true;
    }
    // Whether T has an ImeMode member decides at compile time if this whole block exists. It then
    // requires BevelInner, BevelOuter, BevelWidthProp, ImeMode and ImeName on T. Example: for a T
    // without ImeMode, "BevelInner" leaves done false and goes to UnknownMember.
    if constexpr (requires { &T::ImeMode; }) {
      if (Is(n, "BevelInner")) {
        b.template Prop<&T::BevelInner, &T::SetBevelInner>("BevelInner", TypeInfo_TBevelCut).Default(bvRaised);
        done = true;
      } else if (Is(n, "BevelOuter")) {
        b.template Prop<&T::BevelOuter, &T::SetBevelOuter>("BevelOuter", TypeInfo_TBevelCut).Default(bvLowered);
        done = true;
      } else if (Is(n, "BevelWidth")) {
        // The member is published as "BevelWidth" but read and written through BevelWidthProp and
        // SetBevelWidthProp.
        b.template Prop<&T::BevelWidthProp, &T::SetBevelWidthProp>("BevelWidth", TypeInfo_TBevelWidth).Default(1);
        done = true;
      } else if (Is(n, "ImeMode")) {
        b.template Prop<&T::ImeMode, &T::SetImeMode>("ImeMode", TypeInfo_TImeMode).Default(imDontCare);
        done = true;
      } else if (Is(n, "ImeName")) {
        b.template Prop<&T::ImeName, &T::SetImeName>("ImeName", TypeInfo_TImeName);
        done = true;
      }
    }
    // Reached with done false for a name neither group knows, or for an Ime-gated name on a T
    // without ImeMode.
    if (!done) UnknownMember(T::StaticClass()->ClassName.c_str(), n);
  }
}

// Color's default differs from class to class, so the caller supplies it. IsColorStored is always
// attached as the stored-by rule.
template <class T>
void PubColor(TClassBuilder<T>& b, TColor defaultColor) {
  auto p = b.template Prop<&TControl::Color, &TControl::SetColor>("Color", TypeInfo_TColor).template StoredBy<&TControl::IsColorStored>();
  // clNone means "set no Default", so this helper cannot declare clNone itself as Color's default.
  // Example: PubColor(b, clNone) leaves only IsColorStored, while any other colour is also set as
  // the Default.
  if (defaultColor != clNone) p.Default(defaultColor);
}
// ParentColor's default is passed in because classes differ. No stored-by rule is added here, only
// the Default.
template <class T>
void PubParentColor(TClassBuilder<T>& b, bool defaultValue) {
  b.template Prop<&TControl::ParentColor, &TControl::SetParentColor>("ParentColor", TypeInfo_Boolean).Default(defaultValue);
}
// TabStop comes from TWinControl, so T must derive from it. Its default is passed in because
// classes differ.
template <class T>
void PubTabStop(TClassBuilder<T>& b, bool defaultValue) {
  b.template Prop<&TWinControl::TabStop, &TWinControl::SetTabStop>("TabStop", TypeInfo_Boolean).Default(defaultValue);
}
// AutoSize, with a default chosen per class by the caller. No stored-by rule is added.
template <class T>
void PubAutoSize(TClassBuilder<T>& b, bool defaultValue) {
  b.template Prop<&TControl::AutoSize, &TControl::SetAutoSize>("AutoSize", TypeInfo_Boolean).Default(defaultValue);
}
// ParentBackground comes from TWinControl, with a default chosen per class. No stored-by rule is
// added.
template <class T>
void PubParentBackground(TClassBuilder<T>& b, bool defaultValue) {
  b.template Prop<&TWinControl::ParentBackground, &TWinControl::SetParentBackground>("ParentBackground", TypeInfo_Boolean).Default(defaultValue);
}

// Events of TControl/TWinControl.
template <class T>
void Events(TClassBuilder<T>& b, std::initializer_list<const char*> names) {
  // The same dispatch as Std: each name in list order, one branch per name, and unmatched names go
  // to UnknownMember. OnEnter, OnExit and the key events come from TWinControl, so classes listing
  // them must derive from it.
  for (const char* n : names) {
    if (Is(n, "OnClick")) {
      // The same member pointer is given as both getter and setter, because events are members
      // without Set methods.
      auto p = b.template Prop<&TControl::OnClick, &TControl::OnClick>("OnClick", TypeInfo_TNotifyEvent);
      // OnClick is the only event with an optional per-class stored-by rule, added only when T
      // declares IsOnClickStored. The other events get none here.
      if constexpr (requires { &T::IsOnClickStored; }) p.template StoredBy<&T::IsOnClickStored>();
    }
    else if (Is(n, "OnContextPopup"))
      b.template Prop<&TControl::OnContextPopup, &TControl::OnContextPopup>("OnContextPopup", TypeInfo_TContextPopupEvent);
    else if (Is(n, "OnDblClick"))
      b.template Prop<&TControl::OnDblClick, &TControl::OnDblClick>("OnDblClick", TypeInfo_TNotifyEvent);
    else if (Is(n, "OnDragDrop"))
      b.template Prop<&TControl::OnDragDrop, &TControl::OnDragDrop>("OnDragDrop", TypeInfo_TDragDropEvent);
    else if (Is(n, "OnDragOver"))
      b.template Prop<&TControl::OnDragOver, &TControl::OnDragOver>("OnDragOver", TypeInfo_TDragOverEvent);
    else if (Is(n, "OnEndDrag"))
      b.template Prop<&TControl::OnEndDrag, &TControl::OnEndDrag>("OnEndDrag", TypeInfo_TEndDragEvent);
    else if (Is(n, "OnEnter"))
      b.template Prop<&TWinControl::OnEnter, &TWinControl::OnEnter>("OnEnter", TypeInfo_TNotifyEvent);
    else if (Is(n, "OnExit"))
      b.template Prop<&TWinControl::OnExit, &TWinControl::OnExit>("OnExit", TypeInfo_TNotifyEvent);
    else if (Is(n, "OnKeyDown"))
      b.template Prop<&TWinControl::OnKeyDown, &TWinControl::OnKeyDown>("OnKeyDown", TypeInfo_TKeyEvent);
    else if (Is(n, "OnKeyPress"))
      b.template Prop<&TWinControl::OnKeyPress, &TWinControl::OnKeyPress>("OnKeyPress", TypeInfo_TKeyPressEvent);
    else if (Is(n, "OnKeyUp"))
      b.template Prop<&TWinControl::OnKeyUp, &TWinControl::OnKeyUp>("OnKeyUp", TypeInfo_TKeyEvent);
    else if (Is(n, "OnMouseDown"))
      b.template Prop<&TControl::OnMouseDown, &TControl::OnMouseDown>("OnMouseDown", TypeInfo_TMouseEvent);
    else if (Is(n, "OnMouseEnter"))
      b.template Prop<&TControl::OnMouseEnter, &TControl::OnMouseEnter>("OnMouseEnter", TypeInfo_TNotifyEvent);
    else if (Is(n, "OnMouseLeave"))
      b.template Prop<&TControl::OnMouseLeave, &TControl::OnMouseLeave>("OnMouseLeave", TypeInfo_TNotifyEvent);
    else if (Is(n, "OnMouseMove"))
      b.template Prop<&TControl::OnMouseMove, &TControl::OnMouseMove>("OnMouseMove", TypeInfo_TMouseMoveEvent);
    else if (Is(n, "OnMouseUp"))
      b.template Prop<&TControl::OnMouseUp, &TControl::OnMouseUp>("OnMouseUp", TypeInfo_TMouseEvent);
    else if (Is(n, "OnMouseWheel"))
      b.template Prop<&TControl::OnMouseWheel, &TControl::OnMouseWheel>("OnMouseWheel", TypeInfo_TMouseWheelEvent);
    else if (Is(n, "OnStartDrag"))
      b.template Prop<&TControl::OnStartDrag, &TControl::OnStartDrag>("OnStartDrag", TypeInfo_TStartDragEvent);
    else if (Is(n, "OnResize"))
      b.template Prop<&TControl::OnResize, &TControl::OnResize>("OnResize", TypeInfo_TNotifyEvent);
    else if (Is(n, "OnCanResize"))
      b.template Prop<&TControl::OnCanResize, &TControl::OnCanResize>("OnCanResize", TypeInfo_TCanResizeEvent);
    else if (Is(n, "OnConstrainedResize"))
      b.template Prop<&TControl::OnConstrainedResize, &TControl::OnConstrainedResize>("OnConstrainedResize", TypeInfo_TConstrainedResizeEvent);
    else
      UnknownMember(T::StaticClass()->ClassName.c_str(), n);
  }
}

// The mouse, drag and click events of a graphic control, in the platform's order.
inline constexpr std::initializer_list<const char*> kGraphicEvents = {
    "OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnMouseDown",
    "OnMouseEnter", "OnMouseLeave", "OnMouseMove", "OnMouseUp", "OnStartDrag"};

}  // namespace stddescribe
