// The printer's DS-key block signed for the caller: five RSA results of 128 bytes, written as
// 1280 upper-case hexadecimal digits. The first four sign the block's bytes 0-127, 128-255,
// 256-383 and 384-511 as they are; the fifth signs bytes 512-527 and the MD5 digest of the
// whole block, behind the length byte 0x20.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

// Default location of the key that signs the block, kept apart from the EAD key.
inline constexpr char kDsPrivateKeyPath[] = "\\keys\\ds_private.pem";
constexpr size_t kDsKeyBlockSize = 528;
constexpr size_t kSignedDsKeyTextSize = 1281;  // 1280 digits and the terminator

// Writes the signed text of the 528-byte block into szOut. 0; 1 with a log line, and an empty
// text when there is room for one, when the key of szKeyPath cannot be used or the output is
// shorter than kSignedDsKeyTextSize.
int iSignBlock(const uint8_t* pbBlock, char* szOut, size_t nOutSize, const char* szKeyPath);

}  // namespace norvane
