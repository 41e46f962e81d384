// The generation run over a prepared job: both dumps of a printer through the reader and the
// parser of their generation into one file generator, every output read back by the checker and
// compared with the builders' ledgers; a dump not read to its end leaves no output.
#include <string>
#include <vector>

#include "downloads/generation_run_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Out = CFiscalFileGenerator;
using regcheck::eKind;
using regcheck::stCheckResult;

// The mirror the detail-tape parser alone makes of the dump over the same range: what the run's
// mirror must hold byte for byte.
std::string ParserMirror(eMfdGeneration eGen, const char* szDump, int32_t iStart, int32_t iEnd) {
  const char* szPrefix = "\\out\\reference";
  Out g(eGen == eMfdGeneration::Gen3 ? 3 : 2);
  g.iSetRange(iStart, iEnd, 0);
  g.iSetMirrorMask(0xFF);
  EXPECT_EQ(g.iOpenOutputs(szPrefix, "\\out\\"), 0);
  if (eGen == eMfdGeneration::Gen3) {
    EXPECT_EQ(CMfdReader3::iRun(&g, szDump, 1), 0);
  } else {
    EXPECT_EQ(CMfdReader::iRun(&g, szDump, 1), 0);
  }
  EXPECT_EQ(g.iCloseOutputs(szPrefix, "", ""), 0);
  const std::string sMirror = ReadFileBytes(Env()->Root() + "/out/reference_ESP.txt");
  Env()->DeleteFile(Env()->Root() + "/out/reference_ESP.txt");
  return sMirror;
}

// The fiscal memory's reduction.
const stMfReduction& MemoryReduction(const CMfScenario& s) {
  for (const stMfLedgerEntry& e : s.Ledger()) {
    if (const auto* p = std::get_if<stMfReduction>(&e.record)) return *p;
  }
  static const stMfReduction kNone;
  ADD_FAILURE() << "no reduction";
  return kNone;
}

TEST_F(GenerationRunTest, DefaultGenerationPairGivesEveryFileCheckedAgainstTheLedgers) {
  const CMfdDumpBuilder& tape = TapeDay(eMfdGeneration::Default);
  const CMfScenario memory = PairFiscalMemory(eMfGeneration::Default, tape, "RQ-P59 KX");
  FiscalMemory(memory);
  const std::string sDay = Dmy(kFilesDay);
  // PAF-ECF with Ato COTEPE type 3: both memories.
  stMfMfdJob job = CallerJob(kRangeDates, sDay.c_str(), sDay.c_str(), 8 + 3, kEveryMirrorAndXml,
                             kEverySintegraAndSped);
  ASSERT_EQ(job.stMfIdent.iGeneration, 1);
  std::snprintf(job.szCounters, sizeof job.szCounters, "%s",
                "000321000045000007000012000000000000000003000044000000000001000000000000000000000000");
  std::snprintf(job.szGT, sizeof job.szGT, "%s", "000000000001234567");
  std::snprintf(job.szDateTime, sizeof job.szDateTime, "%s", "05032024091502");

  ASSERT_EQ(Runs().iProcessMemories(job), 0);

  const stCheckResult ctp = Checked(Out::kOutCotepe, eKind::kCotepe);
  EXPECT_EQ(ctp.First("E01").Trimmed("serial"), kPairSerial);
  EXPECT_EQ(ctp.First("E01").Text("first date"), Ymd(kFilesDay));
  EXPECT_EQ(ctp.First("E01").Text("last date"), Ymd(kFilesDay));
  // E11 from the job's counters: CRZ, CRO, COO, GNF, CCF, GRG and CFD by their places.
  ASSERT_EQ(ctp.Records("E11").size(), 1u);
  const auto& e11 = ctp.First("E11");
  EXPECT_EQ(e11.Text("CRZ"), "000045");
  EXPECT_EQ(e11.Text("CRO"), "000007");
  EXPECT_EQ(e11.Value("COO"), 321);
  EXPECT_EQ(e11.Value("GNF"), 12);
  EXPECT_EQ(e11.Value("CCF"), 44);
  EXPECT_EQ(e11.Value("GRG"), 3);
  EXPECT_EQ(e11.Text("CFD"), "000001");
  EXPECT_EQ(e11.Text("sixth counter"), "000000");
  EXPECT_EQ(e11.Text("grand total"), "000000000001234567");
  EXPECT_EQ(e11.Text("date"), "20240305");
  EXPECT_EQ(e11.Text("time"), "091502");
  // The fiscal memory's reduction and the tape's documents in one file.
  ASSERT_EQ(ctp.Records("E12").size(), 1u);
  const stMfReduction& z = MemoryReduction(memory);
  EXPECT_EQ(ctp.First("E12").Value("CRZ"), z.uCrz);
  EXPECT_EQ(ctp.First("E12").Value("COO"), z.uCoo);
  EXPECT_EQ(ctp.First("E12").Text("movement date"), Ymd(kFilesDay));
  EXPECT_EQ(ctp.Records("E14").size(), LedgerDocs(tape, kDocCupom).size());
  EXPECT_EQ(ctp.Records("E19").size(), LedgerDocs(tape, kDocNaoFiscal).size());

  const stCheckResult paf = Checked(Out::kOutPaf, eKind::kPaf);
  EXPECT_EQ(paf.Records("R04").size(), LedgerDocs(tape, kDocCupom).size());
  EXPECT_EQ(paf.Records("R02").size(), 1u);
  Checked(Out::kOutSintegra, eKind::kSintegra);
  Checked(Out::kOutSped, eKind::kSped);
  ExpectXmlCouponsOfLedger(tape);
  EXPECT_EQ(Output(Out::kOutMirror), ParserMirror(eMfdGeneration::Default, kMfdDumpPath, kFilesDay, kFilesDay));
  // The record files of the split go with the run.
  EXPECT_TRUE(FilesIn(job.stPaths.szTempFilesKorvaPrinterPath).empty());
}

// Lines of the log that hold the text.
std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& sText) {
  std::vector<std::string> found;
  for (const std::string& s : lines) {
    if (s.find(sText) != std::string::npos) found.push_back(s);
  }
  return found;
}

// A dump not read to its end gives 1, leaves no output under the prefix nor a working file of
// the outputs, and says in the log where it stopped; a cut detail tape also leaves its report.
TEST_F(GenerationRunTest, ADumpNotReadToItsEndLeavesNoOutput) {
  LogOn();
  const CMfdDumpBuilder& tape = TapeDay(eMfdGeneration::Default);
  const CMfScenario memory = PairFiscalMemory(eMfGeneration::Default, tape, "RQ-P59 KX");
  const std::string sDay = Dmy(kFilesDay);
  const std::string sConsumer = "JOS\x90 DE TAL";  // in the first coupon, in code page 850
  const size_t nInCoupon = tape.Data().find(sConsumer);
  ASSERT_NE(nInCoupon, std::string::npos);

  struct stCase {
    const char* szName;
    std::string sMf, sMfd;
    const char* szLogged;
  };
  const std::string sCutMemory = memory.Dump().substr(0, memory.Dump().size() - 12);
  const stCase kCases[] = {
      {"detail tape cut inside a coupon", memory.Dump(), tape.Data().substr(0, nInCoupon + 4),
       "n\xE3o lido por inteiro (registro ileg\xEDvel na posi\xE7\xE3o"},
      {"fiscal memory cut inside a block", sCutMemory, tape.Data(), "final danificado na posi\xE7\xE3o 312"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    WriteFile(kMfDumpPath, c.sMf);
    WriteFile(kMfdDumpPath, c.sMfd);
    stMfMfdJob job = CallerJob(kRangeDates, sDay.c_str(), sDay.c_str(), 8 + 3, kEveryMirrorAndXml,
                               kEverySintegraAndSped);
    NewLogLines();
    EXPECT_EQ(Runs().iProcessMemories(job), 1);
    EXPECT_TRUE(FilesIn("\\out").empty());
    EXPECT_TRUE(FilesIn(job.stPaths.szTempFilesKorvaPrinterPath).empty());
    const auto logged = LinesWith(NewLogLines(), c.szLogged);
    ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
    EXPECT_NE(logged[0].find(c.sMfd.size() < tape.Data().size() ? kMfdDumpPath : kMfDumpPath),
              std::string::npos)
        << logged[0];
  }
  EXPECT_TRUE(Exists("\\dumps\\dump_mfd.txt"));
}

// A whole detail-tape dump is read again from the printer by COO range into "temp_serial.bin"
// before any output exists: a reading the printer refuses ends the run with nothing made.
TEST_F(GenerationRunTest, AWholeTapeIsReadAgainFromThePrinterFirst) {
  Printer("300", "RQ-P59 DIDOZ");
  CMfdDumpBuilder tape(eMfdGeneration::Gen3);
  tape.Gen3Header('4').EcfIdentification(At(100)).UserIdentification(At(110));
  WriteFilesDay(tape, kFilesDay, false);
  tape.EndErased().KeyedTextTables(false);
  WriteFile(kMfdDumpPath, tape.Data());
  stMfMfdJob job = CallerJob(kRangeDates, "04032024", "04032024", 2, 0xFF, 0, "", kMfdDumpPath);
  ASSERT_EQ(job.bWholeMFD, 1);
  Requests();
  EXPECT_NE(Runs().iProcessMemories(job), 0);
  std::vector<std::string> readings;
  for (const std::string& name : Requests()) {
    if (name.compare(0, 3, "094") == 0) readings.push_back(name);
  }
  EXPECT_FALSE(readings.empty());
  EXPECT_TRUE(FilesIn("\\out").empty());
  EXPECT_FALSE(Exists(std::string(job.stPaths.szTempFilesKorvaPrinterPath) + "temp_serial.bin"));
}

}  // namespace
}  // namespace norvane::test
