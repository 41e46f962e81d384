// RSA private keys from PEM files: PKCS#1 ("RSA PRIVATE KEY") or unencrypted PKCS#8
// ("PRIVATE KEY"). The file must be readable by its owner only and hold a consistent key with
// a 1024-bit modulus. Every buffer that held key bytes is cleared before it is freed.
#pragma once

#include "crypto/rsa.h"

namespace norvane {

enum class eKeyFileStatus {
  kOk,
  kNoPath,        // no key file named
  kMissing,       // cannot be found or opened
  kPermissions,   // group or others have some access
  kOtherOwner,    // neither this user's nor root's
  kTooLarge,
  kNotPem,        // no private-key block, or text that is not base64
  kEncrypted,     // protected by a password
  kMalformed,     // DER structure not that of an RSA private key
  kNotRsa,        // a private key of another algorithm
  kWrongSize,     // modulus not 1024 bits, or a number too large for its field
  kInconsistent,  // the numbers do not form one key
};

// Reads the key at szKeyPath (a printer-style path). On any failure the record is cleared.
eKeyFileStatus eReadKeyFile(const char* szKeyPath, stRsaPrivateKey& key);

// Short text for the log; says nothing about the key's content.
const char* KeyFileStatusText(eKeyFileStatus eStatus);

}  // namespace norvane
