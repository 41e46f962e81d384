// Constants and small helpers shared by the builder's own source files (not part of its API).
#pragma once

#include <cstdint>
#include <string>

#include "support/mfd_dump_builder.h"

namespace norvane::test::mfd_internal {

constexpr int kCooLimit = 999999, kCdcLimit = 9999, kCrzLimit = 3001, kUseLimit = 9999;
constexpr int kEndBase = 1148, kEndExplicitBase = 1168;  // end templates 1148 + N, 1168 + N
constexpr uint16_t kItemAdjust = 1730, kPayment = 1736, kConsumer = 1857, kCancelCode = 1858,
                   kCancelByte = 1859, kCancelBytePlus = 1860, kNfItem = 1867, kOperator = 1883,
                   kPartial = 1884, kPartialPlus = 1888, kPartialWide = 1920, kMemory = 1900,
                   kCancelWide = 1924, kCancelWide3 = 1918, kItemRef = 1906, kCancelRef = 1925,
                   kAdjustCancel = 1937, kTextLine = 1993, kCopy = 1160, kPowerFail = 1902,
                   kHardware = 1903, kRecovery = 1904, kKeyInline = 0xFFFF, kItemDecimals = 1947,
                   kRepeatItem = 1943;
constexpr int kMaxPayments = 51, kReversedPayments = 50, kApportionSlots = 199;
constexpr int64_t kScale15 = 1000000000000000LL;  // proportions are scaled by 10^15

inline void Step(int& iCounter, int iLimit) { iCounter = iCounter + 1 > iLimit ? 1 : iCounter + 1; }

inline int BytesFor(uint64_t v) {
  int n = 1;
  while (n < 8 && (v >> (8 * n)) != 0) ++n;
  return n;
}

inline int64_t Pow10(int n) {
  int64_t v = 1;
  while (n-- > 0) v *= 10;
  return v;
}

inline int64_t FloorShare(int64_t llValue, int64_t llQ) {
  __int128 p = static_cast<__int128>(llValue) * llQ;
  __int128 q = p / kScale15;
  if (p % kScale15 != 0 && p < 0) --q;
  return static_cast<int64_t>(q);
}

inline int64_t Proportion(int64_t llAmount, int64_t llBase, int64_t llPercent) {
  if (llPercent != 0) return llPercent * 100000000000LL;  // percent x 10^15 / 10^4
  if (llBase == 0) return 0;
  __int128 p = static_cast<__int128>(llAmount) * kScale15;
  __int128 q = p / llBase;
  if (p % llBase != 0 && ((p < 0) != (llBase < 0))) --q;
  return static_cast<int64_t>(q);
}

// The byte that names a tax code in item blocks and item references.
inline char TaxByte(const std::string& sTax) {
  static const std::pair<const char*, char> kFixed[] = {
      {"F1", '\x21'}, {"N1", '\x23'}, {"FS1", '\x24'}, {"IS1", '\x25'}, {"NS1", '\x26'}, {"I1", '\x40'}};
  for (auto [code, byte] : kFixed) if (sTax == code) return byte;
  if (sTax.size() >= 2 && sTax[0] == 'T') return sTax[1];
  if (sTax.size() >= 2) return static_cast<char>(sTax[1] - 'a' + 'A');
  return '?';
}

inline bool IsFixedTax(const std::string& sTax) {
  return sTax == "F1" || sTax == "N1" || sTax == "FS1" || sTax == "IS1" || sTax == "NS1" || sTax == "I1";
}

// Whether a default-generation stamp must carry its date.
inline bool NeedsExplicit(const stMfdStamp& s, int iMovement) {
  const int off = s.iDay - iMovement;
  return s.bExplicitDate || off < 0 || off > 3;
}

// A document's template and start stamp, and its end template, stamp and reading values.
void WriteStart(CMfdDumpBuilder& b, bool bGen3, int iDoc, const stMfdStamp& s, int iMovement, uint8_t ucFlags);
void WriteEnd(CMfdDumpBuilder& b, bool bGen3, int iDoc, const stMfdStamp& e, int iMovement, uint8_t ucFlags,
              const Bytes& values);

}  // namespace norvane::test::mfd_internal
