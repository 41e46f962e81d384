// The withdrawal and the change float against the printer simulator, with the recovery marker
// that guards them and its recovery by the first call after a load.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

const char* const kMarker = "\\CF\\Korva\\Norvane\\DataFiles\\KV01000001\\process.txt";

class VoucherCashTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    Connect();
    App().bDecimalsKnown = 1;
    App().iFirmwareBuild = 311;
    ASSERT_EQ(App().iBuildPrinterPath(), 0);
    // What the marker holds whenever the value command arrives.
    m_sim.SetHandler([this](const stSimRequest& request) -> std::optional<stSimReply> {
      if (request.wCommand == 0x0E15) m_markerAtValue = Marker();
      return std::nullopt;
    });
    Requests();
  }
  std::optional<std::string> Marker() {
    const std::string sPath = m_env.Host(kMarker);
    if (!std::filesystem::exists(sPath)) return std::nullopt;
    return ReadFileBytes(sPath);
  }
  std::optional<std::string> m_markerAtValue;
};

TEST_F(VoucherCashTest, AWithdrawalIsOneVoucherOnTotaliser01GuardedByTheMarker) {
  EXPECT_EQ(App().iSangria("1250", 2), 0);
  // The counters before the opening and after it: the voucher the sequence opened is known by
  // the COO the printer gave it, and the marker names it.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0907/0000", "0A20/0000", "0585/0000",
                                                  "0E01/0000", "0907/0000", "0E15/0000",
                                                  "0E06/0001"}));
  EXPECT_EQ(m_markerAtValue, std::optional<std::string>("23\nCOO 000001"));
  EXPECT_EQ(Marker(), std::nullopt) << "deleted after the close";
  EXPECT_EQ(App().iProcessState, 0);
}

TEST_F(VoucherCashTest, AChangeFloatUsesTotaliser02AndMarkerState1) {
  EXPECT_EQ(App().iFundoTroco("7", 0), 0);
  EXPECT_EQ(m_markerAtValue, std::optional<std::string>("1\nCOO 000001"));
  EXPECT_EQ(Marker(), std::nullopt);
}

TEST_F(VoucherCashTest, TheValueSentIsTheTotaliserAndTheAmountInTwoDecimals) {
  struct stCase {
    const char* szAmount;
    int iDecimals;
    std::vector<std::string> params;
  };
  const stCase kCases[] = {{"1250", 2, {"01", "1250"}},
                           {"12345678901", 2, {"01", "12345678901"}},
                           {"0015", 0, {"01", "1500"}}};
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szAmount);
    m_sim.ClearTrace();
    EXPECT_EQ(App().iSangria(c.szAmount, c.iDecimals), 0);
    std::vector<std::string> params;
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.wCommand == 0x0E15) params = request.Params();
    }
    EXPECT_EQ(params, c.params);
  }
}

// Too long for its field: a parameter error of the amount (class 7, argument 1) and nothing
// else in the record, as every argument too long is refused.
TEST_F(VoucherCashTest, AnAmountOfTwelveCharactersIsRefusedWithNothingSent) {
  for (int bFloat : {0, 1}) {
    App().SetStatusAll({.iParamError = 0x0103, .iLinkResult = 6, .iPrinterStatus = 1,
                        .iFiscalStatus = 2, .iReturnCode = 0x0E0A});
    EXPECT_EQ(bFloat ? App().iFundoTroco("123456789012", 2) : App().iSangria("123456789012", 2), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0701);
    EXPECT_EQ(App().LastStatus().iLinkResult, 0);
    EXPECT_EQ(App().LastStatus().iPrinterStatus, 0);
    EXPECT_EQ(App().LastStatus().iFiscalStatus, 0);
    EXPECT_EQ(App().LastStatus().iReturnCode, 0);
  }
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(Marker(), std::nullopt);
}

TEST_F(VoucherCashTest, ARefusedValueIsCancelledAndLeavesThePrintersReasonAndNoMarker) {
  m_sim.SetReply(0x0E15, 0x0000, Reply({}, 0x0E0A));
  EXPECT_EQ(App().iSangria("1250", 2), 1);
  const std::vector<std::string> sent = Requests();
  EXPECT_EQ(sent.back(), "0E18/0008");
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0E0A);
  EXPECT_EQ(Marker(), std::nullopt);
  EXPECT_EQ(App().iProcessState, 0);

  // An absent amount passes the length check and ends at the value's own check.
  EXPECT_EQ(App().iFundoTroco(nullptr, 2), 1);
  // The voucher the printer shows open is cancelled once its COO is the one the sequence opened.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0907/0000", "0A20/0000", "0585/0000",
                                                  "0E01/0000", "0907/0000", "0001/0000",
                                                  "0907/0000", "0E18/0008"}));
  EXPECT_EQ(Marker(), std::nullopt);
}

TEST_F(VoucherCashTest, ACancelThatFailsTooKeepsTheMarkerForTheRecovery) {
  m_sim.SetReply(0x0E06, 0x0001, Reply({}, 0x0E03));
  m_sim.SetReply(0x0E18, 0x0008, Reply({}, 0x0E07));
  EXPECT_EQ(App().iSangria("1250", 2), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0E03) << "the close's reason, not the cancel's";
  EXPECT_EQ(Marker(), std::optional<std::string>("23\nCOO 000001"));
  EXPECT_EQ(App().iProcessState, 2);
}

TEST_F(VoucherCashTest, TheFirstCallAfterALoadCancelsAnInterruptedVoucher) {
  // The interrupted sequence's voucher, open under the COO its marker names.
  ASSERT_EQ(App().iAbrirComprovante("", "", "", "", 1, "", ""), 0);
  WriteFileBytes(m_env.Host(kMarker), "23\nCOO 000001");
  // The printer shows a non-fiscal document open: the interrupted voucher.
  m_sim.SetReply(0x0001, 0x0000, Reply({}, 0, 0, kVoucherOpen));
  m_sim.SetReply(0x0E18, 0x0008, Reply({}, 0x0E07));
  for (int iCall = 0; iCall < 2; ++iCall) {
    SCOPED_TRACE(iCall);
    App().bFirstCommand = iCall == 0 ? 1 : 0;
    App().SetStatusAll({.iReturnCode = 0x0101});
    m_sim.ClearTrace();
    EXPECT_EQ(App().iBeginOperation(1), 0);
    std::vector<std::string> params;
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.wCommand == 0x0E18) params = request.Params();
    }
    EXPECT_EQ(params, std::vector<std::string>{"01"});
    EXPECT_EQ(Marker(), std::optional<std::string>("23\nCOO 000001")) << "a failed cancel keeps it";
    EXPECT_EQ(App().LastStatus().iReturnCode, 0x0101);
  }
  m_sim.SetReply(0x0E18, 0x0008, Reply({}));
  EXPECT_EQ(App().iBeginOperation(1), 0);
  EXPECT_EQ(Marker(), std::nullopt);
  m_sim.ClearTrace();
  EXPECT_EQ(App().iBeginOperation(1), 0);
  EXPECT_TRUE(m_sim.Requests().empty()) << "nothing left to recover";
}

// The recovery cancels only the voucher whose COO the marker names, and only while the printer
// shows it open: with none open, a fiscal ticket, another voucher's COO or a marker that names no
// voucher, nothing is sent and the marker goes; while the state is not read, the marker waits.
TEST_F(VoucherCashTest, TheRecoveryCancelsNothingThePrinterDoesNotShowOpen) {
  struct stCase {
    const char* szCase;
    const char* szMarker;
    stSimReply state;
    bool bMarkerKept;
  };
  const stCase kCases[] = {
      {"none open", "1\nCOO 000001", Reply({}), false},
      {"a fiscal ticket open", "1\nCOO 000001", Reply({}, 0, 0, 0x0001), false},
      {"state refused", "1\nCOO 000001", Reply({}, 0x0A01), true},
      {"another voucher open", "1\nCOO 000777", Reply({}, 0, 0, kVoucherOpen), false},
      {"a marker naming no voucher", "23", Reply({}, 0, 0, kVoucherOpen), false},
      {"a marker with a COO cut short", "1\nCOO 0001", Reply({}, 0, 0, kVoucherOpen), false},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szCase);
    WriteFileBytes(m_env.Host(kMarker), c.szMarker);
    App().bFirstCommand = 1;
    m_sim.SetReply(0x0001, 0x0000, c.state);
    m_sim.ClearTrace();
    EXPECT_EQ(App().iBeginOperation(1), 0);
    for (const stSimRequest& request : m_sim.Requests()) {
      EXPECT_NE(RequestName(request), "0E18/0008");
    }
    EXPECT_EQ(Marker().has_value(), c.bMarkerKept);
    App().DeleteProcessMarker();
  }
}

}  // namespace
}  // namespace norvane::test
