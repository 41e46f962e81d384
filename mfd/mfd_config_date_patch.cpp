#include "mfd/mfd_config_date_patch.h"

#include <cstring>

#include "frame/date_forms.h"
#include "frame/day_numbers.h"

namespace norvane {

namespace {

constexpr int kExitOfIntervention = 11;
constexpr size_t kAfterExitStamp = 9;  // the template, the flags, the date and the time
constexpr size_t kAfterTemplate = 2;
constexpr int kMovementDate = 1949;
constexpr int kDateForm = 2;  // DDMMYYYY
constexpr int32_t kLastDayNumber = 0xFFFF;

// The fields of a sub-template: iFixed1 bytes, iTexts1 texts, iFixed2 bytes, iTexts2 texts.
struct stSubTemplate {
  uint16_t wTemplate;
  uint8_t iFixed1;
  uint8_t iTexts1;
  uint8_t iFixed2;
  uint8_t iTexts2;
};

// The generation 3 configuration block.
constexpr stSubTemplate kSubTemplates[] = {
    {1722, 3, 20, 0, 0},   // payment means: flags, names
    {1725, 1, 0, 0, 0},    // daylight saving
    {1726, 5, 20, 0, 0},   // non-fiscal totalisers: kinds, names
    {1728, 0, 20, 0, 0},   // management reports
    {1861, 10, 0, 0, 0},   // grand total
    {1862, 26, 0, 0, 0},   // counters
    {1863, 180, 0, 0, 0},  // tax rates
    {1877, 9, 0, 0, 0},    // software version
    {1878, 4, 0, 0, 0},
    {1880, 0, 1, 0, 0},    // MFD serial number
    {1882, 0, 4, 1, 3},    // company lines, discount base, ECF number and two texts
    {1883, 0, 1, 0, 0},    // operator
    {1894, 1, 0, 0, 0},    // additional MF
    {1897, 1, 0, 0, 0},
    {1900, 1, 0, 0, 0},
    {1901, 1, 0, 0, 0},
    {1919, 108, 0, 0, 0},  // day totals
    {1920, 120, 0, 0, 0},  // payment amounts
    {1921, 160, 0, 0, 0},  // totaliser counts and amounts
    {1922, 40, 0, 0, 0},   // report counts
    {1947, 1, 0, 0, 0},    // decimals
    {1948, 0, 1, 0, 0},    // IM
    {1949, 6, 0, 0, 0},    // movement date and time
    {2147, 1, 0, 0, 0},    // trailer byte
};

bool bEndTemplate(unsigned w) { return (w >= 1149 && w <= 1162) || w == 1924; }

unsigned Le16(const uint8_t* p) { return p[0] | (p[1] << 8); }

const stSubTemplate* FindSubTemplate(unsigned w) {
  for (const stSubTemplate& row : kSubTemplates) {
    if (row.wTemplate == w) return &row;
  }
  return nullptr;
}

bool bSkipFixed(size_t nLength, size_t& nPos, size_t nBytes) {
  if (nLength - nPos < nBytes) return false;
  nPos += nBytes;
  return true;
}

bool bSkipTexts(const uint8_t* pBlock, size_t nLength, size_t& nPos, size_t nTexts) {
  for (size_t i = 0; i < nTexts; ++i) {
    const void* pNul = std::memchr(pBlock + nPos, 0, nLength - nPos);
    if (pNul == nullptr) return false;
    nPos = static_cast<size_t>(static_cast<const uint8_t*>(pNul) - pBlock) + 1;
  }
  return true;
}

// Walks the configuration block up to its end template; true when it got there. With bRaise,
// raises every 1949 date below iStartDay on the way.
bool bWalk(uint8_t* pBlock, size_t nLength, int32_t iStartDay, bool bRaise) {
  if (nLength < kAfterTemplate) return false;
  size_t nPos = Le16(pBlock) == kExitOfIntervention ? kAfterExitStamp : kAfterTemplate;
  for (;;) {
    if (nPos > nLength || nLength - nPos < 2) return false;
    const unsigned wSub = Le16(pBlock + nPos);
    nPos += 2;
    if (bEndTemplate(wSub)) return true;
    const stSubTemplate* pRow = FindSubTemplate(wSub);
    if (pRow == nullptr) return false;
    if (wSub == kMovementDate && bRaise && nLength - nPos >= 2 &&
        static_cast<int32_t>(Le16(pBlock + nPos)) < iStartDay) {
      pBlock[nPos] = static_cast<uint8_t>(iStartDay & 0xFF);
      pBlock[nPos + 1] = static_cast<uint8_t>(iStartDay >> 8);
    }
    if (!bSkipFixed(nLength, nPos, pRow->iFixed1) || !bSkipTexts(pBlock, nLength, nPos, pRow->iTexts1) ||
        !bSkipFixed(nLength, nPos, pRow->iFixed2) || !bSkipTexts(pBlock, nLength, nPos, pRow->iTexts2)) {
      return false;
    }
  }
}

}  // namespace

int iPatchMfdConfigDate(uint8_t* pBlock, size_t nLength, const char* szStartDate) {
  int iForm = 0;
  if (pBlock == nullptr || iParseDate(szStartDate, &iForm) != 0 || iForm != kDateForm) return 1;
  const int32_t iStartDay = iDateToDayNumber(szStartDate);
  if (iStartDay < 0 || iStartDay > kLastDayNumber) return 1;
  // The block changes only once the whole configuration has been read as such.
  if (!bWalk(pBlock, nLength, iStartDay, false)) return 1;
  bWalk(pBlock, nLength, iStartDay, true);
  return 0;
}

}  // namespace norvane
