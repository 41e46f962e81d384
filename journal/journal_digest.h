// The digest of the journal file, behind a seam so that tests can count when one is computed.
#pragma once

#include <cstdint>

#include "crypto/sha1.h"

namespace norvane {

class CRawFile;

class IJournalDigest {
 public:
  virtual ~IJournalDigest() = default;
  // SHA-1 of every byte of an open file, the library's digest that the tag has always used;
  // false on a read error.
  virtual bool bDigestFile(CRawFile& file, uint8_t abDigest[kSha1Size]);
};

}  // namespace norvane
