// A date range turned into the COO and CRZ range of its documents, for the printers that cannot
// read their detail tape by date: the reductions around the dates come from the incremental
// fiscal memory, and the first day opening after each tells whether its day lies in the range.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "downloads/memory_runs.h"
#include "frame/day_numbers.h"
#include "frame/folders.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "mf/mf_reader.h"
#include "platform/run_folder.h"

namespace norvane {

namespace {

constexpr int32_t kDayAt3FromBuild = 300;
constexpr int kReadingType = 4;
constexpr size_t kPrefixBytes = 21;  // "MFD000COO" and both COOs in front of the first block
constexpr size_t kConversionBuffer = 5120;
constexpr size_t kReadingBuffer = 36864;
constexpr int kEmptyRepliesInARow = 10;
constexpr int kMaxBlocks = 1 << 20;
constexpr size_t kConvertedTextSize = 12;
constexpr uint16_t kEmptyDateRange = 0x0915;  // the printer's "invalid date range"

// The global store's record files go on every way out.
class CIncrementFilesGuard {
 public:
  CIncrementFilesGuard() = default;
  ~CIncrementFilesGuard() { CMfReader::DeleteIncrementFiles(); }
  CIncrementFilesGuard(const CIncrementFilesGuard&) = delete;
  CIncrementFilesGuard& operator=(const CIncrementFilesGuard&) = delete;
};

}  // namespace

int iIncrementInUse(CNorvaneApp& app, std::string_view sIncrement) {
  LibraryLogf("MF incremental %.*s em uso por outra execu\xE7\xE3o; nada feito",
              static_cast<int>(sIncrement.size()), sIncrement.data());
  app.SetStatusAll({});
  return 1;
}

int iRunFolderNotMade(CNorvaneApp& app, std::string_view sParent) {
  LibraryLogf("Pasta de trabalho n\xE3o criada em %.*s", static_cast<int>(sParent.size()),
              sParent.data());
  app.SetStatusAll({});
  return 1;
}

int CMemoryRuns::iLoadIncrementStore(const char* szTempFolder, CRunFolder& work) {
  const std::string sFolder = szTempFolder;
  std::string sIncrement = sFolder;
  if (sIncrement.empty() || (sIncrement.back() != '\\' && sIncrement.back() != '/')) sIncrement += '\\';
  sIncrement += kIncrementFile;
  // The file is kept between runs: one run at a time brings it up to date and splits it.
  std::unique_ptr<CFileLock> pLock = LockKeptFile(sIncrement);
  if (!pLock) return iIncrementInUse(m_app, sIncrement);
  if (int iResult = iDownloadMFIncrement(sIncrement.c_str())) return iResult;
  if (!work.bCreate(sFolder, kRunFolderPrefix)) return iRunFolderNotMade(m_app, sFolder);
  CMfReader reader;
  reader.iSplit(sIncrement, work.Path());
  CMfReader::SetIncrementFolder(work.Path());
  return 0;
}

int CMemoryRuns::iConvertDateRangeToCoo(char* szStart, char* szEnd, char* szFirstCrz,
                                        char* szLastCrz) {
  if (szStart == nullptr || szEnd == nullptr || szFirstCrz == nullptr || szLastCrz == nullptr) {
    return 1;
  }
  const int32_t iStartDay = iDateToDayNumber(szStart);
  const int32_t iEndDay = iDateToDayNumber(szEnd);
  stKorvaPaths paths{};
  if (m_app.iGetPaths(&paths) != 0) return 1;
  CRunFolder work;
  if (iLoadIncrementStore(paths.szTempFilesKorvaPrinterPath, work) != 0) return 1;
  CIncrementFilesGuard guard;

  const size_t nDayAt = m_app.iFirmwareBuild >= kDayAt3FromBuild ? 3 : 2;
  auto pBlock = std::make_unique<unsigned char[]>(kReadingBuffer);
  // The day of the first day opening read from the COO on: the 16-bit number in the block
  // that begins with its template (in the first block, behind the prefix); iMissing when
  // none comes.
  bool bReadingFailed = false;
  auto openingDay = [&](uint32_t uFromCoo, int32_t iMissing) {
    char szFrom[16];
    std::snprintf(szFrom, sizeof szFrom, "%u", uFromCoo);
    int iLength = 0, iMore = 0, iEmpty = 0;
    for (int iBlock = 0; iBlock < kMaxBlocks; ++iBlock) {
      const int bFirst = iBlock == 0 ? 1 : 0;
      iLength = 0;
      iMore = 0;
      // A refused or failed request is no answer: the range it would give could be wrong.
      if (iRefusedAsFailure(m_app, m_app.iReadMFD(szFrom, "999999", kReadingType, bFirst, "notused",
                                                  pBlock.get(), &iLength, &iMore)) != 0) {
        bReadingFailed = true;
        break;
      }
      size_t nLength = iLength > 0 ? static_cast<size_t>(iLength) : 0;
      if (nLength > kConversionBuffer) nLength = kConversionBuffer;
      const size_t nAt = bFirst ? kPrefixBytes : 0;
      if (nLength == 0) {
        if (++iEmpty == kEmptyRepliesInARow) break;
      } else {
        iEmpty = 0;
        const unsigned char* pb = pBlock.get() + nAt;
        if (nLength >= nAt + nDayAt + 2 && pb[0] == 0x08 && pb[1] == 0x00) {
          return static_cast<int32_t>(pb[nDayAt] | pb[nDayAt + 1] << 8);
        }
      }
      if (iMore != 1) break;
    }
    return iMissing;
  };

  uint32_t uFirstCoo = 0, uFirstCrz = 0;
  CMfReader::FindFirstReducaoZ(iStartDay, uFirstCoo, uFirstCrz);
  if (iEndMFDReading() != 0) return 1;
  const int32_t iFirstOpening = openingDay(uFirstCoo, 0);
  if (bReadingFailed) return 1;
  if (iFirstOpening < iStartDay) {
    uFirstCrz += 2;
    CMfReader::iCooOfCrz(uFirstCrz - 1, uFirstCoo);
  } else {
    uFirstCrz += 1;
  }

  uint32_t uLastCoo = 0, uLastCrz = 0;
  CMfReader::FindLastReducaoZ(iEndDay, uLastCoo, uLastCrz);
  if (uFirstCoo > uLastCoo) {
    // No reduction closes a day of the range: answered as the printer answers an empty date
    // range.
    LibraryLogf("Download da MFD: nenhum documento no periodo %s a %s", szStart, szEnd);
    m_app.SetStatusAll({.iReturnCode = kEmptyDateRange});
    return 1;
  }
  const int32_t iLastOpening = openingDay(uLastCoo, 0xFFFF);
  if (bReadingFailed) return 1;
  if (iLastOpening <= iEndDay) uLastCrz += 1;

  uint32_t uCoo = 1;
  if (uFirstCrz > 1) {
    CMfReader::iCooOfCrz(uFirstCrz - 1, uCoo);
    uCoo += 1;
  }
  CMfReader::iCooOfCrz(uLastCrz, uLastCoo);
  std::snprintf(szStart, kConvertedTextSize, "%u", uCoo);
  std::snprintf(szEnd, kConvertedTextSize, "%u", uLastCoo);
  std::snprintf(szFirstCrz, kConvertedTextSize, "%u", uFirstCrz);
  std::snprintf(szLastCrz, kConvertedTextSize, "%u", uLastCrz);
  return 0;
}

}  // namespace norvane
