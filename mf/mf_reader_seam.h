// What the journal's generation uses of the default generation's fiscal-memory reader: split a
// dump into the record files of a folder, take the reduction of interest (day number, CRZ) and
// run the file generator over the split, which sends the 60A records of that reduction. The
// journal holds it through a pointer that tests set; its own is the default generation's reader
// (mf/mf_regulatory_reader.h).
//
// The base class is a reader of nothing: the split fails and a run sends nothing, each answering
// 1 so that the generation can say that the 60A records are missing.
#pragma once

#include <cstdint>
#include <string_view>

namespace norvane {

class CFiscalFileGenerator;

class IMfRegulatoryReader {
 public:
  virtual ~IMfRegulatoryReader() = default;

  // 0 when the dump was split into the folder's record files, else 1.
  virtual int iSplit(std::string_view /*sDumpPath*/, std::string_view /*sFolderPath*/) {
    return 1;
  }
  // The reduction of interest for the next run; 0.
  virtual int iSetRange(int32_t /*lDay*/, int32_t /*lCrz*/) { return 0; }
  // Feeds the generator the records of the split in the folder that the range selects; 0 when
  // the record files were read, else 1.
  virtual int iRun(CFiscalFileGenerator& /*generator*/, std::string_view /*sFolderPath*/) {
    return 1;
  }
};

}  // namespace norvane
