/*
 * Checks how CWriterOutput brings a file under its final name: Open creates a temporary beside it,
 * Write adds lines, and Commit puts the whole file in place, while Abandon or destruction removes
 * the temporary. Failures go to a CWriterStatus that the caller owns and that outlives the output.
 * An in-memory disk supplies failing writes and power cuts. The last case needs a process that
 * really dies, so it works in a real folder with a forked child.
 */
#include "writers/writer_output.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/run_folder.h"
#include "support/fake_env.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

const char kOut[] = "\\out\\run_CTP.txt";

// Enough lines to pass the stream's buffer, so that writes reach the disk before the commit.
std::string ManyLines() {
  // About 139,000 bytes before line ends are converted: ten fixed characters a line plus the
  // digits of its number.
  std::string s;
  for (int i = 0; i < 10000; ++i) s += "E14 line " + std::to_string(i) + "\n";
  return s;
}

// The expected form of the text on disk, since the output turns each "\n" into "\r\n".
std::string WithCrLf(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

TEST(WriterOutput, ACommittedOutputHasTheFinalNameAndCrLfLineEnds) {
  test::CWriterDisk disk;
  CWriterStatus status;
  {
    CWriterOutput out(status);
    ASSERT_TRUE(out.Open(kOut));
    EXPECT_FALSE(disk.fs.Exists(disk.fs.Host(kOut)));  // nothing under the final name yet
    EXPECT_TRUE(out.Write("E01\nE02\n"));
    EXPECT_TRUE(out.Commit());
  }
  EXPECT_EQ(disk.fs.Read(disk.fs.Host(kOut)), "E01\r\nE02\r\n");
  EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")), std::vector<std::string>{"run_CTP.txt"});
  EXPECT_FALSE(status.bFailed());
}

TEST(WriterOutput, AnOutputAbandonedOrDestroyedLeavesNothing) {
  test::CWriterDisk disk;
  CWriterStatus status;
  {
    CWriterOutput out(status);
    ASSERT_TRUE(out.Open(kOut));
    out.Write(ManyLines());
    out.Abandon();
    EXPECT_TRUE(disk.fs.Files(disk.fs.Host("\\out")).empty());
    // The same object must be usable again after Abandon. This second output is left open, so the
    // end of the scope has to remove its temporary.
    ASSERT_TRUE(out.Open(kOut));
    out.Write(ManyLines());
  }
  EXPECT_TRUE(disk.fs.Files(disk.fs.Host("\\out")).empty());
  // Giving up an output is not a failure and leaves the status untouched.
  EXPECT_FALSE(status.bFailed());
}

TEST(WriterOutput, FailuresAreKeptLoggedWithTheFileAndLeaveTheFinalNameAlone) {
  enum class eFault { kNoFolder, kFirstWrite, kWriteHalfWay, kLastFlush };
  struct {
    eFault fault;
    const char* szPath;
    const char* szFailure;
  } cases[] = {
      {eFault::kNoFolder, "\\missing\\run_CTP.txt", "Arquivo de sa\xED" "da n\xE3o criado (pasta inexistente): \\missing\\run_CTP.txt"},
      {eFault::kFirstWrite, kOut, "Falha de grava\xE7\xE3o (disco cheio): \\out\\run_CTP.txt"},
      {eFault::kWriteHalfWay, kOut, "Falha de grava\xE7\xE3o (disco cheio): \\out\\run_CTP.txt"},
      {eFault::kLastFlush, kOut, "Falha ao concluir a grava\xE7\xE3o (disco cheio): \\out\\run_CTP.txt"},
  };
  for (const auto& c : cases) {
    test::CWriterDisk disk;
    disk.fs.Write(disk.fs.Host(kOut), "old file\r\n");  // a previous run's output stays whole
    CWriterStatus status;
    CWriterOutput out(status);
    if (c.fault == eFault::kFirstWrite) disk.fs.FailWriteAfter(1);
    if (c.fault == eFault::kWriteHalfWay) disk.fs.FailWriteAfter(2);
    bool bOpened = out.Open(c.szPath);
    EXPECT_EQ(bOpened, c.fault != eFault::kNoFolder);
    std::string sLines = ManyLines();
    // After the failure the remaining pieces are still written, so the single log line expected
    // below shows that later calls do not report it again.
    for (size_t n = 0; n < sLines.size(); n += 10000) out.Write(sLines.substr(n, 10000));
    // Armed only now, when the earlier pieces went through. The short line stays in the buffer, so
    // the fault strikes in Commit and gives the other message.
    if (c.fault == eFault::kLastFlush) disk.fs.FailWriteAfter(1);
    out.Write("E21 last line, still in the buffer\n");
    EXPECT_FALSE(out.Commit()) << c.szFailure;
    EXPECT_EQ(status.FirstFailure(), c.szFailure);
    EXPECT_EQ(disk.LogLines(c.szFailure), 1) << disk.LogText();
    EXPECT_TRUE(disk.fs.Read(disk.fs.Host(kOut)) == "old file\r\n") << c.szFailure;
    EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")), std::vector<std::string>{"run_CTP.txt"});
  }
}

// Power lost at every change of a commit: the final name holds the previous file or the whole
// new one, and a commit that did not finish says so.
TEST(WriterOutput, APowerCutAtAnyPointNeverLeavesAPartialFileUnderTheFinalName) {
  const std::string sLines = ManyLines();
  int64_t llFirst = 0, llLast = 0;
  {
    // A run without faults counts the disk events from Open to the end of Commit. The loop below
    // repeats the same steps and cuts the power at each of those events in turn.
    test::CWriterDisk disk;
    disk.fs.Write(disk.fs.Host(kOut), "old file\r\n");
    CWriterStatus status;
    CWriterOutput out(status);
    llFirst = disk.fs.Events();
    out.Open(kOut);
    out.Write(sLines);
    ASSERT_TRUE(out.Commit());
    llLast = disk.fs.Events();
  }
  for (int64_t llCut = llFirst; llCut < llLast; ++llCut) {
    test::CWriterDisk disk;
    disk.fs.Write(disk.fs.Host(kOut), "old file\r\n");
    CWriterStatus status;
    bool bCommitted = false;
    {
      CWriterOutput out(status);
      disk.fs.CutPowerAfter(llCut);
      out.Open(kOut);
      out.Write(sLines);
      bCommitted = out.Commit();
    }
    std::string sFinal = disk.fs.Read(disk.fs.Host(kOut));
    EXPECT_TRUE(sFinal == "old file\r\n" || sFinal == WithCrLf(sLines)) << "cut after " << llCut;
    // Success may be reported exactly when the new file stands and the power held. If the cut
    // comes after the new file is in place but before Commit is through, it must still count as
    // failed.
    EXPECT_EQ(bCommitted && !status.bFailed(), sFinal == WithCrLf(sLines) && !disk.fs.PowerIsCut())
        << "cut after " << llCut;
    if (!bCommitted) {
      EXPECT_NE(status.FirstFailure().find(kOut), std::string::npos);
    }
    for (test::ePowerCut eVariant : {test::ePowerCut::kSyncedOnly, test::ePowerCut::kTornLastWrite}) {
      // Restart changes the disk, so the state is saved and put back to let both variants start
      // from the same cut.
      auto pBefore = disk.fs.Snapshot();
      disk.fs.Restart(eVariant, 7);
      std::string sFound = disk.fs.Read(disk.fs.Host(kOut));
      EXPECT_TRUE(sFound == "old file\r\n" || sFound == WithCrLf(sLines)) << "cut after " << llCut;
      disk.fs.Restore(pBefore);
    }
  }
}


// A writer killed while writing leaves its temporary beside the final name; the next write of that
// name removes it (nothing holds its lock any more), while a live writer's temporary of the same
// name stays as long as it is held.
TEST(WriterOutput, AKilledWritersTemporaryGoesWithTheNextWriteOfItsName) {
  test::CFakeEnv env;
  test::CScopedEnv scope(&env);
  test::MakeFolders(env.Host("\\out"));
  const std::string sFolder = env.Host("\\out");
  const pid_t pid = ::fork();
  if (pid == 0) {
    CWriterStatus status;
    CWriterOutput out(status);
    // SIGKILL runs no destructor, so the temporary stays behind. If a step before it fails, the
    // child ends through _exit instead and the WIFSIGNALED check reports it; _exit also keeps the
    // child from running the parent's exit handlers.
    if (out.Open(kOut) && out.Write(ManyLines()) && out.Flush()) ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  ASSERT_GT(pid, 0);
  int iStatus = 0;
  // Once this returns the child is gone and the system has released its lock, which the next Open
  // relies on.
  ASSERT_EQ(::waitpid(pid, &iStatus, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(iStatus)) << "killed while writing";
  const auto names = [&] {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(sFolder)) found.insert(entry.path().filename());
    return found;
  };
  const std::set<std::string> dead = names();
  ASSERT_EQ(dead.size(), 1u);
  EXPECT_TRUE(bIsUniqueSiblingName(*dead.begin(), "run_CTP.txt", kOutputTempSuffix)) << *dead.begin();

  CWriterStatus status;
  CWriterOutput live(status);
  ASSERT_TRUE(live.Open(kOut));
  // Still one file, but another one: Open alone has removed the dead temporary and created its
  // own.
  const std::set<std::string> afterLive = names();
  ASSERT_EQ(afterLive.size(), 1u);
  EXPECT_NE(afterLive, dead) << "the dead one went; the live writer's own stands";
  {
    // Both outputs live in this process, so the lock has to tell apart two holders even within one
    // process.
    CWriterOutput next(status);
    ASSERT_TRUE(next.Open(kOut));
    EXPECT_EQ(names().size(), 2u) << "the live writer's temporary stays while it is held";
    ASSERT_TRUE(next.Write("E01\n"));
    ASSERT_TRUE(next.Commit());
  }
  // Abandon removes the live output's own temporary and must not touch the file that the other one
  // has committed under the shared name.
  live.Abandon();
  EXPECT_EQ(names(), std::set<std::string>{"run_CTP.txt"});
  EXPECT_EQ(test::ReadFileBytes(env.Host(kOut)), "E01\r\n");
  EXPECT_FALSE(status.bFailed());
}

}  // namespace
}  // namespace norvane
