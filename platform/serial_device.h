// A serial device as the link sees it: line settings, block reads and writes, modem lines.
// Reads and writes never block; the two waits block on the device itself (poll on the
// descriptor) until it is ready or the time given has passed, so an idle wait costs no
// processor time. The link measures its time limits on the platform clock around them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace norvane {

struct stSerialLineSettings {
  uint32_t dwBaud = 9600;
  char cParity = 'n';  // n, e, o
  int iDataBits = 8;
  int iStopBits = 1;   // 1 or 2
  // DTR raised while the port is open (the printer's handshake); RTS is always dropped.
  bool bHandshake = true;
};

class CSerialDevice {
 public:
  virtual ~CSerialDevice() = default;
  virtual bool Configure(const stSerialLineSettings& settings) = 0;
  // Bytes taken by the device, 0 when it cannot take any right now (the write is pending),
  // -1 when the write failed.
  virtual int64_t Write(const uint8_t* pData, size_t nSize) = 0;
  // Reads what is available without waiting: bytes read, 0 when none, -1 on error.
  virtual int64_t ReadAvailable(uint8_t* pData, size_t nSize) = 0;
  // Waits at most iTimeoutMs for input to arrive; true when some is there (or a read would
  // report an error at once). With 0 it only tells whether input is waiting.
  virtual bool WaitReadable(int iTimeoutMs) = 0;
  // Waits at most iTimeoutMs until the device takes more bytes; true when it would.
  virtual bool WaitWritable(int iTimeoutMs) = 0;
  // True when line errors (framing, parity, overrun, break) happened since the last call.
  virtual bool TakeLineErrors() = 0;
  // CTS and DSR; a device without modem lines reports both on. False when they cannot be read.
  virtual bool ModemLines(bool& bCts, bool& bDsr) = 0;
  // Drops everything queued in both directions.
  virtual bool Purge() = 0;
  virtual void Close() = 0;
};

// The POSIX serial device (termios, raw mode), locked against a second opener; null when the
// path cannot be opened or is already open.
std::unique_ptr<CSerialDevice> OpenPosixSerialDevice(const std::string& sHostPath);

// COM<n> is <root>/dev/COM<n> whenever that name exists (a link whose device is gone
// included: the port then has no device), else /dev/ttyS<n-1>.
std::string SerialDevicePath(int iPort);

// What the link at sPath names, as written in it; "" when sPath is no link.
std::string SerialLinkTarget(const std::string& sPath);

}  // namespace norvane
