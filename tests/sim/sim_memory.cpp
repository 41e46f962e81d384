#include "sim/sim_memory.h"

#include "sim/sim_fiscal_day.h"
#include "sim/sim_printer_days.h"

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
constexpr size_t kBlockHead = 14;

uint32_t Le(const std::string& s, size_t nAt, int iBytes) {
  uint32_t u = 0;
  for (int i = iBytes - 1; i >= 0; --i) {
    u = (u << 8) | static_cast<uint8_t>(s[nAt + static_cast<size_t>(i)]);
  }
  return u;
}

bool bReadFile(const std::string& sPath, std::string& sData) {
  std::ifstream in(sPath, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  sData = all.str();
  return true;
}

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

}  // namespace

stSimTapeMemory TapeOf(std::vector<stSimTapeBlock> blocks, std::string trailer) {
  stSimTapeMemory memory;
  memory.nBlocks = blocks.size();
  memory.block = [kept = std::move(blocks)](size_t nIndex) { return kept[nIndex]; };
  memory.trailer = std::move(trailer);
  return memory;
}

void CSimMemory::Install(CSimPrinter& sim, bool bLiveDay) {
  {
    std::lock_guard lock(m_mutex);
    m_pPrinter = bLiveDay ? &sim : nullptr;
  }
  sim.SetHandler([this](const stSimRequest& request) { return Answer(request); });
  SeedDay();
}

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
    for (size_t i = 0; i < state.counters.size() && i < kSimCounters; ++i) {
      day.SetCounter(static_cast<eSimCounter>(i), std::atoll(state.counters[i].c_str()));
    }
    day.SetGrandTotal(std::atoll(state.sGrandTotal.c_str()));
    day.SetClock(state.sDate, state.sTime);
    day.SetLastDocument(state.sLastDocumentKind, state.sLastDocumentDate, state.sTime);
  });
}

void CSimMemory::FailCommand(uint16_t wCommand, uint16_t wReturnCode) {
  std::lock_guard lock(m_mutex);
  m_commandFaults[wCommand] = wReturnCode;
}

void CSimMemory::SetState(const stSimPrinterState& state) {
  {
    std::lock_guard lock(m_mutex);
    m_state = state;
  }
  SeedDay();
}

void CSimMemory::SetFiscalMemory(stSimFiscalMemory memory) {
  std::lock_guard lock(m_mutex);
  m_mf = std::move(memory);
}

void CSimMemory::SetTapeMemory(stSimTapeMemory memory) {
  std::lock_guard lock(m_mutex);
  m_tape = std::move(memory);
  m_nCursor = 0;
}

void CSimMemory::FailRecord(int iRecord, const stSimMemoryFault& fault) {
  std::lock_guard lock(m_mutex);
  m_recordFaults[static_cast<size_t>(iRecord)] = fault;
}

void CSimMemory::FailBlock(size_t nIndex, const stSimMemoryFault& fault) {
  std::lock_guard lock(m_mutex);
  m_blockFaults[nIndex] = fault;
}

void CSimMemory::SilenceFromRequest(int iRequest) {
  std::lock_guard lock(m_mutex);
  m_iSilenceFrom = iRequest;
}

void CSimMemory::ClearFaults() {
  std::lock_guard lock(m_mutex);
  m_recordFaults.clear();
  m_blockFaults.clear();
  m_commandFaults.clear();
  m_readingFaults.clear();
  m_iSilenceFrom = 0;
}

int CSimMemory::MemoryRequests() const {
  std::lock_guard lock(m_mutex);
  return m_iMemoryRequests;
}

size_t CSimMemory::BlocksServed() const {
  std::lock_guard lock(m_mutex);
  return m_nServed;
}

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
  if (auto it = m_commandFaults.find(request.wCommand); it != m_commandFaults.end()) {
    return Words(it->second);
  }
  switch (request.wCommand) {
    case kMemoryReading:
    case kTapeDump: {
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
    case 0x0908: {
      stSimReply reply;
      reply.data = {s.sLastDocumentKind, s.sLastDocumentDate, s.sTime, "0"};
      return reply;
    }
    default:
      return std::nullopt;
  }
}

std::optional<stSimReply> CSimMemory::FiscalMemoryAnswer(const stSimRequest& request) {
  const std::vector<std::string> params = request.Params();
  if (request.wExtension == 0x0001) return Words(0);
  const size_t nRecord = params.empty() ? 0 : std::strtoul(params[0].c_str(), nullptr, 10);
  stSimMemoryFault fault;
  const bool bFault = request.wExtension == 0x0000 && bFaultStrikes(m_recordFaults, nRecord, fault);
  if (bFault && fault.wReturnCode != 0) return Words(fault.wReturnCode);
  stSimReply reply;
  if (bFault && fault.iBusyFrames > 0) {
    reply.eFault = eSimFault::kBusyFrames;
    reply.iBusyFrames = fault.iBusyFrames;
  }
  if (request.wExtension == 0x0002) {
    reply.data = {std::to_string(m_mf.closing.size()), m_mf.closing};
    return reply;
  }
  stSimMfRecord record;
  if (nRecord == 0) {
    record.data = m_mf.header;
  } else if (nRecord <= m_mf.records.size()) {
    record = m_mf.records[nRecord - 1];
  } else if (!m_mf.bEndsWithAreaZero && !m_mf.records.empty()) {
    record = m_mf.records.back();
  }
  if (bFault && fault.nShortBy > 0) {
    record.data.resize(record.data.size() > fault.nShortBy ? record.data.size() - fault.nShortBy : 0);
  }
  reply.data = {std::to_string(record.wArea), std::to_string(record.wDay),
                std::to_string(record.uTime), std::to_string(record.data.size()), record.data};
  return reply;
}

stSimReply CSimMemory::ServeBlock() {
  if (m_nCursor >= m_tape.nBlocks) return Words(kNoSuchBlock);
  const size_t nIndex = m_nCursor++;
  ++m_nServed;
  stSimMemoryFault fault;
  const bool bFault = bFaultStrikes(m_blockFaults, nIndex, fault);
  if (bFault && fault.wReturnCode != 0) return Words(fault.wReturnCode);
  stSimTapeBlock block = m_tape.block(nIndex);
  const std::string sMore = nIndex + 1 < m_tape.nBlocks ? "S" : "N";
  stSimReply reply;
  if (bFault && fault.iBusyFrames > 0) {
    reply.eFault = eSimFault::kBusyFrames;
    reply.iBusyFrames = fault.iBusyFrames;
  }
  if (!block.bWritten) {
    reply.wReturnCode = kNotWritten;
    reply.data = {"", sMore, ""};
    return reply;
  }
  if (bFault && fault.nShortBy > 0) {
    block.data.resize(block.data.size() > fault.nShortBy ? block.data.size() - fault.nShortBy : 0);
  }
  char szPosition[16];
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
      m_nCursor = m_tape.nBlocks;
      if (ulPosition == 0) {
        m_nCursor = 0;
      } else {
        for (size_t i = 0; i < m_tape.nBlocks; ++i) {
          const stSimTapeBlock block = m_tape.block(i);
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

bool CSimMemory::LoadFolder(const std::string& sFolder, std::string& sError) {
  stSimPrinterState state;
  std::string sText;
  if (bReadFile(sFolder + "/memory.txt", sText)) {
    std::istringstream lines(sText);
    std::string sKey, sValue;
    while (lines >> sKey) {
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
    if (sDump.compare(0, 5, "QVVVB") == 0 || sDump.compare(0, 5, "ZEB-B") == 0) {
      mf.header = sDump.substr(0, kHeaderBytes);
      nAt = std::min(kHeaderBytes, sDump.size());
    }
    while (nAt + kBlockHead <= sDump.size() && sDump.compare(nAt, 4, "KOMM") != 0 &&
           sDump.compare(nAt, 4, "<Inf") != 0) {
      const size_t nLength = Le(sDump, nAt + 12, 2);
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
    const size_t nRecord = nBlock + (iBuild >= 280 ? 4 : 0);
    if (sImage.size() < 404 || (sImage.size() - 404) % nRecord != 0) {
      sError = "mfd.bin: not whole blocks of the build's size and a 404-byte trailer";
      return false;
    }
    std::vector<stSimTapeBlock> blocks;
    for (size_t nAt = 0; nAt + 404 < sImage.size(); nAt += nRecord) {
      stSimTapeBlock block;
      block.uPosition = iBuild >= 280 ? Le(sImage, nAt, 4) : static_cast<uint32_t>(blocks.size());
      block.data = sImage.substr(nAt + nRecord - nBlock, nBlock);
      block.bWritten = !(block.uPosition == 0 && !blocks.empty() &&
                         block.data.find_first_not_of('\0') == std::string::npos);
      blocks.push_back(std::move(block));
    }
    tape = TapeOf(std::move(blocks), sImage.substr(sImage.size() - 404));
  }

  stSimRangeMemory range;
  const bool bRange = std::ifstream(sFolder + "/range.txt").good();
  if (bRange && !ReadRangeMemory(sFolder, range, sError)) return false;

  SetState(state);
  SetFiscalMemory(std::move(mf));
  SetTapeMemory(std::move(tape));
  if (bRange) SetRangeMemory(std::move(range));
  return true;
}

}  // namespace norvane::test
