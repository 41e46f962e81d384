// The texts the fiscal-memory feeders build the same way from the record files' fields: bounded
// field texts, the 14-digit CNPJ, the two forms of the state registration, the version, and the
// little-endian numbers of a record. A record comes from a file a dump made, so every read stays
// inside the record and every text inside its field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace norvane {

// The text at nAt up to its terminator, at most nMax characters, never past the record's end.
std::string MfFieldText(std::string_view record, size_t nAt, size_t nMax);
// Little-endian numbers of a record (0 for bytes beyond its end).
uint64_t MfLeAt(std::string_view record, size_t nAt, int nBytes);
inline uint32_t MfU32At(std::string_view record, size_t nAt) {
  return static_cast<uint32_t>(MfLeAt(record, nAt, 4));
}
inline int32_t MfI32At(std::string_view record, size_t nAt) {
  return static_cast<int32_t>(MfU32At(record, nAt));
}
// The record prefix: day number (signed 16-bit at 4) and seconds since midnight (at 0).
inline int32_t MfDayOf(std::string_view record) {
  return static_cast<int16_t>(static_cast<uint16_t>(MfLeAt(record, 4, 2)));
}
inline uint32_t MfTimeOf(std::string_view record) { return MfU32At(record, 0); }

// 14 characters: the text's digits, taken from its end, right-aligned over zeros; a text of more
// than 14 digits gives its last 14.
std::string MfCnpj14(std::string_view sText);
// The digits of an IE text in their order, at most 14; bPadded: left-aligned in 14 blanks.
std::string MfIeDigits(std::string_view sText, bool bPadded);
// "%02d%02d%02d" of the three signed version bytes at nAt, at most 10 characters.
std::string MfVersionText(std::string_view record, size_t nAt);
// A 64-bit decimal text (leading blanks, optional sign, digits), stopping at the 64-bit limit; 0
// for none.
int64_t MfDecimalText(std::string_view sText);

}  // namespace norvane
