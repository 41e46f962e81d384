// The payment table file "ptable.bin" in the printer's folder: the payments of the open
// document entered for credit and debit vouchers, by sequence number and position. The image
// is 545 bytes: 31 entries of 17 bytes, the last sequence number, the count in use and the
// document number as zero-terminated text; integers 32-bit little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace norvane {

struct stPaymentTableEntry {
  int32_t iSequence = 0;  // among every payment of the document, from 1
  int32_t iPosition = 0;  // among the entered payments (entry index + 1)
  int32_t iForm = 0;
  int32_t iAmount = 0;    // cents
  uint8_t bTaken = 0;     // 1 once tied to a credit or debit voucher
};

struct stPaymentTableFile {
  static constexpr int kEntries = 31;
  static constexpr size_t kEntrySize = 17;
  static constexpr size_t kLastSequenceOffset = kEntries * kEntrySize;  // 527
  static constexpr size_t kCountOffset = kLastSequenceOffset + 4;       // 531
  static constexpr size_t kDocumentOffset = kCountOffset + 4;           // 535
  static constexpr size_t kDocumentSize = 10;
  static constexpr size_t kFileSize = kDocumentOffset + kDocumentSize;  // 545

  std::array<stPaymentTableEntry, kEntries> aEntry{};
  int32_t iLastSequence = 0;
  int32_t iCount = 0;
  char szDocument[kDocumentSize] = {};
};

inline constexpr char kPaymentTableName[] = "ptable.bin";

// The image's bytes, field by field.
std::string PaymentTableBytes(const stPaymentTableFile& table);
// The image from a file's bytes: a short file reads with zeros, bytes past 545 are ignored. A
// count outside 0 to 31 gives an empty table (false; the caller logs it).
bool bParsePaymentTable(std::string_view bytes, stPaymentTableFile& table);

}  // namespace norvane
