// A serial line under the test's control (modem lines that can be switched off, failing
// writes, line errors, a device that will not open), and the test environment that hands it
// to the library as COM<n>. The same environment lets a printer simulator on a
// pseudo-terminal answer before the fake clock moves on: the waits of every device it opens
// run on the fake clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/serial_device.h"
#include "support/fake_env.h"

namespace norvane::test {

// The line and what is on its far end. The test sets the fields; the device the library
// opens works on them.
struct CFakeSerialPort {
  // What the line does.
  bool bCts = true;
  bool bDsr = true;
  bool bModemStatusFails = false;
  bool bOpenFails = false;       // the device exists but cannot be opened
  bool bConfigureFails = false;
  bool bLineErrors = false;      // reported once, at the next check
  bool bWriteStalls = false;     // every write stays pending
  size_t nTakeAtMost = 0;        // bytes a write takes at most (0: all it is given)
  int64_t llFailWriteAt = -1;    // index (in sOutput) of a byte whose write fails

  // Traffic.
  std::string sInput;   // bytes waiting for the library
  std::string sOutput;  // every byte the library wrote
  // The far end: gets the bytes the library writes, with the line speed, and may answer.
  std::function<void(const uint8_t* pData, size_t nSize, uint32_t dwBaud, std::string& sAnswer)>
      printer;

  // What the library did to the device.
  bool bOpen = false;
  stSerialLineSettings settings;
  bool bConfigured = false;
  int iOpens = 0;
  int iCloses = 0;
  int iPurges = 0;
  int iWrites = 0;  // writes that took bytes
};

// A device over a CFakeSerialPort (the port must outlive it).
std::unique_ptr<CSerialDevice> OpenFakeSerialDevice(CFakeSerialPort& port);

class CSerialTestEnv : public CFakeEnv {
 public:
  // COM<n> opens the fake port: <root>/dev/COM<n> is created so the port maps there.
  void AddFakePort(int iPort, CFakeSerialPort& port);
  // Runs before the fake clock moves on every sleep of the library, and before a device's
  // wait lets it move; returns its id.
  int AddSleepHook(std::function<void()> hook);
  void RemoveSleepHook(int iId);
  void RunSleepHooks();

  std::unique_ptr<CSerialDevice> OpenSerial(const std::string& sPath) override;
  void SleepMs(uint32_t dwMs) override;

 private:
  std::map<std::string, CFakeSerialPort*> m_ports;  // by host path
  std::map<int, std::function<void()>> m_hooks;
  int m_iNextHook = 1;
};

}  // namespace norvane::test
