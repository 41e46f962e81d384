// Shared routines over single-byte, zero-terminated texts: character classes, in-place
// filters, bounded copies, tokenizers and the formatters the operations print with.
#pragma once

#include <cstddef>
#include <memory>

namespace norvane {

// Character classes, given a character code 0 to 255: non-zero when it belongs.
int bIsDigit(int iChar);
int bIsAlpha(int iChar);
int bIsAlnum(int iChar);
int bIsLower(int iChar);
int bIsLowerOrSymbol(int iChar);  // 97 to 126: a to z and { | } ~
// A to Z and the Latin-1 capitals 193 to 222 gain 32 (192 stays as it is, as it always did).
int iToLower(int iChar);
int iToUpper(int iChar);  // a to z only

// In-place filters; the text only ever shrinks.
void vTrimRight(char* szText);          // trailing blanks and line feeds
void vTrimLeft(char* szText);           // leading blanks
void vTrimLeadingZeros(char* szText);   // keeps the last character: "000" gives "0"
void vKeepAlnum(char* szText);          // ASCII letters and digits
void vKeepDigits(char* szText);
void vKeepPrintable(char* szText);      // drops codes below 32
// Removes every iChar among the first iLength characters, closing the gaps; the bytes freed
// at the end of the text become zero.
void vRemoveChar(char* szText, int iChar, int iLength);
// vRemoveChar for ".", "-" and "/" in turn, each only while the text is longer than iLimit.
void vRemoveDateSeparators(char* szText, int iLimit, int iLength);

// Copies the text when a destination is given, cut to nDestSize - 1 and terminated.
void vCopyIfDest(const char* szSource, char* szDest, size_t nDestSize);
// Copies at most iCount characters (and never more than nDestSize bytes) when a destination
// is given; the terminator follows only when the source is shorter than that.
void vCopyNIfDest(const char* szSource, char* szDest, size_t nDestSize, int iCount);
// True when iCount is below 1 or the first iCount characters are all blanks.
bool bIsAllBlank(const char* szText, int iCount);
// A wide copy of a Windows-1252 text, terminator included; null for a null text.
std::unique_ptr<wchar_t[]> pwszToWide(const char* szText);

// Tokenizer with one text for the whole library: a call with a text starts over on it, a
// call with null goes on. Returns the piece that ends at the next separator (overwritten with
// a zero); null once no separator follows, so the text after the last one is never returned.
char* pszNextToken(char* szText, char cSeparator);
// Re-entrant tokenizer: with a text starts on it, with null goes on from *ppCursor. Returns
// null at the end; the piece after the last separator is returned too.
char* pszTokenize(char** ppCursor, char* szText, char cSeparator);

}  // namespace norvane
