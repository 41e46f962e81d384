/*
 * Checks where the library keeps its files: the data folder chosen at load and its fallbacks, the
 * log folder, the working folders named after the printer's serial number, the process.txt
 * recovery marker and the event log. Device paths with backslashes are mapped by the fixture's
 * environment to a host folder, where the tests plant files and look at results. Norvane.xml has
 * to be written before Load, which takes the data folder from it. Refusals are checked three ways:
 * by the result code, by the log line, and by the folder not having been made.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frame/folders.h"
#include "frame/norvane_app.h"
#include "frame/param_validator.h"
#include "support/app_fixture.h"
#include "support/other_user.h"
#include "platform/paths.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::CAppFixture;
using test::ReadFileBytes;
using test::WriteFileBytes;

// Stands in for the printer's answers to the queries the folders and logs need.
class CPrinterStandIn : public CNorvaneApp {
 public:
  // An empty sSerial plays a printer that cannot answer. Otherwise at most 20 characters and a
  // terminator are written.
  int iObterNumeroSerie(char* szSerial) override {
    ++iSerialQueries;
    if (sSerial.empty()) return 1;
    std::snprintf(szSerial, 21, "%s", sSerial.c_str());
    return 0;
  }
  // The size is text, like the log: 017 is the length of the two 8-character lines and the line
  // feed between them.
  int iObterLogComandos(char* szLog, char* szSize) override {
    std::snprintf(szLog, 271, "CMD 0001\nCMD 0002");
    std::snprintf(szSize, 4, "017");
    return 0;
  }
  // The line is recorded before the result is returned, so a print told to fail still counts as an
  // attempt.
  int iImprimirLinhaEX(const char* szLine) override {
    printed.push_back(szLine);
    return iPrintResult;
  }
  int iCancelarComprovante() override {
    ++iCancels;
    return 0;
  }
  std::string sSerial = "KV0123456789";
  int iSerialQueries = 0;
  std::vector<std::string> printed;
  int iPrintResult = 0;
  int iCancels = 0;
};

// The folder text is made level by level, so a plain file standing at one of the levels makes the
// call return 1, as an empty text does.
TEST(Folders, CreatePathMakesEveryLevelAndRefusesAnEmptyText) {
  CAppFixture fx;
  fx.Load();
  EXPECT_EQ(iCreatePath("\\CF\\a\\b\\c\\"), 0);
  EXPECT_TRUE(fx.Env().IsFolder(fx.Env().Host("\\CF\\a\\b\\c")));
  EXPECT_EQ(iCreatePath("\\CF\\a\\b\\c\\"), 0) << "an existing folder is a success";
  EXPECT_EQ(iCreatePath(""), 1);
  WriteFileBytes(fx.Env().Host("\\CF\\file"), "x");
  EXPECT_EQ(iCreatePath("\\CF\\file\\sub\\"), 1);
}

TEST(Folders, DataFolderFallsBackForThisLoadOnlyAndLogsIt) {
  CAppFixture fx;
  WriteFileBytes(fx.Env().Host("\\blocked"), "a file where a folder should be");
  WriteFileBytes(fx.Env().Host("\\Norvane.xml"),
                 "<KORVA><FISCAL><Version>100</Version><Log>1</Log><Path>\\blocked\\Dados\\</Path>"
                 "</FISCAL></KORVA>");
  CNorvaneApp& app = fx.Load();
  EXPECT_STREQ(app.stSettings_.szPath, "\\CF\\Korva\\Norvane\\DataFiles\\");
  // The fallback changes only the settings in memory. The configured path stays in the XML, so a
  // later load can use it again once the obstacle is gone.
  EXPECT_NE(ReadFileBytes(fx.Env().Host("\\Norvane.xml")).find("<Path>\\blocked\\Dados\\</Path>"),
            std::string::npos);
  // With the default blocked too, the root folder serves.
  CAppFixture fx2;
  WriteFileBytes(fx2.Env().Host("\\CF\\Korva"), "blocks the default");
  CNorvaneApp& app2 = fx2.Load();
  EXPECT_STREQ(app2.stSettings_.szPath, "\\");
}

// A data folder or a log folder whose ".." climbs above the root is refused with a log line;
// nothing is made beside the root, and a file name that climbs fails the file-name check.
TEST(Folders, FolderClimbingAboveTheRootIsRefusedAndLogged) {
  CAppFixture fx;
  const std::string sRoot = fx.Env().Root();
  const std::string sRootName = sRoot.substr(sRoot.find_last_of('/') + 1);
  const std::string sBeside = "\\..\\" + sRootName + "_beside\\";
  WriteFileBytes(fx.Env().Host("\\Norvane.xml"),
                 "<KORVA><FISCAL><Version>100</Version><Log>1</Log><Path>" + sBeside +
                     "Dados\\</Path></FISCAL></KORVA>");
  CNorvaneApp& app = fx.Load();
  EXPECT_STREQ(app.stSettings_.szPath, "\\CF\\Korva\\Norvane\\DataFiles\\");

  EXPECT_EQ(iCreatePath((sBeside + "Logs\\").c_str()), 1);
  char szFolder[kFolderTextSize] = "";
  // Two levels up are needed here because the log folder is first placed under \CF\: the first
  // ".." only returns to the root and the second leaves it. The line expected in the log shows the
  // prefixed path.
  std::snprintf(szFolder, sizeof szFolder, "..\\..\\%s_beside\\Logs", sRootName.c_str());
  app.iPrepareLogFolder(szFolder, sizeof szFolder);
  EXPECT_STREQ(szFolder, app.stSettings_.szPath) << "the log falls back to the data folder";
  EXPECT_FALSE(fx.Env().Exists(sRoot + "_beside"));

  const std::string sLog = fx.DayLog("\\CF\\");
  // The data folder was given up at load, before the log was open: the line waited for it.
  EXPECT_NE(sLog.find("  Pasta de dados " + sBeside +
                      "Dados\\ recusada (fora da pasta raiz), usando "
                      "\\CF\\Korva\\Norvane\\DataFiles\\ nesta carga\r\n"),
            std::string::npos)
      << sLog;
  EXPECT_NE(sLog.find("  Caminho fora da pasta raiz recusado: " + sBeside + "Logs\\\r\n"),
            std::string::npos)
      << sLog;
  EXPECT_NE(sLog.find("  Caminho fora da pasta raiz recusado: \\CF\\..\\..\\" + sRootName +
                      "_beside\\Logs\\\r\n"),
            std::string::npos)
      << sLog;

  CParamValidator validator;
  const std::string sClimbingFile = sBeside + "x.txt";
  const char* pszClimbingFile = sClimbingFile.c_str();
  // The check refuses the name itself, before any file is opened for it.
  EXPECT_EQ(validator.iCheck(1, pszClimbingFile, 0, 0x40, 255), 1);
  EXPECT_EQ(validator.iErrorCode(), 8 * 256 + 1);
  EXPECT_FALSE(fx.Env().Exists(sRoot + "_beside"));
}

// A data folder its group or others may write is refused at load (it falls back as one that
// cannot be made, with a load line that says why) and later, with a line naming the folder; a
// root others may write refuses the log itself: KORVA_Log returns 1 and nothing is made there.
TEST(Folders, AFolderOthersMayWriteIsRefusedAndLogged) {
  CAppFixture fx;
  test::MakeFolders(fx.Env().Host("\\Shared"));
  // chmod sets the mode exactly, whereas a mode given at creation is cut by the umask.
  ASSERT_EQ(::chmod(fx.Env().Host("\\Shared").c_str(), 0777), 0);
  WriteFileBytes(fx.Env().Host("\\Norvane.xml"),
                 "<KORVA><FISCAL><Version>100</Version><Log>1</Log><Path>\\Shared\\Dados\\</Path>"
                 "</FISCAL></KORVA>");
  CNorvaneApp& app = fx.Load();
  EXPECT_STREQ(app.stSettings_.szPath, "\\CF\\Korva\\Norvane\\DataFiles\\");
  // The same folder is refused again after the load, through a direct call. This is the call that
  // logs the line naming the folder by its host path, beside the load line about the fallback.
  EXPECT_EQ(iCreatePath("\\Shared\\Dados\\"), 1);
  EXPECT_FALSE(fx.Env().Exists(fx.Env().Host("\\Shared\\Dados")));
  const std::string sLog = fx.DayLog("\\CF\\");
  EXPECT_NE(sLog.find("  Pasta de dados \\Shared\\Dados\\ recusada (de outro usuario, ou outros podem gravar "
                      "nela), usando \\CF\\Korva\\Norvane\\DataFiles\\ nesta carga\r\n"),
            std::string::npos)
      << sLog;
  EXPECT_NE(sLog.find("  Pasta " + fx.Env().Host("\\Shared") +
                      " recusada: outros usu\xE1rios podem gravar nela; os arquivos da biblioteca nela n\xE3o "
                      "s\xE3o usados\r\n"),
            std::string::npos)
      << sLog;

  // The root is opened to all only for this one call and is put back to 0700 before the last
  // check.
  ASSERT_EQ(::chmod(fx.Env().Root().c_str(), 0777), 0);
  EXPECT_EQ(app.iSetupLog("Logs", 1, true, "Norvane.dll"), 1);
  ::chmod(fx.Env().Root().c_str(), 0700);
  EXPECT_FALSE(fx.Env().Exists(fx.Env().Host("\\CF\\Logs")));
}

// A data folder given as a host path is held to the root's rule. One another user made first in
// a sticky folder (with the serial's Temp folder open to all) is refused at load, with the load
// line, and this load falls back to the default; the user's own is used, and the folders the
// library makes in it are 0700.
TEST(Folders, ADataFolderOutsideTheRootIsHeldToTheRootsRule) {
  // A second environment supplies a host folder that lies outside the root of the fixtures below.
  test::CFakeEnv outside;
  // In a sticky folder anyone may create entries, but a user cannot remove or rename another's.
  // The other user can therefore take the name "data" first, and it stays theirs.
  const std::string sShared = test::MakeSharedFolder(outside.Root(), "sticky", 01777);
  const std::string sTaken = sShared + "/data/";
  // The folders are made under the path handed to the lambda, not under sShared. Each chmod
  // follows its mkdir because the umask would otherwise take away the write bits the case depends
  // on.
  ASSERT_TRUE(test::bAsOtherUser(sShared, [&](const std::string& sIn) {
    return ::mkdir((sIn + "data").c_str(), 0777) == 0 && ::chmod((sIn + "data").c_str(), 0777) == 0 &&
           ::mkdir((sIn + "data/KV0123456789").c_str(), 0777) == 0 &&
           ::mkdir((sIn + "data/KV0123456789/Temp").c_str(), 0777) == 0 &&
           ::chmod((sIn + "data/KV0123456789/Temp").c_str(), 0777) == 0;
  }));
  {
    CAppFixture fx;
    WriteFileBytes(fx.Env().Host("\\Norvane.xml"), "<KORVA><FISCAL><Version>100</Version><Log>1</Log><Path>" + sTaken +
                                                       "</Path></FISCAL></KORVA>");
    auto& app = fx.LoadAs<CPrinterStandIn>();
    EXPECT_STREQ(app.stSettings_.szPath, "\\CF\\Korva\\Norvane\\DataFiles\\");
    stKorvaPaths paths{};
    ASSERT_EQ(app.iGetPaths(&paths), 0);
    // The working folders follow the fallback too, so the serial's folder already waiting in the
    // refused place is not used.
    EXPECT_STREQ(paths.szKorvaPrinterPath, "\\CF\\Korva\\Norvane\\DataFiles\\KV0123456789\\");
    const std::string sLog = fx.DayLog("\\CF\\");
    EXPECT_NE(sLog.find("  Pasta de dados " + sTaken + " recusada (de outro usuario, ou outros podem gravar nela), "
                        "usando \\CF\\Korva\\Norvane\\DataFiles\\ nesta carga\r\n"),
              std::string::npos)
        << sLog;
  }
  {
    CAppFixture fx;
    // This folder does not exist yet, so the load has to create it, as the current user.
    const std::string sOwn = sShared + "/mine/";
    WriteFileBytes(fx.Env().Host("\\Norvane.xml"),
                   "<KORVA><FISCAL><Version>100</Version><Log>1</Log><Path>" + sOwn + "</Path></FISCAL></KORVA>");
    auto& app = fx.LoadAs<CPrinterStandIn>();
    EXPECT_STREQ(app.stSettings_.szPath, sOwn.c_str());
    stKorvaPaths paths{};
    ASSERT_EQ(app.iGetPaths(&paths), 0);
    for (const std::string& sFolder : {sOwn, sOwn + "Temp", sOwn + "KV0123456789", sOwn + "KV0123456789/Temp"}) {
      // lstat looks at the entry itself, so a link to a 0700 folder would not pass. The mask 07777
      // also covers the set-id and sticky bits.
      struct stat st {};
      ASSERT_EQ(::lstat(sFolder.c_str(), &st), 0) << sFolder;
      EXPECT_EQ(st.st_mode & 07777, 0700u) << sFolder;
    }
  }
  SetPrivateDataFolder(std::string());
}

TEST(Folders, LogFolderLiesUnderCf) {
  CAppFixture fx;
  CNorvaneApp& app = fx.Load();
  char szFolder[kFolderTextSize] = "Logs";
  app.iPrepareLogFolder(szFolder, sizeof szFolder);
  EXPECT_STREQ(szFolder, "\\CF\\Logs\\");
  char szAlready[kFolderTextSize] = "\\CF\\x";
  app.iPrepareLogFolder(szAlready, sizeof szAlready);
  EXPECT_STREQ(szAlready, "\\CF\\x\\");
}

TEST(Folders, WorkingFoldersFromTheSerialNumber) {
  CAppFixture fx;
  auto& app = fx.LoadAs<CPrinterStandIn>();
  stKorvaPaths paths{};
  ASSERT_EQ(app.iGetPaths(&paths), 0);
  EXPECT_STREQ(paths.szKorvaPath, "\\CF\\Korva\\Norvane\\DataFiles\\");
  EXPECT_STREQ(paths.szTempFilesKorvaPath, "\\CF\\Korva\\Norvane\\DataFiles\\Temp\\");
  EXPECT_STREQ(paths.szKorvaPrinterPath, "\\CF\\Korva\\Norvane\\DataFiles\\KV0123456789\\");
  EXPECT_STREQ(paths.szTempFilesKorvaPrinterPath,
               "\\CF\\Korva\\Norvane\\DataFiles\\KV0123456789\\Temp\\");
  // This is the deepest of the folders, so its existence proves that the serial's folder above it
  // was made as well.
  EXPECT_TRUE(fx.Env().IsFolder(fx.Env().Host(paths.szTempFilesKorvaPrinterPath)));
  unsigned uMode = 0;
  ASSERT_TRUE(fx.Env().GetPermissions(fx.Env().Host(paths.szKorvaPrinterPath), uMode));
  EXPECT_EQ(uMode, 0700u);
}

TEST(Folders, ASerialNumberThatIsNotAFolderNameCountsAsUnreadable) {
  for (const char* szSerial : {"../../etc", "KV\\01", "KV/01", ""}) {
    CAppFixture fx;
    auto& app = fx.LoadAs<CPrinterStandIn>();
    app.sSerial = szSerial;
    stKorvaPaths paths{};
    EXPECT_NE(app.iGetPaths(&paths), 0) << szSerial;
    EXPECT_EQ(app.iBuildPrinterPath(), 1) << szSerial;
    EXPECT_STREQ(app.szPrinterFolder, "#");
  }
}

TEST(Folders, WorkingFoldersOfASerialFromADumpKeepTheFolderRule) {
  CAppFixture fx;
  auto& app = fx.LoadAs<CPrinterStandIn>();
  const std::string sData = "\\CF\\Korva\\Norvane\\DataFiles\\";
  // Here the serial is passed in directly and the printer is not asked. The last literal is split
  // because a hex escape takes every hex digit that follows, so "\xC901" would be read as one
  // escape.
  for (const char* szSerial : {"../../etc", "KO01..\\x", "KO/01", "KO\xC9" "01"}) {
    SCOPED_TRACE(szSerial);
    stKorvaPaths paths{};
    EXPECT_EQ(app.iCreatePaths(szSerial, &paths), 1);
    std::vector<stFolderEntry> entries;
    fx.Env().ListFolder(fx.Env().Host(sData), entries);
    EXPECT_TRUE(entries.empty());
    // From the data folder, "../../etc" would lead to \CF\Korva\etc, so that is where a serial
    // used unchecked would show.
    EXPECT_FALSE(fx.Env().Exists(fx.Env().Host("\\CF\\Korva\\etc")));
  }
  stKorvaPaths paths{};
  // A space is allowed in the name and is kept in the path.
  ASSERT_EQ(app.iCreatePaths("KO 0123", &paths), 0);
  EXPECT_STREQ(paths.szKorvaPrinterPath, (sData + "KO 0123\\").c_str());
  // A dump that carries no serial works in the data folder itself.
  ASSERT_EQ(app.iCreatePaths("", &paths), 0);
  EXPECT_TRUE(fx.Env().IsFolder(fx.Env().Host(paths.szTempFilesKorvaPrinterPath)));
  // rfind with position 0 tests for a prefix: the printer folder must lie at or below the data
  // folder.
  EXPECT_EQ(fx.Env().Host(paths.szKorvaPrinterPath).rfind(fx.Env().Host(sData), 0), 0u);
}

// A name with a drive or a folder in front is kept as it is. One that starts with a backslash gets
// the data folder in front, and as that already ends in a backslash, two stand together. A bare
// name with a last argument of 1 gets ".\".
TEST(Folders, ResolveFileName) {
  CAppFixture fx;
  CNorvaneApp& app = fx.Load();
  char szOut[1100];
  app.iResolveFileName(szOut, sizeof szOut, "C:\\x.txt", 0);
  EXPECT_STREQ(szOut, "C:\\x.txt");
  app.iResolveFileName(szOut, sizeof szOut, "ab\\x.txt", 0);
  EXPECT_STREQ(szOut, "ab\\x.txt");
  app.iResolveFileName(szOut, sizeof szOut, "\\x.txt", 0);
  EXPECT_STREQ(szOut, "\\CF\\Korva\\Norvane\\DataFiles\\\\x.txt");
  app.iResolveFileName(szOut, sizeof szOut, "x.txt", 1);
  EXPECT_STREQ(szOut, ".\\x.txt");
}

struct MarkerCase {
  const char* szContent;
  int iState;
};

// Only the leading digit counts, so "23LINHA" is state 2. An unknown digit and an empty file both
// read as 0, the same as no operation pending.
TEST(RecoveryMarker, StateComesFromTheFirstCharacter) {
  const MarkerCase cases[] = {{"1", 1}, {"23LINHA", 2}, {"3LINHA", 3}, {"9", 0}, {"", 0}};
  for (const auto& c : cases) {
    CAppFixture fx;
    auto& app = fx.LoadAs<CPrinterStandIn>();
    WriteFileBytes(fx.Env().Host("\\CF\\Korva\\Norvane\\DataFiles\\KV0123456789\\process.txt"),
                   c.szContent);
    EXPECT_EQ(app.iReadProcessState(), c.iState) << c.szContent;
  }
}

TEST(RecoveryMarker, WrittenOnceOwnerOnlyReplayedAndDeleted) {
  CAppFixture fx;
  auto& app = fx.LoadAs<CPrinterStandIn>();
  std::string sMarker = fx.Env().Host("\\CF\\Korva\\Norvane\\DataFiles\\KV0123456789\\process.txt");
  ASSERT_EQ(app.iWriteProcessMarker(2, "SANGRIA"), 0);
  // The state passed in is the first character and the line to reprint comes last.
  EXPECT_EQ(ReadFileBytes(sMarker), "23SANGRIA");
  EXPECT_EQ(app.iProcessState, 2);
  unsigned uMode = 0;
  ASSERT_TRUE(fx.Env().GetPermissions(sMarker, uMode));
  EXPECT_EQ(uMode, 0600u);
  // The call answers 0 although it writes nothing. The first marker stays until
  // DeleteProcessMarker, so the line to recover is not lost to a later operation.
  EXPECT_EQ(app.iWriteProcessMarker(1, ""), 0);
  EXPECT_EQ(ReadFileBytes(sMarker), "23SANGRIA") << "a second marker changes nothing";
  app.DeleteProcessMarker();
  EXPECT_FALSE(fx.Env().Exists(sMarker));
  EXPECT_EQ(app.iProcessState, 0);

  // The replay takes the first 1024 characters of the marker. The leading digit is not printed,
  // which leaves 1023: the 14 of "LINHA DE TESTE" and 1009 of the filler.
  WriteFileBytes(sMarker, "3LINHA DE TESTE" + std::string(3000, 'x'));
  EXPECT_EQ(app.iReplayProcessMarker(), 0);
  ASSERT_EQ(app.printed.size(), 1u);
  EXPECT_EQ(app.printed[0], "LINHA DE TESTE" + std::string(1024 - 15, 'x'));
  // A marker with state 1 carries no line to print, and the replay answers 1.
  WriteFileBytes(sMarker, "1");
  EXPECT_EQ(app.iReplayProcessMarker(), 1);
}

TEST(RecoveryMarker, BeginStepRecoversAndDeletesOnlyWhenTheRecoverySucceeds) {
  CAppFixture fx;
  auto& app = fx.LoadAs<CPrinterStandIn>();
  std::string sMarker = fx.Env().Host("\\CF\\Korva\\Norvane\\DataFiles\\KV0123456789\\process.txt");
  WriteFileBytes(sMarker, "3REIMPRIMIR");
  // With the print failing, the first begin step tries the line and leaves the marker. The second
  // finds it again, prints the same line once more and only then deletes it, which makes two
  // recorded attempts.
  app.iPrintResult = 1;
  app.iBeginOperation(1);
  EXPECT_EQ(app.printed.size(), 1u);
  EXPECT_TRUE(fx.Env().Exists(sMarker)) << "a failed recovery leaves the marker";
  app.iPrintResult = 0;
  app.iBeginOperation(1);
  EXPECT_EQ(app.printed.size(), 2u);
  EXPECT_FALSE(fx.Env().Exists(sMarker));
  EXPECT_EQ(app.iProcessState, 0);
}

TEST(EventLog, BothStatusWordsFfffAppendTheCommandLog) {
  CAppFixture fx;
  fx.Env().SetLocalTime(2024, 3, 13, 9, 5, 7);
  auto& app = fx.LoadAs<CPrinterStandIn>();
  std::string sPath = fx.Env().Host("\\CF\\Korva\\Norvane\\DataFiles\\LogEvent.txt");
  // One status word at 0xFFFF is not enough: with the other at 0 no event file is made.
  app.SetCommandStatus(0, {.wPrinterStatus = 0xFFFF, .wFiscalStatus = 0x0000});
  EXPECT_EQ(app.iEndCommand(), 0);
  EXPECT_FALSE(fx.Env().Exists(sPath));
  app.SetCommandStatus(0, {.wPrinterStatus = 0xFFFF, .wFiscalStatus = 0xFFFF});
  app.iEndCommand();
  // Each line feed from the printer's log becomes a carriage return and line feed, and the last
  // line gets one too. The date and time are those set in the environment above.
  EXPECT_EQ(ReadFileBytes(sPath),
            "Log de Eventos: 2024/03/13 - 09:05:07\r\nTamanho: 017\r\nCMD 0001\r\nCMD 0002\r\n");
}

}  // namespace
}  // namespace norvane
