/*
 * Tests the digit-array arithmetic of crypto/big_number.h, in which a number is an array of 16-bit
 * digits with the least significant first. Fixed cases pin byte order, truncation, dropped carries
 * and zero operands, and a seeded random loop compares the routines with native 64-bit and 128-bit
 * arithmetic. FromValue and ToValue carry values between native integers and digit vectors, so
 * both sides can be compared as plain numbers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "crypto/big_number.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using Digits = std::vector<uint16_t>;

// A number of up to 64 bits over iDigits digits.
Digits FromValue(unsigned __int128 v, int iDigits) {
  // Digits past the eighth stay zero. Stopping at 8 also keeps the shift below 128 bits, beyond
  // which it would be undefined.
  Digits d(static_cast<size_t>(iDigits), 0);
  for (int i = 0; i < iDigits && i < 8; ++i) d[static_cast<size_t>(i)] = static_cast<uint16_t>(v >> (16 * i));
  return d;
}

unsigned __int128 ToValue(const Digits& d) {
  unsigned __int128 v = 0;
  // Runs from the most significant digit down. Eight digits fill the 128 bits exactly, which is
  // what the products below need.
  for (size_t i = d.size(); i-- > 0;) v = v << 16 | d[i];
  return v;
}

TEST(BigNumber, DecodeAndEncodeAreBigEndian) {
  const uint8_t ab[] = {0x01, 0x02, 0x03};
  uint16_t aw[2];
  // The string is 0x010203: its last two bytes make the low digit 0x0203 and the odd first byte is
  // left alone in the next one.
  vNumDecode(aw, 2, ab, 3);
  EXPECT_EQ(aw[0], 0x0203);
  EXPECT_EQ(aw[1], 0x0001);
  uint8_t abOut[4];
  vNumEncode(abOut, 4, aw, 2);
  EXPECT_EQ(std::vector<uint8_t>(abOut, abOut + 4), (std::vector<uint8_t>{0, 1, 2, 3}));

  // Digits beyond the string are 0; bytes beyond the digits and digits beyond the bytes drop.
  uint16_t awWide[4] = {9, 9, 9, 9};
  vNumDecode(awWide, 4, ab, 3);
  EXPECT_EQ(awWide[2], 0);
  EXPECT_EQ(awWide[3], 0);
  uint16_t awNarrow[1];
  vNumDecode(awNarrow, 1, ab, 3);
  EXPECT_EQ(awNarrow[0], 0x0203);
  uint8_t abShort[3];
  // The number is 0x010203040506, so three output bytes keep its low end, 04 05 06.
  const uint16_t awThree[3] = {0x0506, 0x0304, 0x0102};
  vNumEncode(abShort, 3, awThree, 3);
  EXPECT_EQ(std::vector<uint8_t>(abShort, abShort + 3), (std::vector<uint8_t>{4, 5, 6}));
}

TEST(BigNumber, EdgeCasesOfTheArithmetic) {
  uint16_t a[1], b[1] = {0xFFFF}, c[1] = {1};
  EXPECT_EQ(iNumAdd(a, b, c, 1), 0);
  EXPECT_EQ(a[0], 0);  // the carry is dropped

  const uint16_t x[2] = {0x0001, 0x0000}, y[2] = {0x0000, 0x0001};
  EXPECT_EQ(iNumCmp(x, y, 2), -1);
  EXPECT_EQ(iNumCmp(y, x, 2), 1);
  EXPECT_EQ(iNumCmp(x, x, 2), 0);
  EXPECT_EQ(iNumDigits(y, 2), 2);
  EXPECT_EQ(iNumDigits(x, 2), 1);
  const uint16_t zero[2] = {0, 0};
  EXPECT_EQ(iNumDigits(zero, 2), 0);

  uint16_t r[1];
  const uint16_t three[1] = {3}, seven[1] = {7}, e65537[2] = {0x0001, 0x0001};
  uint16_t seven2[2] = {7, 0}, three2[2] = {3, 0}, r2[2];
  // Powers of 3 modulo 7 repeat every 6 steps and 65537 % 6 is 5, so the result is 3^5 = 243 = 34
  // * 7 + 5.
  vNumModExp(r2, three2, e65537, 2, seven2, 2);
  EXPECT_EQ(r2[0], 5);
  EXPECT_EQ(r2[1], 0);
  const uint16_t e0[1] = {0}, e1[1] = {1};
  vNumModExp(r, three, e0, 1, seven, 1);
  EXPECT_EQ(r[0], 1);
  const uint16_t ten[1] = {10};
  // An exponent of 1 must still reduce the base: 10 becomes 3.
  vNumModExp(r, ten, e1, 1, seven, 1);
  EXPECT_EQ(r[0], 3);
}

TEST(BigNumber, ZeroModulusAndNegativeDifferenceDoNotFault) {
  const uint16_t b[2] = {5, 1}, zero[2] = {0, 0}, e[2] = {3, 0};
  // Filled with 7 so that the zeros expected below must have been written by the calls.
  uint16_t a[4] = {7, 7, 7, 7};
  vNumMod(a, b, 2, zero, 2);
  EXPECT_EQ(ToValue(Digits(a, a + 2)), 0u);
  vNumModMult(a, b, b, zero, 2);
  EXPECT_EQ(ToValue(Digits(a, a + 2)), 0u);
  vNumModExp(a, b, e, 2, zero, 2);
  EXPECT_EQ(ToValue(Digits(a, a + 2)), 0u);
  uint16_t d[2] = {9, 9};
  // A difference below zero returns 1 and stores zero, not the wrapped value.
  EXPECT_EQ(iNumSub(d, zero, b, 2), 1);
  EXPECT_EQ(ToValue(Digits(d, d + 2)), 0u);
}

// Against 128-bit integer arithmetic on random operands, the output aliasing an input.
TEST(BigNumber, ArithmeticAgreesWithNativeIntegers) {
  std::mt19937_64 random(20240313);
  for (int iRound = 0; iRound < 500; ++iRound) {
    const int kDigits = 4;
    // Setting the low bit makes the modulus odd and so never zero, which the native % below relies
    // on.
    uint64_t qwB = random(), qwC = random(), qwD = random() | 1;
    // Every third round shortens one operand, so numbers with leading zero digits are covered too.
    if (iRound % 3 == 0) qwC >>= random() % 64;
    Digits b = FromValue(qwB, kDigits), c = FromValue(qwC, kDigits), d = FromValue(qwD, kDigits);

    Digits sum = b;
    iNumAdd(sum.data(), sum.data(), c.data(), kDigits);
    EXPECT_EQ(ToValue(sum), static_cast<uint64_t>(qwB + qwC));

    Digits diff = b;
    bool bBelow = qwB < qwC;
    EXPECT_EQ(iNumSub(diff.data(), diff.data(), c.data(), kDigits), bBelow ? 1 : 0);
    EXPECT_EQ(ToValue(diff), bBelow ? 0u : qwB - qwC);

    Digits product(2 * kDigits);
    vNumMult(product.data(), b.data(), c.data(), kDigits);
    EXPECT_TRUE(ToValue(product) == static_cast<unsigned __int128>(qwB) * qwC);

    Digits remainder = product;
    // The eight-digit product is reduced in place. The remainder sits in the low four digits, so
    // the vector is cut to those before it is compared.
    vNumMod(remainder.data(), remainder.data(), 2 * kDigits, d.data(), kDigits);
    remainder.resize(kDigits);
    EXPECT_TRUE(ToValue(remainder) == static_cast<unsigned __int128>(qwB) * qwC % qwD);

    Digits modMult = b;
    vNumModMult(modMult.data(), modMult.data(), c.data(), d.data(), kDigits);
    EXPECT_TRUE(ToValue(modMult) == static_cast<unsigned __int128>(qwB) * qwC % qwD);

    // Square and multiply on 128-bit products, exponent of up to 16 bits.
    uint64_t qwE = random() & 0xFFFF, qwExpected = 1 % qwD, qwBase = qwB % qwD;
    // Each pass uses the lowest remaining exponent bit, then squares the base. Both factors are
    // below qwD, so their product fits 128 bits.
    for (uint64_t e = qwE; e > 0; e >>= 1) {
      if (e & 1) qwExpected = static_cast<uint64_t>(static_cast<unsigned __int128>(qwExpected) * qwBase % qwD);
      qwBase = static_cast<uint64_t>(static_cast<unsigned __int128>(qwBase) * qwBase % qwD);
    }
    // A zero exponent is expected to give 1 even for modulus 1, where 1 % qwD is 0.
    if (qwE == 0) qwExpected = 1;
    Digits e = FromValue(qwE, 1), power = b;
    vNumModExp(power.data(), power.data(), e.data(), 1, d.data(), kDigits);
    EXPECT_EQ(ToValue(power), qwExpected) << iRound;
  }
}

TEST(BigNumber, EvenModulusPowerStillReduces) {
  Digits b = FromValue(123456789, 2), e = FromValue(13, 1), d = FromValue(1000, 2), a(2);
  vNumModExp(a.data(), b.data(), e.data(), 1, d.data(), 2);
  uint64_t qwExpected = 1;
  // The base reduces to 789, and reducing at each step keeps the products under a million.
  for (int i = 0; i < 13; ++i) qwExpected = qwExpected * (123456789 % 1000) % 1000;
  EXPECT_EQ(ToValue(a), qwExpected);
}

TEST(BigNumber, AssignWidenAndZero) {
  uint16_t a[4] = {1, 2, 3, 4};
  const uint16_t b[2] = {7, 8};
  vNumAssign(a, b, 2);
  // Digits 2 and 3 held 3 and 4, so the value shows that widening clears them.
  vNumWiden(a, 2, 4);
  EXPECT_EQ(ToValue(Digits(a, a + 4)), 0x00080007u);
  vNumAssignZero(a, 4);
  EXPECT_EQ(ToValue(Digits(a, a + 4)), 0u);
}

}  // namespace
}  // namespace norvane
