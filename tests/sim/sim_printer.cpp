/*
 * Plays the printer's end of a serial line: host bytes go in through Feed, answer bytes come out
 * appended to the caller's string. Feed cuts the bytes into receptions and passes each to Receive,
 * which picks a reply from the script or the simulated day, encodes it, lets at most one queued
 * fault spoil it and sends it. Frames held back by a late answer wait in m_late until
 * bReleaseLateFrame fetches them one by one. The public methods that touch this state take the
 * same lock, so a scripted change applies from the next reception on; the private ones rely on
 * their caller holding it.
 */
#include "sim/sim_printer.h"

#include <cstdio>

#include "sim/sim_fiscal_day.h"

namespace norvane::test {

namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
constexpr char kEsc = 0x1B;
constexpr char kFs = 0x1C;
// Sequence byte of busy frames, by which they differ from a reply, which repeats the request's
// own.
constexpr uint8_t kBusySequence = 0x80;
// Sent for the garbage fault: none of STX, ACK and NAK.
constexpr char kGarbageByte = 0x55;

// Covers the frame's own control bytes STX, ETX, ESC and FS; ACK and NAK go out unescaped. The
// cast matters because char may be signed.
bool bEscaped(char c) {
  auto b = static_cast<uint8_t>(c);
  return b == 0x02 || b == 0x03 || (b >= 0x1A && b <= 0x1F);
}

// High byte first: 0x0942 becomes the bytes 09 42.
std::string Word(uint16_t w) {
  return std::string{static_cast<char>(w >> 8), static_cast<char>(w & 0xFF)};
}

// Command 0x0940 with extension 0x0003 gives 0x09400003. Widening before the shift keeps the high
// bits out of a signed int.
uint32_t Key(uint16_t wCommand, uint16_t wExtension) {
  return static_cast<uint32_t>(wCommand) << 16 | wExtension;
}

}  // namespace

CSimPrinter::CSimPrinter() : m_pDay(std::make_unique<CSimFiscalDay>()) {}

// Defined here because the header merely declares CSimFiscalDay, and the unique_ptr needs the
// complete type to delete it.
CSimPrinter::~CSimPrinter() = default;

void CSimPrinter::SetKeepDay(bool bKeep) {
  std::lock_guard lock(m_mutex);
  m_bKeepDay = bKeep;
}

// The lock ends with f, so a reference to the day must not be kept beyond the call.
void CSimPrinter::WithDay(const std::function<void(CSimFiscalDay&)>& f) {
  std::lock_guard lock(m_mutex);
  f(*m_pDay);
}

stSimDayTotals CSimPrinter::DayTotals() const {
  std::lock_guard lock(m_mutex);
  return m_pDay->Totals();
}

std::vector<std::string> stSimRequest::Params() const {
  // Fields 1 and 2 are the command and extension; without this check a shorter request would move
  // the iterator past the end.
  if (fields.size() <= 2) return {};
  return std::vector<std::string>(fields.begin() + 2, fields.end());
}

std::string CSimPrinter::Checksum(const std::string& sBytes) {
  uint32_t dwSum = 0;
  for (char c : sBytes) dwSum += static_cast<uint8_t>(c);
  char sz[8];
  // The mask keeps the text at four digits: a sum of 0x12345 gives "2345".
  std::snprintf(sz, sizeof sz, "%04X", dwSum & 0xFFFF);
  return sz;
}

// Escapes apply to field bytes alone. The STX, sequence byte, separators and ETX stay bare, which
// lets a receiver tell an FS between fields from one inside a field. The checksum covers
// everything from STX to ETX, escapes included.
std::string CSimPrinter::EncodeFrame(uint8_t bSequence, const std::vector<std::string>& fields) {
  std::string sFrame{kStx, static_cast<char>(bSequence)};
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) sFrame += kFs;
    for (char c : fields[i]) {
      if (bEscaped(c)) sFrame += kEsc;
      sFrame += c;
    }
  }
  sFrame += kEtx;
  return sFrame + Checksum(sFrame);
}

std::string CSimPrinter::EncodeReply(uint8_t bSequence, const stSimReply& reply) {
  std::vector<std::string> fields{Word(reply.wPrinterStatus), Word(reply.wFiscalStatus),
                                  reply.sField3, Word(reply.wReturnCode), reply.sField5};
  // Five fixed fields come first, so data[0] is field 6 on the wire.
  fields.insert(fields.end(), reply.data.begin(), reply.data.end());
  return EncodeFrame(bSequence, fields);
}

std::vector<std::string> CSimPrinter::QrtReplyFields(const stSimQrtReply& reply) {
  if (reply.rawFields) return *reply.rawFields;
  std::string sData;
  // Data that is present but empty still sends the extra byte, while absent data gives an empty
  // field.
  if (reply.data) sData = *reply.data + stSimQrtReply::kExtraByte;
  std::vector<std::string> fields{std::string(2, '\0'),
                                  std::string(2, '\0'),
                                  Word(reply.wReplyType),
                                  Word(reply.wDetail),
                                  Word(reply.wThirdWord),
                                  std::to_string(reply.wFourthWord),
                                  std::to_string(reply.wStateFlags),
                                  "",
                                  sData};
  fields.insert(fields.end(), reply.texts.begin(), reply.texts.end());
  return fields;
}

std::string CSimPrinter::EncodeQrtReply(uint8_t bSequence, const stSimQrtReply& reply) {
  return EncodeFrame(bSequence, QrtReplyFields(reply));
}

// A frame without payload: 0x02 + 0x80 + 0x03 = 0x85, so its checksum reads "0085".
std::string CSimPrinter::BusyFrame() {
  std::string sFrame{kStx, static_cast<char>(kBusySequence), kEtx};
  return sFrame + Checksum(sFrame);
}

// Stays in force for repeated requests until another call for the same pair replaces it.
void CSimPrinter::SetReply(uint16_t wCommand, uint16_t wExtension, const stSimReply& reply) {
  std::lock_guard lock(m_mutex);
  m_replies[Key(wCommand, wExtension)] = reply;
}

void CSimPrinter::SetReplyAnyExtension(uint16_t wCommand, const stSimReply& reply) {
  std::lock_guard lock(m_mutex);
  m_anyExtension[wCommand] = reply;
}

void CSimPrinter::QueueReply(uint16_t wCommand, uint16_t wExtension, const stSimReply& reply) {
  std::lock_guard lock(m_mutex);
  m_queued[Key(wCommand, wExtension)].push_back(reply);
}

void CSimPrinter::SetDefaultReply(const stSimReply& reply) {
  std::lock_guard lock(m_mutex);
  m_default = reply;
  // Also stops the day from answering unscripted commands, though the day still follows the
  // requests. No method resets this flag.
  m_bDefaultSet = true;
}

void CSimPrinter::SetHandler(
    std::function<std::optional<stSimReply>(const stSimRequest&)> handler) {
  std::lock_guard lock(m_mutex);
  // An empty function removes the handler and gives requests back to the script.
  m_handler = std::move(handler);
}

void CSimPrinter::SetQrtMode(bool bQrt) {
  std::lock_guard lock(m_mutex);
  m_bQrt = bQrt;
}

void CSimPrinter::SetQrtReply(uint8_t bCode, const stSimQrtReply& reply) {
  std::lock_guard lock(m_mutex);
  m_qrtReplies[bCode] = reply;
}

void CSimPrinter::QueueQrtReply(uint8_t bCode, const stSimQrtReply& reply) {
  std::lock_guard lock(m_mutex);
  m_qrtQueued[bCode].push_back(reply);
}

void CSimPrinter::SetQrtDefaultReply(const stSimQrtReply& reply) {
  std::lock_guard lock(m_mutex);
  m_qrtDefault = reply;
}

void CSimPrinter::SetQrtHandler(
    std::function<std::optional<stSimQrtReply>(const stSimRequest&)> handler) {
  std::lock_guard lock(m_mutex);
  m_qrtHandler = std::move(handler);
}

void CSimPrinter::QueueFault(eSimFault eKind, int iTimes) {
  std::lock_guard lock(m_mutex);
  // The busy count is 0 here, so busy faults queued this way add no busy frame; QueueBusyFrames
  // and QueueLateBusyFrames carry a count.
  for (int i = 0; i < iTimes; ++i) m_faults.push_back({eKind, 0});
}

void CSimPrinter::QueueBusyFrames(int iFrames) {
  std::lock_guard lock(m_mutex);
  m_faults.push_back({eSimFault::kBusyFrames, iFrames});
}

void CSimPrinter::QueueLateBusyFrames(int iFrames) {
  std::lock_guard lock(m_mutex);
  m_faults.push_back({eSimFault::kLateBusyFrames, iFrames});
}

void CSimPrinter::ClearFaults() {
  std::lock_guard lock(m_mutex);
  // Frames already owed by a late answer are not faults any more and remain in m_late.
  m_faults.clear();
}

void CSimPrinter::SetAckBeforeReply(bool bAck) {
  std::lock_guard lock(m_mutex);
  m_bAck = bAck;
}

void CSimPrinter::SetOnlySpeed(uint32_t dwBaud) {
  std::lock_guard lock(m_mutex);
  m_dwOnlySpeed = dwBaud;
}

std::vector<stSimRequest> CSimPrinter::Trace() const {
  std::lock_guard lock(m_mutex);
  return m_trace;
}

std::vector<stSimRequest> CSimPrinter::Requests() const {
  std::lock_guard lock(m_mutex);
  std::vector<stSimRequest> requests;
  for (const stSimRequest& request : m_trace) {
    if (request.eKind == eSimReception::kFrame) requests.push_back(request);
  }
  return requests;
}

std::string CSimPrinter::Received() const {
  std::lock_guard lock(m_mutex);
  return m_sReceived;
}

std::string CSimPrinter::Sent() const {
  std::lock_guard lock(m_mutex);
  return m_sSent;
}

void CSimPrinter::SetKeepTrace(bool bKeep) {
  // Switching it off keeps what was recorded before; ClearTrace removes that.
  std::lock_guard lock(m_mutex);
  m_bKeepTrace = bKeep;
}

uint64_t CSimPrinter::ReceivedBytes() const {
  std::lock_guard lock(m_mutex);
  return m_qwReceivedBytes;
}

uint64_t CSimPrinter::SentBytes() const {
  std::lock_guard lock(m_mutex);
  return m_qwSentBytes;
}

void CSimPrinter::ClearTrace() {
  std::lock_guard lock(m_mutex);
  // The byte counters and the last reply survive, so a lone NAK after this is still answered.
  m_trace.clear();
  m_sReceived.clear();
  m_sSent.clear();
}

// Fills the request even when the checksum is wrong, so the trace shows what arrived; the return
// value tells whether the checksum matched. Expects a frame as Feed collects it, ending in four
// checksum characters, which puts the ETX at size - 5.
bool CSimPrinter::bDecodeFrame(const std::string& sFrame, stSimRequest& request) {
  // STX, sequence, payload, ETX, four checksum characters.
  size_t nEtx = sFrame.size() - 5;
  request.bSequence = static_cast<uint8_t>(sFrame[1]);
  // One empty field to start with, so fields[0] exists even for an empty payload.
  request.fields.assign(1, "");
  for (size_t i = 2; i < nEtx; ++i) {
    char c = sFrame[i];
    if (c == kEsc && i + 1 < nEtx) {
      // Takes the byte after ESC as it is, which keeps an escaped FS inside its field.
      request.fields.back() += sFrame[++i];
    } else if (c == kFs) {
      request.fields.emplace_back();
    } else {
      request.fields.back() += c;
    }
  }
  auto word = [](const std::string& s) {
    return static_cast<uint16_t>(static_cast<uint8_t>(s[0]) << 8 | static_cast<uint8_t>(s[1]));
  };
  // A field of another length leaves the word at 0.
  if (request.fields[0].size() == 2) request.wCommand = word(request.fields[0]);
  if (request.fields.size() > 1 && request.fields[1].size() == 2) {
    request.wExtension = word(request.fields[1]);
  }
  // The comparison is between texts, so a checksum in lower-case hexadecimal letters counts as
  // wrong.
  return Checksum(sFrame.substr(0, nEtx + 1)) == sFrame.substr(nEtx + 1);
}

// Reads the raw frame a second time, since the split made by bDecodeFrame no longer shows which FS
// bytes were escaped.
void CSimPrinter::DecodeQrtPayload(stSimRequest& request) {
  // The frame is STX, sequence, payload, ETX and four checksum characters.
  const std::string& sFrame = request.sFrame;
  size_t nEtx = sFrame.size() - 5;
  request.bQrt = true;
  int iHeadBytes = 0;
  std::string sField;
  for (size_t i = 2; i < nEtx; ++i) {
    char c = sFrame[i];
    bool bLiteral = c == kEsc && i + 1 < nEtx;
    if (bLiteral) c = sFrame[++i];
    // The first two payload bytes are code and option whatever their value, even an unescaped FS.
    if (iHeadBytes < 2) {
      (iHeadBytes == 0 ? request.bQrtCode : request.bQrtOption) = static_cast<uint8_t>(c);
      ++iHeadBytes;
    } else if (c == kFs && !bLiteral) {
      request.qrtFields.push_back(sField);
      sField.clear();
    } else {
      sField += c;
    }
  }
  // With "A" FS "B" FS after the head, the fields are A and B and this is empty; without the last
  // FS, B would land here.
  request.sUnterminated = sField;
}

// A queued reply is used up once chosen, even if a fault then spoils the answer. When the handler
// answers, the queue is left untouched.
stSimQrtReply CSimPrinter::QrtReplyFor(const stSimRequest& request) {
  if (m_qrtHandler) {
    if (std::optional<stSimQrtReply> reply = m_qrtHandler(request)) return *reply;
  }
  if (auto it = m_qrtQueued.find(request.bQrtCode);
      it != m_qrtQueued.end() && !it->second.empty()) {
    stSimQrtReply reply = it->second.front();
    it->second.pop_front();
    return reply;
  }
  if (auto it = m_qrtReplies.find(request.bQrtCode); it != m_qrtReplies.end()) return it->second;
  return m_qrtDefault;
}

stSimReply CSimPrinter::ReplyFor(const stSimRequest& request, bool& bScripted) {
  bScripted = true;
  if (m_handler) {
    if (std::optional<stSimReply> reply = m_handler(request)) return *reply;
  }
  uint32_t dwKey = Key(request.wCommand, request.wExtension);
  // An exhausted queue stays in the map as an empty entry, hence the second test; the request then
  // falls through to the fixed replies.
  if (auto it = m_queued.find(dwKey); it != m_queued.end() && !it->second.empty()) {
    stSimReply reply = it->second.front();
    it->second.pop_front();
    return reply;
  }
  if (auto it = m_replies.find(dwKey); it != m_replies.end()) return it->second;
  if (auto it = m_anyExtension.find(request.wCommand); it != m_anyExtension.end()) {
    return it->second;
  }
  // A default given by SetDefaultReply counts as unscripted too, which is why Receive tests
  // m_bDefaultSet as well.
  bScripted = false;
  return m_default;
}

// Handles one complete reception under the lock Feed holds. The good frame stays in sFrame while
// sOut holds what will be sent, so that a fault can build its spoiled version from the intact
// frame.
void CSimPrinter::Receive(stSimRequest request, std::string& sAnswer) {
  std::string sAck = m_bAck ? std::string(1, kAck) : std::string();
  std::string sFrame;  // the reply frame this answer carries, if any
  std::string sOut;
  if (request.eKind == eSimReception::kFrame && m_bQrt) {
    DecodeQrtPayload(request);
    sFrame = EncodeQrtReply(request.bSequence, QrtReplyFor(request));
    // Stored before faults are applied, so a NAK from the host after a spoiled answer brings the
    // intact frame.
    m_sLastReply = sFrame;
  } else if (request.eKind == eSimReception::kFrame) {
    bool bScripted = false;
    stSimReply reply = ReplyFor(request, bScripted);
    if (m_bKeepDay) {
      // The printer did what it was asked unless the request was lost on the way (it answers
      // nothing, or a NAK that has the host send it again).
      const eSimFault eFault = m_faults.empty() ? reply.eFault : m_faults.front().eKind;
      const bool bHeard = eFault != eSimFault::kSilence && eFault != eSimFault::kNak;
      // Settled before the day is asked: Step runs for scripted requests too, so that the day
      // keeps up, but its reply is used just where the script had none.
      const bool bDayAnswers = !bScripted && !m_bDefaultSet;
      std::optional<stSimReply> dayReply =
          m_pDay->Step(request, bHeard && reply.wReturnCode == 0);
      if (dayReply && bDayAnswers) reply = *dayReply;
    }
    sFrame = EncodeReply(request.bSequence, reply);
    // A handler's silence is a dead line: the host's NAK gets nothing either.
    m_sLastReply = reply.eFault == eSimFault::kSilence ? std::string() : sFrame;
    // A fault queued by the test takes precedence and this one is dropped. Otherwise it enters an
    // empty queue and is taken out again below, so it cannot reach a later reception.
    if (reply.eFault != eSimFault::kNone && m_faults.empty()) {
      m_faults.push_back({reply.eFault, reply.iBusyFrames});
    }
  } else if (request.eKind == eSimReception::kLoneNak) {
    // Repeats the stored frame without consulting the script or moving the day; before the first
    // reply there is nothing to send.
    sFrame = m_sLastReply;
  }
  if (request.eKind == eSimReception::kBadChecksum) {
    // The NAK goes out without an ACK, and the last reply stays as it was.
    sOut = std::string(1, kNak);
  } else if (!sFrame.empty()) {
    sOut = sAck + sFrame;
  }

  std::vector<std::string> later;  // frames that go out one at a time after sOut
  // One fault is used up per reception, including a frame with a bad checksum. Kinds that need a
  // reply frame are spent without effect when there is none.
  if (!m_faults.empty()) {
    stFault fault = m_faults.front();
    m_faults.pop_front();
    switch (fault.eKind) {
      case eSimFault::kSilence:
        sOut.clear();
        break;
      case eSimFault::kNak:
        sOut = std::string(1, kNak);
        break;
      case eSimFault::kBadChecksum:
        if (!sFrame.empty()) {
          std::string sBad = sFrame;
          char& cLast = sBad.back();
          // Swaps the last checksum character for a different one, whatever it was.
          cLast = cLast == '0' ? '1' : '0';
          sOut = sAck + sBad;
        }
        break;
      case eSimFault::kWrongSequence:
        if (!sFrame.empty()) {
          // Sequence 0x85 becomes 0x86, and 0xFF goes on to 0x81, which passes over the busy
          // frames' 0x80. The checksum is computed anew so that the sequence is the one thing
          // wrong.
          auto bOther = static_cast<uint8_t>(static_cast<uint8_t>(sFrame[1]) == 0xFF
                                                 ? 0x81
                                                 : static_cast<uint8_t>(sFrame[1]) + 1);
          std::string sOther = sFrame.substr(0, sFrame.size() - 4);
          sOther[1] = static_cast<char>(bOther);
          sOut = sAck + sOther + Checksum(sOther);
        }
        break;
      case eSimFault::kGarbage:
        // Comes before the ACK too; if there was nothing to answer, the byte goes out alone.
        sOut = std::string(1, kGarbageByte) + sOut;
        break;
      case eSimFault::kPartialFrame:
        // The ACK is sent whole; the frame's half is rounded down, so 21 bytes give 10.
        if (!sFrame.empty()) sOut = sAck + sFrame.substr(0, sFrame.size() / 2);
        break;
      case eSimFault::kBusyFrames:
        if (!sFrame.empty()) {
          std::string sBusy;
          for (int i = 0; i < fault.iBusyFrames; ++i) sBusy += BusyFrame();
          sOut = sAck + sBusy + sFrame;
        }
        break;
      case eSimFault::kLateBusyFrames:
        if (!sFrame.empty()) {
          // With a count of 3, the ACK and one busy frame go now, and two busy frames and the
          // reply are held back. With 0 the reply goes at once.
          sOut = sAck + (fault.iBusyFrames > 0 ? BusyFrame() : sFrame);
          for (int i = 1; i < fault.iBusyFrames; ++i) later.push_back(BusyFrame());
          if (fault.iBusyFrames > 0) later.push_back(sFrame);
        }
        break;
      case eSimFault::kNone:
        break;
    }
  }
  // Moves the request away, so nothing below may use it.
  if (m_bKeepTrace) m_trace.push_back(std::move(request));
  // A printer still at work on an earlier answer gives this one only after it.
  if (!m_late.empty()) {
    // Joins the queue before this answer's own later frames are appended, which keeps the order in
    // which the host asked.
    if (!sOut.empty()) m_late.push_back(sOut);
  } else {
    Send(sOut, sAnswer);
  }
  m_late.insert(m_late.end(), later.begin(), later.end());
}

// Single way out for answer bytes, so the count and the record also cover late frames, at the
// moment they are released.
void CSimPrinter::Send(const std::string& sOut, std::string& sAnswer) {
  if (m_bKeepTrace) m_sSent += sOut;
  m_qwSentBytes += sOut.size();
  sAnswer += sOut;
}

bool CSimPrinter::bReleaseLateFrame(std::string& sAnswer) {
  std::lock_guard lock(m_mutex);
  // False tells the caller that no frame is owed; otherwise one call hands over one frame.
  if (m_late.empty()) return false;
  Send(m_late.front(), sAnswer);
  m_late.pop_front();
  return true;
}

size_t CSimPrinter::LateFramesOwed() const {
  std::lock_guard lock(m_mutex);
  return m_late.size();
}

// Parser state lives in members, so a frame may arrive split over several calls, and one call may
// hold several frames.
void CSimPrinter::Feed(const uint8_t* pData, size_t nSize, uint32_t dwBaud,
                       std::string& sAnswer) {
  std::lock_guard lock(m_mutex);
  for (size_t i = 0; i < nSize; ++i) {
    char c = static_cast<char>(pData[i]);
    if (m_bKeepTrace) m_sReceived += c;
    ++m_qwReceivedBytes;
    if (m_dwOnlySpeed != 0 && dwBaud != m_dwOnlySpeed) {
      // At another speed the printer hears only noise.
      m_eParse = kIdle;
      continue;
    }
    switch (m_eParse) {
      case kIdle:
        if (c == kStx) {
          m_sFrame.assign(1, c);
          m_bEscapeNext = false;
          m_eParse = kInFrame;
        } else if (c == kNak) {
          stSimRequest request;
          request.eKind = eSimReception::kLoneNak;
          request.dwBaud = dwBaud;
          Receive(std::move(request), sAnswer);
        }
        // The host's ACK in front of a frame, and anything else between frames, is skipped.
        break;
      case kInFrame:
        // The ESC bytes are kept, because the checksum covers them and the decoders need them.
        m_sFrame += c;
        // An escaped ETX must not end the frame, so the byte after an ESC is passed over without a
        // look at its value.
        if (m_bEscapeNext) {
          m_bEscapeNext = false;
        } else if (c == kEsc) {
          m_bEscapeNext = true;
        } else if (c == kEtx) {
          m_iChecksumChars = 0;
          m_eParse = kInChecksum;
        }
        break;
      case kInChecksum:
        m_sFrame += c;
        if (++m_iChecksumChars == 4) {
          // Back to idle whether or not the checksum proves right, so the next STX starts a new
          // frame.
          m_eParse = kIdle;
          stSimRequest request;
          request.dwBaud = dwBaud;
          request.sFrame = m_sFrame;
          request.eKind =
              bDecodeFrame(m_sFrame, request) ? eSimReception::kFrame : eSimReception::kBadChecksum;
          Receive(std::move(request), sAnswer);
        }
        break;
    }
  }
}

}  // namespace norvane::test
