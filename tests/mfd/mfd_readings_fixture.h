// The fixture of the reading tests: builder dumps run through either generation's reader into a
// recording fan-out, and the ledger's state at a reading in the report builder's terms.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"
#include "support/regcheck/regcheck.h"
#include "support/report_totals_builder.h"
#include "writers/fiscal_file_generator.h"
#include "writers/regulatory_records.h"
#include "writers/writer_test_support.h"

namespace norvane::test {

using Names = std::vector<std::string>;
using D = eMfdDayTotal;
using E = eMfdCounter;

// Takes the text before the first parenthesis. A call recorded without one comes back whole, since
// substr treats npos as up to the end.
inline std::string NameOf(const std::string& sCall) { return sCall.substr(0, sCall.find('(')); }

// The arguments of a recorded call (none of the texts used here holds a comma); a record's
// fields count as arguments of their own.
inline std::vector<std::string> Args(const std::string& sCall) {
  std::vector<std::string> args;
  const size_t nOpen = sCall.find('(');
  // Drops the name, the opening parenthesis and the closing one: "Sin60A(101, 5)" has 14
  // characters and nOpen 6, so 14 - 6 - 2 = 6 characters remain, "101, 5".
  std::stringstream in(sCall.substr(nOpen + 1, sCall.size() - nOpen - 2));
  std::string sArg;
  while (std::getline(in, sArg, ',')) {
    // Strips one blank and a record's braces but leaves the quotes, so a text argument has to be
    // compared with its quotes, as "\"CANC\"".
    if (!sArg.empty() && sArg[0] == ' ') sArg.erase(0, 1);
    if (!sArg.empty() && sArg[0] == '{') sArg.erase(0, 1);
    if (!sArg.empty() && sArg.back() == '}') sArg.pop_back();
    args.push_back(sArg);
  }
  return args;
}

// Gives the date as eight digits, the form the stored records carry. Day 0 is 2000-01-01, so day
// 101 gives 20000411.
inline std::string Compact(int iDay) {
  int y, m, d;
  MfdCivilDate(iDay, y, m, d);
  char sz[16];
  std::snprintf(sz, sizeof sz, "%04d%02d%02d", y, m, d);
  return sz;
}

// The printer's state at a reading as the ledger has it, in the report builder's terms.
inline stReportScenario ScenarioOf(const stMfdConfig& config, const stLedgerReading& reading, const stReadingValues& v) {
  const stLedgerTotals& t = reading.totals;
  const stLedgerCounters& k = t.counters;
  stReportScenario s;
  s.bReduction = reading.iKind == kDocReducaoZ;
  s.iMovementDate = reading.iMovementDay;
  s.iCoo = k.iCoo;
  s.iCrz = k.iCrz + 1;  // the ledger keeps the reported number, the parser the running one
  s.iCro = k.iCro;
  s.iGnf = k.iGnf;
  s.iCcf = k.iCcf;
  s.iGrg = k.iGrg;
  s.iCfd = k.iCfd;
  s.iCdc = k.iCdc;
  s.iNfc = k.iNcn;
  s.iCfc = k.iCfc;
  s.iCer = k.iCer;
  s.iNextCoo = k.iFirstCoo;
  s.iLastFiscalCoo = k.iLastDocCoo;
  s.llGrandTotal = t.llGt;
  s.llGrossSales = t.llGross;
  s.llIcmsCancel = t.llCanT;
  s.llIcmsDiscount = t.llDt;
  s.llIcmsSurcharge = t.llAt;
  s.llIssqnTotal = t.llIss;
  s.llIssqnCancel = t.llCanS;
  s.llIssqnDiscount = t.llDs;
  s.llIssqnSurcharge = t.llAs;
  s.llNonFiscalSurcharge = t.llNfSurcharges;
  s.llNonFiscalDiscount = t.llNfDiscounts;
  s.llNonFiscalCancel = t.llNfCancellations;
  s.llChangeTotal = t.llChange;
  s.bIssqnDiscountAllowed = config.bIssDiscount;
  s.sIe = config.sIe;
  s.sIm = config.sIm;
  // The rates fill the table from the front, so the first empty code ends it. Only the code's
  // first letter goes to the report; rate and running total share its index.
  for (size_t i = 0; i < 20 && !t.rateCodes[i].empty(); ++i) {
    s.taxTable.push_back({t.rateCodes[i][0], t.rates[i], t.running[i]});
  }
  for (int i = 0; i < 3; ++i) {
    s.allIcmsUntaxed[i] = t.running[20 + i];
    s.allIssqnUntaxed[i] = t.running[23 + i];
  }
  for (size_t i = 0; i < config.totalizers.size(); ++i) {
    s.nonFiscal.push_back({config.totalizers[i], t.totalizerUses[i], t.totalizers[i]});
  }
  for (size_t i = 0; i < config.reports.size(); ++i) s.reports.push_back({config.reports[i], t.reportCounts[i]});
  for (size_t i = 0; i < config.means.size(); ++i) {
    // The list of linked means may be shorter than the list of means; a mean beyond its end counts
    // as not linked.
    s.payments.push_back({config.means[i], 0, t.means[i], 0, i < config.meansLinked.size() && config.meansLinked[i]});
  }
  s.iCcdNotIssued = v.usNotIssued;
  s.iFiscalDocSeconds = static_cast<int32_t>(v.uEmitting);
  // The cap is 99:59:59, that is 99 * 3600 + 59 * 60 + 59 = 359999 seconds, so a reading of 400000
  // is expected as 359999.
  s.iOperatingSeconds = v.uOperating > 359999 ? 359999 : static_cast<int32_t>(v.uOperating);
  s.iReductionsLeft = v.usReductionsLeft;
  s.sMfdSerial = config.sMfdSerial;
  return s;
}

class MfdReadingsTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the fake environment is already in place when
  // the folder is made.
  MfdReadingsTest() {
    m_env.SetLocalTime(2024, 3, 5, 9, 7, 3);
    MakeFolders(m_env.Host("\\dumps"));
  }

  // Each run gets a new recorder, so Lines and NamesBetween see only the latest run, and a
  // reference from Totals must not be kept across a second Run.
  stMfdRunStatus Run(eMfdGeneration eGen, const Bytes& dump, uint8_t bFlag = 1) {
    m_fanOut = std::make_unique<CRecordingMfdFanOut>(CRecordingMfdFanOut::kCheck,
                                                     eGen == eMfdGeneration::Default ? 1000 : 1001);
    m_fanOut->iRangeStart = m_iRangeStart;
    m_fanOut->iRangeEnd = m_iRangeEnd;
    m_fanOut->iRangeKind = m_iRangeKind;
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), dump);
    stMfdRunStatus status;
    if (eGen == eMfdGeneration::Default) {
      CMfdReader::iRun(m_fanOut.get(), "\\dumps\\mfd.bin", bFlag, &status);
    } else {
      CMfdReader3::iRun(m_fanOut.get(), "\\dumps\\mfd.bin", bFlag, &status);
    }
    return status;
  }
  std::vector<std::string> Lines(const std::string& sName) const {
    std::vector<std::string> lines;
    for (const std::string& sCall : m_fanOut->Calls()) {
      if (NameOf(sCall) == sName) lines.push_back(sCall);
    }
    return lines;
  }
  // The names of the calls from the first sName up to and including the first sLast after it.
  Names NamesBetween(const std::string& sFirst, const std::string& sLast, size_t nSkip = 0) const {
    Names names;
    bool bIn = false;
    for (const std::string& sCall : m_fanOut->Calls()) {
      const std::string sName = NameOf(sCall);
      if (!bIn && sName == sFirst) {
        if (nSkip > 0) {
          --nSkip;
          continue;
        }
        bIn = true;
      }
      if (!bIn) continue;
      names.push_back(sName);
      // If sLast is never recorded after sFirst, the names run on to the last call and the
      // comparison shows the surplus.
      if (sName == sLast) break;
    }
    return names;
  }
  template <class T>
  const T& Totals(const std::string& sLine) const {
    // A recorded line names its block by the number after '#'; stoul stops at the first character
    // that is no digit.
    return m_fanOut->Block<T>(std::stoul(sLine.substr(sLine.find('#') + 1)));
  }

  // The environment is declared before the scope that points to it, so it is built first and
  // destroyed last.
  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
  std::unique_ptr<CRecordingMfdFanOut> m_fanOut;
  int32_t m_iRangeStart = 0, m_iRangeEnd = 0, m_iRangeKind = 0;
};

// The n-th document of a kind in the ledger.
inline const stLedgerDocument& Doc(const CMfdDumpBuilder& b, int iKind, size_t n = 0) {
  for (const stLedgerDocument& d : b.Ledger().documents) {
    // The count goes down only on a document of the right kind, because the && is not evaluated
    // further for the others; n = 0 is the first match.
    if (d.iKind == iKind && n-- == 0) return d;
  }
  // The failure is not fatal, so an empty static document is returned to keep the caller's
  // reference valid.
  ADD_FAILURE() << "no document of kind " << iKind;
  static const stLedgerDocument kNone;
  return kNone;
}

// Writes what a dump needs ahead of its first document. Generation 3 gets layout '4' here; a test
// of another layout has to write its own header.
inline void Start(CMfdDumpBuilder& b) {
  if (b.Generation() == eMfdGeneration::Gen3) {
    b.Gen3Header('4');
  } else {
    b.FileHeader('M', 2, 'D');
  }
  b.EcfIdentification({100, 100}).UserIdentification({100, 200});
}

}  // namespace norvane::test
