// The one stand-in for every exported family whose operation is not built yet: its frame logs
// the call as usual, and the operation records that it is not available and fails.
#pragma once

#include <cstdint>

namespace norvane {

class CNorvaneApp;

// The link result a family not available yet leaves in the status record, outside the link's
// own codes (1 to 29), with the three reply words 0.
constexpr int32_t kLinkNotAvailable = 30;

// Records the "not available" status and returns 1.
int iNotAvailable(CNorvaneApp& app);

}  // namespace norvane
