/*
 * Lays out on disk the situations in which a name given by V leads to V's file or to one of O's,
 * and returns the path to hand to the call. CallerWays lists the cases with their expected result,
 * and MakeCallerWay builds one of them. The two files get separate contents, so a test can tell
 * which one was read. CPlantAfterWalkEnv covers the remaining case, where O's file appears only
 * after the name was walked.
 */
#include "support/caller_ways.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/fake_env.h"
#include "support/other_user.h"

namespace norvane::test {

namespace {

// O's file (or folder, or link) at sPath: the second user's where the tests can play one.
void GiveToOther(const std::string& sPath) {
  // lchown changes the link itself; chown would follow it and leave the link with its maker. Where
  // no second user can be played, the owner stays as it is.
  if (bOtherUserPlayable()) ::lchown(sPath.c_str(), kOtherUser, kOtherGroup);
}

// Mode 0644 lets everyone read the file, so its own permissions do not keep V from opening it.
void OthersFile(const std::string& sPath, const std::string& sBytes) {
  WriteFileBytes(sPath, sBytes);
  ::chmod(sPath.c_str(), 0644);
  GiveToOther(sPath);
}

// The mode is set by chmod because the one given at creation is cut by the umask. A folder that
// already exists is accepted and gets the mode too.
std::string Folder(const std::string& sPath, unsigned uMode) {
  std::filesystem::create_directories(sPath);
  ::chmod(sPath.c_str(), uMode);
  return sPath;
}

}  // namespace

std::vector<stCallerWayCase> CallerWays() {
  std::vector<stCallerWayCase> ways = {
      {eCallerWay::kOwnLinkAtName, "V's own link at the name", false},
      {eCallerWay::kOwnFileOwnFolder, "V's file in V's own folder", true},
      {eCallerWay::kOwnFileGroupFolder, "V's file in a group folder", true},
      {eCallerWay::kOwnLinkToFolder, "V's file behind V's own link to a folder", true},
  };
  if (bOtherUserPlayable()) {
    // These four need files owned by a second user, and in none of them may the call read a file.
    ways.insert(ways.begin(), {{eCallerWay::kOthersLinkAtName, "O's link at the name, 0770", false},
                               {eCallerWay::kOthersLinkAtNameSetgid, "O's link at the name, 2770", false},
                               {eCallerWay::kOthersFolderInPlace, "O's folder in place of V's subfolder", false},
                               {eCallerWay::kOthersLinkOnWay, "O's link in place of V's subfolder", false}});
  }
  return ways;
}

std::string MakeCallerWay(eCallerWay eWay, const std::string& sParent, const char* szTag, const std::string& sLeaf,
                          const std::string& sOwn, const std::string& sOthers) {
  // Use a new tag for each way under the same parent, since symlink does not replace a name that
  // exists.
  const std::string sBase = Folder(sParent + "/" + szTag, 0700);
  const std::string sOwnFolder = Folder(sBase + "/own", 0700);
  switch (eWay) {
    case eCallerWay::kOthersLinkAtName:
    // Both cases build the same link and differ only in the folder's setgid bit, which makes new
    // entries take the folder's group.
    case eCallerWay::kOthersLinkAtNameSetgid: {
      const std::string sShared =
          MakeSharedFolder(sBase, "shared", eWay == eCallerWay::kOthersLinkAtName ? 0770 : 02770);
      // V's file was there; O moved it away and put a link of theirs to a file of theirs.
      WriteFileBytes(sShared + "/moved-" + sLeaf, sOwn);
      OthersFile(sShared + "/others.bin", sOthers);
      ::symlink((sShared + "/others.bin").c_str(), (sShared + "/" + sLeaf).c_str());
      GiveToOther(sShared + "/" + sLeaf);
      return sShared + "/" + sLeaf;
    }
    case eCallerWay::kOthersFolderInPlace:
    // Here the last name is a plain file in both cases, and what belongs to O is the step before
    // it: "sub" is O's folder, or O's link to "others". A check of the last name for links alone
    // would not see the second case.
    case eCallerWay::kOthersLinkOnWay: {
      const std::string sShared = MakeSharedFolder(sBase, "shared", 0770);
      // V's own subfolder, renamed away by O (the group folder lets any member rename it).
      Folder(sShared + "/moved", 0700);
      WriteFileBytes(sShared + "/moved/" + sLeaf, sOwn);
      const std::string sOthersFolder = Folder(eWay == eCallerWay::kOthersFolderInPlace ? sShared + "/sub"
                                                                                       : sShared + "/others",
                                               0755);
      OthersFile(sOthersFolder + "/" + sLeaf, sOthers);
      GiveToOther(sOthersFolder);
      if (eWay == eCallerWay::kOthersLinkOnWay) {
        ::symlink(sOthersFolder.c_str(), (sShared + "/sub").c_str());
        GiveToOther(sShared + "/sub");
      }
      return sShared + "/sub/" + sLeaf;
    }
    case eCallerWay::kOwnLinkAtName:
      // Link and target lie in the same 0700 folder and both belong to V, yet the case is listed
      // as not taken.
      WriteFileBytes(sOwnFolder + "/real-" + sLeaf, sOwn);
      ::symlink((sOwnFolder + "/real-" + sLeaf).c_str(), (sOwnFolder + "/" + sLeaf).c_str());
      return sOwnFolder + "/" + sLeaf;
    case eCallerWay::kOwnFileOwnFolder:
      WriteFileBytes(sOwnFolder + "/" + sLeaf, sOwn);
      return sOwnFolder + "/" + sLeaf;
    case eCallerWay::kOwnFileGroupFolder: {
      const std::string sShared = MakeSharedFolder(sBase, "shared", 0770);
      WriteFileBytes(sShared + "/" + sLeaf, sOwn);
      return sShared + "/" + sLeaf;
    }
    case eCallerWay::kOwnLinkToFolder: {
      const std::string sShared = MakeSharedFolder(sBase, "shared", 0770);
      WriteFileBytes(sOwnFolder + "/" + sLeaf, sOwn);
      ::symlink(sOwnFolder.c_str(), (sShared + "/sub").c_str());
      return sShared + "/sub/" + sLeaf;
    }
  }
  // Reached only with a value outside the enum.
  return {};
}

std::unique_ptr<CRawFile> CPlantAfterWalkEnv::OpenCallerName(const std::string& sHostPath, int iFlags,
                                                             eCallerFileFault& eFault,
                                                             std::unique_ptr<CCallerFolder>* ppFolder) {
  std::unique_ptr<CRawFile> pFile = CForwardingEnv::OpenCallerName(sHostPath, iFlags, eFault, ppFolder);
  // symlink_status does not follow links, so a dangling link counts as present and is left alone.
  // The forwarded call has already finished, and its result is returned unchanged. While the
  // planted file stands, further calls plant nothing, and iPlanted tells the test whether the
  // plant took place.
  if (sHostPath == m_sName && !std::filesystem::exists(std::filesystem::symlink_status(m_sName))) {
    OthersFile(m_sName, m_sOthers);
    ++m_iPlanted;
  }
  return pFile;
}

}  // namespace norvane::test
