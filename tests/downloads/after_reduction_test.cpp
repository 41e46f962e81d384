// The after-reduction run on the simulated printer: the reduction recorded in the journal, the
// incremental fiscal-memory dump brought up to date, the day's files generated from the journal
// in the order the settings ask; and "LReductionData.dat" rebuilt from a reduction's mirror.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <cstdio>
#include <string>
#include <vector>

#include "after_reduction_day.h"
#include "downloads/reduction_mirror_reader.h"
#include "downloads_fixture.h"
#include "operations/reduction_data.h"
#include "reduction_mirror_documents.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr const char* kRunLogLines[] = {
    "INICIO DA FUN\xC7\xC3O DE GERA\xC7\xC3O DA CAT52 AUTOM\xC1TICA.",
    "Leituras Iniciais executadas com sucesso.",
    "Inicio do download do bin\xE1rio da MF Incremental.",
    "Download efetuado com sucesso.",
    "Fase final de gera\xE7\xE3o do arquivo iniciada.",
    "Arquivo gerado com sucesso.",
};

class AfterReductionTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    Printer("287", "RQ-P59 RIDI");
    const CMfScenario scenario = AfterReductionMemory();
    m_sDump = scenario.Dump();
    m_memory.SetFiscalMemory(SimFiscalMemory(MfPrinterMemory(scenario)));
    stKorvaPaths paths{};
    ASSERT_EQ(App().iGetPaths(&paths), 0);
    m_sIncrement = std::string(paths.szTempFilesKorvaPrinterPath);
    if (m_sIncrement.back() != '\\') m_sIncrement += '\\';
    m_sIncrement += "temp_mf_inc.bin";
    LogOn();
    Requests();
    NewLogLines();
    m_journal.calls.clear();
  }
  // The run's own log lines, in order.
  std::vector<std::string> RunLines() {
    std::vector<std::string> lines;
    for (const std::string& sLine : NewLogLines()) {
      for (const char* sz : kRunLogLines) {
        if (sLine == sz) lines.push_back(sLine);
      }
    }
    return lines;
  }
  // The journal's calls that start with szName.
  std::vector<std::string> Calls(const char* szName) {
    std::vector<std::string> calls;
    for (const std::string& s : m_journal.calls) {
      if (s.rfind(szName, 0) == 0) calls.push_back(s);
    }
    return calls;
  }
  std::string Generate(const char* szFlags) { return "GenerateFiles " + m_sIncrement + "|" + szFlags; }

  std::string m_sDump;
  std::string m_sIncrement;
};

// Switching RJ SSER 16 on switches CAT52 off, and switching it off again leaves CAT52 off: with
// every automatic file off the run does nothing, and its one log line says so; switching CAT52
// on again makes the Ato COTEPE file.
TEST_F(AfterReductionTest, DoesNothingWhileEveryAutomaticFileIsOffAndSaysSo) {
  App().iSetRjSser16Auto(1);
  App().iSetRjSser16Auto(0);
  EXPECT_EQ(App().stSettings_.bCAT52, 0);
  EXPECT_EQ(App().stSettings_.bRJ_SSER_16, 0);
  Requests();
  NewLogLines();
  EXPECT_EQ(Runs().iGenerateFilesAfterReducaoZ(AfterReductionRecord()), 0);
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(m_journal.calls.empty());
  EXPECT_EQ(NewLogLines(),
            std::vector<std::string>{
                "Nenhum arquivo autom\xE1tico ligado (CAT52, PAFECF, SINTEGRA e RJ_SSER_16 desligados nesta "
                "sess\xE3o): nenhum arquivo gerado ap\xF3s a Redu\xE7\xE3o Z; ligue-os com "
                "KORVA_Config_Habilita_CAT52_Auto, KORVA_Config_Habilita_PAFECF_Auto, "
                "KORVA_Config_Habilita_Sintegra_Auto ou KORVA_Config_Habilita_RJSSER16_Auto."});
  EXPECT_FALSE(Exists(m_sIncrement));

  // The Ato COTEPE file's own switch brings it back.
  App().iSetCat52Auto(1);
  ASSERT_EQ(Runs().iGenerateFilesAfterReducaoZ(AfterReductionRecord()), 0);
  EXPECT_EQ(Calls("GenerateFiles"), std::vector<std::string>{Generate("10001")});
}

TEST_F(AfterReductionTest, RecordsTheReductionDumpsTheMemoryAndGeneratesTheDay) {
  App().stSettings_.bCAT52 = 1;
  ASSERT_EQ(Runs().iGenerateFilesAfterReducaoZ(AfterReductionRecord()), 0);
  // The counters, the day's "RZ" totaliser and the reduction totals, in this order, first.
  ASSERT_GE(m_journal.calls.size(), 3u);
  EXPECT_EQ(m_journal.calls[0].rfind("WriteCounters 000014|000002|001301|000045|001100|000000|"
                                     "000000|000007|000000|000005|000000000012345678|",
                                     0),
            0u)
      << m_journal.calls[0];
  EXPECT_EQ(m_journal.calls[1], "WriteTotaliser RZ|1301|0|0|0|14|20240313|090507");
  EXPECT_EQ(m_journal.calls[2].rfind("WriteRzTotals 000000000012345678|000002|", 0), 0u);
  EXPECT_EQ(m_journal.calls[2].substr(m_journal.calls[2].size() - 7), "|000014");
  // The fiscal memory's records are in the incremental dump the generation reads.
  EXPECT_EQ(FileBytes(m_sIncrement), m_sDump);
  EXPECT_EQ(Calls("GenerateFiles"), std::vector<std::string>{Generate("10001")});
  EXPECT_EQ(Calls("SetPrinterFamily").size(), 1u);
  EXPECT_EQ(Calls("SetIssDiscountFlag").size(), 1u);
  EXPECT_EQ(RunLines(), std::vector<std::string>(std::begin(kRunLogLines), std::end(kRunLogLines)));
}

// The detail tape's file is signed by the journal, while its tag held, before it takes its name:
// the run hands it the signer for the first pass alone.
TEST_F(AfterReductionTest, RjSser16GeneratesWithTheSignerThenGeneratesThePafFiles) {
  App().stSettings_.bRJ_SSER_16 = 1;
  App().stSettings_.bPAFECF = 1;
  ASSERT_EQ(Runs().iGenerateFilesAfterReducaoZ(AfterReductionRecord()), 0);
  std::vector<std::string> seen;
  for (const std::string& s : m_journal.calls) {
    if (s.rfind("GenerateFiles", 0) == 0 || s.rfind("DetailTapeSigner", 0) == 0) seen.push_back(s);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"DetailTapeSigner on", Generate("00010"),
                                            "DetailTapeSigner off", Generate("01001")}));
  EXPECT_EQ(RunLines().back(), "Arquivo gerado com sucesso.");
}

TEST_F(AfterReductionTest, AFailingGenerationIsLoggedAndAnswered) {
  App().stSettings_.bSINTEGRA = 1;
  m_journal.generateResults = {3};
  EXPECT_EQ(Runs().iGenerateFilesAfterReducaoZ(AfterReductionRecord()), 1);
  const std::vector<std::string> lines = NewLogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Arquivo gerado com sucesso."), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Falha na gera\xE7\xE3o do arquivo (3)."), 1);
}

// A failing clock read, gross-sale read or incremental download: no file is generated; the
// journal records made before the download stay.
enum class eFailure { kClock, kGrossSale, kDownload };

class AfterReductionFailureTest : public AfterReductionTest,
                                  public ::testing::WithParamInterface<eFailure> {};

TEST_P(AfterReductionFailureTest, StopsBeforeAnyGeneration) {
  App().stSettings_.bCAT52 = 1;
  const bool bDownload = GetParam() == eFailure::kDownload;
  if (bDownload) {
    m_memory.FailRecord(1, {.wReturnCode = 0x0912, .iTimes = 1000});
  } else {
    // The clock (0502) or the gross sale of this build (090C).
    m_memory.FailCommand(GetParam() == eFailure::kClock ? 0x0502 : 0x090C, 0x0001);
  }
  EXPECT_EQ(Runs().iGenerateFilesAfterReducaoZ(AfterReductionRecord()), 1);
  EXPECT_TRUE(Calls("GenerateFiles").empty());
  EXPECT_EQ(Calls("WriteCounters").size(), bDownload ? 1u : 0u);
  EXPECT_EQ(Calls("WriteTotaliser").size(), bDownload ? 1u : 0u);
  EXPECT_EQ(Calls("WriteRzTotals").size(), bDownload ? 1u : 0u);
  const std::vector<std::string> lines = RunLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Arquivo gerado com sucesso."), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Download efetuado com sucesso."), 0);
}

INSTANTIATE_TEST_SUITE_P(Reads, AfterReductionFailureTest,
                         ::testing::Values(eFailure::kClock, eFailure::kGrossSale,
                                           eFailure::kDownload));

// The incremental dump failing at its first, a middle or its last record request, on a build
// without and one with the record reading's start request: a return code, silence or a record
// shorter than its length. The run answers 1 with the cause in the status record and the log and
// generates nothing; the file holds whole blocks of the records read before the failure, never
// the failed one; the next run, the printer answering, completes it to the whole memory.
TEST_F(AfterReductionTest, AFailingRecordLeavesWholeBlocksAndTheNextRunCompletesTheDump) {
  enum class eFault { kReturnCode, kSilence, kShortRecord };
  App().stSettings_.bCAT52 = 1;
  // The offsets at which the dump's blocks end.
  std::vector<size_t> ends = {0};
  for (size_t n = 0; n + 14 <= m_sDump.size();) {
    n += 14 + (static_cast<uint8_t>(m_sDump[n + 12]) | static_cast<uint8_t>(m_sDump[n + 13]) << 8);
    ends.push_back(n);
  }
  ASSERT_EQ(ends.back(), m_sDump.size());
  auto records = [&] {
    int iCount = 0;
    for (const std::string& sName : Requests()) iCount += sName.rfind("0911", 0) == 0 ? 1 : 0;
    return iCount;
  };
  for (const char* szBuild : {"287", "300"}) {
    SCOPED_TRACE(szBuild);
    Printer(szBuild, "RQ-P59 RIDI");
    m_memory.Install(m_sim);
    Env()->DeleteFile(m_env.Host(m_sIncrement));
    Requests();
    ASSERT_EQ(Runs().iGenerateFilesAfterReducaoZ(AfterReductionRecord()), 0);
    ASSERT_EQ(FileBytes(m_sIncrement), m_sDump);
    const int iRequests = records();
    ASSERT_GE(iRequests, 3);
    for (int iAt : {1, (iRequests + 1) / 2, iRequests}) {
      for (eFault eKind : {eFault::kReturnCode, eFault::kSilence, eFault::kShortRecord}) {
        SCOPED_TRACE("fault " + std::to_string(static_cast<int>(eKind)) + " from request " +
                     std::to_string(iAt) + " of " + std::to_string(iRequests));
        Env()->DeleteFile(m_env.Host(m_sIncrement));
        auto pSeen = std::make_shared<int>(0);
        m_sim.SetHandler([this, pSeen, iAt, eKind](const stSimRequest& request)
                             -> std::optional<stSimReply> {
          std::optional<stSimReply> reply = m_memory.Answer(request);
          if (request.wCommand != 0x0911 || ++*pSeen < iAt) return reply;
          stSimReply faulty;
          switch (eKind) {
            case eFault::kReturnCode:
              faulty.wReturnCode = 0x0104;
              return faulty;
            case eFault::kSilence:
              faulty.eFault = eSimFault::kSilence;
              return faulty;
            case eFault::kShortRecord:
              break;
          }
          // The record's data cut to half; a record without data (the end) loses its fields.
          if (reply.has_value() && !reply->data.empty()) {
            if (reply->data.back().size() >= 2) {
              reply->data.back().resize(reply->data.back().size() / 2);
            } else {
              reply->data.clear();
            }
          }
          return reply;
        });
        Requests();
        NewLogLines();
        m_journal.calls.clear();
        EXPECT_EQ(Runs().iGenerateFilesAfterReducaoZ(AfterReductionRecord()), 1);
        const stLastStatus status = App().LastStatus();
        switch (eKind) {
          case eFault::kReturnCode:
            EXPECT_EQ(status.iReturnCode, 0x0104);
            break;
          case eFault::kSilence:
            EXPECT_NE(status.iLinkResult, 0);
            break;
          case eFault::kShortRecord:
            EXPECT_EQ(status.iLinkResult, 12);
            break;
        }
        bool bReason = false;
        for (const std::string& sLine : NewLogLines()) {
          if (sLine.find("Dump incremental da MF: registro") != std::string::npos) bReason = true;
        }
        // The start request of the later build fails before any record.
        EXPECT_TRUE(bReason || (iAt == 1 && std::string(szBuild) == "300"));
        EXPECT_TRUE(Calls("GenerateFiles").empty());
        const std::string sKept = Exists(m_sIncrement) ? FileBytes(m_sIncrement) : "";
        EXPECT_EQ(m_sDump.compare(0, sKept.size(), sKept), 0) << "the records read, as read";
        EXPECT_NE(std::find(ends.begin(), ends.end(), sKept.size()), ends.end())
            << "whole blocks only";
        EXPECT_LE(records(), iAt + 3) << "no record asked after the failing one";

        m_memory.Install(m_sim);
        ASSERT_EQ(Runs().iGenerateFilesAfterReducaoZ(AfterReductionRecord()), 0);
        EXPECT_EQ(FileBytes(m_sIncrement), m_sDump) << "completed whole";
        EXPECT_EQ(Calls("GenerateFiles").size(), 1u);
      }
    }
  }
}

// The memory run behind the rebuild, answered by the test: its arguments kept, its result set.
class CRunAnswered : public CMemoryRuns {
 public:
  using CMemoryRuns::CMemoryRuns;
  int iObterDadosMFMFD(const char* szStart, const char* szEnd, int iRangeType, int iMirror,
                       int iCotepe, int iSintegraSped, const char* szPrefix,
                       char* szProgress) override {
    char szCall[512];
    std::snprintf(szCall, sizeof szCall, "%s|%s|%d|%d|%d|%d|%s|%s", szStart, szEnd, iRangeType,
                  iMirror, iCotepe, iSintegraSped, szPrefix, szProgress ? "progress" : "-");
    calls.push_back(szCall);
    return iResult;
  }
  std::vector<std::string> calls;
  int iResult = 0;
};

class MirrorRebuildTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    m_pAnswered = std::make_unique<CRunAnswered>(App());
    App().pMemoryRuns = m_pAnswered.get();
    LogOn();
    ASSERT_EQ(App().iBuildPrinterPath(), 0);
    m_sFolder = App().szPrinterFolder;
    // An earlier reduction's file, with the printer's serial number where it belongs.
    stReductionData earlier{};
    std::snprintf(earlier.szReductionDate, sizeof earlier.szReductionDate, "01012020");
    ASSERT_EQ(App().iWriteReductionData(earlier), 0);
    m_sEarlier = DataFile();
    m_sSerial = m_sEarlier.substr(kReductionSerialOffset, kReductionSerialWidth);
    NewLogLines();
  }
  void TearDown() override {
    App().pMemoryRuns = m_pRuns.get();
    m_pAnswered.reset();
    DownloadsTest::TearDown();
  }
  void WriteMirror(const Lines& lines) {
    std::string sText;
    for (const std::string& sLine : lines) sText += sLine + "\r\n";
    WriteFile(m_sFolder + "RZ_ESP.txt", sText);
  }
  std::string DataFile() { return FileBytes(m_sFolder + "LReductionData.dat"); }
  bool bLogged(const std::string& sLine) {
    const std::vector<std::string> lines = NewLogLines();
    return std::find(lines.begin(), lines.end(), sLine) != lines.end();
  }

  std::unique_ptr<CRunAnswered> m_pAnswered;
  std::string m_sFolder;
  std::string m_sEarlier;
  std::string m_sSerial;
};

TEST_F(MirrorRebuildTest, TheRunsMirrorBecomesTheFileInEachLayout) {
  for (char cLayout : {'A', 'B', 'C'}) {
    SCOPED_TRACE(cLayout);
    m_pAnswered->calls.clear();
    const Lines lines = Document(cLayout, SoldDay());
    WriteMirror(lines);
    ASSERT_EQ(App().pMemoryRuns->iWriteReductionDataFromMirror("001301"), 0);
    // One COO-to-COO run printing the whole mirror with the prefix "RZ" in the printer folder.
    EXPECT_EQ(m_pAnswered->calls,
              std::vector<std::string>{"001301|001301|2|255|0|0|" + m_sFolder + "RZ|-"});
    CReductionMirrorReader reader;
    for (const std::string& sLine : lines) reader.ReadLine(sLine);
    reader.Finish();
    const std::string sFile = DataFile();
    ASSERT_EQ(sFile.size(), kReductionLineSize);
    EXPECT_EQ(sFile, ReductionDataLine(reader.Record(), m_sSerial));
    EXPECT_EQ(sFile.substr(0, 14), "13032024123456");
    EXPECT_EQ(sFile.substr(kReductionCounterOffset, 6), "000012");
    EXPECT_TRUE(bLogged("ARQUIVO LReductionData.dat CRIADO COM SUCESSO VIA ESPELHO"));
  }
}

TEST_F(MirrorRebuildTest, AFailedRunOrAMissingMirrorLeavesTheEarlierFile) {
  WriteMirror(Document('A', SoldDay()));
  m_pAnswered->iResult = 1;
  EXPECT_EQ(App().pMemoryRuns->iWriteReductionDataFromMirror("001301"), 1);
  EXPECT_EQ(DataFile(), m_sEarlier);

  m_pAnswered->iResult = 0;
  ASSERT_TRUE(Env()->DeleteFile(m_env.Host(m_sFolder + "RZ_ESP.txt")));
  EXPECT_EQ(App().pMemoryRuns->iWriteReductionDataFromMirror("001301"), 1);
  EXPECT_EQ(DataFile(), m_sEarlier);
  EXPECT_TRUE(bLogged("ERRO AO ABRIR ESPELHO"));
}

}  // namespace
}  // namespace norvane::test
