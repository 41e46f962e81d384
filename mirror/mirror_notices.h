// Event notices of the text mirror, as the printer printed them: the return after a power
// failure, the recovery of the working memory, the hardware block (with the coded notice of
// event type 11), the memory running out, the definitive block (MDB), and the extra coupon
// ("CUPOM ADICIONAL") that may follow a fiscal coupon.
//
// The power failure, recovery and hardware-block notices keep 56 columns in every layout; only
// the closing line of RenderHardwareBlockC is centred on 57.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "mirror/mirror_blocks.h"
#include "mirror/mirror_layout.h"
#include "mirror/mirror_writer.h"

namespace norvane {

// What differs between the layouts.
struct stMirrorNoticeLayout {
  // Hardware block.
  bool bCodedNotice;         // event type 11 prints the coded notice
  int iEventLogWidth;        // "EXECUTE O COMANDO LOG DE EVENTOS" centred on this; 0: none

  // Memory running out: a rule, then the lines of each flag that is set, centred on 56.
  int iMemoryRuleWidth;
  std::span<const char* const> fiscalMemoryLines;
  std::span<const char* const> tapeMemoryLines;

  // Extra coupon.
  bool bTitleBetweenBlankLines;  // blank lines above and below "CUPOM ADICIONAL"
  bool bDetailTapeTitle;         // "FITA-DETALHE" and the issue line after the registrations
  bool bRuleAboveCounters;
  int iCcfFill;                  // blanks less the CCF text
  int iCooFill;                  // blanks less the COO text
  int iFabFill;                  // blanks less serial, date and time
};

extern const stMirrorNoticeLayout kMirrorNoticeLayoutA;
extern const stMirrorNoticeLayout kMirrorNoticeLayoutB;
extern const stMirrorNoticeLayout kMirrorNoticeLayoutC;

// The notice layout of a mirror layout.
const stMirrorNoticeLayout& MirrorNoticeLayout(const stMirrorLayout& layout);

// The hardware-block causes 0 to 10; other types have no message line.
constexpr int32_t kMirrorCodedBlockType = 11;

void RenderPowerFail(CMirrorWriter& mirror, int32_t iDay, int32_t iSeconds);
// iStarted nonzero: the recovery started (five empty lines follow), else it finished.
void RenderRecovery(CMirrorWriter& mirror, int32_t iStarted);

// szText is the event's text of four characters; iNumber its number.
void RenderHardwareBlock(CMirrorWriter& mirror, int32_t iType, uint32_t dwCode,
                         const char* szText, int32_t iNumber);
void RenderHardwareBlockB(CMirrorWriter& mirror, int32_t iType, uint32_t dwCode,
                          const char* szText, int32_t iNumber);
void RenderHardwareBlockC(CMirrorWriter& mirror, int32_t iType, uint32_t dwCode,
                          const char* szText, int32_t iNumber);
// The coded notice: code value and status from the two halves of dwCode.
void RenderHardwareBlockCode(CMirrorWriter& mirror, int32_t iType, uint32_t dwCode,
                             const char* szText, int32_t iNumber);
// The character substitution of the coded notice's first four text characters (0x41 to 0x7F;
// every other byte stays).
char MirrorEventTextChar(char c);

void RenderMemoryLow(CMirrorWriter& mirror, int32_t iFiscal, int32_t iDetailTape);
void RenderMemoryLowC(CMirrorWriter& mirror, int32_t iFiscal, int32_t iDetailTape);
void RenderBlockedNoticeC(CMirrorWriter& mirror, int32_t iCode);

// iDaylight (summer time) nonzero appends "V" to the time. A missing block reads as one of zeros.
void RenderExtraCouponA(CMirrorWriter& mirror, const stMirrorDocIdA* pId,
                        const stMirrorCountersA* pCounters, int32_t iDay, int32_t iSeconds,
                        int32_t iDaylight, const stMirrorFooterId* pFooter);
void RenderExtraCouponB(CMirrorWriter& mirror, const stMirrorDocIdB* pId,
                        const stMirrorCountersBC* pCounters, int32_t iDay, int32_t iSeconds,
                        int32_t iDaylight, const stMirrorFooterId* pFooter);
void RenderExtraCouponC(CMirrorWriter& mirror, const stMirrorDocIdC* pId,
                        const stMirrorCountersBC* pCounters, int32_t iDay, int32_t iSeconds,
                        int32_t iDaylight, const stMirrorFooterId* pFooter);

}  // namespace norvane
