/*
 * Computes the report totals expected for a scenario in three record layouts: default, generation
 * 3 and generation 4. Each Build function clears its record, lets a counter function fill the
 * indexed counter array, and passes the record to FillCommon for amounts, tax, name tables and
 * times. FillCommon is a template, so the layouts share one set of rules and differ through the
 * table sizes passed in and the compile-time branches for stReportTotals4. Unused slots are left
 * untouched, so the clearing must come first.
 */
#include "support/report_totals_builder.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace norvane::test {

namespace {

// 99 hours, 59 minutes and 59 seconds: 99 * 3600 + 59 * 60 + 59.
constexpr int kOperatingSecondsMax = 359999;
// Rates are in hundredths of a percent: 1800 stands for 18.00%, and 10000 for the whole base.
constexpr int64_t kRateScale = 10000;
constexpr uint8_t kPlainFlag = 0x40;
constexpr size_t kTaxTableWalked = 20;   // default and generation 3
constexpr size_t kTaxTableWalked4 = 60;
constexpr size_t kTableWalked = 20;      // non-fiscal totalisers and reports, before generation 4
constexpr size_t kTableWalked4 = 30;
constexpr size_t kPaymentsWalked = 20;

// N is deduced from the array, so the limit follows the field's size. At most N - 1 bytes are
// copied and the rest is zero, which keeps the text terminated however long the name is.
template <size_t N>
void CopyName(char (&acSlot)[N], const std::string& sName) {
  std::memset(acSlot, 0, N);
  std::memcpy(acSlot, sName.data(), std::min(sName.size(), N - 1));
}

void FillCounters(stReportTotals& totals, const stReportScenario& s) {
  int32_t* pi = totals.aiCounters;
  pi[kTotalsCooA] = s.iCoo;
  // The record holds one less than the scenario's CRZ: 5 is stored as 4. FillCountersBC does the
  // same.
  pi[kTotalsCrzA] = s.iCrz - 1;
  pi[kTotalsCroA] = s.iCro;
  pi[kTotalsGnfA] = s.iGnf;
  pi[kTotalsCdcA] = s.iCdc;
  pi[kTotalsNfcA] = s.iNfc;
  pi[kTotalsGrgA] = s.iGrg;
  pi[kTotalsCcfA] = s.iCcf;
  pi[kTotalsCfcA] = s.iCfc;
  pi[kTotalsCfdA] = s.iCfd;
  pi[kTotalsCerA] = s.iCer;
  // Counters are stored by table position, gaps included, whereas FillCommon packs the named
  // reports together. An unnamed entry therefore still has its counter here.
  for (size_t i = 0; i < s.reports.size() && i < kTableWalked; ++i) {
    pi[kTotalsReportCerA + static_cast<int>(i)] = s.reports[i].iCounter;
  }
  pi[kTotalsNextCooA] = s.iNextCoo;
  pi[kTotalsLastFiscalCooA] = s.iLastFiscalCoo;
}

// Serves generations 3 and 4, whose counters sit at other indexes than in the default record. The
// branch at the end is compiled for generation 4 only, so the two extra counters are never written
// to a generation 3 record.
template <typename tTotals>
void FillCountersBC(tTotals& totals, const stReportScenario& s) {
  int32_t* pi = totals.aiCounters;
  pi[kTotalsCooBC] = s.iCoo;
  pi[kTotalsCrzBC] = s.iCrz - 1;
  pi[kTotalsCroBC] = s.iCro;
  pi[kTotalsGnfBC] = s.iGnf;
  pi[kTotalsCcfBC] = s.iCcf;
  pi[kTotalsGrgBC] = s.iGrg;
  pi[kTotalsCfdBC] = s.iCfd;
  pi[kTotalsCdcBC] = s.iCdc;
  pi[kTotalsNfcBC] = s.iNfc;
  pi[kTotalsCfcBC] = s.iCfc;
  pi[kTotalsCerBC] = s.iCer;
  pi[kTotalsNextCooBC] = s.iNextCoo;
  pi[kTotalsLastFiscalCooBC] = s.iLastFiscalCoo;
  if constexpr (std::is_same_v<tTotals, stReportTotals4>) {
    pi[kTotalsCfcGeneralC] = s.iCfcGeneral;
    pi[kTotalsSbAttemptsC] = s.iSbAttempts;
  }
}

// What the three records share; nTaxWalked and nTableWalked are the generation's table sizes.
template <typename tTotals>
void FillCommon(tTotals& t, const stReportScenario& s, size_t nTaxWalked, size_t nTableWalked) {
  t.llGrandTotal = s.llGrandTotal;
  t.llGrossSales = s.llGrossSales;
  t.llIcmsCancel = s.llIcmsCancel;
  t.llIcmsDiscount = s.llIcmsDiscount;
  t.llIssqnTotal = s.llIssqnTotal;
  t.llIssqnCancel = s.llIssqnCancel;
  t.llIssqnDiscount = s.llIssqnDiscount;
  t.llIcmsSurcharge = s.llIcmsSurcharge;
  t.llIssqnSurcharge = s.llIssqnSurcharge;
  t.llNonFiscalSurcharge = s.llNonFiscalSurcharge;
  t.llNonFiscalDiscount = s.llNonFiscalDiscount;
  t.llNonFiscalCancel = s.llNonFiscalCancel;
  t.llChangeTotal = s.llChangeTotal;
  // Surcharges and non-fiscal amounts play no part. Gross 10000, ICMS cancel 500 and discount 200,
  // ISSQN total 1000, cancel 100 and discount 50 leave 8150.
  t.llNetSales = t.llGrossSales - t.llIcmsCancel - t.llIcmsDiscount - t.llIssqnTotal -
                 t.llIssqnCancel - t.llIssqnDiscount;
  t.bIssqnDiscountAllowed = s.bIssqnDiscountAllowed ? 1 : 0;

  // Tax totalisers: the table up to its first entry without a kind; a 19th or later totaliser
  // of one kind has no room in the default and generation 3 records and is dropped.
  size_t nIcms = 0;
  size_t nIssqn = 0;
  // The limit counts table positions, not stored rates, so skipped entries use it up too.
  for (size_t i = 0; i < s.taxTable.size() && i < nTaxWalked; ++i) {
    const stScenarioTax& tax = s.taxTable[i];
    if (tax.cKind == 0) break;
    // The default and generation 3 parsers leave out a rate of 0 with nothing booked, which
    // would read as the end of its list.
    if constexpr (!std::is_same_v<tTotals, stReportTotals4>) {
      if (tax.iRate == 0 && tax.llBase == 0) continue;
    }
    // The product is formed in 128 bits because base times rate can exceed int64_t before the
    // division. The division drops the fraction: base 999 at rate 1800 gives 1798200 / 10000,
    // stored as 179.
    int64_t llTax =
        static_cast<int64_t>(static_cast<__int128>(tax.llBase) * tax.iRate / kRateScale);
    // Each kind has its own index, so mixed 'T' and 'S' entries end up in two gapless lists in
    // table order. An entry of another kind is passed over.
    if (tax.cKind == 'T' && nIcms < std::size(t.aiIcmsRate)) {
      t.aiIcmsRate[nIcms] = tax.iRate;
      t.allIcmsBase[nIcms] = tax.llBase;
      t.allIcmsTax[nIcms] = llTax;
      ++nIcms;
    } else if (tax.cKind == 'S' && nIssqn < std::size(t.aiIssqnRate)) {
      t.aiIssqnRate[nIssqn] = tax.iRate;
      t.allIssqnBase[nIssqn] = tax.llBase;
      t.allIssqnTax[nIssqn] = llTax;
      ++nIssqn;
    }
  }
  // The counts come from the destination arrays, so the scenario's arrays must be at least as
  // long.
  std::copy_n(s.allIcmsUntaxed, std::size(t.allIcmsUntaxed), t.allIcmsUntaxed);
  std::copy_n(s.allIssqnUntaxed, std::size(t.allIssqnUntaxed), t.allIssqnUntaxed);
  if constexpr (std::is_same_v<tTotals, stReportTotals4>) {
    // Generation 4 keeps rates of 0 with nothing booked, so a zero rate does not end its lists;
    // these counts give their length.
    t.iIcmsCount = static_cast<int32_t>(nIcms);
    t.iIssqnCount = static_cast<int32_t>(nIssqn);
    std::copy_n(s.abUntaxedShown, std::size(t.abUntaxedShown), t.abUntaxedShown);
  }

  // Named entries are packed from slot 0 while the number keeps the table position: names "A", ""
  // and "B" fill slots 0 and 1 with numbers 1 and 3. Reports and payments below work the same way,
  // each restarting at slot 0.
  size_t nSlot = 0;
  for (size_t i = 0; i < s.nonFiscal.size() && i < nTableWalked; ++i) {
    const stScenarioEntry& entry = s.nonFiscal[i];
    if (entry.sName.empty()) continue;
    t.aiNonFiscalNumber[nSlot] = static_cast<int32_t>(i + 1);
    CopyName(t.aszNonFiscalName[nSlot], entry.sName);
    t.aiNonFiscalCon[nSlot] = entry.iCounter;
    t.allNonFiscalValue[nSlot] = entry.llValue;
    if constexpr (std::is_same_v<tTotals, stReportTotals4>) {
      t.allNonFiscalKind[nSlot] = entry.llKind;
    }
    ++nSlot;
  }
  nSlot = 0;
  for (size_t i = 0; i < s.reports.size() && i < nTableWalked; ++i) {
    const stScenarioEntry& entry = s.reports[i];
    if (entry.sName.empty()) continue;
    t.aiReportNumber[nSlot] = static_cast<int32_t>(i + 1);
    CopyName(t.aszReportName[nSlot], entry.sName);
    t.aiReportCer[nSlot] = entry.iCounter;
    ++nSlot;
  }
  nSlot = 0;
  // The payment limit is the same for all three records, unlike the two tables above.
  for (size_t i = 0; i < s.payments.size() && i < kPaymentsWalked; ++i) {
    const stScenarioEntry& entry = s.payments[i];
    if (entry.sName.empty()) continue;
    t.aiPaymentNumber[nSlot] = static_cast<int32_t>(i + 1);
    CopyName(t.aszPaymentName[nSlot], entry.sName);
    t.aiPaymentLinked[nSlot] = entry.bLinked ? 1 : 0;
    t.allPaymentValue[nSlot] = entry.llValue;
    ++nSlot;
  }

  t.iCcdNotIssued = s.iCcdNotIssued;
  t.iFiscalDocSeconds = s.iFiscalDocSeconds;
  // Caps longer times: 400000 seconds are stored as 359999.
  t.iOperatingSeconds = std::min(s.iOperatingSeconds, kOperatingSecondsMax);
  t.iReductionsLeft = s.iReductionsLeft;
  CopyName(t.aszMfdSerial[0], s.sMfdSerial);

  t.bIssqnShown = s.sIm.empty() ? 0 : 1;
  // Outside a reduction the date keeps the 0 from the initial clearing.
  if (s.bReduction) t.iMovementDate = s.iMovementDate;
}

}  // namespace

stReportTotals BuildReportTotals(const stReportScenario& scenario) {
  stReportTotals totals;
  // Clears padding as well as fields, which matters if records are compared byte by byte.
  std::memset(&totals, 0, sizeof totals);
  FillCounters(totals, scenario);
  FillCommon(totals, scenario, kTaxTableWalked, kTableWalked);
  return totals;
}

stReportTotals3 BuildReportTotals3(const stReportScenario& scenario) {
  stReportTotals3 totals;
  std::memset(&totals, 0, sizeof totals);
  FillCountersBC(totals, scenario);
  FillCommon(totals, scenario, kTaxTableWalked, kTableWalked);
  return totals;
}

// Uses the larger table limits and then sets three fields that FillCommon does not touch, as they
// are filled for this generation alone.
stReportTotals4 BuildReportTotals4(const stReportScenario& scenario) {
  stReportTotals4 totals;
  std::memset(&totals, 0, sizeof totals);
  FillCountersBC(totals, scenario);
  FillCommon(totals, scenario, kTaxTableWalked4, kTableWalked4);
  totals.iMfdRemaining = scenario.iMfdRemaining;
  totals.bIcmsShown = scenario.sIe.empty() ? 0 : 1;
  // Set only when three conditions meet: the report is not a reduction, the currency symbol is
  // empty, and the plain bit is on in cReportFlags. A reduction with an empty symbol still gives
  // 0.
  totals.bNoCurrencySymbol =
      !scenario.bReduction && scenario.sCurrencySymbol.empty() &&
              (scenario.cReportFlags & kPlainFlag) != 0
          ? 1
          : 0;
  return totals;
}

}  // namespace norvane::test
