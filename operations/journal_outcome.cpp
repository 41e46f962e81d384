/*
 * Makes failures of the journal and of the automatic files visible while the printer's own result
 * stands. The functions share the app's status record: they copy the printer's words out of it and
 * write them back beside a parameter error of the library. iReadCountersCheckingDay raises
 * bUnreducedDaySetAside before a document is recorded, and RecordJournalFailures reports and
 * clears it when the call ends. Whoever needs the text of a failed query must build it while the
 * status record still holds that failure.
 */
#include "operations/journal_outcome.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "operations/operation_support.h"
#include "operations/reduction_data.h"
#include "operations/ticket_settlement.h"

namespace norvane {

void LogStoredFilesNotMade(CNorvaneApp& app) {
  struct stStoredFile {
    const char* szSetting;
    uint8_t stSettings::*pFlag;
    const char* szFile;
    const char* szExport;
  };
  // The member pointer lets the loop test the same flag in the session's settings and in the
  // stored ones. The setting's name is used for the registry lookup and for the log.
  static const stStoredFile kFiles[] = {
      {"PAFECF", &stSettings::bPAFECF, "PAF-ECF", "KORVA_Config_Habilita_PAFECF_Auto"},
      {"SINTEGRA", &stSettings::bSINTEGRA, "Sintegra", "KORVA_Config_Habilita_Sintegra_Auto"},
      {"RJ_SSER_16", &stSettings::bRJ_SSER_16, "RJ SSER 16", "KORVA_Config_Habilita_RJSSER16_Auto"},
  };
  const bool bFileStore = app.stSettings_.bSource == 1;
  stSettings stored{};
  // The settings file is read once for the whole loop, into a separate record so that the
  // session's settings stay untouched. If it cannot be read, no file counts as switched on and
  // nothing is logged.
  const bool bFileRead = bFileStore && app.iReadSettingsXml(stored) == 1;
  for (const stStoredFile& file : kFiles) {
    if (app.stSettings_.*file.pFlag != 0) continue;
    bool bStoredOn = false;
    if (bFileStore) {
      bStoredOn = bFileRead && stored.*file.pFlag != 0;
    } else {
      char szValue[16] = "";
      // A missing value counts as off, and so does a text that does not start with a number, since
      // atoi then gives 0.
      bStoredOn = app.iRegGetValue(file.szSetting, szValue, sizeof szValue, 3) == 0 &&
                  std::atoi(szValue) != 0;
    }
    if (!bStoredOn) continue;
    LibraryLogf("Arquivo %s n\xE3o gerado: %s ligado na configura\xE7\xE3o, mas desligado "
                "nesta sess\xE3o (a biblioteca inicia com ele desligado); ligue-o com %s.",
                file.szFile, file.szSetting, file.szExport);
  }
}

std::string QueryFailedText(CNorvaneApp& app, const char* szQuery) {
  // Takes the status record as it is now, so it has to run before another command or SetStatusAll
  // replaces the failed query's words.
  const stLastStatus status = app.LastStatus();
  char sz[160];
  std::snprintf(sz, sizeof sz, "%s n\xE3o lido(a) da impressora (link %d, retorno 0x%04X)",
                szQuery, static_cast<int>(status.iLinkResult),
                static_cast<unsigned>(status.iReturnCode));
  return sz;
}

int iDayFilesNotBegun(CNorvaneApp& app, const std::string& sWhy) {
  const stSettings& s = app.stSettings_;
  // With all automatic files off nothing was lost, so 0 is returned and neither log gets a line.
  if (!s.AnyAutomaticFile()) return 0;
  LibraryLogf("Arquivos do dia n\xE3o gerados ap\xF3s a Redu\xE7\xE3o Z: %s", sWhy.c_str());
  if (app.pJournal != nullptr) {
    // CAT52 and RJ SSER 16 share the first flag: either one being on is enough.
    app.pJournal->LogFilesNotMade(s.bCAT52 || s.bRJ_SSER_16, s.bPAFECF, s.bSINTEGRA,
                                  sWhy.c_str());
  }
  return 1;
}

void RecordQueryAfterAct(CNorvaneApp& app, const stLastStatus& act, const char* szQuery) {
  // Built first: the SetStatusAll below overwrites the failed query's link result and return code
  // with those of the command the printer carried out.
  const std::string sWhy = QueryFailedText(app, szQuery);
  app.SetStatusAll({.iParamError = kJournalNotWritten, .iLinkResult = act.iLinkResult,
                    .iPrinterStatus = act.iPrinterStatus, .iFiscalStatus = act.iFiscalStatus,
                    .iReturnCode = act.iReturnCode});
  LibraryLogf("%s depois do comando feito pela impressora; o resultado \xE9 o da impressora e o "
              "estado registra 0x%04X",
              sWhy.c_str(), static_cast<unsigned>(kJournalNotWritten));
}

void RecordJournalFailures(CNorvaneApp& app) {
  if (app.pJournal == nullptr) return;
  // What the call leaves owed is in the journal before it returns.
  KeepOwedInJournal(app);
  // Reading and clearing in one step reports the set-aside day once; otherwise later calls would
  // repeat the error.
  if (std::exchange(app.bUnreducedDaySetAside, false)) {
    const stLastStatus status = app.LastStatus();
    app.SetStatusAll({.iParamError = kDayFilesNotMade, .iLinkResult = status.iLinkResult,
                      .iPrinterStatus = status.iPrinterStatus,
                      .iFiscalStatus = status.iFiscalStatus, .iReturnCode = status.iReturnCode});
    LibraryLogf("Jornada: o dia anterior teve Redu\xE7\xE3o Z que a biblioteca n\xE3o viu "
                "terminar; seus arquivos n\xE3o foram gerados e o estado registra 0x%04X",
                static_cast<unsigned>(kDayFilesNotMade));
  }
  // Asked after KeepOwedInJournal, so that a write failing there can still be reported by this
  // call. Taking the count is separate from the set-aside day above, and both can be logged in one
  // call.
  const int iFailures = app.pJournal->iTakeWriteFailures();
  if (iFailures == 0) return;
  const stLastStatus status = app.LastStatus();
  app.SetStatusAll({.iParamError = kJournalNotWritten, .iLinkResult = status.iLinkResult,
                    .iPrinterStatus = status.iPrinterStatus,
                    .iFiscalStatus = status.iFiscalStatus, .iReturnCode = status.iReturnCode});
  LibraryLogf("Jornada: %d grava\xE7\xE3o(\xF5" "es) da jornada falharam nesta chamada; o "
              "resultado \xE9 o da impressora e o estado registra 0x%04X",
              iFailures, static_cast<unsigned>(kJournalNotWritten));
}

int iReadCountersCheckingDay(CNorvaneApp& app, char* szCounters) {
  const int iResult = app.iObterContadores(szCounters);
  if (iResult != 0) {
    // Leaves an empty text, so a caller that goes on after the failure cannot take leftover bytes
    // for counters.
    szCounters[0] = '\0';
    return iResult;
  }
  const std::string_view crz = CounterText(szCounters, eCounter::kCRZ);
  // Without an automatic file the journal is not kept, and not touched.
  if (app.pJournal != nullptr && app.stSettings_.AnyAutomaticFile() && !crz.empty()) {
    // The result stays 0 even when the day is set aside, so the document goes ahead; the flag
    // carries the news to RecordJournalFailures. An empty counter is not checked, as it would say
    // nothing about the printer's reductions.
    if (app.pJournal->iCheckReductionCounter(iNumberOf(crz)) == kDaySetAsideUnreduced) {
      app.bUnreducedDaySetAside = true;
    }
  }
  return 0;
}

}  // namespace norvane
