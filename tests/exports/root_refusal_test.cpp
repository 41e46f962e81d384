// A refused root says why, and only why: a call that needed it (a file run over the caller's
// dumps, the port's opening, which looks for the port's mapping under the root) records the
// root's own parameter error 0x0D00 in place of a dump refused or a port with no device, and
// the process writes one line on standard error naming the folder and the rule it fails.
// Each cause: a relative variable, another user's home, a folder on the way others may write,
// no password entry; a home of umask 002 whose group is the user's private group is no cause.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "downloads/generation_run_fixture.h"
#include "frame/library_log.h"
#include "norvane.h"
#include "support/fake_users.h"
#include "support/scoped_variables.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

namespace fs = std::filesystem;

// Standard error goes into a file for the object's life.
class CCapturedStandardError {
 public:
  explicit CCapturedStandardError(std::string sFile) : m_sFile(std::move(sFile)) {
    std::fflush(stderr);
    m_fdSaved = ::dup(STDERR_FILENO);
    const int fd = ::open(m_sFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  ~CCapturedStandardError() {
    std::fflush(stderr);
    ::dup2(m_fdSaved, STDERR_FILENO);
    ::close(m_fdSaved);
    ::unlink(m_sFile.c_str());
  }
  std::string Text() const { return ReadFileBytes(m_sFile); }

 private:
  std::string m_sFile;
  int m_fdSaved = -1;
};

class RootRefusalTest : public GenerationRunTest {
 protected:
  void SetUp() override {
    GenerationRunTest::SetUp();
    const CMfdDumpBuilder& tape = TapeDay(eMfdGeneration::Default);
    FiscalMemory(PairFiscalMemory(eMfGeneration::Default, tape, "RQ-P59 KX"));
    m_sMade = m_env.Root();
    m_sMf = m_env.Host(kMfDumpPath);
    m_sMfd = m_env.Host(kMfdDumpPath);
    m_sPrefix = m_sMade + "/out/run";
    m_sLocks = m_sMade + "/locks";
    MakeFolders(m_sLocks);
    ::chmod(m_sLocks.c_str(), 0700);
    m_env.SetLockHome(m_sLocks);
    m_env.SetLockRuntime(m_sMade + "/no-runtime");
    KORVA_Serial_Fechar_Porta();
  }
  void TearDown() override {
    m_env.SetRoot(m_sMade);
    m_env.SetUserLookup(nullptr);
    m_env.SetLockHome("");
    m_env.SetLockRuntime("");
    GenerationRunTest::TearDown();
  }
  int RunFiles() {
    const std::string sDay = Dmy(kFilesDay);
    return KORVA_Obter_Dados_Arquivos_MF_MFD(sDay.c_str(), sDay.c_str(), kRangeDates, 0xFF, 0, 0, m_sPrefix.c_str(),
                                             m_sMf.c_str(), m_sMfd.c_str());
  }
  std::string Record() {
    const stLastStatus& s = App().LastStatus();
    char sz[32];
    std::snprintf(sz, sizeof sz, "%04x%04x%04x%04x%04x", static_cast<unsigned>(s.iParamError),
                  static_cast<unsigned>(s.iLinkResult), static_cast<unsigned>(s.iPrinterStatus),
                  static_cast<unsigned>(s.iFiscalStatus), static_cast<unsigned>(s.iReturnCode));
    return sz;
  }

  std::string m_sMade;
  std::string m_sMf;
  std::string m_sMfd;
  std::string m_sPrefix;
  std::string m_sLocks;  // the home of the locks, where the password entry has one
};

TEST_F(RootRefusalTest, EachCauseRecordsTheRootsOwnCodeAndWritesOneLineOnStandardError) {
  const bool bRoot = ::geteuid() == 0;
  const std::string sHome = m_sMade + "/home";
  const std::string sOther = m_sMade + "/other";
  const std::string sCrossed = m_sMade + "/home\nnorvane: forged\x1B[1A";
  const std::string sCrossedShown = m_sMade + "/home\\x0Anorvane: forged\\x1B[1A";
  const std::string sTail = "; os arquivos da biblioteca nela nao sao usados (erro de parametro 0x0D00)\n";
  const std::string sRelative = " recusada: caminho relativo: NORVANE_ROOT, XDG_DATA_HOME e HOME devem ser caminhos absolutos";
  const auto folder = [](const std::string& s, unsigned uMode) {
    MakeFolders(s);
    ASSERT_EQ(::chmod(s.c_str(), uMode), 0);
  };
  struct stCase {
    const char* szName;
    const char* szRoot;  // NORVANE_ROOT, XDG_DATA_HOME, HOME; null: unset
    const char* szData;
    const char* szHome;
    bool bHasEntry;  // the password database has the user, with the home sHome
    std::function<void()> make;
    std::string sLine;  // standard error's line; empty: the root is taken
    bool bNeedsRoot;
  };
  const stCase kCases[] = {
      {"a relative NORVANE_ROOT", "norvane", nullptr, sHome.c_str(), true, [] {}, "norvane: Pasta norvane" + sRelative + sTail,
       false},
      {"a relative XDG_DATA_HOME", nullptr, "dados", sHome.c_str(), true, [] {},
       "norvane: Pasta dados/norvane" + sRelative + sTail, false},
      {"a relative HOME", nullptr, nullptr, "casa", true, [] {},
       "norvane: Pasta casa/.local/share/norvane" + sRelative + sTail, false},
      // A setting's line breaks and a terminal's escape codes are shown, not obeyed: one line.
      {"a relative NORVANE_ROOT with a line break and escape codes", "nor\nvane\x1B[2J\r\x7F\t", nullptr,
       sHome.c_str(), true, [] {}, "norvane: Pasta nor\\x0Avane\\x1B[2J\\x0D\\x7F\\x09" + sRelative + sTail, false},
      {"a folder on the way others may write, a line break in its name", nullptr, nullptr, sCrossed.c_str(), true,
       [&] {
         folder(sCrossed, 0700);
         folder(sCrossed + "/.local", 0777);
       },
       "norvane: Pasta " + sCrossedShown + "/.local recusada: outros usuarios podem gravar nela" + sTail, false},
      {"another user's home", nullptr, nullptr, sOther.c_str(), true,
       [&] {
         folder(sOther, 0755);
         ASSERT_EQ(::chown(sOther.c_str(), 65534, 65534), 0);
       },
       "norvane: Pasta " + sOther + " recusada: pertence a outro usuario" + sTail, true},
      {"a folder on the way others may write", nullptr, nullptr, sHome.c_str(), true,
       [&] {
         folder(sHome, 0700);
         folder(sHome + "/.local", 0777);
       },
       "norvane: Pasta " + sHome + "/.local recusada: outros usuarios podem gravar nela" + sTail, false},
      {"no HOME and no password entry", nullptr, nullptr, nullptr, false, [] {},
       "norvane: Pasta raiz recusada: sem NORVANE_ROOT, XDG_DATA_HOME e HOME, e sem pasta pessoal do usuario na base "
       "de senhas" + sTail,
       false},
      {"a home of umask 002, its folders of the user's private group", nullptr, nullptr, sHome.c_str(), true,
       [&] {
         folder(sHome, 0700);
         folder(sHome + "/.local/share", 0775);
         ASSERT_EQ(::chmod((sHome + "/.local").c_str(), 0775), 0);
       },
       "", false},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    if (c.bNeedsRoot && !bRoot) continue;
    m_env.SetRoot(m_sMade);
    fs::remove_all(sHome);
    fs::remove_all(sOther);
    fs::remove_all(sCrossed);
    fs::remove_all(m_sMade + "/out");
    MakeFolders(m_sMade + "/out");
    c.make();
    CFakeUsers users(sHome);
    users.m_bHasEntry = c.bHasEntry;
    m_env.SetUserLookup(&users);
    // Without an entry the locks have no home and fall back on the refused root as well.
    m_env.SetLockHome(c.bHasEntry ? m_sLocks : "");
    {
      // As the library chooses its root at load.
      CScopedVariables variables({{"NORVANE_ROOT", c.szRoot}, {"XDG_DATA_HOME", c.szData}, {"HOME", c.szHome}});
      m_env.SetRoot(DefaultRootFolder(users));
    }
    ForgetRootNotice();
    CCapturedStandardError standardError(m_sMade + "/stderr.txt");
    // Twice each: the line is written once.
    for (int i = 0; i < 2; ++i) {
      App().SetStatusAll({});
      if (c.sLine.empty()) {
        EXPECT_EQ(RunFiles(), 0);
        EXPECT_EQ(Record(), "00000000000000000000");
        continue;
      }
      EXPECT_EQ(RunFiles(), 1);
      EXPECT_EQ(Record(), "0d000000000000000000") << "not a dump refused (0x0B08)";
      EXPECT_EQ(KORVA_Serial_Abrir_Porta(9600, 1), 1);
      EXPECT_EQ(Record(), "0d000000000000000000") << "not a port without a device (link result 4)";
      // The log switch leaves the record as it found it, here a printer's refusal.
      App().SetStatusAll({.iReturnCode = 0x0101});
      EXPECT_EQ(KORVA_Log("Logs", 1), 1);
      EXPECT_EQ(Record(), "00000000000000000101");
    }
    EXPECT_EQ(standardError.Text(), c.sLine);
  }
  // The root mended, the same calls find nothing to say.
  m_env.SetRoot(m_sMade);
  m_env.SetUserLookup(nullptr);
  m_env.SetLockHome(m_sLocks);
  ForgetRootNotice();
  CCapturedStandardError standardError(m_sMade + "/stderr.txt");
  App().SetStatusAll({});
  EXPECT_EQ(RunFiles(), 0);
  EXPECT_EQ(Record(), "00000000000000000000");
  EXPECT_EQ(standardError.Text(), "");
}

// The version needs nothing under the root: a refused root changes neither its result nor the
// record, and a null buffer is refused as its argument (257), not as the root (0x0D00).
TEST_F(RootRefusalTest, TheVersionIsGivenUnderARefusedRoot) {
  CFakeUsers users(m_sMade + "/home");
  m_env.SetUserLookup(&users);
  {
    CScopedVariables variables({{"NORVANE_ROOT", "norvane"}, {"XDG_DATA_HOME", nullptr}, {"HOME", nullptr}});
    m_env.SetRoot(DefaultRootFolder(users));
  }
  ForgetRootNotice();
  CCapturedStandardError standardError(m_sMade + "/stderr.txt");
  // The root is refused: a call that needs it records its code.
  EXPECT_EQ(RunFiles(), 1);
  ASSERT_EQ(Record(), "0d000000000000000000");
  App().SetStatusAll({.iParamError = 0x0903, .iLinkResult = 3, .iReturnCode = 0x0101});
  char szVersion[6] = "xxxxx";
  EXPECT_EQ(KORVA_Obter_Versao_DLL(szVersion), 0);
  EXPECT_STREQ(szVersion, "4.6.0");
  EXPECT_EQ(Record(), "00000003000000000101") << "the parameter error cleared, the rest kept";
  EXPECT_EQ(KORVA_Get_DLL_Version(nullptr), 1);
  EXPECT_EQ(Record(), "01010000000000000000");
}

}  // namespace
}  // namespace norvane::test
