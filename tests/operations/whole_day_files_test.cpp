// A whole fiscal day through the exported functions, on the simulated printer, with the
// library's own journal and memory runs: the Sintegra data, the day opening, two tickets, an X
// reading and the Z reduction with the Ato COTEPE, PAF-ECF and Sintegra files switched on. The
// day's three files come from the journal under their names, each clean for the checker and
// holding the day's tickets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "downloads/memory_runs.h"
#include "fiscal_day_fixture.h"
#include "journal/full_disk_env.h"
#include "journal/journal_listing.h"
#include "journal/journal_records.h"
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
    m_sim.SetHandler([this, nonFiscal](const stSimRequest& request)
                         -> std::optional<stSimReply> {
      if (request.wCommand == 0x0902) {
        const auto& table = request.wExtension == 0x0001 ? nonFiscal : m_payments;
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
    ScriptBakeryUser(true);
    ScriptDayGross(2047);
    ASSERT_EQ(App().iGetPaths(&m_paths), 0);
    LogOn();
    NewLogLines();
  }

  // One ticket of two items: the printer numbers the items and answers the subtotal and close.
  void SellTicket(int iCoo, const std::string& sFirstTotal, const std::string& sSecondTotal,
                  const std::string& sTotal) {
    SellTicketOf(iCoo,
                 {{"001", "CAFE 500G", "UN", sFirstTotal, "1800"},
                  {"002", "ACUCAR 1KG", "UN", sSecondTotal, "1800"}},
                 sTotal);
  }
  // A sale's code, description, unit, unit price (cents, of one unit) and tax code.
  struct stTicketItem {
    std::string sCode, sDescription, sUnit, sPrice, sTax;
  };
  // One ticket of these items, numbered 1 on by the printer, paid in cash.
  void SellTicketOf(int iCoo, const std::vector<stTicketItem>& items, const std::string& sTotal) {
    // The printer's counters with this ticket's COO and CCF.
    m_sim.SetReply(0x0907, 0x0000,
                   Counters({std::to_string(iCoo), "45", "7", "3", "2", "1", "9",
                             std::to_string(iCoo - 100), "1", "120", "0", "4"}));
    for (size_t i = 0; i < items.size(); ++i) {
      m_sim.QueueReply(0x0A02, 0x0000, Reply({std::to_string(i + 1)}, 0, 0, 0x0001));
    }
    m_sim.SetReply(0x090C, 0x0000, Reply({"0", "0", sTotal}));
    m_sim.SetReplyAnyExtension(0x0A06, Reply({std::to_string(iCoo), sTotal, "0"}));
    ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
    for (const stTicketItem& item : items) {
      ASSERT_EQ(KORVA_Fiscal_Vender_Item(item.sCode.c_str(), item.sDescription.c_str(), "1", 0,
                                         item.sUnit.c_str(), item.sPrice.c_str(), 2,
                                         item.sTax.c_str(), 1),
                0);
      m_saleStatus.push_back(App().LastStatus());
    }
    ASSERT_EQ(KORVA_Fiscal_Pagamento("01", sTotal.c_str(), 2, "", ""), 0);
    ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
  }

  std::string HostOf(const std::string& sPath) { return m_env.Host(sPath); }
  std::vector<std::string> OutputFileNames() { return RegularFileNames(HostOf(m_paths.szKorvaPath)); }
  std::string OutputFile(const std::string& sName) {
    return ReadFileBytes(HostOf(std::string(m_paths.szKorvaPath) + sName));
  }

  // The day as the issue ran it, after the Sintegra company data: the day opening, two tickets
  // and an X reading, then the Z; the names of the files the Z added to the output folder.
  std::vector<std::string> RunTheDay() {
    return RunADay([this] {
      SellTicket(124, "1299", "0200", "1499");
      SellTicket(125, "0348", "0200", "0548");
    });
  }
  // The same day with these sales.
  std::vector<std::string> RunADay(const std::function<void()>& sales) {
    EXPECT_EQ(KORVA_Config_Dados_Sintegra("PADARIA BOM PAO", "RUA DAS FLORES", "12", "", "CENTRO",
                                          "SAO PAULO", "01234567", "SP", "", "1133334444", "JOAO"),
              0);
    App().iClosePort();
    EXPECT_EQ(KORVA_Serial_Abrir_Porta(9600, kSimPort), 0);
    EXPECT_EQ(KORVA_Abrir_Dia(), 0);
    sales();
    EXPECT_EQ(KORVA_RelatorioFiscal_LeituraX(), 0);
    const std::vector<std::string> before = OutputFileNames();
    NewLogLines();
    char szReduction[5] = "";
    EXPECT_EQ(KORVA_RelatorioFiscal_ReducaoZ("13032024", "090507", 'x', szReduction), 0);
    return NamesAdded(before, OutputFileNames());
  }

  // The day's day totals as the Z reads them: its gross sale and payment forms.
  void ScriptDayFigures(int64_t llGross) {
    ScriptDayGross(llGross);
    m_payments["1"] = {"DINHEIRO", std::to_string(llGross), "0", "1"};
  }

  CSimMemory m_memory;
  stKorvaPaths m_paths{};
  std::map<std::string, std::vector<std::string>> m_payments = {
      {"1", {"DINHEIRO", "2047", "0", "2"}}};
  // The status record after each sale of SellTicketOf, in order.
  std::vector<stLastStatus> m_saleStatus;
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

// A sale's texts with control bytes, DEL and signs: the printer gets them without what the sale
// removes, the journal records what the printer got, and the Z makes the day's Ato COTEPE file
// with each item as the printer registered it.
TEST_F(WholeDayFilesTest, ASalesTextsReachTheDayFileAsThePrinterGotThem) {
  ASSERT_EQ(KORVA_Config_Habilita_CAT52_Auto(1), 0);
  struct stCase {
    stTicketItem given;
    std::string sSent;        // code, description (code page 850) and unit the printer got
    std::string sRegistered;  // code, description and unit of the item's E15
  };
  const stCase kCases[] = {
      {{"001", "ARROZ\tTIPO 1", "UN", "300", "1800"}, "001|ARROZTIPO 1|UN", "001|ARROZTIPO 1|UN"},
      {{"002", "FEIJAO\r\nPRETO", "KG", "300", "1800"}, "002|FEIJAOPRETO|KG", "002|FEIJAOPRETO|KG"},
      {{"003", "\x01OLEO\x1B 900ML\x1F", "UN", "300", "1800"}, "003|OLEO 900ML|UN",
       "003|OLEO 900ML|UN"},
      {{"004", "SAL\x7F GROSSO", "UN", "300", "1800"}, "004|SAL GROSSO|UN", "004|SAL GROSSO|UN"},
      {{"005", "MACARRAO", "P\tC", "300", "1800"}, "005|MACARRAO|PC", "005|MACARRAO|PC"},
      {{"789-12.34", "A\xC7UCAR", "UN", "300", "1800"}, "7891234|A\x80UCAR|UN",
       "7891234|A\xC7UCAR|UN"},
      // A character the printer's page lacks prints blank, and is registered so.
      {{"0\t07", "CAF\x80 X", "UN", "247", "1800"}, "007|CAF  X|UN", "007|CAF  X|UN"},
  };
  std::vector<stTicketItem> items;
  for (const stCase& c : kCases) items.push_back(c.given);
  const std::vector<std::string> created = RunADay([&] { SellTicketOf(124, items, "2047"); });
  for (const stLastStatus& status : m_saleStatus) EXPECT_EQ(status.iParamError, 0);
  ASSERT_EQ(created, std::vector<std::string>{"KO000123.D3O"});

  std::vector<std::string> sent;
  for (const stSimRequest& request : m_sim.Requests()) {
    if (request.wCommand != 0x0A02) continue;
    const std::vector<std::string> params = request.Params();
    sent.push_back(params.at(0) + "|" + params.at(1) + "|" + params.at(3));
  }
  const auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe, OutputFile("KO000123.D3O"));
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
  const auto e15 = ctp.Records("E15");
  ASSERT_EQ(sent.size(), std::size(kCases));
  ASSERT_EQ(e15.size(), std::size(kCases));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    EXPECT_EQ(sent[i], kCases[i].sSent);
    EXPECT_EQ(e15[i]->Trimmed("code") + "|" + e15[i]->Trimmed("description") + "|" +
                  e15[i]->Trimmed("unit"),
              kCases[i].sRegistered)
        << e15[i]->sLine;
  }
}

// The tax-rate table that a T code's journal text needs, refused right after the printer sold
// the ticket's first item: the sale is 0 and its status record shows the journal's loss
// (0x0800), not the query's refusal, with a log line; the day is marked, and the Z makes no
// Ato COTEPE file of it (never one with a blank item or a day total of 0) and says why. With a
// second item, that one is recorded and the gap before it logged.
class WholeDayLostItemTest : public WholeDayFilesTest {
 protected:
  void RunWithTheFirstItemLost(const std::vector<stTicketItem>& items) {
    ASSERT_EQ(KORVA_Config_Habilita_CAT52_Auto(1), 0);
    std::vector<std::string> saleLines;
    const std::vector<std::string> created = RunADay([&] {
      m_sim.QueueReply(0x0542, 0x0000, Reply({}, 0x0A01));
      SellTicketOf(124, items, "2047");
      saleLines = NewLogLines();
    });
    ASSERT_EQ(m_saleStatus.size(), items.size());
    EXPECT_EQ(m_saleStatus[0].iParamError, 0x0800);
    EXPECT_EQ(m_saleStatus[0].iLinkResult, 0);
    EXPECT_EQ(m_saleStatus[0].iReturnCode, 0) << "not the refusal of the table's query";
    for (size_t i = 1; i < items.size(); ++i) EXPECT_EQ(m_saleStatus[i].iParamError, 0);
    const auto Logged = [&](const std::string& sText) {
      return std::any_of(saleLines.begin(), saleLines.end(), [&](const std::string& sLine) {
        return sLine.find(sText) != std::string::npos;
      });
    };
    EXPECT_TRUE(Logged("Jornada: item 1 vendido sem registro: tabela de al\xEDquotas n\xE3o lida "
                       "para TA (enlace 0, retorno 0A01); nada gravado em "));
    EXPECT_TRUE(Logged("e dia marcado como inconsistente"));
    EXPECT_TRUE(Logged("Jornada: 1 grava\xE7\xE3o(\xF5" "es) da jornada falharam nesta chamada"));
    if (items.size() > 1) {
      EXPECT_TRUE(
          Logged("Jornada: item 2 gravado depois do item 0; dia marcado como inconsistente"));
    }

    for (const std::string& sName : created) EXPECT_EQ(sName.find(".D3O"), std::string::npos);
    // The generation log says the day's file was not made.
    std::string sGenerationLogs;
    for (const char* szFolder : {m_paths.szKorvaPath, m_paths.szKorvaPrinterPath}) {
      sGenerationLogs += ReadFileBytes(HostOf(std::string(szFolder) + "temp_ctp.log"));
    }
    EXPECT_NE(sGenerationLogs.find("Arquivo Ato COTEPE n\xE3o gerado. Dia 13/03/2024: Jornada "
                                   "marcada como inconsistente durante o dia"),
              std::string::npos)
        << sGenerationLogs;
  }
};

TEST_F(WholeDayLostItemTest, ATicketOfOneLostItemGivesNoFile) {
  RunWithTheFirstItemLost({{"001", "CAFE 500G", "UN", "2047", "TA"}});
}

TEST_F(WholeDayLostItemTest, ATicketWhoseFirstItemIsLostGivesNoFile) {
  RunWithTheFirstItemLost(
      {{"001", "CAFE 500G", "UN", "1299", "TA"}, {"002", "PAO", "UN", "748", "TA"}});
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

// The day of the issue on a full disk: the journal's folder fills after the day opening, and
// the tickets, the X reading and the Z go on. Every call keeps the printer's result (0), and
// the caller reads the journal's failure in the status record (0x0800) and one log line per
// call. Space comes back for the next day, in the same run of the library or in the next: the
// first day goes to its day file marked inconsistent, and the second starts a journal of its
// own, so that no journal file holds documents of two fiscal days.
stJournalHeader HeaderOf(const std::string& sJournal) {
  stJournalHeader header{};
  if (sJournal.size() >= kJournalHeaderSize) {
    DecodeJournalHeader(reinterpret_cast<const uint8_t*>(sJournal.data()), header);
  }
  return header;
}

class WholeDayFullDiskTest : public WholeDayFilesTest {
 protected:
  void SetUp() override {
    WholeDayFilesTest::SetUp();
    m_pFullScope = std::make_unique<CScopedEnv>(&m_full);
    m_full.SetFullBelow(HostOf(m_paths.szTempFilesKorvaPrinterPath));
  }
  void TearDown() override {
    m_pFullScope.reset();
    WholeDayFilesTest::TearDown();
  }
  // The parameter error as the caller reads it back.
  std::string ParamErrorSeen() {
    char szStatus[21] = "";
    EXPECT_EQ(KORVA_Obter_Estado_Impressora(szStatus), 0);
    NewLogLines();
    return std::string(szStatus, 4);
  }
  int JournalFailureLines() {
    int n = 0;
    for (const std::string& sLine : NewLogLines()) {
      if (sLine.find("da jornada falharam nesta chamada") != std::string::npos) ++n;
    }
    return n;
  }
  // The COO of a journal file's current document ("-") and of each of its totaliser and
  // document records, with the record's kind.
  std::vector<std::string> Records(const std::string& sHost) {
    std::vector<std::string> records;
    std::string sListing = JournalListing(sHost, "");
    const size_t nFrom = sListing.find("== Current document\n");
    if (nFrom == std::string::npos) return {"no journal"};
    sListing = sListing.substr(nFrom, sListing.find("== Keyed totals") - nFrom);
    for (size_t nFrom = 0, nAt; (nAt = sListing.find('\n', nFrom)) != std::string::npos; nFrom = nAt + 1) {
      const std::string sLine = sListing.substr(nFrom, nAt - nFrom);
      const size_t nCoo = sLine.find(" coo=");
      if (nCoo == std::string::npos) continue;
      const size_t nName = sLine.find(" name=\"");
      std::string sKind = nName == std::string::npos ? sLine.substr(0, sLine.find(' '))
                                                      : sLine.substr(nName + 7, 2);
      records.push_back(sKind + " " + std::to_string(std::atoi(sLine.c_str() + nCoo + 5)));
    }
    return records;
  }
  void NextRunOfTheLibrary() {
    UseOwnLibrary();
    LogOn();
    NewLogLines();
  }

  CFullDiskEnv m_full{m_env};
  std::unique_ptr<CScopedEnv> m_pFullScope;
};

TEST_F(WholeDayFullDiskTest, EveryCallSaysTheJournalFailedAndNoJournalFileHoldsTwoDays) {
  for (const bool bNextRun : {false, true}) {
    SCOPED_TRACE(bNextRun ? "space back in the next run" : "space back in the same run");
    if (bNextRun) {
      NextRunOfTheLibrary();
      std::filesystem::remove_all(HostOf(m_paths.szKorvaPrinterPath));
      ASSERT_EQ(App().iGetPaths(&m_paths), 0);
    }
    m_sim.SetReply(0x0907, 0x0000,
                   Counters({"123", "45", "7", "3", "2", "1", "9", "88", "1", "120", "0", "4"}));
    const std::string sTemp = HostOf(m_paths.szTempFilesKorvaPrinterPath);
    const std::string sPrinter = HostOf(m_paths.szKorvaPrinterPath);
    App().iClosePort();
    ASSERT_EQ(KORVA_Serial_Abrir_Porta(9600, kSimPort), 0);
    ASSERT_EQ(KORVA_Abrir_Dia(), 0);
    EXPECT_EQ(ParamErrorSeen(), "0000");
    ASSERT_EQ(Records(sTemp + "/temp_ctp.dat"), (std::vector<std::string>{"- 0", "LX 123"}));

    m_full.SetFull(true);
    m_sim.SetReply(0x0907, 0x0000,
                   Counters({"124", "45", "7", "3", "2", "1", "9", "24", "1", "120", "0", "4"}));
    m_sim.QueueReply(0x0A02, 0x0000, Reply({"1"}, 0, 0, 0x0001));
    m_sim.SetReply(0x090C, 0x0000, Reply({"0", "0", "1299"}));
    m_sim.SetReplyAnyExtension(0x0A06, Reply({"124", "1299", "0"}));
    char szReduction[5] = "";
    const std::pair<const char*, std::function<int()>> kCalls[] = {
        {"ticket opened", [] { return KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1); }},
        {"item sold",
         [] { return KORVA_Fiscal_Vender_Item("001", "CAFE 500G", "1", 0, "UN", "1299", 2, "1800", 1); }},
        {"payment", [] { return KORVA_Fiscal_Pagamento("01", "1299", 2, "", ""); }},
        {"ticket closed", [] { return KORVA_Fiscal_Fechar_Cupom(1, 0); }},
        {"X reading", [] { return KORVA_RelatorioFiscal_LeituraX(); }},
        {"Z reduction",
         [&] { return KORVA_RelatorioFiscal_ReducaoZ("13032024", "090507", 'x', szReduction); }},
    };
    for (const auto& [szCall, call] : kCalls) {
      SCOPED_TRACE(szCall);
      EXPECT_EQ(call(), 0) << "the printer's result";
      EXPECT_EQ(JournalFailureLines(), 1);
      EXPECT_EQ(ParamErrorSeen(), "0800");
    }
    EXPECT_GT(m_full.RefusedWrites(), 0);
    EXPECT_FALSE(m_env.Exists(sTemp + "/temp_jornal_info.dat")) << "no tag vouches for the day";
    EXPECT_EQ(Records(sTemp + "/temp_ctp.dat"), (std::vector<std::string>{"- 0", "LX 123"}))
        << "every failed write undone";

    // Space is back for the next day, 14 March.
    m_full.SetFull(false);
    if (bNextRun) NextRunOfTheLibrary();
    m_sim.SetReply(0x0908, 0x0000, Reply({"1", "14032024", "080000", "0"}));
    m_sim.SetReply(0x0907, 0x0000,
                   Counters({"126", "46", "7", "3", "2", "1", "9", "26", "1", "120", "0", "4"}));
    ASSERT_EQ(KORVA_Abrir_Dia(), 0);
    EXPECT_EQ(ParamErrorSeen(), "0000");
    SellTicket(127, "0348", "0200", "0548");
    EXPECT_EQ(ParamErrorSeen(), "0000");

    const std::string sFirstDay = sPrinter + "/13032024.DAT";
    EXPECT_EQ(Records(sFirstDay), (std::vector<std::string>{"- 0", "LX 123"}))
        << "all the first day kept";
    EXPECT_EQ(HeaderOf(ReadFileBytes(sFirstDay)).iInconsistent, 1);
    const std::string sJournal = ReadFileBytes(sTemp + "/temp_ctp.dat");
    EXPECT_STREQ(HeaderOf(sJournal).szDayDate, "20240314");
    EXPECT_EQ(HeaderOf(sJournal).iInconsistent, 0);
    EXPECT_EQ(Records(sTemp + "/temp_ctp.dat"), (std::vector<std::string>{"- 127", "LX 126"}))
        << JournalListing(sTemp + "/temp_ctp.dat", "");
    m_sim.SetReply(0x0908, 0x0000, Reply({"1", "13032024", "093000", "0"}));
  }
}

// The Z's rotation refused (its rename into the printer folder fails) after the day's files
// were made: the Z keeps its result and says so; the next fiscal day, of the same date, starts
// in a journal of its own, in the same run (the rotation completed first) or in the next (the
// day opening finds the reduced day and sets it aside), and nothing of the first day is lost.
TEST_F(WholeDayFullDiskTest, ARotationRefusedAtTheZIsCompletedBeforeTheNextDay) {
  for (const bool bNextRun : {false, true}) {
    SCOPED_TRACE(bNextRun ? "next run" : "same run");
    if (bNextRun) {
      NextRunOfTheLibrary();
      std::filesystem::remove_all(HostOf(m_paths.szKorvaPrinterPath));
      ASSERT_EQ(App().iGetPaths(&m_paths), 0);
    }
    const std::string sTemp = HostOf(m_paths.szTempFilesKorvaPrinterPath);
    const std::string sPrinter = HostOf(m_paths.szKorvaPrinterPath);
    App().iClosePort();
    ASSERT_EQ(KORVA_Serial_Abrir_Porta(9600, kSimPort), 0);
    m_sim.SetReply(0x0907, 0x0000,
                   Counters({"123", "45", "7", "3", "2", "1", "9", "88", "1", "120", "0", "4"}));
    ASSERT_EQ(KORVA_Abrir_Dia(), 0);
    SellTicket(124, "1299", "0200", "1499");
    ScriptDayFigures(1499);
    NewLogLines();
    m_full.SetRenamesRefusedInto(sPrinter);
    char szReduction[5] = "";
    EXPECT_EQ(KORVA_RelatorioFiscal_ReducaoZ("13032024", "090507", 'x', szReduction), 0);
    EXPECT_EQ(JournalFailureLines(), 1);
    EXPECT_EQ(ParamErrorSeen(), "0800");
    EXPECT_TRUE(std::filesystem::exists(HostOf(std::string(m_paths.szKorvaPath) + "KO000123.D3O")));
    const std::vector<std::string> firstDay = Records(sTemp + "/temp_ctp.dat");
    ASSERT_EQ(firstDay, (std::vector<std::string>{"- 0", "LX 123", "RZ 125", "M 124"}))
        << "the reduced day stays in the journal";
    EXPECT_FALSE(std::filesystem::exists(sPrinter + "/13032024.DAT"));

    m_full.SetRenamesRefusedInto("");
    if (bNextRun) NextRunOfTheLibrary();
    // The next fiscal day, of the same date.
    m_sim.SetReply(0x0907, 0x0000,
                   Counters({"126", "46", "7", "3", "2", "1", "9", "26", "1", "120", "0", "4"}));
    ASSERT_EQ(KORVA_Abrir_Dia(), 0);
    SellTicket(127, "0348", "0200", "0548");
    EXPECT_EQ(ParamErrorSeen(), "0000");

    EXPECT_EQ(Records(sPrinter + "/13032024.DAT"), firstDay) << "the first day, whole and alone";
    EXPECT_EQ(Records(sTemp + "/temp_ctp.dat"), (std::vector<std::string>{"- 127", "LX 126"}))
        << JournalListing(sTemp + "/temp_ctp.dat", "");
    EXPECT_EQ(HeaderOf(ReadFileBytes(sTemp + "/temp_ctp.dat")).iInconsistent, 0);
    std::filesystem::remove(HostOf(std::string(m_paths.szKorvaPath) + "KO000123.D3O"));
  }
}

}  // namespace
}  // namespace norvane::test
