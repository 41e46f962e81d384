// Model name, generation, national ECF code and its file name, operating times and the GT
// code, against the printer simulator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "norvane.h"
#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Uses the base fixture's simulator and journal as they are and adds a way to change the printer's
// model in the middle of a test.
class ModelGenerationTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    Connect();
  }
  // Both the command's cached replies and the stored model name have to go. With either one left,
  // the next question could be answered with the previous model.
  void Model(const std::string& sModel, const std::string& sSerial = "KV01000000123456789") {
    m_sim.SetReply(0x0402, 0x0000, PrinterData(sSerial, sModel));
    App().command.ClearCachedReplies();
    App().szPrinterModel.MarkUnread();
  }
};

TEST_F(ModelGenerationTest, GenerationComesFromTheExactTrimmedModelName) {
  struct stCase {
    const char* szModel;
    int iGeneration;
  };
  // The blanks around a name do not count, but everything else does: "RQ-P59 RIDI" is 2, while the
  // longer "RQ-P59 RIDI PLUS", the same name in lower case and an empty name give 3.
  const stCase kCases[] = {
      {"  RQ-P59 DIDOZ  ", 3}, {"RQ-P59 RIDI PLUS", 3}, {"RQ-N720G", 4},  {"RQ-N550G", 4},
      {"RQ-P52 KX", 1},        {"RQ-K4200 KX", 1},      {"RQ-K4200 RIDI", 2}, {"RQ-P59 RIDI", 2},
      {"rq-p59 ridi", 3},      {"", 3},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szModel);
    Model(c.szModel);
    EXPECT_EQ(App().iGetModelGeneration(), c.iGeneration);
  }
  m_sim.SetReply(0x0402, 0x0000, Reply({}, 0x0A01));
  App().command.ClearCachedReplies();
  App().szPrinterModel.MarkUnread();
  // 0 is kept apart from the 3 of an unlisted name, so a caller can tell a failed query from a
  // model.
  EXPECT_EQ(App().iGetModelGeneration(), 0) << "a printer that does not answer";
  EXPECT_FALSE(App().szPrinterModel.bRead()) << "and the next call asks again";
}

TEST_F(ModelGenerationTest, ModelNameIsReadOnceAndKeptAcrossACloseAndANewConnection) {
  Model("  RQ-K4200 DIDOZ");
  char szModel[21];
  EXPECT_EQ(App().iGetPrinterModel(szModel), 0);
  EXPECT_STREQ(szModel, "RQ-K4200 DIDOZ");
  App().iClosePort();
  Connect();
  Requests();
  // The printer now reports another model, so an answer of the old name proves that it came from
  // the stored copy.
  m_sim.SetReply(0x0402, 0x0000, PrinterData("KV01", "RQ-N720G"));
  EXPECT_EQ(App().iGetPrinterModel(szModel), 0);
  EXPECT_STREQ(szModel, "RQ-K4200 DIDOZ");
  EXPECT_TRUE(Requests().empty());
}

TEST_F(ModelGenerationTest, NationalCodeAndTheRegulatoryFileName) {
  Model("RQ-P59 RIDI", "AB1234KV0100000000009");  // cut to 20 characters by the query
  m_sim.SetReply(0x090B, 0x0000, FirmwareBuild("500"));
  m_sim.SetReply(0x0502, 0x0000, Reply({"05022026", "101112"}));
  char szCode[7];
  char szFileName[33];
  EXPECT_EQ(KORVA_Obter_Codigo_Nacional_ECF(szCode, szFileName), 0);
  EXPECT_STREQ(szCode, "000000") << "build 500 has no row for this model";
  // The code takes the place of the serial number's first six characters, "AB1234". The 20
  // characters, the 8 of the date and ".txt" make 32, plus the terminator 33.
  EXPECT_STREQ(szFileName, "000000KV010000000000" "05022026.txt");
  Requests();
  // Without this the cached reply would answer and no request would be seen. The list also shows
  // that the clock is not asked when no file name is wanted.
  App().command.ClearCachedReplies();
  EXPECT_EQ(App().iObterCodigoNacionalECF(nullptr, nullptr), 0);
  EXPECT_EQ(Requests(), std::vector<std::string>{"0402/0000"})
      << "without outputs the printer data is still asked";
  m_sim.SetReply(0x0502, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(App().iObterCodigoNacionalECF(szCode, szFileName), 1) << "the clock failed";
}

TEST_F(ModelGenerationTest, OperatingTimesAndGtCodeAreCutToTheirFields) {
  m_sim.SetReply(0x080C, 0x0000, Reply({"00012345678", "00000042"}));
  m_sim.SetReply(0x0561, 0x0000, Reply({"ABCDEFGHIJKLMN"}));
  char szTimes[17];
  EXPECT_EQ(App().iObterTemposOperacionais(szTimes), 0);
  // Each time takes 8 characters from the left, so "00012345678" loses its last three digits; 16
  // characters and the terminator fill the array.
  EXPECT_STREQ(szTimes, "00012345" "00000042");
  char szCode[11];
  EXPECT_EQ(KORVA_Obter_Codigo_GT(szCode), 0);
  EXPECT_STREQ(szCode, "ABCDEFGHIJ");
  EXPECT_EQ(App().iObterCodigoGT(nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
}

}  // namespace
}  // namespace norvane::test
