// A sales day on the scripted printer whose Z reduction reached the printer but not the journal
// (the journal's folder full for the Z call alone), then the next fiscal day, of the same date,
// in the same run of the library or in a new one over the same root: the first document of the
// next day (a ticket, an X reading or the day opening) finds that the printer has reduced
// since the journal's day began, and sets the day aside, marked inconsistent, before recording
// anything. A Z that was recorded but whose day stayed in the journal leaves it whole the same
// way. Either way there are two journal files, and nothing of the second day is in the first.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fiscal_day_fixture.h"
#include "journal/fiscal_journal.h"
#include "journal/full_disk_env.h"
#include "norvane.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// What a journal file holds: its current document ("open <COO>", when one is open), then its
// documents ("M <COO>", and the buyer's name when there is one) and totalisers ("<name> <COO>")
// in file order; items and payments are left out. The file is only read.
struct stJournalView {
  bool bFound = false;
  stJournalHeader header{};
  std::vector<std::string> records;
};

stJournalView ViewOf(const std::string& sHost) {
  stJournalView view;
  if (!std::filesystem::exists(sHost)) return view;
  view.bFound = true;
  CFiscalJournal reader;
  char szSerial[21];
  reader.iSetJournalPath(sHost.c_str(), szSerial);
  reader.ReadHeader();
  view.header = reader.stHeader;
  reader.ReadDocument();
  if (reader.stDocument.iCoo != 0) {
    view.records.push_back("open " + std::to_string(reader.stDocument.iCoo));
  }
  for (int iTag = reader.iFirstRecord(); iTag != 0; iTag = reader.iNextRecord()) {
    if (iTag == 'M' || iTag == 'S') {
      const std::string sBuyer = reader.stDocument.szBuyerName;
      view.records.push_back(std::string(1, static_cast<char>(iTag)) + " " +
                             std::to_string(reader.stDocument.iCoo) +
                             (sBuyer.empty() ? "" : " " + sBuyer));
    } else if (iTag == 'T') {
      view.records.push_back(std::string(reader.stTotaliser.szName) + " " +
                             std::to_string(reader.stTotaliser.iCoo));
    }
  }
  return view;
}

class LostReductionDayTest : public CFiscalDayTest {
 protected:
  void SetUp() override {
    CFiscalDayTest::SetUp();
    ScriptBakeryUser(false);
    m_sim.SetHandler([](const stSimRequest& request) -> std::optional<stSimReply> {
      if (request.wCommand != 0x0902) return std::nullopt;
      const std::vector<std::string> params = request.Params();
      if (params.empty() || params[0] != "1") return Reply({}, 0x0908);
      return request.wExtension == 0x0001 ? Reply({"LUZ", "250", "12"})
                                          : Reply({"DINHEIRO", "1299", "0", "1"});
    });
    NewLibrary();
    ASSERT_EQ(App().iGetPaths(&m_paths), 0);
    m_sTemp = m_env.Host(m_paths.szTempFilesKorvaPrinterPath);
    m_sPrinter = m_env.Host(m_paths.szKorvaPrinterPath);
    m_pFullScope = std::make_unique<CScopedEnv>(&m_full);
    m_full.SetFullBelow(m_sTemp);
  }
  void TearDown() override {
    m_pFullScope.reset();
    CFiscalDayTest::TearDown();
  }

  // A library as it wires itself (its own journal and memory runs), on the port, with the
  // Ato COTEPE file on: the first load, or a new run over the same root.
  void NewLibrary() {
    if (m_pApp) App().iClosePort();
    m_pApp.reset();
    m_pApp = std::make_unique<CNorvaneApp>();
    SetAppInstance(m_pApp.get());
    m_pApp->pSpreadCache = &m_spreadCache;
    m_pApp->bFirstCommand = 0;
    Connect();
    App().iClosePort();
    ASSERT_EQ(KORVA_Serial_Abrir_Porta(9600, kSimPort), 0);
    ASSERT_EQ(KORVA_Config_Habilita_CAT52_Auto(1), 0);
  }

  // The day's steps; public for the table of first documents.
 public:
  // The printer's counters: the COO and the reduction counter given, the rest the script's.
  static stSimReply CountersAt(int iCoo, int iCrz, int iCcf = 0) {
    return Counters({std::to_string(iCoo), std::to_string(iCrz), "7", "3", "2", "1", "9",
                     std::to_string(iCcf != 0 ? iCcf : iCoo - 100), "1", "120", "0", "4"});
  }
  void SetCounters(int iCoo, int iCrz, int iCcf = 0) {
    m_sim.SetReply(0x0907, 0x0000, CountersAt(iCoo, iCrz, iCcf));
  }
  // A ticket of one item, paid and closed; with a buyer's name, the buyer is given before the
  // ticket opens.
  void SellTicket(int iCoo, int iCrz, const char* szBuyer = "") {
    SetCounters(iCoo, iCrz);
    m_sim.QueueReply(0x0A02, 0x0000, Reply({"1"}, 0, 0, 0x0001));
    m_sim.SetReply(0x090C, 0x0000, Reply({"0", "0", "1299"}));
    m_sim.SetReplyAnyExtension(0x0A06, Reply({std::to_string(iCoo), "1299", "0"}));
    const bool bBuyer = szBuyer[0] != '\0';
    // The buyer's query comes before the ticket takes its number.
    if (bBuyer) m_sim.QueueReply(0x0907, 0x0000, CountersAt(iCoo - 1, iCrz));
    ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom(bBuyer ? "123.456.789-09" : "", szBuyer, "", "",
                                       bBuyer ? 2 : 1),
              0);
    ASSERT_EQ(KORVA_Fiscal_Vender_Item("001", "CAFE 500G", "1", 0, "UN", "1299", 2, "1800", 1), 0);
    ASSERT_EQ(KORVA_Fiscal_Pagamento("01", "1299", 2, "", ""), 0);
    ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
  }
  void XReading(int iCoo, int iCrz) {
    SetCounters(iCoo, iCrz);
    ASSERT_EQ(KORVA_RelatorioFiscal_LeituraX(), 0);
  }
  void DayOpening(int iCoo, int iCrz) {
    SetCounters(iCoo, iCrz);
    ASSERT_EQ(KORVA_Abrir_Dia(), 0);
  }
  // The Z of 13 March; with bLost, the journal's folder is full for the whole call, so that
  // none of the Z's journal records (nor the mark of the failure) can be written.
  void Reduction(int iCoo, int iCrz, bool bLost) {
    // The day's one coupon, ticket 124, has CCF 24; it sold 12,99 in cash.
    SetCounters(iCoo, iCrz, 24);
    ScriptDayGross(1299);
    m_full.SetFull(bLost);
    char szReduction[5] = "";
    EXPECT_EQ(KORVA_RelatorioFiscal_ReducaoZ("13032024", "090507", 'x', szReduction), 0);
    m_full.SetFull(false);
  }

 protected:
  std::string ParamErrorSeen() {
    char szStatus[21] = "";
    EXPECT_EQ(KORVA_Obter_Estado_Impressora(szStatus), 0);
    return std::string(szStatus, 4);
  }
  std::vector<std::string> DayFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_sPrinter)) {
      const std::string sName = entry.path().filename().string();
      if (sName.size() > 4 && sName.compare(sName.size() - 4, 4, ".DAT") == 0) names.push_back(sName);
    }
    return names;
  }

  CFullDiskEnv m_full{m_env};
  std::unique_ptr<CScopedEnv> m_pFullScope;
  stKorvaPaths m_paths{};
  std::string m_sTemp;
  std::string m_sPrinter;
};

TEST_F(LostReductionDayTest, TheNextDaysFirstDocumentSetsTheReducedDayAsideFirst) {
  struct stFirstDocument {
    const char* szName;
    std::function<void(LostReductionDayTest&)> run;
    std::vector<std::string> secondDay;  // the working journal after it and ticket 128
  };
  const stFirstDocument kFirstDocuments[] = {
      {"ticket with a buyer", [](LostReductionDayTest& t) { t.SellTicket(127, 46, "MARIA"); },
       {"open 128", "M 127 MARIA"}},
      {"X reading", [](LostReductionDayTest& t) { t.XReading(127, 46); }, {"open 128", "LX 127"}},
      {"day opening", [](LostReductionDayTest& t) { t.DayOpening(127, 46); }, {"open 128", "LX 127"}},
  };
  for (const bool bLost : {true, false}) {
    for (const bool bNewRun : {false, true}) {
      for (const stFirstDocument& first : kFirstDocuments) {
        // A recorded Z's day meets the day opening's own check first, which generates its files
        // before it sets it aside.
        if (!bLost && std::strcmp(first.szName, "day opening") == 0) continue;
        SCOPED_TRACE(std::string(bLost ? "Z record lost" : "Z recorded") +
                     (bNewRun ? ", new run, " : ", same run, ") + first.szName);
        std::filesystem::remove_all(m_sPrinter);
        NewLibrary();
        ASSERT_EQ(App().iGetPaths(&m_paths), 0);
        // 13 March: opened at CRZ 45, so its Z is the 46th.
        DayOpening(123, 45);
        SellTicket(124, 45);
        Reduction(126, 45, bLost);
        const stJournalView firstDay = ViewOf(m_sTemp + "/temp_ctp.dat");
        ASSERT_EQ(firstDay.header.iExpectedCrz, 46);
        const std::vector<std::string> kFirstDayLost = {"open 124", "LX 123"};
        if (bLost) {
          ASSERT_EQ(firstDay.records, kFirstDayLost) << "no trace of the Z";
        } else {
          ASSERT_EQ(firstDay.records.back(), "RZ 127") << "the Z recorded, its day left there";
        }
        ASSERT_TRUE(DayFiles().empty());

        // The next fiscal day, of the same date: the printer is at CRZ 46.
        if (bNewRun) NewLibrary();
        first.run(*this);
        // A day set aside for a Z this run never saw (a new run after the lost record) is told
        // when it is found: in the generation log, and by the call that found it (a sale's later
        // calls answer for themselves). The run that made the Z told its own failed record.
        const bool bFoundUnseen = bLost && bNewRun;
        if (std::strcmp(first.szName, "ticket with a buyer") != 0) {
          EXPECT_EQ(ParamErrorSeen(), bFoundUnseen ? "0800" : "0000");
        }
        std::ifstream log(m_sPrinter + "/temp_ctp.log", std::ios::binary);
        const std::string sLog{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
        EXPECT_EQ(sLog.find("Redu\xE7\xE3o Z 46 sem que a biblioteca a visse terminar") !=
                      std::string::npos,
                  bFoundUnseen)
            << sLog;
        SellTicket(128, 46);
        EXPECT_EQ(ParamErrorSeen(), "0000");

        EXPECT_EQ(DayFiles(), (std::vector<std::string>{"13032024.DAT"}));
        const stJournalView setAside = ViewOf(m_sPrinter + "/13032024.DAT");
        EXPECT_EQ(setAside.records, firstDay.records) << "the first day whole, and alone";
        EXPECT_EQ(setAside.header.iInconsistent, bLost ? 1 : 0);
        const stJournalView secondDay = ViewOf(m_sTemp + "/temp_ctp.dat");
        EXPECT_EQ(secondDay.records, first.secondDay);
        EXPECT_EQ(secondDay.header.iInconsistent, 0);
        EXPECT_EQ(secondDay.header.iExpectedCrz, 47) << "the second day's own counter";
      }
    }
  }
}

}  // namespace
}  // namespace norvane::test
