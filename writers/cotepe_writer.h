// The Ato COTEPE 17/04 file of one generation run. Records of the registers arrive interleaved,
// so every register line goes to a temporary file of its own while the run goes on; E01, E02
// and the reduction and totaliser tables of E12 and E13 wait in memory for the finish, and Close
// joins the temporary files register by register into the output file.
//
// The writer lives for one run: construction with the capacity, Reset, Open, the records, then
// EmitE01, EmitE02, EmitE12, EmitE13, the fill step and Close. Failures do not stop the run: the
// first one is kept (Status) and logged with the file, and Close never puts an incomplete file
// under the output name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_stream.h"
#include "writers/regulatory_records.h"
#include "writers/writer_output.h"
#include "writers/zeroed_table.h"

namespace norvane {

// The E01 identification and the tracked period.
struct stCtpEcfIdent {
  char szSerial[21];
  char szEcfType[8];
  char szBrand[21];
  char szModel[21];
  char szSoftwareVersion[11];  // the first one given stays
  char szInstallationDate[9];  // first stays
  char szInstallationTime[7];  // first stays
  char szSequenceNumber[4];
  char szUserCnpj[15];
  char szSource[4];  // the first source; another one later makes it "TDM"
  char szFirstDate[9];
  char szLastDate[9];
  int32_t iFirstNumber;  // 0 = none
  int32_t iLastNumber;
};

// The E02 taxpayer.
struct stCtpTaxpayer {
  char szSerial[21];
  char szModel[21];
  char szCnpj[15];
  char szIe[15];
  char szName[41];
  char szAddress[121];
  char szRegistrationDate[9];
  char szRegistrationTime[7];
  char szCro[7];
  char szGrandTotal[19];
  char szUserNumber[3];
};

// One reduction number's slot of E12 and E13.
struct stCtpReduction {
  char szSerial[21];
  char szModel[21];
  char szUserNumber[3];
  char szCrz[7];
  char szCoo[10];  // 9 in the later layout, 6 otherwise
  char szCro[7];
  char szMovementDate[9];
  char szEmissionDate[9];
  char szEmissionTime[7];
  char szGrossSales[15];
  char cIssqnDiscount;  // zero = none
};

struct stCtpTotaliser {
  char szCode[8];  // empty ends a reduction's list
  char szValue[14];
};

// The staged documents of E14 to E21: numbers already turned into digit texts.
struct stCtpCouponStage {
  char szSerial[21];  // empty = nothing staged
  char szModel[21];
  int32_t iCcf;
  int32_t iCoo;
  char szDate[9];
  char szSubtotal[15];
  char szDiscount[14];
  char szSurcharge[14];
  char szCancelledSurcharge[14];
  char szNetTotal[15];
  char cCancel;
  char cOrder;
  char szBuyerDocument[15];
  char szBuyerName[31];
  char cDiscountKind;
  char cSurchargeKind;
  char szExtended1[561];
  char szExtended2[85];
  char szExtended3[45];
};

struct stCtpVoucherStage {
  char szSerial[21];
  char szModel[21];
  int32_t iGnf;
  int32_t iCoo;
  char szDate[9];
  char szSubtotal[15];
  char szDiscount[14];
  char szSurcharge[14];
  char szCancelledSurcharge[14];
  char szNetTotal[15];
  char cCancel;
  char cOrder;
  char szBuyerDocument[15];
  char szBuyerName[31];
  char cDiscountKind;
  char cSurchargeKind;
};

struct stCtpItem {
  char szSerial[21];
  char szModel[21];
  char szCoo[10];
  char szCcf[10];
  char szItemNumber[4];
  char szProductCode[15];
  char szDescription[101];
  char szQuantity[8];  // empty = slot unused
  char szUnit[4];
  char szUnitPrice[14];
  char szDiscount[14];
  char szSurcharge[14];
  char szNetTotal[15];
  char szTaxCode[8];
  char cCancel;
  char szCancelledQuantity[8];
  char szCancelledValue[14];
  char szCancelledSurcharge[14];
  char cRounding;
  char cQuantityDecimals;
  char cPriceDecimals;
};

struct stCtpVoucherItem {
  char szSerial[21];
  char szModel[21];
  char szCoo[10];  // empty = slot unused
  char szGnf[10];
  char szItemNumber[4];
  char szTotaliser[16];
  char szValue[14];
  char szDiscount[14];
  char szSurcharge[14];
  char szNetTotal[14];
  char cCancel;
  char szCancelledSurcharge[14];
};

struct stCtpPayment {
  char szSerial[21];
  char szModel[21];
  char szCoo[10];
  char szCcf[10];
  char szGnf[10];
  char szMeans[16];
  char szValue[14];
  char cReversal;
  char szReversed[14];
};

struct stCtpCancelLists;

class CCotepeWriter {
 public:
  static constexpr int kRegisters = 22;
  static constexpr int kTempFiles = 24;
  static constexpr int kRemoteDocList = 30;
  static constexpr int kChangePaymentList = 31;
  static constexpr int kItemSlots = 1001;
  static constexpr int kVoucherItemSlots = 201;
  static constexpr int kPaymentSlots = 50;
  static constexpr size_t kPathLimit = 1023;
  static constexpr size_t kLongestLine = 885;  // the extended E14

  explicit CCotepeWriter(int32_t iCapacity);
  // A writer destroyed before Close deletes its temporary files and leaves no output.
  ~CCotepeWriter();
  CCotepeWriter(const CCotepeWriter&) = delete;
  CCotepeWriter& operator=(const CCotepeWriter&) = delete;

  // ---- Object, temporary files and assembly ----
  void Reset(int32_t iStart, int32_t iEnd, int32_t iKind);
  // szTempFolder ends with its separator. A path over 1023 characters is refused (nothing is
  // created, the failure is kept): a cut path would name another file.
  void Open(const char* szOutputPath, const char* szTempFolder);
  void SetUserNumber(const char* szUserNumber);
  void SetEcfSerial(const char* szSerial, uint8_t bLetter, const char* szModel);
  void SetSummaryOnly(int32_t bFlag) { m_bSummaryOnly = bFlag; }
  // A day's file from the journal: a document register (E14 to E21) that received no record
  // gets no line of zeros and blanks either.
  void SetNoDocumentPlaceholders(int32_t bFlag) { m_bNoDocumentFill = bFlag; }
  void SetExtendedLayout(int32_t bFlag) { m_bLaterLayout = bFlag; }
  int32_t bIsExtendedLayout() const { return m_bLaterLayout; }
  // Writes the line as it is to the temporary file of register 1 to 22, or of list 30 or 31;
  // another number writes nothing.
  void WriteLine(std::string_view sLine, int32_t iRegister);
  void AddRemoteDoc(int32_t iCoo);
  void AddChangePaymentVoid(int32_t iCoo, const char* szMeans);
  // Assembles the output, then closes and deletes every temporary file.
  void Close();

  // ---- Registers E01 to E13 ----
  void SetEcfIdentification(const stCtpIdentRecord& ident);
  void TrackPeriod(const char* szDate, int32_t iNumber);
  void ResetPeriod(int32_t bFlag);
  void EmitE01(const char* szStartDate, const char* szEndDate);
  void SetTaxpayer(const stCtpTaxpayerRecord& taxpayer);
  void EmitE02();
  void WriteE03(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserNumber,
                const char* szDate, const char* szTime, const char* szField1, const char* szField2,
                const char* szField3);
  void WriteE04(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserNumber,
                const char* szDate, const char* szTime, const char* szUserCnpj, const char* szIe,
                const char* szCro, const char* szGrandTotal);
  void WriteE05(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserCnpj,
                const char* szDate, const char* szTime, const char* szCodingWord);
  void WriteE06(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserCnpj,
                const char* szDate, const char* szTime, const char* szCurrencySymbol);
  void WriteE07(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szVersion,
                const char* szDate);
  void WriteE08(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szField14,
                const char* szField20);
  void WriteE09(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCro,
                const char* szDate, const char* szTime, char cIndicator);
  void WriteE09Ext(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCro,
                   const char* szDate, const char* szTime, char cIndicator, char cSecondIndicator,
                   const char* szField4, const char* szField9);
  void WriteE10(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCfd,
                const char* szDate, const char* szFirstCoo, const char* szLastCoo,
                const char* szUserCnpj);
  // E11 names the ECF that E01 names: a line that comes before E01 waits for it.
  void WriteE11(const stCtpCounters& counters);
  void StoreReduction(const stCtpReductionRecord& reduction);
  void StoreTotaliser(const char* szCrz, const char* szCode, const char* szValue);
  void EmitE12();
  void EmitE13();

  // ---- Registers E14 to E22 ----
  // Coupons, vouchers, their items and payments are staged and written when flushed, since a
  // later document may cancel them; E16, E17, E18 and E22 are written at once. An empty serial
  // or model in a document or item record takes the default one (payments carry their own).
  void StageCoupon(const stCtpCouponRecord& coupon);
  // Also keeps the three texts of the extended E14 (cut to 560, 84 and 44 characters).
  void StageCouponExt(const stCtpCouponRecord& coupon, const char* szText1, const char* szText2,
                      const char* szText3);
  void MarkCouponCancelled() { m_coupon.cCancel = 'S'; }
  // A placeholder flush (iPlaceholder not 0) writes blank kinds and sets the user number to
  // "00"; the fill step gives the kept one back.
  void FlushCoupon(int32_t iPlaceholder);
  void FlushCouponExt(int32_t iPlaceholder);
  // Item numbers outside 0 to 999 stage nothing and are ignored by the item operations.
  void StageItem(const stCtpItemRecord& item);
  void ItemSurcharge(int64_t llAmount, int32_t iItem);  // 0 cancels the surcharge
  void ItemDiscount(int64_t llAmount, int32_t iItem);   // 0 cancels the discount
  void ItemCancel(char cIndicator, int64_t llQuantity, int64_t llValue, int32_t iItem);
  // The two walk the items staged since the last flush.
  void CancelAllItems();
  void UncancelAllItems();
  void ClearItems();
  // Writes, in item-number order from 1, exactly the items staged since the previous flush.
  void FlushItems();
  void OtherDocument(const stCtpOtherDocRecord& document);
  void WriteE17(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCrz,
                const char* szTotaliser, const char* szValue);
  void WriteE18(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCrz,
                const char* szMeans, const char* szValue);
  // The record's CCF is the voucher's GNF.
  void StageVoucher(const stCtpCouponRecord& voucher);
  void MarkVoucherCancelled() { m_voucher.cCancel = 'S'; }
  // Writes the staged voucher once per StageVoucher since the last flush (normally once).
  void FlushVoucher(int32_t iPlaceholder);
  // Voucher item numbers outside 0 to 200 stage nothing and are ignored.
  void StageVoucherItem(const stCtpVoucherItemRecord& item);
  void VoucherItemSurcharge(int64_t llAmount, int32_t iItem);
  void VoucherItemDiscount(int64_t llAmount, int32_t iItem);
  void CancelVoucherItem(int32_t iItem);
  void CancelAllVoucherItems();
  void FlushVoucherItems();
  // A payment beyond the 50th before a flush is ignored and logged.
  void StagePayment(const stCtpPaymentRecord& payment);
  void ReversePayment(char cIndicator, const char* szMeans, int64_t llAmount);
  void CancelPayments();
  void CancelPaymentsOnCancellation() { CancelPayments(); }
  void FlushPayments();
  void WriteE22(const char* szSerial, const char* szModel, const char* szSequenceNumber,
                const char* szDate);
  // Writes a placeholder for every register of the letter's groups ('F' fiscal memory, 'M' and
  // 'Z' detail tape, 'T' both) that received no line, then clears the written flags.
  void FillMissingRegisters(char cLetter);

  // ---- State ----
  const CWriterStatus& Status() const { return m_status; }
  int32_t iMode() const { return m_iMode; }
  bool bLater() const { return m_iMode == 4 || m_bLaterLayout != 0; }
  bool bWritten(int iRegister) const {
    return iRegister >= 1 && iRegister <= kRegisters && m_abWritten[iRegister - 1] != 0;
  }
  // The name of working file iIndex (below kTempFiles), in the folder given to Open.
  static const char* TempFileName(int iIndex);

 private:
  // The temporary file of a register or list number; -1 for another number.
  static int iTempIndex(int32_t iRegister);
  void MarkWritten(int iRegister) { m_abWritten[iRegister - 1] = 1; }
  bool CopyMarked(int iIndex, int iRegister, CWriterOutput& out);
  void LoadLists();
  int iTotaliserSlots() const { return m_iCapacity == 3650 ? 86 : 40; }
  void PutE01();
  void PutE11(const stCtpCounters& counters);
  void PutE02();
  void PutE12(const stCtpReduction& slot);
  void PutE13(const stCtpReduction& slot, const stCtpTotaliser& totaliser);
  bool bSelected(const stCtpReduction& slot) const;
  void PutE14(const stCtpCouponStage& coupon);
  void PutE14Ext(const stCtpCouponStage& coupon);
  std::string E14Line(const stCtpCouponStage& coupon) const;
  void PutE15(const stCtpItem& item);
  void PutE16(const stCtpOtherDocRecord& document);
  void PutE17(const char* szSerial, const char* szModel, const char* szCrz, const char* szTotaliser,
              const char* szValue);
  void PutE18(const char* szSerial, const char* szModel, const char* szCrz, const char* szMeans,
              const char* szValue);
  void PutE19(const stCtpVoucherStage& voucher);
  void PutE20(const stCtpVoucherItem& item);
  void PutE21(const stCtpPayment& payment);
  void PutE22(const char* szSerial, const char* szModel, const char* szSequenceNumber,
              const char* szDate);
  template <typename TStage>
  void StageDocument(TStage& stage, const stCtpCouponRecord& record);
  void FlushCouponAs(int32_t iPlaceholder, bool bExtended);
  void FillFiscalMemory();
  void FillDetailTape();
  void LogIgnored();

  stCtpEcfIdent m_ident{};
  stCtpTaxpayer m_taxpayer{};
  ZeroedTable<stCtpReduction> m_pReductions;
  ZeroedTable<stCtpTotaliser> m_pTotalisers;
  stCtpCouponStage m_coupon{};
  std::unique_ptr<stCtpItem[]> m_pItems;
  char m_szFillerSerial[21] = {};
  uint8_t m_bFillerLetter = 0;
  char m_szFillerModel[21] = {};
  stCtpVoucherStage m_voucher{};
  std::unique_ptr<stCtpVoucherItem[]> m_pVoucherItems;
  std::unique_ptr<stCtpPayment[]> m_pPayments;
  char m_szUserNumber[3] = "01";
  int32_t m_iTotaliserCrz = 0;   // reduction number of the last stored totaliser
  int32_t m_iTotaliserSlot = 0;  // next slot
  int32_t m_iItemNumber = 0;
  int32_t m_iVoucherItemNumber = 0;
  int32_t m_iPaymentCount = 0;
  int32_t m_iVoucherCount = 0;
  // The item and voucher item slots staged since the last flush.
  bool m_abItemStaged[kItemSlots] = {};
  bool m_abVoucherItemStaged[kVoucherItemSlots] = {};
  int32_t m_iCapacity;
  char m_szDefaultSerial[21] = {};
  char m_szDefaultModel[21] = {};
  int32_t m_abWritten[kRegisters] = {};
  // The E11 counters given before E01 was written, and whether it was.
  std::vector<stCtpCounters> m_heldE11;
  bool m_bE01Written = false;
  std::string m_sOutputPath;
  int32_t m_bSummaryOnly = 0;
  int32_t m_bNoDocumentFill = 0;
  int32_t m_iMode;
  int32_t m_bLaterLayout = 0;
  bool m_bOpen = false;
  CWriterStatus m_status;
  CWorkingFiles m_files;  // after the status it reports to
  // Records the tables could not take, counted for one log line at the finish.
  int32_t m_iIgnoredReductions = 0;
  int32_t m_iIgnoredTotalisers = 0;
  // The two lists as look-up sets, loaded once by the mode-4 pass.
  std::unique_ptr<stCtpCancelLists> m_pLists;
};

}  // namespace norvane
