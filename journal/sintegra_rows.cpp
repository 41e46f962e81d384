/*
 * Turns the items of a fiscal coupon into Sintegra rows, one row per item and in item order.
 * Without a subtotal adjustment each item is converted directly. With one, the items are first
 * loaded into the apportionment buffer, the discount and surcharge are spread over the whole
 * buffer, and only then are the rows read out of it. Both paths take code and ICMS from
 * SintegraTaxOfItem, which keeps the values before a cancellation next to the final ones.
 */
#include "journal/sintegra_rows.h"

#include <cstring>

#include "frame/library_log.h"
#include "journal/journal_arithmetic.h"

namespace norvane {

namespace {

constexpr char kCancelledCode[] = "CANC";
constexpr int64_t kRateUnit = 10000;  // hundredths of a percent
// Quantities reach the Sintegra file in thousandths.
constexpr int64_t kTwoDecimalsToThousandths = 10;

// Tax codes of substitution, exemption and non-incidence and their Sintegra letters.
struct stLetterCode {
  const char* szTax;
  const char* szCode;
};
// The keys are compared whole, so their trailing blank is part of the match.
constexpr stLetterCode kLetterCodes[] = {
    {"F1 ", "F"},
    {"I1 ", "I"},
    {"N1 ", "N"},
};

// The row fields taken from the item as it is.
void FillItemFields(const stJournalDocument& document, const stJournalItem& item, int32_t iDay,
                    int32_t iCrz, int32_t iSequence, stSintegraItemRow& row) {
  row = stSintegraItemRow{};
  row.iDay = iDay;
  row.iCoo = document.iCoo;
  row.iCrz = iCrz;
  row.iSequence = iSequence;
  CopyText(row.szProductCode, sizeof row.szProductCode, item.szCode);
  CopyText(row.szDescription, sizeof row.szDescription, item.szDescription);
  CopyText(row.szUnit, sizeof row.szUnit, item.szUnit);
  // The journal keeps the item's own decimals; every byte but '3' counts as two, as the
  // generation's gross sum reads it.
  row.llQuantity = static_cast<int64_t>(item.iQuantity) - item.iCancelledQuantity;
  // A quantity of 250 with 50 cancelled and two decimals is 200 hundredths, which becomes 2000
  // thousandths.
  if (item.cQuantityDecimals != '3') row.llQuantity *= kTwoDecimalsToThousandths;
  row.llCancelledValue = item.llCancelledValue;
}

// An item sent as it was recorded.
void AppendRecordedItem(const stJournalDocument& document, const stJournalItem& item, int32_t iDay,
                        int32_t iCrz, int32_t iSequence, std::vector<stSintegraItemRow>& rows) {
  stSintegraTax tax;
  SintegraTaxOfItem(item, document.cCancelled, tax);
  // The reference is used only until the next row is added, as a growing vector may move its rows.
  stSintegraItemRow& row = rows.emplace_back();
  FillItemFields(document, item, iDay, iCrz, iSequence, row);
  row.llValue = item.llNetTotal;
  CopyText(row.szTaxCode, sizeof row.szTaxCode, tax.szCode);
  row.llIcms = tax.llIcms;
  row.llDiscount = item.llDiscount;
}

void FillBufferedRow(const stJournalDocument& document, const stJournalItem& item,
                     stApportionRow& row) {
  stSintegraTax tax;
  SintegraTaxOfItem(item, document.cCancelled, tax);
  row = stApportionRow{};
  row.stItem = item;
  CopyText(row.szSintegraCode, sizeof row.szSintegraCode, tax.szCode);
  CopyText(row.szUncancelledCode, sizeof row.szUncancelledCode, tax.szUncancelledCode);
  row.llIcms = tax.llIcms;
  // Starts as the ICMS before cancellation, so a row that no adjustment changes still has a value
  // when AppendBufferedRow reads it.
  row.llIcmsOut = tax.llUncancelledIcms;
}

// The subtotal adjustments in the order the coupon applied them; a blank order, or any other,
// applies only one of them, the discount first.
void ApportionInOrder(stApportionBuffer& buffer, int32_t iIssDiscount) {
  // Both adjustments work on the same buffer, the second on what the first left there, so their
  // order can change the amounts.
  const bool bDiscount = buffer.llDiscount > 0;
  const bool bSurcharge = buffer.llSurcharge > 0;
  auto Discount = [&] {
    // The first argument selects the kind of adjustment: 1 for the discount, 0 for the surcharge.
    ApportionSubtotal(1, buffer.llDiscount, buffer.cDiscountKind, buffer, iIssDiscount);
  };
  auto Surcharge = [&] {
    ApportionSubtotal(0, buffer.llSurcharge, buffer.cSurchargeKind, buffer, iIssDiscount);
  };
  if (buffer.cOrder == 'D') {
    if (bDiscount) Discount();
    if (bSurcharge) Surcharge();
  } else if (buffer.cOrder == 'A') {
    if (bSurcharge) Surcharge();
    if (bDiscount) Discount();
  } else if (bDiscount) {
    Discount();
  } else if (bSurcharge) {
    Surcharge();
  }
}

// A buffered row after the apportionments.
void AppendBufferedRow(const stJournalDocument& document, const stApportionBuffer& buffer,
                       int32_t iRow, std::vector<stSintegraItemRow>& rows) {
  const stApportionRow& source = buffer.astRows[iRow];
  const stJournalItem& item = source.stItem;
  stSintegraItemRow& row = rows.emplace_back();
  FillItemFields(document, item, buffer.iDay, buffer.iCrz, iRow + 1, row);
  // Rows that the apportionment did not process keep the item's recorded net total.
  row.llValue = source.cProcessed ? source.llApportionedValue : item.llNetTotal;
  CopyText(row.szTaxCode, sizeof row.szTaxCode, source.szSintegraCode);
  const bool bCancelled = std::strcmp(source.szSintegraCode, kCancelledCode) == 0;
  // Three characters are compared so that both "ISS" and "ISS " match, and the code from before a
  // cancellation is used because the final one may be "CANC".
  const bool bIss = source.llIcms == 0 && std::strncmp(source.szUncancelledCode, "ISS", 3) == 0;
  // Cancelled and ISS rows report no ICMS, whatever the apportionment left in llIcmsOut.
  row.llIcms = bCancelled || bIss ? 0 : source.llIcmsOut;
  row.llDiscount = item.llDiscount;
  // The row's discount is the item's own plus its share of the subtotal discount: 100 and 25 give
  // 125. If the sum does not fit in 64 bits, the row falls back to the item's own discount and the
  // case is logged.
  if (source.cProcessed && source.llDiscountShare > 0 &&
      !bAdd64(item.llDiscount, source.llDiscountShare, row.llDiscount)) {
    row.llDiscount = item.llDiscount;
    LibraryLogf("Jornada: desconto do item %d do COO %d fora do alcance de 64 bits; sem rateio",
                iRow + 1, buffer.iCoo);
  }
}

}  // namespace

// Works out code and ICMS as if nothing were cancelled, saves them as the uncancelled pair, and
// only then applies a cancellation.
void SintegraTaxOfItem(const stJournalItem& item, char cDocumentCancelled, stSintegraTax& tax) {
  tax = stSintegraTax{};
  char szTax[kTaxCodeWidth + 1];
  TaxCodeText(item.szTax, szTax);
  // A 'T' in third place is followed by the rate. "1800" means 18.00%, so a net total of 10000
  // gives 10000 * 1800 / 10000 = 1800 of ICMS.
  if (szTax[2] == 'T') {
    // The four rate digits, in hundredths of a percent.
    CopyText(tax.szCode, sizeof tax.szCode, szTax + 3);
    int64_t llRate = 0;
    for (const char* pc = tax.szCode; *pc >= '0' && *pc <= '9'; ++pc) {
      llRate = llRate * 10 + (*pc - '0');
    }
    // A rate below 10000 keeps the quotient within 64 bits.
    bMulDiv64(item.llNetTotal, llRate, kRateUnit, tax.llIcms);
  } else if (szTax[2] == 'S') {
    CopyText(tax.szCode, sizeof tax.szCode, "ISS");
  } else if (szTax[0] == 0) {
    // The trailing blank keeps an item without a tax code distinct from an 'S' item in the output.
    CopyText(tax.szCode, sizeof tax.szCode, "ISS ");
  } else {
    // A code that is not in the table leaves szCode empty and the ICMS 0.
    for (const stLetterCode& letter : kLetterCodes) {
      if (std::strcmp(szTax, letter.szTax) == 0) {
        CopyText(tax.szCode, sizeof tax.szCode, letter.szCode);
      }
    }
  }
  // Has to come before the cancellation below, which overwrites szCode and llIcms.
  std::memcpy(tax.szUncancelledCode, tax.szCode, sizeof tax.szCode);
  tax.llUncancelledIcms = tax.llIcms;
  if (item.cCancelled == 'S' || cDocumentCancelled == 'S') {
    CopyText(tax.szCode, sizeof tax.szCode, kCancelledCode);
    tax.llIcms = 0;
  }
}

void BuildCouponRows(const stJournalDocument& document, std::span<const stJournalItem> items,
                     int32_t iDay, int32_t iCrz, int32_t iIssDiscount, stApportionBuffer& buffer,
                     std::vector<stSintegraItemRow>& rows) {
  rows.clear();
  // Each item yields exactly one row, so this reservation covers the whole coupon.
  rows.reserve(items.size());
  if (document.llDiscount <= 0 && document.llSurcharge <= 0) {
    for (size_t i = 0; i < items.size(); ++i) {
      AppendRecordedItem(document, items[i], iDay, iCrz, static_cast<int32_t>(i + 1), rows);
    }
    return;
  }

  // The caller's buffer may still hold the previous coupon, so the count and the coupon's fields
  // are set anew; rows beyond iCount are not read here.
  buffer.iCount = 0;
  buffer.iDay = iDay;
  buffer.iCoo = document.iCoo;
  buffer.iCrz = iCrz;
  buffer.cOrder = document.cOrder;
  buffer.llDiscount = document.llDiscount;
  buffer.cDiscountKind = document.cDiscountKind;
  buffer.cSurchargeKind = document.cSurchargeKind;
  buffer.llSurcharge = document.llSurcharge;
  for (size_t i = 0; i < items.size() && buffer.iCount < kApportionRows; ++i) {
    FillBufferedRow(document, items[i], buffer.astRows[buffer.iCount++]);
  }
  // Runs only after every row is loaded, because a subtotal adjustment is shared among all the
  // rows in the buffer.
  ApportionInOrder(buffer, iIssDiscount);
  for (int32_t i = 0; i < buffer.iCount; ++i) AppendBufferedRow(document, buffer, i, rows);

  if (items.size() > static_cast<size_t>(kApportionRows)) {
    LibraryLogf(
        "Jornada: cupom do COO %d com %zu itens; os que passam de %d v\xE3o ao Sintegra "
        "sem rateio",
        document.iCoo, items.size(), kApportionRows);
    // Numbering continues from the buffered rows: the first item left over, at index
    // kApportionRows, gets sequence kApportionRows + 1.
    for (size_t i = kApportionRows; i < items.size(); ++i) {
      AppendRecordedItem(document, items[i], iDay, iCrz, static_cast<int32_t>(i + 1), rows);
    }
  }
}

}  // namespace norvane
