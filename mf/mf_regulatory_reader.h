// The default generation's fiscal-memory reader behind the journal generation's seam: the split
// of the dump into the folder's record files, the reduction of interest and the regulatory run
// over them, with the journal's file generator as the run's fan-out.
#pragma once

#include <cstdint>
#include <string_view>

#include "mf/mf_reader.h"
#include "mf/mf_reader_seam.h"

namespace norvane {

class CMfRegulatoryReader : public IMfRegulatoryReader {
 public:
  int iSplit(std::string_view sDumpPath, std::string_view sFolderPath) override;
  int iSetRange(int32_t lDay, int32_t lCrz) override;
  int iRun(CFiscalFileGenerator& generator, std::string_view sFolderPath) override;

 private:
  CMfReader m_reader;
};

}  // namespace norvane
