// The caller's dump files through the run over caller files (KORVA_Obter_Dados_Arquivos_MF_MFD)
// into every output. The first byte chooses: bits 0-1 the name of the detail-tape file (which
// the identification reads: "mfd.bin", "x_0.MFD" for a whole generation 4 dump, "temp_serial.bin",
// "day.bin"); bits 2-3 the outputs, from the first table (every output with Ato COTEPE type 3
// and PAF-ECF; the mirror and XML alone; Sintegra and SPED alone; Ato COTEPE type 2 in the
// later layout) or, with bit 7, the second (Ato COTEPE type 3 and PAF-ECF; the extended kind 5,
// 25 in the later layout, and 13 with PAF-ECF, whose second pass writes under
// "<prefix>_Ampliado"); bit 4 the range by CRZ, else every day; bit 5 a fiscal-memory file too:
// a 16-bit length then cuts the rest into the fiscal memory and the detail tape; bit 6 an
// earlier file, marked, at every name the run could give. The range, whole, type-3 header,
// cached day and journal files come from the identification of what the input holds; no
// printer is connected, so a whole dump's reading again fails as a silent printer would.
// Properties: the run answers 0 or 1; a 1 leaves a code in the status record and every earlier
// file byte for byte, nothing else; a 0 leaves every output asked made anew and every earlier
// file of an output not asked as it was; no temporary file is left beside them.
// With NORVANE_FUZZ_COUNTS set, each input says what the identification took its detail-tape
// file for, how the run ended and how many of the outputs asked it made (a replay shows that a
// seed reaches the route it was made for).
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "downloads/memory_runs.h"
#include "frame/norvane_app.h"
#include "fuzz/fuzz_support.h"
#include "norvane.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "writers/fiscal_file_generator.h"

namespace {

using namespace norvane;
using namespace norvane::fuzz;
using Out = CFiscalFileGenerator;

constexpr const char* kTapeNames[4] = {"\\runs\\mfd.bin", "\\runs\\x_0.MFD", "\\runs\\temp_serial.bin",
                                       "\\runs\\day.bin"};
constexpr const char* kMfName = "\\runs\\mf.bin";
constexpr const char* kPrefix = "\\runs\\out\\run";

constexpr const char* kExtendedPrefix = "\\runs\\out\\run_Ampliado";

struct stOutputs {
  int iMirror, iCotepe, iSintegra;
};
constexpr stOutputs kOutputs[2][4] = {{{0x7FFF, 8 + 3, 0x047F}, {0x7FFF, 0, 0}, {0, 0, 0x047F}, {0, 20 + 2, 0}},
                                      {{0, 8 + 3, 0}, {0, 5, 0}, {0, 20 + 5, 0}, {0, 8 + 5, 0}}};

// The names of the outputs the choice asks for: the extended kind adds the type 5 file (and the
// PAF-ECF file with it) under the extended prefix.
std::set<std::string> Asked(const stOutputs& o) {
  std::vector<Out::eOutput> asked;
  const int iKind = o.iCotepe >= 20 ? o.iCotepe - 20 : o.iCotepe;
  const bool bPaf = iKind >= 8;
  if (o.iCotepe != 0) asked.push_back(Out::kOutCotepe);
  if (bPaf) asked.push_back(Out::kOutPaf);
  if (o.iMirror != 0) {
    asked.push_back(Out::kOutMirror);
    asked.push_back(Out::kOutXml);
  }
  if (o.iSintegra != 0) {
    asked.push_back(Out::kOutSintegra);
    asked.push_back(Out::kOutSped);
  }
  std::set<std::string> names;
  for (Out::eOutput output : asked) names.insert(Out::OutputName(kPrefix, output));
  if (iKind % 8 == 5) {
    names.insert(Out::OutputName(kExtendedPrefix, Out::kOutCotepe));
    if (bPaf) names.insert(Out::OutputName(kExtendedPrefix, Out::kOutPaf));
  }
  return names;
}

// The last part of a library path.
std::string LastPart(const std::string& sPath) { return sPath.substr(sPath.rfind('\\') + 1); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  stFuzzWorld& world = World();
  CInput input(pData, nSize);
  const uint8_t bChoice = input.Byte();
  const char* szTape = kTapeNames[bChoice & 3];
  const stOutputs& outputs = kOutputs[(bChoice >> 7) & 1][(bChoice >> 2) & 3];
  const bool bCrz = (bChoice & 0x10) != 0;
  const bool bWithMf = (bChoice & 0x20) != 0;
  const bool bEarlier = (bChoice & 0x40) != 0;

  const std::string sOutFolder = world.env.Host("\\runs\\out");
  std::vector<stFolderEntry> entries;
  Env()->ListFolder(sOutFolder, entries);
  for (const stFolderEntry& e : entries) Env()->DeleteFile(sOutFolder + "/" + e.sName);
  EnsureHostFolder(sOutFolder);
  // The earlier set: every name of both prefixes, each file saying which it is.
  std::map<std::string, std::string> earlier;
  if (bEarlier) {
    for (const char* szPrefix : {kPrefix, kExtendedPrefix}) {
      for (int i = 0; i < Out::kOutputs; ++i) {
        const std::string sName = Out::OutputName(szPrefix, static_cast<Out::eOutput>(i));
        earlier[LastPart(sName)] = "earlier " + LastPart(sName) + "\r\n";
        ReplaceFileAtomically(world.env.Host(sName), earlier[LastPart(sName)]);
      }
    }
  }
  for (const char* sz : kTapeNames) Env()->DeleteFile(world.env.Host(sz));
  std::string sMf, sTape;
  if (bWithMf) {
    const size_t nMf = input.Word();
    const std::string sRest = input.Rest();
    sMf = sRest.substr(0, std::min(nMf, sRest.size()));
    sTape = sRest.substr(sMf.size());
  } else {
    sTape = input.Rest();
  }
  if (bWithMf) ReplaceFileAtomically(world.env.Host(kMfName), sMf);
  ReplaceFileAtomically(world.env.Host(szTape), sTape);

  auto pApp = std::make_unique<CNorvaneApp>();
  SetAppInstance(pApp.get());
  const int iResult = KORVA_Obter_Dados_Arquivos_MF_MFD(
      bCrz ? "1" : "01012000", bCrz ? "2" : "01012038", bCrz ? 1 : 0, outputs.iMirror,
      outputs.iCotepe, outputs.iSintegra, kPrefix, bWithMf ? kMfName : "", szTape);
  Check(iResult == 0 || iResult == 1, "the run answers 0 or 1");
  const stLastStatus status = pApp->LastStatus();
  std::set<std::string> asked;
  for (const std::string& sName : Asked(outputs)) asked.insert(LastPart(sName));
  entries.clear();
  Env()->ListFolder(sOutFolder, entries);
  std::map<std::string, std::string> present;
  for (const stFolderEntry& e : entries) {
    std::string sBytes;
    ReadWholeFile(sOutFolder + "/" + e.sName, sBytes);
    present[e.sName] = sBytes;
  }
  if (iResult != 0) {
    Check(status.iParamError != 0 || status.iLinkResult != 0 || status.iReturnCode != 0,
          "a failed run says why in the status record");
    Check(present == earlier, "a failed run leaves the earlier files as they were and nothing else");
  } else {
    for (const std::string& sName : asked) {
      Check(present.count(sName) == 1, "every output asked is there");
      Check(!bEarlier || present[sName] != earlier[sName], "every output asked is made anew");
    }
    for (const auto& [sName, sBytes] : earlier) {
      if (asked.count(sName) == 0) Check(present[sName] == sBytes, "an output not asked is left as it was");
    }
  }
  for (const stFolderEntry& e : entries) {
    Check(e.sName.find(".tmp") == std::string::npos && e.sName.find("partial") == std::string::npos &&
              e.sName.find(".prev") == std::string::npos && e.sName.find(".naming") == std::string::npos,
          "no temporary file or naming record is left beside the outputs");
  }
  if (std::getenv("NORVANE_FUZZ_COUNTS") != nullptr) {
    size_t nMade = 0;
    for (const std::string& sName : asked) {
      if (present.count(sName) == 1 && present[sName] != earlier[sName]) ++nMade;
    }
    // In the order of the dump kinds' codes (kDumpRange = 0 .. kDumpTypeThree = 5).
    static const char* const kKinds[] = {"range", "fiscal memory", "whole tape", "journal",
                                         "cached day", "type 3"};
    stBinaryFileIdent ident;
    const bool bTaken = CMemoryRuns(*pApp).iIdentifyBinaryFile(szTape, &ident) == 0 &&
                        ident.iKind >= 0 && ident.iKind < 6;
    std::printf("files_run: tape taken as %s (serial %.20s), result %d, %zu of %zu outputs\n",
                bTaken ? kKinds[ident.iKind] : "nothing", bTaken ? ident.szSerial : "", iResult, nMade,
                asked.size());
    std::fflush(stdout);
  }
  pApp.reset();
  SetAppInstance(nullptr);
  return 0;
}
