// Where a dump's data may end on a zero word. A zero template is the end of the data only when
// what follows it is no data: zeros or erased memory (0xFF), at most one "KO" marker among them,
// and, from one of the offsets the dump's header allows, the parts a dump carries behind its
// data (text tables, the whole dump's trailer, the information block, a day file's trailer).
// Anything else there means the zero word cut the data short.
#pragma once

#include <cstdint>
#include <vector>

namespace norvane {

class CRawFile;

// The offset of the first byte from llFrom on that is neither a zero nor 0xFF nor part of the
// first "KO" met; the file's size when there is none. A byte that cannot be read counts as data.
int64_t llMfdFillEnd(CRawFile& file, int64_t llFrom);

// True when the zero word at file offset llZero ends the data: it lies at or past the end of the
// file (or before its start: no word was read), or the bytes from it up to one of the offsets in
// partsAt (where the parts behind the data begin; negative ones are left out) are fill only.
bool bMfdZeroWordEndsData(CRawFile& file, int64_t llZero, const std::vector<int64_t>& partsAt);

}  // namespace norvane
