// The two-dimensional symbol reader on a fake COM2: frames released by sleep hooks at chosen
// fake times, the headers decoded, the symbols of a message joined, and the reads that end
// when the reader stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "norvane.h"
#include "operations_fixture.h"
#include "support/fake_serial.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr int kReaderPort = 2;

// A header: flag F, number N, count bit C, index bit P, data length L.
std::string Header(int iFlag, int iNumber, int iCountBit, int iIndexBit, int iLength) {
  std::string s(3, '\0');
  s[0] = static_cast<char>((iFlag << 7) | ((iNumber >> 4) & 0x7F));
  s[1] = static_cast<char>(((iNumber & 0x0F) << 4) | (iCountBit << 3) | (iIndexBit << 2) |
                           ((iLength >> 8) & 0x03));
  s[2] = static_cast<char>(iLength & 0xFF);
  return s;
}

// A whole frame of iFrameSize bytes: the header, iLength bytes of cFill, then filler.
std::string Frame(int iFrameSize, int iFlag, int iNumber, int iCountBit, int iIndexBit,
                  int iLength, char cFill) {
  std::string s = Header(iFlag, iNumber, iCountBit, iIndexBit, iLength) +
                  std::string(static_cast<size_t>(iLength), cFill);
  s.resize(static_cast<size_t>(iFrameSize), '\xFF');
  return s;
}

class SymbolReaderTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    m_env.AddFakePort(kReaderPort, m_port);
  }
  void OpenReader() { ASSERT_EQ(App().iOpenScannerPort(9600, kReaderPort, 8, 'N', 1), 0); }
  // The reader sends sBytes once the fake clock has reached llAtMs (monotonic).
  void SendAt(int64_t llAtMs, std::string sBytes) {
    m_pending.push_back({llAtMs, std::move(sBytes)});
    if (m_iHook == 0) {
      m_iHook = m_env.AddSleepHook([this] {
        for (auto it = m_pending.begin(); it != m_pending.end();) {
          if (m_env.MonotonicMs() >= it->first) {
            m_port.sInput += it->second;
            it = m_pending.erase(it);
          } else {
            ++it;
          }
        }
      });
    }
  }
  // Reads, decodes and stores one frame: the decode's result.
  int iTakeSymbol(int* piIndex = nullptr) {
    App().iReadAztecSymbol();
    int iResult = App().iDecodeSymbol(piIndex);
    if (iResult == 0) App().iUpdateOutputBuffer();
    return iResult;
  }
  const stSymbolState& State() { return App().symbols; }

  CFakeSerialPort m_port;
  std::vector<std::pair<int64_t, std::string>> m_pending;
  int m_iHook = 0;
};

TEST_F(SymbolReaderTest, HeadersAreDecodedAndTakenOnlyInOrder) {
  App().iInitializeAztecInterface();
  struct stCase {
    std::string sHeader;
    int iResult;
    int iIndex;  // what the caller's int holds after the call
    int iExpectedCount;
  };
  // 80 10 0A: F 1, N 1, L 10, index 0, one symbol expected. Then index 3 while 1 is missing,
  // numbers above 278 or of 0, and data longer than the frame's 509 bytes of room.
  const stCase cases[] = {
      {"\x80\x10\x0A", 0, 0, 1},
      {std::string("\x00\x24\x05", 3), 1, 3, 1},
      {Header(0, 279, 0, 0, 5), 1, -1, 1},
      {Header(1, 0, 1, 1, 5), 1, -1, 1},
      {Header(0, 1, 0, 1, 510), 1, -1, 1},
      {Header(1, 2, 1, 0, 509), 1, 2, 4},  // out of order, but its count is taken
      {Header(0, 1, 0, 1, 509), 0, 1, 4},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sHeader));
    std::copy(c.sHeader.begin(), c.sHeader.end(), App().symbols.abFrame);
    int iIndex = -1;
    EXPECT_EQ(App().iDecodeSymbol(&iIndex), c.iResult);
    EXPECT_EQ(iIndex, c.iIndex);
    EXPECT_EQ(State().iExpectedCount, c.iExpectedCount);
  }
  EXPECT_EQ(std::count(State().aiReceived, State().aiReceived + kSymbolSlots, 1), 2);
  EXPECT_EQ(State().aiLength[0], 10);
  EXPECT_EQ(State().aiLength[1], 509);

  // Nothing missing any more: every header is refused.
  std::fill(std::begin(App().symbols.aiReceived), std::end(App().symbols.aiReceived), 1);
  const std::string sLast = Header(0, 278, 0, 1, 5);
  std::copy(sLast.begin(), sLast.end(), App().symbols.abFrame);
  EXPECT_EQ(App().iDecodeSymbol(nullptr), 1);
}

TEST_F(SymbolReaderTest, ThreeSymbolsAreJoinedInOrder) {
  OpenReader();
  App().iInitializeAztecInterface();
  const std::string frames[] = {Frame(512, 0, 1, 0, 0, 509, 'a'), Frame(512, 0, 1, 0, 1, 509, 'b'),
                                Frame(512, 1, 2, 0, 0, 100, 'c')};
  for (const std::string& sFrame : frames) {
    EXPECT_EQ(App().iIsReadCompleted(), 0);
    m_port.sInput = sFrame;
    EXPECT_EQ(App().iIsScannerDataAvailable(), 1);
    EXPECT_NE(App().iReadAztecSymbol(), 0);  // the raw read's own result
    EXPECT_EQ(App().iDecodeSymbol(nullptr), 0);
    App().iUpdateOutputBuffer();
  }
  EXPECT_EQ(App().iIsReadCompleted(), 1);
  std::vector<unsigned char> data(kSymbolDataSize, 0xEE);
  int iCount = 0;
  EXPECT_EQ(KORVA_Get_Output_Buffer(data.data(), &iCount), 1118);
  EXPECT_EQ(iCount, 1118);
  const std::string sJoined(data.begin(), data.begin() + 1118);
  EXPECT_EQ(sJoined, std::string(509, 'a') + std::string(509, 'b') + std::string(100, 'c'));
  EXPECT_EQ(data[1118], 0xEE);
  EXPECT_EQ(App().iGetOutputBuffer(nullptr, nullptr), 1118);  // null outputs are skipped
}

TEST_F(SymbolReaderTest, PrinterTypeSetsTheFrameSize) {
  EXPECT_EQ(KORVA_Is_Read_Completed(), 1);  // right after load both counts are 0
  OpenReader();
  App().iInitializeAztecInterface();
  EXPECT_EQ(KORVA_Set_Printer_Type(2), 0);
  EXPECT_EQ(KORVA_Set_Printer_Type(3), 0);
  EXPECT_EQ(State().iFrameSize, 363);
  m_port.sInput = Frame(363, 0, 1, 0, 0, 360, 'a');
  EXPECT_EQ(iTakeSymbol(), 0);
  // Exactly 363 bytes: a read that waited for 512 would end without a frame.
  m_port.sInput = Frame(363, 1, 1, 1, 1, 5, 'b');
  EXPECT_EQ(iTakeSymbol(), 0);
  EXPECT_EQ(App().iIsReadCompleted(), 1);
  std::vector<unsigned char> data(kSymbolDataSize);
  EXPECT_EQ(App().iGetOutputBuffer(data.data(), nullptr), 365);
  EXPECT_EQ(std::string(data.begin() + 360, data.begin() + 365), "bbbbb");
  EXPECT_EQ(data[359], 'a');
}

TEST_F(SymbolReaderTest, FrameArrivingInPiecesIsJoined) {
  OpenReader();
  App().iInitializeAztecInterface();
  const std::string sFrame = Frame(512, 1, 1, 0, 0, 400, 'z');
  const int64_t llStart = m_env.MonotonicMs();
  SendAt(llStart + 2000, sFrame.substr(0, 100));
  SendAt(llStart + 5000, sFrame.substr(100, 300));
  SendAt(llStart + 9500, sFrame.substr(400));  // 4.5 s after the last piece: still in time
  EXPECT_NE(App().iReadAztecSymbol(), 0);
  EXPECT_TRUE(std::equal(sFrame.begin(), sFrame.end(), State().abFrame,
                         [](char c, uint8_t b) { return static_cast<uint8_t>(c) == b; }));
  EXPECT_EQ(App().iDecodeSymbol(nullptr), 0);
}

TEST_F(SymbolReaderTest, MorePendingThanAFrameNeverOverruns) {
  OpenReader();
  App().iInitializeAztecInterface();
  m_port.sInput = Frame(512, 1, 1, 0, 0, 509, 'q') + std::string(3000, 'r');
  EXPECT_NE(App().iReadAztecSymbol(), 0);
  EXPECT_EQ(State().abFrame[511], 'q');
  EXPECT_TRUE(std::all_of(State().abFrame + 512, State().abFrame + kSymbolFrameBufferSize,
                          [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(App().iIsScannerDataAvailable(), 0);  // the rest was purged
}

TEST_F(SymbolReaderTest, ReadsThatGetNoFrameEndWithTheLinkTimeOut) {
  OpenReader();
  struct stCase {
    const char* szName;
    std::string sSent;
    int64_t llMinMs;
    int64_t llMaxMs;
  };
  const stCase cases[] = {
      {"a reader that stops mid-frame", std::string(100, 'x'), 5000 + 1100, 5000 + 1200},
      {"a silent reader", "", 30000, 30100},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    m_port.sInput = c.sSent;
    App().SetCommandStatus(0, {});
    const int64_t llStart = m_env.MonotonicMs();
    EXPECT_EQ(App().iReadAztecSymbol(), 0);
    const int64_t llTaken = m_env.MonotonicMs() - llStart;
    EXPECT_GE(llTaken, c.llMinMs);
    EXPECT_LE(llTaken, c.llMaxMs);
    EXPECT_EQ(App().LastStatus().iLinkResult, 6);
    EXPECT_EQ(App().LastStatus().iReturnCode, 0);
    EXPECT_EQ(State().abFrame[0], 0);  // the piece read is not left behind as a frame
  }

  // With the port closed the read ends at once.
  EXPECT_EQ(App().iCloseScannerPort(), 0);
  EXPECT_EQ(App().iCloseScannerPort(), 3);
  const int64_t llStart = m_env.MonotonicMs();
  EXPECT_EQ(App().iReadAztecSymbol(), 0);
  EXPECT_EQ(m_env.MonotonicMs(), llStart);
  EXPECT_EQ(App().LastStatus().iLinkResult, 3);
}

TEST_F(SymbolReaderTest, ReaderPortOpensWithoutThePrinterAndLogsNothing) {
  LogOn();
  NewLogLines();
  EXPECT_EQ(KORVA_Open_Scanner_Port(19200, kReaderPort, 7, 'E', 2), 0);
  EXPECT_TRUE(m_port.bOpen);
  EXPECT_EQ(m_port.settings.dwBaud, 19200u);
  EXPECT_EQ(App().LastStatus().iLinkResult, 0);
  EXPECT_EQ(KORVA_Is_Scanner_Data_Available(), 0);
  m_port.sInput = "x";
  EXPECT_EQ(KORVA_Is_Scanner_Data_Available(), 1);
  EXPECT_EQ(KORVA_Close_Scanner_Port(), 0);
  EXPECT_FALSE(m_port.bOpen);
  EXPECT_EQ(NewLogLines(), std::vector<std::string>{});
  EXPECT_TRUE(m_sim.Requests().empty());

  // A port that cannot be opened: its open result as link result, and 1.
  CFakeSerialPort broken;
  broken.bOpenFails = true;
  m_env.AddFakePort(3, broken);
  EXPECT_EQ(KORVA_Open_Scanner_Port(9600, 3, 8, 'N', 1), 1);
  EXPECT_NE(App().LastStatus().iLinkResult, 0);
}

TEST_F(SymbolReaderTest, StateCallsThroughTheCInterface) {
  OpenReader();
  EXPECT_EQ(KORVA_Initialize_Aztec_Interface(), 0);
  EXPECT_EQ(State().iExpectedCount, kSymbolSlots);
  m_port.sInput = Frame(512, 1, 1, 0, 0, 3, 'k');
  EXPECT_NE(KORVA_Read_Aztec_Symbol(), 0);
  int iIndex = -1;
  EXPECT_EQ(KORVA_Decode_Symbol(&iIndex), 0);
  EXPECT_EQ(iIndex, 0);
  EXPECT_EQ(KORVA_Update_Output_Buffer(), 0);
  EXPECT_EQ(State().abFrame[3], 0);  // the frame buffer is cleared after the data is stored
  EXPECT_EQ(KORVA_Is_Read_Completed(), 1);
  m_port.sInput = Frame(512, 0, 1, 0, 1, 3, 'k');
  KORVA_Read_Aztec_Symbol();
  EXPECT_EQ(KORVA_Empty_Symbol_Read_Buffer(), 0);
  EXPECT_EQ(State().abFrame[0], 0);
  EXPECT_EQ(KORVA_Reset_Symbols_Read(), 0);
  EXPECT_EQ(KORVA_Is_Read_Completed(), 1);  // the reset changes nothing else
}

}  // namespace
}  // namespace norvane::test
