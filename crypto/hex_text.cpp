#include "crypto/hex_text.h"

namespace norvane {

namespace {

constexpr char kUpperDigits[] = "0123456789ABCDEF";

int iHexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void WriteUpperHex(const uint8_t* pbData, size_t nSize, char* pcOut) {
  for (size_t i = 0; i < nSize; ++i) {
    pcOut[2 * i] = kUpperDigits[pbData[i] >> 4];
    pcOut[2 * i + 1] = kUpperDigits[pbData[i] & 0x0F];
  }
}

bool bReadHex(const char* pcText, size_t nSize, uint8_t* pbOut) {
  for (size_t i = 0; i < nSize; ++i) {
    // The high digit is checked before the low one is read, so a short text stops at its end.
    int iHigh = iHexValue(pcText[2 * i]);
    if (iHigh < 0) return false;
    int iLow = iHexValue(pcText[2 * i + 1]);
    if (iLow < 0) return false;
    pbOut[i] = static_cast<uint8_t>(iHigh << 4 | iLow);
  }
  return true;
}

}  // namespace norvane
