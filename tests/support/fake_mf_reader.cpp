#include "support/fake_mf_reader.h"

#include "writers/fiscal_file_generator.h"

namespace norvane::test {

int CFakeMfReader::iSplit(std::string_view sDumpPath, std::string_view sFolderPath) {
  m_calls.push_back("split(\"" + std::string(sDumpPath) + "\", \"" + std::string(sFolderPath) +
                    "\")");
  return m_iSplitResult;
}

int CFakeMfReader::iSetRange(int32_t lDay, int32_t lCrz) {
  m_calls.push_back("range(" + std::to_string(lDay) + ", " + std::to_string(lCrz) + ")");
  m_bRangeSet = true;
  m_lDay = lDay;
  m_lCrz = lCrz;
  return 0;
}

int CFakeMfReader::iRun(CFiscalFileGenerator& generator, std::string_view sFolderPath) {
  m_calls.push_back("run(\"" + std::string(sFolderPath) + "\")");
  // Like the real reader, nothing is selected before a range is set, and a failed run sends
  // nothing.
  if (m_iRunResult != 0 || !m_bRangeSet) return m_iRunResult;
  for (const stSin60AData& total : m_totals) {
    generator.Sin60A(m_lDay, m_lCrz, total.sCode.c_str(), total.llValue);
  }
  return 0;
}

}  // namespace norvane::test
