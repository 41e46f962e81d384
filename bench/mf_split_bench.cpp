// The fiscal-memory splitters on the real file layer under a temporary root: a full chip image
// of each generation in MB/s (goal: 50 MB/s or more); the maximal dump of each generation
// (4,000 blocks, ten users, reductions with every rate and totalizer) split in MB/s (same goal),
// and the split's peak heap over dumps of growing size (goal: flat, it must not grow with the
// dump).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "bench_root.h"
#include "mf/mf_splitter.h"
#include "platform/env.h"
#include "support/mf_dump_builder.h"

// --- Heap accounting: every operator new of the process, live bytes and their peak ---
namespace {

std::atomic<int64_t> g_llLive{0};
std::atomic<int64_t> g_llPeak{0};
constexpr size_t kHeader = alignof(std::max_align_t);

void* Allocate(size_t n) {
  void* p = std::malloc(n + kHeader);
  if (p == nullptr) throw std::bad_alloc();
  *static_cast<size_t*>(p) = n;
  const int64_t llLive = g_llLive += static_cast<int64_t>(n);
  int64_t llPeak = g_llPeak.load();
  while (llLive > llPeak && !g_llPeak.compare_exchange_weak(llPeak, llLive)) {
  }
  return static_cast<char*>(p) + kHeader;
}

void Release(void* p) noexcept {
  if (p == nullptr) return;
  void* pBlock = static_cast<char*>(p) - kHeader;
  g_llLive -= static_cast<int64_t>(*static_cast<size_t*>(pBlock));
  std::free(pBlock);
}

}  // namespace

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }

namespace {

using norvane::test::CMfScenario;
using BGen = norvane::test::eMfGeneration;

int Split(BGen eGen) {
  switch (eGen) {
    case BGen::Default: return norvane::CMfSplitter().iSplit("\\mf\\dump.bin", "\\mf\\");
    case BGen::Gen3: return norvane::CMfSplitter3().iSplit("\\mf\\dump.bin", "\\mf\\");
    case BGen::Gen4: return norvane::CMfSplitter4().iSplit("\\mf\\dump.bin", "\\mf\\");
  }
  return 1;
}

const char* Name(BGen eGen) {
  return eGen == BGen::Default ? "default" : eGen == BGen::Gen3 ? "generation 3" : "generation 4";
}

void BM_SplitMaximalDump(benchmark::State& state) {
  const auto eGen = static_cast<BGen>(state.range(0));
  norvane::bench::CBenchRoot root("mf_split_bench", {"mf"});
  size_t nBytes = 0;
  {
    const CMfScenario s = norvane::test::MfMaximalScenario(eGen);
    nBytes = root.WriteDump(s.Dump());
  }
  for (auto _ : state) {
    if (Split(eGen) != 0) state.SkipWithError("split failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nBytes));
  state.SetLabel(std::string(Name(eGen)) + ", " + std::to_string(nBytes / 1024) +
                 " KB, goal 50 MB/s");
}
BENCHMARK(BM_SplitMaximalDump)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A full chip image of each generation: a directory of 3,780 entries (a third of them escaped)
// whose data is spread over the half-megabyte chip, split through the generation's splitter on
// the real file layer; MB/s of image (goal: 50 MB/s or more).
void BM_SplitFullImage(benchmark::State& state) {
  using namespace norvane::test;
  const auto eGen = static_cast<BGen>(state.range(0));
  norvane::bench::CBenchRoot root("mf_split_bench", {"mf"});
  size_t nBytes = 0;
  {
    CMfScenario s(eGen);
    stMfReduction reduction;
    reduction.uCrz = 5;
    reduction.uCoo = 40;
    reduction.uCro = 1;
    reduction.llGross = 150000;
    reduction.rates = {stMfRate{0, false, 1800, 90000, 0}, stMfRate{0, true, 500, 60000, 4}};
    reduction.uMask = 0x0201;
    reduction.totals[0] = 111;
    reduction.totals[9] = 222;
    stMfUser user;
    user.sCnpj = "12345678000199";
    user.sIe = "111.222.333";
    user.gtWord = "0123456789";
    for (uint32_t i = 0; i < 3780; ++i) {
      const uint32_t uDay = 9000 + i / 4, uTime = 3600 + i;
      switch (i % 6) {
        case 0: s.Add(reduction, uDay, uTime); break;
        case 1: s.Add(stMfGt{0xFFFEFF00u + i}, uDay, uTime); break;
        case 2: s.Add(stMfTapeInUse{i, 1, i, i + 9, "12345678000199"}, uDay, uTime); break;
        case 3: s.Add(stMfVersion{1, 2, 3, 4}, uDay, uTime); break;
        case 4: s.Add(stMfCurrency{1, "R$"}, uDay, uTime); break;
        default: s.Add(i % 60 == 5 ? MfRecord(user) : MfRecord(stMfTapeIdentification{"MFD", 1}),
                       uDay, uTime);
      }
    }
    const CMfImage image(s);
    if (image.Ledger().size() != 3780) state.SkipWithError("entries left out of the image");
    nBytes = root.WriteDump(image.Image());
  }
  for (auto _ : state) {
    if (Split(eGen) != 0) state.SkipWithError("split failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nBytes));
  state.SetLabel(std::string(Name(eGen)) + " image, " + std::to_string(nBytes / 1024) +
                 " KB, goal 50 MB/s");
}
BENCHMARK(BM_SplitFullImage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Peak heap of one split above what was live before it, over dumps of growing size: the maximal
// dump's blocks written once, four and sixteen times (up to 64,000 blocks). The split holds the
// block being read and one write buffer per record file, whatever the dump's size.
void BM_SplitPeakHeap(benchmark::State& state) {
  const auto eGen = static_cast<BGen>(state.range(0));
  const int iTimes = static_cast<int>(state.range(1));
  norvane::bench::CBenchRoot root("mf_split_bench", {"mf"});
  size_t nBytes = 0;
  {
    const CMfScenario maximal = norvane::test::MfMaximalScenario(eGen);
    CMfScenario s(eGen);
    for (int i = 0; i < iTimes; ++i) {
      for (const norvane::test::stMfLedgerEntry& e : maximal.Ledger()) {
        if (e.bRead) s.Add(e.record, e.uDay, e.uTime);
      }
    }
    nBytes = root.WriteDump(s.Marker().Dump());
  }
  int64_t llPeak = 0;
  for (auto _ : state) {
    const int64_t llBase = g_llLive.load();
    g_llPeak = llBase;
    if (Split(eGen) != 0) state.SkipWithError("split failed");
    llPeak = std::max(llPeak, g_llPeak.load() - llBase);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nBytes));
  state.counters["dump_KB"] = static_cast<double>(nBytes) / 1024;
  state.counters["peak_heap_KB"] = static_cast<double>(llPeak) / 1024;
  state.SetLabel(std::string(Name(eGen)) + ", goal: peak flat as the dump grows");
}
BENCHMARK(BM_SplitPeakHeap)
    ->ArgsProduct({{0, 1, 2}, {1, 4, 16}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
