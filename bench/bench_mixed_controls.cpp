// A form of 1,000 mixed standard controls read from its text form, created
// with every window handle, shown and freed (goal: under 250 ms). Reported
// as the time per form, as a ratio to the goal and as a ratio to a baseline
// measured in the same run (1,000 bare components created and freed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Forms.h"
#include "platform/ui/stdctrls/StdRegister.h"

namespace {

constexpr int kControls = 1000;
constexpr double kGoalMs = 250;

// One control of each kind in turn; group boxes and panels hold the next
// few controls, so the form has nested parents as real forms do.
struct TKind {
  const char* ClassName;
  const char* Lines;  // the properties after the bounds
  bool Windowed;
};

const TKind kKinds[] = {
    {"TLabel", "Caption = 'Label'\n", false},
    {"TEdit", "TabOrder = 0\nText = 'Edit'\n", true},
    {"TButton", "Caption = 'Button'\nTabOrder = 0\n", true},
    {"TCheckBox", "Caption = 'Check'\nChecked = True\nState = cbChecked\nTabOrder = 0\n", true},
    {"TRadioButton", "Caption = 'Radio'\nTabOrder = 0\n", true},
    {"TComboBox",
     "ItemHeight = 13\nTabOrder = 0\nText = 'One'\nItems.Strings = (\n'One'\n'Two'\n'Three')\n",
     true},
    {"TListBox", "ItemHeight = 13\nItems.Strings = (\n'Alpha'\n'Beta'\n'Gamma')\nTabOrder = 0\n",
     true},
    {"TMemo", "Lines.Strings = (\n'First line'\n'Second line')\nTabOrder = 0\n", true},
    {"TShape", "Brush.Color = clYellow\n", false},
    {"TBevel", "Shape = bsFrame\n", false},
    {"TScrollBar", "PageSize = 0\nTabOrder = 0\n", true},
    {"TBitBtn", "Caption = 'Bit'\nTabOrder = 0\n", true},
    {"TSpeedButton", "Caption = 'Speed'\n", false},
    {"TStaticText", "Caption = 'Static'\nTabOrder = 0\n", true},
    {"TMaskEdit", "EditMask = '000;1;_'\nMaxLength = 3\nTabOrder = 0\nText = '   '\n", true},
    {"TProgressBar", "Position = 40\nTabOrder = 0\n", true},
    {"TTrackBar", "TabOrder = 0\n", true},
};

// The text form: a form with groups of controls, each group in a panel or
// a group box (which counts as one of the controls).
String BuildFormText() {
  String text =
      "object MixedForm: TForm\n  Left = 0\n  Top = 0\n  Width = 1200\n  Height = 900\n"
      "  Caption = 'Mixed'\n";
  const int perGroup = 19;  // a container and 19 children: 20 controls
  int made = 0, group = 0;
  while (made < kControls) {
    bool box = group % 2 == 1;
    String name = String(box ? "GroupBox" : "Panel") + std::to_string(group + 1);
    text += "  object " + name + (box ? ": TGroupBox\n" : ": TPanel\n");
    text += "    Left = " + std::to_string((group % 10) * 118) +
            "\n    Top = " + std::to_string((group / 10) * 170) +
            "\n    Width = 116\n    Height = 168\n    TabOrder = " + std::to_string(group) + "\n";
    if (box) text += "    Caption = 'Group'\n";
    ++made;
    for (int i = 0; i < perGroup && made < kControls; ++i, ++made) {
      const TKind& kind = kKinds[made % std::size(kKinds)];
      text += "    object C" + std::to_string(made) + ": " + kind.ClassName + "\n";
      text += "      Left = " + std::to_string(4 + (i % 2) * 56) +
              "\n      Top = " + std::to_string(14 + (i / 2) * 15) +
              "\n      Width = 54\n      Height = 14\n";
      String lines = kind.Lines;
      for (std::size_t p = 0; p < lines.size();) {
        std::size_t eol = lines.find('\n', p);
        text += "      " + lines.substr(p, eol - p + 1);
        p = eol + 1;
      }
      text += "    end\n";
    }
    text += "  end\n";
    ++group;
  }
  return text + "end\n";
}

void CreateAllHandles(TWinControl* control) {
  control->HandleNeeded();
  for (Integer i = 0; i < control->ControlCount(); ++i)
    if (auto* child = dynamic_cast<TWinControl*>(control->Controls(i))) CreateAllHandles(child);
}

double gBaselineMs = 0;

void BM_Baseline_1000Components(benchmark::State& state) {
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    auto* owner = new TComponent(nullptr);
    for (int i = 0; i < kControls; ++i) new TComponent(owner);
    delete owner;
    gBaselineMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
}
BENCHMARK(BM_Baseline_1000Components)->Unit(benchmark::kMillisecond);

// How far each run goes: reading only, reading and creating every window,
// or all of it and showing the form.
enum TStage { stRead, stHandles, stShown };

const TMemoryStream& FormStream() {
  static TMemoryStream binary;
  if (binary.Size() == 0) {
    String text = BuildFormText();
    TMemoryStream source;
    source.WriteBuffer(text.data(), static_cast<Int64>(text.size()));
    source.SetPosition(0);
    ObjectTextToBinary(source, binary);
  }
  return binary;
}

void RunStage(benchmark::State& state, TStage stage, double goalMs) {
  Application->Initialize();
  RegisterStandardControls();
  TMemoryStream& binary = const_cast<TMemoryStream&>(FormStream());
  double total = 0;
  Integer components = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    binary.SetPosition(0);
    auto form = std::make_unique<TForm>(nullptr);
    {
      TReader reader(binary, 4096);
      reader.ReadRootComponent(form.get());
    }
    if (stage >= stHandles) CreateAllHandles(form.get());
    if (stage >= stShown) {
      form->Show();
      Application->ProcessMessages();
    }
    components = form->ComponentCount();
    form.reset();
    Application->ProcessMessages();
    total +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  double ms = total / static_cast<double>(state.iterations());
  state.counters["ms_per_form"] = ms;
  if (goalMs > 0) state.counters["ratio_to_goal"] = ms / goalMs;
  state.counters["components"] = static_cast<double>(components);
  if (gBaselineMs > 0) state.counters["ratio_to_baseline"] = ms / gBaselineMs;
}

// The goal: read, create with handles, show (and free) in under 250 ms.
void BM_ReadCreateShow_1000MixedControls(benchmark::State& state) {
  RunStage(state, stShown, kGoalMs);
}
BENCHMARK(BM_ReadCreateShow_1000MixedControls)->Unit(benchmark::kMillisecond)->Iterations(10);

// Its parts, to see where the time goes.
void BM_ReadOnly_1000MixedControls(benchmark::State& state) {
  RunStage(state, stRead, 0);
}
BENCHMARK(BM_ReadOnly_1000MixedControls)->Unit(benchmark::kMillisecond)->Iterations(10);
void BM_ReadAndCreateHandles_1000MixedControls(benchmark::State& state) {
  RunStage(state, stHandles, 0);
}
BENCHMARK(BM_ReadAndCreateHandles_1000MixedControls)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
