/*
 * Turns one day of a fiscal-run scenario into a script of named journal calls, and separately
 * loads a journal object with the values generation needs. AddScenarioDay queues the opening
 * calls, then walks the documents and hands coupons and vouchers to their helpers. Nothing reaches
 * a journal until the builder runs the script, so the queued lambdas hold copies of the scenario
 * data and can be run more than once. PrepareScenarioGeneration works on its journal at once,
 * without the builder. Scenarios that cannot be recorded throw while the script is being built.
 */
#include "support/journal_from_scenario.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

namespace norvane::test {
namespace {

using J = CFiscalJournal;

// Six is the least width, not a limit: 42 gives "000042", while 1234567 keeps its seven digits.
std::string Six(int64_t llValue) {
  char sz[24];
  std::snprintf(sz, sizeof sz, "%06" PRId64, llValue);
  return sz;
}

// Filled with zeros to at least 18 characters: 12345 gives thirteen zeros and then the value. The
// buffer has room for the longest int64_t, 20 characters with its sign, and the terminator.
std::string Eighteen(int64_t llValue) {
  char sz[24];
  std::snprintf(sz, sizeof sz, "%018" PRId64, llValue);
  return sz;
}

// YYYYMMDD as DDMMYYYY.
std::string DayFirst(const std::string& sYmd) {
  // "20240131" gives "31012024". Text of another length gives an empty string instead of a wrong
  // cut.
  return sYmd.size() == 8 ? sYmd.substr(6, 2) + sYmd.substr(4, 2) + sYmd.substr(0, 4) : "";
}

// A keyed-total name as the reduction's tables give it: 15 characters, blank-filled.
std::string Keyed(const std::string& sName) {
  // The cut comes first, so the resize can only add blanks: a name of 8 characters gets 7 of them,
  // and one of 20 loses its last 5.
  std::string s = sName.substr(0, 15);
  s.resize(15, ' ');
  return s;
}

// Returns the call without making it. The name, date and time are copied into the lambda because
// their c_str() pointers are taken when the call runs, long after the caller's strings may be
// gone. The array keeps the parameter order.
JournalCall Totaliser(const std::string& sName, int32_t iCoo, int32_t iGnf, int32_t iGrg,
                      int32_t iCdc, int32_t iCrz, const std::string& sDate,
                      const std::string& sTime) {
  return [=](J& j) {
    const int32_t aiNumbers[5] = {iCoo, iGnf, iGrg, iCdc, iCrz};
    j.iWriteTotaliser(aiNumbers, sName.c_str(), sDate.c_str(), sTime.c_str());
  };
}

// An item or subtotal adjustment as the adjustment operations record it, and its later
// cancellation.
void AddAdjustment(CJournalDayBuilder& day, const std::string& sWhat, const stRunAdjustment& a,
                   std::function<void(J&, int64_t, char)> record, char cPercent, char cValue) {
  // A zero amount means there is no adjustment, so its cancellation is not queued either.
  if (a.llAmount == 0) return;
  // A percentage wins over the amount: with iPercent 1000 and llAmount 250, the journal is given
  // 1000 with the percent kind, and the 250 has served just to show that an adjustment exists.
  const int64_t llGiven = a.iPercent != 0 ? a.iPercent : a.llAmount;
  const char cKind = a.iPercent != 0 ? cPercent : cValue;
  day.Add(sWhat, [=](J& j) { record(j, llGiven, cKind); });
  // The cancellation goes through the same recording operation, told apart by the value -1 and the
  // kind 'x'. It is queued directly after its adjustment, before anything else touches the item or
  // subtotal.
  if (a.bCancelled) day.Add(sWhat + " cancelled", [=](J& j) { record(j, -1, 'x'); });
}

void AddCoupon(CJournalDayBuilder& day, const stRunCoupon& c, const std::string& sDate) {
  const std::string sCoupon = "coupon " + std::to_string(c.iCoo);
  // A coupon opens with its CCF and a zero GNF; AddVoucher does the reverse.
  day.Add(sCoupon, [=](J& j) { j.iOpenDocument(c.iCoo, c.iCcf, 0, sDate.c_str()); });
  // Either field is enough for the buyer call; the one that is missing goes as empty text.
  if (!c.sBuyerName.empty() || !c.sBuyerDocument.empty()) {
    day.Add(sCoupon + " buyer", [=](J& j) {
      j.iSetConsumer(c.sBuyerName.c_str(), c.sBuyerDocument.c_str(), c.iCoo, 2);
    });
  }
  for (const stRunItem& item : c.items) {
    const std::string sItem = sCoupon + " item " + std::to_string(item.iNumber);
    // The scenario keeps 64-bit quantities but the journal takes 32 bits, so a larger one stops
    // the script here instead of being cut by the cast below.
    if (item.llQuantity > INT32_MAX) throw std::invalid_argument(sItem + ": quantity");
    day.Add(sItem, [=](J& j) {
      // The numbers of decimals go as digit characters, 3 as '3', which holds for 0 to 9.
      j.iAddItem(item.iNumber, item.sCode.c_str(), item.sDescription.c_str(),
                 static_cast<int32_t>(item.llQuantity), item.sUnit.c_str(), item.llUnitPrice,
                 JournalTaxOf(item.sTaxCode).c_str(), 'T',
                 static_cast<char>('0' + item.iQuantityDecimals),
                 static_cast<char>('0' + item.iPriceDecimals));
    });
    const int32_t iNumber = item.iNumber;
    // Item adjustments use the kinds '%' and '$', while the subtotal ones further down use 'P' and
    // 'V'. The two sets belong to different journal operations and must not be mixed.
    AddAdjustment(
        day, sItem + " discount", item.discount,
        [iNumber](J& j, int64_t ll, char c) { j.iItemDiscount(iNumber, ll, c); }, '%', '$');
    AddAdjustment(
        day, sItem + " surcharge", item.surcharge,
        [iNumber](J& j, int64_t ll, char c) { j.iItemSurcharge(iNumber, ll, c); }, '%', '$');
    // A full cancellation wins over a partial one and goes with quantity 0. The partial one gives
    // the cancelled quantity in the item's own decimals: with 3 decimals, 1500 stands for 1.500.
    if (item.bCancelled) {
      day.Add(sItem + " cancelled", [=](J& j) { j.iCancelItem(iNumber, 0, 0); });
    } else if (item.llCancelledQuantity != 0) {
      day.Add(sItem + " partly cancelled", [=](J& j) {
        j.iCancelItem(iNumber, static_cast<int32_t>(item.llCancelledQuantity),
                      item.iQuantityDecimals);
      });
    }
  }
  // A coupon cancelled while open ends here: its subtotal is also its final value, and the return
  // keeps subtotal adjustments, payments and the normal close out of the script. A coupon
  // cancelled after its close takes the path below and is marked by its cancellation document.
  if (c.cancel == eRunCancel::kWhileOpen) {
    day.Add(sCoupon + " cancelled while open", [=](J& j) {
      j.iSetDocSubtotal(c.llSubtotal);
      j.iSetDocFinalValue(c.llSubtotal);
      j.iCheckDocIdentity(c.iCoo, c.iCcf, 0);
      j.iMarkCancelled();
      j.iSetConsumer("", "", 0, 4);
    });
    return;
  }
  day.Add(sCoupon + " subtotal", [=](J& j) { j.iSetDocSubtotal(c.llSubtotal); });
  const auto discount = [](J& j, int64_t ll, char k) { j.iSubtotalDiscount(ll, k); };
  const auto surcharge = [](J& j, int64_t ll, char k) { j.iSubtotalSurcharge(ll, k); };
  // 'A' puts the surcharge before the discount; any other value puts the discount first. The
  // script order is the order in which the journal gets them.
  if (c.cOrder == 'A') {
    AddAdjustment(day, sCoupon + " subtotal surcharge", c.surcharge, surcharge, 'P', 'V');
    AddAdjustment(day, sCoupon + " subtotal discount", c.discount, discount, 'P', 'V');
  } else {
    AddAdjustment(day, sCoupon + " subtotal discount", c.discount, discount, 'P', 'V');
    AddAdjustment(day, sCoupon + " subtotal surcharge", c.surcharge, surcharge, 'P', 'V');
  }
  for (const stRunPayment& p : c.payments) {
    // The calls queued before the throw stay in the builder, so its script is then incomplete.
    if (p.bVoided) throw std::invalid_argument(sCoupon + ": a change of payment means");
    day.Add(sCoupon + " payment " + p.sMeans,
            [=](J& j) { j.iAddPayment(p.sMeans.c_str(), p.llValue); });
    // A reversal follows its own payment, ahead of the next means, and names the means again
    // because the call carries no other link to the payment.
    if (p.llReversed != 0) {
      day.Add(sCoupon + " reversal " + p.sMeans,
              [=](J& j) { j.iCancelPayment(p.sMeans.c_str(), p.llReversed); });
    }
  }
  // The final value is the coupon's total, after adjustments, unlike the subtotal used for one
  // cancelled while open.
  day.Add(sCoupon + " close", [=](J& j) {
    j.iSetDocFinalValue(c.llTotal);
    j.iCheckDocIdentity(c.iCoo, c.iCcf, 0);
  });
}

void AddVoucher(CJournalDayBuilder& day, const stRunVoucher& v, const std::string& sDate) {
  const std::string sVoucher = "voucher " + std::to_string(v.iCoo);
  day.Add(sVoucher, [=](J& j) { j.iOpenDocument(v.iCoo, 0, v.iGnf, sDate.c_str()); });
  for (const stRunVoucherItem& item : v.items) {
    const std::string sItem = sVoucher + " item " + std::to_string(item.iNumber);
    day.Add(sItem, [=](J& j) {
      // A voucher item has no code, unit or tax: the totaliser's name takes the place of the
      // description and the value that of the unit price.
      j.iAddItem(0, "", item.sTotaliser.c_str(), 0, "", item.llValue, "", 'T', '0', '0');
    });
    const int32_t iNumber = item.iNumber;
    AddAdjustment(
        day, sItem + " discount", item.discount,
        [iNumber](J& j, int64_t ll, char c) { j.iItemDiscount(iNumber, ll, c); }, '%', '$');
    AddAdjustment(
        day, sItem + " surcharge", item.surcharge,
        [iNumber](J& j, int64_t ll, char c) { j.iItemSurcharge(iNumber, ll, c); }, '%', '$');
    if (item.bCancelled) day.Add(sItem + " cancelled", [=](J& j) { j.iCancelItem(iNumber, 0, 0); });
  }
  day.Add(sVoucher + " subtotal", [=](J& j) { j.iSetDocSubtotal(v.llSubtotal); });
  for (const stRunPayment& p : v.payments) {
    day.Add(sVoucher + " payment " + p.sMeans,
            [=](J& j) { j.iAddPayment(p.sMeans.c_str(), p.llValue); });
  }
  // Both endings write the subtotal as the final value too. The cancelled one sets the mark before
  // the values.
  if (v.bCancelled) {
    day.Add(sVoucher + " cancelled", [=](J& j) {
      j.iMarkCancelled();
      j.iSetDocSubtotal(v.llSubtotal);
      j.iSetDocFinalValue(v.llSubtotal);
    });
  } else {
    day.Add(sVoucher + " close", [=](J& j) {
      j.iSetDocFinalValue(v.llSubtotal);
      j.iSetDocSubtotal(v.llSubtotal);
    });
  }
  // Queued after the voucher's close or cancellation, as its last call; a cancelled voucher is
  // recorded under "NC".
  day.Add(sVoucher + " CN",
          Totaliser(v.bCancelled ? "NC" : "CN", v.iCoo, v.iGnf, 0, 0, 0, sDate, v.sTime));
}

// The counters after the day's reduction, by the printer's names.
struct stDayCounters {
  int32_t iGnf = 0, iCcf = 0, iGrg = 0, iCdc = 0;
};

// Takes the highest number found, so the order of the documents does not matter: a voucher with
// GNF 12 and a "RZ" with GNF 14 give 14. Coupons raise the CCF, vouchers the GNF, and the other
// documents GNF, GRG and CDC. Cancellation documents add nothing, and a counter that no document
// shows stays 0.
stDayCounters CountersOf(const stRunDay& d) {
  stDayCounters c;
  for (const stRunDocument& document : d.documents) {
    std::visit(
        [&](const auto& doc) {
          using T = std::decay_t<decltype(doc)>;
          // The tests must be "if constexpr": the lambda is compiled for each document type, and a
          // plain "if" would fail on types that lack the field.
          if constexpr (std::is_same_v<T, stRunCoupon>) c.iCcf = std::max(c.iCcf, doc.iCcf);
          if constexpr (std::is_same_v<T, stRunVoucher>) c.iGnf = std::max(c.iGnf, doc.iGnf);
          if constexpr (std::is_same_v<T, stRunOtherDocument>) {
            c.iGnf = std::max(c.iGnf, doc.iGnf);
            c.iGrg = std::max(c.iGrg, doc.iGrg);
            c.iCdc = std::max(c.iCdc, doc.iCdc);
          }
        },
        document);
  }
  return c;
}

}  // namespace

std::string JournalTaxOf(const std::string& sTaxCode) {
  // Only the length and the third character decide; the digits are not checked. Other codes get
  // exactly one blank, whatever their length.
  if (sTaxCode.size() == 7 && (sTaxCode[2] == 'T' || sTaxCode[2] == 'S')) return sTaxCode;
  return sTaxCode + " ";
}

void AddScenarioDay(CJournalDayBuilder& day, const stFiscalRun& run, size_t nDay) {
  const stRunEcf& ecf = run.ecf;
  // A day index past the end throws std::out_of_range before anything is queued.
  const stRunDay& d = run.days.at(nDay);
  const std::string sDate = d.sMovementDate;
  day.Add("day date", [=](J& j) { j.iSetDayDate(sDate.c_str()); });
  char szEcfNumber[8];
  std::snprintf(szEcfNumber, sizeof szEcfNumber, "%03d", ecf.iEcfNumber);
  const std::string sEcfNumber = szEcfNumber;
  day.Add("day header", [=](J& j) {
    // The table is built inside the lambda so that its pointers refer to the lambda's own copies.
    // The journal knows the fields by position alone, so the fixed texts must stay in their
    // places.
    const char* const aszFields[18] = {ecf.sSerial.c_str(),
                                       "0",
                                       ecf.sType.c_str(),
                                       ecf.sBrand.c_str(),
                                       ecf.sModel.c_str(),
                                       ecf.sBasicSoftwareVersion.c_str(),
                                       "        ",
                                       "000000",
                                       sEcfNumber.c_str(),
                                       ecf.sCnpj.c_str(),
                                       ecf.sIe.c_str(),
                                       ecf.sCompanyName.c_str(),
                                       ecf.sAddress.c_str(),
                                       ecf.sRegistrationDate.c_str(),
                                       "000000",
                                       "000000",
                                       ecf.sUserNumber.c_str(),
                                       ""};
    j.iWriteDayHeader(aszFields);
  });
  day.Add("expected Z counter", [=](J& j) { j.iSetRzNumber(d.iCrz); });
  const stRunPafDeveloper& dev = run.developer;
  day.Add("PAF-ECF data", [=](J& j) {
    const char* const aszFields[8] = {dev.sCnpj.c_str(),    dev.sIe.c_str(),
                                      dev.sIm.c_str(),      dev.sName.c_str(),
                                      dev.sProgram.c_str(), dev.sVersion.c_str(),
                                      dev.sMd5.c_str(),     dev.sRequirementsVersion.c_str()};
    j.iSetPafData(aszFields);
  });

  for (size_t n = 0; n < d.documents.size(); ++n) {
    const stRunDocument& document = d.documents[n];
    if (const auto* pCoupon = std::get_if<stRunCoupon>(&document)) {
      AddCoupon(day, *pCoupon, sDate);
    } else if (const auto* pVoucher = std::get_if<stRunVoucher>(&document)) {
      AddVoucher(day, *pVoucher, sDate);
    } else if (const auto* pCancel = std::get_if<stRunCancellation>(&document)) {
      // The cancelled coupon must be the document directly before: coupon 101 and then
      // cancellation 102 of 101 passes, but a voucher between them throws, as does a cancellation
      // that opens the day.
      const auto* pBefore = n > 0 ? std::get_if<stRunCoupon>(&d.documents[n - 1]) : nullptr;
      if (pBefore == nullptr || pBefore->iCoo != pCancel->iCancelledCoo) {
        throw std::invalid_argument("cancellation of a coupon that is not the last document");
      }
      // The cancellation's own COO appears just in the call's name; the journal is told nothing
      // but to mark its current document.
      day.Add("cancellation " + std::to_string(pCancel->iCoo), [](J& j) { j.iMarkCancelled(); });
    } else {
      const auto& other = std::get<stRunOtherDocument>(document);
      // The keyed totals are queued ahead of the "RZ" totaliser and carry the day's CRZ, the same
      // number that totaliser gets. Other documents are recorded with CRZ 0.
      if (other.sDenomination == "RZ") {
        for (const stRunTotal& t : d.nonFiscal) {
          day.Add("E " + t.sName,
                  [=](J& j) { j.UpsertNonFiscalTotal(d.iCrz, Keyed(t.sName).c_str(), t.llValue); });
        }
        for (const stRunTotal& t : d.paymentMeans) {
          day.Add("U " + t.sName,
                  [=](J& j) { j.UpsertPaymentTotal(d.iCrz, Keyed(t.sName).c_str(), t.llValue); });
        }
      }
      day.Add(other.sDenomination + " " + std::to_string(other.iCoo),
              Totaliser(other.sDenomination, other.iCoo, other.iGnf, other.iGrg, other.iCdc,
                        other.sDenomination == "RZ" ? d.iCrz : 0, sDate, other.sTime));
    }
  }
}

// Sets the journal up directly. The tables below point into local strings, so those pointers are
// good just while this function runs. A day index past the end throws std::out_of_range.
void PrepareScenarioGeneration(CFiscalJournal& journal, const stFiscalRun& run, size_t nDay,
                               const std::string& sPafCode) {
  const stRunEcf& ecf = run.ecf;
  const stRunDay& d = run.days.at(nDay);
  const stDayCounters counters = CountersOf(d);
  const std::string sGrandTotal = Eighteen(d.llGrandTotal);
  const std::string sCrz = Six(d.iCrz), sCro = Six(d.iCro), sCoo = Six(d.iLastCoo);
  const std::string sGnf = Six(counters.iGnf), sCcf = Six(counters.iCcf);
  const std::string sGrg = Six(counters.iGrg), sCfd = Six(0);
  const std::string sGross = std::to_string(d.llGrossSales);
  journal.iWriteRzTotals(sGrandTotal.c_str(), sCro.c_str(), sGross.c_str(), sCrz.c_str());
  // Read by position, like the header table. Counters the scenario has no figure for go as zeros,
  // and the movement date stays year first here.
  const char* const aszCounters[13] = {sCrz.c_str(), sCro.c_str(),        sCoo.c_str(),
                                       sGnf.c_str(), sCcf.c_str(),        "000000",
                                       "000000",     sGrg.c_str(),        "000000",
                                       sCfd.c_str(), sGrandTotal.c_str(), d.sMovementDate.c_str(),
                                       "235959"};
  journal.iWriteCounters(aszCounters);
  journal.iSetPafCode(sPafCode.c_str());
  // These dates go day first, unlike the movement date above. The temporary strings live until the
  // statement ends, which covers the call.
  journal.SetSoftwareDateTime(DayFirst(ecf.sInstallationDate).c_str(),
                              ecf.sInstallationTime.c_str());
  journal.SetUserDateTimes(DayFirst(ecf.sRegistrationDate).c_str(), ecf.sRegistrationTime.c_str(),
                           Six(ecf.iRegistrationCro).c_str());
  journal.SetIssDiscountFlag(0);
  journal.SetPrinterFamily(2);
  const stRunSintegraCompany& co = run.company;
  const char* const aszSintegra[11] = {
      ecf.sCompanyName.c_str(), co.sStreet.c_str(),    co.sNumber.c_str(), co.sComplement.c_str(),
      co.sDistrict.c_str(),     co.sCity.c_str(),      co.sState.c_str(),  co.sPostalCode.c_str(),
      co.sFax.c_str(),          co.sTelephone.c_str(), co.sContact.c_str()};
  journal.iSetSintegraData(aszSintegra);
}

}  // namespace norvane::test
