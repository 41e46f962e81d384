// Test harness for anything that talks to the printer through the link: a printer simulator
// on COM1 of a test environment with a fake clock, and the link put back to its load state
// after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame/log_file.h"
#include "link/link_api.h"
#include "sim/pty_simulator.h"
#include "support/fake_serial.h"

namespace norvane::test {

stPortParams PortParams(int iPort, int iSpeed = 9600, char cParity = 'N', int iDataBits = 8,
                        int iStopBits = 1);

// The classic building steps on the printer link: code and extension as hexadecimal fields,
// the parameters as raw fields, the transaction. Returns the transaction's result, else the
// last link error.
int SendClassic(uint16_t wCommand, uint16_t wExtension,
                const std::vector<std::string>& params = {});

// Bytes as upper-case hexadecimal pairs separated by blanks ("06 02 82").
std::string HexBytes(const std::string& sBytes);

// A reply field of the last reply as text (type 8), "" when it cannot be read.
std::string ReplyText(int iField);

// Puts a simulated printer behind a fake port: every byte the link writes reaches it at once,
// and its answer waits in the port's input. For what a pseudo-terminal cannot show (modem
// lines off, failing writes).
void ConnectFakePort(CFakeSerialPort& port, CSimPrinter& printer);

// Puts the printer link back as it is at load: closed, no limits, log closed at level 1,
// simplified flag off, empty request, sequence byte 0x81.
void ResetPrinterLink();

// The library log, at mode 1 in <root>\log\, while it lives: what the link's waits say.
class CTestLibraryLog {
 public:
  explicit CTestLibraryLog(CFakeEnv& env);
  ~CTestLibraryLog();
  CTestLibraryLog(const CTestLibraryLog&) = delete;
  CTestLibraryLog& operator=(const CTestLibraryLog&) = delete;
  bool bOpen() const { return m_bOpen; }
  // Everything written so far.
  std::string Text() const;

 private:
  CFakeEnv& m_env;
  CLogFile m_log;
  uint8_t m_bMode = 1;
  bool m_bOpen = false;
};

class CSimulatedPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Opens the printer link on the simulator's port.
  int OpenPrinter(int iSpeed = 9600);

  CSerialTestEnv m_env;
  CScopedEnv m_scoped{&m_env};
  CPrinterSimulator m_sim;
  static constexpr int kSimPort = 1;
};

}  // namespace norvane::test
