// Seeded detail-tape dumps of both generations streamed into a file, day after day, from 1 MiB
// to 128 MiB: the write speed (bytes per second) and, as a counter, the peak heap the run
// takes, which must stay the same whatever the size. The heap is counted by this program's own
// operator new; the dump goes to a temporary file, removed at the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "support/mfd_dump_builder.h"

namespace {

std::atomic<int64_t> g_llHeap{0}, g_llPeak{0};

void* Allocate(std::size_t n) {
  // The size is kept in front of the block so that the release can count it back.
  auto* p = static_cast<std::size_t*>(std::malloc(n + sizeof(std::max_align_t)));
  if (p == nullptr) throw std::bad_alloc();
  *p = n;
  const int64_t llNow = g_llHeap += static_cast<int64_t>(n);
  int64_t llPeak = g_llPeak.load();
  while (llNow > llPeak && !g_llPeak.compare_exchange_weak(llPeak, llNow)) {}
  return reinterpret_cast<char*>(p) + sizeof(std::max_align_t);
}

void Release(void* pBlock) {
  if (pBlock == nullptr) return;
  auto* p = reinterpret_cast<std::size_t*>(static_cast<char*>(pBlock) - sizeof(std::max_align_t));
  g_llHeap -= static_cast<int64_t>(*p);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

using norvane::test::CMfdDumpBuilder;
using norvane::test::eMfdGeneration;

// Arguments: the dump size in MiB, and the generation (0 default, 3 generation 3).
void BM_StreamedDump(benchmark::State& state) {
  const uint64_t llBytes = static_cast<uint64_t>(state.range(0)) << 20;
  const eMfdGeneration eGen = state.range(1) == 3 ? eMfdGeneration::Gen3 : eMfdGeneration::Default;
  char szPath[] = "/tmp/norvane_mfd_bench_XXXXXX";
  const int fd = mkstemp(szPath);
  if (fd < 0) {
    state.SkipWithError("no temporary file");
    return;
  }
  close(fd);
  uint64_t llWritten = 0;
  int64_t llPeak = 0;
  for (auto _ : state) {
    const int64_t llBase = g_llHeap.load();
    g_llPeak = llBase;
    {
      CMfdDumpBuilder b(eGen, szPath);
      norvane::test::MfdRandomDumpOfSize(b, 46, llBytes);
      if (!b.Finish()) state.SkipWithError("the dump could not be written");
      llWritten = b.Size();
    }
    llPeak = g_llPeak.load() - llBase;
  }
  unlink(szPath);
  state.SetBytesProcessed(static_cast<int64_t>(llWritten) * state.iterations());
  state.counters["dump MiB"] = static_cast<double>(llWritten) / (1 << 20);
  state.counters["peak heap KiB"] = static_cast<double>(llPeak) / 1024;
}

BENCHMARK(BM_StreamedDump)
    ->ArgsProduct({{1, 16, 128}, {0, 3}})
    ->ArgNames({"MiB", "gen"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
