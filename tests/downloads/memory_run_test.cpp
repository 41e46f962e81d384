// KORVA_Obter_Dados_MF_MFD_Progresso through the C interface against the pseudo-terminal
// simulator holding a printer of two days (fiscal memory and detail tape written by the
// builders): the files of date, CRZ and COO ranges equal to those of the generation run over
// the builders' dumps, the checker's verdict, the progress and the request trace; the second
// attempt, the no-movement mirror, the signatures, the extended pass and the download again by
// range after a failed whole-dump run.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "downloads/throwaway_key.h"
#include "frame/day_numbers.h"
#include "norvane.h"
#include "sim/sim_printer_days.h"
#include "support/mf_dump_builder.h"
#include "support/mfd_dump_builder.h"
#include "support/regcheck/regcheck.h"
#include "support/temp_swap_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

const std::string kSerial = "KO000000000000000001";
const std::string kRefused0915 =
    "Impressora recusou o comando: codigo de retorno 0915 (Leitura da Memoria Fiscal  intervalo de "
    "data invalido)";
const std::string kEndPattern("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12);

class MemoryRunTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\out")));
    ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\ref")));
    LogOn();
    Printer("300", "RQ-P59 RIDI");
    stSimPrinterState state;
    state.sBuild = "300";
    state.sModel = "RQ-P59 RIDI";
    state.sSerial = kSerial;
    state.counters = {"000009", "000002", "000001", "000000", "000000", "000000", "000000",
                      "000008", "000000", "000001", "000000", "000000", "000000", "000000"};
    m_memory.SetState(state);
    m_days = SimPrinterDays();
    WriteFile("\\ref\\mf.bin", m_days.sMfDump);
    m_memory.SetFiscalMemory(SimFiscalMemoryOfDump(m_days.sMfDump));
    m_memory.SetRangeMemory(SimRangeMemoryOf(m_days));
    // The whole tape as a range dump of every document, for the run over the builders' dumps.
    std::string sTape = "MFD000DATA0101200001012038" + m_days.sTapeHead;
    for (const stSimTapeDocument& doc : m_days.documents) sTape += doc.bytes;
    WriteFile("\\ref\\mfd.bin", sTape + kEndPattern + std::string(404, '\0'));
  }

  int Run(const char* szStart, const char* szEnd, int iType, int iMirror, int iCotepe, int iSin,
          const std::string& sPrefix, char* szProgress = nullptr) {
    return KORVA_Obter_Dados_MF_MFD_Progresso(szStart, szEnd, iType, iMirror, iCotepe, iSin,
                                              m_env.Host(sPrefix).c_str(), szProgress);
  }

  // The same outputs from the builders' dumps through the generation run, the printer's
  // counters, grand total and clock in the job as the download put them there.
  int Reference(const char* szStart, const char* szEnd, int iType, int iMirror, int iCotepe, int iSin,
                const std::string& sPrefix) {
    stMfMfdJob job;
    std::snprintf(job.szStart, sizeof job.szStart, "%s", szStart);
    std::snprintf(job.szEnd, sizeof job.szEnd, "%s", szEnd);
    std::snprintf(job.szPrefix, sizeof job.szPrefix, "%s", m_env.Host(sPrefix).c_str());
    std::snprintf(job.szMfPath, sizeof job.szMfPath, "%s", m_env.Host("\\ref\\mf.bin").c_str());
    std::snprintf(job.szMfdPath, sizeof job.szMfdPath, "%s", m_env.Host("\\ref\\mfd.bin").c_str());
    job.iRangeType = iType;
    job.iCtpKind = iCotepe;
    job.iEspKind = iMirror;
    job.iSinKind = iSin;
    job.bCallerFiles = 1;
    if (Runs().iPrepareMFMFDJob(job) != 0) return -1;
    std::snprintf(job.szCounters, sizeof job.szCounters, "%s",
                  "000009000002000001000000000000000000000000000008000000000001000000000000000000000000");
    std::snprintf(job.szGT, sizeof job.szGT, "%s", "000000000000012345");
    const stLocalTime now = Env()->Now();
    std::snprintf(job.szDateTime, sizeof job.szDateTime, "%02d%02d%04d%02d%02d%02d", now.iDay,
                  now.iMonth, now.iYear, now.iHour, now.iMinute, now.iSecond);
    if (App().iGetPaths(&job.stPaths) != 0) return -1;
    return Runs().iProcessMemories(job);
  }

  std::vector<std::string> Trace() {
    std::vector<std::string> names;
    for (const std::string& name : Requests()) {
      const std::string sCommand = name.substr(0, 4);
      if (sCommand == "0911" || sCommand == "090E" || sCommand.compare(0, 3, "094") == 0) {
        if (names.empty() || names.back() != sCommand) names.push_back(sCommand);
      }
    }
    return names;
  }

  stSimPrinterDays m_days;
};

const char* const kSuffixes[] = {"_CTP.txt", "_ESP.txt", "_.xml", "_SIN.txt", "_SPED.txt", "_PAF.txt"};

TEST_F(MemoryRunTest, DateAndCrzRangesGiveTheFilesOfTheBuildersDumps) {
  const struct {
    const char* szName;
    std::string sStart, sEnd;
    int iType, iMirror, iCotepe, iSin;
    std::vector<std::string> trace;  // memory requests in order, repeats folded
  } kCases[] = {
      {"dates", "05032024", "05032024", 0, 0xFF, 3, 0, {"0911", "0942", "0940"}},
      {"CRZ", "1", "2", 1, 0xFF, 3, 0, {"0911", "0943", "0940"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.szName);
    char szProgress[12] = "";
    Requests();
    ASSERT_EQ(Run(c.sStart.c_str(), c.sEnd.c_str(), c.iType, c.iMirror, c.iCotepe, c.iSin, "\\out\\run",
                  szProgress),
              0);
    EXPECT_EQ(Trace(), c.trace) << "both memories by range, never the whole tape";
    const int iProgress = std::atoi(szProgress);
    EXPECT_GE(iProgress, 0);
    EXPECT_LE(iProgress, 9999);
    ASSERT_EQ(Reference(c.sStart.c_str(), c.sEnd.c_str(), c.iType, c.iMirror, c.iCotepe, c.iSin,
                        "\\ref\\run"),
              0);
    int iCompared = 0;
    for (const char* szSuffix : kSuffixes) {
      const bool bMade = Exists(std::string("\\out\\run") + szSuffix);
      EXPECT_EQ(bMade, Exists(std::string("\\ref\\run") + szSuffix)) << szSuffix;
      if (!bMade) continue;
      ++iCompared;
      EXPECT_EQ(FileBytes(std::string("\\out\\run") + szSuffix), FileBytes(std::string("\\ref\\run") + szSuffix))
          << szSuffix;
      Env()->DeleteFile(m_env.Host(std::string("\\out\\run") + szSuffix));
      Env()->DeleteFile(m_env.Host(std::string("\\ref\\run") + szSuffix));
    }
    EXPECT_EQ(iCompared, 2) << "the mirror and the Ato COTEPE file";
  }
}

// The progress entry: a default-generation reading's blocks name no range of documents, so its
// progress stays at 0 to the end of a complete run; a null progress is accepted, nothing
// written, and gives the same files.
TEST_F(MemoryRunTest, DefaultGenerationProgressStaysAtZeroAndANullOneIsAccepted) {
  char szProgress[12] = "x";
  ASSERT_EQ(Run("04032024", "05032024", kRangeDates, 0xFF, 3, 0, "\\out\\shown", szProgress), 0);
  EXPECT_STREQ(szProgress, "0");
  ASSERT_EQ(Run("04032024", "05032024", kRangeDates, 0xFF, 3, 0, "\\out\\none", nullptr), 0);
  for (const char* szSuffix : {"_CTP.txt", "_ESP.txt"}) {
    SCOPED_TRACE(szSuffix);
    const std::string sShown = FileBytes(std::string("\\out\\shown") + szSuffix);
    EXPECT_FALSE(sShown.empty());
    EXPECT_EQ(FileBytes(std::string("\\out\\none") + szSuffix), sShown);
  }
}

// The reading by COO with the last document's date: the mirror of the range's documents.
TEST_F(MemoryRunTest, CooRangeWritesTheMirrorOfItsDocuments) {
  const std::string sFirst = std::to_string(m_days.documents[1].iCoo);
  const std::string sLast = std::to_string(m_days.documents[2].iCoo);
  Requests();
  ASSERT_EQ(Run(sFirst.c_str(), sLast.c_str(), kRangeCoo, 0xFF, 0, 0, "\\out\\coo"), 0);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"0941", "0940"}));
  const std::string sMirror = FileBytes("\\out\\coo_ESP.txt");
  EXPECT_NE(sMirror.find("CUPOM FISCAL"), std::string::npos) << sMirror;
  EXPECT_FALSE(Exists("\\out\\coo_CTP.txt"));
  // An Ato COTEPE file is refused for a COO range.
  EXPECT_EQ(Run(sFirst.c_str(), sLast.c_str(), kRangeCoo, 0xFF, 3, 0, "\\out\\coo"), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0903);
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class MemoryRunAttemptsTest : public MemoryRunTest {
 protected:
  // The day open (state "1") on another day; the current COO is the last coupon's.
  void DayOpenElsewhere() {
    m_sim.SetReply(0x080A, 0x0000,
                   Reply({"01042024", "080000", "ABC", "12", "1", "22", "333", "4444", "55555",
                          "1234567", "S", "N", "N"}));
    stSimPrinterState state;
    state.sBuild = m_sBuild;
    state.sModel = "RQ-P59 RIDI";
    state.sSerial = kSerial;
    char szCoo[8];
    std::snprintf(szCoo, sizeof szCoo, "%06d", m_days.documents[6].iCoo);
    state.counters = std::vector<std::string>(14, "000001");
    state.counters[0] = szCoo;
    state.iTapeUsed = 500000;  // a full tape: the second job's estimate takes the range
    m_memory.SetState(state);
    m_memory.FailCommand(0x0942, 0x0915);
  }
  bool bLogged(const std::vector<std::string>& lines, const std::string& sText) {
    for (const std::string& s : lines) {
      if (s.find(sText) != std::string::npos) return true;
    }
    return false;
  }
  std::string m_sBuild = "300";
};

TEST_F(MemoryRunAttemptsTest, RefusedReadingGivesTheFilesOfTheSecondJob) {
  DayOpenElsewhere();
  NewLogLines();
  ASSERT_EQ(Run("05032024", "05032024", kRangeDates, 0xFF, 0, 0, "\\out\\second"), 0);
  const std::vector<std::string> trace = Trace();
  ASSERT_FALSE(trace.empty());
  EXPECT_NE(std::find(trace.begin(), trace.end(), "0942"), trace.end()) << "the refused reading";
  const std::vector<std::string> lines = NewLogLines();
  // The refusal named right after the first attempt's line, before the second attempt.
  const auto error = std::find(lines.begin(), lines.end(), "ERRO AO EFETUAR O DOWNLOAD");
  ASSERT_NE(error, lines.end());
  ASSERT_NE(error + 1, lines.end());
  EXPECT_EQ(error[1], kRefused0915);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kRefused0915), 1) << "the second job succeeded";
  EXPECT_TRUE(bLogged(lines, "SEGUNDA TENTATIVA"));
  EXPECT_NE(std::find(trace.begin(), trace.end(), "0940"), trace.end()) << "the second job by COO";
  EXPECT_TRUE(Exists("\\out\\second_ESP.txt"));
}

// Both attempts refused: each refusal is named, the first one's before the second attempt.
TEST_F(MemoryRunAttemptsTest, ARefusedSecondAttemptNamesItsReturnCodeToo) {
  DayOpenElsewhere();
  m_memory.FailCommand(0x0940, 0x0703);
  NewLogLines();
  EXPECT_EQ(Run("05032024", "05032024", kRangeDates, 0xFF, 0, 0, "\\out\\refused"), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0703);
  const std::vector<std::string> lines = NewLogLines();
  const auto second = std::find(lines.begin(), lines.end(),
                                "INICIANDO O DOWNLOAD DOS BINARIOS DA MEM\xD3RIAS - SEGUNDA TENTATIVA");
  ASSERT_NE(second, lines.end());
  EXPECT_NE(std::find(lines.begin(), second, kRefused0915), second);
  EXPECT_NE(std::find(second, lines.end(),
                      "Impressora recusou o comando: codigo de retorno 0703 (Intervalo invalido "
                      "para a leitura da MFD)"),
            lines.end());
  EXPECT_FALSE(Exists("\\out\\refused_ESP.txt"));
}

TEST_F(MemoryRunAttemptsTest, Build501WithoutMovementWritesTheOneLineMirror) {
  m_sBuild = "501";
  Printer("501", "RQ-P59 RIDI");
  DayOpenElsewhere();
  ASSERT_EQ(Run("05032024", "05032024", kRangeDates, 0xFF, 0, 0, "\\out\\none"), 0);
  EXPECT_EQ(FileBytes("\\out\\none_ESP.txt"),
            "-----N\xE3o existe movimento para o per\xEDodo solicitado.-----");
  // An Ato COTEPE kind asked keeps the files of the second job.
  ASSERT_EQ(Run("05032024", "05032024", kRangeDates, 0xFF, 2, 0, "\\out\\kept"), 0);
  EXPECT_TRUE(Exists("\\out\\kept_CTP.txt"));
}

TEST_F(MemoryRunTest, KindFiveAddsTheExtendedPassAndEadSignsWhatWasAsked) {
  InstallThrowawayEadKey(m_env);
  App().stSettings_.bEAD = 1;
  ASSERT_EQ(Run("04032024", "05032024", kRangeDates, 0xFF, 5, 0, "\\out\\k5"), 0);
  for (const char* szFile : {"\\out\\k5_CTP.txt", "\\out\\k5_ESP.txt"}) {
    SCOPED_TRACE(szFile);
    EXPECT_EQ(KORVA_Verificar_Assinatura_Digital(1, m_env.Host(szFile).c_str()), 0);
  }
  EXPECT_TRUE(Exists("\\out\\k5_Ampliado_CTP.txt"));
  EXPECT_FALSE(Exists("\\out\\k5_Ampliado_ESP.txt")) << "the extended pass makes the Ato COTEPE file alone";
  const auto type = [&](const char* szFile) {
    const regcheck::stCheckResult r = regcheck::CheckFile(regcheck::eKind::kCotepe, m_env.Host(szFile));
    for (const regcheck::stRecord& rec : r.records) {
      if (rec.sRegister == "E01") return rec.sLine;
    }
    return std::string();
  };
  EXPECT_FALSE(type("\\out\\k5_Ampliado_CTP.txt").empty());
  EXPECT_NE(FileBytes("\\out\\k5_CTP.txt"), FileBytes("\\out\\k5_Ampliado_CTP.txt"));

  // With BlockRegister on the Ato COTEPE file is left unsigned; the mirror is still signed.
  App().stSettings_.bBlockRegister = 1;
  ASSERT_EQ(Run("04032024", "05032024", kRangeDates, 0xFF, 3, 0, "\\out\\block"), 0);
  EXPECT_EQ(FileBytes("\\out\\block_CTP.txt").find("\r\nEAD"), std::string::npos);
  EXPECT_EQ(KORVA_Verificar_Assinatura_Digital(1, m_env.Host("\\out\\block_ESP.txt").c_str()), 0);
}

// A memory run signs its files through the temporaries it holds, never opened again by name.
TEST_F(MemoryRunTest, WithEadTheFilesAreSignedThroughTheFilesHeldNeverByTheirNames) {
  InstallThrowawayEadKey(m_env);
  App().stSettings_.bEAD = 1;
  CTempSwapEnv swap(m_env);
  CScopedEnv scope(&swap);
  ASSERT_EQ(Run("04032024", "05032024", kRangeDates, 0xFF, 3, 0, "\\out\\held"), 0);
  EXPECT_EQ(swap.Swaps(), 0);
  for (const char* szFile : {"\\out\\held_CTP.txt", "\\out\\held_ESP.txt"}) {
    EXPECT_EQ(KORVA_Verificar_Assinatura_Digital(1, m_env.Host(szFile).c_str()), 0) << szFile;
  }
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The simulator's memory folder (what norvane_sim --memory serves) gives the same files as the
// memories set directly.
TEST_F(MemoryRunTest, TheSimulatorsMemoryFolderServesTheSameDays) {
  const std::string sFolder = m_env.Host("\\memory");
  ASSERT_TRUE(EnsureHostFolder(sFolder));
  std::string sError;
  ASSERT_TRUE(WriteRangeMemory(sFolder, SimRangeMemoryOf(m_days), sError)) << sError;
  WriteFile("\\memory\\mf.bin", m_days.sMfDump);
  WriteFile("\\memory\\memory.txt", "build 300\nmodel RQ-P59 RIDI\nserial " + m_days.sSerial +
                                        "\ntape_used 500000\ncapability 1\n");
  ASSERT_EQ(Run("04032024", "05032024", kRangeDates, 0xFF, 3, 0, "\\out\\direct"), 0);
  m_memory.SetRangeMemory({});
  m_memory.SetFiscalMemory({});
  ASSERT_TRUE(m_memory.LoadFolder(sFolder, sError)) << sError;
  ASSERT_EQ(Run("04032024", "05032024", kRangeDates, 0xFF, 3, 0, "\\out\\folder"), 0);
  // The folder's printer keeps the simulator's own counters: all but E11 is the same.
  const auto withoutE11 = [&](const std::string& sPath) {
    std::string sText = FileBytes(sPath);
    const size_t nAt = sText.find("\r\nE11");
    if (nAt != std::string::npos) sText.erase(nAt, sText.find("\r\n", nAt + 2) - nAt);
    return sText;
  };
  EXPECT_EQ(withoutE11("\\out\\folder_CTP.txt"), withoutE11("\\out\\direct_CTP.txt"));
  EXPECT_EQ(FileBytes("\\out\\folder_ESP.txt"), FileBytes("\\out\\direct_ESP.txt"));

  // A document line that runs past range.bin is refused with its reason.
  WriteFile("\\memory\\range.txt", "generation 2\ndocument 1 1 8829 999999\n");
  EXPECT_FALSE(m_memory.LoadFolder(sFolder, sError));
  EXPECT_NE(sError.find("range.txt"), std::string::npos) << sError;
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The last-reduction data rebuilt through the memory run on build 301: KORVA_Obter_Dados_Ultima_RZEX
// with the file of another reduction runs the mirror of the last reduction by COO; a run that
// fails leaves that file as it was.
class ReductionRebuildTest : public MemoryRunTest {
 protected:
  void SetUp() override {
    MemoryRunTest::SetUp();
    Printer("301", "RQ-P59 RIDI");
    stSimPrinterState state;
    state.sBuild = "301";
    state.sModel = "RQ-P59 RIDI";
    state.sSerial = kSerial;
    state.iTapeUsed = 500000;
    char szCoo[8];
    std::snprintf(szCoo, sizeof szCoo, "%06d", m_days.documents.back().iCoo);
    state.counters = std::vector<std::string>(14, "000000");
    state.counters[0] = szCoo;
    state.counters[1] = "000002";
    m_memory.SetState(state);
    // The day totals of the last reduction: field 2 its COO.
    std::vector<std::string> fields = {"1", szCoo, "7", "5000"};
    for (int i = 5; i <= 22; ++i) fields.push_back(std::to_string(i));
    fields.insert(fields.end(), {"05032024", "192641", "99"});
    m_sim.SetReply(0x090D, 0x0000, Reply(fields));
    ASSERT_EQ(App().iBuildPrinterPath(), 0);
    m_sDataFile = App().szPrinterFolder + std::string("LReductionData.dat");
  }
  std::string m_sDataFile;
};

TEST_F(ReductionRebuildTest, AFailedRunLeavesTheEarlierFile) {
  const std::string sOther = std::string(26, 'x') + "000001" + std::string(1487 - 32, 'x');
  WriteFile(m_sDataFile, sOther);
  m_memory.FailCommand(0x0941, 0x0915);
  m_memory.FailCommand(0x0940, 0x0915);
  char szOut[1488] = "";
  Requests();
  EXPECT_EQ(KORVA_Obter_Dados_Ultima_RZEX(szOut), 1);
  EXPECT_EQ(FileBytes(m_sDataFile), sOther);
  const std::vector<std::string> trace = Trace();
  EXPECT_NE(std::find(trace.begin(), trace.end(), "0941"), trace.end()) << "the run by COO was tried";
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// A generation run that fails once as a whole-dump run does, then runs for real.
class CWholeDumpFailsOnce : public CMemoryRuns {
 public:
  using CMemoryRuns::CMemoryRuns;
  int iProcessMemories(stMfMfdJob& job) override {
    ++iCalls;
    if (iCalls == 1) {
      job.bWholeMFD = 1;
      return 1;
    }
    return CMemoryRuns::iProcessMemories(job);
  }
  int iCalls = 0;
};

TEST_F(MemoryRunTest, AFailedWholeDumpRunIsDownloadedAgainByRange) {
  CWholeDumpFailsOnce runs(App());
  App().pMemoryRuns = &runs;
  NewLogLines();
  Requests();
  const int iResult = Run("04032024", "05032024", kRangeDates, 0xFF, 0, 0, "\\out\\again");
  App().pMemoryRuns = m_pRuns.get();
  ASSERT_EQ(iResult, 0);
  EXPECT_EQ(runs.iCalls, 2);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"0942", "0940", "0942", "0940"}))
      << "the detail tape by range both times";
  std::string sLog;
  for (const std::string& s : NewLogLines()) sLog += s + "\n";
  EXPECT_NE(sLog.find("PELA SEGUNDA VEZ - FOR\xC7" "ANDO SERIAL"), std::string::npos) << sLog;
  EXPECT_EQ(sLog.find("NA SEGUNDA TENTATIVA"), std::string::npos) << "the second run succeeded";
  EXPECT_NE(FileBytes("\\out\\again_ESP.txt").find("CUPOM FISCAL"), std::string::npos);
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The day open on the range's own date: the second job reads from the COO after the last
// reduction (from "LReductionData.dat") to the current COO, with the caller's date.
TEST_F(MemoryRunAttemptsTest, SameDayReadsFromTheLastReductionsNextCoo) {
  DayOpenElsewhere();
  m_sim.SetReply(0x080A, 0x0000,
                 Reply({"05032024", "080000", "ABC", "12", "1", "22", "333", "4444", "55555",
                        "1234567", "S", "N", "N"}));
  stSimPrinterState state;
  state.sBuild = "300";
  state.sModel = "RQ-P59 RIDI";
  state.sSerial = kSerial;
  state.iTapeUsed = 500000;
  state.counters = std::vector<std::string>(14, "000001");
  char szCoo[8];
  std::snprintf(szCoo, sizeof szCoo, "%06d", m_days.documents[6].iCoo);
  state.counters[0] = szCoo;
  m_memory.SetState(state);
  ASSERT_EQ(App().iBuildPrinterPath(), 0);
  // The last reduction (CRZ 1) closed with the day's fourth document.
  std::string sLine(1487, ' ');
  char szZ[8];
  std::snprintf(szZ, sizeof szZ, "%06d", m_days.documents[3].iCoo);
  sLine.replace(20, 6, szZ);
  sLine.replace(26, 6, "000001");
  sLine.replace(1167, 20, kSerial);
  WriteFile(App().szPrinterFolder + std::string("LReductionData.dat"), sLine);
  Requests();
  ASSERT_EQ(Run("05032024", "05032024", kRangeDates, 0xFF, 0, 0, "\\out\\today"), 0);
  std::vector<std::string> readings;
  for (const stSimRequest& request : m_sim.Requests()) {
    const std::string sName = RequestName(request);
    if (sName.compare(0, 4, "0941") == 0 || sName.compare(0, 4, "0940") == 0) readings.push_back(sName);
  }
  ASSERT_FALSE(readings.empty());
  // The day's documents after the reduction: its opening and both coupons.
  const std::string sMirror = FileBytes("\\out\\today_ESP.txt");
  EXPECT_NE(sMirror.find("CUPOM FISCAL"), std::string::npos) << sMirror.substr(0, 400);
  EXPECT_NE(sMirror.find("COO:" + std::string(szCoo)), std::string::npos) << "the current coupon";
}

}  // namespace
}  // namespace norvane::test
