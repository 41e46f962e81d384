/*
 * Signs a file by appending one line, the letters EAD and the RSA result over the file's MD5
 * digest in hexadecimal, and checks such a line again. The signing entries differ in where the key
 * and the open file come from, but they all end in iSignOpenFile, which digests, signs, appends
 * and then closes or syncs. The length to cut back to is fixed before anything is written and
 * passed down with the file. Verification splits off the last 259 bytes, digests the rest and
 * compares that with the digest recovered through the public numbers of the same key file.
 */
#include "crypto/ead_signature.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "crypto/file_digests.h"
#include "crypto/hex_text.h"
#include "crypto/key_file.h"
#include "crypto/rsa.h"
#include "crypto/secure_memory.h"
#include "frame/library_log.h"
#include "platform/caller_file.h"
#include "platform/env.h"
#include "platform/paths.h"

namespace norvane {

namespace {

// Three characters with no terminator, so sizeof gives 3 and the line takes 3 + 2 * 128 = 259
// characters, which is kEadLineSize.
constexpr char kEadTag[3] = {'E', 'A', 'D'};
constexpr uint8_t kDigestLengthByte = static_cast<uint8_t>(kMd5Size);
constexpr size_t kKeyHexDigits = 2 * kRsaModulusSize;
constexpr uint8_t kPublicExponent65537[] = {0x01, 0x00, 0x01};

void LogSignFailure(const char* szPath, const char* szReason) {
  LibraryLogf("Assinatura EAD n\xE3o feita em %s: %s", szPath ? szPath : "(nulo)", szReason);
}

// "EAD" and the digits of the result.
void FormatLine(const stRsaSignature& signature, char acLine[kEadLineSize]) {
  std::memcpy(acLine, kEadTag, sizeof kEadTag);
  WriteUpperHex(signature.abData, kRsaModulusSize, acLine + sizeof kEadTag);
}

// Appends the bytes at the file's end (at qwEnd); on failure cuts the file back to qwKeep.
bool bAppend(CRawFile& file, uint64_t qwEnd, const void* pData, size_t nSize, uint64_t qwKeep) {
  // A short write counts as a failure just as an error does; the cut then removes the part that
  // did reach the file.
  if (file.WriteAt(pData, nSize, qwEnd) == static_cast<int64_t>(nSize)) return true;
  file.Truncate(qwKeep);
  return false;
}

std::unique_ptr<CRawFile> OpenFile(const char* szPath, int iFlags) {
  if (szPath == nullptr) return nullptr;
  return Env()->OpenFile(HostPath(szPath), iFlags);
}

// Digests the file's first qwSize bytes, signs the block with the key and appends the line,
// then closes the file, or only syncs it when the run holds it on (bKeepOpen). A failure is
// logged; the file is cut back to qwKeep.
int iSignOpenFile(CRawFile& file, uint64_t qwSize, uint64_t qwKeep, const stRsaPrivateKey& key,
                  bool bCrt, const char* szPath, bool bKeepOpen = false) {
  uint8_t abDigest[kMd5Size];
  if (!bMd5OfOpenFile(file, qwSize, abDigest)) {
    // Nothing of the line is written yet, but iSignFileWithKey may already have added CR LF;
    // cutting to qwKeep takes those two bytes away too.
    file.Truncate(qwKeep);
    LogSignFailure(szPath, "erro de leitura do arquivo");
    return 1;
  }
  stRsaSignature signature;
  int iSigned;
  if (bCrt) {
    iSigned = iRsaPrivateOp(key, abDigest, sizeof abDigest, signature, true);
  } else {
    // The caller-key form signs the whole block, length byte included, as its data.
    uint8_t abBlock[kRsaModulusSize] = {kDigestLengthByte};
    // The initializer put 0x10 in byte 0 and zeros in the rest, so with the digest in bytes 1-16
    // the other 111 bytes stay zero.
    std::memcpy(abBlock + 1, abDigest, sizeof abDigest);
    // A caller's key has no primes or coefficient, which iSignFileWithKey leaves at zero, so the
    // operation must work from the modulus and the private exponent alone.
    iSigned = iRsaPrivateOpNoCrt(key, abBlock, sizeof abBlock, signature, false);
  }
  if (iSigned != 0) {
    file.Truncate(qwKeep);
    LogSignFailure(szPath, "chave recusada pela opera\xE7\xE3o RSA");
    return 1;
  }
  char acLine[kEadLineSize];
  FormatLine(signature, acLine);
  // For a 1000-byte file without a line end, qwSize is 1002 and qwKeep 1000: the line starts after
  // the added CR LF, and a failure restores the 1000 bytes.
  if (!bAppend(file, qwSize, acLine, sizeof acLine, qwKeep)) {
    LogSignFailure(szPath, "erro de escrita no arquivo");
    return 1;
  }
  if (bKeepOpen ? !file.Sync() : !file.Close()) {
    LogSignFailure(szPath, "erro ao fechar o arquivo");
    return 1;
  }
  return 0;
}

// A modulus of 0 or 1 cannot sign anything.
bool bModulusBelowTwo(const uint8_t* pbModulus) {
  for (size_t i = 0; i + 1 < kRsaModulusSize; ++i) {
    if (pbModulus[i] != 0) return false;
  }
  return pbModulus[kRsaModulusSize - 1] <= 1;
}

// Signs the open file (null: it could not be opened) with the key of szKeyPath.
int iSignWithKeyFile(int iMode, CRawFile* pFile, const char* szPath, const char* szKeyPath, bool bKeepOpen) {
  if (iMode != 1) return 1;
  stRsaPrivateKey key;
  // Read before the file's size is asked for, so a bad key is what gets logged when both are at
  // fault. eReadKeyFile clears the record when it fails, so the early return has nothing to wipe.
  eKeyFileStatus eStatus = eReadKeyFile(szKeyPath, key);
  if (eStatus != eKeyFileStatus::kOk) {
    LibraryLogf("Assinatura EAD n\xE3o feita em %s: %s (%s)", szPath ? szPath : "(nulo)",
                KeyFileStatusText(eStatus), szKeyPath ? szKeyPath : "(nulo)");
    return 1;
  }
  int iResult = 1;
  int64_t llSize = pFile ? pFile->Size() : -1;
  if (llSize < 0) {
    LogSignFailure(szPath, "arquivo n\xE3o pode ser aberto");
  } else {
    uint64_t qwSize = static_cast<uint64_t>(llSize);
    // The size is both the end of the signed bytes and the length to restore, since no line end is
    // added on this path.
    iResult = iSignOpenFile(*pFile, qwSize, qwSize, key, true, szPath, bKeepOpen);
  }
  SecureWipe(&key, sizeof key);
  return iResult;
}

}  // namespace

int iSignFile(int iMode, const char* szPath, const char* szKeyPath) {
  auto pFile = iMode == 1 ? OpenFile(szPath, kOpenRead | kOpenWrite) : nullptr;
  return iSignWithKeyFile(iMode, pFile.get(), szPath, szKeyPath, false);
}

int iSignHeldFile(int iMode, CRawFile& file, const char* szName, const char* szKeyPath) {
  return iSignWithKeyFile(iMode, &file, szName, szKeyPath, true);
}

int iSignFileWithKey(const char* szPath, const char* szModulusHex,
                     const char* szPrivateExponentHex, eCallerFileFault* pFault) {
  // strnlen looks at 257 characters at most, enough to tell an overlong text from an exact one.
  if (szModulusHex == nullptr || szPrivateExponentHex == nullptr ||
      strnlen(szModulusHex, kKeyHexDigits + 1) != kKeyHexDigits ||
      strnlen(szPrivateExponentHex, kKeyHexDigits + 1) != kKeyHexDigits) {
    LogSignFailure(szPath, "chave informada sem 256 d\xEDgitos");
    return 1;
  }
  stRsaPrivateKey key;
  std::memset(&key, 0, sizeof key);
  key.wTag = 0;
  key.wBits = kRsaModulusBits;
  // The field is 128 bytes with the number right-aligned, so the three bytes land at 125-127
  // behind the zeros of the memset.
  std::memcpy(key.abPublicExponent + kRsaModulusSize - sizeof kPublicExponent65537,
              kPublicExponent65537, sizeof kPublicExponent65537);
  int iResult = 1;
  // From here no branch returns early: the record may hold key bytes, whole or in part, and has to
  // reach the wipe at the end.
  if (!bReadHex(szModulusHex, kRsaModulusSize, key.abModulus) ||
      !bReadHex(szPrivateExponentHex, kRsaModulusSize, key.abExponent)) {
    LogSignFailure(szPath, "chave informada n\xE3o hexadecimal");
  } else if (bModulusBelowTwo(key.abModulus)) {
    // The literal is split because the d of "dulo" is itself a hexadecimal digit and would be read
    // as part of the \xF3 escape.
    LogSignFailure(szPath, "m\xF3" "dulo informado menor que 2");
  } else {
    eCallerFileFault eFault = eCallerFileFault::kNotOpened;
    // The caller's report is signed only when it is the user's to sign: another user's file put
    // at its name in a shared folder is never signed with the user's key.
    auto pFile = szPath != nullptr ? OpenCallerFile(HostPath(szPath), kOpenRead | kOpenWrite, eFault) : nullptr;
    // Key texts refused above leave *pFault as the caller set it; a null path reports kNotOpened.
    if (pFault != nullptr) *pFault = eFault;
    int64_t llSize = pFile ? pFile->Size() : -1;
    uint8_t bLast = 0;
    if (llSize < 0) {
      LogSignFailure(szPath, CallerFileFaultText(eFault));
    } else if (llSize > 0 && pFile->ReadAt(&bLast, 1, static_cast<uint64_t>(llSize - 1)) != 1) {
      LogSignFailure(szPath, "erro de leitura do arquivo");
    } else {
      uint64_t qwKeep = static_cast<uint64_t>(llSize);
      uint64_t qwSize = qwKeep;
      bool bOk = true;
      if (qwSize == 0 || (bLast != '\r' && bLast != '\n')) {
        bOk = bAppend(*pFile, qwSize, "\r\n", 2, qwKeep);
        // The added line end is signed too, so the size to digest grows with it while qwKeep stays
        // at the original length.
        qwSize += 2;
        if (!bOk) LogSignFailure(szPath, "erro de escrita no arquivo");
      }
      if (bOk) iResult = iSignOpenFile(*pFile, qwSize, qwKeep, key, false, szPath);
    }
  }
  SecureWipe(&key, sizeof key);
  return iResult;
}

int iVerifyFileSignature(int iMode, const char* szPath, const char* szKeyPath) {
  if (iMode != 1) return 1;
  auto pFile = OpenFile(szPath, kOpenRead);
  int64_t llSize = pFile ? pFile->Size() : -1;
  // A null path, a file that does not open and one too short for a line all end here. Exactly 259
  // bytes pass, as a line that signs zero bytes.
  if (llSize < static_cast<int64_t>(kEadLineSize)) return 1;
  uint64_t qwSigned = static_cast<uint64_t>(llSize) - kEadLineSize;
  char acLine[kEadLineSize];
  if (pFile->ReadAt(acLine, sizeof acLine, qwSigned) != static_cast<int64_t>(sizeof acLine) ||
      std::memcmp(acLine, kEadTag, sizeof kEadTag) != 0) {
    return 1;
  }
  stRsaSignature signature;
  std::memset(&signature, 0, sizeof signature);
  uint8_t abDigest[kMd5Size];
  if (!bReadHex(acLine + sizeof kEadTag, kRsaModulusSize, signature.abData) ||
      !bMd5OfOpenFile(*pFile, qwSigned, abDigest)) {
    return 1;
  }
  pFile->Close();

  stRsaPrivateKey key;
  eKeyFileStatus eStatus = eReadKeyFile(szKeyPath, key);
  if (eStatus != eKeyFileStatus::kOk) {
    LibraryLogf("Verifica\xE7\xE3o EAD de %s n\xE3o feita: %s (%s)", szPath,
                KeyFileStatusText(eStatus), szKeyPath ? szKeyPath : "(nulo)");
    return 1;
  }
  signature.wTag = 0;
  signature.wBits = kRsaModulusBits;
  signature.wAlgorithm = 0;
  signature.wDataLen = kRsaModulusSize;
  stRsaPublicKey& pub = signature.publicKey;
  pub.wTag = 0;
  pub.wBits = kRsaModulusBits;
  pub.wModulusLen = kRsaModulusSize;
  std::memcpy(pub.abModulus, key.abModulus, kRsaModulusSize);
  pub.wExponentLen = kRsaModulusSize;
  std::memcpy(pub.abExponent, key.abPublicExponent, kRsaModulusSize);
  // Only the modulus and the public exponent were needed, so the private numbers are cleared
  // before the RSA operation and no later return has to do it.
  SecureWipe(&key, sizeof key);

  uint8_t abRecovered[kMd5Size];
  size_t nRecovered = 0;
  // The length is compared before the bytes, so a shorter result is not matched against parts of
  // abRecovered that were never filled.
  if (iRsaPublicOp(signature, abRecovered, sizeof abRecovered, nRecovered, true) != 0 ||
      nRecovered != kMd5Size || std::memcmp(abRecovered, abDigest, kMd5Size) != 0) {
    return 1;
  }
  return 0;
}

}  // namespace norvane
