/*
 * Writes bytes as Base64 or hexadecimal text and swaps decimal points for commas, in buffers whose
 * room the caller must guarantee.
 */
#include "mfd/mfd4_conversions.h"

#include <cstring>

namespace norvane {

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

void EncodeBase64(char* szOut, const uint8_t* pBytes, size_t nCount) {
  size_t nOut = 0;
  for (size_t i = 0; i < nCount; i += 3) {
    // The last group may be short: with nCount 4 the second pass has nHere 1, reads pBytes[3]
    // alone and ends in "==", 8 characters in all.
    const size_t nHere = nCount - i < 3 ? nCount - i : 3;
    uint32_t dwGroup = static_cast<uint32_t>(pBytes[i]) << 16;
    if (nHere > 1) dwGroup |= static_cast<uint32_t>(pBytes[i + 1]) << 8;
    if (nHere > 2) dwGroup |= pBytes[i + 2];
    szOut[nOut++] = kBase64Alphabet[(dwGroup >> 18) & 0x3F];
    szOut[nOut++] = kBase64Alphabet[(dwGroup >> 12) & 0x3F];
    szOut[nOut++] = nHere > 1 ? kBase64Alphabet[(dwGroup >> 6) & 0x3F] : '=';
    szOut[nOut++] = nHere > 2 ? kBase64Alphabet[dwGroup & 0x3F] : '=';
  }
  szOut[nOut] = '\0';
}

void FormatHex(char* szOut, const uint8_t* pBytes, size_t nCount) {
  // Writing starts at the terminator already in szOut, so the buffer must hold terminated text,
  // even if empty.
  char* p = szOut + std::strlen(szOut);
  for (size_t i = 0; i < nCount; ++i) {
    *p++ = kHexDigits[pBytes[i] >> 4];
    *p++ = kHexDigits[pBytes[i] & 0x0F];
  }
  *p = '\0';
}

void DecimalPointToComma(char* szText) {
  for (char* p = szText; p != nullptr && *p != '\0'; ++p) {
    if (*p == '.') *p = ',';
  }
}

}  // namespace norvane
