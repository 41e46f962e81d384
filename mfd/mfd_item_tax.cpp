/*
 * Turns an item's tax into the code each output prints for it, and works out its ICMS. MfdRateTax
 * and MfdFixedTax build the value, leaving it at its unknown default when the symbol names no tax;
 * the text functions then choose by its kind, and an unknown one ends as an empty text.
 * MfdItemHandOffTax joins the Sintegra text, the SPED code and the ICMS of one item. No state is
 * kept between calls.
 */
#include "mfd/mfd_item_tax.h"

#include <cstring>

#include "frame/number_routines.h"
#include "mfd/mfd_formats.h"

namespace norvane {

namespace {

void CopySymbol(char (&szSymbol)[4], std::string_view sSymbol) {
  // A symbol longer than three characters is cut to three, so the terminator has its place.
  const size_t n = sSymbol.size() < sizeof szSymbol ? sSymbol.size() : sizeof szSymbol - 1;
  std::memcpy(szSymbol, sSymbol.data(), n);
  szSymbol[n] = '\0';
}

void CopyText(char (&szOut)[kMfdItemTaxText], const char* sz) {
  const size_t n = strnlen(sz, sizeof szOut - 1);
  std::memcpy(szOut, sz, n);
  szOut[n] = '\0';
}

// Two digits in every code: a number a damaged dump widens keeps its last two.
int32_t iTwoDigits(int32_t i) { return (i % 100 + 100) % 100; }

// A fixed ISSQN totaliser carries 'S' second ("FS1", "IS2").
bool bIssFixed(const stMfdItemTax& tax) { return tax.szSymbol[1] == 'S'; }

}  // namespace

stMfdItemTax MfdRateTax(std::string_view sSymbol, int32_t iEntry, int32_t iTotaliser, int32_t iRate) {
  stMfdItemTax tax;
  if (sSymbol.size() < 2 || (sSymbol[0] != 'T' && sSymbol[0] != 'S')) return tax;
  tax.eKind = sSymbol[0] == 'T' ? eMfdItemTaxKind::kIcmsRate : eMfdItemTaxKind::kIssRate;
  CopySymbol(tax.szSymbol, sSymbol);
  tax.iEntry = iEntry;
  tax.iTotaliser = iTotaliser;
  tax.iRate = iMfdRateCode(iRate);
  return tax;
}

stMfdItemTax MfdFixedTax(std::string_view sSymbol) {
  stMfdItemTax tax;
  if (sSymbol.empty()) return tax;
  tax.eKind = eMfdItemTaxKind::kFixed;
  CopySymbol(tax.szSymbol, sSymbol);
  return tax;
}

void MfdCotepeTaxText(const stMfdItemTax& tax, char (&szOut)[kMfdItemTaxText]) {
  if (tax.eKind == eMfdItemTaxKind::kIcmsRate || tax.eKind == eMfdItemTaxKind::kIssRate) {
    // Totaliser 1 at rate 1800 under 'T' gives "01T1800".
    char* p = PutZeroPadded(szOut, iTwoDigits(tax.iTotaliser), 2);  // "%02d%c%04d"
    *p++ = tax.szSymbol[0];
    *PutZeroPadded(p, tax.iRate, 4) = '\0';
    return;
  }
  CopyText(szOut, tax.szSymbol);
}

void MfdLegendTaxText(const stMfdItemTax& tax, char (&szOut)[kMfdItemTaxText]) {
  if (tax.eKind == eMfdItemTaxKind::kIcmsRate || tax.eKind == eMfdItemTaxKind::kIssRate) {
    char* p = szOut;  // "%c%02d,%02d"
    *p++ = tax.szSymbol[0];
    // The rate splits at its hundredths: 1800 gives 18 and 00, so "T18,00".
    p = PutZeroPadded(p, tax.iRate / 100, 2);
    *p++ = ',';
    *PutZeroPadded(p, tax.iRate % 100, 2) = '\0';
    return;
  }
  CopyText(szOut, tax.szSymbol);
}

void MfdSintegraTaxText(const stMfdItemTax& tax, char (&szOut)[kMfdItemTaxText]) {
  switch (tax.eKind) {
    case eMfdItemTaxKind::kIcmsRate:
      *PutZeroPadded(szOut, tax.iRate, 4) = '\0';
      return;
    case eMfdItemTaxKind::kIssRate:
      CopyText(szOut, "ISS");
      return;
    case eMfdItemTaxKind::kFixed:
      // "FS1" answers "ISS" here, while "F1" keeps just its letter, "F".
      if (bIssFixed(tax)) {
        CopyText(szOut, "ISS");
      } else {
        szOut[0] = tax.szSymbol[0];
        szOut[1] = '\0';
      }
      return;
    case eMfdItemTaxKind::kUnknown:
      break;
  }
  szOut[0] = '\0';
}

void MfdSpedTaxText(const stMfdItemTax& tax, char (&szOut)[kMfdItemTaxText], int32_t& iRate) {
  iRate = 0;
  switch (tax.eKind) {
    case eMfdItemTaxKind::kIcmsRate: {
      iRate = tax.iRate;
      // The number is the entry's place in the table counted from 1, so entry 0 gives "01T1800";
      // the Ato COTEPE text takes iTotaliser instead, and the two may differ.
      char* p = PutZeroPadded(szOut, iTwoDigits(tax.iEntry + 1), 2);  // "%02dT%04d"
      *p++ = 'T';
      *PutZeroPadded(p, tax.iRate, 4) = '\0';
      return;
    }
    case eMfdItemTaxKind::kIssRate:
      CopyText(szOut, "ISS");
      return;
    case eMfdItemTaxKind::kFixed:
      if (bIssFixed(tax)) {
        CopyText(szOut, "ISS");
      } else {
        szOut[0] = tax.szSymbol[0];  // the day's first totaliser of its kind
        szOut[1] = '1';
        szOut[2] = '\0';
      }
      return;
    case eMfdItemTaxKind::kUnknown:
      break;
  }
  szOut[0] = '\0';
}

int64_t llMfdItemIcms(const stMfdItemTax& tax, int64_t llBase) {
  return tax.eKind == eMfdItemTaxKind::kIcmsRate ? llMfdRateTax(llBase, tax.iRate) : 0;
}

stMfdItemHandOffTax MfdItemHandOffTax(const stMfdItemTax& tax, int64_t llBase, bool bCancelled) {
  stMfdItemHandOffTax out;
  MfdSintegraTaxText(tax, out.szSintegra);
  MfdSpedTaxText(tax, out.szSped, out.iSpedRate);
  out.llIcms = bCancelled ? 0 : llMfdItemIcms(tax, llBase);
  // Written over the text made above; the SPED code and rate stay those of the sold item.
  if (bCancelled) CopyText(out.szSintegra, "CANC");
  return out;
}

}  // namespace norvane
