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

// A ticket cancellation that gave 28, with what was read for its record before it.
struct stOwedCancel {
  bool bOwed = false;
  bool bTicketOpen = false;
  bool bUsable = false;
  int64_t llSubtotal = 0;
  int32_t iCoo = 0;
  int32_t iCcf = 0;
};

struct stTicketOwed {
  bool bOpening = false;      // the opening gave 28
  bool bDate = false;         // the opening's date
  uint32_t dwOpenedTick = 0;  // when the ticket was opened, for the date asked later
  bool bNumbers = false;      // the opening's COO and CCF
  bool bSubtotal = false;     // the subtotal before the first payment
  bool bClose = false;        // the close gave 28
  std::vector<stOwedItem> items;
  std::vector<stOwedPayment> payments;
  stOwedCancel cancel;

  bool bAny() const {
    return bOpening || bDate || bNumbers || bSubtotal || bClose || cancel.bOwed || !items.empty() ||
           !payments.empty();
  }
};

// Where the owed values are asked again: within the ticket (it is still open), at the next
// document or the Z (the ticket is over), or right after the printer closed the ticket.
enum class eSettleAt { kInTicket, kTicketOver };

// Asks the printer again for everything owed and journals what it answers; what it cannot
// answer here is recorded as lost. The status record stays the call's. Nothing when nothing is
// owed or no automatic file is on.
void SettleTicketJournal(CNorvaneApp& app, eSettleAt eAt);

// The journal's steps after the printer opened a ticket: its date and counters, each owed when
// its query fails.
void RecordTicketOpened(CNorvaneApp& app);

// A 28 on a ticket's command: what it might have done is owed, and asked at once (the printer
// may answer as soon as it has finished); still unknown, it waits for the ticket's next call.
void OweTicketOpening(CNorvaneApp& app);
// The subtotal before a payment, whose query failed: asked at the ticket's next call.
void OweSubtotal(CNorvaneApp& app);
void OweSale(CNorvaneApp& app, stOwedItem item);
void OwePayment(CNorvaneApp& app, stOwedPayment payment);
void OweClose(CNorvaneApp& app);
void OweCancel(CNorvaneApp& app, const stOwedCancel& cancel);

// The journal's record of an item the printer sold, as RecordSoldItem below with its rounding
// known (what the printer's rounding queries gave).
void RecordItem(CNorvaneApp& app, const stOwedItem& item);
// The journal's record of a ticket the printer cancelled, with what was read before.
void RecordTicketCancelled(CNorvaneApp& app, const stOwedCancel& cancel);

// The journal's record of an item the printer sold; an item whose rounding is not known yet is
// owed instead.
void RecordSoldItem(CNorvaneApp& app, const stOwedItem& item);
// The journal's record of a payment the printer took; one whose name the payment table does
// not give now is owed instead.
void RecordPaymentMade(CNorvaneApp& app, const stOwedPayment& payment);

// After the printer closed the ticket: its net total (reply field 7) and the counters it then
// answers (COO, CCF; bCounters false when they were not read) settle what the close can tell:
// a payment that gave 28 was made when the payments journaled fall short of the net total.
void SettleAfterClose(CNorvaneApp& app, int64_t llNetTotal, bool bCounters, int32_t iCoo,
                      int32_t iCcf);

}  // namespace norvane
