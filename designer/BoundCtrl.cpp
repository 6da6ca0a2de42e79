#include "designer/BoundCtrl.h"

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/StdTypes.h"

DEFINE_TYPEINFO(TypeInfo_TMarkerShape, MakeEnumType("TMarkerShape", {"msReactangle", "msCircle", "msRoundRect"}))

IMPLEMENT_CLASS(TzBoundCtrl) {
  b.Prop<&TzBoundCtrl::Color, &TzBoundCtrl::SetColor>("Color", TypeInfo_TColor).Default(0);
  b.Prop<&TzBoundCtrl::GrabSize, &TzBoundCtrl::SetGrabSize>("GrabSize", TypeInfo_Integer).Default(7);
  b.Prop<&TzBoundCtrl::MarkerShape, &TzBoundCtrl::SetMarkerShape>("MarkerShape", TypeInfo_TMarkerShape)
      .Default(msRoundRect);
  b.Prop<&TzBoundCtrl::Bitmap, &TzBoundCtrl::SetBitmap>("Bitmap", ClassTypeInfo<TBitmap>);
  b.Prop<&TzBoundCtrl::Visible, &TzBoundCtrl::SetVisible>("Visible", TypeInfo_Boolean).Default(true);
  b.Prop<&TzBoundCtrl::Local, &TzBoundCtrl::SetLocal>("Local", TypeInfo_Boolean).Default(true);
  b.Prop<&TzBoundCtrl::DrawMultSel, &TzBoundCtrl::SetDrawMultSel>("DrawMultSel", TypeInfo_Boolean).Default(true);
}

TzBoundCtrl::TzBoundCtrl(TPersistent* owner) : FOwner(owner), FBitmap(std::make_unique<TBitmap>()) {
  try {
    FBitmap->LoadFromResourceName("BDSSELMARK");
  } catch (...) {
    FBitmap->Assign(nullptr);  // handles are drawn in Color then
  }
}

TzBoundCtrl::~TzBoundCtrl() = default;

void TzBoundCtrl::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TzBoundCtrl*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  FColor = other->FColor;
  FGrabSize = other->FGrabSize;
  FBitmap->Assign(other->FBitmap.get());
  FMarkerShape = other->FMarkerShape;
  Changed(true);
}

void TzBoundCtrl::SetColor(TColor v) {
  if (v == FColor) return;
  FColor = v;
  Changed(false);
}

void TzBoundCtrl::SetGrabSize(Integer v) {
  if (v < 0 || v > 50 || v == FGrabSize) return;
  FGrabSize = v;
  Changed(true);
}

void TzBoundCtrl::SetMarkerShape(TMarkerShape v) {
  if (v == FMarkerShape) return;
  FMarkerShape = v;
  Changed(true);
}

void TzBoundCtrl::SetBitmap(TBitmap* v) {
  FBitmap->Assign(v);
  Changed(false);
}

void TzBoundCtrl::SetVisible(bool v) {
  if (v == FVisible) return;
  FVisible = v;
  Changed(true);
}

void TzBoundCtrl::SetLocal(bool v) {
  if (v == FLocal) return;
  FLocal = v;
  Changed(true);
}

void TzBoundCtrl::SetDrawMultSel(bool v) {
  if (v == FDrawMultSel) return;
  FDrawMultSel = v;
  Changed(false);
}

void TzBoundCtrl::SetLockedLook(bool v) {
  if (v == FLocked) return;
  FLocked = v;
  Changed(false);
}
