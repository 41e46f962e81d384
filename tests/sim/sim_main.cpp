// norvane_sim: the printer simulator as a program. It publishes a pseudo-terminal as
// <root>/dev/COM<n>, answers every request from a script file and runs until it is
// interrupted (SIGINT or SIGTERM), when it removes the published port again.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/env.h"
#include "sim/pty_simulator.h"
#include "sim/sim_script.h"

namespace {

constexpr const char kUsage[] =
    "usage: norvane_sim [--root DIR] [--port N] [--speed BAUD] [--pace] SCRIPT\n"
    "Answers as a Korva fiscal printer on a pseudo-terminal published as <root>/dev/COM<N>,\n"
    "where the library opens COM<N>, until it is interrupted (SIGINT or SIGTERM).\n"
    "  --root   root folder of the library (default: $NORVANE_ROOT, else\n"
    "           ${XDG_DATA_HOME:-$HOME/.local/share}/norvane)\n"
    "  --port   publishes the printer as <root>/dev/COM<N> (default 1)\n"
    "  --speed  answers only at this line speed (default: every speed)\n"
    "  --pace   takes and sends every byte at the byte time of the line speed\n"
    "           (ten bits a byte), as a printer on a real wire does\n"
    "  --help   shows this text\n"
    "SCRIPT holds one reply per line (a sample comes with the programs, in\n"
    "share/doc/norvane-tools/demo_printer.sim under their install prefix):\n"
    "  # comment\n"
    "  <command> <extension> <printer status> <fiscal status> <return code> [\"field\" ...]\n"
    "  default <printer status> <fiscal status> <return code> [\"field\" ...]\n"
    "Command, extension and the three words are four hexadecimal digits; the extension may be\n"
    "\"*\" for any extension. Fields are double-quoted texts with the escapes \\xHH, \\\\ and \\\".\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string sRoot = norvane::DefaultRootFolder();
  int iPort = 1;
  unsigned long ulSpeed = 0;
  bool bPace = false;
  std::string sScript;
  for (int i = 1; i < argc; ++i) {
    std::string sArg = argv[i];
    bool bHasValue = i + 1 < argc;
    if (sArg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (sArg == "--root" && bHasValue) {
      sRoot = argv[++i];
    } else if (sArg == "--port" && bHasValue) {
      iPort = std::atoi(argv[++i]);
      if (iPort < 1 || iPort > 255) return Usage();
    } else if (sArg == "--speed" && bHasValue) {
      ulSpeed = std::strtoul(argv[++i], nullptr, 10);
    } else if (sArg == "--pace") {
      bPace = true;
    } else if (!sArg.empty() && sArg[0] != '-' && sScript.empty()) {
      sScript = sArg;
    } else {
      return Usage();
    }
  }
  if (sScript.empty()) return Usage();

  norvane::test::CPrinterSimulator sim;
  std::string sError;
  if (!norvane::test::LoadSimScriptFile(sScript, sim, sError)) {
    std::fprintf(stderr, "norvane_sim: %s: %s\n", sScript.c_str(), sError.c_str());
    return 1;
  }
  sim.SetOnlySpeed(static_cast<uint32_t>(ulSpeed));
  sim.SetPace(bPace);

  // The signals are taken by sigwait below, never by the simulator's thread.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  if (!sim.Start(sRoot, iPort)) {
    std::fprintf(stderr, "norvane_sim: %s\n", sim.Error().c_str());
    return 1;
  }
  std::printf("norvane_sim: COM%d is %s (%s)\n", iPort, sim.PublishedPath().c_str(),
              sim.SlavePath().c_str());
  std::fflush(stdout);

  int iSignal = 0;
  sigwait(&signals, &iSignal);
  sim.Stop();
  std::printf("norvane_sim: %zu requests answered\n", sim.Requests().size());
  return 0;
}
