// One serial connection to the printer (or to the symbol reader): the port with its line
// settings, the link's own frame log, and the request and reply state of the frame protocol.
// Time limits are measured on the platform clock (Env()); the waits themselves block on the
// device until it is ready, so a fake device never waits for real.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "frame/log_file.h"

namespace norvane {

class CSerialDevice;

// Link error codes: kept as the last link error or returned directly, passed on unchanged.
enum : int {
  kLinkOk = 0,
  kLinkAlreadyOpen = 1,
  kLinkOpenFailed = 2,       // also, inside: a byte wait that failed, retried
  kLinkNotOpen = 3,
  kLinkNoSuchPort = 4,
  kLinkBadSpeed = 5,
  kLinkTimeout = 6,          // no byte within the byte wait, or no STX after the printer's ACK
  kLinkWriteFailed = 7,
  kLinkLineDown = 8,         // CTS and DSR both off: printer off or cable out
  kLinkOverflow = 9,
  kLinkBadHexField = 10,
  kLinkFieldNumber = 11,
  kLinkFieldMissing = 12,
  kLinkFieldType = 13,
  kLinkNullData = 14,
  kLinkWaitAbnormal = 15,    // inside: retried
  kLinkBufferSizes = 16,
  kLinkBadParity = 17,
  kLinkBadDataBits = 18,
  kLinkBadStopBits = 19,
  kLinkLineSettings = 20,
  kLinkTimeouts = 21,
  kLinkWriteTimeout = 22,    // a write that did not complete, or an answer none of STX, ACK, NAK
  kLinkReadFailed = 23,      // inside: retried
  kLinkNak = 24,
  kLinkEventMask = 25,
  kLinkModemStatus = 26,
  kLinkBadChecksum = 27,
  kLinkBusy = 28,            // more busy frames than the limit allows
  kLinkWrongSequence = 29,   // the reply answers another sequence byte
};

// What a link result means, as the library log says it; "resultado desconhecido" outside 0-29.
const char* LinkResultText(int iLinkResult);

// Link states.
enum : int { kLinkClosed = 0, kLinkIdle = 1, kLinkInTransaction = 2 };

// Field types of CSerialLink::iAddField. kFieldSecret, added to a type, keeps the field's
// bytes out of the frame dump: it shows the field's length instead.
enum : int { kFieldHex = 1, kFieldRaw = 2, kFieldSecret = 0x100 };

// Opening parameters, laid out as the callers pass them.
#pragma pack(push, 1)
struct stPortParams {
  int16_t shPort = 0;      // 1 to 255
  int32_t iSpeed = 0;      // bits per second
  uint16_t wParity = 0;    // parity letter
  uint16_t wDataBits = 0;  // 7 or 8
  uint16_t wStopBits = 0;  // 1 or 2
};
#pragma pack(pop)
static_assert(sizeof(stPortParams) == 12);

// How many busy frames a reply may bring, per command class, and the one-shot use of limit 1.
struct stBusyLimits {
  uint8_t bEnable = 0;
  int32_t iLimit[4] = {0, 0, 0, 0};  // limit 1 to limit 4
  bool bOnceArmed = false;
  bool bOnceUsed = false;  // the command in progress consumed the one-shot
};

class CSerialLink {
 public:
  static constexpr size_t kBufferSize = 8192;
  static constexpr int kFieldTotalMax = 4096;
  static constexpr uint32_t kByteWaitMs = 2500;
  static constexpr uint32_t kDrainWaitMs = 2000;
  static constexpr uint32_t kWriteWaitExtraMs = 1500;
  static constexpr uint32_t kRawReadWaitMs = 100;
  // Pause before a read or write that the device failed, or that brought nothing after it
  // said it was ready, is tried again: a device in error never makes a busy loop.
  static constexpr uint32_t kRetryPauseMs = 10;
  static constexpr int kFrameTries = 3;
  static constexpr int kRecoveryAttempts = 3;
  static constexpr int kSequenceResends = 3;
  // Before the request that follows one the busy limit gave up on, the longest wait for the
  // printer to finish that one, and the most bytes taken from it meanwhile (more than the
  // fastest line carries in that time, for a device that delivers faster than the clock runs).
  static constexpr uint32_t kLateAnswerWaitMs = 30000;
  static constexpr size_t kLateAnswerMaxBytes = 64 * kBufferSize;
  // The longest a reply may keep the link waiting with busy frames, whatever the limits (a
  // command outside their table, or the limits off, has no count): past it the read ends with
  // 28 as past a limit. Long enough for the longest report the printer prints.
  static constexpr uint32_t kBusyAnswerMaxMs = 10 * 60 * 1000;

  CSerialLink();
  ~CSerialLink();
  CSerialLink(const CSerialLink&) = delete;
  CSerialLink& operator=(const CSerialLink&) = delete;

  // Port (serial_link.cpp).
  int iOpen(const stPortParams& params);
  int iClose();
  int iCheckLine();
  bool bHasInput();
  // Reads every pending byte, at most nCapacity and one buffer; *piLength gets the count.
  // Nonzero when the final purge succeeded.
  int iReadRaw(uint8_t* pBuffer, size_t nCapacity, int* piLength);
  // Level of the link's log; a folder (printer-style path) opens the log there.
  void SetLog(const char* szFolder, uint8_t bLevel);
  void SetSimplified(uint8_t bFlag) { m_bSimplified = bFlag; }
  int iGetState() const { return m_iState; }
  // Changes at every opening and closing of the port: what was learnt from the printer under
  // an older value may come from another printer.
  uint32_t PortSession() const { return m_dwPortSession; }
  int iGetWriteFactor() const { return m_iWriteFactor; }
  CLogFile& Log() { return m_log; }
  uint8_t LogLevel() const { return m_bLogLevel; }

  // Frame protocol (frame_protocol.cpp).
  void ResetCommand();
  int iAddField(const void* pData, int iLength, int iType, int iSeparator);
  int iTransact();
  int iGetLastError() const { return m_iLastError; }
  // Field iField (from 1) of the last reply, converted by iType into pOutput, which holds
  // nCapacity bytes; *piLength gets the bytes written.
  int iGetReplyField(void* pOutput, int* piLength, int iField, int iType, size_t nCapacity);
  int iCountReplyFields() const;
  void SetBusyLimits(uint8_t bEnable, int32_t iLimit1, int32_t iLimit2, int32_t iLimit3,
                     int32_t iLimit4);
  void ArmBusyLimitOnce() { m_busy.bOnceArmed = true; }
  // No limits, no one-shot and no late answer awaited, as at load.
  void ResetBusyLimits() {
    m_busy = stBusyLimits();
    m_bLateAnswerDue = false;
  }
  // The last request ended with 28: the printer may still carry it out and answer it, so the
  // next request waits for that first.
  bool LateAnswerDue() const { return m_bLateAnswerDue; }
  // Whether the last request went out, wholly or in part: one held back while the printer was
  // still at work on an earlier one (28 without sending) or refused by the port never reached it.
  bool bRequestSent() const { return m_bRequestSent; }
  const stBusyLimits& BusyLimits() const { return m_busy; }

  // The encoded request so far and the last reply as stored (sequence byte to checksum).
  const uint8_t* RequestData() const { return m_abFrame + 1; }
  size_t RequestLength() const { return m_dwRequestLength; }
  const uint8_t* ReplyData() const { return m_abReply; }
  size_t ReplyLength() const { return m_dwReplyLength; }

  // For a replacement transport of the newer command set (link/qrt_transport.h): stores a
  // reply that arrived without a request exactly as a received one is stored (sequence byte to
  // the last checksum character, then a zero byte) and makes it the outcome of the last
  // exchange. 9 when it cannot fit the reply buffer, 14 for null bytes.
  int iStoreReceivedReply(const uint8_t* pReply, size_t nSize);

 private:
  // Frame protocol steps.
  int iExchange(bool bResend);
  int iBuildFrame(bool bResend);
  int iAppendChecksum();
  int iWriteFrame();
  int iReadReply(bool& bAnyByte);
  bool bGetBusyLimit(int32_t& iLimit);
  // Reads and drops what the printer still sends for the request given up on (busy frames,
  // then its reply under that request's sequence byte) until that reply or a byte wait of
  // silence; false, the next request not to be sent, when it still sends after
  // kLateAnswerWaitMs.
  bool bAwaitLateAnswer();
  void PutOneShotBack() { m_busy.bOnceArmed = m_busy.bOnceUsed; }
  bool bAppendRequestByte(uint8_t b, bool bEscape);
  bool bStoreReplyByte(uint8_t b);
  int iDrainAfterNoise();
  int iReplyOverflow();

  // Port helpers.
  void ClosePort();
  void PurgePort();
  // The next received byte, from the link's input buffer, refilled from the device with
  // whatever has arrived; false when none came within the byte wait.
  bool bReadByte(uint8_t& b);
  // Drops what the input buffer holds (the port's queues are purged with it).
  void DropInput() { m_nInputStart = m_nInputEnd = 0; }
  // Writes the frame in as few writes as the device takes; a device that takes nothing for
  // dwStallMs ends it with 22, as does the whole frame passing dwStallMs for each byte.
  int iWriteBytes(const uint8_t* pData, size_t nSize, uint32_t dwStallMs);
  void LogDump(const char* szTitle, const uint8_t* pData, size_t nSize);
  // The "LLO" dump of a frame, its secret fields shown by their length.
  void LogRequestDump(const uint8_t* pFrame, size_t nFrame);

  std::unique_ptr<CSerialDevice> m_pDevice;  // the port handle; null while closed
  // Slot 0 is kept for the ACK in front of the frame; the request buffer proper follows.
  uint8_t m_abFrame[1 + kBufferSize];
  size_t m_dwRequestLength = 0;
  bool m_bAckInFront = false;
  uint8_t m_abReply[kBufferSize];
  size_t m_dwReplyLength = 0;
  uint8_t m_abSaved[kBufferSize];
  size_t m_dwSavedLength = 0;
  // Bytes read from the device and not yet taken by the frame reader.
  uint8_t m_abInput[kBufferSize];
  size_t m_nInputStart = 0;
  size_t m_nInputEnd = 0;
  int m_iFieldTotal = 0;
  // Where the secret fields of the request lie: bytes [nFrom, nFrom + nSize) of the request
  // before it is framed, and the field's length as given.
  struct stSecretField {
    size_t nFrom;
    size_t nSize;
    int iLength;
  };
  static constexpr int kMaxSecretFields = 4;
  stSecretField m_aSecret[kMaxSecretFields] = {};
  int m_iSecretFields = 0;
  bool m_bSecretUntracked = false;  // more secrets than slots: the dump shows no field at all
  int m_iSavedFieldTotal = 0;
  uint8_t m_bFrameSequence = 0;  // sequence byte of the frame being exchanged
  stBusyLimits m_busy;
  // Kept across a closing of the port: the printer goes on with the request all the same.
  bool m_bLateAnswerDue = false;
  bool m_bRequestSent = false;
  uint8_t m_bLateSequence = 0;  // sequence byte of the request given up on
  int m_iState = kLinkClosed;
  uint32_t m_dwPortSession = 0;
  int m_iWriteFactor = 0;
  int m_iLastError = 0;
  // The port opened last and its device, for the lines that say why an exchange failed.
  int16_t m_shPort = 0;
  std::string m_sDevicePath;
  CLogFile m_log;
  uint8_t m_bLogLevel = 1;
  uint8_t m_bSimplified = 0;
};

}  // namespace norvane
