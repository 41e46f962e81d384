#include "support/fake_serial.h"

#include <algorithm>
#include <cstring>

namespace norvane::test {

namespace {

// A device's wait under the test environment: the far end settles first (the sleep hooks) and
// whatever it answered is there at once; when nothing is ready the whole time passes on the
// fake clock, as a sleep of the library would.
bool WaitOnFakeClock(const std::function<bool()>& bReady, int iTimeoutMs) {
  if (bReady()) return true;
  if (iTimeoutMs <= 0) return false;
  auto* pEnv = dynamic_cast<CSerialTestEnv*>(Env());
  if (pEnv != nullptr) {
    pEnv->RunSleepHooks();
    if (bReady()) return true;
  }
  Env()->SleepMs(static_cast<uint32_t>(iTimeoutMs));
  return bReady();
}

// A device of the host (a pseudo-terminal) whose waits run on the fake clock.
class CFakeClockDevice : public CSerialDevice {
 public:
  explicit CFakeClockDevice(std::unique_ptr<CSerialDevice> pDevice) : m_pDevice(std::move(pDevice)) {}
  bool Configure(const stSerialLineSettings& settings) override {
    return m_pDevice->Configure(settings);
  }
  int64_t Write(const uint8_t* pData, size_t nSize) override { return m_pDevice->Write(pData, nSize); }
  int64_t ReadAvailable(uint8_t* pData, size_t nSize) override {
    return m_pDevice->ReadAvailable(pData, nSize);
  }
  bool WaitReadable(int iTimeoutMs) override {
    return WaitOnFakeClock([this] { return m_pDevice->WaitReadable(0); }, iTimeoutMs);
  }
  bool WaitWritable(int iTimeoutMs) override {
    return WaitOnFakeClock([this] { return m_pDevice->WaitWritable(0); }, iTimeoutMs);
  }
  bool TakeLineErrors() override { return m_pDevice->TakeLineErrors(); }
  bool ModemLines(bool& bCts, bool& bDsr) override { return m_pDevice->ModemLines(bCts, bDsr); }
  bool Purge() override { return m_pDevice->Purge(); }
  void Close() override { m_pDevice->Close(); }

 private:
  std::unique_ptr<CSerialDevice> m_pDevice;
};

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
    const int64_t llAt = static_cast<int64_t>(m_port.sOutput.size());
    if (m_port.llFailWriteAt == llAt) {
      m_port.llFailWriteAt = -1;
      return -1;
    }
    if (m_port.bWriteStalls) return 0;
    if (m_port.nTakeAtMost > 0) nSize = std::min(nSize, m_port.nTakeAtMost);
    // A byte that is to fail ends the block in front of it, so that it is met on its own.
    if (m_port.llFailWriteAt > llAt && m_port.llFailWriteAt < llAt + static_cast<int64_t>(nSize)) {
      nSize = static_cast<size_t>(m_port.llFailWriteAt - llAt);
    }
    // The far end gets the bytes one after another, as the line carries them.
    for (size_t i = 0; i < nSize; ++i) {
      m_port.sOutput.push_back(static_cast<char>(pData[i]));
      if (m_port.printer) {
        std::string sAnswer;
        m_port.printer(pData + i, 1, m_port.settings.dwBaud, sAnswer);
        m_port.sInput += sAnswer;
      }
    }
    ++m_port.iWrites;
    return static_cast<int64_t>(nSize);
  }

  int64_t ReadAvailable(uint8_t* pData, size_t nSize) override {
    size_t n = std::min(nSize, m_port.sInput.size());
    std::memcpy(pData, m_port.sInput.data(), n);
    m_port.sInput.erase(0, n);
    return static_cast<int64_t>(n);
  }

  bool WaitReadable(int iTimeoutMs) override {
    return WaitOnFakeClock([this] { return !m_port.sInput.empty(); }, iTimeoutMs);
  }
  bool WaitWritable(int iTimeoutMs) override {
    return WaitOnFakeClock([this] { return !m_port.bWriteStalls; }, iTimeoutMs);
  }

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
  auto pDevice = CFakeEnv::OpenSerial(sPath);
  if (!pDevice) return nullptr;
  return std::make_unique<CFakeClockDevice>(std::move(pDevice));
}

void CSerialTestEnv::RunSleepHooks() {
  for (auto& [iId, hook] : m_hooks) hook();
}

void CSerialTestEnv::SleepMs(uint32_t dwMs) {
  RunSleepHooks();
  CFakeEnv::SleepMs(dwMs);
}

}  // namespace norvane::test
