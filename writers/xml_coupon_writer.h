// The XML file of a run's fiscal coupons. The file generator hands the writer the records of the
// detail-tape documents; the writer keeps the fiscal coupons in its coupon list and writes the
// whole document once, when the run finishes. The file is single-byte Windows-1252 text with no
// XML declaration, one tag per line.
//
// Texts from the records are written as they came, except markup: in attribute values "&", "<",
// ">" and '"' become entities, in promotional lines "&", "<" and ">", and control bytes (the tab
// and DEL included) become blanks, so no text can add an attribute or an element.
//
// Open creates the file empty under its temporary name; iFinish writes the document there and
// renames it into place only when it is whole, so the final name never holds a partial file.
#pragma once

#include <cstdint>

#include "mirror/mirror_blocks.h"
#include "mirror/mirror_lmf_records.h"
#include "writers/coupon_list.h"
#include "writers/report_totals.h"
#include "writers/writer_output.h"

namespace norvane {

struct stMirrorItem;
struct stMirrorItemCancel;

class CXmlCouponWriter {
 public:
  static constexpr size_t kFileNameSize = 1024;

  CXmlCouponWriter();
  ~CXmlCouponWriter();
  CXmlCouponWriter(const CXmlCouponWriter&) = delete;
  CXmlCouponWriter& operator=(const CXmlCouponWriter&) = delete;

  // 0 when the file was created (empty, under its temporary name, held open), 1 when not
  // (logged). A file under the final name is left as it is.
  int32_t Open(const char* szPath);
  // Writes the document and commits it (renamed into place, or staged with the run's other
  // outputs): 0 when the file is whole, 1 when it could not be written (logged; the temporary is
  // removed, an earlier file under the final name stays as it was).
  int32_t iFinish();

  // ---- Records that build the coupons ----
  // Document type 1 adds a coupon; others are ignored.
  void OnDocHeader(int32_t iType, const stMirrorDocIdA& id, const stMirrorConsumer& consumer,
                   const stMirrorCountersA& counters, int32_t iDay, int32_t iSeconds, int32_t iDaylight,
                   const char* szTitle);
  void OnDocHeaderB(int32_t iType, const stMirrorDocIdB& id, const stMirrorConsumer& consumer,
                    const stMirrorCountersBC& counters, int32_t iDay, int32_t iSeconds, int32_t iDaylight,
                    const char* szTitle);
  // The item's line form and (in layout B) its iIat are not read.
  void OnItem(int32_t iCoo, const stMirrorItem& item);
  void OnItemB(int32_t iCoo, const stMirrorItem& item);
  void OnItemCancel(int32_t iCoo, const stMirrorItemCancel& cancel);
  void OnItemCancelB(int32_t iCoo, const stMirrorItemCancel& cancel);
  // iPercent in hundredths of a percent, 0 for an adjustment by value; llValue in cents.
  void OnItemDiscount(int32_t iCoo, int32_t iItem, int32_t iPercent, int64_t llValue);
  void OnItemSurcharge(int32_t iCoo, int32_t iItem, int32_t iPercent, int64_t llValue);
  void OnItemDiscountCancel(int32_t iCoo, int32_t iItem, int64_t llValue);
  void OnItemSurchargeCancel(int32_t iCoo, int32_t iItem, int64_t llValue);
  void OnCouponCancelled(int32_t iCoo);
  void OnCouponCancellation(int32_t iCoo, int32_t iCcf, int64_t llTotal, int64_t llDiscount,
                            int32_t iCcdCount);
  void OnSubtotal(int32_t iCoo, int32_t iFiscal, int64_t llAmount);
  void OnSubtotalB(int32_t iCoo, int32_t iFiscal, int64_t llAmount);
  void OnTotal(int32_t iCoo, int32_t iFiscal, int64_t llAmount);
  void OnTotalB(int32_t iCoo, int32_t iFiscal, int64_t llAmount);
  void OnChange(int32_t iCoo, int32_t iFiscal, int64_t llAmount);
  void OnPayment(int32_t iCoo, int32_t iFiscal, const char* szName, const char* szText1, const char* szText2,
                 int64_t llAmount);
  // Lines 1 to 8, each possibly null.
  void OnPromoMessage(int32_t iCoo, const char* const (&aszLines)[kCouponPromoLines]);
  void OnSubtotalDiscount(int32_t iCoo, int32_t iFiscal, int32_t iIcms, int32_t iPercent, int64_t llValue);
  void OnSubtotalSurcharge(int32_t iCoo, int32_t iFiscal, int32_t iPercent, int64_t llValue);
  void OnSubtotalDiscountCancel(int32_t iCoo, int32_t iFiscal, int64_t llValue);
  void OnSubtotalSurchargeCancel(int32_t iCoo, int32_t iFiscal, int64_t llValue);

  // ---- Records the file does not hold: accepted and ignored ----
  void OnDocFooter(int32_t, const stMirrorFooterId&, const stMirrorConsumer&, int32_t, int32_t, int32_t,
                   const char*, const char*, const char*, int32_t) {}
  void OnDocFooterB(int32_t, const stMirrorFooterId&, const stMirrorConsumer&, int32_t, int32_t, int32_t,
                    const char*, const char*, const char*, int32_t) {}
  void OnPowerFail(int32_t, int32_t) {}
  void OnRecovery(int32_t) {}
  void OnHardwareBlock(int32_t, uint32_t, const char*, int32_t) {}
  void OnAliquotaLegend(const char (&)[18][10]) {}
  void OnAliquotaLegendB(const char (&)[18][10]) {}
  void OnExtraCoupon(const stMirrorDocIdA&, const stMirrorCountersA&, int32_t, int32_t, int32_t,
                     const stMirrorFooterId&) {}
  void OnExtraCouponB(const stMirrorDocIdB&, const stMirrorCountersBC&, int32_t, int32_t, int32_t,
                      const stMirrorFooterId&) {}
  void OnNonFiscalItem(int32_t, const char*, int32_t, int64_t) {}
  void OnNonFiscalItemCancel(int32_t, const char*, int64_t) {}
  void OnNonFiscalItemDiscount(int32_t, int32_t, int64_t) {}
  void OnNonFiscalItemSurcharge(int32_t, int32_t, int64_t) {}
  void OnNonFiscalItemDiscountCancel(int32_t, int64_t) {}
  void OnNonFiscalItemSurchargeCancel(int32_t, int64_t) {}
  void OnVoucherCancelled() {}
  void OnSum(int32_t, int64_t) {}
  void OnPromoMessageExtra(const char*, const char*) {}
  void OnVoucherCancellation(int32_t, int32_t, int64_t, int64_t, int32_t) {}
  void OnVoucherCancellationB(int32_t, int32_t, int64_t, int64_t, int32_t) {}
  void OnPaymentReversal(int32_t, const char*, int64_t, const char*, int64_t) {}
  void OnLinkedDocument(int32_t, int32_t, int32_t, int32_t, int64_t, int64_t, int32_t) {}
  void OnTextBlock(const char*, int32_t) {}
  void OnReading(const stReportTotals&) {}
  void OnReadingB(const stReportTotals3&) {}
  void OnReduction(const stReportTotals&) {}
  void OnReductionB(const stReportTotals3&) {}
  void OnMemoryLow(int32_t, int32_t) {}
  void OnLmfHeader(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
  void OnLmfRestarts(const stLmfRestarts*) {}
  void OnLmfRestartsB(const stLmfRestarts*) {}
  void OnLmfDetailTapes(const stLmfDetailTapes*) {}
  void OnLmfDetailTapesB(const stLmfDetailTapes*) {}
  void OnLmfUsers(const stLmfUser (*)[kLmfUsers]) {}
  void OnLmfUsersB(const stLmfUser (*)[kLmfUsers]) {}
  void OnLmfReductionsHeader(int32_t, int32_t) {}
  void OnLmfReduction(const stLmfReduction*) {}
  void OnLmfReductionB(const stLmfReduction*) {}
  void OnLmfMonthTotal(const stLmfMonthTotal*) {}
  void OnLmfMonthTotalB(const stLmfMonthTotal*) {}
  void OnLmfPeriodTotal(const stLmfPeriodTotal*) {}
  void OnLmfPeriodTotalB(const stLmfPeriodTotal*) {}
  void OnLmfGeneralData(const stLmfGeneralData*) {}
  void OnLmfGeneralDataB(const stLmfGeneralData*) {}
  // Nothing calls these four.
  void OnConsumer(const stMirrorConsumer&) {}
  void OnConsumerB(const stMirrorConsumer&) {}
  void OnReportBody(int32_t, int32_t) {}
  void OnReportBodyB(int32_t, int32_t) {}

  const CCouponList& Coupons() const { return CouponList; }

 private:
  // The fields the two header layouts share, read within their slots.
  void AddCoupon(int32_t iType, const char* pCompany1, const char* pCompany3, size_t nCompanySlot,
                 const char (&szCnpj)[21], const char (&szIe)[21], const char (&szIm)[21],
                 const char (&szEcf)[5], const char (&szStore)[5], int32_t iCcf, int32_t iCoo, int32_t iDay,
                 int32_t iSeconds, int32_t iDaylight);
  void AddItem(int32_t iCoo, const stMirrorItem& item, const char* szUnitPrice);
  void CancelItem(int32_t iCoo, const stMirrorItemCancel& cancel);

  char szFileName[kFileNameSize];
  CWriterStatus m_status;
  CWriterOutput m_output{m_status};  // "<file>.<tag>.partial" from the open to the finish
  CCouponList CouponList;
};

}  // namespace norvane
