// The shared library as an application sees it: the names it exports, one function per
// family under all its names, and a C program built against the public header alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "exports/export_table_rows.h"
#include "exports/loaded_library.h"
#include "support/build_paths.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

namespace fs = std::filesystem;

const std::string kLibrary = BinaryPath("libnorvane.so");

// Runs the command through the shell and returns its standard output alone; a caller that wants
// error text too puts 2>&1 in the command, as the build and run steps below do.
std::string RunCommand(const std::string& sCommand, int* piStatus = nullptr) {
  std::string sOutput;
  FILE* pPipe = popen(sCommand.c_str(), "r");
  if (pPipe == nullptr) return sOutput;
  char szChunk[4096];
  size_t nRead;
  while ((nRead = std::fread(szChunk, 1, sizeof szChunk, pPipe)) > 0) sOutput.append(szChunk, nRead);
  // pclose waits for the command to end and gives a wait status, not the bare exit code: on Linux
  // an exit code of 1 arrives as 256. Comparing with 0 is therefore the test for success.
  int iStatus = pclose(pPipe);
  if (piStatus != nullptr) *piStatus = iStatus;
  return sOutput;
}

// Binary mode keeps each CR LF as it stands, which the log check relies on. A file that cannot be
// opened reads as an empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A fresh root folder for the library, removed afterwards.
class CTempRoot {
 public:
  CTempRoot() {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char szTemplate[] = "/tmp/norvane_exports_XXXXXX";
    const char* szMade = mkdtemp(szTemplate);
    m_path = szMade != nullptr ? szMade : "";
  }
  ~CTempRoot() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code error;
    if (!m_path.empty()) fs::remove_all(m_path, error);
  }
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

TEST(SharedLibrary, ExportsExactlyTheTableNames) {
  int iStatus = 0;
  // -D reads the dynamic symbol table, and --defined-only leaves out the symbols the library
  // imports from others.
  std::string sSymbols = RunCommand("nm -D --defined-only '" + kLibrary + "'", &iStatus);
  ASSERT_EQ(iStatus, 0) << sSymbols;
  std::set<std::string> exported;
  std::istringstream lines(sSymbols);
  std::string sLine;
  while (std::getline(lines, sLine)) {
    // The name follows the last space: "0000000000001130 T KORVA_Log" gives "KORVA_Log".
    size_t nLast = sLine.find_last_of(' ');
    if (nLast != std::string::npos) exported.insert(sLine.substr(nLast + 1));
  }
  std::vector<std::string> names = ExportedNames();
  std::set<std::string> listed(names.begin(), names.end());
  for (const std::string& sName : listed) {
    EXPECT_EQ(exported.count(sName), 1u) << sName << " is not exported";
  }
  for (const std::string& sName : exported) {
    EXPECT_EQ(listed.count(sName), 1u) << sName << " is exported but not in the table";
  }
  // The two loops prove the sets equal; the fixed total of 1037 also catches a name dropped from
  // the library and the table together.
  EXPECT_EQ(exported.size(), 680u + 357u);  // the classic names and the newer command set's
}

TEST(SharedLibrary, EveryNameOfAFamilyIsOneFunctionOfItsOwn) {
  void* pLibrary = CLoadedLibrary::Get().Handle();
  ASSERT_NE(pLibrary, nullptr) << CLoadedLibrary::Get().Error();
  std::map<void*, std::string> families;
  for (const stTableRow* pRow : FamilyRows()) {
    std::vector<std::string> names = pRow->Names();
    void* pFamily = dlsym(pLibrary, names[0].c_str());
    ASSERT_NE(pFamily, nullptr) << names[0];
    for (const std::string& sName : names) {
      EXPECT_EQ(dlsym(pLibrary, sName.c_str()), pFamily) << sName << " is not " << names[0];
    }
    // emplace leaves an existing entry alone, so when two families resolve to one address, bNew is
    // false and it->second names the earlier family.
    auto [it, bNew] = families.emplace(pFamily, names[0]);
    EXPECT_TRUE(bNew) << names[0] << " shares its function with " << it->second;
  }
}

TEST(SharedLibrary, CProgramBuiltAgainstThePublicHeaderAloneRunsThePrinterFreeExports) {
  CTempRoot root;
  ASSERT_FALSE(root.Path().empty());
  // A settings file with the automatic CAT52 file on and the RJ SSER 16 form off.
  std::ofstream(root.Path() / "Norvane.xml")
      << "<?xml version=\"1.0\"?>\n<KORVA><FISCAL><Version>100</Version><CAT52>1</CAT52>"
         "<EAD>0</EAD><Log>0</Log><RJ_SSER_16>0</RJ_SSER_16><EmulaCMC7>0</EmulaCMC7>"
         "</FISCAL></KORVA>\n";
  const fs::path program = root.Path() / "c_client";
  // Strict C11 with warnings as errors makes the build fail if the public header needs C++ or an
  // extension.
  std::string sFlags = "-std=c11 -Wall -Wextra -Werror -pedantic";
#if defined(__SANITIZE_ADDRESS__)
  // A library built with AddressSanitizer needs its runtime loaded from program start, so the
  // client is built with it as well.
  sFlags += " -fsanitize=address,undefined";
#endif
  // The rpath lets the client find the library in the build folder at run time without any loader
  // variable.
  std::string sBuild = "cc " + sFlags + " -I'" + SourcePath("include") + "' '" +
                       SourcePath("tests/exports/c_client.c") + "' -L'" + BinaryDir() +
                       "' -lnorvane -Wl,-rpath,'" + BinaryDir() + "' -o '" + program.string() +
                       "' 2>&1";
  int iStatus = 0;
  std::string sCompiler = RunCommand(sBuild, &iStatus);
  ASSERT_EQ(iStatus, 0) << sCompiler;

  std::string sOutput =
      RunCommand("NORVANE_ROOT='" + root.Path().string() + "' '" + program.string() + "' 2>&1",
                 &iStatus);
  ASSERT_EQ(iStatus, 0) << sOutput;
  EXPECT_EQ(sOutput, ReadText(SourcePath("tests/exports/c_client_output.golden")));

  // RJ SSER 16 switched on turned CAT52 off, and both went to the settings file.
  std::string sSettings = ReadText(root.Path() / "Norvane.xml");
  EXPECT_NE(sSettings.find("<CAT52>0</CAT52>"), std::string::npos) << sSettings;
  EXPECT_NE(sSettings.find("<RJ_SSER_16>1</RJ_SSER_16>"), std::string::npos) << sSettings;
  EXPECT_NE(sSettings.find("<EAD>1</EAD>"), std::string::npos) << sSettings;

  fs::path logFolder = root.Path() / "CF" / "Logs";
  std::string sLog;
  for (const fs::directory_entry& entry : fs::directory_iterator(logFolder)) {
    // rfind with position 0 can match only at the start, making this a prefix test.
    if (entry.path().filename().string().rfind("kolog_", 0) == 0) sLog = ReadText(entry.path());
  }
  std::string sGolden = ReadText(SourcePath("tests/exports/c_client_log.golden"));
  EXPECT_EQ(std::count(sLog.begin(), sLog.end(), '\n'), std::count(sLog.begin(), sLog.end(), '\r'))
      << "a log line does not end with CR LF";
  std::string sMasked = MaskTimes(sLog);
  if (sMasked != sGolden) {
    // The temporary root goes when the test ends, so the masked log is kept in the build folder
    // for comparison with the golden file.
    std::ofstream(BinaryPath("c_client_log.actual"), std::ios::binary) << sMasked;
    FAIL() << "the log differs from tests/exports/c_client_log.golden; it is in "
           << BinaryPath("c_client_log.actual");
  }
}

}  // namespace
}  // namespace norvane::test
