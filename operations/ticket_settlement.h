// What the journal still owes the fiscal ticket in progress: what a command did, or a query
// gave, that the printer could not tell when it was asked (a refusal, or busy past the limit).
// The journal records only values the printer gave: each owed value is asked again at the
// ticket's next call (and at the Z) and journaled then; one that cannot be settled there is
// recorded as lost, which marks the day with its cause and puts 0x0800 in that call's status
// record. Nothing the printer did is repeated or undone to settle a value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "operations/document_state.h"

namespace norvane {

class CNorvaneApp;

// An item sold, or perhaps sold, that the journal has not recorded yet.
struct stOwedItem {
  bool bSaleUnknown = false;  // the sale gave 28: the subtotal tells whether it was made
  int32_t iNumber = 0;        // the printer's item number; 0 while not known
  std::string sCode;
  std::string sDescription;
  int32_t iQuantity = 0;
  std::string sUnit;
  int64_t llUnitPrice = 0;
  std::string sTaxSent;
  char cRounding = 0;  // 0: the printer's rounding mode, not read yet
  char cQuantityDecimals = '3';
  char cPriceDecimals = '2';
};

// A payment made, or perhaps made, that the journal has not recorded yet.
struct stOwedPayment {
  bool bPaymentUnknown = false;  // the payment gave 28: the close tells whether it was made
  std::string sCode;             // as sent; its name comes from the payment table
  int64_t llAmount = 0;
};

// What was read for a ticket cancellation's record before it (and, while bOwed, a
// cancellation that gave 28). The state tells whether the open ticket or the last one is
// cancelled; an open ticket's subtotal is its total, which the printer no longer answers once
// it is cancelled. The last ticket, closed, is cancelled by a document of its own: the COO
// and the last document read before it tell a cancellation made from one refused.
struct stOwedCancel {
  bool bOwed = false;
  bool bStateRead = false;
  bool bTicketOpen = false;
  bool bSubtotalRead = false;
  bool bCountersRead = false;
  int64_t llSubtotal = 0;
  int32_t iCoo = 0;
  int32_t iCcf = 0;
  int32_t iCooBefore = 0;  // the COO before a closed ticket's cancel; 0 when not read
  char szLastKind[3] = "";  // the last document's kind before it; "" when not read
};

// The journal record of a discount, surcharge or cancellation inside the ticket, as data, so
// that what a step owes outlives the process.
enum class eStepRecord : uint8_t {
  kItemAdjustment,      // a discount or surcharge on an item (or its cancel: -1, 'x')
  kSubtotalAdjustment,  // the same on the subtotal
  kCancelItem,
  kCancelItemPart,
};
struct stStepRecord {
  eStepRecord eWhat = eStepRecord::kItemAdjustment;
  int32_t iItem = 0;  // 0: the last item
  int64_t llAmount = 0;
  char cKind = 0;
  bool bDiscount = false;
  bool bSetSubtotal = false;  // a subtotal adjustment records the subtotal before it
  int32_t iQuantity = 0;
  int32_t iDecimals = 0;
};

// A discount, surcharge or cancellation inside the ticket that gave 28. Nothing else moves the
// printer's subtotal until the ticket's next call, so the subtotal tells whether it was made:
// the same as before it, not made; moved the way it moves (iMoves: -1 down, +1 up), made.
struct stOwedStep {
  std::string sWhat;    // for the log
  int64_t llBefore = 0;  // the printer's subtotal before it
  int iMoves = 0;
  stStepRecord record;  // its journal record once known made, given the subtotal before it
  // The item a cancellation takes, 0 for any other step: an item of total 0 leaves the
  // subtotal where it was whether cancelled or not, so the subtotal cannot tell.
  int32_t iCancelledItem() const {
    return record.eWhat == eStepRecord::kCancelItem || record.eWhat == eStepRecord::kCancelItemPart
               ? record.iItem
               : 0;
  }
};

struct stTicketOwed {
  bool bOpening = false;      // the opening's reply failed: busy past the limit, or lost
  stDocumentBefore openingBefore;  // what stood before that opening
  bool bDate = false;         // the opening's date
  uint32_t dwOpenedTick = 0;  // when the ticket was opened, for the date asked later
  int64_t llOpenedWallMs = 0;  // the same on the wall clock, for a later run
  bool bNumbers = false;      // the opening's COO and CCF
  bool bSubtotal = false;     // the subtotal before the first payment or subtotal adjustment
  // What the subtotal then asked is off by: an adjustment by value made since moved it.
  int64_t llSubtotalShift = 0;
  // A subtotal adjustment was made in this ticket: a subtotal read after it is not the one
  // before it (not owed: set while the ticket is open, cleared when the next one opens).
  bool bSubtotalAdjusted = false;
  bool bClose = false;        // the close gave 28
  std::vector<stOwedItem> items;
  std::vector<stOwedStep> steps;
  std::vector<stOwedPayment> payments;
  stOwedCancel cancel;
  // What the journal holds of it (journal_seam.h, iWriteOwed): the text last written, and
  // whether this run has read what an earlier one left.
  bool bKeptRead = false;
  std::string sKept;

  bool bAny() const {
    return bOpening || bDate || bNumbers || bSubtotal || bClose || cancel.bOwed || !items.empty() ||
           !steps.empty() || !payments.empty();
  }
};

// Where the owed values are asked again: within the ticket (it is still open), at the next
// document or the Z (the ticket is over), or right after the printer closed the ticket.
enum class eSettleAt { kInTicket, kTicketOver };

// Asks the printer again for everything owed, this run's and what an earlier run left in the
// journal, and journals what it answers; what it cannot answer here is recorded as lost. The
// status record stays the call's. Nothing when nothing is owed or no automatic file is on.
void SettleTicketJournal(CNorvaneApp& app, eSettleAt eAt);
// At the Z: what is owed is settled within the ticket when the printer still holds it open
// (the reduction cancels it after), then as over.
void SettleTicketJournalAtReduction(CNorvaneApp& app);

// What is owed now, written to the journal (synced) when it differs from what it holds, so
// that it outlives the process; what an earlier run left is read first. Every call that may
// leave something owed ends with it.
void KeepOwedInJournal(CNorvaneApp& app);

// The journal's steps after the printer opened a ticket: its date and counters, each owed when
// its query fails.
void RecordTicketOpened(CNorvaneApp& app);

// A ticket's command whose reply failed (busy past the limit, or lost): what it might have done
// is owed, and asked at once (the printer may answer as soon as it has finished); still
// unknown, it waits for the ticket's next call. The opening takes what stood before it.
void OweTicketOpening(CNorvaneApp& app, const stDocumentBefore& before);
// The subtotal before a payment, whose query failed: asked at the ticket's next call.
void OweSubtotal(CNorvaneApp& app);
// The subtotal before a subtotal adjustment the printer made, whose query before it failed:
// one by value (llShift, what it took off the subtotal; negative for a surcharge) is the
// subtotal the printer answers now plus it, asked at once and else at the ticket's next call;
// one by percentage cannot be told back from the subtotal after it, and is lost.
void OweSubtotalBeforeAdjustment(CNorvaneApp& app, bool bByValue, int64_t llShift);
// A discount, surcharge or cancellation in the ticket that gave 28, with what its record is:
// the subtotal is asked at once and, while it does not tell, at the ticket's next call.
// llBefore is the subtotal before it, as read, or (bBeforeRead false) as the journal holds it.
void OweStep(CNorvaneApp& app, const char* szWhat, int iMoves, bool bBeforeRead, int64_t llBefore,
             const stStepRecord& record);
// The journal's record of a step the printer made, given the subtotal before it.
void RecordStep(CNorvaneApp& app, const stStepRecord& step, int64_t llBefore);
// What a ticket cancellation's record needs, read before it: the state and, for an open
// ticket, its subtotal (each asked once more when it fails) and, when bReadCounters, the
// counters; for the last ticket, closed, the COO (values.iCoo as the caller read it, unless
// bReadCounters) and the last document's kind.
void ReadCancelValues(CNorvaneApp& app, stOwedCancel& values, bool bReadCounters);
void OweSale(CNorvaneApp& app, stOwedItem item);
void OwePayment(CNorvaneApp& app, stOwedPayment payment);
void OweClose(CNorvaneApp& app);
void OweCancel(CNorvaneApp& app, const stOwedCancel& cancel);

// The journal's record of an item the printer sold, as RecordSoldItem below with its rounding
// known (what the printer's rounding queries gave).
void RecordItem(CNorvaneApp& app, const stOwedItem& item);
// The journal's record of a ticket the printer cancelled, with what was read before. A
// cancellation whose state, or whose open ticket's subtotal, was not read leaves the ticket's
// total unknown: it is recorded cancelled and lost, which marks the day.
void RecordTicketCancelled(CNorvaneApp& app, const stOwedCancel& cancel);

// The journal's record of an item the printer sold; an item whose rounding is not known yet is
// owed instead.
void RecordSoldItem(CNorvaneApp& app, const stOwedItem& item);
// The journal's record of a payment the printer took; one whose name the payment table does
// not give now is owed instead.
void RecordPaymentMade(CNorvaneApp& app, const stOwedPayment& payment);

// After the printer closed the ticket: its net total (reply field 7, or what the journal holds
// of the coupon when the close gave 28; bNet false when neither tells) and the counters it then
// answers (COO, CCF; bCounters false when they were not read) settle what the close can tell:
// a payment that gave 28 was made when the payments journaled fall short of the net total.
void SettleAfterClose(CNorvaneApp& app, bool bNet, int64_t llNetTotal, bool bCounters,
                      int32_t iCoo, int32_t iCcf);

}  // namespace norvane
