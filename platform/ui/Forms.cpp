/*
 * Registers the streamed properties of forms, frames, scroll boxes, data modules and their scroll
 * bars, and implements those classes together with the global Application and Screen.
 * TScrollingWinControl and its two TControlScrollBar objects work together: scrolling moves the
 * children with ScrollBy, and UpdateScrollBars recomputes ranges and adds or drops the bars from
 * the window style. TCustomForm handles loading from a form file (pending client size, AutoScroll
 * defaults, screen scaling), showing and hiding through CM_VISIBLECHANGED, the modal loop, closing
 * and the chain of focus enter and exit messages. TApplication runs the message loop, idle action
 * updates, error and message boxes, and the hint timer, while TScreen keeps the list of forms with
 * the most recently fronted one first.
 */
#include "platform/ui/Forms.h"

#include <algorithm>
#include <cstdio>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/Timers.h"
#include "platform/ui/WidgetSet.h"
#include "platform/ui/WinApi.h"

// Each name list follows its C++ enum's order, since an enum value streams as the name at its
// ordinal; TScrollBarInc limits Increment to 1..32767.
DEFINE_TYPEINFO(TypeInfo_TFormStyle,
                MakeEnumType("TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"}))
DEFINE_TYPEINFO(TypeInfo_TFormBorderStyle,
                MakeEnumType("TFormBorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog",
                                                  "bsToolWindow", "bsSizeToolWin"}))
DEFINE_TYPEINFO(TypeInfo_TBorderStyle, MakeEnumType("TBorderStyle", {"bsNone", "bsSingle"}))
DEFINE_TYPEINFO(TypeInfo_TBorderIcon,
                MakeEnumType("TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}))
DEFINE_TYPEINFO(TypeInfo_TBorderIcons, MakeSetType("TBorderIcons", TypeInfo_TBorderIcon))
DEFINE_TYPEINFO(TypeInfo_TPosition,
                MakeEnumType("TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly",
                                           "poDefaultSizeOnly", "poScreenCenter", "poDesktopCenter",
                                           "poMainFormCenter", "poOwnerFormCenter"}))
DEFINE_TYPEINFO(TypeInfo_TWindowState,
                MakeEnumType("TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"}))
DEFINE_TYPEINFO(TypeInfo_TPrintScale,
                MakeEnumType("TPrintScale", {"poNone", "poProportional", "poPrintToFit"}))
DEFINE_TYPEINFO(TypeInfo_TDefaultMonitor,
                MakeEnumType("TDefaultMonitor",
                             {"dmDesktop", "dmPrimary", "dmMainForm", "dmActiveForm"}))
DEFINE_TYPEINFO(TypeInfo_TCloseAction,
                MakeEnumType("TCloseAction", {"caNone", "caHide", "caFree", "caMinimize"}))
DEFINE_TYPEINFO(TypeInfo_TScrollBarInc,
                MakeOrdinalType(tkInteger, "TScrollBarInc", otSWord, 1, 32767))
DEFINE_TYPEINFO(TypeInfo_TCloseEvent,
                MakeMethodType("TCloseEvent",
                               {{0, "Sender", "TObject"}, {pfVar, "Action", "TCloseAction"}}))
DEFINE_TYPEINFO(TypeInfo_TCloseQueryEvent,
                MakeMethodType("TCloseQueryEvent",
                               {{0, "Sender", "TObject"}, {pfVar, "CanClose", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TShortCutEvent,
                MakeMethodType("TShortCutEvent",
                               {{pfVar, "Msg", "TWMKey"}, {pfVar, "Handled", "Boolean"}}))

DEFINE_TYPEINFO(TypeInfo_TScrollBarStyle,
                MakeEnumType("TScrollBarStyle", {"ssRegular", "ssFlat", "ssHotTrack"}))

IMPLEMENT_CLASS(TControlScrollBar) {
  // Default values tell the streaming system which values to leave out of a form file; properties
  // with StoredBy ask the object instead.
  b.Prop<&TControlScrollBar::ButtonSize, &TControlScrollBar::SetButtonSize>("ButtonSize",
                                                                            TypeInfo_Integer)
      .Default(0);
  b.Prop<&TControlScrollBar::Color, &TControlScrollBar::SetColor>("Color", TypeInfo_TColor)
      .StoredBy<&TControlScrollBar::IsColorStored>()
      .Default(clBtnHighlight);
  b.Prop<&TControlScrollBar::Increment, &TControlScrollBar::SetIncrement>("Increment",
                                                                          TypeInfo_TScrollBarInc)
      .Default(8);
  b.Prop<&TControlScrollBar::Margin, &TControlScrollBar::SetMargin>("Margin", TypeInfo_Word)
      .Default(0);
  b.Prop<&TControlScrollBar::ParentColor, &TControlScrollBar::SetParentColor>("ParentColor",
                                                                              TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TControlScrollBar::Position, &TControlScrollBar::SetPosition>("Position",
                                                                        TypeInfo_Integer)
      .Default(0);
  // Written only when the control does not scroll automatically, since CalcAutoRange recomputes
  // the range for an auto-scrolling control.
  b.Prop<&TControlScrollBar::Range, &TControlScrollBar::SetRange>("Range", TypeInfo_Integer)
      .StoredBy<&TControlScrollBar::IsRangeStored>()
      .Default(0);
  b.Prop<&TControlScrollBar::Smooth, &TControlScrollBar::SetSmooth>("Smooth", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TControlScrollBar::Size, &TControlScrollBar::SetSize>("Size", TypeInfo_Integer)
      .Default(0);
  b.Prop<&TControlScrollBar::Style, &TControlScrollBar::SetStyle>("Style", TypeInfo_TScrollBarStyle)
      .Default(ssRegular);
  b.Prop<&TControlScrollBar::ThumbSize, &TControlScrollBar::SetThumbSize>("ThumbSize",
                                                                          TypeInfo_Integer)
      .Default(0);
  b.Prop<&TControlScrollBar::Tracking, &TControlScrollBar::SetTracking>("Tracking",
                                                                        TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TControlScrollBar::Visible, &TControlScrollBar::SetVisible>("Visible", TypeInfo_Boolean)
      .Default(true);
}
// The scroll bars come right after the bounds in form files.
IMPLEMENT_CLASS(TScrollingWinControl) {
  // Class-typed properties: each bar is streamed as a nested object with its own properties.
  b.Prop<&TScrollingWinControl::HorzScrollBar, &TScrollingWinControl::SetHorzScrollBar>(
      "HorzScrollBar", ClassTypeInfo<TControlScrollBar>);
  b.Prop<&TScrollingWinControl::VertScrollBar, &TScrollingWinControl::SetVertScrollBar>(
      "VertScrollBar", ClassTypeInfo<TControlScrollBar>);
}

namespace {
// The published members of a container (frames and scroll boxes), in the
// platform's order; a scroll box has its border style after BiDiMode.
template <class T>
void DescribeContainer(TClassBuilder<T>& b, bool parentBackground) {
  // Registers the properties shared by TScrollBox and TFrame; parentBackground is true for frames
  // and false for scroll boxes.
  b.template Prop<&TControl::Align, &TControl::SetAlign>("Align", TypeInfo_TAlign).Default(alNone);
  b.template Prop<&TControl::Anchors, &TControl::SetAnchors>("Anchors", TypeInfo_TAnchors)
      .template StoredBy<&TControl::IsAnchorsStored>();
  b.template Prop<&TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll>(
       "AutoScroll", TypeInfo_Boolean)
      .Default(true);
  b.template Prop<&TControl::AutoSize, &TControl::SetAutoSize>("AutoSize", TypeInfo_Boolean)
      .Default(false);
  b.template Prop<&TControl::BiDiMode, &TControl::SetBiDiMode>("BiDiMode", TypeInfo_TBiDiMode)
      .template StoredBy<&TControl::IsBiDiModeStored>();
  // Compile-time test: the BorderStyle property exists only for a T that has a BorderStyle member.
  if constexpr (requires { &T::BorderStyle; })
    b.template Prop<&T::BorderStyle, &T::SetBorderStyle>("BorderStyle", TypeInfo_TBorderStyle)
        .Default(bsSingle);
  b.template Prop<&TControl::Constraints, &TControl::SetConstraints>(
      "Constraints", ClassTypeInfo<TSizeConstraints>);
  b.template Prop<&TWinControl::DockSite, &TWinControl::SetDockSite>("DockSite", TypeInfo_Boolean)
      .Default(false);
  b.template Prop<&TControl::DragCursor, &TControl::SetDragCursor>("DragCursor", TypeInfo_TCursor)
      .Default(crDrag);
  b.template Prop<&TControl::DragKind, &TControl::SetDragKind>("DragKind", TypeInfo_TDragKind)
      .Default(dkDrag);
  b.template Prop<&TControl::DragMode, &TControl::SetDragMode>("DragMode", TypeInfo_TDragMode)
      .Default(dmManual);
  b.template Prop<&TControl::Enabled, &TControl::SetEnabled>("Enabled", TypeInfo_Boolean)
      .Default(true);
  // A frame's colour has no default: it is written whenever it is its own
  // (not the parent's), clBtnFace too.
  if (parentBackground)
    b.template Prop<&TControl::Color, &TControl::SetColor>("Color", TypeInfo_TColor)
        .template StoredBy<&TControl::IsColorStored>();
  else
    b.template Prop<&TControl::Color, &TControl::SetColor>("Color", TypeInfo_TColor)
        .template StoredBy<&TControl::IsColorStored>()
        .Default(clBtnFace);
  // Ctl3D and Font have no fixed default: whether they are written is left to the control.
  b.template Prop<&TWinControl::Ctl3D, &TWinControl::SetCtl3D>("Ctl3D", TypeInfo_Boolean)
      .template StoredBy<&TWinControl::IsCtl3DStored>();
  b.template Prop<&TControl::Font, &TControl::SetFont>("Font", ClassTypeInfo<TFont>)
      .template StoredBy<&TControl::IsFontStored>();
  b.template Prop<&TWinControl::Padding, &TWinControl::SetPadding>("Padding",
                                                                   ClassTypeInfo<TPadding>);
  // The default follows the caller: true for frames and false for scroll boxes, so each writes
  // ParentBackground only when it differs from that.
  b.template Prop<&TWinControl::ParentBackground, &TWinControl::SetParentBackground>(
       "ParentBackground", TypeInfo_Boolean)
      .Default(parentBackground);
  b.template Prop<&TControl::ParentBiDiMode, &TControl::SetParentBiDiMode>("ParentBiDiMode",
                                                                           TypeInfo_Boolean)
      .Default(true);
  b.template Prop<&TControl::ParentColor, &TControl::SetParentColor>("ParentColor",
                                                                     TypeInfo_Boolean)
      .Default(true);
  b.template Prop<&TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D>("ParentCtl3D",
                                                                           TypeInfo_Boolean)
      .Default(true);
  b.template Prop<&TControl::ParentFont, &TControl::SetParentFont>("ParentFont", TypeInfo_Boolean)
      .Default(true);
  b.template Prop<&TControl::ParentShowHint, &TControl::SetParentShowHint>("ParentShowHint",
                                                                           TypeInfo_Boolean)
      .Default(true);
  b.template Prop<&TControl::PopupMenu, &TControl::SetPopupMenu>("PopupMenu",
                                                                 ClassTypeInfo<TPopupMenu>);
  b.template Prop<&TControl::ShowHint, &TControl::SetShowHint>("ShowHint", TypeInfo_Boolean)
      .template StoredBy<&TControl::IsShowHintStored>();
  // TabOrder defaults to -1.
  b.template Prop<&TWinControl::TabOrder, &TWinControl::SetTabOrder>("TabOrder", TypeInfo_TTabOrder)
      .Default(-1);
  b.template Prop<&TWinControl::TabStop, &TWinControl::SetTabStop>("TabStop", TypeInfo_Boolean)
      .Default(false);
  b.template Prop<&TControl::Visible, &TControl::SetVisible>("Visible", TypeInfo_Boolean)
      .Default(true);
  b.template Prop<&TControl::OnCanResize, &TControl::OnCanResize>("OnCanResize",
                                                                  TypeInfo_TCanResizeEvent);
  b.template Prop<&TControl::OnClick, &TControl::OnClick>("OnClick", TypeInfo_TNotifyEvent);
  b.template Prop<&TControl::OnConstrainedResize, &TControl::OnConstrainedResize>(
      "OnConstrainedResize", TypeInfo_TConstrainedResizeEvent);
  b.template Prop<&TControl::OnContextPopup, &TControl::OnContextPopup>(
      "OnContextPopup", TypeInfo_TContextPopupEvent);
  b.template Prop<&TControl::OnDblClick, &TControl::OnDblClick>("OnDblClick",
                                                                TypeInfo_TNotifyEvent);
  b.template Prop<&TWinControl::OnDockDrop, &TWinControl::OnDockDrop>("OnDockDrop",
                                                                      TypeInfo_TDockDropEvent);
  b.template Prop<&TWinControl::OnDockOver, &TWinControl::OnDockOver>("OnDockOver",
                                                                      TypeInfo_TDockOverEvent);
  b.template Prop<&TControl::OnDragDrop, &TControl::OnDragDrop>("OnDragDrop",
                                                                TypeInfo_TDragDropEvent);
  b.template Prop<&TControl::OnDragOver, &TControl::OnDragOver>("OnDragOver",
                                                                TypeInfo_TDragOverEvent);
  b.template Prop<&TControl::OnEndDock, &TControl::OnEndDock>("OnEndDock", TypeInfo_TEndDragEvent);
  b.template Prop<&TControl::OnEndDrag, &TControl::OnEndDrag>("OnEndDrag", TypeInfo_TEndDragEvent);
  b.template Prop<&TWinControl::OnEnter, &TWinControl::OnEnter>("OnEnter", TypeInfo_TNotifyEvent);
  b.template Prop<&TWinControl::OnExit, &TWinControl::OnExit>("OnExit", TypeInfo_TNotifyEvent);
  b.template Prop<&TWinControl::OnGetSiteInfo, &TWinControl::OnGetSiteInfo>(
      "OnGetSiteInfo", TypeInfo_TGetSiteInfoEvent);
  b.template Prop<&TControl::OnMouseDown, &TControl::OnMouseDown>("OnMouseDown",
                                                                  TypeInfo_TMouseEvent);
  b.template Prop<&TControl::OnMouseEnter, &TControl::OnMouseEnter>("OnMouseEnter",
                                                                    TypeInfo_TNotifyEvent);
  b.template Prop<&TControl::OnMouseLeave, &TControl::OnMouseLeave>("OnMouseLeave",
                                                                    TypeInfo_TNotifyEvent);
  b.template Prop<&TControl::OnMouseMove, &TControl::OnMouseMove>("OnMouseMove",
                                                                  TypeInfo_TMouseMoveEvent);
  b.template Prop<&TControl::OnMouseUp, &TControl::OnMouseUp>("OnMouseUp", TypeInfo_TMouseEvent);
  b.template Prop<&TControl::OnMouseWheel, &TControl::OnMouseWheel>("OnMouseWheel",
                                                                    TypeInfo_TMouseWheelEvent);
  b.template Prop<&TControl::OnResize, &TControl::OnResize>("OnResize", TypeInfo_TNotifyEvent);
  b.template Prop<&TControl::OnStartDock, &TControl::OnStartDock>("OnStartDock",
                                                                  TypeInfo_TStartDockEvent);
  b.template Prop<&TControl::OnStartDrag, &TControl::OnStartDrag>("OnStartDrag",
                                                                  TypeInfo_TStartDragEvent);
  b.template Prop<&TWinControl::OnUnDock, &TWinControl::OnUnDock>("OnUnDock",
                                                                  TypeInfo_TUnDockEvent);
}
}  // namespace

// Called with false: Color defaults to clBtnFace and ParentBackground to false.
IMPLEMENT_CLASS(TScrollBox) {
  DescribeContainer(b, false);
}
// TCustomFrame and TCustomForm publish nothing of their own; TFrame and TForm add the lists.
IMPLEMENT_CLASS(TCustomFrame) {}
// Called with true: Color has no default and ParentBackground defaults to true.
IMPLEMENT_CLASS(TFrame) {
  DescribeContainer(b, true);
}
IMPLEMENT_CLASS(TCustomForm) {}

// What a form streams, in the platform's order.
IMPLEMENT_CLASS(TForm) {
  b.Prop<&TCustomForm::ActiveControl, &TCustomForm::SetActiveControl>("ActiveControl",
                                                                      ClassTypeInfo<TWinControl>);
  b.Prop<&TControl::Align, &TControl::SetAlign>("Align", TypeInfo_TAlign).Default(alNone);
  b.Prop<&TCustomForm::AlphaBlend, &TCustomForm::SetAlphaBlend>("AlphaBlend", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TCustomForm::AlphaBlendValue, &TCustomForm::SetAlphaBlendValue>("AlphaBlendValue",
                                                                          TypeInfo_Byte)
      .Default(255);
  b.Prop<&TControl::Anchors, &TControl::SetAnchors>("Anchors", TypeInfo_TAnchors)
      .StoredBy<&TControl::IsAnchorsStored>();
  // Read through SetAutoScrollProp, which notes that the file gave a value; whether it is written
  // depends on the border style (IsAutoScrollStored).
  b.Prop<&TScrollingWinControl::AutoScroll, &TCustomForm::SetAutoScrollProp>("AutoScroll",
                                                                             TypeInfo_Boolean)
      .StoredBy<&TCustomForm::IsAutoScrollStored>();
  b.Prop<&TControl::AutoSize, &TControl::SetAutoSize>("AutoSize", TypeInfo_Boolean).Default(false);
  b.Prop<&TControl::BiDiMode, &TControl::SetBiDiMode>("BiDiMode", TypeInfo_TBiDiMode)
      .StoredBy<&TControl::IsBiDiModeStored>();
  b.Prop<&TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons>("BorderIcons",
                                                                  TypeInfo_TBorderIcons)
      .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
  b.Prop<&TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle>("BorderStyle",
                                                                  TypeInfo_TFormBorderStyle)
      .Default(bsSizeable);
  b.Prop<&TWinControl::BorderWidth, &TWinControl::SetBorderWidth>("BorderWidth", TypeInfo_Integer)
      .Default(0);
  b.Prop<&TControl::Caption, &TControl::SetCaption>("Caption", TypeInfo_TCaption);
  // ClientHeight and ClientWidth pass through the ...Prop accessors, which hold the values while
  // the form is read and apply them in Loaded.
  b.Prop<&TCustomForm::GetClientHeightProp, &TCustomForm::SetClientHeightProp>("ClientHeight",
                                                                               TypeInfo_Integer)
      .StoredBy<&TCustomForm::IsClientSizeStored>();
  b.Prop<&TCustomForm::GetClientWidthProp, &TCustomForm::SetClientWidthProp>("ClientWidth",
                                                                             TypeInfo_Integer)
      .StoredBy<&TCustomForm::IsClientSizeStored>();
  b.Prop<&TControl::Color, &TControl::SetColor>("Color", TypeInfo_TColor);
  b.Prop<&TCustomForm::TransparentColor, &TCustomForm::SetTransparentColor>("TransparentColor",
                                                                            TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TCustomForm::TransparentColorValue, &TCustomForm::SetTransparentColorValue>(
       "TransparentColorValue", TypeInfo_TColor)
      .Default(clBlack);
  b.Prop<&TControl::Constraints, &TControl::SetConstraints>("Constraints",
                                                            ClassTypeInfo<TSizeConstraints>);
  b.Prop<&TWinControl::Ctl3D, &TWinControl::SetCtl3D>("Ctl3D", TypeInfo_Boolean).Default(true);
  b.Prop<&TWinControl::UseDockManager, &TWinControl::SetUseDockManager>("UseDockManager",
                                                                        TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TCustomForm::DefaultMonitor, &TCustomForm::SetDefaultMonitor>("DefaultMonitor",
                                                                        TypeInfo_TDefaultMonitor)
      .Default(dmActiveForm);
  b.Prop<&TWinControl::DockSite, &TWinControl::SetDockSite>("DockSite", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TControl::DragKind, &TControl::SetDragKind>("DragKind", TypeInfo_TDragKind)
      .Default(dkDrag);
  b.Prop<&TControl::DragMode, &TControl::SetDragMode>("DragMode", TypeInfo_TDragMode)
      .Default(dmManual);
  b.Prop<&TControl::Enabled, &TControl::SetEnabled>("Enabled", TypeInfo_Boolean).Default(true);
  // ParentFont, Visible and Color match what the TCustomForm constructor sets: false, false and
  // clBtnFace.
  b.Prop<&TControl::ParentFont, &TControl::SetParentFont>("ParentFont", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TControl::Font, &TControl::SetFont>("Font", ClassTypeInfo<TFont>)
      .StoredBy<&TControl::IsFontStored>();
  b.Prop<&TCustomForm::FormStyle, &TCustomForm::SetFormStyle>("FormStyle", TypeInfo_TFormStyle)
      .Default(fsNormal);
  // Height and Width are written only in the cases IsFormSizeStored accepts.
  b.Prop<&TControl::Height, &TControl::SetHeight>("Height", TypeInfo_Integer)
      .StoredBy<&TCustomForm::IsFormSizeStored>();
  b.Prop<&TCustomForm::HelpFile, &TCustomForm::SetHelpFile>("HelpFile", TypeInfo_String);
  b.Prop<&TCustomForm::Icon, &TCustomForm::SetIcon>("Icon", ClassTypeInfo<TIcon>);
  b.Prop<&TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview>("KeyPreview", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TCustomForm::Menu, &TCustomForm::SetMenu>("Menu", ClassTypeInfo<TMainMenu>);
  b.Prop<&TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder>("OldCreateOrder",
                                                                        TypeInfo_Boolean);
  b.Prop<&TControl::ParentBiDiMode, &TControl::SetParentBiDiMode>("ParentBiDiMode",
                                                                  TypeInfo_Boolean)
      .Default(true);
  // Never written as a published property; DefineProperties reads and writes PixelsPerInch itself.
  b.Prop<&TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch>("PixelsPerInch",
                                                                      TypeInfo_Integer)
      .Stored(false);
  b.Prop<&TControl::PopupMenu, &TControl::SetPopupMenu>("PopupMenu", ClassTypeInfo<TPopupMenu>);
  // A form placed by position rules; PlaceOnScreen handles the centring values.
  b.Prop<&TCustomForm::Position, &TCustomForm::SetPosition>("Position", TypeInfo_TPosition)
      .Default(poDefaultPosOnly);
  b.Prop<&TCustomForm::PrintScale, &TCustomForm::SetPrintScale>("PrintScale", TypeInfo_TPrintScale)
      .Default(poProportional);
  b.Prop<&TCustomForm::Scaled, &TCustomForm::SetScaled>("Scaled", TypeInfo_Boolean).Default(true);
  b.Prop<&TCustomForm::ScreenSnap, &TCustomForm::SetScreenSnap>("ScreenSnap", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TControl::ShowHint, &TControl::SetShowHint>("ShowHint", TypeInfo_Boolean)
      .StoredBy<&TControl::IsShowHintStored>();
  b.Prop<&TCustomForm::SnapBuffer, &TCustomForm::SetSnapBuffer>("SnapBuffer", TypeInfo_Integer)
      .Default(10);
  b.Prop<&TControl::Visible, &TControl::SetVisible>("Visible", TypeInfo_Boolean).Default(false);
  b.Prop<&TControl::Width, &TControl::SetWidth>("Width", TypeInfo_Integer)
      .StoredBy<&TCustomForm::IsFormSizeStored>();
  b.Prop<&TCustomForm::WindowState, &TCustomForm::SetWindowState>("WindowState",
                                                                  TypeInfo_TWindowState)
      .Default(wsNormal);
  b.Prop<&TCustomForm::OnActivate, &TCustomForm::OnActivate>("OnActivate", TypeInfo_TNotifyEvent);
  b.Prop<&TControl::OnCanResize, &TControl::OnCanResize>("OnCanResize", TypeInfo_TCanResizeEvent);
  b.Prop<&TControl::OnClick, &TControl::OnClick>("OnClick", TypeInfo_TNotifyEvent);
  b.Prop<&TCustomForm::OnClose, &TCustomForm::OnClose>("OnClose", TypeInfo_TCloseEvent);
  b.Prop<&TCustomForm::OnCloseQuery, &TCustomForm::OnCloseQuery>("OnCloseQuery",
                                                                 TypeInfo_TCloseQueryEvent);
  b.Prop<&TControl::OnConstrainedResize, &TControl::OnConstrainedResize>(
      "OnConstrainedResize", TypeInfo_TConstrainedResizeEvent);
  b.Prop<&TControl::OnContextPopup, &TControl::OnContextPopup>("OnContextPopup",
                                                               TypeInfo_TContextPopupEvent);
  b.Prop<&TCustomForm::OnCreate, &TCustomForm::OnCreate>("OnCreate", TypeInfo_TNotifyEvent);
  b.Prop<&TControl::OnDblClick, &TControl::OnDblClick>("OnDblClick", TypeInfo_TNotifyEvent);
  b.Prop<&TCustomForm::OnDestroy, &TCustomForm::OnDestroy>("OnDestroy", TypeInfo_TNotifyEvent);
  b.Prop<&TCustomForm::OnDeactivate, &TCustomForm::OnDeactivate>("OnDeactivate",
                                                                 TypeInfo_TNotifyEvent);
  b.Prop<&TWinControl::OnDockDrop, &TWinControl::OnDockDrop>("OnDockDrop", TypeInfo_TDockDropEvent);
  b.Prop<&TWinControl::OnDockOver, &TWinControl::OnDockOver>("OnDockOver", TypeInfo_TDockOverEvent);
  b.Prop<&TControl::OnDragDrop, &TControl::OnDragDrop>("OnDragDrop", TypeInfo_TDragDropEvent);
  b.Prop<&TControl::OnDragOver, &TControl::OnDragOver>("OnDragOver", TypeInfo_TDragOverEvent);
  b.Prop<&TControl::OnEndDock, &TControl::OnEndDock>("OnEndDock", TypeInfo_TEndDragEvent);
  b.Prop<&TWinControl::OnGetSiteInfo, &TWinControl::OnGetSiteInfo>("OnGetSiteInfo",
                                                                   TypeInfo_TGetSiteInfoEvent);
  b.Prop<&TCustomForm::OnHide, &TCustomForm::OnHide>("OnHide", TypeInfo_TNotifyEvent);
  b.Prop<&TWinControl::OnKeyDown, &TWinControl::OnKeyDown>("OnKeyDown", TypeInfo_TKeyEvent);
  b.Prop<&TWinControl::OnKeyPress, &TWinControl::OnKeyPress>("OnKeyPress", TypeInfo_TKeyPressEvent);
  b.Prop<&TWinControl::OnKeyUp, &TWinControl::OnKeyUp>("OnKeyUp", TypeInfo_TKeyEvent);
  b.Prop<&TControl::OnMouseDown, &TControl::OnMouseDown>("OnMouseDown", TypeInfo_TMouseEvent);
  b.Prop<&TControl::OnMouseEnter, &TControl::OnMouseEnter>("OnMouseEnter", TypeInfo_TNotifyEvent);
  b.Prop<&TControl::OnMouseLeave, &TControl::OnMouseLeave>("OnMouseLeave", TypeInfo_TNotifyEvent);
  b.Prop<&TControl::OnMouseMove, &TControl::OnMouseMove>("OnMouseMove", TypeInfo_TMouseMoveEvent);
  b.Prop<&TControl::OnMouseUp, &TControl::OnMouseUp>("OnMouseUp", TypeInfo_TMouseEvent);
  b.Prop<&TControl::OnMouseWheel, &TControl::OnMouseWheel>("OnMouseWheel",
                                                           TypeInfo_TMouseWheelEvent);
  b.Prop<&TCustomForm::OnPaint, &TCustomForm::OnPaint>("OnPaint", TypeInfo_TNotifyEvent);
  b.Prop<&TControl::OnResize, &TControl::OnResize>("OnResize", TypeInfo_TNotifyEvent);
  b.Prop<&TCustomForm::OnShortCut, &TCustomForm::OnShortCut>("OnShortCut", TypeInfo_TShortCutEvent);
  b.Prop<&TCustomForm::OnShow, &TCustomForm::OnShow>("OnShow", TypeInfo_TNotifyEvent);
  b.Prop<&TControl::OnStartDock, &TControl::OnStartDock>("OnStartDock", TypeInfo_TStartDockEvent);
  b.Prop<&TWinControl::OnUnDock, &TWinControl::OnUnDock>("OnUnDock", TypeInfo_TUnDockEvent);
}

// A data module publishes only OldCreateOrder and its two events; its place in the designer goes
// through DefineProperties.
IMPLEMENT_CLASS(TDataModule) {
  b.Prop<&TDataModule::OldCreateOrder, &TDataModule::SetOldCreateOrder>("OldCreateOrder",
                                                                        TypeInfo_Boolean);
  b.Prop<&TDataModule::OnCreate, &TDataModule::OnCreate>("OnCreate", TypeInfo_TNotifyEvent);
  b.Prop<&TDataModule::OnDestroy, &TDataModule::OnDestroy>("OnDestroy", TypeInfo_TNotifyEvent);
}
IMPLEMENT_CLASS(TApplication) {}
IMPLEMENT_CLASS(TScreen) {}

// ---- TControlScrollBar ----------------------------------------------------------------------
void TControlScrollBar::Assign(TPersistent* source) {
  // Copies the fields directly and sets the position last, through SetPosition, so it is clamped
  // against the range just copied and the owning control scrolls to it.
  if (auto* s = dynamic_cast<TControlScrollBar*>(source)) {
    FIncrement = s->FIncrement;
    FMargin = s->FMargin;
    FRange = s->FRange;
    FTracking = s->FTracking;
    FVisible = s->FVisible;
    FButtonSize = s->FButtonSize;
    FColor = s->FColor;
    FParentColor = s->FParentColor;
    FSmooth = s->FSmooth;
    FSize = s->FSize;
    FStyle = s->FStyle;
    FThumbSize = s->FThumbSize;
    SetPosition(s->FPosition);
    return;
  }
  inherited::Assign(source);
}
// The owning control, as the persistent owner.
TPersistent* TControlScrollBar::GetOwner() const {
  return FControl;
}
// The length the bar scrolls over: client width for the horizontal bar, client height for the
// vertical one.
Integer TControlScrollBar::ControlSize() const {
  TRect r = FControl->GetClientRect();
  return FKind == sbHorizontal ? r.Width() : r.Height();
}
// A bar is needed only when it is visible and its range exceeds the client size: range 500 on a
// 400-pixel client shows it, range 400 does not.
bool TControlScrollBar::IsScrollBarVisible() const {
  return FVisible && FRange > ControlSize();
}
bool TControlScrollBar::IsRangeStored() const {
  return !FControl->AutoScroll();
}
// Negative ranges become 0; the position is not clamped again here.
void TControlScrollBar::SetRange(Integer v) {
  FRange = std::max(0, v);
  FControl->UpdateScrollBars();
}
void TControlScrollBar::SetVisible(bool v) {
  FVisible = v;
  FControl->UpdateScrollBars();
}
// Clamps to 0..Range-ControlSize and scrolls the children by the difference. Example: range 600 on
// a 400-pixel client gives a maximum of 200; going from 0 to a requested 250 sets 200 and scrolls
// by -200.
void TControlScrollBar::SetPosition(Integer v) {
  Integer maxPos = std::max(0, FRange - ControlSize());
  v = std::clamp(v, 0, maxPos);
  if (v == FPosition) return;
  Integer delta = FPosition - v;
  FPosition = v;
  if (FKind == sbHorizontal)
    FControl->ScrollBy(delta, 0);
  else
    FControl->ScrollBy(0, delta);
}
// The range becomes the farthest right or bottom edge of the children, converted back to
// unscrolled coordinates by adding FPosition, plus FMargin. Example: position 100 and a child at
// Left 250 with Width 100 give 450.
void TControlScrollBar::CalcAutoRange() {
  Integer extent = 0;
  for (Integer i = 0; i < FControl->ControlCount(); ++i) {
    TControl* c = FControl->Controls(i);
    // Hidden children count only in the designer.
    if (!c->Visible() && !c->IsDesigning()) continue;
    // Controls that follow the far edge or the centre do not widen the
    // range: they would move with it.
    TAnchors a = c->Anchors();
    bool fixedLeft = a.Contains(akLeft) && !a.Contains(akRight);
    bool fixedTop = a.Contains(akTop) && !a.Contains(akBottom);
    if (FKind == sbHorizontal && ((c->Align() == alNone && fixedLeft) || c->Align() == alLeft))
      extent = std::max(extent, c->Left() + c->Width() + FPosition);
    if (FKind == sbVertical && ((c->Align() == alNone && fixedTop) || c->Align() == alTop))
      extent = std::max(extent, c->Top() + c->Height() + FPosition);
  }
  // FCalcRange keeps the computed value and FRange is overwritten directly, without SetRange's
  // UpdateScrollBars.
  FCalcRange = extent + FMargin;
  FRange = FCalcRange;
}

// ---- TScrollingWinControl --------------------------------------------------------------------
TScrollingWinControl::TScrollingWinControl(TComponent* owner) : TWinControl(owner) {
  // Both bars are created before anything can call UpdateScrollBars, which dereferences them;
  // scrolling is on by default.
  FHorzScrollBar = std::make_unique<TControlScrollBar>(this, sbHorizontal);
  FVertScrollBar = std::make_unique<TControlScrollBar>(this, sbVertical);
  FAutoScroll = true;
}
TScrollingWinControl::~TScrollingWinControl() = default;

// Turning scrolling off zeroes both ranges directly and updates the bars once.
void TScrollingWinControl::SetAutoScroll(bool v) {
  if (FAutoScroll == v) return;
  FAutoScroll = v;
  if (!v) {
    FHorzScrollBar->FRange = 0;
    FVertScrollBar->FRange = 0;
  }
  UpdateScrollBars();
}

// Moves every child by (dx, dy) with alignment disabled and each child marked csAligning while it
// moves.
void TScrollingWinControl::ScrollBy(Integer dx, Integer dy) {
  if (dx == 0 && dy == 0) return;
  DisableAlign();
  for (Integer i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    c->FControlState.Include(csAligning);
    c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    c->FControlState.Exclude(csAligning);
  }
  // Scrolling moves the places the anchor rules keep.
  UpdateChildAnchorRules();
  FAlignLevel--;
  Invalidate();
}

// Scrolls by the smallest amount that brings the control's edges inside the client area. Example:
// a control at x=350, 100 wide, in a 400-wide client moves the position by +50; one at x=-30 moves
// it by -30.
void TScrollingWinControl::ScrollInView(TControl* control) {
  if (!control || !ContainsControl(control)) return;
  TPoint p = control->ClientToParent({0, 0}, this);
  TRect c = GetClientRect();
  if (p.X < 0)
    FHorzScrollBar->SetPosition(FHorzScrollBar->Position() + p.X);
  else if (p.X + control->Width() > c.Width())
    FHorzScrollBar->SetPosition(FHorzScrollBar->Position() + p.X + control->Width() - c.Width());
  if (p.Y < 0)
    FVertScrollBar->SetPosition(FVertScrollBar->Position() + p.Y);
  else if (p.Y + control->Height() > c.Height())
    FVertScrollBar->SetPosition(FVertScrollBar->Position() + p.Y + control->Height() - c.Height());
}

// Scroll bars take room from the client area once their range does not fit.
void TScrollingWinControl::UpdateScrollBars() {
  // FUpdatingScrollBars blocks re-entry while the ranges are computed; nothing happens while the
  // form is loading, and Loaded ends with a Realign.
  if (FUpdatingScrollBars || IsLoading()) return;
  FUpdatingScrollBars = true;
  if (FAutoScroll) {
    FHorzScrollBar->CalcAutoRange();
    FVertScrollBar->CalcAutoRange();
  }
  Cardinal style = WindowStyle();
  bool oldH = (style & WS_HSCROLL) != 0, oldV = (style & WS_VSCROLL) != 0;
  bool newH = FHorzScrollBar->IsScrollBarVisible(), newV = FVertScrollBar->IsScrollBarVisible();
  // A bar that appears narrows the client area, which may need the other bar.
  if (newH && !newV)
    newV = FVertScrollBar->Visible() &&
           FVertScrollBar->Range() > FVertScrollBar->ControlSize() - SM_CYHSCROLL;
  if (newV && !newH)
    newH = FHorzScrollBar->Visible() &&
           FHorzScrollBar->Range() > FHorzScrollBar->ControlSize() - SM_CXVSCROLL;
  // The guard is dropped before the style change, so an UpdateScrollBars reached from the Realign
  // below runs in full.
  FUpdatingScrollBars = false;
  if (FWindow) {
    ws::SetScrollInfo(FWindow, false, FHorzScrollBar->Range(), ClientWidth(),
                      FHorzScrollBar->Position());
    ws::SetScrollInfo(FWindow, true, FVertScrollBar->Range(), ClientHeight(),
                      FVertScrollBar->Position());
  }
  // The style changes only when a bar appears or goes away; without a window, FStyleValid false
  // makes the style be computed again later.
  if (oldH != newH || oldV != newV) {
    FScrollStyle = (newH ? static_cast<Cardinal>(WS_HSCROLL) : 0u) |
                   (newV ? static_cast<Cardinal>(WS_VSCROLL) : 0u);
    style = (style & ~(WS_HSCROLL | WS_VSCROLL)) | FScrollStyle;
    if (FWindow) {
      ws::SetStyle(FWindow, style, WindowExStyle());
    } else {
      FStyleValid = false;
    }
    Realign();
  }
}

// Adds nothing to TWinControl's insets.
TRect TScrollingWinControl::NonClientInsets() const {
  return TWinControl::NonClientInsets();
}

// A recreated window keeps the bars the last UpdateScrollBars chose.
void TScrollingWinControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.Style |= FScrollStyle;
}

// Every alignment is followed by a fresh look at the scroll bars.
void TScrollingWinControl::AlignControls(TControl* aControl, TRect& rect) {
  TWinControl::AlignControls(aControl, rect);
  UpdateScrollBars();
}

// Shifts the alignment area by the scroll offsets and stretches it to the ranges. Example: a
// 400-wide client with horizontal ScrollPos 100 and range 600 becomes Left -100, Right 500.
void TScrollingWinControl::AdjustClientRect(TRect& rect) {
  rect.Left -= FHorzScrollBar->ScrollPos();
  rect.Top -= FVertScrollBar->ScrollPos();
  rect.Right = std::max(rect.Right, rect.Left + FHorzScrollBar->Range());
  rect.Bottom = std::max(rect.Bottom, rect.Top + FVertScrollBar->Range());
}

// The codes are the standard scroll request codes: 0 and 1 step by Increment, 2 and 3 by a page
// (the client size), 4 and 5 go to the thumb position, 6 and 7 to the ends. The thumb position is
// the signed high word; other codes are ignored.
void TScrollingWinControl::WMScroll(TMessage& m, TScrollBarKind kind) {
  TControlScrollBar* bar = kind == sbHorizontal ? FHorzScrollBar.get() : FVertScrollBar.get();
  Integer code = LoWord(m.WParam), pos = static_cast<SmallInt>(HiWord(m.WParam));
  Integer page = bar->ControlSize();
  switch (code) {
    case 0:
      bar->SetPosition(bar->Position() - bar->Increment());
      break;
    case 1:
      bar->SetPosition(bar->Position() + bar->Increment());
      break;
    case 2:
      bar->SetPosition(bar->Position() - page);
      break;
    case 3:
      bar->SetPosition(bar->Position() + page);
      break;
    case 4:
    case 5:
      bar->SetPosition(pos);
      break;
    case 6:
      bar->SetPosition(0);
      break;
    case 7:
      bar->SetPosition(bar->Range());
      break;
    default:
      break;
  }
}

// Horizontal and vertical scroll messages go to WMScroll; every other message goes to TWinControl.
void TScrollingWinControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_HSCROLL:
      WMScroll(m, sbHorizontal);
      break;
    case WM_VSCROLL:
      WMScroll(m, sbVertical);
      break;
    default:
      TWinControl::Dispatch(m);
      break;
  }
}

// ---- TScrollBox ---------------------------------------------------------------------------------
TScrollBox::TScrollBox(TComponent* owner) : TScrollingWinControl(owner) {
  FControlStyle =
      TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  // A new scroll box is 185 by 41 pixels.
  FWidth = 185;
  FHeight = 41;
}
// The border style belongs to the window's creation parameters, so a change needs a new window.
void TScrollBox::SetBorderStyle(TFormBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  RecreateWnd();
}
// bsSingle is drawn as a client edge; other values add nothing.
void TScrollBox::CreateParams(TCreateParams& params) {
  TScrollingWinControl::CreateParams(params);
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

// ---- TCustomForm
// ----------------------------------------------------------------------------------
TCustomForm::TCustomForm(TComponent* owner) : TScrollingWinControl(owner) {
  // A new form is hidden, has its own font and colour (clBtnFace) and starts at 320 by 240. It
  // joins Screen's form list here and leaves it in the destructor.
  FControlStyle =
      TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FVisible = false;
  FParentColor = false;
  FParentFont = false;
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
  FIcon = std::make_unique<TIcon>();
  FWidth = 320;
  FHeight = 240;
  FExplicitWidth = FWidth;
  FExplicitHeight = FHeight;
  // fsCreating lasts until DoCreate, and while it holds a form still being read does not show (see
  // CM_VISIBLECHANGED).
  FFormState.Include(fsCreating);
  Screen->AddForm(this);
}

// OnDestroy fires only for a form whose DoCreate ran; the form leaves Application and Screen
// before its children are deleted.
TCustomForm::~TCustomForm() {
  Destroying();
  if (FCreated) DoDestroy();
  if (FDesigner) FDesigner = nullptr;
  if (Application->MainForm() == this) Application->SetMainForm(nullptr);
  Screen->RemoveForm(this);
  // Children go while this is still a form (their focus bookkeeping asks it).
  while (!FControls.empty() || !FWinControls.empty()) {
    // Windowed children go first, each time the last one in its list.
    TControl* c =
        !FWinControls.empty() ? static_cast<TControl*>(FWinControls.back()) : FControls.back();
    RemoveControl(c);
    delete c;
  }
  DestroyHandle();
  FCanvas.reset();
}

// Only stores the pointer; Notification and PaintWindow use it.
void TCustomForm::SetDesigner(IDesignerHook* designer) {
  FDesigner = designer;
}

// A form read with Visible true was not shown during loading; it shows here, right after OnCreate.
void TCustomForm::DoCreate() {
  FFormState.Exclude(fsCreating);
  FCreated = true;
  OnCreate(this);
  if (FVisible && !FShowing) Perform(CM_VISIBLECHANGED, 1, 0);
}

void TCustomForm::DoDestroy() {
  OnDestroy(this);
}

// On removal, clears each pointer the form keeps to the departing component; losing the menu drops
// the menu bar and realigns, because the client area changes.
void TCustomForm::Notification(TComponent* component, TOperation operation) {
  TScrollingWinControl::Notification(component, operation);
  if (operation == opRemove) {
    if (component == FMenu) {
      FMenu = nullptr;
      if (FWindow) ws::SetMenuBar(FWindow, nullptr);
      FStyleValid = false;
      Realign();
    }
    if (component == FActiveControl) FActiveControl = nullptr;
    if (component == FFocusedControl) FFocusedControl = nullptr;
  }
  // The designer follows the components of the root it designs.
  if (FDesigner && component && component->Owner() == this)
    FDesigner->Notification(component, operation);
}

// A form with a parent control, or with a parent window, becomes a child window; otherwise it is
// top-level. Example: bsDialog with all border icons gets WS_POPUP, WS_CAPTION and WS_SYSMENU,
// with the minimize and maximize boxes left out.
void TCustomForm::CreateParams(TCreateParams& params) {
  TScrollingWinControl::CreateParams(params);
  params.Style &= ~(WS_CHILD | WS_TABSTOP | WS_DISABLED);
  if (FParent) {
    params.Style |= WS_CHILD;
    params.WndParent = FParent->WindowHandle();
  } else {
    params.WndParent = FParentWindow;
    if (FParentWindow) params.Style |= WS_CHILD;
  }
  params.Style |= WS_CLIPCHILDREN;
  switch (FBorderStyle) {
    case bsNone:
      if (!FParent && !FParentWindow) params.Style |= WS_POPUP;
      break;
    case bsSingle:
    case bsToolWindow:
      params.Style |= WS_CAPTION | WS_BORDER;
      break;
    case bsSizeable:
    case bsSizeToolWin:
      params.Style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      params.Style |= WS_POPUP | WS_CAPTION;
      params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
  }
  if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin)
    params.ExStyle |= WS_EX_TOOLWINDOW;
  if (FBorderStyle != bsNone) {
    if (FBorderIcons.Contains(biSystemMenu)) params.Style |= WS_SYSMENU;
    if (FBorderIcons.Contains(biMinimize) && FBorderStyle != bsDialog)
      params.Style |= WS_MINIMIZEBOX;
    if (FBorderIcons.Contains(biMaximize) && FBorderStyle != bsDialog)
      params.Style |= WS_MAXIMIZEBOX;
  }
  if (FFormStyle == fsStayOnTop) params.ExStyle |= WS_EX_TOPMOST;
}

// The menu bar counts only when the menu has items; BorderWidth adds to each side, so 4 widens
// every inset by 4.
TRect TCustomForm::NonClientInsets() const {
  TMainMenu* m = Menu();
  bool hasMenu = m && m->Items()->Count() > 0;
  TRect r = GetNonClientInsets(WindowStyle(), WindowExStyle(), hasMenu);
  r.Left += FBorderWidth;
  r.Top += FBorderWidth;
  r.Right += FBorderWidth;
  r.Bottom += FBorderWidth;
  return r;
}

// Runs on each new window, so RecreateWnd keeps the menu bar and opacity.
void TCustomForm::CreateWndFinished() {
  if (TMainMenu* m = Menu()) ws::SetMenuBar(FWindow, m);
  if (FAlphaBlend) ws::SetOpacity(FWindow, FAlphaBlendValue);
}

// FMenu is only ever set through SetMenu, which takes a TMainMenu*.
TMainMenu* TCustomForm::Menu() const {
  return static_cast<TMainMenu*>(FMenu);
}

// Moves the free notification from the old menu to the new one before MenuChanged updates the
// window.
void TCustomForm::SetMenu(TMainMenu* v) {
  if (FMenu == v) return;
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenu = v;
  if (v) v->FreeNotification(this);
  MenuChanged();
}

// The menu bar lives in the non-client area: changing it changes the
// client height, not the outer size.
void TCustomForm::MenuChanged() {
  // Nothing happens during loading; otherwise the client rectangle is compared before and after,
  // and the form realigns only when it changed.
  if (IsLoading()) return;
  TRect oldClient = GetClientRect();
  FStyleValid = false;
  if (FWindow) {
    ws::SetMenuBar(FWindow, Menu());
    ws::SetGeometry(FWindow, BoundsRect());
  }
  if (!(GetClientRect() == oldClient)) Realign();
  Invalidate();
}

void TCustomForm::SetIcon(TIcon* v) {
  FIcon->Assign(v);
}

// The window is recreated only outside the designer; Realign runs either way.
void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  // The border style decides the scrolling unless a form file said otherwise.
  if (!IsLoading() || !FAutoScrollRead) FAutoScroll = (v == bsSizeable || v == bsSizeToolWin);
  FStyleValid = false;
  if (!IsDesigning()) RecreateWnd();
  Realign();
}

// Like SetFormStyle below: stored, then the window is recreated outside the designer.
void TCustomForm::SetBorderIcons(TBorderIcons v) {
  if (FBorderIcons == v) return;
  FBorderIcons = v;
  FStyleValid = false;
  if (!IsDesigning()) RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle v) {
  if (FFormStyle == v) return;
  FFormStyle = v;
  FStyleValid = false;
  if (!IsDesigning()) RecreateWnd();
}

// Applied at once only to a showing form with a window; otherwise it waits, and CM_VISIBLECHANGED
// applies it when the form shows.
void TCustomForm::SetWindowState(TWindowState v) {
  if (FWindowState == v) return;
  TWindowState old = FWindowState;
  FWindowState = v;
  if (!IsDesigning() && FShowing && FWindow) ApplyWindowState(old);
}

// A maximized form fills the work area and gets its normal bounds back
// when restored; minimizing is the window system's. The main form takes
// the whole program with it (Application's OnMinimize/OnRestore).
void TCustomForm::ApplyWindowState(TWindowState old) {
  // The restore bounds are saved only when leaving wsNormal, so going from maximized to minimized
  // keeps the bounds from before maximizing.
  if (old == wsNormal) FRestoreBounds = BoundsRect();
  switch (FWindowState) {
    case wsMaximized:
      ws::SetShowState(FWindow, SIZE_RESTORED);
      SetBoundsRect(ws::WorkArea());
      break;
    case wsMinimized:
      ws::SetShowState(FWindow, SIZE_MINIMIZED);
      break;
    case wsNormal:
      ws::SetShowState(FWindow, SIZE_RESTORED);
      if (!FRestoreBounds.IsEmpty()) SetBoundsRect(FRestoreBounds);
      break;
  }
  if (Application->MainForm() == this) {
    if (FWindowState == wsMinimized)
      Application->Minimize();
    else if (old == wsMinimized)
      Application->Restore();
  }
}

// The window system minimized or restored the window.
void TCustomForm::WMSizeState(TMessage& m) {
  // Only SIZE_MINIMIZED and a SIZE_RESTORED that ends a minimized state change WindowState here.
  if (m.WParam == SIZE_MINIMIZED && FWindowState != wsMinimized) {
    TWindowState old = FWindowState;
    if (old == wsNormal) FRestoreBounds = BoundsRect();
    FWindowState = wsMinimized;
    if (Application->MainForm() == this) Application->Minimize();
  } else if (m.WParam == SIZE_RESTORED && FWindowState == wsMinimized) {
    FWindowState = wsNormal;
    if (Application->MainForm() == this) Application->Restore();
  }
}

// Turning blending off sets full opacity (255) instead of leaving the last value.
void TCustomForm::SetAlphaBlend(bool v) {
  FAlphaBlend = v;
  if (FWindow) ws::SetOpacity(FWindow, v ? FAlphaBlendValue : 255);
}

// The new value reaches the window only while blending is on.
void TCustomForm::SetAlphaBlendValue(Byte v) {
  FAlphaBlendValue = v;
  if (FWindow && FAlphaBlend) ws::SetOpacity(FWindow, v);
}

// The outer size is written for a scrolling form or when either range is non-zero.
bool TCustomForm::IsFormSizeStored() const {
  return FAutoScroll || FHorzScrollBar->Range() != 0 || FVertScrollBar->Range() != 0;
}

// Without the Loaded flag, AutoScroll is written only when it differs from what the border style
// implies: false on a bsSizeable form, true on a bsDialog form. With the flag, it is written only
// when true.
bool TCustomForm::IsAutoScrollStored() const {
  if (FAutoScrollOffByDefault) return FAutoScroll;
  return FAutoScroll != (FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin);
}

// FAutoScrollRead stops SetBorderStyle and Loaded from replacing the value read from the file.
void TCustomForm::SetAutoScrollProp(bool v) {
  if (IsLoading()) FAutoScrollRead = true;
  SetAutoScroll(v);
}

// While the form is read, the value waits in FPendingClientSize and Loaded applies it once the
// rest of the form is read.
void TCustomForm::SetClientWidthProp(Integer v) {
  if (FControlState.Contains(csReadingState)) {
    FPendingClientSize.X = v;
    return;
  }
  SetClientWidth(v);
}

void TCustomForm::SetClientHeightProp(Integer v) {
  if (FControlState.Contains(csReadingState)) {
    FPendingClientSize.Y = v;
    return;
  }
  SetClientHeight(v);
}

// Without a stored value: a font height of -11 gives h=11 and 11 + 15/6 = 13.
Integer TCustomForm::TextHeight() const {
  if (FTextHeight > 0) return FTextHeight;
  // The height of the font's characters on a 96-dpi screen.
  Integer h = FFont->GetHeight();
  if (h < 0) h = -h;
  return h + (h + 4) / 6;
}

// Clears what the previous read left, and re-enables alignment on failure as well as on success.
void TCustomForm::ReadState(TReader& reader) {
  FPendingClientSize = {-1, -1};
  FAutoScrollRead = false;
  DisableAlign();
  try {
    TScrollingWinControl::ReadState(reader);
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
}

void TCustomForm::Loaded() {
  // A sizeable form stored by its client size without saying AutoScroll
  // comes from a writer whose forms do not scroll by default; it is
  // written back the same way. Decided before the first alignment, which
  // would compute scroll ranges for a scrolling form.
  if ((FPendingClientSize.X >= 0 || FPendingClientSize.Y >= 0) && !FAutoScrollRead && FAutoScroll) {
    FAutoScroll = false;
    FAutoScrollOffByDefault = true;
  }
  // Base loading runs after AutoScroll is decided and before the stored client size is applied.
  TScrollingWinControl::Loaded();
  FStyleValid = false;
  // A dimension missing from the file keeps the current one: only ClientWidth 500 sets a width of
  // 500 and leaves the height as it is.
  if (FPendingClientSize.X >= 0 || FPendingClientSize.Y >= 0) {
    Integer w = FPendingClientSize.X >= 0 ? FPendingClientSize.X : ClientWidth();
    Integer h = FPendingClientSize.Y >= 0 ? FPendingClientSize.Y : ClientHeight();
    FPendingClientSize = {-1, -1};
    SetClientSize(w, h);
  }
  ScaleToScreen();
  Realign();
}

// A running form read from a file made at another screen resolution is
// scaled to this screen's when Scaled is on: its client size, children and
// font. Only forms read to run are (their resource, or ScaleOnLoad set):
// designed forms and forms read by tools keep the file's values.
void TCustomForm::ScaleToScreen() {
  // Values are scaled by screen/file pixels per inch, rounded to nearest. Example: file at 120,
  // screen at 96: 300 becomes (300*96 + 60) / 120 = 240. The Int64 product keeps large sizes from
  // overflowing.
  Integer screenPpi = Screen->PixelsPerInch();
  if (!FScaleOnLoad || !FScaled || IsDesigning() || FPixelsPerInch <= 0 ||
      FPixelsPerInch == screenPpi)
    return;
  Integer m = screenPpi, d = FPixelsPerInch;
  auto scale = [m, d](Integer v) {
    return static_cast<Integer>((static_cast<Int64>(v) * m + d / 2) / d);
  };
  // The target client size is taken before the children and font change.
  Integer cw = scale(ClientWidth()), ch = scale(ClientHeight());
  DisableAlign();
  try {
    for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->ChangeScale(m, d);
    // Font heights are stored negative here: -16 at 120 to 96 gives -scale(16) = -13. A font
    // inherited from the parent is left alone.
    if (!FParentFont) FFont->SetHeight(-scale(-FFont->GetHeight()));
    FHorzScrollBar->SetRange(scale(FHorzScrollBar->Range()));
    FVertScrollBar->SetRange(scale(FVertScrollBar->Range()));
    ScaleDesignSize(m, d);
    SetClientSize(cw, ch);
    UpdateChildAnchorRules();
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
  if (FTextHeight > 0) FTextHeight = scale(FTextHeight);
  // Recording the screen value makes a repeated call return early.
  FPixelsPerInch = screenPpi;
}

// PixelsPerInch and TextHeight follow the published properties and events.
void TCustomForm::DefineProperties(TFiler* filer) {
  // PixelsPerInch and TextHeight are always written, TextHeight as TextHeight() computes it;
  // IgnoreFontProperty is read and thrown away and never written.
  TScrollingWinControl::DefineProperties(filer);
  filer->DefineProperty(
      "PixelsPerInch", [this](TReader& r) { FPixelsPerInch = r.ReadInteger(); },
      [this](TWriter& w) { w.WriteInteger(FPixelsPerInch); }, true);
  filer->DefineProperty(
      "TextHeight", [this](TReader& r) { FTextHeight = r.ReadInteger(); },
      [this](TWriter& w) { w.WriteInteger(TextHeight()); }, true);
  filer->DefineProperty(
      "IgnoreFontProperty", [](TReader& r) { r.ReadBoolean(); }, [](TWriter&) {}, false);
}

// A form lists its controls (by parent, in z-order) and then the
// components it owns that have no parent of their own.
void TCustomForm::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // The parentless components are listed only when the form itself is the root being written.
  TScrollingWinControl::GetChildren(proc, root);
  if (root == this) {
    for (TComponent* c : ComponentList())
      if (!c->HasParent()) proc(c);
  }
}

// Controls reorder through the base class. Other components count order among parentless
// components only, in ComponentList order; an order beyond their count changes nothing.
void TCustomForm::SetChildOrder(TComponent* child, Integer order) {
  if (dynamic_cast<TControl*>(child)) {
    TScrollingWinControl::SetChildOrder(child, order);
    return;
  }
  Integer pos = 0;
  for (TComponent* c : ComponentList()) {
    if (c->HasParent()) continue;
    if (order == 0) {
      child->SetComponentIndex(pos);
      return;
    }
    --order;
    ++pos;
  }
}

// Becomes visible through SetVisible, then moves to the front if it is showing.
void TCustomForm::Show() {
  SetVisible(true);
  BringToFrontWindow();
}

void TCustomForm::Hide() {
  SetVisible(false);
}

// Does nothing before the form has a window and is showing.
void TCustomForm::BringToFrontWindow() {
  if (FWindow && FShowing) {
    ws::SetZOrder(FWindow, true);
    Screen->FormToFront(this);
  }
}

// Only top-level forms outside the designer are placed. Example: a 320 by 240 form centred on a
// 1920 by 1080 screen goes to (800, 420). Owner centring falls back to the main form when the
// owner is no form, and nothing moves when the reference is missing or is this form.
void TCustomForm::PlaceOnScreen() {
  if (FParent || FParentWindow || IsDesigning()) return;
  Integer sw = ws::ScreenWidth(), sh = ws::ScreenHeight();
  switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
      SetBounds((sw - FWidth) / 2, (sh - FHeight) / 2, FWidth, FHeight);
      break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      TCustomForm* ref = Application->MainForm();
      if (FPosition == poOwnerFormCenter) {
        if (auto* o = dynamic_cast<TCustomForm*>(Owner())) ref = o;
      }
      if (ref && ref != this)
        SetBounds(ref->Left() + (ref->Width() - FWidth) / 2,
                  ref->Top() + (ref->Height() - FHeight) / 2, FWidth, FHeight);
      break;
    }
    default:
      break;
  }
  FPosition = FPosition == poDesigned ? poDesigned : FPosition;
}

void TCustomForm::ShowingChanged() {}

void TCustomForm::DoShow() {
  OnShow(this);
}
void TCustomForm::DoHide() {
  OnHide(this);
}

void TCustomForm::Activate() {
  OnActivate(this);
}
void TCustomForm::Deactivate() {
  OnDeactivate(this);
}

// Closing is allowed unless OnCloseQuery says otherwise.
bool TCustomForm::CloseQuery() {
  bool canClose = true;
  OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::DoClose(TCloseAction& action) {
  OnClose(this, action);
}

// A modal form only sets mrCancel; ShowModal's loop then runs CloseQuery and OnClose. For the main
// form any action but caNone ends the program; caFree releases the form.
void TCustomForm::Close() {
  if (FFormState.Contains(fsModal)) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  if (Application->MainForm() == this) {
    Application->Terminate();
    Hide();
  } else if (action == caHide) {
    Hide();
  } else if (action == caMinimize) {
    SetWindowState(wsMinimized);
  } else {
    Release();
  }
}

// Deletion waits for the posted CM_RELEASE, so the code that called Release can still return
// through this form.
void TCustomForm::Release() {
  Hide();
  PostMessage(Handle(), CM_RELEASE, 0, 0);
}

// Dispatch returns straight after this call, because the form no longer exists.
void TCustomForm::CMRelease(TMessage& m) {
  delete this;
}

// Refuses forms that are visible, disabled, already modal or MDI children. Guard clears fsModal
// and calls ModalFinished on every way out, exceptions included.
TModalResult TCustomForm::ShowModal() {
  if (FVisible || !FEnabled || FFormState.Contains(fsModal) || FFormStyle == fsMDIChild)
    throw EInvalidOperation("Cannot make a visible window modal");
  // Whoever holds the capture is told to cancel first; the drag manager's capture window, for one,
  // ends its drag on WM_CANCELMODE.
  if (HWND cap = GetCapture()) SendMessage(cap, WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  FFormState.Include(fsModal);
  Application->ModalStarted();
  FModalResult = mrNone;
  struct Guard {
    TCustomForm* F;
    ~Guard() {
      F->FFormState.Exclude(fsModal);
      Application->ModalFinished();
    }
  } guard{this};
  // The form that was active gets its activation back when this one goes,
  // also where no window manager hands it back.
  TCustomForm* wasActive = Screen->ActiveForm();
  // The previously active form is held through TComponentRef, not a raw pointer.
  TComponentRef previous;
  if (wasActive != this) previous.Set(wasActive);
  Show();
  if (FWindow) ws::SetModal(FWindow, true);
  TModalAnswer answer;
  bool queued = ModalSeam::Take("ShowModal", Name(), answer);
  try {
    // With a queued answer, pending messages run first; a result they set wins over the queued
    // one.
    if (queued) {
      Application->ProcessMessages();
      if (FModalResult == mrNone) FModalResult = answer.Result;
    }
    for (;;) {
      if (FModalResult == mrNone) {
        bool answered = ModalSeam::RunModalLoop(
            [this] { return FModalResult != mrNone || Application->Terminated(); }, "ShowModal",
            Name());
        // The modal loop came back without a result or a terminated application.
        if (!answered) throw EModalNotAnswered("No answer for the modal form '" + Name() + "'");
        // Ending the program while the form is open counts as Cancel.
        if (Application->Terminated() && FModalResult == mrNone) FModalResult = mrCancel;
      }
      // Closing a modal form asks as a close does; caNone keeps it open.
      TCloseAction action = caHide;
      if (CloseQuery()) {
        DoClose(action);
        if (action != caNone) break;
      }
      // A refused close clears the result and waits again; a queued answer can be used only once,
      // so refusing it throws.
      FModalResult = mrNone;
      if (queued) throw EModalNotAnswered("The modal form '" + Name() + "' refused to close");
    }
  } catch (...) {
    // On an exception the form stops being modal and hides before the exception goes on.
    if (FWindow) ws::SetModal(FWindow, false);
    Hide();
    throw;
  }
  if (FWindow) ws::SetModal(FWindow, false);
  Hide();
  // Activation goes back to the earlier form only if it still exists, has a window and is visible.
  if (auto* back = static_cast<TCustomForm*>(previous.Get());
      back && back->FWindow && back->Visible())
    ws::Activate(back->FWindow);
  return FModalResult;
}

// Outside loading the control must be a descendant of this form. The focus moves at once only when
// the form is active and the control can take it.
void TCustomForm::SetActiveControl(TWinControl* v) {
  if (FActiveControl == v) return;
  if (v && !IsLoading()) {
    if (v == this || GetParentForm(v) != this) throw EInvalidOperation("Invalid active control");
  }
  if (FActiveControl) FActiveControl->RemoveFreeNotification(this);
  FActiveControl = v;
  if (v) v->FreeNotification(this);
  if (v && !IsLoading() && FActive && v->CanFocus()) FocusControl(v);
}

// Returns false during destruction. The form itself can hold the focus but never becomes the
// active control.
bool TCustomForm::SetFocusedControl(TWinControl* control) {
  if (IsDestroying()) return false;
  if (control == FFocusedControl) {
    if (control != this) FActiveControl = control;
    return true;
  }
  TWinControl* old = FFocusedControl;
  FFocusedControl = control;
  if (control != this) {
    if (FActiveControl) FActiveControl->RemoveFreeNotification(this);
    FActiveControl = control;
    if (control) control->FreeNotification(this);
  }
  if (control) control->FreeNotification(this);
  Screen->SetActiveForm(this);
  Screen->SetActiveControl(control);
  // Exit the old chain up to the common parent, enter the new one downwards.
  std::vector<TWinControl*> oldChain, newChain;
  for (TWinControl* c = old; c && c != this; c = c->Parent()) oldChain.push_back(c);
  for (TWinControl* c = control; c && c != this; c = c->Parent()) newChain.push_back(c);
  while (!oldChain.empty() && !newChain.empty() && oldChain.back() == newChain.back()) {
    oldChain.pop_back();
    newChain.pop_back();
  }
  if (!IsDesigning()) {
    for (TWinControl* c : oldChain) c->Perform(CM_EXIT, 0, 0);
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) (*it)->Perform(CM_ENTER, 0, 0);
  }
  Perform(CM_FOCUSCHANGED, 0, PtrToLParam(static_cast<TControl*>(control)));
  return true;
}

// A form that is not showing only remembers the control as active. A showing form that cannot
// focus it remembers it and throws.
void TCustomForm::FocusControl(TWinControl* control) {
  if (!control) return;
  bool wasActive = FActive;
  (void)wasActive;
  if (!FShowing || !control->CanFocus()) {
    if (control != this) SetActiveControl(control);
    if (!FShowing) return;
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  }
  control->HandleNeeded();
  ws::SetFocus(control->Window());
  if (FFocusedControl != control) SetFocusedControl(control);
}

// Called when control is hidden or removed: the active control moves to control's parent, or to
// none when that parent is the form; the focused control and Screen's active control move only
// when removing.
void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
  if (removing && control->ContainsControl(FFocusedControl)) FFocusedControl = control->Parent();
  if (control->ContainsControl(FActiveControl)) {
    TWinControl* p = control->Parent();
    SetActiveControlSafe(p && p != this ? p : nullptr);
  }
  if (removing && Screen->ActiveControl() && control->ContainsControl(Screen->ActiveControl()))
    Screen->SetActiveControl(nullptr);
}

// Unlike SetActiveControl: no check that the control belongs to the form, and no focus change.
void TCustomForm::SetActiveControlSafe(TWinControl* v) {
  if (FActiveControl) FActiveControl->RemoveFreeNotification(this);
  FActiveControl = v;
  if (v) v->FreeNotification(this);
}

bool TCustomForm::CanFocus() const {
  return FVisible && FEnabled;
}

// Throws when the form is not showing; otherwise activates the window and focuses the active
// control, or the form itself when that control cannot take focus.
void TCustomForm::SetFocus() {
  if (!FShowing) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  ws::Activate(FWindow);
  if (FActiveControl && FActiveControl->CanFocus())
    FocusControl(FActiveControl);
  else
    SetFocusedControl(this);
}

// Asks, in order: OnShortCut, the main menu, the action lists the form owns, then F10 with no
// shift keys for the menu bar.
bool TCustomForm::IsShortCut(Word key, TShiftState shift) {
  if (OnShortCut.Assigned()) {
    // Only the key code goes in, as WParam; the LParam key data stays 0.
    TMessage m{WM_KEYDOWN, key, 0, 0};
    bool handled = false;
    OnShortCut(m, handled);
    if (handled) return true;
  }
  if (TMainMenu* menu = Menu()) {
    if (menu->IsShortCut(key, shift)) return true;
  }
  for (TComponent* c : ComponentList()) {
    if (auto* al = dynamic_cast<TCustomActionList*>(c)) {
      if (al->IsShortCut(key, shift)) return true;
    }
  }
  // F10 opens the menu bar, as on every desktop.
  if (key == VK_F10 && shift.Empty() && Menu() && FWindow) return ws::ActivateMenuBar(FWindow);
  return false;
}

void TCustomForm::Paint() {
  OnPaint(this);
}

// The canvas wraps the paint DC only during the paint, and is unbound again even when a handler
// throws.
void TCustomForm::PaintWindow(HDC dc) {
  FCanvas->FreeHandle();
  FCanvas->SetHandle(dc);
  try {
    FCanvas->Font()->Assign(FFont.get());
    FCanvas->Brush()->SetColor(FColor);
    if (FDesigner && IsDesigning()) FDesigner->PaintGrid();
    Paint();
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    throw;
  }
  FCanvas->SetHandle(nullptr);
}

void TCustomForm::WMClose(TMessage& m) {
  Close();
}

// Sends CM_ACTIVATE or CM_DEACTIVATE only when the state changes, then lets the default handling
// run.
void TCustomForm::WMActivate(TMessage& m) {
  bool active = LoWord(m.WParam) != WA_INACTIVE;
  if (!IsDesigning() || true) {
    if (active && !FActive) {
      Perform(CM_ACTIVATE, 0, 0);
    } else if (!active && FActive) {
      Perform(CM_DEACTIVATE, 0, 0);
    }
  }
  DefaultHandler(m);
}

// A failed attempt to focus the active control is swallowed, so OnActivate still fires.
void TCustomForm::CMActivate(TMessage& m) {
  FActive = true;
  Screen->SetActiveForm(this);
  if (!IsDesigning()) {
    if (FActiveControl && FActiveControl->CanFocus() && FFocusedControl != FActiveControl) {
      try {
        FocusControl(FActiveControl);
      } catch (const EInvalidOperation&) {
      }
    }
    Activate();
  }
}

void TCustomForm::CMDeactivate(TMessage& m) {
  FActive = false;
  if (!IsDesigning()) Deactivate();
}

// Tab and arrows move the focus; Enter and Escape go to the controls that
// want them (default and cancel buttons).
void TCustomForm::CMDialogKeyForm(TMessage& m) {
  // Alt and Ctrl combinations are broadcast to the controls. m.Result 1 marks a key as used: Tab
  // (Shift reverses), and arrows inside the active control's parent.
  Word key = static_cast<Word>(m.WParam);
  TShiftState shift = KeyDataToShiftState(m.LParam);
  if (shift.Contains(ssAlt) || shift.Contains(ssCtrl)) {
    Broadcast(m);
    return;
  }
  switch (key) {
    case VK_TAB:
      SelectNext(FActiveControl, !shift.Contains(ssShift), true);
      m.Result = 1;
      return;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (FActiveControl && FActiveControl->Parent()) {
        FActiveControl->Parent()->SelectNext(FActiveControl, key == VK_RIGHT || key == VK_DOWN,
                                             false);
        m.Result = 1;
      }
      return;
    default:
      Broadcast(m);
      return;
  }
}

namespace {
// Offers an action to a control and its parents, then to the whole tree.
bool RouteAction(TCustomForm* form, TBasicAction* action, bool execute) {
  // Asks the designer first when it is an action target, then the active control, then the form;
  // the first that handles the action ends the search.
  auto offer = [&](TControl* c) {
    return execute ? c->ExecuteAction(action) : c->UpdateAction(action);
  };
  if (IDesignerHook* d = form->Designer()) {
    if (auto* t = dynamic_cast<IActionTarget*>(d)) {
      if (execute ? t->ExecuteAction(action) : t->UpdateAction(action)) return true;
    }
  }
  if (TWinControl* ac = form->ActiveControl()) {
    if (offer(ac)) return true;
  }
  if (offer(form)) return true;
  return false;
}
}  // namespace

// CMActionExecute and CMActionUpdate return 1 in m.Result when some receiver handled the action.
void TCustomForm::CMActionExecute(TMessage& m) {
  m.Result = RouteAction(this, LParamToPtr<TBasicAction>(m.LParam), true) ? 1 : 0;
}

void TCustomForm::CMActionUpdate(TMessage& m) {
  m.Result = RouteAction(this, LParamToPtr<TBasicAction>(m.LParam), false) ? 1 : 0;
}

void TCustomForm::WMNCHitTest(TMessage& m) {
  DefaultHandler(m);
}

// Outside the designer, focus arriving at the form is passed on to its active control when that
// control can take it and has a window.
void TCustomForm::WndProc(TMessage& m) {
  if (m.Msg == WM_SETFOCUS && !IsDesigning()) {
    // Focus arriving at the form goes on to its active control.
    if (FActiveControl && FActiveControl != this && FActiveControl->CanFocus() &&
        FActiveControl->Window()) {
      ws::SetFocus(FActiveControl->Window());
      return;
    }
  }
  TScrollingWinControl::WndProc(m);
}

// CM_RELEASE returns at once because the form is deleted by then; WM_SIZE reaches WMSizeState only
// for top-level forms.
void TCustomForm::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_SIZE:
      if (!FParent) WMSizeState(m);
      TScrollingWinControl::Dispatch(m);
      break;
    case WM_CLOSE:
      WMClose(m);
      break;
    case WM_ACTIVATE:
      WMActivate(m);
      break;
    case CM_ACTIVATE:
      CMActivate(m);
      break;
    case CM_DEACTIVATE:
      CMDeactivate(m);
      break;
    case CM_DIALOGKEY:
      CMDialogKeyForm(m);
      break;
    case CM_ACTIONEXECUTE:
      CMActionExecute(m);
      break;
    case CM_ACTIONUPDATE:
      CMActionUpdate(m);
      break;
    case CM_RELEASE:
      CMRelease(m);
      return;
    case CM_MENUCHANGED:
      MenuChanged();
      break;
    case CM_VISIBLECHANGED:
      // A form inside another control shows and hides like a control and fires OnShow or OnHide
      // afterwards.
      if (FParent || FParentWindow) {
        TScrollingWinControl::Dispatch(m);
        if (FVisible)
          DoShow();
        else
          DoHide();
        break;
      }
      if (FVisible) {
        // Showing is put off while the form is still being created from a file; DoCreate shows it
        // afterwards.
        if (FFormState.Contains(fsCreating) && !FCreated && IsLoading()) break;
        HandleNeeded();
        if (!FShowing) {
          // OnShow fires before placement, so a handler that resizes the form is centred with its
          // new size; the window appears only after the children know they are showing.
          DoShow();
          PlaceOnScreen();
          FShowing = true;
          for (TWinControl* c : FWinControls) c->UpdateShowing();
          ws::SetGeometry(FWindow, BoundsRect());
          ws::SetVisible(FWindow, true);
          if (FWindowState != wsNormal && !IsDesigning()) ApplyWindowState(wsNormal);
          Screen->FormToFront(this);
          if (!(WindowExStyle() & WS_EX_NOACTIVATE)) ws::Activate(FWindow);
          Perform(CM_SHOWINGCHANGED, 0, 0);
        }
      } else if (FShowing) {
        // OnHide fires while the form still counts as showing, and a hidden active form is also
        // deactivated.
        DoHide();
        FShowing = false;
        if (FWindow) ws::SetVisible(FWindow, false);
        for (TWinControl* c : FWinControls) c->UpdateShowing();
        if (FActive) Perform(CM_DEACTIVATE, 0, 0);
        Perform(CM_SHOWINGCHANGED, 0, 0);
      }
      break;
    default:
      TScrollingWinControl::Dispatch(m);
      break;
  }
}

void TCustomForm::DefaultHandler(TMessage& m) {
  TScrollingWinControl::DefaultHandler(m);
}

// ---- Frames and data modules
// -----------------------------------------------------------------------
TCustomFrame::TCustomFrame(TComponent* owner) : TScrollingWinControl(owner) {
  // Frames take their background from the parent and start at 320 by 240.
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents,
                                csSetCaption,      csDoubleClicks, csParentBackground};
  FParentBackground = true;
  FWidth = 320;
  FHeight = 240;
}

// Same rule as the form: parentless components are listed only for the frame as root.
void TCustomFrame::GetChildren(const TGetChildProc& proc, TComponent* root) {
  TScrollingWinControl::GetChildren(proc, root);
  if (root == this) {
    for (TComponent* c : ComponentList())
      if (!c->HasParent()) proc(c);
  }
}

void TCustomFrame::SetParent(TWinControl* value) {
  TScrollingWinControl::SetParent(value);
  if (value && !FParentColor) return;
}

// A frame designed inside a form reports to that form's designer.
IDesignerNotify* TCustomFrame::GetDesignerNotify() const {
  // Returns nothing outside the designer or when the frame sits in no form.
  if (!IsDesigning()) return nullptr;
  TCustomForm* form = GetParentForm(this);
  return form ? form->Designer() : nullptr;
}

// Registered with Screen here and removed in the destructor.
TDataModule::TDataModule(TComponent* owner) : TComponent(owner) {
  Screen->AddDataModule(this);
}

// Unlike a form, OnDestroy fires whether or not DoCreate ran.
TDataModule::~TDataModule() {
  Destroying();
  OnDestroy(this);
  Screen->RemoveDataModule(this);
}

void TDataModule::DoCreate() {
  OnCreate(this);
}

// Passes the designer only notifications about components this module owns.
void TDataModule::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (FDesigner && component && component->Owner() == this)
    FDesigner->Notification(component, operation);
}

// Lists its parentless components only when it is itself the root.
void TDataModule::GetChildren(const TGetChildProc& proc, TComponent* root) {
  if (root != this) return;
  for (TComponent* c : ComponentList())
    if (!c->HasParent()) proc(c);
}

// The data module's place in the designer travels as Left/Top/Height/Width.
void TDataModule::DefineProperties(TFiler* filer) {
  // Height and Width are always written; the offsets only when non-zero.
  TComponent::DefineProperties(filer);
  filer->DefineProperty(
      "Height", [this](TReader& r) { FDesignSize.Y = r.ReadInteger(); },
      [this](TWriter& w) { w.WriteInteger(FDesignSize.Y); }, true);
  filer->DefineProperty(
      "HorizontalOffset", [this](TReader& r) { FDesignOffset.X = r.ReadInteger(); },
      [this](TWriter& w) { w.WriteInteger(FDesignOffset.X); }, FDesignOffset.X != 0);
  filer->DefineProperty(
      "VerticalOffset", [this](TReader& r) { FDesignOffset.Y = r.ReadInteger(); },
      [this](TWriter& w) { w.WriteInteger(FDesignOffset.Y); }, FDesignOffset.Y != 0);
  filer->DefineProperty(
      "Width", [this](TReader& r) { FDesignSize.X = r.ReadInteger(); },
      [this](TWriter& w) { w.WriteInteger(FDesignSize.X); }, true);
}

// ---- Form resources
// ------------------------------------------------------------------------------
bool InitInheritedComponent(TComponent* instance, TClass rootAncestor) {
  // Reads one resource per class between the instance's class and rootAncestor, base-most first,
  // so a derived form's values override its ancestor's. Example: TForm2 derived from TForm1 reads
  // TForm1's resource, then TForm2's. A class without a resource is skipped; the result says
  // whether any was read.
  std::vector<TClass> chain;
  for (TClass c = instance->ClassType(); c && c != rootAncestor; c = c->Parent) chain.push_back(c);
  bool found = false;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    TResourceStream* stream = nullptr;
    try {
      stream = new TResourceStream((*it)->ClassName, RT_RCDATA);
    } catch (const EResNotFound&) {
      continue;
    }
    // The stream is freed even when reading throws.
    std::unique_ptr<TResourceStream> guard(stream);
    // A form of the running program is scaled to the screen's resolution.
    if (auto* form = dynamic_cast<TCustomForm*>(instance)) form->SetScaleOnLoad(true);
    ReadComponentFromStream(*stream, instance);
    found = true;
  }
  return found;
}

// ---- TApplication
// ---------------------------------------------------------------------------------------
TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  ws::EnsureApplication();
}

// The reference is set before the resources are read, so OnCreate can already use it. The first
// form created becomes the main form; data modules never do.
void TApplication::CreateForm(TClass formClass, void* ref) {
  ws::EnsureApplication();
  if (!formClass->NewComponent)
    throw EInvalidOperation("Invalid class type " + formClass->ClassName);
  TComponent* c = formClass->NewComponent(this);
  if (ref) *static_cast<TComponent**>(ref) = c;
  if (auto* f = dynamic_cast<TCustomForm*>(c)) {
    InitInheritedComponent(f, TForm::StaticClass());
    f->DoCreate();
    if (!FMainForm) FMainForm = f;
  } else if (auto* d = dynamic_cast<TDataModule*>(c)) {
    InitInheritedComponent(d, TDataModule::StaticClass());
    d->DoCreate();
  }
}

// The loop ends when Terminate is called or when the main form is hidden.
void TApplication::Run() {
  ws::EnsureApplication();
  if (FMainForm) FMainForm->Show();
  while (!FTerminated) {
    HandleMessage();
    if (FMainForm && !FMainForm->Visible()) FTerminated = true;
  }
}

// Also closes open menus and wakes a blocked wait, so the loop sees the flag.
void TApplication::Terminate() {
  FTerminated = true;
  ws::CloseMenus();
  ws::WakeUp();
}

void TApplication::ProcessMessages() {
  ws::EnsureApplication();
  ws::ProcessMessages();
}

// Idle work runs before each wait for a message.
void TApplication::HandleMessage() {
  ws::EnsureApplication();
  DoIdle();
  ws::WaitAndHandleMessage();
}

// FInIdle stops nested idle runs; an exception is reported, and the flag is cleared before
// HandleException.
void TApplication::DoIdle() {
  if (FInIdle) return;
  FInIdle = true;
  try {
    UpdateVisibleActions();
    for (auto& h : IdleHandlers) h();
    bool done = true;
    OnIdle(this, done);
  } catch (...) {
    FInIdle = false;
    HandleException();
    return;
  }
  FInIdle = false;
}

// For each showing, enabled form: every control down the tree, the main menu's items, and every
// action list the form owns.
void TApplication::UpdateVisibleActions() {
  for (Integer i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* f = Screen->Forms(i);
    if (!f->Showing() || !f->Enabled()) continue;
    std::function<void(TControl*)> visit = [&](TControl* c) {
      c->InitiateAction();
      if (auto* w = dynamic_cast<TWinControl*>(c))
        for (Integer j = 0; j < w->ControlCount(); ++j) visit(w->Controls(j));
    };
    visit(f);
    if (TMainMenu* m = f->Menu()) m->Items()->InitiateAction();
    // Actions of the form's action lists update too, with or without clients.
    for (TComponent* c : f->ComponentList())
      if (auto* al = dynamic_cast<TCustomActionList*>(c)) al->UpdateActions();
  }
}

String TApplication::ExeName() const {
  return ws::ExecutablePath();
}

bool TApplication::Active() const {
  return Screen->ActiveForm() != nullptr;
}

// EAbort is silent. An OnException handler gets non-Exception errors wrapped with their what()
// text; without a handler the error box shows.
void TApplication::HandleException(const std::exception& e) {
  if (dynamic_cast<const EAbort*>(&e)) return;
  if (OnException.Assigned()) {
    if (auto* ex = dynamic_cast<const Exception*>(&e)) {
      OnException(this, *ex);
      return;
    }
    Exception wrapped(e.what());
    OnException(this, wrapped);
    return;
  }
  ShowException(e);
}

// Rethrows the exception being handled, so it must be called inside a catch block; anything not
// derived from std::exception is reported as "Unknown exception".
void TApplication::HandleException() {
  try {
    throw;
  } catch (const std::exception& e) {
    HandleException(e);
  } catch (...) {
    Exception unknown("Unknown exception");
    HandleException(unknown);
  }
}

// The standard error box: the message, with a full stop added.
void TApplication::ShowException(const std::exception& e) {
  // A full stop goes on when the last character sorts after '.': "Disk full" and "Why?" get one,
  // "Done." and "Stop!" do not. An empty title becomes "Error".
  String msg = e.what();
  if (!msg.empty() && msg.back() > '.') msg += '.';
  String title = FTitle.empty() ? "Error" : FTitle;
  TModalAnswer answer;
  // Without a display and with no answer waiting, the box is recorded with mrOk and printed to
  // stderr.
  if (ws::IsHeadless() && !ModalSeam::Peek("ErrorBox")) {
    // Nobody can press OK: the box is recorded and reported, never blocks.
    ModalSeam::Record("ErrorBox", title, msg, mrOk);
    std::fprintf(stderr, "Unanswered error box: %s\n", msg.c_str());
    return;
  }
  // A failure to show the box is printed to stderr, not thrown.
  try {
    MessageBoxKind("ErrorBox", msg, title, MB_OK | MB_ICONSTOP);
  } catch (const std::exception& nested) {
    std::fprintf(stderr, "Error box failed: %s\n", nested.what());
  }
}

// An empty caption becomes the application title.
Integer TApplication::MessageBox(const String& text, const String& caption, Cardinal flags) {
  return MessageBoxKind("MessageBox", text, caption.empty() ? FTitle : caption, flags);
}

// A queued answer comes first. Without one, a headless or non-interactive session throws;
// otherwise the real box runs between ModalStarted and ModalFinished, also when it throws.
Integer TApplication::MessageBoxKind(const String& kind, const String& text, const String& caption,
                                     Cardinal flags) {
  TModalAnswer answer;
  if (ModalSeam::Take(kind, text, answer, caption)) return answer.Result;
  if (ws::IsHeadless() || !ModalSeam::IsInteractive())
    throw EModalNotAnswered("No answer queued for the message box '" + text + "'");
  ModalStarted();
  Integer r = 0;
  try {
    r = ws::ShowMessageBox(text, caption, flags);
  } catch (...) {
    ModalFinished();
    throw;
  }
  ModalFinished();
  return r;
}

// OnHint fires only when the text changes.
void TApplication::SetHint(const String& v) {
  if (FHint == v) return;
  FHint = v;
  OnHint(this);
}

// Turning hints off also cancels any pending or showing hint.
void TApplication::SetShowHint(bool v) {
  FShowHint = v;
  if (!v) CancelHint();
}

void TApplication::CancelHintFor(TControl* control) {
  if (FHintControl == control) CancelHint();
}

void TApplication::CancelHint() {
  FHintControl = nullptr;
  if (FHintTimer) FHintTimer->SetEnabled(false);
  HideHint();
}

void TApplication::HideHint() {
  if (FHintWindow && FHintShowing) FHintWindow->ReleaseHandle();
  FHintShowing = false;
}

namespace {
// The control whose hint shows: the first with a hint up the parent chain.
TControl* HintSource(TControl* c) {
  while (c && c->Hint().empty()) c = c->Parent();
  // Returns nullptr when no control up the chain has a hint.
  return c;
}
// Example: "Open|Opens a file" gives "Open" here and "Opens a file" from LongHint; without '|'
// both return the whole text.
String ShortHint(const String& h) {
  auto p = h.find('|');
  return p == String::npos ? h : h.substr(0, p);
}
String LongHint(const String& h) {
  auto p = h.find('|');
  return p == String::npos ? h : h.substr(p + 1);
}
}  // namespace

// The status hint (LongHint) updates on every mouse message; the popup timer restarts only when
// the hint source changes, and waits FHintPause.
void TApplication::HintMouseMessage(TControl* control, TMessage& message) {
  if (control->IsDesigning()) return;
  TControl* src = HintSource(control);
  SetHint(src ? LongHint(src->Hint()) : String());
  if (src == FHintControl) return;
  CancelHint();
  if (!FShowHint || !src || !src->ShowHint() || ShortHint(src->Hint()).empty()) return;
  FHintControl = src;
  if (!FHintTimer) {
    FHintTimer = new TTimer(this);
    FHintTimer->OnTimerProc = [this] { HintTimerExpired(); };
  }
  FHintTimer->SetEnabled(false);
  FHintTimer->SetInterval(FHintPause);
  FHintTimer->SetEnabled(true);
}

// The one timer serves two waits: before a hint shows (FHintPause) and while it shows
// (FHintHidePause).
void TApplication::HintTimerExpired() {
  if (!FHintControl) {
    FHintTimer->SetEnabled(false);
    return;
  }
  if (FHintShowing) {
    // The hide pause ran out.
    CancelHint();
    return;
  }
  TPoint p;
  GetCursorPos(p);
  ActivateHint(p);
}

// A non-zero CM_HINTSHOW reply, an action's DoHint returning false, or OnShowHint can each stop
// the hint. The window goes 20 pixels below the cursor, and the timer switches to the hide pause.
void TApplication::ActivateHint(TPoint cursorPos) {
  if (!FHintControl) return;
  if (!FHintWindow) {
    FHintWindow = new THintWindow(this);
  }
  FHintWindow->SetColor(FHintColor);
  String text = ShortHint(FHintControl->Hint());
  TMessage show{CM_HINTSHOW, 0, 0, 0};
  FHintControl->WindowProc(show);
  if (show.Result != 0) return;
  // The control's action and the application may change or refuse the hint.
  if (auto* action = dynamic_cast<TCustomAction*>(FHintControl->Action())) {
    if (!action->DoHint(text)) return;
  }
  bool canShow = true;
  OnShowHint(text, canShow);
  if (!canShow) return;
  TRect r = FHintWindow->CalcHintRect(Screen->Width(), text, nullptr);
  Integer x = cursorPos.X, y = cursorPos.Y + 20;
  FHintWindow->ActivateHint(Bounds(x, y, r.Width(), r.Height()), text);
  FHintShowing = true;
  FHintCursorPos = cursorPos;
  FHintTimer->SetEnabled(false);
  FHintTimer->SetInterval(FHintHidePause);
  FHintTimer->SetEnabled(true);
}

// The events fire only when the state changes.
void TApplication::SetActive(bool active) {
  if (FActive == active) return;
  FActive = active;
  if (active)
    OnActivate(this);
  else
    OnDeactivate(this);
}

// FMinimized stops the recursion: minimizing the main form below calls ApplyWindowState, which
// calls Minimize again and returns at once. Only visible top-level forms are minimized.
void TApplication::Minimize() {
  if (FMinimized) return;
  FMinimized = true;
  for (Integer i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* f = Screen->Forms(i);
    if (f->Visible() && !f->Parent() && f->WindowState() != wsMinimized)
      f->SetWindowState(wsMinimized);
  }
  OnMinimize(this);
}

// Restores every minimized top-level form, visible or not, again guarded by FMinimized.
void TApplication::Restore() {
  if (!FMinimized) return;
  FMinimized = false;
  for (Integer i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* f = Screen->Forms(i);
    if (!f->Parent() && f->WindowState() == wsMinimized) f->SetWindowState(wsNormal);
  }
  OnRestore(this);
}

bool TApplication::IsShortCut(TMessage& message) {
  bool handled = false;
  OnShortCut(message, handled);
  return handled;
}

bool TApplication::ProcessMessageHook(TMessage& message) {
  bool handled = false;
  OnMessage(message, handled);
  return handled;
}

// callHelp is passed to the handler but not used afterwards; without a handler the result is
// false.
bool TApplication::HelpCommand(Word command, Integer data) {
  bool callHelp = true, result = false;
  OnHelp(command, data, callHelp, result);
  return result;
}

bool TApplication::HelpContext(Integer context) {
  return HelpCommand(HELP_CONTEXT, context);
}

// The keyword is kept in FLastHelpKeyword; the command itself carries 0.
bool TApplication::HelpKeyword(const String& keyword) {
  FLastHelpKeyword = keyword;
  return HelpCommand(HELP_COMMAND, 0);
}

// The old control gets CM_MOUSELEAVE before the new one gets CM_MOUSEENTER.
void TApplication::SetMouseControl(TControl* control) {
  if (FMouseControl == control) return;
  TControl* old = FMouseControl;
  FMouseControl = control;
  if (old) {
    old->RemoveFreeNotification(this);
    old->Perform(CM_MOUSELEAVE, 0, 0);
  }
  if (control) {
    control->FreeNotification(this);
    control->Perform(CM_MOUSEENTER, 0, 0);
  }
}

// Clears each pointer to a component being removed; a departing hint control also cancels its
// hint.
void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FMouseControl) FMouseControl = nullptr;
  if (component == FHintControl) CancelHint();
  if (component == FMainForm) FMainForm = nullptr;
  if (component == FHintWindow) FHintWindow = nullptr;
  if (component == FHintTimer) FHintTimer = nullptr;
}

bool TApplication::ExecuteAction(TBasicAction* action) {
  bool handled = false;
  OnActionExecute(action, handled);
  return handled;
}

bool TApplication::UpdateAction(TBasicAction* action) {
  bool handled = false;
  OnActionUpdate(action, handled);
  return handled;
}

// ---- TScreen
// -------------------------------------------------------------------------------------------------
TScreen::TScreen(TComponent* owner) : TComponent(owner) {
  // The three system fonts exist from construction.
  FHintFont = std::make_unique<TFont>();
  FMenuFont = std::make_unique<TFont>();
  FIconFont = std::make_unique<TFont>();
}

TScreen::~TScreen() = default;

void TScreen::SetCursor(TCursor v) {
  if (FCursor == v) return;
  FCursor = v;
  ws::SetGlobalCursor(v);
}

Integer TScreen::Width() const {
  return ws::ScreenWidth();
}
Integer TScreen::Height() const {
  return ws::ScreenHeight();
}
TRect TScreen::WorkAreaRect() const {
  return ws::WorkArea();
}

// Fetched on first use and cached; an empty result is fetched again on the next call.
const std::vector<String>& TScreen::Fonts() const {
  if (FFonts.empty()) FFonts = ws::FontFamilies();
  return FFonts;
}

// New forms go to the end; FormToFront moves a form to index 0.
void TScreen::AddForm(TCustomForm* f) {
  FForms.push_back(f);
}
// Clears the active form (firing OnActiveFormChange) and an active control that belongs to the
// form.
void TScreen::RemoveForm(TCustomForm* f) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), f), FForms.end());
  if (FActiveForm == f) {
    FActiveForm = nullptr;
    OnActiveFormChange(this);
  }
  if (FActiveControl && GetParentForm(FActiveControl) == f) FActiveControl = nullptr;
}
void TScreen::AddDataModule(TDataModule* d) {
  FDataModules.push_back(d);
}
void TScreen::RemoveDataModule(TDataModule* d) {
  FDataModules.erase(std::remove(FDataModules.begin(), FDataModules.end(), d), FDataModules.end());
}
// Fronts the form and fires OnActiveFormChange, only when the active form changes.
void TScreen::SetActiveForm(TCustomForm* f) {
  if (FActiveForm == f) return;
  FActiveForm = f;
  if (f) FormToFront(f);
  OnActiveFormChange(this);
}
void TScreen::SetActiveControl(TWinControl* c) {
  if (FActiveControl == c) return;
  FActiveControl = c;
  OnActiveControlChange(this);
}
// Example: [A, B, C] with C fronted becomes [C, A, B]; a form already first, or not listed, stays
// put.
void TScreen::FormToFront(TCustomForm* f) {
  auto it = std::find(FForms.begin(), FForms.end(), f);
  if (it == FForms.end() || it == FForms.begin()) return;
  FForms.erase(it);
  FForms.insert(FForms.begin(), f);
}

// ---- Globals
// -------------------------------------------------------------------------------------------------
namespace {
TApplication* gApplication = nullptr;
TScreen* gScreen = nullptr;
}  // namespace

// First use registers the forms classes and creates the application.
TApplication* TApplicationRef::operator->() const {
  if (!gApplication) {
    RegisterFormsClasses();
    gApplication = new TApplication(nullptr);
  }
  return gApplication;
}
TApplicationRef::operator TApplication*() const {
  return operator->();
}
// Created on first use; nothing here deletes it.
TScreen* TScreenRef::operator->() const {
  if (!gScreen) gScreen = new TScreen(nullptr);
  return gScreen;
}
TScreenRef::operator TScreen*() const {
  return operator->();
}

const TApplicationRef Application{};
const TScreenRef Screen{};

// Runs once; registers the classes forms depend on before the four form classes.
void RegisterFormsClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterControlsClasses();
  RegisterMenusClasses();
  RegisterActnListClasses();
  RegisterImgListClasses();
  RegisterTimerClasses();
  RegisterDialogsClasses();
  RegisterClasses({TForm::StaticClass(), TFrame::StaticClass(), TDataModule::StaticClass(),
                   TScrollBox::StaticClass()});
}
