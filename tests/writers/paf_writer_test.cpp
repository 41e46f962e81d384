// The PAF-ECF writer: identification, reductions and totalisers, other documents, assembly and
// the no-data notice.
#include "writers/paf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "frame/day_numbers.h"
#include "support/paf_records_builder.h"
#include "support/regcheck/regcheck.h"
#include "support/regulatory_records_builder.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using regcheck::eKind;

// Exercises a CPafWriter from Reset() and Open() to the finished output: identification,
// reductions with their totalisers, other documents, and the runs that fail or hold no reduction.
// Records are given between Open() and WriteR01(); Close() then puts the output together from
// temporary files, and WriteNoDataNotice() comes last. An "RZ" document decides the outcome,
// because without one the output is the notice alone. The tests read the bytes back from a test
// disk, by field name through the checker or as plain text, and several look for leftover
// temporary files.
const char kOut[] = "\\out\\run_PAF.txt";
const char kTemp[] = "\\tmp\\";
// The complete content of the output in a run without a reduction, compared byte for byte, so it
// has no line end. The \xE3 is a single byte in the output's character set.
const char kNotice[] = "N\xE3o existe jornada fiscal no intervalo solicitado.";

// Days from 2000-01-01 of a YYYYMMDD text.
int32_t iDayOf(const std::string& sYmd) {
  // Reorders the text to DDMMYYYY, the form the day function is given: "20240131" becomes
  // "31012024", which is day 8796. The text must have its eight characters.
  std::string sDmy = sYmd.substr(6, 2) + sYmd.substr(4, 2) + sYmd.substr(0, 4);
  return iDateToDayNumber(sDmy.c_str());
}

// The day number is passed separately because the record carries its date only as text.
void Other(CPafWriter& w, const stCtpOtherDocRecord& r, int32_t iDay) {
  w.OtherDocument(r.szSerial, r.bLetter, r.szModel, r.iCoo, r.iGnf, r.iGrg, r.iCdc,
                  r.szDenomination, r.szDate, r.szTime, iDay);
}

// The date text is fixed while iDay varies: R01 takes its first and last dates from the day
// number, which lets a test set them without changing the text.
void Rz(CPafWriter& w, int32_t iDay) {
  w.OtherDocument("SER", 0, "MOD", 1, 0, 0, 0, "RZ", "20240131", "235900", iDay);
}

// Unlike a full run, the finish here adds no fillers, so registers a test does not feed stay
// absent and Check() has to accept that.
class PafWriterTest : public ::testing::Test {
 protected:
  // Runs the finish of a run and gives back the output's bytes.
  std::string Finish(CPafWriter& w) {
    w.WriteR01();
    w.WriteR02();
    w.WriteR03();
    w.Close();
    w.WriteNoDataNotice();
    // By this point the output is complete, so a temporary file still in the folder means that the
    // writer failed to remove it.
    EXPECT_TRUE(disk.fs.Files(disk.fs.Host("\\tmp")).empty()) << "temporary files left";
    return disk.fs.Read(disk.fs.Host(kOut));
  }
  // Checks the file; these runs write some registers only, so the only findings allowed are
  // the missing lines of the others.
  static regcheck::stCheckResult Check(const std::string& sFile) {
    regcheck::stCheckResult r = regcheck::CheckBytes(eKind::kPaf, sFile);
    for (const auto& finding : r.findings) {
      // A missing R01 is still an error, as is a finding of another kind in a register that was
      // written. The loop goes on after a failure, so one run reports them together.
      bool bMissing = finding.sRule == "no line of this register" && finding.sRegister != "R01";
      EXPECT_TRUE(bMissing) << finding.ToString();
    }
    return r;
  }
  // Gives the first line without its line end, or the whole text if there is none.
  static std::string R01Of(const std::string& sFile) { return sFile.substr(0, sFile.find("\r\n")); }

  test::CWriterDisk disk;
};

// The canonical day and the next, fed as the fiscal memory and the detail tape give them, with
// a third reduction known only from the detail tape.
TEST_F(PafWriterTest, ARunWritesIdentificationReductionsTotalisersAndOtherDocuments) {
  test::stFiscalRun run = test::TwoDaysTwoMonths();
  CPafWriter w(3000);
  w.Reset(0, 0, 0);
  w.Open(kOut, kTemp);
  w.SetEcfIdentification(test::PafIdentRecord(run));
  w.SetDeveloper(test::PafDeveloperRecord(run));
  // Totalisers arrive before their reduction's counters, as the fiscal memory gives them.
  for (const auto& day : run.days) {
    for (const auto& t : test::TotaliserRecords(day)) {
      w.StoreTotaliser(t.sCrz.c_str(), t.sCode.c_str(), t.sValue.c_str());
    }
    w.StoreReduction(test::FiscalMemoryReduction(run, day));
  }
  // A copy of the last day under the next number and date. It gets neither totalisers nor an "RZ"
  // document, so it adds a line to R02 but none to R03.
  test::stRunDay tapeOnly = run.days.back();
  tapeOnly.iCrz = 14;
  tapeOnly.sMovementDate = "20240202";
  w.StoreReduction(test::DetailTapeReduction(tapeOnly));
  std::vector<std::string> denominations;
  for (const auto& day : run.days) {
    for (const auto& document : day.documents) {
      if (const auto* p = std::get_if<test::stRunOtherDocument>(&document)) {
        Other(w, test::OtherDocRecord(run, day, *p), iDayOf(day.sMovementDate));
        // Collected in the order given, to derive the expected R06 lines after the run.
        denominations.push_back(p->sDenomination);
      }
    }
  }
  // The scenario must contain the denominations that R06 leaves out, or the comparison at the end
  // would not prove that they are skipped.
  ASSERT_NE(std::find(denominations.begin(), denominations.end(), "LX"), denominations.end());
  ASSERT_NE(std::find(denominations.begin(), denominations.end(), "RZ"), denominations.end());

  regcheck::stCheckResult r = Check(Finish(w));
  ASSERT_EQ(r.Count("R01"), 1u);
  const regcheck::stRecord& r01 = r.First("R01");
  EXPECT_EQ(r01.Trimmed("serial"), run.ecf.sSerial);
  EXPECT_EQ(r01.Trimmed("model"), run.ecf.sModel);
  // The six characters "010203" get a point after each pair and are padded with blanks to the ten
  // of the field.
  EXPECT_EQ(r01.Text("basic-software version"), "01.02.03  ");
  EXPECT_EQ(r01.Trimmed("user IE"), run.ecf.sIe);
  EXPECT_EQ(r01.Trimmed("developer CNPJ"), run.developer.sCnpj);
  EXPECT_EQ(r01.Trimmed("developer name"), run.developer.sName);
  EXPECT_EQ(r01.Trimmed("PAF name"), run.developer.sProgram);
  EXPECT_EQ(r01.Trimmed("PAF MD5"), run.developer.sMd5.substr(0, 32));
  EXPECT_EQ(r01.Trimmed("requirements version"), run.developer.sRequirementsVersion);
  // These dates come from the "RZ" documents, so the reduction known from the tape alone, which
  // has none, does not move the last one.
  EXPECT_EQ(r01.Text("first date"), run.days.front().sMovementDate);
  EXPECT_EQ(r01.Text("last date"), run.days.back().sMovementDate);

  auto r02 = r.Records("R02");
  ASSERT_EQ(r02.size(), run.days.size() + 1);
  for (size_t i = 0; i < run.days.size(); ++i) {
    const test::stRunDay& day = run.days[i];
    EXPECT_EQ(r02[i]->Value("CRZ"), day.iCrz);
    EXPECT_EQ(r02[i]->Value("COO"), day.iLastCoo);
    EXPECT_EQ(r02[i]->Value("CRO"), day.iCro);
    EXPECT_EQ(r02[i]->Text("movement date"), day.sMovementDate);
    EXPECT_EQ(r02[i]->Text("user number"), run.ecf.sUserNumber);
    EXPECT_EQ(r02[i]->Value("gross sales"), day.llGrossSales);
    EXPECT_EQ(r02[i]->Text("ISSQN discount"), "N");
    EXPECT_EQ(r02[i]->Trimmed("serial"), run.ecf.sSerial);
  }
  const regcheck::stRecord& tape = *r02.back();
  EXPECT_EQ(tape.Value("CRZ"), 14);
  EXPECT_EQ(tape.Text("movement date"), "20240202");
  // Known from the detail tape alone: no counters, but the ECF's user number, as the document
  // registers print it.
  EXPECT_EQ(tape.Text("user number"), "01");
  for (const char* szField : {"COO", "CRO", "emission date", "emission time", "gross sales", "ISSQN discount"}) {
    EXPECT_EQ(tape.Trimmed(szField), "") << szField;
  }

  size_t nTotalisers = 0;
  for (const auto& day : run.days) nTotalisers += test::TotaliserRecords(day).size();
  auto r03 = r.Records("R03");
  ASSERT_EQ(r03.size(), nTotalisers);
  // Runs on across the days, so the check also fixes the order: by reduction, then as the
  // totalisers were stored.
  size_t k = 0;
  for (const auto& day : run.days) {
    for (const auto& t : test::TotaliserRecords(day)) {
      EXPECT_EQ(r03[k]->Value("CRZ"), day.iCrz);
      EXPECT_EQ(r03[k]->Trimmed("totaliser"), t.sCode);
      // Compared as text, so the leading zeros count too.
      EXPECT_EQ(r03[k]->Text("value"), t.sValue);
      ++k;
    }
  }

  // One R06 line per document other than "RZ", "LX" and "MF", in the order given.
  std::vector<std::string> expected;
  for (const auto& d : denominations) {
    if (d != "RZ" && d != "LX" && d != "MF") expected.push_back(d);
  }
  std::vector<std::string> written;
  for (const auto* p : r.Records("R06")) written.push_back(p->Text("denomination"));
  EXPECT_EQ(written, expected);
}

TEST_F(PafWriterTest, IdentificationFieldsAreFormedAsR01PrintsThem) {
  struct {
    const char* szVersion;
    const char* szIe;
    const char* szVersionPrinted;
    const char* szIePrinted;
  } cases[] = {
      {"010203", "111.222.333-44", "01.02.03  ", "111.222.333-44"},
      {"010203", "111.222.333.444", "01.02.03  ", "  111222333444"},
      {"01.00.05", "ISENTO", "01.00.05  ", "        ISENTO"},
      {"01020", "12 345/67-8\r\n", "01.02. 0  ", "    12345/67-8"},
      // More than 14 kept characters: the digits alone.
      {"1", "AB-111.222.333.444/5", " 1.  .  ", " 1112223334445"},
  };
  for (const auto& c : cases) {
    // A new disk for each case, so that no case reads the output of the one before.
    test::CWriterDisk run;
    CPafWriter w(10);
    w.Reset(0, 0, 0);
    w.Open(kOut, kTemp);
    stPafIdentRecord ident = test::PafIdentRecord(test::CanonicalDay());
    SetSlot(ident.szSoftwareVersion, c.szVersion);
    SetSlot(ident.szUserIe, c.szIe);
    w.SetEcfIdentification(ident);
    // The day does not matter here; the reduction is needed for the output to hold R01 at all.
    Rz(w, 100);
    w.WriteR01();
    w.Close();
    std::string sFile = run.fs.Read(run.fs.Host(kOut));
    regcheck::stCheckResult r = regcheck::CheckBytes(eKind::kPaf, sFile);
    // Pads the expected text to ten characters. The length is subtracted unsigned, so a table
    // entry longer than ten would wrap round to a huge count.
    EXPECT_EQ(r.First("R01").Text("basic-software version"), std::string(c.szVersionPrinted) +
                                                                 std::string(10 - strlen(c.szVersionPrinted), ' '))
        << c.szVersion;
    EXPECT_EQ(r.First("R01").Text("user IE"), c.szIePrinted) << c.szIe;
    // The length of the line without its CR and LF.
    EXPECT_EQ(R01Of(sFile).size(), 310u);
  }
}

TEST_F(PafWriterTest, IdentificationTakesGivenTextsAndKeepsTheFirstVersionAndInstallation) {
  CPafWriter w(10);
  w.Reset(0, 0, 0);
  w.Open(kOut, kTemp);
  stPafIdentRecord first = test::PafIdentRecord(test::CanonicalDay());
  first.bLetter = 2;
  w.SetEcfIdentification(first);
  // Zeroed first, so fields not set below reach the writer empty or 0. The brand and serial given
  // here replace the earlier ones, while the version and installation date of the first record
  // stay.
  stPafIdentRecord later{};
  SetSlot(later.szSoftwareVersion, "090909");
  SetSlot(later.szInstallationDate, "20991231");
  SetSlot(later.szBrand, "OTHER");
  SetSlot(later.szSerial, std::string(25, 'S'));  // cut to 20
  w.SetEcfIdentification(later);
  Rz(w, 1);
  regcheck::stCheckResult r = Check(Finish(w));
  const regcheck::stRecord& r01 = r.First("R01");
  EXPECT_EQ(r01.Text("basic-software version"), "01.02.03  ");
  EXPECT_EQ(r01.Text("installation date"), "20230105");
  EXPECT_EQ(r01.Trimmed("brand"), "OTHER");
  EXPECT_EQ(r01.Text("serial"), std::string(20, 'S'));
  EXPECT_EQ(r01.Text("MF letter"), "B");  // a later code 0 keeps it
  // The later record gives no type, and the field still has its text.
  EXPECT_EQ(r01.Trimmed("ECF type"), "ECF-IF");
}

TEST_F(PafWriterTest, FirstAndLastDatesFollowTheOrderOfTheReductions) {
  struct {
    std::vector<std::string> days;  // "" for day 0
    const char* szFirst;
    const char* szLast;
  } cases[] = {
      {{"20240131", "20240130"}, "20240131", "20240130"},  // arrival order, not minimum and maximum
      {{"", "20240130", "20240131"}, "20240130", "20240131"},  // day 0 never counts as the first
      {{"20240130"}, "20240130", "20240130"},
      {{"21391207"}, "21391207", "21391207"},  // past 2038
  };
  for (const auto& c : cases) {
    test::CWriterDisk run;
    CPafWriter w(10);
    w.Reset(0, 0, 0);
    w.Open(kOut, kTemp);
    // An empty text stands for day 0, which iDayOf() could not convert.
    for (const std::string& sDay : c.days) Rz(w, sDay.empty() ? 0 : iDayOf(sDay));
    w.WriteR01();
    w.Close();
    regcheck::stCheckResult r = regcheck::CheckBytes(eKind::kPaf, run.fs.Read(run.fs.Host(kOut)));
    EXPECT_EQ(r.First("R01").Text("first date"), c.szFirst);
    EXPECT_EQ(r.First("R01").Text("last date"), c.szLast);
  }
}

TEST_F(PafWriterTest, TotalisersOfAReductionGivenAgainReplaceTheFirstOnesAndStopAtForty) {
  // The capacity of 20 is the highest reduction number accepted, which makes 21 below the first
  // one refused.
  CPafWriter w(20);
  w.Reset(0, 0, 0);
  w.Open(kOut, kTemp);
  stCtpReductionRecord red{};
  SetSlot(red.szSerial, "SER");
  SetSlot(red.szUserNumber, "01");
  SetSlot(red.szMovementDate, "20240131");
  for (const char* szCrz : {"000005", "000006"}) {
    SetSlot(red.szCrz, szCrz);
    w.StoreReduction(red);
  }
  w.StoreTotaliser("000005", "F1", "0000000000100");
  w.StoreTotaliser("000005", "I1", "0000000000200");
  w.StoreTotaliser("000006", "N1", "0000000000300");
  // Coming back to reduction 5 after 6 starts its list again at position 0: T1 takes the place of
  // F1, and I1 in the second position stays.
  w.StoreTotaliser("000005", "T1", "0000000000400");  // restart at position 0
  // This also restarts reduction 6, so the first "OPNF" replaces N1. Forty are kept and the 41st
  // is counted as ignored.
  for (int i = 0; i < 41; ++i) w.StoreTotaliser("000006", "OPNF", "0000000000001");
  w.StoreTotaliser("000021", "F1", "0000000000001");  // beyond the capacity
  Rz(w, 1);
  regcheck::stCheckResult r = Check(Finish(w));
  auto r03 = r.Records("R03");
  // Two lines for reduction 5 and forty for reduction 6.
  ASSERT_EQ(r03.size(), 42u);
  EXPECT_EQ(r03[0]->Trimmed("totaliser"), "T1");
  EXPECT_EQ(r03[0]->Value("value"), 400);
  EXPECT_EQ(r03[1]->Trimmed("totaliser"), "I1");  // the second slot of the first list stays
  for (size_t i = 2; i < r03.size(); ++i) {
    EXPECT_EQ(r03[i]->Value("CRZ"), 6);
    EXPECT_EQ(r03[i]->Trimmed("totaliser"), "OPNF");
  }
  // One log line carries both counts: the reduction numbered 21 and the 41st totaliser. The
  // literal is split after \xF5 because the "e" that follows is a hexadecimal digit and would be
  // read as part of the escape.
  EXPECT_EQ(disk.LogLines("1 redu\xE7\xF5" "es fora de 0 a 20 e 1 totalizadores al\xE9m de 40 posi\xE7\xF5" "es ignorados"), 1)
      << disk.LogText();
}

TEST_F(PafWriterTest, OtherDocumentsWriteR06WithTheirLetterRuleAndCountersKeepTheirWidth) {
  CPafWriter w(10);
  w.Reset(0, 0, 0);
  // Used by the first document below, which passes null for its serial and model.
  w.SetEcfSerial("DEFSERIAL", 0, "DEFMODEL");
  w.Open(kOut, kTemp);
  // Letter code 3 prints as "C". The next document's code of 20 is not taken as a letter, so its
  // line shows the same "C".
  w.OtherDocument(nullptr, 3, nullptr, 101, 7, 2, 1, "CN", "20240131", "101010", 8796);
  w.OtherDocument("SER", 20, "MOD", 1234567, -5, 0, 0, "RG", "20240131", "111111", 8796);
  // "LX", "MF" and the closing "RZ" are accepted without an R06 line, which leaves two lines for
  // five documents.
  w.OtherDocument("SER", 0, "MOD", 1, 0, 0, 0, "LX", "20240131", "111111", 8796);
  w.OtherDocument("SER", 0, "MOD", 1, 0, 0, 0, "MF", "20240131", "111111", 8796);
  Rz(w, 8796);
  std::string sFile = Finish(w);
  regcheck::stCheckResult r = Check(sFile);
  auto r06 = r.Records("R06");
  ASSERT_EQ(r06.size(), 2u);
  EXPECT_EQ(r06[0]->Trimmed("serial"), "DEFSERIAL");
  EXPECT_EQ(r06[0]->Trimmed("model"), "DEFMODEL");
  EXPECT_EQ(r06[0]->Text("MF letter"), "C");
  EXPECT_EQ(r06[0]->Text("user number"), "01");
  EXPECT_EQ(r06[0]->Value("COO"), 101);
  EXPECT_EQ(r06[0]->Value("CDC"), 1);
  EXPECT_EQ(r06[1]->Text("MF letter"), "C");  // a code of 16 or more keeps the letter
  EXPECT_EQ(r06[1]->Text("COO"), "234567");  // low-order digits, logged
  EXPECT_EQ(r06[1]->Text("GNF"), "000000");  // no sign in the field: zeros, logged
  EXPECT_GE(disk.LogLines("1234567"), 1) << disk.LogText();
  EXPECT_GE(disk.LogLines("-5"), 1) << disk.LogText();
}

TEST_F(PafWriterTest, ARunWithoutAReductionIsExactlyTheNotice) {
  CPafWriter w(10);
  w.Reset(0, 0, 0);
  w.Open(kOut, kTemp);
  w.SetEcfIdentification(test::PafIdentRecord(test::CanonicalDay()));
  w.OtherDocument("SER", 0, "MOD", 101, 1, 0, 0, "CN", "20240131", "101010", 8796);
  w.OtherDocument("SER", 0, "MOD", 102, 0, 0, 0, "LX", "20240131", "101010", 8796);
  // Coupon, item and payment lines written before the finish change nothing.
  test::stFiscalRun run = test::CanonicalDay();
  // The second document of the canonical day has to be a coupon; std::get throws if the scenario
  // is changed so that it is not.
  const auto& coupon = std::get<test::stRunCoupon>(run.days[0].documents[1]);
  w.StageCoupon(test::CouponRecord(run, run.days[0], coupon));
  for (const auto& item : test::ItemRecords(run, coupon)) w.StageItem(item);
  for (const auto& payment : test::PaymentRecords(run, coupon)) w.StagePayment(payment);
  w.FlushCoupon();
  w.FlushItems();
  w.FlushPayments();
  // Proves that lines of R04, R05 and R07 were really written, so the comparison below shows them
  // giving way to the notice and not merely an empty run.
  ASSERT_TRUE(w.bWritten(4) && w.bWritten(5) && w.bWritten(7));
  EXPECT_EQ(Finish(w), kNotice);
  EXPECT_FALSE(w.Status().bFailed());
  EXPECT_TRUE(regcheck::CheckBytes(eKind::kPaf, kNotice).bNoDataNotice);
}

TEST_F(PafWriterTest, FailuresAreKeptAndNoPartialFileGetsTheOutputName) {
  enum class eFault { kNoTempFolder, kNoOutputFolder, kOutputWrite, kPathTooLong, kNoticeWrite };
  struct {
    eFault fault;
    const char* szFailure;
    const char* szOutputAfter;  // nullptr: no output file at all
  } cases[] = {
      {eFault::kNoTempFolder, "Arquivo tempor\xE1rio n\xE3o criado: \\missing\\paf_tmp_01.tmp", "previous\r\n"},
      {eFault::kNoOutputFolder, "Arquivo de sa\xED" "da n\xE3o criado (pasta inexistente): \\missing\\run_PAF.txt", "previous\r\n"},
      {eFault::kOutputWrite, "Falha ao concluir a grava\xE7\xE3o (disco cheio): \\out\\run_PAF.txt", "previous\r\n"},
      {eFault::kPathTooLong, "Caminho com mais de 1023 caracteres recusado:", "previous\r\n"},
      // The registers of a run without a reduction never take the name: the earlier file stays.
      {eFault::kNoticeWrite, "Falha ao concluir a grava\xE7\xE3o (disco cheio): \\out\\run_PAF.txt", "previous\r\n"},
  };
  for (const auto& c : cases) {
    test::CWriterDisk run;
    // Content from an earlier run, which has to survive each of these failures unchanged.
    run.fs.Write(run.fs.Host(kOut), "previous\r\n");
    std::string sOut = c.fault == eFault::kNoOutputFolder ? "\\missing\\run_PAF.txt" : kOut;
    std::string sTemp = c.fault == eFault::kNoTempFolder ? "\\missing\\" : kTemp;
    // The 5 characters of the folder and 1020 more make 1025, over the limit of 1023.
    if (c.fault == eFault::kPathTooLong) sOut = "\\out\\" + std::string(1020, 'x');
    {
      // The inner block destroys the writer before the folders are inspected, so what it removes
      // on destruction is covered as well.
      CPafWriter w(10);
      w.Reset(0, 0, 0);
      w.Open(sOut.c_str(), sTemp.c_str());
      w.SetEcfIdentification(test::PafIdentRecord(test::CanonicalDay()));
      w.OtherDocument("SER", 0, "MOD", 101, 1, 0, 0, "CN", "20240131", "101010", 8796);
      // Leaves out the reduction in the notice case, so that WriteNoDataNotice() has something to
      // write and can fail.
      if (c.fault != eFault::kNoticeWrite) Rz(w, 8796);
      w.WriteR01();
      // After the flushes of the two temporary files written: the output's write.
      if (c.fault == eFault::kOutputWrite) run.fs.FailWriteAfter(3);
      w.Close();
      if (c.fault == eFault::kNoticeWrite) {
        // Close() must have succeeded, so that the failure found later can only be that of the
        // notice. The fault is therefore set after it and hits the next write.
        ASSERT_FALSE(w.Status().bFailed()) << w.Status().FirstFailure();
        run.fs.FailWriteAfter(1);
      }
      w.WriteNoDataNotice();
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix; the message for a long path goes on after the text in the table. The first failure
      // is the one kept, even though the calls after it still run.
      EXPECT_EQ(w.Status().FirstFailure().rfind(c.szFailure, 0), 0u) << w.Status().FirstFailure();
      EXPECT_GE(run.LogLines(c.szFailure), 1) << run.LogText();
    }
    EXPECT_TRUE(run.fs.Files(run.fs.Host("\\tmp")).empty()) << c.szFailure;
    if (c.szOutputAfter) {
      EXPECT_EQ(run.fs.Read(run.fs.Host(kOut)), c.szOutputAfter) << c.szFailure;
      EXPECT_EQ(run.fs.Files(run.fs.Host("\\out")), std::vector<std::string>{"run_PAF.txt"});
    } else {
      EXPECT_TRUE(run.fs.Files(run.fs.Host("\\out")).empty()) << c.szFailure;
    }
  }
}

TEST_F(PafWriterTest, AWriterDestroyedBeforeCloseLeavesNoFile) {
  {
    // Leaves the block with R01 written but Close() not called, so the destructor has to drop the
    // temporary files.
    CPafWriter w(10);
    w.Reset(0, 0, 0);
    w.Open(kOut, kTemp);
    Rz(w, 1);
    w.WriteR01();
  }
  EXPECT_TRUE(disk.fs.Files(disk.fs.Host("\\tmp")).empty());
  EXPECT_FALSE(disk.fs.Exists(disk.fs.Host(kOut)));
  // Abandoning the run is logged once, and the output name is never created.
  EXPECT_EQ(disk.LogLines("Arquivo PAF-ECF abandonado"), 1);
}

}  // namespace
}  // namespace norvane
