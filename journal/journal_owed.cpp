// What the journal still owes the printer's open ticket, kept in "temp_ctp.dev" beside the
// journal so that it outlives the process (see journal_seam.h). The file is the operations'
// text as they gave it; it is replaced whole under the journal's lock, synced, and removed when
// nothing is owed, so that a run that ends leaves exactly what it still owed.
#include <string>

#include "frame/library_log.h"
#include "journal/fiscal_journal.h"
#include "platform/file_stream.h"

namespace norvane {

namespace {

constexpr unsigned kOwnerOnly = 0600;
// An owed file larger than this is no file of ours.
constexpr size_t kOwedReadLimit = 1u << 20;

}  // namespace

int CFiscalJournal::iWriteOwed(const std::string& sOwed) {
  int iResult = 1;
  iOpenJournal();
  if (bBeginRecording()) {
    const std::string sPath = HostInJournalFolder(kOwedFileName);
    CEnv* pEnv = Env();
    bool bOk = true;
    if (sOwed.empty()) {
      stNameInfo info;
      if (pEnv->LookAtName(sPath, info)) {
        bOk = pEnv->DeleteFile(sPath) && pEnv->SyncFolder(HostJournalFolder());
      }
    } else {
      bOk = ReplaceFileAtomically(sPath, sOwed, kOwnerOnly);
    }
    if (bOk) {
      iResult = 0;
    } else {
      RefuseRecord("registros devidos \xE0 impressora n\xE3o gravados em temp_ctp.dev",
                   kMarkRecordLost);
    }
  }
  CloseJournal();
  return iResult;
}

bool CFiscalJournal::bReadOwed(std::string& sOwed) {
  sOwed.clear();
  if (!bIsWorkingJournal()) return false;
  iOpenJournal();
  const bool bRead = m_eMode == eOpenMode::kWorking;
  if (bRead) {
    const std::string sPath = HostInJournalFolder(kOwedFileName);
    stNameInfo info;
    if (Env()->LookAtName(sPath, info)) {
      std::unique_ptr<CRawFile> pFile = Env()->OpenNoFollow(sPath, info);
      if (!pFile || !ReadWholeFile(*pFile, sOwed, kOwedReadLimit + 1) ||
          sOwed.size() > kOwedReadLimit) {
        // What was owed cannot be told: the day cannot be vouched for.
        sOwed.clear();
        RefuseRecord("temp_ctp.dev ileg\xEDvel; registros devidos \xE0 impressora perdidos",
                     kMarkRecordLost);
      }
    }
  }
  CloseJournal();
  return bRead;
}

bool CFiscalJournal::bOwedLeft() {
  stNameInfo info;
  return bIsWorkingJournal() && Env()->LookAtName(HostInJournalFolder(kOwedFileName), info);
}

void CFiscalJournal::DropOwedWithDay() {
  const std::string sPath = HostInJournalFolder(kOwedFileName);
  stNameInfo info;
  if (!Env()->LookAtName(sPath, info)) return;
  LibraryLogf("Jornada: registros devidos \xE0 impressora do dia arquivado descartados com ele");
  Env()->DeleteFile(sPath);
}

}  // namespace norvane
