// The settings file as the documents show it: the sample Norvane.xml of the README and of the
// reference's page "Day log and settings", copied as a user copies it, gives the library every
// value it sets, with any element moved, added or copied anywhere; and every element both
// documents list is read wherever it stands.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "exports/export_docs_rows.h"
#include "frame/norvane_app.h"
#include "support/app_fixture.h"
#include "support/build_paths.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr char kElementLine[] = "Norvane.xml: elemento";

std::string ReadSource(const std::string& sRelative) {
  std::ifstream file(SourcePath(sRelative), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string SettingsPage() {
  for (const stFamilyDoc& doc : DocRows()) {
    if (doc.bNote && std::string(doc.szAnchor) == "day_log_and_settings") return doc.szSummary;
  }
  return "";
}

// Every block between a line sOpen and the next line sClose that holds a FISCAL element.
std::vector<std::string> SettingsSamples(const std::string& sText, const std::string& sOpen,
                                         const std::string& sClose) {
  std::vector<std::string> samples;
  std::istringstream lines(sText);
  std::string sLine;
  std::string sBlock;
  bool bInside = false;
  while (std::getline(lines, sLine)) {
    if (!bInside && sLine == sOpen) {
      bInside = true;
      sBlock.clear();
    } else if (bInside && sLine == sClose) {
      bInside = false;
      if (sBlock.find("<FISCAL>") != std::string::npos) samples.push_back(sBlock);
    } else if (bInside) {
      sBlock += sLine + "\n";
    }
  }
  return samples;
}

// The elements a document lists: the names after "in any order, among these:" up to the key
// files, which close the list.
std::vector<std::string> DocumentedElements(const std::string& sDocument) {
  const std::string sText = std::regex_replace(sDocument, std::regex("\\s+"), " ");
  const std::string kLead = "read wherever it stands, in any order, among these:";
  const size_t nStart = sText.find(kLead);
  const size_t nEnd = sText.find("DsKeyFile", nStart);
  std::vector<std::string> names;
  if (nStart == std::string::npos || nEnd == std::string::npos) return names;
  const std::string sList = sText.substr(nStart + kLead.size(), nEnd - nStart - kLead.size());
  const std::regex word("[A-Z][A-Za-z_0-9]*");
  for (auto it = std::sregex_iterator(sList.begin(), sList.end(), word);
       it != std::sregex_iterator(); ++it) {
    names.push_back(it->str());
  }
  names.push_back("DsKeyFile");
  return names;
}

// The settings dump the load writes: "Name: value" for each line, the mail section's and the
// network copy's lines under their section's name ("EMAIL/Port").
std::map<std::string, std::string> SettingsDump(const std::string& sLog) {
  std::map<std::string, std::string> values;
  const size_t nStart = sLog.find("XML Values\r\n");
  if (nStart == std::string::npos) return values;
  std::istringstream lines(sLog.substr(nStart));
  std::string sLine;
  std::getline(lines, sLine);
  std::string sSection;
  const std::string kIndent(17, ' ');
  while (std::getline(lines, sLine) && sLine.compare(0, kIndent.size(), kIndent) == 0) {
    if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
    std::string sEntry = sLine.substr(kIndent.size());
    const bool bInSection = sEntry.compare(0, 6, "      ") == 0;
    if (!bInSection) sSection.clear();
    sEntry = sEntry.substr(sEntry.find_first_not_of(' '));
    const size_t nColon = sEntry.find(':');
    if (nColon == std::string::npos) continue;
    if (nColon + 1 == sEntry.size()) {
      sSection = sEntry.substr(0, nColon) + "/";
      continue;
    }
    values[(bInSection ? sSection : "") + sEntry.substr(0, nColon)] = sEntry.substr(nColon + 2);
  }
  return values;
}

// What the dump shows for an element's text: flags (and the log mode) as 0 or 1, numbers as
// a C conversion reads them, texts as they are.
std::string Shown(const std::string& sName, const std::string& sText) {
  static const char* const kNumbers[] = {"Version", "FlagKO", "HorariodeVerao", "Port", "Speed",
                                         "EMAIL/Port"};
  static const char* const kTexts[] = {"Path", "EMAIL/ServidorSMTP", "EMAIL/UserNameLogin",
                                       "EMAIL/EmailFrom", "EMAIL/EmailTo", "REDE/CAMINHO"};
  for (const char* szText : kTexts) {
    if (sName == szText) return sText;
  }
  const long nValue = std::strtol(sText.c_str(), nullptr, 10);
  for (const char* szNumber : kNumbers) {
    if (sName == szNumber) return std::to_string(nValue);
  }
  return nValue != 0 ? "1" : "0";
}

// The load's lines that name an element it did not read.
std::vector<std::string> ElementLines(const std::string& sLog) {
  std::vector<std::string> lines;
  for (size_t n = sLog.find(kElementLine); n != std::string::npos;
       n = sLog.find(kElementLine, n + 1)) {
    lines.push_back(sLog.substr(n, sLog.find("\r\n", n) - n));
  }
  return lines;
}

// Whether an earlier sibling carries the node's name: a copy, which the library does not read.
bool bIsCopy(pugi::xml_node node) {
  for (pugi::xml_node before = node.previous_sibling(); before;
       before = before.previous_sibling()) {
    if (std::string(before.name()) == node.name()) return true;
  }
  return false;
}

// Loads the library on sFile and checks that the dump shows every element of FISCAL with its
// file's value (the first of each name) and that the load named only the copies expected.
void ExpectEveryValueHeld(const std::string& sFile, const std::vector<std::string>& copies = {}) {
  CAppFixture fx;
  WriteFileBytes(fx.Env().Host("\\Norvane.xml"), sFile);
  CNorvaneApp& app = fx.Load();
  const std::string sLog = fx.DayLog("\\CF\\");
  std::vector<std::string> expectedLines;
  for (const std::string& sCopy : copies) {
    expectedLines.push_back(std::string(kElementLine) + " " + sCopy + " ignorado: repetido");
  }
  EXPECT_EQ(ElementLines(sLog), expectedLines) << sLog;
  const std::map<std::string, std::string> dump = SettingsDump(sLog);
  ASSERT_FALSE(dump.empty()) << "the file switches the log on, so the load dumps the settings:\n"
                             << sLog;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(sFile.c_str())) << sFile;
  size_t nChecked = 0;
  for (pugi::xml_node node : doc.child("KORVA").child("FISCAL").children()) {
    if (bIsCopy(node)) continue;
    const std::string sName = node.name();
    if (sName == "EadKeyFile") {
      EXPECT_STREQ(app.stSettings_.szEadKeyFile, node.text().get());
    } else if (sName == "DsKeyFile") {
      EXPECT_STREQ(app.stSettings_.szDsKeyFile, node.text().get());
    } else if (sName == "BlockRegister") {
      EXPECT_EQ(app.stSettings_.bBlockRegister, node.text().as_int() != 0 ? 1 : 0);
    } else if (sName == "EMAIL" || sName == "COPIAREDE") {
      const std::string sSection = sName == "EMAIL" ? "EMAIL/" : "REDE/";
      for (pugi::xml_node child : node.children()) {
        const std::string sChild = sSection + child.name();
        if (sChild == "EMAIL/Senha" || bIsCopy(child)) continue;  // the password is never shown
        ASSERT_EQ(dump.count(sChild), 1u) << sChild;
        EXPECT_EQ(dump.at(sChild), Shown(sChild, child.text().get())) << sChild;
      }
    } else if (sName == "AUTENTICA_PARCELAS") {
      for (pugi::xml_node row : node.children("PARCELA")) {
        const int iRow = std::max(1, row.child("NUMERO").text().as_int(1));
        ASSERT_LE(iRow, kInstalmentRows) << "a sample's row is one the library keeps";
        const stInstalmentRow& held = app.stSettings_.instalments[iRow - 1];
        EXPECT_EQ(held.iPagamento, row.child("PAGAMENTO").text().as_int()) << iRow;
        EXPECT_EQ(held.iAtraso, row.child("ATRASO").text().as_int()) << iRow;
        const char cExpulsar = row.child("EXPULSAR").text().get()[0];
        EXPECT_EQ(held.bExpulsar, cExpulsar == 'B' || cExpulsar == 'b' ? 0 : 1) << iRow;
      }
    } else {
      ASSERT_EQ(dump.count(sName), 1u) << sName << " is not a setting the dump shows";
      EXPECT_EQ(dump.at(sName), Shown(sName, node.text().get())) << sName;
      // The dump shows the log mode as 0 or 1: the mode itself is the file's.
      if (sName == "Log") {
        EXPECT_EQ(app.stSettings_.cLog, node.text().as_int()) << sFile;
      }
    }
    ++nChecked;
  }
  EXPECT_GT(nChecked, 0u) << sFile;
}

// A sample cut at its FISCAL element: the lines up to "<FISCAL>", one line per element inside
// it, and the lines from "</FISCAL>" on.
struct stSampleLines {
  std::vector<std::string> head;
  std::vector<std::string> elements;
  std::vector<std::string> tail;

  std::string Text(const std::vector<std::string>& elementLines) const {
    std::string sText;
    for (const auto* pLines : {&head, &elementLines, &tail}) {
      for (const std::string& sLine : *pLines) sText += sLine + "\n";
    }
    return sText;
  }
};

std::string Trimmed(const std::string& sLine) {
  const size_t nFirst = sLine.find_first_not_of(' ');
  return nFirst == std::string::npos ? "" : sLine.substr(nFirst);
}

stSampleLines SampleLines(const std::string& sSample) {
  stSampleLines cut;
  std::istringstream lines(sSample);
  std::string sLine;
  int iPart = 0;
  while (std::getline(lines, sLine)) {
    if (iPart == 1 && Trimmed(sLine) == "</FISCAL>") iPart = 2;
    (iPart == 0 ? cut.head : iPart == 1 ? cut.elements : cut.tail).push_back(sLine);
    if (iPart == 0 && Trimmed(sLine) == "<FISCAL>") iPart = 1;
  }
  return cut;
}

// The name of the element a sample line holds: "    <Port>1</Port>" gives "Port".
std::string ElementName(const std::string& sLine) {
  const std::string sTrimmed = Trimmed(sLine);
  const size_t nEnd = sTrimmed.find_first_of(" />");
  return sTrimmed.size() > 1 && sTrimmed[0] == '<' ? sTrimmed.substr(1, nEnd - 1) : "";
}

// A line a user adds for an element, with a value away from its default.
std::string AddedElement(const std::string& sName) {
  if (sName == "EMAIL") {
    return "    <EMAIL><Port>25</Port><ServidorSMTP>smtp</ServidorSMTP><Senha>x</Senha>"
           "<EmailTo>caixa@loja</EmailTo></EMAIL>";
  }
  if (sName == "COPIAREDE") return "    <COPIAREDE><CAMINHO>\\\\copia</CAMINHO></COPIAREDE>";
  if (sName == "AUTENTICA_PARCELAS") {
    return "    <AUTENTICA_PARCELAS><PARCELA><ATRASO>2</ATRASO><NUMERO>3</NUMERO>"
           "<EXPULSAR>B</EXPULSAR><PAGAMENTO>7</PAGAMENTO></PARCELA></AUTENTICA_PARCELAS>";
  }
  const std::string sValue = sName == "Version"                            ? "100"
                             : sName == "Path"                             ? "\\CF\\Dados\\"
                             : sName == "EadKeyFile" || sName == "DsKeyFile" ? "\\keys\\outra.pem"
                             : sName == "Speed"                            ? "9600"
                                                                           : "1";
  return "    <" + sName + ">" + sValue + "</" + sName + ">";
}

// A copy of a sample line with another value: the log stays on, so the load still dumps.
std::string CopyWithAnotherValue(const std::string& sLine) {
  const std::string sName = ElementName(sLine);
  const size_t nStart = sLine.find('>') + 1;
  const std::string sValue = sLine.substr(nStart, sLine.find("</") - nStart);
  std::string sOther;
  if (sName == "Path") {
    sOther = "\\CF\\Outra\\";
  } else if (sName == "Log") {
    sOther = sValue == "2" ? "1" : "2";
  } else {
    sOther = std::to_string(std::strtol(sValue.c_str(), nullptr, 10) + 1);
    if (Shown(sName, sOther) != sOther) sOther = sValue == "0" ? "1" : "0";  // a flag
  }
  return sLine.substr(0, nStart) + sOther + sLine.substr(sLine.find("</"));
}

std::vector<std::string> DocumentSamples() {
  std::vector<std::string> samples = SettingsSamples(ReadSource("README.md"), "```xml", "```");
  const std::vector<std::string> reference = SettingsSamples(SettingsPage(), "~~~", "~~~");
  EXPECT_FALSE(samples.empty()) << "no Norvane.xml sample in README.md";
  EXPECT_FALSE(reference.empty()) << "no Norvane.xml sample on the page Day log and settings";
  samples.insert(samples.end(), reference.begin(), reference.end());
  return samples;
}

TEST(SettingsSample, TheLibraryHoldsEveryValueTheDocumentsSampleSets) {
  for (const std::string& sSample : DocumentSamples()) {
    SCOPED_TRACE(sSample);
    ExpectEveryValueHeld(sSample);
  }
}

// The places a line goes into a sample's elements: first, among them, and last.
std::vector<size_t> Places(size_t nElements) { return {0, nElements / 2, nElements}; }

TEST(SettingsSample, EveryElementOfTheSampleIsReadWhereverItIsMoved) {
  for (const std::string& sSample : DocumentSamples()) {
    const stSampleLines cut = SampleLines(sSample);
    ASSERT_GE(cut.elements.size(), 3u) << sSample;
    for (size_t nFrom = 0; nFrom < cut.elements.size(); ++nFrom) {
      for (size_t nTo : Places(cut.elements.size() - 1)) {
        std::vector<std::string> moved = cut.elements;
        const std::string sLine = moved[nFrom];
        moved.erase(moved.begin() + static_cast<ptrdiff_t>(nFrom));
        moved.insert(moved.begin() + static_cast<ptrdiff_t>(nTo), sLine);
        SCOPED_TRACE(cut.Text(moved));
        ExpectEveryValueHeld(cut.Text(moved));
      }
    }
  }
}

// The issue a user meets: the sample with one more line, at its end or anywhere, is read whole.
TEST(SettingsSample, AnyElementAddedToTheSampleIsReadWithAllTheOthers) {
  const std::vector<std::string> names = DocumentedElements(ReadSource("README.md"));
  ASSERT_GE(names.size(), 30u) << "no element list in README.md";
  for (const std::string& sSample : DocumentSamples()) {
    const stSampleLines cut = SampleLines(sSample);
    for (const std::string& sName : names) {
      bool bInSample = false;
      for (const std::string& sLine : cut.elements) bInSample |= ElementName(sLine) == sName;
      if (bInSample) continue;
      for (size_t nAt : Places(cut.elements.size())) {
        std::vector<std::string> added = cut.elements;
        added.insert(added.begin() + static_cast<ptrdiff_t>(nAt), AddedElement(sName));
        SCOPED_TRACE(cut.Text(added));
        ExpectEveryValueHeld(cut.Text(added));
      }
    }
  }
}

// A second copy of an element, before or after the sample's own: the first in the file is read
// and the load names the element in one line.
TEST(SettingsSample, ASecondCopyIsNamedAndTheFirstIsRead) {
  for (const std::string& sSample : DocumentSamples()) {
    const stSampleLines cut = SampleLines(sSample);
    for (const std::string& sLine : cut.elements) {
      for (size_t nAt : Places(cut.elements.size())) {
        std::vector<std::string> copied = cut.elements;
        copied.insert(copied.begin() + static_cast<ptrdiff_t>(nAt), CopyWithAnotherValue(sLine));
        SCOPED_TRACE(cut.Text(copied));
        ExpectEveryValueHeld(cut.Text(copied), {ElementName(sLine)});
      }
    }
  }
}

// A file with every element a document lists, each set away from its default, in the listed
// order and in others: the load reads them all.
TEST(SettingsSample, TheDocumentedElementsAreReadInAnyOrder) {
  const std::pair<const char*, std::string> documents[] = {{"README.md", ReadSource("README.md")},
                                                           {"Day log and settings", SettingsPage()}};
  for (const auto& [szDocument, sText] : documents) {
    SCOPED_TRACE(szDocument);
    std::vector<std::string> names = DocumentedElements(sText);
    ASSERT_GE(names.size(), 30u) << "no element list in " << szDocument;
    std::vector<std::string> reversed(names.rbegin(), names.rend());
    std::vector<std::string> rotated = names;
    std::rotate(rotated.begin(), rotated.begin() + static_cast<ptrdiff_t>(names.size() / 2),
                rotated.end());
    for (const auto* pOrder : {&names, &reversed, &rotated}) {
      stSampleLines file;
      file.head = {"<KORVA>", "<FISCAL>"};
      file.tail = {"</FISCAL>", "</KORVA>"};
      for (const std::string& sName : *pOrder) file.elements.push_back(AddedElement(sName));
      SCOPED_TRACE(file.Text(file.elements));
      ExpectEveryValueHeld(file.Text(file.elements));
    }
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
