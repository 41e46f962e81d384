// Every refusal says why: each failing call, with the log on, writes its cause before its closing
// line (the argument refused by class and number, the run refused before any request, the
// device's own error at the port's opening, no printer answering), its status record reads as
// the refusal left it, and a call that follows clears the parameter error unless it reports
// the record.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "downloads/generation_run_fixture.h"
#include "norvane.h"
#include "platform/run_folder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

namespace fs = std::filesystem;

constexpr char kNoStatus[] = "";

// The generic cause lines: at most one of them per failed call.
bool bGenericCause(const std::string& sLine) {
  return sLine.rfind("Parametro recusado: ", 0) == 0 ||
         sLine.rfind("Falha de comunicacao com a impressora: ", 0) == 0;
}

class FailureCausesTest : public GenerationRunTest {
 protected:
  void SetUp() override {
    GenerationRunTest::SetUp();
    LogOn();
  }

  int Run(const char* szStart, const char* szEnd, int iRangeType, int iMirror, int iCotepe,
          int iSintegraSped, const char* szPrefix = kRunPrefix, const char* szMf = kMfDumpPath,
          const char* szMfd = kMfdDumpPath) {
    return KORVA_Obter_Dados_Arquivos_MF_MFD(szStart, szEnd, iRangeType, iMirror, iCotepe,
                                             iSintegraSped, szPrefix, szMf, szMfd);
  }
  int RunDay(int iMirror, int iCotepe, int iSintegraSped, const char* szMf = kMfDumpPath) {
    const std::string sDay = Dmy(kFilesDay);
    return Run(sDay.c_str(), sDay.c_str(), kRangeDates, iMirror, iCotepe, iSintegraSped,
               kRunPrefix, szMf);
  }
  // The status record as KORVA_Obter_Estado_Impressora answers it (20 hexadecimal digits);
  // with the port open the link result shows the state query's own.
  std::string StatusText() {
    char szStatus[21] = "";
    KORVA_Obter_Estado_Impressora(szStatus);
    return szStatus;
  }
  // The lines of the call between its argument line and its result line.
  std::vector<std::string> CallBody() {
    std::vector<std::string> body;
    for (const std::string& sLine : NewLogLines()) {
      if (sLine.rfind("HLI ", 0) == 0 || sLine.rfind("HLO ", 0) == 0 ||
          sLine.rfind("Exec: ", 0) == 0) {
        continue;
      }
      body.push_back(sLine);
    }
    return body;
  }
  // The builder's pair of one printer: a detail-tape day and its fiscal memory.
  void Pair() {
    const CMfdDumpBuilder& tape = TapeDay(eMfdGeneration::Default);
    FiscalMemory(PairFiscalMemory(eMfGeneration::Default, tape, "RQ-P59 KX"));
  }
  std::string Device(int iPort) { return m_env.Root() + "/dev/COM" + std::to_string(iPort); }
};

struct stRefusal {
  const char* szName;
  std::function<void()> prepare;
  std::function<int()> call;
  int iResult;
  int32_t iParamError;
  int32_t iLinkResult;  // -1: not looked at
  // The 20 digits the state query answers after the call; "" where the call keeps the
  // record as it was (the log export) and nothing is read.
  std::string sStatus;
  std::vector<std::string> causes;  // each written once, in this order
};

TEST_F(FailureCausesTest, EachRefusalLogsItsCauseOnceAndLeavesItsRecord) {
  Pair();
  const std::string sDay = Dmy(kFilesDay);
  const std::string sLongPrefix(2000, 'p');
  WriteFile("\\dumps\\garbage.bin", std::string(300, 'x'));
  WriteFile("\\blocked", "a file where a folder should be");
  const auto noPrep = [] {};

  const std::vector<stRefusal> kRefusals = {
      {"a COO range with an Ato COTEPE output", noPrep,
       [&] { return Run("1", "5", kRangeCoo, 0, 1, 0); }, 1, 0x0903, 0, "09030000",
       {"Intervalo tipo 2 n\xE3o aceito para o arquivo Ato COTEPE; nada gerado",
        "Parametro recusado: argumento 3, classe 9 (ver a funcao na referencia), codigo "
        "0x0903"}},
      {"a COO range with a Sintegra output", noPrep,
       [&] { return Run("1", "5", kRangeCoo, 0, 0, 1); }, 1, 0x0903, 0, "09030000",
       {"Intervalo tipo 2 n\xE3o aceito para o arquivo Sintegra/SPED (s\xF3 datas ou tudo); "
        "nada gerado",
        "Parametro recusado: argumento 3, classe 9 (ver a funcao na referencia), codigo "
        "0x0903"}},
      {"an Ato COTEPE kind that needs the fiscal memory, none named", noPrep,
       [&] { return RunDay(0, 1, 0, ""); }, 1, 0x0B08, 0, "0b080000",
       {"Arquivo recusado (nao identificado ou numero de serie invalido): argumento 8 vazio; a "
        "sa\xED" "da pedida precisa dele",
        "Parametro recusado: argumento 8, classe 11 (arquivo de memoria do chamador recusado ou "
        "nao lido inteiro), codigo 0x0B08"}},
      {"a caller's detail-tape dump that is no dump (argument 9)", noPrep,
       [&] {
         return Run(sDay.c_str(), sDay.c_str(), kRangeDates, 0xFF, 0, 0, kRunPrefix, "",
                    "\\dumps\\garbage.bin");
       },
       1, 0x0B08, 0, "0b080000",
       {"Arquivo recusado (nao identificado ou numero de serie invalido): \\dumps\\garbage.bin",
        "Parametro recusado: argumento 9, classe 11 (arquivo de memoria do chamador recusado ou "
        "nao lido inteiro), codigo 0x0B08"}},
      {"a caller's fiscal-memory dump that is no dump (argument 8)", noPrep,
       [&] {
         return Run(sDay.c_str(), sDay.c_str(), kRangeDates, 0, 1, 0, kRunPrefix,
                    "\\dumps\\garbage.bin");
       },
       1, 0x0B08, 0, "0b080000",
       {"Arquivo recusado (nao identificado ou numero de serie invalido): \\dumps\\garbage.bin",
        "Parametro recusado: argumento 8, classe 11 (arquivo de memoria do chamador recusado ou "
        "nao lido inteiro), codigo 0x0B08"}},
      {"a start date that is no date", noPrep,
       [&] { return Run("31022024", "01032024", kRangeDates, 0xFF, 0, 0); }, 1, 0x0201, 0,
       "02010000",
       {"Parametro recusado: argumento 1, classe 2 (data ausente ou invalida), codigo 0x0201"}},
      {"an empty start", noPrep, [&] { return Run("", sDay.c_str(), kRangeDates, 0xFF, 0, 0); },
       1, 0x0601, 0, "06010000",
       {"Parametro recusado: argumento 1, classe 6 (texto ausente ou vazio), codigo 0x0601"}},
      {"a prefix longer than its slot", noPrep,
       [&] { return Run(sDay.c_str(), sDay.c_str(), kRangeDates, 0xFF, 0, 0, sLongPrefix.c_str()); },
       1, 0x0707, 0, "07070000",
       {"Parametro recusado: argumento 7, classe 7 (texto longo demais ou valor fora do limite), "
        "codigo 0x0707"}},
      {"an output under a file", noPrep,
       [&] { return Run(sDay.c_str(), sDay.c_str(), kRangeDates, 0xFF, 0, 0, "\\blocked\\run"); },
       1, 0x0807, 0, "08070000",
       {"Parametro recusado: argumento 7, classe 8 (arquivo que nao pode ser aberto, criado ou "
        "gravado), codigo 0x0807"}},
      {"a reduction counter that is no number", noPrep,
       [&] { return Run("1a", "5", kRangeCrz, 0xFF, 0, 0); }, 1, 0x0C01, 0, "0c010000",
       {"Parametro recusado: argumento 1, classe 12 (numero invalido), codigo 0x0C01"}},
      {"a missing output", noPrep, [] { return KORVA_Obter_Contadores(nullptr); }, 1, 0x0101, 0,
       "01010000",
       {"Parametro recusado: argumento 1, classe 1 (argumento ausente), codigo 0x0101"}},
      {"a Z reduction time that is no time", noPrep,
       [] {
         char szNumber[8] = "";
         return KORVA_RelatorioFiscal_RZ("13032024", "256070", 1, szNumber);
       },
       1, 0x0302, 0, "03020000",
       {"", "Parametro recusado: argumento 2, classe 3 (hora ausente ou invalida), codigo 0x0302"}},
      {"a clock date that is no date", noPrep,
       [] { return KORVA_Ajustar_Relogio("32012024", "101500", 0); }, 1, 0x0201, 0, "02010000",
       {"Parametro recusado: argumento 1, classe 2 (data ausente ou invalida), codigo 0x0201"}},
      // A code of the function's own below 0x0100 names no argument: not "argumento 7".
      {"a mirror range kind neither dates nor counters", noPrep,
       [] { return KORVA_Obter_Espelho_LMF(kMfDumpPath, "espelho", "0", "9", "1", "2"); }, 1,
       0x0007, 0, "00070000",
       {"Parametro recusado: codigo 0x0007, proprio da funcao (ver a funcao na referencia)"}},
      {"a port number outside 1 to 255", noPrep, [] { return KORVA_Serial_Abrir_Porta(9600, 0); },
       1, 0, 4, "00000004",
       {"Trying Connect COM00 - BAUD:9600 bps",
        "Falha de comunicacao com a impressora: porta inexistente (resultado do link 4)"}},
      {"a device that cannot be opened",
       [&] { fs::create_directories(Device(7)); },
       [] { return KORVA_Serial_Abrir_Porta(9600, 7); }, 1, 0, 2, "00000002",
       {"Trying Connect COM07 - BAUD:9600 bps",
        "Porta COM07 (" + Device(7) + ") n\xE3o aberta: " + std::strerror(EISDIR),
        "Falha de comunicacao com a impressora: porta nao pode ser aberta (resultado do link "
        "2)"}},
      {"a log folder above the root", noPrep, [] { return KORVA_Log("..\\..\\fora", 1); }, 1, 0,
       -1, kNoStatus, {"Caminho fora da pasta raiz recusado: \\CF\\..\\..\\fora\\"}},
  };
  for (const stRefusal& refusal : kRefusals) {
    SCOPED_TRACE(refusal.szName);
    if (iLinkGetState() == kLinkClosed) Connect();
    refusal.prepare();
    NewLogLines();
    App().SetStatusAll({.iReturnCode = 0x0101});  // a previous call's refusal by the printer
    EXPECT_EQ(refusal.call(), refusal.iResult);
    const stLastStatus status = App().LastStatus();
    EXPECT_EQ(status.iParamError, refusal.iParamError);
    if (refusal.iLinkResult >= 0) {
      EXPECT_EQ(status.iLinkResult, refusal.iLinkResult);
    }
    const std::vector<std::string> body = CallBody();
    size_t nFrom = 0;
    for (const std::string& sCause : refusal.causes) {
      auto it = std::find(body.begin() + static_cast<std::ptrdiff_t>(nFrom), body.end(), sCause);
      EXPECT_NE(it, body.end()) << "missing: " << sCause;
      if (it != body.end()) nFrom = static_cast<size_t>(it - body.begin()) + 1;
    }
    EXPECT_LE(std::count_if(body.begin(), body.end(), bGenericCause), 1)
        << "one cause line per failure";
    if (!refusal.sStatus.empty()) {
      // Read through the export: the parameter error (and, without a port, the link result).
      EXPECT_EQ(StatusText().substr(0, refusal.sStatus.size()), refusal.sStatus);
    }
    m_sim.ClearFaults();
  }
}

// A port another program holds, and a port whose far end stays silent, each say so.
TEST_F(FailureCausesTest, PortHeldElsewhereOrSilentSaysWhy) {
  const int fdHeld = ::open(Device(kSimPort).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fdHeld, 0);
  App().iClosePort();
  ASSERT_EQ(flock(fdHeld, LOCK_EX | LOCK_NB), 0);
  NewLogLines();
  EXPECT_EQ(KORVA_Serial_Abrir_Porta(9600, kSimPort), 1);
  std::vector<std::string> body = CallBody();
  EXPECT_EQ(std::count(body.begin(), body.end(),
                       "Porta COM01 (" + Device(kSimPort) + ") n\xE3o aberta: " +
                           std::strerror(EBUSY)),
            1)
      << ::testing::PrintToString(body);
  EXPECT_EQ(StatusText(), "00000002000000000000") << "read from the record, without the port";
  ::close(fdHeld);

  m_sim.QueueFault(eSimFault::kSilence, 1000);
  NewLogLines();
  EXPECT_EQ(KORVA_Serial_Abrir_Porta(9600, kSimPort), 1);
  body = CallBody();
  const std::string sSilent = "Nenhuma impressora respondeu em COM01 (" + Device(kSimPort) + ")";
  EXPECT_TRUE(std::any_of(body.begin(), body.end(), [&](const std::string& sLine) {
    return sLine.rfind(sSilent, 0) == 0 && sLine.find(" ap\xF3s ") != std::string::npos;
  })) << ::testing::PrintToString(body);
  EXPECT_EQ(std::count(body.begin(), body.end(),
                       "Falha de comunicacao com a impressora: a impressora nao respondeu "
                       "(resultado do link 6)"),
            1)
      << ::testing::PrintToString(body);
  // The port stays open: the record, and the cause line of a state query that follows, say
  // the printer did not answer, never that the port is not open.
  EXPECT_NE(iLinkGetState(), kLinkClosed);
  EXPECT_EQ(App().LastStatus().iLinkResult, 6);
  // The query's begin step runs the first call's set-up, which asks the silent printer for
  // the journal's folders and fails.
  App().bFirstCommand = 1;
  App().stSettings_.bCAT52 = 1;
  // One cause line in the query's body, and it names the silent printer.
  auto expectSilentPrinterNamed = [&] {
    body = CallBody();
    EXPECT_EQ(std::count(body.begin(), body.end(),
                         "Falha de comunicacao com a impressora: a impressora nao respondeu "
                         "(resultado do link 6)"),
              1)
        << ::testing::PrintToString(body);
    EXPECT_EQ(std::count_if(body.begin(), body.end(), bGenericCause), 1)
        << ::testing::PrintToString(body);
  };
  NewLogLines();
  char szStatus[21] = "#";
  EXPECT_EQ(KORVA_Obter_Estado_Impressora(szStatus), 1);
  expectSilentPrinterNamed();
  EXPECT_EQ(App().LastStatus().iLinkResult, 6) << "a failed state query writes nothing";
  // Nor does the record an earlier refusal left speak for the silent printer.
  App().SetStatusAll({.iParamError = 0x0101});
  NewLogLines();
  EXPECT_EQ(KORVA_Obter_Estado_Impressora(szStatus), 1);
  expectSilentPrinterNamed();
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
  m_sim.ClearFaults();
}

// The whole tape asked of a run over the caller's files is read again from the printer: without
// one the run says so, and why it failed.
TEST_F(FailureCausesTest, WholeRangeWithoutAPrinterSaysTheTapeIsReadAgain) {
  TapeDay(eMfdGeneration::Default);
  App().iClosePort();
  NewLogLines();
  EXPECT_EQ(Run("", "", kRangeEverything, 0xFF, 0, 0, kRunPrefix, "", kMfdDumpPath), 1);
  const std::vector<std::string> body = CallBody();
  const std::string kReread =
      "MFD inteira pedida (intervalo tipo 3 ou dump da MFD inteira): ela \xE9 lida de novo da "
      "impressora pela porta serial";
  EXPECT_EQ(std::count(body.begin(), body.end(), kReread), 1) << ::testing::PrintToString(body);
  ASSERT_FALSE(body.empty());
  EXPECT_EQ(body.back(),
            "Falha de comunicacao com a impressora: porta nao aberta (resultado do link 3)");
  EXPECT_EQ(std::count_if(body.begin(), body.end(), bGenericCause), 1)
      << ::testing::PrintToString(body);
}

// A successful call clears the parameter error a refusal left, file runs included; the state
// query, which reports the record, keeps it.
TEST_F(FailureCausesTest, ASuccessfulRunClearsTheParameterErrorTheStateQueryKeepsIt) {
  Pair();
  WriteFile("\\dumps\\garbage.bin", std::string(300, 'x'));
  const std::string sDay = Dmy(kFilesDay);
  struct stBefore {
    const char* szName;
    std::function<int()> refuse;
    const char* szKept;
  };
  const stBefore kBefore[] = {
      {"a refused dump",
       [&] {
         return Run(sDay.c_str(), sDay.c_str(), kRangeDates, 0xFF, 0, 0, kRunPrefix, "",
                    "\\dumps\\garbage.bin");
       },
       "0b08"},
      {"a refused date",
       [&] { return Run(sDay.c_str(), "32012024", kRangeDates, 0xFF, 0, 0); }, "0202"},
  };
  for (const stBefore& before : kBefore) {
    SCOPED_TRACE(before.szName);
    ASSERT_EQ(before.refuse(), 1);
    EXPECT_EQ(StatusText().substr(0, 4), before.szKept) << "the state query keeps it";
    EXPECT_EQ(StatusText().substr(0, 4), before.szKept) << "and keeps it again";
    ASSERT_EQ(before.refuse(), 1);
    ASSERT_EQ(RunDay(0xFF, 0, 0), 0) << App().LastStatus().iParamError;
    EXPECT_EQ(App().LastStatus().iParamError, 0);
    EXPECT_EQ(StatusText().substr(0, 4), "0000");
    ASSERT_EQ(before.refuse(), 1);
    char szVersion[8] = "";
    ASSERT_EQ(KORVA_Obter_Versao_DLL(szVersion), 0);
    EXPECT_EQ(App().LastStatus().iParamError, 0) << "a printer-free call clears it too";
  }
}

// A run over caller files with the log on and no printer records its own outcome, whatever
// the first call's set-up met on the way (its serial-number query finds no port): the cut
// dump's 0x0B09 with link result 0, then all zeros after a run that made its files.
TEST_F(FailureCausesTest, APrinterFreeRunRecordsItsOwnOutcomeWithTheLogOn) {
  Pair();
  const std::string sWhole = FileBytes(kMfdDumpPath);
  WriteFile("\\dumps\\cut.bin", sWhole.substr(0, sWhole.size() * 2 / 3));
  const std::string sDay = Dmy(kFilesDay);
  ASSERT_EQ(Run(sDay.c_str(), sDay.c_str(), kRangeDates, 0xFF, 0, 0, kRunPrefix, kMfDumpPath, "\\dumps\\cut.bin"), 1);
  EXPECT_EQ(StatusText(), "0b090000000000000000");
  ASSERT_EQ(RunDay(0xFF, 0, 0), 0) << App().LastStatus().iParamError;
  EXPECT_EQ(StatusText(), "00000000000000000000");
}

// A run whose outputs' lock is not taken is refused with the true reason in the log and the
// class 8 code of its prefix in the status record: another run writing the prefix, a file where
// the user's lock folder goes, a FIFO at the lock's own name, no usable place at all; the mirror
// alike, with its own argument.
TEST_F(FailureCausesTest, ARunWhoseOutputsLockIsNotTakenSaysWhyAndRecordsItsPrefixsClass) {
  Pair();
  const std::string sDay = Dmy(kFilesDay);
  const std::string sHome = m_env.Root() + "/home";
  const std::string sRuntime = m_env.Root() + "/run";
  const std::string sFolder = sHome + "/.norvane-locks";
  const std::string sMissing = m_env.Root() + "/missing";
  const std::string sInRoot = m_env.Root() + "/.norvane-locks";
  const std::string sFiles = std::string("Arquivos de ") + kRunPrefix;
  const std::string sMirror = "Espelho " + m_env.Host("\\out\\lmf") + "DOC_ESP.txt";
  const std::string sAFile = "Pasta de travas " + sFolder +
                             " recusada: um link ou arquivo est\xE1 em seu lugar; nenhuma execu\xE7\xE3o de arquivos "
                             "come\xE7" "a sem ela";
  const std::string sFilesClass =
      "Parametro recusado: argumento 7, classe 8 (arquivo que nao pode ser aberto, criado ou gravado), codigo 0x0807";
  const auto RunFiles = [&] { return RunDay(0xFF, 0, 0); };
  const auto RunMirror = [&] {
    return KORVA_Obter_Espelho_LMF(m_env.Host(kMfDumpPath).c_str(), m_env.Host("\\out\\lmf").c_str(), "0", "0",
                                   sDay.c_str(), sDay.c_str());
  };
  struct stCase {
    const char* szName;
    std::function<void()> plant;
    bool bHeldElsewhere;
    std::function<int()> call;
    int32_t iParamError;
    std::vector<std::string> causes;
  };
  const std::vector<stCase> kCases = {
      {"another run writes the prefix", [] {}, true, RunFiles, 0x0807,
       {sFiles + " em gera\xE7\xE3o por outra execu\xE7\xE3o; nada gerado", sFilesClass}},
      {"a file where the lock folder goes", [&] { WriteFileBytes(sFolder, "x"); }, false, RunFiles, 0x0807,
       {sAFile, sFiles + ": trava n\xE3o obtida, pasta de travas " + sFolder + " inutiliz\xE1vel; nada gerado",
        sFilesClass}},
      {"no usable home, no runtime folder, a file where the root's lock folder goes",
       [&] {
         m_env.SetLockHome(sMissing);
         m_env.SetLockRuntime(sMissing);
         WriteFileBytes(sInRoot, "x");
       },
       false, RunFiles, 0x0807,
       {"Pasta de travas " + sInRoot + " recusada: um link ou arquivo est\xE1 em seu lugar; nenhuma execu\xE7\xE3o "
        "de arquivos come\xE7" "a sem ela",
        sFiles + ": trava n\xE3o obtida, pasta de travas " + sInRoot + " inutiliz\xE1vel; nada gerado",
        sFilesClass}},
      {"a FIFO at the prefix's lock file",
       [&] {
         std::string sLockName;
         {
           auto pTaken = LockOutputPrefix("", kRunPrefix);
           ASSERT_NE(pTaken, nullptr);
           for (const auto& entry : fs::directory_iterator(sFolder)) sLockName = entry.path().string();
         }
         ASSERT_FALSE(sLockName.empty());
         ASSERT_EQ(::mkfifo(sLockName.c_str(), 0600), 0);
       },
       false, RunFiles, 0x0807,
       {sFiles + ": trava n\xE3o obtida, o que est\xE1 em seu nome na pasta de travas " + sFolder +
            " n\xE3o \xE9 arquivo comum deste usu\xE1rio; nada gerado",
        sFilesClass}},
      {"the mirror, a file where the lock folder goes", [&] { WriteFileBytes(sFolder, "x"); }, false, RunMirror,
       0x0802,
       {sAFile, sMirror + ": trava n\xE3o obtida, pasta de travas " + sFolder + " inutiliz\xE1vel; nada gerado",
        "Parametro recusado: argumento 2, classe 8 (arquivo que nao pode ser aberto, criado ou gravado), codigo "
        "0x0802"}},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    fs::remove_all(sHome);
    fs::create_directories(sHome);
    fs::permissions(sHome, fs::perms::owner_all);
    m_env.SetLockHome(sHome);
    m_env.SetLockRuntime(sRuntime);
    c.plant();
    std::unique_ptr<CFileLock> pHeld;
    if (c.bHeldElsewhere) {
      pHeld = LockOutputPrefix("", kRunPrefix);
      ASSERT_NE(pHeld, nullptr);
    }
    NewLogLines();
    App().SetStatusAll({.iReturnCode = 0x0101});  // a previous call's refusal by the printer
    EXPECT_EQ(c.call(), 1);
    const stLastStatus status = App().LastStatus();
    EXPECT_EQ(status.iParamError, c.iParamError);
    EXPECT_EQ(status.iReturnCode, 0);
    const std::vector<std::string> body = CallBody();
    size_t nFrom = 0;
    for (const std::string& sCause : c.causes) {
      auto it = std::find(body.begin() + static_cast<std::ptrdiff_t>(nFrom), body.end(), sCause);
      EXPECT_NE(it, body.end()) << "missing: " << sCause;
      if (it != body.end()) nFrom = static_cast<size_t>(it - body.begin()) + 1;
    }
    pHeld.reset();
  }
  m_env.SetLockHome(sHome);
  fs::remove_all(sFolder);
  fs::remove_all(sInRoot);
  EXPECT_EQ(RunFiles(), 0) << "taken once the place is mended";
  EXPECT_EQ(RunMirror(), 0);
}

// A user with no usable home and no runtime folder (a service whose home is "/nonexistent", a
// dynamic user) but a root of its own makes its files and its mirror: the locks live in the root.
TEST_F(FailureCausesTest, AUserWithoutAHomeOrRuntimeFolderMakesItsFilesWithItsLocksInItsRoot) {
  Pair();
  const std::string sDay = Dmy(kFilesDay);
  m_env.SetLockHome("/nonexistent");
  m_env.SetLockRuntime(m_env.Root() + "/missing");
  NewLogLines();
  EXPECT_EQ(RunDay(0xFF, 0, 0), 0) << App().LastStatus().iParamError;
  EXPECT_EQ(KORVA_Obter_Espelho_LMF(m_env.Host(kMfDumpPath).c_str(), m_env.Host("\\out\\lmf").c_str(), "0", "0",
                                    sDay.c_str(), sDay.c_str()),
            0);
  EXPECT_TRUE(fs::is_directory(m_env.Root() + "/.norvane-locks"));
  EXPECT_EQ(StatusText(), "00000000000000000000");
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
