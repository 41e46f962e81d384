/*
 * Turns the numbers of a detail-tape record into the texts, amounts and field lengths its readers
 * need, and reads a few text fields back into numbers. The date and time writers split a day or
 * second count, join the padded parts in one wide buffer and cut the result to the caller's slot.
 * Totals and taxes are worked out in 128 bits before they are narrowed or handed back. No state is
 * kept between calls, and the CRC table is built at compile time.
 */
#include "mfd/mfd_formats.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "frame/day_numbers.h"
#include "frame/number_routines.h"

namespace norvane {

namespace {

constexpr int64_t kDaysTo2000 = 10957;  // 1970-01-01 to 2000-01-01
constexpr int kPowerMax = 18;
constexpr int kCodingWordMin = 10;

// Fields put through a wide area first, so an odd value cuts the text instead of overrunning;
// by hand, as these run for every document and item header.
struct stCutText {
  // p points into this object's own acWide, so a copy would go on writing into its source; the
  // calls chain by reference on one object and end with To.
  char acWide[4 * kDecimalTextMax];  // three numbers and two separators at most
  char* p = acWide;
  stCutText& Number(int64_t llValue, int iWidth) {
    p = PutZeroPadded(p, llValue, iWidth);
    return *this;
  }
  stCutText& Char(char c) {
    *p++ = c;
    return *this;
  }
  void To(char* szOut) const {
    const size_t n = std::min(static_cast<size_t>(p - acWide), kMfdDateTextSize - 1);
    std::memcpy(szOut, acWide, n);
    szOut[n] = 0;
  }
};

void Civil(int32_t iDay, long long& llYear, int& iMonth, int& iDayOfMonth) {
  int64_t llY = 0;
  vCivilFromDays(kDaysTo2000 + iDay, &llY, &iMonth, &iDayOfMonth);
  llYear = llY;
}

void Clock(int32_t iSeconds, int& iHours, int& iMinutes, int& iRest) {
  // Hours are not wrapped at 24: 45296 gives 12, 34 and 56, and 90000 gives 25, 0 and 0.
  iHours = iSeconds / 3600;
  iMinutes = iSeconds % 3600 / 60;
  iRest = iSeconds % 60;
}

constexpr std::array<uint8_t, 256> MakeCrc8Table() {
  std::array<uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    uint8_t b = static_cast<uint8_t>(i);
    for (int bit = 0; bit < 8; ++bit) {
      b = (b & 1) ? static_cast<uint8_t>((b >> 1) ^ 0x8C) : static_cast<uint8_t>(b >> 1);
    }
    table[i] = b;
  }
  return table;
}
constexpr std::array<uint8_t, 256> kCrc8Table = MakeCrc8Table();

int IndexFrom(int iTemplate, int iBase, int& iOut) {
  // A family repeats every six templates: from base 1730, 1735 gives 6 and 1736 gives 1 again.
  // Below the base the remainder turns negative and the length can fall under 1, so the caller
  // must pass a base at or below its template.
  iOut = (iTemplate - iBase) % 6 + 1;
  return 1;
}

}  // namespace

void FormatTime(int32_t iSeconds, char* szOut) {
  int iH, iM, iS;
  Clock(iSeconds, iH, iM, iS);
  stCutText().Number(iH, 2).Char(':').Number(iM, 2).Char(':').Number(iS, 2).To(szOut);  // "%02d:%02d:%02d"
}

void FormatTimeCompact(int32_t iSeconds, char* szOut) {
  int iH, iM, iS;
  Clock(iSeconds, iH, iM, iS);
  stCutText().Number(iH, 2).Number(iM, 2).Number(iS, 2).To(szOut);
}

void FormatDate(int32_t iDay, char* szOut) {
  long long llYear;
  int iMonth, iDayOfMonth;
  Civil(iDay, llYear, iMonth, iDayOfMonth);
  stCutText().Number(iDayOfMonth, 2).Char('/').Number(iMonth, 2).Char('/').Number(llYear, 4).To(szOut);
}

void FormatDateCompact(int32_t iDay, char* szOut) {
  long long llYear;
  int iMonth, iDayOfMonth;
  Civil(iDay, llYear, iMonth, iDayOfMonth);
  stCutText().Number(llYear, 4).Number(iMonth, 2).Number(iDayOfMonth, 2).To(szOut);
}

bool FormatCodedGt(int64_t llGrandTotal, const char* szWord, char* szOut) {
  // The word is measured only up to ten characters, so it needs no terminator past them, and the
  // total's bound keeps it within 18 digits. With the word ABCDEFGHIJ, 305 gives fifteen A and
  // then DAF.
  const bool bCodable = llGrandTotal >= 0 && llGrandTotal < llPowerOfTen(kPowerMax) && szWord != nullptr &&
                        strnlen(szWord, kCodingWordMin) >= static_cast<size_t>(kCodingWordMin);
  for (int i = kMfdCodedGtDigits - 1; i >= 0; --i) {
    const int64_t llDigit = llGrandTotal / llPowerOfTen(i) % 10;
    szOut[kMfdCodedGtDigits - 1 - i] = bCodable ? szWord[llDigit] : '?';
  }
  szOut[kMfdCodedGtDigits] = 0;
  return bCodable;
}

int64_t llMfdRateTax(int64_t llBase, int32_t iRate) {
  constexpr int64_t kRateScale = 10000;  // rates are hundredths of a percent
  const __int128 llTax = static_cast<__int128>(llBase) * iMfdRateCode(iRate) / kRateScale;
  // A rate of four digits keeps the quotient within 64 bits; the bounds stay for the contract.
  if (llTax > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (llTax < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(llTax);
}

int64_t llPowerOfTen(int n) {
  int64_t ll = 1;
  for (int i = 0; i < std::min(n, kPowerMax); ++i) ll *= 10;
  return ll;
}

int MapItemTemplate(int iTemplate, int& iPriceBytes, int& iQuantityBytes, int64_t& llImpliedQuantity,
                    int64_t llQuantityScale) {
  struct stRange {
    int iFirst, iLast, iPriceMin;
    bool bQuantityField;
  };
  static constexpr stRange kRanges[] = {
      {575, 654, 1, false}, {655, 670, 1, true}, {671, 750, 2, false}, {751, 766, 2, true}};
  for (const stRange& range : kRanges) {
    if (iTemplate < range.iFirst || iTemplate > range.iLast) continue;
    const int iOffset = iTemplate - range.iFirst;
    // The remainder gives the price bytes and the quotient the quantity. Template 600 has offset
    // 25 in the first range: 2 price bytes and 7 implied units. Template 760 has offset 9 in the
    // last: 3 price bytes and 3 quantity bytes.
    iPriceBytes = iOffset % 4 + range.iPriceMin;
    iQuantityBytes = range.bQuantityField ? iOffset / 4 + 1 : 0;
    // Up to 20 units of a scale that may be 10^18 (decimals from the dump): held at the 64-bit limit.
    const __int128 llImplied = static_cast<__int128>(iOffset / 4 + 1) * llQuantityScale;
    llImpliedQuantity = range.bQuantityField ? 0
                        : llImplied > std::numeric_limits<int64_t>::max() ? std::numeric_limits<int64_t>::max()
                                                                          : static_cast<int64_t>(llImplied);
    break;
  }
  return 1;
}

__int128 ItemTotalTruncated(int64_t p, int64_t q, int64_t llPriceScale, int64_t llQuantityScale) {
  const __int128 llDivisor = static_cast<__int128>(llPriceScale) * llQuantityScale;
  if (llDivisor == 0) return 0;
  // Multiplying before dividing keeps the fraction until the end: 199 at scale 100 times 1500 at
  // scale 1000 gives 298.5 cents, cut to 298.
  return static_cast<__int128>(p) * q * 100 / llDivisor;
}

__int128 ItemTotalRounded(int64_t p, int64_t q, int iQuantityDecimals, int iPriceDecimals) {
  const __int128 D = (iQuantityDecimals == 2 ? 100 : 1000) * (iPriceDecimals == 3 ? 10 : 1);
  __int128 P = static_cast<__int128>(q) * p;
  // d is the first dropped digit, and what R holds beyond it tells an exact half from more. With D
  // at 1000, price 5 and quantity 2500 give 12500, whose 12 is even and stays; quantity 2700 gives
  // 13500, whose odd 13 goes up to 14.
  const __int128 R = P % D, d = R / (D / 10);
  const bool bOdd = ((P % (10 * D)) / D) % 2 != 0;
  if (d > 5 || (d == 5 && R % (D / 10) != 0) || (d == 5 && R % (D / 10) == 0 && bOdd)) P += D;
  return P / D;
}

int iIndexFrom1730(int iTemplate, int& iOut) { return IndexFrom(iTemplate, 1730, iOut); }
int iIndexFrom1736(int iTemplate, int& iOut) { return IndexFrom(iTemplate, 1736, iOut); }
int iIndexFrom1867(int iTemplate, int& iOut) { return IndexFrom(iTemplate, 1867, iOut); }

void ReverseBytes(uint8_t* pBuffer, int n) {
  if (pBuffer == nullptr || n < 0 || n > kMfdReverseMax) return;
  std::reverse(pBuffer, pBuffer + n);
}

void NormalizeEndFlags(uint8_t& bFlags) {
  if ((bFlags & 0x0C) == 0x0C) bFlags = static_cast<uint8_t>(bFlags & ~0x0C);
}

uint8_t ucCrc8(const uint8_t* pBytes, uint16_t wCount) {
  uint8_t bCrc = 0;
  for (uint16_t i = 0; i < wCount; ++i) bCrc = kCrc8Table[bCrc ^ pBytes[i]];
  return bCrc;
}

int32_t iLeadingNumber(const char* szText) {
  const char* p = szText;
  while (*p == ' ') ++p;
  int64_t llValue = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    llValue = llValue * 10 + (*p - '0');
    if (llValue > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(llValue);
}

void CnpjDigits14(const char* szCnpj, size_t nSlot, char (&szOut)[kMfdCnpjDigits + 1]) {
  std::memset(szOut, '0', kMfdCnpjDigits);
  szOut[kMfdCnpjDigits] = 0;
  int iAt = kMfdCnpjDigits;
  // Walking from the end skips punctuation and drops leading digits beyond 14; 1.234/5 gives nine
  // zeros and 12345.
  for (size_t n = strnlen(szCnpj, nSlot); n > 0 && iAt > 0; --n) {
    const char c = szCnpj[n - 1];
    if (c >= '0' && c <= '9') szOut[--iAt] = c;
  }
}

bool bReadDecimalField(const uint8_t* pField, int nSize, int64_t& llValue) {
  int i = 0;
  while (i < nSize && pField[i] == ' ') ++i;
  // An empty or all-blank field returns here with llValue untouched; a bad byte further on leaves
  // a partial value in it, so llValue counts only on true.
  if (i == nSize) return false;
  llValue = 0;
  for (; i < nSize; ++i) {
    if (pField[i] < '0' || pField[i] > '9') return false;
    llValue = llValue * 10 + (pField[i] - '0');  // at most 18 digits: within 64 bits
  }
  return true;
}

}  // namespace norvane
