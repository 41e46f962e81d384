// A throwaway EAD key for the memory-run tests, made once per test program with the openssl
// program and copied under the fake root where the EadKeyFile setting looks by default.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/file_stream.h"
#include "platform/paths.h"
#include "support/fake_env.h"

namespace norvane::test {

inline const std::string& ThrowawayEadKey() {
  static const std::string s = [] {
    const std::string sPath = "/tmp/norvane_downloads_ead_" + std::to_string(getpid()) + ".pem";
    const std::string sCommand = "openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out '" +
                                 sPath + "' 2>/dev/null";
    std::string sKey;
    if (std::system(sCommand.c_str()) == 0) sKey = ReadFileBytes(sPath);
    unlink(sPath.c_str());
    return sKey;
  }();
  return s;
}

inline void InstallThrowawayEadKey(CFakeEnv& env) {
  const std::string sHost = env.Host("\\keys\\ead_private.pem");
  EnsureHostFolder(FolderOf(sHost));
  ReplaceFileAtomically(sHost, ThrowawayEadKey());
  chmod(sHost.c_str(), 0600);
}

}  // namespace norvane::test
