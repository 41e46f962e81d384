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
#include "support/sintegra_records_builder.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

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

  // 60R month by month, each in byte order of the codes, with the tax code of the slot the
  // month named last.
  std::vector<std::string> lines;
  for (const stRecord* p : r.Records("60R")) {
    lines.push_back(p->Text("month") + " " + p->Trimmed("code") + " " + std::to_string(p->Value("quantity")) + " " +
                    std::to_string(p->Value("value")) + " " + std::to_string(p->Value("base")) + " " +
                    p->Trimmed("tax code"));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"012024 10 3000 999 999 F", "012024 2 2000 1000 1000 1800",
                                              "012024 5 2000 800 800 1800", "012024 7 1000 250 250 I",
                                              "012024 8 0 300 300 N", "012024 9 1000 0 0 N",
                                              "022024 10 1000 333 333 F", "022024 2 1000 500 500 0700",
                                              "022024 7 1000 250 250 I"}));

  // 75: one per code listed by 60R, first and last sale, "F" amounts as substitution base.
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
  EXPECT_EQ(r90.Value("count 60"), 2 + 4 + 10 + 9 + 9);
  EXPECT_EQ(r90.Value("count 75"), 6);
  EXPECT_EQ(r90.Value("count 99"), 34 + 6 + 3);
  EXPECT_EQ(r90.Value("CNPJ"), 12345678000195);
}

// With no 60R listed there are no 75 records; the month table keeps one entry per code even
// when each sale came under another description.
// An item without a known tax carries the blank code: none of its lines (sale, cancellation,
// month) has a base, where an "F" item's month keeps its own.
TEST_F(SintegraWriterTest, AnItemWithoutATaxHasNoBaseInAnyLine) {
  CSintegraWriter w;
  Start(w);
  Add(w, {kJan31, 1, 1, "70", 1000, "SEM ALIQUOTA", "UN", 900, "", 0, 100, 0});
  Add(w, {kJan31, 2, 1, "70", 1000, "SEM ALIQUOTA", "UN", 500, "CANC", 0, 0, 500});
  Add(w, {kJan31, 3, 1, "71", 1000, "SUBSTITUIDO", "UN", 900, "F", 0, 100, 0});
  CloseDay(w);
  const stCheckResult r = Finish(w);
  ASSERT_TRUE(r.bClean()) << r.FindingsText();
  // Product, register, the line's tax code, and whether its base is its value (else 0).
  struct {
    const char *szCode, *szRegister, *szTax;
    bool bBase;
  } kLines[] = {{"70", "60D", "", false}, {"70", "60D", "CANC", false}, {"70", "60R", "", false},
                {"71", "60D", "F", false}, {"71", "60R", "F", true}};
  for (const auto& line : kLines) {
    SCOPED_TRACE(std::string(line.szCode) + " " + line.szRegister + " " + line.szTax);
    const stRecord* pFound = nullptr;
    for (const stRecord* p : ByCode(r, line.szRegister, line.szCode)) {
      if (p->Trimmed("tax code") == line.szTax) pFound = p;
    }
    ASSERT_NE(pFound, nullptr) << disk.fs.Read(disk.fs.Host(kOut));
    EXPECT_EQ(pFound->Value("base"), line.bBase ? pFound->Value("value") : 0) << pFound->sLine;
  }
}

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
  } cases[] = {{3, 10, 10, 2, 2, 2, "2 itens fora dos totais: tabela de produtos cheia (2 posi\xE7\xF5" "es)"},
               {10, 3, 10, 2, 4, 4, "2 itens fora do 60D: tabela do dia cheia (2 entradas)"},
               {10, 10, 3, 4, 2, 2, "2 itens fora do 60R: tabela do m\xEAs cheia (2 entradas)"}};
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
  EXPECT_EQ(disk.LogLines("d\xEDgitos, mantidos os"), 4);
  EXPECT_EQ(disk.LogLines("valor negativo -5"), 1);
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
    EXPECT_EQ(disk.LogLines("Arquivo de sa\xED" "da n\xE3o criado (pasta inexistente): \\missing\\run_SIN.txt"), 1) << disk.LogText();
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
  EXPECT_GE(disk.LogLines("Falha de grava\xE7\xE3o:"), 1);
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

namespace norvane {
namespace NORVANE_UNITY_ID {

// The scenario's two days in two months, sent as the parsers send them, read back field by field.
TEST_F(SintegraWriterTest, ScenarioRunReadsBackAsTheScenario) {
  const test::stFiscalRun run = test::TwoDaysTwoMonthsEveryCase();
  const test::stSinRunData data = test::SintegraRecords(run);
  CSintegraWriter w;
  w.Open(kOut);
  test::FeedSintegra(w, data);
  w.Close();
  ASSERT_FALSE(w.Status().bFailed()) << w.Status().FirstFailure();
  const std::string sFile = disk.fs.Read(disk.fs.Host(kOut));
  stCheckResult r = regcheck::CheckBytes(eKind::kSintegra, sFile);
  ASSERT_TRUE(r.bClean()) << r.FindingsText() << sFile;
  EXPECT_TRUE(Leftovers() == std::vector<std::string>{"run_SIN.txt"});

  const stRecord& r10 = r.First("10");
  EXPECT_EQ(r10.Value("CNPJ"), std::stoll(run.ecf.sCnpj));
  EXPECT_EQ(r10.Trimmed("IE"), run.ecf.sIe);
  EXPECT_EQ(r10.Trimmed("company name"), run.ecf.sCompanyName);
  EXPECT_EQ(r10.Trimmed("city"), run.company.sCity);
  EXPECT_EQ(r10.Trimmed("state"), run.company.sState);
  EXPECT_EQ(r10.Value("fax"), std::stoll(run.company.sFax));
  EXPECT_EQ(r10.Text("period start"), run.days.front().sMovementDate);
  EXPECT_EQ(r10.Text("period end"), run.days.back().sMovementDate);
  const stRecord& r11 = r.First("11");
  EXPECT_EQ(r11.Trimmed("street"), run.company.sStreet);
  EXPECT_EQ(r11.Value("number"), std::stoll(run.company.sNumber));
  EXPECT_EQ(r11.Value("postal code"), std::stoll(run.company.sPostalCode));
  EXPECT_EQ(r11.Value("telephone"), std::stoll(run.company.sTelephone));
  EXPECT_EQ(r11.Trimmed("contact"), run.company.sContact);

  auto m = r.Records("60M");
  ASSERT_EQ(m.size(), run.days.size());
  for (size_t d = 0; d < run.days.size(); ++d) {
    const test::stRunDay& day = run.days[d];
    SCOPED_TRACE(day.sMovementDate);
    EXPECT_EQ(m[d]->Text("date"), day.sMovementDate);
    EXPECT_EQ(m[d]->Text("serial"), run.ecf.sSerial);
    EXPECT_EQ(m[d]->Value("ECF number"), run.ecf.iEcfNumber);
    EXPECT_EQ(m[d]->Value("first COO"), day.iFirstCoo);
    EXPECT_EQ(m[d]->Value("last COO"), day.iLastCoo);
    EXPECT_EQ(m[d]->Value("CRZ"), day.iCrz);
    EXPECT_EQ(m[d]->Value("CRO"), day.iCro);
    EXPECT_EQ(m[d]->Value("gross sales"), day.llGrossSales);
    EXPECT_EQ(m[d]->Value("grand total"), day.llGrandTotal);
  }

  // 60A: the reduction's sums but the zeros ("I", "N" and "ISS" of the first day, "CANC" of
  // the second).
  std::vector<std::string> a;
  for (const stRecord* p : r.Records("60A")) {
    a.push_back(p->Text("date") + " " + p->Trimmed("tax code") + " " + std::to_string(p->Value("value")));
  }
  EXPECT_EQ(a, (std::vector<std::string>{"20240131 1800 3300", "20240131 F 450", "20240131 CANC 1300",
                                          "20240131 DESC 250", "20240201 1800 2687", "20240201 1200 400",
                                          "20240201 F 900", "20240201 I 500", "20240201 N 300",
                                          "20240201 ISS 600", "20240201 DESC 450"}));

  // 60I: per item a sale line when quantity and value are above 0 (unit value = value x 1000 /
  // quantity, base under a rate), a "DESC" line for a discount, a "CANC" line for a cancelled
  // value; the items of quantity 0 ("90") and of value 0 ("91") write none.
  struct stLine {
    std::string sDate, sCode, sTax;
    int64_t llCoo, llNumber, llQuantity, llUnit, llBase, llIcms;
    bool operator==(const stLine&) const = default;
  };
  std::vector<stLine> expected60I, got60I;
  for (size_t d = 0; d < data.days.size(); ++d) {
    std::vector<stSinItemRecord> items = data.days[d].earlierItems;
    items.insert(items.end(), data.days[d].lastItems.begin(), data.days[d].lastItems.end());
    const std::string& sDate = run.days[d].sMovementDate;
    for (const stSinItemRecord& i : items) {
      bool bDigit = i.szTaxCode[0] >= '0' && i.szTaxCode[0] <= '9';
      if (i.llQuantity > 0 && i.llValue > 0) {
        expected60I.push_back({sDate, i.szProductCode, i.szTaxCode, i.iCoo, i.iSequence, i.llQuantity,
                               i.llValue * 1000 / i.llQuantity, bDigit ? i.llValue : 0, i.llIcms});
      }
      if (i.llDiscount > 0) {
        expected60I.push_back({sDate, i.szProductCode, "DESC", i.iCoo, i.iSequence, i.llQuantity, i.llDiscount,
                               bDigit ? i.llDiscount : 0, 0});
      }
      if (i.llCancelledValue > 0) {
        expected60I.push_back({sDate, i.szProductCode, "CANC", i.iCoo, i.iSequence, i.llQuantity,
                               i.llCancelledValue, bDigit ? i.llCancelledValue : 0, 0});
      }
    }
  }
  for (const stRecord* p : r.Records("60I")) {
    EXPECT_EQ(p->Text("serial"), run.ecf.sSerial);
    got60I.push_back({p->Text("date"), p->Trimmed("code"), p->Trimmed("tax code"), p->Value("COO"),
                      p->Value("item number"), p->Value("quantity"), p->Value("unit value"), p->Value("base"),
                      p->Value("ICMS")});
  }
  EXPECT_EQ(got60I.size(), 20u);
  EXPECT_TRUE(got60I == expected60I);
  EXPECT_TRUE(ByCode(r, "60I", "90").empty());
  EXPECT_TRUE(ByCode(r, "60I", "91").empty());

  // 60D of each day in order of first sale: a cancellation before any sale of its product ("30"
  // and "40" on the first day) prints under its own product; "10" sold under two rates on the
  // second day is one entry under the rate named last; the partial cancellation and the
  // discount of the first day; value 0 still totalled, quantity 0 and value 0 gives no line.
  struct stDayLine {
    std::string sDate, sCode, sTax;
    int64_t llQuantity, llValue, llBase, llIcms;
    bool operator==(const stDayLine&) const = default;
  };
  const std::vector<stDayLine> expected60D = {
      {"20240131", "7891000100103", "1800", 1000, 350, 350, 63},
      {"20240131", "7891234567890", "1800", 2000, 1350, 1350, 243},
      {"20240131", "7891234567890", "DESC", 2000, 150, 150, 0},
      {"20240131", "10", "1800", 1000, 850, 850, 153},
      {"20240131", "2", "1800", 2000, 800, 800, 144},
      {"20240131", "2", "CANC", 2000, 400, 400, 0},
      {"20240131", "20", "F", 1000, 450, 0, 0},
      {"20240131", "30", "CANC", 500, 500, 0, 0},
      {"20240131", "40", "CANC", 2000, 400, 0, 0},
      {"20240201", "7891234567890", "1800", 1000, 750, 750, 135},
      {"20240201", "20", "F", 3000, 1350, 0, 0},
      {"20240201", "7891000100103", "1800", 2000, 700, 700, 126},
      {"20240201", "2", "1800", 1000, 400, 400, 72},
      {"20240201", "10", "1200", 1500, 1200, 1200, 192},
      {"20240201", "30", "I", 500, 500, 0, 0},
      {"20240201", "50", "N", 1000, 300, 0, 0},
      {"20240201", "70", "ISS", 1000, 500, 0, 0},
      {"20240201", "80", "ISS", 1000, 100, 0, 0},
      {"20240201", "91", "1800", 1000, 0, 0, 0}};
  std::vector<stDayLine> got60D;
  for (const stRecord* p : r.Records("60D")) {
    got60D.push_back({p->Text("date"), p->Trimmed("code"), p->Trimmed("tax code"), p->Value("quantity"),
                      p->Value("value"), p->Value("base"), p->Value("ICMS")});
  }
  EXPECT_TRUE(got60D == expected60D);
  EXPECT_EQ(got60D.size(), expected60D.size());

  // 60R: each month apart, in byte order of the codes within it; "40", only ever cancelled, has
  // none; "10" carries the rate its month named last.
  const std::vector<stDayLine> expected60R = {
      {"012024", "10", "1800", 1000, 850, 850, 0},
      {"012024", "2", "1800", 2000, 800, 800, 0},
      {"012024", "20", "F", 1000, 450, 450, 0},
      {"012024", "7891000100103", "1800", 1000, 350, 350, 0},
      {"012024", "7891234567890", "1800", 2000, 1350, 1350, 0},
      {"022024", "10", "1200", 1500, 1200, 1200, 0},
      {"022024", "2", "1800", 1000, 400, 400, 0},
      {"022024", "20", "F", 3000, 1350, 1350, 0},
      {"022024", "30", "I", 500, 500, 500, 0},
      {"022024", "50", "N", 1000, 300, 300, 0},
      {"022024", "70", "ISS", 1000, 500, 0, 0},
      {"022024", "7891000100103", "1800", 2000, 700, 700, 0},
      {"022024", "7891234567890", "1800", 1000, 750, 750, 0},
      {"022024", "80", "ISS", 1000, 100, 0, 0},
      {"022024", "90", "1800", 0, 0, 0, 0},
      {"022024", "91", "1800", 1000, 0, 0, 0}};
  std::vector<stDayLine> got60R;
  for (const stRecord* p : r.Records("60R")) {
    got60R.push_back({p->Text("month"), p->Trimmed("code"), p->Trimmed("tax code"), p->Value("quantity"),
                      p->Value("value"), p->Value("base"), 0});
  }
  EXPECT_TRUE(got60R == expected60R);
  EXPECT_EQ(got60R.size(), expected60R.size());

  // 75: one per code listed by 60R. "10" shows the slot of its second rate (its dates and
  // rate); the long description keeps one slot for both days; the own-production mark is a
  // blank; "30", cancelled on the first day, is taken over by its sale on the second.
  ASSERT_EQ(r.Count("75"), 11u);
  EXPECT_TRUE(ByCode(r, "75", "40").empty());
  struct {
    const char* szCode;
    const char* szFirst;
    const char* szLast;
    std::string sDescription;
    int64_t llRate, llSubstitution;
  } lines75[] = {{"10", "20240201", "20240201", "FEIJAO PRETO", 1200, 0},
                 {"7891000100103", "20240131", "20240201",
                  std::get<test::stRunCoupon>(run.days[0].documents[1]).items[0].sDescription.substr(0, 53), 1800, 0},
                 {"2", "20240131", "20240201", "CAFE DA CASA 250G", 1800, 0},
                 {"20", "20240131", "20240201", "LEITE INTEGRAL 1L", 0, 1800},
                 {"30", "20240201", "20240201", "PAO FRANCES", 0, 0},
                 {"90", "20240201", "20240201", "BRINDE SURPRESA", 1800, 0}};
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
  const int64_t ll60 = 2 + 11 + 19 + 20 + 16;
  EXPECT_EQ(static_cast<size_t>(ll60),
            r.Count("60M") + r.Count("60A") + r.Count("60D") + r.Count("60I") + r.Count("60R"));
  EXPECT_EQ(r90.Value("count 60"), ll60);
  EXPECT_EQ(r90.Value("count 75"), 11);
  EXPECT_EQ(r90.Value("count 99"), ll60 + 11 + 3);
  EXPECT_EQ(r90.Value("CNPJ"), std::stoll(run.ecf.sCnpj));
}

// The run's tables come from pages of zeros; a second run of the same writer must not see the
// first run's amounts, and an entry past the first pages is as usable as the first.
TEST(SintegraZeroedTable, EntriesStartAsZerosOnEveryReset) {
  CZeroedTable<stSin60REntry> table;
  for (int iRun = 0; iRun < 2; ++iRun) {
    table.Reset(200000);
    ASSERT_EQ(table.size(), 200000u);
    for (size_t i : {size_t{0}, size_t{1}, size_t{4096}, size_t{199999}}) {
      EXPECT_EQ(table[i].iProduct, 0) << i;
      EXPECT_EQ(table[i].llValue, 0) << i;
      table[i].iProduct = 7;
      table[i].llValue = 1234;
    }
    EXPECT_EQ(table[199999].llValue, 1234);
  }
  table.Free();
  EXPECT_EQ(table.size(), 0u);
}

// The month index finds each key through its growth, also when many keys share a hash, and
// tells a missing key apart from one of the same hash.
TEST(SintegraEntryIndex, FindsEveryEntryThroughGrowthAndSharedHashes) {
  CEntryIndex index;
  constexpr int32_t kEntries = 5000;
  auto Hash = [](int32_t iKey) { return static_cast<uint64_t>(iKey % 7) * 0x100000001ULL; };
  for (int32_t i = 1; i <= kEntries; ++i) index.Insert(Hash(i), i);
  for (int32_t i : {1, 2, 7, 8, 4096, kEntries}) {
    EXPECT_EQ(index.iFind(Hash(i), [&](int32_t iEntry) { return iEntry == i; }), i);
  }
  EXPECT_EQ(index.iFind(Hash(3), [](int32_t) { return false; }), 0);
  index.Clear();
  EXPECT_EQ(index.iFind(Hash(1), [](int32_t) { return true; }), 0);
}

}  // namespace
}  // namespace norvane
