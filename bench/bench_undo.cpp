// Undo on a document of 1,000 controls (50 panels of 19 buttons) in the main
// window: recording the snapshot of one change (goal under 5 ms), Undo
// (restore, goal under 100 ms), the memory of 17 snapshots (goal under
// 10 MB), and the share of a change that crash recovery costs the
// user-interface thread (the file itself is written on the writer's
// thread: "writer_on_ui_thread" must be 0). Baselines: writing the form to
// memory, and reading it into a plain form.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/DsnFrm.h"
#include "app/MainForm.h"
#include "app/ProgramSetup.h"
#include "app/Recovery.h"
#include "bench/BenchRatio.h"
#include "designer/FormDesigner.h"
#include "formfiles/FormFiles.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/stdctrls/ComCtrls.h"
#include "platform/ui/stdctrls/StdCtrls.h"

namespace {

constexpr double kSnapshotGoalSeconds = 0.005;
constexpr double kUndoGoalSeconds = 0.100;
constexpr double kMemoryGoalBytes = 10.0 * 1024 * 1024;

String Scratch() {
  static String dir = [] {
    char name[] = "/tmp/korvex-bench-undo-XXXXXX";
    return String(mkdtemp(name));
  }();
  return dir;
}

TSDIForm* MainWindow() {
  static TSDIForm* main = [] {
    Application->Initialize();
    RegisterDesignerProgram();
    auto* m = new TSDIForm(nullptr);
    m->DoCreate();
    return m;
  }();
  return main;
}

String LargeFormFile() {
  String p = Scratch() + "/large.dfm";
  std::ofstream out(p);
  out << "object Large: TForm\n  Caption = 'Large'\n  ClientHeight = 800\n  ClientWidth = 1200\n";
  int n = 0;
  for (int panel = 1; panel <= 50; ++panel) {
    out << "  object Panel" << panel << ": TPanel\n    Left = " << (panel % 10) * 120
        << "\n    Top = " << (panel / 10) * 160 << "\n    Width = 118\n    Height = 158\n";
    for (int b = 1; b <= 19; ++b) {
      ++n;
      out << "    object Button" << n << ": TButton\n      Left = 4\n      Top = " << b * 8
          << "\n      Width = 100\n      Height = 8\n      Caption = 'Button" << n
          << "'\n    end\n";
    }
    out << "  end\n";
  }
  out << "end\n";
  return p;
}

TzFormDesigner* LargeDocument() {
  static TzFormDesigner* designer = [] {
    TSDIForm* main = MainWindow();
    main->OpenFormFile(LargeFormFile());
    return main->ActivePageDesigner();
  }();
  return designer;
}

// One change: the first button moves by one pixel.
void ChangeOnce(TzFormDesigner* designer) {
  auto* button = static_cast<TControl*>(designer->Root()->FindComponent("Button1"));
  button->SetLeft(button->Left() == 4 ? 5 : 4);
  designer->NotifyModified();
}

void RecordSnapshot(benchmark::State& state) {
  TzFormDesigner* designer = LargeDocument();
  auto baseline = [&] {
    TMemoryStream stream;
    WriteFormToStream(stream, designer->Root(), false, nullptr);
  };
  RunWithBaseline(state, baseline, 5, [&] { ChangeOnce(designer); });
  state.counters["x_goal"] = state.counters["ms"] / (kSnapshotGoalSeconds * 1000);
}

void UndoRestore(benchmark::State& state) {
  TzFormDesigner* designer = LargeDocument();
  ChangeOnce(designer);
  TMemoryStream snapshot;
  WriteFormToStream(snapshot, designer->Root(), false, nullptr);
  auto baseline = [&] {
    TForm form(nullptr);
    snapshot.SetPosition(0);
    ReadFormFromStream(snapshot, &form, nullptr, {}, {});
  };
  bool undo = true;
  RunWithBaseline(state, baseline, 3, [&] {
    if (undo)
      designer->Undo();
    else
      designer->Redo();
    undo = !undo;
  });
  if (designer->Root()->ComponentCount() != 1000) state.SkipWithError("the restore lost controls");
  state.counters["x_goal"] = state.counters["ms"] / (kUndoGoalSeconds * 1000);
}

void SnapshotMemory(benchmark::State& state) {
  TzFormDesigner* designer = LargeDocument();
  double bytes = 0;
  for (auto _ : state) {
    for (int i = 0; i < 20; ++i) ChangeOnce(designer);
    bytes = 0;
    for (Integer i = 0; i < designer->UndoCount(); ++i)
      bytes += static_cast<double>(designer->UndoSnapshot(i)->Size());
  }
  state.counters["snapshots"] = designer->UndoCount();
  state.counters["MB"] = bytes / (1024 * 1024);
  state.counters["x_goal"] = bytes / kMemoryGoalBytes;
}

// The user-interface thread's part of keeping a change for recovery: the
// monitor's look at the documents after a change; the file is written by
// the writer's thread.
void RecoveryOnTheUiThread(benchmark::State& state) {
  TSDIForm* main = MainWindow();
  TzFormDesigner* designer = LargeDocument();
  if (!main->Recovery()) main->StartRecovery(Scratch() + "/recovery");
  TRecoveryMonitor* monitor = main->Recovery();
  auto baseline = [&] { ChangeOnce(designer); };
  RunWithBaseline(state, baseline, 5, [&] {
    ChangeOnce(designer);
    monitor->Check();
  });
  monitor->Writer().Flush();
  state.counters["writer_on_ui_thread"] =
      monitor->Writer().WriterThread() == std::this_thread::get_id() ? 1 : 0;
  state.counters["files_written"] = monitor->Writer().WriteCount();
}

BENCHMARK(RecordSnapshot)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(UndoRestore)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SnapshotMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RecoveryOnTheUiThread)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete MainWindow();
  std::error_code ignored;
  std::filesystem::remove_all(Scratch(), ignored);
  return 0;
}
