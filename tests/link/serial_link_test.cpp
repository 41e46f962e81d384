// The serial port of the link on the fake serial device: opening parameters, modem lines,
// write failures, raw reads, and replies the protocol must refuse.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "link/frame_protocol.h"
#include "link/link_api.h"
#include "sim/link_harness.h"
#include "sim/sim_printer.h"
#include "support/fake_serial.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Runs the serial link against a fake port registered as port 1, with a simulated printer
// answering behind it. A test usually opens the port, sets a fault on the fake or replaces its
// printer callback, sends a request, and compares the result code with what the fake recorded:
// bytes, writes, purges, opens and closes. The link behind the free functions outlives a single
// test, so it is reset before and after each one. The last fixture uses real symbolic links
// instead, and records which device paths the library tries to open.
class SerialLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPrinterLink();
    m_env.AddFakePort(1, m_port);
    ConnectFakePort(m_port, m_printer);
  }
  // Runs before the members are destroyed, so the shared link is reset while the fake port and
  // environment still exist.
  void TearDown() override { ResetPrinterLink(); }
  int Open(const stPortParams& params) { return iLinkOpen(&params); }

  CSerialTestEnv m_env;
  CScopedEnv m_scoped{&m_env};
  CFakeSerialPort m_port;
  CSimPrinter m_printer;
};

TEST_F(SerialLinkTest, RefusedParametersLeaveThePortClosed) {
  struct stCase {
    const char* szName;
    stPortParams params;
    int iExpected;
    // True where the refusal comes only after the device was opened. A port number out of range is
    // refused first; speed, parity, data bits and stop bits are refused later, so the device must
    // be closed again.
    bool bDeviceTouched;
  };
  const stCase cases[] = {
      {"port 0", PortParams(0), kLinkNoSuchPort, false},
      {"port 256", PortParams(256), kLinkNoSuchPort, false},
      {"port -1", PortParams(-1), kLinkNoSuchPort, false},
      {"speed 300", PortParams(1, 300), kLinkBadSpeed, true},
      {"speed 0", PortParams(1, 0), kLinkBadSpeed, true},
      {"parity x", PortParams(1, 9600, 'x'), kLinkBadParity, true},
      {"6 data bits", PortParams(1, 9600, 'N', 6), kLinkBadDataBits, true},
      {"0 stop bits", PortParams(1, 9600, 'N', 8, 0), kLinkBadStopBits, true},
      {"3 stop bits", PortParams(1, 9600, 'N', 8, 3), kLinkBadStopBits, true},
      // The parity letter is checked before the speed.
      {"parity x at 300", PortParams(1, 300, 'x'), kLinkBadParity, true},
  };
  for (const stCase& c : cases) {
    // The same fake port serves all the cases and its counter keeps growing, so only the
    // difference belongs to this case.
    int iOpensBefore = m_port.iOpens;
    EXPECT_EQ(Open(c.params), c.iExpected) << c.szName;
    EXPECT_EQ(iLinkGetState(), kLinkClosed) << c.szName;
    EXPECT_FALSE(m_port.bOpen) << c.szName;
    EXPECT_EQ(m_port.iOpens - iOpensBefore, c.bDeviceTouched ? 1 : 0) << c.szName;
  }
}

TEST_F(SerialLinkTest, DeviceFailuresGiveTheirCodes) {
  // 200 is within the accepted range but nothing is registered under it, and the result is the
  // same code as for a number out of range.
  EXPECT_EQ(Open(PortParams(200)), kLinkNoSuchPort) << "no device for COM200";
  m_port.bOpenFails = true;
  EXPECT_EQ(Open(PortParams(1)), kLinkOpenFailed) << "the device exists but will not open";
  m_port.bOpenFails = false;
  m_port.bConfigureFails = true;
  EXPECT_EQ(Open(PortParams(1)), kLinkLineSettings);
  // The configure step comes after a successful open, so its failure has to give the device back.
  EXPECT_FALSE(m_port.bOpen);
  EXPECT_EQ(iLinkGetState(), kLinkClosed);
  EXPECT_EQ(iLinkOpen(nullptr), kLinkNoSuchPort);
}

TEST_F(SerialLinkTest, OpeningLineIsLoggedEvenForARefusedPort) {
  MakeFolders(m_env.Host("\\LOG\\"));
  SetLinkLog("\\LOG\\", 1);
  EXPECT_EQ(Open(PortParams(0)), kLinkNoSuchPort);
  EXPECT_EQ(Open(PortParams(1, 115200)), kLinkOk);
  std::string sLog = ReadFileBytes(m_env.Host("\\LOG\\kolog_13.txt"));
  EXPECT_NE(sLog.find("09:05:07  Trying Connect COM00 - BAUD:9600 bps\r\n"), std::string::npos)
      << sLog;
  EXPECT_NE(sLog.find("09:05:07  Trying Connect COM01 - BAUD:115200 bps\r\n"), std::string::npos)
      << sLog;
}

TEST_F(SerialLinkTest, LineSettingsFollowTheParameters) {
  struct stCase {
    // The letter given by the caller. Five letters in either case come down to three settings: p
    // and e give 'e', i and o give 'o', n gives 'n'.
    char cLetter;
    char cParity;
  };
  const stCase cases[] = {{'p', 'e'}, {'P', 'e'}, {'e', 'e'}, {'E', 'e'}, {'i', 'o'},
                          {'I', 'o'}, {'o', 'o'}, {'O', 'o'}, {'n', 'n'}, {'N', 'n'}};
  for (const stCase& c : cases) {
    // 4800, 7 and 2 differ from the usual 9600, 8 and 1, so a parameter that was dropped on the
    // way would show. The close at the end of each round is needed because an open link refuses a
    // second open.
    ASSERT_EQ(Open(PortParams(1, 4800, c.cLetter, 7, 2)), kLinkOk) << c.cLetter;
    EXPECT_EQ(m_port.settings.cParity, c.cParity) << c.cLetter;
    EXPECT_EQ(m_port.settings.dwBaud, 4800u);
    EXPECT_EQ(m_port.settings.iDataBits, 7);
    EXPECT_EQ(m_port.settings.iStopBits, 2);
    EXPECT_TRUE(m_port.settings.bHandshake);
    ASSERT_EQ(iLinkClose(), kLinkOk);
  }
  SetLinkSimplifiedConfig(1);
  ASSERT_EQ(Open(PortParams(1)), kLinkOk);
  EXPECT_FALSE(m_port.settings.bHandshake) << "the simplified mode leaves the handshake off";
}

TEST_F(SerialLinkTest, WriteFactorFollowsTheSpeed) {
  // The factor is the milliseconds allowed per byte when a write stalls. It falls as the speed
  // rises and stays at 10 from 9600 up. At 2400 a 13-byte frame gets 20 * 13 = 260 ms, on top of
  // the fixed 1500 ms.
  const std::pair<int, int> cases[] = {{1200, 25},  {2400, 20},  {4800, 14},  {9600, 10},
                                       {19200, 10}, {38400, 10}, {57600, 10}, {115200, 10}};
  for (auto [iSpeed, iFactor] : cases) {
    ASSERT_EQ(Open(PortParams(1, iSpeed)), kLinkOk) << iSpeed;
    EXPECT_EQ(PrinterLink().iGetWriteFactor(), iFactor) << iSpeed;
    ASSERT_EQ(iLinkClose(), kLinkOk);
  }
}

TEST_F(SerialLinkTest, SecondOpenAndSecondCloseAreRefused) {
  EXPECT_EQ(iLinkClose(), kLinkNotOpen);
  ASSERT_EQ(Open(PortParams(1)), kLinkOk);
  // Asks for another speed on purpose: had the refused call reached the device, the baud rate
  // would no longer be 9600.
  EXPECT_EQ(Open(PortParams(1, 115200)), kLinkAlreadyOpen);
  EXPECT_EQ(m_port.iOpens, 1);
  EXPECT_EQ(m_port.settings.dwBaud, 9600u) << "the port stays as it was";
  EXPECT_EQ(iLinkGetState(), kLinkIdle);
  EXPECT_EQ(iLinkClose(), kLinkOk);
  EXPECT_EQ(m_port.iCloses, 1);
  EXPECT_EQ(iLinkClose(), kLinkNotOpen);
}

TEST_F(SerialLinkTest, PrinterOffFailsTheLineUnlessSimplified) {
  ASSERT_EQ(Open(PortParams(1)), kLinkOk);
  m_port.bCts = false;
  m_port.bDsr = false;
  EXPECT_EQ(iLinkCheckLine(), kLinkLineDown);
  // The line is checked before the first byte is written, so the request fails with the check's
  // own code.
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkLineDown);
  EXPECT_EQ(m_port.sOutput, "") << "nothing is written to a printer that is off";

  m_port.bCts = true;
  EXPECT_EQ(iLinkCheckLine(), kLinkOk) << "one line on is enough";
  m_port.bCts = false;
  m_port.bDsr = true;
  EXPECT_EQ(iLinkCheckLine(), kLinkOk);

  m_port.bDsr = false;
  // Switched on while the port is open, and the next check already obeys it: the mode is read at
  // each check, not kept from the open.
  SetLinkSimplifiedConfig(1);
  EXPECT_EQ(iLinkCheckLine(), kLinkOk);
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
  EXPECT_EQ(m_printer.Requests().size(), 1u);
}

TEST_F(SerialLinkTest, LineCheckFailures) {
  // With the port closed the check has a code of its own, not the kLinkNotOpen that a close gives.
  EXPECT_EQ(iLinkCheckLine(), kLinkEventMask) << "no port to watch";
  ASSERT_EQ(Open(PortParams(1)), kLinkOk);
  m_port.bModemStatusFails = true;
  EXPECT_EQ(iLinkCheckLine(), kLinkModemStatus);
  SetLinkSimplifiedConfig(1);
  EXPECT_EQ(iLinkCheckLine(), kLinkModemStatus) << "the status is read in either mode";
}

TEST_F(SerialLinkTest, LineErrorsPurgeThePort) {
  ASSERT_EQ(Open(PortParams(1)), kLinkOk);
  m_port.sInput = "stale";
  m_port.bLineErrors = true;
  // Counted after the open, so that only the purge made by the line check is measured.
  int iPurges = m_port.iPurges;
  EXPECT_EQ(iLinkCheckLine(), kLinkOk);
  EXPECT_EQ(m_port.sInput, "");
  EXPECT_EQ(m_port.iPurges, iPurges + 1);
}

TEST_F(SerialLinkTest, ByteThatCannotBeWrittenFailsTheFrameButTheRestGoesOut) {
  ASSERT_EQ(Open(PortParams(1)), kLinkOk);
  // Counts from zero: the byte lost is the 00 after the sequence byte 82, which leaves 12 of the
  // 13 bytes in the output. The link goes on past the failed byte and reports the failure at the
  // end.
  m_port.llFailWriteAt = 3;
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkWriteFailed);
  EXPECT_EQ(HexBytes(m_port.sOutput), "06 02 82 01 1C 00 00 03 30 30 41 34");
}

TEST_F(SerialLinkTest, FrameGoesOutInOneWriteAndAWaitingReplyCostsNoTime) {
  ASSERT_EQ(Open(PortParams(1, 115200)), kLinkOk);
  const int64_t llSlept = m_env.SleptMs();
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
  EXPECT_EQ(m_port.iWrites, 1);
  EXPECT_EQ(m_env.SleptMs(), llSlept);
}

TEST_F(SerialLinkTest, DeviceTakingAByteAtATimeStillGetsTheWholeFrame) {
  ASSERT_EQ(Open(PortParams(1)), kLinkOk);
  // The device accepts one byte per call, so the link must go on from where the last write
  // stopped: 13 bytes, 13 writes.
  m_port.nTakeAtMost = 1;
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
  EXPECT_EQ(m_port.iWrites, 13);
  // The last four bytes are the checksum in hex characters. The bytes from 02 to 03 add up to 02 +
  // 82 + 00 + 01 + 1C + 00 + 00 + 03 = A4, sent as "00A4".
  EXPECT_EQ(HexBytes(m_port.sOutput), "06 02 82 00 01 1C 00 00 03 30 30 41 34");
}

TEST_F(SerialLinkTest, BytesReadBehindARefusedReplyGoWithThePurgeBeforeTheRecoveryNak) {
  ASSERT_EQ(Open(PortParams(1)), kLinkOk);
  // The bad reply and the noise behind it arrive together and are read as one block.
  std::string sGood = CSimPrinter::EncodeReply(0x82, stSimReply{});
  std::string sBad = sGood;
  // Swaps the last checksum character for another valid digit, so the reply is well formed and
  // only its checksum is wrong.
  sBad.back() = sBad.back() == '0' ? '1' : '0';
  // The first byte tells the two writes apart: a request frame starts with the ACK byte, while a
  // recovery is a lone NAK.
  m_port.printer = [&](const uint8_t* pData, size_t, uint32_t, std::string& sAnswer) {
    if (pData[0] == kAck) sAnswer = sBad + "noise";
    if (pData[0] == kNak) sAnswer = sGood;
  };
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
  // Past the 13 bytes of the request there is a single NAK. Noise left unpurged would stand in
  // front of the good reply.
  EXPECT_EQ(HexBytes(m_port.sOutput.substr(13)), "15");
}

TEST_F(SerialLinkTest, StalledWriteRunsOutAfterTheWriteWait) {
  ASSERT_EQ(Open(PortParams(1, 2400)), kLinkOk);
  m_port.bWriteStalls = true;
  int64_t llBefore = m_env.SleptMs();
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkWriteTimeout);
  // 20 ms per byte at 2400 bit/s for the 13 bytes of the frame, plus 1500 ms.
  EXPECT_EQ(m_env.SleptMs() - llBefore, 20 * 13 + 1500);
}

TEST_F(SerialLinkTest, StalledWriteOnALineThatWentDownGivesTheLineCheck) {
  ASSERT_EQ(Open(PortParams(1)), kLinkOk);
  // The same stall on a healthy line gives kLinkWriteTimeout. The modem fault is set from the
  // sleep hook, not here, so that the check before the write still passes and the fault is met
  // during the wait.
  m_port.bWriteStalls = true;
  // The line goes down while the frame waits to be written.
  int iHook = m_env.AddSleepHook([this] { m_port.bModemStatusFails = true; });
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkModemStatus);
  m_env.RemoveSleepHook(iHook);
}

TEST_F(SerialLinkTest, RawReadTakesWhatIsPendingUpToTheCapacity) {
  ASSERT_EQ(Open(PortParams(1)), kLinkOk);
  uint8_t abBuffer[8] = {};
  // Starts at -1 so that a length of 0 proves the call stored it.
  int iLength = -1;
  int iPurges = m_port.iPurges;
  // The result is nonzero even with nothing read, so the length alone tells a caller whether there
  // are bytes.
  EXPECT_NE(iLinkReadRaw(abBuffer, sizeof abBuffer, &iLength), 0);
  EXPECT_EQ(iLength, 0);
  EXPECT_EQ(m_port.iPurges, iPurges + 1) << "purged even when nothing was read";

  m_port.sInput = "ABCDEFGHIJ";
  int64_t llBefore = m_env.SleptMs();
  EXPECT_NE(iLinkReadRaw(abBuffer, 4, &iLength), 0);
  EXPECT_EQ(iLength, 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(abBuffer), 4), "ABCD");
  EXPECT_EQ(abBuffer[4], 0) << "nothing past the capacity";
  EXPECT_EQ(m_port.sInput, "") << "the rest is purged";
  // The read waits a fixed 100 ms even when input is already pending.
  EXPECT_EQ(m_env.SleptMs() - llBefore, 100);

  m_port.sInput = "XY";
  m_port.bLineErrors = true;
  EXPECT_NE(iLinkReadRaw(abBuffer, sizeof abBuffer, &iLength), 0);
  EXPECT_EQ(iLength, 0) << "a line with errors has no input to read";
}

TEST_F(SerialLinkTest, DestroyedLinkClosesTheDevice) {
  {
    // A link of its own, not the shared one, so that the end of the block runs its destructor with
    // the port still open.
    CSerialLink link;
    ASSERT_EQ(link.iOpen(PortParams(1)), kLinkOk);
    EXPECT_TRUE(m_port.bOpen);
  }
  EXPECT_FALSE(m_port.bOpen);
  EXPECT_EQ(m_port.iCloses, 1);
  // Opening again through the shared link proves the device was released: a port still held by
  // another link gives kLinkOpenFailed.
  EXPECT_EQ(Open(PortParams(1)), kLinkOk);
}

TEST_F(SerialLinkTest, PrinterAndScannerLinksShareOneSequenceByte) {
  CFakeSerialPort scannerPort;
  CSimPrinter scannerPrinter;
  m_env.AddFakePort(2, scannerPort);
  ConnectFakePort(scannerPort, scannerPrinter);
  // Declared after scannerPort, so it is destroyed before the port it holds.
  CSerialLink scanner;
  ASSERT_EQ(Open(PortParams(1)), kLinkOk);
  ASSERT_EQ(scanner.iOpen(PortParams(2)), kLinkOk);
  EXPECT_EQ(scanner.iOpen(PortParams(2)), kLinkAlreadyOpen);
  CSerialLink third;
  // kLinkAlreadyOpen is for a link that is itself open. This one is closed, and it is the device
  // that another link holds.
  EXPECT_EQ(third.iOpen(PortParams(1)), kLinkOpenFailed) << "a port is not shared";

  ASSERT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
  // The request SendClassic makes, built by hand because SendClassic goes through the shared
  // printer link.
  scanner.ResetCommand();
  scanner.iAddField("0001", 4, kFieldHex, 1);
  scanner.iAddField("0000", 4, kFieldHex, 0);
  ASSERT_EQ(scanner.iTransact(), kLinkOk);
  ASSERT_EQ(scanner.iGetLastError(), kLinkOk);
  ASSERT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);

  ASSERT_EQ(m_printer.Requests().size(), 2u);
  ASSERT_EQ(scannerPrinter.Requests().size(), 1u);
  // The numbers run on across both links in sending order: printer 82, scanner 83, printer 84. A
  // counter per link would give the second printer request 83.
  EXPECT_EQ(m_printer.Requests()[0].bSequence, 0x82);
  EXPECT_EQ(scannerPrinter.Requests()[0].bSequence, 0x83);
  EXPECT_EQ(m_printer.Requests()[1].bSequence, 0x84);
}

TEST_F(SerialLinkTest, FrameThatNeverEndsCannotPassTheReplyBuffer) {
  ASSERT_EQ(Open(PortParams(1)), kLinkOk);
  // A device that streams one endless frame.
  m_port.printer = [](const uint8_t* pData, size_t, uint32_t, std::string& sAnswer) {
    // The stream has no 03 byte, so the end of the frame is never found and only the buffer limit
    // can stop the read.
    if (pData[0] == kAck) sAnswer = "\x02\x82" + std::string(20000, 'A');
  };
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkOverflow);
  EXPECT_LT(PrinterLink().ReplyLength(), CSerialLink::kBufferSize);
  EXPECT_EQ(m_port.sInput, "") << "the rest was drained";
}

TEST_F(SerialLinkTest, FieldsCountedPastTheEndOfARefusedReplyAreMissing) {
  ASSERT_EQ(Open(PortParams(1)), kLinkOk);
  // A reply with one field whose checksum characters are field separators: refused, but the
  // count of its stored bytes sees five fields where the walk finds one.
  m_port.printer = [](const uint8_t* pData, size_t, uint32_t, std::string& sAnswer) {
    // The literal is split after \x82 because A and B are hex digits and would be read as part of
    // the escape. The NAK gets the same reply, so the recoveries end in the checksum error too.
    if (pData[0] == kAck || pData[0] == kNak) sAnswer = "\x02\x82" "AB\x03\x1C\x1C\x1C\x1C";
  };
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkBadChecksum);
  // One field plus one for each of the four 1C bytes standing where the checksum goes. A field
  // number within this count can still be missing, so the result of each field read has to be
  // checked.
  EXPECT_EQ(iLinkCountReplyFields(), 5);
  char szOut[8] = "xxxxxxx";
  int iLength = -1;
  EXPECT_EQ(iLinkGetReplyField(szOut, &iLength, 1, 8, sizeof szOut), kLinkOk);
  EXPECT_STREQ(szOut, "AB");
  EXPECT_EQ(iLinkGetReplyField(szOut, &iLength, 2, 8, sizeof szOut), kLinkFieldMissing);
  EXPECT_EQ(iLength, 0);
  EXPECT_STREQ(szOut, "") << "a missing text field reads as empty";
}

TEST_F(SerialLinkTest, AckFollowedByAnythingButStxIsATimeout) {
  ASSERT_EQ(Open(PortParams(1)), kLinkOk);
  int iAnswers = 0;
  m_port.printer = [&iAnswers](const uint8_t* pData, size_t, uint32_t, std::string& sAnswer) {
    if (pData[0] == kAck || pData[0] == kNak) {
      ++iAnswers;
      // X stands where the 02 that starts a reply frame should be.
      sAnswer = "\x06X";
    }
  };
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkTimeout);
  EXPECT_EQ(iAnswers, 4) << "the frame once (bytes came), then three recovery NAKs";
}

// Bytes waiting on the line before a request is written were sent for an earlier one: what is
// left of an answer the link gave up on is not read as the next request's reply.
TEST_F(SerialLinkTest, InputWaitingBeforeARequestIsNotItsReply) {
  ASSERT_EQ(Open(PortParams(1)), kLinkOk);
  SetLinkCommTimeout(1, 0, 0, 0, 0);  // the first busy frame of a 0001 reply ends it with 28
  stSimReply own;
  own.data = {"PROPRIA"};
  m_printer.SetReply(0x0001, 0x0000, own);
  stSimReply late;
  late.data = {"VELHA"};
  struct stCase {
    const char* szName;
    // A function and not a ready string: the late reply must carry the sequence byte in use when
    // its case runs, after the request before it has moved that byte on.
    std::function<std::string()> waiting;
  };
  const stCase cases[] = {
      {"busy frames", [] { return CSimPrinter::BusyFrame() + CSimPrinter::BusyFrame(); }},
      {"the late reply to the request before",
       [&] { return "\x06" + CSimPrinter::EncodeReply(CurrentSequenceByte(), late); }},
      {"a byte of noise", [] { return std::string("\x55"); }},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    ASSERT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);  // the request before
    // Trace and output are emptied here so that the counts below cover the second request alone.
    m_printer.ClearTrace();
    m_port.sOutput.clear();
    m_port.sInput = c.waiting();
    EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
    EXPECT_EQ(ReplyText(6), "PROPRIA");
    ASSERT_EQ(m_printer.Trace().size(), 1u) << "one frame, no resend and no recovery NAK";
    EXPECT_EQ(m_port.sOutput.size(), 13u);
    // The stored reply starts with the sequence byte, which ties it to the request just sent.
    EXPECT_EQ(PrinterLink().ReplyData()[0], m_printer.Trace()[0].bSequence);
    EXPECT_EQ(m_port.sInput, "");
  }
}

// The library's opens of serial devices, by path.
class CRecordingSerialEnv : public CSerialTestEnv {
 public:
  std::unique_ptr<CSerialDevice> OpenSerial(const std::string& sPath) override {
    // Recorded before the open is tried, so paths that fail to open are listed too.
    opened.push_back(sPath);
    return CSerialTestEnv::OpenSerial(sPath);
  }
  std::vector<std::string> opened;
};

class PortMappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPrinterLink();
    MakeFolders(m_env.Root() + "/dev");
    ASSERT_TRUE(m_log.bOpen());
  }
  void TearDown() override { ResetPrinterLink(); }
  std::string LogText() { return m_log.Text(); }

  CRecordingSerialEnv m_env;
  CScopedEnv m_scoped{&m_env};
  // Built last, since members are initialised in the order declared and the log takes m_env.
  CTestLibraryLog m_log{m_env};
};

// An unplugged adapter leaves its link at <root>/dev/COM<n> dangling: the port has no device
// (link result 4, the link and its target in the log) and no other device is tried.
TEST_F(PortMappingTest, MappingWhoseDeviceIsGoneFailsWithoutOpeningAnother) {
  const std::string sDev = m_env.Root() + "/dev/";
  // This link dangles as well; the third case points COM5 at it to make a chain of two.
  ASSERT_EQ(symlink((m_env.Root() + "/gone/ttyUSB0").c_str(), (sDev + "korva-ecf").c_str()), 0);
  const std::string sGone = "o dispositivo do mapeamento n\xE3o existe";
  struct stCase {
    const char* szName;
    int iPort;
    // The target as written in the link, not resolved: the log shows "ttyUSB7" for port 4 without
    // a folder.
    std::string sTarget;
    std::string sWhy;
  };
  const stCase cases[] = {
      {"an absolute name", 3, m_env.Root() + "/gone/ttyUSB0", sGone},
      {"a name beside the link", 4, "ttyUSB7", sGone},
      {"a link to a link whose device is gone", 5, sDev + "korva-ecf", sGone},
      {"a link to itself", 7, "COM7", std::strerror(ELOOP)},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    // The file name has no leading zero (COM3), while the log line pads the port to two digits
    // (COM03).
    const std::string sMapping = sDev + "COM" + std::to_string(c.iPort);
    ASSERT_EQ(symlink(c.sTarget.c_str(), sMapping.c_str()), 0);
    m_env.opened.clear();
    const stPortParams params = PortParams(c.iPort);
    EXPECT_EQ(iLinkOpen(&params), kLinkNoSuchPort);
    EXPECT_EQ(iLinkGetState(), kLinkClosed);
    EXPECT_EQ(m_env.opened, std::vector<std::string>{sMapping});
    const std::string sLine = "Porta COM0" + std::to_string(c.iPort) + " (" + sMapping + " -> " +
                              c.sTarget + ") n\xE3o aberta: " + c.sWhy + "\r\n";
    EXPECT_NE(LogText().find(sLine), std::string::npos) << LogText();
  }
  // Without a name at <root>/dev/COM<n> the port is the onboard one.
  m_env.opened.clear();
  const stPortParams params = PortParams(6);
  // The result is left unchecked, as only the path tried matters. Onboard ports count from zero,
  // so port 6 is ttyS5.
  iLinkOpen(&params);
  EXPECT_EQ(m_env.opened, std::vector<std::string>{"/dev/ttyS5"});
}

}  // namespace
}  // namespace norvane::test
