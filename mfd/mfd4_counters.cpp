// The generation 4 counters, stepped document by document, and the number each record carries.
#include <iterator>

#include "mfd/mfd4_parser.h"

namespace norvane {

namespace {

constexpr int32_t kCounterLimit = 999999;
constexpr int32_t kCdcLimit = 9999;
constexpr int32_t kCooModulus = 1000000;
constexpr int32_t kKindBits[] = {8, 1, 64, 16, 32, 2, 1, 128, 4};

}  // namespace

void CMfdParser4::StepCounter(int32_t& iCounter, int32_t iLimit) {
  // A counter loaded from a dump may hold any value: one at the top of int32 wraps like one
  // above the limit.
  iCounter = iCounter >= iLimit ? 1 : iCounter + 1;
}

void CMfdParser4::ReduceCounter(int32_t& iCounter) {
  int32_t iRest = iCounter % kCooModulus;
  if (iRest < 0) iRest += kCooModulus;
  iCounter = iRest;
}

void CMfdParser4::StepDocumentCounters(int iKind) {
  int32_t* ai = m_counters.ai;
  StepCounter(ai[kTotalsCooBC], kCounterLimit);
  switch (iKind) {
    case 1:
      ai[kTotalsLastFiscalCooBC] = ai[kTotalsCooBC];
      StepCounter(ai[kTotalsCcfBC], kCounterLimit);
      break;
    case 2:
      ai[kTotalsLastFiscalCooBC] = ai[kTotalsCooBC];
      StepCounter(ai[kTotalsGnfBC], kCounterLimit);
      break;
    case 3:
      StepCounter(ai[kTotalsGnfBC], kCounterLimit);
      StepCounter(ai[kTotalsGrgBC], kCounterLimit);
      break;
    case 4:
      StepCounter(ai[kTotalsGnfBC], kCounterLimit);
      StepCounter(ai[kTotalsCdcBC], kCdcLimit);
      break;
    case 6:
      StepCounter(ai[kTotalsCfcBC], kCounterLimit);
      break;
    case 7:
      StepCounter(ai[kTotalsNfcBC], kCounterLimit);
      ai[kTotalsLastFiscalCooBC] = ai[kTotalsCooBC];
      break;
    case 8:
      ai[kTotalsLastFiscalCooBC] = ai[kTotalsCooBC];
      break;
    default:
      break;
  }
}

int32_t CMfdParser4::iDocumentBit(int iKind) {
  return iKind >= 0 && iKind < static_cast<int>(std::size(kKindBits)) ? kKindBits[iKind] : 0;
}

int32_t CMfdParser4::iRangeNumber(bool bReductionFrame) const {
  if (m_bNumberIsCoo) return m_counters.ai[kTotalsCooBC];
  return m_counters.ai[kTotalsCrzBC] - (bReductionFrame ? 1 : 0);
}

}  // namespace norvane
