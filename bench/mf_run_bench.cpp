// The fiscal-memory runs on the real file layer under a temporary root, into a real file
// generator: the maximal dump of each generation split and run regulatory (every output
// selected), split and mirror-run (the mirror selected), and split and run both ways, each run on
// its own split as the run deletes the record files (goal: under one second each); the
// regulatory run over dumps of growing numbers of users, currency symbols, detail-tape memory
// devices and reductions, and the mirror run over growing numbers of users and reductions, with
// the complexity fit (goal: O(N) or O(N log N)).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_root.h"
#include "mf/mf_reader.h"
#include "platform/env.h"
#include "support/mf_dump_builder.h"
#include "writers/fiscal_file_generator.h"

namespace {

using norvane::test::CMfScenario;
using BGen = norvane::test::eMfGeneration;

const char* Name(BGen eGen) {
  return eGen == BGen::Default ? "default" : eGen == BGen::Gen3 ? "generation 3" : "generation 4";
}

int Split(BGen eGen) {
  if (eGen == BGen::Gen3) return norvane::CMfReader3().iSplit("\\mf\\dump.bin", "\\mf\\");
  if (eGen == BGen::Gen4) return norvane::CMfReader4().iSplit("\\mf\\dump.bin", "\\mf\\");
  return norvane::CMfReader().iSplit("\\mf\\dump.bin", "\\mf\\");
}

// A regulatory run into a generator of every output; 0 when the run and the close succeed.
int Run(BGen eGen) {
  using norvane::CFiscalFileGenerator;
  CFiscalFileGenerator g(eGen == BGen::Gen3 ? 3 : eGen == BGen::Gen4 ? 4 : 2);
  g.iSetRange(0, 0x7FFF, 0);
  g.iSetCotepeType(1);
  g.iSetPafEnabled(1);
  g.iSetSintegraSpedMask(0xFF);
  g.iSetMirrorMask(0xFF);
  if (g.iOpenOutputs("\\out\\run", "\\tmp\\") != 0) return 1;
  int iResult = 0;
  if (eGen == BGen::Gen3) {
    iResult = norvane::CMfReader3().iRun(&g, "\\mf\\");
  } else if (eGen == BGen::Gen4) {
    iResult = norvane::CMfReader4().iRun(&g, "\\mf\\", "\\mf\\KO0123456789_20240131_235959.MF");
  } else {
    norvane::CMfReader reader;
    reader.iSetRange(0, 1);
    iResult = reader.iRun(&g, "\\mf\\");
  }
  g.iCloseOutputs("\\out\\run", "", "");
  return iResult;
}

void BM_SplitAndRunMaximalDump(benchmark::State& state) {
  const auto eGen = static_cast<BGen>(state.range(0));
  norvane::bench::CBenchRoot root("mf_run_bench", {"mf", "out", "tmp"});
  root.WriteDump(norvane::test::MfMaximalScenario(eGen).Dump());
  for (auto _ : state) {
    if (Split(eGen) != 0 || Run(eGen) != 0) state.SkipWithError("split or run failed");
  }
  state.SetLabel(std::string(Name(eGen)) + ", goal under 1 s");
}
BENCHMARK(BM_SplitAndRunMaximalDump)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A mirror run into a generator with the mirror selected, range of every day; 0 when the run and
// the close succeed.
int RunMirror(BGen eGen) {
  using norvane::CFiscalFileGenerator;
  CFiscalFileGenerator g(eGen == BGen::Gen3 ? 3 : eGen == BGen::Gen4 ? 4 : 2);
  g.iSetRange(0, 0x7FFF, 0);
  g.iSetMirrorMask(0xFF);
  if (g.iOpenOutputs("\\out\\run", "\\tmp\\") != 0) return 1;
  int iResult = 0;
  if (eGen == BGen::Gen3) {
    iResult = norvane::CMfReader3().iRunMirror(&g, "\\mf\\", 0);
  } else if (eGen == BGen::Gen4) {
    iResult = norvane::CMfReader4().iRunMirror(&g, "\\mf\\", 0);
  } else {
    iResult = norvane::CMfReader().iRunMirror(&g, "\\mf\\", 0);
  }
  return g.iCloseOutputs("\\out\\run", "", "") == 0 ? iResult : 1;
}

void BM_SplitAndMirrorRunMaximalDump(benchmark::State& state) {
  const auto eGen = static_cast<BGen>(state.range(0));
  norvane::bench::CBenchRoot root("mf_run_bench", {"mf", "out", "tmp"});
  root.WriteDump(norvane::test::MfMaximalScenario(eGen).Dump());
  for (auto _ : state) {
    if (Split(eGen) != 0 || RunMirror(eGen) != 0) state.SkipWithError("split or mirror run failed");
  }
  state.SetLabel(std::string(Name(eGen)) + ", goal under 1 s");
}
BENCHMARK(BM_SplitAndMirrorRunMaximalDump)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SplitAndBothRunsMaximalDump(benchmark::State& state) {
  const auto eGen = static_cast<BGen>(state.range(0));
  norvane::bench::CBenchRoot root("mf_run_bench", {"mf", "out", "tmp"});
  root.WriteDump(norvane::test::MfMaximalScenario(eGen).Dump());
  for (auto _ : state) {
    if (Split(eGen) != 0 || Run(eGen) != 0 || Split(eGen) != 0 || RunMirror(eGen) != 0) {
      state.SkipWithError("split or run failed");
    }
  }
  state.SetLabel(std::string(Name(eGen)) + ", goal under 1 s");
}
BENCHMARK(BM_SplitAndBothRunsMaximalDump)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// N users and N reductions: 0 each user followed by its reduction, 1 every reduction after the
// last user (each user's walk of the whole area would make this one quadratic).
CMfScenario UsersAndReductions(BGen eGen, int iShape, int n) {
  using namespace norvane::test;
  CMfScenario s(eGen);
  const auto reduction = [&](int i) {
    stMfReduction r;
    r.uCrz = static_cast<uint32_t>(i + 1);
    r.iCrzWidth = 3;
    r.uCoo = static_cast<uint32_t>(10 * i + 10);
    r.iCooWidth = 3;
    r.uCro = 1;
    r.llGross = 1000;
    r.rates = {{'t', false, 1800, 600, 0}, {'S', true, 500, 400, 0}};
    s.Add(r, static_cast<uint32_t>(100 + i / 2), static_cast<uint32_t>(i % 1000));
  };
  for (int i = 0; i < n; ++i) {
    stMfUser u;
    u.sCnpj = std::to_string(10000000 + i);
    s.Add(u, static_cast<uint32_t>(100 + i / 2));
    if (iShape == 0) reduction(i);
  }
  if (iShape == 1) {
    for (int i = 0; i < n; ++i) reduction(i);
  }
  return s.Marker();
}

void BM_MirrorRunGrowing(benchmark::State& state) {
  const auto eGen = static_cast<BGen>(state.range(0));
  const int iShape = static_cast<int>(state.range(1));
  const int n = static_cast<int>(state.range(2));
  norvane::bench::CBenchRoot root("mf_run_bench", {"mf", "out", "tmp"});
  root.WriteDump(UsersAndReductions(eGen, iShape, n).Dump());
  for (auto _ : state) {
    state.PauseTiming();
    const int iSplit = Split(eGen);
    state.ResumeTiming();
    if (iSplit != 0 || RunMirror(eGen) != 0) state.SkipWithError("split or mirror run failed");
  }
  state.SetComplexityN(n);
  static const char* const kShapes[] = {"users with a reduction each", "reductions after the last user"};
  state.SetLabel(std::string(Name(eGen)) + ", " + kShapes[iShape] + ", goal O(N) or O(N log N)");
}
#define MF_MIRROR_GROWING(gen, shape)                                                                       \
  BENCHMARK(BM_MirrorRunGrowing)->Name("BM_MirrorRunGrowing/" #gen "/" #shape)->Args({gen, shape, 1000}) \
      ->Args({gen, shape, 2000})->Args({gen, shape, 4000})->Args({gen, shape, 8000})                     \
      ->Complexity()->Unit(benchmark::kMillisecond)
MF_MIRROR_GROWING(0, 0);
MF_MIRROR_GROWING(0, 1);
MF_MIRROR_GROWING(2, 0);
MF_MIRROR_GROWING(2, 1);

// A dump of N records of one shape: 0 users (each with its GT), 1 currency symbols against N
// users, 2 detail-tape memory devices against N users, 3 reductions.
CMfScenario Shape(BGen eGen, int iShape, int n) {
  using namespace norvane::test;
  CMfScenario s(eGen);
  stMfIdentification id;
  id.sSerial = "KO0123456789";
  id.sModel = "FS-2100";
  s.Add(id, 10);
  for (int i = 0; i < n; ++i) {
    const auto uDay = static_cast<uint32_t>(100 + i / 1000), uTime = static_cast<uint32_t>(i % 1000);
    if (iShape <= 2) {
      stMfUser u;
      u.sCnpj = std::to_string(10000000 + i);
      s.Add(u, uDay, uTime);
      if (iShape == 0) s.Add(stMfGt{static_cast<uint64_t>(i)}, uDay, uTime);
    }
    if (iShape == 1) s.Add(stMfCurrency{0, "R$"}, uDay, uTime);
    if (iShape == 2) s.Add(stMfTapeIdentification{"MFD" + std::to_string(i), 0}, uDay, uTime);
    if (iShape == 3) {
      stMfReduction r;
      r.uCrz = static_cast<uint32_t>(i + 1);
      r.iCrzWidth = 3;
      r.uCoo = static_cast<uint32_t>(10 * i + 10);
      r.iCooWidth = 3;
      r.uCro = 1;
      r.llGross = 1000;
      r.rates = {{'t', false, 1800, 600, 0}, {'S', true, 500, 400, 0}};
      s.Add(r, uDay, uTime);
    }
  }
  return s.Marker();
}

void BM_RunGrowing(benchmark::State& state) {
  const auto eGen = static_cast<BGen>(state.range(0));
  const int iShape = static_cast<int>(state.range(1));
  const int n = static_cast<int>(state.range(2));
  norvane::bench::CBenchRoot root("mf_run_bench", {"mf", "out", "tmp"});
  root.WriteDump(Shape(eGen, iShape, n).Dump());
  for (auto _ : state) {
    state.PauseTiming();
    const int iSplit = Split(eGen);
    state.ResumeTiming();
    if (iSplit != 0 || Run(eGen) != 0) state.SkipWithError("split or run failed");
  }
  state.SetComplexityN(n);
  static const char* const kShapes[] = {"users", "currency symbols", "devices", "reductions"};
  state.SetLabel(std::string(Name(eGen)) + ", " + kShapes[iShape] + ", goal O(N) or O(N log N)");
}
// One shape and generation per family, so each gets its own complexity fit.
#define MF_RUN_GROWING(gen, shape)                                                                   \
  BENCHMARK(BM_RunGrowing)->Name("BM_RunGrowing/" #gen "/" #shape)->Args({gen, shape, 1000})        \
      ->Args({gen, shape, 2000})->Args({gen, shape, 4000})->Args({gen, shape, 8000})                  \
      ->Complexity()->Unit(benchmark::kMillisecond)
MF_RUN_GROWING(0, 0);
MF_RUN_GROWING(0, 1);
MF_RUN_GROWING(0, 2);
MF_RUN_GROWING(0, 3);
MF_RUN_GROWING(2, 1);
MF_RUN_GROWING(2, 3);

}  // namespace

BENCHMARK_MAIN();
