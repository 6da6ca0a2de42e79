/*
 * Shows a floating popup snapshot of a control while the designer drags it. The constructor fills
 * a bitmap with the parent's color, paints the control into it, shows the popup at the control's
 * screen position and then hides the real control. The destructor shows the control again and
 * undoes only the style change it made. MoveBy places the popup relative to the stored origin, and
 * Paint copies the bitmap onto the popup.
 */
#include "designer/DraggedControl.h"

#include "platform/rtl/ClassBuilder.h"
#include "platform/ui/WinApi.h"

IMPLEMENT_CLASS(TDraggedControl) {}

TDraggedControl::TDraggedControl(TControl* control)
    : TPopupToolWindow(nullptr), FControl(control), FBitmap(std::make_unique<TBitmap>()) {
  SetMouseThrough(true);
  SetControlStyle(ControlStyle() + csOpaque);
  TWinControl* parent = control->Parent();
  bool mirrored = parent && parent->IsMirroredCoords();
  // The control's top-left corner on the screen (top-right in a mirrored parent).
  TPoint corner{mirrored ? control->Left() + control->Width() : control->Left(), control->Top()};
  FScreenOrigin = parent ? parent->ClientToScreen(corner) : corner;
  // Clamped to 1 so a zero-sized control still gets a usable bitmap and window; for example, a
  // 0x20 control gives a 1x20 image.
  Integer w = std::max<Integer>(control->Width(), 1), h = std::max<Integer>(control->Height(), 1);
  FBitmap->SetSize(w, h);
  TCanvas* canvas = FBitmap->Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(parent ? parent->Color() : clBtnFace);
  canvas->FillRect(TRect{0, 0, w, h});
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    if (windowed->HandleAllocated()) windowed->PaintTo(canvas, 0, 0);
  } else {
    control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(canvas->Handle()), 0);
  }
  ShowAt(Bounds(FScreenOrigin.X, FScreenOrigin.Y, w, h));
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    if (windowed->HandleAllocated()) ShowWindow(windowed->WindowHandle(), SW_HIDE);
  } else {
    // csNoDesignVisible is added only when it is absent, and FStyleAdded records that, so the
    // destructor removes only a flag this object added.
    FStyleAdded = !control->ControlStyle().Contains(csNoDesignVisible);
    if (FStyleAdded) control->SetControlStyle(control->ControlStyle() + csNoDesignVisible);
    FWasVisible = control->Visible();
    if (FWasVisible) control->SetVisible(false);
  }
}

TDraggedControl::~TDraggedControl() {
  Destroying();
  if (auto* windowed = dynamic_cast<TWinControl*>(FControl)) {
    if (windowed->HandleAllocated() && windowed->Visible())
      ShowWindow(windowed->WindowHandle(), SW_SHOWNOACTIVATE);
  } else if (FControl) {
    if (FStyleAdded) FControl->SetControlStyle(FControl->ControlStyle() - csNoDesignVisible);
    if (FWasVisible) FControl->SetVisible(true);
    FControl->Invalidate();
  }
}

void TDraggedControl::MoveBy(Integer dx, Integer dy) {
  ShowAt(Bounds(FScreenOrigin.X + dx, FScreenOrigin.Y + dy, Width(), Height()));
}

void TDraggedControl::Paint() {
  Canvas()->Draw(0, 0, FBitmap.get());
}
