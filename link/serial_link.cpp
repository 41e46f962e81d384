#include "link/serial_link.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frame/library_log.h"
#include "platform/env.h"
#include "platform/serial_device.h"

namespace norvane {

namespace {

struct stSpeedRow {
  int32_t iSpeed;
  int iWriteFactor;  // milliseconds per byte allowed to a frame write
};

constexpr stSpeedRow kSpeeds[] = {
    {1200, 25}, {2400, 20}, {4800, 14}, {9600, 10},
    {19200, 10}, {38400, 10}, {57600, 10}, {115200, 10},
};

// Parity letter to the device's form; 0 when the letter is unknown.
char ParityFromLetter(uint16_t wLetter) {
  switch (wLetter) {
    case 'p': case 'P': case 'e': case 'E': return 'e';
    case 'i': case 'I': case 'o': case 'O': return 'o';
    case 'n': case 'N': return 'n';
    default: return 0;
  }
}

}  // namespace

CSerialLink::CSerialLink() {
  std::memset(m_abFrame, 0, sizeof m_abFrame);
  std::memset(m_abReply, 0, sizeof m_abReply);
  std::memset(m_abSaved, 0, sizeof m_abSaved);
}

// Closed, not only purged: a library loaded again must be able to open the port again.
CSerialLink::~CSerialLink() {
  if (m_pDevice) {
    m_pDevice->Purge();
    m_pDevice->Close();
  }
}

void CSerialLink::SetLog(const char* szFolder, uint8_t bLevel) {
  m_bLogLevel = bLevel;
  if (szFolder != nullptr) m_log.bOpen(szFolder);
}

void CSerialLink::LogDump(const char* szTitle, const uint8_t* pData, size_t nSize) {
  m_log.WriteHexDump(szTitle, pData, nSize, m_bLogLevel);
}

int CSerialLink::iOpen(const stPortParams& params) {
  char szLine[80];
  std::snprintf(szLine, sizeof szLine, "Trying Connect COM%02d - BAUD:%d bps",
                static_cast<int>(params.shPort), static_cast<int>(params.iSpeed));
  m_log.iWriteLine(szLine, m_bLogLevel);
  if (m_iState == kLinkIdle) return kLinkAlreadyOpen;
  if (params.shPort <= 0 || params.shPort >= 256) return kLinkNoSuchPort;

  std::string sPath = SerialDevicePath(params.shPort);
  errno = 0;
  m_pDevice = Env()->OpenSerial(sPath);
  if (!m_pDevice) {
    const int iErrno = errno;
    const bool bExists = Env()->Exists(sPath);
    const std::string sTarget = bExists ? std::string() : SerialLinkTarget(sPath);
    if (!sTarget.empty()) {
      // A mapping that leads nowhere, most often an adapter unplugged: the port has no device.
      LibraryLogf("Porta COM%02d (%s -> %s) n\xE3o aberta: %s", static_cast<int>(params.shPort),
                  sPath.c_str(), sTarget.c_str(),
                  iErrno == ENOENT || iErrno == 0 ? "o dispositivo do mapeamento n\xE3o existe"
                                                  : std::strerror(iErrno));
      return kLinkNoSuchPort;
    }
    // The device's own answer (no permission, no such device, held by another program) is
    // what a caller needs to mend it.
    LibraryLogf("Porta COM%02d (%s) n\xE3o aberta: %s", static_cast<int>(params.shPort),
                sPath.c_str(),
                iErrno != 0 ? std::strerror(iErrno)
                            : (bExists ? "o dispositivo recusou a abertura" : "dispositivo inexistente"));
    return bExists ? kLinkOpenFailed : kLinkNoSuchPort;
  }
  m_shPort = params.shPort;
  m_sDevicePath = sPath;
  // The driver's buffer sizes and read time-outs have no counterpart here: the link bounds
  // every wait itself.

  stSerialLineSettings settings;
  settings.cParity = ParityFromLetter(params.wParity);
  int iResult = kLinkOk;
  const stSpeedRow* pSpeed = std::find_if(std::begin(kSpeeds), std::end(kSpeeds),
                                          [&](const stSpeedRow& row) {
                                            return row.iSpeed == params.iSpeed;
                                          });
  if (settings.cParity == 0) {
    iResult = kLinkBadParity;
  } else if (params.wDataBits != 7 && params.wDataBits != 8) {
    iResult = kLinkBadDataBits;
  } else if (params.wStopBits != 1 && params.wStopBits != 2) {
    iResult = kLinkBadStopBits;
  } else if (pSpeed == std::end(kSpeeds)) {
    iResult = kLinkBadSpeed;
  }
  if (iResult != kLinkOk) {
    ClosePort();
    return iResult;
  }
  m_iWriteFactor = pSpeed->iWriteFactor;
  settings.dwBaud = static_cast<uint32_t>(params.iSpeed);
  settings.iDataBits = params.wDataBits;
  settings.iStopBits = params.wStopBits;
  settings.bHandshake = m_bSimplified == 0;
  errno = 0;
  if (!m_pDevice->Configure(settings)) {
    const int iErrno = errno;
    LibraryLogf("Porta COM%02d (%s): configura\xE7\xE3o da linha recusada: %s",
                static_cast<int>(params.shPort), sPath.c_str(),
                iErrno != 0 ? std::strerror(iErrno) : "sem motivo informado");
    ClosePort();
    return kLinkLineSettings;
  }
  m_iState = kLinkIdle;
  ++m_dwPortSession;
  return kLinkOk;
}

void CSerialLink::ClosePort() {
  DropInput();
  if (m_pDevice) {
    m_pDevice->Purge();
    m_pDevice->Close();
    m_pDevice.reset();
  }
  m_iState = kLinkClosed;
  ++m_dwPortSession;
}

void CSerialLink::PurgePort() {
  DropInput();
  if (m_pDevice) m_pDevice->Purge();
}

int CSerialLink::iClose() {
  if (m_iState == kLinkClosed) return kLinkNotOpen;
  ClosePort();
  return kLinkOk;
}

int CSerialLink::iCheckLine() {
  // Without a port there is nothing to watch: the event mask cannot be set.
  if (!m_pDevice) return kLinkEventMask;
  if (m_pDevice->TakeLineErrors()) PurgePort();
  bool bCts = false;
  bool bDsr = false;
  if (!m_pDevice->ModemLines(bCts, bDsr)) return kLinkModemStatus;
  if (m_bSimplified != 0 || bCts || bDsr) return kLinkOk;
  return kLinkLineDown;
}

bool CSerialLink::bHasInput() {
  if (!m_pDevice) return false;
  if (m_pDevice->TakeLineErrors()) return false;
  return m_nInputStart < m_nInputEnd || m_pDevice->WaitReadable(0);
}

int CSerialLink::iReadRaw(uint8_t* pBuffer, size_t nCapacity, int* piLength) {
  if (piLength != nullptr) *piLength = 0;
  if (pBuffer == nullptr) nCapacity = 0;
  if (bHasInput()) {
    Env()->SleepMs(kRawReadWaitMs);
    size_t nMax = std::min(nCapacity, kBufferSize);
    size_t nRead = std::min(nMax, m_nInputEnd - m_nInputStart);
    std::memcpy(pBuffer, m_abInput + m_nInputStart, nRead);
    m_nInputStart += nRead;
    while (nRead < nMax) {
      int64_t n = m_pDevice->ReadAvailable(pBuffer + nRead, nMax - nRead);
      if (n <= 0) break;
      nRead += static_cast<size_t>(n);
    }
    if (piLength != nullptr) *piLength = static_cast<int>(nRead);
    LogDump("LLI", pBuffer, nRead);
  }
  DropInput();
  return m_pDevice && m_pDevice->Purge() ? 1 : 0;
}

bool CSerialLink::bReadByte(uint8_t& b) {
  if (m_nInputStart < m_nInputEnd) {
    b = m_abInput[m_nInputStart++];
    return true;
  }
  CEnv* pEnv = Env();
  const int64_t llStart = pEnv->MonotonicMs();
  bool bPause = false;
  for (;;) {
    int64_t n = m_pDevice->ReadAvailable(m_abInput, sizeof m_abInput);
    if (n > 0) {
      m_nInputStart = 1;
      m_nInputEnd = static_cast<size_t>(n);
      b = m_abInput[0];
      return true;
    }
    const int64_t llWaited = pEnv->MonotonicMs() - llStart;
    if (llWaited >= kByteWaitMs) return false;
    const uint32_t dwLeft = static_cast<uint32_t>(kByteWaitMs - llWaited);
    if (n < 0 || bPause) {
      // A failed read within the wait is simply tried again.
      pEnv->SleepMs(std::min(kRetryPauseMs, dwLeft));
      bPause = false;
      continue;
    }
    const int64_t llBefore = pEnv->MonotonicMs();
    // Ready with nothing to read, or back at once without waiting: pause before the next try.
    bPause = m_pDevice->WaitReadable(static_cast<int>(dwLeft)) || pEnv->MonotonicMs() == llBefore;
  }
}

int CSerialLink::iWriteBytes(const uint8_t* pData, size_t nSize, uint32_t dwStallMs) {
  CEnv* pEnv = Env();
  int iMark = kLinkOk;
  const int64_t llStart = pEnv->MonotonicMs();
  const int64_t llFrameLimitMs = static_cast<int64_t>(dwStallMs) * static_cast<int64_t>(nSize);
  int64_t llProgress = llStart;  // when the device last took a byte
  bool bPause = false;
  size_t nDone = 0;
  while (nDone < nSize) {
    const int64_t n = m_pDevice->Write(pData + nDone, nSize - nDone);
    const int64_t llNow = pEnv->MonotonicMs();
    if (n != 0) {
      // A byte the device refuses is lost; the rest of the frame still goes out.
      if (n < 0) iMark = kLinkWriteFailed;
      nDone += n < 0 ? 1 : static_cast<size_t>(n);
      llProgress = llNow;
      continue;
    }
    const int64_t llStalled = llNow - llProgress;
    const int64_t llTotal = llNow - llStart;
    // A device that cannot take a byte in time will not take the rest either.
    if (llStalled >= dwStallMs || llTotal >= llFrameLimitMs) return kLinkWriteTimeout;
    const int64_t llLeft = std::min<int64_t>(dwStallMs - llStalled, llFrameLimitMs - llTotal);
    if (bPause) {
      pEnv->SleepMs(static_cast<uint32_t>(std::min<int64_t>(kRetryPauseMs, llLeft)));
      bPause = false;
      continue;
    }
    bPause = m_pDevice->WaitWritable(static_cast<int>(llLeft)) || pEnv->MonotonicMs() == llNow;
  }
  return iMark;
}

}  // namespace norvane
