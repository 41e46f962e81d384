// The detail-tape readings of the simulated memory: 0940 (COO), 0941 (COO with date), 0942
// (dates) and 0943 (CRZ), each started by its first-block word and continued block by block.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/sim_memory.h"

namespace norvane::test {

namespace {

constexpr uint16_t kRefused = 0x0001;
// Upper bound of a block for commands other than 0942 and 0943, counted before the frame's escapes
// are added.
constexpr size_t kLargeRecord = 36863;
constexpr size_t kDayRecord = 4513;
// From this build on, 0942 takes 0x0011 instead of 0x0001 as its type 2 first word; 0x0031 starts
// its type 6 at either side of the limit.
constexpr int kNewDateWordsFromBuild = 285;
// The length is given because the pattern holds zero bytes, at which a plain C string would end.
const std::string kEndPattern("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12);

// The digit in the first-block words is the type handed to StartReading; kNext continues the
// reading already started.
enum eWord { kFirst2, kFirst4, kFirst6, kNext, kPrint, kUnknown };

// What a command's extension word asks; the reading by dates takes its type 2 words by build.
eWord WordOf(uint16_t wCommand, uint16_t wWord, int iBuild) {
  switch (wWord) {
    case 0x0000: return kPrint;
    case 0x0001:
      if (wCommand == 0x0942 && iBuild >= kNewDateWordsFromBuild) return kUnknown;
      return kFirst2;
    case 0x0002: return wCommand == 0x0940 || wCommand == 0x0941 ? kFirst4 : kUnknown;
    case 0x0003: return kNext;
    case 0x0011:
      if (wCommand == 0x0942) return iBuild >= kNewDateWordsFromBuild ? kFirst2 : kUnknown;
      return wCommand == 0x0941 ? kUnknown : kFirst6;
    case 0x0013: return wCommand == 0x0941 ? kUnknown : kNext;
    case 0x0031: return wCommand == 0x0942 ? kFirst6 : kUnknown;
    case 0x0033: return wCommand == 0x0942 ? kNext : kUnknown;
    default: return kUnknown;
  }
}

// Days from 2000-01-01 of a DDMMYYYY text (civil calendar).
int DayOf(const std::string& sDate) {
  // A text of another length gives -1, the day before 2000-01-01; as a last day it leaves out
  // documents of day 0 and later.
  if (sDate.size() != 8) return -1;
  const int iDay = std::atoi(sDate.substr(0, 2).c_str());
  const int iMonth = std::atoi(sDate.substr(2, 2).c_str());
  int iYear = std::atoi(sDate.substr(4, 4).c_str());
  // January and February count with the year before, which puts the leap day at the end of the
  // counted year.
  iYear -= iMonth <= 2 ? 1 : 0;
  const int iEra = iYear / 400;
  const int iYoe = iYear - iEra * 400;
  // Months run from March = 0, so January is 10 and 1 January is (153 * 10 + 2) / 5 + 1 - 1 = 306.
  // For 01012000 the year is 1999, era 4 and year of era 399: 4 * 146097 + 146037 = 730425, which
  // the last line brings to day 0.
  const int iDoy = (153 * (iMonth + (iMonth > 2 ? -3 : 9)) + 2) / 5 + iDay - 1;
  const int iDoe = iYoe * 365 + iYoe / 4 - iYoe / 100 + iDoy;
  return iEra * 146097 + iDoe - 730425;  // 730425: 2000-03-01 based count of 2000-01-01
}


// The modulo keeps both numbers at six digits, so the header stays 21 characters long: COO 1234567
// is written as 234567.
std::string TextHeader(int iFirst, int iLast) {
  char sz[32];
  std::snprintf(sz, sizeof sz, "MFD000COO%06d%06d", iFirst % 1000000, iLast % 1000000);
  return sz;
}

// Data fields of a block reply: "S" when more blocks follow or "N", the length in decimal, then
// the bytes. The length is that of the unescaped data.
stSimReply Block(const std::string& sData, bool bMore) {
  stSimReply reply;
  reply.data = {bMore ? "S" : "N", std::to_string(sData.size()), sData};
  return reply;
}

}  // namespace

// Fills fixed positions of a 108-character header of zeros. The replacements are as long as what
// they replace, so later positions hold, provided that neither COO needs more than seven digits.
std::string SimPrinterHeader(int iGeneration, const std::string& sSerial, int iFirstCoo, int iLastCoo) {
  std::string s(108, '0');
  s.replace(0, 5, iGeneration == 4 ? "ZEB-B" : "QVVVB");
  std::string serial = sSerial;
  serial.resize(20, ' ');
  s.replace(19, 20, serial);
  char szCoos[32];
  std::snprintf(szCoos, sizeof szCoos, "%07d%07d", iFirstCoo, iLastCoo);
  s.replace(69, 14, szCoos);
  s[107] = '2';
  return s;
}

// Drops the blocks cut from the former memory; until a new first-block word comes, a continuation
// gets the empty-range code.
void CSimMemory::SetRangeMemory(stSimRangeMemory memory) {
  std::lock_guard lock(m_mutex);
  m_range = std::move(memory);
  m_readingBlocks.clear();
  m_nReadingCursor = 0;
}

// Blocks are numbered from 1 within a reading. A second fault for the same block replaces the
// first.
void CSimMemory::FailReadingBlock(int iBlock, const stSimReadingFault& fault) {
  std::lock_guard lock(m_mutex);
  m_readingFaults[iBlock] = fault;
}

int CSimMemory::ReadingsStarted() const {
  std::lock_guard lock(m_mutex);
  return m_iReadingsStarted;
}

std::optional<stSimReply> CSimMemory::ReadingAnswer(const stSimRequest& request) {
  const int iBuild = std::atoi(m_state.sBuild.c_str());
  switch (WordOf(request.wCommand, request.wExtension, iBuild)) {
    // Leaves a reading in progress where it stands.
    case kPrint: {
      stSimReply reply;
      reply.data = {"N", "0", ""};
      return reply;
    }
    case kFirst2: StartReading(request, 2); break;
    case kFirst4: StartReading(request, 4); break;
    case kFirst6: StartReading(request, 6); break;
    case kNext: break;
    case kUnknown: {
      stSimReply refused;
      refused.wReturnCode = kRefused;
      return refused;
    }
  }
  // Reached by a first word that found nothing to send as well as by a continuation with no
  // reading started.
  if (m_readingBlocks.empty()) {
    stSimReply empty;
    empty.wReturnCode = m_range.wEmptyRange;
    return empty;
  }
  return ServeReadingBlock();
}

// Cuts the whole reading into m_readingBlocks at once; ServeReadingBlock then hands the blocks
// out. A start discards what was left of the reading before it.
void CSimMemory::StartReading(const stSimRequest& request, int iType) {
  ++m_iReadingsStarted;
  m_iReadingCommand = request.wCommand;
  m_readingBlocks.clear();
  m_nReadingCursor = 0;
  m_iReadingBlock = 0;
  const std::vector<std::string> params = request.Params();
  // A missing parameter reads as 0 in the number comparisons, so type 4 without parameters asks
  // for the open day.
  const std::string sFirst = params.size() > 0 ? params[0] : "";
  const std::string sSecond = params.size() > 1 ? params[1] : "";
  // Points into m_range.documents, which must stay unchanged until the blocks are built.
  std::vector<const stSimTapeDocument*> chosen;
  // COO "0" to "0": the open day as recorded so far, after the printer's identification.
  const bool bOpenDay =
      iType == 4 && std::atoi(sFirst.c_str()) == 0 && std::atoi(sSecond.c_str()) == 0;
  for (const stSimTapeDocument& doc : m_range.documents) {
    bool bIn = false;
    if (bOpenDay) {
      // With iOpenDayFrom at 0 there is no open day and nothing is chosen.
      if (m_range.iOpenDayFrom > 0 && doc.iCoo >= m_range.iOpenDayFrom) chosen.push_back(&doc);
      continue;
    }
    switch (request.wCommand) {
      case 0x0942:
        bIn = doc.iDay >= DayOf(sFirst) && doc.iDay <= DayOf(sSecond);
        break;
      case 0x0943:
        bIn = doc.iCrz >= std::atoi(sFirst.c_str()) && doc.iCrz <= std::atoi(sSecond.c_str());
        break;
      default:
        bIn = doc.iCoo >= std::atoi(sFirst.c_str()) && doc.iCoo <= std::atoi(sSecond.c_str());
        break;
    }
    if (bIn) chosen.push_back(&doc);
  }
  // When neither branch below adds a block, the list stays empty and ReadingAnswer returns
  // wEmptyRange.
  if (chosen.empty()) {
    // Type 4 always answers its text header, a range without documents with it alone; the
    // open day without documents is the identification alone.
    if (bOpenDay && !m_range.sPreamble.empty()) {
      m_readingBlocks.push_back(TextHeader(0, 0) + m_range.sPreamble);
    } else if (iType == 4 && m_range.bTextHeaderAlone) {
      m_readingBlocks.push_back(TextHeader(std::atoi(sFirst.c_str()), std::atoi(sSecond.c_str())));
    }
    return;
  }

  std::vector<std::string> blocks;
  std::string sHead;
  if (bOpenDay) {
    sHead = TextHeader(chosen.front()->iCoo, chosen.back()->iCoo) + m_range.sPreamble;
  } else if (iType == 4) {
    // States the bounds as asked, where the other headers state the first and last COO found.
    sHead = TextHeader(std::atoi(sFirst.c_str()), std::atoi(sSecond.c_str()));
  } else {
    if (iType == 6 || m_range.iGeneration == 3 || m_range.iGeneration == 4) {
      sHead = SimPrinterHeader(m_range.iGeneration, m_state.sSerial, chosen.front()->iCoo, chosen.back()->iCoo);
    } else if (m_range.bTextHeader) {
      sHead = TextHeader(chosen.front()->iCoo, chosen.back()->iCoo);
    }
    sHead += m_range.sPreamble;
  }
  // The open day sends its header and identification as a block of their own.
  if (bOpenDay) blocks.push_back(sHead);
  for (const stSimTapeDocument* doc : chosen) {
    // A document starts a block of its own; the head goes in front of the first one unless the
    // open day has already sent it.
    blocks.push_back(blocks.empty() ? sHead + doc->bytes : doc->bytes);
  }
  const bool bDayRecord = request.wCommand == 0x0942 || request.wCommand == 0x0943;
  size_t nSize = bDayRecord ? kDayRecord : kLargeRecord;
  // nBlockBytes can lower the limit but not raise it; 0 leaves it alone.
  if (m_range.nBlockBytes > 0 && m_range.nBlockBytes < nSize) nSize = m_range.nBlockBytes;
  for (const std::string& sBlock : blocks) {
    // A document of 10000 bytes at 4513 a block gives 4513, 4513 and 974; the short rest is not
    // filled up from the next document.
    for (size_t nAt = 0; nAt < sBlock.size(); nAt += nSize) {
      m_readingBlocks.push_back(sBlock.substr(nAt, nSize));
    }
  }
  // The end pattern closes the last block whole.
  if (iType != 4 && m_range.bEndPattern) {
    // At a limit of 4513 a last block of up to 4501 bytes takes the 12 bytes in; from 4502 on they
    // follow as a block of their own.
    if (m_readingBlocks.back().size() + kEndPattern.size() <= nSize) {
      m_readingBlocks.back() += kEndPattern;
    } else {
      m_readingBlocks.push_back(kEndPattern);
    }
  }
}

// Past the last block it answers "N" without data, however often it is asked.
stSimReply CSimMemory::ServeReadingBlock() {
  if (m_nReadingCursor >= m_readingBlocks.size()) return Block("", false);
  const int iBlock = m_iReadingBlock + 1;
  auto it = m_readingFaults.find(iBlock);
  if (it != m_readingFaults.end()) {
    stSimReadingFault& fault = it->second;
    // An empty "S" reply leaves the cursor in place: with iEmptyBefore at 2, the third request is
    // the first to get past this step.
    if (fault.iEmptyBefore > 0) {
      --fault.iEmptyBefore;
      return Block("", true);
    }
    if (fault.wReturnCode != 0) {
      stSimReply refused;
      refused.wReturnCode = fault.wReturnCode;
      // The refusal happens once. The block was not consumed, so the next continuation receives
      // it.
      m_readingFaults.erase(it);
      return refused;
    }
  }
  std::string sData = m_readingBlocks[m_nReadingCursor++];
  ++m_iReadingBlock;
  // The two bytes come on top of the block size and are counted in the length field. This fault
  // stays in the map and strikes the same block of later readings too.
  if (it != m_readingFaults.end() && it->second.bErasedStart) sData = std::string("\xFF\xFF", 2) + sData;
  return Block(sData, m_nReadingCursor < m_readingBlocks.size());
}

}  // namespace norvane::test
