// A set of outputs takes its names one rename at a time, only once every output is whole and
// every name was checked. A run killed anywhere in that leaves a whole file at every name, of
// the killed run or the earlier one, and nothing the next runs would ever put back; a run that
// fails names nothing; the next good run makes the whole set and leaves nothing else. Kills are
// real: the run is a child process that dies at the chosen step, so its locks and open files go
// the way a killed run's do.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/run_folder.h"
#include "support/fake_env.h"
#include "support/fat_mount.h"
#include "support/forwarding_env.h"
#include "writers/fiscal_file_generator.h"
#include "writers/writer_output.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Out = CFiscalFileGenerator;
const char kPrefix[] = "\\out\\p";
constexpr int kOutputs = 5;

// The host file layer, where the process dies at a chosen write or sync of an output's
// temporary, rename or folder sync, and where renames or writes can fail.
class CNamingEnv : public CForwardingEnv {
 public:
  explicit CNamingEnv(CEnv& inner) : CForwardingEnv(inner) {}
  int iRenames = 0, iKillAtRename = 0, iFailAtRename = 0;
  int iWrites = 0, iKillAtWrite = 0;
  int iSyncs = 0, iKillAtSync = 0;
  int iFolderSyncs = 0, iKillAtFolderSync = 0;
  bool bFailWrites = false;
  void Reset() {
    iRenames = iKillAtRename = iFailAtRename = iWrites = iKillAtWrite = 0;
    iSyncs = iKillAtSync = iFolderSyncs = iKillAtFolderSync = 0;
    bFailWrites = false;
  }
  bool RenameFile(const std::string& sFrom, const std::string& sTo) override {
    ++iRenames;
    if (iRenames == iKillAtRename) std::_Exit(9);
    if (iRenames == iFailAtRename) {
      // What a rename over another user's file in a sticky folder meets.
      errno = EPERM;
      return false;
    }
    return Inner().RenameFile(sFrom, sTo);
  }
  bool SyncFolder(const std::string& sPath) override {
    if (++iFolderSyncs == iKillAtFolderSync) std::_Exit(9);
    return Inner().SyncFolder(sPath);
  }
  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode = 0644) override {
    std::unique_ptr<CRawFile> pFile = Inner().OpenFile(sPath, iFlags, uMode);
    if (!pFile || (iFlags & kOpenWrite) == 0) return pFile;
    return std::make_unique<CDyingFile>(*this, std::move(pFile));
  }

 private:
  class CDyingFile : public CRawFile {
   public:
    CDyingFile(CNamingEnv& env, std::unique_ptr<CRawFile> pFile) : m_env(env), m_pFile(std::move(pFile)) {}
    int64_t Read(void* pData, size_t nSize) override { return m_pFile->Read(pData, nSize); }
    int64_t Write(const void* pData, size_t nSize) override {
      if (bDying()) {
        m_pFile->Write(pData, nSize / 2);
        std::_Exit(9);
      }
      return m_env.bFailWrites ? -1 : m_pFile->Write(pData, nSize);
    }
    int64_t ReadAt(void* pData, size_t nSize, uint64_t qwOffset) override { return m_pFile->ReadAt(pData, nSize, qwOffset); }
    int64_t WriteAt(const void* pData, size_t nSize, uint64_t qwOffset) override {
      if (bDying()) {
        m_pFile->WriteAt(pData, nSize / 2, qwOffset);
        std::_Exit(9);
      }
      return m_env.bFailWrites ? -1 : m_pFile->WriteAt(pData, nSize, qwOffset);
    }
    int64_t Seek(int64_t llOffset, int iWhence) override { return m_pFile->Seek(llOffset, iWhence); }
    int64_t Size() override { return m_pFile->Size(); }
    bool Sync() override {
      if (++m_env.iSyncs == m_env.iKillAtSync) std::_Exit(9);
      return m_pFile->Sync();
    }
    bool Truncate(uint64_t qwLength) override { return m_pFile->Truncate(qwLength); }
    bool Close() override { return m_pFile->Close(); }
    bool TryLock(const std::string& sPath) override { return m_pFile->TryLock(sPath); }
    bool Describe(stNameInfo& info) override { return m_pFile->Describe(info); }
    bool SetMode(unsigned uMode) override { return m_pFile->SetMode(uMode); }
    bool SetGroup(uint32_t dwGroup) override { return m_pFile->SetGroup(dwGroup); }

   private:
    // Counts a write: at the chosen one the process dies once half of it reached the file.
    bool bDying() { return !m_env.bFailWrites && ++m_env.iWrites == m_env.iKillAtWrite; }
    CNamingEnv& m_env;
    std::unique_ptr<CRawFile> m_pFile;
  };
};

class OutputNamingTest : public ::testing::Test {
 protected:
  OutputNamingTest() : m_env(m_host), m_scope(&m_env) {
    MakeFolders(m_host.Host("\\out"));
    MakeFolders(m_host.Host("\\moved"));
    MakeFolders(m_host.Host("\\log"));
    m_log.bOpen("\\log\\");
    SetLibraryLog(&m_log, &m_bLogMode);
  }
  ~OutputNamingTest() override { SetLibraryLog(nullptr, nullptr); }

  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < kOutputs; ++i) names.push_back(Out::OutputName(kPrefix, static_cast<Out::eOutput>(i)));
    return names;
  }
  static std::string Last(const std::string& sName) { return sName.substr(sName.rfind('\\') + 1); }
  // Every file of the output folder with its bytes.
  std::map<std::string, std::string> Folder() {
    std::vector<stFolderEntry> entries;
    std::map<std::string, std::string> files;
    EXPECT_TRUE(Env()->ListFolder(m_host.Host("\\out"), entries));
    for (const stFolderEntry& e : entries) {
      const std::string sHost = m_host.Host("\\out\\" + e.sName);
      struct stat st {};
      EXPECT_EQ(::lstat(sHost.c_str(), &st), 0);
      files[e.sName] = S_ISREG(st.st_mode) ? ReadFileBytes(sHost) : S_ISDIR(st.st_mode) ? "<folder>" : "<other>";
    }
    return files;
  }
  // The earlier set alone in the folder: every output but the last has an earlier file.
  std::map<std::string, std::string> PlantEarlier() {
    for (const auto& [sName, sBytes] : Folder()) EXPECT_TRUE(Env()->DeleteFile(m_host.Host("\\out\\" + sName)));
    const std::vector<std::string> names = Names();
    for (size_t i = 0; i + 1 < names.size(); ++i) WriteFileBytes(m_host.Host(names[i]), Bytes("earlier", i));
    return Folder();
  }
  // The bytes of output i of a run tagged sTag: the third is long, written in many pieces.
  static std::string Bytes(const std::string& sTag, size_t i) {
    std::string s = sTag + " output " + std::to_string(i) + "\n";
    if (i == 2) s += std::string(100000, 'x') + "\nend of " + sTag + "\n";
    return s;
  }
  // The bytes a committed output of text mode holds: CR LF line ends.
  static std::string OnDisk(const std::string& sText) {
    std::string s;
    for (char c : sText) s += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return s;
  }
  std::map<std::string, std::string> NewSet(const std::string& sTag) {
    std::map<std::string, std::string> files;
    for (size_t i = 0; i < Names().size(); ++i) files[Last(Names()[i])] = OnDisk(Bytes(sTag, i));
    return files;
  }
  // A run of the prefix: its sweep, then its five outputs staged (written in pieces) and named.
  bool bRun(const std::string& sTag, CWriterStatus& status) {
    Out::RemoveLeftovers(kPrefix);
    COutputSet set;
    {
      COutputSet::CStaging staging(set);
      for (size_t i = 0; i < Names().size(); ++i) {
        CWriterOutput output(status);
        if (!output.Open(Names()[i])) return false;
        const std::string sBytes = Bytes(sTag, i);
        for (size_t n = 0; n < sBytes.size(); n += 8192) {
          if (!output.Write(sBytes.substr(n, 8192)) || !output.Flush()) return false;
        }
        if (!output.Commit()) return false;
      }
    }
    return set.bPublish(status);
  }
  // The run in a child that dies where the environment says; true when it was killed.
  bool bRunKilled(const std::string& sTag) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      CWriterStatus status;
      std::_Exit(bRun(sTag, status) ? 0 : 1);
    }
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    return WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 9;
  }
  size_t Logged(const std::string& sText) {
    const std::string sLog = ReadFileBytes(m_host.Host(m_log.DayFilePath()));
    size_t n = 0;
    for (size_t nPos = 0; (nPos = sLog.find(sText, nPos)) != std::string::npos; ++nPos) ++n;
    return n;
  }
  void KillEveryNamingStep();

  CFakeEnv m_host;
  CNamingEnv m_env;
  CScopedEnv m_scope;
  CLogFile m_log;
  uint8_t m_bLogMode = 1;
};

struct stKill {
  const char* szWhere;
  int CNamingEnv::*pCount;
  int iAt;
  int iNamed;  // the outputs that hold the killed run's file
};

// A run writes its outputs in pieces, syncs each, renames the five and syncs the folder.
const stKill kKills[] = {
    {"at the first write of the first output", &CNamingEnv::iKillAtWrite, 1, 0},
    {"half way through the long output", &CNamingEnv::iKillAtWrite, 8, 0},
    {"at the sync of the first output", &CNamingEnv::iKillAtSync, 1, 0},
    {"at the sync of the last output", &CNamingEnv::iKillAtSync, kOutputs, 0},
    {"before the first rename", &CNamingEnv::iKillAtRename, 1, 0},
    {"after the first rename", &CNamingEnv::iKillAtRename, 2, 1},
    {"between two renames", &CNamingEnv::iKillAtRename, 4, 3},
    {"before the last rename", &CNamingEnv::iKillAtRename, kOutputs, kOutputs - 1},
    {"after the last rename, at the folder's sync", &CNamingEnv::iKillAtFolderSync, 1, kOutputs},
};

void OutputNamingTest::KillEveryNamingStep() {
  for (const stKill& k : kKills) {
    SCOPED_TRACE(k.szWhere);
    const std::map<std::string, std::string> earlier = PlantEarlier();
    const std::map<std::string, std::string> killedRun = NewSet("killed");
    m_env.Reset();
    m_env.*k.pCount = k.iAt;
    ASSERT_TRUE(bRunKilled("killed"));
    m_env.Reset();
    // Each name holds a whole file: the killed run's up to where it died, the earlier one after.
    std::map<std::string, std::string> expected;
    for (int i = 0; i < kOutputs; ++i) {
      const std::string sName = Last(Names()[static_cast<size_t>(i)]);
      if (i < k.iNamed) expected[sName] = killedRun.at(sName);
      else if (earlier.count(sName) != 0) expected[sName] = earlier.at(sName);
    }
    std::map<std::string, std::string> left = Folder();
    for (const auto& [sName, sBytes] : expected) EXPECT_EQ(left[sName], sBytes) << sName;
    // The user moves one output away, and the next run fails (a full disk): nothing comes back
    // at that name, nothing at any other name changes, and the dead run's temporaries are gone.
    const std::string sMoved = Last(Names()[0]);
    if (expected.count(sMoved) != 0) {
      ASSERT_EQ(std::rename(m_host.Host(Names()[0]).c_str(), m_host.Host("\\moved\\" + sMoved).c_str()), 0);
      expected.erase(sMoved);
    }
    m_env.bFailWrites = true;
    CWriterStatus failed;
    EXPECT_FALSE(bRun("failed", failed));
    m_env.Reset();
    EXPECT_EQ(Folder(), expected);
    // The next good run leaves exactly its set.
    CWriterStatus status;
    EXPECT_TRUE(bRun("good", status)) << status.FirstFailure();
    EXPECT_EQ(Folder(), NewSet("good"));
    EXPECT_EQ(Logged("put back"), 0u);
  }
}

TEST_F(OutputNamingTest, AKillAtAnyStepLeavesWholeFilesAndNothingIsEverPutBack) { KillEveryNamingStep(); }

// The same on a real FAT medium, where the kernel shows every file with the mount's mode.
TEST_F(OutputNamingTest, OnARealFatMediumAKillAtAnyStepLeavesWholeFiles) {
  CFatMount fat;
  std::string sWhy;
  if (!fat.bMount(m_host.Host("\\fat.img"), m_host.Host("\\out"), sWhy)) GTEST_SKIP() << sWhy;
  KillEveryNamingStep();
  for (const auto& [sName, sBytes] : Folder()) ASSERT_TRUE(Env()->DeleteFile(m_host.Host("\\out\\" + sName)));
}

// A rename that fails stops the naming: the names given hold the new files, the others their
// earlier ones, the log says which are new, and nothing of the run is left beside them.
TEST_F(OutputNamingTest, ARenameThatFailsStopsTheNamingAndSaysWhichOutputsAreNew) {
  std::map<std::string, std::string> expected = PlantEarlier();
  const std::map<std::string, std::string> fresh = NewSet("new");
  m_env.iFailAtRename = 3;
  CWriterStatus status;
  EXPECT_FALSE(bRun("new", status));
  m_env.Reset();
  EXPECT_EQ(status.FirstFailure(), "Falha ao renomear (sem permiss\xE3o: numa pasta com o bit sticky, o nome guarda "
                                   "algo de outro usu\xE1rio): " + Names()[2]);
  for (size_t i = 0; i < 2; ++i) expected[Last(Names()[i])] = fresh.at(Last(Names()[i]));
  EXPECT_EQ(Folder(), expected);
  EXPECT_EQ(Logged("Nomea\xE7\xE3o interrompida: 2 de 5 sa\xED" "das novas (" + m_host.Host(Names()[0]) + ", " +
                   m_host.Host(Names()[1]) + "); as outras mant\xEAm os arquivos anteriores"),
            1u);
  CWriterStatus again;
  EXPECT_TRUE(bRun("new", again));
  EXPECT_EQ(Folder(), fresh);
}

// Anything at a final name but nothing or this user's regular file refuses the whole set before
// a name is given: every earlier file, the planted object and what a link leads to stay as they
// were, and the failure names the name. An output named alone is checked the same way.
TEST_F(OutputNamingTest, ALinkAFolderOrAnotherUsersFileAtAnyNameRefusesTheSetBeforeAnythingIsNamed) {
  const bool bRoot = ::geteuid() == 0;
  const std::string sSecret = m_host.Host("\\moved\\secret.txt");
  struct stCase {
    const char* szWhat;
    std::function<void(const std::string&)> plant;
    bool bNeedsRoot;
  };
  const stCase cases[] = {
      {"a link to this user's file", [&](const std::string& s) { ASSERT_EQ(::symlink(sSecret.c_str(), s.c_str()), 0); }, false},
      {"a dangling link", [&](const std::string& s) { ASSERT_EQ(::symlink("/nonexistent/x", s.c_str()), 0); }, false},
      {"a folder", [&](const std::string& s) { ASSERT_EQ(::mkdir(s.c_str(), 0700), 0); }, false},
      {"a FIFO", [&](const std::string& s) { ASSERT_EQ(::mkfifo(s.c_str(), 0600), 0); }, false},
      {"another user's file",
       [&](const std::string& s) {
         WriteFileBytes(s, "theirs");
         ASSERT_EQ(::chown(s.c_str(), 65534, 65534), 0);
       },
       true},
  };
  for (const stCase& c : cases) {
    if (c.bNeedsRoot && !bRoot) continue;
    for (const size_t iAt : {size_t{0}, size_t{3}, size_t{kOutputs - 1}}) {
      SCOPED_TRACE(std::string(c.szWhat) + " at output " + std::to_string(iAt));
      WriteFileBytes(sSecret, "the user's own secret");
      std::map<std::string, std::string> earlier = PlantEarlier();
      const std::string sAt = m_host.Host(Names()[iAt]);
      std::remove(sAt.c_str());
      c.plant(sAt);
      struct stat before {};
      ASSERT_EQ(::lstat(sAt.c_str(), &before), 0);
      CWriterStatus status;
      EXPECT_FALSE(bRun("new", status));
      EXPECT_EQ(status.FirstFailure(),
                "Nome de sa\xED" "da ocupado por um link, uma pasta ou outra coisa que n\xE3o \xE9 "
                    "arquivo comum deste usu\xE1rio; nada nomeado: " + Names()[iAt]);
      struct stat after {};
      ASSERT_EQ(::lstat(sAt.c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(ReadFileBytes(sSecret), "the user's own secret");
      std::map<std::string, std::string> left = Folder();
      left.erase(Last(Names()[iAt]));
      earlier.erase(Last(Names()[iAt]));
      EXPECT_EQ(left, earlier) << "nothing named, no temporary left";
      // Alone: the same check, the same refusal.
      CWriterStatus alone;
      CWriterOutput output(alone);
      ASSERT_TRUE(output.Open(Names()[iAt]));
      ASSERT_TRUE(output.Write("alone"));
      EXPECT_FALSE(output.Commit());
      ASSERT_EQ(::lstat(sAt.c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
      if (S_ISDIR(after.st_mode)) ASSERT_EQ(::rmdir(sAt.c_str()), 0);
      else ASSERT_EQ(std::remove(sAt.c_str()), 0);
    }
  }
}

// Another user who can rename in the output folder (a group folder without the sticky bit)
// moves a finished temporary away and puts a link to it, or another file, at its name just
// before the naming: the name itself is checked against the file the run holds, so the run is
// refused with the cause, nothing is named, and what was put there is neither renamed, followed
// nor removed.
TEST_F(OutputNamingTest, ATemporarySwappedForALinkOrAnotherFileRefusesTheRunWithItsCause) {
  struct stCase {
    const char* szWhat;
    const char* szWhy;
  };
  const stCase cases[] = {
      {"a link to the moved temporary", "um link ou outra coisa que n\xE3o \xE9 arquivo em seu nome"},
      {"a copy of the temporary", "outro arquivo em seu nome"},
      {"nothing", "nada em seu nome"},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szWhat);
    std::map<std::string, std::string> earlier = PlantEarlier();
    const std::string sFinal = m_host.Host(Names()[1]);
    const std::string sMoved = m_host.Host("\\moved\\taken.partial");
    std::remove(sMoved.c_str());
    for (const bool bAlone : {false, true}) {
      SCOPED_TRACE(bAlone ? "named alone" : "in a set");
      CWriterStatus status;
      COutputSet set;
      CWriterOutput output(status);
      std::string sTemp;
      {
        std::unique_ptr<COutputSet::CStaging> pStaging;
        if (!bAlone) pStaging = std::make_unique<COutputSet::CStaging>(set);
        ASSERT_TRUE(output.Open(Names()[1]));
        ASSERT_TRUE(output.Write("the user's new output\n"));
        ASSERT_TRUE(output.Finish());
        sTemp = output.TempHostPath();
        ASSERT_EQ(std::rename(sTemp.c_str(), sMoved.c_str()), 0);
        if (std::string(c.szWhat).starts_with("a link")) {
          ASSERT_EQ(::symlink(sMoved.c_str(), sTemp.c_str()), 0);
        } else if (std::string(c.szWhat).starts_with("a copy")) {
          WriteFileBytes(sTemp, ReadFileBytes(sMoved));
        }
        const bool bCommitted = output.Commit();
        EXPECT_EQ(bCommitted, !bAlone);
      }
      if (!bAlone) {
        EXPECT_FALSE(set.bPublish(status));
      }
      EXPECT_EQ(status.FirstFailure(),
                "Arquivo tempor\xE1rio sumiu ou foi trocado (" + std::string(c.szWhy) + "): " + Names()[1]);
      struct stat st {};
      ASSERT_EQ(::lstat(sFinal.c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode)) << "the earlier output, never the link";
      EXPECT_EQ(ReadFileBytes(sFinal), earlier.at(Last(Names()[1])));
      EXPECT_EQ(OnDisk("the user's new output\n"), ReadFileBytes(sMoved)) << "what was moved away is left";
      const bool bPlanted = ::lstat(sTemp.c_str(), &st) == 0;
      EXPECT_EQ(bPlanted, std::string(c.szWhat) != "nothing") << "what was put at the name stays";
      std::remove(sTemp.c_str());
      std::remove(sMoved.c_str());
    }
  }
}

// A writer's working files go by their names only while those names still are the files it
// holds: when their folder was renamed away and another put in its place, a file of the same
// name there (the user's own) stays.
TEST_F(OutputNamingTest, WorkingFilesGoOnlyWhileTheirNamesAreStillTheFilesTheWriterHolds) {
  const char* const kNames[] = {"ctp_tmp_01.tmp", "paf_tmp_03.tmp"};
  MakeFolders(m_host.Host("\\work"));
  CWriterStatus status;
  CWorkingFiles files(status, kNames, 2);
  files.OpenAll("\\work\\");
  files.Write(0, "the run's line\n");
  ASSERT_EQ(std::rename(m_host.Host("\\work").c_str(), m_host.Host("\\moved\\work").c_str()), 0);
  MakeFolders(m_host.Host("\\work"));
  WriteFileBytes(m_host.Host("\\work\\ctp_tmp_01.tmp"), "the user's own");
  files.CloseAll();
  EXPECT_FALSE(status.bFailed()) << status.FirstFailure();
  EXPECT_EQ(ReadFileBytes(m_host.Host("\\work\\ctp_tmp_01.tmp")), "the user's own");
  EXPECT_TRUE(Env()->Exists(m_host.Host("\\moved\\work\\ctp_tmp_01.tmp"))) << "left to the run's folder";

  // In place, they go.
  files.OpenAll("\\work\\");
  EXPECT_TRUE(status.bFailed()) << "the user's file is not taken as a new working file";
  files.CloseAll();
  EXPECT_EQ(ReadFileBytes(m_host.Host("\\work\\ctp_tmp_01.tmp")), "the user's own");
  status.Clear();
  std::remove(m_host.Host("\\work\\ctp_tmp_01.tmp").c_str());
  CWorkingFiles again(status, kNames, 2);
  again.OpenAll("\\work\\");
  again.CloseAll();
  EXPECT_FALSE(status.bFailed()) << status.FirstFailure();
  std::vector<stFolderEntry> left;
  ASSERT_TRUE(Env()->ListFolder(m_host.Host("\\work"), left));
  EXPECT_TRUE(left.empty());
}

// A file that replaces an earlier one keeps its mode, never wider than a new file's; a new name
// takes what the umask leaves of 0644. An earlier 0600 file is not made readable by others.
TEST_F(OutputNamingTest, AReplacementKeepsTheEarlierFilesModeAndANewFileTakesTheUmask) {
  const mode_t uOldMask = ::umask(022);
  struct stCase {
    int iEarlier;  // -1: no earlier file
    int iNamed;
  };
  const stCase cases[] = {{0600, 0600}, {0640, 0640}, {0400, 0400}, {0666, 0644}, {0604, 0604}, {-1, 0644}};
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.iEarlier);
    PlantEarlier();
    for (const std::string& sName : Names()) {
      const std::string sHost = m_host.Host(sName);
      if (c.iEarlier < 0) {
        std::remove(sHost.c_str());
      } else {
        WriteFileBytes(sHost, "earlier");
        ASSERT_EQ(::chmod(sHost.c_str(), static_cast<mode_t>(c.iEarlier)), 0);
      }
    }
    CWriterStatus status;
    ASSERT_TRUE(bRun("new", status)) << status.FirstFailure();
    for (const std::string& sName : Names()) {
      struct stat st {};
      ASSERT_EQ(::lstat(m_host.Host(sName).c_str(), &st), 0);
      EXPECT_EQ(static_cast<int>(st.st_mode & 07777), c.iNamed) << sName;
    }
    // Alone too.
    CWriterStatus alone;
    CWriterOutput output(alone);
    ASSERT_TRUE(output.Open(Names()[0]));
    ASSERT_TRUE(output.Write("alone"));
    ASSERT_TRUE(output.Commit());
    struct stat st {};
    ASSERT_EQ(::lstat(m_host.Host(Names()[0]).c_str(), &st), 0);
    EXPECT_EQ(static_cast<int>(st.st_mode & 07777), c.iNamed);
  }
  ::umask(uOldMask);
}

// A temporary that a live run (of another root, say) holds locked is not a leftover.
TEST_F(OutputNamingTest, TheSweepLeavesATemporaryALiveRunHoldsLocked) {
  const std::string sFinal = m_host.Host(Names()[1]);
  CFileStream live;
  std::string sLive;
  ASSERT_TRUE(bOpenUniqueSibling(live, sFinal, kOutputTempSuffix, "wb", sLive));
  std::string sDead;
  {
    CFileStream dead;
    ASSERT_TRUE(bOpenUniqueSibling(dead, sFinal, kOutputTempSuffix, "wb", sDead));
  }
  EXPECT_EQ(Out::RemoveLeftovers(kPrefix), 1);
  EXPECT_TRUE(Env()->Exists(sLive));
  EXPECT_FALSE(Env()->Exists(sDead));
  live.Close();
  EXPECT_EQ(Out::RemoveLeftovers(kPrefix), 1);
  EXPECT_FALSE(Env()->Exists(sLive));
}

// What earlier versions left beside the outputs to put a set back (naming records, kept
// copies, their temporaries, a download's partial folder) is never read nor acted on: a record
// that lists the outputs and a kept copy of each changes nothing, and every such file stays.
TEST_F(OutputNamingTest, FilesEarlierVersionsLeftAreNeverReadNorActedOn) {
  PlantEarlier();
  const std::string sFirst = Last(Names()[0]);
  std::map<std::string, std::string> old;
  old[sFirst + ".0123456789ab.naming"] =
      "norvane naming 2\r\n" + std::string(64, '0') + " - 1 2 3 4 5 6 7 8 9 10 11 12\r\nend\r\n";
  old[sFirst + ".0123456789ab.prev"] = "an earlier file kept by an old version";
  old[sFirst + ".0123456789ab.prev.tmp"] = "a cut copy";
  old[sFirst + ".0123456789ab.naming.tmp"] = "a cut record";
  for (const auto& [sName, sBytes] : old) WriteFileBytes(m_host.Host("\\out\\" + sName), sBytes);
  const std::string sPartial = m_host.Host("\\out\\" + sFirst + ".0123456789ab.partial");
  ASSERT_EQ(::mkdir(sPartial.c_str(), 0700), 0);
  WriteFileBytes(sPartial + "/" + sFirst + ".earlier", "kept in a partial folder");
  CWriterStatus status;
  ASSERT_TRUE(bRun("new", status)) << status.FirstFailure();
  std::map<std::string, std::string> expected = NewSet("new");
  for (const auto& [sName, sBytes] : old) expected[sName] = sBytes;
  expected[sFirst + ".0123456789ab.partial"] = "<folder>";
  EXPECT_EQ(Folder(), expected);
  EXPECT_EQ(ReadFileBytes(sPartial + "/" + sFirst + ".earlier"), "kept in a partial folder");
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
