// The file generator's XML record operations: each applies the XML gate (or, for the reading
// sections, the reading bit) and hands its record to the XML coupon writer's handler of the run's
// generation. The writer builds coupons from the default and generation 3 handlers only, so a
// generation 4 run passes nothing to the handlers that come in two forms.
#include "writers/fiscal_file_generator.h"

namespace norvane {

// ---- Document frame ----

void CFiscalFileGenerator::XmlDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                        const stMirrorDocIdA& id, const stMirrorConsumer& consumer,
                                        const stMirrorCountersA& counters, int32_t iDocDay, int32_t iSeconds,
                                        int32_t iDaylight, const char* szHeaderText) {
  // The gate comes first and the || stops there, so a record the gate refuses never reaches
  // bRecordSuits. That order matters because bRecordSuits logs a record of the wrong layout;
  // swapped, it would also log records that were never meant for the XML file.
  if (!bXmlAccepts(iDay, iNumber, iBit) || !bRecordSuits('A', "XmlDocHeader")) return;
  // iDay, iNumber and iBit serve only the gate and are not passed on. The coupon gets its date
  // from iDocDay, so the two day arguments must not be confused: both are int32_t and the compiler
  // accepts a swap.
  objXmlWriter.OnDocHeader(iType, id, consumer, counters, iDocDay, iSeconds,
                           iDaylight, szHeaderText);
}

// The compiler picks among the three overloads by record type, so the layout letter given to
// bRecordSuits must match the types in the signature: stMirrorDocIdB goes with 'B' and with
// OnDocHeaderB. A caller that builds the wrong struct still compiles, and the mismatch is found
// only by the check at run time.
void CFiscalFileGenerator::XmlDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                        const stMirrorDocIdB& id, const stMirrorConsumer& consumer,
                                        const stMirrorCountersBC& counters, int32_t iDocDay, int32_t iSeconds,
                                        int32_t iDaylight, const char* szHeaderText) {
  if (!bXmlAccepts(iDay, iNumber, iBit) || !bRecordSuits('B', "XmlDocHeader")) return;
  objXmlWriter.OnDocHeaderB(iType, id, consumer, counters, iDocDay, iSeconds,
                            iDaylight, szHeaderText);
}

// This overload differs from the layout B one in both the id and the consumer type, while the
// counters type is shared. The parameter names are commented out because only the gate arguments
// are read.
void CFiscalFileGenerator::XmlDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t /*iType*/,
                                        const stMirrorDocIdC& /*id*/, const stMirrorConsumerC& /*consumer*/,
                                        const stMirrorCountersBC& /*counters*/, int32_t /*iDocDay*/,
                                        int32_t /*iSeconds*/, int32_t /*iDaylight*/, const char* /*szHeaderText*/) {
  // Generation 4 starts no coupon; a layout C record in another run is only logged.
  if (bXmlAccepts(iDay, iNumber, iBit)) bRecordSuits('C', "XmlDocHeader");
}

// Layouts A and B share this overload because their footers use the same structs, so the argument
// types cannot tell them apart. The run's layout has to be asked instead, unlike in XmlDocHeader,
// where the types decide.
void CFiscalFileGenerator::XmlDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                        const stMirrorFooterId& footer, const stMirrorConsumer& consumer,
                                        int32_t iDocDay, int32_t iSeconds, int32_t iDaylight,
                                        const char* szOperator, const char* szDocCode, const char* szGrandTotal) {
  if (!bXmlAccepts(iDay, iNumber, iBit)) return;
  // B is tested first and everything else falls to the check for 'A'. In a run with layout 'C',
  // for example, the first test fails, bRecordSuits('A') is asked, and the footer is written only
  // if it returns true. A plain else would send such a footer to the default handler unchecked.
  if (cLayout() == 'B') {
    objXmlWriter.OnDocFooterB(iType, footer, consumer, iDocDay, iSeconds, iDaylight, szOperator,
                              szDocCode, szGrandTotal, m_iGenerationCode);
  } else if (bRecordSuits('A', "XmlDocFooter")) {
    // Both footer handlers also take m_iGenerationCode, which comes from the generator and not
    // from the record, so it must be set before the first footer arrives.
    objXmlWriter.OnDocFooter(iType, footer, consumer, iDocDay, iSeconds, iDaylight, szOperator,
                             szDocCode, szGrandTotal, m_iGenerationCode);
  }
}

// Only the consumer type separates this overload from the one above; the footer id struct is the
// same for all three layouts. Changing the consumer parameter here to stMirrorConsumer would make
// the two signatures identical and break the build.
void CFiscalFileGenerator::XmlDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t /*iType*/,
                                        const stMirrorFooterId& /*footer*/, const stMirrorConsumerC& /*consumer*/,
                                        int32_t /*iDocDay*/, int32_t /*iSeconds*/, int32_t /*iDaylight*/,
                                        const char* /*szOperator*/, const char* /*szDocCode*/,
                                        const char* /*szGrandTotal*/) {
  // The result of bRecordSuits is dropped on purpose: no handler follows, and the call is made
  // only for its logging.
  if (bXmlAccepts(iDay, iNumber, iBit)) bRecordSuits('C', "XmlDocFooter");
}

// ---- Notices ----

void CFiscalFileGenerator::XmlPowerFail(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iEventDay,
                                        int32_t iSeconds) {
  // The notices have one handler form each, so no layout is checked here and an accepted record is
  // forwarded in every run, whatever its generation.
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnPowerFail(iEventDay, iSeconds);
}

void CFiscalFileGenerator::XmlRecovery(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iStarted) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnRecovery(iStarted);
}

// The event number travels beside the block code as a separate value; the gate's iNumber is a
// different argument and stays behind.
void CFiscalFileGenerator::XmlHardwareBlock(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                            uint32_t dwCode, const char* szText, int32_t iEventNumber) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnHardwareBlock(iType, dwCode, szText, iEventNumber);
}

void CFiscalFileGenerator::XmlMemoryLow(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                        int32_t iDetailTape) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnMemoryLow(iFiscal, iDetailTape);
}

// An extra coupon arrives as one record holding id, counters and footer together, so a single
// handler call receives what an ordinary document spreads over XmlDocHeader and XmlDocFooter.
void CFiscalFileGenerator::XmlExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdA& id,
                                          const stMirrorCountersA& counters, int32_t iDocDay, int32_t iSeconds,
                                          int32_t iDaylight, const stMirrorFooterId& footer) {
  if (!bXmlAccepts(iDay, iNumber, iBit) || !bRecordSuits('A', "XmlExtraCoupon")) return;
  objXmlWriter.OnExtraCoupon(id, counters, iDocDay, iSeconds, iDaylight, footer);
}

// The counters struct is shared with the layout C overload, so the id type alone decides which of
// the two is called.
void CFiscalFileGenerator::XmlExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdB& id,
                                          const stMirrorCountersBC& counters, int32_t iDocDay, int32_t iSeconds,
                                          int32_t iDaylight, const stMirrorFooterId& footer) {
  if (!bXmlAccepts(iDay, iNumber, iBit) || !bRecordSuits('B', "XmlExtraCoupon")) return;
  objXmlWriter.OnExtraCouponB(id, counters, iDocDay, iSeconds, iDaylight, footer);
}

// Nothing is written for this record type; once past the gate it goes only to the layout check.
// The unused parameters must stay, since the id type is what steers a layout C call here.
void CFiscalFileGenerator::XmlExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit,
                                          const stMirrorDocIdC& /*id*/, const stMirrorCountersBC& /*counters*/,
                                          int32_t /*iDocDay*/, int32_t /*iSeconds*/, int32_t /*iDaylight*/,
                                          const stMirrorFooterId& /*footer*/) {
  if (bXmlAccepts(iDay, iNumber, iBit)) bRecordSuits('C', "XmlExtraCoupon");
}

// ---- Items ----

void CFiscalFileGenerator::XmlItem(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit,
                                   const stMirrorItem& item) {
  // The coupon number sits between iDay and iNumber in XmlItem and XmlItemB, but comes first in
  // the cancel, discount and surcharge methods. All are int32_t, so a call copied from one to the
  // other compiles with its numbers swapped and the gate then tests the wrong values.
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnItem(iCoo, item);
}

// Item records have the same struct in every layout, so overloads cannot separate them and the
// method name carries the letter. No run layout is checked here: the caller must choose XmlItem,
// XmlItemB or XmlItemC to fit the run.
void CFiscalFileGenerator::XmlItemB(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit,
                                    const stMirrorItem& item) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnItemB(iCoo, item);
}

// Empty by design, so that callers can name a layout C method like the other two. It does not ask
// the gate or log anything, unlike the layout C overloads elsewhere in this group of operations.
void CFiscalFileGenerator::XmlItemC(int32_t, int32_t, int32_t, int32_t, const stMirrorItem&) {}

void CFiscalFileGenerator::XmlItemCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                         const stMirrorItemCancel& cancel) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnItemCancel(iCoo, cancel);
}

// Like XmlItemB, this trusts the caller's choice of name; calling it in a layout A run would reach
// the B handler with no check in between.
void CFiscalFileGenerator::XmlItemCancelB(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                          const stMirrorItemCancel& cancel) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnItemCancelB(iCoo, cancel);
}

// Does nothing, matching XmlItemC, so neither an item nor its cancellation reaches the writer by
// the C names.
void CFiscalFileGenerator::XmlItemCancelC(int32_t, int32_t, int32_t, int32_t, const stMirrorItemCancel&) {}

void CFiscalFileGenerator::XmlItemDiscount(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                           int32_t iPercent, int64_t llValue) {
  // The percentage and the value are both forwarded as received; nothing here derives one from the
  // other or checks that they agree.
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnItemDiscount(iCoo, iItem, iPercent, llValue);
}

void CFiscalFileGenerator::XmlItemSurcharge(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                            int32_t iItem, int32_t iPercent, int64_t llValue) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnItemSurcharge(iCoo, iItem, iPercent, llValue);
}

// A cancelled discount is identified by its item number and value only. There is no percentage
// parameter, so the writer cannot get it from this call.
void CFiscalFileGenerator::XmlItemDiscountCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                                 int32_t iItem, int64_t llValue) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnItemDiscountCancel(iCoo, iItem, llValue);
}

void CFiscalFileGenerator::XmlItemSurchargeCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                                  int32_t iItem, int64_t llValue) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnItemSurchargeCancel(iCoo, iItem, llValue);
}

// Passes on just the coupon number. XmlCouponCancellation is a separate record that leads to a
// different handler and carries totals, so the two are not interchangeable.
void CFiscalFileGenerator::XmlCouponCancelled(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnCouponCancelled(iCoo);
}

void CFiscalFileGenerator::XmlAliquotaLegend(int32_t iDay, int32_t iNumber, int32_t iBit,
                                             const MirrorLegend& aszLegend) {
  if (!bXmlAccepts(iDay, iNumber, iBit)) return;
  // Two separate tests rather than an if and else: a run that is neither A nor B matches none and
  // the legend is dropped silently, with no call to bRecordSuits and so no log entry. The footer
  // methods differ here, since they ask the check for any layout other than B.
  if (cLayout() == 'A') objXmlWriter.OnAliquotaLegend(aszLegend);
  if (cLayout() == 'B') objXmlWriter.OnAliquotaLegendB(aszLegend);
}

// The non-fiscal item operations take no coupon number, so the writer must place these entries in
// whatever document it has in hand.
void CFiscalFileGenerator::XmlNonFiscalItem(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                            const char* szName, int32_t iCounter, int64_t llValue) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnNonFiscalItem(iItem, szName, iCounter, llValue);
}

void CFiscalFileGenerator::XmlNonFiscalItemCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                                  const char* szName, int64_t llValue) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnNonFiscalItemCancel(iItem, szName, llValue);
}

void CFiscalFileGenerator::XmlNonFiscalItemDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                                    int32_t iPercent, int64_t llValue) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnNonFiscalItemDiscount(iItem, iPercent, llValue);
}

void CFiscalFileGenerator::XmlNonFiscalItemSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                                     int32_t iPercent, int64_t llValue) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnNonFiscalItemSurcharge(iItem, iPercent, llValue);
}

void CFiscalFileGenerator::XmlNonFiscalItemDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                          int32_t iItem, int64_t llValue) {
  // As with coupon items, the cancellation names the item and the value but no percentage.
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnNonFiscalItemDiscountCancel(iItem, llValue);
}

void CFiscalFileGenerator::XmlNonFiscalItemSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                           int32_t iItem, int64_t llValue) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnNonFiscalItemSurchargeCancel(iItem, llValue);
}

// The handler takes no arguments: the call itself is the whole message.
void CFiscalFileGenerator::XmlVoucherCancelled(int32_t iDay, int32_t iNumber, int32_t iBit) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnVoucherCancelled();
}

// ---- Totals, payments and messages ----

void CFiscalFileGenerator::XmlTotal(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                    int64_t llTotal) {
  if (!bXmlAccepts(iDay, iNumber, iBit)) return;
  // The layout picks the handler and the values are the same for both forms. With layout 'B' the
  // first test fails and only OnTotalB runs; with 'C' both fail and the total is left out.
  if (cLayout() == 'A') objXmlWriter.OnTotal(iCoo, iFiscal, llTotal);
  if (cLayout() == 'B') objXmlWriter.OnTotalB(iCoo, iFiscal, llTotal);
}

void CFiscalFileGenerator::XmlSubtotal(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                       int64_t llSubtotal) {
  if (!bXmlAccepts(iDay, iNumber, iBit)) return;
  // Follows the same rule as XmlTotal, so adding a layout means adding a line in both, or one of
  // the two figures would be missing from its coupons.
  if (cLayout() == 'A') objXmlWriter.OnSubtotal(iCoo, iFiscal, llSubtotal);
  if (cLayout() == 'B') objXmlWriter.OnSubtotalB(iCoo, iFiscal, llSubtotal);
}

void CFiscalFileGenerator::XmlChange(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                     int64_t llChange) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnChange(iCoo, iFiscal, llChange);
}

// Unlike the other amounts in this section, the sum carries no coupon number, only the fiscal flag
// and the amount.
void CFiscalFileGenerator::XmlSum(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnSum(iFiscal, llAmount);
}

void CFiscalFileGenerator::XmlPayment(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                      const char* szName, const char* szText1, const char* szText2,
                                      int64_t llAmount) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnPayment(iCoo, iFiscal, szName, szText1, szText2, llAmount);
}

// The lines are taken by non-const reference, so callers need an array of their own that may be
// changed; a const array or a temporary will not compile.
void CFiscalFileGenerator::XmlPromoMessage(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                           MirrorPromoLines& aszLines) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnPromoMessage(iCoo, aszLines);
}

void CFiscalFileGenerator::XmlPromoMessageExtra(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szLine9,
                                                const char* szLine10) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnPromoMessageExtra(szLine9, szLine10);
}

// The discount has an extra iIcms argument just before the percentage, which the surcharge lacks.
// Because both are int32_t, check the argument order when copying a call between the two.
void CFiscalFileGenerator::XmlSubtotalDiscount(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                               int32_t iFiscal, int32_t iIcms, int32_t iPercent, int64_t llValue) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnSubtotalDiscount(iCoo, iFiscal, iIcms, iPercent, llValue);
}

void CFiscalFileGenerator::XmlSubtotalSurcharge(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                                int32_t iFiscal, int32_t iPercent, int64_t llValue) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnSubtotalSurcharge(iCoo, iFiscal, iPercent, llValue);
}

void CFiscalFileGenerator::XmlSubtotalDiscountCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                                     int32_t iFiscal, int64_t llValue) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnSubtotalDiscountCancel(iCoo, iFiscal, llValue);
}

void CFiscalFileGenerator::XmlSubtotalSurchargeCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                                      int32_t iFiscal, int64_t llValue) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnSubtotalSurchargeCancel(iCoo, iFiscal, llValue);
}

void CFiscalFileGenerator::XmlTextBlock(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szText,
                                        int32_t iCentre) {
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnTextBlock(szText, iCentre);
}

// ---- Cancellations and linked documents ----

void CFiscalFileGenerator::XmlCouponCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo,
                                                 int32_t iCcf, int64_t llTotal, int64_t llDiscount,
                                                 int32_t iCcdCount) {
  // Here iCoo follows the gate arguments and is forwarded as data of the record; the gate itself
  // still sees only the first three arguments.
  if (bXmlAccepts(iDay, iNumber, iBit)) objXmlWriter.OnCouponCancellation(iCoo, iCcf, llTotal, llDiscount, iCcdCount);
}

void CFiscalFileGenerator::XmlVoucherCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo,
                                                  int32_t iGnf, int64_t llTotal, int64_t llDiscount,
                                                  int32_t iCcdCount) {
  if (!bXmlAccepts(iDay, iNumber, iBit)) return;
  // Vouchers have two handler forms, while the coupon cancellation above has one. A layout C run
  // therefore still forwards cancelled coupons but drops cancelled vouchers.
  if (cLayout() == 'A') objXmlWriter.OnVoucherCancellation(iCoo, iGnf, llTotal, llDiscount, iCcdCount);
  if (cLayout() == 'B') objXmlWriter.OnVoucherCancellationB(iCoo, iGnf, llTotal, llDiscount, iCcdCount);
}

void CFiscalFileGenerator::XmlPaymentReversal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo,
                                              const char* szReversedName, int64_t llReversed,
                                              const char* szEffectiveName, int64_t llEffective) {
  if (bXmlAccepts(iDay, iNumber, iBit)) {
    // The reversed payment goes first and the effective one second, each as a name and an amount.
    // The pairs have the same types, so swapping them would compile and reverse the meaning of the
    // record.
    objXmlWriter.OnPaymentReversal(iCoo, szReversedName, llReversed, szEffectiveName, llEffective);
  }
}

void CFiscalFileGenerator::XmlLinkedDocument(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal,
                                             int32_t iReprint, int32_t iCopy, int32_t iCoo, int64_t llPurchase,
                                             int64_t llPayment, int32_t iInstalments) {
  if (bXmlAccepts(iDay, iNumber, iBit)) {
    objXmlWriter.OnLinkedDocument(iReversal, iReprint, iCopy, iCoo, llPurchase, llPayment, iInstalments);
  }
}

// ---- X reading and Z reduction ----

void CFiscalFileGenerator::XmlReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals& totals) {
  // The three report structs are distinct types, so the overload fixes the layout at compile time
  // and the run is then checked against it. This condition is the positive form of the test in
  // XmlDocHeader, with the same order of gate before layout check.
  if (bXmlAccepts(iDay, iNumber, iBit) && bRecordSuits('A', "XmlReading")) objXmlWriter.OnReading(totals);
}

void CFiscalFileGenerator::XmlReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals3& totals) {
  if (bXmlAccepts(iDay, iNumber, iBit) && bRecordSuits('B', "XmlReading")) objXmlWriter.OnReadingB(totals);
}

// The totals parameter has no name because it is never read; its type only selects this overload.
void CFiscalFileGenerator::XmlReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals4&) {
  if (bXmlAccepts(iDay, iNumber, iBit)) bRecordSuits('C', "XmlReading");
}

// Reductions mirror the readings type for type but end in their own handlers, so a change to one
// set of report structs touches both groups.
void CFiscalFileGenerator::XmlReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals& totals) {
  if (bXmlAccepts(iDay, iNumber, iBit) && bRecordSuits('A', "XmlReduction")) objXmlWriter.OnReduction(totals);
}

void CFiscalFileGenerator::XmlReduction(int32_t iDay, int32_t iNumber, int32_t iBit,
                                        const stReportTotals3& totals) {
  if (bXmlAccepts(iDay, iNumber, iBit) && bRecordSuits('B', "XmlReduction")) objXmlWriter.OnReductionB(totals);
}

void CFiscalFileGenerator::XmlReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals4&) {
  if (bXmlAccepts(iDay, iNumber, iBit)) bRecordSuits('C', "XmlReduction");
}

// ---- Fiscal-memory reading ----

void CFiscalFileGenerator::XmlLmfReduction(int32_t iDay, int32_t iNumber, int32_t iBit,
                                           const stLmfReduction& rReduction) {
  // The handlers take a pointer, and this one is never null because it comes from a reference. It
  // points at the caller's own record and not at a copy, so it is good only for as long as that
  // record lives.
  const stLmfReduction* pReduction = &rReduction;
  // Single reductions and month totals are tied to a day and number and so go through the full
  // gate. The sections that describe the whole reading have no day of their own and test just the
  // bit.
  if (!bXmlAccepts(iDay, iNumber, iBit)) return;
  // Layouts A and B share stLmfReduction, so the run's layout chooses the handler, with anything
  // other than B passing through the check for 'A' as in XmlDocFooter.
  if (cLayout() == 'B') {
    objXmlWriter.OnLmfReductionB(pReduction);
  } else if (bRecordSuits('A', "XmlLmfReduction")) {
    objXmlWriter.OnLmfReduction(pReduction);
  }
}

void CFiscalFileGenerator::XmlLmfReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stLmfReductionC&) {
  if (bXmlAccepts(iDay, iNumber, iBit)) bRecordSuits('C', "XmlLmfReduction");
}

// Works as XmlLmfReduction does, on month totals; layout C has its own struct and overload here
// too.
void CFiscalFileGenerator::XmlLmfMonthTotal(int32_t iDay, int32_t iNumber, int32_t iBit,
                                            const stLmfMonthTotal& rTotal) {
  const stLmfMonthTotal* pTotal = &rTotal;
  if (!bXmlAccepts(iDay, iNumber, iBit)) return;
  if (cLayout() == 'B') {
    objXmlWriter.OnLmfMonthTotalB(pTotal);
  } else if (bRecordSuits('A', "XmlLmfMonthTotal")) {
    objXmlWriter.OnLmfMonthTotal(pTotal);
  }
}

void CFiscalFileGenerator::XmlLmfMonthTotal(int32_t iDay, int32_t iNumber, int32_t iBit, const stLmfMonthTotalC&) {
  if (bXmlAccepts(iDay, iNumber, iBit)) bRecordSuits('C', "XmlLmfMonthTotal");
}

// The second and third numbers are unnamed and ignored. The range printed in the header comes from
// m_iRangeStart, m_iRangeEnd and m_iRangeKind, so those members must hold the run's range before
// this is called.
void CFiscalFileGenerator::XmlLmfHeader(int32_t iBit, int32_t, int32_t, int32_t iGnf, int32_t iCrz, int32_t iCro,
                                        int32_t iCfd, int32_t iSimplified) {
  // This compares for equality and does not mask: a value that combined the memory reading bit
  // with another one would be refused. Callers must pass the single bit.
  if (iBit != kDocBitMemoryReading) return;
  objXmlWriter.OnLmfHeader(m_iRangeStart, m_iRangeEnd, iGnf, iCrz, iCro, iCfd, iSimplified, m_iRangeKind);
}

void CFiscalFileGenerator::XmlLmfRestarts(int32_t iBit, const stLmfRestarts& rRestarts) {
  const stLmfRestarts* pRestarts = &rRestarts;
  if (iBit != kDocBitMemoryReading) return;
  // Restarts that are not for layout B must pass the check for 'A', so a mismatch is logged
  // instead of vanishing.
  if (cLayout() == 'B') {
    objXmlWriter.OnLmfRestartsB(pRestarts);
  } else if (bRecordSuits('A', "XmlLmfRestarts")) {
    objXmlWriter.OnLmfRestarts(pRestarts);
  }
}

void CFiscalFileGenerator::XmlLmfRestarts(int32_t iBit, const stLmfRestartsC&) {
  if (iBit == kDocBitMemoryReading) bRecordSuits('C', "XmlLmfRestarts");
}

void CFiscalFileGenerator::XmlLmfDetailTapes(int32_t iBit, const stLmfDetailTapes& rTapes) {
  const stLmfDetailTapes* pTapes = &rTapes;
  if (iBit != kDocBitMemoryReading) return;
  // Detail tapes, users and general data have one struct for all layouts and no layout C overload,
  // so a C run is an expected case here: both tests fail and nothing is written or logged.
  if (cLayout() == 'A') objXmlWriter.OnLmfDetailTapes(pTapes);
  if (cLayout() == 'B') objXmlWriter.OnLmfDetailTapesB(pTapes);
}

void CFiscalFileGenerator::XmlLmfUsers(int32_t iBit, const stLmfUser (&aUsers)[kLmfUsers]) {
  // A pointer to the whole array, not to its first element, so the count kLmfUsers stays in the
  // type and an array of another size will not compile.
  const stLmfUser (*pUsers)[kLmfUsers] = &aUsers;
  if (iBit != kDocBitMemoryReading) return;
  if (cLayout() == 'A') objXmlWriter.OnLmfUsers(pUsers);
  if (cLayout() == 'B') objXmlWriter.OnLmfUsersB(pUsers);
}

// Takes no bit and no day, so it forwards whenever it is called. The caller decides whether the
// heading belongs in the output, and should do so by the same condition as for the reductions
// listed under it.
void CFiscalFileGenerator::XmlLmfReductionsHeader(int32_t iUser, int32_t iContinued) {
  objXmlWriter.OnLmfReductionsHeader(iUser, iContinued);
}

void CFiscalFileGenerator::XmlLmfPeriodTotal(int32_t iBit, const stLmfPeriodTotal& rTotal) {
  const stLmfPeriodTotal* pTotal = &rTotal;
  if (iBit != kDocBitMemoryReading) return;
  // Same choice as in XmlLmfRestarts: B directly, anything else through the check for 'A'.
  if (cLayout() == 'B') {
    objXmlWriter.OnLmfPeriodTotalB(pTotal);
  } else if (bRecordSuits('A', "XmlLmfPeriodTotal")) {
    objXmlWriter.OnLmfPeriodTotal(pTotal);
  }
}

// Only the logging check runs for this struct, and only when the bit is that of the memory
// reading.
void CFiscalFileGenerator::XmlLmfPeriodTotal(int32_t iBit, const stLmfPeriodTotalC&) {
  if (iBit == kDocBitMemoryReading) bRecordSuits('C', "XmlLmfPeriodTotal");
}

void CFiscalFileGenerator::XmlLmfGeneralData(int32_t iBit, const stLmfGeneralData& rData) {
  const stLmfGeneralData* pData = &rData;
  if (iBit != kDocBitMemoryReading) return;
  // The last reading section, dropped without a log entry in a run that is neither A nor B, as
  // with the detail tapes.
  if (cLayout() == 'A') objXmlWriter.OnLmfGeneralData(pData);
  if (cLayout() == 'B') objXmlWriter.OnLmfGeneralDataB(pData);
}

// Returns the writer's own result unchanged, so callers must read it by the rules of
// objXmlWriter.Open. The record operations above do not test whether this was called or succeeded.
int32_t CFiscalFileGenerator::XmlOpen(const char* szPath) { return objXmlWriter.Open(szPath); }

}  // namespace norvane
