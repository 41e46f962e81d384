// The record fan-out of one generation run. The fiscal-memory readers, the detail-tape parsers,
// the memory runs and the journal hand it their content record by record; for every record it
// asks whether the output is selected, whether the record lies in the run's range and whether
// output is suspended, and passes what passes to the writer of that output: Ato COTEPE, PAF-ECF,
// Sintegra, SPED, the XML coupon file and the text mirror.
//
// A generator lives for one run: construction with the generation code, the range and the
// selections, iOpenOutputs, the records, iCloseOutputs, destruction. The record operations
// return nothing; iOpenOutputs and iCloseOutputs report a failed output with 1, so that no caller
// signs a file the run could not finish. Every output is written under a temporary name and the
// outputs take their final names together, only once every one of them is finished; a run that
// fails in any way leaves each earlier file under a final name as it was. A generator destroyed
// before iCloseOutputs leaves no file behind and changes no final name.
//
// The control and gates are in fiscal_file_generator.cpp, the Ato COTEPE operations in
// fiscal_file_generator_cotepe.cpp, the PAF-ECF, Sintegra and SPED ones in
// fiscal_file_generator_records.cpp, the mirror ones in generator_mirror_ops.cpp and the XML ones
// in generator_xml_ops.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mirror/mirror_items.h"
#include "mirror/mirror_lmf_records.h"
#include "mirror/mirror_totals.h"
#include "mirror/mirror_writer.h"
#include "writers/cotepe_writer.h"
#include "writers/mf_fan_out_seam.h"
#include "writers/mfd_fan_out_seam.h"
#include "writers/paf_writer.h"
#include "writers/regulatory_records.h"
#include "writers/sintegra_writer.h"
#include "writers/sped_writer.h"
#include "writers/writer_output.h"
#include "writers/xml_coupon_writer.h"

namespace norvane {

// Document-kind bits of the mirror and XML masks.
enum : int32_t {
  kDocBitCoupon = 1,
  kDocBitReduction = 2,
  kDocBitMemoryReading = 4,
  kDocBitXReading = 8,
  kDocBitManagementReport = 16,
  kDocBitLinkedVoucher = 32,
  kDocBitVoucher = 64,
  kDocBitVoucherReversal = 128,
};

// Sintegra register bits; 0xFFFF stands for any register.
enum : int32_t {
  kSinBit60M = 1,
  kSinBit60A = 2,
  kSinBit60D = 4,
  kSinBit60I = 8,
  kSinBit60R = 16,
  kSinBit75 = 32,
  kSinBitHeaderAndTotals = 64,  // records 10, 11 and 90
  kSinAnyRegister = 0xFFFF,
};

// It is the fan-out of both the detail-tape parsers and the fiscal-memory stores: an operation of
// the same name serves both seams.
class CFiscalFileGenerator : public IMfdFanOut, public IMfFanOut {
 public:
  // The outputs in the order of their names' table (and of their deletion).
  enum eOutput { kOutCotepe, kOutPaf, kOutMirror, kOutXml, kOutSintegra, kOutSped, kOutputs };
  static constexpr size_t kNameLimit = 1023;  // characters of an output's file name

  // Generation 3 and 4 have their own capacities (and mirror layouts); every other code is the
  // default. Every output starts off; the range is 0, 0, kind 0 until iSetRange. Throws when a
  // writer cannot be built, so no generator exists half-built.
  explicit CFiscalFileGenerator(int32_t iGenerationCode);
  ~CFiscalFileGenerator() override;
  CFiscalFileGenerator(const CFiscalFileGenerator&) = delete;
  CFiscalFileGenerator& operator=(const CFiscalFileGenerator&) = delete;

  // ---- Selection and range (each returns 0) ----
  // Stores the range and resets the Ato COTEPE and PAF-ECF writers with it.
  int iSetRange(int32_t iStart, int32_t iEnd, int32_t iKind);
  int iGetRange(int32_t* piStart, int32_t* piEnd, int32_t* piKind);
  int iGetRange(int32_t& iStart, int32_t& iEnd, int32_t& iKind) override;
  // The low byte of the caller's value selects the mirror's document kinds.
  int iSetMirrorMask(int32_t iValue);
  // The high byte selects the XML file's; 0xFFFF means no XML file, 0x8000 every kind.
  int iSetXmlMask(int32_t iValue);
  // Low byte: Sintegra registers; high byte: SPED profile (1024 also closes days with C495).
  int iSetSintegraSpedMask(int32_t iValue);
  int iSetSpedSelection(int32_t iProfile);
  int iSetCotepeType(int32_t iType);
  int iSetPafEnabled(int32_t bFlag);
  // Generation 4 takes every day under a date range (its range dumps hold only the days asked);
  // a run over a whole dump turns this off so that the dates gate each record.
  void SetAllDates(int32_t bFlag) { m_bAllDates = bFlag; }
  // Suspension stops the Ato COTEPE, mirror, PAF-ECF and XML outputs, not Sintegra and SPED.
  void SuspendOutput() override { m_bSuspended = 1; }
  void ResumeOutput() override { m_bSuspended = 0; }
  // The run failed: the close names no output (earlier files under those names stay).
  void SetDeleteOnClose() override { m_bDeleteOnClose = 1; }

  // ---- Outputs ----
  // Creates the selected outputs "<prefix>_CTP.txt", "_PAF.txt", "_ESP.txt", "_.xml", "_SIN.txt"
  // and "_SPED.txt" in that order, each under a temporary name beside its final one
  // (szTempFolder, ending with its separator, takes the working files of the Ato COTEPE and
  // PAF-ECF writers). 1 when iCheckOutputNames refuses the prefix: then nothing is created. An
  // output whose file could not be created fails at the close.
  int iOpenOutputs(const char* szPrefix, const char* szTempFolder);
  // 0 when every selected output's final name and every temporary name the run may give beside
  // it fit (kNameLimit for the whole name, kHostNameMax for its last part); else 1, logged.
  int iCheckOutputNames(const char* szPrefix) const;
  // The same check for every output of the prefix, selected or not, for a caller that refuses a
  // prefix before its run builds a generator: true when all fit.
  static bool bPrefixFitsEveryOutput(const char* szPrefix);
  // Finishes every selected output (szFirst and szLast are the period of E01). When all are
  // finished (and SetDeleteOnClose was not called) they take their final names together, or, when
  // the caller stages its run's outputs (COutputSet::CStaging), go to its set to be named with
  // the rest of its run. Otherwise no final name changes and every temporary goes. 1 when any
  // selected output failed or the naming failed, each one logged; 1 also when outputs are
  // selected but were not opened.
  int iCloseOutputs(const char* szPrefix, const char* szFirst, const char* szLast);
  // Undoes this run's outputs: removes its temporaries and the files it named itself (still the
  // files it wrote); a file of an earlier run is never removed.
  void DeleteOutputs(const char* szPrefix);
  // Removes what runs killed while writing the outputs of szPrefix left beside them (see
  // RemoveOutputLeftovers); for a caller that holds the prefix's lock. The number removed.
  static int RemoveLeftovers(const char* szPrefix);
  // The same for the prefixes of one run at once (a set may name the outputs of several).
  static int RemoveLeftovers(const std::vector<std::string>& prefixes);
  // True for a name the writers give a working file in the folder iOpenOutputs takes.
  static bool bIsWorkingFileName(std::string_view sName);
  // "YYYYMMDD" of a day number from 2000-01-01 into szOut (at least 9 bytes): 0, or 1 when the
  // buffer is too small (nothing written).
  static int iDayToYmd(int32_t iDay, char* szOut, size_t nOutSize);

  // ---- Gates: 1 accepted, 0 rejected ----
  int bCotepeAccepts(int32_t iDay, int32_t iNumber) const;
  int bMirrorAccepts(int32_t iDay, int32_t iNumber, int32_t iBit) const;
  int bMirrorAccepts(int32_t iDay, int32_t iNumber, int32_t iBit) override {
    return std::as_const(*this).bMirrorAccepts(iDay, iNumber, iBit);
  }
  int bXmlAccepts(int32_t iDay, int32_t iNumber, int32_t iBit) const;
  int bPafAccepts(int32_t iDay, int32_t iNumber) const;
  int bSintegraInRange(int32_t iDay, int32_t iNumber) const;
  int bSintegraSelected(int32_t iBits) const;
  int bSpedInRange(int32_t iDay, int32_t iNumber) const;
  int bSpedRegisterSelected(int32_t iRegister) const;

  // ---- The fiscal-memory serial number of the run (at most 20 characters) ----
  const char* MfSerialNumber() override { return szMfSerialNumber; }
  void SetMfSerialNumber(const char* szSerial) override;

  // ---- Ato COTEPE: configuration and identification ----
  virtual void CtpOpen(const char* szOutputPath, const char* szTempFolder);
  virtual void CtpClose();
  virtual void CtpReset(int32_t iStart, int32_t iEnd, int32_t iKind);
  void CtpSetUserNumber(const char* szUserNumber) override;
  virtual void CtpSetEcfSerial(const char* szSerial, uint8_t bLetter, const char* szModel);
  // Taken from a source that suits the file type ("MF" for 1 and 5, "MFD" for 2, "RZ " for 4,
  // any for 3). The other sources' identifications are kept: when no suiting one came, the
  // finish gives them to E01 under the type's own source name, so that E01 never goes out blank.
  void CtpSetEcfIdentification(const stCtpIdentRecord& ident) override;
  void CtpSetTaxpayer(const stCtpTaxpayerRecord& taxpayer) override;
  void CtpTrackPeriod(int32_t iDay, const char* szDate, int32_t iCrz) override;
  virtual void CtpResetPeriod(int32_t bFlag);
  virtual void CtpSetSummaryOnly(int32_t bFlag);
  virtual void CtpSetNoDocumentPlaceholders(int32_t bFlag);
  virtual void CtpSetExtendedLayout(int32_t bFlag);
  int bCtpIsExtendedLayout() override;
  virtual void CtpFillMissingRegisters(char cLetter);

  // ---- Ato COTEPE: fiscal-memory registers (types 1, 3, 4 and 5) ----
  virtual void CtpE03(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserNumber,
                      const char* szDate, const char* szTime, const char* szField1, const char* szField2,
                      const char* szField3);
  void CtpE04(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserNumber,
                      const char* szDate, const char* szTime, const char* szUserCnpj, const char* szIe,
                      const char* szCro, const char* szGrandTotal) override;
  void CtpE05(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserCnpj,
                      const char* szDate, const char* szTime, const char* szCodingWord) override;
  void CtpE06(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szUserCnpj,
                      const char* szDate, const char* szTime, const char* szCurrencySymbol) override;
  void CtpE07(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szVersion,
                      const char* szDate) override;
  void CtpE08(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szField14,
                      const char* szField20) override;
  // The later layout writes the long E09 with a blank, "0000" and "000000000".
  void CtpE09(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCro,
                      const char* szDate, const char* szTime, char cIndicator) override;
  void CtpE09Ext(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCro,
                         const char* szDate, const char* szTime, char cIndicator, char cSecondIndicator,
                         const char* szField4, const char* szField9) override;
  void CtpE10(const char* szSerial, uint8_t bLetter, const char* szModel, const char* szCfd,
                      const char* szDate, const char* szFirstCoo, const char* szLastCoo,
                      const char* szUserCnpj) override;
  void CtpE11(const stCtpCounters& counters) override;
  void CtpE22(const char* szSerial, const char* szModel, const char* szSequenceNumber,
                      const char* szDate) override;

  // ---- Ato COTEPE: reductions and totalisers ----
  // Types 3 and 5 keep every reduction, in the range or not, suspended or not.
  void CtpStoreReduction(int32_t iDay, int32_t iCrz, const stCtpReductionRecord& reduction) override;
  void CtpStoreEmptyReduction(int32_t iDay, int32_t iCrz, const char* szCrz,
                              const char* szMovementDate) override;
  // Stored whatever the type.
  void CtpStoreTotaliser(const char* szCrz, const char* szCode, const char* szValue) override;

  // ---- Ato COTEPE: documents (types 2, 3 and 4), the gated ones with day and CRZ first ----
  void CtpStageCoupon(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon) override;
  void CtpStageCouponExt(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon, const char* szText1,
                         const char* szText2, const char* szText3) override;
  void CtpMarkCouponCancelled() override;
  void CtpFlushCoupon() override;
  void CtpFlushCouponExt() override;
  void CtpStageItem(int32_t iDay, int32_t iCrz, const stCtpItemRecord& item) override;
  void CtpItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  void CtpItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  void CtpItemCancel(char cIndicator, int32_t iQuantity, int64_t llValue, int32_t iItem) override;
  void CtpCancelAllItems() override;
  virtual void CtpClearItems();
  virtual void CtpUncancelAllItems();
  void CtpFlushItems() override;
  void CtpOtherDocument(int32_t iDay, int32_t iCrz, const stCtpOtherDocRecord& document) override;
  void CtpE17(int32_t iDay, int32_t iCrz, const char* szSerial, uint8_t bLetter, const char* szModel,
              const char* szCrz, const char* szTotaliser, const char* szValue) override;
  void CtpE18(int32_t iDay, int32_t iCrz, const char* szSerial, uint8_t bLetter, const char* szModel,
              const char* szCrz, const char* szMeans, const char* szValue) override;
  void CtpStageVoucher(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& voucher) override;
  void CtpMarkVoucherCancelled() override;
  void CtpFlushVoucher() override;
  void CtpStageVoucherItem(int32_t iDay, int32_t iCrz, const stCtpVoucherItemRecord& item) override;
  void CtpCancelVoucherItem(int32_t iItem) override;
  // Acts whatever the type.
  void CtpCancelAllVoucherItems() override;
  void CtpVoucherItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  void CtpVoucherItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  void CtpFlushVoucherItems() override;
  void CtpStagePayment(int32_t iDay, int32_t iCrz, const stCtpPaymentRecord& payment) override;
  void CtpReversePayment(char cIndicator, const char* szMeans, int64_t llAmount) override;
  void CtpCancelPayments() override;
  void CtpCancelPaymentsOnCancellation() override;
  void CtpFlushPayments() override;
  // The remote-document and change-of-payment lists (types 2 and 3).
  void CtpAddRemoteDoc(int32_t iCoo) override;
  void CtpAddChangePaymentVoid(int32_t iCoo, const char* szMeans) override;

  // ---- PAF-ECF (each does nothing while the file is off) ----
  virtual void PafOpen(const char* szOutputPath, const char* szTempFolder);
  virtual void PafClose();
  virtual void PafReset(int32_t iStart, int32_t iEnd, int32_t iKind);
  virtual void PafSetUserNumber(const char* szUserNumber);
  void PafSetEcfIdentification(const stPafIdentRecord& ident) override;
  virtual void PafSetDeveloper(const stPafDeveloperRecord& developer);
  virtual void PafSetEcfSerial(const char* szSerial, uint8_t bLetter, const char* szModel);
  // Unlike the Ato COTEPE twin, a reduction the gate refuses is not kept.
  void PafStoreReduction(int32_t iDay, int32_t iCrz, const stCtpReductionRecord& reduction) override;
  void PafStoreEmptyReduction(int32_t iDay, int32_t iCrz, const char* szCrz,
                              const char* szMovementDate) override;
  void PafStoreTotaliser(const char* szCrz, const char* szCode, const char* szValue) override;
  void PafStageCoupon(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon) override;
  void PafMarkCouponCancelled() override;
  void PafFlushCoupon() override;
  void PafStageItem(int32_t iDay, int32_t iCrz, const stCtpItemRecord& item) override;
  void PafItemSurcharge(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  void PafItemDiscount(int32_t iDay, int32_t iCrz, int64_t llAmount, int32_t iItem) override;
  void PafItemCancel(char cIndicator, int32_t iQuantity, int64_t llValue, int32_t iItem) override;
  virtual void PafCancelAllItems();
  virtual void PafClearItems();
  virtual void PafUncancelAllItems();
  void PafFlushItems() override;
  virtual void PafFillMissingRegisters(char cLetter);
  // The record's CRZ is not printed; the writer takes the day.
  void PafOtherDocument(int32_t iDay, int32_t iCrz, const stCtpOtherDocRecord& document) override;
  void PafStagePayment(int32_t iDay, int32_t iCrz, const stCtpPaymentRecord& payment) override;
  void PafReversePayment(char cIndicator, const char* szMeans, int64_t llAmount) override;
  void PafCancelPayments() override;
  void PafFlushPayments() override;

  // ---- Sintegra (neither range nor register test looks at the suspension) ----
  virtual void SinOpen(const char* szOutputPath);
  virtual void SinClose();
  // The thirteen texts in the order of the Sintegra data store: the state before the postal code.
  virtual void SinSetHeader(const stSinHeaderTexts& texts);
  // The CNPJ and the IE go on as their digits and ASCII letters, at most 14 of each.
  void SinSetCompany(const char* szSerial, const char* szEcfNumber, const char* szCnpj,
                     const char* szIe) override;
  void Sin10() override;
  void Sin11() override;
  void Sin60M(int32_t iDay, int32_t iFirstCoo, int32_t iLastCoo, int32_t iCrz, int32_t iCro,
              int64_t llGrossSales, int64_t llGrandTotal) override;
  void Sin60A(int32_t iDay, int32_t iCrz, const char* szCode, int64_t llValue) override;
  // Tested on the item's own day and CRZ.
  void SinAddDocument(const stSinItemRecord& item) override;
  void Sin60D() override;
  void Sin60I() override;
  void SinReset60I() override;
  virtual void Sin60R();
  virtual void Sin75();
  virtual void Sin90();
  virtual void SinReset60R();
  virtual void SinResetItems();

  // ---- SPED block C ----
  // CFOP, PIS rate, COFINS rate, a fourth value kept by no one, and the state: "BA" closes the
  // days with C495.
  virtual void SpedSetConfig(int32_t iCfop, int32_t iPisRate, int32_t iCofinsRate, int32_t iFourth,
                             const char* szState);
  void SpedC400(int32_t iDay, int32_t iCrz, const char* szModel, const char* szSerial,
                int32_t iEcfNumber) override;
  void SpedStageCoupon(int32_t iCoo, int32_t iDay, int64_t llTotal, const char* szBuyerDocument,
                       const char* szBuyerName) override;
  void SpedStoreDocument(int32_t iDay, int32_t iCoo, int32_t iCrz, const char* szProduct, int64_t llQuantity,
                         int64_t llCancelledQuantity, const char* szUnit, int64_t llValue, int64_t llDiscount,
                         int64_t llCancelledValue, int64_t llSurcharge, int32_t iRate,
                         const char* szDescription, const char* szTaxCode) override;
  void SpedMarkCouponCancelled() override;
  // Refused: the staged coupon is dropped.
  void SpedC460(int32_t iDay, int32_t iCrz) override;
  void SpedC405(int32_t iDay, int32_t iCro, int32_t iCrz, int32_t iCoo, int64_t llGrandTotal,
                int64_t llGrossSales) override;
  void SpedC410(int32_t iDay, int32_t iCrz) override;
  void SpedAddTotaliser(const char* szCode, int64_t llValue, int32_t iNumber, int32_t iUnused) override;
  // Refused under profile 256: the totalisers are cleared.
  void SpedC420(int32_t iDay, int32_t iCrz) override;
  // Refused: the totalisers and the item summaries are cleared.
  void SpedC425(int32_t iDay, int32_t iCrz) override;
  // The analytic table is emptied whether the line was written or not.
  void SpedC490(int32_t iDay, int32_t iCrz) override;
  // Refused: the month's items are cleared.
  virtual void SpedFlushMonth(int32_t iDay, int32_t iCrz);

  // ---- Text mirror (generator_mirror_ops.cpp) ----
  // A document operation takes the record's day, its number (CRZ under a range of kind 1, else
  // COO) and its document-kind bit for the mirror gate, then its renderer's arguments. Where the
  // renderers of the layouts take different records, one overload takes each; a record of another
  // layout than the run's (A, B for code 3, C for code 4) is not rendered and is logged.
  void MirrorDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdA& id,
                       const stMirrorConsumer& consumer, const stMirrorCountersA& counters, int32_t iDocDay,
                       int32_t iSeconds, int32_t iDaylight, const char* szHeaderText) override;
  void MirrorDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdB& id,
                       const stMirrorConsumer& consumer, const stMirrorCountersBC& counters, int32_t iDocDay,
                       int32_t iSeconds, int32_t iDaylight, const char* szHeaderText) override;
  void MirrorDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdC& id,
                               const stMirrorConsumerC& consumer, const stMirrorCountersBC& counters, int32_t iDocDay,
                               int32_t iSeconds, int32_t iDaylight, const char* szHeaderText) override;
  // The consumer of layouts A and B renders layout A, or B for code 3.
  void MirrorDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorFooterId& footer,
                       const stMirrorConsumer& consumer, int32_t iDocDay, int32_t iSeconds, int32_t iDaylight,
                       const char* szOperator, const char* szDocCode, const char* szGrandTotal) override;
  void MirrorDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorFooterId& footer,
                               const stMirrorConsumerC& consumer, int32_t iDocDay, int32_t iSeconds, int32_t iDaylight,
                               const char* szOperator, const char* szDocCode, const char* szGrandTotal) override;
  void MirrorPowerFail(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iEventDay, int32_t iSeconds) override;
  void MirrorRecovery(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iStarted) override;
  void MirrorHardwareBlock(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, uint32_t dwCode,
                           const char* szText, int32_t iEventNumber) override;
  void MirrorHardwareBlockB(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, uint32_t dwCode,
                            const char* szText, int32_t iEventNumber) override;
  void MirrorHardwareBlockC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, uint32_t dwCode,
                                    const char* szText, int32_t iEventNumber) override;
  void MirrorItem(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override;
  void MirrorItemB(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override;
  void MirrorItemC(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override;
  void MirrorItemCancel(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItemCancel& cancel) override;
  void MirrorItemCancelB(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItemCancel& cancel) override;
  void MirrorItemCancelC(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItemCancel& cancel) override;
  void MirrorItemDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent,
                          int64_t llValue) override;
  void MirrorItemSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent,
                           int64_t llValue) override;
  void MirrorItemDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int64_t llValue) override;
  void MirrorItemSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int64_t llValue) override;
  void MirrorCouponCancelled(int32_t iDay, int32_t iNumber, int32_t iBit) override;
  // Layout A's legend, or B's for code 3.
  void MirrorAliquotaLegend(int32_t iDay, int32_t iNumber, int32_t iBit, const MirrorLegend& aszLegend) override;
  void MirrorExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdA& id,
                         const stMirrorCountersA& counters, int32_t iDocDay, int32_t iSeconds, int32_t iDaylight,
                         const stMirrorFooterId& footer) override;
  void MirrorExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdB& id,
                         const stMirrorCountersBC& counters, int32_t iDocDay, int32_t iSeconds, int32_t iDaylight,
                         const stMirrorFooterId& footer) override;
  void MirrorExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdC& id,
                                 const stMirrorCountersBC& counters, int32_t iDocDay, int32_t iSeconds,
                                 int32_t iDaylight, const stMirrorFooterId& footer) override;
  void MirrorNonFiscalItem(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName,
                           int32_t iCounter, int64_t llValue) override;
  void MirrorNonFiscalItemC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName,
                                    int32_t iCounter, int64_t llValue, int32_t iDirection) override;
  void MirrorNonFiscalItemCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName,
                                 int64_t llValue) override;
  void MirrorNonFiscalItemCancelC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                          const char* szName, int64_t llValue) override;
  void MirrorNonFiscalItemDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent,
                                   int64_t llValue) override;
  void MirrorNonFiscalItemSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent,
                                    int64_t llValue) override;
  void MirrorNonFiscalItemDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                         int64_t llValue) override;
  void MirrorNonFiscalItemSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                          int64_t llValue) override;
  void MirrorVoucherCancelled(int32_t iDay, int32_t iNumber, int32_t iBit) override;
  // Code 4 renders the amount alone (layout C always prints the fiscal form).
  void MirrorTotal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llTotal) override;
  void MirrorSubtotal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llSubtotal) override;
  void MirrorChange(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llChange) override;
  void MirrorSum(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) override;
  void MirrorPayment(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, const char* szName,
                     const char* szText1, const char* szText2, int64_t llAmount) override;
  void MirrorPaymentC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, const char* szName,
                              const char* szText1, const char* szText2, int64_t llAmount) override;
  void MirrorPromoMessage(int32_t iDay, int32_t iNumber, int32_t iBit, MirrorPromoLines& aszLines) override;
  void MirrorPromoMessageC(int32_t iDay, int32_t iNumber, int32_t iBit, MirrorPromoLines& aszLines) override;
  void MirrorPromoMessageExtra(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szLine9,
                               const char* szLine10) override;
  // Code 4 renders the percentage and the value alone.
  void MirrorSubtotalDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iIcms,
                              int32_t iPercent, int64_t llValue) override;
  void MirrorSubtotalSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iPercent,
                               int64_t llValue) override;
  void MirrorSubtotalDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                    int64_t llValue) override;
  void MirrorSubtotalSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                     int64_t llValue) override;
  void MirrorCouponCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, int32_t iCcf,
                                int64_t llTotal, int64_t llDiscount, int32_t iCcdCount) override;
  void MirrorVoucherCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, int32_t iGnf,
                                 int64_t llTotal, int64_t llDiscount, int32_t iCcdCount) override;
  void MirrorPaymentReversal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, const char* szReversedName,
                             int64_t llReversed, const char* szEffectiveName, int64_t llEffective) override;
  void MirrorLinkedDocument(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal, int32_t iReprint,
                            int32_t iCopy, int32_t iCoo, int64_t llPurchase, int64_t llPayment,
                            int32_t iInstalments) override;
  void MirrorLinkedDocumentC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal, int32_t iReprint,
                                     int32_t iCopy, int32_t iCoo, int64_t llTotal, int64_t llPayment,
                                     int32_t iInstalments, int32_t iInstalment, const char* szTitle) override;
  void MirrorTextBlock(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szText, int32_t iCentre) override;
  void MirrorSeparatedTextC(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szText) override;
  void MirrorRawLineC(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szLine) override;
  void MirrorReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals& totals) override;
  void MirrorReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals3& totals) override;
  void MirrorReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals4& totals) override;
  void MirrorReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals& totals) override;
  void MirrorReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals3& totals) override;
  void MirrorReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals4& totals) override;
  void MirrorMemoryLow(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iDetailTape) override;
  // A fiscal-memory reading's reduction lines and month totals follow the range (bit 4).
  void MirrorLmfReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stLmfReduction& reduction) override;
  void MirrorLmfReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stLmfReductionC& reduction) override;
  // The month and period totals reorder the record's tax slots in place, as their renderers do.
  void MirrorLmfMonthTotal(int32_t iDay, int32_t iNumber, int32_t iBit, stLmfMonthTotal& total) override;
  void MirrorLmfMonthTotal(int32_t iDay, int32_t iNumber, int32_t iBit, stLmfMonthTotalC& total) override;
  // The other sections of a reading are written whatever the range and the suspension, when the
  // mirror is on and iBit is 4; the header prints the run's range.
  void MirrorLmfHeader(int32_t iBit, int32_t iIgnored1, int32_t iIgnored2, int32_t iGnf, int32_t iCrz,
                               int32_t iCro, int32_t iCfd, int32_t iSimplified) override;
  void MirrorLmfHeaderC(int32_t iBit, int32_t iIgnored1, int32_t iIgnored2, int32_t iGnf, int32_t iCrz,
                                int32_t iCro, int32_t iCfd, int32_t iCancelledCoupons, int32_t iSbAttempts,
                                int32_t iSimplified) override;
  void MirrorLmfRestarts(int32_t iBit, const stLmfRestarts& restarts) override;
  void MirrorLmfRestarts(int32_t iBit, const stLmfRestartsC& restarts) override;
  void MirrorLmfDetailTapes(int32_t iBit, const stLmfDetailTapes& tapes) override;
  void MirrorLmfUsers(int32_t iBit, const stLmfUser (&aUsers)[kLmfUsers]) override;
  // Only the mirror being on is tested.
  void MirrorLmfReductionsHeader(int32_t iUser, int32_t iContinued) override;
  void MirrorLmfPeriodTotal(int32_t iBit, stLmfPeriodTotal& total) override;
  void MirrorLmfPeriodTotal(int32_t iBit, stLmfPeriodTotalC& total) override;
  void MirrorLmfGeneralData(int32_t iBit, const stLmfGeneralData& data) override;
  // Creates the mirror file; returns 0 (the run's outputs are opened by iOpenOutputs).
  virtual int MirrorOpen(const char* szPath);
  // The definitive-block notice comes with bit 0: it renders when the mirror is on, output is not
  // suspended and the record lies in the range, whatever the document kinds selected.
  void MirrorBlockedNoticeC(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iBlockCode) override;

  // ---- XML coupon file (generator_xml_ops.cpp) ----
  // Each takes the record of its mirror twin; the C shape puts the coupon's COO first, the item
  // shape puts it after the day. The handler is the first for codes other than 3 and 4, the B one
  // for code 3; with code 4 the operations that name two handlers call none.
  void XmlDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdA& id,
                    const stMirrorConsumer& consumer, const stMirrorCountersA& counters, int32_t iDocDay,
                    int32_t iSeconds, int32_t iDaylight, const char* szHeaderText) override;
  void XmlDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdB& id,
                    const stMirrorConsumer& consumer, const stMirrorCountersBC& counters, int32_t iDocDay,
                    int32_t iSeconds, int32_t iDaylight, const char* szHeaderText) override;
  void XmlDocHeader(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorDocIdC& id,
                            const stMirrorConsumerC& consumer, const stMirrorCountersBC& counters, int32_t iDocDay,
                            int32_t iSeconds, int32_t iDaylight, const char* szHeaderText) override;
  void XmlDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorFooterId& footer,
                    const stMirrorConsumer& consumer, int32_t iDocDay, int32_t iSeconds, int32_t iDaylight,
                    const char* szOperator, const char* szDocCode, const char* szGrandTotal) override;
  void XmlDocFooter(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, const stMirrorFooterId& footer,
                            const stMirrorConsumerC& consumer, int32_t iDocDay, int32_t iSeconds, int32_t iDaylight,
                            const char* szOperator, const char* szDocCode, const char* szGrandTotal) override;
  void XmlPowerFail(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iEventDay, int32_t iSeconds) override;
  void XmlRecovery(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iStarted) override;
  void XmlHardwareBlock(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iType, uint32_t dwCode, const char* szText,
                        int32_t iEventNumber) override;
  void XmlItem(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override;
  void XmlItemB(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override;
  // Generation 4 items and their cancellations do not reach the XML file.
  void XmlItemC(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override;
  void XmlItemCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                     const stMirrorItemCancel& cancel) override;
  void XmlItemCancelB(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                      const stMirrorItemCancel& cancel) override;
  void XmlItemCancelC(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit,
                              const stMirrorItemCancel& cancel) override;
  void XmlItemDiscount(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent,
                       int64_t llValue) override;
  void XmlItemSurcharge(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent,
                        int64_t llValue) override;
  void XmlItemDiscountCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                             int64_t llValue) override;
  void XmlItemSurchargeCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                              int64_t llValue) override;
  void XmlCouponCancelled(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit) override;
  void XmlAliquotaLegend(int32_t iDay, int32_t iNumber, int32_t iBit, const MirrorLegend& aszLegend) override;
  void XmlExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdA& id,
                      const stMirrorCountersA& counters, int32_t iDocDay, int32_t iSeconds, int32_t iDaylight,
                      const stMirrorFooterId& footer) override;
  void XmlExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdB& id,
                      const stMirrorCountersBC& counters, int32_t iDocDay, int32_t iSeconds, int32_t iDaylight,
                      const stMirrorFooterId& footer) override;
  void XmlExtraCoupon(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorDocIdC& id,
                              const stMirrorCountersBC& counters, int32_t iDocDay, int32_t iSeconds, int32_t iDaylight,
                              const stMirrorFooterId& footer) override;
  void XmlNonFiscalItem(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName,
                        int32_t iCounter, int64_t llValue) override;
  void XmlNonFiscalItemCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, const char* szName,
                              int64_t llValue) override;
  void XmlNonFiscalItemDiscount(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent,
                                int64_t llValue) override;
  void XmlNonFiscalItemSurcharge(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem, int32_t iPercent,
                                 int64_t llValue) override;
  void XmlNonFiscalItemDiscountCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                      int64_t llValue) override;
  void XmlNonFiscalItemSurchargeCancel(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iItem,
                                       int64_t llValue) override;
  void XmlVoucherCancelled(int32_t iDay, int32_t iNumber, int32_t iBit) override;
  void XmlTotal(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llTotal) override;
  void XmlSubtotal(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                   int64_t llSubtotal) override;
  void XmlChange(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llChange) override;
  void XmlSum(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int64_t llAmount) override;
  void XmlPayment(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, const char* szName,
                  const char* szText1, const char* szText2, int64_t llAmount) override;
  void XmlPromoMessage(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, MirrorPromoLines& aszLines) override;
  void XmlPromoMessageExtra(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szLine9,
                            const char* szLine10) override;
  void XmlSubtotalDiscount(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iIcms,
                           int32_t iPercent, int64_t llValue) override;
  void XmlSubtotalSurcharge(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                            int32_t iPercent, int64_t llValue) override;
  void XmlSubtotalDiscountCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                 int64_t llValue) override;
  void XmlSubtotalSurchargeCancel(int32_t iCoo, int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal,
                                  int64_t llValue) override;
  void XmlCouponCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, int32_t iCcf, int64_t llTotal,
                             int64_t llDiscount, int32_t iCcdCount) override;
  void XmlVoucherCancellation(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, int32_t iGnf, int64_t llTotal,
                              int64_t llDiscount, int32_t iCcdCount) override;
  void XmlPaymentReversal(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iCoo, const char* szReversedName,
                          int64_t llReversed, const char* szEffectiveName, int64_t llEffective) override;
  void XmlLinkedDocument(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iReversal, int32_t iReprint,
                         int32_t iCopy, int32_t iCoo, int64_t llPurchase, int64_t llPayment,
                         int32_t iInstalments) override;
  void XmlTextBlock(int32_t iDay, int32_t iNumber, int32_t iBit, const char* szText, int32_t iCentre) override;
  void XmlReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals& totals) override;
  void XmlReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals3& totals) override;
  void XmlReading(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals4& totals) override;
  void XmlReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals& totals) override;
  void XmlReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals3& totals) override;
  void XmlReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stReportTotals4& totals) override;
  void XmlMemoryLow(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, int32_t iDetailTape) override;
  void XmlLmfReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stLmfReduction& reduction) override;
  void XmlLmfReduction(int32_t iDay, int32_t iNumber, int32_t iBit, const stLmfReductionC& reduction) override;
  void XmlLmfMonthTotal(int32_t iDay, int32_t iNumber, int32_t iBit, const stLmfMonthTotal& total) override;
  void XmlLmfMonthTotal(int32_t iDay, int32_t iNumber, int32_t iBit, const stLmfMonthTotalC& total) override;
  // The reading sections test iBit alone (4), not the XML selection.
  void XmlLmfHeader(int32_t iBit, int32_t iIgnored1, int32_t iIgnored2, int32_t iGnf, int32_t iCrz,
                            int32_t iCro, int32_t iCfd, int32_t iSimplified) override;
  void XmlLmfRestarts(int32_t iBit, const stLmfRestarts& restarts) override;
  void XmlLmfRestarts(int32_t iBit, const stLmfRestartsC& restarts) override;
  void XmlLmfDetailTapes(int32_t iBit, const stLmfDetailTapes& tapes) override;
  void XmlLmfUsers(int32_t iBit, const stLmfUser (&aUsers)[kLmfUsers]) override;
  void XmlLmfReductionsHeader(int32_t iUser, int32_t iContinued) override;
  void XmlLmfPeriodTotal(int32_t iBit, const stLmfPeriodTotal& total) override;
  void XmlLmfPeriodTotal(int32_t iBit, const stLmfPeriodTotalC& total) override;
  void XmlLmfGeneralData(int32_t iBit, const stLmfGeneralData& data) override;
  // CXmlCouponWriter::Open's answer (the run's outputs are opened by iOpenOutputs).
  virtual int32_t XmlOpen(const char* szPath);

  // ---- State, for the record operations of the mirror and the XML file and for the tests ----
  int32_t iGenerationCode() const { return m_iGenerationCode; }
  int32_t iCotepeType() const { return m_iCotepeType; }
  int32_t iMirrorMask() const { return m_iMirrorMask; }
  int32_t iXmlMask() const { return m_iXmlMask; }
  int32_t iSintegraMask() const { return m_iSintegraMask; }
  int32_t iSpedProfile() const { return m_iSpedProfile; }
  int32_t bSpedC495() const { return m_bSpedC495; }
  int32_t bAllDates() const { return m_bAllDates; }
  int32_t bPafEnabled() const { return m_bPafEnabled; }
  int32_t bIsSuspended() const { return m_bSuspended; }
  int32_t bDeletesOnClose() const { return m_bDeleteOnClose; }
  // The file name of an output for a prefix ("" when it would pass kNameLimit).
  static std::string OutputName(const char* szPrefix, eOutput output);

  CMirrorWriter& Mirror() { return m_mirror; }
  CXmlCouponWriter& XmlWriter() { return objXmlWriter; }
  const CCotepeWriter& CotepeWriter() const { return *pCotepeWriter; }
  const CPafWriter& PafWriter() const { return *pPafWriter; }
  const CSintegraWriter& SintegraWriter() const { return objSintegraWriter; }
  const CSpedWriter& SpedWriter() const { return *pSpedWriter; }

 private:
  bool bSelected(eOutput output) const;
  // The range test shared by the gates: kind 0 days (every day with bAllDates), kind 1 CRZ, and
  // for kind 2 the answer given.
  int bInRange(int32_t iDay, int32_t iNumber, int32_t bKind2) const;
  bool bInRangeValue(int32_t iValue) const { return m_iRangeStart <= iValue && iValue <= m_iRangeEnd; }
  // Ato COTEPE type tests.
  bool bCtpOn() const { return m_iCotepeType != 0; }
  // At the finish, before E01: the kept identifications when no suiting source gave one.
  void CtpIdentifyFromOtherSources();
  bool bCtpFiscalMemory() const { return m_iCotepeType != 0 && m_iCotepeType != 2; }
  bool bCtpDocuments() const { return m_iCotepeType != 0 && m_iCotepeType != 1 && m_iCotepeType != 5; }
  bool bCtpRemote() const { return m_iCotepeType == 2 || m_iCotepeType == 3; }
  bool bCtpGate(int32_t iDay, int32_t iCrz) const { return bCtpDocuments() && bCotepeAccepts(iDay, iCrz); }
  bool bSpedRegister(int32_t iDay, int32_t iCrz, int32_t iRegister) const {
    return bSpedInRange(iDay, iCrz) && bSpedRegisterSelected(iRegister);
  }
  // Each output's finish: true when it is complete under its name.
  bool bFinishCotepe(const char* szFirst, const char* szLast);
  bool bFinishPaf();
  bool bFinishSintegra();
  bool bFinishSped();
  // The mirror layout of the generation code: 'A', 'B' for code 3, 'C' for code 4.
  char cLayout() const;
  // True when a record of layout cRecord suits the run; else logged under szOperation.
  bool bRecordSuits(char cRecord, const char* szOperation) const;
  bool bMirrorDocument(int32_t iDay, int32_t iNumber, int32_t iBit) const {
    return m_iMirrorMask != 0 && bMirrorAccepts(iDay, iNumber, iBit) != 0;
  }
  bool bMirrorReading(int32_t iBit) const { return m_iMirrorMask != 0 && iBit == kDocBitMemoryReading; }

  CMirrorWriter m_mirror;
  std::unique_ptr<CCotepeWriter> pCotepeWriter;
  std::unique_ptr<CSpedWriter> pSpedWriter;
  CSintegraWriter objSintegraWriter;
  std::unique_ptr<CPafWriter> pPafWriter;
  CXmlCouponWriter objXmlWriter;
  int32_t m_iRangeStart = 0;
  int32_t m_iRangeEnd = 0;
  int32_t m_iRangeKind = 0;
  int32_t m_iMirrorMask = 0;
  int32_t m_iCotepeType = 0;
  int32_t m_iSintegraMask = 0;
  int32_t m_iXmlMask = 0;
  int32_t m_iSpedProfile = 0;
  int32_t m_iGenerationCode;
  int32_t m_bSpedC495 = 0;
  int32_t m_bAllDates = 0;
  int32_t m_bPafEnabled = 0;
  int32_t m_bDeleteOnClose = 0;
  int32_t m_bSuspended = 0;
  char szMfSerialNumber[21] = {};
  // E01's identification: whether a suiting source gave one, and those of the other sources.
  bool m_bCtpIdentificationTaken = false;
  std::vector<stCtpIdentRecord> m_ctpOtherIdentifications;
  // Between iOpenOutputs and iCloseOutputs: a generator destroyed then leaves no file behind.
  bool m_bOpen = false;
  bool m_bTallying = false;  // this generator's run holds a log oddity tally open on its thread
  // The finished outputs between the writers' finish and their naming.
  COutputSet m_staged;
  // The files this generator named, with their files' inodes, for DeleteOutputs.
  std::vector<std::pair<std::string, uint64_t>> m_published;
};

}  // namespace norvane
