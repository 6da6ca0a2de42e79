// The designer on a form of 500 controls: one mouse move of a moving drag
// (goal: under 1 ms of designer work) and one Ctrl+arrow press moving all
// 500 selected controls (goal: under 10 ms, including the undo snapshot).
// Each result is reported as a ratio to its goal and to a baseline measured
// in the same run: moving the same controls by setting their bounds
// directly, without a designer.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchDesign.h"
#include "BenchRatio.h"
#include "designer/BoundCtrl.h"
#include "designer/FormDesigner.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TestInput.h"
#include "platform/ui/WinApi.h"
#include "registry/DesignEnvironment.h"

namespace {

class TBox : public TCustomControl {
 public:
  explicit TBox(TComponent* owner) : TCustomControl(owner) {}
};

struct Design : TBenchDesign {
  std::vector<TControl*> Boxes;

  Design() {
    for (int i = 0; i < 500; ++i) {
      auto* box = new TBox(Form);
      box->SetName("Box" + std::to_string(i + 1));
      box->SetParent(Form);
      box->SetBounds(10 + (i % 25) * 40, 10 + (i / 25) * 36, 32, 28);
      Boxes.push_back(box);
    }
    Form->Show();
    TestInput::Flush();
    StartDesigner();
  }
  void Mouse(Cardinal msg, TPoint p, WPARAM keys) { Form->Perform(msg, keys, PointToLParam(p)); }
};

void MoveAllDirectly(Design& d, Integer dx) {
  for (TControl* c : d.Boxes) c->SetBounds(c->Left() + dx, c->Top(), c->Width(), c->Height());
}

void BM_MouseMoveWhileMoving(benchmark::State& state) {
  Design d;
  d.Designer->SetBDSStyle(state.range(0) != 0);
  d.Mouse(WM_LBUTTONDOWN, {20, 20}, MK_LBUTTON);
  bool right = false;
  TControl* one = d.Boxes.front();
  RunWithBaseline(
      state, [&] { one->SetBounds(one->Left() + 1, one->Top(), one->Width(), one->Height()); }, 200,
      [&] {
        right = !right;
        d.Mouse(WM_MOUSEMOVE, {right ? 60 : 40, 40}, MK_LBUTTON);
      });
  d.Mouse(WM_LBUTTONUP, {20, 20}, 0);
  state.counters["x_goal"] = state.counters["ms"] / 1.0;
}
BENCHMARK(BM_MouseMoveWhileMoving)
    ->Arg(1)
    ->Arg(0)
    ->ArgNames({"bds"})
    ->Unit(benchmark::kMillisecond);

void BM_CtrlArrowMovesAll500(benchmark::State& state) {
  Design d;
  d.Designer->SelMarker()->SetDrawMultSel(state.range(0) != 0);
  d.Designer->SetUndoLimit(state.range(1));
  d.Designer->SelectAllComponents();
  bool right = false;
  RunWithBaseline(
      state, [&] { MoveAllDirectly(d, 1); }, 20,
      [&] {
        right = !right;
        TestInput::KeyDown(d.Form, right ? VK_RIGHT : VK_LEFT, TShiftState{ssCtrl});
      });
  state.counters["x_goal"] = state.counters["ms"] / 10.0;
}
BENCHMARK(BM_CtrlArrowMovesAll500)
    ->Args({1, 16})
    ->Args({0, 16})
    ->Args({1, 0})
    ->ArgNames({"marks", "undo"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
