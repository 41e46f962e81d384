// A day the segmented cache followed from its opening on a build-299 printer, closed by its Z
// reduction into the dated day file: the run over that file (with the printer's fiscal-memory
// dump) writes the same files as the run that downloads the same day by range.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "downloads/generation_run_fixture.h"
#include "downloads/mfd_spread_cache.h"
#include "norvane.h"
#include "sim/sim_printer_days.h"
#include "sim/sim_tape_day.h"
#include "support/mfd_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr char kDayText[] = "04032024";  // kFilesDay
constexpr int kCooBefore = 40;
constexpr int kCrzBefore = 7;

class SpreadCacheRunTest : public GenerationRunTest {
 protected:
  void SetUp() override {
    GenerationRunTest::SetUp();
    ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\ref")));
    LogOn();
    m_pCache = std::make_unique<CMfdSpreadCache>();
    m_pCache->Attach(&App());
    m_pCache->SetEnabled(1);
    App().pSpreadCache = m_pCache.get();
    // Day data (080A): the day opened on kFilesDay, day state "N".
    m_sim.SetReply(0x080A, 0x0000,
                   Reply({kDayText, "080000", "x", "000045", "1", "2", "3", "4", "5", "6", "N", "N", "N"}));

    stSimPrinterState state;
    state.sBuild = "299";
    state.sSerial = kPairSerial;
    state.sModel = "RQ-P59 KX";
    state.sDate = kDayText;
    state.sLastDocumentDate = kDayText;
    state.counters = std::vector<std::string>(14, "000001");
    state.counters[0] = std::to_string(kCooBefore);
    state.counters[1] = std::to_string(kCrzBefore);
    m_pDay = std::make_unique<CSimTapeDay>(m_memory, state, 0);
    m_pDay->SetDay(kFilesDay);
    RereadPrinterData();
    std::snprintf(App().szPrinterFolder, sizeof App().szPrinterFolder, "#");

    // The builder numbers its documents as the printer does.
    m_pBuilder = std::make_unique<CMfdDumpBuilder>(eMfdGeneration::Default);
    stLedgerCounters counters = m_pBuilder->Counters();
    counters.iCoo = kCooBefore;
    counters.iCrz = kCrzBefore;
    m_pBuilder->SetCounters(counters);
    // The readings by date and CRZ, and the day's COO reading, send the printer's
    // identification before the documents.
    m_pDay->SetPreamble(
        Bytes([](CMfdDumpBuilder& b) { b.EcfIdentification(At(100)).UserIdentification(At(110)); }));
  }
  void TearDown() override {
    App().pSpreadCache = &m_spreadCache;
    GenerationRunTest::TearDown();
  }

  std::string Bytes(const std::function<void(CMfdDumpBuilder&)>& write) {
    const size_t nAt = m_pBuilder->Data().size();
    write(*m_pBuilder);
    return m_pBuilder->Data().substr(nAt);
  }

  static stMfdItem Item(const char* szCode, const char* szDescription, const char* szTax,
                        int64_t llQuantity, int64_t llUnitPrice) {
    stMfdItem item;
    item.sCode = szCode;
    item.sDescription = szDescription;
    item.sTax = szTax;
    item.llQuantity = llQuantity;
    item.llUnitPrice = llUnitPrice;
    return item;
  }

  // The printer records the document; its grand total grows with the tape's.
  void Record(const std::string& sBytes, const char* szKind, bool bReduction = false) {
    m_pDay->Record(sBytes, szKind, bReduction);
    stSimPrinterState state = m_pDay->State();
    char szGt[32];
    std::snprintf(szGt, sizeof szGt, "%018lld", static_cast<long long>(m_pBuilder->Totals().llGt));
    state.sGrandTotal = szGt;
    m_pDay->SetDayState(state);
  }

  // The day as the printer operations drive the cache on this build: the day opening recorded,
  // the cache deleted, and the command's catch-up which, with no cache, prints an X reading
  // whose own update restarts the cache from the printer's answer to the COO reading "0" to
  // "0" (the identification and the day from its opening); then each document recorded and
  // followed, and the Z reduction closing the day file.
  void SellDay() {
    m_pDay->OpenDay(Bytes([](CMfdDumpBuilder& b) { b.DayOpening(At(27000), At(27001)); }), "09");
    ASSERT_EQ(m_pCache->iDeleteCache(), 0);
    m_sim.SetHandler([this](const stSimRequest& request) -> std::optional<stSimReply> {
      if (request.wCommand == 0x0802 && request.wExtension == 0x0000) {
        Record(Bytes([](CMfdDumpBuilder& b) { b.LeituraX(At(28000), At(28001)); }), "03");
      }
      return m_memory.Answer(request);
    });
    ASSERT_EQ(m_pCache->iUpdateAfterCommand(), 0) << DayLog();
    ASSERT_TRUE(Exists(CachePath()));
    const std::vector<std::vector<std::string>> reports = {
        {"FECHAMENTO DE CAIXA", "OPERADOR 1"}, {"SANGRIA 100,00"}, {"CONFERENCIA", "TURNO 2", "OK"}};
    int iAt = 30000;
    for (const std::vector<std::string>& lines : reports) {
      Record(Bytes([&](CMfdDumpBuilder& b) { b.Gerencial(At(iAt), At(iAt + 30), 1, lines); }), "21");
      iAt += 600;
      ASSERT_EQ(m_pCache->iUpdateAfterDocument(), 0);
    }
    const std::vector<std::vector<stMfdItem>> coupons = {
        {Item("7891000", "CAFE", "Ta", 1000, 500)},
        {Item("12", "PAO", "F1", 3000, 75), Item("13", "LEITE", "Tb", 1000, 420)},
    };
    for (const std::vector<stMfdItem>& items : coupons) {
      int64_t llTotal = 0;
      for (const stMfdItem& item : items) llTotal += item.llQuantity / 1000 * item.llUnitPrice;
      Record(Bytes([&](CMfdDumpBuilder& b) {
               b.BeginCupom(At(iAt));
               for (const stMfdItem& item : items) b.Item(item);
               b.Payment(1, llTotal).EndCupom(At(iAt + 50));
             }),
             "01");
      iAt += 600;
      ASSERT_EQ(m_pCache->iUpdateAfterDocument(), 0);
    }
    Record(Bytes([](CMfdDumpBuilder& b) { b.ReducaoZ(At(70000), At(70001)); }), "05", true);
    ASSERT_EQ(m_pCache->iUpdateAfterDocument(), 0);
    // The day file's E11 time is the printer clock's at the close, the download's the
    // computer's at the run: here both clocks read the same.
    const stLocalTime now = Env()->Now();
    char szDate[16], szTime[16];
    std::snprintf(szDate, sizeof szDate, "%02d%02d%04d", now.iDay, now.iMonth, now.iYear);
    std::snprintf(szTime, sizeof szTime, "%02d%02d%02d", now.iHour, now.iMinute, now.iSecond);
    stSimPrinterState state = m_pDay->State();
    state.sDate = szDate;
    state.sTime = szTime;
    m_pDay->SetDayState(state);
    ASSERT_EQ(m_pCache->iCloseDay(), 0);
  }

  std::string Folder() {
    std::string sFolder = Data(kPairSerial);
    while (!sFolder.empty() && sFolder.back() == ' ') sFolder.pop_back();
    return sFolder + "\\";
  }
  std::string CachePath() { return Folder() + kPairSerial + ".bin"; }
  std::string DayFile() { return Folder() + kPairSerial + "_20240304.bin"; }

  std::unique_ptr<CMfdSpreadCache> m_pCache;
  std::unique_ptr<CSimTapeDay> m_pDay;
  std::unique_ptr<CMfdDumpBuilder> m_pBuilder;
};

const char* const kSuffixes[] = {"_CTP.txt", "_ESP.txt", "_.xml", "_SIN.txt", "_SPED.txt", "_PAF.txt"};

// The printer answers the COO reading "0" to "0" (the cache's restart) with the fiscal day
// recorded so far: its identification records (ECF 12 and user 13, as the readings by date and
// CRZ send them) and every document from the day opening to the current COO. So the day file
// carries its owner and decimals (without them amounts read with no decimals and the grand total
// fails the trailer check) and its day opening (without it the output stays suspended).
TEST_F(SpreadCacheRunTest, TheClosedDayFileGivesTheFilesOfTheDayDownloadedByRange) {
  SellDay();
  // The whole day, from its opening to the Z, each document once, after the identification.
  const std::string sDayFile = FileBytes(DayFile());
  ASSERT_GT(sDayFile.size(), 136u);
  EXPECT_EQ(sDayFile.substr(0, sDayFile.size() - 136),
            m_pDay->FirstForm(kCooBefore + 1, m_pDay->Coo()));
  // The printer's fiscal memory, its reduction the day's Z; the dump for the file run, the same
  // records for the download.
  const std::string sMf = PairFiscalMemory(eMfGeneration::Default, *m_pBuilder, "RQ-P59 KX").Dump();
  WriteFile(kMfDumpPath, sMf);
  m_memory.SetFiscalMemory(SimFiscalMemoryOfDump(sMf));

  const struct {
    const char* szName;
    const char* szStart;
    const char* szEnd;
    int iType, iMirror, iCotepe, iSin;
  } kCases[] = {
      {"dates", kDayText, kDayText, 0, 0xFF, 3, 0},
      {"CRZ", "8", "8", 1, 0xFF, 3, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.szName);
    const std::string sDay = m_env.Host(DayFile());
    const std::string sMfHost = m_env.Host(kMfDumpPath);
    EXPECT_EQ(KORVA_Obter_Dados_Arquivos_MF_MFD(c.szStart, c.szEnd, c.iType, c.iMirror, c.iCotepe, c.iSin,
                                                m_env.Host("\\out\\run").c_str(), sMfHost.c_str(),
                                                sDay.c_str()),
              0)
        << DayLog();
    ASSERT_EQ(KORVA_Obter_Dados_MF_MFD(c.szStart, c.szEnd, c.iType, c.iMirror, c.iCotepe, c.iSin,
                                       m_env.Host("\\ref\\run").c_str()),
              0)
        << DayLog();
    int iCompared = 0;
    for (const char* szSuffix : kSuffixes) {
      const std::string sOut = std::string("\\out\\run") + szSuffix;
      const std::string sRef = std::string("\\ref\\run") + szSuffix;
      const bool bMade = Exists(sOut);
      EXPECT_EQ(bMade, Exists(sRef)) << szSuffix;
      if (!bMade) continue;
      ++iCompared;
      EXPECT_EQ(FileBytes(sOut), FileBytes(sRef)) << szSuffix;
      Env()->DeleteFile(m_env.Host(sOut));
      Env()->DeleteFile(m_env.Host(sRef));
    }
    EXPECT_EQ(iCompared, 2) << "the mirror and the Ato COTEPE file";
  }
}

}  // namespace
}  // namespace norvane::test
