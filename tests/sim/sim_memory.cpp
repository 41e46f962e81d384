/*
 * Answers a simulated printer's memory commands from data held in one object. Requests enter
 * through Answer, which tries command faults first, then hands 0911 to the record path, 090E to
 * the block path and 0940 to 0943 to the range readings, builds status replies from the stored
 * state, or returns nullopt. The tape path shares one cursor between positioning and reading on,
 * so the order of 090E requests matters. One non-recursive mutex guards the state: public methods
 * take it and the private answer helpers run under it. With a live day, state flows out to the
 * printer's day and its reductions flow back in as fiscal-memory records.
 */
#include "sim/sim_memory.h"

#include "sim/sim_printer_days.h"
#include "support/mf_dump_builder.h"
#include "support/mfd_dump_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace norvane::test {

namespace {

constexpr uint16_t kMemoryReading = 0x0911;
constexpr uint16_t kTapeDump = 0x090E;
constexpr uint16_t kNoSuchBlock = 0x0001;
constexpr uint16_t kNotWritten = 0xFF07;
constexpr uint16_t kNewPosition = 0xFF05;
constexpr size_t kHeaderBytes = 108;
// Area, day and time at four bytes each, then a two-byte data length: 3 * 4 + 2 = 14.
constexpr size_t kBlockHead = 14;
constexpr uint16_t kReductionArea = 29;
constexpr uint16_t kCooLimitArea = 36;

// Starts at the highest byte and shifts downwards, so the bytes 10 27 give 0x2710 = 10000. The
// cast to uint8_t keeps bytes from 0x80 up from being sign-extended. The caller must make sure
// that nAt + iBytes lies within the string; at most four bytes fit the result.
uint32_t Le(const std::string& s, size_t nAt, int iBytes) {
  uint32_t u = 0;
  for (int i = iBytes - 1; i >= 0; --i) {
    u = (u << 8) | static_cast<uint8_t>(s[nAt + static_cast<size_t>(i)]);
  }
  return u;
}

// False means the file could not be opened, which LoadFolder takes as an absent, optional file. An
// empty file gives true and empty data.
bool bReadFile(const std::string& sPath, std::string& sData) {
  std::ifstream in(sPath, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  sData = all.str();
  return true;
}

// The limits belong to the upper range: build 279 has 528 bytes, 280 to 299 have 1056, and 300 has
// 4224.
size_t BlockSizeOfBuild(int iBuild) {
  if (iBuild < 280) return 528;
  if (iBuild < 300) return 1056;
  return 4224;
}

stSimReply Words(uint16_t wReturnCode) {
  stSimReply reply;
  reply.wReturnCode = wReturnCode;
  return reply;
}

// The narrowest counted number that holds the value (one byte at least: generation 4 reads a
// width of 0 as three bytes).
int CountedWidth(int64_t llValue) {
  // 63 takes one byte, 64 takes two and 16384 takes three. ReductionOf passes values below
  // 1000000, so three bytes are enough.
  if (llValue < 0x40) return 1;
  if (llValue < 0x4000) return 2;
  return 3;
}

// Days since 2000-01-01 of DDMMYYYY; 0 for a date that is not eight digits.
int DayOf(const std::string& sDate) {
  // The digit check comes first because atoi would turn stray text into a number. "13032024" is
  // passed on as year 2024, month 3, day 13.
  if (sDate.size() != 8 || sDate.find_first_not_of("0123456789") != std::string::npos) return 0;
  return MfdDayNumber(std::atoi(sDate.substr(4, 4).c_str()), std::atoi(sDate.substr(2, 2).c_str()),
                      std::atoi(sDate.substr(0, 2).c_str()));
}

// HHMMSS as seconds since midnight.
uint32_t SecondsOf(const std::string& sTime) {
  // "090507" gives 9 * 3600 + 5 * 60 + 7 = 32707. A malformed time gives 0, the same as midnight.
  if (sTime.size() != 6 || sTime.find_first_not_of("0123456789") != std::string::npos) return 0;
  return static_cast<uint32_t>(std::atoi(sTime.substr(0, 2).c_str()) * 3600 +
                               std::atoi(sTime.substr(2, 2).c_str()) * 60 +
                               std::atoi(sTime.substr(4, 2).c_str()));
}

// The generation of a served fiscal memory, by its header's signature.
eMfGeneration GenerationOf(const stSimFiscalMemory& memory) {
  if (memory.header.starts_with("ZEB-B")) return eMfGeneration::Gen4;
  if (memory.header.starts_with("QVVVB")) return eMfGeneration::Gen3;
  return eMfGeneration::Default;
}

// The COO limit that holds after the memory's records: 9999 until an area-36 record sets it
// (the little-endian value of its first four bytes).
int64_t CooLimitOf(const stSimFiscalMemory& memory) {
  int64_t llLimit = 9999;
  for (const stSimMfRecord& record : memory.records) {
    // Empty records are skipped, and a later area-36 record replaces the limit of an earlier one.
    if (record.wArea != kCooLimitArea || record.data.empty()) continue;
    const size_t nBytes = std::min<size_t>(record.data.size(), 4);
    // Zero bytes are appended as the high bytes of a short value, so the data 10 27 reads as 10000
    // and Le stays within the string.
    llLimit = static_cast<int32_t>(Le(record.data + std::string(4 - nBytes, '\0'), 0, 4));
  }
  return llLimit;
}

// A reduction of the printer's day as its fiscal memory keeps it (area 29): CRZ, the
// reduction's COO, CRO, the day's gross sales, each tax rate with its net, and the totalisers
// that moved: F, I, N, FS, IS, NS, the ICMS and ISSQN cancellations, discounts and
// surcharges, and the non-fiscal operations. Generation 4 keeps its first totaliser of each
// kind and the movement day.
stMfReduction ReductionOf(eMfGeneration eGen, const stSimReduction& reduction) {
  const bool b4 = eGen == eMfGeneration::Gen4;
  const stSimDayTotals& t = reduction.totals;
  stMfReduction r;
  // Counters keep their last six digits: 1000001 is recorded as 1. The width is worked out from
  // the reduced value, so the two must stay in this order.
  r.uCrz = static_cast<uint32_t>(t.aCounters[static_cast<int>(eSimCounter::kCrz)] % 1000000);
  r.iCrzWidth = CountedWidth(r.uCrz);
  r.uCoo = static_cast<uint32_t>(reduction.iCoo % 1000000);
  r.iCooWidth = CountedWidth(r.uCoo);
  r.uCro = static_cast<uint32_t>(t.aCounters[static_cast<int>(eSimCounter::kCro)] % 1000000);
  r.iCroWidth = CountedWidth(r.uCro);
  // A negative total is recorded as 0; cast directly to unsigned it would become a huge amount.
  r.llGross = static_cast<uint64_t>(std::max<int64_t>(t.llGross, 0));
  const size_t nRates = b4 ? 91 : 20;
  for (const stSimTaxRate& rate : t.rates) {
    // Rates beyond the generation's capacity, 91 or 20, are left out in the order of the day's
    // list.
    if (r.rates.size() == nRates) break;
    stMfRate entry;
    entry.bService = !rate.sCode.empty() && rate.sCode[0] == 'S';
    // Keeps 14 bits, so up to 16383 hundredths pass unchanged; 18% is 1800.
    entry.iHundredths = rate.iHundredths & 0x3FFF;
    entry.llAmount = static_cast<uint64_t>(std::max<int64_t>(rate.llTotal, 0));
    r.rates.push_back(entry);
  }
  // Mask bits of F, I, N, FS, IS, NS, Can-T, Can-S, DT, DS, AT, AS and OPNF.
  const int aFixedBits[6] = {0, b4 ? 3 : 1, b4 ? 6 : 2, b4 ? 9 : 3, b4 ? 12 : 4, b4 ? 15 : 5};
  const std::pair<int, int64_t> totals[] = {
      {aFixedBits[0], t.aFixed[0]},         {aFixedBits[1], t.aFixed[1]},
      {aFixedBits[2], t.aFixed[2]},         {aFixedBits[3], t.aFixed[3]},
      {aFixedBits[4], t.aFixed[4]},         {aFixedBits[5], t.aFixed[5]},
      {b4 ? 18 : 6, t.aCancelled[kSimIcms]}, {b4 ? 19 : 7, t.aCancelled[kSimIss]},
      {b4 ? 21 : 9, t.aDiscounts[kSimIcms]}, {b4 ? 22 : 10, t.aDiscounts[kSimIss]},
      {b4 ? 24 : 12, t.aSurcharges[kSimIcms]}, {b4 ? 25 : 13, t.aSurcharges[kSimIss]},
      {b4 ? 28 : 15, t.llNonFiscalNet}};
  // The bit number also indexes the amounts, so mask and totals agree. In generation 4 an ICMS
  // discount of 500 sets bit 21 and totals[21] = 500; a zero or negative total leaves its bit
  // clear and stores nothing.
  for (const auto& [iBit, llAmount] : totals) {
    if (llAmount <= 0) continue;
    r.uMask |= 1u << iBit;
    r.totals[static_cast<size_t>(iBit)] = static_cast<uint64_t>(llAmount);
  }
  if (b4) r.uMovementDay = static_cast<uint16_t>(DayOf(reduction.sMovementDate));
  return r;
}

}  // namespace

stSimTapeMemory TapeOf(std::vector<stSimTapeBlock> blocks, std::string trailer) {
  stSimTapeMemory memory;
  // The count must be taken before the vector is moved into the function below. That function owns
  // the blocks and returns a copy, so a caller may shorten a block without changing the memory.
  memory.nBlocks = blocks.size();
  memory.block = [kept = std::move(blocks)](size_t nIndex) { return kept[nIndex]; };
  memory.trailer = std::move(trailer);
  return memory;
}

// The handler and the reduction callback capture this object, so it must outlive their use. The
// lock covers just the pointer, because SeedDay takes the same mutex again at the end.
void CSimMemory::Install(CSimPrinter& sim, bool bLiveDay) {
  {
    std::lock_guard lock(m_mutex);
    // A null pointer makes SeedDay do nothing and lets Answer reply to the day's queries from the
    // stored state.
    m_pPrinter = bLiveDay ? &sim : nullptr;
  }
  sim.SetHandler([this](const stSimRequest& request) { return Answer(request); });
  if (bLiveDay) {
    sim.WithDay([this](CSimFiscalDay& day) {
      day.OnReduction([this](const stSimReduction& reduction) { RecordReduction(reduction); });
    });
  }
  SeedDay();
}

// Runs as the day's callback and takes the mutex, so no code may drive the day while holding it.
// The generation comes from the header present at that moment; the fiscal memory has to be set
// before the reductions that should follow its format.
void CSimMemory::RecordReduction(const stSimReduction& reduction) {
  std::lock_guard lock(m_mutex);
  const eMfGeneration eGen = GenerationOf(m_mf);
  const stMfReduction record = ReductionOf(eGen, reduction);
  stSimMfRecord block;
  block.wArea = kReductionArea;
  block.wDay = static_cast<uint16_t>(DayOf(reduction.sDate));
  block.uTime = SecondsOf(reduction.sTime);
  // The last argument turns true when the CRZ reaches the COO limit: with the default 9999, CRZ
  // 9998 gives false and 9999 gives true.
  block.data = MfPayload(eGen, record, static_cast<int64_t>(record.uCrz) >= CooLimitOf(m_mf));
  m_mf.records.push_back(std::move(block));
}

// Copies the pointer and the state under the lock and releases it before entering the day, whose
// reduction callback needs the same mutex.
void CSimMemory::SeedDay() {
  CSimPrinter* pPrinter;
  stSimPrinterState state;
  {
    std::lock_guard lock(m_mutex);
    pPrinter = m_pPrinter;
    state = m_state;
  }
  if (pPrinter == nullptr) return;
  pPrinter->WithDay([&state](CSimFiscalDay& day) {
    // Stops at the shorter of the two lists; counters the state does not supply keep the day's
    // present values. The decimal text "000001" becomes 1.
    for (size_t i = 0; i < state.counters.size() && i < kSimCounters; ++i) {
      day.SetCounter(static_cast<eSimCounter>(i), std::atoll(state.counters[i].c_str()));
    }
    day.SetGrandTotal(std::atoll(state.sGrandTotal.c_str()));
    day.SetClock(state.sDate, state.sTime);
    day.SetLastDocument(state.sLastDocumentKind, state.sLastDocumentDate, state.sTime);
  });
}

// Holds until ClearFaults; a second call for the same command replaces its code.
void CSimMemory::FailCommand(uint16_t wCommand, uint16_t wReturnCode) {
  std::lock_guard lock(m_mutex);
  m_commandFaults[wCommand] = wReturnCode;
}

// The inner scope releases the mutex before SeedDay locks it again; holding it across the call
// would deadlock.
void CSimMemory::SetState(const stSimPrinterState& state) {
  {
    std::lock_guard lock(m_mutex);
    m_state = state;
  }
  SeedDay();
}

// Replaces the records that live reductions have appended as well. Record faults and the request
// count stay.
void CSimMemory::SetFiscalMemory(stSimFiscalMemory memory) {
  std::lock_guard lock(m_mutex);
  m_mf = std::move(memory);
}

// Rewinds the cursor, since a position in the old memory means nothing in the new one. Block
// faults and the served count stay.
void CSimMemory::SetTapeMemory(stSimTapeMemory memory) {
  std::lock_guard lock(m_mutex);
  m_tape = std::move(memory);
  m_nCursor = 0;
}

void CSimMemory::FailRecord(int iRecord, const stSimMemoryFault& fault) {
  std::lock_guard lock(m_mutex);
  m_recordFaults[static_cast<size_t>(iRecord)] = fault;
}

// Blocks count from 0, whereas in FailRecord 0 is the header and 1 the first record.
void CSimMemory::FailBlock(size_t nIndex, const stSimMemoryFault& fault) {
  std::lock_guard lock(m_mutex);
  m_blockFaults[nIndex] = fault;
}

// The number refers to the object's running count, not to requests after this call: with five
// already made, 3 silences the next one. Zero or less turns silence off.
void CSimMemory::SilenceFromRequest(int iRequest) {
  std::lock_guard lock(m_mutex);
  m_iSilenceFrom = iRequest;
}

// Leaves the request and block counts running, so a later SilenceFromRequest must allow for the
// requests already made.
void CSimMemory::ClearFaults() {
  std::lock_guard lock(m_mutex);
  m_recordFaults.clear();
  m_blockFaults.clear();
  m_commandFaults.clear();
  m_readingFaults.clear();
  m_iSilenceFrom = 0;
}

// Silenced requests are counted too; those answered by a command fault are not.
int CSimMemory::MemoryRequests() const {
  std::lock_guard lock(m_mutex);
  return m_iMemoryRequests;
}

// Counts every block the cursor passes, including repeats, unwritten blocks and those answered
// with a fault's return code.
size_t CSimMemory::BlocksServed() const {
  std::lock_guard lock(m_mutex);
  return m_nServed;
}

// A positive iTimes is used up by one per strike, so 2 strikes twice and then lets requests
// through; a negative one lasts. The output fault is left untouched when nothing strikes. The
// caller must hold the mutex.
bool CSimMemory::bFaultStrikes(std::map<size_t, stSimMemoryFault>& faults, size_t nKey,
                               stSimMemoryFault& fault) {
  auto it = faults.find(nKey);
  if (it == faults.end() || it->second.iTimes == 0) return false;
  fault = it->second;
  if (it->second.iTimes > 0) --it->second.iTimes;
  return true;
}

std::optional<stSimReply> CSimMemory::Answer(const stSimRequest& request) {
  std::lock_guard lock(m_mutex);
  const stSimPrinterState& s = m_state;
  // Comes before everything else, so a failed command neither adds to the request count nor moves
  // the tape cursor, and it also overrides the live day's queries.
  if (auto it = m_commandFaults.find(request.wCommand); it != m_commandFaults.end()) {
    return Words(it->second);
  }
  switch (request.wCommand) {
    case kMemoryReading:
    case kTapeDump: {
      // Counted before the silence test, so a silence set from request 1 covers the very first
      // one.
      ++m_iMemoryRequests;
      if (m_iSilenceFrom > 0 && m_iMemoryRequests >= m_iSilenceFrom) {
        stSimReply silent;
        silent.eFault = eSimFault::kSilence;
        return silent;
      }
      return request.wCommand == kMemoryReading ? FiscalMemoryAnswer(request)
                                                : TapeAnswer(request);
    }
    case 0x0940:
    case 0x0941:
    case 0x0942:
    case 0x0943:
      return ReadingAnswer(request);
    case 0x090B: {  // statistics: the detail-tape state and the firmware build
      stSimReply reply;
      // All 18 fields must exist before the indexed writes below; index 13 is data field 14.
      reply.data.assign(18, "0");
      reply.data[13] = std::to_string(s.iTapeState);
      reply.data[14] = std::to_string(s.iTapeUsed);
      reply.data[17] = s.sBuild + "0123";
      return reply;
    }
    case 0x0522: {  // DS key: its return code is the dump capability
      stSimReply reply = Words(s.bDsKeyCapability ? 0 : 0x0001);
      reply.data = {"", std::string(528, 'K')};
      return reply;
    }
    case 0x0402: {
      stSimReply reply;
      reply.data = {s.sSerial, "KORVA", "ECF-IF", s.sModel, "MFD", "01.00.05", "x7", "x8", "x9"};
      return reply;
    }
    case 0x0921: {
      stSimReply reply;
      reply.data = {std::to_string(s.iNewDumpAnswer)};
      return reply;
    }
    case 0x0907:
    case 0x0906:
    case 0x0502:
    case 0x0908:
      // The printer's day answers what its documents move.
      if (m_pPrinter != nullptr) return std::nullopt;
      break;
    default:
      break;
  }
  // Queries about the day reach this point when no live day is installed; they are answered from
  // the stored state, and any other command falls to nullopt.
  switch (request.wCommand) {
    case 0x0907: {
      stSimReply reply;
      reply.data = s.counters;
      return reply;
    }
    case 0x0906: {  // the fiscal totals: the grand total first of the 21
      stSimReply reply;
      reply.data.assign(21, "0");
      reply.data[0] = s.sGrandTotal;
      return reply;
    }
    case 0x0502: {
      stSimReply reply;
      reply.data = {s.sDate, s.sTime};
      return reply;
    }
    case 0x0908: {  // kind, date, time and the last document's COO, the COO counter
      stSimReply reply;
      // The conversion drops leading zeros from the COO counter, so "000001" is sent as "1";
      // without counters the field is "0".
      reply.data = {s.sLastDocumentKind, s.sLastDocumentDate, s.sTime,
                    s.counters.empty() ? "0" : std::to_string(std::atoll(s.counters[0].c_str()))};
      return reply;
    }
    default:
      return std::nullopt;
  }
}

std::optional<stSimReply> CSimMemory::FiscalMemoryAnswer(const stSimRequest& request) {
  const std::vector<std::string> params = request.Params();
  if (request.wExtension == 0x0001) return Words(0);
  // A missing parameter counts as 0 and so selects the header.
  const size_t nRecord = params.empty() ? 0 : std::strtoul(params[0].c_str(), nullptr, 10);
  stSimMemoryFault fault;
  // The extension is tested first, so the closing request does not use up a strike of a limited
  // fault on record 0.
  const bool bFault = request.wExtension == 0x0000 && bFaultStrikes(m_recordFaults, nRecord, fault);
  if (bFault && fault.wReturnCode != 0) return Words(fault.wReturnCode);
  stSimReply reply;
  // Busy frames go ahead of the normal answer, so the data is still filled in and may also be
  // shortened.
  if (bFault && fault.iBusyFrames > 0) {
    reply.eFault = eSimFault::kBusyFrames;
    reply.iBusyFrames = fault.iBusyFrames;
  }
  if (request.wExtension == 0x0002) {
    reply.data = {std::to_string(m_mf.closing.size()), m_mf.closing};
    return reply;
  }
  // The default record has area 0 and no data, which is what a request past the end returns. With
  // bEndsWithAreaZero off, the last record is repeated instead and the reader gets no end mark.
  stSimMfRecord record;
  if (nRecord == 0) {
    record.data = m_mf.header;
  } else if (nRecord <= m_mf.records.size()) {
    record = m_mf.records[nRecord - 1];
  } else if (!m_mf.bEndsWithAreaZero && !m_mf.records.empty()) {
    record = m_mf.records.back();
  }
  // The cut comes before the size field is written, so the declared length matches the data sent:
  // 100 bytes short by 10 are announced as 90. A cut larger than the data leaves it empty.
  if (bFault && fault.nShortBy > 0) {
    record.data.resize(record.data.size() > fault.nShortBy ? record.data.size() - fault.nShortBy : 0);
  }
  reply.data = {std::to_string(record.wArea), std::to_string(record.wDay),
                std::to_string(record.uTime), std::to_string(record.data.size()), record.data};
  return reply;
}

stSimReply CSimMemory::ServeBlock() {
  if (m_nCursor >= m_tape.nBlocks) return Words(kNoSuchBlock);
  // The cursor moves on before faults are looked at. After a failed block the next-block request
  // serves the following one; reading the same block again needs a request by position.
  const size_t nIndex = m_nCursor++;
  ++m_nServed;
  stSimMemoryFault fault;
  const bool bFault = bFaultStrikes(m_blockFaults, nIndex, fault);
  if (bFault && fault.wReturnCode != 0) return Words(fault.wReturnCode);
  stSimTapeBlock block = m_tape.block(nIndex);
  // The more flag depends on the index alone: of three blocks, 0 and 1 send "S" and 2 sends "N".
  const std::string sMore = nIndex + 1 < m_tape.nBlocks ? "S" : "N";
  stSimReply reply;
  if (bFault && fault.iBusyFrames > 0) {
    reply.eFault = eSimFault::kBusyFrames;
    reply.iBusyFrames = fault.iBusyFrames;
  }
  // An unwritten block sends no data and no position but keeps the more flag, so a reader can go
  // on past it.
  if (!block.bWritten) {
    reply.wReturnCode = kNotWritten;
    reply.data = {"", sMore, ""};
    return reply;
  }
  if (bFault && fault.nShortBy > 0) {
    block.data.resize(block.data.size() > fault.nShortBy ? block.data.size() - fault.nShortBy : 0);
  }
  char szPosition[16];
  // Pads to seven digits, 42 becoming "0000042". A larger position prints in full, and its ten
  // digits at most fit the buffer.
  std::snprintf(szPosition, sizeof szPosition, "%07u", block.uPosition);
  reply.wReturnCode = block.bNewPosition ? kNewPosition : 0;
  reply.data = {block.data, sMore, szPosition};
  return reply;
}

std::optional<stSimReply> CSimMemory::TapeAnswer(const stSimRequest& request) {
  const std::vector<std::string> params = request.Params();
  const std::string sField = params.empty() ? std::string() : params[0];
  switch (request.wExtension) {
    case 0x0002:  // back to the start
      m_nCursor = 0;
      return Words(0);
    case 0x0003: {  // the trailer, in data field 2
      stSimReply reply;
      reply.data = {"", m_tape.trailer};
      return reply;
    }
    case 0x0000: {  // the block at a position (0: the first)
      const unsigned long ulPosition = std::strtoul(sField.c_str(), nullptr, 10);
      // Starts from the end so that a position beyond all written blocks makes ServeBlock answer
      // kNoSuchBlock.
      m_nCursor = m_tape.nBlocks;
      if (ulPosition == 0) {
        m_nCursor = 0;
      } else {
        for (size_t i = 0; i < m_tape.nBlocks; ++i) {
          const stSimTapeBlock block = m_tape.block(i);
          // Takes the first written block at or after the position: with blocks at 0, 10 and 20, a
          // request for 11 gets 20. The search goes by index, so positions are expected to rise
          // with it.
          if (block.bWritten && block.uPosition >= ulPosition) {
            m_nCursor = i;
            break;
          }
        }
      }
      return ServeBlock();
    }
    case 0x0001:
      return ServeBlock();
    default:
      return Words(kNoSuchBlock);
  }
}

// Everything is read into locals and installed at the end, so a failure leaves the present
// memories as they were. An absent memory.txt, mf.bin or mfd.bin puts defaults or an empty memory
// in place; an absent range.txt leaves the range memory alone.
bool CSimMemory::LoadFolder(const std::string& sFolder, std::string& sError) {
  stSimPrinterState state;
  std::string sText;
  if (bReadFile(sFolder + "/memory.txt", sText)) {
    std::istringstream lines(sText);
    std::string sKey, sValue;
    while (lines >> sKey) {
      // Reads the rest of the line, so a value may contain spaces and a comment line is consumed
      // whole.
      std::getline(lines, sValue);
      const size_t nFrom = sValue.find_first_not_of(' ');
      sValue = nFrom == std::string::npos ? "" : sValue.substr(nFrom);
      if (sKey == "build") state.sBuild = sValue;
      else if (sKey == "model") state.sModel = sValue;
      else if (sKey == "serial") state.sSerial = sValue;
      else if (sKey == "tape_state") state.iTapeState = std::atoi(sValue.c_str());
      else if (sKey == "tape_used") state.iTapeUsed = std::atoi(sValue.c_str());
      else if (sKey == "capability") state.bDsKeyCapability = sValue == "1";
      else if (sKey == "grand_total") state.sGrandTotal = sValue;
      else if (!sKey.empty() && sKey[0] != '#') {
        sError = "memory.txt: unknown key " + sKey;
        return false;
      }
    }
  }

  stSimFiscalMemory mf;
  std::string sDump;
  if (bReadFile(sFolder + "/mf.bin", sDump)) {
    size_t nAt = 0;
    // A dump without either signature has no header, and its blocks start at byte 0.
    if (sDump.compare(0, 5, "QVVVB") == 0 || sDump.compare(0, 5, "ZEB-B") == 0) {
      mf.header = sDump.substr(0, kHeaderBytes);
      nAt = std::min(kHeaderBytes, sDump.size());
    }
    // Ends at a closing marker or when fewer than 14 bytes remain; what is left becomes the
    // closing data.
    while (nAt + kBlockHead <= sDump.size() && sDump.compare(nAt, 4, "KOMM") != 0 &&
           sDump.compare(nAt, 4, "<Inf") != 0) {
      const size_t nLength = Le(sDump, nAt + 12, 2);
      // Checked before the data is taken, because substr would silently return a shorter record. A
      // length of 35 needs 14 + 35 = 49 bytes from nAt.
      if (nAt + kBlockHead + nLength > sDump.size()) {
        sError = "mf.bin: a block runs past the end of the file";
        return false;
      }
      stSimMfRecord record;
      record.wArea = static_cast<uint16_t>(Le(sDump, nAt, 4));
      record.wDay = static_cast<uint16_t>(Le(sDump, nAt + 4, 4));
      record.uTime = Le(sDump, nAt + 8, 4);
      record.data = sDump.substr(nAt + kBlockHead, nLength);
      mf.records.push_back(std::move(record));
      nAt += kBlockHead + nLength;
    }
    mf.closing = sDump.substr(std::min(nAt, sDump.size()));
  }

  stSimTapeMemory tape;
  std::string sImage;
  if (bReadFile(sFolder + "/mfd.bin", sImage)) {
    const int iBuild = std::atoi(state.sBuild.c_str());
    const size_t nBlock = BlockSizeOfBuild(iBuild);
    // From build 280 on, each block follows a four-byte position, so a build 300 record takes 4224
    // + 4 = 4228 bytes.
    const size_t nRecord = nBlock + (iBuild >= 280 ? 4 : 0);
    // Two blocks of build 300 need 2 * 4228 + 404 = 8860 bytes. A file of the trailer alone passes
    // and gives a tape without blocks.
    if (sImage.size() < 404 || (sImage.size() - 404) % nRecord != 0) {
      sError = "mfd.bin: not whole blocks of the build's size and a 404-byte trailer";
      return false;
    }
    std::vector<stSimTapeBlock> blocks;
    for (size_t nAt = 0; nAt + 404 < sImage.size(); nAt += nRecord) {
      stSimTapeBlock block;
      // Older builds store no position, so the block's index serves as one.
      block.uPosition = iBuild >= 280 ? Le(sImage, nAt, 4) : static_cast<uint32_t>(blocks.size());
      block.data = sImage.substr(nAt + nRecord - nBlock, nBlock);
      // Position 0 with all-zero data marks an unwritten block, except for the first, whose
      // position may really be 0. Below build 280 the index is the position, so every block counts
      // as written.
      block.bWritten = !(block.uPosition == 0 && !blocks.empty() &&
                         block.data.find_first_not_of('\0') == std::string::npos);
      blocks.push_back(std::move(block));
    }
    tape = TapeOf(std::move(blocks), sImage.substr(sImage.size() - 404));
  }

  stSimRangeMemory range;
  // Opened just to learn whether the file exists, which separates an absent range from one that
  // fails to read.
  const bool bRange = std::ifstream(sFolder + "/range.txt").good();
  if (bRange && !ReadRangeMemory(sFolder, range, sError)) return false;

  // Each setter locks the mutex itself, so it must not be held here. SetState also reseeds the day
  // when a live one is installed.
  SetState(state);
  SetFiscalMemory(std::move(mf));
  SetTapeMemory(std::move(tape));
  if (bRange) SetRangeMemory(std::move(range));
  return true;
}

}  // namespace norvane::test
