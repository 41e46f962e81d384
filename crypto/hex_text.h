// Byte strings as hexadecimal text, two digits per byte, most significant byte first.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

// Writes 2 * nSize upper-case digits ("%02X" per byte); no terminator.
void WriteUpperHex(const uint8_t* pbData, size_t nSize, char* pcOut);

// Reads 2 * nSize digits (either case) into nSize bytes. False, with the output partly written,
// when any of those characters is not a hexadecimal digit (a terminator included).
bool bReadHex(const char* pcText, size_t nSize, uint8_t* pbOut);

}  // namespace norvane
