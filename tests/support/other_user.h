// Another local user, for the tests of what the library's files give a user who shares a folder
// with the user: a real second uid (nobody, 65534) when the tests run as root, as they do in CI.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace norvane::test {

// The second user and its group.
inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;

// True when the test can play a second user (it runs as root).
bool bOtherUserPlayable();

// Makes the folder sParent/szName with mode uMode (1777 a sticky folder, 0770 and 2770 folders
// shared with a group, 0755 the user's own), owned by this user and, where a second user can be
// played, by that user's group. Its host path.
std::string MakeSharedFolder(const std::string& sParent, const char* szName, unsigned uMode);

// Runs body as the second user in the folder sShared, when the test can have one (reached from
// inside it: the test's own folders above it are closed to that user), else as this process:
// body's names are relative to sShared when it gets "", else prefixed with the folder it gets.
// True when body succeeded.
bool bAsOtherUser(const std::string& sShared, const std::function<bool(const std::string&)>& body);

}  // namespace norvane::test
