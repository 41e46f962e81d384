/*
 * Translates a fiscal-run scenario into PAF-ECF records and drives a CPafWriter with them. The
 * record functions reuse the builders of the regulatory records and then change what differs.
 * FeedPafDocuments walks days and documents in order and keeps at most one coupon staged. That
 * coupon is flushed only when the next one starts or the run ends, so a cancellation in between
 * can still reach it.
 */
#include "support/paf_records_builder.h"

#include <cstdio>
#include <variant>

#include "frame/day_numbers.h"
#include "support/regulatory_records_builder.h"

namespace norvane::test {

// Goes through the identification record for the fiscal memory source, so both kinds of file show
// the same printer. Only the IE is read straight from the run.
stPafIdentRecord PafIdentRecord(const stFiscalRun& run) {
  stCtpIdentRecord ident = IdentRecord(run, eRecordSource::kFiscalMemory);
  stPafIdentRecord r{};
  SetSlot(r.szSerial, SlotText(ident.szSerial));
  r.bLetter = ident.bLetter;
  SetSlot(r.szEcfType, SlotText(ident.szEcfType));
  SetSlot(r.szBrand, SlotText(ident.szBrand));
  SetSlot(r.szModel, SlotText(ident.szModel));
  SetSlot(r.szSoftwareVersion, SlotText(ident.szSoftwareVersion));
  SetSlot(r.szInstallationDate, SlotText(ident.szInstallationDate));
  SetSlot(r.szInstallationTime, SlotText(ident.szInstallationTime));
  SetSlot(r.szSequenceNumber, SlotText(ident.szSequenceNumber));
  SetSlot(r.szUserCnpj, SlotText(ident.szUserCnpj));
  SetSlot(r.szUserIe, run.ecf.sIe);
  return r;
}

stPafDeveloperRecord PafDeveloperRecord(const stFiscalRun& run) {
  const stRunPafDeveloper& d = run.developer;
  stPafDeveloperRecord r{};
  SetSlot(r.szCnpj, d.sCnpj);
  SetSlot(r.szIe, d.sIe);
  SetSlot(r.szIm, d.sIm);
  SetSlot(r.szName, d.sName);
  SetSlot(r.szProgramName, d.sProgram);
  SetSlot(r.szProgramVersion, d.sVersion);
  SetSlot(r.szProgramMd5, d.sMd5);
  SetSlot(r.szRequirementsVersion, d.sRequirementsVersion);
  return r;
}

stCtpItemRecord PafSaleItem(const stFiscalRun& run, const stRunCoupon& coupon, const stRunItem& item) {
  // ItemRecords works on a whole coupon, so a copy holding just this item keeps the coupon's own
  // data and makes front() the record wanted.
  stRunCoupon one = coupon;
  one.items = {item};
  stCtpItemRecord r = ItemRecords(run, one).front();
  r.llDiscount = 0;
  r.llSurcharge = 0;
  r.llNetTotal = item.llTotal;
  r.cCancel = 'N';
  r.szCancelledQuantity[0] = r.szCancelledValue[0] = r.szCancelledSurcharge[0] = '\0';
  return r;
}

namespace {

// A cancelled discount of 150 on item 3 becomes ItemDiscount(150, 3) followed by ItemDiscount(0,
// 3). An adjustment of 0 sends nothing.
void Adjust(CPafWriter& w, const stRunAdjustment& adjustment, int32_t iNumber, bool bDiscount) {
  if (adjustment.llAmount == 0) return;
  auto Call = [&](int64_t llAmount) {
    bDiscount ? w.ItemDiscount(llAmount, iNumber) : w.ItemSurcharge(llAmount, iNumber);
  };
  Call(adjustment.llAmount);
  if (adjustment.bCancelled) Call(0);
}

void StageCoupon(CPafWriter& w, const stFiscalRun& run, const stRunDay& day, const stRunCoupon& c) {
  for (const stRunItem& item : c.items) {
    w.StageItem(PafSaleItem(run, c, item));
    Adjust(w, item.discount, item.iNumber, true);
    Adjust(w, item.surcharge, item.iNumber, false);
    // Cancelling the whole item takes precedence: a partial quantity on the same item is then not
    // sent.
    if (item.bCancelled) {
      w.ItemCancel('S', 0, 0, item.iNumber);
    } else if (item.llCancelledQuantity != 0) {
      w.ItemCancel('P', static_cast<int32_t>(item.llCancelledQuantity), item.llCancelledValue, item.iNumber);
    }
  }
  // The loop variable is a copy, so the reversal can be blanked here and sent separately once all
  // the payments are staged.
  for (stCtpPaymentRecord payment : PaymentRecords(run, c)) {
    payment.cReversal = 'N';
    payment.llReversed = 0;
    w.StagePayment(payment);
  }
  for (const stRunPayment& payment : c.payments) {
    if (payment.llReversed != 0) w.ReversePayment('P', payment.sMeans.c_str(), payment.llReversed);
  }
  if (c.cancel == eRunCancel::kWhileOpen) w.CancelPayments();
  w.StageCoupon(CouponRecord(run, day, c));
  // The mark applies to the staged coupon, so it has to follow StageCoupon.
  if (c.cancel == eRunCancel::kWhileOpen) w.MarkCouponCancelled();
}

void Flush(CPafWriter& w) {
  w.FlushCoupon();
  w.FlushItems();
  w.FlushPayments();
}

}  // namespace

void FeedPafDocuments(CPafWriter& w, const stFiscalRun& run) {
  bool bStaged = false;
  for (const stRunDay& day : run.days) {
    // Reorders year, month, day into day, month, year: "20240315" becomes "15032024". A date
    // shorter than six characters makes substr throw.
    std::string sDmy = day.sMovementDate.substr(6, 2) + day.sMovementDate.substr(4, 2) + day.sMovementDate.substr(0, 4);
    int32_t iDay = iDateToDayNumber(sDmy.c_str());
    for (const stRunDocument& document : day.documents) {
      if (const auto* pCoupon = std::get_if<stRunCoupon>(&document)) {
        if (bStaged) Flush(w);
        StageCoupon(w, run, day, *pCoupon);
        bStaged = true;
      } else if (std::get_if<stRunCancellation>(&document) != nullptr) {
        w.MarkCouponCancelled();
      } else if (const auto* pVoucher = std::get_if<stRunVoucher>(&document)) {
        // The two zeros stand in the places where the call below passes iGrg and iCdc.
        w.OtherDocument(run.ecf.sSerial.c_str(), LetterCode(run.ecf), run.ecf.sModel.c_str(), pVoucher->iCoo,
                        pVoucher->iGnf, 0, 0, "CN", day.sMovementDate.c_str(), pVoucher->sTime.c_str(), iDay);
      } else {
        // std::get throws for any other alternative, so a new document type needs its own branch
        // above.
        stCtpOtherDocRecord r = OtherDocRecord(run, day, std::get<stRunOtherDocument>(document));
        w.OtherDocument(r.szSerial, r.bLetter, r.szModel, r.iCoo, r.iGnf, r.iGrg, r.iCdc, r.szDenomination, r.szDate,
                        r.szTime, iDay);
      }
    }
  }
  if (bStaged) Flush(w);
}

}  // namespace norvane::test
