// The detail-tape parsers of the default printer generation (CMfdParser) and of generation 3
// (CMfdParser3): one frame walks the dump template by template and hands each document to its
// handler, which passes the records to the run's fan-out. What differs by generation is the
// data of a generation descriptor (the dispatch table first of all).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/code_page.h"
#include "mfd/mfd_apportionment.h"
#include "mfd/mfd_coupon.h"
#include "mfd/mfd_cursor.h"
#include "mfd/mfd_document_code.h"
#include "mfd/mfd_dump_report.h"
#include "mfd/mfd_dump_tail.h"
#include "mfd/mfd_parser_state.h"
#include "mfd/mfd_voucher.h"
#include "mfd/text_list.h"
#include "writers/mfd_fan_out_seam.h"
#include "writers/report_totals.h"

namespace norvane {

class CRawFile;

// The trailer a whole generation 3 dump carries behind its text tables (table layout "3": the
// longer one).
constexpr int64_t kMfdDumpTrailer = 404;
constexpr int64_t kMfdDumpTrailerLongOnly = 674;

// What a run did. Only kCompleted means every byte up to the end of the data was read.
enum class eMfdRunResult {
  kCompleted,
  kNotOpened,             // the dump could not be opened: nothing was read or sent
  kUnreadableTemplate,    // stopped at a template no handler accepts, or at a zero word with data
                          // behind it (template 0); reported in dump_mfd.txt
  kDayTrailerMismatch,    // an "SF" file whose day trailer does not match its documents
  kRangeNotReached,       // a range dump whose documents, read to the end of its data, stop short of
                          // the last COO its header names: documents lost with its end
};

struct stMfdRunStatus {
  eMfdRunResult eResult = eMfdRunResult::kCompleted;
  int64_t llOffset = 0;    // file offset of the unreadable template
  uint16_t wTemplate = 0;  // the unreadable template
  int iUnwrittenReports = 0;  // reports past the run's limit, not written
  bool bReadFailed = false;   // a read of the dump failed; what followed read as the end
  int32_t iRangeLastCoo = -1;  // kRangeNotReached: the last COO the header names
  int32_t iReachedCoo = 0;     // kRangeNotReached: the COO the documents reached
};

// A run's answer from its status: 0 when it completed, else 1 with one line in the library log.
int iMfdRunAnswer(const char* szPath, const stMfdRunStatus& status);

// A record cut by the end of the data, into status and the report at its own template (llStart,
// its file offset), wherever the cursor's window stands.
void ReportMfdCutRecord(CMfdCursor& cursor, int64_t llStart, stMfdRunStatus& status, CMfdDumpReport& report);

class CMfdCursor;
// The COO counter a 108-byte printer header (marker at window position llHeader) starts a
// reading from: the range's first COO less one, within the COO's modulus, so that the first
// document steps to it. Only a range dump (type digit '2') whose first and last COO are both
// seven digits gives one (a first above the last names a range across the counter's wrap);
// anything else gives -1 (seed nothing).
int32_t iMfdRangeHeaderCooSeed(CMfdCursor& cursor, int64_t llHeader);
// The first and last COO such a header names (within the COO's modulus); -1 for both when it names
// none.
struct stMfdHeaderRange {
  int32_t iFirst = -1;
  int32_t iLast = -1;
};
stMfdHeaderRange MfdRangeHeaderCoos(CMfdCursor& cursor, int64_t llHeader);
// A range dump says which documents it holds: a run that read one to the end of its data (status
// still completed) whose documents stop short of the header's last COO (the COO reached lies from
// the one before the header's first up to, not including, its last, counting the six-digit wrap)
// lost some. Documents past the last COO lose nothing.
void MfdCheckRangeReached(const stMfdHeaderRange& range, int32_t iCoo, stMfdRunStatus& status);

// Templates of the frame, as the two bytes read little-endian.
enum : int {
  kMfdTemplateMF = 'M' | ('F' << 8),
  kMfdTemplateSF = 'S' | ('F' << 8),
  kMfdTemplateQV = 'Q' | ('V' << 8),
  kMfdTemplateKO = 'K' | ('O' << 8),
  kMfdTemplateErased = 0xFFFF,
};

class CMfdParserCore;
// A document handler: reads from the cursor, advances past what it consumed; 0 on success,
// 1 when it met something it cannot read.
using MfdHandler = int (CMfdParserCore::*)(CMfdCursor& cursor, int iTemplate);

// What a template between documents does.
enum class eMfdAction {
  kDocument,        // the handler of the row; a row without a handler is an unknown template
  kHeaderMF,        // default generation file header
  kHeaderSF,        // "SF": suspend the output, then as the generation's header
  kHeaderQV,        // generation 3 file header
  kEvent,           // generation 3 device event
  kConfigEvent,     // generation 3 configuration event
  kEndMarker,       // "KO": the cursor steps back onto it, the loop ends
  kErased,          // 0xFFFF: the loop ends
};

struct stMfdDispatchRow {
  int iTemplate;
  eMfdAction eAction;
  int iDocument;        // the document template the handler reads (template - 20 for 21..30)
  MfdHandler handler;   // null until the document's handler is built
  bool bKeepResult;     // false: a failure of the handler is ignored and the loop reads on
};

struct stMfdGeneration {
  const char* szName;
  const stMfdDispatchRow* pRows;
  int iRows;
  stMfdGenerationData data;
};

const stMfdGeneration& MfdDefaultGeneration();
const stMfdGeneration& MfdGeneration3();
// The row of a template, or null when the generation has none (an unknown template).
const stMfdDispatchRow* MfdFindRow(const stMfdGeneration& generation, int iTemplate);

// Generation 3 text tables that end at a given place: where they begin (-1: no whole tables end
// there) and the lengths of their entries. Zeros read as tables without entries.
struct stMfdTablePart {
  int64_t llStart = -1;
  int32_t iShort = 0;
  int32_t iLong = 0;
  bool bEntries() const { return llStart >= 0 && (iShort > 0 || iLong > 0); }
};

class CMfdParserCore : public CCodePage {
 public:
  CMfdParserCore(IMfdFanOut* pFanOut, const stMfdGeneration& generation);
  virtual ~CMfdParserCore();
  CMfdParserCore(const CMfdParserCore&) = delete;
  CMfdParserCore& operator=(const CMfdParserCore&) = delete;

  // One run over the dump at szPath (a printer-style path). A nonzero flag makes the
  // document headers and reading records carry the COO, else the reduction counter.
  stMfdRunStatus ParseFile(const char* szPath, int iFlag);

  // Header version of the default generation's "MF"/"SF" header.
  int HeaderVersion() const { return m_iHeaderVersion; }
  bool bSfFile() const { return m_bSf; }
  bool bTableLayout() const { return m_bTableLayout; }
  bool bCarriesCoo() const { return m_bCarriesCoo; }
  const stMfdGeneration& Generation() const { return m_generation; }

  // A counter by meaning; 0 for one the generation does not keep.
  int32_t iCounter(eMfdCounter eCounter) const;
  void SetCounter(eMfdCounter eCounter, int32_t iValue);
  const stMfdCounters& Counters() const { return m_counters; }
  // The whole block, as the configuration loads it.
  stMfdCounters& CounterBlock() { return m_counters; }
  const stMfdCompanyTexts& Company() const { return m_company; }
  const stMfdNameTables& Names() const { return m_names; }
  // What the configuration and the document handlers set for the headers, footers and codes.
  stMfdCompanyTexts& CompanyTexts() { return m_company; }
  stMfdIdentification& Identification() { return m_ident; }
  stMfdDocumentState& DocumentState() { return m_document; }
  int32_t iMovementDate() const { return m_iMovementDate; }
  void SetMovementDate(int32_t iDay) { m_iMovementDate = iDay; }
  void SetCarriesCoo(bool bCoo) { m_bCarriesCoo = bCoo; }

  // ---- Counters, document headers and footers ----
  // Adds 1; past the limit the counter starts again at 1.
  static void StepCounter(int32_t& iCounter, int32_t iLimit);
  // Modulo 1,000,000 (the COO the generation 3 configuration loads).
  static void ReduceCounter(int32_t& iCounter);
  // The COO, then the counters of the document kind (0 to 8).
  void StepDocumentCounters(int iKind);
  // Steps the counters and sends the header to the mirror and XML outputs. iConfigured is
  // generation 3's value of sub-template 1901; the default generation has none.
  void EmitDocumentHeader(int iKind, int32_t iStartDay, int32_t iStartSeconds, const char* szTitle,
                          int32_t iConfigured = 0);
  // A default-generation end time: two bytes of seconds within the half day, noon added by bit 7
  // of the end flags. A count past the half day is no printer's: the document's end is unsound.
  int32_t iEndShortTime(CMfdCursor& cursor, uint8_t bFlags);
  // Builds the document code and sends the footer; steps nothing.
  void EmitDocumentTrailer(int iKind, int32_t iStartDay, int32_t iStartSeconds, int32_t iEndDay,
                           int32_t iEndSeconds, int bWithConsumer);
  // The memory-near-full notice, with the X reading's document bit.
  void EmitMemoryNotice();
  // The grand total written through the coding word into szOut (19 bytes); eighteen "?" and one
  // log line a run when it cannot be coded.
  void FormatCodedGt(char* szOut);
  // The document bit of a kind (0 for a kind no document has) and the number its records
  // carry: the COO or, by the run's counter choice, the CRZ (less one for a Z reduction).
  static int32_t iDocumentBit(int iKind);
  int32_t iDocumentNumber(int iKind) const;

  // ---- The day's accounts ----
  stMfdAccounts& Accounts() { return m_accounts; }
  stMfdNameTables& NameTables() { return m_names; }
  // A day total by meaning; 0 for one the generation does not keep.
  int64_t llDayTotal(eMfdDayTotal eTotal) const;
  void SetDayTotal(eMfdDayTotal eTotal, int64_t llValue);
  // The entry of a tax code (compared as a whole text), or -1.
  int iFindRate(const char* szCode) const;
  // An ISSQN entry: its code does not begin with "T" and its second character is not a digit
  // ("S" codes, FS1, IS1, NS1); the others ("T" codes, F1, I1, N1) are ICMS entries.
  bool bIssqnRate(int iEntry) const;
  // An item ('+': unit price x quantity x 100 / (price scale x quantity scale), truncated) or
  // an item taken back ('-', and '*' in generation 3: the amount as given) on its rate.
  void AccumulateTaxTotal(char cOp, const char* szCode, int64_t llUnitPrice, int64_t llQuantity,
                          int64_t llQuantityScale);
  // Kind 0 stages a discount, 1 a surcharge; 2 and 3 take a discount back, 4 a surcharge.
  void AccumulateTaxKind(const char* szCode, int iKind, int64_t llAmount);
  // Books every staged adjustment on its rate and clears the stage.
  void ApplyApportionedAmounts();
  void ClearDocumentTaxFields();
  // The day's accumulators, and the counters a Z reduction starts again (CDC, NCN, CFC and, in
  // the default generation, the report CERs). Names, codes and rates stay.
  void ClearTotalizers();
  // Adds the rate of entry iEntry to the coupon's legend once; past 18 texts it is dropped.
  void AddToLegend(int iEntry);
  void EmitAliquotaLegend();
  // The report totals record of the parser's state (the default generation's record, or
  // generation 3's); stores the net sales into the day totals.
  void BuildReportTotals(stReportTotals& totals, int32_t iVouchersNotIssued, int32_t iOperatingSeconds,
                         int32_t iFiscalDocumentSeconds, int32_t iReductionsRemaining);
  void BuildReportTotals(stReportTotals3& totals, int32_t iVouchersNotIssued, int32_t iOperatingSeconds,
                         int32_t iFiscalDocumentSeconds, int32_t iReductionsRemaining);

  // ---- Generation 3 text tables (mfd_text_tables.cpp) ----
  // The keyed texts the tables at the end of the dump give; the generation 4 parser shares the
  // list type.
  CTextList& TextList() { return m_texts; }
  // The trailer byte of configuration sub-template 2147 (a signed byte): above 0, a whole dump
  // ends with its 404-byte (table layout "3": 674-byte) trailer after the tables.
  int32_t iTrailerByte() const { return m_setup.iTrailerByte; }
  void SetTrailerByte(int32_t iByte) { m_setup.iTrailerByte = iByte; }
  // Adds the entries of the dump's tables (the run's open dump, or the file given) to the text
  // list, as the trailer byte places them. Reads only the file's bytes; reports nothing.
  void LoadTextTables();
  void LoadTextTables(CRawFile& file);
  // Where the tables whose last length field ends at llEnd begin, as the table layout reads
  // them; -1 when no whole tables end there.
  int64_t llTextTablesStart(CRawFile& file, int64_t llEnd);
  stMfdTablePart TextTablesAt(CRawFile& file, int64_t llEnd);
  // Where the tables before a whole dump's trailer at llTrailer begin: whole tables that end
  // there, with entries or, right behind the data's end mark where no tables with entries end at
  // the dump's end, without; else -1.
  int64_t llTablesBeforeTrailer(CRawFile& file, int64_t llTrailer);
  // True when llStart is where tables with long entries begin (at the dump's end or before
  // either trailer) and that start lies on the fill behind the end word at llWord.
  bool bTablesStartOnFill(CRawFile& file, int64_t llWord, int64_t llStart);
  // The run's dump holds long texts: whole tables with long entries end where a dump's tables
  // may end (at its end, before either trailer). An item that names a key of a dump without them
  // lost its texts with the tables: the dump was cut.
  bool bLongTextsInDump();
  // Replaces every short-text reference (0x1E and a 2-byte little-endian key) of the text line
  // in szLine (nLineSize bytes) by its text, then translates the line from code page 850. The
  // line keeps at most kMfdTextLineSize - 1 characters.
  static constexpr size_t kMfdTextLineSize = 64;
  void ExpandTextReferences(char* szLine, size_t nLineSize);

  // ---- Device events (mfd_events.cpp) ----
  // Reads the event of iTemplate (1902 to 1904) at the cursor and sends its mirror and XML
  // records with the selection bit of the document it occurred in; another template reads and
  // sends nothing. 1 when a field holds what no printer writes (a power failure's time past the
  // day's last second), the records sent all the same; else 0.
  int ParseEvent(int iTemplate, CMfdCursor& cursor, int32_t iBit);
  // An event between documents (generation 3): selection bit 0. ParseEvent's answer, which the
  // loop reads past: the data cannot end behind such an event.
  int iParseEventBetweenDocuments(CMfdCursor& cursor, int iTemplate);

  // ---- Identification and configuration ----
  // Templates 12 and 13: read every field, only within the data; 1 when one holds a value no
  // printer writes (a time past the day's last second; in the default generation a stamp that is
  // no end template, or a user identification's end template not its own), else 0.
  int iParseEcfIdentification(CMfdCursor& cursor, int iTemplate);
  int iParseUserIdentification(CMfdCursor& cursor, int iTemplate);
  // An identification read whole (bSound) becomes the run's, with its movement date; one that
  // is not leaves the last whole one standing, or stops the run where there is none. 0 or 1.
  int iTakeIdentification(bool bSound, bool& bTaken, const stMfdIdentification& ident, int32_t iMovementDate,
                          const char* szRecord);
  // The configuration block up to its end template, which is left unread: 0, or 1 at the first
  // sub-template the generation does not know (the cursor then stands just after it).
  int iParseConfiguration(CMfdCursor& cursor);
  const stMfdSetup& Setup() const { return m_setup; }

  // ---- Day opening, interventions and the configuration event ----
  int iParseAberturaDia(CMfdCursor& cursor, int iTemplate);
  int iParseEntradaIntervencao(CMfdCursor& cursor, int iTemplate);
  int iParseSaidaIntervencao(CMfdCursor& cursor, int iTemplate);
  int ParseConfigurationEvent(CMfdCursor& cursor, int iTemplate);

  // ---- The closing records and the day trailer ----
  static constexpr int kDayTrailerSize = static_cast<int>(kMfdDayTrailerSize);
  // True when the 134 bytes are a well-formed day trailer whose COO and grand total are the
  // parser's.
  bool bCheckDayTrailer(const uint8_t* pTrailer) const;
  void EmitCotepeIdentification();
  void EmitOwnerAndGt();
  void EmitPafIdentification();

  // ---- The Cupom Fiscal (mfd_cupom.cpp, mfd_items.cpp) ----
  // Template 1 (and 21, with its explicit date, in the default generation): 0 when the coupon
  // was read to its end, 1 at a template its body does not know or an item it cannot keep.
  int iParseCupomFiscal(CMfdCursor& cursor, int iTemplate);
  // The current coupon, kept until the next one starts.
  const stMfdCoupon& Coupon() const { return m_coupon; }
  // The coupon's items to the Sintegra and SPED writers, then the SPED coupon lines (at the next
  // coupon's start).
  void SendCouponItems();
  // What the configuration gives the coupons: generation 3's decimals mark and header value.
  stMfdSetup& SetupBlock() { return m_setup; }
  stMfdCoupon& CouponBlock() { return m_coupon; }

  // ---- Subtotal apportionment (mfd_apportionment.cpp) ----
  // The current voucher's item slots; the voucher clears them at its start.
  MfdVoucherSlots VoucherSlots() { return MfdVoucherSlots(m_aVoucherSlots); }
  void MergeVoucherSlots();
  // Over the voucher slots and the non-fiscal totalizers (see mfd_apportionment.h).
  void ApportionVoucherTotals(int64_t llAmount, int64_t llBase, int iKind, int64_t llPercent);
  // A coupon's subtotal discount (kind 0) or surcharge (1) over its tax rates, booked on them
  // and on the day's DT, DS, AT, AS and ISS total, then over the items of each rate. The base is
  // the subtotal it was given on; percent is in hundredths of a percent, 0 for a value.
  void ApportionCouponTotals(int64_t llAmount, int64_t llBase, int iKind, int64_t llPercent);
  // Each rate's discount (kind 0) or surcharge (1) to spread, over the items of its code.
  void SpreadRateAdjustmentsOverItems(int iKind);

  // ---- Readings and reductions (mfd_readings.cpp) ----
  // Templates 5, 3 and 4 (and 25, 23, 24, with their explicit date, in the default generation):
  // 0, or 1 when the configuration block of an X reading or a generation 3 reduction fails.
  int iParseLeituraX(CMfdCursor& cursor, int iTemplate);
  int iParseReducaoZ(CMfdCursor& cursor, int iTemplate);
  int iParseLeituraMemoriaFiscal(CMfdCursor& cursor, int iTemplate);

  // ---- The Comprovante Não-Fiscal (mfd_voucher.cpp) ----
  // Template 2 (and 22, with its explicit date, in the default generation): 0 when the voucher
  // was read to its end, 1 at a template its body does not know or an item it cannot keep.
  int iParseComprovanteNaoFiscal(CMfdCursor& cursor, int iTemplate);
  // The current voucher, kept until the next one starts; its payment lists and last-document
  // record are the coupon's (Coupon()), which hold the last coupon's or voucher's.
  const stMfdVoucher& Voucher() const { return m_voucher; }

  // ---- Relatório Gerencial (mfd_gerencial.cpp) ----
  // Template 7 (and 27, with its explicit date, in the default generation): 0, or 1 when no end
  // is found within 14 bytes of a template its body does not know.
  int iParseRelatorioGerencial(CMfdCursor& cursor, int iTemplate);

  // ---- Credit or debit voucher (mfd_credit_voucher.cpp) ----
  // Template 6 (and 26, with its explicit date, in the default generation) with its further
  // copies: 0, or 1 at a template its body does not know.
  int iParseComprovanteCredito(CMfdCursor& cursor, int iTemplate);

  // ---- Cancellations and payment reversals (mfd_cancelamento.cpp) ----
  // Template 9 (and 29, with its explicit date, in the default generation): the cancellation of
  // the last coupon or voucher, or a payment reversal. Always 0.
  int iParseCancelamento(CMfdCursor& cursor, int iTemplate);

 protected:
  void ParseStream();
  // The "MF" header at the cursor (just after its two marker bytes).
  void ReadHeaderMF(CMfdCursor& cursor);
  // The COO counter of a "C" range header, so that its first document gets the first COO.
  void SeedCooFromHeader(CMfdCursor& cursor, int64_t llHeader);
  // The 108-byte header; a range dump read from the printer (not a day file) seeds the COO.
  void ReadHeaderQV(CMfdCursor& cursor, bool bPrinterDump);
  // The first reading of a layout "3" file, at its header, before any configuration can have
  // announced the trailer.
  void LoadTextTablesAtHeader();
  // Both tables ending at the length field at llField (the short one only while the table
  // layout is not "3"); a table already read from this file is not read again.
  void ReadTextTables(CRawFile& file, int64_t llField);
  bool bTableAlreadyRead(CRawFile& file, int64_t llField, bool bLong);
  // The end the tables are measured from (llMfdDumpEnd), found once per file and size.
  int64_t llTablesDumpEnd(CRawFile& file);
  // The defaults the template loop starts from.
  void SetLoopDefaults();
  // The word the loop ended on, at file offset llWord, ends the data: behind it stand only fill
  // and the parts this dump carries after its data (mfd_dump_tail.h), and no tail begins before
  // it.
  bool bDataEndsAt(int64_t llWord);
  // Where the parts this dump may carry behind its data begin, as far as the run knows them
  // (a day trailer aside).
  std::vector<int64_t> PartsAt();
  // Where the dump's tail begins (llMfdRecordBound), found again only when what the run knows
  // of the dump's parts changes: no record reads from there on.
  int64_t llRecordBound();
  // An unknown template that may still end the data: the end pattern's FF FF.
  bool bEndsUnmarked(int iTemplate, int64_t llWord);
  // The loop's word at llWord lies at or past the end of the dump's own bytes: no end word.
  bool bNoWordLeft(int64_t llWord) const;
  void Close();

  IMfdFanOut* m_pFanOut;
  const stMfdGeneration& m_generation;
  std::unique_ptr<CMfdDumpReport> m_pReport;
  CMfdCursor* m_pCursor = nullptr;
  stMfdRunStatus m_status;
  bool m_bSf = false;
  bool m_bCarriesCoo = false;
  bool m_bTableLayout = false;
  int m_iHeaderVersion = 0;
  int32_t m_iMovementDate = 0;
  stMfdCounters m_counters{};
  stMfdCompanyTexts m_company{};
  stMfdNameTables m_names{};
  stMfdIdentification m_ident{};
  stMfdDocumentState m_document{};
  stMfdAccounts m_accounts{};
  stMfdCoupon m_coupon;
  stMfdVoucher m_voucher;
  CTextList m_texts;
  CRawFile* m_pFile = nullptr;  // the run's open dump
  // Table positions already read from m_pTablesFile into the text list as it stood after
  // m_dwTablesClears clears, the file being m_llTablesFileSize bytes: reading them again would
  // add nothing.
  const CRawFile* m_pTablesFile = nullptr;
  int64_t m_llTablesFileSize = -1;
  const CRawFile* m_pEndFile = nullptr;
  int64_t m_llEndFileSize = -1;
  int64_t m_llEndOfFile = -1;
  // What bLongTextsInDump found in the run's dump, that dump being m_llLongTextsFileSize bytes.
  int64_t m_llLongTextsFileSize = -1;
  bool m_bLongTextsInDump = false;
  bool m_bTextsLost = false;  // the record being read named a text of tables the dump lacks
  // A field of the record being read lies outside its domain (mfd_field_domains.h).
  bool m_bOutOfDomain = false;
  // A record the loop reads past failed with no earlier whole record of its kind to keep: the
  // files would carry nothing sound in its place, so the run stops there.
  bool m_bNoFallBack = false;
  // A whole record of each kind was taken this run: its values stand where a later one fails.
  bool m_bEcfIdentTaken = false;
  bool m_bUserIdentTaken = false;
  bool m_bConfigTaken = false;
  stMfdHeaderRange m_range;  // the COOs a range dump's printer header names
  stMfdTailForms m_tailForms;  // the tail forms the dump's header allows
  uint32_t m_dwTablesClears = 0;
  std::vector<int64_t> m_tablesRead;

  stMfdSetup m_setup{};
  bool m_bSintegraSent = false;  // the Sintegra company records went out (once a run)
  int64_t m_llDumpSize = 0;
  // Where the end rule took a day trailer behind the data of a file without an "SF" header (the
  // segmented cache's later form, closed); -1 until it does.
  int64_t m_llDayTrailerAt = -1;
  // llRecordBound's answer and what it was found for.
  int64_t m_llBound = -1;
  int64_t m_llBoundKey = -1;
  // The last record, a document, closed at a moment a printer writes: a time of day, not before
  // its opening. The data's end word is taken only behind such a record.
  bool m_bLastEndSound = true;
  bool m_bEndTimeOver = false;  // the end time read since the last footer passed the half day
  // One log line a run for each: a grand total that cannot be coded, a tax rate or legend text
  // past its record's room, an amount past 64 bits.
  bool m_bItemKeyLogged = false;  // a generation 3 item key the tables lack
  bool m_bGtLogged = false;
  bool m_bRatesLogged = false;
  bool m_bLegendLogged = false;
  bool m_bSaturationLogged = false;
  bool m_bCentLogged = false;     // a one-cent return without a rate to take it
  stVoucherSlot m_aVoucherSlots[kMfdVoucherSlots] = {};

 private:
  friend class CMfdConfigurationReader;
  // The reading-type documents (day opening, interventions): their end and their records. 1, with
  // nothing sent, when the word at the end's place is not the document's own end template.
  int iFinishReadingDocument(CMfdCursor& cursor, int iDocument, int32_t iStartDay, int32_t iStartSeconds,
                             const char* szTitle);
  // The check of a day file's trailer at file offset llAt: where the loop of an "SF" file stopped,
  // or where the end rule found it behind a later-form day file's data.
  void CheckDayTrailerAt(CMfdCursor& cursor, int64_t llAt);
  // A record cut by the end of the data, reported at its own template (llStart, its file
  // offset), wherever the window stands.
  void ReportCutRecord(CMfdCursor& cursor, int64_t llStart);
  friend class CMfdCupomReader;
  friend class CMfdDocumentReader;
  friend class CMfdReadingReader;
  // The coupon's items to the Sintegra and SPED writers under the CRZ each is given; a
  // cancelled item's tax is 0.
  void SendItemRecords(int32_t iSintegraCrz, int32_t iSpedCrz);
  friend class CMfdVoucherReader;
  int64_t llSaturated(__int128 llValue);
  void Add(int64_t& llTo, __int128 llValue) { llTo = llSaturated(llTo + llValue); }
  template <typename tTotals>
  void FillReportTotals(tTotals& totals, int32_t iVouchersNotIssued, int32_t iOperatingSeconds,
                        int32_t iFiscalDocumentSeconds, int32_t iReductionsRemaining);
};

class CMfdParser : public CMfdParserCore {
 public:
  explicit CMfdParser(IMfdFanOut* pFanOut);
  // The ECF serial number of the dump's first ECF identification, into szSerial (nSerialSize
  // bytes, at least 21): 0 with at most 20 characters (none when the stream ends before a
  // template 12), or 1 when the dump cannot be opened or the first template after its header
  // is neither 12 nor the end, which also writes the report of an unreadable template.
  int iReadSerialNumber(const char* szPath, char* szSerial, size_t nSerialSize);
  // Template 12 up to and including the serial number, into the identification; 0.
  int iParseSerialHeader(CMfdCursor& cursor);
  static void BuildDocumentCode(char* szText, size_t nTextSize, const char* szAlphabet) {
    ::norvane::BuildDocumentCode(szText, nTextSize, szAlphabet);
  }
};

class CMfdParser3 : public CMfdParserCore {
 public:
  explicit CMfdParser3(IMfdFanOut* pFanOut);
  static void BuildDocumentCode(char* szText, size_t nTextSize, int64_t llAmount, const char* szSerial,
                                int bNoAmount) {
    BuildDocumentCode3(szText, nTextSize, llAmount, szSerial, bNoAmount);
  }
};

// The run operations: 0 when the run completed, else 1; the status goes to pStatus when given.
// A run that did not complete leaves one line in the library log.
struct CMfdReader {
  static int iRun(IMfdFanOut* pFanOut, const char* szPath, uint8_t bFlag, stMfdRunStatus* pStatus = nullptr);
  // The serial-number probe of a default-generation dump, on a fan-out that takes nothing.
  static int iReadSerial(const char* szPath, char* szSerial, size_t nSerialSize);
};
struct CMfdReader3 {
  static int iRun(IMfdFanOut* pFanOut, const char* szPath, uint8_t bFlag, stMfdRunStatus* pStatus = nullptr);
};

}  // namespace norvane
