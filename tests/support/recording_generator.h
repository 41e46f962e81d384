// A file generator that records every record operation by name with its arguments, one line a
// call, and can pass each call on to the generator it is. The operations the detail-tape
// parsers call are recorded by the parsers' recording fan-out (support/recording_mfd_fan_out.h),
// so a feeder's recorded calls and the run feeder's compare line by line; the others in the same
// form: texts quoted with bytes outside printable ASCII as \xNN, characters quoted, a named
// record with its fields in order between braces.
#pragma once

#include <string>
#include <vector>

#include "support/recording_mfd_fan_out.h"
#include "writers/fiscal_file_generator.h"

namespace norvane::test {

class CRecordingGenerator : public CFiscalFileGenerator {
 public:
  // bPassOn: every call also reaches the generator, so the run's files are made as by a plain one.
  explicit CRecordingGenerator(int32_t iGenerationCode, bool bPassOn = true)
      : CFiscalFileGenerator(iGenerationCode), m_bPassOn(bPassOn) {}

  const std::vector<std::string>& Calls() const { return m_calls; }
  // The calls of one operation.
  std::vector<std::string> Calls(const std::string& sName) const;

  void SuspendOutput() override;
  void ResumeOutput() override;
  void SetDeleteOnClose() override;
  void CtpOpen(const char* szOutputPath, const char* szTempFolder) override;
  void CtpClose() override;
  void CtpReset(int32_t iStart, int32_t iEnd, int32_t iKind) override;
  void CtpSetUserNumber(const char* szUserNumber) override;
  void CtpSetEcfSerial(const char* szSerial, uint8_t bLetter, const char* szModel) override;
  void CtpSetEcfIdentification(const stCtpIdentRecord& ident) override;
  void CtpSetTaxpayer(const stCtpTaxpayerRecord& taxpayer) override;
  void CtpTrackPeriod(int32_t iDay, const char* szDate, int32_t iCrz) override;
  void CtpResetPeriod(int32_t bFlag) override;
  void CtpSetSummaryOnly(int32_t bFlag) override;
  void CtpSetExtendedLayout(int32_t bFlag) override;
  void CtpFillMissingRegisters(char cLetter) override;
  void CtpE03(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserNumber, const char* szDate, const char* szTime, const char* szField1, const char* szField2, const char* szField3) override;
  void CtpE04(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserNumber, const char* szDate, const char* szTime, const char* szUserCnpj, const char* szIe, const char* szCro, const char* szGrandTotal) override;
  void CtpE05(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserCnpj, const char* szDate, const char* szTime, const char* szCodingWord) override;
  void CtpE06(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserCnpj, const char* szDate, const char* szTime, const char* szCurrencySymbol) override;
  void CtpE07(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szVersion, const char* szDate) override;
  void CtpE08(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szField14, const char* szField20) override;
  void CtpE09(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCro, const char* szDate, const char* szTime, char cIndicator) override;
  void CtpE09Ext(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCro, const char* szDate, const char* szTime, char cIndicator, char cSecondIndicator, const char* szField4, const char* szField9) override;
  void CtpE10(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCfd, const char* szDate, const char* szFirstCoo, const char* szLastCoo, const char* szUserCnpj) override;
  void CtpE11(const stCtpCounters& counters) override;
  void CtpE22(const char* szSerial, const char* szModel, const char* szSequenceNumber, const char* szDate) override;
  void CtpStoreReduction(int32_t iDay, int32_t iCrz, const stCtpReductionRecord& reduction) override;
  void CtpStoreEmptyReduction(int32_t iDay, int32_t iCrz, const char* szCrz, const char* szMovementDate) override;
  void CtpStoreTotaliser(const char* szCrz, const char* szCode, const char* szValue) override;
  void CtpStageCoupon(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon) override;
  void CtpStageCouponExt(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon, const char* szText1, const char* szText2, const char* szText3) override;
  void CtpMarkCouponCancelled() override;
  void CtpFlushCoupon() override;
  void CtpFlushCouponExt() override;
  void CtpStageItem(int32_t iDay, int32_t iCrz, const stCtpItemRecord& item) override;
  void CtpItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  void CtpItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  void CtpItemCancel(char cIndicator, int32_t iQuantity, int64_t llValue, int32_t iItem) override;
  void CtpCancelAllItems() override;
  void CtpClearItems() override;
  void CtpUncancelAllItems() override;
  void CtpFlushItems() override;
  void CtpOtherDocument(int32_t iDay, int32_t iCrz, const stCtpOtherDocRecord& document) override;
  void CtpE17(int32_t iDay, int32_t iCrz, const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCrz, const char* szTotaliser, const char* szValue) override;
  void CtpE18(int32_t iDay, int32_t iCrz, const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCrz, const char* szMeans, const char* szValue) override;
  void CtpStageVoucher(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& voucher) override;
  void CtpMarkVoucherCancelled() override;
  void CtpFlushVoucher() override;
  void CtpStageVoucherItem(int32_t iDay, int32_t iCrz, const stCtpVoucherItemRecord& item) override;
  void CtpCancelVoucherItem(int32_t iItem) override;
  void CtpCancelAllVoucherItems() override;
  void CtpVoucherItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  void CtpVoucherItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  void CtpFlushVoucherItems() override;
  void CtpStagePayment(int32_t iDay, int32_t iCrz, const stCtpPaymentRecord& payment) override;
  void CtpReversePayment(char cIndicator, const char* szMeans, int64_t llAmount) override;
  void CtpCancelPayments() override;
  void CtpCancelPaymentsOnCancellation() override;
  void CtpFlushPayments() override;
  void CtpAddRemoteDoc(int32_t iCoo) override;
  void CtpAddChangePaymentVoid(int32_t iCoo, const char* szMeans) override;
  void PafOpen(const char* szOutputPath, const char* szTempFolder) override;
  void PafClose() override;
  void PafReset(int32_t iStart, int32_t iEnd, int32_t iKind) override;
  void PafSetUserNumber(const char* szUserNumber) override;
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
  void SinSetCompany(const char* szSerial, const char* szEcfNumber, const char* szCnpj, const char* szIe) override;
  void Sin10() override;
  void Sin11() override;
  void Sin60M(int32_t iDay, int32_t iFirstCoo, int32_t iLastCoo, int32_t iCrz, int32_t iCro, int64_t llGrossSales, int64_t llGrandTotal) override;
  void Sin60A(int32_t iDay, int32_t iCrz, const char* szCode, int64_t llValue) override;
  void SinAddDocument(const stSinItemRecord& item) override;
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
  void SpedStageCoupon(int32_t iCoo, int32_t iDay, int64_t llTotal, const char* szBuyerDocument, const char* szBuyerName) override;
  void SpedStoreDocument(int32_t iDay, int32_t iCoo, int32_t iCrz, const char* szProduct, int64_t llQuantity, int64_t llCancelledQuantity, const char* szUnit, int64_t llValue, int64_t llDiscount, int64_t llCancelledValue, int64_t llSurcharge, int32_t iRate, const char* szDescription, const char* szTaxCode) override;
  void SpedMarkCouponCancelled() override;
  void SpedC460(int32_t iDay, int32_t iCrz) override;
  void SpedC405(int32_t iDay, int32_t iCro, int32_t iCrz, int32_t iCoo, int64_t llGrandTotal, int64_t llGrossSales) override;
  void SpedC410(int32_t iDay, int32_t iCrz) override;
  void SpedAddTotaliser(const char* szCode, int64_t llValue, int32_t iNumber, int32_t iUnused) override;
  void SpedC420(int32_t iDay, int32_t iCrz) override;
  void SpedC425(int32_t iDay, int32_t iCrz) override;
  void SpedC490(int32_t iDay, int32_t iCrz) override;
  void SpedFlushMonth(int32_t iDay, int32_t iCrz) override;

 private:
  void KeepSeamLine() { m_calls.push_back(m_seam.Calls().back()); }
  void Begin(const char* szName);
  void Arg(const std::string& sText);
  void Int(long long llValue) { Arg(std::to_string(llValue)); }
  void Char(char c);
  void Text(const char* szText);
  void Text(std::string_view sText);
  void End() { m_calls.push_back(m_sLine + ")"); }
  void OpenRecord();
  void CloseRecord();
  template <size_t N>
  void Slot(const char (&acSlot)[N]) {
    Text(SlotText(acSlot));
  }
  void Record(const stCtpReductionRecord& r);
  void Record(const stCtpCounters& r);
  void Record(const stPafDeveloperRecord& r);
  void Record(const stSinHeaderTexts& r);

  bool m_bPassOn;
  CRecordingMfdFanOut m_seam;
  std::vector<std::string> m_calls;
  std::string m_sLine;
  bool m_bFirstArg = true;
};

}  // namespace norvane::test
