// The file generator's mirror record operations: each renders, for generation codes 1 to 4, the
// text its layout's renderer writes into a fresh mirror from the same record, behind the mirror's
// gate, the reading test or the mirror being on.
#include <gtest/gtest.h>

#include <cstring>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mirror/mirror_cancellations.h"
#include "mirror/mirror_items.h"
#include "mirror/mirror_lmf.h"
#include "mirror/mirror_notices.h"
#include "mirror/mirror_report_body.h"
#include "mirror/mirror_test_blocks.h"
#include "mirror/mirror_totals.h"
#include "mirror/report_scenarios.h"
#include "support/recording_generator.h"
#include "writers/fiscal_file_generator.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::kDay;
using test::kSeconds;

// Codes 1 and 2 share layout A, so a row's first expected renderer is checked twice.
constexpr int32_t kCodes[] = {1, 2, 3, 4};

// 0 layout A, 1 layout B, 2 layout C.
int LayoutIndex(int32_t iCode) { return iCode == 3 ? 1 : iCode == 4 ? 2 : 0; }

// Copies the text by pointer and length, so the result stays as it was when the mirror grows
// later; the gate test relies on that for its before and after.
std::string Text(const CMirrorWriter& mirror) { return {mirror.MirrorText(), mirror.MirrorLength()}; }

// The records every operation is fed with, one of each kind.
struct stRecords {
  // Each layout has its own id record, and overloads of the generator's operations are told apart
  // by these types. The counters and consumers are shared differently: B and C use one counters
  // type, while A and B use one consumer type.
  stMirrorDocIdA idA = test::MakeDocId<stMirrorDocIdA>();
  stMirrorDocIdB idB = test::MakeDocIdB();
  stMirrorDocIdC idC = test::MakeDocIdC();
  stMirrorConsumer consumer = test::MakeConsumer<stMirrorConsumer>(true);
  stMirrorConsumerC consumerC = test::MakeConsumer<stMirrorConsumerC>(true);
  stMirrorCountersA countersA = test::MakeCountersA();
  stMirrorCountersBC countersBC = test::MakeCountersBC();
  stMirrorFooterId footer = test::MakeFooterId();
  // The figures agree with each other: 2000 with 3 decimals is 2.000 units, 2390 with 2 decimals
  // is 23.90, and their product 47.80 is the 4780 at the end. The cancelled item below does the
  // same with 1.000 unit and 2390.
  stMirrorItem item{0, 3, "7891000100103", "ARROZ TIPO 1 5KG", 2000, 3, "UN", 2390, 2, "T18,00%", 1, 4780};
  stMirrorItemCancel cancel{3, 1, "7891000100103", 1000, 3, "UN", 2390, 2, "T18,00%", 1, 2390};
  MirrorLegend legend = {"T1=18,00%", "T2=07,00%", "S1=05,00%"};
  // A null stands between two texts, and any slot after the third is null too, so the promo
  // renderers also meet lines that are not there.
  const char* promo[kMirrorPromoLines] = {"OBRIGADO PELA PREFERENCIA", nullptr, "VOLTE SEMPRE"};
  stReportTotals totalsA = test::BuildReportTotals(test::ReadingScenario());
  stReportTotals3 totalsB = test::BuildReportTotals3(test::ReadingScenario());
  stReportTotals4 totalsC = test::BuildReportTotals4(test::ReadingScenario());
  // The braces start these records from their empty state. The constructor fills the first one or
  // two entries of the tables and leaves the others as they are.
  stLmfRestarts restarts{};
  stLmfRestartsC restartsC{};
  stLmfDetailTapes tapes{};
  stLmfUser users[kLmfUsers] = {};
  stLmfReduction reduction{};
  stLmfReductionC reductionC{};
  stLmfMonthTotal month{};
  stLmfMonthTotalC monthC{};
  stLmfPeriodTotal period{};
  stLmfPeriodTotalC periodC{};
  stLmfGeneralData general{};

  // Gives the fiscal memory records enough content for their renderers to write something; the
  // tests fail a row whose expected renderer writes no text. Values common to two layouts are set
  // by one chained assignment or one template, and some fields are set on the layout C record
  // alone.
  stRecords() {
    restarts.iCro[0] = restartsC.iCro[0] = 1;
    restarts.iDay[0] = restartsC.iDay[0] = kDay;
    restarts.iSeconds[0] = restartsC.iSeconds[0] = kSeconds;
    restarts.cTimeMark[0] = restartsC.cTimeMark[0] = ' ';
    restarts.cCroMark[0] = restartsC.cCroMark[0] = '#';
    restartsC.iCoo[0] = 17;
    restartsC.iCrz[0] = 2;
    restartsC.iType[0] = 1;
    tapes.iCfd[0] = 1;
    tapes.iDay[0] = kDay;
    tapes.iSeconds[0] = kSeconds;
    tapes.cTimeMark[0] = ' ';
    tapes.iFirstCoo[0] = 1;
    tapes.iLastCoo[0] = 250;
    test::Put(tapes.szCnpj[0], "12.345.678/0001-90");
    users[0].iCro = 1;
    users[0].iDay = kDay;
    users[0].iSeconds = kSeconds;
    test::Put(users[0].szCnpj, "12.345.678/0001-90");
    test::Put(users[0].szIe, "111.222.333.444");
    users[0].llGt = 12345678;
    FillReduction(reduction);
    FillReduction(reductionC);
    reductionC.sReductionType = 1;
    reductionC.iCfc = 4;
    FillTotals(month);
    FillTotals(monthC);
    FillTotals(period);
    FillTotals(periodC);
    general.iReductionsLeft = 1800;
    test::Put(general.szSbVersion[0], "01.00.02");
    general.iSbDay[0] = kDay;
    general.iSbSeconds[0] = kSeconds;
    test::Put(general.szCurrency[0], "R$");
    general.iCurrencyDay[0] = kDay;
    general.iCurrencySeconds[0] = kSeconds;
    test::Put(general.szMfdSerial[0], "KV0123456789012345");
  }

  // One template serves both reduction records, which works as long as the fields named here are
  // spelled alike in the two types. The amounts add up to the gross sale: 120000 + 30000 = 150000.
  template <typename T>
  static void FillReduction(T& r) {
    r.iCrz = 12;
    r.iCro = 1;
    r.iCoo = 340;
    r.iDay = kDay;
    r.iSeconds = kSeconds;
    r.cMark = ' ';
    test::Put(r.szTotalizerCode[0], "T1800");
    test::Put(r.szTotalizerCode[1], "F1");
    r.llGrossSale = 150000;
    r.llAmount[0] = 120000;
    r.llAmount[1] = 30000;
  }
  // Serves the month and the period records, each in two layouts. 33000 + 66000 gives the gross
  // sale of 99000, and the rates 700 and 1800 stand in the same slots as the codes T0700 and
  // T1800.
  template <typename T>
  static void FillTotals(T& t) {
    // For a record type without iYear this test drops the block at compile time; a plain if would
    // still have to compile t.iYear and fail.
    if constexpr (requires { t.iYear; }) {
      t.iYear = 2024;
      test::Put(t.szMonthName, "MARCO");
    }
    t.iRate[0] = 700;
    t.iRate[1] = 1800;
    test::Put(t.szTotalizerCode[0], "T0700");
    test::Put(t.szTotalizerCode[1], "T1800");
    t.llGrossSale = 99000;
    t.llAmount[0] = 33000;
    t.llAmount[1] = 66000;
  }
};

// Built on the first call and kept until the process ends. The rows' lambdas refer to it after the
// function that made them has returned, so it must not be destroyed or moved. It is const because
// the tests share it; an operation that reorders its record gets a copy.
const stRecords& Records() {
  static const auto* p = new stRecords;
  return *p;
}

using DocOp = std::function<void(CFiscalFileGenerator&, int32_t iDay, int32_t iNumber, int32_t iBit)>;
using Render = std::function<void(CMirrorWriter&)>;

// A document operation and the renderer expected for codes 1 and 2, code 3 and code 4 (empty:
// nothing rendered).
struct stDocRow {
  const char* szName;
  // Receives the day, number and kind bit from the test, so one row serves both the accepting and
  // the refusing tests.
  DocOp op;
  std::array<Render, 3> expected;
};

// Rows for the document operations, with one row per record type where layouts take different
// records. A row pairs the call on the generator with the renderer that must give the same text
// from the same arguments. When an operation changes its choice of renderer, its row has to
// follow, since both the rendering test and the gate test walk this table.
std::vector<stDocRow> DocumentRows() {
  const stRecords& r = Records();
  // For operations that write the same text under every code. That includes names ending in B or
  // C, such as MirrorItemC under code 1: the generator does not check those against its layout, so
  // whoever calls them has to pick the right one.
  auto same = [](Render f) { return std::array<Render, 3>{f, f, f}; };
  return {
      {"MirrorDocHeader A",
       [&r](auto& g, int32_t d, int32_t n, int32_t b) {
         // The record types select the overload, and the generator's code still decides whether it
         // renders. The call compiles and runs under codes 3 and 4 as well, but there the null
         // entries demand an empty mirror.
         g.MirrorDocHeader(d, n, b, kMirrorDocCoupon, r.idA, r.consumer, r.countersA, kDay, kSeconds, 0, "");
       },
       {[&r](CMirrorWriter& w) {
          w.RenderDocHeaderA(kMirrorDocCoupon, &r.idA, &r.consumer, &r.countersA, kDay, kSeconds, 0, "");
        },
        nullptr, nullptr}},
      {"MirrorDocHeader B",
       [&r](auto& g, int32_t d, int32_t n, int32_t b) {
         // The argument before the empty text is 1 here and 0 in the A row, so a generator that
         // passed a fixed value would be noticed.
         g.MirrorDocHeader(d, n, b, kMirrorDocCoupon, r.idB, r.consumer, r.countersBC, kDay, kSeconds, 1, "");
       },
       {nullptr,
        [&r](CMirrorWriter& w) {
          w.RenderDocHeaderB(kMirrorDocCoupon, &r.idB, &r.consumer, &r.countersBC, kDay, kSeconds, 1, "");
        },
        nullptr}},
      {"MirrorDocHeader C",
       [&r](auto& g, int32_t d, int32_t n, int32_t b) {
         // Layout C takes its own id and consumer records with the counters type it shares with B.
         // The row uses a report with a title, where the two before it use a coupon with none.
         g.MirrorDocHeader(d, n, b, kMirrorDocReport, r.idC, r.consumerC, r.countersBC, kDay, kSeconds, 0,
                           "RELATORIO GERENCIAL");
       },
       {nullptr, nullptr,
        [&r](CMirrorWriter& w) {
          w.RenderDocHeaderC(kMirrorDocReport, &r.idC, &r.consumerC, &r.countersBC, kDay, kSeconds, 0,
                             "RELATORIO GERENCIAL");
        }}},
      {"MirrorDocFooter A or B",
       [&r](auto& g, int32_t d, int32_t n, int32_t b) {
         // A and B pass the same record types, so the overload cannot tell them apart and the
         // generator's code has to choose: 1 and 2 go to RenderDocFooterA, 3 to RenderDocFooterB.
         // Code 4 renders nothing, because its footer comes with the other consumer type.
         g.MirrorDocFooter(d, n, b, kMirrorDocCoupon, r.footer, r.consumer, kDay, kSeconds, 0, "OPERADOR 1",
                           test::kCode36, test::kGrandTotal);
       },
       {[&r](CMirrorWriter& w) {
          w.RenderDocFooterA(kMirrorDocCoupon, &r.footer, &r.consumer, kDay, kSeconds, 0, "OPERADOR 1",
                             test::kCode36, test::kGrandTotal);
        },
        [&r](CMirrorWriter& w) {
          w.RenderDocFooterB(kMirrorDocCoupon, &r.footer, &r.consumer, kDay, kSeconds, 0, "OPERADOR 1",
                             test::kCode36, test::kGrandTotal);
        },
        nullptr}},
      {"MirrorDocFooter C",
       [&r](auto& g, int32_t d, int32_t n, int32_t b) {
         g.MirrorDocFooter(d, n, b, kMirrorDocCoupon, r.footer, r.consumerC, kDay, kSeconds, 0, "OPERADOR 1",
                           test::kCode36, test::kGrandTotal);
       },
       {nullptr, nullptr,
        [&r](CMirrorWriter& w) {
          w.RenderDocFooterC(kMirrorDocCoupon, &r.footer, &r.consumerC, kDay, kSeconds, 0, "OPERADOR 1",
                             test::kCode36, test::kGrandTotal);
        }}},
      {"MirrorPowerFail", [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorPowerFail(d, n, b, kDay, kSeconds); },
       same([](CMirrorWriter& w) { RenderPowerFail(w, kDay, kSeconds); })},
      {"MirrorRecovery", [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorRecovery(d, n, b, 1); },
       same([](CMirrorWriter& w) { RenderRecovery(w, 1); })},
      {"MirrorHardwareBlock",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorHardwareBlock(d, n, b, 11, 0x00120034u, "ABCD", 7); },
       same([](CMirrorWriter& w) { RenderHardwareBlock(w, 11, 0x00120034u, "ABCD", 7); })},
      {"MirrorHardwareBlockB",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorHardwareBlockB(d, n, b, 11, 0x00120034u, "ABCD", 7); },
       same([](CMirrorWriter& w) { RenderHardwareBlockB(w, 11, 0x00120034u, "ABCD", 7); })},
      {"MirrorHardwareBlockC",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorHardwareBlockC(d, n, b, 2, 0, "ABCD", 7); },
       same([](CMirrorWriter& w) { RenderHardwareBlockC(w, 2, 0, "ABCD", 7); })},
      {"MirrorItem", [&r](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorItem(d, n, b, r.item); },
       same([&r](CMirrorWriter& w) { RenderItem(w, r.item); })},
      {"MirrorItemB", [&r](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorItemB(d, n, b, r.item); },
       same([&r](CMirrorWriter& w) { RenderItemB(w, r.item); })},
      {"MirrorItemC", [&r](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorItemC(d, n, b, r.item); },
       same([&r](CMirrorWriter& w) { RenderItemC(w, r.item); })},
      {"MirrorItemCancel", [&r](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorItemCancel(d, n, b, r.cancel); },
       same([&r](CMirrorWriter& w) { RenderItemCancel(w, r.cancel); })},
      {"MirrorItemCancelB",
       [&r](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorItemCancelB(d, n, b, r.cancel); },
       same([&r](CMirrorWriter& w) { RenderItemCancelB(w, r.cancel); })},
      {"MirrorItemCancelC",
       [&r](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorItemCancelC(d, n, b, r.cancel); },
       same([&r](CMirrorWriter& w) { RenderItemCancelC(w, r.cancel); })},
      {"MirrorItemDiscount", [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorItemDiscount(d, n, b, 3, 1000, 478); },
       same([](CMirrorWriter& w) { RenderItemDiscount(w, 3, 1000, 478); })},
      {"MirrorItemSurcharge",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorItemSurcharge(d, n, b, 3, 0, 120); },
       same([](CMirrorWriter& w) { RenderItemSurcharge(w, 3, 0, 120); })},
      {"MirrorItemDiscountCancel",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorItemDiscountCancel(d, n, b, 3, 478); },
       same([](CMirrorWriter& w) { RenderItemDiscountCancel(w, 3, 478); })},
      {"MirrorItemSurchargeCancel",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorItemSurchargeCancel(d, n, b, 3, 120); },
       same([](CMirrorWriter& w) { RenderItemSurchargeCancel(w, 3, 120); })},
      {"MirrorCouponCancelled", [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorCouponCancelled(d, n, b); },
       same([](CMirrorWriter& w) { RenderCouponCancelled(w); })},
      {"MirrorAliquotaLegend",
       [&r](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorAliquotaLegend(d, n, b, r.legend); },
       {[&r](CMirrorWriter& w) { RenderAliquotaLegend(w, r.legend); },
        [&r](CMirrorWriter& w) { RenderAliquotaLegendB(w, r.legend); },
        [&r](CMirrorWriter& w) { RenderAliquotaLegend(w, r.legend); }}},
      {"MirrorExtraCoupon A",
       [&r](auto& g, int32_t d, int32_t n, int32_t b) {
         // An extra coupon carries a header's records and a footer in one call. The id type again
         // picks the overload, and just the codes of that layout render it.
         g.MirrorExtraCoupon(d, n, b, r.idA, r.countersA, kDay, kSeconds, 0, r.footer);
       },
       {[&r](CMirrorWriter& w) { RenderExtraCouponA(w, &r.idA, &r.countersA, kDay, kSeconds, 0, &r.footer); },
        nullptr, nullptr}},
      {"MirrorExtraCoupon B",
       [&r](auto& g, int32_t d, int32_t n, int32_t b) {
         g.MirrorExtraCoupon(d, n, b, r.idB, r.countersBC, kDay, kSeconds, 0, r.footer);
       },
       {nullptr,
        [&r](CMirrorWriter& w) { RenderExtraCouponB(w, &r.idB, &r.countersBC, kDay, kSeconds, 0, &r.footer); },
        nullptr}},
      {"MirrorExtraCoupon C",
       [&r](auto& g, int32_t d, int32_t n, int32_t b) {
         // B and C share the counters type, so here the id record alone separates the two
         // overloads.
         g.MirrorExtraCoupon(d, n, b, r.idC, r.countersBC, kDay, kSeconds, 1, r.footer);
       },
       {nullptr, nullptr,
        [&r](CMirrorWriter& w) { RenderExtraCouponC(w, &r.idC, &r.countersBC, kDay, kSeconds, 1, &r.footer); }}},
      {"MirrorNonFiscalItem",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorNonFiscalItem(d, n, b, 1, "SANGRIA", 12, 5000); },
       same([](CMirrorWriter& w) { RenderNonFiscalItem(w, 1, "SANGRIA", 12, 5000); })},
      {"MirrorNonFiscalItemC",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorNonFiscalItemC(d, n, b, 1, "SANGRIA", 12, 5000, 1); },
       same([](CMirrorWriter& w) { RenderNonFiscalItemC(w, 1, "SANGRIA", 12, 5000, 1); })},
      {"MirrorNonFiscalItemCancel",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorNonFiscalItemCancel(d, n, b, 1, "SANGRIA", 5000); },
       same([](CMirrorWriter& w) { RenderNonFiscalItemCancel(w, 1, "SANGRIA", 5000); })},
      {"MirrorNonFiscalItemCancelC",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorNonFiscalItemCancelC(d, n, b, 1, "SANGRIA", 5000); },
       same([](CMirrorWriter& w) { RenderNonFiscalItemCancelC(w, 1, "SANGRIA", 5000); })},
      {"MirrorNonFiscalItemDiscount",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorNonFiscalItemDiscount(d, n, b, 1, 500, 250); },
       same([](CMirrorWriter& w) { RenderNonFiscalItemDiscount(w, 1, 500, 250); })},
      {"MirrorNonFiscalItemSurcharge",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorNonFiscalItemSurcharge(d, n, b, 1, 0, 250); },
       same([](CMirrorWriter& w) { RenderNonFiscalItemSurcharge(w, 1, 0, 250); })},
      {"MirrorNonFiscalItemDiscountCancel",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorNonFiscalItemDiscountCancel(d, n, b, 1, 250); },
       same([](CMirrorWriter& w) { RenderNonFiscalItemDiscountCancel(w, 1, 250); })},
      {"MirrorNonFiscalItemSurchargeCancel",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorNonFiscalItemSurchargeCancel(d, n, b, 1, 250); },
       same([](CMirrorWriter& w) { RenderNonFiscalItemSurchargeCancel(w, 1, 250); })},
      {"MirrorVoucherCancelled", [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorVoucherCancelled(d, n, b); },
       same([](CMirrorWriter& w) { RenderVoucherCancelled(w); })},
      {"MirrorTotal", [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorTotal(d, n, b, 0, 123456); },
       {[](CMirrorWriter& w) { RenderTotalA(w, 0, 123456); }, [](CMirrorWriter& w) { RenderTotalB(w, 0, 123456); },
        [](CMirrorWriter& w) { RenderTotalC(w, 123456); }}},
      {"MirrorSubtotal", [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorSubtotal(d, n, b, 1, 98765); },
       {[](CMirrorWriter& w) { RenderSubtotalA(w, 1, 98765); }, [](CMirrorWriter& w) { RenderSubtotalB(w, 1, 98765); },
        [](CMirrorWriter& w) { RenderSubtotalC(w, 98765); }}},
      {"MirrorChange", [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorChange(d, n, b, 1, 1544); },
       same([](CMirrorWriter& w) { RenderChange(w, 1, 1544); })},
      {"MirrorSum", [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorSum(d, n, b, 0, 77700); },
       same([](CMirrorWriter& w) { RenderSum(w, 0, 77700); })},
      {"MirrorPayment",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorPayment(d, n, b, 1, "Dinheiro", "TROCO", "", 5000); },
       same([](CMirrorWriter& w) { RenderPayment(w, 1, "Dinheiro", "TROCO", "", 5000); })},
      {"MirrorPaymentC",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorPaymentC(d, n, b, 1, "Dinheiro", "", "PARC 2", 5000); },
       same([](CMirrorWriter& w) { RenderPaymentC(w, 1, "Dinheiro", "", "PARC 2", 5000); })},
      {"MirrorPromoMessage", [&r](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorPromoMessage(d, n, b, r.promo); },
       same([&r](CMirrorWriter& w) { RenderPromoMessage(w, r.promo); })},
      {"MirrorPromoMessageC",
       [&r](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorPromoMessageC(d, n, b, r.promo); },
       same([&r](CMirrorWriter& w) { RenderPromoMessageC(w, r.promo); })},
      {"MirrorPromoMessageExtra",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorPromoMessageExtra(d, n, b, "LINHA 9", "LINHA 10"); },
       same([](CMirrorWriter& w) { RenderPromoMessageExtra(w, "LINHA 9", "LINHA 10"); })},
      {"MirrorSubtotalDiscount",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorSubtotalDiscount(d, n, b, 1, 1, 500, 617); },
       {[](CMirrorWriter& w) { RenderSubtotalDiscount(w, 1, 1, 500, 617); },
        [](CMirrorWriter& w) { RenderSubtotalDiscount(w, 1, 1, 500, 617); },
        [](CMirrorWriter& w) { RenderSubtotalDiscountC(w, 500, 617); }}},
      {"MirrorSubtotalSurcharge",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorSubtotalSurcharge(d, n, b, 0, 0, 300); },
       same([](CMirrorWriter& w) { RenderSubtotalSurcharge(w, 0, 0, 300); })},
      {"MirrorSubtotalDiscountCancel",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorSubtotalDiscountCancel(d, n, b, 1, 617); },
       same([](CMirrorWriter& w) { RenderSubtotalDiscountCancel(w, 1, 617); })},
      {"MirrorSubtotalSurchargeCancel",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorSubtotalSurchargeCancel(d, n, b, 1, 300); },
       same([](CMirrorWriter& w) { RenderSubtotalSurchargeCancel(w, 1, 300); })},
      {"MirrorCouponCancellation",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorCouponCancellation(d, n, b, 1233, 55, 4780, 100, 1); },
       {[](CMirrorWriter& w) { RenderCouponCancellation(w, 1233, 55, 4780, 100, 1); },
        [](CMirrorWriter& w) { RenderCouponCancellation(w, 1233, 55, 4780, 100, 1); },
        [](CMirrorWriter& w) { RenderCouponCancellationC(w, 1233, 55, 4780, 100, 1); }}},
      {"MirrorVoucherCancellation",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorVoucherCancellation(d, n, b, 1233, 77, 5000, 0, 2); },
       {[](CMirrorWriter& w) { RenderVoucherCancellationA(w, 1233, 77, 5000, 0, 2); },
        [](CMirrorWriter& w) { RenderVoucherCancellationB(w, 1233, 77, 5000, 0, 2); },
        [](CMirrorWriter& w) { RenderVoucherCancellationC(w, 1233, 77, 5000, 0, 2); }}},
      {"MirrorPaymentReversal",
       [](auto& g, int32_t d, int32_t n, int32_t b) {
         // Codes 1 to 3 share one renderer and code 4 has its own, although both take the same
         // arguments. The generator makes this choice itself, so the caller uses one name for all
         // layouts.
         g.MirrorPaymentReversal(d, n, b, 1233, "Cartao", 5000, "Dinheiro", 5000);
       },
       {[](CMirrorWriter& w) { RenderPaymentReversal(w, 1233, "Cartao", 5000, "Dinheiro", 5000); },
        [](CMirrorWriter& w) { RenderPaymentReversal(w, 1233, "Cartao", 5000, "Dinheiro", 5000); },
        [](CMirrorWriter& w) { RenderPaymentReversalC(w, 1233, "Cartao", 5000, "Dinheiro", 5000); }}},
      {"MirrorLinkedDocument",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorLinkedDocument(d, n, b, 0, 1, 2, 1233, 9000, 4500, 2); },
       same([](CMirrorWriter& w) { RenderLinkedDocument(w, 0, 1, 2, 1233, 9000, 4500, 2); })},
      {"MirrorLinkedDocumentC",
       [](auto& g, int32_t d, int32_t n, int32_t b) {
         g.MirrorLinkedDocumentC(d, n, b, 0, 0, 1, 1233, 9000, 4500, 2, 1, "COMPROVANTE CREDITO");
       },
       same([](CMirrorWriter& w) { RenderLinkedDocumentC(w, 0, 0, 1, 1233, 9000, 4500, 2, 1, "COMPROVANTE CREDITO"); })},
      {"MirrorTextBlock",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorTextBlock(d, n, b, "PRIMEIRA\nSEGUNDA LINHA", 1); },
       {[](CMirrorWriter& w) { RenderTextBlock(w, "PRIMEIRA\nSEGUNDA LINHA", 1); },
        [](CMirrorWriter& w) { RenderTextBlock(w, "PRIMEIRA\nSEGUNDA LINHA", 1); },
        [](CMirrorWriter& w) { RenderTextBlockC(w, "PRIMEIRA\nSEGUNDA LINHA", 1); }}},
      {"MirrorSeparatedTextC",
       [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorSeparatedTextC(d, n, b, "TEXTO APOS A REGUA"); },
       same([](CMirrorWriter& w) { RenderSeparatedTextC(w, "TEXTO APOS A REGUA"); })},
      {"MirrorRawLineC", [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorRawLineC(d, n, b, "LINHA PRONTA"); },
       same([](CMirrorWriter& w) { RenderRawLineC(w, "LINHA PRONTA"); })},
      {"MirrorReading A", [&r](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorReading(d, n, b, r.totalsA); },
       {[&r](CMirrorWriter& w) { RenderReadingA(w, r.totalsA); }, nullptr, nullptr}},
      {"MirrorReading B", [&r](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorReading(d, n, b, r.totalsB); },
       {nullptr, [&r](CMirrorWriter& w) { RenderReadingB(w, r.totalsB); }, nullptr}},
      {"MirrorReading C", [&r](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorReading(d, n, b, r.totalsC); },
       {nullptr, nullptr, [&r](CMirrorWriter& w) { RenderReadingC(w, r.totalsC); }}},
      {"MirrorReduction A", [&r](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorReduction(d, n, b, r.totalsA); },
       {[&r](CMirrorWriter& w) { RenderReductionA(w, r.totalsA); }, nullptr, nullptr}},
      {"MirrorReduction B", [&r](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorReduction(d, n, b, r.totalsB); },
       {nullptr, [&r](CMirrorWriter& w) { RenderReductionB(w, r.totalsB); }, nullptr}},
      {"MirrorReduction C", [&r](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorReduction(d, n, b, r.totalsC); },
       {nullptr, nullptr, [&r](CMirrorWriter& w) { RenderReductionC(w, r.totalsC); }}},
      {"MirrorMemoryLow", [](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorMemoryLow(d, n, b, 1, 1); },
       {[](CMirrorWriter& w) { RenderMemoryLow(w, 1, 1); }, [](CMirrorWriter& w) { RenderMemoryLow(w, 1, 1); },
        [](CMirrorWriter& w) { RenderMemoryLowC(w, 1, 1); }}},
      {"MirrorLmfReduction A or B",
       [&r](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorLmfReduction(d, n, b, r.reduction); },
       {[&r](CMirrorWriter& w) { RenderLmfReductionA(w, &r.reduction); },
        [&r](CMirrorWriter& w) { RenderLmfReductionB(w, &r.reduction); }, nullptr}},
      {"MirrorLmfReduction C",
       [&r](auto& g, int32_t d, int32_t n, int32_t b) { g.MirrorLmfReduction(d, n, b, r.reductionC); },
       {nullptr, nullptr, [&r](CMirrorWriter& w) { RenderLmfReductionC(w, &r.reductionC); }}},
      // The month totals reorder the record they are given, so each call gets its own copy.
      {"MirrorLmfMonthTotal A or B",
       [&r](auto& g, int32_t d, int32_t n, int32_t b) {
         stLmfMonthTotal t = r.month;
         // The operation works on the caller's record and reorders it, so the shared const one
         // cannot be passed.
         g.MirrorLmfMonthTotal(d, n, b, t);
       },
       {[&r](CMirrorWriter& w) {
          // The expected side starts from a fresh copy as well; if it took the record the
          // operation had already reordered, a wrong order could go unseen.
          stLmfMonthTotal t = r.month;
          RenderLmfMonthTotalA(w, &t);
        },
        [&r](CMirrorWriter& w) {
          stLmfMonthTotal t = r.month;
          RenderLmfMonthTotalB(w, &t);
        },
        nullptr}},
      {"MirrorLmfMonthTotal C",
       [&r](auto& g, int32_t d, int32_t n, int32_t b) {
         stLmfMonthTotalC t = r.monthC;
         g.MirrorLmfMonthTotal(d, n, b, t);
       },
       {nullptr, nullptr, [&r](CMirrorWriter& w) {
          stLmfMonthTotalC t = r.monthC;
          RenderLmfMonthTotalC(w, &t);
        }}},
  };
}

using ReadingOp = std::function<void(CFiscalFileGenerator&, int32_t iBit)>;

// A reading section; the renderers take the generator's range (start 8800, end 8900, kind 0).
struct stReadingRow {
  const char* szName;
  // Takes the kind bit alone: a reading section belongs to the whole reading and has no day or
  // number for the range to be compared with.
  ReadingOp op;
  std::array<Render, 3> expected;
};

// kDay is 8836, so it lies inside this range and a day test under kind 0 accepts it.
constexpr int32_t kRangeStart = 8800, kRangeEnd = 8900;

// The two header rows pass start and end values of their own, 0 and 0 or 99 and 99, yet expect
// 8800 and 8900: the generator puts its stored range in their place and adds the range kind, 0, as
// the last argument. Restarts and period totals have one row per record type. Detail tapes, users
// and general data use one record for the three layouts, so there the code alone picks the
// renderer.
std::vector<stReadingRow> ReadingRows() {
  const stRecords& r = Records();
  auto same = [](Render f) { return std::array<Render, 3>{f, f, f}; };
  return {
      {"MirrorLmfHeader", [](auto& g, int32_t b) { g.MirrorLmfHeader(b, 0, 0, 45, 13, 2, 5, 0); },
       same([](CMirrorWriter& w) { RenderLmfHeader(w, kRangeStart, kRangeEnd, 45, 13, 2, 5, 0, 0); })},
      {"MirrorLmfHeaderC", [](auto& g, int32_t b) { g.MirrorLmfHeaderC(b, 99, 99, 45, 13, 2, 5, 3, 1, 1); },
       same([](CMirrorWriter& w) { RenderLmfHeaderC(w, kRangeStart, kRangeEnd, 45, 13, 2, 5, 3, 1, 1, 0); })},
      {"MirrorLmfRestarts A or B", [&r](auto& g, int32_t b) { g.MirrorLmfRestarts(b, r.restarts); },
       {[&r](CMirrorWriter& w) { RenderLmfRestartsA(w, &r.restarts); },
        [&r](CMirrorWriter& w) { RenderLmfRestartsB(w, &r.restarts); }, nullptr}},
      {"MirrorLmfRestarts C", [&r](auto& g, int32_t b) { g.MirrorLmfRestarts(b, r.restartsC); },
       {nullptr, nullptr, [&r](CMirrorWriter& w) { RenderLmfRestartsC(w, &r.restartsC); }}},
      {"MirrorLmfDetailTapes", [&r](auto& g, int32_t b) { g.MirrorLmfDetailTapes(b, r.tapes); },
       {[&r](CMirrorWriter& w) { RenderLmfDetailTapesA(w, &r.tapes); },
        [&r](CMirrorWriter& w) { RenderLmfDetailTapesB(w, &r.tapes); },
        [&r](CMirrorWriter& w) { RenderLmfDetailTapesC(w, &r.tapes); }}},
      {"MirrorLmfUsers", [&r](auto& g, int32_t b) { g.MirrorLmfUsers(b, r.users); },
       {[&r](CMirrorWriter& w) { RenderLmfUsersA(w, &r.users); },
        [&r](CMirrorWriter& w) { RenderLmfUsersB(w, &r.users); },
        [&r](CMirrorWriter& w) { RenderLmfUsersC(w, &r.users); }}},
      {"MirrorLmfPeriodTotal A or B",
       [&r](auto& g, int32_t b) {
         stLmfPeriodTotal t = r.period;
         g.MirrorLmfPeriodTotal(b, t);
       },
       {[&r](CMirrorWriter& w) {
          stLmfPeriodTotal t = r.period;
          RenderLmfPeriodTotalA(w, &t);
        },
        [&r](CMirrorWriter& w) {
          stLmfPeriodTotal t = r.period;
          RenderLmfPeriodTotalB(w, &t);
        },
        nullptr}},
      {"MirrorLmfPeriodTotal C",
       [&r](auto& g, int32_t b) {
         stLmfPeriodTotalC t = r.periodC;
         g.MirrorLmfPeriodTotal(b, t);
       },
       {nullptr, nullptr, [&r](CMirrorWriter& w) {
          stLmfPeriodTotalC t = r.periodC;
          RenderLmfPeriodTotalC(w, &t);
        }}},
      {"MirrorLmfGeneralData", [&r](auto& g, int32_t b) { g.MirrorLmfGeneralData(b, r.general); },
       {[&r](CMirrorWriter& w) { RenderLmfGeneralDataA(w, &r.general); },
        [&r](CMirrorWriter& w) { RenderLmfGeneralDataB(w, &r.general); },
        [&r](CMirrorWriter& w) { RenderLmfGeneralDataC(w, &r.general); }}},
  };
}

// The text the layout's renderer gives in a new, empty mirror, or an empty string when the row has
// none. For code 3 the index is 1, so the second entry runs. The emptiness test is needed because
// calling an empty std::function throws.
std::string Expected(const std::array<Render, 3>& expected, int32_t iCode) {
  CMirrorWriter w;
  if (const Render& render = expected[LayoutIndex(iCode)]) render(w);
  return Text(w);
}

// A generator of that code with the mirror on for every kind and the range 8800 to 8900 in days.
std::unique_ptr<CFiscalFileGenerator> Generator(int32_t iCode, int32_t iMirrorMask = 0xFF) {
  auto g = std::make_unique<CFiscalFileGenerator>(iCode);
  g->iSetMirrorMask(iMirrorMask);
  // Kind 0 compares days and kDay is inside, so a test that needs another range sets its own after
  // this call.
  g->iSetRange(kRangeStart, kRangeEnd, 0);
  return g;
}

class GeneratorMirrorOps : public ::testing::Test {
 protected:
  // Held by the fixture so that each test gets a disk and a log of its own, which the counts of
  // log lines depend on.
  test::CWriterDisk disk;  // captures the log
};

TEST_F(GeneratorMirrorOps, EachDocumentOperationRendersItsLayoutsRendererOrNothingForARecordOfAnotherLayout) {
  for (const stDocRow& row : DocumentRows()) {
    bool bRenderedSomewhere = false;
    for (int32_t iCode : kCodes) {
      SCOPED_TRACE(std::string(row.szName) + ", code " + std::to_string(iCode));
      auto g = Generator(iCode);
      // 1234 is far outside 8800 to 8900, but under kind 0 the number is not compared.
      row.op(*g, kDay, 1234, kDocBitCoupon);
      std::string sExpected = Expected(row.expected, iCode);
      EXPECT_EQ(Text(g->Mirror()), sExpected);
      // Without this, a renderer that wrote nothing would match a generator that wrote nothing,
      // and the row would prove no more than silence. Text must be there exactly where the row
      // names a renderer.
      EXPECT_EQ(sExpected.empty(), row.expected[LayoutIndex(iCode)] == nullptr);
      bRenderedSomewhere |= !sExpected.empty();
    }
    // Catches a row whose entries are all null, which the check above would let pass.
    EXPECT_TRUE(bRenderedSomewhere) << row.szName;
  }
}

TEST_F(GeneratorMirrorOps, ADocumentRecordRefusedByTheGateLeavesTheMirrorUnchanged) {
  struct {
    const char* szWhat;
    int32_t iMask;
    bool bSuspended;
    int32_t iCrz;  // the range is CRZ 10 to 20, which generation 4 compares too
    int32_t iBit;
  } cases[] = {
      {"a coupon's record with the mask of non-fiscal vouchers", kDocBitVoucher, false, 15, kDocBitCoupon},
      {"mirror off", 0, false, 15, kDocBitCoupon},
      {"suspended", 0xFF, true, 15, kDocBitCoupon},
      {"a CRZ after the range", 0xFF, false, 21, kDocBitCoupon},
      {"a CRZ before the range", 0xFF, false, 9, kDocBitCoupon},
  };
  for (const auto& c : cases) {
    for (int32_t iCode : kCodes) {
      for (const stDocRow& row : DocumentRows()) {
        SCOPED_TRACE(std::string(c.szWhat) + ": " + row.szName + ", code " + std::to_string(iCode));
        auto g = Generator(iCode, c.iMask);
        // Kind 1 replaces the day range, so 21 and 9 fall just outside it and 15, used in the
        // first three cases, inside; those three are refused for the mask or the suspension alone.
        g->iSetRange(10, 20, 1);
        // Goes in under the voucher bit because that passes in the first case too, whose mask
        // holds vouchers alone. With the mirror off this line is refused as well, and the mirror
        // must then stay empty.
        g->MirrorRawLineC(kDay, 15, kDocBitVoucher, "ANTES");  // text already there stays as it is
        std::string sBefore = Text(g->Mirror());
        // Must come after the line above, which a suspended generator would refuse.
        if (c.bSuspended) g->SuspendOutput();
        row.op(*g, kDay, c.iCrz, c.iBit);
        EXPECT_EQ(Text(g->Mirror()), sBefore);
      }
    }
  }
}

// The text an operation adds to a generator's mirror.
std::string Added(CFiscalFileGenerator& g, const std::function<void()>& op) {
  // A generator is shared by many sections, so the text is measured from the length before the
  // call. This works because the mirror only grows here; a shorter text would make substr throw.
  size_t nBefore = g.Mirror().MirrorLength();
  op();
  return Text(g.Mirror()).substr(nBefore);
}

TEST_F(GeneratorMirrorOps, ReadingSectionsRenderWithBit4WhateverTheSuspensionAndNothingWithAnotherBit) {
  for (int32_t iCode : kCodes) {
    // One generator of each kind for every section (building a generator is not cheap).
    auto on = Generator(iCode);
    auto suspended = Generator(iCode, kDocBitCoupon);  // the reading's own kind need not be selected
    // Suspension closes the document operations but not the reading sections, which need just the
    // mirror on and the reading's bit.
    suspended->SuspendOutput();
    auto off = Generator(iCode, 0);
    for (const stReadingRow& row : ReadingRows()) {
      SCOPED_TRACE(std::string(row.szName) + ", code " + std::to_string(iCode));
      std::string sExpected = Expected(row.expected, iCode);
      EXPECT_EQ(sExpected.empty(), row.expected[LayoutIndex(iCode)] == nullptr);

      // The bit passed in the call decides, not the kinds in the mask: `suspended` has just the
      // coupon kind selected and still renders, while `on` has every kind selected and renders
      // nothing for the other bits below.
      EXPECT_EQ(Added(*on, [&] { row.op(*on, kDocBitMemoryReading); }), sExpected);
      EXPECT_EQ(Added(*suspended, [&] { row.op(*suspended, kDocBitMemoryReading); }), sExpected);
      for (int32_t iBit : {int32_t{0}, int32_t{kDocBitCoupon}, int32_t{kDocBitReduction}, int32_t{kDocBitXReading}}) {
        EXPECT_EQ(Added(*on, [&] { row.op(*on, iBit); }), "") << "bit " << iBit;
      }
      EXPECT_EQ(Added(*off, [&] { row.op(*off, kDocBitMemoryReading); }), "");
    }
    // The sections share one mirror for each code, and a dropped line would make some section's
    // text too short.
    EXPECT_EQ(on->Mirror().DroppedLines(), 0u);
  }
}

TEST_F(GeneratorMirrorOps, TheReductionsHeaderNeedsOnlyTheMirrorOn) {
  for (int32_t iCode : kCodes) {
    SCOPED_TRACE(iCode);
    CMirrorWriter expected;
    // Code 4 has its own header renderer; the others, layout B included, share one.
    if (iCode == 4) {
      RenderLmfReductionsHeaderC(expected, 2, 1);
    } else {
      RenderLmfReductionsHeader(expected, 2, 1);
    }
    // The call takes no kind bit, day or number, so a mask of vouchers and a suspension must not
    // matter; a mask of 0, further down, still stops it.
    auto g = Generator(iCode, kDocBitVoucher);
    g->SuspendOutput();
    g->MirrorLmfReductionsHeader(2, 1);
    EXPECT_EQ(Text(g->Mirror()), Text(expected));
    EXPECT_FALSE(Text(expected).empty());

    auto off = Generator(iCode, 0);
    off->MirrorLmfReductionsHeader(2, 1);
    EXPECT_EQ(Text(off->Mirror()), "");
  }
}

TEST_F(GeneratorMirrorOps, AReadingsReductionLinesAndMonthTotalsFollowTheRangeAndItsHeaderPrintsIt) {
  const stRecords& r = Records();
  // The records used here belong to layouts A and B, so code 4 would render none of the
  // reductions.
  for (int32_t iCode : {2, 3}) {
    SCOPED_TRACE(iCode);
    auto g = std::make_unique<CFiscalFileGenerator>(iCode);
    g->iSetMirrorMask(kDocBitMemoryReading);
    g->iSetRange(10, 20, 1);  // CRZ 10 to 20
    // Sent through the fiscal-memory readers' seam, as the reading mirror run will.
    IMfFanOut& seam = *g;
    // The header has no CRZ to be compared, so it is written whatever the range. The zeros passed
    // for start and end give way to 10 and 20, and the stored kind 1 is added, as the expected
    // header shows.
    seam.MirrorLmfHeader(kDocBitMemoryReading, 0, 0, 45, 13, 2, 5, 0);
    // Both ends and the first value outside each: 10 and 20 are kept, 9 and 21 refused.
    for (int32_t iCrz : {9, 10, 20, 21}) {
      stLmfReduction reduction = r.reduction;
      reduction.iCrz = iCrz;
      // kDay is 8836, outside 10 to 20, and does not count under kind 1. The month record below is
      // given no CRZ in this test, so its gate goes by the argument.
      seam.MirrorLmfReduction(kDay, iCrz, kDocBitMemoryReading, reduction);
      stLmfMonthTotal month = r.month;
      seam.MirrorLmfMonthTotal(kDay, iCrz, kDocBitMemoryReading, month);
    }

    CMirrorWriter expected;
    RenderLmfHeader(expected, 10, 20, 45, 13, 2, 5, 0, 1);
    // Built in the order the seam was called, each reduction followed by its month total, because
    // the texts are compared as one piece.
    for (int32_t iCrz : {10, 20}) {
      stLmfReduction reduction = r.reduction;
      reduction.iCrz = iCrz;
      stLmfMonthTotal month = r.month;
      if (iCode == 3) {
        RenderLmfReductionB(expected, &reduction);
        RenderLmfMonthTotalB(expected, &month);
      } else {
        RenderLmfReductionA(expected, &reduction);
        RenderLmfMonthTotalA(expected, &month);
      }
    }
    EXPECT_EQ(Text(g->Mirror()), Text(expected));
  }
}

TEST_F(GeneratorMirrorOps, TheBlockedNoticeFollowsTheMirrorTheSuspensionAndTheRangeNotTheCotepeTypeNorTheKinds) {
  CMirrorWriter notice;
  RenderBlockedNoticeC(notice, 3);
  // Guards the comparison below: an empty notice would make rendered and refused look alike.
  ASSERT_FALSE(Text(notice).empty());
  struct {
    const char* szWhat;
    int32_t iMask;
    int32_t iCotepeType;
    bool bSuspended;
    int32_t iDay;
    bool bRenders;
  } cases[] = {
      {"mirror on, no Ato COTEPE file", 0xFF, 0, false, kDay, true},
      {"mirror on beside an Ato COTEPE file", 0xFF, 3, false, kDay, true},
      {"mirror on for vouchers only", kDocBitVoucher, 2, false, kDay, true},
      {"mirror off", 0, 0, false, kDay, false},
      {"suspended", 0xFF, 0, true, kDay, false},
      {"outside the range", 0xFF, 0, false, kRangeEnd + 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhat);
    auto g = Generator(2, c.iMask);  // code 2: days are compared
    g->iSetCotepeType(c.iCotepeType);
    if (c.bSuspended) g->SuspendOutput();
    // The notice comes from the layout C renderer even though code 2 is layout A, so the operation
    // does not check the layout. The kinds in the mask do not count either: vouchers alone are
    // enough, whereas the day 8901 is refused.
    g->MirrorBlockedNoticeC(c.iDay, 1234, 0, 3);
    EXPECT_EQ(Text(g->Mirror()), c.bRenders ? Text(notice) : "");
  }
}

TEST_F(GeneratorMirrorOps, AReportTotalsRecordOfAnotherLayoutIsLoggedAndNotRendered) {
  const stRecords& r = Records();
  auto g = Generator(2);
  // The overload for another layout's record compiles, so the mismatch shows up at run time: the
  // record is dropped and one log line names the operation, the record's layout and the run's.
  g->MirrorReading(kDay, 1234, kDocBitXReading, r.totalsB);
  g->MirrorReduction(kDay, 1234, kDocBitReduction, r.totalsC);
  EXPECT_EQ(Text(g->Mirror()), "");
  // The escaped bytes are accented letters in a single-byte encoding, so the text must not be
  // retyped as UTF-8.
  EXPECT_EQ(disk.LogLines("MirrorReading recebeu um registro do leiaute B numa execu\xE7\xE3o do leiaute A"), 1);
  EXPECT_EQ(disk.LogLines("MirrorReduction recebeu um registro do leiaute C numa execu\xE7\xE3o do leiaute A"), 1);

  auto g4 = Generator(4);
  g4->MirrorReduction(kDay, 1234, kDocBitReduction, r.totalsA);
  EXPECT_EQ(Text(g4->Mirror()), "");
  EXPECT_EQ(disk.LogLines("MirrorReduction recebeu um registro do leiaute A numa execu\xE7\xE3o do leiaute C"), 1);

  // A refused record is not looked at, so nothing is logged.
  auto off = Generator(2, kDocBitVoucher);
  off->MirrorReading(kDay, 1234, kDocBitXReading, r.totalsC);
  // Zero can be asked for here because the reading logged above was of layout B; the layout C line
  // came from MirrorReduction.
  EXPECT_EQ(disk.LogLines("MirrorReading recebeu um registro do leiaute C"), 0);
}

TEST_F(GeneratorMirrorOps, TheParsersReachTheOperationsThroughTheirSeam) {
  const stRecords& r = Records();
  auto g = Generator(2);
  // Calling through the interface type shows that the parsers' entry points end in the same
  // operations as the direct calls.
  IMfdFanOut& seam = *g;
  seam.MirrorDocHeader(kDay, 1234, kDocBitCoupon, kMirrorDocCoupon, r.idA, r.consumer, r.countersA, kDay, kSeconds,
                       0, "");
  seam.MirrorTotal(kDay, 1234, kDocBitCoupon, 1, 500);
  // One writer takes both renderers in the order of the calls, as the mirror joins records without
  // resetting between them.
  CMirrorWriter expected;
  expected.RenderDocHeaderA(kMirrorDocCoupon, &r.idA, &r.consumer, &r.countersA, kDay, kSeconds, 0, "");
  RenderTotalA(expected, 1, 500);
  EXPECT_EQ(Text(g->Mirror()), Text(expected));
}

TEST_F(GeneratorMirrorOps, TheRecordingGeneratorRecordsTheMirrorAndXmlOperationsAndPassesThemOn) {
  const stRecords& r = Records();
  // With bPassOn the recorder also lets the real operation run; without it the calls are listed
  // and the mirror stays empty. The list and the return value of XmlOpen are the same both ways.
  for (bool bPassOn : {true, false}) {
    SCOPED_TRACE(bPassOn);
    test::CRecordingGenerator g(4, bPassOn);
    g.iSetMirrorMask(0xFF);
    g.iSetRange(kRangeStart, kRangeEnd, 0);
    // The parsers' seam, a layout C overload, a layout C operation, a reading section, the notice
    // and the open: one list, one numbering of the blocks.
    g.MirrorTotal(kDay, 1234, kDocBitCoupon, 1, 500);
    // Goes to the XML output, so it is in the list of calls but adds nothing to the mirror's
    // expected text.
    g.XmlTotal(1234, kDay, 1234, kDocBitCoupon, 1, 500);
    g.MirrorDocHeader(kDay, 1234, kDocBitCoupon, kMirrorDocReport, r.idC, r.consumerC, r.countersBC, kDay, kSeconds,
                      0, "");
    g.MirrorItemC(kDay, 1234, kDocBitCoupon, r.item);
    stLmfMonthTotalC month = r.monthC;
    g.MirrorLmfMonthTotal(kDay, 12, kDocBitMemoryReading, month);
    g.MirrorBlockedNoticeC(kDay, 1234, 0, 2);
    EXPECT_EQ(g.XmlOpen("\\out\\c_.xml"), 0);
    // Some records appear as # and a number counted through the whole list: id, consumer and
    // counters are #0 to #2 and the month total is #3, although another call lies between. The
    // item is written out field by field and takes no number. Constants print as values, so kDay
    // is 8836, the coupon bit 1 and the report kind 3.
    const std::vector<std::string> expectedCalls = {
        "MirrorTotal(8836, 1234, 1, 1, 500)",
        "XmlTotal(1234, 8836, 1234, 1, 1, 500)",
        "MirrorDocHeader(8836, 1234, 1, 3, #0, #1, #2, 8836, " + std::to_string(kSeconds) + ", 0, \"\")",
        "MirrorItemC(8836, 1234, 1, {0, 3, \"7891000100103\", \"ARROZ TIPO 1 5KG\", 2000, 3, \"UN\", 2390, 2, "
        "\"T18,00%\", 1, 4780})",
        "MirrorLmfMonthTotal(8836, 12, 4, #3)",
        "MirrorBlockedNoticeC(8836, 1234, 0, 2)",
        "XmlOpen(\"\\x5Cout\\x5Cc_.xml\")",  // a backslash prints as its byte
    };
    EXPECT_EQ(g.Calls(), expectedCalls);
    EXPECT_EQ(g.Calls("MirrorItemC").size(), 1u);
    // A block is fetched by its number and read as the type it was recorded from, so the template
    // argument must fit. The comparison takes the raw bytes, padding included, so the recorder has
    // to keep a byte copy and not one made field by field.
    EXPECT_EQ(std::memcmp(&g.Block<stMirrorDocIdC>(0), &r.idC, sizeof r.idC), 0);
    EXPECT_EQ(g.Block<stLmfMonthTotalC>(3).iYear, 2024);
    CMirrorWriter expected;
    // Left empty when nothing is passed on; the last check then demands an empty mirror.
    if (bPassOn) {
      RenderTotalC(expected, 500);
      expected.RenderDocHeaderC(kMirrorDocReport, &r.idC, &r.consumerC, &r.countersBC, kDay, kSeconds, 0, "");
      RenderItemC(expected, r.item);
      stLmfMonthTotalC copy = r.monthC;
      RenderLmfMonthTotalC(expected, &copy);
      RenderBlockedNoticeC(expected, 2);
    }
    EXPECT_EQ(Text(g.Mirror()), Text(expected));
  }
}

TEST_F(GeneratorMirrorOps, MirrorOpenCreatesTheFileTheLinesGoTo) {
  auto g = Generator(2);
  EXPECT_EQ(g->MirrorOpen("\\out\\espelho.txt"), 0);
  g->MirrorTotal(kDay, 1234, kDocBitCoupon, 1, 100);
  // The text must be flushed before the file is read; a failure here stops the test, as the
  // comparison would say nothing.
  ASSERT_TRUE(g->Mirror().FlushMirror(true));
  CMirrorWriter expected;
  RenderTotalA(expected, 1, 100);
  std::string sExpected;
  // The mirror holds lines ending in \n and the file has \r\n, so the expected text gets a \r
  // before each \n.
  for (char c : Text(expected)) sExpected += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ASSERT_FALSE(sExpected.empty());
  EXPECT_EQ(disk.fs.Read(disk.fs.Host("\\out\\espelho.txt")), sExpected);
}

}  // namespace
}  // namespace norvane
