// The Z reduction's data record as the line of "LReductionData.dat": every field at the place the
// last-reduction query reads it, whatever the record holds, and the file written beside the
// printer's serial number.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "operations/reduction_data.h"
#include "operations_fixture.h"
#include "platform/paths.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The test's environment, on its root and clock, with random bytes all 0x5A: the temporary
// names the library tries are then known.
class CReductionDataFixedRandomEnv : public CFakeEnv {
 public:
  explicit CReductionDataFixedRandomEnv(CFakeEnv& base) : m_sOwnRoot(Root()) {
    SetRoot(base.Root());
    SetWallClockMs(base.WallClockMs());
    SetTick(base.TickCount());
  }
  // Its own temporary root goes with it, not the test's.
  ~CReductionDataFixedRandomEnv() override { SetRoot(m_sOwnRoot); }
  bool RandomBytes(void* pData, size_t nSize) override {
    std::memset(pData, 0x5A, nSize);
    return true;
  }

 protected:
  std::string m_sOwnRoot;
};

template <size_t N>
void Set(char (&szField)[N], const char* szText) {
  std::snprintf(szField, N, "%s", szText);
}

// A record whose every field holds its full width of a text telling it apart.
stReductionData FullRecord() {
  stReductionData r{};
  Set(r.szDayDate, "12032024");
  Set(r.szReductionDate, "13032024");
  Set(r.szReductionTime, "090507");
  Set(r.szDayNumber, "000777");
  for (int i = 0; i < kRecordCounters; ++i) {
    std::snprintf(r.aszCounters[i], sizeof r.aszCounters[i], "%06d", 100 + i);
  }
  Set(r.szGrandTotal, "000000000001234567");
  for (int i = 0; i < 3; ++i) {
    std::snprintf(r.aszCancellations[i], 18, "%017d", 10 + i);
    std::snprintf(r.aszDiscounts[i], 18, "%017d", 20 + i);
    std::snprintf(r.aszSurcharges[i], 18, "%017d", 30 + i);
  }
  r.iTaxCount = 2;
  for (int i = 0; i < kReductionTaxEntries; ++i) {
    std::snprintf(r.aTaxes[i].szCode, 6, "C%04d", i);
    std::snprintf(r.aTaxes[i].szValue, 18, "%017d", 500 + i);
  }
  for (int i = 0; i < kReductionNonFiscalEntries; ++i) {
    r.aNonFiscal[i].iUsed = 1;
    std::snprintf(r.aNonFiscal[i].szCount, 5, "%04d", i);
    std::snprintf(r.aNonFiscal[i].szName, 16, "NOME%-11d", i);
    std::snprintf(r.aNonFiscal[i].szValue, 14, "%013d", 900 + i);
  }
  return r;
}

TEST(ReductionDataLineTest, FieldsSitAtTheirOffsets) {
  const std::string sLine = ReductionDataLine(FullRecord(), "          KV01000001");
  ASSERT_EQ(sLine.size(), kReductionLineSize);
  struct stField {
    size_t nAt;
    std::string sText;
  };
  const std::vector<stField> fields = {
      {0, "13032024"},
      {8, "090507"},
      {14, "000777"},
      {20, "000100"},  // COO
      {26, "000101"},  // CRZ, where the query looks for it
      {32, "000102"},
      {74, "000109"},  // CFD
      {80, "000110"},  // vouchers not issued
      {86, "000000000001234567"},
      {104, "00000000000000010"},
      {138, "00000000000000012"},
      {155, "00000000000000020"},
      {206, "00000000000000030"},
      {240, "00000000000000032"},
      {257, "C0000"},
      {372, "C0023"},
      {377, "      "},
      {383, "00000000000000500"},
      {774, "00000000000000523"},
      {791, std::string(26, ' ')},
      {817, "00000000009000000"},
      {1140, "00000000009190019"},
      {1157, "02"},
      {1159, "12032024"},
      {1167, "          KV01000001"},
      {1187, "NOME0          "},
      {1472, "NOME19         "},
  };
  for (const stField& f : fields) {
    SCOPED_TRACE(f.nAt);
    EXPECT_EQ(sLine.substr(f.nAt, f.sText.size()), f.sText);
  }
}

TEST(ReductionDataLineTest, ShortAndUnterminatedFieldsKeepTheLayout) {
  stReductionData r{};  // every text empty
  std::string sLine = ReductionDataLine(r, "");
  ASSERT_EQ(sLine.size(), kReductionLineSize);
  EXPECT_EQ(sLine.substr(1157, 2), "00");
  EXPECT_EQ(sLine.substr(0, 1157), std::string(1157, ' '));

  r = FullRecord();
  // A field filled to its last byte has no terminator: it is cut at its width, never read on.
  std::memset(r.szGrandTotal, '9', sizeof r.szGrandTotal);
  std::memset(r.aNonFiscal[19].szName, 'Z', sizeof r.aNonFiscal[19].szName);
  Set(r.szDayNumber, "77");
  r.iTaxCount = -4;  // a count gone wrong is still two digits
  sLine = ReductionDataLine(r, "A SERIAL LONGER THAN TWENTY CHARACTERS");
  ASSERT_EQ(sLine.size(), kReductionLineSize);
  EXPECT_EQ(sLine.substr(14, 6), "77    ");
  EXPECT_EQ(sLine.substr(20, 6), "000100");
  EXPECT_EQ(sLine.substr(86, 18), std::string(18, '9'));
  EXPECT_EQ(sLine.substr(104, 17), "00000000000000010");
  EXPECT_EQ(sLine.substr(1157, 2), "00");
  EXPECT_EQ(sLine.substr(1167, 20), "A SERIAL LONGER THAN");
  EXPECT_EQ(sLine.substr(1472), std::string(15, 'Z'));
  r.iTaxCount = 123;
  EXPECT_EQ(ReductionDataLine(r, "").substr(1157, 2), "99");
}

TEST(ReductionDataLineTest, CountersAreNamedInTheirTextOrder) {
  std::string sCounters;
  for (int i = 1; i <= kCounterCount; ++i) sCounters += std::string(6, static_cast<char>('A' + i - 1));
  struct stCase {
    eCounter counter;
    const char* szText;
  };
  for (stCase c : {stCase{eCounter::kCOO, "AAAAAA"}, stCase{eCounter::kCRZ, "BBBBBB"},
                   stCase{eCounter::kCCF, "HHHHHH"}, stCase{eCounter::kCFD, "JJJJJJ"},
                   stCase{eCounter::kNotIssued, "LLLLLL"}, stCase{eCounter::kCounter14, "NNNNNN"}}) {
    EXPECT_EQ(CounterText(sCounters, c.counter), c.szText);
  }
  // A text too short for a counter gives nothing rather than a part of it.
  EXPECT_EQ(CounterText(sCounters.substr(0, 80), eCounter::kCounter14), "");
  EXPECT_EQ(CounterText(sCounters.substr(0, 80), eCounter::kCounter13), "MMMMMM");
}

class ReductionDataFileTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    Connect();
    Requests();
  }
  std::string FileText() {
    return ReadFileBytes(m_env.Host(std::string(App().szPrinterFolder) + "LReductionData.dat"));
  }
};

TEST_F(ReductionDataFileTest, WritesTheLineWithThePrinterSerialNumber) {
  ASSERT_EQ(App().iWriteReductionData(FullRecord()), 0);
  const std::string sFile = FileText();
  ASSERT_EQ(sFile.size(), kReductionLineSize);  // one line, no line end
  EXPECT_EQ(sFile, ReductionDataLine(FullRecord(), "          KV01000001"));
  EXPECT_EQ(Requests(), std::vector<std::string>{"0402/0000"});
  // The library's own file: its user's alone whatever the umask, as every file of the data folder.
  unsigned uMode = 0;
  ASSERT_TRUE(m_env.GetPermissions(m_env.Host(std::string(App().szPrinterFolder) + "LReductionData.dat"), uMode));
  EXPECT_EQ(uMode, 0600u);
}

TEST_F(ReductionDataFileTest, UnreadableSerialNumberKeepsTheOldFile) {
  ASSERT_EQ(App().iWriteReductionData(FullRecord()), 0);
  const std::string sBefore = FileText();
  m_env.Advance(10000);  // past the printer data's reply cache
  m_sim.SetReply(0x0402, 0x0000, Reply({}, 0x0001));
  stReductionData other = FullRecord();
  Set(other.szReductionDate, "01012030");
  EXPECT_EQ(App().iWriteReductionData(other), 1);
  EXPECT_EQ(FileText(), sBefore);
}

TEST_F(ReductionDataFileTest, ANewReductionReplacesTheFileAndAnUnwritableOneKeepsIt) {
  ASSERT_EQ(App().iWriteReductionData(FullRecord()), 0);
  stReductionData second = FullRecord();
  Set(second.szReductionDate, "14032024");
  ASSERT_EQ(App().iWriteReductionData(second), 0);
  EXPECT_EQ(FileText(), ReductionDataLine(second, "          KV01000001"));

  // Every temporary name the file may take is taken by a folder: nothing can be written.
  const std::string sBefore = FileText();
  ASSERT_TRUE(EnsureHostFolder(
      m_env.Host(std::string(App().szPrinterFolder) + "LReductionData.dat.5a5a5a5a5a5a.partial")));
  LogOn();
  NewLogLines();
  {
    CReductionDataFixedRandomEnv known(m_env);
    CScopedEnv scope(&known);
    EXPECT_EQ(App().iWriteReductionData(FullRecord()), 1);
  }
  EXPECT_EQ(FileText(), sBefore);
  const std::vector<std::string> lines = NewLogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ERRO AO CRIAR O ARQUIVO LReductionData.dat"),
            lines.end());
  // The log is Windows-1252, as every line of it.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& s) {
    return s.rfind("Gerando o arquivo de dados da \xDAltima Redu\xE7\xE3o no caminho ", 0) == 0;
  }));
}

// The known-name environment that kills its process as soon as the file's temporary exists, as
// a watchdog or a power cut ends a run in the middle of its write.
class CKilledAtTheTemporaryEnv : public CReductionDataFixedRandomEnv {
 public:
  explicit CKilledAtTheTemporaryEnv(CFakeEnv& base) : CReductionDataFixedRandomEnv(base) {
    std::error_code error;
    std::filesystem::remove_all(m_sOwnRoot, error);  // the process ends without destructors
  }
  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode) override {
    auto pFile = CReductionDataFixedRandomEnv::OpenFile(sPath, iFlags, uMode);
    if (pFile && (iFlags & kOpenCreate) && sPath.ends_with(".partial")) ::kill(::getpid(), SIGKILL);
    return pFile;
  }
};

// A write killed half-way leaves its temporary beside the file; the next write of the file
// removes it (its run is dead: nothing holds its lock) and leaves the new file alone there.
TEST_F(ReductionDataFileTest, ATemporaryAKilledWriteLeftGoesWithTheNextWrite) {
  ASSERT_EQ(App().iWriteReductionData(FullRecord()), 0);
  const std::string sFolder = m_env.Host(std::string(App().szPrinterFolder));
  const std::string sLeft = "LReductionData.dat.5a5a5a5a5a5a.partial";
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Never destroyed: the process ends in the call.
    SetEnv(new CKilledAtTheTemporaryEnv(m_env));
    App().iWriteReductionData(FullRecord());
    ::_exit(0);
  }
  ASSERT_GT(pid, 0);
  int iStatus = 0;
  ASSERT_EQ(::waitpid(pid, &iStatus, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(iStatus) && WTERMSIG(iStatus) == SIGKILL) << iStatus;
  const auto names = [&] {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(sFolder)) {
      const std::string sName = entry.path().filename();
      if (sName.starts_with("LReductionData")) found.insert(sName);
    }
    return found;
  };
  ASSERT_EQ(names(), (std::set<std::string>{"LReductionData.dat", sLeft})) << "the killed write's temporary";
  LogOn();
  NewLogLines();
  stReductionData second = FullRecord();
  Set(second.szReductionDate, "14032024");
  ASSERT_EQ(App().iWriteReductionData(second), 0);
  EXPECT_EQ(names(), std::set<std::string>{"LReductionData.dat"});
  EXPECT_EQ(FileText(), ReductionDataLine(second, "          KV01000001"));
  const std::vector<std::string> lines = NewLogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Sobras de execu\xE7\xF5" "es interrompidas removidas: 1 junto a " + sFolder + "LReductionData.dat"),
            lines.end())
      << ::testing::PrintToString(lines);
}

TEST(ReductionDataSeamTest, AfterReductionRunIsNotAvailableUntilBuilt) {
  IMemoryRuns runs;
  EXPECT_EQ(runs.iGenerateFilesAfterReducaoZ(FullRecord()), 1);
}

}  // namespace
}  // namespace norvane::test
