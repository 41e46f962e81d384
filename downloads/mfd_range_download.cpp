// The detail-tape download by range: the printer's readings by date, CRZ or COO driven block by
// block into a range dump written whole or not at all; the closing request that ends a reading;
// and the range progress.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "downloads/dump_file.h"
#include "downloads/memory_runs.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "link/classic_builder.h"
#include "link/command.h"
#include "link/link_api.h"
#include "link/serial_link.h"
#include "mfd/mfd_config_date_patch.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "operations/ticket_support.h"

namespace norvane {

namespace {

constexpr int32_t kConvertUpToBuild = 292;
constexpr int32_t kClosingFromBuild = 292;
constexpr int kBufferMode = 2;   // first 0001, next 0003 (by dates: by build)
constexpr int kBinaryMode = 6;   // the printer's binary form with its 108-byte header
constexpr int kEmptyRepliesInARow = 10;
// A printer that keeps announcing blocks cannot hold the download forever.
constexpr int kMaxBlocks = 1 << 20;
constexpr size_t kHeaderCooAt = 69, kHeaderCooWidth = 7;
constexpr size_t kSameDumpNeeds = 104;
constexpr char kEndPattern[] = "\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0";
constexpr size_t kEndPatternBytes = 12;
constexpr int kOutputArgument = 5;

// Room for any reading's block: the largest reply record of the readings.
constexpr size_t kReadingBuffer = 36864;

bool bErasedStart(const unsigned char* pb, size_t n) { return n >= 2 && pb[0] == 0xFF && pb[1] == 0xFF; }

bool bEndsWithPattern(const unsigned char* pb, size_t n) {
  return n >= kEndPatternBytes && std::memcmp(pb + n - kEndPatternBytes, kEndPattern, kEndPatternBytes) == 0;
}

// The first nWidth characters of a number text, zeros in front.
std::string Padded(std::string_view text, size_t nWidth) {
  text = text.substr(0, nWidth);
  return std::string(nWidth - text.size(), '0') + std::string(text);
}

enum class eReading : uint8_t { kDates, kCrz, kCoo, kCooWithDate };


// One request of the reading the download runs: 0 or the primitive's failure; *piLength -1 for
// a date range the printer reports empty.
struct stRangeReading {
  CNorvaneApp& app;
  eReading eKind;
  int iMode;
  std::string sStart, sEnd, sDate, sAux;

  // A reply cut before its more-blocks flag and length would read as an empty last block.
  int iRequest(int bFirst, unsigned char* pbData, int* piLength, int* piMore) const {
    constexpr int kFieldsUpToLength = classic::Data(2);
    const int iResult = iRefusedAsFailure(app, iAsked(bFirst, pbData, piLength, piMore));
    if (iResult == 0 && iLinkCountReplyFields() < kFieldsUpToLength) {
      LibraryLogf("Leitura da MFD: resposta sem os campos do bloco");
      return iIncompleteReply(app);
    }
    return iResult;
  }
  int iAsked(int bFirst, unsigned char* pbData, int* piLength, int* piMore) const {
    const char* szStart = sStart.c_str();
    const char* szEnd = sEnd.c_str();
    const char* szAux = sAux.c_str();
    switch (eKind) {
      case eReading::kDates:
        return app.iLeituraMFDData(szStart, szEnd, iMode, bFirst, szAux, pbData, piLength, piMore);
      case eReading::kCrz:
        return app.iLeituraMFDCRZ(szStart, szEnd, iMode, bFirst, szAux, pbData, piLength, piMore);
      case eReading::kCooWithDate:
        return app.iReadMFDEx(szStart, szEnd, iMode, bFirst, szAux, pbData, piLength, piMore,
                              sDate.c_str());
      case eReading::kCoo:
        break;
    }
    return app.iReadMFD(szStart, szEnd, iMode, bFirst, szAux, pbData, piLength, piMore);
  }
};

}  // namespace

// ---- Progress ----

void CRangeProgress::Init(int32_t iFirst, int32_t iLast) {
  m_iFirst = iFirst;
  m_iLast = iLast;
  m_iBlocks = 0;
  m_iShown = 0;
}

void CRangeProgress::Step(char* szText) {
  if (szText == nullptr) return;
  if (m_iBlocks < INT32_MAX) ++m_iBlocks;
  const int64_t llSpan = static_cast<int64_t>(m_iLast) - m_iFirst;
  int64_t llValue = llSpan == 0 ? 0 : static_cast<int64_t>(m_iBlocks) * 9500 / llSpan;
  llValue = std::clamp<int64_t>(llValue, 0, 9999);
  if (llValue < m_iShown) llValue = m_iShown;
  m_iShown = static_cast<int32_t>(llValue);
  char szComposed[16];
  std::snprintf(szComposed, sizeof szComposed, "%d", m_iShown);
  std::memcpy(szText, szComposed, std::strlen(szComposed) + 1);
}

// ---- Closing request ----

int CMemoryRuns::iEndMFDReading() {
  if (int iResult = iKnowFirmwareBuild(m_app)) return iResult;
  if (m_app.iFirmwareBuild < kClosingFromBuild) return 0;
  char szBuild[4] = "";
  int iCapability = 0;
  if (m_app.iGetFirmwareBuild(szBuild, &iCapability) != 0 || iCapability != 1) return 0;
  char szCounters[kCountersSize] = "";
  if (m_app.iObterContadores(szCounters) != 0) return 0;
  const int32_t iCoo = iNumberOf(Piece(szCounters, 0, 6));
  char szFrom[16], szTo[16];
  std::snprintf(szFrom, sizeof szFrom, "%6.6d", std::max(iCoo - 1, 0));
  std::snprintf(szTo, sizeof szTo, "%6.6d", iCoo);
  auto pBlock = std::make_unique<unsigned char[]>(kReadingBuffer);
  int iLength = 0, iMore = 0;
  m_app.iReadMFD(szFrom, szTo, kBufferMode, 1, "notused", pBlock.get(), &iLength, &iMore);
  return 0;
}

// ---- The download ----

int CMemoryRuns::iDownloadMFDRange(const char* szStart, const char* szEnd, const char* szMode,
                                   const char* szDate, const char* szOutput,
                                   const char* szAuxFolder, char* szProgress) {
  if (szStart == nullptr || szEnd == nullptr || szMode == nullptr || szOutput == nullptr ||
      szOutput[0] == '\0') {
    m_app.SetStatusAll({.iParamError = 0x0101});
    return 1;
  }
  char cMode = szMode[0];
  const std::string sAux = std::string(szAuxFolder != nullptr ? szAuxFolder : "") + "\\SerialAux.txt";
  std::string sStart = szStart, sEnd = szEnd;
  const std::string sDate = szDate != nullptr ? szDate : "";

  if (cMode != 'T') {
    if (iKnowFirmwareBuild(m_app) != 0) return 1;
    if (m_app.iFirmwareBuild <= kConvertUpToBuild && cMode == 'D') {
      char szFirst[16], szLast[16], szFirstCrz[16], szLastCrz[16];
      std::snprintf(szFirst, sizeof szFirst, "%s", sStart.c_str());
      std::snprintf(szLast, sizeof szLast, "%s", sEnd.c_str());
      if (iConvertDateRangeToCoo(szFirst, szLast, szFirstCrz, szLastCrz) != 0) return 1;
      sStart = szFirst;
      sEnd = szLast;
      cMode = 'C';
    }
  }
  // Every mode reads in the printer's own form: a generation 3 or 4 block carries the printer's
  // header, which a text header in front would hide from the parser the run chooses.
  const int iGeneration = m_app.iGetModelGeneration();
  const bool bOwnHeader = iGeneration == 3 || iGeneration == 4;
  const bool bEad = m_app.stSettings_.bEAD != 0;

  stRangeReading reading{m_app, eReading::kCoo, kBufferMode, sStart, sEnd, sDate, sAux};
  std::string sHeader;
  switch (cMode) {
    case 'D':
      reading.eKind = eReading::kDates;
      reading.iMode = bOwnHeader ? kBinaryMode : kBufferMode;
      sHeader = "MFD000DATA" + sStart + sEnd;
      break;
    case 'Z':
      reading.eKind = eReading::kCrz;
      reading.iMode = bOwnHeader ? kBinaryMode : kBufferMode;
      sHeader = "MFD000RZ" + Padded(sStart, 4) + Padded(sEnd, 4);
      break;
    case 'X':
    case 'C':
    case 'T':
      if (bOwnHeader) {
        reading.iMode = bEad ? kBinaryMode : kBufferMode;
      } else if (!sDate.empty()) {
        reading.eKind = eReading::kCooWithDate;
      }
      sHeader = "MFD000COO" + Padded(sStart, 6) + Padded(sEnd, 6);
      break;
    default:
      return iRefuseArgument(m_app, 3);
  }
  if (bOwnHeader) sHeader.clear();
  // The configuration date of a generation 3 block read by date is raised to the range's start.
  const bool bPatch = iGeneration == 3 && (reading.eKind == eReading::kDates ||
                                           (reading.eKind == eReading::kCoo && !sDate.empty()));
  const std::string sPatchDate = reading.eKind == eReading::kDates ? sStart : sDate;

  auto pBlock = std::make_unique<unsigned char[]>(kReadingBuffer);
  int iLength = 0, iMore = 0;
  const int iFirst = reading.iRequest(1, pBlock.get(), &iLength, &iMore);
  if (iFirst != 0) {
    if (iLength == -1) {
      // An empty date range: the file holds the header alone.
      CDumpFile file;
      if (!file.Create(szOutput)) return iFileNotCreated(m_app, kOutputArgument);
      if (!(file.Write(sHeader.data(), sHeader.size()) && file.Commit())) {
        return iFileNotCreated(m_app, kOutputArgument);
      }
    }
    return 1;
  }
  size_t nLength = static_cast<size_t>(std::clamp(iLength, 0, static_cast<int>(kReadingBuffer)));
  if (nLength >= kSameDumpNeeds && bSameDumpHeader(szOutput, pBlock.get())) return 0;

  CDumpFile file;
  if (!file.Create(szOutput)) return iFileNotCreated(m_app, kOutputArgument);
  if (!sHeader.empty() && !(nLength >= 3 && std::memcmp(pBlock.get(), "MFD", 3) == 0)) {
    file.Write(sHeader.data(), sHeader.size());
  }
  bool bEnded = false;
  // Writes one block: FF FF at its start dropped; the end pattern closes the download with 404
  // zero bytes, unless the EAD setting is on or the printer is of generation 4.
  auto writeBlock = [&](const unsigned char* pb, size_t n) {
    const bool bErased = bErasedStart(pb, n);
    if (bErased) file.Write(pb + 2, n - 2);
    else file.Write(pb, n);
    if (!bEad && iGeneration != 4 && bEndsWithPattern(pb, n)) {
      const std::string sZeros(kDumpTrailerSize, '\0');
      file.Write(sZeros.data(), sZeros.size());
      bEnded = true;
    }
    return !bErased;
  };
  if (nLength > 0) {
    const std::string_view head(reinterpret_cast<const char*>(pBlock.get()), nLength);
    m_rangeProgress.Init(iNumberOf(Piece(head, kHeaderCooAt, kHeaderCooWidth)),
                         iNumberOf(Piece(head, kHeaderCooAt + kHeaderCooWidth, kHeaderCooWidth)));
    writeBlock(pBlock.get(), nLength);
  } else {
    m_rangeProgress.Init(0, 0);
  }

  // A failure after the reading began: the reading is closed and the failure's status put back.
  auto fail = [&](int iResult) {
    file.Abandon();
    const stLastStatus kept = m_app.LastStatus();
    iEndMFDReading();
    PutStatusBack(m_app, kept);
    return iResult;
  };

  int iEmptyInARow = 0;
  for (int iBlocks = 1; iMore == 1 && !bEnded; ++iBlocks) {
    if (iBlocks == kMaxBlocks) {
      LibraryLogf("Download da MFD por intervalo: mais de %d blocos; download interrompido",
                  kMaxBlocks);
      m_app.SetStatusAll({.iLinkResult = kLinkOverflow});
      return fail(1);
    }
    iLength = 0;
    iMore = 0;
    if (int iResult = reading.iRequest(0, pBlock.get(), &iLength, &iMore)) return fail(iResult);
    nLength = static_cast<size_t>(std::clamp(iLength, 0, static_cast<int>(kReadingBuffer)));
    if (nLength == 0) {
      // The printer still promises data: ending here would drop the documents not yet sent.
      if (++iEmptyInARow == kEmptyRepliesInARow) {
        LibraryLogf("Download da MFD por intervalo: %d respostas vazias seguidas",
                    kEmptyRepliesInARow);
        // Each empty reply was accepted: the bound passed is what the status says.
        m_app.SetStatusAll({.iLinkResult = kLinkOverflow});
        return fail(1);
      }
      continue;
    }
    iEmptyInARow = 0;
    if (bPatch && !bErasedStart(pBlock.get(), nLength) &&
        iPatchMfdConfigDate(pBlock.get(), nLength, sPatchDate.c_str()) != 0) {
      LibraryLogf("Data de configuracao do bloco nao ajustada; bloco gravado como recebido");
    }
    if (writeBlock(pBlock.get(), nLength)) m_rangeProgress.Step(szProgress);
  }

  const bool bCommitted = file.Commit();
  if (cMode != 'T' && iIsQrtProtocol() == 0) iEndMFDReading();
  if (!bCommitted) return iFileNotCreated(m_app, kOutputArgument);
  return 0;
}

}  // namespace norvane
