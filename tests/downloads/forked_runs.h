// Runs started at the same moment in processes of their own, as two programs sharing a root
// would start them.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace norvane::test {

// forkRun(i, iStartFd) forks run i, whose child reads one byte from iStartFd before it starts;
// every child is let go once all are forked. The exit codes in order, -1 for a child that did not
// end normally.
inline std::vector<int> RunForkedAtOnce(size_t nRuns, const std::function<pid_t(size_t, int)>& forkRun) {
  int aiPipe[2];
  if (::pipe(aiPipe) != 0) return {};
  std::vector<pid_t> pids;
  for (size_t i = 0; i < nRuns; ++i) pids.push_back(forkRun(i, aiPipe[0]));
  const std::string sGo(nRuns, 'g');
  EXPECT_EQ(::write(aiPipe[1], sGo.data(), sGo.size()), static_cast<ssize_t>(sGo.size()));
  std::vector<int> results;
  for (pid_t pid : pids) {
    int iStatus = 0;
    results.push_back(pid > 0 && ::waitpid(pid, &iStatus, 0) == pid && WIFEXITED(iStatus) ? WEXITSTATUS(iStatus)
                                                                                        : -1);
  }
  ::close(aiPipe[0]);
  ::close(aiPipe[1]);
  return results;
}

}  // namespace norvane::test
