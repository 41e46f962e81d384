// What the configuration operations share: the segmented detail-tape cache kept in step around
// a change of the printer's tables and settings.
#pragma once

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

}  // namespace norvane
