// The exports that need no printer, called through their C names, and the argument lines of
// the families whose formats carry quirks of their own.
#include <cstring>
#include <functional>
#include <string>
#include <iterator>

#include "exports/exports_fixture.h"
#include "norvane.h"
#include "link/link_api.h"
#include "operations/data_stores.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// ---- Data stores ----

TEST_F(ExportsTest, SintegraStoreKeepsEachFieldCutToItsWidthAndHandsAllElevenToTheJournal) {
  // The log is switched on before the store call because the last check reads the line that the
  // call leaves there.
  LogMode(1);
  std::string sLongName(40, 'N');
  EXPECT_EQ(KORVA_Config_Dados_Sintegra(sLongName.c_str(), "Rua", "12345678", "Sala 2", "Centro",
                                        "Salvador", "40000-000", "BAHIA", "fax", "71", "Ana"),
            0);
  // Fields are numbered from one in argument order, while the journal's list starts at zero, so
  // the state is field 8 here and entry 7 below. Each field has its own width: 40 letters are kept
  // as 35, "12345678" as five characters, "40000-000" as eight and "BAHIA" as two.
  EXPECT_EQ(pszSintegraField(App(), 1), std::string(35, 'N'));
  EXPECT_STREQ(pszSintegraField(App(), 3), "12345");
  EXPECT_STREQ(pszSintegraField(App(), 6), "Salvador");
  EXPECT_STREQ(pszSintegraField(App(), 7), "40000-00");
  EXPECT_STREQ(pszSintegraField(App(), 8), "BA");
  EXPECT_STREQ(pszSintegraField(App(), 11), "Ana");
  ASSERT_EQ(m_journal.sintegra.size(), 11u);
  EXPECT_EQ(m_journal.sintegra[0], sLongName);  // the journal keeps the texts as given
  EXPECT_EQ(m_journal.sintegra[7], "BAHIA");
  EXPECT_EQ(NewLines().back(), "Exec");
}

TEST_F(ExportsTest, SintegraStoreWithoutTheStateLogsOneReturnsZeroAndKeepsWhatItHeld) {
  // Fills the store with a state present, so that the next call has something it could wrongly
  // overwrite. Its own log lines are dropped by the NewLines call before the checks.
  KORVA_Config_Dados_Sintegra("Loja", "", "", "", "", "Salvador", "", "BA", "", "", "");
  LogMode(1);
  NewLines();
  // The eighth text, the state, is empty. The refusal shows in the log alone: the result line
  // carries 1 while the caller gets 0. The lines also carry the name KORVA_Config_Dados_Sintegra,
  // although the call came in through another one.
  EXPECT_EQ(KORVA_Config_Sintegra_Data("Outra", "", "", "", "", "Recife", "", "", "", "", ""), 0);
  EXPECT_EQ(NewLines(),
            (Lines{"HLI KORVA_Config_Dados_Sintegra", "HLI {\"Outra\",\"\",\"\",\"\",\"\",\"Recife\","
                                                      "\"\",\"\",\"\",\"\",\"\"}",
                   "HLO {\"1\"}", "Exec"}));
  EXPECT_STREQ(pszSintegraField(App(), 1), "Loja");
  EXPECT_STREQ(pszSintegraField(App(), 6), "Salvador");
  EXPECT_EQ(m_journal.sintegra[0], "Outra");  // handed on whatever the outcome
}

TEST_F(ExportsTest, SintegraStoreWithANullTextEndsWithItsParameterErrorAndNoResultLine) {
  LogMode(1);
  NewLines();
  // A null state is treated differently from an empty one: the call returns 1, sets a parameter
  // error and hands nothing to the journal, where an empty state returns 0 and is still handed on.
  EXPECT_EQ(KORVA_Config_Dados_Sintegra("Loja", "", "", "", "", "Salvador", "", nullptr, "", "",
                                        ""),
            1);
  // The code holds the error class in its high byte and the argument's position in its low byte:
  // class 1, argument 8 gives 0x0108. The cause line in the log spells out the same two numbers.
  EXPECT_EQ(App().LastStatus().iParamError, 0x0108);
  Lines lines = NewLines();
  ASSERT_EQ(lines.size(), 3u);  // the name and argument lines and the cause; no result line
  // The null eighth text is logged as an empty one, so the argument line looks the same as for an
  // empty state; the cause line after it tells the two apart.
  EXPECT_EQ(lines[1], "HLI {\"Loja\",\"\",\"\",\"\",\"\",\"Salvador\",\"\",\"\",\"\",\"\",\"\"}");
  EXPECT_EQ(lines[2], "Parametro recusado: argumento 8, classe 1 (argumento ausente), codigo 0x0108");
  EXPECT_TRUE(m_journal.sintegra.empty());
}

// One SPED call: the five texts passed in, then the four numbers and the state expected in the
// store afterwards.
struct stSpedCase {
  const char* aszTexts[5];
  int32_t iValue1, iValue2, iValue3, iValue4;
  const char* szState;
};

TEST_F(ExportsTest, SpedStoreReadsItsValuesAsTheSystemDoes) {
  // The first, third and fourth texts are read as a leading number: blanks and a sign are
  // accepted, reading stops at the first other character, no digits give 0 and a value too large
  // stops at 2147483647. The second text instead gathers the digits among its first five
  // characters: "ab1c23d" is cut to "ab1c2" and gives 12, "9-8-7" gives 987 and "abcde9" gives 0.
  // The state is cut to two characters.
  const stSpedCase kCases[] = {
      {{"1", "ab1c23d", "0", "2", "BA"}, 1, 12, 0, 2, "BA"},  // only the first five count
      {{"  -12x", "9-8-7", "", "+4", "SP"}, -12, 987, 0, 4, "SP"},
      {{"", "", "abcde9", "z", "BAHIA"}, 0, 0, 0, 0, "BA"},
      {{"99999999999", "1", "2", "3", "R"}, 2147483647, 1, 2, 3, "R"},
  };
  for (const stSpedCase& spedCase : kCases) {
    SCOPED_TRACE(spedCase.aszTexts[0]);
    const char* const* t = spedCase.aszTexts;
    EXPECT_EQ(KORVA_Config_Dados_SPED(t[0], t[1], t[2], t[3], t[4]), 0);
    EXPECT_EQ(SpedConfig().iValue1, spedCase.iValue1);
    EXPECT_EQ(SpedConfig().iValue2, spedCase.iValue2);
    EXPECT_EQ(SpedConfig().iValue3, spedCase.iValue3);
    EXPECT_EQ(SpedConfig().iValue4, spedCase.iValue4);
    EXPECT_STREQ(SpedConfig().szState, spedCase.szState);
  }
  // A null text is a parameter error of that argument; nothing is stored.
  EXPECT_EQ(KORVA_Config_SPED_Data("5", nullptr, "", "", "MG"), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0102);
  // "R" is what the last row of the table stored, so a row added after it changes the value
  // expected here.
  EXPECT_STREQ(SpedConfig().szState, "R");
  // The loop's values are cleared so that they do not outlive this test.
  ResetSpedConfig();
}

TEST_F(ExportsTest, PafDataIsKeptCutAndReachesTheJournalOnlyWithTheOptionAndAPrinterFolder) {
  std::string sFifth(50, '5');
  const char* aszFields[] = {"11222333000181", "b", "c", "d", sFifth.c_str(), "f", "g", "hhhhh"};
  // The same eight texts are sent each time, so a difference between the calls can come only from
  // the option and the serial number changed in between.
  auto store = [&] {
    return KORVA_Config_Dados_PAFECF(aszFields[0], aszFields[1], aszFields[2], aszFields[3],
                                     aszFields[4], aszFields[5], aszFields[6], aszFields[7]);
  };
  EXPECT_EQ(store(), 0);
  // The fifth field holds 40 of its 50 characters and the eighth four of its five. The journal
  // check further down expects the fifth text whole, so the cut belongs to the store and not to
  // what is handed on.
  EXPECT_EQ(pszPafField(App(), 5), std::string(40, '5'));
  EXPECT_STREQ(pszPafField(App(), 8), "hhhh");
  EXPECT_TRUE(m_journal.paf.empty());  // the PAFECF option is off
  App().stSettings_.bPAFECF = 1;
  EXPECT_EQ(store(), 0);
  EXPECT_TRUE(m_journal.paf.empty());  // no printer answers the serial number
  // With the option already on, a known serial number is the last condition: the same call now
  // hands over all eight texts.
  App().sSerial = "KO0712345678";
  EXPECT_EQ(store(), 0);
  ASSERT_EQ(m_journal.paf.size(), 8u);
  EXPECT_EQ(m_journal.paf[4], sFifth);
  EXPECT_EQ(KORVA_Config_PAFECF_Data("a", "b", "c", nullptr, "e", "f", "g", "h"), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0104);
}

// ---- Switches, window, wait and input ----

TEST_F(ExportsTest, RjSser16OnSwitchesCat52Off) {
  LogMode(1);
  NewLines();
  // Checks the starting point: were CAT52 already off, the later check for 0 would pass without
  // the switch having done anything.
  EXPECT_EQ(App().stSettings_.bCAT52, 1);
  EXPECT_EQ(KORVA_Config_Enable_RJSSER16_Auto(1), 0);
  EXPECT_EQ(App().stSettings_.bRJ_SSER_16, 1);
  EXPECT_EQ(App().stSettings_.bCAT52, 0);
  EXPECT_EQ(NewLines(), (Lines{"HLI KORVA_Config_Habilita_RJSSER16_Auto", "HLI {\"1\"}",
                               "HLO {\"0\"}", "Exec"}));
}

TEST_F(ExportsTest, EadSwitchNeedsNoPrinter) {
  App().bPerCommandPort = 1;  // a full begin step would fail to reopen the port
  // A non-zero argument is stored as 1, not as given: 5 turns the switch on and reads back as 1.
  EXPECT_EQ(KORVA_Config_Habilita_EAD(5), 0);
  EXPECT_EQ(App().stSettings_.bEAD, 1);
  EXPECT_EQ(KORVA_Config_Enable_EAD(0), 0);
  EXPECT_EQ(App().stSettings_.bEAD, 0);
}

TEST_F(ExportsTest, InModeTwoTheWindowExportsKeepTheirLinesAndSuccessfulSwitchesDoNot) {
  LogMode(2);
  NewLines();
  int iWindow = 0;
  // The address of a local variable stands in for a window handle. It needs to be a distinct
  // value, since the last check compares it with what was repainted.
  EXPECT_EQ(KORVA_Set_Window_Handle(&iWindow), 0);
  EXPECT_EQ(NewLines(), (Lines{"HLI KORVA_Sys_Informar_Handle_Janela", "HLO {}", "Exec"}));
  EXPECT_EQ(KORVA_Config_Habilita_PAFECF_Auto(1), 0);
  EXPECT_EQ(KORVA_Block_Input(1), 0);
  // One empty list covers both switches above, as NewLines was last read before them.
  EXPECT_EQ(NewLines(), Lines{});
  EXPECT_EQ(KORVA_Atualizar_Janela(), 0);
  EXPECT_EQ(NewLines(), (Lines{"HLI KORVA_Sys_Atualizar_Janela", "HLO {}", "Exec"}));
  // Exactly one repaint is expected, for the handle given earlier: setting the handle does not
  // repaint, the update call does.
  EXPECT_EQ(m_env.Repainted(), (std::vector<uintptr_t>{reinterpret_cast<uintptr_t>(&iWindow)}));
}

TEST_F(ExportsTest, FileWaitLooksForTheFileUntilItsTimeRunsOut) {
  EXPECT_EQ(KORVA_Wait_File("\\espera.txt", 0, 0, 0), 1);  // no time: no look
  EXPECT_EQ(KORVA_Wait_File("\\espera.txt", 30, 0, 1), 0);  // no waiting: no look
  // Waiting is measured as the difference in slept time, because the counter may already hold
  // sleep from earlier calls. The file does not exist yet, so the three-second wait must run to
  // its end: at least 3000 ms, with under 200 ms allowed on top.
  int64_t llSlept = m_env.SleptMs();
  EXPECT_EQ(KORVA_Aguardar_Arquivo("\\espera.txt", 3, 1, 0), 1);
  EXPECT_GE(m_env.SleptMs() - llSlept, 3000);
  EXPECT_LT(m_env.SleptMs() - llSlept, 3200);
  WriteFileBytes(m_env.Host("\\espera.txt"), "x");
  llSlept = m_env.SleptMs();
  // The file now exists and is found at the first look, so the slept time must not move at all.
  EXPECT_EQ(KORVA_Sys_Aguardar_Arquivo("\\espera.txt", 3, 0, 0), 0);
  EXPECT_EQ(m_env.SleptMs(), llSlept);
  // The last argument is 1, which above returned 0 without a look. A null name still gives 1 and a
  // parameter error, so the name is checked before that shortcut.
  EXPECT_EQ(KORVA_Sys_Aguardar_Arquivo(nullptr, 3, 0, 1), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
}

TEST_F(ExportsTest, PaperControlFollowsModesZeroAndOneOnly) {
  // The order of the rows matters. Mode 5 comes while the control is off and -1 while it is on, so
  // each shows that an unlisted mode keeps the current value; the last row shows that 0 switches
  // it off again.
  const struct {
    int iMode;
    uint8_t bExpected;
  } kCases[] = {{0, 0}, {5, 0}, {1, 1}, {-1, 1}, {0, 0}};
  for (const auto& paper : kCases) {
    EXPECT_EQ(KORVA_Paper_Control(paper.iMode), 0);
    EXPECT_EQ(App().bPaperControl, paper.bExpected) << paper.iMode;
  }
}

TEST_F(ExportsTest, CommTimeoutSwitchesTheFixUpsAndTheLinkLimitsForZeroAndOneOnly) {
  LogMode(1);
  NewLines();
  // The four values after the mode become limits 0 to 3 in order, so 8 is found at index 3.
  EXPECT_EQ(KORVA_Set_Comm_Timeout(1, 5, 6, 7, 8), 0);
  EXPECT_EQ(App().bStatusFixups, 1);
  EXPECT_EQ(PrinterLink().BusyLimits().bEnable, 1);
  EXPECT_EQ(PrinterLink().BusyLimits().iLimit[3], 8);
  // Mode 2 still returns 0, so success does not mean that anything changed. The nines differ from
  // the stored limits, which lets the check for 5 at index 0 show that they were ignored.
  EXPECT_EQ(KORVA_Serial_Configura_Comm_Timeout(2, 9, 9, 9, 9), 0);  // changes nothing
  EXPECT_EQ(App().bStatusFixups, 1);
  EXPECT_EQ(PrinterLink().BusyLimits().iLimit[0], 5);
  // Switching off sets the limits to zero and disregards the values passed along: index 0 reads 0,
  // not 5.
  EXPECT_EQ(KORVA_Set_Comm_Timeout(0, 5, 6, 7, 8), 0);
  EXPECT_EQ(App().bStatusFixups, 0);
  EXPECT_EQ(PrinterLink().BusyLimits().bEnable, 0);
  EXPECT_EQ(PrinterLink().BusyLimits().iLimit[0], 0);
  // Two lines each, and no elapsed time.
  EXPECT_EQ(NewLines(), (Lines{"HLI KORVA_Serial_Configura_Comm_Timeout",
                               "HLI {\"1\",\"5\",\"6\",\"7\",\"8\"}", "HLO {\"0\"}",
                               "HLI KORVA_Serial_Configura_Comm_Timeout",
                               "HLI {\"2\",\"9\",\"9\",\"9\",\"9\"}", "HLO {\"0\"}",
                               "HLI KORVA_Serial_Configura_Comm_Timeout",
                               "HLI {\"0\",\"5\",\"6\",\"7\",\"8\"}", "HLO {\"0\"}"}));
  // The limits belong to the link object, so they are put back here as well.
  PrinterLink().ResetBusyLimits();
}

// ---- Registry values, messages, version and log ----

TEST_F(ExportsTest, RegistryValueSetIsReadBackWithoutAPrinter) {
  // In this mode a begin step that opens the port would fail, so the zero results below show that
  // the registry calls do without one.
  App().bPerCommandPort = 1;
  App().bFirstCommand = 1;
  LogMode(1);
  NewLines();
  EXPECT_EQ(KORVA_Config_Register_Value("Caixa", "77"), 0);
  char szValue[1025] = "";
  EXPECT_EQ(KORVA_Get_Register_Value("Caixa", szValue), 0);
  EXPECT_STREQ(szValue, "77");
  // A size of 3 is just enough for "77" and its terminator. The size is logged as a second
  // argument, under the same name as the call without it.
  EXPECT_EQ(KORVA_Get_Register_ValueEX("Caixa", szValue, 3), 0);
  EXPECT_STREQ(szValue, "77");
  // An absent name returns 1 even with no buffer to fill. The expected log has no cause line for
  // it, just a result line with an empty value.
  EXPECT_EQ(KORVA_Obter_Valor_Registro("Ausente", nullptr), 1);
  EXPECT_EQ(NewLines(),
            (Lines{"HLI KORVA_Config_Valor_Registro", "HLI {\"Caixa\", \"77\"}", "HLO {\"0\"}", "Exec",
                   "HLI KORVA_Obter_Valor_Registro", "HLI {\"Caixa\"}", "HLO {\"0\", \"77\"}", "Exec",
                   "HLI KORVA_Obter_Valor_Registro", "HLI {\"Caixa\", \"3\"}", "HLO {\"0\", \"77\"}",
                   "Exec", "HLI KORVA_Obter_Valor_Registro", "HLI {\"Ausente\"}", "HLO {\"1\", \"\"}",
                   "Exec"}));
}

TEST_F(ExportsTest, RegistryNamesWithTheSeparatorOrTheEscapeReadBackExactly) {
  // Each name is set to its own number; none may shadow another when the store is read back.
  const char* const kNames[] = {"Caixa",          "Caixa=dword:0", "=dword:5", "Caixa=",
                                "Caixa\\=dword:1", "Caixa\\",       "a=b=c",    "\\="};
  // All eight names are written before the first is read, with the values 10 to 17. Were
  // "Caixa=dword:0" taken for "Caixa", the two would share one entry and "Caixa" would read back
  // 11 instead of 10.
  for (size_t i = 0; i < std::size(kNames); ++i) {
    EXPECT_EQ(KORVA_Config_Valor_Registro(kNames[i], std::to_string(10 + i).c_str()), 0)
        << kNames[i];
  }
  for (size_t i = 0; i < std::size(kNames); ++i) {
    char szValue[1025] = "";
    EXPECT_EQ(KORVA_Obter_Valor_Registro(kNames[i], szValue), 0) << kNames[i];
    EXPECT_EQ(std::string(szValue), std::to_string(10 + i)) << kNames[i];
  }
}

TEST_F(ExportsTest, ReturnCodeMessageTouchesNeitherTheLogNorTheStatus) {
  LogMode(1);
  NewLines();
  // Three different non-zero values are planted, so that a call which cleared or set the status
  // would be noticed at the end.
  App().SetStatusAll({.iParamError = 3, .iLinkResult = 4, .iReturnCode = 5});
  char szMessage[61] = "";
  // The code is accepted with a lower-case letter. An unknown code returns 1 but still fills the
  // buffer with a text of its own, so callers must go by the return value to tell whether the code
  // was found.
  EXPECT_EQ(KORVA_Obter_Mensagem_Erro("0a01", szMessage), 0);
  EXPECT_STREQ(szMessage, "Operacao nao permitida apos desconto / acrescimo");
  EXPECT_EQ(KORVA_Get_Error_Message("9999", szMessage), 1);
  EXPECT_STREQ(szMessage, "Erro nao existente na tabela.");
  EXPECT_EQ(KORVA_Get_Error_Message(nullptr, szMessage), 1);
  // A message with nowhere to go was not given, whether the code is known or not.
  EXPECT_EQ(KORVA_Get_Error_Message("0000", nullptr), 1);
  EXPECT_EQ(KORVA_Obter_Mensagem_Erro("9999", nullptr), 1);
  EXPECT_EQ(NewLines(), Lines{});
  // Still 3 after the null code and the null buffers: unlike other exports, this one reports them
  // by its return value alone.
  EXPECT_EQ(App().LastStatus().iParamError, 3);
  EXPECT_EQ(App().LastStatus().iReturnCode, 5);
}

TEST_F(ExportsTest, VersionNeedsNoPortAndRefusesANullBuffer) {
  App().bPerCommandPort = 1;
  // Six bytes hold "4.6.0" and its terminator with none to spare; a longer version text needs a
  // larger buffer here. The filler makes sure that the text found was written by the call.
  char szVersion[6] = "xxxxx";
  EXPECT_EQ(KORVA_Obter_Versao_DLL(szVersion), 0);
  EXPECT_STREQ(szVersion, "4.6.0");
  EXPECT_EQ(KORVA_Get_DLL_Version(nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
}

TEST_F(ExportsTest, LogExportsTakeTheirFiveModesOnly) {
  // Mode 1000 is kept as 1 and mode 2000, at the end, as 2.
  EXPECT_EQ(KORVA_Log("Logs", 1000), 0);
  EXPECT_EQ(App().stSettings_.cLog, 1);
  EXPECT_EQ(KORVA_Log_Line("linha"), 0);
  EXPECT_EQ(NewLines(), Lines{"linha"});  // 1000 writes no banner
  // Mode 3 is refused with 1 and leaves the mode set before it in force.
  EXPECT_EQ(KORVA_Sys_Log("Logs", 3), 1);
  EXPECT_EQ(App().stSettings_.cLog, 1);
  EXPECT_EQ(KORVA_Log("Logs", 0), 0);
  // With logging off the line is dropped, yet the call still returns 0.
  EXPECT_EQ(KORVA_LogLine("nada"), 0);
  EXPECT_EQ(NewLines(), Lines{});
  EXPECT_EQ(KORVA_OCX_Log("\\CF\\Logs\\", 2000), 0);
  EXPECT_EQ(App().stSettings_.cLog, 2);
}

// ---- Argument lines with quirks of their own ----

struct stLineCase {
  // Names the quirk under test and is printed with a failure, to tell which row it came from.
  const char* szCall;
  std::function<int()> call;
  // The exact lines in their order; an empty list means that the call must log nothing.
  Lines lines;
};

TEST_F(ExportsTest, EachFamilyLogsItsLinesInItsOwnFormat) {
  // The cause of a call that met no open port, before its result line.
  const char* const kNoPort =
      "Falha de comunicacao com a impressora: porta nao aberta (resultado do link 3)";
  std::string sLong(2000, 'L');
  // Two rows share this buffer. The payment table row expects "ab" still in it on entry, so it has
  // to stay ahead of the other one.
  char szBuffer[64] = "ab";
  // No port is open, so the rows that need the printer stop with the same cause, placed where each
  // family's begin step runs. A row that fails on its own arguments shows the parameter error
  // instead, as with the missing state pointer, which is therefore checked before the port. Port
  // -1 is logged as its low 16 bits, 65535, while the connection line still shows -1. Flags are
  // reduced before logging: 7 appears as 1.
  const stLineCase kCases[] = {
      {"port -1 logs as 65535",
       [] { return KORVA_Open_Serial_Port(9600, -1); },
       {"HLI KORVA_Serial_Abrir_Porta", "HLI {\"9600\",\"65535\"}",
        "Trying Connect COM-1 - BAUD:9600 bps",
        "Falha de comunicacao com a impressora: porta inexistente (resultado do link 4)",
        "HLO {\"1\"}", "Exec"}},
      {"end-mark flag as a digit; no printer for the decimal pre-step, so no result line",
       [] { return KORVA_Sell_ItemEX("1", "D", "1", 3, "UN", "100", 2, "T1", 1, 7); },
       {"HLI KORVA_Fiscal_Vender_ItemEX",
        "HLI {\"1\",\"D\",\"1\",\"3\",\"UN\",\"100\",\"2\",\"T1\",\"1\",\"1\"}", kNoPort,
        "Exec"}},
      {"flags as T and F",
       [] { return KORVA_Item_Discount_Increase("100", 2, 1, 0); },
       {"HLI KORVA_Fiscal_Desconto_Acrescimo_Item", "HLI {\"100\",\"2\",\"T\",\"F\"}", kNoPort,
        "HLO {\"1\"}", "Exec"}},
      {"blank before the station's comma",
       [] { return KORVA_Check_Print_Station("A", "B", 1); },
       {"HLI KORVA_Endosso_Estacao_Cheque", "HLI {\"A\", \"B\" , \"1\"}", kNoPort, "HLO {\"1\"}",
        "Exec"}},
      {"eject flag as a digit",
       [] { return KORVA_Cheque_Endosso_EstacaoCFG("A", "B", 1, "L", 7); },
       {"HLI KORVA_Cheque_Endosso_EstacaoCFG", "HLI {\"A\", \"B\" , \"1\", \"L\", \"1\"}",
        kNoPort, "HLO {\"1\"}", "Exec"}},
      {"flag as the text F",
       [] { return KORVA_Config_Aut_Bitmap(0, "AB", "1"); },
       {"HLI KORVA_Config_Aut_Bitmap", "HLI {\"F\",\"AB\",\"1\"}", kNoPort, "HLO {\"1\"}",
        "Exec"}},
      {"the first 1500 characters",
       [&] { return KORVA_NonFiscal_Print_LineEX(sLong.c_str()); },
       {"HLI KORVA_NaoFiscal_Imprimir_LinhaEX", "HLI {\"" + std::string(1500, 'L') + "\"}",
        kNoPort, "HLO {\"1\"}", "Exec"}},
      {"another family's name, the mode not logged",
       [] { return KORVA_Get_AtoCOTEPE_Breaked_EX("f.txt", 1); },
       {"HLI KORVA_Separar_AtoCOTEPE_EX", "HLI {\"f.txt\"}",
        "Ato COTEPE n\xE3o separado: nada no nome ou no caminho at\xE9 ele: f.txt",
        "Parametro recusado: argumento 1, classe 11 (arquivo de memoria do chamador recusado ou nao lido inteiro), "
        "codigo 0x0B01",
        "HLO {\"1\"}", "Exec"}},
      {"no comma before the last field",
       [] { return KORVA_Obter_Arquivo_MFD("1", "2", 0, "p"); },
       {"HLI KORVA_Obter_Arquivo_MFD", "HLI {\"1\", \"2\", \"0\" \"p\"}", kNoPort, "HLO {\"1\"}", "Exec"}},
      {"no closing brace",
       [] { return KORVA_Config_Dados_SPED("1", "2", "3", "4", "SP"); },
       {"HLI KORVA_Config_Dados_SPED", "HLI {\"1\",\"2\",\"3\",\"4\"", "HLO {\"0\"}", "Exec"}},
      {"a key by its length only",
       [] { return KORVA_Set_DS_Key("00112233445566778899AABBCCDDEEFF"); },
       {"HLI KORVA_Set_DS_Key", "HLI {\"(32 caracteres)\"}", kNoPort, "HLO {\"1\"}", "Exec"}},
      {"an enable text by its length only",
       [] { return KORVA_Enable_Fiscalize("segredo"); },
       {"HLI KORVA_Enable_Fiscalize", "HLI {\"(7 caracteres)\"}", kNoPort, "HLO {\"1\"}", "Exec"}},
      {"no argument line",
       [] { return KORVA_Void_Last_Item(); },
       {"HLI KORVA_Fiscal_Cancelar_Ultimo_Item", kNoPort, "HLO {\"1\"}", "Exec"}},
      {"the feed's count not logged",
       [] { return KORVA_Printer_Paper_Feed(5); },
       {"HLI KORVA_Impressora_Avancar_Papel", kNoPort, "HLO {\"1\"}", "Exec"}},
      {"the buffer as handed in, before the name",
       [&] { return KORVA_Get_Payment_Table(szBuffer); },
       {"buffer {\"ab\"}", "HLI KORVA_Obter_Tabela_Pagamentos", kNoPort, "HLO {\"1\", \"\"}", "Exec"}},
      {"no elapsed time after a deletion",
       [] { return KORVA_Excluir_Aliquota("T18"); },
       {"HLI KORVA_Delete_Vat", "HLI {\"T18\"}", kNoPort, "HLO {\"1\"}"}},
      {"a missing state pointer logs F",
       [] { return KORVA_Get_Cash_Drawer_State(nullptr); },
       {"HLI KORVA_Gaveta_Obter_Estado", "Parametro recusado: argumento 1, classe 1 (argumento ausente), codigo 0x0101",
        "HLO {\"1\", \"F\"}", "Exec"}},
      {"the totaliser number after the result",
       [] {
         // The failed call leaves the caller's number alone, so the result line shows this 4.
         int iNumber = 4;
         return KORVA_Add_NonFiscal_Totalizer("Luz", &iNumber);
       },
       {"HLI KORVA_Config_Totalizador_NaoFiscal", "HLI {\"Luz\"}", kNoPort, "HLO {\"1\", \"4\"}", "Exec"}},
      {"the Z reduction's daylight choice and trace line",
       [&] { return KORVA_Print_Report_RZ("13032024", "090507", 1, szBuffer); },
       {"HLI KORVA_RelatorioFiscal_RZ", "HLI {\"13032024\", \"090507\", \"1\"}", "",
        kNoPort, "HLO {\"1\", \"\"}", "Exec"}},
      {"a silent reading leaves no trace",
       [] { return KORVA_EJ_Report("1", "2", 2, 1, "f", nullptr, nullptr, nullptr); },
       {}},
  };
  LogMode(1);
  for (const stLineCase& lineCase : kCases) {
    SCOPED_TRACE(lineCase.szCall);
    // Drops what is still unread, so that the comparison below sees the lines of this call alone.
    NewLines();
    // The return value is not compared here; the result line carries it in the rows that have one.
    lineCase.call();
    EXPECT_EQ(NewLines(), lineCase.lines);
  }
}

TEST_F(ExportsTest, SecretsNeverReachTheLog) {
  LogMode(1);
  // The argument line is written although the five other pointers are null, and the last check
  // relies on that line.
  KORVA_Set_DS_KeyEX("A1B2C3D4E5F60718", nullptr, nullptr, nullptr, nullptr, nullptr);
  KORVA_Enable_DS_Key("chave-de-ativacao");
  KORVA_Config_Habilita_Fiscalizacao("habilita-123");
  std::string sLog = DayLog();
  EXPECT_EQ(sLog.find("A1B2C3D4E5F60718"), std::string::npos);
  EXPECT_EQ(sLog.find("chave-de-ativacao"), std::string::npos);
  EXPECT_EQ(sLog.find("habilita-123"), std::string::npos);
  // Shows that the log was really being written: without this, an empty log would satisfy the
  // three checks above. The key has 16 characters, and that length is what stands in its place.
  EXPECT_NE(sLog.find("HLI {\"(16 caracteres)\"}"), std::string::npos);
}

}  // namespace
}  // namespace norvane::test
