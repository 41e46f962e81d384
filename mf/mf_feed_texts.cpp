/*
 * Reads texts and numbers out of raw record bytes and normalises digit strings for the registers.
 * The functions share no state, and a position beyond the record gives an empty text or zero
 * bytes, not an error.
 */
#include "mf/mf_feed_texts.h"

#include <climits>
#include <cstdio>

#include "frame/text_routines.h"

namespace norvane {

std::string MfFieldText(std::string_view record, size_t nAt, size_t nMax) {
  if (nAt >= record.size()) return {};
  const std::string_view field = record.substr(nAt, nMax);
  return std::string(field.substr(0, field.find('\0')));
}

// Goes from the highest byte down: 0x34 0x12 gives 0x1234. With nBytes above 8 the highest bytes
// would be shifted out.
uint64_t MfLeAt(std::string_view record, size_t nAt, int nBytes) {
  uint64_t llValue = 0;
  for (int i = nBytes - 1; i >= 0; --i) {
    const size_t n = nAt + static_cast<size_t>(i);
    llValue = llValue << 8 | (n < record.size() ? static_cast<uint8_t>(record[n]) : 0u);
  }
  return llValue;
}

// Filled from the right, skipping punctuation: "12.3-4" gives 00000000001234.
std::string MfCnpj14(std::string_view sText) {
  std::string s(14, '0');
  size_t nTo = s.size();
  for (size_t i = sText.size(); i-- > 0 && nTo > 0;) {
    if (bIsDigit(static_cast<uint8_t>(sText[i]))) s[--nTo] = sText[i];
  }
  return s;
}

std::string MfIeDigits(std::string_view sText, bool bPadded) {
  std::string s;
  for (char c : sText) {
    if (s.size() < 14 && bIsDigit(static_cast<uint8_t>(c))) s += c;
  }
  if (bPadded) s.resize(14, ' ');
  return s;
}

std::string MfVersionText(std::string_view record, size_t nAt) {
  char sz[48];
  // The bytes 1, 0, 5 give "010005"; three bytes of -128 would make 12 characters, hence the cut.
  std::snprintf(sz, sizeof sz, "%02d%02d%02d", static_cast<int8_t>(MfLeAt(record, nAt, 1)),
                static_cast<int8_t>(MfLeAt(record, nAt + 1, 1)), static_cast<int8_t>(MfLeAt(record, nAt + 2, 1)));
  return std::string(sz).substr(0, 10);
}

int64_t MfDecimalText(std::string_view sText) {
  size_t i = 0;
  while (i < sText.size() && (sText[i] == ' ' || sText[i] == '\t')) ++i;  // as a decimal read skips them
  bool bNegative = false;
  if (i < sText.size() && (sText[i] == '-' || sText[i] == '+')) bNegative = sText[i++] == '-';
  int64_t llValue = 0;
  for (; i < sText.size() && bIsDigit(static_cast<uint8_t>(sText[i])); ++i) {
    const int iDigit = sText[i] - '0';
    // Tested before the multiplication, so llValue cannot overflow; the negative limit is
    // -INT64_MAX, one above the lowest int64_t.
    if (llValue > (INT64_MAX - iDigit) / 10) return bNegative ? -INT64_MAX : INT64_MAX;
    llValue = llValue * 10 + iDigit;
  }
  return bNegative ? -llValue : llValue;
}

}  // namespace norvane
