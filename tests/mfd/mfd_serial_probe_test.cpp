// The serial-number probe of a default-generation dump, through the parser and through
// CMfdReader::iReadSerial.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mfd/mfd_parser.h"
#include "support/fake_env.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Checks which serial number, result code and report come from probing a dump for its first
// identification record. Dumps are either built by the dump builder or laid out byte by byte, then
// written to the fake environment's disk and probed through the fixture's helper. A result of 0
// goes with a filled or emptied serial buffer, while 1 leaves the buffer alone. When a different
// template comes first, the probe also appends a block to a report file beside the dump, which the
// tests read back.
constexpr const char* kSerial = "KO000000000000000001";

// A template 12 written by hand: MFD serial and letter, a stamp template with its bytes, date
// and time, the serial number, then the rest.
Bytes EcfIdentification(uint16_t usStamp, const std::string& sSerial) {
  // The stamp decides how many bytes follow it: 1169 gets five and 1168 gets three. A reader that
  // picked the wrong width would be two bytes off for the date, the time and the serial behind
  // them.
  const int iStampBytes = usStamp >= 1169 ? 5 : 3;
  return MfdLe(12, 2) + MfdText("MFD0001") + "A" + MfdLe(usStamp, 2) + Bytes(static_cast<size_t>(iStampBytes), '\x55') +
         MfdLe(8830, 2) + MfdLe(3600, 4) + MfdText(sSerial) + MfdText("MODEL") + MfdText("BRAND") + MfdText("ECF-IF");
}

// The environment is declared before the scope that takes its address, so it is built first and
// destroyed last. Both exist by the time the constructor body creates the dump folder.
class MfdSerialProbeTest : public ::testing::Test {
 protected:
  MfdSerialProbeTest() {
    m_env.SetLocalTime(2024, 3, 5, 9, 7, 3);
    MakeFolders(m_env.Host("\\dumps"));
  }
  // The probe's answer and serial, through the reader or the parser on the recording fan-out.
  int Probe(const Bytes& dump, std::string& sSerial, bool bThroughReader = true) {
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), dump);
    char szSerial[21];
    // The marker shows whether the probe wrote to the buffer: a probe that fails leaves
    // "untouched", while one that finds no identification but returns 0 leaves an empty string.
    std::strcpy(szSerial, "untouched");
    int iResult;
    if (bThroughReader) {
      iResult = CMfdReader::iReadSerial("\\dumps\\mfd.bin", szSerial, sizeof szSerial);
    } else {
      auto pParser = std::make_unique<CMfdParser>(&m_fanOut);
      iResult = pParser->iReadSerialNumber("\\dumps\\mfd.bin", szSerial, sizeof szSerial);
    }
    sSerial = szSerial;
    return iResult;
  }
  std::string Report() { return ReadFileBytes(m_env.Host("\\dumps\\dump_mfd.txt")); }

  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
  CRecordingMfdFanOut m_fanOut;
};

TEST_F(MfdSerialProbeTest, EachHeaderFormLeadsToTheFirstIdentification) {
  struct stCase {
    char cPrefix;
    int iVersion;
    char cRange;
    uint64_t qwFirstTemplate;
  };
  for (stCase c : {stCase{'M', 1, 'C', 21}, stCase{'M', 2, 'C', 23}, stCase{'M', 0, 'D', 26},
                   stCase{'M', 1, 'R', 16}, stCase{'S', 2, 'C', 23}}) {
    SCOPED_TRACE(std::string(1, c.cPrefix) + std::to_string(c.iVersion) + c.cRange);
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.FileHeader(c.cPrefix, c.iVersion, c.cRange, 1, 2);
    // The header's length depends on both version and range letter, so the builder's size is
    // checked first; a wrong header would otherwise look like a probe failure.
    ASSERT_EQ(b.Size(), c.qwFirstTemplate);
    b.EcfIdentification({8830, 100}).UserIdentification({8830, 110}).EndKO();
    std::string sSerial;
    EXPECT_EQ(Probe(b.Data(), sSerial), 0);
    EXPECT_EQ(sSerial, kSerial);
  }
  EXPECT_EQ(Report(), "");
}

TEST_F(MfdSerialProbeTest, TheIdentificationIsReadByItsStampForm) {
  struct stCase {
    const char* szName;
    Bytes sDump;
    std::string sSerial;
  };
  // The 21-byte buffer holds 20 characters and the terminator, so the 40-character serial comes
  // back as its twenty A's. A dump that ends early, even inside the identification, still answers
  // 0 with an empty serial.
  const stCase kCases[] = {
      {"no header", EcfIdentification(1160, kSerial), kSerial},
      {"stamp of the long form", EcfIdentification(1169, "KO12345"), "KO12345"},
      {"stamp of the short form", EcfIdentification(1168, "KO12345"), "KO12345"},
      {"40-character serial", EcfIdentification(1160, std::string(20, 'A') + std::string(20, 'B')),
       std::string(20, 'A')},
      {"a second identification is not read", EcfIdentification(1160, "FIRST") + EcfIdentification(1160, "SECOND"),
       "FIRST"},
      {"the stream ends before any identification", "MFD001C" + std::string(14, '0'), ""},
      {"empty file", "", ""},
      {"identification cut by the end of the file", MfdLe(12, 2) + "MFD0", ""},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    std::string sSerial;
    // Passing false takes the parser path, the one connected to the recording fan-out, so the
    // empty call list checked at the end means something.
    EXPECT_EQ(Probe(c.sDump, sSerial, false), 0);
    EXPECT_EQ(sSerial, c.sSerial);
  }
  EXPECT_TRUE(m_fanOut.Calls().empty());  // the probe sends nothing
}

TEST_F(MfdSerialProbeTest, AnotherFirstTemplateAnswersOneWithAReport) {
  struct stCase {
    const char* szName;
    Bytes sDump;
    const char* szReported;
  };
  CMfdDumpBuilder cupom(eMfdGeneration::Default);
  cupom.FileHeader('M', 2, 'D').BeginCupom({0, 100}).Item({}).Payment(1, 100).EndCupom({0, 200}).EndKO();
  // The template is the first two bytes read low byte first: "KO" is 0x4B 0x4F and gives 0x4F4B.
  // The coupon's address, 0x1A, is 26, the length of the header before it.
  const stCase kCases[] = {
      {"a Cupom Fiscal first", cupom.Data(), "Address:0x0000001A\r\nTemplate:0x0001\r\n"},
      {"the end marker first", "KO", "Address:0x00000000\r\nTemplate:0x4F4B\r\n"},
      {"a generation 3 dump", "QVVVB", "Address:0x00000000\r\nTemplate:0x5651\r\n"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    // Reports accumulate in one file, so it is removed before each case; otherwise the second case
    // would count four blocks instead of two.
    Env()->DeleteFile(m_env.Host("\\dumps\\dump_mfd.txt"));
    for (bool bThroughReader : {true, false}) {
      std::string sSerial;
      EXPECT_EQ(Probe(c.sDump, sSerial, bThroughReader), 1);
      EXPECT_EQ(sSerial, "untouched");
    }
    const std::string sReport = Report();
    EXPECT_NE(sReport.find(c.szReported), std::string::npos) << sReport;
    size_t nBlocks = 0;
    for (size_t n = sReport.find("Derail information"); n != std::string::npos;
         n = sReport.find("Derail information", n + 1)) {
      ++nBlocks;
    }
    EXPECT_EQ(nBlocks, 2u);  // one a probe, appended
  }
}

TEST_F(MfdSerialProbeTest, AMissingDumpAnswersOne) {
  // A missing file, an empty path and a null path all give the same answer, with neither the
  // buffer nor the report written.
  char szSerial[21] = "untouched";
  EXPECT_EQ(CMfdReader::iReadSerial("\\dumps\\missing.bin", szSerial, sizeof szSerial), 1);
  EXPECT_EQ(CMfdReader::iReadSerial("", szSerial, sizeof szSerial), 1);
  EXPECT_EQ(CMfdReader::iReadSerial(nullptr, szSerial, sizeof szSerial), 1);
  EXPECT_STREQ(szSerial, "untouched");
  EXPECT_EQ(Report(), "");
}

TEST_F(MfdSerialProbeTest, TheSerialIsCutToTheCallersBuffer) {
  WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), EcfIdentification(1160, kSerial));
  // Six bytes leave room for five characters and the terminator, and the shortened serial still
  // counts as success.
  char szSmall[6] = "";
  EXPECT_EQ(CMfdReader::iReadSerial("\\dumps\\mfd.bin", szSmall, sizeof szSmall), 0);
  EXPECT_STREQ(szSmall, "KO000");
}

}  // namespace
}  // namespace norvane::test
