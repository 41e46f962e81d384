// mfd_files: runs a detail-tape dump of the default generation, of generation 3 or of
// generation 4 through its parser into the file generator, with the outputs, range and prefix
// asked, and prints the run's status and the files it made. --help tells every option.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "downloads/memory_runs.h"
#include "downloads/mfd_spread_cache.h"
#include "frame/day_numbers.h"
#include "frame/folders.h"
#include "frame/norvane_app.h"
#include "frame/version.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_dump_report.h"
#include "mfd/mfd_parser.h"
#include "operations/data_stores.h"
#include "platform/caller_file.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "platform/run_folder.h"
#include "writers/fiscal_file_generator.h"
#include "writers/sintegra_writer.h"
#include "writers/writer_output.h"

using Out = norvane::CFiscalFileGenerator;

namespace {

constexpr char kUsage[] =
    "usage: mfd_files --gen default|3|4 --dump FILE --prefix PATH [--outputs LIST]\n"
    "                 [--cotepe-type 2|3|4] [--later] [--sped 256|512|768|1024]\n"
    "                 [--sped-data CFOP PIS COFINS FOURTH STATE]\n"
    "                 [--dates DDMMYYYY DDMMYYYY | --crz N N | --coo N N]\n"
    "       mfd_files --help | --version\n";

constexpr char kHelp[] =
    "Runs a detail-tape (MFD) dump through the library's parser of its generation into the\n"
    "regulatory file writers, and prints the run's status and the files it made.\n"
    "\n"
    "  --gen default|3|4    the generation of the dump (required)\n"
    "  --dump FILE          the dump to read (required)\n"
    "  --prefix PATH        the start of the output files' names (required): PATH_CTP.txt,\n"
    "                       PATH_PAF.txt, PATH_ESP.txt, PATH_.xml, PATH_SIN.txt, PATH_SPED.txt;\n"
    "                       its folder must exist and also takes the run's working folder\n"
    "  --outputs LIST       the files to make: \"all\" (the default) or names joined by\n"
    "                       commas: cotepe (Ato COTEPE 17/04, _CTP.txt), paf (PAF-ECF,\n"
    "                       _PAF.txt), mirror (text mirror, _ESP.txt), xml (_.xml), sintegra\n"
    "                       (_SIN.txt), sped (SPED block C, _SPED.txt)\n"
    "  --cotepe-type 2|3|4  the type of the Ato COTEPE file (2 by default)\n"
    "  --later              the later Ato COTEPE layout (nine-digit counters, long E14)\n"
    "  --sped PROFILE       the SPED profile: 256, 512, 768 or 1024 (the default; 1024 also\n"
    "                       closes the months with C495)\n"
    "  --sped-data CFOP PIS COFINS FOURTH STATE\n"
    "  --sped-data ...      the five SPED values as KORVA_Config_Dados_SPED takes them (state\n"
    "                       \"BA\" also closes the months with C495); without them, the values\n"
    "                       the library holds before that call: all zero, no state\n"
    "  --dates FROM TO      only the days from FROM to TO (DDMMYYYY), both included, in\n"
    "                       every generation (the library's file run takes every day of a\n"
    "                       generation 4 dump whatever the dates: see below)\n"
    "  --crz FROM TO        only the reductions (CRZ) from FROM to TO; no sintegra or sped\n"
    "  --coo FROM TO        only the documents (COO) from FROM to TO; no sintegra, sped,\n"
    "                       cotepe or paf (refused, as the library refuses them)\n"
    "  --help               shows this text and exits\n"
    "  --version            shows the version and exits\n"
    "\n"
    "Without a range the whole dump is read, whatever the generation. A relative FILE or PATH\n"
    "is taken from the working folder. The Sintegra record 10 has the period of --dates, else\n"
    "the first and last movement days of the dump that the range takes in; its CNPJ, IE,\n"
    "serial number and ECF number come from the dump. For the same dump and options the files\n"
    "equal those of KORVA_Obter_Dados_Arquivos_MF_MFD, with two exceptions: on a generation 4\n"
    "dump --dates keeps only the days asked, where the library's run keeps every day of the\n"
    "dump; and a whole detail-tape dump of generation 3 or 4 (its header's type 4) is read\n"
    "again from the printer by the library's run, not from the file. Sintegra and SPED are made of whole days: with --crz or --coo the tool refuses them,\n"
    "as the library does; with --coo it refuses the Ato COTEPE and PAF-ECF files too, as the\n"
    "library refuses any Ato COTEPE kind over a range of documents. A day file of the cache\n"
    "(\"SF\" at its start) is read only in the default generation's form (\"SFD\") with\n"
    "--gen default and its day trailer (\"GT\", \"COUNTERS\" and \"DATETIME\") as its last\n"
    "134 bytes, as the library reads it: one of generation 3 or 4, one given with another\n"
    "--gen or one without that trailer is refused (exit status 1), as the library refuses it.\n"
    "\n"
    "The files are written under temporary names beside their final ones (the writers'\n"
    "working files in a folder \"mfd_files_<hex>\" beside the prefix) and take their final\n"
    "names together, as the library names a run's files, only when the whole dump was read\n"
    "and every file asked was finished: a run that stops, fails, meets a full disk, cannot\n"
    "name one of its files or is killed leaves the earlier files of the prefix as they were\n"
    "and no partial file under a final name. A run killed while naming its files may leave\n"
    "some new and some earlier: nothing is put back, and the next run of the prefix, of this\n"
    "tool or of the library, makes the whole set. That run also removes what dead runs left:\n"
    "their temporaries, and a working folder only when it is this user's, 0700 and holds\n"
    "nothing but the writers' working files, this user's; any other folder is left, logged.\n"
    "\n"
    "Standard output: \"run: \" and the parser's outcome, \"file: \" and the path of each file\n"
    "made, \"files: \" and whether the files were made. When a record is cut by the end of the\n"
    "dump, the offset told (and the report \"dump_mfd.txt\" written beside the dump) is the\n"
    "start of that record, not the template that could not be read there. Data that stop\n"
    "without their generation's end (a zero word, \"KO\" or erased memory; in generation 4\n"
    "\"KO\", erased memory, a day file's trailer or the blocking notice, template 1952) were\n"
    "cut between two records: the run stops at the end of the data.\n"
    "Exit status: 0 when the run read the whole dump and every file asked was made; 1 when\n"
    "the dump cannot be read or is a day file the library refuses, the run stopped, a file\n"
    "could not be finished or another run is making the files of the same prefix (the reason\n"
    "is printed; no file is made); 2 for a wrong command line.\n"
    "Two runs never write the files of one prefix at once, nor a run of this tool and one of\n"
    "the library, whatever their roots: a run holds the library's own lock of the prefix\n"
    "(\"out_<hex>.lock\" in the user's lock folder: ~/.norvane-locks, else\n"
    "/run/user/<uid>/norvane-locks, else <root>/.norvane-locks), and a second run is refused,\n"
    "not made to wait.\n";

int Usage(const char* szWhy) {
  std::fprintf(stderr, "mfd_files: %s\n%s", szWhy, kUsage);
  return 2;
}

struct stOptions {
  int iGeneration = 0;  // 0 unset, 2 default, 3, 4
  std::string sDump, sPrefix;
  bool abOutputs[Out::kOutputs] = {true, true, true, true, true, true};
  int32_t iCotepeType = 2;
  int32_t bLater = 0;
  int32_t iSpedProfile = 1024;
  bool bSpedData = false;
  std::string asSpedData[5];  // the texts of KORVA_Config_Dados_SPED
  // Without a range, every day of the dump: day numbers are at most 65535.
  int32_t iStart = 0, iEnd = std::numeric_limits<int32_t>::max(), iKind = 0;
  bool bDates = false;
  std::string sRangeFrom, sRangeTo;  // the range as given, for the Ato COTEPE's period
  bool bHelp = false, bVersion = false;
  std::string sError;
};

bool bNumber(const char* sz, int32_t iMin, int32_t iMax, int32_t& iOut) {
  char* pEnd = nullptr;
  errno = 0;
  const long l = std::strtol(sz, &pEnd, 10);
  if (errno != 0 || pEnd == sz || *pEnd != '\0' || l < iMin || l > iMax) return false;
  iOut = static_cast<int32_t>(l);
  return true;
}

// A calendar date: the day number must give the same text back.
bool bDate(const char* sz, int32_t& iDay) {
  if (std::strlen(sz) != 8 || std::strspn(sz, "0123456789") != 8) return false;
  iDay = norvane::iDateToDayNumber(sz);
  char szBack[9] = "";
  norvane::vDayNumberToDate(iDay, szBack, sizeof szBack);
  return iDay >= 0 && std::strcmp(szBack, sz) == 0;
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

// False with o.sError on a wrong command line.
bool bParse(int argc, char** argv, stOptions& o) {
  auto wrong = [&](const std::string& sWhy) {
    o.sError = sWhy;
    return false;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--help") {
      o.bHelp = true;
      return true;
    } else if (a == "--version") {
      o.bVersion = true;
      return true;
    } else if (a == "--later") {
      o.bLater = 1;
    } else if (a == "--gen") {
      if ((v = next()) == nullptr) return wrong("--gen needs default, 3 or 4");
      if (std::strcmp(v, "default") == 0) {
        o.iGeneration = 2;
      } else if (std::strcmp(v, "3") == 0) {
        o.iGeneration = 3;
      } else if (std::strcmp(v, "4") == 0) {
        o.iGeneration = 4;
      } else {
        return wrong("unknown generation " + std::string(v));
      }
    } else if (a == "--dump" || a == "--prefix" || a == "--outputs") {
      if ((v = next()) == nullptr || *v == '\0') return wrong(a + " needs a value");
      if (a == "--dump") o.sDump = v;
      if (a == "--prefix") o.sPrefix = v;
      if (a == "--outputs" && !bOutputs(v, o.abOutputs)) return wrong("unknown output in " + std::string(v));
    } else if (a == "--cotepe-type") {
      if ((v = next()) == nullptr || !bNumber(v, 2, 4, o.iCotepeType)) return wrong("--cotepe-type needs 2, 3 or 4");
    } else if (a == "--sped") {
      if ((v = next()) == nullptr || !bNumber(v, 256, 1024, o.iSpedProfile) || o.iSpedProfile % 256 != 0) {
        return wrong("--sped needs 256, 512, 768 or 1024");
      }
    } else if (a == "--sped-data") {
      for (std::string& sValue : o.asSpedData) {
        if ((v = next()) == nullptr) return wrong("--sped-data needs five values");
        sValue = v;
      }
      o.bSpedData = true;
    } else if (a == "--dates" || a == "--crz" || a == "--coo") {
      const char* szFrom = next();
      const char* szTo = next();
      if (szFrom == nullptr || szTo == nullptr) return wrong(a + " needs two values");
      o.sRangeFrom = szFrom;
      o.sRangeTo = szTo;
      if (a == "--dates") {
        o.iKind = 0;
        o.bDates = true;
        if (!bDate(szFrom, o.iStart) || !bDate(szTo, o.iEnd)) return wrong("--dates needs two dates DDMMYYYY");
      } else {
        o.iKind = a == "--crz" ? 1 : 2;
        o.bDates = false;
        const int32_t iMax = a == "--crz" ? 9999 : 999999;
        if (!bNumber(szFrom, 0, iMax, o.iStart) || !bNumber(szTo, 0, iMax, o.iEnd)) {
          return wrong(a + " needs two numbers from 0 to " + std::to_string(iMax));
        }
      }
      if (o.iStart > o.iEnd) return wrong(a + ": the first value is after the second");
    } else {
      return wrong("unknown argument " + a);
    }
  }
  if (o.iGeneration == 0 || o.sDump.empty() || o.sPrefix.empty()) {
    return wrong("--gen, --dump and --prefix are required");
  }
  // Sintegra and SPED are made by day: a range of reductions or documents would cut a day's
  // registers from the day that holds them, so the library refuses it too.
  if (o.iKind != 0 && (o.abOutputs[Out::kOutSintegra] || o.abOutputs[Out::kOutSped])) {
    return wrong("--crz and --coo make no Sintegra or SPED file (only --dates or the whole dump do): "
                 "leave sintegra and sped out of --outputs");
  }
  // The library makes no Ato COTEPE file of any kind, the PAF-ECF one among them, over a range
  // of documents.
  if (o.iKind == 2 && (o.abOutputs[Out::kOutCotepe] || o.abOutputs[Out::kOutPaf])) {
    return wrong("--coo makes no Ato COTEPE or PAF-ECF file (only --dates, --crz or the whole dump do), "
                 "as the library refuses them: leave cotepe and paf out of --outputs");
  }
  return true;
}

// The library takes a path that does not begin with "/" as one under its root: the tool's
// paths are the working folder's.
// Why the walk of the dump's name refused it.
const char* DumpRefusal(norvane::eCallerFileFault eFault) {
  switch (eFault) {
    case norvane::eCallerFileFault::kMissing: return "nothing at the name or on the way to it";
    case norvane::eCallerFileFault::kLinkAtName: return "a link at the dump's own name";
    case norvane::eCallerFileFault::kNotRegular: return "not a regular file (a folder, a FIFO, a device or a socket)";
    case norvane::eCallerFileFault::kNotAFolderOnWay: return "a name on the way is not a folder";
    case norvane::eCallerFileFault::kOthersFileInShared:
      return "another user's file in a folder others may write";
    case norvane::eCallerFileFault::kOthersFolderOnWay:
      return "another user's folder or link on the way, in a folder others may write";
    case norvane::eCallerFileFault::kOthersLinkOnWay: return "a link on the way that is neither the user's nor root's";
    case norvane::eCallerFileFault::kNotOpened:
    case norvane::eCallerFileFault::kNone: break;
  }
  return "it cannot be opened";
}

std::string FromWorkingFolder(const std::string& sPath) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(sPath, ec);
  return ec ? sPath : absolute.string();
}

// The folder of the prefix, with its separator.
std::string FolderOf(const std::string& sPrefix) {
  const size_t n = sPrefix.find_last_of('/');
  return n == std::string::npos ? std::string() : sPrefix.substr(0, n + 1);
}

std::string BaseOf(const std::string& sPrefix) { return sPrefix.substr(FolderOf(sPrefix).size()); }

// Every name of the run fits, the final ones and the temporary ones the writers give beside
// them, so the run never stops half-way on a name too long: false with the reason otherwise.
bool bNamesFit(const stOptions& o, std::string& sWhy) {
  const std::string sFolder = FolderOf(o.sPrefix);
  long lNameMax = pathconf(sFolder.c_str(), _PC_NAME_MAX);
  if (lNameMax <= 0) lNameMax = NAME_MAX;
  for (int i = 0; i < Out::kOutputs; ++i) {
    if (!o.abOutputs[i]) continue;
    const std::string sFinal = Out::OutputName(o.sPrefix.c_str(), static_cast<Out::eOutput>(i));
    // The temporary names beside an output: "<output>.<12 hex digits><suffix>".
    const size_t nSiblingTail = norvane::kSiblingExtra;
    if (sFinal.empty() || sFinal.size() + nSiblingTail > Out::kNameLimit) {
      sWhy = "passes " + std::to_string(Out::kNameLimit) + " characters";
      return false;
    }
    if (BaseOf(sFinal).size() + nSiblingTail > static_cast<size_t>(lNameMax)) {
      sWhy = "passes the folder's " + std::to_string(lNameMax) + " characters of a name";
      return false;
    }
  }
  return true;
}

// Reads nothing but the days: the first and last movement day of a dump read whole (Sintegra
// is made of dates only, so no other range asks for them).
class CDumpDays : public norvane::IMfdFanOut {
 public:
  explicit CDumpDays(const stOptions& o) : m_o(o) {}
  int iGetRange(int32_t& iStart, int32_t& iEnd, int32_t& iKind) override {
    iStart = m_o.iStart;
    iEnd = m_o.iEnd;
    iKind = m_o.iKind;
    return 0;
  }
  void CtpTrackPeriod(int32_t iDay, const char*, int32_t) override {
    if (m_o.iKind == 0) Take(iDay);
  }
  void Sin60M(int32_t iDay, int32_t, int32_t, int32_t, int32_t, int64_t, int64_t) override { Take(iDay); }
  bool bAny() const { return m_iFirst >= 0; }
  int32_t iFirst() const { return m_iFirst; }
  int32_t iLast() const { return m_iLast; }

 private:
  void Take(int32_t iDay) {
    if (iDay < 0) return;
    if (m_iFirst < 0 || iDay < m_iFirst) m_iFirst = iDay;
    if (iDay > m_iLast) m_iLast = iDay;
  }
  const stOptions& m_o;
  int32_t m_iFirst = -1, m_iLast = -1;
};

int iRunDump(int iGeneration, norvane::IMfdFanOut* pFanOut, const char* szDump, uint8_t bFlag,
             norvane::stMfdRunStatus* pStatus) {
  return iGeneration == 4   ? norvane::CMfdReader4::iRun(pFanOut, szDump, bFlag, pStatus)
         : iGeneration == 3 ? norvane::CMfdReader3::iRun(pFanOut, szDump, bFlag, pStatus)
                            : norvane::CMfdReader::iRun(pFanOut, szDump, bFlag, pStatus);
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
    case norvane::eMfdRunResult::kDayTrailerMismatch: return "day trailer mismatch";
    case norvane::eMfdRunResult::kRangeNotReached:
      std::snprintf(szBuffer, nSize, "range not reached: documents stop at COO %06d, short of the header's last COO %06d",
                    status.iReachedCoo, status.iRangeLastCoo);
      return szBuffer;
  }
  return "unknown";
}

// The library identifies a day file of the cache ("SF" at its start) only in the default
// generation's form, "SFD", and reads it as that generation's: every other day file, and that one
// under another generation, is refused here as the library refuses it.
bool bDayFile(std::string_view head) { return head.starts_with("SF"); }
bool bDayFileRefused(std::string_view head, int iGeneration) {
  return bDayFile(head) && (iGeneration != 2 || !head.starts_with("SFD"));
}

// The export reads a default-generation range download's serial number before its run and
// refuses (0x0B08) a dump whose serial cannot name the ECF's folder: unreadable, empty (a range
// with no document), past 20 characters, or holding a character other than a letter, a digit or
// a blank. The tool refuses the same dumps.
bool bSerialNamesFolder(const char* szDump, std::string& sSerial) {
  char szSerial[64] = {};
  if (norvane::CMfdReader::iReadSerial(szDump, szSerial, sizeof szSerial) != 0) return false;
  sSerial = szSerial;
  if (sSerial.empty() || sSerial.size() > 20) return false;
  return std::all_of(sSerial.begin(), sSerial.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ';
  });
}

bool bRunWhole(const norvane::stMfdRunStatus& status) {
  return status.eResult == norvane::eMfdRunResult::kCompleted && !status.bReadFailed;
}

}  // namespace

int iMfdFilesMain(int argc, char** argv) {
  stOptions o;
  if (!bParse(argc, argv, o)) return Usage(o.sError.c_str());
  if (o.bHelp) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (o.bVersion) {
    std::printf("mfd_files (norvane) %s\n", norvane::kVersionText);
    return 0;
  }
  o.sDump = FromWorkingFolder(o.sDump);
  o.sPrefix = FromWorkingFolder(o.sPrefix);
  // Nothing is made from a dump that cannot be read.
  char acHead[3] = {};
  size_t nHead = 0;
  // Judged in the library's own spelling, the one its reads use ("//" collapsed, "\" a
  // separator), by the walk the library gives a caller's name; every later read of the name
  // reaches the file held here.
  errno = 0;
  norvane::eCallerFileFault eFault = norvane::eCallerFileFault::kNone;
  norvane::CCallerFileHold hold;
  const std::string sDumpHost = norvane::HostPath(o.sDump);
  if (std::unique_ptr<norvane::CRawFile> pDump = norvane::OpenCallerFile(sDumpHost, norvane::kOpenRead, eFault)) {
    const int64_t llHead = pDump->ReadAt(acHead, sizeof acHead, 0);
    nHead = llHead > 0 ? static_cast<size_t>(llHead) : 0;
    hold.Keep(sDumpHost, std::move(pDump));
  } else {
    std::fprintf(stderr, "mfd_files: cannot read the dump %s: %s; nothing made\n", o.sDump.c_str(),
                 eFault == norvane::eCallerFileFault::kNotOpened && errno != 0 ? std::strerror(errno)
                                                                                : DumpRefusal(eFault));
    return 1;
  }
  if (bDayFileRefused(std::string_view(acHead, nHead), o.iGeneration)) {
    std::fprintf(stderr,
                 "mfd_files: the dump %s is a day file of the cache (\"SF\" at its start): the library reads "
                 "one only in the default generation's form (\"SFD\", --gen default); nothing made\n",
                 o.sDump.c_str());
    return 1;
  }
  // The library reads the day trailer by its labels before the run: a day file without it
  // is not one it reads.
  if (bDayFile(std::string_view(acHead, nHead)) &&
      norvane::CMfdSpreadCache::iReadDayTrailer(o.sDump.c_str(), nullptr, nullptr, nullptr) != 0) {
    std::fprintf(stderr,
                 "mfd_files: the dump %s is a day file of the cache whose day trailer cannot be read (\"GT\", "
                 "\"COUNTERS\" and \"DATETIME\" in its last 134 bytes), as the library refuses it; nothing "
                 "made\n",
                 o.sDump.c_str());
    return 1;
  }
  if (o.iGeneration == 2 && std::string_view(acHead, nHead) == "MFD") {
    std::string sSerial;
    if (!bSerialNamesFolder(o.sDump.c_str(), sSerial)) {
      std::fprintf(stderr,
                   "mfd_files: the dump %s gives no serial number that names a folder (%zu characters), "
                   "as the library refuses it; nothing made\n",
                   o.sDump.c_str(), sSerial.size());
      return 1;
    }
  }
  const std::string sFolder = FolderOf(o.sPrefix);
  if (!norvane::Env()->IsFolder(sFolder)) {
    std::fprintf(stderr, "mfd_files: the folder of the prefix %s does not exist\n", o.sPrefix.c_str());
    return 1;
  }
  std::string sWhy;
  if (!bNamesFit(o, sWhy)) {
    std::fprintf(stderr, "mfd_files: a file name of the prefix %s %s; nothing made\n", o.sPrefix.c_str(),
                 sWhy.c_str());
    return 1;
  }
  // The library as it is at load: its settings, its data folder, its log and SPED values.
  norvane::CNorvaneApp app;
  if (o.bSpedData) {
    const std::string* as = o.asSpedData;
    norvane::iStoreSpedData(app, as[0].c_str(), as[1].c_str(), as[2].c_str(), as[3].c_str(), as[4].c_str());
  }
  // The records carry the COO unless the range is one of reductions.
  const uint8_t bFlag = o.iKind == 1 ? 0 : 1;
  const char* szDump = o.sDump.c_str();

  // The Sintegra period: the dates asked, else the days of the dump the range takes in.
  char szPeriodStart[9] = "", szPeriodEnd[9] = "";
  if (o.abOutputs[Out::kOutSintegra]) {
    int32_t iFirst = o.iStart, iLast = o.iEnd;
    bool bKnown = o.bDates;
    if (!bKnown) {
      CDumpDays days(o);
      norvane::stMfdRunStatus probe;
      // The run proper reports what it cannot read; this pass touches no file beside the dump.
      norvane::CMutedDumpReports muted;
      iRunDump(o.iGeneration, &days, szDump, bFlag, &probe);
      bKnown = days.bAny();
      iFirst = days.iFirst();
      iLast = days.iLast();
    }
    if (bKnown) {
      norvane::vDayNumberToDate(iFirst, szPeriodStart, sizeof szPeriodStart);
      norvane::vDayNumberToDate(iLast, szPeriodEnd, sizeof szPeriodEnd);
    } else {
      std::fprintf(stderr, "mfd_files: no movement day of the range in the dump: the Sintegra record 10 has no period\n");
    }
  }

  // Two runs that would write the same files, of this tool or of the library, from any root:
  // the second is refused, never interleaved. The lock is the library's own, in the user's lock
  // folder.
  const std::unique_ptr<norvane::CFileLock> pOutputsLock = norvane::LockOutputPrefix("", o.sPrefix);
  if (!pOutputsLock) {
    const auto* pPosix = dynamic_cast<const norvane::CPosixEnv*>(norvane::Env());
    std::fprintf(stderr, "mfd_files: the files of %s are being made by another run (or its lock in %s cannot be made); nothing made\n",
                 o.sPrefix.c_str(), pPosix ? pPosix->UserLockFolder().c_str() : "the user's lock folder");
    return 1;
  }
  // A dead run's working files beside the final names (a killed run of the library or of an
  // earlier tool): this run holds the prefix's lock, so no live run owns one.
  Out::RemoveLeftovers(o.sPrefix.c_str());
  // The writers' working files live in a folder of this run (declared before the generator, so
  // the folder goes after the writers closed their files); the outputs wait, finished, under
  // their temporary names beside the final ones and are named together, as the library names
  // a run's set, only when the whole run succeeded.
  norvane::CRunFolder work;
  if (!work.bCreate(sFolder, norvane::kToolRunFolderPrefix, &Out::bIsWorkingFileName)) {
    std::fprintf(stderr, "mfd_files: no working folder could be made beside %s; nothing made\n", o.sPrefix.c_str());
    return 1;
  }
  norvane::COutputSet outputs;
  Out g(o.iGeneration);
  g.iSetRange(o.iStart, o.iEnd, o.iKind);
  // The dump is whole, whatever the generation: the dates asked gate every record.
  g.SetAllDates(0);
  if (o.abOutputs[Out::kOutCotepe]) g.iSetCotepeType(o.iCotepeType);
  g.CtpSetExtendedLayout(o.bLater);
  g.iSetPafEnabled(o.abOutputs[Out::kOutPaf] ? 1 : 0);
  if (o.abOutputs[Out::kOutMirror]) g.iSetMirrorMask(0xFF);
  g.iSetXmlMask(o.abOutputs[Out::kOutXml] ? 0x8000 : 0xFFFF);
  g.iSetSintegraSpedMask((o.abOutputs[Out::kOutSintegra] ? 0x7F : 0) |
                         (o.abOutputs[Out::kOutSped] ? o.iSpedProfile : 0));
  norvane::stMfdRunStatus status;
  int iRun = 1, iClose = 1;
  {
    norvane::COutputSet::CStaging staging(outputs);
    if (g.iOpenOutputs(o.sPrefix.c_str(), work.Path().c_str()) != 0) {
      std::fprintf(stderr, "mfd_files: the prefix %s is too long for the file names; nothing made\n", o.sPrefix.c_str());
      return 1;
    }
    g.SinSetHeader({"", "", "", "", "", "", "", "", "", "", "", szPeriodStart, szPeriodEnd});
    const norvane::stSpedConfig& sped = norvane::SpedConfig();
    g.SpedSetConfig(sped.iValue1, sped.iValue2, sped.iValue3, sped.iValue4, sped.szState);
    iRun = iRunDump(o.iGeneration, &g, szDump, bFlag, &status);
    // The files would stop where the dump stopped: none is kept.
    if (iRun != 0 || !bRunWhole(status)) g.SetDeleteOnClose();
    // The Ato COTEPE's E01 carries the range's period as the library's run gives it.
    std::string sFirst, sLast;
    if (o.bDates || o.iKind == 1) norvane::CotepePeriodTexts(o.sRangeFrom, o.sRangeTo, o.iKind == 1, sFirst, sLast);
    iClose = g.iCloseOutputs(o.sPrefix.c_str(), sFirst.c_str(), sLast.c_str());
  }
  const bool bWhole = iRun == 0 && bRunWhole(status);
  char szStatus[96];
  std::printf("run: %s\n", StatusText(status, szStatus, sizeof szStatus));
  if (!bWhole) {
    std::printf("files: none made: the run did not read the whole dump\n");
    return 1;
  }
  bool bAllFinished = iClose == 0;
  for (int i = 0; i < Out::kOutputs && bAllFinished; ++i) {
    const auto output = static_cast<Out::eOutput>(i);
    if (o.abOutputs[i] && outputs.TempOf(Out::OutputName(o.sPrefix.c_str(), output)).empty()) bAllFinished = false;
  }
  if (!bAllFinished) {
    std::fprintf(stderr, "mfd_files: a file could not be finished (see the library's log); nothing made\n");
    std::printf("files: none made: not every file was finished\n");
    return 1;
  }
  std::vector<std::pair<std::string, uint64_t>> published;
  norvane::CWriterStatus naming;
  if (!outputs.bPublish(naming, &published)) {
    std::fprintf(stderr, "mfd_files: the files could not take their final names (%s); the earlier files stay\n",
                 naming.FirstFailure().c_str());
    std::printf("files: none made: the files could not be named\n");
    return 1;
  }
  for (const auto& [sName, qwInode] : published) std::printf("file: %s\n", sName.c_str());
  std::printf("files: complete\n");
  return 0;
}

// A test builds this file with NORVANE_MFD_FILES_NO_MAIN and runs iMfdFilesMain in its own
// environment.
#ifndef NORVANE_MFD_FILES_NO_MAIN
int main(int argc, char** argv) { return iMfdFilesMain(argc, argv); }
#endif
