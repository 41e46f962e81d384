// The detail-tape parser of generation 4 printers. Their dumps have a layout of their own: a
// 108-byte header ("ZE", or "SF" for a cached day file), a stream of 2-byte templates with
// their bodies and, when the header's type digit is '3', keyed text tables at the end of the
// file. The parser walks the stream on the frame's cursor, hands each record to its handler and
// ends the run with the closing flushes; an unreadable template is reported in "dump_mfd.txt".
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "frame/code_page.h"
#include "mfd/mfd4_coupon.h"
#include "mfd/mfd4_state.h"
#include "mfd/mfd4_voucher.h"
#include "mfd/mfd_cursor.h"
#include "mfd/mfd_dump_report.h"
#include "mfd/mfd_parser.h"
#include "mfd/text_list.h"
#include "writers/mfd_fan_out_seam.h"
#include "writers/report_totals.h"

namespace norvane {

class CRawFile;
class CMfdParser4;
class CMfd4VoucherReader;

// Generation 4 templates between documents, as the two bytes read little-endian.
enum : int {
  kMfd4TemplateZE = 'Z' | ('E' << 8),
  kMfd4TemplateEvent1 = 1902,
  kMfd4TemplateEvent3 = 1904,
  kMfd4TemplateConfigEvent = 1923,
  kMfd4TemplateBlocking = 1952,
};

// A record handler: reads from the cursor (just behind the template) and moves past what it
// consumed; 0 when the record was read, 1 at a sub-template it does not know.
using Mfd4Handler = int (CMfdParser4::*)(CMfdCursor& cursor, int iTemplate);

enum class eMfd4Action {
  kRecord,        // the row's handler
  kHeaderZE,      // dump header: the type digit, then the stream at byte 108
  kHeaderSF,      // cached day file: output suspended, then as "ZE", the trailer checked at the end
  kEvent,         // events 1902 to 1904 between documents
  kConfigEvent,   // configuration record between documents, then the text tables again
  kBlocking,      // blocking notice: the stream ends behind it
  kEndMarker,     // "KO": the cursor steps back onto it, the stream ends
  kErased,        // FF FF: erased memory, the stream ends
};

struct stMfd4DispatchRow {
  int iTemplate;
  eMfd4Action eAction;
  Mfd4Handler handler;  // kRecord only
  bool bKeepResult;     // false: a failure of the handler is ignored and the loop reads on
};

// The templates the reader takes between documents.
std::span<const stMfd4DispatchRow> Mfd4DispatchRows();

// The row of a template, or null for an unknown template.
const stMfd4DispatchRow* Mfd4FindRow(int iTemplate);

// The owner block the loop starts from and the configuration fills (texts in Windows-1252).
struct stMfd4Owner {
  static constexpr int kLineSize = 59;  // 58 characters
  char szOwnerName[kLineSize];
  char szTradeName[kLineSize];
  char szAddress1[kLineSize];
  char szAddress2[kLineSize];
  char szOwnerLine5[kLineSize];
  char szEcfNumber[49];
  char szStoreNumber[49];
  char szOwnerText3[17];
  char szOperator[21];
  uint8_t bIssDiscountAllowed;
  uint8_t abOptions[kMfd4Options];  // the first copy of the option flags
  char szSeparatedText[85];          // sent after readings and coupons
  char szDocumentValueB64[65];       // Base64 of a document's 32-byte value
};

// The printer's counters, in the slots stReportTotals4::aiCounters gives them (kTotals...BC and
// ...C): COO, CRZ, CRO, GNF, CCF, GRG, CFD, CDC, NCN, CFC, CER, then the first COO of the day
// (31), the last fiscal COO (32), the general count of cancelled coupons (33) and the failed
// software replacements (34).
constexpr int kMfd4CounterSlots = 35;
struct stMfd4Counters {
  int32_t ai[kMfd4CounterSlots];
};

// Document kinds: 0 X reading and intervention reports, 1 Cupom Fiscal, 2 Comprovante
// Não-Fiscal, 3 Relatório Gerencial, 4 Comprovante de Crédito ou Débito, 5 Redução Z,
// 6 cancellation of a Cupom Fiscal, 7 cancellation of a Comprovante Não-Fiscal or reversal of a
// payment, 8 printed Leitura da Memória Fiscal.
constexpr int kMfd4KindReading = 0;
constexpr int kMfd4KindReduction = 5;
constexpr int kMfd4KindMemoryReading = 8;

// The consumer lines of the current document.
constexpr int kMfd4CustomerLines = 4;
constexpr int kMfd4CustomerLineSize = 60;

class CMfdParser4 : public CCodePage {
 public:
  // The fan-out is not owned and must outlive the parser. One object serves one run.
  explicit CMfdParser4(IMfdFanOut* pFanOut);
  ~CMfdParser4();
  CMfdParser4(const CMfdParser4&) = delete;
  CMfdParser4& operator=(const CMfdParser4&) = delete;

  // One run over the dump at szPath (a printer-style path). A nonzero flag makes every
  // record carry the COO as its range number, else the CRZ.
  stMfdRunStatus ParseFile(const char* szPath, int iFlag);

  bool bNumberIsCoo() const { return m_bNumberIsCoo; }
  bool bDayFileHeader() const { return m_bDayFileHeader; }
  bool bTextTables() const { return m_bTextTables; }
  const stMfd4Owner& Owner() const { return m_owner; }
  const stMfd4Ident& Ident() const { return m_ident; }
  const stMfd4User& User() const { return m_user; }
  const stMfd4Accounts& Accounts() const { return m_accounts; }
  stMfd4Accounts& AccountBlock() { return m_accounts; }
  stMfd4Owner& OwnerBlock() { return m_owner; }
  stMfd4User& UserBlock() { return m_user; }
  // The coupon's item table (kMfd4CouponItems records, item n in slot n).
  stMfd4CouponItem* ItemTable() { return m_pItems.get(); }
  // Slot n (1 to kMfd4LastItem) of the table, for writing: the next coupon clears only the slots
  // up to the highest one written this way (the whole table is 400 kB).
  stMfd4CouponItem& CouponItemSlot(int n) {
    if (n > m_coupon.iItemSlotsUsed) m_coupon.iItemSlotsUsed = n;
    return m_pItems[static_cast<size_t>(n)];
  }
  int32_t iMovementDate() const { return m_iMovementDate; }
  int32_t iHeaderOption() const { return m_iHeaderOption; }
  const char* DocOption() const { return m_szDocOption; }
  bool bMfdNearFull() const { return m_bMfdNearFull; }
  bool bDocFlag() const { return m_bDocFlag; }
  // Windows loaded by the run (for the tests of the slide points).
  int iWindowLoads() const { return m_iWindowLoads; }

  // ---- Counters (mfd4_counters.cpp) ----
  const stMfd4Counters& Counters() const { return m_counters; }
  stMfd4Counters& CounterBlock() { return m_counters; }
  // Adds 1; a value above the limit becomes 1.
  static void StepCounter(int32_t& iCounter, int32_t iLimit);
  // The value modulo 1,000,000, as a floor: a COO of 0 stored less one becomes 999,999.
  static void ReduceCounter(int32_t& iCounter);
  // Steps the COO, then the counters of the document kind.
  void StepDocumentCounters(int iKind);
  // The selection bit of a document kind in the mirror and XML outputs; 0 for another kind.
  static int32_t iDocumentBit(int iKind);
  // The number a record carries after the movement date: the COO, or by the run's flag the
  // CRZ (less one for the header and trailer of a Redução Z, bReductionFrame).
  int32_t iRangeNumber(bool bReductionFrame = false) const;

  // ---- Identification and configuration records (mfd4_configuration.cpp) ----
  // Template 12 and template 13; both read every field, and return 1 when one holds a value no
  // printer writes (a time past the day's last second, a text longer than its field), else 0.
  int iParseEcfIdentification(CMfdCursor& cursor, int iTemplate);
  int iParseUserIdentification(CMfdCursor& cursor, int iTemplate);
  // The configuration block up to its end template (1149 to 1162, or 1924): 0 with the cursor on
  // the end template and one C400 record sent; 1 at a sub-template it does not know (also the 0
  // past the data), with the cursor behind it and nothing sent.
  int iParseConfiguration(CMfdCursor& cursor);
  // Template 1923: the block, then the COO steps and the end template is read. 1 when the block
  // failed, or when it read whole but held a value no printer writes (a time past the day's last
  // second, an option byte of its company sub-template neither 0 nor 1).
  int ParseConfigurationEvent(CMfdCursor& cursor, int iTemplate);

  // ---- Events and intervention reports (mfd4_events.cpp) ----
  // Sub-templates 1902 to 1904 with the selection bit of the document they stand in (0 between
  // documents); another value reads and sends nothing. 1 when a field holds what no printer
  // writes (a power failure's time past the day's last second), the records sent all the same.
  int ParseEvent(int iTemplate, CMfdCursor& cursor, int32_t iBit);
  // Template 1952: the code byte at the cursor (which does not move).
  void ParseBlockingNotice(CMfdCursor& cursor);
  // Templates 10 and 11: 0, or 1 when their configuration block failed.
  int iParseEntradaIntervencao(CMfdCursor& cursor, int iTemplate);
  int iParseSaidaIntervencao(CMfdCursor& cursor, int iTemplate);

  // ---- Document frame (mfd4_frame.cpp) ----
  // The header steps the counters of the kind; the trailer never changes them.
  void EmitDocumentHeader(int iKind, int32_t iStartDay, int32_t iStartSeconds, const char* szTitle,
                          int32_t iHeaderValue, uint8_t bFlags);
  void EmitDocumentTrailer(int iKind, int32_t iStartDay, int32_t iStartSeconds, int32_t iEndDay, int32_t iEndSeconds,
                           bool bWithCustomer, uint8_t bFlags, bool bNoCodedTotal);
  // The memory notices of a reading.
  void EmitMemoryNotice();
  void EmitSeparatedText(int32_t iDate, int32_t iNumber, int32_t iBit, const char* szText);
  // The 18 digits of the grand total through the coding word into szOut (19 bytes). A word
  // shorter than ten letters gives the missing digits as zero bytes, so the text ends at the
  // first of them; a total below 0 or of 10^18 or more gives eighteen "?" (one log line a run).
  void FormatCodedGt(char* szOut);
  // The 32 bytes at the cursor (which does not move) as Base64 in the owner's document value.
  int iStoreBase64Value(CMfdCursor& cursor);
  // The 22 bytes as 44 hexadecimal digits in the hexadecimal value; 1 without bytes.
  int iStoreHexValue(const uint8_t* pBytes);
  const char* ValueHex() const { return m_szValueHex; }
  // The rate of the first programmable entry whose character is cSymbol, as "%d.%02d" into szOut
  // (nOutSize bytes), with the entry's index plus 1 in *piNext. An 'S' entry's character is
  // compared in upper case. False without an output or a match, leaving both unchanged.
  bool bFormatTaxRate(char cSymbol, char* szOut, size_t nOutSize, int* piNext) const;

  // ---- Closing records and the day trailer (mfd4_closing.cpp) ----
  void EmitCotepeIdentification();
  void EmitOwnerAndGt();
  void EmitPafIdentification();
  // True when the 134 bytes hold "GT", the grand total's 18 digits, "COUNTERS" and the COO's
  // 6 digits, both equal to the run's.
  bool bCheckDayTrailer(const uint8_t* pTrailer) const;

  // ---- Totals (mfd4_totals.cpp) ----
  // Zeroes the day accumulators, the rates' day totals, the means', reports' and non-fiscal
  // totalisers' amounts and counts, and the CDC and CFC.
  void ClearTotalizers();
  // The report totals of a reading from the parser's state and its closing fields.
  void BuildReportTotals(stReportTotals4& totals, int32_t iCcdNotIssued, int32_t iOperatingSeconds,
                         int32_t iFiscalDocSeconds, int32_t iReductionsLeft, int32_t iMfdRemaining);
  // Names the fixed entries 60 to 77 and, with bWithTotals, sets their day totals from the
  // accumulators.
  void NameFixedRates(bool bWithTotals);
  // A 128-bit amount held at the 64-bit limits (one log line a run).
  int64_t llSaturated(__int128 llValue);

  // ---- A document's tax totals and the coupon's apportionment (mfd4_tax_totals.cpp) ----
  // Zeroes the per-document fields of the 79 rates, from llDocTotal to llKeptSubtotalDiscount.
  void ClearDocumentTaxFields();
  // '*' and '-' add the amount to the day and document totals of the rate whose symbol is the
  // text; another operation, an empty text or no such rate changes nothing.
  void AccumulateTaxTotal(char cOperation, const char* szSymbol, int64_t llAmount, int64_t llUnused1,
                          int64_t llUnused2);
  // Kind 0 and 1: a pending discount or surcharge share of the rate; 2 and 3: a discount of that
  // size given back; 4: a surcharge taken back. Another kind or no rate changes nothing.
  void AccumulateTaxKind(const char* szSymbol, int iKind, int64_t llAmount);
  // Books the pending shares on their rates and zeroes them.
  void ApplyApportionedAmounts();
  // 1 for a symbol of the ISS kind, 0 for one of the ICMS kind ('T' first or a digit second).
  static int bIsIssSymbol(const char* szSymbol);
  // Spreads a coupon's subtotal discount (kind 0) or surcharge (kind 1) over the rates, then over
  // their items; percentage in hundredths of a percent, 0 for an adjustment given as a value.
  void ApportionCouponTotals(int64_t llAmount, int64_t llBase, int iKind, int64_t llPercent);
  // The rates' subtotal shares of the kind over their live items.
  void SpreadRateAdjustmentsToItems(int iKind);

  // ---- Cupom Fiscal items (mfd4_items.cpp) ----
  // The symbol of an item's tax byte, its tax from the rate table in force, and its mirror text
  // ("F1", "T18,00%"; none for an unknown tax).
  void ItemTax(const stMfd4ItemText& text, char (&szSymbol)[16], stMfdItemTax& tax, char (&szMirror)[16]) const;
  // The tax a symbol names in the rate table in force: a programmed entry's rate, a fixed
  // totaliser, or none.
  stMfdItemTax TaxOfSymbol(std::string_view sSymbol) const;
  // Quantity x unit price in cents at their decimals (2 or 3), truncated or rounded by ABNT NBR
  // 5891; a total past the 64-bit range is held at its limit (one log line a run).
  int64_t llItemTotal(int64_t llQuantity, int64_t llUnitPrice, int iQuantityDecimals, int iPriceDecimals,
                      bool bRounding);
  // Item template 575 to 766 at the cursor (just behind it): its text by key or inline, price,
  // quantity and a following 1947, into the record of item call.iNextItem with the call's
  // decimals, rounding, line form and tax texts. 0 when read; 1 when the text is unreadable
  // (the cursor then stands behind the template) or the item would be number 1,000.
  int iReadItem(CMfdCursor& cursor, int iTemplate, stMfd4ItemCall& call);
  // A repeat 1943 to 1946 (cursor just behind it) of item call.iNextItem - 1 into the next slot:
  // the skipped byte, the default decimals and rounding unless a 1947 follows, the total again.
  // 1 when the repeat would be number 1,000.
  int iReadRepeat(CMfdCursor& cursor, stMfd4ItemCall& call);
  // The previous coupon's items (COO iCouponCoo) to Sintegra and SPED, from item 1 to the first
  // without a code, then the SPED C460 (also without items) unless the reduction sends its own.
  void HandOffCouponItems(int32_t iCouponCoo, bool bWithC460 = true);

  // ---- Readings, the reduction and the managerial report (mfd4_readings.cpp, mfd4_reduction.cpp,
  // mfd4_gerencial.cpp) ----
  // Template 5: 0, or 1 when its configuration block failed.
  int iParseLeituraX(CMfdCursor& cursor, int iTemplate);
  // Template 3: 0, or 1 when its configuration block failed (the loop reads on either way).
  int iParseReducaoZ(CMfdCursor& cursor, int iTemplate);
  // Template 7 with its programming lines and text; 1 when an unknown template has no end
  // template within the 14 bytes behind it (the cursor then stands behind that template).
  int iParseRelatorioGerencial(CMfdCursor& cursor, int iTemplate);
  // Template 4: 0, or 1 when the data stops before its end template.
  int iParseLeituraMemoriaFiscal(CMfdCursor& cursor, int iTemplate);

  // ---- Credit or debit voucher and the cancellation (mfd4_credit_voucher.cpp,
  // mfd4_cancellation.cpp) ----
  // Template 6 with its further printed copies (1160): 0, or 1 at a template its body does not
  // know (also the 0 past the data).
  int iParseComprovanteCredito(CMfdCursor& cursor, int iTemplate);
  const stMfd4CreditVoucher& CreditVoucher() const { return m_credit; }
  // Template 9: the cancellation of the last coupon or voucher, or the reversal of one of the last
  // coupon's payments. 0, or 1 when its configuration block fails or the data stops before its end
  // template (the loop reads on either way).
  int iParseCancelamento(CMfdCursor& cursor, int iTemplate);

  // ---- Cupom Fiscal (mfd4_cupom.cpp, mfd4_payments.cpp) and the day opening ----
  // Template 1 (and the coupon a day opening introduces): 0 when the coupon was read to its end
  // or ended by its cancellation; 1 at a sub-template its position does not accept, with the
  // cursor behind that template word.
  int iParseCupomFiscal(CMfdCursor& cursor, int iTemplate);
  // Template 8: the day's first document. 0; 1, with nothing read or sent, when the document
  // it introduces is not a Cupom Fiscal.
  int iParseAberturaDia(CMfdCursor& cursor, int iTemplate);
  const stMfd4CouponDocument& Coupon() const { return m_coupon; }
  stMfd4CouponDocument& CouponBlock() { return m_coupon; }
  // The coupon's sub-templates, each offered the current template (see stMfd4CouponRow).
  eMfd4Sub OperatorText(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call);
  eMfd4Sub CouponItem(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call);
  eMfd4Sub CouponPayment(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call);
  eMfd4Sub FreeTextLine(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call);
  eMfd4Sub CouponEvent(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call);
  eMfd4Sub DocumentValue(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call);
  eMfd4Sub SeparatedText(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call);
  // The free-text lines 1 to 10 to the mirror and the XML, behind a rule.
  void SendFreeTextLines();
  // The end of a cancelled coupon: its amounts taken back out of the day, its payments off
  // their means, its staged items and payments cancelled, the cancellation records.
  void CancelCouponTotals();

  // ---- Cupom Fiscal discounts, surcharges and cancellations (mfd4_adjustments.cpp,
  // mfd4_cancellations.cpp) ----
  // Sub-templates of the coupon, as its rows offer them; each is kUnreadable when a follow-up
  // template is missing or an item number names no slot of the item table.
  // 1730 to 1735: a discount or surcharge, by value or percentage, on the subtotal or on an
  // item (the one a following 1906 to 1917 names, else the last item read).
  eMfd4Sub CouponAdjustment(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call);
  // 1858. Kinds 0 and 1 leave the adjustment cancellation that must follow current, for
  // AdjustmentCancellation in the same turn. Kind 8 takes a following separated text and
  // document value, consumes the template after them, and ends the coupon (kCouponEnds).
  eMfd4Sub CouponCancellation(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call);
  // 1937 to 1942: an item adjustment cancelled, on the item the last 1858 named.
  eMfd4Sub AdjustmentCancellation(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call);
  // 1859, 1860 and 1918: a whole item cancelled by its number.
  eMfd4Sub WholeItemCancellation(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call);
  // 1884 to 1887 with their 1888 to 1891: part of an item's quantity cancelled; its decimals
  // become the coupon's current ones.
  eMfd4Sub PartialItemCancellation(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call);


  // ---- Comprovante Não-Fiscal (mfd4_voucher.cpp, mfd4_voucher_tax.cpp) ----
  // Template 2 (and the voucher a day opening introduces): 0 when read to its end; 1 at a
  // sub-template it does not accept there, an item adjustment or cancellation without its
  // reference, a 500th item or an item number that names no item of the voucher.
  int iParseComprovanteNaoFiscal(CMfdCursor& cursor, int iTemplate);
  const stMfd4VoucherDocument& Voucher() const { return m_voucher; }
  stMfd4VoucherDocument& VoucherBlock() { return m_voucher; }
  // Spreads the voucher's subtotal discount (kind 0) or surcharge (kind 1) over its share slots
  // and their totalizers; percentage in hundredths of a percent, 0 for a value.
  void ApportionVoucherTotals(int64_t llAmount, int64_t llBase, int iKind, int64_t llPercent);
  // Merges the slots of one totalizer into the first of them, then closes the gaps from slot 2.
  void MergeVoucherShares();

  // ---- Text tables at the end of the dump (mfd4_text_tables.cpp) ----
  // The keyed texts of the dump.
  CTextList& TextList() { return m_texts; }
  // Adds the entries of both tables of the run's open dump (or of the file given) to the text
  // list. Every position is checked against the file; an entry is read only inside its table.
  // The tables of one file are read once a run: reading them again would add nothing.
  void LoadTextTables();
  void LoadTextTables(CRawFile& file);
  // True when the information block ("<InformacoesSobreArquivo>") is found among the file's
  // last 1,500 bytes, with the distance from its first byte to the end of the file; false with
  // the distance -1 when it is not there, and false with the distance untouched without a file.
  static bool bFindInfoBlock(CRawFile* pFile, int32_t* piDistance);
  // True when the information block that begins at llStart ends with its end tag (line ends,
  // blanks, zeros or erased memory may follow it) at the end of the dump's own bytes: a block
  // without its end was cut.
  static bool bInfoBlockWhole(CRawFile& file, int64_t llStart);
  // Where the tables end: at the information block, else at the end of the dump's own bytes
  // (before a signed dump's EAD line), so the end rule and the loader measure from one end.
  // *pbInfoBlock (when given) tells whether the block was found.
  static int64_t llTextTablesEnd(CRawFile& file, bool* pbInfoBlock = nullptr);
  // Where the tables whose short-table length ends at llEnd begin (the FF FF pair before the
  // long table's entries), found so that the entries of each table, fillers and all, count its
  // length and end at its length field; -1 when no whole tables end there.
  int64_t llTextTablesStart(CRawFile& file, int64_t llEnd);
  // The run's dump holds long texts: whole tables with long entries end where the loader measures
  // them. An item that names a key of a dump without them lost its texts with the tables: the
  // dump was cut.
  bool bLongTextsInDump();
  // Replaces each short-text reference of the terminated text in szText (nTextSize bytes, cut
  // there) by its text, then translates the text from code page 850.
  void ExpandTextReferences(char* szText, size_t nTextSize);

 private:
  friend class CMfd4VoucherReader;
  // The template loop and the closing records.
  void ParseStream(CMfdCursor& cursor);
  void SetLoopDefaults();
  // The header at the cursor (just behind its two marker bytes); a range dump read from the
  // printer (not a day file) seeds the COO counter.
  void ReadHeader(CMfdCursor& cursor, bool bPrinterDump);
  void ReportUnreadable(CMfdCursor& cursor);
  // The word the loop ended on, at file offset llWord, ends the data: behind it stand only fill
  // and the parts this dump carries after its data (mfd_dump_tail.h); for a dump of type '3',
  // at least its tables' length field.
  bool bDataEndsAt(int64_t llWord);
  void Close();
  // The day trailer where the loop stopped: a mismatch deletes the outputs at close.
  void CheckDayTrailerAt(CMfdCursor& cursor);
  // The zero word at llWord (behind the data) ends a whole stream: it begins the tail as the end
  // pattern without its first word, or it is the zero word right before a day file's trailer.
  // Zeros before any other end are no end: generation 4 has no zero end word. Template 1952 ends
  // the stream too, but is read as a record, and only where the data end behind its code byte.
  bool bStreamEndedAt(int64_t llWord);
  // Where the parts this dump may carry behind its data begin, as far as the run knows them
  // (a day trailer aside).
  std::vector<int64_t> PartsAt();
  // True when the blocking notice's end, at llAt, is followed only by fill up to the dump's end or
  // up to a part the dump carries.
  bool bNoticeEndsAt(int64_t llAt);
  // True when the long table's FF FF stands at llWord and its start is certain: one start only,
  // or a first entry with a filler under any key but "KO".
  bool bTablesLeadAt(CRawFile& file, int64_t llWord);
  // True when the stream ended on erased memory at llWord and the long table's first entry is
  // "KO" with a filler: the marker, which nothing writes behind erased memory, read as a key.
  bool bMarkerOpensTables(CRawFile& file, int64_t llWord);
  // Where the parts behind the dump's data begin (llMfdRecordBound), found again only when what
  // the run knows of the dump's parts changes: no record reads from there on.
  int64_t llRecordBound();
  // A record cut by the end of the data, reported at its own template (llStart, its file
  // offset), wherever the window stands.
  void ReportCutRecord(CMfdCursor& cursor, int64_t llStart);
  int iParseIntervention(CMfdCursor& cursor, int iTemplate);
  // The closing fields of a reading or reduction, behind its end template.
  struct stClosingFields {
    uint8_t bEndFlags;
    int32_t iEndDay, iEndSeconds, iOperating, iIssuing, iCcdNotIssued, iReductionsLeft, iMfdRemaining;
  };
  void ReadClosingFields(CMfdCursor& cursor, stClosingFields& fields);
  // The document's E16 (with iCrz as its CRZ field) and R06, both filed under iFileCrz.
  void EmitOtherDocument(int32_t iFileCrz, const char* szDenomination, int32_t iGnf, int32_t iGrg, int32_t iCdc,
                         int32_t iCrz, int32_t iEndDay, int32_t iEndSeconds);
  // The staged voucher, its items and payments, written before a document that sells nothing.
  void FlushStagedVoucher();
  // A text line of a document (mirror and, with bXml, XML).
  void SendText(int32_t iBit, const char* szText, int32_t iCentre = 0, bool bXml = true);
  // The credit voucher's pieces: its body up to the end template, one printed copy.
  struct stMfd4CreditCall;
  int iReadCreditBody(CMfdCursor& cursor);
  void SendCreditCopy(const stMfd4CreditCall& call, bool bKind4, uint8_t bHeaderFlags);
  // The cancellation's pieces.
  // The data block; false when its CCF or GNF or its COO passes the six digits of a counter.
  bool bReadCancellationBlock(CMfdCursor& cursor, bool bVoucher);
  void ReversePayment(CMfdCursor& cursor);
  void MovePayments(int iFrom, int iTo, int64_t llAmount, bool bWhole);
  void MoveLinkedPayments(int iFrom, int iTo, int64_t llAmount, bool bWhole);
  void TakeBackCoupon();
  void TakeBackVoucher();
  void TakeBackPayments();
  // The Relatório Gerencial's programming sub-template t, its lines and effect.
  void ProgramFromReport(CMfdCursor& cursor, int iTemplate, uint8_t bFlags);
  // True when the template just read (0) lies behind the end of the dump, where a loop that passes
  // over what it does not know must stop.
  bool bPastData(const CMfdCursor& cursor) const;
  // The counter block (1862); false when a counter passes six digits.
  bool bReadCounters(CMfdCursor& cursor);
  // The configuration block's sub-templates up to its end template: 0, or 1 at one it does not
  // know (iParseConfiguration takes the block or puts everything back).
  int iReadConfigurationBlock(CMfdCursor& cursor);
  // A record read whole (bSound) is taken; one that is not leaves the last whole one of its kind
  // standing, or stops the run where there is none.
  bool bTakeRecord(bool bSound, bool& bTaken, const char* szRecord);
  void ClearOwnerBlock();
  void ClearDayAccumulators();
  void ClearCustomer();
  // The first of the 79 rates whose symbol is the text, or -1 (always for an empty text).
  int iFindRate(const char* szSymbol) const;
  void AddSaturated(int64_t& llTo, __int128 llValue) { llTo = llSaturated(llTo + llValue); }
  // One share of a subtotal adjustment booked on rate r with its day accumulators.
  void BookSubtotalShare(int r, int iKind, int64_t llShare);
  // The Cupom Fiscal's adjustments and cancellations.
  void AddDay(int iAccumulator, __int128 llValue) { AddSaturated(m_accounts.allDay[iAccumulator], llValue); }
  void AdjustItem(int iItem, bool bSurcharge, int64_t llPercent, int64_t llAmount);
  // False for a discount above what it falls on.
  bool bAdjustSubtotal(bool bSurcharge, bool bPercent, int64_t llValue, stMfd4CouponCall& call);
  void CancelItemDiscount(int iItem);
  void CancelItemSurcharge(int iItem);
  // The item's net holds the surcharge it gives back: a discount taken after the surcharge may
  // have left it less.
  bool bSurchargeGivesBack(int iItem) const;
  void CancelSubtotalDiscount(stMfd4CouponCall& call);
  void CancelSubtotalSurcharge(stMfd4CouponCall& call);
  void CancelWholeItem(int iItem);
  // The decimals and rounding of an item from their defaults, then a following 1947 if any
  // (bImplied: a quantity the template stands for, divided by 10 when 1947 makes 2 decimals).
  void ItemDecimals(CMfdCursor& cursor, stMfd4ItemCall& call, bool bImplied, int64_t* pllQuantity);
  // The coupon's pieces: its start, its sub-template loop, its end.
  void StartCoupon();
  int iReadCoupon(CMfdCursor& cursor, stMfd4CouponCall& call);
  void EndCoupon(CMfdCursor& cursor, stMfd4CouponCall& call);
  // Item iItem (just read into its slot) to the mirror, the XML and the staged E15 and R05, and
  // into the coupon's and the day's totals.
  void SendCouponItem(const stMfd4CouponCall& call, int iItem);
  void SumAndChange(const stMfd4CouponCall& call);
  void ExtraCoupon(const stMfd4CouponCall& call);
  void StageCouponClosing(const stMfd4CouponCall& call);
  int32_t iCoo() const { return m_counters.ai[kTotalsCooBC]; }
  int32_t iCrz() const { return m_counters.ai[kTotalsCrzBC]; }

  IMfdFanOut* m_pFanOut;
  CRawFile* m_pFile = nullptr;  // the run's open dump
  bool m_bTablesRead = false;   // the tables of m_pFile were read this run
  int m_iLongTextsInDump = -1;  // what bLongTextsInDump found in m_pFile: -1 not looked yet
  bool m_bTextsLost = false;    // the record being read named a text of tables the dump lacks
  // A record the loop reads past failed with no earlier whole record of its kind to keep: the
  // run stops there.
  bool m_bNoFallBack = false;
  // A whole record of each kind was taken this run: its values stand where a later one fails.
  bool m_bEcfIdentTaken = false;
  bool m_bUserIdentTaken = false;
  bool m_bConfigTaken = false;
  stMfdHeaderRange m_range;  // the COOs a range dump's printer header names
  std::unique_ptr<CMfdDumpReport> m_pReport;
  stMfdRunStatus m_status;
  int64_t m_llDumpSize = 0;
  int m_iWindowLoads = 0;

  bool m_bNumberIsCoo = false;
  bool m_bDayFileHeader = false;
  bool m_bTextTables = false;
  // llRecordBound's answer and what it was found for.
  int64_t m_llBound = -1;
  int64_t m_llBoundKey = -1;
  // The last record, a document, closed at a moment a printer writes: a time of day, not before
  // its opening. The data's end word is taken only behind such a record.
  bool m_bLastEndSound = true;
  bool m_bAfterUserIdent = false;
  bool m_bAfterIntervention = false;
  bool m_bInConfigEvent = false;
  // The configuration block being read holds a value outside its field's domain (a time past the
  // day's last second, an option byte neither 0 nor 1, a counter past six digits): it fails.
  bool m_bConfigFlawed = false;
  bool m_bConfigEndReached = false;  // the block read last reached its end template
  bool m_bDocFlag = false;
  bool m_bCooCounted = false;
  bool m_bMfdNearFull = false;
  bool m_bSintegraCompanySent = false;
  bool m_bInDayOpening = false;
  bool m_bGtLogged = false;
  bool m_bSaturationLogged = false;
  bool m_bCentLogged = false;
  CTextList m_texts;
  stMfd4Owner m_owner{};
  stMfd4Ident m_ident{};
  stMfd4User m_user{};
  stMfd4Accounts m_accounts{};
  int32_t m_iMovementDate = 0;
  int32_t m_iHeaderOption = 0;
  char m_szDocOption[4] = {};
  int32_t m_iCustomerFlag = 1;
  char m_aszCustomer[kMfd4CustomerLines][kMfd4CustomerLineSize] = {};
  char m_szValueHex[45] = {};
  stMfd4Counters m_counters{};
  std::unique_ptr<stMfd4CouponItem[]> m_pItems;
  stMfd4CouponDocument m_coupon{};
  stMfd4VoucherDocument m_voucher{};
  stMfd4CreditVoucher m_credit{};
};

// The run operation: 0 when the run completed, else 1 with one line in the library log; the
// status goes to pStatus when given. When the parser cannot be created nothing is sent.
struct CMfdReader4 {
  static int iRun(IMfdFanOut* pFanOut, const char* szPath, uint8_t bFlag, stMfdRunStatus* pStatus = nullptr);
};

}  // namespace norvane
