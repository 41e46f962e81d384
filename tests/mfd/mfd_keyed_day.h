// A generation 3 day whose item texts the dump's text tables give: the fixture of the tests of
// where such a dump's data end.
#pragma once

#include <string>
#include <vector>

#include "support/mfd_dump_builder.h"

namespace norvane::test {

struct stKeyedDay {
  Bytes dump;
  size_t nFirstCoupon = 0;
  size_t nLastCoupon = 0;  // where the last coupon begins
  std::vector<size_t> couponAt;  // where each coupon begins
  size_t nEndWord = 0;     // where the erased word that ends the data stands
};

// One-item coupons on day iDay whose texts the long table gives, and a Z reduction (bZ), ended
// by erased memory and the tables of the layout (the long one alone for '3'); with bTrailer a
// configuration first announces the whole dump's trailer (which is not written). Without bKeyed
// the items carry their texts inline and the tables hold the same texts, named by no item. The Z
// begins at iZSeconds.
inline stKeyedDay KeyedDay3(int iDay, int iCoupons, char cLayout, bool bTrailer, bool bZ = true, bool bKeyed = true,
                            int iZSeconds = 70000) {
  stMfdConfig config;
  config.ucTrailerByte = bTrailer ? 1 : 0;
  CMfdDumpBuilder b(eMfdGeneration::Gen3, config);
  b.Gen3Header(cLayout).EcfIdentification({iDay, 100}).UserIdentification({iDay, 110});
  if (bTrailer || cLayout != '3') b.ConfigurationEvent();
  stKeyedDay d;
  d.nFirstCoupon = b.Size();
  std::vector<stTextEntry> texts;
  for (int i = 0; i < iCoupons; ++i) {
    stMfdItem item;
    item.iKey = bKeyed ? 300 + i : -1;
    item.sDescription = "PRODUTO " + std::to_string(i);
    texts.push_back({static_cast<uint16_t>(300 + i), item.sDescription});
    d.nLastCoupon = b.Size();
    d.couponAt.push_back(b.Size());
    b.BeginCupom({iDay, 30000 + 100 * i}).Item(item).Payment(1, 100);
    b.TextLine("OBRIGADO PELA PREFERENCIA, VOLTE SEMPRE").EndCupom({iDay, 30050 + 100 * i});
  }
  if (bZ) b.ReducaoZ({iDay, iZSeconds}, {iDay, iZSeconds + 1});
  d.nEndWord = b.Size();
  b.EndErased();
  if (bKeyed) {
    b.KeyedTextTables(cLayout == '3');
  } else {
    b.TextTables(texts, {}, cLayout == '3');
  }
  d.dump = b.Data();
  return d;
}

}  // namespace norvane::test
