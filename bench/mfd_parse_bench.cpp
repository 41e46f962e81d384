// A full-memory detail-tape dump of each generation, 32, 64 and 128 MiB written by the dump
// builder from a fixed seed, read and parsed on the real file layer, warm cache:
// - the plain sequential read of the file in reads of the parser's window, every byte touched;
// - the parse into the counting fan-out (the parser's own cost);
// - the parse through a real file generator on a temporary root with each output alone (default
//   generation);
// - the parse with every output on (goal: within five times the plain read of the same file,
//   peak resident memory under 64 MB and the same, within a few percent, at every size);
// - every output on with the library log on (goal: within a few percent of every output with it
//   off, and a few log lines a run however many records meet the same oddity);
// - generation 4 (BM_Mfd4Parse): every one of those cases, each output alone included.
// Each case reports MB/s, its ratio to the plain read of the same file and its peak resident
// memory: the high-water mark is reset before the case (freed heap handed back first), so it is
// the case's own peak over what the program held before it.
//
// The dumps are written once per machine under $TMPDIR/norvane-bench (else /tmp), named by
// generation, size and seed; a cached dump is used only while its head is what the builder
// writes now, so a change of the builder writes them again.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_root.h"
#include "frame/library_log.h"
#include "frame/log_file.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_cursor.h"
#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "support/mfd4_dump_builder.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"
#include "writers/fiscal_file_generator.h"

namespace {

using norvane::CFiscalFileGenerator;
using norvane::test::CMfdDumpBuilder;
using norvane::test::eMfdGeneration;
using Clock = std::chrono::steady_clock;

constexpr uint64_t kSeed = 56;
constexpr double kMB = 1e6;

// ---- The cached dumps ----

std::filesystem::path CacheFolder() {
  const char* szTmp = getenv("TMPDIR");
  return std::filesystem::path(szTmp != nullptr && *szTmp != '\0' ? szTmp : "/tmp") / "norvane-bench";
}

const char* GenerationName(eMfdGeneration eGen) { return eGen == eMfdGeneration::Gen3 ? "gen3" : "default"; }

// The head every dump of a seed shares: the bytes of a small dump of that seed before its end
// (the end marker and, in generation 3, the text tables come after the last day).
template <class TData>
std::string HeadOf(const TData& data) {
  std::string sHead(reinterpret_cast<const char*>(data.data()), data.size());
  sHead.resize(sHead.size() > (64 << 10) ? sHead.size() - (64 << 10) : 0);
  return sHead;
}

const std::string& ExpectedHead(eMfdGeneration eGen) {
  static std::map<eMfdGeneration, std::string> heads;
  auto it = heads.find(eGen);
  if (it != heads.end()) return it->second;
  CMfdDumpBuilder b(eGen);
  norvane::test::MfdRandomDumpOfSize(b, kSeed, 256 << 10);
  return heads[eGen] = HeadOf(b.Data());
}

const std::string& ExpectedHead4() {
  static const std::string sHead = [] {
    norvane::test::CMfd4DumpBuilder b;
    norvane::test::Mfd4RandomDumpOfSize(b, kSeed, 256 << 10);
    return HeadOf(b.Data());
  }();
  return sHead;
}

bool bHeadMatches(const std::filesystem::path& path, const std::string& sHead) {
  std::ifstream in(path, std::ios::binary);
  std::string sRead(sHead.size(), '\0');
  if (!in.read(sRead.data(), static_cast<std::streamsize>(sRead.size()))) return false;
  return !sHead.empty() && sRead == sHead;
}

// The host path of the cached dump sName of iMiB, written by write (into the partial path, to
// the target size; true when finished) when it is missing or stale; empty when it cannot be
// written.
std::string CachedDump(const std::string& sName, int iMiB, const std::string& sHead,
                       const std::function<bool(const std::string& sPartial, uint64_t llTarget)>& write) {
  const std::filesystem::path folder = CacheFolder();
  const std::filesystem::path path =
      folder / ("mfd_" + sName + "_" + std::to_string(iMiB) + "MiB_seed" + std::to_string(kSeed) + ".bin");
  std::error_code error;
  const uint64_t llTarget = static_cast<uint64_t>(iMiB) << 20;
  if (std::filesystem::exists(path, error) && std::filesystem::file_size(path, error) + (64 << 10) >= llTarget &&
      bHeadMatches(path, sHead)) {
    return path.string();
  }
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path partial = path.string() + ".partial." + std::to_string(getpid());
  if (!write(partial.string(), llTarget) || (std::filesystem::rename(partial, path, error), error)) {
    std::filesystem::remove(partial, error);
    return {};
  }
  return path.string();
}

std::string Dump(eMfdGeneration eGen, int iMiB) {
  return CachedDump(GenerationName(eGen), iMiB, ExpectedHead(eGen), [eGen](const std::string& sPartial, uint64_t llTarget) {
    CMfdDumpBuilder b(eGen, sPartial);
    norvane::test::MfdRandomDumpOfSize(b, kSeed, llTarget);
    return b.Finish();
  });
}

std::string Dump4(int iMiB) {
  return CachedDump("gen4", iMiB, ExpectedHead4(), [](const std::string& sPartial, uint64_t llTarget) {
    norvane::test::CMfd4DumpBuilder b(sPartial);
    norvane::test::Mfd4RandomDumpOfSize(b, kSeed, llTarget);
    return b.Finish();
  });
}

// ---- Memory ----

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"); -1 when not found.
long lStatusKb(const char* szField) {
  FILE* pFile = fopen("/proc/self/status", "r");
  if (pFile == nullptr) return -1;
  char szLine[256];
  long lKb = -1;
  const size_t nField = strlen(szField);
  while (fgets(szLine, sizeof szLine, pFile) != nullptr) {
    if (strncmp(szLine, szField, nField) == 0 && szLine[nField] == ':') {
      lKb = strtol(szLine + nField + 1, nullptr, 10);
      break;
    }
  }
  fclose(pFile);
  return lKb;
}

// Hands freed heap back and resets the high-water mark to the resident memory now; false when
// the kernel does not let it be reset.
bool bResetPeak() {
  malloc_trim(0);
  FILE* pFile = fopen("/proc/self/clear_refs", "w");
  if (pFile == nullptr) return false;
  const bool bOk = fputs("5", pFile) >= 0;
  return fclose(pFile) == 0 && bOk;
}

// ---- The cases ----

// The plain read through the platform file layer; the sum of the bytes, so that each is read.
uint64_t PlainRead(const std::string& sPath) {
  auto pFile = norvane::Env()->OpenFile(sPath, norvane::kOpenRead);
  if (!pFile) return 0;
  std::vector<uint8_t> window(norvane::CMfdCursor::kWindowSize);
  uint64_t qwSum = 0;
  int64_t n = 0;
  while ((n = pFile->Read(window.data(), window.size())) > 0) {
    for (int64_t i = 0; i < n; ++i) qwSum += window[static_cast<size_t>(i)];
  }
  return qwSum + 1;  // an empty or unreadable file gives 0
}

double dPlainReadSeconds(const std::string& sPath) {
  double dBest = 0;
  for (int i = 0; i < 3; ++i) {  // the first also warms the cache
    const auto start = Clock::now();
    benchmark::DoNotOptimize(PlainRead(sPath));
    const double d = std::chrono::duration<double>(Clock::now() - start).count();
    if (i == 0 || d < dBest) dBest = d;
  }
  return dBest;
}

// What a case runs into.
enum eTarget { kPlain, kCounting, kCotepe, kPaf, kMirror, kXml, kSintegra, kSped, kEvery, kEveryLogged };
const char* const kTargetNames[] = {"plain read", "counting fan-out", "Ato COTEPE", "PAF-ECF",
                                    "mirror",     "XML",              "Sintegra",   "SPED",
                                    "every output", "every output, log on"};

// The library log on, in the case root's "log" folder, while it lives; the lines a pass wrote.
class CLogOn {
 public:
  CLogOn() {
    m_bOpen = m_log.bOpen("\\log\\");
    if (m_bOpen) norvane::SetLibraryLog(&m_log, &m_bMode);
  }
  ~CLogOn() { norvane::SetLibraryLog(nullptr, nullptr); }
  CLogOn(const CLogOn&) = delete;
  CLogOn& operator=(const CLogOn&) = delete;
  bool bOpen() const { return m_bOpen; }
  long long llLines() const {
    std::ifstream in(norvane::HostPath(m_log.DayFilePath()), std::ios::binary);
    std::string sLine;
    long long n = 0;
    while (std::getline(in, sLine)) ++n;
    return n;
  }

 private:
  norvane::CLogFile m_log;
  uint8_t m_bMode = 1;
  bool m_bOpen = false;
};

void Select(CFiscalFileGenerator& g, eTarget eTarget) {
  g.iSetRange(0, 65535, 0);
  if (eTarget == kEveryLogged) eTarget = kEvery;
  if (eTarget == kCotepe || eTarget == kEvery) g.iSetCotepeType(2);
  if (eTarget == kPaf || eTarget == kEvery) g.iSetPafEnabled(1);
  if (eTarget == kMirror || eTarget == kEvery) g.iSetMirrorMask(0xFF);
  if (eTarget == kXml || eTarget == kEvery) g.iSetXmlMask(0x8000);
  if (eTarget == kSintegra) g.iSetSintegraSpedMask(0x7F);
  if (eTarget == kSped) g.iSetSintegraSpedMask(0x0400);
  if (eTarget == kEvery) g.iSetSintegraSpedMask(0x047F);
}

int iRun(eMfdGeneration eGen, norvane::IMfdFanOut* pFanOut, const std::string& sDump) {
  norvane::stMfdRunStatus status;
  return eGen == eMfdGeneration::Gen3 ? norvane::CMfdReader3::iRun(pFanOut, sDump.c_str(), 1, &status)
                                      : norvane::CMfdReader::iRun(pFanOut, sDump.c_str(), 1, &status);
}

// One pass of a case; 0 when it read the whole dump and every output was finished.
int iPass(eMfdGeneration eGen, eTarget eTarget, const std::string& sDump, long long& llCalls) {
  if (eTarget == kPlain) return PlainRead(sDump) != 0 ? 0 : 1;
  if (eTarget == kCounting) {
    norvane::test::CRecordingMfdFanOut counter(norvane::test::CRecordingMfdFanOut::kCount,
                                               eGen == eMfdGeneration::Gen3 ? 1001 : 1000);
    const int iResult = iRun(eGen, &counter, sDump);
    llCalls = counter.CallCount();
    return iResult;
  }
  std::unique_ptr<CLogOn> pLog;
  if (eTarget == kEveryLogged) pLog = std::make_unique<CLogOn>();
  CFiscalFileGenerator g(eGen == eMfdGeneration::Gen3 ? 3 : 2);
  Select(g, eTarget);
  if (g.iOpenOutputs("\\out\\bench", "\\tmp\\") != 0) return 1;
  const int iResult = iRun(eGen, &g, sDump);
  const int iClosed = g.iCloseOutputs("\\out\\bench", "", "");
  if (pLog) llCalls = pLog->bOpen() ? -pLog->llLines() : 0;
  return iClosed != 0 ? 1 : iResult;
}

// Times the passes of one case over sDump and reports speed against a plain read of the same
// file and the resident high-water mark.
void Measure(benchmark::State& state, const std::string& sDump,
             const std::function<int(long long& llCalls)>& pass) {
  if (sDump.empty()) {
    state.SkipWithError("the dump could not be written");
    return;
  }
  const double dBytes = static_cast<double>(std::filesystem::file_size(sDump));
  norvane::bench::CBenchRoot root("mfd_parse_bench", {"out", "tmp", "log"});
  const double dPlain = dPlainReadSeconds(sDump);
  const bool bPeak = bResetPeak();
  const long lBefore = lStatusKb("VmRSS");
  double dSeconds = 0;
  long long llCalls = 0;
  int iFailures = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    iFailures += pass(llCalls);
    const double d = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(d);
    dSeconds += d;
  }
  const long lPeak = lStatusKb("VmHWM");
  const double dPerPass = dSeconds / static_cast<double>(state.iterations());
  state.counters["dump MB"] = dBytes / kMB;
  state.counters["MB/s"] = dBytes / kMB / dPerPass;
  state.counters["x plain read"] = dPerPass / dPlain;
  if (bPeak && lPeak > 0) {
    state.counters["peak MB"] = static_cast<double>(lPeak) * 1024 / kMB;
    state.counters["peak over start MB"] = static_cast<double>(lPeak - lBefore) * 1024 / kMB;
  }
  // A pass with the log on gives the lines it left in the log as a negative count.
  if (llCalls > 0) state.counters["calls"] = static_cast<double>(llCalls);
  if (llCalls < 0) state.counters["log lines"] = static_cast<double>(-llCalls);
  if (iFailures != 0) state.SkipWithError("a pass did not read the whole dump or finish its outputs");
  if (!bPeak) state.SkipWithError("the resident high-water mark cannot be reset here");
}

// Arguments: the target, the generation (0 default, 3 generation 3) and the size in MiB.
void BM_MfdParse(benchmark::State& state) {
  const auto eTarget = static_cast<enum eTarget>(state.range(0));
  const eMfdGeneration eGen = state.range(1) == 3 ? eMfdGeneration::Gen3 : eMfdGeneration::Default;
  const int iMiB = static_cast<int>(state.range(2));
  state.SetLabel(std::string(kTargetNames[eTarget]) + ", " + GenerationName(eGen));
  const std::string sDump = Dump(eGen, iMiB);
  Measure(state, sDump, [&](long long& llCalls) { return iPass(eGen, eTarget, sDump, llCalls); });
}

// Every case of the default generation; generation 3 with the plain read, the counting fan-out
// and every output on. A parse runs once per case (the plain read five times), which keeps the
// whole program to a few minutes.
void Cases(benchmark::internal::Benchmark* pBenchmark, bool bPlain) {
  pBenchmark->ArgNames({"case", "gen", "MiB"});
  for (int iGen : {0, 3}) {
    for (int iTarget = kPlain; iTarget <= kEveryLogged; ++iTarget) {
      if ((iTarget == kPlain) != bPlain) continue;
      if (iGen == 3 && iTarget != kPlain && iTarget != kCounting && iTarget < kEvery) continue;
      for (int iMiB : {32, 64, 128}) pBenchmark->Args({iTarget, iGen, iMiB});
    }
  }
}
BENCHMARK(BM_MfdParse)
    ->Apply([](benchmark::internal::Benchmark* p) { Cases(p, true); })
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MfdParse)
    ->Apply([](benchmark::internal::Benchmark* p) { Cases(p, false); })
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- Generation 4 ----
// The same cases on generation 4 dumps of the builder's random days (Mfd4RandomDumpOfSize, as
// tools/mfd_synth --gen 4 --size writes them): the plain read, the counting fan-out, each output
// alone and every output on.

int iPass4(eTarget eTarget, const std::string& sDump, long long& llCalls) {
  norvane::stMfdRunStatus status;
  if (eTarget == kPlain) return PlainRead(sDump) != 0 ? 0 : 1;
  if (eTarget == kCounting) {
    norvane::test::CRecordingMfdFanOut counter(norvane::test::CRecordingMfdFanOut::kCount);
    const int iResult = norvane::CMfdReader4::iRun(&counter, sDump.c_str(), 1, &status);
    llCalls = counter.CallCount();
    return iResult;
  }
  std::unique_ptr<CLogOn> pLog;
  if (eTarget == kEveryLogged) pLog = std::make_unique<CLogOn>();
  CFiscalFileGenerator g(4);
  Select(g, eTarget);
  if (g.iOpenOutputs("\\out\\bench", "\\tmp\\") != 0) return 1;
  const int iResult = norvane::CMfdReader4::iRun(&g, sDump.c_str(), 1, &status);
  const int iClosed = g.iCloseOutputs("\\out\\bench", "", "");
  if (pLog) llCalls = pLog->bOpen() ? -pLog->llLines() : 0;
  return iClosed != 0 ? 1 : iResult;
}

// Arguments: the target and the size in MiB.
void BM_Mfd4Parse(benchmark::State& state) {
  const auto eTarget = static_cast<enum eTarget>(state.range(0));
  const int iMiB = static_cast<int>(state.range(1));
  state.SetLabel(std::string(kTargetNames[eTarget]) + ", gen4");
  const std::string sDump = Dump4(iMiB);
  Measure(state, sDump, [&](long long& llCalls) { return iPass4(eTarget, sDump, llCalls); });
}

void Cases4(benchmark::internal::Benchmark* pBenchmark, bool bPlain) {
  pBenchmark->ArgNames({"case", "MiB"});
  for (int iTarget = kPlain; iTarget <= kEveryLogged; ++iTarget) {
    if ((iTarget == kPlain) != bPlain) continue;
    for (int iMiB : {32, 64, 128}) pBenchmark->Args({iTarget, iMiB});
  }
}
BENCHMARK(BM_Mfd4Parse)
    ->Apply([](benchmark::internal::Benchmark* p) { Cases4(p, true); })
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mfd4Parse)
    ->Apply([](benchmark::internal::Benchmark* p) { Cases4(p, false); })
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
