// Where a dump's data end. The template loop ends on a zero word, on erased memory (0xFFFF) or on
// the marker "KO"; that is the end of the data only when what follows it to the end of the file
// is no data: zeros or erased memory (a range dump's end pattern FF FF 00 00 00 00 FF FF 00 00 00
// 00 and its zero bytes are both), at most one "KO" marker among them, from one of the offsets the
// dump's header allows the parts a dump carries behind its data (text tables, the whole dump's
// trailer, the information block, a day file's trailer), and a signed dump's EAD line at the very
// end. Anything else there means the word cut the data short. No record reads the tail's bytes:
// every record is bounded where the tail begins (llMfdRecordBound), and one that reads past it
// was cut, whatever ends the loop behind it. The export and tools/mfd_files
// read dumps through the same parsers, so they agree on every dump.
#pragma once

#include <cstdint>
#include <vector>

namespace norvane {

class CRawFile;

// The trailer the segmented cache closes a day file with: "GT" and 18 digits, "COUNTERS" and 84
// characters, "DATETIME" and 14.
constexpr int64_t kMfdDayTrailerSize = 134;

// The file offset of a day trailer that ends the file (its three markers in place), else -1. A
// day file is never signed: its trailer is the file's last bytes.
int64_t llMfdDayTrailerAt(CRawFile& file);

// The end of the dump's own bytes: the file's size, less the EAD line (the letters EAD and 256
// hexadecimal digits) that ends a signed dump. The parts behind the data are measured from here.
int64_t llMfdDumpEnd(CRawFile& file);

// The offset of the first byte from llFrom on that is neither a zero nor 0xFF nor part of the
// first "KO" met; the file's size when there is none. A lone FF (no FF beside it) and an "O"
// without its "K" are data: no end holds them. A byte that cannot be read counts as data.
int64_t llMfdFillEnd(CRawFile& file, int64_t llFrom);

// Where the tail behind a dump's data begins, the parts behind its fill beginning at llPartsAt:
// the first end mark of the fill that runs up to llPartsAt (zeros and erased memory, at most one
// "KO"): "KO", erased memory (FF FF, the end pattern's first word), or the end pattern without
// its first word (four zeros, FF FF, four zeros), as the range download writes a last block that
// began with FF FF. Zeros before the first mark may be a record's own last bytes: they are not
// counted, nor is FF FF 00 00 with a mark behind it (a time of 65,535 s). A lone FF, or an "O"
// without its "K" right before the fill, is damage: the tail begins at the latest where the
// record's last field, a 4-byte time, would end if the byte were its own. Without a mark the tail
// is llPartsAt.
int64_t llMfdTailStart(CRawFile& file, int64_t llPartsAt);

// The bound of every record's bytes: the least tail start behind the dump's end and behind each
// place in partsAt where a part the dump carries may begin (places outside the dump are none). A
// record that reads from there on takes its missing bytes from the tail: it was cut.
int64_t llMfdRecordBound(CRawFile& file, const std::vector<int64_t>& partsAt);

// True when the 10 bytes at llAt are the end pattern without its first word: generation 4's one
// end that begins with zeros.
bool bMfdPatternTailAt(CRawFile& file, int64_t llAt);

// True when the word the loop ended on, at file offset llWord, ends the data: it lies before the
// file's start (no word was read) or at or past the end of the dump's own bytes, or the bytes
// from it up to the dump's end, or up to one of the offsets in partsAt (where the parts behind the
// data begin), are fill only. A part counts only at or behind the word. With bPartNeeded (a dump
// that ends with its text tables) fill up to the dump's end is not enough: one of the parts must
// stand behind the word, and a word at the dump's end has none.
bool bMfdDataEndsAt(CRawFile& file, int64_t llWord, const std::vector<int64_t>& partsAt, bool bPartNeeded);

}  // namespace norvane
