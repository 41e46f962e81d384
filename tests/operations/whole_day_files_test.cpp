// A whole fiscal day through the exported functions, on the simulated printer, with the
// library's own journal and memory runs: the Sintegra data, the day opening, two tickets, an X
// reading and the Z reduction with the Ato COTEPE, PAF-ECF and Sintegra files switched on. The
// day's three files come from the journal under their names, each clean for the checker and
// holding the day's tickets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "downloads/memory_runs.h"
#include "fiscal_day_fixture.h"
#include "norvane.h"
#include "sim/sim_memory.h"
#include "sim/sim_printer_days.h"
#include "support/journal_sale_check.h"
#include "support/mf_dump_builder.h"
#include "support/regcheck/regcheck.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr const char kWholeDaySerial[] = "KO030000000000000123";
constexpr const char kWholeDayModel[] = "RQ-P59 KX";

// The printer's fiscal memory once the day of 13 March 2024 (day 8838) is reduced: CRZ 46.
CMfScenario WholeDayReducedMemory() {
  CMfScenario scenario(eMfGeneration::Default);
  stMfIdentification id;
  id.sSerial = kWholeDaySerial;
  id.sModel = kWholeDayModel;
  stMfReduction reduction;
  reduction.uCrz = 46;
  reduction.uCoo = 125;
  reduction.iCooWidth = 2;
  reduction.uCro = 7;
  reduction.llGross = 2047;
  stMfRate rate;
  rate.iHundredths = 1800;
  rate.llAmount = 2047;
  reduction.rates = {rate};
  scenario.Add(id, 8800, 100)
      .Add(stMfVersion{0, 1, 0, 5}, 8800, 101)
      .Add(reduction, 8838, 43200);
  return scenario;
}

class WholeDayFilesTest : public CFiscalDayTest {
 protected:
  // The settings file the library finds when it loads; empty: none.
  virtual std::string SettingsFileText() const { return ""; }

  void SetUp() override {
    CFiscalDayTest::SetUp();
    // A fresh library wired as it wires itself: its own journal and its own memory runs.
    App().iClosePort();
    m_pApp.reset();
    if (!SettingsFileText().empty()) WriteFileBytes(m_env.Host("\\Norvane.xml"), SettingsFileText());
    m_pApp = std::make_unique<CNorvaneApp>();
    SetAppInstance(m_pApp.get());
    m_pApp->pSpreadCache = &m_spreadCache;
    m_pApp->bFirstCommand = 0;
    Connect();
    stSimPrinterState state;
    state.sSerial = kWholeDaySerial;
    state.sBuild = "311";
    state.sModel = kWholeDayModel;
    m_memory.SetState(state);
    m_memory.SetFiscalMemory(SimFiscalMemoryOfDump(WholeDayReducedMemory().Dump()));
    const std::map<std::string, std::vector<std::string>> nonFiscal = {{"1", {"LUZ", "250", "12"}}};
    const std::map<std::string, std::vector<std::string>> payments = {
        {"1", {"DINHEIRO", "2047", "0", "2"}}};
    m_sim.SetHandler([this, nonFiscal, payments](const stSimRequest& request)
                         -> std::optional<stSimReply> {
      if (request.wCommand == 0x0902) {
        const auto& table = request.wExtension == 0x0001 ? nonFiscal : payments;
        const std::vector<std::string> params = request.Params();
        auto it = table.find(params.empty() ? "" : params[0]);
        if (it == table.end()) return Reply({}, 0x0908);
        return Reply(it->second);
      }
      // The day's counters, totals, clock and last document stay the script's.
      for (uint16_t w : {0x0907, 0x0906, 0x0502, 0x0908}) {
        if (request.wCommand == w) return std::nullopt;
      }
      return m_memory.Answer(request);
    });
    std::vector<std::string> user(12, "");
    user[0] = "PADARIA BOM PAO";
    user[5] = "12.345.678/0001-90";
    user[6] = "123.456.789.110";
    user[8] = "007";
    user[9] = "0012";
    user[10] = "01022020";
    user[11] = "3";
    m_sim.SetReply(0x0507, 0x0000, Reply(user));
    m_sim.SetReply(0x0513, 0x0000, Reply({"S"}));
    m_sim.SetReply(0x0585, 0x0000, Reply({"3", "2"}));
    m_sim.SetReply(0x0586, 0x0000, Reply({"S", "N"}));
    m_sim.SetReply(0x0A05, 0x0000, Reply({}, 0, 0, 0x0001));
    ASSERT_EQ(App().iGetPaths(&m_paths), 0);
    LogOn();
    NewLogLines();
  }

  // One ticket of two items: the printer numbers the items and answers the subtotal and close.
  void SellTicket(int iCoo, const std::string& sFirstTotal, const std::string& sSecondTotal,
                  const std::string& sTotal) {
    // The printer's counters with this ticket's COO and CCF.
    m_sim.SetReply(0x0907, 0x0000,
                   Counters({std::to_string(iCoo), "45", "7", "3", "2", "1", "9",
                             std::to_string(iCoo - 100), "1", "120", "0", "4"}));
    m_sim.QueueReply(0x0A02, 0x0000, Reply({"1"}, 0, 0, 0x0001));
    m_sim.QueueReply(0x0A02, 0x0000, Reply({"2"}, 0, 0, 0x0001));
    m_sim.SetReply(0x090C, 0x0000, Reply({"0", "0", sTotal}));
    m_sim.SetReplyAnyExtension(0x0A06, Reply({std::to_string(iCoo), sTotal, "0"}));
    ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
    ASSERT_EQ(KORVA_Fiscal_Vender_Item("001", "CAFE 500G", "1", 0, "UN", sFirstTotal.c_str(), 2,
                                       "1800", 1),
              0);
    ASSERT_EQ(KORVA_Fiscal_Vender_Item("002", "ACUCAR 1KG", "1", 0, "UN", sSecondTotal.c_str(), 2,
                                       "1800", 1),
              0);
    ASSERT_EQ(KORVA_Fiscal_Pagamento("01", sTotal.c_str(), 2, "", ""), 0);
    ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
  }

  std::string HostOf(const std::string& sPath) { return m_env.Host(sPath); }
  std::vector<std::string> OutputFileNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(HostOf(m_paths.szKorvaPath), error)) {
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string OutputFile(const std::string& sName) {
    return ReadFileBytes(HostOf(std::string(m_paths.szKorvaPath) + sName));
  }

  // The day as the issue ran it, after the Sintegra company data: the day opening, two tickets
  // and an X reading, then the Z; the names of the files the Z added to the output folder.
  std::vector<std::string> RunTheDay() {
    EXPECT_EQ(KORVA_Config_Dados_Sintegra("PADARIA BOM PAO", "RUA DAS FLORES", "12", "", "CENTRO",
                                          "SAO PAULO", "01234567", "SP", "", "1133334444", "JOAO"),
              0);
    App().iClosePort();
    EXPECT_EQ(KORVA_Serial_Abrir_Porta(9600, kSimPort), 0);
    EXPECT_EQ(KORVA_Abrir_Dia(), 0);
    SellTicket(124, "1299", "0200", "1499");
    SellTicket(125, "0348", "0200", "0548");
    EXPECT_EQ(KORVA_RelatorioFiscal_LeituraX(), 0);
    const std::vector<std::string> before = OutputFileNames();
    NewLogLines();
    char szReduction[5] = "";
    EXPECT_EQ(KORVA_RelatorioFiscal_ReducaoZ("13032024", "090507", 'x', szReduction), 0);
    std::vector<std::string> created;
    for (const std::string& sName : OutputFileNames()) {
      if (std::find(before.begin(), before.end(), sName) == before.end()) created.push_back(sName);
    }
    return created;
  }

  CSimMemory m_memory;
  stKorvaPaths m_paths{};
};

// The items of the two tickets, by COO and item number, as each file must carry them.
struct stWholeDayItem {
  int64_t llCoo;
  int64_t llNumber;
  const char* szCode;
  int64_t llNet;
};
constexpr stWholeDayItem kWholeDayItems[] = {
    {124, 1, "001", 1299}, {124, 2, "002", 200}, {125, 1, "001", 348}, {125, 2, "002", 200}};

TEST_F(WholeDayFilesTest, TheReducedDayGivesItsCotepePafAndSintegraFilesWithTheTickets) {
  ASSERT_EQ(KORVA_Config_Habilita_CAT52_Auto(1), 0);
  ASSERT_EQ(KORVA_Config_Habilita_PAFECF_Auto(1), 0);
  ASSERT_EQ(KORVA_Config_Habilita_Sintegra_Auto(1), 0);
  ASSERT_EQ(KORVA_Config_Habilita_RJSSER16_Auto(0), 0);
  const std::vector<std::string> created = RunTheDay();
  // The day is 13 March 2024 and the serial ends in 00123; the PAF-ECF name starts with the
  // national code the printer answers ("000000") and ends with the serial's last 14 characters.
  const std::string sPafName = std::string("000000") + (kWholeDaySerial + 6) + "13032024.txt";
  ASSERT_EQ(created, (std::vector<std::string>{sPafName, "KO000123.D3O", "Sintegra_13032024.txt"}));
  for (const std::string& sLine : NewLogLines()) {
    EXPECT_EQ(sLine.find("n\xE3o gerado"), std::string::npos) << sLine;
  }

  const auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe, OutputFile("KO000123.D3O"));
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
  const auto paf = regcheck::CheckBytes(regcheck::eKind::kPaf, OutputFile(sPafName));
  EXPECT_TRUE(paf.bClean()) << paf.FindingsText();
  const auto sin = regcheck::CheckBytes(regcheck::eKind::kSintegra, OutputFile("Sintegra_13032024.txt"));
  EXPECT_TRUE(sin.bClean()) << sin.FindingsText();

  // Each file holds the two tickets with their items.
  struct stRegisterSet {
    const regcheck::stCheckResult* pResult;
    const char* szTicket;
    const char* szItem;
    const char* szItemNumber;
    const char* szNet;
  };
  for (const stRegisterSet& r : {stRegisterSet{&ctp, "E14", "E15", "item number", "net total"},
                                 stRegisterSet{&paf, "R04", "R05", "item number", "net total"}}) {
    SCOPED_TRACE(r.szTicket);
    std::vector<int64_t> coos;
    for (const auto* p : r.pResult->Records(r.szTicket)) coos.push_back(p->Value("COO"));
    EXPECT_EQ(coos, (std::vector<int64_t>{124, 125}));
    const auto items = r.pResult->Records(r.szItem);
    ASSERT_EQ(items.size(), std::size(kWholeDayItems));
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i]->Value("COO"), kWholeDayItems[i].llCoo) << items[i]->sLine;
      EXPECT_EQ(items[i]->Value(r.szItemNumber), kWholeDayItems[i].llNumber) << items[i]->sLine;
      EXPECT_EQ(items[i]->Trimmed("code"), kWholeDayItems[i].szCode) << items[i]->sLine;
      EXPECT_EQ(items[i]->Value(r.szNet), kWholeDayItems[i].llNet) << items[i]->sLine;
    }
  }
  const auto items60 = sin.Records("60I");
  ASSERT_EQ(items60.size(), std::size(kWholeDayItems));
  for (size_t i = 0; i < items60.size(); ++i) {
    EXPECT_EQ(items60[i]->Value("COO"), kWholeDayItems[i].llCoo) << items60[i]->sLine;
    EXPECT_EQ(items60[i]->Value("item number"), kWholeDayItems[i].llNumber) << items60[i]->sLine;
    EXPECT_EQ(items60[i]->Trimmed("code"), kWholeDayItems[i].szCode) << items60[i]->sLine;
    EXPECT_EQ(items60[i]->Text("tax code"), "1800") << items60[i]->sLine;
    EXPECT_EQ(items60[i]->Value("ICMS"), kWholeDayItems[i].llNet * 1800 / 10000) << items60[i]->sLine;
  }
  // A whole Sintegra file: the company's records 10 and 11, the day and the totals.
  EXPECT_EQ(sin.Count("10"), 1u);
  EXPECT_EQ(sin.Count("11"), 1u);
  EXPECT_EQ(sin.Count("60M"), 1u);
  EXPECT_EQ(sin.Count("90"), 1u);
  EXPECT_EQ(sin.First("10").Trimmed("company name"), "PADARIA BOM PAO") << OutputFile("Sintegra_13032024.txt");
  EXPECT_EQ(sin.First("10").Trimmed("city"), "SAO PAULO");
}

// The PAF-ECF and Sintegra files switched on in the settings file alone: a library starts each
// session with them off, so the Z makes the Ato COTEPE file only, and the log says which files
// were not made and why.
class WholeDayStoredSettingsTest : public WholeDayFilesTest {
 protected:
  std::string SettingsFileText() const override {
    return "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<KORVA>\n<FISCAL>\n"
           "<Version>100</Version><CAT52>1</CAT52><Log>1</Log><PAFECF>1</PAFECF>"
           "<RJ_SSER_16>0</RJ_SSER_16><SINTEGRA>1</SINTEGRA>\n</FISCAL>\n</KORVA>\n";
  }
};

TEST_F(WholeDayStoredSettingsTest, FilesOnInTheSettingsFileAloneAreLoggedAsNotMade) {
  ASSERT_EQ(App().stSettings_.bSource, 1);
  ASSERT_EQ(App().stSettings_.bPAFECF, 0);
  const std::vector<std::string> created = RunTheDay();
  EXPECT_EQ(created, (std::vector<std::string>{"KO000123.D3O"}));
  std::vector<std::string> notMade;
  for (const std::string& sLine : NewLogLines()) {
    if (sLine.find("n\xE3o gerado:") != std::string::npos) notMade.push_back(sLine);
  }
  EXPECT_EQ(notMade,
            (std::vector<std::string>{
                "Arquivo PAF-ECF n\xE3o gerado: PAFECF ligado na configura\xE7\xE3o, mas desligado "
                "nesta sess\xE3o (a biblioteca inicia com ele desligado); ligue-o com "
                "KORVA_Config_Habilita_PAFECF_Auto.",
                "Arquivo Sintegra n\xE3o gerado: SINTEGRA ligado na configura\xE7\xE3o, mas desligado "
                "nesta sess\xE3o (a biblioteca inicia com ele desligado); ligue-o com "
                "KORVA_Config_Habilita_Sintegra_Auto."}));
}

}  // namespace
}  // namespace norvane::test
