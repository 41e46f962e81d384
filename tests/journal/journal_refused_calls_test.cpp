// What a caller sees of a record the journal does not keep, through the exported functions on
// the simulated printer with the library's own journal and the Ato COTEPE file on: the call
// keeps the printer's result (0), its status record carries 0x0800 and the day log says why,
// the calls after it are clean again, and the Z makes no Ato COTEPE file of a day the journal
// cannot vouch for, naming the mark and the printer's memories. The same day without the fault gets its file, so the fixture can tell.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "journal/fiscal_journal.h"
#include "norvane.h"
#include "operations/fiscal_day_fixture.h"
#include "sim/sim_memory.h"
#include "sim/sim_printer_days.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr const char kSerial[] = "KO030000000000000123";
constexpr const char kModel[] = "RQ-P59 KX";
constexpr const char kCotepeFile[] = "KO000123.D3O";

class JournalRefusedCallsTest;

// One way a call's record is lost in a ticket of one item: what the day does before it (its
// calls clean), the call itself, what the day does after it, whether that call paid the ticket,
// and the cause the log names.
struct stLostRecord {
  const char* szName;
  std::function<void(JournalRefusedCallsTest&)> before;
  std::function<int(JournalRefusedCallsTest&)> call;
  std::function<void(JournalRefusedCallsTest&)> after;
  bool bPaid;
  const char* szCause;  // nullptr: nothing is lost (the control day)
};

// Named in a failure's report by its case.
inline void PrintTo(const stLostRecord& lost, std::ostream* pOut) { *pOut << lost.szName; }

class JournalRefusedCallsTest : public CFiscalDayTest,
                                public ::testing::WithParamInterface<stLostRecord> {
 public:
  void SetUp() override {
    CFiscalDayTest::SetUp();
    UseOwnLibrary();
    ServeReducedDay(m_memory, kSerial, kModel, 124, 1299);
    // One payment form (DINHEIRO at 01) and one non-fiscal totaliser; the day's script answers
    // the rest of the day.
    m_sim.SetHandler([this](const stSimRequest& request) -> std::optional<stSimReply> {
      if (request.wCommand == 0x0902) {
        const std::vector<std::string> params = request.Params();
        if (params.empty() || params[0] != "1") return Reply({}, 0x0908);
        return request.wExtension == 0x0001 ? Reply({"LUZ", "250", "12"})
                                            : Reply({"DINHEIRO", "1299", "0", "1"});
      }
      for (uint16_t w : {0x0907, 0x0906, 0x0502, 0x0908}) {
        if (request.wCommand == w) return std::nullopt;
      }
      return m_memory.Answer(request);
    });
    ScriptBakeryUser(true);
    ScriptDayGross(1299);
    ASSERT_EQ(App().iGetPaths(&m_paths), 0);
    LogOn();
    ASSERT_EQ(KORVA_Config_Habilita_CAT52_Auto(1), 0);
    App().iClosePort();
    ASSERT_EQ(KORVA_Serial_Abrir_Porta(9600, kSimPort), 0);
    NewLogLines();
  }

  // The parameter error of the status record as the caller reads it back.
  std::string ParamErrorSeen() {
    char szStatus[21] = "";
    EXPECT_EQ(KORVA_Obter_Estado_Impressora(szStatus), 0);
    return std::string(szStatus, 4);
  }
  // A call of the day that must leave the journal whole.
  void Clean(const char* szCall, int iResult) {
    SCOPED_TRACE(szCall);
    EXPECT_EQ(iResult, 0);
    for (const std::string& sLine : NewLogLines()) {
      EXPECT_EQ(sLine.find("Jornada:"), std::string::npos) << sLine;
    }
    EXPECT_EQ(ParamErrorSeen(), "0000");
    NewLogLines();
  }
  int SellItem(const char* szDescription) {
    m_sim.QueueReply(0x0A02, 0x0000, Reply({std::to_string(++m_iItems)}, 0, 0, 0x0001));
    return KORVA_Fiscal_Vender_Item("001", szDescription, "1", 0, "UN", "1299", 2, "1800", 1);
  }
  int Pay(const char* szForm, const char* szAmount) {
    return KORVA_Fiscal_Pagamento(szForm, szAmount, 2, "", "");
  }
  int64_t SleptMs() const { return m_env.SleptMs(); }
  std::string LockName() const {
    return m_env.Host(m_paths.szTempFilesKorvaPrinterPath) + "/temp_ctp.lck";
  }
  std::string HostOutput(const std::string& sName) const {
    return m_env.Host(std::string(m_paths.szKorvaPath) + sName);
  }

  CSimMemory m_memory;
  stKorvaPaths m_paths{};
  int m_iItems = 0;
};

TEST_P(JournalRefusedCallsTest, TheCallKeepsItsResultAndShowsTheLostRecordAndTheDayGivesNoFile) {
  const stLostRecord& lost = GetParam();
  Clean("day opened", KORVA_Abrir_Dia());
  m_sim.SetReply(0x0907, 0x0000,
                 Counters({"124", "45", "7", "3", "2", "1", "9", "24", "1", "120", "0", "4"}));
  m_sim.SetReply(0x090C, 0x0000, Reply({"0", "0", "1299"}));
  m_sim.SetReplyAnyExtension(0x0A06, Reply({"124", "1299", "0"}));
  Clean("ticket opened", KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1));
  Clean("item sold", SellItem("CAFE 500G"));
  if (lost.before) lost.before(*this);

  if (lost.szCause != nullptr) {
    EXPECT_EQ(lost.call(*this), 0) << "the printer's result";
    int iCauses = 0;
    int iFailures = 0;
    for (const std::string& sLine : NewLogLines()) {
      if (sLine.find(lost.szCause) != std::string::npos) ++iCauses;
      if (sLine.find("1 grava\xE7\xE3o(\xF5" "es) da jornada falharam nesta chamada") !=
          std::string::npos) {
        ++iFailures;
      }
    }
    EXPECT_EQ(iCauses, 1);
    EXPECT_EQ(iFailures, 1);
    EXPECT_EQ(ParamErrorSeen(), "0800");
    NewLogLines();
  }
  if (lost.after) lost.after(*this);
  if (!lost.bPaid) Clean("paid", Pay("01", "1299"));
  Clean("ticket closed", KORVA_Fiscal_Fechar_Cupom(1, 0));

  char szReduction[5] = "";
  EXPECT_EQ(KORVA_RelatorioFiscal_ReducaoZ("13032024", "090507", 'x', szReduction), 0);
  // The Z's own records were kept; a day whose files the journal refuses is told by the Z too.
  EXPECT_EQ(ParamErrorSeen(), lost.szCause == nullptr ? "0000" : "0800");
  const std::string sGenerationLog =
      ReadFileBytes(m_env.Host(std::string(m_paths.szKorvaPrinterPath) + "temp_ctp.log"));
  if (lost.szCause == nullptr) {
    EXPECT_TRUE(std::filesystem::exists(HostOutput(kCotepeFile))) << sGenerationLog;
  } else {
    EXPECT_FALSE(std::filesystem::exists(HostOutput(kCotepeFile)));
    EXPECT_NE(sGenerationLog.find("Arquivo Ato COTEPE n\xE3o gerado. Dia 13/03/2024: Jornada "
                                  "marcada como inconsistente durante o dia"),
              std::string::npos)
        << sGenerationLog;
    EXPECT_NE(sGenerationLog.find("(KORVA_Obter_Dados_MF_MFD)\r\n"), std::string::npos);
  }
}

const stLostRecord kLostRecords[] = {
    {"NothingLost", nullptr, nullptr, nullptr, false, nullptr},
    // "Dinheiro" is sent as form 21, which the printer's table does not name.
    {"PaymentByANameTheTableLacks", nullptr,
     [](JournalRefusedCallsTest& t) { return t.Pay("Dinheiro", "1299"); }, nullptr, true,
     "Jornada: forma de pagamento fora da tabela da impressora; nada gravado em"},
    {"ItemWithoutDescription", nullptr, [](JournalRefusedCallsTest& t) { return t.SellItem(""); },
     nullptr, false, "Jornada: item sem descri\xE7\xE3o; nada gravado em"},
    {"TwentyFirstPayment",
     [](JournalRefusedCallsTest& t) {
       for (int i = 0; i < 20; ++i) t.Clean("one of 20 payments", t.Pay("01", "64"));
     },
     [](JournalRefusedCallsTest& t) { return t.Pay("01", "19"); }, nullptr, true,
     "Jornada: mais de 20 pagamentos no documento; nada gravado em"},
    // Nothing but this user's regular file at the lock's name is another process's lock: the
    // call does not wait for it, and the next call, with the name free, records again.
    {"LockNameHoldingAFifo",
     [](JournalRefusedCallsTest& t) {
       ASSERT_EQ(::unlink(t.LockName().c_str()), 0);
       ASSERT_EQ(::mkfifo(t.LockName().c_str(), 0600), 0);
     },
     [](JournalRefusedCallsTest& t) {
       const int64_t llSlept = t.SleptMs();
       const int iResult = t.SellItem("ACUCAR 1KG");
       EXPECT_LT(t.SleptMs() - llSlept, kJournalLockWaitMs) << "no wait for a lock no one holds";
       return iResult;
     },
     [](JournalRefusedCallsTest& t) { ASSERT_EQ(::unlink(t.LockName().c_str()), 0); }, false,
     "temp_ctp.lck recusada: n\xE3o \xE9 um arquivo comum"},
};

INSTANTIATE_TEST_SUITE_P(LostRecords, JournalRefusedCallsTest, ::testing::ValuesIn(kLostRecords),
                         [](const ::testing::TestParamInfo<stLostRecord>& info) {
                           return std::string(info.param.szName);
                         });

}  // namespace
}  // namespace norvane::test
