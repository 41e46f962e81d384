// What a caller learns of the journal's side of a call: the automatic files that the settings
// store asks for and this session does not make, and a journal write that failed while the
// printer's own result stands; and the journal's day checked against the printer's reductions
// before a document is recorded.
#pragma once

#include <cstdint>
#include <string>

#include "frame/status.h"

namespace norvane {

class CNorvaneApp;

// The parameter error of a call whose journal write failed or whose record the journal
// refused: a file that could not be written (class 8), the library's own rather than an
// argument's (argument 0).
constexpr int32_t kJournalNotWritten = 8 * 256;

// Logs each automatic file switched on in the settings store but off in this session (a
// session starts with only the Ato COTEPE file on): such a file is not made, and the log says
// which and how to switch it on.
void LogStoredFilesNotMade(CNorvaneApp& app);

// The parameter error of a Z reduction the printer made whose own work the library could not
// all do (the day's automatic files, LReductionData.dat): the same class 8, argument 0, as a
// lost journal write, which also costs the day its files.
constexpr int32_t kDayFilesNotMade = kJournalNotWritten;

// A Z's files that cannot even begin: one line per automatic file on in the printer folder's
// generation log (naming the journal's day and sWhy) and one in the day log. 1; 0 when no
// automatic file is on.
int iDayFilesNotBegun(CNorvaneApp& app, const std::string& sWhy);

// "<szQuery> não lido(a) da impressora (link L, retorno 0xRRRR)" with the status record's
// words: why a query the files needed gave nothing.
std::string QueryFailedText(CNorvaneApp& app, const char* szQuery);

// After the printer carried out a call's command (its status record in act), a query the call
// then needed failed: the call keeps the printer's result, the status record carries
// kJournalNotWritten beside act's words, and the log names the query (szQuery) and its failure.
void RecordQueryAfterAct(CNorvaneApp& app, const stLastStatus& act, const char* szQuery);

// At the end of a call: when the journal failed to record something during it, the status
// record carries kJournalNotWritten beside the printer's words (the printer's result stays the
// call's) and the log says so. Nothing otherwise.
void RecordJournalFailures(CNorvaneApp& app);

// The counters query (iObterContadores into szCounters, kCountersSize bytes) that a document's
// record reads anyway, made before its first record (the day opening's header, a ticket or its
// buyer, an "LX"): on success the journal's day is checked against the printer's reduction
// counter in it, and a day the printer has reduced since is set aside before anything of the
// next one is recorded (a Z whose own records were lost leaves no other trace in the journal).
// The query's result; the text empty when it failed. Without an automatic file it is the query
// alone.
int iReadCountersCheckingDay(CNorvaneApp& app, char* szCounters);

}  // namespace norvane
