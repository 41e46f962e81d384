/*
 * Replays a prepared fiscal run into a CCotepeWriter as the sequence of calls that would have
 * built it. FeedCotepeDocuments goes through each day's documents: a coupon or voucher is staged
 * as items, header and payments, with adjustments and cancellations sent as later calls, and stays
 * pending until the next flush. That delay lets a cancellation right behind a coupon still change
 * it. FeedCotepeRun sends the memory and tape records instead, and no documents.
 */
#include "support/cotepe_documents_feed.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <variant>

#include "support/regulatory_records_builder.h"

namespace norvane::test {
namespace {

// Pads with zeros but does not cut: 1234 at width 6 gives "001234", and a value wider than the
// width keeps all its digits.
std::string Digits(int64_t llValue, int iWidth) {
  char sz[32];
  snprintf(sz, sizeof sz, "%0*" PRId64, iWidth, llValue);
  return sz;
}

class CDocumentFeed {
 public:
  CDocumentFeed(CCotepeWriter& w, const stFiscalRun& run) : m_w(w), m_run(run) {}

  // Documents go out in their stored order, since a cancellation depends on what came just before
  // it. The closing flush keeps a day's last document from staying pending into the next day.
  void Day(const stRunDay& day) {
    for (const auto& document : day.documents) {
      if (const auto* p = std::get_if<stRunCoupon>(&document)) Coupon(day, *p);
      if (const auto* p = std::get_if<stRunVoucher>(&document)) Voucher(day, *p);
      if (const auto* p = std::get_if<stRunCancellation>(&document)) Cancellation(day, *p);
      if (const auto* p = std::get_if<stRunOtherDocument>(&document)) Other(day, *p);
    }
    Flush();
  }

 private:
  void Flush() {
    m_w.FlushCoupon(0);
    m_w.FlushItems();
    m_w.FlushVoucher(0);
    m_w.FlushVoucherItems();
    m_w.FlushPayments();
    // Zero means that nothing is pending, so a cancellation after a flush no longer finds its
    // coupon staged.
    m_iPendingCoo = 0;
  }

  // Payments as printed; a reversal on the document follows its payment, a voided change of
  // payment is only listed.
  void Payments(const std::vector<stCtpPaymentRecord>& records, const std::vector<stRunPayment>& payments) {
    // Records and payments are paired by index, so both lists must have the same length and order.
    for (size_t i = 0; i < records.size(); ++i) {
      stCtpPaymentRecord r = records[i];
      r.cReversal = 0;
      r.llReversed = 0;
      m_w.StagePayment(r);
      // A void wins over a reversal: a payment with both set is sent only as voided.
      if (payments[i].bVoided) {
        m_w.AddChangePaymentVoid(r.iCoo, payments[i].sMeans.c_str());
      } else if (payments[i].llReversed != 0) {
        m_w.ReversePayment('P', payments[i].sMeans.c_str(), payments[i].llReversed);
      }
    }
  }

  void Coupon(const stRunDay& day, const stRunCoupon& c) {
    // Sends out the previous document before this one's items are staged.
    Flush();
    std::vector<stCtpItemRecord> items = ItemRecords(m_run, c);
    for (size_t i = 0; i < items.size(); ++i) {
      const stRunItem& item = c.items[i];
      stCtpItemRecord r = items[i];  // as registered: before its adjustments and cancellation
      // The builder's record already holds the final figures, so they are set back here and
      // reached again through the calls below. An item of 1000 with a discount of 100 is staged
      // with a net total of 1000, then followed by ItemDiscount(100, number).
      r.llDiscount = r.llSurcharge = 0;
      r.llNetTotal = item.llTotal;
      r.cCancel = 'N';
      r.szCancelledQuantity[0] = r.szCancelledValue[0] = r.szCancelledSurcharge[0] = 0;
      m_w.StageItem(r);
      if (item.discount.llAmount != 0) {
        m_w.ItemDiscount(item.discount.llAmount, item.iNumber);
        // A cancelled discount takes two calls for the same item: the amount first, then 0.
        // Surcharges work the same way.
        if (item.discount.bCancelled) m_w.ItemDiscount(0, item.iNumber);
      }
      if (item.surcharge.llAmount != 0) {
        m_w.ItemSurcharge(item.surcharge.llAmount, item.iNumber);
        if (item.surcharge.bCancelled) m_w.ItemSurcharge(0, item.iNumber);
      }
      // 'S' passes the item's full quantity and net value, while 'P' below passes only the
      // cancelled part.
      if (item.bCancelled) m_w.ItemCancel('S', item.llQuantity, item.llNet, item.iNumber);
      if (item.llCancelledValue != 0) {
        m_w.ItemCancel('P', item.llCancelledQuantity, item.llCancelledValue, item.iNumber);
      }
    }
    stCtpCouponRecord header = CouponRecord(m_run, day, c);
    // Staged as not cancelled even when the coupon ends up cancelled; the mark comes from a later
    // call.
    header.cCancel = 'N';
    m_w.StageCoupon(header);
    Payments(PaymentRecords(m_run, c), c.payments);
    // Only a cancellation during the sale is handled here. One that has a document of its own
    // arrives through Cancellation.
    if (c.cancel == eRunCancel::kWhileOpen) {
      m_w.MarkCouponCancelled();
      m_w.CancelAllItems();
      m_w.CancelPayments();
    }
    // Set last, because the flush at the top has cleared it; the coupon now waits for the next
    // document.
    m_iPendingCoo = c.iCoo;
  }

  void Voucher(const stRunDay& day, const stRunVoucher& v) {
    Flush();
    std::vector<stCtpVoucherItemRecord> items = VoucherItemRecords(m_run, v);
    for (size_t i = 0; i < items.size(); ++i) {
      const stRunVoucherItem& item = v.items[i];
      stCtpVoucherItemRecord r = items[i];
      // Set back as for coupon items, with the cancelled surcharge as well. The cancel mark is
      // cleared to 0 here, not to 'N'.
      r.llDiscount = r.llSurcharge = r.llCancelledSurcharge = 0;
      r.llNetValue = item.llValue;
      r.cCancel = 0;
      m_w.StageVoucherItem(r);
      if (item.discount.llAmount != 0) {
        m_w.VoucherItemDiscount(item.discount.llAmount, item.iNumber);
        if (item.discount.bCancelled) m_w.VoucherItemDiscount(0, item.iNumber);
      }
      if (item.surcharge.llAmount != 0) {
        m_w.VoucherItemSurcharge(item.surcharge.llAmount, item.iNumber);
        if (item.surcharge.bCancelled) m_w.VoucherItemSurcharge(0, item.iNumber);
      }
      // Takes the item number alone, unlike the coupon's ItemCancel, which also needs quantity and
      // value.
      if (item.bCancelled) m_w.CancelVoucherItem(item.iNumber);
    }
    stCtpCouponRecord header = VoucherRecord(m_run, day, v);
    header.cCancel = 'N';
    m_w.StageVoucher(header);
    Payments(PaymentRecords(m_run, v), v.payments);
    if (v.bCancelled) {
      m_w.MarkVoucherCancelled();
      m_w.CancelAllVoucherItems();
      m_w.CancelPayments();
    }
    m_iPendingCoo = v.iCoo;
  }

  // The cancelled coupon is still pending when its cancellation comes right after it.
  void Cancellation(const stRunDay& day, const stRunCancellation& c) {
    // Coupon 120 followed directly by a cancellation naming 120 matches, and its staged records
    // are changed. With another document in between, the flush has set the pending COO to 0 and
    // only AddRemoteDoc tells the writer of the cancelled COO.
    if (m_iPendingCoo == c.iCancelledCoo) {
      m_w.MarkCouponCancelled();
      m_w.CancelAllItems();
      m_w.CancelPaymentsOnCancellation();
    }
    m_w.AddRemoteDoc(c.iCancelledCoo);
    // Must follow the marks above, which act on the records still staged.
    Flush();
    stRunOtherDocument document;
    document.sDenomination = "CN";
    // The cancellation is listed under its own COO, not that of the coupon it cancels.
    document.iCoo = c.iCoo;
    document.sTime = c.sTime;
    m_w.OtherDocument(OtherDocRecord(m_run, day, document));
  }

  void Other(const stRunDay& day, const stRunOtherDocument& o) {
    Flush();
    m_w.OtherDocument(OtherDocRecord(m_run, day, o));
    // Only this denomination goes on to the day's totals. They are written with padded numbers:
    // CRZ 42 as "000042" and a value of 1500 as "0000000001500".
    if (o.sDenomination != "RZ") return;
    const stRunEcf& ecf = m_run.ecf;
    std::string sCrz = Digits(day.iCrz, 6);
    for (const auto& total : day.nonFiscal) {
      m_w.WriteE17(ecf.sSerial.c_str(), LetterCode(ecf), ecf.sModel.c_str(), sCrz.c_str(),
                   total.sName.c_str(), Digits(total.llValue, 13).c_str());
    }
    for (const auto& total : day.paymentMeans) {
      m_w.WriteE18(ecf.sSerial.c_str(), LetterCode(ecf), ecf.sModel.c_str(), sCrz.c_str(),
                   total.sName.c_str(), Digits(total.llValue, 13).c_str());
    }
  }

  CCotepeWriter& m_w;
  const stFiscalRun& m_run;
  int32_t m_iPendingCoo = 0;
};

}  // namespace

// One feed serves all days, and the flush at each day's end means no pending document crosses
// over.
void FeedCotepeDocuments(CCotepeWriter& w, const stFiscalRun& run) {
  CDocumentFeed feed(w, run);
  for (const auto& day : run.days) feed.Day(day);
}

// Feeds the writer as a run of type 3 does: the fiscal memory, then the detail tape.
void FeedCotepeRun(CCotepeWriter& w, const stFiscalRun& run) {
  const stRunEcf& ecf = run.ecf;
  uint8_t bLetter = LetterCode(ecf);
  const char* szSerial = ecf.sSerial.c_str();
  const char* szModel = ecf.sModel.c_str();
  w.SetUserNumber(ecf.sUserNumber.c_str());
  w.SetEcfIdentification(IdentRecord(run, eRecordSource::kFiscalMemory));
  // Built early because E04 needs its CRO and grand total; the record itself goes to the writer as
  // the last step.
  stCtpTaxpayerRecord taxpayer = TaxpayerRecord(run);
  w.WriteE04(szSerial, bLetter, szModel, ecf.sUserNumber.c_str(), ecf.sRegistrationDate.c_str(),
             ecf.sRegistrationTime.c_str(), ecf.sCnpj.c_str(), ("      " + ecf.sIe).c_str(),
             taxpayer.szCro, taxpayer.szGrandTotal);
  w.WriteE06(szSerial, bLetter, szModel, ecf.sCnpj.c_str(), ecf.sRegistrationDate.c_str(),
             ecf.sRegistrationTime.c_str(), "R$");
  w.WriteE07(szSerial, bLetter, szModel, ecf.sBasicSoftwareVersion.c_str(),
             ecf.sInstallationDate.c_str());
  // The writer's layout decides which of the two forms is written, never both.
  if (w.bIsExtendedLayout()) {
    w.WriteE09Ext(szSerial, bLetter, szModel, "000001", ecf.sInstallationDate.c_str(),
                  ecf.sInstallationTime.c_str(), 'A', ' ', "0000", "000000000");
  } else {
    w.WriteE09(szSerial, bLetter, szModel, "000001", ecf.sInstallationDate.c_str(),
               ecf.sInstallationTime.c_str(), 'A');
  }
  for (const auto& day : run.days) {
    // The COOs go out without padding. The temporary strings live until the call returns, so their
    // pointers hold only during it.
    w.WriteE10(szSerial, bLetter, szModel, "000001", day.sMovementDate.c_str(),
               std::to_string(day.iFirstCoo).c_str(), std::to_string(day.iLastCoo).c_str(),
               ecf.sCnpj.c_str());
    w.StoreReduction(FiscalMemoryReduction(run, day));
    for (const auto& t : TotaliserRecords(day)) {
      w.StoreTotaliser(t.sCrz.c_str(), t.sCode.c_str(), t.sValue.c_str());
    }
    w.TrackPeriod(day.sMovementDate.c_str(), day.iCrz);
  }
  w.WriteE11(CountersRecord(run));
  // The second pass tracks the same days again, so the period is reset between the two.
  w.ResetPeriod(0);
  // Switches the identification to the detail tape before that source's reductions are stored.
  w.SetEcfIdentification(IdentRecord(run, eRecordSource::kDetailTape));
  for (const auto& day : run.days) {
    w.StoreReduction(DetailTapeReduction(day));
    w.TrackPeriod(day.sMovementDate.c_str(), day.iCrz);
  }
  w.SetTaxpayer(taxpayer);
}

}  // namespace norvane::test
