// The clock checks and pauses that operations run against the platform's clocks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

// Compares a moment given as szDate (DDMMYYYY) and szTime (HHMMSS) with a reference
// DDMMYYYYHHMMSS, both local time. With the window w = 300 - iMarginSeconds: a reference more
// than w seconds later moves the moment iMarginSeconds later; a moment more than w seconds
// after the reference moves it iMarginSeconds earlier; the texts are then rewritten from the
// moved moment in local time. Within the window, or when any of the three texts is not a
// valid date or time of those forms, or a buffer cannot take its text, nothing changes.
void vCheckClockDrift(char* szDate, size_t nDateSize, char* szTime, size_t nTimeSize,
                      const char* szReference, int iMarginSeconds);

// Waits until the millisecond tick counter has advanced dwTicks from its value at the call.
void vWaitTicks(uint32_t dwTicks);

}  // namespace norvane
