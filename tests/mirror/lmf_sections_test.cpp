// The first sections of a fiscal-memory reading: header, restarts and interventions, detail-tape
// prints and users, line by line in each layout.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mirror/mirror_lmf.h"
#include "mirror/mirror_test_blocks.h"
#include "mirror/mirror_writer.h"
#include "support/fake_env.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::BufferedLines;
using test::Put;
using Lines = std::vector<std::string>;

// Day numbers from 2000-01-01 and seconds of the day used below.
constexpr int32_t k20Nov2023 = 8724;
// Day 0 is 01/01/2000 and 01/01/2024 is day 8766, so 15 January is 8766 + 14.
constexpr int32_t k15Jan2024 = 8780;
constexpr int32_t k10Feb2024 = 8806;
constexpr int32_t k05Feb2024 = 8801;
// 8766 + 31 + 29 + 4: February 2024 has a leap day, which the dates before March do not touch.
constexpr int32_t k05Mar2024 = 8830;
constexpr int32_t k080000 = 28800;
// 14 * 3600 + 30 * 60 + 15.
constexpr int32_t k143015 = 52215;
constexpr int32_t k091500 = 33300;
constexpr int32_t k100000 = 36000;
constexpr int32_t k113000 = 41400;

// The writer has no mirror file, so the result must fit its text buffer. The full restart list
// does not, and its test writes to a file instead.
Lines Render(const std::function<void(CMirrorWriter&)>& render) {
  CMirrorWriter mirror;
  render(mirror);
  return BufferedLines(mirror);
}

// --- Header ---

struct stHeaderCase {
  const char* szName;
  // Chooses the renderer, and with it whether the two additional counters of layout C are passed.
  bool bLayoutC;
  // iKind decides how the range is read: 0 takes start and end as day numbers, 1 as CRZ numbers,
  // and 2 prints a blank line in place of the range.
  int32_t iStart, iEnd, iKind, iSimplified;
  Lines expected;
};

// Days 0 and 31 print as 01/01/2000 and 01/02/2000, while 1 and 25 print as 0001 a 0025. The
// simplified flag adds a line between title and range. Layouts A and B give each counter six
// digits; in layout C the number of digits depends on the counter.
const stHeaderCase kHeaderCases[] = {
    {"DaysAB", false, 0, 31, 0, 0, {
        "                 LEITURA MEM\xD3RIA FISCAL                 ",
        "             DATA: 01/01/2000 a 01/02/2000              ",
        "Contador Geral de Opera\xE7\xE3o N\xE3o-Fiscal:            000012",
        "Contador de Redu\xE7\xF5" "es Z:                           000034",
        "Contador de Reinicio de Opera\xE7\xE3o:                 000005",
        "Contador de Fita-detalhe:                         000002",
    }},
    {"CrzSimplifiedAB", false, 1, 25, 1, 1, {
        "                 LEITURA MEM\xD3RIA FISCAL                 ",
        "                      SIMPLIFICADA                      ",
        "                  REDU\xC7\xC3O: 0001 a 0025                  ",
        "Contador Geral de Opera\xE7\xE3o N\xE3o-Fiscal:            000012",
        "Contador de Redu\xE7\xF5" "es Z:                           000034",
        "Contador de Reinicio de Opera\xE7\xE3o:                 000005",
        "Contador de Fita-detalhe:                         000002",
    }},
    {"CooRangeAB", false, 100, 200, 2, 0, {
        "                 LEITURA MEM\xD3RIA FISCAL                 ",
        "                                                        ",
        "Contador Geral de Opera\xE7\xE3o N\xE3o-Fiscal:            000012",
        "Contador de Redu\xE7\xF5" "es Z:                           000034",
        "Contador de Reinicio de Opera\xE7\xE3o:                 000005",
        "Contador de Fita-detalhe:                         000002",
    }},
    {"DaysC", true, 0, 31, 0, 0, {
        "                 LEITURA MEM\xD3RIA FISCAL                  ",
        "             DATA: 01/01/2000 a 01/02/2000               ",
        "Contador Geral de Opera\xE7\xE3o N\xE3o-Fiscal:          000000012",
        "Contador de Redu\xE7\xF5" "es Z:                              0034",
        "Contador de Reinicio de Opera\xE7\xE3o:                     005",
        "Contador de Fita-detalhe:                          000002",
        "Contador Geral de CF Cancelado:                      0007",
        "Tentativas Mal Suced. de Sub. SB:                    0001",
    }},
    {"CrzSimplifiedC", true, 1, 25, 1, 1, {
        "                 LEITURA MEM\xD3RIA FISCAL                  ",
        "                      SIMPLIFICADA                       ",
        "                  REDU\xC7\xC3O: 0001 a 0025                   ",
        "Contador Geral de Opera\xE7\xE3o N\xE3o-Fiscal:          000000012",
        "Contador de Redu\xE7\xF5" "es Z:                              0034",
        "Contador de Reinicio de Opera\xE7\xE3o:                     005",
        "Contador de Fita-detalhe:                          000002",
        "Contador Geral de CF Cancelado:                      0007",
        "Tentativas Mal Suced. de Sub. SB:                    0001",
    }},
    {"CooRangeC", true, 1, 25, 2, 0, {
        "                 LEITURA MEM\xD3RIA FISCAL                  ",
        "                                                         ",
        "Contador Geral de Opera\xE7\xE3o N\xE3o-Fiscal:          000000012",
        "Contador de Redu\xE7\xF5" "es Z:                              0034",
        "Contador de Reinicio de Opera\xE7\xE3o:                     005",
        "Contador de Fita-detalhe:                          000002",
        "Contador Geral de CF Cancelado:                      0007",
        "Tentativas Mal Suced. de Sub. SB:                    0001",
    }},
};

TEST(LmfHeader, PrintsTitleRangeAndCounters) {
  for (const stHeaderCase& c : kHeaderCases) {
    Lines lines = Render([&](CMirrorWriter& mirror) {
      if (c.bLayoutC) {
        // The counters all have different values, so two arguments passed on in the wrong order
        // would show. The simplified flag comes before the kind, the reverse of the order in
        // stHeaderCase.
        RenderLmfHeaderC(mirror, c.iStart, c.iEnd, 12, 34, 5, 2, 7, 1, c.iSimplified, c.iKind);
      } else {
        RenderLmfHeader(mirror, c.iStart, c.iEnd, 12, 34, 5, 2, c.iSimplified, c.iKind);
      }
    });
    EXPECT_EQ(lines, c.expected) << c.szName;
  }
}

TEST(LmfHeader, CountersKeepTheirWidth) {
  // A counter wider than its field keeps its last digits, so the line keeps its right edge.
  Lines lines = Render([](CMirrorWriter& mirror) {
    // 1234567890 has ten digits for a field of nine and loses its leading 1; 12345 becomes 2345 in
    // four digits, and 1000 becomes 000 in three.
    RenderLmfHeaderC(mirror, 0, 0, 1234567890, 12345, 1000, 7, 0, 0, 0, 0);
  });
  // Title, range and six counters. It is an assertion because the indexes below need those lines
  // to exist.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[2], "Contador Geral de Opera\xE7\xE3o N\xE3o-Fiscal:          234567890");
  EXPECT_EQ(lines[3], "Contador de Redu\xE7\xF5" "es Z:                              2345");
  EXPECT_EQ(lines[4], "Contador de Reinicio de Opera\xE7\xE3o:                     000");
}

// --- Restarts and interventions ---

std::unique_ptr<stLmfRestarts> MakeRestarts(int iCount) {
  // CROs run from 1 without gaps and the rest stays zero, which ends the list. iCount must not
  // exceed kLmfRestarts, the size of the record's arrays.
  auto restarts = std::make_unique<stLmfRestarts>();
  const int32_t aiDay[] = {k20Nov2023, k15Jan2024, k10Feb2024};
  const int32_t aiSeconds[] = {k080000, k143015, k091500};
  // ' ' and '\0' both have to print as a blank, so entries 1 and 3 look alike although they are
  // stored differently. The CRO marks below cover the same pair.
  const char acTimeMark[] = {' ', 'V', '\0'};
  const char acCroMark[] = {'#', ' ', '\0'};
  // The values repeat every three entries, so the content of a late entry follows from its index:
  // entry 999 has index 998, and 998 % 3 = 2 gives 10/02/2024.
  for (int i = 0; i < iCount; ++i) {
    restarts->iCro[i] = i + 1;
    restarts->iDay[i] = aiDay[i % 3];
    restarts->iSeconds[i] = aiSeconds[i % 3];
    restarts->cTimeMark[i] = acTimeMark[i % 3];
    restarts->cCroMark[i] = acCroMark[i % 3];
  }
  return restarts;
}

// Printed even when there are no restarts. "REIN\xCD" is cut before "CIO" because C is a hex digit
// and would extend the escape.
const Lines kRestartsTitle = {
    "                   REIN\xCD" "CIO OPERA\xC7\xC3O                    ",
    "CRO     DATA       HORA        CRO     DATA       HORA",
};

struct stRestartsCase {
  int iCount;
  Lines expected;  // after the title and the heading
};

// Counts of 0, 2 and 3 cover no line, a full line and a last line with one entry. That last line
// ends in the blank printed for its time mark.
const stRestartsCase kRestartsCases[] = {
    {0, {}},
    {2, {
        "001# 20/11/2023  08:00:00      002  15/01/2024  14:30:15V",
    }},
    {3, {
        "001# 20/11/2023  08:00:00      002  15/01/2024  14:30:15V",
        "003  10/02/2024  09:15:00 ",
    }},
};

TEST(LmfRestarts, TwoEntriesToALineInLayoutsAAndB) {
  using Renderer = void (*)(CMirrorWriter&, const stLmfRestarts*);
  // Both layouts must give identical lines, so one table is run through each renderer.
  for (Renderer render : {&RenderLmfRestartsA, &RenderLmfRestartsB}) {
    for (const stRestartsCase& c : kRestartsCases) {
      auto restarts = MakeRestarts(c.iCount);
      Lines expected = kRestartsTitle;
      expected.insert(expected.end(), c.expected.begin(), c.expected.end());
      EXPECT_EQ(Render([&](CMirrorWriter& mirror) { render(mirror, restarts.get()); }), expected)
          << c.iCount << " restarts";
    }
    // A null list is accepted and prints the same as an empty one.
    EXPECT_EQ(Render([&](CMirrorWriter& mirror) { render(mirror, nullptr); }), kRestartsTitle);
  }
}

TEST(LmfRestarts, FullListEndsAtItsCapacity) {
  // More lines than the text buffer holds: they go through the file.
  test::CFakeEnv env;
  // Set up before the writer creates its file, so that the file lands in the fake environment,
  // where env.Host finds it again.
  test::CScopedEnv scoped(&env);
  // The folder has to exist before iCreateMirrorFile is called on a path inside it.
  test::MakeFolders(env.Host("\\CF\\Mirror"));
  const char* szPath = "\\CF\\Mirror\\RESTARTS_ESP.txt";
  // The day after the last CRO is not zero: a list read past its end would show one more.
  auto restarts = MakeRestarts(kLmfRestarts);
  CMirrorWriter mirror;
  // Zero means success. Without the file the list would not fit, so there is no point in going on.
  ASSERT_EQ(mirror.iCreateMirrorFile(szPath), 0);
  RenderLmfRestartsB(mirror, restarts.get());
  // The file is read while the writer still exists, so whatever is left in its buffer must be
  // written out first.
  ASSERT_TRUE(mirror.FlushMirror(true));
  std::string sFile = test::ReadFileBytes(env.Host(szPath));

  Lines lines;
  // Cuts the file at each CR LF. The last line must end in one too, otherwise the search fails.
  for (size_t nAt = 0; nAt < sFile.size();) {
    size_t nEnd = sFile.find("\r\n", nAt);
    // Also protects the loop: npos + 2 would wrap round to 1 and the scan would start again near
    // the beginning.
    ASSERT_NE(nEnd, std::string::npos);
    lines.push_back(sFile.substr(nAt, nEnd - nAt));
    nAt = nEnd + 2;
  }
  // 999 restarts, two to a line, make 500 lines, and the title and heading come before them.
  ASSERT_EQ(lines.size(), 2u + 500u);
  EXPECT_EQ(lines[2], "001# 20/11/2023  08:00:00      002  15/01/2024  14:30:15V");
  EXPECT_EQ(lines[500], "997# 20/11/2023  08:00:00      998  15/01/2024  14:30:15V");
  EXPECT_EQ(lines[501], "999  10/02/2024  09:15:00 ");
}

std::unique_ptr<stLmfRestartsC> MakeInterventions() {
  // Index 3 is never filled, so its CRO stays 0 and forms the gap that ends the list after three
  // interventions.
  auto list = std::make_unique<stLmfRestartsC>();
  const int32_t aiDay[] = {k20Nov2023, k15Jan2024, k10Feb2024};
  const int32_t aiSeconds[] = {k080000, k143015, k091500};
  const int32_t aiCoo[] = {1, 1234, 5678};
  const int32_t aiCrz[] = {0, 12, 25};
  // The type is stored as a character code in an integer field and printed as that letter.
  const int32_t aiType[] = {'F', 'F', 'I'};
  const char acTimeMark[] = {' ', 'V', '\0'};
  for (int i = 0; i < 3; ++i) {
    list->iCro[i] = i + 1;
    list->iDay[i] = aiDay[i];
    list->iSeconds[i] = aiSeconds[i];
    list->iCoo[i] = aiCoo[i];
    list->iCrz[i] = aiCrz[i];
    list->iType[i] = aiType[i];
    list->cTimeMark[i] = acTimeMark[i];
    list->cCroMark[i] = '#';  // never printed in layout C
  }
  // CRO 4 is missing, so CRO 5 is not shown.
  list->iCro[4] = 5;
  // Day and type are filled in so that CRO 5 would give a complete line if the walk stepped over
  // the gap.
  list->iDay[4] = k10Feb2024;
  list->iType[4] = 'F';
  return list;
}

TEST(LmfInterventions, OneLineEachInCroOrderUpToAMissingCro) {
  auto list = MakeInterventions();
  // The '#' marks set in the record do not appear, while the time mark 'V' does. CRZ and COO are
  // padded to nine digits.
  const Lines kExpected = {
      "----------------------INTERVEN\xC7\xD5" "ES-----------------------",
      "CRO  TIPO     DATA        HOR          CRZ        COO",
      "001   F    20/11/2023   08:00:00    000000000   000000001",
      "002   F    15/01/2024   14:30:15V   000000012   000001234",
      "003   I    10/02/2024   09:15:00    000000025   000005678",
  };
  EXPECT_EQ(Render([&](CMirrorWriter& mirror) { RenderLmfRestartsC(mirror, list.get()); }),
            kExpected);

  auto empty = std::make_unique<stLmfRestartsC>();
  empty->iCro[1] = 2;  // without CRO 1 nothing is shown
  // The title and the column heading, taken from the full expectation so that both checks stay in
  // step.
  Lines heading(kExpected.begin(), kExpected.begin() + 2);
  EXPECT_EQ(Render([&](CMirrorWriter& mirror) { RenderLmfRestartsC(mirror, empty.get()); }),
            heading);
}

// --- Detail-tape prints ---

std::unique_ptr<stLmfDetailTapes> MakeDetailTapes(int iCount) {
  // Entries alternate between two sets of values by index. iCount may go up to kLmfDetailTapes,
  // and what lies beyond it stays zero.
  auto tapes = std::make_unique<stLmfDetailTapes>();
  for (int i = 0; i < iCount; ++i) {
    bool bFirst = i % 2 == 0;
    tapes->iCfd[i] = i + 1;
    tapes->iDay[i] = bFirst ? k05Feb2024 : k05Mar2024;
    tapes->iSeconds[i] = bFirst ? k100000 : k113000;
    tapes->cTimeMark[i] = bFirst ? ' ' : 'V';
    tapes->iFirstCoo[i] = bFirst ? 100 : 251;
    tapes->iLastCoo[i] = bFirst ? 250 : 400;
    Put(tapes->szCnpj[i], bFirst ? "12.345.678/0001-90" : "98.765.432/0001-10");
  }
  return tapes;
}

TEST(LmfDetailTapes, TwoPrintsInEachLayout) {
  // One record serves all three layouts. A and B add a line with the CNPJ below each print; C
  // leaves the CNPJ out and widens the COOs from six digits to nine.
  auto tapes = MakeDetailTapes(2);
  const Lines kExpectedAB = {
      "                 IMPRESS\xC3O FITA-DETALHE                 ",
      "CFD      DATA       HORA     COOi    COOf",
      "CNPJ",
      "000001 05/02/2024 10:00:00  000100  000250",
      "12.345.678/0001-90",
      "000002 05/03/2024 11:30:00V 000251  000400",
      "98.765.432/0001-10",
  };
  const Lines kExpectedC = {
      "-----------------IMPRESS\xC3O FITA-DETALHE------------------",
      "CFD      DATA       HORA     COOi    COOf",
      "000001 05/02/2024 10:00:00  000000100  000000250",
      "000002 05/03/2024 11:30:00V 000000251  000000400",
  };
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfDetailTapesA(m, tapes.get()); }), kExpectedAB);
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfDetailTapesB(m, tapes.get()); }), kExpectedAB);
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfDetailTapesC(m, tapes.get()); }), kExpectedC);
}

TEST(LmfDetailTapes, ListEndsAtFirstZeroCfdOrAtCapacity) {
  auto tapes = MakeDetailTapes(3);
  // Clears the middle one of three prints. The third is still filled, so skipping the gap would
  // give a fourth line.
  tapes->iCfd[1] = 0;
  Lines lines = Render([&](CMirrorWriter& m) { RenderLmfDetailTapesC(m, tapes.get()); });
  // Title, heading and the first print.
  EXPECT_EQ(lines.size(), 3u);

  // The day after the last CFD is not zero: a list read past its end would show one more.
  auto full = MakeDetailTapes(kLmfDetailTapes);
  lines = Render([&](CMirrorWriter& m) { RenderLmfDetailTapesC(m, full.get()); });
  // The capacity is 200 prints at one line each. The check on the last line then shows that the
  // final slot is printed and nothing follows it.
  ASSERT_EQ(lines.size(), 2u + kLmfDetailTapes);
  // Print 200 has index 199, an odd one, and so carries the second set of values.
  EXPECT_EQ(lines.back(), "000200 05/03/2024 11:30:00V 000000251  000000400");
}

TEST(LmfDetailTapes, CnpjFillingItsSlotStaysWithinIt) {
  auto tapes = MakeDetailTapes(1);
  // Fills all 21 bytes of the slot, the length the last check expects.
  std::memset(tapes->szCnpj[0], '7', sizeof tapes->szCnpj[0]);  // no terminator
  // Its CFD is 0, so this text can reach the output only by running on from the slot before it.
  Put(tapes->szCnpj[1], "XYZ");  // the bytes that follow the slot in the record
  Lines lines = Render([&](CMirrorWriter& m) { RenderLmfDetailTapesA(m, tapes.get()); });
  // Title, two heading lines, the print itself and its CNPJ, which is therefore at index 4.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4], std::string(21, '7'));
}

// --- Users ---

struct stUserList {
  // Tests pass &list->aUsers, a pointer to the whole array, so its length is part of the
  // argument's type.
  stLmfUser aUsers[kLmfUsers];
  stLmfUser extra;  // right after the list: read only by a walk past its end
};

stLmfUser MakeUser(int32_t iCro, int32_t iDay, int32_t iSeconds, const char* szCnpj,
                   const char* szIe, const char* szIm, int64_t llGt) {
  // The braces zero the record, so the text fields hold nothing beyond what Put writes.
  stLmfUser user{};
  user.iCro = iCro;
  user.iDay = iDay;
  user.iSeconds = iSeconds;
  user.cTimeMark = 'V';  // not printed
  Put(user.szCnpj, szCnpj);
  Put(user.szIe, szIe);
  Put(user.szIm, szIm);
  // In hundredths: 1234567 prints as 12345,67.
  user.llGt = llGt;
  return user;
}

std::unique_ptr<stUserList> MakeUsers() {
  // Slot 2 is left at CRO 0, which ends the list before the user in slot 3.
  auto list = std::make_unique<stUserList>();
  list->aUsers[0] = MakeUser(1, k20Nov2023, k080000, "12.345.678/0001-90", "111.222.333.444",
                             "", 1234567);
  // CRO 3 on the second user shows that the printed user number is the position in the list and
  // not the CRO.
  list->aUsers[1] = MakeUser(3, k10Feb2024, k091500, "98.765.432/0001-10", "555.666.777.888",
                             "99887", 12345);
  list->aUsers[3] = MakeUser(4, k10Feb2024, k091500, "X", "X", "X", 1);  // after the end
  return list;
}

TEST(LmfUsers, EmptyLineBetweenUsersAndGrandTotalAtTheRightEdge) {
  auto list = MakeUsers();
  // The empty IM still prints its label and is padded to the full width. The empty line stands
  // between the users only, with none after the last.
  const Lines kExpectedAB = {
      "                        USU\xC1RIOS                        ",
      "Usu\xE1rio:001 CRO:001                  20/11/2023 08:00:00",
      "CNPJ:                                 12.345.678/0001-90",
      "IE  :                                    111.222.333.444",
      "IM  :                                                   ",
      "GT  :                                           12345,67",
      "",
      "Usu\xE1rio:002 CRO:003                  10/02/2024 09:15:00",
      "CNPJ:                                 98.765.432/0001-10",
      "IE  :                                    555.666.777.888",
      "IM  :                                              99887",
      "GT  :                                             123,45",
  };
  // The same content with the right edge one column further out, at 57.
  const Lines kExpectedC = {
      "                        USU\xC1RIOS                         ",
      "Usu\xE1rio:001 CRO:001                   20/11/2023 08:00:00",
      "CNPJ:                                  12.345.678/0001-90",
      "IE  :                                     111.222.333.444",
      "IM  :                                                    ",
      "GT  :                                            12345,67",
      "",
      "Usu\xE1rio:002 CRO:003                   10/02/2024 09:15:00",
      "CNPJ:                                  98.765.432/0001-10",
      "IE  :                                     555.666.777.888",
      "IM  :                                               99887",
      "GT  :                                              123,45",
  };
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfUsersA(m, &list->aUsers); }), kExpectedAB);
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfUsersB(m, &list->aUsers); }), kExpectedAB);
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfUsersC(m, &list->aUsers); }), kExpectedC);
  // A null list gives the title alone, with no separate column heading as in the other sections.
  EXPECT_EQ(Render([&](CMirrorWriter& m) { RenderLmfUsersA(m, nullptr); }),
            Lines{kExpectedAB.front()});
}

TEST(LmfUsers, NegativeGrandTotalCarriesOneMinusSign) {
  auto list = std::make_unique<stUserList>();
  // The CRO must not be 0 even with everything else empty, or the list would end before this user.
  list->aUsers[0] = MakeUser(1, 0, 0, "", "", "", -12345);
  // For -50 the whole part is 0 and has no sign of its own, yet the line must show -0,50.
  list->aUsers[1] = MakeUser(2, 0, 0, "", "", "", -50);
  Lines lines = Render([&](CMirrorWriter& m) { RenderLmfUsersA(m, &list->aUsers); });
  // One title, two users of five lines each and the empty line between them.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[5], "GT  :                                            -123,45");
  EXPECT_EQ(lines[11], "GT  :                                              -0,50");
}

TEST(LmfUsers, FullListEndsAtItsCapacity) {
  auto list = std::make_unique<stUserList>();
  for (int i = 0; i < kLmfUsers; ++i) {
    list->aUsers[i] = MakeUser(i + 1, k20Nov2023, k080000, "C", "I", "M", 100);
  }
  // CRO 99 keeps this entry from looking like the end of the list, so a walk that goes too far
  // would print an eleventh user.
  list->extra = MakeUser(99, k20Nov2023, k080000, "C", "I", "M", 100);
  Lines lines = Render([&](CMirrorWriter& m) { RenderLmfUsersC(m, &list->aUsers); });
  // Six lines for each user counting the empty one, less the one not printed after the last, plus
  // the title: 1 + 60 - 1 = 60.
  ASSERT_EQ(lines.size(), 1u + kLmfUsers * 6 - 1);
  // The last user takes the final five lines, so its first line is the fifth from the end and must
  // show user 010.
  EXPECT_EQ(lines[lines.size() - 5],
            "Usu\xE1rio:010 CRO:010                   20/11/2023 08:00:00");
}

}  // namespace
}  // namespace norvane
