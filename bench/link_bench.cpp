// The link's cost per exchange against the printer simulator on a pseudo-terminal at 115200
// baud: a short query (the clock), a ticket item and a 4224-byte memory block, each beside its
// wire time (ten bits a byte, request and reply). Unpaced, the simulator answers at once, so
// the time is the library's own; paced, it answers at the wire's pace, so the time should be
// the wire's. The clock query also runs through the exported function, as an application
// calls it. CPU is the calling thread's: an idle wait costs none.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame/norvane_app.h"
#include "link/link_api.h"
#include "link/serial_link.h"
#include "norvane.h"
#include "platform/env.h"
#include "sim/pty_simulator.h"
#include "sim/sim_script.h"
#include "support/build_paths.h"

namespace {

using norvane::test::CPrinterSimulator;
using norvane::test::stSimReply;

constexpr int kSpeed = 115200;
constexpr int kUnpacedPort = 1;
constexpr int kPacedPort = 2;
constexpr size_t kMemoryBlockSize = 4224;

struct stExchange {
  const char* szName;
  uint16_t wCommand;
  std::vector<std::string> params;
};

const stExchange kClock{"clock query", 0x0502, {}};
const stExchange kItem{"ticket item",
                       0x0A02,
                       {"7891000100103", "ARROZ TIPO 1 5KG", "1500", "KG", "1999", "TA"}};
const stExchange kBlock{"memory block", 0x0E1A, {"00000000"}};

// A temporary root with both simulators, for the whole run.
class CBenchPrinters {
 public:
  CBenchPrinters() {
    char szTemplate[] = "/tmp/norvane_link_bench_XXXXXX";
    const char* szRoot = mkdtemp(szTemplate);
    m_root = szRoot != nullptr ? szRoot : "";
    setenv("NORVANE_ROOT", m_root.c_str(), 1);
    static_cast<norvane::CPosixEnv*>(norvane::Env())->SetRoot(m_root.string());
    // The application object the shared library builds at load.
    m_pApp = std::make_unique<norvane::CNorvaneApp>();
    norvane::SetAppInstance(m_pApp.get());
    for (CPrinterSimulator* pSim : {&m_unpaced, &m_paced}) Script(*pSim);
    m_paced.SetPace(true);
    m_bStarted = m_unpaced.Start(m_root.string(), kUnpacedPort) &&
                 m_paced.Start(m_root.string(), kPacedPort);
    if (!m_bStarted) std::fprintf(stderr, "simulator: %s%s\n", m_unpaced.Error().c_str(),
                                  m_paced.Error().c_str());
  }
  ~CBenchPrinters() {
    norvane::iLinkClose();
    norvane::SetAppInstance(nullptr);
    m_pApp.reset();
    m_unpaced.Stop();
    m_paced.Stop();
    std::error_code error;
    if (!m_root.empty()) std::filesystem::remove_all(m_root, error);
  }
  bool bStarted() const { return m_bStarted; }
  CPrinterSimulator& Sim(int iPort) { return iPort == kPacedPort ? m_paced : m_unpaced; }

 private:
  // The demo's printer (who it is, its clock, its counters), with an item and a memory block.
  static void Script(CPrinterSimulator& sim) {
    std::string sError;
    if (!norvane::test::LoadSimScriptFile(norvane::test::SourcePath("examples/demo_printer.sim"), sim,
                                          sError)) {
      std::fprintf(stderr, "demo_printer.sim: %s\n", sError.c_str());
    }
    stSimReply clock;
    clock.data = {"13032024", "090507"};
    sim.SetReply(0x0502, 0x0000, clock);
    stSimReply item;
    item.data = {"1"};
    sim.SetReply(0x0A02, 0x0000, item);
    stSimReply block;
    std::string sBlock(kMemoryBlockSize, '\0');
    uint32_t dwSeed = 20240315;
    for (char& c : sBlock) {
      dwSeed = dwSeed * 1103515245u + 12345u;
      c = static_cast<char>(dwSeed >> 24);
    }
    block.data = {"0", sBlock};
    sim.SetReply(0x0E1A, 0x0000, block);
  }

  std::filesystem::path m_root;
  std::unique_ptr<norvane::CNorvaneApp> m_pApp;
  CPrinterSimulator m_unpaced;
  CPrinterSimulator m_paced;
  bool m_bStarted = false;
};

CBenchPrinters& Printers() {
  static CBenchPrinters printers;
  return printers;
}

int Transact(const stExchange& exchange) {
  char szCode[8];
  std::snprintf(szCode, sizeof szCode, "%04X", exchange.wCommand);
  norvane::LinkResetCommand();
  norvane::iLinkAddField(szCode, 4, norvane::kFieldHex, 1);
  norvane::iLinkAddField("0000", 4, norvane::kFieldHex, exchange.params.empty() ? 0 : 1);
  for (size_t i = 0; i < exchange.params.size(); ++i) {
    norvane::iLinkAddField(exchange.params[i].data(), static_cast<int>(exchange.params[i].size()),
                           norvane::kFieldRaw, i + 1 < exchange.params.size() ? 1 : 0);
  }
  int iResult = norvane::iLinkTransact();
  return iResult != 0 ? iResult : norvane::iLinkGetLastError();
}

// Wire time of the bytes both ways since the counts were taken, per exchange.
double WireMs(CPrinterSimulator& sim, size_t nReceived, size_t nSent, int64_t llExchanges) {
  const double dBytes = static_cast<double>(sim.Received().size() - nReceived) +
                        static_cast<double>(sim.Sent().size() - nSent);
  return dBytes * 10.0 * 1000.0 / kSpeed / static_cast<double>(llExchanges);
}

void Report(benchmark::State& state, double dWireMs, double dSpentMs) {
  state.counters["wire ms"] = dWireMs;
  state.counters["call ms"] = dSpentMs;
  state.counters["library % of wire"] = 100.0 * (dSpentMs - dWireMs * state.range(0)) / dWireMs;
  state.counters["call % of wire"] = 100.0 * dSpentMs / dWireMs;
}

// Paced, where the time beyond the wire goes, in microseconds per call: from the call's start
// until the simulator read the request (the library's frame and write, then the simulator's
// wake-up), how late the simulator handed over its reply's last byte, and from then until the
// call returned (the pseudo-terminal's hand-over, the library's wake-up and its reading of the
// reply). Each is a wake-up on a machine whose load delays it; none is a time the schedule adds.
class CPaceSplit {
 public:
  using Clock = std::chrono::steady_clock;
  void Add(Clock::time_point callStart, Clock::time_point callEnd,
           const CPrinterSimulator::stPaceTimes& times) {
    m_dHeard += Us(times.tHostBytesRead - callStart);
    m_dLastByteLate += Us(times.tLastByteSent - times.tLastByteDue);
    m_dReturned += Us(callEnd - times.tLastByteSent);
    ++m_iCalls;
  }
  void ReportTo(benchmark::State& state) const {
    if (m_iCalls == 0) return;
    state.counters["request read after us"] = m_dHeard / m_iCalls;
    state.counters["last byte late us"] = m_dLastByteLate / m_iCalls;
    state.counters["returned after last byte us"] = m_dReturned / m_iCalls;
  }

 private:
  static double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }
  double m_dHeard = 0;
  double m_dLastByteLate = 0;
  double m_dReturned = 0;
  int m_iCalls = 0;
};

// Arg: 1 when the simulator is paced (the library's share is then what is left of the wire).
void RunExchange(benchmark::State& state, const stExchange& exchange) {
  CBenchPrinters& printers = Printers();
  const int iPort = state.range(0) != 0 ? kPacedPort : kUnpacedPort;
  CPrinterSimulator& sim = printers.Sim(iPort);
  norvane::iLinkClose();
  norvane::SetLinkLog(nullptr, 0);
  norvane::stPortParams params;
  params.shPort = static_cast<int16_t>(iPort);
  params.iSpeed = kSpeed;
  params.wParity = 'N';
  params.wDataBits = 8;
  params.wStopBits = 1;
  if (!printers.bStarted() || norvane::iLinkOpen(&params) != 0 || Transact(exchange) != 0) {
    state.SkipWithError("the simulated printer does not answer");
    return;
  }
  const size_t nReceived = sim.Received().size();
  const size_t nSent = sim.Sent().size();
  CPaceSplit split;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const auto callStart = std::chrono::steady_clock::now();
    if (Transact(exchange) != 0) {
      state.SkipWithError("exchange failed");
      break;
    }
    if (iPort == kPacedPort) split.Add(callStart, std::chrono::steady_clock::now(), sim.PaceTimes());
  }
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  const int64_t llCalls = static_cast<int64_t>(state.iterations());
  if (llCalls > 0) {
    Report(state, WireMs(sim, nReceived, nSent, llCalls), spent.count() / static_cast<double>(llCalls));
    if (iPort == kPacedPort) split.ReportTo(state);
  }
  norvane::iLinkClose();
}

void BM_ClockQuery(benchmark::State& state) { RunExchange(state, kClock); }
void BM_TicketItem(benchmark::State& state) { RunExchange(state, kItem); }
void BM_MemoryBlock(benchmark::State& state) { RunExchange(state, kBlock); }
BENCHMARK(BM_ClockQuery)->ArgName("paced")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TicketItem)->ArgName("paced")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryBlock)->ArgName("paced")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// KORVA_Obter_Hora_Relogio as an application calls it, the port opened by the export.
void BM_ClockQueryThroughExports(benchmark::State& state) {
  CBenchPrinters& printers = Printers();
  const int iPort = state.range(0) != 0 ? kPacedPort : kUnpacedPort;
  CPrinterSimulator& sim = printers.Sim(iPort);
  norvane::iLinkClose();
  char szClock[15] = "";
  if (!printers.bStarted() || KORVA_Serial_Abrir_Porta(kSpeed, iPort) != 0 ||
      KORVA_Obter_Hora_Relogio(szClock) != 0) {
    state.SkipWithError("the simulated printer does not answer");
    return;
  }
  const size_t nReceived = sim.Received().size();
  const size_t nSent = sim.Sent().size();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (KORVA_Obter_Hora_Relogio(szClock) != 0) {
      state.SkipWithError("clock query failed");
      break;
    }
  }
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  const int64_t llCalls = static_cast<int64_t>(state.iterations());
  if (llCalls > 0) {
    Report(state, WireMs(sim, nReceived, nSent, llCalls), spent.count() / static_cast<double>(llCalls));
  }
  KORVA_Serial_Fechar_Porta();
}
BENCHMARK(BM_ClockQueryThroughExports)
    ->ArgName("paced")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
