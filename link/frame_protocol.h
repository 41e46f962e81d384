// The printer's frame on the wire: control bytes, escaping, checksum, the library-wide sequence
// byte and the busy-frame limit of each command.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

constexpr uint8_t kStx = 0x02;
constexpr uint8_t kEtx = 0x03;
constexpr uint8_t kAck = 0x06;
constexpr uint8_t kNak = 0x15;
constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kFs = 0x1C;
// Sequence byte of the printer's busy frames; never used by a request.
constexpr uint8_t kBusySequence = 0x80;
constexpr uint8_t kFirstSequence = 0x81;
constexpr uint8_t kLastSequence = 0xFF;

// A field byte that goes out behind an escape byte: 02, 03, 1A to 1F.
constexpr bool bNeedsEscape(uint8_t b) {
  return b == kStx || b == kEtx || (b >= 0x1A && b <= 0x1F);
}

// Low 16 bits of the unsigned sum of the bytes.
uint16_t FrameChecksum(const uint8_t* pData, size_t nSize);
// The checksum as four upper-case hexadecimal characters, most significant first.
void FormatChecksum(uint16_t wChecksum, uint8_t abOut[4]);

// The sequence byte shared by every link: 0x81 at load, each new frame takes the next value,
// 0x81 again after 0xFF.
uint8_t NextSequenceByte();
uint8_t CurrentSequenceByte();
// Back to the load value (tests).
void RestartSequence();

// Index (0 to 3, limit 1 to limit 4) of the busy-frame limit of a command code; -1 when the
// command has none.
int BusyLimitIndex(uint8_t bCodeHigh, uint8_t bCodeLow);

}  // namespace norvane
