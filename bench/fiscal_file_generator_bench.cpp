// A month of the fiscal-run scenario through the file generator on the real file layer, every
// output selected: 30 days of 1,000 coupons over 20,000 products, fed by the run feeder as the
// readers and parsers feed a run. Reports the time per record operation over the whole month, on
// its first day and on its last (which should stay within a factor of two of each other: no
// table or file may slow the run as it grows), the open and the finish apart, and the peak
// resident memory of the process with the month's scenario data, which it holds, reported apart.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "bench_root.h"
#include "platform/env.h"
#include "support/fiscal_run_scenario.h"
#include "support/recording_generator.h"
#include "support/run_feeder.h"
#include "writers/fiscal_file_generator.h"

namespace {

using norvane::CFiscalFileGenerator;
namespace test = norvane::test;

constexpr int kDays = 30;
constexpr int kCouponsPerDay = 1000;
constexpr int kProducts = 20000;

// The generated month with its items spread over kProducts product codes.
test::stFiscalRun MonthOfSales() {
  test::stFiscalRun run = test::GeneratedMonths(20240101, 1, kDays, kCouponsPerDay);
  int iNext = 0;
  for (test::stRunDay& day : run.days) {
    for (test::stRunDocument& document : day.documents) {
      auto* pCoupon = std::get_if<test::stRunCoupon>(&document);
      if (pCoupon == nullptr) continue;
      for (test::stRunItem& item : pCoupon->items) {
        int iProduct = (iNext++ * 7919) % kProducts;
        item.sCode = std::to_string(7890000 + iProduct);
        item.sDescription = "PRODUTO DE TESTE " + std::to_string(iProduct);
      }
    }
  }
  return run;
}

void SelectEverything(CFiscalFileGenerator& g, const test::stFiscalRun& run) {
  g.iSetRange(0, 13880, 0);
  g.iSetCotepeType(3);
  g.iSetMirrorMask(0x01FF);
  g.iSetXmlMask(0x01FF);
  g.iSetSintegraSpedMask(0x047F);
  g.iSetPafEnabled(1);
  test::FeedRunConfiguration(g, run, false);
}

// The record operations of each day of the detail tape, counted by a recording generator that passes nothing on, in a child process so
// that its lines do not count in the peak memory.
std::vector<size_t> CallsPerDay(const test::stFiscalRun& run) {
  std::vector<size_t> calls(run.days.size(), 0);
  int aiPipe[2];
  if (pipe(aiPipe) != 0) return calls;
  pid_t pid = fork();
  if (pid == 0) {
    close(aiPipe[0]);
    test::CRecordingGenerator recorder(2, false);
    test::stRunFeedOptions options;
    size_t nBefore = 0;
    options.daysStart = [&] { nBefore = recorder.Calls().size(); };
    options.dayFed = [&](size_t iDay) {
      calls[iDay] = recorder.Calls().size() - nBefore;
      nBefore = recorder.Calls().size();
    };
    test::FeedRun(recorder, run, options);
    ssize_t nWritten = write(aiPipe[1], calls.data(), calls.size() * sizeof(size_t));
    _exit(nWritten == static_cast<ssize_t>(calls.size() * sizeof(size_t)) ? 0 : 1);
  }
  close(aiPipe[1]);
  size_t nRead = 0;
  char* pBytes = reinterpret_cast<char*>(calls.data());
  while (pid > 0 && nRead < calls.size() * sizeof(size_t)) {
    ssize_t n = read(aiPipe[0], pBytes + nRead, calls.size() * sizeof(size_t) - nRead);
    if (n <= 0) break;
    nRead += static_cast<size_t>(n);
  }
  close(aiPipe[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return calls;
}

// The resident memory now, from /proc.
double ResidentMegabytes() {
  long lPages = 0, lResident = 0;
  FILE* pFile = fopen("/proc/self/statm", "r");
  if (pFile == nullptr) return 0;
  if (fscanf(pFile, "%ld %ld", &lPages, &lResident) != 2) lResident = 0;
  fclose(pFile);
  return static_cast<double>(lResident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_GeneratorMonth(benchmark::State& state) {
  norvane::bench::CBenchRoot root("generator_bench", {"out", "tmp"});
  const test::stFiscalRun run = MonthOfSales();
  const double dScenarioMegabytes = ResidentMegabytes();
  const std::vector<size_t> calls = CallsPerDay(run);
  size_t nCalls = 0;  // the days' records (the fiscal memory's and the openings are not timed)
  for (size_t n : calls) nCalls += n;
  std::vector<double> daySeconds(calls.size(), 0.0);
  double dFixedSeconds = 0;
  int iFailures = 0;
  {
    // One run untimed first: the allocator's first touch of the writers' tables is not the
    // run's cost.
    CFiscalFileGenerator g(2);
    SelectEverything(g, run);
    iFailures += g.iOpenOutputs("\\out\\bench", "\\tmp\\");
    test::FeedRun(g, run);
    iFailures += g.iCloseOutputs("\\out\\bench", "", "");
  }
  for (auto _ : state) {
    auto start = Clock::now();
    CFiscalFileGenerator g(2);
    SelectEverything(g, run);
    iFailures += g.iOpenOutputs("\\out\\bench", "\\tmp\\");
    dFixedSeconds += Seconds(start);
    test::stRunFeedOptions options;
    auto dayStart = Clock::now();
    options.daysStart = [&] { dayStart = Clock::now(); };
    options.dayFed = [&](size_t iDay) {
      if (iDay < daySeconds.size()) daySeconds[iDay] += Seconds(dayStart);
      dayStart = Clock::now();
    };
    test::FeedRun(g, run, options);
    start = Clock::now();
    iFailures += g.iCloseOutputs("\\out\\bench", "", "");
    dFixedSeconds += Seconds(start);
  }
  double dRuns = static_cast<double>(state.iterations());
  double dTotal = 0;
  for (double d : daySeconds) dTotal += d;
  auto PerRecord = [&](size_t iDay) { return daySeconds[iDay] * 1e6 / (static_cast<double>(calls[iDay]) * dRuns); };
  state.counters["records"] = static_cast<double>(nCalls);
  state.counters["us per record"] = dTotal * 1e6 / (static_cast<double>(nCalls) * dRuns);
  state.counters["us per record day 1"] = PerRecord(0);
  state.counters["us per record last day"] = PerRecord(calls.size() - 1);
  state.counters["last/day 1"] = PerRecord(calls.size() - 1) / PerRecord(0);
  state.counters["open+finish ms"] = dFixedSeconds * 1e3 / dRuns;
  state.counters["peak MB"] = PeakMegabytes();
  state.counters["scenario MB"] = dScenarioMegabytes;  // the month's data, part of the peak
  if (iFailures != 0) state.SkipWithError("an output failed");
  if (nCalls == 0) state.SkipWithError("the records could not be counted");
}
BENCHMARK(BM_GeneratorMonth)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
