// Device events read from the stream: their lead-ins, fields and records, inside documents with
// the caller's selection bit and, in generation 3, between documents with bit 0.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "support/fake_env.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Calls = std::vector<std::string>;

constexpr uint16_t kNext = 0x7777;  // the template right after the event

class MfdEventsTest : public ::testing::Test {
 protected:
  MfdEventsTest() { MakeFolders(m_env.Host("\\dumps")); }

  // Reads the event at the start of sStream with ParseEvent; the calls it made and the
  // template that follows it.
  Calls Parse(eMfdGeneration eGen, const Bytes& sStream, int32_t iBit, uint32_t* pwNext = nullptr) {
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), sStream + MfdLe(kNext, 2));
    auto pFile = Env()->OpenFile(HostPath("\\dumps\\mfd.bin"), kOpenRead);
    CRecordingMfdFanOut fanOut(CRecordingMfdFanOut::kCheck);
    std::unique_ptr<CMfdParserCore> pParser;
    if (eGen == eMfdGeneration::Default) {
      pParser = std::make_unique<CMfdParser>(&fanOut);
    } else {
      pParser = std::make_unique<CMfdParser3>(&fanOut);
    }
    pParser->SetMovementDate(8800);
    pParser->SetCounter(eMfdCounter::kCoo, 345);
    pParser->SetCounter(eMfdCounter::kCrz, 12);
    pParser->SetCarriesCoo(m_bCoo);
    CMfdCursor cursor(*pFile);
    const int iTemplate = cursor.iNextTemplate();
    pParser->ParseEvent(iTemplate, cursor, iBit);
    const uint32_t wNext = static_cast<uint32_t>(cursor.iNextTemplate());
    if (pwNext) *pwNext = wNext;
    return fanOut.Calls();
  }

  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
  bool m_bCoo = true;
};

TEST_F(MfdEventsTest, PowerFailureLeadInsAreSkippedByGeneration) {
  const Bytes sFields = MfdLe(8830, 2) + MfdLe(43210, 4) + MfdLe(0xEE, 1);
  const Calls kRead = {"MirrorPowerFail(8800, 345, 1, 8830, 43210)", "XmlPowerFail(8800, 345, 1, 8830, 43210)"};
  struct stCase {
    const char* szName;
    eMfdGeneration eGen;
    Bytes sLeadIn;
  };
  const stCase kCases[] = {
      {"default, the template again", eMfdGeneration::Default, MfdLe(1902, 2)},
      {"gen3, the template again", eMfdGeneration::Gen3, MfdLe(1902, 2)},
      {"default, 1 and the template", eMfdGeneration::Default, MfdLe(1, 2) + MfdLe(1902, 2)},
      {"gen3, 1 and the template", eMfdGeneration::Gen3, MfdLe(1, 2) + MfdLe(1902, 2)},
      {"default, 0 and the template", eMfdGeneration::Default, MfdLe(0, 2) + MfdLe(1902, 2)},
      {"no lead-in", eMfdGeneration::Gen3, ""},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    uint32_t wNext = 0;
    EXPECT_EQ(Parse(c.eGen, MfdLe(1902, 2) + c.sLeadIn + sFields, 1, &wNext), kRead);
    EXPECT_EQ(wNext, kNext);
  }
}

TEST_F(MfdEventsTest, LeadInsThatAreNotOnesAreReadAsTheDate) {
  uint32_t wNext = 0;
  // Generation 3 skips no 0: the 0 is the date, 1902 and what follows the time.
  EXPECT_EQ(Parse(eMfdGeneration::Gen3, MfdLe(1902, 2) + MfdLe(0, 2) + MfdLe(1902, 2) + MfdLe(5, 2) + "\x01", 1),
            Calls({"MirrorPowerFail(8800, 345, 1, 0, 329582)", "XmlPowerFail(8800, 345, 1, 0, 329582)"}));
  // A 1 not followed by the template is the date.
  EXPECT_EQ(Parse(eMfdGeneration::Default, MfdLe(1902, 2) + MfdLe(1, 2) + MfdLe(60, 4) + Bytes(1, '\0'), 1, &wNext),
            Calls({"MirrorPowerFail(8800, 345, 1, 1, 60)", "XmlPowerFail(8800, 345, 1, 1, 60)"}));
  EXPECT_EQ(wNext, kNext);
}

TEST_F(MfdEventsTest, HardwareBlockGoesToTheMirrorOfItsGenerationThenToTheXml) {
  const Bytes sEvent = MfdLe(1903, 2) + MfdLe(3, 1) + MfdLe(0xDEADBEEF, 4) + "ER\xC7O" + MfdLe(0xFFFFFFFF, 4);
  uint32_t wNext = 0;
  EXPECT_EQ(Parse(eMfdGeneration::Default, sEvent, 64, &wNext),
            Calls({"MirrorHardwareBlock(8800, 345, 64, 3, 3735928559, \"ER\\xC7O\", -1)",
                   "XmlHardwareBlock(8800, 345, 64, 3, 3735928559, \"ER\\xC7O\", -1)"}));
  EXPECT_EQ(wNext, kNext);
  EXPECT_EQ(Parse(eMfdGeneration::Gen3, sEvent, 16),
            Calls({"MirrorHardwareBlockB(8800, 345, 16, 3, 3735928559, \"ER\\xC7O\", -1)",
                   "XmlHardwareBlock(8800, 345, 16, 3, 3735928559, \"ER\\xC7O\", -1)"}));
  // A shorter text ends at its NUL; the fields after it stay where they are.
  EXPECT_EQ(Parse(eMfdGeneration::Gen3, MfdLe(1903, 2) + MfdLe(1, 1) + MfdLe(7, 4) + Bytes("E\0XY", 4) +
                                            MfdLe(9, 4), 32, &wNext),
            Calls({"MirrorHardwareBlockB(8800, 345, 32, 1, 7, \"E\", 9)", "XmlHardwareBlock(8800, 345, 32, 1, 7, \"E\", 9)"}));
  EXPECT_EQ(wNext, kNext);
}

TEST_F(MfdEventsTest, RecoveryStateZeroStartedAnyOtherFinished) {
  m_bCoo = false;  // counter choice 0: the records carry the CRZ
  for (uint8_t bState : {0, 1, 2, 0xFF}) {
    const int iStarted = bState == 0 ? 1 : 0;
    const std::string sArgs = "(8800, 12, 128, " + std::to_string(iStarted) + ")";
    uint32_t wNext = 0;
    EXPECT_EQ(Parse(eMfdGeneration::Gen3, MfdLe(1904, 2) + MfdLe(bState, 1), 128, &wNext),
              Calls({"MirrorRecovery" + sArgs, "XmlRecovery" + sArgs}))
        << int(bState);
    EXPECT_EQ(wNext, kNext);
  }
}

TEST_F(MfdEventsTest, OtherTemplatesReadAndSendNothing) {
  uint32_t wNext = 0;
  EXPECT_EQ(Parse(eMfdGeneration::Gen3, MfdLe(1905, 2), 1, &wNext), Calls{});
  EXPECT_EQ(wNext, kNext);
}

TEST_F(MfdEventsTest, Generation3EventsBetweenDocumentsCarryBitZero) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  b.Gen3Header('4').PowerFailure(8830, 100, 2).HardwareBlock(2, 0x10, "DISK", 4).Recovery(0).Recovery(1).EndKO();
  WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), b.Data());
  CRecordingMfdFanOut fanOut(CRecordingMfdFanOut::kCheck);
  stMfdRunStatus status;
  EXPECT_EQ(CMfdReader3::iRun(&fanOut, "\\dumps\\mfd.bin", 0, &status), 0);
  const Calls kEvents = {"MirrorPowerFail(0, 1, 0, 8830, 100)",
                         "XmlPowerFail(0, 1, 0, 8830, 100)",
                         "MirrorHardwareBlockB(0, 1, 0, 2, 16, \"DISK\", 4)",
                         "XmlHardwareBlock(0, 1, 0, 2, 16, \"DISK\", 4)",
                         "MirrorRecovery(0, 1, 0, 1)",
                         "XmlRecovery(0, 1, 0, 1)",
                         "MirrorRecovery(0, 1, 0, 0)",
                         "XmlRecovery(0, 1, 0, 0)"};
  ASSERT_GE(fanOut.Calls().size(), kEvents.size());
  EXPECT_EQ(Calls(fanOut.Calls().begin(), fanOut.Calls().begin() + static_cast<long>(kEvents.size())), kEvents);
  // Then only what the same dump without its events sends: the closing sequence.
  CMfdDumpBuilder plain(eMfdGeneration::Gen3);
  plain.Gen3Header('4').EndKO();
  WriteFileBytes(m_env.Host("\\dumps\\plain.bin"), plain.Data());
  CRecordingMfdFanOut plainFanOut(CRecordingMfdFanOut::kCheck);
  EXPECT_EQ(CMfdReader3::iRun(&plainFanOut, "\\dumps\\plain.bin", 0, &status), 0);
  EXPECT_EQ(Calls(fanOut.Calls().begin() + static_cast<long>(kEvents.size()), fanOut.Calls().end()),
            plainFanOut.Calls());
}

}  // namespace
}  // namespace norvane::test
