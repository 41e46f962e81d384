// MD5 and SHA-1 of files and of open streams. Paths are printer-style (\dir\file under the
// root). A file that cannot be opened or read, or a null stream, leaves the output as it was.
#pragma once

#include <cstdint>

#include "crypto/md5.h"
#include "crypto/sha1.h"

namespace norvane {

class CFileStream;
class CRawFile;

void vMd5OfFile(const char* szPath, uint8_t abDigest[kMd5Size]);
// MD5 of the first qwCount bytes; a shorter file is hashed whole.
void vMd5OfFilePrefix(const char* szPath, uint8_t abDigest[kMd5Size], uint64_t qwCount);
void vSha1OfFile(const char* szPath, uint8_t abDigest[kSha1Size]);
// SHA-1 of an open stream from its first byte to its end; the stream is left at its end.
void vSha1OfStream(CFileStream* pStream, uint8_t abDigest[kSha1Size]);

// MD5 of the first qwCount bytes of an open file (all of it for UINT64_MAX). False, output
// untouched, on a read error.
bool bMd5OfOpenFile(CRawFile& file, uint64_t qwCount, uint8_t abDigest[kMd5Size]);

}  // namespace norvane
