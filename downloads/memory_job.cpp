// The preparation of a memory run's job: the outputs asked turned into the memories to read,
// the caller's dump files identified, the range checked and converted, and the output files
// checked.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "downloads/memory_runs.h"
#include "frame/library_log.h"
#include "downloads/mfd_spread_cache.h"
#include "frame/day_numbers.h"
#include "frame/norvane_app.h"
#include "operations/operation_support.h"
#include "platform/caller_file.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"

namespace norvane {

namespace {

constexpr int32_t kCtpPafFrom = 8;
constexpr int32_t kLastDay = 13880;  // 01012038
constexpr int32_t kCrzLimit = 10000;
constexpr int32_t kCooLimit = 1000000;
constexpr char kWholeStart[] = "01012000";
constexpr char kWholeEnd[] = "01012038";

constexpr int kErrStartDate = 0x201, kErrEndDate = 0x202, kErrEmptyStart = 0x601,
              kErrEmptyEnd = 0x602, kErrEndBeforeStart = 0x700, kErrRangeType = 0x803,
              kErrCtpKind = 0x805, kErrRangeForFile = 0x903, kErrCallerFile = 0xB08,
              kErrStartNumber = 0xC01, kErrEndNumber = 0xC02;
constexpr int kOutputArgument = 7;
constexpr int kMfArgument = 8;
constexpr int kMfdArgument = 9;

int iRefuse(CNorvaneApp& app, int iParamError) {
  app.SetStatusAll({.iParamError = iParamError});
  return 1;
}

bool bDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A DDMMYYYY text naming a real date: its day number, else false. The texts travel into the
// printer's requests and into file names, so nothing else passes.
bool bDayNumberOf(const char* szDate, int32_t& iDay) {
  if (std::strlen(szDate) != 8 || !bDigits(szDate)) return false;
  iDay = iDateToDayNumber(szDate);
  char szBack[9];
  vDayNumberToDate(iDay, szBack, sizeof szBack);
  return std::strcmp(szBack, szDate) == 0;
}

template <size_t N>
void CopyText(char (&szOut)[N], std::string_view text) {
  const size_t n = std::min(text.size(), N - 1);
  std::memcpy(szOut, text.data(), n);
  szOut[n] = '\0';
}

// A caller's dump file refused, with the reason in the log: its argument, which the cause line
// names (both files share one parameter error). A file the caller did not name is told by its
// argument.
int iRefusedFile(const char* szPath, int iArgument, const char* szWhy) {
  if (szPath[0] == '\0') {
    LibraryLogf("Arquivo recusado (%s): argumento %d vazio; a sa\xED" "da pedida precisa dele",
                szWhy, iArgument);
  } else {
    LibraryLogf("Arquivo recusado (%s): %s", szWhy, szPath);
  }
  return iArgument;
}
int iRefusedMf(const stMfMfdJob& job, const char* szWhy) {
  return iRefusedFile(job.szMfPath, kMfArgument, szWhy);
}
int iRefusedMfd(const stMfMfdJob& job, const char* szWhy) {
  return iRefusedFile(job.szMfdPath, kMfdArgument, szWhy);
}

// A range kind the output does not take: said, then refused.
int iRangeRefused(CNorvaneApp& app, int32_t iRangeType, const char* szOutput) {
  LibraryLogf("Intervalo tipo %d n\xE3o aceito para o arquivo %s; nada gerado", iRangeType,
              szOutput);
  app.SetStatusAll({.iParamError = kErrRangeForFile});
  return 1;
}

// A dump is read only as the walk of its name found it (the run holds it): anything the walk
// refuses, on the way or at the name, is never read as the user's dump. The cause, or null when
// the name is taken.
const char* CallerDumpRefused(const char* szPath) {
  // An empty name is refused by the identification, which names the missing argument.
  if (szPath[0] == '\0') return nullptr;
  const eCallerFileFault eFault = eCheckCallerFile(HostPath(szPath));
  return eFault != eCallerFileFault::kNone ? CallerFileFaultText(eFault) : nullptr;
}

// Step 4: the caller's dump files; 0 or the argument of the file refused.
int iCheckCallerFiles(CMemoryRuns& runs, stMfMfdJob& job) {
  if (const char* szWhy = job.bMF != 0 ? CallerDumpRefused(job.szMfPath) : nullptr) return iRefusedMf(job, szWhy);
  if (const char* szWhy = job.bMFD != 0 ? CallerDumpRefused(job.szMfdPath) : nullptr) return iRefusedMfd(job, szWhy);
  if (job.bMF != 0) {
    if (runs.iIdentifyBinaryFile(job.szMfPath, &job.stMfIdent) != 0) {
      return iRefusedMf(job, "nao identificado ou numero de serie invalido");
    }
    if (job.stMfIdent.iKind != kDumpFiscalMemory) {
      return iRefusedMf(job, "nao e uma memoria fiscal");
    }
  }
  if (job.bMFD == 0) return 0;
  if (runs.iIdentifyBinaryFile(job.szMfdPath, &job.stMfdIdent) != 0) {
    return iRefusedMfd(job, "nao identificado ou numero de serie invalido");
  }
  const stBinaryFileIdent& mfd = job.stMfdIdent;
  switch (mfd.iKind) {
    case kDumpRange:
      if (job.bMF != 0) {
        const stBinaryFileIdent& mf = job.stMfIdent;
        const bool bMustAgree = mfd.iGeneration == 3 || mf.iGeneration == 4;
        if (bMustAgree && mfd.iGeneration != mf.iGeneration) {
          return iRefusedMfd(job, "geracao diferente da memoria fiscal");
        }
        if (std::strcmp(mfd.szSerial, mf.szSerial) != 0) {
          return iRefusedMfd(job, "numero de serie diferente da memoria fiscal");
        }
      }
      return 0;
    case kDumpWholeTape:
      job.bWholeMFD = 1;
      return 0;
    case kDumpJournal:
      return 0;
    case kDumpCacheDay:
      return CMfdSpreadCache::iReadDayTrailer(job.szMfdPath, job.szGT, job.szCounters,
                                          job.szDateTime) == 0
                 ? 0
                 : iRefusedMfd(job, "fechamento do dia ilegivel");
    case kDumpTypeThree:
      return job.bMF != 0 ? iRefusedMfd(job, "tipo 3 com memoria fiscal") : 0;
    default:
      return iRefusedMfd(job, "tipo desconhecido");
  }
}

// Step 6: the range; 0 or the parameter error.
int iCheckRange(stMfMfdJob& job) {
  if (job.iRangeType == kRangeEverything) {
    job.iRangeType = kRangeDates;
    CopyText(job.szStart, kWholeStart);
    CopyText(job.szEnd, kWholeEnd);
    job.iStart = 0;
    job.iEnd = kLastDay;
    job.bWholeMFD = 1;
    return 0;
  }
  if (job.iRangeType < kRangeDates || job.iRangeType > kRangeCoo) return kErrRangeType;
  if (job.szStart[0] == '\0') return kErrEmptyStart;
  if (job.szEnd[0] == '\0') return kErrEmptyEnd;
  if (job.iRangeType == kRangeDates) {
    if (!bDayNumberOf(job.szStart, job.iStart) || job.iStart < 0) return kErrStartDate;
    if (!bDayNumberOf(job.szEnd, job.iEnd) || job.iEnd > kLastDay || job.iEnd < 0) {
      return kErrEndDate;
    }
    return job.iEnd < job.iStart ? kErrEndBeforeStart : 0;
  }
  // Counter texts go into the printer's requests as they stand: digits only.
  if (!bDigits(job.szStart)) return kErrStartNumber;
  if (!bDigits(job.szEnd)) return kErrEndNumber;
  job.iStart = iNumberOf(job.szStart);
  job.iEnd = iNumberOf(job.szEnd);
  if (job.iRangeType == kRangeCrz) {
    if (job.iStart < 0) return kErrStartNumber;
    if (job.iEnd >= kCrzLimit || job.iEnd < 0) return kErrEndNumber;
  } else {
    if (job.iStart < 0) return kErrStartNumber;
    if (job.iEnd >= kCooLimit || job.iEnd <= 0) return kErrEndNumber;
  }
  return job.iEnd < job.iStart ? kErrEndBeforeStart : 0;
}

}  // namespace

int CMemoryRuns::iPrepareMFMFDJob(stMfMfdJob& job) {
  std::memset(job.szCounters, '0', 84);
  job.szCounters[84] = '\0';
  std::memset(job.szGT, '0', 18);
  job.szGT[18] = '\0';
  const stLocalTime now = Env()->Now();
  char szNow[32];
  std::snprintf(szNow, sizeof szNow, "%02d%02d%04d%02d%02d%02d", now.iDay, now.iMonth, now.iYear,
                now.iHour, now.iMinute, now.iSecond);
  CopyText(job.szDateTime, szNow);

  if (job.iCtpKind > 0) {
    if (job.iRangeType == kRangeCoo) return iRangeRefused(m_app, job.iRangeType, "Ato COTEPE");
    if (job.iCtpKind >= kCtpPafFrom) {
      job.bPAF = job.bMF = job.bMFD = 1;
      job.iCtpKind -= kCtpPafFrom;
    } else {
      switch (job.iCtpKind) {
        case 1: job.bMF = 1; break;
        case 2: job.bMFD = 1; break;
        case 3:
        case 5: job.bMF = job.bMFD = 1; break;
        case 4: job.bMFD = job.bCallerFiles = 1; break;
        default: return iRefuse(m_app, kErrCtpKind);
      }
    }
  }
  if (job.iEspKind > 0) job.bMFD = 1;
  if (job.iSinKind > 0) {
    if (job.iRangeType != kRangeDates && job.iRangeType != kRangeEverything) {
      return iRangeRefused(m_app, job.iRangeType, "Sintegra/SPED (s\xF3 datas ou tudo)");
    }
    job.bMFD = 1;
  }

  if (job.bCallerFiles != 0) {
    if (int iArgument = iCheckCallerFiles(*this, job)) {
      iRefuse(m_app, kErrCallerFile);
      m_app.NoteRefusedArgument(iArgument);  // after the write, which clears it
      return 1;
    }
  } else {
    if (int iResult = m_app.iGetFirmwareBuild(job.szBuild, &job.iNewMfDump)) return iResult;
  }

  if (int iError = iCheckRange(job)) return iRefuse(m_app, iError);
  if (job.bCallerFiles != 0 && job.bMFD != 0 && job.bWholeMFD != 0) {
    // Said before the run: without a printer this is where it fails.
    LibraryLogLine("MFD inteira pedida (intervalo tipo 3 ou dump da MFD inteira): ela \xE9 "
                   "lida de novo da impressora pela porta serial");
  }

  const struct {
    bool bWanted;
    const char* szSuffix;
  } kOutputs[] = {{job.iEspKind > 0, "_ESP.txt"},
                  {job.iCtpKind > 0, "_CTP.txt"},
                  {job.iSinKind > 0, "_SIN.txt"},
                  {job.bPAF != 0, "_PAF.txt"}};
  for (const auto& output : kOutputs) {
    if (!output.bWanted) continue;
    const std::string sName = std::string(job.szPrefix) + output.szSuffix;
    const char* szName = sName.c_str();
    CArgumentCheck check(m_app);
    if (!check.bCheck(kOutputArgument, szName, kCheckFileName)) return 1;
  }
  return 0;
}

}  // namespace norvane
