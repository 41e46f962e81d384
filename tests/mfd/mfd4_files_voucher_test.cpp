// Two builder days of generation 4 with vouchers through the detail-tape run into a real file
// generator with every output on: a day opening on a voucher, a coupon paid on a linked means
// and its credit vouchers with printed copies, a voucher with a percentage discount and an item
// cancelled, a Relatório Gerencial that programs a totalizer the next voucher uses, a voucher
// cancelled inside itself, an X reading and a Z; a second day opening on a voucher with its own Z.
// Every register file passes the independent checker, and the Z's day records equal the ledger.
#include <map>
#include <string>
#include <vector>

#include "mfd/mfd4_mirror_lines.h"
#include "mfd/mfd4_files_fixture.h"
#include "mirror/mirror_items.h"
#include "mirror/mirror_writer.h"
#include "support/mfd4_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Totalizers of the default configuration: 1 "Sangria", 2 "Fundo de Troco", 3 "Recebimento";
// means 1 "Dinheiro", 2 "Cheque", 3 the linked card. The report adds totalizer 4 "Recarga".
// "Sangria" sells only in the cancelled voucher and as the cancelled item, so nothing of it may
// reach the day.
void WriteDayOne(CMfd4DumpBuilder& b, int iDay) {
  auto t = [iDay](int iSeconds) { return stMfd4Stamp{iDay, iSeconds}; };
  b.SetMovementDay(iDay);
  b.ConfigurationEvent();
  b.VoucherDayOpening(t(28800)).VoucherItem(2, 10000).VoucherPayment(1, 10000).EndVoucher(t(28810));

  b.BeginCupom(t(29000)).Item(Mfd4Item("1001", "PRODUTO 1001", 2000, 1250)).Payment(1, 500).Payment(3, 2000);
  b.EndCupom(t(29010));
  stMfd4Credit credit;
  credit.ucInstalments = 2;
  credit.lines = {{1993, 1, "VIA DO CLIENTE"}, {1994, 2, "ASSINATURA"}};
  credit.copies = {{0, t(29030), t(29031), 3}, {0, t(29040), t(29041), 3}};
  b.CreditVoucher(t(29020), t(29021), credit);
  stMfd4Credit reprint;
  reprint.ucKind = 1;
  reprint.uValue = static_cast<uint32_t>(b.Counters().iCoo);
  b.CreditVoucher(t(29050), t(29051), reprint);

  b.BeginVoucher(t(29400)).VoucherCustomer({"12345678909", "JOSE DE TAL", "", ""});
  b.VoucherItem(3, 10000).VoucherItem(1, 2000).VoucherItem(3, 2345);
  b.VoucherCancelItem(2).VoucherSubtotalAdjustment(false, true, 1000);  // 10,00 % of 123,45
  b.VoucherFreeText("REFERENTE A JANEIRO").VoucherPayment(1, 5000).VoucherPayment(2, 10000).EndVoucher(t(29410));

  stMfd4Gerencial report;
  report.iReport = 2;
  report.programming = {{1727, 1, 4, "Recarga", 0}};
  report.lines = {{1993, 1, "PROGRAMACAO", ""}};
  b.Gerencial(t(30000), t(30010), report);
  b.BeginVoucher(t(30400)).VoucherItem(4, 1500).VoucherItemAdjustment(true, false, 50, 1).VoucherPayment(1, 1550);
  b.EndVoucher(t(30410));

  b.BeginVoucher(t(30500)).VoucherItem(1, 7000).VoucherPayment(2, 8000).CancelVoucher().EndVoucher(t(30510));
  b.XReading(t(32000), t(32010));
  b.ReductionZ(t(33000), t(33010));
}

void WriteDayTwo(CMfd4DumpBuilder& b, int iDay) {
  auto t = [iDay](int iSeconds) { return stMfd4Stamp{iDay, iSeconds}; };
  b.SetMovementDay(iDay);
  b.ConfigurationEvent();
  b.VoucherDayOpening(t(28800)).VoucherItem(4, 2500).VoucherPayment(1, 3000).EndVoucher(t(28810));
  b.BeginCupom(t(29000)).Item(Mfd4Item("2002", "PRODUTO 2002", 1000, 880)).Payment(3, 880).EndCupom(t(29010));
  stMfd4Credit credit;
  credit.copies = {{0, t(29030), t(29031), 4}};
  b.CreditVoucher(t(29020), t(29021), credit);
  b.ReductionZ(t(33000), t(33010));
}

// The lines the layout C renderer writes for a voucher item of the ledger (its totalizer's kind
// is the direction shown).
Lines RenderedVoucherItem(const stMfd4VoucherItem& it, const stMfd4Config& config) {
  CMirrorWriter w;
  w.AllocMirrorBuffer();
  const size_t t = static_cast<size_t>(it.iTotalizer - 1);
  const int32_t iKind = !it.sName.empty() && t < config.totalizerKinds.size() ? config.totalizerKinds[t] : 0;
  RenderNonFiscalItemC(w, it.iNumber, it.sName.c_str(), it.iCount, it.llAmount, iKind);
  Lines lines = SplitLines(std::string(w.MirrorText(), w.MirrorLength()));
  w.FreeMirrorBuffer();
  return lines;
}

class Mfd4FilesVoucherTest : public Mfd4FilesTest {
 protected:
  static Bytes DayDump(CMfd4DumpBuilder& b, char cTypeDigit = '4') {
    return DaysDump(b, cTypeDigit, WriteDayOne, WriteDayTwo);
  }
};

TEST_F(Mfd4FilesVoucherTest, EveryRegisterFileOfEveryTypeAndLayoutPassesTheChecker) {
  ExpectEveryTypeAndLayoutPasses(WriteDayOne, WriteDayTwo);
}

TEST_F(Mfd4FilesVoucherTest, TheReductionsCarryTheLedgersTotalizersMeansAndCounters) {
  CMfd4DumpBuilder b;
  const Bytes dump = DayDump(b);
  ASSERT_EQ(Run(4, dump), 0);
  const auto zs = Mfd4RecordsOf(b, 3);
  ASSERT_EQ(zs.size(), 2u);
  const stCheckResult ctp = Check(Out::kOutCotepe);
  const stCheckResult sin = Check(Out::kOutSintegra);
  std::vector<std::map<std::string, int64_t>> totals(2), means(2);
  auto crz = [](const stRecord* p) { return static_cast<size_t>(std::stoi(p->Text("CRZ")) - 1); };
  for (const stRecord* p : ctp.Records("E17")) totals[crz(p)][p->Trimmed("totaliser")] = std::stoll(p->Text("value"));
  for (const stRecord* p : ctp.Records("E18")) means[crz(p)][p->Trimmed("payment means")] = std::stoll(p->Text("value"));
  const auto masters = sin.Records("60M");
  ASSERT_EQ(masters.size(), 2u);

  for (size_t i = 0; i < zs.size(); ++i) {
    const stMfd4LedgerRecord& z = *zs[i];
    const stMfd4Totals& t = *z.reportTotals;
    SCOPED_TRACE("Z of CRZ " + std::to_string(z.iCrz - 1));
    ASSERT_EQ(totals[i].size(), b.Config().totalizers.size());
    for (size_t n = 0; n < b.Config().totalizers.size(); ++n) {
      EXPECT_EQ(totals[i][b.Config().totalizers[n]], t.totalizers[n]) << b.Config().totalizers[n];
    }
    for (size_t n = 0; n < b.Config().means.size(); ++n) {
      EXPECT_EQ(means[i][b.Config().means[n]], t.means[n]) << b.Config().means[n];
    }
    EXPECT_EQ(means[i]["TROCO"], t.day[29]);
    EXPECT_EQ(masters[i]->Value("first COO"), z.counters.iFirstCoo);
    EXPECT_EQ(masters[i]->Value("last COO"), z.iCoo);
    EXPECT_EQ(masters[i]->Value("gross sales"), t.day[0]);
  }
  // Day one by hand: "Fundo de Troco" 100,00 at the opening; "Recebimento" 100,00 + 23,45 less
  // the 10,00 % discount (12,34 in one share); "Recarga" 15,00 + 0,50 after the report; the
  // cancelled voucher and the cancelled item leave "Sangria" at 0. Change: the 38,89 of the
  // 10 % voucher; the cancelled voucher's 10,00 is taken back with its cheque.
  EXPECT_EQ(totals[0]["Fundo de Troco"], 10000);
  EXPECT_EQ(totals[0]["Recebimento"], 11111);
  EXPECT_EQ(totals[0]["Recarga"], 1550);
  EXPECT_EQ(totals[0]["Sangria"], 0);
  EXPECT_EQ(means[0]["TROCO"], 15000 - 11111);
  EXPECT_EQ(means[0]["Cheque"], 10000);
  // Day two starts from zero: "Fundo de Troco" sold nothing.
  EXPECT_EQ(totals[1]["Fundo de Troco"], 0);
  EXPECT_EQ(totals[1]["Recarga"], 2500);
  EXPECT_EQ(means[1]["TROCO"], 500);

  // E16: one "CN" per voucher and one "CC" per credit voucher (its copies none), each with the
  // counters the ledger gave it.
  std::vector<const stMfd4LedgerRecord*> vouchers, credits;
  for (const stMfd4LedgerRecord& r : b.Ledger().records) {
    if (r.voucher) vouchers.push_back(&r);
    if (r.credit) credits.push_back(&r);
  }
  std::vector<const stRecord*> cn, cc;
  for (const stRecord* p : ctp.Records("E16")) {
    if (p->Text("denomination") == "CN") cn.push_back(p);
    if (p->Text("denomination") == "CC") cc.push_back(p);
  }
  ASSERT_EQ(cn.size(), vouchers.size());
  ASSERT_EQ(cc.size(), credits.size());
  for (size_t i = 0; i < cn.size(); ++i) {
    EXPECT_EQ(cn[i]->Value("COO"), vouchers[i]->counters.iCoo);
    EXPECT_EQ(cn[i]->Value("GNF"), vouchers[i]->counters.iGnf);
  }
  for (size_t i = 0; i < cc.size(); ++i) {
    EXPECT_EQ(cc[i]->Value("COO"), credits[i]->counters.iCoo);
    EXPECT_EQ(cc[i]->Value("GNF"), credits[i]->counters.iGnf);
    EXPECT_EQ(cc[i]->Value("CDC"), credits[i]->counters.iCdc);
  }
  EXPECT_EQ(credits.back()->counters.iCdc, 1);  // the Z cleared the count
}

// Each voucher under its COO in the mirror with its items as the ledger sold them; each credit
// voucher once and again for each of its printed copies.
TEST_F(Mfd4FilesVoucherTest, TheMirrorShowsEachVoucherAndEachCopy) {
  CMfd4DumpBuilder b;
  ASSERT_EQ(Run(4, DayDump(b)), 0);
  const Lines lines = SplitLines(Read(Out::kOutMirror));
  int iCredits = 0;
  size_t nAt = 0;
  for (const stMfd4LedgerRecord& d : b.Ledger().records) {
    if (!d.voucher && !d.credit) continue;
    char szCoo[16];
    std::snprintf(szCoo, sizeof szCoo, "COO:%09d", d.counters.iCoo);
    SCOPED_TRACE(szCoo);
    size_t nHeaders = 0;
    for (const std::string& s : lines) nHeaders += s.find(szCoo) != std::string::npos;
    EXPECT_EQ(nHeaders, d.credit ? 1 + d.credit->copies.size() : 1u);
    while (nAt < lines.size() && lines[nAt].find(szCoo) == std::string::npos) ++nAt;
    ASSERT_LT(nAt, lines.size());
    if (d.voucher) {
      for (const stMfd4VoucherItem& it : d.voucher->items) {
        const Lines want = RenderedVoucherItem(it, b.Config());
        const size_t nFound = FindRun(lines, want, nAt);
        ASSERT_NE(nFound, std::string::npos) << want.front();
        nAt = nFound + want.size();
      }
    }
    iCredits += d.credit.has_value();
  }
  EXPECT_EQ(iCredits, 3);
  // The first credit voucher's line, printed with it and its two copies; the reprint cleared
  // the store.
  size_t nLines = 0;
  for (const std::string& s : lines) nLines += s.find("VIA DO CLIENTE") != std::string::npos;
  EXPECT_EQ(nLines, 3u);
}

}  // namespace
}  // namespace norvane::test
