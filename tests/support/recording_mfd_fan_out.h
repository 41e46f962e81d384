// A detail-tape fan-out that records every call as one line ("SpedC460(0, 1)"), for
// expectation tables in the parser tests and for the fuzz targets.
#pragma once

#include <string>
#include <vector>

#include "writers/mfd_fan_out_seam.h"

namespace norvane::test {

class CRecordingMfdFanOut : public IMfdFanOut {
 public:
  // Counting mode keeps no lines, only the number of calls (for the benchmark).
  explicit CRecordingMfdFanOut(bool bCountOnly = false) : m_bCountOnly(bCountOnly) {}

  int iGetRange(int32_t& iStart, int32_t& iEnd, int32_t& iKind) override;
  int bCtpIsExtendedLayout() override { return m_bExtended; }
  void SuspendOutput() override { Record("SuspendOutput()"); }
  void ResumeOutput() override { Record("ResumeOutput()"); }
  void SetDeleteOnClose() override { Record("SetDeleteOnClose()"); }
  const char* MfSerialNumber() override { return m_sSerial.c_str(); }
  void CtpFlushCoupon() override { Record("CtpFlushCoupon()"); }
  void CtpFlushItems() override { Record("CtpFlushItems()"); }
  void CtpFlushVoucher() override { Record("CtpFlushVoucher()"); }
  void CtpFlushVoucherItems() override { Record("CtpFlushVoucherItems()"); }
  void CtpFlushPayments() override { Record("CtpFlushPayments()"); }
  void SpedC460(int32_t iDate, int32_t iCrz) override;
  void PafFlushCoupon() override { Record("PafFlushCoupon()"); }
  void PafFlushItems() override { Record("PafFlushItems()"); }
  void PafFlushPayments() override { Record("PafFlushPayments()"); }

  const std::vector<std::string>& Calls() const { return m_calls; }
  long long CallCount() const { return m_llCount; }

  // What the run's fan-out answers.
  int32_t iRangeStart = 0, iRangeEnd = 0, iRangeKind = 0;
  int m_bExtended = 0;
  std::string m_sSerial;

 private:
  void Record(std::string sLine);

  bool m_bCountOnly;
  std::vector<std::string> m_calls;
  long long m_llCount = 0;
};

}  // namespace norvane::test
