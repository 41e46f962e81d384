// Hand-made generation 4 coupons: a setup with tax rates and payment means, the coupon frame
// (template 1, or inside a day opening) and its sub-templates, byte by byte.
#pragma once

#include <string>

#include "mfd4_fixture.h"

namespace norvane::test::mfd4 {

constexpr int kStartDay = 9000;
constexpr int kStartSeconds = 36000;
constexpr int kEndDay = 9000;
constexpr int kEndSeconds = 36100;

// Rates: entry 0 'a' (T, 18,00%), entry 1 'b' (T, 7,00%), entry 2 'C' (S, 5,00%).
inline Bytes Rates() {
  Bytes symbols(60, '\0');
  symbols[0] = 'a';
  symbols[1] = 'b';
  symbols[2] = 'C';
  Bytes rates;
  const int aiRates[] = {1800, 700, 500};
  for (int i = 0; i < 60; ++i) rates += Le16(i < 3 ? aiRates[i] : 0);
  return Le16(1863) + symbols + rates;
}

// Means 1 "Dinheiro", 2 "Cartao" (linked), 3 "Cheque"; the others without a name.
inline Bytes Means() {
  // Bit (i - 1) from the top of the flag bytes: means i + 1 (counted from 1) is linked.
  Bytes out = Le16(1722) + '\x80' + '\0' + '\0';
  const char* const aszNames[] = {"Dinheiro", "Cartao", "Cheque"};
  for (int i = 0; i < 20; ++i) out += Text(i < 3 ? aszNames[i] : "");
  return out;
}

// A user identification (2 price decimals, 3 quantity decimals, truncation) and a configuration
// record with the rates and the means.
inline Bytes ShopSetup() {
  return UserIdentification(8000, 0, "12345678000199", "IE 1", "IM 2", "ABCDEFGHIJ") + Le16(1923) + Rates() +
         Means() + Le16(1924);
}

// An item text given inline: a text code, a rate letter with its unused byte, a description.
inline Bytes InlineText(const std::string& sCode, char cRate, const std::string& sDescription = "ARROZ") {
  return Le16(0xFFFF) + '\x12' + cRate + '\x01' + sCode + '\x1B' + Text(sDescription);
}
// Template 756: a 3-byte price and a 2-byte quantity.
inline Bytes Item756(const std::string& sCode, char cRate, int iPrice, int iQuantity,
                     const std::string& sDescription = "ARROZ") {
  return Le16(756) + InlineText(sCode, cRate, sDescription) + Le(static_cast<uint64_t>(iPrice), 3) +
         Le(static_cast<uint64_t>(iQuantity), 2);
}
// A payment: template 1737 carries a 2-byte amount.
inline Bytes Payment(int iMeans, int iAmount) {
  return Le16(1737) + static_cast<char>(iMeans) + Le16(0) + Le(static_cast<uint64_t>(iAmount), 2);
}
inline Bytes FreeText(const std::string& sLine) { return Le16(1993) + Text(sLine); }
inline Bytes Customer(const std::string& sId, const std::string& sName, int iFlag = 1) {
  return Le16(1857) + Text(sId) + Text(sName) + Text("RUA A") + Text("CASA") + static_cast<char>(iFlag);
}
inline Bytes PowerFail(int iDay, int iSeconds) {
  return Le16(1902) + Le16(iDay) + Le(static_cast<uint64_t>(iSeconds), 4) + '\0';
}

// Template 1 around the body, with its trailer.
inline Bytes Coupon(const Bytes& body, uint8_t bAdditional = 0, uint8_t bFlags = 0) {
  return Le16(1) + static_cast<char>(bFlags) + Le16(kStartDay) + Le(kStartSeconds, 4) + body + Le16(1149) +
         '\0' + Le16(kEndDay) + Le(kEndSeconds, 4) + static_cast<char>(bAdditional);
}
// Template 8 opening a day with the coupon: no flags byte, its own end template and 14 bytes at
// the end of the trailer.
inline Bytes DayOpening(const Bytes& body, uint8_t bDayFlags = 0x04) {
  return Le16(8) + static_cast<char>(bDayFlags) + Le16(kStartDay) + Le(kStartSeconds, 4) + body + Le16(1156) +
         '\0' + Le16(kEndDay) + Le(kEndSeconds, 4) + Bytes(14, '\x55');
}

class Mfd4CupomFixture : public Mfd4Fixture {
 protected:
  // The calls from the first coupon's header on (the start of the coupon flushes before it).
  Calls From(const std::string& sName) const {
    const Calls& all = AllCalls();
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i].rfind(sName + "(", 0) == 0) return Calls(all.begin() + static_cast<long>(i), all.end());
    }
    return {};
  }
};

}  // namespace norvane::test::mfd4
