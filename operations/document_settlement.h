// The one way a command that prints or cancels a document is settled after a reply that failed
// (busy past the limit, no answer, a broken frame): the printer is asked what it shows now (its
// document state, its counters and its last document) and the command counts as made, not
// made, or untold from that alone, never from what the journal happens to hold. A reply
// refused with a return code needs no asking: the printer did nothing.
#pragma once

#include <cstdint>

#include "journal/journal_seam.h"
#include "operations/document_state.h"
#include "operations/output_sizes.h"
#include "operations/ticket_sizes.h"
#include "operations/ticket_support.h"

namespace norvane {

class CNorvaneApp;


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
  // The open document before it (kUnread: not known). The printer opens no document over an
  // open one and closes none that is not open, whatever its state shows after.
  eOpenDocument eOpenBefore = eOpenDocument::kUnread;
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
// The same for a command whose result is iResult: 28, or any failure bActUntold tells. Every
// command that changes the printer's documents settles on this, never on 28 alone.
bool bOutcomeUntold(CNorvaneApp& app, int iResult);

// The COO before a command that prints, for its settlement: 0 when not read (or the journal is
// off, when nothing is settled).
int32_t iCooBeforeDocument(CNorvaneApp& app);
// The COO and the open document before a document command, asked once more when the query
// fails; nothing asked (all unknown) when the journal is off and bAlways is false.
stDocumentBefore DocumentBefore(CNorvaneApp& app, bool bAlways = false);
// The open document as the last reply's fiscal status word tells it: kUnread when that reply
// failed, or the printer speaks the newer set (whose words say nothing of it).
eOpenDocument eOpenDocumentInLastReply(CNorvaneApp& app);

// The COOs one after the other, the counter wrapping from 999999 to 1.
bool bCooMoved(int32_t iBefore, int32_t iNow);

}  // namespace norvane
