// A journal day file as the detail tape of the run over caller files
// (KORVA_Obter_Dados_Arquivos_MF_MFD, with a fiscal memory of the printer), which takes it by
// the journal route: the library's check of the day refuses one it cannot vouch for before any
// of its records reaches a file. The input is the day file, whose first seven bytes are always
// made the journal's mark, so that every input takes that route; the Ato COTEPE file (type 3)
// and the PAF-ECF file are asked, and an earlier file stands at both their names.
// Properties: the run answers 0 or 1 and leaves the day file and the fiscal memory as they
// were; a 1 leaves a code in the status record and every file under the root as it was (the
// earlier ones byte for byte, nothing new but log lines); a 0 makes both files asked anew,
// each beginning with its first register, and nothing else but log lines.
// With NORVANE_FUZZ_COUNTS set, each input says how the run ended and how many of the two
// files it made (a replay shows that a whole day reaches the route's files).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "frame/norvane_app.h"
#include "fuzz/fuzz_support.h"
#include "journal/fiscal_journal.h"
#include "journal/journal_records.h"
#include "norvane.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "support/mf_dump_builder.h"
#include "writers/fiscal_file_generator.h"

namespace {

using namespace norvane;
using namespace norvane::fuzz;
using Out = CFiscalFileGenerator;

constexpr char kDayPath[] = "\\day\\journal.bin";
constexpr char kMfPath[] = "\\day\\mf.bin";
constexpr char kPrefix[] = "\\day\\out\\run";
// Ato COTEPE type 3 with the PAF-ECF file: what the route makes.
constexpr int kCotepeAndPaf = 8 + 3;

struct stAsked {
  Out::eOutput eOutput;
  const char* szFirstRegister;
};
constexpr stAsked kAsked[] = {{Out::kOutCotepe, "E01"}, {Out::kOutPaf, "R01"}};

// The fiscal memory of the days' printer (the serial of the seeds' days): its identification,
// user, grand total, tape in use and a reduction.
std::string FiscalMemory() {
  test::CMfScenario s(test::eMfGeneration::Default);
  test::stMfIdentification id;
  id.sSerial = "KO000000000000000001";
  id.sModel = "RQ-P59 KX";
  id.sType = "ECF-IF";
  id.sBrand = "KORVA";
  constexpr uint32_t kDay = 8800;
  s.Add(id, kDay, 3600).Add(test::stMfVersion{0, 1, 7, 1}, kDay, 3601);
  test::stMfUser user;
  user.sCnpj = "11222333000181";
  user.sIe = "123456789";
  user.gtWord = "ABCDEFGHIJ";
  s.Add(user, kDay, 7200).Add(test::stMfGt{0}, kDay, 7200);
  test::stMfTapeInUse inUse;
  inUse.uCfd = 1;
  inUse.uFirstCoo = 1;
  inUse.uLastCoo = 999;
  inUse.sCnpj = user.sCnpj;
  s.Add(inUse, kDay, 7300);
  test::stMfReduction z;
  z.uCrz = 12;
  z.iCrzWidth = 2;
  z.uCoo = 110;
  z.iCooWidth = 2;
  z.uCro = 1;
  z.llGross = 12345;
  z.iGrossBytes = 4;
  s.Add(z, kDay + 30, 33010);
  const test::Bytes& dump = s.Marker().Dump();
  return std::string(dump.begin(), dump.end());
}

// Every file under the root, by its path there, but for the logs, which a run may add to.
std::map<std::string, std::string> FilesUnder(const std::string& sRoot) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(sRoot, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string sName = it->path().filename().string();
    if (sName.ends_with(".log") || sName.ends_with(".LOG")) continue;
    std::string sBytes;
    ReadWholeFile(it->path().string(), sBytes);
    files[std::filesystem::relative(it->path(), sRoot, ec).string()] = sBytes;
  }
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  stFuzzWorld& world = World();
  static const std::string sMf = FiscalMemory();
  std::string sDay(reinterpret_cast<const char*>(pData), nSize);
  sDay.replace(0, std::min(sDay.size(), sizeof kJournalSignature - 1), kJournalSignature);

  const std::string sRoot = world.env.Root();
  const std::string sOutFolder = world.env.Host("\\day\\out");
  std::error_code ec;
  std::filesystem::remove_all(sOutFolder, ec);
  EnsureHostFolder(sOutFolder);
  ReplaceFileAtomically(world.env.Host(kDayPath), sDay);
  ReplaceFileAtomically(world.env.Host(kMfPath), sMf);
  std::map<std::string, std::string> earlier;
  for (const stAsked& asked : kAsked) {
    const std::string sName = Out::OutputName(kPrefix, asked.eOutput);
    earlier[sName] = "earlier " + sName + "\r\n";
    ReplaceFileAtomically(world.env.Host(sName), earlier[sName]);
  }

  auto pApp = std::make_unique<CNorvaneApp>();
  SetAppInstance(pApp.get());
  const std::map<std::string, std::string> before = FilesUnder(sRoot);
  const int iResult = KORVA_Obter_Dados_Arquivos_MF_MFD("01012000", "01012038", 0, 0, kCotepeAndPaf, 0, kPrefix,
                                                        kMfPath, kDayPath);
  const stLastStatus status = pApp->LastStatus();
  pApp.reset();
  SetAppInstance(nullptr);
  std::map<std::string, std::string> after = FilesUnder(sRoot);

  Check(iResult == 0 || iResult == 1, "the run answers 0 or 1");
  std::string sBytes;
  Check(ReadWholeFile(world.env.Host(kDayPath), sBytes) && sBytes == sDay, "the day file is left as it was");
  Check(ReadWholeFile(world.env.Host(kMfPath), sBytes) && sBytes == sMf, "the fiscal memory is left as it was");
  size_t nMade = 0;
  if (iResult != 0) {
    Check(status.iParamError != 0 || status.iLinkResult != 0 || status.iReturnCode != 0,
          "a refused day says why in the status record");
    Check(after == before, "a refused day writes nothing and leaves the earlier files");
  } else {
    for (const stAsked& asked : kAsked) {
      const std::string sName = Out::OutputName(kPrefix, asked.eOutput);
      const std::string sKey = std::filesystem::relative(world.env.Host(sName), sRoot, ec).string();
      Check(ReadWholeFile(world.env.Host(sName), sBytes) && sBytes != earlier[sName], "each file asked is made anew");
      Check(sBytes.rfind(asked.szFirstRegister, 0) == 0, "each file begins with its first register");
      ++nMade;
      after[sKey] = before.at(sKey);
    }
    Check(after == before, "an accepted day makes the route's files and nothing else");
  }
  if (std::getenv("NORVANE_FUZZ_COUNTS") != nullptr) {
    std::printf("journal_day: result %d (status %X), %zu of %zu files made\n", iResult,
                static_cast<unsigned>(status.iParamError), nMade, std::size(kAsked));
    std::fflush(stdout);
  }
  return 0;
}
