// The NFC-e texts written to their files, and the whole detail-tape dump that the memory
// download engine runs on a QRT/ECF printer through the classic dump command: the requests,
// the frame log around each, the progress per block and a failure that leaves no file.
#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "qrt_download_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using QrtNfceTest = CQrtDownloadTest;

TEST_F(QrtNfceTest, BothTextsAreWrittenWithCrLfLineEnds) {
  SetAnswer("99", "57", Answer({"<NFCe>\n<a/>\n</NFCe>"}));
  SetAnswer("99", "55", Answer({"<b/>\n"}));
  ASSERT_EQ(App().iQrtObterXMLNFCE(Path("57.xml").c_str(), Path("55.xml").c_str()), 0);
  EXPECT_EQ(Bytes("57.xml"), "<NFCe>\r\n<a/>\r\n</NFCe>");
  EXPECT_EQ(Bytes("55.xml"), "<b/>\r\n");
  EXPECT_EQ(Files(), (std::set<std::string>{"55.xml", "57.xml"}));
}

TEST_F(QrtNfceTest, EitherFileLostGivesOneAndTheOtherIsStillWritten) {
  SetAnswer("99", "57", Answer({"first"}));
  SetAnswer("99", "55", Answer({"second"}));
  // The first file cannot be created.
  EXPECT_EQ(App().iQrtObterXMLNFCE("\\missing\\57.xml", Path("55.xml").c_str()), 1);
  EXPECT_EQ(Files(), (std::set<std::string>{"55.xml"}));
  EXPECT_EQ(Bytes("55.xml"), "second");
  // No name for the second.
  EXPECT_EQ(App().iQrtObterXMLNFCE(Path("57.xml").c_str(), nullptr), 1);
  EXPECT_EQ(Bytes("57.xml"), "first");
  Env()->DeleteFile(m_env.Host(Path("57.xml")));
  Env()->DeleteFile(m_env.Host(Path("55.xml")));

  // The first query refused.
  Refuse("99", "57");
  EXPECT_EQ(App().iQrtObterXMLNFCE(Path("57.xml").c_str(), Path("55.xml").c_str()), 1);
  EXPECT_EQ(Files(), (std::set<std::string>{"55.xml"}));
}

class QrtMfdDumpTest : public CQrtDownloadTest {
 protected:
  void SetUp() override {
    CQrtDownloadTest::SetUp();
    // The dump goes through the classic command set, which the printer still speaks.
    m_sim.SetQrtMode(false);
    m_sim.SetHandler([this](const stSimRequest& request) -> std::optional<stSimReply> {
      if (request.wCommand != 0x090E) return std::nullopt;
      std::lock_guard lock(m_mutex);
      char szRequest[8];
      std::snprintf(szRequest, sizeof szRequest, "%04X ", request.wExtension);
      m_requests.push_back(szRequest + (request.Params().empty() ? "" : request.Params()[0]));
      m_dumpLevels.push_back(PrinterLink().LogLevel());
      m_progress.push_back(m_szProgress);
      if (m_replies.empty()) return Reply({}, 0x0101);
      stSimReply reply = m_replies.front();
      m_replies.erase(m_replies.begin());
      return reply;
    });
  }
  // n blocks "b00", "b01", ..., each announcing one more but the last.
  std::string Blocks(int n) {
    std::lock_guard lock(m_mutex);
    std::string sAll;
    for (int i = 0; i < n; ++i) {
      char szBlock[16];
      std::snprintf(szBlock, sizeof szBlock, "b%02d", i);
      sAll += szBlock;
      m_replies.push_back(Reply({szBlock, i + 1 < n ? "S" : "N", "0000000"}));
    }
    return sAll;
  }
  void ClearReplies() {
    std::lock_guard lock(m_mutex);
    m_replies.clear();
  }
  std::vector<std::string> DumpRequests() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_requests, {});
  }

  std::mutex m_mutex;
  std::vector<stSimReply> m_replies;
  std::vector<std::string> m_requests;
  std::vector<int> m_dumpLevels;
  std::vector<std::string> m_progress;
  char m_szProgress[8] = "";
};

TEST_F(QrtMfdDumpTest, BlocksFromPositionZeroThenTheNextOnesIntoOneFile) {
  App().stSettings_.cLog = 2;
  SetLinkLog(nullptr, 5);
  const std::string sAll = Blocks(30);
  ASSERT_EQ(App().iQrtDumpMFD(Path("dump.bin").c_str(), m_szProgress), 0);
  EXPECT_EQ(Bytes("dump.bin"), sAll);
  EXPECT_EQ(Files(), (std::set<std::string>{"dump.bin"}));
  std::vector<std::string> expected(30, "0001 ");
  expected[0] = "0000 0";
  EXPECT_EQ(DumpRequests(), expected);
  EXPECT_EQ(m_dumpLevels, std::vector<int>(30, 0)) << "off during every request";
  EXPECT_EQ(PrinterLink().LogLevel(), 2) << "and back at the Log setting's level";
  // Block b of the further blocks steps to b x 10000 / 0x20000, seen at the next request.
  std::vector<std::string> progress = {"", ""};
  for (int b = 1; b < 29; ++b) progress.push_back(std::to_string(b * 10000 / 0x20000));
  EXPECT_EQ(m_progress, progress);
  EXPECT_STREQ(m_szProgress, "2") << "29 x 10000 / 131072";
  EXPECT_EQ(Status(), (stStatusSeen{0, 0, 0, 0, 0}));
}

TEST_F(QrtMfdDumpTest, FailureMidwayReturnsItsResultWithNoFile) {
  App().stSettings_.cLog = 1;
  SetLinkLog(nullptr, 5);
  Blocks(3);
  {
    std::lock_guard lock(m_mutex);
    m_replies[1] = Reply({"b01", "S", "0000000"}, 0x0915);
  }
  EXPECT_EQ(App().iQrtDumpMFD(Path("dump.bin").c_str(), nullptr), 1);
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(Status(), (stStatusSeen{0, 0, 0, 0, 0x0915}));
  EXPECT_EQ(PrinterLink().LogLevel(), 1);
  EXPECT_EQ(DumpRequests(), (std::vector<std::string>{"0000 0", "0001 "}));

  // The file cannot be made: nothing is asked.
  ClearReplies();
  EXPECT_EQ(App().iQrtDumpMFD("\\missing\\dump.bin", nullptr), 1);
  EXPECT_TRUE(DumpRequests().empty());
}

TEST_F(QrtMfdDumpTest, OneBlockTakesTheBytesTheReplyHeld) {
  const std::string sData("a\0b\xFF", 4);
  m_replies.push_back(Reply({sData, "S", "0000042"}));
  std::vector<unsigned char> data(kQrtDataSize, 0xEE);
  int32_t iLength = -1;
  char cMore = 0;
  ASSERT_EQ(App().iQrtGetDumpMFD("0000040", data.data(), &iLength, &cMore), 0);
  EXPECT_EQ(iLength, 4);
  EXPECT_EQ(std::string(data.begin(), data.begin() + 4), sData);
  EXPECT_EQ(data[4], 0xEE) << "nothing past the block";
  EXPECT_EQ(cMore, 'S');
  EXPECT_EQ(DumpRequests(), (std::vector<std::string>{"0000 0000040"}));

  // The outputs that must be given, reported as arguments 2 and 3.
  MarkStatus();
  EXPECT_EQ(App().iQrtGetDumpMFD("", nullptr, &iLength, &cMore), 1);
  EXPECT_EQ(Status().iParamError, 0x0102);
  EXPECT_EQ(App().iQrtGetDumpMFD("", data.data(), &iLength, nullptr), 1);
  EXPECT_EQ(Status().iParamError, 0x0103);
  EXPECT_TRUE(DumpRequests().empty());
}

}  // namespace
}  // namespace norvane::test
