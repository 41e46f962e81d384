// Where a dump's data end. The template loop ends on a zero word, on erased memory (0xFFFF) or on
// the marker "KO", right behind the last record its handler read whole by its own layout: the
// record's fields are never taken for fill, whatever bytes they hold. What follows from that
// word up to the end of the dump's own bytes (or up to a part the dump carries behind its data:
// text tables, the whole dump's trailer, the information block, a day file's trailer) must be
// one of the tail forms of the dump (bMfdTailFormAt); a signed dump's EAD line follows them. A
// record that would need bytes of the tail to be whole leaves no such form behind it: it was
// cut. The export and tools/mfd_files read dumps through the same parsers, so they agree on
// every dump.
#pragma once

#include <cstdint>
#include <vector>

namespace norvane {

class CMfdCursor;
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

// Which tail forms a dump may end with.
struct stMfdTailForms {
  // Zeros alone end the data (the default generation, generation 3, a generation 4 day file's
  // zero word before its trailer).
  bool bZeroWord = true;
  // A range download whose header says so (the library's own text header, or a printer header
  // of type '2' naming its COOs): its blocks end with the end pattern, so its tail is that
  // pattern, whole or without its first word, and zeros (or the printer's "KO" and fill), never
  // an erased word or zeros alone, which is what a record that took the pattern's first bytes
  // leaves of it.
  bool bRangeDump = false;
};

// True when the bytes from llAt up to llTo are one tail form: the end pattern FF FF 00 00 00 00
// FF FF 00 00 00 00, or the pattern without its first word (the range download writes a last
// block that began with FF FF without those two bytes), then fill; "KO" then fill; erased memory
// (FF FF) then fill without "KO"; the zero word then fill (forms.bZeroWord). Fill is zeros,
// erased words and at most one "KO" in all (a lone FF is what is left of a word a damaged copy
// lost a byte of).
// A range dump's forms are the pattern followed by zeros only, and "KO" then fill. Every form
// begins with a whole word: none is empty.
bool bMfdTailFormAt(CRawFile& file, int64_t llAt, int64_t llTo, const stMfdTailForms& forms);

// True when a text table whose first entry begins at llStart, read back from its length field,
// starts on the fill of the tail form that begins at the end word at llWord: half a word behind
// it (an odd count of bytes), or a first key that is itself a fill word (erased memory, or zeros
// whose text is empty or holds a control byte: a true first key 0 carries a text).
// A table lies behind the whole fill of its form; a count that puts its start on that fill was
// raised, or the table lost bytes.
bool bMfdTableStartsOnFill(CRawFile& file, int64_t llWord, int64_t llStart);

// True when the bytes from llAt up to llTo are fill only (none at all included): zeros, erased
// words and at most one "KO", as what the memory holds behind an end the stream read as a record
// (the blocking notice).
bool bMfdFillTo(CRawFile& file, int64_t llAt, int64_t llTo);

// The bound of every record's bytes: the dump's end, or an earlier place in partsAt where a part
// the dump carries may begin (places outside the dump are none). A record that reads from there
// on takes its missing bytes from the parts: it was cut.
int64_t llMfdRecordBound(CRawFile& file, const std::vector<int64_t>& partsAt);

// True when a document's stamps are ones a printer writes: times of day and, with bOrdered, the end
// not before the start. A Z reduction may set the printer's clock (a new time, daylight saving left)
// and is not held to its start.
bool bMfdEndStampSound(int32_t iStartDay, int32_t iStartSeconds, int32_t iEndDay, int32_t iEndSeconds,
                       bool bOrdered);

// True when the high byte of the word the cursor just passed is fill or the end marker's (00, FF,
// "K", "O"), which no configuration sub-template's is: a block that failed on that word read
// into the dump's end before its end template, and was cut.
bool bMfdPassedFillWord(CMfdCursor& cursor);

// True when the 10 bytes at llAt are the end pattern without its first word: generation 4's one
// end that begins with zeros.
bool bMfdPatternTailAt(CRawFile& file, int64_t llAt);

// True when the word the loop ended on, at file offset llWord, ends the data: it lies before the
// file's start (no word was read) or at or past the end of the dump's own bytes, or a tail form
// begins at it and reaches the dump's end, or one of the offsets in partsAt behind the word
// (where the parts behind the data begin). With bPartNeeded (a dump that ends with its text
// tables) a form up to the dump's end is not enough: one of the parts must stand behind the
// word, and a word at the dump's end has none.
bool bMfdDataEndsAt(CRawFile& file, int64_t llWord, const std::vector<int64_t>& partsAt, bool bPartNeeded,
                    const stMfdTailForms& forms);

}  // namespace norvane
