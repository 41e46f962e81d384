// The tax of one Cupom Fiscal item, decided once where the item is sold and read by every record
// the item sends (mirror, XML, Ato COTEPE and PAF-ECF, Sintegra and SPED), so that one item states
// one tax in every file.
//
// A code names a tax only through a programmed rate entry of the table in force or as a fixed
// totaliser ("F1", "IS2", ...). A code that names neither (an unknown fixed byte, a text the dump's
// tables lack, a rate letter no programmed entry carries, whether or not a table is known yet) is
// no tax: the blank code, no rate and ICMS 0 in every register, as the day's accounts book such an
// item on no rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace norvane {

enum class eMfdItemTaxKind : uint8_t { kUnknown, kIcmsRate, kIssRate, kFixed };

struct stMfdItemTax {
  eMfdItemTaxKind eKind = eMfdItemTaxKind::kUnknown;
  char szSymbol[4] = {};  // the entry's code ("Ta", "Sb") or the fixed symbol; empty when unknown
  int32_t iEntry = 0;     // rates: the entry's position in the table, from 0
  int32_t iTotaliser = 0; // rates: the number the Ato COTEPE code gives the rate
  int32_t iRate = 0;      // rates: hundredths of a percent, held to the codes' four digits
};

// Room for every text below and its terminator ("01T9999", "T99,99%").
constexpr size_t kMfdItemTaxText = 16;

// A programmed rate entry; the rate is held to the four digits of the codes.
stMfdItemTax MfdRateTax(std::string_view sSymbol, int32_t iEntry, int32_t iTotaliser, int32_t iRate);
// A fixed totaliser ("F1", "IS2"); an empty symbol is an unknown tax.
stMfdItemTax MfdFixedTax(std::string_view sSymbol);

inline bool bMfdTaxKnown(const stMfdItemTax& tax) { return tax.eKind != eMfdItemTaxKind::kUnknown; }

// Ato COTEPE E15 and PAF-ECF R05: "%02d%c%04d" of a rate ("01T1800"), the fixed symbol, or "".
void MfdCotepeTaxText(const stMfdItemTax& tax, char (&szOut)[kMfdItemTaxText]);
// The XML item: "%c%02d,%02d" of a rate ("T18,00"), the fixed symbol, or "".
void MfdLegendTaxText(const stMfdItemTax& tax, char (&szOut)[kMfdItemTaxText]);
// Sintegra 60I: "%04d" of an ICMS rate, "ISS" for an ISSQN rate or fixed ISSQN totaliser, the
// fixed symbol's letter ("F", "I", "N"), or "" (a cancelled item's "CANC" is the caller's).
void MfdSintegraTaxText(const stMfdItemTax& tax, char (&szOut)[kMfdItemTaxText]);
// SPED: the totaliser code ("01T1800", "ISS", "F1" for every F, or "") and the rate as a number
// (0 for anything but an ICMS rate).
void MfdSpedTaxText(const stMfdItemTax& tax, char (&szOut)[kMfdItemTaxText], int32_t& iRate);
// The ICMS of an item worth llBase cents: the base at an ICMS rate, truncated; 0 for any other tax.
int64_t llMfdItemIcms(const stMfdItemTax& tax, int64_t llBase);

// What the Sintegra and SPED hand-off of one item takes from its tax. A cancelled item owes no
// tax: its 60I line carries "CANC" and ICMS 0 whatever its base.
struct stMfdItemHandOffTax {
  char szSintegra[kMfdItemTaxText];
  char szSped[kMfdItemTaxText];
  int32_t iSpedRate = 0;
  int64_t llIcms = 0;
};
stMfdItemHandOffTax MfdItemHandOffTax(const stMfdItemTax& tax, int64_t llBase, bool bCancelled);

}  // namespace norvane
