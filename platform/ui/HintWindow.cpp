/*
 * Implements two borderless, topmost popup windows that are styled not to take focus. The hint
 * window sizes itself to word-wrapped text and paints it on the info-background colour. The tool
 * window paints a picture and can let mouse input pass through to windows beneath it. Both set
 * their window styles in CreateParams, so a style change takes effect only when the window is
 * recreated.
 */
#include "platform/ui/HintWindow.h"

#include "platform/rtl/ClassBuilder.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WinApi.h"

IMPLEMENT_CLASS(THintWindow) {}
IMPLEMENT_CLASS(TPopupToolWindow) {}

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
  FVisible = false;
  FParentColor = false;
  FParentFont = false;
  FColor = clInfoBk;
  FBrush->SetColor(FColor);
  FFont->Assign(Screen->HintFont());
  FFont->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style = WS_POPUP | WS_BORDER;
  params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT;
  params.WndParent = 0;
  params.WindowClassStyle |= CS_SAVEBITS;
}

// Measures the text by drawing with DT_CALCRECT on a 1x1 scratch bitmap, so this works before the
// window has a handle. The width starts at maxWidth and the height grows to fit the wrapped text.
// The +6 and +2 leave room for the inset that Paint applies; for example, text measuring 100x13
// gives (0,0,106,15).
TRect THintWindow::CalcHintRect(Integer maxWidth, const String& hint, void*) {
  TRect r = Rect(0, 0, maxWidth, 0);
  FCanvas->Font()->Assign(FFont.get());
  TBitmap scratch(1, 1);
  scratch.Canvas()->Font()->Assign(FFont.get());
  scratch.Canvas()->DrawText(hint, r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  r.Right += 6;
  r.Bottom += 2;
  return r;
}

void THintWindow::ActivateHint(const TRect& rect, const String& hint) { ActivateHintData(rect, hint, nullptr); }

void THintWindow::ActivateHintData(const TRect& rect, const String& hint, void*) {
  SetCaption(hint);
  TRect r = rect;
  // Keep the window on the screen.
  Integer sw = Screen->Width(), sh = Screen->Height();
  // Out-of-bounds hints are shifted rather than clipped: (700,10,900,30) on an 800-wide screen
  // becomes (600,10,800,30). The left and top checks run last, so a hint wider than the screen
  // ends pinned at 0 and overhangs the right edge.
  if (r.Right > sw) {
    r.Left -= r.Right - sw;
    r.Right = sw;
  }
  if (r.Bottom > sh) {
    r.Top -= r.Bottom - sh;
    r.Bottom = sh;
  }
  if (r.Left < 0) {
    r.Right -= r.Left;
    r.Left = 0;
  }
  if (r.Top < 0) {
    r.Bottom -= r.Top;
    r.Top = 0;
  }
  SetBoundsRect(r);
  FActive = true;
  SetVisible(true);
  Invalidate();
}

void THintWindow::ReleaseHandle() {
  FActive = false;
  SetVisible(false);
  DestroyHandle();
}

void THintWindow::Paint() {
  TRect r = GetClientRect();
  FCanvas->Brush()->SetColor(FColor);
  FCanvas->FillRect(r);
  r.Left += 2;
  r.Top += 1;
  FCanvas->Font()->SetColor(clInfoText);
  FCanvas->Brush()->SetStyle(bsClear);
  FCanvas->DrawText(GetText(), r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
}

void THintWindow::Dispatch(TMessage& m) {
  // HTTRANSPARENT makes the hint ignore hit-testing, so mouse messages go to the window beneath
  // it.
  if (m.Msg == WM_NCHITTEST) {
    m.Result = HTTRANSPARENT;
    return;
  }
  TCustomControl::Dispatch(m);
}

TPopupToolWindow::TPopupToolWindow(TComponent* owner) : TCustomControl(owner) {
  FVisible = false;
  FPicture = std::make_unique<TPicture>();
  // Any change to the picture repaints the window.
  FPicture->OnChangeProc = [this] { Invalidate(); };
}

void TPopupToolWindow::SetMouseThrough(bool v) {
  if (FMouseThrough == v) return;
  FMouseThrough = v;
  // The window is recreated because CreateParams reads FMouseThrough only when the window is
  // created.
  RecreateWnd();
}

void TPopupToolWindow::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style = WS_POPUP;
  params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  if (FMouseThrough) params.ExStyle |= WS_EX_TRANSPARENT;
  params.WndParent = 0;
  params.WindowClassStyle |= CS_SAVEBITS;
}

void TPopupToolWindow::ShowAt(const TRect& screenBounds) {
  SetBoundsRect(screenBounds);
  SetVisible(true);
  // Reasserts the topmost z-order each time the window is shown, without moving, resizing or
  // activating it.
  if (HandleAllocated()) SetWindowPos(WindowHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TPopupToolWindow::HideWindow() { SetVisible(false); }

void TPopupToolWindow::Paint() {
  if (FPicture->Graphic()) FCanvas->Draw(0, 0, FPicture->Graphic());
}

void TPopupToolWindow::Dispatch(TMessage& m) {
  if (m.Msg == WM_NCHITTEST && FMouseThrough) {
    m.Result = HTTRANSPARENT;
    return;
  }
  // Clicking the tool window never activates it.
  if (m.Msg == WM_MOUSEACTIVATE) {
    m.Result = MA_NOACTIVATE;
    return;
  }
  TCustomControl::Dispatch(m);
}
