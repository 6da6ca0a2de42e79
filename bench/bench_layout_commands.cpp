// The layout commands on a form of 500 selected controls: every align,
// size and space command, including the realignment of the parents and the
// undo snapshot (goal: under 20 ms each). Each result is reported as a
// ratio to its goal and to a baseline measured in the same run: moving the
// same controls by setting their bounds directly, without a designer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "BenchRatio.h"
#include "designer/FormDesigner.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TestInput.h"
#include "registry/DesignEnvironment.h"

namespace {

class TBox : public TCustomControl {
 public:
  explicit TBox(TComponent* owner) : TCustomControl(owner) {}
};

struct Design {
  TForm* Form = nullptr;
  TzFormDesigner* Designer = nullptr;
  std::vector<TControl*> Boxes;
  std::vector<TRect> Start;

  Design() {
    Application->Initialize();
    InitDesignEnvironment();
    RegisterFormDesignerClasses();
    Form = new TForm(nullptr);
    Form->SetName("Form1");
    Form->SetBounds(0, 0, 1040, 800);
    for (int i = 0; i < 500; ++i) {
      auto* box = new TBox(Form);
      box->SetName("Box" + std::to_string(i + 1));
      box->SetParent(Form);
      // Untidy: lefts, tops and sizes vary a little.
      box->SetBounds(10 + (i % 25) * 40 + i % 3, 10 + (i / 25) * 36 + i % 5, 28 + i % 7,
                     24 + i % 4);
      Boxes.push_back(box);
      Start.push_back(box->BoundsRect());
    }
    Form->Show();
    TestInput::Flush();
    Designer = new TzFormDesigner(nullptr);
    Designer->SetTarget(Form);
    Designer->SetActive(true);
    Designer->SelectAllComponents();
  }
  ~Design() {
    delete Designer;
    delete Form;
  }
  // Puts every control back where it started, so each command has work to do.
  void Reset() {
    for (std::size_t i = 0; i < Boxes.size(); ++i) {
      const TRect& r = Start[i];
      Boxes[i]->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    }
  }
};

void MoveAllDirectly(Design& d, Integer dx) {
  for (TControl* c : d.Boxes) c->SetBounds(c->Left() + dx, c->Top(), c->Width(), c->Height());
}

// Runs one command with the controls reset before each run (not timed).
template <class Command>
void Measure(benchmark::State& state, Design& d, Command&& command) {
  bool right = false;
  double base = SecondsPerCall(
      [&] {
        right = !right;
        MoveAllDirectly(d, right ? 1 : -1);
      },
      20);
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    d.Reset();
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    command();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    total += elapsed.count();
  }
  double perIteration = total / static_cast<double>(state.iterations());
  state.counters["ms"] = perIteration * 1000;
  state.counters["x_baseline"] = perIteration / base;
  state.counters["x_goal"] = perIteration * 1000 / 20.0;
}

void BM_Align(benchmark::State& state) {
  Design d;
  Integer h = static_cast<Integer>(state.range(0)), v = static_cast<Integer>(state.range(1));
  Measure(state, d, [&] { d.Designer->AlignSelection(h, v); });
}
BENCHMARK(BM_Align)
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({4, 0})
    ->Args({5, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({0, 3})
    ->Args({0, 4})
    ->Args({0, 5})
    ->ArgNames({"horz", "vert"})
    ->Unit(benchmark::kMillisecond);

void BM_Size(benchmark::State& state) {
  Design d;
  Integer w = static_cast<Integer>(state.range(0)), h = static_cast<Integer>(state.range(1));
  Measure(state, d, [&] { d.Designer->SizeSelection(w, h, 30, 40); });
}
BENCHMARK(BM_Size)
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({0, 3})
    ->ArgNames({"width", "height"})
    ->Unit(benchmark::kMillisecond);

void BM_AlignToGrid(benchmark::State& state) {
  Design d;
  Measure(state, d, [&] { d.Designer->AlignToGrid(); });
}
BENCHMARK(BM_AlignToGrid)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
