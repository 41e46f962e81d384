// What the configuration operations share: the segmented detail-tape cache kept in step around
// a change of the printer's tables and settings, and the check of a hexadecimal argument.
#pragma once

#include <cstddef>

#include "operations/operation_support.h"

namespace norvane {

// From this build on the printer's detail tape takes the later form of the cache update.
inline constexpr int32_t kLaterCacheBuild = 300;

// Before a change, on builds below 300 (an unknown build -1 included); result ignored.
inline void CacheStepBefore(CNorvaneApp& app) {
  if (app.iFirmwareBuild < kLaterCacheBuild) app.pSpreadCache->iUpdateAfterCommand();
}

// After a change the printer accepted; result ignored.
inline void CacheStepAfter(CNorvaneApp& app) {
  if (app.iFirmwareBuild >= kLaterCacheBuild) {
    app.pSpreadCache->iUpdateAfterDocumentB();
  } else {
    app.pSpreadCache->iUpdateAfterDocument();
  }
}

// nCount characters that are hexadecimal digits in pairs, one byte each. The link would leave
// any other field out of the request and still send the command: such an argument is refused.
inline bool bHexPairs(const char* szDigits, size_t nCount) {
  if (nCount % 2 != 0) return false;
  for (size_t i = 0; i < nCount; ++i) {
    const char c = szDigits[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

}  // namespace norvane
