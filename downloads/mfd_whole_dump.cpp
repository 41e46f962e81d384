// The whole detail-tape dump: one 090E request per block while the printer announces more,
// each block written with its position, then the 404-byte trailer; the same-dump test that
// spares a download of a memory already in the file; and the byte progress of the download.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "downloads/dump_destination.h"
#include "downloads/dump_file.h"
#include "downloads/memory_runs.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "link/command.h"
#include "link/classic_records.h"
#include "link/link_api.h"
#include "operations/operation_support.h"
#include "platform/file_stream.h"
#include "platform/paths.h"

namespace norvane {

namespace {

constexpr int32_t kDumpCase = 34;
constexpr int32_t kModePosition = 1;  // 0000: the block at a position
constexpr int32_t kModeNext = 2;      // 0001: the next block
constexpr int32_t kModeRestart = 3;   // 0002: back to the start
constexpr int32_t kModeTrailer = 4;   // 0003: the trailer
constexpr uint16_t kNewPosition = 0xFF05;
constexpr uint16_t kNotWritten = 0xFF07;
constexpr int kReturnCodeField = 4;
constexpr int kWordType = 2;
constexpr char kTrailerPosition[] = "999999";
constexpr int32_t kPositionWordsFromBuild = 280;
constexpr int32_t kLargestBlockFromBuild = 300;
constexpr size_t kSmallBlock = 528, kMiddleBlock = 1056;
// The largest detail-tape memory (524,288 KiB): a printer that keeps announcing blocks cannot
// hold the download past every block of it, each asked at most kFailuresInARow times.
constexpr int64_t kLargestTapeMemory = int64_t{524288} * 1024;
constexpr int kFailuresInARow = 3;
constexpr size_t kSameHeadBytes = 108, kSameTailBytes = 25;
constexpr int64_t kSameTailFromEnd = 280;

size_t BlockSize(int32_t iBuild) {
  if (iBuild < kPositionWordsFromBuild) return kSmallBlock;
  if (iBuild < kLargestBlockFromBuild) return kMiddleBlock;
  return kLargestTapeBlock;
}

bool bAllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The frame log is off for the request and back at the Log setting's level on every way out.
class CFrameLogOff {
 public:
  explicit CFrameLogOff(CNorvaneApp& app) : m_app(app) { m_app.SetLinkLogFolder(nullptr, 0); }
  ~CFrameLogOff() { m_app.SetLinkLogFolder(nullptr, m_app.LogMode()); }
  CFrameLogOff(const CFrameLogOff&) = delete;
  CFrameLogOff& operator=(const CFrameLogOff&) = delete;

 private:
  CNorvaneApp& m_app;
};

// Copies a block of the printer into the caller's buffer of nSize bytes: cleared first, the
// bytes received copied up to nSize. False for a block shorter than nSize (logged): the bytes
// missing would read as written zeros.
bool bCopyBlock(const stMemoryBlockReply& reply, unsigned char* pbData, size_t nSize) {
  std::memset(pbData, 0, nSize);
  const size_t nReceived = reply.iByteCount > 0 ? static_cast<size_t>(reply.iByteCount) : 0;
  if (nReceived != nSize) {
    LibraryLogf("Bloco da MFD com %zu bytes em vez de %zu", nReceived, nSize);
  }
  std::memcpy(pbData, reply.acData, std::min({nReceived, nSize, sizeof reply.acData}));
  return nReceived >= nSize;
}

void PutPosition(char* szPosition, std::string_view text) {
  if (szPosition != nullptr) COutputText(szPosition, kDumpPositionSize).Cut(text, 7);
}

std::string Le32(uint32_t uValue) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((uValue >> (8 * i)) & 0xFF);
  return s;
}

}  // namespace

// ---- Progress ----

void CByteProgress::SetTotal(int32_t iTotal) {
  m_iTotal = iTotal;
  m_iLast = 0;
}

void CByteProgress::Step(int64_t llPosition, char* szText) {
  if (szText == nullptr) return;
  int64_t llValue = m_iTotal == 0 ? 0 : llPosition * 10000 / m_iTotal;
  if (llValue < 0 || llValue > 9999) llValue = 9999;
  if (llValue < m_iLast) llValue = m_iLast;
  m_iLast = static_cast<int32_t>(llValue);
  char szComposed[16];
  std::snprintf(szComposed, sizeof szComposed, "%d", m_iLast);
  std::memcpy(szText, szComposed, std::strlen(szComposed) + 1);
}

// ---- One request ----

int CMemoryRuns::iGetDumpMFD(char* szPosition, unsigned char* pbData, int* piBlockSize,
                             char* pcMore) {
  CArgumentCheck check(m_app);
  if (!check.bPresent(2, pbData) || !check.bPresent(3, pcMore)) {
    PutState(piBlockSize, 0);
    return 1;
  }
  const std::string sPosition =
      szPosition != nullptr ? std::string(szPosition, strnlen(szPosition, kDumpPositionSize - 1))
                            : std::string();
  auto pReply = std::make_unique<stMemoryBlockReply>();

  if (sPosition == kTrailerPosition) {
    const int iLink =
        iRunCommand(m_app, 6, kDumpCase, SelectorAndTexts(kModeTrailer, {""}), *pReply);
    // The trailer's record is cleared by its reading, words included: the printer's return
    // code is the reply's own.
    uint16_t wReturnCode = 0;
    int iLength = 0;
    if (iLink == kLinkOk &&
        iLinkGetReplyField(&wReturnCode, &iLength, kReturnCodeField, kWordType,
                           sizeof wReturnCode) == kLinkOk &&
        wReturnCode != 0) {
      m_app.SetReturnCode(wReturnCode);
    }
    if (iLink != kLinkOk || wReturnCode != 0) return 1;
    if (!bCopyBlock(*pReply, pbData, kDumpTrailerSize)) return iIncompleteReply(m_app);
    PutState(piBlockSize, static_cast<int32_t>(kDumpTrailerSize));
    *pcMore = 'N';
    return 0;
  }

  if (int iResult = iKnowFirmwareBuild(m_app)) return iResult;
  const size_t nBlock = BlockSize(m_app.iFirmwareBuild);

  if (bAllDigits(sPosition) && iNumberOf(sPosition) == 0) {
    auto pRestart = std::make_unique<stMemoryBlockReply>();
    iRunCommand(m_app, 6, kDumpCase, SelectorAndTexts(kModeRestart, {""}), *pRestart);
  }
  const int iLink =
      sPosition.empty()
          ? iRunCommand(m_app, 6, kDumpCase, SelectorAndTexts(kModeNext, {""}), *pReply)
          : iRunCommand(m_app, 6, kDumpCase,
                        SelectorAndTexts(kModePosition, {sPosition.c_str()}), *pReply);
  if (iLink != kLinkOk) return 1;
  const uint16_t wReturnCode = pReply->words.wReturnCode;
  PutState(piBlockSize, static_cast<int32_t>(nBlock));
  if (wReturnCode == kNotWritten) {
    PutPosition(szPosition, "");
    std::memset(pbData, 0, nBlock);
    *pcMore = 'S';
    return 0;
  }
  if (wReturnCode != 0 && wReturnCode != kNewPosition) return 1;
  const bool bWhole = bCopyBlock(*pReply, pbData, nBlock);
  *pcMore = pReply->cData2;
  if (!bWhole) return iIncompleteReply(m_app);
  PutPosition(szPosition, SlotText(pReply->szData3));
  return 0;
}

// ---- Same-dump test ----

int CMemoryRuns::bSameDumpHeader(const char* szPath, const unsigned char* pbBlock) {
  if (szPath == nullptr || pbBlock == nullptr) return 0;
  // A destination the call names with its other dumps holds, until then, only what the call
  // downloaded: an earlier file there is never taken for this dump.
  const std::string sDump = DumpToRead(szPath);
  if (sDump.empty()) return 0;
  // Only the user's own regular file, never followed through a link nor waited on: a file
  // another user put at the name (a copy of the user's earlier dump, say) is never taken for
  // the user's dump, and the memory is downloaded again.
  stNameInfo info;
  std::unique_ptr<CRawFile> pFile = Env()->OpenNoFollow(HostPath(sDump), info);
  if (!pFile || !info.bOwn) {
    if (pFile || info.qwInode != 0) {
      LibraryLogf("Destino %s n\xE3o \xE9 arquivo comum deste usu\xE1rio: n\xE3o tomado por download j\xE1 feito, "
                  "baixado de novo",
                  szPath);
    }
    return 0;
  }
  unsigned char abHead[kSameHeadBytes] = {};
  if (pFile->ReadAt(abHead, sizeof abHead, 0) != static_cast<int64_t>(sizeof abHead)) return 0;
  char acTail[kSameTailBytes] = {};
  const int64_t llSize = pFile->Size();
  if (llSize >= kSameTailFromEnd) pFile->ReadAt(acTail, sizeof acTail, static_cast<uint64_t>(llSize - kSameTailFromEnd));
  const bool bTailMarked = std::memcmp(acTail, "MFDBIN", 6) == 0;
  auto same = [&](size_t nFileFrom) {
    return std::memcmp(pbBlock + 19, abHead + nFileFrom, 103 - 19 + 1) == 0;
  };
  if (abHead[0] == 0) {
    return std::memcmp(abHead + 4, "QVVVB", 5) == 0 && bTailMarked && same(23) ? 1 : 0;
  }
  if (std::memcmp(abHead, "QVVVB", 5) != 0) return 0;
  const bool bSerialFile = std::string_view(szPath).find("temp_serial.bin") != std::string_view::npos;
  return (bSerialFile || bTailMarked) && same(19) ? 1 : 0;
}

// ---- The whole dump ----

int CMemoryRuns::iObterArquivoBinarioMFD(const char* szFile, char* szProgress) {
  CArgumentCheck check(m_app);
  if (!check.bCheck(1, szFile, kCheckNotNull | kCheckNotEmpty)) return 1;
  // A destination that cannot be written (a folder that does not exist) is named before the
  // printer is asked anything.
  CDestinationLocks locks;
  if (int iResult = locks.iTake(m_app, {{szFile, 1}})) return iResult;
  if (!check.bCheck(1, szFile, kCheckFileName)) return 1;
  // The newer set's printer hands out its whole detail tape through its own download.
  if (iIsClassicProtocol() == 0) return m_app.iQrtObterBinarioMFD(4, "", "", szFile);
  m_app.bPostCommandHook = 0;

  auto pBlock = std::make_unique<unsigned char[]>(kLargestTapeBlock);
  char szPosition[kDumpPositionSize] = "0";
  int iBlockSize = 0;
  char cMore = 'N';
  auto request = [&]() {
    CFrameLogOff logOff(m_app);
    return iGetDumpMFD(szPosition, pBlock.get(), &iBlockSize, &cMore);
  };
  // On a failure after the file was begun, the post-connect check runs and the failure's
  // status is kept across it.
  auto fail = [&](int iResult) {
    const stLastStatus kept = m_app.LastStatus();
    m_app.iPostConnectCheck();
    PutStatusBack(m_app, kept);
    return iResult;
  };

  if (int iResult = request()) return iResult;
  if (bSameDumpHeader(szFile, pBlock.get())) return 0;

  CDumpFile file;
  if (!file.Create(szFile)) return iFileNotCreated(m_app, CDumpDestinations::iMfdArgument());
  const size_t nBlock = static_cast<size_t>(iBlockSize);
  // The smallest blocks count against 0x40000; from 1056 bytes on the detail-tape state
  // chooses (1056-byte blocks above 500,000 count against 0x20000).
  if (nBlock < kMiddleBlock) {
    m_byteProgress.SetTotal(0x40000);
  } else {
    char szState[32] = "";
    if (m_app.iObterEstadoMFD(szState) != 0) return fail(1);
    const int64_t llUsed = llNumberOf(Piece(szState, 0, 9));
    m_byteProgress.SetTotal(llUsed > 500000 ? 0x20000 : 0x8000);
  }
  const bool bPositions = m_app.iFirmwareBuild >= kPositionWordsFromBuild;
  auto writeBlock = [&]() {
    const int64_t llPosition = llNumberOf(szPosition);
    if (bPositions) file.Write(Le32(static_cast<uint32_t>(llPosition)).data(), 4);
    file.Write(pBlock.get(), nBlock);
    return llPosition;
  };
  // The position of the block just read; 0 when unknown (a block not written has none).
  int64_t llKnown = writeBlock();

  // A failed block is asked again at the position after the last one known. Failures count
  // against the furthest position that failed, so answers in between (a block not written, a
  // position asked again) reset nothing: three failures without getting past it end the
  // download. After a block not written there is no position to ask for.
  const int64_t llRequestLimit =
      (kLargestTapeMemory / static_cast<int64_t>(std::max<size_t>(nBlock, 1)) + 1) * kFailuresInARow;
  int64_t llRequests = 1;
  int64_t llFailingAt = 0;
  int iFailures = 0;
  bool bRetry = false;
  while (cMore == 'S') {
    if (++llRequests > llRequestLimit) {
      LibraryLogf("Download da MFD: mais de %" PRId64 " pedidos; download interrompido",
                  llRequestLimit);
      m_app.SetStatusAll({.iLinkResult = kLinkOverflow});
      return fail(1);
    }
    if (bRetry) {
      std::snprintf(szPosition, sizeof szPosition, "%07" PRId64, (llKnown + 1) % 10000000);
    } else {
      szPosition[0] = '\0';
    }
    const int iResult = request();
    if (iResult != 0) {
      if (llKnown <= 0) {
        LibraryLogf("Download da MFD: falha sem posicao conhecida; download interrompido");
        return fail(iResult);
      }
      if (llKnown + 1 > llFailingAt) {
        llFailingAt = llKnown + 1;
        iFailures = 0;
      }
      if (++iFailures == kFailuresInARow) {
        LibraryLogf("Download da MFD: bloco da posicao %" PRId64 " falhou %d vezes",
                    llFailingAt, kFailuresInARow);
        return fail(iResult);
      }
      LibraryLogf("Download da MFD: falha no bloco apos a posicao %" PRId64 "; nova tentativa",
                  llKnown);
      bRetry = true;
      continue;
    }
    bRetry = false;
    llKnown = writeBlock();
    m_byteProgress.Step(llKnown, szProgress);
  }

  std::snprintf(szPosition, sizeof szPosition, "%s", kTrailerPosition);
  if (int iResult = request()) return fail(iResult);
  file.Write(pBlock.get(), kDumpTrailerSize);
  if (!file.Commit()) return fail(iFileNotCreated(m_app, CDumpDestinations::iMfdArgument()));
  m_app.iPostConnectCheck();
  return 0;
}

}  // namespace norvane
