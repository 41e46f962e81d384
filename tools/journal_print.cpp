// Prints a journal file: its header, its current document, its records in walk order, its
// keyed totals and, given the mask file, whether the tag file beside it holds.
//
//   journal_print <journal file> [<mask file>]
//   journal_print --help | --version
//
// The files are only read. A relative path is taken from the working folder.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "frame/version.h"
#include "journal/journal_listing.h"

namespace {

std::string Absolute(const char* szPath) {
  std::string sPath = szPath;
  if (sPath.empty() || sPath[0] == '/') return sPath;
  char szCwd[4096];
  if (getcwd(szCwd, sizeof szCwd) == nullptr) return sPath;
  return std::string(szCwd) + "/" + sPath;
}

constexpr const char kUsage[] =
    "usage: journal_print <journal file> [<mask file>]\n"
    "       journal_print --help | --version\n"
    "Prints a fiscal journal of the library (temp_ctp.dat in a printer's Temp folder): its\n"
    "header, its current document, its records in walk order and its keyed totals. Given the\n"
    "mask file (<root>/keys/journal.mask), also whether the tag file beside the journal holds.\n"
    "The files are only read. Exit status 1 when the journal cannot be read.\n"
    "  --help     shows this text\n"
    "  --version  shows the version and exits\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("journal_print (norvane) %s\n", norvane::kVersionText);
    return 0;
  }
  if (argc < 2 || argc > 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string sListing =
      norvane::JournalListing(Absolute(argv[1]), argc == 3 ? Absolute(argv[2]) : "");
  std::fwrite(sListing.data(), 1, sListing.size(), stdout);
  return sListing.find("== Header") == std::string::npos ? 1 : 0;
}
