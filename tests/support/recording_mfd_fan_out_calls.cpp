// The record operations of the recording fan-out: each prints its arguments in order and checks
// them against its operation's contract.
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {

// Writes one call as a bracketed entry: Begin names the operation, one helper call per argument
// follows in parameter order, and End closes it. The other operations here keep this shape with no
// branch or state of their own, so the helper chosen (Int, Text, Char, Bit, EventBit, ItemNumber,
// Record or Block) decides how an argument is checked. The helpers run as separate statements,
// which fixes their order; as arguments of a single call their evaluation order would not be
// guaranteed.
void CRecordingMfdFanOut::CtpSetEcfIdentification(const stCtpIdentRecord& ident) {
  Begin("CtpSetEcfIdentification");
  Record(ident);
  End();
}

// Record is called with many unrelated structs, so the static type of the argument decides how it
// is handled. An operation that takes a new struct needs Record to accept that type as well.
void CRecordingMfdFanOut::CtpSetTaxpayer(const stCtpTaxpayerRecord& taxpayer) {
  Begin("CtpSetTaxpayer");
  Record(taxpayer);
  End();
}

// The day arrives both as a number and as text, and both are recorded without being compared here,
// so a mismatch has to be looked for in the entry. iCrz comes last in this operation, after the
// date text, while the staging calls pass it straight after iDay.
void CRecordingMfdFanOut::CtpTrackPeriod(int32_t iDay, const char* szDate, int32_t iCrz) {
  Begin("CtpTrackPeriod");
  Int(iDay);
  Text(szDate, 8);
  Int(iCrz);
  End();
}

// The CRZ is recorded twice, as the integer iCrz and as the text szCrz with a bound of 6. Nothing
// here requires the two to agree; keeping both in the entry is what makes a formatting difference
// visible, such as 42 against a zero-padded 000042.
void CRecordingMfdFanOut::CtpStoreEmptyReduction(int32_t iDay, int32_t iCrz, const char* szCrz,
                                                 const char* szMovementDate) {
  Begin("CtpStoreEmptyReduction");
  Int(iDay);
  Int(iCrz);
  Text(szCrz, 6);
  Text(szMovementDate, 8);
  End();
}

void CRecordingMfdFanOut::CtpStageCoupon(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon) {
  Begin("CtpStageCoupon");
  Int(iDay);
  Int(iCrz);
  Record(coupon);
  End();
}

// Begins like CtpStageCoupon and adds three texts, each with its own bound. The pointers share one
// type, so the compiler accepts them in the wrong order; the bounds help in part, since a text of
// 100 characters is within 560 but over 84 and 44. Two short texts swapped would show only in the
// printed order.
void CRecordingMfdFanOut::CtpStageCouponExt(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon,
                                            const char* szText1, const char* szText2, const char* szText3) {
  Begin("CtpStageCouponExt");
  Int(iDay);
  Int(iCrz);
  Record(coupon);
  Text(szText1, 560);
  Text(szText2, 84);
  Text(szText3, 44);
  End();
}

// Carries no arguments, so the entry is just the name. Which coupon is meant can only be read from
// the entries that come before it, so the position of this call in the sequence matters as much as
// its presence.
void CRecordingMfdFanOut::CtpMarkCouponCancelled() {
  Begin("CtpMarkCouponCancelled");
  End();
}

// The item number is not passed separately here, so this method makes no ItemNumber call; whatever
// identifies the item travels inside the record.
void CRecordingMfdFanOut::CtpStageItem(int32_t iDay, int32_t iCrz, const stCtpItemRecord& item) {
  Begin("CtpStageItem");
  Int(iDay);
  Int(iCrz);
  Record(item);
  End();
}

// iItem goes through ItemNumber instead of Int because it refers to a sold item and has its own
// check. Replacing it with Int would still compile but would drop that check. The amount comes
// before the item, the reverse of the Mirror and Xml item adjustments.
void CRecordingMfdFanOut::CtpItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) {
  Begin("CtpItemSurcharge");
  Int(iDay);
  Int(iCrz);
  Int(llAmount);
  ItemNumber(iItem);
  End();
}

// Has the same parameters as CtpItemSurcharge, and llAmount is passed on with its sign untouched.
// An amount of 150 on item 3 therefore gives the same arguments in both operations, and only the
// name given to Begin tells a discount from a surcharge.
void CRecordingMfdFanOut::CtpItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) {
  Begin("CtpItemDiscount");
  Int(iDay);
  Int(iCrz);
  Int(llAmount);
  ItemNumber(iItem);
  End();
}

// Unlike the discount and surcharge calls, a cancellation carries no day or CRZ. It opens with an
// indicator, recorded through Char so that it is handled as a character and not as its numeric
// code.
void CRecordingMfdFanOut::CtpItemCancel(char cIndicator, int32_t iQuantity, int64_t llValue, int32_t iItem) {
  Begin("CtpItemCancel");
  Char(cIndicator);
  Int(iQuantity);
  Int(llValue);
  ItemNumber(iItem);
  End();
}

// A separate operation from CtpItemCancel: it names no item, so one entry stands for the whole set
// and no per-item entries are produced here.
void CRecordingMfdFanOut::CtpCancelAllItems() {
  Begin("CtpCancelAllItems");
  End();
}

void CRecordingMfdFanOut::CtpOtherDocument(int32_t iDay, int32_t iCrz, const stCtpOtherDocRecord& document) {
  Begin("CtpOtherDocument");
  Int(iDay);
  Int(iCrz);
  Record(document);
  End();
}

// iCrz and szCrz are again both recorded, as number and as text. The five texts have bounds of 20,
// 20, 6, 15 and 13 in call order, and each bound must stay beside its own argument when a
// parameter is added or moved.
void CRecordingMfdFanOut::CtpE17(int32_t iDay, int32_t iCrz, const char* szSerial, uint8_t bLetter,
                                 const char* szModel, const char* szCrz, const char* szTotaliser,
                                 const char* szValue) {
  Begin("CtpE17");
  Int(iDay);
  Int(iCrz);
  Text(szSerial, 20);
  // The letter is a uint8_t and goes through Int, unlike the char indicators of the cancel and
  // reversal calls, which use Char.
  Int(bLetter);
  Text(szModel, 20);
  Text(szCrz, 6);
  Text(szTotaliser, 15);
  Text(szValue, 13);
  End();
}

// The parameter types and text bounds match CtpE17 one for one; only the seventh argument differs
// in meaning, a means of payment in place of a totaliser. Since the compiler cannot tell the two
// calls apart, the name in the entry is what shows which one was made.
void CRecordingMfdFanOut::CtpE18(int32_t iDay, int32_t iCrz, const char* szSerial, uint8_t bLetter,
                                 const char* szModel, const char* szCrz, const char* szMeans,
                                 const char* szValue) {
  Begin("CtpE18");
  Int(iDay);
  Int(iCrz);
  Text(szSerial, 20);
  Int(bLetter);
  Text(szModel, 20);
  Text(szCrz, 6);
  Text(szMeans, 15);
  Text(szValue, 13);
  End();
}

// A voucher is staged with the same stCtpCouponRecord type as a coupon, so Record treats both
// alike. The operation name alone separates this entry from one written by CtpStageCoupon.
void CRecordingMfdFanOut::CtpStageVoucher(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& voucher) {
  Begin("CtpStageVoucher");
  Int(iDay);
  Int(iCrz);
  Record(voucher);
  End();
}

void CRecordingMfdFanOut::CtpMarkVoucherCancelled() {
  Begin("CtpMarkVoucherCancelled");
  End();
}

// Voucher items have their own record type, stCtpVoucherItemRecord, unlike the voucher itself,
// which borrows the coupon's.
void CRecordingMfdFanOut::CtpStageVoucherItem(int32_t iDay, int32_t iCrz,
                                              const stCtpVoucherItemRecord& item) {
  Begin("CtpStageVoucherItem");
  Int(iDay);
  Int(iCrz);
  Record(item);
  End();
}

// The voucher counterpart of CtpCancelAllItems. The two are recorded under different names, so
// clearing the wrong set shows in the entries even though neither has arguments.
void CRecordingMfdFanOut::CtpCancelAllVoucherItems() {
  Begin("CtpCancelAllVoucherItems");
  End();
}

// Mirrors CtpItemDiscount in parameters and checks, including ItemNumber for the item. On the
// voucher side the discount is defined before the surcharge, the reverse of the coupon side, so
// take care when editing the pairs together.
void CRecordingMfdFanOut::CtpVoucherItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) {
  Begin("CtpVoucherItemDiscount");
  Int(iDay);
  Int(iCrz);
  Int(llAmount);
  ItemNumber(iItem);
  End();
}

void CRecordingMfdFanOut::CtpVoucherItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) {
  Begin("CtpVoucherItemSurcharge");
  Int(iDay);
  Int(iCrz);
  Int(llAmount);
  ItemNumber(iItem);
  End();
}

// The item number is the only argument: no indicator, quantity or value as in CtpItemCancel. The
// entry shows which item was cancelled but not how much was taken off.
void CRecordingMfdFanOut::CtpCancelVoucherItem(int32_t iItem) {
  Begin("CtpCancelVoucherItem");
  ItemNumber(iItem);
  End();
}

// The means of payment and the amount travel inside the payment record, whereas CtpReversePayment
// receives them as loose arguments.
void CRecordingMfdFanOut::CtpStagePayment(int32_t iDay, int32_t iCrz, const stCtpPaymentRecord& payment) {
  Begin("CtpStagePayment");
  Int(iDay);
  Int(iCrz);
  Record(payment);
  End();
}

// Means of payment are bounded at 31 here and in CtpAddChangePaymentVoid and PafReversePayment,
// but at 15 in CtpE18. The bound belongs to the operation and not to the kind of value, so do not
// unify them.
void CRecordingMfdFanOut::CtpReversePayment(char cIndicator, const char* szMeans, int64_t llAmount) {
  Begin("CtpReversePayment");
  Char(cIndicator);
  Text(szMeans, 31);
  Int(llAmount);
  End();
}

// Kept apart from CtpCancelPaymentsOnCancellation, which also has no arguments. Merging the two
// would lose the difference between the two reasons for dropping payments.
void CRecordingMfdFanOut::CtpCancelPayments() {
  Begin("CtpCancelPayments");
  End();
}

void CRecordingMfdFanOut::CtpCancelPaymentsOnCancellation() {
  Begin("CtpCancelPaymentsOnCancellation");
  End();
}

// Only a COO is given, with no day or CRZ, so the entry must be read together with its neighbours
// to place it.
void CRecordingMfdFanOut::CtpAddRemoteDoc(int32_t iCoo) {
  Begin("CtpAddRemoteDoc");
  Int(iCoo);
  End();
}

// The COO comes first and the means second, with no amount, so an entry shows that a void was
// added and for which means, but not its value.
void CRecordingMfdFanOut::CtpAddChangePaymentVoid(int32_t iCoo, const char* szMeans) {
  Begin("CtpAddChangePaymentVoid");
  Int(iCoo);
  Text(szMeans, 31);
  End();
}

// The Paf side has its own identification type, stPafIdentRecord, while its coupon, item, payment
// and other-document calls reuse the stCtp records. A change to one of those shared records
// therefore affects what is recorded for both sides.
void CRecordingMfdFanOut::PafSetEcfIdentification(const stPafIdentRecord& ident) {
  Begin("PafSetEcfIdentification");
  Record(ident);
  End();
}

// Takes the same arguments and bounds as CtpStoreEmptyReduction, so for one reduction sent to both
// sides the two entries should differ in name only.
void CRecordingMfdFanOut::PafStoreEmptyReduction(int32_t iDay, int32_t iCrz, const char* szCrz,
                                                 const char* szMovementDate) {
  Begin("PafStoreEmptyReduction");
  Int(iDay);
  Int(iCrz);
  Text(szCrz, 6);
  Text(szMovementDate, 8);
  End();
}

void CRecordingMfdFanOut::PafStageCoupon(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon) {
  Begin("PafStageCoupon");
  Int(iDay);
  Int(iCrz);
  Record(coupon);
  End();
}

// Names no coupon, just like CtpMarkCouponCancelled; the preceding PafStageCoupon entry gives the
// context.
void CRecordingMfdFanOut::PafMarkCouponCancelled() {
  Begin("PafMarkCouponCancelled");
  End();
}

void CRecordingMfdFanOut::PafStageItem(int32_t iDay, int32_t iCrz, const stCtpItemRecord& item) {
  Begin("PafStageItem");
  Int(iDay);
  Int(iCrz);
  Record(item);
  End();
}

// Matches CtpItemSurcharge argument for argument, with the amount before the item number and
// ItemNumber used for the check. Keep the two in step, or the same event would be checked
// differently on the two sides.
void CRecordingMfdFanOut::PafItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) {
  Begin("PafItemSurcharge");
  Int(iDay);
  Int(iCrz);
  Int(llAmount);
  ItemNumber(iItem);
  End();
}

void CRecordingMfdFanOut::PafItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) {
  Begin("PafItemDiscount");
  Int(iDay);
  Int(iCrz);
  Int(llAmount);
  ItemNumber(iItem);
  End();
}

// Indicator, quantity, value and item come in the same order as in CtpItemCancel. iQuantity is 32
// bits wide and llValue 64, so swapping them could narrow a large value before it is recorded.
void CRecordingMfdFanOut::PafItemCancel(char cIndicator, int32_t iQuantity, int64_t llValue, int32_t iItem) {
  Begin("PafItemCancel");
  Char(cIndicator);
  Int(iQuantity);
  Int(llValue);
  ItemNumber(iItem);
  End();
}

void CRecordingMfdFanOut::PafOtherDocument(int32_t iDay, int32_t iCrz, const stCtpOtherDocRecord& document) {
  Begin("PafOtherDocument");
  Int(iDay);
  Int(iCrz);
  Record(document);
  End();
}

// Shares stCtpPaymentRecord with CtpStagePayment, so one record can be handed to both operations
// and recorded under two names.
void CRecordingMfdFanOut::PafStagePayment(int32_t iDay, int32_t iCrz, const stCtpPaymentRecord& payment) {
  Begin("PafStagePayment");
  Int(iDay);
  Int(iCrz);
  Record(payment);
  End();
}

void CRecordingMfdFanOut::PafReversePayment(char cIndicator, const char* szMeans, int64_t llAmount) {
  Begin("PafReversePayment");
  Char(cIndicator);
  Text(szMeans, 31);
  Int(llAmount);
  End();
}

// Has no arguments, so the entry shows only that payments were cancelled and at which point of the
// sequence.
void CRecordingMfdFanOut::PafCancelPayments() {
  Begin("PafCancelPayments");
  End();
}

// All four arguments are const char*, so a swap compiles and would be seen only in the printed
// order. The bounds are 31 except for the ECF number: a text of 40 characters fits that one but
// not the other three.
void CRecordingMfdFanOut::SinSetCompany(const char* szSerial, const char* szEcfNumber, const char* szCnpj,
                                        const char* szIe) {
  Begin("SinSetCompany");
  Text(szSerial, 31);
  Text(szEcfNumber, 48);  // generation 4 keeps 48 characters
  Text(szCnpj, 31);
  Text(szIe, 31);
  End();
}

// Sin10, Sin11, Sin60D, Sin60I and SinReset60I take no values, so their entries prove only that
// the call was made and where it fell among the others.
void CRecordingMfdFanOut::Sin10() {
  Begin("Sin10");
  End();
}

void CRecordingMfdFanOut::Sin11() {
  Begin("Sin11");
  End();
}

// Gross sales come before the grand total and CRZ before CRO. SpedC405 takes the same kinds of
// value with both pairs the other way round, so arguments cannot be copied between the two calls,
// and the compiler would not notice.
void CRecordingMfdFanOut::Sin60M(int32_t iDay, int32_t iFirstCoo, int32_t iLastCoo, int32_t iCrz,
                                 int32_t iCro, int64_t llGrossSales, int64_t llGrandTotal) {
  Begin("Sin60M");
  Int(iDay);
  Int(iFirstCoo);
  Int(iLastCoo);
  Int(iCrz);
  Int(iCro);
  Int(llGrossSales);
  Int(llGrandTotal);
  End();
}

// The code is bounded at 4 here but at 7 in SpedAddTotaliser, so a code of 6 characters fits that
// operation and not this one.
void CRecordingMfdFanOut::Sin60A(int32_t iDay, int32_t iCrz, const char* szCode, int64_t llValue) {
  Begin("Sin60A");
  Int(iDay);
  Int(iCrz);
  Text(szCode, 4);
  Int(llValue);
  End();
}

// Despite the name, the argument is an item record, stSinItemRecord, so an entry describes one
// item and not a whole document.
void CRecordingMfdFanOut::SinAddDocument(const stSinItemRecord& item) {
  Begin("SinAddDocument");
  Record(item);
  End();
}

void CRecordingMfdFanOut::Sin60D() {
  Begin("Sin60D");
  End();
}

void CRecordingMfdFanOut::Sin60I() {
  Begin("Sin60I");
  End();
}

// Where this entry stands relative to Sin60I is the only sign of whether the reset came before or
// after that record.
void CRecordingMfdFanOut::SinReset60I() {
  Begin("SinReset60I");
  End();
}

// Model precedes serial, both with a bound of 31, so neither the types nor the bounds would reveal
// a swap. The ECF number is an integer here, while SinSetCompany takes it as text.
void CRecordingMfdFanOut::SpedC400(int32_t iDay, int32_t iCrz, const char* szModel, const char* szSerial,
                                   int32_t iEcfNumber) {
  Begin("SpedC400");
  Int(iDay);
  Int(iCrz);
  Text(szModel, 31);
  Text(szSerial, 31);
  Int(iEcfNumber);
  End();
}

// The COO comes before the day here, but SpedStoreDocument and SpedC405 start with the day. Both
// are int32_t, so a caller that mixes up the orders compiles, and the swap shows only in the
// printed values.
void CRecordingMfdFanOut::SpedStageCoupon(int32_t iCoo, int32_t iDay, int64_t llTotal,
                                          const char* szBuyerDocument, const char* szBuyerName) {
  Begin("SpedStageCoupon");
  Int(iCoo);
  Int(iDay);
  Int(llTotal);
  Text(szBuyerDocument, 59);
  Text(szBuyerName, 59);
  End();
}

// The longest argument list in this group, with several int64_t values side by side. They are
// recorded as quantity, cancelled quantity, then after the unit text value, discount, cancelled
// value and surcharge. For example, with a quantity of 3000 and a cancelled quantity of 1000,
// passing them the wrong way round would print 1000 first and nothing else would differ.
void CRecordingMfdFanOut::SpedStoreDocument(int32_t iDay, int32_t iCoo, int32_t iCrz, const char* szProduct,
                                            int64_t llQuantity, int64_t llCancelledQuantity,
                                            const char* szUnit, int64_t llValue, int64_t llDiscount,
                                            int64_t llCancelledValue, int64_t llSurcharge, int32_t iRate,
                                            const char* szDescription, const char* szTaxCode) {
  Begin("SpedStoreDocument");
  Int(iDay);
  Int(iCoo);
  Int(iCrz);
  Text(szProduct, 14);
  Int(llQuantity);
  Int(llCancelledQuantity);
  Text(szUnit, 3);
  Int(llValue);
  Int(llDiscount);
  Int(llCancelledValue);
  Int(llSurcharge);
  Int(iRate);
  Text(szDescription, 233);
  Text(szTaxCode, 7);
  End();
}

// Like the Ctp and Paf versions, it names no coupon. SpedStageCoupon does print a COO, so the
// entry for that call is the one to match it with.
void CRecordingMfdFanOut::SpedMarkCouponCancelled() {
  Begin("SpedMarkCouponCancelled");
  End();
}

// Takes CRO before CRZ and the grand total before gross sales, the opposite of Sin60M in both
// cases.
void CRecordingMfdFanOut::SpedC405(int32_t iDay, int32_t iCro, int32_t iCrz, int32_t iCoo,
                                   int64_t llGrandTotal, int64_t llGrossSales) {
  Begin("SpedC405");
  Int(iDay);
  Int(iCro);
  Int(iCrz);
  Int(iCoo);
  Int(llGrandTotal);
  Int(llGrossSales);
  End();
}

void CRecordingMfdFanOut::SpedC410(int32_t iDay, int32_t iCrz) {
  Begin("SpedC410");
  Int(iDay);
  Int(iCrz);
  End();
}

// Has no day or CRZ, so a totaliser entry can be tied to a period only by the entries around it.
void CRecordingMfdFanOut::SpedAddTotaliser(const char* szCode, int64_t llValue, int32_t iNumber,
                                           int32_t iUnused) {
  Begin("SpedAddTotaliser");
  Text(szCode, 7);
  Int(llValue);
  Int(iNumber);
  // Recorded in spite of its name, so the entry covers the full argument list and a change in what
  // callers pass here still shows up.
  Int(iUnused);
  End();
}

// SpedC410, SpedC420, SpedC425 and SpedC490 all take just a day and a CRZ, so for one period their
// arguments are identical and the name is the only thing that tells them apart.
void CRecordingMfdFanOut::SpedC420(int32_t iDay, int32_t iCrz) {
  Begin("SpedC420");
  Int(iDay);
  Int(iCrz);
  End();
}

void CRecordingMfdFanOut::SpedC425(int32_t iDay, int32_t iCrz) {
  Begin("SpedC425");
  Int(iDay);
  Int(iCrz);
  End();
}

void CRecordingMfdFanOut::SpedC490(int32_t iDay, int32_t iCrz) {
  Begin("SpedC490");
  Int(iDay);
  Int(iCrz);
  End();
}

// This overload pairs stMirrorDocIdA with stMirrorCountersA; the other pairs stMirrorDocIdB with
// stMirrorCountersBC. The id, consumer and counters go through Block and not Record. iDay and
// iStartDay are recorded separately and not compared here.
void CRecordingMfdFanOut::MirrorDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                          const stMirrorDocIdA& id, const stMirrorConsumer& consumer,
                                          const stMirrorCountersA& counters, int32_t iStartDay,
                                          int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) {
  Begin("MirrorDocHeader");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iType);
  Block(id);
  Block(consumer);
  Block(counters);
  Int(iStartDay);
  Int(iStartSeconds);
  Int(iDaylight);
  Text(szTitle, 256);
  End();
}

// Begins with the same name as the other overload, so the name does not show which layout was
// used; that has to be read from the id and counters blocks. The two bodies must stay in step,
// because overload resolution picks one from the argument types without any visible sign at the
// call.
void CRecordingMfdFanOut::MirrorDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                          const stMirrorDocIdB& id, const stMirrorConsumer& consumer,
                                          const stMirrorCountersBC& counters, int32_t iStartDay,
                                          int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) {
  Begin("MirrorDocHeader");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iType);
  Block(id);
  Block(consumer);
  Block(counters);
  Int(iStartDay);
  Int(iStartSeconds);
  Int(iDaylight);
  Text(szTitle, 256);
  End();
}

// One footer serves both header layouts, since stMirrorFooterId has no A and B variants. The
// operator is bounded at 47, the document code at 256, and the grand total, which arrives as text
// and not as a 64-bit integer, at 18.
void CRecordingMfdFanOut::MirrorDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                          const stMirrorFooterId& id, const stMirrorConsumer& consumer,
                                          int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight,
                                          const char* szOperator, const char* szDocCode,
                                          const char* szGrandTotal) {
  Begin("MirrorDocFooter");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iType);
  Block(id);
  Block(consumer);
  Int(iEndDay);
  Int(iEndSeconds);
  Int(iDaylight);
  Text(szOperator, 47);
  Text(szDocCode, 256);
  Text(szGrandTotal, 18);
  End();
}

// Event records use EventBit where document records use Bit, so iBit is held to a different check
// here. Swapping the helpers would compile, as both take the same argument. The event's own day is
// recorded beside iDay and not compared with it.
void CRecordingMfdFanOut::MirrorPowerFail(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iEventDay,
                                          int32_t iEventSeconds) {
  Begin("MirrorPowerFail");
  Int(iDay);
  Int(iNumber);
  EventBit(iBit);
  Int(iEventDay);
  Int(iEventSeconds);
  End();
}

// iStarted goes through Int, so this method sets no 0-or-1 rule for it; only iBit has a dedicated
// check.
void CRecordingMfdFanOut::MirrorRecovery(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iStarted) {
  Begin("MirrorRecovery");
  Int(iDay);
  Int(iNumber);
  EventBit(iBit);
  Int(iStarted);
  End();
}

// dwCode is unsigned and uses its full 32 bits, so it must reach Int without passing through
// int32_t: a code of 4294967295 would otherwise appear as -1. The text that follows has a bound of
// just 4.
void CRecordingMfdFanOut::MirrorHardwareBlock(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                              uint32_t dwCode, const char* szText, int32_t iEventNumber) {
  Begin("MirrorHardwareBlock");
  Int(iDay);
  Int(iNumber);
  EventBit(iBit);
  Int(iType);
  Int(dwCode);
  Text(szText, 4);
  Int(iEventNumber);
  End();
}

// Its parameters are identical to those of MirrorHardwareBlock, which rules out an overload, so
// the variant is expressed in the method name and therefore also in the entry.
void CRecordingMfdFanOut::MirrorHardwareBlockB(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                               uint32_t dwCode, const char* szText, int32_t iEventNumber) {
  Begin("MirrorHardwareBlockB");
  Int(iDay);
  Int(iNumber);
  EventBit(iBit);
  Int(iType);
  Int(dwCode);
  Text(szText, 4);
  Int(iEventNumber);
  End();
}

// The item number is not a separate argument, so no ItemNumber call is made here, in contrast to
// the discount and surcharge operations below.
void CRecordingMfdFanOut::MirrorItem(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) {
  Begin("MirrorItem");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Record(item);
  End();
}

// Takes the same stMirrorItem as MirrorItem. Unlike the header variants, which differ by type and
// share a name, this pair differs by name only, so calling the wrong one is not a compile error
// but does show in the entry.
void CRecordingMfdFanOut::MirrorItemB(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) {
  Begin("MirrorItemB");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Record(item);
  End();
}

// The details of the cancellation sit in stMirrorItemCancel, whereas CtpItemCancel receives
// indicator, quantity, value and item as loose arguments.
void CRecordingMfdFanOut::MirrorItemCancel(int32_t iDay, int32_t iNumber, int32_t iBit,
                                           const stMirrorItemCancel& cancel) {
  Begin("MirrorItemCancel");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Record(cancel);
  End();
}

void CRecordingMfdFanOut::MirrorItemCancelB(int32_t iDay, int32_t iNumber, int32_t iBit,
                                            const stMirrorItemCancel& cancel) {
  Begin("MirrorItemCancelB");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Record(cancel);
  End();
}

// The item number comes before percentage and value, while CtpItemDiscount puts it last.
// Percentage and value are both recorded as given; nothing here checks that one follows from the
// other.
void CRecordingMfdFanOut::MirrorItemDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                             int32_t iPercent, int64_t llValue) {
  Begin("MirrorItemDiscount");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  ItemNumber(iItem);
  Int(iPercent);
  Int(llValue);
  End();
}

void CRecordingMfdFanOut::MirrorItemSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                              int32_t iPercent, int64_t llValue) {
  Begin("MirrorItemSurcharge");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  ItemNumber(iItem);
  Int(iPercent);
  Int(llValue);
  End();
}

// Undoing an adjustment needs only the item and the value, so iPercent is dropped from the list.
// Passing a percentage here by mistake would put it in the value's place.
void CRecordingMfdFanOut::MirrorItemDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                                   int64_t llValue) {
  Begin("MirrorItemDiscountCancel");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  ItemNumber(iItem);
  Int(llValue);
  End();
}

void CRecordingMfdFanOut::MirrorItemSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                    int32_t iItem, int64_t llValue) {
  Begin("MirrorItemSurchargeCancel");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  ItemNumber(iItem);
  Int(llValue);
  End();
}

// Marks the coupon with position arguments only. MirrorCouponCancellation is a different operation
// that carries COO, CCF, totals and a count, so the two must not be exchanged.
void CRecordingMfdFanOut::MirrorCouponCancelled(int32_t iDay, int32_t iNumber, int32_t iBit) {
  Begin("MirrorCouponCancelled");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  End();
}

// The legend is passed by const reference as a whole and printed by a single Record call, so this
// method never deals with its lines one by one.
void CRecordingMfdFanOut::MirrorAliquotaLegend(int32_t iDay, int32_t iNumber, int32_t iBit,
                                               const MfdLegend& aszLegend) {
  Begin("MirrorAliquotaLegend");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Record(aszLegend);
  End();
}

// Combines header and footer data in one record: id and counters first, then the end day and time,
// and the footer id last. There is no start time, consumer or title as in MirrorDocHeader.
void CRecordingMfdFanOut::MirrorExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit,
                                            const stMirrorDocIdA& id, const stMirrorCountersA& counters,
                                            int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight,
                                            const stMirrorFooterId& footer) {
  Begin("MirrorExtraCoupon");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Block(id);
  Block(counters);
  Int(iEndDay);
  Int(iEndSeconds);
  Int(iDaylight);
  Block(footer);
  End();
}

// The B layout of the same operation, chosen by stMirrorDocIdB and stMirrorCountersBC. The footer
// block is the same type in both overloads, so only the first two blocks can differ in form.
void CRecordingMfdFanOut::MirrorExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit,
                                            const stMirrorDocIdB& id, const stMirrorCountersBC& counters,
                                            int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight,
                                            const stMirrorFooterId& footer) {
  Begin("MirrorExtraCoupon");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Block(id);
  Block(counters);
  Int(iEndDay);
  Int(iEndSeconds);
  Int(iDaylight);
  Block(footer);
  End();
}

// Item numbers of non-fiscal items go through Int and not ItemNumber, here and in the related
// operations that follow. They are therefore not held to the check used for sold items; keep that
// difference when copying code between the two families.
void CRecordingMfdFanOut::MirrorNonFiscalItem(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                              const char* szName, int32_t iCounter, int64_t llValue) {
  Begin("MirrorNonFiscalItem");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iItem);
  Text(szName, 31);
  Int(iCounter);
  Int(llValue);
  End();
}

// The counter that MirrorNonFiscalItem takes between name and value is absent here, so the value
// follows the name directly.
void CRecordingMfdFanOut::MirrorNonFiscalItemCancel(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                    int32_t iItem, const char* szName, int64_t llValue) {
  Begin("MirrorNonFiscalItemCancel");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iItem);
  Text(szName, 31);
  Int(llValue);
  End();
}

// Has the same parameter types as MirrorItemDiscount but records iItem with Int. Apart from the
// name, that helper is the only difference between the two bodies.
void CRecordingMfdFanOut::MirrorNonFiscalItemDiscount(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                      int32_t iItem, int32_t iPercent, int64_t llValue) {
  Begin("MirrorNonFiscalItemDiscount");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iItem);
  Int(iPercent);
  Int(llValue);
  End();
}

void CRecordingMfdFanOut::MirrorNonFiscalItemSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                       int32_t iItem, int32_t iPercent, int64_t llValue) {
  Begin("MirrorNonFiscalItemSurcharge");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iItem);
  Int(iPercent);
  Int(llValue);
  End();
}

// As with sold items, cancelling a discount passes the value without the percentage.
void CRecordingMfdFanOut::MirrorNonFiscalItemDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                            int32_t iItem, int64_t llValue) {
  Begin("MirrorNonFiscalItemDiscountCancel");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iItem);
  Int(llValue);
  End();
}

void CRecordingMfdFanOut::MirrorNonFiscalItemSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                             int32_t iItem, int64_t llValue) {
  Begin("MirrorNonFiscalItemSurchargeCancel");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iItem);
  Int(llValue);
  End();
}

// Shows only the position of the cancelled voucher. Its amounts belong to
// MirrorVoucherCancellation, which is recorded under its own name.
void CRecordingMfdFanOut::MirrorVoucherCancelled(int32_t iDay, int32_t iNumber, int32_t iBit) {
  Begin("MirrorVoucherCancelled");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  End();
}

// MirrorTotal, MirrorSubtotal, MirrorChange and MirrorSum have identical parameters. An amount of
// 1000 sent to the wrong one of the four would print the same arguments, so the name given to
// Begin must match the method exactly.
void CRecordingMfdFanOut::MirrorTotal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                      int64_t llAmount) {
  Begin("MirrorTotal");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  // iFiscal goes through Int and not Bit, although both arguments are plain int32_t; Bit is
  // reserved for iBit in these operations.
  Int(iFiscal);
  Int(llAmount);
  End();
}

void CRecordingMfdFanOut::MirrorSubtotal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                         int64_t llAmount) {
  Begin("MirrorSubtotal");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Int(llAmount);
  End();
}

void CRecordingMfdFanOut::MirrorChange(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                       int64_t llAmount) {
  Begin("MirrorChange");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Int(llAmount);
  End();
}

void CRecordingMfdFanOut::MirrorSum(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                    int64_t llAmount) {
  Begin("MirrorSum");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Int(llAmount);
  End();
}

// The payment name is bounded at 31 and the two free texts at 256 each. The texts are
// interchangeable to the compiler and to the bounds, so only their printed order tells them apart.
void CRecordingMfdFanOut::MirrorPayment(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                        const char* szName, const char* szText1, const char* szText2,
                                        int64_t llAmount) {
  Begin("MirrorPayment");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Text(szName, 31);
  Text(szText1, 256);
  Text(szText2, 256);
  Int(llAmount);
  End();
}

// The lines are taken by non-const reference, unlike the legend in MirrorAliquotaLegend. This
// method makes no change of its own and only hands them to Record, but a caller must supply a
// modifiable array and cannot pass a const one.
void CRecordingMfdFanOut::MirrorPromoMessage(int32_t iDay, int32_t iNumber, int32_t iBit,
                                             MfdPromoLines& aszLines) {
  Begin("MirrorPromoMessage");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Record(aszLines);
  End();
}

// The ninth and tenth lines come as two loose strings and form an entry of their own, separate
// from the array recorded by MirrorPromoMessage.
void CRecordingMfdFanOut::MirrorPromoMessageExtra(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                  const char* szLine9, const char* szLine10) {
  Begin("MirrorPromoMessageExtra");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Text(szLine9, 256);
  Text(szLine10, 256);
  End();
}

// Carries iIcms between the fiscal flag and the percentage, an argument the surcharge below does
// not have. With iFiscal, iIcms and iPercent all int32_t and adjacent, a shifted argument would
// compile and be visible only in the entry.
void CRecordingMfdFanOut::MirrorSubtotalDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                                 int32_t iIcms, int32_t iPercent, int64_t llValue) {
  Begin("MirrorSubtotalDiscount");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Int(iIcms);
  Int(iPercent);
  Int(llValue);
  End();
}

void CRecordingMfdFanOut::MirrorSubtotalSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                  int32_t iFiscal, int32_t iPercent, int64_t llValue) {
  Begin("MirrorSubtotalSurcharge");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Int(iPercent);
  Int(llValue);
  End();
}

// Takes neither iIcms nor iPercent, so the arguments of the original discount cannot simply be
// passed on again; only the fiscal flag and the value remain.
void CRecordingMfdFanOut::MirrorSubtotalDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                       int32_t iFiscal, int64_t llValue) {
  Begin("MirrorSubtotalDiscountCancel");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Int(llValue);
  End();
}

void CRecordingMfdFanOut::MirrorSubtotalSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                        int32_t iFiscal, int64_t llValue) {
  Begin("MirrorSubtotalSurchargeCancel");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Int(llValue);
  End();
}

// Here the COO follows iBit, while XmlCouponCancelled starts with it. The total comes before the
// discount, and no net amount is worked out here, so both figures appear as the caller gave them.
void CRecordingMfdFanOut::MirrorCouponCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo,
                                                   int32_t iCcf, int64_t llTotal, int64_t llDiscount,
                                                   int32_t iCcdCount) {
  Begin("MirrorCouponCancellation");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iCoo);
  Int(iCcf);
  Int(llTotal);
  Int(llDiscount);
  Int(iCcdCount);
  End();
}

// Differs from MirrorCouponCancellation only in its name and in taking a GNF where that one takes
// a CCF. Both are int32_t, so passing the wrong counter is not a type error.
void CRecordingMfdFanOut::MirrorVoucherCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo,
                                                    int32_t iGnf, int64_t llTotal, int64_t llDiscount,
                                                    int32_t iCcdCount) {
  Begin("MirrorVoucherCancellation");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iCoo);
  Int(iGnf);
  Int(llTotal);
  Int(llDiscount);
  Int(iCcdCount);
  End();
}

// Records two name and amount pairs, the reversed payment first and the effective one second. Both
// names have the same bound, so if the pairs were exchanged only the order in the entry would show
// it.
void CRecordingMfdFanOut::MirrorPaymentReversal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo,
                                                const char* szReversedName, int64_t llReversed,
                                                const char* szEffectiveName, int64_t llEffective) {
  Begin("MirrorPaymentReversal");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iCoo);
  Text(szReversedName, 31);
  Int(llReversed);
  Text(szEffectiveName, 31);
  Int(llEffective);
  End();
}

// Four int32_t arguments in a row, reversal, reprint, copy and linked COO, make the order easy to
// get wrong. The purchase amount is recorded before the payment amount, and the two are not
// compared here.
void CRecordingMfdFanOut::MirrorLinkedDocument(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal,
                                               int32_t iReprint, int32_t iCopy, int32_t iLinkedCoo,
                                               int64_t llPurchase, int64_t llPayment, int32_t iInstalments) {
  Begin("MirrorLinkedDocument");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iReversal);
  Int(iReprint);
  Int(iCopy);
  Int(iLinkedCoo);
  Int(llPurchase);
  Int(llPayment);
  Int(iInstalments);
  End();
}

// The text is a whole block, so its bound of 65535 is far above the 256 used for titles and
// promotional lines. iCentre follows the text and is recorded as a plain integer.
void CRecordingMfdFanOut::MirrorTextBlock(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szText,
                                          int32_t iCentre) {
  Begin("MirrorTextBlock");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Text(szText, 65535);
  Int(iCentre);
  End();
}

// The three readings differ only in the totals type, and the static type of the argument picks the
// overload. As all three print the same name, the layout has to be recognised from the totals
// block.
void CRecordingMfdFanOut::MirrorReading(int32_t iDay, int32_t iNumber, int32_t iBit,
                                        const stReportTotals& totals) {
  Begin("MirrorReading");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Block(totals);
  End();
}

void CRecordingMfdFanOut::MirrorReading(int32_t iDay, int32_t iNumber, int32_t iBit,
                                        const stReportTotals3& totals) {
  Begin("MirrorReading");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Block(totals);
  End();
}

void CRecordingMfdFanOut::MirrorReading(int32_t iDay, int32_t iNumber, int32_t iBit,
                                        const stReportTotals4& totals) {
  Begin("MirrorReading");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Block(totals);
  End();
}

// Uses the same three totals types as MirrorReading, so a reading and a reduction with equal
// totals differ in the entry by name only.
void CRecordingMfdFanOut::MirrorReduction(int32_t iDay, int32_t iNumber, int32_t iBit,
                                          const stReportTotals& totals) {
  Begin("MirrorReduction");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Block(totals);
  End();
}

void CRecordingMfdFanOut::MirrorReduction(int32_t iDay, int32_t iNumber, int32_t iBit,
                                          const stReportTotals3& totals) {
  Begin("MirrorReduction");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Block(totals);
  End();
}

void CRecordingMfdFanOut::MirrorReduction(int32_t iDay, int32_t iNumber, int32_t iBit,
                                          const stReportTotals4& totals) {
  Begin("MirrorReduction");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Block(totals);
  End();
}

// Two flags, fiscal first and detail tape second, say which memory is meant. Both go through Int,
// so a swap would be seen only by comparing the printed order.
void CRecordingMfdFanOut::MirrorMemoryLow(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                          int32_t iDetailTape) {
  Begin("MirrorMemoryLow");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Int(iDetailTape);
  End();
}

// Takes the same argument types in the same order as MirrorDocHeader, so one set of blocks can
// feed both. Not every Xml operation matches its Mirror counterpart this way: several add a COO,
// and its position varies.
void CRecordingMfdFanOut::XmlDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                       const stMirrorDocIdA& id, const stMirrorConsumer& consumer,
                                       const stMirrorCountersA& counters, int32_t iStartDay,
                                       int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) {
  Begin("XmlDocHeader");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iType);
  Block(id);
  Block(consumer);
  Block(counters);
  Int(iStartDay);
  Int(iStartSeconds);
  Int(iDaylight);
  Text(szTitle, 256);
  End();
}

// The B layout, with the same pairing of id and counters types as on the Mirror side. A change to
// one header body usually has to be made in all four, two for Mirror and two for Xml.
void CRecordingMfdFanOut::XmlDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                       const stMirrorDocIdB& id, const stMirrorConsumer& consumer,
                                       const stMirrorCountersBC& counters, int32_t iStartDay,
                                       int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) {
  Begin("XmlDocHeader");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iType);
  Block(id);
  Block(consumer);
  Block(counters);
  Int(iStartDay);
  Int(iStartSeconds);
  Int(iDaylight);
  Text(szTitle, 256);
  End();
}

// Bounds for operator, document code and grand total are 47, 256 and 18, equal to those in
// MirrorDocFooter. They are written out in both places, so a new bound has to be changed in each.
void CRecordingMfdFanOut::XmlDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                       const stMirrorFooterId& id, const stMirrorConsumer& consumer,
                                       int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight,
                                       const char* szOperator, const char* szDocCode,
                                       const char* szGrandTotal) {
  Begin("XmlDocFooter");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iType);
  Block(id);
  Block(consumer);
  Int(iEndDay);
  Int(iEndSeconds);
  Int(iDaylight);
  Text(szOperator, 47);
  Text(szDocCode, 256);
  Text(szGrandTotal, 18);
  End();
}

// Keeps the EventBit check of the Mirror event records, as do XmlRecovery and XmlHardwareBlock, so
// the same event is held to the same rule on both sides.
void CRecordingMfdFanOut::XmlPowerFail(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iEventDay,
                                       int32_t iEventSeconds) {
  Begin("XmlPowerFail");
  Int(iDay);
  Int(iNumber);
  EventBit(iBit);
  Int(iEventDay);
  Int(iEventSeconds);
  End();
}

void CRecordingMfdFanOut::XmlRecovery(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iStarted) {
  Begin("XmlRecovery");
  Int(iDay);
  Int(iNumber);
  EventBit(iBit);
  Int(iStarted);
  End();
}

void CRecordingMfdFanOut::XmlHardwareBlock(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType,
                                           uint32_t dwCode, const char* szText, int32_t iEventNumber) {
  Begin("XmlHardwareBlock");
  Int(iDay);
  Int(iNumber);
  EventBit(iBit);
  Int(iType);
  Int(dwCode);
  Text(szText, 4);
  Int(iEventNumber);
  End();
}

// The COO is the second argument here, after the day, whereas XmlItemCancel and the adjustments
// below put it first. With day 5 and COO 120 this entry must read 5, 120, but a cancellation of
// the same item reads 120, 5.
void CRecordingMfdFanOut::XmlItem(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit,
                                  const stMirrorItem& item) {
  Begin("XmlItem");
  Int(iDay);
  Int(iCoo);
  Int(iNumber);
  Bit(iBit);
  Record(item);
  End();
}

void CRecordingMfdFanOut::XmlItemB(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit,
                                   const stMirrorItem& item) {
  Begin("XmlItemB");
  Int(iDay);
  Int(iCoo);
  Int(iNumber);
  Bit(iBit);
  Record(item);
  End();
}

// From here on, the item operations start with the COO and then the day. The MirrorItemCancel
// arguments follow unchanged, so the COO is the only addition.
void CRecordingMfdFanOut::XmlItemCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                        const stMirrorItemCancel& cancel) {
  Begin("XmlItemCancel");
  Int(iCoo);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Record(cancel);
  End();
}

void CRecordingMfdFanOut::XmlItemCancelB(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                         const stMirrorItemCancel& cancel) {
  Begin("XmlItemCancelB");
  Int(iCoo);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Record(cancel);
  End();
}

// Has the arguments of MirrorItemDiscount with a COO in front, so the first six are all int32_t
// and the compiler catches no shift among them. ItemNumber still covers iItem, which now stands in
// fifth place.
void CRecordingMfdFanOut::XmlItemDiscount(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                          int32_t iItem, int32_t iPercent, int64_t llValue) {
  Begin("XmlItemDiscount");
  Int(iCoo);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  ItemNumber(iItem);
  Int(iPercent);
  Int(llValue);
  End();
}

void CRecordingMfdFanOut::XmlItemSurcharge(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                           int32_t iItem, int32_t iPercent, int64_t llValue) {
  Begin("XmlItemSurcharge");
  Int(iCoo);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  ItemNumber(iItem);
  Int(iPercent);
  Int(llValue);
  End();
}

// Drops the percentage as the Mirror version does, so the value follows the item number directly.
void CRecordingMfdFanOut::XmlItemDiscountCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                                int32_t iItem, int64_t llValue) {
  Begin("XmlItemDiscountCancel");
  Int(iCoo);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  ItemNumber(iItem);
  Int(llValue);
  End();
}

void CRecordingMfdFanOut::XmlItemSurchargeCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                                 int32_t iItem, int64_t llValue) {
  Begin("XmlItemSurchargeCancel");
  Int(iCoo);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  ItemNumber(iItem);
  Int(llValue);
  End();
}

// Adds a COO to the arguments of MirrorCouponCancelled, so this entry identifies the coupon
// directly; XmlVoucherCancelled takes no COO.
void CRecordingMfdFanOut::XmlCouponCancelled(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit) {
  Begin("XmlCouponCancelled");
  Int(iCoo);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  End();
}

void CRecordingMfdFanOut::XmlAliquotaLegend(int32_t iDay, int32_t iNumber, int32_t iBit,
                                            const MfdLegend& aszLegend) {
  Begin("XmlAliquotaLegend");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Record(aszLegend);
  End();
}

// Takes no separate COO argument, unlike the coupon item and total operations; the document is
// described by its id, counters and footer blocks.
void CRecordingMfdFanOut::XmlExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit,
                                         const stMirrorDocIdA& id, const stMirrorCountersA& counters,
                                         int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight,
                                         const stMirrorFooterId& footer) {
  Begin("XmlExtraCoupon");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Block(id);
  Block(counters);
  Int(iEndDay);
  Int(iEndSeconds);
  Int(iDaylight);
  Block(footer);
  End();
}

void CRecordingMfdFanOut::XmlExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit,
                                         const stMirrorDocIdB& id, const stMirrorCountersBC& counters,
                                         int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight,
                                         const stMirrorFooterId& footer) {
  Begin("XmlExtraCoupon");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Block(id);
  Block(counters);
  Int(iEndDay);
  Int(iEndSeconds);
  Int(iDaylight);
  Block(footer);
  End();
}

// The non-fiscal family takes no COO on the Xml side either, so its argument lists equal the
// Mirror ones. iItem again goes through Int and not ItemNumber.
void CRecordingMfdFanOut::XmlNonFiscalItem(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                           const char* szName, int32_t iCounter, int64_t llValue) {
  Begin("XmlNonFiscalItem");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iItem);
  Text(szName, 31);
  Int(iCounter);
  Int(llValue);
  End();
}

void CRecordingMfdFanOut::XmlNonFiscalItemCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                                 const char* szName, int64_t llValue) {
  Begin("XmlNonFiscalItemCancel");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iItem);
  Text(szName, 31);
  Int(llValue);
  End();
}

void CRecordingMfdFanOut::XmlNonFiscalItemDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                                   int32_t iPercent, int64_t llValue) {
  Begin("XmlNonFiscalItemDiscount");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iItem);
  Int(iPercent);
  Int(llValue);
  End();
}

void CRecordingMfdFanOut::XmlNonFiscalItemSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                    int32_t iItem, int32_t iPercent, int64_t llValue) {
  Begin("XmlNonFiscalItemSurcharge");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iItem);
  Int(iPercent);
  Int(llValue);
  End();
}

void CRecordingMfdFanOut::XmlNonFiscalItemDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                         int32_t iItem, int64_t llValue) {
  Begin("XmlNonFiscalItemDiscountCancel");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iItem);
  Int(llValue);
  End();
}

void CRecordingMfdFanOut::XmlNonFiscalItemSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit,
                                                          int32_t iItem, int64_t llValue) {
  Begin("XmlNonFiscalItemSurchargeCancel");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iItem);
  Int(llValue);
  End();
}

void CRecordingMfdFanOut::XmlVoucherCancelled(int32_t iDay, int32_t iNumber, int32_t iBit) {
  Begin("XmlVoucherCancelled");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  End();
}

// The COO leads here and in XmlSubtotal and XmlChange, which share this parameter list. The Mirror
// versions start at iDay, so passing their arguments on unchanged would leave one missing.
void CRecordingMfdFanOut::XmlTotal(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                   int64_t llAmount) {
  Begin("XmlTotal");
  Int(iCoo);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Int(llAmount);
  End();
}

void CRecordingMfdFanOut::XmlSubtotal(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                      int32_t iFiscal, int64_t llAmount) {
  Begin("XmlSubtotal");
  Int(iCoo);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Int(llAmount);
  End();
}

void CRecordingMfdFanOut::XmlChange(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                    int32_t iFiscal, int64_t llAmount) {
  Begin("XmlChange");
  Int(iCoo);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Int(llAmount);
  End();
}

// The exception among the four amount records: it takes no COO and so matches MirrorSum exactly.
// Do not add one merely to make it look like XmlTotal.
void CRecordingMfdFanOut::XmlSum(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                 int64_t llAmount) {
  Begin("XmlSum");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Int(llAmount);
  End();
}

// A COO followed by the arguments of MirrorPayment, with the same bounds of 31 for the name and
// 256 for the two texts.
void CRecordingMfdFanOut::XmlPayment(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                     int32_t iFiscal, const char* szName, const char* szText1,
                                     const char* szText2, int64_t llAmount) {
  Begin("XmlPayment");
  Int(iCoo);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Text(szName, 31);
  Text(szText1, 256);
  Text(szText2, 256);
  Int(llAmount);
  End();
}

// Takes a COO first, but XmlPromoMessageExtra does not, even though both carry lines of the same
// message. The lines are a non-const reference here too.
void CRecordingMfdFanOut::XmlPromoMessage(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                          MfdPromoLines& aszLines) {
  Begin("XmlPromoMessage");
  Int(iCoo);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Record(aszLines);
  End();
}

void CRecordingMfdFanOut::XmlPromoMessageExtra(int32_t iDay, int32_t iNumber, int32_t iBit,
                                               const char* szLine9, const char* szLine10) {
  Begin("XmlPromoMessageExtra");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Text(szLine9, 256);
  Text(szLine10, 256);
  End();
}

// With the COO in front, seven int32_t arguments precede the value, and iIcms again sits between
// the fiscal flag and the percentage. XmlSubtotalSurcharge has no iIcms, so its percentage comes
// one place earlier.
void CRecordingMfdFanOut::XmlSubtotalDiscount(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                              int32_t iFiscal, int32_t iIcms, int32_t iPercent,
                                              int64_t llValue) {
  Begin("XmlSubtotalDiscount");
  Int(iCoo);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Int(iIcms);
  Int(iPercent);
  Int(llValue);
  End();
}

void CRecordingMfdFanOut::XmlSubtotalSurcharge(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                               int32_t iFiscal, int32_t iPercent, int64_t llValue) {
  Begin("XmlSubtotalSurcharge");
  Int(iCoo);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Int(iPercent);
  Int(llValue);
  End();
}

void CRecordingMfdFanOut::XmlSubtotalDiscountCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                                                    int32_t iFiscal, int64_t llValue) {
  Begin("XmlSubtotalDiscountCancel");
  Int(iCoo);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Int(llValue);
  End();
}

void CRecordingMfdFanOut::XmlSubtotalSurchargeCancel(int32_t iCoo, int32_t iDay, int32_t iNumber,
                                                     int32_t iBit, int32_t iFiscal, int64_t llValue) {
  Begin("XmlSubtotalSurchargeCancel");
  Int(iCoo);
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Int(llValue);
  End();
}

// The COO stays after iBit, as in MirrorCouponCancellation, and is not moved to the front as in
// XmlCouponCancelled. The two similar names therefore differ in argument order as well as in
// content.
void CRecordingMfdFanOut::XmlCouponCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo,
                                                int32_t iCcf, int64_t llTotal, int64_t llDiscount,
                                                int32_t iCcdCount) {
  Begin("XmlCouponCancellation");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iCoo);
  Int(iCcf);
  Int(llTotal);
  Int(llDiscount);
  Int(iCcdCount);
  End();
}

void CRecordingMfdFanOut::XmlVoucherCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo,
                                                 int32_t iGnf, int64_t llTotal, int64_t llDiscount,
                                                 int32_t iCcdCount) {
  Begin("XmlVoucherCancellation");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iCoo);
  Int(iGnf);
  Int(llTotal);
  Int(llDiscount);
  Int(iCcdCount);
  End();
}

// Matches MirrorPaymentReversal in order and bounds, including the COO after iBit and the reversed
// payment before the effective one.
void CRecordingMfdFanOut::XmlPaymentReversal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo,
                                             const char* szReversedName, int64_t llReversed,
                                             const char* szEffectiveName, int64_t llEffective) {
  Begin("XmlPaymentReversal");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iCoo);
  Text(szReversedName, 31);
  Int(llReversed);
  Text(szEffectiveName, 31);
  Int(llEffective);
  End();
}

void CRecordingMfdFanOut::XmlLinkedDocument(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal,
                                            int32_t iReprint, int32_t iCopy, int32_t iLinkedCoo,
                                            int64_t llPurchase, int64_t llPayment, int32_t iInstalments) {
  Begin("XmlLinkedDocument");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iReversal);
  Int(iReprint);
  Int(iCopy);
  Int(iLinkedCoo);
  Int(llPurchase);
  Int(llPayment);
  Int(iInstalments);
  End();
}

// Uses the same large bound of 65535 as MirrorTextBlock, so a text accepted by one side's bound is
// accepted by the other's.
void CRecordingMfdFanOut::XmlTextBlock(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szText,
                                       int32_t iCentre) {
  Begin("XmlTextBlock");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Text(szText, 65535);
  Int(iCentre);
  End();
}

// As with MirrorReading, the three overloads share one name and are told apart by the totals type.
// A further totals type would need an overload in each of the four sets: reading and reduction,
// for Mirror and for Xml.
void CRecordingMfdFanOut::XmlReading(int32_t iDay, int32_t iNumber, int32_t iBit,
                                     const stReportTotals& totals) {
  Begin("XmlReading");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Block(totals);
  End();
}

void CRecordingMfdFanOut::XmlReading(int32_t iDay, int32_t iNumber, int32_t iBit,
                                     const stReportTotals3& totals) {
  Begin("XmlReading");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Block(totals);
  End();
}

void CRecordingMfdFanOut::XmlReading(int32_t iDay, int32_t iNumber, int32_t iBit,
                                     const stReportTotals4& totals) {
  Begin("XmlReading");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Block(totals);
  End();
}

void CRecordingMfdFanOut::XmlReduction(int32_t iDay, int32_t iNumber, int32_t iBit,
                                       const stReportTotals& totals) {
  Begin("XmlReduction");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Block(totals);
  End();
}

void CRecordingMfdFanOut::XmlReduction(int32_t iDay, int32_t iNumber, int32_t iBit,
                                       const stReportTotals3& totals) {
  Begin("XmlReduction");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Block(totals);
  End();
}

void CRecordingMfdFanOut::XmlReduction(int32_t iDay, int32_t iNumber, int32_t iBit,
                                       const stReportTotals4& totals) {
  Begin("XmlReduction");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Block(totals);
  End();
}

// Ordinary document records and this warning both use Bit; only power failure, recovery and
// hardware block records use EventBit.
void CRecordingMfdFanOut::XmlMemoryLow(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                       int32_t iDetailTape) {
  Begin("XmlMemoryLow");
  Int(iDay);
  Int(iNumber);
  Bit(iBit);
  Int(iFiscal);
  Int(iDetailTape);
  End();
}

}  // namespace norvane::test
