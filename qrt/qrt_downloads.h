// What the QRT/ECF memory downloads share inside qrt/: the limits at which a large detail tape
// moves on to its next file (tests lower them to split small downloads), the turning of a date
// range into a range of Z-reduction counters, and the frame log switched off for a download.
#pragma once

#include <cstdint>

#include "frame/norvane_app.h"

namespace norvane::qrt {

// Bytes written to a split detail tape's first and second files beyond which the next block
// goes to the next file; a block is never divided.
inline constexpr int64_t kTapeFirstFileLimit = 1868638315;
inline constexpr int64_t kTapeSecondFileLimit = 1860249599;
struct stTapeSplitLimits {
  int64_t llFirstFile = kTapeFirstFileLimit;
  int64_t llSecondFile = kTapeSecondFileLimit;
};
// The limits in force (tests change them and put them back).
stTapeSplitLimits& TapeSplitLimits();

// The memories whose dates are turned into reduction counters: the fiscal memory and the TDM
// memory scan upward, the detail tape downward.
enum class eReductionScan : uint8_t { kUpward, kDownward };

// The first and last Z reduction of the dates szStart to szEnd (DDMMYYYY each), read from the
// printer's last reduction counter and each reduction's date; both 0 when the start lies after
// the last reduction. 0, or the outcome (1) of the first query that failed, an unreadable
// counter or date included (logged).
struct stReductionRange {
  int32_t iFirst = 0;
  int32_t iLast = 0;
};
int iDatesToReductions(CNorvaneApp& app, const char* szStart, const char* szEnd,
                       eReductionScan eScan, stReductionRange& range);

// The printer link's frame log off while it lives, back at the Log setting's level after.
class CFrameLogOff {
 public:
  explicit CFrameLogOff(CNorvaneApp& app) : m_app(app) { m_app.SetLinkLogFolder(nullptr, 0); }
  ~CFrameLogOff() { m_app.SetLinkLogFolder(nullptr, m_app.LogMode()); }
  CFrameLogOff(const CFrameLogOff&) = delete;
  CFrameLogOff& operator=(const CFrameLogOff&) = delete;

 private:
  CNorvaneApp& m_app;
};

}  // namespace norvane::qrt
