// Two builder days of generation 4 coupons through the detail-tape run into a real file
// generator: the Ato COTEPE E14, E15 and E21 and the PAF-ECF R04, R05 and R07 pass the
// independent checker and equal the builder's ledger field by field, and the mirror shows each
// coupon's items as the layout C item renderer writes the ledger's items.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mfd/mfd4_mirror_lines.h"
#include "mfd/mfd4_parser.h"
#include "support/mfd4_dump_builder.h"
#include "support/regcheck/regcheck.h"
#include "writers/fiscal_file_generator.h"
#include "writers/writer_test_support.h"

namespace norvane::test {
namespace {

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

stMfd4Item Product(const char* szCode, eMfd4Code eForm, int64_t llQuantity, int64_t llPrice, char cRate = 'a') {
  stMfd4Item item = Mfd4Item(szCode, std::string("PRODUTO ") + szCode, llQuantity, llPrice, eForm);
  item.cRate = cRate;
  return item;
}

// A day opened by a coupon, then coupons of the three code forms, rounding and truncation,
// repeats, fixed tax symbols, a customer and several payments with change.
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
}

class Mfd4FilesCouponTest : public ::testing::Test {
 protected:
  Mfd4FilesCouponTest() { disk.fs.MakeFolders(disk.fs.Host("\\mfd")); }

  // Two days of coupons, the run and its close.
  void Run(CMfd4DumpBuilder& b, int32_t iCotepeType) {
    b.Header('4');
    b.EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
    WriteDay(b, kDay);
    WriteDay(b, kDay + 1);
    b.EndKO();
    Out g(4);
    g.iSetRange(0, 999999, 0);
    g.iSetCotepeType(iCotepeType);
    g.CtpSetExtendedLayout(1);
    g.iSetPafEnabled(1);
    g.iSetMirrorMask(0xFF);
    ASSERT_EQ(g.iOpenOutputs(kPrefix, kTemp), 0);
    disk.fs.Write(disk.fs.Host("\\mfd\\dump.bin"), b.Data());
    stMfdRunStatus status;
    EXPECT_EQ(CMfdReader4::iRun(&g, "\\mfd\\dump.bin", 1, &status), 0);
    EXPECT_EQ(status.eResult, eMfdRunResult::kCompleted);
    // A PAF-ECF file without a reduction is the no-data notice.
    stCtpOtherDocRecord rz{};
    SetSlot(rz.szDenomination, "RZ");
    rz.iCrz = 1;
    g.PafOtherDocument(kDay, 1, rz);
    EXPECT_EQ(g.iCloseOutputs(kPrefix, "", ""), 0);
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
      EXPECT_EQ(h.Value("net total"), c.llSubtotal);
      EXPECT_EQ(h.Text("cancel"), c.bCancelled ? "S" : "N");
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
        EXPECT_EQ(l.Value("quantity"), it.llQuantity);
        EXPECT_EQ(l.Trimmed("unit"), it.sUnit);
        EXPECT_EQ(l.Value("unit price"), it.llUnitPrice);
        EXPECT_EQ(l.Value("net total"), it.llTotal);
        EXPECT_EQ(l.Trimmed("totaliser"), it.sCotepeCode);
        EXPECT_EQ(l.Text("cancel"), it.bCancelled ? "S" : "N");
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
};

TEST_F(Mfd4FilesCouponTest, CouponsOfTwoDaysInTheAtoCotepeAndPafEcfFilesEqualTheLedger) {
  for (int32_t iType : {2, 3}) {
    SCOPED_TRACE(iType);
    CMfd4DumpBuilder b;
    Run(b, iType);
    ASSERT_EQ(Coupons(b).size(), 6u);
    ExpectCoupons(b, Check(Out::kOutCotepe, eKind::kCotepe), "E14", "E15", "E21");
    ExpectCoupons(b, Check(Out::kOutPaf, eKind::kPaf), "R04", "R05", "R07");
  }
}

TEST_F(Mfd4FilesCouponTest, TheMirrorShowsEachCouponsItemsAsTheLayoutRendersThem) {
  CMfd4DumpBuilder b;
  Run(b, 2);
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
