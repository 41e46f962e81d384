// Plain RSA on fixed-size key and result records: no padding scheme, the block raised to the
// exponent is the data itself (optionally behind a one-byte length), filled up with zero bytes.
// Numbers in the records are big-endian byte strings right-aligned in their fields.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

// The records hold 1024-bit keys; every operation refuses any other size.
constexpr int kRsaModulusBits = 1024;
constexpr size_t kRsaModulusSize = 128;  // k, bytes of the modulus
constexpr size_t kRsaPrimeSize = 64;

struct stRsaPrivateKey {
  uint16_t wTag;
  uint16_t wBits;
  uint8_t abModulus[kRsaModulusSize];
  uint8_t abPublicExponent[kRsaModulusSize];
  uint8_t abExponent[kRsaModulusSize];
  uint8_t aabPrime[2][kRsaPrimeSize];          // p, then q
  uint8_t aabPrimeExponent[2][kRsaPrimeSize];  // d mod (p - 1), then d mod (q - 1)
  uint8_t abCoefficient[kRsaPrimeSize];        // q^-1 mod p
};

struct stRsaPublicKey {
  uint16_t wTag;
  uint16_t wBits;
  uint16_t wModulusLen;
  uint8_t abModulus[kRsaModulusSize];
  uint16_t wExponentLen;
  uint8_t abExponent[kRsaModulusSize];
};

// The result of an operation, with the public key of the key that made it.
struct stRsaSignature {
  uint16_t wTag;
  uint16_t wBits;
  uint16_t wAlgorithm;  // 0: plain block
  uint16_t wDataLen;
  uint8_t abData[kRsaModulusSize];
  stRsaPublicKey publicKey;
};

static_assert(sizeof(stRsaPrivateKey) == 708);
static_assert(sizeof(stRsaPublicKey) == 264);
static_assert(sizeof(stRsaSignature) == 400);

// True when the record forms one key: n = p q, the prime exponents are d mod (p - 1) and
// d mod (q - 1) and invert e there, and the coefficient is q^-1 mod p.
bool bRsaKeyConsistent(const stRsaPrivateKey& key);

// Private-key operation with the Chinese remainder theorem. With bLengthByte the data may be
// at most k - 1 bytes and goes behind a byte holding its length; without it at most k bytes.
// Returns 0, or 1 with the result untouched when the data is too long or the key not 1024-bit.
int iRsaPrivateOp(const stRsaPrivateKey& key, const uint8_t* pbData, size_t nLen,
                  stRsaSignature& result, bool bLengthByte);
// The same with the modulus and the private exponent only.
int iRsaPrivateOpNoCrt(const stRsaPrivateKey& key, const uint8_t* pbData, size_t nLen,
                       stRsaSignature& result, bool bLengthByte);

// Public-key operation on the record's data with the record's own public key. With
// bLengthByte the output is the bytes behind the block's first byte, that byte giving their
// count; without it the whole block of k bytes. Returns 0, or 1 with nothing written when the
// record is inconsistent or the output (nOutMax bytes) cannot take the result.
int iRsaPublicOp(const stRsaSignature& signature, uint8_t* pbOut, size_t nOutMax,
                 size_t& nOutLen, bool bLengthByte);

}  // namespace norvane
