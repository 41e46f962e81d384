// What a caller learns of the journal's side of a call: the automatic files that the settings
// store asks for and this session does not make, and a journal write that failed while the
// printer's own result stands; and the journal's day checked against the printer's reductions
// before a document is recorded.
#pragma once

#include <cstdint>
#include <string_view>

namespace norvane {

class CNorvaneApp;

// The parameter error of a call whose journal write failed: a file that could not be written
// (class 8), the library's own rather than an argument's (argument 0).
constexpr int32_t kJournalNotWritten = 8 * 256;

// Logs each automatic file switched on in the settings store but off in this session (a
// session starts with only the Ato COTEPE file on): such a file is not made, and the log says
// which and how to switch it on.
void LogStoredFilesNotMade(CNorvaneApp& app);

// At the end of a call: when the journal failed to record something during it, the status
// record carries kJournalNotWritten beside the printer's words (the printer's result stays the
// call's) and the log says so. Nothing otherwise.
void RecordJournalFailures(CNorvaneApp& app);

// Before a document's first record (the day opening's header, a ticket, an "LX"): the journal
// compares its day with the reduction counter in the counters text of iObterContadores, read
// for the record anyway, and sets aside a day the printer has reduced since. A Z whose own
// record was lost (a full disk) leaves no other trace in the journal.
void CheckJournalDay(CNorvaneApp& app, std::string_view counters);

}  // namespace norvane
