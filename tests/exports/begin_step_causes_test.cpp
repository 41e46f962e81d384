// A begin step that fails says why in the day log: the printer's folder that could not be made,
// with the operating system's reason, and a printer that gave no serial number; a refusal code that
// several arguments share names the one refused.
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "exports/fake_line_app_fixture.h"
#include "frame/failure_causes.h"
#include "norvane.h"
#include "support/forwarding_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class BeginStepCausesTest : public FakeLineAppTest {
 protected:
  void SetUp() override {
    FakeLineAppTest::SetUp();
    m_pApp->bFirstCommand = 1;
    m_pApp->stSettings_.bCAT52 = 1;
    ASSERT_EQ(m_pApp->iSetupLog("Logs", 1000, true, "x"), 0);
  }
  void Identity(const std::string& sSerial) {
    stSimReply identity;
    identity.data = {sSerial, "KORVA", "ECF-IF", "RQ-P59 KX", "MFD", "01.00.05", "x7", "x8", "x9"};
    m_printer.SetReply(0x0402, 0x0000, identity);
  }
  std::string DayLog() {
    char szName[32];
    std::snprintf(szName, sizeof szName, "kolog_%02d.txt", m_env.Now().iDay);
    return ReadFileBytes(m_env.Host(std::string("\\CF\\Logs\\") + szName));
  }
};

// Folders under the data folder cannot be made, as when another user owns it.
class CNoFoldersEnv : public CForwardingEnv {
 public:
  using CForwardingEnv::CForwardingEnv;
  eCreateFolder CreateFolder(const std::string& sPath, unsigned uMode) override {
    if (sPath.find("DataFiles/") != std::string::npos &&
        sPath.find("DataFiles/") + 10 < sPath.size()) {
      errno = EACCES;
      return eCreateFolder::kFailed;
    }
    return Inner().CreateFolder(sPath, uMode);
  }
};

TEST_F(BeginStepCausesTest, EachFailedBeginStepWritesItsCauseAndKeepsItsResult) {
  struct stCase {
    const char* szWhat;
    const char* szSerial;
    bool bFoldersRefused;
    const char* szCause;
  } kCases[] = {
      {"a printer with no serial number", "", false,
       "A impressora n\xE3o informou o n\xFAmero de s\xE9rie"},
      {"a data folder the user may not write", "KO0800000000000000001", true,
       "n\xE3o criada: Permission denied"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szWhat);
    TearDown();
    m_port = CFakeSerialPort();
    SetUp();
    Identity(c.szSerial);
    ASSERT_EQ(m_pApp->iOpenPort(1, 9600, "n", 8, 1), 0);
    CNoFoldersEnv refusing(m_env);
    std::unique_ptr<CScopedEnv> pScope;
    if (c.bFoldersRefused) pScope = std::make_unique<CScopedEnv>(&refusing);
    const size_t nBefore = DayLog().size();
    char szClock[15] = "";
    EXPECT_EQ(KORVA_Obter_Hora_Relogio(szClock), 1);
    const std::string sLines = DayLog().substr(nBefore);
    EXPECT_NE(sLines.find(c.szCause), std::string::npos) << sLines;
  }
}

TEST(FailureCauses, ACodeSharedByTwoArgumentsNamesTheOneRefused) {
  EXPECT_EQ(ParamErrorCause(0x0B08),
            "Parametro recusado: argumento 8, classe 11 (arquivo de memoria do chamador recusado "
            "ou nao lido inteiro), codigo 0x0B08");
  EXPECT_EQ(ParamErrorCause(0x0B08, 9).substr(0, 33), "Parametro recusado: argumento 9, ");
  EXPECT_NE(ParamErrorCause(0x0B08, 9).find("codigo 0x0B08"), std::string::npos);
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
