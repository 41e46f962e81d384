// The two-dimensional symbol reader on the second serial port: its frames are read raw (no
// printer protocol), their headers decoded, and the data of the symbols of one message joined
// in the order of their indexes.
#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

#include "frame/clock_routines.h"
#include "operations/operation_support.h"
#include "platform/env.h"

namespace norvane {

namespace {

constexpr uint32_t kDataSettleMs = 1000;  // lets the rest of a frame arrive before reading
constexpr uint32_t kPollMs = 10;
constexpr int64_t kFirstByteWaitMs = 30000;
constexpr int64_t kNextByteWaitMs = 5000;
constexpr int32_t kHighestNumber = 278;

// The frame size less the header: the room of one symbol's data.
int32_t iSymbolRoom(const stSymbolState& state) { return state.iFrameSize - kSymbolHeaderSize; }

void ClearFrame(stSymbolState& state) { std::memset(state.abFrame, 0, sizeof state.abFrame); }

}  // namespace

int CNorvaneApp::iOpenScannerPort(int iSpeed, int iPort, int iDataBits, int iParity,
                                  int iStopBits) {
  stPortParams params;
  // A number beyond 16 bits must not wrap into a port that exists: -1 is refused (4).
  params.shPort = static_cast<int16_t>(iPort >= INT16_MIN && iPort <= INT16_MAX ? iPort : -1);
  params.iSpeed = iSpeed;
  params.wParity = static_cast<uint16_t>(iParity);
  params.wDataBits = static_cast<uint16_t>(iDataBits);
  params.wStopBits = static_cast<uint16_t>(iStopBits);
  const int iResult = scannerLink.iOpen(params);
  SetCommandStatus(iResult, {});
  return iResult != kLinkOk ? 1 : 0;
}

int CNorvaneApp::iCloseScannerPort() { return scannerLink.iClose(); }

int CNorvaneApp::iIsScannerDataAvailable() { return scannerLink.bHasInput() ? 1 : 0; }

int CNorvaneApp::iReadAztecSymbol() {
  stSymbolState& state = symbols;
  ClearFrame(state);
  if (scannerLink.iGetState() == kLinkClosed) {
    SetCommandStatus(kLinkNotOpen, {});
    return 0;
  }
  CEnv* pEnv = Env();
  const size_t nFrame = static_cast<size_t>(state.iFrameSize);
  size_t nCount = 0;
  int iResult = 0;
  int64_t llLastProgress = pEnv->MonotonicMs();
  while (nCount < nFrame) {
    if (!scannerLink.bHasInput()) {
      // The reader may stop mid-frame or never send: neither may hold the caller forever.
      const int64_t llQuiet = pEnv->MonotonicMs() - llLastProgress;
      if (llQuiet >= (nCount == 0 ? kFirstByteWaitMs : kNextByteWaitMs)) {
        ClearFrame(state);
        SetCommandStatus(kLinkTimeout, {});
        return 0;
      }
      pEnv->SleepMs(kPollMs);
      continue;
    }
    vWaitTicks(kDataSettleMs);
    // Only the bytes still missing: what a frame cannot hold is never read into it.
    int iRead = 0;
    iResult = scannerLink.iReadRaw(state.abFrame + nCount, nFrame - nCount, &iRead);
    if (iRead > 0) {
      nCount += static_cast<size_t>(iRead);
      llLastProgress = pEnv->MonotonicMs();
    }
  }
  return iResult;
}

int CNorvaneApp::iDecodeSymbol(int* piIndex) {
  stSymbolState& state = symbols;
  const uint8_t* pb = state.abFrame;
  state.iFlag = pb[0] >> 7;
  state.iNumber = ((pb[0] & 0x7F) << 4) | (pb[1] >> 4);
  state.iCountBit = (pb[1] >> 3) & 1;
  state.iIndexBit = (pb[1] >> 2) & 1;
  state.iLength = ((pb[1] & 0x03) << 8) | pb[2];
  if (state.iNumber > kHighestNumber) return 1;
  // A number of 0 has no index, and data longer than the frame's room is not a frame's.
  if (state.iNumber < 1 || state.iLength > iSymbolRoom(state)) return 1;
  if (state.iFlag != 0) state.iExpectedCount = 2 * state.iNumber - 2 + state.iCountBit + 1;
  state.iIndex = 2 * state.iNumber - 2 + state.iIndexBit;
  if (piIndex != nullptr) *piIndex = state.iIndex;
  const int32_t* pFirstMissing = std::find(state.aiReceived, state.aiReceived + kSymbolSlots, 0);
  if (pFirstMissing == state.aiReceived + kSymbolSlots) return 1;  // nothing is missing
  if (pFirstMissing - state.aiReceived != state.iIndex) return 1;  // out of order
  state.aiReceived[state.iIndex] = 1;
  state.aiLength[state.iIndex] = state.iLength;
  return 0;
}

int CNorvaneApp::iUpdateOutputBuffer() {
  stSymbolState& state = symbols;
  state.iReceivedCount =
      static_cast<int32_t>(std::count(state.aiReceived, state.aiReceived + kSymbolSlots, 1));
  // The last header may be a rejected one: its data goes only where the data area has room.
  const int64_t llOffset = static_cast<int64_t>(state.iIndex) * iSymbolRoom(state);
  const int64_t llLength = state.iLength;
  if (state.iIndex >= 0 && state.iIndex < kSymbolSlots && llLength >= 0 &&
      llLength <= iSymbolRoom(state) && llOffset + llLength <= static_cast<int64_t>(kSymbolDataSize)) {
    std::memcpy(state.abData + llOffset, state.abFrame + kSymbolHeaderSize,
                static_cast<size_t>(llLength));
  }
  ClearFrame(state);
  return 0;
}

int CNorvaneApp::iIsReadCompleted() {
  return symbols.iReceivedCount == symbols.iExpectedCount ? 1 : 0;
}

int CNorvaneApp::iGetOutputBuffer(unsigned char* pbData, int* piCount) {
  stSymbolState& state = symbols;
  const int32_t iSymbols = std::clamp(state.iExpectedCount, 0, kSymbolSlots);
  int64_t llTotal = 0;
  for (int32_t i = 0; i < iSymbols; ++i) llTotal += state.aiLength[i];
  llTotal = std::clamp<int64_t>(llTotal, 0, static_cast<int64_t>(kSymbolDataSize));
  state.iTotal = static_cast<int32_t>(llTotal);
  if (pbData != nullptr) std::memcpy(pbData, state.abData, static_cast<size_t>(llTotal));
  if (piCount != nullptr) *piCount = state.iTotal;
  return state.iTotal;
}

int CNorvaneApp::iInitializeAztecInterface() {
  stSymbolState& state = symbols;
  ClearFrame(state);
  std::memset(state.abData, 0, sizeof state.abData);
  std::fill(std::begin(state.aiLength), std::end(state.aiLength), 0);
  std::fill(std::begin(state.aiReceived), std::end(state.aiReceived), 0);
  state.iExpectedCount = kSymbolSlots;
  state.iReceivedCount = 0;
  state.iFlag = state.iNumber = state.iCountBit = state.iIndexBit = state.iLength = 0;
  state.iIndex = 0;
  state.iTotal = 0;
  return 0;
}

int CNorvaneApp::iResetSymbolsRead() {
  symbols.iResetCounter = 0;
  return 0;
}

int CNorvaneApp::iEmptySymbolReadBuffer() {
  ClearFrame(symbols);
  return 0;
}

void CNorvaneApp::iSetPrinterType(int iType) {
  if (iType == 1) symbols.iFrameSize = kSymbolFrameType1;
  if (iType == 2) symbols.iFrameSize = kSymbolFrameType2;
}

}  // namespace norvane
