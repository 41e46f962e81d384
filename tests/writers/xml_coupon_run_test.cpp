// The canonical day's coupons, fed as the detail-tape parsers will feed them, read back through
// the independent checker and compared with the scenario.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "support/document_records_builder.h"
#include "support/fiscal_run_scenario.h"
#include "support/regcheck/regcheck.h"
#include "writer_test_support.h"
#include "writers/xml_coupon_writer.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::stAdjustmentRecord;
using test::stDocumentRecords;

constexpr const char* kOut = "\\out\\run_.xml";

// Each cancellation follows its own adjustment and repeats the same amount, so the writer has
// something to take back. Absent adjustments send nothing.
void FeedAdjustments(CXmlCouponWriter& w, int32_t iCoo, int32_t iItem, const stAdjustmentRecord& discount,
                     const stAdjustmentRecord& surcharge) {
  if (discount.bPresent) {
    w.OnItemDiscount(iCoo, iItem, discount.iPercent, discount.llAmount);
    if (discount.bCancelled) w.OnItemDiscountCancel(iCoo, iItem, discount.llAmount);
  }
  if (surcharge.bPresent) {
    w.OnItemSurcharge(iCoo, iItem, surcharge.iPercent, surcharge.llAmount);
    if (surcharge.bCancelled) w.OnItemSurchargeCancel(iCoo, iItem, surcharge.llAmount);
  }
}

// The records of each document in printed order; the items of the coupons in layoutB go through
// the layout B handler.
void Feed(CXmlCouponWriter& w, const std::vector<stDocumentRecords>& documents, const std::set<int32_t>& layoutB) {
  for (const stDocumentRecords& document : documents) {
    // A cancellation document sends one record that names an earlier coupon by its COO. It has no
    // header, items or payments, so the rest of the loop is skipped.
    if (document.bCancellation) {
      const auto& c = document.cancellation;
      w.OnCouponCancellation(c.iCoo, c.iCcf, c.llTotal, 0, 0);
      continue;
    }
    const auto& c = document.coupon;
    w.OnDocHeader(kMirrorDocCoupon, c.idA, c.consumer, c.countersA, c.iDay, c.iSeconds, c.iDaylight, "");
    for (const auto& item : c.items) {
      if (layoutB.count(c.iCoo)) {
        w.OnItemB(c.iCoo, item.Item());
      } else {
        w.OnItem(c.iCoo, item.Item());
      }
      FeedAdjustments(w, c.iCoo, item.iItem, item.discount, item.surcharge);
      // The cancellation comes after the item's adjustments, as the item has to be known to the
      // writer before it can be cancelled.
      if (item.bHasCancel()) w.OnItemCancel(c.iCoo, item.Cancel());
    }
    w.OnSubtotal(c.iCoo, 1, c.llSubtotal);
    // The two adjustments are lambdas so that the order can be picked below without writing the
    // calls twice.
    auto Discount = [&] {
      if (!c.discount.bPresent) return;
      w.OnSubtotalDiscount(c.iCoo, 1, 0, c.discount.iPercent, c.discount.llAmount);
      if (c.discount.bCancelled) w.OnSubtotalDiscountCancel(c.iCoo, 1, c.discount.llAmount);
    };
    auto Surcharge = [&] {
      if (!c.surcharge.bPresent) return;
      w.OnSubtotalSurcharge(c.iCoo, 1, c.surcharge.iPercent, c.surcharge.llAmount);
      if (c.surcharge.bCancelled) w.OnSubtotalSurchargeCancel(c.iCoo, 1, c.surcharge.llAmount);
    };
    // 'A' puts the surcharge ahead of the discount; any other value gives discount first.
    if (c.cOrder == 'A') {
      Surcharge();
      Discount();
    } else {
      Discount();
      Surcharge();
    }
    // The total reaches the writer after a subtotal. A nonzero subtotal already taken stays, so
    // this call must not disturb the values or the adjustments fed above.
    w.OnTotal(c.iCoo, 1, c.llTotal);
    for (const auto& [sMeans, llValue] : c.payments) w.OnPayment(c.iCoo, 1, sMeans.c_str(), "", "", llValue);
    if (c.llChange != 0) w.OnChange(c.iCoo, 1, c.llChange);
    if (c.bPromo) {
      auto lines = c.PromoLines();
      const char* const aszLines[kCouponPromoLines] = {lines[0], lines[1], lines[2], lines[3],
                                                       lines[4], lines[5], lines[6], lines[7]};
      w.OnPromoMessage(c.iCoo, aszLines);
    }
    // Sent last, so the coupon already holds its items and payments when it is marked, and they
    // must still be written.
    if (c.bCancelledWhileOpen) w.OnCouponCancelled(c.iCoo);
  }
}

// Written apart from the writer: a non-negative amount with its decimals.
std::string Decimal(int64_t llValue, int iDecimals) {
  // Three decimals divide by 1000, any other count by 100. The remainder is padded with zeros:
  // 1500 with 3 gives "1,500" and 5 with 2 gives "0,05". A negative value would print a second
  // sign from the remainder.
  int64_t llDivisor = iDecimals == 3 ? 1000 : 100;
  char sz[40];
  std::snprintf(sz, sizeof sz, "%" PRId64 ",%0*" PRId64, llValue / llDivisor, iDecimals, llValue % llDivisor);
  return sz;
}

// The canonical day with what the file must also show: a value discount and a cancelled
// surcharge on items, a coupon of three payments issued in daylight time.
test::stFiscalRun XmlDay() {
  test::stFiscalRun run = test::CanonicalDay();
  for (auto& document : run.days[0].documents) {
    auto* p = std::get_if<test::stRunCoupon>(&document);
    if (p == nullptr) continue;
    // An amount of 0,30 without a percentage, cancelled at once. The net and totals stay as they
    // are because nothing of it may remain in the file.
    if (p->iCoo == 100) p->items[0].surcharge = {30, 0, true};
    if (p->iCoo == 102) {
      p->items[0].discount = {150, 0, false};
      // The discount changes the sums, so net, subtotal and total are all set to 3,00 by hand. The
      // payments 2,00 + 1,00 + 0,50 make 3,50, which leaves the change of 0,50.
      p->items[0].llNet = 300;
      p->llSubtotal = p->llTotal = 300;
      p->payments = {{"DINHEIRO", 200, 0}, {"CARTAO", 100, 0}, {"TICKET", 50, 0}};
      p->llChange = 50;
    }
  }
  return run;
}

TEST(XmlCouponRun, TheCanonicalDayReadsBackAsTheScenario) {
  test::CWriterDisk disk;
  test::stFiscalRun run = XmlDay();
  constexpr int32_t kDaylightCoo = 102;
  constexpr int32_t kLayoutBCoo = 103;  // its item's price has two decimals
  auto documents = test::DocumentRecords(run, {{kDaylightCoo}});
  CXmlCouponWriter writer;
  ASSERT_EQ(writer.Open(kOut), 0);
  Feed(writer, documents, {kLayoutBCoo});
  ASSERT_EQ(writer.iFinish(), 0);
  auto check = regcheck::CheckBytes(regcheck::eKind::kXml, disk.fs.Read(disk.fs.Host(kOut)));
  // Asserted, since everything below indexes into the records the checker found.
  ASSERT_TRUE(check.bClean()) << check.FindingsText();
  // The temporary file used during the run must be gone, leaving the output alone in its folder.
  EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")), (std::vector<std::string>{"run_.xml"}));

  auto couponRecords = check.Records("cupomFiscal");
  auto companies = check.Records("estabelecimento");
  auto items = check.Records("item");
  auto subtotals = check.Records("subTotal");
  auto paymentGroups = check.Records("pagamentos");
  auto payments = check.Records("pagamento");
  auto promos = check.Records("mensagemPromocional");
  // The checker returns each kind of record as one flat list for the whole file, so these
  // positions run on across coupons and are never reset.
  size_t nCoupon = 0, nItem = 0, nPayment = 0, nPromo = 0;
  // A cancellation document stands apart from the coupon it names, so all the names are collected
  // before the first coupon is compared.
  std::set<int32_t> cancelledLater;
  for (const auto& document : run.days[0].documents) {
    if (const auto* p = std::get_if<test::stRunCancellation>(&document)) cancelledLater.insert(p->iCancelledCoo);
  }
  const test::stRunEcf& ecf = run.ecf;
  for (const auto& document : run.days[0].documents) {
    const auto* p = std::get_if<test::stRunCoupon>(&document);
    if (p == nullptr) continue;
    SCOPED_TRACE(p->iCoo);
    ASSERT_LT(nCoupon, couponRecords.size());
    const auto& coupon = *couponRecords[nCoupon];
    // Two ways lead to the same mark: a cancellation document that names the coupon, or a
    // cancellation while it was still open.
    bool bCancelled = cancelledLater.count(p->iCoo) > 0 || p->cancel == test::eRunCancel::kWhileOpen;
    EXPECT_EQ(coupon.Text("cancelado"), bCancelled ? "true" : "false");
    // Six digits become a clock time: "090500" gives "09:05:00".
    std::string sTime = p->sTime.substr(0, 2) + ":" + p->sTime.substr(2, 2) + ":" + p->sTime.substr(4, 2);
    EXPECT_EQ(coupon.Text("dataHoraEmissao"), "31/01/2024 " + sTime + (p->iCoo == kDaylightCoo ? "V" : ""));
    EXPECT_EQ(coupon.Value("ccf"), p->iCcf);
    EXPECT_EQ(coupon.Value("coo"), p->iCoo);
    EXPECT_EQ(coupon.Text("dataMovimento"), "31/01/2024");
    // Each coupon writes one company, one subtotal and one payment group, so nCoupon serves as the
    // index for all of them.
    const auto& company = *companies[nCoupon];
    EXPECT_EQ(company.Text("razaoSocial"), ecf.sCompanyName);
    EXPECT_EQ(company.Text("endereco"), ecf.sAddress);
    EXPECT_EQ(company.Text("cnpj"), ecf.sCnpj);
    for (const auto& item : p->items) {
      SCOPED_TRACE(item.iNumber);
      ASSERT_LT(nItem, items.size());
      const auto& written = *items[nItem++];
      // A partly cancelled item is marked too, although some of its quantity remains.
      bool bItemCancelled = item.bCancelled || item.llCancelledQuantity != 0;
      EXPECT_EQ(written.Text("cancelado"), bItemCancelled ? "true" : "false");
      EXPECT_EQ(written.Value("seq"), item.iNumber);
      EXPECT_EQ(written.Text("codigo"), item.sCode);
      EXPECT_EQ(written.Text("descricao"), item.sDescription);
      // What is left after a partial cancellation: 3000 less 1000 gives "2,000".
      EXPECT_EQ(written.Text("quantidade"), Decimal(item.llQuantity - item.llCancelledQuantity, 3));
      EXPECT_EQ(written.Text("unidade"), item.sUnit);
      // Prices in the scenario are cents. The ordinary handler writes thousandths, so 350 becomes
      // 3500 and "3,500"; the layout B coupon keeps its two decimals, "3,50".
      EXPECT_EQ(written.Text("valorUnitario"),
                Decimal(p->iCoo == kLayoutBCoo ? item.llUnitPrice : item.llUnitPrice * 10,
                        p->iCoo == kLayoutBCoo ? 2 : 3));
      // Item totals and nets are cents written with three decimals, hence the factor of ten; the
      // coupon's own sums further down keep two.
      EXPECT_EQ(written.Text("valorTotal"), Decimal(item.llTotal * 10, 3));
      EXPECT_EQ(written.Text("valorLiquido"), Decimal(item.llNet * 10, 3));
    }
    EXPECT_EQ(subtotals[nCoupon]->Text("valorBruto"), Decimal(p->llSubtotal, 2));
    EXPECT_EQ(subtotals[nCoupon]->Text("valorLiquido"), Decimal(p->llTotal, 2));
    EXPECT_EQ(paymentGroups[nCoupon]->Text("troco"), Decimal(p->llChange, 2));
    for (const auto& payment : p->payments) {
      ASSERT_LT(nPayment, payments.size());
      EXPECT_EQ(payments[nPayment]->Text("descricao"), payment.sMeans);
      EXPECT_EQ(payments[nPayment++]->Text("valor"), Decimal(payment.llValue, 2));
    }
    // A coupon without promotional lines writes no such element, so nPromo moves on just for those
    // that have them.
    if (!p->promoLines.empty()) {
      ASSERT_LT(nPromo, promos.size());
      EXPECT_EQ(promos[nPromo]->Text("line 1"), p->promoLines[0]);
      EXPECT_EQ(promos[nPromo++]->Text("line 2"), p->promoLines[1]);
    }
    ++nCoupon;
  }
  // The loop proves that each expected record is there; equal counts prove that the file holds no
  // more than those.
  EXPECT_EQ(nCoupon, couponRecords.size());
  EXPECT_EQ(nItem, items.size());
  EXPECT_EQ(nPayment, payments.size());
  EXPECT_EQ(nPromo, promos.size());

  // The adjustments, in the order written: COO 101's 10 % discount of 1,50 and surcharge of 0,50,
  // COO 102's value discount of 1,50; the surcharge cancelled on COO 100 is gone.
  std::vector<std::vector<std::string>> discounts, surcharges;
  for (const auto* d : check.Records("desconto")) {
    discounts.push_back({d->Text("tipo"), d->Text("valorDesconto"), d->Text("valorDescontado")});
  }
  for (const auto* a : check.Records("acrescimo")) {
    surcharges.push_back({a->Text("tipo"), a->Text("valorAcrescimo"), a->Text("valorAcrescido")});
  }
  // A percentage adjustment shows its rate in the first figure and the amount in the second; a
  // value adjustment repeats the amount in both.
  EXPECT_EQ(discounts, (std::vector<std::vector<std::string>>{
                           {"%", "10,00", "1,50"}, {"$", "1,00", "1,00"}, {"$", "1,50", "1,50"}}));
  EXPECT_EQ(surcharges, (std::vector<std::vector<std::string>>{{"$", "0,50", "0,50"}, {"$", "0,50", "0,50"}}));
}

}  // namespace
}  // namespace norvane
