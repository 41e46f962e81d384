// The run feeder's mirror and XML records (support/run_feeder.h): the fiscal-memory reading's
// sections as the fiscal-memory readers send them, and each detail-tape document as its parser
// sends it, header, body and footer, each mirror record followed by its XML twin. The records
// are those of the parsers of the generator's code: layout A blocks and operations for the
// default generation, B for code 3, C for code 4.
#pragma once

#include "support/fiscal_run_scenario.h"
#include "writers/fiscal_file_generator.h"

namespace norvane::test {

class CRunMirrorFeed {
 public:
  CRunMirrorFeed(CFiscalFileGenerator& g, const stFiscalRun& run);

  // The whole fiscal-memory reading: header, restarts (interventions), detail tapes, users (not
  // in layout C), the reductions with their month and period totals, general data.
  void Reading();
  // One document of a day, in printed order.
  void Document(const stRunDay& day, const stRunDocument& document);

 private:
  struct stFrame;
  void Header(const stFrame& f);
  void Footer(const stFrame& f);
  void Coupon(const stRunDay& day, const stRunCoupon& c);
  void Voucher(const stRunDay& day, const stRunVoucher& v);
  void Cancellation(const stRunDay& day, const stRunCancellation& c);
  void Other(const stRunDay& day, const stRunOtherDocument& o);
  void Report(const stRunDay& day, const stRunOtherDocument& o, const stFrame& f);
  // The gate's number of a document of that day: its CRZ under a range of kind 1, else its COO.
  int32_t iNumber(const stRunDay& day, int32_t iCoo);

  CFiscalFileGenerator& m_g;
  const stFiscalRun& m_run;
  char m_cLayout;
};

}  // namespace norvane::test
