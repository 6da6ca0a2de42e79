// Panels and the registration of the ExtCtrls classes.
#include "platform/ui/stdctrls/ExtCtrls.h"

#include <algorithm>

#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/StdDescribe.h"

using namespace stddescribe;

IMPLEMENT_CLASS(TCustomPanel) {}
IMPLEMENT_CLASS(TPanel) {
  Std(b, {"Align"});
  b.Prop<&TCustomPanel::Alignment, &TCustomPanel::SetAlignment>("Alignment", TypeInfo_TAlignment).Default(taCenter);
  Std(b, {"Anchors"});
  PubAutoSize(b, false);
  Bevels(b, {"BevelEdges"});
  b.Prop<&TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner>("BevelInner", TypeInfo_TBevelCut).Default(bvNone);
  Bevels(b, {"BevelKind"});
  b.Prop<&TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter>("BevelOuter", TypeInfo_TBevelCut).Default(bvRaised);
  b.Prop<&TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth>("BevelWidth", TypeInfo_TBevelWidth).Default(1);
  Std(b, {"BiDiMode", "BorderWidth"});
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

// ---- TCustomPanel -----------------------------------------------------------------------------------------
TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                csDoubleClicks, csReplicatable, csParentBackground};
  FParentColor = false;
  FParentBackground = true;
  FUseDockManager = true;
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
  SetBounds(0, 0, 185, 41);
}

void TCustomPanel::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

// The border width of a panel lies inside its client area, between its
// bevels (the platform draws it there); only the window border is outside.
TRect TCustomPanel::NonClientInsets() const { return GetNonClientInsets(WindowStyle(), WindowExStyle(), false); }

Integer TCustomPanel::BevelSize() const {
  Integer s = BorderWidth();
  if (FBevelOuter != bvNone) s += FBevelWidth;
  if (FBevelInner != bvNone) s += FBevelWidth;
  return s;
}

void TCustomPanel::AdjustClientRect(TRect& rect) {
  inherited::AdjustClientRect(rect);
  Integer s = BevelSize();
  rect.Left += s;
  rect.Top += s;
  rect.Right -= s;
  rect.Bottom -= s;
}

void TCustomPanel::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  Invalidate();
}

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
  if (FBevelWidth == v || v < 1) return;
  FBevelWidth = v;
  Realign();
  Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  RecreateWnd();
}

TRect TCustomPanel::CaptionRect() const {
  TRect r = GetClientRect();
  Integer s = BevelSize();
  r.Left += s;
  r.Top += s;
  r.Right -= s;
  r.Bottom -= s;
  return r;
}

void TCustomPanel::Paint() {
  TCanvas* c = Canvas();
  TRect r = GetClientRect();
  auto bevel = [&](TPanelBevel cut) {
    TColor top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
    TColor bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
    Frame3D(c, r, top, bottom, FBevelWidth);
  };
  if (FBevelOuter != bvNone) bevel(FBevelOuter);
  if (BorderWidth() > 0) Frame3D(c, r, Color(), Color(), BorderWidth());
  if (FBevelInner != bvNone) bevel(FBevelInner);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  if (Caption().empty()) return;
  c->Brush()->SetStyle(bsClear);
  c->Font()->Assign(Font());
  if (!Enabled()) c->Font()->SetColor(clGrayText);
  c->DrawText(Caption(), r, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | AlignmentFlags(FAlignment));
}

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

// ---- Registration ------------------------------------------------------------------------------------------
void RegisterExtCtrlsClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterStdCtrlsClasses();
  RegisterClasses({TPanel::StaticClass()});
}
