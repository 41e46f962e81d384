// The rotation of a finished day into its dated day file and the day-opening check.
#include <cstdio>
#include <cstring>

#include "frame/date_forms.h"
#include "frame/day_numbers.h"
#include "frame/library_log.h"
#include "journal/fiscal_journal.h"
#include "journal/utc_time.h"
#include "platform/file_stream.h"
#include "platform/paths.h"

namespace norvane {

namespace {

// Day files of the days 6 to 30 before the rotated day are deleted; the five before it stay.
constexpr int32_t kOldestDeleted = 30;
constexpr int32_t kNewestDeleted = 6;
// The reduction counter has six digits.
constexpr int32_t kMaxReductionCounter = 999999;

// True for a YYYYMMDD text of 8 digits that names a day of the calendar.
bool bIsRealDate(const char* szYYYYMMDD) {
  if (strnlen(szYYYYMMDD, 9) != 8) return false;
  for (int i = 0; i < 8; ++i) {
    if (szYYYYMMDD[i] < '0' || szYYYYMMDD[i] > '9') return false;
  }
  int iYear = 0, iMonth = 0, iDay = 0;
  std::sscanf(szYYYYMMDD, "%4d%2d%2d", &iYear, &iMonth, &iDay);
  return iMonth >= 1 && iMonth <= 12 && iDay >= 1 && iDay <= iDaysInMonth(iMonth, iYear);
}

}  // namespace

int32_t CFiscalJournal::iDateToDayNumber(const char* szDDMMYYYY) {
  return ::norvane::iDateToDayNumber(szDDMMYYYY);
}

int CFiscalJournal::iRotateDay() {
  // A saved journal is never moved, and a transaction in course keeps its file.
  if (m_iDepth > 0 || !bIsWorkingJournal() || m_bInRotation) return 0;
  m_bInRotation = true;
  // A damaged day leaves with its inconsistency mark, never as a day that looks whole: the
  // open writes the mark when it can.
  if (m_bDamaged) {
    iOpenJournal();
    CloseJournal();
  }
  bool bGone = false;
  if (m_bDamaged && !bMarkedInFile()) {
    LibraryLogf("Jornada: %s sem a marca de inconsistente; dia n\xE3o arquivado por ora",
                szJournalPath);
  } else if (const eJournalLock eLock = eTakeLock(); eLock != eJournalLock::kTaken) {
    if (eLock == eJournalLock::kHeld) {
      LibraryLogf("Jornada: %s em uso por outro processo; dia n\xE3o arquivado", szJournalPath);
    }
  } else {
    bGone = bRotateLocked();
    m_pLock.reset();
  }
  ForgetFileState();
  m_bInRotation = false;
  if (bGone) {
    // The damage went with its day; a write lost while it waited was the next day's.
    m_bDamaged = m_bLostWhilePending;
    m_bLostWhilePending = false;
    m_bRotationPending = false;
  } else {
    if (!m_bRotationPending) {
      LibraryLogf("Jornada: dia de %s n\xE3o arquivado; ser\xE1 arquivado antes de qualquer "
                  "grava\xE7\xE3o do dia seguinte",
                  szJournalPath);
    }
    m_bRotationPending = true;
    ++m_iWriteFailures;
  }
  return 0;
}

CFiscalJournal::eWorkingJournal CFiscalJournal::eReadWorkingHeader(stJournalHeader& header) {
  auto pFile = Env()->OpenFile(HostJournal(), kOpenRead);
  if (!pFile) return Env()->Exists(HostJournal()) ? eWorkingJournal::kUnreadable : eWorkingJournal::kNone;
  uint8_t ab[kJournalHeaderSize];
  const int64_t n = pFile->ReadAt(ab, sizeof ab, 0);
  if (n < 0) return eWorkingJournal::kUnreadable;
  if (!bIsCurrentJournal(ab, static_cast<size_t>(n), szVersion)) return eWorkingJournal::kNotCurrent;
  DecodeJournalHeader(ab, header);
  return eWorkingJournal::kCurrent;
}

bool CFiscalJournal::bRotateLocked() {
  if (!bResolveRollback()) return false;
  stJournalHeader header;
  switch (eReadWorkingHeader(header)) {
    case eWorkingJournal::kNone:
      return true;
    case eWorkingJournal::kUnreadable:
      return false;
    case eWorkingJournal::kNotCurrent:
      return true;  // a file that is not a journal is set aside by the next open instead
    case eWorkingJournal::kCurrent:
      break;
  }
  return RotateUnder(header);
}

bool CFiscalJournal::bMarkedInFile() {
  stJournalHeader header;
  // No journal there, or none of this version: no day of it can be taken for whole.
  switch (eReadWorkingHeader(header)) {
    case eWorkingJournal::kNone:
    case eWorkingJournal::kNotCurrent:
      return true;
    case eWorkingJournal::kUnreadable:
      return false;
    case eWorkingJournal::kCurrent:
      break;
  }
  return header.iInconsistent != kMarkNone;
}

void CFiscalJournal::ScanRecords(bool& bDocuments, bool& bReduction) {
  bDocuments = bReduction = false;
  iOpenJournal();
  for (int iTag = iFirstRecord(); iTag != 0 && !(bDocuments && bReduction);
       iTag = iNextRecord()) {
    if (iTag != 'T') {
      bDocuments = true;
    } else if (std::strcmp(stTotaliser.szName, "RZ") == 0) {
      bReduction = true;
    }
  }
  CloseJournal();
}

bool CFiscalJournal::RotateUnder(const stJournalHeader& header) {
  CEnv* pEnv = Env();
  const std::string sInfo = std::string(szInfoFolder);
  std::string sTarget;
  if (bIsRealDate(header.szDayDate)) {
    const char* sz = header.szDayDate;
    char szDay[9];
    std::snprintf(szDay, sizeof szDay, "%2.2s%2.2s%4.4s", sz + 6, sz + 4, sz);
    const int32_t iDay = iDateToDayNumber(szDay);
    for (int32_t k = kOldestDeleted; k >= kNewestDeleted; --k) {
      char szOld[16];
      vDayNumberToDate(iDay - k, szOld, sizeof szOld);
      std::string sOld = HostPath(sInfo + szOld + ".DAT");
      if (pEnv->Exists(sOld)) pEnv->DeleteFile(sOld);
    }
    sTarget = HostPath(sInfo + szDay + ".DAT");
  } else {
    // No day follows from the header: a name of its own that no day file can have, and no
    // day file is deleted.
    stUtcTime now = UtcTimeOf(pEnv->WallClockMs() / 1000);
    char szStamp[32];
    std::snprintf(szStamp, sizeof szStamp, "SEMDATA_%04lld%02d%02d%02d%02d%02d",
                  static_cast<long long>(now.llYear), now.iMonth, now.iDay, now.iHour,
                  now.iMinute, now.iSecond);
    sTarget = HostPath(sInfo + szStamp + ".DAT");
    for (int i = 2; pEnv->Exists(sTarget); ++i) {
      sTarget = HostPath(sInfo + szStamp + "_" + std::to_string(i) + ".DAT");
    }
  }
  // Renamed over an existing day file in one step, so the day is always whole in one place.
  if (!pEnv->RenameFile(HostJournal(), sTarget)) {
    LibraryLogf("Jornada: n\xE3o foi poss\xEDvel arquivar %s como %s", szJournalPath,
                sTarget.c_str());
    return false;
  }
  DropOwedWithDay();
  pEnv->SyncFolder(FolderOf(sTarget));
  pEnv->SyncFolder(HostJournalFolder());
  return true;
}

int CFiscalJournal::iCheckDayComplete(const char* szYYYYMMDD, int iFlag, int* piOtherDay) {
  ReadHeader();
  if (piOtherDay != nullptr) *piOtherDay = 0;
  bool bDocuments = false;
  bool bReduction = false;
  ScanRecords(bDocuments, bReduction);
  if (stHeader.szDayDate[0] == 0) {
    ReadDocument();
    if (stDocument.iCoo != 0 || bDocuments) {
      // Documents without a day opening (open, or already moved to the records): the day
      // cannot be generated; it is set aside.
      LogIncompleteDay();
      iRotateDay();
    }
  } else if (iFlag == 0 &&
             (std::strncmp(stHeader.szDayDate, szYYYYMMDD ? szYYYYMMDD : "", 8) != 0 ||
              bReduction)) {
    // A reduced day is another day, even of the same date.
    if (piOtherDay != nullptr) *piOtherDay = 1;
  }
  return 0;
}

int CFiscalJournal::iCheckReductionCounter(int32_t iPrinterCrz) {
  // The counter is six digits; anything else is no reading of it.
  if (iPrinterCrz < 0 || iPrinterCrz > kMaxReductionCounter || !bIsWorkingJournal()) return 0;
  iOpenJournal();
  if (m_eMode != eOpenMode::kWorking) {
    // A day still waiting to be set aside goes at the next open; nothing is read from it now.
    CloseJournal();
    return 0;
  }
  ReadHeader();
  const int32_t iExpected = stHeader.iExpectedCrz;
  // The printer is still before the day's Z: the same day. (Only the header is read: a day's
  // documents cost nothing here.)
  if (iExpected != 0 && iPrinterCrz < iExpected) {
    CloseJournal();
    return 0;
  }
  bool bDocuments = false;
  bool bReduction = false;
  ScanRecords(bDocuments, bReduction);
  bool bSetAside = true;
  if (bReduction) {
    LibraryLogf("Jornada: dia reduzido em %s arquivado antes do primeiro documento do dia "
                "seguinte",
                szJournalPath);
  } else if (iExpected != 0) {
    LibraryLogf("Jornada: a impressora j\xE1 fez a redu\xE7\xE3o Z %d sem registro em %s; dia "
                "marcado como inconsistente e arquivado antes do pr\xF3ximo documento",
                iExpected, szJournalPath);
    MarkDay(kMarkRecordLost);
    LogDayWithoutItsReduction(iExpected);
  } else {
    stHeader.iExpectedCrz = iPrinterCrz + 1;
    WriteHeader();
    bSetAside = false;
  }
  CloseJournal();
  if (!bSetAside) return 0;
  // A mark that could not be written keeps the day here (damaged) until it can be: the
  // rotation then waits, and nothing of the next day is written into it meanwhile.
  iRotateDay();
  if (!m_bRotationPending) iSetRzNumber(iPrinterCrz + 1);
  return bReduction ? 0 : kDaySetAsideUnreduced;
}

}  // namespace norvane
