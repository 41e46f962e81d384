#include "support/recording_mfd_fan_out.h"

namespace norvane::test {

int CRecordingMfdFanOut::iGetRange(int32_t& iStart, int32_t& iEnd, int32_t& iKind) {
  iStart = iRangeStart;
  iEnd = iRangeEnd;
  iKind = iRangeKind;
  return 0;
}

void CRecordingMfdFanOut::SpedC460(int32_t iDate, int32_t iCrz) {
  Record("SpedC460(" + std::to_string(iDate) + ", " + std::to_string(iCrz) + ")");
}

void CRecordingMfdFanOut::Record(std::string sLine) {
  ++m_llCount;
  if (!m_bCountOnly) m_calls.push_back(std::move(sLine));
}

}  // namespace norvane::test
