/*
 * Does arithmetic on 16-bit digit arrays by importing the inputs into temporary GMP integers,
 * computing there and storing a fixed number of digits back. Because the inputs are copied before
 * the first result digit is written, the output array may overlap them. Byte-string conversion,
 * copying, comparing and digit counting work on the arrays directly. The digit counts come from
 * the caller, who must supply arrays that large.
 */
#include "crypto/big_number.h"

#include <gmpxx.h>

#include <cstring>

#include "crypto/secure_memory.h"

namespace norvane {

namespace {

// This is 4 with 64-bit limbs; the assertion ensures that no digit straddles two limbs, which
// Store relies on.
constexpr int kDigitsPerLimb = GMP_NUMB_BITS / 16;
static_assert(GMP_NAIL_BITS == 0 && GMP_NUMB_BITS % 16 == 0);

// A GMP integer whose limbs are cleared before they are freed.
class CNumber {
 public:
  CNumber() = default;
  CNumber(const uint16_t* pDigits, int iDigits) {
    if (iDigits > 0) mpz_import(z(), static_cast<size_t>(iDigits), -1, sizeof(uint16_t), 0, 0, pDigits);
  }
  // Wipes the whole allocated capacity, not just the limbs in use, since a value that shrank, such
  // as a product after its reduction, leaves old limbs above its size. m_value frees the memory
  // after this body has run.
  ~CNumber() {
    mpz_ptr p = z();
    if (p->_mp_alloc > 0) {
      mp_limb_t* pLimbs = mpz_limbs_write(p, p->_mp_alloc);
      SecureWipe(pLimbs, static_cast<size_t>(p->_mp_alloc) * sizeof(mp_limb_t));
      mpz_limbs_finish(p, 0);
    }
  }
  CNumber(const CNumber&) = delete;
  CNumber& operator=(const CNumber&) = delete;

  mpz_ptr z() { return m_value.get_mpz_t(); }
  bool IsZero() { return mpz_sgn(z()) == 0; }

  // Writes the low iDigits digits.
  void Store(uint16_t* pDigits, int iDigits) {
    for (int i = 0; i < iDigits; ++i) {
      // mpz_getlimbn gives 0 past the top limb, which pads short values with zero digits. With 4
      // digits a limb, digit 5 is limb 1 shifted right by 16.
      mp_limb_t limb = mpz_getlimbn(z(), i / kDigitsPerLimb);
      pDigits[i] = static_cast<uint16_t>(limb >> (16 * (i % kDigitsPerLimb)));
    }
  }

 private:
  mpz_class m_value;
};

}  // namespace

void vNumDecode(uint16_t* pA, int iDigits, const uint8_t* pbB, int iLen) {
  for (int i = 0; i < iDigits; ++i) {
    // Bytes 01 02 03 over two digits give 0x0203, then 0x0001, whose missing high byte stays 0.
    int iLow = iLen - 1 - 2 * i;
    int iHigh = iLen - 2 - 2 * i;
    uint16_t wDigit = 0;
    if (iLow >= 0) wDigit = pbB[iLow];
    if (iHigh >= 0) wDigit = static_cast<uint16_t>(wDigit | pbB[iHigh] << 8);
    pA[i] = wDigit;
  }
}

void vNumEncode(uint8_t* pbA, int iLen, const uint16_t* pB, int iDigits) {
  for (int j = iLen - 1; j >= 0; --j) {
    int iFromEnd = iLen - 1 - j;
    int iDigit = iFromEnd / 2;
    uint16_t wDigit = iDigit < iDigits ? pB[iDigit] : 0;
    pbA[j] = static_cast<uint8_t>(iFromEnd % 2 == 0 ? wDigit : wDigit >> 8);
  }
}

void vNumAssign(uint16_t* pA, const uint16_t* pB, int iDigits) {
  if (iDigits > 0) std::memmove(pA, pB, static_cast<size_t>(iDigits) * sizeof(uint16_t));
}

void vNumAssignZero(uint16_t* pA, int iDigits) {
  for (int i = 0; i < iDigits; ++i) pA[i] = 0;
}

void vNumWiden(uint16_t* pA, int iDigits, int iLarger) {
  for (int i = iDigits; i < iLarger; ++i) pA[i] = 0;
}

int iNumAdd(uint16_t* pA, const uint16_t* pB, const uint16_t* pC, int iDigits) {
  CNumber b(pB, iDigits), c(pC, iDigits), a;
  mpz_add(a.z(), b.z(), c.z());
  a.Store(pA, iDigits);
  return 0;
}

int iNumSub(uint16_t* pA, const uint16_t* pB, const uint16_t* pC, int iDigits) {
  CNumber b(pB, iDigits), c(pC, iDigits), a;
  // Store reads magnitudes and ignores the sign, so 3 - 5 would come out as 2; the negative case
  // is settled first.
  if (mpz_cmp(b.z(), c.z()) < 0) {
    vNumAssignZero(pA, iDigits);
    return 1;
  }
  mpz_sub(a.z(), b.z(), c.z());
  a.Store(pA, iDigits);
  return 0;
}

void vNumMult(uint16_t* pA, const uint16_t* pB, const uint16_t* pC, int iDigits) {
  CNumber b(pB, iDigits), c(pC, iDigits), a;
  mpz_mul(a.z(), b.z(), c.z());
  a.Store(pA, 2 * iDigits);
}

void vNumMod(uint16_t* pA, const uint16_t* pB, int iBDigits, const uint16_t* pC, int iCDigits) {
  CNumber b(pB, iBDigits), c(pC, iCDigits), a;
  if (!c.IsZero()) mpz_mod(a.z(), b.z(), c.z());
  a.Store(pA, iCDigits);
}

void vNumModMult(uint16_t* pA, const uint16_t* pB, const uint16_t* pC, const uint16_t* pD,
                 int iDigits) {
  CNumber b(pB, iDigits), c(pC, iDigits), d(pD, iDigits), a;
  if (!d.IsZero()) {
    mpz_mul(a.z(), b.z(), c.z());
    mpz_mod(a.z(), a.z(), d.z());
  }
  a.Store(pA, iDigits);
}

void vNumModExp(uint16_t* pA, const uint16_t* pB, const uint16_t* pC, int iCDigits,
                const uint16_t* pD, int iDDigits) {
  CNumber b(pB, iDDigits), c(pC, iCDigits), d(pD, iDDigits), a;
  if (d.IsZero()) {
    // Nothing to reduce by: 0, rather than a division fault.
  } else if (c.IsZero()) {
    // mpz_powm_sec requires an exponent above 0 and an odd modulus, hence this branch and the
    // split below.
    mpz_set_ui(a.z(), 1);
  } else if (mpz_odd_p(d.z())) {
    mpz_powm_sec(a.z(), b.z(), c.z(), d.z());
  } else {
    mpz_powm(a.z(), b.z(), c.z(), d.z());
  }
  a.Store(pA, iDDigits);
}

int iNumCmp(const uint16_t* pA, const uint16_t* pB, int iDigits) {
  // The highest differing digit decides, so the scan starts at the top.
  for (int i = iDigits - 1; i >= 0; --i) {
    if (pA[i] > pB[i]) return 1;
    if (pA[i] < pB[i]) return -1;
  }
  return 0;
}

int iNumDigits(const uint16_t* pA, int iDigits) {
  for (int i = iDigits - 1; i >= 0; --i) {
    if (pA[i] != 0) return i + 1;
  }
  return 0;
}

}  // namespace norvane
