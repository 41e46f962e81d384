// The keyed text list: first text of a key answers, a key is held once, texts are cut to their
// node, and the carriage-return rule of the short look-up changes the stored text.
#include "mfd/text_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace norvane {
namespace NORVANE_UNITY_ID {

std::string FindShort(CTextList& list, int32_t iKey) {
  char sz[CTextList::kShortText] = "untouched";
  return list.bFindShort(iKey, sz, sizeof sz) ? std::string(sz) : "<none:" + std::string(sz) + ">";
}

std::string FindLong(const CTextList& list, int32_t iKey) {
  char sz[CTextList::kLongText + 1] = "untouched";
  return list.bFindLong(iKey, sz, sizeof sz) ? std::string(sz) : "<none:" + std::string(sz) + ">";
}

TEST(TextListTest, TheFirstTextOfAKeyAnswersAndAKeyIsHeldOnce) {
  CTextList list;
  EXPECT_EQ(list.bAddShort(7, "FIRST"), 1);
  EXPECT_EQ(list.bAddShort(7, "SECOND"), 1);
  EXPECT_EQ(list.bAddLong(7, "LONG FIRST"), 1);
  EXPECT_EQ(list.bAddLong(7, "LONG SECOND"), 1);
  EXPECT_EQ(list.bAddShort(-1, "NEGATIVE KEY"), 1);
  EXPECT_EQ(FindShort(list, 7), "FIRST");
  EXPECT_EQ(FindLong(list, 7), "LONG FIRST");
  EXPECT_EQ(FindShort(list, -1), "NEGATIVE KEY");
  EXPECT_EQ(list.ShortCount(), 2u);
  EXPECT_EQ(list.LongCount(), 1u);
  // The two lists are independent, and a missing key leaves the output as it was.
  EXPECT_EQ(FindLong(list, -1), "<none:untouched>");
  EXPECT_EQ(FindShort(list, 8), "<none:untouched>");
}

TEST(TextListTest, TextsAreCutToTheirNodeAndToTheOutput) {
  CTextList list;
  list.bAddShort(1, std::string(80, 's').c_str());
  list.bAddLong(1, std::string(400, 'l').c_str());
  list.bAddLong(2, "");
  EXPECT_EQ(FindShort(list, 1), std::string(56, 's'));
  EXPECT_EQ(FindLong(list, 1), std::string(255, 'l'));
  EXPECT_EQ(FindLong(list, 2), "");
  char szSmall[4] = "xyz";
  EXPECT_EQ(list.bFindLong(1, szSmall, sizeof szSmall), 1);
  EXPECT_STREQ(szSmall, "lll");
}

TEST(TextListTest, ALookUpDropsOneOfTwoEndingCarriageReturnsForGood) {
  struct stCase {
    const char* szStored;
    const char* szFirst;
    const char* szSecond;
  };
  for (stCase c : {stCase{"AB\r\r", "AB\r", "AB\r"}, stCase{"A\r\r", "A\r", "A\r"},
                   stCase{"\r\r", "\r\r", "\r\r"}, stCase{"AB\r", "AB\r", "AB\r"},
                   stCase{"AB\r\r\r", "AB\r\r", "AB\r"}, stCase{"A\rB\r", "A\rB\r", "A\rB\r"}}) {
    SCOPED_TRACE(c.szStored);
    CTextList list;
    list.bAddShort(3, c.szStored);
    list.bAddLong(3, c.szStored);
    EXPECT_EQ(FindShort(list, 3), c.szFirst);
    EXPECT_EQ(FindShort(list, 3), c.szSecond);
    EXPECT_EQ(FindLong(list, 3), c.szStored);  // the long look-up has no such rule
  }
}

TEST(TextListTest, ClearEmptiesBothListsAndTheyFillAgain) {
  CTextList list;
  for (int32_t i = 0; i < 1000; ++i) {
    list.bAddShort(i, "S");
    list.bAddLong(i, "L");
  }
  list.Clear();
  EXPECT_EQ(list.ShortCount(), 0u);
  EXPECT_EQ(list.LongCount(), 0u);
  EXPECT_EQ(FindShort(list, 5), "<none:untouched>");
  EXPECT_EQ(FindLong(list, 5), "<none:untouched>");
  list.bAddShort(5, "AGAIN");
  EXPECT_EQ(FindShort(list, 5), "AGAIN");
}

}  // namespace
}  // namespace norvane
