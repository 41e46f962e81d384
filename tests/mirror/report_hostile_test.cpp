/*
 * Fills report records with the worst values a damaged dump could hold and checks that the three
 * body layouts still print whole tables in lines of fixed width. MakeHostile builds the record,
 * Rendered runs a renderer on a fresh writer, and the tests count or pick the captured lines by
 * their prefix. Two tests run each pairing of gross sales (0 or -1) with the reduction flag; the
 * other two pin the limit at which sums and a tax stop. The fixture keeps a fake environment in
 * place while a test runs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "mirror/report_scenarios.h"
#include "support/fake_env.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::LineStarting;
using test::Lines;

constexpr int64_t kMostNegative = INT64_MIN;
// INT64_MIN read as hundredths. It takes 21 characters with sign and comma, and the padding in the
// expected lines below is worked out from that length.
constexpr const char* kMostNegativeText = "-92233720368547758,08";

// A record as a damaged dump could leave it: every name slot full with no terminator, every
// amount negative (the most negative one where a sum could pass 64 bits), every counter, rate
// and time at its most negative, counts of 200 and flags of 0xFF.
template <typename tTotals>
void MakeHostile(tTotals& t, int64_t llGrossSales) {
  // Has to come first, as it overwrites the whole record. Signed integers that no later line
  // assigns stay at -1.
  std::memset(&t, 0xFF, sizeof t);
  for (int32_t& i : t.aiCounters) i = INT32_MIN;
  t.llGrandTotal = t.llIcmsCancel = t.llIcmsDiscount = -1;
  t.llIssqnTotal = t.llIssqnCancel = t.llIssqnDiscount = t.llNetSales = kMostNegative;
  t.llIcmsSurcharge = t.llIssqnSurcharge = -150;
  t.llGrossSales = llGrossSales;
  for (int32_t& i : t.aiIcmsRate) i = INT32_MIN;
  for (int64_t& ll : t.allIcmsBase) ll = kMostNegative;
  for (int64_t& ll : t.allIcmsTax) ll = kMostNegative;
  for (int32_t& i : t.aiIssqnRate) i = INT32_MIN;
  for (int64_t& ll : t.allIssqnBase) ll = kMostNegative;
  for (int64_t& ll : t.allIssqnTax) ll = kMostNegative;
  for (int64_t& ll : t.allIcmsUntaxed) ll = kMostNegative;
  for (int64_t& ll : t.allIssqnUntaxed) ll = kMostNegative;
  for (int32_t& i : t.aiNonFiscalNumber) i = INT32_MIN;
  // sizeof spans the whole array, last byte included, so no slot keeps a terminator. Each table
  // gets its own letter, which lets the tests tell its lines apart.
  std::memset(t.aszNonFiscalName, 'N', sizeof t.aszNonFiscalName);
  for (int32_t& i : t.aiNonFiscalCon) i = INT32_MIN;
  for (int64_t& ll : t.allNonFiscalValue) ll = kMostNegative;
  for (int32_t& i : t.aiReportNumber) i = INT32_MIN;
  std::memset(t.aszReportName, 'R', sizeof t.aszReportName);
  for (int32_t& i : t.aiReportCer) i = INT32_MIN;
  for (int32_t& i : t.aiPaymentNumber) i = INT32_MIN;
  std::memset(t.aszPaymentName, 'P', sizeof t.aszPaymentName);
  for (int64_t& ll : t.allPaymentValue) ll = kMostNegative;
  t.llNonFiscalSurcharge = t.llNonFiscalDiscount = t.llNonFiscalCancel = t.llChangeTotal =
      kMostNegative;
  t.iCcdNotIssued = t.iFiscalDocSeconds = t.iOperatingSeconds = t.iReductionsLeft = INT32_MIN;
  std::memset(t.aszMfdSerial, 'S', sizeof t.aszMfdSerial);
  // Works because the type of t is a template parameter: a record without iIcmsCount skips the
  // block instead of failing to compile. Only that field is probed, so a record that has it needs
  // the other two as well.
  if constexpr (requires { t.iIcmsCount; }) {
    t.iIcmsCount = 200;
    t.iIssqnCount = 200;
    t.iMfdRemaining = INT32_MIN;
  }
}

class MirrorReportHostileTest : public ::testing::Test {
 protected:
  // m_env is declared before m_scoped, so it is already built when its address is taken here and
  // is destroyed after m_scoped. Keep the members in that order.
  MirrorReportHostileTest() : m_scoped(&m_env) {}

  // Every line exactly as wide as the layout.
  static void ExpectWidth(const Lines& lines, size_t nWidth, const std::string& sCase) {
    // Without this an empty rendering would pass, since the loop would check nothing. A fatal
    // assertion leaves only this helper; the calling test goes on.
    ASSERT_FALSE(lines.empty()) << sCase;
    for (const std::string& sLine : lines) {
      // size() counts bytes, which equals columns because accented letters are single bytes here,
      // such as \xE3.
      EXPECT_EQ(sLine.size(), nWidth) << sCase << ": [" << sLine << "]";
    }
  }

  static size_t Count(const Lines& lines, const std::string& sPrefix) {
    size_t n = 0;
    // rfind from position 0 can match only at the start of the line, so this is a prefix test that
    // never scans further.
    for (const std::string& sLine : lines) n += sLine.rfind(sPrefix, 0) == 0 ? 1 : 0;
    return n;
  }

  test::CFakeEnv m_env;
  test::CScopedEnv m_scoped;
};

TEST_F(MirrorReportHostileTest, LayoutsAAndBStayInTheirRecordAndWidth) {
  for (int64_t llGross : {int64_t{0}, int64_t{-1}}) {
    for (int iReduction : {0, 1}) {
      stReportTotals a;
      MakeHostile(a, llGross);
      stReportTotals3 b;
      MakeHostile(b, llGross);
      Lines linesA =
          test::Rendered([&](CMirrorWriter& m) { RenderReportBodyA(m, a, iReduction); });
      Lines linesB =
          test::Rendered([&](CMirrorWriter& m) { RenderReportBodyB(m, b, iReduction); });
      std::string sCase = "gross " + std::to_string(llGross) + " reduction " +
                          std::to_string(iReduction);
      ExpectWidth(linesA, 56, "A " + sCase);
      ExpectWidth(linesB, 56, "B " + sCase);
      for (const Lines* pLines : {&linesA, &linesB}) {
        // Full lists, names cut to their slots, numbers without a sign.
        EXPECT_EQ(Count(*pLines, "T-21474836,48%"), 18u) << sCase;
        EXPECT_EQ(Count(*pLines, "S-21474836,48%"), 18u) << sCase;
        // INT32_MIN is -2147483648, of which the number column shows the last two digits, 48. The
        // blank after the 15 letters proves the cut: a longer name would put another N there.
        EXPECT_EQ(Count(*pLines, "48   " + std::string(15, 'N') + " "), 20u) << sCase;
        EXPECT_EQ(Count(*pLines, "48   " + std::string(15, 'R') + " "), 20u) << sCase;
        EXPECT_EQ(Count(*pLines, "48   " + std::string(15, 'P') + " (V)"), 20u) << sCase;
        EXPECT_EQ(Count(*pLines, "N\xFAmero s\xE9rie MFD:"), 15u) << sCase;
      }
    }
  }
}

// Sums of the most negative amounts print at the 64-bit limit instead of wrapping.
TEST_F(MirrorReportHostileTest, TotalsPastSixtyFourBitsStopAtTheLimit) {
  stReportTotals a;
  MakeHostile(a, -1);
  Lines lines = test::ReadingA(a);
  // Two amounts of INT64_MIN added in plain 64-bit arithmetic would already wrap to 0. Width
  // check: 11 for the label, 3 blanks and two amounts of 21 make 56.
  EXPECT_EQ(LineStarting(lines, "Total ICMS:"),
            std::string("Total ICMS:") + std::string(3, ' ') + kMostNegativeText +
                kMostNegativeText);
  EXPECT_EQ(LineStarting(lines, "Total Oper N\xE3o-Fiscais"),
            std::string("Total Oper N\xE3o-Fiscais") + std::string(13, ' ') + kMostNegativeText);
}

TEST_F(MirrorReportHostileTest, LayoutCStaysInItsRecordAndWidth) {
  for (int64_t llGross : {int64_t{0}, int64_t{-1}}) {
    for (int iReduction : {0, 1}) {
      stReportTotals4 t;
      MakeHostile(t, llGross);
      Lines lines =
          test::Rendered([&](CMirrorWriter& m) { RenderReportBodyC(m, t, iReduction); });
      std::string sCase = "gross " + std::to_string(llGross) + " reduction " +
                          std::to_string(iReduction);
      ExpectWidth(lines, 57, "C " + sCase);
      // Counts of 200 stop at the 60 slots; kinds of -1 are listed as entries and withdrawals.
      EXPECT_EQ(Count(lines, "T-21474836,48%"), 60u) << sCase;
      EXPECT_EQ(Count(lines, "S-21474836,48%"), 60u) << sCase;
      EXPECT_EQ(Count(lines, "48   " + std::string(15, 'N') + " "), 60u) << sCase;
      // Report names keep 31 characters in this layout, against 15 in A and B.
      EXPECT_EQ(Count(lines, "48   " + std::string(31, 'R') + " "), 30u) << sCase;
      EXPECT_EQ(Count(lines, "48   " + std::string(15, 'P') + " (V)"), 20u) << sCase;
      for (const char* szLabel : {"F2 =", "F3 =", "I2 =", "I3 =", "N2 =", "N3 =", "FS2 =",
                                  "FS3 =", "IS2 =", "IS3 =", "NS2 =", "NS3 ="}) {
        EXPECT_EQ(Count(lines, szLabel), 1u) << sCase << " " << szLabel;
      }
    }
  }
}

// The product of the most negative base and rate passes 64 bits even after the division.
TEST_F(MirrorReportHostileTest, LayoutCTaxPastSixtyFourBitsStopsAtTheLimit) {
  stReportTotals4 t;
  MakeHostile(t, -1);
  // Replaces the count of 200, leaving one rate line to look at.
  t.iIcmsCount = 1;
  Lines lines = test::ReadingC(t);
  // Both factors are negative, so the tax is positive and stops at INT64_MAX, one hundredth below
  // the size of the base. 2^63 times 2^31 is 2^94, and dividing by 10000 still leaves about 2^80.
  // The line adds up to 14 + 21 + 2 + 20 = 57.
  EXPECT_EQ(LineStarting(lines, "T-21474836,48%"),
            std::string("T-21474836,48%") + kMostNegativeText + std::string(2, ' ') +
                "92233720368547758,07");
}

}  // namespace
}  // namespace norvane
