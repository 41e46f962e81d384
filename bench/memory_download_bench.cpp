// The whole detail-tape download against the printer simulator on a pseudo-terminal, which
// answers at once (no pacing): whole memories of 100 and 3,000 blocks of 4,224 bytes through
// KORVA_Obter_Arquivo_Binario_MFD_Progresso. Per block: the time taken (the library's overhead,
// simulator included), the bytes on the wire (request and reply with framing and escapes, as
// the simulator counted them), their time at 115,200 baud (ten bits a byte) and the overhead's
// share of it; the process's peak memory after each size.
// Target: the overhead under 5 % of a block's wire time (about 19 ms), peak memory the same for
// both sizes.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "frame/norvane_app.h"
#include "link/link_api.h"
#include "norvane.h"
#include "platform/env.h"
#include "sim/pty_simulator.h"
#include "sim/sim_memory.h"

namespace {

using norvane::test::CPrinterSimulator;
using norvane::test::CSimMemory;
using norvane::test::stSimPrinterState;
using norvane::test::stSimTapeBlock;
using norvane::test::stSimTapeMemory;

constexpr int kSpeed = 115200;
constexpr int kPort = 1;
constexpr size_t kBlockSize = 4224;

// A block of the memory: the generation 4 header in front of the first, the rest bytes of a
// fixed pseudo-random sequence (so escapes occur as in real data).
stSimTapeBlock Block(size_t nIndex) {
  stSimTapeBlock block;
  block.uPosition = static_cast<uint32_t>(nIndex);
  block.data.resize(kBlockSize);
  uint64_t x = 0x9E3779B97F4A7C15ULL * (nIndex + 1);
  for (char& c : block.data) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    c = static_cast<char>(x & 0xFF);
  }
  if (nIndex == 0) block.data.replace(0, 5, "ZEB-B");
  return block;
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

class CBenchPrinter {
 public:
  CBenchPrinter() {
    char szTemplate[] = "/tmp/norvane_download_bench_XXXXXX";
    const char* szRoot = mkdtemp(szTemplate);
    m_root = szRoot != nullptr ? szRoot : "";
    setenv("NORVANE_ROOT", m_root.c_str(), 1);
    static_cast<norvane::CPosixEnv*>(norvane::Env())->SetRoot(m_root.string());
    m_pApp = std::make_unique<norvane::CNorvaneApp>();
    norvane::SetAppInstance(m_pApp.get());
    stSimPrinterState state;
    state.sBuild = "300";
    state.sModel = "RQ-N550G";
    state.iTapeState = 600000;
    m_memory.SetState(state);
    m_memory.Install(m_sim);
    m_sim.SetKeepTrace(false);
    m_bStarted = m_sim.Start(m_root.string(), kPort) &&
                 KORVA_Serial_Abrir_Porta(kSpeed, kPort) == 0;
    if (!m_bStarted) std::fprintf(stderr, "simulator: %s\n", m_sim.Error().c_str());
  }
  ~CBenchPrinter() {
    norvane::iLinkClose();
    norvane::SetAppInstance(nullptr);
    m_pApp.reset();
    m_sim.Stop();
    std::error_code error;
    if (!m_root.empty()) std::filesystem::remove_all(m_root, error);
  }
  bool bStarted() const { return m_bStarted; }
  void Memory(size_t nBlocks) {
    stSimTapeMemory memory;
    memory.nBlocks = nBlocks;
    memory.block = Block;
    memory.trailer = std::string(404, 'T');
    m_memory.SetTapeMemory(memory);
  }
  CPrinterSimulator& Sim() { return m_sim; }

 private:
  std::filesystem::path m_root;
  std::unique_ptr<norvane::CNorvaneApp> m_pApp;
  CPrinterSimulator m_sim;
  CSimMemory m_memory;
  bool m_bStarted = false;
};

CBenchPrinter& Printer() {
  static CBenchPrinter printer;
  return printer;
}

void BM_WholeTapeDownload(benchmark::State& state) {
  CBenchPrinter& printer = Printer();
  if (!printer.bStarted()) {
    state.SkipWithError("the simulator did not start");
    return;
  }
  const size_t nBlocks = static_cast<size_t>(state.range(0));
  printer.Memory(nBlocks);
  double dSeconds = 0;
  uint64_t qwBytes = 0;
  int64_t llDownloads = 0;
  for (auto _ : state) {
    const uint64_t qwBefore = printer.Sim().ReceivedBytes() + printer.Sim().SentBytes();
    char szProgress[5] = "";
    const auto tStart = std::chrono::steady_clock::now();
    // A generation 4 memory is always downloaded again.
    const int iResult = KORVA_Obter_Arquivo_Binario_MFD_Progresso("\\bench_mfd.bin", szProgress);
    dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    if (iResult != 0) {
      state.SkipWithError("the download failed");
      return;
    }
    qwBytes += printer.Sim().ReceivedBytes() + printer.Sim().SentBytes() - qwBefore;
    ++llDownloads;
  }
  const double dBlocks = static_cast<double>(nBlocks * static_cast<size_t>(llDownloads));
  const double dPerBlock = dSeconds / dBlocks;
  const double dWireBytes = static_cast<double>(qwBytes) / dBlocks;
  const double dWireSeconds = dWireBytes * 10 / kSpeed;
  state.counters["block_ms"] = dPerBlock * 1000;
  state.counters["wire_bytes"] = dWireBytes;
  state.counters["wire_ms"] = dWireSeconds * 1000;
  state.counters["overhead_pct"] = 100 * dPerBlock / dWireSeconds;
  state.counters["peak_kib"] = static_cast<double>(PeakKilobytes());
}
BENCHMARK(BM_WholeTapeDownload)->Arg(100)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
