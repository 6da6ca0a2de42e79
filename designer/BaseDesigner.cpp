/*
 * Provides the common base of designers: it holds the design container, an active flag and a
 * delayed hint window, and turns the raw messages of controls on the design surface into designer
 * calls. BaseDesignMessage is the entry point. When active it offers each message to
 * OnHandleControlMessage, then routes mouse messages through RouteMouse, key messages to the key
 * handlers and drag messages to the drag handlers, converting coordinates to the container's
 * client space. Activation needs a container, and free notification clears the pointers to the
 * container, hint window, timer and hovered control when they are removed.
 */
#include "designer/BaseDesigner.h"

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/StdTypes.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/Timers.h"
#include "platform/ui/WinApi.h"

// Describes the method type of OnHandleControlMessage; Message and Handled are var parameters,
// matching the call in BaseDesignMessage that lets a handler change the message and stop routing.
DEFINE_TYPEINFO(TypeInfo_THandleControlMessage,
                MakeMethodType("THandleControlMessage", {{0, "Sender", "TObject"},
                                                         {0, "Control", "TControl"},
                                                         {pfVar, "Message", "TMessage"},
                                                         {pfVar, "Handled", "Boolean"}}))

IMPLEMENT_CLASS(TBaseDesigner) {
  // Active defaults to false and ShowHints to true.
  b.Prop<&TBaseDesigner::Active, &TBaseDesigner::SetActive>("Active", TypeInfo_Boolean).Default(false);
  b.Prop<&TBaseDesigner::ShowHints, &TBaseDesigner::SetShowHints>("ShowHints", TypeInfo_Boolean).Default(true);
}

namespace {

constexpr TColor kHintColor = 0x00C6FFFF;  // light yellow
// Timer intervals in milliseconds: the wait before a hint appears, and how long it then stays.
constexpr Cardinal kHintPause = 500;
constexpr Cardinal kHintHidePause = 5000;

// Both ends are included, matching the first/last message constants it is used with.
bool InRange(Cardinal msg, Cardinal first, Cardinal last) { return msg >= first && msg <= last; }

}  // namespace

TBaseDesigner::TBaseDesigner(TComponent* owner) : TComponent(owner) {
  // The hint window and timer are owned by this designer, so Notification clears their pointers if
  // they are freed first.
  FHintWindow = new THintWindow(this);
  FHintWindow->SetColor(kHintColor);
  FHintTimer = new TTimer(this);
  FHintTimer->SetEnabled(false);
  FHintTimer->SetInterval(kHintPause);
  FHintTimer->OnTimerProc = [this] { HintTimerTick(); };
}

// Clears FActive directly instead of calling SetActive, so OnActiveChanged does not fire during
// destruction; dropping the container also removes its free notification toward this object.
TBaseDesigner::~TBaseDesigner() {
  Destroying();
  if (FActive) {
    FActive = false;
    HideHint();
  }
  SetDesignContainer(nullptr);
}

// ---- Active ---------------------------------------------------------------------------

void TBaseDesigner::SetActive(bool value) {
  // While loading or at design time the value is only kept in FStoredActive, for Loaded to apply
  // later.
  if (IsLoading() || IsDesigning()) {
    FStoredActive = value;
    return;
  }
  if (value == FActive) return;
  if (value) {
    // Activating requires a container; otherwise an Exception is thrown before any state changes.
    if (!FDesignContainer)
      throw Exception("Designer usage error. Can not activate designer without design window");
    // Each activation starts with the container itself as the operation parent.
    FOperationParent = FDesignContainer;
    FActive = true;
  } else {
    HideHint();
    if (FHintWindow->HandleAllocated()) FHintWindow->ReleaseHandle();
    FActive = false;
  }
  // Reached only when the value really changes.
  ActiveChanged();
}

void TBaseDesigner::ActiveChanged() {
  // An exception from the handler goes to Application->HandleException instead of leaving
  // SetActive.
  try {
    OnActiveChanged(this);
  } catch (...) {
    Application->HandleException();
  }
}

void TBaseDesigner::Loaded() {
  TComponent::Loaded();
  if (!IsDesigning()) SetActive(FStoredActive);
}

void TBaseDesigner::SetDesignContainer(TWinControl* container) {
  if (container == FDesignContainer) return;
  if (FDesignContainer) FDesignContainer->RemoveFreeNotification(this);
  FDesignContainer = container;
  if (FDesignContainer) FDesignContainer->FreeNotification(this);
  // An operation parent that is set follows the new container, while a null one stays null until
  // activation. Example: with a child panel as the operation parent, switching to container X
  // makes X the operation parent.
  if (FOperationParent && FOperationParent != container) FOperationParent = container;
}

void TBaseDesigner::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FHoveredControl) FHoveredControl = nullptr;
  if (component == FHintWindow) FHintWindow = nullptr;
  if (component == FHintTimer) FHintTimer = nullptr;
  // Deactivates while FDesignContainer still points at the removed container, then clears both
  // container pointers.
  if (component && component == FDesignContainer) {
    if (FActive) SetActive(false);
    FDesignContainer = nullptr;
    FOperationParent = nullptr;
  }
}

// ---- Hints ----------------------------------------------------------------------------

void TBaseDesigner::SetHoveredControl(TControl* control) {
  if (control == FHoveredControl) return;
  FHoveredControl = control;
  // With hints off, the hovered control is still recorded but no hint timer starts.
  if (!FShowHints) return;
  HideHint();
  if (!FHintTimer) return;
  FHintTimer->SetInterval(kHintPause);
  // Moving onto a control starts the 500 ms wait; moving off leaves the timer stopped.
  FHintTimer->SetEnabled(control != nullptr);
}

void TBaseDesigner::HintTimerTick() {
  if (!FHintTimer) return;
  // Tag holds the phase. At 0 the tick switches to the 5000 ms hide interval and shows the hint;
  // at 1 the next tick hides it. Example: hover at t=0, hint at 500 ms, hidden at 5500 ms.
  if (FHintTimer->Tag() == 0) {
    FHintTimer->SetInterval(kHintHidePause);
    FHintTimer->SetTag(1);
    ShowPendingHint();
  } else {
    HideHint();
  }
}

void TBaseDesigner::HideHint() {
  if (FHintTimer) {
    FHintTimer->SetEnabled(false);
    // Resets the timer to phase 0 and the show interval, so the next hover waits the full pause
    // again.
    FHintTimer->SetTag(0);
    FHintTimer->SetInterval(kHintPause);
  }
  if (FHintWindow && FHintWindow->IsHintShowing()) FHintWindow->ReleaseHandle();
}

bool TBaseDesigner::HintShowing() const { return FHintWindow && FHintWindow->IsHintShowing(); }

void TBaseDesigner::ShowHintText(const String& text) {
  if (!FHintWindow) return;
  TRect r = FHintWindow->CalcHintRect(200, text, nullptr);
  TPoint cursor;
  GetCursorPos(cursor);
  Integer w = r.Width(), h = r.Height();
  // Centres the hint horizontally under the cursor, 16 pixels below it. Example: a 120 by 20 hint
  // with the cursor at (500, 300) gets bounds from (440, 316) to (560, 336).
  Integer left = cursor.X - w / 2;
  Integer top = cursor.Y + 16;
  FHintWindow->ActivateHint(Bounds(left, top, w, h), text);
}

// ---- Coordinates -----------------------------------------------------------------------

bool TBaseDesigner::IsMirrored(const TControl* control) { return control && control->IsMirroredCoords(); }

// Unlike IsMirrored, these two convert without a null check, so control must not be null.
TPoint TBaseDesigner::ControlToScreen(const TControl* control, TPoint p) { return control->ClientToScreen(p); }

TPoint TBaseDesigner::ScreenToControl(const TControl* control, TPoint p) { return control->ScreenToClient(p); }

TPoint TBaseDesigner::ScreenToContainer(TPoint screen) const {
  // Without a container, the screen point is returned unchanged.
  if (!FDesignContainer) return screen;
  return ScreenToControl(FDesignContainer, screen);
}

// ---- Virtual operations ----------------------------------------------------------------------

bool TBaseDesigner::IsNonFormControl(TControl* control) { return dynamic_cast<TCustomForm*>(control) == nullptr; }

bool TBaseDesigner::DesignDragOver(TControl* sender, TObject* source, Integer x, Integer y, TDragState state) {
  // accept starts false, so a drag is refused unless the OnDragOver handler sets it.
  bool accept = false;
  OnDragOver(sender, source, x, y, state, accept);
  return accept;
}

void TBaseDesigner::DesignDragDrop(TControl* sender, TObject* source, Integer x, Integer y) {
  OnDragDrop(sender, source, x, y);
}

// ---- Base routing -------------------------------------------------------------------------

bool TBaseDesigner::BaseDesignMessage(TControl* sender, TMessage& m) {
  // An inactive designer returns false so the control handles the message itself; a handler that
  // sets Handled stops all further routing.
  if (!FActive) return false;
  bool handled = false;
  OnHandleControlMessage(this, sender, m, handled);
  if (handled) return true;

  Cardinal msg = m.Msg;
  // Non-client mouse messages: a scroll bar, a form or the container keeps
  // its frame; anything else is treated as a click in its client area.
  if (InRange(msg, WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK)) {
    auto hit = static_cast<Integer>(m.WParam);
    // Hits on a scroll bar, and any non-client message to a form or to the design container, are
    // returned unrouted.
    if (hit == HTHSCROLL || hit == HTVSCROLL || dynamic_cast<TCustomForm*>(sender) || sender == FDesignContainer)
      return false;
    // The non-client and client mouse messages lie in the same order, so adding the difference
    // maps e.g. WM_NCLBUTTONDOWN to WM_LBUTTONDOWN. The non-client LParam already holds screen
    // coordinates, and keys of 0 make RouteMouse read the shift state from the keyboard.
    return RouteMouse(sender, msg + (WM_MOUSEMOVE - WM_NCMOUSEMOVE), 0, LParamToPoint(m.LParam), true);
  }

  if (InRange(msg, WM_KEYFIRST, WM_KEYLAST)) {
    TShiftState shift = KeyDataToShiftState(m.LParam);
    switch (msg) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN: {
        Word key = static_cast<Word>(m.WParam);
        OnKeyDown(this, key, shift);
        DesignKeyDown(sender, key, shift);
        // Writes the key back so the caller sees any key a handler changed.
        m.WParam = key;
        break;
      }
      case WM_KEYUP:
      case WM_SYSKEYUP: {
        Word key = static_cast<Word>(m.WParam);
        OnKeyUp(this, key, shift);
        DesignKeyUp(sender, key, shift);
        m.WParam = key;
        break;
      }
      case WM_CHAR:
      case WM_SYSCHAR: {
        auto key = static_cast<WideChar>(m.WParam);
        OnKeyPress(this, key);
        DesignKeyPress(sender, key);
        m.WParam = key;
        break;
      }
      default: break;
    }
    // Every key message in the range is reported as handled, including ones with no case.
    return true;
  }

  if (InRange(msg, WM_MOUSEFIRST, WM_MOUSELAST)) {
    // Client coordinates become screen coordinates here; RouteMouse then maps them into the
    // container.
    TPoint screen = ControlToScreen(sender, LParamToPoint(m.LParam));
    return RouteMouse(sender, msg, m.WParam, screen, false);
  }

  if (msg == CM_DRAG) {
    auto* rec = LParamToPtr<TDragRec>(m.LParam);
    // Only drag objects derived from TBaseDragControlObject are routed; the drop position is
    // converted from screen to container coordinates.
    if (!rec || !dynamic_cast<TBaseDragControlObject*>(rec->Source)) return false;
    TObject* source = rec->Source->SourceObject();
    TPoint p = ScreenToContainer(rec->Pos);
    switch (static_cast<TDragMessage>(m.WParam)) {
      case dmDragEnter:
      case dmDragLeave:
      case dmDragMove: {
        TDragState state =
            m.WParam == dmDragEnter ? dsDragEnter : (m.WParam == dmDragLeave ? dsDragLeave : dsDragMove);
        // Result 1 accepts the drag at this point, 0 refuses it.
        m.Result = DesignDragOver(sender, source, p.X, p.Y, state) ? 1 : 0;
        return true;
      }
      case dmDragDrop:
        DesignDragDrop(sender, source, p.X, p.Y);
        return true;
      default: return false;
    }
  }
  return false;
}

bool TBaseDesigner::RouteMouse(TControl* sender, Cardinal msg, WPARAM keys, TPoint screen, bool fromNonClient) {
  TMouseButton button = mbLeft;
  if (InRange(msg, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK)) button = mbRight;
  if (InRange(msg, WM_MBUTTONDOWN, WM_MBUTTONDBLCLK)) button = mbMiddle;
  // Non-client messages pass keys as 0, so their shift state comes from the keyboard instead.
  TShiftState shift = fromNonClient ? KeyboardStateToShiftState() : KeysToShiftState(keys);
  if (msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK) shift.Include(ssDouble);
  TPoint p = ScreenToContainer(screen);
  // Move and up messages reach the Design handler before the event. Button-down and double-click
  // messages fall to the default, which hides any hint and fires OnMouseDown before
  // DesignMouseDown.
  switch (msg) {
    case WM_MOUSEMOVE:
      DesignMouseMove(sender, shift, p.X, p.Y);
      OnMouseMove(this, shift, p.X, p.Y);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      DesignMouseUp(sender, button, shift, p.X, p.Y);
      OnMouseUp(this, button, shift, p.X, p.Y);
      break;
    default:
      HideHint();
      OnMouseDown(this, button, shift, p.X, p.Y);
      DesignMouseDown(sender, button, shift, p.X, p.Y);
      break;
  }
  return true;
}
