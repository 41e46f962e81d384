// A date range turned into a range of Z-reduction counters for the QRT/ECF memory downloads:
// the counter of the last reduction, then the date of each reduction asked one by one, scanned
// upward (fiscal memory, TDM) or downward (detail tape).
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "frame/day_numbers.h"
#include "frame/library_log.h"
#include "operations/operation_support.h"
#include "qrt/qrt_downloads.h"

namespace norvane::qrt {

namespace {

constexpr int32_t kCountersType = 1;
constexpr char kLastReductionIndex[] = "4";
constexpr int32_t kReductionDateType = 17;
// The counter is read from the answer's third character on.
constexpr size_t kCounterOffset = 2;
// Reduction counters have four digits.
constexpr int32_t kMaxReductionCounter = 9999;
// The date a detail tape's reduction reads when its own date is in the next piece.
constexpr std::string_view kUnsetDate = "01012000";
constexpr size_t kDateChars = 8;
constexpr size_t kAnswerSize = 512;

// Piece iIndex (from 0) of a bar-separated text, empty pieces counted; empty past the last.
std::string_view BarPiece(std::string_view text, int iIndex) {
  for (int i = 0; i < iIndex; ++i) {
    const size_t nBar = text.find('|');
    if (nBar == std::string_view::npos) return {};
    text.remove_prefix(nBar + 1);
  }
  return text.substr(0, text.find('|'));
}

bool bEightDigits(std::string_view date) {
  return date.size() == kDateChars &&
         std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class CReductionDates {
 public:
  CReductionDates(CNorvaneApp& app, eReductionScan eScan) : m_app(app), m_eScan(eScan) {}

  // The counter of the last reduction into iCounter; 0 or the failure.
  int iLastCounter(int32_t& iCounter) {
    char szAnswer[kAnswerSize] = {};
    if (int iResult = m_app.iQrtObterDados(kCountersType, kLastReductionIndex, szAnswer,
                                           sizeof szAnswer)) {
      return iResult;
    }
    std::string_view answer(szAnswer);
    if (!answer.empty() && answer.back() == '|') answer.remove_suffix(1);
    std::string_view digits = Piece(answer, kCounterOffset, answer.size());
    digits.remove_prefix(std::min(digits.find_first_not_of(' '), digits.size()));
    iCounter = iNumberOf(digits);
    if (digits.empty() || digits[0] < '0' || digits[0] > '9' ||
        iCounter > kMaxReductionCounter) {
      LibraryLogf("Contador de reducoes ilegivel: \"%.*s\"", static_cast<int>(answer.size()),
                  answer.data());
      return 1;
    }
    return 0;
  }

  // The day number of reduction iCounter's date into iDay; 0 or the failure.
  int iDay(int32_t iCounter, int32_t& iDay) {
    char szIndex[16];
    std::snprintf(szIndex, sizeof szIndex, "%d", iCounter);
    char szAnswer[kAnswerSize] = {};
    if (int iResult = m_app.iQrtObterDados(kReductionDateType, szIndex, szAnswer,
                                           sizeof szAnswer)) {
      return iResult;
    }
    std::string_view date = BarPiece(szAnswer, 1);
    if (m_eScan == eReductionScan::kDownward && date == kUnsetDate) {
      date = Piece(BarPiece(szAnswer, 2), 0, kDateChars);
    }
    // A wrong date would download a wrong range reported as success.
    if (!bEightDigits(date)) {
      LibraryLogf("Data da reducao %d ilegivel: \"%s\"", iCounter, szAnswer);
      return 1;
    }
    char szDate[kDateChars + 1] = {};
    date.copy(szDate, kDateChars);
    iDay = iDateToDayNumber(szDate);
    return 0;
  }

 private:
  CNorvaneApp& m_app;
  eReductionScan m_eScan;
};

}  // namespace

int iDatesToReductions(CNorvaneApp& app, const char* szStart, const char* szEnd,
                       eReductionScan eScan, stReductionRange& range) {
  range = {};
  const int32_t iStart = iDateToDayNumber(szStart);
  const int32_t iEnd = iDateToDayNumber(szEnd);
  CReductionDates dates(app, eScan);
  int32_t iLast = 0;
  if (int iResult = dates.iLastCounter(iLast)) return iResult;
  // No reduction yet: nothing to ask, the range is empty.
  if (iLast == 0) return 0;
  int32_t iDay = 0;
  if (int iResult = dates.iDay(iLast, iDay)) return iResult;
  if (iDay < iStart) return 0;

  int32_t i = 0;
  if (eScan == eReductionScan::kUpward) {
    // The last reduction dated on or before the start, or 1 when the first is already later.
    for (i = 1; i <= iLast; ++i) {
      if (int iResult = dates.iDay(i, iDay)) return iResult;
      if (i == 1 && iDay >= iStart) range.iFirst = 1;
      if (iDay > iStart) break;
      range.iFirst = i;
    }
  } else {
    // The earliest of the unbroken run, counted back from the last, dated on or after the start.
    for (i = iLast; i >= 1; --i) {
      if (int iResult = dates.iDay(i, iDay)) return iResult;
      if (i == 1 && iDay >= iStart) range.iFirst = 1;
      if (iDay < iStart) break;
      range.iFirst = i;
    }
    // A run reaching back to reduction 1 goes on from there: there is no reduction 0 to ask.
    i = std::max(i, 1);
  }
  range.iLast = range.iFirst;
  if (iStart == iEnd) return 0;
  for (; i <= iLast; ++i) {
    if (int iResult = dates.iDay(i, iDay)) return iResult;
    if (iDay > iEnd) break;
    range.iLast = i;
  }
  return 0;
}

}  // namespace norvane::qrt
