/*
 * Builds the C400 to C495 lines of one ECF's SPED output from coupons, items and reductions handed
 * over one by one. Coupon lines wait in a pending file while the reduction's C405 to C425 go
 * straight out, so the coupons follow them once WriteC490, FlushMonth or Close copies the pending
 * file. Lines that come before the C400 wait in a second, held file. A coupon runs StageCoupon,
 * StoreDocument per item, then WriteC460 or DropCoupon; a reduction runs WriteC405, WriteC410,
 * WriteC420 or WriteC425, then WriteC490. Item amounts gather in tables, each emptied by the
 * record that reports it. A failure in the shared status keeps Close from committing the output.
 */
#include "writers/sped_writer.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "frame/day_numbers.h"
#include "frame/library_log.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "platform/run_folder.h"

namespace norvane {
namespace {

// LogDropped indexes these by table number, so their order must stay that of aiSizes in the
// constructor.
const char* const kTableNames[] = {"totalizadores parciais", "linhas de item", "chaves anal\xEDticas",
                                   "resumos de item", "itens do m\xEAs"};

// Also prints rates, which are held in hundredths of a percent: 1800 becomes "18,00".
std::string Amount(int64_t llCents) { return SpedDecimalText(llCents, 2); }
std::string Quantity(int64_t llThousandths) { return SpedDecimalText(llThousandths, 3); }

// Eight characters and the terminator; StageCoupon relies on the month and year starting at the
// third character.
std::string DayText(int32_t iDay) {
  char szDate[9] = {};
  vDayNumberToDate(iDay, szDate, sizeof szDate);
  return szDate;
}

// value × rate / 10000, truncated; a product beyond 64 bits saturates instead of wrapping.
int64_t llPerTenThousand(int64_t llValue, int64_t llRate) {
  // The 128-bit product cannot overflow. 1999 cents at rate 165 give 329835 / 10000 = 32 cents;
  // division truncates toward zero, so -1999 gives -32.
  __int128 q = static_cast<__int128>(llValue) * llRate / 10000;
  if (q > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (q < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(q);
}

std::string Cut(std::string_view s, size_t nWidth) { return std::string(s.substr(0, nWidth)); }

// The buyer's CPF or CNPJ as the register takes it: its digits alone, the last 14 when the text
// holds more; no padding, so that a CPF keeps its eleven digits.
std::string BuyerDocumentDigits(std::string_view sDocument) {
  constexpr size_t kMaxDigits = 14;
  std::string sDigits;
  for (char c : sDocument) {
    if (c >= '0' && c <= '9') sDigits.push_back(c);
  }
  if (sDigits.size() > kMaxDigits) sDigits.erase(0, sDigits.size() - kMaxDigits);
  return sDigits;
}

// Sixteen bytes hold the longest int32_t with its sign (11 characters); a wider format would be
// cut by snprintf.
std::string Number(const char* szFormat, int32_t iValue) {
  char szText[16];
  std::snprintf(szText, sizeof szText, szFormat, iValue);
  return szText;
}

}  // namespace

// Takes 2 or 3 decimals only: any other count would still divide by 100. The sign is written apart
// from the magnitude, or a value such as -5 cents would lose it in the zero whole part; here it
// gives "-0,05".
std::string SpedDecimalText(int64_t llValue, int iDecimals) {
  uint64_t ullDivisor = iDecimals == 3 ? 1000 : 100;
  // Negated as unsigned, because the smallest int64_t has no positive counterpart and negating it
  // signed would be undefined.
  uint64_t ullMagnitude = llValue < 0 ? 0 - static_cast<uint64_t>(llValue) : static_cast<uint64_t>(llValue);
  char szText[32];
  std::snprintf(szText, sizeof szText, "%s%llu,%0*llu", llValue < 0 ? "-" : "",
                static_cast<unsigned long long>(ullMagnitude / ullDivisor), iDecimals,
                static_cast<unsigned long long>(ullMagnitude % ullDivisor));
  return szText;
}

CSpedWriter::CSpedWriter(const stSpedTableSizes& sizes) {
  const int aiSizes[kTables] = {sizes.iTotalisers, sizes.iItemRows, sizes.iAnalytics,
                                sizes.iItemSummaries, sizes.iMonthItems};
  // Sizes count an unused entry 0, so 1000 leaves room for 999. A size of 1 or less gives a limit
  // of 0, and every entry for that table is then refused and counted.
  for (int i = 0; i < kTables; ++i) m_aiLimit[i] = aiSizes[i] > 1 ? aiSizes[i] - 1 : 0;
}

// A run destroyed before Close is abandoned, not committed, and both working files are removed.
CSpedWriter::~CSpedWriter() {
  m_output.Abandon();
  RemovePending();
  RemoveHeld();
}

// Set before the first item: StoreDocument applies the rates and the CFOP as each item arrives,
// and nothing is recomputed later. Rates are per ten thousand, so 165 means 1.65%.
void CSpedWriter::SetConfig(int32_t iCfop, int32_t iPisRate, int32_t iCofinsRate, int32_t iUnused,
                            int32_t bC495) {
  m_iCfop = iCfop;
  m_iPisRate = iPisRate;
  m_iCofinsRate = iCofinsRate;
  m_iUnused = iUnused;
  m_bC495 = bC495 != 0;
}

// Null, empty or zero arguments keep the earlier value. Open does not reset the identity; Close
// uses it for the C400 when lines are held and WriteC400 was never called.
void CSpedWriter::SetEcfIdentity(const char* szModel, const char* szSerial, int32_t iEcfNumber) {
  if (szModel != nullptr && szModel[0] != '\0') m_sIdentityModel = szModel;
  if (szSerial != nullptr && szSerial[0] != '\0') m_sIdentitySerial = szSerial;
  if (iEcfNumber != 0) m_iIdentityNumber = iEcfNumber;
}

void CSpedWriter::Open(const char* szOutputPath) {
  m_output.Abandon();
  RemovePending();
  RemoveHeld();
  // Cleared before the output and the pending file are opened below, so that a failure of either
  // is kept for this run.
  m_status.Clear();
  m_sOutputPath = Cut(szOutputPath ? szOutputPath : "", 1023);
  m_totalisers.clear();
  m_itemRows.clear();
  m_analytics.clear();
  ClearItemSummaries();
  ClearMonthItems();
  for (int& iDropped : m_aiDropped) iDropped = 0;
  m_iCoo = 0;
  m_iCouponDay = 0;
  m_llCouponTotal = 0;
  m_sBuyerDocument.clear();
  m_sBuyerName.clear();
  m_bCouponCancelled = false;
  m_llCouponPis = m_llCouponCofins = m_llReductionPis = m_llReductionCofins = 0;
  m_bCouponDaySeen = false;
  m_iLastCouponDay = 0;
  m_bC400Written = false;
  m_bCancelledCouponSeen = false;
  m_bOpen = true;
  m_output.Open(m_sOutputPath);
  OpenPending();
}

// On failure the run goes on without a pending file: WritePending and FlushPending return at once,
// and the failed status makes Close abandon the output. PendingName serves only the messages; the
// real name is in m_sHostPending.
void CSpedWriter::OpenPending() {
  m_iPendingLines = 0;
  std::string sName = PendingName(m_sOutputPath);
  if (!bOpenUniqueSibling(m_pending, HostPath(m_sOutputPath), ".tmp", "w+t", m_sHostPending)) {
    m_status.Fail("Arquivo pendente n\xE3o criado:", sName);
  }
}

void CSpedWriter::RemovePending() {
  // Removed only while its name is still the file held: whatever another user put there stays.
  RemoveHeldWorkingFile(m_pending, m_sHostPending);
}

// A text field as the line may hold it: cut to its width, and a bar or a line break, which would
// break the line's fields, becomes a blank.
std::string CSpedWriter::Field(const char* szText, size_t nWidth, const char* szWhat) {
  // Null counts as empty. The cut comes first and each replacement is one character for one, so
  // the width holds: "A|B" becomes "A B".
  std::string s = Cut(szText ? std::string_view(szText) : std::string_view(), nWidth);
  bool bReplaced = false;
  for (char& c : s) {
    if (c == '|' || c == '\r' || c == '\n') {
      c = ' ';
      bReplaced = true;
    }
  }
  if (bReplaced) LibraryLogOddity("SPED: barra ou quebra de linha em %s \"%s\" trocada por espa\xE7o", szWhat, s.c_str());
  return s;
}

// Counts refusals, not distinct entries: a product that finds no room and is sold three times adds
// 3 to the count that LogDropped reports.
bool CSpedWriter::bRoom(eTable table, size_t nHeld) {
  if (nHeld < static_cast<size_t>(m_aiLimit[table])) return true;
  ++m_aiDropped[table];
  return false;
}

void CSpedWriter::WriteOutput(const std::string& sLine) {
  if (!m_bC400Written) {
    HoldLine(sLine);
  } else if (m_output.IsOpen()) {
    m_output.Write(sLine);
  }
}

void CSpedWriter::HoldLine(const std::string& sLine) {
  if (!m_output.IsOpen()) return;
  const std::string sName = m_sOutputPath + " (lines before C400)";
  // Created with the first line held, so a run whose C400 comes first never makes this file.
  if (!m_held.IsOpen() && m_sHostHeld.empty() &&
      !bOpenUniqueSibling(m_held, HostPath(m_sOutputPath), ".tmp", "w+t", m_sHostHeld)) {
    m_status.Fail("Arquivo retido n\xE3o criado:", sName);
    return;
  }
  if (m_held.IsOpen() && !m_held.Puts(sLine)) {
    m_status.Fail("Falha de grava\xE7\xE3o:", sName);
    RemoveHeld();
  }
}

// The held lines go into the output after the C400, in their order.
void CSpedWriter::ReleaseHeld() {
  // WriteC400 must have set m_bC400Written by now; otherwise WriteOutput would append each line to
  // the very file being read.
  if (!m_held.IsOpen()) return;
  const std::string sName = m_sOutputPath + " (lines before C400)";
  const int64_t llEnd = m_held.Tell();
  if (!m_held.Flush() || !m_held.Seek(0, SEEK_SET)) {
    m_status.Fail("Arquivo retido n\xE3o lido:", sName);
    RemoveHeld();
    return;
  }
  std::string sLine;
  while (m_held.Tell() < llEnd && m_held.GetLine(sLine)) WriteOutput(sLine + "\n");
  if (m_held.ReadFailed()) m_status.Fail("Arquivo retido n\xE3o lido:", sName);
  RemoveHeld();
}

void CSpedWriter::RemoveHeld() {
  RemoveHeldWorkingFile(m_held, m_sHostHeld);
}

// Counted for DropPendingCoupons, which reports how many lines it leaves out. After a failed write
// the file is gone and later lines are ignored.
void CSpedWriter::WritePending(const std::string& sLine) {
  if (!m_pending.IsOpen()) return;
  ++m_iPendingLines;
  if (!m_pending.Puts(sLine)) {
    m_status.Fail("Falha de grava\xE7\xE3o:", PendingName(m_sOutputPath));
    RemovePending();
  }
}

void CSpedWriter::WriteC400(const char* szModel, const char* szSerial, int32_t iEcfNumber) {
  if (m_bC400Written) return;
  // Set before writing, so that WriteOutput sends the C400 and then the held lines to the output
  // instead of holding them again. Later calls in the same run do nothing.
  m_bC400Written = true;
  // The ECF number keeps its last three digits, without padding: 1002 is written as 2.
  WriteOutput("|C400|2D|" + Field(szModel, 20, "modelo do ECF") + "|" +
              Field(szSerial, 20, "n\xFAmero de s\xE9rie do ECF") +
              "|" + std::to_string(iEcfNumber % 1000) + "|\n");
  ReleaseHeld();
}

// The previous coupon must have ended in WriteC460 or DropCoupon: item rows and the coupon's PIS
// and COFINS sums are not reset here and would pass to the new coupon. A change of month is
// flushed before any item of the new coupon arrives, so that its items count in the new month.
void CSpedWriter::StageCoupon(int32_t iCoo, int32_t iDay, int64_t llTotal, const char* szBuyerDocument,
                              const char* szBuyerName) {
  // Month and year: January of two years are two months.
  if (m_bCouponDaySeen && DayText(iDay).substr(2) != DayText(m_iLastCouponDay).substr(2)) FlushMonth();
  m_bCouponDaySeen = true;
  m_iLastCouponDay = iDay;
  m_bCouponCancelled = false;
  m_iCoo = iCoo;
  m_iCouponDay = iDay;
  m_llCouponTotal = llTotal;
  m_sBuyerDocument = BuyerDocumentDigits(Field(szBuyerDocument, 60, "documento do comprador"));
  m_sBuyerName = Field(szBuyerName, 60, "nome do comprador");
}

// Spreads one item over the coupon's rows, the product summaries, the analytics and the month's
// items. Returns 1 for an item of value zero, which is left out of all of them, and 0 otherwise,
// even when a full table refused it.
int CSpedWriter::StoreDocument(const char* szProduct, int64_t llQuantity, int64_t llCancelledQuantity,
                               const char* szUnit, int64_t llValue, int64_t llDiscount,
                               int64_t llCancelledValue, int64_t llSurcharge, int32_t iRate,
                               const char* /*szDescription*/, const char* szTaxCode) {
  if (llValue == 0) return 1;
  std::string_view sTax = szTaxCode ? std::string_view(szTaxCode) : std::string_view();
  // The third character decides: "01T1800" is taxed and gets CST 0. Otherwise the first one does:
  // "I1" gives 40, "N1" 41, "F1" 60 with CFOP 5405. Codes that fit none of these, such as longer
  // ones starting with I, stay at 90.
  bool bTaxed = sTax.size() >= 3 && sTax[2] == 'T';
  int32_t iCst = 90;
  int32_t iCfop = m_iCfop;
  if (bTaxed) {
    iCst = 0;
  } else if (!sTax.empty() && sTax[0] == 'I' && sTax.size() <= 2) {
    iCst = 40;
  } else if (!sTax.empty() && sTax[0] == 'N') {
    iCst = 41;
  } else if (!sTax.empty() && sTax[0] == 'F') {
    iCst = 60;
    iCfop = 5405;
  }
  // Truncated per item, so the coupon's total is the sum of its items' amounts: two items of 1999
  // at rate 165 give 32 + 32 = 64, where the rate on 3998 would give 65.
  int64_t llPis = llPerTenThousand(llValue, m_iPisRate);
  int64_t llCofins = llPerTenThousand(llValue, m_iCofinsRate);
  // The literal is split because "d" is a hexadecimal digit and would otherwise be read as part of
  // the \xF3 escape.
  std::string sProduct = Field(szProduct, 14, "c\xF3" "digo do produto");
  std::string sUnit = Field(szUnit, 3, "unidade");

  if (bRoom(kItemRows, m_itemRows.size())) {
    m_itemRows.push_back({sProduct, llQuantity, llCancelledQuantity, sUnit, llValue, iCst, iCfop, iRate,
                          llPis, llCofins});
  }
  // Added even when the row found no room, so a C460 can total more than the C470 lines below it.
  m_llCouponPis += llPis;
  m_llCouponCofins += llCofins;
  m_llReductionPis += llPis;
  m_llReductionCofins += llCofins;

  // Only CST 0 has an ICMS base; for the other codes the base and the tax are zero whatever rate
  // was passed.
  int64_t llBase = iCst == 0 ? llValue : 0;
  int64_t llIcms = llPerTenThousand(llBase, iRate);
  int64_t llExempt = iCst == 40 ? llValue : 0;
  int64_t llNonTaxed = iCst == 41 ? llValue : 0;
  int64_t llSubstitution = iCst == 30 ? llValue : 0;

  // Must accept the same codes as the test in WriteC425, which lists these summaries. There is one
  // per product: its first item sets the tax code and unit, later ones only add amounts.
  if (bTaxed || sTax.size() <= 2) {
    auto it = m_itemSummaryIndex.find(sProduct);
    stSpedItemSummary* pSummary = nullptr;
    if (it != m_itemSummaryIndex.end()) {
      pSummary = &m_itemSummaries[it->second];
    } else if (bRoom(kItemSummaries, m_itemSummaries.size())) {
      // The size before the insertion is the new entry's position. Positions are indexed rather
      // than pointers, since the vector moves its entries as it grows.
      m_itemSummaryIndex.emplace(sProduct, m_itemSummaries.size());
      pSummary = &m_itemSummaries.emplace_back();
      pSummary->sProduct = sProduct;
      pSummary->sTaxCode = Field(szTaxCode, 7, "c\xF3" "digo tribut\xE1rio");
      pSummary->sUnit = sUnit;
    }
    if (pSummary) {
      pSummary->llQuantity += llQuantity;
      pSummary->llValue += llValue;
      pSummary->llPis += llPis;
      pSummary->llCofins += llCofins;
    }
  }

  stSpedAnalytic* pAnalytic = nullptr;
  // CST, CFOP and rate together form the key, and an entry is added only when none matches, so at
  // most one can be found.
  for (stSpedAnalytic& a : m_analytics) {
    if (a.iCst == iCst && a.iCfop == iCfop && a.iRate == iRate) pAnalytic = &a;
  }
  if (!pAnalytic && bRoom(kAnalytics, m_analytics.size())) {
    pAnalytic = &m_analytics.emplace_back();
    pAnalytic->iCst = iCst;
    pAnalytic->iCfop = iCfop;
    pAnalytic->iRate = iRate;
  }
  if (pAnalytic) {
    pAnalytic->llValue += llValue;
    pAnalytic->llIcmsBase += llBase;
    pAnalytic->llIcms += llIcms;
  }

  // Kept across reductions until FlushMonth; the rate and the unit are those of the product's
  // first item in the month.
  auto it = m_monthItemIndex.find(sProduct);
  stSpedMonthItem* pItem = nullptr;
  if (it != m_monthItemIndex.end()) {
    pItem = &m_monthItems[it->second];
  } else if (bRoom(kMonthItems, m_monthItems.size())) {
    m_monthItemIndex.emplace(sProduct, m_monthItems.size());
    pItem = &m_monthItems.emplace_back();
    pItem->llRate = iRate;
    pItem->sProduct = sProduct;
    pItem->sUnit = sUnit;
  }
  if (pItem) {
    pItem->llQuantity += llQuantity;
    pItem->llCancelledQuantity += llCancelledQuantity;
    pItem->llValue += llValue;
    pItem->llDiscount += llDiscount;
    pItem->llCancelledValue += llCancelledValue;
    pItem->llSurcharge += llSurcharge;
    pItem->llIcmsBase += llBase;
    pItem->llIcms += llIcms;
    pItem->llExempt += llExempt;
    pItem->llNonTaxed += llNonTaxed;
    pItem->llSubstitution += llSubstitution;
  }
  return 0;
}

// A COO of 0 means that no coupon is open. The end of the method sets it back to 0, so a second
// call writes nothing.
void CSpedWriter::WriteC460() {
  if (m_iCoo == 0) return;
  if (m_bCouponCancelled || m_llCouponTotal == 0) {
    if (m_bCouponCancelled) m_bCancelledCouponSeen = true;
    // Seven bars after the COO close it and leave the remaining six fields empty, matching the
    // field count of the full line below.
    WritePending("|C460|2D|" + std::string(m_bCouponCancelled ? "02" : "00") + "|" +
                 std::to_string(m_iCoo) + "|||||||\n");
  } else {
    WritePending("|C460|2D|00|" + std::to_string(m_iCoo) + "|" + DayText(m_iCouponDay) + "|" +
                 Amount(m_llCouponTotal) + "|" + Amount(m_llCouponPis) + "|" + Amount(m_llCouponCofins) +
                 "|" + m_sBuyerDocument + "|" + m_sBuyerName + "|\n");
  }
  // A cancelled coupon lists no items, while one with a zero total still lists its rows.
  if (!m_bCouponCancelled) {
    for (const stSpedItemRow& row : m_itemRows) {
      WritePending("|C470|" + row.sProduct + "|" + Quantity(row.llQuantity) + "|" +
                   Quantity(row.llCancelledQuantity) + "|" + row.sUnit + "|" + Amount(row.llValue) + "|" +
                   Number("%03d", row.iCst) + "|" + Number("%04d", row.iCfop) + "|" + Amount(row.iRate) +
                   "|" + Amount(row.llPis) + "|" + Amount(row.llCofins) + "|\n");
    }
  }
  m_itemRows.clear();
  m_iCoo = 0;
  m_llCouponPis = m_llCouponCofins = 0;
}

// Clears only what belongs to the open coupon; amounts already added to the reduction, the
// summaries, the analytics and the month stay there.
void CSpedWriter::DropCoupon() {
  m_iCoo = 0;
  m_itemRows.clear();
  m_llCouponPis = m_llCouponCofins = 0;
}

// Goes out ahead of the reduction's coupons only if called before WriteC490, which copies the
// pending lines.
void CSpedWriter::WriteC405(int32_t iDay, int32_t iCro, int32_t iCrz, int32_t iCoo, int64_t llGrandTotal,
                            int64_t llGrossSales) {
  WriteOutput("|C405|" + DayText(iDay) + "|" + std::to_string(iCro) + "|" + std::to_string(iCrz) + "|" +
              std::to_string(iCoo) + "|" + Amount(llGrandTotal) + "|" + Amount(llGrossSales) + "|\n");
}

// Covers the items stored since the last C410, then starts the sums again for the next reduction.
void CSpedWriter::WriteC410() {
  WriteOutput("|C410|" + Amount(m_llReductionPis) + "|" + Amount(m_llReductionCofins) + "|\n");
  m_llReductionPis = m_llReductionCofins = 0;
}

void CSpedWriter::AddTotaliser(const char* szCode, int64_t llValue, int32_t iNumber, int32_t /*iUnused*/) {
  if (!bRoom(kTotalisers, m_totalisers.size())) return;
  m_totalisers.push_back({Field(szCode, 7, "c\xF3" "digo do totalizador"), llValue, iNumber});
}

void CSpedWriter::C420Line(const stSpedTotaliser& totaliser) {
  // A totaliser without a number leaves the field empty rather than showing 0.
  std::string sNumber = totaliser.iNumber == 0 ? "" : std::to_string(totaliser.iNumber);
  WriteOutput("|C420|" + totaliser.sCode + "|" + Amount(totaliser.llValue) + "|" + sNumber + "||\n");
}

// Empties the totalisers, as WriteC425 does, so a reduction takes one or the other: the second
// would find none.
void CSpedWriter::WriteC420() {
  for (const stSpedTotaliser& t : m_totalisers) {
    if (t.llValue == 0) continue;
    C420Line(t);
    // A cancellation total already written makes the zero "Can-T" line below unnecessary; that
    // line appears only when a cancelled coupon was seen and no such total had a positive value.
    if (t.sCode.starts_with("Can-T") && t.llValue > 0) m_bCancelledCouponSeen = false;
  }
  if (m_bCancelledCouponSeen) C420Line({"Can-T", 0, 0});
  m_totalisers.clear();
}

void CSpedWriter::WriteC425() {
  for (const stSpedTotaliser& t : m_totalisers) {
    if (t.llValue == 0) continue;
    C420Line(t);
    // Products are listed under taxed codes and codes of at most two characters: "01T1800" and
    // "F1" go on to the loop, "Can-T" stops here.
    if (!(t.sCode.size() >= 3 && t.sCode[2] == 'T') && t.sCode.size() > 2) continue;
    for (const stSpedItemSummary& s : m_itemSummaries) {
      if (s.sTaxCode != t.sCode) continue;
      WriteOutput("|C425|" + s.sProduct + "|" + Quantity(s.llQuantity) + "|" + s.sUnit + "|" +
                  Amount(s.llValue) + "|" + Amount(s.llPis) + "|" + Amount(s.llCofins) + "|\n");
    }
  }
  m_totalisers.clear();
  ClearItemSummaries();
}

void CSpedWriter::ClearItemSummaries() {
  m_itemSummaries.clear();
  m_itemSummaryIndex.clear();
}

void CSpedWriter::WriteC490() {
  // Coupons first: the analytic lines must follow the C460 and C470 lines they sum up.
  FlushPending();
  for (const stSpedAnalytic& a : m_analytics) {
    // Recomputed from the summed base, not taken from the item amounts: two bases of 1999 at rate
    // 1800 give 359 + 359 = 718 by item, but 719 on 3998.
    int64_t llIcms = a.llIcmsBase > 0 ? llPerTenThousand(a.llIcmsBase, a.iRate) : 0;
    WriteOutput("|C490|" + Number("%03d", a.iCst) + "|" + Number("%04d", a.iCfop) + "|" + Amount(a.iRate) +
                "|" + Amount(a.llValue) + "|" + Amount(a.llIcmsBase) + "|" + Amount(llIcms) + "||\n");
  }
  m_analytics.clear();
  m_bCancelledCouponSeen = false;
}

// The month's items are cleared even when C495 is switched off, so they never run into the next
// month. Close discards them unwritten, so the last month needs this call before Close.
void CSpedWriter::FlushMonth() {
  FlushPending();
  if (m_bC495) {
    for (const stSpedMonthItem& m : m_monthItems) {
      std::string sLine = "|C495|" + Amount(m.llRate) + "|" + m.sProduct + "|" + Quantity(m.llQuantity) + "|" +
                          Quantity(m.llCancelledQuantity) + "|" + m.sUnit + "|";
      for (int64_t llAmount : {m.llValue, m.llDiscount, m.llCancelledValue, m.llSurcharge, m.llIcmsBase,
                               m.llIcms, m.llExempt, m.llNonTaxed, m.llSubstitution}) {
        sLine += Amount(llAmount) + "|";
      }
      WriteOutput(sLine + "\n");
    }
  }
  ClearMonthItems();
}

void CSpedWriter::ClearMonthItems() {
  m_monthItems.clear();
  m_monthItemIndex.clear();
}

// The pending lines go into the output whole, and the pending file starts again empty: its next
// lines are written over it from the start, and only the bytes up to where they stop are read.
// (Reopening it truncated, once a reduction, made each reduction wait for the disk.)
void CSpedWriter::FlushPending() {
  if (!m_pending.IsOpen()) return;
  std::string sName = PendingName(m_sOutputPath);
  // Taken before the seek, as the file may still hold a longer earlier round: after one of 9000
  // bytes, a round of 4000 is read only up to 4000.
  const int64_t llEnd = m_pending.Tell();
  if (!m_pending.Flush()) {
    m_status.Fail("Falha de grava\xE7\xE3o:", sName);
    RemovePending();
    return;
  }
  if (!m_pending.Seek(0, SEEK_SET)) {
    m_status.Fail("Arquivo pendente n\xE3o lido:", sName);
    RemovePending();
    return;
  }
  std::string sLine;
  while (m_pending.Tell() < llEnd && m_pending.GetLine(sLine)) WriteOutput(sLine + "\n");
  m_iPendingLines = 0;
  // Besides starting the next round at the beginning, the seek is what lets an update stream turn
  // from reading back to writing.
  if (!m_pending.Seek(0, SEEK_SET)) {
    m_status.Fail("Falha de grava\xE7\xE3o:", sName);
    RemovePending();
  }
}

// Call before Close, which would otherwise write these lines to the output. The log comes first
// because OpenPending sets the line count back to 0.
void CSpedWriter::DropPendingCoupons() {
  if (!m_pending.IsOpen() || m_iPendingLines == 0) return;
  LibraryLogf("SPED: %d linhas de cupom sem redu\xE7\xE3o deixadas de fora (%s)", m_iPendingLines, m_sOutputPath.c_str());
  RemovePending();
  OpenPending();
}

// Refused entries are only logged: they do not fail the status, so the output is still committed
// without them.
void CSpedWriter::LogDropped() {
  for (int i = 0; i < kTables; ++i) {
    if (m_aiDropped[i] > 0) {
      LibraryLogf("SPED: %s al\xE9m do limite de %d: %d fora do arquivo (%s)", kTableNames[i], m_aiLimit[i],
                  m_aiDropped[i], m_sOutputPath.c_str());
    }
  }
}

void CSpedWriter::Close() {
  if (!m_bOpen) return;
  m_bOpen = false;
  // Copying the pending lines and releasing the held ones both come before the status check, so
  // that a failure in either still stops the commit.
  FlushPending();
  // An open held file means that lines are waiting for a C400; writing it from the identity also
  // releases them.
  if (!m_bC400Written && m_held.IsOpen()) {
    LibraryLogf("SPED: nenhum registro de configura\xE7\xE3o deu o C400; ele vem da identifica\xE7\xE3o do ECF (%s)",
                m_sOutputPath.c_str());
    WriteC400(m_sIdentityModel.c_str(), m_sIdentitySerial.c_str(), m_iIdentityNumber);
  }
  LogDropped();
  if (m_status.bFailed()) {
    LibraryLogf("Arquivo SPED n\xE3o gravado ap\xF3s uma falha: %s", m_sOutputPath.c_str());
    m_output.Abandon();
  } else if (!m_output.Commit()) {
    m_output.Abandon();
  }
  RemovePending();
  RemoveHeld();
  m_totalisers.clear();
  m_itemRows.clear();
  m_analytics.clear();
  ClearItemSummaries();
  ClearMonthItems();
}

}  // namespace norvane
