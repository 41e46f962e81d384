// Two builder days of generation 4 with cancellations through the detail-tape run into a real
// file generator with every output on: the last coupon cancelled, a payment of a coupon moved to
// another means with and without an amount, an X reading and the Z of each day. Every register
// file passes the independent checker in each Ato COTEPE type and layout; the Z's totals equal the
// builder's ledger, nothing of the cancelled coupon counts in the day, and the moved payment is
// filed under its new means. A voucher cancelled after its end is filed as cancelled.
#include <map>
#include <string>
#include <vector>

#include "mfd/mfd4_mirror_lines.h"
#include "mfd/mfd4_files_fixture.h"
#include "support/mfd4_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Day one: the coupon cancelled after its end sells alone on the ISSQN rate 'C' and on 'b' and is
// the only one paid by card, so none of them may show its amounts in the day; the next coupon
// moves 10,00 of its cash to the cheque.
void WriteDayOne(CMfd4DumpBuilder& b, int iDay) {
  auto t = [iDay](int iSeconds) { return stMfd4Stamp{iDay, iSeconds}; };
  b.SetMovementDay(iDay);
  b.ConfigurationEvent();
  b.DayOpening(t(28800)).Item(Mfd4Sold("1001", 2000, 250, 'a')).Payment(1, 500).EndCupom(t(28810));

  b.BeginCupom(t(29000)).Customer({"12345678909", "JOSE DE TAL", "RUA B 2", ""});
  b.Item(Mfd4Sold("2002", 1000, 1000, 'b')).ItemAdjustment(false, false, 100);
  b.Item(Mfd4Sold("2003", 3000, 150, 'C'));
  b.SubtotalAdjustment(false, false, 50);
  b.Payment(3, 1000).Payment(1, b.Coupon().llSubtotal - 1000 + 200).EndCupom(t(29100));
  stMfd4CancellationForm form;
  form.freeText = {"DESISTENCIA DO CLIENTE"};
  b.CancelLastCoupon(t(29200), t(29210), form);

  b.BeginCupom(t(29400)).Item(Mfd4Sold("3003", 1000, 4000, 'a')).Payment(1, 3000).Payment(2, 1000).EndCupom(t(29410));
  b.ReversePayment(t(29500), t(29510), 1, 2, 1000);

  b.BeginCupom(t(30400)).Item(Mfd4Sold("4004", 2000, 125, 'a')).Payment(1, 250).EndCupom(t(30410));
  b.XReading(t(32000), t(32010));
  b.ReductionZ(t(33000), t(33010));
}

// Day two: every cash payment of a coupon moved to the cheque, then its Z.
void WriteDayTwo(CMfd4DumpBuilder& b, int iDay) {
  auto t = [iDay](int iSeconds) { return stMfd4Stamp{iDay, iSeconds}; };
  b.SetMovementDay(iDay);
  b.ConfigurationEvent();
  b.DayOpening(t(28800)).Item(Mfd4Sold("5005", 1000, 880, 'a')).Payment(2, 880).EndCupom(t(28810));
  b.BeginCupom(t(29000)).Item(Mfd4Sold("6006", 1500, 200, 'a')).Payment(1, 100).Payment(1, 200).EndCupom(t(29010));
  b.ReversePayment(t(29100), t(29110), 1, 2);
  b.ReductionZ(t(33000), t(33010));
}

class Mfd4FilesCancellationTest : public Mfd4FilesTest {
 protected:
  static Bytes DayDump(CMfd4DumpBuilder& b, char cTypeDigit = '4') {
    return DaysDump(b, cTypeDigit, WriteDayOne, WriteDayTwo);
  }
};

TEST_F(Mfd4FilesCancellationTest, EveryRegisterFileOfEveryTypeAndLayoutPassesTheChecker) {
  ExpectEveryTypeAndLayoutPasses(WriteDayOne, WriteDayTwo);
}

TEST_F(Mfd4FilesCancellationTest, TheZReportsTheLedgerAndNothingOfTheCancelledCouponCounts) {
  CMfd4DumpBuilder b;
  const Bytes dump = DayDump(b);
  ASSERT_EQ(Run(4, dump), 0);
  const auto zs = Mfd4RecordsOf(b, 3);
  const auto cancellations = Mfd4RecordsOf(b, 9);
  ASSERT_EQ(zs.size(), 2u);
  ASSERT_EQ(cancellations.size(), 3u);
  const stMfd4CancellationLedger& cancelled = *cancellations[0]->cancellation;
  const stMfd4Totals& day1 = *zs[0]->reportTotals;

  // The ledger's day one: the cancelled coupon (10,00 less 1,00 on 'b', 4,50 on 'C') is among
  // the cancellations at what each rate sold before its discounts, its card payment and its
  // change are gone, and the 10,00 moved sits on the cheque.
  EXPECT_EQ(cancelled.ucType, 0);
  EXPECT_EQ(day1.rates[1], 0);  // 'b'
  EXPECT_EQ(day1.rates[2], 0);  // 'C'
  EXPECT_EQ(day1.day[1], 1000);
  EXPECT_EQ(day1.day[5], 450);
  EXPECT_EQ(day1.day[4], 0);  // no ISSQN sale left
  EXPECT_EQ(day1.means[2], 0);
  EXPECT_EQ(day1.means[1], 2000);
  EXPECT_EQ(day1.means[0], 500 + 2000 + 250);
  EXPECT_EQ(day1.day[29], 0);

  const stCheckResult sin = Check(Out::kOutSintegra);
  const stCheckResult sped = Check(Out::kOutSped);
  const stCheckResult ctp = Check(Out::kOutCotepe);
  const stCheckResult paf = Check(Out::kOutPaf);
  const auto masters = sin.Records("60M");
  ASSERT_EQ(masters.size(), 2u);
  std::vector<std::map<std::string, int64_t>> partials(2), means(2);
  for (const stRecord* p : sin.Records("60A")) {
    partials[p->Text("date") == Ymd(kFilesDay) ? 0 : 1][p->Trimmed("tax code")] = p->Value("value");
  }
  for (const stRecord* p : ctp.Records("E18")) {
    means[static_cast<size_t>(std::stoi(p->Text("CRZ")) - 1)][p->Trimmed("payment means")] = std::stoll(p->Text("value"));
  }
  const auto c405 = sped.Records("C405");
  ASSERT_EQ(c405.size(), 2u);
  std::vector<std::map<std::string, int64_t>> totalisers(2);
  size_t nZ = 0;
  for (const stRecord& r : sped.records) {
    if (r.sRegister == "C405") nZ = &r == c405[0] ? 0 : 1;
    if (r.sRegister == "C420") totalisers[nZ][r.Trimmed("totaliser")] = r.Value("value");
  }
  for (size_t i = 0; i < zs.size(); ++i) {
    const stMfd4LedgerRecord& z = *zs[i];
    const stMfd4Totals& t = *z.reportTotals;
    SCOPED_TRACE("Z of CRZ " + std::to_string(z.iCrz - 1));
    EXPECT_EQ(c405[i]->Value("gross sales"), t.day[0]);
    EXPECT_EQ(totalisers[i]["Can-T"], t.day[1]);
    EXPECT_EQ(totalisers[i]["DT"], t.day[2]);
    EXPECT_EQ(totalisers[i]["Can-S"], t.day[5]);
    EXPECT_EQ(masters[i]->Value("last COO"), z.iCoo);
    EXPECT_EQ(masters[i]->Value("gross sales"), t.day[0]);
    EXPECT_EQ(partials[i]["CANC"], t.day[1] + t.day[5]);
    EXPECT_EQ(partials[i]["DESC"], t.day[2] + t.day[6]);
    EXPECT_EQ(partials[i].count("1200"), 0u);
    EXPECT_EQ(partials[i].count("ISS"), 0u);
    for (size_t n = 0; n < b.Config().means.size(); ++n) {
      EXPECT_EQ(means[i][b.Config().means[n]], t.means[n]) << b.Config().means[n];
    }
    EXPECT_EQ(means[i]["TROCO"], t.day[29]);
  }
  EXPECT_EQ(partials[0]["1800"], day1.rates[0]);
  EXPECT_EQ(means[1]["Cheque"], 880 + 300);
  EXPECT_EQ(means[1]["Dinheiro"], 0);

  // The cancelled coupon is marked so in every file that lists it; its items with it.
  const int iCoo = cancelled.iCoo;
  int iHeads = 0;
  for (const stRecord* p : ctp.Records("E14")) {
    if (p->Value("COO") != iCoo) continue;
    ++iHeads;
    EXPECT_EQ(p->Text("cancel"), "S");
  }
  EXPECT_EQ(iHeads, 1);
  int iItems = 0;
  for (const stRecord* p : ctp.Records("E15")) {
    if (p->Value("COO") != iCoo) continue;
    ++iItems;
    EXPECT_EQ(p->Text("cancel"), "S");
  }
  EXPECT_EQ(iItems, 2);
  for (const stRecord* p : paf.Records("R04")) {
    EXPECT_EQ(p->Text("cancel"), p->Value("COO") == iCoo ? "S" : "N") << p->Value("COO");
  }
  for (const stRecord* p : sped.Records("C460")) {
    EXPECT_EQ(p->Text("situation"), p->Value("COO") == iCoo ? "02" : "00") << p->Value("COO");
  }
  // Sintegra lists its items as cancelled, beside the discount they had.
  int iCancelledLines = 0;
  for (const stRecord* p : sin.Records("60I")) {
    if (p->Value("COO") != iCoo) continue;
    const std::string sCode = p->Trimmed("tax code");
    EXPECT_TRUE(sCode == "CANC" || sCode == "DESC") << sCode;
    iCancelledLines += sCode == "CANC";
  }
  EXPECT_EQ(iCancelledLines, 2);

  // Each reversal is an E16 "CN" under its own COO and GNF, and files the amount under the new
  // means for the coupon it moved.
  std::vector<const stRecord*> cn;
  for (const stRecord* p : ctp.Records("E16")) {
    if (p->Trimmed("denomination") == "CN") cn.push_back(p);
  }
  ASSERT_EQ(cn.size(), 2u);
  for (size_t n = 0; n < 2; ++n) {
    const stMfd4LedgerRecord& r = *cancellations[n + 1];
    SCOPED_TRACE("reversal of COO " + std::to_string(r.cancellation->iCoo));
    EXPECT_EQ(cn[n]->Value("COO"), r.iCoo);
    EXPECT_EQ(cn[n]->Value("GNF"), r.counters.iGnf);
    bool bFiled = false;
    for (const stRecord* p : ctp.Records("E21")) {
      bFiled |= p->Value("COO") == r.cancellation->iCoo && p->Trimmed("payment means") == "Cheque" &&
                p->Value("value") == r.cancellation->llMoved;
    }
    EXPECT_TRUE(bFiled);
  }
  EXPECT_EQ(cancellations[2]->cancellation->llMoved, 300);
}

// The mirror prints each cancellation document under its own COO with the document it acts on:
// the cancelled coupon's CCF, COO and total, the reversal's coupon, means and amount.
TEST_F(Mfd4FilesCancellationTest, TheMirrorShowsEachCancellationUnderItsCoo) {
  CMfd4DumpBuilder b;
  ASSERT_EQ(Run(4, DayDump(b)), 0);
  const Lines lines = SplitLines(Read(Out::kOutMirror));
  auto money = [](int64_t ll) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%lld,%02lld", static_cast<long long>(ll / 100), static_cast<long long>(ll % 100));
    return std::string(sz);
  };
  auto digits = [](int i) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%09d", i);
    return std::string(sz);
  };
  size_t nAt = 0;
  // The first line from nAt that begins with the label; it must end with the value.
  auto expectLine = [&](const std::string& sLabel, const std::string& sValue) {
    size_t n = nAt;
    while (n < lines.size() && lines[n].rfind(sLabel, 0) != 0) ++n;
    ASSERT_LT(n, lines.size()) << sLabel;
    std::string sLine = lines[n];
    while (!sLine.empty() && sLine.back() == ' ') sLine.pop_back();
    EXPECT_GE(sLine.size(), sValue.size());
    EXPECT_EQ(sLine.substr(sLine.size() - std::min(sLine.size(), sValue.size())), sValue) << sLabel;
  };
  int iSeen = 0;
  for (const stMfd4LedgerRecord* d : Mfd4RecordsOf(b, 9)) {
    const std::string szCoo = "COO:" + digits(d->counters.iCoo);
    SCOPED_TRACE(szCoo);
    while (nAt < lines.size() && lines[nAt].find(szCoo) == std::string::npos) ++nAt;
    ASSERT_LT(nAt, lines.size());
    const stMfd4CancellationLedger& k = *d->cancellation;
    if (k.ucType == 0) {
      expectLine("CCF do Cupom Fiscal cancelado:", digits(k.iCcf));
      expectLine("COO do Cupom Fiscal cancelado:", digits(k.iCoo));
      expectLine("Valor total da opera\xE7\xE3o R$", money(k.llTotal));
      expectLine("Valor do desconto cancelado R$", money(k.llDiscount));
    } else {
      expectLine("COO do documento estornado:", digits(k.iCoo));
      expectLine(b.Config().means[static_cast<size_t>(k.iFrom - 1)] + " estornado:", money(k.llMoved));
      expectLine(b.Config().means[static_cast<size_t>(k.iTo - 1)] + " efetivado:", money(k.llMoved));
    }
    ++iSeen;
  }
  EXPECT_EQ(iSeen, 3);
}

// A voucher cancelled after its end, the voucher written by hand (10,00 on the second
// totalizer and 5,00 on the third less 1,50 on its subtotal, paid 15,00 in cash) and its sale
// entered in the builder's totals the way the printer's blocks will carry it: every file passes
// the checker, the voucher's records are marked cancelled and the cancellation is an E16 "NC"
// under its own COO and the voucher's GNF.
TEST_F(Mfd4FilesCancellationTest, AVoucherCancelledAfterItsEndIsFiledAsCancelled) {
  auto le = [](uint64_t v, int n) { return MfdLe(v, n); };
  const int iDay = kFilesDay;
  const Bytes voucher = le(2, 2) + Bytes(1, '\0') + le(iDay, 2) + le(29500, 4) + le(1868, 2) + '\x02' + le(1000, 2) +
                        le(1868, 2) + '\x03' + le(500, 2) + le(1731, 2) + '\x80' + le(150, 2) + le(1737, 2) + '\x01' +
                        le(0, 2) + le(1500, 2) + le(1150, 2) + Bytes(1, '\0') + le(iDay, 2) + le(29510, 4);
  for (int32_t iType : {2, 3}) {
    SCOPED_TRACE(iType);
    CMfd4DumpBuilder b;
    auto t = [iDay](int iSeconds) { return stMfd4Stamp{iDay, iSeconds}; };
    b.Header('4');
    b.EcfIdentification({iDay, 100}).UserIdentification({iDay, 110});
    b.SetMovementDay(iDay);
    b.ConfigurationEvent();
    b.DayOpening(t(28800)).Item(Mfd4Sold("1001", 2000, 250, 'a')).Payment(1, 500).EndCupom(t(28810));
    b.Raw(voucher);
    stMfd4LedgerCounters k = b.Counters();
    ++k.iCoo;
    ++k.iGnf;
    b.SetCounters(k);
    stMfd4Totals& totals = b.Totals();
    totals.totalizers[1] += 900;
    totals.totalizers[2] += 450;
    ++totals.totalizerCounts[1];
    ++totals.totalizerCounts[2];
    totals.means[0] += 1500;
    totals.day[9] += 150;
    totals.day[29] += 150;
    stMfd4CancelledVoucher v;
    v.iCoo = k.iCoo;
    v.iGnf = k.iGnf;
    v.llTotal = 1350;
    v.llDiscount = 150;
    v.llChange = 150;
    v.slots = {{1, 900, 0, 0, 100, 0}, {2, 450, 0, 0, 50, 0}};
    v.payments = {{1, 1500, true}};
    b.CancelLastVoucher(t(29600), t(29610), v);
    const stMfd4LedgerRecord cancellation = b.Ledger().records.back();
    b.BeginCupom(t(30000)).Item(Mfd4Sold("2002", 1000, 700, 'a')).Payment(1, 700).EndCupom(t(30010));
    b.ReductionZ(t(33000), t(33010));
    b.EndKO();

    stFilesSelection selection;
    selection.iCotepeType = iType;
    ASSERT_EQ(Run(4, b.Data(), selection), 0);
    EXPECT_EQ(m_status.eResult, eMfdRunResult::kCompleted);
    for (Out::eOutput o : {Out::kOutPaf, Out::kOutXml, Out::kOutSintegra, Out::kOutSped}) Check(o);
    const stCheckResult ctp = Check(Out::kOutCotepe);
    const auto heads = ctp.Records("E19");
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0]->Value("COO"), v.iCoo);
    EXPECT_EQ(heads[0]->Text("cancel"), "S");
    const auto items = ctp.Records("E20");
    ASSERT_EQ(items.size(), 2u);
    for (const stRecord* p : items) EXPECT_EQ(p->Text("cancel"), "S");
    std::vector<const stRecord*> nc;
    for (const stRecord* p : ctp.Records("E16")) {
      if (p->Trimmed("denomination") == "NC") nc.push_back(p);
    }
    ASSERT_EQ(nc.size(), 1u);
    EXPECT_EQ(nc[0]->Value("COO"), cancellation.iCoo);
    EXPECT_EQ(nc[0]->Value("GNF"), v.iGnf);
    // The Z's non-fiscal totalizers and cash as the ledger has them after the cancellation.
    const stMfd4Totals& z = *b.Ledger().records.back().reportTotals;
    EXPECT_EQ(z.totalizers[1], 0);
    EXPECT_EQ(z.totalizers[2], 0);
    size_t nTotalizers = 0, nCash = 0;
    for (const stRecord* p : ctp.Records("E17")) {
      for (size_t n = 0; n < b.Config().totalizers.size(); ++n) {
        if (p->Trimmed("totaliser") != b.Config().totalizers[n]) continue;
        ++nTotalizers;
        EXPECT_EQ(std::stoll(p->Text("value")), z.totalizers[n]) << b.Config().totalizers[n];
      }
    }
    for (const stRecord* p : ctp.Records("E18")) {
      if (p->Trimmed("payment means") != "Dinheiro") continue;
      ++nCash;
      EXPECT_EQ(std::stoll(p->Text("value")), 500 + 700);
    }
    EXPECT_EQ(nTotalizers, b.Config().totalizers.size());
    EXPECT_EQ(nCash, 1u);
  }
}

}  // namespace
}  // namespace norvane::test
