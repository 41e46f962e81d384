// Generation 4 Cupom Fiscal items: the item text with its tax byte, unit, code forms and line
// form, the item's tax texts for the mirror, the XML and the Ato COTEPE, and its total.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "frame/text_routines.h"
#include "mfd/mfd4_conversions.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_formats.h"

namespace norvane {

namespace {

constexpr uint8_t kCodeEnd = 0x1B;
constexpr uint8_t kOneDigit = 0x1C;
constexpr size_t kCodeChars = 14;
constexpr int kPackedBytes = 13;
constexpr size_t kUnitBytes = 3;

char Digit(uint8_t bNibble) { return static_cast<char>(((~bNibble) & 0x0F) + '0'); }

// Bounded reading of the text: every step checks the bytes left.
struct stReader {
  const uint8_t* p;
  size_t nSize;
  size_t nAt = 0;
  bool bHas(size_t n = 1) const { return nSize - nAt >= n; }
  uint8_t bPeek() const { return p[nAt]; }
  uint8_t bNext() { return p[nAt++]; }
};

void Append(char (&szCode)[16], size_t& nLength, char c) {
  if (nLength < kCodeChars) szCode[nLength++] = c;
}

// Packed digits up to kPackedBytes bytes or the code's end (not taken). False when the bytes end.
bool bReadPacked(stReader& in, char (&szCode)[16], size_t& nLength, bool bOneDigitForm) {
  for (int i = 0; i < kPackedBytes; ++i) {
    if (!in.bHas()) return false;
    if (in.bPeek() == kCodeEnd) return true;
    const uint8_t b = in.bNext();
    if (bOneDigitForm && b == kOneDigit) {
      if (!in.bHas()) return false;
      Append(szCode, nLength, Digit(in.bNext() & 0x0F));
      continue;
    }
    Append(szCode, nLength, Digit(b >> 4));
    Append(szCode, nLength, Digit(b & 0x0F));
  }
  return true;
}

}  // namespace

void FixedTaxSymbol(uint8_t bTaxByte, char (&szSymbol)[16]) {
  size_t n = 0;
  switch (bTaxByte >> 5) {
    case 5: szSymbol[n++] = 'F'; break;
    case 6: szSymbol[n++] = 'I'; break;
    case 7: szSymbol[n++] = 'N'; break;
    default: break;
  }
  if (bTaxByte & 0x01) szSymbol[n++] = 'S';
  szSymbol[n++] = (bTaxByte & 0x02) ? '2' : (bTaxByte & 0x04) ? '3' : '1';
  szSymbol[n] = '\0';
}

bool bDecodeMfd4ItemText(const uint8_t* p, size_t nSize, stMfd4ItemText& text, size_t* pnUsed) {
  text = stMfd4ItemText{};
  stReader in{p, p == nullptr ? 0 : nSize};
  if (!in.bHas(2)) return false;
  const uint8_t bFlags = in.bNext();
  text.iTaxLength = bFlags & 0x07;
  if (text.iTaxLength == 0) return false;
  text.bTaxByte = in.bNext();
  if (text.iTaxLength != 1) {
    // A number that follows the rate's letter and is not used.
    if (!in.bHas(static_cast<size_t>(text.iTaxLength - 1))) return false;
    in.nAt += static_cast<size_t>(text.iTaxLength - 1);
  }
  if (bFlags & 0x80) {
    if (!in.bHas(kUnitBytes)) return false;
    char acUnit[kUnitBytes + 1] = {};
    for (size_t i = 0; i < kUnitBytes; ++i) acUnit[i] = static_cast<char>(in.bNext());
    const size_t nLength = strnlen(acUnit, kUnitBytes);
    size_t nFirst = 0;
    while (nFirst < nLength && acUnit[nFirst] == ' ') ++nFirst;
    std::memcpy(text.szUnit, acUnit + nFirst, nLength - nFirst);
  }
  size_t nCode = 0;
  if (bFlags & 0x10) {
    // A text to its end byte, cut to its room.
    while (true) {
      if (!in.bHas()) return false;
      if (in.bPeek() == kCodeEnd) break;
      Append(text.szCode, nCode, static_cast<char>(in.bNext()));
    }
  } else if (bFlags & 0x08) {
    if (!bReadPacked(in, text.szCode, nCode, true)) return false;
  } else {
    for (char c : {'7', '8', '9'}) Append(text.szCode, nCode, c);
    if (!bReadPacked(in, text.szCode, nCode, false)) return false;
    if (!in.bHas()) return false;
    in.bNext();  // the byte after the digits
  }
  if (in.bHas() && in.bPeek() == kCodeEnd) in.bNext();
  // The description, to its terminator inside the bytes, cut to its room.
  const size_t nLeft = in.nSize - in.nAt;
  const uint8_t* pText = in.p + in.nAt;
  const size_t nLength = strnlen(reinterpret_cast<const char*>(pText), nLeft);
  if (nLength == nLeft) return false;
  const size_t nKept = nLength < sizeof text.szDescription ? nLength : sizeof text.szDescription - 1;
  std::memcpy(text.szDescription, pText, nKept);
  text.szDescription[nKept] = '\0';
  text.iLineForm = (static_cast<uint8_t>(text.szDescription[0]) & 0x80) ? 1 : 2;
  text.szDescription[0] = static_cast<char>(static_cast<uint8_t>(text.szDescription[0]) & 0x7F);
  in.nAt += nLength + 1;
  if (pnUsed != nullptr) *pnUsed = in.nAt;
  return true;
}

void CMfdParser4::ItemTaxTexts(const stMfd4ItemText& text, char (&szSymbol)[16], char (&szMirror)[16],
                               char (&szXml)[16], char (&szCotepe)[16]) const {
  if (text.iTaxLength == 1) {
    FixedTaxSymbol(text.bTaxByte, szSymbol);
    std::snprintf(szMirror, sizeof szMirror, "%s", szSymbol);
  } else {
    const char c = static_cast<char>(text.bTaxByte);
    char szRate[16] = {};
    bFormatTaxRate(c, szRate, sizeof szRate, nullptr);
    DecimalPointToComma(szRate);
    const char cKind = bIsLowerOrSymbol(static_cast<uint8_t>(c)) ? 'T' : 'S';
    std::snprintf(szSymbol, sizeof szSymbol, "%c%c", cKind, c);
    std::snprintf(szMirror, sizeof szMirror, "%c%s%%", cKind, szRate);
  }
  std::snprintf(szXml, sizeof szXml, "%s", szSymbol);
  std::snprintf(szCotepe, sizeof szCotepe, "%s", szSymbol);
  const std::string_view sSymbol(szSymbol, strnlen(szSymbol, sizeof szSymbol));
  for (int i = 0; i < kMfd4ProgrammableRates; ++i) {
    const stMfd4TaxRate& rate = m_accounts.aTax[i];
    if (rate.szSymbol[0] == '\0' || std::string_view(rate.szSymbol, strnlen(rate.szSymbol, sizeof rate.szSymbol)) != sSymbol) {
      continue;
    }
    const int iRate = rate.iRate;
    std::snprintf(szXml, sizeof szXml, "%c%02d,%02d", rate.szSymbol[0], iRate / 100, iRate % 100);
    const int iIndex = static_cast<uint8_t>(rate.szSymbol[1]) - (rate.szSymbol[0] == 'T' ? 0x60 : 0x40);
    std::snprintf(szCotepe, sizeof szCotepe, "%02d%c%04d", iIndex, rate.szSymbol[0], iRate);
    break;
  }
}

int64_t CMfdParser4::llItemTotal(int64_t llQuantity, int64_t llUnitPrice, int iQuantityDecimals, int iPriceDecimals,
                                 bool bRounding) {
  if (bRounding) return llSaturated(ItemTotalRounded(llUnitPrice, llQuantity, iQuantityDecimals, iPriceDecimals));
  return llSaturated(ItemTotalTruncated(llUnitPrice, llQuantity, llPowerOfTen(iPriceDecimals),
                                        llPowerOfTen(iQuantityDecimals)));
}

}  // namespace norvane
