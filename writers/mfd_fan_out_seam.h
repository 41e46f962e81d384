// What the detail-tape parsers hand their records to: the run's file generator, reached through
// this seam so the parsers can be built and tested before it. Every operation applies the gate of
// its output in the file generator; the parsers call each one for every record and read no
// result but those of the control calls. The base class takes nothing: range 0, 0, 0, the
// earlier Ato COTEPE layout, no fiscal-memory serial number, every record dropped.
//
// The long positional records travel as the named records of writers/regulatory_records.h, the
// mirror's argument blocks as those of mirror/mirror_blocks.h and mirror/mirror_items.h, and the
// readings' totals as the report totals record of the parser's generation.
#pragma once

#include <cstdint>

#include "mirror/mirror_blocks.h"
#include "writers/report_totals.h"

namespace norvane {

// writers/regulatory_records.h and writers/paf_writer.h
struct stCtpIdentRecord;
struct stCtpTaxpayerRecord;
struct stCtpCouponRecord;
struct stCtpItemRecord;
struct stCtpVoucherItemRecord;
struct stCtpPaymentRecord;
struct stCtpOtherDocRecord;
struct stPafIdentRecord;
struct stSinItemRecord;
// mirror/mirror_items.h
struct stMirrorItem;
struct stMirrorItemCancel;
// The tax legend (MirrorLegend: 18 slots of 10 bytes) and the promotional lines 1 to 8
// (MirrorPromoLines) of mirror/mirror_items.h and mirror/mirror_totals.h.
using MfdLegend = char[18][10];
using MfdPromoLines = const char* const[8];

class IMfdFanOut {
 public:
  virtual ~IMfdFanOut() = default;

  // ---- Control and gates ----
  // The run's range: start, end and kind (0 day numbers, 1 CRZ, 2 COO). Returns 0.
  virtual int iGetRange(int32_t& iStart, int32_t& iEnd, int32_t& iKind) {
    iStart = iEnd = iKind = 0;
    return 0;
  }
  // Nonzero when the Ato COTEPE writer uses the later layout (nine-digit counters, long E14).
  virtual int bCtpIsExtendedLayout() { return 0; }
  // Every gate refuses records from SuspendOutput until ResumeOutput.
  virtual void SuspendOutput() {}
  virtual void ResumeOutput() {}
  // The run's outputs are deleted when they are closed.
  virtual void SetDeleteOnClose() {}
  // The ECF serial number of the run's fiscal-memory dump, terminated, at most 20 characters;
  // empty when none.
  virtual const char* MfSerialNumber() { return ""; }

  // ---- Flushes of the staged records (closing sequence and the start of a coupon) ----
  virtual void CtpFlushCoupon() {}
  // The staged later E14 (generation 4 flushes only this form).
  virtual void CtpFlushCouponExt() {}
  virtual void CtpFlushItems() {}
  virtual void CtpFlushVoucher() {}
  virtual void CtpFlushVoucherItems() {}
  virtual void CtpFlushPayments() {}
  // Writes the staged SPED document lines when the movement date and CRZ are in range.
  virtual void SpedC460(int32_t /*iDay*/, int32_t /*iCrz*/) {}
  virtual void PafFlushCoupon() {}
  virtual void PafFlushItems() {}
  virtual void PafFlushPayments() {}

  // ---- Ato COTEPE records ----
  // The gated ones take the movement day and its CRZ first.
  // E01 identification; the writer takes it only from a source that suits its file type.
  virtual void CtpSetEcfIdentification(const stCtpIdentRecord& /*ident*/) {}
  // E02.
  virtual void CtpSetTaxpayer(const stCtpTaxpayerRecord& /*taxpayer*/) {}
  // First and last date and CRZ of the file (date YYYYMMDD).
  virtual void CtpTrackPeriod(int32_t /*iDay*/, const char* /*szDate*/, int32_t /*iCrz*/) {}
  // A reduction slot holding only its CRZ and date.
  virtual void CtpStoreEmptyReduction(int32_t /*iDay*/, int32_t /*iCrz*/, const char* /*szCrz*/,
                                      const char* /*szMovementDate*/) {}
  // E14, written by the next CtpFlushCoupon.
  virtual void CtpStageCoupon(int32_t /*iDay*/, int32_t /*iCrz*/, const stCtpCouponRecord& /*coupon*/) {}
  // The later E14 with its three texts.
  virtual void CtpStageCouponExt(int32_t /*iDay*/, int32_t /*iCrz*/, const stCtpCouponRecord& /*coupon*/,
                                 const char* /*szText1*/, const char* /*szText2*/, const char* /*szText3*/) {}
  virtual void CtpMarkCouponCancelled() {}
  // E15 of the staged coupon.
  virtual void CtpStageItem(int32_t /*iDay*/, int32_t /*iCrz*/, const stCtpItemRecord& /*item*/) {}
  // 0 cancels the item's surcharge.
  virtual void CtpItemSurcharge(int32_t /*iDay*/, int32_t /*iCrz*/, int64_t /*llAmount*/, int32_t /*iItem*/) {}
  // 0 cancels the item's discount.
  virtual void CtpItemDiscount(int32_t /*iDay*/, int32_t /*iCrz*/, int64_t /*llAmount*/, int32_t /*iItem*/) {}
  // "S" whole item, "P" partial.
  virtual void CtpItemCancel(char /*cIndicator*/, int32_t /*iQuantity*/, int64_t /*llValue*/,
                             int32_t /*iItem*/) {}
  virtual void CtpCancelAllItems() {}
  // E16.
  virtual void CtpOtherDocument(int32_t /*iDay*/, int32_t /*iCrz*/, const stCtpOtherDocRecord& /*document*/) {}
  // A non-fiscal totaliser of a reduction.
  virtual void CtpE17(int32_t /*iDay*/, int32_t /*iCrz*/, const char* /*szSerial*/, uint8_t /*bLetter*/,
                      const char* /*szModel*/, const char* /*szCrz*/, const char* /*szTotaliser*/,
                      const char* /*szValue*/) {}
  // A payment means (or "TROCO") of a reduction.
  virtual void CtpE18(int32_t /*iDay*/, int32_t /*iCrz*/, const char* /*szSerial*/, uint8_t /*bLetter*/,
                      const char* /*szModel*/, const char* /*szCrz*/, const char* /*szMeans*/,
                      const char* /*szValue*/) {}
  // E19: the coupon record with the GNF in the CCF's place.
  virtual void CtpStageVoucher(int32_t /*iDay*/, int32_t /*iCrz*/, const stCtpCouponRecord& /*voucher*/) {}
  virtual void CtpMarkVoucherCancelled() {}
  // E20.
  virtual void CtpStageVoucherItem(int32_t /*iDay*/, int32_t /*iCrz*/,
                                   const stCtpVoucherItemRecord& /*item*/) {}
  virtual void CtpCancelAllVoucherItems() {}
  // The staged E20 of item n: its discount or surcharge (0 takes it back), or its cancellation.
  virtual void CtpVoucherItemDiscount(int32_t /*iDay*/, int32_t /*iCrz*/, int64_t /*llAmount*/, int32_t /*iItem*/) {}
  virtual void CtpVoucherItemSurcharge(int32_t /*iDay*/, int32_t /*iCrz*/, int64_t /*llAmount*/,
                                       int32_t /*iItem*/) {}
  virtual void CtpCancelVoucherItem(int32_t /*iItem*/) {}
  // E21.
  virtual void CtpStagePayment(int32_t /*iDay*/, int32_t /*iCrz*/, const stCtpPaymentRecord& /*payment*/) {}
  virtual void CtpReversePayment(char /*cIndicator*/, const char* /*szMeans*/, int64_t /*llAmount*/) {}
  // The staged payments of a document cancelled while open.
  virtual void CtpCancelPayments() {}
  // The staged payments, on a cancellation document.
  virtual void CtpCancelPaymentsOnCancellation() {}
  // The remote-document and change-of-payment lists of types 2 and 3: a cancellation carrying
  // the printer's snapshot, and a payment given up by a reversal.
  virtual void CtpAddRemoteDoc(int32_t /*iCoo*/) {}
  virtual void CtpAddChangePaymentVoid(int32_t /*iCoo*/, const char* /*szMeans*/) {}

  // ---- PAF-ECF records, the twins of the Ato COTEPE ones ----
  // R01.
  virtual void PafSetEcfIdentification(const stPafIdentRecord& /*ident*/) {}
  virtual void PafStoreEmptyReduction(int32_t /*iDay*/, int32_t /*iCrz*/, const char* /*szCrz*/,
                                      const char* /*szMovementDate*/) {}
  // R04.
  virtual void PafStageCoupon(int32_t /*iDay*/, int32_t /*iCrz*/, const stCtpCouponRecord& /*coupon*/) {}
  virtual void PafMarkCouponCancelled() {}
  // R05; the production mark travels as a last 0x7F of the description.
  virtual void PafStageItem(int32_t /*iDay*/, int32_t /*iCrz*/, const stCtpItemRecord& /*item*/) {}
  virtual void PafItemSurcharge(int32_t /*iDay*/, int32_t /*iCrz*/, int64_t /*llAmount*/, int32_t /*iItem*/) {}
  virtual void PafItemDiscount(int32_t /*iDay*/, int32_t /*iCrz*/, int64_t /*llAmount*/, int32_t /*iItem*/) {}
  virtual void PafItemCancel(char /*cIndicator*/, int32_t /*iQuantity*/, int64_t /*llValue*/,
                             int32_t /*iItem*/) {}
  // R06 (the record's CRZ is not printed).
  virtual void PafOtherDocument(int32_t /*iDay*/, int32_t /*iCrz*/, const stCtpOtherDocRecord& /*document*/) {}
  // R07.
  virtual void PafStagePayment(int32_t /*iDay*/, int32_t /*iCrz*/, const stCtpPaymentRecord& /*payment*/) {}
  virtual void PafReversePayment(char /*cIndicator*/, const char* /*szMeans*/, int64_t /*llAmount*/) {}
  virtual void PafCancelPayments() {}

  // ---- Sintegra records ----
  // Records 10 and 11.
  virtual void SinSetCompany(const char* /*szSerial*/, const char* /*szEcfNumber*/, const char* /*szCnpj*/,
                             const char* /*szIe*/) {}
  virtual void Sin10() {}
  virtual void Sin11() {}
  virtual void Sin60M(int32_t /*iDay*/, int32_t /*iFirstCoo*/, int32_t /*iLastCoo*/, int32_t /*iCrz*/,
                      int32_t /*iCro*/, int64_t /*llGrossSales*/, int64_t /*llGrandTotal*/) {}
  // A tax rate of four digits, or "F", "I", "N", "ISS", "CANC", "DESC".
  virtual void Sin60A(int32_t /*iDay*/, int32_t /*iCrz*/, const char* /*szCode*/, int64_t /*llValue*/) {}
  // An item for the day's 60D, 60I and 75 records.
  virtual void SinAddDocument(const stSinItemRecord& /*item*/) {}
  virtual void Sin60D() {}
  virtual void Sin60I() {}
  virtual void SinReset60I() {}

  // ---- SPED records ----
  virtual void SpedC400(int32_t /*iDay*/, int32_t /*iCrz*/, const char* /*szModel*/, const char* /*szSerial*/,
                        int32_t /*iEcfNumber*/) {}
  // The C460 line of the next coupon; a new month closes the staged one first.
  virtual void SpedStageCoupon(int32_t /*iCoo*/, int32_t /*iDay*/, int64_t /*llTotal*/,
                               const char* /*szBuyerDocument*/, const char* /*szBuyerName*/) {}
  // An item row for C470 and C425 (the COO is not used).
  virtual void SpedStoreDocument(int32_t /*iDay*/, int32_t /*iCoo*/, int32_t /*iCrz*/,
                                 const char* /*szProduct*/, int64_t /*llQuantity*/,
                                 int64_t /*llCancelledQuantity*/, const char* /*szUnit*/, int64_t /*llValue*/,
                                 int64_t /*llDiscount*/, int64_t /*llCancelledValue*/, int64_t /*llSurcharge*/,
                                 int32_t /*iRate*/, const char* /*szDescription*/, const char* /*szTaxCode*/) {}
  virtual void SpedMarkCouponCancelled() {}
  virtual void SpedC405(int32_t /*iDay*/, int32_t /*iCro*/, int32_t /*iCrz*/, int32_t /*iCoo*/,
                        int64_t /*llGrandTotal*/, int64_t /*llGrossSales*/) {}
  virtual void SpedC410(int32_t /*iDay*/, int32_t /*iCrz*/) {}
  // A partial totaliser of the reduction (C420).
  virtual void SpedAddTotaliser(const char* /*szCode*/, int64_t /*llValue*/, int32_t /*iNumber*/,
                                int32_t /*iUnused*/) {}
  virtual void SpedC420(int32_t /*iDay*/, int32_t /*iCrz*/) {}
  virtual void SpedC425(int32_t /*iDay*/, int32_t /*iCrz*/) {}
  virtual void SpedC490(int32_t /*iDay*/, int32_t /*iCrz*/) {}

  // ---- Text mirror records ----
  // Movement day, document number (COO or CRZ, by the run's counter choice) and document bit
  // first, then the renderer's arguments.
  // The document header: layout A blocks of the default generation.
  virtual void MirrorDocHeader(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iType*/,
                               const stMirrorDocIdA& /*id*/, const stMirrorConsumer& /*consumer*/,
                               const stMirrorCountersA& /*counters*/, int32_t /*iStartDay*/,
                               int32_t /*iStartSeconds*/, int32_t /*iDaylight*/, const char* /*szTitle*/) {}
  // Layout B blocks of generation 3.
  virtual void MirrorDocHeader(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iType*/,
                               const stMirrorDocIdB& /*id*/, const stMirrorConsumer& /*consumer*/,
                               const stMirrorCountersBC& /*counters*/, int32_t /*iStartDay*/,
                               int32_t /*iStartSeconds*/, int32_t /*iDaylight*/, const char* /*szTitle*/) {}
  // The document footer (the code line only for kinds 1, 2 and 5).
  virtual void MirrorDocFooter(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iType*/,
                               const stMirrorFooterId& /*id*/, const stMirrorConsumer& /*consumer*/,
                               int32_t /*iEndDay*/, int32_t /*iEndSeconds*/, int32_t /*iDaylight*/,
                               const char* /*szOperator*/, const char* /*szDocCode*/,
                               const char* /*szGrandTotal*/) {}
  virtual void MirrorPowerFail(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iEventDay*/,
                               int32_t /*iEventSeconds*/) {}
  // 1 the recovery started, 0 it finished.
  virtual void MirrorRecovery(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iStarted*/) {}
  // A hardware block of the default generation.
  virtual void MirrorHardwareBlock(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iType*/,
                                   uint32_t /*dwCode*/, const char* /*szText*/, int32_t /*iEventNumber*/) {}
  // A hardware block of generation 3.
  virtual void MirrorHardwareBlockB(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iType*/,
                                    uint32_t /*dwCode*/, const char* /*szText*/, int32_t /*iEventNumber*/) {}
  virtual void MirrorItem(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                          const stMirrorItem& /*item*/) {}
  // The generation 3 item line, with its rounding column.
  virtual void MirrorItemB(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                           const stMirrorItem& /*item*/) {}
  virtual void MirrorItemCancel(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                const stMirrorItemCancel& /*cancel*/) {}
  virtual void MirrorItemCancelB(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                 const stMirrorItemCancel& /*cancel*/) {}
  // The percentage in hundredths, 0 for an amount.
  virtual void MirrorItemDiscount(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iItem*/,
                                  int32_t /*iPercent*/, int64_t /*llValue*/) {}
  virtual void MirrorItemSurcharge(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iItem*/,
                                   int32_t /*iPercent*/, int64_t /*llValue*/) {}
  virtual void MirrorItemDiscountCancel(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                        int32_t /*iItem*/, int64_t /*llValue*/) {}
  virtual void MirrorItemSurchargeCancel(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                         int32_t /*iItem*/, int64_t /*llValue*/) {}
  virtual void MirrorCouponCancelled(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/) {}
  virtual void MirrorAliquotaLegend(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                    const MfdLegend& /*aszLegend*/) {}
  // The additional coupon, layout A blocks.
  virtual void MirrorExtraCoupon(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                 const stMirrorDocIdA& /*id*/, const stMirrorCountersA& /*counters*/,
                                 int32_t /*iEndDay*/, int32_t /*iEndSeconds*/, int32_t /*iDaylight*/,
                                 const stMirrorFooterId& /*footer*/) {}
  // Layout B blocks.
  virtual void MirrorExtraCoupon(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                 const stMirrorDocIdB& /*id*/, const stMirrorCountersBC& /*counters*/,
                                 int32_t /*iEndDay*/, int32_t /*iEndSeconds*/, int32_t /*iDaylight*/,
                                 const stMirrorFooterId& /*footer*/) {}
  virtual void MirrorNonFiscalItem(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iItem*/,
                                   const char* /*szName*/, int32_t /*iCounter*/, int64_t /*llValue*/) {}
  virtual void MirrorNonFiscalItemCancel(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                         int32_t /*iItem*/, const char* /*szName*/, int64_t /*llValue*/) {}
  virtual void MirrorNonFiscalItemDiscount(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                           int32_t /*iItem*/, int32_t /*iPercent*/, int64_t /*llValue*/) {}
  virtual void MirrorNonFiscalItemSurcharge(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                            int32_t /*iItem*/, int32_t /*iPercent*/, int64_t /*llValue*/) {}
  virtual void MirrorNonFiscalItemDiscountCancel(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                                 int32_t /*iItem*/, int64_t /*llValue*/) {}
  virtual void MirrorNonFiscalItemSurchargeCancel(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                                  int32_t /*iItem*/, int64_t /*llValue*/) {}
  virtual void MirrorVoucherCancelled(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/) {}
  // iFiscal 0: the line carries "R$".
  virtual void MirrorTotal(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iFiscal*/,
                           int64_t /*llAmount*/) {}
  virtual void MirrorSubtotal(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iFiscal*/,
                              int64_t /*llAmount*/) {}
  virtual void MirrorChange(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iFiscal*/,
                            int64_t /*llAmount*/) {}
  virtual void MirrorSum(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iFiscal*/,
                         int64_t /*llAmount*/) {}
  virtual void MirrorPayment(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iFiscal*/,
                             const char* /*szName*/, const char* /*szText1*/, const char* /*szText2*/,
                             int64_t /*llAmount*/) {}
  // Message lines 1 to 8, each possibly empty or null.
  virtual void MirrorPromoMessage(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                  MfdPromoLines& /*aszLines*/) {}
  virtual void MirrorPromoMessageExtra(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                       const char* /*szLine9*/, const char* /*szLine10*/) {}
  // iIcms nonzero: the ICMS form of a fiscal discount.
  virtual void MirrorSubtotalDiscount(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                      int32_t /*iFiscal*/, int32_t /*iIcms*/, int32_t /*iPercent*/,
                                      int64_t /*llValue*/) {}
  virtual void MirrorSubtotalSurcharge(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                       int32_t /*iFiscal*/, int32_t /*iPercent*/, int64_t /*llValue*/) {}
  virtual void MirrorSubtotalDiscountCancel(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                            int32_t /*iFiscal*/, int64_t /*llValue*/) {}
  virtual void MirrorSubtotalSurchargeCancel(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                             int32_t /*iFiscal*/, int64_t /*llValue*/) {}
  virtual void MirrorCouponCancellation(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                        int32_t /*iCoo*/, int32_t /*iCcf*/, int64_t /*llTotal*/,
                                        int64_t /*llDiscount*/, int32_t /*iCcdCount*/) {}
  // The voucher's GNF in the CCF's place.
  virtual void MirrorVoucherCancellation(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                         int32_t /*iCoo*/, int32_t /*iGnf*/, int64_t /*llTotal*/,
                                         int64_t /*llDiscount*/, int32_t /*iCcdCount*/) {}
  virtual void MirrorPaymentReversal(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iCoo*/,
                                     const char* /*szReversedName*/, int64_t /*llReversed*/,
                                     const char* /*szEffectiveName*/, int64_t /*llEffective*/) {}
  // The credit or debit voucher body.
  virtual void MirrorLinkedDocument(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                    int32_t /*iReversal*/, int32_t /*iReprint*/, int32_t /*iCopy*/,
                                    int32_t /*iLinkedCoo*/, int64_t /*llPurchase*/, int64_t /*llPayment*/,
                                    int32_t /*iInstalments*/) {}
  // Lines split at line feeds; iCentre nonzero centres them.
  virtual void MirrorTextBlock(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, const char* /*szText*/,
                               int32_t /*iCentre*/) {}
  // The reading report, one overload per generation's record.
  virtual void MirrorReading(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                             const stReportTotals& /*totals*/) {}
  virtual void MirrorReading(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                             const stReportTotals3& /*totals*/) {}
  virtual void MirrorReading(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                             const stReportTotals4& /*totals*/) {}
  virtual void MirrorReduction(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                               const stReportTotals& /*totals*/) {}
  virtual void MirrorReduction(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                               const stReportTotals3& /*totals*/) {}
  virtual void MirrorReduction(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                               const stReportTotals4& /*totals*/) {}
  virtual void MirrorMemoryLow(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iFiscal*/,
                               int32_t /*iDetailTape*/) {}

  // ---- XML records ----
  // The mirror twin's arguments, some with the document's own COO added (first, or second for
  // the items).
  // Opens a coupon node.
  virtual void XmlDocHeader(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iType*/,
                            const stMirrorDocIdA& /*id*/, const stMirrorConsumer& /*consumer*/,
                            const stMirrorCountersA& /*counters*/, int32_t /*iStartDay*/,
                            int32_t /*iStartSeconds*/, int32_t /*iDaylight*/, const char* /*szTitle*/) {}
  virtual void XmlDocHeader(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iType*/,
                            const stMirrorDocIdB& /*id*/, const stMirrorConsumer& /*consumer*/,
                            const stMirrorCountersBC& /*counters*/, int32_t /*iStartDay*/,
                            int32_t /*iStartSeconds*/, int32_t /*iDaylight*/, const char* /*szTitle*/) {}
  virtual void XmlDocFooter(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iType*/,
                            const stMirrorFooterId& /*id*/, const stMirrorConsumer& /*consumer*/,
                            int32_t /*iEndDay*/, int32_t /*iEndSeconds*/, int32_t /*iDaylight*/,
                            const char* /*szOperator*/, const char* /*szDocCode*/,
                            const char* /*szGrandTotal*/) {}
  virtual void XmlPowerFail(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iEventDay*/,
                            int32_t /*iEventSeconds*/) {}
  virtual void XmlRecovery(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iStarted*/) {}
  virtual void XmlHardwareBlock(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iType*/,
                                uint32_t /*dwCode*/, const char* /*szText*/, int32_t /*iEventNumber*/) {}
  // The item of the coupon with that COO (the line form is not used).
  virtual void XmlItem(int32_t /*iDay*/, int32_t /*iCoo*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                       const stMirrorItem& /*item*/) {}
  virtual void XmlItemB(int32_t /*iDay*/, int32_t /*iCoo*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                        const stMirrorItem& /*item*/) {}
  virtual void XmlItemCancel(int32_t /*iCoo*/, int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                             const stMirrorItemCancel& /*cancel*/) {}
  virtual void XmlItemCancelB(int32_t /*iCoo*/, int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                              const stMirrorItemCancel& /*cancel*/) {}
  virtual void XmlItemDiscount(int32_t /*iCoo*/, int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                               int32_t /*iItem*/, int32_t /*iPercent*/, int64_t /*llValue*/) {}
  virtual void XmlItemSurcharge(int32_t /*iCoo*/, int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                int32_t /*iItem*/, int32_t /*iPercent*/, int64_t /*llValue*/) {}
  virtual void XmlItemDiscountCancel(int32_t /*iCoo*/, int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                     int32_t /*iItem*/, int64_t /*llValue*/) {}
  virtual void XmlItemSurchargeCancel(int32_t /*iCoo*/, int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                      int32_t /*iItem*/, int64_t /*llValue*/) {}
  virtual void XmlCouponCancelled(int32_t /*iCoo*/, int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/) {}
  virtual void XmlAliquotaLegend(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                 const MfdLegend& /*aszLegend*/) {}
  virtual void XmlExtraCoupon(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                              const stMirrorDocIdA& /*id*/, const stMirrorCountersA& /*counters*/,
                              int32_t /*iEndDay*/, int32_t /*iEndSeconds*/, int32_t /*iDaylight*/,
                              const stMirrorFooterId& /*footer*/) {}
  virtual void XmlExtraCoupon(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                              const stMirrorDocIdB& /*id*/, const stMirrorCountersBC& /*counters*/,
                              int32_t /*iEndDay*/, int32_t /*iEndSeconds*/, int32_t /*iDaylight*/,
                              const stMirrorFooterId& /*footer*/) {}
  virtual void XmlNonFiscalItem(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iItem*/,
                                const char* /*szName*/, int32_t /*iCounter*/, int64_t /*llValue*/) {}
  virtual void XmlNonFiscalItemCancel(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                      int32_t /*iItem*/, const char* /*szName*/, int64_t /*llValue*/) {}
  virtual void XmlNonFiscalItemDiscount(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                        int32_t /*iItem*/, int32_t /*iPercent*/, int64_t /*llValue*/) {}
  virtual void XmlNonFiscalItemSurcharge(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                         int32_t /*iItem*/, int32_t /*iPercent*/, int64_t /*llValue*/) {}
  virtual void XmlNonFiscalItemDiscountCancel(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                              int32_t /*iItem*/, int64_t /*llValue*/) {}
  virtual void XmlNonFiscalItemSurchargeCancel(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                               int32_t /*iItem*/, int64_t /*llValue*/) {}
  virtual void XmlVoucherCancelled(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/) {}
  virtual void XmlTotal(int32_t /*iCoo*/, int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                        int32_t /*iFiscal*/, int64_t /*llAmount*/) {}
  virtual void XmlSubtotal(int32_t /*iCoo*/, int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                           int32_t /*iFiscal*/, int64_t /*llAmount*/) {}
  virtual void XmlChange(int32_t /*iCoo*/, int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                         int32_t /*iFiscal*/, int64_t /*llAmount*/) {}
  virtual void XmlSum(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iFiscal*/,
                      int64_t /*llAmount*/) {}
  virtual void XmlPayment(int32_t /*iCoo*/, int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                          int32_t /*iFiscal*/, const char* /*szName*/, const char* /*szText1*/,
                          const char* /*szText2*/, int64_t /*llAmount*/) {}
  virtual void XmlPromoMessage(int32_t /*iCoo*/, int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                               MfdPromoLines& /*aszLines*/) {}
  virtual void XmlPromoMessageExtra(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                    const char* /*szLine9*/, const char* /*szLine10*/) {}
  virtual void XmlSubtotalDiscount(int32_t /*iCoo*/, int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                   int32_t /*iFiscal*/, int32_t /*iIcms*/, int32_t /*iPercent*/,
                                   int64_t /*llValue*/) {}
  virtual void XmlSubtotalSurcharge(int32_t /*iCoo*/, int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                    int32_t /*iFiscal*/, int32_t /*iPercent*/, int64_t /*llValue*/) {}
  virtual void XmlSubtotalDiscountCancel(int32_t /*iCoo*/, int32_t /*iDay*/, int32_t /*iNumber*/,
                                         int32_t /*iBit*/, int32_t /*iFiscal*/, int64_t /*llValue*/) {}
  virtual void XmlSubtotalSurchargeCancel(int32_t /*iCoo*/, int32_t /*iDay*/, int32_t /*iNumber*/,
                                          int32_t /*iBit*/, int32_t /*iFiscal*/, int64_t /*llValue*/) {}
  virtual void XmlCouponCancellation(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iCoo*/,
                                     int32_t /*iCcf*/, int64_t /*llTotal*/, int64_t /*llDiscount*/,
                                     int32_t /*iCcdCount*/) {}
  virtual void XmlVoucherCancellation(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iCoo*/,
                                      int32_t /*iGnf*/, int64_t /*llTotal*/, int64_t /*llDiscount*/,
                                      int32_t /*iCcdCount*/) {}
  virtual void XmlPaymentReversal(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iCoo*/,
                                  const char* /*szReversedName*/, int64_t /*llReversed*/,
                                  const char* /*szEffectiveName*/, int64_t /*llEffective*/) {}
  virtual void XmlLinkedDocument(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iReversal*/,
                                 int32_t /*iReprint*/, int32_t /*iCopy*/, int32_t /*iLinkedCoo*/,
                                 int64_t /*llPurchase*/, int64_t /*llPayment*/, int32_t /*iInstalments*/) {}
  virtual void XmlTextBlock(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, const char* /*szText*/,
                            int32_t /*iCentre*/) {}
  virtual void XmlReading(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                          const stReportTotals& /*totals*/) {}
  virtual void XmlReading(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                          const stReportTotals3& /*totals*/) {}
  virtual void XmlReading(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                          const stReportTotals4& /*totals*/) {}
  virtual void XmlReduction(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                            const stReportTotals& /*totals*/) {}
  virtual void XmlReduction(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                            const stReportTotals3& /*totals*/) {}
  virtual void XmlReduction(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                            const stReportTotals4& /*totals*/) {}
  virtual void XmlMemoryLow(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iFiscal*/,
                            int32_t /*iDetailTape*/) {}

  // ---- Generation 4 only: the layout C forms and the operations only its parser calls ----
  // Movement day, document number and bit first, as above.
  virtual void MirrorDocHeader(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iType*/,
                               const stMirrorDocIdC& /*id*/, const stMirrorConsumerC& /*consumer*/,
                               const stMirrorCountersBC& /*counters*/, int32_t /*iStartDay*/,
                               int32_t /*iStartSeconds*/, int32_t /*iDaylight*/, const char* /*szTitle*/) {}
  virtual void MirrorDocFooter(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iType*/,
                               const stMirrorFooterId& /*id*/, const stMirrorConsumerC& /*consumer*/,
                               int32_t /*iEndDay*/, int32_t /*iEndSeconds*/, int32_t /*iDaylight*/,
                               const char* /*szOperator*/, const char* /*szDocCode*/,
                               const char* /*szGrandTotal*/) {}
  virtual void MirrorExtraCoupon(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                 const stMirrorDocIdC& /*id*/, const stMirrorCountersBC& /*counters*/,
                                 int32_t /*iEndDay*/, int32_t /*iEndSeconds*/, int32_t /*iDaylight*/,
                                 const stMirrorFooterId& /*footer*/) {}
  // Cause, value, the 4-character code and the status.
  virtual void MirrorHardwareBlockC(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iCause*/,
                                    uint32_t /*dwValue*/, const char* /*szCode*/, int32_t /*iStatus*/) {}
  virtual void MirrorItemC(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, const stMirrorItem& /*item*/) {}
  virtual void MirrorItemCancelC(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                 const stMirrorItemCancel& /*cancel*/) {}
  virtual void MirrorNonFiscalItemC(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iItem*/,
                                    const char* /*szName*/, int32_t /*iCounter*/, int64_t /*llValue*/,
                                    int32_t /*iDirection*/) {}
  virtual void MirrorNonFiscalItemCancelC(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                          int32_t /*iItem*/, const char* /*szName*/, int64_t /*llValue*/) {}
  virtual void MirrorPaymentC(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iFiscal*/,
                              const char* /*szName*/, const char* /*szText1*/, const char* /*szText2*/,
                              int64_t /*llAmount*/) {}
  virtual void MirrorPromoMessageC(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                   MfdPromoLines& /*aszLines*/) {}
  virtual void MirrorLinkedDocumentC(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                     int32_t /*iReversal*/, int32_t /*iReprint*/, int32_t /*iCopy*/,
                                     int32_t /*iCoo*/, int64_t /*llTotal*/, int64_t /*llPayment*/,
                                     int32_t /*iInstalments*/, int32_t /*iInstalment*/, const char* /*szTitle*/) {}
  // A rule and the text split at 57 columns.
  virtual void MirrorSeparatedTextC(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                    const char* /*szText*/) {}
  virtual void MirrorRawLineC(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, const char* /*szLine*/) {}
  // The definitive-block notice (bit 0: no document kind selects it).
  virtual void MirrorBlockedNoticeC(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                                    int32_t /*iBlockCode*/) {}
  virtual void XmlDocHeader(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iType*/,
                            const stMirrorDocIdC& /*id*/, const stMirrorConsumerC& /*consumer*/,
                            const stMirrorCountersBC& /*counters*/, int32_t /*iStartDay*/,
                            int32_t /*iStartSeconds*/, int32_t /*iDaylight*/, const char* /*szTitle*/) {}
  virtual void XmlDocFooter(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/, int32_t /*iType*/,
                            const stMirrorFooterId& /*id*/, const stMirrorConsumerC& /*consumer*/,
                            int32_t /*iEndDay*/, int32_t /*iEndSeconds*/, int32_t /*iDaylight*/,
                            const char* /*szOperator*/, const char* /*szDocCode*/,
                            const char* /*szGrandTotal*/) {}
  virtual void XmlExtraCoupon(int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                              const stMirrorDocIdC& /*id*/, const stMirrorCountersBC& /*counters*/,
                              int32_t /*iEndDay*/, int32_t /*iEndSeconds*/, int32_t /*iDaylight*/,
                              const stMirrorFooterId& /*footer*/) {}
  virtual void XmlItemC(int32_t /*iDay*/, int32_t /*iCoo*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                        const stMirrorItem& /*item*/) {}
  virtual void XmlItemCancelC(int32_t /*iCoo*/, int32_t /*iDay*/, int32_t /*iNumber*/, int32_t /*iBit*/,
                              const stMirrorItemCancel& /*cancel*/) {}
};

}  // namespace norvane
