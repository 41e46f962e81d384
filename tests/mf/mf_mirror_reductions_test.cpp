// The reading's daily reductions: the walk per user, newest first, the section headers, the code
// slots of each line, the month and period totals of the reductions in range, by generation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <functional>
#include <type_traits>
#include <vector>

#include "frame/day_numbers.h"
#include "mf/mf_store.h"
#include "mf_mirror_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

uint32_t Day(int iYear, int iMonth, int iDay) {
  return static_cast<uint32_t>(llDaysFromCivil(iYear, iMonth, iDay) - llDaysFromCivil(2000, 1, 1));
}

stMfUser User(const std::string& sCnpj) {
  stMfUser u;
  u.sCnpj = sCnpj;
  u.gtWord = "ABCDEFGHIJ";
  return u;
}

stMfReduction Reduction(uint32_t uCrz, uint64_t llGross, std::vector<stMfRate> rates = {}) {
  stMfReduction r;
  r.uCrz = uCrz;
  r.uCoo = 10 * uCrz;
  r.iCooWidth = 2;
  r.uCro = 1;
  r.llGross = llGross;
  r.rates = std::move(rates);
  return r;
}

// The code of a slot as text (an eight-character code fills its slot without terminator).
template <size_t N>
std::string Code(const char (&slot)[N]) {
  return std::string(slot, strnlen(slot, N));
}

// The reading's records of a generation, read the same way whatever their layout.
struct stLine {
  int32_t iCrz, iCro, iCoo, iDay, iSeconds;
  char cMark;
  int64_t llGross;
  std::vector<std::string> codes;
  std::vector<int64_t> amounts;
  std::vector<int32_t> rates;  // totals only
  std::string sMonth;
  int32_t iYear = 0;
};

template <class T>
stLine LineOf(const T& r) {
  stLine l{};
  if constexpr (requires { r.iCrz; }) {
    l.iCrz = r.iCrz;
    l.iCro = r.iCro;
    l.iCoo = r.iCoo;
    l.iDay = r.iDay;
    l.iSeconds = r.iSeconds;
    l.cMark = r.cMark;
  }
  if constexpr (requires { r.iRate; }) l.rates.assign(std::begin(r.iRate), std::end(r.iRate));
  if constexpr (requires { r.szMonthName; }) {
    l.sMonth = Code(r.szMonthName);
    l.iYear = r.iYear;
  }
  l.llGross = r.llGrossSale;
  for (const auto& c : r.szTotalizerCode) l.codes.push_back(Code(c));
  l.amounts.assign(std::begin(r.llAmount), std::end(r.llAmount));
  return l;
}

class MfMirrorReductionsTest : public MfMirrorFixture {
 protected:
  bool b4() const { return m_eGen == BGen::Gen4; }
  // The nth record carried by an operation, in the generation's layout.
  stLine Line(size_t n) const {
    return b4() ? LineOf(Section<stLmfReductionC>("MirrorLmfReduction", n))
                : LineOf(Section<stLmfReduction>("MirrorLmfReduction", n));
  }
  stLine MonthAt(size_t n) const {
    return b4() ? LineOf(Section<stLmfMonthTotalC>("MirrorLmfMonthTotal", n))
                : LineOf(Section<stLmfMonthTotal>("MirrorLmfMonthTotal", n));
  }
  stLine PeriodAt(size_t n) const {
    return b4() ? LineOf(Section<stLmfPeriodTotalC>("MirrorLmfPeriodTotal", n))
                : LineOf(Section<stLmfPeriodTotal>("MirrorLmfPeriodTotal", n));
  }
  // The calls of the section, each without its record number.
  std::vector<std::string> SectionCalls() const {
    std::vector<std::string> out;
    for (const std::string& s : m_fan.Calls()) {
      if (s.rfind("MirrorLmfReduction", 0) != 0 && s.rfind("MirrorLmfMonthTotal", 0) != 0 &&
          s.rfind("MirrorLmfPeriodTotal", 0) != 0) {
        continue;
      }
      out.push_back(s.substr(0, s.find('#')));
    }
    return out;
  }
  // The range of the reading: CRZ from first to last.
  void AcceptCrz(int32_t lFirst, int32_t lLast) {
    m_fan.mirrorAccepts = [=](int32_t, int32_t lCrz, int32_t iBit) {
      EXPECT_EQ(iBit, 4);
      return lCrz >= lFirst && lCrz <= lLast ? 1 : 0;
    };
  }
};

std::string D(uint32_t uDay) { return std::to_string(uDay); }

TEST_F(MfMirrorReductionsTest, RangeWithoutReductionsGivesOneHeaderAndAZeroPeriodTotal) {
  for (BGen eGen : kMirrorGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    CMfScenario s(eGen);
    s.Add(User("11"), 10).Add(Reduction(1, 100), 11).Add(User("22"), 12).Add(Reduction(2, 200), 13).Marker();
    AcceptCrz(50, 60);
    ASSERT_EQ(Run(s), 0);
    EXPECT_EQ(Calls("MirrorLmfReductionsHeader"), std::vector<std::string>{"MirrorLmfReductionsHeader(2, 0)"});
    EXPECT_EQ(Calls("XmlLmfReductionsHeader"), std::vector<std::string>{"XmlLmfReductionsHeader(2, 0)"});
    ASSERT_EQ(Calls("MirrorLmfPeriodTotal").size(), 1u);
    const stLine p = PeriodAt(0);
    EXPECT_EQ(p.llGross, 0);
    for (size_t i = 0; i < p.amounts.size(); ++i) EXPECT_TRUE(p.amounts[i] == 0 && p.codes[i].empty()) << i;
    // Month totals come, each with the day and CRZ of a reduction outside the range.
    EXPECT_EQ(Calls("MirrorLmfMonthTotal").size(), 2u);
    EXPECT_EQ(MonthAt(0).llGross, 0);
  }
}

TEST_F(MfMirrorReductionsTest, WithoutUsersOrReductions) {
  for (BGen eGen : kMirrorGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    CMfScenario s(eGen);
    // A reduction before any user belongs to no user: never shown.
    s.Add(Reduction(1, 100), 11).Marker();
    ASSERT_EQ(Run(s), 0);
    EXPECT_EQ(Calls("MirrorLmfReductionsHeader"), std::vector<std::string>{"MirrorLmfReductionsHeader(0, 0)"});
    EXPECT_EQ(SectionCalls(), (std::vector<std::string>{"MirrorLmfReductionsHeader(0, 0)", "MirrorLmfPeriodTotal(4, "}));
  }
}

TEST_F(MfMirrorReductionsTest, UsersKeepTheirOwnTotals) {
  for (BGen eGen : kMirrorGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    CMfScenario s(eGen);
    const uint32_t d = Day(2024, 5, 10);
    // User 2 has no reduction; users 1 and 3 have two each in the same month.
    s.Add(User("11"), d).Add(Reduction(1, 100), d).Add(Reduction(2, 200), d + 1);
    s.Add(User("22"), d + 1).Add(User("33"), d + 1).Add(Reduction(3, 400), d + 2).Add(Reduction(4, 800), d + 3);
    s.Marker();
    ASSERT_EQ(Run(s), 0);
    EXPECT_EQ(Calls("MirrorLmfReductionsHeader"),
              (std::vector<std::string>{"MirrorLmfReductionsHeader(1, 0)", "MirrorLmfReductionsHeader(3, 1)"}));
    const std::vector<std::string> expected = {
        "MirrorLmfReductionsHeader(1, 0)",
        "MirrorLmfReduction(" + D(d + 1) + ", 2, 4, ",  "MirrorLmfReduction(" + D(d) + ", 1, 4, ",
        "MirrorLmfMonthTotal(" + D(d) + ", 1, 4, ",     "MirrorLmfPeriodTotal(4, ",
        "MirrorLmfReductionsHeader(3, 1)",
        "MirrorLmfReduction(" + D(d + 3) + ", 4, 4, ",  "MirrorLmfReduction(" + D(d + 2) + ", 3, 4, ",
        "MirrorLmfMonthTotal(" + D(d + 2) + ", 3, 4, ", "MirrorLmfPeriodTotal(4, "};
    EXPECT_EQ(SectionCalls(), expected);
    EXPECT_EQ(MonthAt(0).llGross, 300);
    EXPECT_EQ(PeriodAt(0).llGross, 300);
    EXPECT_EQ(MonthAt(1).llGross, 1200);
    EXPECT_EQ(PeriodAt(1).llGross, 1200);
    EXPECT_EQ(MonthAt(1).sMonth, "MAIO");
    EXPECT_EQ(MonthAt(1).iYear, 2024);
  }
}

TEST_F(MfMirrorReductionsTest, MonthsNewestFirstWithTheirNames) {
  for (BGen eGen : kMirrorGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    CMfScenario s(eGen);
    const uint32_t m30 = Day(2024, 3, 30), m31 = Day(2024, 3, 31), a1 = Day(2024, 4, 1), a2 = Day(2024, 4, 2);
    s.Add(User("11"), m30).Add(Reduction(1, 1), m30).Add(Reduction(2, 2), m31);
    s.Add(Reduction(3, 4), a1).Add(Reduction(4, 8), a2).Marker();
    ASSERT_EQ(Run(s), 0);
    // The April total goes when the walk reaches March, with April's oldest reduction.
    const std::vector<std::string> expected = {
        "MirrorLmfReductionsHeader(1, 0)",
        "MirrorLmfReduction(" + D(a2) + ", 4, 4, ",  "MirrorLmfReduction(" + D(a1) + ", 3, 4, ",
        "MirrorLmfMonthTotal(" + D(a1) + ", 3, 4, ", "MirrorLmfReduction(" + D(m31) + ", 2, 4, ",
        "MirrorLmfReduction(" + D(m30) + ", 1, 4, ", "MirrorLmfMonthTotal(" + D(m30) + ", 1, 4, ",
        "MirrorLmfPeriodTotal(4, "};
    EXPECT_EQ(SectionCalls(), expected);
    EXPECT_EQ(MonthAt(0).sMonth, "ABRIL");
    EXPECT_EQ(MonthAt(0).llGross, 12);
    EXPECT_EQ(MonthAt(1).sMonth, eGen == BGen::Default ? "MAR\xC7O" : "MAR\xC3\x87O");
    EXPECT_EQ(MonthAt(1).llGross, 3);
    EXPECT_EQ(PeriodAt(0).llGross, 15);
  }
}

// A range starting mid-month: the month total holds only the reductions in range but goes with
// the day and CRZ of the month's oldest reduction, which lies before the range.
TEST_F(MfMirrorReductionsTest, RangeStartingMidMonth) {
  for (BGen eGen : kMirrorGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    CMfScenario s(eGen);
    const uint32_t d = Day(2024, 6, 10);
    s.Add(User("11"), d).Add(Reduction(1, 1), d).Add(Reduction(2, 2), d + 1).Add(Reduction(3, 4), d + 2).Marker();
    AcceptCrz(2, 3);
    ASSERT_EQ(Run(s), 0);
    EXPECT_EQ(Calls("MirrorLmfMonthTotal").size(), 1u);
    EXPECT_EQ(Calls("MirrorLmfMonthTotal")[0].substr(0, Calls("MirrorLmfMonthTotal")[0].find('#')),
              "MirrorLmfMonthTotal(" + D(d) + ", 1, 4, ");
    EXPECT_EQ(MonthAt(0).llGross, 6);
    EXPECT_EQ(PeriodAt(0).llGross, 6);
    // The first user's header comes at its first reduction in range, with the title.
    EXPECT_EQ(Calls("MirrorLmfReductionsHeader"), std::vector<std::string>{"MirrorLmfReductionsHeader(1, 0)"});
    const std::vector<std::string> calls = m_fan.Calls();
    const auto at = [&](const std::string& sPrefix) {
      for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].rfind(sPrefix, 0) == 0) return i;
      }
      return calls.size();
    };
    EXPECT_LT(at("MirrorLmfReductionsHeader"), at("MirrorLmfReduction(" + D(d + 2)));
  }
}

TEST_F(MfMirrorReductionsTest, RateSlotsOfTheLineAndTheTotals) {
  for (BGen eGen : kMirrorGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    const bool b4 = eGen == BGen::Gen4;
    CMfScenario s(eGen);
    const uint32_t d = Day(2024, 7, 1);
    // A zero amount takes no slot; a rate in two reductions keeps one slot with the sum.
    s.Add(User("11"), d);
    s.Add(Reduction(1, 10, {MirrorRate(eGen, false, 1800, 100)}), d);
    s.Add(Reduction(2, 20, {MirrorRate(eGen, false, 700, 5), MirrorRate(eGen, false, 1200, 0),
                            MirrorRate(eGen, true, 500, 20), MirrorRate(eGen, false, 1800, 50)}),
          d + 1);
    s.Marker();
    ASSERT_EQ(Run(s), 0);
    const stLine newest = Line(0);
    EXPECT_EQ(newest.codes[6], "T7,00%");
    EXPECT_EQ(newest.amounts[6], 5);
    EXPECT_EQ(newest.codes[7], "T18,00%");
    EXPECT_EQ(newest.amounts[7], 50);
    EXPECT_EQ(newest.codes[8], "");
    const size_t nIss = b4 ? 45 : 27;
    EXPECT_EQ(newest.codes[nIss], "S5,00%");
    EXPECT_EQ(newest.amounts[nIss], 20);
    for (const stLine& t : {MonthAt(0), PeriodAt(0)}) {
      EXPECT_EQ(t.codes[6], "T7,00%");
      EXPECT_EQ(t.rates[6], 700);
      EXPECT_EQ(t.codes[7], "T18,00%");
      EXPECT_EQ(t.amounts[7], 150);
      EXPECT_EQ(t.rates[7], 1800);
      EXPECT_EQ(t.codes[8], "");
      // The totals put the first ISSQN code at slot 27 in every generation.
      EXPECT_EQ(t.codes[27], "S5,00%");
      EXPECT_EQ(t.amounts[27], 20);
      EXPECT_EQ(t.llGross, 30);
    }
  }
}

// Every fixed code in its slot with the amount from its place in the record.
TEST_F(MfMirrorReductionsTest, FixedCodesAndTheirSources) {
  struct stFixed {
    int iSlot;
    const char* szCode;
    int iBit;  // the builder's totaliser bit
  };
  const std::vector<stFixed> ab = {{0, "DT", 9},  {1, "DS", 10},  {2, "AT", 12},  {3, "AS", 13},  {4, "CT", 6},
                                   {5, "CS", 7},  {24, "F1", 0},  {25, "I1", 1},  {26, "N1", 2},  {45, "FS1", 3},
                                   {46, "IS1", 4}, {47, "NS1", 5}, {49, "ON", 15}};
  std::vector<stFixed> c = {{0, "DT", 21}, {1, "DS", 22}, {2, "AT", 24}, {3, "AS", 25}, {4, "CT", 18}, {5, "CS", 19}};
  const char* const kinds[] = {"F1", "F2", "F3", "I1", "I2", "I3", "N1", "N2", "N3",
                               "FS1", "FS2", "FS3", "IS1", "IS2", "IS3", "NS1", "NS2", "NS3"};
  for (int i = 0; i < 18; ++i) c.push_back({i < 9 ? 36 + i : 75 + i - 9, kinds[i], i});
  c.push_back({84, "ONE", 28});
  c.push_back({85, "ONS", 29});
  for (BGen eGen : kMirrorGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    const std::vector<stFixed>& table = eGen == BGen::Gen4 ? c : ab;
    stMfReduction r = Reduction(1, 10);
    r.uMask = eGen == BGen::Gen4 ? 0xFFFFFFFFu : 0xFFFFu;
    for (int iBit = 0; iBit < 32; ++iBit) r.totals[iBit] = 1000u * (iBit + 1);
    CMfScenario s(eGen);
    s.Add(User("11"), 100).Add(r, 100).Marker();
    ASSERT_EQ(Run(s), 0);
    const stLine line = Line(0), month = MonthAt(0);
    for (const stFixed& f : table) {
      SCOPED_TRACE(f.szCode);
      EXPECT_EQ(line.codes[f.iSlot], f.szCode);
      EXPECT_EQ(line.amounts[f.iSlot], 1000 * (f.iBit + 1));
      EXPECT_EQ(month.codes[f.iSlot], f.szCode);
      EXPECT_EQ(month.amounts[f.iSlot], 1000 * (f.iBit + 1));
    }
    if (eGen != BGen::Gen4) {
      EXPECT_EQ(line.codes[48], "");
    }
  }
}

TEST_F(MfMirrorReductionsTest, LineFieldsAndTheIndicator) {
  for (BGen eGen : kMirrorGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    CMfScenario s(eGen);
    stMfReduction flagged = Reduction(7, 10);
    flagged.bFlag = true;
    flagged.uCro = 3;
    flagged.numbers[4] = 4321;  // generation 4: the CFC
    flagged.numberWidths[4] = 2;
    stMfReduction plain = Reduction(8, 10);
    s.Add(User("11"), 100).Add(flagged, 100, 3600).Add(plain, 101, 7200).Marker();
    ASSERT_EQ(Run(s), 0);
    const stLine newest = Line(0), older = Line(1);
    EXPECT_EQ(newest.cMark, ' ');
    EXPECT_EQ(older.cMark, eGen == BGen::Default ? ' ' : 'V');
    EXPECT_EQ(older.iCrz, 7);
    EXPECT_EQ(older.iCro, 3);
    EXPECT_EQ(older.iCoo, 70);
    EXPECT_EQ(older.iDay, 100);
    EXPECT_EQ(older.iSeconds, 3600);
    if (eGen == BGen::Gen4) {
      EXPECT_EQ(Section<stLmfReductionC>("MirrorLmfReduction", 1).iCfc, 4321);
    }
  }
}

TEST_F(MfMirrorReductionsTest, SimplifiedReadingHasNoReductionLines) {
  for (BGen eGen : kMirrorGenerations) {
    for (int32_t lSimplified : {1, 2}) {
      SCOPED_TRACE(std::string(GenName(eGen)) + ", simplified " + std::to_string(lSimplified));
      m_fan.Clear();
      CMfScenario s(eGen);
      s.Add(User("11"), 100).Add(Reduction(1, 10), 100).Add(Reduction(2, 10), 140).Marker();
      ASSERT_EQ(Run(s, lSimplified), 0);
      EXPECT_TRUE(Calls("MirrorLmfReduction").empty());
      EXPECT_TRUE(Calls("XmlLmfReduction").empty());
      EXPECT_EQ(Calls("MirrorLmfReductionsHeader").size(), 1u);
      EXPECT_EQ(Calls("MirrorLmfMonthTotal").size(), 2u);
      EXPECT_EQ(PeriodAt(0).llGross, 20);
      // The header gets the flag unchanged.
      const std::string sHeader = Calls(eGen == BGen::Gen4 ? "MirrorLmfHeaderC" : "MirrorLmfHeader")[0];
      EXPECT_EQ(sHeader.substr(sHeader.rfind(", ") + 2), std::to_string(lSimplified) + ")");
    }
  }
}

// More nonzero rates than a line's block holds: the line keeps its room, the totals every rate;
// a rate of 163.83 % fills an eight-byte code slot without terminator.
TEST_F(MfMirrorReductionsTest, RatesBeyondTheLinesRoom) {
  for (BGen eGen : kMirrorGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    const bool b4 = eGen == BGen::Gen4;
    const int iRates = b4 ? 40 : 20;
    std::vector<stMfRate> rates;
    for (int i = 0; i < iRates; ++i) rates.push_back(MirrorRate(eGen, false, 100 + i, 1 + i));
    rates.front().iHundredths = 16383;
    CMfScenario s(eGen);
    s.Add(User("11"), 100).Add(Reduction(1, 10, rates), 100).Marker();
    ASSERT_EQ(Run(s), 0);
    const int iRoom = b4 ? 30 : 18;
    const stLine line = Line(0), month = MonthAt(0);
    EXPECT_EQ(line.codes[6 + iRoom - 1], b4 ? "T1,29%" : "T1,17%");
    EXPECT_EQ(line.codes[6 + iRoom], "F1");
    EXPECT_EQ(line.codes[6], "T163,83%");
    // The totals hold all of them, the fixed codes' slots excepted.
    int64_t llSum = 0;
    int iCodes = 0;
    for (size_t i = 0; i < month.codes.size(); ++i) {
      if (month.codes[i].rfind("T", 0) != 0) continue;
      ++iCodes;
      llSum += month.amounts[i];
    }
    EXPECT_EQ(iCodes, iRates);
    EXPECT_EQ(llSum, static_cast<int64_t>(iRates) * (iRates + 1) / 2);
    EXPECT_TRUE(std::find(month.codes.begin(), month.codes.end(), "T163,83%") != month.codes.end());
    EXPECT_EQ(month.codes[b4 ? 36 : 24], "F1");
  }
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// A month of 100 distinct rate codes: the totals keep those their free slots hold, the rest is
// dropped; nothing is written past a record.
TEST_F(MfMirrorReductionsTest, MonthOfAHundredDistinctRates) {
  for (BGen eGen : kMirrorGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    CMfScenario s(eGen);
    const uint32_t d = Day(2024, 8, 1);
    s.Add(User("11"), d);
    for (uint32_t uCrz = 1; uCrz <= 5; ++uCrz) {
      std::vector<stMfRate> rates;
      for (int i = 0; i < 20; ++i) rates.push_back(MirrorRate(eGen, false, 100 * static_cast<int>(uCrz) + i, 1));
      s.Add(Reduction(uCrz, 10, rates), d + uCrz);
    }
    s.Marker();
    ASSERT_EQ(Run(s), 0);
    for (const stLine& t : {MonthAt(0), PeriodAt(0)}) {
      int iCodes = 0;
      for (const std::string& sCode : t.codes) iCodes += sCode.rfind("T", 0) == 0 ? 1 : 0;
      // The free slots from 6: 18 + 18 + slot 48 in layouts A and B, 30 + 30 in layout C.
      EXPECT_EQ(iCodes, eGen == BGen::Gen4 ? 60 : 37);
      EXPECT_EQ(t.codes[eGen == BGen::Gen4 ? 84 : 49], eGen == BGen::Gen4 ? "ONE" : "ON");
    }
  }
}

// Counts the reductions section's calls of a large reading without keeping them.
class CSectionCounter : public IMfFanOut {
 public:
  int bMirrorAccepts(int32_t, int32_t, int32_t) override { return 1; }
  void MirrorLmfReductionsHeader(int32_t iUser, int32_t iContinued) override {
    if (iContinued != (iHeaders == 0 ? 0 : 1)) ++iFaults;
    iUser_ = iUser;
    ++iHeaders;
  }
  void MirrorLmfReduction(int32_t, int32_t iCrz, int32_t, const stLmfReduction&) override {
    if (owner && owner(iCrz) != iUser_) ++iFaults;
    ++iReductions;
  }
  void MirrorLmfMonthTotal(int32_t, int32_t, int32_t, stLmfMonthTotal&) override { ++iMonths; }
  void MirrorLmfPeriodTotal(int32_t, stLmfPeriodTotal& total) override {
    if (total.llGrossSale != 10) ++iFaults;
    ++iPeriods;
  }
  std::function<int32_t(int32_t)> owner;
  int iHeaders = 0, iReductions = 0, iMonths = 0, iPeriods = 0, iFaults = 0;

 private:
  int32_t iUser_ = 0;
};

std::string RawRecord(size_t nSize, uint32_t uTime, uint16_t uDay) {
  std::string rec(nSize, '\0');
  rec.replace(0, 4, MfLe(uTime, 4));
  rec.replace(4, 2, MfLe(uDay, 2));
  return rec;
}

// Record files of 30,000 users against 30,000 reductions, each user owning one, in the reverse
// order of the users: every reduction comes once, under its own user's header.
TEST_F(MfMirrorReductionsTest, ThirtyThousandUsersAgainstThirtyThousandReductions) {
  constexpr int32_t kUsers = 30000;
  std::string users, reductions;
  for (int32_t i = 0; i < kUsers; ++i) {
    users += RawRecord(88, static_cast<uint32_t>(i % 86400), 100);
    std::string rec = RawRecord(287, 0, static_cast<uint16_t>(100 + i / 1000));
    rec.replace(6, 4, MfLe(static_cast<uint32_t>(i + 1), 4));  // CRZ
    rec.replace(18, 6, MfLe(10, 6));                           // gross sales
    rec.replace(283, 4, MfLe(static_cast<uint32_t>(kUsers - i), 4));
    reductions += rec;
  }
  const std::string sFolder = Folder() + "/";
  for (int i = 0; i < 11; ++i) m_fs.Write(sFolder + MfRecordFileName(i), "");
  m_fs.Write(sFolder + "mf05.tmp", users);
  m_fs.Write(sFolder + "mf06.tmp", reductions);
  CSectionCounter counter;
  counter.owner = [](int32_t lCrz) { return kUsers - lCrz + 1; };
  CMfStore store(&counter);
  ASSERT_EQ(store.iRunMirror("\\mf\\", 0), 0);
  EXPECT_EQ(counter.iHeaders, kUsers);
  EXPECT_EQ(counter.iReductions, kUsers);
  EXPECT_EQ(counter.iMonths, kUsers);
  EXPECT_EQ(counter.iPeriods, kUsers);
  EXPECT_EQ(counter.iFaults, 0);
}

}  // namespace
}  // namespace norvane::test
