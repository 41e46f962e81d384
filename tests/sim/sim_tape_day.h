// A fiscal day on the simulated memory: each document the test issues is appended to the
// detail tape the readings 0940 to 0943 serve, as the printer records it, with the COO stepped
// (and the CRZ after a Z reduction) and the last document's kind set; and the day's bytes as
// the segmented cache's two forms hold them.
#pragma once

#include <string>
#include <vector>

#include "sim/sim_memory.h"

namespace norvane::test {

class CSimTapeDay {
 public:
  // iGeneration 0 (default) or 3; the state's counters give the COO and CRZ before the day.
  CSimTapeDay(CSimMemory& memory, stSimPrinterState state, int iGeneration);

  // Records one document: the next COO, the last-document kind ("01" coupon, "03" X reading,
  // ...), the CRZ stepped when bReduction. Returns its COO.
  int Record(const std::string& sBytes, const std::string& sKind, bool bReduction = false);
  // Records the day's opening document: the COO reading "0" to "0" answers the day from it on
  // until the Z reduction closes it. Returns its COO.
  int OpenDay(const std::string& sBytes, const std::string& sKind);
  // Moves the printer's counters without recording a document (a day the cache never saw).
  void SetCounters(int iCoo, int iCrz);
  void SetDayState(const stSimPrinterState& state);
  // The day number (from 2000-01-01) the documents recorded from now carry, for the readings
  // by date.
  void SetDay(int iDay) { m_iDay = iDay; }
  // What the readings by date and CRZ send before the documents (the printer's identification).
  void SetPreamble(const std::string& sBytes);

  int Coo() const { return m_iCoo; }
  int Crz() const { return m_iCrz; }
  const stSimPrinterState& State() const { return m_state; }

  // The documents with COO from iFirst to iLast, one after the other.
  std::string Documents(int iFirst, int iLast) const;
  // "SFD000COO", both COOs (6 digits), the preamble the restart's reading sent and the
  // documents.
  std::string FirstForm(int iFirst, int iLast) const;
  // The printer's header with both COOs and the CRZ at 83 and 87, the documents, the end
  // pattern and 404 zeros.
  std::string LaterForm(int iFirst, int iLast, int iCrz) const;

 private:
  void Publish();

  CSimMemory& m_memory;
  stSimPrinterState m_state;
  stSimRangeMemory m_range;
  int m_iCoo = 0;
  int m_iCrz = 0;
  int m_iDay = 0;
};

}  // namespace norvane::test
