/*
 * Spreads the application's single event slots over any number of TApplicationEvents components.
 * Each constructor puts its component at the front of a shared line. On the first call only, it
 * also points seven of the application's handlers at one static multicaster. The other events come
 * in through the static Dispatch functions. Both paths run ForEach, which walks a copy of the
 * line, skips components freed meanwhile or being designed, and stops once a handler calls
 * CancelDispatch or the event reports itself handled.
 */
#include "platform/ui/stdctrls/AppEvnts.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/StdTypes.h"
#include "platform/ui/ActnList.h"

// Run-time descriptions of the event types; entries marked pfVar are by-reference parameters, and
// THelpEvent also carries a Boolean result.
DEFINE_TYPEINFO(TypeInfo_TExceptionEvent, MakeMethodType("TExceptionEvent", {{0, "Sender", "TObject"}, {0, "E", "Exception"}}))
DEFINE_TYPEINFO(TypeInfo_THelpEvent, MakeMethodType("THelpEvent", {{0, "Command", "Word"}, {0, "Data", "Longint"}, {pfVar, "CallHelp", "Boolean"}}, "Boolean"))
DEFINE_TYPEINFO(TypeInfo_TIdleEvent, MakeMethodType("TIdleEvent", {{0, "Sender", "TObject"}, {pfVar, "Done", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TMessageEvent, MakeMethodType("TMessageEvent", {{pfVar, "Msg", "tagMSG"}, {pfVar, "Handled", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TShowHintEvent, MakeMethodType("TShowHintEvent", {{pfVar, "HintStr", "string"}, {pfVar, "CanShow", "Boolean"}, {pfVar, "HintInfo", "THintInfo"}}))

IMPLEMENT_CLASS(TCustomApplicationEvents) {}
// Only the descendant publishes the events; each uses the field itself as getter and setter, so
// streaming reads and writes the handler directly.
IMPLEMENT_CLASS(TApplicationEvents) {
  using C = TCustomApplicationEvents;
  b.Prop<&C::OnActionExecute, &C::OnActionExecute>("OnActionExecute", TypeInfo_TActionEvent);
  b.Prop<&C::OnActionUpdate, &C::OnActionUpdate>("OnActionUpdate", TypeInfo_TActionEvent);
  b.Prop<&C::OnActivate, &C::OnActivate>("OnActivate", TypeInfo_TNotifyEvent);
  b.Prop<&C::OnDeactivate, &C::OnDeactivate>("OnDeactivate", TypeInfo_TNotifyEvent);
  b.Prop<&C::OnException, &C::OnException>("OnException", TypeInfo_TExceptionEvent);
  b.Prop<&C::OnHelp, &C::OnHelp>("OnHelp", TypeInfo_THelpEvent);
  b.Prop<&C::OnHint, &C::OnHint>("OnHint", TypeInfo_TNotifyEvent);
  b.Prop<&C::OnIdle, &C::OnIdle>("OnIdle", TypeInfo_TIdleEvent);
  b.Prop<&C::OnMessage, &C::OnMessage>("OnMessage", TypeInfo_TMessageEvent);
  b.Prop<&C::OnMinimize, &C::OnMinimize>("OnMinimize", TypeInfo_TNotifyEvent);
  b.Prop<&C::OnRestore, &C::OnRestore>("OnRestore", TypeInfo_TNotifyEvent);
  b.Prop<&C::OnShortCut, &C::OnShortCut>("OnShortCut", TypeInfo_TShortCutEvent);
  b.Prop<&C::OnShowHint, &C::OnShowHint>("OnShowHint", TypeInfo_TShowHintEvent);
}

namespace {

// The components in line, first served first; the flag of CancelDispatch.
std::vector<TCustomApplicationEvents*>& Line() {
  // A function-local static, so the line is built on first use, before the first constructor
  // inserts into it.
  static std::vector<TCustomApplicationEvents*> v;
  return v;
}
// Set by CancelDispatch and cleared at the start and end of each ForEach, so a call made outside a
// dispatch has no lasting effect.
bool gCancelled = false;

// Runs f for each component (a copy of the line: handlers may free some)
// until one cancels or stop() says the event is done.
template <class F, class S>
void ForEach(F f, S stop) {
  gCancelled = false;
  // Handlers may create or free components; the copy keeps the loop valid, and components created
  // during the dispatch are not reached.
  std::vector<TCustomApplicationEvents*> copy = Line();
  for (TCustomApplicationEvents* e : copy) {
    auto& line = Line();
    // A component freed by an earlier handler has left the live line and is skipped rather than
    // called.
    if (std::find(line.begin(), line.end(), e) == line.end()) continue;
    if (e->IsDesigning()) continue;
    f(e);
    // Checked after each handler, so the one that cancels or handles still runs and only those
    // after it are skipped.
    if (gCancelled || stop()) break;
  }
  gCancelled = false;
}

// Receives the application's events and hands them on.
class TMultiCaster : public TObject {
 public:
  void ActionExecute(TBasicAction* action, bool& handled) {
    // The first handler that sets handled ends the walk, and the same flag goes back to the
    // caller.
    ForEach([&](TCustomApplicationEvents* e) { e->OnActionExecute(action, handled); }, [&] { return handled; });
  }
  void ActionUpdate(TBasicAction* action, bool& handled) {
    ForEach([&](TCustomApplicationEvents* e) { e->OnActionUpdate(action, handled); }, [&] { return handled; });
  }
  void Activate(TObject*) {
    // Sender is the component itself, not the application.
    ForEach([&](TCustomApplicationEvents* e) { e->OnActivate(e); }, [] { return false; });
  }
  void Deactivate(TObject*) {
    ForEach([&](TCustomApplicationEvents* e) { e->OnDeactivate(e); }, [] { return false; });
  }
  void Exception(TObject* sender, const ::Exception& error) {
    bool any = false;
    ForEach(
        [&](TCustomApplicationEvents* e) {
          // Only components with a handler assigned count, so the fallback below runs when every
          // component leaves OnException empty or is being designed.
          if (!e->OnException.Assigned()) return;
          any = true;
          e->OnException(sender, error);
        },
        [] { return false; });
    // Without a handler the application's own error box shows.
    if (!any) Application->ShowException(error);
  }
  void Hint(TObject*) {
    ForEach([&](TCustomApplicationEvents* e) { e->OnHint(e); }, [] { return false; });
  }
  void Idle(TObject*, bool& done) {
    // done is shared by all handlers with no early stop, so the last one to write it decides.
    ForEach([&](TCustomApplicationEvents* e) { e->OnIdle(e, done); }, [] { return false; });
  }
};

TMultiCaster* Caster() {
  // A static instance, because its methods stay bound to the application's handlers for the rest
  // of the run.
  static TMultiCaster caster;
  return &caster;
}

void HookApplication() {
  static bool hooked = false;
  // Hooks once; hooking overwrites whatever handlers the application had for these seven events.
  if (hooked) return;
  hooked = true;
  TMultiCaster* c = Caster();
  Application->OnActionExecute.SetMethod(MakeMethod<&TMultiCaster::ActionExecute>(c));
  Application->OnActionUpdate.SetMethod(MakeMethod<&TMultiCaster::ActionUpdate>(c));
  Application->OnActivate.SetMethod(MakeMethod<&TMultiCaster::Activate>(c));
  Application->OnDeactivate.SetMethod(MakeMethod<&TMultiCaster::Deactivate>(c));
  Application->OnException.SetMethod(MakeMethod<&TMultiCaster::Exception>(c));
  Application->OnHint.SetMethod(MakeMethod<&TMultiCaster::Hint>(c));
  Application->OnIdle.SetMethod(MakeMethod<&TMultiCaster::Idle>(c));
}

}  // namespace

TCustomApplicationEvents::TCustomApplicationEvents(TComponent* owner) : TComponent(owner) {
  // Newest first: creating A and then B gives the line B, A.
  Line().insert(Line().begin(), this);
  HookApplication();
}

TCustomApplicationEvents::~TCustomApplicationEvents() {
  Destroying();
  auto& line = Line();
  // Removes every occurrence, so a dispatch under way skips this component at its membership
  // check.
  line.erase(std::remove(line.begin(), line.end(), this), line.end());
}

void TCustomApplicationEvents::Activate() {
  auto& line = Line();
  // Removing before inserting keeps the component in the line only once.
  line.erase(std::remove(line.begin(), line.end(), this), line.end());
  line.insert(line.begin(), this);
}

void TCustomApplicationEvents::CancelDispatch() { gCancelled = true; }

bool TCustomApplicationEvents::DispatchHelp(Word command, Integer data, bool& callHelp) {
  bool result = false;
  // The walk stops at the first handler that sets result to true; callHelp is passed by reference
  // to every handler reached.
  ForEach([&](TCustomApplicationEvents* e) { e->OnHelp(command, data, callHelp, result); }, [&] { return result; });
  return result;
}

void TCustomApplicationEvents::DispatchMessage(TMessage& msg, bool& handled) {
  ForEach([&](TCustomApplicationEvents* e) { e->OnMessage(msg, handled); }, [&] { return handled; });
}

void TCustomApplicationEvents::DispatchShortCut(TMessage& msg, bool& handled) {
  ForEach([&](TCustomApplicationEvents* e) { e->OnShortCut(msg, handled); }, [&] { return handled; });
}

void TCustomApplicationEvents::DispatchShowHint(String& hint, bool& canShow) {
  // No early stop: each handler sees hint and canShow as the previous one left them.
  ForEach([&](TCustomApplicationEvents* e) { e->OnShowHint(hint, canShow); }, [] { return false; });
}

void TCustomApplicationEvents::DispatchMinimize() {
  ForEach([&](TCustomApplicationEvents* e) { e->OnMinimize(e); }, [] { return false; });
}

void TCustomApplicationEvents::DispatchRestore() {
  ForEach([&](TCustomApplicationEvents* e) { e->OnRestore(e); }, [] { return false; });
}

void RegisterAppEvntsClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClasses({TApplicationEvents::StaticClass()});
}
