// A printer of two days for the memory runs, written by the dump builders: the detail tape of
// the default generation (each day a day opening, two coupons and a Z reduction) or of
// generation 4 (sim_printer_days4.cpp) as the readings by date, CRZ and COO hand it out, and the
// fiscal memory of its two reductions.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sim/sim_memory.h"

namespace norvane::test {

class CMfd4DumpBuilder;

struct stSimPrinterDays {
  std::string sSerial;
  std::string sModel;
  int iFirstDay = 0;      // day number of the first day (04/03/2024)
  std::string sTapeHead;  // what the readings send before the first document
  std::vector<stSimTapeDocument> documents;
  std::string sMfDump;    // the fiscal-memory dump (record stream, "KOMM" at the end)
  // Generation 4: the builder (its ledger and configuration), its whole dump (header type '4')
  // and the range dump a reading of every document gives (printer header, the records, the end
  // pattern); the fiscal memory has its header and ends with "<Inf".
  int iGeneration = 2;
  std::shared_ptr<const CMfd4DumpBuilder> pTape4;
  std::string sWholeTape, sRangeTape;
  long long llGrandTotal = 0;  // the printer's after the last day
};

// A document of the second day closed at a chosen time of day, for a COO range that ends on it:
// the day's last coupon, or its day opening (in generation 4 the day opening's coupon). It begins
// a few seconds earlier (never before midnight); the day's other documents keep their times.
struct stSimDocumentClosing {
  static constexpr int kOpenSeconds = 5;
  int iSeconds = 0;
  bool bDayOpening = false;
  // The day opening's reading values all zero: every byte behind its time is 00.
  bool bZeroValues = false;

  // The chosen document's start and end, in seconds of the day.
  std::pair<int, int> Times() const { return {std::max(0, iSeconds - kOpenSeconds), iSeconds}; }
};

stSimPrinterDays SimPrinterDays();
stSimPrinterDays SimPrinterDaysClosingAt(const stSimDocumentClosing& closing);
stSimPrinterDays SimPrinterDays4();
stSimPrinterDays SimPrinterDays4ClosingAt(const stSimDocumentClosing& closing);
// The default printer's two days written by a generation 3 printer (its header on every reading,
// its own configuration events); the tape only, no fiscal memory.
stSimPrinterDays SimTapeDays3();
stSimPrinterDays SimTapeDays3ClosingAt(const stSimDocumentClosing& closing);

// The generation 3 sample memory (norvane_sim --write-memory --gen 3): a large fiscal memory and a
// whole detail-tape dump of iBlocks blocks of filler bytes of the build's size, both under the
// printer that memory.txt describes.
struct stSimSampleMemory3 {
  std::string sSerial;
  std::string sModel;
  std::string sMemoryText;  // memory.txt
  std::string sMfDump;      // mf.bin
  std::string sTapeDump;    // mfd.bin
  size_t nTapeBlocks = 0;
};
stSimSampleMemory3 SimSampleMemory3(int iBuild, int iBlocks);

// The fiscal memory of a record-stream dump (with the 108-byte header of generations 3 and 4, or
// without) as the simulator serves it; the range memory of the days.
stSimFiscalMemory SimFiscalMemoryOfDump(const std::string& sDump);
stSimRangeMemory SimRangeMemoryOf(const stSimPrinterDays& days);

// The range memory in a folder: "range.txt" (lines "generation N", "text_header 0|1", "preamble
// LENGTH", "document COO CRZ DAY LENGTH") over the bytes of "range.bin" in that order. False,
// with the reason, when a file cannot be written or read back whole.
bool WriteRangeMemory(const std::string& sFolder, const stSimRangeMemory& memory, std::string& sError);
bool ReadRangeMemory(const std::string& sFolder, stSimRangeMemory& memory, std::string& sError);

// The days as a folder for CSimMemory::LoadFolder (norvane_sim --memory): "memory.txt" (the
// build given, model, serial, a full tape, the capability, the grand total), "mf.bin", the range
// memory and, for generation 4, "mfd.bin" (the whole detail-tape memory of the days).
bool WritePrinterDaysFolder(const std::string& sFolder, const stSimPrinterDays& days, int iBuild,
                            std::string& sError);

}  // namespace norvane::test
