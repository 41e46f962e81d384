// The documented sizes (terminator included) of the outputs of the tables, totals and fiscal
// ticket operations, as include/norvane.h promises them to callers.
#pragma once

#include <cstddef>

namespace norvane {

// Tables: 49 tax-rate rows and six totaliser rows of 23; 20 entries of 44, 34 and 21.
inline constexpr size_t kTaxRateTableSize = 55 * 23 + 1;
inline constexpr size_t kPaymentTableSize = 20 * 44 + 1;
inline constexpr size_t kNonFiscalTableSize = 20 * 34 + 1;
inline constexpr size_t kReportTableSize = 20 * 21 + 1;
inline constexpr size_t kTicketTaxTableSize = 533;
// 18 pairs after the fixed 295 characters.
inline constexpr size_t kDayTotalsSize = 295 + 18 * 17 + 1;

// Totals.
inline constexpr size_t kTicketValuesSize = 280;  // 18, 14 and 19 of 13
inline constexpr size_t kThreeTotalsSize = 52;    // three of 17
inline constexpr size_t kAmount13Size = 14;
inline constexpr size_t kTotal17Size = 18;

// The fiscal ticket.
inline constexpr size_t kSubtotalSize = 14;
inline constexpr size_t kTotalPaidSize = 25;
inline constexpr size_t kLastDocumentSize = 31;  // "%02d%08ld%06ld%014I64d"
inline constexpr size_t kGrossSaleSize = 15;

}  // namespace norvane
