// Regulatory records made from a fiscal-run scenario, filled the way their feeders fill them:
// the fiscal-memory readers ("MF"), the detail-tape parsers ("MFD") and the reduction report
// ("RZ "). Counters travel as "%06.6d" texts and amounts as "%013.13I64d" texts where the
// journal and the parsers give texts; serial and model come with every record.
#pragma once

#include <string>
#include <vector>

#include "support/fiscal_run_scenario.h"
#include "writers/regulatory_records.h"

namespace norvane::test {

enum class eRecordSource { kFiscalMemory, kDetailTape, kReductionReport };

// The source's name as the feeders pass it: "MF", "MFD", "RZ ".
const char* SourceName(eRecordSource source);
// The letter code of the additional fiscal memory: 0 for none, 1 for "A" ...
uint8_t LetterCode(const stRunEcf& ecf);

stCtpIdentRecord IdentRecord(const stFiscalRun& run, eRecordSource source);
// The taxpayer as registered: CRO and grand total at registration.
stCtpTaxpayerRecord TaxpayerRecord(const stFiscalRun& run);
// The counters after the last day of the run.
stCtpCounters CountersRecord(const stFiscalRun& run);

// A day's reduction as the fiscal memory gives it (every field) and as the detail tape gives it
// (the CRZ text and the movement date only).
stCtpReductionRecord FiscalMemoryReduction(const stFiscalRun& run, const stRunDay& day);
stCtpReductionRecord DetailTapeReduction(const stRunDay& day);

struct stTotaliserRecord {
  std::string sCrz;
  std::string sCode;
  std::string sValue;
};
std::vector<stTotaliserRecord> TotaliserRecords(const stRunDay& day);

// The documents of a day.
stCtpCouponRecord CouponRecord(const stFiscalRun& run, const stRunDay& day, const stRunCoupon& coupon);
stCtpCouponRecord VoucherRecord(const stFiscalRun& run, const stRunDay& day,
                                const stRunVoucher& voucher);
std::vector<stCtpItemRecord> ItemRecords(const stFiscalRun& run, const stRunCoupon& coupon);
std::vector<stCtpVoucherItemRecord> VoucherItemRecords(const stFiscalRun& run,
                                                       const stRunVoucher& voucher);
std::vector<stCtpPaymentRecord> PaymentRecords(const stFiscalRun& run, const stRunCoupon& coupon);
std::vector<stCtpPaymentRecord> PaymentRecords(const stFiscalRun& run, const stRunVoucher& voucher);
stCtpOtherDocRecord OtherDocRecord(const stFiscalRun& run, const stRunDay& day,
                                   const stRunOtherDocument& document);

}  // namespace norvane::test
