// The generation 4 parser's own totals: the day accumulators and the rates' day totals it keeps
// while it walks a dump, the fixed totalisers' names, and the report totals of a reading built
// from them.
#include <cstring>
#include <limits>
#include <string_view>

#include "frame/library_log.h"
#include "mfd/mfd4_parser.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

// Entries 60 to 77: six totalisers in each of three groups.
constexpr const char* kFixedNames[kMfd4FixedRates] = {"F1", "I1", "N1", "FS1", "IS1", "NS1",
                                                      "F2", "I2", "N2", "FS2", "IS2", "NS2",
                                                      "F3", "I3", "N3", "FS3", "IS3", "NS3"};
constexpr int kFixedKinds = 6;  // F, I, N, FS, IS, NS
constexpr int kFixedGroups = 3;
constexpr int kIcmsFixedKinds = 3;  // F, I and N; FS, IS and NS are of the ISS kind

}  // namespace

int64_t CMfdParser4::llSaturated(__int128 llValue) {
  constexpr __int128 llMax = std::numeric_limits<int64_t>::max();
  constexpr __int128 llMin = std::numeric_limits<int64_t>::min();
  if (llValue >= llMin && llValue <= llMax) return static_cast<int64_t>(llValue);
  if (!m_bSaturationLogged) {
    m_bSaturationLogged = true;
    LibraryLogLine("MFD: um valor passou da faixa de 64 bits e foi mantido no seu limite");
  }
  return static_cast<int64_t>(llValue > llMax ? llMax : llMin);
}

void CMfdParser4::ClearDayAccumulators() {
  std::memset(m_accounts.allDay, 0, sizeof m_accounts.allDay);
  m_accounts.llDayNetSales = 0;
  std::memset(m_accounts.abDayOptions, 0, sizeof m_accounts.abDayOptions);
}

void CMfdParser4::ClearTotalizers() {
  ClearDayAccumulators();
  for (stMfd4TaxRate& rate : m_accounts.aTax) rate.llDayTotal = 0;
  for (stMfd4PaymentMeans& means : m_accounts.aPayment) means.llAmount = 0;
  for (stMfd4Report& report : m_accounts.aReport) report.iCount = 0;
  for (stMfd4NonFiscalTotalizer& t : m_accounts.aNonFiscal) {
    t.iCount = 0;
    t.llAmount = 0;
  }
  m_counters.ai[kTotalsCdcBC] = 0;
  m_counters.ai[kTotalsCfcBC] = 0;
}

void CMfdParser4::NameFixedRates(bool bWithTotals) {
  for (int iGroup = 0; iGroup < kFixedGroups; ++iGroup) {
    for (int iKind = 0; iKind < kFixedKinds; ++iKind) {
      const int iEntry = iGroup * kFixedKinds + iKind;
      stMfd4TaxRate& rate = m_accounts.aTax[kMfd4FixedRateFirst + iEntry];
      SetSlot(rate.szSymbol, kFixedNames[iEntry]);
      // The accumulators hold F1, F2, F3, I1 ...: kind by kind, group by group.
      if (bWithTotals) rate.llDayTotal = m_accounts.allDay[kMfd4DayFixedFirst + iKind * kFixedGroups + iGroup];
    }
  }
}

void CMfdParser4::BuildReportTotals(stReportTotals4& t, int32_t iCcdNotIssued, int32_t iOperatingSeconds,
                                    int32_t iFiscalDocSeconds, int32_t iReductionsLeft, int32_t iMfdRemaining) {
  t = stReportTotals4{};
  const stMfd4Accounts& acc = m_accounts;
  static_assert(sizeof t.aiCounters == sizeof m_counters.ai, "the record carries every counter slot");
  std::memcpy(t.aiCounters, m_counters.ai, sizeof t.aiCounters);
  t.aiCounters[kTotalsCrzBC] -= 1;  // the reduction being reported

  t.llGrandTotal = acc.llGrandTotal;
  t.llGrossSales = acc.allDay[kMfd4DayGrossSales];
  t.llIcmsCancel = acc.allDay[kMfd4DayIcmsCancellations];
  t.llIcmsDiscount = acc.allDay[kMfd4DayIcmsDiscounts];
  t.llIssqnTotal = acc.allDay[kMfd4DayIssNetSales];
  t.llIssqnCancel = acc.allDay[kMfd4DayIssCancellations];
  t.llIssqnDiscount = acc.allDay[kMfd4DayIssDiscounts];
  t.llNetSales = llSaturated(static_cast<__int128>(t.llGrossSales) - t.llIcmsCancel - t.llIcmsDiscount -
                             t.llIssqnTotal - t.llIssqnCancel - t.llIssqnDiscount);
  m_accounts.llDayNetSales = t.llNetSales;
  t.llIcmsSurcharge = acc.allDay[kMfd4DayIcmsSurcharges];
  t.llIssqnSurcharge = acc.allDay[kMfd4DayIssSurcharges];

  // The programmable rates up to the first empty one, each at the rate the codes carry: the
  // mirror prints it beside the tax it works out from it.
  for (int i = 0; i < kMfd4ProgrammableRates && acc.aTax[i].szSymbol[0] != '\0'; ++i) {
    const stMfd4TaxRate& rate = acc.aTax[i];
    if (rate.szSymbol[0] == 'T') {
      t.aiIcmsRate[t.iIcmsCount] = iMfd4RateCode(rate.iRate);
      t.allIcmsBase[t.iIcmsCount++] = rate.llDayTotal;
    } else if (rate.szSymbol[0] == 'S') {
      t.aiIssqnRate[t.iIssqnCount] = iMfd4RateCode(rate.iRate);
      t.allIssqnBase[t.iIssqnCount++] = rate.llDayTotal;
    }
  }
  // F1, I1, N1, F2 ... and FS1, IS1, NS1, FS2 ...
  for (int iGroup = 0; iGroup < kFixedGroups; ++iGroup) {
    for (int iKind = 0; iKind < kIcmsFixedKinds; ++iKind) {
      const int iEntry = kMfd4FixedRateFirst + iGroup * kFixedKinds + iKind;
      t.allIcmsUntaxed[iGroup * kIcmsFixedKinds + iKind] = acc.aTax[iEntry].llDayTotal;
      t.allIssqnUntaxed[iGroup * kIcmsFixedKinds + iKind] = acc.aTax[iEntry + kIcmsFixedKinds].llDayTotal;
    }
  }
  std::memcpy(t.abUntaxedShown, m_owner.abOptions, sizeof t.abUntaxedShown);

  int n = 0;
  for (int i = 0; i < kMfd4NonFiscalTotalizers; ++i) {
    const stMfd4NonFiscalTotalizer& nf = acc.aNonFiscal[i];
    if (nf.szName[0] == '\0') continue;
    SetSlot(t.aszNonFiscalName[n], SlotText(nf.szName));
    t.aiNonFiscalNumber[n] = i + 1;
    t.aiNonFiscalCon[n] = nf.iCount;
    t.allNonFiscalValue[n] = nf.llAmount;
    t.allNonFiscalKind[n++] = nf.iKind;
  }
  t.llNonFiscalSurcharge = acc.allDay[kMfd4DayNonFiscalSurcharges];
  t.llNonFiscalDiscount = acc.allDay[kMfd4DayNonFiscalDiscounts];
  t.llNonFiscalCancel = acc.allDay[kMfd4DayNonFiscalCancellations];

  n = 0;
  for (int i = 0; i < kMfd4Reports; ++i) {
    const stMfd4Report& report = acc.aReport[i];
    if (report.szName[0] == '\0') continue;
    SetSlot(t.aszReportName[n], SlotText(report.szName));
    t.aiReportNumber[n] = i + 1;
    t.aiReportCer[n++] = report.iCount;
  }

  n = 0;
  for (int i = 0; i < kMfd4PaymentMeans; ++i) {
    const stMfd4PaymentMeans& means = acc.aPayment[i];
    if (means.szName[0] == '\0') continue;
    SetSlot(t.aszPaymentName[n], SlotText(means.szName));
    t.aiPaymentNumber[n] = i + 1;
    t.aiPaymentLinked[n] = means.bLinked != 0 ? 1 : 0;
    t.allPaymentValue[n++] = means.llAmount;
  }

  t.llChangeTotal = acc.allDay[kMfd4DayChange];
  t.iCcdNotIssued = iCcdNotIssued;
  t.iOperatingSeconds = iOperatingSeconds;
  t.iFiscalDocSeconds = iFiscalDocSeconds;
  t.iReductionsLeft = iReductionsLeft;
  t.iMfdRemaining = iMfdRemaining;
}

}  // namespace norvane
