// Synthetic detail-tape (MFD) dumps of generation 4 printers, written byte by byte from a
// scenario, with a ledger of every record written: its template, counters, day, file offset and
// length. The generation 4 parser is proven against these dumps, so this code is written from the
// format alone and shares nothing with it (it includes no header of mfd/); the byte encoders are
// those of the other generations' builder. See mfd4_dump_builder.md for the API in short.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/mfd_byte_sink.h"
#include "support/mfd_dump_builder.h"

namespace norvane::test {

// --- Format constants ---
constexpr int kMfd4HeaderSize = 108;
constexpr int kMfd4DayTrailerSize = 134;
constexpr int kMfd4PaymentMeans = 20, kMfd4Totalizers = 30, kMfd4Reports = 30, kMfd4Rates = 60,
              kMfd4DayAccumulators = 30, kMfd4Options = 12;
constexpr uint16_t kMfd4EndBase = 1148;      // a document's end template: 1148 + its template
constexpr uint16_t kMfd4BlockEnd = 1924;     // the end of a configuration record between documents
constexpr uint16_t kMfd4ConfigEvent = 1923, kMfd4PowerFailure = 1902, kMfd4HardwareBlock = 1903,
                   kMfd4Recovery = 1904, kMfd4Blocking = 1952;
constexpr const char* kMfd4InfoTag = "<InformacoesSobreArquivo>";

// The sub-templates of the configuration block.
enum eMfd4Sub : uint16_t {
  kMfd4SubVersion = 1877, kMfd4SubSoftware = 1880, kMfd4SubAdditionalMf = 1894, kMfd4SubGt = 1861,
  kMfd4SubCounters = 1862, kMfd4SubRates = 1863, kMfd4SubMeans = 1722, kMfd4SubDocFlag = 1725,
  kMfd4SubTotalizers = 1726, kMfd4SubReports = 1728, kMfd4SubOwner = 1882, kMfd4SubOperator = 1883,
  kMfd4SubDocOption = 1878, kMfd4Sub1897 = 1897, kMfd4SubMemory = 1900, kMfd4SubHeaderOption = 1901,
  kMfd4SubDayTotals = 1919, kMfd4SubMeansAmounts = 1920, kMfd4SubTotalizerAmounts = 1921,
  kMfd4SubReportCounts = 1922, kMfd4SubDecimals = 1947, kMfd4SubIm = 1948, kMfd4SubMovement = 1949,
  kMfd4SubSeparatedText = 1951, kMfd4SubDocValue = 1956, kMfd4SubOptions = 1964, kMfd4SubFailedSwaps = 1965,
  kMfd4SubRateTotals = 1966, kMfd4SubUser = 1967, kMfd4Sub2147 = 2147,
};
// Every one, in the order a block writes them by default, but 1948 (the IM, which also allows
// the discount on ISSQN rates whatever the owner sub-template said).
extern const std::vector<uint16_t> kMfd4BlockSubTemplates;

// --- Scenario values ---
struct stMfd4Stamp {
  int iDay = 0;      // days since 2000-01-01
  int iSeconds = 0;  // since midnight
};

// A programmable tax rate: the symbol byte (97 to 126: an ICMS rate "T" + the byte; any other
// nonzero byte: an ISSQN rate "S" + the byte) and the rate in hundredths of a percent.
struct stMfd4Rate {
  char cSymbol = 0;
  uint16_t usRate = 0;
};

// What the identification records and the configuration block carry (texts in Windows-1252,
// written in code page 850).
struct stMfd4Config {
  // ECF identification (template 12) and its configuration sub-templates 1877, 1880, 1894.
  std::string sVersionText = "01.00.01";
  char cVersionChar = 'A';  // the character behind the version text's terminator
  std::string sSerial = "KO000000000000000004";
  std::string sModel = "RQ-N550G";
  std::string sBrand = "KORVA";
  std::string sType = "ECF-IF";
  std::array<int, 3> version = {1, 0, 1};
  stMfd4Stamp install = {8766, 36000};  // 2024-01-01 10:00:00
  uint8_t ucMfAdditional = 0;
  // User identification (template 13) and 1967, 1947, 1948.
  std::string sCnpj = "11.222.333/0001-81", sIe = "123456789", sIm = "", sText4 = "", sText5 = "";
  std::string sGtWord = "ABCDEFGHIJ";  // the letters standing for 0 to 9 in the coded total
  int iPriceDecimals = 2, iQuantityDecimals = 3;
  bool bRounding = false;
  uint16_t usUserNumber = 1;
  // Owner (1882), operator (1883) and the other configuration values.
  std::array<std::string, 5> owner = {"EMPRESA TESTE LTDA", "LOJA TESTE", "RUA A 1", "CENTRO", "CIDADE"};
  bool bIssDiscount = false;
  std::array<bool, kMfd4Options> options{};   // 1882 between documents, and 1964
  std::string sEcfNumber = "001", sStoreNumber = "0001", sOwnerText3 = "";
  std::string sOperator = "OPERADOR 1";
  std::string sDocOption = "";        // 1878: at most 3 characters in a 4-byte field
  std::string sSeparatedText = "";    // 1951
  uint8_t ucDocFlag = 0;              // 1725
  uint8_t ucMemory = 0;               // 1900: bit 0x02 the detail-tape memory is near full
  uint8_t ucHeaderOption = 0;         // 1901
  uint8_t uc1897 = 0, uc2147 = 0;     // read and skipped
  std::array<uint8_t, 32> docValue{}; // 1956
  uint16_t usFailedSwaps = 0;         // 1965
  // Tables.
  std::vector<std::string> means = {"Dinheiro", "Cheque", "Cart\xE3o Cr\xE9" "dito"};
  std::vector<bool> meansLinked = {false, false, true};  // entry 0 never is
  std::vector<std::string> totalizers = {"Sangria", "Fundo de Troco", "Recebimento"};
  std::vector<int> totalizerKinds = {2, 1, 1};  // 0 to 3
  std::vector<std::string> reports = {"Configura\xE7\xE3o", "Geral"};
  std::vector<stMfd4Rate> rates = {{'a', 1800}, {'b', 1200}, {'C', 500}};
  // The sub-templates a configuration block writes, in order.
  std::vector<uint16_t> subTemplates = kMfd4BlockSubTemplates;
};

// The accumulated amounts a configuration block carries (cents).
struct stMfd4Totals {
  int64_t llGt = 0;  // the grand total, written as (llGt / 10^14, llGt % 10^14)
  std::array<int64_t, kMfd4DayAccumulators> day{};     // 1919
  std::array<int64_t, kMfd4PaymentMeans> means{};      // 1920
  std::array<int, kMfd4Totalizers> totalizerCounts{};  // 1921
  std::array<int64_t, kMfd4Totalizers> totalizers{};   // 1921
  std::array<int, kMfd4Reports> reportCounts{};        // 1922
  std::array<int64_t, kMfd4Rates> rates{};             // 1966
};

// The printer's counters as the stream gives them: COO is the last document's, CRZ the
// reduction the movement belongs to (a block carries CRZ - 1, the reductions made).
struct stMfd4LedgerCounters {
  int iCoo = 0, iCrz = 1, iCro = 0, iGnf = 0, iCcf = 0, iGrg = 0, iCfCancellations = 0, iCfd = 0,
      iCdc = 0, iNcn = 0, iCfc = 0, iFailedSwaps = 0, iCer = 0;
  int iFirstCoo = 1;      // of the day
  int iLastFiscalCoo = 0; // of the last document of kind 1, 2, 7 or 8
};

// The closing values of a reading or intervention report, as written.
struct stMfd4ReadingValues {
  uint32_t uOperating = 3600;   // seconds
  uint32_t uEmitting = 600;     // seconds issuing fiscal documents
  uint16_t usNotIssued = 0;     // credit or debit vouchers not issued
  uint16_t usReductionsLeft = 2000;
  uint16_t usMemoryLeft = 9000; // hundredths of a percent
};

// --- Ledger ---
// Document kinds (selection of the mirror and XML outputs); -1 for a record that is no document.
enum eMfd4Kind { kKind4None = -1, kKind4Reading = 0, kKind4Cupom = 1, kKind4NaoFiscal = 2,
                 kKind4Gerencial = 3, kKind4Credito = 4, kKind4ReducaoZ = 5, kKind4CancelCupom = 6,
                 kKind4CancelNaoFiscal = 7, kKind4LeituraMf = 8 };

// --- Cupom Fiscal (mfd4_dump_coupon.cpp, mfd4_dump_coupon_ledger.cpp) ---
constexpr int kMfd4TaxEntries = 79;  // 60 programmable rates, F1 to NS3, one empty entry
constexpr int kMfd4MaxItems = 999;   // an item numbered above this ends the coupon unread

// How an item's product code is written: text, packed digits, or "789" and packed digit pairs.
enum class eMfd4Code { kText, kPacked, k789 };

// An item as the scenario sells it. Quantity and price are in units of the decimals in force
// (the defaults, or those of iDecimalsByte).
struct stMfd4Item {
  std::string sCode = "1";            // digits for the packed forms ("789" included for k789)
  eMfd4Code eForm = eMfd4Code::kText;
  std::string sDescription = "ITEM";  // Windows-1252
  std::string sUnit;                  // up to 3 characters; none when empty
  char cRate = 'a';                   // the rate's symbol byte, when iFixedByte < 0
  int iTaxBytes = 2;                  // the tax part's length with a rate letter (2 to 7; 0: none)
  int iFixedByte = -1;                // 0 to 255: a fixed symbol's tax byte (tax length 1)
  bool bLineForm1 = false;            // bit 7 of the description's first byte
  int64_t llQuantity = 1000, llUnitPrice = 100;
  uint16_t usTemplate = 0;            // 0: the smallest template that holds the amounts
  int iKey = -1;                      // -1: the text inline; else its key in the long table
  int iDecimalsByte = -1;             // 0 to 7: a 1947 right after the item
};

stMfd4Item Mfd4Item(std::string sCode, std::string sDescription, int64_t llQuantity, int64_t llUnitPrice,
                    eMfd4Code eForm = eMfd4Code::kText);
// An item described "PRODUTO <code>" on the rate of symbol letter cRate.
stMfd4Item Mfd4Sold(const char* szCode, int64_t llQuantity, int64_t llPrice, char cRate = 'a');

// An item of the coupon's ledger, numbered from 1; a number beyond the items sold names an
// empty record (no code), which an adjustment or cancellation may still change.
struct stMfd4LedgerItem {
  int iNumber = 0;
  std::string sCode, sDescription, sUnit, sSymbol;  // description in Windows-1252
  int iLineForm = 2;
  int64_t llQuantity = 0, llUnitPrice = 0;
  int iQuantityDecimals = 3, iPriceDecimals = 2;
  bool bRounding = false;
  std::string sMirrorTax, sXmlTax, sCotepeCode;     // "T18,00%", "T18,00", "01T1800"
  int64_t llTotal = 0, llNet = 0, llDiscount = 0, llSurcharge = 0, llApportionedDiscount = 0,
          llApportionedSurcharge = 0, llCancelledAmount = 0;
  bool bNetSet = false, bCancelled = false;
  bool bCancelledAlone = false;  // by an item cancellation, not by its coupon's
  // As the item's own record carried them, before its adjustments and cancellations (the mirror's
  // item line, the quantity of E15 and R05); the quantity its partial cancellations took.
  int64_t llSoldQuantity = 0, llSoldTotal = 0, llCancelledQuantity = 0;
};

struct stMfd4LedgerPayment {
  int iMeans = 0;          // as written, counted from 1 (0 or above 20: no means)
  int64_t llAmount = 0;
  bool bRecorded = false;  // one of the first 51: staged and booked to its means
  bool bLinked = false;    // also among the first 50 on a linked means (a credit voucher may name it)
};

// A tax-rate entry as the coupon arithmetic keeps it.
struct stMfd4TaxEntry {
  std::string sSymbol;
  int iRate = 0;
  int64_t llDayTotal = 0, llDocTotal = 0, llDocDiscounts = 0, llDocSurcharges = 0,
          llDocSubtotalDiscount = 0, llDocSubtotalSurcharge = 0, llKeptSubtotalSurcharge = 0,
          llKeptSubtotalDiscount = 0, llPendingDiscount = 0, llPendingSurcharge = 0;
};

// What one Cupom Fiscal wrote and how it adds up.
struct stMfd4Coupon {
  bool bInDayOpening = false, bHeaderSent = false, bCustomerAfterHeader = false, bCancelled = false,
       bExtraCoupon = false;
  uint8_t ucFlags = 0, ucEndFlags = 0;
  int iCoo = 0;                         // taken at its header (0: none sent)
  std::vector<stMfd4LedgerItem> items;  // items[i] is item i + 1
  int64_t llSubtotal = 0;               // the running subtotal as the coupon ended
  int64_t llSubtotalShown = -1;         // the Subtotal record's value; -1: none sent
  int64_t llSubtotalDiscount = 0, llSubtotalSurcharge = 0, llDiscountPercent = 0, llSurchargePercent = 0;
  int64_t llCancelledSurcharge = 0;
  char cDiscountForm = 'V', cSurchargeForm = 'V', cAdjustmentOrder = 0;
  std::vector<stMfd4LedgerPayment> payments;  // every payment shown
  int64_t llTotal = 0;        // the subtotal at the first payment (the Total record)
  int64_t llPaid = 0;         // the paid sum (the Sum record with two payments or more)
  int64_t llChange = 0;       // the payment block's change
  int64_t llChangeShown = 0;  // the Change record's value; 0: none
  int64_t llDocDiscount = 0, llDocSurcharge = 0;  // the payment block's, as the coupon ended
  std::array<std::string, 4> customer;  // Windows-1252, cut to 59 characters
  int iCustomerFlag = 0;
  std::string sOperator;                 // cut to 47 characters
  std::vector<std::string> freeText;     // every line kept (at most 16), cut to 63 characters
  std::string sSeparatedText;            // cut to 84 characters
  Bytes sValue1953, sValue1956;          // raw bytes
  std::vector<int> events;               // the templates of the events inside the coupon
  stMfd4ReadingValues dayOpeningValues;  // the 14 bytes that close a day opening
};

// --- Cancellations and the payment reversal (mfd4_dump_cancellation.cpp) ---
// The form of a cancellation document (template 9) besides its kind.
struct stMfd4CancellationForm {
  uint8_t ucFlags = 0, ucEndFlags = 0;  // bits 3 and 4 of the start flags are the kind's own
  uint16_t usLead = 1955;     // right after the start: 1883 (sOperator), 1955, 1956 (sValue1956), 0 none
  std::string sOperator;
  bool bDataBlock = true;     // the 1955 of the cancelled document, in the lead or in the body
  int iReprints = 0;          // the reprint count the 1955 carries
  Bytes sValue1953;           // 22 bytes when given; b1954: written as 1954 with 3 bytes more
  bool b1954 = false;
  Bytes sValue1956;           // 32 bytes when given (the lead's, or in the body)
  std::vector<std::string> freeText;
  uint16_t usFreeTextTemplate = 1993;
  bool bSnapshot = false;     // the printer's configuration block inside, the corrected totals in it
};

// A voucher slot and the voucher a cancellation of the last Comprovante Não-Fiscal takes back.
struct stMfd4CancelledVoucherSlot {
  int iTotalizer = 0;  // from 0; outside 0 to 29 it moves no totalizer
  int64_t llAmount = 0, llItemDiscount = 0, llItemSurcharge = 0, llShareDiscount = 0, llShareSurcharge = 0;
};
struct stMfd4CancelledVoucher {
  int iCoo = 0, iGnf = 0;
  int64_t llTotal = 0, llDiscount = 0, llChange = 0;
  std::vector<stMfd4CancelledVoucherSlot> slots;  // slot 1 first
  std::vector<stMfd4LedgerPayment> payments;      // the recorded ones are taken back
};

// What a cancellation record did.
struct stMfd4CancellationLedger {
  uint8_t ucType = 0;            // 0x00 the last coupon, 0x08 the last voucher, 0x18 a payment reversal
  int iCoo = 0, iCcf = 0, iGnf = 0;  // the cancelled document's, as the mirror names it
  int64_t llTotal = 0, llDiscount = 0;
  int iReprints = 0;
  int iFrom = 0, iTo = 0;        // a reversal: the means given up and taken, as written (from 1)
  int64_t llMoved = 0;           // the amount moved: as written, or every payment of iFrom
  bool bAmountWritten = false;
  bool bSnapshot = false;
  bool bBooked = false;          // the day's totals moved (no snapshot took them; a reversal named its means)
};

// --- Comprovante Não-Fiscal and credit or debit voucher (mfd4_dump_voucher*.cpp) ---
constexpr int kMfd4VoucherSlots = 500;        // items 1 to 499; slot 0 never holds one
constexpr int kMfd4VoucherSharedSlots = 200;  // slots 1 to 199 take shares of a subtotal adjustment

// A slot of the voucher's share table: an item, or every item of one totalizer once merged.
struct stMfd4VoucherSlot {
  bool bUsed = false;  // written by an item (or moved here by a merge)
  int iTotalizer = 0;  // from 0; -1 for an item whose number named no totalizer
  int64_t llAmount = 0, llItemDiscount = 0, llItemSurcharge = 0, llShareDiscount = 0, llShareSurcharge = 0;
};
struct stMfd4VoucherItem {
  int iNumber = 0;
  int iTotalizer = 0;   // as written, from 1
  std::string sName;    // the totalizer's name; empty for a number that names none
  int iCount = 0;       // the totalizer's count after the item (0: names none)
  int64_t llAmount = 0; // as sold
};
// What one Comprovante Não-Fiscal wrote and how it adds up.
struct stMfd4Voucher {
  bool bInDayOpening = false, bHeaderSent = false, bCustomerAfterHeader = false, bCancelled = false;
  uint8_t ucFlags = 0, ucEndFlags = 0;
  std::vector<stMfd4VoucherItem> items;  // every item written, in order
  std::vector<stMfd4VoucherSlot> slots;  // the share table as the voucher ended (kMfd4VoucherSlots)
  int64_t llTotal = 0;                   // the running total as the voucher ended
  int64_t llSubtotalShown = -1;          // the Subtotal record's value; -1: none sent
  int64_t llSubtotalDiscount = 0, llSubtotalSurcharge = 0, llDiscountPercent = 0, llSurchargePercent = 0;
  int64_t llCancelledSurcharge = 0;
  char cDiscountForm = 'V', cSurchargeForm = 'V', cOrder = 0;
  std::vector<stMfd4LedgerPayment> payments;  // every payment shown
  int64_t llTotalShown = -1;  // the Total record at the first payment; -1: none
  int64_t llPaid = 0, llChange = 0;
  std::vector<std::pair<int, int64_t>> linked;  // linked payments: means from 0, amount
  std::array<std::string, 4> customer;
  int iCustomerFlag = 0;
  std::vector<std::string> freeText;  // the lines held as the voucher ended
  stMfd4ReadingValues dayOpeningValues;
};
// A further printed copy of a credit voucher (1160).
struct stMfd4CreditCopy {
  uint8_t ucFlags = 0;
  stMfd4Stamp first, second;
  uint8_t ucKind = 3;  // 3: its own stamps and the next copy number; 4: the kind-4 flag
};
struct stMfd4CreditLine {
  uint16_t usTemplate = 1993;  // 1993 to 2145
  uint8_t ucCount = 1;
  std::string sText;           // as stored (code page 850)
};
// A Comprovante de Crédito ou Débito as written, and what the ledger makes of it.
struct stMfd4Credit {
  uint8_t ucKind = 0;         // 0 first voucher of the payment, 1 reprint, 2 further voucher
  uint16_t usLinked = 1;      // the last coupon's linked payment, from 1
  uint8_t ucInstalments = 1;
  uint32_t uValue = 0;        // a reprint: the reprinted voucher's COO
  std::string sOperator;      // a 1883 when not empty
  std::vector<stMfd4CreditLine> lines;
  std::vector<stMfd4CreditCopy> copies;
  uint8_t ucFlags = 0, ucEndFlags = 0;
  // The ledger's: the linked payment's means (from 0, -1: none) and amount, the document it
  // belongs to, the voucher count, the amount a reprint shows, each printed copy's number and
  // the lines the store holds after it.
  int iMeans = -1;
  std::string sMeans;
  int64_t llLinked = 0;
  int iCouponCoo = 0;
  int64_t llCouponTotal = 0;
  int iVoucherCount = 0;
  int64_t llReprinted = 0;
  std::vector<int> copyNumbers;
  std::vector<std::string> storedLines;
};

struct stMfd4LedgerRecord {
  int iTemplate = 0;             // 1 to 13, 1902 to 1904, 1923 or 1952
  int iKind = kKind4None;
  uint64_t llOffset = 0;         // file offset of its template
  uint64_t llLength = 0;         // bytes from its template to the end of its body
  int iCoo = 0, iCrz = 0;        // the counters the record carries (after a document's header)
  int iMovementDay = 0;
  stMfd4Stamp start, end;        // a record without times: its day in start and end
  stMfd4LedgerCounters counters; // whole, after the header
  std::string sTitle;            // intervention reports: the title the record is printed with
  stMfd4ReadingValues values;    // intervention reports
  // Events and the blocking notice: the day and time of a power failure; cause, value, code and
  // status of a hardware block; the byte of a recovery or a blocking notice.
  uint32_t uCause = 0, uValue = 0, uStatus = 0;
  std::string sCode;
  uint8_t ucByte = 0;
  bool bInsideDocument = false;  // an event inside a document (kept before the document's own record)
  std::optional<stMfd4Coupon> coupon;  // template 1, or 8 on its coupon path
  // Readings, reports and the reduction (mfd4_dump_reports.cpp).
  std::optional<stMfd4Totals> reportTotals;  // the totals an X reading or a Z carried in its block
  int iReport = 0;                           // Relatório Gerencial: its report number as written
  int iReportCount = 0;                      // and that report's count after it (0: names no report)
  // Cancellations and the payment reversal (template 9).
  std::optional<stMfd4CancellationLedger> cancellation;
  // The Comprovante Não-Fiscal (template 2, or 8 on its voucher path) and the credit voucher (6).
  std::optional<stMfd4Voucher> voucher;
  std::optional<stMfd4Credit> credit;
};

// Where the text tables and the information block stand (file offsets), and their counts.
struct stMfd4TablesLedger {
  uint64_t llLongMarker = 0;   // the FF FF before the long table
  uint64_t llLongStart = 0, llLongLengthAt = 0, llSeparator = 0, llShortStart = 0,
           llShortLengthAt = 0;
  int32_t iLongLength = 0, iShortLength = 0;
  std::optional<uint64_t> llInfoBlock;
};

struct stMfd4Ledger {
  std::vector<stMfd4LedgerRecord> records;
  std::optional<stMfd4TablesLedger> tables;
  std::vector<stMfdSpan> spans;  // the field ranges the damage tests walk
};

// A text-table entry: key and text as stored (code page 850); bFiller puts the 4-byte filler
// (FF FF and two bytes) between key and text.
struct stMfd4TextEntry {
  uint16_t usKey = 0;
  std::string sText;
  bool bFiller = false;
};

// Departures from the tables' own form, for hostile files.
struct stMfd4TableForm {
  bool bLongMarker = true;                // the FF FF before the long table
  std::optional<int32_t> longLength;      // else the count of the entries' bytes
  std::optional<int32_t> shortLength;
  Bytes sFillerTail = Bytes(2, '\0');     // the two bytes behind a filler's FF FF
};

// --- Readings, reports and the reduction (mfd4_dump_reports.cpp) ---
// One programming line of a Relatório Gerencial, by its sub-template: 1723 ucByte (linked 1),
// ucNumber, sName; 1724 ucByte (1 ICMS), usValue (the rate); 1725 and 1901 ucByte; 1727 ucByte
// (the kind), ucNumber, sName; 1729 ucNumber, sName; 1883 sName (the operator); 1964 usValue
// (the totalizer bits). A line that names an entry changes the builder's config as the printer
// changes its tables.
struct stMfd4Programming {
  uint16_t usTemplate = 0;
  uint8_t ucByte = 0;
  uint8_t ucNumber = 0;
  std::string sName;
  uint16_t usValue = 0;
};
// A line of a report's text part: a text line (1993 to 2145, its count byte, the text as stored
// in code page 850), or with usTemplate 0 the raw bytes sRaw (events, 1951, 1956, hostile bytes).
struct stMfd4TextLine {
  uint16_t usTemplate = 1993;
  uint8_t ucCount = 1;
  std::string sText;
  std::string sRaw;
};
struct stMfd4Gerencial {
  int iReport = 1;  // 1-based, written as one byte
  std::vector<stMfd4Programming> programming;
  std::vector<stMfd4TextLine> lines;
  uint8_t ucFlags = 0, ucEndFlags = 0;
};

class CMfd4DumpBuilder {
 public:
  // Writes into memory.
  explicit CMfd4DumpBuilder(stMfd4Config config = {});
  // Streams into a file; memory use stays bounded whatever the size written.
  CMfd4DumpBuilder(const std::string& sPath, stMfd4Config config = {});
  CMfd4DumpBuilder(const CMfd4DumpBuilder&) = delete;
  CMfd4DumpBuilder& operator=(const CMfd4DumpBuilder&) = delete;

  // Flushes and closes the file; false when any write failed.
  bool Finish();
  // The bytes written (memory mode), or those not yet flushed (file mode).
  const Bytes& Data() const { return m_sink.Data(); }
  uint64_t Size() const { return m_sink.Size(); }
  const stMfd4Ledger& Ledger() const { return m_ledger; }
  void KeepLedger(bool bKeep) { m_bKeepLedger = bKeep; }
  stMfd4Config& Config() { return m_config; }
  const stMfd4Config& Config() const { return m_config; }
  stMfd4Totals& Totals() { return m_totals; }
  const stMfd4LedgerCounters& Counters() const { return m_counters; }
  void SetCounters(const stMfd4LedgerCounters& counters) { m_counters = counters; }
  int MovementDay() const { return m_iMovementDay; }
  void SetMovementDay(int iDay) { m_iMovementDay = iDay; }
  // The header's type digit is '3': the dump carries text tables and its configuration blocks
  // no accumulated amounts.
  bool TextTablesType() const { return m_cTypeDigit == '3'; }

  // --- Raw insertion ---
  CMfd4DumpBuilder& Raw(std::string_view bytes);
  CMfd4DumpBuilder& Template(uint16_t usTemplate);
  CMfd4DumpBuilder& Le(uint64_t llValue, int iBytes);
  CMfd4DumpBuilder& Text(std::string_view sWin1252);
  // Overwrites bytes already written at a file offset (not yet flushed in file mode).
  CMfd4DumpBuilder& Override(uint64_t llOffset, std::string_view bytes);
  // Raw bytes of one value up to the file offset (nothing when the dump is there already).
  CMfd4DumpBuilder& PadTo(uint64_t llOffset, char cByte = '\0');
  // Events between documents up to the file offset, so that the next record starts there: power
  // failures of 9, 11 or 13 bytes and recoveries of 3 (a gap of at least 13 bytes, or 0, 3, 6,
  // 9, 11 or 12 bytes). False when the gap cannot be filled so; nothing is written then.
  bool EventsTo(uint64_t llOffset, stMfd4Stamp stamp = {});

  // --- File forms ---
  // The 108-byte "ZEB-B" header; byte 107 is the type digit (any byte).
  CMfd4DumpBuilder& Header(char cTypeDigit = '4', int iFirstCoo = 0, int iLastCoo = 0);
  // A day file of the cache: "SF" and the rest of the header.
  CMfd4DumpBuilder& DayFileHeader(char cTypeDigit = '4');
  CMfd4DumpBuilder& EndKO() { return Raw("KO"); }
  CMfd4DumpBuilder& EndErased() { return Raw("\xFF\xFF"); }
  CMfd4DumpBuilder& EndZeros() { return Raw(Bytes(2, '\0')); }
  // The blocking notice (template 1952 and its code byte); the stream ends there.
  CMfd4DumpBuilder& BlockingNotice(uint8_t ucCode);
  // The 134-byte day trailer for the grand total and COO written so far (bRight) or with the
  // COO one further.
  CMfd4DumpBuilder& DayTrailer(bool bRight = true);
  // The long and the short text table (behind the stream's end).
  CMfd4DumpBuilder& TextTables(const std::vector<stMfd4TextEntry>& longTable,
                               const std::vector<stMfd4TextEntry>& shortTable,
                               const stMfd4TableForm& form = {});
  // The information block that may follow the tables, to the end of the file.
  CMfd4DumpBuilder& InfoBlock(std::string_view sInner = "<Versao>1</Versao>");

  // --- Identification and configuration ---
  CMfd4DumpBuilder& EcfIdentification(stMfd4Stamp stamp);
  // Also the movement day.
  CMfd4DumpBuilder& UserIdentification(stMfd4Stamp stamp);
  // The configuration block of the config's sub-templates (no end template). bBetweenDocuments:
  // inside a configuration record between documents, where the owner carries its options too.
  CMfd4DumpBuilder& ConfigurationBlock(bool bBetweenDocuments = false);
  // One sub-template of the block and its body, from the config, totals and counters.
  CMfd4DumpBuilder& SubTemplate(uint16_t usSub, bool bBetweenDocuments = false);
  // The grand total as its two parts: usHigh x 10^14 + llLow (beyond 64 bits with a large usHigh).
  CMfd4DumpBuilder& GrandTotalParts(uint16_t usHigh, uint64_t llLow);
  // A configuration record between documents (template 1923): it takes the next COO (no wrap).
  CMfd4DumpBuilder& ConfigurationEvent(uint16_t usEnd = kMfd4BlockEnd);
  // Intervention entry (template 10) and exit (11) reports, with their configuration block;
  // usEnd 0 ends the block with the report's own end template (1148 + its template).
  CMfd4DumpBuilder& InterventionEntry(stMfd4Stamp start, stMfd4Stamp end, stMfd4ReadingValues v = {},
                                      uint8_t ucFlags = 0, uint8_t ucEndFlags = 0, uint16_t usEnd = 0);
  CMfd4DumpBuilder& InterventionExit(stMfd4Stamp start, stMfd4Stamp end, stMfd4ReadingValues v = {},
                                     uint8_t ucFlags = 0, uint8_t ucEndFlags = 0, uint16_t usEnd = 0);

  // --- Events (between documents, or inside one once document records exist) ---
  // iLeadIn: 0 none, 1 a repeated 1902, 2 the value 1 and 1902.
  CMfd4DumpBuilder& PowerFailure(stMfd4Stamp stamp, int iLeadIn = 0, uint8_t ucSkipped = 0);
  CMfd4DumpBuilder& HardwareBlock(uint32_t uCause, uint32_t uValue, std::string_view sCode4, uint32_t uStatus);
  CMfd4DumpBuilder& Recovery(uint8_t ucByte);

  // --- Readings, reports and the reduction (mfd4_dump_reports.cpp) ---
  // X reading (template 5) with its configuration block and closing values.
  CMfd4DumpBuilder& XReading(stMfd4Stamp start, stMfd4Stamp end, stMfd4ReadingValues v = {}, uint8_t ucFlags = 0,
                             uint8_t ucEndFlags = 0);
  // Redução Z (template 3): its block counts the reduction (CRZ + 1), then the closing values; in
  // a type '3' dump only the flags and the start. The day's totals start again behind it.
  CMfd4DumpBuilder& ReductionZ(stMfd4Stamp start, stMfd4Stamp end, stMfd4ReadingValues v = {}, uint8_t ucFlags = 0,
                               uint8_t ucEndFlags = 0);
  // Relatório Gerencial (template 7): report number, programming lines, text part, end 1155.
  CMfd4DumpBuilder& Gerencial(stMfd4Stamp start, stMfd4Stamp end, const stMfd4Gerencial& report);
  // Printed Leitura da Memória Fiscal (template 4): sBody (sub-templates, raw) up to its end 1152.
  CMfd4DumpBuilder& FiscalMemoryReading(stMfd4Stamp start, stMfd4Stamp end, uint8_t ucFlags = 0,
                                        std::string_view sBody = {}, uint8_t ucEndFlags = 0);

  // --- Comprovante Não-Fiscal (mfd4_dump_voucher.cpp) and credit voucher (mfd4_dump_voucher_credit.cpp) ---
  // A voucher (template 2, its flag byte, start) or a day opening on its voucher path (template
  // 8, a flag byte without 0x04, start). The header goes out with the first sub-template but
  // 1857 (at once in a dump with text tables).
  CMfd4DumpBuilder& BeginVoucher(stMfd4Stamp start, uint8_t ucFlags = 0);
  CMfd4DumpBuilder& VoucherDayOpening(stMfd4Stamp start, uint8_t ucFlags = 0);
  // An item of totalizer iTotalizer (from 1; 0 or above 30 names none), 1867 to 1872.
  CMfd4DumpBuilder& VoucherItem(int iTotalizer, int64_t llAmount, int iAmountBytes = 0);
  // On item iItem through its reference (1906 to 1911, or 1912 to 1917 when bWide or above 255).
  CMfd4DumpBuilder& VoucherItemAdjustment(bool bSurcharge, bool bPercent, int64_t llValue, int iItem,
                                          bool bWide = false);
  CMfd4DumpBuilder& VoucherSubtotalAdjustment(bool bSurcharge, bool bPercent, int64_t llValue);
  // Whole item: 1859, 1860 (0: the form the number needs), or 1858 of kind 4.
  CMfd4DumpBuilder& VoucherCancelItem(int iItem, uint16_t usTemplate = 0);
  // 1858 of kind 0 or 1 with its target and its 1937.
  CMfd4DumpBuilder& VoucherCancelItemAdjustment(bool bSurcharge, int iItem);
  CMfd4DumpBuilder& VoucherCancelSubtotalAdjustment(bool bSurcharge);
  // A 1937 to 1942 of its own (kind 1 discount, 2 surcharge), on the last 1858's item.
  CMfd4DumpBuilder& VoucherAdjustmentCancellation(uint8_t ucKind, uint16_t usTemplate = 1937);
  CMfd4DumpBuilder& VoucherPayment(int iMeans, int64_t llAmount);
  CMfd4DumpBuilder& VoucherCustomer(const std::array<std::string, 4>& lines, uint8_t ucFlag = 1);
  CMfd4DumpBuilder& VoucherFreeText(std::string_view sText, uint16_t usTemplate = 1993);
  // 1858 of kind 8 and the end template.
  CMfd4DumpBuilder& CancelVoucher();
  // The end template (unless the cancellation wrote it), flags and end; a day opening's 14 bytes.
  CMfd4DumpBuilder& EndVoucher(stMfd4Stamp end, uint8_t ucFlags = 0, const stMfd4ReadingValues& dayOpening = {});
  // The voucher being written, or the last one.
  const stMfd4Voucher& Voucher() const;
  // Comprovante de Crédito ou Débito (template 6) for a linked payment of the last coupon or
  // voucher, its text lines, end 1154 and its further copies (1160).
  CMfd4DumpBuilder& CreditVoucher(stMfd4Stamp start, stMfd4Stamp end, const stMfd4Credit& voucher);
  // The linked payments a credit voucher may name now (means from 0, amount), in order.
  std::vector<std::pair<int, int64_t>> LinkedPayments() const;
  // The voucher being written, its share table and the credit vouchers' state (mfd4_dump_voucher_internal.h).
  struct stVoucherWork;

  // --- The frame the document records use ---
  // Opens a ledger record at the current offset; CloseRecord sets its length.
  void OpenRecord(int iTemplate, int iKind, stMfd4Stamp start);
  void CloseRecord(stMfd4Stamp end);
  // Steps the counters as a document of the kind does at its header.
  void StepDocumentCounters(int iKind);
  // The printer's writing of a document's start (flags, day, time) and of its end (the end
  // template, 1148 + the template unless usEnd is given, flags, day, time).
  void WriteStart(uint8_t ucFlags, stMfd4Stamp start);
  void WriteEnd(int iTemplate, uint8_t ucFlags, stMfd4Stamp end, uint16_t usEnd = 0);

  // --- Cupom Fiscal (mfd4_dump_coupon.cpp) ---
  // A coupon (template 1, its flags byte, start) or a day opening on its coupon path (template 8,
  // its flag byte with 0x04, start). The header goes out with the first sub-template but 1953.
  CMfd4DumpBuilder& BeginCupom(stMfd4Stamp start, uint8_t ucFlags = 0);
  CMfd4DumpBuilder& DayOpening(stMfd4Stamp start, uint8_t ucFlags = 0x04);
  CMfd4DumpBuilder& Item(const stMfd4Item& item);
  // The last item again (1943 to 1946), with an optional 1947 of its own.
  CMfd4DumpBuilder& RepeatItem(uint16_t usTemplate = 1943, int iDecimalsByte = -1);
  // On item iItem through a reference (1906 to 1911, or 1912 to 1917 when bWide or above 255),
  // or on the last item without one (iItem -1). A percentage is in hundredths of a percent.
  CMfd4DumpBuilder& ItemAdjustment(bool bSurcharge, bool bPercent, int64_t llValue, int iItem = -1,
                                   bool bWide = false);
  CMfd4DumpBuilder& SubtotalAdjustment(bool bSurcharge, bool bPercent, int64_t llValue);
  // 1858 of kind 0 or 1 with its target (1925 to 1930, or 1931 to 1936) and its 1937 to 1942.
  CMfd4DumpBuilder& CancelItemAdjustment(bool bSurcharge, int iItem, bool bWide = false);
  CMfd4DumpBuilder& CancelSubtotalAdjustment(bool bSurcharge);
  // A 1937 to 1942 of its own (kind 1 discount, 2 surcharge), acting on the last 1858's item.
  CMfd4DumpBuilder& AdjustmentCancellation(uint8_t ucKind, uint16_t usTemplate = 1937);
  // Whole item: 1859, 1860 or 1918 (0: the form the number needs), or 1858 of kind 4.
  CMfd4DumpBuilder& CancelItem(int iItem, uint16_t usTemplate = 0);
  // Part of an item (1884 to 1887 and 1888 to 1891) at the item's price and decimals.
  CMfd4DumpBuilder& CancelItemPart(int iItem, int64_t llQuantity, bool bRounding = false);
  CMfd4DumpBuilder& Payment(int iMeans, int64_t llAmount, int iAmountBytes = 0);
  CMfd4DumpBuilder& Customer(const std::array<std::string, 4>& lines, uint8_t ucFlag = 1);
  CMfd4DumpBuilder& CouponOperator(std::string_view sText);
  CMfd4DumpBuilder& FreeText(std::string_view sText, uint16_t usTemplate = 1993);
  CMfd4DumpBuilder& SeparatedText(std::string_view sText);
  CMfd4DumpBuilder& Value1953(const Bytes& value22);
  CMfd4DumpBuilder& Value1956(const Bytes& value32);
  // 1858 of kind 8, then the optional 1951 and 1956, then the end template (consumed unread).
  CMfd4DumpBuilder& CancelCupom(std::optional<std::string> separatedText = {},
                                std::optional<Bytes> value1956 = {});
  // The end template (unless the cancellation wrote it), trailer flags, end, and the
  // additional-coupon byte, or the 14 bytes of a day opening (the reading values).
  CMfd4DumpBuilder& EndCupom(stMfd4Stamp end, uint8_t ucFlags = 0, bool bExtraCoupon = false,
                             const stMfd4ReadingValues& dayOpening = {});
  // The coupon being written, or the last one.
  const stMfd4Coupon& Coupon() const;
  // The tax-rate table as the configuration blocks named it and the coupons booked it.
  const std::array<stMfd4TaxEntry, kMfd4TaxEntries>& TaxTable() const;
  // The long-table entries of the items written by key (for TextTables).
  const std::vector<stMfd4TextEntry>& ItemTexts() const;
  // --- Cancellations and the payment reversal (mfd4_dump_cancellation.cpp) ---
  // Template 9 right after the document it acts on. The last coupon cancelled: its rates, means
  // and change taken back out of the day, CCF and the count of cancelled coupons stepped.
  CMfd4DumpBuilder& CancelLastCoupon(stMfd4Stamp start, stMfd4Stamp end, const stMfd4CancellationForm& form = {});
  // The last voucher cancelled, as the caller describes it: its slots out of the non-fiscal
  // totalizers and accumulators, its payments and change taken back.
  CMfd4DumpBuilder& CancelLastVoucher(stMfd4Stamp start, stMfd4Stamp end, const stMfd4CancelledVoucher& voucher,
                                      const stMfd4CancellationForm& form = {});
  // A payment of the last coupon moved from means iFrom to means iTo (numbers from 1): the amount
  // written, or without one every payment of iFrom. A dump with text tables carries no head.
  CMfd4DumpBuilder& ReversePayment(stMfd4Stamp start, stMfd4Stamp end, int iFrom, int iTo,
                                   std::optional<int64_t> amount = {}, const stMfd4CancellationForm& form = {});

  ~CMfd4DumpBuilder();
  // The coupon being written, its arithmetic and the tax table (mfd4_dump_coupon_internal.h).
  struct stCouponWork;

 private:
  void Put(std::string_view bytes);
  // The bytes from llFrom up to llTo (0: all written since), as a span of the ledger.
  void AddSpan(eMfdSpan eKind, uint64_t llFrom, uint64_t llTo = 0);
  CMfd4DumpBuilder& InterventionReport(int iTemplate, stMfd4Stamp start, stMfd4Stamp end,
                                       const stMfd4ReadingValues& v, uint8_t ucFlags, uint8_t ucEndFlags,
                                       uint16_t usEnd);
  stMfd4LedgerRecord* Current() { return m_bRecordOpen ? &m_open : nullptr; }

  stMfd4Config m_config;
  stMfd4Totals m_totals;
  stMfd4LedgerCounters m_counters;
  CMfdByteSink m_sink;
  bool m_bKeepLedger = true;
  stMfd4Ledger m_ledger;
  stMfd4LedgerRecord m_open;
  bool m_bRecordOpen = false;
  int m_iMovementDay = 0;
  char m_cTypeDigit = '4';
  bool m_bAfterUserIdent = false;  // an entry report right after it is printed without a title
  std::unique_ptr<stCouponWork> m_pCoupon;
  stCouponWork& Work() { return *m_pCoupon; }
  const stCouponWork& Work() const { return *m_pCoupon; }
  void TaxTableLoaded(uint16_t usSub);  // a block wrote 1863, 1919 or 1966
  void CouponHeaderIfDue();
  void BookItem(stMfd4LedgerItem item);
  stMfd4LedgerItem* ItemSlot(int iItem);  // nullptr for a number that names no slot
  void WriteTarget(uint16_t usFirst, uint16_t usWide, int iItem, bool bWide);
  stMfd4LedgerRecord m_outer;  // a document whose record is open while an event inside it is kept
  bool m_bNested = false;
  // Cancellations: the frame of template 9 around what each kind books.
  void Cancellation(uint8_t ucType, stMfd4Stamp start, stMfd4Stamp end, const stMfd4CancellationForm& form,
                    stMfd4CancellationLedger cancel, int iFrom, int iTo, std::optional<int64_t> amount,
                    const stMfd4CancelledVoucher* pVoucher);
  void TakeBackLastCoupon();
  void TakeBackVoucher(const stMfd4CancelledVoucher& voucher);
  int64_t MoveReversedPayment(int iFrom, int iTo, std::optional<int64_t> amount);

  // Vouchers: their state, made at the first one.
  std::shared_ptr<stVoucherWork> m_pVoucher;
  stVoucherWork& VoucherWork();
  void VoucherHeaderIfDue();
  // Coupons and vouchers started: each starts the payment block a credit voucher reads again.
  uint64_t m_llPaymentBlocks = 0;
};

// The header's fields (widths 5, 8, 6, 20, 19, 8, 3, 7, 7, 4, 4, 8, 8, 1).
Bytes Mfd4HeaderBytes(std::string_view sMarker, std::string_view sSerial, std::string_view sModel,
                      int iFirstCoo, int iLastCoo, char cTypeDigit);

// --- Scenarios ---
// Every record between documents once, in each of its forms: the identifications, a
// configuration record, an entry report with an operating time of 400,000 seconds right after the
// user identification (no title) and a second one, the exit report, a configuration record ending
// at 1150, power failures with each lead-in, a hardware block and both recoveries.
void Mfd4RecordsBetweenDocuments(CMfd4DumpBuilder& builder, int iDay);

// Records of a day from a seed: a day opening with its coupon, then coupons, identification
// records, configuration records, intervention reports and events, in the order a printer may
// write them, with vouchers, credit vouchers and cancellations among the coupons (each drawn from a
// generator of its own, so the other records stay those of the seed). bCoupons false: the records between
// documents alone.
void Mfd4RandomDay(CMfd4DumpBuilder& builder, uint64_t llSeed, int iDay, bool bCoupons = true);
// Every coupon form once: a day opening's coupon, a coupon with every adjustment, cancellation,
// text, value and an event inside it, a coupon cancelled inside itself, a coupon ending at once.
void Mfd4CouponForms(CMfd4DumpBuilder& builder, int iDay);
// A coupon (or a day opening's) from a seed; returns the time it ended.
stMfd4Stamp Mfd4RandomCoupon(CMfd4DumpBuilder& builder, uint64_t llSeed, stMfd4Stamp start, bool bDayOpening = false);
// The readings, reports and reduction that may end a day, from the seed: the day's sales in
// the totals, managerial reports with a programming line and text lines, a fiscal-memory
// reading, an X reading and a Z, each or not.
void Mfd4RandomReports(CMfd4DumpBuilder& builder, uint64_t llSeed, int iDay, int iSeconds);
// Every form of the cancellation documents once, each behind a coupon of its own: the last
// coupon cancelled with its data block in the lead and with an operator, values and free text,
// a reversal with an amount, one of every payment of a means, one naming no means, and (in a
// dump without text tables) a cancellation and a reversal with the printer's snapshot inside.
void Mfd4CancellationForms(CMfd4DumpBuilder& builder, int iDay);
// Right after a coupon, from the seed: its cancellation, a reversal of one of its payments (with or
// without an amount, now and then one naming no means), both, or nothing; in a dump without text
// tables now and then with the printer's snapshot inside. Returns the time it ended.
stMfd4Stamp Mfd4RandomCancellation(CMfd4DumpBuilder& builder, uint64_t llSeed, stMfd4Stamp after);
// Vouchers (mfd4_dump_voucher_scenarios.cpp): every voucher and credit voucher form once (items
// on every totalizer and none, each adjustment and cancellation, a voucher cancelled inside
// itself, one ending at once, credit vouchers of each kind with copies after a coupon and a
// voucher); a voucher (or a day opening's) and a credit voucher from a seed, each returning the
// time it ended.
void Mfd4VoucherForms(CMfd4DumpBuilder& builder, int iDay);
stMfd4Stamp Mfd4RandomVoucher(CMfd4DumpBuilder& builder, uint64_t llSeed, stMfd4Stamp start, bool bDayOpening = false);
// A credit voucher names one of the last document's linked payments (none: nothing is written);
// a reprint or a further voucher comes behind the first voucher of the payment.
stMfd4Stamp Mfd4RandomCredit(CMfd4DumpBuilder& builder, uint64_t llSeed, stMfd4Stamp start);
// A whole dump of iDays days: header (type '4', or '3' with text tables), identification, days,
// end marker, and the tables of a type '3' dump.
void Mfd4RandomDump(CMfd4DumpBuilder& builder, uint64_t llSeed, int iDays, char cTypeDigit = '4',
                    bool bCoupons = true);
// Days until the size reaches llTargetBytes.
void Mfd4RandomDumpOfSize(CMfd4DumpBuilder& builder, uint64_t llSeed, uint64_t llTargetBytes);
// The ledger's records of one template, in the order written.
std::vector<const stMfd4LedgerRecord*> Mfd4RecordsOf(const CMfd4DumpBuilder& builder, int iTemplate);

}  // namespace norvane::test
