// mfd_files: runs a detail-tape dump of the default generation, of generation 3 or of
// generation 4 through its parser into the file generator, with the outputs, range and prefix asked, and prints the run's
// status and the files it made.
//
//   mfd_files --gen default|3|4 --dump FILE --prefix PATH [--outputs LIST] [--cotepe-type 2|3|4]
//             [--later] [--sped 256|512|768|1024] [--dates DDMMYYYY DDMMYYYY | --crz N N | --coo N N]
//
// LIST is "all" or names joined by commas: cotepe, paf, mirror, xml, sintegra, sped. Paths are
// the library's: one that begins with "/" is used as it is, any other lies under the root
// ($NORVANE_ROOT). The working files go to a folder made for the run inside the prefix's folder
// and removed at its end, so runs sharing that folder never meet. Exit status: 0 when the run read
// the whole dump and every file was finished, 1 otherwise, 2 for a wrong command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/day_numbers.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_parser.h"
#include "platform/run_folder.h"
#include "writers/fiscal_file_generator.h"

using norvane::CFiscalFileGenerator;
using Out = norvane::CFiscalFileGenerator;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: mfd_files --gen default|3|4 --dump FILE --prefix PATH [--outputs all|cotepe,paf,mirror,xml,"
               "sintegra,sped]\n"
               "                 [--cotepe-type 2|3|4] [--later] [--sped 256|512|768|1024]\n"
               "                 [--dates DDMMYYYY DDMMYYYY | --crz N N | --coo N N]\n");
  return 2;
}

struct stOptions {
  int iGeneration = 0;  // 0 unset, 2 default, 3, 4
  std::string sDump, sPrefix;
  bool abOutputs[Out::kOutputs] = {true, true, true, true, true, true};
  int32_t iCotepeType = 2;
  int32_t bLater = 0;
  int32_t iSpedProfile = 1024;
  int32_t iStart = 0, iEnd = 13880, iKind = 0;
};

bool bNumber(const char* sz, int32_t iMin, int32_t iMax, int32_t& iOut) {
  char* pEnd = nullptr;
  const long l = std::strtol(sz, &pEnd, 10);
  if (pEnd == sz || *pEnd != '\0' || l < iMin || l > iMax) return false;
  iOut = static_cast<int32_t>(l);
  return true;
}

bool bDate(const char* sz, int32_t& iDay) {
  if (std::strlen(sz) != 8 || std::strspn(sz, "0123456789") != 8) return false;
  iDay = norvane::iDateToDayNumber(sz);
  return iDay >= 0;
}

bool bOutputs(const std::string& sList, bool (&ab)[Out::kOutputs]) {
  static const char* const kNames[Out::kOutputs] = {"cotepe", "paf", "mirror", "xml", "sintegra", "sped"};
  if (sList == "all") {
    for (bool& b : ab) b = true;
    return true;
  }
  for (bool& b : ab) b = false;
  size_t nAt = 0;
  while (nAt <= sList.size()) {
    const size_t nComma = sList.find(',', nAt);
    const std::string sName = sList.substr(nAt, nComma == std::string::npos ? std::string::npos : nComma - nAt);
    bool bKnown = false;
    for (int i = 0; i < Out::kOutputs; ++i) {
      if (sName == kNames[i]) ab[i] = bKnown = true;
    }
    if (!bKnown) return false;
    if (nComma == std::string::npos) break;
    nAt = nComma + 1;
  }
  return true;
}

bool bParse(int argc, char** argv, stOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--later") {
      o.bLater = 1;
    } else if (a == "--gen") {
      if ((v = next()) == nullptr) return false;
      if (std::strcmp(v, "default") == 0) {
        o.iGeneration = 2;
      } else if (std::strcmp(v, "3") == 0) {
        o.iGeneration = 3;
      } else if (std::strcmp(v, "4") == 0) {
        o.iGeneration = 4;
      } else {
        return false;
      }
    } else if (a == "--dump" || a == "--prefix" || a == "--outputs") {
      if ((v = next()) == nullptr) return false;
      if (a == "--dump") o.sDump = v;
      if (a == "--prefix") o.sPrefix = v;
      if (a == "--outputs" && !bOutputs(v, o.abOutputs)) return false;
    } else if (a == "--cotepe-type") {
      if ((v = next()) == nullptr || !bNumber(v, 2, 4, o.iCotepeType)) return false;
    } else if (a == "--sped") {
      if ((v = next()) == nullptr || !bNumber(v, 256, 1024, o.iSpedProfile) || o.iSpedProfile % 256 != 0) return false;
    } else if (a == "--dates" || a == "--crz" || a == "--coo") {
      const char* szFrom = next();
      const char* szTo = next();
      if (szFrom == nullptr || szTo == nullptr) return false;
      if (a == "--dates") {
        o.iKind = 0;
        if (!bDate(szFrom, o.iStart) || !bDate(szTo, o.iEnd)) return false;
      } else {
        o.iKind = a == "--crz" ? 1 : 2;
        const int32_t iMax = a == "--crz" ? 9999 : 999999;
        if (!bNumber(szFrom, 0, iMax, o.iStart) || !bNumber(szTo, 0, iMax, o.iEnd)) return false;
      }
    } else {
      return false;
    }
  }
  return o.iGeneration != 0 && !o.sDump.empty() && !o.sPrefix.empty();
}

// The folder of the prefix, with its separator, for the working files.
std::string FolderOf(const std::string& sPrefix) {
  const size_t n = sPrefix.find_last_of("/\\");
  return n == std::string::npos ? std::string() : sPrefix.substr(0, n + 1);
}

const char* StatusText(const norvane::stMfdRunStatus& status, char* szBuffer, size_t nSize) {
  switch (status.eResult) {
    case norvane::eMfdRunResult::kCompleted:
      return status.bReadFailed ? "read failed: what followed was taken as the end" : "completed";
    case norvane::eMfdRunResult::kNotOpened: return "not opened";
    case norvane::eMfdRunResult::kUnreadableTemplate:
      std::snprintf(szBuffer, nSize, "stopped at offset 0x%08llX, template 0x%04X (see dump_mfd.txt)",
                    static_cast<unsigned long long>(status.llOffset), status.wTemplate);
      return szBuffer;
    case norvane::eMfdRunResult::kDayTrailerMismatch: return "day trailer mismatch: the files were deleted";
  }
  return "unknown";
}

}  // namespace

int main(int argc, char** argv) {
  stOptions o;
  if (!bParse(argc, argv, o)) return Usage();
  // Declared before the generator, so the folder goes after the writers closed their files.
  norvane::CRunFolder work;
  if (!work.bCreate(FolderOf(o.sPrefix), "mfd_files_")) {
    std::fprintf(stderr, "mfd_files: no working folder could be made beside %s\n", o.sPrefix.c_str());
    return 1;
  }
  Out g(o.iGeneration);
  g.iSetRange(o.iStart, o.iEnd, o.iKind);
  if (o.abOutputs[Out::kOutCotepe]) g.iSetCotepeType(o.iCotepeType);
  g.CtpSetExtendedLayout(o.bLater);
  g.iSetPafEnabled(o.abOutputs[Out::kOutPaf] ? 1 : 0);
  if (o.abOutputs[Out::kOutMirror]) g.iSetMirrorMask(0xFF);
  g.iSetXmlMask(o.abOutputs[Out::kOutXml] ? 0x8000 : 0xFFFF);
  g.iSetSintegraSpedMask((o.abOutputs[Out::kOutSintegra] ? 0x7F : 0) |
                         (o.abOutputs[Out::kOutSped] ? o.iSpedProfile : 0));
  if (g.iOpenOutputs(o.sPrefix.c_str(), work.Path().c_str()) != 0) {
    std::fprintf(stderr, "mfd_files: the prefix %s is too long for the file names\n", o.sPrefix.c_str());
    return 1;
  }
  norvane::stMfdRunStatus status;
  // The records carry the COO unless the range is one of reductions.
  const uint8_t bFlag = o.iKind == 1 ? 0 : 1;
  const char* szDump = o.sDump.c_str();
  const int iRun = o.iGeneration == 4   ? norvane::CMfdReader4::iRun(&g, szDump, bFlag, &status)
                   : o.iGeneration == 3 ? norvane::CMfdReader3::iRun(&g, szDump, bFlag, &status)
                                        : norvane::CMfdReader::iRun(&g, szDump, bFlag, &status);
  const int iClose = g.iCloseOutputs(o.sPrefix.c_str(), "", "");
  char szStatus[96];
  std::printf("run: %s\n", StatusText(status, szStatus, sizeof szStatus));
  if (status.eResult != norvane::eMfdRunResult::kDayTrailerMismatch) {
    for (int i = 0; i < Out::kOutputs; ++i) {
      if (o.abOutputs[i]) std::printf("file: %s\n", Out::OutputName(o.sPrefix.c_str(), static_cast<Out::eOutput>(i)).c_str());
    }
  }
  std::printf("files: %s\n", iClose == 0 ? "complete" : "not all complete (see the library log)");
  return iRun == 0 && iClose == 0 ? 0 : 1;
}
