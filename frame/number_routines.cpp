/*
 * Converts between numbers and text or bytes without allocating: results go to the caller's
 * buffers or come back by value. Reading text skips white space, takes a sign and accumulates
 * digits in 64 bits, so overflow saturates instead of wrapping. The routines share no mutable
 * state and can be called in any order.
 */
#include "frame/number_routines.h"

#include <cstring>
#include <limits>

namespace norvane {

namespace {

constexpr int kMaxPow10 = 9;  // 10^9 is the last power an int32 holds

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // 99 exceeds the largest base, 36, so any other character, including the terminating zero, ends
  // a digit loop.
  return 99;
}

bool bIsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// Writes no terminating zero; the caller continues at the returned pointer. The sign is not
// counted in iMinDigits: -7 with 3 gives "-007".
char* PutDecimal(char* pOut, int64_t llValue, int iMinDigits) {
  constexpr int kDigitsMax = kDecimalTextMax - 1;
  iMinDigits = iMinDigits < 1 ? 1 : iMinDigits > kDigitsMax ? kDigitsMax : iMinDigits;
  // The magnitude in unsigned arithmetic, so that INT64_MIN has one.
  uint64_t qwRest = llValue < 0 ? 0 - static_cast<uint64_t>(llValue) : static_cast<uint64_t>(llValue);
  char acDigits[kDigitsMax];
  int n = 0;
  do {
    // Digits come out lowest first, so they fill the array from its right end.
    acDigits[kDigitsMax - 1 - n++] = static_cast<char>('0' + qwRest % 10);
    qwRest /= 10;
  } while (qwRest != 0);
  if (llValue < 0) *pOut++ = '-';
  for (int i = n; i < iMinDigits; ++i) *pOut++ = '0';
  std::memcpy(pOut, acDigits + kDigitsMax - n, static_cast<size_t>(n));
  return pOut + n;
}

int32_t iPow10(int iPower) {
  if (iPower < 0) return 0;
  if (iPower > kMaxPow10) return std::numeric_limits<int32_t>::max();
  int32_t iValue = 1;
  for (int i = 0; i < iPower; ++i) iValue *= 10;
  return iValue;
}

int32_t iTextToLong32(const char* szText, const char** ppEnd, int iBase) {
  // Set up front so that every failing return leaves the end at the start of the text.
  if (ppEnd != nullptr) *ppEnd = szText;
  if (szText == nullptr || iBase < 2 || iBase > 36) return 0;
  const char* p = szText;
  while (bIsSpace(*p)) ++p;
  bool bNegative = false;
  if (*p == '+' || *p == '-') bNegative = *p++ == '-';
  // The prefix is skipped only if a hex digit follows; "0xg" reads as 0 and ends at the 'x'.
  if (iBase == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) p += 2;
  // The magnitude may reach 2^31 for a negative number; beyond the limit it stops growing.
  const uint64_t qwLimit = bNegative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
  uint64_t qwMagnitude = 0;
  const char* pFirstDigit = p;
  for (; DigitValue(*p) < iBase; ++p) {
    qwMagnitude = qwMagnitude * static_cast<uint64_t>(iBase) + static_cast<uint64_t>(DigitValue(*p));
    // Clamping to one past the limit keeps the next multiplication within 64 bits, while the value
    // still counts as too large.
    if (qwMagnitude > qwLimit) qwMagnitude = qwLimit + 1;
  }
  if (p == pFirstDigit) return 0;  // no digit: nothing read
  if (ppEnd != nullptr) *ppEnd = p;
  if (qwMagnitude > qwLimit) {
    return bNegative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  }
  // Negated in 64 bits because 2^31 itself does not fit an int32.
  return bNegative ? static_cast<int32_t>(-static_cast<int64_t>(qwMagnitude))
                   : static_cast<int32_t>(qwMagnitude);
}

int32_t iHexToInt(const char* szText) { return iTextToLong32(szText, nullptr, 16); }

// Rescales by cutting or appending digits, without rounding: "12345" from 4 to 2 decimals gives
// "123". Returns 0 on success, 1 on failure.
int iAdjustDecimals(const char* szDigits, char* szOut, size_t nOutSize, int iHasDecimals,
                    int iWantsDecimals) {
  if (szDigits == nullptr || szOut == nullptr || iHasDecimals < 0 || iWantsDecimals < 0) return 1;
  const size_t nLength = std::strlen(szDigits);
  if (iHasDecimals >= iWantsDecimals) {
    const size_t nCut = static_cast<size_t>(iHasDecimals - iWantsDecimals);
    // With nothing to cut, an empty text stays empty rather than becoming "0".
    const bool bAllCut = nCut >= nLength && nCut > 0;
    const size_t nKeep = bAllCut ? 1 : nLength - nCut;
    if (nKeep + 1 > nOutSize) return 1;
    if (bAllCut) {
      szOut[0] = '0';
    } else {
      // memmove allows szOut to overlap szDigits.
      std::memmove(szOut, szDigits, nKeep);
    }
    szOut[nKeep] = 0;
    return 0;
  }
  const size_t nZeros = static_cast<size_t>(iWantsDecimals - iHasDecimals);
  if (nLength + nZeros + 1 > nOutSize) return 1;
  std::memmove(szOut, szDigits, nLength);
  std::memset(szOut + nLength, '0', nZeros);
  szOut[nLength + nZeros] = 0;
  return 0;
}

int iBytesToIntLE(const uint8_t* pbBytes, int iCount, uint32_t* pdwValue) {
  uint32_t dwValue = 0;
  const int n = iCount < 0 ? 0 : (iCount > 4 ? 4 : iCount);
  // Starts at the highest byte: 34 12 (hex) gives 0x1234. Null bytes give 0.
  for (int i = n - 1; i >= 0 && pbBytes != nullptr; --i) dwValue = (dwValue << 8) | pbBytes[i];
  if (pdwValue != nullptr) *pdwValue = dwValue;
  return 1;
}

}  // namespace norvane
