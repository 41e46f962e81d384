// The generation 4 builder's coupon state and its arithmetic: the tax-rate table, the day
// accumulators a coupon moves, and the spreading of a subtotal discount or surcharge over the
// rates and the items. Written from the dump format's rules alone (no header of mfd/).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/mfd4_dump_builder.h"

namespace norvane::test {

// The day accumulators of the configuration block (1919), by position.
enum eMfd4DayAccumulator {
  kDay4Gross = 0, kDay4IcmsCancellations = 1, kDay4IcmsDiscounts = 2, kDay4IcmsSurcharges = 3,
  kDay4IssNet = 4, kDay4IssCancellations = 5, kDay4IssDiscounts = 6, kDay4IssSurcharges = 7,
  kDay4FixedFirst = 11, kDay4Change = 29,
};
constexpr int kMfd4FixedFirstEntry = 60, kMfd4FixedEntries = 18, kMfd4LinkedPayments = 50,
              kMfd4RecordedPayments = 51, kMfd4FreeTextLines = 16;

struct CMfd4DumpBuilder::stCouponWork {
  std::array<stMfd4TaxEntry, kMfd4TaxEntries> rates;
  std::vector<stMfd4TextEntry> itemTexts;
  std::vector<stMfd4Item> keyedItems;  // the item whose text each key stores
  bool bOpen = false;             // between BeginCupom and EndCupom
  bool bEndWritten = false;       // the cancellation wrote the end template
  stMfd4Stamp start;
  stMfd4Coupon c;                 // the ledger of the coupon
  // The state of the coupon as the reader keeps it.
  bool bBeforeFirstPayment = true, bSubtotalPending = true, bItemCancelled = false,
       bCancellationRead = false, bSkipAdjustmentCancel = false;
  int iNextItem = 1;
  int iReferencedItem = 0, iPaymentTemplates = 0, iRecorded = 0, iLinked = 0;
  int iQuantityDecimals = 3, iPriceDecimals = 2;  // the last item's, for a repeat
  stMfd4Item lastItem;
  bool bHaveLastItem = false;
};

namespace mfd4_coupon {

inline int BytesFor(uint64_t v) {
  int n = 1;
  while (n < 8 && (v >> (8 * n)) != 0) ++n;
  return n;
}
inline std::string Cut(std::string_view s, size_t n) { return std::string(s.substr(0, n)); }

bool IsIss(const std::string& sSymbol);
// The day accumulators' position of a fixed entry (60 to 77), -1 for any other.
int FixedAccumulator(int iEntry);
// The entry whose symbol equals the text (the first of the 79), -1 for none.
int EntryOf(const std::array<stMfd4TaxEntry, kMfd4TaxEntries>& rates, const std::string& sSymbol);
// Saturated arithmetic of the item amounts: q x u x 100 / (10^dp x 10^dq), truncated or rounded
// half to even on the first dropped digit.
int64_t ItemTotal(int64_t llQuantity, int64_t llPrice, int iQuantityDecimals, int iPriceDecimals, bool bRounding);
int64_t PercentOf(int64_t llAmount, int64_t llPercent);  // llAmount x llPercent / 10000
int64_t Saturate(__int128 v);

// The bookings a coupon makes, on the table, the totals (day accumulators, rates, grand total)
// and the coupon's items.
class CBook {
 public:
  CBook(CMfd4DumpBuilder::stCouponWork& w, stMfd4Totals& t, bool bIssDiscount) : m_w(w), m_t(t), m_bIssDiscount(bIssDiscount) {}
  void AddDayTotal(int iEntry, int64_t v);
  void Day(int iAccumulator, int64_t v) { m_t.day[static_cast<size_t>(iAccumulator)] += v; }
  // The '*' and '-' bookings of an item amount on its rate.
  void TaxTotal(const std::string& sSymbol, int64_t v);
  // Kinds 0 to 4: pending discount, pending surcharge, discount given back (2 and 3), surcharge
  // taken back (4).
  void TaxKind(const std::string& sSymbol, int iKind, int64_t v);
  void ApplyPending();
  void ClearDocumentFields();
  void Apportion(int64_t llAmount, int64_t llBase, int iKind, int64_t llPercent);
  void SpreadToItems(int iKind);

 private:
  void BookShare(int iEntry, int iKind, int64_t s);
  CMfd4DumpBuilder::stCouponWork& m_w;
  stMfd4Totals& m_t;
  bool m_bIssDiscount;
};

}  // namespace mfd4_coupon
}  // namespace norvane::test
