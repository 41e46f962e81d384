// Small conversions of the detail-tape parsers: date and time texts of day numbers and seconds,
// the grand total written through the user's coding word, powers of ten for the decimals bytes,
// the lengths an item template stands for, the amount-length formulas, the byte order of the
// configuration counters, the end-flag byte and the CRC-8 of the generation 3 document code.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

constexpr size_t kMfdDateTextSize = 12;  // what the four date and time writers need at most
constexpr size_t kMfdCodedGtSize = 19;   // 18 characters and the terminator
constexpr int kMfdCodedGtDigits = 18;

// The four digits a rate has in the files' tax codes: 99,99 % at most, whatever the dump says,
// so that a damaged rate never widens a code past its field.
constexpr int32_t kMfdRateCodeMax = 9999;
inline int32_t iMfdRateCode(int32_t iRate) { return iRate < 0 ? 0 : (iRate > kMfdRateCodeMax ? kMfdRateCodeMax : iRate); }
// The tax on llBase (cents) at a rate of the dump, truncated: worked out from the rate the codes
// carry, so that every file states one tax for one item. Saturates at the 64-bit limits.
int64_t llMfdRateTax(int64_t llBase, int32_t iRate);

// "%02d:%02d:%02d", "%02d/%02d/%04d" (day 0 is 01/01/2000), "%02d%02d%02d" and "%04d%02d%02d",
// cut to kMfdDateTextSize bytes. Seconds past midnight are taken as given (a handler may have
// added twelve hours).
void FormatTime(int32_t iSeconds, char* szOut);
void FormatDate(int32_t iDay, char* szOut);
void FormatTimeCompact(int32_t iSeconds, char* szOut);
void FormatDateCompact(int32_t iDay, char* szOut);

// The 18 digits of llGrandTotal, most significant first, each digit d written as the coding
// word's character d (0-based). False, with eighteen "?", for a total below 0 or of 10^18 or
// more or for a word shorter than ten characters.
bool FormatCodedGt(int64_t llGrandTotal, const char* szWord, char* szOut);

// 10^n; 1 for n below 1 and 10^18 for n of 18 or more, so that no scale is 0 or overflows.
int64_t llPowerOfTen(int n);

// Item templates 575 to 766: the unit price's bytes, the quantity's bytes (0: none in the
// stream) and the implied quantity (0 when the stream carries one). Another template leaves the
// outputs as they are. Returns 1.
int MapItemTemplate(int iTemplate, int& iPriceBytes, int& iQuantityBytes, int64_t& llImpliedQuantity,
                    int64_t llQuantityScale);

// An item's total in cents from its unit price p and quantity q, in 128 bits for the caller to
// hold: truncated over the two scales (0 when one is 0), or rounded by ABNT NBR 5891 at the
// decimals (quantity 2, else 3; price 3, else 2): dropped digits above half go up, exactly half
// goes to the even cent.
__int128 ItemTotalTruncated(int64_t p, int64_t q, int64_t llPriceScale, int64_t llQuantityScale);
__int128 ItemTotalRounded(int64_t p, int64_t q, int iQuantityDecimals, int iPriceDecimals);

// The amount length, 1 to 6 bytes, of a member of the amount families starting at 1730, 1736 and
// 1867: (template - base) mod 6 + 1 with a truncating remainder. Return 1.
int iIndexFrom1730(int iTemplate, int& iOut);
int iIndexFrom1736(int iTemplate, int& iOut);
int iIndexFrom1867(int iTemplate, int& iOut);

// The number a text begins with, after blanks; 0 when none, held at the 32-bit limit.
int32_t iLeadingNumber(const char* szText);

constexpr int kMfdCnpjDigits = 14;
// The digits of the CNPJ text (read within its nSlot bytes) taken from its end, right-aligned in
// 14 positions filled with "0".
void CnpjDigits14(const char* szCnpj, size_t nSlot, char (&szOut)[kMfdCnpjDigits + 1]);

// A decimal field of nSize bytes that may begin with blanks (at most 18 digits); false for any
// other byte that is no digit, or for a field with no digit at all.
bool bReadDecimalField(const uint8_t* pField, int nSize, int64_t& llValue);

constexpr int kMfdReverseMax = 1024;
// Reverses the first n bytes in place; n outside 0 to 1,024 changes nothing.
void ReverseBytes(uint8_t* pBuffer, int n);

// Bits 2 and 3 set together mean neither.
void NormalizeEndFlags(uint8_t& bFlags);

// CRC-8/MAXIM (reflected polynomial 0x31, initial 0, no final exclusive-or).
uint8_t ucCrc8(const uint8_t* pBytes, uint16_t wCount);

}  // namespace norvane
