// The daily reductions of a fiscal-memory reading: the heading, the reduction lines with their
// totaliser lines, and the month and period totals with the ordering of their tax slots.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mirror/mirror_lmf.h"
#include "mirror/mirror_test_blocks.h"
#include "mirror/mirror_writer.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::BufferedLines;
using test::Put;
using Lines = std::vector<std::string>;

// No mirror file is created here, so the rendered lines stay in the writer's text buffer until
// BufferedLines collects them. The writer ends with this call, so the lines go back by value.
Lines Render(const std::function<void(CMirrorWriter&)>& render) {
  CMirrorWriter mirror;
  render(mirror);
  return BufferedLines(mirror);
}

// Works on a copy of the first list, so the shared heading constants stay unchanged when a case
// puts a title in front of them.
Lines Joined(const Lines& first, const Lines& second) {
  Lines lines = first;
  lines.insert(lines.end(), second.begin(), second.end());
  return lines;
}

// --- Heading ---

const Lines kHeadingAB = {
    "CRZ  CRO  COO  DATA  HORA         VENDA BRUTA DI\xC1RIA(R$)",
    "DT = desconto ICMS                   DS = desconto ISSQN",
    "AT = acr\xE9scimo ICMS                 AS = acrescimo ISSQN",
    "CT = canc. ICMS                         CS = canc. ISSQN",
    "ON = opera\xE7\xE3o n\xE3o-fiscal                                ",
    "--------------------------------------------------------",
};
// The split in "sa\xED" "da" ends the hex escape: d and a are hex digits and would otherwise be
// taken into the character. "DI\xC1RIA" needs no split, since R is not a hex digit.
const Lines kHeadingC = {
    "CRZ      TR        CRO      COO        DATA      HORA",
    "CFC                               VENDA BRUTA DI\xC1RIA(R$)",
    "DT = desconto ICMS                   DS = desconto ISSQN",
    "AT = acr\xE9scimo ICMS                 AS = acrescimo ISSQN",
    "CT = canc. ICMS                         CS = canc. ISSQN",
    "ONE = opera\xE7\xE3o n\xE3o-fiscal de entrada",
    "ONS = opera\xE7\xE3o n\xE3o-fiscal de sa\xED" "da",
    "---------------------------------------------------------",
};

// A continuation count of 0 prints the title; 1 and 7 leave it out. Layouts A and B print the user
// number in both situations, while layout C has no user line, so there the user number changes
// nothing.
TEST(LmfReductionsHeading, TitleOnlyOnTheReadingsFirstHeading) {
  struct stCase {
    bool bLayoutC;
    int32_t iUser, iContinued;
    Lines expected;
  };
  const stCase kCases[] = {
      {false, 1, 0, Joined({
          "                    REDU\xC7\xD5" "ES DI\xC1RIAS                    ",
          "                      Usu\xE1rio:001                       ",
      }, kHeadingAB)},
      {false, 2, 1, Joined({
          "                      Usu\xE1rio:002                       ",
      }, kHeadingAB)},
      {true, 1, 0, Joined({
          "-------------------REDU\xC7\xD5" "ES Z DI\xC1RIAS--------------------",
      }, kHeadingC)},
      {true, 2, 7, kHeadingC},
  };
  for (const stCase& c : kCases) {
    Lines lines = Render([&](CMirrorWriter& mirror) {
      if (c.bLayoutC) {
        RenderLmfReductionsHeaderC(mirror, c.iUser, c.iContinued);
      } else {
        RenderLmfReductionsHeader(mirror, c.iUser, c.iContinued);
      }
    });
    // The rows have no names, so a failure prints the inputs that identify them.
    EXPECT_EQ(lines, c.expected) << c.bLayoutC << " " << c.iUser << " " << c.iContinued;
  }
}

// --- Reduction lines ---

// Day 8836 is 11/03/2024; 45296 seconds are 12:34:56.
constexpr int32_t kDay = 8836;
// 45296 = 12 * 3600 + 34 * 60 + 56. Day 8836 counts from 01/01/2000 as day 0: 8766 days reach
// 01/01/2024, then 31 + 29 + 10 more reach 11 March.
constexpr int32_t kSeconds = 45296;

// One totaliser slot, used both to fill a record and to describe what a record holds afterwards.
// The index matters as much as the content, because the ordering tests check which position a code
// ends up in.
struct stSlot {
  int iIndex;
  // Not owned. It points at a literal in the test tables, but into the record itself when SlotsOf
  // builds the list, so that record must outlive the list.
  const char* szCode;
  // In hundredths: 123456789 prints as 1234567,89.
  int64_t llAmount;
  // In hundredths of a percent, so 1800 goes with T18,00%. The default lets the lists for daily
  // reductions leave it out.
  int32_t iRate = 0;
};

// Fills only the listed slots of a reduction or total record of any layout. The index is not
// checked, so it must be below the slot count of that record type.
template <typename T>
void PutSlots(T& record, const std::vector<stSlot>& slots) {
  for (const stSlot& slot : slots) {
    Put(record.szTotalizerCode[slot.iIndex], slot.szCode);
    record.llAmount[slot.iIndex] = slot.llAmount;
    // The requires test is false for a record type without iRate, and the assignment is then not
    // compiled. This lets one template serve both the reductions and the totals.
    if constexpr (requires { record.iRate; }) record.iRate[slot.iIndex] = slot.iRate;
  }
}

// Slots that are not listed stay zero from make_unique, and a slot with a zero amount is not
// printed. The same record type serves layouts A and B.
std::unique_ptr<stLmfReduction> MakeReduction(const std::vector<stSlot>& slots, char cMark) {
  auto reduction = std::make_unique<stLmfReduction>();
  reduction->iCrz = 12;
  reduction->iCro = 3;
  reduction->iCoo = 4567;
  reduction->iDay = kDay;
  reduction->iSeconds = kSeconds;
  reduction->cMark = cMark;
  reduction->llGrossSale = 123456;
  PutSlots(*reduction, slots);
  return reduction;
}

// Same counters, date and gross sale as MakeReduction, so the expected lines differ by layout
// only. The mark is fixed at 'V', which layout C prints after the time.
std::unique_ptr<stLmfReductionC> MakeReductionC(const std::vector<stSlot>& slots) {
  auto reduction = std::make_unique<stLmfReductionC>();
  reduction->iCrz = 12;
  reduction->iCro = 3;
  reduction->iCoo = 4567;
  reduction->iDay = kDay;
  reduction->iSeconds = kSeconds;
  reduction->cMark = 'V';
  reduction->llGrossSale = 123456;
  // The type appears after the CRZ on the first line (2), and the CFC opens the second line (0007)
  // ahead of the gross sale.
  reduction->sReductionType = 2;
  reduction->iCfc = 7;
  PutSlots(*reduction, slots);
  return reduction;
}

// The empty line closes a reduction even when there is no totaliser line to close.
TEST(LmfReduction, WithoutUsedSlotsTheEmptyLineFollowsTheLine) {
  // Layouts A and B get this one record with mark 'V': A leaves the mark out and B prints it after
  // the time, which is the only difference between their two lines.
  auto reduction = MakeReduction({}, 'V');
  auto reductionC = MakeReductionC({});
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfReductionA(m, reduction.get()); }),
            (Lines{"0012 003 004567 11/03/2024 12:34:56              1234,56", ""}));
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfReductionB(m, reduction.get()); }),
            (Lines{"0012 003 004567 11/03/2024 12:34:56V             1234,56", ""}));
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfReductionC(m, reductionC.get()); }),
            (Lines{
                "0012     2         003   000004567  11/03/2024 12:34:56V",
                "0007                                             1234,56",
                "",
            }));
}

// Items of 18 characters end the third at column 56; one of 19 would end it at column 57.
const std::vector<stSlot> kFillTo56 = {
    {6, "T18,00%", 123456789}, {7, "T12,00%", 123456789}, {8, "T7,00%", 1234567890},
    {24, "F1", 100}};
// The first two items take 18 characters and a blank each, so the third starts after column 38.
// "T7,00%=123456789,01" has 19 characters and ends at 38 + 19 = 57; the 18 characters in kFillTo56
// end at 56.
const std::vector<stSlot> kFillTo57 = {
    {6, "T18,00%", 123456789}, {7, "T12,00%", 123456789}, {8, "T7,00%", 12345678901},
    {24, "F1", 100}};

TEST(LmfReduction, TotaliserItemsFillLinesUpToTheLimit) {
  // Layouts A and B: an item ending at column 56 stays, with its blank as the 57th character.
  EXPECT_EQ(Render([&](CMirrorWriter& m) {
              // The temporary record lives until the end of the full expression, so the pointer
              // stays valid for the whole render call.
              RenderLmfReductionA(m, MakeReduction(kFillTo56, ' ').get());
            }),
            (Lines{
                "0012 003 004567 11/03/2024 12:34:56              1234,56",
                "T18,00%=1234567,89 T12,00%=1234567,89 T7,00%=12345678,90 ",
                "F1=1,00 ",
                "",
            }));
  // One ending at column 57 starts a new line.
  EXPECT_EQ(Render([&](CMirrorWriter& m) {
              // The line that was cut short keeps the blank after its last item, and F1 then
              // shares the new line with the item that was moved.
              RenderLmfReductionB(m, MakeReduction(kFillTo57, ' ').get());
            }),
            (Lines{
                "0012 003 004567 11/03/2024 12:34:56              1234,56",
                "T18,00%=1234567,89 T12,00%=1234567,89 ",
                "T7,00%=123456789,01 F1=1,00 ",
                "",
            }));
  // Layout C keeps an item ending at column 57, without the blank after it.
  EXPECT_EQ(Render([&](CMirrorWriter& m) {
              // The same slots as for layout B, to show that the limit itself differs: 57 columns
              // here against 56 there.
              RenderLmfReductionC(m, MakeReductionC(kFillTo57).get());
            }),
            (Lines{
                "0012     2         003   000004567  11/03/2024 12:34:56V",
                "0007                                             1234,56",
                "T18,00%=1234567,89 T12,00%=1234567,89 T7,00%=123456789,01",
                "F1=1,00 ",
                "",
            }));
}

// Covers amounts whose whole part is zero: -1 must print as -0,01, although -1 / 100 is 0 and
// carries no sign. For -150 the sign must not appear again before the cents.
TEST(LmfReduction, NegativeAmountsCarryOneMinusSign) {
  // A mark of '\0' must print as a blank, or the columns after the time would shift.
  auto reduction = MakeReduction({{0, "DT", -150}, {2, "AT", 5}, {6, "T18,00%", -1}}, '\0');
  reduction->iCrz = reduction->iCro = reduction->iCoo = 1;
  // Day 0 and second 0 are valid values and print as 01/01/2000 00:00:00, not as a missing date.
  reduction->iDay = reduction->iSeconds = 0;
  reduction->llGrossSale = -150;
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfReductionB(m, reduction.get()); }),
            (Lines{
                "0001 001 000001 01/01/2000 00:00:00                -1,50",
                "DT=-1,50 AT=0,05 T18,00%=-0,01 ",
                "",
            }));
}

TEST(LmfReduction, SlotsAreReadWithinTheirBoundsAndCapacity) {
  // A code filling its slot is read to the slot's end; the last slot of each layout prints.
  auto reduction = MakeReduction({{48, "ON", 0}, {49, "ON", 100}}, ' ');
  // Copies exactly the slot size, so the text has no terminator inside its slot.
  std::memcpy(reduction->szTotalizerCode[6], "T100,00%", kLmfCodeSize);
  reduction->llAmount[6] = 200;
  // This code lies directly after the full slot. Reading on would give "T100,00%DS"; with its own
  // amount at zero, DS prints nothing by itself.
  Put(reduction->szTotalizerCode[7], "DS");
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfReductionA(m, reduction.get()); }),
            (Lines{
                "0012 003 004567 11/03/2024 12:34:56              1234,56",
                "T100,00%=2,00 ON=1,00 ",
                "",
            }));

  // Slot 84 has a code but no amount and must stay out, while slot 85, the last of this layout,
  // must print. Slots 48 and 49 do the same above.
  auto reductionC = MakeReductionC({{84, "ONE", 0}, {85, "ONS", 300}});
  std::memcpy(reductionC->szTotalizerCode[0], "DDDDDDDDD", kLmfCodeSizeC);
  reductionC->llAmount[0] = 1;
  // Plays the part of the DS above: it would show up joined to the nine D's if the code were read
  // past its slot.
  Put(reductionC->szTotalizerCode[1], "DS");
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfReductionC(m, reductionC.get()); }),
            (Lines{
                "0012     2         003   000004567  11/03/2024 12:34:56V",
                "0007                                             1234,56",
                "DDDDDDDDD=0,01 ONS=3,00 ",
                "",
            }));
}

// --- Month and period totals ---

template <typename T>
std::vector<stSlot> SlotsOf(const T& total) {
  // Holds pointers into the record's code slots, so the result must be used while the record
  // exists and before it is changed again.
  std::vector<stSlot> slots;
  for (size_t i = 0; i < std::size(total.llAmount); ++i) {
    // Skips a slot only when both parts are empty. A code left without its amount, or an amount
    // without its code, therefore still reaches the comparison.
    if (total.szTotalizerCode[i][0] == '\0' && total.llAmount[i] == 0) continue;
    slots.push_back({static_cast<int>(i), total.szTotalizerCode[i], total.llAmount[i],
                     total.iRate[i]});
  }
  return slots;
}

// Returns nothing because ASSERT_EQ needs a void function. A failed size check leaves this helper
// only; the calling test goes on.
void ExpectSlots(const std::vector<stSlot>& actual, const std::vector<stSlot>& expected) {
  // Must come before the loop, which indexes both lists by the size of the first.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].iIndex, expected[i].iIndex) << i;
    EXPECT_STREQ(actual[i].szCode, expected[i].szCode) << i;
    EXPECT_EQ(actual[i].llAmount, expected[i].llAmount) << i;
    // The rate is not printed from this field, so only this check shows that it moved together
    // with its code and amount.
    EXPECT_EQ(actual[i].iRate, expected[i].iRate) << i;
  }
}

// T slots of 100, 300 and 300 with an S slot among them.
const std::vector<stSlot> kMonthSlots = {
    {0, "DT", 500, 0},
    {6, "T7,00%", 100, 700},
    {7, "S5,00%", 50, 500},
    {8, "T12,00%", 300, 1200},
    {9, "T18,00%", 300, 1800},
};
// T slots are sorted among positions 6, 8 and 9: the larger amount goes first, and the two of 300
// are decided by the higher rate, 18% before 12%. The S slot keeps position 7 and DT keeps 0,
// since neither belongs to that group.
const std::vector<stSlot> kMonthSlotsOrdered = {
    {0, "DT", 500, 0},
    {6, "T18,00%", 300, 1800},
    {7, "S5,00%", 50, 500},
    {8, "T12,00%", 300, 1200},
    {9, "T7,00%", 100, 700},
};

TEST(LmfMonthTotal, OrdersTaxSlotsInTheCallersRecord) {
  auto total = std::make_unique<stLmfMonthTotal>();
  total->iYear = 2024;
  Put(total->szMonthName, "MAR\xC7O");
  total->llGrossSale = 100000;
  PutSlots(*total, kMonthSlots);
  Lines lines = Render([&](CMirrorWriter& m) { RenderLmfMonthTotalA(m, total.get()); });
  EXPECT_EQ(lines, (Lines{
                       "Total do m\xEAs MAR\xC7O de 2024:",
                       "Venda Bruta(R$)                                  1000,00",
                       "DT=5,00 T18,00%=3,00 S5,00%=0,50 T12,00%=3,00 ",
                       "T7,00%=1,00 ",
                       "",
                   }));
  // Rendering sorts the slots in the record it is given, so the new order must be visible here and
  // not just in the printed lines.
  ExpectSlots(SlotsOf(*total), kMonthSlotsOrdered);

  auto totalC = std::make_unique<stLmfMonthTotalC>();
  totalC->iYear = 2024;
  // Two bytes for the cedilla here against one above: the name must come out byte for byte as
  // stored.
  Put(totalC->szMonthName, "MAR\xC3\x87O");
  totalC->llGrossSale = 100000;
  PutSlots(*totalC, kMonthSlots);
  lines = Render([&](CMirrorWriter& m) { RenderLmfMonthTotalC(m, totalC.get()); });
  // The five items with their four blanks fill exactly 57 columns, so layout C keeps T7,00% on the
  // line that layout A has to break.
  EXPECT_EQ(lines, (Lines{
                       "Total do m\xEAs MAR\xC3\x87O de 2024:",
                       "Venda Bruta(R$)                                  1000,00",
                       "DT=5,00 T18,00%=3,00 S5,00%=0,50 T12,00%=3,00 T7,00%=1,00",
                       "",
                   }));
  ExpectSlots(SlotsOf(*totalC), kMonthSlotsOrdered);
}

// The rows use period totals of layout C, which order their slots by the same rule and reach up to
// index 85.
TEST(LmfMonthTotal, OrderingIsSignedAndReachesTheLastSlot) {
  struct stCase {
    const char* szName;
    std::vector<stSlot> slots, ordered;
  };
  // In the first row an ordering by magnitude would put -100 ahead of 5. In the last, CS with 900
  // stays behind DT with 1, because only T and S slots are moved.
  const stCase kCases[] = {
      {"negative amounts go last",
       {{6, "T7,00%", -100, 700}, {7, "T12,00%", 5, 1200}},
       {{6, "T12,00%", 5, 1200}, {7, "T7,00%", -100, 700}}},
      {"equal amounts by rate, S among S",
       {{27, "S2,00%", 10, 200}, {28, "T1,00%", 1, 100}, {29, "S5,00%", 10, 500}},
       {{27, "S5,00%", 10, 500}, {28, "T1,00%", 1, 100}, {29, "S2,00%", 10, 200}}},
      {"the last slot takes part",
       {{6, "T7,00%", 100, 700}, {85, "T18,00%", 900, 1800}},
       {{6, "T18,00%", 900, 1800}, {85, "T7,00%", 100, 700}}},
      {"other codes stay",
       {{0, "DT", 1, 0}, {5, "CS", 900, 0}, {36, "F1", 5, 0}},
       {{0, "DT", 1, 0}, {5, "CS", 900, 0}, {36, "F1", 5, 0}}},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    auto total = std::make_unique<stLmfPeriodTotalC>();
    PutSlots(*total, c.slots);
    // The lines are dropped on purpose: the call is made for its effect on the record.
    Render([&](CMirrorWriter& m) { RenderLmfPeriodTotalC(m, total.get()); });
    ExpectSlots(SlotsOf(*total), c.ordered);
  }
}

TEST(LmfMonthTotal, ReadsNoAmountPastItsSlots) {
  // The month name follows the amounts in the record.
  auto total = std::make_unique<stLmfMonthTotal>();
  total->iYear = 2023;
  Put(total->szMonthName, "DEZEMBRO");
  // Index 49 is the last slot. Going one further would take bytes of the month name as an amount,
  // and they would print as an extra item.
  PutSlots(*total, {{49, "ON", 100}});
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfMonthTotalB(m, total.get()); }),
            (Lines{
                "Total do m\xEAs DEZEMBRO de 2023:",
                "Venda Bruta(R$)                                     0,00",
                "ON=1,00 ",
                "",
            }));
}

TEST(LmfPeriodTotal, EndsWithoutAnEmptyLine) {
  // Both groups are present: the T slots 6 and 29 are already in order, with 100 before -300,
  // while the S slots 27 and 28 tie at 10 and must swap by rate.
  const std::vector<stSlot> kSlots = {
      {6, "T7,00%", 100, 700},     {27, "S2,00%", 10, 200}, {28, "S5,00%", 10, 500},
      {29, "T12,00%", -300, 1200}, {49, "ON", 2000, 0},
  };
  // The first four items and their blanks take 50 columns. "ON=20,00" would end at 58, beyond the
  // limit of every layout, so the same two lines serve all three.
  const Lines kTotalizers = {
      "T7,00%=1,00 S5,00%=0,10 S2,00%=0,10 T12,00%=-3,00 ",
      "ON=20,00 ",
  };
  auto total = std::make_unique<stLmfPeriodTotal>();
  PutSlots(*total, kSlots);
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfPeriodTotalA(m, total.get()); }),
            Joined({"Total do per\xEDodo:",
                    "Venda Bruta(R$)                                     0,00"},
                   kTotalizers));
  // Each layout gets a fresh record, because the render before it has already sorted the other one
  // and would hide a missing sort.
  auto totalB = std::make_unique<stLmfPeriodTotal>();
  PutSlots(*totalB, kSlots);
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfPeriodTotalB(m, totalB.get()); }),
            Joined({"Total do per\xEDodo:",
                    "Venda Bruta(R$)                                     0,00"},
                   kTotalizers));
  auto totalC = std::make_unique<stLmfPeriodTotalC>();
  PutSlots(*totalC, kSlots);
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfPeriodTotalC(m, totalC.get()); }),
            Joined({"TOTAL DO PER\xCDODO DA LEITURA:",
                    "Venda Bruta(R$)                                     0,00"},
                   kTotalizers));

  // The period total of a reading without reductions in its range.
  auto empty = std::make_unique<stLmfPeriodTotal>();
  // With no amounts there is no totaliser line at all, and the zero gross sale is still printed.
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfPeriodTotalA(m, empty.get()); }),
            (Lines{"Total do per\xEDodo:",
                   "Venda Bruta(R$)                                     0,00"}));
}

}  // namespace
}  // namespace norvane
