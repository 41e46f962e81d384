/*
 * Turns stored numbers, days, seconds and slot bytes into the fixed-column text of a mirror line.
 * The formatters return their own strings and share no state; signs are split off through one
 * magnitude helper, so extreme values format without signed overflow. CMirrorLine assembles pieces
 * in a caller's buffer, tracking a logical column that its padding and right alignment count from.
 * Out-of-range widths, digits and years are clamped or replaced by a fixed text.
 */
#include "mirror/mirror_text.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "frame/day_numbers.h"
#include "frame/library_log.h"

namespace norvane {

namespace {

// Centring counts its left fill from this column, on 56 and on 57 columns alike.
constexpr int kCentreColumn = 28;
// Days from 1970-01-01 to 2000-01-01, the origin of the dumps' day numbers.
constexpr int64_t kDaysTo2000 = 10957;
constexpr int kMaskMin = 3;
constexpr int kMaskMax = 31;
// 10^18 still fits in int64_t, so the modulus built from the digit count cannot overflow.
constexpr int kDigitsMax = 18;

// Magnitude of a signed value, also for the most negative one.
uint64_t Magnitude(int64_t llValue) {
  // Adding 1 before negating keeps the signed step in range; the unsigned addition then restores
  // it.
  return llValue < 0 ? static_cast<uint64_t>(-(llValue + 1)) + 1 : static_cast<uint64_t>(llValue);
}

}  // namespace

// iSize includes the terminator: size 5 gives four fill characters and a zero byte.
void FillChars(char* pBuffer, char c, int iSize) {
  if (pBuffer == nullptr || iSize <= 0) return;
  std::memset(pBuffer, 0, static_cast<size_t>(iSize));
  std::memset(pBuffer, c, static_cast<size_t>(iSize - 1));
}

// Text already longer than iWidth is kept, not cut. The width is capped by the buffer: width 10 in
// a buffer of 8 pads to 7 characters plus the terminator.
void PadWithBlanks(char* szText, size_t nBufferSize, int iWidth) {
  if (szText == nullptr || nBufferSize == 0) return;
  size_t nLength = strnlen(szText, nBufferSize - 1);
  size_t nWidth = iWidth <= 0 ? 0 : std::min(static_cast<size_t>(iWidth), nBufferSize - 1);
  if (nLength < nWidth) std::memset(szText + nLength, ' ', nWidth - nLength);
  szText[std::max(nLength, nWidth)] = '\0';
}

int64_t llRoundedDivide(int64_t llValue, int64_t llDivisor) {
  if (llDivisor <= 0) return 0;
  int64_t llQuotient = llValue / llDivisor;
  // Below 10 the tenth of the divisor would be 0 and could not divide the rest, so the quotient
  // stays truncated.
  if (llDivisor < 10) return llQuotient;
  int64_t llRest = llValue - llQuotient * llDivisor;
  int64_t llTenth = llDivisor / 10;
  int64_t llDigit = llRest / llTenth;
  if (llDigit > 5) return llQuotient + 1;
  // An exact half goes to the even quotient: 25 by 10 gives 2, 35 by 10 gives 4. Anything beyond
  // the half rounds up, so 251 by 100 gives 3.
  if (llDigit == 5) {
    if (llRest % llTenth != 0) return llQuotient + 1;
    if (llQuotient % 2 != 0) return llQuotient + 1;
  }
  return llQuotient;
}

// Ten characters on 56 columns get 23 fills on each side; on 57 columns the extra one goes right.
// Text wider than iWidth is returned whole.
std::string CenteredText(std::string_view sText, int iWidth, char cFill) {
  int64_t llLength = static_cast<int64_t>(sText.size());
  int64_t llLeft = std::max<int64_t>(0, kCentreColumn - (llLength + 1) / 2);
  int64_t llRight = std::max<int64_t>(0, iWidth - llLeft - llLength);
  std::string sOut(static_cast<size_t>(llLeft), cFill);
  sOut.append(sText);
  sOut.append(static_cast<size_t>(llRight), cFill);
  return sOut;
}

std::string MirrorDateText(int32_t iDay) {
  int64_t llYear = 0;
  int iMonth = 0;
  int iDayOfMonth = 0;
  vCivilFromDays(iDay + kDaysTo2000, &llYear, &iMonth, &iDayOfMonth);
  if (llYear < 1 || llYear > 9999) return "00/00/0000";
  char szDate[40];
  std::snprintf(szDate, sizeof szDate, "%02d/%02d/%04d", iDayOfMonth, iMonth,
                static_cast<int>(llYear));
  return szDate;
}

std::string MirrorTimeText(int32_t iSeconds) {
  // Keeps two digits and drops the sign, so every part stays two characters wide; 100 hours print
  // as 00.
  auto part = [](int32_t iValue) { return iValue % 100 < 0 ? -(iValue % 100) : iValue % 100; };
  char szTime[40];
  std::snprintf(szTime, sizeof szTime, "%02d:%02d:%02d", part(iSeconds / 3600),
                part(iSeconds % 3600 / 60), part(iSeconds % 60));
  return szTime;
}

std::string MirrorCounterText(int64_t llValue, int iDigits, int64_t llModulus) {
  iDigits = std::clamp(iDigits, 1, kDigitsMax);
  if (llModulus <= 0) {
    llModulus = 1;
    for (int i = 0; i < iDigits; ++i) llModulus *= 10;
  }
  if (llValue < 0 || llValue >= llModulus) {
    LibraryLogOddity("Espelho: contador %" PRId64 " reduzido aos \xFAltimos d\xEDgitos", llValue);
  }
  // With six digits and no modulus given, 1234567 becomes 234567. The remainder keeps the value's
  // sign, hence the magnitude: -5 prints as 000005.
  uint64_t qwKept = Magnitude(llValue % llModulus);
  char szCounter[32];
  std::snprintf(szCounter, sizeof szCounter, "%0*" PRIu64, iDigits, qwKept);
  return szCounter;
}

std::string MirrorAmountText(int64_t llCents) {
  uint64_t qwMagnitude = Magnitude(llCents);
  char szAmount[40];
  // The sign is printed apart because the whole part may be 0: -5 cents gives -0,05.
  std::snprintf(szAmount, sizeof szAmount, "%s%" PRIu64 ",%02" PRIu64, llCents < 0 ? "-" : "",
                qwMagnitude / 100, qwMagnitude % 100);
  return szAmount;
}

std::string MirrorPercentText(int64_t llHundredths, int iWholeDigits) {
  uint64_t qwMagnitude = Magnitude(llHundredths);
  char szPercent[48];
  // The minus sign comes on top of the padded digits: -500 with two whole digits gives -05,00%.
  std::snprintf(szPercent, sizeof szPercent, "%s%0*" PRIu64 ",%02" PRIu64 "%%",
                llHundredths < 0 ? "-" : "", std::clamp(iWholeDigits, 1, kDigitsMax),
                qwMagnitude / 100, qwMagnitude % 100);
  return szPercent;
}

char MirrorMarkChar(char cMark) { return cMark == '\0' ? ' ' : cMark; }

std::string MirrorMaskText(int iWidth) {
  iWidth = std::clamp(iWidth, kMaskMin, kMaskMax);
  // Width 6 gives ***,** and the minimum 3 leaves just the comma and two asterisks.
  return std::string(static_cast<size_t>(iWidth - 3), '*') + ",**";
}

// The last byte is reserved and the buffer zeroed, so the line stays terminated after each append.
CMirrorLine::CMirrorLine(char* pBuffer, size_t nSize)
    : m_pBuffer(pBuffer), m_nCapacity(nSize == 0 ? 0 : nSize - 1) {
  if (nSize > 0) std::memset(pBuffer, 0, nSize);
}

CMirrorLine& CMirrorLine::Text(std::string_view sText) {
  size_t nAt = static_cast<size_t>(m_iLength);
  if (nAt < m_nCapacity && !sText.empty()) {
    std::memcpy(m_pBuffer + nAt, sText.data(), std::min(sText.size(), m_nCapacity - nAt));
  }
  // The length grows by the full text even when the copy was cut, so later columns are still
  // counted from the logical position.
  m_iLength += static_cast<int>(sText.size());
  return *this;
}

CMirrorLine& CMirrorLine::Fill(char c, int iCount) {
  if (iCount <= 0) return *this;
  size_t nAt = static_cast<size_t>(m_iLength);
  if (nAt < m_nCapacity) {
    std::memset(m_pBuffer + nAt, c, std::min(static_cast<size_t>(iCount), m_nCapacity - nAt));
  }
  m_iLength += iCount;
  return *this;
}

CMirrorLine& CMirrorLine::PadTo(int iWidth) { return Blanks(iWidth - m_iLength); }

CMirrorLine& CMirrorLine::RightAt(std::string_view sText, int iColumn) {
  // With 10 columns used, a 4-character text for column 20 asks for 6 blanks and ends at that
  // column.
  Blanks(iColumn - m_iLength - static_cast<int>(sText.size()));
  return Text(sText);
}

// The slot's last byte counts as terminator and is never read as text. The view borrows the slot's
// memory, which must outlive it.
std::string_view SlotText(const char* pSlot, size_t nSize) {
  if (pSlot == nullptr || nSize == 0) return {};
  return std::string_view(pSlot, strnlen(pSlot, nSize - 1));
}

// Unlike a slot, all nMax bytes may be text.
std::string_view ArgumentText(const char* szText, size_t nMax) {
  if (szText == nullptr) return {};
  return std::string_view(szText, strnlen(szText, nMax));
}

}  // namespace norvane
