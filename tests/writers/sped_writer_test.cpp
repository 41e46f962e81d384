/*
 * Drives the SPED writer through complete runs on an in-memory disk and compares the file it
 * leaves with the expected register order, field values and log lines. WriteRun puts a case's
 * calls between Open and Close and hands back the file both as text and as parsed records. Those
 * calls follow an order: stage a coupon, store its items, write its C460, and after the day's
 * coupons write the reduction, whose C405, C410 and C420 still come out ahead of them. The cases
 * about failures and an abandoned run drive a writer directly, since WriteRun expects no failure.
 */
#include "writers/sped_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "frame/day_numbers.h"
#include "support/regcheck/regcheck.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using regcheck::eKind;

// The path in the backslash form the writer takes; disk.fs.Host turns it into the name under which
// the file is read back.
const char* const kOut = "\\out\\run_SPED.txt";

// The writer counts days from 1 January 2000, so that date is day 0; 31 January 2024 is 8796 and 1
// February 2024 is 8797.
int32_t Day(int iYear, int iMonth, int iDay) {
  return static_cast<int32_t>(llDaysFromCivil(iYear, iMonth, iDay) - llDaysFromCivil(2000, 1, 1));
}

// The registers repeat the names found in the parsed records, so that a case can compare the whole
// sequence in one expectation.
struct stRun {
  std::string sFile;
  regcheck::stCheckResult check;
  std::vector<std::string> registers;  // in file order
};

// One run on the in-memory disk: Open, the caller's records, Close; the file checked.
stRun WriteRun(test::CWriterDisk& disk, const std::function<void(CSpedWriter&)>& records,
          const stSpedTableSizes& sizes = stSpedTableSizes()) {
  CSpedWriter writer(sizes);
  writer.Open(kOut);
  writer.WriteC400("MODEL X", "SER0001", 1002);  // once per file: a later request writes nothing
  records(writer);
  // The file is read only after Close, because a run that is never closed leaves nothing under the
  // output name.
  writer.Close();
  // EXPECT and not ASSERT: this function returns a value, and the fatal macros compile only in
  // functions returning void.
  EXPECT_FALSE(writer.Status().bFailed()) << writer.Status().FirstFailure();
  stRun run;
  run.sFile = disk.fs.Read(disk.fs.Host(kOut));
  run.check = regcheck::CheckBytes(eKind::kSped, run.sFile);
  EXPECT_TRUE(run.check.bClean()) << run.check.FindingsText() << run.sFile;
  for (const auto& r : run.check.records) run.registers.push_back(r.sRegister);
  return run;
}

// For cases that need just the file. The disk ends with this call and its log with it, so a case
// that counts log lines passes its own disk to the other overload.
stRun WriteRun(const std::function<void(CSpedWriter&)>& records, const stSpedTableSizes& sizes = stSpedTableSizes()) {
  test::CWriterDisk disk;
  return WriteRun(disk, records, sizes);
}

// A reduction whose coupons were already written: C405, C410, the totalisers, C420 or C425, C490.
void Reduction(CSpedWriter& w, int32_t iDay, int32_t iCrz, bool bC425,
               const std::vector<stSpedTotaliser>& totalisers) {
  w.WriteC405(iDay, 1, iCrz, 100 + iCrz, 1000000, 5000);
  w.WriteC410();
  // Totalisers have to be known before the C420 or C425 call that writes them. One with value 0
  // may be passed as well; it gives no C420.
  for (const auto& t : totalisers) w.AddTotaliser(t.sCode.c_str(), t.llValue, t.iNumber, 0);
  if (bC425) {
    // On this path each C420 is followed by the C425 lines of the products sold under its tax
    // code, so the C420 lines are written here too.
    w.WriteC425();
  } else {
    w.WriteC420();
  }
  // C490 ends the reduction: in the file the coupons written earlier stand between the totalisers
  // and these lines.
  w.WriteC490();
}

// Values are in hundredths and the rate in hundredths of a percent, so 1800 is 18 %. The quantity
// is fixed at 1000, and two sales of one product therefore add up to 2000.
void Item(CSpedWriter& w, const char* szCode, int64_t llValue, const char* szTax, int32_t iRate = 1800) {
  w.StoreDocument(szCode, 1000, 0, "UN", llValue, 0, 0, 0, iRate, "description", szTax);
}

// The values -50 and -5 have a whole part of 0, which cannot carry a sign itself, so the sign has
// to be written apart from it. The smallest int64_t has no positive counterpart, so simply
// negating it would overflow.
TEST(SpedDecimalText, OneSignBeforeTheWholePart) {
  struct {
    int64_t llValue;
    int iDecimals;
    const char* szText;
  } cases[] = {
      {0, 2, "0,00"},      {5, 2, "0,05"},         {150, 2, "1,50"},     {-150, 2, "-1,50"},
      {-50, 2, "-0,50"},   {-5, 3, "-0,005"},      {12345, 3, "12,345"}, {1800, 2, "18,00"},
      {std::numeric_limits<int64_t>::min(), 2, "-92233720368547758,08"},
  };
  for (const auto& c : cases) EXPECT_EQ(SpedDecimalText(c.llValue, c.iDecimals), c.szText) << c.llValue;
}

// Two reductions in two months, each written once through C420 and once through C425: register
// order, the checker's layouts and the values by name.
TEST(SpedWriter, ReductionsAreWrittenInRegisterOrderThroughEitherTotaliserPath) {
  for (bool bC425 : {false, true}) {
    SCOPED_TRACE(bC425 ? "C425" : "C420");
    stRun run = WriteRun([&](CSpedWriter& w) {
      // CFOP 5102, PIS 5 % and COFINS 10 %, both rates in hundredths of a percent. The last
      // argument is the flag that lets a month's end write C495.
      w.SetConfig(5102, 500, 1000, 0, 1);
      w.WriteC400("MODEL X", "SER0001", 1002);
      w.StageCoupon(201, Day(2024, 1, 31), 3000, "12345678901", "Ana");
      Item(w, "P1", 2000, "01T1800");
      Item(w, "P2", 1000, "F1");
      w.WriteC460();
      // A coupon of total 0 that still has an item. Its C460 takes the short form, yet the 500
      // counts in the reduction's C410, C490 and C495 sums.
      w.StageCoupon(202, Day(2024, 1, 31), 0, "", "");
      Item(w, "P1", 500, "01T1800");
      w.WriteC460();
      // "N1" has value 0 and must not show up among the expected C420 lines; the other two match
      // the coupons' items, 2000 + 500 and 1000.
      Reduction(w, Day(2024, 1, 31), 7, bC425, {{"01T1800", 2500, 1}, {"F1", 1000, 0}, {"N1", 0, 0}});
      // The first day of another month. January's C495 lines must come out before February's C405,
      // without any explicit flush.
      w.StageCoupon(203, Day(2024, 2, 1), 700, "", "Bia");
      Item(w, "P3", 700, "I1", 0);
      w.WriteC460();
      Reduction(w, Day(2024, 2, 1), 8, bC425, {{"I1", 700, 0}});
      // No later month follows to close February, so its C495 needs this call.
      w.FlushMonth();
    });
    std::vector<std::string> expected = {"C400", "C405", "C410", "C420"};
    if (bC425) expected.push_back("C425");
    expected.push_back("C420");
    if (bC425) expected.push_back("C425");
    // Coupon 201 has two items and coupon 202 one. January then has two C490, one for "01T1800"
    // and one for "F1", and two C495, one each for P1 and P2.
    expected.insert(expected.end(), {"C460", "C470", "C470", "C460", "C470", "C490", "C490", "C495", "C495",
                                     "C405", "C410", "C420"});
    if (bC425) expected.push_back("C425");
    expected.insert(expected.end(), {"C460", "C470", "C490", "C495"});
    EXPECT_EQ(run.registers, expected) << run.sFile;

    const auto& c400 = run.check.First("C400");
    EXPECT_EQ(c400.Text("ECF model"), "MODEL X");
    // The register holds the last three digits of the number: 1002 is written as 2.
    EXPECT_EQ(c400.Value("ECF number"), 2);
    auto c405 = run.check.Records("C405");
    ASSERT_EQ(c405.size(), 2u);
    EXPECT_EQ(c405[0]->Text("date"), "31012024");
    EXPECT_EQ(c405[1]->Value("CRZ"), 8);
    auto c410 = run.check.Records("C410");
    EXPECT_EQ(c410[0]->Value("PIS"), 175);  // 5 % of 35,00 over two coupons
    EXPECT_EQ(c410[0]->Value("COFINS"), 350);
    EXPECT_EQ(c410[1]->Value("PIS"), 35);
    auto c460 = run.check.Records("C460");
    ASSERT_EQ(c460.size(), 3u);
    EXPECT_EQ(c460[0]->Value("total"), 3000);
    // The coupon's own tax, 5 % of 30,00, while the C410 above sums both coupons.
    EXPECT_EQ(c460[0]->Value("PIS"), 150);
    EXPECT_EQ(c460[0]->Text("buyer document"), "12345678901");
    EXPECT_EQ(c460[1]->Text("date"), "");  // total 0: the short form
    auto c470 = run.check.Records("C470");
    // P2 was sold under "F1", which replaces the configured CFOP 5102 with 5405.
    EXPECT_EQ(c470[1]->Text("CST"), "060");
    EXPECT_EQ(c470[1]->Text("CFOP"), "5405");
    auto c490 = run.check.Records("C490");
    ASSERT_EQ(c490.size(), 3u);
    // P1 from both coupons under one key: 2000 + 500 = 2500, and 18 % of that is 450.
    EXPECT_EQ(c490[0]->Value("value"), 2500);
    EXPECT_EQ(c490[0]->Value("ICMS base"), 2500);
    EXPECT_EQ(c490[0]->Value("ICMS"), 450);
    // The third line belongs to the February reduction, whose one item is the exempt P3.
    EXPECT_EQ(c490[2]->Text("CST"), "040");
    auto c495 = run.check.Records("C495");
    EXPECT_EQ(c495[0]->Text("code"), "P1");
    EXPECT_EQ(c495[0]->Value("value"), 2500);
    EXPECT_EQ(c495[0]->Value("quantity"), 2000);
    EXPECT_EQ(c495[2]->Value("exempt value"), 700);
    if (bC425) {
      auto c425 = run.check.Records("C425");
      EXPECT_EQ(c425[0]->Text("code"), "P1");
      EXPECT_EQ(c425[0]->Value("value"), 2500);
      EXPECT_EQ(c425[1]->Text("code"), "P2");
    }
  }
}

// The configured CFOP 5929 must reach the item under each tax code but "F1", which has a fixed
// one. The situation comes from the letters of the code, not from the rate: Item passes 1800 in
// all rows.
TEST(SpedWriter, TaxCodeGivesSituationAndCfop) {
  struct {
    const char* szTax;
    const char* szCst;
    const char* szCfop;
  } cases[] = {
      {"01T1800", "000", "5929"}, {"I1", "040", "5929"}, {"IS1", "090", "5929"},
      {"N1", "041", "5929"},      {"NS1", "041", "5929"}, {"F1", "060", "5405"},
  };
  for (const auto& c : cases) {
    stRun run = WriteRun([&](CSpedWriter& w) {
      w.SetConfig(5929, 500, 1000, 0, 0);
      w.StageCoupon(1, Day(2024, 3, 1), 1000, "", "");
      Item(w, "P", 1000, c.szTax);
      w.WriteC460();
      Reduction(w, Day(2024, 3, 1), 1, false, {});
    });
    ASSERT_EQ(run.check.Count("C470"), 1u) << c.szTax;
    EXPECT_EQ(run.check.First("C470").Text("CST"), c.szCst) << c.szTax;
    EXPECT_EQ(run.check.First("C470").Text("CFOP"), c.szCfop) << c.szTax;
  }
}

// Without SetConfig the rates are 5 % and 10 %, so an item of 10,00 carries 0,50 and 1,00.
// StoreDocument answers 1 for the item of value 0 that it leaves out and 0 for the one it stores.
TEST(SpedWriter, ItemPisAndCofinsWithTheDefaultsAndAZeroValueStoresNothing) {
  stRun run = WriteRun([](CSpedWriter& w) {
    // Together with the request made by WriteRun these are three, and the file must hold one C400,
    // the first.
    w.WriteC400("M", "S", 1);
    w.WriteC400("M", "S", 1);
    w.StageCoupon(1, Day(2024, 3, 1), 1000, "", "");
    EXPECT_EQ(w.StoreDocument("Z", 1000, 0, "UN", 0, 0, 0, 0, 1800, "", "01T1800"), 1);
    EXPECT_EQ(w.StoreDocument("P", 1000, 0, "UN", 1000, 0, 0, 0, 1800, "", "01T1800"), 0);
    w.WriteC460();
    Reduction(w, Day(2024, 3, 1), 1, false, {});
  });
  EXPECT_EQ(run.check.Count("C400"), 1u);
  ASSERT_EQ(run.check.Count("C470"), 1u);
  EXPECT_EQ(run.check.First("C470").Text("PIS"), "0,50");
  EXPECT_EQ(run.check.First("C470").Text("COFINS"), "1,00");
}

// A zero total gives the short C460 with its items; a cancelled coupon gives situation 02, no
// items, and its reduction a "Can-T" C420 unless a positive "Can-T" totaliser was written.
TEST(SpedWriter, ShortAndCancelledCouponForms) {
  struct {
    const char* szName;
    int64_t llTotal;
    bool bCancelled;
    int64_t llCanT;  // the "Can-T" totaliser given, 0 = none
    const char* szSituation;
    size_t nItems;
    std::vector<std::string> c420;  // codes and values
  } cases[] = {
      {"total 0", 0, false, 0, "00", 2, {"01T1800 3,00"}},
      {"cancelled", 500, true, 0, "02", 0, {"01T1800 3,00", "Can-T 0,00"}},
      {"cancelled with Can-T", 500, true, 500, "02", 0, {"01T1800 3,00", "Can-T 5,00"}},
  };
  for (const auto& c : cases) {
    stRun run = WriteRun([&](CSpedWriter& w) {
      w.StageCoupon(9, Day(2024, 3, 1), c.llTotal, "doc", "name");
      Item(w, "A", 100, "01T1800");
      Item(w, "B", 200, "01T1800");
      // The mark applies to the coupon now staged, so it comes before WriteC460. Items A and B are
      // already stored and must be left out all the same.
      if (c.bCancelled) w.MarkCouponCancelled();
      w.WriteC460();
      std::vector<stSpedTotaliser> totalisers = {{"01T1800", 300, 1}};
      // With no "Can-T" given, the writer has to add its own line of 0,00 after the cancelled
      // coupon; with one of 500 the only such line is 5,00.
      if (c.llCanT) totalisers.push_back({"Can-T", c.llCanT, 0});
      Reduction(w, Day(2024, 3, 1), 1, false, totalisers);
    });
    SCOPED_TRACE(c.szName);
    const auto& c460 = run.check.First("C460");
    EXPECT_EQ(c460.Text("situation"), c.szSituation);
    EXPECT_EQ(c460.Value("COO"), 9);
    // The joined text is empty only if all three fields are. The cancelled rows have a total of
    // 500 and a name, so this also shows that neither is written.
    EXPECT_EQ(c460.Text("date") + c460.Text("total") + c460.Text("buyer name"), "");
    EXPECT_EQ(run.check.Count("C470"), c.nItems);
    std::vector<std::string> c420;
    for (const auto* r : run.check.Records("C420")) c420.push_back(r->Text("totaliser") + " " + r->Text("value"));
    EXPECT_EQ(c420, c.c420);
  }
}

TEST(SpedWriter, MonthsCloseOnMonthOrYearChangeAndAClearFlagWritesNoC495) {
  auto Coupons = [](CSpedWriter& w, std::vector<int32_t> days) {
    int32_t iCoo = 1;
    for (int32_t iDay : days) {
      w.StageCoupon(iCoo++, iDay, 100, "", "");
      Item(w, "P", 100, "01T1800");
      w.WriteC460();
      // iCoo has already moved on, so the first reduction, of coupon 1, gets CRZ 2. The numbers
      // rise with each reduction, as the coupons' do.
      Reduction(w, iDay, iCoo, false, {{"01T1800", 100, 1}});
    }
    w.FlushMonth();
  };
  stRun years = WriteRun([&](CSpedWriter& w) {
    w.SetConfig(5102, 500, 1000, 0, 1);
    // The first two days share a month and add up to 200. The third is January again but of
    // another year, so comparing the month number alone would wrongly merge it and give 300.
    Coupons(w, {Day(2024, 1, 10), Day(2024, 1, 20), Day(2025, 1, 10)});
  });
  auto c495 = years.check.Records("C495");
  ASSERT_EQ(c495.size(), 2u) << years.sFile;
  EXPECT_EQ(c495[0]->Value("value"), 200);
  EXPECT_EQ(c495[1]->Value("value"), 100);

  // The flag is still off during the first flush, which writes nothing but uses up the month.
  // Setting it afterwards must not bring those items back.
  stRun cleared = WriteRun([&](CSpedWriter& w) {
    Coupons(w, {Day(2024, 1, 10)});
    w.SetConfig(5102, 500, 1000, 0, 1);
    w.FlushMonth();  // the month table was emptied by the first flush
  });
  EXPECT_EQ(cleared.check.Count("C495"), 0u);
  EXPECT_EQ(cleared.check.Count("C460"), 1u);
}

// A bar, a carriage return or a line feed in any text field (buyer document and name, product
// code, unit) becomes a blank, one log line per field.
TEST(SpedWriter, ABarOrLineBreakInATextFieldKeepsTheFieldsAndIsLogged) {
  // The buyer document ends up without even the blank, since it keeps only digits, but its
  // replacement is still logged. The first row replaces three characters in the name and counts
  // one line for it: four fields, four lines.
  struct {
    const char *szDocument, *szName, *szCode, *szUnit;
    const char *szWantDocument, *szWantName, *szWantCode, *szWantUnit;
    int iLogged;
  } cases[] = {
      {"1|2", "Jo|ao\r\nSilva", "A|B", "U|", "12", "Jo ao  Silva", "A B", "U", 4},
      {"1\n2", "Joao", "A\rB", "K\nG", "12", "Joao", "A B", "K G", 3},
      {"12345678909", "Ana", "C\n", "\rL", "12345678909", "Ana", "C", "L", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szCode);
    test::CWriterDisk disk;
    stRun run = WriteRun(disk, [&](CSpedWriter& w) {
      w.SetConfig(5102, 500, 1000, 0, 1);
      w.StageCoupon(5, Day(2024, 3, 1), 100, c.szDocument, c.szName);
      w.StoreDocument(c.szCode, 1000, 0, c.szUnit, 100, 0, 0, 0, 0, "", "I1");
      w.WriteC460();
      // The C425 path is taken so that code and unit appear in C425 as well as in C470 and C495.
      // The log count stays at one per field, however many registers repeat it.
      Reduction(w, Day(2024, 3, 1), 1, true, {{"I1", 100, 0}});
      w.FlushMonth();
    });
    ASSERT_EQ(run.check.Count("C470"), 1u) << run.sFile;
    EXPECT_EQ(run.check.First("C460").Text("buyer document"), c.szWantDocument);
    EXPECT_EQ(run.check.First("C460").Text("buyer name"), c.szWantName);
    // Trimmed, because a character replaced at the edge of a field leaves a blank there: "C\n"
    // becomes "C ".
    EXPECT_EQ(run.check.First("C470").Trimmed("code"), c.szWantCode);
    EXPECT_EQ(run.check.First("C470").Trimmed("unit"), c.szWantUnit);
    EXPECT_EQ(run.check.First("C425").Trimmed("code"), c.szWantCode);
    EXPECT_EQ(run.check.First("C425").Trimmed("unit"), c.szWantUnit);
    EXPECT_EQ(run.check.First("C495").Trimmed("code"), c.szWantCode);
    EXPECT_EQ(disk.LogLines("trocada por espa\xE7o"), c.iLogged) << disk.LogText();
  }
}

// The buyer's CPF or CNPJ goes into C460 as its digits alone, however it was printed: a CPF
// keeps its eleven digits, a longer run of digits its last fourteen.
TEST(SpedWriter, TheBuyerDocumentIsWrittenAsItsDigits) {
  // The fifth row has sixteen digits and loses the leading 99. Text without any digit gives an
  // empty field, the same as no document.
  struct {
    const char* szDocument;
    const char* szWant;
  } cases[] = {
      {"123.456.789-09", "12345678909"},
      {"12.345.678/0001-90", "12345678000190"},
      {"12345678909", "12345678909"},
      {"CPF: 123 456 789 09", "12345678909"},
      {"99.12.345.678/0001-90", "12345678000190"},
      {"", ""},
      {"sem documento", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szDocument);
    stRun run = WriteRun([&](CSpedWriter& w) {
      // The total must not be 0: the short C460 leaves the buyer fields empty and nothing could be
      // compared.
      w.StageCoupon(5, Day(2024, 3, 1), 100, c.szDocument, "Ana");
      Item(w, "P", 100, "01T1800");
      w.WriteC460();
      Reduction(w, Day(2024, 3, 1), 1, false, {{"01T1800", 100, 1}});
    });
    ASSERT_EQ(run.check.Count("C460"), 1u) << run.sFile;
    EXPECT_EQ(run.check.First("C460").Text("buyer document"), c.szWant) << run.sFile;
    EXPECT_EQ(run.check.First("C460").Text("buyer name"), "Ana");
  }
}

// Day numbers print as DDMMYYYY by civil dates: day 0, a leap day, both sides of the end of
// 32-bit seconds (2038-01-19) and a year 2100 that is not leap.
TEST(SpedWriter, DatesAreCivilDatesBeyond2038) {
  struct {
    int iYear, iMonth, iDay;
    const char* szWant;
  } cases[] = {{2000, 1, 1, "01012000"},  {2024, 2, 29, "29022024"}, {2038, 1, 19, "19012038"},
               {2038, 1, 20, "20012038"}, {2100, 2, 28, "28022100"}, {2100, 3, 1, "01032100"},
               {2150, 12, 31, "31122150"}};
  stRun run = WriteRun([&](CSpedWriter& w) {
    int32_t iCoo = 1;
    for (const auto& c : cases) {
      // A total other than 0 again, since the short form of C460 has no date.
      w.StageCoupon(iCoo++, Day(c.iYear, c.iMonth, c.iDay), 100, "", "");
      Item(w, "P", 100, "01T1800");
      w.WriteC460();
      Reduction(w, Day(c.iYear, c.iMonth, c.iDay), iCoo, false, {{"01T1800", 100, 1}});
    }
  });
  auto c405 = run.check.Records("C405");
  auto c460 = run.check.Records("C460");
  ASSERT_EQ(c405.size(), std::size(cases));
  ASSERT_EQ(c460.size(), std::size(cases));
  for (size_t n = 0; n < std::size(cases); ++n) {
    SCOPED_TRACE(cases[n].szWant);
    EXPECT_EQ(c405[n]->Text("date"), cases[n].szWant);
    EXPECT_EQ(c460[n]->Text("date"), cases[n].szWant);
  }
}

// The first key beyond each table's limit is not written and is logged; held keys go on adding.
TEST(SpedWriter, KeysBeyondATableLimitAreDroppedAndLoggedWhileHeldKeysAccumulate) {
  {
    test::CWriterDisk disk;
    stRun run = WriteRun(disk, [](CSpedWriter& w) {
      w.StageCoupon(1, Day(2024, 3, 1), 100, "", "");
      // P0 to P999 are 1000 lines for a table that takes 999, so one is left out. All share tax
      // code and rate and make a single C490.
      for (int i = 0; i < 1000; ++i) Item(w, ("P" + std::to_string(i)).c_str(), 1, "N1");
      w.WriteC460();
      Reduction(w, Day(2024, 3, 1), 1, false, {});
      // Each round brings a new rate and so a new C490 key; the 150th finds the table full. The
      // second item adds to rate 0,01 in every round, the last one included, which gives 100 + 150
      // * 100 = 15100.
      for (int i = 1; i <= 150; ++i) {
        w.StageCoupon(2, Day(2024, 3, 1), 100, "", "");
        Item(w, "Q", 100, "01T0000", i);
        Item(w, "Q", 100, "01T0000", 1);  // the first key still adds
        // Dropping the coupon keeps its lines out of the file, so the C470 count stays 999, but
        // its items still count towards C490.
        w.DropCoupon();
      }
      w.WriteC405(Day(2024, 3, 1), 1, 1, 1, 0, 0);
      w.WriteC410();
      // Values start at 1 because a totaliser of 0 would not be written anyway; T40 is the one
      // that finds the table full.
      for (int i = 1; i <= 40; ++i) w.AddTotaliser(("T" + std::to_string(i)).c_str(), i, 0, 0);
      w.WriteC420();
      w.WriteC490();
    });
    EXPECT_EQ(run.check.Count("C470"), 999u);
    EXPECT_EQ(run.check.Count("C420"), 39u);
    EXPECT_EQ(run.check.Records("C420").back()->Text("totaliser"), "T39");
    auto c490 = run.check.Records("C490");
    ASSERT_EQ(c490.size(), 1u + 149u);  // the "N1" items' reduction, then the rates 0,01 to 1,49
    EXPECT_EQ(c490[1]->Text("rate"), "0,01");
    EXPECT_EQ(c490[1]->Value("value"), 100 + 150 * 100);
    EXPECT_EQ(c490.back()->Text("rate"), "1,49");
    EXPECT_EQ(disk.LogLines("linhas de item al\xE9m do limite de 999: 1 fora do arquivo"), 1) << disk.LogText();
    EXPECT_EQ(disk.LogLines("totalizadores parciais al\xE9m do limite de 39: 1 fora do arquivo"), 1);
    EXPECT_EQ(disk.LogLines("chaves anal\xEDticas al\xE9m do limite de 149: 1 fora do arquivo"), 1);
  }
  {
    test::CWriterDisk disk;
    // A size of 3 leaves room for two keys, as the limit of 2 in the log shows. C is dropped, and
    // the second A still adds to the first: 200.
    stSpedTableSizes sizes;
    sizes.iItemSummaries = 3;
    sizes.iMonthItems = 3;
    stRun run = WriteRun(disk, [](CSpedWriter& w) {
      w.SetConfig(5102, 500, 1000, 0, 1);
      w.StageCoupon(1, Day(2024, 3, 1), 100, "", "");
      for (const char* szCode : {"A", "B", "C", "A"}) Item(w, szCode, 100, "01T1800");
      w.WriteC460();
      Reduction(w, Day(2024, 3, 1), 1, true, {{"01T1800", 400, 1}});
      w.FlushMonth();
    }, sizes);
    auto c425 = run.check.Records("C425");
    ASSERT_EQ(c425.size(), 2u);
    EXPECT_EQ(c425[0]->Value("value"), 200);
    auto c495 = run.check.Records("C495");
    ASSERT_EQ(c495.size(), 2u);
    EXPECT_EQ(c495[0]->Value("value"), 200);
    EXPECT_EQ(disk.LogLines("resumos de item al\xE9m do limite de 2: 1 fora do arquivo"), 1) << disk.LogText();
    EXPECT_EQ(disk.LogLines("itens do m\xEAs al\xE9m do limite de 2: 1 fora do arquivo"), 1);
  }
}

// A file that cannot be created or a failing write: the failure is kept and logged, and neither
// a file under the output name nor the pending file is left.
TEST(SpedWriter, FileFailuresLeaveNoOutputAndNoPendingFile) {
  enum class eFault { kNoFolder, kPendingNotCreated, kPendingWrite, kOutputWrite };
  struct {
    eFault fault;
    // The literals below hold single-byte characters as hex escapes. Where the next letters are
    // hex digits too, as in "da", the string is split, or they would be read as part of the
    // escape.
    const char* szFailure;
  } cases[] = {
      {eFault::kNoFolder, "Arquivo de sa\xED" "da n\xE3o criado (pasta inexistente): \\missing\\run_SPED.txt"},
      {eFault::kPendingNotCreated, "Arquivo pendente n\xE3o criado: \\out\\run_SPED.txt.tmp"},
      {eFault::kPendingWrite, "Falha de grava\xE7\xE3o: \\out\\run_SPED.txt.tmp"},
      {eFault::kOutputWrite, "Falha ao concluir a grava\xE7\xE3o (disco cheio): \\out\\run_SPED.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szFailure);
    test::CWriterDisk disk;
    std::string sOut = c.fault == eFault::kNoFolder ? "\\missing\\run_SPED.txt" : kOut;
    // The output's temporary file is created, the pending file after it is not.
    if (c.fault == eFault::kPendingNotCreated) disk.fs.FailCreateIn(disk.fs.Host("\\out"), 1);
    CSpedWriter w;
    w.Open(sOut.c_str());
    // The calls go on after a failed Open, as from a caller that looks at the status only at the
    // end. They must neither crash nor replace the first failure.
    w.WriteC400("M", "S", 1);
    w.StageCoupon(1, Day(2024, 3, 1), 100, "", "");
    Item(w, "P", 100, "01T1800");
    // Both files hold their lines in a buffer: the first write reaches the disk when the
    // pending lines are copied (pending file) or when the output is committed.
    if (c.fault == eFault::kPendingWrite || c.fault == eFault::kOutputWrite) disk.fs.FailWriteAfter(1);
    // The fault is armed already. With the coupon written, the copy of the pending lines would
    // fail first and hide the output's own failure, so here the coupon stays staged.
    if (c.fault != eFault::kOutputWrite) w.WriteC460();
    w.WriteC405(Day(2024, 3, 1), 1, 1, 1, 0, 0);
    w.WriteC490();
    w.Close();
    EXPECT_TRUE(w.Status().bFailed());
    EXPECT_EQ(w.Status().FirstFailure(), c.szFailure);
    EXPECT_GE(disk.LogLines(c.szFailure), 1) << disk.LogText();
    EXPECT_FALSE(disk.fs.Exists(disk.fs.Host(sOut)));
    if (c.fault != eFault::kPendingNotCreated) {
      EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")), std::vector<std::string>{}) << disk.fs.EventTrace();
    }
  }
}

// Close is never called. Leaving the inner scope destroys the writer, which must remove both the
// output's temporary and the pending file holding the coupon.
TEST(SpedWriter, AnAbandonedRunLeavesNoFiles) {
  test::CWriterDisk disk;
  {
    CSpedWriter w;
    w.Open(kOut);
    w.StageCoupon(1, Day(2024, 3, 1), 100, "", "");
    Item(w, "P", 100, "01T1800");
    w.WriteC460();
  }
  EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")), std::vector<std::string>{});
}

}  // namespace
}  // namespace norvane
