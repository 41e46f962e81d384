/*
 * Builds the SPED block C data of a fiscal-run scenario and sends it to a writer. SpedRecords
 * copies each day into a reduction that owns its coupons and totalisers, and FeedSped walks that
 * tree and makes the writer calls. The order of those calls matters: a day's coupons go before its
 * reduction, and the analytics are cleared before the next day begins. SpedDay is also used by the
 * Sintegra builder.
 */
#include "support/sped_records_builder.h"

#include "frame/day_numbers.h"

namespace norvane::test {

// "20000101" gives 0 and "20000201" gives 31; an earlier date gives a negative number. A text too
// short for its month or day makes substr or stoi throw.
int32_t SpedDay(const std::string& sYmd) {
  return static_cast<int32_t>(llDaysFromCivil(std::stoi(sYmd.substr(0, 4)), std::stoi(sYmd.substr(4, 2)),
                                              std::stoi(sYmd.substr(6, 2))) -
                              llDaysFromCivil(2000, 1, 1));
}

namespace {

// The Sintegra builder holds the same test and the same rescaling in its own unnamed namespace; a
// change to the code format concerns both.
bool bTaxed(const std::string& sCode) { return sCode.size() >= 7 && sCode[2] == 'T'; }

int64_t llThousandths(int64_t llQuantity, int32_t iDecimals) {
  for (int i = iDecimals; i < 3; ++i) llQuantity *= 10;
  for (int i = 3; i < iDecimals; ++i) llQuantity /= 10;
  return llQuantity;
}

stSpedCouponData Coupon(const stRunDay& day, const stRunCoupon& coupon) {
  stSpedCouponData data;
  data.iCoo = coupon.iCoo;
  data.iDay = SpedDay(day.sMovementDate);
  data.llTotal = coupon.llTotal;
  data.sBuyerDocument = coupon.sBuyerDocument;
  data.sBuyerName = coupon.sBuyerName;
  data.bCancelled = coupon.cancel != eRunCancel::kNone;
  for (const stRunItem& item : coupon.items) {
    stSpedItemData d;
    d.sProduct = item.sCode;
    // The sold and the cancelled quantity go separately here, whereas the Sintegra item record
    // carries their difference.
    d.llQuantity = llThousandths(item.llQuantity, item.iQuantityDecimals);
    d.llCancelledQuantity = llThousandths(item.llCancelledQuantity, item.iQuantityDecimals);
    d.sUnit = item.sUnit;
    d.llValue = item.bCancelled ? 0 : item.llNet;
    d.llDiscount = item.discount.llEffective();
    d.llCancelledValue = item.llCancelledValue;
    d.llSurcharge = item.surcharge.llEffective();
    d.iRate = bTaxed(item.sTaxCode) ? std::stoi(item.sTaxCode.substr(3, 4)) : 0;
    d.sDescription = item.sDescription;
    d.sTaxCode = item.sTaxCode;
    data.items.push_back(d);
  }
  return data;
}

}  // namespace

stSpedRunData SpedRecords(const stFiscalRun& run) {
  stSpedRunData data;
  data.sModel = run.ecf.sModel;
  data.sSerial = run.ecf.sSerial;
  data.iEcfNumber = run.ecf.iEcfNumber;
  for (const stRunDay& day : run.days) {
    stSpedReductionData r;
    r.iDay = SpedDay(day.sMovementDate);
    r.iCro = day.iCro;
    r.iCrz = day.iCrz;
    // The reduction takes the day's last COO as its own.
    r.iCoo = day.iLastCoo;
    r.llGrandTotal = day.llGrandTotal;
    r.llGrossSales = day.llGrossSales;
    for (const stRunTotal& t : day.totalisers) {
      // "01T1800" gives totaliser number 1 from its first two digits, not the rate; a name that is
      // not taxed gives 0.
      r.totalisers.push_back({t.sName, t.llValue, bTaxed(t.sName) ? std::stoi(t.sName.substr(0, 2)) : 0});
    }
    for (const stRunDocument& document : day.documents) {
      if (const auto* pCoupon = std::get_if<stRunCoupon>(&document)) r.coupons.push_back(Coupon(day, *pCoupon));
    }
    data.reductions.push_back(r);
  }
  return data;
}

void FeedSped(CSpedWriter& writer, const stSpedRunData& data, bool bC425) {
  writer.WriteC400(data.sModel.c_str(), data.sSerial.c_str(), data.iEcfNumber);
  for (const stSpedReductionData& r : data.reductions) {
    for (const stSpedCouponData& c : r.coupons) {
      writer.StageCoupon(c.iCoo, c.iDay, c.llTotal, c.sBuyerDocument.c_str(), c.sBuyerName.c_str());
      for (const stSpedItemData& i : c.items) {
        writer.StoreDocument(i.sProduct.c_str(), i.llQuantity, i.llCancelledQuantity, i.sUnit.c_str(), i.llValue,
                             i.llDiscount, i.llCancelledValue, i.llSurcharge, i.iRate, i.sDescription.c_str(),
                             i.sTaxCode.c_str());
      }
      // The mark applies to the staged coupon, so it has to come after StageCoupon and before
      // WriteC460.
      if (c.bCancelled) writer.MarkCouponCancelled();
      writer.WriteC460();
    }
    writer.WriteC405(r.iDay, r.iCro, r.iCrz, r.iCoo, r.llGrandTotal, r.llGrossSales);
    writer.WriteC410();
    for (const stSpedTotaliser& t : r.totalisers) writer.AddTotaliser(t.sCode.c_str(), t.llValue, t.iNumber, 0);
    if (bC425) {
      writer.WriteC425();
    } else {
      writer.WriteC420();
    }
    writer.WriteC490();
    // This runs once per reduction, while the month is closed once, after the last one.
    writer.ClearAnalytics();
  }
  writer.FlushMonth();
}

}  // namespace norvane::test
