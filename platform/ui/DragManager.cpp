/*
 * Runs at most one drag of a control at a time, with all its state in the file-wide gDrag.
 * BeginDrag records the source and grabs the mouse through a hidden window whose procedure,
 * CaptureProc, turns mouse and key messages into MouseMove, MouseUp or Finish calls. The drag
 * becomes real only once the mouse leaves the threshold square, when StartDragging obtains or
 * creates the drag object. Each move asks the control under the cursor through CM_DRAG messages
 * (find target, enter, move, leave) and shows the cursor the drag object picks. Finish resets the
 * shared state before calling out, so drop and end handlers may start a new drag.
 */
#include "platform/ui/DragManager.h"

#include <cstdlib>

#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/WidgetSet.h"
#include "platform/ui/WinApi.h"

namespace {
// The single drag in progress; Source is non-null from BeginDrag until Finish or ControlDestroyed
// resets the whole record to its defaults.
struct DragState {
  TControl* Source = nullptr;
  TDragObject* Object = nullptr;
  bool OwnsObject = false;
  bool Started = false;
  Integer Threshold = 5;
  TPoint StartPos;
  TControl* Target = nullptr;
  bool Accepted = false;
  HWND CaptureWindow = 0;
  TDragImageList* Images = nullptr;
  TCursor Cursor = crDefault;
};
DragState gDrag;

// The TDragRec lives on this stack frame and travels as an LParam pointer, so the receiver may use
// it only during Perform.
LRESULT SendDrag(TControl* target, TDragMessage msg, TPoint pos) {
  TDragRec rec;
  rec.Pos = pos;
  rec.Source = gDrag.Object;
  rec.Target = target;
  return target->Perform(CM_DRAG, msg, PtrToLParam(&rec));
}

// Window procedure of the capture window; exceptions go to Application->HandleException so none
// leave the message handler.
void CaptureProc(TMessage& m) {
  try {
    switch (m.Msg) {
      case WM_MOUSEMOVE:
        TDragManager::MouseMove(LParamToPoint(m.LParam));
        break;
      case WM_LBUTTONUP:
        TDragManager::MouseUp(LParamToPoint(m.LParam));
        break;
      case WM_RBUTTONDOWN:
      case WM_CANCELMODE:
        TDragManager::Finish(false);
        break;
      case WM_KEYDOWN:
        if (m.WParam == VK_ESCAPE) TDragManager::Finish(false);
        break;
      // Finish clears gDrag before it releases the capture, so the WM_CAPTURECHANGED caused by
      // that release finds Source null and does nothing.
      case WM_CAPTURECHANGED:
        if (gDrag.Source) TDragManager::Finish(false);
        break;
      default:
        break;
    }
  } catch (...) {
    Application->HandleException();
  }
}

// The source may supply its own drag object through DoStartDrag; otherwise a TDragControlObject is
// created and owned here. Image 0 takes its hot spot from the start point in source client
// coordinates.
void StartDragging() {
  TDragObject* obj = nullptr;
  gDrag.Source->DoStartDrag(obj);
  gDrag.OwnsObject = false;
  if (!obj) {
    obj = new TDragControlObject(gDrag.Source);
    gDrag.OwnsObject = true;
  }
  gDrag.Object = obj;
  gDrag.Started = true;
  gDrag.Images = obj->GetDragImages();
  if (gDrag.Images) {
    TPoint local = gDrag.Source->ScreenToClient(gDrag.StartPos);
    if (gDrag.Images->Count() > 0) {
      gDrag.Images->SetDragImage(0, local.X, local.Y);
      gDrag.Images->BeginDrag(0, gDrag.StartPos.X, gDrag.StartPos.Y);
    }
  }
}
}  // namespace

// A second BeginDrag while a drag runs is ignored. With immediate true, the drag starts at once
// and is sent a first move at the start point.
void TDragManager::BeginDrag(TControl* control, bool immediate, Integer threshold) {
  if (gDrag.Source) return;
  gDrag = DragState{};
  gDrag.Source = control;
  gDrag.Threshold = threshold;
  GetCursorPos(gDrag.StartPos);
  gDrag.CaptureWindow = AllocateHWnd(&CaptureProc);
  SetCapture(gDrag.CaptureWindow);
  if (immediate) {
    StartDragging();
    MouseMove(gDrag.StartPos);
  }
}

TControl* TDragManager::SourceControl() {
  return gDrag.Source;
}
TDragObject* TDragManager::Current() {
  return gDrag.Object;
}
bool TDragManager::Active() {
  return gDrag.Source && gDrag.Started;
}
TCursor TDragManager::Cursor() {
  return gDrag.Started ? gDrag.Cursor : static_cast<TCursor>(crDefault);
}

void TDragManager::MouseMove(TPoint p) {
  if (!gDrag.Source) return;
  if (!gDrag.Started) {
    // The drag waits while both offsets stay below Threshold: with threshold 5 and a start at
    // (100,100), (103,98) keeps waiting, while (106,100) starts it.
    if (std::abs(p.X - gDrag.StartPos.X) < gDrag.Threshold &&
        std::abs(p.Y - gDrag.StartPos.Y) < gDrag.Threshold)
      return;
    StartDragging();
  }
  gDrag.Object->SetDragPos(p);
  TControl* target = FindDragTarget(p, false);
  // A target may hand the drag to another control.
  if (target) {
    TDragRec rec;
    rec.Pos = p;
    rec.Source = gDrag.Object;
    // A non-zero reply to dmFindTarget is the control that takes over as the target.
    LRESULT r = target->Perform(CM_DRAG, dmFindTarget, PtrToLParam(&rec));
    if (r) target = reinterpret_cast<TControl*>(r);
  }
  if (target != gDrag.Target) {
    if (gDrag.Target) SendDrag(gDrag.Target, dmDragLeave, p);
    gDrag.Target = target;
    // The source is told when the new target is freed.
    if (target) target->FreeNotification(gDrag.Source);
    gDrag.Accepted = target && SendDrag(target, dmDragEnter, p) != 0;
  } else if (target) {
    gDrag.Accepted = SendDrag(target, dmDragMove, p) != 0;
  }
  gDrag.Object->SetDragTarget(gDrag.Target);
  if (gDrag.Target) gDrag.Object->SetDragTargetPos(gDrag.Target->ScreenToClient(p));
  gDrag.Cursor = gDrag.Object->GetDragCursor(gDrag.Accepted, p.X, p.Y);
  ws::SetGlobalCursor(gDrag.Cursor);
  if (gDrag.Images) gDrag.Images->DragMove(p.X, p.Y);
}

// An unstarted drag ends as a plain click: Finish(false). A started one is moved to the release
// point first, so the drop uses the latest acceptance.
void TDragManager::MouseUp(TPoint p) {
  if (!gDrag.Source) return;
  if (gDrag.Started) {
    MouseMove(p);
    Finish(gDrag.Accepted);
  } else {
    Finish(false);
  }
}

// Only a drag that has started sends drop or leave and calls Finished. Finished gets the target
// and a client point only when it was accepted; otherwise nullptr and (0,0).
void TDragManager::Finish(bool drop) {
  if (!gDrag.Source) return;
  DragState d = gDrag;
  gDrag = DragState{};
  if (d.CaptureWindow) {
    if (GetCapture() == d.CaptureWindow) ReleaseCapture();
    DeallocateHWnd(d.CaptureWindow);
  }
  ws::SetGlobalCursor(Screen->Cursor());
  if (d.Images) d.Images->EndDrag();
  if (!d.Started) {
    d.Source->DoEndDrag(nullptr, 0, 0);
    return;
  }
  TPoint pos = d.Object->DragPos();
  bool accepted = drop && d.Target && d.Accepted;
  // The global state is already reset: drop handlers may start a new drag.
  gDrag.Object = d.Object;
  if (d.Target) {
    if (accepted) {
      SendDrag(d.Target, dmDragDrop, pos);
    } else {
      SendDrag(d.Target, dmDragLeave, pos);
    }
  }
  gDrag.Object = nullptr;
  TPoint local = accepted ? d.Target->ScreenToClient(pos) : TPoint{0, 0};
  if (d.Source) d.Object->Finished(accepted ? d.Target : nullptr, local.X, local.Y, accepted);
  if (d.OwnsObject || d.Object->AutoFree()) delete d.Object;
}

// Destroying the source abandons the drag: capture and images are released and the object is freed
// when owned, but no drag message or Finished call is sent.
void TDragManager::ControlDestroyed(TControl* control) {
  if (gDrag.Target == control) gDrag.Target = nullptr;
  if (gDrag.Source == control) {
    DragState d = gDrag;
    gDrag = DragState{};
    if (d.CaptureWindow) {
      if (GetCapture() == d.CaptureWindow) ReleaseCapture();
      DeallocateHWnd(d.CaptureWindow);
    }
    if (d.Images) d.Images->EndDrag();
    if (d.OwnsObject || (d.Object && d.Object->AutoFree())) delete d.Object;
  }
}

void TDragManager::HideImage(TDragImageList* images) {
  if (images) images->HideDragImage();
}
void TDragManager::ShowImage(TDragImageList* images) {
  if (images) images->ShowDragImage();
}
