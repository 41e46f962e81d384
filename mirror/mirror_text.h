// Text primitives of the mirror renderers: fills, padding, centring, rounding, the counter,
// amount, percentage and mask texts, and the bounded line in which a renderer forms a line.
// Every width and length counts bytes (Windows-1252, one byte a character).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace norvane {

// Zeroes iSize bytes of pBuffer and sets the first iSize - 1 to c (a rule of iSize - 1).
void FillChars(char* pBuffer, char c, int iSize);

// Pads szText with blanks to iWidth characters and terminates it, never past nBufferSize bytes;
// a text already that long is left as it is.
void PadWithBlanks(char* szText, size_t nBufferSize, int iWidth);

// Quotient of llValue by a power of ten (at least 10), rounded on the first dropped digit with an
// exact half going to the even neighbour; a negative value is truncated toward zero. A divisor
// under 10 drops nothing to round on: the plain quotient (0 for a divisor of 0 or less).
int64_t llRoundedDivide(int64_t llValue, int64_t llDivisor);

// Centres sText on iWidth columns with cFill: 28 - ceil(n / 2) fills on the left (none when
// negative), the rest of the width on the right; a text as wide as the line or wider is unchanged.
std::string CenteredText(std::string_view sText, int iWidth, char cFill);

// "DD/MM/YYYY" of a day number counted from 2000-01-01; "00/00/0000" outside years 1 to 9999.
std::string MirrorDateText(int32_t iDay);
// "HH:MM:SS" of seconds of the day, each part the absolute value of its remainder modulo 100.
std::string MirrorTimeText(int32_t iSeconds);

// A counter in a fixed field: the absolute value of its remainder modulo llModulus, with
// iDigits digits and leading zeros. A value outside 0 to llModulus - 1 is logged.
std::string MirrorCounterText(int64_t llValue, int iDigits, int64_t llModulus);
// Cents as "12,34"; a negative amount carries one minus sign ("-1,50").
std::string MirrorAmountText(int64_t llCents);
// Hundredths of a percent as "10,00%", the whole part with at least iWholeDigits digits
// ("07,00%" with 2); a negative value carries one minus sign.
std::string MirrorPercentText(int64_t llHundredths, int iWholeDigits);
// A mark character as printed: a zero byte shows as a blank, so none reaches the file.
char MirrorMarkChar(char cMark);
// The mask of a value in a reduction without movement: width - 3 asterisks, ",**" (width 3 to 31).
std::string MirrorMaskText(int iWidth);

// One line formed in a caller's fixed buffer (the mirror's line buffer). Lengths and fills count
// as the C formats would count them, so a line that grows past the buffer keeps its first bytes
// and every fill computed from a length stays what it would have been. A fill of a negative
// width adds nothing.
class CMirrorLine {
 public:
  // Clears the whole buffer; it holds nSize - 1 characters and the terminator.
  CMirrorLine(char* pBuffer, size_t nSize);

  CMirrorLine& Text(std::string_view sText);
  CMirrorLine& Fill(char c, int iCount);
  CMirrorLine& Blanks(int iCount) { return Fill(' ', iCount); }
  // Blanks up to iWidth columns.
  CMirrorLine& PadTo(int iWidth);
  // Blanks, then sText ending at column iColumn.
  CMirrorLine& RightAt(std::string_view sText, int iColumn);

  int Length() const { return m_iLength; }
  const char* Line() const { return m_pBuffer; }

 private:
  char* m_pBuffer;
  size_t m_nCapacity;  // characters the buffer holds
  int m_iLength = 0;   // characters formed, kept or not
};

// Text of a fixed slot: up to its terminator or the end of the slot, at most nSize - 1 bytes.
std::string_view SlotText(const char* pSlot, size_t nSize);
template <size_t N>
std::string_view SlotText(const char (&acSlot)[N]) {
  return SlotText(acSlot, N);
}
// A caller's zero-terminated text read to at most nMax bytes; null reads as empty.
std::string_view ArgumentText(const char* szText, size_t nMax);

}  // namespace norvane
