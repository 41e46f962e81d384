// The Sintegra side of a fiscal coupon in the journal: the Sintegra code and ICMS of each item,
// and the item rows that the generation hands to the Sintegra record operation, with a
// subtotal discount or surcharge spread over them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "journal/apportionment.h"
#include "journal/journal_records.h"

namespace norvane {

// The code and ICMS of an item in the Sintegra file, and the same before a cancellation.
struct stSintegraTax {
  char szCode[5];  // four rate digits, "ISS", "ISS ", "F", "I", "N", empty, or "CANC"
  char szUncancelledCode[5];
  int64_t llIcms;
  int64_t llUncancelledIcms;
};

// From the item's tax code and net total; an item cancelled whole, or on a cancelled document
// (cDocumentCancelled 'S'), is "CANC" with ICMS 0.
void SintegraTaxOfItem(const stJournalItem& item, char cDocumentCancelled, stSintegraTax& tax);

// One item of a coupon as the Sintegra record operation takes it.
struct stSintegraItemRow {
  int32_t iDay;  // day number of the journal's day
  int32_t iCoo;
  int32_t iCrz;
  int32_t iSequence;  // 1, 2, ... within the coupon
  char szProductCode[15];
  int64_t llQuantity;  // quantity less cancelled quantity, in thousandths
  char szDescription[101];
  char szUnit[4];
  int64_t llValue;
  char szTaxCode[5];
  int64_t llIcms;
  int64_t llDiscount;
  int64_t llCancelledValue;
};

// The rows of one fiscal coupon, its items given in walk order. Without a subtotal discount or
// surcharge each item is its own row as recorded; with one, the items go through the buffer
// and the adjustments are spread over them in the coupon's order of application (iIssDiscount
// as the printer reports it). Items beyond the buffer's rows are sent as recorded, after the
// others, and logged. The rows replace what the vector held.
void BuildCouponRows(const stJournalDocument& document, std::span<const stJournalItem> items,
                     int32_t iDay, int32_t iCrz, int32_t iIssDiscount, stApportionBuffer& buffer,
                     std::vector<stSintegraItemRow>& rows);

}  // namespace norvane
