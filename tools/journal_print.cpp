// Prints a journal file: its header, its current document, its records in walk order, its
// keyed totals and, given the mask file, whether the tag file beside it holds.
//
//   journal_print <journal file> [<mask file>]
//
// The files are only read. A relative path is taken from the working folder.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "journal/journal_listing.h"

namespace {

std::string Absolute(const char* szPath) {
  std::string sPath = szPath;
  if (sPath.empty() || sPath[0] == '/') return sPath;
  char szCwd[4096];
  if (getcwd(szCwd, sizeof szCwd) == nullptr) return sPath;
  return std::string(szCwd) + "/" + sPath;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s <journal file> [<mask file>]\n", argv[0]);
    return 2;
  }
  const std::string sListing =
      norvane::JournalListing(Absolute(argv[1]), argc == 3 ? Absolute(argv[2]) : "");
  std::fwrite(sListing.data(), 1, sListing.size(), stdout);
  return sListing.find("== Header") == std::string::npos ? 1 : 0;
}
