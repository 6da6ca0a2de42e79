/*
 * Implements the grab-handle windows. Each handle takes its size, cursor, shape and look from a
 * TzBoundCtrl settings object, is owned by the component that owns those settings, and reports
 * itself to the settings when destroyed. After Detach clears the settings, shaping, painting and
 * message forwarding stop.
 */
#include "designer/GrabHandles.h"

#include "designer/BoundCtrl.h"
#include "designer/FormDesigner.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/ui/WinApi.h"

IMPLEMENT_CLASS(TSmallRect) {}

namespace {

// Yields null when there are no settings or their owner is no TComponent, in which case the handle
// has no owner.
TComponent* DesignerOf(TzBoundCtrl* settings) {
  return settings ? dynamic_cast<TComponent*>(settings->GetOwner()) : nullptr;
}

}  // namespace

TSmallRect::TSmallRect(TzBoundCtrl* settings, Integer number)
    : TCustomControl(DesignerOf(settings)), FSettings(settings), FNumber(number) {
  SetVisible(false);
  SetColor(clBlack);
  SetControlStyle(ControlStyle() + csOpaque);
  SetDesigning(true, false);
  // Handles without settings get a 7-pixel square.
  Integer g = settings ? settings->GrabSize() : 7;
  SetBounds(0, 0, g, g);
  bool locked = settings && settings->LockedLook();
  // A locked look shows the default arrow instead of a sizing cursor.
  SetCursor(locked ? static_cast<TCursor>(crDefault) : CursorOf(number));
}

TSmallRect::~TSmallRect() {
  Destroying();
  // Skipped after Detach, since the settings are gone.
  if (FSettings) FSettings->HandleGone(this);
}

// Any number outside 1 to 6, including 0 or above 8, falls to W-E.
TCursor TSmallRect::CursorOf(Integer number) {
  switch (number) {
    case 1:
    case 2:
      return crSizeNWSE;
    case 3:
    case 4:
      return crSizeNESW;
    case 5:
    case 6:
      return crSizeNS;
    default:
      return crSizeWE;
  }
}

void TSmallRect::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // Asks the system to save the screen pixels under the window, so hiding the handle restores them
  // without a repaint of what lies beneath.
  params.WindowClassStyle |= CS_SAVEBITS;
}

void TSmallRect::ApplyShape() {
  if (!HandleAllocated() || !FSettings) return;
  // The handle is square, so its width serves as its size.
  Integer g = Width();
  HRGN rgn = nullptr;
  switch (FSettings->MarkerShape()) {
    case msReactangle:
      rgn = CreateRectRgn(0, 0, g, g);
      break;
    case msCircle:
      rgn = CreateEllipticRgn(0, 0, g + 1, g + 1);
      break;
    case msRoundRect:
      rgn = CreateRoundRectRgn(0, 0, g + 1, g + 1, 2, 2);
      break;
  }
  // When no shape case matches, rgn stays null and the window loses any region.
  SetWindowRgn(WindowHandle(), rgn, true);
}

TRect TSmallRect::ScreenRect() const {
  // Without a handle or a holder control, the rectangle stays in parent coordinates.
  TWinControl* frame = HandleAllocated() ? FindControl(ParentWindow()) : nullptr;
  TPoint o = frame ? frame->ClientToScreen(TPoint{Left(), Top()}) : TPoint{Left(), Top()};
  return Bounds(o.X, o.Y, Width(), Height());
}

// Mouse messages reach the designer first, as if the window holding the
// handle had received them at the same spot (the handle is no control of
// that window, so the designer measures through the holder).
void TSmallRect::WndProc(TMessage& m) {
  bool mouse = m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST;
  if (mouse && FSettings) {
    auto* designer = dynamic_cast<TzCustomFormDesigner*>(DesignerOf(FSettings));
    TWinControl* frame = FindControl(ParentWindow());
    if (designer && frame) {
      TMessage fm = m;
      // Wheel messages carry screen coordinates, so they are not shifted. Other mouse points move
      // into the holder: a click at (3,4) on a handle at Left 100, Top 50 becomes (103,54).
      if (m.Msg != WM_MOUSEWHEEL) {
        TPoint p = LParamToPoint(m.LParam);
        fm.LParam = PointToLParam(TPoint{p.X + Left(), p.Y + Top()});
      }
      // When the designer consumes the message, its result is handed back and default handling is
      // skipped.
      if (designer->IsDesignMsg(frame, fm)) {
        m.Result = fm.Result;
        return;
      }
    }
  }
  TCustomControl::WndProc(m);
}

void TSmallRect::Paint() {
  if (!FSettings) return;
  TCanvas* canvas = Canvas();
  Integer g = Width();
  bool locked = FSettings->LockedLook();
  TBitmap* bitmap = FSettings->Bitmap();
  // Without a bitmap a solid square is drawn. A locked look fills it with the button face colour
  // and outlines it in the handle's own colour.
  if (!bitmap || bitmap->Empty()) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(locked ? clBtnFace : FSettings->Color());
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(locked ? Color() : FSettings->Color());
    canvas->Rectangle(0, 0, g, g);
    return;
  }
  // The bitmap holds two cells side by side, normal at x 0 and locked at x g. With g 7, the locked
  // look copies columns 7 to 14.
  Integer x = locked ? g : 0;
  canvas->CopyRect(TRect{0, 0, g, g}, bitmap->Canvas(), TRect{x, 0, x + g, g});
}
