// The body of the detail-tape run targets: the first input byte is the counter choice, the rest
// the dump, parsed by one generation's run into the recording fan-out. After every input the
// status is a documented one and agrees with the run's result; an unreadable template is named
// with the bytes at its offset inside the dump; the closing flushes end the calls in their
// order; and the report file holds at most one run's limit of blocks.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_dump_report.h"
#include "mfd/mfd_parser.h"
#include "support/fake_env.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::fuzz {

enum class eMfdFuzzGeneration { kDefault, kGeneration3, kGeneration4 };

inline void RunMfdInput(const uint8_t* pData, size_t nSize, eMfdFuzzGeneration eGeneration);

inline void RunMfdInput(const uint8_t* pData, size_t nSize, bool bGeneration3) {
  RunMfdInput(pData, nSize, bGeneration3 ? eMfdFuzzGeneration::kGeneration3 : eMfdFuzzGeneration::kDefault);
}

inline void RunMfdInput(const uint8_t* pData, size_t nSize, eMfdFuzzGeneration eGeneration) {
  stFuzzWorld& world = World();
  CInput input(pData, nSize);
  const uint8_t bFlag = input.Byte();
  const std::string sDump = input.Rest();
  const std::string sFolder = world.env.Root() + "/mfd_fuzz";
  test::MakeFolders(sFolder);
  const std::string sPath = sFolder + "/dump.bin";
  const std::string sReport = sFolder + "/dump_mfd.txt";
  test::WriteFileBytes(sPath, sDump);
  Env()->DeleteFile(sReport);

  // Every call is held to its operation's contract: a call outside it aborts the input.
  const int iItemTable = eGeneration == eMfdFuzzGeneration::kDefault ? MfdDefaultGeneration().data.iItemTable
                                                                    : MfdGeneration3().data.iItemTable;
  test::CRecordingMfdFanOut fanOut(test::CRecordingMfdFanOut::kCheck, iItemTable);
  stMfdRunStatus status;
  int iResult = 1;
  switch (eGeneration) {
    case eMfdFuzzGeneration::kDefault:
      iResult = CMfdReader::iRun(&fanOut, sPath.c_str(), bFlag, &status);
      break;
    case eMfdFuzzGeneration::kGeneration3:
      iResult = CMfdReader3::iRun(&fanOut, sPath.c_str(), bFlag, &status);
      break;
    case eMfdFuzzGeneration::kGeneration4:
      iResult = CMfdReader4::iRun(&fanOut, sPath.c_str(), bFlag, &status);
      break;
  }
  Check(status.eResult == eMfdRunResult::kCompleted || status.eResult == eMfdRunResult::kUnreadableTemplate ||
            status.eResult == eMfdRunResult::kDayTrailerMismatch || status.eResult == eMfdRunResult::kRangeNotReached,
        "an opened dump gives a documented status");
  Check((iResult == 0) == (status.eResult == eMfdRunResult::kCompleted && !status.bReadFailed),
        "the run answers 0 only when it completed");
  if (status.eResult == eMfdRunResult::kUnreadableTemplate) {
    // Inside the dump, or past its end for a document the data ends inside (its configuration
    // block reads the end of the data as template 0).
    Check(status.llOffset >= 0, "an unreadable template has an offset");
    const size_t n = static_cast<size_t>(status.llOffset);
    const uint8_t bLow = n < sDump.size() ? static_cast<uint8_t>(sDump[n]) : 0;
    const uint8_t bHigh = n + 1 < sDump.size() ? static_cast<uint8_t>(sDump[n + 1]) : 0;
    Check(status.wTemplate == (bLow | bHigh << 8), "the status names the bytes at its offset");
  }
  // The closing sequence, each call named by the beginning of its line.
  static const std::vector<std::string> kClosingFrame = {
      "CtpSetEcfIdentification(", "CtpSetTaxpayer(",  "CtpFlushCoupon()",         "CtpFlushItems()",
      "CtpFlushVoucher()",        "CtpFlushVoucherItems()", "CtpFlushPayments()", "SpedC460(",
      "PafSetEcfIdentification(", "PafFlushCoupon()", "PafFlushItems()",          "PafFlushPayments()"};
  static const std::vector<std::string> kClosing4 = {
      "CtpSetEcfIdentification(", "CtpSetTaxpayer(",  "CtpFlushCouponExt()",      "CtpFlushItems()",
      "CtpFlushVoucher()",        "CtpFlushVoucherItems()", "CtpFlushPayments()", "SpedC460(",
      "PafSetEcfIdentification(", "PafFlushCoupon()", "PafFlushItems()",          "PafFlushPayments()"};
  const std::vector<std::string>& kClosing = eGeneration == eMfdFuzzGeneration::kGeneration4 ? kClosing4 : kClosingFrame;
  std::vector<std::string> calls = fanOut.Calls();
  // A cached day file whose trailer does not match has its outputs deleted, last.
  if (status.eResult == eMfdRunResult::kDayTrailerMismatch) {
    Check(!calls.empty() && calls.back() == "SetDeleteOnClose()", "a mismatching day trailer deletes the outputs");
  }
  if (!calls.empty() && calls.back() == "SetDeleteOnClose()") calls.pop_back();
  Check(calls.size() >= kClosing.size() &&
            std::equal(kClosing.begin(), kClosing.end(), calls.end() - static_cast<long>(kClosing.size()),
                       [](const std::string& sStart, const std::string& sCall) { return sCall.rfind(sStart, 0) == 0; }),
        "the closing flushes end the run in their order");
  const std::string sReportText = test::ReadFileBytes(sReport);
  size_t nBlocks = 0;
  for (size_t n = sReportText.find("Derail information"); n != std::string::npos;
       n = sReportText.find("Derail information", n + 1)) {
    ++nBlocks;
  }
  Check(nBlocks <= static_cast<size_t>(CMfdDumpReport::kMaxReports), "a run writes at most its limit of reports");
}

}  // namespace norvane::fuzz
