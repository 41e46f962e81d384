// Two builder days of generation 4 coupons, each ending with its Z, through the detail-tape run
// into a real file generator: the Ato COTEPE E14, E15 and E21, the PAF-ECF R04, R05 and R07 and
// the SPED C460 and C470 pass the independent checker and equal the builder's ledger field by
// field, the item records handed to the Sintegra writer carry the ledger's values, and the mirror
// shows each coupon's items as the layout C item renderer writes the ledger's items.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "mfd/mfd4_mirror_lines.h"
#include "mfd/mfd4_parser.h"
#include "support/mfd4_dump_builder.h"
#include "support/regcheck/regcheck.h"
#include "writers/fiscal_file_generator.h"
#include "writers/regulatory_records.h"
#include "writers/writer_test_support.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using regcheck::eKind;
using regcheck::stCheckResult;
using regcheck::stRecord;
using Out = CFiscalFileGenerator;

const char kPrefix[] = "\\out\\run";
const char kTemp[] = "\\tmp\\";
constexpr int kDay = 8829;  // 2024-03-04

std::string Ymd(int iDay) {
  int y, m, d;
  MfdCivilDate(iDay, y, m, d);
  char sz[16];
  std::snprintf(sz, sizeof sz, "%04d%02d%02d", y, m, d);
  return sz;
}

std::string Dmy(int iDay) {
  const std::string s = Ymd(iDay);
  return s.substr(6, 2) + s.substr(4, 2) + s.substr(0, 4);
}

stMfd4Item Product(const char* szCode, eMfd4Code eForm, int64_t llQuantity, int64_t llPrice, char cRate = 'a') {
  stMfd4Item item = Mfd4Item(szCode, std::string("PRODUTO ") + szCode, llQuantity, llPrice, eForm);
  item.cRate = cRate;
  return item;
}

// A day opened by a coupon, then coupons of the three code forms, rounding and truncation,
// repeats, fixed tax symbols, a customer, adjustments of items and of the subtotal and their
// cancellations, item cancellations whole and in part, a coupon cancelled inside itself, several
// payments with change; the day ends with its Z.
void WriteDay(CMfd4DumpBuilder& b, int iDay) {
  auto t = [iDay](int iSeconds) { return stMfd4Stamp{iDay, iSeconds}; };
  b.SetMovementDay(iDay);
  b.ConfigurationEvent();
  b.DayOpening(t(28800)).Item(Product("1001", eMfd4Code::kText, 2000, 250)).Payment(1, 500).EndCupom(t(28810));

  b.BeginCupom(t(29000)).Customer({"12345678909", "JOSE DE TAL", "RUA B 2", ""});
  stMfd4Item kg = Product("7891000100103", eMfd4Code::k789, 1500, 333, 'b');
  kg.sUnit = "KG";
  kg.iDecimalsByte = 5;  // rounded: 500
  b.Item(kg);
  b.Item(Product("20002", eMfd4Code::kPacked, 1500, 333));  // truncated: 499
  b.RepeatItem();
  stMfd4Item fixed = Product("F1", eMfd4Code::kText, 3000, 120);
  fixed.iFixedByte = 0xA0;
  b.Item(fixed);
  stMfd4Item service = Product("S1", eMfd4Code::kText, 1000, 990, 'C');
  b.Item(service);
  const int64_t llSubtotal = b.Coupon().llSubtotal;
  b.Payment(1, 1000).Payment(2, 500).Payment(3, llSubtotal - 1500 + 250).EndCupom(t(29100));

  b.BeginCupom(t(29500)).Item(Product("3003", eMfd4Code::kText, 1000, 4000)).FreeText("OBRIGADO");
  b.Payment(1, 5000).EndCupom(t(29510), 0, true);

  // An item discount on the last item, a percentage surcharge on an item named by number, a
  // cancelled item, a discount cancelled again, part of an item cancelled, a subtotal discount.
  b.BeginCupom(t(30000)).Item(Product("4004", eMfd4Code::kText, 2000, 1500));
  b.ItemAdjustment(false, false, 200);
  b.Item(Product("5005", eMfd4Code::kText, 1000, 1000)).Item(Product("6006", eMfd4Code::kText, 1000, 700, 'b'));
  b.ItemAdjustment(true, true, 1000, 2);
  b.CancelItem(3);
  b.Item(Product("7007", eMfd4Code::kText, 3000, 250)).ItemAdjustment(false, false, 50);
  b.CancelItemAdjustment(false, 4);
  b.CancelItemPart(1, 500);
  b.SubtotalAdjustment(false, false, 300);
  b.Payment(1, 2000).Payment(2, b.Coupon().llSubtotal - 2000 + 100).EndCupom(t(30100));

  // A percentage discount on an item named by number and on the ICMS part of the subtotal, a
  // subtotal surcharge cancelled again, an ISS item beside them, the other item cancelled by a
  // 1858 of kind 4.
  b.BeginCupom(t(30300)).Item(Product("8008", eMfd4Code::kText, 2000, 1250));
  b.Item(Product("9009", eMfd4Code::kPacked, 1000, 3333, 'b')).Item(Product("S2", eMfd4Code::kText, 1000, 1000, 'C'));
  b.Item(Product("1010", eMfd4Code::kText, 1000, 800));
  b.ItemAdjustment(false, true, 500, 1);
  b.CancelItem(4, 1858);
  b.SubtotalAdjustment(false, true, 1000);
  b.SubtotalAdjustment(true, false, 150).CancelSubtotalAdjustment(true);
  b.Payment(2, 3000).Payment(1, b.Coupon().llSubtotal - 3000 + 37).EndCupom(t(30400));

  // A coupon cancelled inside itself.
  b.BeginCupom(t(30500)).Item(Product("8008", eMfd4Code::kText, 1000, 4000));
  b.Item(Product("1111", eMfd4Code::kText, 1000, 150, 'b')).Payment(2, 4000).Payment(1, 200);
  b.CancelCupom().EndCupom(t(30510));

  b.ReductionZ(t(33000), t(33010));
}

// The run's generator, keeping the item records handed to the Sintegra writer.
class CSintegraItems : public Out {
 public:
  CSintegraItems() : Out(4) {}
  void SinAddDocument(const stSinItemRecord& item) override {
    items.push_back(item);
    Out::SinAddDocument(item);
  }
  std::vector<stSinItemRecord> items;
};

class Mfd4FilesCouponTest : public ::testing::Test {
 protected:
  Mfd4FilesCouponTest() { disk.fs.MakeFolders(disk.fs.Host("\\mfd")); }

  // Two days of coupons, the run and its close.
  void Run(CMfd4DumpBuilder& b, int32_t iCotepeType = 2) {
    b.Header('4');
    b.EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
    WriteDay(b, kDay);
    WriteDay(b, kDay + 1);
    b.EndKO();
    CSintegraItems g;
    g.iSetRange(0, 999999, 0);
    g.iSetCotepeType(iCotepeType);
    g.CtpSetExtendedLayout(1);
    g.iSetPafEnabled(1);
    g.iSetMirrorMask(0xFF);
    g.iSetSintegraSpedMask(0x047F);  // Sintegra, SPED profile 1024
    ASSERT_EQ(g.iOpenOutputs(kPrefix, kTemp), 0);
    g.SinSetHeader({"EMPRESA TESTE LTDA", "RUA A", "1", "", "CENTRO", "CIDADE", "SP", "01001000", "", "1133334444",
                    "CONTATO", "", ""});
    g.SpedSetConfig(5102, 165, 760, 0, "SP");
    disk.fs.Write(disk.fs.Host("\\mfd\\dump.bin"), b.Data());
    stMfdRunStatus status;
    EXPECT_EQ(CMfdReader4::iRun(&g, "\\mfd\\dump.bin", 1, &status), 0);
    EXPECT_EQ(status.eResult, eMfdRunResult::kCompleted);
    EXPECT_EQ(g.iCloseOutputs(kPrefix, "", ""), 0);
    m_sinItems = g.items;
  }
  std::string Mirror() { return disk.fs.Read(disk.fs.Host(Out::OutputName(kPrefix, Out::kOutMirror))); }
  stCheckResult Check(Out::eOutput output, eKind kind) {
    const stCheckResult r = regcheck::CheckBytes(kind, disk.fs.Read(disk.fs.Host(Out::OutputName(kPrefix, output))));
    EXPECT_TRUE(r.bClean()) << r.FindingsText();
    return r;
  }
  static std::vector<const stMfd4LedgerRecord*> Coupons(const CMfd4DumpBuilder& b) {
    std::vector<const stMfd4LedgerRecord*> v;
    for (const stMfd4LedgerRecord& r : b.Ledger().records) {
      if (r.coupon && r.coupon->bHeaderSent) v.push_back(&r);
    }
    return v;
  }
  // The rate of a programmable symbol in the ledger's tax table.
  static int RateOf(const CMfd4DumpBuilder& b, const std::string& sSymbol) {
    for (const stMfd4TaxEntry& e : b.TaxTable()) {
      if (!sSymbol.empty() && e.sSymbol == sSymbol) return e.iRate;
    }
    ADD_FAILURE() << "no rate " << sSymbol;
    return 0;
  }
  // What the files take as an item's value: its share of the subtotal adjustments when it has one.
  static int64_t Value(const stMfd4LedgerItem& it) { return it.bNetSet ? it.llNet : it.llTotal; }
  static int64_t Thousandths(const stMfd4LedgerItem& it, int64_t llQuantity) {
    return it.iQuantityDecimals == 2 ? llQuantity * 10 : llQuantity;
  }

  // The coupon heads, items and payments of the ledger in one file's three registers.
  static void ExpectCoupons(const CMfd4DumpBuilder& b, const stCheckResult& r, const char* szHead, const char* szItem,
                            const char* szPayment) {
    const auto coupons = Coupons(b);
    const auto heads = r.Records(szHead);
    ASSERT_EQ(heads.size(), coupons.size());
    std::map<int, std::vector<const stRecord*>> items, payments;
    for (const stRecord* p : r.Records(szItem)) items[static_cast<int>(p->Value("COO"))].push_back(p);
    for (const stRecord* p : r.Records(szPayment)) payments[static_cast<int>(p->Value("COO"))].push_back(p);
    for (size_t i = 0; i < coupons.size(); ++i) {
      const stMfd4LedgerRecord& d = *coupons[i];
      const stMfd4Coupon& c = *d.coupon;
      const stRecord& h = *heads[i];
      SCOPED_TRACE(std::string(szHead) + " of COO " + std::to_string(d.iCoo));
      EXPECT_EQ(h.Value("COO"), d.counters.iCoo);
      EXPECT_EQ(h.Value("CCF"), d.counters.iCcf);
      EXPECT_EQ(h.Text("date"), Ymd(d.start.iDay));
      EXPECT_EQ(h.Value("subtotal"), c.llSubtotal + c.llSubtotalDiscount - c.llSubtotalSurcharge);
      EXPECT_EQ(h.Value("discount"), c.cDiscountForm == 'P' ? c.llDiscountPercent : c.llSubtotalDiscount);
      EXPECT_EQ(h.Text("discount kind"), std::string(1, c.cDiscountForm));
      EXPECT_EQ(h.Value("surcharge"), c.cSurchargeForm == 'P' ? c.llSurchargePercent : c.llSubtotalSurcharge);
      EXPECT_EQ(h.Value("net total"), c.llSubtotal);
      EXPECT_EQ(h.Text("cancel"), c.bCancelled ? "S" : "N");
      EXPECT_EQ(h.Value("cancelled surcharge"), c.llCancelledSurcharge);
      EXPECT_EQ(h.Trimmed("order"), c.cAdjustmentOrder == 0 ? "" : std::string(1, c.cAdjustmentOrder));
      EXPECT_EQ(h.Trimmed("buyer name"), c.customer[1]);
      EXPECT_EQ(h.Value("buyer document"), c.customer[0].empty() ? 0 : std::stoll(c.customer[0]));

      const auto& lines = items[d.counters.iCoo];
      ASSERT_EQ(lines.size(), c.items.size());
      for (size_t n = 0; n < c.items.size(); ++n) {
        const stMfd4LedgerItem& it = c.items[n];
        const stRecord& l = *lines[n];
        SCOPED_TRACE("item " + std::to_string(it.iNumber));
        EXPECT_EQ(l.Value("CCF"), d.counters.iCcf);
        EXPECT_EQ(l.Value("item number"), it.iNumber);
        EXPECT_EQ(l.Trimmed("code"), it.sCode);
        EXPECT_EQ(l.Trimmed("description"), it.sDescription);
        EXPECT_EQ(l.Value("quantity"), it.llSoldQuantity);
        EXPECT_EQ(l.Trimmed("unit"), it.sUnit);
        EXPECT_EQ(l.Value("unit price"), it.llUnitPrice);
        EXPECT_EQ(l.Value("discount"), it.llDiscount);
        EXPECT_EQ(l.Value("surcharge"), it.llSurcharge);
        EXPECT_EQ(l.Value("net total"), it.llTotal);
        EXPECT_EQ(l.Trimmed("totaliser"), it.sCotepeCode);
        // A cancelled coupon marks its E15 items; its R05 items keep their own marks, as in the
        // other generations (R04 carries the coupon's cancellation).
        const bool bCancelled = std::string(szItem) == "R05" ? it.bCancelledAlone : it.bCancelled;
        EXPECT_EQ(l.Text("cancel"), bCancelled ? "S" : it.llCancelledQuantity != 0 ? "P" : "N");
        EXPECT_EQ(l.Value("cancelled quantity"), it.llCancelledQuantity);
        EXPECT_EQ(l.Value("cancelled value"), it.llCancelledAmount);
        EXPECT_EQ(l.Value("quantity decimals"), it.iQuantityDecimals);
        EXPECT_EQ(l.Value("price decimals"), it.iPriceDecimals);
      }
      const auto& paid = payments[d.counters.iCoo];
      ASSERT_EQ(paid.size(), c.payments.size());
      for (size_t n = 0; n < c.payments.size(); ++n) {
        SCOPED_TRACE("payment " + std::to_string(n + 1));
        EXPECT_EQ(paid[n]->Trimmed("payment means"), b.Config().means[static_cast<size_t>(c.payments[n].iMeans - 1)]);
        EXPECT_EQ(paid[n]->Value("value"), c.payments[n].llAmount);
        EXPECT_EQ(paid[n]->Value("CCF"), d.counters.iCcf);
      }
    }
  }

  CWriterDisk disk;
  std::vector<stSinItemRecord> m_sinItems;  // of the last run
};

TEST_F(Mfd4FilesCouponTest, CouponsOfTwoDaysInTheAtoCotepeAndPafEcfFilesEqualTheLedger) {
  for (int32_t iType : {2, 3}) {
    SCOPED_TRACE(iType);
    CMfd4DumpBuilder b;
    Run(b, iType);
    ASSERT_EQ(Coupons(b).size(), 12u);
    ExpectCoupons(b, Check(Out::kOutCotepe, eKind::kCotepe), "E14", "E15", "E21");
    ExpectCoupons(b, Check(Out::kOutPaf, eKind::kPaf), "R04", "R05", "R07");
  }
}

// The SPED C460 of every coupon, with a C470 for every item that keeps a value, and the items
// handed to the Sintegra writer: the values after the subtotal's apportionment, the cancelled
// marks, the quantities left and cancelled.
TEST_F(Mfd4FilesCouponTest, SpedAndSintegraItemsCarryTheLedgersValues) {
  CMfd4DumpBuilder b;
  Run(b);
  const auto coupons = Coupons(b);
  const stCheckResult sped = Check(Out::kOutSped, eKind::kSped);
  const stCheckResult sintegra = Check(Out::kOutSintegra, eKind::kSintegra);
  const auto c460 = sped.Records("C460");
  ASSERT_EQ(c460.size(), coupons.size());
  std::map<int, std::vector<const stRecord*>> c470;
  int iCoo = 0;
  for (const stRecord& rec : sped.records) {
    if (rec.sRegister == "C460") iCoo = static_cast<int>(rec.Value("COO"));
    if (rec.sRegister == "C470") c470[iCoo].push_back(&rec);
  }
  std::map<int, std::vector<const stSinItemRecord*>> handed;
  for (const stSinItemRecord& s : m_sinItems) handed[s.iCoo].push_back(&s);

  int iCancelledItems = 0, iNetItems = 0, iPartItems = 0;
  for (size_t i = 0; i < coupons.size(); ++i) {
    const stMfd4LedgerRecord& d = *coupons[i];
    const stMfd4Coupon& c = *d.coupon;
    SCOPED_TRACE("COO " + std::to_string(d.counters.iCoo));
    const stRecord& head = *c460[i];
    EXPECT_EQ(head.Value("COO"), d.counters.iCoo);
    EXPECT_EQ(head.Text("situation"), c.bCancelled ? "02" : "00");
    if (!c.bCancelled) {
      EXPECT_EQ(head.Text("date"), Dmy(d.start.iDay));
      EXPECT_EQ(head.Value("total"), c.llSubtotal);
      EXPECT_EQ(head.Trimmed("buyer name"), c.customer[1]);
    }
    // A wholly cancelled item reaches the SPED writer with the value 0, which keeps no row.
    std::vector<const stMfd4LedgerItem*> kept;
    for (const stMfd4LedgerItem& it : c.items) {
      if (!c.bCancelled && !it.bCancelled) kept.push_back(&it);
    }
    const auto& rows = c470[d.counters.iCoo];
    ASSERT_EQ(rows.size(), kept.size());
    for (size_t n = 0; n < kept.size(); ++n) {
      const stMfd4LedgerItem& it = *kept[n];
      SCOPED_TRACE("C470 of item " + std::to_string(it.iNumber));
      EXPECT_EQ(rows[n]->Text("code"), it.sCode);
      EXPECT_EQ(rows[n]->Value("quantity"), Thousandths(it, it.llQuantity));
      EXPECT_EQ(rows[n]->Value("cancelled quantity"), Thousandths(it, it.llCancelledQuantity));
      EXPECT_EQ(rows[n]->Text("unit"), it.sUnit);
      EXPECT_EQ(rows[n]->Value("value"), Value(it));
      EXPECT_EQ(rows[n]->Value("rate"), it.sSymbol[0] == 'T' ? RateOf(b, it.sSymbol) : 0);
    }

    const auto& records = handed[d.counters.iCoo];
    ASSERT_EQ(records.size(), c.items.size());
    for (size_t n = 0; n < c.items.size(); ++n) {
      const stMfd4LedgerItem& it = c.items[n];
      const stSinItemRecord& s = *records[n];
      SCOPED_TRACE("Sintegra item " + std::to_string(it.iNumber));
      std::string sTax = it.sSymbol.substr(0, 1);
      int64_t llIcms = 0;
      if (it.sSymbol[0] == 'T') {
        char sz[8];
        std::snprintf(sz, sizeof sz, "%04d", RateOf(b, it.sSymbol));
        sTax = sz;
        // A cancelled item owes no tax, whether or not an adjustment gave it a net value.
        llIcms = it.bCancelled ? 0 : (it.bNetSet ? it.llNet : it.llTotal) * RateOf(b, it.sSymbol) / 10000;
      } else if (it.sSymbol[0] == 'S') {
        sTax = "ISS";
      }
      EXPECT_EQ(s.iDay, d.iMovementDay);
      EXPECT_EQ(s.iSequence, it.iNumber);
      EXPECT_EQ(SlotText(s.szProductCode), it.sCode);
      EXPECT_EQ(SlotText(s.szUnit), it.sUnit);
      EXPECT_EQ(s.llQuantity, Thousandths(it, it.llQuantity));
      EXPECT_EQ(s.llValue, Value(it));
      EXPECT_EQ(SlotText(s.szTaxCode), it.bCancelled ? "CANC" : sTax);
      EXPECT_EQ(s.llIcms, llIcms);
      EXPECT_EQ(s.llDiscount, it.llDiscount + (it.bNetSet ? it.llApportionedDiscount : 0));
      EXPECT_EQ(s.llCancelledValue, it.llCancelledAmount);
      iCancelledItems += it.bCancelled;
      iNetItems += it.bNetSet;
      iPartItems += it.llCancelledQuantity != 0;
    }
  }
  // What the days are for: items cancelled, items carrying their share of the subtotal, parts.
  EXPECT_EQ(iCancelledItems, 2 * 4);
  EXPECT_GT(iNetItems, 0);
  EXPECT_EQ(iPartItems, 2);
  // Every item of every coupon has its 60I lines under its coupon's COO, the day's last coupon's
  // (handed over by the Z) too.
  std::set<std::tuple<int64_t, int64_t, std::string>> want, lines;
  for (const stMfd4LedgerRecord* d : coupons) {
    for (const stMfd4LedgerItem& it : d->coupon->items) want.insert({d->counters.iCoo, it.iNumber, it.sCode});
  }
  for (const stRecord* p : sintegra.Records("60I")) {
    lines.insert({p->Value("COO"), p->Value("item number"), p->Trimmed("code")});
  }
  EXPECT_EQ(lines, want);
}

TEST_F(Mfd4FilesCouponTest, TheMirrorShowsEachCouponsItemsAsTheLayoutRendersThem) {
  CMfd4DumpBuilder b;
  Run(b);
  const Lines lines = SplitLines(Mirror());
  size_t nAt = 0;
  for (const stMfd4LedgerRecord* d : Coupons(b)) {
    char szCoo[16];
    std::snprintf(szCoo, sizeof szCoo, "COO:%09d", d->counters.iCoo);
    SCOPED_TRACE(szCoo);
    while (nAt < lines.size() && lines[nAt].find(szCoo) == std::string::npos) ++nAt;
    ASSERT_LT(nAt, lines.size());
    for (const stMfd4LedgerItem& it : d->coupon->items) {
      SCOPED_TRACE("item " + std::to_string(it.iNumber));
      const Lines want = RenderedItem(it);
      ASSERT_FALSE(want.empty());
      const size_t nFound = FindRun(lines, want, nAt);
      ASSERT_NE(nFound, std::string::npos) << want.front();
      nAt = nFound + want.size();
    }
  }
}

}  // namespace
}  // namespace norvane::test
