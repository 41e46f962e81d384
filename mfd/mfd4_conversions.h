// The conversions only the generation 4 record handlers use: the Base64 and hexadecimal texts of
// a document's value and the decimal comma (the others are mfd/mfd_formats.h's).
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

// Standard Base64 (RFC 4648, '=' fill) of nCount bytes into szOut, which must hold
// 4 * ((nCount + 2) / 3) + 1 bytes; the text is terminated.
void EncodeBase64(char* szOut, const uint8_t* pBytes, size_t nCount);
// Each byte as two upper-case hexadecimal digits, appended to the text in szOut (which must
// have room for 2 * nCount more characters and the terminator).
void FormatHex(char* szOut, const uint8_t* pBytes, size_t nCount);
// Every '.' of the text becomes ','.
void DecimalPointToComma(char* szText);

}  // namespace norvane
