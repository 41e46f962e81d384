/*
 * Rewrites tagged text in place as printer escape sequences. The attribute pass runs over the
 * whole text and builds a new string, and the symbol pass reads that string, copying what lies
 * outside symbols and gathering what lies inside them in an stSymbolState. A closing tag hands
 * that state to EmitSymbol, which has iBuildBarcodeCommand make the bytes. Both passes keep their
 * state in local variables, so modes, heights and widths start afresh with each text.
 */
#include "frame/markup.h"

#include <cstring>
#include <string>
#include <string_view>

#include "frame/number_routines.h"
#include "frame/text_routines.h"

namespace norvane {

namespace {

constexpr char kEscape = 0x1B;
constexpr uint8_t kModeStart = 0x20;
constexpr int kDefaultHeight = 150;
constexpr int kDefaultWidth = 2;
constexpr int kMarkupPosition = 2;
constexpr int kMarkupFont = 1;
constexpr size_t kParameterDigits = 16;
// The bytes written before the data: escape, 0x80, symbology, height, width, position and font.
constexpr size_t kCommandHeadSize = 7;
constexpr size_t kCommandEndSize = 2;

struct stAttribute {
  char cLetter;
  uint8_t bBits;
};

// Letters are upper case because AttributeBits raises its argument first. T is the other five
// together: 0x01 + 0x02 + 0x04 + 0x08 + 0x10 = 0x1F.
constexpr stAttribute kAttributes[] = {
    {'N', 0x01}, {'S', 0x02}, {'L', 0x04}, {'A', 0x08}, {'I', 0x10}, {'T', 0x1F},
};

// The kind decides which inner tags InsideTag recognises and whether EmitSymbol writes anything.
enum class eSymbolKind { kLinear, kPdf, kQrCode };

struct stSymbolTag {
  std::string_view open;
  std::string_view close;
  int iSymbology;
  eSymbolKind eKind;
};

// No opening tag is a prefix of another, so at most one row matches and the order is free. The -1
// rows never reach the command builder, as EmitSymbol returns first for their kinds.
constexpr stSymbolTag kSymbolTags[] = {
    {"<upc-a>", "</upc-a>", 0, eSymbolKind::kLinear},
    {"<upc-e>", "</upc-e>", 1, eSymbolKind::kLinear},
    {"<ean13>", "</ean13>", 2, eSymbolKind::kLinear},
    {"<ean8>", "</ean8>", 3, eSymbolKind::kLinear},
    {"<code39>", "</code39>", 4, eSymbolKind::kLinear},
    {"<i2of5>", "</i2of5>", 5, eSymbolKind::kLinear},
    {"<codabar>", "</codabar>", 6, eSymbolKind::kLinear},
    {"<code93>", "</code93>", 0x48, eSymbolKind::kLinear},
    {"<code128>", "</code128>", kSymbologyCode128, eSymbolKind::kLinear},
    {"<pdf>", "</pdf>", -1, eSymbolKind::kPdf},
    {"<qrcode>", "</qrcode>", -1, eSymbolKind::kQrCode},
};

// Markers with no value, per kind of symbol; they and their closing forms are dropped.
constexpr std::string_view kLinearMarkers[] = {"<txt>", "<texto>", "</txt>", "</texto>"};
constexpr std::string_view kQrCodeMarkers[] = {"<correcao>", "<lmodulo>", "</correcao>",
                                               "</lmodulo>"};

// 0 means the letter is no attribute, and the caller then leaves the tag in the text as it stands.
uint8_t AttributeBits(char cLetter) {
  const int iUpper = iToUpper(static_cast<unsigned char>(cLetter));
  for (const stAttribute& a : kAttributes) {
    if (a.cLetter == iUpper) return a.bBits;
  }
  return 0;
}

// Each tag sends the whole mode, not just the bit it changes: "<AN>" gives 0x1B 0x21, a following
// "<AS>" 0x1B 0x23, then "<DN>" 0x1B 0x22. The mode byte never falls below 0x20, so this pass adds
// no zero byte that would end the symbol data early as a C string.
std::string ApplyAttributeTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  uint8_t bMode = kModeStart;
  for (size_t i = 0; i < text.size();) {
    // The length test must come before text[i + 3] is read.
    if (text[i] == '<' && i + 4 <= text.size() && text[i + 3] == '>') {
      const int iAction = iToUpper(static_cast<unsigned char>(text[i + 1]));
      const uint8_t bBits = AttributeBits(text[i + 2]);
      if (bBits != 0 && (iAction == 'A' || iAction == 'D')) {
        if (iAction == 'A') {
          bMode |= bBits;
        } else if (bBits == 0x1F) {
          bMode = kModeStart;
        } else {
          bMode &= static_cast<uint8_t>(~bBits);
        }
        out += kEscape;
        out += static_cast<char>(bMode);
        i += 4;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

// i may not exceed the text's size, or substr throws. A tag cut off by the end of the text
// compares unequal.
bool StartsWith(std::string_view text, size_t i, std::string_view tag) {
  return text.substr(i, tag.size()) == tag;
}

// "<" + cName + digits + ">" at i: its length, with the value of its first 16 digits.
size_t NumberTag(std::string_view text, size_t i, char cName, int* piValue) {
  // The "<" itself is not tested here: callers come only with i on one.
  if (i + 1 >= text.size() || text[i + 1] != cName) return 0;
  size_t j = i + 2;
  while (j < text.size() && bIsDigit(static_cast<unsigned char>(text[j]))) ++j;
  // At least one digit is required, so "<h>" is not a number tag.
  if (j == i + 2 || j >= text.size() || text[j] != '>') return 0;
  // Digits past the sixteenth are left out of the value but still count in the tag's length, so
  // the whole tag is skipped.
  const size_t nDigits = j - (i + 2) < kParameterDigits ? j - (i + 2) : kParameterDigits;
  *piValue = iTextToLong32(std::string(text.substr(i + 2, nDigits)).c_str(), nullptr, 10);
  return j + 1 - i;
}

// "</" + cName + anything up to the next ">" at i: its length.
size_t ClosingNameTag(std::string_view text, size_t i, char cName) {
  if (!StartsWith(text, i, "</") || i + 2 >= text.size() || text[i + 2] != cName) return 0;
  const size_t nEnd = text.find('>', i + 3);
  return nEnd == std::string_view::npos ? 0 : nEnd + 1 - i;
}

struct stSymbolState {
  const stSymbolTag* pTag = nullptr;  // null outside a symbol
  std::string data;
  int iHeight = kDefaultHeight;
  int iWidth = kDefaultWidth;
  int iColumns = 0;
};

// The tag at i inside the current symbol: its length (0 when none is recognised), and
// whether it closes the symbol. Parameter values are stored only when bApply is set.
size_t InsideTag(std::string_view text, size_t i, stSymbolState& state, bool bApply,
                 bool* pbCloses) {
  *pbCloses = false;
  if (StartsWith(text, i, state.pTag->close)) {
    *pbCloses = true;
    return state.pTag->close.size();
  }
  int iValue = 0;
  size_t n = 0;
  // A tag belonging to another kind is not recognised: "<h80>" inside a QR code is data.
  switch (state.pTag->eKind) {
    case eSymbolKind::kLinear:
      if ((n = NumberTag(text, i, 'h', &iValue)) != 0) {
        if (bApply) state.iHeight = iValue;
        return n;
      }
      if ((n = NumberTag(text, i, 'w', &iValue)) != 0) {
        if (bApply) state.iWidth = iValue;
        return n;
      }
      for (std::string_view marker : kLinearMarkers) {
        if (StartsWith(text, i, marker)) return marker.size();
      }
      if ((n = ClosingNameTag(text, i, 'h')) != 0) return n;
      return ClosingNameTag(text, i, 'w');
    case eSymbolKind::kPdf:
      if ((n = NumberTag(text, i, 'c', &iValue)) != 0) {
        if (bApply) state.iColumns = iValue;
        return n;
      }
      return ClosingNameTag(text, i, 'c');
    case eSymbolKind::kQrCode:
      for (std::string_view marker : kQrCodeMarkers) {
        if (StartsWith(text, i, marker)) return marker.size();
      }
      return 0;
  }
  return 0;
}

void EmitSymbol(const stSymbolState& state, uint8_t bFlag, std::string& out) {
  if (state.pTag->eKind != eSymbolKind::kLinear) return;  // two-dimensional symbols vanish
  std::string data = state.data;
  // The prefix goes in before the cut below, so it uses two of the 56 data bytes.
  if (state.pTag->iSymbology == kSymbologyCode128 && !data.starts_with("{") &&
      !data.starts_with("[C")) {
    data.insert(0, "{A");
  }
  if (data.size() > kMarkupMaxSymbolData) data.resize(kMarkupMaxSymbolData);
  // Sized for the fullest case: 7 head bytes, 56 of data and 2 of ending make 65.
  char acCommand[kMarkupCommandSize];
  const int iLength = iBuildBarcodeCommand(state.pTag->iSymbology, state.iHeight, state.iWidth,
                                           kMarkupPosition, kMarkupFont, data.c_str(),
                                           acCommand, sizeof acCommand, nullptr, bFlag);
  out.append(acCommand, static_cast<size_t>(iLength));
}

std::string ApplySymbolTags(std::string_view text, uint8_t bFlag) {
  std::string out;
  out.reserve(text.size());
  stSymbolState state;
  for (size_t i = 0; i < text.size();) {
    if (state.pTag == nullptr) {
      const stSymbolTag* pOpened = nullptr;
      for (const stSymbolTag& tag : kSymbolTags) {
        if (text[i] == '<' && StartsWith(text, i, tag.open)) pOpened = &tag;
      }
      if (pOpened != nullptr) {
        state.pTag = pOpened;
        // Only the data is cleared: a height or width set in one symbol still holds for later
        // symbols of the same text.
        state.data.clear();
        i += pOpened->open.size();
      } else {
        // A closing tag with no symbol open also comes this way and is printed as text.
        out += text[i++];
      }
      continue;
    }
    bool bCloses = false;
    if (text[i] == '<') {
      if (size_t n = InsideTag(text, i, state, true, &bCloses); n != 0) {
        if (bCloses) {
          EmitSymbol(state, bFlag, out);
          state.pTag = nullptr;
        }
        i += n;
        continue;
      }
    }
    // A run of data up to the next recognised tag replaces any earlier run; a "<" that starts
    // no tag is data.
    size_t j = i + 1;
    // The search starts one past i, so a "<" that opens no tag is taken as data and the loop still
    // advances. The tag found is only measured here; the next turn applies it.
    while (j < text.size() && !(text[j] == '<' && InsideTag(text, j, state, false, &bCloses) != 0)) {
      ++j;
    }
    // For example "12<h80>34" leaves "34" as the data, with height 80.
    state.data.assign(text.substr(i, j - i));
    i = j;
  }
  return out;  // a symbol never closed writes nothing
}

}  // namespace

int iApplyTextTags(char* pText, size_t nBufferSize, uint8_t bFlag) {
  if (pText == nullptr || nBufferSize == 0) return 0;
  // A buffer without a terminator is read to its end and no further.
  const size_t nLimit = nBufferSize < kMarkupWorkSize ? nBufferSize : kMarkupWorkSize - 1;
  const size_t nText = strnlen(pText, nLimit);
  const std::string result =
      ApplySymbolTags(ApplyAttributeTags(std::string_view(pText, nText)), bFlag);
  // Every tag is longer than what replaces it, so the result fits where the text was.
  const size_t nResult = result.size() < nBufferSize ? result.size() : nBufferSize - 1;
  // The passes worked on copies, so the caller's text is intact until here.
  std::memcpy(pText, result.data(), nResult);
  pText[nResult] = 0;
  return static_cast<int>(nResult);
}

int iBuildBarcodeCommand(int iSymbology, int iHeight, int iWidth, int iPosition, int iFont,
                         const char* szData, char* pOut, size_t nOutSize, int* piLength,
                         int iFlag) {
  if (piLength != nullptr) *piLength = 0;
  const size_t nEnd = iFlag == 1 ? kCommandEndSize : 0;
  // This check lets the head and the ending be written below without further bounds tests.
  if (szData == nullptr || szData[0] == 0 || pOut == nullptr || nOutSize < kCommandHeadSize + nEnd) {
    return 0;
  }
  size_t n = 0;
  pOut[n++] = kEscape;
  pOut[n++] = static_cast<char>(0x80);
  pOut[n++] = static_cast<char>(iSymbology == 0 ? 0x41 : iSymbology);
  // Only the low byte is sent: a height of 300 goes as 44.
  pOut[n++] = static_cast<char>(iHeight);
  pOut[n++] = static_cast<char>(iWidth);
  pOut[n++] = static_cast<char>(iPosition == 0 ? 0x30 : iPosition);
  pOut[n++] = static_cast<char>(0x30 + iFont);
  // Room for the ending is set aside first, so long data is cut and the ending is not.
  const size_t nDataEnd = nOutSize - nEnd;
  const std::string_view data(szData);
  if (iSymbology == kSymbologyCode128 && data.starts_with("[C")) {
    std::string_view digits = data.substr(2);
    size_t nDigits = 0;
    while (nDigits < digits.size() && bIsDigit(static_cast<unsigned char>(digits[nDigits]))) ++nDigits;
    // Digits stop at the first other character, and the rest is dropped: "[C12x4" sends only 12.
    digits = digits.substr(0, nDigits);
    if (n + 2 <= nDataEnd) {
      pOut[n++] = '{';
      pOut[n++] = 'C';
      // An odd count sends its first digit alone.
      size_t i = digits.size() % 2;
      if (i == 1 && n < nDataEnd) pOut[n++] = static_cast<char>(digits[0] - '0');
      // "[C12345" becomes "{C" and the bytes 1, 23, 45. A pair is one byte, so a cut never splits
      // it.
      for (; i + 1 < digits.size() && n < nDataEnd; i += 2) {
        pOut[n++] = static_cast<char>((digits[i] - '0') * 10 + (digits[i + 1] - '0'));
      }
    }
  } else {
    for (size_t i = 0; i < data.size() && n < nDataEnd; ++i) pOut[n++] = data[i];
  }
  if (nEnd != 0) {
    pOut[n++] = kEscape;
    pOut[n++] = 0;
  }
  // A command that fills the buffer exactly has no terminator, and a "00" pair is itself a zero
  // byte, so only the returned length marks the end.
  if (n < nOutSize) pOut[n] = 0;
  if (piLength != nullptr) *piLength = static_cast<int>(n);
  return static_cast<int>(n);
}

}  // namespace norvane
