// The configuration-date patch of the generation 3 detail-tape download by range: the
// movement date (sub-template 1949) of the configuration block at the start of a downloaded
// block is raised to the requested start date, so that the configuration dating the movement
// is not older than the range.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

// pBlock (nLength bytes, changed in place) begins with a generation 3 document template; its
// configuration block starts at offset 9 after a template 11, else at offset 2. szStartDate is
// DDMMYYYY. Every 1949 date earlier than the start date becomes the start date's day number
// (2 bytes, little-endian); nothing else ever changes, and nothing is read or written outside
// the block. 0 when the walk reached an end template (1149 to 1162 or 1924), raised or not;
// 1, with the block as it was, for a start date that is not a real date of 2000-01-01 on, an
// unknown sub-template, or a block that ends before the end template.
int iPatchMfdConfigDate(uint8_t* pBlock, size_t nLength, const char* szStartDate);

}  // namespace norvane
