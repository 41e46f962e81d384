// Two builder days of generation 4 through the detail-tape run into a real file generator with
// every output on: a day opening on a coupon, coupons with adjustments and item cancellations, a
// coupon cancelled inside itself, a Relatório Gerencial that programs a means and a rate the day
// then sells with, an X reading and a Z; a second day with its own Z. Every register file passes
// the independent checker in each Ato COTEPE type and layout, and the day-level records equal
// the builder's ledger for the day.
#include <map>
#include <string>
#include <vector>

#include "mfd/mfd4_mirror_lines.h"
#include "mfd/mfd4_files_fixture.h"
#include "support/mfd4_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Day one: the programming report adds means 4 "Vale" and a third ICMS rate of 7,00 % (its
// symbol 'c'), which the next coupon pays and sells with. The coupon cancelled inside itself
// sells alone on rate 'b', so nothing of 'b' may reach the day's rate totals.
void WriteDayOne(CMfd4DumpBuilder& b, int iDay) {
  auto t = [iDay](int iSeconds) { return stMfd4Stamp{iDay, iSeconds}; };
  b.SetMovementDay(iDay);
  b.ConfigurationEvent();
  b.DayOpening(t(28800)).Item(Mfd4Sold("1001", 2000, 250, 'a')).Payment(1, 500).EndCupom(t(28810));

  b.BeginCupom(t(29000)).Customer({"12345678909", "JOSE DE TAL", "RUA B 2", ""});
  b.Item(Mfd4Sold("2002", 1000, 1000, 'a')).ItemAdjustment(false, false, 100);
  b.Item(Mfd4Sold("2003", 3000, 150, 'a')).Item(Mfd4Sold("F1", 1000, 300, 'C'));
  b.CancelItem(2);
  b.SubtotalAdjustment(false, true, 1000);  // 10,00 %
  b.Payment(1, 1000).Payment(3, b.Coupon().llSubtotal - 1000).EndCupom(t(29100));

  b.BeginCupom(t(29400)).Item(Mfd4Sold("3003", 1000, 4000, 'b')).Payment(2, 4000).CancelCupom().EndCupom(t(29410));

  stMfd4Gerencial report;
  report.iReport = 2;
  report.programming = {{1723, 0, 4, "Vale", 0}, {1724, 1, 0, "", 700}};
  report.lines = {{1993, 1, "PROGRAMACAO", ""}};
  b.Gerencial(t(30000), t(30010), report);

  b.BeginCupom(t(30400)).Item(Mfd4Sold("4004", 1000, 2000, 'c')).Item(Mfd4Sold("4005", 2000, 125, 'a'));
  b.Payment(4, 1000).Payment(1, 2000).EndCupom(t(30410));
  b.XReading(t(32000), t(32010));
  b.ReductionZ(t(33000), t(33010));
}

// Day two opens on a coupon paid with the programmed means; a surcharge on a subtotal.
void WriteDayTwo(CMfd4DumpBuilder& b, int iDay) {
  auto t = [iDay](int iSeconds) { return stMfd4Stamp{iDay, iSeconds}; };
  b.SetMovementDay(iDay);
  b.ConfigurationEvent();
  b.DayOpening(t(28800)).Item(Mfd4Sold("5005", 1000, 880, 'c')).Payment(4, 880).EndCupom(t(28810));
  b.BeginCupom(t(29000)).Item(Mfd4Sold("6006", 1500, 200, 'a')).SubtotalAdjustment(true, false, 20);
  b.Payment(1, 1000).EndCupom(t(29010));
  b.ReductionZ(t(33000), t(33010));
}

class Mfd4FilesDayTest : public Mfd4FilesTest {
 protected:
  static Bytes DayDump(CMfd4DumpBuilder& b, char cTypeDigit = '4') {
    return DaysDump(b, cTypeDigit, WriteDayOne, WriteDayTwo);
  }
};

// Types 2 and 3 of the files from a dump without text tables; type 4 (reductions) from one with
// them, whose identification names the reductions as the source.
TEST_F(Mfd4FilesDayTest, EveryRegisterFileOfEveryTypeAndLayoutPassesTheChecker) {
  ExpectEveryTypeAndLayoutPasses(WriteDayOne, WriteDayTwo, [this](int32_t iType) {
    EXPECT_EQ(Check(Out::kOutCotepe).First("E01").Text("source"), iType == 4 ? "RZ " : "MFD");
  });
}

TEST_F(Mfd4FilesDayTest, TheDayRecordsEqualTheLedgerAndNothingCancelledCounts) {
  CMfd4DumpBuilder b;
  const Bytes dump = DayDump(b);
  ASSERT_EQ(Run(4, dump), 0);
  const auto zs = Mfd4RecordsOf(b, 3);
  ASSERT_EQ(zs.size(), 2u);
  const stCheckResult sin = Check(Out::kOutSintegra);
  const stCheckResult sped = Check(Out::kOutSped);
  const stCheckResult ctp = Check(Out::kOutCotepe);
  const auto masters = sin.Records("60M");
  const auto c405 = sped.Records("C405");
  ASSERT_EQ(masters.size(), 2u);
  ASSERT_EQ(c405.size(), 2u);

  // The 60A, C420, E17 (non-fiscal totalizers) and E18 (means, then "TROCO") of each reduction.
  std::vector<std::map<std::string, int64_t>> partials(2), totalisers(2), cotepeTotals(2), cotepeMeans(2);
  for (const stRecord* p : sin.Records("60A")) {
    partials[p->Text("date") == Ymd(kFilesDay) ? 0 : 1][p->Trimmed("tax code")] = p->Value("value");
  }
  size_t nZ = 0;
  for (const stRecord& r : sped.records) {
    if (r.sRegister == "C405") nZ = &r == c405[0] ? 0 : 1;
    if (r.sRegister == "C420") totalisers[nZ][r.Trimmed("totaliser")] = r.Value("value");
  }
  auto crz = [](const stRecord* p) { return static_cast<size_t>(std::stoi(p->Text("CRZ")) - 1); };
  for (const stRecord* p : ctp.Records("E17")) cotepeTotals[crz(p)][p->Trimmed("totaliser")] = std::stoll(p->Text("value"));
  for (const stRecord* p : ctp.Records("E18")) cotepeMeans[crz(p)][p->Trimmed("payment means")] = std::stoll(p->Text("value"));

  for (size_t i = 0; i < zs.size(); ++i) {
    const stMfd4LedgerRecord& z = *zs[i];
    const stMfd4Totals& t = *z.reportTotals;
    SCOPED_TRACE("Z of CRZ " + std::to_string(z.iCrz - 1));
    const stRecord& m = *masters[i];
    EXPECT_EQ(m.Text("date"), Ymd(z.iMovementDay));
    EXPECT_EQ(m.Value("first COO"), z.counters.iFirstCoo);
    EXPECT_EQ(m.Value("last COO"), z.iCoo);
    EXPECT_EQ(m.Value("CRZ"), z.iCrz - 1);
    EXPECT_EQ(m.Value("CRO"), z.counters.iCro);
    EXPECT_EQ(m.Value("gross sales"), t.day[0]);
    EXPECT_EQ(m.Value("grand total"), t.llGt);
    const stRecord& c = *c405[i];
    EXPECT_EQ(c.Value("CRZ"), z.iCrz - 1);
    EXPECT_EQ(c.Value("COO"), z.iCoo);
    EXPECT_EQ(c.Value("gross sales"), t.day[0]);
    EXPECT_EQ(c.Value("grand total"), t.llGt);

    // The rate totals by their 60A code, and what the day sold net.
    std::map<std::string, int64_t> rates;
    int64_t llNet = 0;
    for (size_t n = 0; n < b.Config().rates.size(); ++n) {
      const stMfd4Rate& rate = b.Config().rates[n];
      char szCode[8];
      std::snprintf(szCode, sizeof szCode, "%04d", rate.usRate);
      const bool bIss = rate.cSymbol >= 'A' && rate.cSymbol <= 'Z';
      if (!bIss && t.rates[n] != 0) rates[szCode] = t.rates[n];
      llNet += t.rates[n];
    }
    for (const auto& [sCode, llValue] : rates) EXPECT_EQ(partials[i][sCode], llValue) << sCode;
    EXPECT_EQ(partials[i]["CANC"], t.day[1] + t.day[5]);
    EXPECT_EQ(partials[i]["DESC"], t.day[2] + t.day[6]);
    EXPECT_EQ(totalisers[i]["Can-T"], t.day[1]);
    EXPECT_EQ(totalisers[i]["DT"], t.day[2]);
    EXPECT_EQ(totalisers[i]["AT"], t.day[3]);
    // Every amount sold lands on a rate: gross sales less cancellations and discounts.
    EXPECT_EQ(llNet, t.day[0] - t.day[1] - t.day[5] - t.day[2] - t.day[6]);
    int64_t llSpedRates = 0;
    for (const auto& [sCode, llValue] : totalisers[i]) {
      if (sCode.size() == 7 && (sCode[2] == 'T' || sCode[2] == 'S')) llSpedRates += llValue;
    }
    EXPECT_EQ(llSpedRates, llNet);
    for (size_t n = 0; n < b.Config().means.size(); ++n) {
      if (t.means[n] != 0) {
        EXPECT_EQ(cotepeMeans[i][b.Config().means[n]], t.means[n]) << b.Config().means[n];
      }
    }
    EXPECT_EQ(cotepeMeans[i]["TROCO"], t.day[29]);
    ASSERT_EQ(cotepeTotals[i].size(), b.Config().totalizers.size());
    for (size_t n = 0; n < b.Config().totalizers.size(); ++n) {
      EXPECT_EQ(cotepeTotals[i][b.Config().totalizers[n]], t.totalizers[n]) << b.Config().totalizers[n];
    }
  }

  // Day one: the coupon cancelled inside itself was the only sale on 12,00 % and the only
  // cheque: its 40,00 is among the cancellations and nowhere else; the rate and the means the
  // report programmed carry what the next coupon sold and paid with them.
  EXPECT_EQ(partials[0].count("1200"), 0u);
  EXPECT_GE(partials[0]["CANC"], 4000);
  EXPECT_EQ(cotepeMeans[0]["Cheque"], 0);
  EXPECT_EQ(partials[0]["0700"], 2000);
  EXPECT_EQ(cotepeMeans[0]["Vale"], 1000);
  EXPECT_EQ(partials[1]["0700"], 880);
  EXPECT_EQ(cotepeMeans[1]["Vale"], 880);
}

// Each document of the two days in the mirror, in order under its own COO: a coupon's items (the
// cancelled coupon's too) as the layout C renderer writes the ledger's items, the managerial
// report's text line.
TEST_F(Mfd4FilesDayTest, TheMirrorShowsEachDocumentUnderItsCoo) {
  CMfd4DumpBuilder b;
  ASSERT_EQ(Run(4, DayDump(b)), 0);
  const Lines lines = SplitLines(Read(Out::kOutMirror));
  size_t nAt = 0;
  int iDocuments = 0;
  for (const stMfd4LedgerRecord& d : b.Ledger().records) {
    if (d.iKind < 0) continue;
    char szCoo[16];
    std::snprintf(szCoo, sizeof szCoo, "COO:%09d", d.counters.iCoo);
    SCOPED_TRACE(std::string(szCoo) + " template " + std::to_string(d.iTemplate));
    while (nAt < lines.size() && lines[nAt].find(szCoo) == std::string::npos) ++nAt;
    ASSERT_LT(nAt, lines.size());
    ++iDocuments;
    if (d.coupon) {
      for (const stMfd4LedgerItem& it : d.coupon->items) {
        SCOPED_TRACE("item " + std::to_string(it.iNumber));
        const Lines want = RenderedItem(it);
        const size_t nFound = FindRun(lines, want, nAt);
        ASSERT_NE(nFound, std::string::npos) << want.front() << "|" << (want.size() > 1 ? want[1] : "");
        nAt = nFound + want.size();
      }
    }
    if (d.iTemplate == 7) {
      size_t n = nAt;
      while (n < lines.size() && lines[n].find("PROGRAMACAO") == std::string::npos) ++n;
      EXPECT_LT(n, lines.size());
    }
  }
  EXPECT_EQ(iDocuments, 10);  // six coupons, the report, the X and the two Z
}

}  // namespace
}  // namespace norvane::test
