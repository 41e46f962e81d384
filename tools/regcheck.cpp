// Checks a regulatory file against its register layouts and prints the findings, one a line.
// Exit 0 when there is none, 1 when there is any, 2 on a wrong command line; --help tells
// every option.
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/version.h"
#include "support/regcheck/regcheck.h"

namespace {

// Goes to stderr after a complaint about the command line, and to stdout ahead of the longer text
// for --help.
constexpr char kUsage[] =
    "usage: regcheck --kind cotepe|paf|sintegra|sped|xml [--key PEM] [--split] FILE\n"
    "       regcheck --help | --version\n";

constexpr char kHelp[] =
    "Checks a regulatory file field by field against its register layouts, written apart from\n"
    "the library's writers, and prints each finding as FILE:LINE: REGISTER column N (FIELD):\n"
    "RULE. A clean file gives one line: FILE: N records, no finding.\n"
    "\n"
    "  --kind KIND  the file's kind (required): cotepe (Ato COTEPE 17/04), paf (PAF-ECF),\n"
    "               sintegra, sped (SPED block C) or xml (the XML coupon file)\n"
    "  --key PEM    a PEM file of an RSA public or private key: the file's last line must be\n"
    "               an EAD signature that verifies under it (checked by the openssl program);\n"
    "               without it an EAD line is checked for its form only\n"
    "  --split      the file is one output of the Ato COTEPE splitter: its E01 must name one\n"
    "               reduction (first CRZ equal to last) and one date (first equal to last)\n"
    "  --help       shows this text and exits\n"
    "  --version    shows the version and exits\n"
    "\n"
    "A relative FILE or PEM is taken from the working folder.\n"
    "Exit status: 0 when the file is clean (and its EAD verified, with --key); 1 when there is\n"
    "any finding, the file cannot be read, or --key was given and the file has no EAD line;\n"
    "2 for a wrong command line.\n";

// Gives back the exit status 2, so main can end with "return Usage(...)". It writes to stderr,
// which keeps stdout for findings.
int Usage(const std::string& sWhy) {
  fprintf(stderr, "regcheck: %s\n%s", sWhy.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace norvane::regcheck;
  // This first value only initialises the variable; bKind records whether --kind was given, and
  // the run stops before CheckFile if it was not.
  eKind kind = eKind::kCotepe;
  bool bKind = false;
  stOptions options;
  std::string sFile;
  // Arguments take effect from left to right: "--help" ends the run with 0 when reached, but a
  // wrong argument before it has already ended it with 2.
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--help") == 0) {
      fputs(kUsage, stdout);
      fputs(kHelp, stdout);
      return 0;
    } else if (strcmp(argv[i], "--version") == 0) {
      printf("regcheck (norvane) %s\n", norvane::kVersionText);
      return 0;
    } else if (strcmp(argv[i], "--kind") == 0) {
      if (i + 1 >= argc) return Usage("--kind needs a kind");
      // The ++i consumes the value, so the message names the rejected kind and the loop does not
      // read it again as a file name.
      if (!bKindFromName(argv[++i], &kind)) return Usage(std::string("unknown kind ") + argv[i]);
      bKind = true;
    } else if (strcmp(argv[i], "--key") == 0) {
      // An empty name is refused because an empty sPublicKeyPem means "no key" in the checks after
      // CheckFile.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return Usage("--key needs a PEM file");
      options.sPublicKeyPem = argv[++i];
    } else if (strcmp(argv[i], "--split") == 0) {
      options.bSplitFile = true;
    } else if (argv[i][0] == '-' && argv[i][1] != 0) {
      // A lone "-" does not come here; it is taken as the file name.
      return Usage(std::string("unknown option ") + argv[i]);
    } else if (sFile.empty()) {
      sFile = argv[i];
    } else {
      return Usage("one file at a time");
    }
  }
  if (!bKind) return Usage("--kind is required");
  if (sFile.empty()) return Usage("no file to check");
  stCheckResult result = CheckFile(kind, sFile, options);
  // With fputs, a percent sign in the findings is printed as it stands.
  fputs(result.FindingsText().c_str(), stdout);
  // A key asks for a signature: a file without one is not what was asked for.
  const bool bEadMissing = !options.sPublicKeyPem.empty() && !result.bHasEad;
  // Printed only when there are no findings, so that exit status 1 still comes with a reason. With
  // findings, those are the reason.
  if (bEadMissing && result.bClean()) {
    printf("%s: no EAD line to verify under %s\n", sFile.c_str(), options.sPublicKeyPem.c_str());
  }
  const bool bClean = result.bClean() && !bEadMissing;
  if (bClean) {
    printf("%s: %zu records, no finding%s\n", sFile.c_str(), result.records.size(),
           result.bEadVerified ? ", EAD verified" : "");
  }
  return bClean ? 0 : 1;
}
