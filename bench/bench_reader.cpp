// Reading a binary component stream of 10,000 components with 10 properties
// each into live components, against a baseline that only walks the same
// stream's values without creating anything.
#include <benchmark/benchmark.h>

#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"
#include "bench/BenchRatio.h"
#include "tests/support/TestClasses.h"

namespace {

constexpr int kComponents = 10000;

// A root owning kComponents widgets, each with ten properties written.
TMemoryStream& LargeStream() {
  static TMemoryStream stream;
  if (stream.Size() == 0) {
    RegisterTestClasses();
    TTestForm root(nullptr);
    root.SetName("Root");
    for (int i = 0; i < kComponents; ++i) {
      auto* w = new TTestWidget(&root);
      w->SetName("Widget" + std::to_string(i + 1));
      w->Count = i;
      w->Color = i * 7;
      w->Visible = false;
      w->Shape = tsSquare;
      w->Styles = {tstBold};
      w->Ratio = 0.25L * i;
      w->Big = Int64(i) << 33;
      w->Caption = "Caption " + std::to_string(i);
      w->Font()->Height = -12;
      w->Lines()->Add("line");
    }
    WriteComponentToStream(stream, &root);
  }
  return stream;
}

void ReadLive(TMemoryStream& data) {
  TMemoryStream in;
  in.WriteBuffer(data.Memory(), data.Size());
  in.SetPosition(0);
  TTestForm root(nullptr);
  TReader reader(in, 4096);
  reader.ReadRootComponent(&root);
  benchmark::DoNotOptimize(root.ComponentCount());
}

// Baseline: the same bytes walked value by value, nothing created.
void SkipValues(TMemoryStream& data) {
  TMemoryStream in;
  in.WriteBuffer(data.Memory(), data.Size());
  in.SetPosition(0);
  TBinaryReader reader(in, 4096);
  reader.ReadSignature();
  reader.SkipObject();
  benchmark::DoNotOptimize(reader.Position());
}

// Goal: under 50 ms for the whole stream.
void BM_ReadLiveComponents(benchmark::State& state) {
  TMemoryStream& data = LargeStream();
  RunWithBaseline(state, [&] { SkipValues(data); }, 20, [&] { ReadLive(data); });
  state.counters["components"] = kComponents;
}

BENCHMARK(BM_ReadLiveComponents)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
