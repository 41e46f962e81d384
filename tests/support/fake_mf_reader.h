// A fiscal-memory reader for the journal's generation: it records its calls in order and, at a
// run, sends the 60A records it was given through the generator, dated with the range it was
// given, as the default generation's reader does for the reduction of interest.
#pragma once

#include <string>
#include <vector>

#include "mf/mf_reader_seam.h"
#include "support/sintegra_records_builder.h"

namespace norvane::test {

class CFakeMfReader : public IMfRegulatoryReader {
 public:
  explicit CFakeMfReader(std::vector<stSin60AData> totals = {}) : m_totals(std::move(totals)) {}

  int iSplit(std::string_view sDumpPath, std::string_view sFolderPath) override;
  int iSetRange(int32_t lDay, int32_t lCrz) override;
  int iRun(CFiscalFileGenerator& generator, std::string_view sFolderPath) override;

  // One line a call: split("<dump>", "<folder>"), range(<day>, <crz>), run("<folder>").
  const std::vector<std::string>& Calls() const { return m_calls; }
  // What the split and the run answer (0 unless set).
  void SetSplitResult(int iResult) { m_iSplitResult = iResult; }
  void SetRunResult(int iResult) { m_iRunResult = iResult; }

 private:
  std::vector<stSin60AData> m_totals;
  std::vector<std::string> m_calls;
  int m_iSplitResult = 0;
  int m_iRunResult = 0;
  bool m_bRangeSet = false;
  int32_t m_lDay = 0;
  int32_t m_lCrz = 0;
};

}  // namespace norvane::test
