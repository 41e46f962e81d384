// A six-output run on the real file layer, earlier files at every name: the time to write and
// finish the six outputs (the run) beside the time to check and give their names (the naming),
// which must stay a small part of it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_root.h"
#include "platform/env.h"
#include "writers/writer_output.h"

namespace {

constexpr int kOutputs = 6;
constexpr size_t kOutputBytes = 256 * 1024;
constexpr size_t kLine = 128;

std::string Name(int i) { return "\\out\\run_" + std::to_string(i) + ".txt"; }

// The six outputs written line by line and staged in set.
bool bWriteSix(norvane::COutputSet& set, norvane::CWriterStatus& status) {
  const std::string sLine(kLine - 1, 'x');
  norvane::COutputSet::CStaging staging(set);
  for (int i = 0; i < kOutputs; ++i) {
    norvane::CWriterOutput output(status);
    if (!output.Open(Name(i))) return false;
    for (size_t n = 0; n < kOutputBytes; n += kLine) output.Write(sLine + "\n");
    if (!output.Commit()) return false;
  }
  return true;
}

void BM_SixOutputsWritten(benchmark::State& state) {
  norvane::bench::CBenchRoot root("naming_bench", {"out"});
  for (auto _ : state) {
    norvane::CWriterStatus status;
    norvane::COutputSet set;
    if (!bWriteSix(set, status)) state.SkipWithError("an output was not written");
    state.PauseTiming();
    set.Discard();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SixOutputsWritten)->Unit(benchmark::kMillisecond);

void BM_SixOutputsNamed(benchmark::State& state) {
  norvane::bench::CBenchRoot root("naming_bench", {"out"});
  for (auto _ : state) {
    state.PauseTiming();
    norvane::CWriterStatus status;
    norvane::COutputSet set;
    if (!bWriteSix(set, status)) state.SkipWithError("an output was not written");
    state.ResumeTiming();
    if (!set.bPublish(status)) state.SkipWithError("the outputs were not named");
  }
}
BENCHMARK(BM_SixOutputsNamed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
