// A file generator that records every record operation by name with its arguments, one line a
// call (support/call_recorder.h), and can pass each call on to the generator it is. The operations
// the detail-tape parsers call are recorded by the parsers' recording fan-out
// (support/recording_mfd_fan_out.h) and the fiscal-memory reading's sections by the readers'
// (support/recording_mf_fan_out.h), both into this recorder's lines, so a feeder's recorded calls
// and the run feeder's compare line by line; the layout C operations and the others in the same
// form: texts quoted with bytes outside printable ASCII as \xNN, characters quoted, a named record
// with its fields in order between braces, an argument block or section record as #n (Block<T>).
#pragma once

#include <string>
#include <vector>

#include "support/call_recorder.h"
#include "support/recording_mf_fan_out.h"
#include "support/recording_mfd_fan_out.h"
#include "writers/fiscal_file_generator.h"

namespace norvane::test {

// The layout C overloads and operations are the parsers' recording fan-out's own; the opens are
// printed in its form too.
class CRecordingLayoutC : public CRecordingMfdFanOut {
 public:
  // MirrorOpen and XmlOpen.
  void Open(const char* szName, const char* szPath);
};

// Code that holds a CFiscalFileGenerator reaches the overrides here by virtual call, and the lines
// gather in the inherited CCallRecorder. A virtual operation added to the base without an override
// here would still run but leave no line. A pass-on has to name CFiscalFileGenerator explicitly,
// since an unqualified call would come back to the override and recurse. If the generator calls
// one of its own virtual operations while serving a passed-on call, that call lands here too, so
// the list can depend on bPassOn.
class CRecordingGenerator : public CFiscalFileGenerator, public CCallRecorder {
 public:
  // bPassOn: every call also reaches the generator, so the run's files are made as by a plain one.
  explicit CRecordingGenerator(int32_t iGenerationCode, bool bPassOn = true)
      : CFiscalFileGenerator(iGenerationCode), CCallRecorder(kRecord), m_bPassOn(bPassOn) {
    // Links the fan-outs to this object's recorder, so lines made through them and lines made
    // directly by the overrides share one list and keep the order of the calls. Both bases and the
    // members are complete before the constructor body runs, so the recorder being handed over
    // already exists.
    m_seam.RecordInto(*this);
    m_reading.RecordInto(*this);
    // m_layoutC is a CRecordingMfdFanOut by inheritance but a separate object from m_seam, so
    // linking m_seam does nothing for it and it needs this call of its own.
    m_layoutC.RecordInto(*this);
  }

  using CCallRecorder::Calls;
  // The calls of one operation.
  std::vector<std::string> Calls(const std::string& sName) const;

  // Neither this operation nor ResumeOutput has an argument, so their lines show only that they
  // were called. Which operations fall between the two has to be read from the order of the list.
  void SuspendOutput() override;
  void ResumeOutput() override;
  void SetDeleteOnClose() override;
  // Both paths are arguments of the call and so part of what is recorded. Two runs compared line
  // by line have to be given the same folders, or this line differs although the rest agrees.
  void CtpOpen(const char* szOutputPath, const char* szTempFolder) override;
  void CtpClose() override;
  void CtpReset(int32_t iStart, int32_t iEnd, int32_t iKind) override;
  void CtpSetUserNumber(const char* szUserNumber) override;
  // The letter is a uint8_t here but a plain char in CtpFillMissingRegisters. Between overloads
  // for char and int32_t, a uint8_t goes to int32_t by promotion, so the value of 'A' would come
  // out as 65 where a char comes out as a character. Keep the type in mind when changing how
  // letters are written.
  void CtpSetEcfSerial(const char* szSerial, uint8_t bLetter, const char* szModel) override;
  void CtpSetEcfIdentification(const stCtpIdentRecord& ident) override;
  void CtpSetTaxpayer(const stCtpTaxpayerRecord& taxpayer) override;
  // Gives the day as a number and a date as text in one call. They are independent arguments, and
  // the signature does nothing to make them agree.
  void CtpTrackPeriod(int32_t iDay, const char* szDate, int32_t iCrz) override;
  void CtpResetPeriod(int32_t bFlag) override;
  void CtpSetSummaryOnly(int32_t bFlag) override;
  void CtpSetExtendedLayout(int32_t bFlag) override;
  void CtpFillMissingRegisters(char cLetter) override;
  // The E operations share the opening serial, letter and model, but the text after them differs:
  // szUserNumber in CtpE03 and CtpE04, szUserCnpj in CtpE05 and CtpE06, szVersion in CtpE07. All
  // of these are const char*, so texts given in the wrong order still compile, and it takes the
  // recorded line to show it.
  void CtpE03(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserNumber, const char* szDate, const char* szTime, const char* szField1, const char* szField2, const char* szField3) override;
  void CtpE04(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserNumber, const char* szDate, const char* szTime, const char* szUserCnpj, const char* szIe, const char* szCro, const char* szGrandTotal) override;
  void CtpE05(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserCnpj, const char* szDate, const char* szTime, const char* szCodingWord) override;
  void CtpE06(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserCnpj, const char* szDate, const char* szTime, const char* szCurrencySymbol) override;
  void CtpE07(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szVersion, const char* szDate) override;
  void CtpE08(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szField14, const char* szField20) override;
  void CtpE09(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCro, const char* szDate, const char* szTime, char cIndicator) override;
  // The first seven arguments are those of CtpE09 in the same order. The second indicator follows
  // the first directly, so two chars stand side by side and can be exchanged without a compile
  // error.
  void CtpE09Ext(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCro, const char* szDate, const char* szTime, char cIndicator, char cSecondIndicator, const char* szField4, const char* szField9) override;
  // First and last COO are texts here, while Sin60M takes them as integers. A text keeps its
  // padding, so "000123" and "123" are different arguments here though both would be 123 there.
  void CtpE10(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCfd, const char* szDate, const char* szFirstCoo, const char* szLastCoo, const char* szUserCnpj) override;
  void CtpE11(const stCtpCounters& counters) override;
  // Has no letter between serial and model, unlike the E operations above, so a call copied from
  // one of them has to drop that argument.
  void CtpE22(const char* szSerial, const char* szModel, const char* szSequenceNumber, const char* szDate) override;
  // PafStoreReduction takes the same record type, so a change to the fields of
  // stCtpReductionRecord concerns the expected lines of both operations.
  void CtpStoreReduction(int32_t iDay, int32_t iCrz, const stCtpReductionRecord& reduction) override;
  // The CRZ is passed twice, as the number iCrz and as the text szCrz. They are separate
  // arguments: 12 and "0012" belong together but do not look alike, so an expected line has to
  // give each in its own form. CtpE17 and CtpE18 do the same.
  void CtpStoreEmptyReduction(int32_t iDay, int32_t iCrz, const char* szCrz, const char* szMovementDate) override;
  void CtpStoreTotaliser(const char* szCrz, const char* szCode, const char* szValue) override;
  void CtpStageCoupon(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon) override;
  void CtpStageCouponExt(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon, const char* szText1, const char* szText2, const char* szText3) override;
  // Names no coupon, so the line by itself does not say which one is meant. Its place after the
  // staging call and before the flush tells that, which is why tests on cancellation should
  // compare the order of lines and not just their presence.
  void CtpMarkCouponCancelled() override;
  void CtpFlushCoupon() override;
  void CtpFlushCouponExt() override;
  void CtpStageItem(int32_t iDay, int32_t iCrz, const stCtpItemRecord& item) override;
  // The amount comes before the item number. Exchanging them still compiles, because the integers
  // convert silently: amount 1500 on item 3 would become amount 3 on item 1500.
  // MirrorItemSurcharge has the opposite order, with the item first and the value last.
  void CtpItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  void CtpItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  // The quantity is 32 bits wide here, while SpedStoreDocument takes its quantities as 64 bits. A
  // value above 2147483647 fits there but not here.
  void CtpItemCancel(char cIndicator, int32_t iQuantity, int64_t llValue, int32_t iItem) override;
  // This operation, CtpClearItems and CtpUncancelAllItems take no arguments, so the name is the
  // whole difference between their lines, and none of them shows how many items it touched.
  void CtpCancelAllItems() override;
  void CtpClearItems() override;
  void CtpUncancelAllItems() override;
  void CtpFlushItems() override;
  void CtpOtherDocument(int32_t iDay, int32_t iCrz, const stCtpOtherDocRecord& document) override;
  void CtpE17(int32_t iDay, int32_t iCrz, const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCrz, const char* szTotaliser, const char* szValue) override;
  void CtpE18(int32_t iDay, int32_t iCrz, const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCrz, const char* szMeans, const char* szValue) override;
  // A voucher is staged with the coupon's record type, so only the operation name tells a voucher
  // from a coupon in the list. Its items have a record type of their own, stCtpVoucherItemRecord.
  void CtpStageVoucher(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& voucher) override;
  void CtpMarkVoucherCancelled() override;
  void CtpFlushVoucher() override;
  void CtpStageVoucherItem(int32_t iDay, int32_t iCrz, const stCtpVoucherItemRecord& item) override;
  // Takes just the item number, where CtpItemCancel also takes an indicator, a quantity and a
  // value, so the two cannot share an expected argument list.
  void CtpCancelVoucherItem(int32_t iItem) override;
  void CtpCancelAllVoucherItems() override;
  void CtpVoucherItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  void CtpVoucherItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  void CtpFlushVoucherItems() override;
  void CtpStagePayment(int32_t iDay, int32_t iCrz, const stCtpPaymentRecord& payment) override;
  // The payment is given by its means text and amount, with no running number. Two payments of
  // 1000 by the same means give the same arguments, apart from the indicator, and are told apart
  // only by the position of the line.
  void CtpReversePayment(char cIndicator, const char* szMeans, int64_t llAmount) override;
  void CtpCancelPayments() override;
  // Has the same empty argument list as CtpCancelPayments, so the name on the line is all that
  // shows which of the two was called. The Paf set below declares only the plain form.
  void CtpCancelPaymentsOnCancellation() override;
  void CtpFlushPayments() override;
  void CtpAddRemoteDoc(int32_t iCoo) override;
  void CtpAddChangePaymentVoid(int32_t iCoo, const char* szMeans) override;
  // The Paf operations largely repeat the Ctp ones under their own names and take the same stCtp
  // records for reductions, coupons, items, other documents and payments. When such a record
  // changes, look at both sets. There are no voucher operations among the Paf overrides here.
  void PafOpen(const char* szOutputPath, const char* szTempFolder) override;
  void PafClose() override;
  void PafReset(int32_t iStart, int32_t iEnd, int32_t iKind) override;
  void PafSetUserNumber(const char* szUserNumber) override;
  // Identification is a case where the two sets do not share a type: this takes stPafIdentRecord
  // and CtpSetEcfIdentification takes stCtpIdentRecord, so each needs its own handling in the
  // recorder.
  void PafSetEcfIdentification(const stPafIdentRecord& ident) override;
  void PafSetDeveloper(const stPafDeveloperRecord& developer) override;
  void PafSetEcfSerial(const char* szSerial, uint8_t bLetter, const char* szModel) override;
  void PafStoreReduction(int32_t iDay, int32_t iCrz, const stCtpReductionRecord& reduction) override;
  void PafStoreEmptyReduction(int32_t iDay, int32_t iCrz, const char* szCrz, const char* szMovementDate) override;
  void PafStoreTotaliser(const char* szCrz, const char* szCode, const char* szValue) override;
  void PafStageCoupon(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon) override;
  void PafMarkCouponCancelled() override;
  void PafFlushCoupon() override;
  void PafStageItem(int32_t iDay, int32_t iCrz, const stCtpItemRecord& item) override;
  void PafItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  void PafItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  void PafItemCancel(char cIndicator, int32_t iQuantity, int64_t llValue, int32_t iItem) override;
  void PafCancelAllItems() override;
  void PafClearItems() override;
  void PafUncancelAllItems() override;
  void PafFlushItems() override;
  void PafFillMissingRegisters(char cLetter) override;
  void PafOtherDocument(int32_t iDay, int32_t iCrz, const stCtpOtherDocRecord& document) override;
  void PafStagePayment(int32_t iDay, int32_t iCrz, const stCtpPaymentRecord& payment) override;
  void PafReversePayment(char cIndicator, const char* szMeans, int64_t llAmount) override;
  void PafCancelPayments() override;
  void PafFlushPayments() override;
  void SinOpen(const char* szOutputPath) override;
  void SinClose() override;
  void SinSetHeader(const stSinHeaderTexts& texts) override;
  // Four texts in a row of the same type, with the ECF number as text. SpedC400 takes it as an
  // integer and puts the model before the serial, so arguments cannot be carried from one call to
  // the other in order.
  void SinSetCompany(const char* szSerial, const char* szEcfNumber, const char* szCnpj, const char* szIe) override;
  void Sin10() override;
  void Sin11() override;
  // The order differs from SpedC405, which takes much the same figures: here CRZ comes before CRO
  // and gross sales before the grand total, there CRO comes before CRZ and the grand total before
  // gross sales. The types match within each pair, so a mix-up compiles. With gross sales 500 and
  // grand total 90000 this line ends in 500, 90000 and that one in 90000, 500.
  void Sin60M(int32_t iDay, int32_t iFirstCoo, int32_t iLastCoo, int32_t iCrz, int32_t iCro, int64_t llGrossSales, int64_t llGrandTotal) override;
  void Sin60A(int32_t iDay, int32_t iCrz, const char* szCode, int64_t llValue) override;
  // Despite the name, the argument is a single stSinItemRecord, so one call hands over one item.
  void SinAddDocument(const stSinItemRecord& item) override;
  // Sin60D, Sin60I, Sin60R and Sin75 take no arguments, so their lines show when they were called
  // but not what they wrote. To check the data, look at the SinAddDocument lines before them or at
  // the files made with pass-on set.
  void Sin60D() override;
  void Sin60I() override;
  void SinReset60I() override;
  void Sin60R() override;
  void Sin75() override;
  void Sin90() override;
  void SinReset60R() override;
  void SinResetItems() override;
  void SpedSetConfig(int32_t iCfop, int32_t iPisRate, int32_t iCofinsRate, int32_t iFourth, const char* szState) override;
  void SpedC400(int32_t iDay, int32_t iCrz, const char* szModel, const char* szSerial, int32_t iEcfNumber) override;
  // The COO comes first here and the day second, while SpedStoreDocument starts with day, COO and
  // CRZ. Both are int32_t, so only the recorded values reveal an exchange.
  void SpedStageCoupon(int32_t iCoo, int32_t iDay, int64_t llTotal, const char* szBuyerDocument, const char* szBuyerName) override;
  // The 64-bit figures run quantity, cancelled quantity, then after the unit value, discount,
  // cancelled value and surcharge. A zero in one of them still holds its place: a discount of 50
  // with nothing cancelled and no surcharge reads 50, 0, 0 after the value.
  void SpedStoreDocument(int32_t iDay, int32_t iCoo, int32_t iCrz, const char* szProduct, int64_t llQuantity, int64_t llCancelledQuantity, const char* szUnit, int64_t llValue, int64_t llDiscount, int64_t llCancelledValue, int64_t llSurcharge, int32_t iRate, const char* szDescription, const char* szTaxCode) override;
  void SpedMarkCouponCancelled() override;
  void SpedC460(int32_t iDay, int32_t iCrz) override;
  void SpedC405(int32_t iDay, int32_t iCro, int32_t iCrz, int32_t iCoo, int64_t llGrandTotal, int64_t llGrossSales) override;
  void SpedC410(int32_t iDay, int32_t iCrz) override;
  // The last parameter has to stay whatever its name says, because the signature must match the
  // base operation for override to compile.
  void SpedAddTotaliser(const char* szCode, int64_t llValue, int32_t iNumber, int32_t iUnused) override;
  void SpedC420(int32_t iDay, int32_t iCrz) override;
  void SpedC425(int32_t iDay, int32_t iCrz) override;
  void SpedC490(int32_t iDay, int32_t iCrz) override;
  void SpedFlushMonth(int32_t iDay, int32_t iCrz) override;

  // The mirror and XML operations of the parsers' seam (recording_generator_mirror.cpp).
  void MirrorDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdA& id, const stMirrorConsumer& consumer, const stMirrorCountersA& counters, int32_t iStartDay, int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) override;
  // The type of the id record picks the overload. Declaring MirrorDocHeader in this class hides
  // the base's overloads of that name for calls made through a CRecordingGenerator, so each form
  // has to be declared here and not just those whose behaviour changes.
  void MirrorDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdB& id, const stMirrorConsumer& consumer, const stMirrorCountersBC& counters, int32_t iStartDay, int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) override;
  void MirrorDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorFooterId& id, const stMirrorConsumer& consumer, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const char* szOperator, const char* szDocCode, const char* szGrandTotal) override;
  void MirrorPowerFail(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iEventDay, int32_t iEventSeconds) override;
  void MirrorRecovery(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iStarted) override;
  // The code is unsigned and has to be written as such. A value of 0x80000000 is 2147483648 here,
  // but would turn negative if sent through an int32_t overload.
  void MirrorHardwareBlock(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, uint32_t dwCode, const char* szText, int32_t iEventNumber) override;
  void MirrorHardwareBlockB(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, uint32_t dwCode, const char* szText, int32_t iEventNumber) override;
  void MirrorItem(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override;
  // Has exactly the parameters of MirrorItem, and MirrorItemC repeats them again. The operation
  // name is therefore the only sign of which layout the caller chose, so the three must not be
  // recorded under one name.
  void MirrorItemB(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override;
  void MirrorItemCancel(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItemCancel& cancel) override;
  void MirrorItemCancelB(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItemCancel& cancel) override;
  // A percentage and a value are separate arguments, item first. The matching cancellation,
  // MirrorItemDiscountCancel, drops the percentage, so its value is the fifth argument and not the
  // sixth.
  void MirrorItemDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent, int64_t llValue) override;
  void MirrorItemSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent, int64_t llValue) override;
  void MirrorItemDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int64_t llValue) override;
  void MirrorItemSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int64_t llValue) override;
  void MirrorCouponCancelled(int32_t iDay, int32_t iNumber, int32_t iBit) override;
  void MirrorAliquotaLegend(int32_t iDay, int32_t iNumber, int32_t iBit, const MfdLegend& aszLegend) override;
  void MirrorExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdA& id, const stMirrorCountersA& counters, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const stMirrorFooterId& footer) override;
  void MirrorExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdB& id, const stMirrorCountersBC& counters, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const stMirrorFooterId& footer) override;
  void MirrorNonFiscalItem(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName, int32_t iCounter, int64_t llValue) override;
  void MirrorNonFiscalItemCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName, int64_t llValue) override;
  void MirrorNonFiscalItemDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent, int64_t llValue) override;
  void MirrorNonFiscalItemSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent, int64_t llValue) override;
  void MirrorNonFiscalItemDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int64_t llValue) override;
  void MirrorNonFiscalItemSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int64_t llValue) override;
  void MirrorVoucherCancelled(int32_t iDay, int32_t iNumber, int32_t iBit) override;
  void MirrorTotal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) override;
  void MirrorSubtotal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) override;
  void MirrorChange(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) override;
  void MirrorSum(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) override;
  void MirrorPayment(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, const char* szName, const char* szText1, const char* szText2, int64_t llAmount) override;
  // The lines are passed by non-const reference, so the generator is free to change them. To show
  // what the caller handed over, they have to be recorded before the call is passed on.
  void MirrorPromoMessage(int32_t iDay, int32_t iNumber, int32_t iBit, MfdPromoLines& aszLines) override;
  void MirrorPromoMessageExtra(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szLine9, const char* szLine10) override;
  // The discount has iIcms between iFiscal and the percentage, and the surcharge below does not.
  // The percentage is thus the sixth argument here and the fifth there, and an extra or missing
  // integer shifts the figures after it.
  void MirrorSubtotalDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iIcms, int32_t iPercent, int64_t llValue) override;
  void MirrorSubtotalSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iPercent, int64_t llValue) override;
  void MirrorSubtotalDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llValue) override;
  void MirrorSubtotalSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llValue) override;
  void MirrorCouponCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, int32_t iCcf, int64_t llTotal, int64_t llDiscount, int32_t iCcdCount) override;
  void MirrorVoucherCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, int32_t iGnf, int64_t llTotal, int64_t llDiscount, int32_t iCcdCount) override;
  void MirrorPaymentReversal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, const char* szReversedName, int64_t llReversed, const char* szEffectiveName, int64_t llEffective) override;
  void MirrorLinkedDocument(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal, int32_t iReprint, int32_t iCopy, int32_t iLinkedCoo, int64_t llPurchase, int64_t llPayment, int32_t iInstalments) override;
  void MirrorTextBlock(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szText, int32_t iCentre) override;
  void MirrorReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals& totals) override;
  // The totals type alone chooses among the three overloads, since the arguments before it are the
  // same. A new totals type needs a new overload here for both the reading and the reduction, on
  // the mirror and the XML side.
  void MirrorReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals3& totals) override;
  void MirrorReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals4& totals) override;
  void MirrorReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals& totals) override;
  void MirrorReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals3& totals) override;
  void MirrorReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals4& totals) override;
  void MirrorMemoryLow(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iDetailTape) override;
  void XmlDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdA& id, const stMirrorConsumer& consumer, const stMirrorCountersA& counters, int32_t iStartDay, int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) override;
  void XmlDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdB& id, const stMirrorConsumer& consumer, const stMirrorCountersBC& counters, int32_t iStartDay, int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) override;
  void XmlDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorFooterId& id, const stMirrorConsumer& consumer, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const char* szOperator, const char* szDocCode, const char* szGrandTotal) override;
  void XmlPowerFail(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iEventDay, int32_t iEventSeconds) override;
  void XmlRecovery(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iStarted) override;
  void XmlHardwareBlock(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, uint32_t dwCode, const char* szText, int32_t iEventNumber) override;
  // Day first, then COO. The XML item cancellations, discounts and surcharges below have COO
  // first, then day. With day 5 and COO 123 this call starts 5, 123 and XmlItemCancel starts 123,
  // 5, and an exchange compiles because both are int32_t.
  void XmlItem(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override;
  void XmlItemB(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override;
  void XmlItemCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItemCancel& cancel) override;
  void XmlItemCancelB(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItemCancel& cancel) override;
  void XmlItemDiscount(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent, int64_t llValue) override;
  void XmlItemSurcharge(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent, int64_t llValue) override;
  void XmlItemDiscountCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int64_t llValue) override;
  void XmlItemSurchargeCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int64_t llValue) override;
  void XmlCouponCancelled(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit) override;
  void XmlAliquotaLegend(int32_t iDay, int32_t iNumber, int32_t iBit, const MfdLegend& aszLegend) override;
  void XmlExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdA& id, const stMirrorCountersA& counters, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const stMirrorFooterId& footer) override;
  void XmlExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdB& id, const stMirrorCountersBC& counters, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const stMirrorFooterId& footer) override;
  void XmlNonFiscalItem(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName, int32_t iCounter, int64_t llValue) override;
  void XmlNonFiscalItemCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName, int64_t llValue) override;
  // The non-fiscal item operations carry no COO, unlike XmlItemDiscount and its relatives, so
  // their arguments match the mirror operations of the same kind one for one.
  void XmlNonFiscalItemDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent, int64_t llValue) override;
  void XmlNonFiscalItemSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent, int64_t llValue) override;
  void XmlNonFiscalItemDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int64_t llValue) override;
  void XmlNonFiscalItemSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int64_t llValue) override;
  void XmlVoucherCancelled(int32_t iDay, int32_t iNumber, int32_t iBit) override;
  void XmlTotal(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) override;
  void XmlSubtotal(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) override;
  void XmlChange(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) override;
  // Takes no COO, although XmlTotal, XmlSubtotal and XmlChange beside it start with one. Code that
  // handles the four alike has to leave it out here.
  void XmlSum(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) override;
  void XmlPayment(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, const char* szName, const char* szText1, const char* szText2, int64_t llAmount) override;
  // Takes the COO first and a changeable reference to the lines, as the mirror form does, whereas
  // XmlPromoMessageExtra takes neither the COO nor a block, just two texts.
  void XmlPromoMessage(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, MfdPromoLines& aszLines) override;
  void XmlPromoMessageExtra(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szLine9, const char* szLine10) override;
  void XmlSubtotalDiscount(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iIcms, int32_t iPercent, int64_t llValue) override;
  void XmlSubtotalSurcharge(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iPercent, int64_t llValue) override;
  void XmlSubtotalDiscountCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llValue) override;
  void XmlSubtotalSurchargeCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llValue) override;
  // The COO stands after iBit, not in front as in XmlCouponCancelled, so the arguments are the
  // same as in MirrorCouponCancellation. The two names are close but the operations differ:
  // XmlCouponCancelled carries no amounts.
  void XmlCouponCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, int32_t iCcf, int64_t llTotal, int64_t llDiscount, int32_t iCcdCount) override;
  void XmlVoucherCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, int32_t iGnf, int64_t llTotal, int64_t llDiscount, int32_t iCcdCount) override;
  void XmlPaymentReversal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, const char* szReversedName, int64_t llReversed, const char* szEffectiveName, int64_t llEffective) override;
  void XmlLinkedDocument(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal, int32_t iReprint, int32_t iCopy, int32_t iLinkedCoo, int64_t llPurchase, int64_t llPayment, int32_t iInstalments) override;
  void XmlTextBlock(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szText, int32_t iCentre) override;
  void XmlReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals& totals) override;
  void XmlReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals3& totals) override;
  void XmlReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals4& totals) override;
  void XmlReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals& totals) override;
  void XmlReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals3& totals) override;
  void XmlReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals4& totals) override;
  void XmlMemoryLow(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iDetailTape) override;

  // The layout C overloads and operations, the reading's sections and the others
  // (recording_generator_layout_c.cpp, recording_generator_reading.cpp).
  void MirrorDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdC& id, const stMirrorConsumerC& consumer, const stMirrorCountersBC& counters, int32_t iStartDay, int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) override;
  // The footer id type is the same as in the other overload, so here the consumer record,
  // stMirrorConsumerC against stMirrorConsumer, decides which one is called.
  void MirrorDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorFooterId& id, const stMirrorConsumerC& consumer, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const char* szOperator, const char* szDocCode, const char* szGrandTotal) override;
  // The counters type is shared with the layout B overload, so the id record is what separates the
  // two.
  void MirrorExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdC& id, const stMirrorCountersBC& counters, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const stMirrorFooterId& footer) override;
  void MirrorHardwareBlockC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, uint32_t dwCode, const char* szText, int32_t iEventNumber) override;
  void MirrorItemC(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override;
  void MirrorItemCancelC(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItemCancel& cancel) override;
  // Adds a direction after the value to the arguments of MirrorNonFiscalItem. The cancellation
  // below has no such extra argument.
  void MirrorNonFiscalItemC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName, int32_t iCounter, int64_t llValue, int32_t iDirection) override;
  void MirrorNonFiscalItemCancelC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName, int64_t llValue) override;
  void MirrorPaymentC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, const char* szName, const char* szText1, const char* szText2, int64_t llAmount) override;
  void MirrorPromoMessageC(int32_t iDay, int32_t iNumber, int32_t iBit, MirrorPromoLines& aszLines) override;
  // Beyond the arguments of MirrorLinkedDocument this takes the number of one instalment and a
  // title. iInstalments and iInstalment stand side by side with the same type, count first: the
  // second of three is 3, 2.
  void MirrorLinkedDocumentC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal, int32_t iReprint, int32_t iCopy, int32_t iCoo, int64_t llTotal, int64_t llPayment, int32_t iInstalments, int32_t iInstalment, const char* szTitle) override;
  void MirrorSeparatedTextC(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szText) override;
  void MirrorRawLineC(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szLine) override;
  void MirrorBlockedNoticeC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iBlockCode) override;
  // Returns a value, unlike CtpOpen, PafOpen and SinOpen, so the override has to give a result
  // even when the call is not passed on, and the caller may act on it. XmlOpen is in the same
  // position.
  int MirrorOpen(const char* szPath) override;
  void XmlDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdC& id, const stMirrorConsumerC& consumer, const stMirrorCountersBC& counters, int32_t iStartDay, int32_t iStartSeconds, int32_t iDaylight, const char* szTitle) override;
  void XmlDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorFooterId& id, const stMirrorConsumerC& consumer, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const char* szOperator, const char* szDocCode, const char* szGrandTotal) override;
  void XmlExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdC& id, const stMirrorCountersBC& counters, int32_t iEndDay, int32_t iEndSeconds, int32_t iDaylight, const stMirrorFooterId& footer) override;
  void XmlItemC(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override;
  void XmlItemCancelC(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItemCancel& cancel) override;
  int32_t XmlOpen(const char* szPath) override;
  void MirrorLmfHeader(int32_t iBit, int32_t iIgnored1, int32_t iIgnored2, int32_t iGnf, int32_t iCrz, int32_t iCro, int32_t iCfd, int32_t iSimplified) override;
  // Two counts stand between iCfd and iSimplified that MirrorLmfHeader does not have. The eighth
  // argument is therefore iCancelledCoupons here and iSimplified there, and iSimplified moves to
  // tenth.
  void MirrorLmfHeaderC(int32_t iBit, int32_t iIgnored1, int32_t iIgnored2, int32_t iGnf, int32_t iCrz, int32_t iCro, int32_t iCfd, int32_t iCancelledCoupons, int32_t iSbAttempts, int32_t iSimplified) override;
  void MirrorLmfRestarts(int32_t iBit, const stLmfRestarts& restarts) override;
  void MirrorLmfRestarts(int32_t iBit, const stLmfRestartsC& restarts) override;
  void MirrorLmfDetailTapes(int32_t iBit, const stLmfDetailTapes& tapes) override;
  // The reference to an array makes the length part of the type: an array of another size does not
  // compile, and the body can go over kLmfUsers entries without being given a count.
  void MirrorLmfUsers(int32_t iBit, const stLmfUser (&aUsers)[kLmfUsers]) override;
  // Carries no iBit, unlike the other fiscal-memory operations here, and starts with the user.
  void MirrorLmfReductionsHeader(int32_t iUser, int32_t iContinued) override;
  void MirrorLmfReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stLmfReduction& reduction) override;
  void MirrorLmfReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stLmfReductionC& reduction) override;
  // The mirror totals are changeable while the XML ones are const. If the generator alters the
  // record here, a later XML call given the same record sees the altered figures. Such a change
  // happens only when the call is passed on, so a recorder with bPassOn false may show other
  // figures in the later line.
  void MirrorLmfMonthTotal(int32_t iDay, int32_t iNumber, int32_t iBit, stLmfMonthTotal& total) override;
  void MirrorLmfMonthTotal(int32_t iDay, int32_t iNumber, int32_t iBit, stLmfMonthTotalC& total) override;
  void MirrorLmfPeriodTotal(int32_t iBit, stLmfPeriodTotal& total) override;
  void MirrorLmfPeriodTotal(int32_t iBit, stLmfPeriodTotalC& total) override;
  void MirrorLmfGeneralData(int32_t iBit, const stLmfGeneralData& data) override;
  void XmlLmfHeader(int32_t iBit, int32_t iIgnored1, int32_t iIgnored2, int32_t iGnf, int32_t iCrz, int32_t iCro, int32_t iCfd, int32_t iSimplified) override;
  void XmlLmfRestarts(int32_t iBit, const stLmfRestarts& restarts) override;
  void XmlLmfRestarts(int32_t iBit, const stLmfRestartsC& restarts) override;
  void XmlLmfDetailTapes(int32_t iBit, const stLmfDetailTapes& tapes) override;
  void XmlLmfUsers(int32_t iBit, const stLmfUser (&aUsers)[kLmfUsers]) override;
  void XmlLmfReductionsHeader(int32_t iUser, int32_t iContinued) override;
  void XmlLmfReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stLmfReduction& reduction) override;
  void XmlLmfReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stLmfReductionC& reduction) override;
  void XmlLmfMonthTotal(int32_t iDay, int32_t iNumber, int32_t iBit, const stLmfMonthTotal& total) override;
  void XmlLmfMonthTotal(int32_t iDay, int32_t iNumber, int32_t iBit, const stLmfMonthTotalC& total) override;
  void XmlLmfPeriodTotal(int32_t iBit, const stLmfPeriodTotal& total) override;
  void XmlLmfPeriodTotal(int32_t iBit, const stLmfPeriodTotalC& total) override;
  void XmlLmfGeneralData(int32_t iBit, const stLmfGeneralData& data) override;

 private:
  // The generator's own operations take texts of any length.
  static constexpr size_t kAnyText = 65535;
  using CCallRecorder::Text;
  // A call with one text comes here and goes on to the two-argument form with the wide limit, so
  // the overrides need not state a length each time. The using-declaration above is needed because
  // a Text declared in this class would otherwise hide the inherited overloads.
  void Text(const char* szText) { CCallRecorder::Text(szText, kAnyText); }
  using CCallRecorder::Record;
  // Serves the argument of PafSetDeveloper. It joins the inherited Record overloads thanks to the
  // using-declaration; without that, declaring Record here would hide them for calls inside this
  // class.
  void Record(const stPafDeveloperRecord& r);
  // Serves the argument of SinSetHeader. The record type picks the overload, so a field added to
  // stSinHeaderTexts has to be added to this body as well, or the line will not show it.
  void Record(const stSinHeaderTexts& r);

  // Set once by the constructor and decides whether the generator does any work. It governs the
  // files, not the recording: with false the lines are still made.
  bool m_bPassOn;
  // The fan-outs are members and so are destroyed before the base classes, which means the
  // recorder they write into outlives them.
  CRecordingMfdFanOut m_seam;
  CRecordingMfFanOut m_reading;
  // A type of its own because of Open, which takes the operation's name as an argument and so
  // serves both MirrorOpen and XmlOpen.
  CRecordingLayoutC m_layoutC;
};

}  // namespace norvane::test
