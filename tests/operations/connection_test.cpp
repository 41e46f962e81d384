// Connecting to the printer: opening by port and speed, the probe, the full and quick automatic
// detection, the open-and-close-per-command mode and the steps after a connection, through the
// serial exports against the printer simulator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/link_api.h"
#include "norvane.h"
#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Moves the simulated printer between ports and speeds, and checks the library's way to it from
// two sides: the attempts in the link's log and the pair in the settings store.
class ConnectionTest : public COperationsTest {
 protected:
  // The ports the link tried since the last call, from its "Trying Connect" log lines.
  std::vector<std::string> Attempts() {
    // The lines come from the log, so a test has to call LogOn() first. Each call takes only the
    // lines that are new, and a second call counts from there.
    std::vector<std::string> attempts;
    for (const std::string& sLine : NewLogLines()) {
      // rfind with position 0 tests for the prefix only. The prefix is 15 characters long, which
      // leaves texts such as "COM05 - BAUD:9600 bps".
      if (sLine.rfind("Trying Connect ", 0) == 0) attempts.push_back(sLine.substr(15));
    }
    return attempts;
  }
  // The printer moved to another port, answering at one speed only.
  void MovePrinter(int iPort, uint32_t dwOnlySpeed) {
    // The simulator is stopped before it starts on the new port. The speed limit is set after the
    // start.
    m_sim.Stop();
    // A failed assertion leaves this helper only. The calling test goes on and fails at its own
    // checks.
    ASSERT_TRUE(m_sim.Start(m_env, iPort)) << m_sim.Error();
    m_sim.SetOnlySpeed(dwOnlySpeed);
  }
  // The port and speed the settings store holds now.
  std::pair<int, int> StoredPortAndSpeed() {
    // Loaded into a fresh structure: the detection tests change App().stSettings_ in memory, which
    // says nothing about what was saved.
    stSettings stored;
    App().LoadSettings(stored);
    return {stored.iPort, stored.iSpeed};
  }
};

TEST_F(ConnectionTest, OpeningByPortAndSpeedProbesThenRunsTheStepsAfterTheConnection) {
  // The speed comes first and the port second.
  EXPECT_EQ(KORVA_Serial_Abrir_Porta(19200, 1), 0);
  EXPECT_EQ(m_sim.LineSpeed(), 19200u);
  EXPECT_EQ(iLinkGetState(), kLinkIdle) << "the port stays open";
  // Probe, state read, printer identification, firmware build and DS-key capability.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0001/0000", "0001/0000", "0402/0000",
                                                  "090B/0000", "0522/0000"}));
  EXPECT_STREQ(App().szSBVersion, "01.00.05");
  EXPECT_EQ(App().iFirmwareBuild, 311);
  EXPECT_EQ(App().bPortEverOpened, 1);
  EXPECT_EQ(KORVA_Serial_Obter_Estado_Com(), 0);
}

TEST_F(ConnectionTest, ClosingAClosedPortRecordsLinkResultThreeAndFails) {
  Connect();
  EXPECT_EQ(KORVA_Serial_Fechar_Porta(), 0);
  EXPECT_EQ(App().LastStatus().iLinkResult, 0);
  // The second closing goes through the other export name and finds the port already closed, which
  // is a failure and not a silent success.
  EXPECT_EQ(KORVA_Close_Serial_Port(), 1);
  EXPECT_EQ(App().LastStatus().iLinkResult, kLinkNotOpen);
}

TEST_F(ConnectionTest, AProbeNobodyAnswersFailsAndLeavesThePortOpen) {
  // The printer is there but answers at 115200 only, so opening at 9600 succeeds and the probe
  // gets no answer.
  m_sim.SetOnlySpeed(115200);
  EXPECT_EQ(KORVA_Serial_Abrir_Porta(9600, 1), 1);
  EXPECT_EQ(iLinkGetState(), kLinkIdle);
  // The arguments were fine, so the failure must not be recorded as a parameter error.
  EXPECT_EQ(App().LastStatus().iParamError, 0);
}

TEST_F(ConnectionTest, FullDetectionTriesTheStoredPairThenEverySpeedAndPortAndSavesTheWinner) {
  // The stored pair is wrong on purpose in both parts, so the detection has to go on to its full
  // search.
  App().stSettings_.iPort = 5;
  App().stSettings_.iSpeed = 9600;
  MovePrinter(2, 115200);
  LogOn();
  char szSpeed[8] = "x";
  char szPort[8] = "x";
  EXPECT_EQ(KORVA_Serial_Abrir_PortaAD(szSpeed, szPort), 0);
  EXPECT_STREQ(szSpeed, "115200");
  EXPECT_STREQ(szPort, "2");
  std::vector<std::string> expected = {"COM05 - BAUD:9600 bps"};
  // After the stored pair come the speeds, each over ports 1 to 8 and then 0. That makes 1
  // attempt, 9 at 38400 and 2 at 115200, the last of which finds port 2.
  for (const char* szPortName : {"01", "02", "03", "04", "05", "06", "07", "08", "00"}) {
    expected.push_back(std::string("COM") + szPortName + " - BAUD:38400 bps");
  }
  expected.push_back("COM01 - BAUD:115200 bps");
  expected.push_back("COM02 - BAUD:115200 bps");
  EXPECT_EQ(Attempts(), expected);
  EXPECT_EQ(App().stSettings_.iSpeed, 115200);
  EXPECT_EQ(App().stSettings_.iPort, 2);
  EXPECT_EQ(StoredPortAndSpeed(), std::make_pair(2, 115200));
  EXPECT_EQ(iLinkGetState(), kLinkIdle) << "the port found stays open";
}

TEST_F(ConnectionTest, FullDetectionFindingTheStoredPairSavesNothing) {
  App().stSettings_.iPort = 2;  // in memory only: the store keeps its own values
  App().stSettings_.iSpeed = 115200;
  const std::pair<int, int> before = StoredPortAndSpeed();
  MovePrinter(2, 115200);
  LogOn();
  char szSpeed[8];
  char szPort[8];
  EXPECT_EQ(App().iAutoDetectPort(szSpeed, szPort), 0);
  // The first attempt already succeeds, so the list ends with the stored pair.
  EXPECT_EQ(Attempts(), std::vector<std::string>{"COM02 - BAUD:115200 bps"});
  EXPECT_STREQ(szSpeed, "115200");
  EXPECT_EQ(StoredPortAndSpeed(), before);
}

TEST_F(ConnectionTest, QuickDetectionTriesSixPortsAtTwoSpeedsAndNeverSaves) {
  App().stSettings_.iPort = 7;
  App().stSettings_.iSpeed = 9600;
  const std::pair<int, int> before = StoredPortAndSpeed();
  MovePrinter(2, 38400);
  LogOn();
  char szSpeed[8];
  char szPort[8];
  EXPECT_EQ(KORVA_Serial_Abrir_PortaADEX(szSpeed, szPort), 0);
  EXPECT_STREQ(szSpeed, "38400");
  EXPECT_STREQ(szPort, "2");
  // The order is the reverse of the full detection: both speeds are tried on a port before the
  // next port. The stored pair, port 7 at 9600, is not tried first.
  EXPECT_EQ(Attempts(),
            (std::vector<std::string>{"COM01 - BAUD:115200 bps", "COM01 - BAUD:38400 bps",
                                      "COM02 - BAUD:115200 bps", "COM02 - BAUD:38400 bps"}));
  EXPECT_EQ(App().stSettings_.iPort, 7);
  EXPECT_EQ(StoredPortAndSpeed(), before);

  // The port found is still open and is closed before the printer moves.
  KORVA_Serial_Fechar_Porta();
  MovePrinter(7, 0);
  EXPECT_EQ(App().iAutoDetectPortQuick(szSpeed, szPort), 1) << "port 7 is never tried";
  // Six ports at two speeds give 12 attempts. The four of the first search are not counted, since
  // they were already taken by the earlier call.
  EXPECT_EQ(Attempts().size(), 12u);
}

TEST_F(ConnectionTest, MissingDetectionBuffersAreParameterErrorsOfTheirArgument) {
  char szBuffer[8];
  struct stCase {
    bool bQuick;
    char* szSpeed;
    char* szPort;
    int32_t iParamError;
  };
  // With both buffers missing, the speed is the one reported.
  const stCase kCases[] = {
      {false, nullptr, szBuffer, 0x0901}, {false, szBuffer, nullptr, 0x0902},
      {false, nullptr, nullptr, 0x0901},  {true, nullptr, szBuffer, 0x0901},
      {true, szBuffer, nullptr, 0x0902},  {true, nullptr, nullptr, 0x0901},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(std::string(c.bQuick ? "quick " : "full ") + (c.szSpeed ? "speed " : "") +
                 (c.szPort ? "port" : ""));
    // The link result starts at 7, so the 0 expected below shows that the refusal writes a status
    // of its own and does not just add the parameter error.
    App().SetStatusAll({.iLinkResult = 7});
    int iResult = c.bQuick ? App().iAutoDetectPortQuick(c.szSpeed, c.szPort)
                           : App().iAutoDetectPort(c.szSpeed, c.szPort);
    EXPECT_EQ(iResult, 1);
    EXPECT_EQ(App().LastStatus().iParamError, c.iParamError);
    EXPECT_EQ(App().LastStatus().iLinkResult, 0);
  }
  EXPECT_TRUE(Requests().empty());
}

TEST_F(ConnectionTest, PerCommandModeOpensAndClosesThePortAroundEachExport) {
  m_sim.SetReply(0x0907, 0x0000, Counters({"12", "3"}));
  EXPECT_EQ(KORVA_Serial_Abrir_Fechar_Porta_CMD(9600, 1), 0);
  EXPECT_EQ(App().bPerCommandPort, 1);
  EXPECT_EQ(iLinkGetState(), kLinkClosed) << "the mode leaves the port closed between calls";
  EXPECT_EQ(App().LastStatus().iLinkResult, 0);
  // Drops the requests of the first connection, so that only the export's own remain for the check
  // below.
  Requests();
  LogOn();
  NewLogLines();
  char szCounters[85] = "";
  EXPECT_EQ(KORVA_Obter_Contadores(szCounters), 0);
  // Each counter is widened to six digits: "12" becomes 000012 and "3" becomes 000003.
  EXPECT_EQ(std::string(szCounters, 12), "000012000003");
  // The port is opened again for this export, but neither the probe nor the steps after a
  // connection are repeated.
  EXPECT_EQ(Requests(), std::vector<std::string>{"0907/0000"});
  EXPECT_EQ(Attempts(), std::vector<std::string>{"COM01 - BAUD:9600 bps"});
  EXPECT_EQ(iLinkGetState(), kLinkClosed);
  // A printer-free call in the mode keeps its own status: the port it never opened is not
  // reported as a failed closing.
  EXPECT_EQ(KORVA_Get_DLL_Version(nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
}

TEST_F(ConnectionTest, PerCommandModeThatCannotConnectSwitchesItselfOff) {
  EXPECT_EQ(KORVA_Open_Close_Serial_Port_CMD(9600, 3), 1);
  // Were the mode left on, later exports would go on trying to open a port that did not connect.
  EXPECT_EQ(App().bPerCommandPort, 0);
}

TEST_F(ConnectionTest, PerCommandModeWithPortMinusOneKeepsThePortAndSpeedDetectionFound) {
  App().stSettings_.iPort = 1;
  App().stSettings_.iSpeed = 9600;
  // The stored port is right but its speed is not, so detection has to get past the stored pair
  // and find 57600.
  m_sim.SetOnlySpeed(57600);
  LogOn();
  NewLogLines();
  EXPECT_EQ(KORVA_Serial_Abrir_Fechar_Porta_CMD(9600, -1), 0);
  std::vector<std::string> lines = NewLogLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "HLI KORVA_Serial_Abrir_Fechar_Porta_CMD");
  // The port is logged as an unsigned 16-bit number, in which -1 reads as 65535.
  EXPECT_EQ(lines[1], "HLI {\"9600\",\"65535\"}");
  EXPECT_EQ(App().iSavedPort, 1);
  // The speed that was found replaces the 9600 passed in. The next export opens the port with it,
  // as the line speed below shows.
  EXPECT_EQ(App().iSavedSpeed, 57600);
  char szStatus[21];
  EXPECT_EQ(KORVA_Obter_Estado_Impressora(szStatus), 0);
  EXPECT_EQ(m_sim.LineSpeed(), 57600u);
}

TEST_F(ConnectionTest, PostConnectCheckSwitchesThePostCommandPairOnOnlyWhereItIsNeeded) {
  struct stCase {
    const char* szBuild;
    const char* szDaylightSaving;
    uint16_t wFiscalStatus;
    bool bHook;
    std::vector<std::string> requests;
  };
  const std::vector<std::string> kBuildRead = {"090B/0000", "0522/0000"};
  // Puts the two build queries in front of a row's own requests, as each row begins by reading the
  // build.
  auto with = [&](std::vector<std::string> tail) {
    std::vector<std::string> all = kBuildRead;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  // The checks run in order, and the first one that fails ends the list. Builds 299 and 311 stop
  // after the build, "N" after the daylight query and the fiscal word 0x0010 after the state read.
  // The word 0x0001 does not stop it.
  const stCase kCases[] = {
      {"305", "S", 0x0000, true,
       with({"0511/0000", "0001/0000", "0001/0000", "090E/0002", "090E/0000"})},
      {"310", "S", 0x0001, true,
       with({"0511/0000", "0001/0000", "0001/0000", "090E/0002", "090E/0000"})},
      {"305", "S", 0x0010, false, with({"0511/0000", "0001/0000"})},
      {"305", "N", 0x0000, false, with({"0511/0000"})},
      {"311", "S", 0x0000, false, kBuildRead},
      {"299", "S", 0x0000, false, kBuildRead},
  };
  Connect();
  for (const stCase& c : kCases) {
    SCOPED_TRACE(std::string("build ") + c.szBuild + " daylight " + c.szDaylightSaving);
    m_sim.SetReply(0x090B, 0x0000, FirmwareBuild(c.szBuild));
    m_sim.SetReply(0x0511, 0x0000, Reply({c.szDaylightSaving}));
    m_sim.SetReply(0x0001, 0x0000, Reply({}, 0, 0, c.wFiscalStatus));
    // Both the text and the number of the build are forgotten, as otherwise a row could be judged
    // by the build of the row before and send no 090B.
    App().szFirmwareBuild.MarkUnread();
    App().iFirmwareBuild = -1;
    // The pair starts switched on, so the rows that expect 0 show that the check switches it off
    // and does not merely leave it alone.
    App().bPostCommandHook = 1;
    Requests();
    EXPECT_EQ(App().iPostConnectCheck(), 0);
    EXPECT_EQ(App().bPostCommandHook, c.bHook ? 1 : 0);
    EXPECT_EQ(Requests(), c.requests);
  }
  App().bPostCommandHook = 0;
}

}  // namespace
}  // namespace norvane::test
