// norvane_sim: the printer simulator as a program. It publishes a pseudo-terminal as
// <root>/dev/COM<n>, answers every request from a script file and runs until it is
// interrupted (SIGINT or SIGTERM), when it removes the published port again.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "frame/version.h"
#include "platform/env.h"
#include "sim/pty_simulator.h"
#include "sim/sim_memory.h"
#include "sim/sim_printer_days.h"
#include "sim/sim_script.h"

namespace {

// Printed on standard output for --help and on standard error by Usage. The defaults it quotes
// (port 1, generation 3, build 300, 100 blocks) are typed in by hand and repeat the initial values
// in main, so a change to one needs a change to the other.
constexpr const char kUsage[] =
    "usage: norvane_sim [--root DIR] [--port N] [--speed BAUD] [--pace] [--memory FOLDER] SCRIPT\n"
    "       norvane_sim --write-memory FOLDER [--gen default|3|4] [--build N] [--blocks N]\n"
    "       norvane_sim --help | --version\n"
    "Answers as a Korva fiscal printer on a pseudo-terminal published as <root>/dev/COM<N>,\n"
    "where the library opens COM<N>, until it is interrupted (SIGINT or SIGTERM).\n"
    "What SCRIPT does not answer, the printer's fiscal day does: its counters, day totals,\n"
    "tables, clock and document replies move with every document it carries out.\n"
    "  --root   root folder of the library (default: $NORVANE_ROOT, else\n"
    "           ${XDG_DATA_HOME:-$HOME/.local/share}/norvane)\n"
    "  --port   publishes the printer as <root>/dev/COM<N> (default 1)\n"
    "  --speed  answers only at this line speed (default: every speed)\n"
    "  --pace   takes and sends every byte at the byte time of the line speed\n"
    "           (ten bits a byte), as a printer on a real wire does\n"
    "  --memory serves the printer's memories from FOLDER: memory.txt (lines \"build 300\",\n"
    "           \"model RQ-P59 KX\", \"serial KO...\", \"tape_state N\", \"tape_used N\",\n"
    "           \"capability 1\"), mf.bin (a fiscal-memory dump, served record by record\n"
    "           through 0911), mfd.bin (a whole detail-tape dump of the build's block\n"
    "           size, served block by block through 090E) and range.txt with range.bin\n"
    "           (the documents the readings by date, CRZ and COO hand out, 0940 to 0943);\n"
    "           memory.txt's grand total starts the printer's fiscal day, each Z\n"
    "           reduction of that day joins the fiscal memory served (in mf.bin's\n"
    "           generation; without mf.bin an empty default-generation memory); the\n"
    "           script and that day answer the rest\n"
    "  --write-memory FOLDER [--gen default|3|4] [--build N] [--blocks N]\n"
    "           writes a synthetic memory into FOLDER (made when missing) for --memory\n"
    "           and exits: with --gen default or 4 two days of documents (detail tape\n"
    "           and fiscal memory of that generation, build 300 by default), with 3 (the\n"
    "           generation when --gen is not given) a fiscal memory of 4,000 records and\n"
    "           a detail-tape memory of N blocks of the build's size (100 by default)\n"
    "  --help   shows this text\n"
    "  --version\n"
    "           shows the version and exits\n"
    "SCRIPT holds one reply per line (a sample comes with the programs, in\n"
    "share/doc/norvane-tools/demo_printer.sim under their install prefix):\n"
    "  # comment\n"
    "  <command> <extension> <printer status> <fiscal status> <return code> [\"field\" ...]\n"
    "  default <printer status> <fiscal status> <return code> [\"field\" ...]\n"
    "Command, extension and the three words are four hexadecimal digits; the extension may be\n"
    "\"*\" for any extension. Fields are double-quoted texts with the escapes \\xHH, \\\\ and \\\".\n"
    "A default line answers every command no other line names, in place of the fiscal day.\n";

// Two days of documents of the default generation or of generation 4: memory.txt, mf.bin,
// range.txt and range.bin (and, for generation 4, mfd.bin).
int WritePrinterDays(const std::string& sFolder, int iGeneration, int iBuild) {
  using namespace norvane::test;
  // Any generation but 4 takes the default days. WriteMemory calls here only with 2 or 4, so in
  // practice that means 2.
  const stSimPrinterDays days = iGeneration == 4 ? SimPrinterDays4() : SimPrinterDays();
  std::string sError;
  if (!WritePrinterDaysFolder(sFolder, days, iBuild, sError)) {
    std::fprintf(stderr, "norvane_sim: %s\n", sError.c_str());
    return 1;
  }
  std::printf("norvane_sim: two days of %s written to %s (%zu documents)\n",
              iGeneration == 4 ? "generation 4" : "the default generation", sFolder.c_str(),
              days.documents.size());
  return 0;
}

// A synthetic memory for --memory: memory.txt, mf.bin and mfd.bin in the folder (generation 3:
// a large fiscal memory and a detail-tape memory of filler bytes).
int WriteMemory(const std::string& sFolder, int iGeneration, int iBuild, int iBlocks) {
  using namespace norvane::test;
  // The error_code form reports a failure instead of throwing. Missing parent folders are made
  // too, and a folder that already exists is no error, so a memory can be written again over an
  // earlier one.
  std::error_code error;
  std::filesystem::create_directories(sFolder, error);
  if (error) {
    std::fprintf(stderr, "norvane_sim: cannot make %s: %s\n", sFolder.c_str(), error.message().c_str());
    return 1;
  }
  // 2 is how main encodes "--gen default". This path has no use for iBlocks, so --blocks changes
  // only a generation 3 memory.
  if (iGeneration == 2 || iGeneration == 4) return WritePrinterDays(sFolder, iGeneration, iBuild);
  const stSimSampleMemory3 sample = SimSampleMemory3(iBuild, iBlocks);
  // The contents are held as std::string so that each carries its own length: a dump may contain
  // zero bytes, and the write below goes by size() and not by a terminator.
  const std::pair<const char*, std::string> files[] = {
      {"memory.txt", sample.sMemoryText}, {"mf.bin", sample.sMfDump}, {"mfd.bin", sample.sTapeDump}};
  for (const auto& [szName, sBytes] : files) {
    const std::string sPath = sFolder + "/" + szName;
    // Binary mode writes the dumps byte for byte, and "w" empties a file left from an earlier run.
    std::FILE* pFile = std::fopen(sPath.c_str(), "wb");
    // Closing is part of the test because buffered bytes may reach the disk only then, so a full
    // disk can show up first in fclose. A failure stops the loop, and the files written before it
    // stay in the folder.
    if (pFile == nullptr || std::fwrite(sBytes.data(), 1, sBytes.size(), pFile) != sBytes.size() ||
        std::fclose(pFile) != 0) {
      std::fprintf(stderr, "norvane_sim: cannot write %s\n", sPath.c_str());
      return 1;
    }
  }
  std::printf("norvane_sim: memory written to %s (%zu detail-tape blocks)\n", sFolder.c_str(),
              sample.nTapeBlocks);
  return 0;
}

// The usage on standard error, after the reason when there is one.
int Usage(const std::string& sWhy = "") {
  // The result is the exit status for a wrong command line, 2, which main returns directly.
  // Failures while loading, writing or starting give 1, so a calling script can tell the two
  // apart.
  if (!sWhy.empty()) std::fprintf(stderr, "norvane_sim: %s\n", sWhy.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

// A value that was asked for and is missing or out of range.
std::string BadValue(const std::string& sOption, const char* szValue, const char* szWanted) {
  // A null value is shown as nothing. With "--port 300" the text is "--port 300: a port from 1 to
  // 255".
  return sOption + " " + (szValue ? szValue : "") + ": " + szWanted;
}

}  // namespace

int main(int argc, char** argv) {
  std::string sRoot = norvane::DefaultRootFolder();
  int iPort = 1;
  // 0 is what SetOnlySpeed receives when --speed is not given, the case the usage text describes
  // as answering at every speed.
  unsigned long ulSpeed = 0;
  bool bPace = false;
  std::string sScript;
  std::string sMemory;
  std::string sWriteMemory;
  // Generation 2 stands for the default generation, 3 and 4 for themselves.
  int iGeneration = 3, iBuild = 300, iBlocks = 100;
  for (int i = 1; i < argc; ++i) {
    std::string sArg = argv[i];
    // An option that takes a value matches its branch only when another argument follows. As the
    // last argument it falls through to the '-' branch below, which reports the missing value.
    bool bHasValue = i + 1 < argc;
    // --help and --version end the program as soon as they are reached, so what follows them is
    // not checked, while a bad argument before them has already been refused.
    if (sArg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (sArg == "--version") {
      std::printf("norvane_sim (norvane) %s\n", norvane::kVersionText);
      return 0;
    } else if (sArg == "--root" && bHasValue) {
      sRoot = argv[++i];
    } else if (sArg == "--port" && bHasValue) {
      // ++i consumes the value so that the loop does not take it for the script, and argv[i] in
      // the message is then the value while sArg is still the option. atoi gives 0 for text
      // without a leading number, which the lower bound refuses.
      iPort = std::atoi(argv[++i]);
      if (iPort < 1 || iPort > 255) return Usage(BadValue(sArg, argv[i], "a port from 1 to 255"));
    } else if (sArg == "--speed" && bHasValue) {
      ulSpeed = std::strtoul(argv[++i], nullptr, 10);
    } else if (sArg == "--write-memory" && bHasValue) {
      sWriteMemory = argv[++i];
    } else if (sArg == "--gen" && bHasValue) {
      const std::string sGen = argv[++i];
      // Other text becomes 0 through atoi and is refused below.
      iGeneration = sGen == "default" ? 2 : std::atoi(sGen.c_str());
      if (iGeneration != 2 && iGeneration != 3 && iGeneration != 4) {
        return Usage(BadValue(sArg, argv[i], "default, 3 or 4"));
      }
    } else if (sArg == "--build" && bHasValue) {
      iBuild = std::atoi(argv[++i]);
      if (iBuild < 100 || iBuild > 999) return Usage(BadValue(sArg, argv[i], "a build from 100 to 999"));
    } else if (sArg == "--blocks" && bHasValue) {
      iBlocks = std::atoi(argv[++i]);
      if (iBlocks < 1 || iBlocks > 100000) return Usage(BadValue(sArg, argv[i], "1 to 100000 blocks"));
    } else if (sArg == "--memory" && bHasValue) {
      sMemory = argv[++i];
    } else if (sArg == "--pace") {
      bPace = true;
    } else if (!sArg.empty() && sArg[0] != '-' && sScript.empty()) {
      // The first argument without a leading dash is the script; a second one finds sScript filled
      // and ends in the last branch.
      sScript = sArg;
    } else if (!sArg.empty() && sArg[0] == '-') {
      // A listed option gets here only when it came last, without a value. An option added above
      // with a value belongs in this list too, or its missing value is reported as an unknown
      // option.
      static const char* const kValued[] = {"--root", "--port", "--speed", "--write-memory", "--gen",
                                            "--build", "--blocks", "--memory"};
      for (const char* szValued : kValued) {
        if (sArg == szValued) return Usage(sArg + " needs a value");
      }
      return Usage("unknown option " + sArg);
    } else {
      return Usage("one script only: " + sArg + " follows " + sScript);
    }
  }
  // Writing a memory needs no script, so this comes before the script check; a script given as
  // well is ignored.
  if (!sWriteMemory.empty()) return WriteMemory(sWriteMemory, iGeneration, iBuild, iBlocks);
  if (sScript.empty()) return Usage("no script given");

  norvane::test::CPrinterSimulator sim;
  std::string sError;
  // The script and the memory are loaded before Start, so an error in either ends the program
  // before a port is published.
  if (!norvane::test::LoadSimScriptFile(sScript, sim, sError)) {
    std::fprintf(stderr, "norvane_sim: %s: %s\n", sScript.c_str(), sError.c_str());
    return 1;
  }
  // Declared outside the if so that it lives until main returns, after sim.Stop(), and not just
  // until the end of the block that installs it.
  norvane::test::CSimMemory memory;
  if (!sMemory.empty()) {
    if (!memory.LoadFolder(sMemory, sError)) {
      std::fprintf(stderr, "norvane_sim: %s: %s\n", sMemory.c_str(), sError.c_str());
      return 1;
    }
    memory.Install(sim, true);
  }
  sim.SetOnlySpeed(static_cast<uint32_t>(ulSpeed));
  sim.SetPace(bPace);

  // The signals are taken by sigwait below, never by the simulator's thread.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // A new thread inherits the signal mask of the one that creates it, so the block must come
  // before Start. Unblocked, SIGINT or SIGTERM would end the process by default without reaching
  // sim.Stop(), and the port would stay published. A signal that arrives during Start stays
  // pending until sigwait takes it.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  if (!sim.Start(sRoot, iPort)) {
    std::fprintf(stderr, "norvane_sim: %s\n", sim.Error().c_str());
    return 1;
  }
  std::printf("norvane_sim: COM%d is %s (%s)\n", iPort, sim.PublishedPath().c_str(),
              sim.SlavePath().c_str());
  // Standard output is buffered in full when it goes to a pipe or file, and the program now waits
  // for a signal, so without the flush a caller reading the port's path would not see it until the
  // end.
  std::fflush(stdout);

  int iSignal = 0;
  // Both signals lead to the same orderly stop and exit status 0; which one came is not looked at.
  sigwait(&signals, &iSignal);
  sim.Stop();
  std::printf("norvane_sim: %zu requests answered\n", sim.Requests().size());
  return 0;
}
