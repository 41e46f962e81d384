/*
 * Keeps one simulated fiscal day in step with the memory that serves it. Recording a document or
 * changing the counters, state or preamble first updates this object, and Publish then hands the
 * whole state and range to the CSimMemory again. The COO and CRZ live as integers and reach the
 * state only as text. The two form builders read the same document list, so they match what was
 * recorded.
 */
#include "sim/sim_tape_day.h"

#include <cstdio>
#include <cstdlib>

namespace norvane::test {

namespace {

std::string Digits(int iValue, int iWidth) {
  char sz[16];
  std::snprintf(sz, sizeof sz, "%0*d", iWidth, iValue);
  return sz;
}

}  // namespace

CSimTapeDay::CSimTapeDay(CSimMemory& memory, stSimPrinterState state, int iGeneration)
    : m_memory(memory), m_state(std::move(state)) {
  // Exactly 14 entries, padded with "000000" or cut, so that indexes 0 and 1 exist here and in
  // Publish.
  m_state.counters.resize(14, "000000");
  m_iCoo = std::atoi(m_state.counters[0].c_str());
  m_iCrz = std::atoi(m_state.counters[1].c_str());
  m_range.iGeneration = iGeneration;
  m_range.bTextHeaderAlone = true;
  // The default generation's readings by date and CRZ begin with the printer's text header.
  m_range.bTextHeader = iGeneration == 0;
  Publish();
}

int CSimTapeDay::Record(const std::string& sBytes, const std::string& sKind, bool bReduction) {
  ++m_iCoo;
  // Stored before the CRZ steps: with CRZ 41 the day's documents, its reduction included, all
  // carry 42.
  m_range.documents.push_back({m_iCoo, m_iCrz + 1, m_iDay, sBytes});
  if (bReduction) {
    ++m_iCrz;
    m_range.iOpenDayFrom = 0;
  }
  m_state.sLastDocumentKind = sKind;
  Publish();
  return m_iCoo;
}

int CSimTapeDay::OpenDay(const std::string& sBytes, const std::string& sKind) {
  // The COO that Record is about to give this document.
  m_range.iOpenDayFrom = m_iCoo + 1;
  return Record(sBytes, sKind);
}

void CSimTapeDay::SetCounters(int iCoo, int iCrz) {
  m_iCoo = iCoo;
  m_iCrz = iCrz;
  Publish();
}

void CSimTapeDay::SetPreamble(const std::string& sBytes) {
  m_range.sPreamble = sBytes;
  Publish();
}

void CSimTapeDay::SetDayState(const stSimPrinterState& state) {
  // The incoming state's counters are dropped, so a new state cannot move the COO or CRZ.
  const std::vector<std::string> counters = m_state.counters;
  m_state = state;
  m_state.counters = counters;
  Publish();
}

void CSimTapeDay::Publish() {
  m_state.counters[0] = Digits(m_iCoo, 6);
  m_state.counters[1] = Digits(m_iCrz, 6);
  m_memory.SetState(m_state);
  m_memory.SetRangeMemory(m_range);
}

std::string CSimTapeDay::Documents(int iFirst, int iLast) const {
  std::string s;
  for (const stSimTapeDocument& doc : m_range.documents) {
    if (doc.iCoo >= iFirst && doc.iCoo <= iLast) s += doc.bytes;
  }
  return s;
}

std::string CSimTapeDay::FirstForm(int iFirst, int iLast) const {
  return "SFD000COO" + Digits(iFirst, 6) + Digits(iLast, 6) + m_range.sPreamble +
         Documents(iFirst, iLast);
}

std::string CSimTapeDay::LaterForm(int iFirst, int iLast, int iCrz) const {
  std::string s = SimPrinterHeader(m_range.iGeneration, m_state.sSerial, iFirst, iLast);
  // Four digits keep the header's length: 12345 becomes "2345".
  const std::string sCrz = Digits(iCrz % 10000, 4);
  s.replace(83, 4, sCrz);
  s.replace(87, 4, sCrz);
  s += Documents(iFirst, iLast);
  // The explicit length matters, since the text would otherwise end at its first zero byte.
  s += std::string("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12);
  s += std::string(404, '\0');
  return s;
}

}  // namespace norvane::test
