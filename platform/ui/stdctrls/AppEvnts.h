// TApplicationEvents: the application's events as a component on a form.
// Every TApplicationEvents in the program hears each event, the one
// activated last first; CancelDispatch keeps the event from the others.
#pragma once

#include "platform/ui/Forms.h"

using THelpEvent = TEvent<Word, Integer, bool&, bool&>;  // Command, Data, var CallHelp, var Result
using TMessageEvent = TEvent<TMessage&, bool&>;
using TShowHintEvent = TEvent<String&, bool&>;
PTypeInfo TypeInfo_TExceptionEvent();
PTypeInfo TypeInfo_THelpEvent();
PTypeInfo TypeInfo_TIdleEvent();
PTypeInfo TypeInfo_TMessageEvent();
PTypeInfo TypeInfo_TShowHintEvent();

class TCustomApplicationEvents : public TComponent {
  DECLARE_CLASS(TCustomApplicationEvents, TComponent)
 public:
  explicit TCustomApplicationEvents(TComponent* owner);
  ~TCustomApplicationEvents() override;
  // Puts this component first in line for the application's events.
  void Activate();
  // Stops the event being handled from reaching the components after this one.
  void CancelDispatch();

  TActionEvent OnActionExecute;
  TActionEvent OnActionUpdate;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TExceptionEvent OnException;
  THelpEvent OnHelp;
  TNotifyEvent OnHint;
  TIdleEvent OnIdle;
  TMessageEvent OnMessage;
  TNotifyEvent OnMinimize;
  TNotifyEvent OnRestore;
  TShortCutEvent OnShortCut;
  TShowHintEvent OnShowHint;

  // The application's side: each runs the event of every component in turn.
  static bool DispatchHelp(Word command, Integer data, bool& callHelp);
  static void DispatchMessage(TMessage& msg, bool& handled);
  static void DispatchShortCut(TMessage& msg, bool& handled);
  static void DispatchShowHint(String& hint, bool& canShow);
  static void DispatchMinimize();
  static void DispatchRestore();
};

class TApplicationEvents : public TCustomApplicationEvents {
  DECLARE_CLASS(TApplicationEvents, TCustomApplicationEvents)
 public:
  explicit TApplicationEvents(TComponent* owner) : TCustomApplicationEvents(owner) {}
};

// Registers the classes of this unit for streaming (idempotent).
void RegisterAppEvntsClasses();
