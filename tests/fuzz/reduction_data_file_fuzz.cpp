// The last-reduction data file read back. The first byte chooses: bit 0 the long form of the
// answer (KORVA_Obter_Dados_Ultima_RZEX); bit 1 the rest of the input is the reduction's mirror
// ("RZ_ESP.txt"), turned into "LReductionData.dat" first, else it is "LReductionData.dat"
// itself; bit 2 the printer's serial number and CRZ are made the file's own, so that the file
// is believed. The printer answers its data and counters; the query then reads the file.
// Properties: the answer fits the documented size of its output and is terminated there; a
// data file made from a mirror is one line of exactly 1,487 characters whose serial number is
// the mirror's or the printer's; a believed file is answered as it stands (its first 1,167
// characters in the short form); nothing is read or written out of bounds.
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "downloads/memory_runs.h"
#include "frame/norvane_app.h"
#include "fuzz/fuzz_support.h"
#include "operations/reduction_data.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "sim/link_harness.h"
#include "sim/sim_memory.h"
#include "sim/sim_printer.h"

namespace {

using namespace norvane;
using namespace norvane::fuzz;

std::string HostFileOf(const std::string& sHost) {
  std::ifstream in(sHost, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  stFuzzWorld& world = World();
  CInput input(pData, nSize);
  const uint8_t bChoice = input.Byte();
  const bool bExtended = (bChoice & 1) != 0;
  const bool bFromMirror = (bChoice & 2) != 0;
  const bool bBelieved = (bChoice & 4) != 0;
  const std::string sInput = input.Rest();

  test::ResetPrinterLink();
  test::CSimPrinter sim;
  test::CSimMemory memory;
  memory.Install(sim);
  test::stSimPrinterState state;
  memory.SetState(state);
  test::ConnectFakePort(world.port, sim);
  auto pApp = std::make_unique<CNorvaneApp>();
  SetAppInstance(pApp.get());
  pApp->iOpenPort(1, 9600, "n", 8, 1);
  Check(pApp->iBuildPrinterPath() == 0, "the printer folder is built");
  const std::string sFolder = pApp->szPrinterFolder;
  const std::string sData = world.env.Host(sFolder + "LReductionData.dat");
  EnsureHostFolder(FolderOf(sData));
  Env()->DeleteFile(sData);

  if (bFromMirror) {
    ReplaceFileAtomically(world.env.Host(sFolder + "RZ_ESP.txt"), sInput);
    auto* pRuns = static_cast<CMemoryRuns*>(pApp->pMemoryRuns);
    if (pRuns->iWriteReductionDataFromMirrorFile() == 0) {
      const std::string sLine = HostFileOf(sData);
      Check(sLine.size() == kReductionLineSize, "the data file is one line of 1,487 characters");
      Check(sLine.find_first_of("\r\n") == std::string::npos, "without a line end");
    }
  } else {
    ReplaceFileAtomically(sData, sInput);
  }

  // The file's own serial number and CRZ for the printer, when asked and when the printer can
  // answer them as they stand (digits for the CRZ, letters, digits and blanks for the serial).
  const std::string sFile = HostFileOf(sData);
  std::string sFirstLine = sFile.substr(0, sFile.find_first_of("\r\n"));
  auto bPlain = [](const std::string& s, bool bDigitsOnly) {
    for (char c : s) {
      const bool bDigit = c >= '0' && c <= '9';
      const bool bLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ';
      if (!bDigit && (bDigitsOnly || !bLetter)) return false;
    }
    return true;
  };
  const bool bAnswerable =
      sFirstLine.size() >= kReductionSerialOffset + kReductionSerialWidth &&
      bPlain(sFirstLine.substr(kReductionSerialOffset, kReductionSerialWidth), false) &&
      bPlain(sFirstLine.substr(kReductionCounterOffset, 6), true);
  if (bBelieved && bAnswerable) {
    state.sSerial = sFirstLine.substr(kReductionSerialOffset, kReductionSerialWidth);
    state.counters[1] = sFirstLine.substr(kReductionCounterOffset, 6);
    memory.SetState(state);
    world.env.Advance(11000);  // the printer's data is kept for ten seconds
  }

  const size_t nOut = bExtended ? kReductionLineSize + 1 : kReductionShortLineSize + 1;
  CGuardedBuffer out(nOut);
  const int iResult = pApp->iObterDadosUltimaRZ(out.Data(), bExtended ? 1 : 0);
  Check(out.bGuardsIntact(), "nothing is written past the answer's output");
  if (iResult == 0) {
    const std::string sAnswer(out.Data(), strnlen(out.Data(), nOut));
    Check(sAnswer.size() < nOut, "the answer is terminated inside its output");
    const bool bOwn = bBelieved && bAnswerable && sFirstLine.size() > kReductionShortLineSize &&
                      sFirstLine.size() <= kReductionLineSize &&
                      sFirstLine.find('\0') == std::string::npos &&
                      state.sSerial == sFirstLine.substr(kReductionSerialOffset, kReductionSerialWidth);
    if (bOwn && !bExtended) {
      Check(sAnswer == sFirstLine.substr(0, kReductionShortLineSize), "a believed file is answered as it stands");
    }
  }
  pApp.reset();
  SetAppInstance(nullptr);
  test::ResetPrinterLink();
  world.port.printer = nullptr;
  return 0;
}
