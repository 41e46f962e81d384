/*
 * Signs a DS key block with the private key read from a file and writes the results as one
 * upper-case hex string. The first four 128-byte ranges are signed one by one; the remaining 16
 * bytes are joined with the MD5 of the whole block to make the input of a fifth signature.
 */
#include "crypto/ds_key_block.h"

#include <cstring>

#include "crypto/hex_text.h"
#include "crypto/key_file.h"
#include "crypto/md5.h"
#include "crypto/rsa.h"
#include "crypto/secure_memory.h"
#include "frame/library_log.h"

namespace norvane {

namespace {

constexpr size_t kWholeRanges = 4;  // 128-byte ranges signed as they are
constexpr size_t kTailSize = kDsKeyBlockSize - kWholeRanges * kRsaModulusSize;  // 16
constexpr size_t kResultDigits = 2 * kRsaModulusSize;

}  // namespace

int iSignBlock(const uint8_t* pbBlock, char* szOut, size_t nOutSize, const char* szKeyPath) {
  // Done before the checks, so that a rejected call with room for one character leaves an empty
  // string, not old text.
  if (szOut != nullptr && nOutSize > 0) szOut[0] = '\0';
  if (pbBlock == nullptr || szOut == nullptr || nOutSize < kSignedDsKeyTextSize) {
    // The literal is split after \xED because the d and a that follow would be read as more hex
    // digits of the escape.
    LibraryLogLine("Assinatura da chave DS n\xE3o feita: bloco ou sa\xED" "da inv\xE1lidos");
    return 1;
  }
  stRsaPrivateKey key;
  eKeyFileStatus eStatus = eReadKeyFile(szKeyPath, key);
  if (eStatus != eKeyFileStatus::kOk) {
    LibraryLogf("Assinatura da chave DS n\xE3o feita: %s (%s)", KeyFileStatusText(eStatus),
                szKeyPath ? szKeyPath : "(nulo)");
    return 1;
  }
  stRsaSignature signature;
  for (size_t i = 0; i < kWholeRanges; ++i) {
    // A range not below the modulus is signed as its remainder, as the operation works on the
    // residues of the two primes.
    iRsaPrivateOp(key, pbBlock + i * kRsaModulusSize, kRsaModulusSize, signature, false);
    WriteUpperHex(signature.abData, kRsaModulusSize, szOut + i * kResultDigits);
  }
  uint8_t abTail[kTailSize + kMd5Size];
  std::memcpy(abTail, pbBlock + kWholeRanges * kRsaModulusSize, kTailSize);
  // Hashing the whole block makes the last signature depend on the four ranges too.
  vMd5OfMemory(pbBlock, kDsKeyBlockSize, abTail + kTailSize);
  iRsaPrivateOp(key, abTail, sizeof abTail, signature, true);
  WriteUpperHex(signature.abData, kRsaModulusSize, szOut + kWholeRanges * kResultDigits);
  szOut[kSignedDsKeyTextSize - 1] = '\0';
  SecureWipe(&key, sizeof key);
  SecureWipe(abTail, sizeof abTail);
  return 0;
}

}  // namespace norvane
