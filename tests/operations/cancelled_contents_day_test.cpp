// Days through the exported functions against the simulated printer, which keeps its own day,
// where the journal must count as the printer does: percentages on a ticket's subtotal whose
// first one is cancelled (the other keeps the value it was given), vouchers with an adjustment
// on their subtotal cancelled open (their adjusted net is what the printer cancels), a credit
// voucher's instalment (printed whole, recorded once). Those days make their files. And a voucher
// value the printer registered whose reply was lost, in a voucher then cancelled: the day is
// never made into a file that lacks it.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fiscal_day_fixture.h"
#include "frame/folders.h"
#include "link/serial_link.h"
#include "norvane.h"
#include "sim/sim_fiscal_day.h"
#include "sim/sim_memory.h"
#include "support/regcheck/regcheck.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr const char kSerial[] = "KO030000000000000123";
constexpr const char kModel[] = "RQ-P59 KX";
constexpr const char kCotepeName[] = "KO000123.D3O";

class CancelledContentsDayTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    UseOwnLibraryOnALiveDay();
    ServeReducedDay(m_memory, kSerial, kModel, 125, 2047);
    m_sim.SetHandler([this](const stSimRequest& request) { return Printer(request); });
    ScriptBakeryUserData(m_sim, false);
    ASSERT_EQ(App().iGetPaths(&m_paths), 0);
    ASSERT_EQ(KORVA_Config_Habilita_CAT52_Auto(1), 0);
    LogOn();
    ASSERT_EQ(KORVA_RelatorioFiscal_Abrir_Jornada(), 0);
    NewLogLines();
  }

  // The next request of this command is carried out by the printer, and its reply and each copy
  // the link asks for come cut short.
  void LoseTheReplyOfTheNext(uint16_t wCommand) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wLose = wCommand;
  }
  std::optional<stSimReply> Printer(const stSimRequest& request) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_wLose != 0 && request.wCommand == m_wLose) {
      m_wLose = 0;
      m_sim.QueueFault(eSimFault::kPartialFrame, CSerialLink::kRecoveryAttempts + 1);
    }
    for (uint16_t w : {0x0907, 0x0906, 0x0502, 0x0908}) {
      if (request.wCommand == w) return std::nullopt;
    }
    return m_memory.Answer(request);
  }

  int Sell(const char* szPrice) {
    return KORVA_Fiscal_Vender_Item("1001", "ARROZ", "1", 0, "UN", szPrice, 2, "TA", 1);
  }
  // A ticket of 13,72 with 10 % and 5 % on its subtotal in the order given ('A' the surcharge,
  // 'D' the discount), the first then cancelled, paid with what the printer says is left and
  // closed: its net as the printer gave it.
  int64_t AdjustedTicket(char cFirst) {
    EXPECT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
    EXPECT_EQ(Sell("1372"), 0);
    for (char c : {cFirst, cFirst == 'A' ? 'D' : 'A'}) {
      EXPECT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Subtotal(c == 'A' ? "1000" : "500", 2,
                                                         c == 'D' ? 1 : 0, 1),
                0);
    }
    EXPECT_EQ(KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(cFirst == 'D' ? 1 : 0), 0);
    int64_t llNet = 0;
    m_sim.WithDay([&](CSimFiscalDay& day) { llNet = day.Subtotal(); });
    EXPECT_EQ(KORVA_Fiscal_Pagamento("01", std::to_string(llNet).c_str(), 2, "", ""), 0);
    EXPECT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
    return llNet;
  }
  // A voucher of 50,00 (and 30,00) with 2,00 on or off its subtotal ('A', 'D', or ' ' none),
  // cancelled open by the caller.
  void VoucherCancelledOpen(char cAdjustment, bool bSecondValue = false) {
    ASSERT_EQ(KORVA_NaoFiscal_Abrir_Comprovante("", "", "", "", 0), 0);
    ASSERT_EQ(KORVA_NaoFiscal_Vender_Item("02", "5000", 2), 0);
    if (bSecondValue) KORVA_NaoFiscal_Vender_Item("02", "3000", 2);
    if (cAdjustment != ' ') {
      ASSERT_EQ(KORVA_NaoFiscal_Desconto_Acrescimo_Subtotal("200", 2, cAdjustment == 'D' ? 1 : 0,
                                                            0),
                0);
    }
    ASSERT_EQ(KORVA_NaoFiscal_Cancelar_Comprovante(), 0);
  }

  // The Z: the Ato COTEPE file it made ("" when none) and what it wrote to temp_ctp.log.
  std::string ReduceTheDay() {
    const std::string sLogBefore = GenerationLog();
    char szReduction[5] = "";
    EXPECT_EQ(KORVA_RelatorioFiscal_ReducaoZ("", "", 'x', szReduction), 0);
    m_sZLog = GenerationLog().substr(sLogBefore.size());
    const std::string sFile = m_env.Host(std::string(m_paths.szKorvaPath) + kCotepeName);
    return std::filesystem::exists(sFile) ? ReadFileBytes(sFile) : std::string();
  }
  std::string GenerationLog() {
    const std::string sLog = m_env.Host(std::string(m_paths.szKorvaPrinterPath) + "temp_ctp.log");
    return std::filesystem::exists(sLog) ? ReadFileBytes(sLog) : std::string();
  }

  CSimMemory m_memory;
  stKorvaPaths m_paths{};
  std::mutex m_mutex;
  uint16_t m_wLose = 0;
  std::string m_sZLog;
};

// The printer's nets of the two tickets (12,97: 13,72 less 5 % of 15,09; 15,02: 13,72 plus 10 %
// of 13,04) are the file's, the cancelled vouchers are listed cancelled with their values, and
// the instalment's "CC" is filed once under its COO.
TEST_F(CancelledContentsDayTest, AdjustmentsCancelledAndVouchersCancelledOpenMakeTheDaysFile) {
  EXPECT_EQ(AdjustedTicket('A'), 1297);
  EXPECT_EQ(AdjustedTicket('D'), 1502);
  ASSERT_NO_FATAL_FAILURE(VoucherCancelledOpen('A'));
  ASSERT_NO_FATAL_FAILURE(VoucherCancelledOpen('D'));
  ASSERT_EQ(KORVA_NaoFiscal_Abrir_CCD("01", "1000", 2, ""), 0);
  ASSERT_EQ(KORVA_NaoFiscal_Fechar_CCD(1), 0);
  ASSERT_EQ(KORVA_NaoFiscal_Nova_Parcela_CCD(), 0);
  bool bOpen = true;
  m_sim.WithDay([&](CSimFiscalDay& day) { bOpen = day.bNonFiscalOpen(); });
  EXPECT_FALSE(bOpen) << "the instalment leaves nothing to close";

  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << m_sZLog;
  EXPECT_NE(m_sZLog.find("GERADO COM SUCESSO"), std::string::npos) << m_sZLog;
  const auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe, sFile);
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
  std::vector<int64_t> nets;
  for (const auto* pCoupon : ctp.Records("E14")) nets.push_back(pCoupon->Value("net total"));
  EXPECT_EQ(nets, (std::vector<int64_t>{1297, 1502}));
  std::vector<std::string> vouchers;
  for (const auto* pVoucher : ctp.Records("E19")) {
    vouchers.push_back(std::to_string(pVoucher->Value("net total")) + " " +
                       pVoucher->Text("cancel"));
  }
  EXPECT_EQ(vouchers, (std::vector<std::string>{"5200 S", "4800 S"}));
  std::vector<int64_t> creditCoos;
  for (const auto* pTotaliser : ctp.Records("E16")) {
    if (pTotaliser->Trimmed("denomination") == "CC") creditCoos.push_back(pTotaliser->Value("COO"));
  }
  ASSERT_EQ(creditCoos.size(), 2u) << "the credit voucher and its instalment";
  EXPECT_NE(creditCoos[0], creditCoos[1]);
}

// A voucher's second value, registered by the printer, its reply lost; the voucher then
// cancelled by the caller. The printer's figures hold 80,00 cancelled: the day is made only
// with the value in it, else refused with its cause and no file.
TEST_F(CancelledContentsDayTest, AValueLostInAVoucherThenCancelledNeverLeavesAFileWithoutIt) {
  LoseTheReplyOfTheNext(0x0E15);
  ASSERT_EQ(KORVA_NaoFiscal_Abrir_Comprovante("", "", "", "", 0), 0);
  KORVA_NaoFiscal_Vender_Item("02", "3000", 2);
  ASSERT_EQ(KORVA_NaoFiscal_Vender_Item("02", "5000", 2), 0);
  ASSERT_EQ(KORVA_NaoFiscal_Cancelar_Comprovante(), 0);
  int64_t llCancelled = 0;
  m_sim.WithDay([&](CSimFiscalDay& day) { llCancelled = day.Totals().aCancelled[kSimNonFiscal]; });
  ASSERT_EQ(llCancelled, 8000) << "the printer registered both values";

  const std::string sFile = ReduceTheDay();
  if (sFile.empty()) {
    EXPECT_NE(m_sZLog.find("Jornada"), std::string::npos) << m_sZLog;
    EXPECT_EQ(m_sZLog.find("GERADO COM SUCESSO"), std::string::npos) << m_sZLog;
    return;
  }
  const auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe, sFile);
  int64_t llValues = 0;
  for (const auto* pValue : ctp.Records("E20")) llValues += pValue->Value("net total");
  EXPECT_EQ(llValues, 8000) << "a file made holds both values";
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
