// The fiscal-printer registers of block C of the SPED fiscal file (C400 to C495) for one generation
// run, pipe-delimited lines in text mode. A reduction's coupons arrive before it, so their C460 and
// C470 lines wait in the pending file "<output>.tmp" and are copied into the output just before
// the reduction's C490 lines. The output is written under a temporary name and renamed into place
// by Close; the pending file never outlives the run.
//
// C400 is the file's first line: lines that come before it (the C495 lines of a dump whose
// configuration record, which gives the C400, comes late or never) wait in a held file and
// follow it; a file that never got one starts with the C400 of the ECF identification.
//
// Failures do not stop the run: the first one is kept (Status) and logged with the file, later
// writes to a file that is not open are skipped, and Close then leaves no file under the output
// name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/file_stream.h"
#include "writers/writer_output.h"

namespace norvane {

// A number in hundredths ("-1,50") or thousandths ("-0,005"): one sign before the whole part,
// the fraction always iDecimals digits.
std::string SpedDecimalText(int64_t llValue, int iDecimals);

// Entries of each table including its spare last one; at most size - 1 keys are held.
struct stSpedTableSizes {
  int iTotalisers = 40;
  int iItemRows = 1000;
  int iAnalytics = 150;
  int iItemSummaries = 50000;
  int iMonthItems = 200000;
};

struct stSpedTotaliser {
  std::string sCode;  // at most 7 characters
  int64_t llValue = 0;
  int32_t iNumber = 0;  // 0 = none
};

struct stSpedItemSummary {
  std::string sProduct;  // at most 14
  std::string sTaxCode;  // at most 7
  std::string sUnit;     // at most 3
  int64_t llQuantity = 0, llValue = 0, llPis = 0, llCofins = 0;
};

struct stSpedItemRow {
  std::string sProduct;
  int64_t llQuantity = 0, llCancelledQuantity = 0;
  std::string sUnit;
  int64_t llValue = 0;
  int32_t iCst = 0, iCfop = 0, iRate = 0;
  int64_t llPis = 0, llCofins = 0;
};

struct stSpedAnalytic {
  int32_t iCst = 0, iCfop = 0, iRate = 0;
  int64_t llValue = 0, llIcmsBase = 0, llIcms = 0;
};

struct stSpedMonthItem {
  int64_t llRate = 0;
  std::string sProduct;
  int64_t llQuantity = 0, llCancelledQuantity = 0;
  std::string sUnit;
  int64_t llValue = 0, llDiscount = 0, llCancelledValue = 0, llSurcharge = 0, llIcmsBase = 0,
          llIcms = 0, llExempt = 0, llNonTaxed = 0, llSubstitution = 0;
};

class CSpedWriter {
 public:
  explicit CSpedWriter(const stSpedTableSizes& sizes = stSpedTableSizes());
  ~CSpedWriter();  // an abandoned run leaves neither its output nor its pending file
  CSpedWriter(const CSpedWriter&) = delete;
  CSpedWriter& operator=(const CSpedWriter&) = delete;

  // Replaces the configuration as given (zeros included); iUnused is kept by no one.
  void SetConfig(int32_t iCfop, int32_t iPisRate, int32_t iCofinsRate, int32_t iUnused, int32_t bC495);
  void Open(const char* szOutputPath);
  // The ECF of the C400 written at the close when none came (the last non-empty texts given).
  void SetEcfIdentity(const char* szModel, const char* szSerial, int32_t iEcfNumber);
  void WriteC400(const char* szModel, const char* szSerial, int32_t iEcfNumber);
  void StageCoupon(int32_t iCoo, int32_t iDay, int64_t llTotal, const char* szBuyerDocument,
                   const char* szBuyerName);
  // 1 when the value is 0 and nothing was stored, else 0.
  int StoreDocument(const char* szProduct, int64_t llQuantity, int64_t llCancelledQuantity,
                    const char* szUnit, int64_t llValue, int64_t llDiscount, int64_t llCancelledValue,
                    int64_t llSurcharge, int32_t iRate, const char* szDescription, const char* szTaxCode);
  void MarkCouponCancelled() { m_bCouponCancelled = true; }
  void WriteC460();
  void DropCoupon();
  void WriteC405(int32_t iDay, int32_t iCro, int32_t iCrz, int32_t iCoo, int64_t llGrandTotal,
                 int64_t llGrossSales);
  void WriteC410();
  void AddTotaliser(const char* szCode, int64_t llValue, int32_t iNumber, int32_t iUnused);
  void WriteC420();
  void WriteC425();
  void ClearTotalisers() { m_totalisers.clear(); }
  void ClearItemSummaries();
  void ClearItemRows() { m_itemRows.clear(); }
  void WriteC490();
  void ClearAnalytics() { m_analytics.clear(); }
  void FlushMonth();
  void ClearMonthItems();
  // Coupon lines belong under their reduction's C405: at the finish, the lines no reduction took
  // (a dump that ends or stops before its Z) are left out, with a log line.
  void DropPendingCoupons();
  void Close();

  const CWriterStatus& Status() const { return m_status; }
  // The pending file of an output path.
  // How the logs name the pending file of an output; the file itself is "<output>.<tag>.tmp".
  static std::string PendingName(std::string_view sOutputPath) { return std::string(sOutputPath) + ".tmp"; }
  // The pending file while it exists; empty otherwise.
  const std::string& PendingHostPath() const { return m_sHostPending; }

 private:
  enum eTable { kTotalisers, kItemRows, kAnalytics, kItemSummaries, kMonthItems, kTables };

  std::string Field(const char* szText, size_t nWidth, const char* szWhat);
  bool bRoom(eTable table, size_t nHeld);
  void WriteOutput(const std::string& sLine);
  void WritePending(const std::string& sLine);
  void C420Line(const stSpedTotaliser& totaliser);
  void FlushPending();
  void OpenPending();
  void RemovePending();
  void HoldLine(const std::string& sLine);
  void ReleaseHeld();
  void RemoveHeld();
  void LogDropped();

  // Configuration.
  int32_t m_iCfop = 5102;
  int32_t m_iPisRate = 500;
  int32_t m_iCofinsRate = 1000;
  int32_t m_iUnused = 0;
  bool m_bC495 = false;

  int m_aiLimit[kTables];  // keys held per table
  int m_aiDropped[kTables] = {};

  std::vector<stSpedTotaliser> m_totalisers;
  std::vector<stSpedItemRow> m_itemRows;
  std::vector<stSpedAnalytic> m_analytics;
  std::vector<stSpedItemSummary> m_itemSummaries;
  std::unordered_map<std::string, size_t> m_itemSummaryIndex;
  std::vector<stSpedMonthItem> m_monthItems;
  std::unordered_map<std::string, size_t> m_monthItemIndex;

  // The staged coupon.
  int32_t m_iCoo = 0;  // 0 = none staged
  int32_t m_iCouponDay = 0;
  int64_t m_llCouponTotal = 0;
  std::string m_sBuyerDocument;
  std::string m_sBuyerName;
  bool m_bCouponCancelled = false;
  int64_t m_llCouponPis = 0, m_llCouponCofins = 0;
  int64_t m_llReductionPis = 0, m_llReductionCofins = 0;
  bool m_bCouponDaySeen = false;
  int32_t m_iLastCouponDay = 0;
  bool m_bC400Written = false;
  std::string m_sIdentityModel, m_sIdentitySerial;
  int32_t m_iIdentityNumber = 0;
  bool m_bCancelledCouponSeen = false;

  CWriterStatus m_status;
  CWriterOutput m_output{m_status};
  CFileStream m_pending;
  std::string m_sHostPending;
  int m_iPendingLines = 0;
  CFileStream m_held;  // the lines before C400
  std::string m_sHostHeld;
  bool m_bOpen = false;
  std::string m_sOutputPath;
};

}  // namespace norvane
