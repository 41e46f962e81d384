// Text routines of the QRT/ECF command set: number fields as the printer takes them, the
// closing message's line ends, and the cutting of a bar-separated answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "qrt/qrt_records.h"

namespace norvane {

// The value's decimal digits without leading zeros into szDest (nSize bytes, cut to fit) when
// the value is 0 or more; a negative value leaves szDest as it is, so a number field prepared
// in a cleared buffer travels empty.
void vIntToText(int32_t iValue, char* szDest, size_t nSize);
template <size_t N>
void vIntToText(int32_t iValue, char (&szDest)[N]) {
  vIntToText(iValue, szDest, N);
}

// Clears the first four bytes of szDest and, for a value of 0 or more, writes it as at least
// four lower-case hexadecimal digits (cut to nSize bytes with the terminator).
void vIntToHex4(int32_t iValue, char* szDest, size_t nSize);
template <size_t N>
void vIntToHex4(int32_t iValue, char (&szDest)[N]) {
  vIntToHex4(iValue, szDest, N);
}

// Turns every CR LF and every LF CR within the first iLength bytes into one LF, moving the rest
// forward and zeroing the bytes freed at the end; the number of pairs replaced.
int iCollapseCrLf(char* szText, int iLength);

// A field of the raw command line as it goes out: szSource with every "[NULL]" turned into one
// zero byte, written into pDest (nSize bytes, no terminator added, cut to fit); the length.
int iStripNullMarkers(const char* szSource, char* pDest, size_t nSize);

// What a later block of the raw command line's answer adds to the text handed out: its text
// without the first ten characters (the reply words the first block already showed), and
// nothing when it is shorter.
inline std::string_view RawLineLaterBlockText(std::string_view blockText) {
  constexpr size_t kRepeatedWords = 10;
  blockText.remove_prefix(blockText.size() < kRepeatedWords ? blockText.size() : kRepeatedWords);
  return blockText;
}

// Cuts szText at cSeparator as strtok does (runs of separators count as one, no empty piece)
// into pTable. 1, with pTable unwritten, when a piece is longer than 32 characters or there
// are more than 101 pieces (or an argument is null); else 0.
int iSplitArgs(const char* szText, char cSeparator, stQrtSplitTable* pTable);

}  // namespace norvane
