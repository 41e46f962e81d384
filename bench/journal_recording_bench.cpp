// Coupons of 10 items recorded in the journal on the real file layer (every operation one
// transaction: rollback record, syncs, tag), measured with 10 and with 2000 coupons already in
// the journal: the time per coupon and, as counters, the mean time, processor time and flushes
// (file and folder syncs) of each recording operation, and the cost of an item beside its cost
// at 10 coupons. The tag's digest reads the whole journal once per transaction: another
// benchmark shows where each operation changes the journal (so where a digest of the new bytes
// must start), another the walk of the whole record area, and the last ones give the
// library's SHA-1 over a sequential read beside `openssl speed sha1` on the same machine, and
// each form of its compression (portable, SHA extensions) over memory. The journal lives in a
// temporary root folder, removed at the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "crypto/sha1_blocks.h"
#include "journal/fiscal_journal.h"
#include "journal/journal_digest.h"
#include "platform/env.h"
#include "support/flush_counting_file.h"

namespace {

using norvane::CFiscalJournal;

constexpr int kItemsPerCoupon = 10;
constexpr int kCouponsPerStep = 10;
// Coupons recorded before the measured ones go in transactions of this many.
constexpr int kFillerCouponsPerTransaction = 50;

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The POSIX environment, counting every flush to the disk.
class CCountingEnv : public norvane::CPosixEnv {
 public:
  std::unique_ptr<norvane::CRawFile> OpenFile(const std::string& sPath, int iFlags,
                                              unsigned uMode) override {
    auto pFile = CPosixEnv::OpenFile(sPath, iFlags, uMode);
    if (!pFile) return nullptr;
    return std::make_unique<norvane::test::CFlushCountingFile>(std::move(pFile), m_llSyncs);
  }
  bool SyncFolder(const std::string& sPath) override {
    ++m_llSyncs;
    return CPosixEnv::SyncFolder(sPath);
  }
  int64_t Syncs() const { return m_llSyncs; }

 private:
  int64_t m_llSyncs = 0;
};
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

  // Records coupons up to iCoupons, several to a transaction.
  void FillTo(int iCoupons) {
    while (m_iCoupons < iCoupons) {
      m_journal.iOpenJournal();
      for (int i = 0; i < kFillerCouponsPerTransaction && m_iCoupons < iCoupons; ++i) {
        RecordCoupon(false);
      }
      m_journal.CloseJournal();
    }
  }
  CFiscalJournal& Journal() { return m_journal; }
  std::string HostJournal() const {
    return (m_root / "CF/Korva/Norvane/DataFiles/KV0123456789/Temp/temp_ctp.dat").string();
  }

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

  // An X reading's record, appended.
  void AppendTotaliser(bool bTimed) {
    const int32_t aiNumbers[5] = {1000 + m_iCoupons, 0, 0, 0, 0};
    Timed(bTimed, "iWriteTotaliser LX",
          [&] { m_journal.iWriteTotaliser(aiNumbers, "LX", "20240315", "120000"); });
  }

  // What a ticket owes the printer after a failed reply, kept beside the journal, then settled.
  void KeepAndSettleOwed(bool bTimed, const std::string& sOwed) {
    Timed(bTimed, "iWriteOwed kept", [&] { m_journal.iWriteOwed(sOwed); });
    Timed(bTimed, "iWriteOwed settled", [&] { m_journal.iWriteOwed(""); });
  }

  // While on, every operation notes where it changed the journal (read whole before and after
  // it, which the timed runs never do).
  void TraceChanges(bool bOn) { m_bTraceChanges = bOn; }
  void ReportChangesTo(benchmark::State& state) {
    for (const auto& [sName, nLowest] : m_lowestChange) {
      state.counters[sName + " lowest byte changed"] = static_cast<double>(nLowest);
    }
    state.counters["operations that changed the journal"] = m_iChanged;
    state.counters["of them, nothing before the old length's last 64-byte boundary"] =
        m_iResumable;
    m_lowestChange.clear();
    m_iChanged = m_iResumable = 0;
  }

  void ReportTo(benchmark::State& state) {
    for (const auto& [sName, mean] : m_means) {
      state.counters[sName + " us"] = mean.first / static_cast<double>(mean.second);
    }
    for (const auto& [sName, syncs] : m_syncs) {
      state.counters[sName + " flushes"] =
          static_cast<double>(syncs.first) / static_cast<double>(syncs.second);
    }
    for (const auto& [sName, cpu] : m_cpu) {
      state.counters[sName + " cpu us"] = cpu.first / static_cast<double>(cpu.second);
    }
    // Beside the time, the processor time: the flushes' waits on a shared disk do not stretch it.
    if (auto it = m_means.find("iAddItem"); it != m_means.end()) {
      const double dItemUs = it->second.first / static_cast<double>(it->second.second);
      const auto& cpu = m_cpu["iAddItem"];
      const double dItemCpuUs = cpu.first / static_cast<double>(cpu.second);
      if (m_iCoupons <= 2 * kCouponsPerStep) {
        m_dItemUsAtStart = dItemUs;
        m_dItemCpuUsAtStart = dItemCpuUs;
      }
      if (m_dItemUsAtStart > 0) {
        state.counters["iAddItem x cost at 10 coupons"] = dItemUs / m_dItemUsAtStart;
      }
      if (m_dItemCpuUsAtStart > 0) {
        state.counters["iAddItem x cpu at 10 coupons"] = dItemCpuUs / m_dItemCpuUsAtStart;
      }
    }
    m_means.clear();
    m_cpu.clear();
    m_syncs.clear();
  }

 private:
  template <typename F>
  void Timed(bool bTimed, const std::string& sName, F operation) {
    std::string sBefore;
    if (m_bTraceChanges) sBefore = ReadJournal();
    const int64_t llSyncs = m_env.Syncs();
    const double dCpuStart = ThreadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    operation();
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    const double dCpuUs = (ThreadCpuSeconds() - dCpuStart) * 1e6;
    if (m_bTraceChanges) NoteChange(sName, sBefore, ReadJournal());
    if (!bTimed) return;
    auto& syncs = m_syncs[sName];
    syncs.first += m_env.Syncs() - llSyncs;
    ++syncs.second;
    auto& mean = m_means[sName];
    mean.first += spent.count();
    ++mean.second;
    auto& cpu = m_cpu[sName];
    cpu.first += dCpuUs;
    ++cpu.second;
  }

  std::string ReadJournal() const {
    std::ifstream file(HostJournal(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  void NoteChange(const std::string& sName, const std::string& sBefore, const std::string& sAfter) {
    const size_t nCommon = std::min(sBefore.size(), sAfter.size());
    const size_t nFirst = static_cast<size_t>(
        std::mismatch(sBefore.begin(), sBefore.begin() + static_cast<std::ptrdiff_t>(nCommon),
                      sAfter.begin())
            .first -
        sBefore.begin());
    if (nFirst == nCommon && sBefore.size() == sAfter.size()) return;
    ++m_iChanged;
    if (nFirst >= sBefore.size() / 64 * 64) ++m_iResumable;
    auto it = m_lowestChange.find(sName);
    if (it == m_lowestChange.end() || nFirst < it->second) m_lowestChange[sName] = nFirst;
  }

  std::filesystem::path m_root;
  CCountingEnv m_env;
  norvane::CEnv* m_pPrevious = nullptr;
  CFiscalJournal m_journal;
  int m_iCoupons = 0;
  std::map<std::string, std::pair<double, int>> m_means;
  std::map<std::string, std::pair<double, int>> m_cpu;
  std::map<std::string, std::pair<int64_t, int>> m_syncs;
  double m_dItemUsAtStart = 0;
  double m_dItemCpuUsAtStart = 0;
  bool m_bTraceChanges = false;
  std::map<std::string, size_t> m_lowestChange;
  int m_iChanged = 0;
  int m_iResumable = 0;
};

CBenchDay& Day() {
  static CBenchDay day;
  return day;
}

// Arg: the coupons already in the journal; each step records the next ten.
void BM_CouponAsTheJournalGrows(benchmark::State& state) {
  CBenchDay& day = Day();
  day.FillTo(static_cast<int>(state.range(0)));
  for (auto _ : state) day.RecordCoupon(true);
  day.UpdateRz(true);
  day.ReportTo(state);
  state.counters["coupons in the journal"] = day.Coupons();
}
BENCHMARK(BM_CouponAsTheJournalGrows)
    ->Arg(kCouponsPerStep)
    ->Arg(300)
    ->Arg(2000)
    ->Iterations(kCouponsPerStep)
    ->Unit(benchmark::kMillisecond);

// The owed file written after a failed reply and removed once the printer settled it, at 2000
// coupons: rare (only a failed reply owes), each a synced replace or removal beside the journal.
void BM_OwedRecordsKeptAndSettled(benchmark::State& state) {
  CBenchDay& day = Day();
  day.FillTo(2000);
  // An item and a payment owed, the size the operations' text has for them.
  const std::string sOwed(220, '7');
  for (auto _ : state) day.KeepAndSettleOwed(true, sOwed);
  day.ReportTo(state);
}
BENCHMARK(BM_OwedRecordsKeptAndSettled)->Iterations(20)->Unit(benchmark::kMillisecond);

// `openssl speed sha1` of this machine in bytes per second, 0 when it cannot be run.
double OpensslSha1BytesPerSecond() {
  FILE* pPipe = popen("openssl speed -seconds 1 -bytes 65536 sha1 2>/dev/null", "r");
  if (pPipe == nullptr) return 0;
  char szLine[256];
  double dKilobytes = 0;
  while (std::fgets(szLine, sizeof szLine, pPipe) != nullptr) {
    if (std::sscanf(szLine, "sha1 %lfk", &dKilobytes) == 1) break;
  }
  pclose(pPipe);
  return dKilobytes * 1000.0;
}

// The library's SHA-1 over the journal file read in sequence, as every commit does.
void BM_JournalDigest(benchmark::State& state) {
  CBenchDay& day = Day();
  day.FillTo(2000 + kCouponsPerStep);
  auto pFile = norvane::Env()->OpenFile(day.HostJournal(), norvane::kOpenRead);
  if (!pFile) {
    state.SkipWithError("no journal");
    return;
  }
  const int64_t llSize = pFile->Size();
  norvane::IJournalDigest digest;
  uint8_t abDigest[norvane::kSha1Size];
  // Processor time, as openssl speed counts it: the machine's load does not stretch it.
  const double dStart = ThreadCpuSeconds();
  for (auto _ : state) {
    if (!digest.bDigestFile(*pFile, abDigest)) state.SkipWithError("read failed");
  }
  const double dSpent = ThreadCpuSeconds() - dStart;
  const double dBytes = static_cast<double>(state.iterations()) * static_cast<double>(llSize);
  state.SetBytesProcessed(static_cast<int64_t>(dBytes));
  state.counters["journal MB"] = static_cast<double>(llSize) / 1e6;
  static const double dOpenssl = OpensslSha1BytesPerSecond();
  if (dSpent > 0 && dOpenssl > 0) {
    state.counters["library sha1 MB/s"] = dBytes / dSpent / 1e6;
    state.counters["openssl sha1 MB/s"] = dOpenssl / 1e6;
    state.counters["x openssl speed"] = dBytes / dSpent / dOpenssl;
  }
}
BENCHMARK(BM_JournalDigest)->Unit(benchmark::kMillisecond);

// Where the writing operations change the journal, at 2000 coupons: the lowest changed offset
// of each. The tag is the SHA-1 of the whole file, so a commit's digest can start from a saved
// state of the unchanged prefix only when nothing before the old length changed; every
// operation rewrites a cursor of the header (offsets 439 to 451) or a slot of the fixed tables,
// and the digest is redone from there.
void BM_WhereOperationsChangeTheJournal(benchmark::State& state) {
  CBenchDay& day = Day();
  day.FillTo(static_cast<int>(state.range(0)));
  day.TraceChanges(true);
  for (auto _ : state) day.RecordCoupon(false);
  day.AppendTotaliser(false);
  day.UpdateRz(false);
  day.TraceChanges(false);
  day.ReportChangesTo(state);
}
BENCHMARK(BM_WhereOperationsChangeTheJournal)
    ->Arg(2000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// The walk of the whole record area inside one transaction, as the day's first "RZ" makes it
// when it looks for an earlier one, at 2000 coupons.
void BM_RecordAreaWalk(benchmark::State& state) {
  CBenchDay& day = Day();
  day.FillTo(2000);
  CFiscalJournal& journal = day.Journal();
  int iRecords = 0;
  for (auto _ : state) {
    journal.iOpenJournal();
    iRecords = 0;
    for (int iTag = journal.iFirstRecord(); iTag != 0; iTag = journal.iNextRecord()) ++iRecords;
    journal.CloseJournal();
  }
  state.counters["records"] = iRecords;
}
BENCHMARK(BM_RecordAreaWalk)->Unit(benchmark::kMillisecond);

// Each form of the compression over 1 MiB in memory, beside openssl. Arg: 0 the portable form,
// 1 the processor's SHA extensions (the one the library takes where the processor has them).
void BM_Sha1Form(benchmark::State& state) {
  const bool bExtensions = state.range(0) != 0;
  if (bExtensions && !norvane::bSha1ShaExtensionsUsable()) {
    state.SkipWithError("this processor has no SHA extensions");
    return;
  }
  std::string sData(1 << 20, '\0');
  for (size_t i = 0; i < sData.size(); ++i) sData[i] = static_cast<char>(i * 131 + (i >> 9));
  const auto* pb = reinterpret_cast<const uint8_t*>(sData.data());
  uint32_t adwState[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
  const double dStart = ThreadCpuSeconds();
  for (auto _ : state) {
    if (bExtensions) {
      norvane::Sha1BlocksShaExtensions(adwState, pb, sData.size() / 64);
    } else {
      norvane::Sha1BlocksPortable(adwState, pb, sData.size() / 64);
    }
    benchmark::DoNotOptimize(adwState);
  }
  const double dSpent = ThreadCpuSeconds() - dStart;
  const double dBytes = static_cast<double>(state.iterations()) * static_cast<double>(sData.size());
  state.SetBytesProcessed(static_cast<int64_t>(dBytes));
  static const double dOpenssl = OpensslSha1BytesPerSecond();
  if (dSpent > 0 && dOpenssl > 0) {
    state.counters["sha1 MB/s"] = dBytes / dSpent / 1e6;
    state.counters["x openssl speed"] = dBytes / dSpent / dOpenssl;
  }
}
BENCHMARK(BM_Sha1Form)->ArgName("extensions")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
