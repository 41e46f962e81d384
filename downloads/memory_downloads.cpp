// The download engine: both memories of a job fetched from the printer, the detail tape whole or
// by range as the estimate of their durations says; and the two exports that only download.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "downloads/dump_destination.h"
#include "downloads/dump_file.h"
#include "downloads/memory_runs.h"
#include "frame/folders.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "link/command.h"
#include "mf/mf_reader.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "operations/ticket_sizes.h"
#include "operations/ticket_support.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/run_folder.h"

namespace norvane {

namespace {

constexpr int32_t kLowestBuild = 115;
constexpr int32_t kReadingFormFromBuild = 300;
constexpr int kBinaryMode = 6;
constexpr size_t kHeaderCooAt = 69, kHeaderCooWidth = 7;
constexpr size_t kReadingBuffer = 36864;
constexpr size_t kTapeStateSize = 19;
constexpr int kErrBuild = 0x202, kErrMfFile = 0xB08, kErrMfdFile = 0xB09;
constexpr size_t kJobTextMax = 9;  // szStart and szEnd of the job
// The destinations of KORVA_Obter_Arquivos_Binarios in its argument list.
constexpr int kMfFileArgument = 4, kMfdFileArgument = 5;
// The class of a file that cannot be created or written, and the argument by which the range
// download names its file.
constexpr int kFileNameClass = 8, kRangeFileArgument = 5;

// A copy cut to the field (the callers refuse what would not fit).
template <size_t N>
void CopyText(char (&szOut)[N], const char* szText) {
  const size_t n = szText != nullptr ? strnlen(szText, N - 1) : 0;
  if (n > 0) std::memcpy(szOut, szText, n);
  szOut[n] = '\0';
}

// The estimates of both ways to fetch the detail tape, in seconds, in integer arithmetic
// truncated toward zero. 64 bits: a used size of nine digits times 1,222 passes 32.
struct stEstimate {
  int64_t llRange = 0;
  int64_t llWhole = 0;
};
stEstimate Estimate(bool bPortZero, int32_t iBuild, int64_t llCount, int64_t llUsed) {
  if (bPortZero) {
    return {llCount * 60 / 6000,
            (llUsed - 11266) * 200 / (524288 - 11266) + 21 - llUsed * 21 / 524288};
  }
  if (iBuild >= kReadingFormFromBuild) {
    return {llCount * 60 / 1600,
            (llUsed - 11266) * 1222 / (524288 - 11266) + 21 - llUsed * 21 / 524288};
  }
  return {llCount * 60 / 1000, (llUsed - 6500) * 900 / (131072 - 6500) + 20 - llUsed * 20 / 131072};
}

std::string_view TextOf(const char* sz) { return sz != nullptr ? std::string_view(sz) : std::string_view(); }

bool bDigitsOnly(const char* sz) {
  if (sz == nullptr || sz[0] == '\0') return false;
  for (const char* p = sz; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  return true;
}

// The caller's dump names (arguments 4 and 5, empty for a memory not wanted) must be files
// that can be written before anything is asked of the printer: 0, or 1 with the file-name
// error of the first that cannot.
int iCheckDestinations(CNorvaneApp& app, const char* szMfFile, const char* szMfdFile) {
  const char* aszNames[] = {szMfFile, szMfdFile};
  for (int i = 0; i < 2; ++i) {
    const char* szName = aszNames[i];
    if (szName == nullptr || szName[0] == '\0') continue;
    CArgumentCheck check(app);
    if (!check.bCheck(4 + i, szName, kCheckFileName)) return 1;
  }
  return 0;
}

}  // namespace

int CMemoryRuns::iDownloadMemories(stMfMfdJob& job, char* szProgress, const char* szOverride) {
  if (int iResult = m_app.iGetPaths(&job.stPaths)) return iResult;
  const char* szTempFolder = job.stPaths.szTempFilesKorvaPrinterPath;
  if (m_app.iFirmwareBuild == -1 && iKnowFirmwareBuild(m_app) != 0) return 1;
  const int32_t iBuild = iNumberOf(job.szBuild);
  if (iBuild < kLowestBuild) {
    m_app.SetStatusAll({.iParamError = kErrBuild});
    return 1;
  }

  const bool bQrt = iIsQrtProtocol() != 0;
  if (job.bMF != 0) {
    const int iResult = bQrt                     ? iQrtDownloadMemory(job, false, nullptr)
                        : job.iNewMfDump == 1 ? iDumpMFNew(job.szMfPath)
                                              : iDumpMFOld(job.szMfPath);
    if (iResult != 0) return iResult;
    if (iIdentifyBinaryFile(job.szMfPath, &job.stMfIdent) != 0) {
      m_app.SetStatusAll({.iParamError = kErrMfFile});
      return 1;
    }
  }

  if (job.bMFD != 0) {
    // The download's working files (the store's record files, the readings' auxiliary file)
    // live in a folder of this download alone.
    CRunFolder work;
    auto bWorkFolder = [&] { return work.IsCreated() || work.bCreate(szTempFolder, kRunFolderPrefix); };
    if (job.bRangeOnly != 0) {
      job.bWholeMFD = 0;
    } else if (bQrt) {
      // The estimate reads the classic detail-tape readings: the newer set's printer takes the
      // job's own choice.
    } else if (job.iRangeType == kRangeDates || iBuild >= kReadingFormFromBuild) {
      job.bWholeMFD = 0;
      int64_t llFirst = 0, llLast = 0;
      if (iBuild < kReadingFormFromBuild) {
        if (int iResult = iLoadIncrementStore(szTempFolder, work)) return iResult;
        uint32_t uFirstCoo = 0, uFirstCrz = 0, uLastCoo = 0, uLastCrz = 0;
        CMfReader::FindFirstReducaoZ(job.iStart, uFirstCoo, uFirstCrz);
        CMfReader::FindLastReducaoZ(job.iEnd, uLastCoo, uLastCrz);
        CMfReader::DeleteIncrementFiles();
        llFirst = uFirstCoo;
        llLast = uLastCoo;
      } else {
        auto pBlock = std::make_unique<unsigned char[]>(kReadingBuffer);
        int iLength = 0, iMore = 0;
        if (!bWorkFolder()) return iRunFolderNotMade(m_app, szTempFolder);
        const std::string sAux = work.Path() + kAuxFile;
        int iResult = 0;
        switch (job.iRangeType) {
          case kRangeDates:
            iResult = m_app.iLeituraMFDData(job.szStart, job.szEnd, kBinaryMode, 1, sAux.c_str(),
                                            pBlock.get(), &iLength, &iMore);
            break;
          case kRangeCrz:
            iResult = m_app.iLeituraMFDCRZ(job.szStart, job.szEnd, kBinaryMode, 1, sAux.c_str(),
                                           pBlock.get(), &iLength, &iMore);
            break;
          default:
            iResult = m_app.iReadMFD(job.szStart, job.szEnd, kBinaryMode, 1, sAux.c_str(),
                                     pBlock.get(), &iLength, &iMore);
            break;
        }
        if (int iRefused = iRefusedAsFailure(m_app, iResult)) return iRefused;
        const size_t nLength = iLength > 0 ? std::min(static_cast<size_t>(iLength), kReadingBuffer) : 0;
        const std::string_view head(reinterpret_cast<const char*>(pBlock.get()), nLength);
        llFirst = iNumberOf(Piece(head, kHeaderCooAt, kHeaderCooWidth));
        llLast = iNumberOf(Piece(head, kHeaderCooAt + kHeaderCooWidth, kHeaderCooWidth));
      }
      char szState[kTapeStateSize + 13] = "";
      if (m_app.iObterEstadoMFD(szState) != 0) return 1;
      const int64_t llUsed = llNumberOf(Piece(szState, 9, 9));
      const stEstimate estimate = Estimate(m_app.bPortEverOpened == 0, iBuild, llLast - llFirst, llUsed);
      LibraryLogf("Estimativa da MFD: intervalo %" PRId64 " s, completa %" PRId64 " s",
                  estimate.llRange, estimate.llWhole);
      if (estimate.llWhole < estimate.llRange) job.bWholeMFD = 1;
    }

    int iResult = 0;
    if (bQrt) {
      iResult = iQrtDownloadMemory(job, true, szProgress);
    } else if (job.bWholeMFD != 0) {
      m_app.SetLinkLogFolder(nullptr, 0);
      iResult = iObterArquivoBinarioMFD(job.szMfdPath, szProgress);
      m_app.SetLinkLogFolder(nullptr, m_app.LogMode());
    } else {
      const char* szMode = "D";
      std::string sDate;
      if (job.iRangeType == kRangeCrz) {
        szMode = "Z";
      } else if (job.iRangeType == kRangeCoo) {
        szMode = "X";
        int iSupported = 0;
        if (int iAsk = m_app.iHasNewDumpSupport(&iSupported)) return iAsk;
        if (iSupported == 0) {
          sDate = szOverride != nullptr ? szOverride : "";
        } else {
          char szLast[kLastDocumentSize] = "";
          if (int iAsk = m_app.iObterInformacaoUltimoDocumento(szLast)) return iAsk;
          sDate = std::string(Piece(szLast, 2, 8));
        }
      }
      if (!bWorkFolder()) return iRunFolderNotMade(m_app, szTempFolder);
      iResult = iDownloadMFDRange(job.szStart, job.szEnd, szMode, sDate.c_str(), job.szMfdPath,
                                  work.Path().c_str(), szProgress);
    }
    if (iResult != 0) return iResult;
    if (iIdentifyBinaryFile(job.szMfdPath, &job.stMfdIdent) != 0) {
      m_app.SetStatusAll({.iParamError = kErrMfdFile});
      return 1;
    }
  }

  const stLocalTime now = Env()->Now();
  char szNow[32];
  std::snprintf(szNow, sizeof szNow, "%02d%02d%04d%02d%02d%02d", now.iDay, now.iMonth, now.iYear,
                now.iHour, now.iMinute, now.iSecond);
  CopyText(job.szDateTime, szNow);
  int iResult = m_app.iObterContadores(job.szCounters);
  if (iResult == 0) iResult = m_app.iObterGT(job.szGT);
  return iResult;
}

// Range kinds of the newer set's downloads: 1 dates, 2 reduction counters, 3 document numbers
// on the detail tape and the whole fiscal memory, which has no reading by document.
int CMemoryRuns::iQrtDownloadMemory(const stMfMfdJob& job, bool bMfd, char* szProgress) {
  const bool bWhole = job.bWholeMFD != 0 && job.bRangeOnly == 0;
  if (bMfd && bWhole) return m_app.iQrtDumpMFD(job.szMfdPath, szProgress);
  uint32_t uKind = 1;
  if (job.iRangeType == kRangeCrz) uKind = 2;
  if (job.iRangeType == kRangeCoo) uKind = 3;
  if (!bMfd && (bWhole || uKind == 3)) return m_app.iQrtObterBinarioMF(3, "", "", job.szMfPath);
  return bMfd ? m_app.iQrtObterBinarioMFD(uKind, job.szStart, job.szEnd, job.szMfdPath)
              : m_app.iQrtObterBinarioMF(uKind, job.szStart, job.szEnd, job.szMfPath);
}

int CMemoryRuns::iObterArquivosBinarios(const char* szStart, const char* szEnd, int iRangeType,
                                        const char* szMfFile, const char* szMfdFile) {
  m_app.bPostCommandHook = 0;
  // The job keeps nine characters of each range text and 1,024 of each name: longer ones are
  // refused rather than cut into another range or another file.
  const struct {
    const char* sz;
    size_t nMax;
  } kTexts[] = {{szStart, kJobTextMax}, {szEnd, kJobTextMax}, {nullptr, 0},
                {szMfFile, kPathTextSize - 1}, {szMfdFile, kPathTextSize - 1}};
  for (int i = 0; i < 5; ++i) {
    if (kTexts[i].sz != nullptr && std::strlen(kTexts[i].sz) > kTexts[i].nMax) {
      return iRefuseArgument(m_app, i + 1);
    }
  }
  auto pJob = std::make_unique<stMfMfdJob>();
  stMfMfdJob& job = *pJob;
  CopyText(job.szStart, szStart);
  CopyText(job.szEnd, szEnd);
  job.iRangeType = iRangeType;
  // Held until both files have their names: another download of either is refused meanwhile.
  CDestinationLocks locks;
  int iResult = locks.iTake(m_app, {{TextOf(szMfFile), kMfFileArgument}, {TextOf(szMfdFile), kMfdFileArgument}});
  if (iResult == 0) iResult = iPrepareMFMFDJob(job);
  if (iResult == 0) iResult = iCheckDestinations(m_app, szMfFile, szMfdFile);
  if (iResult == 0) {
    if (szMfFile != nullptr && szMfFile[0] != '\0') {
      job.bMF = 1;
      CopyText(job.szMfPath, szMfFile);
    }
    if (szMfdFile != nullptr && szMfdFile[0] != '\0') {
      job.bMFD = 1;
      CopyText(job.szMfdPath, szMfdFile);
    }
    m_app.LogText("INICIANDO O DOWNLOAD DOS BINARIOS DA MEM\xD3RIAS-2");
    // Each memory into a temporary beside its name; every one asked for is named only once all
    // are whole and identified, so a failure leaves the caller's earlier files as they were.
    CDumpSet downloads;
    if (job.bMF != 0) downloads.Claim(job.szMfPath);
    if (job.bMFD != 0) downloads.Claim(job.szMfdPath, true);
    if (iIsClassicProtocol() == 0) {
      if (job.bMF != 0) iResult = iQrtDownloadMemory(job, false, nullptr);
      if (iResult == 0 && job.bMFD != 0) iResult = iQrtDownloadMemory(job, true, nullptr);
    } else {
      CDumpDestinations destinations(kMfFileArgument, kMfdFileArgument);
      iResult = iDownloadMemories(job, nullptr, nullptr);
    }
    if (iResult == 0 && !downloads.bPublish()) {
      iResult = iFileNotCreated(m_app, job.bMF != 0 && downloads.FailedPath() == job.szMfPath ? kMfFileArgument
                                                                                           : kMfdFileArgument);
    }
  }
  // The post-connect check keeps the printer's return code; a failure keeps its whole status,
  // which says why.
  const stLastStatus kept = m_app.LastStatus();
  m_app.SaveReturnCode();
  m_app.iPostConnectCheck();
  m_app.RestoreReturnCode();
  if (iResult != 0) PutStatusBack(m_app, kept);
  return iResult;
}

int CMemoryRuns::iObterArquivoMFD(const char* szStart, const char* szEnd, int iKind,
                                  const char* szPrefix) {
  CArgumentCheck check(m_app);
  if (!check.bCheck(1, szStart, kCheckNotNull | kCheckNotEmpty) ||
      !check.bCheck(2, szEnd, kCheckNotNull | kCheckNotEmpty) ||
      !check.bCheck(4, szPrefix, kCheckNotNull | kCheckNotEmpty)) {
    return 1;
  }
  // Both texts become part of the file's name.
  if (!bDigitsOnly(szStart) || std::strlen(szStart) > kJobTextMax) return iRefuseArgument(m_app, 1);
  if (!bDigitsOnly(szEnd) || std::strlen(szEnd) > kJobTextMax) return iRefuseArgument(m_app, 2);
  if (iKind != kRangeDates && iKind != kRangeCrz) return iRefuseArgument(m_app, 3);

  auto pJob = std::make_unique<stMfMfdJob>();
  stMfMfdJob& job = *pJob;
  CopyText(job.szStart, szStart);
  CopyText(job.szEnd, szEnd);
  job.iRangeType = iKind;
  job.bMFD = 1;
  job.bRangeOnly = 1;
  if (int iResult = iPrepareMFMFDJob(job)) return iResult;
  if (int iResult = m_app.iGetPaths(&job.stPaths)) return iResult;

  const std::string sPrefix = szPrefix;
  const std::string sTarget = sPrefix + (iKind == kRangeCrz ? "_CRZ_" : "_") + szStart + "_" +
                              szEnd + ".bin";
  // The download is written beside its name, whose folder is made first; a destination that
  // cannot take it is named (argument 4) before the printer is asked anything.
  const size_t nCut = sPrefix.find_last_of("\\/");
  if (nCut != std::string::npos && nCut > 0 && iCreatePath(sPrefix.substr(0, nCut + 1).c_str()) != 0) {
    LibraryLogf("Pasta do arquivo da MFD nao criada: %s", sPrefix.c_str());
    return iFileNotCreated(m_app, 4);
  }
  if (sTarget.size() >= sizeof job.szMfdPath) {
    LibraryLogf("Download: arquivo nao pode ser criado: %s", sTarget.c_str());
    return iFileNotCreated(m_app, 4);
  }
  CopyText(job.szMfdPath, sTarget.c_str());
  CDestinationLocks locks;
  if (int iResult = locks.iTake(m_app, {{sTarget, 4}})) return iResult;
  const char* szTarget = job.szMfdPath;
  if (!check.bCheck(4, szTarget, kCheckFileName)) return 1;
  CDumpSet download;
  download.Claim(sTarget, true);
  if (int iResult = iDownloadMemories(job, nullptr, nullptr)) {
    // The range download names its file by its own argument; here that file is the
    // destination, argument 4.
    if (m_app.LastStatus().iParamError == kFileNameClass * 256 + kRangeFileArgument) return iFileNotCreated(m_app, 4);
    return iResult;
  }
  if (!download.bPublish()) {
    LibraryLogf("Arquivo da MFD nao movido para %s", sTarget.c_str());
    return iFileNotCreated(m_app, 4);
  }
  return 0;
}

}  // namespace norvane
