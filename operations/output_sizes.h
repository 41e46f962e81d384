// The documented size (terminator included) of each output the printer operations write into a
// caller's buffer: the same sizes include/norvane.h promises for the exported functions. An
// operation never writes more than these, whatever the printer sends.
#pragma once

#include <cstddef>

namespace norvane {

// Identity (user data, printer data, firmware build, DS key).
inline constexpr size_t kUserDataSize = 49;        // CNPJ 18, IE 15, IM 15
inline constexpr size_t kUserNumberSize = 2;
inline constexpr size_t kClicheSize = 253;         // four header lines of up to 63 characters
inline constexpr size_t kEcfStoreNumberSize = 47;  // "%3.3s%4.43s"
inline constexpr size_t kPrinterDataSize = 109;    // five fields of 20, one of 8
inline constexpr size_t kSerialNumberSize = 21;
inline constexpr size_t kFirmwareBuildSize = 4;
inline constexpr size_t kSignedDsKeySize = 1281;

// Clock, day, currency, decimals, ISS discount.
inline constexpr size_t kDateTimeSize = 15;        // DDMMYYYY HHMMSS
inline constexpr size_t kCurrencySymbolSize = 5;
inline constexpr size_t kDecimalsSize = 7;         // "%03d%03d"
inline constexpr size_t kIssDiscountSize = 2;
inline constexpr size_t kDateSize = 9;             // YYYYMMDD
inline constexpr size_t kTimeSize = 7;             // HHMMSS

// Counters, status words, document state.
inline constexpr size_t kCountersSize = 85;        // fourteen of 6 digits
inline constexpr size_t kPrinterStateSize = 21;    // five of 4 hexadecimal digits
inline constexpr size_t kStatusBitsSize = 17;      // sixteen bits
inline constexpr size_t kReturnCodeTextSize = 5;
inline constexpr size_t kGrandTotalSize = 19;
inline constexpr size_t kDocumentStateSize = 57;

// Model, national code, operating times, GT code.
inline constexpr size_t kPrinterModelSize = 21;
inline constexpr size_t kNationalCodeSize = 7;
inline constexpr size_t kNationalFileNameSize = 33;  // code 6, serial 14, date 8, ".txt"
inline constexpr size_t kOperatingTimesSize = 17;  // two of 8 characters
inline constexpr size_t kGtCodeSize = 11;

// Configuration: the fiscalization confirmation (six) and the DS-key setting (the first five).
inline constexpr size_t kFiscalizeOutSizes[6] = {33, 21, 21, 11, 9, 9};

// Connection: the speed and port texts of the automatic detection.
inline constexpr size_t kPortTextSize = 8;

// Printed lines and memory states, day data, operator, logs, items, last document, totals.
inline constexpr size_t kCountSize = 10;           // "%09d"
inline constexpr size_t kMemoryStateSize = 19;     // "%09d%09d"
inline constexpr size_t kSwitchStateSize = 2;      // one character
inline constexpr size_t kDayDataSize = 68;
inline constexpr size_t kCharsPerLineSize = 4;     // "%03d"
inline constexpr size_t kOperatorSize = 21;
inline constexpr size_t kCommandLogSize = 271;
inline constexpr size_t kCommandLogLengthSize = 4;  // three digits
inline constexpr size_t kLastItemSize = 4;         // "%03d"
inline constexpr size_t kItemInfoSize = 76;
inline constexpr size_t kDayGrossSaleSize = 24;
inline constexpr size_t kChangeTotalSize = 14;
inline constexpr size_t kLogBlockSize = 1024;

}  // namespace norvane
