// The one way a command that prints or cancels a document is settled after a reply that failed
// (busy past the limit, no answer, a broken frame): the printer is asked what it shows now (its
// document state, its counters and its last document) and the command counts as made, not
// made, or untold from that alone, never from what the journal happens to hold. A reply
// refused with a return code needs no asking: the printer did nothing.
#pragma once

#include <cstdint>

#include "journal/journal_seam.h"
#include "operations/output_sizes.h"
#include "operations/ticket_sizes.h"
#include "operations/ticket_support.h"

namespace norvane {

class CNorvaneApp;

// The open document as the document state tells it.
enum class eOpenDocument : int8_t {
  kUnread = -1,   // the query failed, or its reply carried a return code
  kNone = 0,
  kTicket = 1,
  kNonFiscal = 8,  // a voucher, a credit or debit voucher or a managerial report
  kOther = 2,      // a state the printer reports by its number only: it tells nothing here
};

// What the printer shows after the command; each part asked once more when it fails.
struct stPrinterShows {
  eOpenDocument eOpen = eOpenDocument::kUnread;
  bool bCounters = false;
  stTicketCounters counters;
  bool bLast = false;  // the last document's kind, date and time
  char szKind[3] = "";
  char szDate[kDateSize] = "";  // YYYYMMDD
  char szTime[kTimeSize] = "";  // HHMMSS
};

// The open document now (one query, asked once more when it fails).
eOpenDocument eOpenDocumentNow(CNorvaneApp& app);

// What a document command leaves at the printer when it is carried out.
struct stDocumentCommand {
  const char* szWhat;  // for the log: "abertura de comprovante n\xE3o fiscal", ...
  // The open document it leaves (kNone: it closes or cancels the open one); kUnread when the
  // state tells nothing of it (a reading printed whole), and the COO alone does.
  eOpenDocument eLeaves;
  // The COO before it, 0 when not read: a command that prints takes a new one.
  int32_t iCooBefore = 0;
};

enum class eSettled : uint8_t { kMade, kNotMade, kUntold };

// The command whose reply failed, as the printer shows it now (shows holds what was read, for
// the record of a command made). Logged either way; the call's status record stays the
// command's.
eSettled eSettleDocumentCommand(CNorvaneApp& app, const stDocumentCommand& command,
                                stPrinterShows& shows);

// As eSettleDocumentCommand, and a command the printer cannot tell marks the day with iMark
// (szWhy for the log): the journal holds no document the printer may not have made.
eSettled eSettleOrMarkDay(CNorvaneApp& app, const stDocumentCommand& command,
                          stPrinterShows& shows, const char* szWhy,
                          int32_t iMark = kMarkDocumentUntold);

// Whether the command just run failed leaving it open whether the printer acted: a link
// failure (busy past the limit, no answer, a broken frame) after its request went out does; a
// return code is the printer's refusal, and a request never sent reached nothing.
bool bActUntold(CNorvaneApp& app);

// The COO before a command that prints, for its settlement: 0 when not read (or the journal is
// off, when nothing is settled).
int32_t iCooBeforeDocument(CNorvaneApp& app);

// The COOs one after the other, the counter wrapping from 999999 to 1.
bool bCooMoved(int32_t iBefore, int32_t iNow);

}  // namespace norvane
