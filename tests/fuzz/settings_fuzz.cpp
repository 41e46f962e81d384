// The settings file as the library loads and rewrites it: a file the library can read is still
// readable after every item is saved into it, whatever else it holds; a file it cannot read
// is never rewritten.
#include <pugixml.hpp>

#include "frame/norvane_app.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr int kItems[] = {6, 5, 1, 9, 10, 11, 8, 7, 4, 3, 16, 2, 14, 17, 12, 13, 15, 18, 19,
                          20, 21, 23, 24};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  using namespace norvane;
  using namespace norvane::fuzz;
  stFuzzWorld& world = World();
  const std::string sHost = world.env.Root() + "/Norvane.xml";
  CInput input(pData, nSize);
  const uint8_t bValues = input.Byte();
  const std::string sPath = input.Piece('\0');
  const std::string sFile = input.Rest();
  test::WriteFileBytes(sHost, sFile);

  CNorvaneApp app;
  app.bJournalPathsPending = 0;  // no printer behind the saves
  stSettings before;
  const bool bReadable = app.iReadSettingsXml(before) == 1;
  for (int iItem : kItems) {
    stSettings& s = app.stSettings_;
    const bool bOn = (bValues >> (iItem % 8) & 1) != 0;
    s.bCAT52 = s.bEAD = s.bMG_MinasLegal = s.bPAFECF = s.bRJ_CupomMania = s.bRJ_SSER_16 = bOn;
    s.bSINTEGRA = s.bSpreadDownload = s.bPortAuto = s.bRZ_Automatica = s.bNaoCompactarLog = bOn;
    s.bEmulaCMC7 = s.bTrocaTabelaPgto = s.bSetLocaleParcial = s.bEfetuaReset = bOn;
    s.bDesabilitaSleepGaveta = s.bTabelaNaoFiscal = bOn;
    s.cLog = 0;
    s.iFlagKO = s.iPort = s.iSpeed = s.iHorariodeVerao = bOn ? -7 : 115200;
    std::snprintf(s.szPath, sizeof s.szPath, "%s", sPath.c_str());
    app.iSaveSetting(iItem);
    const std::string sNow = test::ReadFileBytes(sHost);
    if (!bReadable) {
      Check(sNow == sFile, "a file the library cannot read is left as it was");
      continue;
    }
    stSettings after;
    Check(app.iReadSettingsXml(after) == 1, "a readable file stays readable after a save");
  }
  return 0;
}
