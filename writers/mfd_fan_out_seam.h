// What the detail-tape parsers hand their records to: the run's file generator, reached through
// this seam so the parsers can be built and tested before it. The base class takes nothing:
// range 0, 0, 0, the earlier Ato COTEPE layout, no fiscal-memory serial number. The record
// operations of each document join the seam with the parser that calls them.
#pragma once

#include <cstdint>

namespace norvane {

class IMfdFanOut {
 public:
  virtual ~IMfdFanOut() = default;

  // ---- Control and gates ----
  // The run's range: start, end and kind (0 day numbers, 1 CRZ, 2 COO). Returns 0.
  virtual int iGetRange(int32_t& iStart, int32_t& iEnd, int32_t& iKind) {
    iStart = iEnd = iKind = 0;
    return 0;
  }
  // Nonzero when the Ato COTEPE writer uses the later layout (nine-digit counters, long E14).
  virtual int bCtpIsExtendedLayout() { return 0; }
  // Every gate refuses records from SuspendOutput until ResumeOutput.
  virtual void SuspendOutput() {}
  virtual void ResumeOutput() {}
  // The run's outputs are deleted when they are closed.
  virtual void SetDeleteOnClose() {}
  // The ECF serial number of the run's fiscal-memory dump, terminated; empty when none.
  virtual const char* MfSerialNumber() { return ""; }

  // ---- Flushes of the staged records (closing sequence and the start of a coupon) ----
  virtual void CtpFlushCoupon() {}
  virtual void CtpFlushItems() {}
  virtual void CtpFlushVoucher() {}
  virtual void CtpFlushVoucherItems() {}
  virtual void CtpFlushPayments() {}
  // Writes the staged SPED document lines when the movement date and CRZ are in range.
  virtual void SpedC460(int32_t iDate, int32_t iCrz) { (void)iDate, (void)iCrz; }
  virtual void PafFlushCoupon() {}
  virtual void PafFlushItems() {}
  virtual void PafFlushPayments() {}
};

}  // namespace norvane
