// Hand-made generation 4 dumps for the parser's tests: little-endian fields, texts, the "ZE"
// header and the records between documents, run through CMfdParser4 into the recording fan-out.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mfd/mfd4_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test::mfd4 {

using Calls = std::vector<std::string>;
using Bytes = std::string;

// The unsigned little-endian bytes of a value.
inline Bytes Le(uint64_t qwValue, int iBytes) {
  Bytes out;
  for (int i = 0; i < iBytes; ++i) out += static_cast<char>((qwValue >> (8 * i)) & 0xFF);
  return out;
}
inline Bytes Le16(int iValue) { return Le(static_cast<uint64_t>(iValue), 2); }
// A zero-terminated text.
inline Bytes Text(const std::string& s) { return s + '\0'; }

// A 108-byte "ZE" header (or "SF") with its type digit.
inline Bytes Header(char cType = '0', const char* szMarker = "ZE") {
  Bytes header = szMarker;
  header += Bytes(105, ' ');
  return header + cType;
}

// The text tables of a type '3' dump that holds no text: the long table's length, the separator
// and the short table's length, both 0. Such a dump ends with them.
inline Bytes EmptyTextTables() { return Le(0, 4) + "\xFF\xFF" + Le(0, 4); }

// Template 12.
inline Bytes EcfIdentification(const std::string& sVersion, char cAfterVersion, const std::string& sSerial,
                               const std::string& sModel, const std::string& sBrand, const std::string& sType,
                               int iMajor, int iMinor, int iRelease, int iInstallDay, int iInstallSeconds) {
  return Le16(12) + Le16(9000) + Le(1234, 4) + Text(sVersion) + cAfterVersion + Text(sSerial) + Text(sModel) +
         Text(sBrand) + Text(sType) + static_cast<char>(iMajor) + static_cast<char>(iMinor) +
         static_cast<char>(iRelease) + Le16(iInstallDay) + Le(static_cast<uint64_t>(iInstallSeconds), 4);
}

// Template 13.
inline Bytes UserIdentification(int iDay, int iSeconds, const std::string& sCnpj, const std::string& sIe,
                                const std::string& sIm, const std::string& sCodingWord, int iUserNumber = 1) {
  return Le16(13) + Le16(iDay) + Le(static_cast<uint64_t>(iSeconds), 4) + Text(sCnpj) + Text(sIe) + Text(sIm) +
         Text("T4") + Text("T5") + Text(sCodingWord) + '\x02' + '\x03' + Le16(iUserNumber);
}

// Sub-template 1862: the counters in their order and widths.
struct stCounters {
  int iCoo = 0, iCrz = 0, iCro = 0, iGnf = 0, iCcf = 0, iGrg = 0, iCfCancelled = 0, iCfd = 0, iCdc = 0, iNcn = 0,
      iCfc = 0, iSbAttempts = 0;
};
inline Bytes Counters(const stCounters& c) {
  return Le16(1862) + Le(c.iCoo, 3) + Le(c.iCrz, 3) + Le(c.iCro, 2) + Le(c.iGnf, 3) + Le(c.iCcf, 3) + Le(c.iGrg, 3) +
         Le(c.iCfCancelled, 2) + Le(c.iCfd, 3) + Le(c.iCdc, 2) + Le(c.iNcn, 2) + Le(c.iCfc, 2) +
         Le(c.iSbAttempts, 2);
}

// The owner sub-template 1882; inside a record between documents it carries a skipped byte and
// the twelve option bytes.
inline Bytes Owner(const std::string& sName, const std::string& sEcf, const std::string& sStore,
                   bool bBetweenDocuments = false, const Bytes& options = Bytes(12, '\0')) {
  return Le16(1882) + Text(sName) + Text("FANTASIA") + Text("RUA UM") + Text("CENTRO") + Text("LINHA 5") + '\x01' +
         (bBetweenDocuments ? Bytes(1, '\0') + options : Bytes()) + Text(sEcf) + Text(sStore) + Text("X3");
}

// An intervention report (10 or 11) around a configuration block, with its closing fields.
struct stClosing {
  int iEndDay = 9001, iEndSeconds = 3600, iOperating = 7200, iIssuing = 60, iCcd = 0, iReductions = 3000,
      iMemory = 9950;
  uint8_t bEndFlags = 0;
};
inline Bytes Intervention(int iTemplate, const Bytes& configuration, uint8_t bFlags = 0, int iStartDay = 9000,
                          int iStartSeconds = 1800, const stClosing& c = stClosing{}, int iEnd = 1159) {
  return Le16(iTemplate) + static_cast<char>(bFlags) + Le16(iStartDay) + Le(static_cast<uint64_t>(iStartSeconds), 4) +
         configuration + Le16(iEnd) + static_cast<char>(c.bEndFlags) + Le16(c.iEndDay) +
         Le(static_cast<uint64_t>(c.iEndSeconds), 4) + Le(static_cast<uint64_t>(c.iOperating), 4) +
         Le(static_cast<uint64_t>(c.iIssuing), 4) + Le16(c.iCcd) + Le16(c.iReductions) + Le16(c.iMemory);
}

// The calls of one operation, in order.
inline Calls Named(const Calls& calls, const std::string& sName) {
  Calls out;
  for (const std::string& sCall : calls) {
    if (sCall.rfind(sName + "(", 0) == 0) out.push_back(sCall);
  }
  return out;
}
// The names of the calls, in order.
inline Calls Names(const Calls& calls) {
  Calls out;
  for (const std::string& sCall : calls) out.push_back(sCall.substr(0, sCall.find('(')));
  return out;
}

// The argument block printed as the nth "#" of a call line (n from 0).
inline size_t BlockAt(const std::string& sCall, int n) {
  size_t nAt = 0;
  for (int i = 0; i <= n; ++i) nAt = sCall.find('#', nAt) + 1;
  return std::stoul(sCall.substr(nAt));
}

class Mfd4Fixture : public ::testing::Test {
 protected:
  Mfd4Fixture() {
    m_env.SetLocalTime(2024, 3, 5, 9, 7, 3);
    MakeFolders(m_env.Host("\\dumps"));
  }

  stMfdRunStatus Run(const Bytes& dump, int iFlag = 1) {
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), dump);
    m_env.DeleteFile(m_env.Host("\\dumps\\dump_mfd.txt"));
    m_fanOut = std::make_unique<CRecordingMfdFanOut>(CRecordingMfdFanOut::kCheck, 1001);
    m_fanOut->iRangeStart = m_range.iRangeStart;
    m_fanOut->iRangeEnd = m_range.iRangeEnd;
    m_fanOut->iRangeKind = m_range.iRangeKind;
    m_pParser = std::make_unique<CMfdParser4>(m_fanOut.get());
    return m_pParser->ParseFile("\\dumps\\mfd.bin", iFlag);
  }
  const Calls& AllCalls() const { return m_fanOut->Calls(); }
  Calls CallsOf(const std::string& sName) const { return Named(m_fanOut->Calls(), sName); }
  std::string Report() { return ReadFileBytes(m_env.Host("\\dumps\\dump_mfd.txt")); }

  struct stRange {
    int32_t iRangeStart = 0, iRangeEnd = 0, iRangeKind = 0;
  } m_range;  // what the next run's fan-out answers for its range
  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
  std::unique_ptr<CRecordingMfdFanOut> m_fanOut;
  std::unique_ptr<CMfdParser4> m_pParser;
};

}  // namespace norvane::test::mfd4
