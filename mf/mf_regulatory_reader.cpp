/*
 * Forwards each call to the one reader it owns and hands back its result code unchanged; the
 * generator goes on by address.
 */
#include "mf/mf_regulatory_reader.h"

#include "writers/fiscal_file_generator.h"

namespace norvane {

int CMfRegulatoryReader::iSplit(std::string_view sDumpPath, std::string_view sFolderPath) {
  return m_reader.iSplit(sDumpPath, sFolderPath);
}

int CMfRegulatoryReader::iSetRange(int32_t lDay, int32_t lCrz) {
  return m_reader.iSetRange(lDay, lCrz);
}

int CMfRegulatoryReader::iRun(CFiscalFileGenerator& generator, std::string_view sFolderPath) {
  return m_reader.iRun(&generator, sFolderPath);
}

}  // namespace norvane
