// A serial device as the link sees it: line settings, byte reads and writes, modem lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace norvane {

struct stSerialLineSettings {
  uint32_t dwBaud = 9600;
  char cParity = 'n';  // n, e, o, m, s
  int iDataBits = 8;
  int iStopBits = 1;   // 1 or 2
};

class CSerialDevice {
 public:
  virtual ~CSerialDevice() = default;
  virtual bool Configure(const stSerialLineSettings& settings) = 0;
  // Bytes written, or -1.
  virtual int64_t Write(const uint8_t* pData, size_t nSize) = 0;
  // Reads what is available without waiting: bytes read, 0 when none, -1 on error.
  virtual int64_t ReadAvailable(uint8_t* pData, size_t nSize) = 0;
  // Waits at most iTimeoutMs of real time for input to arrive; true when some is there.
  virtual bool WaitReadable(int iTimeoutMs) = 0;
  // CTS and DSR; a device without modem lines reports both on.
  virtual bool ModemLines(bool& bCts, bool& bDsr) = 0;
  virtual void Purge() = 0;
  virtual void Close() = 0;
};

// The POSIX serial device (termios, raw mode); null when the path cannot be opened.
std::unique_ptr<CSerialDevice> OpenPosixSerialDevice(const std::string& sHostPath);

// COM<n> is <root>/dev/COM<n> when that exists, else /dev/ttyS<n-1>.
std::string SerialDevicePath(int iPort);

}  // namespace norvane
