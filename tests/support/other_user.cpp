/*
 * Prepares a folder with a chosen mode and group, then runs a test body against it in a forked
 * child that has switched to the second user, bringing the result back through the exit code.
 */
#include "support/other_user.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace norvane::test {

bool bOtherUserPlayable() { return ::geteuid() == 0; }

std::string MakeSharedFolder(const std::string& sParent, const char* szName, unsigned uMode) {
  const std::string sFolder = sParent + "/" + szName;
  std::filesystem::create_directories(sFolder);
  if (::chown(sFolder.c_str(), ::geteuid(), bOtherUserPlayable() ? kOtherGroup : ::getegid()) != 0) return {};
  // The mode comes after the owner because chown can clear the set-group-ID bit of a mode such as
  // 2770, and chmod is not subject to the umask.
  if (::chmod(sFolder.c_str(), static_cast<mode_t>(uMode)) != 0) return {};
  return sFolder;
}

bool bAsOtherUser(const std::string& sShared, const std::function<bool(const std::string&)>& body) {
  if (!bOtherUserPlayable()) return body(sShared + "/");
  const pid_t pid = ::fork();
  if (pid == 0) {
    const gid_t group = kOtherGroup;
    // The groups change before setuid, because once root is given up the process may no longer
    // change them.
    const bool bBecame = ::chdir(sShared.c_str()) == 0 && ::setgroups(1, &group) == 0 && ::setgid(kOtherGroup) == 0 &&
                         ::setuid(kOtherUser) == 0 && ::geteuid() == kOtherUser;
    ::_exit(bBecame && body("") ? 0 : 1);
  }
  int iStatus = 0;
  // A failed fork, a child killed by a signal and a nonzero exit code all come out as false.
  return pid > 0 && ::waitpid(pid, &iStatus, 0) == pid && WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0;
}

}  // namespace norvane::test
