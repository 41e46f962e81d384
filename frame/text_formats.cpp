/*
 * Builds fixed-layout texts from the caller's fields and breaks one long text in place. The table
 * and the message lines cut their fixed-width inputs through two bounded views, one for terminated
 * texts and one for record slots, so a short field is not read past its end. Nothing is kept
 * between calls. Formatted results are cut to the caller's buffer, except in the tax table, where
 * a row goes in whole or not at all.
 */
#include "frame/text_formats.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/library_log.h"
#include "frame/number_routines.h"
#include "frame/text_routines.h"

namespace norvane {

namespace {

constexpr int kVatRateWidth = 4;
constexpr int32_t kVatRateLimit = 10000;  // the first rate that needs a fifth digit
constexpr size_t kVatTotalWidth = 17;
constexpr size_t kSplitScanLength = 60;
// One digit plus the 31 characters that must follow it make 32, so no shorter text can qualify.
constexpr size_t kSplitMinLength = 32;
constexpr int kSplitRunLength = 30;
constexpr size_t kCnpjFormattedLength = 18;

// Characters [nFrom, nFrom + nCount) of a text, never past its terminator.
std::string_view Piece(const char* szText, size_t nFrom, size_t nCount) {
  if (szText == nullptr) return {};
  const size_t nLength = strnlen(szText, nFrom + nCount);
  if (nLength <= nFrom) return {};
  return std::string_view(szText + nFrom, nLength - nFrom);
}

// The text of a fixed slot, which may lack its terminator.
std::string_view Slot(const char* pSlot, size_t nSlotSize) {
  return std::string_view(pSlot, strnlen(pSlot, nSlotSize));
}

// The text is passed as an argument, so a percent sign in it is copied as is; anything beyond
// nOutSize - 1 characters is cut.
void vWriteText(char* szOut, size_t nOutSize, const std::string& sText) {
  if (szOut == nullptr || nOutSize == 0) return;
  std::snprintf(szOut, nOutSize, "%s", sText.c_str());
}

}  // namespace

int iFormatVatTable(const stTaxRateRow* pRows, int iRowCount, char* szOut, size_t nOutSize,
                    int iLayout, int /*iUnused*/) {
  if (szOut == nullptr || nOutSize == 0) return 1;
  szOut[0] = 0;
  if (iLayout != 0) return 1;
  size_t nWritten = 0;
  for (int i = 0; pRows != nullptr && i < iRowCount; ++i) {
    const stTaxRateRow& row = pRows[i];
    const std::string_view code = Slot(row.szCode, sizeof row.szCode);
    if (code.empty()) break;
    // Copied to gain a terminator, which a full 32-byte slot lacks.
    const std::string sRateText(Slot(row.szRate, sizeof row.szRate));
    int32_t iRate = iTextToLong32(sRateText.c_str(), nullptr, 10);
    if (iRate < 0) {
      LibraryLogf("Aliquota negativa na tabela: %" PRId32, iRate);
      iRate = 0;
    } else if (iRate >= kVatRateLimit) {
      LibraryLogf("Aliquota com mais de 4 digitos na tabela: %" PRId32, iRate);
      // 12345 becomes 2345; a fifth digit would shift the total and cut off its last digit.
      iRate %= kVatRateLimit;
    }
    std::string_view total = Slot(row.szTotal, sizeof row.szTotal);
    if (total.size() > kVatTotalWidth) {
      LibraryLogf("Total com mais de 17 digitos na tabela: %.*s", static_cast<int>(total.size()),
                  total.data());
      total.remove_prefix(total.size() - kVatTotalWidth);
    }
    char szRow[kVatRowLength + 1];
    // Code "TA", rate "1800" and total "12345" give TA1800, twelve zeros and 12345. A
    // one-character code gets a blank before it.
    std::snprintf(szRow, sizeof szRow, "%2.2s%0*" PRId32 "%s%.*s",
                  std::string(code.substr(0, 2)).c_str(), kVatRateWidth, iRate,
                  std::string(kVatTotalWidth - total.size(), '0').c_str(),
                  static_cast<int>(total.size()), total.data());
    // The extra 1 is for the terminator, which the next row overwrites, so stopping here leaves
    // the earlier rows as a complete string.
    if (nWritten + kVatRowLength + 1 > nOutSize) return 1;
    std::memcpy(szOut + nWritten, szRow, kVatRowLength + 1);
    nWritten += kVatRowLength;
  }
  return 0;
}

void vFormatTaxIndex(const char* szCode, char* szOut, size_t nOutSize) {
  if (szCode == nullptr || szCode[0] == 0 || szOut == nullptr || nOutSize == 0) return;
  const int iFirst = static_cast<unsigned char>(szCode[0]);
  const int iSecond = static_cast<unsigned char>(szCode[1]);
  switch (iToUpper(iFirst)) {
    case 'F':
    case 'I':
    case 'N':
      // With S second, the whole code is copied in its own case ("fs" gives "fs1"); otherwise only
      // the first letter is, so "Fx" gives "F1".
      if (iToUpper(iSecond) == 'S') {
        std::snprintf(szOut, nOutSize, "%s%d", szCode, 1);
      } else {
        std::snprintf(szOut, nOutSize, "%c%d", iFirst, 1);
      }
      return;
    default:
      break;
  }
  if (iSecond == 0 || !bIsAlpha(iSecond)) return;
  std::snprintf(szOut, nOutSize, "%c%d", iToUpper(iFirst), iToUpper(iSecond) - 'A' + 1);
}

// A date of 20240315 becomes 150324. Short or null inputs add fewer characters without padding, so
// the fields after them move left.
void vFormatSmsLine(char* szOut, size_t nOutSize, const char* szUserData, const char* szDate,
                    const char* szCoo, const char* szEcfNumber) {
  std::string sLine = "ENVIE SMS P/ 6789: ";
  sLine += Piece(szUserData, 25, 8);
  sLine += Piece(szDate, 6, 2);
  sLine += Piece(szDate, 4, 2);
  sLine += Piece(szDate, 2, 2);
  sLine += Piece(szCoo, 0, 6);
  sLine += Piece(szEcfNumber, 0, 3);
  vWriteText(szOut, nOutSize, sLine);
}

// Punctuation is dropped by place and not by character, so the CNPJ must come formatted:
// 12.345.678/0001-95 gives 12345678000195, but bare digits would lose three of their own.
void vFormatMinasLegalLine(char* szOut, size_t nOutSize, const char* szValue,
                           const char* szDate, const char* szCnpj) {
  // The punctuation of XX.XXX.XXX/XXXX-XX stands at these places (counted from 0).
  static constexpr size_t kCnpjPunctuation[] = {2, 6, 10, 15};
  const std::string_view cnpj = Piece(szCnpj, 0, kCnpjFormattedLength);
  std::string sDigits;
  for (size_t i = 0; i < cnpj.size(); ++i) {
    bool bPunctuation = false;
    for (size_t nPlace : kCnpjPunctuation) bPunctuation = bPunctuation || i == nPlace;
    if (!bPunctuation) sDigits += cnpj[i];
  }
  std::string sLine = "MINAS LEGAL: " + sDigits + " ";
  sLine += Piece(szDate, 6, 2);
  sLine += Piece(szDate, 4, 2);
  sLine += Piece(szDate, 0, 4);
  sLine += " ";
  sLine += szValue != nullptr ? szValue : "";
  vWriteText(szOut, nOutSize, sLine);
}

// Walks backwards, with iCount holding the length of the digit-free run to the right. For "Item
// 12" followed by 31 letters x, the run is 31 when the 2 is met, so the mark falls on place 7; the
// walk then passes the 1 and the blank, and the m confirms the break, giving "Item 12 xxx...".
int iSplitLongText(char* szText, size_t nSize) {
  if (szText == nullptr) return 0;
  const size_t nText = strnlen(szText, nSize);
  if (nText == nSize) return 0;  // not terminated inside its buffer
  const size_t nScan = nText < kSplitScanLength ? nText : kSplitScanLength;
  if (nScan < kSplitMinLength) return 0;
  auto Above = [&](size_t i) { return static_cast<unsigned char>(szText[i]) > ' '; };
  bool bCounting = false;
  int iCount = 0;
  size_t nMark = 0;
  bool bMarked = false;
  for (size_t i = nScan; i-- > 0;) {
    if (bIsDigit(static_cast<unsigned char>(szText[i]))) {
      // A count above 30 also guarantees that i + 1 lies inside the scanned text. Once set, the
      // mark stays, so numbers further left cannot move it.
      if (!bMarked && iCount > kSplitRunLength && Above(i + 1)) {
        bMarked = true;
        nMark = i + 1;
      }
      iCount = 0;
      bCounting = true;
      continue;
    }
    if (bMarked && Above(i)) {
      // One byte for the blank and one for the terminator: 38 characters need a buffer of 40.
      if (nText + 2 > nSize) return 0;
      // Moves the whole tail with its terminator, including what lies beyond the scanned 60
      // characters.
      std::memmove(szText + nMark + 1, szText + nMark, nText - nMark + 1);
      szText[nMark] = ' ';
      return 1;
    }
    if (szText[i] != ' ') bCounting = true;
    if (bCounting) ++iCount;
  }
  return 0;
}

}  // namespace norvane
