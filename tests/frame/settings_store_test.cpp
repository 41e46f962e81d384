/*
 * These tests plant a settings file or registry values in a fresh fixture, load the library over
 * them and compare what results in the settings held in memory, in the day log and in the stored
 * file or registry. Planting comes before the load, because the load picks the store: a readable
 * file sets bSource to 1, otherwise the registry is used and bSource is 0. Table-driven tests
 * build one fixture per case, so nothing carries over between cases. File checks compare whole
 * contents byte for byte, and where a skipped write must be proved they compare the file's inode
 * as well.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "frame/norvane_app.h"
#include "platform/registry.h"
#include "support/app_fixture.h"
#include "support/build_paths.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::CAppFixture;
using test::MakeFolders;
using test::ReadFileBytes;
using test::WriteFileBytes;

// The elements go in exactly as given, without escaping, so a case writes its own markup. The
// default declaration names Windows-1252, which makes a byte such as \xE7 one valid character.
// Several tests build the expected file with this function too, so its line breaks count on both
// sides of a comparison.
std::string SettingsXml(const std::string& sFiscal, const std::string& sDecl =
                            "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n") {
  return sDecl + "<KORVA>\n<FISCAL>\n" + sFiscal + "</FISCAL>\n</KORVA>\n";
}

// The check is a plain function pointer, so its lambda can capture nothing and sees only the
// settings as the load left them, forced values included. A check on CAT52 would therefore find 1
// whatever the file says.
struct FileCase {
  const char* szName;
  std::string sFiscal;
  void (*check)(const stSettings&);
};

// Each case pins one reading rule by its result in memory. The file's bytes and the log are left
// to the tests further down.
TEST(SettingsFile, ElementsAreReadByTheirRules) {
  const FileCase cases[] = {
      {"version, log low byte, reset 3",
       "<Version>100</Version><Log>258</Log><EfetuaReset>3</EfetuaReset>",
       [](const stSettings& s) {
         EXPECT_EQ(s.iVersion, 100);
         // 258 is 0x102 and cLog takes the low byte only, which is 2.
         EXPECT_EQ(s.cLog, 2);
         // One element feeds two fields: 3 is not 0, so the flag is 1, and the count comes out one
         // lower, at 2. The next case shows that 0 leaves the count at 0 instead of taking it to
         // -1.
         EXPECT_EQ(s.bEfetuaReset, 1);
         EXPECT_EQ(s.iResetCount, 2);
       }},
      {"reset 0 leaves the count", "<Version>100</Version><EfetuaReset>0</EfetuaReset>",
       [](const stSettings& s) {
         EXPECT_EQ(s.bEfetuaReset, 0);
         EXPECT_EQ(s.iResetCount, 0);
       }},
      {"an element before one listed ahead of it is read",
       "<Log>1</Log><EAD>1</EAD><CAT52>1</CAT52><Version>100</Version>",
       [](const stSettings& s) {
         EXPECT_EQ(s.bEAD, 1);
         EXPECT_EQ(s.cLog, 1);
         EXPECT_EQ(s.iVersion, 100);
       }},
      {"flags are any number other than 0; numbers as C reads them",
       "<Version>100</Version><SpreadDownload>7</SpreadDownload><FlagKO>2abc</FlagKO>"
       "<Port> 3</Port><Speed>x</Speed>",
       [](const stSettings& s) {
         // A flag is reduced to 0 or 1, so 7 becomes 1, while a number field keeps what was read.
         // Reading skips leading blanks (" 3" is 3), stops at the first character that is no digit
         // ("2abc" is 2) and gives 0 when no digit leads ("x").
         EXPECT_EQ(s.bSpreadDownload, 1);
         EXPECT_EQ(s.iFlagKO, 2);
         EXPECT_EQ(s.iPort, 3);
         EXPECT_EQ(s.iSpeed, 0);
       }},
      {"instalments: NUMERO 0 is row 1, 25 is ignored, EXPULSAR b",
       "<Version>100</Version><AUTENTICA_PARCELAS>"
       "<PARCELA><NUMERO>0</NUMERO><PAGAMENTO>11</PAGAMENTO><EXPULSAR>b</EXPULSAR><ATRASO>5</ATRASO></PARCELA>"
       "<PARCELA><NUMERO>25</NUMERO><PAGAMENTO>99</PAGAMENTO><EXPULSAR>b</EXPULSAR></PARCELA>"
       "<PARCELA><NUMERO>24</NUMERO><PAGAMENTO>24</PAGAMENTO><EXPULSAR>N</EXPULSAR></PARCELA>"
       "</AUTENTICA_PARCELAS>",
       [](const stSettings& s) {
         // Row N is held at index N - 1, so NUMERO 24 fills index 23. NUMERO 0 would fall before
         // the array and is taken as row 1 instead.
         EXPECT_EQ(s.instalments[0].iPagamento, 11);
         EXPECT_EQ(s.instalments[0].iAtraso, 5);
         // Only the row with "b" is cleared here; "N" leaves the flag at 1.
         EXPECT_EQ(s.instalments[0].bExpulsar, 0);
         EXPECT_EQ(s.instalments[23].iPagamento, 24);
         EXPECT_EQ(s.instalments[23].bExpulsar, 1);
         // No PARCELA names row 2, so this 1 is the value a row has when the file says nothing
         // about it.
         EXPECT_EQ(s.instalments[1].bExpulsar, 1);
       }},
      {"TrocaTabelaPgto is the stored value", "<Version>100</Version><TrocaTabelaPgto>0</TrocaTabelaPgto>",
       [](const stSettings& s) { EXPECT_EQ(s.bTrocaTabelaPgto, 0); }},
      {"TrocaTabelaPgto is 1 when none is stored", "<Version>100</Version>",
       [](const stSettings& s) { EXPECT_EQ(s.bTrocaTabelaPgto, 1); }},
      {"an element's text among comments",
       "<Version>100</Version><Log>\n  <!-- on -->\n  1\n</Log><Port><?x 5?>4<!-- c -->2</Port>",
       [](const stSettings& s) {
         // Character data on both sides of a comment is joined before it is read as a number:
         // Port's "4" and "2" make 42. The 5 inside the instruction is not part of the text, and
         // the line breaks around Log's 1 do no harm.
         EXPECT_EQ(s.cLog, 1);
         EXPECT_EQ(s.iPort, 42);
       }},
      {"a Windows-1252 path keeps its bytes",
       "<Version>100</Version><Path>\\CF\\Opera\xE7\xE3o\\</Path>",
       [](const stSettings& s) { EXPECT_STREQ(s.szPath, "\\CF\\Opera\xE7\xE3o\\"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    CAppFixture fx;
    WriteFileBytes(fx.Env().Host("\\Norvane.xml"), SettingsXml(c.sFiscal));
    CNorvaneApp& app = fx.Load();
    // Without this, a file passed over for the registry could still satisfy a check that expects a
    // default, such as a reset count of 0.
    EXPECT_EQ(app.stSettings_.bSource, 1);
    c.check(app.stSettings_);
  }
}

// Every element is read wherever it stands; of two copies the first is read, and the load
// names the copy in one line (after the settings dump when the file switches the log on).
TEST(SettingsFile, EveryElementIsReadWhereItStandsAndASecondCopyIsNamed) {
  // The lines are given in the order the log must hold them, without the two blanks before and the
  // line break after, which the loop adds. An empty list means that the load must name no element
  // at all.
  struct PlaceCase {
    const char* szName;
    std::string sFiscal;
    std::vector<std::string> lines;
    void (*check)(const stSettings&);
  };
  // Each case carries a Log of 1 as its first Log element, because the lines are looked for in the
  // log the load itself writes.
  const PlaceCase cases[] = {
      {"Speed before PortAuto",
       "<Version>100</Version><Log>1</Log><Port>1</Port><Speed>115200</Speed>"
       "<PortAuto>1</PortAuto>",
       {},
       [](const stSettings& s) {
         EXPECT_EQ(s.iPort, 1);
         EXPECT_EQ(s.iSpeed, 115200);
         EXPECT_EQ(s.bPortAuto, 1);
       }},
      {"a second copy", "<Version>100</Version><Log>1</Log><Port>1</Port><Port>2</Port>",
       {"Norvane.xml: elemento Port ignorado: repetido"},
       [](const stSettings& s) { EXPECT_EQ(s.iPort, 1); }},
      {"the first copy stands before an element listed ahead of it",
       "<Speed>9600</Speed><Version>100</Version><Log>1</Log><Port>1</Port><Speed>115200</Speed>"
       "<Speed>57600</Speed>",
       {"Norvane.xml: elemento Speed ignorado: repetido"},
       [](const stSettings& s) {
         // Of the three Speed elements the first wins, although it stands even before Version. The
         // two later ones share a single line in the log.
         EXPECT_EQ(s.iSpeed, 9600);
         EXPECT_EQ(s.iPort, 1);
       }},
      {"a section before an item",
       "<Version>100</Version><Log>1</Log><EMAIL><ServidorSMTP>s</ServidorSMTP></EMAIL>"
       "<FlagKO>2</FlagKO>",
       {},
       [](const stSettings& s) {
         EXPECT_EQ(s.iFlagKO, 2);
         EXPECT_EQ(s.bMailSection, 1);
         EXPECT_STREQ(s.szServidorSMTP, "s");
       }},
      {"a second section",
       "<Version>100</Version><Log>1</Log><COPIAREDE><CAMINHO>a</CAMINHO></COPIAREDE>"
       "<COPIAREDE><CAMINHO>b</CAMINHO></COPIAREDE>",
       {"Norvane.xml: elemento COPIAREDE ignorado: repetido"},
       [](const stSettings& s) {
         // A repeated section is passed over as a whole and named by the section, not by the
         // elements inside it. Nothing of it is merged into the first, so the path stays "a".
         EXPECT_EQ(s.bNetworkCopySection, 1);
         EXPECT_STREQ(s.szCaminho, "a");
       }},
      {"mail elements in another order, one of them twice",
       "<Version>100</Version><Log>1</Log><EMAIL><EmailTo>t</EmailTo><Port>25</Port>"
       "<ServidorSMTP>s</ServidorSMTP><Port>26</Port></EMAIL>",
       {"Norvane.xml: elemento EMAIL/Port ignorado: repetido"},
       [](const stSettings& s) {
         EXPECT_EQ(s.bMailSection, 1);
         EXPECT_STREQ(s.szServidorSMTP, "s");
         EXPECT_STREQ(s.szEmailTo, "t");
         // The Port inside EMAIL is a setting of its own, apart from the top-level Port, and the
         // log tells them apart by writing EMAIL/Port. Here 25 is the first copy and 26 the one
         // named.
         EXPECT_EQ(s.iMailPort, 25);
       }},
      {"a network copy's path twice",
       "<Version>100</Version><Log>1</Log><COPIAREDE><CAMINHO>a</CAMINHO><CAMINHO>b</CAMINHO>"
       "</COPIAREDE>",
       {"Norvane.xml: elemento COPIAREDE/CAMINHO ignorado: repetido"},
       [](const stSettings& s) { EXPECT_STREQ(s.szCaminho, "a"); }},
      {"instalment fields in another order",
       "<Version>100</Version><Log>1</Log><AUTENTICA_PARCELAS>"
       "<PARCELA><ATRASO>5</ATRASO><EXPULSAR>b</EXPULSAR><PAGAMENTO>7</PAGAMENTO>"
       "<NUMERO>2</NUMERO></PARCELA>"
       "</AUTENTICA_PARCELAS>",
       {},
       [](const stSettings& s) {
         // NUMERO comes last in this row, yet the fields before it land in row 2 (index 1) and row
         // 1 keeps its 0. Storing fields as they are met, before the row number is known, would
         // break this.
         EXPECT_EQ(s.instalments[1].bExpulsar, 0);
         EXPECT_EQ(s.instalments[1].iAtraso, 5);
         EXPECT_EQ(s.instalments[1].iPagamento, 7);
         EXPECT_EQ(s.instalments[0].iAtraso, 0);
       }},
      {"an instalment field twice, named once for every row",
       "<Version>100</Version><Log>1</Log><AUTENTICA_PARCELAS>"
       "<PARCELA><NUMERO>1</NUMERO><ATRASO>5</ATRASO><EXPULSAR>b</EXPULSAR><ATRASO>8</ATRASO>"
       "</PARCELA>"
       "<PARCELA><ATRASO>6</ATRASO><NUMERO>2</NUMERO><ATRASO>9</ATRASO></PARCELA>"
       "</AUTENTICA_PARCELAS>",
       {"Norvane.xml: elemento PARCELA/ATRASO ignorado: repetido"},
       [](const stSettings& s) {
         // Both rows hold ATRASO twice, and each keeps its own first value, 5 and 6. The log line
         // carries no row number, so one line stands for both rows.
         EXPECT_EQ(s.instalments[0].bExpulsar, 0);
         EXPECT_EQ(s.instalments[0].iAtraso, 5);
         EXPECT_EQ(s.instalments[1].iAtraso, 6);
       }},
      {"texts that are no numbers: each named with the number read",
       "<Version>100</Version><Port>COM3</Port><Log>1</Log><CAT52>sim</CAT52><Speed> 9600 </Speed>"
       "<FlagKO>2abc</FlagKO><EAD></EAD><HorariodeVerao>-1</HorariodeVerao><Path>\\x\\</Path>"
       "<SpreadDownload>99999999999</SpreadDownload>",
       {"Norvane.xml: elemento CAT52 lido como 0: \"sim\" n\xE3o \xE9 um n\xFAmero",
        "Norvane.xml: elemento EAD lido como 0: \"\" n\xE3o \xE9 um n\xFAmero",
        "Norvane.xml: elemento SpreadDownload lido como 2147483647: \"99999999999\" n\xE3o \xE9 um "
        "n\xFAmero",
        "Norvane.xml: elemento FlagKO lido como 2: \"2abc\" n\xE3o \xE9 um n\xFAmero",
        "Norvane.xml: elemento Port lido como 0: \"COM3\" n\xE3o \xE9 um n\xFAmero"},
       [](const stSettings& s) {
         // The expected lines follow a fixed order of the settings, not the file's: Port stands
         // first in the file and is named last. " 9600 " and "-1" count as numbers and get no
         // line, while 99999999999 does not fit an int, is read as 2147483647 and is named.
         EXPECT_EQ(s.iPort, 0);
         EXPECT_EQ(s.iSpeed, 9600);
         EXPECT_EQ(s.iFlagKO, 2);
         EXPECT_EQ(s.iHorariodeVerao, -1);
       }},
      {"a text that is no number, with a line break and an escape code: shown, on one line",
       "<Version>100</Version><Log>1</Log><CAT52>s\nim\x1B[2J\x7F</CAT52>",
       {"Norvane.xml: elemento CAT52 lido como 0: \"s\\x0Aim\\x1B[2J\\x7F\" n\xE3o \xE9 um n\xFAmero"},
       [](const stSettings& s) { EXPECT_EQ(s.cLog, 1); }},
      {"two instalment rows of one number: the first is read",
       "<Version>100</Version><Log>1</Log><AUTENTICA_PARCELAS>"
       "<PARCELA><NUMERO>2</NUMERO><PAGAMENTO>7</PAGAMENTO></PARCELA>"
       "<PARCELA><PAGAMENTO>3</PAGAMENTO></PARCELA>"
       "<PARCELA><NUMERO>2</NUMERO><PAGAMENTO>9</PAGAMENTO><ATRASO>4</ATRASO><EXPULSAR>b</EXPULSAR></PARCELA>"
       "<PARCELA><NUMERO>0</NUMERO><PAGAMENTO>8</PAGAMENTO></PARCELA>"
       "<PARCELA><NUMERO>2</NUMERO><PAGAMENTO>6</PAGAMENTO></PARCELA>"
       "</AUTENTICA_PARCELAS>",
       {"Norvane.xml: elemento PARCELA 2 ignorado: repetido",
        "Norvane.xml: elemento PARCELA 1 ignorado: repetido"},
       [](const stSettings& s) {
         // The first row that claims a number keeps it, and a later one is dropped whole: the
         // second row 2 leaves neither its ATRASO of 4 nor its "b" behind. A PARCELA without
         // NUMERO counts as row 1, so the later NUMERO 0, also row 1, is the repeat. The third row
         // 2 adds no further line.
         EXPECT_EQ(s.instalments[1].iPagamento, 7);
         EXPECT_EQ(s.instalments[1].iAtraso, 0);
         EXPECT_EQ(s.instalments[1].bExpulsar, 1);
         EXPECT_EQ(s.instalments[0].iPagamento, 3);
       }},
      {"a key file twice",
       "<EadKeyFile>\\a.pem</EadKeyFile><Version>100</Version><Log>1</Log>"
       "<EadKeyFile>\\b.pem</EadKeyFile>",
       {"Norvane.xml: elemento EadKeyFile ignorado: repetido"},
       [](const stSettings& s) { EXPECT_STREQ(s.szEadKeyFile, "\\a.pem"); }},
      {"the top level's lines before the sections'",
       "<Version>100</Version><EMAIL><Port>25</Port><Port>26</Port></EMAIL><Log>1</Log>"
       "<Log>2</Log>",
       {"Norvane.xml: elemento Log ignorado: repetido",
        "Norvane.xml: elemento EMAIL/Port ignorado: repetido"},
       [](const stSettings& s) {
         // EMAIL and its second Port stand before the second Log in the file, yet the line for Log
         // must come first.
         EXPECT_EQ(s.cLog, 1);
         EXPECT_EQ(s.iMailPort, 25);
       }},
      {"a key file anywhere, an element of no setting twice, a commented copy and an "
       "instruction of a setting's name: nothing to say",
       "<Version>100</Version><EadKeyFile>\\k.pem</EadKeyFile><Log>1</Log><Extra>1</Extra>"
       "<Extra>2</Extra><?Port 3?><Port>1</Port><!-- <Port>2</Port> --><PortAuto>1</PortAuto>"
       "<Speed>9600</Speed>",
       {},
       [](const stSettings& s) {
         // Extra is no setting, so its copy goes unmentioned, and the Port in the comment and the
         // one in the instruction are not elements. The key file's path is still read from between
         // other items.
         EXPECT_STREQ(s.szEadKeyFile, "\\k.pem");
         EXPECT_EQ(s.iPort, 1);
         EXPECT_EQ(s.iSpeed, 9600);
         EXPECT_EQ(s.bPortAuto, 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    CAppFixture fx;
    WriteFileBytes(fx.Env().Host("\\Norvane.xml"), SettingsXml(c.sFiscal));
    CNorvaneApp& app = fx.Load();
    c.check(app.stSettings_);
    // The log that the file switches on lies in this folder even in the case that sets Path to
    // another one. A log started through iSetupLog is read with DayLog's default folder instead.
    const std::string sLog = fx.DayLog("\\CF\\");
    const size_t nDump = sLog.find("XML Values");
    ASSERT_NE(nDump, std::string::npos) << sLog;
    // The search start moves to each line found, so the lines must follow the dump in the listed
    // order. A missing line leaves it where it was, and the remaining ones are still looked for.
    size_t nAfter = nDump;
    for (const std::string& sLine : c.lines) {
      const size_t nAt = sLog.find("  " + sLine + "\r\n", nAfter);
      EXPECT_NE(nAt, std::string::npos) << sLine << "\n" << sLog;
      if (nAt != std::string::npos) nAfter = nAt;
    }
    // Counting over the whole log catches a line that no case listed, including one written before
    // the dump, which the ordered search above would not see.
    size_t nLines = 0;
    for (size_t n = sLog.find("Norvane.xml: elemento"); n != std::string::npos;
         n = sLog.find("Norvane.xml: elemento", n + 1)) {
      ++nLines;
    }
    EXPECT_EQ(nLines, c.lines.size()) << sLog;
  }
}

// A Log copy that switches the log on stands after the first, which leaves it off at load: the
// lines wait for it to be switched on, and go to the day file itself in mode 2 too (no call
// follows to keep them).
TEST(SettingsFile, TheCopyLinesWaitForTheLog) {
  for (int iMode : {1, 2}) {
    SCOPED_TRACE(iMode);
    CAppFixture fx;
    WriteFileBytes(fx.Env().Host("\\Norvane.xml"),
                   SettingsXml("<EAD>1</EAD><Log>0</Log><Version>100</Version><CAT52>0</CAT52>"
                               "<EAD>0</EAD><Log>1</Log>"));
    CNorvaneApp& app = fx.Load();
    EXPECT_EQ(app.stSettings_.cLog, 0);
    EXPECT_EQ(app.stSettings_.bEAD, 1);
    // The second Log must not switch anything on, so the load writes nothing. The lines asserted
    // below can then only have been held since the load until iSetupLog starts the log.
    EXPECT_EQ(fx.DayLog("\\CF\\"), "");
    ASSERT_EQ(app.iSetupLog("Logs", iMode, true, "Norvane.dll"), 0);
    const std::string sLog = fx.DayLog();
    const size_t nEad = sLog.find("  Norvane.xml: elemento EAD ignorado: repetido\r\n");
    const size_t nLog = sLog.find("  Norvane.xml: elemento Log ignorado: repetido\r\n");
    EXPECT_NE(nEad, std::string::npos) << sLog;
    EXPECT_NE(nLog, std::string::npos) << sLog;
    EXPECT_LT(nEad, nLog) << "in the file's order";
  }
}

// A version other than 100, or none, is written once, and nothing else: every element already
// gives the value the load read, so it stays as written (numbers the library reads otherwise
// included); the next load finds nothing to write.
TEST(SettingsFile, AFileOfAnotherVersionIsRewrittenOnceWithVersion100) {
  struct stVersionCase {
    const char* szName;
    std::string sBefore, sAfter;
  };
  // A missing Version goes in as the first child of FISCAL, with the same white space before it as
  // the element it precedes: a line break and four blanks in the indented case, nothing in the
  // compact ones. An empty FISCAL tag is opened into a start and an end tag to hold it.
  const stVersionCase cases[] = {
      {"version 99", SettingsXml("<Version>99</Version><CAT52>7</CAT52><Log>0</Log>"),
       SettingsXml("<Version>100</Version><CAT52>7</CAT52><Log>0</Log>")},
      {"no version, indented",
       "<KORVA>\r\n  <FISCAL>\r\n    <CAT52>7</CAT52>\r\n    <Log>0</Log>\r\n  </FISCAL>\r\n</KORVA>\r\n",
       "<KORVA>\r\n  <FISCAL>\r\n    <Version>100</Version>\r\n    <CAT52>7</CAT52>\r\n    <Log>0</Log>\r\n"
       "  </FISCAL>\r\n</KORVA>\r\n"},
      {"no version, texts that are no numbers",
       "<KORVA><FISCAL><Port>COM3</Port><CAT52>sim</CAT52><Speed>9600 bps</Speed>"
       "<EfetuaReset>3</EfetuaReset><Log>258</Log></FISCAL></KORVA>",
       "<KORVA><FISCAL><Version>100</Version><Port>COM3</Port><CAT52>sim</CAT52><Speed>9600 bps</Speed>"
       "<EfetuaReset>3</EfetuaReset><Log>258</Log></FISCAL></KORVA>"},
      {"no version, nothing else to write", "<KORVA><FISCAL><Port>3</Port></FISCAL></KORVA>",
       "<KORVA><FISCAL><Version>100</Version><Port>3</Port></FISCAL></KORVA>"},
      {"an empty block", "<KORVA><FISCAL/></KORVA>", "<KORVA><FISCAL><Version>100</Version></FISCAL></KORVA>"},
  };
  for (const stVersionCase& c : cases) {
    SCOPED_TRACE(c.szName);
    CAppFixture fx;
    const std::string sPath = fx.Env().Host("\\Norvane.xml");
    WriteFileBytes(sPath, c.sBefore);
    fx.Load();
    EXPECT_EQ(ReadFileBytes(sPath), c.sAfter);
    // A save replaces the file by renaming a new one over it, which gives the path another inode.
    // The identity is taken after the first load, which had the version to write, so an equal
    // inode after the second load shows that this one wrote nothing.
    stFileIdentity first;
    ASSERT_TRUE(fx.Env().GetIdentity(sPath, first));
    fx.Unload();
    EXPECT_EQ(fx.Load().stSettings_.iVersion, 100);
    stFileIdentity second;
    ASSERT_TRUE(fx.Env().GetIdentity(sPath, second));
    EXPECT_EQ(first.qwInode, second.qwInode) << "rewritten again";
  }

  // With version 100 already there the load must not touch the file, not even to turn the flag's 7
  // into the 1 held in memory.
  CAppFixture fx100;
  std::string sPath100 = fx100.Env().Host("\\Norvane.xml");
  std::string sOriginal = SettingsXml("<Version>100</Version><CAT52>7</CAT52>");
  WriteFileBytes(sPath100, sOriginal);
  fx100.Load();
  EXPECT_EQ(ReadFileBytes(sPath100), sOriginal);
}

// The README's case: a file without a version holding a port and a flag the library reads as
// 0 gets its version and keeps both texts; the log line is the one the README quotes.
TEST(SettingsFile, TheReadmesTextsThatAreNoNumbersStayAsWrittenAndAreNamed) {
  std::ifstream readme(test::SourcePath("README.md"), std::ios::binary);
  std::stringstream text;
  text << readme.rdbuf();
  // Runs of white space become one blank, so a sentence wrapped over several lines of the README
  // still matches as one line.
  const std::string sReadme = std::regex_replace(text.str(), std::regex("\\s+"), " ");
  std::smatch quoted;
  // The pattern takes the text between (" and "), and the text itself may not hold a closing
  // parenthesis. Rewording the README around this quotation means changing the pattern with it.
  ASSERT_TRUE(std::regex_search(sReadme, quoted, std::regex("\\(\"(Norvane\\.xml: elemento Port lido como [^)]*)\"\\)")))
      << "no such line in README.md";
  std::string sLine = quoted[1].str();
  // The README is UTF-8, the log Windows-1252.
  for (const auto& [szUtf8, szCp1252] : {std::pair{"\xC3\xA3", "\xE3"}, std::pair{"\xC3\xA9", "\xE9"},
                                          std::pair{"\xC3\xBA", "\xFA"}}) {
    // Each two-byte UTF-8 letter shrinks to its single Windows-1252 byte, for instance C3 A3 to
    // E3, until none is left. Only the three letters listed are converted, so another accented
    // letter in the quoted line needs a pair of its own.
    for (size_t n; (n = sLine.find(szUtf8)) != std::string::npos;) sLine.replace(n, 2, szCp1252);
  }
  EXPECT_NE(sReadme.find("(`<Port>COM3</Port>` and `<CAT52>sim</CAT52>` as 0)"), std::string::npos);
  // The reference's page "Day log and settings" says the same.
  std::ifstream header(test::SourcePath("include/norvane.h"), std::ios::binary);
  std::stringstream headerText;
  headerText << header.rdbuf();
  // The first alternative must stay first: it swallows the star that opens a continued comment
  // line together with the blanks around it. With plain white space tried first, the stars would
  // stay inside the sentence and the search would fail.
  const std::string sHeader = std::regex_replace(headerText.str(), std::regex("\\s+\\* |\\s+"), " ");
  EXPECT_NE(sHeader.find("(\\<Port\\>COM3\\</Port\\> and \\<CAT52\\>sim\\</CAT52\\> as 0); the load logs one "
                         "line naming it with its text and the number read"),
            std::string::npos);

  CAppFixture fx;
  const std::string sPath = fx.Env().Host("\\Norvane.xml");
  const std::string sFiscal = "<Log>1</Log><Port>COM3</Port><CAT52>sim</CAT52>";
  WriteFileBytes(sPath, "<KORVA><FISCAL>" + sFiscal + "</FISCAL></KORVA>");
  const stSettings& s = fx.Load().stSettings_;
  EXPECT_EQ(s.iPort, 0);
  EXPECT_EQ(ReadFileBytes(sPath), "<KORVA><FISCAL><Version>100</Version>" + sFiscal + "</FISCAL></KORVA>");
  const std::string sLog = fx.DayLog("\\CF\\");
  // This ties the document to the behaviour: the line quoted in the README must appear in the log
  // as it was read from there, not as a copy typed into the test.
  EXPECT_NE(sLog.find("  " + sLine + "\r\n"), std::string::npos) << sLine << "\n" << sLog;
  EXPECT_NE(sLog.find("  Norvane.xml: elemento CAT52 lido como 0: \"sim\" n\xE3o \xE9 um n\xFAmero\r\n"),
            std::string::npos)
      << sLog;
}

// A settings file that cannot or may not be read, or holds no FISCAL block, is passed over: the
// registry is the store, read and saved, the file stays as it is, and the load names the file
// and why (after the settings dump when the registry switches the log on, else when the log is
// switched on).
TEST(SettingsFile, AFileNotReadIsPassedOverForTheRegistryAndTheLoadSaysWhy) {
  // Giving a file to another user takes root's rights, so that case runs only when the tests run
  // as root.
  const bool bRoot = ::geteuid() == 0;
  // The planted content is valid and says Log 1 and EAD 0. If it were read after all, the log
  // would be on in the run where the registry leaves it off, and a save of EAD into it would
  // change its bytes.
  const std::string kLogOn = SettingsXml("<Version>100</Version><Log>1</Log><EAD>0</EAD>");
  // The plant function gets the settings path and a second path, which only the link case uses as
  // its target. The reason is matched as the start of the text after the path, so "(byte " can end
  // before the position that follows.
  struct stPassedCase {
    const char* szName;
    std::function<void(const std::string& sPath, const std::string& sElsewhere)> plant;
    const char* szWhy;
    bool bNeedsRoot = false;
  };
  // The inner function holds its own copy of the bytes, because it is called long after this one
  // has returned.
  auto write = [](std::string sBytes) {
    return [sBytes](const std::string& sPath, const std::string&) { WriteFileBytes(sPath, sBytes); };
  };
  std::string sUtf16 = "\xFF\xFE";
  // Each character is followed by a zero byte, which is little-endian UTF-16 after the FF FE mark.
  // This holds because the text is plain ASCII.
  for (char c : kLogOn) sUtf16 += std::string(1, c) + '\0';
  const stPassedCase cases[] = {
      {"not XML", write("<KORVA><FISCAL><Log>1</Log></FISCAL>"), "n\xE3o \xE9 XML v\xE1lido (byte "},
      {"empty", write(""), "est\xE1 vazio"},
      {"UTF-16", write(sUtf16), "est\xE1 em UTF-16"},
      {"no FISCAL in KORVA", write("<KORVA><Fiscal><Log>1</Log><EAD>0</EAD></Fiscal></KORVA>"),
       "n\xE3o tem o elemento FISCAL dentro de KORVA"},
      {"a link",
       [&](const std::string& sPath, const std::string& sElsewhere) {
         WriteFileBytes(sElsewhere, kLogOn);
         ASSERT_EQ(::symlink(sElsewhere.c_str(), sPath.c_str()), 0);
       },
       "n\xE3o \xE9 um arquivo comum"},
      {"a folder", [](const std::string& sPath, const std::string&) { MakeFolders(sPath); }, "\xE9 uma pasta"},
      {"another user's file",
       [&](const std::string& sPath, const std::string&) {
         WriteFileBytes(sPath, kLogOn);
         ASSERT_EQ(::chown(sPath.c_str(), 65534, 65534), 0);
       },
       "\xE9 de outro usu\xE1rio", true},
  };
  for (const stPassedCase& c : cases) {
    if (c.bNeedsRoot && !bRoot) continue;
    for (bool bRegistryLog : {true, false}) {
      SCOPED_TRACE(std::string(c.szName) + (bRegistryLog ? ", the registry's log on" : ", the log switched on later"));
      CAppFixture fx;
      const std::string sPath = fx.Env().Host("\\Norvane.xml");
      const std::string sElsewhere = fx.Env().Host("\\elsewhere.xml");
      c.plant(sPath, sElsewhere);
      if (bRegistryLog) {
        CRegistryKey key;
        ASSERT_TRUE(key.Open("SOFTWARE\\KORVA\\Norvane", true));
        key.SetDword("Log", 1);
      }
      // Taken before the load, so the comparison at the end covers both the load and the save that
      // follows it.
      const std::string sBefore = ReadFileBytes(sPath);
      CNorvaneApp& app = fx.Load();
      EXPECT_EQ(app.stSettings_.bSource, 0);
      EXPECT_EQ(app.stSettings_.cLog, bRegistryLog ? 1 : 0);
      std::string sLog;
      if (bRegistryLog) {
        sLog = fx.DayLog("\\CF\\");
      } else {
        EXPECT_EQ(fx.DayLog("\\CF\\"), "");
        ASSERT_EQ(app.iSetupLog("Logs", 1, true, "Norvane.dll"), 0);
        sLog = fx.DayLog();
      }
      const std::string sLine = "  Norvane.xml n\xE3o lido: " + sPath + " " + c.szWhy;
      const size_t nLine = sLog.find(sLine);
      ASSERT_NE(nLine, std::string::npos) << sLog;
      EXPECT_NE(sLog.find("; as configura\xE7\xF5" "es v\xEAm do registro\r\n", nLine), std::string::npos) << sLog;
      // A search that finds nothing gives npos, the largest value, so this also fails when the
      // dump is missing. The registry's dump must therefore stand before the line in both runs,
      // also when iSetupLog starts the log.
      EXPECT_LT(sLog.find("Register Values"), nLine) << sLog;
      // Saves go to the registry; the file, and what a link leads to, stay as they were.
      app.iSetEad(1);
      char szValue[16];
      ASSERT_EQ(app.iRegGetValue("EAD", szValue, sizeof szValue, 2), 0);
      EXPECT_STREQ(szValue, "1");
      EXPECT_EQ(ReadFileBytes(sPath), sBefore);
      if (std::string(c.szName) == "a link") {
        EXPECT_EQ(ReadFileBytes(sElsewhere), kLogOn);
      }
    }
  }
}

// No file is no reason to say anything.
TEST(SettingsFile, NoFileIsNotNamed) {
  CAppFixture fx;
  {
    CRegistryKey key;
    ASSERT_TRUE(key.Open("SOFTWARE\\KORVA\\Norvane", true));
    key.SetDword("Log", 1);
  }
  fx.Load();
  const std::string sLog = fx.DayLog("\\CF\\");
  // The dump proves that the log was on and written. Without this check the next one would also
  // pass on an empty log.
  EXPECT_NE(sLog.find("Register Values"), std::string::npos) << sLog;
  EXPECT_EQ(sLog.find("Norvane.xml"), std::string::npos) << sLog;
}

// The file and the memory disagree on purpose: CAT52 is 0 in the file and 1 in memory, PAFECF the
// reverse. A load that wrote its memory back would change both elements and fail the byte
// comparison.
TEST(SettingsFile, ForcedValuesLiveInMemoryWhileTheFileKeepsItsOwn) {
  CAppFixture fx;
  std::string sPath = fx.Env().Host("\\Norvane.xml");
  std::string sOriginal =
      SettingsXml("<Version>100</Version><CAT52>0</CAT52><Log>1</Log><PAFECF>1</PAFECF>");
  WriteFileBytes(sPath, sOriginal);
  CNorvaneApp& app = fx.Load();
  EXPECT_EQ(app.stSettings_.bCAT52, 1);
  EXPECT_EQ(app.stSettings_.bPAFECF, 0);
  EXPECT_EQ(ReadFileBytes(sPath), sOriginal);
  // The dump at load shows the file's values.
  std::string sLog = fx.DayLog("\\CF\\\\");
  EXPECT_NE(sLog.find("XML Values\r\n                 Version: 100\r\n                 CAT52: 0\r\n"),
            std::string::npos)
      << sLog;
  EXPECT_NE(sLog.find("                 PAFECF: 1\r\n"), std::string::npos);
}

TEST(SettingsFile, SavingOneItemTouchesOnlyItsElementAndSkipsAnUnchangedValue) {
  CAppFixture fx;
  std::string sPath = fx.Env().Host("\\Norvane.xml");
  WriteFileBytes(sPath, SettingsXml("<Version>100</Version><CAT52>0</CAT52><EAD>0</EAD>"
                                    "<RJ_SSER_16>0</RJ_SSER_16>"));
  CNorvaneApp& app = fx.Load();
  stFileIdentity before;
  ASSERT_TRUE(fx.Env().GetIdentity(sPath, before));
  app.iSaveSetting(5);  // EAD 0 in memory and in the file: nothing to write
  stFileIdentity after;
  ASSERT_TRUE(fx.Env().GetIdentity(sPath, after));
  EXPECT_EQ(before.qwInode, after.qwInode);
  // Switching RJ_SSER_16 on saves item 7, then item 6 with CAT52 off.
  app.iSetRjSser16Auto(1);
  // The load had forced CAT52 to 1, and this switch takes it to 0. The file's text already gives
  // 0, so saving item 6 changes nothing and RJ_SSER_16 is the only difference.
  EXPECT_EQ(app.stSettings_.bRJ_SSER_16, 1);
  EXPECT_EQ(app.stSettings_.bCAT52, 0);
  EXPECT_EQ(ReadFileBytes(sPath),
            SettingsXml("<Version>100</Version><CAT52>0</CAT52><EAD>0</EAD>"
                        "<RJ_SSER_16>1</RJ_SSER_16>"));
}

TEST(SettingsRegistry, FirstLoadCreatesEveryNumberedValueWithItsDefault) {
  CAppFixture fx;
  CNorvaneApp& app = fx.Load();
  EXPECT_EQ(app.stSettings_.bSource, 0);
  CRegistryKey key;
  ASSERT_TRUE(key.Open("SOFTWARE\\KORVA\\Norvane", false));
  const char* kNames[] = {"Log", "HorariodeVerao", "SpreadDownload", "SINTEGRA", "EAD", "CAT52",
                          "RJ_SSER_16", "RJ_CupomMania", "MG_MinasLegal", "PAFECF", "Path",
                          "RZ_Automatica", "Speed", "Port", "NaoCompactarLog", "FlagKO",
                          "PortAuto", "EmulaCMC7", "TrocaTabelaPgto", "SetLocaleParcial",
                          "EfetuaReset", "DesabilitaSleepGaveta", "TabelaNaoFiscal"};
  // The equal count together with the search for each name leaves no room for an extra value.
  // BlockRegister is such a value: a load reads it when it is there, but does not create it.
  EXPECT_EQ(key.Values().size(), std::size(kNames));
  stRegValue value;
  for (const char* szName : kNames) EXPECT_TRUE(key.GetValue(szName, value)) << szName;
  ASSERT_TRUE(key.GetValue("TrocaTabelaPgto", value));
  EXPECT_EQ(value.dwValue, 1u);
  EXPECT_FALSE(key.GetValue("BlockRegister", value));
  // The empty Path became the default data folder and was saved.
  ASSERT_TRUE(key.GetValue("Path", value));
  EXPECT_EQ(value.sText, "\\CF\\Korva\\Norvane\\DataFiles\\");
}

TEST(SettingsRegistry, ValuesAreReadBackAndSwitchesWriteTheirOwnValue) {
  CAppFixture fx;
  {
    CRegistryKey key;
    ASSERT_TRUE(key.Open("SOFTWARE\\KORVA\\Norvane", true));
    key.SetDword("Log", 258);
    key.SetDword("EfetuaReset", 3);
    key.SetDword("BlockRegister", 1);
    key.SetDword("TrocaTabelaPgto", 0);
  }
  CNorvaneApp& app = fx.Load();
  EXPECT_EQ(app.stSettings_.bTrocaTabelaPgto, 0);
  // The registry follows the file's rules here: 258 gives the low byte 2, and a stored reset of 3
  // gives a count of 2.
  EXPECT_EQ(app.stSettings_.cLog, 2);
  EXPECT_EQ(app.stSettings_.iResetCount, 2);
  EXPECT_EQ(app.stSettings_.bBlockRegister, 1);
  // The 5 is stored as 1, since the switch saves a flag and not its argument. The same call also
  // writes CAT52 as 0, which is read back below.
  app.iSetRjSser16Auto(5);
  char szValue[16];
  ASSERT_EQ(app.iRegGetValue("RJ_SSER_16", szValue, sizeof szValue, 2), 0);
  EXPECT_STREQ(szValue, "1");
  ASSERT_EQ(app.iRegGetValue("CAT52", szValue, sizeof szValue, 3), 0);
  EXPECT_STREQ(szValue, "0");
  EXPECT_EQ(app.iRegSetValue("Nome", "valor", 1), 0);
  ASSERT_EQ(app.iRegGetValue("Nome", szValue, sizeof szValue, 1), 0);
  EXPECT_STREQ(szValue, "valor");
  // A name that is not there gives 1, where the successful calls above give 0. A null name also
  // gives 1 and leaves its own code in the last status.
  EXPECT_EQ(app.iRegGetValue("Missing", szValue, sizeof szValue, 1), 1);
  EXPECT_EQ(app.iRegSetValue(nullptr, "x", 1), 1);
  EXPECT_EQ(app.LastStatus().iParamError, 1537);
}

TEST(SettingsDump, LoadWithLogOneWritesBannerDumpAndUnloadLine) {
  CAppFixture fx;
  WriteFileBytes(fx.Env().Host("\\Norvane.xml"),
                 SettingsXml("<Version>100</Version><Log>1</Log><EMAIL><ServidorSMTP>smtp.x"
                             "</ServidorSMTP><Port>25</Port><UserNameLogin>u</UserNameLogin>"
                             "<Senha>segredo</Senha><RequerAutenticacao>1</RequerAutenticacao>"
                             "</EMAIL>"));
  // The unload has to come before the log is read, because its own line is among those checked.
  // The expected times are literal, so the test rests on the fixture's clock standing at 09:05:07.
  fx.Load();
  fx.Unload();
  std::string sLog = fx.DayLog("\\CF\\\\");
  std::string sEq(61, '=');
  EXPECT_NE(sLog.find("09:05:07  " + sEq + "\r\n09:05:07  Log Ativado (1) - Biblioteca Norvane.dll "
                      "ver 4.6.0\r\n09:05:07  " + sEq + "\r\n09:05:07  XML Values\r\n"),
            std::string::npos)
      << sLog;
  // The dump's entries are indented and carry no time, and a section's entries sit deeper than its
  // name. Senha shows eight stars for a text of seven letters, so the mask does not follow the
  // length.
  EXPECT_NE(sLog.find("                 EMAIL:\r\n                       ServidorSMTP: smtp.x\r\n"
                      "                       Port: 25\r\n"
                      "                       UserNameLogin: u\r\n"
                      "                       Senha: ********\r\n"
                      "                       RequerAutenticacao: 1\r\n"),
            std::string::npos)
      << sLog;
  // The search covers the whole log, so the text may not appear outside the dump either.
  EXPECT_EQ(sLog.find("segredo"), std::string::npos);
  EXPECT_NE(sLog.find("09:05:07  DLL descarregada com sucesso.\r\n"), std::string::npos);
}

}  // namespace
}  // namespace norvane
