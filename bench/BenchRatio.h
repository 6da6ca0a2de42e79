// Speed goals are stated against a baseline measured in the same run: this
// times a baseline operation and reports the benchmark's time per iteration
// as a multiple of it (counter "x_baseline"), plus the absolute time in ms.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

template <class Fn>
double SecondsPerCall(Fn&& fn, int calls) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) fn();
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / calls;
}

// Runs body once per benchmark iteration and sets the ratio counters.
template <class Baseline, class Body>
void RunWithBaseline(benchmark::State& state, Baseline&& baseline, int baselineCalls, Body&& body) {
  double base = SecondsPerCall(baseline, baselineCalls);
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    body();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    total += elapsed.count();
  }
  double perIteration = total / static_cast<double>(state.iterations());
  state.counters["ms"] = perIteration * 1000;
  state.counters["x_baseline"] = perIteration / base;
}
