// The day opening against the simulated printer: the command alone without automatic files,
// the left-over journal day generated in one pass or in the two passes of RJ SSER 16, the day
// header from the printer's data, the month-change reading of build 310, and an opening that
// finds the day already open after a cut.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fiscal_day_fixture.h"
#include "frame/folders.h"
#include "journal/fiscal_journal.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The download noted in the journal's own list, so that the order of both shows.
class COrderedMemoryRuns : public CRecordingMemoryRuns {
 public:
  explicit COrderedMemoryRuns(CRecordingJournal& journal) : m_journal(journal) {}
  int iDownloadMFIncrement(const char* szFile) override {
    m_journal.calls.push_back(std::string("DownloadMFIncrement ") + szFile);
    return CRecordingMemoryRuns::iDownloadMFIncrement(szFile);
  }

 private:
  CRecordingJournal& m_journal;
};

// Only the name of each call.
std::vector<std::string> Names(const std::vector<std::string>& calls) {
  std::vector<std::string> names;
  for (const std::string& sCall : calls) names.push_back(sCall.substr(0, sCall.find(' ')));
  return names;
}

class DayOpeningTest : public CFiscalDayTest {
 protected:
  void SetUp() override {
    CFiscalDayTest::SetUp();
    App().pMemoryRuns = &m_orderedRuns;
    ScriptBakeryUserData(m_sim, true);
  }
  std::string Call(const std::string& sName) {
    for (const std::string& sCall : m_journal.calls) {
      if (sCall.rfind(sName + " ", 0) == 0 || sCall == sName) return sCall;
    }
    return "";
  }
  COrderedMemoryRuns m_orderedRuns{m_journal};
};

TEST_F(DayOpeningTest, WithoutAutomaticFilesTheResultComesRightAfterTheCommand) {
  EXPECT_EQ(App().iAbrirJornada(), 0);
  const std::vector<std::string> requests = Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0], "0805/0000");
  EXPECT_EQ(m_spreadCache.calls, (std::vector<std::string>{"DeleteCache", "AfterDocumentB"}));
  EXPECT_TRUE(m_journal.calls.empty());

  App().iFirmwareBuild = 299;
  m_spreadCache.calls.clear();
  m_sim.QueueReply(0x0805, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(App().iAbrirJornada(), 1);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0805/0000"}));
  EXPECT_EQ(m_spreadCache.calls, (std::vector<std::string>{"AfterCommand"}))
      << "no update after a refused opening";
}

TEST_F(DayOpeningTest, ALeftOverDayIsGeneratedInOnePassBeforeTheNewDay) {
  App().stSettings_.bCAT52 = 1;
  App().stSettings_.bSINTEGRA = 1;
  App().bJournalPathsPending = 0;
  m_journal.iOtherDay = 1;
  m_journal.iIntegrity = 1;
  EXPECT_EQ(App().iAbrirJornada(), 0);
  EXPECT_EQ(Names(m_journal.calls),
            (std::vector<std::string>{"CheckDayComplete", "DownloadMFIncrement", "WriteRzTotals",
                                      "WriteCounters", "SetPafCode", "SetSoftwareDateTime",
                                      "SetUserDateTimes", "SetIssDiscountFlag",
                                      "SetPrinterFamily", "GenerateFiles", "SetDayDate",
                                      "WriteDayHeader", "SetRzNumber", "WriteTotaliser"}));
  EXPECT_EQ(Call("CheckDayComplete"), "CheckDayComplete 20240313|0");
  const std::string sCounters = "000007000003000002000001000009000088000001000120000000000004"
                                "000000000000";
  EXPECT_EQ(Call("WriteRzTotals").substr(0, 14 + 19 + sCounters.size() + 1),
            "WriteRzTotals 000000000987654321|" + sCounters + "|");
  EXPECT_EQ(Call("WriteRzTotals").substr(Call("WriteRzTotals").rfind('|')), "|000045");
  EXPECT_EQ(Call("WriteCounters"),
            "WriteCounters 000045|000007|000123|000003|000088|000000|000000|000009|000000|"
            "000120|000000000987654321|20240313|090504");
  EXPECT_EQ(Call("SetIssDiscountFlag"), "SetIssDiscountFlag 1");
  EXPECT_EQ(Call("SetPrinterFamily"), "SetPrinterFamily " + std::to_string(App().iPrinterFamily));
  const std::string sDump = Call("DownloadMFIncrement").substr(20);
  EXPECT_EQ(sDump.substr(sDump.size() - 21), "\\Temp\\temp_mf_inc.bin");
  EXPECT_EQ(sDump.find("\\\\"), std::string::npos) << "one backslash before the name";
  EXPECT_EQ(Call("GenerateFiles"), "GenerateFiles " + sDump + "|10101")
      << "once, with every switch and rotation; no signature in between";
  EXPECT_EQ(Call("SetDayDate"), "SetDayDate 20240313");
  EXPECT_EQ(Call("SetRzNumber"), "SetRzNumber 46");
  EXPECT_EQ(Call("WriteTotaliser"), "WriteTotaliser LX|123|0|0|0|0|20240313|093000");
  EXPECT_EQ(App().bJournalPathsPending, 1);

  // The journal on the current day: straight to the day's date, header and "LX".
  m_journal.calls.clear();
  m_journal.iOtherDay = 0;
  EXPECT_EQ(App().iAbrirJornada(), 0);
  EXPECT_EQ(Names(m_journal.calls),
            (std::vector<std::string>{"CheckDayComplete", "SetDayDate", "WriteDayHeader",
                                      "SetRzNumber", "WriteTotaliser"}));
}

// The detail tape's file is signed by the journal, while its tag held, before it takes its name:
// the opening hands it the signer for the first pass alone.
TEST_F(DayOpeningTest, RjSser16GeneratesInTwoPassesTheFirstWithTheSigner) {
  App().stSettings_.bRJ_SSER_16 = 1;
  App().stSettings_.bPAFECF = 1;
  m_journal.iOtherDay = 1;
  EXPECT_EQ(App().iAbrirJornada(), 0);
  std::vector<std::string> generation;
  for (const std::string& sCall : m_journal.calls) {
    if (sCall.rfind("GenerateFiles", 0) == 0) {
      generation.push_back(sCall.substr(sCall.rfind('|')));
    } else if (sCall.rfind("DetailTapeSigner", 0) == 0) {
      generation.push_back(sCall);
    }
  }
  EXPECT_EQ(generation, (std::vector<std::string>{"DetailTapeSigner on", "|00010",
                                                  "DetailTapeSigner off", "|01001"}));
}

// A generation that fails leaves the old day in the journal: the opening sets it aside as its
// day file before the new day is written.
TEST_F(DayOpeningTest, AFailedGenerationSetsTheOldDayAsideBeforeTheNewDay) {
  struct {
    int bRjSser16;
    std::vector<int> results;  // of the generation passes, in order
    std::vector<std::string> expected;
  } cases[] = {
      {0, {1}, {"GenerateFiles|10101", "RotateDay", "SetDayDate"}},
      {0, {0}, {"GenerateFiles|10101", "SetDayDate"}},
      {1, {1, 0}, {"GenerateFiles|00010", "GenerateFiles|01001", "SetDayDate"}},
      {1, {0, 1}, {"GenerateFiles|00010", "GenerateFiles|01001", "RotateDay", "SetDayDate"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.results));
    App().stSettings_.bCAT52 = c.bRjSser16 ? 0 : 1;
    App().stSettings_.bRJ_SSER_16 = c.bRjSser16;
    App().stSettings_.bPAFECF = c.bRjSser16;
    App().stSettings_.bSINTEGRA = c.bRjSser16 ? 0 : 1;
    m_journal.iOtherDay = 1;
    m_journal.iIntegrity = 1;
    m_journal.calls.clear();
    m_journal.generateResults = c.results;
    EXPECT_EQ(App().iAbrirJornada(), 0);
    std::vector<std::string> seen;
    for (const std::string& sCall : m_journal.calls) {
      if (sCall.rfind("GenerateFiles", 0) == 0) {
        seen.push_back("GenerateFiles" + sCall.substr(sCall.rfind('|')));
      } else if (sCall == "RotateDay" ||
                 sCall.rfind("SetDayDate", 0) == 0) {
        seen.push_back(sCall.substr(0, sCall.find(' ')));
      }
    }
    EXPECT_EQ(seen, c.expected);
  }
}

// With a journal of the library's own: a left-over day whose files cannot be made (its serial is
// not the printer's 20 characters, so no file may be named after it) goes whole to its day file,
// and the new day starts in an empty journal.
TEST_F(DayOpeningTest, ALeftOverDayWhoseFilesFailIsSetAsideWholeAndTheNewDayStartsEmpty) {
  CFiscalJournal journal;
  App().pJournal = &journal;
  App().stSettings_.bCAT52 = 1;
  App().bJournalPathsPending = 0;
  stKorvaPaths paths{};
  ASSERT_EQ(App().iGetPaths(&paths), 0);
  const std::string sPrinter = paths.szKorvaPrinterPath;
  journal.iSetPaths(paths.szKorvaPath, paths.szKorvaPrinterPath, paths.szTempFilesKorvaPrinterPath,
                    (std::string(paths.szTempFilesKorvaPrinterPath) + "\\temp_ctp.dat").c_str());
  // The day of 12 March: its opening, one coupon and its Z reduction (CRZ 45).
  journal.iSetDayDate("20240312");
  const char* const aszHeader[18] = {"KV01000001", "0", "ECF-IF", "KORVA", "RQ-P59 KX", "010203",
                                     "        ", "000000", "001", "12345678000190", "111222333",
                                     "PADARIA BOM PAO", "RUA A 1", "20200201", "000000", "000000",
                                     "01", ""};
  journal.iWriteDayHeader(aszHeader);
  journal.iSetRzNumber(45);
  journal.iOpenDocument(122, 87, 0, "20240312");
  journal.iAddItem(1, "1", "PAO DE QUEIJO", 1000, "UN", 850, "01T1800", 'T', '3', '2');
  journal.iSetDocSubtotal(850);
  journal.iAddPayment("DINHEIRO", 850);
  journal.iSetDocFinalValue(850);
  const int32_t aiRz[5] = {123, 0, 0, 0, 45};
  journal.iWriteTotaliser(aiRz, "RZ", "20240312", "220000");

  EXPECT_EQ(App().iAbrirJornada(), 0);
  const std::string sSetAside = ReadFileBytes(m_env.Host(sPrinter + "12032024.DAT"));
  EXPECT_NE(sSetAside.find("PAO DE QUEIJO"), std::string::npos) << "the old day, whole";
  EXPECT_NE(ReadFileBytes(m_env.Host(sPrinter + "temp_ctp.log")).find("n\xE3o gerado"),
            std::string::npos);
  journal.ReadHeader();
  EXPECT_STREQ(journal.stHeader.szDayDate, "20240313");
  const std::string sJournal =
      ReadFileBytes(m_env.Host(std::string(paths.szTempFilesKorvaPrinterPath) + "temp_ctp.dat"));
  EXPECT_FALSE(sJournal.empty());
  EXPECT_EQ(sJournal.find("PAO DE QUEIJO"), std::string::npos) << "the new day starts empty";
  for (const auto& entry : std::filesystem::directory_iterator(m_env.Host(paths.szKorvaPath))) {
    const std::string sName = entry.path().filename().string();
    EXPECT_TRUE(sName.rfind("KO", 0) != 0 && sName.rfind("Sintegra", 0) != 0) << sName;
  }
}

// A file switched on in the settings store but off in this session is not made for the
// left-over day either: the log says which, and how to switch it on, as after a Z.
TEST_F(DayOpeningTest, ALeftOverDayLogsTheFilesOnInTheStoreAlone) {
  struct stCase {
    const char* szName;
    uint8_t bSessionPaf;
    std::vector<std::string> expected;
  };
  const stCase kCases[] = {
      {"off in the session", 0,
       {"Arquivo PAF-ECF n\xE3o gerado: PAFECF ligado na configura\xE7\xE3o, mas desligado "
        "nesta sess\xE3o (a biblioteca inicia com ele desligado); ligue-o com "
        "KORVA_Config_Habilita_PAFECF_Auto."}},
      {"on in the session", 1, {}},
  };
  ASSERT_EQ(App().stSettings_.bSource, 0) << "the settings come from the registry";
  ASSERT_EQ(App().iRegSetValue("PAFECF", "1", 3), 0);
  ASSERT_EQ(App().iRegSetValue("SINTEGRA", "0", 3), 0);
  LogOn();
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    App().stSettings_.bCAT52 = 1;
    App().stSettings_.bPAFECF = c.bSessionPaf;
    App().bJournalPathsPending = 0;
    m_journal.iOtherDay = 1;
    NewLogLines();
    EXPECT_EQ(App().iAbrirJornada(), 0);
    std::vector<std::string> notMade;
    for (const std::string& sLine : NewLogLines()) {
      if (sLine.find("n\xE3o gerado:") != std::string::npos) notMade.push_back(sLine);
    }
    EXPECT_EQ(notMade, c.expected);
    EXPECT_EQ(Call("GenerateFiles").substr(Call("GenerateFiles").rfind('|')),
              std::string("|1") + (c.bSessionPaf ? "1" : "0") + "001");
    m_journal.calls.clear();
  }
}

TEST_F(DayOpeningTest, TheDayHeaderComesFromThePrinterAndUserData) {
  App().stSettings_.bCAT52 = 1;
  EXPECT_EQ(App().iAbrirJornada(), 0);
  const std::vector<std::string>& header = m_journal.dayHeader;
  ASSERT_EQ(header.size(), 18u);
  EXPECT_EQ(header[kDayHeaderSerial].substr(0, 20), "          KV01000001");
  EXPECT_EQ(header[kDayHeaderSerial].size(), 108u) << "the printer data text whole";
  EXPECT_EQ(header[kDayHeaderAdditionalMf], "0");
  EXPECT_EQ(header[kDayHeaderEcfType], "MFD");
  EXPECT_EQ(header[kDayHeaderBrand], "ECF-IF");
  EXPECT_EQ(header[kDayHeaderModel], "RQ-P59 KX");
  EXPECT_EQ(header[kDayHeaderSbVersion], "01.00.05");
  EXPECT_EQ(header[kDayHeaderFurther1], "        ");
  EXPECT_EQ(header[kDayHeaderFurther2], "000000");
  EXPECT_EQ(header[kDayHeaderEcfNumber], "0070012");
  EXPECT_EQ(header[kDayHeaderCnpj], "12345678000190");
  EXPECT_EQ(header[kDayHeaderIe], "123456789110");
  EXPECT_EQ(header[kDayHeaderCompanyName].substr(0, 15), "PADARIA BOM PAO");
  EXPECT_EQ(header[kDayHeaderAddress], header[kDayHeaderCompanyName].substr(80));
  EXPECT_EQ(header[kDayHeaderUserDate], "20200201");
  EXPECT_EQ(header[kDayHeaderUserTime], "000000");
  EXPECT_EQ(header[kDayHeaderCro], "000000");
  EXPECT_EQ(header[kDayHeaderUserNumber], "03");

  // A user registration that cannot be read: unknown date, user 01.
  m_env.Advance(10000);
  m_sim.SetReply(0x0507, 0x0000, Reply({}, 0x0101));
  EXPECT_EQ(App().iAbrirJornada(), 0);
  EXPECT_EQ(m_journal.dayHeader[kDayHeaderUserDate], "00000000");
  EXPECT_EQ(m_journal.dayHeader[kDayHeaderUserNumber], "01");
  EXPECT_EQ(m_journal.dayHeader[kDayHeaderCnpj], "");
}

TEST_F(DayOpeningTest, Build310PrintsTheMonthsReadingOnlyWhenTheMonthChanged) {
  App().iFirmwareBuild = 310;
  struct stCase {
    const char* szDay;   // the day's opening date
    const char* szFlag;  // data field 11
    bool bReading;
  };
  for (const stCase& c : {stCase{"12022024", "N", true}, stCase{"12032024", "N", false},
                          stCase{"12022024", "S", false}, stCase{"31122023", "N", true}}) {
    SCOPED_TRACE(c.szDay + std::string(c.szFlag));
    m_sim.SetReply(0x080A, 0x0000,
                   Reply({c.szDay, "080000", "x", "000045", "1", "2", "3", "4", "5", "6",
                          c.szFlag, "N", "N"}));
    m_sim.ClearTrace();
    EXPECT_EQ(App().iAbrirJornada(), 0);
    const stSimRequest reading = LastSent(0x0910);
    const std::vector<std::string> requests = Requests();
    if (c.bReading) {
      EXPECT_EQ(reading.wExtension, 0x0001) << "printed, complete, by date";
      const std::vector<std::string> params = reading.Params();
      ASSERT_GE(params.size(), 2u);
      EXPECT_EQ(std::vector<std::string>(params.end() - 2, params.end()),
                (std::vector<std::string>{"01" + std::string(c.szDay + 2), "13032024"}));
      EXPECT_EQ(requests[iRequestsThrough(requests, "0910/0001")], "0805/0000");
    } else {
      EXPECT_EQ(iRequestsThrough(requests, "0910/0001"), -1);
    }
  }
}

TEST_F(DayOpeningTest, ADayAlreadyOpenAfterACutStillGeneratesTheLeftOverDayOnce) {
  m_sim.SetReply(0x0805, 0x0000, Reply({}, 0x0802));
  // Without automatic files the refusal is all there is.
  EXPECT_EQ(App().iAbrirJornada(), 1);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0805/0000"}));

  App().stSettings_.bCAT52 = 1;
  m_journal.iOtherDay = 1;
  EXPECT_EQ(App().iAbrirJornada(), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0802);
  EXPECT_EQ(Names(m_journal.calls),
            (std::vector<std::string>{"CheckDayComplete", "DownloadMFIncrement", "WriteRzTotals",
                                      "WriteCounters", "SetPafCode", "SetSoftwareDateTime",
                                      "SetUserDateTimes", "SetIssDiscountFlag",
                                      "SetPrinterFamily", "GenerateFiles", "SetDayDate",
                                      "WriteDayHeader", "SetRzNumber", "WriteTotaliser"}));
  EXPECT_TRUE(m_spreadCache.calls.empty()) << "the cache is not told of a refused opening";

  // Refused again, the journal now on the current day: nothing is written.
  m_journal.calls.clear();
  m_journal.iOtherDay = 0;
  EXPECT_EQ(App().iAbrirJornada(), 1);
  EXPECT_EQ(Names(m_journal.calls), (std::vector<std::string>{"CheckDayComplete"}));
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0802);
}

}  // namespace
}  // namespace norvane::test
