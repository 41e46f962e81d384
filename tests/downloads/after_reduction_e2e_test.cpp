// The after-reduction run end to end: a day sold through the exported functions
// on the simulated printer, with the library's own journal and memory runs,
// then its Z reduction; the journal records the reduction, the incremental
// fiscal-memory dump gains the day, the day's Ato COTEPE file comes from the
// journal and passes the checker, and the journal starts a new day. The
// files' names and places are the ones the README gives, and a Z whose files
// were not made still answers 0, with 0x0800 in the status record and the
// reason in the printer folder's generation log and the day log. A Z whose queries fail,
// whose fiscal-memory increment cannot be brought up to date or whose journal
// day is refused makes what it still can and tells the rest: a cause in the
// status record, a day-log line and a generation-log line for the day.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "crypto/crypto_test_support.h"
#include "downloads_fixture.h"
#include "link/link_api.h"
#include "norvane.h"
#include "operations/fiscal_day_fixture.h"
#include "support/journal_sale_check.h"
#include "support/regcheck/regcheck.h"

#include <sys/stat.h>

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr const char kSerial[] = "KO030000000000000123";

constexpr const char *kRunLogLines[] = {
    "INICIO DA FUN\xC7\xC3O DE GERA\xC7\xC3O DA CAT52 AUTOM\xC1TICA.",
    "Leituras Iniciais executadas com sucesso.",
    "Inicio do download do bin\xE1rio da MF Incremental.",
    "Download efetuado com sucesso.",
    "Fase final de gera\xE7\xE3o do arquivo iniciada.",
    "Arquivo gerado com sucesso.",
};

// The printer's fiscal memory once the day of 13 March 2024 (day 8838) is
// reduced: CRZ 45.
CMfScenario ReducedMemory() {
  CMfScenario scenario(eMfGeneration::Default);
  stMfIdentification id;
  id.sSerial = kSerial;
  id.sModel = "RQ-P59 KX";
  stMfReduction reduction;
  reduction.uCrz = 46;
  reduction.uCoo = 123;
  reduction.iCooWidth = 2;
  reduction.uCro = 7;
  reduction.llGross = 1299;
  scenario.Add(id, 8800, 100)
      .Add(stMfVersion{0, 1, 0, 5}, 8800, 101)
      .Add(reduction, 8838, 43200);
  return scenario;
}

class AfterReductionEndToEndTest : public CFiscalDayTest {
protected:
  void SetUp() override {
    CFiscalDayTest::SetUp();
    UseOwnLibrary();
    stSimPrinterState state;
    state.sSerial = kSerial;
    state.sBuild = "311";
    state.sModel = "RQ-P59 KX";
    m_memory.SetState(state);
    const CMfScenario scenario = ReducedMemory();
    m_sDump = scenario.Dump();
    m_memory.SetFiscalMemory(SimFiscalMemory(MfPrinterMemory(scenario)));
    // The day's tables first, the memory's commands after.
    const std::map<std::string, std::vector<std::string>> nonFiscal = {
        {"1", {"LUZ", "250", "12"}}};
    const std::map<std::string, std::vector<std::string>> payments = {
        {"1", {"DINHEIRO", "1299", "0", "1"}}};
    m_sim.SetHandler([this, nonFiscal, payments](const stSimRequest &request)
                         -> std::optional<stSimReply> {
      if (m_hook) {
        if (std::optional<stSimReply> reply = m_hook(request))
          return reply;
      }
      if (request.wCommand == 0x0902) {
        const auto &table = request.wExtension == 0x0001 ? nonFiscal : payments;
        const std::vector<std::string> params = request.Params();
        auto it = table.find(params.empty() ? "" : params[0]);
        if (it == table.end())
          return Reply({}, 0x0908);
        return Reply(it->second);
      }
      // The day's counters, totals, clock and last document stay the script's.
      for (uint16_t w : {0x0907, 0x0906, 0x0502, 0x0908}) {
        if (request.wCommand == w)
          return std::nullopt;
      }
      // A printer without a fiscal memory to serve answers the incremental
      // dump's request with no fields.
      if (m_bNoMemory && request.wCommand == 0x0911)
        return Reply({});
      return m_memory.Answer(request);
    });
    // The user data the day's header takes.
    std::vector<std::string> user(12, "");
    user[0] = "PADARIA BOM PAO";
    user[5] = "12.345.678/0001-90";
    user[6] = "123.456.789.110";
    user[8] = "007";
    user[9] = "0012";
    user[10] = "01022020";
    user[11] = "3";
    m_sim.SetReply(0x0507, 0x0000, Reply(user));
    m_sim.SetReply(0x0513, 0x0000, Reply({"S"}));
    // The day's totals of its one sale, which the Z holds the journal against.
    ScriptDayGross(1299);
    // What the sale asks: decimals, rounding, the item number, the subtotal and
    // the close.
    m_sim.SetReply(0x0585, 0x0000, Reply({"3", "2"}));
    m_sim.SetReply(0x0586, 0x0000, Reply({"S", "N"}));
    m_sim.QueueReply(0x0A02, 0x0000, Reply({"1"}, 0, 0, 0x0001));
    m_sim.SetReply(0x090C, 0x0000, Reply({"0", "0", "1299"}));
    m_sim.SetReply(0x0A05, 0x0000, Reply({}, 0, 0, 0x0001));
    m_sim.SetReplyAnyExtension(0x0A06, Reply({"123", "1299", "0"}));
    App().stSettings_.bCAT52 = 1;
    ASSERT_EQ(App().iGetPaths(&m_paths), 0);
    LogOn();
    NewLogLines();
  }

  std::string Host(const std::string &sPath) { return m_env.Host(sPath); }
  std::string Increment() {
    std::string s = m_paths.szTempFilesKorvaPrinterPath;
    if (s.back() != '\\')
      s += '\\';
    return s + "temp_mf_inc.bin";
  }
  // The regular files of the output folder.
  std::vector<std::string> OutputFiles() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(
             Host(m_paths.szKorvaPath), error)) {
      if (entry.is_regular_file())
        names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // The output folder's regular files the Z added.
  std::vector<std::string> Created(const std::vector<std::string> &before) {
    std::vector<std::string> created;
    for (const std::string &sName : OutputFiles()) {
      if (std::find(before.begin(), before.end(), sName) == before.end())
        created.push_back(sName);
    }
    std::sort(created.begin(), created.end());
    return created;
  }
  // A file of a folder of the fake root (a backslash-ended path).
  std::string FolderFile(const char *szFolder, const char *szName) {
    return ReadFileBytes(Host(std::string(szFolder) + szName));
  }
  // The day's sale through the exports, with or without the day opening first.
  // A payment form the printer's table does not name ("Dinheiro" goes out as
  // form 21) is refused by the journal, whose day is then marked.
  void SellTheDay(bool bOpenDay, const char *szForm = "01") {
    if (bOpenDay) {
      ASSERT_EQ(KORVA_Abrir_Dia(), 0);
    }
    ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
    ASSERT_EQ(KORVA_Fiscal_Vender_Item("001", "CAFE 500G", "1", 0, "UN",
                                       "1299", 2, "1800", 1),
              0);
    ASSERT_EQ(KORVA_Fiscal_Pagamento(szForm, "1299", 2, "", ""), 0);
    ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
  }
  // The Z reduction answers iResult; the status record holds the parameter
  // error given, no return code and the link result given.
  void ReduceTheDay(int iLinkResult = 0, int iParamError = 0, int iResult = 0,
                    int iReturnCode = 0) {
    char szReduction[5] = "";
    ASSERT_EQ(KORVA_RelatorioFiscal_ReducaoZ("13032024", "090507", 'x',
                                             szReduction),
              iResult);
    const stLastStatus status = App().LastStatus();
    EXPECT_EQ(status.iParamError, iParamError);
    EXPECT_EQ(status.iLinkResult, iLinkResult);
    EXPECT_EQ(status.iReturnCode, iReturnCode);
  }

  // A case of a table on a data folder of its own: no journal, increment or
  // file of an earlier case.
  void FreshCase() {
    const std::string sData = Host(m_paths.szKorvaPath);
    TearDown();
    std::filesystem::remove_all(sData);
    SetUp();
  }
  // The printer folder's generation log, the one the README names.
  std::string GenerationLog() {
    return FolderFile(m_paths.szKorvaPrinterPath, "temp_ctp.log");
  }
  std::string RecordFile() {
    return Host(std::string(m_paths.szKorvaPrinterPath) + "LReductionData.dat");
  }

  CSimMemory m_memory;
  std::function<std::optional<stSimReply>(const stSimRequest &)> m_hook;
  stKorvaPaths m_paths{};
  std::string m_sDump;
  bool m_bNoMemory = false;
};

TEST_F(AfterReductionEndToEndTest,
       TheReducedDayBecomesItsCheckedCotepeFileAndANewJournal) {
  SellTheDay(true);
  const std::string sJournalHost = AppJournalHost(App());
  const std::string sDayJournal = ReadFileBytes(sJournalHost);
  ASSERT_NE(sDayJournal.find("CAFE 500G"), std::string::npos);
  const std::vector<std::string> before = OutputFiles();

  ReduceTheDay();

  // The run's log lines, all of them and in order.
  std::vector<std::string> runLines;
  for (const std::string &sLine : NewLogLines()) {
    for (const char *sz : kRunLogLines) {
      if (sLine == sz)
        runLines.push_back(sLine);
    }
  }
  EXPECT_EQ(runLines, std::vector<std::string>(std::begin(kRunLogLines),
                                               std::end(kRunLogLines)));
  // The incremental dump holds the printer's fiscal memory, the day's reduction
  // with it.
  EXPECT_EQ(ReadFileBytes(Host(Increment())), m_sDump);

  // One new file: the day's Ato COTEPE file, clean for the checker, with the
  // sale, the reduction's totaliser and counters the journal received.
  std::vector<std::string> created;
  for (const std::string &sName : OutputFiles()) {
    if (std::find(before.begin(), before.end(), sName) == before.end())
      created.push_back(sName);
  }
  ASSERT_EQ(created.size(), 1u) << ::testing::PrintToString(created);
  // Named from serial characters 16 to 20 and the day 13, month 3 and year 24
  // as one character each.
  EXPECT_EQ(created[0], "KO000123.D3O");
  const std::string sGenerationLog =
      FolderFile(m_paths.szKorvaPrinterPath, "temp_ctp.log");
  EXPECT_EQ(sGenerationLog.rfind("ARQUIVO COTEPE GERADO COM SUCESSO\r\n"
                                 "KO030000000000000123  20240313",
                                 0),
            0u)
      << sGenerationLog;
  const std::string sCotepe =
      ReadFileBytes(Host(std::string(m_paths.szKorvaPath) + created[0]));
  const auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe, sCotepe);
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
  EXPECT_EQ(ctp.Count("E14"), 1u);
  EXPECT_EQ(ctp.Count("E15"), 1u);
  EXPECT_EQ(ctp.First("E14").Text("COO"), "000123");
  bool bRz = false;
  for (const auto *pRecord : ctp.Records("E16"))
    bRz = bRz || pRecord->Text("denomination") == "RZ";
  EXPECT_TRUE(bRz);
  EXPECT_EQ(ctp.First("E11").Trimmed("CRZ"), "000046");
  // The reduction comes from the incremental dump: its CRZ, COO, gross sale and
  // time of day.
  ASSERT_EQ(ctp.Count("E12"), 1u);
  EXPECT_EQ(ctp.First("E12").Text("CRZ"), "000046");
  EXPECT_EQ(ctp.First("E12").Text("COO"), "000123");
  EXPECT_EQ(ctp.First("E12").Value("gross sales"), 1299);
  EXPECT_EQ(ctp.First("E12").Text("emission time"), "120000");

  // Rotated: the journal starts afresh, without the sold day.
  const std::string sAfter = ReadFileBytes(sJournalHost);
  EXPECT_EQ(sAfter.find("CAFE 500G"), std::string::npos);
}

// A Z whose files are not made still answers 0 (the printer reduced the day),
// and tells it: parameter error 0x0800 beside the reply's words, the reason in
// the printer folder's generation log, where the README sends the reader, and
// in the day log; no file is left in the data folder.
TEST_F(AfterReductionEndToEndTest,
       AZWhoseFilesAreNotMadeAnswersZeroAndTellsWhy) {
  constexpr char kIncomplete[] =
      "Arquivo COTEPE n\xE3o gerado devido a falta de Informa\xE7\xF5"
      "es da Jornada Completa";
  struct stCase {
    const char *szWhat;
    bool bOpenDay;
    bool bNoMemory;
    int iLinkResult; // the status record's, after the Z
    const char *szGenerationLog; // the beginning of what the log gains
    const char *szDayLogLine;    // the beginning of a line of the run
  } kCases[] = {
      {"a day sold without its day opening", false, false, 0, kIncomplete,
       "Falha na gera\xE7\xE3o do arquivo (1)."},
      // The failed download's link result stays in the record.
      {"a printer with no fiscal memory to download", true, true, 12,
       "Arquivo Ato COTEPE n\xE3o gerado. Dia 13/03/2024: MF incremental "
       "temp_mf_inc.bin n\xE3o atualizada: Dump incremental da MF n\xE3o "
       "lido(a) da impressora (link 12,",
       "Dump incremental da MF: registro "},
  };
  for (const stCase &c : kCases) {
    SCOPED_TRACE(c.szWhat);
    TearDown();
    SetUp();
    m_bNoMemory = c.bNoMemory;
    SellTheDay(c.bOpenDay);
    const std::vector<std::string> before = OutputFiles();
    const std::string sLogBefore = GenerationLog();
    NewLogLines();
    ReduceTheDay(c.iLinkResult, 0x0800);
    EXPECT_EQ(OutputFiles(), before);
    EXPECT_EQ(GenerationLog().substr(sLogBefore.size()).rfind(c.szGenerationLog, 0), 0u)
        << GenerationLog().substr(sLogBefore.size());
    const std::vector<std::string> lines = NewLogLines();
    const auto start =
        std::find(lines.begin(), lines.end(), std::string(kRunLogLines[0]));
    ASSERT_NE(start, lines.end());
    EXPECT_EQ(std::find(start, lines.end(), std::string(kRunLogLines[5])),
              lines.end())
        << "the run says it made its file";
    EXPECT_NE(std::find_if(start, lines.end(),
                           [&](const std::string &sLine) {
                             return sLine.rfind(c.szDayLogLine, 0) == 0;
                           }),
              lines.end())
        << ::testing::PrintToString(std::vector<std::string>(start, lines.end()));
  }
}

// The queries around the reduction, the fiscal-memory increment and the
// journal's day, each failing in turn: the reduction stands (0, also for the
// counters after it), what can still be read after the
// reduction still gives the day's files, and what could not be done is told in
// the status record (0x0800), the day log and the printer folder's generation
// log, for this day, and in no other generation log.
TEST_F(AfterReductionEndToEndTest,
       AZCutShortMakesWhatItCanAndTellsTheRest) {
  constexpr char kSuccess[] = "ARQUIVO COTEPE GERADO COM SUCESSO\r\n"
                              "KO030000000000000123  20240313";
  const std::string kMfNotMade =
      "Arquivo Ato COTEPE n\xE3o gerado. Dia 13/03/2024: MF incremental "
      "temp_mf_inc.bin n\xE3o atualizada: ";
  // The nth request of a command during the Z gets the reply given.
  auto Nth = [this](uint16_t wCommand, int iNth, stSimReply reply) {
    auto pSeen = std::make_shared<int>(0);
    m_hook = [=](const stSimRequest &request) -> std::optional<stSimReply> {
      if (request.wCommand != wCommand || ++*pSeen != iNth)
        return std::nullopt;
      return reply;
    };
  };
  stSimReply busy = Reply({});
  busy.eFault = eSimFault::kBusyFrames;
  busy.iBusyFrames = 5;
  // The counters once the day is reduced: COO and CRZ one on.
  const stSimReply reduced =
      Counters({"124", "46", "7", "3", "2", "1", "9", "88", "1", "120", "0", "4"});
  struct stCase {
    const char *szWhat;
    std::function<void()> arrange; // after the day is sold, before the Z
    const char *szForm;
    int iResult;
    int iParamError;
    int iLinkResult;
    int iReturnCode;     // the failed exchange's, kept beside the cause
    bool bCotepe;        // the day's Ato COTEPE file made
    bool bRecord;        // LReductionData.dat written
    std::string sLog;    // the beginning of what the generation log gains
    const char *szDayLog; // the beginning of a day-log line
  } kCases[] = {
      // The counters read again after the reduction stand in for them.
      {"busy past its limit on the first counters query",
       [&] {
         SetLinkCommTimeout(1, 100, 100, 2, 100);
         auto pSeen = std::make_shared<int>(0);
         m_hook = [=](const stSimRequest &request) -> std::optional<stSimReply> {
           if (request.wCommand != 0x0907)
             return std::nullopt;
           return ++*pSeen == 1 ? busy : reduced;
         };
       },
       "01", 0, 0, 0, 0, true, true, kSuccess, "Arquivo gerado com sucesso."},
      // The record is named for its day, apart from the day's file, which is made.
      {"the day-data query refused", [&] { Nth(0x080A, 1, Reply({}, 0x0915)); },
       "01", 0, 0x0800, 0, 0, true, false,
       std::string("Arquivo LReductionData.dat n\xE3o gravado. Dia 13/03/2024: Dados da jornada "
                   "(080A) n\xE3o lido(a) da impressora (link 0, retorno 0x0915) antes da "
                   "Redu\xE7\xE3o Z\r\n") + kSuccess,
       "LReductionData.dat n\xE3o gravado: Dados da jornada (080A)"},
      // The day's payment totals are gone once the printer reduces the day: no
      // file without its E18 records.
      {"the payment table refused before the reduction",
       [&] {
         m_hook = [](const stSimRequest &request) -> std::optional<stSimReply> {
           if (request.wCommand != 0x0902 || request.wExtension != 0x0000)
             return std::nullopt;
           return Reply({}, 0x0915);
         };
       },
       "01", 0, 0x0800, 0, 0, false, true,
       "Arquivo Ato COTEPE n\xE3o gerado. Dia 13/03/2024: Tabela de meios de "
       "pagamento n\xE3o lido(a) da impressora (link 0, retorno 0x0915) antes da "
       "Redu\xE7\xE3o Z; gere-os das mem\xF3rias da impressora "
       "(KORVA_Obter_Dados_MF_MFD)\r\n",
       "Arquivos do dia n\xE3o gerados ap\xF3s a Redu\xE7\xE3o Z: Tabela de meios"},
      {"busy past its limit on the counters after the reduction",
       [&] {
         SetLinkCommTimeout(1, 2, 100, 100, 100);
         Nth(0x0907, 2, busy);
       },
       "01", 0, 0x0800, 28, 0, true, true, kSuccess,
       "Contadores (0907) ap\xF3s a Redu\xE7\xE3o Z n\xE3o lido(a) da impressora (link 28"},
      {"the fiscal memory's first record refused",
       [&] { Nth(0x0911, 1, Reply({}, 0x0915)); }, "01", 0, 0x0800, 0, 0x0915, false,
       true, kMfNotMade + "Dump incremental da MF n\xE3o lido(a) da impressora "
                          "(link 0, retorno 0x0915)",
       "Download: pedido recusado pela impressora, codigo 0x0915"},
      {"a link at the kept increment",
       [&] {
         std::filesystem::create_symlink(Host("\\elsewhere.bin"),
                                         Host(Increment()));
       },
       "01", 0, 0x0800, 0, 0, false, true,
       kMfNotMade + "Nome temp_mf_inc.bin ocupado por um link ou arquivo especial",
       "Arquivos do dia n\xE3o gerados ap\xF3s a Redu\xE7\xE3o Z: MF incremental"},
      {"a FIFO at the kept increment",
       [&] { ASSERT_EQ(::mkfifo(Host(Increment()).c_str(), 0600), 0); }, "01", 0,
       0x0800, 0, 0, false, true,
       kMfNotMade + "Nome temp_mf_inc.bin ocupado por um link ou arquivo especial",
       "Arquivos do dia n\xE3o gerados ap\xF3s a Redu\xE7\xE3o Z: MF incremental"},
      {"a day the journal refused", [] {}, "Dinheiro", 0, 0x0800, 0, 0, false, true,
       "Arquivo Ato COTEPE n\xE3o gerado. Dia 13/03/2024: Jornada marcada como inconsistente "
       "durante o dia",
       "Arquivos do dia n\xE3o gerados ap\xF3s a Redu\xE7\xE3o Z: Jornada marcada"},
  };
  for (const stCase &c : kCases) {
    SCOPED_TRACE(c.szWhat);
    FreshCase();
    SellTheDay(true, c.szForm);
    WriteFileBytes(RecordFile(), "old");
    const std::string sDataLog =
        FolderFile(m_paths.szKorvaPath, "temp_ctp.log");
    const std::string sLogBefore = GenerationLog();
    c.arrange();
    NewLogLines();
    Requests();
    ReduceTheDay(c.iLinkResult, c.iParamError, c.iResult, c.iReturnCode);
    m_hook = nullptr;
    PrinterLink().ResetBusyLimits();
    EXPECT_EQ(std::filesystem::exists(
                  Host(std::string(m_paths.szKorvaPath) + "KO000123.D3O")),
              c.bCotepe);
    EXPECT_EQ(ReadFileBytes(RecordFile()) != "old", c.bRecord);
    const std::string sGained = GenerationLog().substr(sLogBefore.size());
    EXPECT_EQ(sGained.rfind(c.sLog, 0), 0u) << sGained;
    // One report for the day: a success line, or the reason, never both.
    EXPECT_EQ(sGained.find("ARQUIVO COTEPE GERADO COM SUCESSO") == std::string::npos,
              !c.bCotepe)
        << sGained;
    EXPECT_EQ(FolderFile(m_paths.szKorvaPath, "temp_ctp.log"), sDataLog)
        << "the data folder's log is not the one the README names";
    const std::vector<std::string> lines = NewLogLines();
    std::string sRunLines;
    for (const std::string &sLine : lines)
      if (sLine.rfind("LL", 0) != 0 && sLine.rfind("HL", 0) != 0) sRunLines += sLine + "\n";
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [&](const std::string &sLine) {
                             return sLine.rfind(c.szDayLog, 0) == 0;
                           }),
              lines.end())
        << sRunLines << "\nGEN:" << sGained;
    if (c.iParamError != 0) {
      EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                             [](const std::string &sLine) {
                               return sLine.rfind("Redu\xE7\xE3o Z feita pela impressora",
                                                  0) == 0;
                             }),
                lines.end());
    }
  }
}

// RJ SSER 16 with the PAF-ECF file: two generations, one report. Each file is
// told once and truly; the detail tape's file, which must be signed, never
// takes its name unsigned.
TEST_F(AfterReductionEndToEndTest,
       RjSser16WithPafTellsEachFileOnceAndNamesNoUnsignedFile) {
  const std::string &sKey = EadTestKey();
  ASSERT_FALSE(sKey.empty()) << "the openssl program makes the throwaway key";
  const std::string sPaf = "0000000000000000012313032024.txt";
  struct stCase {
    const char *szWhat;
    bool bKey;
    bool bFolderAtName;
    std::string sLog; // what the generation log gains, whole
  } kCases[] = {
      {"signed and named", true, false, ""},
      {"a folder at the name", true, true,
       "Arquivo Ato COTEPE n\xE3o gerado. Dia 13/03/2024: Nome KO000123.D3O.TXT ocupado por "
       "uma pasta\r\nArquivo PAF-ECF gerado. Dia 13/03/2024: " + sPaf + "\r\n"},
      {"no signing key", false, false,
       "Arquivo Ato COTEPE n\xE3o gerado. Dia 13/03/2024: Arquivo KO000123.D3O.TXT n\xE3o "
       "assinado: assinatura EAD falhou (o log do dia diz por qu\xEA)\r\n"
       "Arquivo PAF-ECF gerado. Dia 13/03/2024: " + sPaf + "\r\n"},
  };
  for (const stCase &c : kCases) {
    SCOPED_TRACE(c.szWhat);
    FreshCase();
    std::filesystem::remove(Host("\\keys\\ead_private.pem"));
    if (c.bKey) {
      std::filesystem::create_directories(Host("\\keys"));
      const std::string sKeyFile = Host("\\keys\\ead_private.pem");
      WriteFileBytes(sKeyFile, ReadFileBytes(sKey));
      ::chmod(sKeyFile.c_str(), 0600);
    }
    const std::string sFinal =
        Host(std::string(m_paths.szKorvaPath) + "KO000123.D3O.TXT");
    if (c.bFolderAtName)
      std::filesystem::create_directory(sFinal);
    App().stSettings_.bCAT52 = 0;
    App().stSettings_.bRJ_SSER_16 = 1;
    App().stSettings_.bPAFECF = 1;
    SellTheDay(true);
    const std::string sLogBefore = GenerationLog();
    NewLogLines();
    ReduceTheDay(0, c.sLog.empty() ? 0 : 0x0800);
    const std::string sGained = GenerationLog().substr(sLogBefore.size());
    EXPECT_TRUE(std::filesystem::exists(
        Host(std::string(m_paths.szKorvaPath) + sPaf)));
    if (c.sLog.empty()) {
      // One success block, not one per generation.
      EXPECT_EQ(sGained.rfind(std::string("ARQUIVO COTEPE GERADO COM SUCESSO\r\n") +
                                  "KO030000000000000123  20240313",
                              0),
                0u)
          << sGained;
      EXPECT_EQ(sGained.find("ARQUIVO COTEPE", 1), std::string::npos) << sGained;
      regcheck::stOptions options;
      options.sPublicKeyPem = sKey;
      const auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe,
                                            ReadFileBytes(sFinal), options);
      EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
      EXPECT_TRUE(ctp.bEadVerified);
      continue;
    }
    EXPECT_EQ(sGained, c.sLog);
    if (c.bFolderAtName) {
      EXPECT_TRUE(std::filesystem::is_directory(sFinal));
      EXPECT_TRUE(std::filesystem::is_empty(sFinal));
    } else {
      EXPECT_FALSE(std::filesystem::exists(sFinal)) << "an unsigned file named";
      const std::vector<std::string> lines = NewLogLines();
      EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                             [](const std::string &sLine) {
                               return sLine.rfind("Assinatura EAD n\xE3o feita em ", 0) == 0;
                             }),
                lines.end())
          << ::testing::PrintToString(lines);
    }
  }
}

// The README's case: with the PAF-ECF and Sintegra files on and a folder standing at the
// Sintegra file's name, the Z makes the Ato COTEPE and PAF-ECF files, leaves the folder, and
// answers 0 with 0x0800 in the status record for the file not made; the generation log says
// which files were made and why the Sintegra file was not, and the day log says the same.
TEST_F(AfterReductionEndToEndTest,
       AFolderAtTheSintegraNameCostsOnlyThatFileAndTheLogsSaySo) {
  App().stSettings_.bPAFECF = 1;
  App().stSettings_.bSINTEGRA = 1;
  const std::string sSintegra =
      Host(std::string(m_paths.szKorvaPath) + "Sintegra_13032024.txt");
  std::filesystem::create_directory(sSintegra);
  SellTheDay(true);
  const std::vector<std::string> before = OutputFiles();
  const std::string sLogBefore =
      FolderFile(m_paths.szKorvaPrinterPath, "temp_ctp.log");
  NewLogLines();
  ReduceTheDay(0, 0x0800);

  // The Ato COTEPE file and the PAF-ECF file (national code 000000 and serial characters 7
  // to 20).
  const std::string sPaf = "0000000000000000012313032024.txt";
  EXPECT_EQ(Created(before), (std::vector<std::string>{sPaf, "KO000123.D3O"}));
  EXPECT_TRUE(std::filesystem::is_directory(sSintegra));
  EXPECT_TRUE(std::filesystem::is_empty(sSintegra));
  const char kWhy[] = "Nome Sintegra_13032024.txt ocupado por uma pasta";
  EXPECT_EQ(FolderFile(m_paths.szKorvaPrinterPath, "temp_ctp.log")
                .substr(sLogBefore.size()),
            "Arquivo Ato COTEPE gerado. Dia 13/03/2024: KO000123.D3O\r\n"
            "Arquivo PAF-ECF gerado. Dia 13/03/2024: " + sPaf + "\r\n"
            "Arquivo Sintegra n\xE3o gerado. Dia 13/03/2024: " + kWhy + "\r\n");
  // Each line once: the day log names the files made with their folder.
  const std::vector<std::string> lines = NewLogLines();
  auto count = [&](const std::string &sStart, const std::string &sEnd) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string &sLine) {
      return sLine.rfind(sStart, 0) == 0 && sLine.size() >= sStart.size() + sEnd.size() &&
             sLine.compare(sLine.size() - sEnd.size(), sEnd.size(), sEnd) == 0;
    });
  };
  EXPECT_EQ(count("Jornada: arquivo Ato COTEPE gerado: ", "\\KO000123.D3O"), 1);
  EXPECT_EQ(count("Jornada: arquivo PAF-ECF gerado: ", "\\" + sPaf), 1);
  EXPECT_EQ(count(std::string("Jornada: arquivo Sintegra n\xE3o gerado. ") + kWhy, ""), 1);
  EXPECT_EQ(count("Falha na gera\xE7\xE3o do arquivo (1).", ""), 1);
  EXPECT_EQ(count(kRunLogLines[5], ""), 0);
  const auto ctp = regcheck::CheckBytes(
      regcheck::eKind::kCotepe,
      ReadFileBytes(Host(std::string(m_paths.szKorvaPath) + "KO000123.D3O")));
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
}

// The README's settings table: EAD 1 signs no file of the Z; the RJ SSER 16 file is signed
// whatever EAD when the PAF-ECF or Sintegra file is on too and the journal's tag holds.
TEST_F(AfterReductionEndToEndTest,
       EadSignsNoFileOfTheZAndTheRjSser16FileIsSignedWhateverIt) {
  const std::string &sKey = EadTestKey();
  ASSERT_FALSE(sKey.empty()) << "the openssl program makes the throwaway key";
  struct stCase {
    const char *szWhat;
    int bEad;
    int bRjSser16;
    const char *szFile;
    bool bSigned;
  } kCases[] = {
      {"EAD on, the Ato COTEPE file", 1, 0, "KO000123.D3O", false},
      {"EAD off, the RJ SSER 16 file", 0, 1, "KO000123.D3O.TXT", true},
  };
  for (const stCase &c : kCases) {
    SCOPED_TRACE(c.szWhat);
    TearDown();
    SetUp();
    std::filesystem::create_directories(Host("\\keys"));
    const std::string sKeyFile = Host("\\keys\\ead_private.pem");
    WriteFileBytes(sKeyFile, ReadFileBytes(sKey));
    ::chmod(sKeyFile.c_str(), 0600);
    ASSERT_EQ(KORVA_Config_Habilita_EAD(c.bEad), 0);
    App().stSettings_.bCAT52 = c.bRjSser16 ? 0 : 1;
    App().stSettings_.bRJ_SSER_16 = static_cast<uint8_t>(c.bRjSser16);
    App().stSettings_.bPAFECF = static_cast<uint8_t>(c.bRjSser16);
    SellTheDay(true);
    ReduceTheDay();
    const std::string sFile =
        ReadFileBytes(Host(std::string(m_paths.szKorvaPath) + c.szFile));
    ASSERT_FALSE(sFile.empty());
    regcheck::stOptions options;
    options.sPublicKeyPem = sKey;
    const auto ctp =
        regcheck::CheckBytes(regcheck::eKind::kCotepe, sFile, options);
    EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
    EXPECT_EQ(ctp.bEadVerified, c.bSigned);
    EXPECT_EQ(sFile.find("\nEAD") != std::string::npos, c.bSigned);
  }
}

} // namespace
} // namespace norvane::test
