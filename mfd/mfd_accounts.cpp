// The day's accounts a detail-tape parser keeps as the printer kept them: the running total of
// each tax rate with the current document's amounts, the staged item adjustments, the coupon's
// tax legend, and the report totals record the readings and reductions print.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>

#include "frame/library_log.h"
#include "mfd/mfd_formats.h"
#include "mfd/mfd_parser.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int32_t kOperatingSecondsMax = 359999;  // 99:59:59
constexpr int kCouponBit = 1;
constexpr int kUntaxedIcms = 20;   // F1, I1, N1
constexpr int kUntaxedIssqn = 23;  // FS1, IS1, NS1

// A slot filled to its last byte has no terminating zero, so the length stops at N. The view
// points into the slot itself and must not outlive it or be kept across a rewrite of it.
template <size_t N>
std::string_view SlotView(const char (&acSlot)[N]) {
  return std::string_view(acSlot, strnlen(acSlot, N));
}

}  // namespace

// Callers do their sums in 128 bits and narrow them here, so a sum past 64 bits ends at the
// nearest limit instead of wrapping round to the other sign. The flag keeps the log to one line
// however many amounts are held.
int64_t CMfdParserCore::llSaturated(__int128 llValue) {
  constexpr __int128 llMax = std::numeric_limits<int64_t>::max();
  constexpr __int128 llMin = std::numeric_limits<int64_t>::min();
  if (llValue >= llMin && llValue <= llMax) return static_cast<int64_t>(llValue);
  if (!m_bSaturationLogged) {
    m_bSaturationLogged = true;
    LibraryLogLine("MFD: um valor passou da faixa de 64 bits e foi mantido no seu limite");
  }
  return static_cast<int64_t>(llValue > llMax ? llMax : llMin);
}

// A negative position means that the generation's layout has no such total: it reads as 0 here,
// and SetDayTotal drops a write to it.
int64_t CMfdParserCore::llDayTotal(eMfdDayTotal eTotal) const {
  const int iAt = m_generation.data.dayTotals.aiPosition[static_cast<int>(eTotal)];
  return iAt < 0 ? 0 : m_accounts.allDay[iAt];
}

void CMfdParserCore::SetDayTotal(eMfdDayTotal eTotal, int64_t llValue) {
  const int iAt = m_generation.data.dayTotals.aiPosition[static_cast<int>(eTotal)];
  if (iAt >= 0) m_accounts.allDay[iAt] = llValue;
}

// The first entry with the code wins. At most kMfdTaxCodeSlot characters are compared, so the test
// of the character after them turns away a longer string that merely starts like an entry's code.
int CMfdParserCore::iFindRate(const char* szCode) const {
  if (szCode == nullptr || szCode[0] == 0) return -1;  // the unused entries have no code
  const std::string_view sCode(szCode, strnlen(szCode, kMfdTaxCodeSlot));
  for (int i = 0; i < kMfdTaxRates; ++i) {
    if (SlotView(m_accounts.aTax[i].szCode) == sCode && szCode[sCode.size()] == 0) return i;
  }
  return -1;
}

// Judged by the code alone: F1 has a digit in second place and is ICMS, FS1 has a letter there and
// is ISSQN. An entry without a code also answers true, so a discount kept to the ICMS rates passes
// it by.
bool CMfdParserCore::bIssqnRate(int iEntry) const {
  if (iEntry < 0 || iEntry >= kMfdTaxRates) return false;
  const char* szCode = m_accounts.aTax[iEntry].szCode;
  return szCode[0] != 'T' && !(szCode[0] != 0 && szCode[1] >= '0' && szCode[1] <= '9');
}

// A '+' works the amount out from price and quantity; the other accepted operators take
// llUnitPrice as the finished amount and add it with the sign it has. An unknown code or operator
// books nothing. The day's total and the document's base move by the same amount.
void CMfdParserCore::AccumulateTaxTotal(char cOp, const char* szCode, int64_t llUnitPrice, int64_t llQuantity,
                                        int64_t llQuantityScale) {
  const int iEntry = iFindRate(szCode);
  if (iEntry < 0) return;
  stTaxRateEntry& rate = m_accounts.aTax[iEntry];
  __int128 llAmount;
  if (cOp == '+') {
    // The factor of 100 in the product brings the result to cents. With both a price of 250 on a
    // scale of 100 and a quantity of 1500 on a scale of 1000, 250 x 1500 x 100 / (100 x 1000)
    // gives 375, or 3,75. The division drops the fraction towards zero.
    const __int128 llDivisor = static_cast<__int128>(m_accounts.llPriceScale) * llQuantityScale;
    if (llDivisor == 0) return;  // no scale from the powers of ten is 0; a caller's 0 books nothing
    __int128 llProduct;
    if (__builtin_mul_overflow(static_cast<__int128>(llUnitPrice), static_cast<__int128>(llQuantity), &llProduct) ||
        __builtin_mul_overflow(llProduct, static_cast<__int128>(100), &llProduct)) {
      // Past even 128 bits: far outside 64 bits whatever the scales.
      const bool bNegative = (llUnitPrice < 0) != (llQuantity < 0);
      // The sign is taken from the operands because the overflowed product has wrapped. 2^126
      // still fits in 128 bits, and llSaturated below brings it to the 64-bit limit.
      llProduct = bNegative ? -(static_cast<__int128>(1) << 126) : (static_cast<__int128>(1) << 126);
      llAmount = llProduct;
    } else {
      llAmount = llProduct / llDivisor;
    }
  } else if (cOp == '-' || (cOp == '*' && m_generation.data.bGeneration3)) {
    llAmount = llUnitPrice;
  } else {
    return;
  }
  const int64_t llBooked = llSaturated(llAmount);
  Add(rate.llTotal, llBooked);
  Add(rate.llDocumentBase, llBooked);
}

// Kinds 0 and 1 are only staged and reach the totals when ApplyApportionedAmounts runs; kinds 2 to
// 4 are booked at once. Taking back a discount of 30 raises the total and the base by 30 and
// lowers the document's discounts by 30.
void CMfdParserCore::AccumulateTaxKind(const char* szCode, int iKind, int64_t llAmount) {
  const int iEntry = iFindRate(szCode);
  if (iEntry < 0) return;
  stTaxRateEntry& rate = m_accounts.aTax[iEntry];
  stStagedAdjustment& staged = m_accounts.aStaged[iEntry];
  switch (iKind) {
    case 0:
      Add(staged.llDiscount, llAmount);
      break;
    case 1:
      Add(staged.llSurcharge, llAmount);
      break;
    case 2:
    case 3:  // a discount taken back
      Add(rate.llTotal, llAmount);
      Add(rate.llDocumentDiscounts, -static_cast<__int128>(llAmount));
      Add(rate.llDocumentBase, llAmount);
      break;
    case 4:  // a surcharge taken back
      Add(rate.llTotal, -static_cast<__int128>(llAmount));
      Add(rate.llDocumentSurcharges, -static_cast<__int128>(llAmount));
      Add(rate.llDocumentBase, -static_cast<__int128>(llAmount));
      break;
    default:
      break;
  }
}

void CMfdParserCore::ApplyApportionedAmounts() {
  for (int i = 0; i < kMfdTaxRates; ++i) {
    stTaxRateEntry& rate = m_accounts.aTax[i];
    stStagedAdjustment& staged = m_accounts.aStaged[i];
    // The total and the base take the net, while the document's surcharges and discounts are kept
    // apart in full: a surcharge of 50 and a discount of 80 move the total by -30 but are recorded
    // as 50 and 80.
    const __int128 llNet = static_cast<__int128>(staged.llSurcharge) - staged.llDiscount;
    Add(rate.llTotal, llNet);
    Add(rate.llDocumentSurcharges, staged.llSurcharge);
    Add(rate.llDocumentDiscounts, staged.llDiscount);
    Add(rate.llDocumentBase, llNet);
    // Emptied so that a second call does not book the same adjustments again.
    staged = stStagedAdjustment{};
  }
}

// The day's llTotal and the staged adjustments stay as they are. The amounts to spread must go, or
// SpreadRateAdjustmentsOverItems would share an earlier document's adjustment among the next
// coupon's items.
void CMfdParserCore::ClearDocumentTaxFields() {
  for (stTaxRateEntry& rate : m_accounts.aTax) {
    rate.llDocumentBase = rate.llDocumentDiscounts = rate.llDocumentSurcharges = 0;
    rate.llDiscountToSpread = rate.llSurchargeToSpread = 0;
    rate.llSubtotalSurchargeShare = rate.llSubtotalDiscountShare = 0;
  }
}

// Clears amounts and counts but keeps the names, the rate codes, the grand total and the current
// document's tax fields. FillReportTotals reads these same totals, so a report that needs them has
// to be built first.
void CMfdParserCore::ClearTotalizers() {
  std::fill(std::begin(m_accounts.allDay), std::end(m_accounts.allDay), 0);
  SetCounter(eMfdCounter::kCdc, 0);
  SetCounter(eMfdCounter::kNcn, 0);
  SetCounter(eMfdCounter::kCfc, 0);
  // The position is that of the first of kMfdReportCers consecutive counters, which are cleared as
  // one block; a negative one means that the layout has none.
  const int iReportCers = m_generation.data.counters.aiPosition[static_cast<int>(eMfdCounter::kReportCer)];
  if (iReportCers >= 0) std::fill_n(m_counters.ai + iReportCers, kMfdReportCers, 0);
  for (stTaxRateEntry& rate : m_accounts.aTax) rate.llTotal = 0;
  for (stMfdPaymentMeans& means : m_names.aPayment) means.llAmount = 0;
  for (stMfdReportName& report : m_names.aReport) report.iCount = 0;
  for (stMfdNonFiscalTotaliser& totaliser : m_names.aNonFiscal) {
    totaliser.iCount = 0;
    totaliser.llAmount = 0;
  }
}

// Each rate enters the legend once, in the order of first use. A rate turned away because the
// legend is full is not marked as being in it.
void CMfdParserCore::AddToLegend(int iEntry) {
  if (iEntry < 0 || iEntry >= kMfdTaxRates || m_accounts.abInLegend[iEntry]) return;
  if (m_accounts.iLegendCount >= kMfdLegendTexts) {
    if (!m_bLegendLogged) {
      m_bLegendLogged = true;
      LibraryLogLine(
          "MFD: a legenda de al\xEDquotas de um cupom comporta 18 al\xEDquotas; as demais ficaram fora dela");
    }
    return;
  }
  const stTaxRateEntry& rate = m_accounts.aTax[iEntry];
  // The rate the item's codes carry and its tax is worked out from.
  const int32_t iRate = iMfdRateCode(rate.iRate);
  char acText[64];
  // The precision bounds the code, which may fill its slot without a terminator. A rate of 750
  // under the code TA reads TA=07,50%.
  std::snprintf(acText, sizeof acText, "%.*s=%02d,%02d%%", static_cast<int>(SlotView(rate.szCode).size()),
                rate.szCode, iRate / 100, iRate % 100);
  SetSlot(m_accounts.aszLegend[m_accounts.iLegendCount], acText);
  ++m_accounts.iLegendCount;
  // The marks and the count have to be reset together: a mark left behind would keep the rate out
  // of the next legend.
  m_accounts.abInLegend[iEntry] = 1;
}

void CMfdParserCore::EmitAliquotaLegend() {
  if (m_accounts.iLegendCount == 0) return;
  static_assert(sizeof(MfdLegend) == sizeof m_accounts.aszLegend);
  // The legend goes out under the COO when the document carries one and under the CRZ otherwise;
  // both outputs get the same number. Sending does not empty the legend.
  const int32_t iNumber = m_bCarriesCoo ? iCounter(eMfdCounter::kCoo) : iCounter(eMfdCounter::kCrz);
  m_pFanOut->MirrorAliquotaLegend(m_iMovementDate, iNumber, kCouponBit, m_accounts.aszLegend);
  m_pFanOut->XmlAliquotaLegend(m_iMovementDate, iNumber, kCouponBit, m_accounts.aszLegend);
}

template <typename tTotals>
void CMfdParserCore::FillReportTotals(tTotals& t, int32_t iVouchersNotIssued, int32_t iOperatingSeconds,
                                      int32_t iFiscalDocumentSeconds, int32_t iReductionsRemaining) {
  using D = eMfdDayTotal;
  // Entries not filled below stay 0, which ends the lists of rates. The record must remain a plain
  // type for this to be valid.
  std::memset(&t, 0, sizeof t);
  const int nSlots = std::min<int>(m_generation.data.counters.iSlots, static_cast<int>(std::size(t.aiCounters)));
  std::copy_n(m_counters.ai, nSlots, t.aiCounters);
  const int iCrzAt = m_generation.data.counters.aiPosition[static_cast<int>(eMfdCounter::kCrz)];
  // The record shows one less than the current CRZ, and the parser's own counter is untouched. The
  // lowest value is left alone because decrementing it would overflow.
  if (iCrzAt < nSlots && t.aiCounters[iCrzAt] != std::numeric_limits<int32_t>::min()) --t.aiCounters[iCrzAt];
  t.llGrandTotal = m_ident.llGrandTotal;

  t.llGrossSales = llDayTotal(D::kGrossSales);
  t.llIcmsCancel = llDayTotal(D::kIcmsCancel);
  t.llIcmsDiscount = llDayTotal(D::kIcmsDiscount);
  t.llIssqnTotal = llDayTotal(D::kIssqnTotal);
  t.llIssqnCancel = llDayTotal(D::kIssqnCancel);
  t.llIssqnDiscount = llDayTotal(D::kIssqnDiscount);
  // Surcharges take no part. Gross sales of 100000 less ICMS 1000 and 500, and less ISSQN 20000,
  // 300 and 200, leave 78000. The cast on the first term carries the whole chain in 128 bits.
  t.llNetSales = llSaturated(static_cast<__int128>(t.llGrossSales) - t.llIcmsCancel - t.llIcmsDiscount -
                             t.llIssqnTotal - t.llIssqnCancel - t.llIssqnDiscount);
  // Building a record therefore also changes the parser's day totals.
  SetDayTotal(D::kNetSales, t.llNetSales);
  t.llIcmsSurcharge = llDayTotal(D::kIcmsSurcharge);
  t.llIssqnSurcharge = llDayTotal(D::kIssqnSurcharge);
  t.bIssqnDiscountAllowed = m_accounts.bIssqnDiscountAllowed;

  // The programmed rates up to the first without a code; a record keeps 18 of each kind.
  int nIcms = 0;
  int nIssqn = 0;
  for (int i = 0; i < kMfdProgrammedRates && m_accounts.aTax[i].szCode[0] != 0; ++i) {
    const stTaxRateEntry& rate = m_accounts.aTax[i];
    const bool bIcms = rate.szCode[0] == 'T';
    if (!bIcms && rate.szCode[0] != 'S') continue;
    // A rate of 0 with nothing booked would read as the end of its list and hide the rates
    // after it: it has nothing to report.
    if (rate.iRate == 0 && rate.llTotal == 0) continue;
    // A reference, so that the increment at the end advances the list of the rate's own kind.
    int& n = bIcms ? nIcms : nIssqn;
    // The length of the ICMS list bounds both kinds, so the ISSQN lists must not be shorter.
    if (n >= static_cast<int>(std::size(t.aiIcmsRate))) {
      if (!m_bRatesLogged) {
        m_bRatesLogged = true;
        LibraryLogOddity("MFD: al\xEDquota %.3s sem lugar no registro do relat\xF3rio (18 de cada tipo); n\xE3o informada",
                    rate.szCode);
      }
      continue;
    }
    // The rate the codes carry, and the tax worked out from it as every item's is.
    const int32_t iRate = iMfdRateCode(rate.iRate);
    const int64_t llTax = llMfdRateTax(rate.llTotal, iRate);
    (bIcms ? t.aiIcmsRate : t.aiIssqnRate)[n] = iRate;
    (bIcms ? t.allIcmsBase : t.allIssqnBase)[n] = rate.llTotal;
    (bIcms ? t.allIcmsTax : t.allIssqnTax)[n] = llTax;
    ++n;
  }
  // These entries are read by position, not by code, so their order in the rate table must hold.
  for (int i = 0; i < 3; ++i) {
    t.allIcmsUntaxed[i] = m_accounts.aTax[kUntaxedIcms + i].llTotal;
    t.allIssqnUntaxed[i] = m_accounts.aTax[kUntaxedIssqn + i].llTotal;
  }

  int nSlot = 0;
  for (int i = 0; i < kMfdNonFiscalTotalisers; ++i) {
    const stMfdNonFiscalTotaliser& entry = m_names.aNonFiscal[i];
    if (entry.szName[0] == 0) continue;
    // Unnamed entries are skipped and the rest packed together, but each keeps its number in the
    // table: names at indexes 0 and 4 fill slots 0 and 1 with numbers 1 and 5. With every entry
    // named, the record needs room for all of them. Reports and payment means are packed alike.
    t.aiNonFiscalNumber[nSlot] = i + 1;
    SetSlot(t.aszNonFiscalName[nSlot], SlotView(entry.szName));
    t.aiNonFiscalCon[nSlot] = entry.iCount;
    t.allNonFiscalValue[nSlot] = entry.llAmount;
    ++nSlot;
  }
  t.llNonFiscalSurcharge = llDayTotal(D::kNonFiscalSurcharge);
  t.llNonFiscalDiscount = llDayTotal(D::kNonFiscalDiscount);
  t.llNonFiscalCancel = llDayTotal(D::kNonFiscalCancel);
  nSlot = 0;
  for (int i = 0; i < kMfdReports; ++i) {
    const stMfdReportName& entry = m_names.aReport[i];
    if (entry.szName[0] == 0) continue;
    t.aiReportNumber[nSlot] = i + 1;
    SetSlot(t.aszReportName[nSlot], SlotView(entry.szName));
    t.aiReportCer[nSlot] = entry.iCount;
    ++nSlot;
  }
  nSlot = 0;
  for (int i = 0; i < kMfdPaymentMeans; ++i) {
    const stMfdPaymentMeans& entry = m_names.aPayment[i];
    if (entry.szName[0] == 0) continue;
    t.aiPaymentNumber[nSlot] = i + 1;
    SetSlot(t.aszPaymentName[nSlot], SlotView(entry.szName));
    t.aiPaymentLinked[nSlot] = entry.bLinked ? 1 : 0;
    t.allPaymentValue[nSlot] = entry.llAmount;
    ++nSlot;
  }
  t.llChangeTotal = llDayTotal(D::kChange);

  // The call passes the operating time before the fiscal documents' time; the record keeps
  // them the other way round.
  t.iCcdNotIssued = iVouchersNotIssued;
  t.iFiscalDocSeconds = iFiscalDocumentSeconds;
  // The limit is 99 x 3600 + 59 x 60 + 59 = 359999; the fiscal documents' time is stored as given.
  t.iOperatingSeconds = std::min(iOperatingSeconds, kOperatingSecondsMax);
  t.iReductionsLeft = iReductionsRemaining;
  SetSlot(t.aszMfdSerial[0], SlotView(m_ident.szMfdSerial));
}

// The template is defined in this source file, so each record type is reached through an overload
// here, and a new type needs one too.
void CMfdParserCore::BuildReportTotals(stReportTotals& totals, int32_t iVouchersNotIssued, int32_t iOperatingSeconds,
                                       int32_t iFiscalDocumentSeconds, int32_t iReductionsRemaining) {
  FillReportTotals(totals, iVouchersNotIssued, iOperatingSeconds, iFiscalDocumentSeconds, iReductionsRemaining);
}

void CMfdParserCore::BuildReportTotals(stReportTotals3& totals, int32_t iVouchersNotIssued, int32_t iOperatingSeconds,
                                       int32_t iFiscalDocumentSeconds, int32_t iReductionsRemaining) {
  FillReportTotals(totals, iVouchersNotIssued, iOperatingSeconds, iFiscalDocumentSeconds, iReductionsRemaining);
}

}  // namespace norvane
