/*
 * Logs the calls made to a fiscal file generator and, while m_bPassOn is set, also carries them
 * out through the CFiscalFileGenerator base. An override either builds its log entry itself, with
 * Begin, one value per argument in parameter order, and End, or hands the call with its arguments
 * to m_seam. Passing on comes after that, so the entry does not depend on how the base call ends.
 * With m_bPassOn off, these overrides do not call the base at all. Calls with a name picks the
 * entries of one method out of the log.
 */
#include "support/recording_generator.h"

#include <cstdio>
#include <string>

namespace norvane::test {

// Returns copies in the order of the log, so a test can check the sequence of calls to one method.
// A name that was not logged gives an empty vector.
std::vector<std::string> CRecordingGenerator::Calls(const std::string& sName) const {
  std::vector<std::string> calls;
  for (const std::string& sCall : Calls()) {
    // The opening parenthesis closes the name: asking for CtpE09 does not also return CtpE09Ext,
    // and CtpStageCoupon does not return CtpStageCouponExt. An entry shorter than the prefix
    // simply compares unequal.
    if (sCall.compare(0, sName.size() + 1, sName + "(") == 0) calls.push_back(sCall);
  }
  return calls;
}

// Used by PafSetDeveloper between its Begin and End. The slots go out in the order in which
// PafDeveloperRecord fills them, and a field left out here would make two different records look
// alike in the log.
void CRecordingGenerator::Record(const stPafDeveloperRecord& r) {
  OpenRecord();
  Slot(r.szCnpj);
  Slot(r.szIe);
  Slot(r.szIm);
  Slot(r.szName);
  Slot(r.szProgramName);
  Slot(r.szProgramVersion);
  Slot(r.szProgramMd5);
  Slot(r.szRequirementsVersion);
  CloseRecord();
}

// The order of this list is the order in the log, with the fax ahead of the telephone and the two
// period limits last. Expected texts in tests depend on it, so a new field changes them wherever
// it is inserted.
void CRecordingGenerator::Record(const stSinHeaderTexts& r) {
  OpenRecord();
  for (std::string_view s : {r.sCompanyName, r.sStreet, r.sStreetNumber, r.sComplement, r.sDistrict, r.sCity,
                             r.sState, r.sPostalCode, r.sFax, r.sTelephone, r.sContact, r.sPeriodStart,
                             r.sPeriodEnd}) {
    // A string_view need not end in a terminator and may hold a null pointer when empty. The copy
    // gives a terminated, non-null text in both cases, and its length goes along.
    const std::string sText(s);
    CCallRecorder::Text(sText.c_str(), sText.size());
  }
  CloseRecord();
}

// The class name in front of the base call is essential: a plain SuspendOutput() would find this
// override again and recurse without end. The same holds for the other calls passed on below.
void CRecordingGenerator::SuspendOutput() {
  m_seam.SuspendOutput();
  if (m_bPassOn) CFiscalFileGenerator::SuspendOutput();
}

// Suspending and resuming are not paired or counted here. A resume without an earlier suspend goes
// to m_seam and, if passed on, to the base like any other.
void CRecordingGenerator::ResumeOutput() {
  m_seam.ResumeOutput();
  if (m_bPassOn) CFiscalFileGenerator::ResumeOutput();
}

// With m_bPassOn off the request stops at m_seam, so the base does not learn that its output is to
// be deleted.
void CRecordingGenerator::SetDeleteOnClose() {
  m_seam.SetDeleteOnClose();
  if (m_bPassOn) CFiscalFileGenerator::SetDeleteOnClose();
}

// m_bPassOn is read anew on each call. Changing it between CtpOpen and CtpClose would give the
// base an open without its close, or a close without its open, so it should stay the same for a
// whole file.
void CRecordingGenerator::CtpOpen(const char* szOutputPath, const char* szTempFolder) {
  Begin("CtpOpen");
  Text(szOutputPath);
  Text(szTempFolder);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpOpen(szOutputPath, szTempFolder);
}

void CRecordingGenerator::CtpClose() {
  // A call without arguments still needs the Begin and End pair, as this is what makes its entry.
  Begin("CtpClose");
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpClose();
}

// Start, end and kind are all int32_t, so the compiler would accept them in any order. Logging
// them in parameter order is what lets a test notice a caller that swaps them.
void CRecordingGenerator::CtpReset(int32_t iStart, int32_t iEnd, int32_t iKind) {
  Begin("CtpReset");
  Int(iStart);
  Int(iEnd);
  Int(iKind);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpReset(iStart, iEnd, iKind);
}

void CRecordingGenerator::CtpSetUserNumber(const char* szUserNumber) {
  Begin("CtpSetUserNumber");
  Text(szUserNumber);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpSetUserNumber(szUserNumber);
}

void CRecordingGenerator::CtpSetEcfSerial(const char* szSerial, uint8_t bLetter, const char* szModel) {
  Begin("CtpSetEcfSerial");
  Text(szSerial);
  // The letter is an uint8_t and goes through Int, so it is logged as a number: a letter 'A' is
  // handed over as 65. Parameters declared as char go through Char instead.
  Int(bLetter);
  Text(szModel);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpSetEcfSerial(szSerial, bLetter, szModel);
}

// The record is handed on whole, by reference, first to m_seam and then to the base, so both are
// given the same object and nothing is reformatted on the way.
void CRecordingGenerator::CtpSetEcfIdentification(const stCtpIdentRecord& ident) {
  m_seam.CtpSetEcfIdentification(ident);
  if (m_bPassOn) CFiscalFileGenerator::CtpSetEcfIdentification(ident);
}

void CRecordingGenerator::CtpSetTaxpayer(const stCtpTaxpayerRecord& taxpayer) {
  m_seam.CtpSetTaxpayer(taxpayer);
  if (m_bPassOn) CFiscalFileGenerator::CtpSetTaxpayer(taxpayer);
}

void CRecordingGenerator::CtpTrackPeriod(int32_t iDay, const char* szDate, int32_t iCrz) {
  m_seam.CtpTrackPeriod(iDay, szDate, iCrz);
  if (m_bPassOn) CFiscalFileGenerator::CtpTrackPeriod(iDay, szDate, iCrz);
}

// The flag is an int32_t and is logged as received, without reducing it to 0 or 1. A caller that
// passes 2 therefore stays distinguishable from one that passes 1.
void CRecordingGenerator::CtpResetPeriod(int32_t bFlag) {
  Begin("CtpResetPeriod");
  Int(bFlag);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpResetPeriod(bFlag);
}

void CRecordingGenerator::CtpSetSummaryOnly(int32_t bFlag) {
  Begin("CtpSetSummaryOnly");
  Int(bFlag);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpSetSummaryOnly(bFlag);
}

void CRecordingGenerator::CtpSetExtendedLayout(int32_t bFlag) {
  Begin("CtpSetExtendedLayout");
  Int(bFlag);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpSetExtendedLayout(bFlag);
}

// The letter here is a char and goes through Char, unlike the bLetter parameters, which are logged
// as numbers.
void CRecordingGenerator::CtpFillMissingRegisters(char cLetter) {
  Begin("CtpFillMissingRegisters");
  Char(cLetter);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpFillMissingRegisters(cLetter);
}

// The last three texts have no names beyond their position, so their order in the entry is all
// that identifies them. Keep the Text calls and the base call in the parameter order.
void CRecordingGenerator::CtpE03(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserNumber, const char* szDate, const char* szTime, const char* szField1, const char* szField2, const char* szField3) {
  Begin("CtpE03");
  Text(szSerial);
  Int(bLetter);
  Text(szModel);
  Text(szUserNumber);
  Text(szDate);
  Text(szTime);
  Text(szField1);
  Text(szField2);
  Text(szField3);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpE03(szSerial, bLetter, szModel, szUserNumber, szDate, szTime, szField1, szField2, szField3);
}

// The grand total arrives as text and is logged as the caller formatted it, whereas Sin60M and
// SpedC405 take theirs as a 64-bit number.
void CRecordingGenerator::CtpE04(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserNumber, const char* szDate, const char* szTime, const char* szUserCnpj, const char* szIe, const char* szCro, const char* szGrandTotal) {
  Begin("CtpE04");
  Text(szSerial);
  Int(bLetter);
  Text(szModel);
  Text(szUserNumber);
  Text(szDate);
  Text(szTime);
  Text(szUserCnpj);
  Text(szIe);
  Text(szCro);
  Text(szGrandTotal);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpE04(szSerial, bLetter, szModel, szUserNumber, szDate, szTime, szUserCnpj, szIe, szCro, szGrandTotal);
}

// The fourth argument is the user's CNPJ, where CtpE03 and CtpE04 have the user number. Both are
// plain character pointers, so a mix-up between these calls compiles and shows only in the logged
// values.
void CRecordingGenerator::CtpE05(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserCnpj, const char* szDate, const char* szTime, const char* szCodingWord) {
  Begin("CtpE05");
  Text(szSerial);
  Int(bLetter);
  Text(szModel);
  Text(szUserCnpj);
  Text(szDate);
  Text(szTime);
  Text(szCodingWord);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpE05(szSerial, bLetter, szModel, szUserCnpj, szDate, szTime, szCodingWord);
}

void CRecordingGenerator::CtpE06(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserCnpj, const char* szDate, const char* szTime, const char* szCurrencySymbol) {
  // The parameter types are the same as those of CtpE05, so the name given to Begin is what tells
  // the two entries apart. It must match the method, because Calls looks entries up by it.
  Begin("CtpE06");
  Text(szSerial);
  Int(bLetter);
  Text(szModel);
  Text(szUserCnpj);
  Text(szDate);
  Text(szTime);
  Text(szCurrencySymbol);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpE06(szSerial, bLetter, szModel, szUserCnpj, szDate, szTime, szCurrencySymbol);
}

// The version stands before the date, and no time is passed, so the entry is two texts shorter
// than those of CtpE05 and CtpE06.
void CRecordingGenerator::CtpE07(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szVersion, const char* szDate) {
  Begin("CtpE07");
  Text(szSerial);
  Int(bLetter);
  Text(szModel);
  Text(szVersion);
  Text(szDate);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpE07(szSerial, bLetter, szModel, szVersion, szDate);
}

void CRecordingGenerator::CtpE08(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szField14, const char* szField20) {
  Begin("CtpE08");
  Text(szSerial);
  Int(bLetter);
  Text(szModel);
  Text(szField14);
  Text(szField20);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpE08(szSerial, bLetter, szModel, szField14, szField20);
}

void CRecordingGenerator::CtpE09(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCro, const char* szDate, const char* szTime, char cIndicator) {
  Begin("CtpE09");
  Text(szSerial);
  Int(bLetter);
  Text(szModel);
  Text(szCro);
  Text(szDate);
  Text(szTime);
  Char(cIndicator);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpE09(szSerial, bLetter, szModel, szCro, szDate, szTime, cIndicator);
}

// The first seven arguments are those of CtpE09, followed by a second indicator and two more
// texts. It is logged under its own name and passed on to the base's CtpE09Ext, not to CtpE09, so
// the additions are not lost.
void CRecordingGenerator::CtpE09Ext(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCro, const char* szDate, const char* szTime, char cIndicator, char cSecondIndicator, const char* szField4, const char* szField9) {
  Begin("CtpE09Ext");
  Text(szSerial);
  Int(bLetter);
  Text(szModel);
  Text(szCro);
  Text(szDate);
  Text(szTime);
  Char(cIndicator);
  Char(cSecondIndicator);
  Text(szField4);
  Text(szField9);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpE09Ext(szSerial, bLetter, szModel, szCro, szDate, szTime, cIndicator, cSecondIndicator, szField4, szField9);
}

// The first and last COO are texts here, so leading zeros the caller put in are handed to the log
// as they are. Sin60M takes the same pair as integers.
void CRecordingGenerator::CtpE10(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCfd, const char* szDate, const char* szFirstCoo, const char* szLastCoo, const char* szUserCnpj) {
  Begin("CtpE10");
  Text(szSerial);
  Int(bLetter);
  Text(szModel);
  Text(szCfd);
  Text(szDate);
  Text(szFirstCoo);
  Text(szLastCoo);
  Text(szUserCnpj);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpE10(szSerial, bLetter, szModel, szCfd, szDate, szFirstCoo, szLastCoo, szUserCnpj);
}

// The counters travel as one struct and are logged by a Record overload between Begin and End, in
// place of single Text and Int calls.
void CRecordingGenerator::CtpE11(const stCtpCounters& counters) {
  Begin("CtpE11");
  Record(counters);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpE11(counters);
}

// No letter is passed: the model follows the serial directly, unlike in the neighbouring calls
// that start with serial, letter and model.
void CRecordingGenerator::CtpE22(const char* szSerial, const char* szModel, const char* szSequenceNumber, const char* szDate) {
  Begin("CtpE22");
  Text(szSerial);
  Text(szModel);
  Text(szSequenceNumber);
  Text(szDate);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpE22(szSerial, szModel, szSequenceNumber, szDate);
}

// Day and CRZ are logged ahead of the record, so two reductions with equal contents but stored
// under different keys give different entries.
void CRecordingGenerator::CtpStoreReduction(int32_t iDay, int32_t iCrz, const stCtpReductionRecord& reduction) {
  Begin("CtpStoreReduction");
  Int(iDay);
  Int(iCrz);
  Record(reduction);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpStoreReduction(iDay, iCrz, reduction);
}

// The CRZ comes twice, as a number and as text. Both are handed on as given, with no check here
// that they agree.
void CRecordingGenerator::CtpStoreEmptyReduction(int32_t iDay, int32_t iCrz, const char* szCrz, const char* szMovementDate) {
  m_seam.CtpStoreEmptyReduction(iDay, iCrz, szCrz, szMovementDate);
  if (m_bPassOn) CFiscalFileGenerator::CtpStoreEmptyReduction(iDay, iCrz, szCrz, szMovementDate);
}

// Only the CRZ text links the totaliser to its reduction, as no day is passed. The value is text
// too, so a difference in formatting counts as a difference in the log.
void CRecordingGenerator::CtpStoreTotaliser(const char* szCrz, const char* szCode, const char* szValue) {
  Begin("CtpStoreTotaliser");
  Text(szCrz);
  Text(szCode);
  Text(szValue);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpStoreTotaliser(szCrz, szCode, szValue);
}

void CRecordingGenerator::CtpStageCoupon(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon) {
  m_seam.CtpStageCoupon(iDay, iCrz, coupon);
  if (m_bPassOn) CFiscalFileGenerator::CtpStageCoupon(iDay, iCrz, coupon);
}

// Takes the coupon of CtpStageCoupon plus three texts. The two are kept as separate calls all the
// way to the base, so a test can tell which form a caller used.
void CRecordingGenerator::CtpStageCouponExt(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon, const char* szText1, const char* szText2, const char* szText3) {
  m_seam.CtpStageCouponExt(iDay, iCrz, coupon, szText1, szText2, szText3);
  if (m_bPassOn) CFiscalFileGenerator::CtpStageCouponExt(iDay, iCrz, coupon, szText1, szText2, szText3);
}

// The call carries no argument, so it does not say which coupon is meant. That follows only from
// the staging call before it, which is why the order of the calls matters.
void CRecordingGenerator::CtpMarkCouponCancelled() {
  m_seam.CtpMarkCouponCancelled();
  if (m_bPassOn) CFiscalFileGenerator::CtpMarkCouponCancelled();
}

void CRecordingGenerator::CtpFlushCoupon() {
  m_seam.CtpFlushCoupon();
  if (m_bPassOn) CFiscalFileGenerator::CtpFlushCoupon();
}

// Builds its own entry, while CtpFlushCoupon goes through m_seam. It is also passed on to a
// separate base method, so the two flushes must not be folded into one.
void CRecordingGenerator::CtpFlushCouponExt() {
  Begin("CtpFlushCouponExt");
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpFlushCouponExt();
}

void CRecordingGenerator::CtpStageItem(int32_t iDay, int32_t iCrz, const stCtpItemRecord& item) {
  m_seam.CtpStageItem(iDay, iCrz, item);
  if (m_bPassOn) CFiscalFileGenerator::CtpStageItem(iDay, iCrz, item);
}

// The amount comes before the item number. An amount of 0 is not filtered out, so a call that
// takes an adjustment back remains visible.
void CRecordingGenerator::CtpItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) {
  m_seam.CtpItemSurcharge(iDay, iCrz, llAmount, iItem);
  if (m_bPassOn) CFiscalFileGenerator::CtpItemSurcharge(iDay, iCrz, llAmount, iItem);
}

void CRecordingGenerator::CtpItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) {
  m_seam.CtpItemDiscount(iDay, iCrz, llAmount, iItem);
  if (m_bPassOn) CFiscalFileGenerator::CtpItemDiscount(iDay, iCrz, llAmount, iItem);
}

// The indicator is not examined: quantity and value are handed on even when they are 0, as they
// may be when a whole item is cancelled.
void CRecordingGenerator::CtpItemCancel(char cIndicator, int32_t iQuantity, int64_t llValue, int32_t iItem) {
  m_seam.CtpItemCancel(cIndicator, iQuantity, llValue, iItem);
  if (m_bPassOn) CFiscalFileGenerator::CtpItemCancel(cIndicator, iQuantity, llValue, iItem);
}

void CRecordingGenerator::CtpCancelAllItems() {
  m_seam.CtpCancelAllItems();
  if (m_bPassOn) CFiscalFileGenerator::CtpCancelAllItems();
}

// Clearing, cancelling and uncancelling all items are three distinct calls without arguments. Only
// the name separates them, so each must pass on to the base method of the same name.
void CRecordingGenerator::CtpClearItems() {
  Begin("CtpClearItems");
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpClearItems();
}

void CRecordingGenerator::CtpUncancelAllItems() {
  Begin("CtpUncancelAllItems");
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpUncancelAllItems();
}

void CRecordingGenerator::CtpFlushItems() {
  m_seam.CtpFlushItems();
  if (m_bPassOn) CFiscalFileGenerator::CtpFlushItems();
}

void CRecordingGenerator::CtpOtherDocument(int32_t iDay, int32_t iCrz, const stCtpOtherDocRecord& document) {
  m_seam.CtpOtherDocument(iDay, iCrz, document);
  if (m_bPassOn) CFiscalFileGenerator::CtpOtherDocument(iDay, iCrz, document);
}

// Day and CRZ number come first as in the staging calls, and the CRZ is then repeated as text
// after the model. CtpE18 has the same parameter types with a payment means in place of the
// totaliser.
void CRecordingGenerator::CtpE17(int32_t iDay, int32_t iCrz, const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCrz, const char* szTotaliser, const char* szValue) {
  m_seam.CtpE17(iDay, iCrz, szSerial, bLetter, szModel, szCrz, szTotaliser, szValue);
  if (m_bPassOn) CFiscalFileGenerator::CtpE17(iDay, iCrz, szSerial, bLetter, szModel, szCrz, szTotaliser, szValue);
}

void CRecordingGenerator::CtpE18(int32_t iDay, int32_t iCrz, const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCrz, const char* szMeans, const char* szValue) {
  m_seam.CtpE18(iDay, iCrz, szSerial, bLetter, szModel, szCrz, szMeans, szValue);
  if (m_bPassOn) CFiscalFileGenerator::CtpE18(iDay, iCrz, szSerial, bLetter, szModel, szCrz, szMeans, szValue);
}

// Vouchers use the same record type as coupons, stCtpCouponRecord. Passing one to the coupon call
// by mistake would compile, and only the method name would show it.
void CRecordingGenerator::CtpStageVoucher(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& voucher) {
  m_seam.CtpStageVoucher(iDay, iCrz, voucher);
  if (m_bPassOn) CFiscalFileGenerator::CtpStageVoucher(iDay, iCrz, voucher);
}

void CRecordingGenerator::CtpMarkVoucherCancelled() {
  m_seam.CtpMarkVoucherCancelled();
  if (m_bPassOn) CFiscalFileGenerator::CtpMarkVoucherCancelled();
}

void CRecordingGenerator::CtpFlushVoucher() {
  m_seam.CtpFlushVoucher();
  if (m_bPassOn) CFiscalFileGenerator::CtpFlushVoucher();
}

void CRecordingGenerator::CtpStageVoucherItem(int32_t iDay, int32_t iCrz, const stCtpVoucherItemRecord& item) {
  m_seam.CtpStageVoucherItem(iDay, iCrz, item);
  if (m_bPassOn) CFiscalFileGenerator::CtpStageVoucherItem(iDay, iCrz, item);
}

// Takes just the item number, with no indicator, quantity or value, so unlike CtpItemCancel it
// cannot describe a partial cancellation.
void CRecordingGenerator::CtpCancelVoucherItem(int32_t iItem) {
  Begin("CtpCancelVoucherItem");
  Int(iItem);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpCancelVoucherItem(iItem);
}

void CRecordingGenerator::CtpCancelAllVoucherItems() {
  m_seam.CtpCancelAllVoucherItems();
  if (m_bPassOn) CFiscalFileGenerator::CtpCancelAllVoucherItems();
}

void CRecordingGenerator::CtpVoucherItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) {
  Begin("CtpVoucherItemSurcharge");
  Int(iDay);
  Int(iCrz);
  // The amount is the one 64-bit value among the four. It stands third, between the CRZ and the
  // item number, as in CtpItemSurcharge.
  Int(llAmount);
  Int(iItem);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpVoucherItemSurcharge(iDay, iCrz, llAmount, iItem);
}

void CRecordingGenerator::CtpVoucherItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) {
  // CtpVoucherItemSurcharge logs the same four values, so this name is the only sign of whether an
  // amount was taken off or added.
  Begin("CtpVoucherItemDiscount");
  Int(iDay);
  Int(iCrz);
  Int(llAmount);
  Int(iItem);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpVoucherItemDiscount(iDay, iCrz, llAmount, iItem);
}

void CRecordingGenerator::CtpFlushVoucherItems() {
  m_seam.CtpFlushVoucherItems();
  if (m_bPassOn) CFiscalFileGenerator::CtpFlushVoucherItems();
}

void CRecordingGenerator::CtpStagePayment(int32_t iDay, int32_t iCrz, const stCtpPaymentRecord& payment) {
  m_seam.CtpStagePayment(iDay, iCrz, payment);
  if (m_bPassOn) CFiscalFileGenerator::CtpStagePayment(iDay, iCrz, payment);
}

// The means of payment identifies what is reversed, by text, and the amount comes last. No day or
// CRZ is passed, unlike in CtpStagePayment.
void CRecordingGenerator::CtpReversePayment(char cIndicator, const char* szMeans, int64_t llAmount) {
  m_seam.CtpReversePayment(cIndicator, szMeans, llAmount);
  if (m_bPassOn) CFiscalFileGenerator::CtpReversePayment(cIndicator, szMeans, llAmount);
}

void CRecordingGenerator::CtpCancelPayments() {
  m_seam.CtpCancelPayments();
  if (m_bPassOn) CFiscalFileGenerator::CtpCancelPayments();
}

// Kept apart from CtpCancelPayments although neither takes arguments, so a test can see which of
// the two a caller chose.
void CRecordingGenerator::CtpCancelPaymentsOnCancellation() {
  m_seam.CtpCancelPaymentsOnCancellation();
  if (m_bPassOn) CFiscalFileGenerator::CtpCancelPaymentsOnCancellation();
}

void CRecordingGenerator::CtpFlushPayments() {
  m_seam.CtpFlushPayments();
  if (m_bPassOn) CFiscalFileGenerator::CtpFlushPayments();
}

void CRecordingGenerator::CtpAddRemoteDoc(int32_t iCoo) {
  Begin("CtpAddRemoteDoc");
  Int(iCoo);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpAddRemoteDoc(iCoo);
}

// The COO is logged as a number and the means as text. CtpAddRemoteDoc logs the COO alone.
void CRecordingGenerator::CtpAddChangePaymentVoid(int32_t iCoo, const char* szMeans) {
  Begin("CtpAddChangePaymentVoid");
  Int(iCoo);
  Text(szMeans);
  End();
  if (m_bPassOn) CFiscalFileGenerator::CtpAddChangePaymentVoid(iCoo, szMeans);
}

// The PAF calls run beside the Ctp calls and share the one m_bPassOn, so it is not possible to
// pass on one family and only log the other.
void CRecordingGenerator::PafOpen(const char* szOutputPath, const char* szTempFolder) {
  Begin("PafOpen");
  Text(szOutputPath);
  Text(szTempFolder);
  End();
  if (m_bPassOn) CFiscalFileGenerator::PafOpen(szOutputPath, szTempFolder);
}

void CRecordingGenerator::PafClose() {
  Begin("PafClose");
  End();
  if (m_bPassOn) CFiscalFileGenerator::PafClose();
}

void CRecordingGenerator::PafReset(int32_t iStart, int32_t iEnd, int32_t iKind) {
  Begin("PafReset");
  Int(iStart);
  Int(iEnd);
  Int(iKind);
  End();
  if (m_bPassOn) CFiscalFileGenerator::PafReset(iStart, iEnd, iKind);
}

void CRecordingGenerator::PafSetUserNumber(const char* szUserNumber) {
  Begin("PafSetUserNumber");
  Text(szUserNumber);
  End();
  if (m_bPassOn) CFiscalFileGenerator::PafSetUserNumber(szUserNumber);
}

// Takes a stPafIdentRecord, a different type from the one given to CtpSetEcfIdentification, so the
// two records cannot be exchanged by accident.
void CRecordingGenerator::PafSetEcfIdentification(const stPafIdentRecord& ident) {
  m_seam.PafSetEcfIdentification(ident);
  if (m_bPassOn) CFiscalFileGenerator::PafSetEcfIdentification(ident);
}

void CRecordingGenerator::PafSetDeveloper(const stPafDeveloperRecord& developer) {
  Begin("PafSetDeveloper");
  // Picks the overload for the developer record defined above, which logs its eight slots as one
  // record.
  Record(developer);
  End();
  if (m_bPassOn) CFiscalFileGenerator::PafSetDeveloper(developer);
}

void CRecordingGenerator::PafSetEcfSerial(const char* szSerial, uint8_t bLetter, const char* szModel) {
  Begin("PafSetEcfSerial");
  Text(szSerial);
  Int(bLetter);
  Text(szModel);
  End();
  if (m_bPassOn) CFiscalFileGenerator::PafSetEcfSerial(szSerial, bLetter, szModel);
}

// The reduction has the same type as in CtpStoreReduction. The same Record overload logs it, so
// for equal input the two entries differ in the name alone.
void CRecordingGenerator::PafStoreReduction(int32_t iDay, int32_t iCrz, const stCtpReductionRecord& reduction) {
  Begin("PafStoreReduction");
  Int(iDay);
  Int(iCrz);
  Record(reduction);
  End();
  if (m_bPassOn) CFiscalFileGenerator::PafStoreReduction(iDay, iCrz, reduction);
}

void CRecordingGenerator::PafStoreEmptyReduction(int32_t iDay, int32_t iCrz, const char* szCrz, const char* szMovementDate) {
  m_seam.PafStoreEmptyReduction(iDay, iCrz, szCrz, szMovementDate);
  if (m_bPassOn) CFiscalFileGenerator::PafStoreEmptyReduction(iDay, iCrz, szCrz, szMovementDate);
}

void CRecordingGenerator::PafStoreTotaliser(const char* szCrz, const char* szCode, const char* szValue) {
  Begin("PafStoreTotaliser");
  Text(szCrz);
  Text(szCode);
  Text(szValue);
  End();
  if (m_bPassOn) CFiscalFileGenerator::PafStoreTotaliser(szCrz, szCode, szValue);
}

// Coupons, items, payments and other documents use the stCtp record types in the PAF calls as
// well, so one record can be given to both families and compared.
void CRecordingGenerator::PafStageCoupon(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon) {
  m_seam.PafStageCoupon(iDay, iCrz, coupon);
  if (m_bPassOn) CFiscalFileGenerator::PafStageCoupon(iDay, iCrz, coupon);
}

void CRecordingGenerator::PafMarkCouponCancelled() {
  m_seam.PafMarkCouponCancelled();
  if (m_bPassOn) CFiscalFileGenerator::PafMarkCouponCancelled();
}

void CRecordingGenerator::PafFlushCoupon() {
  m_seam.PafFlushCoupon();
  if (m_bPassOn) CFiscalFileGenerator::PafFlushCoupon();
}

void CRecordingGenerator::PafStageItem(int32_t iDay, int32_t iCrz, const stCtpItemRecord& item) {
  m_seam.PafStageItem(iDay, iCrz, item);
  if (m_bPassOn) CFiscalFileGenerator::PafStageItem(iDay, iCrz, item);
}

void CRecordingGenerator::PafItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) {
  m_seam.PafItemSurcharge(iDay, iCrz, llAmount, iItem);
  if (m_bPassOn) CFiscalFileGenerator::PafItemSurcharge(iDay, iCrz, llAmount, iItem);
}

void CRecordingGenerator::PafItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) {
  m_seam.PafItemDiscount(iDay, iCrz, llAmount, iItem);
  if (m_bPassOn) CFiscalFileGenerator::PafItemDiscount(iDay, iCrz, llAmount, iItem);
}

void CRecordingGenerator::PafItemCancel(char cIndicator, int32_t iQuantity, int64_t llValue, int32_t iItem) {
  m_seam.PafItemCancel(cIndicator, iQuantity, llValue, iItem);
  if (m_bPassOn) CFiscalFileGenerator::PafItemCancel(cIndicator, iQuantity, llValue, iItem);
}

// Builds its entry here, although CtpCancelAllItems goes through m_seam. The route can differ
// between the two families for the same operation, so check it before copying a change across.
void CRecordingGenerator::PafCancelAllItems() {
  Begin("PafCancelAllItems");
  End();
  if (m_bPassOn) CFiscalFileGenerator::PafCancelAllItems();
}

void CRecordingGenerator::PafClearItems() {
  Begin("PafClearItems");
  End();
  if (m_bPassOn) CFiscalFileGenerator::PafClearItems();
}

void CRecordingGenerator::PafUncancelAllItems() {
  Begin("PafUncancelAllItems");
  End();
  if (m_bPassOn) CFiscalFileGenerator::PafUncancelAllItems();
}

void CRecordingGenerator::PafFlushItems() {
  m_seam.PafFlushItems();
  if (m_bPassOn) CFiscalFileGenerator::PafFlushItems();
}

// The letter is logged through Char, as in CtpFillMissingRegisters.
void CRecordingGenerator::PafFillMissingRegisters(char cLetter) {
  Begin("PafFillMissingRegisters");
  Char(cLetter);
  End();
  if (m_bPassOn) CFiscalFileGenerator::PafFillMissingRegisters(cLetter);
}

void CRecordingGenerator::PafOtherDocument(int32_t iDay, int32_t iCrz, const stCtpOtherDocRecord& document) {
  m_seam.PafOtherDocument(iDay, iCrz, document);
  if (m_bPassOn) CFiscalFileGenerator::PafOtherDocument(iDay, iCrz, document);
}

void CRecordingGenerator::PafStagePayment(int32_t iDay, int32_t iCrz, const stCtpPaymentRecord& payment) {
  m_seam.PafStagePayment(iDay, iCrz, payment);
  if (m_bPassOn) CFiscalFileGenerator::PafStagePayment(iDay, iCrz, payment);
}

// Indicator, means and amount have the same order and types as in CtpReversePayment, so a caller
// that feeds both families can be checked with the same values.
void CRecordingGenerator::PafReversePayment(char cIndicator, const char* szMeans, int64_t llAmount) {
  m_seam.PafReversePayment(cIndicator, szMeans, llAmount);
  if (m_bPassOn) CFiscalFileGenerator::PafReversePayment(cIndicator, szMeans, llAmount);
}

void CRecordingGenerator::PafCancelPayments() {
  m_seam.PafCancelPayments();
  if (m_bPassOn) CFiscalFileGenerator::PafCancelPayments();
}

void CRecordingGenerator::PafFlushPayments() {
  m_seam.PafFlushPayments();
  if (m_bPassOn) CFiscalFileGenerator::PafFlushPayments();
}

// Takes only the output path. CtpOpen and PafOpen also take a temporary folder, so their entries
// have one more text.
void CRecordingGenerator::SinOpen(const char* szOutputPath) {
  Begin("SinOpen");
  Text(szOutputPath);
  End();
  if (m_bPassOn) CFiscalFileGenerator::SinOpen(szOutputPath);
}

void CRecordingGenerator::SinClose() {
  Begin("SinClose");
  End();
  if (m_bPassOn) CFiscalFileGenerator::SinClose();
}

void CRecordingGenerator::SinSetHeader(const stSinHeaderTexts& texts) {
  Begin("SinSetHeader");
  // Selects the overload for the header texts above, which makes the terminated copies the log
  // needs. The base gets the original views, so the texts behind them must stay alive until this
  // call returns.
  Record(texts);
  End();
  if (m_bPassOn) CFiscalFileGenerator::SinSetHeader(texts);
}

void CRecordingGenerator::SinSetCompany(const char* szSerial, const char* szEcfNumber, const char* szCnpj, const char* szIe) {
  m_seam.SinSetCompany(szSerial, szEcfNumber, szCnpj, szIe);
  if (m_bPassOn) CFiscalFileGenerator::SinSetCompany(szSerial, szEcfNumber, szCnpj, szIe);
}

void CRecordingGenerator::Sin10() {
  m_seam.Sin10();
  if (m_bPassOn) CFiscalFileGenerator::Sin10();
}

void CRecordingGenerator::Sin11() {
  m_seam.Sin11();
  if (m_bPassOn) CFiscalFileGenerator::Sin11();
}

// CRZ comes before CRO and gross sales before the grand total. SpedC405 has both pairs the other
// way round, and the types match, so arguments copied from one call to the other would compile
// with the wrong meaning.
void CRecordingGenerator::Sin60M(int32_t iDay, int32_t iFirstCoo, int32_t iLastCoo, int32_t iCrz, int32_t iCro, int64_t llGrossSales, int64_t llGrandTotal) {
  m_seam.Sin60M(iDay, iFirstCoo, iLastCoo, iCrz, iCro, llGrossSales, llGrandTotal);
  if (m_bPassOn) CFiscalFileGenerator::Sin60M(iDay, iFirstCoo, iLastCoo, iCrz, iCro, llGrossSales, llGrandTotal);
}

void CRecordingGenerator::Sin60A(int32_t iDay, int32_t iCrz, const char* szCode, int64_t llValue) {
  m_seam.Sin60A(iDay, iCrz, szCode, llValue);
  if (m_bPassOn) CFiscalFileGenerator::Sin60A(iDay, iCrz, szCode, llValue);
}

void CRecordingGenerator::SinAddDocument(const stSinItemRecord& item) {
  m_seam.SinAddDocument(item);
  if (m_bPassOn) CFiscalFileGenerator::SinAddDocument(item);
}

void CRecordingGenerator::Sin60D() {
  m_seam.Sin60D();
  if (m_bPassOn) CFiscalFileGenerator::Sin60D();
}

void CRecordingGenerator::Sin60I() {
  m_seam.Sin60I();
  if (m_bPassOn) CFiscalFileGenerator::Sin60I();
}

// Goes through m_seam, while SinReset60R and SinResetItems build their entries here. The three
// resets stay separate calls on the base.
void CRecordingGenerator::SinReset60I() {
  m_seam.SinReset60I();
  if (m_bPassOn) CFiscalFileGenerator::SinReset60I();
}

// As with the other calls without arguments, the entry shows only that the record was asked for
// and when. What it is made from has to be read from the calls logged before it.
void CRecordingGenerator::Sin60R() {
  Begin("Sin60R");
  End();
  if (m_bPassOn) CFiscalFileGenerator::Sin60R();
}

void CRecordingGenerator::Sin75() {
  Begin("Sin75");
  End();
  if (m_bPassOn) CFiscalFileGenerator::Sin75();
}

void CRecordingGenerator::Sin90() {
  Begin("Sin90");
  End();
  if (m_bPassOn) CFiscalFileGenerator::Sin90();
}

void CRecordingGenerator::SinReset60R() {
  Begin("SinReset60R");
  End();
  if (m_bPassOn) CFiscalFileGenerator::SinReset60R();
}

void CRecordingGenerator::SinResetItems() {
  Begin("SinResetItems");
  End();
  if (m_bPassOn) CFiscalFileGenerator::SinResetItems();
}

// Four int32_t values in a row can be swapped without a compiler error. Logging them one by one in
// parameter order makes such a swap visible to a test.
void CRecordingGenerator::SpedSetConfig(int32_t iCfop, int32_t iPisRate, int32_t iCofinsRate, int32_t iFourth, const char* szState) {
  Begin("SpedSetConfig");
  Int(iCfop);
  Int(iPisRate);
  Int(iCofinsRate);
  Int(iFourth);
  Text(szState);
  End();
  if (m_bPassOn) CFiscalFileGenerator::SpedSetConfig(iCfop, iPisRate, iCofinsRate, iFourth, szState);
}

// The model comes before the serial, the reverse of the Ctp and PAF calls. Both are character
// pointers, so the compiler does not catch a swap.
void CRecordingGenerator::SpedC400(int32_t iDay, int32_t iCrz, const char* szModel, const char* szSerial, int32_t iEcfNumber) {
  m_seam.SpedC400(iDay, iCrz, szModel, szSerial, iEcfNumber);
  if (m_bPassOn) CFiscalFileGenerator::SpedC400(iDay, iCrz, szModel, szSerial, iEcfNumber);
}

// Here the COO comes before the day, while SpedStoreDocument takes the day first. Both are
// int32_t, so keep each call to its own order.
void CRecordingGenerator::SpedStageCoupon(int32_t iCoo, int32_t iDay, int64_t llTotal, const char* szBuyerDocument, const char* szBuyerName) {
  m_seam.SpedStageCoupon(iCoo, iDay, llTotal, szBuyerDocument, szBuyerName);
  if (m_bPassOn) CFiscalFileGenerator::SpedStageCoupon(iCoo, iDay, llTotal, szBuyerDocument, szBuyerName);
}

// Several neighbours share a type: the two quantities, then value, discount, cancelled value and
// surcharge. The list appears twice below and must match the parameters both times, otherwise
// m_seam and the base would be given different documents.
void CRecordingGenerator::SpedStoreDocument(int32_t iDay, int32_t iCoo, int32_t iCrz, const char* szProduct, int64_t llQuantity, int64_t llCancelledQuantity, const char* szUnit, int64_t llValue, int64_t llDiscount, int64_t llCancelledValue, int64_t llSurcharge, int32_t iRate, const char* szDescription, const char* szTaxCode) {
  m_seam.SpedStoreDocument(iDay, iCoo, iCrz, szProduct, llQuantity, llCancelledQuantity, szUnit, llValue, llDiscount, llCancelledValue, llSurcharge, iRate, szDescription, szTaxCode);
  if (m_bPassOn) CFiscalFileGenerator::SpedStoreDocument(iDay, iCoo, iCrz, szProduct, llQuantity, llCancelledQuantity, szUnit, llValue, llDiscount, llCancelledValue, llSurcharge, iRate, szDescription, szTaxCode);
}

void CRecordingGenerator::SpedMarkCouponCancelled() {
  m_seam.SpedMarkCouponCancelled();
  if (m_bPassOn) CFiscalFileGenerator::SpedMarkCouponCancelled();
}

// SpedC410, SpedC420, SpedC425 and SpedC490 take the same day and CRZ as this call. A base call
// copied from one of them with the wrong name would still compile and would carry out another step
// than the one handed to m_seam.
void CRecordingGenerator::SpedC460(int32_t iDay, int32_t iCrz) {
  m_seam.SpedC460(iDay, iCrz);
  if (m_bPassOn) CFiscalFileGenerator::SpedC460(iDay, iCrz);
}

void CRecordingGenerator::SpedC405(int32_t iDay, int32_t iCro, int32_t iCrz, int32_t iCoo, int64_t llGrandTotal, int64_t llGrossSales) {
  m_seam.SpedC405(iDay, iCro, iCrz, iCoo, llGrandTotal, llGrossSales);
  if (m_bPassOn) CFiscalFileGenerator::SpedC405(iDay, iCro, iCrz, iCoo, llGrandTotal, llGrossSales);
}

void CRecordingGenerator::SpedC410(int32_t iDay, int32_t iCrz) {
  m_seam.SpedC410(iDay, iCrz);
  if (m_bPassOn) CFiscalFileGenerator::SpedC410(iDay, iCrz);
}

// The last argument is handed on like the others in spite of its name, so a value a caller puts
// there is not dropped on the way.
void CRecordingGenerator::SpedAddTotaliser(const char* szCode, int64_t llValue, int32_t iNumber, int32_t iUnused) {
  m_seam.SpedAddTotaliser(szCode, llValue, iNumber, iUnused);
  if (m_bPassOn) CFiscalFileGenerator::SpedAddTotaliser(szCode, llValue, iNumber, iUnused);
}

void CRecordingGenerator::SpedC420(int32_t iDay, int32_t iCrz) {
  m_seam.SpedC420(iDay, iCrz);
  if (m_bPassOn) CFiscalFileGenerator::SpedC420(iDay, iCrz);
}

void CRecordingGenerator::SpedC425(int32_t iDay, int32_t iCrz) {
  m_seam.SpedC425(iDay, iCrz);
  if (m_bPassOn) CFiscalFileGenerator::SpedC425(iDay, iCrz);
}

void CRecordingGenerator::SpedC490(int32_t iDay, int32_t iCrz) {
  m_seam.SpedC490(iDay, iCrz);
  if (m_bPassOn) CFiscalFileGenerator::SpedC490(iDay, iCrz);
}

// Builds its entry here, unlike the other calls that take just a day and a CRZ, which go through
// m_seam.
void CRecordingGenerator::SpedFlushMonth(int32_t iDay, int32_t iCrz) {
  Begin("SpedFlushMonth");
  Int(iDay);
  Int(iCrz);
  End();
  if (m_bPassOn) CFiscalFileGenerator::SpedFlushMonth(iDay, iCrz);
}

}  // namespace norvane::test
