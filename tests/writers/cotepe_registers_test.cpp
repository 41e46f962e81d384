// Registers E01 to E13 of the Ato COTEPE writer, read back through the independent checker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/regcheck/regcheck.h"
#include "writers/cotepe_writer.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using regcheck::eKind;

// Drives the COTEPE writer through whole runs on a test disk and checks the records parsed back by
// regcheck, so the expectations rest on the finished file and not on the writer's internal state.
// A run goes Reset, Open, stored identifications, reductions and totalisers, and then FinishRun,
// which emits the closing registers, closes and reads back. Table-driven cases build their own
// disk and writer, because the runs share this one output path. The single-scenario tests use the
// fixture's writer and disk through Writer and Finish. Column numbers in the expectations are
// 1-based and inclusive.
const char kOut[] = "\\out\\run_CTP.txt";

// Varies just the three fields whose merging is tested and keeps the rest constant. An empty
// serial or version stands for an identification that doesn't supply that field.
stCtpIdentRecord Ident(const char* szSerial, const char* szVersion, const char* szSource) {
  stCtpIdentRecord r{};
  SetSlot(r.szSerial, szSerial);
  SetSlot(r.szEcfType, "ECF-IF");
  SetSlot(r.szBrand, "MARCA");
  SetSlot(r.szModel, "MODELO 1");
  SetSlot(r.szSoftwareVersion, szVersion);
  SetSlot(r.szInstallationDate, "20230105");
  SetSlot(r.szInstallationTime, "101500");
  SetSlot(r.szSequenceNumber, "001");
  SetSlot(r.szUserCnpj, "12345678000195");
  SetSlot(r.szSource, szSource);
  return r;
}

// An empty serial turns the record into the detail tape half of a reduction: CRZ, COO and movement
// date as passed, everything else blank or zero. With a serial it is the fiscal memory half, which
// also carries CRO, emission date and time, gross sales and the ISSQN flag.
stCtpReductionRecord Reduction(const char* szCrz, const char* szSerial, const char* szCoo,
                               const char* szMovementDate) {
  stCtpReductionRecord r{};
  SetSlot(r.szSerial, szSerial);
  SetSlot(r.szModel, *szSerial ? "MODELO 1" : "");
  SetSlot(r.szUserNumber, *szSerial ? "01" : "");
  SetSlot(r.szCrz, szCrz);
  SetSlot(r.szCoo, szCoo);
  // For an empty serial these fields stay zeroed by the initialiser, which lets the merge test
  // show that a second, sparser record doesn't wipe values stored by the first.
  if (*szSerial) {
    SetSlot(r.szCro, "000001");
    SetSlot(r.szEmissionDate, "20240131");
    SetSlot(r.szEmissionTime, "235900");
    SetSlot(r.szGrossSales, "00000000012345");
    r.cIssqnDiscount = 'N';
  }
  SetSlot(r.szMovementDate, szMovementDate);
  return r;
}

// Emits the registers of the finish, closes the writer and reads its file back.
regcheck::stCheckResult FinishRun(CCotepeWriter& w, test::CWriterDisk& disk, const char* szStart = "",
                                  const char* szEnd = "") {
  // These registers depend on everything stored before, so callers must finish their Set, Store,
  // Track and WriteE03 to WriteE11 calls first.
  w.EmitE01(szStart, szEnd);
  w.EmitE02();
  w.EmitE12();
  w.EmitE13();
  // Must come before the checks below: the status then covers the closing step too, and the
  // temporary directory is expected to be empty once the output exists.
  w.Close();
  EXPECT_FALSE(w.Status().bFailed()) << w.Status().FirstFailure();
  EXPECT_TRUE(disk.fs.Files(disk.fs.Host("\\tmp")).empty());
  return regcheck::CheckBytes(eKind::kCotepe, disk.fs.Read(disk.fs.Host(kOut)));
}

class CotepeRegistersTest : public ::testing::Test {
 protected:
  // Opens a writer for the capacity; Finish emits E01, E02, E12 and E13, closes it and reads
  // the file back.
  CCotepeWriter& Writer(int32_t iCapacity, bool bLater = false) {
    // The fixture owns the writer, so the returned reference dies with the fixture or at the next
    // call of Writer.
    m_pWriter = std::make_unique<CCotepeWriter>(iCapacity);
    m_pWriter->Reset(0, 0, 0);
    m_pWriter->SetExtendedLayout(bLater ? 1 : 0);
    m_pWriter->Open(kOut, "\\tmp\\");
    return *m_pWriter;
  }
  // Needs an earlier call of Writer, since it dereferences the stored pointer.
  regcheck::stCheckResult Finish() { return FinishRun(*m_pWriter, disk); }
  // Takes 1-based inclusive columns as record layouts state them: 72 to 81 becomes substr(71, 10).
  // A line shorter than iFirst - 1 makes substr throw, which fails the test.
  static std::string Columns(const regcheck::stRecord& r, int iFirst, int iLast) {
    return r.sLine.substr(iFirst - 1, iLast - iFirst + 1);
  }

  test::CWriterDisk disk;
  std::unique_ptr<CCotepeWriter> m_pWriter;
};

// MF and MFD together give TDM in either order. The last non-empty serial wins (SER2 over SER1),
// but the first version stays, so 040506 is ignored. The version is punctuated and fitted to ten
// columns: 0102 becomes "01.02." plus four blanks, an already dotted 01.02.03 isn't dotted twice,
// and 01.02.03.04.05 is cut to 01.02.03.0.
TEST_F(CotepeRegistersTest, IdentificationsMerge) {
  struct {
    std::vector<stCtpIdentRecord> idents;
    const char* szSource;
    const char* szSerial;
    const char* szVersion;  // columns 72 to 81
  } cases[] = {
      {{Ident("SER1", "010203", "MF"), Ident("", "", "MFD")}, "TDM", "SER1", "01.02.03  "},
      {{Ident("SER1", "010203", "MF"), Ident("SER2", "040506", "MF")}, "MF ", "SER2", "01.02.03  "},
      {{Ident("SER1", "01.02.03", "MFD"), Ident("SER1", "", "MF")}, "TDM", "SER1", "01.02.03  "},
      {{Ident("SER1", "0102", "RZ ")}, "RZ ", "SER1", "01.02.    "},
      {{Ident("SER1", "01.02.03.04.05", "MF")}, "MF ", "SER1", "01.02.03.0"},
  };
  for (const auto& c : cases) {
    test::CWriterDisk run;
    CCotepeWriter w(3000);
    w.Reset(0, 0, 0);
    w.Open(kOut, "\\tmp\\");
    for (const auto& ident : c.idents) w.SetEcfIdentification(ident);
    auto r = FinishRun(w, run);
    const auto& e01 = r.First("E01");
    EXPECT_EQ(e01.Text("source"), c.szSource);
    EXPECT_EQ(e01.Trimmed("serial"), c.szSerial);
    EXPECT_EQ(Columns(e01, 72, 81), c.szVersion);
    EXPECT_EQ(e01.Text("library version"), "04.06.00");
    EXPECT_EQ(e01.Text("layout"), "AC1704 01.00.00");
  }
}

// Numbers and dates have separate sources. Without tracking, the numbers are 1 to 1 for a
// summary-only run and zeros otherwise, and the dates passed to EmitE01 appear only as a pair: a
// start without an end leaves all 16 columns blank. With tracking in a summary-only run, the
// tracked values win over the 2023 dates passed in.
TEST_F(CotepeRegistersTest, PeriodOfE01) {
  struct {
    bool bSummaryOnly;
    bool bTrack;
    const char* szStart;
    const char* szEnd;
    const char* szNumbers;  // columns 116 to 127
    const char* szDates;    // columns 128 to 143
  } cases[] = {
      {true, false, "", "", "000001000001", "                "},
      {false, false, "", "", "000000000000", "                "},
      {false, false, "20240101", "20240131", "000000000000", "2024010120240131"},
      {false, false, "20240101", "", "000000000000", "                "},
      {true, true, "20230101", "20231231", "000012000013", "2024013120240201"},
  };
  for (const auto& c : cases) {
    test::CWriterDisk run;
    CCotepeWriter w(3000);
    w.Reset(0, 0, 0);
    w.SetSummaryOnly(c.bSummaryOnly);
    w.Open(kOut, "\\tmp\\");
    w.SetEcfIdentification(Ident("SER1", "010203", "MF"));
    if (c.bTrack) {
      w.TrackPeriod("20240131", 12);
      // An empty date with number 0 must not count; otherwise the lower bound would drop from 12
      // to 0 and the expected 000012000013 would fail.
      w.TrackPeriod("", 0);
      w.TrackPeriod("20240201", 13);
    }
    auto r = FinishRun(w, run, c.szStart, c.szEnd);
    EXPECT_EQ(Columns(r.First("E01"), 116, 127), c.szNumbers) << c.szStart;
    EXPECT_EQ(Columns(r.First("E01"), 128, 143), c.szDates) << c.szStart;
  }
}

// Capacity 3650 is the case that keeps the number, 12 as both first and last. With 3000 the same
// call clears it to zeros. The dates end up blank for both.
TEST_F(CotepeRegistersTest, ResetPeriodKeepsTheNumbersOnlyInMode4WithFlag1) {
  for (int32_t iCapacity : {3000, 3650}) {
    test::CWriterDisk run;
    CCotepeWriter w(iCapacity);
    w.Reset(0, 0, 0);
    w.Open(kOut, "\\tmp\\");
    w.TrackPeriod("20240131", 12);
    w.ResetPeriod(1);
    auto r = FinishRun(w, run);
    EXPECT_EQ(Columns(r.First("E01"), 116, 143),
              iCapacity == 3650 ? "000012000012                " : "000000000000                ");
  }
}

// Punctuation is stripped from the IE but letters stay, as AB-123 shows. The first IE leaves 15
// characters, and its final X is lost to the 14 that are kept. The larger grand total wins
// whichever record brings it, and "0" followed by an empty total yields 18 zeros. An empty user
// number falls back to the 07 set on the writer, while a lone 3 is right-aligned with a blank.
TEST_F(CotepeRegistersTest, TaxpayerOfE02) {
  struct {
    const char* szIe;
    const char* szTotals[2];
    const char* szUserNumber;
    const char* szStoredIe;
    const char* szTotal;
    const char* szUser;
  } cases[] = {
      {"12.345.678/9012-34X", {"000000000000500000", "000000000000400000"}, "", "12345678901234",
       "000000000000500000", "07"},
      {"AB-123", {"000000000000100000", "000000000000900000"}, "03", "AB123", "000000000000900000",
       "03"},
      {"", {"0", ""}, "3", "", "000000000000000000", " 3"},
  };
  for (const auto& c : cases) {
    test::CWriterDisk run;
    CCotepeWriter w(3000);
    w.Reset(0, 0, 0);
    w.Open(kOut, "\\tmp\\");
    w.SetUserNumber("07");
    // Two taxpayer records differing just in their grand total, so the result shows how repeated
    // calls combine.
    for (const char* szTotal : c.szTotals) {
      stCtpTaxpayerRecord t{};
      SetSlot(t.szSerial, "SER1");
      SetSlot(t.szModel, "MODELO 1");
      SetSlot(t.szCnpj, "12345678000195");
      SetSlot(t.szIe, c.szIe);
      SetSlot(t.szName, "LOJA");
      SetSlot(t.szGrandTotal, szTotal);
      SetSlot(t.szUserNumber, c.szUserNumber);
      w.SetTaxpayer(t);
    }
    auto r = FinishRun(w, run);
    const auto& e02 = r.First("E02");
    EXPECT_EQ(e02.Trimmed("IE"), c.szStoredIe) << c.szIe;
    EXPECT_EQ(e02.Text("grand total"), c.szTotal) << c.szIe;
    EXPECT_EQ(e02.Text("user number"), c.szUser) << c.szIe;
    EXPECT_EQ(e02.sLine.size(), 272u);
  }
}

// Writes E03 to E11 once under either layout and lets the checker judge the columns. The layouts
// differ here in the E09 call used and in the COO width of E11.
TEST_F(CotepeRegistersTest, FiscalMemoryRegistersKeepTheirColumnsInBothLayouts) {
  for (bool bLater : {false, true}) {
    test::CWriterDisk run;
    CCotepeWriter w(3000);
    w.Reset(0, 0, 0);
    w.SetExtendedLayout(bLater);
    w.Open(kOut, "\\tmp\\");
    w.SetEcfIdentification(Ident("SER1", "010203", "MF"));
    w.WriteE03("SER1", 1, "MODELO 1", "01", "20240131", "120000", "A", "B", "C");
    w.WriteE04("SER1", 0, "MODELO 1", "01", "20230105", "101500", "12345678000195",
               "      123456789", "000001", "000000000000000000");
    w.WriteE05("SER1", 0, "MODELO 1", "12345678000195", "20230105", "101500", "ABCDEFGHIJ");
    w.WriteE06("SER1", 0, "MODELO 1", "12345678000195", "20230105", "101500", "R$");
    w.WriteE07("SER1", 0, "MODELO 1", "01.00.05", "20230105");
    w.WriteE08("SER1", 0, "MODELO 1", "00000000000000", "");
    // The later layout has its own E09 method with two more arguments; both count as register 9
    // for bWritten below.
    if (bLater) {
      w.WriteE09Ext("SER1", 0, "MODELO 1", "000001", "20230105", "101500", 'A', ' ', "0000",
                    "000000000");
    } else {
      w.WriteE09("SER1", 0, "MODELO 1", "000001", "20230105", "101500", 'A');
    }
    w.WriteE10("SER1", 0, "MODELO 1", "000002", "20240131", "100", "1234", "12345678000195");
    // No serial is set in the counters, so the SER1 expected in E11 has to come from what the
    // writer already holds.
    stCtpCounters k{};
    SetSlot(k.szCro, "000001");
    SetSlot(k.szCrz, "000012");
    SetSlot(k.szCoo, "123");
    SetSlot(k.szGnf, "7");
    SetSlot(k.szCcf, "45");
    SetSlot(k.szSixthCounter, "000000");
    SetSlot(k.szSeventhCounter, "000000");
    SetSlot(k.szGrg, "2");
    SetSlot(k.szNinthCounter, "000000");
    SetSlot(k.szCfd, "000002");
    SetSlot(k.szGrandTotal, "000000000001234567");
    SetSlot(k.szDate, "20240131");
    SetSlot(k.szTime, "235959");
    w.WriteE11(k);
    auto r = FinishRun(w, run);
    EXPECT_TRUE(r.bClean()) << r.FindingsText();
    EXPECT_EQ(r.iLayoutVersion, bLater ? 2 : 1);
    // The IE was passed with six leading blanks; it must arrive left-aligned and padded to 14
    // columns.
    EXPECT_EQ(Columns(r.First("E04"), 75, 88), "123456789     ");
    EXPECT_EQ(r.First("E03").Text("MF letter"), " ");
    EXPECT_EQ(r.First("E10").Value("last COO"), 1234);
    const auto& e11 = r.First("E11");
    EXPECT_EQ(e11.Trimmed("serial"), "SER1");
    EXPECT_EQ(Columns(e11, 45, 50), "000001");  // CRO
    EXPECT_EQ(Columns(e11, 51, 56), "000012");  // CRZ
    // The COO 123 is zero-filled to six digits in the first layout and to nine in the later one,
    // which shifts the columns after it.
    EXPECT_EQ(Columns(e11, 57, bLater ? 65 : 62), bLater ? "000000123" : "000123");
    EXPECT_EQ(e11.Value("GRG"), 2);
    EXPECT_EQ(e11.Text("grand total"), "000000000001234567");
    for (const char* szRegister : {"E03", "E04", "E05", "E06", "E07", "E08", "E09", "E10", "E11"}) {
      EXPECT_EQ(r.Count(szRegister), 1u) << szRegister;
    }
    // EmitE12 ran in FinishRun, but no reduction was stored, so register 12 must not count as
    // written.
    EXPECT_TRUE(w.bWritten(9) && w.bWritten(11) && !w.bWritten(12));
  }
}

// E12 and E13 are selected separately. A reduction without a serial gets no E12, yet its
// totalisers still reach E13 when the source is TDM. With a taxpayer name present, a reduction
// lacking a movement date is dropped from both, and a date starting with a blank, as in "
// 0240203", counts as lacking. Source RZ suppresses both registers.
TEST_F(CotepeRegistersTest, ReductionsAndTheirTotalisersFollowTheSelectionRules) {
  struct {
    const char* szName;
    const char* szSource;
    const char* szTaxpayerName;
    std::vector<stCtpReductionRecord> reductions;
    std::vector<std::string> e12Crz;
    std::vector<std::string> e13Crz;
  } cases[] = {
      {"fiscal memory and detail tape of one CRZ", "MF",
       "",
       {Reduction("000012", "SER1", "000103", ""), Reduction("000012", "", "", "20240131")},
       {"000012"},
       {"000012", "000012"}},
      {"detail tape only, source MF: neither rule holds", "MF",
       "LOJA",
       {Reduction("000013", "", "", "20240201")},
       {},
       {}},
      {"detail tape only, source TDM: no E12 (no serial), E13 under rule B", "TDM",
       "LOJA",
       {Reduction("000013", "", "", "20240201")},
       {},
       {"000013", "000013"}},
      {"TDM and a taxpayer name drop a reduction without movement date", "TDM",
       "LOJA",
       {Reduction("000012", "SER1", "000103", ""), Reduction("000014", "SER1", "000150", "20240202")},
       {"000014"},
       {"000014", "000014"}},
      {"MF and a taxpayer name keep the reductions with a movement date", "MF",
       "LOJA",
       {Reduction("000012", "SER1", "000103", ""), Reduction("000014", "SER1", "000150", "20240202"),
        Reduction("000015", "SER1", "000160", " 0240203")},
       {"000014"},
       {"000014", "000014"}},
      {"RZ writes neither", "RZ ", "", {Reduction("000012", "SER1", "000103", "20240131")}, {}, {}},
  };
  for (const auto& c : cases) {
    test::CWriterDisk run;
    CCotepeWriter w(3000);
    w.Reset(0, 0, 0);
    w.Open(kOut, "\\tmp\\");
    stCtpIdentRecord ident = Ident("SER1", "010203", c.szSource);
    // TDM is a merged result, not an input: the writer gets there by receiving an MF
    // identification and then an MFD one.
    if (std::string(c.szSource) == "TDM") {
      SetSlot(ident.szSource, "MF");
      w.SetEcfIdentification(ident);
      SetSlot(ident.szSource, "MFD");
    }
    w.SetEcfIdentification(ident);
    stCtpTaxpayerRecord t{};
    SetSlot(t.szName, c.szTaxpayerName);
    w.SetTaxpayer(t);
    std::string sLastCrz;
    for (const auto& red : c.reductions) {
      w.StoreReduction(red);
      // Two consecutive records with one CRZ are halves of a single reduction, and the expected
      // lists hold two E13 per number, so the totalisers go in with the first half.
      if (sLastCrz == red.szCrz) continue;  // one list of totalisers per reduction
      sLastCrz = red.szCrz;
      w.StoreTotaliser(red.szCrz, "01T1800", "0000000001000");
      w.StoreTotaliser(red.szCrz, "F1", "0000000000500");
    }
    auto r = FinishRun(w, run);
    EXPECT_TRUE(r.bClean()) << c.szName << r.FindingsText();
    std::vector<std::string> e12, e13;
    for (const auto* p : r.Records("E12")) e12.push_back(p->Text("CRZ"));
    for (const auto* p : r.Records("E13")) e13.push_back(p->Text("CRZ"));
    EXPECT_EQ(e12, c.e12Crz) << c.szName;
    EXPECT_EQ(e13, c.e13Crz) << c.szName;
  }
}

// The second record's empty COO, gross sales and ISSQN flag leave the stored ones alone, while its
// movement date fills the gap. The result is one E12 carrying data from both.
TEST_F(CotepeRegistersTest, OneReductionSlotMergesFiscalMemoryAndDetailTape) {
  CCotepeWriter& w = Writer(3000);
  w.SetEcfIdentification(Ident("SER1", "010203", "MF"));
  w.StoreReduction(Reduction("000012", "SER1", "000103", ""));
  w.StoreReduction(Reduction("000012", "", "", "20240131"));
  auto r = Finish();
  ASSERT_EQ(r.Count("E12"), 1u);
  const auto& e12 = r.First("E12");
  EXPECT_EQ(e12.Text("movement date"), "20240131");
  EXPECT_EQ(e12.Value("COO"), 103);
  EXPECT_EQ(e12.Text("gross sales"), "00000000012345");
  EXPECT_EQ(e12.Text("ISSQN discount"), "N");
  EXPECT_EQ(e12.sLine.size(), 101u);
}

// First part: totalisers beyond the limit are dropped and reported in a single log line, so 41
// given at capacity 3000 leave 40, and 87 at 3650 leave 86. The 3500 case stays within its limit
// and must log nothing.
TEST_F(CotepeRegistersTest, TotaliserSlotsEndAtTheCapacitysLimitAndRestartForAReductionThatComesBack) {
  struct {
    int32_t iCapacity;
    int iGiven;
    size_t nWritten;
  } cases[] = {{3000, 41, 40}, {3650, 87, 86}, {3500, 40, 40}};
  for (const auto& c : cases) {
    test::CWriterDisk run;
    CCotepeWriter w(c.iCapacity);
    w.Reset(0, 0, 0);
    w.Open(kOut, "\\tmp\\");
    w.SetEcfIdentification(Ident("SER1", "010203", "MF"));
    w.StoreReduction(Reduction("000005", "SER1", "000103", "20240131"));
    for (int i = 0; i < c.iGiven; ++i) {
      w.StoreTotaliser("000005", ("T" + std::to_string(i)).c_str(), "0000000000001");
    }
    auto r = FinishRun(w, run);
    EXPECT_EQ(r.Count("E13"), c.nWritten) << c.iCapacity;
    EXPECT_EQ(run.LogLines("totalizadores al\xE9m de"), c.iGiven > static_cast<int>(c.nWritten) ? 1 : 0);
  }
  // Returning to CRZ 000005 after 000006 starts again at its first slot without clearing the rest:
  // C1 and C2 replace A1 and A2, and A3 survives. Output runs by reduction number and then by
  // slot, hence C1, C2, A3, B1.
  CCotepeWriter& w = Writer(3000);
  w.SetEcfIdentification(Ident("SER1", "010203", "MF"));
  w.StoreReduction(Reduction("000005", "SER1", "000103", "20240131"));
  w.StoreReduction(Reduction("000006", "SER1", "000150", "20240201"));
  for (const char* sz : {"A1", "A2", "A3"}) w.StoreTotaliser("000005", sz, "0000000000001");
  for (const char* sz : {"B1"}) w.StoreTotaliser("000006", sz, "0000000000002");
  for (const char* sz : {"C1", "C2"}) w.StoreTotaliser("000005", sz, "0000000000003");
  auto r = Finish();
  EXPECT_TRUE(r.bClean()) << r.FindingsText();
  std::vector<std::string> codes;
  for (const auto* p : r.Records("E13")) codes.push_back(p->Text("CRZ") + p->Trimmed("totaliser"));
  EXPECT_EQ(codes, (std::vector<std::string>{"000005C1", "000005C2", "000005A3", "000006B1"}));
}

// The table takes numbers from 0 up to and including the capacity, so 3000 is stored while -1 and
// 3001 are refused without disturbing it.
TEST_F(CotepeRegistersTest, ReductionNumbersOutsideTheTableStoreNothing) {
  CCotepeWriter& w = Writer(3000);
  w.SetEcfIdentification(Ident("SER1", "010203", "MF"));
  for (const char* szCrz : {"-1", "3001"}) {
    w.StoreReduction(Reduction(szCrz, "SER1", "000103", "20240131"));
    w.StoreTotaliser(szCrz, "01T1800", "0000000001000");
  }
  w.StoreReduction(Reduction("3000", "SER1", "000104", "20240131"));
  auto r = Finish();
  ASSERT_EQ(r.Count("E12"), 1u);
  EXPECT_EQ(r.First("E12").Value("COO"), 104);
  EXPECT_EQ(r.Count("E13"), 0u);
  // Two bad numbers times two calls give 4: a totaliser refused for its reduction number is
  // counted with the reductions, not with the totalisers. The literal is split after \xF5 because
  // the following e is a hex digit and would be read as part of the escape.
  EXPECT_EQ(disk.LogLines("4 redu\xE7\xF5" "es fora de 0 a 3000 e 0 totalizadores"), 1) << disk.LogText();
}

TEST_F(CotepeRegistersTest, TheLaterLayoutWidensTheReductionCoo) {
  CCotepeWriter& w = Writer(3000, true);
  w.SetEcfIdentification(Ident("SER1", "010203", "MF"));
  w.StoreReduction(Reduction("000012", "SER1", "123456789", "20240131"));
  auto r = Finish();
  EXPECT_TRUE(r.bClean()) << r.FindingsText();
  EXPECT_EQ(r.First("E12").Value("COO"), 123456789);
  EXPECT_EQ(r.First("E12").sLine.size(), 104u);
  EXPECT_EQ(r.First("E01").Text("layout"), "AC1704 02.00.00");
}

}  // namespace
}  // namespace norvane
