// The general data closing a fiscal-memory reading, in each layout.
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

// Day numbers count from 2000-01-01 as day 0, and times are seconds of the day. For example, 1
// January 2023 is day 8401, and 323 days later comes 8724, 20/11/2023; 14:30:15 is 14*3600 + 30*60
// + 15 = 52215.
constexpr int32_t k20Nov2023 = 8724;
constexpr int32_t k15Jan2024 = 8780;
constexpr int32_t k20Jan2024 = 8785;
constexpr int32_t k10Feb2024 = 8806;
constexpr int32_t k080000 = 28800;
constexpr int32_t k143015 = 52215;
constexpr int32_t k091500 = 33300;
constexpr int32_t k100000 = 36000;

// Runs one renderer on a fresh writer and returns the lines still held in its buffer. No mirror
// file is created, so these tests look at line content without CR LF or flushing.
Lines Render(const std::function<void(CMirrorWriter&)>& render) {
  CMirrorWriter mirror;
  render(mirror);
  return BufferedLines(mirror);
}

// Two software versions, one currency, two quantity and one unit decimal changes, detail-tape
// memory serials in positions 1 and 3, two GT coding words and one replacement attempt.
std::unique_ptr<stLmfGeneralData> MakeGeneralData(int32_t iReductionsLeft) {
  // make_unique value-initialises the record, so the slots not filled below stay zero. The dated
  // lists depend on this, because a slot whose day and seconds are both zero ends its list.
  auto data = std::make_unique<stLmfGeneralData>();
  data->iReductionsLeft = iReductionsLeft;
  Put(data->szSbVersion[0], "01.00.00");
  data->iSbDay[0] = k20Nov2023;
  data->iSbSeconds[0] = k080000;
  data->cSbMark[0] = ' ';
  Put(data->szSbVersion[1], "01.02.03");
  data->iSbDay[1] = k15Jan2024;
  data->iSbSeconds[1] = k143015;
  // The two versions carry different marks so that the layouts can be told apart: A leaves this
  // mark out, while B and C print it straight after the time, as in "14:30:15V".
  data->cSbMark[1] = 'V';
  Put(data->szCurrency[0], "R$");
  data->iCurrencyDay[0] = k20Nov2023;
  data->iCurrencySeconds[0] = k080000;
  data->cCurrencyMark[0] = 'V';
  data->iQtyDecimals[0] = 2;
  data->iQtyDay[0] = k20Nov2023;
  data->iQtySeconds[0] = k080000;
  data->iQtyDecimals[1] = 3;
  data->iQtyDay[1] = k10Feb2024;
  data->iQtySeconds[1] = k091500;
  data->iUnitDecimals[0] = 2;
  data->iUnitDay[0] = k20Nov2023;
  data->iUnitSeconds[0] = k080000;
  Put(data->szMfdSerial[0], "KV0123456789012345");
  data->cMfdLetter[0] = ' ';
  // Slot 1 is left empty on purpose. Layout A steps over the gap and still prints this serial,
  // layout B stops at the gap, and layout C prints no serials at all.
  Put(data->szMfdSerial[2], "KV9999999999999999");
  data->cMfdLetter[2] = 'B';
  // The word is ten raw letters copied without a terminator, one for each digit: byte 0 is printed
  // as "0=A" and byte 9 as "9=J".
  std::memcpy(data->szGtWord[0], "ABCDEFGHIJ", 10);
  data->iGtWordDay[0] = k20Nov2023;
  data->iGtWordSeconds[0] = k080000;
  data->cGtWordMark[0] = ' ';
  std::memcpy(data->szGtWord[1], "QRSTUVWXYZ", 10);
  data->iGtWordDay[1] = k10Feb2024;
  data->iGtWordSeconds[1] = k091500;
  data->cGtWordMark[1] = 'V';
  // Only layout C has a section for these attempts, so this entry must leave no trace in the
  // expected lines of A and B.
  data->iSbAttemptDay[0] = k20Jan2024;
  data->iSbAttemptSeconds[0] = k100000;
  data->cSbAttemptMark[0] = ' ';
  data->iSbAttemptCro[0] = 2;
  return data;
}

const Lines kWarningAB = {
    "________________________________________________________",
    "                MEM\xD3RIA EM ESGOTAMENTO -                ",
    "                INFORMAR AO CREDENCIADO                 ",
    "________________________________________________________",
};
// Layout C words the warning differently, leaves out the line about informing the dealer, and is
// 57 characters wide where the A and B block is 56.
const Lines kWarningC = {
    "_________________________________________________________",
    "            MEM\xD3RIA FISCAL EM ESGOTAMENTO -              ",
    "_________________________________________________________",
};

// Layout A prints no marks: the 'V' of the second version, of the currency and of the second GT
// word are all absent. The serial from slot 2 follows the first one directly, with no line for the
// empty slot between them.
const Lines kBodyA = {
    "                      DADOS GERAIS                      ",
    "SOFTWARE B\xC1SICO",
    "01.00.00 20/11/2023 08:00:00",
    "01.02.03 15/01/2024 14:30:15",
    "MOEDA: R$ 20/11/2023 08:00:00",
    "QUANTIDADE: 2 20/11/2023 08:00:00",
    "QUANTIDADE: 3 10/02/2024 09:15:00",
    "VALOR UNIT\xC1RIO: 2 20/11/2023 08:00:00",
    "MFD:                                KV0123456789012345 ",
    "                                    KV9999999999999999B",
    "CODIFICA\xC7\xC3O GT:",
    "a partir de 20/11/2023 08:00:00",
    "0=A, 1=B, 2=C, 3=D, 4=E, 5=F, 6=G, 7=H, 8=I, 9=J",
    "a partir de 10/02/2024 09:15:00",
    "0=Q, 1=R, 2=S, 3=T, 4=U, 5=V, 6=W, 7=X, 8=Y, 9=Z",
};
// Differs from layout A in two places: the version lines end in their mark, a blank or 'V', and
// the serial list has one line because it ends at the empty slot 1. The currency and GT marks stay
// unprinted here too.
const Lines kBodyB = {
    "                      DADOS GERAIS                      ",
    "SOFTWARE B\xC1SICO",
    "01.00.00 20/11/2023 08:00:00 ",
    "01.02.03 15/01/2024 14:30:15V",
    "MOEDA: R$ 20/11/2023 08:00:00",
    "QUANTIDADE: 2 20/11/2023 08:00:00",
    "QUANTIDADE: 3 10/02/2024 09:15:00",
    "VALOR UNIT\xC1RIO: 2 20/11/2023 08:00:00",
    "MFD:                                KV0123456789012345 ",
    "CODIFICA\xC7\xC3O GT:",
    "a partir de 20/11/2023 08:00:00",
    "0=A, 1=B, 2=C, 3=D, 4=E, 5=F, 6=G, 7=H, 8=I, 9=J",
    "a partir de 10/02/2024 09:15:00",
    "0=Q, 1=R, 2=S, 3=T, 4=U, 5=V, 6=W, 7=X, 8=Y, 9=Z",
};
// Layout C puts the currency first, prints the marks of currency, versions and GT words, and adds
// the replacement attempts. Quantity decimals, unit decimals and serials do not appear. Its title
// is not in this list because the reductions-left line comes between the title and the currency.
const Lines kBodyC = {
    "MOEDA: R$              20/11/2023               08:00:00V",
    "--------------------SOFTWARE B\xC1SICO----------------------",
    "01.00.00               20/11/2023               08:00:00 ",
    "01.02.03               15/01/2024               14:30:15V",
    "------------TENTATIVAS DE SUBSTITUI\xC7\xC3O DO SB-------------",
    "20/01/2024             10:00:00                  CRO:002",
    "---------------------CODIFICA\xC7\xC3O GT----------------------",
    "a partir de            20/11/2023               08:00:00 ",
    "0=A, 1=B, 2=C, 3=D, 4=E, 5=F, 6=G, 7=H, 8=I, 9=J",
    "a partir de            10/02/2024               09:15:00V",
    "0=Q, 1=R, 2=S, 3=T, 4=U, 5=V, 6=W, 7=X, 8=Y, 9=Z",
};

Lines Concat(std::initializer_list<Lines> parts) {
  Lines lines;
  for (const Lines& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

// Checks both sides of the limit: 59 reductions left prints the warning and 60 does not. In A and
// B the block sits between the reductions-left line and the title; in C it closes the whole
// section.
TEST(LmfGeneralData, WarningBlockBelowSixtyReductionsInItsLayoutsPlace) {
  // The literal is split after \xF5 because a hex escape takes in every hex digit that follows it,
  // and the "e" of "es" would be read as part of the number.
  const Lines kLeftAB59 = {"N\xFAmero de Redu\xE7\xF5" "es Restantes:                         59"};
  const Lines kLeftAB60 = {"N\xFAmero de Redu\xE7\xF5" "es Restantes:                         60"};
  const Lines kTitleC = {"----------------------DADOS GERAIS-----------------------"};
  const Lines kLeftC59 = {"Qtde Redu\xE7\xF5" "es Restantes:                               59"};
  const Lines kLeftC60 = {"Qtde Redu\xE7\xF5" "es Restantes:                               60"};
  struct stCase {
    char cLayout;
    int32_t iLeft;
    Lines expected;
  };
  const stCase kCases[] = {
      {'A', 59, Concat({kLeftAB59, kWarningAB, kBodyA})},
      {'A', 60, Concat({kLeftAB60, kBodyA})},
      {'B', 59, Concat({kLeftAB59, kWarningAB, kBodyB})},
      {'B', 60, Concat({kLeftAB60, kBodyB})},
      {'C', 59, Concat({kTitleC, kLeftC59, kBodyC, kWarningC})},
      {'C', 60, Concat({kTitleC, kLeftC60, kBodyC})},
  };
  for (const stCase& c : kCases) {
    auto data = MakeGeneralData(c.iLeft);
    Lines lines = Render([&](CMirrorWriter& m) {
      switch (c.cLayout) {
        case 'A': RenderLmfGeneralDataA(m, data.get()); break;
        case 'B': RenderLmfGeneralDataB(m, data.get()); break;
        default: RenderLmfGeneralDataC(m, data.get()); break;
      }
    });
    // The layout letter and the count are added to the message because six cases share this one
    // assertion.
    EXPECT_EQ(lines, c.expected) << c.cLayout << " " << c.iLeft;
  }
}

// Slot 0 is empty, slot 1 has three characters, slot 2 has one and slot 3 has three. Layout A
// prints all four lines; layout B ends at the one-character serial and so never reaches "KV3".
TEST(LmfGeneralData, LayoutBStopsAtTheFirstShortSerial) {
  auto data = MakeGeneralData(100);
  std::memset(data->szMfdSerial, 0, sizeof data->szMfdSerial);
  std::memset(data->cMfdLetter, 0, sizeof data->cMfdLetter);
  Put(data->szMfdSerial[1], "KV1");
  Put(data->szMfdSerial[2], "K");
  Put(data->szMfdSerial[3], "KV3");
  // The label shares its line with the first serial, so the line is printed even when that serial
  // is empty. Its last blank stands for the zero letter.
  const char* szMfdLine = "MFD:                                 ";  // the empty first serial
  const Lines kSerialsA = {szMfdLine, "                                    KV1 ",
                           "                                    K ",
                           "                                    KV3 "};
  const Lines kSerialsB = {szMfdLine, "                                    KV1 "};
  auto serials = [](const Lines& lines) {
    Lines found;
    bool bIn = false;
    for (const std::string& sLine : lines) {
      if (sLine.rfind("MFD:", 0) == 0) bIn = true;
      // This test comes before the push, so the GT heading ends the collection without being
      // collected itself.
      if (sLine.rfind("CODIFICA", 0) == 0) break;
      if (bIn) found.push_back(sLine);
    }
    return found;
  };
  EXPECT_EQ(serials(Render([&](CMirrorWriter& m) { RenderLmfGeneralDataA(m, data.get()); })),
            kSerialsA);
  EXPECT_EQ(serials(Render([&](CMirrorWriter& m) { RenderLmfGeneralDataB(m, data.get()); })),
            kSerialsB);
}

TEST(LmfGeneralData, MissingLettersAndMarksPrintAsBlanks) {
  auto data = MakeGeneralData(100);
  // The length is given explicitly because the word holds zero bytes at positions 2 and 9, and a
  // string copy would stop at the first one. Those digits must print as "2= " and "9= ", with the
  // letters after the gap kept in place.
  std::memcpy(data->szGtWord[0], "AB\0DEFGHI\0", 10);
  data->cGtWordMark[1] = '\0';
  data->cCurrencyMark[0] = '\0';
  Lines lines = Render([&](CMirrorWriter& m) { RenderLmfGeneralDataC(m, data.get()); });
  // An ASSERT, so that the indexed lines below exist: title, reductions left, currency, then a
  // title with two versions, a title with one attempt, and a title with two pairs of GT lines make
  // 13.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[2], "MOEDA: R$              20/11/2023               08:00:00 ");
  EXPECT_EQ(lines[10], "0=A, 1=B, 2= , 3=D, 4=E, 5=F, 6=G, 7=H, 8=I, 9= ");
  EXPECT_EQ(lines[11], "a partir de            10/02/2024               09:15:00 ");
}

TEST(LmfGeneralData, DatedListsEndAtTheirFirstUndatedEntryOrTheirCapacity) {
  // Entry 1 of the versions has a time only, entry 2 neither: the list ends after entry 1.
  auto data = MakeGeneralData(100);
  // With day 0 but a time set, the entry still counts as present and prints day 0 as 01/01/2000.
  data->iSbDay[1] = 0;
  // A version text alone does not make an entry: with day and seconds both zero it ends the list,
  // and the currency line must follow next.
  Put(data->szSbVersion[2], "09.09.09");
  Lines lines = Render([&](CMirrorWriter& m) { RenderLmfGeneralDataA(m, data.get()); });
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[3], "01.00.00 20/11/2023 08:00:00");
  EXPECT_EQ(lines[4], "01.02.03 01/01/2000 14:30:15");
  EXPECT_EQ(lines[5], "MOEDA: R$ 20/11/2023 08:00:00");

  // Every list full: the field after each list is not zero, so a walk past it would show.
  auto full = std::make_unique<stLmfGeneralData>();
  // Any count of 60 or more keeps the warning block out, which the line totals below rely on.
  full->iReductionsLeft = 100;
  for (int i = 0; i < kLmfGeneralEntries; ++i) {
    Put(full->szSbVersion[i], "01.00.00");
    // One is enough to make the entry present; the values printed do not matter because only the
    // number of lines is checked.
    full->iSbDay[i] = full->iSbSeconds[i] = 1;
    Put(full->szCurrency[i], "R$");
    full->iCurrencyDay[i] = full->iCurrencySeconds[i] = 1;
    full->iQtyDay[i] = full->iQtySeconds[i] = 1;
    full->iUnitDay[i] = full->iUnitSeconds[i] = 1;
    Put(full->szMfdSerial[i], "SERIAL");
    std::memcpy(full->szGtWord[i], "ABCDEFGHIJ", 10);
    full->iGtWordDay[i] = full->iGtWordSeconds[i] = 1;
  }
  // The attempts have a capacity of their own, 20 against 10 for the other lists, hence the
  // separate loop. They add to the total of layout C only.
  for (int i = 0; i < kLmfSbAttempts; ++i) {
    full->iSbAttemptDay[i] = full->iSbAttemptSeconds[i] = full->iSbAttemptCro[i] = 1;
  }
  // Title, "SOFTWARE BÁSICO", 40 dated lines, 10 serials, "CODIFICAÇÃO GT:", 20 GT lines.
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfGeneralDataA(m, full.get()); }).size(),
            1u + 1u + 1u + 40u + 10u + 1u + 20u);
  // Title, reductions left, 10 currencies, title, 10 versions, title, 20 attempts, title, 20.
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfGeneralDataC(m, full.get()); }).size(),
            1u + 1u + 10u + 1u + 10u + 1u + 20u + 1u + 20u);
}

// A null record reads as zero reductions left, which is below 60, so the warning appears as well.
// The dated lists give no lines, while the headings and the serial label remain.
TEST(LmfGeneralData, MissingRecordPrintsAnEmptyReading) {
  Lines lines = Render([](CMirrorWriter& m) { RenderLmfGeneralDataB(m, nullptr); });
  EXPECT_EQ(lines, (Lines{
                       "N\xFAmero de Redu\xE7\xF5" "es Restantes:                          0",
                       "________________________________________________________",
                       "                MEM\xD3RIA EM ESGOTAMENTO -                ",
                       "                INFORMAR AO CREDENCIADO                 ",
                       "________________________________________________________",
                       "                      DADOS GERAIS                      ",
                       "SOFTWARE B\xC1SICO",
                       "MFD:                                 ",
                       "CODIFICA\xC7\xC3O GT:",
                   }));
}

}  // namespace
}  // namespace norvane
