// The detail-tape document records of a fiscal-run scenario's coupons, filled the way the
// detail-tape parsers fill them (blocks cleared then filled, texts cut to their slots): each
// coupon's header blocks and counters, its item and item-cancellation records, item and subtotal
// adjustments, subtotal and total, payments, change and promotional lines, and the cancellation
// documents that name an earlier coupon. The mirror and XML record tests feed these to what they
// test, in the order the printer printed them.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "mirror/mirror_blocks.h"
#include "mirror/mirror_items.h"
#include "mirror/mirror_totals.h"
#include "support/fiscal_run_scenario.h"

namespace norvane::test {

// A discount or surcharge record: iPercent in hundredths of a percent (0 by value), llAmount in
// cents; bCancelled adds its cancellation record.
struct stAdjustmentRecord {
  bool bPresent = false;
  int32_t iPercent = 0;
  int64_t llAmount = 0;
  bool bCancelled = false;
};

struct stItemRecords {
  // Texts the records point into.
  std::string sCode, sDescription, sUnit, sTaxCode;
  int32_t iItem = 0;
  int64_t llQuantity = 0;
  int32_t iQuantityDecimals = 3;
  int64_t llPrice = 0;
  int32_t iPriceDecimals = 2;
  int64_t llTotal = 0;  // cents
  stAdjustmentRecord discount;
  stAdjustmentRecord surcharge;
  bool bCancelled = false;         // a whole cancellation record follows
  int64_t llCancelledQuantity = 0;  // a partial one, in the quantity's decimals
  int64_t llCancelledValue = 0;

  // The records; they point into this object, which must outlive them.
  stMirrorItem Item() const;
  bool bHasCancel() const { return bCancelled || llCancelledQuantity != 0 || llCancelledValue != 0; }
  stMirrorItemCancel Cancel() const;
};

struct stCouponRecords {
  int32_t iCoo = 0;
  int32_t iCcf = 0;
  int32_t iDay = 0;      // day number of the movement date
  int32_t iSeconds = 0;  // issue time, seconds of the day
  int32_t iDaylight = 0;
  stMirrorDocIdA idA{};
  stMirrorDocIdB idB{};
  stMirrorDocIdC idC{};
  stMirrorConsumer consumer{};
  stMirrorConsumerC consumerC{};
  stMirrorFooterId footer{};
  stMirrorCountersA countersA{};
  stMirrorCountersBC countersBC{};
  std::vector<stItemRecords> items;
  int64_t llSubtotal = 0;
  stAdjustmentRecord discount;
  stAdjustmentRecord surcharge;
  char cOrder = ' ';  // 'D' discount first, 'A' surcharge first
  int64_t llTotal = 0;
  std::vector<std::pair<std::string, int64_t>> payments;
  int64_t llChange = 0;
  std::array<std::string, kMirrorPromoLines> promoLines;
  bool bCancelledWhileOpen = false;  // a coupon-cancelled record ends it
  bool bPromo = false;               // a promotional-message record is sent

  // Lines 1 to 8 as the record passes them; they point into this object.
  std::array<const char*, kMirrorPromoLines> PromoLines() const;
};

// The cancellation document of an earlier coupon.
struct stCancellationRecords {
  int32_t iCoo = 0;  // the cancelled coupon's
  int32_t iCcf = 0;
  int64_t llTotal = 0;
};

struct stDocumentRecords {
  bool bCancellation = false;
  stCouponRecords coupon;
  stCancellationRecords cancellation;
};

struct stDocumentRecordsOptions {
  std::set<int32_t> daylightCoos;  // coupons whose header carries the daylight flag
};

// One coupon's records, on the day given.
stCouponRecords CouponRecords(const stFiscalRun& run, const stRunDay& day, const stRunCoupon& coupon,
                              const stDocumentRecordsOptions& options = {});
// The frame blocks of any document of the run: identification, counters and the footer's
// identification; the consumer is empty.
void FillDocumentFrame(const stRunEcf& ecf, stCouponRecords& records);

// The coupons and coupon cancellations of every day of the run, in printed order.
std::vector<stDocumentRecords> DocumentRecords(const stFiscalRun& run, const stDocumentRecordsOptions& options = {});

}  // namespace norvane::test
