// Password and group databases of a test's own (CPosixEnv::SetUserLookup): this process's user
// is named, housed and grouped as the test says, so no real user or group is needed.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/env.h"

namespace norvane::test {

class CFakeUsers : public CUserLookup {
 public:
  // This user as "kassia", home sHome, whose primary group is the process's own group, a
  // private group unless the test changes it.
  explicit CFakeUsers(std::string sHome = "") {
    m_user.sName = "kassia";
    m_user.sHome = std::move(sHome);
    m_user.dwGroup = static_cast<uint32_t>(::getegid());
    m_groups[m_user.dwGroup] = {"kassia", {}};
  }
  bool ThisUser(stUserEntry& user) const override {
    if (!m_bHasEntry) return false;
    user = m_user;
    return true;
  }
  bool Group(uint32_t dwGroup, stGroupEntry& group) const override {
    const auto it = m_groups.find(dwGroup);
    if (it == m_groups.end()) return false;
    group = it->second;
    return true;
  }

  bool OthersHavePrimaryGroup(uint32_t dwGroup) const override { return m_othersPrimary.count(dwGroup) != 0; }

  bool m_bHasEntry = true;  // false: the password database has no entry for this user
  stUserEntry m_user;
  std::map<uint32_t, stGroupEntry> m_groups;
  std::set<uint32_t> m_othersPrimary;  // the groups other users of the database have as primary
};

}  // namespace norvane::test
