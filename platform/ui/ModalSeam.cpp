/*
 * Keeps one process-wide queue of prepared answers to modal requests and one log of requests, both
 * held in function-local statics. The Queue helpers append answers. Take hands out the first
 * answer that fits a kind and logs the request, while Peek only looks. RunModalLoop waits with no
 * time limit when the session is interactive; otherwise it gives up after kHeadlessModalLimitMs
 * and logs the request as unanswered. Clear empties both the queue and the log.
 */
#include "platform/ui/ModalSeam.h"

#include <deque>

#include "platform/ui/WidgetSet.h"

namespace {
std::deque<TModalAnswer>& Queue() {
  static std::deque<TModalAnswer> q;
  return q;
}
std::vector<TModalRequest>& TheLog() {
  static std::vector<TModalRequest> l;
  return l;
}
int gInteractive = -1;  // -1: follow the platform
// How long a modal loop nobody can answer may wait for code (timers,
// posted messages) to end it.
constexpr Integer kHeadlessModalLimitMs = 5000;
}  // namespace

namespace ModalSeam {

void Queue(const TModalAnswer& answer) { ::Queue().push_back(answer); }

void QueueResult(Integer result, const String& kind) {
  TModalAnswer a;
  a.Result = result;
  a.Kind = kind;
  Queue(a);
}

void QueueFileName(const String& fileName, Integer result) {
  TModalAnswer a;
  a.Result = result;
  a.FileName = fileName;
  a.Files = {fileName};
  Queue(a);
}

void QueueColor(TColor color, Integer result) {
  TModalAnswer a;
  a.Result = result;
  a.Color = color;
  Queue(a);
}

void QueueMenuItem(const String& caption) {
  TModalAnswer a;
  a.MenuItem = caption;
  a.Kind = "PopupMenu";
  Queue(a);
}

bool Take(const String& kind, const String& text, TModalAnswer& answer, const String& caption) {
  auto& q = ::Queue();
  for (auto it = q.begin(); it != q.end(); ++it) {
    // An answer with an empty Kind fits any request. Answers of other kinds are skipped but stay
    // queued, so with [Kind "PopupMenu", Kind ""] a Take("MessageBox") gets the second and leaves
    // the first in place.
    if (!it->Kind.empty() && it->Kind != kind) continue;
    answer = *it;
    q.erase(it);
    TheLog().push_back({kind, caption, text, answer.Result});
    return true;
  }
  return false;
}

bool Peek(const String& kind) {
  for (const auto& a : ::Queue())
    if (a.Kind.empty() || a.Kind == kind) return true;
  return false;
}

void Record(const String& kind, const String& caption, const String& text, Integer result) {
  TheLog().push_back({kind, caption, text, result});
}

const std::vector<TModalRequest>& Log() { return TheLog(); }

void Clear() {
  ::Queue().clear();
  TheLog().clear();
}

Integer Pending() { return static_cast<Integer>(::Queue().size()); }

void SetInteractive(bool value) { gInteractive = value ? 1 : 0; }

bool IsInteractive() {
  // An explicit SetInteractive wins. While the flag is still -1, the widget set's headless state
  // decides.
  if (gInteractive >= 0) return gInteractive == 1;
  return !ws::IsHeadless();
}

bool RunModalLoop(const std::function<bool()>& done, const String& kind, const String& text) {
  // A limit of -1 means the loop only ends when done() returns true.
  if (IsInteractive()) return ws::RunLoopUntil(done, -1);
  bool ok = ws::RunLoopUntil(done, kHeadlessModalLimitMs);
  // A loop that ran out of time is logged with an empty caption and result 0.
  if (!ok) Record(kind, "", text, 0);
  return ok;
}

}  // namespace ModalSeam
