// The reference table: a row for every family in the table's order, a summary, a text for every
// parameter, the results and the failure's status; and the comments the header makes of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

#include "exports/export_arguments.h"
#include "exports/fake_line_app_fixture.h"
#include "exports/export_docs_rows.h"
#include "frame/norvane_app.h"
#include "link/link_api.h"
#include "sim/link_harness.h"
#include "sim/sim_printer.h"
#include "support/build_paths.h"
#include "support/fake_serial.h"

namespace norvane::test {

namespace NORVANE_UNITY_ID {

#define NOTE(anchor, title, text)                                                          \
  stFamilyDoc{.bNote = true, .szAnchor = #anchor, .szTitle = title, .szName = "",          \
              .szSummary = text, .params = {}, .szResults = "", .szFailure = ""},
#define DOC(name, summary, param_texts, results, failure)                                \
  stFamilyDoc{.bNote = false, .szAnchor = "", .szTitle = "", .szName = #name,            \
              .szSummary = summary, .params = param_texts, .szResults = results,         \
              .szFailure = failure},
#define PARAMS(...) std::vector<stParamDoc>{__VA_ARGS__}
#define P(name, text) stParamDoc{#name, text}

const std::vector<stFamilyDoc> kDocRows = {
#include "frame/exports/export_docs.def"
};

#undef NOTE
#undef DOC
#undef PARAMS
#undef P

constexpr size_t kDocWidth = 100;

// What the comment may not hold as it is: the comment's end, and outside double quotes the
// characters the reference's tool reads as commands. Inside double quotes the tool reads no
// command and shows a backslash as it is, so a quoted text goes out unescaped ("%02x ", "\CF").
std::string DocEscaped(const std::string& sText) {
  std::string sOut;
  bool bQuoted = false;
  for (size_t i = 0; i < sText.size(); ++i) {
    const char c = sText[i];
    if (c == '*' && i + 1 < sText.size() && sText[i + 1] == '/') {
      sOut += "*\\/";
      ++i;
      continue;
    }
    if (c == '"') bQuoted = !bQuoted;
    if (!bQuoted && (c == '\\' || c == '@' || c == '<' || c == '>' || c == '&' || c == '%' ||
                     c == '#')) {
      sOut += '\\';
    }
    sOut += c;
  }
  return sOut;
}

std::string WithPeriod(const std::string& sText) {
  if (sText.empty() || sText.back() == '.' || sText.back() == ':') return sText;
  return sText + ".";
}

// The words of a text wrapped into comment lines: the first after sLead, the others after
// sIndent, each line starting " * ".
std::string DocWrapped(const std::string& sLead, const std::string& sText,
                       const std::string& sIndent) {
  std::string sOut;
  std::string sLine = " * " + sLead;
  bool bLineHasWord = false;
  std::istringstream words(sText);
  std::string sWord;
  while (words >> sWord) {
    if (bLineHasWord && sLine.size() + 1 + sWord.size() > kDocWidth) {
      sOut += sLine + "\n";
      sLine = " * " + sIndent;
      bLineHasWord = false;
    }
    if (bLineHasWord || (!sLine.empty() && sLine.back() != ' ')) sLine += " ";
    sLine += sWord;
    bLineHasWord = true;
  }
  while (!sLine.empty() && sLine.back() == ' ') sLine.pop_back();
  return sOut + sLine + "\n";
}

// Paragraphs are separated by a blank line in the text. A paragraph that starts with "|" is a
// table and one that starts with "~~~" an example: their lines stay as they are (an example
// unescaped, for the tool shows it as written).
std::string DocParagraphs(const std::string& sText) {
  std::string sOut;
  size_t nPos = 0;
  while (nPos <= sText.size()) {
    size_t nEnd = sText.find("\n\n", nPos);
    if (nEnd == std::string::npos) nEnd = sText.size();
    const std::string sParagraph = sText.substr(nPos, nEnd - nPos);
    if (!sOut.empty()) sOut += " *\n";
    if (sParagraph.rfind("|", 0) == 0 || sParagraph.rfind("~~~", 0) == 0) {
      const bool bExample = sParagraph[0] == '~';
      std::istringstream lines(sParagraph);
      std::string sLine;
      while (std::getline(lines, sLine)) {
        sOut += " * " + (bExample ? sLine : DocEscaped(sLine)) + "\n";
      }
    } else {
      sOut += DocWrapped("", WithPeriod(DocEscaped(sParagraph)), "");
    }
    nPos = nEnd + 2;
  }
  return sOut;
}

// A text under a lead ("@param[in] szA "): its first paragraph wrapped after the lead, any
// further paragraph (a table, a note) after a blank comment line, as DocParagraphs writes them.
std::string DocBlock(const std::string& sLead, const std::string& sText,
                     const std::string& sIndent) {
  const size_t nBreak = sText.find("\n\n");
  std::string sOut = DocWrapped(sLead, WithPeriod(DocEscaped(sText.substr(0, nBreak))), sIndent);
  if (nBreak != std::string::npos) sOut += " *\n" + DocParagraphs(sText.substr(nBreak + 2));
  return sOut;
}

// Where a parameter's value goes: a pointer the call writes through is an output.
const char* ParamDirection(const std::string& sParams, const std::string& sName) {
  const size_t nAt = sParams.find(" " + sName);
  const size_t nStart = sParams.find_last_of("(,", nAt) + 1;
  const std::string sType = sParams.substr(nStart, nAt - nStart);
  const bool bPointer = sType.find('*') != std::string::npos;
  const bool bInput = sType.find("const") != std::string::npos || sType.find("void") != std::string::npos;
  return bPointer && !bInput ? "[out]" : "[in]";
}

}  // namespace

// The comment writers the header test calls read this file's own table and helpers.
using namespace NORVANE_UNITY_ID;

const std::vector<stFamilyDoc>& DocRows() { return kDocRows; }

std::vector<const stFamilyDoc*> FamilyDocs() {
  std::vector<const stFamilyDoc*> docs;
  for (const stFamilyDoc& doc : kDocRows) {
    if (!doc.bNote) docs.push_back(&doc);
  }
  return docs;
}

std::vector<std::string> ParamNames(const std::string& sParams) {
  std::vector<std::string> names;
  std::string sList = sParams;
  if (sList.size() >= 2 && sList.front() == '(' && sList.back() == ')') {
    sList = sList.substr(1, sList.size() - 2);
  }
  std::istringstream parts(sList);
  std::string sPart;
  while (std::getline(parts, sPart, ',')) {
    size_t nEnd = sPart.find_last_not_of(" ");
    if (nEnd == std::string::npos) continue;
    size_t nStart = sPart.find_last_of(" *", nEnd);
    std::string sName = sPart.substr(nStart == std::string::npos ? 0 : nStart + 1,
                                     nEnd - (nStart == std::string::npos ? 0 : nStart + 1) + 1);
    if (sName == "void" && sPart.find('*') == std::string::npos) continue;
    names.push_back(sName);
  }
  return names;
}

std::string NotesComment() {
  std::string sText;
  for (const stFamilyDoc& doc : kDocRows) {
    if (!doc.bNote) continue;
    sText += std::string("\n/** @page ") + doc.szAnchor + " " + DocEscaped(doc.szTitle) + "\n *\n";
    sText += DocParagraphs(doc.szSummary) + " */\n";
  }
  return sText;
}

std::string FamilyComment(const stTableRow& row, const stFamilyDoc& doc) {
  // The summary opens the comment: its first line is one character longer than the others'.
  std::string sText = "/**" + DocWrapped(" ", WithPeriod(DocEscaped(doc.szSummary)), "").substr(3);
  sText += " *\n";
  for (const stParamDoc& param : doc.params) {
    const std::string sLead = std::string("@param") + ParamDirection(row.szParams, param.szName) +
                              " " + param.szName + " ";
    sText += DocBlock(sLead, param.szText, "    ");
  }
  sText += DocBlock("@return ", doc.szResults, "    ");
  sText += " * @par After a failure\n";
  sText += DocBlock("", doc.szFailure, "");
  if (row.szSizes[0] != '\0') {
    sText += " * @par Buffers\n";
    sText += DocWrapped("", WithPeriod(DocEscaped(row.szSizes)), "");
  }
  return sText + " */\n";
}

std::string AliasComment(const std::string& sFirstName) {
  return "/** Another name of " + sFirstName + "(), the same function.\n * @copydetails " +
         sFirstName + " */\n";
}

std::string SectionOpening(const stTableRow& row) {
  std::string sText = std::string("\n/** @name ") + DocEscaped(row.szSectionTitle) + "\n";
  if (row.szSectionNote[0] != '\0') {
    sText += " *\n" + DocWrapped("", WithPeriod(DocEscaped(row.szSectionNote)), "");
  }
  return sText + " */\n/** @{ */\n";
}

std::string SectionClosing() { return "\n/** @} */\n"; }

namespace NORVANE_UNITY_ID {

TEST(ExportDocs, EveryFamilyHasItsRowInTheTablesOrder) {
  std::vector<const stTableRow*> families = FamilyRows();
  std::vector<const stFamilyDoc*> docs = FamilyDocs();
  const size_t nRows = std::min(families.size(), docs.size());
  for (size_t i = 0; i < nRows; ++i) {
    ASSERT_EQ(families[i]->Names()[0], docs[i]->szName) << "row " << i + 1 << " of the reference";
  }
  EXPECT_EQ(docs.size(), families.size()) << "a family without a row, or a row without a family";
}

TEST(ExportDocs, EveryFamilyHasASummaryTheResultsAndTheFailuresStatus) {
  for (const stFamilyDoc* pDoc : FamilyDocs()) {
    EXPECT_STRNE(pDoc->szSummary, "") << pDoc->szName << " has no summary";
    EXPECT_EQ(std::string(pDoc->szSummary).find('\n'), std::string::npos)
        << pDoc->szName << ": the summary is one line";
    EXPECT_STRNE(pDoc->szResults, "") << pDoc->szName << " says nothing of its results";
    EXPECT_STRNE(pDoc->szFailure, "") << pDoc->szName << " says nothing of the status after a failure";
  }
}

TEST(ExportDocs, EveryParameterHasAText) {
  std::vector<const stTableRow*> families = FamilyRows();
  std::vector<const stFamilyDoc*> docs = FamilyDocs();
  ASSERT_EQ(docs.size(), families.size());
  for (size_t i = 0; i < families.size(); ++i) {
    std::vector<std::string> expected = ParamNames(families[i]->szParams);
    std::vector<std::string> documented;
    for (const stParamDoc& param : docs[i]->params) {
      documented.push_back(param.szName);
      EXPECT_STRNE(param.szText, "") << docs[i]->szName << ": " << param.szName << " has no text";
    }
    EXPECT_EQ(documented, expected) << docs[i]->szName << ": the parameters in the declaration's order";
  }
}

TEST(ExportDocs, NotesHaveADistinctPageEach) {
  std::set<std::string> anchors;
  for (const stFamilyDoc& doc : DocRows()) {
    if (!doc.bNote) continue;
    EXPECT_TRUE(anchors.insert(doc.szAnchor).second) << doc.szAnchor;
    EXPECT_STRNE(doc.szTitle, "");
    EXPECT_STRNE(doc.szSummary, "");
  }
  for (const char* szAnchor : {"error_model", "threads_and_processes", "file_locations"}) {
    EXPECT_EQ(anchors.count(szAnchor), 1u) << "the reference has no page " << szAnchor;
  }
}

TEST(ExportDocs, HeaderCommentsStayWithinTheHeadersWidth) {
  std::istringstream lines(HeaderDeclarations());
  std::string sLine;
  while (std::getline(lines, sLine)) {
    if (sLine.rfind("/*", 0) != 0 && sLine.rfind(" *", 0) != 0) continue;
    if (sLine.rfind(" * |", 0) == 0) continue;  // a table's row cannot be wrapped
    EXPECT_LE(sLine.size(), kDocWidth) << sLine;
  }
}

TEST(ExportDocs, ParameterNamesAreReadFromTheDeclaration) {
  struct stCase {
    const char* szParams;
    std::vector<std::string> names;
  };
  const stCase kCases[] = {
      {"(void)", {}},
      {"(int iOn)", {"iOn"}},
      {"(void* hWindow)", {"hWindow"}},
      {"(const char* szLine, char* szStatus, char* szReply)", {"szLine", "szStatus", "szReply"}},
      {"(unsigned short* pnLength, unsigned char* pbData)", {"pnLength", "pbData"}},
  };
  for (const stCase& test : kCases) {
    EXPECT_EQ(ParamNames(test.szParams), test.names) << test.szParams;
  }
}

TEST(ExportDocs, CommentsKeepTheirTextsInsideTheComment) {
  stTableRow row;
  row.szParams = "(const char* szFolder, char* szOut)";
  row.szSizes = "szOut: at least 5 bytes";
  stFamilyDoc doc;
  doc.szName = "KORVA_Example";
  doc.szSummary = "Reads */ a path such as \\CF\\Korva\\ at 100% <fast> & @once #1";
  doc.params = {{"szFolder", "folder"}, {"szOut", "receives it"}};
  doc.szResults = "0 or 1";
  doc.szFailure = "as before";
  const std::string sComment = FamilyComment(row, doc);
  EXPECT_EQ(sComment.find("*/"), sComment.size() - 3) << sComment;
  EXPECT_NE(sComment.find("\\\\CF\\\\Korva\\\\ at 100\\% \\<fast\\> \\& \\@once \\#1"),
            std::string::npos)
      << sComment;
  EXPECT_NE(sComment.find("@param[in] szFolder folder."), std::string::npos) << sComment;
  EXPECT_NE(sComment.find("@param[out] szOut receives it."), std::string::npos) << sComment;
  EXPECT_NE(sComment.find("@par Buffers\n * szOut: at least 5 bytes.\n"), std::string::npos)
      << sComment;
  std::istringstream lines(sComment);
  std::string sLine;
  while (std::getline(lines, sLine)) EXPECT_LE(sLine.size(), kDocWidth) << sLine;
}

// ---- Escapes the reference's tool would show ----

// The escapes of the comments that the reference's tool would show as they are: inside double
// quotes it reads no command, so a backslash there stays on the page ("\%02x "), and a
// backslash before a quote makes a quote that does not close. Example blocks are shown as
// written and are skipped.
std::vector<std::string> StrayEscapes(const std::string& sComments) {
  std::vector<std::string> stray;
  std::istringstream lines(sComments);
  std::string sLine;
  bool bQuoted = false;
  bool bExample = false;
  while (std::getline(lines, sLine)) {
    if (sLine.rfind(" * ~~~", 0) == 0) bExample = !bExample;
    const bool bComment = sLine.rfind(" *", 0) == 0 || sLine.rfind("/**", 0) == 0;
    if (!bComment || sLine == " *" || bExample) {
      bQuoted = false;  // a paragraph ends
      continue;
    }
    for (size_t i = 0; i < sLine.size(); ++i) {
      const char c = sLine[i];
      const char cNext = i + 1 < sLine.size() ? sLine[i + 1] : '\0';
      if (c == '"') bQuoted = !bQuoted;
      if (c != '\\') continue;
      if (cNext == '"' || (bQuoted && std::strchr("\\%@<>&#", cNext) != nullptr)) {
        stray.push_back(sLine);
        break;
      }
      if (cNext == '\\') ++i;  // an escaped backslash outside quotes
    }
  }
  return stray;
}

TEST(ExportDocs, QuotedTextsGoOutUnescapedAndOthersEscaped) {
  struct stCase {
    const char* szText;
    const char* szComment;
  };
  const stCase kCases[] = {
      {"mode 1 writes \"%02x \" per byte", "mode 1 writes \"%02x \" per byte"},
      {"100% under \\CF\\ and <root>", "100\\% under \\\\CF\\\\ and \\<root\\>"},
      {"the tag \"<ean13>\" & @x", "the tag \"<ean13>\" \\& \\@x"},
      {"a \"C:\\dir\\file\" path", "a \"C:\\dir\\file\" path"},
  };
  for (const stCase& c : kCases) EXPECT_EQ(DocEscaped(c.szText), c.szComment) << c.szText;
  EXPECT_TRUE(StrayEscapes(" * writes \"%02x \" per byte\n * a \\\\CF\\\\ folder\n").empty());
  EXPECT_EQ(StrayEscapes(" * writes \"\\%02x \" per byte\n").size(), 1u);
  EXPECT_EQ(StrayEscapes(" * the folder \"\\CF\\\" then\n").size(), 1u);
  EXPECT_TRUE(StrayEscapes(" * ~~~\n * <Path>\\CF\\</Path> \"\\%\"\n * ~~~\n").empty());
}

TEST(ExportDocs, TheHeaderCarriesNoEscapeItsReferenceWouldShow) {
  std::ifstream file(SourcePath("include/norvane.h"), std::ios::binary);
  std::stringstream header;
  header << file.rdbuf();
  ASSERT_FALSE(header.str().empty());
  EXPECT_EQ(StrayEscapes(header.str()), std::vector<std::string>{});
  EXPECT_EQ(StrayEscapes(HeaderDeclarations()), std::vector<std::string>{});
}

TEST(ExportDocs, EveryParagraphClosesItsQuotes) {
  std::vector<std::string> texts;
  for (const stFamilyDoc& doc : DocRows()) {
    texts.insert(texts.end(), {doc.szSummary, doc.szResults, doc.szFailure});
    for (const stParamDoc& param : doc.params) texts.push_back(param.szText);
  }
  for (const std::string& sText : texts) {
    size_t nPos = 0;
    while (nPos <= sText.size()) {
      size_t nEnd = sText.find("\n\n", nPos);
      if (nEnd == std::string::npos) nEnd = sText.size();
      const std::string sParagraph = sText.substr(nPos, nEnd - nPos);
      if (sParagraph.rfind("~~~", 0) != 0) {
        EXPECT_EQ(std::count(sParagraph.begin(), sParagraph.end(), '"') % 2, 0) << sParagraph;
      }
      nPos = nEnd + 2;
    }
  }
}

// ---- The documented results against the calls ----

// The results other than 0 and 1 a family's text names: "28 when the printer stayed busy",
// "25 when no port is open". A family that gives "the link error code itself" gives 28 too.
std::set<int> DocumentedNumericResults(const std::string& sResults) {
  std::set<int> results;
  static const std::regex kResult("(^|[;:,] |or )([0-9]+) when ");
  for (std::sregex_iterator it(sResults.begin(), sResults.end(), kResult), end; it != end; ++it) {
    const int iResult = std::stoi((*it)[2].str());
    if (iResult > 1) results.insert(iResult);
  }
  if (sResults.find("the link error code itself") != std::string::npos) results.insert(28);
  return results;
}

TEST(ExportDocs, NumericResultsAreReadFromTheResultsText) {
  EXPECT_EQ(DocumentedNumericResults("0 when done; 1 when not; 28 when the printer stayed busy"),
            (std::set<int>{28}));
  EXPECT_EQ(DocumentedNumericResults("0 when closed; 3 when it was not open"), (std::set<int>{3}));
  EXPECT_EQ(DocumentedNumericResults("0 when present; otherwise the link result itself: 25 when "
                                     "no port is open, 26 when lines fail or 8 when both are off"),
            (std::set<int>{8, 25, 26}));
  EXPECT_EQ(DocumentedNumericResults("1 when the path is 1024 characters or longer"),
            (std::set<int>{}));
  EXPECT_EQ(DocumentedNumericResults("1 when refused; the link error code itself"),
            (std::set<int>{28}));
}

// Every family on a printer behind a fake serial line, in the states where a family's text
// promises a result other than 0 and 1.
class DocumentedResultsTest : public FakeLineAppTest {
 protected:
  // The documented numeric results of each family, by its first name.
  static std::map<std::string, std::set<int>> DocumentedResultsByFamily() {
    std::map<std::string, std::set<int>> byName;
    for (const stFamilyDoc* pDoc : FamilyDocs()) {
      byName[pDoc->szName] = DocumentedNumericResults(pDoc->szResults);
    }
    return byName;
  }

  // A family called with the ints 1 and the texts "1" (or the texts it needs to reach the
  // printer), outputs of their documented sizes.
  static int Call(const stExportFamily& family) {
    static const std::map<std::string, std::string> kTexts = {
        {"KORVA_RelatorioFiscal_ReducaoZ", ""},  // no clock adjustment
        {"KORVA_RelatorioFiscal_RZ", ""},
        {"KORVA_NaoFiscal_Sangria", "100"},
        {"KORVA_NaoFiscal_Fundo_Troco", "100"},
    };
    auto it = kTexts.find(FirstName(family));
    const std::string sText = it != kTexts.end() ? it->second : "1";
    CExportArguments arguments(family.szParams, family.szSizes, [] { return 1; },
                               [sText] { return sText; });
    return family.pfnCall(arguments);
  }
  static const stFamilyDoc& FamilyDoc(const std::string& sName) {
    for (const stFamilyDoc* pDoc : FamilyDocs()) {
      if (sName == pDoc->szName) return *pDoc;
    }
    throw std::out_of_range(sName);
  }
  static std::string FirstName(const stExportFamily& family) {
    const std::string sNames = family.szNames;
    return sNames.substr(1, sNames.find_first_of(",)") - 1);
  }
};

// A printer that answers every request with busy frames, past the limits: the families that
// pass the busy result on give 28 and say so; the others give something else and do not. (The
// decimal places a sale reads first, once per run, give 1 when busy: their texts say so.)
TEST_F(DocumentedResultsTest, EveryFamilyThatPassesTheBusyResultOnSaysSoAndNoOtherDoes) {
  stSimReply busy;
  busy.eFault = eSimFault::kBusyFrames;
  busy.iBusyFrames = 1;
  m_printer.SetDefaultReply(busy);
  // Found by an earlier call: a reply without data names no printer's folder, and the calls
  // that need one would stop there before meeting the busy printer.
  std::snprintf(m_pApp->szPrinterFolder, sizeof m_pApp->szPrinterFolder, "%s",
                "\\CF\\Korva\\Norvane\\DataFiles\\KV01000001\\");
  const std::map<std::string, std::set<int>> documented = DocumentedResultsByFamily();
  for (const stExportFamily& family : ExportFamilies()) {
    const std::string sName = FirstName(family);
    SCOPED_TRACE(sName);
    m_pApp->iOpenPort(1, 9600, "n", 8, 1);
    SetLinkCommTimeout(1, 0, 0, 0, 0);
    m_pApp->bDecimalsKnown = 1;  // read by an earlier call: the operation's own answer counts
    const int iResult = Call(family);
    const bool bDocumented = documented.at(sName).count(28) != 0;
    // A sale reads the tax table for a tax given as a rate ("1") before its command; its text
    // gives 1 for a busy printer there.
    if (bDocumented && iResult == 1 && std::string(FamilyDoc(sName).szResults).find(
                                           "busy while the library read its decimal places, "
                                           "once per run, or its tax table") != std::string::npos) {
      continue;
    }
    EXPECT_EQ(iResult == 28, bDocumented)
        << "gives " << iResult << " with a busy printer; its text "
        << (bDocumented ? "promises" : "does not name") << " 28";
  }
}

// The sale and closing families on a printer that answers busy on the family's own command
// alone (the last it sends when all goes well), every query before it answered: a family whose
// text names 28 gives it, any other gives 1.
TEST_F(DocumentedResultsTest, EverySaleAndClosingFamilyGivesItsDocumentedResultWhenItsCommandMeetsBusy) {
  static const char* const kFamilies[] = {
      "KORVA_Fiscal_Abrir_Cupom",
      "KORVA_Fiscal_Dados_Consumidor",
      "KORVA_Fiscal_Vender_Item",
      "KORVA_Fiscal_Vender_Item_AD",
      "KORVA_Fiscal_Vender_ItemEX",
      "KORVA_Fiscal_Obter_SubTotal",
      "KORVA_Fiscal_Pagamento",
      "KORVA_Fiscal_Desconto_Acrescimo_Item",
      "KORVA_Fiscal_Desconto_Acrescimo_ItemEX",
      "KORVA_Fiscal_Desconto_Acrescimo_Subtotal",
      "KORVA_Fiscal_Cancelar_Cupom",
      "KORVA_Fiscal_Cancelar_CupomEX",
      "KORVA_Fiscal_Cancelar_Item",
      "KORVA_Fiscal_Cancelar_Ultimo_Item",
      "KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item",
      "KORVA_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX",
      "KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal",
      "KORVA_Fiscal_Cancelar_Item_Parcial",
      "KORVA_Fiscal_Imprimir_Mensagem",
      "KORVA_Fiscal_Imprimir_MensagemEX",
      "KORVA_Fiscal_Fechar_CupomEx",
      "KORVA_Fiscal_Fechar_CupomEX",
      "KORVA_Fiscal_Fechar_Cupom",
      "KORVA_Fiscal_Mensagem_Aplicacao",
      "KORVA_Config_Mensagem_Aplicacao",
  };
  const std::map<std::string, std::set<int>> documented = DocumentedResultsByFamily();
  std::map<std::string, const stExportFamily*> byName;
  for (const stExportFamily& family : ExportFamilies()) byName[FirstName(family)] = &family;
  for (const char* szName : kFamilies) {
    SCOPED_TRACE(szName);
    ASSERT_EQ(byName.count(szName), 1u);
    const stExportFamily& family = *byName.at(szName);
    m_printer.SetHandler(nullptr);
    m_pApp->iOpenPort(1, 9600, "n", 8, 1);
    SetLinkCommTimeout(1, 0, 0, 0, 0);
    m_printer.ClearTrace();
    Call(family);  // also reads what the family reads once per run
    const std::vector<stSimRequest> requests = m_printer.Requests();
    ASSERT_FALSE(requests.empty());
    const uint16_t wCommand = requests.back().wCommand;
    const uint16_t wExtension = requests.back().wExtension;
    m_printer.SetHandler([&](const stSimRequest& request) -> std::optional<stSimReply> {
      if (request.wCommand != wCommand || request.wExtension != wExtension) return std::nullopt;
      stSimReply busy;
      busy.eFault = eSimFault::kBusyFrames;
      busy.iBusyFrames = 1;
      return busy;
    });
    m_printer.ClearTrace();
    const int iResult = Call(family);
    m_printer.SetHandler(nullptr);
    const bool bDocumented = documented.at(szName).count(28) != 0;
    EXPECT_EQ(iResult, bDocumented ? 28 : 1)
        << "its command " << wCommand << "/" << wExtension << " met a busy printer; its text "
        << (bDocumented ? "promises" : "does not name") << " 28";
    m_pApp->iClosePort();
  }
}

TEST_F(DocumentedResultsTest, TheLineStateQueryGivesEachDocumentedLinkResult) {
  const auto open = [this] { m_pApp->iOpenPort(1, 9600, "n", 8, 1); };
  struct stCase {
    const char* szState;
    std::function<void()> state;
    int iResult;
  };
  const stCase kCases[] = {
      {"no port open", [] {}, 25},
      {"modem lines unreadable",
       [&] {
         open();
         m_port.bModemStatusFails = true;
       },
       26},
      {"CTS and DSR off",
       [&] {
         open();
         m_port.bCts = false;
         m_port.bDsr = false;
       },
       8},
      {"lines present", open, 0},
  };
  const std::set<int> documented = DocumentedResultsByFamily().at("KORVA_Serial_Obter_Estado_Com");
  std::set<int> driven;
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szState);
    ResetPrinterLink();
    m_port = CFakeSerialPort();
    ConnectFakePort(m_port, m_printer);
    c.state();
    const int iLinkResultBefore = m_pApp->LastStatus().iLinkResult;
    EXPECT_EQ(KORVA_Serial_Obter_Estado_Com(), c.iResult);
    EXPECT_EQ(m_pApp->LastStatus().iLinkResult, iLinkResultBefore) << "the record is unchanged";
    if (c.iResult > 1) {
      EXPECT_EQ(documented.count(c.iResult), 1u) << "the reference does not name " << c.iResult;
      driven.insert(c.iResult);
    }
  }
  EXPECT_EQ(driven, documented) << "a documented result no state gives";
}

TEST_F(DocumentedResultsTest, ClosingTheScannerPortThatIsNotOpenGivesThree) {
  EXPECT_EQ(DocumentedResultsByFamily().at("KORVA_Close_Scanner_Port"), (std::set<int>{3}));
  EXPECT_EQ(KORVA_Close_Scanner_Port(), 3);
}

// Every number a results text gives is one a test above drives.
TEST(ExportDocs, EveryDocumentedNumericResultIsOneATestDrives) {
  const std::map<std::string, std::set<int>> kDriven = {
      {"KORVA_Serial_Obter_Estado_Com", {8, 25, 26}},
      {"KORVA_Close_Scanner_Port", {3}},
  };
  for (const stFamilyDoc* pDoc : FamilyDocs()) {
    for (int iResult : DocumentedNumericResults(pDoc->szResults)) {
      if (iResult == 28) continue;  // the busy printer, for every family
      auto it = kDriven.find(pDoc->szName);
      EXPECT_TRUE(it != kDriven.end() && it->second.count(iResult) != 0)
          << pDoc->szName << " documents " << iResult << ", which no test drives";
    }
  }
}

}  // namespace
}  // namespace norvane::test
