// Converting the text files of the shared corpus to the binary component
// stream (goal: 250 MB/s or more), and back, reported in bytes per second
// and as a multiple of a plain copy of the same bytes measured in the same
// run (x_baseline).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "bench/BenchRatio.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Streams.h"

namespace {

namespace fs = std::filesystem;

struct Corpus {
  std::vector<std::unique_ptr<TMemoryStream>> Texts;     // text files as they are
  std::vector<std::unique_ptr<TMemoryStream>> Binaries;  // their binary streams
  Int64 TextBytes = 0;
  Int64 BinaryBytes = 0;
};

const Corpus& LoadCorpus() {
  static const Corpus corpus = [] {
    Corpus c;
    for (const char* folder : {"forms-a", "forms-b"}) {
      fs::path dir = fs::path(KORVEX_CORPUS_DIR) / folder;
      if (!fs::is_directory(dir)) continue;
      for (const auto& entry : fs::directory_iterator(dir)) {
        auto text = std::make_unique<TMemoryStream>();
        text->LoadFromFile(entry.path().string());
        if (TestStreamFormat(*text) != sofText) continue;
        auto binary = std::make_unique<TMemoryStream>();
        ObjectTextToBinary(*text, *binary);
        c.TextBytes += text->Size();
        c.BinaryBytes += binary->Size();
        c.Texts.push_back(std::move(text));
        c.Binaries.push_back(std::move(binary));
      }
    }
    return c;
  }();
  return corpus;
}

// The baseline: every byte of the inputs copied once into an output buffer.
void CopyAll(const std::vector<std::unique_ptr<TMemoryStream>>& inputs, std::vector<char>& out) {
  std::size_t at = 0;
  for (const auto& in : inputs) {
    std::memcpy(out.data() + at, in->Memory(), std::size_t(in->Size()));
    at += std::size_t(in->Size());
  }
  benchmark::DoNotOptimize(out.data());
  benchmark::ClobberMemory();
}

void ConvertAll(const std::vector<std::unique_ptr<TMemoryStream>>& inputs, TMemoryStream& out,
                void (*convert)(TStream&, TStream&)) {
  for (const auto& in : inputs) {
    in->SetPosition(0);
    out.SetPosition(0);
    convert(*in, out);
  }
  benchmark::DoNotOptimize(out.Memory());
}

void RunConversion(benchmark::State& state,
                   const std::vector<std::unique_ptr<TMemoryStream>>& inputs, Int64 bytes,
                   void (*convert)(TStream&, TStream&)) {
  if (inputs.empty()) {
    state.SkipWithError("corpus not found at " KORVEX_CORPUS_DIR);
    return;
  }
  std::vector<char> copy(static_cast<std::size_t>(bytes));
  TMemoryStream out;
  out.SetCapacity(8 << 20);
  RunWithBaseline(
      state, [&] { CopyAll(inputs, copy); }, 50, [&] { ConvertAll(inputs, out, convert); });
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_TextToBinary(benchmark::State& state) {
  const Corpus& c = LoadCorpus();
  RunConversion(state, c.Texts, c.TextBytes, ObjectTextToBinary);
}
BENCHMARK(BM_TextToBinary)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_BinaryToText(benchmark::State& state) {
  const Corpus& c = LoadCorpus();
  RunConversion(state, c.Binaries, c.BinaryBytes, ObjectBinaryToText);
}
BENCHMARK(BM_BinaryToText)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
