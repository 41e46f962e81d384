// The last reduction's data: the file the reduction left when it is this printer's and its last
// reduction's, else rebuilt from the printer (the mirror run on newer firmware, the day totals
// with "?" for the rest on older), against the printer simulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "operations/reduction_data.h"
#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr const char* kSerial = "          KV01000001";  // the printer data's field, right-aligned

// A line of the given length with the reduction counter and serial number at their places.
std::string FileLine(size_t nLength, const std::string& sCrz, const std::string& sSerial) {
  std::string s(1487, 'x');
  s.replace(26, 6, sCrz);
  s.replace(1167, 20, sSerial);
  return s.substr(0, nLength);
}

class LastReductionTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    App().iFirmwareBuild = 311;
    Connect();
    LogOn();
    m_sim.SetReply(0x0907, 0x0000, Counters({"000124", "000046"}));
    ASSERT_EQ(App().iBuildPrinterPath(), 0);
    Requests();
    NewLogLines();
  }
  void WriteFile(const std::string& sLine) {
    std::ofstream(m_env.Host(std::string(App().szPrinterFolder) + "LReductionData.dat"),
                  std::ios::binary)
        << sLine;
  }
  bool bLogged(const std::string& sStart) {
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](const std::string& s) { return s.rfind(sStart, 0) == 0; });
  }
  void TakeLog() { m_lines = NewLogLines(); }
  // Day totals (090D): field 2 COO 123, field 3 7, fields 5 to 22 their own number, date, time,
  // grand total 99, then the pairs.
  void DayTotals(uint16_t wWord, std::vector<std::string> pairs) {
    std::vector<std::string> fields = {"1", "123", "7", "5000"};
    for (int i = 5; i <= 22; ++i) fields.push_back(std::to_string(i + (wWord ? 100 : 0)));
    fields.insert(fields.end(), {"12032024", "235959", "99"});
    fields.insert(fields.end(), pairs.begin(), pairs.end());
    m_sim.SetReply(0x090D, wWord, Reply(fields));
  }
  std::vector<std::string> m_lines;
};

TEST_F(LastReductionTest, FileOfThisReductionIsCopiedByItsLength) {
  struct stCase {
    size_t nLength;
    const char* szSerial;  // only compared on a line longer than 1167
    int iExtended;
    std::string sExpected;
  };
  const std::string sFull = FileLine(1487, "000046", kSerial);
  const std::vector<stCase> cases = {
      {1487, kSerial, 0, sFull.substr(0, 1167)},
      {1487, kSerial, 1, sFull},
      {1487, kSerial, 7, sFull},
      {1187, kSerial, 1, sFull.substr(0, 1187) + std::string(300, ' ')},
      {1167, "OTHER PRINTER       ", 1, sFull.substr(0, 1167) + std::string(300, ' ')},
      {1167, "OTHER PRINTER       ", 0, sFull.substr(0, 1167)},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nLength << " " << c.iExtended);
    WriteFile(FileLine(c.nLength, "000046", c.szSerial));
    std::string sOut(1600, '#');
    ASSERT_EQ(App().iObterDadosUltimaRZ(sOut.data(), c.iExtended), 0);
    EXPECT_EQ(std::string(sOut.c_str()), c.sExpected);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"0907/0000"}));  // printer data cached
  }
  EXPECT_TRUE(m_memoryRuns.calls.empty());
}

TEST_F(LastReductionTest, ForeignOrOlderFileIsLoggedAndRebuiltThroughTheMirror) {
  DayTotals(0x0000, {});
  struct stCase {
    std::string sLine;
    std::string sFileValue;
    std::string sPrinterValue;
  };
  for (const stCase& c : {stCase{FileLine(1487, "000046", "OTHER PRINTER       "),
                                 "ARQUIVO OTHER PRINTER", "IMPRESSORA " + std::string(kSerial)},
                          stCase{FileLine(1487, "000045", kSerial), "ARQUIVO 000045",
                                 "IMPRESSORA 000046"}}) {
    WriteFile(c.sLine);
    m_memoryRuns.calls.clear();
    char szOut[1488];
    // The fake run writes nothing, so the second read finds the same file.
    ASSERT_EQ(App().iObterDadosUltimaRZ(szOut, 1), 0);
    EXPECT_EQ(std::string(szOut), c.sLine);
    EXPECT_EQ(m_memoryRuns.calls, std::vector<std::string>{"WriteReductionDataFromMirror"});
    EXPECT_EQ(Requests(), (std::vector<std::string>{"0907/0000", "090D/0000"}));
    TakeLog();
    EXPECT_TRUE(bLogged(c.sFileValue));
    EXPECT_TRUE(bLogged(c.sPrinterValue));
    EXPECT_TRUE(bLogged("ERRO AO ABRIR O ARQUIVO LReductionData.dat - LENDO DADOS DA IMPRESSORA"));
  }
  m_memoryRuns.iResult = 1;
  char szOut[1488];
  EXPECT_EQ(App().iObterDadosUltimaRZ(szOut, 0), 1);
}

TEST_F(LastReductionTest, UnusableFilesAndFailedReads) {
  char szOut[1488];
  // A line too short to hold the reduction counter is rebuilt, not read past its end.
  DayTotals(0x0000, {});
  WriteFile("1303");
  m_memoryRuns.iResult = 1;
  EXPECT_EQ(App().iObterDadosUltimaRZ(szOut, 0), 1);
  EXPECT_EQ(m_memoryRuns.calls, std::vector<std::string>{"WriteReductionDataFromMirror"});
  // No output: a parameter error, nothing asked.
  Requests();
  EXPECT_EQ(App().iObterDadosUltimaRZ(nullptr, 0), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
  EXPECT_TRUE(Requests().empty());
  // Day totals refused: their result, no run.
  m_memoryRuns.calls.clear();
  m_sim.SetReply(0x090D, 0x0000, Reply({}, 0x0001));
  EXPECT_EQ(App().iObterDadosUltimaRZ(szOut, 0), 1);
  EXPECT_TRUE(m_memoryRuns.calls.empty());
}

TEST_F(LastReductionTest, OlderFirmwareBuildsTheTextFromTheDayTotals) {
  App().iFirmwareBuild = 300;
  DayTotals(0x0000, {"1800", "100", "0700", "200"});
  DayTotals(0x0001, {"0500", "300"});
  char szOut[1488];
  ASSERT_EQ(App().iObterDadosUltimaRZ(szOut, 1), 0);
  const std::string s(szOut);
  ASSERT_EQ(s.size(), 1487u);
  struct stField {
    size_t nAt;
    std::string sText;
  };
  const std::string q6 = "??????";
  const std::vector<stField> fields = {
      {0, "12032024"}, {8, "235959"}, {14, q6},
      {20, "000123"},                   // counter 1 from field 2
      {26, "000046"},                   // the printer's counter 2
      {32, "000007"},                   // counter 3 from field 3
      {38, q6 + q6 + q6 + q6 + q6 + q6 + q6 + q6},  // counters 4 to 10 and 12
      {86, "000000000000000099"},
      {104, "00000000000000011"},  // fields 11, 12, 13 of the ICMS read
      {121, "00000000000000012"},
      {138, "00000000000000013"},
      {155, "00000000000000014"},
      {206, "00000000000000017"},
      {240, "00000000000000019"},
      {257, "T1800T0700S0500F    I    N    FS   IS   NS        "},
      {377, "      "},
      {383, "00000000000000100"},
      {400, "00000000000000200"},
      {417, "00000000000000300"},
      {434, "00000000000000105"},  // F from field 5 of the ISS read, the last one read
      {519, "00000000000000110"},  // NS from field 10
      {536, "00000000000000000"},
      {791, std::string(26, ' ')},
      {817, "?????????????????"},
      {1140, "?????????????????"},
      {1157, "03"},
      {1159, "????????"},
      {1167, kSerial},
      {1187, std::string(300, ' ')},
  };
  for (const stField& f : fields) {
    SCOPED_TRACE(f.nAt);
    EXPECT_EQ(s.substr(f.nAt, f.sText.size()), f.sText);
  }
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0907/0000", "090D/0000", "090D/0001"}));
  // Non-extended: through the day date. An ISS read that fails keeps the ICMS entries and
  // gives its result.
  m_sim.SetReply(0x090D, 0x0001, Reply({}, 0x0001));
  ASSERT_EQ(App().iObterDadosUltimaRZ(szOut, 0), 1);
  const std::string sShort(szOut);
  ASSERT_EQ(sShort.size(), 1167u);
  EXPECT_EQ(sShort.substr(257, 15), "T1800T0700F    ");
  EXPECT_EQ(sShort.substr(434, 17), "00000000000000006");  // I from field 6 of the ICMS read
  EXPECT_EQ(sShort.substr(1157, 2), "02");
  EXPECT_TRUE(m_memoryRuns.calls.empty());
}

}  // namespace
}  // namespace norvane::test
