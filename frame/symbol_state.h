// The state of the two-dimensional symbol reader on the second serial port: the frame being
// read, the data of every symbol of the message by its index, and the last header decoded.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

inline constexpr int32_t kSymbolFrameType1 = 512;
inline constexpr int32_t kSymbolFrameType2 = 363;
inline constexpr size_t kSymbolFrameBufferSize = 1534;
inline constexpr int kSymbolSlots = 556;
inline constexpr size_t kSymbolSlotSize = 556;
inline constexpr size_t kSymbolDataSize = kSymbolSlots * kSymbolSlotSize;  // 309136
inline constexpr int kSymbolHeaderSize = 3;

struct stSymbolState {
  int32_t iFrameSize = kSymbolFrameType1;
  uint8_t abFrame[kSymbolFrameBufferSize] = {};
  uint8_t abData[kSymbolDataSize] = {};
  int32_t aiLength[kSymbolSlots] = {};
  int32_t aiReceived[kSymbolSlots] = {};
  int32_t iExpectedCount = 0;
  int32_t iReceivedCount = 0;
  // The last header: flag F, number N, count bit C, index bit P, data length L, and the index.
  int32_t iFlag = 0;
  int32_t iNumber = 0;
  int32_t iCountBit = 0;
  int32_t iIndexBit = 0;
  int32_t iLength = 0;
  int32_t iIndex = 0;
  int32_t iTotal = 0;
  int32_t iResetCounter = 0;  // set to 0 by the reset; nothing reads it
};

}  // namespace norvane
