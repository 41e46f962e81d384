// The Sintegra writer: a run of two days in two months read back through the checker, field by
// field; product matching; bounded tables and overwide values; failing files.
#include "writers/sintegra_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frame/day_numbers.h"
#include "journal/sintegra_rows.h"
#include "support/regcheck/regcheck.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace {

using regcheck::eKind;
using regcheck::stCheckResult;
using regcheck::stRecord;

const char kOut[] = "\\out\\run_SIN.txt";

int32_t Day(int iYear, int iMonth, int iDay) {
  return static_cast<int32_t>(llDaysFromCivil(iYear, iMonth, iDay) - llDaysFromCivil(2000, 1, 1));
}
const int32_t kJan31 = Day(2024, 1, 31);
const int32_t kFeb01 = Day(2024, 2, 1);

struct stItem {
  int32_t iDay, iCoo, iSequence;
  std::string sCode;
  int64_t llQuantity;
  std::string sDescription, sUnit;
  int64_t llValue;
  std::string sTax;
  int64_t llIcms = 0, llDiscount = 0, llCancelled = 0;
};

stSinItemRecord Record(const stItem& i) {
  stSinItemRecord r{};
  r.iDay = i.iDay;
  r.iCoo = i.iCoo;
  r.iCrz = 12;
  r.iSequence = i.iSequence;
  SetSlot(r.szProductCode, i.sCode);
  r.llQuantity = i.llQuantity;
  SetSlot(r.szDescription, i.sDescription);
  SetSlot(r.szUnit, i.sUnit);
  r.llValue = i.llValue;
  SetSlot(r.szTaxCode, i.sTax);
  r.llIcms = i.llIcms;
  r.llDiscount = i.llDiscount;
  r.llCancelledValue = i.llCancelled;
  return r;
}

const std::string kLong = std::string(60, 'L');  // longer than the stored 53
const std::string kOwn = std::string("PAO FRANCES") + '\x7F';

class SintegraWriterTest : public ::testing::Test {
 protected:
  void Start(CSintegraWriter& w) {
    w.Open(kOut);
    w.SetHeader({"PADARIA BOA VISTA LTDA", "RUA DAS FLORES", "123", "SALA 2", "CENTRO", "CURITIBA", "PR",
                 "80010000", "4133334444", "41999998888", "JOANA", "01012024", "29022024"});
    w.SetCompany("BE091210100011223344", "001", "12345678000195", "1234567890");
    w.Write10();
    w.Write11();
  }
  void Add(CSintegraWriter& w, const stItem& item) { w.AddDocument(Record(item)); }
  void CloseDay(CSintegraWriter& w) {
    w.Write60D();
    w.Write60I();
    w.Reset60I();
  }
  stCheckResult Finish(CSintegraWriter& w) {
    w.Emit60R();
    w.Emit75();
    w.Write90();
    w.Close();
    return regcheck::CheckBytes(eKind::kSintegra, disk.fs.Read(disk.fs.Host(kOut)));
  }
  // The records of a register whose code field is sCode.
  static std::vector<const stRecord*> ByCode(const stCheckResult& r, const char* szRegister,
                                             const std::string& sCode) {
    std::vector<const stRecord*> found;
    for (const stRecord* p : r.Records(szRegister)) {
      if (p->Trimmed("code") == sCode) found.push_back(p);
    }
    return found;
  }
  std::vector<std::string> Leftovers() { return disk.fs.Files(disk.fs.Host("\\out")); }

  test::CWriterDisk disk;
};

// Two days in two months: rate, "F", "I" and "N" items, a discount, a cancellation before any
// sale of its product, a product under two tax codes, long and own-production descriptions on
// both days, items of quantity 0 and of value 0, a 60A of 0.
TEST_F(SintegraWriterTest, TwoDaysInTwoMonthsReadBackFieldByField) {
  CSintegraWriter w;
  Start(w);
  w.Emit60M(kJan31, 100, 103, 12, 1, 5699, 1005699);
  w.Emit60A(kJan31, "1800", 1800);
  w.Emit60A(kJan31, "F", 999);
  w.Emit60A(kJan31, "I", 250);
  w.Emit60A(kJan31, "N", 0);
  Add(w, {kJan31, 100, 1, "2", 2000, "ARROZ", "KG", 1000, "1800", 180});
  Add(w, {kJan31, 100, 2, "10", 3000, kLong, "UN", 999, "F"});
  Add(w, {kJan31, 100, 3, "7", 1000, kOwn, "UN", 250, "I"});
  Add(w, {kJan31, 101, 1, "5", 1000, "LEITE", "LT", 400, "CANC"});
  Add(w, {kJan31, 101, 2, "5", 2000, "LEITE", "LT", 800, "1800", 144, 50});
  Add(w, {kJan31, 102, 1, "9", 1000, "BRINDE", "UN", 0, "N"});
  Add(w, {kJan31, 102, 2, "8", 0, "TAXA", "UN", 300, "N"});
  CloseDay(w);
  w.Emit60M(kFeb01, 104, 105, 13, 1, 1083, 1006782);
  w.Emit60A(kFeb01, "0700", 500);
  Add(w, {kFeb01, 104, 1, "10", 1000, kLong, "UN", 333, "F"});
  Add(w, {kFeb01, 104, 2, "7", 1000, kOwn, "UN", 250, "I"});
  Add(w, {kFeb01, 104, 3, "2", 1000, "ARROZ", "KG", 500, "0700", 35});
  CloseDay(w);
  stCheckResult r = Finish(w);
  ASSERT_TRUE(r.bClean()) << r.FindingsText();
  EXPECT_FALSE(w.Status().bFailed());
  EXPECT_TRUE(Leftovers() == std::vector<std::string>{"run_SIN.txt"});

  const stRecord& r10 = r.First("10");
  EXPECT_EQ(r10.Value("CNPJ"), 12345678000195);
  EXPECT_EQ(r10.Trimmed("company name"), "PADARIA BOA VISTA LTDA");
  EXPECT_EQ(r10.Trimmed("state"), "PR");
  EXPECT_EQ(r10.Value("fax"), 4133334444);
  EXPECT_EQ(r10.Text("period start"), "20240101");
  EXPECT_EQ(r10.Text("period end"), "20240229");
  const stRecord& r11 = r.First("11");
  EXPECT_EQ(r11.Value("number"), 123);
  EXPECT_EQ(r11.Value("postal code"), 80010000);
  EXPECT_EQ(r11.Value("telephone"), 41999998888);
  EXPECT_EQ(r11.Trimmed("contact"), "JOANA");

  auto m = r.Records("60M");
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0]->Text("date"), "20240131");
  EXPECT_EQ(m[0]->Value("ECF number"), 1);
  EXPECT_EQ(m[1]->Value("CRZ"), 13);
  EXPECT_EQ(m[1]->Value("grand total"), 1006782);
  EXPECT_EQ(r.Count("60A"), 4u);  // "N" of 0 left out

  // 60I: unit value = value x 1000 / quantity; base only under a rate; the cancellation, the
  // discount line; no line for the items of quantity 0 and of value 0.
  auto i = r.Records("60I");
  ASSERT_EQ(i.size(), 9u);
  struct {
    int iIndex;
    const char* szCode;
    int64_t llUnit, llBase;
    const char* szTax;
  } lines60I[] = {{0, "2", 500, 1000, "1800"}, {1, "10", 333, 0, "F"},     {2, "7", 250, 0, "I"},
                  {3, "5", 400, 0, "CANC"},    {4, "5", 400, 800, "1800"}, {5, "5", 50, 50, "DESC"},
                  {6, "10", 333, 0, "F"},      {8, "2", 500, 500, "0700"}};
  for (const auto& e : lines60I) {
    SCOPED_TRACE(e.iIndex);
    EXPECT_EQ(i[e.iIndex]->Trimmed("code"), e.szCode);
    EXPECT_EQ(i[e.iIndex]->Value("unit value"), e.llUnit);
    EXPECT_EQ(i[e.iIndex]->Value("base"), e.llBase);
    EXPECT_EQ(i[e.iIndex]->Trimmed("tax code"), e.szTax);
  }
  EXPECT_EQ(i[4]->Value("ICMS"), 144);
  EXPECT_EQ(i[8]->Text("date"), "20240201");

  // 60D of day one: the cancellation before the sale prints under its own product.
  auto d5 = ByCode(r, "60D", "5");
  ASSERT_EQ(d5.size(), 3u);
  EXPECT_EQ(d5[0]->Trimmed("tax code"), "1800");
  EXPECT_EQ(d5[0]->Value("quantity"), 2000);
  EXPECT_EQ(d5[0]->Value("value"), 800);
  EXPECT_EQ(d5[0]->Value("base"), 800);
  EXPECT_EQ(d5[1]->Trimmed("tax code"), "CANC");
  EXPECT_EQ(d5[1]->Value("quantity"), 1000);
  EXPECT_EQ(d5[1]->Value("value"), 400);
  EXPECT_EQ(d5[2]->Trimmed("tax code"), "DESC");
  EXPECT_EQ(d5[2]->Value("value"), 50);
  EXPECT_EQ(d5[0]->Text("date"), "20240131");
  ASSERT_EQ(ByCode(r, "60D", "9").size(), 1u);  // value 0 still totalled
  EXPECT_EQ(ByCode(r, "60D", "9")[0]->Value("quantity"), 1000);
  EXPECT_TRUE(ByCode(r, "60D", "8").empty());  // quantity 0 gives no sale line
  EXPECT_EQ(r.Count("60D"), 10u);

  // 60R in byte order of the codes, month of the first sale, the last slot's tax code.
  auto rr = r.Records("60R");
  std::vector<std::string> codes;
  for (const stRecord* p : rr) codes.push_back(p->Trimmed("code"));
  EXPECT_EQ(codes, (std::vector<std::string>{"10", "2", "5", "7", "8", "9"}));
  struct {
    const char* szCode;
    int64_t llQuantity, llValue, llBase;
    const char* szTax;
  } lines60R[] = {{"10", 4000, 1332, 1332, "F"},  {"2", 3000, 1500, 1500, "0700"},
                  {"5", 2000, 800, 800, "1800"},  {"7", 2000, 500, 500, "I"},
                  {"8", 0, 300, 300, "N"},        {"9", 1000, 0, 0, "N"}};
  for (const auto& e : lines60R) {
    SCOPED_TRACE(e.szCode);
    auto p = ByCode(r, "60R", e.szCode);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0]->Text("month"), "012024");
    EXPECT_EQ(p[0]->Value("quantity"), e.llQuantity);
    EXPECT_EQ(p[0]->Value("value"), e.llValue);
    EXPECT_EQ(p[0]->Value("base"), e.llBase);
    EXPECT_EQ(p[0]->Trimmed("tax code"), e.szTax);
  }

  // 75: one per product listed by 60R, first and last sale, "F" amounts as substitution base.
  ASSERT_EQ(r.Count("75"), 6u);
  struct {
    const char* szCode;
    const char* szFirst;
    const char* szLast;
    std::string sDescription;
    int64_t llRate, llSubstitution;
  } lines75[] = {{"10", "20240131", "20240201", std::string(53, 'L'), 0, 1332},
                 {"7", "20240131", "20240201", "PAO FRANCES", 0, 0},
                 {"5", "20240131", "20240131", "LEITE", 1800, 0},
                 {"2", "20240201", "20240201", "ARROZ", 700, 0}};
  for (const auto& e : lines75) {
    SCOPED_TRACE(e.szCode);
    auto p = ByCode(r, "75", e.szCode);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0]->Text("first date"), e.szFirst);
    EXPECT_EQ(p[0]->Text("last date"), e.szLast);
    EXPECT_EQ(p[0]->Trimmed("description"), e.sDescription);
    EXPECT_EQ(p[0]->Value("ICMS rate"), e.llRate);
    EXPECT_EQ(p[0]->Value("substitution base"), e.llSubstitution);
  }

  const stRecord& r90 = r.First("90");
  EXPECT_EQ(r90.Value("count 60"), 2 + 4 + 10 + 9 + 6);
  EXPECT_EQ(r90.Value("count 75"), 6);
  EXPECT_EQ(r90.Value("count 99"), 31 + 6 + 3);
  EXPECT_EQ(r90.Value("CNPJ"), 12345678000195);
}

// With no 60R listed there are no 75 records; the month table keeps one entry per code even
// when each sale came under another description.
TEST_F(SintegraWriterTest, RecordsSeventyFiveFollowTheMonthList) {
  CSintegraWriter w;
  Start(w);
  Add(w, {kJan31, 100, 1, "1", 1000, "A", "UN", 100, "1800"});
  CloseDay(w);
  w.Emit75();  // before any 60R: nothing marked
  w.Write90();
  w.Close();
  stCheckResult r = regcheck::CheckBytes(eKind::kSintegra, disk.fs.Read(disk.fs.Host(kOut)));
  ASSERT_TRUE(r.bClean()) << r.FindingsText();
  EXPECT_EQ(r.Count("75"), 0u);
  EXPECT_EQ(r.First("90").Value("count 99"), 2 + 3);
}

// Small tables: the product table full keeps the 60I line but leaves the item out of every
// total; a full day or month table leaves the new product out of 60D or 60R. Counts logged.
TEST_F(SintegraWriterTest, FullTablesDropNewKeysAndLogTheCounts) {
  struct {
    int32_t iProducts, iDay, iMonth;
    size_t n60D, n60R, n75;
    const char* szLog;
  } cases[] = {{3, 10, 10, 2, 2, 2, "2 items left out of the totals: product table full (2 slots)"},
               {10, 3, 10, 2, 4, 4, "2 items left out of 60D: day table full (2 entries)"},
               {10, 10, 3, 4, 2, 2, "2 items left out of 60R: month table full (2 entries)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szLog);
    std::string sOut = "\\out\\" + std::to_string(c.iProducts * 100 + c.iDay * 10 + c.iMonth) + "_SIN.txt";
    CSintegraWriter w(c.iProducts, c.iDay, c.iMonth);
    w.Open(sOut);
    w.SetCompany("SERIAL", "1", "1", "1");
    for (int n = 1; n <= 4; ++n) {
      stItem item{kJan31, 100, n, std::to_string(n), 1000, "P" + std::to_string(n), "UN", 100, "1800"};
      w.AddDocument(Record(item));
    }
    w.Write60D();
    w.Write60I();
    w.Reset60I();
    w.Emit60R();
    w.Emit75();
    w.Write90();
    w.Close();
    stCheckResult r = regcheck::CheckBytes(eKind::kSintegra, disk.fs.Read(disk.fs.Host(sOut)));
    ASSERT_TRUE(r.bClean()) << r.FindingsText();
    EXPECT_EQ(r.Count("60I"), 4u);
    EXPECT_EQ(r.Count("60D"), c.n60D);
    EXPECT_EQ(r.Count("60R"), c.n60R);
    EXPECT_EQ(r.Count("75"), c.n75);
    EXPECT_EQ(disk.LogLines(c.szLog), 1) << disk.LogText();
  }
}

// Counters wider than their columns keep their low-order digits; the records stay at 126.
TEST_F(SintegraWriterTest, OverwideCountersKeepTheColumns) {
  CSintegraWriter w;
  Start(w);
  w.Emit60M(kJan31, 1234567, 1234568, 12, 1234, 100, -5);
  Add(w, {kJan31, 1234567, 1, "1", 1000, "A", "UN", 100, "1800"});
  CloseDay(w);
  stCheckResult r = Finish(w);
  ASSERT_TRUE(r.bClean()) << r.FindingsText();
  const stRecord& m = r.First("60M");
  EXPECT_EQ(m.Value("first COO"), 234567);
  EXPECT_EQ(m.Value("CRO"), 234);
  EXPECT_EQ(m.Value("grand total"), 0);
  EXPECT_EQ(r.First("60I").Value("COO"), 234567);
  EXPECT_EQ(disk.LogLines("wider than"), 4);
  EXPECT_EQ(disk.LogLines("negative value -5"), 1);
}

// A failing file: error state, a log line, nothing under the final name, the 60I file gone.
TEST_F(SintegraWriterTest, FailingFilesLeaveNoPartialOutput) {
  {
    SCOPED_TRACE("output folder missing");
    CSintegraWriter w;
    w.Open("\\missing\\run_SIN.txt");
    w.Write10();
    w.Close();
    EXPECT_TRUE(w.Status().bFailed());
    EXPECT_EQ(disk.LogLines("Output file not created: \\missing\\run_SIN.txt"), 1) << disk.LogText();
  }
  // The first write is the 60I file's at the day's close, the second the output's at its close.
  for (int iWrites : {1, 2}) {
    SCOPED_TRACE(iWrites);
    CSintegraWriter w;
    Start(w);
    disk.fs.FailWriteAfter(iWrites);
    for (int n = 1; n <= 200; ++n) Add(w, {kJan31, 100 + n, 1, "1", 1000, "A", "UN", 100, "1800"});
    CloseDay(w);
    Finish(w);
    EXPECT_FALSE(disk.fs.WriteFailurePending());
    disk.fs.FailWriteAfter(0);
    EXPECT_TRUE(w.Status().bFailed());
    EXPECT_TRUE(Leftovers().empty());
  }
  EXPECT_GE(disk.LogLines("Write failed:"), 1);
}

// An abandoned run removes its 60I file and its partial output.
TEST_F(SintegraWriterTest, AbandonedRunLeavesNothing) {
  {
    CSintegraWriter w;
    Start(w);
    Add(w, {kJan31, 100, 1, "1", 1000, "A", "UN", 100, "1800"});
    EXPECT_EQ(Leftovers().size(), 2u);
  }
  EXPECT_TRUE(Leftovers().empty());
}

// The journal's rows of a coupon with a 10 % subtotal discount, copied field by field into item
// records, give 60I and 60D values equal to the apportioned rows.
TEST_F(SintegraWriterTest, JournalRowsOfADiscountedCouponGoThrough) {
  struct {
    const char* szTax;
    int64_t llNet;
    int32_t iQuantity;
    char cDecimals;
  } inputs[] = {{"01T1800", 700, 1000, '3'}, {"02T0700", 300, 200, '2'}};
  std::vector<stJournalItem> items;
  for (const auto& in : inputs) {
    stJournalItem item{};
    item.iNumber = static_cast<int32_t>(items.size() + 1);
    snprintf(item.szCode, sizeof item.szCode, "78910%03d", item.iNumber);
    snprintf(item.szDescription, sizeof item.szDescription, "PRODUTO %d", item.iNumber);
    snprintf(item.szUnit, sizeof item.szUnit, "UN");
    snprintf(item.szTax, sizeof item.szTax, "%s", in.szTax);
    item.iQuantity = in.iQuantity;
    item.llUnitPrice = in.llNet;
    item.llNetTotal = in.llNet;
    item.cCancelled = 'N';
    item.cRounding = 'A';
    item.cQuantityDecimals = in.cDecimals;
    item.cPriceDecimals = '2';
    items.push_back(item);
  }
  stJournalDocument coupon{};
  coupon.iCcf = 5;
  coupon.iCoo = 77;
  coupon.llDiscount = 1000;
  coupon.cDiscountKind = 'P';
  coupon.cSurchargeKind = ' ';
  coupon.cOrder = ' ';
  coupon.cCancelled = 'N';
  auto pBuffer = std::make_unique<stApportionBuffer>();
  std::vector<stSintegraItemRow> rows;
  BuildCouponRows(coupon, items, kJan31, 12, 0, *pBuffer, rows);
  ASSERT_EQ(rows.size(), 2u);

  CSintegraWriter w;
  Start(w);
  for (const stSintegraItemRow& row : rows) {
    stSinItemRecord r{};
    r.iDay = row.iDay;
    r.iCoo = row.iCoo;
    r.iCrz = row.iCrz;
    r.iSequence = row.iSequence;
    SetSlot(r.szProductCode, SlotText(row.szProductCode));
    r.llQuantity = row.llQuantity;
    SetSlot(r.szDescription, SlotText(row.szDescription));
    SetSlot(r.szUnit, SlotText(row.szUnit));
    r.llValue = row.llValue;
    SetSlot(r.szTaxCode, SlotText(row.szTaxCode));
    r.llIcms = row.llIcms;
    r.llDiscount = row.llDiscount;
    r.llCancelledValue = row.llCancelledValue;
    w.AddDocument(r);
  }
  CloseDay(w);
  stCheckResult r = Finish(w);
  ASSERT_TRUE(r.bClean()) << r.FindingsText();
  for (const stSintegraItemRow& row : rows) {
    SCOPED_TRACE(row.szProductCode);
    ASSERT_GT(row.llDiscount, 0);
    auto i = ByCode(r, "60I", row.szProductCode);
    ASSERT_EQ(i.size(), 2u);
    EXPECT_EQ(i[0]->Value("COO"), row.iCoo);
    EXPECT_EQ(i[0]->Value("item number"), row.iSequence);
    EXPECT_EQ(i[0]->Value("quantity"), row.llQuantity);
    EXPECT_EQ(i[0]->Value("unit value"), row.llValue * 1000 / row.llQuantity);
    EXPECT_EQ(i[0]->Value("base"), row.llValue);
    EXPECT_EQ(i[0]->Trimmed("tax code"), row.szTaxCode);
    EXPECT_EQ(i[0]->Value("ICMS"), row.llIcms);
    EXPECT_EQ(i[1]->Value("unit value"), row.llDiscount);
    auto d = ByCode(r, "60D", row.szProductCode);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]->Value("quantity"), row.llQuantity);
    EXPECT_EQ(d[0]->Value("value"), row.llValue);
    EXPECT_EQ(d[0]->Value("ICMS"), row.llIcms);
    EXPECT_EQ(d[1]->Trimmed("tax code"), "DESC");
    EXPECT_EQ(d[1]->Value("value"), row.llDiscount);
  }
}

}  // namespace
}  // namespace norvane
