// Documents of the main window: New + Close of 100 pages against creating
// and freeing 100 bare forms with their windows, and Open of a form file of 1,000 controls
// against reading the same file into a plain form (no page, no designer).
// Goal: Open of the 1,000-control file under 300 ms ("x_goal" below 1).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "app/MainForm.h"
#include "app/ProgramSetup.h"
#include "bench/BenchRatio.h"
#include "designer/FormDesigner.h"
#include "formfiles/FormFiles.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/stdctrls/ComCtrls.h"

namespace {

// Each timed run of NewAndClose makes this many pages, and its baseline makes this many bare
// forms.
constexpr int kDocuments = 100;
constexpr int kControls = 1000;
constexpr double kOpenGoalSeconds = 0.300;

TSDIForm* MainWindow() {
  // The lambda runs only on the first call, so every benchmark shares one main window, which is
  // never freed.
  static TSDIForm* main = [] {
    Application->Initialize();
    RegisterDesignerProgram();
    auto* m = new TSDIForm(nullptr);
    m->DoCreate();
    return m;
  }();
  return main;
}

// A form of 1,000 controls: 50 panels of 19 buttons each.
const String& LargeFormFile() {
  static String path = [] {
    // The process id in the name keeps runs in different processes from writing the same file;
    // main removes the file after all benchmarks.
    String p = "/tmp/korvex-bench-documents-" + std::to_string(getpid()) + ".dfm";
    std::ofstream out(p);
    out << "object Form1: TForm1\n  Left = 0\n  Top = 0\n  Caption = 'Large'\n  ClientHeight = "
           "800\n"
           "  ClientWidth = 1200\n";
    // n counts every object written. Panel 1 takes 1 and its buttons 2 to 20, and panel 2 takes
    // 21. So 50 panels of 20 objects give 1,000 controls.
    int n = 0;
    for (int panel = 1; panel <= 50; ++panel) {
      ++n;
      // For example, panel 12 lands at Left = 2 * 120 = 240 and Top = 1 * 160 = 160.
      out << "  object Panel" << panel << ": TPanel\n    Left = " << (panel % 10) * 120
          << "\n    Top = " << (panel / 10) * 160
          << "\n    Width = 118\n    Height = 158\n    Caption = 'Panel" << panel
          << "'\n    TabOrder = " << panel - 1 << "\n";
      for (int b = 1; b <= 19; ++b) {
        ++n;
        out << "    object Button" << n << ": TButton\n      Left = 4\n      Top = " << b * 8
            << "\n      Width = 100\n      Height = 8\n      Caption = 'Button" << n
            << "'\n      TabOrder = " << b - 1 << "\n      OnClick = ButtonClick\n    end\n";
      }
      out << "  end\n";
    }
    out << "end\n";
    return p;
  }();
  return path;
}

void NewAndClose(benchmark::State& state) {
  TSDIForm* main = MainWindow();
  auto baseline = [] {
    for (int i = 0; i < kDocuments; ++i) {
      // unique_ptr frees each form at the end of its pass, so at most one bare form lives at a
      // time.
      auto form = std::make_unique<TForm>(nullptr);
      form->SetName("Form" + std::to_string(i + 1));
      form->HandleNeeded();
    }
  };
  RunWithBaseline(state, baseline, 3, [&] {
    for (int i = 0; i < kDocuments; ++i) main->FileNew->Execute();
    // Closing all pages ends each timed run with no pages left for the next one.
    main->FileCloseAll->Execute();
  });
}

void OpenLargeForm(benchmark::State& state) {
  TSDIForm* main = MainWindow();
  const String& file = LargeFormFile();
  auto baseline = [&] {
    TForm form(nullptr);
    TStringList events;
    ReadFormFromFile(file, &form, &events, {}, {});
  };
  double worst = 0;
  RunWithBaseline(state, baseline, 3, [&] {
    // The name is queued before each Execute, so each open receives this file.
    ModalSeam::QueueFileName(file);
    auto start = std::chrono::steady_clock::now();
    main->FileOpen->Execute();
    std::chrono::duration<double> open = std::chrono::steady_clock::now() - start;
    // x_goal uses the slowest open, not the mean, and excludes the close.
    worst = std::max(worst, open.count());
    // A wrong page count fails the benchmark, but the pages are still closed.
    if (main->PageControl1->PageCount() != 1) state.SkipWithError("Open gave no page");
    main->FileCloseAll->Execute();
  });
  state.counters["worst_open_ms"] = worst * 1000;
  // For example, a worst open of 0.150 s gives 0.150 / 0.300 = 0.5.
  state.counters["x_goal"] = worst / kOpenGoalSeconds;
}

BENCHMARK(NewAndClose)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OpenLargeForm)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps an existing QT_QPA_PLATFORM value.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // If no benchmark ran, this call writes the file first, then removes it.
  std::remove(LargeFormFile().c_str());
  return 0;
}
