// What the two state queries and the line-state query give after each kind of failure, and
// what the status record holds after them: one row per line of the reference's table (the
// error model page), on a library as loaded (first call's set-up pending, CAT52 files on).
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "exports/fake_line_app_fixture.h"
#include "norvane.h"
#include "link/link_api.h"
#include "platform/env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

enum class ePrinter { kAnswers, kSilent, kNaks };

class StatusRecordTableTest : public FakeLineAppTest {
 protected:
  void SetUp() override {
    FakeLineAppTest::SetUp();
    // As loaded: the first full begin step asks the serial number for the journal's folders,
    // and, for this family, sets the line spacing and reads the automatic Z state.
    m_pApp->bFirstCommand = 1;
    m_pApp->stSettings_.bCAT52 = 1;
    stSimReply identity;
    identity.data = {"KO0800000000000000001", "KORVA", "ECF-IF", "RQ-P59 KX", "MFD",
                     "01.00.05", "x7", "x8", "x9"};
    m_printer.SetReply(0x0402, 0x0000, identity);
    stSimReply build;  // the firmware build, data field 18
    build.data.assign(18, "0");
    build.data[17] = "3110123";
    m_printer.SetReply(0x090B, 0x0000, build);
    m_printer.SetHandler([this](const stSimRequest&) -> std::optional<stSimReply> {
      if (m_ePrinter == ePrinter::kAnswers) return std::nullopt;
      stSimReply fault;
      fault.eFault = m_ePrinter == ePrinter::kSilent ? eSimFault::kSilence : eSimFault::kNak;
      return fault;
    });
  }

  static std::string Record(const stLastStatus& s) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "%04x%04x%04x%04x%04x", static_cast<unsigned>(s.iParamError),
                  static_cast<unsigned>(s.iLinkResult), static_cast<unsigned>(s.iPrinterStatus),
                  static_cast<unsigned>(s.iFiscalStatus), static_cast<unsigned>(s.iReturnCode));
    return sz;
  }


 public:
  CNorvaneApp& App() { return *m_pApp; }
  ePrinter m_ePrinter = ePrinter::kAnswers;
};

struct stRow {
  const char* szAfter;
  std::function<void(StatusRecordTableTest&, CFakeSerialPort&)> failure;
  ePrinter eDuringQueries;
  int iPlainResult;
  const char* szPlainText;  // KORVA_Obter_Estado_Impressora
  int iExResult;
  const char* szExCode;  // KORVA_Obter_Estado_ImpressoraEX, its third output
  const char* szExMessage;
  int iLineState;        // KORVA_Serial_Obter_Estado_Com
  const char* szRecord;  // the record after the two state queries
};

constexpr char kMiss[] = "Erro nao existente na tabela.";

TEST_F(StatusRecordTableTest, EachFailureLeavesWhatTheReferencesTableSays) {
  const auto open = [](StatusRecordTableTest&, CFakeSerialPort&) {
    ASSERT_EQ(KORVA_Serial_Abrir_Porta(9600, 1), 0);
  };
  std::unique_ptr<CSerialDevice> pHolder;
  const stRow kRows[] = {
      {"an open of a port with no device", [](auto&, auto&) {
         EXPECT_EQ(KORVA_Serial_Abrir_Porta(9600, 0), 1);
       }, ePrinter::kAnswers, 1, "00000004000000000000", 1, "", kMiss, 25,
       "00000004000000000000"},
      {"an open the user may not make", [](auto&, CFakeSerialPort& port) {
         port.bOpenFails = true;
         EXPECT_EQ(KORVA_Serial_Abrir_Porta(9600, 1), 1);
       }, ePrinter::kAnswers, 1, "00000002000000000000", 1, "", kMiss, 25,
       "00000002000000000000"},
      {"an open of a port another holds", [&](auto&, CFakeSerialPort& port) {
         pHolder = OpenFakeSerialDevice(port);
         EXPECT_EQ(KORVA_Serial_Abrir_Porta(9600, 1), 1);
       }, ePrinter::kAnswers, 1, "00000002000000000000", 1, "", kMiss, 25,
       "00000002000000000000"},
      // The port stays open and the record says the printer did not answer (6), not that the
      // port is not open (3, what closing the port it did not hold said before the opening).
      {"a probe nobody answered", [](StatusRecordTableTest& t, auto&) {
         t.m_ePrinter = ePrinter::kSilent;
         EXPECT_EQ(KORVA_Serial_Abrir_Porta(9600, 1), 1);
         EXPECT_NE(iLinkGetState(), kLinkClosed);
       }, ePrinter::kSilent, 1, "", 1, "", kMiss, 0, "00000006000000000000"},
      {"a probe nobody answered, the printer answering the queries", [](StatusRecordTableTest& t, auto&) {
         t.m_ePrinter = ePrinter::kSilent;
         EXPECT_EQ(KORVA_Serial_Abrir_Porta(9600, 1), 1);
         t.m_ePrinter = ePrinter::kAnswers;
       }, ePrinter::kAnswers, 0, "00000000000000000000", 0, "0000", "Resultado sem erro", 0,
       "00000000000000000000"},
      {"a command the printer ignored", [&](StatusRecordTableTest& t, CFakeSerialPort& port) {
         open(t, port);
         t.m_ePrinter = ePrinter::kSilent;
         char szClock[15] = "";
         EXPECT_EQ(KORVA_Obter_Hora_Relogio(szClock), 1);
         EXPECT_EQ(t.App().LastStatus().iLinkResult, 6);
       }, ePrinter::kSilent, 1, "", 1, "", kMiss, 0, "00000006000000000000"},
      {"a command the printer ignored, the printer answering the queries",
       [&](StatusRecordTableTest& t, CFakeSerialPort& port) {
         open(t, port);
         t.m_ePrinter = ePrinter::kSilent;
         char szClock[15] = "";
         EXPECT_EQ(KORVA_Obter_Hora_Relogio(szClock), 1);
         t.m_ePrinter = ePrinter::kAnswers;
       }, ePrinter::kAnswers, 0, "00000000000000000000", 0, "0000", "Resultado sem erro", 0,
       "00000000000000000000"},
      {"a command the printer refused with NAK", [&](StatusRecordTableTest& t, CFakeSerialPort& port) {
         open(t, port);
         t.m_ePrinter = ePrinter::kNaks;
         char szClock[15] = "";
         EXPECT_EQ(KORVA_Obter_Hora_Relogio(szClock), 1);
         EXPECT_EQ(t.App().LastStatus().iLinkResult, 24);
         t.m_ePrinter = ePrinter::kAnswers;
       }, ePrinter::kAnswers, 0, "00000000000000000000", 0, "0000", "Resultado sem erro", 0,
       "00000000000000000000"},
      {"an argument refused", [&](StatusRecordTableTest& t, CFakeSerialPort& port) {
         open(t, port);
         EXPECT_EQ(KORVA_Obter_Hora_Relogio(nullptr), 1);
       }, ePrinter::kAnswers, 0, "01010000000000000000", 0, "0000", "Resultado sem erro", 0,
       "01010000000000000000"},
      {"a printer-free run refused, without a port, with the log on", [](auto&, auto&) {
         EXPECT_EQ(KORVA_Log("Logs", 1), 0);
         EXPECT_EQ(KORVA_Obter_Dados_Arquivos_MF_MFD("01012024", "02012024", 0, 0, 1, 0, "saida",
                                                     "\\nenhum_mf.bin", ""),
                   1);
       }, ePrinter::kAnswers, 1, "0b080000000000000000", 1, "", kMiss, 25,
       "0b080000000000000000"},
      // The first query after the open runs the first call's set-up: its queries are not
      // what the state query reports.
      {"a printer-free run refused after an open", [&](StatusRecordTableTest& t, CFakeSerialPort& port) {
         open(t, port);
         EXPECT_EQ(KORVA_Obter_Dados_Arquivos_MF_MFD("01012024", "02012024", 0, 0, 1, 0, "saida",
                                                     "\\nenhum_mf.bin", ""),
                   1);
         EXPECT_EQ(t.App().bFirstCommand, 1);
       }, ePrinter::kAnswers, 0, "0b080000000000000000", 0, "0000", "Resultado sem erro", 0,
       "0b080000000000000000"},
  };
  for (const stRow& row : kRows) {
    SCOPED_TRACE(row.szAfter);
    TearDown();
    pHolder.reset();
    m_port = CFakeSerialPort();
    m_ePrinter = ePrinter::kAnswers;
    SetUp();
    row.failure(*this, m_port);
    const std::string sBefore = Record(App().LastStatus());
    m_ePrinter = row.eDuringQueries;

    char szText[21] = "#";
    EXPECT_EQ(KORVA_Obter_Estado_Impressora(szText), row.iPlainResult);
    EXPECT_STREQ(szText, row.szPlainText);
    char szPrinter[17] = "#", szFiscal[17] = "#", szCode[5] = "#", szMessage[61] = "#";
    EXPECT_EQ(KORVA_Obter_Estado_ImpressoraEX(szPrinter, szFiscal, szCode, szMessage),
              row.iExResult);
    EXPECT_STREQ(szCode, row.szExCode);
    EXPECT_STREQ(szMessage, row.szExMessage);
    EXPECT_EQ(Record(App().LastStatus()), row.szRecord) << "before the queries: " << sBefore;
    if (row.iPlainResult != 0) {
      EXPECT_EQ(Record(App().LastStatus()), sBefore) << "a failed query writes nothing";
    }
    // The line-state query records nothing, but as every call that logs it starts its own
    // record: the parameter error goes.
    EXPECT_EQ(KORVA_Serial_Obter_Estado_Com(), row.iLineState);
    EXPECT_EQ(Record(App().LastStatus()), "0000" + std::string(row.szRecord + 4));
  }
  pHolder.reset();
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
