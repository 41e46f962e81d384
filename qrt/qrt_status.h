// The classic status words from the head of a QRT/ECF reply: every layer above the command set
// (the status record, the return-code messages, the operations' success test) reads those.
#pragma once

#include <cstdint>

#include "qrt/qrt_records.h"

namespace norvane {

void vQrtFiscalStatus(uint16_t* pwDest, const stQrtHead& head);
void vQrtPrinterStatus(uint16_t* pwDest, const stQrtHead& head);
void vQrtReturnCode(uint16_t* pwDest, const stQrtHead& head);
// The three words into the head itself, in the order fiscal status, printer status, return code.
void QrtMapHead(stQrtHead& head);

// Two compact status bytes from the classic printer status word and return code. The second
// word is accepted and has no effect.
void vStatusWordsToBytes(uint16_t wStatus, uint16_t wReturnCode, uint16_t wSecond,
                         uint8_t* pbFirst, uint8_t* pbSecond);

}  // namespace norvane
