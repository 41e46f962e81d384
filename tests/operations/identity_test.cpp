// Who the printer is: user data, printer data, serial number and family, firmware build and
// DS key, against the printer simulator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "link/link_api.h"
#include "norvane.h"
#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Checks what the library reports about the printer and its user: the simulator gets scripted
// replies, and the tests compare the text handed to the caller, the status and the commands sent.
// The printer data (0402) feeds the serial number and, through it, the family; the user data
// (0507) feeds the CNPJ, header, store and user queries; 090B and 0522 give the firmware build and
// the DS key. Printer data and build text are kept between calls, so a new reply is seen only once
// the kept one is cleared or too old. Reading Requests() also empties its list.
class IdentityTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    Connect();
  }
  // The user data (0507) with header lines, CNPJ, IE, IM, ECF and store numbers.
  void UserData(std::vector<std::string> headers, const std::string& sCnpj, const std::string& sIe,
                const std::string& sIm, const std::string& sEcf = "001",
                const std::string& sStore = "0002", const std::string& sUser = "3") {
    // Exactly five header fields, so that the CNPJ is field 6 and the user number field 12 however
    // few lines a test gives; a sixth line would be cut.
    headers.resize(5, "");
    std::vector<std::string> data = headers;
    for (const std::string& s : {sCnpj, sIe, sIm, sEcf, sStore, std::string("x11"), sUser}) {
      data.push_back(s);
    }
    m_sim.SetReply(0x0507, 0x0000, Reply(data));
  }
};

TEST_F(IdentityTest, PrinterDataIsFiveFieldsOfTwentyAndAVersionOfEight) {
  m_sim.SetReply(0x0402, 0x0000,
                 Reply({"KV0100000000000000001", "KORVA", "", "RQ-P59 RIDI", "MFD", "01.02.03.04",
                        "", "", ""}));
  char szData[109];
  // A byte the call fails to write then shows as an X in the comparison.
  std::memset(szData, 'X', sizeof szData);
  EXPECT_EQ(App().iObterDadosImpressora(szData), 0);
  EXPECT_EQ(std::string(szData),
            "KV010000000000000000" + std::string(15, ' ') + "KORVA" + std::string(20, ' ') +
                std::string(9, ' ') + "RQ-P59 RIDI" + std::string(17, ' ') + "MFD" + "01.02.03");
  EXPECT_EQ(Requests(), std::vector<std::string>{"0402/0000"});
}

// The age counts from the printer's answer, not from the last use: the cached read at 9999 ms does
// not prolong it, so one millisecond more brings a new 0402.
TEST_F(IdentityTest, ASecondReadWithinTenSecondsComesFromTheCacheAndLeavesTheStatus) {
  char szData[109];
  EXPECT_EQ(App().iObterDadosImpressora(szData), 0);
  App().SetStatusAll({.iLinkResult = 6, .iReturnCode = 0x0304});
  m_env.Advance(9999);
  EXPECT_EQ(App().iObterDadosImpressora(szData), 0);
  EXPECT_EQ(Requests(), std::vector<std::string>{"0402/0000"});
  EXPECT_EQ(App().LastStatus().iLinkResult, 6);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0304);
  m_env.Advance(1);
  EXPECT_EQ(App().iObterDadosImpressora(szData), 0);
  EXPECT_EQ(Requests(), std::vector<std::string>{"0402/0000"}) << "ten seconds later it asks";
}

// The two characters are read as a number up to the first non-digit, so 7A counts as 7 and gives
// family 2. AB, 00 and a serial number that ends after KV all give 3, as 10 and 13 do.
TEST_F(IdentityTest, FamilyComesFromCharactersThreeAndFourOfTheTrimmedSerialNumber) {
  struct stCase {
    const char* szSerial;
    int32_t iFamily;
  };
  const stCase kCases[] = {
      {"KV07000001", 2}, {"KV10000001", 3}, {"KV12000001", 4}, {"KV00000001", 3},
      {"KV13000001", 3}, {"KVAB000001", 3}, {"KV7A000001", 2}, {"   KV01000001", 1},
      {"KV03", 1},       {"KV", 3},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szSerial);
    m_sim.SetReply(0x0402, 0x0000, PrinterData(c.szSerial, "RQ-P59 KX"));
    // Without this, the printer data of the previous case, less than ten seconds old, would answer
    // again.
    App().command.ClearCachedReplies();
    int32_t iFamily = -1;
    EXPECT_EQ(App().iGetPrinterFamily(&iFamily), 0);
    EXPECT_EQ(iFamily, c.iFamily);
  }
}

TEST_F(IdentityTest, SerialNumberWithoutLeadingBlanksAndAnEmptyOneFails) {
  // This has 21 characters: the cut to 20 drops the final 9, and then the three leading blanks go,
  // which leaves 17.
  m_sim.SetReply(0x0402, 0x0000, PrinterData("   KV0100000000000009", "RQ-P59 KX"));
  char szSerial[21];
  EXPECT_EQ(App().iObterNumeroSerie(szSerial), 0);
  EXPECT_STREQ(szSerial, "KV010000000000000") << "the first 20 characters, then trimmed";
  m_sim.SetReply(0x0402, 0x0000, PrinterData("", "RQ-P59 KX"));
  App().command.ClearCachedReplies();
  int32_t iFamily = 9;
  EXPECT_EQ(App().iGetPrinterFamily(&iFamily), 1);
  EXPECT_EQ(iFamily, 9) << "a failure leaves the family alone";
}

// The widths are 18, 15 and 15. The CNPJ has 19 characters and losing its blank is enough, so its
// separators stay. The IE has 17 and loses its dots from the left until 15 remain, which keeps the
// last dot and the hyphen. The IM already fits and is only filled with blanks on the left.
TEST_F(IdentityTest, UserDataDropsBlanksAndSeparatorsOnlyWhileTooLong) {
  UserData({}, "12.345.678/0001-95 ", "12.345.678.901-23", " 123.456.789", "1");
  char szOut[49];
  EXPECT_EQ(App().iObterDadosUsuario(szOut), 0);
  EXPECT_EQ(std::string(szOut),
            "12.345.678/0001-95" + std::string("12345678.901-23") + "    123.456.789");
}

// Four header lines are returned, each padded on the right to at least 40, here 40 + 50 + 40 + 40
// characters. The EX form pads to 56, which has room for the line of 50 as well.
TEST_F(IdentityTest, HeaderLinesComeInTheCallersCodePageAndAreNotCut) {
  const std::string k50(50, 'L');
  UserData({"CAF\x90 \x87", k50, "", "fim"}, "", "", "");  // "CAFÉ ç" in code page 850
  char szOut[253];
  EXPECT_EQ(App().iObterClicheUsuario(szOut), 0);
  std::string sExpected = std::string("CAF\xC9 \xE7") + std::string(34, ' ') + k50 +
                          std::string(40, ' ') + "fim" + std::string(37, ' ');
  EXPECT_EQ(std::string(szOut), sExpected);
  EXPECT_EQ(App().iObterClicheUsuarioEX(szOut), 0);
  EXPECT_EQ(std::strlen(szOut), 4u * 56);
  EXPECT_EQ(App().codePage.FromPage(), 1) << "the translator's direction is put back";
}

// The ECF number takes three characters, the store four and the user one: 0012 is cut to 001, 7
// gets three blanks in front, and 45 becomes 4.
TEST_F(IdentityTest, EcfStoreAndUserNumbersKeepTheirWidths) {
  UserData({}, "", "", "", "0012", "7", "45");
  char szOut[47];
  EXPECT_EQ(App().iObterNumeroECFLoja(szOut), 0);
  EXPECT_STREQ(szOut, "001   7");
  char szUser[2];
  EXPECT_EQ(App().iObterNumeroUsuario(szUser), 0);
  EXPECT_STREQ(szUser, "4");
}

// The low byte of iParamError is the position of the missing argument, counted from 1.
TEST_F(IdentityTest, QueriesWithoutAnOutputRefuseBeforeSendingAnything) {
  using Query = int (CNorvaneApp::*)(char*);
  for (Query query : {&CNorvaneApp::iObterDadosUsuario, &CNorvaneApp::iObterNumeroUsuario,
                      &CNorvaneApp::iObterClicheUsuario, &CNorvaneApp::iObterClicheUsuarioEX,
                      &CNorvaneApp::iObterNumeroECFLoja, &CNorvaneApp::iObterDadosImpressora,
                      &CNorvaneApp::iObterNumeroSerie, &CNorvaneApp::iGetDSKey}) {
    // A refusal must clear the link result of an earlier call, so each round plants one first.
    App().SetStatusAll({.iLinkResult = 5});
    EXPECT_EQ((App().*query)(nullptr), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
    EXPECT_EQ(App().LastStatus().iLinkResult, 0);
  }
  char szBuild[4];
  EXPECT_EQ(App().iGetFirmwareBuild(szBuild, nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0102);
  // The list has not been read since the test began, so this covers all nine calls above.
  EXPECT_TRUE(Requests().empty());
}

// The text and the number live for different times: closing the port puts iFirmwareBuild back to
// -1, while the text stays, and iRefreshFirmwareBuild turns it into 311 again without a command
// and without touching the status.
TEST_F(IdentityTest, FirmwareBuildIsReadOncePerLoadAndNumericAgainAfterAClose) {
  m_sim.SetReply(0x0522, 0x0000, Reply({"", std::string(528, 'K')}, 0x0000));
  char szBuild[4];
  int iDsKey = -1;
  EXPECT_EQ(KORVA_Get_Firmware_Build(szBuild, &iDsKey), 0);
  EXPECT_STREQ(szBuild, "311");
  EXPECT_EQ(iDsKey, 1);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"090B/0000", "0522/0000"}));
  EXPECT_EQ(App().iRefreshFirmwareBuild(), 0);
  EXPECT_EQ(App().iFirmwareBuild, 311);

  EXPECT_EQ(App().iClosePort(), 0);
  EXPECT_EQ(App().iFirmwareBuild, -1);
  Connect();
  App().SetStatusAll({.iReturnCode = 0x0A01});
  EXPECT_EQ(App().iRefreshFirmwareBuild(), 0);
  EXPECT_EQ(App().iFirmwareBuild, 311);
  EXPECT_TRUE(Requests().empty()) << "the build text is kept for the life of the library";
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A01);
}

TEST_F(IdentityTest, FirmwareBuildFailuresAndARefusedDsKey) {
  char szBuild[4] = "";
  int iDsKey = 5;
  // The DS-key query refused: the build is read, the capability is 0.
  m_sim.SetReply(0x0522, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(App().iGetFirmwareBuild(szBuild, &iDsKey), 0);
  EXPECT_EQ(iDsKey, 0);
  // A refused build read leaves it unread, so the next call asks again.
  App().szFirmwareBuild.MarkUnread();
  // Queued for one use, so the usual build reply is back for the calls that follow.
  m_sim.QueueReply(0x090B, 0x0000, Reply({}, 0x0101));
  EXPECT_EQ(App().iGetFirmwareBuild(szBuild, &iDsKey), 1);
  EXPECT_FALSE(App().szFirmwareBuild.bRead());
  // Too many busy frames: 28, still unread.
  m_sim.QueueBusyFrames(50);
  SetLinkCommTimeout(1, 2, 2, 2, 2);
  EXPECT_EQ(App().iGetFirmwareBuild(szBuild, &iDsKey), 28);
  EXPECT_FALSE(App().szFirmwareBuild.bRead());
  PrinterLink().ResetBusyLimits();
  App().iClosePort();  // the busy frames not read yet go with the port
  Connect();
  // Empties the list, so that the last check sees the two commands of one complete read and not
  // those of the failed attempts.
  Requests();
  EXPECT_EQ(App().iGetFirmwareBuild(szBuild, &iDsKey), 0);
  EXPECT_STREQ(szBuild, "311");
  EXPECT_EQ(Requests(), (std::vector<std::string>{"090B/0000", "0522/0000"}));
}

// The kind of refusal that iGetFirmwareBuild turns into a capability of 0 is a failure here, since
// there is no key to hand back; the caller's buffer keeps its text.
TEST_F(IdentityTest, DsKeyRefusedIsAFailureWithItsCauseRecorded) {
  m_sim.SetReply(0x0522, 0x0000, Reply({}, 0x0A02, 0x0001));
  char szOut[1281] = "unchanged";
  EXPECT_EQ(KORVA_Get_DS_Key(szOut), 1);
  EXPECT_STREQ(szOut, "unchanged");
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A02);
  EXPECT_EQ(App().LastStatus().iPrinterStatus, 0x0001);
}

// Both calls that send 0522 are run, as each has to keep the block out of the log. The search is
// for 16 of the 528 letters, so that a part of the block would be found too.
TEST_F(IdentityTest, TheDsKeyBlockNeverReachesTheFrameLog) {
  LogOn();
  const std::string sBlock(528, 'Q');
  m_sim.SetReply(0x0522, 0x0000, Reply({"", sBlock}));
  char szOut[1281];
  App().iGetDSKey(szOut);  // no signing key on this root: the signing itself fails
  char szBuild[4];
  int iDsKey = 0;
  App().iGetFirmwareBuild(szBuild, &iDsKey);
  std::string sLog = DayLog();
  // An empty log would pass the next check, so this one first proves that frames were logged.
  EXPECT_NE(sLog.find("LLO"), std::string::npos) << "the frame log is on";
  EXPECT_EQ(sLog.find("QQQQQQQQQQQQQQQQ"), std::string::npos);
  EXPECT_EQ(PrinterLink().LogLevel(), 1) << "the frame log's level is put back";
}

}  // namespace
}  // namespace norvane::test
