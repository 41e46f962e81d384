/*
 * Pins down the layout of three report-totals records and the values that the test builders put
 * into them. Field order is checked at run time through offsets, while list capacities and a few
 * exact types are checked at compile time, so a changed array size stops the build. The remaining
 * tests fill a scenario, pass it to one or more builders and compare fields of the returned
 * record. Each test makes its own scenario, so the tests share no state and can run in any order.
 */
#include "writers/report_totals.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "support/report_totals_builder.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::stReportScenario;

// Offsets of the fields shared by the three records, in the record's order.
#define NORVANE_SHARED_OFFSETS(T)                                                              \
  offsetof(T, aiCounters), offsetof(T, iMovementDate), offsetof(T, llGrandTotal),             \
      offsetof(T, llGrossSales), offsetof(T, llIcmsCancel), offsetof(T, llIcmsDiscount),      \
      offsetof(T, llIssqnTotal), offsetof(T, llIssqnCancel), offsetof(T, llIssqnDiscount),    \
      offsetof(T, bIssqnDiscountAllowed), offsetof(T, bIssqnShown), offsetof(T, llNetSales),  \
      offsetof(T, llIcmsSurcharge), offsetof(T, llIssqnSurcharge), offsetof(T, aiIcmsRate),   \
      offsetof(T, allIcmsBase), offsetof(T, allIcmsTax), offsetof(T, allIcmsUntaxed),         \
      offsetof(T, aiIssqnRate), offsetof(T, allIssqnBase), offsetof(T, allIssqnTax),          \
      offsetof(T, allIssqnUntaxed), offsetof(T, aiNonFiscalNumber),                           \
      offsetof(T, aszNonFiscalName), offsetof(T, aiNonFiscalCon),                             \
      offsetof(T, allNonFiscalValue), offsetof(T, llNonFiscalSurcharge),                      \
      offsetof(T, llNonFiscalDiscount), offsetof(T, llNonFiscalCancel),                       \
      offsetof(T, aiReportNumber), offsetof(T, aszReportName), offsetof(T, aiReportCer),      \
      offsetof(T, aiPaymentNumber), offsetof(T, aszPaymentName), offsetof(T, aiPaymentLinked), \
      offsetof(T, allPaymentValue), offsetof(T, llChangeTotal), offsetof(T, iCcdNotIssued),   \
      offsetof(T, iFiscalDocSeconds), offsetof(T, iOperatingSeconds),                         \
      offsetof(T, iReductionsLeft), offsetof(T, aszMfdSerial)

// Strictly increasing: two equal offsets fail as well. Starting at 1 keeps `i - 1` from wrapping
// below zero, and a list of no or one offset passes.
bool bIncreasing(const std::vector<size_t>& offsets) {
  for (size_t i = 1; i < offsets.size(); ++i) {
    if (offsets[i] <= offsets[i - 1]) return false;
  }
  return true;
}

// Each record is compared with itself, so the same field may lie at different offsets in the three
// records; just the order has to agree. Moving a field in a record without moving it in the
// macro's list fails here.
TEST(ReportTotalsRecord, FieldsStandInTheirOrder) {
  EXPECT_TRUE(bIncreasing({NORVANE_SHARED_OFFSETS(stReportTotals)}));
  EXPECT_TRUE(bIncreasing({NORVANE_SHARED_OFFSETS(stReportTotals3)}));
  // The fields this record has beyond the shared ones continue the same list, so the first of them
  // must also lie after `aszMfdSerial`.
  EXPECT_TRUE(bIncreasing(
      {NORVANE_SHARED_OFFSETS(stReportTotals4), offsetof(stReportTotals4, iMfdRemaining),
       offsetof(stReportTotals4, abUntaxedShown), offsetof(stReportTotals4, allNonFiscalKind),
       offsetof(stReportTotals4, bNoCurrencySymbol), offsetof(stReportTotals4, iIcmsCount),
       offsetof(stReportTotals4, iIssqnCount), offsetof(stReportTotals4, bIcmsShown)}));
}

// The capacities of the lists.
static_assert(std::extent_v<decltype(stReportTotals::aiCounters)> == 34);
// The counter list has a different length in each record, which is why an index meant for one
// record must not be used on another.
static_assert(std::extent_v<decltype(stReportTotals3::aiCounters)> == 33);
static_assert(std::extent_v<decltype(stReportTotals4::aiCounters)> == 35);
static_assert(std::extent_v<decltype(stReportTotals::aiIcmsRate)> == 18);
static_assert(std::extent_v<decltype(stReportTotals3::allIssqnTax)> == 18);
static_assert(std::extent_v<decltype(stReportTotals4::aiIcmsRate)> == 60);
static_assert(std::extent_v<decltype(stReportTotals4::allIssqnBase)> == 60);
static_assert(std::extent_v<decltype(stReportTotals::allIcmsUntaxed)> == 3);
static_assert(std::extent_v<decltype(stReportTotals4::allIcmsUntaxed)> == 9);
static_assert(std::extent_v<decltype(stReportTotals4::allIssqnUntaxed)> == 9);
// `sizeof` covers the whole two-dimensional array, so the product reads as entries times bytes per
// name, the closing NUL included.
static_assert(sizeof stReportTotals::aszNonFiscalName == 20 * 16);
static_assert(sizeof stReportTotals4::aszNonFiscalName == 30 * 16);
static_assert(sizeof stReportTotals::aszReportName == 20 * 16);
static_assert(sizeof stReportTotals4::aszReportName == 30 * 32);
static_assert(sizeof stReportTotals4::aszPaymentName == 20 * 16);
static_assert(sizeof stReportTotals::aszMfdSerial == 15 * 32);
static_assert(std::extent_v<decltype(stReportTotals4::abUntaxedShown)> == 12);
static_assert(std::extent_v<decltype(stReportTotals4::allNonFiscalKind)> == 30);
// `std::extent_v` says nothing about the element type, so these two compare the exact declared
// type, width included.
static_assert(std::is_same_v<decltype(stReportTotals4::bIcmsShown), uint8_t>);
static_assert(std::is_same_v<decltype(stReportTotals::aiPaymentLinked), int32_t[20]>);

// --- The test builder fills a record as a parser does ---

TEST(ReportTotalsBuilder, CountersAreCopiedWithTheZCounterLessOne) {
  // Every counter gets a different value, so one copied into the wrong slot shows up.
  stReportScenario s;
  s.iCoo = 11;
  s.iCrz = 22;
  s.iCro = 33;
  s.iGnf = 44;
  s.iCcf = 55;
  s.iCfcGeneral = 66;
  // The empty middle report keeps its place here: the third report's 9 is expected at offset 2,
  // not moved up to offset 1.
  s.reports = {{"GERAL", 7}, {}, {"VENDAS", 9}};
  stReportTotals a = test::BuildReportTotals(s);
  stReportTotals3 b = test::BuildReportTotals3(s);
  stReportTotals4 c = test::BuildReportTotals4(s);
  EXPECT_EQ(a.aiCounters[kTotalsCooA], 11);
  EXPECT_EQ(a.aiCounters[kTotalsCrzA], 21);
  EXPECT_EQ(a.aiCounters[kTotalsCroA], 33);
  EXPECT_EQ(a.aiCounters[kTotalsGnfA], 44);
  EXPECT_EQ(a.aiCounters[kTotalsCcfA], 55);
  // The CER of each report by its position in the printer's table.
  EXPECT_EQ(a.aiCounters[kTotalsReportCerA], 7);
  EXPECT_EQ(a.aiCounters[kTotalsReportCerA + 2], 9);
  // These two records share one set of counter indexes, so one loop over pointers to their arrays
  // checks both.
  for (const int32_t* pi : {b.aiCounters, c.aiCounters}) {
    EXPECT_EQ(pi[kTotalsCooBC], 11);
    EXPECT_EQ(pi[kTotalsCrzBC], 21);
    EXPECT_EQ(pi[kTotalsCroBC], 33);
    EXPECT_EQ(pi[kTotalsGnfBC], 44);
    EXPECT_EQ(pi[kTotalsCcfBC], 55);
  }
  EXPECT_EQ(c.aiCounters[kTotalsCfcGeneralC], 66);
}

// The zero kind in third place ends the walk, so the 1200 rate behind it must not reach the
// record. T and S entries fill separate lists, each from index 0. Tax is base times rate over
// 10000: 1000 * 1800 gives 180, and -1999 * 500 gives -99.95, kept as -99.
TEST(ReportTotalsBuilder, TaxTableEndsAtItsFirstEntryWithoutKind) {
  stReportScenario s;
  s.taxTable = {{'T', 1800, 1000}, {'S', 500, -1999}, {0, 0, 0}, {'T', 1200, 5000}};
  stReportTotals a = test::BuildReportTotals(s);
  EXPECT_EQ(a.aiIcmsRate[0], 1800);
  EXPECT_EQ(a.allIcmsTax[0], 180);
  EXPECT_EQ(a.aiIcmsRate[1], 0);
  EXPECT_EQ(a.aiIssqnRate[0], 500);
  EXPECT_EQ(a.allIssqnTax[0], -99);  // truncated toward zero
  // With its kind changed to T, the second entry now follows the first in the ICMS list, at index
  // 1: -1999 * 1800 / 10000 is -359.82, cut to -359.
  s.taxTable[1] = {'T', 1800, -1999};
  EXPECT_EQ(test::BuildReportTotals4(s).allIcmsTax[1], -359);
}

TEST(ReportTotalsBuilder, TaxTotalisersBeyondTheRecordsRoomAreDropped) {
  stReportScenario s;
  // Twenty T entries exceed the 18 places of the first record. The last one kept has rate 100 * 18
  // = 1800, and the ISSQN rates must stay zero, showing that nothing spilled over.
  for (int i = 0; i < 20; ++i) s.taxTable.push_back({'T', 100 * (i + 1), 1000});
  stReportTotals a = test::BuildReportTotals(s);
  EXPECT_EQ(a.aiIcmsRate[17], 1800);
  EXPECT_EQ(a.aiIssqnRate[0], 0);
  // The table now has 80 entries, of which the first 60 count: 20 of kind T, then 40 of kind S.
  for (int i = 0; i < 60; ++i) s.taxTable.push_back({'S', 5, 1000});
  stReportTotals4 c = test::BuildReportTotals4(s);
  EXPECT_EQ(c.iIcmsCount, 20);
  EXPECT_EQ(c.iIssqnCount, 40);  // the table walked has 60 entries
}

TEST(ReportTotalsBuilder, ListsArePackedWithThePrintersNumbers) {
  stReportScenario s;
  // The empty second payment is skipped in the record, but the third keeps its number 3 although
  // it moves up to index 1.
  s.payments = {{"DINHEIRO", 0, 100}, {}, {"CARTAO", 0, 200, 0, true}};
  s.nonFiscal = {{"TWENTY CHARACTERS 20", 1, 5, 3}};
  s.reports = {{std::string(40, 'R'), 2}};
  stReportTotals a = test::BuildReportTotals(s);
  EXPECT_EQ(a.aiPaymentNumber[0], 1);
  EXPECT_STREQ(a.aszPaymentName[0], "DINHEIRO");
  EXPECT_EQ(a.aiPaymentNumber[1], 3);
  EXPECT_EQ(a.aiPaymentLinked[1], 1);
  EXPECT_EQ(a.allPaymentValue[1], 200);
  EXPECT_EQ(a.aszPaymentName[2][0], '\0');
  // Names are cut to leave room for the NUL: 15 characters fit in 16 bytes, and 31 in the 32-byte
  // report names of the larger record.
  EXPECT_STREQ(a.aszNonFiscalName[0], "TWENTY CHARACTE");
  EXPECT_EQ(std::string(a.aszReportName[0]), std::string(15, 'R'));
  stReportTotals4 c = test::BuildReportTotals4(s);
  EXPECT_EQ(std::string(c.aszReportName[0]), std::string(31, 'R'));
  EXPECT_EQ(c.allNonFiscalKind[0], 3);
}

TEST(ReportTotalsBuilder, DayFiguresOfTheReport) {
  stReportScenario s;
  s.llGrossSales = 10000;
  s.llIcmsCancel = 100;
  s.llIcmsDiscount = 200;
  s.llIssqnTotal = 300;
  s.llIssqnCancel = 400;
  s.llIssqnDiscount = 500;
  s.iOperatingSeconds = 400000;
  s.sMfdSerial = std::string(40, 'S');
  s.iMovementDate = 8836;
  stReportTotals a = test::BuildReportTotals(s);
  // Cancellations, discounts and the ISSQN total all come off the gross: 10000 - 100 - 200 - 300 -
  // 400 - 500 = 8500.
  EXPECT_EQ(a.llNetSales, 8500);
  // 400000 is capped at 359999, one second short of 100 hours.
  EXPECT_EQ(a.iOperatingSeconds, 359999);
  EXPECT_EQ(std::string(a.aszMfdSerial[0]), std::string(31, 'S'));
  // The cut serial must not run on into the next entry of the list.
  EXPECT_EQ(a.aszMfdSerial[1][0], '\0');
  EXPECT_EQ(a.iMovementDate, 0);  // a reading has no movement date
  EXPECT_EQ(a.bIssqnShown, 0);
  s.bReduction = true;
  s.sIm = "123";
  a = test::BuildReportTotals(s);
  EXPECT_EQ(a.iMovementDate, 8836);
  EXPECT_EQ(a.bIssqnShown, 1);
}

// The flag needs three things at once: a reading, no currency symbol and bit 0x40 set. The first
// case meets them all, and each other case breaks exactly one; 0xBF has every bit except 0x40, so
// no other bit may stand in for it.
TEST(ReportTotalsBuilder, PlainHeadingsOnlyForAReadingWithoutCurrencySymbol) {
  struct stCase {
    bool bReduction;
    const char* szSymbol;
    uint8_t cFlags;
    uint8_t bExpected;
  } cases[] = {
      {false, "", 0x40, 1}, {false, "", 0xBF, 0}, {false, "R$", 0x40, 0}, {true, "", 0x40, 0},
  };
  for (const stCase& c : cases) {
    stReportScenario s;
    s.bReduction = c.bReduction;
    s.sCurrencySymbol = c.szSymbol;
    s.cReportFlags = c.cFlags;
    EXPECT_EQ(test::BuildReportTotals4(s).bNoCurrencySymbol, c.bExpected)
        << c.bReduction << " [" << c.szSymbol << "] " << int{c.cFlags};
  }
}

}  // namespace
}  // namespace norvane
