// The memory downloads of the runs on a printer that speaks the newer command set: the whole
// memory saves and the download of both memories to the caller's files go through that set's
// block downloads, with the job's range turned into the set's range kinds.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "downloads/memory_runs.h"
#include "qrt_download_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr uint8_t kMfCode = 0x67, kTapeCode = 0x68;

class QrtMemoryRunsTest : public CQrtDownloadTest {
 protected:
  void SetUp() override {
    CQrtDownloadTest::SetUp();
    // Three reductions, on the 1st, 3rd and 5th of March.
    Reductions({"01032024", "03032024", "05032024"});
    m_pRuns = std::make_unique<CMemoryRuns>(App());
    // The run's preparation takes the firmware build the printer gave earlier.
    App().szFirmwareBuild.Store("300");
    App().bDSKeySupport = 1;
  }
  // The block downloads sent since the last call, the information queries left out.
  std::vector<stSentCommand> Downloads() {
    std::vector<stSentCommand> downloads;
    for (const stSentCommand& command : AllRequests()) {
      if (command.bCode == kMfCode || command.bCode == kTapeCode) downloads.push_back(command);
    }
    return downloads;
  }
  std::unique_ptr<CMemoryRuns> m_pRuns;  // the application exists from SetUp on
};

TEST_F(QrtMemoryRunsTest, WholeMemorySavesTakeTheSetsWholeDownloads) {
  m_sim.SetQrtReply(kMfCode, DataBlock("fiscal"));
  // A relative name goes to the data folder.
  ASSERT_EQ(m_pRuns->iSalvarBinarioMF("mf.bin"), 0);
  EXPECT_EQ(Downloads(), (std::vector<stSentCommand>{{kMfCode, {"3", "", ""}}}));
  char szData[kFolderTextSize] = "";
  App().iGetDataPath(szData, sizeof szData);
  EXPECT_EQ(ReadFileBytes(m_env.Host(szData + std::string("mf.bin"))), "fiscal");

  m_sim.SetQrtReply(kTapeCode, DataBlock("tape"));
  ASSERT_EQ(m_pRuns->iObterArquivoBinarioMFD(Path("mfd.bin").c_str(), nullptr), 0);
  EXPECT_EQ(Downloads(), (std::vector<stSentCommand>{{kTapeCode, {"4", "", ""}}}));
  EXPECT_EQ(Bytes("mfd.bin"), "tape");
}

TEST_F(QrtMemoryRunsTest, BothMemoriesToTheCallersFilesByTheJobsRange) {
  struct stCase {
    const char* szName;
    const char* szStart;
    const char* szEnd;
    int iRangeType;
    std::vector<std::string> mf;
    std::vector<std::string> tape;
  };
  const stCase kCases[] = {
      // Dates become reduction counters: the tape from the first reduction on or after the
      // start, the fiscal memory from the last one on or before it.
      {"dates", "02032024", "04032024", kRangeDates, {"2", "1", "2"}, {"2", "2", "2"}},
      {"reduction counters", "1", "2", kRangeCrz, {"2", "1", "2"}, {"2", "1", "2"}},
      // The fiscal memory has no reading by document: it comes whole.
      {"document numbers", "10", "20", kRangeCoo, {"3", "", ""}, {"3", "10", "20"}},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    m_sim.SetQrtReply(kMfCode, DataBlock("fiscal"));
    m_sim.SetQrtReply(kTapeCode, DataBlock("tape"));
    ASSERT_EQ(m_pRuns->iObterArquivosBinarios(c.szStart, c.szEnd, c.iRangeType, Path("mf.bin").c_str(),
                                            Path("mfd.bin").c_str()),
              0);
    EXPECT_EQ(Downloads(), (std::vector<stSentCommand>{{kMfCode, c.mf}, {kTapeCode, c.tape}}));
    EXPECT_EQ(Bytes("mf.bin"), "fiscal");
    EXPECT_EQ(Bytes("mfd.bin"), "tape");
  }
  // One name empty: that memory is not asked for.
  m_sim.SetQrtReply(kTapeCode, DataBlock("tape only"));
  ASSERT_EQ(m_pRuns->iObterArquivosBinarios("1", "2", kRangeCrz, "", Path("mfd.bin").c_str()), 0);
  EXPECT_EQ(Downloads(), (std::vector<stSentCommand>{{kTapeCode, {"2", "1", "2"}}}));
  EXPECT_EQ(Bytes("mfd.bin"), "tape only");
}

TEST_F(QrtMemoryRunsTest, ARefusedFiscalMemoryEndsTheDownloadWithNoFile) {
  m_sim.SetQrtReply(kMfCode, Refusal());
  m_sim.SetQrtReply(kTapeCode, DataBlock("tape"));
  EXPECT_EQ(m_pRuns->iObterArquivosBinarios("1", "2", kRangeCrz, Path("mf.bin").c_str(),
                                          Path("mfd.bin").c_str()),
            1);
  EXPECT_EQ(Downloads(), (std::vector<stSentCommand>{{kMfCode, {"2", "1", "2"}}}));
  EXPECT_TRUE(Files().empty());
}

TEST_F(QrtMemoryRunsTest, BothMemoriesTakeTheirNamesOnlyWhenBothAreWhole) {
  // The detail tape refused after the fiscal memory came whole: neither file, no partial one,
  // the earlier files as they were.
  WriteFileBytes(m_env.Host(Path("mf.bin")), "earlier mf");
  WriteFileBytes(m_env.Host(Path("mfd.bin")), "earlier mfd");
  m_sim.SetQrtReply(kMfCode, DataBlock("fiscal"));
  m_sim.SetQrtReply(kTapeCode, Refusal());
  EXPECT_EQ(m_pRuns->iObterArquivosBinarios("1", "2", kRangeCrz, Path("mf.bin").c_str(),
                                            Path("mfd.bin").c_str()),
            1);
  EXPECT_EQ(Status().iReturnCode, 0x0202);
  EXPECT_EQ(Files(), (std::set<std::string>{"mf.bin", "mfd.bin"}));
  EXPECT_EQ(Bytes("mf.bin"), "earlier mf");
  EXPECT_EQ(Bytes("mfd.bin"), "earlier mfd");

  // A tape the printer splits over three files takes the three names of the destination.
  m_sim.SetQrtReply(kTapeCode, DataBlock("tape8"));
  ASSERT_EQ(m_pRuns->iObterArquivosBinarios("1", "2", kRangeCrz, Path("mf.bin").c_str(),
                                            Path("mfd.bin").c_str()),
            0);
  EXPECT_EQ(Files(), (std::set<std::string>{"mf.bin", "mfd.bin", "mfd_0.MFD", "mfd_1.MFD",
                                            "mfd_2.MFD"}));
  EXPECT_EQ(Bytes("mf.bin"), "fiscal");
  EXPECT_EQ(Bytes("mfd_0.MFD"), "tape8");
  EXPECT_EQ(Bytes("mfd.bin"), "earlier mfd") << "the tape went to its three files";
}

}  // namespace
}  // namespace norvane::test
