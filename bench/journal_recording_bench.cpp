// A day of 300 coupons of 10 items recorded in the journal on the real file layer (every
// operation one transaction: rollback record, syncs, tag), measured in steps as the journal
// grows: the time per coupon and, as counters, the mean time of each recording operation.
// The journal lives in a temporary root folder, removed at the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "journal/fiscal_journal.h"
#include "platform/env.h"

namespace {

using norvane::CFiscalJournal;

constexpr int kItemsPerCoupon = 10;
constexpr int kCouponsPerStep = 10;
constexpr char kTempFolder[] = "\\CF\\Korva\\Norvane\\DataFiles\\KV0123456789\\Temp\\";

class CBenchDay {
 public:
  CBenchDay() {
    char szTemplate[] = "/tmp/norvane_journal_bench_XXXXXX";
    const char* szRoot = mkdtemp(szTemplate);
    m_root = szRoot != nullptr ? szRoot : "";
    m_env.SetRoot(m_root.string());
    m_pPrevious = norvane::SetEnv(&m_env);
    std::filesystem::create_directories(m_root / "CF/Korva/Norvane/DataFiles/KV0123456789/Temp");
    m_journal.iSetPaths("\\CF\\Korva\\Norvane\\DataFiles\\",
                        "\\CF\\Korva\\Norvane\\DataFiles\\KV0123456789\\", kTempFolder,
                        (std::string(kTempFolder) + "temp_ctp.dat").c_str());
  }
  ~CBenchDay() {
    norvane::SetEnv(m_pPrevious);
    std::error_code error;
    if (!m_root.empty()) std::filesystem::remove_all(m_root, error);
  }

  int Coupons() const { return m_iCoupons; }

  // Records one coupon, adding each operation's time to its mean when bTimed.
  void RecordCoupon(bool bTimed) {
    const int32_t iCoo = 1000 + m_iCoupons;
    const int32_t iCcf = 500 + m_iCoupons;
    Timed(bTimed, "iOpenDocument", [&] { m_journal.iOpenDocument(iCoo, iCcf, 0, "20240315"); });
    int64_t llTotal = 0;
    for (int i = 1; i <= kItemsPerCoupon; ++i) {
      Timed(bTimed, "iAddItem", [&] {
        m_journal.iAddItem(i, "7891000100103", "ARROZ TIPO 1 5KG", 1500, "KG", 1999, "01T1800", 'A',
                           '3', '2');
      });
      llTotal += 2998;
    }
    Timed(bTimed, "iItemDiscount", [&] { m_journal.iItemDiscount(0, 1000, '%'); });
    Timed(bTimed, "iSetDocSubtotal", [&] { m_journal.iSetDocSubtotal(llTotal); });
    Timed(bTimed, "iAddPayment", [&] { m_journal.iAddPayment("DINHEIRO", llTotal); });
    Timed(bTimed, "iSetDocFinalValue", [&] { m_journal.iSetDocFinalValue(llTotal); });
    Timed(bTimed, "iCheckDocIdentity", [&] { m_journal.iCheckDocIdentity(iCoo, iCcf, 0); });
    ++m_iCoupons;
  }

  // The in-place "RZ" update walks the whole record area.
  void UpdateRz(bool bTimed) {
    const int32_t aiNumbers[5] = {1000 + m_iCoupons, 0, 0, 0, 43};
    Timed(bTimed, "iWriteTotaliser RZ",
          [&] { m_journal.iWriteTotaliser(aiNumbers, "RZ", "20240315", "220000"); });
  }

  void ReportTo(benchmark::State& state) {
    for (const auto& [sName, mean] : m_means) {
      state.counters[sName + " us"] = mean.first / static_cast<double>(mean.second);
    }
    m_means.clear();
  }

 private:
  template <typename F>
  void Timed(bool bTimed, const std::string& sName, F operation) {
    const auto start = std::chrono::steady_clock::now();
    operation();
    if (!bTimed) return;
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    auto& mean = m_means[sName];
    mean.first += spent.count();
    ++mean.second;
  }

  std::filesystem::path m_root;
  norvane::CPosixEnv m_env;
  norvane::CEnv* m_pPrevious = nullptr;
  CFiscalJournal m_journal;
  int m_iCoupons = 0;
  std::map<std::string, std::pair<double, int>> m_means;
};

CBenchDay& Day() {
  static CBenchDay day;
  return day;
}

// Arg: the coupons already in the journal; each step records the next ten.
void BM_CouponAsTheJournalGrows(benchmark::State& state) {
  CBenchDay& day = Day();
  while (day.Coupons() < state.range(0)) day.RecordCoupon(false);
  for (auto _ : state) day.RecordCoupon(true);
  day.UpdateRz(true);
  day.ReportTo(state);
  state.counters["coupons in the journal"] = day.Coupons();
}
BENCHMARK(BM_CouponAsTheJournalGrows)
    ->DenseRange(0, 300 - kCouponsPerStep, 50)
    ->Arg(300 - kCouponsPerStep)
    ->Iterations(kCouponsPerStep)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
