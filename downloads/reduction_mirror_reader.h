// The Z reduction's data record read back from the reduction's text mirror ("RZ_ESP.txt"): a
// line reader that walks the document's sections in seven states and keeps what each labelled
// line carries. The mirror is outside input: every column beyond a short line reads as blanks
// (texts) or zeros (amounts), and the tables keep at most the record's entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "operations/reduction_data.h"

namespace norvane {

// Lines are read at most this many characters at a time, as the mirror was always read.
inline constexpr int kMirrorReadChars = 64;

class CReductionMirrorReader {
 public:
  CReductionMirrorReader();

  // One line of the mirror, without its line end.
  void ReadLine(std::string_view sLine);
  // Completes the record after the last line (ISSQN totals and codes the mirror left out).
  void Finish();

  const stReductionData& Record() const { return m_record; }
  // The serial number from the manufacturer line; empty when none was seen.
  const std::string& Serial() const { return m_sSerial; }

 private:
  void DocumentLine(std::string_view sLine);
  void CountersLine(std::string_view sLine);
  void IcmsLine(std::string_view sLine);
  void IssqnLine(std::string_view sLine);
  void NonFiscalLine(std::string_view sLine);
  void ClosingLine(std::string_view sLine);
  void FooterLine(std::string_view sLine);
  // Leaves the rate table: the count, the unused entries filled, on to the non-fiscal table.
  void EndTaxTable(int iFixedEntries);

  stReductionData m_record{};
  std::string m_sSerial;
  int m_iState = 0;
  int m_iTaxEntries = 0;
  int m_iNonFiscalEntries = 0;
  bool m_bIssqnSeen = false;
};

// Reads a mirror file (a printer-style path) into the reader; false when it cannot be
// opened.
bool ReadReductionMirror(const std::string& sPath, CReductionMirrorReader& reader);

}  // namespace norvane
