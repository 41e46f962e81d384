// Checks a regulatory file against its register layouts and prints the findings, one a line.
// Exit 0 when there is none, 1 when there is any, 2 on a wrong command line.
//   regcheck --kind cotepe|paf|sintegra|sped|xml [--key PEM] [--split] FILE
#include <cstdio>
#include <cstring>
#include <string>

#include "support/regcheck/regcheck.h"

namespace {

int Usage() {
  fprintf(stderr, "usage: regcheck --kind cotepe|paf|sintegra|sped|xml [--key PEM] [--split] FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace norvane::regcheck;
  eKind kind = eKind::kCotepe;
  bool bKind = false;
  stOptions options;
  std::string sFile;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--kind") == 0 && i + 1 < argc) {
      if (!bKindFromName(argv[++i], &kind)) return Usage();
      bKind = true;
    } else if (strcmp(argv[i], "--key") == 0 && i + 1 < argc) {
      options.sPublicKeyPem = argv[++i];
    } else if (strcmp(argv[i], "--split") == 0) {
      options.bSplitFile = true;
    } else if (argv[i][0] == '-' && argv[i][1] != 0) {
      return Usage();
    } else if (sFile.empty()) {
      sFile = argv[i];
    } else {
      return Usage();
    }
  }
  if (!bKind || sFile.empty()) return Usage();
  stCheckResult result = CheckFile(kind, sFile, options);
  fputs(result.FindingsText().c_str(), stdout);
  if (result.bClean()) {
    printf("%s: %zu records, no finding%s\n", sFile.c_str(), result.records.size(),
           result.bEadVerified ? ", EAD verified" : "");
  }
  return result.bClean() ? 0 : 1;
}
