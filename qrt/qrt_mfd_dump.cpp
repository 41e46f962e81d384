// The whole detail-tape dump on a printer driven with the QRT/ECF set, as the memory download
// engine runs it: the classic dump command block by block into one file, the frame log off
// around each request, the progress stepped per block.
#include <algorithm>
#include <cstring>
#include <memory>

#include "downloads/dump_file.h"
#include "downloads/memory_runs.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "link/classic_records.h"
#include "link/serial_link.h"
#include "operations/operation_support.h"
#include "qrt/qrt_downloads.h"
#include "qrt/qrt_records.h"

namespace norvane {

namespace {

constexpr int32_t kDumpGroup = 6;
constexpr int32_t kDumpCase = 34;
constexpr int32_t kModePosition = 1;  // option 0000: the block at the position given
constexpr int32_t kModeNext = 2;      // option 0001: the next block
constexpr char kFirstPosition[] = "0";
constexpr int32_t kProgressTotal = 0x20000;
constexpr size_t kBlockArea = sizeof stMemoryBlockReply::acData;
// A printer that never stops announcing blocks still lets the dump end.
constexpr int kMaxBlocks = 1 << 22;

}  // namespace

int CNorvaneApp::iQrtGetDumpMFD(const char* szPosition, unsigned char* pbData,
                                int32_t* piLength, char* pcMore) {
  CArgumentCheck check(*this);
  if (!check.bPresent(2, pbData) || !check.bPresent(3, pcMore)) return 1;
  const char* szFrom = szPosition != nullptr ? szPosition : "";
  const int32_t iMode = szFrom[0] != '\0' ? kModePosition : kModeNext;
  auto pReply = std::make_unique<stMemoryBlockReply>();
  const int iLink =
      iRunCommand(*this, kDumpGroup, kDumpCase, SelectorAndTexts(iMode, {szFrom}), *pReply);
  if (iLink != 0 || pReply->words.wReturnCode != 0) return 1;
  // The bytes the reply's data field held, never more than its area.
  const int32_t iCount = pReply->iByteCount;
  const size_t nData = std::min(static_cast<size_t>(std::max(iCount, int32_t{0})), kBlockArea);
  std::memcpy(pbData, pReply->acData, nData);
  if (piLength != nullptr) *piLength = static_cast<int32_t>(nData);
  *pcMore = pReply->cData2;
  return 0;
}

int CNorvaneApp::iQrtDumpMFD(const char* szPath, char* szProgress) {
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szPath, kCheckNotNull | kCheckNotEmpty)) return 1;
  CDumpFile file;
  if (!file.Create(szPath)) return iFileNotCreated(*this, 1);
  CByteProgress progress;
  progress.SetTotal(kProgressTotal);
  auto pBlock = std::make_unique<unsigned char[]>(kBlockArea);
  int32_t iLength = 0;
  char cMore = 0;
  int iBlockNumber = 0;
  auto request = [&](const char* szPosition) {
    ++iBlockNumber;
    int iResult = 0;
    {
      qrt::CFrameLogOff logOff(*this);
      iResult = iQrtGetDumpMFD(szPosition, pBlock.get(), &iLength, &cMore);
    }
    if (iResult != 0) {
      const stLastStatus status = LastStatus();
      LibraryLogf("Download da MFD: bloco %d falhou (link %d, codigo 0x%04X)", iBlockNumber,
                  static_cast<int>(status.iLinkResult), static_cast<unsigned>(status.iReturnCode));
    }
    return iResult;
  };
  auto write = [&] {
    return file.Write(pBlock.get(), static_cast<size_t>(iLength)) ? 0 : iFileNotCreated(*this, 1);
  };

  if (int iResult = request(kFirstPosition)) return iResult;
  if (int iResult = write()) return iResult;
  for (int iBlock = 1; cMore == kQrtMoreBlocks; ++iBlock) {
    if (iBlock == kMaxBlocks) {
      LibraryLogf("Download da MFD interrompido: mais de %d blocos", kMaxBlocks);
      SetStatusAll({.iLinkResult = kLinkOverflow});
      return 1;
    }
    if (int iResult = request("")) return iResult;
    if (int iResult = write()) return iResult;
    progress.Step(iBlock, szProgress);
  }
  return file.Commit() ? 0 : iFileNotCreated(*this, 1);
}

}  // namespace norvane
