/*
 * Keeps a designer's grab-handle settings and up to eight TSmallRect handle windows, held in slots
 * 1..8. Each setter ignores an unchanged value and then calls Changed. Changed either frees the
 * windows (settings that alter handle size, shape or visibility) or only refreshes cursors and
 * repaints, then reports through OnChanged so the owner can call PlaceHandle again. A handle
 * window's destruction reaches HandleGone, which nulls its slot, so the freeing loops delete
 * without clearing.
 */
#include "designer/BoundCtrl.h"

#include "designer/GrabHandles.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/StdTypes.h"
#include "platform/ui/WinApi.h"

DEFINE_TYPEINFO(TypeInfo_TMarkerShape,
                MakeEnumType("TMarkerShape", {"msReactangle", "msCircle", "msRoundRect"}))

IMPLEMENT_CLASS(TzBoundCtrl) {
  // These defaults equal the header's field initializers; keep the two in step when changing
  // either.
  b.Prop<&TzBoundCtrl::Color, &TzBoundCtrl::SetColor>("Color", TypeInfo_TColor).Default(0);
  b.Prop<&TzBoundCtrl::GrabSize, &TzBoundCtrl::SetGrabSize>("GrabSize", TypeInfo_Integer)
      .Default(7);
  b.Prop<&TzBoundCtrl::MarkerShape, &TzBoundCtrl::SetMarkerShape>("MarkerShape",
                                                                  TypeInfo_TMarkerShape)
      .Default(msRoundRect);
  b.Prop<&TzBoundCtrl::Bitmap, &TzBoundCtrl::SetBitmap>("Bitmap", ClassTypeInfo<TBitmap>);
  b.Prop<&TzBoundCtrl::Visible, &TzBoundCtrl::SetVisible>("Visible", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TzBoundCtrl::Local, &TzBoundCtrl::SetLocal>("Local", TypeInfo_Boolean).Default(true);
  b.Prop<&TzBoundCtrl::DrawMultSel, &TzBoundCtrl::SetDrawMultSel>("DrawMultSel", TypeInfo_Boolean)
      .Default(true);
}

// If the resource bitmap cannot be loaded, the bitmap is left empty instead of failing
// construction.
TzBoundCtrl::TzBoundCtrl(TPersistent* owner) : FOwner(owner), FBitmap(std::make_unique<TBitmap>()) {
  try {
    FBitmap->LoadFromResourceName("BDSSELMARK");
  } catch (...) {
    FBitmap->Assign(nullptr);  // handles are drawn in Color then
  }
}

TzBoundCtrl::~TzBoundCtrl() {
  // Each slot is nulled before its handle is detached and deleted, so HandleGone running during
  // that delete finds nothing left to clear. A handle already being destroyed is only detached,
  // never deleted a second time.
  for (TSmallRect*& h : FHandles) {
    if (!h) continue;
    TSmallRect* handle = h;
    h = nullptr;
    handle->Detach();
    if (!handle->IsDestroying()) delete handle;
  }
}

void TzBoundCtrl::Changed(bool replace) {
  if (replace)
    FreeHandles();
  else
    InvalidateHandles();
  if (OnChanged) OnChanged(replace);
}

// ---- Marked control and handle windows ------------------------------------------------------

void TzBoundCtrl::SetMarkedControl(TControl* control) {
  // The old windows survive only when both controls exist and share a parent. Going from no
  // control to a button always frees them.
  TControl* old = FMarked;
  if (!control || !old || control->Parent() != old->Parent()) FreeHandles();
  FMarked = control;
}

TSmallRect* TzBoundCtrl::Handle(Integer number) const {
  // Slot index is number - 1: handle 3 is slot 2, and 0 or 9 gives nullptr.
  if (number < 1 || number > 8) return nullptr;
  return FHandles[number - 1];
}

void TzBoundCtrl::PlaceHandle(Integer number, TWinControl* frame, TPoint centre) {
  if (number < 1 || number > 8 || !frame) return;
  TSmallRect*& h = FHandles[number - 1];
  HWND parentWindow = frame->Handle();
  // A handle under another window is deleted and recreated rather than reparented.
  if (h && h->ParentWindow() != parentWindow) {
    delete h;  // clears the slot
  }
  bool created = false;
  if (!h) {
    h = new TSmallRect(this, number);
    h->SetParentWindow(parentWindow);
    created = true;
  }
  Integer g = FGrabSize;
  // Integer halving: with grab size 7, half is 3. A centre of (100,50) gives bounds (97,47,7,7),
  // one pixel more to the right and below.
  Integer half = g / 2;
  h->SetBounds(centre.X - half, centre.Y - half, g, g);
  h->SetCursor(FLocked ? static_cast<TCursor>(crDefault) : TSmallRect::CursorOf(number));
  // The shape is applied only to new windows; shape changes go through Changed(true), which frees
  // them.
  if (created) h->ApplyShape();
  if (!h->Visible()) h->SetVisible(true);
  // Raises the handle above the frame's other child windows without moving, sizing or activating
  // it.
  if (h->HandleAllocated())
    SetWindowPos(h->WindowHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TzBoundCtrl::FreeHandles() {
  for (TSmallRect*& h : FHandles)
    if (h) delete h;  // the destructor clears the slot
}

void TzBoundCtrl::HideHandles() {
  for (TSmallRect* h : FHandles)
    if (h && h->Visible()) h->Hide();
}

// Reapplies cursors here because SetLockedLook only calls Changed(false).
void TzBoundCtrl::InvalidateHandles() {
  for (TSmallRect* h : FHandles)
    if (h) {
      h->SetCursor(FLocked ? static_cast<TCursor>(crDefault) : TSmallRect::CursorOf(h->Number()));
      h->Invalidate();
    }
}

void TzBoundCtrl::HandleGone(TSmallRect* handle) {
  for (TSmallRect*& h : FHandles)
    if (h == handle) h = nullptr;
}

// Visible, Local, DrawMultSel and the locked look are not copied. Changed(true) runs even when
// nothing differs.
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
  // Out-of-range values such as -1 or 51 are dropped silently, with no notice.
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
  // No equality test, so every call repaints the handles.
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
