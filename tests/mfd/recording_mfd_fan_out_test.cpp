// The recording fan-out that the parser tests and the fuzz targets rely on: its lines, its
// copies of the argument blocks, and its checking mode, which must stop on every call outside
// its operation's contract and on none inside it.
#include "support/recording_mfd_fan_out.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "mirror/mirror_items.h"
#include "writers/regulatory_records.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Fan = CRecordingMfdFanOut;

// Builds a record that passes the checking mode, so a test can spoil one field and know what
// stopped the call. Fields left alone stay zero or empty and are printed as 0 and "" in the
// expected line. The buyer name holds the byte E3, which exercises the escape for bytes outside
// ASCII.
stCtpCouponRecord Coupon() {
  stCtpCouponRecord c{};
  SetSlot(c.szSerial, "KV0123456789");
  c.bLetter = 1;
  SetSlot(c.szModel, "KV-3");
  c.iCcf = 12;
  c.iCoo = 345;
  SetSlot(c.szDate, "20240305");
  c.llSubtotal = 1000;
  c.cDiscountKind = 'V';
  c.cSurchargeKind = 'V';
  c.llNetTotal = 1000;
  c.cCancel = 'N';
  SetSlot(c.szBuyerName, "Jo\xE3o");
  return c;
}

// Both lists are packed: used slots come first and the first zero number ends them. Here payments
// are 1, 20, 0 and ICMS rates are 1800, 0. Tests below break this rule by opening a gap.
stReportTotals Totals() {
  stReportTotals t{};
  t.aiPaymentNumber[0] = 1;
  SetSlot(t.aszPaymentName[0], "Dinheiro");
  t.allPaymentValue[0] = 500;
  t.aiPaymentNumber[1] = 20;
  t.aiIcmsRate[0] = 1800;
  t.allIcmsBase[0] = 1000;
  return t;
}

TEST(RecordingMfdFanOutTest, PrintsEachCallAsOneLine) {
  Fan fan(Fan::kCheck);
  fan.CtpItemCancel('P', 1500, 750, 3);
  fan.CtpStageCoupon(8830, 12, Coupon());
  // Line feed, quotes and high bytes must come out as \x0A, \x22 and \xNN, so that a call stays on
  // one line and its quoted text has a clear end.
  fan.MirrorTextBlock(8830, 345, 16, "CONFIGURA\xC7\xC3O\n\"X\"", 1);
  // A null pointer is printed as a bare null and an empty text as "", so the two stay
  // distinguishable in a recorded line.
  fan.XmlPromoMessage(345, 8830, 345, 1, {"linha 1", nullptr, "", "", "", "", "", ""});
  const stMirrorItem item{1, 7, "789", "CAF\xC9", 1500, 3, "kg", 1299, 2, "T18,00%", 1, 1949};
  fan.XmlItem(8830, 345, 345, 1, item);
  const std::vector<std::string> kLines = {
      "CtpItemCancel('P', 1500, 750, 3)",
      "CtpStageCoupon(8830, 12, {\"KV0123456789\", 1, \"KV-3\", 12, 345, \"20240305\", 1000, 0, 'V', 0, 'V', "
      "1000, 'N', 0, 0, \"Jo\\xE3o\", \"\"})",
      "MirrorTextBlock(8830, 345, 16, \"CONFIGURA\\xC7\\xC3O\\x0A\\x22X\\x22\", 1)",
      "XmlPromoMessage(345, 8830, 345, 1, {\"linha 1\", null, \"\", \"\", \"\", \"\", \"\", \"\"})",
      "XmlItem(8830, 345, 345, 1, {1, 7, \"789\", \"CAF\\xC9\", 1500, 3, \"kg\", 1299, 2, \"T18,00%\", 1, 1949})",
  };
  EXPECT_EQ(fan.Calls(), kLines);
}

TEST(RecordingMfdFanOutTest, KeepsACopyOfEachBlockUnderItsNumber) {
  Fan fan(Fan::kCheck);
  stReportTotals totals = Totals();
  stMirrorFooterId footer{};
  SetSlot(footer.szSerial, "KV0123456789");
  fan.MirrorReading(8830, 345, 8, totals);
  // The temporary consumer is gone after this statement, yet it still counts as block 2. One block
  // from the reading and two from the footer give the three expected below.
  fan.MirrorDocFooter(8830, 345, 8, 0, footer, stMirrorConsumer{}, 8830, 3600, 0, "OP", "", "000000000000000000");
  totals.allPaymentValue[0] = 0;  // the copy is the one handed over, not the caller's record
  ASSERT_EQ(fan.BlockCount(), 3u);
  EXPECT_EQ(fan.Calls()[0], "MirrorReading(8830, 345, 8, #0)");
  EXPECT_EQ(fan.Calls()[1],
            "MirrorDocFooter(8830, 345, 8, 0, #1, #2, 8830, 3600, 0, \"OP\", \"\", \"000000000000000000\")");
  EXPECT_EQ(fan.Block<stReportTotals>(0).allPaymentValue[0], 500);
  EXPECT_STREQ(fan.Block<stMirrorFooterId>(1).szSerial, "KV0123456789");
  // A block remembers its type. Block 0 was stored as stReportTotals, so asking for it as another
  // totals type must stop the process instead of reinterpreting the bytes.
  EXPECT_DEATH(fan.Block<stReportTotals3>(0), "block 0 is not");
}

TEST(RecordingMfdFanOutTest, CountingModeKeepsOnlyTheNumberOfCalls) {
  Fan fan(Fan::kCount);
  fan.CtpFlushCoupon();
  fan.MirrorReading(0, 1, 8, Totals());
  fan.SpedC460(0, 1);
  EXPECT_EQ(fan.CallCount(), 3);
  EXPECT_TRUE(fan.Calls().empty());
  EXPECT_EQ(fan.BlockCount(), 0u);
}

TEST(RecordingMfdFanOutTest, CheckingModeStopsOnACallOutsideItsContract) {
  struct stCase {
    const char* szWhat;
    // Taking the recorder as a parameter lets the same call run against both a checking and a
    // recording instance.
    std::function<void(Fan&)> call;
    const char* szMessage;
  };
  const std::vector<stCase> kCases = {
      {"bit of no document kind", [](Fan& f) { f.MirrorCouponCancelled(0, 1, 3); }, "document bit 3"},
      {"bit 0", [](Fan& f) { f.XmlSum(0, 1, 0, 0, 100); }, "document bit 0"},
      // An event takes bit 0 (between documents) but no other bit outside the kinds.
      {"event bit of no document kind", [](Fan& f) { f.XmlRecovery(0, 1, 3, 1); }, "event bit 3"},
      {"item 0", [](Fan& f) { f.CtpItemDiscount(0, 1, 50, 0); }, "item 0 outside"},
      {"item past the default table", [](Fan& f) { f.PafItemCancel('S', 0, 0, 1000); }, "item 1000 outside"},
      {"mirror item past the table",
       [](Fan& f) { f.MirrorItem(0, 1, 1, stMirrorItem{1, 1000, "", "", 0, 2, "", 0, 2, "", 0, 0}); },
       "item 1000 outside"},
      {"item number text", [](Fan& f) {
         // The item number travels as text in this record, so the range check has to read it as a
         // number. "0" is refused like the integer 0 above.
         stCtpItemRecord item{};
         SetSlot(item.szItemNumber, "0");
         f.CtpStageItem(0, 1, item);
       }, "outside the item table"},
      {"text past its field", [](Fan& f) { f.CtpE17(0, 1, "", 0, "", "0000123", "CANC", "1"); }, "longer than 6"},
      {"record slot without terminator", [](Fan& f) {
         stCtpCouponRecord c = Coupon();
         // Filling the whole slot overwrites the terminator too; one byte less would leave a valid
         // text.
         std::memset(c.szSerial, 'A', sizeof c.szSerial);
         f.PafStageCoupon(0, 1, c);
       }, "without terminator"},
      {"header block slot without terminator", [](Fan& f) {
         stMirrorDocIdA id{};
         std::memset(id.szCompanyLine[2], 'A', sizeof id.szCompanyLine[2]);
         f.MirrorDocHeader(0, 1, 1, 1, id, stMirrorConsumer{}, stMirrorCountersA{}, 0, 0, 0, "");
       }, "company line has no terminator"},
      {"legend slot without terminator past its end", [](Fan& f) {
         MirrorLegend legend{};
         std::memset(legend[5], 'A', sizeof legend[5]);
         f.XmlAliquotaLegend(0, 1, 1, legend);
       }, "legend entry has no terminator"},
      {"payments not packed", [](Fan& f) {
         stReportTotals t = Totals();
         // Numbers become 1, 0, 3: the zero ends the list, so the 3 behind it breaks the packing.
         t.aiPaymentNumber[1] = 0;
         t.aiPaymentNumber[2] = 3;
         f.MirrorReduction(0, 1, 2, t);
       }, "payment list not packed"},
      {"ICMS rates not packed", [](Fan& f) {
         stReportTotals3 t{};
         t.aiIcmsRate[3] = 700;
         f.XmlReading(0, 1, 8, t);
       }, "ICMS list not packed"},
      {"report number past its table", [](Fan& f) {
         stReportTotals t{};
         t.aiReportNumber[0] = 21;
         f.XmlReduction(0, 1, 2, t);
       }, "report number 21 outside"},
      {"ICMS count past its slots", [](Fan& f) {
         stReportTotals4 t{};
         t.iIcmsCount = 61;
         f.MirrorReading(0, 1, 8, t);
       }, "ICMS count passes its slots"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szWhat);
    Fan fan(Fan::kCheck);
    // The death statement runs in a child process and its message is matched against stderr, so
    // the parent's state is untouched and the loop can go on to the next case.
    EXPECT_DEATH(c.call(fan), c.szMessage);
    Fan lenient(Fan::kRecord);  // the recording mode notes the call and goes on
    c.call(lenient);
    EXPECT_EQ(lenient.Calls().size(), 1u);
  }
}

TEST(RecordingMfdFanOutTest, CheckingModeTakesTheEdgesOfEachContract) {
  // The second argument moves the item limit and is itself excluded: 1001 admits item 1000, which
  // the default table refuses above.
  Fan gen3(Fan::kCheck, 1001);
  gen3.MirrorItemB(0, 1, 1, stMirrorItem{1, 1000, "", "", 0, 2, "", 0, 2, "", 0, 0});  // generation 3 has 1000
  gen3.CtpItemCancel('S', 0, 0, 1);
  // "000123" fills its six characters exactly; the seven of "0000123" are refused above. Empty
  // texts are accepted.
  gen3.CtpE17(0, 1, "", 0, "", "000123", "", "0000000000100");
  for (int32_t iBit : {1, 2, 4, 8, 16, 32, 64, 128}) gen3.MirrorVoucherCancelled(0, 1, iBit);
  stReportTotals full = Totals();
  // All 20 slots are used, so no zero ends the list, and the check must stop at the array's end.
  for (int i = 0; i < 20; ++i) full.aiPaymentNumber[i] = i + 1;  // a full list is packed
  gen3.XmlReduction(0, 1, 2, full);
  stReportTotals4 totals4{};
  // 60 is the last accepted count, and 61 is refused above. The rates stay zero, so the count is
  // accepted without filled slots.
  totals4.iIcmsCount = 60;
  totals4.aiReportNumber[0] = 30;
  gen3.MirrorReduction(0, 1, 2, totals4);
  // Five single calls plus the eight document bits of the loop make 13.
  EXPECT_EQ(gen3.CallCount(), 13);
}

}  // namespace
}  // namespace norvane::test
