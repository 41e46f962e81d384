/*
 * Loads an RSA private key from a PEM file in stages, each with its own failure status.
 * eReadKeyFileInto opens the file, judges its owner and mode, reads it up to a size limit and has
 * eDecodePem turn the text into DER bytes. The label decides whether these go straight to
 * eParsePkcs1 or first through eParsePkcs8, which unwraps the same structure. A parser can fail
 * with part of the record filled, so eReadKeyFile, the one entry for callers, wipes the record on
 * every status but kOk.
 */
#include "crypto/key_file.h"

#include <cstring>
#include <string>
#include <string_view>

#include "crypto/secure_memory.h"
#include "platform/env.h"
#include "platform/paths.h"

namespace norvane {

namespace {

constexpr size_t kMaxKeyFileSize = 16 * 1024;
// Octal 077 covers read, write and execute for group and others: a mode of 0600 or 0400 passes,
// while 0640 leaves 040 and is refused.
constexpr unsigned kGroupAndOthers = 077;

constexpr uint8_t kDerInteger = 0x02;
constexpr uint8_t kDerOctetString = 0x04;
constexpr uint8_t kDerNull = 0x05;
constexpr uint8_t kDerObjectId = 0x06;
constexpr uint8_t kDerSequence = 0x30;
// 1.2.840.113549.1.1.1, rsaEncryption.
constexpr uint8_t kRsaEncryptionOid[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01};

// Bounded reader of DER elements.
class CDerCursor {
 public:
  // Borrows the bytes without copying, so the buffer must outlive this cursor and the content
  // cursors taken from it.
  CDerCursor(const uint8_t* pb, size_t n) : m_pb(pb), m_nLeft(n) {}
  bool AtEnd() const { return m_nLeft == 0; }
  bool NextTagIs(uint8_t bTag) const { return m_nLeft > 0 && m_pb[0] == bTag; }

  // Takes one element of the given tag; its content is returned as a cursor of its own.
  bool bTake(uint8_t bTag, CDerCursor& content) {
    // An element has at least a tag and a length byte. On a refusal neither this cursor nor
    // content has moved, as both are set only after the last check.
    if (m_nLeft < 2 || m_pb[0] != bTag) return false;
    size_t nLen = m_pb[1];
    size_t nHeader = 2;
    // In the long form the low seven bits say how many length bytes follow. For 30 82 02 5C that
    // is two, so nLen becomes 0x025C = 604 and nHeader 4.
    if (nLen & 0x80) {
      size_t nBytes = nLen & 0x7F;
      // Indefinite lengths are not DER; four bytes are far beyond any key.
      if (nBytes == 0 || nBytes > 4 || m_nLeft < 2 + nBytes) return false;
      nLen = 0;
      for (size_t i = 0; i < nBytes; ++i) nLen = nLen << 8 | m_pb[2 + i];
      nHeader += nBytes;
    }
    // Compared by subtraction so that a huge length cannot overflow a sum. The checks above made
    // sure that m_nLeft is at least nHeader, so the difference does not wrap either.
    if (nLen > m_nLeft - nHeader) return false;
    content = CDerCursor(m_pb + nHeader, nLen);
    m_pb += nHeader + nLen;
    m_nLeft -= nHeader + nLen;
    return true;
  }

  const uint8_t* Data() const { return m_pb; }
  size_t Left() const { return m_nLeft; }

 private:
  const uint8_t* m_pb;
  size_t m_nLeft;
};

// A non-negative INTEGER right-aligned into its field.
eKeyFileStatus eTakeInteger(CDerCursor& cursor, uint8_t* pbField, size_t nField) {
  CDerCursor value(nullptr, 0);
  // The test for empty content also guards the look at pb[0] below.
  if (!cursor.bTake(kDerInteger, value) || value.AtEnd()) return eKeyFileStatus::kMalformed;
  const uint8_t* pb = value.Data();
  size_t n = value.Left();
  if (pb[0] & 0x80) return eKeyFileStatus::kMalformed;  // negative
  // DER puts a zero byte before a number whose top bit is set, so a 1024-bit modulus arrives as
  // 129 bytes and fits its 128-byte field only without it. The value zero ends with n at 0 and
  // leaves the field all zeros.
  while (n > 0 && pb[0] == 0) {
    ++pb;
    --n;
  }
  if (n > nField) return eKeyFileStatus::kWrongSize;
  // An exponent of 65537 has three bytes, so a 128-byte field gets 125 zeros and then 01 00 01.
  std::memset(pbField, 0, nField - n);
  if (n > 0) std::memcpy(pbField + nField - n, pb, n);
  return eKeyFileStatus::kOk;
}

bool bTakeSmallInteger(CDerCursor& cursor, unsigned& uValue) {
  CDerCursor value(nullptr, 0);
  if (!cursor.bTake(kDerInteger, value) || value.Left() != 1) return false;
  uValue = value.Data()[0];
  return true;
}

// RSAPrivateKey of PKCS#1, two primes only.
eKeyFileStatus eParsePkcs1(CDerCursor cursor, stRsaPrivateKey& key) {
  CDerCursor body(nullptr, 0);
  unsigned uVersion = 0;
  // The cursor must be at its end once the outer SEQUENCE is taken, so bytes trailing the key are
  // refused.
  if (!cursor.bTake(kDerSequence, body) || !cursor.AtEnd() || !bTakeSmallInteger(body, uVersion) ||
      uVersion != 0) {
    return eKeyFileStatus::kMalformed;
  }
  struct stField {
    uint8_t* pb;
    size_t n;
  };
  // The entries stand in the order PKCS#1 gives the numbers, since the loop takes them from the
  // body one after the other; a changed order would store them in the wrong fields. The size
  // beside each pointer is the limit eTakeInteger enforces.
  const stField fields[] = {
      {key.abModulus, kRsaModulusSize},          {key.abPublicExponent, kRsaModulusSize},
      {key.abExponent, kRsaModulusSize},         {key.aabPrime[0], kRsaPrimeSize},
      {key.aabPrime[1], kRsaPrimeSize},          {key.aabPrimeExponent[0], kRsaPrimeSize},
      {key.aabPrimeExponent[1], kRsaPrimeSize},  {key.abCoefficient, kRsaPrimeSize},
  };
  for (const stField& field : fields) {
    eKeyFileStatus eStatus = eTakeInteger(body, field.pb, field.n);
    if (eStatus != eKeyFileStatus::kOk) return eStatus;
  }
  if (!body.AtEnd()) return eKeyFileStatus::kMalformed;
  // Exactly 1024 bits: the top bit of the first byte is set.
  if ((key.abModulus[0] & 0x80) == 0) return eKeyFileStatus::kWrongSize;
  key.wTag = 0;
  key.wBits = kRsaModulusBits;
  return eKeyFileStatus::kOk;
}

// PrivateKeyInfo of PKCS#8 holding an RSAPrivateKey.
eKeyFileStatus eParsePkcs8(CDerCursor cursor, stRsaPrivateKey& key) {
  CDerCursor body(nullptr, 0), algorithm(nullptr, 0), oid(nullptr, 0), inner(nullptr, 0);
  unsigned uVersion = 0;
  if (!cursor.bTake(kDerSequence, body) || !cursor.AtEnd() || !bTakeSmallInteger(body, uVersion) ||
      uVersion > 1 || !body.bTake(kDerSequence, algorithm) || !algorithm.bTake(kDerObjectId, oid)) {
    return eKeyFileStatus::kMalformed;
  }
  // The length is compared first, so memcmp does not read past a shorter identifier.
  if (oid.Left() != sizeof kRsaEncryptionOid ||
      std::memcmp(oid.Data(), kRsaEncryptionOid, sizeof kRsaEncryptionOid) != 0) {
    return eKeyFileStatus::kNotRsa;
  }
  CDerCursor parameters(nullptr, 0);
  // The parameters may be an empty NULL or be left out. Anything else stays unread in the
  // algorithm cursor and fails the AtEnd test that follows.
  if (algorithm.NextTagIs(kDerNull) && (!algorithm.bTake(kDerNull, parameters) || !parameters.AtEnd())) {
    return eKeyFileStatus::kMalformed;
  }
  if (!algorithm.AtEnd() || !body.bTake(kDerOctetString, inner)) return eKeyFileStatus::kMalformed;
  // Optional attributes and public key may follow; they are not needed.
  return eParsePkcs1(inner, key);
}

int iBase64Value(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Decodes base64 text (white space ignored, '=' only at the end) into pbOut; false on any
// other character or a length that is not whole.
bool bDecodeBase64(std::string_view sText, uint8_t* pbOut, size_t nOutMax, size_t& nOut) {
  nOut = 0;
  uint32_t dwBits = 0;
  int iBits = 0;
  int iPadding = 0;
  size_t nSymbols = 0;
  for (char ch : sText) {
    uint8_t c = static_cast<uint8_t>(ch);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=') {
      ++iPadding;
      ++nSymbols;
      continue;
    }
    int iValue = iBase64Value(c);
    if (iValue < 0 || iPadding > 0) return false;
    ++nSymbols;
    // Between symbols at most 6 undelivered bits wait, so 24 bits are ample and the mask drops
    // only bits already written out. "TW" gives 19 and 22: 19 * 64 + 22 = 1238, and with 12 bits
    // held the shift by 4 yields 77, the letter M.
    dwBits = (dwBits << 6 | static_cast<uint32_t>(iValue)) & 0xFFFFFF;
    iBits += 6;
    if (iBits >= 8) {
      iBits -= 8;
      if (nOut >= nOutMax) return false;
      pbOut[nOut++] = static_cast<uint8_t>(dwBits >> iBits);
    }
  }
  // Padding counts as symbols: "TQ==" has four, two of them padding, and decodes to one byte.
  return nSymbols % 4 == 0 && iPadding <= 2;
}

// Finds the private-key block of the PEM text and decodes it.
eKeyFileStatus eDecodePem(std::string_view sText, CWipedBuffer& der, size_t& nDer, bool& bPkcs8) {
  constexpr std::string_view kBegin = "-----BEGIN ";
  constexpr std::string_view kDashes = "-----";
  // Only the first block of the text is considered; a certificate placed ahead of the key gives
  // kNotPem.
  size_t nBegin = sText.find(kBegin);
  if (nBegin == std::string_view::npos) return eKeyFileStatus::kNotPem;
  size_t nLabel = nBegin + kBegin.size();
  size_t nLabelEnd = sText.find(kDashes, nLabel);
  if (nLabelEnd == std::string_view::npos) return eKeyFileStatus::kNotPem;
  std::string_view sLabel = sText.substr(nLabel, nLabelEnd - nLabel);
  // Tested before the general case below, because this label also ends in "PRIVATE KEY" and would
  // be reported as kNotRsa there.
  if (sLabel == "ENCRYPTED PRIVATE KEY") return eKeyFileStatus::kEncrypted;
  if (sLabel == "PUBLIC KEY" || sLabel == "RSA PUBLIC KEY") return eKeyFileStatus::kNotPem;
  if (sLabel != "RSA PRIVATE KEY" && sLabel != "PRIVATE KEY") {
    return sLabel.ends_with("PRIVATE KEY") ? eKeyFileStatus::kNotRsa : eKeyFileStatus::kNotPem;
  }
  bPkcs8 = sLabel == "PRIVATE KEY";
  size_t nBody = nLabelEnd + kDashes.size();
  // The END line has to repeat the label of the BEGIN line, so the end of a different block does
  // not close this one.
  std::string sEnd = "-----END ";
  sEnd.append(sLabel).append(kDashes);
  size_t nEnd = sText.find(sEnd, nBody);
  if (nEnd == std::string_view::npos) return eKeyFileStatus::kNotPem;
  std::string_view sBody = sText.substr(nBody, nEnd - nBody);
  // The old OpenSSL form names its cipher in headers before the base64 text.
  if (sBody.find("Proc-Type:") != std::string_view::npos) return eKeyFileStatus::kEncrypted;
  if (!bDecodeBase64(sBody, der.Data(), der.Size(), nDer)) return eKeyFileStatus::kNotPem;
  return eKeyFileStatus::kOk;
}

eKeyFileStatus eReadKeyFileInto(const char* szKeyPath, stRsaPrivateKey& key) {
  if (szKeyPath == nullptr || szKeyPath[0] == '\0') return eKeyFileStatus::kNoPath;
  CEnv* pEnv = Env();
  std::string sHost = HostPath(szKeyPath);
  // Opened once, its way walked and no link followed at its name; the owner and the mode are
  // judged on the very file the key is read from, so nothing put at the name meanwhile is read.
  stNameInfo info;
  auto pFile = pEnv->OpenNoFollow(sHost, info);
  if (!pFile) return eKeyFileStatus::kMissing;
  if (!info.bOwn && info.dwOwner != 0) return eKeyFileStatus::kOtherOwner;
  if ((info.uMode & kGroupAndOthers) != 0) return eKeyFileStatus::kPermissions;
  // One byte more than allowed shows a file that is too large.
  CWipedBuffer text(kMaxKeyFileSize + 1);
  int64_t llRead = pFile->ReadAt(text.Data(), text.Size(), 0);
  pFile->Close();
  if (llRead < 0) return eKeyFileStatus::kMissing;
  // The sign was checked above, so the cast keeps the value. A file of exactly 16384 bytes passes;
  // a longer one fills the extra byte and is refused.
  if (static_cast<size_t>(llRead) > kMaxKeyFileSize) return eKeyFileStatus::kTooLarge;

  // Base64 turns four characters into three bytes, so a text within the limit decodes to 12288
  // bytes at most and fits.
  CWipedBuffer der(kMaxKeyFileSize);
  size_t nDer = 0;
  bool bPkcs8 = false;
  std::string_view sText(reinterpret_cast<const char*>(text.Data()), static_cast<size_t>(llRead));
  eKeyFileStatus eStatus = eDecodePem(sText, der, nDer, bPkcs8);
  if (eStatus != eKeyFileStatus::kOk) return eStatus;
  CDerCursor cursor(der.Data(), nDer);
  eStatus = bPkcs8 ? eParsePkcs8(cursor, key) : eParsePkcs1(cursor, key);
  if (eStatus != eKeyFileStatus::kOk) return eStatus;
  // The parsers check structure and sizes only; whether the numbers belong together is decided
  // here, after all of them are in place.
  return bRsaKeyConsistent(key) ? eKeyFileStatus::kOk : eKeyFileStatus::kInconsistent;
}

}  // namespace

eKeyFileStatus eReadKeyFile(const char* szKeyPath, stRsaPrivateKey& key) {
  std::memset(&key, 0, sizeof key);
  eKeyFileStatus eStatus = eReadKeyFileInto(szKeyPath, key);
  if (eStatus != eKeyFileStatus::kOk) SecureWipe(&key, sizeof key);
  return eStatus;
}

// The switch has no default, so a compiler can warn when a new status lacks its text; the return
// after it serves values outside the enumeration. Accented letters are Latin-1 byte escapes.
const char* KeyFileStatusText(eKeyFileStatus eStatus) {
  switch (eStatus) {
    case eKeyFileStatus::kOk: return "chave lida";
    case eKeyFileStatus::kNoPath: return "nenhum arquivo de chave configurado";
    case eKeyFileStatus::kMissing: return "arquivo de chave ausente ou ileg\xEDvel";
    case eKeyFileStatus::kPermissions: return "arquivo de chave acess\xEDvel a outros usu\xE1rios";
    case eKeyFileStatus::kOtherOwner: return "arquivo de chave de outro usu\xE1rio";
    case eKeyFileStatus::kTooLarge: return "arquivo de chave grande demais";
    case eKeyFileStatus::kNotPem: return "arquivo de chave sem chave privada PEM";
    case eKeyFileStatus::kEncrypted: return "chave protegida por senha";
    case eKeyFileStatus::kMalformed: return "chave privada RSA mal formada";
    case eKeyFileStatus::kNotRsa: return "chave privada n\xE3o RSA";
    case eKeyFileStatus::kWrongSize: return "chave RSA diferente de 1024 bits";
    case eKeyFileStatus::kInconsistent: return "n\xFAmeros da chave inconsistentes";
  }
  return "erro desconhecido";
}

}  // namespace norvane
