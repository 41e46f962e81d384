// A detail-tape fan-out that records every call as one line ("SpedC460(0, 1)",
// "CtpItemCancel('P', 1500, 750, 3)"), for expectation tables in the parser tests and for the
// fuzz targets. Texts print quoted, with bytes outside printable ASCII as \xNN; a named record
// prints its fields in order between braces; an argument block (mirror blocks, report totals)
// prints as #n and its copy is kept for Block<T>(n).
//
// Modes: kRecord keeps the lines; kCheck keeps them and aborts on a call outside its
// operation's contract (a text without terminator in its slot or longer than its field, an item
// number outside the generation's item table, a document bit outside the kind table, a report
// totals record whose lists are not packed or whose numbers pass their tables); kCount keeps
// only the number of calls, for the benchmark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/call_recorder.h"
#include "writers/mfd_fan_out_seam.h"

namespace norvane::test {

// A parser under test drives this object through IMfdFanOut, and the test reads the result through
// CCallRecorder. Operations fall into families by prefix (Ctp, Paf, Sin, Sped, Mirror, Xml), and
// since one parser step may reach several families, the prefix in each line shows which one was
// called. The protected helpers print and check single arguments, named records and argument
// blocks. The public fields near the end are answers, to be set before the parser asks for them.
class CRecordingMfdFanOut : public IMfdFanOut, public CCallRecorder {
 public:
  // iItemTable: entries of the parser generation's item table (1000 default, 1001 generation 3);
  // item numbers run from 1 to one less.
  explicit CRecordingMfdFanOut(eMode eMode = kRecord, int iItemTable = 1000)
      : CCallRecorder(eMode), m_iItemTable(iItemTable) {}

  // Fills all three references from iRangeStart, iRangeEnd and iRangeKind, so a test steers the
  // parser's range by setting those fields beforehand. With the defaults, start, end and kind are
  // all 0.
  int iGetRange(int32_t& iStart, int32_t& iEnd, int32_t& iKind) override;
  // Answers from a plain field and leaves no line, so a change in how often a parser asks does not
  // disturb an expectation table.
  int bCtpIsExtendedLayout() override { return m_bExtended; }
  // Recorded as a line like any other operation, so a table can pin where output is suspended
  // relative to the calls around it. Nothing is held back here in between: calls made while
  // suspended are still recorded.
  void SuspendOutput() override { Simple("SuspendOutput"); }
  void ResumeOutput() override { Simple("ResumeOutput"); }
  void SetDeleteOnClose() override { Simple("SetDeleteOnClose"); }
  // The pointer belongs to m_sSerial, so it stays valid until that string is changed or the
  // recorder is destroyed. When no serial has been set it points to an empty text, not to null.
  const char* MfSerialNumber() override { return m_sSerial.c_str(); }
  // The flush operations take no arguments, so the line proves that and when a flush happened, but
  // not what was staged. The staged content has to be checked through the stage lines that come
  // before it.
  void CtpFlushCoupon() override { Simple("CtpFlushCoupon"); }
  void CtpFlushCouponExt() override { Simple("CtpFlushCouponExt"); }
  void CtpFlushItems() override { Simple("CtpFlushItems"); }
  void CtpFlushVoucher() override { Simple("CtpFlushVoucher"); }
  void CtpFlushVoucherItems() override { Simple("CtpFlushVoucherItems"); }
  void CtpFlushPayments() override { Simple("CtpFlushPayments"); }
  void SpedC460(int32_t iDay, int32_t iCrz) override;
  void PafFlushCoupon() override { Simple("PafFlushCoupon"); }
  void PafFlushItems() override { Simple("PafFlushItems"); }
  void PafFlushPayments() override { Simple("PafFlushPayments"); }

  void CtpSetEcfIdentification(const stCtpIdentRecord& ident) override;
  void CtpSetTaxpayer(const stCtpTaxpayerRecord& taxpayer) override;
  void CtpTrackPeriod(int32_t iDay, const char* szDate, int32_t iCrz) override;
  // The reduction counter is passed twice, once as the number iCrz and once as the text szCrz.
  // Both are separate arguments, and an expectation has to give each in its own form.
  void CtpStoreEmptyReduction(int32_t iDay, int32_t iCrz, const char* szCrz,
                              const char* szMovementDate) override;
  void CtpStageCoupon(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon) override;
  // Takes the same coupon record as CtpStageCoupon plus three loose texts, which are arguments of
  // their own and not fields of the record.
  void CtpStageCouponExt(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon, const char* szText1,
                         const char* szText2, const char* szText3) override;
  void CtpMarkCouponCancelled() override;
  void CtpStageItem(int32_t iDay, int32_t iCrz, const stCtpItemRecord& item) override;
  // The amount comes before the item number, in the surcharge and discount operations alike. Both
  // are integers, so a swapped pair would still compile and would show up only in the recorded
  // values or as an item number outside the table.
  void CtpItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  void CtpItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  // In the sample line CtpItemCancel('P', 1500, 750, 3), P is the indicator, 1500 the quantity,
  // 750 the value and 3 the item number. No day or reduction counter is passed, in contrast to the
  // item operations above.
  void CtpItemCancel(char cIndicator, int32_t iQuantity, int64_t llValue, int32_t iItem) override;
  void CtpCancelAllItems() override;
  void CtpOtherDocument(int32_t iDay, int32_t iCrz, const stCtpOtherDocRecord& document) override;
  // The value is a text here and in CtpE18, not an integer as in Sin60A, so any padding or
  // formatting the parser applies is part of what a test compares.
  void CtpE17(int32_t iDay, int32_t iCrz, const char* szSerial, uint8_t bLetter, const char* szModel,
              const char* szCrz, const char* szTotaliser, const char* szValue) override;
  void CtpE18(int32_t iDay, int32_t iCrz, const char* szSerial, uint8_t bLetter, const char* szModel,
              const char* szCrz, const char* szMeans, const char* szValue) override;
  // Vouchers reuse the coupon record, so the operation name is what separates a staged voucher
  // from a staged coupon. Voucher items, in contrast, have a record type of their own.
  void CtpStageVoucher(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& voucher) override;
  void CtpMarkVoucherCancelled() override;
  void CtpStageVoucherItem(int32_t iDay, int32_t iCrz, const stCtpVoucherItemRecord& item) override;
  void CtpCancelAllVoucherItems() override;
  void CtpVoucherItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  void CtpVoucherItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  // Needs just the item number, whereas CtpItemCancel also wants an indicator, a quantity and a
  // value.
  void CtpCancelVoucherItem(int32_t iItem) override;
  void CtpStagePayment(int32_t iDay, int32_t iCrz, const stCtpPaymentRecord& payment) override;
  void CtpReversePayment(char cIndicator, const char* szMeans, int64_t llAmount) override;
  void CtpCancelPayments() override;
  // A separate operation from CtpCancelPayments, although neither takes arguments; the two names
  // keep the cases distinct in the record.
  void CtpCancelPaymentsOnCancellation() override;
  void CtpAddRemoteDoc(int32_t iCoo) override;
  void CtpAddChangePaymentVoid(int32_t iCoo, const char* szMeans) override;
  void PafSetEcfIdentification(const stPafIdentRecord& ident) override;
  void PafStoreEmptyReduction(int32_t iDay, int32_t iCrz, const char* szCrz,
                              const char* szMovementDate) override;
  void PafStageCoupon(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon) override;
  void PafMarkCouponCancelled() override;
  // The Paf stage operations take the Ctp record types, so a coupon, item or payment built once
  // can be sent to both families. A test that covers both should expect two lines that differ in
  // the operation name.
  void PafStageItem(int32_t iDay, int32_t iCrz, const stCtpItemRecord& item) override;
  void PafItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  void PafItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  void PafItemCancel(char cIndicator, int32_t iQuantity, int64_t llValue, int32_t iItem) override;
  void PafOtherDocument(int32_t iDay, int32_t iCrz, const stCtpOtherDocRecord& document) override;
  void PafStagePayment(int32_t iDay, int32_t iCrz, const stCtpPaymentRecord& payment) override;
  void PafReversePayment(char cIndicator, const char* szMeans, int64_t llAmount) override;
  void PafCancelPayments() override;
  void SinSetCompany(const char* szSerial, const char* szEcfNumber, const char* szCnpj,
                     const char* szIe) override;
  void Sin10() override;
  void Sin11() override;
  // The counters come as iCrz and then iCro, the reverse of SpedC405. As they share a type, the
  // compiler does not notice an exchange, and the recorded line is where it becomes visible.
  void Sin60M(int32_t iDay, int32_t iFirstCoo, int32_t iLastCoo, int32_t iCrz, int32_t iCro,
              int64_t llGrossSales, int64_t llGrandTotal) override;
  void Sin60A(int32_t iDay, int32_t iCrz, const char* szCode, int64_t llValue) override;
  // Despite the name, the argument is an item record, so its fields are those of one item rather
  // than of a whole document.
  void SinAddDocument(const stSinItemRecord& item) override;
  void Sin60D() override;
  void Sin60I() override;
  void SinReset60I() override;
  void SpedC400(int32_t iDay, int32_t iCrz, const char* szModel, const char* szSerial,
                int32_t iEcfNumber) override;
  // The document counter precedes the day here, while SpedStoreDocument takes the day first and
  // the counter second. Keep the orders apart when copying a call.
  void SpedStageCoupon(int32_t iCoo, int32_t iDay, int64_t llTotal, const char* szBuyerDocument,
                       const char* szBuyerName) override;
  // Six of the fourteen arguments are 64-bit amounts or quantities, and their order is quantity,
  // cancelled quantity, value, discount, cancelled value, surcharge. Giving each a different
  // number in a test makes an exchanged pair visible.
  void SpedStoreDocument(int32_t iDay, int32_t iCoo, int32_t iCrz, const char* szProduct, int64_t llQuantity,
                         int64_t llCancelledQuantity, const char* szUnit, int64_t llValue, int64_t llDiscount,
                         int64_t llCancelledValue, int64_t llSurcharge, int32_t iRate,
                         const char* szDescription, const char* szTaxCode) override;
  void SpedMarkCouponCancelled() override;
  // The order is iCro and then iCrz, opposite to Sin60M.
  void SpedC405(int32_t iDay, int32_t iCro, int32_t iCrz, int32_t iCoo, int64_t llGrandTotal,
                int64_t llGrossSales) override;
  void SpedC410(int32_t iDay, int32_t iCrz) override;
  // Carries neither a day nor a reduction counter, so the line by itself does not say which
  // reduction the totaliser belongs to; its place among the neighbouring calls does.
  void SpedAddTotaliser(const char* szCode, int64_t llValue, int32_t iNumber, int32_t iUnused) override;
  void SpedC420(int32_t iDay, int32_t iCrz) override;
  void SpedC425(int32_t iDay, int32_t iCrz) override;
  void SpedC490(int32_t iDay, int32_t iCrz) override;
  // The id type selects the overload: stMirrorDocIdA goes with the A counters and stMirrorDocIdB
  // with the BC counters, and mixing them does not compile. Id, consumer and counters are block
  // arguments, so a test looks at their content through the kept copies, not through the line.
  void MirrorDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdA& id,
                       const stMirrorConsumer& consumer, const stMirrorCountersA& counters, int32_t iStartDay,
                       int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) override;
  void MirrorDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdB& id,
                       const stMirrorConsumer& consumer, const stMirrorCountersBC& counters, int32_t iStartDay,
                       int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) override;
  // One form serves both the A and the B ids, because the footer record and consumer type are the
  // same for them. Layout C needs its own overload for its different consumer type.
  void MirrorDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorFooterId& id,
                       const stMirrorConsumer& consumer, int32_t iEndDay, int32_t iEndSeconds,
                       int32_t iDaylight, const char* szOperator, const char* szDocCode,
                       const char* szGrandTotal) override;
  // Two days are passed: iDay with the number and bit that place the record, and iEventDay with
  // iEventSeconds for the moment of the event. They are independent arguments and may differ.
  void MirrorPowerFail(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iEventDay,
                       int32_t iEventSeconds) override;
  void MirrorRecovery(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iStarted) override;
  void MirrorHardwareBlock(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, uint32_t dwCode,
                           const char* szText, int32_t iEventNumber) override;
  // The parameter list equals that of MirrorHardwareBlock, so overloading could not separate the
  // two. The different name does so, both for the compiler and in the recorded line.
  void MirrorHardwareBlockB(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, uint32_t dwCode,
                            const char* szText, int32_t iEventNumber) override;
  void MirrorItem(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override;
  void MirrorItemB(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override;
  void MirrorItemCancel(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItemCancel& cancel) override;
  void MirrorItemCancelB(int32_t iDay, int32_t iNumber, int32_t iBit,
                         const stMirrorItemCancel& cancel) override;
  void MirrorItemDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent,
                          int64_t llValue) override;
  void MirrorItemSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent,
                           int64_t llValue) override;
  // The cancelling operations drop the percentage and keep the item and value, so they have one
  // argument fewer than the discount or surcharge they undo.
  void MirrorItemDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                int64_t llValue) override;
  void MirrorItemSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                 int64_t llValue) override;
  void MirrorCouponCancelled(int32_t iDay, int32_t iNumber, int32_t iBit) override;
  void MirrorAliquotaLegend(int32_t iDay, int32_t iNumber, int32_t iBit, const MfdLegend& aszLegend) override;
  // Takes the id of a header and the record of a footer in a single call, with no consumer block
  // between them.
  void MirrorExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdA& id,
                         const stMirrorCountersA& counters, int32_t iEndDay, int32_t iEndSeconds,
                         int32_t iDaylight, const stMirrorFooterId& footer) override;
  void MirrorExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdB& id,
                         const stMirrorCountersBC& counters, int32_t iEndDay, int32_t iEndSeconds,
                         int32_t iDaylight, const stMirrorFooterId& footer) override;
  void MirrorNonFiscalItem(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName,
                           int32_t iCounter, int64_t llValue) override;
  void MirrorNonFiscalItemCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName,
                                 int64_t llValue) override;
  void MirrorNonFiscalItemDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent,
                                   int64_t llValue) override;
  void MirrorNonFiscalItemSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                    int32_t iPercent, int64_t llValue) override;
  void MirrorNonFiscalItemDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                         int64_t llValue) override;
  void MirrorNonFiscalItemSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                          int64_t llValue) override;
  void MirrorVoucherCancelled(int32_t iDay, int32_t iNumber, int32_t iBit) override;
  void MirrorTotal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) override;
  void MirrorSubtotal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) override;
  void MirrorChange(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) override;
  void MirrorSum(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) override;
  void MirrorPayment(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, const char* szName,
                     const char* szText1, const char* szText2, int64_t llAmount) override;
  // The lines come by non-const reference, so the caller's own array is passed and a const one is
  // refused. The Record overload for this type has the same form.
  void MirrorPromoMessage(int32_t iDay, int32_t iNumber, int32_t iBit, MfdPromoLines& aszLines) override;
  void MirrorPromoMessageExtra(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szLine9,
                               const char* szLine10) override;
  // Has an iIcms argument that the subtotal surcharge lacks, which moves iPercent one place to the
  // right: it is the sixth argument here and the fifth there.
  void MirrorSubtotalDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iIcms,
                              int32_t iPercent, int64_t llValue) override;
  void MirrorSubtotalSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iPercent,
                               int64_t llValue) override;
  void MirrorSubtotalDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                    int64_t llValue) override;
  void MirrorSubtotalSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                     int64_t llValue) override;
  void MirrorCouponCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, int32_t iCcf,
                                int64_t llTotal, int64_t llDiscount, int32_t iCcdCount) override;
  // Same shape as MirrorCouponCancellation, with iGnf standing where that one has iCcf.
  void MirrorVoucherCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, int32_t iGnf,
                                 int64_t llTotal, int64_t llDiscount, int32_t iCcdCount) override;
  void MirrorPaymentReversal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo,
                             const char* szReversedName, int64_t llReversed, const char* szEffectiveName,
                             int64_t llEffective) override;
  void MirrorLinkedDocument(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal, int32_t iReprint,
                            int32_t iCopy, int32_t iLinkedCoo, int64_t llPurchase, int64_t llPayment,
                            int32_t iInstalments) override;
  void MirrorTextBlock(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szText,
                       int32_t iCentre) override;
  // The three overloads differ in the totals type alone. The record goes through CheckTotals,
  // which tells a counted list from one that ends at its first empty entry, so an stReportTotals4
  // may hold a live all-zero entry below its count.
  void MirrorReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals& totals) override;
  void MirrorReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals3& totals) override;
  void MirrorReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals4& totals) override;
  // Same arguments as MirrorReading, so the operation name is what marks the totals as a
  // reduction.
  void MirrorReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals& totals) override;
  void MirrorReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals3& totals) override;
  void MirrorReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals4& totals) override;
  void MirrorMemoryLow(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                       int32_t iDetailTape) override;
  void XmlDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdA& id,
                    const stMirrorConsumer& consumer, const stMirrorCountersA& counters, int32_t iStartDay,
                    int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) override;
  void XmlDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdB& id,
                    const stMirrorConsumer& consumer, const stMirrorCountersBC& counters, int32_t iStartDay,
                    int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) override;
  void XmlDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorFooterId& id,
                    const stMirrorConsumer& consumer, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight,
                    const char* szOperator, const char* szDocCode, const char* szGrandTotal) override;
  void XmlPowerFail(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iEventDay,
                    int32_t iEventSeconds) override;
  void XmlRecovery(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iStarted) override;
  void XmlHardwareBlock(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, uint32_t dwCode,
                        const char* szText, int32_t iEventNumber) override;
  // The day comes before the document counter here and in XmlItemB, but after it in XmlItemCancel
  // and the discount and surcharge calls. For day 100 and counter 7 the leading arguments are 100,
  // 7 for an item and 7, 100 for its cancellation.
  void XmlItem(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override;
  void XmlItemB(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override;
  void XmlItemCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                     const stMirrorItemCancel& cancel) override;
  void XmlItemCancelB(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                      const stMirrorItemCancel& cancel) override;
  // The XML item changes start with iCoo, which the mirror forms do not have, so a mirror
  // expectation needs one more leading number before it fits the XML call.
  void XmlItemDiscount(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                       int32_t iPercent, int64_t llValue) override;
  void XmlItemSurcharge(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                        int32_t iPercent, int64_t llValue) override;
  void XmlItemDiscountCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                             int64_t llValue) override;
  void XmlItemSurchargeCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                              int64_t llValue) override;
  void XmlCouponCancelled(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit) override;
  void XmlAliquotaLegend(int32_t iDay, int32_t iNumber, int32_t iBit, const MfdLegend& aszLegend) override;
  void XmlExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdA& id,
                      const stMirrorCountersA& counters, int32_t iEndDay, int32_t iEndSeconds,
                      int32_t iDaylight, const stMirrorFooterId& footer) override;
  void XmlExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdB& id,
                      const stMirrorCountersBC& counters, int32_t iEndDay, int32_t iEndSeconds,
                      int32_t iDaylight, const stMirrorFooterId& footer) override;
  // The XML non-fiscal item operations take no iCoo, unlike those for fiscal items, and match the
  // mirror signatures exactly.
  void XmlNonFiscalItem(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName,
                        int32_t iCounter, int64_t llValue) override;
  void XmlNonFiscalItemCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName,
                              int64_t llValue) override;
  void XmlNonFiscalItemDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent,
                                int64_t llValue) override;
  void XmlNonFiscalItemSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent,
                                 int64_t llValue) override;
  void XmlNonFiscalItemDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                      int64_t llValue) override;
  void XmlNonFiscalItemSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                       int64_t llValue) override;
  void XmlVoucherCancelled(int32_t iDay, int32_t iNumber, int32_t iBit) override;
  void XmlTotal(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                int64_t llAmount) override;
  void XmlSubtotal(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                   int64_t llAmount) override;
  void XmlChange(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                 int64_t llAmount) override;
  // Has no iCoo, although XmlTotal, XmlSubtotal and XmlChange begin with one.
  void XmlSum(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) override;
  void XmlPayment(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                  const char* szName, const char* szText1, const char* szText2, int64_t llAmount) override;
  void XmlPromoMessage(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                       MfdPromoLines& aszLines) override;
  // Takes its two lines as separate texts and no iCoo, whereas XmlPromoMessage passes the document
  // counter and an array of lines.
  void XmlPromoMessageExtra(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szLine9,
                            const char* szLine10) override;
  void XmlSubtotalDiscount(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                           int32_t iIcms, int32_t iPercent, int64_t llValue) override;
  void XmlSubtotalSurcharge(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                            int32_t iPercent, int64_t llValue) override;
  void XmlSubtotalDiscountCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                 int64_t llValue) override;
  void XmlSubtotalSurchargeCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                  int64_t llValue) override;
  // Here iCoo comes after the bit, as in the mirror form, and not in front as in the XML item
  // operations.
  void XmlCouponCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, int32_t iCcf,
                             int64_t llTotal, int64_t llDiscount, int32_t iCcdCount) override;
  void XmlVoucherCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, int32_t iGnf,
                              int64_t llTotal, int64_t llDiscount, int32_t iCcdCount) override;
  void XmlPaymentReversal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, const char* szReversedName,
                          int64_t llReversed, const char* szEffectiveName, int64_t llEffective) override;
  void XmlLinkedDocument(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal, int32_t iReprint,
                         int32_t iCopy, int32_t iLinkedCoo, int64_t llPurchase, int64_t llPayment,
                         int32_t iInstalments) override;
  void XmlTextBlock(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szText, int32_t iCentre) override;
  // The same totals record can be passed to the mirror and to the XML reading. Each block argument
  // gets its own #n, so a test should read the number from the line instead of assuming both calls
  // share a copy.
  void XmlReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals& totals) override;
  void XmlReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals3& totals) override;
  void XmlReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals4& totals) override;
  void XmlReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals& totals) override;
  void XmlReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals3& totals) override;
  void XmlReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals4& totals) override;
  void XmlMemoryLow(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iDetailTape) override;

  // Generation 4: the layout C forms and the operations only its parser calls
  // (recording_mfd_fan_out_layout_c.cpp).
  void MirrorDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdC& id,
                       const stMirrorConsumerC& consumer, const stMirrorCountersBC& counters, int32_t iStartDay,
                       int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) override;
  // The consumer type alone separates this overload from the earlier footer, as the footer record
  // is the same stMirrorFooterId.
  void MirrorDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorFooterId& id,
                       const stMirrorConsumerC& consumer, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight,
                       const char* szOperator, const char* szDocCode, const char* szGrandTotal) override;
  // Shares the BC counters with the layout B overload, so the id type decides which of the two is
  // called.
  void MirrorExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdC& id,
                         const stMirrorCountersBC& counters, int32_t iEndDay, int32_t iEndSeconds,
                         int32_t iDaylight, const stMirrorFooterId& footer) override;
  void MirrorHardwareBlockC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, uint32_t dwCode,
                            const char* szText, int32_t iEventNumber) override;
  void MirrorItemC(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override;
  void MirrorItemCancelC(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItemCancel& cancel) override;
  // Adds iDirection at the end of the arguments of MirrorNonFiscalItem.
  void MirrorNonFiscalItemC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName,
                            int32_t iCounter, int64_t llValue, int32_t iDirection) override;
  void MirrorNonFiscalItemCancelC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName,
                                  int64_t llValue) override;
  void MirrorPaymentC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, const char* szName,
                      const char* szText1, const char* szText2, int64_t llAmount) override;
  void MirrorPromoMessageC(int32_t iDay, int32_t iNumber, int32_t iBit, MfdPromoLines& aszLines) override;
  // Two arguments follow iInstalments that MirrorLinkedDocument does not have: the number
  // iInstalment and the text szTitle. The near-identical names of the two counts are easy to
  // exchange, and both are 32-bit integers.
  void MirrorLinkedDocumentC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal, int32_t iReprint,
                             int32_t iCopy, int32_t iCoo, int64_t llTotal, int64_t llPayment, int32_t iInstalments,
                             int32_t iInstalment, const char* szTitle) override;
  // Unlike MirrorTextBlock, this and MirrorRawLineC take no iCentre flag.
  void MirrorSeparatedTextC(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szText) override;
  void MirrorRawLineC(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szLine) override;
  void MirrorBlockedNoticeC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iBlockCode) override;
  void XmlDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdC& id,
                    const stMirrorConsumerC& consumer, const stMirrorCountersBC& counters, int32_t iStartDay,
                    int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) override;
  void XmlDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorFooterId& id,
                    const stMirrorConsumerC& consumer, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight,
                    const char* szOperator, const char* szDocCode, const char* szGrandTotal) override;
  void XmlExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdC& id,
                      const stMirrorCountersBC& counters, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight,
                      const stMirrorFooterId& footer) override;
  // Keeps the order of XmlItem, day before document counter, while XmlItemCancelC puts the counter
  // first.
  void XmlItemC(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override;
  void XmlItemCancelC(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                      const stMirrorItemCancel& cancel) override;
  // The printers of the layout C frame and lines, by operation name (the recording generator
  // prints its own overloads with them).
  void DocHeaderC(const char* szName, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                  const stMirrorDocIdC& id, const stMirrorConsumerC& consumer, const stMirrorCountersBC& counters,
                  int32_t iStartDay, int32_t iStartSeconds, int32_t iDaylight, const char* szTitle);
  // The operation name is an argument, so the mirror and XML overloads can share one printer and
  // still give different lines. It is not virtual and not part of the interface.
  void DocFooterC(const char* szName, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                  const stMirrorFooterId& id, const stMirrorConsumerC& consumer, int32_t iEndDay, int32_t iEndSeconds,
                  int32_t iDaylight, const char* szOperator, const char* szDocCode, const char* szGrandTotal);
  void ExtraCouponC(const char* szName, int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdC& id,
                    const stMirrorCountersBC& counters, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight,
                    const stMirrorFooterId& footer);
  // Has no iCoo parameter, so it fits the argument list of the mirror item operations; XmlItem and
  // its variants carry one number more.
  void Item(const char* szName, int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item);
  void TextLine(const char* szName, int32_t iDay, int32_t iNumber, int32_t iBit, const char* szText);

  using CCallRecorder::Block;

  // What the run's fan-out answers.
  int32_t iRangeStart = 0, iRangeEnd = 0, iRangeKind = 0;
  // What bCtpIsExtendedLayout returns. It starts at 0, so a test of the extended layout has to set
  // it before the parser asks.
  int m_bExtended = 0;
  // Set directly by the test, since this interface has no setter for it among its operations;
  // MfSerialNumber returns its text.
  std::string m_sSerial;

 protected:  // the recording generator prints the layout C records with these
  // Opens and closes a line with nothing in between, for the operations without arguments. Begin
  // and End have to stay paired here as in the longer printers.
  void Simple(const char* szName) {
    Begin(szName);
    End();
  }
  // Prints the bit and fails for a value outside the kind table, 0 included; an operation that may
  // run between documents needs EventBit instead.
  void Bit(int32_t iBit);
  // A device event's bit: a document kind's, or 0 between documents.
  void EventBit(int32_t iBit);
  // For item arguments that must lie in the item table. The check depends on the size given to the
  // constructor, so a recorder built with the default 1000 rejects item 1000 of a generation 3
  // parser.
  void ItemNumber(int32_t iItem);

  // Named records (recording_mfd_fan_out_records.cpp, mirror ones in _mirror.cpp).
  using CCallRecorder::Record;
  // Overloads declared here would hide those of the base, which is why the base's Record is
  // brought in by the using declaration above. A new named record needs its own overload, or the
  // call fails to compile or takes an unintended one.
  void Record(const stCtpCouponRecord& r);
  void Record(const stCtpItemRecord& r);
  void Record(const stCtpVoucherItemRecord& r);
  void Record(const stCtpPaymentRecord& r);
  void Record(const stCtpOtherDocRecord& r);
  void Record(const stSinItemRecord& r);
  void Record(const stMirrorItem& r);
  void Record(const stMirrorItemCancel& r);
  void Record(const MfdLegend& aszLegend);
  // Non-const like the promo operations that receive these lines, so it binds to the caller's
  // array and not to a const copy.
  void Record(MfdPromoLines& aszLines);

  // Argument blocks: checked, copied and printed as #n.
  void Block(const stMirrorDocIdA& b);
  // Each id layout is a type of its own and therefore has its own overload, with its slot checks
  // written out. A text slot added to one layout has to be added to that overload's checks.
  void Block(const stMirrorDocIdB& b);
  void Block(const stMirrorDocIdC& b);
  void Block(const stMirrorConsumerC& b);
  void Block(const stMirrorConsumer& b);
  // The counter blocks are kept without a check of their content, in contrast to the id, consumer
  // and footer blocks.
  void Block(const stMirrorCountersA& b);
  void Block(const stMirrorCountersBC& b);
  void Block(const stMirrorFooterId& b);
  // The totals overloads run CheckTotals before the copy is kept, so a failed rule is told before
  // the block is stored.
  void Block(const stReportTotals& b);
  void Block(const stReportTotals3& b);
  void Block(const stReportTotals4& b);
  // A slot that must hold its terminator.
  void CheckSlot(const char* pSlot, size_t nSize, const char* szField);
  // Takes the size from the array type, so it cannot disagree with the slot. A plain pointer has
  // lost that size and needs the form with three arguments.
  template <size_t N>
  void CheckSlot(const char (&acSlot)[N], const char* szField) {
    CheckSlot(acSlot, N, szField);
  }
  // The body is in recording_mfd_fan_out.cpp, next to the three Block overloads that use it.
  // Another source file that called it would have no definition to instantiate, so a new totals
  // type gets its Block there too.
  template <class T>
  void CheckTotals(const T& totals);

  // One more than the highest valid item number: 1000 stands for items 1 to 999. It is set at
  // construction and ItemNumber reads it.
  int m_iItemTable;
};

}  // namespace norvane::test
