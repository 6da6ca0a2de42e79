// TSmallRect: one of the eight grab-handle windows around the marked control.
// A handle is a child window of a window of the design (the marked control's
// parent or the design container) without being one of its child controls,
// so hit testing, rubber bands and key navigation never see it; its mouse
// messages go to the designer first.
#pragma once

#include "platform/ui/Controls.h"

class TzBoundCtrl;

class TSmallRect : public TCustomControl {
  DECLARE_CLASS(TSmallRect, TCustomControl)
 public:
  TSmallRect(TzBoundCtrl* settings, Integer number);
  ~TSmallRect() override;

  Integer Number() const { return FNumber; }
  TzBoundCtrl* Settings() const { return FSettings; }
  // The sizing cursor of a handle number: 1, 2 NW-SE; 3, 4 NE-SW; 5, 6 N-S; 7, 8 W-E.
  static TCursor CursorOf(Integer number);
  // Gives the window the shape of the settings' marker shape.
  void ApplyShape();
  // The handle's rectangle on the screen, measured through the control
  // whose window holds it.
  TRect ScreenRect() const;
  // The settings object went away first.
  void Detach() { FSettings = nullptr; }

  void WndProc(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;

 private:
  TzBoundCtrl* FSettings;
  Integer FNumber;
};
