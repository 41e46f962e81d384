// What the slip-station and cheque operations share: the codes the library records itself and
// the bounded wait for a document in the station.
#pragma once

#include <cstdint>

#include "operations/operation_support.h"

namespace norvane {

inline constexpr int32_t kSlipModelUnsupported = 0x0307;  // the model has no slip station
inline constexpr int32_t kSlipWaitExpired = 0x3009;       // the document was not handled in time
inline constexpr uint16_t kSlipPaperBit = 0x0080;          // printer status: slip printing pending

// How the wait around the polls pauses: the paper wait after an authentication pauses 2 s
// before and after polling; the endorsement's wait does not.
enum class eSlipPauses : uint8_t { kAround, kNone };

// Polls the printer state (6/11, recorded) for up to 10 s of the monotonic clock while the
// slip-printing bit is set. 0 once it is clear; 1 on a failed poll; 1 after cancelling the slip
// printing and recording the last poll with 0x3009 when the bit stayed set.
int iWaitForSlipDocument(CNorvaneApp& app, eSlipPauses ePauses);

// The arguments both cheque prints take: bank and value given, the other texts not null, the
// value at most 18 characters (more digits than a 64-bit value holds). 0, or 1 with the
// refusal recorded.
int iCheckChequeArguments(CNorvaneApp& app, const char* szBank, const char* szValue,
                          const char* szPayee, const char* szCity, const char* szDate,
                          const char* szMessage);

// The state query before a cheque command, cancelling a pending slip printing: 0, or the
// failing step's result. The status words the query read are given back.
int iClearPendingSlip(CNorvaneApp& app, int32_t& iPrinterStatus, int32_t& iFiscalStatus);

// The printer status nibble (bits 4 to 7) that asks for the slip status fix-up.
inline bool bSlipNeedsFixup(int32_t iPrinterStatus) { return ((iPrinterStatus >> 4) & 0xF) == 6; }

}  // namespace norvane
