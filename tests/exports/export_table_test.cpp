// The export table as a whole: its names, its rows, the public header made from it and the
// families still waiting for their operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "exports/export_docs_rows.h"
#include "exports/export_table_rows.h"
#include "support/build_paths.h"

namespace norvane::test {

namespace NORVANE_UNITY_ID {

// The two counts are checked only as a sum, 680 + 357 = 1037 names, so adding or removing an
// exported name in the table means changing one of them too.
constexpr size_t kClassicNames = 680;
constexpr size_t kQrtNames = 357;  // the newer command set's family

#define NV_FIRST_(first, ...) first
// A row's names arrive as one parenthesised argument. Set after NV_FIRST_, that list becomes its
// argument list, so (KORVA_A, KORVA_B) yields KORVA_A.
#define NV_FIRST(list) NV_FIRST_ list

// The note is optional: the empty literal joins with the note's literal when there is one and
// stands alone when there is none, so szSectionNote is never null.
#define SECTION(title, ...) \
  stTableRow{.bSection = true, .szSectionTitle = title, .szSectionNote = "" __VA_ARGS__},
// Arguments taken with # are kept as written, unexpanded, while logged and sizes are expanded and
// must come out as string literals. The designated initializers have to follow the order of the
// fields in stTableRow. Taking the first name's address makes the build fail if that function is
// not declared and linked.
#define FAMILY(names, logged, frame, params, arguments, result, emptied, operation, sizes) \
  stTableRow{.szNames = #names,                                                            \
             .szLogged = logged,                                                           \
             .szFrame = #frame,                                                            \
             .szParams = #params,                                                          \
             .szArguments = #arguments,                                                    \
             .szResult = #result,                                                          \
             .szSizes = sizes,                                                             \
             .szOperation = #operation,                                                    \
             .pfnFirst = reinterpret_cast<void*>(&NV_FIRST(names))},
#define SIZES(text) text
#define NO_SIZES ""

// FamilyRows() hands out pointers into this vector; it is const, so they stay valid for the whole
// run.
const std::vector<stTableRow> kRows = {
#include "frame/exports/export_table.def"
};

#undef SECTION
#undef FAMILY
#undef SIZES
#undef NO_SIZES

// Binary mode keeps line ends as they are, which the exact comparison of the header relies on. A
// file that cannot be opened gives an empty string.
std::string ReadText(const std::string& sPath) {
  std::ifstream file(sPath, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The output buffers of a parameter list: the names of its non-const pointer texts and bytes.
std::vector<std::string> OutputBuffers(const std::string& sParams) {
  std::vector<std::string> names;
  // The type must directly follow the start, a parenthesis or a comma, so a const text does not
  // match: "(const char* szA, char* szB, unsigned char* pbC)" gives szB and pbC. Pointers to other
  // types, such as int*, are left out.
  std::regex pattern(R"((?:^|[(,]) *(?:unsigned )?char\* (\w+))");
  for (std::sregex_iterator it(sParams.begin(), sParams.end(), pattern), end; it != end; ++it) {
    names.push_back((*it)[1]);
  }
  return names;
}

}  // namespace

// The functions the rows' header declares read this file's own table and helpers.
using namespace NORVANE_UNITY_ID;

std::vector<std::string> stTableRow::Names() const {
  std::vector<std::string> names;
  std::string sList(szNames);
  std::string sName;
  // A name is stored when its comma or closing parenthesis is reached, so the list must end with
  // one; the empty check keeps "()" from giving a nameless entry.
  for (char c : sList) {
    if (c == '(' || c == ' ') continue;
    if (c == ',' || c == ')') {
      if (!sName.empty()) names.push_back(sName);
      sName.clear();
    } else {
      sName += c;
    }
  }
  return names;
}

const std::vector<stTableRow>& TableRows() { return kRows; }

std::vector<const stTableRow*> FamilyRows() {
  std::vector<const stTableRow*> rows;
  for (const stTableRow& row : kRows) {
    if (!row.bSection) rows.push_back(&row);
  }
  return rows;
}

std::vector<std::string> ExportedNames() {
  std::vector<std::string> names;
  for (const stTableRow* pRow : FamilyRows()) {
    for (const std::string& sName : pRow->Names()) names.push_back(sName);
  }
  return names;
}

bool bFrameLogsName(const std::string& sFrame) {
  // Frames are listed by exception: a frame kind not named here counts as one that logs.
  static const std::set<std::string> kSilent = {"SilentFrame", "DirectFrame",
                                                "LinkLogOffSilentFrame"};
  return kSilent.count(sFrame) == 0;
}

std::string HeaderDeclarations() {
  std::vector<const stFamilyDoc*> docs = FamilyDocs();
  std::string sText = NotesComment();
  // Counts family rows alone, since FamilyDocs() leaves the notes out and section rows have no
  // entry there.
  size_t nFamily = 0;
  bool bInSection = false;
  for (const stTableRow& row : kRows) {
    if (row.bSection) {
      if (bInSection) sText += SectionClosing();
      sText += SectionOpening(row);
      bInSection = true;
      continue;
    }
    const std::vector<std::string> names = row.Names();
    sText += "\n";
    // A family the reference does not describe yet keeps a bare declaration; its test says so.
    const stFamilyDoc* pDoc = nFamily < docs.size() ? docs[nFamily] : nullptr;
    ++nFamily;
    // Rows are paired by position and then checked by name. A family missing from the middle of
    // the reference therefore shifts every later pair, and those families lose their comments as
    // well.
    if (pDoc != nullptr && names[0] != pDoc->szName) pDoc = nullptr;
    for (size_t i = 0; i < names.size(); ++i) {
      if (pDoc != nullptr) sText += i == 0 ? FamilyComment(row, *pDoc) : AliasComment(names[0]);
      sText += "int " + names[i] + row.szParams + ";\n";
    }
  }
  if (bInSection) sText += SectionClosing();
  return sText;
}

namespace NORVANE_UNITY_ID {

TEST(ExportTable, ListsEveryNameOnceUnderTheExportedPrefixes) {
  std::vector<std::string> names = ExportedNames();
  EXPECT_EQ(names.size(), kClassicNames + kQrtNames);
  std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size()) << "a name stands in two rows";
  std::regex exported("^(KORVA|_KORVA_|CKORVA_).*");
  for (const std::string& sName : names) {
    EXPECT_TRUE(std::regex_match(sName, exported)) << sName << " is outside the version script";
  }
  // Names that differ only in case are distinct symbols.
  EXPECT_TRUE(unique.count("KORVA_Serial_Abrir_PortaEx") && unique.count("KORVA_Serial_Abrir_PortaEX"));
  EXPECT_TRUE(unique.count("KORVA_RelatorioFiscal_RZEx") && unique.count("KORVA_RelatorioFiscal_RZEX"));
}

TEST(ExportTable, EveryFamilyThatLogsNamesItselfByItsCanonicalName) {
  // Two families log the name of another: their canonical name is not exported under them.
  const std::set<std::string> kBorrowedNames = {"KORVA_Separar_AtoCOTEPE_EX",
                                                "KORVA_Obter_Valor_Registro"};
  for (const stTableRow* pRow : FamilyRows()) {
    std::string sLogged = pRow->szLogged;
    std::vector<std::string> names = pRow->Names();
    ASSERT_FALSE(names.empty());
    // Holds both ways: a logging frame needs a name to log, and a silent one must leave it empty.
    EXPECT_EQ(!sLogged.empty(), bFrameLogsName(pRow->szFrame)) << names[0];
    if (sLogged.empty()) continue;
    // The exemption covers only a family that borrows one of these names; the family that owns it
    // still goes on to the check below.
    if (kBorrowedNames.count(sLogged) != 0 && sLogged != names[0]) continue;
    EXPECT_EQ(sLogged, names[0]) << "the canonical name goes first";
  }
}

TEST(ExportTable, GivesTheSizeOfEveryOutputBuffer) {
  for (const stTableRow* pRow : FamilyRows()) {
    std::string sSizes = pRow->szSizes;
    for (const std::string& sOutput : OutputBuffers(pRow->szParams)) {
      EXPECT_NE(sSizes.find(sOutput), std::string::npos)
          << pRow->Names()[0] << " documents no size for " << sOutput;
    }
  }
}

TEST(ExportTable, PublicHeaderDeclaresWhatTheTableHolds) {
  const std::string sHeaderPath = SourcePath("include/norvane.h");
  std::string sHeader = ReadText(sHeaderPath);
  const std::string kOpen = "#ifdef __cplusplus\nextern \"C\" {\n#endif\n";
  // The leading newline is part of the marker. The generated text ends with its own newline, so
  // the header needs a blank line before the closing #ifdef.
  const std::string kClose = "\n#ifdef __cplusplus\n}\n#endif\n";
  size_t nBegin = sHeader.find(kOpen);
  size_t nEnd = sHeader.rfind(kClose);
  ASSERT_NE(nBegin, std::string::npos);
  ASSERT_NE(nEnd, std::string::npos);
  // Moved past the marker only after the checks above, because adding to npos would wrap to a
  // small, valid-looking offset.
  nBegin += kOpen.size();
  std::string sExpected = HeaderDeclarations();
  // Were the closing marker to stand before the opening one, the unsigned length would wrap and
  // take the rest of the file; an empty text makes the comparison fail instead.
  std::string sActual = nBegin <= nEnd ? sHeader.substr(nBegin, nEnd - nBegin) : "";
  if (sActual != sExpected) {
    const std::string sOut = BinaryPath("norvane_h_declarations.expected");
    std::ofstream(sOut, std::ios::binary) << sExpected;
    FAIL() << "include/norvane.h differs from the table; the declarations it should hold are in "
           << sOut;
  }
}

}  // namespace
}  // namespace norvane::test
