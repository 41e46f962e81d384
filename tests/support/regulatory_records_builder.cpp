/*
 * Turns a scripted fiscal run into the flat records that regulatory writers take. The run's device
 * data, a day and one of its documents go in; a filled record, or a vector with one record per
 * item, payment or totaliser, comes out. Counter and Amount give numbers their zero-padded text
 * form, Head stamps the device identity, and SetSlot puts texts into the records' fields. The
 * builders keep no state between calls and only read the scenario, so they can be called in
 * whatever order suits a test.
 */
#include "support/regulatory_records_builder.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace norvane::test {
namespace {

// Pads to at least six digits: 42 becomes "000042", while 1234567 keeps its seven digits. A minus
// sign comes on top of the six, so -5 gives "-000005". The longest int32_t text has 11 characters
// and fits the buffer.
std::string Counter(int32_t iValue) {
  char sz[16];
  snprintf(sz, sizeof sz, "%.6d", iValue);  // the feeders' "%06.6d": the 0 flag adds nothing
  return sz;
}
// The width is a minimum and, unlike the precision in Counter, includes a minus sign: -5 at width
// 13 gives a minus and twelve digits. A longer value is not cut. The buffer holds 31 characters
// plus the terminator, so a larger iWidth would lose its last digits.
std::string Amount(int64_t llValue, int iWidth = 13) {
  char sz[32];
  snprintf(sz, sizeof sz, "%0*" PRId64, iWidth, llValue);
  return sz;
}

// Works for record types that have szSerial, bLetter and szModel under exactly these names;
// another type fails to compile.
template <typename T>
void Head(T& record, const stRunEcf& ecf) {
  SetSlot(record.szSerial, ecf.sSerial);
  record.bLetter = LetterCode(ecf);
  SetSlot(record.szModel, ecf.sModel);
}

// The time the Z reduction of a day was printed.
std::string ReductionTime(const stRunDay& day) {
  // The first "RZ" document of the day wins. A day without one gives an empty time rather than an
  // error.
  for (const auto& document : day.documents) {
    if (const auto* p = std::get_if<stRunOtherDocument>(&document); p && p->sDenomination == "RZ") {
      return p->sTime;
    }
  }
  return "";
}

}  // namespace

// The blank at the end of "RZ " belongs to the value, so a comparison with "RZ" fails. The empty
// text after the switch is reached only by a value outside the enumerators.
const char* SourceName(eRecordSource source) {
  switch (source) {
    case eRecordSource::kFiscalMemory:
      return "MF";
    case eRecordSource::kDetailTape:
      return "MFD";
    case eRecordSource::kReductionReport:
      return "RZ ";
  }
  return "";
}

// 'A' is 65, so subtracting 64 gives 1, and 'Z' gives 26. Lower-case letters, blanks and anything
// else outside that range give 0.
uint8_t LetterCode(const stRunEcf& ecf) {
  return ecf.cLetter >= 'A' && ecf.cLetter <= 'Z' ? static_cast<uint8_t>(ecf.cLetter - 64) : 0;
}

// The source changes nothing but szSource; the rest comes from the run's ECF data, so records for
// two sources of one run differ in that field alone.
stCtpIdentRecord IdentRecord(const stFiscalRun& run, eRecordSource source) {
  stCtpIdentRecord r{};
  SetSlot(r.szSerial, run.ecf.sSerial);
  r.bLetter = LetterCode(run.ecf);
  SetSlot(r.szEcfType, run.ecf.sType);
  SetSlot(r.szBrand, run.ecf.sBrand);
  SetSlot(r.szModel, run.ecf.sModel);
  SetSlot(r.szSoftwareVersion, run.ecf.sBasicSoftwareVersion);
  SetSlot(r.szInstallationDate, run.ecf.sInstallationDate);
  SetSlot(r.szInstallationTime, run.ecf.sInstallationTime);
  char szNumber[8];
  // The remainder keeps the number within three digits: 7 gives "007" and 1234 gives "234". It
  // also keeps the text inside the eight-byte buffer.
  snprintf(szNumber, sizeof szNumber, "%03d", run.ecf.iEcfNumber % 1000);
  SetSlot(r.szSequenceNumber, szNumber);
  SetSlot(r.szUserCnpj, run.ecf.sCnpj);
  SetSlot(r.szSource, SourceName(source));
  return r;
}

// The CRO and grand total are taken from the ECF's registration data, not from the days of the
// run; CountersRecord is the one that reports the state at the end.
stCtpTaxpayerRecord TaxpayerRecord(const stFiscalRun& run) {
  stCtpTaxpayerRecord r{};
  Head(r, run.ecf);
  SetSlot(r.szCnpj, run.ecf.sCnpj);
  SetSlot(r.szIe, run.ecf.sIe);
  SetSlot(r.szName, run.ecf.sCompanyName);
  SetSlot(r.szAddress, run.ecf.sAddress);
  SetSlot(r.szRegistrationDate, run.ecf.sRegistrationDate);
  SetSlot(r.szRegistrationTime, run.ecf.sRegistrationTime);
  SetSlot(r.szCro, Counter(run.ecf.iRegistrationCro));
  SetSlot(r.szGrandTotal, Amount(run.ecf.llGrandTotal, 18));
  SetSlot(r.szUserNumber, run.ecf.sUserNumber);
  return r;
}

// Mixes two kinds of figures: CRO, CRZ, COO and grand total are read from the last day, while GNF,
// CCF and GRG are the highest values found in the documents of the whole run. The run needs at
// least one day, because back() on an empty vector is undefined.
stCtpCounters CountersRecord(const stFiscalRun& run) {
  stCtpCounters r{};
  // Starting at 0 means a run without, say, coupons reports "000000" for its CCF. Taking the
  // maximum makes the result independent of document order.
  int32_t iGnf = 0, iCcf = 0, iGrg = 0;
  for (const auto& day : run.days) {
    for (const auto& document : day.documents) {
      if (const auto* p = std::get_if<stRunCoupon>(&document)) iCcf = std::max(iCcf, p->iCcf);
      if (const auto* p = std::get_if<stRunVoucher>(&document)) iGnf = std::max(iGnf, p->iGnf);
      // These documents can raise two counters. GNF is shared with vouchers: a voucher with GNF 7
      // followed by another document with GNF 8 gives 8.
      if (const auto* p = std::get_if<stRunOtherDocument>(&document)) {
        iGnf = std::max(iGnf, p->iGnf);
        iGrg = std::max(iGrg, p->iGrg);
      }
    }
  }
  const stRunDay& last = run.days.back();
  SetSlot(r.szCro, Counter(last.iCro));
  SetSlot(r.szCrz, Counter(last.iCrz));
  SetSlot(r.szCoo, Counter(last.iLastCoo));
  SetSlot(r.szGnf, Counter(iGnf));
  SetSlot(r.szCcf, Counter(iCcf));
  SetSlot(r.szSixthCounter, Counter(0));
  SetSlot(r.szSeventhCounter, Counter(0));
  SetSlot(r.szGrg, Counter(iGrg));
  SetSlot(r.szNinthCounter, Counter(0));
  SetSlot(r.szCfd, Counter(0));
  SetSlot(r.szGrandTotal, Amount(last.llGrandTotal, 18));
  SetSlot(r.szDate, last.sMovementDate);
  SetSlot(r.szTime, ReductionTime(last));
  return r;
}

// The emission date is the movement date as well, so a reduction printed after midnight is not
// represented; the time comes from the day's "RZ" document and is empty if there is none.
stCtpReductionRecord FiscalMemoryReduction(const stFiscalRun& run, const stRunDay& day) {
  stCtpReductionRecord r{};
  Head(r, run.ecf);
  SetSlot(r.szUserNumber, run.ecf.sUserNumber);
  SetSlot(r.szCrz, Counter(day.iCrz));
  SetSlot(r.szCoo, Counter(day.iLastCoo));
  SetSlot(r.szCro, Counter(day.iCro));
  SetSlot(r.szMovementDate, day.sMovementDate);
  SetSlot(r.szEmissionDate, day.sMovementDate);
  SetSlot(r.szEmissionTime, ReductionTime(day));
  // Gross sales take 14 digits here, not Amount's default 13: 12345 becomes "00000000012345".
  SetSlot(r.szGrossSales, Amount(day.llGrossSales, 14));
  r.cIssqnDiscount = 'N';
  return r;
}

// Takes no run and does not call Head, so serial, letter and model stay as value-initialised,
// unlike in FiscalMemoryReduction.
stCtpReductionRecord DetailTapeReduction(const stRunDay& day) {
  stCtpReductionRecord r{};
  SetSlot(r.szCrz, Counter(day.iCrz));
  SetSlot(r.szMovementDate, day.sMovementDate);
  return r;
}

// Keeps the order of the day's totalisers, including those with value 0, and repeats the day's CRZ
// in each record. A day without totalisers gives an empty vector.
std::vector<stTotaliserRecord> TotaliserRecords(const stRunDay& day) {
  std::vector<stTotaliserRecord> records;
  for (const auto& total : day.totalisers) {
    records.push_back({Counter(day.iCrz), total.sName, Amount(total.llValue)});
  }
  return records;
}

stCtpCouponRecord CouponRecord(const stFiscalRun& run, const stRunDay& day, const stRunCoupon& c) {
  stCtpCouponRecord r{};
  Head(r, run.ecf);
  r.iCcf = c.iCcf;
  r.iCoo = c.iCoo;
  SetSlot(r.szDate, day.sMovementDate);
  r.llSubtotal = c.llSubtotal;
  r.llDiscount = c.discount.llEffective();
  // The kind is set even when there is no discount: a zero percentage gives 'V'. The surcharge
  // follows the same rule.
  r.cDiscountKind = c.discount.iPercent ? 'P' : 'V';
  r.llSurcharge = c.surcharge.llEffective();
  r.cSurchargeKind = c.surcharge.iPercent ? 'P' : 'V';
  r.llNetTotal = c.llTotal;
  // Only a coupon cancelled while still open is marked 'S'; every other cancel state gives 'N'.
  r.cCancel = c.cancel == eRunCancel::kWhileOpen ? 'S' : 'N';
  // Uses the surcharge's raw llAmount, whereas llSurcharge above takes what llEffective() returns.
  r.llCancelledSurcharge = c.surcharge.bCancelled ? c.surcharge.llAmount : 0;
  // A blank order becomes 'D', the value VoucherRecord also uses; another character passes through
  // unchanged.
  r.cOrder = c.cOrder == ' ' ? 'D' : c.cOrder;
  SetSlot(r.szBuyerName, c.sBuyerName);
  SetSlot(r.szBuyerDocument, c.sBuyerDocument);
  return r;
}

stCtpCouponRecord VoucherRecord(const stFiscalRun& run, const stRunDay& day, const stRunVoucher& v) {
  stCtpCouponRecord r{};
  Head(r, run.ecf);
  // Vouchers share the coupon's record type, and the GNF is written through the reference iGnf()
  // returns, not to a plain field like iCoo.
  r.iGnf() = v.iGnf;
  r.iCoo = v.iCoo;
  SetSlot(r.szDate, day.sMovementDate);
  r.llSubtotal = v.llSubtotal;
  r.cDiscountKind = 'V';
  r.cSurchargeKind = 'V';
  r.llNetTotal = v.llTotal;
  r.cCancel = v.bCancelled ? 'S' : 'N';
  r.cOrder = 'D';
  return r;
}

// Gives one record per item in coupon order, cancelled items included. An own-production
// description is cut to 99 characters before its marker is added, so the text never exceeds 100
// characters and a long description cannot push the marker further back.
std::vector<stCtpItemRecord> ItemRecords(const stFiscalRun& run, const stRunCoupon& c) {
  std::vector<stCtpItemRecord> records;
  for (const auto& item : c.items) {
    stCtpItemRecord r{};
    Head(r, run.ecf);
    SetSlot(r.szCoo, Counter(c.iCoo));
    SetSlot(r.szCcf, Counter(c.iCcf));
    char szNumber[8];
    snprintf(szNumber, sizeof szNumber, "%03d", item.iNumber % 1000);
    SetSlot(r.szItemNumber, szNumber);
    SetSlot(r.szProductCode, item.sCode);
    // An item of own production ends its description with 0x7F.
    SetSlot(r.szDescription, item.bOwnProduction ? item.sDescription.substr(0, 99) + "\x7F"
                                                 : item.sDescription);
    r.llQuantity = item.llQuantity;
    SetSlot(r.szUnit, item.sUnit);
    r.llUnitPrice = item.llUnitPrice;
    r.llDiscount = item.discount.llEffective();
    r.llSurcharge = item.surcharge.llEffective();
    r.llNetTotal = item.llNet;
    SetSlot(r.szTaxCode, item.sTaxCode);
    // Full cancellation takes precedence: an item with bCancelled and a cancelled quantity is 'S',
    // not 'P'. The texts below depend on the quantity alone, so they are filled in that case too.
    r.cCancel = item.bCancelled ? 'S' : item.llCancelledQuantity ? 'P' : 'N';
    if (item.llCancelledQuantity) {
      char szQuantity[16];
      // Pads to seven characters, so 1500 becomes "0001500".
      snprintf(szQuantity, sizeof szQuantity, "%07" PRId64, item.llCancelledQuantity);
      SetSlot(r.szCancelledQuantity, szQuantity);
      SetSlot(r.szCancelledValue, Amount(item.llCancelledValue));
      SetSlot(r.szCancelledSurcharge, Amount(0));
    }
    r.cRounding = 'T';
    // Turns a count into its digit character, 3 into '3'; this holds only for 0 to 9.
    r.cQuantityDecimals = static_cast<char>('0' + item.iQuantityDecimals);
    r.cPriceDecimals = static_cast<char>('0' + item.iPriceDecimals);
    records.push_back(r);
  }
  return records;
}

// The first counter is the voucher's COO and the second its GNF; coupon items carry COO and CCF
// instead.
std::vector<stCtpVoucherItemRecord> VoucherItemRecords(const stFiscalRun& run, const stRunVoucher& v) {
  std::vector<stCtpVoucherItemRecord> records;
  for (const auto& item : v.items) {
    stCtpVoucherItemRecord r{};
    Head(r, run.ecf);
    SetSlot(r.szFirstCounter, Counter(v.iCoo));
    SetSlot(r.szSecondCounter, Counter(v.iGnf));
    char szNumber[8];
    snprintf(szNumber, sizeof szNumber, "%03d", item.iNumber % 1000);
    SetSlot(r.szItemNumber, szNumber);
    SetSlot(r.szTotaliser, item.sTotaliser);
    r.llValue = item.llValue;
    r.llDiscount = item.discount.llEffective();
    r.llSurcharge = item.surcharge.llEffective();
    r.llNetValue = item.llNet;
    // An item that is not cancelled leaves a zero byte here, not the 'N' used in coupon items and
    // in the voucher's own record.
    r.cCancel = item.bCancelled ? 'S' : 0;
    r.llCancelledSurcharge = item.surcharge.bCancelled ? item.surcharge.llAmount : 0;
    records.push_back(r);
  }
  return records;
}

namespace {
// Shared by both PaymentRecords overloads, which pass 0 for the counter their document lacks: GNF
// for a coupon, CCF for a voucher.
std::vector<stCtpPaymentRecord> Payments(const stFiscalRun& run, int32_t iCoo, int32_t iCcf,
                                         int32_t iGnf, const std::vector<stRunPayment>& payments) {
  std::vector<stCtpPaymentRecord> records;
  for (const auto& payment : payments) {
    stCtpPaymentRecord r{};
    Head(r, run.ecf);
    r.iCoo = iCoo;
    r.iCcf = iCcf;
    r.iGnf = iGnf;
    SetSlot(r.szMeans, payment.sMeans);
    r.llValue = payment.llValue;
    // Any nonzero reversed amount sets 'P', even one equal to the whole payment; otherwise the
    // field is a zero byte.
    r.cReversal = payment.llReversed ? 'P' : 0;
    r.llReversed = payment.llReversed;
    records.push_back(r);
  }
  return records;
}
}  // namespace

std::vector<stCtpPaymentRecord> PaymentRecords(const stFiscalRun& run, const stRunCoupon& c) {
  return Payments(run, c.iCoo, c.iCcf, 0, c.payments);
}

std::vector<stCtpPaymentRecord> PaymentRecords(const stFiscalRun& run, const stRunVoucher& v) {
  return Payments(run, v.iCoo, 0, v.iGnf, v.payments);
}

stCtpOtherDocRecord OtherDocRecord(const stFiscalRun& run, const stRunDay& day,
                                   const stRunOtherDocument& d) {
  stCtpOtherDocRecord r{};
  Head(r, run.ecf);
  r.iCoo = d.iCoo;
  r.iGnf = d.iGnf;
  r.iGrg = d.iGrg;
  r.iCdc = d.iCdc;
  // Only the "RZ" document carries the day's CRZ; the others get 0.
  r.iCrz = d.sDenomination == "RZ" ? day.iCrz : 0;
  SetSlot(r.szDenomination, d.sDenomination);
  SetSlot(r.szDate, day.sMovementDate);
  SetSlot(r.szTime, d.sTime);
  return r;
}

}  // namespace norvane::test
