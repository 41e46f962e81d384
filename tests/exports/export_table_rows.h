// The export table read as data by the tests: one row per family (and per header section),
// with each family's first exported function for the calls.
#pragma once

#include <string>
#include <vector>

#include "norvane.h"

namespace norvane::test {

struct stTableRow {
  bool bSection = false;
  const char* szSectionTitle = "";
  const char* szSectionNote = "";  // the header's comment on the section, when it has one
  const char* szNames = "";    // "(KORVA_A, KORVA_B)"
  const char* szLogged = "";
  const char* szFrame = "";
  const char* szParams = "";   // "(const char* szA, int iB)"
  const char* szArguments = "";  // the table's column as written: "ARGS(...)", "NO_ARGS"
  const char* szResult = "";     // "RESULT(...)", ...
  const char* szSizes = "";
  const char* szOperation = "";  // "OP(...)"
  void* pfnFirst = nullptr;    // the family's first exported name, as linked

  std::vector<std::string> Names() const;
};

// Every row in the table's order.
const std::vector<stTableRow>& TableRows();
// The family rows only.
std::vector<const stTableRow*> FamilyRows();
// Every exported name in the table's order.
std::vector<std::string> ExportedNames();

// The frame kinds that write the "HLI" name line.
bool bFrameLogsName(const std::string& sFrame);

// The declarations of include/norvane.h between its extern "C" lines, as the table makes them.
std::string HeaderDeclarations();

}  // namespace norvane::test
