// The X reading printed, prepared without sending, and saved to a file block by block (with
// the closing lines of build 269), against the simulated printer.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fiscal_day_fixture.h"
#include "link/link_api.h"
#include "operations/journal_outcome.h"
#include "platform/run_folder.h"
#include "sim/link_harness.h"
#include "support/build_paths.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// A block of the returned reading: data field 2 says whether more follow, the lines after it.
stSimReply Block(const std::vector<std::string>& lines, bool bMore) {
  std::vector<std::string> data = {"0", bMore ? "S" : "N"};
  data.insert(data.end(), lines.begin(), lines.end());
  return Reply(data);
}

std::vector<std::string> FolderNames(const std::string& sHostFolder) {
  std::vector<std::string> names;
  if (DIR* pDir = opendir(sHostFolder.c_str())) {
    while (dirent* pEntry = readdir(pDir)) {
      std::string sName = pEntry->d_name;
      if (sName != "." && sName != "..") names.push_back(sName);
    }
    closedir(pDir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Lines(const std::string& sText) {
  std::vector<std::string> lines;
  size_t nFrom = 0;
  for (size_t nAt; (nAt = sText.find('\n', nFrom)) != std::string::npos; nFrom = nAt + 1) {
    lines.push_back(sText.substr(nFrom, nAt - nFrom));
  }
  lines.push_back(sText.substr(nFrom));
  return lines;
}

class XReadingTest : public CFiscalDayTest {
 protected:
  // What the closing lines of build 269 read.
  void ScriptFooterQueries() {
    m_sim.SetReply(0x080C, 0x0000, Reply({"00:12:34", "01:23:45"}));
    m_sim.SetReply(0x0551, 0x0000, Reply({"JOAO"}));
    m_sim.SetReply(0x0502, 0x0000, Reply({"15032024", "101112"}));
    std::vector<std::string> user(12, "");
    user[8] = "007";
    user[9] = "0012";
    m_sim.SetReply(0x0507, 0x0000, Reply(user));
    m_sim.SetReply(0x0561, 0x0000, Reply({"ABCDEFGHIJ"}));
  }
  std::string SavedFile() { return ReadFileBytes(m_env.Host("\\lx.txt")); }
  bool bNoPartialFile() {
    for (const std::string& sName : FolderNames(m_env.Host("\\"))) {
      if (sName == "lx.txt.partial" || bIsUniqueSiblingName(sName, "lx.txt", ".partial")) {
        return false;
      }
    }
    return true;
  }
};

TEST_F(XReadingTest, PrintedReadingUpdatesTheCacheAndWritesTheLxTotaliserWithTheJournalOn) {
  EXPECT_EQ(App().iLeituraX(), 0);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0802/0000"}));
  EXPECT_EQ(m_spreadCache.calls, (std::vector<std::string>{"AfterDocumentB"}));
  EXPECT_TRUE(m_journal.calls.empty());

  App().iFirmwareBuild = 299;
  m_spreadCache.calls.clear();
  App().stSettings_.bCAT52 = 1;
  EXPECT_EQ(App().iLeituraX(), 0);
  // The COO before the reading tells a reading whose reply fails whether it was printed.
  EXPECT_EQ(Requests(),
            (std::vector<std::string>{"0907/0000", "0802/0000", "0908/0000", "0907/0000"}));
  EXPECT_EQ(m_spreadCache.calls, (std::vector<std::string>{"BeforeLeituraX", "AfterDocument"}));
  EXPECT_EQ(m_journal.calls,
            (std::vector<std::string>{"WriteTotaliser LX|123|0|0|0|0|20240313|093000"}));
}

TEST_F(XReadingTest, PrintedReadingPassesItsOwnFailuresOnButNotAQueryAfterIt) {
  // Busy beyond the limit on the reading itself, with the journal off: nothing is read or
  // written after it.
  SetLinkCommTimeout(1, 2, 2, 2, 2);
  m_sim.QueueBusyFrames(50);
  EXPECT_EQ(App().iLeituraX(), 28);
  EXPECT_EQ(Requests().back(), "0802/0000");
  PrinterLink().ResetBusyLimits();
  // The busy frames still coming are dropped with the port.
  App().iClosePort();
  Connect();
  App().iFirmwareBuild = 311;
  EXPECT_TRUE(m_journal.calls.empty());
  // With the journal on, the printer is asked what it shows: its counters give the COO read
  // before the reading, so nothing was printed and nothing is journaled.
  App().stSettings_.bCAT52 = 1;
  SetLinkCommTimeout(1, 2, 2, 2, 2);
  m_sim.QueueFault(eSimFault::kNone);
  m_sim.QueueBusyFrames(50);
  EXPECT_EQ(App().iLeituraX(), 28);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0907/0000", "0802/0000", "0001/0000",
                                                  "0907/0000", "0908/0000", "0908/0000"}));
  EXPECT_TRUE(m_journal.calls.empty());
  PrinterLink().ResetBusyLimits();
  App().iClosePort();
  Connect();
  App().iFirmwareBuild = 311;
  m_journal.calls.clear();
  App().stSettings_.bCAT52 = 0;
  m_sim.QueueReply(0x0802, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(App().iLeituraX(), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A01);
  // Without the journal, the status fix-ups read the counters; the printer printed the
  // reading, so their failure is recorded beside its words and the call gives 0.
  App().bStatusFixups = 1;
  m_sim.QueueReply(0x0907, 0x0000, Reply({}, 0x0101));
  Requests();
  EXPECT_EQ(App().iLeituraX(), 0);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0802/0000", "0907/0000"}));
  EXPECT_EQ(App().LastStatus().iParamError, kJournalNotWritten);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0000) << "the reading's, not the query's";
}

TEST_F(XReadingTest, PreparedReadingSendsNothing) {
  App().SetReturnCode(0x0A01);
  EXPECT_EQ(App().iLeituraXEX(), 0);
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(App().command.Group(), 3);
  EXPECT_EQ(App().command.Code(), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A01) << "the status record is not touched";
}

TEST_F(XReadingTest, SavedReadingHoldsTheBlocksAsTheyCame) {
  m_sim.QueueReply(0x0802, 0x0001, Block({"LEITURA X", "A\x87\xC6o"}, true));
  m_sim.QueueReply(0x0802, 0x0003, Block({"MEIOS DE PAGAMENTO"}, true));
  m_sim.QueueReply(0x0802, 0x0003, Block({"FIM"}, false));
  EXPECT_EQ(App().iSalvarLeituraX("\\lx.txt"), 0);
  EXPECT_EQ(SavedFile(), "LEITURA X\r\nA\xE7\xE3o\r\nMEIOS DE PAGAMENTO\r\nFIM\r\n")
      << "translated to the caller's page, lines ended CR LF, no footer off build 269";
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0802/0001", "0802/0003", "0802/0003"}));
  EXPECT_TRUE(bNoPartialFile());
}

TEST_F(XReadingTest, SavedReadingOnBuild269StopsAtThePaymentsAndAddsTheFooter) {
  App().iFirmwareBuild = 269;
  ScriptFooterQueries();
  m_sim.QueueReply(0x0802, 0x0001, Block({"LEITURA X"}, true));
  m_sim.QueueReply(0x0802, 0x0003, Block({"MEIOS DE PAGAMENTO"}, true));
  m_sim.QueueReply(0x0802, 0x0003, Block({"NEVER"}, false));
  EXPECT_EQ(App().iSalvarLeituraX("\\lx.txt"), 0);
  const std::string sGolden = ReadFileBytes(SourcePath("tests/operations/golden/x_reading_269.txt"));
  ASSERT_FALSE(sGolden.empty());
  const std::vector<std::string> expected = Lines(sGolden);
  const std::vector<std::string> saved = Lines(SavedFile());
  ASSERT_EQ(saved.size(), expected.size());
  // Each line ended CR LF, the last (the footer's) with nothing.
  for (size_t i = 0; i < saved.size(); ++i) {
    EXPECT_EQ(saved[i], expected[i] + (i + 1 < saved.size() ? "\r" : "")) << "line " << i + 1;
  }
  const std::vector<std::string> requests = Requests();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "0802/0003"), 1);

  // Empty ECF and shop numbers and no operator leave their labels out (the user data kept
  // from the last read has expired).
  m_env.Advance(10000);
  m_sim.SetReply(0x0507, 0x0000, Reply(std::vector<std::string>(12, "")));
  m_sim.SetReply(0x0551, 0x0000, Reply({""}));
  m_sim.QueueReply(0x0802, 0x0001, Block({"LEITURA X"}, false));
  EXPECT_EQ(App().iSalvarLeituraX("\\lx.txt"), 0);
  const std::vector<std::string> bare = Lines(SavedFile());
  ASSERT_EQ(bare.size(), expected.size() - 2);
  EXPECT_EQ(bare[bare.size() - 3], "ECF-IF VERS\xC3O:01.00.05                    \r");
  EXPECT_EQ(bare[bare.size() - 2], "AAAAAAAAAJIHGFEDCB                   15/03/2024 10:11:12\r");
}

// A refused block is no failure of the reading: the file holds what the printer sent (nothing,
// for a refusal without text) and the return code stays in the status record.
TEST_F(XReadingTest, SavedReadingGoesOnAfterARefusal) {
  struct stCase {
    const char* szName;
    std::vector<stSimReply> blocks;  // the first, then the next ones
    const char* szSaved;
  };
  const stCase kCases[] = {
      {"refusal without text", {Reply({}, 0x0A01)}, ""},
      {"refusal with text", {Reply({"0", "N", "LEITURA X"}, 0x0A01)}, "LEITURA X\r\n"},
      {"refusal that announces more blocks",
       {Reply({"0", "S", "LEITURA X"}, 0x0A01), Reply({"0", "N", "FIM"}, 0x0A01)},
       "LEITURA X\r\nFIM\r\n"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    WriteFileBytes(m_env.Host("\\lx.txt"), "before");
    m_sim.QueueReply(0x0802, 0x0001, c.blocks.front());
    for (size_t i = 1; i < c.blocks.size(); ++i) m_sim.QueueReply(0x0802, 0x0003, c.blocks[i]);
    Requests();
    EXPECT_EQ(App().iSalvarLeituraX("\\lx.txt"), 0);
    EXPECT_EQ(SavedFile(), c.szSaved);
    EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A01);
    EXPECT_EQ(Requests().size(), c.blocks.size());
    EXPECT_TRUE(bNoPartialFile());
  }
}

// Another user's file, or a link to one, at the name "<file>.partial": the reading is written
// under a name of its own and the planted one is neither used nor touched.
TEST_F(XReadingTest, SavedReadingIgnoresAPlantedPartialFile) {
  const std::string sVictim = m_env.Host("\\victim.txt");
  const std::string sPlanted = m_env.Host("\\lx.txt.partial");
  for (const bool bLink : {false, true}) {
    SCOPED_TRACE(bLink ? "link" : "file");
    WriteFileBytes(sVictim, "another user's file");
    ::chmod(sVictim.c_str(), 0640);
    if (bLink) {
      ASSERT_EQ(::symlink(sVictim.c_str(), sPlanted.c_str()), 0);
    } else {
      WriteFileBytes(sPlanted, "planted");
      ::chmod(sPlanted.c_str(), 0666);
    }
    m_sim.QueueReply(0x0802, 0x0001, Block({"LEITURA X"}, false));
    const mode_t uMask = ::umask(022);
    EXPECT_EQ(App().iSalvarLeituraX("\\lx.txt"), 0);
    ::umask(uMask);
    EXPECT_EQ(SavedFile(), "LEITURA X\r\n");
    struct stat st;
    ASSERT_EQ(::lstat(m_env.Host("\\lx.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the reading's own file, not the planted one renamed";
    EXPECT_EQ(st.st_mode & 07777, 0644u) << "made as the other outputs are";
    ASSERT_EQ(::lstat(sPlanted.c_str(), &st), 0);
    EXPECT_EQ(S_ISLNK(st.st_mode), bLink) << "left as it was planted";
    EXPECT_EQ(ReadFileBytes(sPlanted), bLink ? "another user's file" : "planted");
    EXPECT_EQ(ReadFileBytes(sVictim), "another user's file");
    ASSERT_EQ(::stat(sVictim.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    for (const std::string& sName : FolderNames(m_env.Host("\\"))) {
      EXPECT_FALSE(bIsUniqueSiblingName(sName, "lx.txt", ".partial")) << sName << " left behind";
    }
    ::unlink(sPlanted.c_str());
  }
}

// A link (to a file of the user's or to nothing) or a FIFO at the reading's own name is never
// renamed over nor written through: the call gives 1 with 0x0801 and the name keeps what it held.
TEST_F(XReadingTest, SavedReadingRefusesANameThatHoldsALinkOrAFifo) {
  const std::string sName = m_env.Host("\\lx.txt");
  const std::string sTarget = m_env.Host("\\target.txt");
  struct stCase {
    const char* szName;
    std::function<void()> plant;
  };
  const stCase kCases[] = {
      {"a link to a file", [&] { ASSERT_EQ(::symlink(sTarget.c_str(), sName.c_str()), 0); }},
      {"a link to nothing",
       [&] { ASSERT_EQ(::symlink(m_env.Host("\\gone.txt").c_str(), sName.c_str()), 0); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(sName.c_str(), 0600), 0); }},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    WriteFileBytes(sTarget, "the user's file");
    c.plant();
    struct stat before;
    ASSERT_EQ(::lstat(sName.c_str(), &before), 0);
    m_sim.QueueReply(0x0802, 0x0001, Block({"LEITURA X"}, false));
    EXPECT_EQ(App().iSalvarLeituraX("\\lx.txt"), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0801);
    struct stat after;
    ASSERT_EQ(::lstat(sName.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the name holds what it held";
    EXPECT_EQ(ReadFileBytes(sTarget), "the user's file");
    EXPECT_FALSE(std::filesystem::exists(m_env.Host("\\gone.txt")));
    EXPECT_TRUE(bNoPartialFile());
    ::unlink(sName.c_str());
  }
}

TEST_F(XReadingTest, SavedReadingFailuresLeaveNoFile) {
  struct stCase {
    const char* szName;
    int iBuild;
    std::vector<stSimReply> first;  // the queued blocks
    int iSilentAfter;               // requests answered before the printer falls silent (-1)
    const char* szCodeWord;
  };
  const stCase kCases[] = {
      {"link failure midway", 311, {Block({"A"}, true)}, 1, "ABCDEFGHIJ"},
      {"short GT code word", 269, {Block({"A"}, false)}, -1, "ABCDEFGHI"},
  };
  WriteFileBytes(m_env.Host("\\lx.txt"), "before");
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    App().iFirmwareBuild = c.iBuild;
    ScriptFooterQueries();
    m_sim.SetReply(0x0561, 0x0000, Reply({c.szCodeWord}));
    for (const stSimReply& reply : c.first) m_sim.QueueReply(0x0802, 0x0001, reply);
    if (c.iSilentAfter >= 0) {
      m_sim.QueueFault(eSimFault::kNone, c.iSilentAfter);
      m_sim.QueueFault(eSimFault::kSilence, 20);
    }
    EXPECT_EQ(App().iSalvarLeituraX("\\lx.txt"), 1);
    m_sim.ClearFaults();
    EXPECT_EQ(SavedFile(), "before");
    EXPECT_TRUE(bNoPartialFile());
  }
  for (const char* szName : {"", static_cast<const char*>(nullptr)}) {
    Requests();
    EXPECT_EQ(App().iSalvarLeituraX(szName), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0601);
    EXPECT_TRUE(Requests().empty());
  }
}

}  // namespace
}  // namespace norvane::test
