// Every place the library reaches a file by a path, read from its own sources: a direct call of
// the C library that takes a path stands only in the POSIX file layer, where it either acts
// through a folder descriptor (the walk's, a lock's, a run folder's) or is one of the library's
// own places listed below with why no caller's name reaches it; and every file primitive of the
// POSIX layer that takes a path walks it (CAt) before it acts. A call added anywhere else, or a
// primitive that acts on a name, fails here until it goes through the walk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cctype>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/build_paths.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

// The library's folders, the programs it ships among them.
const char* const kLibraryFolders[] = {"frame", "link",   "crypto", "operations", "journal", "mirror", "writers",
                                       "mf",    "mfd",    "downloads", "qrt",     "platform", "tools",  "include"};

// The C library's calls that open, make, rename, remove, link or look at a path.
const std::set<std::string> kPathCalls = {
    "open",     "openat",  "openat2",   "creat",    "fopen",    "freopen",   "opendir",    "stat",
    "lstat",    "fstatat", "statx",     "access",   "faccessat", "rename",   "renameat",   "renameat2",
    "unlink",   "unlinkat", "remove",   "mkdir",    "mkdirat",  "rmdir",     "chmod",      "fchmodat",
    "chown",    "lchown",  "fchownat",  "link",     "linkat",   "symlink",   "symlinkat",  "readlink",
    "readlinkat", "truncate", "realpath", "mkstemp", "mkdtemp", "mkfifo",    "mknod",      "utimensat"};
// What reaches the file system without the C library's names.
const char* const kOtherWays[] = {"std::filesystem::", "fstream", "ifstream", "ofstream"};

bool bIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The calls of sCode, each as its name, what stands right before it ("::", "std::" or nothing)
// and its first argument; a member call (".open(", "->open(") or one of another namespace is
// none of the C library's.
struct stCall {
  std::string sName, sFirst;
};
std::vector<stCall> PathCallsOf(const std::string& sCode) {
  std::vector<stCall> calls;
  for (size_t nParen = sCode.find('('); nParen != std::string::npos; nParen = sCode.find('(', nParen + 1)) {
    size_t nName = nParen;
    while (nName > 0 && sCode[nName - 1] == ' ') --nName;
    const size_t nEnd = nName;
    while (nName > 0 && bIdentifierChar(sCode[nName - 1])) --nName;
    const std::string sName = sCode.substr(nName, nEnd - nName);
    if (kPathCalls.count(sName) == 0) continue;
    std::string sBefore = sCode.substr(0, nName);
    if (sBefore.ends_with("std::")) sBefore.resize(sBefore.size() - 5);
    else if (sBefore.ends_with("::")) sBefore.resize(sBefore.size() - 2);
    else if (!sBefore.empty() && (sBefore.back() == '.' || sBefore.back() == '>' || sBefore.back() == ':')) continue;
    if (!sBefore.empty() && (bIdentifierChar(sBefore.back()) || sBefore.back() == ':')) continue;
    const size_t nFirstEnd = sCode.find_first_of(",;)", nParen + 1);
    calls.push_back({sName, sCode.substr(nParen + 1, nFirstEnd == std::string::npos ? std::string::npos
                                                                                 : nFirstEnd - nParen - 1)});
  }
  return calls;
}

// The direct calls allowed: a file and a piece of the line, and why no caller's name reaches it.
struct stAllowed {
  const char* szFile;
  const char* szLine;
  const char* szWhy;
};
const stAllowed kAllowed[] = {
    {"platform/caller_way.cpp", "::open(\"/\"", "the walk starts at \"/\""},
    {"platform/caller_way.cpp", "::open(\".\"", "a relative name starts where the kernel would"},
    {"platform/caller_way.cpp", "::open(sSelf.c_str()", "the file the walk judged, through /proc/self/fd"},
    {"platform/caller_way.cpp", "::linkat(AT_FDCWD, sSelf.c_str()", "the held file, through /proc/self/fd"},
    {"platform/posix_env.cpp", "::open(sSelf.c_str()", "an open file again, through /proc/self/fd"},
    {"platform/posix_env.cpp", "::lstat(s.c_str()", "bNamesDescriptor: the user's lock folder"},
    {"platform/posix_env.cpp", "::unlink(m_sPath.c_str())", "a user-wide lock file, in the user's lock folder"},
    {"platform/posix_env.cpp", "::open(sHome.c_str()", "the lock folder's home, from the password database"},
    {"platform/posix_env.cpp", "::open(sRuntime.c_str()", "the lock folder's /run/user folder"},
    {"platform/posix_env.cpp", "::lstat(sStep.c_str()", "the root's own way, judged from \"/\""},
    {"platform/posix_env.cpp", "::lstat(sNext.c_str()", "the root's own way, judged from \"/\""},
    {"platform/posix_env.cpp", "::stat(sNext.c_str()", "the root's own way, judged from \"/\""},
    {"platform/posix_env.cpp", "::realpath(sNext.c_str()", "the root's own way, judged from \"/\""},
    {"platform/posix_env.cpp", "::stat(sFolder.c_str()", "the root, judged, for the lock folder"},
    {"platform/posix_env.cpp", "::open(sFolder.c_str()", "the root, judged, for the lock folder"},
    {"platform/posix_env.cpp", "std::fopen(\"/proc/self/status\"", "the process's own umask"},
    {"platform/fork_safety.cpp", "::open(\"/dev/null\"", "a descriptor to hold a number"},
    {"platform/serial_posix.cpp", "::open(sHostPath.c_str()", "a serial device: <root>/dev/COM<n> or /dev/ttyS<n>"},
    {"platform/serial_posix.cpp", "::lstat(sMapped.c_str()", "the port's link under the root"},
    {"platform/serial_posix.cpp", "::readlink(sPath.c_str()", "the port's link under the root"},
    {"tools/mfd_files.cpp", "std::filesystem::absolute(sPath, ec)", "spells a relative name; touches no file"},
};

// A call through a descriptor: its first argument names a folder held open, not a path.
bool bThroughDescriptor(const std::string& sCall, const std::string& sFirst) {
  static const std::set<std::string> kAtCalls = {"openat", "openat2", "fstatat", "faccessat", "renameat", "renameat2",
                                                 "unlinkat", "mkdirat", "fchmodat", "fchownat", "linkat", "symlinkat",
                                                 "readlinkat", "utimensat"};
  return kAtCalls.count(sCall) != 0 && sFirst.find("AT_FDCWD") == std::string::npos;
}

struct stSite {
  std::string sFile;
  int iLine = 0;
  std::string sText;
};

std::string Trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b);
}

// Every direct call of the C library with a path in the library's sources, comments aside.
std::vector<stSite> DirectPathCalls() {
  std::vector<stSite> sites;
  for (const char* szFolder : kLibraryFolders) {
    const std::filesystem::path folder = test::SourcePath(szFolder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      const std::string sExt = entry.path().extension().string();
      if (!entry.is_regular_file() || (sExt != ".cpp" && sExt != ".h")) continue;
      const std::string sRelative = std::filesystem::relative(entry.path(), test::SourceDir()).generic_string();
      std::ifstream in(entry.path());
      std::string sLine;
      for (int iLine = 1; std::getline(in, sLine); ++iLine) {
        const std::string sCode = sLine.substr(0, sLine.find("//"));
        // A block comment's lines (the reference's text) hold no calls.
        const std::string sTrimmed = Trimmed(sCode);
        if (sTrimmed.starts_with("*") || sTrimmed.starts_with("/*")) continue;
        for (const stCall& call : PathCallsOf(sCode)) {
          if (bThroughDescriptor(call.sName, call.sFirst)) continue;
          // The algorithm, not the file call.
          if (call.sName == "remove" && call.sFirst.find("begin") != std::string::npos) continue;
          sites.push_back({sRelative, iLine, Trimmed(sLine)});
        }
        for (const char* szWay : kOtherWays) {
          if (sCode.find(szWay) == std::string::npos) continue;
          sites.push_back({sRelative, iLine, Trimmed(sLine)});
          break;
        }
      }
    }
  }
  return sites;
}

TEST(PathCallSitesTest, EveryDirectCallWithAPathIsTheLibrarysOwnPlace) {
  const std::vector<stSite> sites = DirectPathCalls();
  ASSERT_FALSE(sites.empty()) << "the sources were not read";
  std::vector<bool> used(std::size(kAllowed), false);
  for (const stSite& site : sites) {
    bool bAllowed = false;
    for (size_t i = 0; i < std::size(kAllowed); ++i) {
      if (site.sFile != kAllowed[i].szFile || site.sText.find(kAllowed[i].szLine) == std::string::npos) continue;
      bAllowed = true;
      used[i] = true;
    }
    EXPECT_TRUE(bAllowed) << site.sFile << ":" << site.iLine << " reaches a path by name outside the walk: "
                          << site.sText;
  }
  for (size_t i = 0; i < std::size(kAllowed); ++i) {
    EXPECT_TRUE(used[i]) << "no longer in the sources: " << kAllowed[i].szFile << " " << kAllowed[i].szLine;
  }
}

// The primitives of the POSIX file layer that act on a path, from its own definitions: each walks
// the path (CAt) before it acts, or is one of the few below that act on no caller's path.
TEST(PathCallSitesTest, EveryPosixPrimitiveThatTakesAPathWalksIt) {
  static const std::set<std::string> kNoCallersPath = {
      "SetRoot",         // a setting, no file touched
      "CheckUnderRoot",  // the root's own way
      "CheckUnderFolder",
      "TryLockUserWide", // a name in the user's lock folder
      "OpenSerial",      // a device, mapped under the root
      "OpenCallerName",  // the walk itself
  };
  std::ifstream in(test::SourcePath("platform/posix_env.cpp"));
  std::stringstream text;
  text << in.rdbuf();
  const std::string sSource = text.str();
  const std::regex kDefinition(R"(\nCPosixEnv::(\w+)\(const std::string& s\w+|\n[\w:<> ]+ CPosixEnv::(\w+)\(const std::string& s\w+)");
  int iFound = 0;
  for (std::sregex_iterator it(sSource.begin(), sSource.end(), kDefinition), end; it != end; ++it) {
    const std::string sName = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
    const size_t nBody = static_cast<size_t>(it->position()) + static_cast<size_t>(it->length());
    const std::string sBody = sSource.substr(nBody, sSource.find("\n}\n", nBody) - nBody);
    ++iFound;
    if (kNoCallersPath.count(sName) != 0) continue;
    EXPECT_NE(sBody.find("CAt"), std::string::npos) << "CPosixEnv::" << sName << " acts on a path without the walk";
  }
  EXPECT_GE(iFound, 15) << "the primitives' definitions were not found";
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane
