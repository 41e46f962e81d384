// The open document at the printer, and what stood there before a command that changes the
// printer's documents.
#pragma once

#include <cstdint>

namespace norvane {

// The open document as the document state tells it.
enum class eOpenDocument : int8_t {
  kUnread = -1,   // the query failed, or its reply carried a return code
  kNone = 0,
  kTicket = 1,
  kNonFiscal = 8,  // a voucher, a credit or debit voucher or a managerial report
  kOther = 2,      // a state the printer reports by its number only: it tells nothing here
};

// What stood at the printer before a document command: the COO and the open document, both
// from one counters query (every reply's fiscal status word carries the document state).
struct stDocumentBefore {
  int32_t iCoo = 0;  // 0 when not read
  eOpenDocument eOpen = eOpenDocument::kUnread;
};

}  // namespace norvane
