// Group 5 of the QRT/ECF set against the simulator: every configuration command's request as
// the printer receives it, the fixed and logo fields sent under the information query's code,
// and logo texts refused with nothing on the wire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/link_api.h"
#include "qrt/qrt_text.h"
#include "qrt_test_support.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using QrtConfigTest = CQrtCommandTest;

// Each row goes through Run as group 5 with its own command number, and the simulator's decoded
// request is compared with the row. The number is not the wire code: 5/1 travels under 0x1A with
// the fields 99 and 38, while 5/23 and 5/24 share 0x47 and differ only in whether six fields
// follow. Commands 25 and 26 are left to the logo tests below, which compare raw payloads.
TEST_F(QrtConfigTest, RequestsOfTheConfigurationCommands) {
  struct stCase {
    int32_t iCode;
    stQrtParams params;
    uint8_t bCode;
    std::vector<std::string> fields;
  };
  const std::vector<std::string> kSix = {"1", "2", "3", "4", "5", "6"};
  const stCase cases[] = {
      {1, QrtParams({}), 0x1A, {"99", "38"}},
      {2, QrtParams({"Bom dia"}), 0x18, {"Bom dia"}},
      {3, QrtParams({"1"}), 0x50, {"1"}},
      {4, QrtParams({"3", "T", "1800"}), 0x51, {"3", "T", "1800"}},
      {5, QrtParams({"", "", "2", "", "", "5"}), 0x52, {"", "", "2", "", "", "5"}},
      {6, QrtParams({"1", "2", "3", "4", "5", "6"}), 0x53, kSix},
      {7, QrtParams({"4", "Cartao", "1"}), 0x54, {"4", "Cartao", "1"}},
      {8, QrtParams({"2", "Sangria", "-"}), 0x55, {"2", "Sangria", "-"}},
      {9, QrtParams({"1", "Conferencia"}), 0x56, {"1", "Conferencia"}},
      {10, QrtParams({"AB01", "03"}), 0x59, {"AB01", "03"}},
      {11, QrtParams({"10.0.0.1"}), 0x5A, {"10.0.0.1"}},
      {12, QrtParams({"0007"}), 0x5B, {"0007"}},
      {13, QrtParams({"002"}), 0x5C, {"002"}},
      {14, QrtParams({"a", "b", "c"}), 0x5D, {"a", "b", "c"}},
      {15, QrtParams({"100"}), 0x5E, {"100"}},
      {16, QrtParams({"11222333000181", "IE", "IM", "x", "y", "1", "z"}), 0x5F,
       {"11222333000181", "IE", "IM", "x", "y", "1", "z"}},
      {17, QrtParams({"R$"}), 0x62, {"R$"}},
      {18, QrtParams({"141226", "235900", "S"}), 0x65, {"141226", "235900", "S"}},
      {19, QrtParams({"CPF", "Nome", "Rua"}), 0x95, {"CPF", "Nome", "Rua"}},
      {20, QrtParams({"Ana"}), 0x9A, {"Ana"}},
      {21, QrtParams({"ABCDEFGHIJ"}), 0x9B, {"ABCDEFGHIJ"}},
      {22, QrtParams({"141226", "235900", "1", "x"}), 0x46, {"141226", "235900", "1", "x"}},
      {23, QrtParams({}), 0x47, {}},
      {24, QrtParams({"1", "2", "3", "4", "5", "6"}), 0x47, kSix},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE("command 5/" + std::to_string(c.iCode));
    stQrtHead head{};
    EXPECT_EQ(Run(5, c.iCode, &c.params, &head), kLinkOk);
    stSimRequest request = OnlyRequest();
    EXPECT_EQ(request.bQrtCode, c.bCode);
    EXPECT_EQ(request.bQrtOption, 0x00);
    EXPECT_EQ(request.qrtFields, c.fields);
    // Text left here would mean a field that no separator closed; the last field needs its 0x1C as
    // much as the others.
    EXPECT_EQ(request.sUnterminated, "");
  }
  stQrtHead head{};
  stQrtParams none = QrtParams({});
  ASSERT_EQ(Run(5, 23, &none, &head), kLinkOk);
  // A command without fields is its code and option byte alone. One empty field would add a 1C,
  // which is a different request.
  EXPECT_EQ(WirePayload(OnlyRequest()), "47 00");
  ASSERT_EQ(Run(5, 1, &none, &head), kLinkOk);
  // The code 0x1A is itself preceded by the escape byte 1B, which 0x47 and 0x50 are not. 39 39 and
  // 33 38 are the characters of 99 and 38.
  EXPECT_EQ(WirePayload(OnlyRequest()), "1B 1A 00 39 39 1C 33 38 1C");
  // A negative switch prepared for 5/3 travels as one empty field.
  char szSwitch[12] = {};
  vIntToText(-1, szSwitch);
  stQrtParams negative = QrtParams({szSwitch});
  ASSERT_EQ(Run(5, 3, &negative, &head), kLinkOk);
  EXPECT_EQ(WirePayload(OnlyRequest()), "50 00 1C");
}

// Sets the digit count apart from the text, so that a case can make the two disagree. The logo is
// field 0 and its number field 1, although the number goes out first on the wire.
stQrtParams LogoParams(const char* szLogo, int32_t iDigits, const char* szNumber) {
  stQrtParams params = QrtParams({szLogo, szNumber});
  params.aField[0].iLength = iDigits;
  return params;
}

// The characters 41 or 42, the ampersand (26) and the converted bytes form one field, so a single
// 1C ends them all. With number 12 and logo A1b2 the field is 34 31 26 12 A1 B2. The count is only
// an upper bound: 4 takes two bytes out of A1B2C3, and 40 stops at the end of A1B2.
TEST_F(QrtConfigTest, LogoFieldsArePiecesClosedByOneSeparator) {
  struct stCase {
    const char* szName;
    int32_t iCode;
    stQrtParams params;
    const char* szPayload;
  };
  const stCase cases[] = {
      {"enable 01 00", 26, QrtParams({"01", "00"}), "1B 1A 00 39 39 1C 34 32 26 01 00 1C"},
      {"logo of four digits", 25, LogoParams("A1b2", 4, "12"),
       "1B 1A 00 39 39 1C 34 31 26 12 A1 B2 1C"},
      {"logo bytes escaped", 25, LogoParams("1BFF", 4, "01"),
       "1B 1A 00 39 39 1C 34 31 26 01 1B 1B FF 1C"},
      {"count shorter than the text", 25, LogoParams("A1B2C3", 4, "01"),
       "1B 1A 00 39 39 1C 34 31 26 01 A1 B2 1C"},
      {"count past the end of the text", 25, LogoParams("A1B2", 40, "01"),
       "1B 1A 00 39 39 1C 34 31 26 01 A1 B2 1C"},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    stQrtHead head{};
    EXPECT_EQ(Run(5, c.iCode, &c.params, &head), kLinkOk);
    // The raw payload is compared because the escape shows only there: the logo byte 1B is sent as
    // 1B 1B, while FF goes as it is.
    EXPECT_EQ(WirePayload(OnlyRequest()), c.szPayload);
  }
}

// Every kind of bad logo input gives the same link code, a negative count included. A1B with a
// count of 4 fails because the text ends first and leaves three digits, which do not make whole
// bytes.
TEST_F(QrtConfigTest, BadLogoTextsSendNothing) {
  struct stCase {
    const char* szName;
    int32_t iCode;
    stQrtParams params;
  };
  const stCase cases[] = {
      {"odd count", 25, LogoParams("A1B2", 3, "01")},
      {"odd text within the count", 25, LogoParams("A1B", 4, "01")},
      {"not a hexadecimal digit", 25, LogoParams("A1G2", 4, "01")},
      {"negative count", 25, LogoParams("A1B2", -2, "01")},
      {"logo number of one character", 25, LogoParams("A1B2", 4, "1")},
      {"logo number not hexadecimal", 25, LogoParams("A1B2", 4, "1x")},
      {"enable byte of one character", 26, QrtParams({"1", "00"})},
      {"enable byte empty", 26, QrtParams({"01", ""})},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    stQrtHead head{};
    // A success decodes to 0x0000, so a zeroed head could not show whether it had been written.
    // The marker can.
    head.wReturnCode = 0x1234;
    EXPECT_EQ(Run(5, c.iCode, &c.params, &head), kLinkBadHexField);
    EXPECT_TRUE(m_sim.Received().empty());
    EXPECT_EQ(head.wReturnCode, 0x1234);
  }
  // The next command goes out alone: nothing of a refused one is left in the request.
  stQrtParams none = QrtParams({});
  stQrtHead head{};
  ASSERT_EQ(Run(5, 23, &none, &head), kLinkOk);
  EXPECT_EQ(WirePayload(OnlyRequest()), "47 00");
}

// A refusal by the printer is still a good exchange, so Run answers kLinkOk and only the head
// carries the failure. The three commands cover a plain request, the fixed fields and the logo
// pieces.
TEST_F(QrtConfigTest, HeadOfTheReplyIsDecoded) {
  stSimQrtReply refusal;
  refusal.wReplyType = 2;
  refusal.wDetail = 3;
  refusal.texts = {"ignored"};
  m_sim.SetQrtDefaultReply(refusal);
  const std::pair<int32_t, stQrtParams> cases[] = {
      {2, QrtParams({"x"})}, {1, QrtParams({})}, {26, QrtParams({"01", "01"})}};
  for (const auto& [iCode, params] : cases) {
    // These commands are handed a bare head and no room for reply texts. The guard sits right
    // behind it, so copying the reply's text past the head would overwrite it.
    struct {
      stQrtHead head{};
      char szGuard[8] = "guard";
    } record;
    EXPECT_EQ(Run(5, iCode, &params, &record.head), kLinkOk) << iCode;
    EXPECT_EQ(record.head.wReplyType, 2);
    EXPECT_EQ(record.head.wReturnCode, 0x0203) << iCode;
    EXPECT_STREQ(record.szGuard, "guard");
  }
}

}  // namespace
}  // namespace norvane::test
