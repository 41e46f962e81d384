// The Cupom Fiscal of both detail-tape generations on builder dumps: the coupon frame, the items
// with their records against the builder's ledger, item adjustments and cancellations, and the
// items' Sintegra and SPED records at the next coupon, seen through the recording fan-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "mfd/mfd_parser.h"
#include "mirror/mirror_items.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"
#include "writers/regulatory_records.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Calls = std::vector<std::string>;

// Pairs a copy of the record with owned copies of its four texts. Tests read the figures through
// line and the texts through the strings, because line's own text pointers are null once Seen has
// filled this.
struct stSeenItem {
  stMirrorItem line;
  std::string sCode, sDescription, sUnit, sTax;
};

// Keeps the item records whole, besides their lines.
class CItemCapture : public CRecordingMfdFanOut {
 public:
  using CRecordingMfdFanOut::CRecordingMfdFanOut;
  // The base class records the call first, so the call list that Only and Index search stays
  // complete. The capture then adds the record itself for field-by-field checks. The other
  // overrides follow the same two steps, and leaving out the base call would make the event vanish
  // from the order checks.
  void MirrorItem(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override {
    CRecordingMfdFanOut::MirrorItem(iDay, iNumber, iBit, item);
    mirror.push_back(Seen(item));
  }
  // Appends to the same vector as MirrorItem, so a test can index mirror by item position
  // whichever of the two calls the parser made. XmlItem and XmlItemB share xml in the same way.
  void MirrorItemB(int32_t iDay, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override {
    CRecordingMfdFanOut::MirrorItemB(iDay, iNumber, iBit, item);
    mirror.push_back(Seen(item));
  }
  void XmlItem(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override {
    CRecordingMfdFanOut::XmlItem(iDay, iCoo, iNumber, iBit, item);
    xml.push_back(Seen(item));
  }
  void XmlItemB(int32_t iDay, int32_t iCoo, int32_t iNumber, int32_t iBit, const stMirrorItem& item) override {
    CRecordingMfdFanOut::XmlItemB(iDay, iCoo, iNumber, iBit, item);
    xml.push_back(Seen(item));
  }
  void CtpStageItem(int32_t iDay, int32_t iCrz, const stCtpItemRecord& item) override {
    CRecordingMfdFanOut::CtpStageItem(iDay, iCrz, item);
    ctp.push_back(item);
  }
  void PafStageItem(int32_t iDay, int32_t iCrz, const stCtpItemRecord& item) override {
    CRecordingMfdFanOut::PafStageItem(iDay, iCrz, item);
    paf.push_back(item);
  }
  void SinAddDocument(const stSinItemRecord& item) override {
    CRecordingMfdFanOut::SinAddDocument(item);
    sin.push_back(item);
  }
  // Keeps the product code, the amounts, the rate and the tax code. Day, COO, CRZ, unit and
  // description go only to the base class's recorded call.
  void SpedStoreDocument(int32_t iDay, int32_t iCoo, int32_t iCrz, const char* szProduct, int64_t llQuantity,
                         int64_t llCancelledQuantity, const char* szUnit, int64_t llValue, int64_t llDiscount,
                         int64_t llCancelledValue, int64_t llSurcharge, int32_t iRate, const char* szDescription,
                         const char* szTaxCode) override {
    CRecordingMfdFanOut::SpedStoreDocument(iDay, iCoo, iCrz, szProduct, llQuantity, llCancelledQuantity, szUnit,
                                           llValue, llDiscount, llCancelledValue, llSurcharge, iRate,
                                           szDescription, szTaxCode);
    // Positional initialisation: the order here must follow the member order of stSped. Six
    // neighbouring values are int64_t, so two swapped ones would still compile and show up only as
    // wrong figures in the SPED checks.
    sped.push_back({szProduct, llQuantity, llCancelledQuantity, llValue, llDiscount, llCancelledValue, llSurcharge,
                    iRate, szTaxCode});
  }

  struct stSped {
    std::string sCode;
    int64_t llQuantity, llCancelledQuantity, llValue, llDiscount, llCancelled, llSurcharge;
    int32_t iRate;
    std::string sTax;
  };
  std::vector<stSeenItem> mirror, xml;
  std::vector<stCtpItemRecord> ctp, paf;
  std::vector<stSinItemRecord> sin;
  std::vector<stSped> sped;

 private:
  // The texts are copied into strings while the call is still running, so the checks after the run
  // don't depend on how long the parser keeps its buffers. All four pointers must be non-null
  // here, since a std::string can't be built from a null pointer.
  static stSeenItem Seen(const stMirrorItem& item) {
    stSeenItem s{item, item.szCode, item.szDescription, item.szUnit, item.szTaxCode};
    // Clears the copied pointers so that no test can read through them after the call. A check
    // that uses line.szCode instead of sCode meets a null at once, not text that may have been
    // overwritten by a later item.
    s.line.szCode = s.line.szDescription = s.line.szUnit = s.line.szTaxCode = nullptr;
    return s;
  }
};

constexpr int kDay = 2;  // the stamps carry the movement date (0) plus a day offset

class MfdCupomTest : public ::testing::Test {
 protected:
  // Fixes the clock at 5 March 2024, 09:07:03, so anything that takes its name or stamp from local
  // time is the same in each run. The folder has to exist before Run writes the dump into it.
  MfdCupomTest() {
    m_env.SetLocalTime(2024, 3, 5, 9, 7, 3);
    MakeFolders(m_env.Host("\\dumps"));
  }

  // Runs the dump through a parser configured as the builder's default configuration. The
  // builders stop behind the last document; a dump ends its data with an end word (and a dump of
  // table layout "3" its long table's length behind it: zeros, no text).
  stMfdRunStatus Run(eMfdGeneration eGen, const Bytes& dump, int iQuantityDecimals = 3, bool bRounding = false) {
    // Six zero bytes go behind the builder's data unless the test cleared m_bEndWord. Tests that
    // put text tables at the end clear it, because the zeros would otherwise stand behind the
    // tables instead of behind the documents.
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), m_bEndWord ? dump + Bytes(6, '\0') : dump);
    // Each run gets a new fan-out, so the captured vectors and the call list start empty. Tests
    // that loop over generations or cases rely on this: their sizes and indexes count the latest
    // run alone. Anything needed from an earlier run must be read before Run is called again.
    m_fanOut = std::make_unique<CItemCapture>(CRecordingMfdFanOut::kCheck,
                                              eGen == eMfdGeneration::Default ? 1000 : 1001);
    m_fanOut->m_bExtended = m_iExtended;
    // The parser lives only inside this function, while the fan-out it writes to is a member and
    // outlives it. That is why the totals are copied into members further down: after the return
    // there is no parser left to ask.
    std::unique_ptr<CMfdParserCore> pParser;
    if (eGen == eMfdGeneration::Default) {
      pParser = std::make_unique<CMfdParser>(m_fanOut.get());
    } else {
      pParser = std::make_unique<CMfdParser3>(m_fanOut.get());
    }
    stMfdAccounts& acc = pParser->Accounts();
    // The number the tests expect in a tax code follows the code's letter, not the slot it sits
    // in. Sc is in slot 2 and Sb in slot 3, yet the expected texts are 23S0500 and 22S0300; Ta and
    // Tb give 01T1800 and 02T1200. Rates are in hundredths of a percent, so 1800 is 18,00 %.
    const struct { const char* szCode; int iRate; } kRates[] = {{"Ta", m_iRateA}, {"Tb", 1200}, {"Sc", 500}, {"Sb", 300}};
    for (int i = 0; i < 4; ++i) {
      SetSlot(acc.aTax[i].szCode, kRates[i].szCode);
      acc.aTax[i].iRate = kRates[i].iRate;
    }
    // This must match the decimals the builder wrote with. A test that changes the builder's
    // Config() has to pass the same value to Run, as the two-decimal test does with 2 on both
    // sides; the rounding flag is paired in the same way.
    pParser->Identification().iQuantityDecimals = iQuantityDecimals;
    pParser->Identification().iPriceDecimals = 2;
    SetSlot(pParser->Identification().szSerial, "KO000000000000000001");
    pParser->SetupBlock().iItemCalculation = bRounding ? 1 : 0;
    stMfdRunStatus status = pParser->ParseFile("\\dumps\\mfd.bin", 1);
    m_llGt = pParser->Identification().llGrandTotal;
    m_gross = pParser->llDayTotal(eMfdDayTotal::kGrossSales);
    m_icmsCancel = pParser->llDayTotal(eMfdDayTotal::kIcmsCancel);
    m_icmsDiscount = pParser->llDayTotal(eMfdDayTotal::kIcmsDiscount);
    // Slot 0 is Ta, so m_rateTotal follows that one rate only. Tests that expect 0 here are
    // checking that a cancellation took the item's value back out of its rate.
    m_rateTotal = pParser->Accounts().aTax[0].llTotal;
    return status;
  }

  // The calls whose line begins with one of the names, in order.
  Calls Only(std::initializer_list<const char*> names) const {
    Calls out;
    for (const std::string& s : m_fanOut->Calls()) {
      for (const char* szName : names) {
        // The opening parenthesis is part of the prefix, so a name matches only as a whole.
        // Without it MirrorItemCancel would also collect MirrorItemCancelB, and CtpStageCoupon
        // would collect CtpStageCouponExt.
        if (s.rfind(std::string(szName) + "(", 0) == 0) out.push_back(s);
      }
    }
    return out;
  }
  // Gives the position of the first call that starts with the prefix, or the number of calls when
  // there is none. An absent call therefore ranks behind every recorded one in a comparison.
  size_t Index(const std::string& sPrefix) const {
    const Calls& calls = m_fanOut->Calls();
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].rfind(sPrefix, 0) == 0) return i;
    }
    return calls.size();
  }

  CFakeEnv m_env;
  // Must stay declared after m_env. Members are built in declaration order and destroyed in
  // reverse, so the scope takes the address of a finished environment and is gone before that
  // environment is.
  CScopedEnv m_scope{&m_env};
  std::unique_ptr<CItemCapture> m_fanOut;
  int m_iExtended = 0;  // the Ato COTEPE writer's later layout
  bool m_bEndWord = true;  // false: the test wrote the dump's end and what follows it
  int m_iRateA = 1800;  // the configuration's rate of "Ta"
  int64_t m_llGt = 0, m_gross = 0, m_icmsCancel = 0, m_icmsDiscount = 0, m_rateTotal = 0;
};

// Items over every template family, code form, tax form, unit and layout mark.
std::vector<stMfdItem> AllItemForms() {
  std::vector<stMfdItem> items;
  const char* kTaxes[] = {"Ta", "Tb", "Sc", "F1", "I1", "N1", "FS1", "IS1", "NS1"};
  int i = 0;
  // Sets tax, text, layout and code form from the running index. The two loops below make 10 + 8 =
  // 18 items, so each of the nine taxes occurs twice, nine positions apart. The distance is odd,
  // which gives each tax both a one-line and a two-line item. It is also a multiple of three, so
  // both items of a tax share code form and unit.
  auto add = [&](stMfdItem item) {
    item.sTax = kTaxes[i % 9];
    item.sDescription = "ITEM " + std::to_string(i);
    item.bOneLine = i % 2 == 0;
    item.sUnit = i % 3 == 0 ? "" : (i % 3 == 1 ? "UN" : "KG");
    // Examples by index: item 0 gets P1000, item 1 gets 12346, item 2 gets 78912345612. The letter
    // keeps the first kind out of the packed forms, which hold digits only, and the third kind
    // starts with the 789 that its form implies.
    switch (i % 3) {
      case 0: item.eForm = eCodeForm::Plain; item.sCode = "P" + std::to_string(1000 + i); break;
      case 1: item.eForm = eCodeForm::Packed; item.sCode = std::to_string(12345 + i); break;
      default: item.eForm = eCodeForm::Packed789; item.sCode = "789123456" + std::to_string(10 + i); break;
    }
    items.push_back(item);
    ++i;
  };
  // The price of 99 fits in one byte, so the same value can be written at all five widths and only
  // the width changes. Quantities are in thousandths: 1 and 20 units are 1000 and 20000, giving
  // nets of 99 and 1980.
  for (int iPriceBytes = 1; iPriceBytes <= 5; ++iPriceBytes) {
    for (int64_t llUnits : {1, 20}) {
      stMfdItem item;
      item.llUnitPrice = 99;
      item.iPriceBytes = iPriceBytes;
      item.llQuantity = llUnits * 1000;
      add(item);
    }
  }
  for (int iQuantityBytes = 1; iQuantityBytes <= 4; ++iQuantityBytes) {
    for (int iPriceBytes : {1, 5}) {
      stMfdItem item;
      // 123456789012 is beyond 32 bits but below 2 to the 40th, so it needs all five price bytes,
      // and a reader that narrowed the price to 32 bits would fail here. 250 is the counterpart
      // that fits the single byte.
      item.llUnitPrice = iPriceBytes == 5 ? 123456789012LL : 250;
      item.iPriceBytes = iPriceBytes;
      item.llQuantity = 1500;
      item.iQuantityBytes = iQuantityBytes;
      add(item);
    }
  }
  return items;
}

// Expected tax text of the Ctp and Paf item records: two-digit number, T or S, four-digit rate.
// Fixed symbols such as F1 or IS1 pass through unchanged. The rates repeat those set in Run, so a
// change there has to be made here too.
std::string TaxText(const std::string& sTax) {
  if (sTax == "Ta") return "01T1800";
  if (sTax == "Tb") return "02T1200";
  if (sTax == "Sc") return "23S0500";
  return sTax;
}

// Expected Sintegra code. An ICMS rate becomes its four digits. An S in first or second place
// means ISSQN, so Sc, FS1, IS1 and NS1 all become ISS. What remains is cut to its letter, F1
// becoming F. The ISS test has to come before that cut, or FS1 would end up as F.
std::string SinTax(const std::string& sTax) {
  if (sTax == "Ta") return "1800";
  if (sTax == "Tb") return "1200";
  if (sTax[0] == 'S' || sTax[1] == 'S') return "ISS";
  return sTax.substr(0, 1);
}

// One coupon holds all 18 item forms, and each output is compared item by item with what the
// builder noted in its ledger while writing. Sizes are asserted before the loop, since the loop
// indexes six vectors with one counter.
TEST_F(MfdCupomTest, ItemRecordsOfBothGenerationsMatchTheLedger) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    SCOPED_TRACE(eGen == eMfdGeneration::Default ? "default" : "generation 3");
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    CMfdDumpBuilder b(eGen);
    if (bGen3) b.Gen3Header('3');
    b.BeginCupom({kDay, 30000});
    for (const stMfdItem& item : AllItemForms()) b.Item(item);
    // The second, empty coupon is needed: items are handed to Sintegra and SPED when the next
    // coupon starts. Without it sin and sped would stay empty and the size checks would stop the
    // test.
    b.EndCupom({kDay, 30100}).BeginCupom({kDay, 30200}).EndCupom({kDay, 30300}).EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    const std::vector<stLedgerItem>& items = b.Ledger().documents.at(0).items;
    ASSERT_EQ(m_fanOut->mirror.size(), items.size());
    ASSERT_EQ(m_fanOut->xml.size(), items.size());
    ASSERT_EQ(m_fanOut->ctp.size(), items.size());
    ASSERT_EQ(m_fanOut->paf.size(), items.size());
    ASSERT_EQ(m_fanOut->sin.size(), items.size());
    ASSERT_EQ(m_fanOut->sped.size(), items.size());
    int64_t llSum = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      const stLedgerItem& want = items[i];
      SCOPED_TRACE("item " + std::to_string(want.iNumber) + " " + want.sTax);
      const stSeenItem& m = m_fanOut->mirror[i];
      EXPECT_EQ(m.line.iLineForm, AllItemForms()[i].bOneLine ? 1 : 2);
      EXPECT_EQ(m.line.iItem, want.iNumber);
      EXPECT_EQ(m.sCode, want.sCode);
      // The mirror is expected to hold the text in code page 850, while the Ctp, Paf and Sintegra
      // records below are compared with the ledger's text directly.
      EXPECT_EQ(m.sDescription, MfdCp850(want.sDescription));
      // Generation 3's ledger keeps thousandths; the record passes the quantity of its decimals.
      EXPECT_EQ(m.line.llQuantity, want.llQuantity);
      EXPECT_EQ(m.line.iQuantityDecimals, want.iQuantityDecimals);
      EXPECT_EQ(m.sUnit, want.sUnit);
      EXPECT_EQ(m.line.llPrice, want.llUnitPrice);
      EXPECT_EQ(m.line.iPriceDecimals, want.iPriceDecimals);
      EXPECT_EQ(m.sTax, want.sTax);
      EXPECT_EQ(m.line.llTotal, want.llNet);
      // The XML item carries the printed legend with a decimal comma in place of the code: Ta with
      // rate 1800 reads T18,00 and Sc with 500 reads S05,00. Fixed symbols stay as they are.
      const std::string sLegend = want.sTax == "Ta" ? "T18,00" : want.sTax == "Tb" ? "T12,00"
                                  : want.sTax == "Sc" ? "S05,00" : want.sTax;
      EXPECT_EQ(m_fanOut->xml[i].sTax, sLegend);
      for (const stCtpItemRecord* r : {&m_fanOut->ctp[i], &m_fanOut->paf[i]}) {
        EXPECT_EQ(std::string(r->szItemNumber), std::to_string(want.iNumber));
        EXPECT_EQ(std::string(r->szProductCode), want.sCode);
        EXPECT_EQ(std::string(r->szDescription), want.sDescription);  // translated
        EXPECT_EQ(r->llQuantity, want.llQuantity);
        EXPECT_EQ(r->llNetTotal, want.llNet);
        EXPECT_EQ(std::string(r->szTaxCode), TaxText(want.sTax));
        EXPECT_EQ(r->cCancel, 'N');
        EXPECT_EQ(r->cRounding, 'T');
        EXPECT_EQ(r->cQuantityDecimals, '3');
      }
      EXPECT_EQ(std::string(m_fanOut->ctp[i].szCancelledSurcharge), "        ");
      const stSinItemRecord& s = m_fanOut->sin[i];
      EXPECT_EQ(s.iSequence, want.iNumber);
      EXPECT_EQ(s.llQuantity, want.llQuantity);
      EXPECT_EQ(s.llValue, want.llNet);
      EXPECT_EQ(std::string(s.szTaxCode), SinTax(want.sTax));
      // The tax is net times rate over 10000, cut and not rounded. The first item is Ta with a net
      // of 99: 99 x 1800 / 10000 = 17,82, so 17. The second is Tb with 1980: 1980 x 1200 / 10000 =
      // 237,6, so 237. ISSQN and the fixed symbols carry no ICMS.
      EXPECT_EQ(s.llIcms, want.sTax == "Ta" ? want.llNet * 1800 / 10000 : want.sTax == "Tb" ? want.llNet * 1200 / 10000 : 0);
      EXPECT_EQ(std::string(s.szDescription), want.sDescription);
      const CItemCapture::stSped& p = m_fanOut->sped[i];
      EXPECT_EQ(p.llQuantity, want.llQuantity);
      EXPECT_EQ(p.llValue, want.llNet);
      // SPED differs from the Ctp text for ISSQN: Sc, FS1, IS1 and NS1 are all written as ISS. The
      // rate beside it is then 0, even though Sc is configured with 500.
      EXPECT_EQ(p.sTax, want.sTax == "Ta" ? "01T1800" : want.sTax == "Tb" ? "02T1200"
                        : SinTax(want.sTax) == "ISS" ? "ISS" : want.sTax.substr(0, 1) + "1");
      EXPECT_EQ(p.iRate, want.sTax == "Ta" ? 1800 : want.sTax == "Tb" ? 1200 : 0);
      llSum += want.llNet;
    }
    // No item is cancelled or discounted here, so the grand total and the day's gross sales must
    // both equal the plain sum of the nets. This also shows that both counters begin the run at
    // zero.
    EXPECT_EQ(m_llGt, llSum);
    EXPECT_EQ(m_gross, llSum);
    // Sintegra carries the CRZ of the day (generation 3: one less).
    EXPECT_EQ(m_fanOut->sin[0].iCrz, bGen3 ? 0 : 1);
  }
}

// Both sides are set to two decimals, so 250 means 2,50 units and the total is 250 x 1000 / 100 =
// 2500. The mirror gets the quantity as stored, with its decimals beside it. Sintegra and SPED get
// it times ten, 2500 thousandths; that this equals the total in cents is a coincidence of the
// chosen price.
TEST_F(MfdCupomTest, DefaultTwoDecimalQuantitiesReachSintegraAndSpedInThousandths) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.Config().iQuantityDecimals = 2;
  stMfdItem item;
  item.llQuantity = 250;  // 2.50
  item.llUnitPrice = 1000;
  b.BeginCupom({kDay, 30000}).Item(item).EndCupom({kDay, 30100}).BeginCupom({kDay, 30200}).EndCupom({kDay, 30300});
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data(), 2).eResult, eMfdRunResult::kCompleted);
  ASSERT_EQ(m_fanOut->mirror.size(), 1u);
  EXPECT_EQ(m_fanOut->mirror[0].line.llQuantity, 250);
  EXPECT_EQ(m_fanOut->mirror[0].line.iQuantityDecimals, 2);
  EXPECT_EQ(m_fanOut->mirror[0].line.llTotal, 2500);
  EXPECT_EQ(m_fanOut->ctp[0].cQuantityDecimals, '2');
  ASSERT_EQ(m_fanOut->sin.size(), 1u);
  EXPECT_EQ(m_fanOut->sin[0].llQuantity, 2500);
  EXPECT_EQ(m_fanOut->sped[0].llQuantity, 2500);
}

// There is one coupon and no second one, so nothing triggers the handover: the mirror has the
// item, while Sintegra and SPED get nothing even when the run completes.
TEST_F(MfdCupomTest, ItemsReachSintegraAndSpedOnlyAtTheNextCoupon) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.BeginCupom({kDay, 30000}).Item({}).EndCupom({kDay, 30100}).EndKO();
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(m_fanOut->mirror.size(), 1u);
  EXPECT_TRUE(m_fanOut->sin.empty());
  EXPECT_TRUE(m_fanOut->sped.empty());
  // The coupon's staged records go out with the closing flushes.
  EXPECT_LT(Index("CtpStageCoupon("), Index("CtpFlushVoucher("));
}

TEST_F(MfdCupomTest, StartFlushesThePreviousCouponBeforeItsItemsAndC460) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.BeginCupom({kDay, 30000}).Item({}).EndCupom({kDay, 30100}).BeginCupom({kDay, 30200}).EndCupom({kDay, 30300});
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
  const Calls order = Only({"CtpFlushCoupon", "CtpFlushItems", "CtpFlushPayments", "PafFlushCoupon", "PafFlushItems",
                            "PafFlushPayments", "SinAddDocument", "SpedStoreDocument", "SpedC460", "MirrorDocHeader"});
  ASSERT_GE(order.size(), 11u);
  // Drops the arguments, so the test fixes the order of the calls and leaves their contents to
  // other tests.
  const Calls names = [&] {
    Calls out;
    for (const std::string& s : order) out.push_back(s.substr(0, s.find('(')));
    return out;
  }();
  // The first coupon's start already runs the six flushes, though nothing has been staged yet, and
  // has no items to store before C460. The second start flushes, then stores the first coupon's
  // single item, then sends C460. If the items were stored before the flushes or after C460, the
  // sequence would differ.
  const Calls want = {"CtpFlushCoupon", "CtpFlushItems", "CtpFlushPayments", "PafFlushCoupon", "PafFlushItems",
                      "PafFlushPayments", "SpedC460",    "MirrorDocHeader",  "CtpFlushCoupon", "CtpFlushItems",
                      "CtpFlushPayments", "PafFlushCoupon", "PafFlushItems", "PafFlushPayments", "SinAddDocument",
                      "SpedStoreDocument", "SpedC460"};
  EXPECT_EQ(Calls(names.begin(), names.begin() + static_cast<long>(want.size())), want);
}

TEST_F(MfdCupomTest, ImpliedQuantityTemplateSellsOneUnit) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  // This template carries a price but no quantity field, so the parser has to supply one unit,
  // 1000 thousandths. In the raw head 0x61 is the letter of Ta, and the 0x1B right behind the tax
  // ends a plain code without characters, hence the empty code below.
  b.BeginCupom({kDay, 30000}).Template(575).Raw("\x12\x61\x01\x1B").Text("X").Le(199, 1);
  b.EndCupom({kDay, 30100});
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
  ASSERT_EQ(m_fanOut->mirror.size(), 1u);
  EXPECT_EQ(m_fanOut->mirror[0].line.llQuantity, 1000);
  EXPECT_EQ(m_fanOut->mirror[0].line.llPrice, 199);
  EXPECT_EQ(m_fanOut->mirror[0].line.llTotal, 199);  // 199 x 100 / 100
  EXPECT_EQ(m_fanOut->mirror[0].sCode, "");
}

TEST_F(MfdCupomTest, QuantityTemplatesReadTheirWidths) {
  struct stCase {
    int iTemplate;
    Bytes price, quantity;
    int64_t llPrice, llQuantity;
  };
  // Template 655 has one byte each for price and quantity; 766 has five and four. The wide values
  // use a different number in each byte, so reading them in the wrong order, at the wrong width or
  // one position off gives another figure and can't pass by chance.
  for (const stCase& c : {stCase{655, MfdLe(7, 1), MfdLe(3, 1), 7, 3},
                          stCase{766, MfdLe(0x0102030405LL, 5), MfdLe(0x01020304, 4), 0x0102030405LL, 0x01020304}}) {
    SCOPED_TRACE(c.iTemplate);
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.BeginCupom({kDay, 30000}).Template(static_cast<uint16_t>(c.iTemplate)).Raw("\x12\x61\x01\x1B").Text("X");
    b.Raw(c.price).Raw(c.quantity).EndCupom({kDay, 30100});
    ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
    ASSERT_EQ(m_fanOut->mirror.size(), 1u);
    EXPECT_EQ(m_fanOut->mirror[0].line.llPrice, c.llPrice);
    EXPECT_EQ(m_fanOut->mirror[0].line.llQuantity, c.llQuantity);
  }
}

TEST_F(MfdCupomTest, CodesAndTaxLettersDecode) {
  struct stCase {
    Bytes block;  // flags, tax, [unit], code
    const char* szCode;
    const char* szTax;
    const char* szTaxText;
  };
  // In these rows flag 0x02 goes with a tax letter followed by 0x01, and 0x01 with a one-byte
  // fixed code. 0x08 marks a packed code, 0x10 a plain one, and neither means packed with 789 in
  // front. Packed bytes hold two digits inverted: 0xED inverted is 0x12, so 12. 0x1C announces a
  // single last digit, so ED 1C 0B gives 12 and then 4.
  const stCase kCases[] = {
      // Prefixed packed digits: the byte after them is skipped, and one more 0x1B.
      {Bytes("\x02\x61\x01\xEF\xCD\xAB\x89\x67\x1B\x1B", 10), "7891032547698", "Ta", "01T1800"},
      {Bytes("\x0A\x42\x01\xED\x1C\x0B\x1B", 7), "124", "Sb", "22S0300"},
      // A packed code of seven bytes fills the code's 14 digits; a plain code its 14 characters.
      {Bytes("\x09\x21") + Bytes(7, '\xED') + "\x1B", "12121212121212", "F1", "F1"},
      {Bytes("\x11\x40") + "ABCDEFGHIJKLMN\x1B", "ABCDEFGHIJKLMN", "I1", "I1"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szCode);
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.BeginCupom({kDay, 30000}).Template(575).Raw(c.block).Text("X").Le(100, 1).EndCupom({kDay, 30100});
    ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
    ASSERT_EQ(m_fanOut->mirror.size(), 1u);
    EXPECT_EQ(m_fanOut->mirror[0].sCode, c.szCode);
    EXPECT_EQ(m_fanOut->mirror[0].sTax, c.szTax);
    EXPECT_EQ(m_fanOut->mirror[0].sDescription, "X");
    EXPECT_EQ(std::string(m_fanOut->ctp[0].szTaxCode), c.szTaxText);
  }
}

// An item's head whose field holds what no printer writes fails the coupon where it stands, in
// the default generation and generation 3's inline block alike: the bytes a loss or an insertion
// shifts into the tax, unit and code would otherwise read whole with other figures.
TEST_F(MfdCupomTest, AnItemHeadOutsideItsDomainsFailsTheCoupon) {
  struct stCase {
    const char* szName;
    Bytes block;  // flags, tax, [unit], code
  };
  // The explicit lengths matter: built from a bare literal, a string would end at its first zero
  // byte. Packed bytes are inverted before reading, so 0xE5 becomes 0x1A and 0x5D becomes 0xA2,
  // each with a digit of ten. The two rows with flags 0x89 carry three unit bytes between tax and
  // code. Seven packed bytes already fill 14 digits, so 0x1C 0x0E adds a fifteenth.
  const stCase kCases[] = {
      {"a tax letter 0x00", Bytes("\x02\x00\x01\xED\x1B\x1B", 6)},
      {"FF as the tax letter", Bytes("\x02\xFF\x01\xED\x1B\x1B", 6)},
      {"a fixed code no table names", Bytes("\x09\x22\xED\x1B", 4)},
      {"a packed digit above 9", Bytes("\x09\x21\xE5\x1B", 4)},
      {"a prefixed packed digit above 9", Bytes("\x02\x61\x01\xEF\x5D\x1B\x1B", 7)},
      {"a unit byte below a blank", Bytes("\x89\x21U\x01N\xED\x1B", 7)},
      {"a unit's byte behind its zero", Bytes("\x89\x21U\0N\xED\x1B", 7)},
      {"a plain code of 15 characters", Bytes("\x11\x40") + "ABCDEFGHIJKLMNO\x1B"},
      {"a packed code of 15 digits", Bytes("\x09\x21") + Bytes(7, '\xED') + "\x1C\x0E\x1B"},
      {"a plain code with no end", Bytes("\x11\x40") + "ABC"},
  };
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    for (const stCase& c : kCases) {
      SCOPED_TRACE(c.szName);
      CMfdDumpBuilder b(eGen);
      b.BeginCupom({kDay, 30000});
      if (eGen == eMfdGeneration::Gen3) {
        // Generation 3 has a two-byte text key where the default generation starts the item's
        // head. 0xFFFF there says that the head follows inline, so the same bad block can be tried
        // in both generations.
        b.Template(575).Le(0xFFFF, 2).Raw(c.block).Text("X").Le(100, 1).EndCupom({kDay, 30100});
      } else {
        b.Template(575).Raw(c.block).Text("X").Le(100, 1).EndCupom({kDay, 30100});
      }
      EXPECT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kUnreadableTemplate);
      // The refusal has to come before the item is sent: an item passed on first and rejected
      // later would already stand in the mirror.
      EXPECT_TRUE(m_fanOut->mirror.empty());
    }
  }
}

// No printer takes more from an item than it holds: a discount above its net, a part of its
// quantity worth more than is left of it, a surcharge given back after a discount took its net
// below it, a subtotal discount above what it falls on. Each would leave an item's net or the
// coupon's below zero, which no file can carry (a field without a sign holds zeros), so the coupon
// fails where the record stands.
TEST_F(MfdCupomTest, ARecordThatWouldTakeAnItemBelowZeroFailsTheCoupon) {
  struct stCase {
    const char* szName;
    std::function<void(CMfdDumpBuilder&)> write;  // behind an item of 10,00 (one unit)
  };
  // The item is worth 1000. A percentage of 10100 is 101,00 %, so 1010. After a discount of 900
  // only 100 is left, while half a unit is worth 500. In the surcharge case 1000 + 500 - 1400
  // leaves 100, and giving back the 500 would reach -400. The subtotal cases repeat the first two
  // limits on the coupon's sum.
  const stCase kCases[] = {
      {"a discount above the item's net", [](CMfdDumpBuilder& b) { b.ItemAdjustment(false, false, 1001); }},
      {"a discount of more than 100 %", [](CMfdDumpBuilder& b) { b.ItemAdjustment(false, true, 10100); }},
      {"a part worth more than the discount left",
       [](CMfdDumpBuilder& b) { b.ItemAdjustment(false, false, 900).CancelItemPart(1, 500); }},
      {"a surcharge given back below zero", [](CMfdDumpBuilder& b) {
         b.ItemAdjustment(true, false, 500).ItemAdjustment(false, false, 1400).CancelItemAdjustment(true, 1);
       }},
      {"a subtotal discount above the subtotal", [](CMfdDumpBuilder& b) { b.SubtotalAdjustment(false, false, 1001); }},
      {"a subtotal discount of more than 100 %", [](CMfdDumpBuilder& b) { b.SubtotalAdjustment(false, true, 10100); }},
  };
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    for (const stCase& c : kCases) {
      SCOPED_TRACE(std::string(c.szName) + (eGen == eMfdGeneration::Gen3 ? ", generation 3" : ""));
      stMfdItem item;
      item.llUnitPrice = 1000;
      CMfdDumpBuilder b(eGen);
      // The user identification gives the decimals a partial cancellation is priced at.
      b.UserIdentification({kDay, 110}).BeginCupom({kDay, 30000}).Item(item);
      c.write(b);
      b.Payment(1, 1000).EndCupom({kDay, 30100});
      EXPECT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kUnreadableTemplate);
      EXPECT_TRUE(Only({"MirrorDocFooter"}).empty());
    }
    // What the item holds, taken whole, reads.
    stMfdItem item;
    item.llUnitPrice = 1000;
    CMfdDumpBuilder b(eGen);
    b.UserIdentification({kDay, 110}).BeginCupom({kDay, 30000}).Item(item).ItemAdjustment(false, false, 400);
    // The limit itself is allowed. After the discount of 400 the item holds 600, and 600
    // thousandths of a unit at 1000 are worth exactly 600, so the net falls to 0 and the coupon
    // still reads.
    b.CancelItemPart(1, 600);
    b.Payment(1, 1000).EndCupom({kDay, 30100});
    EXPECT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
  }
  // Without discounts on ISSQN, the default generation spreads a subtotal discount over the ICMS
  // items alone: one above them would take them below zero.
  for (const int64_t llDiscount : {int64_t{1000}, int64_t{1001}}) {
    SCOPED_TRACE(llDiscount);
    stMfdItem icms, iss;
    icms.llUnitPrice = 1000;
    iss.sTax = "Sc";
    iss.llUnitPrice = 5000;
    CMfdDumpBuilder b(eMfdGeneration::Default);
    // The coupon is worth 6000, so both discounts are far below its total. Only the ICMS item's
    // 1000 counts as the limit: 1000 takes it to 0 and reads, 1001 would take it to -1 and fails.
    b.BeginCupom({kDay, 30000}).Item(icms).Item(iss).SubtotalAdjustment(false, false, llDiscount);
    b.Payment(1, 6000).EndCupom({kDay, 30100});
    EXPECT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult,
              llDiscount > 1000 ? eMfdRunResult::kUnreadableTemplate : eMfdRunResult::kCompleted);
  }
}

TEST_F(MfdCupomTest, PercentageDiscountTruncatesAndItsCancellationComesBeforeTheItemCancellation) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  stMfdItem item;
  item.llUnitPrice = 1999;
  // The discount is 10,00 % of 1999 = 199,9, cut to 199, which leaves a net of 1800. Cancelling
  // the item first gives the discount back, then cancels the full value: 1800 + 199 = 1999 is
  // booked as cancelled, and the day's discount returns to 0.
  b.BeginCupom({kDay, 30000}).Item(item).ItemAdjustment(false, true, 1000).CancelItem(1, 0).EndCupom({kDay, 30100});
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
  const Calls got = Only({"MirrorItemDiscount", "MirrorItemDiscountCancel", "MirrorItemCancel", "CtpItemDiscount",
                          "CtpItemCancel"});
  const Calls want = {"MirrorItemDiscount(0, 1, 1, 1, 1000, 199)", "CtpItemDiscount(0, 1, 199, 1)",
                      "MirrorItemDiscountCancel(0, 1, 1, 1, 199)",
                      "MirrorItemCancel(0, 1, 1, {1, 0, \"\", 0, 2, \"\", 0, 2, \"\", 0, 1999})",
                      "CtpItemCancel('S', 0, 0, 1)"};
  EXPECT_EQ(got, want);
  EXPECT_EQ(m_icmsCancel, 1999);  // t + d
  EXPECT_EQ(m_icmsDiscount, 0);
  EXPECT_EQ(m_rateTotal, 0);
}

TEST_F(MfdCupomTest, PartialCancellationShowsTheCodeOnlyAfterACancellationByNumber) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  stMfdItem first;
  first.sCode = "A1";
  first.llQuantity = 3000;
  stMfdItem second;
  second.sCode = "B2";
  second.llQuantity = 3000;
  // Each item is 3 units at 100, so 300. The middle cancellation names item 1 by its number; the
  // partial cancellations around it are identical, so any difference between their records comes
  // from that one step. Each part is worth 1000 x 100 / 1000 = 100.
  b.BeginCupom({kDay, 30000}).Item(first).Item(second).CancelItemPart(2, 1000).CancelItem(1, 1);
  b.CancelItemPart(2, 1000).EndCupom({kDay, 30100}).BeginCupom({kDay, 30200}).EndCupom({kDay, 30300});
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
  const Calls got = Only({"MirrorItemCancel", "CtpItemCancel"});
  // The third field in the braces is the code: empty in the first partial record, B2 in the last.
  // This is state that the parser carries within the coupon, so reordering the builder calls above
  // changes the expected text.
  const Calls want = {"MirrorItemCancel(0, 1, 1, {2, 1, \"\", 1000, 3, \"\", 100, 2, \"Ta\", 0, 100})",
                      "CtpItemCancel('P', 1000, 100, 2)",
                      "MirrorItemCancel(0, 1, 1, {1, 0, \"\", 0, 2, \"\", 0, 2, \"\", 0, 300})",
                      "CtpItemCancel('S', 0, 0, 1)",
                      "MirrorItemCancel(0, 1, 1, {2, 1, \"B2\", 1000, 3, \"\", 100, 2, \"Ta\", 0, 100})",
                      "CtpItemCancel('P', 1000, 100, 2)"};
  EXPECT_EQ(got, want);
  // At the next coupon: the cancelled item as "CANC" with its full value, and its quantity in
  // SPED's cancelled position; the partly cancelled one with its cancelled quantity.
  ASSERT_EQ(m_fanOut->sin.size(), 2u);
  EXPECT_EQ(std::string(m_fanOut->sin[0].szTaxCode), "CANC");
  EXPECT_EQ(m_fanOut->sin[0].llValue, 300);
  // SPED and Sintegra treat the cancelled item differently: SPED shows a value of 0 and moves the
  // 3000 to the cancelled quantity, Sintegra keeps the value of 300 under CANC. Item 2 lost two
  // parts of 100, which leaves 100 and one unit.
  EXPECT_EQ(m_fanOut->sped[0].llCancelledQuantity, 3000);
  EXPECT_EQ(m_fanOut->sped[0].llValue, 0);
  EXPECT_EQ(m_fanOut->sin[1].llValue, 100);
  EXPECT_EQ(m_fanOut->sin[1].llCancelledValue, 200);
  EXPECT_EQ(m_fanOut->sped[1].llQuantity, 1000);
  EXPECT_EQ(m_fanOut->sped[1].llCancelledQuantity, 2000);
  EXPECT_EQ(m_fanOut->sped[1].llCancelled, 200);
}

TEST_F(MfdCupomTest, ItemAdjustmentsAndTheirCancellationsBookLikeTheLedger) {
  // The default generation cancels on the last item; generation 3 names the item.
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    SCOPED_TRACE(bGen3 ? "generation 3" : "default");
    CMfdDumpBuilder b(eGen);
    stMfdItem a, c;
    a.llUnitPrice = 1000;
    c.llUnitPrice = 2000;
    c.sTax = "Sc";
    b.BeginCupom({kDay, 30000}).Item(a).ItemAdjustment(true, false, 50);
    // The position matters: the default generation's record applies to the last item sold, so the
    // surcharge on the first item has to be cancelled before the second is written. Generation 3
    // names item 1 and can do it afterwards, which also changes the order of the expected calls.
    if (!bGen3) b.CancelItemAdjustment(true);
    b.Item(c).ItemAdjustment(false, false, 70).CancelItemAdjustment(false, 2);
    if (bGen3) b.CancelItemAdjustment(true, 1);
    b.EndCupom({kDay, 30100}).BeginCupom({kDay, 30200}).EndCupom({kDay, 30300});
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    const std::vector<stLedgerItem>& items = b.Ledger().documents.at(0).items;
    ASSERT_EQ(m_fanOut->sin.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(m_fanOut->sin[i].llValue, items[i].llNet);
      EXPECT_EQ(m_fanOut->sin[i].llDiscount, items[i].llDiscount);
      EXPECT_EQ(m_fanOut->sped[i].llSurcharge, items[i].llSurcharge);
    }
    // Gross sales hold the surcharge and are lowered neither by its cancellation nor by the
    // discount: 1000 + 50 + 2000 = 3050.
    EXPECT_EQ(m_gross, 3050);
    const Calls got = Only({"MirrorItemSurcharge", "MirrorItemDiscount", "MirrorItemDiscountCancel",
                            "MirrorItemSurchargeCancel", "CtpItemSurcharge", "CtpItemDiscount"});
    // A cancelled adjustment has a mirror call of its own, but the Ctp side gets the ordinary
    // adjustment call again with an amount of 0, which replaces the earlier value.
    // CtpItemDiscount(0, 1, 70, 2) is therefore followed by CtpItemDiscount(0, 1, 0, 2).
    const Calls want = bGen3 ? Calls{"MirrorItemSurcharge(0, 1, 1, 1, 0, 50)", "CtpItemSurcharge(0, 1, 50, 1)",
                                     "MirrorItemDiscount(0, 1, 1, 2, 0, 70)", "CtpItemDiscount(0, 1, 70, 2)",
                                     "MirrorItemDiscountCancel(0, 1, 1, 2, 70)", "CtpItemDiscount(0, 1, 0, 2)",
                                     "MirrorItemSurchargeCancel(0, 1, 1, 1, 50)", "CtpItemSurcharge(0, 1, 0, 1)"}
                             : Calls{"MirrorItemSurcharge(0, 1, 1, 1, 0, 50)", "CtpItemSurcharge(0, 1, 50, 1)",
                                     "MirrorItemSurchargeCancel(0, 1, 1, 1, 50)", "CtpItemSurcharge(0, 1, 0, 1)",
                                     "MirrorItemDiscount(0, 1, 1, 2, 0, 70)", "CtpItemDiscount(0, 1, 70, 2)",
                                     "MirrorItemDiscountCancel(0, 1, 1, 2, 70)", "CtpItemDiscount(0, 1, 0, 2)"};
    EXPECT_EQ(got, want);
  }
}

TEST_F(MfdCupomTest, Generation3RoundsHalfCentsToTheEvenCent) {
  // 1,5 units at 123 give 184,5 and at 125 give 187,5; the even neighbours are 184 and 188. Both
  // prices are needed: rounding halves up would turn the first into 185, and cutting would turn
  // the second into 187.
  for (auto [llPrice, llNet] : {std::pair<int64_t, int64_t>{123, 184}, {125, 188}}) {
    CMfdDumpBuilder b(eMfdGeneration::Gen3);
    b.Config().bRounding = true;
    stMfdItem item;
    item.llQuantity = 1500;
    item.llUnitPrice = llPrice;
    b.BeginCupom({kDay, 30000}).Item(item).EndCupom({kDay, 30100});
    ASSERT_EQ(Run(eMfdGeneration::Gen3, b.Data(), 3, true).eResult, eMfdRunResult::kCompleted);
    ASSERT_EQ(m_fanOut->mirror.size(), 1u);
    EXPECT_EQ(m_fanOut->mirror[0].line.llTotal, llNet);
    EXPECT_EQ(m_fanOut->mirror[0].line.iIat, 1);
    // The two records part ways here: the Ctp record reports rounding as A, while the Paf record
    // keeps T although the same item was rounded.
    EXPECT_EQ(m_fanOut->ctp[0].cRounding, 'A');
    EXPECT_EQ(m_fanOut->paf[0].cRounding, 'T');
  }
}

TEST_F(MfdCupomTest, Generation3KeyedAndInlineBlocksAndRepetitions) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  b.Gen3Header('3');
  stMfdItem keyed;
  keyed.iKey = 7;
  keyed.sCode = "KEYED";
  keyed.sDescription = "FROM TABLE";
  keyed.llUnitPrice = 300;
  stMfdItem inline2;
  inline2.sDescription = "INLINE";
  inline2.iDecimalsByte = 0;  // two decimals: an implied 1 unit is 100 hundredths, 10 of the ledger
  // The repetition takes its code, text and price from the keyed item before it, so the second of
  // the three items tests that a text found through a key survives to the next record. The inline
  // item then has to replace it fully.
  b.BeginCupom({kDay, 30000}).Item(keyed).RepeatItem().Item(inline2).EndCupom({kDay, 30100});
  b.BeginCupom({kDay, 30200}).EndCupom({kDay, 30300}).EndKO().KeyedTextTables(true);
  // The builder has already written the end of the data and the tables behind it, so Run must add
  // nothing.
  m_bEndWord = false;
  ASSERT_EQ(Run(eMfdGeneration::Gen3, b.Data()).eResult, eMfdRunResult::kCompleted);
  const std::vector<stLedgerItem>& items = b.Ledger().documents.at(0).items;
  ASSERT_EQ(items.size(), 3u);
  ASSERT_EQ(m_fanOut->mirror.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m_fanOut->mirror[i].sCode, items[i].sCode);
    EXPECT_EQ(m_fanOut->mirror[i].sDescription, items[i].sDescription);
    EXPECT_EQ(m_fanOut->mirror[i].line.llTotal, items[i].llNet);
    EXPECT_EQ(m_fanOut->sin[i].llQuantity, items[i].llQuantity);
  }
  EXPECT_EQ(m_fanOut->mirror[2].line.iQuantityDecimals, 2);
}

// Text tables that hold a text, but not the one of key 1234 the items of these tests name.
Bytes TablesWithoutTheItemsText() {
  // Only key 99 is present. The tables exist and can be read, which separates a missing key from a
  // dump that has no tables at all; the parser treats the two cases differently.
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  return b.TextTables({{99, "OUTRO TEXTO"}}, {}, false).Data();
}

// An item by a key the dump's tables do not hold keeps its amounts without its texts, the log
// saying so once a run. In a dump without text tables the item lost its texts with them: the
// run stops at its coupon, as at a record cut short, and the outputs get none of it.
TEST_F(MfdCupomTest, Generation3KeyMissingFromTheTablesGivesAnEmptyItem) {
  for (bool bTables : {true, false}) {
    SCOPED_TRACE(bTables ? "tables without the key" : "no text tables");
    MakeFolders(m_env.Host("\\log\\"));
    CLogFile log;
    ASSERT_TRUE(log.bOpen("\\log\\"));
    const uint8_t bMode = 1;
    SetLibraryLog(&log, &bMode);
    CMfdDumpBuilder b(eMfdGeneration::Gen3);
    // Two items name the same missing key so that the log can be checked for saying it once. Each
    // is the template number, the key in two bytes and a one-byte price of 100, with the quantity
    // implied.
    b.BeginCupom({kDay, 30000}).Template(575).Le(1234, 2).Le(100, 1).Template(575).Le(1234, 2).Le(100, 1);
    b.EndCupom({kDay, 30100}).EndKO();
    m_bEndWord = false;
    const stMfdRunStatus status =
        Run(eMfdGeneration::Gen3, b.Data() + (bTables ? TablesWithoutTheItemsText() : Bytes()));
    // log and bMode are locals of the loop body, so the library's pointers to them are cleared
    // right after the run. This also has to come before the next ASSERT, which leaves the test on
    // failure and would otherwise leave those pointers behind.
    SetLibraryLog(nullptr, nullptr);
    const std::string sLog = ReadFileBytes(m_env.Host(log.DayFilePath()));
    // The clock is fixed, so each round writes to the same day file. Deleting it keeps the
    // messages of one round from being found in the next.
    m_env.DeleteFile(m_env.Host(log.DayFilePath()));
    if (!bTables) {
      EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
      // The report points at the coupon's start, offset 0 and template 1, not at the item that
      // named the key. The whole coupon is refused, which is why the mirror stays empty even for
      // the item's amounts.
      EXPECT_EQ(status.llOffset, 0);
      EXPECT_EQ(status.wTemplate, 1);
      EXPECT_TRUE(m_fanOut->mirror.empty());
      EXPECT_NE(sLog.find("texto de item 1234 nomeado por um dump sem tabelas de texto"), std::string::npos) << sLog;
      continue;
    }
    ASSERT_EQ(status.eResult, eMfdRunResult::kCompleted);
    ASSERT_EQ(m_fanOut->mirror.size(), 2u);
    EXPECT_EQ(m_fanOut->mirror[0].sCode, "");
    EXPECT_EQ(m_fanOut->mirror[0].sDescription, "");
    EXPECT_EQ(m_fanOut->mirror[0].line.llPrice, 100);
    const size_t nAt = sLog.find("texto de item 1234");
    ASSERT_NE(nAt, std::string::npos);
    EXPECT_EQ(sLog.find("texto de item 1234", nAt + 1), std::string::npos);  // once a run
  }
}

// An item whose tax code the dump does not give (a fixed symbol the table lacks, or a text the
// dump's tables lack) matches no rate: every record carries the blank code, never the
// totaliser of an unprogrammed entry, and the log names the item.
TEST_F(MfdCupomTest, AnItemWithoutAKnownTaxCodeMatchesNoRate) {
  struct stCase {
    const char* szName;
    eMfdGeneration eGen;
    bool bKeyMissing;
    const char* szTax = "F1";
  };
  // A fixed code byte no symbol has is refused with the item's head (above).
  for (stCase c : {stCase{"generation 3, item text missing from the tables", eMfdGeneration::Gen3, true},
                   stCase{"default generation, a rate code no entry carries", eMfdGeneration::Default, false, "Td"},
                   stCase{"generation 3, a rate code no entry carries", eMfdGeneration::Gen3, false, "Td"}}) {
    SCOPED_TRACE(c.szName);
    MakeFolders(m_env.Host("\\log\\"));
    CLogFile log;
    ASSERT_TRUE(log.bOpen("\\log\\"));
    const uint8_t bMode = 1;
    SetLibraryLog(&log, &bMode);
    CMfdDumpBuilder b(c.eGen);
    b.BeginCupom({kDay, 30000});
    if (c.bKeyMissing) {
      b.Template(575).Le(1234, 2).Le(100, 1);
    } else {
      stMfdItem item;
      item.sTax = c.szTax;
      item.sCode = "4242";
      item.llQuantity = 2000;
      b.Item(item);
    }
    // Half a unit is cancelled so that the partial cancellation's record, which also names a tax,
    // is covered too. The empty coupon after it releases the item to Sintegra and SPED.
    b.CancelItemPart(1, 500);
    b.EndCupom({kDay, 30100}).BeginCupom({kDay, 30200}).EndCupom({kDay, 30300});
    Bytes dump = b.Data();
    // The dump's tables hold texts, not the item's.
    m_bEndWord = !c.bKeyMissing;
    if (c.bKeyMissing) dump += "KO" + TablesWithoutTheItemsText();
    const stMfdRunStatus status = Run(c.eGen, dump);
    SetLibraryLog(nullptr, nullptr);
    ASSERT_EQ(status.eResult, eMfdRunResult::kCompleted);
    ASSERT_EQ(m_fanOut->ctp.size(), 1u);
    ASSERT_EQ(m_fanOut->paf.size(), 1u);
    ASSERT_EQ(m_fanOut->xml.size(), 1u);
    ASSERT_EQ(m_fanOut->sin.size(), 1u);
    ASSERT_EQ(m_fanOut->sped.size(), 1u);
    EXPECT_STREQ(m_fanOut->ctp[0].szTaxCode, "");
    EXPECT_STREQ(m_fanOut->paf[0].szTaxCode, "");
    EXPECT_EQ(m_fanOut->xml[0].sTax, "");
    EXPECT_STREQ(m_fanOut->sin[0].szTaxCode, "");
    EXPECT_EQ(m_fanOut->sin[0].llIcms, 0);
    EXPECT_EQ(m_fanOut->sped[0].sTax, "");
    EXPECT_EQ(m_fanOut->sped[0].iRate, 0);
    // The mirror's item line and its partial cancellation name no tax either.
    ASSERT_EQ(m_fanOut->mirror.size(), 1u);
    EXPECT_EQ(m_fanOut->mirror[0].sTax, "");
    const Calls cancels = Only({"MirrorItemCancel", "MirrorItemCancelB"});
    ASSERT_EQ(cancels.size(), 1u);
    // An empty text followed by 0 can only be the tax field here: the empty code is followed by
    // the quantity of 500 and the unit by the price.
    EXPECT_NE(cancels[0].find(", \"\", 0, "), std::string::npos) << cancels[0];
    const std::string sLog = ReadFileBytes(m_env.Host(log.DayFilePath()));
    EXPECT_NE(sLog.find("item 1 sem al\xEDquota conhecida"), std::string::npos) << sLog;
    m_env.DeleteFile(m_env.Host(log.DayFilePath()));
  }
}

// A damaged configuration rate of 100 % or more keeps the four digits of the files' tax codes:
// 99,99 % in the items' codes, as in the reduction's.
TEST_F(MfdCupomTest, ARateOfFiveDigitsIsClampedInTheItemCodes) {
  // Must be set before Run, which copies it into slot 0. The value has five digits and the tax
  // codes have room for four, so 12345 has to appear as 9999; writing it out in full would shift
  // whatever follows it in a fixed-width field.
  m_iRateA = 12345;
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    SCOPED_TRACE(eGen == eMfdGeneration::Default ? "default" : "generation 3");
    CMfdDumpBuilder b(eGen);
    b.BeginCupom({kDay, 30000}).Item({}).EndCupom({kDay, 30100}).BeginCupom({kDay, 30200}).EndCupom({kDay, 30300});
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    ASSERT_EQ(m_fanOut->ctp.size(), 1u);
    ASSERT_EQ(m_fanOut->sin.size(), 1u);
    ASSERT_EQ(m_fanOut->sped.size(), 1u);
    EXPECT_STREQ(m_fanOut->ctp[0].szTaxCode, "01T9999");
    EXPECT_STREQ(m_fanOut->paf[0].szTaxCode, "01T9999");
    EXPECT_STREQ(m_fanOut->sin[0].szTaxCode, "9999");
    EXPECT_EQ(m_fanOut->sped[0].sTax, "01T9999");
    EXPECT_EQ(m_fanOut->sped[0].iRate, 9999);
  }
}

TEST_F(MfdCupomTest, AThousandthItemIsUnreadableButARepetitionFillsTheLastRecord) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    SCOPED_TRACE(eGen == eMfdGeneration::Default ? "default" : "generation 3");
    CMfdDumpBuilder b(eGen);
    b.BeginCupom({kDay, 30000});
    for (int i = 0; i < 999; ++i) b.Item({});
    CMfdDumpBuilder more(eGen);
    if (eGen == eMfdGeneration::Gen3) {
      CMfdDumpBuilder r(eGen);
      Bytes withRepeat = b.Data();
      // A second builder yields the bytes of the repetition alone. They are joined to a copy of
      // the data, so b still ends after 999 items and can take an ordinary thousandth item further
      // down.
      r.RepeatItem();
      withRepeat += r.Data();
      CMfdDumpBuilder end(eGen);
      end.BeginCupom({kDay, 30000});
      // Gets the bytes of a coupon's end without its start: everything up to this length is the
      // start and is cut off again.
      const size_t nStart = end.Data().size();
      end.EndCupom({kDay, 30100});
      withRepeat += end.Data().substr(nStart);
      ASSERT_EQ(Run(eGen, withRepeat).eResult, eMfdRunResult::kCompleted);
      EXPECT_EQ(m_fanOut->mirror.size(), 1000u);
      // A repetition may become item 1000, while an item written in full may not: the last check
      // of this test stops at 999 mirrored items and an unreadable coupon.
      EXPECT_EQ(m_fanOut->mirror.back().line.iItem, 1000);
      // One more repetition would pass the table: the coupon is unreadable.
      Bytes twice = b.Data() + r.Data() + r.Data();
      EXPECT_EQ(Run(eGen, twice).eResult, eMfdRunResult::kUnreadableTemplate);
    }
    b.Item({}).EndCupom({kDay, 30100});
    EXPECT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(m_fanOut->mirror.size(), 999u);
  }
}

TEST_F(MfdCupomTest, ItemNumbersThatNameNoSoldItemStopTheRun) {
  struct stCase {
    const char* szName;
    eMfdGeneration eGen;
    Bytes op;
  };
  const Bytes kItemOnce = [] {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.BeginCupom({kDay, 30000});
    return b.Data();
  }();
  std::vector<stCase> cases;
  // One item is sold, so 0 lies below the first number, 2 is just past the last, 1001 is past the
  // table of 1000 items and 65535 is the largest value the two-byte field can hold. A lookup that
  // checked only the table's size would let 2 through.
  for (int n : {0, 2, 1001, 65535}) {
    const std::string s = std::to_string(n);
    cases.push_back({"1924", eMfdGeneration::Default, MfdLe(1924, 2) + MfdLe(n, 2)});
    cases.push_back({"1918", eMfdGeneration::Gen3, MfdLe(1918, 2) + MfdLe(n, 2)});
    cases.push_back({"1920", eMfdGeneration::Default, MfdLe(1920, 2) + MfdLe(n, 2) + MfdLe(1, 1)});
    cases.push_back({"sub-code 4", eMfdGeneration::Gen3,
                     MfdLe(1858, 2) + MfdLe(4, 1) + MfdLe(1931, 2) + MfdLe(n, 2) + MfdLe(0x61, 1) + MfdLe(1, 1)});
    cases.push_back({"1912", eMfdGeneration::Gen3,
                     MfdLe(1730, 2) + MfdLe(0, 1) + MfdLe(5, 1) + MfdLe(1912, 2) + MfdLe(n, 2) + MfdLe(0x61, 1) +
                         MfdLe(5, 1)});
  }
  // These forms have a one-byte item number. Template 1859 takes it as it is, so 0 names nothing;
  // 1860 counts on from 255, so a byte of 255 means item 510, far beyond the one item sold.
  cases.push_back({"1859 of 0", eMfdGeneration::Default, MfdLe(1859, 2) + MfdLe(0, 1)});
  cases.push_back({"1860 of 255+255", eMfdGeneration::Default, MfdLe(1860, 2) + MfdLe(255, 1)});
  cases.push_back({"gen3 partial 513", eMfdGeneration::Gen3,
                   MfdLe(1884, 2) + MfdLe(2, 1) + MfdLe(1, 1) + MfdLe(1, 1) + MfdLe(1888, 2) + Bytes(3, '\0') +
                       MfdLe(1, 1)});
  for (const stCase& c : cases) {
    SCOPED_TRACE(std::string(c.szName) + " " + std::to_string(c.op.size()));
    CMfdDumpBuilder b(c.eGen);
    b.BeginCupom({kDay, 30000}).Item({}).Raw(c.op).EndCupom({kDay, 30100});
    EXPECT_EQ(Run(c.eGen, b.Data()).eResult, eMfdRunResult::kUnreadableTemplate);
    // The number is checked before anything is sent or booked: no cancellation, no discount and no
    // trailer may leave the parser for a coupon refused here.
    EXPECT_TRUE(Only({"MirrorItemCancel", "MirrorItemCancelB", "MirrorItemDiscount", "MirrorDocFooter"}).empty());
  }
  (void)kItemOnce;
}

TEST_F(MfdCupomTest, FrameCasesOfTheDefaultGeneration) {
  {
    SCOPED_TRACE("a coupon that ends at once sends no header");
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.BeginCupom({kDay, 30000}).EndCupom({kDay, 30100});
    ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
    // The header is not sent at the coupon's start but waits for content. This coupon has none, so
    // only the trailer and the three staged records appear.
    EXPECT_TRUE(Only({"MirrorDocHeader"}).empty());
    EXPECT_EQ(Only({"MirrorDocFooter"}).size(), 1u);
    EXPECT_EQ(Only({"CtpStageCoupon", "SpedStageCoupon", "PafStageCoupon"}).size(), 3u);
  }
  {
    SCOPED_TRACE("template 21 reads its date");
    CMfdDumpBuilder b(eMfdGeneration::Default);
    // Day 700 is far from the day offset of 2 used elsewhere, so finding it in the staged record
    // shows that the date came from this coupon's own stamp.
    b.BeginCupom({700, 30000, true}).Item({}).EndCupom({700, 30100, true});
    ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
    ASSERT_EQ(Only({"SpedStageCoupon"}).size(), 1u);
    EXPECT_NE(Only({"SpedStageCoupon"})[0].find(", 700, "), std::string::npos);
  }
  {
    SCOPED_TRACE("a text template followed by the end's bytes adds no line");
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.BeginCupom({kDay, 30000}).Item({}).Template(2000).EndCupom({kDay, 30100});
    ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
    EXPECT_TRUE(Only({"MirrorPromoMessage"}).empty());
  }
  {
    SCOPED_TRACE("17 lines of 300 characters arrive as 16 lines of 63");
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.BeginCupom({kDay, 30000}).Item({});
    // Each line has its own letter, A to Q, so the text shows which line landed where. The closing
    // quote right after 63 letters proves the cut, and the search for 64 of them confirms that no
    // longer run got through.
    for (int i = 0; i < 17; ++i) b.TextLine(std::string(300, static_cast<char>('A' + i)));
    b.EndCupom({kDay, 30100});
    ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
    const Calls promo = Only({"MirrorPromoMessage", "MirrorPromoMessageExtra"});
    ASSERT_EQ(promo.size(), 2u);
    EXPECT_NE(promo[0].find("\"" + std::string(63, 'A') + "\""), std::string::npos);
    EXPECT_EQ(promo[0].find(std::string(64, 'A')), std::string::npos);
    EXPECT_NE(promo[1].find("\"" + std::string(63, 'J') + "\""), std::string::npos);
  }
}

TEST_F(MfdCupomTest, ConsumerBeforeOrAfterTheFirstItemAndAHugeConsumerLine) {
  for (bool bAfter : {false, true}) {
    SCOPED_TRACE(bAfter ? "after" : "before");
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.BeginCupom({kDay, 30000});
    // The name of 5000 characters must neither run into the neighbouring fields nor stop the run.
    // It is expected cut to 59, and the closing quote in the search makes that length exact.
    const std::array<std::string, 4> lines = {"12345678901", std::string(5000, 'N'), "RUA", "CIDADE"};
    if (!bAfter) b.Consumer(lines);
    b.Item({});
    if (bAfter) b.Consumer(lines);
    b.EndCupom({kDay, 30100});
    ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
    const Calls footer = Only({"MirrorDocFooter"});
    ASSERT_EQ(footer.size(), 1u);
    const Calls staged = Only({"SpedStageCoupon"});
    ASSERT_EQ(staged.size(), 1u);
    EXPECT_NE(staged[0].find("\"12345678901\", \"" + std::string(59, 'N') + "\""), std::string::npos);
    // The header carries the consumer only when it came first; the trailer is told which.
    const size_t nHeaderBlock = 1;  // block 0: the header's identification; 1: its consumer
    EXPECT_EQ(std::string(m_fanOut->Block<stMirrorConsumer>(nHeaderBlock).szConsumerId), bAfter ? "" : "12345678901");
  }
}

TEST_F(MfdCupomTest, CancelledCouponWithoutPaymentsSendsTotalLegendAndNotice) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  stMfdItem item;
  item.llUnitPrice = 500;
  b.BeginCupom({kDay, 30000}).Item(item).CancelCupom().EndCupom({kDay, 30100});
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
  const Calls got = Only({"MirrorTotal", "MirrorAliquotaLegend", "MirrorCouponCancelled", "MirrorSum",
                          "MirrorChange", "CtpCancelAllItems", "CtpMarkCouponCancelled", "CtpStageCoupon"});
  // Eight names are collected and six calls expected, so this count also proves that MirrorSum and
  // MirrorChange did not come: without payments there is nothing to add up or give back.
  ASSERT_EQ(got.size(), 6u);
  // Order matters on the Ctp side: the items are marked first, the coupon record is staged at its
  // end, and only then can that staged record be marked as cancelled. The mirror still shows the
  // full total of 500 before the notice.
  EXPECT_EQ(got[0], "CtpCancelAllItems()");
  EXPECT_EQ(got[1], "MirrorTotal(0, 1, 1, 1, 500)");
  EXPECT_EQ(got[2].rfind("MirrorAliquotaLegend(", 0), 0u);
  EXPECT_EQ(got[3], "MirrorCouponCancelled(0, 1, 1)");
  EXPECT_EQ(got[4].rfind("CtpStageCoupon(", 0), 0u);
  EXPECT_EQ(got[5], "CtpMarkCouponCancelled()");
  EXPECT_EQ(m_icmsCancel, 500);
  EXPECT_EQ(m_rateTotal, 0);
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

TEST_F(MfdCupomTest, Generation3PartialCancellationPricesFromTheItemAndTheStreamPrice) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  stMfdItem item;
  item.sCode = "G3";
  item.llQuantity = 3000;
  item.llUnitPrice = 100;
  // One of three units is cancelled: 1000 x 100 / 1000 = 100, which leaves 2 units worth 200.
  // Generation 3 reports it through MirrorItemCancelB. The empty coupon on the next line is what
  // brings the Sintegra and SPED records checked below.
  b.BeginCupom({kDay, 30000}).Item(item).CancelItemPart(1, 1000).EndCupom({kDay, 30100});
  b.BeginCupom({kDay, 30200}).EndCupom({kDay, 30300});
  ASSERT_EQ(Run(eMfdGeneration::Gen3, b.Data()).eResult, eMfdRunResult::kCompleted);
  const Calls got = Only({"MirrorItemCancelB", "CtpItemCancel"});
  const Calls want = {"MirrorItemCancelB(0, 1, 1, {1, 1, \"\", 1000, 3, \"\", 100, 2, \"Ta\", 0, 100})",
                      "CtpItemCancel('P', 1000, 100, 1)"};
  EXPECT_EQ(got, want);
  const stLedgerItem& want1 = b.Ledger().documents.at(0).items.at(0);
  ASSERT_EQ(m_fanOut->sin.size(), 1u);
  EXPECT_EQ(m_fanOut->sin[0].llValue, want1.llNet);
  EXPECT_EQ(m_fanOut->sin[0].llQuantity, want1.llQuantity);
  EXPECT_EQ(m_fanOut->sin[0].llCancelledValue, want1.llCancelledAmount);
  EXPECT_EQ(m_fanOut->sped[0].llCancelledQuantity, 1000);
}

TEST_F(MfdCupomTest, Generation3EventInsideACouponSendsThePromotionalLinesFirstAndEmptiesThem) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  b.BeginCupom({kDay, 30000}).Item({}).TextLine("OBRIGADO").Recovery(0).EndCupom({kDay, 30100});
  ASSERT_EQ(Run(eMfdGeneration::Gen3, b.Data()).eResult, eMfdRunResult::kCompleted);
  const Calls got = Only({"MirrorPromoMessage", "MirrorRecovery"});
  // The three calls are the text line, the event and the second, emptied message from the coupon's
  // end. The lines go out ahead of the event so that the mirror keeps them in the order they were
  // printed.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_NE(got[0].find("\"OBRIGADO\""), std::string::npos);
  EXPECT_EQ(got[1].rfind("MirrorRecovery(0, 1, 1, ", 0), 0u);
  // The count stays, the lines are empty: the end sends them empty.
  EXPECT_EQ(got[2].find("OBRIGADO"), std::string::npos);
  EXPECT_EQ(got[2].rfind("MirrorPromoMessage(", 0), 0u);
}

TEST_F(MfdCupomTest, ExtraCouponBlocksFollowTheFooterAndCarryTheUser) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    SCOPED_TRACE(eGen == eMfdGeneration::Default ? "default" : "generation 3");
    CMfdDumpBuilder b(eGen);
    // The last argument adds the extra block to the coupon's end. The Ctp record is staged after
    // both extra-coupon calls, so whatever the block contributes is known before the coupon is
    // staged.
    b.BeginCupom({kDay, 30000}).Item({}).EndCupom({kDay, 30100}, true);
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    const Calls got = Only({"MirrorDocFooter", "MirrorExtraCoupon", "XmlExtraCoupon", "CtpStageCoupon"});
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].rfind("MirrorDocFooter(", 0), 0u);
    EXPECT_EQ(got[1].rfind("MirrorExtraCoupon(", 0), 0u);
    EXPECT_EQ(got[2].rfind("XmlExtraCoupon(", 0), 0u);
    EXPECT_EQ(got[3].rfind("CtpStageCoupon(", 0), 0u);
  }
}

TEST_F(MfdCupomTest, CancellationsByNumberOfEachWidth) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.BeginCupom({kDay, 30000});
  for (int i = 0; i < 300; ++i) b.Item({});
  // The numbers cover the three ways to write one: 3 fits a byte, 280 is too large for a plain
  // byte and needs the form that counts on from 255 (255 + 25), and 290 takes two bytes. 300 items
  // are sold so that all three exist, and three items of 100 give the 300 cancelled.
  b.CancelItem(3, 1).CancelItem(280, 1).CancelItem(290, 2).EndCupom({kDay, 30100});
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
  const Calls got = Only({"CtpItemCancel"});
  EXPECT_EQ(got, (Calls{"CtpItemCancel('S', 0, 0, 3)", "CtpItemCancel('S', 0, 0, 280)",
                        "CtpItemCancel('S', 0, 0, 290)"}));
  EXPECT_EQ(m_icmsCancel, 300);
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

TEST_F(MfdCupomTest, ExtendedLayoutStagesTheLinesJoinedAndCut) {
  m_iExtended = 1;
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    SCOPED_TRACE(eGen == eMfdGeneration::Default ? "default" : "generation 3");
    CMfdDumpBuilder b(eGen);
    b.BeginCupom({kDay, 30000}).Item({});
    for (int i = 0; i < 10; ++i) b.TextLine(std::string(70, static_cast<char>('A' + i)));
    b.EndCupom({kDay, 30100});
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    const Calls got = Only({"CtpStageCouponExt", "CtpStageCoupon"});
    ASSERT_EQ(got.size(), 1u);
    std::string sLines;
    // Each line of 70 characters is first cut to 63. The first eight are joined without a
    // separator, 8 x 63 = 504 characters. The rest has room for 84: all 63 of the ninth line and
    // 21 of the tenth.
    for (int i = 0; i < 8; ++i) sLines += std::string(63, static_cast<char>('A' + i));
    const std::string sExtra = std::string(63, 'I') + std::string(21, 'J');
    EXPECT_NE(got[0].find("\"" + sLines + "\", \"" + sExtra + "\", \"\")"), std::string::npos) << got[0];
  }
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// A coupon whose item runs past the end of the data is unreadable; the report names the
// coupon's own template, which lies inside the dump, and nothing of its end is sent.
TEST_F(MfdCupomTest, CouponCutByTheEndOfTheDataIsReportedAtItsStart) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    SCOPED_TRACE(eGen == eMfdGeneration::Default ? "default" : "generation 3");
    CMfdDumpBuilder b(eGen);
    // The item has a single byte behind its template number and the coupon has no end. The six
    // zeros that Run adds are all that follows, so the parser reaches the end of the data inside
    // the coupon.
    b.BeginCupom({kDay, 30000}).Template(588).Raw("\x30");
    const stMfdRunStatus status = Run(eGen, b.Data());
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.llOffset, 0);
    EXPECT_EQ(status.wTemplate, 1);
    EXPECT_TRUE(Only({"MirrorDocFooter", "CtpStageCoupon"}).empty());
  }
}

}  // namespace
}  // namespace norvane::test
