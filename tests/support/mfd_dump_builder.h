// Synthetic detail-tape (MFD) dumps of the default printer generation and of generation 3,
// written byte by byte from a scenario, with a ledger of everything written: each document with
// its counters, items and amounts, and the day totals the printer reports on its X readings and
// Z reductions. The detail-tape parsers are proven against these dumps, so this code is written
// from the format alone and shares nothing with them (it includes no header of mfd/).
// See mfd_dump_builder.md for the API in short.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "support/mfd_byte_sink.h"

namespace norvane::test {

using Bytes = std::string;  // raw dump bytes

enum class eMfdGeneration { Default, Gen3 };

// --- Encoders (each returns the encoded bytes) ---
// Little-endian unsigned number of 1 to 8 bytes (higher bytes of the value are dropped).
Bytes MfdLe(uint64_t llValue, int iBytes);
// Bytes from hex digit pairs, blanks between them ignored ("0C00 3412").
Bytes MfdHex(std::string_view sHex);
// Bytes as hex pairs each followed by a blank, for comparing dumps in test messages.
std::string MfdHexText(const Bytes& bytes);
// Days since 2000-01-01 of a civil date, and back.
int MfdDayNumber(int iYear, int iMonth, int iDay);
void MfdCivilDate(int iDayNumber, int& iYear, int& iMonth, int& iDay);
// Windows-1252 text to code page 850 (glibc iconv); unmappable characters become '?'.
Bytes MfdCp850(std::string_view sWin1252);
// NUL-terminated code page 850 text.
Bytes MfdText(std::string_view sWin1252);
// Code page 850 text back to Windows-1252 (glibc iconv); unmappable characters become '?'.
std::string MfdWin1252(std::string_view sCp850);
// A generation 3 reference to a short text inside a text line: 0x1E and the 2-byte key.
Bytes MfdShortTextRef(uint16_t usKey);
// Short time: 2 bytes of seconds within the half day; sets bit 7 of flags in the afternoon.
Bytes MfdShortTime(int iSeconds, uint8_t& ucFlags);
// A counter of the default-generation counter block: top two bits of the first byte hold the
// whole length in bytes (1 to 3), the rest a big-endian number.
Bytes MfdWidthCounter(uint32_t uValue);
// Product codes of the item block: plain text, packed digits (0x1C marks a single last digit),
// or "789" plus packed digit pairs; each ends with 0x1B.
Bytes MfdPlainCode(std::string_view sCode);
Bytes MfdPackedCode(std::string_view sDigits);
Bytes Mfd789Code(std::string_view sDigitsAfter789);
// The 134-byte day trailer of a cache day file.
Bytes MfdDayTrailer(int64_t llGt, int iLastCoo, std::string_view sOtherCounters = "",
                    std::string_view sDateTime = "00000000000000");

// --- Scenario values ---
enum class eCodeForm { Plain, Packed, Packed789 };

struct stMfdItem {
  std::string sCode = "1";         // digits for the packed forms (789 prefix included)
  eCodeForm eForm = eCodeForm::Plain;
  std::string sDescription = "ITEM";  // Windows-1252
  std::string sUnit;               // up to 3 characters, none when empty
  std::string sTax = "Ta";         // "Ta".."Tz", "Sa".."Sz", F1 I1 N1 FS1 IS1 NS1
  int64_t llQuantity = 1000;       // in units of the quantity decimals
  int64_t llUnitPrice = 100;       // in units of the price decimals
  int iPriceBytes = 0;             // 0: the smallest width that holds the price
  int iQuantityBytes = 0;          // 0: implied whole units when possible, else smallest
  bool bOneLine = false;           // the description's one-line mark
  bool bForceQuantityField = false;
  int iKey = -1;                   // generation 3: -1 inline block, else the long-table key
  int iDecimalsByte = -1;          // generation 3: the byte of a 1947 right after the item
};

// Everything the configuration block carries, kept as the printer's own state.
struct stMfdConfig {
  struct stRate { char cLetter; int iRate; };  // lower case: ICMS; upper case: ISSQN
  std::vector<stRate> rates = {{'a', 1800}, {'b', 1200}, {'C', 500}};
  std::vector<std::string> means = {"Dinheiro", "Cheque", "Cartao Credito"};
  std::vector<bool> meansLinked = {false, false, true};
  std::vector<std::string> totalizers = {"Sangria", "Suprimento", "Recebimento"};
  std::vector<int> totalizerKinds = {0, 1, 2};
  std::vector<std::string> reports = {"Geral", "Fechamento"};
  std::array<std::string, 4> company = {"EMPRESA TESTE LTDA", "RUA A 1", "CENTRO", "CIDADE"};
  std::string sEcfNumber = "001";
  std::string sStoreNumber = "0001";
  std::string sThirdText = "";      // generation 3 only
  bool bIssDiscount = false;        // discount on ISSQN rates allowed (sub-template 1882)
  bool bDaylightSaving = false;
  std::string sOperator = "OPERADOR 1";
  uint8_t ucMemoryByte = 0;         // 1900
  uint8_t ucValue1901 = 0;          // generation 3
  uint8_t ucTrailerByte = 0;        // generation 3, 2147: nonzero announces the dump trailer
  int iLayoutDigit = 1;            // default generation, first byte of 1862 from version 2
  int iQuantityDecimals = 3;
  int iPriceDecimals = 2;
  bool bRounding = false;           // generation 3, bit 2 of 1947
  std::string sMfdSerial = "MFD0000000001";
  char cMfdLetter = 'A';
  std::string sSerial = "KO000000000000000001";  // 20 characters
  std::string sModel = "RQ-P59 KX";
  std::string sBrand = "KORVA";
  std::string sType = "ECF-IF";
  std::array<int, 3> version = {1, 7, 1};
  std::string sCnpj = "11222333000181", sIe = "123456789", sIm = "", sGtWord = "ABCDEFGHIJ";
  uint16_t usUserNumber = 1;
  char cAdditionalMf = 0;  // the additional fiscal memory's number: 0 none, 1 the letter A, ...
};

// --- Ledger ---
struct stLedgerItem {
  int iNumber = 0;
  std::string sCode, sDescription, sUnit, sTax;  // description in Windows-1252
  // Quantity in units of the quantity decimals; generation 3 in thousandths whatever the
  // decimals (two-decimal quantities times 10), as its parsers keep it.
  int64_t llQuantity = 0, llUnitPrice = 0;
  int iQuantityDecimals = 0, iPriceDecimals = 0;
  int64_t llNet = 0, llDiscount = 0, llSurcharge = 0, llCancelledAmount = 0;
  bool bCancelled = false;
  // The item's shares of subtotal adjustments: the working value (net value after the shares)
  // counts once its mark is set; a cancelled subtotal adjustment clears the mark.
  int64_t llWorkingValue = 0, llApportionedDiscount = 0, llApportionedSurcharge = 0;
  bool bWorkingValueSet = false;
};

struct stLedgerPayment { int iMeans = 0; int64_t llAmount = 0; };  // means 1-based

struct stLedgerCounters {
  int iCoo = 0, iCrz = 0, iCro = 1, iGnf = 0, iCdc = 0, iNcn = 0, iGrg = 0, iCcf = 0, iCfc = 0,
      iCfd = 0, iFirstCoo = 1, iLastDocCoo = 0;
  int iCer = 0;  // the current CER: the counter of the report printed last
  std::array<int, 20> reportCer{};
};

// Document kinds of the ledger: the document template (1 to 13) of what was written.
enum eMfdDoc {
  kDocCupom = 1, kDocNaoFiscal = 2, kDocReducaoZ = 3, kDocLeituraMf = 4, kDocLeituraX = 5,
  kDocCredito = 6, kDocGerencial = 7, kDocAbertura = 8, kDocCancelamento = 9,
  kDocEntradaIntervencao = 10, kDocSaidaIntervencao = 11, kDocEcfId = 12, kDocUserId = 13,
  kDocConfigEvent = 1923
};

struct stLedgerDocument {
  int iKind = 0;
  int iStartDay = 0, iStartSeconds = 0, iEndDay = 0, iEndSeconds = 0;
  stLedgerCounters counters;       // after the document's header
  std::vector<stLedgerItem> items; // coupon items, or voucher items (code = totalizer number)
  int64_t llSubtotalDiscount = 0, llSubtotalSurcharge = 0;
  std::vector<stLedgerPayment> payments;
  int64_t llTotal = 0, llChange = 0;
  std::array<std::string, 4> consumer;
  std::string sOperator;
  std::vector<std::string> textLines;
  bool bCancelled = false;
  int iCancelOperation = -1;       // cancellation document: 0 coupon, 8 voucher, 24 reversal
  int iReport = 0;                 // management report number
  // Default generation: a credit voucher the reader skips as already read, its head date and
  // time not following the newest voucher's; it steps no counter and books nothing.
  bool bSkipped = false;
  // Coupon: each tax rate's share of the subtotal discount and surcharge (rates in the order of
  // stLedgerTotals::rateCodes) as the coupon ended.
  std::array<int64_t, 26> rateDiscountShares{}, rateSurchargeShares{};
};

struct stLedgerTotals {
  int64_t llGross = 0, llCanT = 0, llCanS = 0, llDt = 0, llDs = 0, llAt = 0, llAs = 0, llIss = 0,
          llNet = 0, llNfCancellations = 0, llNfDiscounts = 0, llNfSurcharges = 0, llChange = 0,
          llGt = 0;
  std::array<std::string, 26> rateCodes;
  std::array<int, 26> rates{};
  std::array<int64_t, 26> running{};  // entries 20-25: F1 I1 N1 FS1 IS1 NS1
  std::array<int64_t, 20> means{};
  std::array<int64_t, 20> totalizers{};
  std::array<int, 20> totalizerUses{};
  std::array<int, 20> reportCounts{};
  stLedgerCounters counters;
};

struct stLedgerReading {
  int iKind = 0;  // kDocLeituraX or kDocReducaoZ
  int iMovementDay = 0;
  int iReduction = 0;  // the reduction reported: reductions made before a Z, or the Z's own
  stLedgerTotals totals;
};

// A range of fields the builder wrote, for the tests that damage each of its bytes: an
// identification record's body (behind its template), a counter block (1862, its template
// included), an item's head (flags, tax code, unit and code, up to its description), generation
// 4's cancellation data block (1955, its template included) and a configuration record between
// documents (1923, behind its template, up to its end template).
enum class eMfdSpan { kEcfIdentification, kUserIdentification, kCounters, kItemHead, kCancellationBlock,
                      kConfigurationRecord };
struct stMfdSpan {
  eMfdSpan eKind;
  uint64_t llOffset = 0;  // file offset of its first byte
  uint64_t llLength = 0;
};

struct stMfdLedger {
  std::vector<stLedgerDocument> documents;
  std::vector<stLedgerReading> readings;
  std::vector<stMfdSpan> spans;
};

// A document's date and time. A default-generation stamp carries its date explicitly when
// bExplicitDate is set or when it lies outside movement date + 0..3.
struct stMfdStamp {
  int iDay = 0;
  int iSeconds = 0;
  bool bExplicitDate = false;
};

// The reading values at the end of readings, day openings and interventions.
struct stReadingValues {
  uint32_t uOperating = 3600, uEmitting = 600;
  uint16_t usNotIssued = 0, usReductionsLeft = 2000;
};
// A programming report inside a Relatório Gerencial: 1723 means (iValue: linked), 1724 rate
// (iNumber 1: ICMS, iValue: rate), 1725 summer time (iValue), 1727 totalizer, 1729 report,
// 1883 operator (sName), 1901 user logo (generation 3: iValue).
struct stProgramming {
  uint16_t usTemplate = 0;
  std::string sName;
  int iNumber = 0;
  int iValue = 0;
};
// An entry of a generation 3 text table: key and text as stored (code page 850).
struct stTextEntry {
  uint16_t usKey;
  std::string sText;
};

class CMfdDumpBuilder {
 public:
  // Writes into memory.
  CMfdDumpBuilder(eMfdGeneration eGen, stMfdConfig config = {});
  // Streams into a file; memory use stays bounded whatever the size written.
  CMfdDumpBuilder(eMfdGeneration eGen, const std::string& sPath, stMfdConfig config = {});
  CMfdDumpBuilder(const CMfdDumpBuilder&) = delete;
  CMfdDumpBuilder& operator=(const CMfdDumpBuilder&) = delete;

  // Flushes and closes the file; false when any write failed.
  bool Finish();
  // The bytes written (memory mode), or those not yet flushed (file mode).
  const Bytes& Data() const { return m_sink.Data(); }
  uint64_t Size() const { return m_sink.Size(); }
  const stMfdLedger& Ledger() const { return m_ledger; }
  stMfdLedger& Ledger() { return m_ledger; }
  // False: documents and readings are not kept in the ledger (large dumps).
  void KeepLedger(bool bKeep) { m_bKeepLedger = bKeep; }
  stMfdConfig& Config() { return m_config; }
  const stMfdConfig& Config() const { return m_config; }
  // The running total of the coupon or voucher being written.
  int64_t Subtotal() const { return m_llSubtotal; }
  // What a coupon's subtotal discount falls on: the running total, or the live ICMS items when
  // the configuration allows no discount on ISSQN.
  int64_t DiscountBase() const;
  // The linked payments of the last coupon or voucher (what its credit vouchers refer to), as
  // payment reversals leave them (means 0: an entry a reversal took out of the linked means).
  const std::vector<stLedgerPayment>& LastLinkedPayments() const { return m_lastLinkedList; }
  const std::vector<stLedgerPayment>& LastPayments() const { return m_lastPayList; }
  const stLedgerCounters& Counters() const { return m_counters; }
  // Starts from a printer's counters (CRZ is the reduction the day will close); the next
  // configuration block carries them.
  void SetCounters(const stLedgerCounters& counters) { m_counters = counters; }
  const stLedgerTotals& Totals();
  int MovementDay() const { return m_iMovementDay; }
  eMfdGeneration Generation() const { return m_eGen; }

  // --- Raw insertion ---
  CMfdDumpBuilder& Raw(std::string_view bytes);
  CMfdDumpBuilder& Template(uint16_t usTemplate);
  CMfdDumpBuilder& Le(uint64_t llValue, int iBytes);
  CMfdDumpBuilder& Text(std::string_view sWin1252);
  // Overwrites bytes already written at a dump offset (not yet flushed in file mode).
  CMfdDumpBuilder& Override(uint64_t llOffset, std::string_view bytes);

  // --- File forms ---
  // "MF" or "SF" header: cPrefix 'M' or 'S', version 0..999, range letter 'D', 'R' or 'C'
  // (another letter writes only the seven bytes up to it).
  CMfdDumpBuilder& FileHeader(char cPrefix, int iVersion, char cRange, int iFrom = 1, int iTo = 1);
  // The 108-byte "QVVVB" header; cTypeDigit is byte 107 (the table layout, "3": long table only).
  CMfdDumpBuilder& Gen3Header(char cTypeDigit, int iFirstCoo = 0, int iLastCoo = 0);
  // An "SF" generation 3 start: "SF" followed by the rest of the 108-byte header.
  CMfdDumpBuilder& Gen3CacheHeader(char cTypeDigit);
  CMfdDumpBuilder& EndKO() { return Raw("KO"); }
  CMfdDumpBuilder& EndZeros() { return Raw(Bytes(2, '\0')); }
  CMfdDumpBuilder& EndErased() { return Raw("\xFF\xFF"); }
  // The day trailer for the GT and last COO written so far (bRight) or a wrong one.
  CMfdDumpBuilder& DayTrailer(bool bRight = true);
  // Generation 3 text tables: entries of 2-byte key, text and NUL.
  CMfdDumpBuilder& TextTables(const std::vector<stTextEntry>& longTable,
                              const std::vector<stTextEntry>& shortTable, bool bLongOnly,
                              std::string_view unreadTwo = std::string_view("\0\0", 2));
  // The 404-byte (or 674-byte with bLongOnly) trailer of a whole generation 3 dump.
  CMfdDumpBuilder& Gen3Trailer(bool bLongOnly);
  // The tables of the keyed item blocks written so far (and any short texts added).
  CMfdDumpBuilder& KeyedTextTables(bool bLongOnly);
  // The keyed item blocks written so far, as the long table holds them.
  const std::vector<stTextEntry>& KeyedLongTexts() const { return m_longTexts; }
  void AddShortText(uint16_t usKey, std::string sText) { m_shortTexts.push_back({usKey, sText}); }

  // --- Identification and configuration ---
  CMfdDumpBuilder& EcfIdentification(stMfdStamp stamp);
  CMfdDumpBuilder& UserIdentification(stMfdStamp stamp);
  // The configuration block (the end template is the document's own).
  CMfdDumpBuilder& ConfigurationBlock(bool bForReduction = false);
  // Generation 3 configuration event between documents.
  CMfdDumpBuilder& ConfigurationEvent(uint16_t usEnd = 1924);
  CMfdDumpBuilder& DayOpening(stMfdStamp start, stMfdStamp end, stReadingValues values = {});
  CMfdDumpBuilder& InterventionEntry(stMfdStamp start, stMfdStamp end,
                                     stReadingValues values = {});
  CMfdDumpBuilder& InterventionExit(stMfdStamp start, stMfdStamp end,
                                    stReadingValues values = {});
  CMfdDumpBuilder& LeituraX(stMfdStamp start, stMfdStamp end, stReadingValues values = {});
  CMfdDumpBuilder& ReducaoZ(stMfdStamp start, stMfdStamp end, stReadingValues values = {});
  CMfdDumpBuilder& LeituraMemoriaFiscal(stMfdStamp start, stMfdStamp end);

  // --- Device events (lead-in: 0 none, 1 a repeated 1902, 2 the value 1 and 1902, 3 the
  // value 0 and 1902, which only the default generation skips) ---
  CMfdDumpBuilder& PowerFailure(int iDay, int iSeconds, int iLeadIn = 0);
  CMfdDumpBuilder& HardwareBlock(uint8_t ucCause, uint32_t uCode, std::string_view sText4,
                                 uint32_t uValue);
  CMfdDumpBuilder& Recovery(uint8_t ucState);

  // --- Cupom Fiscal ---
  CMfdDumpBuilder& BeginCupom(stMfdStamp start);
  CMfdDumpBuilder& Item(const stMfdItem& item);
  // Generation 3: the last item sold again (1943), booked like it.
  CMfdDumpBuilder& RepeatItem();
  // Item adjustment of the last item (generation 3: names the item by number).
  CMfdDumpBuilder& ItemAdjustment(bool bSurcharge, bool bPercent, int64_t llValue,
                                  int iItem = 0);
  CMfdDumpBuilder& CancelItemAdjustment(bool bSurcharge, int iItem = 0);
  // Whole item: iForm 0 by sub-code 4 (last item, generation 3 any), 1 by number (1859, 1860,
  // or the 2-byte form), 2 forcing the 2-byte form.
  CMfdDumpBuilder& CancelItem(int iItem, int iForm = 1);
  // Partial cancellation of iQuantity (quantity decimals of the item).
  CMfdDumpBuilder& CancelItemPart(int iItem, int64_t llQuantity);
  CMfdDumpBuilder& SubtotalAdjustment(bool bSurcharge, bool bPercent, int64_t llValue);
  CMfdDumpBuilder& CancelSubtotalAdjustment(bool bSurcharge);
  CMfdDumpBuilder& Payment(int iMeans, int64_t llAmount);
  CMfdDumpBuilder& Consumer(const std::array<std::string, 4>& lines, uint8_t ucPositionMark = 1);
  CMfdDumpBuilder& Operator(std::string_view sText);
  // A text line (Windows-1252). Generation 3: each MfdShortTextRef in it is written as given
  // and the ledger records the line with its references replaced by the short texts added so
  // far, as the reader expands them (none in a layout "3" file or before the tables are loaded).
  CMfdDumpBuilder& TextLine(std::string_view sText);
  CMfdDumpBuilder& CancelCupom();   // 1858 sub-code 8; then EndCupom
  CMfdDumpBuilder& EndCupom(stMfdStamp end, bool bExtraCoupon = false);

  // --- Comprovante Não-Fiscal ---
  CMfdDumpBuilder& BeginNaoFiscal(stMfdStamp start);
  CMfdDumpBuilder& NfItem(int iTotalizer, int64_t llAmount);
  CMfdDumpBuilder& NfItemAdjustment(bool bSurcharge, bool bPercent, int64_t llValue, int iItem = 0);
  CMfdDumpBuilder& NfCancelItemAdjustment(bool bSurcharge, int iItem = 0);
  CMfdDumpBuilder& NfCancelItem(int iItem = 0);  // 0: the last item by sub-code 4
  CMfdDumpBuilder& CancelNaoFiscal();              // sub-code 8; then EndNaoFiscal
  CMfdDumpBuilder& EndNaoFiscal(stMfdStamp end);
  // Payments, subtotal adjustments, consumer, operator and text lines: the Cupom methods.

  // --- Credit or debit voucher of the last document's linked payment iLinked (1-based) ---
  // Written whatever its time; in the default generation one whose start does not follow the
  // newest voucher's is recorded as skipped (stLedgerDocument::bSkipped).
  CMfdDumpBuilder& CreditVoucher(stMfdStamp start, stMfdStamp end, int iLinked, int iInstalments,
                                 const std::vector<std::string>& lines, int iCopies = 0);
  // Generation 3: a new voucher for the same payment (kind 2), which prints the lines of the
  // vouchers since the coupon again before its own. The default generation has no such kind
  // and writes a plain voucher.
  CMfdDumpBuilder& CreditVoucherAgain(stMfdStamp start, stMfdStamp end, int iLinked, int iInstalments,
                                      const std::vector<std::string>& lines);
  // Reversal of the voucher that is iDistance documents back.
  CMfdDumpBuilder& CreditVoucherReversal(stMfdStamp start, stMfdStamp end, int iLinked,
                                         int iDistance);

  // --- Relatório Gerencial of report r (1-based), with an optional programming report ---
  CMfdDumpBuilder& Gerencial(stMfdStamp start, stMfdStamp end, int iReport,
                             const std::vector<std::string>& lines, stProgramming prog = {});

  // --- Cancellations of the last document, and payment reversals ---
  CMfdDumpBuilder& CancelLastCupom(stMfdStamp start, stMfdStamp end);
  CMfdDumpBuilder& CancelLastNaoFiscal(stMfdStamp start, stMfdStamp end);
  // llAmount < 0: the whole amount of the source means in the last document.
  CMfdDumpBuilder& PaymentReversal(stMfdStamp start, stMfdStamp end, int iFrom, int iTo,
                                   int64_t llAmount = -1);

 private:
  struct stRate {
    std::string sCode;
    int iRate = 0;
    int64_t llDocBase = 0, llDocDisc = 0, llDocSurch = 0, llShareDisc = 0, llShareSurch = 0;
    int64_t llSpreadDisc = 0, llSpreadSurch = 0;  // what is still to spread over the items
  };
  struct stSlot {
    int iTotalizer = 0;  // 0-based
    int64_t llNet = 0, llDisc = 0, llSurch = 0, llShareDisc = 0, llShareSurch = 0;
  };

  bool Gen3() const { return m_eGen == eMfdGeneration::Gen3; }
  void Put(std::string_view bytes);
  // The bytes from llFrom up to llTo (0: all written since), as a span of the ledger.
  void AddSpan(eMfdSpan eKind, uint64_t llFrom, uint64_t llTo = 0);
  void EndStamp(int iDocTemplate, const stMfdStamp& stamp, uint8_t ucExtraFlags = 0);
  void ReadingEnd(int iDocTemplate, const stMfdStamp& end, const stReadingValues& v);
  void StepHeader(int iKind);
  void NewDocument(int iKind, const stMfdStamp& start);
  void CloseDocument(const stMfdStamp& end);
  void ResetRates();
  int RateIndex(const std::string& sCode) const;
  static bool IsIss(const std::string& sCode);
  void ApportionCoupon(int64_t llAmount, int64_t llBase, int iKind, int64_t llPercent);
  void ApportionVoucher(int64_t llAmount, int64_t llBase, int iKind, int64_t llPercent);
  void BookRateShare(stRate& rate, int64_t llShare, int iKind);
  void SpreadOverItems(int iKind);
  void ReverseRates();
  void ClearDocumentRates();
  void AddPayment(int iMeans, int64_t llAmount);
  void DayReading(int iKind);
  void ClearDay();
  void CouponHeaderIfDue();
  void VoucherHeaderIfDue();
  void WriteItemReference(int iFirstTemplate, int iItem);
  bool VoucherRead(const stMfdStamp& head, int iHeadKind);
  CMfdDumpBuilder& WriteCreditVoucher(stMfdStamp start, stMfdStamp end, int iLinked, int iInstalments,
                                      const std::vector<std::string>& lines, int iCopies, bool bAgain);
  // A text line template, with its count byte when iCount >= 0, booked in the ledger.
  void WriteTextLine(std::string_view sText, int iCount);
  std::string ExpandShortTexts(Bytes sLine) const;
  Bytes ItemBlock(const stMfdItem& item) const;
  void BookItemSale(const stLedgerItem& item);
  int64_t NetValue(int64_t p, int64_t q, int qd, int pd, bool bRounding) const;

  eMfdGeneration m_eGen;
  stMfdConfig m_config;
  CMfdByteSink m_sink;
  int m_iHeaderVersion = 0;
  int m_iMovementDay = 0;
  bool m_bKeepLedger = true;
  stMfdLedger m_ledger;
  stLedgerCounters m_counters;
  stLedgerTotals m_totals;   // day accumulators
  std::array<stRate, 26> m_rates;
  stLedgerDocument m_doc;    // the document being written
  bool m_bInDoc = false;
  bool m_bHeaderDue = false;
  bool m_bTablesNeedEvent = false;
  // Cupom and voucher state.
  int64_t m_llSubtotal = 0, m_llPaySum = 0, m_llStoredChange = 0;
  int m_iPaymentsRead = 0;
  std::vector<stLedgerPayment> m_payList, m_linkedList;
  std::vector<stSlot> m_slots;  // slot 0 unused
  int m_iNextItem = 1;
  int64_t m_llLastItemQuantity = 0;  // the last item's quantity as written, for a repetition
  // The last coupon or voucher, for cancellations and credit vouchers.
  int m_iLastKind = 0;
  int64_t m_llLastTotal = 0, m_llLastChange = 0;
  std::vector<stLedgerPayment> m_lastPayList, m_lastLinkedList;
  std::vector<stSlot> m_lastSlots;
  int m_iLastDocCoo = 0;
  std::array<std::vector<int>, 20> m_voucherCoos;
  std::vector<std::string> m_voucherLines;  // the lines a new voucher for the same payment reprints
  // The newest credit voucher read (default generation), for the whole dump.
  int m_iLastVoucherDay = -1, m_iLastVoucherSeconds = -1;
  bool m_bSameTimeCopy = false;
  std::vector<stTextEntry> m_longTexts, m_shortTexts;
  char m_cLayout = '0';
};

// --- Seeded scenarios ---
struct stMfdDayOptions {
  int iMaxItems = 30;
  int iCoupons = 8;
  int iVouchers = 2;
  bool bReduction = true;  // false: the day ends without its Z
};
// A day of documents from a seed: day opening, coupons, vouchers, reports, cancellations,
// reversals, X readings, events and the Z. The movement day follows the last one written.
void MfdRandomDay(CMfdDumpBuilder& builder, uint64_t llSeed, int iDay, stMfdDayOptions opt = {});
// A whole dump of iDays days (header, identification, days, end marker; generation 3 tables).
void MfdRandomDump(CMfdDumpBuilder& builder, uint64_t llSeed, int iDays);
// Days until the size reaches llTargetBytes.
void MfdRandomDumpOfSize(CMfdDumpBuilder& builder, uint64_t llSeed, uint64_t llTargetBytes);

}  // namespace norvane::test
