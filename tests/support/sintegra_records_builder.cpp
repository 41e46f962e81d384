/*
 * Builds the Sintegra data of a fiscal-run scenario and then plays it into a writer.
 * SintegraRecords makes plain values only and touches no writer; FeedSintegra does the sending and
 * computes nothing. Between them each day's items stand in two lists, because the reduction's
 * records go out between the earlier coupons and the last one. The header is a list read by
 * position, so both functions must agree on its order.
 */
#include "support/sintegra_records_builder.h"

#include <cstdio>

#include "support/sped_records_builder.h"

namespace norvane::test {
namespace {

// The seven characters of "01T1800" are the least that pass, so a caller may take the four rate
// digits at index 3 without a length test of its own.
bool bTaxed(const std::string& sCode) { return sCode.size() >= 7 && sCode[2] == 'T'; }
bool bService(const std::string& sCode) {
  return (!sCode.empty() && sCode[0] == 'S') || (sCode.size() > 1 && sCode[1] == 'S');
}

// At most one of the loops runs. 15 with one decimal becomes 1500; 12345 with four decimals
// becomes 1234, the last digit cut off, not rounded.
int64_t llThousandths(int64_t llQuantity, int32_t iDecimals) {
  for (int i = iDecimals; i < 3; ++i) llQuantity *= 10;
  for (int i = 3; i < iDecimals; ++i) llQuantity /= 10;
  return llQuantity;
}

// "20240131" gives "31012024". An empty date would make substr throw, so SintegraRecords passes
// none for a run without days.
std::string Dmy(const std::string& sYmd) { return sYmd.substr(6, 2) + sYmd.substr(4, 2) + sYmd.substr(0, 4); }

stSinItemRecord ItemRecord(const stRunDay& day, const stRunCoupon& coupon, const stRunItem& item) {
  stSinItemRecord r{};
  r.iDay = SpedDay(day.sMovementDate);
  r.iCoo = coupon.iCoo;
  r.iCrz = day.iCrz;
  r.iSequence = item.iNumber;
  SetSlot(r.szProductCode, item.sCode);
  r.llQuantity = llThousandths(item.llQuantity - item.llCancelledQuantity, item.iQuantityDecimals);
  SetSlot(r.szDescription, item.bOwnProduction ? item.sDescription + '\x7F' : item.sDescription);
  SetSlot(r.szUnit, item.sUnit);
  r.llValue = item.llNet;
  // A cancelled coupon cancels each of its items, whatever the item's own flag says.
  bool bCancelled = item.bCancelled || coupon.cancel != eRunCancel::kNone;
  int32_t iRate = bTaxed(item.sTaxCode) ? std::stoi(item.sTaxCode.substr(3, 4)) : 0;
  char acCode[8];
  // Cancellation is tested first, so a cancelled item at 18% is sent as "CANC" and not as "1800".
  if (bCancelled) {
    snprintf(acCode, sizeof acCode, "CANC");
  } else if (bTaxed(item.sTaxCode)) {
    snprintf(acCode, sizeof acCode, "%04d", iRate);
  } else if (bService(item.sTaxCode)) {
    snprintf(acCode, sizeof acCode, "ISS");
  } else {
    snprintf(acCode, sizeof acCode, "%.1s", item.sTaxCode.c_str());
  }
  SetSlot(r.szTaxCode, acCode);
  // The rate is in hundredths of a percent: a net of 1000 at 1800 gives 180, fractions cut off. An
  // untaxed item has rate 0 and so ICMS 0.
  r.llIcms = bCancelled ? 0 : item.llNet * iRate / 10000;
  r.llDiscount = item.discount.llEffective();
  r.llCancelledValue = item.llCancelledValue;
  return r;
}

// The reduction's sums as the Z reduction sends them: each rate, then "F", "I", "N", "ISS",
// "CANC" and "DESC".
std::vector<stSin60AData> Totals(const stRunDay& day) {
  // Rates keep the order of the day's totalisers, and two totalisers of one rate stay two entries.
  // The other names are summed by group, and a name that fits no branch is left out.
  std::vector<stSin60AData> totals;
  int64_t llF = 0, llI = 0, llN = 0, llIss = 0, llCanc = 0, llDesc = 0;
  for (const stRunTotal& t : day.totalisers) {
    if (bTaxed(t.sName)) {
      totals.push_back({t.sName.substr(3, 4), t.llValue});
    } else if (t.sName == "F1") {
      llF += t.llValue;
    } else if (t.sName == "I1") {
      llI += t.llValue;
    } else if (t.sName == "N1") {
      llN += t.llValue;
    } else if (t.sName == "Can-T" || t.sName == "Can-S") {
      llCanc += t.llValue;
    } else if (t.sName == "DT" || t.sName == "DS") {
      llDesc += t.llValue;
    } else if ((t.sName.size() >= 7 && t.sName[2] == 'S') || t.sName == "FS1" || t.sName == "IS1" ||
               t.sName == "NS1") {
      llIss += t.llValue;  // the service rates and FS1, IS1, NS1; "AS" is a surcharge
    }
  }
  for (const stSin60AData& t : std::vector<stSin60AData>{
           {"F", llF}, {"I", llI}, {"N", llN}, {"ISS", llIss}, {"CANC", llCanc}, {"DESC", llDesc}}) {
    totals.push_back(t);
  }
  return totals;
}

}  // namespace

stSinRunData SintegraRecords(const stFiscalRun& run) {
  stSinRunData data;
  const stRunSintegraCompany& c = run.company;
  // The period runs from the first to the last entry of the days as listed, so they must stand in
  // date order.
  data.header = {run.ecf.sCompanyName, c.sStreet, c.sNumber, c.sComplement, c.sDistrict, c.sCity, c.sState,
                 c.sPostalCode, c.sFax, c.sTelephone, c.sContact,
                 run.days.empty() ? std::string() : Dmy(run.days.front().sMovementDate),
                 run.days.empty() ? std::string() : Dmy(run.days.back().sMovementDate)};
  data.sSerial = run.ecf.sSerial;
  data.sEcfNumber = std::to_string(run.ecf.iEcfNumber);
  data.sCnpj = run.ecf.sCnpj;
  data.sIe = run.ecf.sIe;
  for (const stRunDay& day : run.days) {
    stSinDayData d;
    d.iDay = SpedDay(day.sMovementDate);
    d.iFirstCoo = day.iFirstCoo;
    d.iLastCoo = day.iLastCoo;
    d.iCrz = day.iCrz;
    d.iCro = day.iCro;
    d.llGrossSales = day.llGrossSales;
    d.llGrandTotal = day.llGrandTotal;
    d.totals = Totals(day);
    for (const stRunDocument& document : day.documents) {
      const auto* pCoupon = std::get_if<stRunCoupon>(&document);
      // Other documents are passed over and do not end the coupon before them.
      if (pCoupon == nullptr) continue;
      // A new coupon sends the one before.
      d.earlierItems.insert(d.earlierItems.end(), d.lastItems.begin(), d.lastItems.end());
      // With three coupons, earlierItems ends with the items of the first two and lastItems with
      // those of the third.
      d.lastItems.clear();
      for (const stRunItem& item : pCoupon->items) d.lastItems.push_back(ItemRecord(day, *pCoupon, item));
    }
    data.days.push_back(std::move(d));
  }
  return data;
}

void FeedSintegra(CSintegraWriter& writer, const stSinRunData& data) {
  const std::vector<std::string>& h = data.header;
  writer.SetHeader({h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8], h[9], h[10], h[11], h[12]});
  writer.SetCompany(data.sSerial, data.sEcfNumber, data.sCnpj, data.sIe);
  writer.Write10();
  writer.Write11();
  for (const stSinDayData& d : data.days) {
    for (const stSinItemRecord& item : d.earlierItems) writer.AddDocument(item);
    // The reduction's 60M and 60A go out before the last coupon's items, which must still precede
    // the day's 60D and 60I.
    writer.Emit60M(d.iDay, d.iFirstCoo, d.iLastCoo, d.iCrz, d.iCro, d.llGrossSales, d.llGrandTotal);
    for (const stSin60AData& t : d.totals) writer.Emit60A(d.iDay, t.sCode, t.llValue);
    for (const stSinItemRecord& item : d.lastItems) writer.AddDocument(item);
    writer.Write60D();
    writer.Write60I();
    writer.Reset60I();
  }
  writer.Emit60R();
  writer.Emit75();
  writer.Write90();
}

}  // namespace norvane::test
