// Report totals records made from a scenario: the printer's state when a reading-type report or
// a Z reduction is read, in the terms a detail-tape parser holds it (running counters, the
// printer's tables by position). The builders fill the record the way the parsers do: cleared,
// counters copied with the Z counter less one, lists packed, names cut to their slots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "writers/report_totals.h"

namespace norvane::test {

// One entry of the printer's tax table: kind 'T' (ICMS), 'S' (ISSQN), another letter (skipped)
// or 0, which ends the table.
struct stScenarioTax {
  char cKind = 0;
  int32_t iRate = 0;
  int64_t llBase = 0;
};

// One position of a printer's table of non-fiscal totalisers, managerial reports or payment
// forms; an empty name is an unused position.
struct stScenarioEntry {
  std::string sName;
  int32_t iCounter = 0;  // CON or CER
  int64_t llValue = 0;
  int64_t llKind = 0;    // non-fiscal kind, 0 to 3 (generation 4)
  bool bLinked = false;  // payment form that accepts a linked credit or debit voucher
};

struct stReportScenario {
  bool bReduction = false;
  int32_t iMovementDate = 0;

  // Running counters of the parser (iCrz as the parser holds it, before the report).
  int32_t iCoo = 0, iCrz = 0, iCro = 0, iGnf = 0, iCcf = 0, iGrg = 0, iCfd = 0, iCdc = 0;
  int32_t iNfc = 0, iCfc = 0, iCer = 0, iNextCoo = 0, iLastFiscalCoo = 0;
  int32_t iCfcGeneral = 0, iSbAttempts = 0;  // generation 4

  int64_t llGrandTotal = 0, llGrossSales = 0;
  int64_t llIcmsCancel = 0, llIcmsDiscount = 0, llIcmsSurcharge = 0;
  int64_t llIssqnTotal = 0, llIssqnCancel = 0, llIssqnDiscount = 0, llIssqnSurcharge = 0;
  int64_t llNonFiscalSurcharge = 0, llNonFiscalDiscount = 0, llNonFiscalCancel = 0;
  int64_t llChangeTotal = 0;
  bool bIssqnDiscountAllowed = false;
  std::string sIe;  // state registration
  std::string sIm;  // municipal registration

  std::vector<stScenarioTax> taxTable;
  // F1, I1, N1, F2, I2, N2, F3, I3, N3 and FS1 .. NS3; the default and generation 3 records
  // keep the first three.
  int64_t allIcmsUntaxed[9] = {};
  int64_t allIssqnUntaxed[9] = {};
  uint8_t abUntaxedShown[12] = {};  // I2, F2, N2, IS2, FS2, NS2, I3, F3, N3, IS3, FS3, NS3

  std::vector<stScenarioEntry> nonFiscal;  // by position in the printer's table
  std::vector<stScenarioEntry> reports;
  std::vector<stScenarioEntry> payments;

  int32_t iCcdNotIssued = 0, iFiscalDocSeconds = 0, iOperatingSeconds = 0;
  int32_t iReductionsLeft = 0, iMfdRemaining = 0;
  std::string sMfdSerial;
  std::string sCurrencySymbol = "R$";
  uint8_t cReportFlags = 0;  // the report's flag byte (bit 6 with no currency symbol: plain)
};

stReportTotals BuildReportTotals(const stReportScenario& scenario);
stReportTotals3 BuildReportTotals3(const stReportScenario& scenario);
stReportTotals4 BuildReportTotals4(const stReportScenario& scenario);

}  // namespace norvane::test
