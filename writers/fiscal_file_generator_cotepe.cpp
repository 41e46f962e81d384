// The file generator's Ato COTEPE record operations: each applies the test of the file type (and
// for the records of one movement the gate) and hands its arguments to the writer unchanged.
#include <string>
#include <string_view>

#include "frame/number_routines.h"
#include "writers/fiscal_file_generator.h"

namespace norvane {

namespace {

// A run describes its ECF once per source; a dump that repeats it has no claim on more memory.
constexpr size_t kOtherIdentificationsKept = 16;

}  // namespace

// ---- Configuration and identification ----

void CFiscalFileGenerator::CtpOpen(const char* szOutputPath, const char* szTempFolder) {
  // Both texts go straight to the writer, with no length limit applied here, unlike the path in
  // SinOpen. CtpClose and CtpReset repeat this same test, so the three stay in step only while the
  // file type does not change between them.
  if (bCtpOn()) pCotepeWriter->Open(szOutputPath, szTempFolder);
}

void CFiscalFileGenerator::CtpClose() {
  if (bCtpOn()) pCotepeWriter->Close();
}

// The range arguments are handed over unread. Filtering by day and CRZ happens per record instead,
// through bCotepeAccepts or bCtpGate in the operations that carry both values.
void CFiscalFileGenerator::CtpReset(int32_t iStart, int32_t iEnd, int32_t iKind) {
  if (bCtpOn()) pCotepeWriter->Reset(iStart, iEnd, iKind);
}

void CFiscalFileGenerator::CtpSetUserNumber(const char* szUserNumber) {
  if (bCtpOn()) pCotepeWriter->SetUserNumber(szUserNumber);
}

// There is no test of the file type here, so the serial reaches the writer even when no type is
// on. pCotepeWriter must therefore point to a writer in every run, not only in those that produce
// a COTEPE file. The same holds for the other untested calls, such as CtpResetPeriod and
// CtpSetSummaryOnly.
void CFiscalFileGenerator::CtpSetEcfSerial(const char* szSerial, uint8_t bLetter, const char* szModel) {
  pCotepeWriter->SetEcfSerial(szSerial, bLetter, szModel);
}

// Routes one identification by its source. The SPED writer gets it in every case. The COTEPE
// writer gets it at once if the source belongs to the file type; otherwise, with a type on, it is
// kept for CtpIdentifyFromOtherSources. Only a direct hand-over sets m_bCtpIdentificationTaken,
// and that flag later makes the kept records irrelevant.
void CFiscalFileGenerator::CtpSetEcfIdentification(const stCtpIdentRecord& ident) {
  // The SPED file's C400 when no configuration record gives one.
  const std::string sNumber(SlotText(ident.szSequenceNumber));
  // SlotText gives a view, which need not end in a zero byte, while the writer takes C strings;
  // hence the std::string copies. The two temporaries live only until this call returns, so the
  // pointers must not be used after it. The sequence number is converted in base 10.
  pSpedWriter->SetEcfIdentity(std::string(SlotText(ident.szModel)).c_str(),
                              std::string(SlotText(ident.szSerial)).c_str(),
                              iTextToLong32(sNumber.c_str(), nullptr, 10));
  // The view points into ident and stays valid because ident outlives it. The comparisons below
  // are exact: "RZ " counts only with its trailing space, and "MF" does not match "MFD".
  std::string_view sSource = SlotText(ident.szSource);
  // Type 3 takes any source, types 1 and 5 take MF, type 2 takes MFD and type 4 takes RZ. For
  // example, an MF record under type 2 does not suit and goes to the kept list, while the same
  // record under type 5 goes straight to the writer.
  bool bSuits = m_iCotepeType == 3 || (sSource == "MF" && (m_iCotepeType == 1 || m_iCotepeType == 5)) ||
                (sSource == "MFD" && m_iCotepeType == 2) || (sSource == "RZ " && m_iCotepeType == 4);
  if (bSuits) {
    pCotepeWriter->SetEcfIdentification(ident);
    m_bCtpIdentificationTaken = true;
  } else if (bCtpOn() && m_ctpOtherIdentifications.size() < kOtherIdentificationsKept) {
    // The vector holds its own copy, so the caller's record may be reused afterwards. Once 16 are
    // kept, a 17th is dropped silently; the earliest ones win.
    m_ctpOtherIdentifications.push_back(ident);
  }
}

// The fallback for a run whose dump never described the ECF under the source this file type
// expects. It has to come after the last CtpSetEcfIdentification, because a suitable record
// arriving later would no longer hold these back. With nothing kept, it does nothing.
void CFiscalFileGenerator::CtpIdentifyFromOtherSources() {
  if (m_bCtpIdentificationTaken) return;
  // The last branch serves types 1 and 5. Type 3 needs no name of its own: every source suits it,
  // so it leaves nothing in the kept list.
  const char* szOwnSource = m_iCotepeType == 2 ? "MFD" : m_iCotepeType == 4 ? "RZ " : "MF";
  // Taken by value on purpose: the source is overwritten before the hand-over, and the kept record
  // must not change. An MF record under type 2 thus reaches the writer labelled MFD, with its
  // other fields as they came.
  for (stCtpIdentRecord ident : m_ctpOtherIdentifications) {
    SetSlot(ident.szSource, szOwnSource);
    pCotepeWriter->SetEcfIdentification(ident);
  }
}

void CFiscalFileGenerator::CtpSetTaxpayer(const stCtpTaxpayerRecord& taxpayer) {
  if (bCtpOn()) pCotepeWriter->SetTaxpayer(taxpayer);
}

// The day serves only the test; the writer receives the date as text and the CRZ. A refused
// movement therefore leaves the writer's period as it was.
void CFiscalFileGenerator::CtpTrackPeriod(int32_t iDay, const char* szDate, int32_t iCrz) {
  if (bCotepeAccepts(iDay, iCrz)) pCotepeWriter->TrackPeriod(szDate, iCrz);
}

void CFiscalFileGenerator::CtpResetPeriod(int32_t bFlag) { pCotepeWriter->ResetPeriod(bFlag); }

void CFiscalFileGenerator::CtpSetSummaryOnly(int32_t bFlag) { pCotepeWriter->SetSummaryOnly(bFlag); }

void CFiscalFileGenerator::CtpSetNoDocumentPlaceholders(int32_t bFlag) {
  pCotepeWriter->SetNoDocumentPlaceholders(bFlag);
}

void CFiscalFileGenerator::CtpSetExtendedLayout(int32_t bFlag) { pCotepeWriter->SetExtendedLayout(bFlag); }

// The writer holds the flag and nothing is cached here. CtpE09, CtpStageCoupon and CtpFlushCoupon
// each ask at their own call and pick the layout from the answer.
int CFiscalFileGenerator::bCtpIsExtendedLayout() { return pCotepeWriter->bIsExtendedLayout(); }

void CFiscalFileGenerator::CtpFillMissingRegisters(char cLetter) { pCotepeWriter->FillMissingRegisters(cLetter); }

// ---- Fiscal-memory registers ----

void CFiscalFileGenerator::CtpE03(const char* szSerial, uint8_t bLetter, const char* szModel,
                                  const char* szUserNumber, const char* szDate, const char* szTime,
                                  const char* szField1, const char* szField2, const char* szField3) {
  // The fiscal-memory records carry no day and CRZ pair to test, so the file type alone decides
  // for E03 to E11 and E22. Limiting them to a period is not possible at this level.
  if (bCtpFiscalMemory()) {
    pCotepeWriter->WriteE03(szSerial, bLetter, szModel, szUserNumber, szDate, szTime, szField1, szField2,
                            szField3);
  }
}

void CFiscalFileGenerator::CtpE04(const char* szSerial, uint8_t bLetter, const char* szModel,
                                  const char* szUserNumber, const char* szDate, const char* szTime,
                                  const char* szUserCnpj, const char* szIe, const char* szCro,
                                  const char* szGrandTotal) {
  if (bCtpFiscalMemory()) {
    pCotepeWriter->WriteE04(szSerial, bLetter, szModel, szUserNumber, szDate, szTime, szUserCnpj, szIe, szCro,
                            szGrandTotal);
  }
}

void CFiscalFileGenerator::CtpE05(const char* szSerial, uint8_t bLetter, const char* szModel,
                                  const char* szUserCnpj, const char* szDate, const char* szTime,
                                  const char* szCodingWord) {
  if (bCtpFiscalMemory()) pCotepeWriter->WriteE05(szSerial, bLetter, szModel, szUserCnpj, szDate, szTime, szCodingWord);
}

void CFiscalFileGenerator::CtpE06(const char* szSerial, uint8_t bLetter, const char* szModel,
                                  const char* szUserCnpj, const char* szDate, const char* szTime,
                                  const char* szCurrencySymbol) {
  if (bCtpFiscalMemory()) {
    pCotepeWriter->WriteE06(szSerial, bLetter, szModel, szUserCnpj, szDate, szTime, szCurrencySymbol);
  }
}

void CFiscalFileGenerator::CtpE07(const char* szSerial, uint8_t bLetter, const char* szModel,
                                  const char* szVersion, const char* szDate) {
  if (bCtpFiscalMemory()) pCotepeWriter->WriteE07(szSerial, bLetter, szModel, szVersion, szDate);
}

void CFiscalFileGenerator::CtpE08(const char* szSerial, uint8_t bLetter, const char* szModel,
                                  const char* szField14, const char* szField20) {
  if (bCtpFiscalMemory()) pCotepeWriter->WriteE08(szSerial, bLetter, szModel, szField14, szField20);
}

// Lets a caller that knows only the short form serve both layouts: under the extended one, the
// record is sent through WriteE09Ext with constants in place of the three values this signature
// lacks. A caller that has those values uses CtpE09Ext.
void CFiscalFileGenerator::CtpE09(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCro,
                                  const char* szDate, const char* szTime, char cIndicator) {
  if (!bCtpFiscalMemory()) return;
  // Asked at each call: the layout flag may be set after the first records.
  if (bCtpIsExtendedLayout()) {
    pCotepeWriter->WriteE09Ext(szSerial, bLetter, szModel, szCro, szDate, szTime, cIndicator, ' ', "0000",
                               "000000000");
  } else {
    pCotepeWriter->WriteE09(szSerial, bLetter, szModel, szCro, szDate, szTime, cIndicator);
  }
}

// Writes the long form whatever the layout flag says, since only CtpE09 consults it. The caller
// has to decide that the extended record is wanted.
void CFiscalFileGenerator::CtpE09Ext(const char* szSerial, uint8_t bLetter, const char* szModel,
                                     const char* szCro, const char* szDate, const char* szTime, char cIndicator,
                                     char cSecondIndicator, const char* szField4, const char* szField9) {
  if (bCtpFiscalMemory()) {
    pCotepeWriter->WriteE09Ext(szSerial, bLetter, szModel, szCro, szDate, szTime, cIndicator, cSecondIndicator,
                               szField4, szField9);
  }
}

void CFiscalFileGenerator::CtpE10(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCfd,
                                  const char* szDate, const char* szFirstCoo, const char* szLastCoo,
                                  const char* szUserCnpj) {
  if (bCtpFiscalMemory()) {
    pCotepeWriter->WriteE10(szSerial, bLetter, szModel, szCfd, szDate, szFirstCoo, szLastCoo, szUserCnpj);
  }
}

void CFiscalFileGenerator::CtpE11(const stCtpCounters& counters) {
  if (bCtpFiscalMemory()) pCotepeWriter->WriteE11(counters);
}

void CFiscalFileGenerator::CtpE22(const char* szSerial, const char* szModel, const char* szSequenceNumber,
                                  const char* szDate) {
  if (bCtpFiscalMemory()) pCotepeWriter->WriteE22(szSerial, szModel, szSequenceNumber, szDate);
}

// ---- Reductions and totalisers ----

void CFiscalFileGenerator::CtpStoreReduction(int32_t iDay, int32_t iCrz, const stCtpReductionRecord& reduction) {
  // Types 3 and 5 take each reduction, even one whose day and CRZ bCotepeAccepts refuses; for the
  // other types that test is final. CtpStoreEmptyReduction does not share this exemption.
  if (bCotepeAccepts(iDay, iCrz) || m_iCotepeType == 3 || m_iCotepeType == 5) {
    pCotepeWriter->StoreReduction(reduction);
  }
}

// Stores a reduction of which only the CRZ and the movement date are known. It goes through the
// same StoreReduction as a full one, so the writer needs no separate path for it.
void CFiscalFileGenerator::CtpStoreEmptyReduction(int32_t iDay, int32_t iCrz, const char* szCrz,
                                                  const char* szMovementDate) {
  if (!bCotepeAccepts(iDay, iCrz)) return;
  // The braces value-initialise the record. Without them, the fields not set below would hold
  // indeterminate bytes and be passed on as data.
  stCtpReductionRecord slot{};
  // The destination's size bounds how much of the caller's text is read, so a longer argument
  // cannot supply more than the field can take.
  SetSlot(slot.szCrz, ArgumentText(szCrz, sizeof slot.szCrz));
  SetSlot(slot.szMovementDate, ArgumentText(szMovementDate, sizeof slot.szMovementDate));
  pCotepeWriter->StoreReduction(slot);
}

// The CRZ comes as text and is not compared with the range, so totalisers of a refused reduction
// reach the writer too.
void CFiscalFileGenerator::CtpStoreTotaliser(const char* szCrz, const char* szCode, const char* szValue) {
  pCotepeWriter->StoreTotaliser(szCrz, szCode, szValue);
}

// ---- Documents ----

void CFiscalFileGenerator::CtpStageCoupon(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon) {
  // The movement test comes first, then the layout. The flag has to be settled before a coupon is
  // staged and must stay unchanged until CtpFlushCoupon; otherwise the coupon is staged through
  // one layout's method and flushed through the other's.
  if (!bCtpGate(iDay, iCrz)) return;
  if (bCtpIsExtendedLayout()) {
    pCotepeWriter->StageCouponExt(coupon, "", "", "");
  } else {
    pCotepeWriter->StageCoupon(coupon);
  }
}

// Always stages in the extended form without asking the layout flag; CtpFlushCouponExt is the
// matching flush, which does not ask either.
void CFiscalFileGenerator::CtpStageCouponExt(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon,
                                             const char* szText1, const char* szText2, const char* szText3) {
  if (bCtpGate(iDay, iCrz)) pCotepeWriter->StageCouponExt(coupon, szText1, szText2, szText3);
}

// Carries no day or CRZ, so only the file type is tested. A cancellation is passed on even when
// CtpStageCoupon refused the coupon for its movement, and the caller must send it while the coupon
// it means is the staged one.
void CFiscalFileGenerator::CtpMarkCouponCancelled() {
  if (bCtpDocuments()) pCotepeWriter->MarkCouponCancelled();
}

void CFiscalFileGenerator::CtpFlushCoupon() {
  if (!bCtpDocuments()) return;
  if (bCtpIsExtendedLayout()) {
    pCotepeWriter->FlushCouponExt(0);
  } else {
    pCotepeWriter->FlushCoupon(0);
  }
}

void CFiscalFileGenerator::CtpFlushCouponExt() {
  if (bCtpDocuments()) pCotepeWriter->FlushCouponExt(0);
}

// Items pass the gate on their own, not through their coupon. The caller must give the same day
// and CRZ to a coupon, its items, surcharges, discounts and payments, or part of a document is let
// in and the rest refused.
void CFiscalFileGenerator::CtpStageItem(int32_t iDay, int32_t iCrz, const stCtpItemRecord& item) {
  if (bCtpGate(iDay, iCrz)) pCotepeWriter->StageItem(item);
}

void CFiscalFileGenerator::CtpItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) {
  if (bCtpGate(iDay, iCrz)) pCotepeWriter->ItemSurcharge(llAmount, iItem);
}

void CFiscalFileGenerator::CtpItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) {
  if (bCtpGate(iDay, iCrz)) pCotepeWriter->ItemDiscount(llAmount, iItem);
}

// Unlike the surcharge and discount of an item, a cancellation has no movement arguments and skips
// the gate. It can therefore reach the writer for an item number whose CtpStageItem was refused.
void CFiscalFileGenerator::CtpItemCancel(char cIndicator, int32_t iQuantity, int64_t llValue, int32_t iItem) {
  if (bCtpDocuments()) pCotepeWriter->ItemCancel(cIndicator, iQuantity, llValue, iItem);
}

void CFiscalFileGenerator::CtpCancelAllItems() {
  if (bCtpDocuments()) pCotepeWriter->CancelAllItems();
}

void CFiscalFileGenerator::CtpClearItems() {
  if (bCtpDocuments()) pCotepeWriter->ClearItems();
}

void CFiscalFileGenerator::CtpUncancelAllItems() {
  if (bCtpDocuments()) pCotepeWriter->UncancelAllItems();
}

void CFiscalFileGenerator::CtpFlushItems() {
  if (bCtpDocuments()) pCotepeWriter->FlushItems();
}

void CFiscalFileGenerator::CtpOtherDocument(int32_t iDay, int32_t iCrz, const stCtpOtherDocRecord& document) {
  if (bCtpGate(iDay, iCrz)) pCotepeWriter->OtherDocument(document);
}

void CFiscalFileGenerator::CtpE17(int32_t iDay, int32_t iCrz, const char* szSerial, uint8_t bLetter,
                                  const char* szModel, const char* szCrz, const char* szTotaliser,
                                  const char* szValue) {
  if (bCtpGate(iDay, iCrz)) pCotepeWriter->WriteE17(szSerial, bLetter, szModel, szCrz, szTotaliser, szValue);
}

void CFiscalFileGenerator::CtpE18(int32_t iDay, int32_t iCrz, const char* szSerial, uint8_t bLetter,
                                  const char* szModel, const char* szCrz, const char* szMeans,
                                  const char* szValue) {
  if (bCtpGate(iDay, iCrz)) pCotepeWriter->WriteE18(szSerial, bLetter, szModel, szCrz, szMeans, szValue);
}

// Vouchers use the coupon's record type but have their own stage, mark and flush calls in the
// writer, so a voucher must be closed with CtpFlushVoucher and not with CtpFlushCoupon.
void CFiscalFileGenerator::CtpStageVoucher(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& voucher) {
  if (bCtpGate(iDay, iCrz)) pCotepeWriter->StageVoucher(voucher);
}

void CFiscalFileGenerator::CtpMarkVoucherCancelled() {
  if (bCtpDocuments()) pCotepeWriter->MarkVoucherCancelled();
}

void CFiscalFileGenerator::CtpFlushVoucher() {
  if (bCtpDocuments()) pCotepeWriter->FlushVoucher(0);
}

void CFiscalFileGenerator::CtpStageVoucherItem(int32_t iDay, int32_t iCrz, const stCtpVoucherItemRecord& item) {
  if (bCtpGate(iDay, iCrz)) pCotepeWriter->StageVoucherItem(item);
}

void CFiscalFileGenerator::CtpCancelVoucherItem(int32_t iItem) {
  if (bCtpDocuments()) pCotepeWriter->CancelVoucherItem(iItem);
}

// Passed on whatever the file type is, whereas cancelling a single voucher item needs
// bCtpDocuments.
void CFiscalFileGenerator::CtpCancelAllVoucherItems() { pCotepeWriter->CancelAllVoucherItems(); }

void CFiscalFileGenerator::CtpVoucherItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) {
  if (bCtpGate(iDay, iCrz)) pCotepeWriter->VoucherItemSurcharge(llAmount, iItem);
}

void CFiscalFileGenerator::CtpVoucherItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) {
  if (bCtpGate(iDay, iCrz)) pCotepeWriter->VoucherItemDiscount(llAmount, iItem);
}

void CFiscalFileGenerator::CtpFlushVoucherItems() {
  if (bCtpDocuments()) pCotepeWriter->FlushVoucherItems();
}

void CFiscalFileGenerator::CtpStagePayment(int32_t iDay, int32_t iCrz, const stCtpPaymentRecord& payment) {
  if (bCtpGate(iDay, iCrz)) pCotepeWriter->StagePayment(payment);
}

// Identifies the payment by means and amount; no coupon number or movement is given, so the call
// has to follow the payments it refers to.
void CFiscalFileGenerator::CtpReversePayment(char cIndicator, const char* szMeans, int64_t llAmount) {
  if (bCtpDocuments()) pCotepeWriter->ReversePayment(cIndicator, szMeans, llAmount);
}

void CFiscalFileGenerator::CtpCancelPayments() {
  if (bCtpDocuments()) pCotepeWriter->CancelPayments();
}

void CFiscalFileGenerator::CtpCancelPaymentsOnCancellation() {
  if (bCtpDocuments()) pCotepeWriter->CancelPaymentsOnCancellation();
}

void CFiscalFileGenerator::CtpFlushPayments() {
  if (bCtpDocuments()) pCotepeWriter->FlushPayments();
}

// Remote documents have a test of their own, bCtpRemote, and are known to the writer by COO alone,
// without a movement to compare with the range.
void CFiscalFileGenerator::CtpAddRemoteDoc(int32_t iCoo) {
  if (bCtpRemote()) pCotepeWriter->AddRemoteDoc(iCoo);
}

void CFiscalFileGenerator::CtpAddChangePaymentVoid(int32_t iCoo, const char* szMeans) {
  if (bCtpRemote()) pCotepeWriter->AddChangePaymentVoid(iCoo, szMeans);
}

}  // namespace norvane
