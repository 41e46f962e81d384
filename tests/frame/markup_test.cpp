/*
 * Checks the text markup that iApplyTextTags rewrites in place and the bar code command that
 * iBuildBarcodeCommand writes into a caller's buffer. Most cases are table rows: Tags runs the
 * markup over a private copy and hands back the result by its length, and Head spells the seven
 * bytes expected before a symbol's data. Results are compared as counted strings, because height
 * bytes and the end mark can be zero. The remaining tests pin the limits: cut data, full buffers,
 * null and empty input.
 */
#include "frame/markup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace norvane {
namespace NORVANE_UNITY_ID {

using namespace std::string_literals;

// The markup run over a copy of the text in a buffer with room to spare.
std::string Tags(const std::string& sText, uint8_t bFlag = 0) {
  std::vector<char> buffer(sText.begin(), sText.end());
  // The zero fill also terminates the input, so the function finds the end of the text inside the
  // size it is given.
  buffer.resize(sText.size() + 16, 0);
  const int iLength = iApplyTextTags(buffer.data(), buffer.size(), bFlag);
  EXPECT_EQ(buffer[static_cast<size_t>(iLength)], 0);
  // Built from the returned length, not from a terminator: a height byte of 0 would otherwise cut
  // the result short.
  return std::string(buffer.data(), static_cast<size_t>(iLength));
}

// The command head the markup writes: height, width, position 2, font 1.
std::string Head(uint8_t bSymbology, uint8_t bHeight = 150, uint8_t bWidth = 2) {
  // The s suffix makes the first literal a std::string, so each + appends a byte. Position goes
  // out as the raw value 2, font as the digit character 0x31.
  return "\x1B\x80"s + static_cast<char>(bSymbology) + static_cast<char>(bHeight) +
         static_cast<char>(bWidth) + "\x02\x31"s;
}

struct TagCase {
  const char* szName;
  std::string sIn;
  std::string sOut;
};

TEST(TextTags, AttributeTagsBecomeTheModeEscape) {
  // The escape's second byte is 0x20 plus the bits now on: N 1, S 2, L 4, A 8, I 0x10, and T for
  // all of them, 0x3F. So <AS><AI><DS> gives 0x22, 0x32, 0x30. Each text starts with no bits: <AL>
  // yields 0x24 although the row before it ended at 0x30.
  const TagCase kCases[] = {
      {"on and off", "<AN>texto<DN>", "\x1B\x21texto\x1B\x20"s},
      {"all, lower case", "<at>", "\x1B\x3F"s},
      {"D with T resets", "<AN><AS><DT>", "\x1B\x21\x1B\x23\x1B\x20"s},
      {"D with T alone", "<DT>", "\x1B\x20"s},
      {"bits accumulate", "<AS><AI><DS>", "\x1B\x22\x1B\x32\x1B\x30"s},
      {"every letter", "<AL><AA>", "\x1B\x24\x1B\x2C"s},
      {"unknown letter", "<AX>x", "<AX>x"},
      {"unknown action", "<ZN>x", "<ZN>x"},
      {"no closing sign", "<AN x", "<AN x"},
      {"at the very end", "ab<A", "ab<A"},
      {"three left", "<AN", "<AN"},
      {"exactly four", "<AN>", "\x1B\x21"s},
      {"mode restarts per text", "<DN>", "\x1B\x20"s},
  };
  for (const TagCase& c : kCases) EXPECT_EQ(Tags(c.sIn), c.sOut) << c.szName;
}

TEST(TextTags, SymbolTagsBecomeTheBarCodeCommand) {
  const std::string kDigits = "7891234567895";
  // Heights are read as saturating numbers and sent as their low byte, so 99999999999 becomes
  // 0xFF. Only 16 digits are read: the long row stops within its zeros and sends 0, where 300
  // would send 0x2C. A later run of data replaces the earlier one, so 111 before <h60> is lost. In
  // the last row the literal is split because B would otherwise be taken as part of the hex
  // escape.
  const TagCase kCases[] = {
      {"ean13", "<ean13>" + kDigits + "</ean13>", Head(0x02) + kDigits},
      {"upc-a is sent as 0x41", "<upc-a>03600029145</upc-a>", Head(0x41) + "03600029145"},
      {"every linear symbology", "<upc-e>1</upc-e><ean8>2</ean8><code39>3</code39>",
       Head(0x01) + "1" + Head(0x03) + "2" + Head(0x04) + "3"},
      {"more", "<i2of5>4</i2of5><codabar>5</codabar><code93>6</code93>",
       Head(0x05) + "4" + Head(0x06) + "5" + Head(0x48) + "6"},
      {"code128 gets {A", "<code128>12345</code128>", Head(0x49) + "{A12345"},
      {"code128 keeps its own set", "<code128>{B12</code128>", Head(0x49) + "{B12"},
      {"code128 numeric form", "<code128>[C12345</code128>", Head(0x49) + "{C\x01\x17\x2D"s},
      {"text around", "a<ean8>1234567</ean8>b", "a" + Head(0x03) + "1234567b"},
      {"height and width", "<ean8><h80><w3>1234567</ean8>", Head(0x03, 80, 3) + "1234567"},
      {"they persist", "<ean8><h80>1</ean8><ean8>2</ean8>",
       Head(0x03, 80) + "1" + Head(0x03, 80) + "2"},
      {"saturated height", "<ean8><h99999999999>1</ean8>", Head(0x03, 0xFF) + "1"},
      {"16 digits at most", "<ean8><h00000000000000000300>1</ean8>", Head(0x03, 0) + "1"},
      {"later run replaces", "<ean8>111<h60>1234567</ean8>", Head(0x03, 60) + "1234567"},
      {"markers dropped", "<ean8><txt>12</txt><texto>34</texto></h></w9></ean8>",
       Head(0x03) + "34"},
      {"unknown < is data", "<code39>AB<CD</code39>", Head(0x04) + "AB<CD"},
      {"other closing tag is data", "<ean8>12</ean13>34</ean8>", Head(0x03) + "12</ean13>34"},
      {"closing tag outside", "x</b>y<AN>z", "x</b>y\x1B\x21z"s},
      {"closing symbol outside", "</ean8>", "</ean8>"},
      {"parameter outside", "<h80>x", "<h80>x"},
      {"never closed", "x<ean13>123", "x"},
      {"empty symbol", "a<ean8></ean8>b", "ab"},
      {"qrcode vanishes", "a<qrcode>http://x<correcao>M</correcao><lmodulo>4</qrcode>b", "ab"},
      {"pdf vanishes", "a<pdf><c5>dados</c5></pdf>b", "ab"},
      {"attribute inside data", "<code39>A<AN>B</code39>", Head(0x04) + "A\x1B\x21" "B"s},
  };
  for (const TagCase& c : kCases) EXPECT_EQ(Tags(c.sIn), c.sOut) << c.szName;
}

TEST(TextTags, FlagOneEndsEachCommandWithTheEndMark) {
  // The s suffix on the end mark matters: as a plain literal it would lose its zero byte.
  EXPECT_EQ(Tags("<ean13>7891234567895</ean13>", 1),
            Head(0x02) + "7891234567895" + "\x1B\x00"s);
}

TEST(TextTags, ResultMayHoldZerosAndTheLengthCountsThem) {
  // 256 has a low byte of 0, so the fourth byte of the head is zero. The length is 7 for the head,
  // 7 digits and the x, 15 in all; strlen would report 3.
  const std::string sOut = Tags("<ean8><h256>1234567</ean8>x");
  EXPECT_EQ(sOut, Head(0x03, 0) + "1234567x");
  EXPECT_EQ(sOut.size(), 15u);
}

TEST(TextTags, SymbolDataIsCutTo56Characters) {
  const std::string sData(70, 'D');
  EXPECT_EQ(Tags("<code39>" + sData + "</code39>"), Head(0x04) + std::string(56, 'D'));
  // The added {A counts towards the 56, which leaves 54 characters of data; the end mark comes on
  // top.
  EXPECT_EQ(Tags("<code128>" + sData + "</code128>", 1),
            Head(0x49) + "{A" + std::string(54, 'D') + "\x1B\x00"s);
}

TEST(TextTags, WorkStopsAtTheWorkBufferAndNeverLeavesTheCallersBuffer) {
  // 40000 characters and a terminator. The result is cut to 36863 characters, with its terminator
  // right behind them.
  std::vector<char> big(40001, 'a');
  big.back() = 0;
  EXPECT_EQ(iApplyTextTags(big.data(), big.size(), 0), 36863);
  EXPECT_EQ(big[36863], 0);

  // Not terminated inside its buffer: the last byte becomes the terminator.
  char acText[8];
  std::memcpy(acText, "abcdefgh", 8);
  EXPECT_EQ(iApplyTextTags(acText, sizeof acText, 0), 7);
  EXPECT_STREQ(acText, "abcdefg");
  EXPECT_EQ(iApplyTextTags(nullptr, 10, 0), 0);
}

TEST(BarcodeCommand, BuildsTheHeadAndTheData) {
  // Seven head bytes, the two of {C and three packed pairs make 12. An odd digit count is padded
  // with a leading zero: 12345 is read as 01 23 45 and sent as 0x01 0x17 0x2D.
  char acOut[100];
  int iLength = -1;
  EXPECT_EQ(iBuildBarcodeCommand(0x49, 150, 2, 2, 1, "[C12345", acOut, sizeof acOut, &iLength, 0),
            12);
  EXPECT_EQ(iLength, 12);
  EXPECT_EQ(std::string(acOut, 12), Head(0x49) + "{C\x01\x17\x2D"s);

  // Values wider than a byte keep their low byte: height 300 goes out as 0x2C and width 258 as
  // 0x02. Font 2 becomes the character 0x32. Packing stops at the first non-digit, so in 12x34
  // only 12 is sent, as 0x0C.
  const struct {
    const char* szName;
    int iSymbology, iHeight, iWidth, iPosition, iFont;
    const char* szData;
    int iFlag;
    std::string sOut;
  } kCases[] = {
      {"even digits", 0x49, 150, 2, 2, 1, "[C1234", 0, Head(0x49) + "{C\x0C\x22"s},
      {"only the mark", 0x49, 150, 2, 2, 1, "[C", 0, Head(0x49) + "{C"},
      {"digits stop at a non-digit", 0x49, 150, 2, 2, 1, "[C12x34", 0, Head(0x49) + "{C\x0C"s},
      {"other symbology keeps [C", 0x04, 150, 2, 2, 1, "[C12", 0, Head(0x04) + "[C12"},
      {"zeros sent as 0x41 and 0x30", 0, 300, 258, 0, 2, "1", 1,
       "\x1B\x80\x41\x2C\x02\x30\x32" "1\x1B\x00"s},
      {"flag other than 1", 2, 150, 2, 2, 1, "1", 2, Head(0x02) + "1"},
  };
  for (const auto& c : kCases) {
    // Starts at -1 so that a length the function failed to store cannot pass for a result.
    int iLen = -1;
    const int iResult = iBuildBarcodeCommand(c.iSymbology, c.iHeight, c.iWidth, c.iPosition,
                                             c.iFont, c.szData, acOut, sizeof acOut, &iLen, c.iFlag);
    EXPECT_EQ(iResult, iLen) << c.szName;
    EXPECT_EQ(std::string(acOut, static_cast<size_t>(iResult)), c.sOut) << c.szName;
  }
}

TEST(BarcodeCommand, EmptyDataWritesNothing) {
  char acOut[16] = "untouched";
  int iLength = -1;
  // Flag 1 asks for the end mark, yet without data not even that is written.
  EXPECT_EQ(iBuildBarcodeCommand(2, 150, 2, 2, 1, "", acOut, sizeof acOut, &iLength, 1), 0);
  EXPECT_EQ(iLength, 0);
  EXPECT_STREQ(acOut, "untouched");
  EXPECT_EQ(iBuildBarcodeCommand(2, 150, 2, 2, 1, nullptr, acOut, sizeof acOut, nullptr, 1), 0);
  EXPECT_STREQ(acOut, "untouched");
}

TEST(BarcodeCommand, DataIsCutToWhatTheBufferHolds) {
  char acOut[12];
  std::memset(acOut, 'x', sizeof acOut);
  // Ten bytes hold the head, one character and the two-byte end mark, so the mark is reserved
  // before the data is cut. The two x bytes behind show that nothing, not even a terminator, goes
  // past the size.
  EXPECT_EQ(iBuildBarcodeCommand(4, 150, 2, 2, 1, "ABCDEF", acOut, 10, nullptr, 1), 10);
  EXPECT_EQ(std::string(acOut, 12), Head(0x04) + "A\x1B\x00"s + "xx");
  // After the head and {C two bytes remain, room for 12 and 34; the pair 56 is dropped.
  EXPECT_EQ(iBuildBarcodeCommand(0x49, 150, 2, 2, 1, "[C123456", acOut, 11, nullptr, 0), 11);
  EXPECT_EQ(std::string(acOut, 11), Head(0x49) + "{C\x0C\x22"s);
  // No room for the head and the end mark: nothing.
  std::memset(acOut, 'x', sizeof acOut);
  // Head and end mark need 9 bytes, one more than given.
  EXPECT_EQ(iBuildBarcodeCommand(4, 150, 2, 2, 1, "A", acOut, 8, nullptr, 1), 0);
  EXPECT_EQ(acOut[0], 'x');
}

}  // namespace
}  // namespace norvane
