// The recording generator's mirror and XML operations: each is recorded by the parsers'
// recording fan-out, so its line reads as the parsers' own, then passed on.
#include "support/recording_generator.h"

namespace norvane::test {

// Stands between the callers and CFiscalFileGenerator for the mirror and XML operations that do
// not belong to layout C. Each call goes first to the method of the same name on m_seam, which
// records it, and then, if m_bPassOn is set, to the base class with the same arguments in the same
// order. Nothing is computed, checked or kept here, so the record and the real generator are given
// the same input. Overloads are told apart by their structure types, other variants by their
// names. The methods put no order on one another; the order of the record is the order of the
// calls.
void CRecordingGenerator::MirrorDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdA& id, const stMirrorConsumer& consumer, const stMirrorCountersA& counters, int32_t iStartDay, int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) {
  // The id and counter types, stMirrorDocIdA and stMirrorCountersA, carry through to the
  // recorder's own overload set, so the recorder needs no extra argument to know which form was
  // called.
  m_seam.MirrorDocHeader(iDay, iNumber, iBit, iType, id, consumer, counters, iStartDay, iStartSeconds, iDaylight, szTitle);
  // The flag guards the base call alone, so clearing it silences the real generator without losing
  // the record. The explicit class name is required, since a plain call would come back to this
  // method and recurse without end.
  if (m_bPassOn) CFiscalFileGenerator::MirrorDocHeader(iDay, iNumber, iBit, iType, id, consumer, counters, iStartDay, iStartSeconds, iDaylight, szTitle);
}

// The consumer has the same type as in the stMirrorDocIdA form; the id and the counters differ.
// Both must change together, as an id of one form with counters of the other matches neither of
// these two overloads by its exact types.
void CRecordingGenerator::MirrorDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdB& id, const stMirrorConsumer& consumer, const stMirrorCountersBC& counters, int32_t iStartDay, int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) {
  m_seam.MirrorDocHeader(iDay, iNumber, iBit, iType, id, consumer, counters, iStartDay, iStartSeconds, iDaylight, szTitle);
  if (m_bPassOn) CFiscalFileGenerator::MirrorDocHeader(iDay, iNumber, iBit, iType, id, consumer, counters, iStartDay, iStartSeconds, iDaylight, szTitle);
}

// One footer serves the callers of both header forms above, because stMirrorFooterId and
// stMirrorConsumer do not vary between them. The three closing strings are of one type, so
// exchanging the operator and the document code, for instance, would compile and show up only in
// the output.
void CRecordingGenerator::MirrorDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorFooterId& id, const stMirrorConsumer& consumer, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const char* szOperator, const char* szDocCode, const char* szGrandTotal) {
  m_seam.MirrorDocFooter(iDay, iNumber, iBit, iType, id, consumer, iEndDay, iEndSeconds, iDaylight, szOperator, szDocCode, szGrandTotal);
  if (m_bPassOn) CFiscalFileGenerator::MirrorDocFooter(iDay, iNumber, iBit, iType, id, consumer, iEndDay, iEndSeconds, iDaylight, szOperator, szDocCode, szGrandTotal);
}

// Two different days are carried: iDay leads, as in the other mirror operations, while iEventDay
// and iEventSeconds go together as the time of the event. All five parameters are int32_t, so the
// compiler gives no help if they are reordered.
void CRecordingGenerator::MirrorPowerFail(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iEventDay, int32_t iEventSeconds) {
  m_seam.MirrorPowerFail(iDay, iNumber, iBit, iEventDay, iEventSeconds);
  if (m_bPassOn) CFiscalFileGenerator::MirrorPowerFail(iDay, iNumber, iBit, iEventDay, iEventSeconds);
}

// iStarted is passed as a plain integer, not reduced to true or false, so the recorder and the
// base receive the exact value that the caller gave.
void CRecordingGenerator::MirrorRecovery(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iStarted) {
  m_seam.MirrorRecovery(iDay, iNumber, iBit, iStarted);
  if (m_bPassOn) CFiscalFileGenerator::MirrorRecovery(iDay, iNumber, iBit, iStarted);
}

// The parameter list is identical to that of MirrorHardwareBlockB, so types cannot tell the two
// apart. The method name has to agree in the signature, the recorder call and the base call, or
// one variant is recorded while the other is run.
void CRecordingGenerator::MirrorHardwareBlock(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, uint32_t dwCode, const char* szText, int32_t iEventNumber) {
  // dwCode stays unsigned on its whole way. A code such as 0x80000001 would turn negative if it
  // were passed through an int32_t, and could then read differently in the record.
  m_seam.MirrorHardwareBlock(iDay, iNumber, iBit, iType, dwCode, szText, iEventNumber);
  if (m_bPassOn) CFiscalFileGenerator::MirrorHardwareBlock(iDay, iNumber, iBit, iType, dwCode, szText, iEventNumber);
}

void CRecordingGenerator::MirrorHardwareBlockB(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, uint32_t dwCode, const char* szText, int32_t iEventNumber) {
  m_seam.MirrorHardwareBlockB(iDay, iNumber, iBit, iType, dwCode, szText, iEventNumber);
  if (m_bPassOn) CFiscalFileGenerator::MirrorHardwareBlockB(iDay, iNumber, iBit, iType, dwCode, szText, iEventNumber);
}

// The item is taken by const reference and handed to both callees without a copy here, so it has
// to stay valid only until this method returns as far as this class is concerned.
void CRecordingGenerator::MirrorItem(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) {
  m_seam.MirrorItem(iDay, iNumber, iBit, item);
  if (m_bPassOn) CFiscalFileGenerator::MirrorItem(iDay, iNumber, iBit, item);
}

// Takes the same stMirrorItem as MirrorItem; the structure does not say which variant is meant, so
// the choice rests with the caller, who picks the method.
void CRecordingGenerator::MirrorItemB(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) {
  m_seam.MirrorItemB(iDay, iNumber, iBit, item);
  if (m_bPassOn) CFiscalFileGenerator::MirrorItemB(iDay, iNumber, iBit, item);
}

// A cancellation has a structure of its own, stMirrorItemCancel, so an item cannot be passed here
// by mistake in place of its cancellation.
void CRecordingGenerator::MirrorItemCancel(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItemCancel& cancel) {
  m_seam.MirrorItemCancel(iDay, iNumber, iBit, cancel);
  if (m_bPassOn) CFiscalFileGenerator::MirrorItemCancel(iDay, iNumber, iBit, cancel);
}

// Shares its structure with MirrorItemCancel, so a caller that recorded an item through
// MirrorItemB must itself choose the matching B cancellation; no state is kept here that would
// pair them.
void CRecordingGenerator::MirrorItemCancelB(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItemCancel& cancel) {
  m_seam.MirrorItemCancelB(iDay, iNumber, iBit, cancel);
  if (m_bPassOn) CFiscalFileGenerator::MirrorItemCancelB(iDay, iNumber, iBit, cancel);
}

// Both the percentage and the value come from the caller, and neither is derived from the other
// here. If the two disagree, they are recorded and passed on in disagreement, which lets a test
// see just what the caller sent.
void CRecordingGenerator::MirrorItemDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent, int64_t llValue) {
  m_seam.MirrorItemDiscount(iDay, iNumber, iBit, iItem, iPercent, llValue);
  if (m_bPassOn) CFiscalFileGenerator::MirrorItemDiscount(iDay, iNumber, iBit, iItem, iPercent, llValue);
}

// Has the same parameter types as MirrorItemDiscount, and the value is not negated or otherwise
// marked. The operation's name is therefore what says in which direction the value counts.
void CRecordingGenerator::MirrorItemSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent, int64_t llValue) {
  m_seam.MirrorItemSurcharge(iDay, iNumber, iBit, iItem, iPercent, llValue);
  if (m_bPassOn) CFiscalFileGenerator::MirrorItemSurcharge(iDay, iNumber, iBit, iItem, iPercent, llValue);
}

// There is no percentage here: the value follows iItem directly. The discount being cancelled is
// not looked up, so iItem and llValue have to come complete from the caller.
void CRecordingGenerator::MirrorItemDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int64_t llValue) {
  m_seam.MirrorItemDiscountCancel(iDay, iNumber, iBit, iItem, llValue);
  if (m_bPassOn) CFiscalFileGenerator::MirrorItemDiscountCancel(iDay, iNumber, iBit, iItem, llValue);
}

// Differs from MirrorItemDiscountCancel in name alone, which makes the pair easy to cross when one
// is copied from the other; such a slip would compile.
void CRecordingGenerator::MirrorItemSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int64_t llValue) {
  m_seam.MirrorItemSurchargeCancel(iDay, iNumber, iBit, iItem, llValue);
  if (m_bPassOn) CFiscalFileGenerator::MirrorItemSurchargeCancel(iDay, iNumber, iBit, iItem, llValue);
}

// The three leading integers are all this operation has. MirrorVoucherCancelled takes the same
// three, so again the name is the whole difference between the two records.
void CRecordingGenerator::MirrorCouponCancelled(int32_t iDay, int32_t iNumber, int32_t iBit) {
  m_seam.MirrorCouponCancelled(iDay, iNumber, iBit);
  if (m_bPassOn) CFiscalFileGenerator::MirrorCouponCancelled(iDay, iNumber, iBit);
}

// The legend is const, unlike the promotional lines further down, so neither callee can change it
// through this reference and the base gets what was recorded.
void CRecordingGenerator::MirrorAliquotaLegend(int32_t iDay, int32_t iNumber, int32_t iBit, const MfdLegend& aszLegend) {
  m_seam.MirrorAliquotaLegend(iDay, iNumber, iBit, aszLegend);
  if (m_bPassOn) CFiscalFileGenerator::MirrorAliquotaLegend(iDay, iNumber, iBit, aszLegend);
}

// An extra coupon brings the id and counters of a header together with the stMirrorFooterId of a
// footer in one call. It takes end day and end seconds but no start time, no consumer and no
// title.
void CRecordingGenerator::MirrorExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdA& id, const stMirrorCountersA& counters, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const stMirrorFooterId& footer) {
  m_seam.MirrorExtraCoupon(iDay, iNumber, iBit, id, counters, iEndDay, iEndSeconds, iDaylight, footer);
  if (m_bPassOn) CFiscalFileGenerator::MirrorExtraCoupon(iDay, iNumber, iBit, id, counters, iEndDay, iEndSeconds, iDaylight, footer);
}

// The recorder and base overloads are again selected by the id and counter types.
// stMirrorCountersBC also appears in the stMirrorDocIdC overload, so the id is the type that
// decides between those two.
void CRecordingGenerator::MirrorExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdB& id, const stMirrorCountersBC& counters, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const stMirrorFooterId& footer) {
  m_seam.MirrorExtraCoupon(iDay, iNumber, iBit, id, counters, iEndDay, iEndSeconds, iDaylight, footer);
  if (m_bPassOn) CFiscalFileGenerator::MirrorExtraCoupon(iDay, iNumber, iBit, id, counters, iEndDay, iEndSeconds, iDaylight, footer);
}

// iCounter sits between the name and the value. As an int32_t converts silently to int64_t,
// exchanging the last two arguments would still compile, with at most a narrowing warning.
void CRecordingGenerator::MirrorNonFiscalItem(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName, int32_t iCounter, int64_t llValue) {
  m_seam.MirrorNonFiscalItem(iDay, iNumber, iBit, iItem, szName, iCounter, llValue);
  if (m_bPassOn) CFiscalFileGenerator::MirrorNonFiscalItem(iDay, iNumber, iBit, iItem, szName, iCounter, llValue);
}

// The counter of MirrorNonFiscalItem is absent here, so the value comes straight after the name.
// The name is sent again by the caller, as nothing from the original item is remembered.
void CRecordingGenerator::MirrorNonFiscalItemCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName, int64_t llValue) {
  m_seam.MirrorNonFiscalItemCancel(iDay, iNumber, iBit, iItem, szName, llValue);
  if (m_bPassOn) CFiscalFileGenerator::MirrorNonFiscalItemCancel(iDay, iNumber, iBit, iItem, szName, llValue);
}

// Matches MirrorItemDiscount in shape, though iItem belongs to a non-fiscal item here. Crossing
// the two families is not caught by types.
void CRecordingGenerator::MirrorNonFiscalItemDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent, int64_t llValue) {
  m_seam.MirrorNonFiscalItemDiscount(iDay, iNumber, iBit, iItem, iPercent, llValue);
  if (m_bPassOn) CFiscalFileGenerator::MirrorNonFiscalItemDiscount(iDay, iNumber, iBit, iItem, iPercent, llValue);
}

void CRecordingGenerator::MirrorNonFiscalItemSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent, int64_t llValue) {
  m_seam.MirrorNonFiscalItemSurcharge(iDay, iNumber, iBit, iItem, iPercent, llValue);
  if (m_bPassOn) CFiscalFileGenerator::MirrorNonFiscalItemSurcharge(iDay, iNumber, iBit, iItem, iPercent, llValue);
}

// As with the fiscal items, cancelling drops the percentage and keeps the item and the value, so a
// caller cannot hand over the argument list of the discount unchanged.
void CRecordingGenerator::MirrorNonFiscalItemDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int64_t llValue) {
  m_seam.MirrorNonFiscalItemDiscountCancel(iDay, iNumber, iBit, iItem, llValue);
  if (m_bPassOn) CFiscalFileGenerator::MirrorNonFiscalItemDiscountCancel(iDay, iNumber, iBit, iItem, llValue);
}

void CRecordingGenerator::MirrorNonFiscalItemSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int64_t llValue) {
  m_seam.MirrorNonFiscalItemSurchargeCancel(iDay, iNumber, iBit, iItem, llValue);
  if (m_bPassOn) CFiscalFileGenerator::MirrorNonFiscalItemSurchargeCancel(iDay, iNumber, iBit, iItem, llValue);
}

// No number of the cancelled voucher is passed here; MirrorVoucherCancellation is the separate
// operation that takes one.
void CRecordingGenerator::MirrorVoucherCancelled(int32_t iDay, int32_t iNumber, int32_t iBit) {
  m_seam.MirrorVoucherCancelled(iDay, iNumber, iBit);
  if (m_bPassOn) CFiscalFileGenerator::MirrorVoucherCancelled(iDay, iNumber, iBit);
}

// MirrorTotal, MirrorSubtotal, MirrorChange and MirrorSum share one signature, so each of the four
// has to name its own operation in both calls. The amount must stay 64-bit: 3000000000 is over the
// int32_t limit of 2147483647 and would be lost in a narrower parameter.
void CRecordingGenerator::MirrorTotal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) {
  m_seam.MirrorTotal(iDay, iNumber, iBit, iFiscal, llAmount);
  if (m_bPassOn) CFiscalFileGenerator::MirrorTotal(iDay, iNumber, iBit, iFiscal, llAmount);
}

void CRecordingGenerator::MirrorSubtotal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) {
  m_seam.MirrorSubtotal(iDay, iNumber, iBit, iFiscal, llAmount);
  if (m_bPassOn) CFiscalFileGenerator::MirrorSubtotal(iDay, iNumber, iBit, iFiscal, llAmount);
}

void CRecordingGenerator::MirrorChange(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) {
  m_seam.MirrorChange(iDay, iNumber, iBit, iFiscal, llAmount);
  if (m_bPassOn) CFiscalFileGenerator::MirrorChange(iDay, iNumber, iBit, iFiscal, llAmount);
}

// Although the name suggests a sum, nothing is added up here; llAmount is whatever the caller
// worked out, and it need not agree with earlier calls.
void CRecordingGenerator::MirrorSum(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) {
  m_seam.MirrorSum(iDay, iNumber, iBit, iFiscal, llAmount);
  if (m_bPassOn) CFiscalFileGenerator::MirrorSum(iDay, iNumber, iBit, iFiscal, llAmount);
}

// The name and the two texts are neighbouring pointers of one type, passed on without a null test
// or a copy. A null therefore reaches the recorder, and with pass-on the base, just as it arrived.
void CRecordingGenerator::MirrorPayment(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, const char* szName, const char* szText1, const char* szText2, int64_t llAmount) {
  m_seam.MirrorPayment(iDay, iNumber, iBit, iFiscal, szName, szText1, szText2, llAmount);
  if (m_bPassOn) CFiscalFileGenerator::MirrorPayment(iDay, iNumber, iBit, iFiscal, szName, szText1, szText2, llAmount);
}

// MfdPromoLines is passed by non-const reference, so the order of the two calls matters more here
// than elsewhere: were the base to run first, the record might show lines that it had already
// altered.
void CRecordingGenerator::MirrorPromoMessage(int32_t iDay, int32_t iNumber, int32_t iBit, MfdPromoLines& aszLines) {
  m_seam.MirrorPromoMessage(iDay, iNumber, iBit, aszLines);
  if (m_bPassOn) CFiscalFileGenerator::MirrorPromoMessage(iDay, iNumber, iBit, aszLines);
}

// These two lines travel as separate const strings rather than inside MfdPromoLines, so this call
// has no array that a callee could change and is independent of MirrorPromoMessage.
void CRecordingGenerator::MirrorPromoMessageExtra(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szLine9, const char* szLine10) {
  m_seam.MirrorPromoMessageExtra(iDay, iNumber, iBit, szLine9, szLine10);
  if (m_bPassOn) CFiscalFileGenerator::MirrorPromoMessageExtra(iDay, iNumber, iBit, szLine9, szLine10);
}

// iIcms stands between iFiscal and iPercent, making six int32_t arguments in a row before the
// value. MirrorSubtotalSurcharge has no such argument, so the two lists cannot be copied from one
// another.
void CRecordingGenerator::MirrorSubtotalDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iIcms, int32_t iPercent, int64_t llValue) {
  m_seam.MirrorSubtotalDiscount(iDay, iNumber, iBit, iFiscal, iIcms, iPercent, llValue);
  if (m_bPassOn) CFiscalFileGenerator::MirrorSubtotalDiscount(iDay, iNumber, iBit, iFiscal, iIcms, iPercent, llValue);
}

// With five integers before the value, the percentage directly follows iFiscal. Adding an argument
// to match the discount would mean changing the recorder and the base as well, since both receive
// the same list.
void CRecordingGenerator::MirrorSubtotalSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iPercent, int64_t llValue) {
  m_seam.MirrorSubtotalSurcharge(iDay, iNumber, iBit, iFiscal, iPercent, llValue);
  if (m_bPassOn) CFiscalFileGenerator::MirrorSubtotalSurcharge(iDay, iNumber, iBit, iFiscal, iPercent, llValue);
}

// Neither the percentage nor iIcms is repeated on cancelling; iFiscal and the value are what
// remain to identify the discount.
void CRecordingGenerator::MirrorSubtotalDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llValue) {
  m_seam.MirrorSubtotalDiscountCancel(iDay, iNumber, iBit, iFiscal, llValue);
  if (m_bPassOn) CFiscalFileGenerator::MirrorSubtotalDiscountCancel(iDay, iNumber, iBit, iFiscal, llValue);
}

void CRecordingGenerator::MirrorSubtotalSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llValue) {
  m_seam.MirrorSubtotalSurchargeCancel(iDay, iNumber, iBit, iFiscal, llValue);
  if (m_bPassOn) CFiscalFileGenerator::MirrorSubtotalSurchargeCancel(iDay, iNumber, iBit, iFiscal, llValue);
}

// Not the same as MirrorCouponCancelled, which carries no more than the leading three integers:
// this one refers to a coupon through iCoo and iCcf and brings its total, discount and count.
void CRecordingGenerator::MirrorCouponCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, int32_t iCcf, int64_t llTotal, int64_t llDiscount, int32_t iCcdCount) {
  m_seam.MirrorCouponCancellation(iDay, iNumber, iBit, iCoo, iCcf, llTotal, llDiscount, iCcdCount);
  if (m_bPassOn) CFiscalFileGenerator::MirrorCouponCancellation(iDay, iNumber, iBit, iCoo, iCcf, llTotal, llDiscount, iCcdCount);
}

// The types are those of MirrorCouponCancellation, with iGnf in the place of iCcf. Sending one
// through the other's call would compile and would put the number under the wrong meaning.
void CRecordingGenerator::MirrorVoucherCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, int32_t iGnf, int64_t llTotal, int64_t llDiscount, int32_t iCcdCount) {
  m_seam.MirrorVoucherCancellation(iDay, iNumber, iBit, iCoo, iGnf, llTotal, llDiscount, iCcdCount);
  if (m_bPassOn) CFiscalFileGenerator::MirrorVoucherCancellation(iDay, iNumber, iBit, iCoo, iGnf, llTotal, llDiscount, iCcdCount);
}

// The arguments form two pairs, each a name followed by its amount, with the reversed payment
// first and the effective one second. Because the pairs have equal types, exchanging them would
// compile and turn the reversal round.
void CRecordingGenerator::MirrorPaymentReversal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, const char* szReversedName, int64_t llReversed, const char* szEffectiveName, int64_t llEffective) {
  m_seam.MirrorPaymentReversal(iDay, iNumber, iBit, iCoo, szReversedName, llReversed, szEffectiveName, llEffective);
  if (m_bPassOn) CFiscalFileGenerator::MirrorPaymentReversal(iDay, iNumber, iBit, iCoo, szReversedName, llReversed, szEffectiveName, llEffective);
}

// Seven int32_t arguments come before the first amount, among them three neighbouring values for
// reversal, reprint and copy. They are handed over separately and no combination is rejected here,
// so it is for the caller to send a meaningful one.
void CRecordingGenerator::MirrorLinkedDocument(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal, int32_t iReprint, int32_t iCopy, int32_t iLinkedCoo, int64_t llPurchase, int64_t llPayment, int32_t iInstalments) {
  m_seam.MirrorLinkedDocument(iDay, iNumber, iBit, iReversal, iReprint, iCopy, iLinkedCoo, llPurchase, llPayment, iInstalments);
  if (m_bPassOn) CFiscalFileGenerator::MirrorLinkedDocument(iDay, iNumber, iBit, iReversal, iReprint, iCopy, iLinkedCoo, llPurchase, llPayment, iInstalments);
}

// The text is not centred, split or shortened here. iCentre goes along beside it, so that the
// record shows the text and the request separately.
void CRecordingGenerator::MirrorTextBlock(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szText, int32_t iCentre) {
  m_seam.MirrorTextBlock(iDay, iNumber, iBit, szText, iCentre);
  if (m_bPassOn) CFiscalFileGenerator::MirrorTextBlock(iDay, iNumber, iBit, szText, iCentre);
}

// MirrorReading has three overloads that differ in the totals type alone. Since totals is passed
// on under its declared type, the recorder and the base resolve to the form that the caller used.
void CRecordingGenerator::MirrorReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals& totals) {
  m_seam.MirrorReading(iDay, iNumber, iBit, totals);
  if (m_bPassOn) CFiscalFileGenerator::MirrorReading(iDay, iNumber, iBit, totals);
}

void CRecordingGenerator::MirrorReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals3& totals) {
  m_seam.MirrorReading(iDay, iNumber, iBit, totals);
  if (m_bPassOn) CFiscalFileGenerator::MirrorReading(iDay, iNumber, iBit, totals);
}

// A further totals type would need an overload of its own here; the overloads declared in this
// class hide those of the base with the same name, so a new base form would not be reached through
// this class by itself.
void CRecordingGenerator::MirrorReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals4& totals) {
  m_seam.MirrorReading(iDay, iNumber, iBit, totals);
  if (m_bPassOn) CFiscalFileGenerator::MirrorReading(iDay, iNumber, iBit, totals);
}

// Takes the same totals types as MirrorReading, so the type shows the form of the totals but not
// whether a reading or a reduction was meant; that comes from the name.
void CRecordingGenerator::MirrorReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals& totals) {
  m_seam.MirrorReduction(iDay, iNumber, iBit, totals);
  if (m_bPassOn) CFiscalFileGenerator::MirrorReduction(iDay, iNumber, iBit, totals);
}

void CRecordingGenerator::MirrorReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals3& totals) {
  m_seam.MirrorReduction(iDay, iNumber, iBit, totals);
  if (m_bPassOn) CFiscalFileGenerator::MirrorReduction(iDay, iNumber, iBit, totals);
}

void CRecordingGenerator::MirrorReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals4& totals) {
  m_seam.MirrorReduction(iDay, iNumber, iBit, totals);
  if (m_bPassOn) CFiscalFileGenerator::MirrorReduction(iDay, iNumber, iBit, totals);
}

// iFiscal and iDetailTape are sent separately in one call, so a single record can describe both,
// and the two values must not be exchanged.
void CRecordingGenerator::MirrorMemoryLow(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iDetailTape) {
  m_seam.MirrorMemoryLow(iDay, iNumber, iBit, iFiscal, iDetailTape);
  if (m_bPassOn) CFiscalFileGenerator::MirrorMemoryLow(iDay, iNumber, iBit, iFiscal, iDetailTape);
}

// From here on the XML operations follow. The header takes the same parameters as MirrorDocHeader,
// so the recorder and base methods must carry the Xml prefix, or the call would silently be booked
// as a mirror one.
void CRecordingGenerator::XmlDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdA& id, const stMirrorConsumer& consumer, const stMirrorCountersA& counters, int32_t iStartDay, int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) {
  m_seam.XmlDocHeader(iDay, iNumber, iBit, iType, id, consumer, counters, iStartDay, iStartSeconds, iDaylight, szTitle);
  if (m_bPassOn) CFiscalFileGenerator::XmlDocHeader(iDay, iNumber, iBit, iType, id, consumer, counters, iStartDay, iStartSeconds, iDaylight, szTitle);
}

void CRecordingGenerator::XmlDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdB& id, const stMirrorConsumer& consumer, const stMirrorCountersBC& counters, int32_t iStartDay, int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) {
  m_seam.XmlDocHeader(iDay, iNumber, iBit, iType, id, consumer, counters, iStartDay, iStartSeconds, iDaylight, szTitle);
  if (m_bPassOn) CFiscalFileGenerator::XmlDocHeader(iDay, iNumber, iBit, iType, id, consumer, counters, iStartDay, iStartSeconds, iDaylight, szTitle);
}

// Its argument list equals that of the mirror footer, so one set of values can be sent to both.
// The two calls are independent, and neither makes the other happen.
void CRecordingGenerator::XmlDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorFooterId& id, const stMirrorConsumer& consumer, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const char* szOperator, const char* szDocCode, const char* szGrandTotal) {
  m_seam.XmlDocFooter(iDay, iNumber, iBit, iType, id, consumer, iEndDay, iEndSeconds, iDaylight, szOperator, szDocCode, szGrandTotal);
  if (m_bPassOn) CFiscalFileGenerator::XmlDocFooter(iDay, iNumber, iBit, iType, id, consumer, iEndDay, iEndSeconds, iDaylight, szOperator, szDocCode, szGrandTotal);
}

// No iCoo is taken here, although many of the XML operations below have one, so the day remains
// the first argument, as in the mirror form.
void CRecordingGenerator::XmlPowerFail(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iEventDay, int32_t iEventSeconds) {
  m_seam.XmlPowerFail(iDay, iNumber, iBit, iEventDay, iEventSeconds);
  if (m_bPassOn) CFiscalFileGenerator::XmlPowerFail(iDay, iNumber, iBit, iEventDay, iEventSeconds);
}

void CRecordingGenerator::XmlRecovery(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iStarted) {
  m_seam.XmlRecovery(iDay, iNumber, iBit, iStarted);
  if (m_bPassOn) CFiscalFileGenerator::XmlRecovery(iDay, iNumber, iBit, iStarted);
}

// The text pointer has to remain valid for the whole call, since the base may read it after the
// recorder has finished.
void CRecordingGenerator::XmlHardwareBlock(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, uint32_t dwCode, const char* szText, int32_t iEventNumber) {
  m_seam.XmlHardwareBlock(iDay, iNumber, iBit, iType, dwCode, szText, iEventNumber);
  if (m_bPassOn) CFiscalFileGenerator::XmlHardwareBlock(iDay, iNumber, iBit, iType, dwCode, szText, iEventNumber);
}

// Adds iCoo to the arguments of MirrorItem, in second place. For day 100 and coo 7 the call starts
// 100, 7; the cancellation below would start 7, 100.
void CRecordingGenerator::XmlItem(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit, const stMirrorItem& item) {
  m_seam.XmlItem(iDay, iCoo, iNumber, iBit, item);
  if (m_bPassOn) CFiscalFileGenerator::XmlItem(iDay, iCoo, iNumber, iBit, item);
}

// Keeps the same order as XmlItem, with the day before iCoo, so moving a call between the two
// variants requires no change to its arguments.
void CRecordingGenerator::XmlItemB(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit, const stMirrorItem& item) {
  m_seam.XmlItemB(iDay, iCoo, iNumber, iBit, item);
  if (m_bPassOn) CFiscalFileGenerator::XmlItemB(iDay, iCoo, iNumber, iBit, item);
}

// iCoo has moved in front of iDay here. As both are int32_t, a list copied from XmlItem compiles
// but sends the day as the coo and the coo as the day.
void CRecordingGenerator::XmlItemCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItemCancel& cancel) {
  m_seam.XmlItemCancel(iCoo, iDay, iNumber, iBit, cancel);
  if (m_bPassOn) CFiscalFileGenerator::XmlItemCancel(iCoo, iDay, iNumber, iBit, cancel);
}

void CRecordingGenerator::XmlItemCancelB(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItemCancel& cancel) {
  m_seam.XmlItemCancelB(iCoo, iDay, iNumber, iBit, cancel);
  if (m_bPassOn) CFiscalFileGenerator::XmlItemCancelB(iCoo, iDay, iNumber, iBit, cancel);
}

// With iCoo in front, six integers come before the value, one more than in MirrorItemDiscount. A
// call written for the mirror form is therefore refused by the compiler instead of being shifted
// by one place.
void CRecordingGenerator::XmlItemDiscount(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent, int64_t llValue) {
  m_seam.XmlItemDiscount(iCoo, iDay, iNumber, iBit, iItem, iPercent, llValue);
  if (m_bPassOn) CFiscalFileGenerator::XmlItemDiscount(iCoo, iDay, iNumber, iBit, iItem, iPercent, llValue);
}

void CRecordingGenerator::XmlItemSurcharge(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent, int64_t llValue) {
  m_seam.XmlItemSurcharge(iCoo, iDay, iNumber, iBit, iItem, iPercent, llValue);
  if (m_bPassOn) CFiscalFileGenerator::XmlItemSurcharge(iCoo, iDay, iNumber, iBit, iItem, iPercent, llValue);
}

// Here, after the leading iCoo, the list is again that of the mirror cancellation: no percentage,
// and the value right after iItem.
void CRecordingGenerator::XmlItemDiscountCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int64_t llValue) {
  m_seam.XmlItemDiscountCancel(iCoo, iDay, iNumber, iBit, iItem, llValue);
  if (m_bPassOn) CFiscalFileGenerator::XmlItemDiscountCancel(iCoo, iDay, iNumber, iBit, iItem, llValue);
}

void CRecordingGenerator::XmlItemSurchargeCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int64_t llValue) {
  m_seam.XmlItemSurchargeCancel(iCoo, iDay, iNumber, iBit, iItem, llValue);
  if (m_bPassOn) CFiscalFileGenerator::XmlItemSurchargeCancel(iCoo, iDay, iNumber, iBit, iItem, llValue);
}

// Unlike XmlVoucherCancelled, this one needs iCoo, as its first argument. All four parameters are
// of one type, so their order is the thing to watch.
void CRecordingGenerator::XmlCouponCancelled(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit) {
  m_seam.XmlCouponCancelled(iCoo, iDay, iNumber, iBit);
  if (m_bPassOn) CFiscalFileGenerator::XmlCouponCancelled(iCoo, iDay, iNumber, iBit);
}

void CRecordingGenerator::XmlAliquotaLegend(int32_t iDay, int32_t iNumber, int32_t iBit, const MfdLegend& aszLegend) {
  m_seam.XmlAliquotaLegend(iDay, iNumber, iBit, aszLegend);
  if (m_bPassOn) CFiscalFileGenerator::XmlAliquotaLegend(iDay, iNumber, iBit, aszLegend);
}

// Here too the day leads and no separate iCoo is passed; the document is described by the id
// structure instead. Its type, with that of the counters, selects the overload on both callees.
void CRecordingGenerator::XmlExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdA& id, const stMirrorCountersA& counters, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const stMirrorFooterId& footer) {
  m_seam.XmlExtraCoupon(iDay, iNumber, iBit, id, counters, iEndDay, iEndSeconds, iDaylight, footer);
  if (m_bPassOn) CFiscalFileGenerator::XmlExtraCoupon(iDay, iNumber, iBit, id, counters, iEndDay, iEndSeconds, iDaylight, footer);
}

void CRecordingGenerator::XmlExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdB& id, const stMirrorCountersBC& counters, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const stMirrorFooterId& footer) {
  m_seam.XmlExtraCoupon(iDay, iNumber, iBit, id, counters, iEndDay, iEndSeconds, iDaylight, footer);
  if (m_bPassOn) CFiscalFileGenerator::XmlExtraCoupon(iDay, iNumber, iBit, id, counters, iEndDay, iEndSeconds, iDaylight, footer);
}

// The non-fiscal XML operations take no iCoo, so their lists match the mirror forms exactly, while
// the XML operations on fiscal items do add it.
void CRecordingGenerator::XmlNonFiscalItem(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName, int32_t iCounter, int64_t llValue) {
  m_seam.XmlNonFiscalItem(iDay, iNumber, iBit, iItem, szName, iCounter, llValue);
  if (m_bPassOn) CFiscalFileGenerator::XmlNonFiscalItem(iDay, iNumber, iBit, iItem, szName, iCounter, llValue);
}

void CRecordingGenerator::XmlNonFiscalItemCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName, int64_t llValue) {
  m_seam.XmlNonFiscalItemCancel(iDay, iNumber, iBit, iItem, szName, llValue);
  if (m_bPassOn) CFiscalFileGenerator::XmlNonFiscalItemCancel(iDay, iNumber, iBit, iItem, szName, llValue);
}

// Having five integers before the value, this list is one shorter than that of XmlItemDiscount.
// The missing integer is iCoo, not the item or the percentage.
void CRecordingGenerator::XmlNonFiscalItemDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent, int64_t llValue) {
  m_seam.XmlNonFiscalItemDiscount(iDay, iNumber, iBit, iItem, iPercent, llValue);
  if (m_bPassOn) CFiscalFileGenerator::XmlNonFiscalItemDiscount(iDay, iNumber, iBit, iItem, iPercent, llValue);
}

void CRecordingGenerator::XmlNonFiscalItemSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent, int64_t llValue) {
  m_seam.XmlNonFiscalItemSurcharge(iDay, iNumber, iBit, iItem, iPercent, llValue);
  if (m_bPassOn) CFiscalFileGenerator::XmlNonFiscalItemSurcharge(iDay, iNumber, iBit, iItem, iPercent, llValue);
}

void CRecordingGenerator::XmlNonFiscalItemDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int64_t llValue) {
  m_seam.XmlNonFiscalItemDiscountCancel(iDay, iNumber, iBit, iItem, llValue);
  if (m_bPassOn) CFiscalFileGenerator::XmlNonFiscalItemDiscountCancel(iDay, iNumber, iBit, iItem, llValue);
}

// The value is forwarded with its sign unchanged, so a negative amount from the caller would
// appear as negative in the record and reach the base in the same form.
void CRecordingGenerator::XmlNonFiscalItemSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int64_t llValue) {
  m_seam.XmlNonFiscalItemSurchargeCancel(iDay, iNumber, iBit, iItem, llValue);
  if (m_bPassOn) CFiscalFileGenerator::XmlNonFiscalItemSurchargeCancel(iDay, iNumber, iBit, iItem, llValue);
}

void CRecordingGenerator::XmlVoucherCancelled(int32_t iDay, int32_t iNumber, int32_t iBit) {
  m_seam.XmlVoucherCancelled(iDay, iNumber, iBit);
  if (m_bPassOn) CFiscalFileGenerator::XmlVoucherCancelled(iDay, iNumber, iBit);
}

// iCoo leads in the total, subtotal and change, which share this signature. Within these three a
// wrong method name compiles, while the shorter list of XmlSum does not fit them.
void CRecordingGenerator::XmlTotal(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) {
  m_seam.XmlTotal(iCoo, iDay, iNumber, iBit, iFiscal, llAmount);
  if (m_bPassOn) CFiscalFileGenerator::XmlTotal(iCoo, iDay, iNumber, iBit, iFiscal, llAmount);
}

void CRecordingGenerator::XmlSubtotal(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) {
  m_seam.XmlSubtotal(iCoo, iDay, iNumber, iBit, iFiscal, llAmount);
  if (m_bPassOn) CFiscalFileGenerator::XmlSubtotal(iCoo, iDay, iNumber, iBit, iFiscal, llAmount);
}

void CRecordingGenerator::XmlChange(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) {
  m_seam.XmlChange(iCoo, iDay, iNumber, iBit, iFiscal, llAmount);
  if (m_bPassOn) CFiscalFileGenerator::XmlChange(iCoo, iDay, iNumber, iBit, iFiscal, llAmount);
}

// The exception among the four amounts: no iCoo, so the day comes first, as in MirrorSum. Treating
// it like XmlTotal would give one argument too many.
void CRecordingGenerator::XmlSum(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) {
  m_seam.XmlSum(iDay, iNumber, iBit, iFiscal, llAmount);
  if (m_bPassOn) CFiscalFileGenerator::XmlSum(iDay, iNumber, iBit, iFiscal, llAmount);
}

// Adds a leading iCoo to the list of MirrorPayment and otherwise keeps its order, down to the
// amount in the last place.
void CRecordingGenerator::XmlPayment(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, const char* szName, const char* szText1, const char* szText2, int64_t llAmount) {
  m_seam.XmlPayment(iCoo, iDay, iNumber, iBit, iFiscal, szName, szText1, szText2, llAmount);
  if (m_bPassOn) CFiscalFileGenerator::XmlPayment(iCoo, iDay, iNumber, iBit, iFiscal, szName, szText1, szText2, llAmount);
}

// The reference is non-const here as well, so a caller that sends the same lines to the mirror and
// to the XML should not assume that they come back unchanged from the first call.
void CRecordingGenerator::XmlPromoMessage(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, MfdPromoLines& aszLines) {
  m_seam.XmlPromoMessage(iCoo, iDay, iNumber, iBit, aszLines);
  if (m_bPassOn) CFiscalFileGenerator::XmlPromoMessage(iCoo, iDay, iNumber, iBit, aszLines);
}

// Takes no iCoo, although XmlPromoMessage does. The two extra lines therefore keep the argument
// list of the mirror form.
void CRecordingGenerator::XmlPromoMessageExtra(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szLine9, const char* szLine10) {
  m_seam.XmlPromoMessageExtra(iDay, iNumber, iBit, szLine9, szLine10);
  if (m_bPassOn) CFiscalFileGenerator::XmlPromoMessageExtra(iDay, iNumber, iBit, szLine9, szLine10);
}

// Seven integers come before the value, with iIcms after iFiscal as in the mirror form. Leaving
// out iCoo or iIcms makes the list one short, which the compiler reports.
void CRecordingGenerator::XmlSubtotalDiscount(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iIcms, int32_t iPercent, int64_t llValue) {
  m_seam.XmlSubtotalDiscount(iCoo, iDay, iNumber, iBit, iFiscal, iIcms, iPercent, llValue);
  if (m_bPassOn) CFiscalFileGenerator::XmlSubtotalDiscount(iCoo, iDay, iNumber, iBit, iFiscal, iIcms, iPercent, llValue);
}

// Six integers and a 64-bit value: the same types as MirrorSubtotalDiscount, though the places
// mean different things, since iCoo is first here and there is no iIcms.
void CRecordingGenerator::XmlSubtotalSurcharge(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iPercent, int64_t llValue) {
  m_seam.XmlSubtotalSurcharge(iCoo, iDay, iNumber, iBit, iFiscal, iPercent, llValue);
  if (m_bPassOn) CFiscalFileGenerator::XmlSubtotalSurcharge(iCoo, iDay, iNumber, iBit, iFiscal, iPercent, llValue);
}

void CRecordingGenerator::XmlSubtotalDiscountCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llValue) {
  m_seam.XmlSubtotalDiscountCancel(iCoo, iDay, iNumber, iBit, iFiscal, llValue);
  if (m_bPassOn) CFiscalFileGenerator::XmlSubtotalDiscountCancel(iCoo, iDay, iNumber, iBit, iFiscal, llValue);
}

void CRecordingGenerator::XmlSubtotalSurchargeCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llValue) {
  m_seam.XmlSubtotalSurchargeCancel(iCoo, iDay, iNumber, iBit, iFiscal, llValue);
  if (m_bPassOn) CFiscalFileGenerator::XmlSubtotalSurchargeCancel(iCoo, iDay, iNumber, iBit, iFiscal, llValue);
}

// iCoo is not in front this time. It comes after iBit, as in the mirror form, and names the coupon
// that is being cancelled, so it must not be moved to the start in imitation of
// XmlCouponCancelled.
void CRecordingGenerator::XmlCouponCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, int32_t iCcf, int64_t llTotal, int64_t llDiscount, int32_t iCcdCount) {
  m_seam.XmlCouponCancellation(iDay, iNumber, iBit, iCoo, iCcf, llTotal, llDiscount, iCcdCount);
  if (m_bPassOn) CFiscalFileGenerator::XmlCouponCancellation(iDay, iNumber, iBit, iCoo, iCcf, llTotal, llDiscount, iCcdCount);
}

void CRecordingGenerator::XmlVoucherCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, int32_t iGnf, int64_t llTotal, int64_t llDiscount, int32_t iCcdCount) {
  m_seam.XmlVoucherCancellation(iDay, iNumber, iBit, iCoo, iGnf, llTotal, llDiscount, iCcdCount);
  if (m_bPassOn) CFiscalFileGenerator::XmlVoucherCancellation(iDay, iNumber, iBit, iCoo, iGnf, llTotal, llDiscount, iCcdCount);
}

// Keeps the order of the mirror reversal, reversed pair before effective pair, and has iCoo after
// the three leading integers instead of at the start.
void CRecordingGenerator::XmlPaymentReversal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, const char* szReversedName, int64_t llReversed, const char* szEffectiveName, int64_t llEffective) {
  m_seam.XmlPaymentReversal(iDay, iNumber, iBit, iCoo, szReversedName, llReversed, szEffectiveName, llEffective);
  if (m_bPassOn) CFiscalFileGenerator::XmlPaymentReversal(iDay, iNumber, iBit, iCoo, szReversedName, llReversed, szEffectiveName, llEffective);
}

// The purchase and payment amounts are adjacent 64-bit values. They are not compared here, so a
// payment larger than the purchase is recorded and passed on like any other.
void CRecordingGenerator::XmlLinkedDocument(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal, int32_t iReprint, int32_t iCopy, int32_t iLinkedCoo, int64_t llPurchase, int64_t llPayment, int32_t iInstalments) {
  m_seam.XmlLinkedDocument(iDay, iNumber, iBit, iReversal, iReprint, iCopy, iLinkedCoo, llPurchase, llPayment, iInstalments);
  if (m_bPassOn) CFiscalFileGenerator::XmlLinkedDocument(iDay, iNumber, iBit, iReversal, iReprint, iCopy, iLinkedCoo, llPurchase, llPayment, iInstalments);
}

// No escaping of the text for XML takes place at this level; both callees get the caller's
// characters as they are.
void CRecordingGenerator::XmlTextBlock(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szText, int32_t iCentre) {
  m_seam.XmlTextBlock(iDay, iNumber, iBit, szText, iCentre);
  if (m_bPassOn) CFiscalFileGenerator::XmlTextBlock(iDay, iNumber, iBit, szText, iCentre);
}

// As with the mirror readings, the totals type picks one of three forms. The structure is passed
// by const reference, so the recorder cannot alter the totals before the base reads them.
void CRecordingGenerator::XmlReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals& totals) {
  m_seam.XmlReading(iDay, iNumber, iBit, totals);
  if (m_bPassOn) CFiscalFileGenerator::XmlReading(iDay, iNumber, iBit, totals);
}

void CRecordingGenerator::XmlReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals3& totals) {
  m_seam.XmlReading(iDay, iNumber, iBit, totals);
  if (m_bPassOn) CFiscalFileGenerator::XmlReading(iDay, iNumber, iBit, totals);
}

void CRecordingGenerator::XmlReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals4& totals) {
  m_seam.XmlReading(iDay, iNumber, iBit, totals);
  if (m_bPassOn) CFiscalFileGenerator::XmlReading(iDay, iNumber, iBit, totals);
}

// Shares its totals types with XmlReading, so changing a call from a reading to a reduction is a
// matter of the name and no type would object.
void CRecordingGenerator::XmlReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals& totals) {
  m_seam.XmlReduction(iDay, iNumber, iBit, totals);
  if (m_bPassOn) CFiscalFileGenerator::XmlReduction(iDay, iNumber, iBit, totals);
}

void CRecordingGenerator::XmlReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals3& totals) {
  m_seam.XmlReduction(iDay, iNumber, iBit, totals);
  if (m_bPassOn) CFiscalFileGenerator::XmlReduction(iDay, iNumber, iBit, totals);
}

void CRecordingGenerator::XmlReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals4& totals) {
  m_seam.XmlReduction(iDay, iNumber, iBit, totals);
  if (m_bPassOn) CFiscalFileGenerator::XmlReduction(iDay, iNumber, iBit, totals);
}

// Both values are forwarded even if they are zero; whether such a notice makes sense is not judged
// here, and the call is recorded all the same.
void CRecordingGenerator::XmlMemoryLow(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iDetailTape) {
  m_seam.XmlMemoryLow(iDay, iNumber, iBit, iFiscal, iDetailTape);
  if (m_bPassOn) CFiscalFileGenerator::XmlMemoryLow(iDay, iNumber, iBit, iFiscal, iDetailTape);
}

}  // namespace norvane::test
