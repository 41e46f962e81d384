// The reference entries whose results or status texts are shared macros, checked against what
// their functions do: the printer settings that run no begin step, and the calls whose entry
// says the status record is left as it was or only its parameter error cleared.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "exports/export_arguments.h"
#include "exports/export_docs_rows.h"
#include "exports/fake_line_app_fixture.h"
#include "link/link_api.h"
#include "sim/sim_fiscal_day.h"
#include "norvane.h"

// The shared texts, as the reference rows use them.
#define NOTE(...)
#define DOC(...)
#include "frame/exports/export_docs.def"
#undef NOTE
#undef DOC

namespace norvane::test {
namespace NORVANE_UNITY_ID {

std::string FamilyName(const stExportFamily& family) {
  const std::string sNames = family.szNames;
  return sNames.substr(1, sNames.find_first_of(",)") - 1);
}

std::map<std::string, const stFamilyDoc*> DocsByName() {
  std::map<std::string, const stFamilyDoc*> byName;
  for (const stFamilyDoc* pDoc : FamilyDocs()) byName[pDoc->szName] = pDoc;
  return byName;
}

std::string Record(const stLastStatus& s) {
  char sz[64];
  std::snprintf(sz, sizeof sz, "%04x %04x %04x %04x %04x", static_cast<unsigned>(s.iParamError),
                static_cast<unsigned>(s.iLinkResult), static_cast<unsigned>(s.iPrinterStatus),
                static_cast<unsigned>(s.iFiscalStatus), static_cast<unsigned>(s.iReturnCode));
  return sz;
}

class EntryStatusTest : public FakeLineAppTest {
 protected:
  // A library as loaded: the first begin step would ask the printer for its serial number,
  // and without a port fail with link result 3.
  void AsLoaded() {
    m_pApp->bFirstCommand = 1;
    m_pApp->stSettings_.bCAT52 = 1;
  }
  void OpenPort() { ASSERT_EQ(m_pApp->iOpenPort(1, 9600, "n", 8, 1), 0); }
};

struct stNoBeginCase {
  const char* szFamily;
  std::function<int()> call;     // arguments the printer takes
  std::function<int()> refused;  // a refused argument, or none where the call takes none
  int iRefusal;
};

char g_aszOut[6][64];
char* const g_apszOut[6] = {g_aszOut[0], g_aszOut[1], g_aszOut[2],
                            g_aszOut[3], g_aszOut[4], g_aszOut[5]};

const std::vector<stNoBeginCase>& NoBeginCases() {
  static const std::vector<stNoBeginCase> kCases = {
      {"KORVA_Set_DS_Key", [] { return KORVA_Set_DS_Key("00A1FF"); },
       [] { return KORVA_Set_DS_Key("0G"); }, 0x0701},
      {"KORVA_Set_DS_KeyEX",
       [] {
         return KORVA_Set_DS_KeyEX("00A1FF", g_apszOut[0], g_apszOut[1], g_apszOut[2],
                                   g_apszOut[3], g_apszOut[4]);
       },
       [] {
         return KORVA_Set_DS_KeyEX(nullptr, g_apszOut[0], g_apszOut[1], g_apszOut[2],
                                   g_apszOut[3], g_apszOut[4]);
       },
       0x0101},
      {"KORVA_Enable_DS_Key", [] { return KORVA_Enable_DS_Key("HABILITA"); },
       [] { return KORVA_Enable_DS_Key(nullptr); }, 0x0101},
      {"KORVA_Set_New_MFD", [] { return KORVA_Set_New_MFD(); }, nullptr, 0},
      {"KORVA_Confirm_Fiscalize", [] { return KORVA_Confirm_Fiscalize(); }, nullptr, 0},
      {"KORVA_Confirm_FiscalizeEX",
       [] {
         return KORVA_Confirm_FiscalizeEX(g_apszOut[0], g_apszOut[1], g_apszOut[2], g_apszOut[3],
                                          g_apszOut[4], g_apszOut[5]);
       },
       [] {
         return KORVA_Confirm_FiscalizeEX(g_apszOut[0], nullptr, g_apszOut[2], g_apszOut[3],
                                          g_apszOut[4], g_apszOut[5]);
       },
       0x0102},
  };
  return kCases;
}

// Every entry that says no begin step runs is a case below, and each case is such an entry.
TEST(EntryStatus, EverySettingWithoutABeginStepIsDriven) {
  std::vector<std::string> documented;
  for (const stFamilyDoc* pDoc : FamilyDocs()) {
    if (std::string(pDoc->szResults) == NV_DOC_RESULTS_CONFIG_NO_BEGIN) {
      documented.push_back(pDoc->szName);
    }
  }
  std::vector<std::string> driven;
  for (const stNoBeginCase& c : NoBeginCases()) driven.push_back(c.szFamily);
  EXPECT_EQ(documented, driven);
  const auto byName = DocsByName();
  for (const stExportFamily& family : ExportFamilies()) {
    auto it = byName.find(FamilyName(family));
    if (it == byName.end()) continue;
    if (std::string(it->second->szResults) != NV_DOC_RESULTS_CONFIG_NO_BEGIN) continue;
    EXPECT_STREQ(family.szFrame, "NoBeginFrame") << it->first;
  }
}

// Without a port on a library as loaded, a begin step would fail first with link result 3 as
// the call's result; these give 1, record link result 3 from their own command, and a refused
// argument shows as its parameter error.
TEST_F(EntryStatusTest, SettingsWithoutABeginStepGiveOneWithoutAPortAndCheckArgumentsFirst) {
  for (const stNoBeginCase& c : NoBeginCases()) {
    SCOPED_TRACE(c.szFamily);
    AsLoaded();
    EXPECT_EQ(c.call(), 1);
    EXPECT_EQ(Record(m_pApp->LastStatus()), "0000 0003 0000 0000 0000");
    if (c.refused) {
      EXPECT_EQ(c.refused(), 1);
      EXPECT_EQ(m_pApp->LastStatus().iParamError, c.iRefusal);
      EXPECT_EQ(m_pApp->LastStatus().iLinkResult, 0);
    }
  }
}

// Without a port, what comes before a call's check of its arguments fails first: the begin step
// while the first call's set-up is to run, and for a sale the reading of the printer's decimal
// places, made by the first sale of the run and again after they are configured.
TEST_F(EntryStatusTest, ARefusedArgumentWithoutAPortShowsOnceWhatComesBeforeItsCheckPassed) {
  stSimReply decimals;
  decimals.data = {"3", "2"};
  m_printer.SetReply(0x0585, 0x0000, decimals);
  // A ticket open on the printer: the sales below go into it.
  m_printer.WithDay([](CSimFiscalDay& day) { EXPECT_EQ(day.CarryOut(0x0A01, 0x0000, {"", ""}), 0); });
  const auto longQuantity = [] {
    return KORVA_Fiscal_Vender_Item("1", "CAFE", "12345678", 3, "UN", "100", 2, "T1", 1);
  };
  const auto sale = [] {
    return KORVA_Fiscal_Vender_Item("1", "CAFE", "1000", 3, "UN", "100", 2, "T1", 1);
  };
  // On an open port, closed again after.
  const auto onThePort = [this](const std::function<int()>& call) {
    OpenPort();
    EXPECT_EQ(call(), 0);
    EXPECT_EQ(KORVA_Serial_Fechar_Porta(), 0);
  };
  struct stStep {
    const char* szWhat;
    std::function<void()> before;
    std::function<int()> refused;
    const char* szRecord;
  };
  const stStep kSteps[] = {
      {"as loaded: the begin step fails first", [this] { AsLoaded(); },
       [] { return KORVA_Obter_Hora_Relogio(nullptr); }, "0000 0003 0000 0000 0000"},
      {"the set-up done: a query's refusal",
       [this] {
         m_pApp->bFirstCommand = 0;
         m_pApp->stSettings_.bCAT52 = 0;
       },
       [] { return KORVA_Obter_Hora_Relogio(nullptr); }, "0101 0000 0000 0000 0000"},
      {"no sale yet: the decimal places' reading fails first", [] {}, longQuantity,
       "0000 0003 0000 0000 0000"},
      {"after a sale", [&] { onThePort(sale); }, longQuantity, "0703 0000 0000 0000 0000"},
      {"after the decimal places were configured",
       [&] { onThePort([] { return KORVA_Config_Decimal_Places("3", "2"); }); }, longQuantity,
       "0000 0003 0000 0000 0000"},
      {"after a sale again", [&] { onThePort(sale); }, longQuantity, "0703 0000 0000 0000 0000"},
  };
  for (const stStep& step : kSteps) {
    SCOPED_TRACE(step.szWhat);
    step.before();
    EXPECT_NE(step.refused(), 0);
    EXPECT_EQ(Record(m_pApp->LastStatus()), step.szRecord);
  }
}

// With the port open, on a library as loaded, they send what they send once the set-up has
// run: nothing of the first call's set-up.
TEST_F(EntryStatusTest, SettingsWithoutABeginStepSendNothingOfTheSetUp) {
  OpenPort();
  for (const stNoBeginCase& c : NoBeginCases()) {
    SCOPED_TRACE(c.szFamily);
    m_pApp->bFirstCommand = 0;
    EXPECT_EQ(c.call(), 0);  // what a call learns once (the model's generation) is known
    m_printer.ClearTrace();
    EXPECT_EQ(c.call(), 0);
    const size_t nAfterSetUp = m_printer.Requests().size();
    ASSERT_GE(nAfterSetUp, 1u);
    AsLoaded();
    m_printer.ClearTrace();
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(m_printer.Requests().size(), nAfterSetUp);
    EXPECT_EQ(m_pApp->bFirstCommand, 1) << "the set-up is still to run";
  }
}

// The library's data stores refuse a null text as a printer call refuses an argument: result 1,
// its parameter error and zeros, whatever the previous call left.
TEST_F(EntryStatusTest, DataStoresRefuseANullTextWithItsParameterError) {
  struct stCase {
    const char* szFamily;
    std::function<int()> call;
    int iParamError;
  };
  const stCase kCases[] = {
      {"KORVA_Config_Dados_Sintegra",
       [] {
         return KORVA_Config_Dados_Sintegra("EMPRESA", "RUA", "1", "", "BAIRRO", nullptr,
                                            "40000000", "BA", "", "", "");
       },
       0x0106},
      {"KORVA_Config_Dados_SPED",
       [] { return KORVA_Config_Dados_SPED("5102", nullptr, "3", "0", "BA"); }, 0x0102},
      {"KORVA_Config_Dados_PAFECF",
       [] { return KORVA_Config_Dados_PAFECF("1", "1", "1", "1", "1", "1", "1", nullptr); },
       0x0108},
  };
  const auto byName = DocsByName();
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szFamily);
    EXPECT_EQ(std::string(byName.at(c.szFamily)->szFailure).rfind(NV_DOC_STATUS_NULL_TEXT, 0), 0u);
    m_pApp->RestoreStatus({.iLinkResult = 6, .iParamError = 0, .iFiscalStatus = 0x5678,
                           .iPrinterStatus = 0x1234, .iReturnCode = 0x0A0B});
    EXPECT_EQ(c.call(), 1);
    stLastStatus expected{};
    expected.iParamError = c.iParamError;
    EXPECT_EQ(Record(m_pApp->LastStatus()), Record(expected));
  }
}

// What a status text promises about the record a refused argument left.
enum class eKept { kAll, kAllButParamError, kParamErrorCleared };

const std::map<std::string, eKept>& StatusTexts() {
  static const std::map<std::string, eKept> kTexts = {
      {NV_DOC_STATUS_UNCHANGED, eKept::kAll},
      {NV_DOC_STATUS_NULL_TEXT, eKept::kAllButParamError},
      {NV_DOC_STATUS_CLEARED, eKept::kAllButParamError},
      {NV_DOC_STATUS_CLEARED_BEGIN, eKept::kParamErrorCleared},
  };
  return kTexts;
}

// Every family whose entry uses one of the texts above, called with the ints 1 and the texts
// "1" on an open port after a refused argument: the record holds what its entry says.
TEST_F(EntryStatusTest, EachCallLeavesTheRecordItsEntrySays) {
  const auto byName = DocsByName();
  std::map<std::string, int> counted;
  for (const stExportFamily& family : ExportFamilies()) {
    const std::string sName = FamilyName(family);
    auto itDoc = byName.find(sName);
    if (itDoc == byName.end()) continue;
    auto itText = StatusTexts().find(itDoc->second->szFailure);
    if (itText == StatusTexts().end()) continue;
    SCOPED_TRACE(sName);
    ResetPrinterLink();
    OpenPort();
    SetLinkCommTimeout(1, 0, 0, 0, 0);
    // A refused argument, then the other four values as a printer's failure would leave them.
    ASSERT_EQ(KORVA_Config_Dados_PAFECF(nullptr, "1", "1", "1", "1", "1", "1", "1"), 1);
    stLastStatus before = m_pApp->LastStatus();
    ASSERT_NE(before.iParamError, 0);
    before.iPrinterStatus = 0x1234;
    before.iFiscalStatus = 0x5678;
    before.iReturnCode = 0x0A0B;
    m_pApp->RestoreStatus(before);
    CExportArguments arguments(family.szParams, family.szSizes, [] { return 1; },
                               [] { return std::string("1"); });
    family.pfnCall(arguments);
    const stLastStatus after = m_pApp->LastStatus();
    stLastStatus expected = before;
    switch (itText->second) {
      case eKept::kAll:
        EXPECT_EQ(Record(after), Record(expected));
        break;
      case eKept::kAllButParamError:
        expected.iParamError = 0;
        EXPECT_EQ(Record(after), Record(expected));
        break;
      case eKept::kParamErrorCleared:
        EXPECT_EQ(after.iParamError, 0);
        break;
    }
    ++counted[itText->first];
  }
  // Each text is used and driven.
  EXPECT_EQ(counted.size(), StatusTexts().size());
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
