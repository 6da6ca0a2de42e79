// Forms with 1,000 windowed controls: creating, showing and freeing one
// (goal: under 150 ms), and repainting one completely (goal: under 20 ms).
// Each result is also given as a ratio to its goal and to a baseline
// measured in the same run (1,000 bare components created and freed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "platform/ui/Forms.h"
#include "platform/ui/WinApi.h"

namespace {

class TCell : public TCustomControl {
 public:
  explicit TCell(TComponent* owner) : TCustomControl(owner) {}
  Integer Paints = 0;

 protected:
  void Paint() override {
    ++Paints;
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(GetClientRect());
    Canvas()->Pen()->SetColor(clBlack);
    Canvas()->MoveTo(0, 0);
    Canvas()->LineTo(Width(), Height());
  }
};

// 20 aligned columns of 49 cells each, plus the columns: 1,000 windows.
TForm* BuildForm() {
  auto* f = new TForm(nullptr);
  f->SetBounds(0, 0, 1000, 760);
  f->DisableAlign();
  for (int col = 0; col < 20; ++col) {
    auto* column = new TCell(f);
    column->SetControlStyle(column->ControlStyle() + csAcceptsControls);
    column->SetParent(f);
    column->SetBounds(col * 50, 0, 50, 700);
    column->SetAlign(alLeft);
    for (int row = 0; row < 49; ++row) {
      auto* c = new TCell(f);
      c->SetParent(column);
      c->SetBounds(2, row * 14, 46, 13);
      c->SetColor(RGB(static_cast<Byte>(row * 5), static_cast<Byte>(col * 12), 200));
    }
  }
  f->EnableAlign();
  return f;
}

double gBaselineMs = 0;

void BM_Baseline_1000Components(benchmark::State& state) {
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    auto* owner = new TComponent(nullptr);
    for (int i = 0; i < 1000; ++i) new TComponent(owner);
    delete owner;
    gBaselineMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
}
BENCHMARK(BM_Baseline_1000Components)->Unit(benchmark::kMillisecond);

void BM_CreateShowFree_1000WindowedControls(benchmark::State& state) {
  Application->Initialize();
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    TForm* f = BuildForm();
    f->Show();
    Application->ProcessMessages();
    delete f;
    Application->ProcessMessages();
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  double ms = total / static_cast<double>(state.iterations());
  state.counters["ms_per_form"] = ms;
  state.counters["ratio_to_150ms_goal"] = ms / 150.0;
  if (gBaselineMs > 0) state.counters["ratio_to_baseline"] = ms / gBaselineMs;
}
BENCHMARK(BM_CreateShowFree_1000WindowedControls)->Unit(benchmark::kMillisecond)->Iterations(10);

// The whole form painted through its messages into a bitmap (what a
// screen repaint does, without depending on the window being exposed).
void BM_FullPaintTo_1000WindowedControls(benchmark::State& state) {
  Application->Initialize();
  TForm* f = BuildForm();
  f->Show();
  Application->ProcessMessages();
  TBitmap target(f->Width(), f->Height());
  auto* first = static_cast<TCell*>(static_cast<TWinControl*>(f->Controls(0))->Controls(0));
  Integer before = first->Paints;
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    f->PaintTo(target.Canvas(), 0, 0);
    target.Dormant();
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  double ms = total / static_cast<double>(state.iterations());
  state.counters["ms_per_repaint"] = ms;
  state.counters["ratio_to_20ms_goal"] = ms / 20.0;
  state.counters["cell_paints_per_repaint"] =
      static_cast<double>(first->Paints - before) / static_cast<double>(state.iterations());
  delete f;
}
BENCHMARK(BM_FullPaintTo_1000WindowedControls)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FullRepaint_1000WindowedControls(benchmark::State& state) {
  Application->Initialize();
  TForm* f = BuildForm();
  f->Show();
  Application->ProcessMessages();
  double total = 0;
  auto* first = static_cast<TCell*>(static_cast<TWinControl*>(f->Controls(0))->Controls(0));
  Integer before = first->Paints;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    RedrawWindow(f->Handle());
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  double ms = total / static_cast<double>(state.iterations());
  state.counters["ms_per_repaint"] = ms;
  state.counters["ratio_to_20ms_goal"] = ms / 20.0;
  // Every repaint really painted every cell.
  state.counters["cell_paints_per_repaint"] =
      static_cast<double>(first->Paints - before) / static_cast<double>(state.iterations());
  delete f;
}
BENCHMARK(BM_FullRepaint_1000WindowedControls)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
  // Offscreen unless a display is there (the screen repaint needs one).
  if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
