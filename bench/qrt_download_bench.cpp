// A QRT/ECF block download (the software basic, 8/2) into a file: the first block answered by
// the printer simulator on a pseudo-terminal, the further ones by the block fake, 4,096 bytes
// each, for 500 and 2,000 blocks. Reports the bytes written per second and the peak heap the
// download took beyond what was in use before it (every operator new of the process counted).
// Target: the peak heap is one data area (36,863 bytes) and a few buffers, the same for both
// block counts: a block is written as it arrives and nothing is kept.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "frame/norvane_app.h"
#include "link/frame_protocol.h"
#include "link/link_api.h"
#include "link/serial_link.h"
#include "qrt/qrt_records.h"
#include "platform/env.h"
#include "sim/pty_simulator.h"
#include "support/qrt_block_fake.h"

namespace {

std::atomic<int64_t> g_llHeap{0};
std::atomic<int64_t> g_llPeak{0};

void NoteHeap(int64_t llDelta) {
  const int64_t llNow = g_llHeap.fetch_add(llDelta) + llDelta;
  int64_t llPeak = g_llPeak.load();
  while (llNow > llPeak && !g_llPeak.compare_exchange_weak(llPeak, llNow)) {
  }
}

void* Allocate(size_t nSize) {
  void* p = std::malloc(nSize != 0 ? nSize : 1);
  if (p == nullptr) throw std::bad_alloc();
  NoteHeap(static_cast<int64_t>(malloc_usable_size(p)));
  return p;
}

void Release(void* p) {
  if (p == nullptr) return;
  NoteHeap(-static_cast<int64_t>(malloc_usable_size(p)));
  std::free(p);
}

}  // namespace

void* operator new(size_t nSize) { return Allocate(nSize); }
void* operator new[](size_t nSize) { return Allocate(nSize); }
void* operator new(size_t nSize, const std::nothrow_t&) noexcept {
  try {
    return Allocate(nSize);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t nSize, const std::nothrow_t&) noexcept {
  try {
    return Allocate(nSize);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }

namespace {

using norvane::test::CPrinterSimulator;
using norvane::test::CQrtBlockFake;
using norvane::test::CScopedQrtTransport;
using norvane::test::stSimQrtReply;

constexpr int kSpeed = 115200;
constexpr int kPort = 1;
constexpr size_t kBlockSize = 4096;
constexpr uint8_t kSoftwareBasicCode = 0x66;

stSimQrtReply Block(size_t nIndex) {
  stSimQrtReply reply;
  reply.data = std::string(kBlockSize, static_cast<char>('A' + nIndex % 26));
  reply.texts = {"0"};
  return reply;
}

// The block fake with its further blocks made one at a time as they are delivered, so that
// the fake itself holds none of them while the download runs.
class CStreamingBlockFake : public CQrtBlockFake {
 public:
  void Stream(size_t nBlocks) { m_nPlanned = nBlocks; }
  int iReceiveNextBlock(norvane::CSerialLink& link) override {
    if (m_nLeft == 0) return norvane::kLinkTimeout;
    --m_nLeft;
    const std::string sFrame =
        CPrinterSimulator::EncodeQrtReply(norvane::CurrentSequenceByte(), Block(m_nLeft));
    return link.iStoreReceivedReply(reinterpret_cast<const uint8_t*>(sFrame.data()) + 1,
                                    sFrame.size() - 1);
  }
  bool bHasMoreBlocks() override { return m_nLeft > 0; }
  void NewRequest() override { m_nLeft = m_nPlanned; }

 private:
  size_t m_nPlanned = 0;
  size_t m_nLeft = 0;
};

class CBenchPrinter {
 public:
  CBenchPrinter() {
    char szTemplate[] = "/tmp/norvane_qrt_download_bench_XXXXXX";
    const char* szRoot = mkdtemp(szTemplate);
    m_root = szRoot != nullptr ? szRoot : "";
    setenv("NORVANE_ROOT", m_root.c_str(), 1);
    static_cast<norvane::CPosixEnv*>(norvane::Env())->SetRoot(m_root.string());
    m_pApp = std::make_unique<norvane::CNorvaneApp>();
    norvane::SetAppInstance(m_pApp.get());
    m_sim.SetQrtMode(true);
    m_sim.SetQrtReply(kSoftwareBasicCode, Block(0));
    m_sim.SetKeepTrace(false);
    m_bStarted = m_sim.Start(m_root.string(), kPort) &&
                 m_pApp->iOpenPort(kPort, kSpeed, "n", 8, 1) == 0;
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
  norvane::CNorvaneApp& App() { return *m_pApp; }
  CStreamingBlockFake& Fake() { return m_fake; }

 private:
  std::filesystem::path m_root;
  std::unique_ptr<norvane::CNorvaneApp> m_pApp;
  CPrinterSimulator m_sim;
  CStreamingBlockFake m_fake;
  CScopedQrtTransport m_installed{&m_fake};
  bool m_bStarted = false;
};

CBenchPrinter& Printer() {
  static CBenchPrinter printer;
  return printer;
}

void BM_QrtBlockDownload(benchmark::State& state) {
  CBenchPrinter& printer = Printer();
  if (!printer.bStarted()) {
    state.SkipWithError("the simulator did not start");
    return;
  }
  const size_t nBlocks = static_cast<size_t>(state.range(0));
  printer.Fake().Stream(nBlocks - 1);
  double dSeconds = 0;
  int64_t llPeak = 0;
  int64_t llDownloads = 0;
  for (auto _ : state) {
    const int64_t llBefore = g_llHeap.load();
    g_llPeak.store(llBefore);
    const auto tStart = std::chrono::steady_clock::now();
    const int iResult = printer.App().iQrtObterBinarioSB("\\bench_sb.bin");
    dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    llPeak = std::max(llPeak, g_llPeak.load() - llBefore);
    if (iResult != 0) {
      state.SkipWithError("the download failed");
      return;
    }
    ++llDownloads;
  }
  const double dBytes = static_cast<double>(nBlocks * kBlockSize) * static_cast<double>(llDownloads);
  state.counters["bytes_per_s"] = dBytes / dSeconds;
  state.counters["peak_heap_bytes"] = static_cast<double>(llPeak);
  state.counters["data_area_bytes"] = static_cast<double>(norvane::kQrtDataSize);
}
BENCHMARK(BM_QrtBlockDownload)->Arg(500)->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
