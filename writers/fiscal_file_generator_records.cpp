// The file generator's PAF-ECF, Sintegra and SPED record operations. PAF-ECF stops while output
// is suspended; Sintegra and SPED look at their selection and the range alone.
#include <string>
#include <string_view>

#include "writers/fiscal_file_generator.h"

namespace norvane {

namespace {

constexpr size_t kCompanyIdLength = 14;
constexpr size_t kCallerTextLimit = 1024;  // a caller's identifier is read no further

// Explicit ranges instead of std::isalnum, whose answer depends on the locale and which is
// undefined for a negative char. Accented letters and other bytes above 127 are thus left out.
bool bAsciiLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A CNPJ or IE as Sintegra records 10 and 90 take it: its digits and ASCII letters, at most 14.
std::string CompanyId(const char* szText) {
  std::string sOut;
  for (char c : ArgumentText(szText, kCallerTextLimit)) {
    // Counts the characters kept, not those read, so punctuation uses up none of the 14 places:
    // "12.345.678/0001-90" becomes "12345678000190". A 15th letter or digit is dropped, and a text
    // with none gives an empty result.
    if (sOut.size() == kCompanyIdLength) break;
    if (bAsciiLetterOrDigit(c)) sOut.push_back(c);
  }
  return sOut;
}

}  // namespace

// ---- PAF-ECF ----

void CFiscalFileGenerator::PafOpen(const char* szOutputPath, const char* szTempFolder) {
  // Operations without a movement look at m_bPafEnabled alone; those that bring a day and CRZ go
  // through bPafAccepts instead. Keep that split when adding one.
  if (m_bPafEnabled) pPafWriter->Open(szOutputPath, szTempFolder);
}

void CFiscalFileGenerator::PafClose() {
  if (m_bPafEnabled) pPafWriter->Close();
}

void CFiscalFileGenerator::PafReset(int32_t iStart, int32_t iEnd, int32_t iKind) {
  if (m_bPafEnabled) pPafWriter->Reset(iStart, iEnd, iKind);
}

void CFiscalFileGenerator::PafSetUserNumber(const char* szUserNumber) {
  if (m_bPafEnabled) pPafWriter->SetUserNumber(szUserNumber);
}

// No sorting by source here, unlike CtpSetEcfIdentification: each identification goes to the
// writer as it comes, and none is kept for later.
void CFiscalFileGenerator::PafSetEcfIdentification(const stPafIdentRecord& ident) {
  if (m_bPafEnabled) pPafWriter->SetEcfIdentification(ident);
}

void CFiscalFileGenerator::PafSetDeveloper(const stPafDeveloperRecord& developer) {
  if (m_bPafEnabled) pPafWriter->SetDeveloper(developer);
}

void CFiscalFileGenerator::PafSetEcfSerial(const char* szSerial, uint8_t bLetter, const char* szModel) {
  if (m_bPafEnabled) pPafWriter->SetEcfSerial(szSerial, bLetter, szModel);
}

// bPafAccepts alone decides. The exemption that two COTEPE file types enjoy in CtpStoreReduction
// has no counterpart here.
void CFiscalFileGenerator::PafStoreReduction(int32_t iDay, int32_t iCrz, const stCtpReductionRecord& reduction) {
  if (bPafAccepts(iDay, iCrz)) pPafWriter->StoreReduction(reduction);
}

void CFiscalFileGenerator::PafStoreEmptyReduction(int32_t iDay, int32_t iCrz, const char* szCrz,
                                                  const char* szMovementDate) {
  if (!bPafAccepts(iDay, iCrz)) return;
  // Value-initialised so that the writer never sees indeterminate bytes in the fields that stay
  // unset; only the CRZ and the movement date are filled in.
  stCtpReductionRecord slot{};
  SetSlot(slot.szCrz, ArgumentText(szCrz, sizeof slot.szCrz));
  SetSlot(slot.szMovementDate, ArgumentText(szMovementDate, sizeof slot.szMovementDate));
  pPafWriter->StoreReduction(slot);
}

// Not limited to the range, although a CRZ is given: it is text here and is not compared.
// Totalisers of a refused reduction are passed on as well.
void CFiscalFileGenerator::PafStoreTotaliser(const char* szCrz, const char* szCode, const char* szValue) {
  if (m_bPafEnabled) pPafWriter->StoreTotaliser(szCrz, szCode, szValue);
}

void CFiscalFileGenerator::PafStageCoupon(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon) {
  if (bPafAccepts(iDay, iCrz)) pPafWriter->StageCoupon(coupon);
}

void CFiscalFileGenerator::PafMarkCouponCancelled() {
  if (m_bPafEnabled) pPafWriter->MarkCouponCancelled();
}

// Runs without a movement test, so the caller may flush after every coupon, including one that
// PafStageCoupon refused.
void CFiscalFileGenerator::PafFlushCoupon() {
  if (m_bPafEnabled) pPafWriter->FlushCoupon();
}

void CFiscalFileGenerator::PafStageItem(int32_t iDay, int32_t iCrz, const stCtpItemRecord& item) {
  if (bPafAccepts(iDay, iCrz)) pPafWriter->StageItem(item);
}

void CFiscalFileGenerator::PafItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) {
  if (bPafAccepts(iDay, iCrz)) pPafWriter->ItemSurcharge(llAmount, iItem);
}

void CFiscalFileGenerator::PafItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) {
  if (bPafAccepts(iDay, iCrz)) pPafWriter->ItemDiscount(llAmount, iItem);
}

// Cancellations bring no movement and so bypass the range, while PafStageItem applies it. The item
// number may name an item the writer was never given.
void CFiscalFileGenerator::PafItemCancel(char cIndicator, int32_t iQuantity, int64_t llValue, int32_t iItem) {
  if (m_bPafEnabled) pPafWriter->ItemCancel(cIndicator, iQuantity, llValue, iItem);
}

void CFiscalFileGenerator::PafCancelAllItems() {
  if (m_bPafEnabled) pPafWriter->CancelAllItems();
}

void CFiscalFileGenerator::PafClearItems() {
  if (m_bPafEnabled) pPafWriter->ClearItems();
}

void CFiscalFileGenerator::PafUncancelAllItems() {
  if (m_bPafEnabled) pPafWriter->UncancelAllItems();
}

void CFiscalFileGenerator::PafFlushItems() {
  if (m_bPafEnabled) pPafWriter->FlushItems();
}

void CFiscalFileGenerator::PafFillMissingRegisters(char cLetter) {
  if (m_bPafEnabled) pPafWriter->FillMissingRegisters(cLetter);
}

// The PAF writer takes single values where the COTEPE writer takes the whole record, so the fields
// are unpacked here. The day is added as the last argument; the CRZ serves only the test. A field
// added to the record reaches this writer only if the list below is extended.
void CFiscalFileGenerator::PafOtherDocument(int32_t iDay, int32_t iCrz, const stCtpOtherDocRecord& d) {
  if (!bPafAccepts(iDay, iCrz)) return;
  pPafWriter->OtherDocument(d.szSerial, d.bLetter, d.szModel, d.iCoo, d.iGnf, d.iGrg, d.iCdc, d.szDenomination,
                            d.szDate, d.szTime, iDay);
}

void CFiscalFileGenerator::PafStagePayment(int32_t iDay, int32_t iCrz, const stCtpPaymentRecord& payment) {
  if (bPafAccepts(iDay, iCrz)) pPafWriter->StagePayment(payment);
}

void CFiscalFileGenerator::PafReversePayment(char cIndicator, const char* szMeans, int64_t llAmount) {
  if (m_bPafEnabled) pPafWriter->ReversePayment(cIndicator, szMeans, llAmount);
}

void CFiscalFileGenerator::PafCancelPayments() {
  if (m_bPafEnabled) pPafWriter->CancelPayments();
}

void CFiscalFileGenerator::PafFlushPayments() {
  if (m_bPafEnabled) pPafWriter->FlushPayments();
}

// ---- Sintegra ----

void CFiscalFileGenerator::SinOpen(const char* szOutputPath) {
  // The path is cut at kNameLimit. There is no enabling test: the Sintegra writer is opened
  // whatever the register selection is, and only the record operations below look at the
  // selection.
  objSintegraWriter.Open(ArgumentText(szOutputPath, kNameLimit));
}

void CFiscalFileGenerator::SinClose() { objSintegraWriter.Close(); }

void CFiscalFileGenerator::SinSetHeader(const stSinHeaderTexts& texts) { objSintegraWriter.SetHeader(texts); }

void CFiscalFileGenerator::SinSetCompany(const char* szSerial, const char* szEcfNumber, const char* szCnpj,
                                         const char* szIe) {
  // The serial and ECF number keep their punctuation and are only limited in length. The CNPJ and
  // IE are reduced to letters and digits first, so callers may pass them formatted.
  objSintegraWriter.SetCompany(ArgumentText(szSerial, kCallerTextLimit), ArgumentText(szEcfNumber, kCallerTextLimit),
                               CompanyId(szCnpj), CompanyId(szIe));
}

// One selection bit covers records 10, 11 and 90, so the header and the totals are written
// together or not at all.
void CFiscalFileGenerator::Sin10() {
  if (bSintegraSelected(kSinBitHeaderAndTotals)) objSintegraWriter.Write10();
}

void CFiscalFileGenerator::Sin11() {
  if (bSintegraSelected(kSinBitHeaderAndTotals)) objSintegraWriter.Write11();
}

void CFiscalFileGenerator::Sin60M(int32_t iDay, int32_t iFirstCoo, int32_t iLastCoo, int32_t iCrz, int32_t iCro,
                                  int64_t llGrossSales, int64_t llGrandTotal) {
  // Needs both its own bit and a movement within the range. Sin60A tests the same range under a
  // different bit, so 60A lines can be selected without their 60M.
  if (bSintegraSelected(kSinBit60M) && bSintegraInRange(iDay, iCrz)) {
    objSintegraWriter.Emit60M(iDay, iFirstCoo, iLastCoo, iCrz, iCro, llGrossSales, llGrandTotal);
  }
}

void CFiscalFileGenerator::Sin60A(int32_t iDay, int32_t iCrz, const char* szCode, int64_t llValue) {
  if (bSintegraSelected(kSinBit60A) && bSintegraInRange(iDay, iCrz)) {
    objSintegraWriter.Emit60A(iDay, ArgumentText(szCode, kCallerTextLimit), llValue);
  }
}

// Any selected register is enough, because a document is added before it is known which summaries
// will be asked for. The range has to be applied here: Sin60D, Sin60I, Sin60R and Sin75 receive no
// day or CRZ and cannot filter afterwards.
void CFiscalFileGenerator::SinAddDocument(const stSinItemRecord& item) {
  if (bSintegraInRange(item.iDay, item.iCrz) && bSintegraSelected(kSinAnyRegister)) {
    objSintegraWriter.AddDocument(item);
  }
}

void CFiscalFileGenerator::Sin60D() {
  if (bSintegraSelected(kSinBit60D)) objSintegraWriter.Write60D();
}

void CFiscalFileGenerator::Sin60I() {
  if (bSintegraSelected(kSinBit60I)) objSintegraWriter.Write60I();
}

// Cleared under any selection and not just that of 60I, matching the condition under which
// SinAddDocument lets documents in.
void CFiscalFileGenerator::SinReset60I() {
  if (bSintegraSelected(kSinAnyRegister)) objSintegraWriter.Reset60I();
}

void CFiscalFileGenerator::Sin60R() {
  if (bSintegraSelected(kSinBit60R)) objSintegraWriter.Emit60R();
}

void CFiscalFileGenerator::Sin75() {
  if (bSintegraSelected(kSinBit75)) objSintegraWriter.Emit75();
}

void CFiscalFileGenerator::Sin90() {
  if (bSintegraSelected(kSinBitHeaderAndTotals)) objSintegraWriter.Write90();
}

// The two resets below and here are unconditional, so they also run when the register concerned
// was never written.
void CFiscalFileGenerator::SinReset60R() { objSintegraWriter.Reset60R(); }

void CFiscalFileGenerator::SinResetItems() { objSintegraWriter.ResetItems(); }

// ---- SPED ----

void CFiscalFileGenerator::SpedSetConfig(int32_t iCfop, int32_t iPisRate, int32_t iCofinsRate, int32_t iFourth,
                                         const char* szState) {
  // The limit is 3 and not 2 so that a longer text starting with BA is not cut down to a match:
  // "BAX" stays "BAX" and fails. The flag is only raised here, never lowered, so one set
  // beforehand holds for other states too. The register selection must be in place before this
  // call, since it is consulted below.
  if (ArgumentText(szState, 3) == "BA") m_bSpedC495 = 1;
  // C495 lines only where the profile lists C495: the month closes inside a run and at its end
  // alike, so no month of the file carries a register its selection leaves out.
  pSpedWriter->SetConfig(iCfop, iPisRate, iCofinsRate, iFourth,
                         m_bSpedC495 != 0 && bSpedRegisterSelected(495) ? 1 : 0);
}

void CFiscalFileGenerator::SpedC400(int32_t iDay, int32_t iCrz, const char* szModel, const char* szSerial,
                                    int32_t iEcfNumber) {
  // bSpedRegister joins the range test with the selection of the given register number; the other
  // C4xx operations use it in the same way.
  if (bSpedRegister(iDay, iCrz, 400)) pSpedWriter->WriteC400(szModel, szSerial, iEcfNumber);
}

// Stages without looking at the range, since no CRZ is given. SpedC460 makes up for that by
// dropping the coupon when its movement or register is refused.
void CFiscalFileGenerator::SpedStageCoupon(int32_t iCoo, int32_t iDay, int64_t llTotal,
                                           const char* szBuyerDocument, const char* szBuyerName) {
  if (m_iSpedProfile != 0) pSpedWriter->StageCoupon(iCoo, iDay, llTotal, szBuyerDocument, szBuyerName);
}

void CFiscalFileGenerator::SpedStoreDocument(int32_t iDay, int32_t /*iCoo*/, int32_t iCrz, const char* szProduct,
                                             int64_t llQuantity, int64_t llCancelledQuantity, const char* szUnit,
                                             int64_t llValue, int64_t llDiscount, int64_t llCancelledValue,
                                             int64_t llSurcharge, int32_t iRate, const char* szDescription,
                                             const char* szTaxCode) {
  // The profile test is separate because no single register decides: stored lines may serve
  // several, so any profile but 0 takes them.
  if (!bSpedInRange(iDay, iCrz) || m_iSpedProfile == 0) return;
  pSpedWriter->StoreDocument(szProduct, llQuantity, llCancelledQuantity, szUnit, llValue, llDiscount,
                             llCancelledValue, llSurcharge, iRate, szDescription, szTaxCode);
}

void CFiscalFileGenerator::SpedMarkCouponCancelled() {
  if (m_iSpedProfile != 0) pSpedWriter->MarkCouponCancelled();
}

// Must follow each staged coupon, refused or not. This call ends the coupon one way or the other,
// by writing it or by dropping it.
void CFiscalFileGenerator::SpedC460(int32_t iDay, int32_t iCrz) {
  if (bSpedRegister(iDay, iCrz, 460)) {
    pSpedWriter->WriteC460();
  } else {
    // Without this, a coupon outside the range or the selection would still be staged when the
    // next one arrives.
    pSpedWriter->DropCoupon();
  }
}

void CFiscalFileGenerator::SpedC405(int32_t iDay, int32_t iCro, int32_t iCrz, int32_t iCoo, int64_t llGrandTotal,
                                    int64_t llGrossSales) {
  if (bSpedRegister(iDay, iCrz, 405)) pSpedWriter->WriteC405(iDay, iCro, iCrz, iCoo, llGrandTotal, llGrossSales);
}

void CFiscalFileGenerator::SpedC410(int32_t iDay, int32_t iCrz) {
  if (bSpedRegister(iDay, iCrz, 410)) pSpedWriter->WriteC410();
}

// Totalisers are collected under any profile and without a range test; SpedC420 and SpedC425 are
// where unwanted ones are discarded.
void CFiscalFileGenerator::SpedAddTotaliser(const char* szCode, int64_t llValue, int32_t iNumber, int32_t iUnused) {
  if (m_iSpedProfile != 0) pSpedWriter->AddTotaliser(szCode, llValue, iNumber, iUnused);
}

void CFiscalFileGenerator::SpedC420(int32_t iDay, int32_t iCrz) {
  if (bSpedRegister(iDay, iCrz, 420)) {
    pSpedWriter->WriteC420();
  } else if (m_iSpedProfile == 256) {
    // Under the other profiles the totalisers outlive a refused C420 and stay until SpedC425,
    // which clears them if it is refused as well. That is why C420 has to be called before C425.
    pSpedWriter->ClearTotalisers();
  }
}

void CFiscalFileGenerator::SpedC425(int32_t iDay, int32_t iCrz) {
  if (bSpedRegister(iDay, iCrz, 425)) {
    pSpedWriter->WriteC425();
  } else {
    // A refused C425 discards the totalisers and the item summaries together, so that neither is
    // carried into the next reduction's figures.
    pSpedWriter->ClearTotalisers();
    pSpedWriter->ClearItemSummaries();
  }
}

void CFiscalFileGenerator::SpedC490(int32_t iDay, int32_t iCrz) {
  if (bSpedRegister(iDay, iCrz, 490)) pSpedWriter->WriteC490();
  // Outside the test on purpose: the analytics are emptied after writing and after a refusal
  // alike, so each call starts the following C490 from nothing. Clearing has to come second, or
  // the record would have no lines to write.
  pSpedWriter->ClearAnalytics();
}

// Closes the month either way. When C495 is not selected or the movement lies outside the range,
// the items gathered are thrown away, so they cannot be added to the following month.
void CFiscalFileGenerator::SpedFlushMonth(int32_t iDay, int32_t iCrz) {
  if (bSpedRegister(iDay, iCrz, 495)) {
    pSpedWriter->FlushMonth();
  } else {
    pSpedWriter->ClearMonthItems();
  }
}

}  // namespace norvane
