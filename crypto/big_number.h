// Natural numbers for the RSA layer: arrays of 16-bit digits, least significant digit first,
// with the digit count given to every operation. The arithmetic is GMP's; each operation's
// temporaries are cleared before their memory is freed, since the numbers carry private keys.
// The output may be one of the inputs in every operation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

// Room for a product of two 1024-bit numbers and a little more.
constexpr int kNumMaxDigits = 130;

// digits = the big-endian byte string; digits beyond the string are 0, bytes beyond the
// digits are dropped.
void vNumDecode(uint16_t* pA, int iDigits, const uint8_t* pbB, int iLen);
// Big-endian byte string = the number, zero bytes in front; digits that do not fit are dropped.
void vNumEncode(uint8_t* pbA, int iLen, const uint16_t* pB, int iDigits);
void vNumAssign(uint16_t* pA, const uint16_t* pB, int iDigits);
void vNumAssignZero(uint16_t* pA, int iDigits);
// Keeps the value of the iDigits-digit number over iLarger digits.
void vNumWiden(uint16_t* pA, int iDigits, int iLarger);

// a = b + c over iDigits digits, a carry dropped. Returns 0.
int iNumAdd(uint16_t* pA, const uint16_t* pB, const uint16_t* pC, int iDigits);
// a = b - c. Returns 0; when b is below c, a is 0 and the result is 1.
int iNumSub(uint16_t* pA, const uint16_t* pB, const uint16_t* pC, int iDigits);
// a = b x c; a has 2 x iDigits digits.
void vNumMult(uint16_t* pA, const uint16_t* pB, const uint16_t* pC, int iDigits);
// a = b mod c over iCDigits digits; a modulus of 0 gives 0.
void vNumMod(uint16_t* pA, const uint16_t* pB, int iBDigits, const uint16_t* pC, int iCDigits);
// a = b x c mod d; a modulus of 0 gives 0.
void vNumModMult(uint16_t* pA, const uint16_t* pB, const uint16_t* pC, const uint16_t* pD,
                 int iDigits);
// a = b^c mod d over iDDigits digits (b has iDDigits digits too). An exponent of 0 gives 1, a
// modulus of 0 gives 0. Odd moduli use GMP's side-channel-resistant power.
void vNumModExp(uint16_t* pA, const uint16_t* pB, const uint16_t* pC, int iCDigits,
                const uint16_t* pD, int iDDigits);
// 1 when a > b, -1 when a < b, 0 when equal.
int iNumCmp(const uint16_t* pA, const uint16_t* pB, int iDigits);
// Digits up to the highest nonzero one (0 for zero).
int iNumDigits(const uint16_t* pA, int iDigits);

}  // namespace norvane
