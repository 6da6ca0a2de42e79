// TTimer: OnTimer every Interval milliseconds while Enabled, on the
// user-interface thread (WM_TIMER to a message-only window).
#pragma once

#include <functional>

#include "platform/rtl/Component.h"
#include "platform/rtl/Events.h"
#include "platform/ui/Messages.h"

class TTimer : public TComponent {
  DECLARE_CLASS(TTimer, TComponent)
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  Cardinal Interval() const { return FInterval; }
  void SetInterval(Cardinal v);
  void Loaded() override;
  // Number of ticks delivered (for diagnostics).
  Integer TickCount() const { return FTicks; }

  TNotifyEvent OnTimer;
  // Code-level handler, called like OnTimer.
  std::function<void()> OnTimerProc;

 protected:
  virtual void Timer();

 private:
  void UpdateTimer();
  void WndProc(TMessage& m);
  bool FEnabled = true;
  Cardinal FInterval = 1000;
  HWND FWindow = 0;
  Integer FTicks = 0;
};

void RegisterTimerClasses();
