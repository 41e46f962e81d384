// The configuration-date patch of downloaded generation 3 blocks: which blocks it walks, how
// it skips every sub-template, and that it changes the two date bytes of a 1949 or nothing.
#include "mfd/mfd_config_date_patch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/mfd_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Runs iPatchMfdConfigDate over small blocks and compares the whole block afterwards, so a stray
// write anywhere in it shows. Blocks come from CMfdDumpBuilder or are put together by Event from a
// template number, sub-templates, a 1949 and an end number. Patch changes the block in place, so
// the tests compare it with an untouched copy or a newly built one. Result 0 means the walk
// reached an end template, even if no date needed raising; result 1 goes with an unchanged block.
const int kDay2024 = MfdDayNumber(2024, 3, 5);  // "05032024"

int Patch(Bytes& sBlock, const char* szStart) {
  return iPatchMfdConfigDate(reinterpret_cast<uint8_t*>(sBlock.data()), sBlock.size(), szStart);
}

// The block with the 2-byte date at nAt replaced.
Bytes WithDate(Bytes sBlock, size_t nAt, int iDay) { return sBlock.replace(nAt, 2, MfdLe(static_cast<uint64_t>(iDay), 2)); }

// A configuration event holding only sFields, then 1949 with iDay, then the end template.
Bytes Event(const Bytes& sFields, int iDay, uint16_t usEnd = 1924) {
  // With empty sFields the date lies at offset 4: two bytes of 1923, two of 1949, then the day.
  // Four more bytes belong to 1949 before the end number.
  return MfdLe(1923, 2) + sFields + MfdLe(1949, 2) + MfdLe(static_cast<uint64_t>(iDay), 2) + MfdLe(4000, 4) +
         MfdLe(usEnd, 2);
}

Bytes Texts(int n) {
  Bytes s;
  for (int i = 0; i < n; ++i) s += "T" + std::to_string(i) + Bytes(1, '\0');
  return s;
}
// The bytes are not zero, so a fixed field wrongly read as text offers no NUL to stop at.
Bytes Fixed(int n) { return Bytes(static_cast<size_t>(n), '\x01'); }

TEST(MfdConfigDatePatchTest, BuilderBlocksHaveTheirDateRaisedAndNothingElse) {
  struct stCase {
    const char* szName;
    bool bExit;
  };
  for (stCase c : {stCase{"configuration event", false}, stCase{"exit of intervention", true}}) {
    SCOPED_TRACE(c.szName);
    stMfdConfig config;
    config.bIssDiscount = true;  // also writes 1948
    CMfdDumpBuilder b(eMfdGeneration::Gen3, config);
    if (c.bExit) {
      b.InterventionExit({100, 3600}, {100, 3601});
    } else {
      b.ConfigurationEvent();
    }
    const Bytes sBlock = b.Data();
    // The movement date of 1949, then 2147 six bytes on.
    const size_t nAt = sBlock.rfind(MfdLe(1949, 2)) + 2;
    // Guards the search above: the two bytes of 1949 could also turn up by chance, but 2147
    // follows the real one after a 2-byte date and 4 more bytes.
    ASSERT_EQ(sBlock.substr(nAt + 6, 2), MfdLe(2147, 2));
    const int iWritten = static_cast<int>(static_cast<uint8_t>(sBlock[nAt]) | static_cast<uint8_t>(sBlock[nAt + 1]) << 8);
    Bytes sEarlier = WithDate(sBlock, nAt, kDay2024 - 1);
    EXPECT_EQ(Patch(sEarlier, "05032024"), 0);
    EXPECT_EQ(sEarlier, WithDate(sBlock, nAt, kDay2024));
    // The start day itself and later days stay. 0xFFFF would be -1 if the date were read as
    // signed, and would then be raised.
    for (int iDay : {kDay2024, kDay2024 + 1, 0xFFFF}) {
      Bytes sLater = WithDate(sBlock, nAt, iDay);
      EXPECT_EQ(Patch(sLater, "05032024"), 0) << iDay;
      EXPECT_EQ(sLater, WithDate(sBlock, nAt, iDay)) << iDay;
    }
    // 01012000 is day 0, so no stored date can be earlier and the builder's own date must survive.
    Bytes sAsWritten = sBlock;
    EXPECT_EQ(Patch(sAsWritten, "01012000"), 0);
    EXPECT_EQ(sAsWritten, sBlock) << iWritten;
  }
}

TEST(MfdConfigDatePatchTest, TheDateIsWrittenLittleEndian) {
  Bytes sBlock = Event("", 0);
  ASSERT_EQ(Patch(sBlock, "05032024"), 0);
  EXPECT_EQ(sBlock, Event("", kDay2024));
  // Spelt out without MfdLe, which Event uses as well, so a wrong byte order there could not hide.
  // Day 8830 is 0x227E: 7E first, then 22.
  const Bytes sLittleEndian = {static_cast<char>(kDay2024 & 0xFF), static_cast<char>(kDay2024 >> 8)};
  EXPECT_EQ(sBlock.substr(4, 2), sLittleEndian);
}

TEST(MfdConfigDatePatchTest, OnlyAnExitOfInterventionStartsAfterItsStamp) {
  const Bytes sConfig = MfdLe(1949, 2) + MfdLe(5, 2) + MfdLe(0, 4) + MfdLe(1159, 2);
  // One flags byte, two of day and four of seconds: 7 bytes, which with the template number put
  // the first sub-template at offset 9.
  const Bytes sStamp = Bytes(1, '\0') + MfdLe(5, 2) + MfdLe(3600, 4);
  struct stCase {
    const char* szName;
    Bytes sBlock;
    int iResult;
  };
  // In the day opening the walk starts at offset 2, on the flags byte 00 and the day's low byte
  // 05. Together they read as 0x0500, 1280, which is no sub-template.
  const stCase kCases[] = {
      {"template 11: from offset 9", MfdLe(11, 2) + sStamp + sConfig, 0},
      {"configuration event: from offset 2", MfdLe(1923, 2) + sConfig, 0},
      {"another template: from offset 2", MfdLe(3, 2) + sConfig, 0},
      // A day opening's stamp is read as sub-templates: its flags byte is none.
      {"day opening: its stamp is not skipped", MfdLe(8, 2) + sStamp + sConfig, 1},
      {"template 11 cut inside its stamp", MfdLe(11, 2) + Bytes("\x00\x05", 2), 1},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    Bytes sBlock = c.sBlock;
    EXPECT_EQ(Patch(sBlock, "05032024"), c.iResult);
    if (c.iResult == 0) {
      // Counted from the end because the start differs by case: date 2, rest of 1949 4, end number
      // 2.
      EXPECT_EQ(sBlock.substr(sBlock.size() - 8, 2), MfdLe(static_cast<uint64_t>(kDay2024), 2));
    } else {
      EXPECT_EQ(sBlock, c.sBlock);
    }
  }
}

TEST(MfdConfigDatePatchTest, EverySubTemplateIsSkippedByItsWidth) {
  struct stRow {
    uint16_t usTemplate;
    Bytes sFields;
  };
  const std::vector<stRow> kRows = {
      {1722, Fixed(3) + Texts(20)},
      {1725, Fixed(1)},
      {1726, Fixed(5) + Texts(20)},
      {1728, Texts(20)},
      {1861, Fixed(10)},
      {1862, Fixed(26)},
      {1863, Fixed(180)},
      {1877, Fixed(9)},
      {1878, Fixed(4)},
      {1880, Texts(1)},
      {1882, Texts(4) + Fixed(1) + Texts(3)},
      {1883, Texts(1)},
      {1894, Fixed(1)},
      {1897, Fixed(1)},
      {1900, Fixed(1)},
      {1901, Fixed(1)},
      {1919, Fixed(108)},
      {1920, Fixed(120)},
      {1921, Fixed(160)},
      {1922, Fixed(40)},
      {1947, Fixed(1)},
      {1948, Texts(1)},
      {1949, MfdLe(3, 2) + Fixed(4)},
      {2147, Fixed(1)},
  };
  for (const stRow& row : kRows) {
    SCOPED_TRACE(row.usTemplate);
    const Bytes sSub = MfdLe(row.usTemplate, 2) + row.sFields;
    // The sub-template stands before a 1949, so a width wrong by one byte would put the walk out
    // of step and the date would not be raised. In the row for 1949 itself both dates are raised,
    // so the walk does not stop at the first.
    Bytes sBlock = Event(sSub, 7);
    EXPECT_EQ(Patch(sBlock, "05032024"), 0);
    EXPECT_EQ(sBlock, Event(row.usTemplate == 1949 ? MfdLe(1949, 2) + MfdLe(static_cast<uint64_t>(kDay2024), 2) +
                                                         Fixed(4)
                                                   : sSub,
                            kDay2024));
    // The same sub-template cut by the block's end, inside its last field or text.
    Bytes sCut = MfdLe(1923, 2) + sSub.substr(0, sSub.size() - 1);
    const Bytes sCutAsGiven = sCut;
    // In the 1949 row the date itself is complete and earlier than the start, yet it stays,
    // because the walk does not get through the block.
    EXPECT_EQ(Patch(sCut, "05032024"), 1);
    EXPECT_EQ(sCut, sCutAsGiven);
  }
}

TEST(MfdConfigDatePatchTest, EndTemplatesEndTheWalkAndOthersStopIt) {
  // 1149 and 1162 are accepted while their neighbours 1148 and 1163 are refused below; 1924 lies
  // apart from them.
  for (uint16_t usEnd : {1149, 1155, 1162, 1924}) {
    Bytes sBlock = Event("", 0, usEnd);
    EXPECT_EQ(Patch(sBlock, "05032024"), 0) << usEnd;
    EXPECT_EQ(sBlock, Event("", kDay2024, usEnd)) << usEnd;
  }
  // Not an end: the walk goes on into the bytes after it and stops without a change.
  for (uint16_t usOther : {1148, 1163, 1181, 1923, 2148, 0}) {
    Bytes sBlock = Event("", 0, usOther);
    const Bytes sAsGiven = sBlock;
    EXPECT_EQ(Patch(sBlock, "05032024"), 1) << usOther;
    EXPECT_EQ(sBlock, sAsGiven) << usOther;
  }
}

TEST(MfdConfigDatePatchTest, AWalkThatDoesNotReachItsEndChangesNothing) {
  struct stCase {
    const char* szName;
    Bytes sBlock;
  };
  // Day 0 is earlier than the start date, so a patch that wrote before reaching the end would show
  // up in the comparison.
  const Bytes sDate = MfdLe(1949, 2) + MfdLe(0, 2) + MfdLe(0, 4);
  // The lone 0x84 is the low byte of 1924, half a number. In the text case the end number's bytes,
  // 84 07, hold no zero either, so the text runs to the block's end.
  const stCase kCases[] = {
      {"unknown sub-template after a 1949", MfdLe(1923, 2) + sDate + MfdLe(1999, 2) + MfdLe(1924, 2)},
      {"unknown sub-template before a 1949", MfdLe(1923, 2) + MfdLe(1700, 2) + sDate + MfdLe(1924, 2)},
      {"block ends after a 1949", MfdLe(1923, 2) + sDate},
      {"block ends inside a sub-template's number", MfdLe(1923, 2) + sDate + "\x84"},
      {"text without its NUL", MfdLe(1923, 2) + sDate + MfdLe(1883, 2) + "OPERADOR" + MfdLe(1924, 2)},
      {"empty block", ""},
      {"one byte", "\x0B"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    Bytes sBlock = c.sBlock;
    EXPECT_EQ(Patch(sBlock, "05032024"), 1);
    EXPECT_EQ(sBlock, c.sBlock);
  }
  EXPECT_EQ(iPatchMfdConfigDate(nullptr, 0, "05032024"), 1);
}

TEST(MfdConfigDatePatchTest, ABadStartDateChangesNothing) {
  // The form is DDMMYYYY, exactly eight digits and a real day: 2023 has no 29 February. 31121999
  // lies before day 0, and 01012180 lies beyond what two bytes can hold.
  for (const char* szStart : {"", "0503202", "050320245", "32012024", "29022023", "00032024", "05132024",
                              "05/03/2024", "050324", "0503202A", "31121999", "01012180"}) {
    Bytes sBlock = Event("", 0);
    EXPECT_EQ(Patch(sBlock, szStart), 1) << szStart;
    EXPECT_EQ(sBlock, Event("", 0)) << szStart;
  }
  Bytes sBlock = Event("", 0);
  EXPECT_EQ(Patch(sBlock, nullptr), 1);
  // The first and last days a block can carry.
  EXPECT_EQ(Patch(sBlock, "01012000"), 0);
  EXPECT_EQ(sBlock, Event("", 0));
  EXPECT_EQ(Patch(sBlock, "29022024"), 0);
  EXPECT_EQ(sBlock, Event("", MfdDayNumber(2024, 2, 29)));
  const int iLast = 0xFFFF;
  int iYear = 0, iMonth = 0, iDay = 0;
  // Day 65535 is 6 June 2179, so the text becomes 06062179. The same block serves all these steps
  // because the start dates only rise.
  MfdCivilDate(iLast, iYear, iMonth, iDay);
  char szLast[16];
  std::snprintf(szLast, sizeof szLast, "%02d%02d%04d", iDay, iMonth, iYear);
  EXPECT_EQ(Patch(sBlock, szLast), 0);
  EXPECT_EQ(sBlock, Event("", iLast));
}

}  // namespace
}  // namespace norvane::test
