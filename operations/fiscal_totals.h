// The fiscal totals (6/15), read by the tax-rate and totals queries and by the day's gross
// sale and change total.
#pragma once

#include <cstdint>

#include "operations/operation_support.h"

namespace norvane {

// 6/15 with selector 1 (the day) or 2 (the open ticket); 0, else 1 (28 included).
inline int iReadTotals(CNorvaneApp& app, int32_t iSelector, stTotalsReply& totals) {
  return iRunJudged(app, 6, 15, Selector(iSelector), totals, eResultPolicy::kFailureIsOne);
}

}  // namespace norvane
