// Firmware data fetched from the printer (6/21): a block named by the caller's request, and
// the blocks of the second image's download, started once and then fetched one by one.
#include <cstring>
#include <memory>

#include "operations/operation_support.h"

namespace norvane {

namespace {

constexpr int32_t kFirmwareCase = 21;
constexpr int32_t kRequestSelector = 1;
constexpr int32_t kStartDsSelector = 2;
constexpr int32_t kNextDsSelector = 3;
constexpr const char* kDsRequest = "0";
constexpr int32_t kFirmwareDataMax = sizeof stFirmwareBlockReply::acData;

// Runs 6/21 into a zeroed record; 0, or 1 when the link or the printer failed.
int iFetchBlock(CNorvaneApp& app, int32_t iSelector, const char* szRequest,
                stFirmwareBlockReply& reply) {
  return iRunJudged(app, 6, kFirmwareCase, SelectorAndTexts(iSelector, {szRequest}), reply,
                    eResultPolicy::kFailureIsOne);
}

// Copies as many bytes of the data area as the length text names (zeros past what the printer
// sent); a length the data area cannot hold copies nothing and gives 1.
int iHandOverBlock(const stFirmwareBlockReply& reply, unsigned char* pbOut) {
  int32_t iLength = iSlotNumber(reply.szLength);
  if (iLength < 0 || iLength > kFirmwareDataMax) return 1;
  std::memcpy(pbOut, reply.acData, static_cast<size_t>(iLength));
  return 0;
}

}  // namespace

int CNorvaneApp::iDownloadFirmware(const char* szRequest, unsigned char* pbData) {
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szRequest, kCheckNotNull) || !check.bPresent(2, pbData)) return 1;
  auto pReply = std::make_unique<stFirmwareBlockReply>();
  if (iFetchBlock(*this, kRequestSelector, szRequest, *pReply) != 0) return 1;
  return iHandOverBlock(*pReply, pbData);
}

int CNorvaneApp::iIniciaDownloadFirmwareDS() {
  auto pReply = std::make_unique<stFirmwareBlockReply>();
  return iFetchBlock(*this, kStartDsSelector, kDsRequest, *pReply);
}

int CNorvaneApp::iDownloadFirmwareDS(unsigned char* pbData) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, pbData)) return 1;
  auto pReply = std::make_unique<stFirmwareBlockReply>();
  if (iFetchBlock(*this, kNextDsSelector, kDsRequest, *pReply) != 0) return 1;
  return iHandOverBlock(*pReply, pbData);
}

}  // namespace norvane
