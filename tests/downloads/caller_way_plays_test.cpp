// What another user (O) who shares a group folder with the user (V) could do to the names a call
// takes, inputs and outputs alike, against every call that takes a file or folder name or reads
// one from a setting. The plays: O's folder in place of V's subfolder before the call, O's link in
// its place, O swapping V's subfolder for a folder of theirs right after the call's walk went
// through it, and O moving a folder of V's way while the walk stands in it, so that ".." would
// lead into a folder of O's. Each is refused with nothing made, signed, read or printed from O's
// files, or, after the walk, made and read in V's folder as the walk found it. The rows are held to
// the export table: a family that takes a file or folder name has a row, or shares one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "crypto/ead_signature.h"
#include "downloads/generation_run_fixture.h"
#include "downloads/throwaway_key.h"
#include "norvane.h"
#include "platform/caller_way.h"
#include "support/build_paths.h"
#include "support/forwarding_env.h"
#include "support/other_user.h"
#include "writers/cotepe_split_lines.h"
#include "writers/cotepe_splitter.h"
#include "writers/cotepe_splitter_seam.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

namespace fs = std::filesystem;

// A key of O's own, made once.
const std::string& OthersKey() {
  static const std::string s = [] {
    const std::string sPath = "/tmp/norvane_plays_other_" + std::to_string(getpid()) + ".pem";
    const std::string sCommand =
        "openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out '" + sPath + "' 2>/dev/null";
    std::string sKey;
    if (std::system(sCommand.c_str()) == 0) sKey = ReadFileBytes(sPath);
    ::unlink(sPath.c_str());
    return sKey;
  }();
  return s;
}

void GiveToOther(const std::string& sPath) {
  if (bOtherUserPlayable()) ::lchown(sPath.c_str(), kOtherUser, kOtherGroup);
}

// Every name below sFolder with its bytes (folders as "/"), to tell O's folder as O left it.
std::map<std::string, std::string> Snapshot(const std::string& sFolder) {
  std::map<std::string, std::string> names;
  std::error_code error;
  if (!fs::is_directory(fs::symlink_status(sFolder, error))) return names;
  for (const auto& entry : fs::recursive_directory_iterator(sFolder, error)) {
    const std::string sName = fs::relative(entry.path(), sFolder).string();
    names[sName] = entry.is_directory() ? "/" : ReadFileBytes(entry.path().string());
  }
  return names;
}

// O at work: right after the first use of a name below sWatched (the walk went through it), play
// runs.
class CAfterWalkEnv : public CForwardingEnv {
 public:
  CAfterWalkEnv(CEnv& inner, std::string sWatched, std::function<void()> play)
      : CForwardingEnv(inner), m_sWatched(std::move(sWatched)), m_play(std::move(play)) {}
  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode = 0644) override {
    return After(sPath, CForwardingEnv::OpenFile(sPath, iFlags, uMode));
  }
  std::unique_ptr<CRawFile> OpenNoFollow(const std::string& sPath, stNameInfo& info) override {
    return After(sPath, CForwardingEnv::OpenNoFollow(sPath, info));
  }
  std::unique_ptr<CRawFile> OpenCallerName(const std::string& sPath, int iFlags, eCallerFileFault& eFault,
                                           std::unique_ptr<CCallerFolder>* ppFolder = nullptr) override {
    return After(sPath, CForwardingEnv::OpenCallerName(sPath, iFlags, eFault, ppFolder));
  }
  bool LookAtName(const std::string& sPath, stNameInfo& info) override {
    return After(sPath, CForwardingEnv::LookAtName(sPath, info));
  }
  bool Exists(const std::string& sPath) override { return After(sPath, CForwardingEnv::Exists(sPath)); }
  bool IsFolder(const std::string& sPath) override { return After(sPath, CForwardingEnv::IsFolder(sPath)); }
  bool GetIdentity(const std::string& sPath, stFileIdentity& identity) override {
    return After(sPath, CForwardingEnv::GetIdentity(sPath, identity));
  }
  eCreateFolder CreateFolder(const std::string& sPath, unsigned uMode = 0755) override {
    return After(sPath, CForwardingEnv::CreateFolder(sPath, uMode));
  }
  bool ListFolder(const std::string& sPath, std::vector<stFolderEntry>& entries) override {
    return After(sPath, CForwardingEnv::ListFolder(sPath, entries));
  }
  std::unique_ptr<CFileLock> TryLockFolder(const std::string& sPath) override {
    return After(sPath, CForwardingEnv::TryLockFolder(sPath));
  }
  int iPlays() const { return m_iPlays; }

 private:
  template <class T>
  T After(const std::string& sPath, T result) {
    if (m_iPlays == 0 && sPath.starts_with(m_sWatched + "/")) {
      ++m_iPlays;
      m_play();
    }
    return result;
  }
  std::string m_sWatched;
  std::function<void()> m_play;
  int m_iPlays = 0;
};

// While it lives, the walk's entry into a folder named sName runs play once.
class CAtWayStep {
 public:
  CAtWayStep(std::string sName, std::function<void()> play) {
    s_sName = std::move(sName);
    s_play = std::move(play);
    s_iPlays = 0;
    SetWayStepHook(&Step);
  }
  ~CAtWayStep() { SetWayStepHook(nullptr); }
  static int iPlays() { return s_iPlays; }

 private:
  static void Step(const std::string& sName) {
    if (s_iPlays == 0 && sName == s_sName) {
      ++s_iPlays;
      s_play();
    }
  }
  static inline std::string s_sName;
  static inline std::function<void()> s_play;
  static inline int s_iPlays = 0;
};

class CallerWayPlaysTest;
struct stRow;
// A row shows as its call in the test's name and messages.
void PrintTo(const stRow& row, std::ostream* pOut);

// One call: what it takes from the folder it is given, how it is called with that folder's name
// (spelled as the play gives it), and what V gets from it there.
struct stRow {
  const char* szCall;
  // Puts the call's inputs into sFolder: V's, or O's own when bOthers.
  std::function<void(CallerWayPlaysTest&, const std::string& sFolder, bool bOthers)> place;
  std::function<int(CallerWayPlaysTest&, const std::string& sName)> call;
  // True when what the call gives V stands in (or was read from) sFolder.
  std::function<bool(CallerWayPlaysTest&, const std::string& sFolder)> made;
};

void PrintTo(const stRow& row, std::ostream* pOut) { *pOut << row.szCall; }

class CallerWayPlaysTest : public GenerationRunTest, public ::testing::WithParamInterface<stRow> {
 protected:
  void SetUp() override {
    GenerationRunTest::SetUp();
    TapeDay(eMfdGeneration::Default);
    FiscalMemory(PairFiscalMemory(eMfGeneration::Default, *m_pTape, "RQ-P59 KX"));
    InstallThrowawayEadKey(m_env);
    LogOn();
  }
  int m_iTag = 0;

 public:
  int m_iLastResult = -1;  // the last call's result
  CFakeEnv m_outside;
  // A fresh group folder F (V's, shared with O's group, 0770) for one play.
  std::string GroupFolder() { return MakeSharedFolder(m_outside.Root(), ("F" + std::to_string(++m_iTag)).c_str(), 0770); }
  // V's subfolder sub of F, 0700, with the row's inputs.
  std::string OwnSub(const std::string& sF, const stRow& row) {
    const std::string sSub = sF + "/vsub";
    MakeFolders(sSub);
    ::chmod(sSub.c_str(), 0700);
    row.place(*this, sSub, false);
    return sSub;
  }
  // O's folder at sAt (0777, O's), with O's own inputs.
  void OthersFolder(const std::string& sAt, const stRow& row) {
    MakeFolders(sAt);
    ::chmod(sAt.c_str(), 0777);
    row.place(*this, sAt, true);
    for (const auto& entry : fs::recursive_directory_iterator(sAt)) GiveToOther(entry.path().string());
    GiveToOther(sAt);
  }
  std::string DumpOf(bool bMf) { return FileBytes(bMf ? kMfDumpPath : kMfdDumpPath); }
  std::string HostOf(const char* sz) { return m_env.Host(sz); }
  CNorvaneApp& TheApp() { return App(); }
  // The day log's new lines and the parameter error, to show why a call failed.
  std::string WhyFailed() {
    std::string s;
    for (const std::string& sLine : NewLogLines()) s += sLine + "\n";
    return s + "parameter error " + std::to_string(App().LastStatus().iParamError);
  }
  int Call(const stRow& row, const std::string& sName) { return m_iLastResult = row.call(*this, sName); }
  CPrinterSimulator& Sim() { return m_sim; }
  // A printer with a slip station.
  void SlipPrinter() { Printer("300", "RQ-K4200 SLIP"); }
  // A fiscal memory for the printer to download.
  void MemoryOnThePrinter() {
    stSimFiscalMemory memory;
    memory.records = {{23, 1, 2, "id"}, {29, 3, 4, "z"}};
    memory.closing = "KOMM";
    m_memory.SetFiscalMemory(memory);
  }
};

// A text mirror of coupon 001234 whose fiscal-memory reading's title the merge replaces, and the
// saved reading it takes, in the printer's folder.
constexpr char kPrinterFolder[] = "\\CF\\Korva\\Norvane\\DataFiles\\KV01000001\\";
std::string Col56(const std::string& s) { return s + std::string(56 - s.size(), ' '); }
std::string MirrorOf(const std::string& sWhose) {
  const std::string sTitle = "                 LEITURA MEM\xE0RIA FISCAL                 ";
  return Col56(std::string(46, ' ') + "COO:001234") + "\r\n" + sTitle + "\r\n" + Col56(sWhose) + "\r\n";
}
std::string SavedReading() {
  const std::string sSeparator(56, '-');
  return sSeparator + "\r\n                 LEITURA MEM\xD3RIA FISCAL                 \r\nLINHA A\r\n" + sSeparator +
         "\r\n" + sSeparator + "\r\n";
}

std::string SplitInput() {
  using namespace split_lines;
  return Join({E01("TDM", 1), E02(), E12(5, 40, "20240302")});
}

const stRow kRows[] = {
    {"KORVA_Obter_Dados_Arquivos_MF_MFD: dumps and output prefix in the folder",
     [](CallerWayPlaysTest& t, const std::string& sFolder, bool bOthers) {
       WriteFileBytes(sFolder + "/mf.bin", bOthers ? std::string(4096, 'o') : t.DumpOf(true));
       WriteFileBytes(sFolder + "/mfd.bin", bOthers ? std::string(4096, 'o') : t.DumpOf(false));
     },
     [](CallerWayPlaysTest&, const std::string& sName) {
       const std::string sDay = Dmy(kFilesDay);
       return KORVA_Obter_Dados_Arquivos_MF_MFD(sDay.c_str(), sDay.c_str(), kRangeDates, 0, 3, 0,
                                                (sName + "/out").c_str(), (sName + "/mf.bin").c_str(),
                                                (sName + "/mfd.bin").c_str());
     },
     [](CallerWayPlaysTest&, const std::string& sFolder) { return fs::exists(sFolder + "/out_CTP.txt"); }},
    {"KORVA_Obter_Espelho_LMF: dump and output prefix in the folder",
     [](CallerWayPlaysTest& t, const std::string& sFolder, bool bOthers) {
       WriteFileBytes(sFolder + "/mf.bin", bOthers ? std::string(4096, 'o') : t.DumpOf(true));
     },
     [](CallerWayPlaysTest&, const std::string& sName) {
       return KORVA_Obter_Espelho_LMF((sName + "/mf.bin").c_str(), (sName + "/lmf").c_str(), "0", "1", "1", "9");
     },
     [](CallerWayPlaysTest&, const std::string& sFolder) { return fs::exists(sFolder + "/lmfDOC_ESP.txt"); }},
    {"KORVA_Separar_AtoCOTEPE: the file and its pieces beside it",
     [](CallerWayPlaysTest&, const std::string& sFolder, bool bOthers) {
       WriteFileBytes(sFolder + "/in_CTP.txt", bOthers ? std::string("O's text\r\n") : SplitInput());
     },
     [](CallerWayPlaysTest&, const std::string& sName) {
       CCotepeSplitter splitter;
       SetCotepeSplitterInstance(&splitter);
       const int iResult = KORVA_Separar_AtoCOTEPE((sName + "/in_CTP.txt").c_str());
       SetCotepeSplitterInstance(nullptr);
       return iResult;
     },
     [](CallerWayPlaysTest&, const std::string& sFolder) { return fs::exists(sFolder + "/in_CTP._0005.txt"); }},
    {"KORVA_Display_Antiga3: the mirror merged where it stands",
     [](CallerWayPlaysTest&, const std::string& sFolder, bool bOthers) {
       WriteFileBytes(sFolder + "/espelho.txt", MirrorOf(bOthers ? "DO OUTRO" : "DO USUARIO"));
     },
     [](CallerWayPlaysTest& t, const std::string& sName) {
       std::snprintf(t.TheApp().szPrinterFolder, sizeof t.TheApp().szPrinterFolder, "%s", kPrinterFolder);
       const std::string sLmf = t.HostOf((std::string(kPrinterFolder) + "LMF").c_str());
       MakeFolders(sLmf);
       WriteFileBytes(sLmf + "/001234.txt", SavedReading());
       return KORVA_Display_Antiga3((sName + "/espelho.txt").c_str());
     },
     [](CallerWayPlaysTest&, const std::string& sFolder) {
       const std::string s = ReadFileBytes(sFolder + "/espelho.txt");
       return s.find("LINHA A") != std::string::npos && s.find("DO USUARIO") != std::string::npos;
     }},
    {"KORVA_Config_Renomeia_Ato_Cotepe: the file renamed in its folder",
     [](CallerWayPlaysTest&, const std::string& sFolder, bool bOthers) {
       WriteFileBytes(sFolder + "/in_CTP.txt", bOthers ? std::string("O's text\r\n") : SplitInput());
     },
     [](CallerWayPlaysTest&, const std::string& sName) {
       return KORVA_Config_Renomeia_Ato_Cotepe((sName + "/in_CTP.txt").c_str(), 0, 0);
     },
     [](CallerWayPlaysTest&, const std::string& sFolder) { return !fs::exists(sFolder + "/in_CTP.txt"); }},
    {"KORVA_Verificar_Assinatura_Digital: the file and the key (EadKeyFile) in the folder",
     [](CallerWayPlaysTest& t, const std::string& sFolder, bool bOthers) {
       WriteFileBytes(sFolder + "/key.pem", bOthers ? OthersKey() : ThrowawayEadKey());
       ::chmod((sFolder + "/key.pem").c_str(), 0600);
       WriteFileBytes(sFolder + "/signed.txt", bOthers ? "O's text\r\n" : "V's text\r\n");
       EXPECT_EQ(iSignFile(1, (sFolder + "/signed.txt").c_str(), (sFolder + "/key.pem").c_str()), 0);
       (void)t;
     },
     [](CallerWayPlaysTest& t, const std::string& sName) {
       std::snprintf(t.TheApp().stSettings_.szEadKeyFile, sizeof t.TheApp().stSettings_.szEadKeyFile, "%s",
                     (sName + "/key.pem").c_str());
       return KORVA_Verificar_Assinatura_Digital(1, (sName + "/signed.txt").c_str());
     },
     // What the check read: V's file and key (it answered valid), never O's.
     [](CallerWayPlaysTest& t, const std::string&) { return t.m_iLastResult == 0; }},
    {"EadKeyFile: the files run's EAD line signed with the key in the folder",
     [](CallerWayPlaysTest&, const std::string& sFolder, bool bOthers) {
       WriteFileBytes(sFolder + "/key.pem", bOthers ? OthersKey() : ThrowawayEadKey());
       ::chmod((sFolder + "/key.pem").c_str(), 0600);
     },
     [](CallerWayPlaysTest& t, const std::string& sName) {
       t.TheApp().stSettings_.bEAD = 1;
       std::snprintf(t.TheApp().stSettings_.szEadKeyFile, sizeof t.TheApp().stSettings_.szEadKeyFile, "%s",
                     (sName + "/key.pem").c_str());
       const std::string sDay = Dmy(kFilesDay);
       Env()->DeleteFile(t.HostOf("\\out\\key_CTP.txt"));
       return KORVA_Obter_Dados_Arquivos_MF_MFD(sDay.c_str(), sDay.c_str(), kRangeDates, 0, 3, 0, "\\out\\key",
                                                kMfDumpPath, kMfdDumpPath);
     },
     // Signed with V's key: the line checks against V's key, kept under the root.
     [](CallerWayPlaysTest& t, const std::string&) {
       return fs::exists(t.HostOf("\\out\\key_CTP.txt")) &&
              iVerifyFileSignature(1, t.HostOf("\\out\\key_CTP.txt").c_str(), "\\keys\\ead_private.pem") == 0;
     }},
    {"KORVA_Cheque_ImprimirEX: poscheque.dat in the folder KORVA_Cheque_Set_Path keeps",
     [](CallerWayPlaysTest&, const std::string& sFolder, bool bOthers) {
       WriteFileBytes(sFolder + "/poscheque.dat", bOthers ? "341,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9\r\n"
                                                          : "341,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\r\n");
     },
     [](CallerWayPlaysTest& t, const std::string& sName) {
       t.SlipPrinter();
       t.Sim().SetReply(0x0585, 0x0000, Reply({"3", "2"}));
       t.Sim().ClearTrace();
       if (KORVA_Cheque_Set_Path((sName + "/").c_str()) != 0) return 1;
       return KORVA_Cheque_ImprimirEX("341", "100", 2, "p", std::string(30, 'c').c_str(), "d", "m");
     },
     // The printer got V's layout, never O's.
     [](CallerWayPlaysTest& t, const std::string&) {
       for (const stSimRequest& request : t.Sim().Requests()) {
         if (request.wCommand == 0xEE18) return request.fields.size() > 2 && request.fields[2] == "01";
       }
       return false;
     }},
    {"KORVA_Salvar_Binario_MF: the downloaded dump in the folder",
     [](CallerWayPlaysTest&, const std::string&, bool) {},
     [](CallerWayPlaysTest& t, const std::string& sName) {
       t.MemoryOnThePrinter();
       return KORVA_Salvar_Binario_MF((sName + "/saved.bin").c_str());
     },
     [](CallerWayPlaysTest&, const std::string& sFolder) { return fs::exists(sFolder + "/saved.bin"); }},
};

// How a row's call ended under a play: refused, every file as O left it, nothing of V's made
// outside V's folder.
void ExpectRefused(const stRow& row, CallerWayPlaysTest& t, int iResult, const std::string& sOthers,
                   const std::map<std::string, std::string>& others, const std::string& sVs) {
  EXPECT_NE(iResult, 0) << "the call took O's way";
  EXPECT_EQ(Snapshot(sOthers), others) << "O's folder changed";
  if (!sVs.empty()) {
    EXPECT_FALSE(row.made(t, sVs)) << "made though its way was refused";
  }
}

TEST_P(CallerWayPlaysTest, EachPlayIsRefusedOrMadeInTheUsersFolder) {
  if (!bOtherUserPlayable()) GTEST_SKIP() << "the plays need a second user";
  const stRow& row = GetParam();
  ASSERT_FALSE(OthersKey().empty());
  // V's own way: made, in V's folder.
  {
    SCOPED_TRACE("V's own way");
    const std::string sSub = OwnSub(GroupFolder(), row);
    EXPECT_EQ(Call(row, sSub), 0);
    EXPECT_TRUE(row.made(*this, sSub));
  }
  // O's folder in place of V's subfolder before the call.
  {
    SCOPED_TRACE("O's folder in place of V's subfolder");
    const std::string sF = GroupFolder(), sSub = OwnSub(sF, row);
    ASSERT_EQ(::rename(sSub.c_str(), (sF + "/moved").c_str()), 0);
    OthersFolder(sSub, row);
    const auto others = Snapshot(sSub);
    ExpectRefused(row, *this, Call(row, sSub), sSub, others, sF + "/moved");
  }
  // O's link in place of V's subfolder.
  {
    SCOPED_TRACE("O's link in place of V's subfolder");
    const std::string sF = GroupFolder(), sSub = OwnSub(sF, row);
    ASSERT_EQ(::rename(sSub.c_str(), (sF + "/moved").c_str()), 0);
    OthersFolder(sF + "/ofold", row);
    ASSERT_EQ(::symlink((sF + "/ofold").c_str(), sSub.c_str()), 0);
    GiveToOther(sSub);
    const auto others = Snapshot(sF + "/ofold");
    ExpectRefused(row, *this, Call(row, sSub), sF + "/ofold", others, sF + "/moved");
  }
  // O swaps V's subfolder for a folder of theirs right after the call's walk went through it:
  // everything the call makes or reads is V's, in V's folder where O moved it.
  {
    SCOPED_TRACE("O's folder swapped in after the walk");
    const std::string sF = GroupFolder(), sSub = OwnSub(sF, row);
    std::map<std::string, std::string> others;
    CAfterWalkEnv swap(m_env, sSub, [&] {
      ASSERT_EQ(::rename(sSub.c_str(), (sF + "/moved").c_str()), 0);
      OthersFolder(sSub, row);
      others = Snapshot(sSub);
    });
    int iResult = 1;
    {
      CScopedEnv scope(&swap);
      iResult = Call(row, sSub);
    }
    ASSERT_EQ(swap.iPlays(), 1) << "the call never used its folder";
    EXPECT_EQ(iResult, 0) << WhyFailed();
    EXPECT_TRUE(row.made(*this, sF + "/moved")) << "not made in V's folder";
    EXPECT_EQ(Snapshot(sSub), others) << "O's folder changed";
  }
  // ".." after a folder O may move: V names F/w/../vsub, w being V's group-writable folder; O
  // moves w into a folder of theirs while the walk stands in w, so ".." would reach O's folder.
  {
    SCOPED_TRACE("\"..\" after a folder O moved");
    const std::string sF = GroupFolder(), sSub = OwnSub(sF, row);
    MakeSharedFolder(sF, "w", 0770);
    OthersFolder(sF + "/ofold/vsub", row);
    GiveToOther(sF + "/ofold");
    ::chmod((sF + "/ofold").c_str(), 0777);
    const auto others = Snapshot(sF + "/ofold");
    CAtWayStep step("w", [&] { ::rename((sF + "/w").c_str(), (sF + "/ofold/w").c_str()); });
    const int iResult = Call(row, sF + "/w/../vsub");
    ASSERT_EQ(CAtWayStep::iPlays(), 1);
    EXPECT_NE(iResult, 0) << "the call took O's way";
    auto now = Snapshot(sF + "/ofold");
    now.erase("w");
    auto before = others;
    before.erase("w");
    EXPECT_EQ(now, before) << "O's folder changed";
  }
}

std::string RowName(const ::testing::TestParamInfo<stRow>& info) {
  std::string s = info.param.szCall;
  s = s.substr(0, s.find(':'));
  for (char& c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return s;
}

INSTANTIATE_TEST_SUITE_P(Calls, CallerWayPlaysTest, ::testing::ValuesIn(kRows), RowName);

// The export families that take a file or folder name, from the export table; each has its row
// above, or shares the way of one (the same opens, made by the same code), named here.
TEST(CallerWayPlaysRows, EveryFamilyThatTakesANameHasItsRow) {
  static const std::map<std::string, std::string> kSharesRowOf = {
      {"KORVA_Log", "the day log, a file of the library's own made by the file layer as every output"},
      {"KORVA_OCX_Log", "the day log, as KORVA_Log"},
      {"KORVA_Sys_Aguardar_Arquivo", "a look at the name through the walk (Exists)"},
      {"KORVA_RelatorioFiscal_Leitura_MF", "KORVA_Salvar_Binario_MF"},
      {"KORVA_Leitura_MFD", "KORVA_Salvar_Binario_MF"},
      {"KORVA_Leitura_MFD_Data", "KORVA_Salvar_Binario_MF"},
      {"KORVA_Leitura_MFD_CRZ", "KORVA_Salvar_Binario_MF"},
      {"KORVA_RelatorioFiscal_Salvar_LeituraX", "KORVA_Salvar_Binario_MF"},
      {"KORVA_Obter_Arquivo_MFD", "KORVA_Obter_Dados_Arquivos_MF_MFD"},
      {"KORVA_Obter_Dados_MF_MFD", "KORVA_Obter_Dados_Arquivos_MF_MFD"},
      {"KORVA_Obter_Dados_MF_MFD_Progresso", "KORVA_Obter_Dados_Arquivos_MF_MFD"},
      {"KORVA_Obter_Arquivos_Binarios", "KORVA_Salvar_Binario_MF"},
      {"KORVA_Obter_Arquivo_Binario_MF", "KORVA_Salvar_Binario_MF"},
      {"KORVA_Obter_Binario_MF", "KORVA_Salvar_Binario_MF"},
      {"KORVA_Obter_Arquivo_Binario_MFD", "KORVA_Salvar_Binario_MF"},
      {"KORVA_Obter_Arquivo_Binario_MFD_Progresso", "KORVA_Salvar_Binario_MF"},
      {"KORVA_Obter_AtoCOTEPE_Separado", "KORVA_Separar_AtoCOTEPE"},
      {"KORVA_Obter_AtoCOTEPE_Separado_EX", "KORVA_Separar_AtoCOTEPE"},
      {"KORVA_Obter_AtoCOTEPE_SeparadoEX", "KORVA_Separar_AtoCOTEPE"},
      {"KORVA_Cheque_Set_Path", "KORVA_Cheque_ImprimirEX"},
      {"KORVA_Display_Antiga", "the signed report: the walk's own table of ways (AppSignatures)"},
      {"KORVA_QRT_ECF_Obter_Binario_SB", "KORVA_Salvar_Binario_MF"},
      {"KORVA_QRT_ECF_Obter_Binario_MF", "KORVA_Salvar_Binario_MF"},
      {"KORVA_QRT_ECF_Obter_Binario_MFD", "KORVA_Salvar_Binario_MF"},
      {"KORVA_QRT_ECF_Obter_Binario_TDM", "KORVA_Salvar_Binario_MF"},
      {"KORVA_QRT_ECF_Obter_XML_Cupom_Fiscal", "KORVA_Salvar_Binario_MF"},
      {"KORVA_QRT_ECF_Obter_XML_NFCE", "KORVA_Salvar_Binario_MF"},
  };
  std::set<std::string> rows;
  for (const stRow& row : kRows) {
    const std::string s = row.szCall;
    rows.insert(s.substr(0, s.find(':')));
  }
  std::ifstream in(SourcePath("frame/exports/export_table.def"));
  std::stringstream text;
  text << in.rdbuf();
  const std::string sTable = text.str();
  const std::regex kFamily(R"re(FAMILY\(\((\w+)[^)]*\),\s*"[^"]*",\s*\w+,\s*\(([^)]*)\))re");
  const std::regex kNameParam(R"(const char\* sz(File|Folder|Prefix|MfFile|MfdFile|MirrorFile|FirstFile|SecondFile)\b)");
  int iFamilies = 0;
  for (std::sregex_iterator it(sTable.begin(), sTable.end(), kFamily), end; it != end; ++it) {
    const std::string sFamily = (*it)[1].str(), sParams = (*it)[2].str();
    if (!std::regex_search(sParams, kNameParam)) continue;
    ++iFamilies;
    EXPECT_TRUE(rows.count(sFamily) != 0 || kSharesRowOf.count(sFamily) != 0)
        << sFamily << " takes a file or folder name and has no row in the plays";
  }
  EXPECT_GE(iFamilies, 30) << "the export table was not read";
  for (const auto& [sFamily, sRow] : kSharesRowOf) {
    if (sRow.starts_with("KORVA_")) {
      EXPECT_TRUE(rows.count(sRow) != 0) << sFamily << " shares no row: " << sRow;
    }
  }
}

// A name ending in "/" names a folder: given as a file, every call refuses it, as the kernel does.
TEST_F(GenerationRunTest, ANameEndingInASeparatorIsAFolderInEveryCall) {
  CFakeEnv outside;
  const std::string sFolder = outside.Root() + "/in";
  MakeFolders(sFolder);
  WriteFileBytes(sFolder + "/mf.bin", FileBytes(kMfDumpPath));
  WriteFileBytes(sFolder + "/in_CTP.txt", SplitInput());
  const std::string sDay = Dmy(kFilesDay);
  EXPECT_NE(KORVA_Obter_Dados_Arquivos_MF_MFD(sDay.c_str(), sDay.c_str(), kRangeDates, 0, 3, 0, "\\out\\slash",
                                              (sFolder + "/mf.bin/").c_str(), nullptr),
            0);
  EXPECT_NE(KORVA_Obter_Espelho_LMF((sFolder + "/mf.bin/").c_str(), m_env.Host("\\out\\lmf").c_str(), "0", "1", "1", "9"), 0);
  EXPECT_NE(KORVA_Separar_AtoCOTEPE((sFolder + "/in_CTP.txt/").c_str()), 0);
  EXPECT_NE(KORVA_Config_Renomeia_Ato_Cotepe((sFolder + "/in_CTP.txt/").c_str(), 0, 0), 0);
  EXPECT_NE(KORVA_Display_Antiga3((sFolder + "/in_CTP.txt/").c_str()), 0);
  EXPECT_TRUE(fs::exists(sFolder + "/in_CTP.txt")) << "nothing renamed";
  EXPECT_FALSE(fs::exists(m_env.Host("\\out\\slash_CTP.txt")));
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
