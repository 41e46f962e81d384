// A process that forks while another of its threads is inside a log line: the child's calls
// with the log on write their lines and return. The thread is held inside the C library's zone
// functions (its zone file is a pipe nothing has written yet), where a log line's clock used to
// take that library's zone lock.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>

#include "exports/exports_fixture.h"
#include "frame/library_log.h"
#include "norvane.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

TEST_F(ExportsTest, AChildForkedWhileAParentThreadWritesALogLineRunsItsCallsWithTheLogOn) {
  LogMode(1);
  char szVersion[16] = "";
  ASSERT_EQ(KORVA_Obter_Versao_DLL(szVersion), 0);
  NewLines();
  const std::string sFifo = m_env.Root() + "/zone";
  ASSERT_EQ(::mkfifo(sFifo.c_str(), 0600), 0);
  std::optional<std::string> oldZone;
  if (const char* szOld = getenv("TZ")) oldZone = szOld;
  setenv("TZ", (":" + sFifo).c_str(), 1);
  std::thread logging([] { LibraryLogLine("a line of another thread"); });
  // Opened once the logging thread has opened the zone file: it is then inside the zone lock.
  const int fdWriter = ::open(sFifo.c_str(), O_WRONLY);
  ASSERT_GE(fdWriter, 0);

  const pid_t pid = fork();
  if (pid == 0) {
    alarm(30);  // a child stuck on a lock is ended by the alarm, never waited for forever
    char szChild[16] = "";
    _exit(KORVA_Obter_Versao_DLL(szChild) == 0 && szChild[0] != '\0' ? 0 : 1);
  }
  ASSERT_GT(pid, 0);
  int iStatus = 0;
  const pid_t waited = waitpid(pid, &iStatus, 0);
  ::close(fdWriter);  // the logging thread meets the end of an empty zone file
  logging.join();
  if (oldZone) {
    setenv("TZ", oldZone->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  ASSERT_EQ(waited, pid);
  ASSERT_TRUE(WIFEXITED(iStatus)) << "the child was ended by signal " << WTERMSIG(iStatus);
  EXPECT_EQ(WEXITSTATUS(iStatus), 0);
  const Lines lines = NewLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Exec"), 1) << "the child's call, logged: "
                                                                << ::testing::PrintToString(lines);
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
