/*
 * Drives the shared printer link for tests and puts it back between them. Requests, limits, log
 * and sequence byte all live in that one link, so whatever a test leaves there reaches the next
 * unless ResetPrinterLink runs. The fixture resets, starts the simulator and leaves opening the
 * port to the test; teardown resets again, which closes the link while the simulated line still
 * exists, and only then stops the simulator.
 */
#include "sim/link_harness.h"

#include <cstdio>

#include "frame/library_log.h"
#include "link/frame_protocol.h"
#include "support/fake_env.h"

namespace norvane::test {

stPortParams PortParams(int iPort, int iSpeed, char cParity, int iDataBits, int iStopBits) {
  stPortParams params;
  params.shPort = static_cast<int16_t>(iPort);
  params.iSpeed = iSpeed;
  params.wParity = static_cast<uint16_t>(cParity);
  params.wDataBits = static_cast<uint16_t>(iDataBits);
  params.wStopBits = static_cast<uint16_t>(iStopBits);
  return params;
}

int SendClassic(uint16_t wCommand, uint16_t wExtension, const std::vector<std::string>& params) {
  char szCode[8];
  char szExtension[8];
  std::snprintf(szCode, sizeof szCode, "%04X", wCommand);
  std::snprintf(szExtension, sizeof szExtension, "%04X", wExtension);
  LinkResetCommand();
  iLinkAddField(szCode, 4, kFieldHex, 1);
  // The last argument is 1 while another field follows and 0 on the final one. With two parameters
  // the flags after the code run 1, 1, 0; with none, the extension itself ends the request.
  iLinkAddField(szExtension, 4, kFieldHex, params.empty() ? 0 : 1);
  for (size_t i = 0; i < params.size(); ++i) {
    iLinkAddField(params[i].data(), static_cast<int>(params[i].size()), kFieldRaw,
                  i + 1 < params.size() ? 1 : 0);
  }
  int iResult = iLinkTransact();
  return iResult != kLinkOk ? iResult : iLinkGetLastError();
}

CTestLibraryLog::CTestLibraryLog(CFakeEnv& env) : m_env(env) {
  MakeFolders(m_env.Host("\\log\\"));
  m_bOpen = m_log.bOpen("\\log\\");
  // The library log keeps pointers to these two members, so the destructor must detach them before
  // they are destroyed.
  if (m_bOpen) SetLibraryLog(&m_log, &m_bMode);
}

CTestLibraryLog::~CTestLibraryLog() {
  if (m_bOpen) SetLibraryLog(nullptr, nullptr);
}

std::string CTestLibraryLog::Text() const { return ReadFileBytes(m_env.Host(m_log.DayFilePath())); }

std::string HexBytes(const std::string& sBytes) {
  std::string sHex;
  char szByte[4];
  for (char c : sBytes) {
    // Without the cast a byte such as 0x82 could be sign-extended and print as FFFFFF82, which
    // does not fit the buffer.
    std::snprintf(szByte, sizeof szByte, "%02X", static_cast<uint8_t>(c));
    if (!sHex.empty()) sHex += ' ';
    sHex += szByte;
  }
  return sHex;
}

std::string ReplyText(int iField) {
  char szText[CSerialLink::kBufferSize];
  int iLength = 0;
  if (iLinkGetReplyField(szText, &iLength, iField, 8, sizeof szText) != kLinkOk) return "";
  return std::string(szText, static_cast<size_t>(iLength));
}

void ConnectFakePort(CFakeSerialPort& port, CSimPrinter& printer) {
  port.printer = [&printer](const uint8_t* pData, size_t nSize, uint32_t dwBaud,
                            std::string& sAnswer) { printer.Feed(pData, nSize, dwBaud, sAnswer); };
}

void ResetPrinterLink() {
  iLinkClose();
  LinkResetCommand();
  PrinterLink().ResetBusyLimits();
  SetLinkSimplifiedConfig(0);
  PrinterLink().Log().Close();
  SetLinkLog(nullptr, 1);
  RestartSequence();
}

void CSimulatedPrinterTest::SetUp() {
  ResetPrinterLink();
  ASSERT_TRUE(m_sim.Start(m_env, kSimPort)) << m_sim.Error();
}

void CSimulatedPrinterTest::TearDown() {
  ResetPrinterLink();
  m_sim.Stop();
}

int CSimulatedPrinterTest::OpenPrinter(int iSpeed) {
  stPortParams params = PortParams(kSimPort, iSpeed);
  return iLinkOpen(&params);
}

}  // namespace norvane::test
