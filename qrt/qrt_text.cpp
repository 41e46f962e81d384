/*
 * Converts text between the caller's form and the command set's, using only the buffers passed in,
 * with null arguments turned away before they are read.
 */
#include "qrt/qrt_text.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace norvane {

void vIntToText(int32_t iValue, char* szDest, size_t nSize) {
  if (szDest == nullptr || nSize == 0 || iValue < 0) return;
  std::snprintf(szDest, nSize, "%" PRId32, iValue);
}

// The result can hold zero bytes inside, so the returned length must travel with it: "A[NULL]B"
// becomes three bytes, A, zero and B.
int iStripNullMarkers(const char* szSource, char* pDest, size_t nSize) {
  static constexpr char kMarker[] = "[NULL]";
  static constexpr size_t kMarkerLength = sizeof kMarker - 1;
  if (szSource == nullptr || pDest == nullptr) return 0;
  size_t nOut = 0;
  for (const char* p = szSource; *p != 0 && nOut < nSize;) {
    if (std::strncmp(p, kMarker, kMarkerLength) == 0) {
      pDest[nOut++] = 0;
      p += kMarkerLength;
    } else {
      pDest[nOut++] = *p++;
    }
  }
  return static_cast<int>(nOut);
}

void vIntToHex4(int32_t iValue, char* szDest, size_t nSize) {
  if (szDest == nullptr || nSize == 0) return;
  // The clearing comes before the sign test, so a negative value leaves an empty text rather than
  // old digits.
  std::memset(szDest, 0, nSize < 4 ? nSize : 4);
  if (iValue < 0) return;
  std::snprintf(szDest, nSize, "%04" PRIx32, static_cast<uint32_t>(iValue));
}

int iCollapseCrLf(char* szText, int iLength) {
  if (szText == nullptr || iLength <= 0) return 0;
  int iPairs = 0;
  int iEnd = iLength;
  for (int i = 0; i + 1 < iEnd; ++i) {
    char a = szText[i];
    char b = szText[i + 1];
    bool bPair = (a == '\r' && b == '\n') || (a == '\n' && b == '\r');
    if (!bPair) continue;
    szText[i] = '\n';
    // The index then moves past the new LF, so it cannot pair again: CR LF CR LF becomes two LFs
    // and counts two pairs.
    std::memmove(szText + i + 1, szText + i + 2, static_cast<size_t>(iEnd - i - 2));
    szText[--iEnd] = '\0';
    ++iPairs;
  }
  return iPairs;
}

int iSplitArgs(const char* szText, char cSeparator, stQrtSplitTable* pTable) {
  if (szText == nullptr || pTable == nullptr) return 1;
  // Pieces gather in a local table, so a failure halfway leaves the caller's table as it was.
  stQrtSplitTable table;
  const char* p = szText;
  for (;;) {
    while (*p != '\0' && *p == cSeparator) ++p;
    if (*p == '\0') break;
    const char* pStart = p;
    while (*p != '\0' && *p != cSeparator) ++p;
    size_t nPiece = static_cast<size_t>(p - pStart);
    if (nPiece > stQrtSplitTable::kSlotSize - 1 || table.iCount >= stQrtSplitTable::kSlots) {
      return 1;
    }
    std::memcpy(table.aszPiece[table.iCount], pStart, nPiece);
    table.aszPiece[table.iCount][nPiece] = '\0';
    ++table.iCount;
  }
  *pTable = table;
  return 0;
}

}  // namespace norvane
