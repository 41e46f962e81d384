// What the record-stream and chip-image splitters share around their record files: the outcome
// of a split, the folder the files go to, the count record and the removal of a failed split's
// files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mf/mf_generation.h"

namespace norvane {

class CFileStream;

enum class eMfSplitOutcome {
  Whole,          // read to the end marker or to the end of the file
  DamagedTail,    // a block cut short or of negative length ended it; the records before it stand
  NoEndMarker,    // a dump with the header ended between two blocks, without the end marker that
                  // closes every dump of that form; the records before it stand
  TooLarge,       // more blocks than any dump holds
  DumpMissing,    // no dump path, or the dump cannot be opened
  NotCreatable,   // a record file cannot be created
  WriteFailed,    // writing or closing a record file failed
};

const char* MfSplitOutcomeText(eMfSplitOutcome e);

// A record file is a working file of its run: new, the run's alone.
inline constexpr unsigned kMfWorkingFileMode = 0600;

// The folder path cut after its last separator of either kind (the whole text when it has none).
std::string MfSplitFolder(std::string_view sPath);

// Removes every record file of the generation from the folder, stale ones included.
void RemoveMfRecordFiles(const stMfGeneration& gen, const std::string& sFolder);

// Writes the area-26 count as the count record.
bool WriteMfCountRecord(CFileStream& file, int32_t lCount);

}  // namespace norvane
