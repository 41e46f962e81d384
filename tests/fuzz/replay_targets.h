// The fuzz targets the replay program holds, by name.
#pragma once

#include <cstddef>
#include <cstdint>

struct stFuzzTarget {
  const char* szName;
  int (*pfnTestOneInput)(const uint8_t* pData, size_t nSize);
};

extern const stFuzzTarget kFuzzTargets[];
extern const size_t kFuzzTargetCount;
