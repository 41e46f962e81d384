// Parameter blocks of the classic commands, as an operation fills them for the command object.
// Most commands take a selector (which chooses the extension word) and zero-terminated texts;
// the few others have a block of their own. A builder reads only the block kind of its case:
// a block of another kind counts as no block at all.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

enum class eParamKind : uint8_t {
  kNone,
  kTexts,         // stTextParams
  kMessageLines,  // stMessageLinesParams
  kRawBytes,      // stRawBytesParams
  kLetterText,    // stLetterTextParams
  kLogo,          // stLogoParams
  kBytes,         // stByteParams
  kCommandLine,   // stCommandLineParams
  kQrtFields,     // stQrtParams (qrt/qrt_params.h)
  kQrtCompact,    // stQrtCompactParams (qrt/qrt_params.h)
};

// Selector and texts: "slot n" of a case is apszText[n - 1]. A text a case sends must not be
// null: the builder then refuses with 14 and sends nothing.
struct stTextParams {
  static constexpr eParamKind kKind = eParamKind::kTexts;
  static constexpr int kMaxTexts = 15;
  int32_t iSelector = 0;
  const char* apszText[kMaxTexts] = {};
};

// The eight message lines of the fiscal ticket (group 1 case 16): consecutive slots of 151
// bytes, 150 characters and the terminator.
inline constexpr size_t kMessageLineSize = 151;
inline constexpr int kMessageLines = 8;
struct stMessageLinesParams {
  static constexpr eParamKind kKind = eParamKind::kMessageLines;
  int32_t iSelector = 0;
  const char (*paszLines)[kMessageLineSize] = nullptr;  // kMessageLines slots
};

// Bytes that may contain zeros, with their count (group 2 case 11).
struct stRawBytesParams {
  static constexpr eParamKind kKind = eParamKind::kRawBytes;
  int32_t iSelector = 0;
  const uint8_t* pbData = nullptr;
  int32_t iCount = 0;
};

// A letter and a text (group 6 case 33: "T" for the ICMS side, the reduction asked).
struct stLetterTextParams {
  static constexpr eParamKind kKind = eParamKind::kLetterText;
  char cLetter = 0;
  const char* pszText = nullptr;
};

// The logo as hexadecimal digits with their count, then one text (group 7 case 13).
struct stLogoParams {
  static constexpr eParamKind kKind = eParamKind::kLogo;
  int32_t iSelector = 0;
  const char* pszHex = nullptr;
  int32_t iHexCount = 0;
  const char* pszText = nullptr;
};

// Single bytes, each sent as a field of its own (group 12, the scanner).
struct stByteParams {
  static constexpr eParamKind kKind = eParamKind::kBytes;
  int32_t iSelector = 0;  // no builder reads it
  uint8_t abByte[5] = {};
};

// A command line of the send-from-file family (group 13 cases 3 and 4). Mode 0 sends the data
// items as text, any other mode as hexadecimal digits.
struct stCommandLineParams {
  static constexpr eParamKind kKind = eParamKind::kCommandLine;
  int32_t iMode = 0;
  const char* pszLine = nullptr;
};

// A parameter block as the command object holds it: where it is and which kind it is.
struct stParamRef {
  eParamKind eKind = eParamKind::kNone;
  const void* pBlock = nullptr;

  stParamRef() = default;
  template <class T>
  explicit stParamRef(const T* p) : eKind(p != nullptr ? T::kKind : eParamKind::kNone), pBlock(p) {}

  // The block when it is of kind T, else null.
  template <class T>
  const T* As() const {
    return eKind == T::kKind ? static_cast<const T*>(pBlock) : nullptr;
  }
};

}  // namespace norvane
