#include "link/frame_protocol.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/library_log.h"
#include "link/serial_link.h"
#include "platform/env.h"
#include "platform/serial_device.h"

namespace norvane {

namespace {

uint8_t g_bSequence = kFirstSequence;

struct stBusyLimitRow {
  uint16_t wCode;
  int iLimitIndex;  // 0 to 3: limit 1 to limit 4
};

constexpr int kLimit2 = 1;
constexpr int kLimit3 = 2;
constexpr int kLimit4 = 3;

constexpr stBusyLimitRow kBusyLimitTable[] = {
    {0x0001, kLimit3},
    {0x0502, kLimit3}, {0x0507, kLimit3}, {0x050C, kLimit3}, {0x0522, kLimit3},
    {0x0540, kLimit3}, {0x0570, kLimit3}, {0x0572, kLimit3}, {0x0585, kLimit3},
    {0x0701, kLimit3}, {0x0702, kLimit3}, {0x0754, kLimit3},
    {0x0802, kLimit3},
    {0x0903, kLimit3}, {0x0904, kLimit3}, {0x0906, kLimit3}, {0x0907, kLimit3},
    {0x0908, kLimit3}, {0x090B, kLimit3}, {0x090C, kLimit3},
    {0x0A01, kLimit3}, {0x0A03, kLimit3}, {0x0A04, kLimit3}, {0x0A05, kLimit3},
    {0x0A06, kLimit3}, {0x0A07, kLimit3}, {0x0A0A, kLimit3}, {0x0A12, kLimit3},
    {0x0A15, kLimit3}, {0x0A18, kLimit3}, {0x0A20, kLimit3}, {0x0A22, kLimit3},
    {0x0A23, kLimit3},
    {0x0E01, kLimit3}, {0x0E02, kLimit3}, {0x0E03, kLimit3}, {0x0E06, kLimit3},
    {0x0E0B, kLimit3}, {0x0E10, kLimit3}, {0x0E15, kLimit3}, {0x0E16, kLimit3},
    {0x0E17, kLimit3}, {0x0E18, kLimit3}, {0x0E1A, kLimit3}, {0x0E30, kLimit3},
    {0x0E32, kLimit3},
    {0x0910, kLimit2},
    {0x0A02, kLimit4},
};

int HexDigitValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reply field conversions.
constexpr int kTypeByte0 = 0;
constexpr int kTypeByte1 = 1;
constexpr int kTypeWord = 2;
constexpr int kTypeLong4 = 4;
constexpr int kTypeLong7 = 7;
constexpr int kTypeText = 8;
// Fields 1 to 5 are the binary words of the reply; data fields carry decimal digits.
constexpr int kLastBinaryField = 5;

// Value of a field of decimal digits; false on any other character. Accumulates unsigned so
// a long digit string wraps instead of overflowing; callers keep the low bits.
bool bDecimalValue(const uint8_t* pField, size_t nSize, uint32_t& dwValue) {
  dwValue = 0;
  for (size_t i = 0; i < nSize; ++i) {
    if (pField[i] < '0' || pField[i] > '9') return false;
    dwValue = dwValue * 10u + static_cast<uint32_t>(pField[i] - '0');
  }
  return true;
}

}  // namespace

uint16_t FrameChecksum(const uint8_t* pData, size_t nSize) {
  uint32_t dwSum = 0;
  for (size_t i = 0; i < nSize; ++i) dwSum += pData[i];
  return static_cast<uint16_t>(dwSum & 0xFFFF);
}

void FormatChecksum(uint16_t wChecksum, uint8_t abOut[4]) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int i = 0; i < 4; ++i) abOut[i] = kDigits[(wChecksum >> (12 - 4 * i)) & 0xF];
}

uint8_t NextSequenceByte() {
  g_bSequence =
      g_bSequence == kLastSequence ? kFirstSequence : static_cast<uint8_t>(g_bSequence + 1);
  return g_bSequence;
}

uint8_t CurrentSequenceByte() { return g_bSequence; }

void RestartSequence() { g_bSequence = kFirstSequence; }

int BusyLimitIndex(uint8_t bCodeHigh, uint8_t bCodeLow) {
  uint16_t wCode = static_cast<uint16_t>(bCodeHigh << 8 | bCodeLow);
  for (const stBusyLimitRow& row : kBusyLimitTable) {
    if (row.wCode == wCode) return row.iLimitIndex;
  }
  return -1;
}

// ---- Building the request ----

void CSerialLink::ResetCommand() {
  std::memset(m_abFrame, 0, sizeof m_abFrame);
  m_dwRequestLength = 0;
  m_bAckInFront = false;
  m_iFieldTotal = 0;
  m_iSecretFields = 0;
  m_bSecretUntracked = false;
}

bool CSerialLink::bAppendRequestByte(uint8_t b, bool bEscape) {
  uint8_t* pRequest = m_abFrame + 1;
  size_t nNeeded = bEscape && bNeedsEscape(b) ? 2 : 1;
  if (m_dwRequestLength + nNeeded > kBufferSize) return false;
  if (nNeeded == 2) pRequest[m_dwRequestLength++] = kEsc;
  pRequest[m_dwRequestLength++] = b;
  return true;
}

int CSerialLink::iAddField(const void* pData, int iLength, int iType, int iSeparator) {
  const bool bSecret = (iType & kFieldSecret) != 0;
  iType &= ~kFieldSecret;
  if (pData == nullptr) return kLinkNullData;
  if (iLength < 0 || iLength > kFieldTotalMax - m_iFieldTotal) return kLinkOverflow;
  m_iFieldTotal += iLength;
  const uint8_t* pBytes = static_cast<const uint8_t*>(pData);
  size_t nBefore = m_dwRequestLength;
  // A refused field leaves nothing behind: neither its bytes nor its share of the total.
  auto restore = [&](int iCode) {
    std::memset(m_abFrame + 1 + nBefore, 0, m_dwRequestLength - nBefore);
    m_dwRequestLength = nBefore;
    m_iFieldTotal -= iLength;
    return iCode;
  };
  if (iType == kFieldHex) {
    // An odd count leaves a character with no partner: not a hexadecimal byte.
    if (iLength % 2 != 0) return restore(kLinkBadHexField);
    for (int i = 0; i < iLength; i += 2) {
      int iHigh = HexDigitValue(pBytes[i]);
      int iLow = HexDigitValue(pBytes[i + 1]);
      if (iHigh < 0 || iLow < 0) return restore(kLinkBadHexField);
      if (!bAppendRequestByte(static_cast<uint8_t>(iHigh << 4 | iLow), true)) {
        return restore(kLinkOverflow);
      }
    }
  } else if (iType == kFieldRaw) {
    for (int i = 0; i < iLength; ++i) {
      if (!bAppendRequestByte(pBytes[i], true)) {
        return restore(kLinkOverflow);
      }
    }
  } else {
    return restore(kLinkFieldType);
  }
  bool bTracked = false;
  if (bSecret) {
    if (m_iSecretFields < kMaxSecretFields) {
      m_aSecret[m_iSecretFields++] = {nBefore, m_dwRequestLength - nBefore, iLength};
      bTracked = true;
    } else {
      m_bSecretUntracked = true;
    }
  }
  if (iSeparator != 0 && !bAppendRequestByte(kFs, false)) {
    if (bTracked) --m_iSecretFields;
    return restore(kLinkOverflow);
  }
  return kLinkOk;
}

// ---- The exchange ----

int CSerialLink::iTransact() {
  if (m_iState == kLinkClosed) return kLinkNotOpen;
  m_iState = kLinkInTransaction;
  const int64_t llStartMs = Env()->MonotonicMs();
  int iResult = iExchange(false);
  // Each resend follows a whole, well-formed reply to another sequence byte; a printer that
  // keeps doing that must not hold the caller forever.
  for (int iResend = 0; iResult == kLinkWrongSequence && iResend < kSequenceResends; ++iResend) {
    std::memcpy(m_abFrame + 1, m_abSaved, m_dwSavedLength);
    m_dwRequestLength = m_dwSavedLength;
    m_iFieldTotal = m_iSavedFieldTotal;
    iResult = iExchange(true);
  }
  m_iLastError = iResult;
  if (iResult == kLinkBusy) {
    m_bLateAnswerDue = true;
    m_bLateSequence = m_bFrameSequence;
  }
  if (iResult == kLinkTimeout) {
    const int64_t llWaitedMs = Env()->MonotonicMs() - llStartMs;
    LibraryLogf("Nenhuma impressora respondeu em COM%02d (%s) ap\xF3s %lld.%03lld s",
                static_cast<int>(m_shPort), m_sDevicePath.c_str(),
                static_cast<long long>(llWaitedMs / 1000), static_cast<long long>(llWaitedMs % 1000));
  }
  ResetCommand();
  m_iState = kLinkIdle;
  return kLinkOk;
}

int CSerialLink::iExchange(bool bResend) {
  std::memcpy(m_abSaved, m_abFrame + 1, m_dwRequestLength);
  m_dwSavedLength = m_dwRequestLength;
  m_iSavedFieldTotal = m_iFieldTotal;
  if (!m_pDevice) return kLinkNotOpen;
  // What the port holds before a new request was sent for an earlier one: the rest of an
  // answer the link gave up on (busy frames past the limit, the late reply) would otherwise be
  // read as this request's reply, and the next, and the next. A printer still at work on a
  // request given up on is let finish first, so that its frames are not counted as this one's.
  if (!bResend) {
    m_bRequestSent = false;
    if (m_bLateAnswerDue && !bAwaitLateAnswer()) return kLinkBusy;
    PurgePort();
  }
  if (iCheckLine() != kLinkOk) PurgePort();

  int iResult = iBuildFrame(bResend);
  if (iResult != kLinkOk) return iResult;
  iResult = iAppendChecksum();
  if (iResult != kLinkOk) return iResult;

  // A write failure ends the exchange; a write that timed out may be the line going down.
  auto writeFailure = [&](int iWrite) {
    if (iWrite == kLinkWriteTimeout) {
      int iLine = iCheckLine();
      return iLine != kLinkOk ? iLine : iWrite;
    }
    return iWrite;
  };

  // From the first byte written the printer may act on the request.
  m_bRequestSent = true;
  for (int iTry = 0; iTry < kFrameTries; ++iTry) {
    int iWrite = iWriteFrame();
    if (iWrite != kLinkOk) return writeFailure(iWrite);
    bool bAnyByte = false;
    iResult = iReadReply(bAnyByte);
    bool bTryAgain = (iResult == kLinkTimeout && !bAnyByte) || iResult == kLinkNak;
    if (!bTryAgain) break;
  }

  for (int iAttempt = 0; iAttempt < kRecoveryAttempts && iResult != kLinkOk; ++iAttempt) {
    if (iResult != kLinkTimeout && iResult != kLinkWriteTimeout && iResult != kLinkBadChecksum) {
      continue;
    }
    int iLine = iCheckLine();
    if (iLine != kLinkOk) return iLine;
    // Ask the printer for its reply again with a lone NAK.
    std::memset(m_abFrame, 0, m_dwRequestLength + 1);
    m_abFrame[1] = kNak;
    m_dwRequestLength = 1;
    m_bAckInFront = false;
    PurgePort();
    int iWrite = iWriteFrame();
    if (iWrite != kLinkOk) return writeFailure(iWrite);
    bool bAnyByte = false;
    iResult = iReadReply(bAnyByte);
  }

  if (iResult == kLinkOk && m_dwReplyLength > 0 && m_abReply[0] != m_bFrameSequence) {
    return kLinkWrongSequence;
  }
  return iResult;
}

int CSerialLink::iBuildFrame(bool bResend) {
  // STX, sequence byte, payload, ETX: the frame must stay below the buffer's size.
  if (m_dwRequestLength + 3 >= kBufferSize) return kLinkOverflow;
  uint8_t* pRequest = m_abFrame + 1;
  std::memmove(pRequest + 2, pRequest, m_dwRequestLength);
  if (!bResend) m_bFrameSequence = NextSequenceByte();
  pRequest[0] = kStx;
  pRequest[1] = m_bFrameSequence;
  m_dwRequestLength += 2;
  pRequest[m_dwRequestLength++] = kEtx;
  m_bAckInFront = false;
  return kLinkOk;
}

int CSerialLink::iAppendChecksum() {
  if (m_dwRequestLength + 4 > kBufferSize) return kLinkOverflow;
  uint8_t* pRequest = m_abFrame + 1;
  FormatChecksum(FrameChecksum(pRequest, m_dwRequestLength), pRequest + m_dwRequestLength);
  m_dwRequestLength += 4;
  return kLinkOk;
}

int CSerialLink::iWriteFrame() {
  uint8_t bFirst = m_abFrame[1];
  if (!m_bAckInFront && bFirst != kAck && bFirst != kNak) {
    m_abFrame[0] = kAck;
    m_bAckInFront = true;
  }
  const uint8_t* pFrame = m_bAckInFront ? m_abFrame : m_abFrame + 1;
  size_t nFrame = m_dwRequestLength + (m_bAckInFront ? 1 : 0);
  LogRequestDump(pFrame, nFrame);

  if (m_pDevice->TakeLineErrors()) PurgePort();
  if (iCheckLine() != kLinkOk) return kLinkLineDown;
  uint32_t dwLimitMs = static_cast<uint32_t>(m_iWriteFactor) * static_cast<uint32_t>(nFrame) +
                       kWriteWaitExtraMs;
  return iWriteBytes(pFrame, nFrame, dwLimitMs);
}

void CSerialLink::LogRequestDump(const uint8_t* pFrame, size_t nFrame) {
  const size_t nHead = (m_bAckInFront ? 1 : 0) + 2;  // [ACK] STX and the sequence byte
  const size_t nTail = 1 + 4;                         // ETX and the checksum
  const bool bFramed = nFrame >= nHead + nTail && pFrame[nHead - 2] == kStx;
  if ((m_iSecretFields == 0 && !m_bSecretUntracked) || !bFramed) {
    LogDump("LLO", pFrame, nFrame);
    return;
  }
  std::string sShown(reinterpret_cast<const char*>(pFrame), nHead);
  size_t nAt = nHead;
  const size_t nEnd = nFrame - nTail;
  char szLength[40];
  bool bHideRest = m_bSecretUntracked;
  for (int i = 0; i < m_iSecretFields && !bHideRest; ++i) {
    const size_t nFrom = nHead + m_aSecret[i].nFrom;
    if (nFrom < nAt || nFrom + m_aSecret[i].nSize > nEnd) {
      bHideRest = true;
      break;
    }
    sShown.append(reinterpret_cast<const char*>(pFrame + nAt), nFrom - nAt);
    std::snprintf(szLength, sizeof szLength, "(%d caracteres)", m_aSecret[i].iLength);
    sShown += szLength;
    nAt = nFrom + m_aSecret[i].nSize;
  }
  if (bHideRest) {
    sShown += "(campos ocultos)";
  } else {
    sShown.append(reinterpret_cast<const char*>(pFrame + nAt), nEnd - nAt);
  }
  // The checksum is a sum over the secret bytes too.
  sShown += static_cast<char>(kEtx);
  sShown += "????";
  LogDump("LLO", reinterpret_cast<const uint8_t*>(sShown.data()), sShown.size());
}

// ---- The reply ----

bool CSerialLink::bStoreReplyByte(uint8_t b) {
  // One byte stays free for the zero that follows the reply.
  if (m_dwReplyLength + 1 >= kBufferSize) return false;
  m_abReply[m_dwReplyLength++] = b;
  return true;
}

int CSerialLink::iDrainAfterNoise() {
  Env()->SleepMs(kDrainWaitMs);
  // A line that never falls silent is still left after a bounded number of bytes.
  DropInput();
  for (size_t n = 0; n < 8 * kBufferSize;) {
    int64_t nRead = m_pDevice->ReadAvailable(m_abInput, sizeof m_abInput);
    if (nRead <= 0) break;
    n += static_cast<size_t>(nRead);
  }
  PurgePort();
  return kLinkWriteTimeout;
}

// A frame that never ends cannot pass the reply buffer: what is left of it is drained.
int CSerialLink::iReplyOverflow() {
  PutOneShotBack();
  iDrainAfterNoise();
  return kLinkOverflow;
}

bool CSerialLink::bGetBusyLimit(int32_t& iLimit) {
  if (m_busy.bEnable == 0) return false;
  // The command code is the first two bytes of the saved payload, each possibly escaped.
  size_t i = 0;
  auto codeByte = [&]() -> uint8_t {
    if (i < m_dwSavedLength && m_abSaved[i] == kEsc) ++i;
    return i < m_dwSavedLength ? m_abSaved[i++] : 0;
  };
  uint8_t bHigh = codeByte();
  uint8_t bLow = codeByte();
  int iIndex = BusyLimitIndex(bHigh, bLow);
  if (iIndex >= 0 && m_busy.bOnceArmed) {
    iLimit = m_busy.iLimit[0];
    m_busy.bOnceArmed = false;
    m_busy.bOnceUsed = true;
    return true;
  }
  m_busy.bOnceUsed = false;
  if (iIndex < 0) return false;
  iLimit = m_busy.iLimit[iIndex];
  return true;
}

bool CSerialLink::bAwaitLateAnswer() {
  CEnv* pEnv = Env();
  const int64_t llStart = pEnv->MonotonicMs();
  enum { kBetweenFrames, kSequence, kInFrame, kChecksum } eState = kBetweenFrames;
  bool bLateReply = false;  // the frame being read answers the request given up on
  int iEscapeRun = 0;
  int iChecksumChars = 0;
  m_dwReplyLength = 0;
  for (size_t nRead = 0;; ++nRead) {
    const long long llWaited = static_cast<long long>(pEnv->MonotonicMs() - llStart);
    if (llWaited >= kLateAnswerWaitMs || nRead >= kLateAnswerMaxBytes) {
      LibraryLogf("Impressora ainda ocupada com o comando anterior (sequ\xEAncia 0x%02X) ap\xF3s "
                  "%lld ms: comando seguinte n\xE3o enviado (resultado do link 28)",
                  m_bLateSequence, llWaited);
      m_dwReplyLength = 0;
      return false;
    }
    uint8_t b = 0;
    if (!bReadByte(b)) {
      // The silent byte wait belongs to the time waited.
      LibraryLogf("Comando anterior (sequ\xEAncia 0x%02X): linha em sil\xEAncio ap\xF3s %lld ms, "
                  "sem a resposta atrasada",
                  m_bLateSequence, static_cast<long long>(pEnv->MonotonicMs() - llStart));
      break;
    }
    // The frames are only dumped and dropped: a frame start begins a new one wherever it comes.
    if (eState == kBetweenFrames || (eState == kInFrame && b == kStx && iEscapeRun % 2 == 0)) {
      if (b == kStx) {
        m_dwReplyLength = 0;
        bStoreReplyByte(b);
        eState = kSequence;
      }
      continue;
    }
    if (!bStoreReplyByte(b)) {
      eState = kBetweenFrames;
      continue;
    }
    if (eState == kSequence) {
      bLateReply = b == m_bLateSequence;
      iEscapeRun = 0;
      eState = kInFrame;
    } else if (eState == kInFrame) {
      const bool bEscaped = iEscapeRun % 2 == 1;
      iEscapeRun = b == kEsc ? iEscapeRun + 1 : 0;
      if (b == kEtx && !bEscaped) {
        iChecksumChars = 0;
        eState = kChecksum;
      }
    } else if (++iChecksumChars == 4) {
      LogDump("LLI", m_abReply, m_dwReplyLength);
      eState = kBetweenFrames;
      if (bLateReply) {
        LibraryLogf("Resposta atrasada do comando anterior (sequ\xEAncia 0x%02X) descartada ap\xF3s "
                    "%lld ms",
                    m_bLateSequence,
                    static_cast<long long>(pEnv->MonotonicMs() - llStart));
        break;
      }
    }
  }
  m_dwReplyLength = 0;
  m_bLateAnswerDue = false;
  return true;
}

int CSerialLink::iReadReply(bool& bAnyByte) {
  enum { kWaitAnswer = 1, kAfterAck = 2, kInFrame = 3, kChecksum = 4 };
  int32_t iLimit = 0;
  bool bLimit = bGetBusyLimit(iLimit);
  int32_t iBusyCount = 0;
  const int64_t llStartMs = Env()->MonotonicMs();
  int iState = kWaitAnswer;
  bool bBusyFrame = false;
  bool bAfterStx = false;  // the last byte stored was an STX that was not escaped
  int iEscapeRun = 0;      // escape bytes right before the current one
  int iChecksumChars = 0;
  m_dwReplyLength = 0;
  bAnyByte = false;

  for (;;) {
    uint8_t b = 0;
    if (!bReadByte(b)) {
      PutOneShotBack();
      return kLinkTimeout;
    }
    bAnyByte = true;
    switch (iState) {
      case kWaitAnswer:
        if (b == kStx) {
          bStoreReplyByte(b);
          iState = kInFrame;
          bAfterStx = true;
        } else if (b == kAck) {
          bStoreReplyByte(b);
          iState = kAfterAck;
        } else if (b == kNak) {
          bStoreReplyByte(b);
          LogDump("LLI", m_abReply, m_dwReplyLength);
          PutOneShotBack();
          return kLinkNak;
        } else {
          PutOneShotBack();
          return iDrainAfterNoise();
        }
        break;
      case kAfterAck:
        if (b != kStx) return kLinkTimeout;
        bStoreReplyByte(b);
        iState = kInFrame;
        bAfterStx = true;
        break;
      case kInFrame: {
        bool bEscaped = iEscapeRun % 2 == 1;
        iEscapeRun = b == kEsc ? iEscapeRun + 1 : 0;
        if (bAfterStx) {
          // The byte after a frame start is its sequence byte: a reply starts over from it;
          // a busy frame is only marked, its bytes are dropped when it ends.
          bAfterStx = false;
          bBusyFrame = b == kBusySequence;
          if (!bBusyFrame) m_dwReplyLength = 0;
          if (!bStoreReplyByte(b)) return iReplyOverflow();
          break;
        }
        if (!bStoreReplyByte(b)) return iReplyOverflow();
        if (b == kEtx && !bEscaped) {
          iState = kChecksum;
          iChecksumChars = 0;
        } else if (b == kStx && !bEscaped) {
          bAfterStx = true;
        }
        break;
      }
      case kChecksum:
        if (!bStoreReplyByte(b)) return iReplyOverflow();
        if (++iChecksumChars < 4) break;
        if (bBusyFrame) {
          LogDump("LLI", m_abReply, m_dwReplyLength);
          if (bLimit && iBusyCount == iLimit) return kLinkBusy;
          const int64_t llBusyMs = Env()->MonotonicMs() - llStartMs;
          if (llBusyMs >= kBusyAnswerMaxMs) {
            LibraryLogf("Impressora ocupada h\xE1 %lld ms (%d quadros de espera): resposta "
                        "abandonada (resultado do link 28)",
                        static_cast<long long>(llBusyMs), iBusyCount + 1);
            return kLinkBusy;
          }
          ++iBusyCount;
          m_dwReplyLength = 0;
          bBusyFrame = false;
          iEscapeRun = 0;
          iState = kAfterAck;
          break;
        }
        {
          // The sum covers the STX that was not kept, then every stored byte up to the ETX.
          size_t nBody = m_dwReplyLength - 4;
          uint16_t wSum = static_cast<uint16_t>(kStx + FrameChecksum(m_abReply, nBody));
          uint8_t abExpected[4];
          FormatChecksum(wSum, abExpected);
          m_abReply[m_dwReplyLength] = 0;
          if (std::memcmp(abExpected, m_abReply + nBody, 4) != 0) {
            LogDump("LLI", m_abReply, m_dwReplyLength);
            PutOneShotBack();
            return kLinkBadChecksum;
          }
          LogDump("LLI", m_abReply, m_dwReplyLength);
          return kLinkOk;
        }
    }
  }
}

// ---- Reading the reply ----

int CSerialLink::iCountReplyFields() const {
  int iCount = 0;
  int iEscapeRun = 0;
  for (size_t i = 0; i < m_dwReplyLength; ++i) {
    uint8_t b = m_abReply[i];
    if ((b == kFs || b == kEtx) && iEscapeRun % 2 == 0) ++iCount;
    iEscapeRun = b == kEsc ? iEscapeRun + 1 : 0;
  }
  return iCount;
}

int CSerialLink::iGetReplyField(void* pOutput, int* piLength, int iField, int iType,
                                size_t nCapacity) {
  int iDummy = 0;
  int& iLength = piLength != nullptr ? *piLength : iDummy;
  iLength = 0;
  if (pOutput == nullptr) return kLinkNullData;
  uint8_t* pOut = static_cast<uint8_t*>(pOutput);
  if (iField < 1 || iField > iCountReplyFields()) return kLinkFieldNumber;

  // Walk from the byte after the sequence byte to the ETX, unescaping as the wire does.
  uint8_t abField[kBufferSize];
  size_t nField = 0;
  int iCurrent = 1;
  bool bFound = false;
  for (size_t i = 1; i < m_dwReplyLength && !bFound; ++i) {
    uint8_t b = m_abReply[i];
    if (b == kEsc) {
      if (++i >= m_dwReplyLength) break;
      if (iCurrent == iField) abField[nField++] = m_abReply[i];
      continue;
    }
    if (b == kFs || b == kEtx) {
      if (iCurrent == iField) {
        bFound = true;
      } else if (b == kEtx) {
        break;
      }
      ++iCurrent;
      continue;
    }
    if (iCurrent == iField) abField[nField++] = b;
  }
  if (!bFound) {
    if (iType == kTypeText && nCapacity > 0) pOut[0] = 0;
    return kLinkFieldMissing;
  }

  if (iType == kTypeByte0 || iType == kTypeByte1) {
    if (nCapacity < 1) return kLinkFieldType;
    pOut[0] = nField > 0 ? abField[0] : 0;
    iLength = 1;
    return kLinkOk;
  }
  if (iType == kTypeWord) {
    if (nCapacity < sizeof(uint16_t)) return kLinkFieldType;
    uint16_t wValue = 0;
    bool bValid = true;
    if (iField <= kLastBinaryField) {
      bValid = nField >= 2;
      if (bValid) wValue = static_cast<uint16_t>(abField[0] << 8 | abField[1]);
    } else {
      uint32_t dwValue = 0;
      bValid = bDecimalValue(abField, nField, dwValue);
      if (bValid) wValue = static_cast<uint16_t>(dwValue);
    }
    std::memcpy(pOut, &wValue, sizeof wValue);
    if (!bValid) return kLinkFieldType;
    iLength = sizeof wValue;
    return kLinkOk;
  }
  if (iType >= kTypeLong4 && iType <= kTypeLong7) {
    if (nCapacity < sizeof(int32_t)) return kLinkFieldType;
    uint32_t dwValue = 0;
    bool bValid = bDecimalValue(abField, nField, dwValue);
    int32_t iValue = bValid ? static_cast<int32_t>(dwValue) : 0;
    std::memcpy(pOut, &iValue, sizeof iValue);
    if (!bValid) return kLinkFieldType;
    iLength = sizeof iValue;
    return kLinkOk;
  }
  if (iType == kTypeText) {
    if (nCapacity < 1) return kLinkFieldType;
    size_t nCopy = std::min(nField, nCapacity - 1);
    std::memcpy(pOut, abField, nCopy);
    pOut[nCopy] = 0;
    iLength = static_cast<int>(nCopy);
    return kLinkOk;
  }
  return kLinkFieldType;
}

void CSerialLink::SetBusyLimits(uint8_t bEnable, int32_t iLimit1, int32_t iLimit2,
                                int32_t iLimit3, int32_t iLimit4) {
  m_busy.bEnable = bEnable;
  m_busy.iLimit[0] = iLimit1;
  m_busy.iLimit[1] = iLimit2;
  m_busy.iLimit[2] = iLimit3;
  m_busy.iLimit[3] = iLimit4;
}

}  // namespace norvane
