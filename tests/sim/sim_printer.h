// The printer's side of the serial protocol, without any device: bytes from the host go in,
// the printer's answer comes out. A test scripts the replies per command (command code and
// extension word -> status words, return code, data fields), queues faults for the next
// exchanges and reads back every request received. Thread-safe: a simulator thread feeds it
// while the test scripts and reads.
//
// The wire, as the printer sees it: the host's ACK in front of a frame is skipped; a frame is
// STX, sequence byte, payload, ETX and four checksum characters; a wrong checksum is answered
// with NAK; a lone NAK is answered with the last reply again; a reply carries the request's
// sequence byte and escapes every payload byte that needs it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace norvane::test {

class CSimFiscalDay;
struct stSimDayTotals;

// What goes wrong with the answer to one reception (a request frame or a lone NAK).
enum class eSimFault {
  kSilence,        // no answer at all
  kNak,            // NAK instead of the answer
  kBadChecksum,    // the reply goes out with a wrong checksum (the copy kept for a NAK is right)
  kWrongSequence,  // the reply answers another sequence byte
  kGarbage,        // a byte that is none of STX, ACK and NAK comes first
  kPartialFrame,   // only the first half of the reply
  kBusyFrames,     // busy frames before the reply
  // Busy frames before the reply, one frame at a time as the printer works: the ACK and the
  // first at once, each of the others and then the reply when the host next waits
  // (bReleaseLateFrame). What the host sends meanwhile is answered after them.
  kLateBusyFrames,
  kNone,           // answered as scripted, so that the faults queued after it hit later ones
};

struct stSimReply {
  uint16_t wPrinterStatus = 0;
  uint16_t wFiscalStatus = 0;
  uint16_t wReturnCode = 0;
  std::vector<std::string> data;  // data fields: reply fields 6 and on
  // Reply fields 3 and 5, which the library does not interpret.
  std::string sField3 = std::string(2, '\0');
  std::string sField5 = std::string(2, '\0');
  // A fault of this answer alone, for a handler that fails one exchange (a fault queued with
  // QueueFault comes first).
  eSimFault eFault = eSimFault::kNone;
  int iBusyFrames = 0;
};

// A reply of the newer command set (QRT/ECF mode). On the wire: fields 1 and 2 two zero bytes
// each, 3 to 5 the reply type, detail and third word (big-endian), 6 and 7 the fourth word and
// the state flags as decimal text, 8 empty, 9 the data followed by one extra byte (the byte
// the library drops; no data: an empty field), 10 and on the texts.
struct stSimQrtReply {
  static constexpr char kExtraByte = '~';
  uint16_t wReplyType = 0;
  uint16_t wDetail = 0;
  uint16_t wThirdWord = 0;
  uint16_t wFourthWord = 0;
  uint16_t wStateFlags = 0;
  std::optional<std::string> data;  // field 9
  std::vector<std::string> texts;   // fields 10 and on
  // Exactly these fields instead (fields 1 and on), for a reply no printer should send.
  std::optional<std::vector<std::string>> rawFields;
};


enum class eSimReception {
  kFrame,        // a request frame with a good checksum
  kBadChecksum,  // a request frame whose checksum is wrong (answered NAK)
  kLoneNak,      // the host asked for the last reply again
};

struct stSimRequest {
  eSimReception eKind = eSimReception::kFrame;
  uint8_t bSequence = 0;
  uint16_t wCommand = 0;    // from field 1 when it holds two bytes
  uint16_t wExtension = 0;  // from field 2 when it holds two bytes
  std::vector<std::string> fields;  // every field, unescaped: code, extension, parameters
  std::string sFrame;       // STX to the last checksum character, as received
  uint32_t dwBaud = 0;      // line speed at reception
  // QRT/ECF mode: the payload as code byte, option byte and fields each ended by FS; bytes
  // after the last FS (none in a well-formed request) in sUnterminated.
  bool bQrt = false;
  uint8_t bQrtCode = 0;
  uint8_t bQrtOption = 0;
  std::vector<std::string> qrtFields;
  std::string sUnterminated;

  // Parameter fields (fields 3 and on).
  std::vector<std::string> Params() const;
};

class CSimPrinter {
 public:
  CSimPrinter();
  virtual ~CSimPrinter();
  CSimPrinter(const CSimPrinter&) = delete;
  CSimPrinter& operator=(const CSimPrinter&) = delete;

  // ---- Script. A request is answered by the first that applies: the handler, a queued
  // reply for its command and extension, the fixed reply for both, the fixed reply for the
  // command with any extension, the printer's day (below) while no default reply was set, the
  // default reply (all zero, no data).
  void SetReply(uint16_t wCommand, uint16_t wExtension, const stSimReply& reply);
  void SetReplyAnyExtension(uint16_t wCommand, const stSimReply& reply);
  // Used once, before the fixed reply; several queue up in order.
  void QueueReply(uint16_t wCommand, uint16_t wExtension, const stSimReply& reply);
  void SetDefaultReply(const stSimReply& reply);
  // Computes the reply of any request; nullopt leaves it to the script. It runs under the
  // simulator's lock: of the simulator it may call WithDay alone.
  void SetHandler(std::function<std::optional<stSimReply>(const stSimRequest&)> handler);

  // ---- The printer's fiscal day (sim_fiscal_day.h): every request the printer carries out
  // moves it (a reply that goes out with return code 0, scripted or not; not one lost to
  // silence or a NAK), and it answers the counters, totals, tables and document commands that
  // nothing scripted. On by default; off, the script alone answers.
  void SetKeepDay(bool bKeep);
  // Runs f on the day under the simulator's lock (set-up before the day, or a look at it).
  void WithDay(const std::function<void(CSimFiscalDay&)>& f);
  stSimDayTotals DayTotals() const;

  // ---- QRT/ECF mode: requests are read as the newer set's payload and answered from the
  // QRT/ECF script (handler, queued reply for the code, fixed reply for the code, default).
  void SetQrtMode(bool bQrt);
  void SetQrtReply(uint8_t bCode, const stSimQrtReply& reply);
  void QueueQrtReply(uint8_t bCode, const stSimQrtReply& reply);
  void SetQrtDefaultReply(const stSimQrtReply& reply);
  void SetQrtHandler(std::function<std::optional<stSimQrtReply>(const stSimRequest&)> handler);

  // ---- Faults, each for the next reception (a request frame or a lone NAK).
  void QueueFault(eSimFault eKind, int iTimes = 1);
  void QueueBusyFrames(int iFrames);
  void QueueLateBusyFrames(int iFrames);
  void ClearFaults();
  // An ACK in front of every answer that carries a frame (on by default).
  void SetAckBeforeReply(bool bAck);
  // Answers only at this line speed (0: at every speed); at others it hears noise.
  void SetOnlySpeed(uint32_t dwBaud);

  // ---- What it received and sent.
  std::vector<stSimRequest> Trace() const;     // every reception, in order
  std::vector<stSimRequest> Requests() const;  // the good request frames only
  std::string Received() const;                // every byte from the host
  std::string Sent() const;                    // every byte answered
  void ClearTrace();
  // Off, nothing is kept of the requests and bytes but the byte counts (for long runs).
  void SetKeepTrace(bool bKeep);
  // Every byte received and sent since the start, trace kept or not.
  uint64_t ReceivedBytes() const;
  uint64_t SentBytes() const;

  // ---- The wire: host bytes at a line speed in, answer bytes appended to sAnswer.
  void Feed(const uint8_t* pData, size_t nSize, uint32_t dwBaud, std::string& sAnswer);
  // The next frame a late answer still owes (kLateBusyFrames), appended to sAnswer; false when
  // none is owed.
  bool bReleaseLateFrame(std::string& sAnswer);
  size_t LateFramesOwed() const;

  // ---- Encoding, as the printer does it.
  static std::string EncodeFrame(uint8_t bSequence, const std::vector<std::string>& fields);
  static std::string EncodeReply(uint8_t bSequence, const stSimReply& reply);
  static std::string BusyFrame();
  static std::string EncodeQrtReply(uint8_t bSequence, const stSimQrtReply& reply);
  static std::vector<std::string> QrtReplyFields(const stSimQrtReply& reply);
  // Four upper-case hexadecimal characters of the low 16 bits of the byte sum.
  static std::string Checksum(const std::string& sBytes);

 private:
  struct stFault {
    eSimFault eKind;
    int iBusyFrames;
  };
  void Receive(stSimRequest request, std::string& sAnswer);
  void Send(const std::string& sOut, std::string& sAnswer);
  // bScripted: the reply is one the test gave (not the built-in default).
  stSimReply ReplyFor(const stSimRequest& request, bool& bScripted);
  static bool bDecodeFrame(const std::string& sFrame, stSimRequest& request);
  static void DecodeQrtPayload(stSimRequest& request);
  stSimQrtReply QrtReplyFor(const stSimRequest& request);

  // Recursive: a handler, which runs under it, may still set up the day (WithDay).
  mutable std::recursive_mutex m_mutex;
  std::map<uint32_t, stSimReply> m_replies;  // command << 16 | extension
  std::map<uint16_t, stSimReply> m_anyExtension;
  std::map<uint32_t, std::deque<stSimReply>> m_queued;
  stSimReply m_default;
  bool m_bDefaultSet = false;
  std::unique_ptr<CSimFiscalDay> m_pDay;
  bool m_bKeepDay = true;
  std::function<std::optional<stSimReply>(const stSimRequest&)> m_handler;
  std::deque<stFault> m_faults;
  bool m_bAck = true;
  uint32_t m_dwOnlySpeed = 0;
  bool m_bQrt = false;
  std::map<uint8_t, stSimQrtReply> m_qrtReplies;
  std::map<uint8_t, std::deque<stSimQrtReply>> m_qrtQueued;
  stSimQrtReply m_qrtDefault;
  std::function<std::optional<stSimQrtReply>(const stSimRequest&)> m_qrtHandler;

  bool m_bKeepTrace = true;
  uint64_t m_qwReceivedBytes = 0;
  uint64_t m_qwSentBytes = 0;
  std::vector<stSimRequest> m_trace;
  std::string m_sReceived;
  std::string m_sSent;
  std::string m_sLastReply;  // the last reply frame, as it should have gone out
  std::deque<std::string> m_late;  // what is still to go out, one release each

  // Frame being received.
  enum { kIdle, kInFrame, kInChecksum } m_eParse = kIdle;
  std::string m_sFrame;
  bool m_bEscapeNext = false;
  int m_iChecksumChars = 0;
};

}  // namespace norvane::test
