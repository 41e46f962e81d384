// The whole detail-tape dump against the simulated memory: block sizes and position words by
// build, areas not written, new positions, the restart and the trailer, the progress, the
// same-dump test, failures that leave no file, the retry at the next position, short blocks and
// the frame log around the requests.
#include <mutex>
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "link/link_api.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class WholeDumpTest : public DownloadsTest {
 protected:
  // A generation 3 (or 4) memory of this build: five blocks of stream, the third not written,
  // the fourth at a new position.
  stMfdMemoryImage Memory(const std::string& sBuild, eMfdMemoryGeneration eGen =
                                                         eMfdMemoryGeneration::Gen3,
                          stMfdMemoryOptions options = MemoryOptions({2}, {{3, 100000}})) {
    const int iBuild = std::stoi(sBuild);
    std::string sStream;
    for (size_t i = 0; sStream.size() < 3 * MfdMemoryBlockSize(iBuild); ++i) {
      sStream.push_back(static_cast<char>('A' + i % 23));
    }
    stMfdMemoryImage image = MfdMemoryImage(eGen, iBuild, sStream, options);
    m_memory.SetTapeMemory(SimTapeMemory(image));
    return image;
  }
  // Every 090E request as "EEEE field".
  std::vector<std::string> TapeRequests() {
    std::vector<std::string> names;
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.wCommand != 0x090E) continue;
      char sz[8];
      std::snprintf(sz, sizeof sz, "%04X", request.wExtension);
      names.push_back(std::string(sz) + " " + (request.Params().empty() ? "" : request.Params()[0]));
    }
    m_sim.ClearTrace();
    return names;
  }
  // Records, for every 090E request, the frame log's level and the caller's progress text.
  void WatchRequests(const char* szProgress) {
    m_sim.SetHandler([this, szProgress](const stSimRequest& request) {
      if (request.wCommand == 0x090E) {
        std::lock_guard lock(m_watchMutex);
        m_levels.push_back(PrinterLink().LogLevel());
        if (szProgress != nullptr) m_progress.push_back(szProgress);
      }
      return m_memory.Answer(request);
    });
  }
  std::mutex m_watchMutex;
  std::vector<int> m_levels;
  std::vector<std::string> m_progress;
};

TEST_F(WholeDumpTest, BlocksOfTheBuildsSizeWithPositionWordsFrom280) {
  for (const char* szBuild : {"279", "280", "299", "300"}) {
    SCOPED_TRACE(szBuild);
    Printer(szBuild, "RQ-P59 DIDOZ");
    const stMfdMemoryImage image = Memory(szBuild);
    m_sim.ClearTrace();
    char szProgress[8] = "";
    ASSERT_EQ(Runs().iObterArquivoBinarioMFD("\\whole.bin", szProgress), 0);
    EXPECT_EQ(FileBytes("\\whole.bin"), image.WholeDump());
    EXPECT_FALSE(Exists("\\whole.bin.partial"));
    EXPECT_EQ(TapeRequests(), (std::vector<std::string>{"0002 ", "0000 0", "0001 ", "0001 ",
                                                        "0001 ", "0001 ", "0003 "}))
        << "the restart before position 0, the next blocks, the trailer";
    Env()->DeleteFile(m_env.Host("\\whole.bin"));
  }
  EXPECT_EQ(MfdMemoryBlockSize(279), 528u);
  EXPECT_EQ(MfdMemoryBlockSize(299), 1056u);
}

TEST_F(WholeDumpTest, ProgressFollowsThePositionOverTheTotalOfTheBlockSize) {
  struct stCase {
    const char* szBuild;
    int iTapeState;
    std::vector<std::string> progress;  // seen at the requests after the first block
  };
  // Positions 1, 0 (not written), 100000, 100001; the total 0x40000, 0x20000 or 0x8000.
  const stCase kCases[] = {
      {"279", 0, {"", "0", "0", "3814", "3814"}},
      {"280", 600000, {"", "0", "0", "7629", "7629"}},
      {"300", 600000, {"", "0", "0", "7629", "7629"}},
      {"300", 500000, {"", "0", "0", "9999", "9999"}},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(std::string(c.szBuild) + " " + std::to_string(c.iTapeState));
    Printer(c.szBuild, "RQ-P59 DIDOZ", true, c.iTapeState);
    Memory(c.szBuild);
    char szProgress[8] = "";
    m_progress.clear();
    WatchRequests(szProgress);
    ASSERT_EQ(Runs().iObterArquivoBinarioMFD("\\p.bin", szProgress), 0);
    // The requests: restart, block 0, blocks 1 to 4, the trailer.
    ASSERT_EQ(m_progress.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(m_progress.begin() + 2, m_progress.end()), c.progress);
    Env()->DeleteFile(m_env.Host("\\p.bin"));
  }
  CByteProgress progress;
  progress.SetTotal(0);
  char szText[kProgressSize] = "x";
  progress.Step(5, szText);
  EXPECT_STREQ(szText, "0");
  progress.Step(5, nullptr);
}

TEST_F(WholeDumpTest, AnUnchangedGenerationThreeMemoryIsNotDownloadedTwice) {
  Printer("300", "RQ-P59 DIDOZ");
  Memory("300");
  ASSERT_EQ(Runs().iObterArquivoBinarioMFD("\\same.bin", nullptr), 0);
  const std::string sFirst = FileBytes("\\same.bin");
  TapeRequests();
  ASSERT_EQ(Runs().iObterArquivoBinarioMFD("\\same.bin", nullptr), 0);
  EXPECT_EQ(TapeRequests(), (std::vector<std::string>{"0002 ", "0000 0"}));
  EXPECT_EQ(FileBytes("\\same.bin"), sFirst);

  // Another serial number in the header: a new memory, downloaded.
  Memory("300", eMfdMemoryGeneration::Gen3, MemoryOptions({}, {}, "KO030000000000000999"));
  ASSERT_EQ(Runs().iObterArquivoBinarioMFD("\\same.bin", nullptr), 0);
  EXPECT_GT(TapeRequests().size(), 2u);
  EXPECT_NE(FileBytes("\\same.bin"), sFirst);

  // Generation 4: always downloaded.
  Printer("300", "RQ-N550G");
  const stMfdMemoryImage image = Memory("300", eMfdMemoryGeneration::Gen4);
  ASSERT_EQ(Runs().iObterArquivoBinarioMFD("\\g4.bin", nullptr), 0);
  TapeRequests();
  ASSERT_EQ(Runs().iObterArquivoBinarioMFD("\\g4.bin", nullptr), 0);
  EXPECT_EQ(TapeRequests().size(), 7u);
  EXPECT_EQ(FileBytes("\\g4.bin"), image.WholeDump());
}

TEST_F(WholeDumpTest, SameDumpTestReadsTheHeaderAndTheTrailerMark) {
  const std::string kHeader = MfdMemoryHeader(eMfdMemoryGeneration::Gen3, "KO030000000000000123", '4');
  const std::string kTrailer = MfdMemoryTrailer("KO030000000000000123");
  const unsigned char* pbBlock = reinterpret_cast<const unsigned char*>(kHeader.data());
  struct stCase {
    const char* szName;
    std::string sFile;
    const char* szPath;
    int bSame;
  };
  std::string sOtherSerial = kHeader;
  sOtherSerial[30] = 'X';
  std::string sNoMark = kTrailer;
  sNoMark[kMfdMemoryMarkerOffset] = 'x';
  const stCase kCases[] = {
      {"position word, header, mark", std::string(4, '\0') + kHeader + kTrailer, "\\s.bin", 1},
      {"position word, no mark", std::string(4, '\0') + kHeader + sNoMark, "\\s.bin", 0},
      {"position word, other serial", std::string(4, '\0') + sOtherSerial + kTrailer, "\\s.bin", 0},
      {"no position word, mark", kHeader + kTrailer, "\\s.bin", 1},
      {"no position word, no mark", kHeader + sNoMark, "\\s.bin", 0},
      {"no mark, serial re-read file", kHeader + sNoMark, "\\temp_serial.bin", 1},
      {"generation 4", MfdMemoryHeader(eMfdMemoryGeneration::Gen4, "KO030000000000000123", '7') + kTrailer, "\\s.bin", 0},
      {"shorter than a header", std::string(50, 'Q'), "\\s.bin", 0},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    WriteFile(c.szPath, c.sFile);
    EXPECT_EQ(Runs().bSameDumpHeader(c.szPath, pbBlock), c.bSame);
  }
  EXPECT_EQ(Runs().bSameDumpHeader("\\none.bin", pbBlock), 0);
}

TEST_F(WholeDumpTest, FailuresLeaveNoFileAndTheEarlierOneIntact) {
  Printer("300", "RQ-P59 DIDOZ");
  const std::string kEarlier = "EARLIER";
  std::string sStream(14 * 4224, 'm');
  m_memory.SetTapeMemory(SimTapeMemory(
      MfdMemoryImage(eMfdMemoryGeneration::Gen3, 300, sStream, MemoryOptions({}, {}, "KO030000000000000555"))));

  // A dead link after block 10: the restart is request 1, block n request n + 2.
  WriteFile("\\dead.bin", kEarlier);
  m_memory.SilenceFromRequest(13);
  EXPECT_EQ(Runs().iObterArquivoBinarioMFD("\\dead.bin", nullptr), 1);
  EXPECT_EQ(FileBytes("\\dead.bin"), kEarlier);
  EXPECT_FALSE(Exists("\\dead.bin.partial"));

  // Block 5 refused three times in a row: the last failure ends the download.
  m_memory.ClearFaults();
  m_memory.FailBlock(5, {.wReturnCode = 0x0915});
  TapeRequests();
  EXPECT_EQ(Runs().iObterArquivoBinarioMFD("\\dead.bin", nullptr), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0915);
  EXPECT_EQ(FileBytes("\\dead.bin"), kEarlier);
  const std::vector<std::string> requests = TapeRequests();
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(requests.end() - 3, requests.end()),
            (std::vector<std::string>{"0001 ", "0000 0000005", "0000 0000005"}));

  // A file that cannot be created: named by its file-name error before any request.
  m_memory.ClearFaults();
  TapeRequests();
  EXPECT_EQ(Runs().iObterArquivoBinarioMFD("/proc/none/dead.bin", nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0801);
  EXPECT_TRUE(TapeRequests().empty());

  // The trailer refused: no file either.
  m_memory.ClearFaults();
  stSimTapeMemory noTrailer = SimTapeMemory(MfdMemoryImage(eMfdMemoryGeneration::Gen3, 300, "t"));
  m_memory.SetTapeMemory(noTrailer);
  m_sim.SetHandler([this](const stSimRequest& request) -> std::optional<stSimReply> {
    if (request.wCommand == 0x090E && request.wExtension == 0x0003) {
      stSimReply refused;
      refused.wReturnCode = 0x0001;
      return refused;
    }
    return m_memory.Answer(request);
  });
  EXPECT_EQ(Runs().iObterArquivoBinarioMFD("\\dead.bin", nullptr), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0001);
  EXPECT_EQ(FileBytes("\\dead.bin"), kEarlier);
}

TEST_F(WholeDumpTest, OneFailingBlockIsFetchedAgainAtTheNextPosition) {
  Printer("300", "RQ-P59 DIDOZ");
  const stMfdMemoryImage image = Memory("300", eMfdMemoryGeneration::Gen3, {});
  m_memory.FailBlock(2, {.wReturnCode = 0x0915, .iTimes = 1});
  ASSERT_EQ(Runs().iObterArquivoBinarioMFD("\\retry.bin", nullptr), 0);
  EXPECT_EQ(FileBytes("\\retry.bin"), image.WholeDump());
  EXPECT_EQ(TapeRequests(), (std::vector<std::string>{"0002 ", "0000 0", "0001 ", "0001 ",
                                                      "0000 0000002", "0001 ", "0003 "}));

  // A failure before any position: nothing to ask for, the download ends.
  m_memory.FailBlock(0, {.wReturnCode = 0x0915, .iTimes = 1});
  EXPECT_EQ(Runs().iObterArquivoBinarioMFD("\\first.bin", nullptr), 1);
  EXPECT_FALSE(Exists("\\first.bin"));
}

TEST_F(WholeDumpTest, AShortBlockIsFetchedAgainAndTheFrameLogIsOffDuringTheRequests) {
  LogOn();
  Printer("280", "RQ-P59 DIDOZ");
  const stMfdMemoryImage image = Memory("280", eMfdMemoryGeneration::Gen3, {});
  // Its missing bytes would read as written zeros: the block is asked again at its position.
  m_memory.FailBlock(2, {.iTimes = 1, .nShortBy = 100});
  WatchRequests(nullptr);
  ASSERT_EQ(Runs().iObterArquivoBinarioMFD("\\short.bin", nullptr), 0);
  EXPECT_EQ(FileBytes("\\short.bin"), image.WholeDump());
  EXPECT_EQ(App().LastStatus().iLinkResult, 0);

  // Short every time: three attempts, then the failure with its link result.
  m_memory.FailBlock(2, {.nShortBy = 100});
  EXPECT_EQ(Runs().iObterArquivoBinarioMFD("\\short3.bin", nullptr), 1);
  EXPECT_EQ(App().LastStatus().iLinkResult, 12);
  EXPECT_FALSE(Exists("\\short3.bin"));
  m_memory.ClearFaults();
  EXPECT_EQ(m_levels, std::vector<int>(m_levels.size(), 0)) << "off during every request";
  EXPECT_FALSE(m_levels.empty());
  EXPECT_EQ(PrinterLink().LogLevel(), App().LogMode()) << "and back afterwards";

  // Back also after a failure.
  m_levels.clear();
  m_memory.FailBlock(0, {.wReturnCode = 0x0915});
  EXPECT_EQ(Runs().iObterArquivoBinarioMFD("\\short2.bin", nullptr), 1);
  EXPECT_EQ(PrinterLink().LogLevel(), App().LogMode());
}

// ---- One request (KORVA_Obter_Binario_MFD's operation) ----

TEST_F(WholeDumpTest, OneRequestChecksItsArgumentsAndAnswersByPosition) {
  Printer("300", "RQ-P59 DIDOZ");
  const stMfdMemoryImage image = Memory("300");
  unsigned char abBlock[kLargestTapeBlock + 16];
  int iSize = 0;
  char cMore = 0;
  char szPosition[kDumpPositionSize] = "0";
  EXPECT_EQ(Runs().iGetDumpMFD(szPosition, nullptr, &iSize, &cMore), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0102);
  EXPECT_EQ(Runs().iGetDumpMFD(szPosition, abBlock, &iSize, nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0103);
  EXPECT_TRUE(TapeRequests().empty());

  ASSERT_EQ(Runs().iGetDumpMFD(szPosition, abBlock, &iSize, &cMore), 0);
  EXPECT_EQ(iSize, 4224);
  EXPECT_EQ(cMore, 'S');
  EXPECT_STREQ(szPosition, "0000000");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(abBlock), 4224), image.blocks[0].data);

  std::strcpy(szPosition, "0000002");  // not written
  std::memset(abBlock, 0x55, sizeof abBlock);
  ASSERT_EQ(Runs().iGetDumpMFD(szPosition, abBlock, &iSize, &cMore), 0);
  EXPECT_STREQ(szPosition, "0100000") << "the first written block at or after the position";

  szPosition[0] = '\0';  // the next block: the one at the new position
  ASSERT_EQ(Runs().iGetDumpMFD(szPosition, abBlock, &iSize, &cMore), 0);
  EXPECT_STREQ(szPosition, "0100001");
  EXPECT_EQ(cMore, 'N');

  std::strcpy(szPosition, "999999");
  ASSERT_EQ(Runs().iGetDumpMFD(szPosition, abBlock, &iSize, &cMore), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(abBlock), 404), image.trailer);
  EXPECT_EQ(cMore, 'N');
  EXPECT_EQ(TapeRequests(), (std::vector<std::string>{"0002 ", "0000 0", "0000 0000002",
                                                      "0001 ", "0003 "}));

  // An area not written: the position emptied, the block zeroed.
  std::strcpy(szPosition, "0");
  Runs().iGetDumpMFD(szPosition, abBlock, &iSize, &cMore);
  szPosition[0] = '\0';
  Runs().iGetDumpMFD(szPosition, abBlock, &iSize, &cMore);
  szPosition[0] = '\0';
  std::memset(abBlock, 0x55, sizeof abBlock);
  ASSERT_EQ(Runs().iGetDumpMFD(szPosition, abBlock, &iSize, &cMore), 0);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0xFF07);
  EXPECT_STREQ(szPosition, "");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(abBlock), 4224), std::string(4224, '\0'));
  EXPECT_EQ(abBlock[4224], 0x55) << "nothing past the block";
  EXPECT_EQ(cMore, 'S');
}

}  // namespace
}  // namespace norvane::test
