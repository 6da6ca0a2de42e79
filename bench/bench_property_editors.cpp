// Property editors over 100 selected buttons: collecting the editors common
// to the selection (goal: under 20 ms) and setting Caption on all of them as
// one undo step (goal: under 20 ms, including the designer's snapshot).
// Each result is reported as a ratio to its goal and to a baseline measured
// in the same run: reading (or writing) the buttons' Caption directly
// through their type information, without an editor.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchDesign.h"
#include "BenchRatio.h"
#include "designer/FormDesigner.h"
#include "inspector/PropEdit.h"
#include "inspector/StdPropEditors.h"
#include "platform/ui/Forms.h"
#include "platform/ui/stdctrls/StdCtrls.h"
#include "registry/DesignEnvironment.h"

namespace {

struct Design : TBenchDesign {
  TDesignerSelections Buttons;

  Design() {
    RegisterStandardPropertyEditors();
    for (int i = 0; i < 100; ++i) {
      auto* button = new TButton(Form);
      button->SetName("Button" + std::to_string(i + 1));
      button->SetParent(Form);
      button->SetBounds(10 + (i % 10) * 100, 10 + (i / 10) * 40, 90, 30);
      Buttons.Add(button);
    }
    StartDesigner();
  }
  std::vector<PProperty> Collect() {
    std::vector<PProperty> result;
    GetComponentProperties(Buttons, tkProperties, Designer,
                           [&](const PProperty& p) { result.push_back(p); });
    return result;
  }
};

// The baseline: every button's Caption read through its type information.
void ReadCaptions(Design& d) {
  PPropInfo caption = GetPropInfo(TButton::StaticClass(), "Caption");
  std::size_t total = 0;
  for (TPersistent* b : d.Buttons.List()) total += GetStrProp(b, caption).size();
  benchmark::DoNotOptimize(total);
}

void BM_CollectCommonPropertiesOf100Buttons(benchmark::State& state) {
  Design d;
  RunWithBaseline(
      state, [&] { ReadCaptions(d); }, 200, [&] { benchmark::DoNotOptimize(d.Collect().size()); });
  state.counters["x_goal"] = state.counters["ms"] / 20.0;
}
BENCHMARK(BM_CollectCommonPropertiesOf100Buttons)->Unit(benchmark::kMillisecond);

void BM_SetCaptionOn100Buttons(benchmark::State& state) {
  Design d;
  d.Designer->SetUndoLimit(static_cast<Integer>(state.range(0)));
  PProperty caption;
  for (const PProperty& p : d.Collect())
    if (p->GetName() == "Caption") caption = p;
  PPropInfo info = GetPropInfo(TButton::StaticClass(), "Caption");
  int n = 0;
  RunWithBaseline(
      state,
      [&] {
        for (TPersistent* b : d.Buttons.List()) SetStrProp(b, info, "Direct");
      },
      20, [&] { caption->SetValue("Caption " + std::to_string(++n)); });
  state.counters["x_goal"] = state.counters["ms"] / 20.0;
}
BENCHMARK(BM_SetCaptionOn100Buttons)
    ->Arg(16)
    ->Arg(0)
    ->ArgNames({"undo"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
