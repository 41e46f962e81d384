// The reference table (frame/exports/export_docs.def) read as data: one row per family, and the
// comments include/norvane.h carries, made from it.
#pragma once

#include <string>
#include <vector>

#include "exports/export_table_rows.h"

namespace norvane::test {

struct stParamDoc {
  const char* szName = "";
  const char* szText = "";
};

struct stFamilyDoc {
  bool bNote = false;
  const char* szAnchor = "";  // a note's page name
  const char* szTitle = "";
  const char* szName = "";     // the family's first exported name
  const char* szSummary = "";  // the note's text for a note
  std::vector<stParamDoc> params;
  const char* szResults = "";
  const char* szFailure = "";
};

// Every row of the reference table in its order, notes included.
const std::vector<stFamilyDoc>& DocRows();
// The family rows only.
std::vector<const stFamilyDoc*> FamilyDocs();

// The parameter names of a C parameter list: "(const char* szA, int iB)" gives szA, iB.
std::vector<std::string> ParamNames(const std::string& sParams);

// The comment of the notes, ahead of the first section.
std::string NotesComment();
// The comment on a family's first declaration, and the one on each of its other names.
std::string FamilyComment(const stTableRow& row, const stFamilyDoc& doc);
std::string AliasComment(const std::string& sFirstName);
// The comments that open and close a section of the header.
std::string SectionOpening(const stTableRow& row);
std::string SectionClosing();

}  // namespace norvane::test
