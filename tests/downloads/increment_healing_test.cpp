// "temp_mf_inc.bin" never makes a failure that only deleting it clears: a date download of a
// build-292 printer whose fiscal-memory replies were altered on the line (a record re-read from
// record 1, then a reduction whose length text reads "0" while its block carries seven bytes)
// stores nothing of that reply, and the clean date downloads after it work; a kept file that an
// earlier version left with a reduction stored without its payload is made again, logged.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "norvane.h"
#include "support/mf_dump_builder.h"
#include "support/mfd_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

const int kDay = MfdDayNumber(2024, 3, 2);
constexpr char kRange[] = "\\out\\range.bin";
constexpr char kSerial[] = "KO000000000000000001";
// The day's first reduction is the memory's fourth record.
constexpr int kFirstReduction = 4;

class IncrementHealingTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    // A detail tape so full that its range is always the quicker download.
    stSimPrinterState state;
    state.sBuild = "292";
    state.sModel = "RQ-P59 RIDI";
    state.sSerial = kSerial;
    state.iTapeUsed = 524288;
    state.iTapeState = 600000;
    m_memory.SetState(state);
    RereadPrinterData();
    CMfScenario mf(eMfGeneration::Default, false);
    stMfIdentification id;
    id.sSerial = kSerial;
    id.sModel = "RQ-P59 RIDI";
    mf.Add(stMfVersion{0, 1, 0, 5}, 10, 20).Add(id, 11, 30).Add(stMfVersion{0, 1, 0, 6}, 12, 40);
    // The reductions closing the day before and the day of the downloads.
    for (uint32_t uCrz : {1u, 2u}) {
      stMfReduction z;
      z.uCrz = uCrz;
      z.uCoo = uCrz == 1 ? 2 : 5;
      z.uCro = 1;
      mf.Add(z, static_cast<uint32_t>(kDay) - 2 + uCrz, 80000);
    }
    m_mf = SimFiscalMemory(MfPrinterMemory(mf.Marker()));
    ASSERT_EQ(m_mf.records[kFirstReduction - 1].wArea, 29);
    m_memory.SetFiscalMemory(m_mf);

    // The detail tape: each day from its opening (whose day number the builds below 300 read
    // behind its template) to its reduction.
    stSimRangeMemory tape;
    tape.sPreamble = CMfdDumpBuilder(eMfdGeneration::Default).EcfIdentification({kDay, 100}).Data();
    for (int iCoo = 1; iCoo <= 5; ++iCoo) {
      const int iDayOf = iCoo <= 2 ? kDay - 1 : kDay;
      const bool bOpening = iCoo == 1 || iCoo == 3;
      tape.documents.push_back({iCoo, iCoo <= 2 ? 1 : 2, iDayOf,
                                bOpening ? std::string("\x08\x00", 2) + MfdLe(static_cast<uint64_t>(iDayOf), 2)
                                         : std::string("\x01\x00doc", 5)});
    }
    m_memory.SetRangeMemory(tape);

    ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\out")));
    stKorvaPaths paths{};
    ASSERT_EQ(App().iGetPaths(&paths), 0);
    m_sIncrement = std::string(paths.szTempFilesKorvaPrinterPath) + kIncrementFile;
    LogOn();
  }

  int DateDownload() {
    App().SetStatusAll({});
    return KORVA_Obter_Arquivos_Binarios("02032024", "02032024", 0, "", kRange);
  }
  // The blocks of the memory's first nRecords records, the record numbered iShort (when given)
  // stored without its payload.
  std::string Blocks(int iShort = 0, size_t nRecords = SIZE_MAX) const {
    std::string s;
    for (size_t i = 0; i < std::min(nRecords, m_mf.records.size()); ++i) {
      const stSimMfRecord& r = m_mf.records[i];
      s += MfBlock(r.wArea, r.wDay, r.uTime, static_cast<int>(i) + 1 == iShort ? "" : r.data);
    }
    return s;
  }
  // Four date downloads in a row, each making the clean download's file.
  void ExpectFourCleanDateDownloads(const std::string& sClean) {
    for (int iCall = 1; iCall <= 4; ++iCall) {
      SCOPED_TRACE(iCall);
      Env()->DeleteFile(m_env.Host(kRange));
      ASSERT_EQ(DateDownload(), 0) << std::hex << App().LastStatus().iReturnCode;
      EXPECT_EQ(FileBytes(kRange), sClean);
      EXPECT_EQ(FileBytes(m_sIncrement), Blocks()) << "the kept file is the memory's blocks";
    }
  }
  size_t LinesWith(const std::vector<std::string>& lines, const std::string& sText) {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& s) {
      return s.find(sText) != std::string::npos;
    }));
  }

  stSimFiscalMemory m_mf;
  std::string m_sIncrement;
};

TEST_F(IncrementHealingTest, ARecordWhoseLengthTextDisagreesIsNeverStoredAndCleanDownloadsFollow) {
  ASSERT_EQ(DateDownload(), 0) << std::hex << App().LastStatus().iReturnCode;
  const std::string sClean = FileBytes(kRange);
  ASSERT_FALSE(sClean.empty());
  ASSERT_EQ(FileBytes(m_sIncrement), Blocks());

  // The record that ends the kept file answers an area that is no number (read as the end of
  // the memory: the file is read again from record 1), then the day's first reduction says
  // "0" bytes while its block carries seven. Each is altered once.
  bool bLastAltered = false, bLengthAltered = false;
  const std::string sLast = std::to_string(m_mf.records.size());
  m_sim.SetHandler([&](const stSimRequest& request) -> std::optional<stSimReply> {
    std::optional<stSimReply> reply = m_memory.Answer(request);
    if (request.wCommand != 0x0911 || request.wExtension != 0 || !reply || reply->data.size() != 5) {
      return reply;
    }
    const std::string sRecord = request.Params().empty() ? "" : request.Params()[0];
    if (sRecord == sLast && !bLastAltered) {
      bLastAltered = true;
      reply->data[0] = "S";
    } else if (sRecord == std::to_string(kFirstReduction) && bLastAltered && !bLengthAltered) {
      bLengthAltered = true;
      EXPECT_EQ(reply->data[4].size(), 7u);
      reply->data[3] = "0";
    }
    return reply;
  });
  NewLogLines();
  EXPECT_EQ(DateDownload(), 1);
  EXPECT_TRUE(bLengthAltered);
  EXPECT_EQ(App().LastStatus().iLinkResult, 12) << "a reply that disagrees with itself";
  EXPECT_EQ(FileBytes(kRange), sClean) << "the earlier file stays";
  EXPECT_EQ(LinesWith(NewLogLines(), "tamanho declarado 0 difere dos 7 bytes recebidos"), 1u);
  const std::string sKept = FileBytes(m_sIncrement);
  EXPECT_EQ(sKept, Blocks().substr(0, sKept.size())) << "only whole records of the memory";

  m_memory.Install(m_sim);
  ExpectFourCleanDateDownloads(sClean);
}

TEST_F(IncrementHealingTest, AKeptFileThatIsNoCopyOfTheMemoryIsMadeAgainLogged) {
  ASSERT_EQ(DateDownload(), 0);
  const std::string sClean = FileBytes(kRange);
  struct stCase {
    const char* szWhat;
    std::string sKept;
    const char* szLogged;  // nullptr: kept as it is
  };
  const stCase kCases[] = {
      {"a reduction stored without its payload", Blocks(kFirstReduction),
       "inconsistente: reducao Z do bloco 4 incompleta; refeito desde o registro 1"},
      {"bytes that are no blocks", std::string(40, '\x5A'), "ilegivel: refeito desde o registro 1"},
      {"the memory's own blocks", Blocks(), nullptr},
      {"the memory's first records", Blocks(0, kFirstReduction - 1), nullptr},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szWhat);
    WriteFile(m_sIncrement, c.sKept);
    NewLogLines();
    m_sim.ClearTrace();
    ExpectFourCleanDateDownloads(sClean);
    const std::vector<std::string> lines = NewLogLines();
    EXPECT_EQ(LinesWith(lines, "Dump incremental da MF " + m_env.Host(m_sIncrement)),
              c.szLogged != nullptr ? 1u : 0u);
    if (c.szLogged != nullptr) {
      EXPECT_EQ(LinesWith(lines, c.szLogged), 1u);
    }
    // Made again, the memory is read from record 1 once; kept, never.
    const std::vector<stSimRequest> requests = m_sim.Requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const stSimRequest& r) {
                              return r.wCommand == 0x0911 && r.wExtension == 0 && r.Params() ==
                                     std::vector<std::string>{"1"};
                            }),
              c.szLogged != nullptr ? 1 : 0);
  }
}

}  // namespace
}  // namespace norvane::test
