// The PAF-ECF register file of one generation run (R01 to R07). The document registers go to a
// temporary file of their own as the run goes on; the identification, the reduction table and
// the totaliser table wait in memory for the finish, and Close joins the seven temporary files
// register by register into the output. A run in which no Z reduction was seen ends with the
// fixed no-data notice in place of the registers.
//
// The writer lives for one run: construction with the capacity, Reset, Open, the records, then
// WriteR01, WriteR02, WriteR03, the fill step, Close and WriteNoDataNotice. Failures do not
// stop the run: the first one is kept (Status) and logged with the file, and no incomplete file
// is ever left under the output name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_stream.h"
#include "writers/regulatory_records.h"
#include "writers/writer_output.h"
#include "writers/zeroed_table.h"

namespace norvane {

// The identification of the ECF as the PAF-ECF file uses it.
struct stPafIdentRecord {
  char szSerial[21];
  uint8_t bLetter;
  char szEcfType[8];
  char szBrand[21];
  char szModel[21];
  char szSoftwareVersion[11];
  char szInstallationDate[9];
  char szInstallationTime[7];
  char szSequenceNumber[4];
  char szUserCnpj[15];
  char szUserIe[32];  // as printed: the writer keeps digits, letters, ".", "-" and "/"
};

// The software house and the PAF program (R01).
struct stPafDeveloperRecord {
  char szCnpj[15];
  char szIe[15];
  char szIm[15];
  char szName[41];
  char szProgramName[41];
  char szProgramVersion[11];
  char szProgramMd5[41];
  char szRequirementsVersion[5];
};

// The R01 fields; the letter is printed as stored.
struct stPafIdentification {
  char szSerial[21];
  char cLetter;
  char szEcfType[8];
  char szBrand[21];
  char szModel[21];
  char szSoftwareVersion[11];
  char szInstallationDate[9];
  char szInstallationTime[7];
  char szSequenceNumber[4];
  char szUserCnpj[15];
  char szUserIe[15];
  stPafDeveloperRecord developer;
};

// One reduction number's slot of R02 and R03.
struct stPafReduction {
  char szSerial[21];
  char cLetter;  // zero = none
  char szModel[21];
  char szUserNumber[3];
  char szCrz[7];
  char szCoo[7];
  char szCro[7];
  char szMovementDate[9];
  char szEmissionDate[9];
  char szEmissionTime[7];
  char szGrossSales[15];
  char cIssqnDiscount;  // zero = none
};

struct stPafTotaliser {
  char szCode[8];  // empty ends a reduction's list
  char szValue[14];
};

// The staged coupon of R04; amounts are kept as numbers and formed when the line is written.
struct stPafCoupon {
  char szSerial[21];  // empty = nothing staged
  char cLetter;
  char szModel[21];
  int32_t iCcf;
  int32_t iCoo;
  char szDate[9];
  int64_t llSubtotal;
  int64_t llDiscount;
  char cDiscountKind;
  int64_t llSurcharge;
  char cSurchargeKind;
  int64_t llNetTotal;
  char cCancel;
  int64_t llCancelledSurcharge;
  char cOrder;
  char szBuyerName[31];
  char szBuyerDocument[15];  // 14 digits
};

// One item slot of R05.
struct stPafItem {
  bool bHeld;     // staged at least once since the slots were cleared
  bool bPending;  // staged since the previous flush
  char szSerial[21];
  char cLetter;
  char szModel[21];
  int64_t llCoo;
  int64_t llCcf;
  int32_t iNumber;
  char szProductCode[15];
  char szDescription[101];
  int64_t llQuantity;
  char szUnit[4];
  int64_t llUnitPrice;
  int64_t llDiscount;
  int64_t llSurcharge;
  int64_t llNetTotal;
  char szTaxCode[8];
  char cCancel;
  int64_t llCancelledQuantity;
  int64_t llCancelledValue;
  int64_t llCancelledSurcharge;
  char cProduction;  // 'P' own production, 'T' otherwise
  char cQuantityDecimals;
  char cPriceDecimals;
};

// One payment of R07.
struct stPafPayment {
  char szSerial[21];
  char cLetter;
  char szModel[21];
  int32_t iCoo;
  int32_t iCcf;
  int32_t iGnf;
  char szMeans[16];
  int64_t llValue;
  char cReversal;
  int64_t llReversed;
};

class CPafWriter {
 public:
  static constexpr int kRegisters = 7;
  // The name of the working file of register iIndex + 1, in the folder given to Open.
  static const char* TempFileName(int iIndex);
  static constexpr int kTotaliserSlots = 40;
  static constexpr size_t kPathLimit = 1023;
  static constexpr int kItemSlots = 1001;
  static constexpr int kPaymentSlots = 51;
  static constexpr int kReversalSlots = 50;

  explicit CPafWriter(int32_t iCapacity);
  // A writer destroyed before Close deletes its temporary files and leaves no output.
  ~CPafWriter();
  CPafWriter(const CPafWriter&) = delete;
  CPafWriter& operator=(const CPafWriter&) = delete;

  // ---- Object, identification, reductions and assembly ----
  void Reset(int32_t iStart, int32_t iEnd, int32_t iKind);
  // szTempFolder ends with its separator. A path over 1023 characters is refused (nothing is
  // created, the failure is kept): a cut path would name another file.
  void Open(const char* szOutputPath, const char* szTempFolder);
  void SetUserNumber(const char* szUserNumber);
  void SetEcfIdentification(const stPafIdentRecord& ident);
  void SetDeveloper(const stPafDeveloperRecord& developer);
  void SetEcfSerial(const char* szSerial, uint8_t bLetter, const char* szModel);
  void StoreReduction(const stCtpReductionRecord& reduction);
  void StoreTotaliser(const char* szCrz, const char* szCode, const char* szValue);
  void WriteR01();
  void WriteR02();
  void WriteR03();
  // Assembles the output, then closes and deletes every working file. With a Z reduction in the
  // run the output is committed; without one it waits, finished, for WriteNoDataNotice.
  void Close();
  // Without a Z reduction in the run, commits the no-data notice in place of the registers.
  void WriteNoDataNotice();

  // ---- Other documents (R06) ----
  // "RZ" notes the reduction's day (iDayNumber, days from 2000-01-01) for R01 and writes no
  // line; "LX" and "MF" write nothing; any other document writes one R06 line.
  void OtherDocument(const char* szSerial, uint8_t bLetter, const char* szModel, int32_t iCoo,
                     int32_t iGnf, int32_t iGrg, int32_t iCdc, const char* szDenomination,
                     const char* szDate, const char* szTime, int32_t iDayNumber);

  // ---- Coupons, items and payments (R04, R05, R07) ----
  // A record without serial or model takes the default ones.
  void StageCoupon(const stCtpCouponRecord& coupon);
  void MarkCouponCancelled();
  void FlushCoupon();
  // An item number outside 0 to 999 stages nothing.
  void StageItem(const stCtpItemRecord& item);
  // Adjustments of the item of that number (1 to 999); an amount of 0 cancels the adjustment.
  void ItemSurcharge(int64_t llAmount, int32_t iItemNumber);
  void ItemDiscount(int64_t llAmount, int32_t iItemNumber);
  // cIndicator 'S' whole, 'P' partial (the quantity and value cancelled).
  void ItemCancel(char cIndicator, int32_t iQuantity, int64_t llValue, int32_t iItemNumber);
  // Writes the items staged since the previous flush, by item number.
  void FlushItems();
  void CancelAllItems();
  void ClearItems();
  void UncancelAllItems();
  void StagePayment(const stCtpPaymentRecord& payment);
  // Spreads a reversed amount over the payments of that means.
  void ReversePayment(char cIndicator, const char* szMeans, int64_t llAmount);
  // Every staged payment is written unreversed ("N", zero) at the flush.
  void CancelPayments();
  void FlushPayments();
  // A filler line for every register R02 to R07 that has no line yet.
  void FillMissingRegisters(char cUnused);

  // ---- State ----
  const CWriterStatus& Status() const { return m_status; }
  bool bReductionSeen() const { return m_bReductionSeen != 0; }
  bool bWritten(int iRegister) const {
    return iRegister >= 1 && iRegister <= kRegisters && m_abWritten[iRegister - 1] != 0;
  }

 private:
  void WriteLine(std::string_view sLine, int iRegister);
  void NoteReductionDay(int32_t iDayNumber);
  // The filler lines of R02 and R03 when they have none.
  void FillReductionRegisters();
  // R02 and R03 name the ECF that R01 names, whatever a reduction's source gave (a fiscal memory
  // may give none); the serial, letter and model given stand only where R01 has none.
  struct stEcfName {
    std::string_view sSerial;
    char cLetter;
    std::string_view sModel;
  };
  stEcfName R01Name(std::string_view sSerial, char cLetter, std::string_view sModel) const;
  // A reduction's user number, or the one the document registers print when its source gave none.
  std::string_view UserNumberOf(const stPafReduction& slot) const;
  bool bPresent(const stPafReduction& slot) const;
  void LogIgnored();
  // The letter of an additional-MF code; zero (a blank) for none.
  static char cLetterOf(uint8_t bCode);
  static bool bValidItem(int32_t iItemNumber) { return iItemNumber >= 1 && iItemNumber <= 999; }

  stPafIdentification m_ident{};
  ZeroedTable<stPafReduction> m_pReductions;
  ZeroedTable<stPafTotaliser> m_pTotalisers;
  int32_t m_iCapacity;
  int32_t m_iTotaliserCrz = 0;   // reduction number of the last stored totaliser
  int32_t m_iTotaliserSlot = 0;  // next slot
  int32_t m_iFirstReductionDay = 0;  // 0 = none yet
  int32_t m_iLastReductionDay = 0;
  int32_t m_bReductionSeen = 0;
  char m_szUserNumber[3] = "01";
  char m_szDefaultSerial[21] = {};
  char m_szDefaultModel[21] = {};
  uint8_t m_bDefaultLetter = 0;
  char m_szFillerSerial[21] = {};
  char m_szFillerModel[21] = {};
  char m_cR06Letter = ' ';
  stPafCoupon m_coupon{};
  std::unique_ptr<stPafItem[]> m_pItems;
  std::unique_ptr<stPafPayment[]> m_pPayments;
  int32_t m_iPaymentCount = 0;
  int32_t m_abWritten[kRegisters] = {};
  std::string m_sOutputPath;
  bool m_bOpen = false;
  bool m_bClosed = false;
  CWriterStatus m_status;
  CWorkingFiles m_files;  // after the status it reports to
  // The finished registers of a run without a reduction, until the no-data notice replaces them.
  CWriterOutput m_held{m_status};
  // Records the tables could not take, counted for one log line at the finish.
  int32_t m_iIgnoredReductions = 0;
  int32_t m_iIgnoredTotalisers = 0;
};

}  // namespace norvane
