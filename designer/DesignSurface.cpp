#include "designer/DesignSurface.h"

#include "platform/rtl/ClassBuilder.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WinApi.h"

IMPLEMENT_CLASS(TDesignSurface) {}

TDesignSurface::TDesignSurface(TComponent* owner) : TCustomControl(owner) {
  SetControlStyle(ControlStyle() + csOpaque);
  SetColor(clWindow);
}

TDesignSurface::~TDesignSurface() {
  Destroying();
  if (FHostedForm) {
    FHostedForm->RemoveFreeNotification(this);
    if (!FHostedForm->IsDestroying()) DetachForm();
    FHostedForm = nullptr;
  }
}

void TDesignSurface::SetHostedForm(TCustomForm* form) {
  if (form == FHostedForm) return;
  if (FHostedForm) {
    FHostedForm->RemoveFreeNotification(this);
    if (!FHostedForm->IsDestroying()) DetachForm();
  }
  FHostedForm = form;
  if (FHostedForm) {
    FHostedForm->FreeNotification(this);
    AttachForm();
  }
}

// The form's window becomes a child window of the surface's window; for the
// platform it stays a top-level form.
void TDesignSurface::AttachForm() {
  TPoint origin = FormOrigin();
  FHostedForm->SetParentWindow(Handle());
  FHostedForm->SetBounds(origin.X, origin.Y, FHostedForm->Width(), FHostedForm->Height());
  FHostedForm->Show();
}

void TDesignSurface::DetachForm() {
  FHostedForm->Hide();
  FHostedForm->SetParentWindow(0);
}

void TDesignSurface::SetRootSelected(bool value) {
  if (value == FRootSelected) return;
  FRootSelected = value;
  Invalidate();
}

void TDesignSurface::BracketFormFileIO(Integer code) {
  bool freeze = code == 0 || code == 2;
  if (freeze) {
    if (FFrozen++ == 0 && HandleAllocated()) SetRedraw(WindowHandle(), false);
  } else if (FFrozen > 0) {
    if (--FFrozen == 0 && HandleAllocated()) SetRedraw(WindowHandle(), true);
  }
}

void TDesignSurface::CorrectSizingRect(TRect& rect) {
  TPoint origin = HandleAllocated() ? ClientToScreen(FormOrigin()) : FormOrigin();
  Integer w = rect.Width(), h = rect.Height();
  rect = Bounds(origin.X, origin.Y, w, h);
}

void TDesignSurface::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation == opRemove && component == FHostedForm) FHostedForm = nullptr;
}
