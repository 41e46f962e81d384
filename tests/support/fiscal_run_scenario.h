// The fiscal-run scenario: plain data of what a printer did, with the values as the printer
// printed them (nets, totals, counters), from which the writer tests build their records and
// against which they read the files back through the checker. Nothing here computes what a
// writer computes; the stock scenarios are typed by hand and proved consistent in themselves
// by tests/regcheck/fiscal_run_scenario_test.cpp.
//
// Relations every scenario keeps (amounts in cents):
// - item: total = quantity x unit price, cut to cents; net = total - discount + surcharge
//   - partially cancelled value (adjustments marked cancelled count 0); a percentage
//   adjustment is total x percent / 10000, cut to cents;
// - coupon: subtotal = sum of the nets of its items not wholly cancelled; total = subtotal -
//   discount + surcharge; sum of (payment - reversed) - change = total;
// - day: documents in ascending COO from the first COO to the Z reduction's, which is the last;
//   gross sales = the tax totalisers + "Can-T" + "DT" - "AT" = the sum of the totals of every
//   item of every coupon (wholly cancelled items and cancelled coupons carry no adjustments);
//   "Can-T" = wholly cancelled items' nets + partially cancelled values + cancelled coupons'
//   totals; "DT" and "AT" = the discounts and surcharges of coupons not cancelled; each tax
//   totaliser = the nets of its code on coupons not cancelled, with a coupon's subtotal
//   adjustments (such coupons sell under one code); grand total = the previous one + gross sales;
//   non-fiscal totals = the voucher item nets by totaliser; payment-means totals = the payments
//   less reversals of documents not cancelled, the change taken from "DINHEIRO".
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace norvane::test {

// A discount or surcharge: by value (iPercent 0) or by a percentage in hundredths of a percent;
// llAmount is what the printer printed, 0 when there is none.
struct stRunAdjustment {
  int64_t llAmount = 0;
  int32_t iPercent = 0;
  bool bCancelled = false;  // cancelled later on the same document

  int64_t llEffective() const { return bCancelled ? 0 : llAmount; }
};

struct stRunItem {
  int32_t iNumber = 0;
  std::string sCode;
  std::string sDescription;
  bool bOwnProduction = false;
  int64_t llQuantity = 0;  // in units of its decimals
  int32_t iQuantityDecimals = 3;
  int64_t llUnitPrice = 0;  // in units of its decimals
  int32_t iPriceDecimals = 2;
  std::string sUnit;
  std::string sTaxCode;  // "01T1800" (taxed), "F1", "I1", "N1"
  int64_t llTotal = 0;   // cents
  stRunAdjustment discount;
  stRunAdjustment surcharge;
  bool bCancelled = false;           // wholly cancelled
  int64_t llCancelledQuantity = 0;   // partial cancellation, in the quantity's decimals
  int64_t llCancelledValue = 0;      // partial cancellation, cents
  int64_t llNet = 0;
};

struct stRunPayment {
  std::string sMeans;
  int64_t llValue = 0;
  int64_t llReversed = 0;
  // Voided by a later change of payment means: reversed in full (llReversed = llValue) by that
  // change, not on the document itself.
  bool bVoided = false;
};

enum class eRunCancel { kNone, kWhileOpen, kLater };

struct stRunCoupon {
  int32_t iCcf = 0;
  int32_t iCoo = 0;
  std::string sTime;  // hhmmss
  std::string sBuyerName;
  std::string sBuyerDocument;  // CPF or CNPJ digits
  std::vector<stRunItem> items;
  int64_t llSubtotal = 0;
  stRunAdjustment discount;
  stRunAdjustment surcharge;
  char cOrder = ' ';  // 'D' discount first, 'A' surcharge first, ' ' none
  int64_t llTotal = 0;
  std::vector<stRunPayment> payments;
  int64_t llChange = 0;
  std::vector<std::string> promoLines;  // up to eight
  eRunCancel cancel = eRunCancel::kNone;
  int32_t iCancellationCoo = 0;  // kLater: the COO of the cancellation document
};

struct stRunVoucherItem {
  int32_t iNumber = 0;
  std::string sTotaliser;
  int64_t llValue = 0;
  stRunAdjustment discount;
  stRunAdjustment surcharge;
  bool bCancelled = false;
  int64_t llNet = 0;
};

struct stRunVoucher {
  int32_t iGnf = 0;
  int32_t iCoo = 0;
  std::string sTime;
  std::vector<stRunVoucherItem> items;
  int64_t llSubtotal = 0;
  int64_t llTotal = 0;
  std::vector<stRunPayment> payments;
  int64_t llChange = 0;
  bool bCancelled = false;
};

// The cancellation of an earlier coupon, a document of its own.
struct stRunCancellation {
  int32_t iCoo = 0;
  int32_t iCcf = 0;
  int32_t iCancelledCoo = 0;
  std::string sTime;
};

// "LX", "RZ", "CN", "RG", "CC", "NC", "MF".
struct stRunOtherDocument {
  std::string sDenomination;
  int32_t iCoo = 0;
  int32_t iGnf = 0;
  int32_t iGrg = 0;
  int32_t iCdc = 0;
  std::string sTime;
};

using stRunDocument = std::variant<stRunCoupon, stRunVoucher, stRunCancellation, stRunOtherDocument>;

struct stRunTotal {
  std::string sName;
  int64_t llValue = 0;
};

struct stRunDay {
  std::string sMovementDate;  // YYYYMMDD
  int32_t iCrz = 0;
  int32_t iCro = 0;
  int32_t iFirstCoo = 0;
  int32_t iLastCoo = 0;  // the Z reduction's
  int64_t llGrossSales = 0;
  int64_t llGrandTotal = 0;  // after the reduction
  std::vector<stRunTotal> totalisers;    // partial totalisers by code, "Can-T", "DT", "AT"
  std::vector<stRunTotal> nonFiscal;     // non-fiscal totalisers of the reduction
  std::vector<stRunTotal> paymentMeans;  // payment means of the reduction
  std::vector<stRunDocument> documents;  // in printed order, the "RZ" last
};

struct stRunEcf {
  std::string sSerial;
  char cLetter = ' ';  // additional fiscal memory, blank for none
  std::string sModel;
  std::string sType;
  std::string sBrand;
  std::string sBasicSoftwareVersion;
  std::string sInstallationDate;  // YYYYMMDD
  std::string sInstallationTime;  // hhmmss
  int32_t iEcfNumber = 0;
  std::string sCnpj;
  std::string sIe;
  std::string sIm;
  std::string sCompanyName;
  std::string sAddress;
  std::string sRegistrationDate;
  std::string sRegistrationTime;
  int32_t iRegistrationCro = 0;
  int64_t llGrandTotal = 0;  // before the first day
  std::string sUserNumber;
};

struct stRunPafDeveloper {
  std::string sCnpj, sIe, sIm, sName, sProgram, sVersion, sMd5, sRequirementsVersion;
};

struct stRunSintegraCompany {
  std::string sStreet, sNumber, sComplement, sDistrict, sCity, sState, sPostalCode, sFax, sTelephone,
      sContact;
};

struct stRunSpedValues {
  int32_t iCfop = 5102;
  int32_t iPisRate = 500;      // hundredths of a percent
  int32_t iCofinsRate = 1000;  // hundredths of a percent
};

struct stFiscalRun {
  stRunEcf ecf;
  stRunPafDeveloper developer;
  stRunSintegraCompany company;
  stRunSpedValues sped;
  std::vector<stRunDay> days;
};

// CRZ 12 on 2024-01-31: an X reading, coupons COO 100 to 103 with item and subtotal
// adjustments, a partial and a whole item cancellation, a payment reversal and one coupon
// cancelled by a later cancellation, a voucher of two items, a management report, the Z reduction.
stFiscalRun CanonicalDay();
// The canonical day with what the document registers also need: a surcharge cancelled on the
// voucher's second item, the cash payment of COO 100 voided by a change to a card, and a coupon
// cancelled while open (COO 106, CCF 59); the management report and the Z reduction take COO
// 107 and 108.
stFiscalRun CanonicalDayWithVoids();
// The canonical day and CRZ 13 on 2024-02-01.
stFiscalRun TwoDaysTwoMonths();
// The two days with what the Sintegra and SPED runs need on top: the canonical day's COO 100
// sells a product under a 60-character description, and CRZ 13 on 2024-02-01 goes on after
// COO 109 with COO 110 (that product again, the own-production item again, "I1", "N1", "IS1"
// and "NS1" items, items of quantity 0 and of price 0), COO 111 (a coupon of total 0, its
// subtotal discounted whole) and COO 112 (product "10" under a second rate, "02T1200").
stFiscalRun TwoDaysTwoMonthsEveryCase();
// Those two days and CRZ 14 on 2024-02-02: a fiscal-memory reading, a coupon whose item has a
// discount and a surcharge cancelled later, and a coupon cancelled while open whose payment
// had been partly reversed.
stFiscalRun ThreeDaysEveryDocument();
// Days from 2024-01-01, iDaysPerMonth a month, each of iCouponsPerDay coupons of one to four
// items, some with discounts, some cancelled later; the same seed gives the same run.
stFiscalRun GeneratedMonths(uint32_t uSeed, int iMonths, int iDaysPerMonth, int iCouponsPerDay);

}  // namespace norvane::test
