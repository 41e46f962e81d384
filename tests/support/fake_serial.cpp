#include "support/fake_serial.h"

#include <algorithm>
#include <cstring>

namespace norvane::test {

namespace {

class CFakeSerialDevice : public CSerialDevice {
 public:
  explicit CFakeSerialDevice(CFakeSerialPort& port) : m_port(port) {
    m_port.bOpen = true;
    ++m_port.iOpens;
  }
  ~CFakeSerialDevice() override { Close(); }

  bool Configure(const stSerialLineSettings& settings) override {
    if (m_port.bConfigureFails) return false;
    m_port.settings = settings;
    m_port.bConfigured = true;
    return true;
  }

  int64_t Write(const uint8_t* pData, size_t nSize) override {
    if (nSize == 0) return 0;
    if (m_port.llFailWriteAt == static_cast<int64_t>(m_port.sOutput.size())) {
      m_port.llFailWriteAt = -1;
      return -1;
    }
    if (m_port.bWriteStalls) return 0;
    // One byte per call, so a failure can hit any single byte.
    m_port.sOutput.push_back(static_cast<char>(pData[0]));
    if (m_port.printer) {
      std::string sAnswer;
      m_port.printer(pData, 1, m_port.settings.dwBaud, sAnswer);
      m_port.sInput += sAnswer;
    }
    return 1;
  }

  int64_t ReadAvailable(uint8_t* pData, size_t nSize) override {
    size_t n = std::min(nSize, m_port.sInput.size());
    std::memcpy(pData, m_port.sInput.data(), n);
    m_port.sInput.erase(0, n);
    return static_cast<int64_t>(n);
  }

  bool WaitReadable(int) override { return !m_port.sInput.empty(); }

  bool TakeLineErrors() override {
    bool bErrors = m_port.bLineErrors;
    m_port.bLineErrors = false;
    return bErrors;
  }

  bool ModemLines(bool& bCts, bool& bDsr) override {
    if (m_port.bModemStatusFails) return false;
    bCts = m_port.bCts;
    bDsr = m_port.bDsr;
    return true;
  }

  bool Purge() override {
    m_port.sInput.clear();
    ++m_port.iPurges;
    return true;
  }

  void Close() override {
    if (!m_bClosed) {
      m_bClosed = true;
      m_port.bOpen = false;
      ++m_port.iCloses;
    }
  }

 private:
  CFakeSerialPort& m_port;
  bool m_bClosed = false;
};

}  // namespace

std::unique_ptr<CSerialDevice> OpenFakeSerialDevice(CFakeSerialPort& port) {
  // Not shared, like the real device.
  if (port.bOpenFails || port.bOpen) return nullptr;
  return std::make_unique<CFakeSerialDevice>(port);
}

void CSerialTestEnv::AddFakePort(int iPort, CFakeSerialPort& port) {
  std::string sPath = Root() + "/dev/COM" + std::to_string(iPort);
  WriteFileBytes(sPath, "");
  m_ports[sPath] = &port;
}

int CSerialTestEnv::AddSleepHook(std::function<void()> hook) {
  int iId = m_iNextHook++;
  m_hooks[iId] = std::move(hook);
  return iId;
}

void CSerialTestEnv::RemoveSleepHook(int iId) { m_hooks.erase(iId); }

std::unique_ptr<CSerialDevice> CSerialTestEnv::OpenSerial(const std::string& sPath) {
  auto it = m_ports.find(sPath);
  if (it != m_ports.end()) return OpenFakeSerialDevice(*it->second);
  return CFakeEnv::OpenSerial(sPath);
}

void CSerialTestEnv::SleepMs(uint32_t dwMs) {
  for (auto& [iId, hook] : m_hooks) hook();
  CFakeEnv::SleepMs(dwMs);
}

}  // namespace norvane::test
