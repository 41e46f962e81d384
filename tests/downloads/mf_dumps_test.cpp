// The fiscal-memory dumps against the simulated memory: the record dump gives the builder's dump
// byte for byte and splits into its record files, the old dump's patches and header text, the
// record limit, the record count, failures that leave no file, and the incremental dump that
// resumes after a torn block.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "mf/mf_reader.h"
#include "support/mf_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr char kSerial[] = "KO030000000000000123";

// A small memory of every common record kind, with its marker.
CMfScenario Scenario(eMfGeneration eGen) {
  CMfScenario scenario(eGen);
  stMfIdentification id;
  id.sSerial = kSerial;
  id.sModel = "RQ-P59 RIDI";
  stMfUser user;
  user.sCnpj = "11222333000181";
  user.sIe = "123456789";
  stMfReduction reduction;
  reduction.uCrz = 1;
  reduction.uCoo = 7;
  reduction.uCro = 1;
  reduction.llGross = 12345;
  stMfTapeInUse tape;
  tape.uFirstCoo = 1;
  tape.uLastCoo = 7;
  scenario.Add(id, 8800, 100)
      .Add(stMfVersion{0, 1, 0, 5}, 8800, 101)
      .Add(user, 8800, 102)
      .Add(tape, 8800, 103)
      .Add(stMfRestart{}, 8801, 3600)
      .Add(reduction, 8801, 86399)
      .Add(stMfGt{987654}, 8801, 86399)
      .Marker();
  return scenario;
}

std::vector<std::string> Names(const std::vector<stSimRequest>& requests) {
  std::vector<std::string> names;
  for (const stSimRequest& request : requests) {
    names.push_back(RequestName(request) +
                    (request.Params().empty() ? "" : " " + request.Params()[0]));
  }
  return names;
}

// The blocks a dump holds of these records: every record but those of area 0xFF.
std::string BlocksOf(const std::vector<stSimMfRecord>& records) {
  std::string s;
  for (const stSimMfRecord& record : records) {
    if (record.wArea != 0xFF) s += MfBlock(record.wArea, record.wDay, record.uTime, record.data);
  }
  return s;
}

class MfDumpsTest : public DownloadsTest {
 protected:
  // The memory of a scenario, with an area-0xFF record before its fourth record.
  void Serve(const CMfScenario& scenario, bool bWithSkippedArea = true) {
    stSimFiscalMemory memory = SimFiscalMemory(MfPrinterMemory(scenario));
    if (bWithSkippedArea) {
      memory.records.insert(memory.records.begin() + 3, stSimMfRecord{0xFF, 1, 2, "skip me"});
    }
    m_memory.SetFiscalMemory(memory);
  }
  // The 0911 requests only.
  std::vector<std::string> MemoryRequests() {
    std::vector<stSimRequest> memory;
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.wCommand == 0x0911) memory.push_back(request);
    }
    m_sim.ClearTrace();
    return Names(memory);
  }
};

TEST_F(MfDumpsTest, RecordDumpEqualsTheBuildersDumpAndSplitsIntoItsRecordFiles) {
  struct stCase {
    eMfGeneration eGen;
    const char* szModel;
  };
  for (const stCase& c : {stCase{eMfGeneration::Default, "RQ-P59 RIDI"},
                          stCase{eMfGeneration::Gen3, "RQ-P59 DIDOZ"},
                          stCase{eMfGeneration::Gen4, "RQ-N550G"}}) {
    SCOPED_TRACE(c.szModel);
    Printer("300", c.szModel);
    const CMfScenario scenario = Scenario(c.eGen);
    Serve(scenario);
    m_sim.ClearTrace();
    ASSERT_EQ(Runs().iSalvarBinarioMF("mf.bin"), 0);
    ASSERT_EQ(FileBytes(Data("mf.bin")), scenario.Dump());
    EXPECT_FALSE(Exists(Data("mf.bin.partial")));

    std::vector<std::string> expected = {"0911/0001 0"};
    if (c.eGen != eMfGeneration::Default) expected.push_back("0911/0000 0");
    for (int i = 1; i <= 9; ++i) expected.push_back("0911/0000 " + std::to_string(i));
    expected.push_back("0911/0002 9");
    EXPECT_EQ(MemoryRequests(), expected) << "the record after the last answers area 0";

    ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\split\\")));
    int iSplit = 1;
    if (c.eGen == eMfGeneration::Default) iSplit = CMfReader().iSplit(Data("mf.bin"), "\\split\\");
    if (c.eGen == eMfGeneration::Gen3) iSplit = CMfReader3().iSplit(Data("mf.bin"), "\\split\\");
    if (c.eGen == eMfGeneration::Gen4) iSplit = CMfReader4().iSplit(Data("mf.bin"), "\\split\\");
    ASSERT_EQ(iSplit, 0);
    for (const auto& [sName, sBytes] : scenario.ExpectedFiles()) {
      EXPECT_EQ(FileBytes("\\split\\" + sName), sBytes) << sName;
    }
  }
}

TEST_F(MfDumpsTest, OldDumpPatchesGenerationTwoRecordsAndKeepsGenerationThreeHeaderText) {
  // Build 287: the old dump, without the start and closing requests.
  Printer("287", "RQ-P59 RIDI");
  stSimFiscalMemory memory;
  memory.records = {{23, 1, 2, "abcdef"}, {24, 1, 3, "xyz"}, {40, 1, 4, "IM12"},
                    {24, 1, 5, "tail"},   {0xFF, 0, 0, "dropped"}, {28, 1, 6, "q"}};
  m_memory.SetFiscalMemory(memory);
  ASSERT_EQ(Runs().iSalvarBinarioMF("old.bin"), 0);
  const std::string sDump = FileBytes(Data("old.bin"));
  const std::string kBlocks =
      MfBlock(23, 1, 2, std::string("abcd\0\0", 6)) + MfBlock(24, 1, 3, std::string("x\0\0", 3)) +
      MfBlock(40, 1, 4, std::string("IM1\0", 4)) + MfBlock(24, 1, 5, "tail") + MfBlock(28, 1, 6, "q");
  EXPECT_EQ(sDump, kBlocks);
  EXPECT_EQ(MemoryRequests().front(), "0911/0000 1");

  Printer("287", "RQ-P59 DIDOZ");
  memory.header = std::string("QVVVB HEADER TEXT\0rest", 22);
  m_memory.SetFiscalMemory(memory);
  ASSERT_EQ(Runs().iSalvarBinarioMF("old3.bin"), 0);
  EXPECT_EQ(FileBytes(Data("old3.bin")),
            "QVVVB HEADER TEXT" + MfBlock(23, 1, 2, "abcdef") + MfBlock(24, 1, 3, "xyz") +
                MfBlock(40, 1, 4, "IM12") + MfBlock(24, 1, 5, "tail") + MfBlock(28, 1, 6, "q"));
}

TEST_F(MfDumpsTest, RecordDumpStopsAtTheRecordLimitAndTheCountAtTheSame) {
  // A printer that never answers area 0.
  Printer("300", "RQ-P59 RIDI");
  stSimFiscalMemory memory;
  memory.records = {{29, 7, 8, "z"}};
  memory.bEndsWithAreaZero = false;
  memory.closing = "KOMM";
  m_memory.SetFiscalMemory(memory);
  ASSERT_EQ(Runs().iSalvarBinarioMF("big.bin"), 0);
  const std::string sBlock = MfBlock(29, 7, 8, "z");
  EXPECT_EQ(FileBytes(Data("big.bin")).size(), 4000 * sBlock.size() + 4);
  std::vector<std::string> requests = MemoryRequests();
  ASSERT_EQ(requests.size(), 4002u);
  EXPECT_EQ(requests[4000], "0911/0000 4000");
  EXPECT_EQ(requests[4001], "0911/0002 4000") << "record 4,001 is never asked";

  char szCounts[80];
  ASSERT_EQ(Runs().iObterQuantidadeRegistrosMF(szCounts), 0);
  EXPECT_EQ(std::string(szCounts), "0000000000000000" "4000" + std::string(13 * 4, '0'));
  EXPECT_EQ(MemoryRequests().size(), 4001u) << "the start and records 1 to 4,000";
}

TEST_F(MfDumpsTest, RecordCountGivesEighteenCountsInTableOrder) {
  stSimFiscalMemory memory;
  const int kAreas[] = {23, 28, 28, 34, 42, 42, 42, 29, 99, 0xFF, 40, 25};
  for (int iArea : kAreas) memory.records.push_back({static_cast<uint16_t>(iArea), 1, 2, "a|b"});
  m_memory.SetFiscalMemory(memory);
  char szCounts[80] = "";
  ASSERT_EQ(Runs().iObterQuantidadeRegistrosMF(szCounts), 0);
  // 23, 28, 34, 24, 29, 31, 27, 30, 26, 32, 35, 36, 37, 38, 39, 40, 41, 42.
  EXPECT_STREQ(szCounts,
               "0001" "0002" "0001" "0000" "0001" "0000" "0000" "0000" "0000"
               "0000" "0000" "0000" "0000" "0000" "0000" "0001" "0000" "0003");
  std::vector<std::string> requests = MemoryRequests();
  EXPECT_EQ(requests.front(), "0911/0001 0");
  EXPECT_EQ(requests.back(), "0911/0000 13") << "area 0 ends the count";

  // Nothing counted: 1, the output untouched.
  m_memory.SetFiscalMemory({});
  std::strcpy(szCounts, "before");
  EXPECT_EQ(Runs().iObterQuantidadeRegistrosMF(szCounts), 1);
  EXPECT_STREQ(szCounts, "before");

  // A refused record ends the count with 1.
  m_memory.SetFiscalMemory(memory);
  m_memory.FailRecord(5, {.wReturnCode = 0x0921});
  EXPECT_EQ(Runs().iObterQuantidadeRegistrosMF(szCounts), 1);
  EXPECT_STREQ(szCounts, "before");
}

TEST_F(MfDumpsTest, AFailedDumpLeavesNoFileAndAnEarlierOneIntact) {
  Printer("300", "RQ-P59 RIDI");
  stSimFiscalMemory memory;
  for (int i = 0; i < 80; ++i) memory.records.push_back({24, 1, static_cast<uint32_t>(i), "r"});
  memory.closing = "KOMM";
  m_memory.SetFiscalMemory(memory);
  WriteFile(Data("keep.bin"), "EARLIER DUMP");

  // A dead link at record 57: the start is request 1, record n request n + 1.
  m_memory.SilenceFromRequest(58);
  EXPECT_EQ(Runs().iSalvarBinarioMF("keep.bin"), 1);
  EXPECT_NE(App().LastStatus().iLinkResult, 0);
  EXPECT_EQ(FileBytes(Data("keep.bin")), "EARLIER DUMP");
  EXPECT_FALSE(Exists(Data("keep.bin.partial")));
  EXPECT_FALSE(Exists(Data("fresh.bin.partial")));

  // A refused record: its return code stays in the status record; nothing is written.
  m_memory.ClearFaults();
  m_memory.FailRecord(12, {.wReturnCode = 0x0912, .iTimes = 1});
  EXPECT_EQ(Runs().iSalvarBinarioMF("fresh.bin"), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0912);
  EXPECT_FALSE(Exists(Data("fresh.bin")));

  // Busy frames before a record do not fail it.
  m_memory.FailRecord(5, {.iTimes = 1, .iBusyFrames = 2});
  EXPECT_EQ(Runs().iSalvarBinarioMF("fresh.bin"), 0);
  EXPECT_TRUE(Exists(Data("fresh.bin")));
}

TEST_F(MfDumpsTest, RecordDumpClosesWithItsEndMarkerWhereItsFormCarriesOne) {
  // From build 292 on, and in generations 3 and 4 whatever the build, the closing data are the
  // generation's end marker; before build 292 a default dump may close without one.
  struct stCase {
    const char* szBuild;
    const char* szModel;
    const char* szClosing;
    bool bWritten;
  };
  const stCase kCases[] = {
      {"288", "RQ-P59 RIDI", "", true},          {"291", "RQ-P59 RIDI", "", true},
      {"291", "RQ-P59 RIDI", "KOMM", true},      {"292", "RQ-P59 RIDI", "KOMM", true},
      {"292", "RQ-P59 RIDI", "", false},         {"300", "RQ-P59 RIDI", "KOM", false},
      {"300", "RQ-P59 RIDI", "<Inf", false},     {"300", "RQ-P59 DIDOZ", "KOMM", true},
      {"288", "RQ-P59 DIDOZ", "", false},        {"300", "RQ-P59 DIDOZ", "<Inf", false},
      {"300", "RQ-N550G", "<Inf", true},         {"300", "RQ-N550G", "KOMM", false},
      {"300", "RQ-N550G", "", false},
  };
  LogOn();
  for (const stCase& c : kCases) {
    SCOPED_TRACE(std::string(c.szBuild) + " " + c.szModel + " \"" + c.szClosing + "\"");
    Printer(c.szBuild, c.szModel);
    stSimFiscalMemory memory;
    memory.header = std::string(108, 'H');
    memory.records = {{24, 1, 2, "v"}};
    memory.closing = c.szClosing;
    m_memory.SetFiscalMemory(memory);
    WriteFile(Data("mf.bin"), "EARLIER DUMP");
    NewLogLines();
    App().SetStatusAll({});
    const bool bHeader = std::string(c.szModel) != "RQ-P59 RIDI";
    if (c.bWritten) {
      ASSERT_EQ(Runs().iSalvarBinarioMF("mf.bin"), 0);
      EXPECT_EQ(FileBytes(Data("mf.bin")),
                (bHeader ? memory.header : "") + MfBlock(24, 1, 2, "v") + c.szClosing);
    } else {
      EXPECT_EQ(Runs().iSalvarBinarioMF("mf.bin"), 1);
      EXPECT_EQ(App().LastStatus().iParamError, 0x0B08);
      EXPECT_EQ(FileBytes(Data("mf.bin")), "EARLIER DUMP");
      const std::vector<std::string> lines = NewLogLines();
      EXPECT_EQ(std::count(lines.begin(), lines.end(),
                           "Dump da MF sem a marca de fim no fechamento da leitura; arquivo nao "
                           "gravado"),
                1);
    }
    EXPECT_EQ(MemoryRequests().back(), "0911/0002 2");
  }
}

TEST_F(MfDumpsTest, ARecordWhoseLengthTextDisagreesWithItsBlockIsRefusedNeverStored) {
  // The length text of record 2's reply (or of the closing reply) replaced; the block as it came.
  struct stCase {
    const char* szWhat;
    const char* szRecord;  // the record altered; "close" for the closing reply
    const char* szLength;
  };
  const stCase kCases[] = {
      {"none, seven bytes carried", "2", "0"},
      {"fewer than carried", "2", "3"},
      {"more than carried", "2", "10"},
      {"closing: none, four bytes carried", "close", "0"},
  };
  Printer("300", "RQ-P59 RIDI");
  stSimFiscalMemory memory;
  memory.records = {{24, 1, 2, "version"}, {29, 3, 4, "reducao"}, {30, 5, 6, "grandtot"}};
  memory.closing = "KOMM";
  m_memory.SetFiscalMemory(memory);
  const std::string sFirst = MfBlock(24, 1, 2, "version");
  LogOn();
  for (const stCase& c : kCases) {
    for (bool bIncrement : {false, true}) {
      SCOPED_TRACE(std::string(c.szWhat) + (bIncrement ? ", incremental dump" : ", record dump"));
      if (bIncrement && std::string(c.szRecord) == "close") continue;
      const bool bClose = std::string(c.szRecord) == "close";
      m_sim.SetHandler([&](const stSimRequest& request) -> std::optional<stSimReply> {
        std::optional<stSimReply> reply = m_memory.Answer(request);
        const bool bAltered = request.wCommand == 0x0911 &&
                              (bClose ? request.wExtension == 2
                                      : request.wExtension == 0 && request.Params().at(0) == c.szRecord);
        if (bAltered && reply && reply->data.size() >= 2) reply->data[reply->data.size() - 2] = c.szLength;
        return reply;
      });
      WriteFile(Data("mf.bin"), "EARLIER DUMP");
      Env()->DeleteFile(m_env.Host("\\inc.bin"));
      NewLogLines();
      App().SetStatusAll({});
      if (bIncrement) {
        EXPECT_EQ(Runs().iDownloadMFIncrement("\\inc.bin"), 1);
        EXPECT_EQ(FileBytes("\\inc.bin"), sFirst) << "the records before it stay";
      } else {
        EXPECT_EQ(Runs().iSalvarBinarioMF("mf.bin"), 1);
        EXPECT_EQ(FileBytes(Data("mf.bin")), "EARLIER DUMP");
      }
      EXPECT_EQ(App().LastStatus().iLinkResult, 12);
      const std::vector<std::string> lines = NewLogLines();
      EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                             [&](const std::string& s) {
                               return s.find(std::string("tamanho declarado ") + c.szLength) !=
                                      std::string::npos;
                             }),
                lines.end());
      m_memory.Install(m_sim);
      MemoryRequests();
    }
  }
  // Answered as they stand, both dumps store every record.
  ASSERT_EQ(Runs().iSalvarBinarioMF("mf.bin"), 0);
  ASSERT_EQ(Runs().iDownloadMFIncrement("\\inc.bin"), 0);
  EXPECT_EQ(FileBytes("\\inc.bin"), BlocksOf(memory.records));
}

TEST_F(MfDumpsTest, SaveChecksItsNameAndTakesTheDumpOfTheBuild) {
  EXPECT_EQ(Runs().iSalvarBinarioMF(nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0901);
  EXPECT_EQ(Runs().iSalvarBinarioMF("/proc/no/such/folder/mf.bin"), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0801);
  EXPECT_TRUE(MemoryRequests().empty());

  stSimFiscalMemory memory;
  memory.records = {{24, 1, 2, "v"}};
  memory.closing = "KOMM";
  m_memory.SetFiscalMemory(memory);
  // A relative name lands in the data folder; without the capability, the old dump.
  Printer("300", "RQ-P59 RIDI", false);
  ASSERT_EQ(Runs().iSalvarBinarioMF("rel.bin"), 0);
  char szData[1025] = "";
  App().iGetDataPath(szData, sizeof szData);
  EXPECT_EQ(FileBytes(std::string(szData) + "rel.bin"), MfBlock(24, 1, 2, "v"));
  EXPECT_EQ(MemoryRequests(), (std::vector<std::string>{"0911/0000 1", "0911/0000 2"}));
}

TEST_F(MfDumpsTest, IncrementalDumpStartsAppendsAndMendsATornBlock) {
  // Build 287: no capability query, no start request.
  Printer("287", "RQ-P59 RIDI");
  const CMfScenario scenario = Scenario(eMfGeneration::Default);
  stSimFiscalMemory memory = SimFiscalMemory(MfPrinterMemory(scenario));
  const std::string sAll = scenario.Dump().substr(0, scenario.Dump().size() - 4);
  stSimFiscalMemory first = memory;
  first.records.resize(4);
  m_memory.SetFiscalMemory(first);

  ASSERT_EQ(Runs().iDownloadMFIncrement("\\inc.bin"), 0);
  const std::string sFirst = FileBytes("\\inc.bin");
  EXPECT_EQ(sFirst, sAll.substr(0, sFirst.size()));
  EXPECT_EQ(MemoryRequests().front(), "0911/0000 1") << "a new file starts at record 1";

  // The memory grew: the record of the file's last block, then only the missing records.
  m_memory.SetFiscalMemory(memory);
  ASSERT_EQ(Runs().iDownloadMFIncrement("\\inc.bin"), 0);
  EXPECT_EQ(FileBytes("\\inc.bin"), sAll);
  EXPECT_EQ(MemoryRequests(), (std::vector<std::string>{"0911/0000 4", "0911/0000 5", "0911/0000 6",
                                                        "0911/0000 7", "0911/0000 8"}));

  // A power cut tore the last block: it is cut off and fetched again.
  WriteFile("\\inc.bin", sAll.substr(0, sAll.size() - 5));
  ASSERT_EQ(Runs().iDownloadMFIncrement("\\inc.bin"), 0);
  EXPECT_EQ(FileBytes("\\inc.bin"), sAll);
  EXPECT_EQ(MemoryRequests().front(), "0911/0000 6") << "the last whole block's record";

  // A failing record keeps the blocks before it; the next dump completes the file.
  WriteFile("\\inc.bin", sAll.substr(0, sFirst.size()));
  m_memory.FailRecord(6, {.wReturnCode = 0x0912, .iTimes = 1});
  EXPECT_EQ(Runs().iDownloadMFIncrement("\\inc.bin"), 1);
  ASSERT_EQ(Runs().iDownloadMFIncrement("\\inc.bin"), 0);
  EXPECT_EQ(FileBytes("\\inc.bin"), sAll);
}

TEST_F(MfDumpsTest, IncrementalDumpOverASkippedAreaEqualsTheMemorysBlocksAfterEveryUpdate) {
  // Build 287 reads without the start request, build 292 opens the reading first.
  struct stCase {
    const char* szBuild;
    std::vector<std::string> opening;
  };
  LogOn();
  for (const stCase& c : {stCase{"287", {}}, stCase{"292", {"0911/0001 1"}}}) {
    SCOPED_TRACE(c.szBuild);
    Printer(c.szBuild, "RQ-P59 RIDI");
    Env()->DeleteFile(m_env.Host("\\inc.bin"));
    stSimFiscalMemory memory = SimFiscalMemory(MfPrinterMemory(Scenario(eMfGeneration::Default)));
    memory.records.insert(memory.records.begin() + 3, stSimMfRecord{0xFF, 1, 2, "skip me"});
    const std::string sAll = BlocksOf(memory.records);
    stSimFiscalMemory first = memory;
    first.records.resize(5);  // the area-0xFF record is the fourth
    const std::string sFirst = BlocksOf(first.records);

    // Unchanged memories updated again and again: nothing is appended, and the reading resumes
    // at the record whose block ends the file, whatever the count of blocks says.
    m_memory.SetFiscalMemory(first);
    for (int iUpdate = 1; iUpdate <= 3; ++iUpdate) {
      MemoryRequests();
      ASSERT_EQ(Runs().iDownloadMFIncrement("\\inc.bin"), 0) << "update " << iUpdate;
      EXPECT_EQ(FileBytes("\\inc.bin"), sFirst) << "update " << iUpdate;
    }
    std::vector<std::string> expected = c.opening;
    expected.insert(expected.end(), {"0911/0000 4", "0911/0000 5", "0911/0000 6"});
    EXPECT_EQ(MemoryRequests(), expected) << "4 blocks end with record 5's, and record 6 is the end";

    m_memory.SetFiscalMemory(memory);
    for (int iUpdate = 1; iUpdate <= 3; ++iUpdate) {
      ASSERT_EQ(Runs().iDownloadMFIncrement("\\inc.bin"), 0) << "update " << iUpdate;
      EXPECT_EQ(FileBytes("\\inc.bin"), sAll) << "update " << iUpdate;
    }

    // A power cut tore the last block: it is cut off and fetched again, once.
    WriteFile("\\inc.bin", sAll.substr(0, sAll.size() - 3));
    ASSERT_EQ(Runs().iDownloadMFIncrement("\\inc.bin"), 0);
    EXPECT_EQ(FileBytes("\\inc.bin"), sAll);

    // A file whose last block no record of the memory has is made again from record 1.
    WriteFile("\\inc.bin", sFirst + MfBlock(24, 9, 9, "not this memory's"));
    NewLogLines();
    ASSERT_EQ(Runs().iDownloadMFIncrement("\\inc.bin"), 0);
    EXPECT_EQ(FileBytes("\\inc.bin"), sAll);
    const std::vector<std::string> lines = NewLogLines();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& s) {
                             return s.find("difere da memoria: refeito desde o registro 1") !=
                                    std::string::npos;
                           }),
              lines.end());

    // A failure while looking for the file's last record leaves the file as it was.
    WriteFile("\\inc.bin", sFirst);
    m_memory.FailRecord(4, {.wReturnCode = 0x0912, .iTimes = 1});
    EXPECT_EQ(Runs().iDownloadMFIncrement("\\inc.bin"), 1);
    EXPECT_EQ(FileBytes("\\inc.bin"), sFirst);
    ASSERT_EQ(Runs().iDownloadMFIncrement("\\inc.bin"), 0);
    EXPECT_EQ(FileBytes("\\inc.bin"), sAll);
    m_memory.ClearFaults();
    MemoryRequests();
  }
}

TEST_F(MfDumpsTest, IncrementalDumpOnNewerBuildsOpensTheReading) {
  Printer("300", "RQ-P59 RIDI");
  const CMfScenario scenario = Scenario(eMfGeneration::Default);
  m_memory.SetFiscalMemory(SimFiscalMemory(MfPrinterMemory(scenario)));
  ASSERT_EQ(Runs().iDownloadMFIncrement("\\inc.bin"), 0);
  std::vector<std::string> requests = MemoryRequests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[0], "0911/0001 1");
  EXPECT_EQ(requests[1], "0911/0000 1");
}

}  // namespace
}  // namespace norvane::test
