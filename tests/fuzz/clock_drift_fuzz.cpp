// The clock-drift correction on hostile texts and margins: the texts stay terminated inside
// their buffers and hold a date and a time of their forms; a reading the same as its reference
// is never moved while the margin leaves a window around it (a margin of 300 or less). Input:
// a 32-bit margin, then date, time and reference texts split at 0x00.
#include <cctype>

#include "frame/clock_routines.h"
#include "fuzz/fuzz_support.h"

namespace {

bool bDigits(const char* sz, size_t nLength) {
  if (std::strlen(sz) != nLength) return false;
  for (size_t i = 0; i < nLength; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(sz[i]))) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  using namespace norvane;
  using namespace norvane::fuzz;
  World();
  CInput input(pData, nSize);
  uint32_t dwMargin = 0;
  for (int i = 0; i < 4; ++i) dwMargin = dwMargin << 8 | input.Byte();
  const int iMargin = static_cast<int>(dwMargin);
  const std::string sDate = input.Piece('\0').substr(0, 8);
  const std::string sTime = input.Piece('\0').substr(0, 6);
  std::string sReference = input.Piece('\0');
  const bool bSameReading = input.Byte() % 2 != 0;
  if (bSameReading) sReference = sDate + sTime;

  char szDate[9] = {};
  char szTime[7] = {};
  std::memcpy(szDate, sDate.data(), sDate.size());
  std::memcpy(szTime, sTime.data(), sTime.size());
  vCheckClockDrift(szDate, sizeof szDate, szTime, sizeof szTime, sReference.c_str(), iMargin);
  Check(strnlen(szDate, sizeof szDate) < sizeof szDate &&
            strnlen(szTime, sizeof szTime) < sizeof szTime,
        "the texts stay terminated");
  const bool bMoved = sDate != szDate || sTime != szTime;
  if (bMoved) {
    Check(bDigits(szDate, 8) && bDigits(szTime, 6), "a moved reading is a date and a time");
  }
  if (bSameReading && iMargin <= 300) Check(!bMoved, "a reading at its reference stays");
  return 0;
}
