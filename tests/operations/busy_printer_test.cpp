// A printer that stays busy past the limits: the call after one given up on reads only its own
// frames, the commands no limit governs wait up to the link's bound, the fiscal-memory reading
// and the last reduction's data give what their entries say, and the README's advice on 28
// tells whether the command took effect.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "entry_texts.h"
#include "fiscal_day_fixture.h"
#include "link/frame_protocol.h"
#include "link/link_api.h"
#include "norvane.h"
#include "support/build_paths.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

std::string DocumentedResults(const std::string& sFamily) { return EntryOf(sFamily).sResults; }

std::string SourceText(const std::string& sRelative) {
  std::ifstream file(SourcePath(sRelative), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The lines of sText from the line after the one that holds sFrom up to the line before the
// one that holds sTo.
std::string LinesBetween(const std::string& sText, const std::string& sFrom, const std::string& sTo) {
  const size_t nFrom = sText.find(sFrom);
  if (nFrom == std::string::npos) return "";
  const size_t nStart = sText.find('\n', nFrom) + 1;
  const size_t nTo = sText.find(sTo, nStart);
  if (nTo == std::string::npos) return "";
  return sText.substr(nStart, sText.rfind('\n', nTo) + 1 - nStart);
}

// The README's example, line for line (the test below holds it to the README's text).
int ReadmeBusyExample() {
  // ---- README ----
  /* An X reading, and what to do when it gives 28. */
  char szBefore[85] = "", szAfter[85] = "", szState[21] = "";
  int iResult, iTries = 0;
  if (KORVA_Obter_Contadores(szBefore) != 0) return 1; /* characters 1 to 6: the COO */
  iResult = KORVA_RelatorioFiscal_LeituraX();
  if (iResult == 28) {
    while (KORVA_Obter_Estado_Impressora(szState) != 0 && ++iTries < 10) {
    }
    if (iTries < 10 && KORVA_Obter_Contadores(szAfter) == 0)
      iResult = strncmp(szBefore, szAfter, 6) != 0 ? 0 : 1; /* a new COO: it was printed */
  }
  /* 0: printed; 1: not printed, ask again; 28: the printer is still at work, do not. */
  // ---- README end ----
  return iResult;
}

class BusyPrinterTest : public CFiscalDayTest {
 protected:
  void SetUp() override {
    CFiscalDayTest::SetUp();
    LogOn();
    NewLogLines();
  }
  // The requests since the last call, with their sequence bytes.
  std::vector<stSimRequest> Sent() {
    m_sim.Settle();
    std::vector<stSimRequest> requests = m_sim.Requests();
    m_sim.ClearTrace();
    return requests;
  }
  bool bLogHas(const std::string& sPart) {
    for (const std::string& sLine : NewLogLines()) {
      if (sLine.find(sPart) != std::string::npos) return true;
    }
    return false;
  }
  // Lets a printer still at work on an answer the link gave up on finish, and reads it.
  void LetThePrinterFinish() {
    m_sim.SetLateFrameGapMs(0);
    while (m_sim.LateFramesOwed() > 0) m_sim.Settle();
    char szState[21] = "";
    EXPECT_EQ(KORVA_Obter_Estado_Impressora(szState), 0);
    Sent();
  }
};

// The reply sReply to wCommand/wExtension after iFrames busy frames, one each gap of the fake
// clock, as a printer at work sends them.
void QueueBusyReply(CPrinterSimulator& sim, uint16_t wCommand, uint16_t wExtension,
                    stSimReply reply, int iFrames) {
  reply.eFault = eSimFault::kLateBusyFrames;
  reply.iBusyFrames = iFrames;
  sim.QueueReply(wCommand, wExtension, reply);
}

// Each family whose own command is outside the table of busy-frame limits: with every limit 0
// (a command of the table would give up at its first busy frame) the call waits through the
// busy answers and gives 0; still busy after ten minutes it gives 1 with link result 28. Its
// entry says both.
TEST_F(BusyPrinterTest, CommandsOutsideTheLimitsWaitTenMinutesAsTheirEntriesSay) {
  constexpr uint32_t kGapMs = 2000;  // within a byte wait
  // The frame that arrives when ten minutes have passed since the request (the first comes at
  // once): the link gives up there.
  constexpr int kFramesToGiveUp = static_cast<int>(CSerialLink::kBusyAnswerMaxMs / kGapMs) + 1;
  char szOut[2048] = "";
  int iOpen = 0;
  struct stCase {
    const char* szFamily;
    uint16_t wCommand;
    uint16_t wExtension;
    stSimReply reply;
    std::function<int()> call;
  };
  const stCase kCases[] = {
      {"KORVA_Obter_Dados_Impressora", 0x0402, 0x0000, PrinterData("KV01000001", "RQ-P59 KX"),
       [&] { return KORVA_Obter_Dados_Impressora(szOut); }},
      {"KORVA_Obter_Tabela_Aliquotas", 0x0542, 0x0000,
       Reply({"TA", "1800", "10000", "TB", "0700", "999", "", "", ""}),
       [&] { return KORVA_Obter_Tabela_Aliquotas(szOut); }},
      {"KORVA_Obter_Operador", 0x0551, 0x0000, Reply({"JOAO"}),
       [&] { return KORVA_Obter_Operador(szOut); }},
      {"KORVA_Config_Operador", 0x0550, 0x0000, Reply({}),
       [&] { return KORVA_Config_Operador("JOAO"); }},
      {"KORVA_Gaveta_Abrir", 0x0707, 0x0001, Reply({}), [&] { return KORVA_Gaveta_Abrir('x'); }},
      {"KORVA_Gaveta_Obter_Estado", 0x0708, 0x0000, Reply({"1"}),
       [&] { return KORVA_Gaveta_Obter_Estado(&iOpen); }},
      {"KORVA_Ajustar_Relogio", 0x0501, 0x0000, Reply({}),
       [&] { return KORVA_Ajustar_Relogio("13032024", "090507", 0); }},
      {"KORVA_RelatorioFiscal_Abrir_Jornada", 0x0805, 0x0000, Reply({}),
       [&] { return KORVA_RelatorioFiscal_Abrir_Jornada(); }},
      {"KORVA_RelatorioFiscal_ReducaoZ", 0x0801, 0x0001, Reply({}),
       [&] { return KORVA_RelatorioFiscal_ReducaoZ("13032024", "090507", 'x', szOut); }},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szFamily);
    const std::string sResults = DocumentedResults(c.szFamily);
    EXPECT_NE(sResults.find("0 when the printer "), std::string::npos) << sResults;
    EXPECT_NE(sResults.find(", after any number of busy answers within 10 minutes (its command "
                            "has no busy-frame limit, see KORVA_Serial_Configura_Comm_Timeout())"),
              std::string::npos)
        << sResults;
    EXPECT_NE(sResults.find("; 1 when it did not, also when the printer was still busy after "
                            "those 10 minutes (link result 28)"),
              std::string::npos)
        << sResults;
    char szName[16];
    std::snprintf(szName, sizeof szName, "%04X/%04X", c.wCommand, c.wExtension);
    for (const int iFrames : {kFramesToGiveUp - 1, kFramesToGiveUp}) {
      SCOPED_TRACE(iFrames);
      ASSERT_EQ(KORVA_Serial_Configura_Comm_Timeout(1, 0, 0, 0, 0), 0);
      m_env.Advance(10000);  // no reply kept from an earlier call stands in for the command's
      m_sim.SetLateFrameGapMs(kGapMs);
      QueueBusyReply(m_sim, c.wCommand, c.wExtension, c.reply, iFrames);
      const int64_t llStart = m_env.MonotonicMs();
      const bool bGivenUp = iFrames == kFramesToGiveUp;
      EXPECT_EQ(c.call(), bGivenUp ? 1 : 0);
      EXPECT_GE(m_env.MonotonicMs() - llStart, static_cast<int64_t>(iFrames - 1) * kGapMs);
      EXPECT_EQ(App().LastStatus().iLinkResult, bGivenUp ? kLinkBusy : 0);
      int iSent = 0;
      for (const stSimRequest& request : Sent()) iSent += RequestName(request) == szName;
      EXPECT_EQ(iSent, 1) << szName << " sent once";
      if (bGivenUp) LetThePrinterFinish();
    }
  }
}

// The fiscal-memory reading meets five busy frames with a limit of 2 and gives up; the X reading
// called at once reads only its own frames and gives what the printer answered it, sent once.
TEST_F(BusyPrinterTest, XReadingAfterAReadingGivenUpOnReadsOnlyItsOwnFrames) {
  for (int iXLimit : {1, 2}) {
    SCOPED_TRACE(iXLimit);
    ASSERT_EQ(KORVA_Serial_Configura_Comm_Timeout(1, 9, 2, iXLimit, 9), 0);
    App().bStatusFixups = 0;  // the X reading then sends nothing after its own command
    m_sim.QueueReply(0x0910, 0x0008, Reply({"0", "N", "LEITURA"}, 0, 0x0000, 0x0200));
    m_sim.QueueReply(0x0802, 0x0000, Reply({}, 0, 0x0000, 0x0100));
    m_sim.QueueLateBusyFrames(5);
    m_sim.QueueBusyFrames(1);  // the X reading's own answer
    std::vector<char> reply(600, '#');
    unsigned int uLength = 0;
    const uint8_t bFirst = static_cast<uint8_t>(CurrentSequenceByte() + 1);
    EXPECT_EQ(KORVA_FM_Report("1", "5", 8, reply.data(), "", &uLength, 600), 1);
    EXPECT_EQ(App().LastStatus().iLinkResult, kLinkBusy);
    EXPECT_EQ(KORVA_RelatorioFiscal_LeituraX(), 0);
    EXPECT_EQ(App().LastStatus().iLinkResult, 0);
    EXPECT_EQ(App().LastStatus().iFiscalStatus, 0x0100) << "the X reading's own reply";
    const std::vector<stSimRequest> requests = Sent();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(RequestName(requests[0]), "0910/0008");
    EXPECT_EQ(requests[0].bSequence, bFirst);
    EXPECT_EQ(RequestName(requests[1]), "0802/0000");
    EXPECT_EQ(requests[1].bSequence, bFirst + 1);
    char szLine[128];
    std::snprintf(szLine, sizeof szLine,
                  "Resposta atrasada do comando anterior (sequ\xEAncia 0x%02X) descartada", bFirst);
    EXPECT_TRUE(bLogHas(szLine));
  }
}

// Busy during the reading itself gives 1 with link result 28 in the record, in the printed and
// the returned modes; busy while the library reads the firmware build first, or the counters
// after a printed reading with the status corrections on and no automatic file, gives 28; with
// an automatic file on the counters are read for the journal and their busy answer leaves 0.
// The entry says each.
TEST_F(BusyPrinterTest, FiscalMemoryReadingGivesWhatItsEntrySaysOfABusyPrinter) {
  const std::string sResults = DocumentedResults("KORVA_RelatorioFiscal_Leitura_MF");
  EXPECT_NE(sResults.find("1 when it did not, also when the printer stayed busy during the "
                          "reading itself (link result 28 in the status record"),
            std::string::npos)
      << sResults;
  EXPECT_NE(sResults.find("28 when the printer stayed busy while the library read its firmware "
                          "build, once per run, before the reading, or, with the status "
                          "corrections of KORVA_Serial_Configura_Comm_Timeout() on and no "
                          "automatic file on, while it read the counters after a printed reading"),
            std::string::npos)
      << sResults;
  EXPECT_NE(sResults.find("with an automatic file on (each session starts with the Ato COTEPE "
                          "file on) the library reads the counters after a printed reading for "
                          "its journal and a busy answer there leaves the result 0"),
            std::string::npos)
      << sResults;
  struct stCase {
    const char* szCase;
    int iMode;
    bool bBuildKnown;
    bool bStatusFixups;
    bool bAutomaticFile;
    int iQueriesBefore;  // requests answered before the one that meets the busy printer
    int iResult;
    const char* szBusy;  // the request that met it
  };
  const stCase kCases[] = {
      {"returned reading", 8, true, false, false, 0, 1, "0910/0008"},
      {"printed reading", 4, true, false, false, 0, 1, "0910/0000"},
      {"firmware build first", 8, false, false, false, 0, 28, "090B/0000"},
      {"counters after a printed reading", 4, true, true, false, 1, 28, "0907/0000"},
      // The journal reads the COO before the reading too.
      {"counters after a printed reading, for the journal", 4, true, true, true, 3, 0,
       "0907/0000"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szCase);
    ASSERT_EQ(KORVA_Serial_Configura_Comm_Timeout(1, 0, 0, 0, 0), 0);
    App().iFirmwareBuild = c.bBuildKnown ? 311 : -1;
    App().bStatusFixups = c.bStatusFixups ? 1 : 0;
    App().stSettings_.bCAT52 = c.bAutomaticFile ? 1 : 0;
    m_sim.SetReply(0x0910, 0x0008, Reply({"0", "N", "LEITURA"}));
    m_sim.QueueFault(eSimFault::kNone, c.iQueriesBefore);
    m_sim.QueueBusyFrames(1);
    std::vector<char> reply(600, '#');
    unsigned int uLength = 0;
    EXPECT_EQ(KORVA_FM_Report("1", "5", c.iMode, reply.data(), "", &uLength, 600), c.iResult);
    // The journal's reads leave the record as the reading left it.
    EXPECT_EQ(App().LastStatus().iLinkResult, c.bAutomaticFile ? 0 : kLinkBusy);
    const std::vector<stSimRequest> requests = Sent();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(RequestName(requests.back()), c.szBusy);
    // What the busy printer still sends is read by the next call's wait.
    ASSERT_EQ(KORVA_Serial_Configura_Comm_Timeout(0, 0, 0, 0, 0), 0);
    char szState[21] = "";
    EXPECT_EQ(KORVA_Obter_Estado_Impressora(szState), 0);
    Sent();
  }
}

// The last reduction's data read the printer's counters first: a busy printer there gives 28,
// as the entries of both forms say, and nothing more is asked.
TEST_F(BusyPrinterTest, LastReductionDataGivesTwentyEightWhenTheCountersMeetABusyPrinter) {
  const std::string kBusyCounters =
      "28 when the printer stayed busy while the library read its counters";
  for (const char* szFamily : {"KORVA_Obter_Dados_Ultima_RZ", "KORVA_Obter_Dados_Ultima_RZEX"}) {
    EXPECT_NE(DocumentedResults(szFamily).find(kBusyCounters), std::string::npos) << szFamily;
  }
  std::vector<char> data(1488, '\0');
  for (const bool bExtended : {false, true}) {
    SCOPED_TRACE(bExtended);
    ASSERT_EQ(KORVA_Serial_Configura_Comm_Timeout(1, 0, 0, 0, 0), 0);
    m_sim.QueueReply(0x0907, 0x0000, [] {
      stSimReply busy = Counters({"123", "45"});
      busy.eFault = eSimFault::kBusyFrames;
      busy.iBusyFrames = 1;
      return busy;
    }());
    EXPECT_EQ(bExtended ? KORVA_Obter_Dados_Ultima_RZEX(data.data())
                        : KORVA_Obter_Dados_Ultima_RZ(data.data()),
              28);
    EXPECT_EQ(App().LastStatus().iLinkResult, kLinkBusy);
    EXPECT_EQ(RequestName(Sent().back()), "0907/0000");
    ASSERT_EQ(KORVA_Serial_Configura_Comm_Timeout(0, 0, 0, 0, 0), 0);
    char szState[21] = "";
    EXPECT_EQ(KORVA_Obter_Estado_Impressora(szState), 0);
    Sent();
  }
}

TEST_F(BusyPrinterTest, TheReadmeExampleIsTheCodeTheTestsRun) {
  const std::string sReadme =
      LinesBetween(SourceText("README.md"), "/* An X reading, and what to do when it gives 28. */",
                   "```");
  const std::string sTest = LinesBetween(SourceText("tests/operations/busy_printer_test.cpp"),
                                         "// ---- README ----", "// ---- README end ----");
  ASSERT_FALSE(sReadme.empty()) << "no example under the README's 28";
  EXPECT_EQ("  /* An X reading, and what to do when it gives 28. */\n" + sReadme, sTest);
}

// The README's advice on a printer that answers the X reading late: printed (a new COO),
// refused (the same COO: ask again), or still at work after the example's tries (28: do not).
TEST_F(BusyPrinterTest, ReadmeExampleTellsWhetherALateXReadingWasPrinted) {
  struct stCase {
    const char* szCase;
    uint16_t wXReturnCode;
    const char* szCooAfter;
    int iLateFrames;
    uint32_t dwGapMs;
    int iResult;
    std::vector<std::string> requests;
  };
  const stCase kCases[] = {
      {"printed late", 0x0000, "124", 5, 500, 0,
       {"0907/0000", "0802/0000", "0001/0000", "0907/0000"}},
      {"refused late", 0x0A01, "123", 5, 500, 1,
       {"0907/0000", "0802/0000", "0001/0000", "0907/0000"}},
      {"still at work", 0x0000, "124", 50, 10000, 28, {"0907/0000", "0802/0000"}},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szCase);
    ASSERT_EQ(KORVA_Serial_Configura_Comm_Timeout(1, 2, 2, 2, 2), 0);
    m_sim.SetLateFrameGapMs(c.dwGapMs);
    m_sim.QueueReply(0x0907, 0x0000, Counters({"123", "45"}));
    m_sim.QueueReply(0x0907, 0x0000, Counters({c.szCooAfter, "45"}));
    m_sim.QueueReply(0x0802, 0x0000, Reply({}, c.wXReturnCode));
    m_sim.QueueFault(eSimFault::kNone);
    m_sim.QueueLateBusyFrames(c.iLateFrames);
    EXPECT_EQ(ReadmeBusyExample(), c.iResult);
    std::vector<std::string> names;
    for (const stSimRequest& request : Sent()) names.push_back(RequestName(request));
    EXPECT_EQ(names, c.requests) << "the X reading is sent once";
    EXPECT_EQ(bLogHas("Impressora ainda ocupada com o comando anterior"), c.iResult == 28);
    // Let a printer still at work finish before the next case.
    m_sim.SetLateFrameGapMs(0);
    while (m_sim.LateFramesOwed() > 0) m_sim.Settle();
    char szState[21] = "";
    EXPECT_EQ(KORVA_Obter_Estado_Impressora(szState), 0);
    Sent();
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
