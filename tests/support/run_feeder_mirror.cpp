/*
 * Sends a run's mirror and XML records to the generator, mostly in pairs: a Mirror call, then the
 * Xml call with the same data. Reading covers the fiscal memory. Document sorts a printed document
 * by its variant type and passes it to a method that fills an stFrame, then sends Header, any body
 * records and Footer. The frame ties these together, since header and footer must agree on day,
 * number, document bit and type. The layout letter chosen in the constructor decides which variant
 * of a call and which record blocks are used.
 */
#include "support/run_feeder_mirror.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <variant>

#include "support/document_records_builder.h"
#include "support/lmf_records_builder.h"
#include "support/report_totals_builder.h"
#include "support/run_feeder.h"

namespace norvane::test {

namespace {

constexpr const char* kOperator = "01";
constexpr const char* kDocCode = "A1B2C3D4E5F6A7B8";

// Turns "HHMMSS" into seconds since midnight: "143015" gives 14 * 3600 + 30 * 60 + 15 = 52215. The
// text must hold six digits; an empty or non-numeric part makes std::stoi throw.
int32_t iSecondsOfDay(const std::string& sHms) {
  return std::stoi(sHms.substr(0, 2)) * 3600 + std::stoi(sHms.substr(2, 2)) * 60 + std::stoi(sHms.substr(4, 2));
}

// The report totals of an X reading or the Z reduction closing the day, as a parser holds them.
stReportScenario ReportScenario(const stFiscalRun& run, const stRunDay& day, const stRunOtherDocument& o,
                                int32_t iDay) {
  // Fields not set below keep the defaults of stReportScenario. The tables are held by position,
  // so the order in which totals are pushed below matters.
  stReportScenario s;
  s.bReduction = o.sDenomination == "RZ";
  s.iMovementDate = iDay;
  s.iCoo = o.iCoo;
  s.iCrz = day.iCrz;
  s.iCro = day.iCro;
  s.iGnf = o.iGnf;
  s.iGrg = o.iGrg;
  s.iCdc = o.iCdc;
  s.iNextCoo = o.iCoo + 1;
  // The scenario's grand total includes the day's sales. With 100000 and gross sales of 2500, a Z
  // reduction reports both as they are, while an X reading reports 97500 and gross sales of 0.
  s.llGrandTotal = s.bReduction ? day.llGrandTotal : day.llGrandTotal - day.llGrossSales;
  s.llGrossSales = s.bReduction ? day.llGrossSales : 0;
  s.sIe = run.ecf.sIe;
  s.sIm = run.ecf.sIm;
  if (!s.bReduction) return s;  // a reading at the day's start: nothing sold yet
  for (const stRunTotal& t : day.totalisers) {
    const std::string& n = t.sName;
    // Taxed totalisers are seven characters with 'T' in third place; what follows is the rate, so
    // "01T1800" gives 1800. The length is tested first, which keeps n[2] in range for short names
    // such as "F1". A name that fits no branch is left out of the report.
    if (n.size() == 7 && n[2] == 'T') {
      s.taxTable.push_back({'T', std::stoi(n.substr(3)), t.llValue});
    } else if (n == "Can-T") {
      s.llIcmsCancel = t.llValue;
    } else if (n == "DT") {
      s.llIcmsDiscount = t.llValue;
    } else if (n == "AT") {
      s.llIcmsSurcharge = t.llValue;
    } else if (n == "F1" || n == "I1" || n == "N1") {
      // The slots follow the order F, I, N that stReportScenario sets for these arrays, so "I1"
      // goes to index 1. The ISSQN names below are placed the same way.
      s.allIcmsUntaxed[n == "F1" ? 0 : n == "I1" ? 1 : 2] = t.llValue;
    } else if (n == "FS1" || n == "IS1" || n == "NS1") {
      s.allIssqnUntaxed[n == "FS1" ? 0 : n == "IS1" ? 1 : 2] = t.llValue;
    }
  }
  for (const stRunTotal& t : day.nonFiscal) s.nonFiscal.push_back({t.sName, 1, t.llValue});
  for (const stRunTotal& t : day.paymentMeans) s.payments.push_back({t.sName, 0, t.llValue});
  return s;
}

}  // namespace

struct CRunMirrorFeed::stFrame {
  stCouponRecords r;  // the frame blocks, and a coupon's body
  // The number is a COO or a CRZ, as iNumber() decides. Bit and type are separate because two
  // kinds of document can share a bit, as a coupon and its cancellation do.
  int32_t iNumber = 0, iBit = 0, iType = 0;
  // Stays empty except for a Z reduction, so other footers get an empty string.
  std::string sGrandTotal;
};

// Generation 3 uses layout 'B', generation 4 'C' and the rest 'A'. The letter is read once, so a
// generation set later would not be noticed.
CRunMirrorFeed::CRunMirrorFeed(CFiscalFileGenerator& g, const stFiscalRun& run)
    : m_g(g), m_run(run), m_cLayout(g.iGenerationCode() == 3 ? 'B' : g.iGenerationCode() == 4 ? 'C' : 'A') {}

// Gives the number in the terms of the generator's range. Coupon 1520 on a day with CRZ 42 is
// numbered 42 when the range kind is 1 and 1520 otherwise.
int32_t CRunMirrorFeed::iNumber(const stRunDay& day, int32_t iCoo) {
  int32_t iStart = 0, iEnd = 0, iKind = 0;
  m_g.iGetRange(iStart, iEnd, iKind);
  return iKind == 1 ? day.iCrz : iCoo;
}

// ---- The fiscal-memory reading ----

void CRunMirrorFeed::Reading() {
  // The callback lets LmfReading ask the generator about a day and CRZ, using the same document
  // bit that the records below are sent with.
  stLmfReading r = LmfReading(m_run, m_g.iGenerationCode(), [&](int32_t iDay, int32_t iCrz) {
    return m_g.bMirrorAccepts(iDay, iCrz, kDocBitMemoryReading) != 0;
  });
  constexpr int32_t kBit = kDocBitMemoryReading;
  if (m_cLayout == 'C') {
    // Layout C sends its header through the mirror call alone; the other layouts send an XML
    // header as well.
    m_g.MirrorLmfHeaderC(kBit, 0, 0, r.iGnf, r.iCrz, r.iCro, r.iCfd, r.iCancelledCoupons, r.iSbAttempts,
                         r.iSimplified);
    // LmfReading has to fill restartsC for generation 4 and restarts for the others, as they are
    // dereferenced directly; users may be absent.
    m_g.MirrorLmfRestarts(kBit, *r.restartsC);
    m_g.XmlLmfRestarts(kBit, *r.restartsC);
  } else {
    // These generations have no non-fiscal counter in the fiscal memory: 0.
    m_g.MirrorLmfHeader(kBit, 0, 0, 0, r.iCrz, r.iCro, r.iCfd, r.iSimplified);
    m_g.XmlLmfHeader(kBit, 0, 0, 0, r.iCrz, r.iCro, r.iCfd, r.iSimplified);
    m_g.MirrorLmfRestarts(kBit, *r.restarts);
    m_g.XmlLmfRestarts(kBit, *r.restarts);
  }
  m_g.MirrorLmfDetailTapes(kBit, *r.tapes);
  m_g.XmlLmfDetailTapes(kBit, *r.tapes);
  if (r.users) {
    m_g.MirrorLmfUsers(kBit, r.users->aUsers);
    m_g.XmlLmfUsers(kBit, r.users->aUsers);
  }
  // The steps carry the order; the data sits in separate lists. nRecord indexes the list picked by
  // kind and layout: a month total with nRecord 2 reads monthsC[2] in layout C and months[2] in
  // the others. Header steps do not use it.
  for (const stLmfStep& step : r.steps) {
    const size_t n = step.nRecord;
    switch (step.kind) {
      case stLmfStep::kHeader:
        m_g.MirrorLmfReductionsHeader(step.iUser, step.iContinued);
        m_g.XmlLmfReductionsHeader(step.iUser, step.iContinued);
        break;
      case stLmfStep::kReduction:
        if (m_cLayout == 'C') {
          m_g.MirrorLmfReduction(step.iDay, step.iCrz, kBit, r.reductionsC[n]);
          m_g.XmlLmfReduction(step.iDay, step.iCrz, kBit, r.reductionsC[n]);
        } else {
          m_g.MirrorLmfReduction(step.iDay, step.iCrz, kBit, r.reductions[n]);
          m_g.XmlLmfReduction(step.iDay, step.iCrz, kBit, r.reductions[n]);
        }
        break;
      case stLmfStep::kMonthTotal:
        if (m_cLayout == 'C') {
          m_g.MirrorLmfMonthTotal(step.iDay, step.iCrz, kBit, r.monthsC[n]);
          m_g.XmlLmfMonthTotal(step.iDay, step.iCrz, kBit, r.monthsC[n]);
        } else {
          m_g.MirrorLmfMonthTotal(step.iDay, step.iCrz, kBit, r.months[n]);
          m_g.XmlLmfMonthTotal(step.iDay, step.iCrz, kBit, r.months[n]);
        }
        break;
      case stLmfStep::kPeriodTotal:
        if (m_cLayout == 'C') {
          m_g.MirrorLmfPeriodTotal(kBit, r.periodsC[n]);
          m_g.XmlLmfPeriodTotal(kBit, r.periodsC[n]);
        } else {
          m_g.MirrorLmfPeriodTotal(kBit, r.periods[n]);
          m_g.XmlLmfPeriodTotal(kBit, r.periods[n]);
        }
        break;
    }
  }
  m_g.MirrorLmfGeneralData(kBit, *r.general);
  m_g.XmlLmfGeneralData(kBit, *r.general);
}

// ---- Documents ----

void CRunMirrorFeed::Header(const stFrame& f) {
  const stCouponRecords& r = f.r;
  const int32_t iDay = r.iDay;
  // Layouts B and C share a counter block but differ in identification and consumer data. The day
  // is passed twice, first with the number, bit and type and then with the time.
  switch (m_cLayout) {
    case 'B':
      m_g.MirrorDocHeader(iDay, f.iNumber, f.iBit, f.iType, r.idB, r.consumer, r.countersBC, iDay, r.iSeconds,
                          r.iDaylight, "");
      m_g.XmlDocHeader(iDay, f.iNumber, f.iBit, f.iType, r.idB, r.consumer, r.countersBC, iDay, r.iSeconds,
                       r.iDaylight, "");
      break;
    case 'C':
      m_g.MirrorDocHeader(iDay, f.iNumber, f.iBit, f.iType, r.idC, r.consumerC, r.countersBC, iDay, r.iSeconds,
                          r.iDaylight, "");
      m_g.XmlDocHeader(iDay, f.iNumber, f.iBit, f.iType, r.idC, r.consumerC, r.countersBC, iDay, r.iSeconds,
                       r.iDaylight, "");
      break;
    default:
      m_g.MirrorDocHeader(iDay, f.iNumber, f.iBit, f.iType, r.idA, r.consumer, r.countersA, iDay, r.iSeconds,
                          r.iDaylight, "");
      m_g.XmlDocHeader(iDay, f.iNumber, f.iBit, f.iType, r.idA, r.consumer, r.countersA, iDay, r.iSeconds,
                       r.iDaylight, "");
      break;
  }
}

void CRunMirrorFeed::Footer(const stFrame& f) {
  const stCouponRecords& r = f.r;
  const int32_t iDay = r.iDay;
  const char* szGrandTotal = f.sGrandTotal.c_str();
  // Day and time come from the same frame as the header, so the two agree. Here the layouts differ
  // just in the consumer block.
  if (m_cLayout == 'C') {
    m_g.MirrorDocFooter(iDay, f.iNumber, f.iBit, f.iType, r.footer, r.consumerC, iDay, r.iSeconds, r.iDaylight,
                        kOperator, kDocCode, szGrandTotal);
    m_g.XmlDocFooter(iDay, f.iNumber, f.iBit, f.iType, r.footer, r.consumerC, iDay, r.iSeconds, r.iDaylight,
                     kOperator, kDocCode, szGrandTotal);
  } else {
    m_g.MirrorDocFooter(iDay, f.iNumber, f.iBit, f.iType, r.footer, r.consumer, iDay, r.iSeconds, r.iDaylight,
                        kOperator, kDocCode, szGrandTotal);
    m_g.XmlDocFooter(iDay, f.iNumber, f.iBit, f.iType, r.footer, r.consumer, iDay, r.iSeconds, r.iDaylight,
                     kOperator, kDocCode, szGrandTotal);
  }
}

void CRunMirrorFeed::Document(const stRunDay& day, const stRunDocument& document) {
  if (const auto* c = std::get_if<stRunCoupon>(&document)) {
    Coupon(day, *c);
  } else if (const auto* v = std::get_if<stRunVoucher>(&document)) {
    Voucher(day, *v);
  } else if (const auto* x = std::get_if<stRunCancellation>(&document)) {
    Cancellation(day, *x);
  } else {
    // std::get throws if the variant ever holds a type that has no branch of its own above.
    Other(day, std::get<stRunOtherDocument>(document));
  }
}

void CRunMirrorFeed::Coupon(const stRunDay& day, const stRunCoupon& coupon) {
  stFrame f;
  f.r = CouponRecords(m_run, day, coupon);
  f.iNumber = iNumber(day, coupon.iCoo);
  f.iBit = kDocBitCoupon;
  f.iType = kMirrorDocCoupon;
  const stCouponRecords& c = f.r;
  // The XML calls take the COO beside the document number, because n may be a CRZ. Argument order
  // varies: XmlItem and its B and C forms take the day before the COO, the other calls here take
  // the COO first. Both are int32_t, so the compiler does not notice a swap.
  const int32_t iDay = c.iDay, n = f.iNumber, b = f.iBit, iCoo = c.iCoo;
  Header(f);
  for (const stItemRecords& item : c.items) {
    const stMirrorItem record = item.Item();
    switch (m_cLayout) {
      case 'B':
        m_g.MirrorItemB(iDay, n, b, record);
        m_g.XmlItemB(iDay, iCoo, n, b, record);
        break;
      case 'C':
        m_g.MirrorItemC(iDay, n, b, record);
        m_g.XmlItemC(iDay, iCoo, n, b, record);
        break;
      default:
        m_g.MirrorItem(iDay, n, b, record);
        m_g.XmlItem(iDay, iCoo, n, b, record);
        break;
    }
    if (item.discount.bPresent) {
      m_g.MirrorItemDiscount(iDay, n, b, item.iItem, item.discount.iPercent, item.discount.llAmount);
      m_g.XmlItemDiscount(iCoo, iDay, n, b, item.iItem, item.discount.iPercent, item.discount.llAmount);
      if (item.discount.bCancelled) {
        m_g.MirrorItemDiscountCancel(iDay, n, b, item.iItem, item.discount.llAmount);
        m_g.XmlItemDiscountCancel(iCoo, iDay, n, b, item.iItem, item.discount.llAmount);
      }
    }
    if (item.surcharge.bPresent) {
      m_g.MirrorItemSurcharge(iDay, n, b, item.iItem, item.surcharge.iPercent, item.surcharge.llAmount);
      m_g.XmlItemSurcharge(iCoo, iDay, n, b, item.iItem, item.surcharge.iPercent, item.surcharge.llAmount);
      if (item.surcharge.bCancelled) {
        m_g.MirrorItemSurchargeCancel(iDay, n, b, item.iItem, item.surcharge.llAmount);
        m_g.XmlItemSurchargeCancel(iCoo, iDay, n, b, item.iItem, item.surcharge.llAmount);
      }
    }
    if (item.bHasCancel()) {
      const stMirrorItemCancel cancel = item.Cancel();
      switch (m_cLayout) {
        case 'B':
          m_g.MirrorItemCancelB(iDay, n, b, cancel);
          m_g.XmlItemCancelB(iCoo, iDay, n, b, cancel);
          break;
        case 'C':
          m_g.MirrorItemCancelC(iDay, n, b, cancel);
          m_g.XmlItemCancelC(iCoo, iDay, n, b, cancel);
          break;
        default:
          m_g.MirrorItemCancel(iDay, n, b, cancel);
          m_g.XmlItemCancel(iCoo, iDay, n, b, cancel);
          break;
      }
    }
  }
  // Coupons pass 1 after the bit in the subtotal, total, payment and change calls, where Voucher
  // passes 0.
  m_g.MirrorSubtotal(iDay, n, b, 1, c.llSubtotal);
  m_g.XmlSubtotal(iCoo, iDay, n, b, 1, c.llSubtotal);
  auto Discount = [&] {
    if (!c.discount.bPresent) return;
    m_g.MirrorSubtotalDiscount(iDay, n, b, 1, 0, c.discount.iPercent, c.discount.llAmount);
    m_g.XmlSubtotalDiscount(iCoo, iDay, n, b, 1, 0, c.discount.iPercent, c.discount.llAmount);
    if (!c.discount.bCancelled) return;
    m_g.MirrorSubtotalDiscountCancel(iDay, n, b, 1, c.discount.llAmount);
    m_g.XmlSubtotalDiscountCancel(iCoo, iDay, n, b, 1, c.discount.llAmount);
  };
  auto Surcharge = [&] {
    if (!c.surcharge.bPresent) return;
    m_g.MirrorSubtotalSurcharge(iDay, n, b, 1, c.surcharge.iPercent, c.surcharge.llAmount);
    m_g.XmlSubtotalSurcharge(iCoo, iDay, n, b, 1, c.surcharge.iPercent, c.surcharge.llAmount);
    if (!c.surcharge.bCancelled) return;
    m_g.MirrorSubtotalSurchargeCancel(iDay, n, b, 1, c.surcharge.llAmount);
    m_g.XmlSubtotalSurchargeCancel(iCoo, iDay, n, b, 1, c.surcharge.llAmount);
  };
  // 'A' puts the surcharge before the discount, other values the reverse. Either lambda sends
  // nothing when its adjustment is absent, and a cancelled one sends its cancellation right behind
  // it.
  if (c.cOrder == 'A') {
    Surcharge();
    Discount();
  } else {
    Discount();
    Surcharge();
  }
  m_g.MirrorTotal(iDay, n, b, 1, c.llTotal);
  m_g.XmlTotal(iCoo, iDay, n, b, 1, c.llTotal);
  for (const auto& [sMeans, llValue] : c.payments) {
    if (m_cLayout == 'C') {
      m_g.MirrorPaymentC(iDay, n, b, 1, sMeans.c_str(), "", "", llValue);
    } else {
      m_g.MirrorPayment(iDay, n, b, 1, sMeans.c_str(), "", "", llValue);
    }
    m_g.XmlPayment(iCoo, iDay, n, b, 1, sMeans.c_str(), "", "", llValue);
  }
  if (c.llChange != 0) {
    m_g.MirrorChange(iDay, n, b, 1, c.llChange);
    m_g.XmlChange(iCoo, iDay, n, b, 1, c.llChange);
  }
  if (c.bPromo) {
    const auto lines = c.PromoLines();
    MirrorPromoLines aszLines = {lines[0], lines[1], lines[2], lines[3], lines[4], lines[5], lines[6], lines[7]};
    if (m_cLayout == 'C') {
      m_g.MirrorPromoMessageC(iDay, n, b, aszLines);
    } else {
      m_g.MirrorPromoMessage(iDay, n, b, aszLines);
    }
    m_g.XmlPromoMessage(iCoo, iDay, n, b, aszLines);
  }
  // Placed after the payments and before the footer. A coupon cancelled later shows nothing here;
  // Cancellation sends that as a document of its own.
  if (c.bCancelledWhileOpen) {
    m_g.MirrorCouponCancelled(iDay, n, b);
    m_g.XmlCouponCancelled(iCoo, iDay, n, b);
  }
  Footer(f);
}

void CRunMirrorFeed::Voucher(const stRunDay& day, const stRunVoucher& v) {
  stFrame f;
  // The shared blocks are filled first, then the voucher's own values are set. Counters go into
  // both the A and the BC block, because Header picks one by layout.
  FillDocumentFrame(m_run.ecf, f.r);
  f.r.iCoo = v.iCoo;
  f.r.iDay = RunDayNumber(day.sMovementDate);
  f.r.iSeconds = iSecondsOfDay(v.sTime);
  f.r.countersA.iCoo = f.r.countersBC.iCoo = v.iCoo;
  f.r.countersA.iGnf = f.r.countersBC.iGnf = v.iGnf;
  f.iNumber = iNumber(day, v.iCoo);
  // A cancelled voucher is filed under the reversal bit, which then goes into its header, items
  // and footer alike; the type stays the same.
  f.iBit = v.bCancelled ? kDocBitVoucherReversal : kDocBitVoucher;
  f.iType = kMirrorDocVoucher;
  const int32_t iDay = f.r.iDay, n = f.iNumber, b = f.iBit;
  Header(f);
  for (const stRunVoucherItem& item : v.items) {
    const char* szName = item.sTotaliser.c_str();
    // In layout C the item and its cancellation have a mirror record and no XML one; their
    // discounts and surcharges have both in all three layouts.
    if (m_cLayout == 'C') {
      m_g.MirrorNonFiscalItemC(iDay, n, b, item.iNumber, szName, item.iNumber, item.llValue, 0);
    } else {
      m_g.MirrorNonFiscalItem(iDay, n, b, item.iNumber, szName, item.iNumber, item.llValue);
      m_g.XmlNonFiscalItem(iDay, n, b, item.iNumber, szName, item.iNumber, item.llValue);
    }
    if (item.discount.llAmount != 0) {
      m_g.MirrorNonFiscalItemDiscount(iDay, n, b, item.iNumber, item.discount.iPercent, item.discount.llAmount);
      m_g.XmlNonFiscalItemDiscount(iDay, n, b, item.iNumber, item.discount.iPercent, item.discount.llAmount);
      if (item.discount.bCancelled) {
        m_g.MirrorNonFiscalItemDiscountCancel(iDay, n, b, item.iNumber, item.discount.llAmount);
        m_g.XmlNonFiscalItemDiscountCancel(iDay, n, b, item.iNumber, item.discount.llAmount);
      }
    }
    if (item.surcharge.llAmount != 0) {
      m_g.MirrorNonFiscalItemSurcharge(iDay, n, b, item.iNumber, item.surcharge.iPercent, item.surcharge.llAmount);
      m_g.XmlNonFiscalItemSurcharge(iDay, n, b, item.iNumber, item.surcharge.iPercent, item.surcharge.llAmount);
      if (item.surcharge.bCancelled) {
        m_g.MirrorNonFiscalItemSurchargeCancel(iDay, n, b, item.iNumber, item.surcharge.llAmount);
        m_g.XmlNonFiscalItemSurchargeCancel(iDay, n, b, item.iNumber, item.surcharge.llAmount);
      }
    }
    if (item.bCancelled) {
      if (m_cLayout == 'C') {
        m_g.MirrorNonFiscalItemCancelC(iDay, n, b, item.iNumber, szName, item.llNet);
      } else {
        m_g.MirrorNonFiscalItemCancel(iDay, n, b, item.iNumber, szName, item.llNet);
        m_g.XmlNonFiscalItemCancel(iDay, n, b, item.iNumber, szName, item.llNet);
      }
    }
  }
  m_g.MirrorTotal(iDay, n, b, 0, v.llTotal);
  m_g.XmlTotal(v.iCoo, iDay, n, b, 0, v.llTotal);
  for (const stRunPayment& p : v.payments) {
    if (m_cLayout == 'C') {
      m_g.MirrorPaymentC(iDay, n, b, 0, p.sMeans.c_str(), "", "", p.llValue);
    } else {
      m_g.MirrorPayment(iDay, n, b, 0, p.sMeans.c_str(), "", "", p.llValue);
    }
    m_g.XmlPayment(v.iCoo, iDay, n, b, 0, p.sMeans.c_str(), "", "", p.llValue);
  }
  if (v.llChange != 0) {
    m_g.MirrorChange(iDay, n, b, 0, v.llChange);
    m_g.XmlChange(v.iCoo, iDay, n, b, 0, v.llChange);
  }
  if (v.bCancelled) {
    m_g.MirrorVoucherCancelled(iDay, n, b);
    m_g.XmlVoucherCancelled(iDay, n, b);
  }
  Footer(f);
}

void CRunMirrorFeed::Cancellation(const stRunDay& day, const stRunCancellation& x) {
  stFrame f;
  FillDocumentFrame(m_run.ecf, f.r);
  f.r.iCoo = x.iCoo;
  f.r.iDay = RunDayNumber(day.sMovementDate);
  f.r.iSeconds = iSecondsOfDay(x.sTime);
  f.r.countersA.iCoo = f.r.countersBC.iCoo = x.iCoo;
  f.iNumber = iNumber(day, x.iCoo);
  f.iBit = kDocBitCoupon;
  f.iType = kMirrorDocCouponCancel;
  // The total is looked up by COO over all days of the run, so a coupon of another day is found
  // too. If none matches, the total stays 0; if several share the COO, the last one wins.
  int64_t llTotal = 0;
  for (const stRunDay& d : m_run.days) {
    for (const stRunDocument& document : d.documents) {
      const auto* c = std::get_if<stRunCoupon>(&document);
      if (c != nullptr && c->iCoo == x.iCancelledCoo) llTotal = c->llTotal;
    }
  }
  Header(f);
  const int32_t iDay = f.r.iDay;
  m_g.MirrorCouponCancellation(iDay, f.iNumber, f.iBit, x.iCancelledCoo, x.iCcf, llTotal, 0, 0);
  m_g.XmlCouponCancellation(iDay, f.iNumber, f.iBit, x.iCancelledCoo, x.iCcf, llTotal, 0, 0);
  Footer(f);
}

void CRunMirrorFeed::Report(const stRunDay& day, const stRunOtherDocument& o, const stFrame& f) {
  const stReportScenario s = ReportScenario(m_run, day, o, f.r.iDay);
  const int32_t iDay = f.r.iDay, n = f.iNumber, b = f.iBit;
  // A generic lambda, because the three builders return different types; the choice between
  // reduction and reading is then written once.
  auto Send = [&](const auto& totals) {
    if (s.bReduction) {
      m_g.MirrorReduction(iDay, n, b, totals);
      m_g.XmlReduction(iDay, n, b, totals);
    } else {
      m_g.MirrorReading(iDay, n, b, totals);
      m_g.XmlReading(iDay, n, b, totals);
    }
  };
  switch (m_cLayout) {
    case 'B': Send(BuildReportTotals3(s)); break;
    case 'C': Send(BuildReportTotals4(s)); break;
    default: Send(BuildReportTotals(s)); break;
  }
}

void CRunMirrorFeed::Other(const stRunDay& day, const stRunOtherDocument& o) {
  stFrame f;
  FillDocumentFrame(m_run.ecf, f.r);
  f.r.iCoo = o.iCoo;
  f.r.iDay = RunDayNumber(day.sMovementDate);
  f.r.iSeconds = iSecondsOfDay(o.sTime);
  f.r.countersA.iCoo = f.r.countersBC.iCoo = o.iCoo;
  f.r.countersA.iGnf = f.r.countersBC.iGnf = o.iGnf;
  f.r.countersA.iGrg = f.r.countersBC.iGrg = o.iGrg;
  f.r.countersA.iCdc = f.r.countersBC.iCdc = o.iCdc;
  f.iNumber = iNumber(day, o.iCoo);
  const std::string& d = o.sDenomination;
  if (d == "RZ") {
    f.iBit = kDocBitReduction;
    f.iType = kMirrorDocReduction;
    char szGrandTotal[32];
    // The footer takes the grand total as decimal text without padding: 1234500 gives "1234500".
    std::snprintf(szGrandTotal, sizeof szGrandTotal, "%" PRId64, day.llGrandTotal);
    f.sGrandTotal = szGrandTotal;
  } else if (d == "LX") {
    f.iBit = kDocBitXReading;
    f.iType = kMirrorDocXReading;
  } else if (d == "RG") {
    f.iBit = kDocBitManagementReport;
    f.iType = kMirrorDocReport;
  } else if (d == "CC") {
    f.iBit = kDocBitLinkedVoucher;
    f.iType = kMirrorDocCreditVoucher;
  } else if (d == "MF") {
    f.iBit = kDocBitMemoryReading;
    f.iType = kMirrorDocMemoryReading;
  } else {
    // A denomination not listed above is sent with a voucher's bit and type.
    f.iBit = kDocBitVoucher;
    f.iType = kMirrorDocVoucher;
  }
  Header(f);
  // These kinds have a body between header and footer; the rest, such as "CC" and "MF", consist of
  // those two alone.
  if (d == "RZ" || d == "LX") {
    Report(day, o, f);
  } else if (d == "RG") {
    // Two lines joined by a newline: with GRG 3 the first reads "RELATORIO 3".
    const std::string sText = "RELATORIO " + std::to_string(o.iGrg) + "\nFECHAMENTO DE CAIXA";
    m_g.MirrorTextBlock(f.r.iDay, f.iNumber, f.iBit, sText.c_str(), 0);
    m_g.XmlTextBlock(f.r.iDay, f.iNumber, f.iBit, sText.c_str(), 0);
  }
  Footer(f);
}

}  // namespace norvane::test
