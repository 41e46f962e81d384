// Markup of printed text: attribute tags ("<AN>" on, "<DN>" off) become the printer's mode
// escape, and symbol tags ("<ean13>...</ean13>") become its bar-code command.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

inline constexpr size_t kMarkupWorkSize = 36864;   // text past 36863 characters is dropped
inline constexpr size_t kMarkupCommandSize = 65;   // one symbol's command inside a text
inline constexpr size_t kMarkupMaxSymbolData = 56;

inline constexpr int kSymbologyCode128 = 0x49;

// Rewrites the zero-terminated text in its buffer of nBufferSize bytes (attribute tags first,
// then symbol tags) and returns the length of the result, which may hold zero bytes inside
// commands: callers use the length, not a terminator. The result is never longer than the
// text; a terminator follows it.
int iApplyTextTags(char* pText, size_t nBufferSize, uint8_t bFlag);

// Writes the bar-code command for szData into pOut and returns its length (also in
// *piLength when given): 0x1B 0x80, the symbology (0 sent as 0x41), the low bytes of height
// and width, the position (0 sent as 0x30), 0x30 + font, the data, and 0x1B 0x00 when iFlag
// is 1. Code 128 data beginning "[C" is sent as "{C" and one byte per pair of digits. Data
// longer than the buffer can take is cut; an empty or null data text writes nothing and
// gives 0, and so does a buffer too small for the command without data. A zero follows the
// command when there is room.
int iBuildBarcodeCommand(int iSymbology, int iHeight, int iWidth, int iPosition, int iFont,
                         const char* szData, char* pOut, size_t nOutSize, int* piLength,
                         int iFlag);

}  // namespace norvane
