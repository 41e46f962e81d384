// The printer set-up of the first call after load, run by the begin step against the printer
// simulator: journal folders from the serial number, family, line spacing, fiscal-memory
// capacity, automatic Z-reduction state.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Runs the begin step as the first call after load and checks what it derives from the serial
// number and what it sends to the printer. FirstCall() scripts the serial number, drops cached
// replies, raises the first-call flag, clears the trace and runs the step; Sent() then looks up
// the requests by command. Tests set the settings and other replies before FirstCall(), since the
// step reads them while it runs.
class FirstCallTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    Connect();
    // Needed by the test that calls iBeginOperation() directly, without FirstCall().
    App().bFirstCommand = 1;
    App().stSettings_.bCAT52 = 1;
  }
  // Runs the set-up of a first call with a printer of this serial number.
  void FirstCall(const std::string& sSerial) {
    m_sim.SetReply(0x0402, 0x0000, PrinterData(sSerial, "RQ-P59 RIDI"));
    // Without this a second run in the same test could be answered with the serial number of the
    // run before.
    App().command.ClearCachedReplies();
    // A successful set-up lowers the flag, so it has to be raised again for each run.
    App().bFirstCommand = 1;
    m_sim.ClearTrace();
    EXPECT_EQ(App().iBeginOperation(1), 0);
    EXPECT_EQ(App().bFirstCommand, 0);
  }
  // The request of a command, when it was sent.
  std::optional<stSimRequest> Sent(uint16_t wCommand) {
    // Gives the first match and leaves the trace as it is, so several commands can be looked up
    // after one run.
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.wCommand == wCommand) return request;
    }
    return std::nullopt;
  }
};

TEST_F(FirstCallTest, FamilyTwoPointsTheJournalAndAsksNothingMore) {
  App().SetStatusAll({.iReturnCode = 0x0A15});
  FirstCall("KV07000001");
  EXPECT_EQ(App().iPrinterFamily, 2);
  EXPECT_EQ(App().iFiscalMemoryCapacity, 3000);
  ASSERT_EQ(m_journal.paths.size(), 1u);
  const std::string sData = "\\CF\\Korva\\Norvane\\DataFiles\\";
  // The set-up hands over the data folder, the printer's own folder named by its serial number,
  // its Temp folder and the temporary file. The doubled separator before the file name is part of
  // the expected text.
  EXPECT_EQ(m_journal.paths[0],
            (std::vector<std::string>{sData, sData + "KV07000001\\",
                                      sData + "KV07000001\\Temp\\",
                                      sData + "KV07000001\\Temp\\\\temp_ctp.dat"}));
  EXPECT_EQ(App().bJournalPathsPending, 0);
  EXPECT_FALSE(Sent(0x0750)) << "no line spacing for family 2";
  EXPECT_FALSE(Sent(0x0804)) << "no automatic Z-reduction check for family 2";
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A15) << "the caller's return code is put back";
}

TEST_F(FirstCallTest, OtherFamiliesGetTheLineSpacingOfFlagKOAndTheirCapacity) {
  struct stCase {
    const char* szSerial;
    // Values 0 to 3 choose the spacings 30, 36, 38 and 40. Values outside that range, here 4 and
    // -1, send no spacing command at all.
    int32_t iFlagKO;
    const char* szSpacing;  // null: no line-spacing command
    int32_t iFamily;
    int32_t iCapacity;
  };
  // The two digits after "KV" decide the family: 01 and 02 give 1, 08 and 10 give 3, 11 and 12
  // give 4. Family 3 has the capacity 3500, the other two 3650.
  const stCase kCases[] = {
      {"KV10000001", 0, "30", 3, 3500},    {"KV08000001", 1, "36", 3, 3500},
      {"KV12000001", 2, "38", 4, 3650},    {"KV01000001", 3, "40", 1, 3650},
      {"KV11000001", 4, nullptr, 4, 3650}, {"KV02000001", -1, nullptr, 1, 3650},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(std::string(c.szSerial) + " FlagKO " + std::to_string(c.iFlagKO));
    App().stSettings_.iFlagKO = c.iFlagKO;
    FirstCall(c.szSerial);
    EXPECT_EQ(App().iPrinterFamily, c.iFamily);
    EXPECT_EQ(App().iFiscalMemoryCapacity, c.iCapacity);
    std::optional<stSimRequest> spacing = Sent(0x0750);
    ASSERT_EQ(spacing.has_value(), c.szSpacing != nullptr);
    if (spacing) {
      EXPECT_EQ(spacing->wExtension, 0x0001);
      EXPECT_EQ(spacing->Params(), std::vector<std::string>{c.szSpacing});
    }
    EXPECT_TRUE(Sent(0x0804)) << "the automatic Z-reduction state is read";
  }
}

TEST_F(FirstCallTest, ThePrinterFollowsTheAutomaticZReductionSetting) {
  struct stCase {
    const char* szPrinterState;
    uint16_t wReturnCode;
    uint8_t bSetting;
    std::optional<uint16_t> configured;  // extension word of 0803, when sent
  };
  // The printer is configured just when its state and the setting differ: "S" against 0 sends
  // extension 0, "N" against 1 sends extension 1. The last row would differ too, but its state
  // cannot be relied on.
  const stCase kCases[] = {
      {"S", 0, 0, 0x0000},
      {"N", 0, 1, 0x0001},
      {"S", 0, 1, std::nullopt},
      {"N", 0, 0, std::nullopt},
      {"N", 0x0A01, 1, std::nullopt},  // the state query failed: nothing is changed
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(std::string(c.szPrinterState) + " setting " + std::to_string(c.bSetting));
    m_sim.SetReply(0x0804, 0x0000, Reply({c.szPrinterState}, c.wReturnCode));
    App().stSettings_.bRZ_Automatica = c.bSetting;
    // The recorded calls add up over the rows, so they are cleared to compare one run's list.
    m_spreadCache.calls.clear();
    FirstCall("KV10000001");
    std::optional<stSimRequest> configured = Sent(0x0803);
    ASSERT_EQ(configured.has_value(), c.configured.has_value());
    if (configured) {
      EXPECT_EQ(configured->wExtension, *c.configured);
      EXPECT_EQ(m_spreadCache.calls, std::vector<std::string>{"AfterCommand"});
    }
    EXPECT_EQ(App().stSettings_.bRZ_Automatica, c.bSetting) << "the setting is what it was";
  }
}

TEST_F(FirstCallTest, AnUnreadableSerialNumberLeavesTheSetUpPending) {
  // The serial number cannot be read, and the folders depend on it. The step therefore fails,
  // hands over no paths and keeps both flags raised, so a later call can try again.
  m_sim.SetReply(0x0402, 0x0000, Reply({}, 0x0A01));
  App().SetStatusAll({.iReturnCode = 0x0115});
  EXPECT_EQ(App().iBeginOperation(1), 1);
  EXPECT_EQ(App().bFirstCommand, 1);
  EXPECT_EQ(App().bJournalPathsPending, 1);
  EXPECT_TRUE(m_journal.paths.empty());
  // The caller's earlier code survives; the 0x0A01 of the failed read does not replace it.
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0115);
}

}  // namespace
}  // namespace norvane::test
