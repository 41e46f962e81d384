// Shared by the crypto tests: the openssl program as an independent reference, throwaway keys
// and a capture of the library log.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "support/fake_env.h"

namespace norvane::test {

// Runs a shell command; its standard output into sOut. Returns the exit status (-1 when it
// could not run).
inline int RunCommand(const std::string& sCommand, std::string* pOut = nullptr) {
  FILE* pPipe = popen(sCommand.c_str(), "r");
  if (pPipe == nullptr) return -1;
  std::string sOut;
  char ac[4096];
  size_t n;
  while ((n = fread(ac, 1, sizeof ac, pPipe)) > 0) sOut.append(ac, n);
  int iStatus = pclose(pPipe);
  if (pOut) *pOut = sOut;
  return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

inline std::string Hex(const uint8_t* pb, size_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += kDigits[pb[i] >> 4];
    s += kDigits[pb[i] & 15];
  }
  return s;
}
inline std::string Hex(const std::string& sBytes) {
  return Hex(reinterpret_cast<const uint8_t*>(sBytes.data()), sBytes.size());
}
inline std::string BytesOfHex(const std::string& sHex) {
  std::string s;
  for (size_t i = 0; i + 1 < sHex.size(); i += 2) {
    s += static_cast<char>(std::stoi(sHex.substr(i, 2), nullptr, 16));
  }
  return s;
}

// A scratch folder of the test process, removed at exit.
inline const std::string& ScratchFolder() {
  // Never destroyed, so the removal at exit can still read it.
  static const std::string* s_pFolder = [] {
    std::string sTemplate = std::filesystem::temp_directory_path().string() + "/norvane-crypto-XXXXXX";
    if (mkdtemp(sTemplate.data()) == nullptr) sTemplate = "/tmp";
    auto* pFolder = new std::string(sTemplate);
    if (sTemplate != "/tmp") {
      std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(ScratchFolder(), ec);
      });
    }
    return pFolder;
  }();
  return *s_pFolder;
}

// Upper-case hexadecimal digests of host files by the openssl program ("md5", "sha1"), in one
// run; empty texts when it fails.
inline std::vector<std::string> OpenSslDigests(const std::string& sAlgorithm,
                                               const std::vector<std::string>& files) {
  std::string sCommand = "openssl dgst -" + sAlgorithm + " -r";
  for (const auto& sFile : files) sCommand += " " + Quote(sFile);
  std::string sOut;
  std::vector<std::string> digests(files.size());
  if (RunCommand(sCommand, &sOut) != 0) return digests;
  size_t nPos = 0;
  for (auto& sDigest : digests) {
    size_t nEnd = sOut.find('\n', nPos);
    if (nEnd == std::string::npos) break;
    sDigest = sOut.substr(nPos, sOut.find(' ', nPos) - nPos);
    for (char& c : sDigest) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    nPos = nEnd + 1;
  }
  return digests;
}
inline std::string OpenSslDigest(const std::string& sAlgorithm, const std::string& sHostFile) {
  return OpenSslDigests(sAlgorithm, {sHostFile})[0];
}

// Raw RSA through the openssl program, without padding: the private operation ("-decrypt") or the
// public one ("-verifyrecover"). Returns the output bytes ("" on failure).
inline std::string OpenSslRaw(const std::string& sOperation, const std::string& sKeyFile,
                              const std::string& sInput) {
  static int s_iCall = 0;
  std::string sIn = ScratchFolder() + "/raw_in_" + std::to_string(++s_iCall);
  std::string sOutFile = sIn + ".out";
  WriteFileBytes(sIn, sInput);
  if (RunCommand("openssl pkeyutl " + sOperation + " -inkey " + Quote(sKeyFile) +
                 " -pkeyopt rsa_padding_mode:none -in " + Quote(sIn) + " -out " +
                 Quote(sOutFile) + " 2>/dev/null") != 0) {
    return "";
  }
  return ReadFileBytes(sOutFile);
}

// The numbers of a key file as the openssl program reads them: "modulus", "publicExponent",
// "privateExponent", "prime1", "prime2", "exponent1", "exponent2", "coefficient", each as
// upper-case hexadecimal without leading zeros.
inline std::map<std::string, std::string> OpenSslKeyNumbers(const std::string& sKeyFile) {
  std::map<std::string, std::string> numbers;
  std::string sOut;
  if (RunCommand("openssl rsa -in " + Quote(sKeyFile) + " -noout -text 2>/dev/null", &sOut) != 0) {
    return numbers;
  }
  std::string sName;
  size_t nPos = 0;
  while (nPos < sOut.size()) {
    size_t nEnd = sOut.find('\n', nPos);
    if (nEnd == std::string::npos) nEnd = sOut.size();
    std::string sLine = sOut.substr(nPos, nEnd - nPos);
    nPos = nEnd + 1;
    if (sLine.rfind("publicExponent:", 0) == 0) {
      size_t nHex = sLine.find("(0x");
      std::string sHex = sLine.substr(nHex + 3, sLine.find(')') - nHex - 3);
      if (sHex.size() % 2) sHex = "0" + sHex;
      numbers["publicExponent"] = sHex;
      sName.clear();
    } else if (!sLine.empty() && sLine[0] != ' ' && sLine.back() == ':') {
      sName = sLine.substr(0, sLine.size() - 1);
    } else if (!sName.empty() && !sLine.empty() && sLine[0] == ' ') {
      for (char c : sLine) {
        if (isxdigit(static_cast<unsigned char>(c))) {
          numbers[sName] += static_cast<char>(toupper(static_cast<unsigned char>(c)));
        }
      }
    } else {
      sName.clear();
    }
  }
  for (auto& [name, hex] : numbers) {
    while (hex.size() > 2 && hex.compare(0, 2, "00") == 0) hex.erase(0, 2);
  }
  return numbers;
}

// Throwaway RSA keys made once per test program with the openssl program.
enum class eKeyForm { kPkcs1, kPkcs8 };
inline std::string MakeKeyFile(const std::string& sName, int iBits, eKeyForm eForm) {
  std::string sPath = ScratchFolder() + "/" + sName;
  std::string sCommand =
      eForm == eKeyForm::kPkcs1
          ? "openssl genrsa -traditional -out " + Quote(sPath) + " " + std::to_string(iBits)
          : "openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:" + std::to_string(iBits) +
                " -out " + Quote(sPath);
  if (RunCommand(sCommand + " 2>/dev/null") != 0) return "";
  chmod(sPath.c_str(), 0600);
  return sPath;
}
inline const std::string& EadTestKey() {
  static const std::string s = MakeKeyFile("ead.pem", 1024, eKeyForm::kPkcs8);
  return s;
}
inline const std::string& DsTestKey() {
  static const std::string s = MakeKeyFile("ds.pem", 1024, eKeyForm::kPkcs1);
  return s;
}

// Copies a key file to a printer-style path under the fake root with the given mode.
inline void InstallKey(CFakeEnv& env, const std::string& sKeyFile, const std::string& sPath,
                       unsigned uMode = 0600) {
  std::string sHost = env.Host(sPath);
  WriteFileBytes(sHost, ReadFileBytes(sKeyFile));
  chmod(sHost.c_str(), uMode);
}

// The library log pointed at a day file under the fake root for the scope of a test.
class CCapturedLog {
 public:
  explicit CCapturedLog(CFakeEnv& env) : m_env(env) {
    MakeFolders(env.Host("\\log\\"));
    m_log.bOpen("\\log\\");
    SetLibraryLog(&m_log, &m_bMode);
  }
  ~CCapturedLog() { SetLibraryLog(nullptr, nullptr); }
  CCapturedLog(const CCapturedLog&) = delete;
  CCapturedLog& operator=(const CCapturedLog&) = delete;

  std::string Text() const { return ReadFileBytes(m_env.Host(m_log.DayFilePath())); }

 private:
  CFakeEnv& m_env;
  CLogFile m_log;
  uint8_t m_bMode = 1;
};

}  // namespace norvane::test
