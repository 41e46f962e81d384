// The file generator's mirror record operations: each applies the mirror's test and calls the
// renderer of its record in the run's layout (A, B for generation code 3, C for code 4).
#include "frame/library_log.h"
#include "mirror/mirror_cancellations.h"
#include "mirror/mirror_items.h"
#include "mirror/mirror_lmf.h"
#include "mirror/mirror_notices.h"
#include "mirror/mirror_report_body.h"
#include "mirror/mirror_totals.h"
#include "writers/fiscal_file_generator.h"

namespace norvane {

// Worked out from m_iGenerationCode on each call, so nothing has to be kept in step with it. Any
// code other than 3 or 4 counts as layout A; a further layout needs a case here and in each
// operation that branches on the letter.
char CFiscalFileGenerator::cLayout() const {
  if (m_iGenerationCode == 3) return 'B';
  if (m_iGenerationCode == 4) return 'C';
  return 'A';
}

// Guards the operations whose record type belongs to one layout. On false the caller must not
// render: with generation code 3 a record of layout C is logged with the letters C and B and the
// code 3, and nothing reaches the mirror.
bool CFiscalFileGenerator::bRecordSuits(char cRecord, const char* szOperation) const {
  if (cRecord == cLayout()) return true;
  // The accented letters are single Latin-1 bytes. A hex escape swallows every hex digit that
  // follows it, so a letter from a to f right after one would need the string split there; the o
  // used here ends it.
  LibraryLogOddity("Gerador de arquivos: %s recebeu um registro do leiaute %c numa execu\xE7\xE3o do leiaute %c (gera\xE7\xE3o %d); "
              "n\xE3o gravado",
              szOperation, cRecord, cLayout(), static_cast<int>(m_iGenerationCode));
  return false;
}

// ---- Document frame ----

void CFiscalFileGenerator::MirrorDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                           const stMirrorDocIdA& id, const stMirrorConsumer& consumer,
                                           const stMirrorCountersA& counters, int32_t iDocDay, int32_t iSeconds,
                                           int32_t iDaylight, const char* szHeaderText) {
  // The document gate comes first, and && stops there when it fails, so a document that the mirror
  // leaves out does not log a layout mismatch.
  if (!bMirrorDocument(iDay, iNumber, iBit) || !bRecordSuits('A', "MirrorDocHeader")) return;
  // The records travel as addresses of the caller's objects, while the day and time passed on are
  // the document's own, iDocDay and iSeconds, not the iDay used by the gate.
  m_mirror.RenderDocHeaderA(iType, &id, &consumer, &counters, iDocDay, iSeconds, iDaylight, szHeaderText);
}

// The overload is chosen at compile time from the record types, and the letter given to
// bRecordSuits must match that choice: stMirrorDocIdB goes with 'B' and RenderDocHeaderB.
void CFiscalFileGenerator::MirrorDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                           const stMirrorDocIdB& id, const stMirrorConsumer& consumer,
                                           const stMirrorCountersBC& counters, int32_t iDocDay, int32_t iSeconds,
                                           int32_t iDaylight, const char* szHeaderText) {
  if (!bMirrorDocument(iDay, iNumber, iBit) || !bRecordSuits('B', "MirrorDocHeader")) return;
  m_mirror.RenderDocHeaderB(iType, &id, &consumer, &counters, iDocDay, iSeconds, iDaylight, szHeaderText);
}

// Layout C shares its counters type with layout B, so the identification and consumer types are
// what tell this overload from the one above.
void CFiscalFileGenerator::MirrorDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                           const stMirrorDocIdC& id, const stMirrorConsumerC& consumer,
                                           const stMirrorCountersBC& counters, int32_t iDocDay, int32_t iSeconds,
                                           int32_t iDaylight, const char* szHeaderText) {
  // The overload tells which layout the record has, not which one the run has; this test compares
  // the two at run time.
  if (!bMirrorDocument(iDay, iNumber, iBit) || !bRecordSuits('C', "MirrorDocHeader")) return;
  m_mirror.RenderDocHeaderC(iType, &id, &consumer, &counters, iDocDay, iSeconds, iDaylight, szHeaderText);
}

// Layouts A and B use the same footer and consumer types, so the overload cannot tell them apart
// and the renderer is picked from the run's layout instead.
void CFiscalFileGenerator::MirrorDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                           const stMirrorFooterId& footer, const stMirrorConsumer& consumer,
                                           int32_t iDocDay, int32_t iSeconds, int32_t iDaylight,
                                           const char* szOperator, const char* szDocCode,
                                           const char* szGrandTotal) {
  if (!bMirrorDocument(iDay, iNumber, iBit)) return;
  // B is tried first and the rest goes through bRecordSuits('A'). A run in layout C that comes
  // here with the older consumer record is therefore logged as an A record and not rendered.
  if (cLayout() == 'B') {
    m_mirror.RenderDocFooterB(iType, &footer, &consumer, iDocDay, iSeconds, iDaylight, szOperator, szDocCode,
                              szGrandTotal);
  } else if (bRecordSuits('A', "MirrorDocFooter")) {
    m_mirror.RenderDocFooterA(iType, &footer, &consumer, iDocDay, iSeconds, iDaylight, szOperator, szDocCode,
                              szGrandTotal);
  }
}

// stMirrorConsumerC is the one parameter type that differs from the overload above. Passing the
// other consumer record selects that overload, which refuses it in a layout C run.
void CFiscalFileGenerator::MirrorDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                           const stMirrorFooterId& footer, const stMirrorConsumerC& consumer,
                                           int32_t iDocDay, int32_t iSeconds, int32_t iDaylight,
                                           const char* szOperator, const char* szDocCode,
                                           const char* szGrandTotal) {
  if (!bMirrorDocument(iDay, iNumber, iBit) || !bRecordSuits('C', "MirrorDocFooter")) return;
  m_mirror.RenderDocFooterC(iType, &footer, &consumer, iDocDay, iSeconds, iDaylight, szOperator, szDocCode,
                            szGrandTotal);
}

// ---- Notices ----

void CFiscalFileGenerator::MirrorPowerFail(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iEventDay,
                                           int32_t iSeconds) {
  // Two days are in play: iDay belongs to the document and is used by the gate, iEventDay and
  // iSeconds belong to the event and go to the renderer.
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderPowerFail(m_mirror, iEventDay, iSeconds);
}

// The text depends on iStarted, which goes to the renderer unchanged; there is one renderer for
// all three layouts.
void CFiscalFileGenerator::MirrorRecovery(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iStarted) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderRecovery(m_mirror, iStarted);
}

// The three hardware block operations take the same plain parameters, so there is no record type
// to check. The caller picks the layout by the name it calls, and the run's layout is not
// consulted.
void CFiscalFileGenerator::MirrorHardwareBlock(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                               uint32_t dwCode, const char* szText, int32_t iEventNumber) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderHardwareBlock(m_mirror, iType, dwCode, szText, iEventNumber);
}

// Goes to the B renderer whatever cLayout() says, so it is to be called for records of a layout B
// run.
void CFiscalFileGenerator::MirrorHardwareBlockB(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                                uint32_t dwCode, const char* szText, int32_t iEventNumber) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderHardwareBlockB(m_mirror, iType, dwCode, szText, iEventNumber);
}

// Same rule for layout C. iEventNumber is the event's own number; iNumber serves the gate alone.
void CFiscalFileGenerator::MirrorHardwareBlockC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                                uint32_t dwCode, const char* szText, int32_t iEventNumber) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderHardwareBlockC(m_mirror, iType, dwCode, szText, iEventNumber);
}

// Here the operation chooses the renderer itself, so the caller needs no separate name for layout
// C.
void CFiscalFileGenerator::MirrorMemoryLow(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                           int32_t iDetailTape) {
  if (!bMirrorDocument(iDay, iNumber, iBit)) return;
  // Only C has its own form of this notice; A and B share the other renderer, and both take the
  // two flags in the same order.
  if (cLayout() == 'C') {
    RenderMemoryLowC(m_mirror, iFiscal, iDetailTape);
  } else {
    RenderMemoryLow(m_mirror, iFiscal, iDetailTape);
  }
}

// Replaces the common gate with its own tests, in order: a zero mask or a suspended mirror ends it
// at once, then the range is checked. A change to the common gate does not reach this operation by
// itself.
void CFiscalFileGenerator::MirrorBlockedNoticeC(int32_t iDay, int32_t iNumber, int32_t /*iBit*/,
                                                int32_t iBlockCode) {
  // The parser passes bit 0, so the document-kind test of the gate is left out.
  if (m_iMirrorMask == 0 || m_bSuspended) return;
  // The outcome of bInRangeValue for the number is handed to bInRange as 1 or 0, and a result of 0
  // from bInRange leaves the notice out.
  if (bInRange(iDay, iNumber, bInRangeValue(iNumber) ? 1 : 0) == 0) return;
  RenderBlockedNoticeC(m_mirror, iBlockCode);
}

// An extra coupon is rendered by one call that takes the identification, counters and footer
// together, with no consumer record and no header text.
void CFiscalFileGenerator::MirrorExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit,
                                             const stMirrorDocIdA& id, const stMirrorCountersA& counters,
                                             int32_t iDocDay, int32_t iSeconds, int32_t iDaylight,
                                             const stMirrorFooterId& footer) {
  if (!bMirrorDocument(iDay, iNumber, iBit) || !bRecordSuits('A', "MirrorExtraCoupon")) return;
  RenderExtraCouponA(m_mirror, &id, &counters, iDocDay, iSeconds, iDaylight, &footer);
}

// The B identification selects this overload; the footer type is the same in all three, so it
// plays no part in the choice.
void CFiscalFileGenerator::MirrorExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit,
                                             const stMirrorDocIdB& id, const stMirrorCountersBC& counters,
                                             int32_t iDocDay, int32_t iSeconds, int32_t iDaylight,
                                             const stMirrorFooterId& footer) {
  if (!bMirrorDocument(iDay, iNumber, iBit) || !bRecordSuits('B', "MirrorExtraCoupon")) return;
  RenderExtraCouponB(m_mirror, &id, &counters, iDocDay, iSeconds, iDaylight, &footer);
}

// B and C share the counters type here too, so stMirrorDocIdC alone separates this overload from
// the one before it.
void CFiscalFileGenerator::MirrorExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit,
                                             const stMirrorDocIdC& id, const stMirrorCountersBC& counters,
                                             int32_t iDocDay, int32_t iSeconds, int32_t iDaylight,
                                             const stMirrorFooterId& footer) {
  // The operation name is passed as text because the log line needs it; the three overloads give
  // the same name, and the record's letter in the message tells them apart.
  if (!bMirrorDocument(iDay, iNumber, iBit) || !bRecordSuits('C', "MirrorExtraCoupon")) return;
  RenderExtraCouponC(m_mirror, &id, &counters, iDocDay, iSeconds, iDaylight, &footer);
}

// ---- Items ----

void CFiscalFileGenerator::MirrorItem(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) {
  // The three item operations share stMirrorItem, so the type does not reveal the layout and the
  // name called decides it.
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderItem(m_mirror, item);
}

// No bRecordSuits call stands here, so the caller must keep this one for runs in layout B.
void CFiscalFileGenerator::MirrorItemB(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderItemB(m_mirror, item);
}

// The layout C counterpart: same gate, same record, and again the caller answers for the match
// with the run.
void CFiscalFileGenerator::MirrorItemC(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderItemC(m_mirror, item);
}

// The cancelled item's data arrives complete in the record; nothing is looked up from an earlier
// MirrorItem call.
void CFiscalFileGenerator::MirrorItemCancel(int32_t iDay, int32_t iNumber, int32_t iBit,
                                            const stMirrorItemCancel& cancel) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderItemCancel(m_mirror, cancel);
}

// As with the items, the letter in the name is the only choice of layout, since the three
// cancellations take the same record type.
void CFiscalFileGenerator::MirrorItemCancelB(int32_t iDay, int32_t iNumber, int32_t iBit,
                                             const stMirrorItemCancel& cancel) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderItemCancelB(m_mirror, cancel);
}

// Adding a field to stMirrorItemCancel reaches this renderer and the two others, as all of them
// read the one type.
void CFiscalFileGenerator::MirrorItemCancelC(int32_t iDay, int32_t iNumber, int32_t iBit,
                                             const stMirrorItemCancel& cancel) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderItemCancelC(m_mirror, cancel);
}

// The percentage and the value are both passed as given; neither is worked out from the other
// here, so the caller must supply a pair that agrees.
void CFiscalFileGenerator::MirrorItemDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                              int32_t iPercent, int64_t llValue) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderItemDiscount(m_mirror, iItem, iPercent, llValue);
}

// Takes the same arguments as the discount in the same order, so a mix-up of the two operations
// would compile; the direction lies only in the renderer called.
void CFiscalFileGenerator::MirrorItemSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                               int32_t iPercent, int64_t llValue) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderItemSurcharge(m_mirror, iItem, iPercent, llValue);
}

// A cancelled discount carries the item and the value but no percentage, so the caller gives the
// amount and not the rate.
void CFiscalFileGenerator::MirrorItemDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                                    int64_t llValue) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderItemDiscountCancel(m_mirror, iItem, llValue);
}

// Kept apart from the discount cancellation because the arguments are identical and carry no sign
// of which of the two was undone.
void CFiscalFileGenerator::MirrorItemSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                                     int64_t llValue) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderItemSurchargeCancel(m_mirror, iItem, llValue);
}

// Has no data besides the gate's three values, so the renderer receives nothing but the mirror
// itself.
void CFiscalFileGenerator::MirrorCouponCancelled(int32_t iDay, int32_t iNumber, int32_t iBit) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderCouponCancelled(m_mirror);
}

void CFiscalFileGenerator::MirrorAliquotaLegend(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                const MirrorLegend& aszLegend) {
  if (!bMirrorDocument(iDay, iNumber, iBit)) return;
  // The split differs from that of the low memory notice: here B has its own form, while C shares
  // the renderer used for A.
  if (cLayout() == 'B') {
    RenderAliquotaLegendB(m_mirror, aszLegend);
  } else {
    RenderAliquotaLegend(m_mirror, aszLegend);
  }
}

// Covers the form without a direction. iItem and iCounter are both int32_t and stand on either
// side of the name, which keeps them from being swapped unnoticed.
void CFiscalFileGenerator::MirrorNonFiscalItem(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                               const char* szName, int32_t iCounter, int64_t llValue) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderNonFiscalItem(m_mirror, iItem, szName, iCounter, llValue);
}

// Layout C adds iDirection as the last argument; that extra parameter is why it is an operation of
// its own and not a branch on cLayout().
void CFiscalFileGenerator::MirrorNonFiscalItemC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                                const char* szName, int32_t iCounter, int64_t llValue,
                                                int32_t iDirection) {
  if (bMirrorDocument(iDay, iNumber, iBit)) {
    RenderNonFiscalItemC(m_mirror, iItem, szName, iCounter, llValue, iDirection);
  }
}

// The item is named again by the caller, so the cancellation can be rendered without searching for
// the earlier item.
void CFiscalFileGenerator::MirrorNonFiscalItemCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                                     const char* szName, int64_t llValue) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderNonFiscalItemCancel(m_mirror, iItem, szName, llValue);
}

// Same arguments as the operation above but another renderer, so the caller's choice of name has
// to follow the run's layout.
void CFiscalFileGenerator::MirrorNonFiscalItemCancelC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                                      const char* szName, int64_t llValue) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderNonFiscalItemCancelC(m_mirror, iItem, szName, llValue);
}

// Non-fiscal items have their own renderers for discounts and surcharges, although the arguments
// match those of the fiscal items; iItem alone does not say which kind is meant.
void CFiscalFileGenerator::MirrorNonFiscalItemDiscount(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                       int32_t iItem, int32_t iPercent, int64_t llValue) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderNonFiscalItemDiscount(m_mirror, iItem, iPercent, llValue);
}

// One renderer serves the three layouts, so a change made in it for one of them shows in the
// others as well.
void CFiscalFileGenerator::MirrorNonFiscalItemSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                        int32_t iItem, int32_t iPercent, int64_t llValue) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderNonFiscalItemSurcharge(m_mirror, iItem, iPercent, llValue);
}

// As for fiscal items, undoing a discount passes the value without a percentage.
void CFiscalFileGenerator::MirrorNonFiscalItemDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                             int32_t iItem, int64_t llValue) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderNonFiscalItemDiscountCancel(m_mirror, iItem, llValue);
}

// Pairs with MirrorNonFiscalItemSurcharge through iItem, but no link between the two calls is kept
// or checked here.
void CFiscalFileGenerator::MirrorNonFiscalItemSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                              int32_t iItem, int64_t llValue) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderNonFiscalItemSurchargeCancel(m_mirror, iItem, llValue);
}

// The voucher's counterpart of MirrorCouponCancelled: the gate decides, and no further data is
// passed.
void CFiscalFileGenerator::MirrorVoucherCancelled(int32_t iDay, int32_t iNumber, int32_t iBit) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderVoucherCancelled(m_mirror);
}

// ---- Totals, payments and messages ----

void CFiscalFileGenerator::MirrorTotal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                       int64_t llTotal) {
  if (!bMirrorDocument(iDay, iNumber, iBit)) return;
  // Each layout has a renderer of its own, so the choice is a switch and not a test for one
  // letter.
  switch (cLayout()) {
    case 'B': RenderTotalB(m_mirror, iFiscal, llTotal); break;
    // The C renderer takes no iFiscal, so the flag is dropped in this case.
    case 'C': RenderTotalC(m_mirror, llTotal); break;
    // Stands for layout A: cLayout() returns no letter besides A, B and C.
    default: RenderTotalA(m_mirror, iFiscal, llTotal); break;
  }
}

void CFiscalFileGenerator::MirrorSubtotal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                          int64_t llSubtotal) {
  if (!bMirrorDocument(iDay, iNumber, iBit)) return;
  // Follows the same three cases as MirrorTotal, so a change in how a layout is chosen belongs in
  // both.
  switch (cLayout()) {
    case 'B': RenderSubtotalB(m_mirror, iFiscal, llSubtotal); break;
    // iFiscal has no effect in a layout C run, whatever the caller passes.
    case 'C': RenderSubtotalC(m_mirror, llSubtotal); break;
    default: RenderSubtotalA(m_mirror, iFiscal, llSubtotal); break;
  }
}

// iFiscal is passed on in every layout here, unlike in the totals, because there is one renderer
// and it takes the flag.
void CFiscalFileGenerator::MirrorChange(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                        int64_t llChange) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderChange(m_mirror, iFiscal, llChange);
}

// Takes the amount from the caller; nothing is added up here from the payments mirrored before it.
void CFiscalFileGenerator::MirrorSum(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                     int64_t llAmount) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderSum(m_mirror, iFiscal, llAmount);
}

// Three texts of the same type follow each other, so their order matters: name first, then the two
// free texts. A swap would compile.
void CFiscalFileGenerator::MirrorPayment(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                         const char* szName, const char* szText1, const char* szText2,
                                         int64_t llAmount) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderPayment(m_mirror, iFiscal, szName, szText1, szText2, llAmount);
}

// The arguments are those of MirrorPayment, so the compiler cannot steer a layout C record here;
// the caller does so by name.
void CFiscalFileGenerator::MirrorPaymentC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                          const char* szName, const char* szText1, const char* szText2,
                                          int64_t llAmount) {
  if (bMirrorDocument(iDay, iNumber, iBit)) {
    RenderPaymentC(m_mirror, iFiscal, szName, szText1, szText2, llAmount);
  }
}

// The lines come by a reference that is not const and go on the same way, so the renderer is able
// to change the caller's array. Do not pass lines that must stay as they are without checking
// RenderPromoMessage.
void CFiscalFileGenerator::MirrorPromoMessage(int32_t iDay, int32_t iNumber, int32_t iBit,
                                              MirrorPromoLines& aszLines) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderPromoMessage(m_mirror, aszLines);
}

// The array is open to change here too, unlike the legend, which is passed as const.
void CFiscalFileGenerator::MirrorPromoMessageC(int32_t iDay, int32_t iNumber, int32_t iBit,
                                               MirrorPromoLines& aszLines) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderPromoMessageC(m_mirror, aszLines);
}

// These two lines come as separate pointers and not in the array of the other two operations, and
// they must keep their order, szLine9 before szLine10.
void CFiscalFileGenerator::MirrorPromoMessageExtra(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                   const char* szLine9, const char* szLine10) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderPromoMessageExtra(m_mirror, szLine9, szLine10);
}

void CFiscalFileGenerator::MirrorSubtotalDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                                  int32_t iIcms, int32_t iPercent, int64_t llValue) {
  if (!bMirrorDocument(iDay, iNumber, iBit)) return;
  // In layout C only the percentage and the value are used; iFiscal and iIcms reach the renderer
  // that A and B share.
  if (cLayout() == 'C') {
    RenderSubtotalDiscountC(m_mirror, iPercent, llValue);
  } else {
    RenderSubtotalDiscount(m_mirror, iFiscal, iIcms, iPercent, llValue);
  }
}

// Unlike the discount, the surcharge has no branch for layout C, so iFiscal is passed on in all
// runs, and there is no iIcms parameter.
void CFiscalFileGenerator::MirrorSubtotalSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                                   int32_t iPercent, int64_t llValue) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderSubtotalSurcharge(m_mirror, iFiscal, iPercent, llValue);
}

// Keeps iFiscal in all layouts, so the caller must set it even in a layout C run, where
// MirrorSubtotalDiscount ignores it.
void CFiscalFileGenerator::MirrorSubtotalDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                        int32_t iFiscal, int64_t llValue) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderSubtotalDiscountCancel(m_mirror, iFiscal, llValue);
}

// Undoes a surcharge on the subtotal and not on an item, which is why it takes iFiscal where the
// item operations take iItem.
void CFiscalFileGenerator::MirrorSubtotalSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                         int32_t iFiscal, int64_t llValue) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderSubtotalSurchargeCancel(m_mirror, iFiscal, llValue);
}

void CFiscalFileGenerator::MirrorTextBlock(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szText,
                                           int32_t iCentre) {
  if (!bMirrorDocument(iDay, iNumber, iBit)) return;
  // Both renderers get the same text and the same iCentre; the layout changes only which of them
  // forms the block.
  if (cLayout() == 'C') {
    RenderTextBlockC(m_mirror, szText, iCentre);
  } else {
    RenderTextBlock(m_mirror, szText, iCentre);
  }
}

// There is no form of this for A or B and no check of the run's layout, so calls belong to layout
// C runs.
void CFiscalFileGenerator::MirrorSeparatedTextC(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szText) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderSeparatedTextC(m_mirror, szText);
}

// Gives the line to the renderer as it came: no cutting, padding or change of characters is done
// at this level.
void CFiscalFileGenerator::MirrorRawLineC(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szLine) {
  if (bMirrorDocument(iDay, iNumber, iBit)) RenderRawLineC(m_mirror, szLine);
}

// ---- Cancellations and linked documents ----

void CFiscalFileGenerator::MirrorCouponCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo,
                                                    int32_t iCcf, int64_t llTotal, int64_t llDiscount,
                                                    int32_t iCcdCount) {
  if (!bMirrorDocument(iDay, iNumber, iBit)) return;
  // C has its own wording of the cancellation, and both renderers take the same five values.
  if (cLayout() == 'C') {
    // iCoo and iCcf are both int32_t and adjacent, as are the two amounts, so keep the order total
    // before discount; the compiler would not notice a swap.
    RenderCouponCancellationC(m_mirror, iCoo, iCcf, llTotal, llDiscount, iCcdCount);
  } else {
    RenderCouponCancellation(m_mirror, iCoo, iCcf, llTotal, llDiscount, iCcdCount);
  }
}

// Differs from the coupon's cancellation in its second counter, iGnf in place of iCcf, and in
// having a separate renderer for each layout.
void CFiscalFileGenerator::MirrorVoucherCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo,
                                                     int32_t iGnf, int64_t llTotal, int64_t llDiscount,
                                                     int32_t iCcdCount) {
  if (!bMirrorDocument(iDay, iNumber, iBit)) return;
  // All three cases pass the same arguments, so a new value for the voucher has to be added in
  // each of them.
  switch (cLayout()) {
    case 'B': RenderVoucherCancellationB(m_mirror, iCoo, iGnf, llTotal, llDiscount, iCcdCount); break;
    case 'C': RenderVoucherCancellationC(m_mirror, iCoo, iGnf, llTotal, llDiscount, iCcdCount); break;
    default: RenderVoucherCancellationA(m_mirror, iCoo, iGnf, llTotal, llDiscount, iCcdCount); break;
  }
}

// Names and amounts come in pairs, first the reversed payment and then the effective one; crossing
// the pairs would compile and change the meaning.
void CFiscalFileGenerator::MirrorPaymentReversal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo,
                                                 const char* szReversedName, int64_t llReversed,
                                                 const char* szEffectiveName, int64_t llEffective) {
  if (!bMirrorDocument(iDay, iNumber, iBit)) return;
  // The layout is read only after the gate has let the document through, and A and B share the
  // second renderer.
  if (cLayout() == 'C') {
    RenderPaymentReversalC(m_mirror, iCoo, szReversedName, llReversed, szEffectiveName, llEffective);
  } else {
    RenderPaymentReversal(m_mirror, iCoo, szReversedName, llReversed, szEffectiveName, llEffective);
  }
}

// Four int32_t values stand in a row, iReversal, iReprint, iCopy and iCoo, so a call with two of
// them exchanged still compiles. Check the order whenever the list changes.
void CFiscalFileGenerator::MirrorLinkedDocument(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal,
                                                int32_t iReprint, int32_t iCopy, int32_t iCoo, int64_t llPurchase,
                                                int64_t llPayment, int32_t iInstalments) {
  if (bMirrorDocument(iDay, iNumber, iBit)) {
    RenderLinkedDocument(m_mirror, iReversal, iReprint, iCopy, iCoo, llPurchase, llPayment, iInstalments);
  }
}

// Layout C needs more data, iInstalment and szTitle, hence a separate operation. Note the
// near-identical names: iInstalments comes first and iInstalment after it, both here and in the
// renderer.
void CFiscalFileGenerator::MirrorLinkedDocumentC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal,
                                                 int32_t iReprint, int32_t iCopy, int32_t iCoo, int64_t llTotal,
                                                 int64_t llPayment, int32_t iInstalments, int32_t iInstalment,
                                                 const char* szTitle) {
  if (bMirrorDocument(iDay, iNumber, iBit)) {
    RenderLinkedDocumentC(m_mirror, iReversal, iReprint, iCopy, iCoo, llTotal, llPayment, iInstalments,
                          iInstalment, szTitle);
  }
}

// ---- X reading and Z reduction ----

void CFiscalFileGenerator::MirrorReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals& totals) {
  // Renders the totals only when both tests pass; a document outside the gate is skipped silently,
  // a wrong layout is logged.
  if (bMirrorDocument(iDay, iNumber, iBit) && bRecordSuits('A', "MirrorReading")) RenderReadingA(m_mirror, totals);
}

// The digit in the record's name agrees with the generation code: stReportTotals3 needs code 3,
// for which cLayout() gives B.
void CFiscalFileGenerator::MirrorReading(int32_t iDay, int32_t iNumber, int32_t iBit,
                                         const stReportTotals3& totals) {
  if (bMirrorDocument(iDay, iNumber, iBit) && bRecordSuits('B', "MirrorReading")) RenderReadingB(m_mirror, totals);
}

// In the same way stReportTotals4 needs code 4 and layout C. With code 3 this overload logs the
// mismatch and leaves the reading out.
void CFiscalFileGenerator::MirrorReading(int32_t iDay, int32_t iNumber, int32_t iBit,
                                         const stReportTotals4& totals) {
  if (bMirrorDocument(iDay, iNumber, iBit) && bRecordSuits('C', "MirrorReading")) RenderReadingC(m_mirror, totals);
}

void CFiscalFileGenerator::MirrorReduction(int32_t iDay, int32_t iNumber, int32_t iBit,
                                           const stReportTotals& totals) {
  // The reduction uses the same totals types as the reading, so the operation called, not the
  // record, says which of the two reports is formed.
  if (bMirrorDocument(iDay, iNumber, iBit) && bRecordSuits('A', "MirrorReduction")) {
    RenderReductionA(m_mirror, totals);
  }
}

// Each totals type has one overload here and one in MirrorReading; a new totals type needs both.
void CFiscalFileGenerator::MirrorReduction(int32_t iDay, int32_t iNumber, int32_t iBit,
                                           const stReportTotals3& totals) {
  if (bMirrorDocument(iDay, iNumber, iBit) && bRecordSuits('B', "MirrorReduction")) {
    RenderReductionB(m_mirror, totals);
  }
}

// The letter, the totals type and the renderer must change together: 'C', stReportTotals4 and
// RenderReductionC.
void CFiscalFileGenerator::MirrorReduction(int32_t iDay, int32_t iNumber, int32_t iBit,
                                           const stReportTotals4& totals) {
  if (bMirrorDocument(iDay, iNumber, iBit) && bRecordSuits('C', "MirrorReduction")) {
    RenderReductionC(m_mirror, totals);
  }
}

// ---- Fiscal-memory reading ----

void CFiscalFileGenerator::MirrorLmfReduction(int32_t iDay, int32_t iNumber, int32_t iBit,
                                              const stLmfReduction& rReduction) {
  // The renderers take a pointer while the operation takes a reference, so an object has to exist
  // before the call. The pointer is valid for the caller's object and is not kept here.
  const stLmfReduction* pReduction = &rReduction;
  if (!bMirrorDocument(iDay, iNumber, iBit)) return;
  // A and B share stLmfReduction, so the run decides between them; a layout C run falls to
  // bRecordSuits, which logs and refuses.
  if (cLayout() == 'B') {
    RenderLmfReductionB(m_mirror, pReduction);
  } else if (bRecordSuits('A', "MirrorLmfReduction")) {
    RenderLmfReductionA(m_mirror, pReduction);
  }
}

// stLmfReductionC belongs to one layout, so there is no branch and the check against 'C' is
// enough.
void CFiscalFileGenerator::MirrorLmfReduction(int32_t iDay, int32_t iNumber, int32_t iBit,
                                              const stLmfReductionC& rReduction) {
  const stLmfReductionC* pReduction = &rReduction;
  if (bMirrorDocument(iDay, iNumber, iBit) && bRecordSuits('C', "MirrorLmfReduction")) {
    RenderLmfReductionC(m_mirror, pReduction);
  }
}

// The total is taken without const and the pointer lets the renderer write to it, so the caller
// should not count on the record being untouched afterwards.
void CFiscalFileGenerator::MirrorLmfMonthTotal(int32_t iDay, int32_t iNumber, int32_t iBit,
                                               stLmfMonthTotal& rTotal) {
  stLmfMonthTotal* pTotal = &rTotal;
  if (!bMirrorDocument(iDay, iNumber, iBit)) return;
  // Called in a layout C run, this overload reaches the test for 'A' and logs the mismatch, since
  // the C total has a type of its own.
  if (cLayout() == 'B') {
    RenderLmfMonthTotalB(m_mirror, pTotal);
  } else if (bRecordSuits('A', "MirrorLmfMonthTotal")) {
    RenderLmfMonthTotalA(m_mirror, pTotal);
  }
}

// Also open to change by its renderer, like the total of the other layouts.
void CFiscalFileGenerator::MirrorLmfMonthTotal(int32_t iDay, int32_t iNumber, int32_t iBit,
                                               stLmfMonthTotalC& rTotal) {
  stLmfMonthTotalC* pTotal = &rTotal;
  if (bMirrorDocument(iDay, iNumber, iBit) && bRecordSuits('C', "MirrorLmfMonthTotal")) {
    RenderLmfMonthTotalC(m_mirror, pTotal);
  }
}

// The range comes from m_iRangeStart, m_iRangeEnd and m_iRangeKind, and the two parameters after
// iBit are ignored. Those members must therefore hold the range before this call.
void CFiscalFileGenerator::MirrorLmfHeader(int32_t iBit, int32_t /*iIgnored1*/, int32_t /*iIgnored2*/,
                                           int32_t iGnf, int32_t iCrz, int32_t iCro, int32_t iCfd,
                                           int32_t iSimplified) {
  // The reading's own parts are gated by the bit alone; they have no document day or number to
  // test.
  if (!bMirrorReading(iBit)) return;
  RenderLmfHeader(m_mirror, m_iRangeStart, m_iRangeEnd, iGnf, iCrz, iCro, iCfd, iSimplified, m_iRangeKind);
}

// Adds iCancelledCoupons and iSbAttempts before iSimplified. The whole list is int32_t, so an
// argument in the wrong place goes unnoticed by the compiler.
void CFiscalFileGenerator::MirrorLmfHeaderC(int32_t iBit, int32_t /*iIgnored1*/, int32_t /*iIgnored2*/,
                                            int32_t iGnf, int32_t iCrz, int32_t iCro, int32_t iCfd,
                                            int32_t iCancelledCoupons, int32_t iSbAttempts, int32_t iSimplified) {
  if (!bMirrorReading(iBit)) return;
  RenderLmfHeaderC(m_mirror, m_iRangeStart, m_iRangeEnd, iGnf, iCrz, iCro, iCfd, iCancelledCoupons, iSbAttempts,
                   iSimplified, m_iRangeKind);
}

void CFiscalFileGenerator::MirrorLmfRestarts(int32_t iBit, const stLmfRestarts& rRestarts) {
  const stLmfRestarts* pRestarts = &rRestarts;
  if (!bMirrorReading(iBit)) return;
  // One record type serves A and B, so the branch picks the renderer and what is neither B nor A
  // is refused.
  if (cLayout() == 'B') {
    RenderLmfRestartsB(m_mirror, pRestarts);
  } else if (bRecordSuits('A', "MirrorLmfRestarts")) {
    RenderLmfRestartsA(m_mirror, pRestarts);
  }
}

// Selected by stLmfRestartsC. The gate is tested before the layout, so a reading that is not
// mirrored logs nothing.
void CFiscalFileGenerator::MirrorLmfRestarts(int32_t iBit, const stLmfRestartsC& rRestarts) {
  const stLmfRestartsC* pRestarts = &rRestarts;
  if (bMirrorReading(iBit) && bRecordSuits('C', "MirrorLmfRestarts")) RenderLmfRestartsC(m_mirror, pRestarts);
}

void CFiscalFileGenerator::MirrorLmfDetailTapes(int32_t iBit, const stLmfDetailTapes& rTapes) {
  const stLmfDetailTapes* pTapes = &rTapes;
  if (!bMirrorReading(iBit)) return;
  // One record type serves all three layouts, so no mismatch is possible and bRecordSuits is not
  // needed.
  switch (cLayout()) {
    case 'B': RenderLmfDetailTapesB(m_mirror, pTapes); break;
    case 'C': RenderLmfDetailTapesC(m_mirror, pTapes); break;
    default: RenderLmfDetailTapesA(m_mirror, pTapes); break;
  }
}

// The reference to an array fixes the length: only an array of exactly kLmfUsers entries is
// accepted, and a shorter one does not compile.
void CFiscalFileGenerator::MirrorLmfUsers(int32_t iBit, const stLmfUser (&aUsers)[kLmfUsers]) {
  // A pointer to the whole array and not to its first entry, so the length stays part of the type
  // the renderers receive.
  const stLmfUser (*pUsers)[kLmfUsers] = &aUsers;
  if (!bMirrorReading(iBit)) return;
  switch (cLayout()) {
    case 'B': RenderLmfUsersB(m_mirror, pUsers); break;
    case 'C': RenderLmfUsersC(m_mirror, pUsers); break;
    default: RenderLmfUsersA(m_mirror, pUsers); break;
  }
}

// Has no day, number or bit to test, so the only condition is a mask that is not zero. The caller
// must decide whether the heading belongs to a mirrored reading.
void CFiscalFileGenerator::MirrorLmfReductionsHeader(int32_t iUser, int32_t iContinued) {
  if (m_iMirrorMask == 0) return;
  if (cLayout() == 'C') {
    RenderLmfReductionsHeaderC(m_mirror, iUser, iContinued);
  } else {
    RenderLmfReductionsHeader(m_mirror, iUser, iContinued);
  }
}

void CFiscalFileGenerator::MirrorLmfPeriodTotal(int32_t iBit, stLmfPeriodTotal& rTotal) {
  stLmfPeriodTotal* pTotal = &rTotal;
  if (!bMirrorReading(iBit)) return;
  // As for the month's total, A and B share the record and a layout C run is refused with a log
  // line.
  if (cLayout() == 'B') {
    RenderLmfPeriodTotalB(m_mirror, pTotal);
  } else if (bRecordSuits('A', "MirrorLmfPeriodTotal")) {
    RenderLmfPeriodTotalA(m_mirror, pTotal);
  }
}

// The period's total is passed without const here as well, so its renderer may write to the
// caller's record.
void CFiscalFileGenerator::MirrorLmfPeriodTotal(int32_t iBit, stLmfPeriodTotalC& rTotal) {
  stLmfPeriodTotalC* pTotal = &rTotal;
  if (bMirrorReading(iBit) && bRecordSuits('C', "MirrorLmfPeriodTotal")) RenderLmfPeriodTotalC(m_mirror, pTotal);
}

void CFiscalFileGenerator::MirrorLmfGeneralData(int32_t iBit, const stLmfGeneralData& rData) {
  const stLmfGeneralData* pData = &rData;
  if (!bMirrorReading(iBit)) return;
  // The record is the same in the three layouts and const, so each case can only read it; the
  // default case is layout A.
  switch (cLayout()) {
    case 'B': RenderLmfGeneralDataB(m_mirror, pData); break;
    case 'C': RenderLmfGeneralDataC(m_mirror, pData); break;
    default: RenderLmfGeneralDataA(m_mirror, pData); break;
  }
}

// Passes the path to m_mirror, the same object that the operations above give to their renderers.
int CFiscalFileGenerator::MirrorOpen(const char* szPath) {
  m_mirror.iCreateMirrorFile(szPath);
  return 0;
}

}  // namespace norvane
