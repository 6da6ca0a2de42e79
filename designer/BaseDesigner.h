// TBaseDesigner: the active flag, the translation of the raw messages of
// designed controls into key, mouse and drag operations with coordinates
// relative to the design container, and the hover-hint timer.
#pragma once

#include "platform/rtl/Events.h"
#include "platform/ui/Controls.h"

class THintWindow;
class TTimer;

// Sender (the designer), the designed control, the message, Handled.
using THandleControlMessage = TEvent<TObject*, TControl*, TMessage&, bool&>;
PTypeInfo TypeInfo_THandleControlMessage();

class TBaseDesigner : public TComponent {
  DECLARE_CLASS(TBaseDesigner, TComponent)
 public:
  explicit TBaseDesigner(TComponent* owner);
  ~TBaseDesigner() override;

  // ---- Active
  bool Active() const { return FActive; }
  // While the designer itself is loading or in the designing state the
  // value is only stored; loading-complete applies it.
  virtual void SetActive(bool value);
  bool StoredActive() const { return FStoredActive; }
  bool ShowHints() const { return FShowHints; }
  void SetShowHints(bool value) { FShowHints = value; }

  // ---- Design container and operation parent
  TWinControl* DesignContainer() const { return FDesignContainer; }
  TWinControl* OperationParent() const { return FOperationParent; }

  // ---- Hints
  THintWindow* HintWindow() const { return FHintWindow; }
  TTimer* HintTimer() const { return FHintTimer; }
  TControl* HoveredControl() const { return FHoveredControl; }
  // The hovered control changed: hide any hint and arm the timer.
  void SetHoveredControl(TControl* control);
  // One tick of the hint timer (tag 0: show the pending hint, tag 1: hide it).
  void HintTimerTick();
  // Hides the hint and stops the timer.
  void HideHint();
  // Shows text at most 200 pixels wide, centred under the mouse cursor.
  void ShowHintText(const String& text);
  bool HintShowing() const;

  // ---- Coordinates
  // A point of a control's client area on the screen and back; a mirrored
  // (right-to-left) control counts its X from its right edge.
  static TPoint ControlToScreen(const TControl* control, TPoint p);
  static TPoint ScreenToControl(const TControl* control, TPoint p);
  static bool IsMirrored(const TControl* control);
  TPoint ScreenToContainer(TPoint screen) const;

  // ---- Base routing of the messages the designer does not treat itself;
  // true when consumed.
  bool BaseDesignMessage(TControl* sender, TMessage& message);

  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

  // ---- Events
  TNotifyEvent OnActiveChanged;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TDragDropEvent OnDragDrop;
  TDragOverEvent OnDragOver;
  THandleControlMessage OnHandleControlMessage;

 protected:
  virtual void ShowPendingHint() {}
  virtual void DesignMouseDown(TControl* sender, TMouseButton button, TShiftState shift, Integer x, Integer y) {}
  virtual void DesignMouseMove(TControl* sender, TShiftState shift, Integer x, Integer y) {}
  virtual void DesignMouseUp(TControl* sender, TMouseButton button, TShiftState shift, Integer x, Integer y) {}
  virtual void DesignKeyUp(TControl* sender, Word& key, TShiftState shift) {}
  virtual void DesignKeyDown(TControl* sender, Word& key, TShiftState shift) {}
  virtual void DesignKeyPress(TControl* sender, WideChar& key) {}
  virtual bool IsNonFormControl(TControl* control);
  // Returns whether a drop would be accepted.
  virtual bool DesignDragOver(TControl* sender, TObject* source, Integer x, Integer y, TDragState state);
  virtual void DesignDragDrop(TControl* sender, TObject* source, Integer x, Integer y);

  void SetDesignContainer(TWinControl* container);
  void SetOperationParent(TWinControl* parent) { FOperationParent = parent; }
  // Fires OnActiveChanged; an error there is shown and not passed on.
  void ActiveChanged();

  bool FActive = false;
  bool FStoredActive = false;
  bool FShowHints = true;
  TControl* FHoveredControl = nullptr;
  THintWindow* FHintWindow = nullptr;
  TTimer* FHintTimer = nullptr;
  TWinControl* FDesignContainer = nullptr;
  TWinControl* FOperationParent = nullptr;

 private:
  bool RouteMouse(TControl* sender, Cardinal msg, WPARAM keys, TPoint screen, bool fromNonClient);
};
