// The field domains of the detail-tape records, from the templates' layouts.
#include "mfd/mfd_field_domains.h"

#include <iterator>

namespace norvane {

namespace {

// The default generation's and generation 3's fixed tax codes: F1, N1, FS1, IS1, NS1, I1.
constexpr uint8_t kFixedTaxCodes[] = {0x21, 0x23, 0x24, 0x25, 0x26, 0x40};

bool bLetter(uint32_t v) { return (v >= 'A' && v <= 'Z') || (v >= 'a' && v <= 'z'); }

// Generation 4's fixed tax byte: 101 F, 110 I, 111 N in the top bits; bit 0 S; bit 1 the number
// 2, else bit 2 the number 3, never both; bits 3 and 4 unused.
bool bFixedTax4(uint32_t v) { return (v >> 5) >= 5 && (v & 0x18) == 0 && (v & 0x06) != 0x06; }

constexpr stMfdFieldDomain kDomains[] = {
    {eMfdField::kCounter, "contador", 0, 999999, 0, nullptr, 0},
    {eMfdField::kTimeOfDay, "hora", 0, 86399, 0, nullptr, 0},
    {eMfdField::kHalfDayTime, "hora curta", 0, 43199, 0, nullptr, 0},
    {eMfdField::kLayoutDigit, "d\xEDgito dos contadores", '0', '9', 0, nullptr, 0},
    {eMfdField::kItemFlags, "indicadores do item", 0, 0xFF, 0, nullptr, 0},
    {eMfdField::kItemFixedTax, "c\xF3" "digo fixo do item", 0x21, 0x40, 0, kFixedTaxCodes, std::size(kFixedTaxCodes)},
    {eMfdField::kItemRateLetter, "letra da al\xEDquota", 'A', 'z', 0, nullptr, 0},
    {eMfdField::kItemFlags4, "indicadores do item", 0x01, 0xFF, 0, nullptr, 0},
    {eMfdField::kItemFixedTax4, "c\xF3" "digo fixo do item", 0xA0, 0xFF, 0x18, nullptr, 0},
    {eMfdField::kItemRateLetter4, "letra da al\xEDquota", 'A', '~', 0, nullptr, 0},
    {eMfdField::kPackedNibble, "d\xEDgito compactado", 6, 15, 0, nullptr, 0},
    {eMfdField::kUnitByte, "unidade", 0, 0xFF, 0, nullptr, 0},
    {eMfdField::kCodeTextByte, "c\xF3" "digo do item", 0x20, 0xFF, 0, nullptr, 0},
    {eMfdField::kOptionByte, "op\xE7\xE3o", 0, 1, 0, nullptr, 0},
    {eMfdField::kDecimals, "casas decimais", 2, 3, 0, nullptr, 0},
    {eMfdField::kLinkedMeansLast, "meios vinculados", 0, 0xE0, 0x1F, nullptr, 0},
};

}  // namespace

const stMfdFieldDomain* MfdFieldDomains(size_t& nRows) {
  nRows = std::size(kDomains);
  return kDomains;
}

const stMfdFieldDomain& MfdFieldDomain(eMfdField eField) {
  for (const stMfdFieldDomain& row : kDomains) {
    if (row.eField == eField) return row;
  }
  return kDomains[0];  // every field has its row (a test walks them)
}

bool bMfdFieldIn(eMfdField eField, uint64_t qwValue) {
  const stMfdFieldDomain& row = MfdFieldDomain(eField);
  if (qwValue < row.dwLow || qwValue > row.dwHigh) return false;
  const uint32_t v = static_cast<uint32_t>(qwValue);
  if ((v & row.dwZeroBits) != 0) return false;
  if (row.pbSet != nullptr) {
    for (size_t i = 0; i < row.nSet; ++i) {
      if (row.pbSet[i] == v) return true;
    }
    return false;
  }
  switch (eField) {
    case eMfdField::kItemRateLetter: return bLetter(v);
    case eMfdField::kItemRateLetter4: return bLetter(v) || (v >= '{' && v <= '~');
    case eMfdField::kItemFixedTax4: return bFixedTax4(v);
    case eMfdField::kUnitByte: return v == 0 || (v >= 0x20 && v != 0x7F && v != 0xFF);
    case eMfdField::kCodeTextByte: return v != 0x7F && v != 0xFF;
    default: return true;
  }
}

}  // namespace norvane
