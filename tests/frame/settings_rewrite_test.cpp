// Saving a setting into Norvane.xml: only the item's content changes, whatever else the file
// holds around or inside the block (comments, instructions, CDATA, attributes, declarations).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "frame/norvane_app.h"
#include "support/app_fixture.h"
#include "support/forwarding_env.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::CAppFixture;
using test::CForwardingEnv;
using test::CScopedEnv;
using test::ReadFileBytes;
using test::WriteFileBytes;

// Every numbered item in the order the file holds them, with the value it is saved with.
struct stSavedItem {
  int iItem;
  const char* szName;
  std::string sBefore;  // in the file at load
  std::string sAfter;   // in memory when the item is saved
  std::function<void(stSettings&)> set;
};

std::vector<stSavedItem> SavedItems() {
  auto flag = [](uint8_t stSettings::*pm) { return [pm](stSettings& s) { s.*pm = 1; }; };
  return {
      {6, "CAT52", "0", "1", flag(&stSettings::bCAT52)},
      {5, "EAD", "0", "1", flag(&stSettings::bEAD)},
      {1, "Log", "0", "3", [](stSettings& s) { s.cLog = 3; }},
      {9, "MG_MinasLegal", "0", "1", flag(&stSettings::bMG_MinasLegal)},
      {10, "PAFECF", "0", "1", flag(&stSettings::bPAFECF)},
      {11, "Path", "\\CF\\Opera\xE7\xE3o & <Dados>\\", "\\CF\\A&B<\xE7]>\\",
       [](stSettings& s) { std::snprintf(s.szPath, sizeof s.szPath, "\\CF\\A&B<\xE7]>\\"); }},
      {8, "RJ_CupomMania", "0", "1", flag(&stSettings::bRJ_CupomMania)},
      {7, "RJ_SSER_16", "0", "1", flag(&stSettings::bRJ_SSER_16)},
      {4, "SINTEGRA", "0", "1", flag(&stSettings::bSINTEGRA)},
      {3, "SpreadDownload", "0", "1", flag(&stSettings::bSpreadDownload)},
      {16, "FlagKO", "0", "42", [](stSettings& s) { s.iFlagKO = 42; }},
      {2, "HorariodeVerao", "0", "-1", [](stSettings& s) { s.iHorariodeVerao = -1; }},
      {14, "Port", "0", "7", [](stSettings& s) { s.iPort = 7; }},
      {17, "PortAuto", "0", "1", flag(&stSettings::bPortAuto)},
      {12, "RZ_Automatica", "0", "1", flag(&stSettings::bRZ_Automatica)},
      {13, "Speed", "0", "115200", [](stSettings& s) { s.iSpeed = 115200; }},
      {15, "NaoCompactarLog", "0", "1", flag(&stSettings::bNaoCompactarLog)},
      {18, "EmulaCMC7", "0", "1", flag(&stSettings::bEmulaCMC7)},
      {19, "TrocaTabelaPgto", "0", "1", flag(&stSettings::bTrocaTabelaPgto)},
      {20, "SetLocaleParcial", "0", "1", flag(&stSettings::bSetLocaleParcial)},
      {21, "EfetuaReset", "0", "1", flag(&stSettings::bEfetuaReset)},
      {23, "DesabilitaSleepGaveta", "0", "1", flag(&stSettings::bDesabilitaSleepGaveta)},
      {24, "TabelaNaoFiscal", "0", "1", flag(&stSettings::bTabelaNaoFiscal)},
  };
}

// A settings file as a template. In an item's form "{N}" is the value as character data,
// "{!N}" the value as it is (inside CDATA), "{/N}" ends the start tag: "/>" while the value is
// empty, else ">value</N>". An item without a form is "<N>{N}</N>".
struct stFileCase {
  const char* szName;
  std::string sProlog;     // up to the root
  std::string sRootOpen;   // "<KORVA>" with whatever it carries
  std::string sFiscalOpen;
  std::string sBetween;    // between the items
  std::map<std::string, std::string> forms;
  std::string sEpilog;     // after the root
  bool bUtf8 = false;      // values are written as UTF-8
  std::map<std::string, std::string> before;  // values other than the item's sBefore
};

std::string Utf8(const std::string& s) {
  std::string sOut;
  for (unsigned char c : s) {
    if (c < 0x80) {
      sOut += static_cast<char>(c);
    } else {
      sOut += static_cast<char>(0xC0 | (c >> 6));
      sOut += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return sOut;
}

std::string Escaped(const std::string& s) {
  std::string sOut;
  for (char c : s) {
    sOut += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
  }
  return sOut;
}

std::string Render(const stFileCase& c, const std::map<std::string, std::string>& values) {
  std::string sOut = c.sProlog + c.sRootOpen + c.sFiscalOpen + c.sBetween +
                     "<Version>100</Version>";
  for (const stSavedItem& item : SavedItems()) {
    const std::string sName = item.szName;
    auto form = c.forms.find(sName);
    std::string sForm = form != c.forms.end() ? form->second : "<" + sName + ">{" + sName + "}</" +
                                                                   sName + ">";
    std::string sValue = values.at(sName);
    if (c.bUtf8) sValue = Utf8(sValue);
    auto replace = [&](const std::string& sToken, const std::string& sWith) {
      size_t nAt = sForm.find(sToken);
      if (nAt != std::string::npos) sForm.replace(nAt, sToken.size(), sWith);
    };
    replace("{" + sName + "}", Escaped(sValue));
    replace("{!" + sName + "}", sValue);
    replace("{/" + sName + "}", sValue.empty() ? "/>" : ">" + Escaped(sValue) + "</" + sName + ">");
    sOut += c.sBetween + sForm;
  }
  return sOut + c.sBetween + "</FISCAL>" + c.sBetween + "</KORVA>" + c.sEpilog;
}

const char kDecl1252[] = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\r\n";

std::vector<stFileCase> FileCases() {
  return {
      {"comments naming the block",
       std::string(kDecl1252) +
           "<!-- antigo: <KORVA><FISCAL><CAT52>1</CAT52></FISCAL></KORVA> -->\r\n",
       "<KORVA>", "<!-- <FISCAL><CAT52>9</CAT52></FISCAL> --><FISCAL>", "\r\n  ",
       {{"EAD", "<!-- <EAD>1</EAD> --><EAD>{EAD}</EAD>"}},
       "\r\n<!-- fim do </KORVA> -->\r\n", false, {}},
      {"instructions naming the block",
       "<?xml version=\"1.0\"?>\n<?norvane </KORVA> <KORVA> ?>\n", "<KORVA>",
       "<?x </FISCAL> <FISCAL> ?><FISCAL>", "\n",
       {{"Log", "<?y <Log>9</Log> ?><Log>{Log}</Log>"}},
       "\n<?z <KORVA></KORVA> ?>\n", false, {}},
      {"CDATA",
       kDecl1252, "<KORVA>", "<FISCAL>", "\r\n",
       {{"Path", "<Path><![CDATA[{!Path}]]></Path>"},
        {"Port", "<Nota><![CDATA[</KORVA> <Port>]]></Nota><Port><![CDATA[{!Port}]]></Port>"}},
       "\r\n", false,
       {{"Path", "\\CF\\Dados\\"}}},
      {"attributes",
       kDecl1252, "<KORVA versao=\"2 > 1\" nome='</KORVA>'>", "<FISCAL tipo='a>b'>", " ",
       {{"EAD", "<EAD tipo=\"x/>y\"{/EAD}"},
        {"Log", "<Log a='>'>{Log}</Log>"},
        {"Speed", "<Speed{/Speed}"},
        {"CAT52", "<CAT52 b=\"'\" c='\"'>{CAT52}</CAT52>"}},
       "", false,
       {{"EAD", ""}, {"Log", ""}, {"Speed", ""}}},
      {"UTF-8 declaration and byte-order mark",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", "<KORVA>", "<FISCAL>",
       "\r\n\t", {}, "\r\n", true, {}},
      {"ISO-8859-1 declaration and document type",
       "<?xml version='1.0' encoding='ISO-8859-1'?>\n"
       "<!DOCTYPE KORVA [\n<!ELEMENT KORVA ANY>\n<!-- </KORVA> -->\n]>\n",
       "<KORVA>", "<FISCAL>", "\n    ", {{"FlagKO", "<FlagKO >{FlagKO}</FlagKO >"}}, "\n", false, {}},
  };
}

bool bParses(const std::string& sBytes) {
  pugi::xml_document doc;
  return static_cast<bool>(doc.load_buffer(sBytes.data(), sBytes.size()));
}

TEST(SettingsRewrite, EverySavedItemChangesOnlyItsOwnContent) {
  for (const stFileCase& c : FileCases()) {
    SCOPED_TRACE(c.szName);
    std::map<std::string, std::string> values;
    for (const stSavedItem& item : SavedItems()) values[item.szName] = item.sBefore;
    for (const auto& [sName, sValue] : c.before) values[sName] = sValue;
    CAppFixture fx;
    std::string sPath = fx.Env().Host("\\Norvane.xml");
    std::string sFile = Render(c, values);
    ASSERT_TRUE(bParses(sFile)) << sFile;
    WriteFileBytes(sPath, sFile);
    CNorvaneApp& app = fx.Load();
    ASSERT_EQ(app.stSettings_.bSource, 1);
    ASSERT_EQ(ReadFileBytes(sPath), sFile) << "nothing to write at load";
    for (const stSavedItem& item : SavedItems()) {
      item.set(app.stSettings_);
      app.iSaveSetting(item.iItem);
      values[item.szName] = item.sAfter;
      std::string sAfter = ReadFileBytes(sPath);
      ASSERT_TRUE(bParses(sAfter)) << item.szName << "\n" << sAfter;
      ASSERT_EQ(sAfter, Render(c, values)) << item.szName;
    }
    CAppFixture reread;
    WriteFileBytes(reread.Env().Host("\\Norvane.xml"), ReadFileBytes(sPath));
    const stSettings& s = reread.Load().stSettings_;
    EXPECT_EQ(s.bSource, 1);
    EXPECT_STREQ(s.szPath, "\\CF\\A&B<\xE7]>\\");
    EXPECT_EQ(s.iPort, 7);
    EXPECT_EQ(s.iSpeed, 115200);
    EXPECT_EQ(s.iFlagKO, 42);
    EXPECT_EQ(s.iHorariodeVerao, -1);
    EXPECT_EQ(s.bEfetuaReset, 1);
  }
}

// Every item in the reverse of the listed order, each followed at the end by a copy, with a
// processing instruction of its name before it: a saved item changes the first copy, the one
// the load reads, and nothing else.
std::string ReversedWithCopies(const std::map<std::string, std::string>& values) {
  const std::vector<stSavedItem> items = SavedItems();
  std::string sOut = std::string(kDecl1252) + "<KORVA>\r\n<FISCAL>\r\n";
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const std::string sName = it->szName;
    sOut += "<?" + sName + " 9?><" + sName + ">" + Escaped(values.at(sName)) + "</" + sName +
            ">\r\n";
  }
  sOut += "<Version>100</Version>\r\n";
  for (const stSavedItem& item : items) {
    sOut += "<" + std::string(item.szName) + ">" + Escaped(item.sBefore) + "</" + item.szName +
            ">\r\n";
  }
  return sOut + "</FISCAL>\r\n</KORVA>\r\n";
}

TEST(SettingsRewrite, ASavedItemChangesItsFirstElementWhereverItStands) {
  std::map<std::string, std::string> values;
  for (const stSavedItem& item : SavedItems()) values[item.szName] = item.sBefore;
  CAppFixture fx;
  const std::string sPath = fx.Env().Host("\\Norvane.xml");
  const std::string sFile = ReversedWithCopies(values);
  ASSERT_TRUE(bParses(sFile)) << sFile;
  WriteFileBytes(sPath, sFile);
  CNorvaneApp& app = fx.Load();
  ASSERT_EQ(ReadFileBytes(sPath), sFile) << "nothing to write at load";
  for (const stSavedItem& item : SavedItems()) {
    item.set(app.stSettings_);
    app.iSaveSetting(item.iItem);
    values[item.szName] = item.sAfter;
    ASSERT_EQ(ReadFileBytes(sPath), ReversedWithCopies(values)) << item.szName;
  }
  CAppFixture reread;
  WriteFileBytes(reread.Env().Host("\\Norvane.xml"), ReadFileBytes(sPath));
  const stSettings& s = reread.Load().stSettings_;
  EXPECT_STREQ(s.szPath, "\\CF\\A&B<\xE7]>\\");
  EXPECT_EQ(s.iSpeed, 115200);
  EXPECT_EQ(s.iHorariodeVerao, -1);
  EXPECT_EQ(s.bTabelaNaoFiscal, 1);
}

// A version other than 100 is written at load and nothing else: an item whose file text is not
// the form it is written in already gives the value read, and stays as the user wrote it.
TEST(SettingsRewrite, TheVersionRewriteKeepsEveryElementAsWritten) {
  CAppFixture fx;
  const std::string sPath = fx.Env().Host("\\Norvane.xml");
  auto file = [](const char* szSpeed, const char* szEad, const char* szLog, const char* szPort) {
    return std::string(kDecl1252) + "<KORVA><FISCAL>\r\n<Speed>" + szSpeed + "</Speed>\r\n<EAD>" +
           szEad + "</EAD>\r\n<Version>99</Version>\r\n<Log>" + szLog + "</Log>\r\n<Port>" +
           szPort + "</Port>\r\n<EAD>5</EAD>\r\n<Speed> 7</Speed>\r\n</FISCAL></KORVA>\r\n";
  };
  WriteFileBytes(sPath, file(" 9600", "7", "0", "+3x"));
  fx.Load();
  std::string sExpected = file(" 9600", "7", "0", "+3x");
  sExpected.replace(sExpected.find("<Version>99<"), 12, "<Version>100<");
  EXPECT_EQ(ReadFileBytes(sPath), sExpected);
}

// A save writes its item only where the element's text does not already give the value: a
// flag of "7" saved on stays as written, a port of "COM3" (read as 0) saved as 3 becomes "3".
TEST(SettingsRewrite, ASaveReplacesOnlyATextThatDoesNotGiveTheValue) {
  CAppFixture fx;
  const std::string sPath = fx.Env().Host("\\Norvane.xml");
  auto file = [](const char* szPort) {
    return std::string(kDecl1252) + "<KORVA><FISCAL><Version>100</Version><EAD>7</EAD><Port>" + szPort +
           "</Port><Log>0</Log></FISCAL></KORVA>\r\n";
  };
  WriteFileBytes(sPath, file("COM3"));
  CNorvaneApp& app = fx.Load();
  ASSERT_EQ(app.stSettings_.bEAD, 1);
  ASSERT_EQ(app.stSettings_.iPort, 0);
  app.iSaveSetting(5);
  app.iSaveSetting(14);
  EXPECT_EQ(ReadFileBytes(sPath), file("COM3")) << "both texts give the values held";
  app.stSettings_.iPort = 3;
  app.iSaveSetting(14);
  EXPECT_EQ(ReadFileBytes(sPath), file("3"));
}

// The settings hold the key file's path and the library's switches: a save keeps the earlier
// file's mode, never wider than the user's alone, whatever the umask.
TEST(SettingsRewrite, ASaveKeepsTheFilesModeNeverWiderThanTheUsersAlone) {
  struct stCase {
    unsigned uBefore;
    unsigned uAfter;
  } const cases[] = {{0600, 0600}, {0644, 0600}, {0400, 0400}, {0640, 0600}};
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.uBefore);
    CAppFixture fx;
    const std::string sPath = fx.Env().Host("\\Norvane.xml");
    WriteFileBytes(sPath, "<KORVA><FISCAL><Version>100</Version><EAD>0</EAD></FISCAL></KORVA>");
    ASSERT_EQ(::chmod(sPath.c_str(), c.uBefore), 0);
    CNorvaneApp& app = fx.Load();
    app.stSettings_.bEAD = 1;
    app.iSaveSetting(5);
    struct stat st {};
    ASSERT_EQ(::stat(sPath.c_str(), &st), 0);
    EXPECT_NE(ReadFileBytes(sPath).find("<EAD>1</EAD>"), std::string::npos);
    EXPECT_EQ(st.st_mode & 07777, c.uAfter);
  }
}

// A saved item's text takes the place of the element's text, wherever it stands among comments,
// instructions and CDATA, which stay; the file stays well-formed and reads the value back.
TEST(SettingsRewrite, AnItemAmongCommentsIsSavedAsItsText) {
  struct stShapeCase {
    const char* szBefore;
    const char* szAfter;
  };
  const stShapeCase cases[] = {
      {"<CAT52><!-- nota -->0</CAT52>", "<CAT52><!-- nota -->1</CAT52>"},
      {"<CAT52>0<?x y?></CAT52>", "<CAT52>1<?x y?></CAT52>"},
      {"<CAT52>0<![CDATA[]]></CAT52>", "<CAT52>1<![CDATA[]]></CAT52>"},
      {"<CAT52>\r\n  <!-- ligado? -->\r\n  0\r\n</CAT52>", "<CAT52>1<!-- ligado? --></CAT52>"},
      {"<CAT52><!-- a -->0<!-- b -->0</CAT52>", "<CAT52><!-- a -->1<!-- b --></CAT52>"},
      {"<CAT52><![CDATA[0]]><!-- c --></CAT52>", "<CAT52><![CDATA[1]]><!-- c --></CAT52>"},
      {"<CAT52><!-- vazio --></CAT52>", "<CAT52>1<!-- vazio --></CAT52>"},
  };
  for (const stShapeCase& c : cases) {
    SCOPED_TRACE(c.szBefore);
    CAppFixture fx;
    const std::string sPath = fx.Env().Host("\\Norvane.xml");
    auto file = [](const std::string& sItem) {
      return std::string(kDecl1252) + "<KORVA><FISCAL><Version>100</Version>" + sItem + "<Log>0</Log></FISCAL></KORVA>\r\n";
    };
    WriteFileBytes(sPath, file(c.szBefore));
    CNorvaneApp& app = fx.Load();
    EXPECT_EQ(app.stSettings_.bCAT52, 1) << "on in every session";
    app.iSetCat52Auto(1);
    const std::string sAfter = ReadFileBytes(sPath);
    EXPECT_EQ(sAfter, file(c.szAfter));
    EXPECT_TRUE(bParses(sAfter)) << sAfter;
    fx.Unload();
    stSettings stored{};
    EXPECT_EQ(fx.Load().iReadSettingsXml(stored), 1);
    EXPECT_EQ(stored.bCAT52, 1);
  }

  // The log switched on through its element with a comment inside: saved, and read back.
  CAppFixture fx;
  const std::string sPath = fx.Env().Host("\\Norvane.xml");
  WriteFileBytes(sPath, std::string(kDecl1252) +
                            "<KORVA><FISCAL><Version>100</Version><Log><!-- on -->1</Log></FISCAL></KORVA>\r\n");
  ASSERT_EQ(fx.Load().iSetupLog("Logs", 2, true, "Norvane.dll"), 0);
  EXPECT_EQ(ReadFileBytes(sPath), std::string(kDecl1252) +
                                      "<KORVA><FISCAL><Version>100</Version><Log><!-- on -->2</Log></FISCAL></KORVA>\r\n");
  fx.Unload();
  EXPECT_EQ(fx.Load().stSettings_.cLog, 2);

  // A text CDATA cannot hold takes the section's place as character data.
  CAppFixture cdata;
  const std::string sCdata = cdata.Env().Host("\\Norvane.xml");
  WriteFileBytes(sCdata, std::string(kDecl1252) +
                             "<KORVA><FISCAL><Version>100</Version><Path><!-- d --><![CDATA[\\x\\]]></Path></FISCAL></KORVA>");
  CNorvaneApp& app = cdata.Load();
  std::snprintf(app.stSettings_.szPath, sizeof app.stSettings_.szPath, "\\a]]>b\\");
  app.iSaveSetting(11);
  EXPECT_EQ(ReadFileBytes(sCdata), std::string(kDecl1252) +
                                       "<KORVA><FISCAL><Version>100</Version><Path><!-- d -->\\a]]&gt;b\\</Path></FISCAL></KORVA>");
  cdata.Unload();
  EXPECT_STREQ(cdata.Load().stSettings_.szPath, "\\a]]>b\\");
}

// A setting the file cannot take (its element holds elements, the file cannot be replaced)
// leaves the file as it was, lives in memory, and the log says why, once.
TEST(SettingsRewrite, ASettingNotSavedLeavesTheFileAndSaysWhy) {
  class CNoRenameEnv : public CForwardingEnv {
   public:
    using CForwardingEnv::CForwardingEnv;
    bool RenameFile(const std::string&, const std::string&) override { return false; }
  };
  struct stRefusalCase {
    const char* szName;
    const char* szCat52;
    bool bNoRename;
    std::string sWhy;
  };
  const stRefusalCase cases[] = {
      {"an element inside", "<CAT52><Valor>0</Valor></CAT52>", false,
       "Norvane.xml n\xE3o regravado: elemento CAT52 cont\xE9m outros elementos"},
      {"the file cannot be replaced", "<CAT52>0</CAT52>", true, "Norvane.xml n\xE3o regravado: "},
  };
  for (const stRefusalCase& c : cases) {
    SCOPED_TRACE(c.szName);
    CAppFixture fx;
    const std::string sPath = fx.Env().Host("\\Norvane.xml");
    const std::string sFile = std::string(kDecl1252) + "<KORVA><FISCAL><Version>100</Version>" + c.szCat52 +
                              "<Log>0</Log></FISCAL></KORVA>\r\n";
    WriteFileBytes(sPath, sFile);
    CNorvaneApp& app = fx.Load();
    ASSERT_EQ(app.iSetupLog("Logs", 1000, true, "x"), 0);  // saves Log, which is plain
    const std::string sBefore = ReadFileBytes(sPath);
    CNoRenameEnv noRename(fx.Env());
    std::unique_ptr<CScopedEnv> pScope;
    if (c.bNoRename) pScope = std::make_unique<CScopedEnv>(&noRename);
    app.iSetCat52Auto(1);
    app.iSetCat52Auto(1);  // told once, not at every save
    EXPECT_EQ(app.stSettings_.bCAT52, 1);
    pScope.reset();
    EXPECT_EQ(ReadFileBytes(sPath), sBefore);
    const std::string sLog = fx.DayLog();
    const std::string sWhy = c.bNoRename ? c.sWhy + sPath + " n\xE3o p\xF4" "de ser substitu\xED" "do" : c.sWhy;
    const size_t nAt = sLog.find("  " + sWhy + "\r\n");
    EXPECT_NE(nAt, std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("Norvane.xml n\xE3o regravado", nAt + sWhy.size()), std::string::npos) << sLog;
  }
}

}  // namespace
}  // namespace norvane
