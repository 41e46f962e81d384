/*
 * Byte-level routines for C strings: character tests, in-place trimming and filtering, bounded
 * copies, widening and two ways of splitting. The in-place edits can only shorten a text, so they
 * need no buffer size. Nothing is remembered between calls except by pszNextToken, which keeps its
 * scan in one shared record; pszTokenize leaves its position with the caller.
 */
#include "frame/text_routines.h"

#include <cstring>

namespace norvane {

namespace {

constexpr char kBlank = ' ';

// Keeps the characters for which bKeep is true, in order.
template <typename Keep>
void vFilter(char* szText, Keep bKeep) {
  if (szText == nullptr) return;
  char* pOut = szText;
  for (const char* p = szText; *p != 0; ++p) {
    // The output never overtakes the input, so one buffer serves both. The unsigned cast hands
    // accented bytes over as 128 to 255; as negative values they would fail the c >= 32 test of
    // vKeepPrintable.
    if (bKeep(static_cast<unsigned char>(*p))) *pOut++ = *p;
  }
  *pOut = 0;
}

// What Windows-1252 puts at 0x80 to 0x9F; the five unassigned bytes keep their own value.
constexpr wchar_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

struct stTokenState {
  char* pText = nullptr;
  size_t nLength = 0;
  size_t nPosition = 0;
};
// A single scan for all callers: starting on a new text abandons the previous one. Only the
// pointer is held, so the caller's buffer must outlive the scan.
stTokenState g_token;

}  // namespace

int bIsDigit(int iChar) { return iChar >= '0' && iChar <= '9' ? 1 : 0; }

int bIsAlpha(int iChar) {
  return (iChar >= 'A' && iChar <= 'Z') || (iChar >= 'a' && iChar <= 'z') ? 1 : 0;
}

int bIsAlnum(int iChar) { return bIsDigit(iChar) || bIsAlpha(iChar) ? 1 : 0; }

int bIsLower(int iChar) { return iChar >= 'a' && iChar <= 'z' ? 1 : 0; }

// Besides a to z, the range takes in the four characters { | } and ~.
int bIsLowerOrSymbol(int iChar) { return iChar >= 97 && iChar <= 126 ? 1 : 0; }

// Expects a byte value of 0 to 255. It reaches accented capitals, which iToUpper does not handle
// in return: 201 becomes 233 here, but iToUpper leaves 233 alone.
int iToLower(int iChar) {
  if ((iChar >= 'A' && iChar <= 'Z') || (iChar >= 193 && iChar <= 222)) return iChar + 32;
  return iChar;
}

int iToUpper(int iChar) { return iChar >= 'a' && iChar <= 'z' ? iChar - 32 : iChar; }

// Strips blanks and newlines only; a tab or carriage return at the end stops it.
void vTrimRight(char* szText) {
  if (szText == nullptr) return;
  size_t n = std::strlen(szText);
  while (n > 0 && (szText[n - 1] == kBlank || szText[n - 1] == '\n')) szText[--n] = 0;
}

void vTrimLeft(char* szText) {
  if (szText == nullptr) return;
  size_t nSkip = 0;
  while (szText[nSkip] == kBlank) ++nSkip;
  if (nSkip > 0) std::memmove(szText, szText + nSkip, std::strlen(szText + nSkip) + 1);
}

// The last character is kept even if it is a zero, so "000" gives "0" and "007" gives "7".
void vTrimLeadingZeros(char* szText) {
  if (szText == nullptr || szText[0] == 0) return;
  size_t nSkip = 0;
  while (szText[nSkip] == '0' && szText[nSkip + 1] != 0) ++nSkip;
  if (nSkip > 0) std::memmove(szText, szText + nSkip, std::strlen(szText + nSkip) + 1);
}

void vKeepAlnum(char* szText) {
  vFilter(szText, [](int c) { return bIsAlnum(c) != 0; });
}

void vKeepDigits(char* szText) {
  vFilter(szText, [](int c) { return bIsDigit(c) != 0; });
}

void vKeepPrintable(char* szText) {
  vFilter(szText, [](int c) { return c >= 32; });
}

// Only the first iLength characters of the original text are searched; the rest just moves left.
// Removing '.' from "1.2.3" with iLength 3 gives "12.3".
void vRemoveChar(char* szText, int iChar, int iLength) {
  if (szText == nullptr || iLength <= 0) return;
  const size_t nText = std::strlen(szText);
  const size_t nLimit = static_cast<size_t>(iLength) < nText ? static_cast<size_t>(iLength) : nText;
  const char cRemove = static_cast<char>(iChar);
  size_t nOut = 0;
  for (size_t i = 0; i < nText; ++i) {
    if (i < nLimit && szText[i] == cRemove) continue;
    szText[nOut++] = szText[i];
  }
  // Clears every freed byte, which also terminates the shortened text.
  std::memset(szText + nOut, 0, nText - nOut);
}

void vRemoveDateSeparators(char* szText, int iLimit, int iLength) {
  if (szText == nullptr) return;
  for (char cSeparator : {'.', '-', '/'}) {
    // Checked before each separator, not each removal. With iLimit 8, "01-02-2024" loses its
    // dashes, is then 8 long, and the pass for '/' is skipped.
    if (std::strlen(szText) <= static_cast<size_t>(iLimit < 0 ? 0 : iLimit)) return;
    vRemoveChar(szText, cSeparator, iLength);
  }
}

void vCopyIfDest(const char* szSource, char* szDest, size_t nDestSize) {
  if (szDest == nullptr || nDestSize == 0) return;
  size_t n = szSource == nullptr ? 0 : strnlen(szSource, nDestSize - 1);
  // memmove lets source and destination overlap.
  if (n > 0) std::memmove(szDest, szSource, n);
  szDest[n] = 0;
}

// Like a field copy: when the source fills the limit, no terminator is written. With iCount 4,
// "ABCDEF" stores ABCD alone, while "AB" is stored with its terminator.
void vCopyNIfDest(const char* szSource, char* szDest, size_t nDestSize, int iCount) {
  if (szDest == nullptr || nDestSize == 0 || iCount <= 0) return;
  size_t nLimit = static_cast<size_t>(iCount) < nDestSize ? static_cast<size_t>(iCount) : nDestSize;
  size_t n = szSource == nullptr ? 0 : strnlen(szSource, nLimit);
  if (n > 0) std::memmove(szDest, szSource, n);
  if (n < nLimit) szDest[n] = 0;
}

bool bIsAllBlank(const char* szText, int iCount) {
  if (iCount < 1) return true;
  if (szText == nullptr) return false;
  for (int i = 0; i < iCount; ++i) {
    if (szText[i] != kBlank) return false;  // the terminator ends the check too
  }
  return true;
}

std::unique_ptr<wchar_t[]> pwszToWide(const char* szText) {
  if (szText == nullptr) return nullptr;
  size_t n = std::strlen(szText);
  std::unique_ptr<wchar_t[]> pwsz(new wchar_t[n + 1]);
  // Runs up to n inclusive so that the terminator is converted too.
  for (size_t i = 0; i <= n; ++i) {
    unsigned char c = static_cast<unsigned char>(szText[i]);
    pwsz[i] = c >= 0x80 && c <= 0x9F ? kWindows1252High[c - 0x80] : static_cast<wchar_t>(c);
  }
  return pwsz;
}

// Returns only pieces that end in a separator: "a;b;" gives "a" and "b", but "a;b" gives "a" and
// then null. Adjacent separators give an empty piece. Pass the text once, then null to continue.
char* pszNextToken(char* szText, char cSeparator) {
  if (szText != nullptr) {
    g_token.pText = szText;
    g_token.nLength = std::strlen(szText);
    g_token.nPosition = 0;
  }
  if (g_token.pText == nullptr) return nullptr;
  // The length is fixed at the start, so the zeros written over separators end no search.
  for (size_t i = g_token.nPosition; i < g_token.nLength; ++i) {
    if (g_token.pText[i] == cSeparator) {
      g_token.pText[i] = 0;
      char* pToken = g_token.pText + g_token.nPosition;
      g_token.nPosition = i + 1;
      return pToken;
    }
  }
  // Moves to the end, so further calls with null keep returning null.
  g_token.nPosition = g_token.nLength;
  return nullptr;
}

// Unlike pszNextToken, it also returns a last piece without a separator: "a;b" gives "a", "b",
// then null. An empty text returns null before the cursor is set.
char* pszTokenize(char** ppCursor, char* szText, char cSeparator) {
  if (ppCursor == nullptr) return nullptr;
  char* pStart = szText != nullptr ? szText : *ppCursor;
  if (pStart == nullptr || *pStart == 0) return nullptr;
  char* p = pStart;
  while (*p != 0 && *p != cSeparator) ++p;
  if (*p != 0) *p++ = 0;
  *ppCursor = p;
  return pStart;
}

}  // namespace norvane
