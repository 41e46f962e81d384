// What the frame and the printer operations use of the fiscal journal. The journal object
// implements it; tests put a recording fake in its place. The base class itself is the
// journal that records nothing, which the application uses until the journal is built:
// every call does nothing and returns 0, which its callers ignore.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "journal/day_figures.h"

namespace norvane {

// Why a day carries the inconsistency mark. A day keeps the first cause marked; 1 is also the
// mark of every journal of earlier versions.
enum eJournalMark : int32_t {
  kMarkNone = 0,
  kMarkRecordLost = 1,        // a record refused, a write lost, a record out of order
  kMarkTicketOpening = 2,     // whether a ticket opened (its opening gave no answer)
  kMarkTicketDate = 3,        // a ticket's date
  kMarkTicketNumbers = 4,     // a ticket's COO and CCF
  kMarkItem = 5,              // whether an item was sold
  kMarkRounding = 6,          // the rounding of an item sold
  kMarkPayment = 7,           // whether a payment was made
  kMarkPaymentName = 8,       // the name of a payment made
  kMarkSubtotal = 9,          // a ticket's subtotal
  kMarkClose = 10,            // whether a ticket was closed, or its total
  kMarkCancel = 11,           // whether a ticket was cancelled
  kMarkDayCounters = 12,      // the counters of the day opening (its "LX" record)
  kMarkPrinterFigures = 13,   // the day did not agree with the printer's figures at its Z
  kMarkAdjustment = 14,       // whether a discount, surcharge or cancellation in a ticket was made
  kMarkCancelledTotal = 15,   // the total of a ticket cancelled (its state or subtotal not read)
  kMarkVoucherItem = 16,      // whether a voucher's value was made, or its totaliser's name
  kMarkVoucherRecord = 17,    // whether a non-fiscal document closed, or what its record needs
  kMarkDayItself = 18,        // the day did not hold together on its own at its Z
  kMarkDayOpening = 19,       // the day opening's last-document query, after the printer opened it
  kMarkReadingX = 20,         // the date or counters of an X reading (its "LX" record)
  kMarkVoucherOpening = 21,   // the date or counters of a non-fiscal voucher's opening
  kMarkDocumentUntold = 22,   // whether the printer made a document whose reply failed
  kMarkOwedAtReduction = 23,  // a record still owed to the journal when the Z held the day
};
// The last cause there is.
constexpr int32_t kMarkLast = kMarkOwedAtReduction;

// iCheckReductionCounter set the day aside for a reduction it never recorded.
constexpr int kDaySetAsideUnreduced = 2;
// What a mark names, for the day's log lines; "" for none.
const char* JournalMarkCause(int32_t iMark);

// Positions in the texts of IFiscalJournal::iWriteDayHeader, in the day opening's order. The
// additional fiscal-memory number and the two further texts are not stored; the last position
// is not read.
enum eDayHeaderField {
  kDayHeaderSerial,
  kDayHeaderAdditionalMf,
  kDayHeaderEcfType,
  kDayHeaderBrand,
  kDayHeaderModel,
  kDayHeaderSbVersion,
  kDayHeaderFurther1,
  kDayHeaderFurther2,
  kDayHeaderEcfNumber,
  kDayHeaderCnpj,
  kDayHeaderIe,
  kDayHeaderCompanyName,
  kDayHeaderAddress,
  kDayHeaderUserDate,
  kDayHeaderUserTime,
  kDayHeaderCro,
  kDayHeaderUserNumber,
  kDayHeaderUnused,
};

// Positions in the texts of IFiscalJournal::iWriteCounters.
enum eCounterField {
  kDayCounterCrz,
  kDayCounterCro,
  kDayCounterCoo,
  kDayCounterGnf,
  kDayCounterCcf,
  kDayCounterSixth,
  kDayCounterSeventh,
  kDayCounterGrg,
  kDayCounterNinth,
  kDayCounterCfd,
  kDayCounterGrandTotal,
  kDayCounterDate,
  kDayCounterTime,
};

class IFiscalJournal {
 public:
  virtual ~IFiscalJournal() = default;

  // Folders and switches.
  virtual int iSetPaths(const char* /*szDataFolder*/, const char* /*szPrinterFolder*/,
                        const char* /*szPrinterTempFolder*/, const char* /*szJournalFile*/) {
    return 0;
  }
  virtual void SetAuxFlag(uint8_t /*bFlag*/) {}
  virtual void SetIssDiscountFlag(int32_t /*iFlag*/) {}
  virtual void SetPrinterFamily(int32_t /*iFamily*/) {}
  virtual int iSetPafData(const char* const (&/*aszFields*/)[8]) { return 0; }
  virtual int iSetPafCode(const char* /*szCode*/) { return 0; }
  virtual int iSetSintegraData(const char* const (&/*aszFields*/)[11]) { return 0; }

  // Day data.
  virtual int iSetDayDate(const char* /*szYYYYMMDD*/) { return 0; }
  virtual int iWriteDayHeader(const char* const (&/*aszFields*/)[18]) { return 0; }
  virtual int iWriteRzTotals(const char* /*szGrandTotal*/, const char* /*szCounters*/,
                             const char* /*szGrossSale*/, const char* /*szReductionCounter*/) {
    return 0;
  }
  virtual int iWriteCounters(const char* const (&/*aszFields*/)[13]) { return 0; }
  virtual int iSetRzNumber(int32_t /*iNumber*/) { return 0; }
  virtual void SetSoftwareDateTime(const char* /*szDDMMYYYY*/, const char* /*szTime*/) {}
  // The user's registration: its date, its time and the CRO at registration.
  virtual void SetUserDateTimes(const char* /*szDDMMYYYY*/, const char* /*szHHMMSS*/,
                                const char* /*szCro*/) {}
  // The header's counters become the counter copy (a saved journal's generation).
  virtual int iSnapshotCounters() { return 0; }
  // Points the journal at another journal file and gives its serial number (21 bytes).
  virtual int iSetJournalPath(const char* /*szPath*/, char* szSerial) {
    if (szSerial) *szSerial = 0;
    return 0;
  }
  virtual int iCheckDayComplete(const char* /*szYYYYMMDD*/, int /*iFlag*/, int* piOtherDay) {
    if (piOtherDay) *piOtherDay = 0;
    return 0;
  }
  virtual int iGenerateFiles(const char* /*szMfDumpPath*/, int /*bCat52*/, int /*bPafEcf*/,
                             int /*bSintegra*/, int /*bRjSser16*/, int /*bRotate*/) {
    return 0;
  }
  // The signature of the detail tape's Ato COTEPE file (a host path given), made before the
  // file takes its name whenever the journal's tag held; 0 when signed. Empty: not signed.
  virtual void SetDetailTapeSigner(std::function<int(const std::string&)> /*signer*/) {}
  // Between the two calls, the generations of one Z write nothing to the generation log: the
  // second call writes one line per file of them all (or their one success line), so that a
  // file two generations see is told once and truly.
  virtual void HoldGenerationLog() {}
  virtual void ReleaseGenerationLog() {}
  // A Z's files the run could not even begin (szWhy says why): one line each in the
  // generation log, naming the journal's day. Ato COTEPE stands for the CAT52 and RJ SSER 16
  // file alike.
  virtual void LogFilesNotMade(int /*bCotepe*/, int /*bPafEcf*/, int /*bSintegra*/,
                               const char* /*szWhy*/) {}
  // Sets the journal's day aside as its day file, to be generated later as a saved journal.
  virtual int iRotateDay() { return 0; }
  // Before a document is recorded, with the printer's reduction counter (CRZ) as it answers
  // now: a journal day the printer has reduced since is set aside first (marked inconsistent
  // when its "RZ" record never reached the journal), so that nothing of the next day joins it.
  // kDaySetAsideUnreduced when the day went aside for a Z the journal never recorded (its
  // generation log says so); 0 otherwise.
  virtual int iCheckReductionCounter(int32_t /*iPrinterCrz*/) { return 0; }
  // Before a Z's files are made: the journal's day held on its own, document by document, then
  // against the printer's figures of its reduction. "" when it holds; otherwise the first fault
  // (or the mark the day carries), and the day is marked inconsistent, so that no file is ever
  // made of it.
  virtual std::string HoldDayAgainst(const stPrinterDayFigures& /*printer*/) { return {}; }
  // True, with it, when the current document is a fiscal coupon neither closed nor cancelled.
  virtual bool bOpenCoupon(stOpenCoupon& /*coupon*/) { return false; }
  // A file of the Z besides the day's files (LReductionData.dat) that was not written: one line
  // in the generation log naming it, the journal's day and szWhy.
  virtual void LogReductionFileNotWritten(const char* /*szFile*/, const char* /*szWhy*/) {}
  // The number of journal writes that failed (each undone, logged and the day marked) and of
  // records the journal refused (each logged and the day marked) since the last call of this,
  // which starts the count again.
  virtual int iTakeWriteFailures() { return 0; }
  // Read after iGenerateFiles: 1 when the integrity tag held; the final Ato COTEPE and PAF-ECF
  // file names ("" for a file that generation did not make).
  virtual int iIntegrityResult() const { return 0; }
  virtual const char* szFinalCotepeFile() const { return ""; }
  virtual const char* szFinalPafFile() const { return ""; }

  // What the journal still owes the printer's open ticket (the operations' own text, empty for
  // nothing), kept beside the journal so that it outlives the process: written and synced
  // before the call that leaves it owed returns, read by the next run. A write that fails
  // counts as a failed journal write (1; 0 once written). The day leaves without it when it is
  // set aside.
  virtual int iWriteOwed(const std::string& /*sOwed*/) { return 0; }
  // False, nothing read, while no working journal is there to read it from.
  virtual bool bReadOwed(std::string& sOwed) {
    sOwed.clear();
    return true;
  }

  // Documents, items and payments.
  virtual int iOpenDocument(int32_t /*iCoo*/, int32_t /*iCcf*/, int32_t /*iNonFiscal*/,
                            const char* /*szYYYYMMDD*/) {
    return 0;
  }
  virtual int iSetDocSubtotal(int64_t /*llAmount*/) { return 0; }
  virtual int iSetDocFinalValue(int64_t /*llAmount*/) { return 0; }
  virtual int iSetConsumer(const char* /*szName*/, const char* /*szNumber*/, int32_t /*iValue*/,
                           int32_t /*iMode*/) {
    return 0;
  }
  virtual int iSetConsumer2(const char* /*szName*/, const char* /*szNumber*/, int32_t /*iValue*/,
                            int32_t /*iMode*/) {
    return 0;
  }
  virtual int iMarkCancelled() { return 0; }
  // The document the printer cancelled, COO iCoo, a fiscal coupon (bFiscal) or a voucher, marked
  // cancelled when it is the journal's current document: 0; 1, nothing marked, when the
  // journal's document is another.
  virtual int iMarkCancelledDocument(int32_t /*iCoo*/, bool /*bFiscal*/) { return 0; }
  virtual int iCheckDocIdentity(int32_t /*iCoo*/, int32_t /*iCcf*/, int32_t /*iNonFiscal*/) {
    return 0;
  }
  // A step the printer carried out whose record cannot be made (what it needs could not be
  // read): nothing is recorded of it; logged with szWhy, the day marked with iMark (an
  // eJournalMark, the cause the Z names) and counted as a failed write, as a refused record is.
  virtual int iRecordLost(const char* /*szWhy*/, int32_t /*iMark*/) { return 0; }
  // The current document's COO and CCF, and its date, given once the printer answered them
  // after the document was opened without them.
  virtual int iSetDocNumbers(int32_t /*iCoo*/, int32_t /*iCcf*/) { return 0; }
  virtual int iSetDocDate(const char* /*szYYYYMMDD*/) { return 0; }
  // What the current document holds: the sum of its items' totals (those wholly cancelled
  // left out) and the last item's number; the sum of its payments less what was cancelled of
  // them. 0, or 1 when the journal could not be read.
  virtual int iReadOpenItems(int64_t* /*pllTotal*/, int32_t* /*piLastItem*/) { return 1; }
  virtual int iReadPaymentsTotal(int64_t* /*pllTotal*/) { return 1; }
  // The net total of the current document's item iItem, cancelled or not. 0, or 1 when the
  // journal holds no such item or could not be read.
  virtual int iReadItemNet(int32_t /*iItem*/, int64_t* /*pllNet*/) { return 1; }
  // The current document's net total as the journal holds what the printer gave of it: its
  // subtotal less its discount plus its surcharge. 0, or 1 when the journal holds no subtotal
  // of it or could not be read.
  virtual int iReadDocumentNet(int64_t* /*pllNet*/) { return 1; }
  virtual int iAddItem(int32_t /*iItemNumber*/, const char* /*szCode*/,
                       const char* /*szDescription*/, int32_t /*iQuantity*/,
                       const char* /*szUnit*/, int64_t /*llUnitPrice*/, const char* /*szTax*/,
                       char /*cRounding*/, char /*cQuantityDecimals*/, char /*cPriceDecimals*/) {
    return 0;
  }
  virtual int iItemDiscount(int32_t /*iItem*/, int64_t /*llAmount*/, char /*cKind*/) { return 0; }
  virtual int iItemSurcharge(int32_t /*iItem*/, int64_t /*llAmount*/, char /*cKind*/) {
    return 0;
  }
  virtual int iCancelItem(int32_t /*iItem*/, int32_t /*iQuantity*/, int32_t /*iDecimals*/) {
    return 0;
  }
  virtual int iSubtotalDiscount(int64_t /*llAmount*/, char /*cKind*/) { return 0; }
  virtual int iSubtotalSurcharge(int64_t /*llAmount*/, char /*cKind*/) { return 0; }
  virtual int iAddPayment(const char* /*szName*/, int64_t /*llAmount*/) { return 0; }
  virtual int iCancelPayment(const char* /*szName*/, int64_t /*llAmount*/) { return 0; }

  // Totalisers and keyed totals.
  virtual int iWriteTotaliser(const int32_t (&/*aiNumbers*/)[5], const char* /*szName*/,
                              const char* /*szYYYYMMDD*/, const char* /*szHHMMSS*/) {
    return 0;
  }
  virtual void UpsertNonFiscalTotal(int32_t /*iReductionCounter*/, const char* /*szName*/,
                                    int64_t /*llAmount*/) {}
  virtual void UpsertPaymentTotal(int32_t /*iReductionCounter*/, const char* /*szName*/,
                                  int64_t /*llAmount*/) {}
};

}  // namespace norvane
