// A month of sales through the Sintegra writer on the real file layer: 30 days, 20,000 products,
// items spread evenly over the days, at 10,000 and at 200,000 items. Reports the time per item
// (AddDocument and the day closes), the time of the open and the finish (tables, 60R, 75, 90,
// the output made durable) apart, and the peak resident memory of the process;
// the time per item should stay flat between the two sizes and the memory within the tables
// (about 36 MB at their default sizes) plus a few megabytes.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_root.h"
#include "platform/env.h"
#include "writers/sintegra_writer.h"

namespace {

using norvane::CSintegraWriter;
using norvane::stSinItemRecord;

constexpr int kDays = 30;
constexpr int kProducts = 20000;
constexpr int32_t kFirstDay = 8797;  // 2024-02-01

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Gives the seconds spent on the items and day closes, and on the open and the finish.
void RunMonth(int iItems, double& dItemSeconds, double& dFixedSeconds) {
  auto start = Clock::now();
  CSintegraWriter w;
  w.Open("\\out\\bench_SIN.txt");
  w.SetHeader({"EMPRESA", "RUA", "1", "", "CENTRO", "CIDADE", "SP", "01000000", "", "1133334444", "CONTATO",
               "01022024", "29022024"});
  w.SetCompany("BE0912101000112233", "001", "12345678000195", "123456789");
  w.Write10();
  w.Write11();
  dFixedSeconds += Seconds(start);
  start = Clock::now();
  stSinItemRecord item{};
  int iPerDay = iItems / kDays;
  for (int iDay = 0; iDay < kDays; ++iDay) {
    w.Emit60M(kFirstDay + iDay, 1, iPerDay, iDay + 1, 1, 100000, 1000000);
    w.Emit60A(kFirstDay + iDay, "1800", 100000);
    for (int i = 0; i < iPerDay; ++i) {
      int iProduct = (iDay * iPerDay + i) * 7919 % kProducts;
      item.iDay = kFirstDay + iDay;
      item.iCoo = i / 5 + 1;
      item.iSequence = i % 5 + 1;
      snprintf(item.szProductCode, sizeof item.szProductCode, "%d", 7890000 + iProduct);
      snprintf(item.szDescription, sizeof item.szDescription, "PRODUTO DE TESTE NUMERO %d", iProduct);
      snprintf(item.szUnit, sizeof item.szUnit, "UN");
      snprintf(item.szTaxCode, sizeof item.szTaxCode, "%s", iProduct % 3 == 0 ? "F" : "1800");
      item.llQuantity = 1000 + iProduct % 5 * 1000;
      item.llValue = 199 + iProduct;
      item.llIcms = item.llValue * 18 / 100;
      item.llDiscount = i % 50 == 0 ? 10 : 0;
      w.AddDocument(item);
    }
    w.Write60D();
    w.Write60I();
    w.Reset60I();
  }
  dItemSeconds += Seconds(start);
  start = Clock::now();
  w.Emit60R();
  w.Emit75();
  w.Write90();
  w.Close();
  dFixedSeconds += Seconds(start);
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_SintegraMonth(benchmark::State& state) {
  norvane::bench::CBenchRoot root("sintegra_bench", {"out"});
  int iItems = static_cast<int>(state.range(0));
  double dItemSeconds = 0, dFixedSeconds = 0;
  for (auto _ : state) RunMonth(iItems, dItemSeconds, dFixedSeconds);
  double dRuns = static_cast<double>(state.iterations());
  state.counters["us per item"] = dItemSeconds * 1e6 / (static_cast<double>(iItems) * dRuns);
  state.counters["open+finish ms"] = dFixedSeconds * 1e3 / dRuns;
  state.counters["peak MB"] = PeakMegabytes();
}
BENCHMARK(BM_SintegraMonth)->Arg(10000)->Arg(200000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
