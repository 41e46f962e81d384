// The Sintegra records of a fiscal-run scenario, in the order the detail-tape parsers send them:
// the header and the company once; per day the items of each coupon when the next coupon starts,
// then at the Z reduction 60M, the 60A sums (zeros included: the writer drops them), the items
// of the day's last coupon, and the day's close (60D, 60I, a new day); 60R, 75 and 90 at the end.
//
// An item goes as the parsers give it: quantity less any cancelled quantity, in thousandths; the
// net value; the description with a final 0x7F for own production, at most 233 characters; the
// rate as four digits, "ISS" for a service code, else the code's letter; "CANC" for an item
// cancelled whole or on a cancelled coupon, with ICMS 0. Subtotal adjustments are not spread
// over the items here (the journal's row builder does that, and has its own test).
#pragma once

#include <string>
#include <vector>

#include "support/fiscal_run_scenario.h"
#include "writers/regulatory_records.h"
#include "writers/sintegra_writer.h"

namespace norvane::test {

struct stSin60AData {
  std::string sCode;  // "1800", "F", "I", "N", "ISS", "CANC", "DESC"
  int64_t llValue = 0;
};

struct stSinDayData {
  int32_t iDay = 0;  // days since 2000-01-01
  int32_t iFirstCoo = 0, iLastCoo = 0, iCrz = 0, iCro = 0;
  int64_t llGrossSales = 0, llGrandTotal = 0;
  std::vector<stSin60AData> totals;
  std::vector<stSinItemRecord> earlierItems;  // sent before the reduction
  std::vector<stSinItemRecord> lastItems;     // the last coupon's, sent by the reduction
};

struct stSinRunData {
  // In the order of the Sintegra data store: the state before the postal code.
  std::vector<std::string> header;  // 13 texts, the period dates DDMMYYYY
  std::string sSerial, sEcfNumber, sCnpj, sIe;
  std::vector<stSinDayData> days;
};

stSinRunData SintegraRecords(const stFiscalRun& run);
// Sends the whole run to an open writer, from the header to record 90; the caller closes it.
void FeedSintegra(CSintegraWriter& writer, const stSinRunData& data);

}  // namespace norvane::test
