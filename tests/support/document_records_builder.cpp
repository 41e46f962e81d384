/*
 * Turns a scenario's run into the parser-style records that the tests feed on. DocumentRecords
 * walks the days in order and hands each coupon to Coupon, which converts date and time, lays down
 * the frame blocks through FillDocumentFrame and then copies items, adjustments, payments and
 * promotional lines. Cancellation documents become small records that take their total from a
 * coupon already seen that day. The fixed-size blocks hold copies of the texts, while Item, Cancel
 * and PromoLines hand out pointers into the record's own strings.
 */
#include "support/document_records_builder.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <cstring>
#include <string>
#include <variant>

#include "frame/day_numbers.h"

namespace norvane::test {

namespace {

// Copies a text into a fixed slot, cut and terminated, as the parsers do.
template <size_t N>
void Put(char (&acSlot)[N], const std::string& sText) {
  // Clearing the whole slot first supplies the terminator, since at most N - 1 bytes are copied:
  // "12345" in a slot of 4 leaves "123" and a zero.
  std::memset(acSlot, 0, N);
  std::memcpy(acSlot, sText.data(), std::min(sText.size(), N - 1));
}

// Days since 1 January 2000, from eight digits YYYYMMDD: "20000102" gives 1 and "20240313" gives
// 8838. Text that is too short or not numeric makes substr or stoi throw.
int32_t iDayNumber(const std::string& sYmd) {
  int iYear = std::stoi(sYmd.substr(0, 4)), iMonth = std::stoi(sYmd.substr(4, 2)), iDay = std::stoi(sYmd.substr(6, 2));
  return static_cast<int32_t>(llDaysFromCivil(iYear, iMonth, iDay) - llDaysFromCivil(2000, 1, 1));
}

// Takes six digits HHMMSS: "090507" gives 32400 + 300 + 7 = 32707.
int32_t iSecondsOfDay(const std::string& sHms) {
  return std::stoi(sHms.substr(0, 2)) * 3600 + std::stoi(sHms.substr(2, 2)) * 60 + std::stoi(sHms.substr(4, 2));
}

// A template because the three identification blocks are separate types that share these member
// names. The clearing also resets iIdLineMode, so a caller sets that field after this call. The
// company line at index 1 stays empty.
template <typename T>
void FillId(T& id, const stRunEcf& ecf) {
  std::memset(&id, 0, sizeof id);
  Put(id.szCompanyLine[0], ecf.sCompanyName);
  Put(id.szCompanyLine[2], ecf.sAddress);
  Put(id.szCnpj, ecf.sCnpj);
  Put(id.szIe, ecf.sIe);
  Put(id.szIm, ecf.sIm);
  char szEcf[16];
  // The remainder keeps the number to three digits: 7 prints as "007" and 1007 does too.
  std::snprintf(szEcf, sizeof szEcf, "%03d", ecf.iEcfNumber % 1000);
  Put(id.szEcfNumber, szEcf);
}

// Presence follows the amount alone, so a percentage with a zero amount gives a record marked
// absent.
stAdjustmentRecord Adjustment(const stRunAdjustment& adjustment) {
  stAdjustmentRecord record;
  record.bPresent = adjustment.llAmount != 0;
  record.iPercent = adjustment.iPercent;
  record.llAmount = adjustment.llAmount;
  record.bCancelled = adjustment.bCancelled;
  return record;
}

stCouponRecords Coupon(const stRunCoupon& run, const stRunEcf& ecf, int32_t iDay,
                       const stDocumentRecordsOptions& options) {
  stCouponRecords r;
  r.iCoo = run.iCoo;
  r.iCcf = run.iCcf;
  r.iDay = iDay;
  r.iSeconds = iSecondsOfDay(run.sTime);
  r.iDaylight = options.daylightCoos.count(run.iCoo) ? 1 : 0;
  // Has to come before the consumer and counter fields are filled, because it zeroes those blocks.
  FillDocumentFrame(ecf, r);
  Put(r.consumer.szConsumerId, run.sBuyerDocument);
  Put(r.consumer.szConsumerName, run.sBuyerName);
  Put(r.consumerC.szConsumerId, run.sBuyerDocument);
  Put(r.consumerC.szConsumerName, run.sBuyerName);
  r.countersA.iCoo = run.iCoo;
  r.countersA.iCcf = run.iCcf;
  r.countersBC.iCoo = run.iCoo;
  r.countersBC.iCcf = run.iCcf;
  for (const stRunItem& item : run.items) {
    stItemRecords records;
    records.sCode = item.sCode;
    records.sDescription = item.sDescription;
    records.sUnit = item.sUnit;
    records.sTaxCode = item.sTaxCode;
    records.iItem = item.iNumber;
    records.llQuantity = item.llQuantity;
    records.iQuantityDecimals = item.iQuantityDecimals;
    records.llPrice = item.llUnitPrice;
    records.iPriceDecimals = item.iPriceDecimals;
    records.llTotal = item.llTotal;
    records.discount = Adjustment(item.discount);
    records.surcharge = Adjustment(item.surcharge);
    records.bCancelled = item.bCancelled;
    records.llCancelledQuantity = item.llCancelledQuantity;
    records.llCancelledValue = item.llCancelledValue;
    r.items.push_back(std::move(records));
  }
  r.llSubtotal = run.llSubtotal;
  r.discount = Adjustment(run.discount);
  r.surcharge = Adjustment(run.surcharge);
  r.cOrder = run.cOrder;
  r.llTotal = run.llTotal;
  for (const stRunPayment& payment : run.payments) r.payments.emplace_back(payment.sMeans, payment.llValue);
  r.llChange = run.llChange;
  // Lines beyond kMirrorPromoLines are dropped, and slots without a line keep their empty string.
  for (size_t i = 0; i < run.promoLines.size() && i < kMirrorPromoLines; ++i) r.promoLines[i] = run.promoLines[i];
  r.bPromo = !run.promoLines.empty();
  // Only a cancellation during the sale is marked on the coupon itself; one made by a later
  // document becomes a record of its own in DocumentRecords.
  r.bCancelledWhileOpen = run.cancel == eRunCancel::kWhileOpen;
  return r;
}

}  // namespace

// Overwrites the identification, consumer, counter and footer blocks and leaves the rest of the
// record alone. Anything a caller wants in the consumer or counters must be written afterwards, as
// Coupon does.
void FillDocumentFrame(const stRunEcf& ecf, stCouponRecords& r) {
  FillId(r.idA, ecf);
  FillId(r.idB, ecf);
  // Set after FillId, which would otherwise clear it back to zero.
  r.idB.iIdLineMode = 1;
  FillId(r.idC, ecf);
  r.idC.iIdLineMode = 1;
  std::memset(&r.consumer, 0, sizeof r.consumer);
  std::memset(&r.consumerC, 0, sizeof r.consumerC);
  std::memset(&r.countersA, 0, sizeof r.countersA);
  std::memset(&r.countersBC, 0, sizeof r.countersBC);
  stMirrorFooterId& f = r.footer;
  std::memset(&f, 0, sizeof f);
  Put(f.szModel, ecf.sModel);
  Put(f.szBrand, ecf.sBrand);
  Put(f.szEcfType, ecf.sType);
  char szEcf[16];
  std::snprintf(szEcf, sizeof szEcf, "%03d", ecf.iEcfNumber % 1000);
  Put(f.szEcfNumber, szEcf);
  Put(f.szSerial, ecf.sSerial);
  const std::string& v = ecf.sBasicSoftwareVersion;
  // Two digits each: "010203" gives 1, 2 and 3. A shorter version text leaves all three at the
  // zero set by the clearing above.
  if (v.size() >= 6) {
    f.cVersionMajor = static_cast<int8_t>(std::stoi(v.substr(0, 2)));
    f.cVersionMinor = static_cast<int8_t>(std::stoi(v.substr(2, 2)));
    f.cVersionRelease = static_cast<int8_t>(std::stoi(v.substr(4, 2)));
  }
}

stCouponRecords CouponRecords(const stFiscalRun& run, const stRunDay& day, const stRunCoupon& coupon,
                              const stDocumentRecordsOptions& options) {
  return Coupon(coupon, run.ecf, iDayNumber(day.sMovementDate), options);
}

stMirrorItem stItemRecords::Item() const {
  stMirrorItem item{};
  item.iLineForm = 0;
  item.iItem = iItem;
  item.szCode = sCode.c_str();
  item.szDescription = sDescription.c_str();
  item.llQuantity = llQuantity;
  item.iQuantityDecimals = iQuantityDecimals;
  item.szUnit = sUnit.c_str();
  item.llPrice = llPrice;
  item.iPriceDecimals = iPriceDecimals;
  item.szTaxCode = sTaxCode.c_str();
  item.iIat = 1;
  item.llTotal = llTotal;
  return item;
}

// Meant for an item whose bHasCancel is true: without a whole cancellation the result is a partial
// one, even when both cancelled amounts are zero. If an item carries both kinds, the whole
// cancellation wins.
stMirrorItemCancel stItemRecords::Cancel() const {
  stMirrorItemCancel cancel{};
  cancel.iItem = iItem;
  bool bPartial = !bCancelled;
  cancel.iPartial = bPartial ? 1 : 0;
  // A whole cancellation carries no code, unit, tax code, quantity or price.
  cancel.szCode = bPartial ? sCode.c_str() : "";
  cancel.szUnit = bPartial ? sUnit.c_str() : "";
  cancel.szTaxCode = bPartial ? sTaxCode.c_str() : "";
  cancel.llQuantity = bPartial ? llCancelledQuantity : 0;
  cancel.iQuantityDecimals = iQuantityDecimals;
  cancel.llPrice = bPartial ? llPrice : 0;
  cancel.iPriceDecimals = iPriceDecimals;
  cancel.iIat = 1;
  cancel.llValue = bPartial ? llCancelledValue : 0;
  return cancel;
}

// An unused line comes out as a pointer to an empty string, not as null.
std::array<const char*, kMirrorPromoLines> stCouponRecords::PromoLines() const {
  std::array<const char*, kMirrorPromoLines> lines{};
  for (size_t i = 0; i < kMirrorPromoLines; ++i) lines[i] = promoLines[i].c_str();
  return lines;
}

// Document kinds other than coupons and coupon cancellations are passed over.
std::vector<stDocumentRecords> DocumentRecords(const stFiscalRun& run, const stDocumentRecordsOptions& options) {
  std::vector<stDocumentRecords> documents;
  for (const stRunDay& day : run.days) {
    int32_t iDay = iDayNumber(day.sMovementDate);
    // Restarted for each day, so a cancellation finds only totals of coupons that came before it
    // on the same day; for another COO the lookup gives 0.
    std::map<int32_t, int64_t> totals;  // by COO
    for (const stRunDocument& document : day.documents) {
      if (const auto* pCoupon = std::get_if<stRunCoupon>(&document)) {
        stDocumentRecords records;
        records.coupon = Coupon(*pCoupon, run.ecf, iDay, options);
        totals[pCoupon->iCoo] = pCoupon->llTotal;
        documents.push_back(std::move(records));
      } else if (const auto* pCancel = std::get_if<stRunCancellation>(&document)) {
        stDocumentRecords records;
        records.bCancellation = true;
        records.cancellation.iCoo = pCancel->iCancelledCoo;
        records.cancellation.iCcf = pCancel->iCcf;
        records.cancellation.llTotal = totals[pCancel->iCancelledCoo];
        documents.push_back(std::move(records));
      }
    }
  }
  return documents;
}

}  // namespace norvane::test
