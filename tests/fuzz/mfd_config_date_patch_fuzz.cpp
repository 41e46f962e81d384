// The configuration-date patch on hostile downloaded blocks. The first byte chooses how the
// start date is given: odd, the next 8 bytes as they are; even, the next 2 bytes (high first)
// as a day number written DDMMYYYY. The rest is the block, in a buffer of exactly its size.
// After each input: only the two date bytes after a 1949 template may differ from the input,
// each raised to the start day; a change comes only with 0, a bad start date answers 1; and a
// second patch changes nothing more and answers the same.
#include <cstring>
#include <string>
#include <vector>

#include "frame/date_forms.h"
#include "frame/day_numbers.h"
#include "fuzz/fuzz_support.h"
#include "mfd/mfd_config_date_patch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  using namespace norvane;
  using namespace norvane::fuzz;
  CInput input(pData, nSize);
  char szStart[9] = {};
  if (input.Byte() & 1) {
    for (int i = 0; i < 8; ++i) szStart[i] = static_cast<char>(input.Byte());
  } else {
    vDayNumberToDate(input.Word(), szStart, sizeof szStart);
  }
  const std::string sGiven = input.Rest();
  std::vector<uint8_t> block(sGiven.begin(), sGiven.end());

  int iForm = 0;
  const bool bDateOk = iParseDate(szStart, &iForm) == 0 && iForm == 2 && iDateToDayNumber(szStart) >= 0 &&
                       iDateToDayNumber(szStart) <= 0xFFFF;
  const int iResult = iPatchMfdConfigDate(block.data(), block.size(), szStart);
  Check(iResult == 0 || iResult == 1, "the patch answers 0 or 1");
  if (!bDateOk) Check(iResult == 1, "a bad start date answers 1");
  const int32_t iStart = bDateOk ? iDateToDayNumber(szStart) : -1;
  auto byteOf = [&](size_t n) { return static_cast<uint8_t>(sGiven[n]); };
  for (size_t n = 0; n < block.size(); ++n) {
    if (block[n] == byteOf(n)) continue;
    Check(iResult == 0, "a patch that answers 1 changes nothing");
    // The date field holding this byte starts here or one byte before.
    bool bDateByte = false;
    for (size_t nAt : {n, n - 1}) {
      if (nAt > n || nAt < 2 || nAt + 1 >= block.size()) continue;
      const bool bAfter1949 = byteOf(nAt - 2) == (1949 & 0xFF) && byteOf(nAt - 1) == (1949 >> 8);
      const int32_t iOld = byteOf(nAt) | byteOf(nAt + 1) << 8;
      const int32_t iNew = block[nAt] | block[nAt + 1] << 8;
      if (bAfter1949 && iOld < iStart && iNew == iStart) bDateByte = true;
    }
    Check(bDateByte, "only the date of a 1949 changes, to the start day");
  }
  const std::vector<uint8_t> once = block;
  Check(iPatchMfdConfigDate(block.data(), block.size(), szStart) == iResult, "a second patch answers the same");
  Check(block == once, "a second patch changes nothing more");
  return 0;
}
