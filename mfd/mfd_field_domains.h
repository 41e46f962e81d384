// The values a printer writes into each field the detail-tape readers take, in one table. A
// record whose field holds a value outside its domain fails where it stands: a byte lost or put
// into a record shifts its fields, and the zero byte of a text behind them would otherwise bring
// the reader back in step with other figures.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

enum class eMfdField : uint8_t {
  kCounter,           // a document or reduction counter (COO, CRZ, CRO, GNF, CCF, ...): six digits
  kTimeOfDay,         // a long-form time, seconds since midnight
  kHalfDayTime,       // the default generation's short time, seconds within the half day
  kLayoutDigit,       // 1862's first byte in the default generation: one ASCII digit
  kItemFlags,         // an item's flags (default generation and 3); the unused bits are written
  kItemFixedTax,      // the code byte of such an item whose flags' bits 1-0 are 1
  kItemRateLetter,    // the rate letter of such an item, the generation's letters
  kItemFlags4,        // a generation 4 item's flags: a tax part of 1 to 7 bytes
  kItemFixedTax4,     // a generation 4 item's fixed tax byte: F, I or N, S, the number 1 to 3
  kItemRateLetter4,   // a generation 4 item's rate letter: A-Z, a-z and { | } ~
  kPackedNibble,      // a packed code digit's nibble: 15 minus a digit 0-9
  kUnitByte,          // an item's unit byte: a printable character, or the zero that ends it
  kCodeTextByte,      // an item's code written as text: a printable character
  kOptionByte,        // an option byte: 0 or 1
  kDecimals,          // a decimals byte of a user identification: 2 or 3
  kLinkedMeansLast,   // the last of three linked-means flag bytes: entries 17 to 19 in its top bits
};

struct stMfdFieldDomain {
  eMfdField eField;
  const char* szName;    // as the log names it
  uint32_t dwLow;        // the lowest value written
  uint32_t dwHigh;       // the highest
  uint32_t dwZeroBits;   // bits never set
  const uint8_t* pbSet;  // when set, only these values (nSet of them), within the bounds
  size_t nSet;
};

// The row of a field.
const stMfdFieldDomain& MfdFieldDomain(eMfdField eField);
// Every row, for the tests that walk the table.
const stMfdFieldDomain* MfdFieldDomains(size_t& nRows);
// True when the value lies in the field's domain.
bool bMfdFieldIn(eMfdField eField, uint64_t qwValue);

// Text lengths: a text read up to its zero byte lies in its field when it is no longer than the
// field's characters. Where the field is a slot, the slot's size less its terminator.
constexpr bool bMfdTextFits(size_t nLength, size_t nMaxChars) { return nLength <= nMaxChars; }

// An item's code: at most 14 characters, 13 bytes of packed digits.
constexpr size_t kMfdItemCodeMaxChars = 14;
constexpr size_t kMfdItemPackedMaxBytes = 13;

// An item's net and what a record takes from it (a discount, a part of its quantity, a
// surcharge given back): a printer takes no more than the item holds, so a record that would
// leave it below zero lies outside what a printer writes.
constexpr bool bMfdItemNetHolds(int64_t llNet, int64_t llTaken) { return llTaken <= llNet; }

}  // namespace norvane
