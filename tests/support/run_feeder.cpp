/*
 * Replays a fiscal-run scenario into a file generator as the calls that readers and parsers would
 * make. FeedRun sets the headers, then builds one CRunFeed, which walks the fiscal memory first
 * and the detail tape second. On the tape, Day hands a printed document to the Ato COTEPE methods,
 * then to the PAF-ECF ones and last to the mirror feeder. The first two keep state between
 * documents: records are staged, adjusted or cancelled while pending, and flushed later, so moving
 * a call can change which document it acts on.
 */
#include "support/run_feeder.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <variant>
#include <vector>

#include "support/paf_records_builder.h"
#include "support/regulatory_records_builder.h"
#include "support/run_feeder_mirror.h"
#include "support/sintegra_records_builder.h"
#include "support/sped_records_builder.h"

namespace norvane::test {
namespace {

// Zero-pads to at least iWidth characters: Digits(42, 6) gives "000042". A longer value is not
// cut, and a minus sign takes one of the places.
std::string Digits(int64_t llValue, int iWidth) {
  char sz[32];
  snprintf(sz, sizeof sz, "%0*" PRId64, iWidth, llValue);
  return sz;
}

// Holds references to the generator, run and options, so these three must outlive it. Day sets the
// current day and CRZ, which the document methods read instead of taking them as arguments.
class CRunFeed {
 public:
  CRunFeed(CFiscalFileGenerator& g, const stFiscalRun& run, const stRunFeedOptions& options)
      : m_g(g), m_run(run), m_options(options), m_sintegra(SintegraRecords(run)), m_sped(SpedRecords(run)),
        m_mirror(g, run) {}

  void FiscalMemory();
  void DetailTape();

 private:
  // ---- Ato COTEPE documents, the parsers' order: flushed when the next document begins ----
  void CtpFlush();
  void CtpPayments(const std::vector<stCtpPaymentRecord>& records, const std::vector<stRunPayment>& payments);
  void CtpCoupon(const stRunDay& day, const stRunCoupon& c);
  void CtpVoucher(const stRunDay& day, const stRunVoucher& v);
  void CtpCancellation(const stRunDay& day, const stRunCancellation& c);
  void CtpOther(const stRunDay& day, const stRunOtherDocument& o);

  // ---- PAF-ECF documents: a coupon is flushed when the next coupon starts ----
  void PafFlush();
  void PafCoupon(const stRunDay& day, const stRunCoupon& c);
  void PafDocument(const stRunDay& day, const stRunDocument& document);

  void SpedCoupon(const stSpedCouponData& c, int32_t iCrz);
  void Reduction(const stRunDay& day, size_t iDayIndex);
  void Day(const stRunDay& day, size_t iDayIndex);

  int32_t m_iDay = 0;  // of the day being fed
  int32_t m_iCrz = 0;
  CFiscalFileGenerator& m_g;
  const stFiscalRun& m_run;
  const stRunFeedOptions& m_options;
  stSinRunData m_sintegra;
  stSpedRunData m_sped;
  // COO of the coupon or voucher staged last and not yet flushed, 0 when there is none.
  // CtpCancellation compares against it to learn whether the cancelled coupon can still be marked
  // in place.
  int32_t m_iPendingCoo = 0;
  bool m_bPafStaged = false;
  CRunMirrorFeed m_mirror;
};

void CRunFeed::FiscalMemory() {
  const stRunEcf& ecf = m_run.ecf;
  uint8_t bLetter = LetterCode(ecf);
  const char* szSerial = ecf.sSerial.c_str();
  const char* szModel = ecf.sModel.c_str();
  m_g.SetMfSerialNumber(szSerial);
  m_g.CtpSetUserNumber(ecf.sUserNumber.c_str());
  m_g.CtpSetEcfIdentification(IdentRecord(m_run, eRecordSource::kFiscalMemory));
  m_g.PafSetEcfIdentification(PafIdentRecord(m_run));
  stCtpTaxpayerRecord taxpayer = TaxpayerRecord(m_run);
  // The state registration goes out with six spaces in front. The joined string is a temporary
  // that lives until the call ends, so its pointer must not be kept.
  m_g.CtpE04(szSerial, bLetter, szModel, ecf.sUserNumber.c_str(), ecf.sRegistrationDate.c_str(),
             ecf.sRegistrationTime.c_str(), ecf.sCnpj.c_str(), ("      " + ecf.sIe).c_str(), taxpayer.szCro,
             taxpayer.szGrandTotal);
  m_g.CtpE06(szSerial, bLetter, szModel, ecf.sCnpj.c_str(), ecf.sRegistrationDate.c_str(),
             ecf.sRegistrationTime.c_str(), "R$");
  m_g.CtpE07(szSerial, bLetter, szModel, ecf.sBasicSoftwareVersion.c_str(), ecf.sInstallationDate.c_str());
  m_g.CtpE09(szSerial, bLetter, szModel, "000001", ecf.sInstallationDate.c_str(), ecf.sInstallationTime.c_str(),
             'A');
  for (const stRunDay& day : m_run.days) {
    int32_t iDay = RunDayNumber(day.sMovementDate);
    m_g.CtpE10(szSerial, bLetter, szModel, "000001", day.sMovementDate.c_str(),
               std::to_string(day.iFirstCoo).c_str(), std::to_string(day.iLastCoo).c_str(), ecf.sCnpj.c_str());
    stCtpReductionRecord reduction = FiscalMemoryReduction(m_run, day);
    m_g.CtpStoreReduction(iDay, day.iCrz, reduction);
    m_g.PafStoreReduction(iDay, day.iCrz, reduction);
    for (const stTotaliserRecord& t : TotaliserRecords(day)) {
      m_g.CtpStoreTotaliser(t.sCrz.c_str(), t.sCode.c_str(), t.sValue.c_str());
      m_g.PafStoreTotaliser(t.sCrz.c_str(), t.sCode.c_str(), t.sValue.c_str());
    }
    m_g.CtpTrackPeriod(iDay, day.sMovementDate.c_str(), day.iCrz);
  }
  if (m_g.iGenerationCode() == 4) {
    m_g.CtpE22(szSerial, szModel, "0001", ecf.sInstallationDate.c_str());
  } else {
    m_g.CtpE11(CountersRecord(m_run));
  }
  if (m_options.bMirrorXml) m_mirror.Reading();
}

void CRunFeed::DetailTape() {
  m_g.CtpResetPeriod(0);
  m_g.CtpSetEcfIdentification(IdentRecord(m_run, eRecordSource::kDetailTape));
  m_g.CtpSetEcfIdentification(IdentRecord(m_run, eRecordSource::kReductionReport));
  m_g.SinSetCompany(m_sintegra.sSerial.c_str(), m_sintegra.sEcfNumber.c_str(), m_sintegra.sCnpj.c_str(),
                    m_sintegra.sIe.c_str());
  m_g.Sin10();
  m_g.Sin11();
  // A run with no days has no first element to read, so SpedC400 is left out for it.
  if (!m_run.days.empty()) {
    const stRunDay& first = m_run.days.front();
    m_g.SpedC400(RunDayNumber(first.sMovementDate), first.iCrz, m_sped.sModel.c_str(), m_sped.sSerial.c_str(),
                 m_sped.iEcfNumber);
  }
  if (m_options.daysStart) m_options.daysStart();
  for (size_t i = 0; i < m_run.days.size(); ++i) {
    Day(m_run.days[i], i);
    if (m_options.dayFed) m_options.dayFed(i);
  }
  // Documents are flushed when a later one begins, so the last ones of the tape may still be
  // pending after the loop and would stay staged without these two calls.
  CtpFlush();
  PafFlush();
}

void CRunFeed::Day(const stRunDay& day, size_t iDayIndex) {
  m_iDay = RunDayNumber(day.sMovementDate);
  m_iCrz = day.iCrz;
  // SPED coupons of the day by COO. The pointers aim into m_sped, which must not change meanwhile;
  // leftovers go out by ascending COO.
  std::map<int32_t, const stSpedCouponData*> spedCoupons;
  if (iDayIndex < m_sped.reductions.size()) {
    for (const stSpedCouponData& c : m_sped.reductions[iDayIndex].coupons) spedCoupons[c.iCoo] = &c;
  }
  for (const stRunDocument& document : day.documents) {
    if (const auto* p = std::get_if<stRunCoupon>(&document)) {
      CtpCoupon(day, *p);
      auto it = spedCoupons.find(p->iCoo);
      if (it != spedCoupons.end()) {
        SpedCoupon(*it->second, day.iCrz);
        spedCoupons.erase(it);
      }
    } else if (const auto* v = std::get_if<stRunVoucher>(&document)) {
      CtpVoucher(day, *v);
    } else if (const auto* x = std::get_if<stRunCancellation>(&document)) {
      CtpCancellation(day, *x);
    } else {
      const auto& o = std::get<stRunOtherDocument>(document);
      CtpOther(day, o);
      if (o.sDenomination == "RZ") {
        // Coupons in the SPED data not met among the printed ones so far must still precede the
        // reduction's registers. With COO 10 and 12 in the map and 10 printed, 12 goes out here.
        for (const auto& [iCoo, pCoupon] : spedCoupons) SpedCoupon(*pCoupon, day.iCrz);
        spedCoupons.clear();
        Reduction(day, iDayIndex);
      }
    }
    PafDocument(day, document);
    if (m_options.bMirrorXml) m_mirror.Document(day, document);
  }
}

void CRunFeed::Reduction(const stRunDay& day, size_t iDayIndex) {
  m_g.CtpStoreEmptyReduction(m_iDay, day.iCrz, Digits(day.iCrz, 6).c_str(), day.sMovementDate.c_str());
  m_g.PafStoreEmptyReduction(m_iDay, day.iCrz, Digits(day.iCrz, 6).c_str(), day.sMovementDate.c_str());
  m_g.CtpTrackPeriod(m_iDay, day.sMovementDate.c_str(), day.iCrz);
  if (iDayIndex < m_sintegra.days.size()) {
    const stSinDayData& d = m_sintegra.days[iDayIndex];
    // Item order matters here: earlierItems go before the 60M and 60A records, lastItems after
    // them but still ahead of 60D and 60I below.
    for (const stSinItemRecord& item : d.earlierItems) m_g.SinAddDocument(item);
    m_g.Sin60M(d.iDay, d.iFirstCoo, d.iLastCoo, d.iCrz, d.iCro, d.llGrossSales, d.llGrandTotal);
    for (const stSin60AData& t : d.totals) m_g.Sin60A(d.iDay, d.iCrz, t.sCode.c_str(), t.llValue);
    for (const stSinItemRecord& item : d.lastItems) m_g.SinAddDocument(item);
  }
  if (iDayIndex < m_sped.reductions.size()) {
    const stSpedReductionData& r = m_sped.reductions[iDayIndex];
    m_g.SpedC405(r.iDay, r.iCro, r.iCrz, r.iCoo, r.llGrandTotal, r.llGrossSales);
    m_g.SpedC410(r.iDay, r.iCrz);
    for (const stSpedTotaliser& t : r.totalisers) m_g.SpedAddTotaliser(t.sCode.c_str(), t.llValue, t.iNumber, 0);
    m_g.SpedC420(r.iDay, r.iCrz);
    m_g.SpedC425(r.iDay, r.iCrz);
    m_g.SpedC490(r.iDay, r.iCrz);
  }
  // The day close runs even when the day has no Sintegra or SPED data. The reset must follow
  // Sin60I.
  m_g.Sin60D();
  m_g.Sin60I();
  m_g.SinReset60I();
}

void CRunFeed::SpedCoupon(const stSpedCouponData& c, int32_t iCrz) {
  // The header is staged first because the cancellation mark below names no coupon and acts on the
  // staged one. Items carry the coupon's own day, but the CRZ of the caller.
  m_g.SpedStageCoupon(c.iCoo, c.iDay, c.llTotal, c.sBuyerDocument.c_str(), c.sBuyerName.c_str());
  for (const stSpedItemData& i : c.items) {
    m_g.SpedStoreDocument(c.iDay, c.iCoo, iCrz, i.sProduct.c_str(), i.llQuantity, i.llCancelledQuantity,
                          i.sUnit.c_str(), i.llValue, i.llDiscount, i.llCancelledValue, i.llSurcharge, i.iRate,
                          i.sDescription.c_str(), i.sTaxCode.c_str());
  }
  if (c.bCancelled) m_g.SpedMarkCouponCancelled();
  m_g.SpedC460(c.iDay, iCrz);
}

// ---- Ato COTEPE ----

void CRunFeed::CtpFlush() {
  // Coupons and vouchers share the staged payments, so one payment flush serves either. The calls
  // are also made when nothing is pending, as before the first document.
  m_g.CtpFlushCoupon();
  m_g.CtpFlushItems();
  m_g.CtpFlushVoucher();
  m_g.CtpFlushVoucherItems();
  m_g.CtpFlushPayments();
  m_iPendingCoo = 0;
}

// Payments as printed; a reversal on the document follows its payment, a voided change of
// payment is only listed.
void CRunFeed::CtpPayments(const std::vector<stCtpPaymentRecord>& records, const std::vector<stRunPayment>& payments) {
  // Needs one payment per record, in the same order, since payments[i] is read by the record's
  // index.
  for (size_t i = 0; i < records.size(); ++i) {
    stCtpPaymentRecord r = records[i];
    r.cReversal = 0;
    r.llReversed = 0;
    m_g.CtpStagePayment(m_iDay, m_iCrz, r);
    // Being voided is tested first, so a payment that is both voided and reversed is sent as
    // voided alone.
    if (payments[i].bVoided) {
      m_g.CtpAddChangePaymentVoid(r.iCoo, payments[i].sMeans.c_str());
    } else if (payments[i].llReversed != 0) {
      m_g.CtpReversePayment('P', payments[i].sMeans.c_str(), payments[i].llReversed);
    }
  }
}

void CRunFeed::CtpCoupon(const stRunDay& day, const stRunCoupon& c) {
  CtpFlush();
  std::vector<stCtpItemRecord> items = ItemRecords(m_run, c);
  for (size_t i = 0; i < items.size(); ++i) {
    const stRunItem& item = c.items[i];
    stCtpItemRecord r = items[i];  // as registered: before its adjustments and cancellation
    // The copy is wound back to the moment of registration and later events are replayed as calls.
    // An item of 1000 with a discount of 150 is staged with net 1000, then CtpItemDiscount sends
    // 150.
    r.llDiscount = r.llSurcharge = 0;
    r.llNetTotal = item.llTotal;
    r.cCancel = 'N';
    r.szCancelledQuantity[0] = r.szCancelledValue[0] = r.szCancelledSurcharge[0] = 0;
    m_g.CtpStageItem(m_iDay, m_iCrz, r);
    if (item.discount.llAmount != 0) {
      m_g.CtpItemDiscount(m_iDay, m_iCrz, item.discount.llAmount, item.iNumber);
      // A cancelled adjustment is replayed as a second call with amount 0: a discount of 150 sends
      // 150, then 0. Surcharges and voucher items follow the same rule.
      if (item.discount.bCancelled) m_g.CtpItemDiscount(m_iDay, m_iCrz, 0, item.iNumber);
    }
    if (item.surcharge.llAmount != 0) {
      m_g.CtpItemSurcharge(m_iDay, m_iCrz, item.surcharge.llAmount, item.iNumber);
      if (item.surcharge.bCancelled) m_g.CtpItemSurcharge(m_iDay, m_iCrz, 0, item.iNumber);
    }
    // The whole-item cancel gives the net value, the partial one its own cancelled value. Both
    // quantities are narrowed to 32 bits and must fit.
    if (item.bCancelled) {
      m_g.CtpItemCancel('S', static_cast<int32_t>(item.llQuantity), item.llNet, item.iNumber);
    }
    if (item.llCancelledValue != 0) {
      m_g.CtpItemCancel('P', static_cast<int32_t>(item.llCancelledQuantity), item.llCancelledValue, item.iNumber);
    }
  }
  stCtpCouponRecord header = CouponRecord(m_run, day, c);
  // Staged as not cancelled, whatever the scenario says; the cancellation arrives as later marks,
  // either below or from CtpCancellation.
  header.cCancel = 'N';
  m_g.CtpStageCoupon(m_iDay, m_iCrz, header);
  CtpPayments(PaymentRecords(m_run, c), c.payments);
  if (c.cancel == eRunCancel::kWhileOpen) {
    m_g.CtpMarkCouponCancelled();
    m_g.CtpCancelAllItems();
    m_g.CtpCancelPayments();
  }
  m_iPendingCoo = c.iCoo;
}

void CRunFeed::CtpVoucher(const stRunDay& day, const stRunVoucher& v) {
  CtpFlush();
  std::vector<stCtpVoucherItemRecord> items = VoucherItemRecords(m_run, v);
  for (size_t i = 0; i < items.size(); ++i) {
    const stRunVoucherItem& item = v.items[i];
    stCtpVoucherItemRecord r = items[i];
    // Wound back like coupon items, but the cancel mark is 0 here, not the 'N' that those use.
    r.llDiscount = r.llSurcharge = r.llCancelledSurcharge = 0;
    r.llNetValue = item.llValue;
    r.cCancel = 0;
    m_g.CtpStageVoucherItem(m_iDay, m_iCrz, r);
    if (item.discount.llAmount != 0) {
      m_g.CtpVoucherItemDiscount(m_iDay, m_iCrz, item.discount.llAmount, item.iNumber);
      if (item.discount.bCancelled) m_g.CtpVoucherItemDiscount(m_iDay, m_iCrz, 0, item.iNumber);
    }
    if (item.surcharge.llAmount != 0) {
      m_g.CtpVoucherItemSurcharge(m_iDay, m_iCrz, item.surcharge.llAmount, item.iNumber);
      if (item.surcharge.bCancelled) m_g.CtpVoucherItemSurcharge(m_iDay, m_iCrz, 0, item.iNumber);
    }
    if (item.bCancelled) m_g.CtpCancelVoucherItem(item.iNumber);
  }
  stCtpCouponRecord header = VoucherRecord(m_run, day, v);
  header.cCancel = 'N';
  m_g.CtpStageVoucher(m_iDay, m_iCrz, header);
  CtpPayments(PaymentRecords(m_run, v), v.payments);
  if (v.bCancelled) {
    m_g.CtpMarkVoucherCancelled();
    m_g.CtpCancelAllVoucherItems();
    m_g.CtpCancelPayments();
  }
  m_iPendingCoo = v.iCoo;
}

// The cancelled coupon is still pending when its cancellation comes right after it.
void CRunFeed::CtpCancellation(const stRunDay& day, const stRunCancellation& c) {
  // With coupon 100 followed at once by its cancellation, the pending COO is 100 and the staged
  // records are marked before the flush below. An "LX" printed in between makes CtpOther flush and
  // leaves 0, so just the remote-document entry is sent.
  if (m_iPendingCoo == c.iCancelledCoo) {
    m_g.CtpMarkCouponCancelled();
    m_g.CtpCancelAllItems();
    m_g.CtpCancelPaymentsOnCancellation();
  }
  m_g.CtpAddRemoteDoc(c.iCancelledCoo);
  CtpFlush();
  stRunOtherDocument document;
  document.sDenomination = "CN";
  document.iCoo = c.iCoo;
  document.sTime = c.sTime;
  m_g.CtpOtherDocument(m_iDay, m_iCrz, OtherDocRecord(m_run, day, document));
}

void CRunFeed::CtpOther(const stRunDay& day, const stRunOtherDocument& o) {
  CtpFlush();
  m_g.CtpOtherDocument(m_iDay, m_iCrz, OtherDocRecord(m_run, day, o));
  // A Z reduction also carries the day's non-fiscal and payment totals, with the CRZ in six
  // digits. Values take 13 digits: 12345 becomes "0000000012345".
  if (o.sDenomination != "RZ") return;
  const stRunEcf& ecf = m_run.ecf;
  std::string sCrz = Digits(day.iCrz, 6);
  for (const auto& total : day.nonFiscal) {
    m_g.CtpE17(m_iDay, m_iCrz, ecf.sSerial.c_str(), LetterCode(ecf), ecf.sModel.c_str(), sCrz.c_str(),
               total.sName.c_str(), Digits(total.llValue, 13).c_str());
  }
  for (const auto& total : day.paymentMeans) {
    m_g.CtpE18(m_iDay, m_iCrz, ecf.sSerial.c_str(), LetterCode(ecf), ecf.sModel.c_str(), sCrz.c_str(),
               total.sName.c_str(), Digits(total.llValue, 13).c_str());
  }
}

// ---- PAF-ECF ----

void CRunFeed::PafFlush() {
  // Other documents do not flush PAF-ECF, so a coupon stays staged until the next coupon or the
  // end of the tape, and a later cancellation can still mark it.
  if (!m_bPafStaged) return;
  m_g.PafFlushCoupon();
  m_g.PafFlushItems();
  m_g.PafFlushPayments();
  m_bPafStaged = false;
}

void CRunFeed::PafCoupon(const stRunDay& day, const stRunCoupon& c) {
  auto Adjust = [&](const stRunAdjustment& a, int32_t iNumber, bool bDiscount) {
    if (a.llAmount == 0) return;
    auto Call = [&](int64_t llAmount) {
      bDiscount ? m_g.PafItemDiscount(m_iDay, m_iCrz, llAmount, iNumber)
                : m_g.PafItemSurcharge(m_iDay, m_iCrz, llAmount, iNumber);
    };
    Call(a.llAmount);
    if (a.bCancelled) Call(0);
  };
  for (const stRunItem& item : c.items) {
    m_g.PafStageItem(m_iDay, m_iCrz, PafSaleItem(m_run, c, item));
    Adjust(item.discount, item.iNumber, true);
    Adjust(item.surcharge, item.iNumber, false);
    if (item.bCancelled) {
      m_g.PafItemCancel('S', 0, 0, item.iNumber);
    } else if (item.llCancelledQuantity != 0) {
      m_g.PafItemCancel('P', static_cast<int32_t>(item.llCancelledQuantity), item.llCancelledValue, item.iNumber);
    }
  }
  // Copied by value so the reversal can be blanked with 'N'; the reversals follow in their own
  // loop, once all payments are staged.
  for (stCtpPaymentRecord payment : PaymentRecords(m_run, c)) {
    payment.cReversal = 'N';
    payment.llReversed = 0;
    m_g.PafStagePayment(m_iDay, m_iCrz, payment);
  }
  for (const stRunPayment& payment : c.payments) {
    if (payment.llReversed != 0) m_g.PafReversePayment('P', payment.sMeans.c_str(), payment.llReversed);
  }
  if (c.cancel == eRunCancel::kWhileOpen) m_g.PafCancelPayments();
  // The header is staged after items and payments and goes out as CouponRecord built it, so the
  // mark for a coupon cancelled while open must wait until after this call.
  m_g.PafStageCoupon(m_iDay, m_iCrz, CouponRecord(m_run, day, c));
  if (c.cancel == eRunCancel::kWhileOpen) m_g.PafMarkCouponCancelled();
}

void CRunFeed::PafDocument(const stRunDay& day, const stRunDocument& document) {
  if (const auto* c = std::get_if<stRunCoupon>(&document)) {
    PafFlush();
    PafCoupon(day, *c);
    m_bPafStaged = true;
  } else if (std::get_if<stRunCancellation>(&document) != nullptr) {
    m_g.PafMarkCouponCancelled();
  } else if (const auto* v = std::get_if<stRunVoucher>(&document)) {
    // PAF-ECF gets a voucher as a plain "CN" document with its COO, GNF and time; items and
    // payments are not sent to it.
    stRunOtherDocument voucher;
    voucher.sDenomination = "CN";
    voucher.iCoo = v->iCoo;
    voucher.iGnf = v->iGnf;
    voucher.sTime = v->sTime;
    m_g.PafOtherDocument(m_iDay, m_iCrz, OtherDocRecord(m_run, day, voucher));
  } else {
    m_g.PafOtherDocument(m_iDay, m_iCrz, OtherDocRecord(m_run, day, std::get<stRunOtherDocument>(document)));
  }
}

}  // namespace

int32_t RunDayNumber(const std::string& sYmd) { return SpedDay(sYmd); }

void FeedRunConfiguration(CFiscalFileGenerator& g, const stFiscalRun& run, bool bLaterLayout) {
  g.CtpSetExtendedLayout(bLaterLayout ? 1 : 0);
  g.CtpSetSummaryOnly(0);
  g.PafSetDeveloper(PafDeveloperRecord(run));
}

void FeedRun(CFiscalFileGenerator& g, const stFiscalRun& run, const stRunFeedOptions& options) {
  stSinRunData sintegra = SintegraRecords(run);
  const std::vector<std::string>& h = sintegra.header;
  // Reads 13 header fields by position, so SintegraRecords has to supply at least that many.
  g.SinSetHeader({h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8], h[9], h[10], h[11], h[12]});
  g.SpedSetConfig(run.sped.iCfop, run.sped.iPisRate, run.sped.iCofinsRate, 0, options.sState.c_str());
  // The generator must know its generation by now: the mirror feeder inside reads the generation
  // code once, in its constructor.
  CRunFeed feed(g, run, options);
  if (options.bFiscalMemory) feed.FiscalMemory();
  if (options.bDetailTape) feed.DetailTape();
  g.CtpSetTaxpayer(TaxpayerRecord(run));
}

}  // namespace norvane::test
