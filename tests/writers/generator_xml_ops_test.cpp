// The file generator's XML record operations: a coupon fed through the operations gives the XML
// document that the handlers of the run's generation give when called directly, each operation
// gated on its own day, number and bit (not on the COO of the C and item shapes).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mirror/mirror_items.h"
#include "mirror/mirror_test_blocks.h"
#include "mirror/report_scenarios.h"
#include "support/regcheck/regcheck.h"
#include "writers/fiscal_file_generator.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::kDay;
using test::kSeconds;

// Two separate paths let the document built through the generator and the one built by direct
// handler calls exist on the same test disk without overwriting each other.
constexpr const char* kThroughOps = "\\out\\ops_.xml";
constexpr const char* kDirect = "\\out\\direct_.xml";
constexpr int32_t kCodes[] = {1, 2, 3, 4};
// The range is CRZ 10 to 20; the coupon's COO lies outside it, so an operation that gated on the
// COO instead of its number would drop its record.
constexpr int32_t kCrz = 15;
// The first coupon uses 1234 and the second kCoo + 1, 1235. Both must stay outside 10 to 20, or a
// gate on the COO would go unnoticed.
constexpr int32_t kCoo = 1234;

// Maps a generator code to its slot in stStep::expected: codes 1 and 2 share slot 0, code 3 takes
// slot 1 and code 4 slot 2. An unknown code also falls to slot 0, so a new code needs its own
// branch here.
int LayoutIndex(int32_t iCode) { return iCode == 3 ? 1 : iCode == 4 ? 2 : 0; }

struct stRecords {
  stMirrorDocIdA idA = test::MakeDocId<stMirrorDocIdA>();
  stMirrorDocIdB idB = test::MakeDocIdB();
  stMirrorDocIdC idC = test::MakeDocIdC();
  stMirrorConsumer consumer = test::MakeConsumer<stMirrorConsumer>(true);
  stMirrorConsumerC consumerC = test::MakeConsumer<stMirrorConsumerC>(true);
  stMirrorCountersA countersA = test::MakeCountersA();
  stMirrorCountersBC countersBC = test::MakeCountersBC();
  // The mirror's line form must not reach the handler: a form of 2 (multi-line) with the
  // same fields gives the same coupon.
  stMirrorItem item1{kMirrorMultiLineForm, 1, "7891000100103", "ARROZ TIPO 1 5KG", 2000, 3, "UN", 2390, 2,
                     "T18,00%", 1, 4780};
  // Quantity and unit price are each followed by their count of decimals: 1500 with 2 is 15.00 and
  // 8990 with 3 is 8.990, which gives 134.85, held as 13485. Item 1 uses the opposite pair, 3 and
  // 2.
  stMirrorItem item2{0, 2, "7891000200200", "FEIJAO PRETO 1KG", 1500, 2, "KG", 8990, 3, "T07,00%", 0, 13485};
  stMirrorItem item3{0, 3, "123", "SABAO", 1000, 3, "UN", 500, 2, "F1", 0, 500};
  stMirrorItem item4{0, 4, "555", "VELA", 3000, 3, "UN", 125, 3, "T18,00%", 1, 375};
  // Passed only to XmlItemC, for which no layout expects a handler, so if this description shows
  // up in a document, the comparison of the texts fails.
  stMirrorItem item5{0, 5, "666", "NAO ENTRA", 1000, 3, "UN", 100, 2, "T18,00%", 1, 100};
  // Names item 3 and repeats its total, 500, with the other fields empty. The B form below instead
  // describes the goods again and takes back 1.000 of the 3.000 units of item 4.
  stMirrorItemCancel cancel{3, 0, "", 0, 0, "", 0, 0, "", 0, 500};
  stMirrorItemCancel cancelB{4, 1, "555", 1000, 3, "UN", 125, 3, "T18,00%", 1, 125};
  stMirrorItemCancel cancelC{1, 0, "", 0, 0, "", 0, 0, "", 0, 4780};
  // The null in the middle is a line without text between two filled ones; elements beyond the
  // three given here are null as well.
  const char* promo[kMirrorPromoLines] = {"OBRIGADO PELA PREFERENCIA", nullptr, "VOLTE SEMPRE"};
  // The three totals come from the same scenario and differ in their layout's type, which is what
  // selects the XmlReading or XmlReduction overload in the last test.
  stReportTotals totalsA = test::BuildReportTotals(test::ReadingScenario());
  stReportTotals3 totalsB = test::BuildReportTotals3(test::ReadingScenario());
  stReportTotals4 totalsC = test::BuildReportTotals4(test::ReadingScenario());
};

// The object is built on the first call and never destroyed. The lambdas made by CouponSteps keep
// references into it after that function has returned, so it must not become a local or a
// temporary.
const stRecords& Records() {
  static const auto* p = new stRecords;
  return *p;
}

using Op = std::function<void(CFiscalFileGenerator&, int32_t iNumber)>;
using Handler = std::function<void(CXmlCouponWriter&)>;

// An operation and the handler expected for codes 1 and 2, code 3 and code 4 (empty: none).
struct stStep {
  const char* szName;
  Op op;
  // Indexed by LayoutIndex. An empty slot means that the operation must leave no trace for that
  // layout; Direct tests for it first, because calling an empty std::function throws.
  std::array<Handler, 3> expected;
};

// Two coupons (the second cancelled) in every layout's records, in the order a parser sends them.
std::vector<stStep> CouponSteps() {
  // The lambdas below may capture r by reference because it refers to the lasting object, but they
  // must capture iCoo by value, since the loop variable is gone by the time they run.
  const stRecords& r = Records();
  // Fills the slots for codes 1 to 3 and leaves code 4 empty, while the next helper fills all
  // three.
  auto same = [](Handler h) { return std::array<Handler, 3>{h, h, nullptr}; };
  auto all = [](Handler h) { return std::array<Handler, 3>{h, h, h}; };
  std::vector<stStep> steps;
  // Each coupon carries the records of all layouts, so every run also receives headers that belong
  // to another generation and must pass over them. The header comes first because the records
  // after it need an open coupon.
  for (int32_t iCoo : {kCoo, kCoo + 1}) {
    // The amounts agree with each other: the subtotal 18265 is items 1 and 2 (4780 + 13485), and
    // 5.00% of it gives the discount of 913. The surcharge of 200 is added and cancelled, 100 of
    // the discount is cancelled, so the total is 18265 - 913 + 100 = 17452, and 20000 paid leaves
    // 2548 in change. Mind the argument order: XmlItem and its B and C forms take the day before
    // the COO, the discount, cancel and total operations the COO before the day.
    std::vector<stStep> coupon = {
        {"XmlDocHeader A",
         [&r, iCoo](auto& g, int32_t n) {
           stMirrorCountersA counters = r.countersA;
           // The shared records are const, so the COO is set on a copy. It must equal the iCoo
           // passed to the records that follow, and the direct handler below needs the same
           // change.
           counters.iCoo = iCoo;
           g.XmlDocHeader(kDay, n, kDocBitCoupon, kMirrorDocCoupon, r.idA, r.consumer, counters, kDay, kSeconds,
                          0, "");
         },
         {[&r, iCoo](CXmlCouponWriter& w) {
            stMirrorCountersA counters = r.countersA;
            counters.iCoo = iCoo;
            w.OnDocHeader(kMirrorDocCoupon, r.idA, r.consumer, counters, kDay, kSeconds, 0, "");
          },
          nullptr, nullptr}},
        {"XmlDocHeader B",
         [&r, iCoo](auto& g, int32_t n) {
           stMirrorCountersBC counters = r.countersBC;
           counters.iCoo = iCoo;
           // This header passes 1 where the A and C headers pass 0. The direct call to
           // OnDocHeaderB repeats it, so a change to either argument list must be made in both.
           g.XmlDocHeader(kDay, n, kDocBitCoupon, kMirrorDocCoupon, r.idB, r.consumer, counters, kDay, kSeconds,
                          1, "");
         },
         {nullptr,
          [&r, iCoo](CXmlCouponWriter& w) {
            stMirrorCountersBC counters = r.countersBC;
            counters.iCoo = iCoo;
            w.OnDocHeaderB(kMirrorDocCoupon, r.idB, r.consumer, counters, kDay, kSeconds, 1, "");
          },
          nullptr}},
        {"XmlDocHeader C",
         [&r, iCoo](auto& g, int32_t n) {
           stMirrorCountersBC counters = r.countersBC;
           counters.iCoo = iCoo;
           // No slot expects this header, not even that of code 4: in that run the later records
           // find no open coupon, and the document stays as if nothing had been fed.
           g.XmlDocHeader(kDay, n, kDocBitCoupon, kMirrorDocCoupon, r.idC, r.consumerC, counters, kDay, kSeconds,
                          0, "");
         },
         {nullptr, nullptr, nullptr}},
        {"XmlItem", [&r, iCoo](auto& g, int32_t n) { g.XmlItem(kDay, iCoo, n, kDocBitCoupon, r.item1); },
         all([&r, iCoo](CXmlCouponWriter& w) { w.OnItem(iCoo, r.item1); })},
        // An operation with one handler calls it whatever the code; with code 4 no coupon takes it.
        {"XmlItem 2", [&r, iCoo](auto& g, int32_t n) { g.XmlItem(kDay, iCoo, n, kDocBitCoupon, r.item2); },
         all([&r, iCoo](CXmlCouponWriter& w) { w.OnItem(iCoo, r.item2); })},
        {"XmlItem 3", [&r, iCoo](auto& g, int32_t n) { g.XmlItem(kDay, iCoo, n, kDocBitCoupon, r.item3); },
         all([&r, iCoo](CXmlCouponWriter& w) { w.OnItem(iCoo, r.item3); })},
        {"XmlItemB", [&r, iCoo](auto& g, int32_t n) { g.XmlItemB(kDay, iCoo, n, kDocBitCoupon, r.item4); },
         all([&r, iCoo](CXmlCouponWriter& w) { w.OnItemB(iCoo, r.item4); })},
        {"XmlItemC", [&r, iCoo](auto& g, int32_t n) { g.XmlItemC(kDay, iCoo, n, kDocBitCoupon, r.item5); },
         {nullptr, nullptr, nullptr}},
        {"XmlItemDiscount",
         [iCoo](auto& g, int32_t n) { g.XmlItemDiscount(iCoo, kDay, n, kDocBitCoupon, 1, 1000, 478); },
         all([iCoo](CXmlCouponWriter& w) { w.OnItemDiscount(iCoo, 1, 1000, 478); })},
        {"XmlItemSurcharge", [iCoo](auto& g, int32_t n) { g.XmlItemSurcharge(iCoo, kDay, n, kDocBitCoupon, 2, 0, 150); },
         all([iCoo](CXmlCouponWriter& w) { w.OnItemSurcharge(iCoo, 2, 0, 150); })},
        {"XmlItemDiscountCancel",
         [iCoo](auto& g, int32_t n) { g.XmlItemDiscountCancel(iCoo, kDay, n, kDocBitCoupon, 1, 478); },
         all([iCoo](CXmlCouponWriter& w) { w.OnItemDiscountCancel(iCoo, 1, 478); })},
        {"XmlItemSurchargeCancel",
         [iCoo](auto& g, int32_t n) { g.XmlItemSurchargeCancel(iCoo, kDay, n, kDocBitCoupon, 2, 150); },
         all([iCoo](CXmlCouponWriter& w) { w.OnItemSurchargeCancel(iCoo, 2, 150); })},
        {"XmlItemCancel", [&r, iCoo](auto& g, int32_t n) { g.XmlItemCancel(iCoo, kDay, n, kDocBitCoupon, r.cancel); },
         all([&r, iCoo](CXmlCouponWriter& w) { w.OnItemCancel(iCoo, r.cancel); })},
        {"XmlItemCancelB",
         [&r, iCoo](auto& g, int32_t n) { g.XmlItemCancelB(iCoo, kDay, n, kDocBitCoupon, r.cancelB); },
         all([&r, iCoo](CXmlCouponWriter& w) { w.OnItemCancelB(iCoo, r.cancelB); })},
        {"XmlItemCancelC",
         [&r, iCoo](auto& g, int32_t n) { g.XmlItemCancelC(iCoo, kDay, n, kDocBitCoupon, r.cancelC); },
         {nullptr, nullptr, nullptr}},
        {"XmlSubtotal", [iCoo](auto& g, int32_t n) { g.XmlSubtotal(iCoo, kDay, n, kDocBitCoupon, 1, 18265); },
         {[iCoo](CXmlCouponWriter& w) { w.OnSubtotal(iCoo, 1, 18265); },
          [iCoo](CXmlCouponWriter& w) { w.OnSubtotalB(iCoo, 1, 18265); }, nullptr}},
        {"XmlSubtotalDiscount",
         [iCoo](auto& g, int32_t n) { g.XmlSubtotalDiscount(iCoo, kDay, n, kDocBitCoupon, 1, 1, 500, 913); },
         same([iCoo](CXmlCouponWriter& w) { w.OnSubtotalDiscount(iCoo, 1, 1, 500, 913); })},
        {"XmlSubtotalSurcharge",
         [iCoo](auto& g, int32_t n) { g.XmlSubtotalSurcharge(iCoo, kDay, n, kDocBitCoupon, 1, 0, 200); },
         same([iCoo](CXmlCouponWriter& w) { w.OnSubtotalSurcharge(iCoo, 1, 0, 200); })},
        {"XmlSubtotalSurchargeCancel",
         [iCoo](auto& g, int32_t n) { g.XmlSubtotalSurchargeCancel(iCoo, kDay, n, kDocBitCoupon, 1, 200); },
         same([iCoo](CXmlCouponWriter& w) { w.OnSubtotalSurchargeCancel(iCoo, 1, 200); })},
        {"XmlSubtotalDiscountCancel",
         [iCoo](auto& g, int32_t n) { g.XmlSubtotalDiscountCancel(iCoo, kDay, n, kDocBitCoupon, 1, 100); },
         same([iCoo](CXmlCouponWriter& w) { w.OnSubtotalDiscountCancel(iCoo, 1, 100); })},
        {"XmlTotal", [iCoo](auto& g, int32_t n) { g.XmlTotal(iCoo, kDay, n, kDocBitCoupon, 1, 17452); },
         {[iCoo](CXmlCouponWriter& w) { w.OnTotal(iCoo, 1, 17452); },
          [iCoo](CXmlCouponWriter& w) { w.OnTotalB(iCoo, 1, 17452); }, nullptr}},
        {"XmlPayment",
         [iCoo](auto& g, int32_t n) { g.XmlPayment(iCoo, kDay, n, kDocBitCoupon, 1, "Dinheiro", "", "", 20000); },
         all([iCoo](CXmlCouponWriter& w) { w.OnPayment(iCoo, 1, "Dinheiro", "", "", 20000); })},
        {"XmlChange", [iCoo](auto& g, int32_t n) { g.XmlChange(iCoo, kDay, n, kDocBitCoupon, 1, 2548); },
         all([iCoo](CXmlCouponWriter& w) { w.OnChange(iCoo, 1, 2548); })},
        {"XmlPromoMessage", [&r, iCoo](auto& g, int32_t n) { g.XmlPromoMessage(iCoo, kDay, n, kDocBitCoupon, r.promo); },
         all([&r, iCoo](CXmlCouponWriter& w) { w.OnPromoMessage(iCoo, r.promo); })},
    };
    steps.insert(steps.end(), coupon.begin(), coupon.end());
  }
  // The second coupon is cancelled: the mark after it, then the cancellation document.
  steps.push_back({"XmlCouponCancelled",
                   [](auto& g, int32_t n) { g.XmlCouponCancelled(kCoo + 1, kDay, n, kDocBitCoupon); },
                   all([](CXmlCouponWriter& w) { w.OnCouponCancelled(kCoo + 1); })});
  // Names the cancelled coupon, 1235, and its total of 17452. Here the COO follows the document
  // bit, while the gate still looks at n.
  steps.push_back({"XmlCouponCancellation",
                   [](auto& g, int32_t n) { g.XmlCouponCancellation(kDay, n, kDocBitCoupon, kCoo + 1, 56, 17452, 0, 0); },
                   all([](CXmlCouponWriter& w) { w.OnCouponCancellation(kCoo + 1, 56, 17452, 0, 0); })});
  return steps;
}

struct stFile {
  // Starts at a value other than the 0 that the tests expect, so a result that was never filled in
  // cannot pass for success.
  int32_t iFinish = -1;
  std::string sText;
};

// Closes the document before reading it back, since the text is complete only after iFinish. The
// text is returned by value, so a later run may write to the same path without changing a result
// already held.
stFile Finish(test::CWriterDisk& disk, CXmlCouponWriter& writer, const char* szPath) {
  stFile file;
  file.iFinish = writer.iFinish();
  file.sText = disk.fs.Read(disk.fs.Host(szPath));
  return file;
}

// The steps through a generator of that code (XML mask and range as given), then its document.
stFile ThroughOperations(test::CWriterDisk& disk, int32_t iCode, int32_t iXmlMask, int32_t iNumber,
                         bool bSuspended = false) {
  CFiscalFileGenerator g(iCode);
  g.iSetXmlMask(iXmlMask);
  // The last argument chooses what the range applies to: 1 compares the record's number with 10 to
  // 20, whereas the last test passes 0 to compare its day.
  g.iSetRange(10, 20, 1);
  // An EXPECT is used because gtest's ASSERT macros contain a plain return and do not compile in a
  // function that returns a value.
  EXPECT_EQ(g.XmlOpen(kThroughOps), 0);
  // Suspended only after opening, so a document still exists and can be compared with one that
  // received no records.
  if (bSuspended) g.SuspendOutput();
  for (const stStep& step : CouponSteps()) step.op(g, iNumber);
  return Finish(disk, g.XmlWriter(), kThroughOps);
}

// The expected handlers of that code called directly.
stFile Direct(test::CWriterDisk& disk, int32_t iCode, bool bFeed = true) {
  // No generator takes part here, so mask, range and suspension have no influence on this
  // document. With bFeed false it is only opened and finished, which gives the reference for a run
  // whose records were all refused.
  CXmlCouponWriter writer;
  EXPECT_EQ(writer.Open(kDirect), 0);
  if (bFeed) {
    for (const stStep& step : CouponSteps()) {
      // The empty slots are skipped here; this is where a layout's expected behaviour is chosen.
      if (const Handler& handler = step.expected[LayoutIndex(iCode)]) handler(writer);
    }
  }
  return Finish(disk, writer, kDirect);
}

class GeneratorXmlOps : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so files and log lines of one test are not counted
  // in another. Within a test, the codes of a loop share this disk and reuse the same two paths.
  test::CWriterDisk disk;
};

TEST_F(GeneratorXmlOps, ACouponThroughTheOperationsEqualsTheHandlersOfTheGenerationCalledDirectly) {
  for (int32_t iCode : kCodes) {
    SCOPED_TRACE(iCode);
    stFile expected = Direct(disk, iCode);
    // The mask holds the document kinds for XML in its high byte, so 0xFF00 admits every kind; the
    // operations themselves pass the bit unshifted.
    stFile actual = ThroughOperations(disk, iCode, 0xFF00, kCrz);
    EXPECT_EQ(expected.iFinish, 0);
    EXPECT_EQ(actual.iFinish, 0);
    EXPECT_EQ(actual.sText, expected.sText);
    // Equality alone would also hold if both routes wrote the same malformed XML, so the bytes are
    // checked on their own as well.
    regcheck::stCheckResult check = regcheck::CheckBytes(regcheck::eKind::kXml, actual.sText);
    EXPECT_TRUE(check.bClean()) << check.FindingsText();
    if (iCode == 4) {
      // The direct document for code 4 did receive the item and payment handlers, just no header.
      // Comparing with an unfed document shows that those records write nothing outside a coupon.
      EXPECT_EQ(actual.sText, Direct(disk, iCode, false).sText) << "generation 4 holds no coupon";
    } else {
      // Both coupons, the second cancelled, with their items.
      EXPECT_NE(actual.sText.find("1234"), std::string::npos);
      // These searches keep the comparison from passing on two documents that are equal because
      // both are empty.
      EXPECT_NE(actual.sText.find("1235"), std::string::npos);
      EXPECT_NE(actual.sText.find("FEIJAO PRETO 1KG"), std::string::npos);
      EXPECT_NE(actual.sText.find("VELA"), std::string::npos);
    }
  }
}

TEST_F(GeneratorXmlOps, ARecordRefusedByTheXmlGateReachesNoHandler) {
  // Each case changes one condition of the gate and leaves the others open. The mask 0xFFFF has
  // the high byte set too, yet as a whole value it stands for no XML file. The numbers 9 and 21
  // are the nearest ones outside the range 10 to 20.
  struct {
    const char* szWhat;
    int32_t iMask;
    int32_t iNumber;
    bool bSuspended;
  } cases[] = {
      {"no XML file", 0xFFFF, kCrz, false},
      {"vouchers only", kDocBitVoucher << 8, kCrz, false},
      {"a CRZ after the range", 0xFF00, 21, false},
      {"a CRZ before the range", 0xFF00, 9, false},
      {"suspended", 0xFF00, kCrz, true},
  };
  for (const auto& c : cases) {
    // One code for each layout that writes coupons. Code 4 would prove nothing here, as its
    // document stays without a coupon even when the gate lets the records through.
    for (int32_t iCode : {2, 3}) {
      SCOPED_TRACE(std::string(c.szWhat) + ", code " + std::to_string(iCode));
      EXPECT_EQ(ThroughOperations(disk, iCode, c.iMask, c.iNumber, c.bSuspended).sText,
                Direct(disk, iCode, false).sText);
    }
  }
}

TEST_F(GeneratorXmlOps, AReportTotalsRecordOfAnotherLayoutIsLogged) {
  const stRecords& r = Records();
  CFiscalFileGenerator g(3);
  g.iSetXmlMask(0xFF00);
  // The range is a single day, so the number 1 passed below does not matter to the gate. The
  // records must get past it, because the layout mismatch is expected in the log.
  g.iSetRange(kDay, kDay, 0);
  g.XmlReading(kDay, 1, kDocBitXReading, r.totalsA);
  g.XmlReduction(kDay, 1, kDocBitReduction, r.totalsC);
  g.XmlReading(kDay, 1, kDocBitXReading, r.totalsB);  // the run's own: nothing logged
  // The message names the record's layout first and then the run's, which is B for code 3. The
  // escapes are the Latin-1 bytes of the accented letters; the last one ends correctly because the
  // o after it is not a hex digit.
  EXPECT_EQ(disk.LogLines("XmlReading recebeu um registro do leiaute A numa execu\xE7\xE3o do leiaute B"), 1);
  EXPECT_EQ(disk.LogLines("XmlReduction recebeu um registro do leiaute C numa execu\xE7\xE3o do leiaute B"), 1);
  // The search text stops after the record's layout, so it would match whatever run the message
  // named. The line logged for layout A does not match it, although it also mentions layout B
  // further on.
  EXPECT_EQ(disk.LogLines("XmlReading recebeu um registro do leiaute B"), 0);
}

}  // namespace
}  // namespace norvane
