// The "EAD" line that closes a signed file: the letters EAD and the 128-byte RSA signature of
// the MD5 digest of everything before it, as 256 upper-case hexadecimal digits, with no line
// end after it. The signed block is 0x10, the 16 digest bytes, then zero bytes.
#pragma once

#include <cstddef>

#include "platform/caller_file.h"

namespace norvane {

// Default location of the library's signing key (the setting's value when none is stored).
inline constexpr char kEadPrivateKeyPath[] = "\\keys\\ead_private.pem";
constexpr size_t kEadLineSize = 259;

// Appends the line signed with the key of szKeyPath. 1 when the mode is not 1, the key cannot
// be used, or the file cannot be opened, read or written (the file is then as it was); else 0.
int iSignFile(int iMode, const char* szPath, const char* szKeyPath);
// The same on a file the run holds open (an output's temporary before its last check and
// rename), through that descriptor: the file is never opened again by its name. szName names it
// in the log. It stays open, synced.
int iSignHeldFile(int iMode, CRawFile& file, const char* szName, const char* szKeyPath);

// Appends the line signed with a caller's key: modulus and private exponent as 256 hexadecimal
// digits each, public exponent 65537. A file not ending in CR or LF (an empty one too) first
// gets CR LF, which is then signed with it. 1 for key texts of the wrong length, not
// hexadecimal, a modulus of 0 or 1, or a file that cannot be opened, read or written (the file
// is then as it was); else 0. The file is a caller's name (OpenCallerFile): another user's file
// in a folder others may write is refused, untouched, pFault (when given) saying so.
int iSignFileWithKey(const char* szPath, const char* szModulusHex,
                     const char* szPrivateExponentHex, eCallerFileFault* pFault = nullptr);

// 0 when the file's last 259 bytes are an EAD line that signs the bytes before them under the
// key of szKeyPath; else 1. The file is only read.
int iVerifyFileSignature(int iMode, const char* szPath, const char* szKeyPath);

}  // namespace norvane
