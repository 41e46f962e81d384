// The generation 4 template loop on hand-made dumps: its ends, the header markers, the window's
// slide points, unreadable templates and their report, and the closing flushes, seen through the
// recording fan-out.
#include "mfd/mfd4_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/env.h"
#include "support/fake_env.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Calls = std::vector<std::string>;
using Bytes = std::string;

// The identification records with the defaults and the closing flushes, all a dump without
// records sends.
const Calls kClosing = {
    "CtpSetEcfIdentification({\"\", 0, \"\", \"\", \"\", \"000000\", \"20000101\", \"000000\", \"001\", "
    "\"00000000000000\", \"MFD\"})",
    "CtpSetTaxpayer({\"\", 0, \"\", \"00000000000000\", \"\", \"RAZ\\xC3O SOCIAL N\\xC3O DEFINIDA\", \"NAO DEFINIDO"
    "                                            NAO DEFINIDO                                                    \", "
    "\"20000101\", \"000000\", \"000000\", \"000000000000000000\", \"\"})",
    "CtpFlushCouponExt()",
    "CtpFlushItems()",
    "CtpFlushVoucher()",
    "CtpFlushVoucherItems()",
    "CtpFlushPayments()",
    "SpedC460(0, 1)",
    "PafSetEcfIdentification({\"\", 0, \"\", \"\", \"\", \"000000\", \"20000101\", \"000000\", \"001\", "
    "\"00000000000000\", \"\"})",
    "PafFlushCoupon()",
    "PafFlushItems()",
    "PafFlushPayments()"};

Bytes Le16(int iValue) { return Bytes{static_cast<char>(iValue & 0xFF), static_cast<char>((iValue >> 8) & 0xFF)}; }

// A 108-byte "ZE" header; bytes 2 to 106 hold their own offsets, so a report shows where it is.
Bytes Header(char cType = '0') {
  Bytes header = "ZE";
  for (int i = 2; i < 107; ++i) header += static_cast<char>(i);
  return header + cType;
}

// The text tables of a type '3' dump that holds no text: both lengths 0, the separator between.
const Bytes kNoTexts = Bytes(4, '\0') + "\xFF\xFF" + Bytes(4, '\0');

// Headers back to back up to llOffset (a multiple of 108), so the stream's next template is there.
Bytes HeadersTo(int64_t llOffset) {
  Bytes dump;
  while (static_cast<int64_t>(dump.size()) < llOffset) dump += Header();
  return dump;
}

class Mfd4ParserTest : public ::testing::Test {
 protected:
  Mfd4ParserTest() {
    m_env.SetLocalTime(2024, 3, 5, 9, 7, 3);
    MakeFolders(m_env.Host("\\dumps"));
  }

  stMfdRunStatus Run(const Bytes& dump, int iFlag = 1) {
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), dump);
    m_pParser = std::make_unique<CMfdParser4>(&m_fanOut);
    return m_pParser->ParseFile("\\dumps\\mfd.bin", iFlag);
  }
  std::string Report() { return ReadFileBytes(m_env.Host("\\dumps\\dump_mfd.txt")); }

  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
  CRecordingMfdFanOut m_fanOut;
  std::unique_ptr<CMfdParser4> m_pParser;
};

// An empty file holds no stream that reached its end: the run stops at its first byte, and the
// identification and closing records still go out with the defaults.
TEST_F(Mfd4ParserTest, EmptyDumpSendsOnlyTheIdentificationAndClosingRecordsWithTheDefaults) {
  stMfdRunStatus status = Run("");
  EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_EQ(status.llOffset, 0);
  EXPECT_EQ(m_fanOut.Calls(), kClosing);
  EXPECT_NE(Report().find("Address:0x00000000"), std::string::npos);
  const stMfd4Owner& owner = m_pParser->Owner();
  EXPECT_STREQ(owner.szOwnerName, "RAZ\xC3O SOCIAL N\xC3O DEFINIDA");
  EXPECT_STREQ(owner.szTradeName, "NAO DEFINIDO");
  EXPECT_STREQ(owner.szAddress1, "NAO DEFINIDO");
  EXPECT_STREQ(owner.szAddress2, "NAO DEFINIDO");
  EXPECT_STREQ(owner.szEcfNumber, "001");
  EXPECT_STREQ(owner.szStoreNumber, "");
  EXPECT_STREQ(owner.szOperator, "");
  EXPECT_EQ(owner.bIssDiscountAllowed, 1);
}

// The closing records of a dump whose header's type digit is '3': its E01 source is "RZ ".
Calls ClosingWithTables() {
  Calls calls = kClosing;
  calls[0].replace(calls[0].find("\"MFD\""), 5, "\"RZ \"");
  return calls;
}

TEST_F(Mfd4ParserTest, TheStreamEndsWithoutAReport) {
  struct stCase {
    const char* szName;
    Bytes dump;
    Calls before;  // what comes before the closing records
    bool bTables;
  };
  const stCase kCases[] = {
      {"KO", Header() + "KO" + Bytes(20, '\0'), {}, false},
      {"erased memory", Header() + Le16(0xFFFF) + Bytes(20, '\xFF'), {}, false},
      {"the end pattern", Header() + Bytes("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12), {}, false},
      {"the end pattern without its first word", Header() + Bytes("\0\0\0\0\xFF\xFF\0\0\0\0", 10), {}, false},
      {"KO without a header", Bytes("KO") + Bytes(20, '\0'), {}, false},
      {"headers back to back", Header() + Header('3') + Header() + "KO" + kNoTexts, {}, true},
      {"blocking notice", Header() + Le16(1952) + "\x07" + Bytes(20, '\0'), {"MirrorBlockedNoticeC(0, 0, 0, 7)"},
       false},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    m_fanOut = CRecordingMfdFanOut();
    m_env.DeleteFile(m_env.Host("\\dumps\\dump_mfd.txt"));
    stMfdRunStatus status = Run(c.dump);
    EXPECT_EQ(status.eResult, eMfdRunResult::kCompleted);
    Calls expected = c.before;
    for (const std::string& sCall : c.bTables ? ClosingWithTables() : kClosing) expected.push_back(sCall);
    EXPECT_EQ(m_fanOut.Calls(), expected);
    EXPECT_EQ(Report(), "");
  }
}

TEST_F(Mfd4ParserTest, TheTypeDigitOfAnyHeaderMarksTheTextTables) {
  EXPECT_EQ(Run(Header() + "KO").eResult, eMfdRunResult::kCompleted);
  EXPECT_FALSE(m_pParser->bTextTables());
  // A marker further on counts its header from where it stands: the reading goes forward.
  EXPECT_EQ(Run(Header() + Header('3') + "KO" + kNoTexts).eResult, eMfdRunResult::kCompleted);
  EXPECT_TRUE(m_pParser->bTextTables());
  EXPECT_FALSE(m_pParser->bDayFileHeader());
}

TEST_F(Mfd4ParserTest, AnUnknownTemplateStopsTheLoopWithItsReportAndTheClosingFlushes) {
  for (int iTemplate : {0x1234, 0x0030, 0x0028, 0xFFFE}) {
    SCOPED_TRACE(iTemplate);
    m_fanOut = CRecordingMfdFanOut();
    m_env.DeleteFile(m_env.Host("\\dumps\\dump_mfd.txt"));
    stMfdRunStatus status = Run(Header() + Le16(iTemplate) + "KO");
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.llOffset, 108);
    EXPECT_EQ(status.wTemplate, iTemplate);
    EXPECT_EQ(m_fanOut.Calls(), kClosing);
    char szTemplate[32];
    std::snprintf(szTemplate, sizeof szTemplate, "Template:0x%04X\r\n", iTemplate);
    EXPECT_NE(Report().find(std::string("Address:0x0000006C\r\n") + szTemplate), std::string::npos) << Report();
  }
}

TEST_F(Mfd4ParserTest, TemplatesUpToTheReloadPointAreReadFromTheWindowAndLaterOnesAfterASlide) {
  struct stCase {
    int64_t llTemplate;  // file offset of the unknown template
    int iLoads;
    const char* szAddress;
  };
  // 27,648 is the last window index a template is read at without a slide; the header there
  // moves the cursor to 27,756, which slides the window to start at that template.
  for (stCase c : {stCase{27648, 1, "Address:0x00006C00"}, stCase{27756, 2, "Address:0x00006C6C"},
                   stCase{27756 + 27648, 2, "Address:0x0000D86C"}, stCase{27756 + 27756, 3, "Address:0x0000D8D8"}}) {
    SCOPED_TRACE(c.llTemplate);
    m_env.DeleteFile(m_env.Host("\\dumps\\dump_mfd.txt"));
    // The data goes on past every window, so none of them is the last.
    stMfdRunStatus status = Run(HeadersTo(c.llTemplate) + Le16(0x1234) + Bytes(2 * CMfdCursor::kWindowSize, 'x'));
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.llOffset, c.llTemplate);
    EXPECT_EQ(m_pParser->iWindowLoads(), c.iLoads);
    EXPECT_NE(Report().find(c.szAddress), std::string::npos) << Report();
  }
  // Data that ends inside the first window: the window stays, and a template past the reload
  // point is read from it.
  stMfdRunStatus status = Run(HeadersTo(27756) + Le16(0x1234));
  EXPECT_EQ(status.llOffset, 27756);
  EXPECT_EQ(m_pParser->iWindowLoads(), 1);
}

TEST_F(Mfd4ParserTest, TheReportOfAnUnknownTemplateShowsItsFileOffsetAndTheBytesAroundIt) {
  // 32,724 = 303 headers: in the second window, which starts at 27,756.
  stMfdRunStatus status = Run(HeadersTo(32724) + Le16(0x1234) + "KO");
  EXPECT_EQ(m_pParser->iWindowLoads(), 2);
  EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_EQ(status.llOffset, 32724);
  // The 56 bytes before it are the last 56 of the header before it (offsets 52 to 106, then the
  // type digit); behind the end of the data the stretch shows zeros.
  EXPECT_EQ(Report(),
            "Derail information\r\n"
            "Date/Time:Tue Mar  5 09:07:03 2024\r\n"
            "Address:0x00007FD4\r\n"
            "Template:0x1234\r\n"
            "Dump:\r\n"
            "0x00007F9C   34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41 42 43 \r\n"
            "0x00007FAC   44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 \r\n"
            "0x00007FBC   54 55 56 57 58 59 5A 5B 5C 5D 5E 5F 60 61 62 63 \r\n"
            "0x00007FCC   64 65 66 67 68 69 6A 30 34 12 4B 4F 00 00 00 00 \r\n"
            "0x00007FDC   00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \r\n"
            "0x00007FEC   00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \r\n"
            "0x00007FFC   00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \r\n"
            "\r\n\r\n\r\n");
}

TEST_F(Mfd4ParserTest, TheRunAnswersByItsStatusAndSendsNothingForADumpItCannotOpen) {
  stMfdRunStatus status;
  EXPECT_EQ(CMfdReader4::iRun(&m_fanOut, "\\dumps\\missing.bin", 1, &status), 1);
  EXPECT_EQ(status.eResult, eMfdRunResult::kNotOpened);
  EXPECT_EQ(CMfdReader4::iRun(&m_fanOut, nullptr, 0, &status), 1);
  EXPECT_TRUE(m_fanOut.Calls().empty());
  EXPECT_EQ(Report(), "");

  WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), Header() + "KO");
  EXPECT_EQ(CMfdReader4::iRun(&m_fanOut, "\\dumps\\mfd.bin", 0, &status), 0);
  EXPECT_EQ(status.eResult, eMfdRunResult::kCompleted);
  WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), Header() + Le16(0x1234));
  EXPECT_EQ(CMfdReader4::iRun(&m_fanOut, "\\dumps\\mfd.bin", 0, &status), 1);
  EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
  // Without a fan-out the run reads the dump all the same.
  EXPECT_EQ(CMfdReader4::iRun(nullptr, "\\dumps\\mfd.bin", 0, &status), 1);
  EXPECT_EQ(status.llOffset, 108);
}

}  // namespace
}  // namespace norvane::test
