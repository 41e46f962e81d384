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
#include "support/mf_dump_builder.h"
#include "support/mfd_dump_builder.h"
#include "support/regcheck/regcheck.h"

namespace norvane::test {
namespace {

const std::string kSerial = "KO000000000000000001";
const std::string kEndPattern("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12);
const int kDay1 = MfdDayNumber(2024, 3, 4);

// Two days of the builder's default generation: a day opening, two coupons and a Z each.
struct stPrinterDays {
  std::string sTapeHead;  // what comes before the first document
  std::vector<stSimTapeDocument> documents;
  std::string sMfDump;
};

stPrinterDays TwoDays() {
  stPrinterDays days;
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.EcfIdentification({kDay1, 100}).UserIdentification({kDay1, 110});
  days.sTapeHead = b.Data();
  size_t nAt = b.Data().size();
  auto take = [&](int iCrz) {
    const stLedgerDocument& doc = b.Ledger().documents.back();
    days.documents.push_back({doc.counters.iCoo, iCrz, doc.iStartDay, b.Data().substr(nAt)});
    nAt = b.Data().size();
  };
  for (int i = 0; i < 2; ++i) {
    const int iDay = kDay1 + i;
    b.DayOpening({iDay, 28800}, {iDay, 28801});
    take(i + 1);
    for (int c = 0; c < 2; ++c) {
      stMfdItem item;
      item.sTax = "Ta";
      item.llUnitPrice = 250 + c;
      item.llQuantity = 1000;
      item.sCode = "100" + std::to_string(c);
      item.sDescription = "PRODUTO";
      b.BeginCupom({iDay, 30000 + c * 100}).Item(item).Payment(1, 500).EndCupom({iDay, 30050 + c * 100});
      take(i + 1);
    }
    b.ReducaoZ({iDay, 70000}, {iDay, 70001});
    take(i + 1);
  }

  CMfScenario mf(eMfGeneration::Default);
  stMfIdentification id;
  id.sSerial = kSerial;
  id.sModel = "RQ-P59 RIDI";
  mf.Add(id, static_cast<uint32_t>(kDay1 - 30), 3600);
  stMfUser u;
  u.sCnpj = "12345678000190";
  u.sIe = "111222333444";
  u.gtWord = "ABCDEFGHIJ";
  u.ucDecimals = 0x32;
  mf.Add(u, static_cast<uint32_t>(kDay1 - 30), 7200);
  for (uint32_t uCrz = 1; uCrz <= 2; ++uCrz) {
    stMfReduction r;
    r.uCrz = uCrz;
    r.uCoo = static_cast<uint32_t>(days.documents[uCrz * 4 - 1].iCoo);
    r.uCro = 1;
    r.llGross = 1001;
    stMfRate rate;
    rate.iHundredths = 1800;
    rate.llAmount = 1001;
    r.rates = {rate};
    mf.Add(r, static_cast<uint32_t>(kDay1) + uCrz - 1, 70000);
  }
  days.sMfDump = mf.Marker().Dump();
  return days;
}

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
    m_days = TwoDays();
    WriteFile("\\ref\\mf.bin", m_days.sMfDump);
    m_memory.SetFiscalMemory(FiscalMemoryOf(m_days.sMfDump));
    stSimRangeMemory range;
    range.iGeneration = 2;
    range.sPreamble = m_days.sTapeHead;
    range.documents = m_days.documents;
    range.bTextHeader = true;
    m_memory.SetRangeMemory(range);
    // The whole tape as a range dump of every document, for the run over the builders' dumps.
    std::string sTape = "MFD000DATA0101200001012038" + m_days.sTapeHead;
    for (const stSimTapeDocument& doc : m_days.documents) sTape += doc.bytes;
    WriteFile("\\ref\\mfd.bin", sTape + kEndPattern + std::string(404, '\0'));
  }

  // The fiscal memory the simulator serves: the dump's records, split back from its bytes.
  static stSimFiscalMemory FiscalMemoryOf(const std::string& sDump) {
    stSimFiscalMemory sim;
    size_t nAt = 0;
    while (nAt + 14 <= sDump.size() && sDump.compare(nAt, 4, "KOMM") != 0) {
      auto le = [&](size_t n, int iBytes) {
        uint32_t u = 0;
        for (int i = iBytes - 1; i >= 0; --i) u = u * 256 + static_cast<unsigned char>(sDump[n + i]);
        return u;
      };
      const uint32_t uLength = le(nAt + 12, 2);
      sim.records.push_back({static_cast<uint16_t>(le(nAt, 4)), static_cast<uint16_t>(le(nAt + 4, 4)),
                             le(nAt + 8, 4), sDump.substr(nAt + 14, uLength)});
      nAt += 14 + uLength;
    }
    sim.closing = "KOMM";
    return sim;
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

  stPrinterDays m_days;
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
namespace {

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
  EXPECT_TRUE(bLogged(lines, "ERRO AO EFETUAR O DOWNLOAD"));
  EXPECT_TRUE(bLogged(lines, "SEGUNDA TENTATIVA"));
  EXPECT_NE(std::find(trace.begin(), trace.end(), "0940"), trace.end()) << "the second job by COO";
  EXPECT_TRUE(Exists("\\out\\second_ESP.txt"));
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

}  // namespace
}  // namespace norvane::test
