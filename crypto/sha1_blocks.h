// The SHA-1 compression over whole 64-byte blocks, in the two forms the library carries: plain
// C++ for every processor, and the x86 SHA extensions where the processor has them. vSha1Update
// takes the second when the processor says it can run it; both are here for the tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

void Sha1BlocksPortable(uint32_t adwState[5], const uint8_t* pbBlocks, size_t nBlocks);

// True when this build carries the x86 form and the processor has SHA, SSSE3 and SSE4.1.
bool bSha1ShaExtensionsUsable();
// Only where bSha1ShaExtensionsUsable() is true.
void Sha1BlocksShaExtensions(uint32_t adwState[5], const uint8_t* pbBlocks, size_t nBlocks);

}  // namespace norvane
