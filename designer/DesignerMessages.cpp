// How the designer intercepts the messages of the designed controls: which
// ones it consumes, which it leaves to the control, and the grid it paints.
#include "designer/DesignSurface.h"
#include "designer/FormDesigner.h"
#include "platform/ui/WinApi.h"

namespace {

// Both bounds are inclusive.
bool InRange(Cardinal msg, Cardinal first, Cardinal last) {
  return msg >= first && msg <= last;
}

}  // namespace

// Returns true when the designer consumed the message and false to let the control handle it as
// usual. Focus-change notifications are always swallowed while the designer is active.
bool TzCustomFormDesigner::HandleDesignMessage(TControl* sender, TMessage& m) {
  if (!FActive || !sender) return false;
  if (m.Msg == CM_FOCUSCHANGED) return true;

  TCustomForm* form = DesignedForm();
  // hosted: the designed form is embedded in the design surface rather than shown as its own
  // window.
  bool hosted = form && FDesignSurface && FDesignSurface->HostedForm() == form;
  // Non-client mouse messages of a hosted form are consumed, so its caption and borders cannot
  // move or size the real window.
  if (InRange(m.Msg, WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK) && sender == form && hosted) return true;

  if (InRange(m.Msg, WM_MOUSEFIRST, WM_MOUSELAST)) {
    // Controls outside the design (target mode) keep their mouse.
    bool outside = FDesignContainer != form && sender != FDesignContainer && !InDesign(sender) &&
                   sender->Owner() != this;
    if (outside) return false;
    // A control that answers CM_DESIGNHITTEST with nonzero keeps mouse moves and left-button
    // messages. Right-button messages still reach the designer for the local menu.
    if (sender->Perform(CM_DESIGNHITTEST, m.WParam, m.LParam) != 0 && m.Msg < WM_RBUTTONDOWN)
      return false;
    bool right = InRange(m.Msg, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK);
    // While some other screen cursor is set and no drag is running, non-right-button messages go
    // to the control.
    if (!right && Screen->Cursor() != crDefault && !FDragging) return false;
    BaseDesignMessage(sender, m);
    return true;
  }

  switch (m.Msg) {
    case WM_DESTROY:
      // The form's window being destroyed deactivates the designer, but the control still
      // processes the message.
      if (sender == form) SetActive(false);
      return false;
    case WM_MOVE:
      if (sender == form && hosted) {
        FDesignSurface->FormMoved();
        RefreshStaticGuidelines();
      }
      return false;
    case WM_ACTIVATE:
    case CM_ACTIVATE:
      if (sender == form) DesignerManager()->SetCurrentDesigner(this);
      return false;
    case WM_KILLFOCUS:
      RemoveGuidelines();
      HideHint();
      return false;
    case WM_PAINT:
      // PaintDesignControl reports whether it dispatched the paint itself.
      return PaintDesignControl(sender, m);
    case CM_PAINTOVER:
      PaintOverDesignControl(sender, reinterpret_cast<HDC>(m.WParam));
      return true;
    case WM_CLOSE:
      if (sender != form) return false;
      // Closing a form that is not the application's main form only hides it and reports
      // OnFormClosed, unless FCloseDisactive is set. In that case, and for the main form, the
      // designer deactivates and lets the close proceed.
      if (form != Application->MainForm() && !FCloseDisactive) {
        form->Hide();
        OnFormClosed(this);
        return true;
      }
      SetActive(false);
      return false;
    case WM_CANCELMODE:
    case CM_CANCELMODE:
      CancelDrag();
      return false;
    case WM_MOUSEACTIVATE:
      if (!FDesignSurface) return false;
      // MA_NOACTIVATE keeps a click on the control from activating its window.
      m.Result = MA_NOACTIVATE;
      return true;
    case WM_WINDOWPOSCHANGED: {
      // An update is queued after a position change of the single selected control (not during a
      // drag), of the form or of the root. Windowed controls with a handle get it posted, so it
      // runs after the current positioning completes. Other controls handle it at once.
      bool single = FSelection.size() == 1 && FSelection.front() == sender && !FDragging;
      if (single || sender == form || sender == FRoot) {
        auto* windowed = dynamic_cast<TWinControl*>(sender);
        if (windowed && windowed->HandleAllocated())
          PostMessage(windowed->WindowHandle(), CM_DESIGNER_UPDATE, 0, 0);
        else
          sender->Perform(CM_DESIGNER_UPDATE, 0, 0);
      }
      return false;
    }
    case CM_DESIGNER_UPDATE:
      DesignedFormPrivateUpdate(sender);
      return true;
    case WM_NCHITTEST:
      if (sender != form || !hosted) return BaseDesignMessage(sender, m);
      {
        // The hit point arrives in screen coordinates. Inside the client area it is reported as
        // client, anywhere else as caption. With a client width of 300, x = 299 is client and x =
        // 300 is caption.
        TPoint p = form->ScreenToClient(LParamToPoint(m.LParam));
        TRect client = form->ClientRect();
        bool inside =
            p.X >= client.Left && p.X < client.Right && p.Y >= client.Top && p.Y < client.Bottom;
        m.Result = inside ? HTCLIENT : HTCAPTION;
      }
      return true;
    case WM_SIZING:
      if (sender != form || !hosted) return BaseDesignMessage(sender, m);
      // The surface corrects the sizing rectangle in place; Result 1 signals that the rectangle
      // was changed.
      if (auto* r = LParamToPtr<TRect>(m.LParam)) FDesignSurface->CorrectSizingRect(*r);
      m.Result = 1;
      RefreshStaticGuidelines();
      return true;
    case CM_HITTEST:
      // Every control except the design container answers CM_HITTEST with 1.
      if (sender == FDesignContainer) return false;
      m.Result = 1;
      return true;
    default:
      return BaseDesignMessage(sender, m);
  }
}

// The owner form of a frame follows the frame; the surface follows the form.
void TzCustomFormDesigner::DesignedFormPrivateUpdate(TControl* sender) {
  TCustomForm* form = DesignedForm();
  // For a frame root, the owner form's client size is written only when it differs from the
  // frame's size.
  if (FOwnerForm && dynamic_cast<TCustomFrame*>(FRoot)) {
    auto* frame = static_cast<TControl*>(static_cast<TCustomFrame*>(FRoot));
    if (FOwnerForm->ClientWidth() != frame->Width() ||
        FOwnerForm->ClientHeight() != frame->Height())
      FOwnerForm->SetClientSize(frame->Width(), frame->Height());
  }
  if (form && FDesignSurface && FDesignSurface->HostedForm() == form) {
    FDesignSurface->UpdateHostedForm();
  }
  // Markers are left alone while the in-place editor is open.
  if (!InplaceEditorOpen()) UpdateMarkers();
}

// A designed windowed control paints itself first; the designer draws over it.
bool TzCustomFormDesigner::PaintDesignControl(TControl* sender, TMessage& m) {
  auto* control = dynamic_cast<TWinControl*>(sender);
  // Only windowed controls that are in the design, or are the designed form, qualify, and only
  // when WParam carries a DC.
  if (!control || !m.WParam || (!InDesign(control) && control != DesignedForm())) return false;
  // The control paints into the DC first, so the designer's overlay lands on top of it.
  control->Dispatch(m);
  PaintOverDesignControl(control, reinterpret_cast<HDC>(m.WParam));
  return true;
}

// What the designer draws over a designed windowed control once it has
// painted: through WM_PAINT for controls that paint through messages, after
// the widget set's own painting (CM_PAINTOVER) for native ones.
void TzCustomFormDesigner::PaintOverDesignControl(TControl* sender, HDC dc) {
  auto* control = dynamic_cast<TWinControl*>(sender);
  if (!control || !dc || (!InDesign(control) && control != DesignedForm())) return;
  OnDrawControl(this, control, dc);
  PaintCornerMarks(control, dc);
}

void TzCustomFormDesigner::RebuildGridBitmap() {
  TCustomForm* form = DesignedForm();
  if (!form) return;
  // Clamped to at least 1x1, so a form with an empty client area still gets a bitmap.
  Integer w = std::max<Integer>(form->ClientWidth(), 1),
          h = std::max<Integer>(form->ClientHeight(), 1);
  // The bitmap is rebuilt only when the client size has changed.
  if (FGridBitmap && FGridBitmap->Width() == w && FGridBitmap->Height() == h) return;
  FGridBitmap = std::make_unique<TBitmap>(w, h);
  TCanvas* canvas = FGridBitmap->Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(TRect{0, 0, w, h});
  // One black pixel per grid point. With step 8 and width 20 the dots sit at x = 0, 8 and 16.
  for (Integer y = 0; y < h; y += FGridStepY)
    for (Integer x = 0; x < w; x += FGridStepX) canvas->SetPixel(x, y, clBlack);
  // White is made transparent, so only the dots are drawn over the form.
  FGridBitmap->SetTransparentColor(clWhite);
  FGridBitmap->SetTransparent(true);
}

void TzCustomFormDesigner::PaintDesignGrid() {
  TCustomForm* form = DesignedForm();
  // The grid is painted only when the form itself is the design container, grid display is on and
  // the root is not a data module.
  if (!form || FDesignContainer != form || !FDisplayGrid || IsDataModuleRoot()) return;
  RebuildGridBitmap();
  if (FGridBitmap) form->Canvas()->Draw(0, 0, FGridBitmap.get());
}
