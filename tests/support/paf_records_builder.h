// The PAF-ECF records made from a fiscal-run scenario: the identification the PAF-ECF writer
// takes (with the user's IE) and the software house and program; and the documents of a run
// fed the way the detail-tape parsers feed them.
#pragma once

#include "support/fiscal_run_scenario.h"
#include "writers/paf_writer.h"

namespace norvane::test {

stPafIdentRecord PafIdentRecord(const stFiscalRun& run);
stPafDeveloperRecord PafDeveloperRecord(const stFiscalRun& run);

// The item as staged at its sale: no adjustment, its total as its net, not cancelled.
stCtpItemRecord PafSaleItem(const stFiscalRun& run, const stRunCoupon& coupon, const stRunItem& item);

// Every document of the run's days, in order, as the detail-tape parsers send them:
// - an item staged at its sale, then ItemDiscount and ItemSurcharge with their amounts, an
//   amount of 0 taking back one cancelled later, and ItemCancel ("P" with the quantity and
//   value, "S" for the whole item);
// - the payments staged unreversed ("N"), then ReversePayment ('P') for a reversed amount; a
//   coupon cancelled while open cancels its payments and is marked cancelled once staged;
// - the coupon staged at its end and flushed with its items and payments when the next coupon
//   starts or the stream ends; a later cancellation marks it while it is still staged;
// - a voucher as "CN", the other documents by their denomination, with the day number.
void FeedPafDocuments(CPafWriter& writer, const stFiscalRun& run);

}  // namespace norvane::test
