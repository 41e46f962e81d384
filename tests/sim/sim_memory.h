// A printer's memories played by the simulator: a handler of CSimPrinter that answers the
// memory downloads' commands from a printer state (build, model, serial number, counters, grand
// total, clock, detail-tape state, last document, capabilities), a fiscal memory served record
// by record through 0911 and a whole detail-tape memory served block by block through 090E.
// Faults hit single records or blocks: a return code, silence from a given request on, a short
// block, busy frames. Every other command is left to the simulator's script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sim/sim_fiscal_day.h"
#include "sim/sim_printer.h"

namespace norvane::test {

struct stSimPrinterState {
  std::string sBuild = "300";  // three digits (090B data field 18)
  std::string sModel = "RQ-P59 KX";
  std::string sSerial = "KO000000000000000001";
  bool bDsKeyCapability = true;  // 0522 answered with return code 0
  int iNewDumpAnswer = 1;        // 0921
  std::vector<std::string> counters = std::vector<std::string>(14, "000001");
  std::string sGrandTotal = "000000000000012345";
  std::string sDate = "13032024";  // DDMMYYYY
  std::string sTime = "090507";    // HHMMSS
  int iTapeState = 0;              // 090B data field 14
  int iTapeUsed = 0;               // 090B data field 15
  std::string sLastDocumentKind = "01";
  std::string sLastDocumentDate = "13032024";
};

// One record of the fiscal memory, as the binary reading returns it.
struct stSimMfRecord {
  uint16_t wArea = 0;
  uint16_t wDay = 0;
  uint32_t uTime = 0;
  std::string data;
};

struct stSimFiscalMemory {
  std::string header;  // the data of record "0" (generations 3 and 4), empty for the default
  std::vector<stSimMfRecord> records;  // records 1, 2, ...; area 0 after the last
  bool bEndsWithAreaZero = true;       // false: records past the last repeat the last one
  std::string closing;                 // the data of the closing request
};

// One block of the detail-tape memory.
struct stSimTapeBlock {
  uint32_t uPosition = 0;
  std::string data;
  bool bWritten = true;      // false: answered 0xFF07
  bool bNewPosition = false;  // answered 0xFF05
};

struct stSimTapeMemory {
  size_t nBlocks = 0;
  std::function<stSimTapeBlock(size_t nIndex)> block;  // blocks 0 .. nBlocks - 1
  std::string trailer;                                 // 404 bytes
};
// A tape memory of the blocks given.
stSimTapeMemory TapeOf(std::vector<stSimTapeBlock> blocks, std::string trailer);

// One document of the detail tape as the readings by COO, CRZ and date select it.
struct stSimTapeDocument {
  int iCoo = 0;
  int iCrz = 0;
  int iDay = 0;  // day number from 2000-01-01
  std::string bytes;
};

// The detail tape as the readings 0940 (COO), 0941 (COO with date), 0942 (dates) and 0943 (CRZ)
// answer it. Types 2 and 6 answer the range's stream: for generations 3 and 4 (and always for
// type 6) the 108-byte header (first and last COO at 69 and 76, type digit 2), else the
// default stream, then the preamble, the documents and the end pattern. The first block holds
// what comes before the first document and that document; every later document is a block of
// its own; a block longer than the reading's size is cut. Type 4 (0940 and 0941) answers the
// 21-byte text "MFD000COO" with both COOs and then the documents, one per block. A range
// without documents is answered with wEmptyRange.
// Type 4 from COO "0" to "0" answers the fiscal day open so far: the text header with the first
// and last COO sent (zeros when none), the preamble (the printer's identification) and every
// document from the day's opening (iOpenDayFrom) on; with no day open, the identification alone.
struct stSimRangeMemory {
  int iGeneration = 0;
  std::string sPreamble;
  std::vector<stSimTapeDocument> documents;
  bool bEndPattern = true;   // FF FF 00 00 00 00 FF FF 00 00 00 00 closes the stream
  bool bTextHeader = false;  // default generation, type 2: "MFD000..." of the printer first
  size_t nBlockBytes = 0;    // 0: the reading's record (36863 bytes, 4513 for 0942 and 0943)
  uint16_t wEmptyRange = 0x0915;
  bool bTextHeaderAlone = false;  // type 4: a range without documents answers its text header
  int iOpenDayFrom = 0;           // COO of the open day's opening; 0: no day open
};

// The printer's 108-byte header of a range reading: "QVVVB" (generation 4: "ZEB-B"), the
// serial at 19, the first and last COO (7 digits) at 69 and 76, type digit 2.
std::string SimPrinterHeader(int iGeneration, const std::string& sSerial, int iFirstCoo,
                             int iLastCoo);

// A fault of one block of a reading (1: the block of the first request).
struct stSimReadingFault {
  uint16_t wReturnCode = 0;   // answered with this return code and no data
  int iEmptyBefore = 0;       // empty replies (more-flag set) answered in place of the block
  bool bErasedStart = false;  // the block begins with FF FF
};

// A fault of one record (1, 2, ...; 0 the header) or one block (by index).
struct stSimMemoryFault {
  uint16_t wReturnCode = 0;  // answered with this return code and no data
  int iTimes = -1;           // how many times it strikes (-1: always)
  size_t nShortBy = 0;       // the block or record data cut by this many bytes
  int iBusyFrames = 0;       // busy frames before the answer
};

class CSimMemory {
 public:
  CSimMemory() = default;
  CSimMemory(const CSimMemory&) = delete;
  CSimMemory& operator=(const CSimMemory&) = delete;

  // Answers the memory commands of this simulator from now on (replaces its handler). With
  // bLiveDay, the state's counters, grand total, clock and last document become the printer's
  // fiscal day's (here and at each SetState), and that day answers their queries (0907, 0906,
  // 0502, 0908) as its documents move them, and each Z reduction it makes joins the fiscal
  // memory as a record of area 29 with the day's figures, in the memory's generation (the
  // header's signature: "QVVVB" 3, "ZEB-B" 4, none the default); without, the state answers
  // them as it stands (a test that steps the counters itself, as CSimTapeDay does).
  void Install(CSimPrinter& sim, bool bLiveDay = false);

  void SetState(const stSimPrinterState& state);
  void SetFiscalMemory(stSimFiscalMemory memory);
  void SetTapeMemory(stSimTapeMemory memory);
  void FailRecord(int iRecord, const stSimMemoryFault& fault);
  void FailBlock(size_t nIndex, const stSimMemoryFault& fault);
  // Every request of this command is answered with the return code and no data.
  void FailCommand(uint16_t wCommand, uint16_t wReturnCode);
  // No answer at all from the n-th memory request on (1: the first 0911 or 090E request).
  void SilenceFromRequest(int iRequest);
  void ClearFaults();
  // The detail tape of the readings 0940 to 0943, and a fault of their iBlock-th block.
  void SetRangeMemory(stSimRangeMemory memory);
  void FailReadingBlock(int iBlock, const stSimReadingFault& fault);
  // Readings started (first-block requests) and blocks answered with data.
  int ReadingsStarted() const;

  // Memory requests answered (0911 and 090E), and the detail-tape blocks served.
  int MemoryRequests() const;
  size_t BlocksServed() const;

  // The answer to one request; nullopt for what the script answers.
  std::optional<stSimReply> Answer(const stSimRequest& request);

  // A memory from a folder of the builders' files: "memory.txt" (lines "key value": build,
  // model, serial, tape_state, tape_used, capability, grand_total), "mf.bin" (a fiscal-memory record-stream
  // dump), "mfd.bin" (a whole detail-tape dump of the build's block size) and "range.txt" with
  // "range.bin" (the detail tape of the readings by date, CRZ and COO, sim_printer_days.h).
  // False, with the reason, when a file present cannot be read.
  bool LoadFolder(const std::string& sFolder, std::string& sError);

 private:
  std::optional<stSimReply> FiscalMemoryAnswer(const stSimRequest& request);
  std::optional<stSimReply> TapeAnswer(const stSimRequest& request);
  stSimReply ServeBlock();
  std::optional<stSimReply> ReadingAnswer(const stSimRequest& request);
  void StartReading(const stSimRequest& request, int iType);
  stSimReply ServeReadingBlock();
  bool bFaultStrikes(std::map<size_t, stSimMemoryFault>& faults, size_t nKey,
                     stSimMemoryFault& fault);

  // The state's counters, grand total, clock and last document into the installed printer's day.
  void SeedDay();
  // A reduction the printer's day made, appended to the fiscal memory as the printer records it.
  void RecordReduction(const stSimReduction& reduction);

  mutable std::mutex m_mutex;
  CSimPrinter* m_pPrinter = nullptr;  // installed with a live day: the printer whose day it is
  stSimPrinterState m_state;
  stSimFiscalMemory m_mf;
  stSimTapeMemory m_tape;
  std::map<size_t, stSimMemoryFault> m_recordFaults;
  std::map<uint16_t, uint16_t> m_commandFaults;
  std::map<size_t, stSimMemoryFault> m_blockFaults;
  int m_iSilenceFrom = 0;
  int m_iMemoryRequests = 0;
  size_t m_nCursor = 0;
  size_t m_nServed = 0;
  // The readings: the blocks of the reading in progress and the next one to serve.
  stSimRangeMemory m_range;
  std::map<int, stSimReadingFault> m_readingFaults;
  std::vector<std::string> m_readingBlocks;
  size_t m_nReadingCursor = 0;
  int m_iReadingBlock = 0;
  int m_iReadingsStarted = 0;
  int m_iReadingCommand = 0;
};

}  // namespace norvane::test
