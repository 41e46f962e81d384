// A cancel over the newer set takes what its classic operation takes: the ticket cancels an
// open fiscal ticket or the last ticket, the voucher cancels an open non-fiscal document or
// the last voucher. A document of the other kind, open or last, is refused with the code the
// classic path gives, and nothing is cancelled. Each case also runs over the classic transport
// on the simulator's printer, which holds the same day and refuses it with that code.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "link/qrt_transport.h"
#include "norvane.h"
#include "qrt_classic_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

enum class eDay { kTicketOpen, kTicketLast, kVoucherOpen, kVoucherLast, kReportOpen };

struct stCrossKind {
  const char* szName;
  eDay eBefore;
  std::function<int()> call;
  uint16_t wReturnCode;
};

const stCrossKind kCrossKinds[] = {
    {"voucher cancel, a ticket open", eDay::kTicketOpen,
     [] { return KORVA_NaoFiscal_Cancelar_Comprovante(); }, 0x0E0A},
    {"voucher cancel EX, a ticket open", eDay::kTicketOpen,
     [] { return KORVA_NaoFiscal_Cancelar_ComprovanteEX(); }, 0x0E0A},
    {"voucher cancel, a ticket last", eDay::kTicketLast,
     [] { return KORVA_NaoFiscal_Cancelar_Comprovante(); }, 0x0E0A},
    {"voucher cancel EX, a ticket last", eDay::kTicketLast,
     [] { return KORVA_NaoFiscal_Cancelar_ComprovanteEX(); }, 0x0A12},
    {"ticket cancel, a voucher open", eDay::kVoucherOpen,
     [] { return KORVA_Fiscal_Cancelar_Cupom(); }, 0x0A13},
    {"ticket cancel EX, a voucher open", eDay::kVoucherOpen,
     [] { return KORVA_Fiscal_Cancelar_CupomEX(); }, 0x0A13},
    {"ticket cancel, a report open", eDay::kReportOpen,
     [] { return KORVA_Fiscal_Cancelar_Cupom(); }, 0x0A13},
    {"ticket cancel, a voucher last", eDay::kVoucherLast,
     [] { return KORVA_Fiscal_Cancelar_Cupom(); }, 0x0A13},
    {"ticket cancel EX, a voucher last", eDay::kVoucherLast,
     [] { return KORVA_Fiscal_Cancelar_CupomEX(); }, 0x0A12},
};

void PrintTo(const stCrossKind& c, std::ostream* pOut) { *pOut << c.szName; }

class QrtCancelRoutesTest : public CQrtClassicTest,
                            public ::testing::WithParamInterface<stCrossKind> {
 protected:
  void SetUp() override {
    CQrtClassicTest::SetUp();
    App().iFirmwareBuild = 300;
    Give("99/08", "000123|000045|000002");
  }
  // What the newer set's printer shows of that day: its document state and its last document.
  void ShowOnTheNewerSet(eDay eBefore) {
    const bool bOpen = eBefore == eDay::kTicketOpen || eBefore == eDay::kVoucherOpen ||
                       eBefore == eDay::kReportOpen;
    Give("16/05", eBefore == eDay::kTicketOpen    ? "1"
                  : eBefore == eDay::kVoucherOpen ? "2"
                  : eBefore == eDay::kReportOpen  ? "4"
                                                  : "0");
    Give("99/09", !bOpen && eBefore == eDay::kTicketLast ? "1|17122026|093015|100"
                                                          : "24|17122026|093015|1250");
  }
  // The classic printer's day in that state.
  void HoldOnTheClassicPrinter(eDay eBefore) {
    switch (eBefore) {
      case eDay::kTicketOpen:
        TicketOpenOnThePrinter();
        break;
      case eDay::kTicketLast:
        TicketPaidOnThePrinter();
        CarryOutOnThePrinter({{0x0A06, 0x0001, {}}});
        break;
      case eDay::kVoucherOpen:
        CarryOutOnThePrinter({{0x0E01, 0x0000, {"02"}}, {0x0E15, 0x0000, {"02", "1250"}}});
        break;
      case eDay::kVoucherLast:
        VoucherClosedOnThePrinter();
        break;
      case eDay::kReportOpen:
        ReportOpenOnThePrinter();
        break;
    }
  }
};

TEST_P(QrtCancelRoutesTest, ADocumentOfTheOtherKindIsRefusedAndNothingCancelled) {
  const stCrossKind& c = GetParam();
  ShowOnTheNewerSet(c.eBefore);
  m_sim.ClearTrace();
  App().SetReturnCode(0);
  EXPECT_EQ(c.call(), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, c.wReturnCode);
  for (const stSimRequest& request : m_sim.Requests()) {
    EXPECT_EQ(request.bQrtCode, kInformationCode) << std::hex << int{request.bQrtCode};
  }
}

// The same day on the classic printer: the classic operation refuses it with the same code,
// and the printer's document stays as it was.
class QrtCancelRoutesClassicTest : public QrtCancelRoutesTest {
 protected:
  void SetUp() override {
    QrtCancelRoutesTest::SetUp();
    InstallQrtTransport(nullptr);
    m_sim.SetQrtMode(false);
  }
};

TEST_P(QrtCancelRoutesClassicTest, TheClassicPathRefusesTheSameWithTheSameCode) {
  const stCrossKind& c = GetParam();
  HoldOnTheClassicPrinter(c.eBefore);
  bool bTicketBefore = false;
  m_sim.WithDay([&](CSimFiscalDay& day) { bTicketBefore = day.bTicketOpen(); });
  m_sim.ClearTrace();
  App().SetReturnCode(0);
  EXPECT_EQ(c.call(), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, c.wReturnCode);
  bool bTicketAfter = false;
  m_sim.WithDay([&](CSimFiscalDay& day) { bTicketAfter = day.bTicketOpen(); });
  EXPECT_EQ(bTicketAfter, bTicketBefore);
}

std::string CaseName(const ::testing::TestParamInfo<stCrossKind>& info) {
  std::string sName;
  for (const char* p = info.param.szName; *p != '\0'; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p))) sName += *p;
  }
  return sName;
}

INSTANTIATE_TEST_SUITE_P(CrossKinds, QrtCancelRoutesTest, ::testing::ValuesIn(kCrossKinds),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(CrossKinds, QrtCancelRoutesClassicTest, ::testing::ValuesIn(kCrossKinds),
                         CaseName);

}  // namespace
}  // namespace norvane::test
