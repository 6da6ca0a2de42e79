/*
 * TTimer owns a hidden window from AllocateHWnd. UpdateTimer kills timer 1 on that window and
 * re-arms it whenever Enabled, Interval or the loading state changes. Each WM_TIMER tick counts in
 * FTicks and calls Timer, which runs OnTimerProc and then OnTimer.
 */
#include "platform/ui/Timers.h"

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/StdTypes.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WinApi.h"

IMPLEMENT_CLASS(TTimer) {
  b.Prop<&TTimer::Enabled, &TTimer::SetEnabled>("Enabled", TypeInfo_Boolean).Default(true);
  b.Prop<&TTimer::Interval, &TTimer::SetInterval>("Interval", TypeInfo_Cardinal).Default(1000);
  b.Prop<&TTimer::OnTimer, &TTimer::OnTimer>("OnTimer", TypeInfo_TNotifyEvent);
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  // The window must exist before UpdateTimer, because SetTimer needs its handle.
  FWindow = AllocateHWnd([this](TMessage& m) { WndProc(m); });
  UpdateTimer();
}

TTimer::~TTimer() {
  Destroying();
  // Stop ticks before the window they are sent to is freed.
  KillTimer(FWindow, 1);
  DeallocateHWnd(FWindow);
}

void TTimer::SetEnabled(bool v) {
  if (FEnabled == v) return;
  FEnabled = v;
  UpdateTimer();
}

void TTimer::SetInterval(Cardinal v) {
  if (FInterval == v) return;
  FInterval = v;
  UpdateTimer();
}

void TTimer::Loaded() {
  TComponent::Loaded();
  // UpdateTimer skips arming while loading, so the timer starts here once loading has finished.
  UpdateTimer();
}

// A designed or loading timer does not tick.
void TTimer::UpdateTimer() {
  // The timer is always killed first, so a new Interval restarts the countdown. An Interval of 0
  // or Enabled false leaves it stopped.
  KillTimer(FWindow, 1);
  if (FInterval != 0 && FEnabled && !IsDesigning() && !IsLoading()) SetTimer(FWindow, 1, FInterval);
}

void TTimer::WndProc(TMessage& m) {
  if (m.Msg != WM_TIMER) return;
  try {
    ++FTicks;
    Timer();
  } catch (...) {
    // Exceptions from the handlers are passed to the application here instead of leaving the
    // window procedure.
    Application->HandleException();
  }
}

void TTimer::Timer() {
  if (OnTimerProc) OnTimerProc();
  OnTimer(this);
}

void RegisterTimerClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClass(TTimer::StaticClass());
}
