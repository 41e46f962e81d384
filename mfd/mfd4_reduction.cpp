// The generation 4 Redução Z (template 3): the document that closes the fiscal day. Besides its
// printed image it sends every day-level record of the regulatory files (E17, E18, the E16 and
// reduction slots, R06, Sintegra 60M, 60A, 60D and 60I, SPED C405 to C490), hands off the last
// coupon's items and clears the day's totals for the next day.
#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "mfd/mfd4_parser.h"
#include "mfd/mfd_formats.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int32_t kReductionBit = 2;
constexpr int kOperatorTemplate = 1883;
constexpr int kMemoryTemplate = 1900;
constexpr uint8_t kNearFullBit = 0x02;
constexpr int kTotalisedRates = 20;  // the partial totalisers the files take
constexpr int32_t kCounterLimit = 999999;

// Entries of the fixed totalisers in the tax-rate table.
constexpr int kF1 = kMfd4FixedRateFirst, kI1 = kF1 + 1, kN1 = kF1 + 2, kFS1 = kF1 + 3, kIS1 = kF1 + 4,
              kNS1 = kF1 + 5;

// A 4-byte count of seconds, held at the 32-bit signed limit.
int32_t iReadSeconds(CMfdCursor& cursor) {
  const uint32_t dw = cursor.dwReadLe(4);
  return dw > INT32_MAX ? INT32_MAX : static_cast<int32_t>(dw);
}

// The E17 and E18 fields: an amount of 13 characters (held at what they can show) and a name of 15.
constexpr int64_t kAmount13Max = 9999999999999, kAmount13Min = -999999999999;
void FormatAmount13(int64_t llAmount, char (&szOut)[32]) {
  const int64_t llShown = llAmount > kAmount13Max ? kAmount13Max : llAmount < kAmount13Min ? kAmount13Min : llAmount;
  std::snprintf(szOut, sizeof szOut, "%013" PRId64, llShown);
}
void FormatName15(const char (&szName)[32], char (&szOut)[16]) { SetSlot(szOut, SlotText(szName)); }

}  // namespace

int CMfdParser4::iParseReducaoZ(CMfdCursor& cursor, int /*iTemplate*/) {
  stMfd4Accounts& acc = m_accounts;
  const int32_t* ai = m_counters.ai;
  // The day's non-fiscal totalisers and means as this run accumulated them, before the
  // reduction's own snapshot replaces them.
  if (!m_bTextTables) {
    char szCrz[16];
    // Six digits in the records, whatever a damaged block holds.
    std::snprintf(szCrz, sizeof szCrz, "%06d", std::clamp(ai[kTotalsCrzBC], 0, kCounterLimit));
    char szAmount[32];
    char szName[16];
    // The serial and the model as the E records hold them.
    char szSerial[21], szModel[21];
    SetSlot(szSerial, SlotText(m_ident.szEcfSerial));
    SetSlot(szModel, SlotText(m_ident.szModel));
    for (const stMfd4NonFiscalTotalizer& t : acc.aNonFiscal) {
      if (t.szName[0] == '\0') continue;
      FormatAmount13(t.llAmount, szAmount);
      FormatName15(t.szName, szName);
      m_pFanOut->CtpE17(m_iMovementDate, ai[kTotalsCrzBC], szSerial, m_ident.cMfAdditional, szModel, szCrz, szName,
                        szAmount);
    }
    for (const stMfd4PaymentMeans& means : acc.aPayment) {
      if (means.szName[0] == '\0') continue;
      FormatAmount13(means.llAmount, szAmount);
      FormatName15(means.szName, szName);
      m_pFanOut->CtpE18(m_iMovementDate, ai[kTotalsCrzBC], szSerial, m_ident.cMfAdditional, szModel, szCrz, szName,
                        szAmount);
    }
    FormatAmount13(acc.allDay[kMfd4DayChange], szAmount);
    m_pFanOut->CtpE18(m_iMovementDate, ai[kTotalsCrzBC], szSerial, m_ident.cMfAdditional, szModel, szCrz, "TROCO",
                      szAmount);
  }

  ClearCustomer();
  m_bMfdNearFull = false;
  const uint8_t bFlags = cursor.bReadByte();
  const int32_t iStartDay = static_cast<int32_t>(cursor.dwReadLe(2));
  const int32_t iStartSeconds = iReadSeconds(cursor);

  if (m_bTextTables) {
    // The short form: the printer keeps the reduction in its fiscal memory only.
    StepDocumentCounters(kMfd4KindReduction);
    const int32_t iCrz = ai[kTotalsCrzBC];
    stCtpOtherDocRecord document{};
    SetSlot(document.szSerial, SlotText(m_ident.szEcfSerial));
    document.bLetter = m_ident.cMfAdditional;
    SetSlot(document.szModel, SlotText(m_ident.szModel));
    document.iCoo = ai[kTotalsCooBC];
    document.iCrz = iCrz;
    SetSlot(document.szDenomination, "RZ");
    SetSlot(document.szDate, "        ");
    SetSlot(document.szTime, "      ");
    m_pFanOut->CtpOtherDocument(m_iMovementDate, iCrz, document);
    return 0;
  }

  if (iParseConfiguration(cursor) == 1) return 1;
  int iNext = cursor.iNextTemplate();
  if (iNext == kOperatorTemplate) {
    cursor.nReadText(m_owner.szOperator, sizeof m_owner.szOperator);
    iConvert(m_owner.szOperator);
    iNext = cursor.iNextTemplate();
  }
  if (iNext == kMemoryTemplate) {
    if (cursor.bReadByte() & kNearFullBit) m_bMfdNearFull = true;
    cursor.iNextTemplate();  // whatever stands there
  }
  stClosingFields f;
  ReadClosingFields(cursor, f);

  EmitDocumentHeader(kMfd4KindReduction, iStartDay, iStartSeconds, "", m_iHeaderOption, bFlags);
  stReportTotals4 totals;
  BuildReportTotals(totals, f.iCcdNotIssued, f.iOperating, f.iIssuing, f.iReductionsLeft, f.iMfdRemaining);
  totals.iMovementDate = m_iMovementDate;
  totals.bIssqnShown = m_user.szUserIm[0] != '\0';
  totals.bIcmsShown = m_user.szUserIe[0] != '\0';
  // From here on the snapshot's CRZ is the next reduction's: this one is CRZ - 1.
  const int32_t iCrz = ai[kTotalsCrzBC];
  const int32_t iOwnCrz = iCrz - 1;
  const int32_t iNumber = iRangeNumber(true);
  m_pFanOut->MirrorReduction(m_iMovementDate, iNumber, kReductionBit, totals);
  m_pFanOut->XmlReduction(m_iMovementDate, iNumber, kReductionBit, totals);
  EmitMemoryNotice();
  EmitSeparatedText(m_iMovementDate, iNumber, kReductionBit, m_owner.szSeparatedText);
  EmitDocumentTrailer(kMfd4KindReduction, iStartDay, iStartSeconds, f.iEndDay, f.iEndSeconds, false, f.bEndFlags,
                      false);
  EmitOtherDocument(iOwnCrz, "RZ", 0, 0, 0, iOwnCrz, f.iEndDay, f.iEndSeconds);

  char szOwnCrz[16];
  std::snprintf(szOwnCrz, sizeof szOwnCrz, "%06d", iOwnCrz);
  char szDate[kMfdDateTextSize];
  FormatDateCompact(m_iMovementDate, szDate);
  m_pFanOut->CtpStoreEmptyReduction(m_iMovementDate, iOwnCrz, szOwnCrz, szDate);
  m_pFanOut->PafStoreEmptyReduction(m_iMovementDate, iOwnCrz, szOwnCrz, szDate);

  const int64_t* allDay = acc.allDay;
  m_pFanOut->Sin60M(m_iMovementDate, ai[kTotalsNextCooBC], ai[kTotalsCooBC], iOwnCrz, ai[kTotalsCroBC],
                    allDay[kMfd4DayGrossSales], acc.llGrandTotal);

  // The programmable rates up to the first empty one, among the first 20.
  const stMfd4TaxRate* aTax = acc.aTax;
  int iIcms = 1, iIss = 1;
  __int128 llIssSum = 0;
  char szCode[32];
  for (int i = 0; i < kTotalisedRates && aTax[i].szSymbol[0] != '\0'; ++i) {
    const stMfd4TaxRate& rate = aTax[i];
    const int32_t iRate = iMfd4RateCode(rate.iRate);
    if (rate.szSymbol[0] == 'T') {
      char szRate[16];
      std::snprintf(szRate, sizeof szRate, "%04d", iRate);
      m_pFanOut->Sin60A(m_iMovementDate, iOwnCrz, szRate, rate.llDayTotal);
      std::snprintf(szCode, sizeof szCode, "%02dT%04d", iIcms, iRate);
      m_pFanOut->SpedAddTotaliser(szCode, rate.llDayTotal, iIcms, 0);
      ++iIcms;
    } else if (rate.szSymbol[0] == 'S') {
      std::snprintf(szCode, sizeof szCode, "%02dS%.4d", iIss, iRate);
      m_pFanOut->SpedAddTotaliser(szCode, rate.llDayTotal, iIss, 0);
      ++iIss;
      llIssSum += rate.llDayTotal;
    }
  }
  m_pFanOut->Sin60A(m_iMovementDate, iOwnCrz, "F", aTax[kF1].llDayTotal);
  m_pFanOut->Sin60A(m_iMovementDate, iOwnCrz, "I", aTax[kI1].llDayTotal);
  m_pFanOut->Sin60A(m_iMovementDate, iOwnCrz, "N", aTax[kN1].llDayTotal);
  const std::pair<const char*, int> kFirstFixed[] = {{"F1", kF1},   {"I1", kI1},   {"N1", kN1},
                                                      {"FS1", kFS1}, {"IS1", kIS1}, {"NS1", kNS1}};
  for (const auto& [szName, iEntry] : kFirstFixed) m_pFanOut->SpedAddTotaliser(szName, aTax[iEntry].llDayTotal, 0, 0);
  llIssSum += static_cast<__int128>(aTax[kFS1].llDayTotal) + aTax[kIS1].llDayTotal + aTax[kNS1].llDayTotal;
  m_pFanOut->Sin60A(m_iMovementDate, iOwnCrz, "ISS", llSaturated(llIssSum));
  m_pFanOut->Sin60A(m_iMovementDate, iOwnCrz, "CANC",
                    llSaturated(static_cast<__int128>(allDay[kMfd4DayIcmsCancellations]) +
                                allDay[kMfd4DayIssCancellations]));
  m_pFanOut->SpedAddTotaliser("Can-S", allDay[kMfd4DayIssCancellations], 0, 0);
  m_pFanOut->SpedAddTotaliser("Can-T", allDay[kMfd4DayIcmsCancellations], 0, 0);
  m_pFanOut->Sin60A(m_iMovementDate, iOwnCrz, "DESC",
                    llSaturated(static_cast<__int128>(allDay[kMfd4DayIcmsDiscounts]) + allDay[kMfd4DayIssDiscounts]));
  m_pFanOut->SpedAddTotaliser("DS", allDay[kMfd4DayIssDiscounts], 0, 0);
  m_pFanOut->SpedAddTotaliser("DT", allDay[kMfd4DayIcmsDiscounts], 0, 0);
  m_pFanOut->SpedAddTotaliser("AS", allDay[kMfd4DayIssSurcharges], 0, 0);
  m_pFanOut->SpedAddTotaliser("AT", allDay[kMfd4DayIcmsSurcharges], 0, 0);

  // The day's last coupon: its items go now, the C460 with the day records below.
  HandOffCouponItems(m_coupon.iCouponCoo, false);
  for (int n = 0; n < kMfd4CouponItems; ++n) m_pItems[static_cast<size_t>(n)] = stMfd4CouponItem{};

  m_pFanOut->Sin60D();
  m_pFanOut->Sin60I();
  m_pFanOut->SinReset60I();
  m_pFanOut->SpedC460(m_iMovementDate, iCrz);
  m_pFanOut->SpedC405(totals.iMovementDate, totals.aiCounters[kTotalsCroBC], totals.aiCounters[kTotalsCrzBC],
                      totals.aiCounters[kTotalsCooBC], totals.llGrandTotal, totals.llGrossSales);
  m_pFanOut->SpedC410(m_iMovementDate, iCrz);
  m_pFanOut->SpedC420(m_iMovementDate, iCrz);
  m_pFanOut->SpedC425(m_iMovementDate, iCrz);
  m_pFanOut->SpedC490(m_iMovementDate, iCrz);

  ClearTotalizers();
  // The next day starts at the document after this one (999,999 is followed by 1).
  int32_t iFirstCoo = ai[kTotalsCooBC];
  StepCounter(iFirstCoo, kCounterLimit);
  m_counters.ai[kTotalsNextCooBC] = iFirstCoo;
  return 0;
}

}  // namespace norvane
