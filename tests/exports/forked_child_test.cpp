// A process that forks while another of its threads is inside a call: the child's own calls
// run, they do not wait for a call that, in the child, no thread will ever end.
#include <sys/wait.h>
#include <unistd.h>

#include <future>
#include <mutex>
#include <thread>

#include "exports/exports_fixture.h"
#include "frame/exports/call_lock.h"
#include "norvane.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

TEST_F(ExportsTest, AChildOfForkCallsWhileAParentThreadHoldsACallOpen) {
  std::promise<void> held;
  std::promise<void> release;
  std::thread caller([&] {
    // What every exported call holds for its whole run.
    std::lock_guard<std::recursive_mutex> call(ExportCallMutex());
    held.set_value();
    release.get_future().wait();
  });
  held.get_future().wait();

  const pid_t pid = fork();
  if (pid == 0) {
    alarm(30);  // a child stuck on the lock is ended by the alarm, never waited for forever
    char szVersion[8] = "";
    _exit(KORVA_Obter_Versao_DLL(szVersion) == 0 && szVersion[0] != '\0' ? 0 : 1);
  }
  ASSERT_GT(pid, 0);
  int iStatus = 0;
  const pid_t waited = waitpid(pid, &iStatus, 0);
  release.set_value();
  caller.join();
  ASSERT_EQ(waited, pid);
  EXPECT_TRUE(WIFEXITED(iStatus)) << "the child was ended by signal " << WTERMSIG(iStatus);
  EXPECT_EQ(WEXITSTATUS(iStatus), 0);
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
