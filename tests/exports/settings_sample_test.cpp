// The settings file as the documents show it: the sample Norvane.xml of the README and of the
// reference's page "Day log and settings", copied as a user copies it, gives the library every
// value it sets; and the element order both documents give is the order the library reads.
#include <gtest/gtest.h>

#include <pugixml.hpp>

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

constexpr char kPassedOver[] = "Norvane.xml: elemento";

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

// The element order a document states: the names after "in this order:" up to the key files.
std::vector<std::string> DocumentedOrder(const std::string& sDocument) {
  const std::string sText = std::regex_replace(sDocument, std::regex("\\s+"), " ");
  const std::string kLead = "looked for after the one read before it, in this order:";
  const size_t nStart = sText.find(kLead);
  const size_t nEnd = sText.find("EadKeyFile", nStart);
  std::vector<std::string> names;
  if (nStart == std::string::npos || nEnd == std::string::npos) return names;
  const std::string sList = sText.substr(nStart + kLead.size(), nEnd - nStart - kLead.size());
  const std::regex word("[A-Za-z_0-9]+");
  for (auto it = std::sregex_iterator(sList.begin(), sList.end(), word);
       it != std::sregex_iterator(); ++it) {
    const std::string sName = it->str();
    if (sName != "then" && sName != "and") names.push_back(sName);
  }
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

// Loads the library on sFile and checks that the dump shows every element of FISCAL with its
// file's value and that the load passed over none.
void ExpectEveryValueHeld(const std::string& sFile) {
  CAppFixture fx;
  WriteFileBytes(fx.Env().Host("\\Norvane.xml"), sFile);
  CNorvaneApp& app = fx.Load();
  const std::string sLog = fx.DayLog("\\CF\\");
  EXPECT_EQ(sLog.find(kPassedOver), std::string::npos) << sLog;
  const std::map<std::string, std::string> dump = SettingsDump(sLog);
  ASSERT_FALSE(dump.empty()) << "the file switches the log on, so the load dumps the settings:\n"
                             << sLog;
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(sFile.c_str())) << sFile;
  size_t nChecked = 0;
  for (pugi::xml_node node : doc.child("KORVA").child("FISCAL").children()) {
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
        if (sChild == "EMAIL/Senha") continue;  // never shown
        ASSERT_EQ(dump.count(sChild), 1u) << sChild;
        EXPECT_EQ(dump.at(sChild), Shown(sChild, child.text().get())) << sChild;
      }
    } else if (sName == "AUTENTICA_PARCELAS") {
      EXPECT_FALSE(node.first_child()) << "a sample with instalment rows needs its checks here";
    } else {
      ASSERT_EQ(dump.count(sName), 1u) << sName << " is not a setting the dump shows";
      EXPECT_EQ(dump.at(sName), Shown(sName, node.text().get())) << sName;
    }
    ++nChecked;
  }
  EXPECT_GT(nChecked, 0u) << sFile;
}

TEST(SettingsSample, TheLibraryHoldsEveryValueTheDocumentsSampleSets) {
  const std::vector<std::string> readme = SettingsSamples(ReadSource("README.md"), "```xml", "```");
  const std::vector<std::string> reference = SettingsSamples(SettingsPage(), "~~~", "~~~");
  ASSERT_FALSE(readme.empty()) << "no Norvane.xml sample in README.md";
  ASSERT_FALSE(reference.empty()) << "no Norvane.xml sample on the page Day log and settings";
  for (const auto* pSamples : {&readme, &reference}) {
    for (const std::string& sSample : *pSamples) {
      SCOPED_TRACE(sSample);
      ExpectEveryValueHeld(sSample);
    }
  }
}

// A file with every element in the order a document states, each set away from its default:
// the load reads them all.
TEST(SettingsSample, TheDocumentedElementOrderIsTheOrderTheLibraryReads) {
  const std::pair<const char*, std::string> documents[] = {{"README.md", ReadSource("README.md")},
                                                           {"Day log and settings", SettingsPage()}};
  for (const auto& [szDocument, sText] : documents) {
    SCOPED_TRACE(szDocument);
    const std::vector<std::string> order = DocumentedOrder(sText);
    ASSERT_GE(order.size(), 28u) << "no element order in " << szDocument;
    std::string sFile = "<KORVA>\n<FISCAL>\n";
    for (const std::string& sName : order) {
      if (sName == "EMAIL") {
        sFile += "<EMAIL><ServidorSMTP>smtp</ServidorSMTP><Port>25</Port></EMAIL>\n";
      } else if (sName == "COPIAREDE") {
        sFile += "<COPIAREDE><CAMINHO>\\\\copia</CAMINHO></COPIAREDE>\n";
      } else if (sName == "AUTENTICA_PARCELAS") {
        sFile += "<AUTENTICA_PARCELAS/>\n";
      } else {
        const std::string sValue = sName == "Version" ? "100"
                                   : sName == "Path"  ? "\\CF\\Dados\\"
                                                      : "1";
        sFile += "<" + sName + ">" + sValue + "</" + sName + ">\n";
      }
    }
    ExpectEveryValueHeld(sFile + "</FISCAL>\n</KORVA>\n");
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
