// The operations as some export families call them, where the family adds a step of its own
// around the operation (a copy, a check, what its frame logs or returns).
#pragma once

#include "frame/export_frame.h"
#include "operations/data_stores.h"

namespace norvane {

// Room the registry value exports give a value: a string value holds at most 1025 bytes.
constexpr size_t kRegistryValueSize = 1025;
// The progress text the whole-tape download writes, when the caller gives none.
constexpr size_t kProgressTextSize = 16;

// A null output the operation would write: parameter error class 1 of that argument; 1.
int iMissingArgument(CNorvaneApp& app, int iArgument);

// The Sintegra store: a null text ends the call with 1 and no "HLO" or closing lines; else
// the outcome shows in those lines and the call returns 0.
int iSintegraStoreCall(CNorvaneApp& app, stCallFlow& flow,
                       const char* const (&aszFields)[kSintegraFieldCount]);

// The daylight-saving change, followed on success by the post-connect check (its result
// ignored) before the end step.
int iConfigHorarioVeraoCall(CNorvaneApp& app);

// The operator with the compare flag from firmware build 244 on (0 before, and while the build
// cannot be read); a refresh that gives 1 ends the call with 1 and no "HLO" or closing lines.
int iConfigOperadorEXCall(CNorvaneApp& app, stCallFlow& flow, const char* szName, int iCompare);

// The printer state query. With no port open (and none the call would reopen) the printer is
// not asked: the output holds the record as the last call left it (its parameter error and
// link result, the status words and return code it kept), the log says so, and the result is
// 1 as for any state query that could not reach the printer.
bool bStateQueryReachesPrinter(const CNorvaneApp& app);
int iObterEstadoImpressoraCall(CNorvaneApp& app, char* szStatus);

// The whole detail-tape download with a progress text of the wrapper's own.
int iObterArquivoBinarioMFDCall(CNorvaneApp& app, const char* szFile);

// The "HLO" line of the fiscal-memory reading, chosen by the mode and the reply length: the
// reply is logged with mode bit 3 only, and a reply above 200 bytes by its first and last 100.
void LogReadingResult(CNorvaneApp& app, int iResult, int iMode, const char* szReply,
                      const unsigned int* puLength, int iReplySize);

// The daylight-saving letter of the Z families that take a choice: 0 gives s, 1 e, any other x.
char DaylightLetter(int iChoice);

// The Z reduction as the Z frame runs it: what the clock synchronisation appends goes into the
// frame's trace line.
int iReducaoZCall(CNorvaneApp& app, stCallFlow& flow, const char* szDate, const char* szTime,
                  char cDaylight, char* szReduction);
// The same with the date and time copied into fields of 44 and 36 bytes: a longer text is
// refused with the reduction's own parameter error (0x0201, 0x0302) and nothing is sent.
int iReducaoZCopiedCall(CNorvaneApp& app, stCallFlow& flow, const char* szDate,
                        const char* szTime, int iDaylight, char* szReduction);
// With an empty date and time and a reduction number of its own, not returned.
int iReducaoZNowCall(CNorvaneApp& app, stCallFlow& flow, int iDaylight);

}  // namespace norvane
