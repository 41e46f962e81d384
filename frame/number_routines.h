// Digit texts and the 32-bit conversions the printer's fields and stored files assume (a long of 32 bits).
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

// 10 to the power n; 0 for a negative n. Saturates at INT32_MAX from n = 10 on.
int32_t iPow10(int iPower);

// Reads a number as the platform's text-to-long did with a 32-bit long: leading white space,
// an optional sign, for base 16 an optional 0x, then digits; out of range saturates at
// INT32_MAX or INT32_MIN. *ppEnd (when given) points after the last character used, or at
// szText when no digit was read. Bases 2 to 36; another base reads nothing.
int32_t iTextToLong32(const char* szText, const char** ppEnd, int iBase);
// The text read as hexadecimal by iTextToLong32.
int32_t iHexToInt(const char* szText);

// Rescales a digit text from iHasDecimals to iWantsDecimals decimal places: zeros appended,
// or the last digits cut (no rounding; cutting every digit leaves "0"). Writes the result into
// szOut (which may be szDigits) and returns 0; returns 1 with nothing written when the result
// and its terminator do not fit nOutSize, or a count of decimals is negative.
int iAdjustDecimals(const char* szDigits, char* szOut, size_t nOutSize, int iHasDecimals,
                    int iWantsDecimals);

// printf's "%.*lld": a "-" when llValue is negative, then its digits with zeros in front up to
// iMinDigits (held to 1 .. 20). Written at pOut with no terminator, at most kDecimalTextMax
// bytes; returns the end. For hot paths that would otherwise format a number per record.
inline constexpr int kDecimalTextMax = 21;
char* PutDecimal(char* pOut, int64_t llValue, int iMinDigits = 1);
// printf's "%0*lld": the same, iWidth characters at least with the "-" counted in them.
inline char* PutZeroPadded(char* pOut, int64_t llValue, int iWidth) {
  return PutDecimal(pOut, llValue, llValue < 0 ? iWidth - 1 : iWidth);
}

// The unsigned little-endian value of the first iCount bytes (at most 4 are read); returns 1.
int iBytesToIntLE(const uint8_t* pbBytes, int iCount, uint32_t* pdwValue);

}  // namespace norvane
