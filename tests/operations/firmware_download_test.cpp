// Firmware blocks fetched from the printer, against the simulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "norvane.h"
#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Fetches firmware blocks from the simulated printer into a caller's buffer and checks how many
// bytes are written. The buffer is filled with 0xEE before each test, so a byte still holding that
// value was not touched, while a zero was written as filling. It is longer than the largest length
// accepted here, which lets a test look at the byte just past the copy.
class FirmwareDownloadTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    Connect();
    m_sim.ClearTrace();
    m_data.assign(40000, 0xEE);
  }
  std::vector<unsigned char> m_data;
};

TEST_F(FirmwareDownloadTest, TheLengthTextNamesTheBytesCopied) {
  // The first field is the length as text, the second the data. The length rules the copy: 10
  // bytes sent and 1024 named give 10 data bytes and 1014 zeros.
  m_sim.SetReply(0x0220, 0x0000, Reply({"1024", "ABCDEFGHIJ"}));
  EXPECT_EQ(KORVA_Download_Firmware("BLK 7", m_data.data()), 0);
  EXPECT_EQ(std::string(m_data.begin(), m_data.begin() + 10), "ABCDEFGHIJ");
  EXPECT_EQ(std::count(m_data.begin() + 10, m_data.begin() + 1024, 0), 1014)
      << "zeros past what the printer sent";
  EXPECT_EQ(m_data[1024], 0xEE) << "nothing past the named length";
  std::vector<stSimRequest> requests = m_sim.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(RequestName(requests[0]), "0220/0000");
  EXPECT_EQ(requests[0].Params(), std::vector<std::string>{"BLK 7"});
}

TEST_F(FirmwareDownloadTest, DataWithoutALengthCopiesNothing) {
  // With a single field there is no length and data pair. The call still succeeds but leaves the
  // buffer alone.
  m_sim.SetReply(0x0220, 0x0002, Reply({"ABCDEFGHIJ"}));
  EXPECT_EQ(KORVA_Download_Firmware_DS(m_data.data()), 0);
  EXPECT_EQ(m_data[0], 0xEE);
  EXPECT_EQ(KORVA_Inicia_Download_Firmware_DS(), 0);
  std::vector<stSimRequest> requests = m_sim.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(RequestName(requests[0]), "0220/0002");
  EXPECT_EQ(requests[0].Params(), std::vector<std::string>{"0"});
  EXPECT_EQ(RequestName(requests[1]), "0220/0001");
  EXPECT_EQ(requests[1].Params(), std::vector<std::string>{"0"});
}

TEST_F(FirmwareDownloadTest, LengthsTheDataAreaCannotHoldCopyNothing) {
  // An impossible length is a failure, unlike a missing one, and it is found before the first byte
  // is written.
  for (const char* szLength : {"40000", "-1"}) {
    SCOPED_TRACE(szLength);
    m_sim.SetReply(0x0220, 0x0000, Reply({szLength, "ABC"}));
    EXPECT_EQ(App().iDownloadFirmware("X", m_data.data()), 1);
    EXPECT_EQ(m_data[0], 0xEE);
  }
  // A length of 36863 is still accepted and fills offsets 0 to 36862.
  m_sim.SetReply(0x0220, 0x0000, Reply({"36863", "ABC"}));
  EXPECT_EQ(App().iDownloadFirmware("X", m_data.data()), 0);
  EXPECT_EQ(m_data[36862], 0);
  EXPECT_EQ(m_data[36863], 0xEE);
}

TEST_F(FirmwareDownloadTest, FailuresAndMissingArgumentsGiveOne) {
  // The length and data are good, so it is the return code alone that stops the copy.
  m_sim.SetReply(0x0220, 0x0002, Reply({"3", "ABC"}, 0x0A01));
  EXPECT_EQ(App().iDownloadFirmwareDS(m_data.data()), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A01);
  EXPECT_EQ(m_data[0], 0xEE);
  m_sim.SetReply(0x0220, 0x0001, Reply({}, 0x0A02));
  EXPECT_EQ(App().iIniciaDownloadFirmwareDS(), 1);
  m_sim.ClearTrace();
  EXPECT_EQ(KORVA_Download_Firmware(nullptr, m_data.data()), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
  EXPECT_EQ(App().iDownloadFirmware("X", nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0102);
  EXPECT_EQ(App().iDownloadFirmwareDS(nullptr), 1);
  // The buffer is this form's first argument, hence 0x0101 where the form with a block name gives
  // 0x0102.
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
  EXPECT_TRUE(m_sim.Requests().empty());
}

}  // namespace
}  // namespace norvane::test
