/*
 * Runs RSA on fixed 1024-bit records by decoding their byte strings into arrays of 16-bit digits,
 * doing the arithmetic there and encoding the answer back. The two private operations share
 * bBuildBlock on the way in and FillResult on the way out, and differ only in the exponentiation
 * between them. Their result record carries the public key, which is what iRsaPublicOp later reads
 * to undo the operation. bRsaKeyConsistent is a separate check: the private operations take the
 * key's fields as they find them. Digit arrays that held key material are wiped once the result
 * has been encoded.
 */
#include "crypto/rsa.h"

#include <cstring>

#include "crypto/big_number.h"
#include "crypto/secure_memory.h"

namespace norvane {

namespace {

// Digits are 16 bits wide and the least significant comes first, as awOne = {1} in
// bRsaKeyConsistent shows.
constexpr int kModulusDigits = static_cast<int>(kRsaModulusSize / 2);  // 64
constexpr int kPrimeDigits = static_cast<int>(kRsaPrimeSize / 2);      // 32

// The k-byte block as a number; false when the data does not fit.
bool bBuildBlock(const uint8_t* pbData, size_t nLen, bool bLengthByte,
                 uint16_t awBlock[kModulusDigits]) {
  // Data sits at the front of a zero-filled block, which is the high end of the big-endian number.
  // With the length byte, "abc" becomes 03 61 62 63 00 ... 00. That first byte is at most 127, so
  // such a block is below any modulus whose top bit is set.
  uint8_t abBlock[kRsaModulusSize] = {};
  if (bLengthByte) {
    if (nLen > kRsaModulusSize - 1) return false;
    abBlock[0] = static_cast<uint8_t>(nLen);
    // Skipped for empty data, so a null pbData is acceptable when nLen is 0.
    if (nLen > 0) std::memcpy(abBlock + 1, pbData, nLen);
  } else {
    if (nLen > kRsaModulusSize) return false;
    if (nLen > 0) std::memcpy(abBlock, pbData, nLen);
  }
  vNumDecode(awBlock, kModulusDigits, abBlock, static_cast<int>(kRsaModulusSize));
  SecureWipe(abBlock, sizeof abBlock);
  return true;
}

void FillResult(const stRsaPrivateKey& key, const uint16_t awResult[kModulusDigits],
                stRsaSignature& result) {
  std::memset(&result, 0, sizeof result);
  result.wTag = 0;
  result.wBits = key.wBits;
  result.wAlgorithm = 0;
  result.wDataLen = static_cast<uint16_t>(kRsaModulusSize);
  vNumEncode(result.abData, static_cast<int>(kRsaModulusSize), awResult, kModulusDigits);
  stRsaPublicKey& pub = result.publicKey;
  pub.wTag = key.wTag;
  pub.wBits = key.wBits;
  pub.wModulusLen = static_cast<uint16_t>(kRsaModulusSize);
  pub.wExponentLen = static_cast<uint16_t>(kRsaModulusSize);
  std::memcpy(pub.abModulus, key.abModulus, kRsaModulusSize);
  // The source must be abPublicExponent: the private record's abExponent is d, and copying that
  // would put the private exponent into the result.
  std::memcpy(pub.abExponent, key.abPublicExponent, kRsaModulusSize);
}

}  // namespace

int iRsaPrivateOp(const stRsaPrivateKey& key, const uint8_t* pbData, size_t nLen,
                  stRsaSignature& result, bool bLengthByte) {
  if (key.wBits != kRsaModulusBits) return 1;
  uint16_t awM[kModulusDigits];
  // Nothing of the key has been decoded yet, so this early return leaves no key digits on the
  // stack.
  if (!bBuildBlock(pbData, nLen, bLengthByte, awM)) return 1;

  uint16_t awP[kPrimeDigits], awQ[kPrimeDigits], awDp[kPrimeDigits], awDq[kPrimeDigits],
      awCoef[kPrimeDigits];
  const int iPrimeLen = static_cast<int>(kRsaPrimeSize);
  vNumDecode(awP, kPrimeDigits, key.aabPrime[0], iPrimeLen);
  vNumDecode(awQ, kPrimeDigits, key.aabPrime[1], iPrimeLen);
  vNumDecode(awDp, kPrimeDigits, key.aabPrimeExponent[0], iPrimeLen);
  vNumDecode(awDq, kPrimeDigits, key.aabPrimeExponent[1], iPrimeLen);
  vNumDecode(awCoef, kPrimeDigits, key.abCoefficient, iPrimeLen);

  uint16_t awCp[kPrimeDigits], awCq[kPrimeDigits], awT[kPrimeDigits];
  // The block is reduced by each prime first, so both exponentiations work on half-size numbers.
  // With p = 11, q = 3, d = 7 and M = 4: cP = 4^7 mod 11 = 5, and cQ = 1^1 mod 3 = 1.
  vNumMod(awT, awM, kModulusDigits, awP, kPrimeDigits);
  vNumModExp(awCp, awT, awDp, kPrimeDigits, awP, kPrimeDigits);
  vNumMod(awT, awM, kModulusDigits, awQ, kPrimeDigits);
  vNumModExp(awCq, awT, awDq, kPrimeDigits, awQ, kPrimeDigits);

  // t = (cP - cQ) mod p. cQ may pass p when q > p, so its distance is reduced before it is
  // taken from p.
  if (iNumCmp(awCp, awCq, kPrimeDigits) >= 0) {
    iNumSub(awT, awCp, awCq, kPrimeDigits);
  } else {
    // Digits are unsigned, so the smaller value is taken from the larger. With p = 5, cP = 1 and
    // cQ = 9 the distance is 8, reduced to 3, and 5 - 3 = 2, which is -8 mod 5.
    iNumSub(awT, awCq, awCp, kPrimeDigits);
    vNumMod(awT, awT, kPrimeDigits, awP, kPrimeDigits);
    iNumSub(awT, awP, awT, kPrimeDigits);
  }
  vNumModMult(awT, awT, awCoef, awP, kPrimeDigits);

  uint16_t awS[kModulusDigits], awCqWide[kModulusDigits];
  // Recombines as s = t * q + cQ. Continuing the example above, t = (5 - 1) * 4 mod 11 = 5 and s =
  // 5 * 3 + 1 = 16, the same as 4^7 mod 33. As t is at most p - 1 and cQ at most q - 1, the sum
  // stays below p * q and cannot overflow the 64 digits.
  vNumMult(awS, awT, awQ, kPrimeDigits);
  vNumAssign(awCqWide, awCq, kPrimeDigits);
  vNumWiden(awCqWide, kPrimeDigits, kModulusDigits);
  iNumAdd(awS, awS, awCqWide, kModulusDigits);
  FillResult(key, awS, result);

  // Wiping comes after FillResult, which still reads awS.
  for (uint16_t* pw : {awM, awS, awCqWide}) SecureWipe(pw, kModulusDigits * sizeof(uint16_t));
  for (uint16_t* pw : {awP, awQ, awDp, awDq, awCoef, awCp, awCq, awT}) {
    SecureWipe(pw, kPrimeDigits * sizeof(uint16_t));
  }
  return 0;
}

int iRsaPrivateOpNoCrt(const stRsaPrivateKey& key, const uint8_t* pbData, size_t nLen,
                       stRsaSignature& result, bool bLengthByte) {
  if (key.wBits != kRsaModulusBits) return 1;
  uint16_t awM[kModulusDigits];
  if (!bBuildBlock(pbData, nLen, bLengthByte, awM)) return 1;
  uint16_t awN[kModulusDigits], awD[kModulusDigits], awS[kModulusDigits];
  const int iLen = static_cast<int>(kRsaModulusSize);
  vNumDecode(awN, kModulusDigits, key.abModulus, iLen);
  vNumDecode(awD, kModulusDigits, key.abExponent, iLen);
  // One full-width exponentiation with d; the primes, their exponents and the coefficient are not
  // read, so a key record without them still works here.
  vNumModExp(awS, awM, awD, kModulusDigits, awN, kModulusDigits);
  FillResult(key, awS, result);
  for (uint16_t* pw : {awM, awN, awD, awS}) SecureWipe(pw, kModulusDigits * sizeof(uint16_t));
  return 0;
}

int iRsaPublicOp(const stRsaSignature& signature, uint8_t* pbOut, size_t nOutMax,
                 size_t& nOutLen, bool bLengthByte) {
  const stRsaPublicKey& pub = signature.publicKey;
  const size_t k = (static_cast<size_t>(signature.wBits) + 7) / 8;
  // The lengths stored in the record must agree with the fixed field sizes before anything is
  // decoded; for 1024 bits k is (1024 + 7) / 8 = 128.
  if (signature.wBits != kRsaModulusBits || k != signature.wDataLen || k != pub.wModulusLen ||
      k != pub.wExponentLen || signature.wBits != pub.wBits || signature.wTag != pub.wTag ||
      signature.wAlgorithm != 0) {
    return 1;
  }
  const int iLen = static_cast<int>(kRsaModulusSize);
  uint16_t awC[kModulusDigits], awE[kModulusDigits], awN[kModulusDigits], awM[kModulusDigits];
  vNumDecode(awC, kModulusDigits, signature.abData, iLen);
  vNumDecode(awE, kModulusDigits, pub.abExponent, iLen);
  vNumDecode(awN, kModulusDigits, pub.abModulus, iLen);
  vNumModExp(awM, awC, awE, kModulusDigits, awN, kModulusDigits);
  uint8_t abBlock[kRsaModulusSize];
  vNumEncode(abBlock, iLen, awM, kModulusDigits);

  const uint8_t* pbFrom = abBlock;
  // Without the length byte the output is all 128 bytes, including the zeros bBuildBlock appended,
  // and nOutMax must allow for them.
  size_t nCount = kRsaModulusSize;
  if (bLengthByte) {
    pbFrom = abBlock + 1;
    nCount = abBlock[0];
  }
  // A length byte can claim more than the block holds behind it.
  if (nCount > nOutMax || pbFrom + nCount > abBlock + kRsaModulusSize) return 1;
  if (nCount > 0) std::memcpy(pbOut, pbFrom, nCount);
  nOutLen = nCount;
  return 0;
}

bool bRsaKeyConsistent(const stRsaPrivateKey& key) {
  if (key.wBits != kRsaModulusBits) return false;
  const int iLen = static_cast<int>(kRsaModulusSize);
  const int iPrimeLen = static_cast<int>(kRsaPrimeSize);
  uint16_t awN[kModulusDigits], awE[kModulusDigits], awD[kModulusDigits], awPq[kModulusDigits];
  uint16_t aawPrime[2][kPrimeDigits], aawPrimeExp[2][kPrimeDigits], awCoef[kPrimeDigits];
  uint16_t awOne[kPrimeDigits] = {1}, awMinusOne[kPrimeDigits], awT[kPrimeDigits], awU[kPrimeDigits];
  vNumDecode(awN, kModulusDigits, key.abModulus, iLen);
  vNumDecode(awE, kModulusDigits, key.abPublicExponent, iLen);
  vNumDecode(awD, kModulusDigits, key.abExponent, iLen);
  vNumDecode(awCoef, kPrimeDigits, key.abCoefficient, iPrimeLen);

  vNumDecode(aawPrime[0], kPrimeDigits, key.aabPrime[0], iPrimeLen);
  vNumDecode(aawPrime[1], kPrimeDigits, key.aabPrime[1], iPrimeLen);
  vNumMult(awPq, aawPrime[0], aawPrime[1], kPrimeDigits);
  // Once a relation fails bOk stays false and the later ones are skipped, but control still falls
  // through to the wipes at the end.
  bool bOk = iNumCmp(awPq, awN, kModulusDigits) == 0;
  for (int i = 0; i < 2 && bOk; ++i) {
    vNumDecode(aawPrimeExp[i], kPrimeDigits, key.aabPrimeExponent[i], iPrimeLen);
    // Each prime above 1; its exponent is d reduced by (prime - 1) and inverts e there.
    bOk = iNumCmp(aawPrime[i], awOne, kPrimeDigits) > 0 &&
          iNumSub(awMinusOne, aawPrime[i], awOne, kPrimeDigits) == 0;
    if (!bOk) break;
    vNumMod(awT, awD, kModulusDigits, awMinusOne, kPrimeDigits);
    // The comparison must come before awT is reused for the product. With p = 11, e = 3 and d = 7:
    // 7 mod 10 = 7 matches the stored exponent, and 3 * 7 = 21 leaves 1 mod 10.
    bOk = iNumCmp(awT, aawPrimeExp[i], kPrimeDigits) == 0;
    vNumMod(awU, awE, kModulusDigits, awMinusOne, kPrimeDigits);
    vNumModMult(awT, awU, aawPrimeExp[i], awMinusOne, kPrimeDigits);
    bOk = bOk && iNumCmp(awT, awOne, kPrimeDigits) == 0;
  }
  if (bOk) {
    // Checks q * coefficient mod p; for p = 11, q = 3 and coefficient 4, 12 mod 11 = 1.
    vNumModMult(awT, aawPrime[1], awCoef, aawPrime[0], kPrimeDigits);
    bOk = iNumCmp(awT, awOne, kPrimeDigits) == 0;
  }
  for (uint16_t* pw : {awN, awE, awD, awPq}) SecureWipe(pw, kModulusDigits * sizeof(uint16_t));
  SecureWipe(aawPrime, sizeof aawPrime);
  SecureWipe(aawPrimeExp, sizeof aawPrimeExp);
  for (uint16_t* pw : {awCoef, awMinusOne, awT, awU}) SecureWipe(pw, kPrimeDigits * sizeof(uint16_t));
  return bOk;
}

}  // namespace norvane
