// How far auto-sized labels of real forms measure, in this machine's
// fonts, the width that the platform wrote into their files: the share
// that agrees is printed (the goal is nearly all; see docs/ui-layer.md),
// with the labels found cut short in real forms.
#include <cstdio>

#include "StdTestSupport.h"
#include "platform/ui/stdctrls/StdCtrls.h"
#include "tests/support/CorpusTest.h"

namespace {

class LabelWidthsCorpus : public StdCtrlsTest {};

struct TLabelWidth {
  String File, Label, Caption;
  Integer Stored = 0, Measured = 0;
};

// Every auto-sized, unwrapped label with a caption, measured again.
std::vector<TLabelWidth> MeasureCorpusLabels() {
  std::vector<TLabelWidth> labels;
  for (const TCorpusForm& f : CorpusForms()) {
    std::unique_ptr<TReadForm> read = ReadFormText(f.Text);
    if (!read->Root) continue;
    for (TComponent* c : read->Root->ComponentList()) {
      auto* label = dynamic_cast<TLabel*>(c);
      if (!label || !label->AutoSize() || label->WordWrap() || label->Caption().empty() ||
          label->Align() != alNone)
        continue;
      TLabelWidth w{f.Name, label->Name(), label->Caption(), label->Width(), 0};
      label->AdjustBounds();
      w.Measured = label->Width();
      labels.push_back(w);
    }
  }
  return labels;
}

TEST_F(LabelWidthsCorpus, MeasuresHowManyAutoSizedLabelsGetTheirFileWidth) {
  KORVEX_REQUIRE_CORPUS();
  std::vector<TLabelWidth> labels = MeasureCorpusLabels();
  ASSERT_FALSE(labels.empty());
  Integer equal = 0, wider = 0;
  for (const TLabelWidth& w : labels) {
    equal += w.Measured == w.Stored;
    wider += w.Measured > w.Stored;
  }
  std::printf("auto-sized labels: %d of %zu measure the stored width, %d wider, %zu narrower\n",
              static_cast<int>(equal), labels.size(), static_cast<int>(wider),
              labels.size() - static_cast<std::size_t>(equal + wider));
  // The labels found cut short ("Hours per ste", "Select Figure to Displa").
  for (const TLabelWidth& w : labels) {
    if (w.Caption == "Hours per step" || w.Caption == "Select Figure to Display")
      std::printf("  %s: '%s' measures %d, file %d\n", w.File.c_str(), w.Caption.c_str(),
                  static_cast<int>(w.Measured), static_cast<int>(w.Stored));
  }
}

}  // namespace
