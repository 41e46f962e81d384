// Readings of builder days that mix management reports (with programming reports adding a means,
// a rate, a totaliser and a report), credit vouchers (with a copy and reversals) and
// cancellations (a cancelled coupon and voucher, payment reversals) with ordinary coupons and
// vouchers: every X and Z report record against the ledger, and the parser's own bookings just
// before each reading, since a generation 3 reading loads the printer's accounts from its
// configuration block before it reports them.
#include <cstdio>
#include <iterator>
#include <type_traits>
#include <utility>

#include "mfd_readings_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

stMfdItem ItemOf(const std::string& sCode, const std::string& sTax, int64_t llPrice) {
  stMfdItem item;
  item.sCode = sCode;
  item.sTax = sTax;
  item.llUnitPrice = llPrice;
  return item;
}

// A name and a value as the E17 and E18 lines carry them.
std::string NameAndValue(const std::string& sName, int64_t llValue) {
  char sz[32];
  std::snprintf(sz, sizeof sz, "%013lld", static_cast<long long>(llValue));
  return "\"" + sName + "\" \"" + sz + "\"";
}

// Where a reading starts in the dump, and the ledger's accounts at that point.
struct stCut {
  size_t nOffset = 0;
  stLedgerReading state;
};

stCut CutBefore(CMfdDumpBuilder& b) {
  stCut cut;
  cut.nOffset = b.Data().size();
  cut.state.iKind = kDocLeituraX;
  cut.state.iMovementDay = b.MovementDay();
  cut.state.totals = b.Totals();
  cut.state.totals.counters.iCrz = b.Counters().iCrz - 1;
  return cut;
}

// One day; the first carries the programming reports, the second uses what they added.
void MixedDay(CMfdDumpBuilder& b, int d, bool bProgramming, const stReadingValues& v, std::vector<stCut>& cuts) {
  b.DayOpening({d, 28800}, {d, 28860});
  // A coupon paid partly on the linked card with change; its voucher with a copy, then reversed.
  b.BeginCupom({d, 29000}).Item(ItemOf("1", "Ta", 4000)).Item(ItemOf("2", "Sc", 1500));
  b.SubtotalAdjustment(false, true, 1000);
  const int64_t llFirst = b.Subtotal();
  b.Payment(3, 2000).Payment(1, llFirst - 2000 + 150).EndCupom({d, 29100});
  b.CreditVoucher({d, 29200}, {d, 29230}, 1, 2, {"CARTAO 1234", "VALOR 20,00"}, 1);
  b.CreditVoucherReversal({d, 29300}, {d, 29330}, 1, 1);
  // Reports, and on the first day the programming of a linked means 4, an ICMS rate Tc of
  // 7.00 %, a totaliser 4 and a report 3.
  b.Gerencial({d, 30000}, {d, 30060}, 1, {"ABERTURA", "LINHA 2"});
  if (bProgramming) {
    b.Gerencial({d, 30100}, {d, 30160}, 2, {}, {1723, "Cartao Debito", 4, 1});
    b.Gerencial({d, 30200}, {d, 30260}, 2, {}, {1724, "", 1, 700});
    b.Gerencial({d, 30300}, {d, 30360}, 1, {}, {1727, "Troca", 4, 0});
    b.Gerencial({d, 30400}, {d, 30460}, 1, {"INCLUSAO"}, {1729, "Estoque", 3, 0});
  }
  b.Gerencial({d, 30500}, {d, 30560}, 3, {"CONTAGEM"});
  // What the programming added, in use: a coupon on the new rate paid on the new means, with its
  // voucher, and a voucher on the new totaliser.
  b.BeginCupom({d, 31000}).Item(ItemOf("3", "Tc", 2500)).Item(ItemOf("4", "F1", 300));
  b.Item(ItemOf("5", "Ta", 999)).ItemAdjustment(true, false, 50);
  b.Payment(4, b.Subtotal()).EndCupom({d, 31100});
  b.CreditVoucher({d, 31200}, {d, 31230}, 1, 1, {"DEBITO"});
  b.BeginNaoFiscal({d, 31500}).NfItem(4, 1500).NfItem(1, 500).Payment(4, 1000).Payment(1, 1000);
  b.EndNaoFiscal({d, 31600});
  cuts.push_back(CutBefore(b));
  b.LeituraX({d, 32000}, {d, 32010}, v);
  // A coupon with adjustments and change, cancelled; a voucher with a discount, cancelled.
  b.BeginCupom({d, 33000}).Item(ItemOf("6", "Ta", 1100)).ItemAdjustment(false, false, 100);
  b.Item(ItemOf("7", "Sc", 500)).SubtotalAdjustment(false, false, 50).Payment(1, 1000).Payment(3, 600);
  b.EndCupom({d, 33100});
  b.CancelLastCupom({d, 33200}, {d, 33210});
  b.BeginNaoFiscal({d, 33500}).NfItem(2, 800).NfItemAdjustment(false, false, 50).NfItem(4, 300);
  b.SubtotalAdjustment(false, false, 90).Payment(2, 1000).EndNaoFiscal({d, 33600});
  b.CancelLastNaoFiscal({d, 33700}, {d, 33710});
  // A coupon whose payments move: 1,000 of the cash to the linked card, then the whole cheque to
  // the new linked means; a voucher for the moved amount, reversed by its slot.
  b.BeginCupom({d, 34000}).Item(ItemOf("8", "Tb", 3000)).Item(ItemOf("9", "Tc", 1000));
  b.Payment(1, 3000).Payment(2, 1000).EndCupom({d, 34100});
  b.PaymentReversal({d, 34200}, {d, 34210}, 1, 3, 1000);
  b.PaymentReversal({d, 34300}, {d, 34310}, 2, 4);
  b.CreditVoucher({d, 34400}, {d, 34430}, 1, 3, {"ESTORNO PARCIAL"});
  b.CreditVoucherReversal({d, 34500}, {d, 34530}, 1, 0);
  b.BeginNaoFiscal({d, 35000}).NfItem(3, 2500).Payment(3, 2500).EndNaoFiscal({d, 35100});
  cuts.push_back(CutBefore(b));
  b.ReducaoZ({d, 40000}, {d, 40030}, v);
}

class MfdDocumentsZTest : public MfdReadingsTest {
 protected:
  // The parser's own record after a run over the dump, built from its accounts as they stand (no
  // reading at the end loads the printer's).
  template <class T>
  T RecordAfter(eMfdGeneration eGen, const Bytes& dump, const stReadingValues& v) {
    CRecordingMfdFanOut fanOut(CRecordingMfdFanOut::kCheck, eGen == eMfdGeneration::Default ? 1000 : 1001);
    std::unique_ptr<CMfdParserCore> parser;
    if (eGen == eMfdGeneration::Default) {
      parser = std::make_unique<CMfdParser>(&fanOut);
    } else {
      parser = std::make_unique<CMfdParser3>(&fanOut);
    }
    WriteFileBytes(m_env.Host("\\dumps\\prefix.bin"), dump);
    EXPECT_EQ(parser->ParseFile("\\dumps\\prefix.bin", 1).eResult, eMfdRunResult::kCompleted);
    T record;
    parser->BuildReportTotals(record, v.usNotIssued, static_cast<int32_t>(v.uOperating),
                              static_cast<int32_t>(v.uEmitting), v.usReductionsLeft);
    record.bIssqnShown = parser->Identification().szIm[0] != '\0' ? 1 : 0;  // as a reading sets it
    return record;
  }
};

// The record the ledger gives for a reading. The default generation's counter block keeps a CER
// per report beside the report table's counter; the report builder knows only the latter.
template <class T>
T Expected(const stMfdConfig& config, const stLedgerReading& reading, const stReadingValues& v) {
  const stReportScenario s = ScenarioOf(config, reading, v);
  if constexpr (std::is_same_v<T, stReportTotals>) {
    stReportTotals expected = BuildReportTotals(s);
    expected.aiCounters[0] = 1;  // the layout digit, which the report builder leaves out
    for (int i = 0; i < 20; ++i) {
      expected.aiCounters[kTotalsReportCerA + i] = reading.totals.counters.reportCer[static_cast<size_t>(i)];
    }
    return expected;
  } else {
    return BuildReportTotals3(s);
  }
}

// Field by field, so that a difference names its field, then the whole record.
template <class T>
void ExpectRecord(const T& a, const T& e) {
  for (size_t i = 0; i < std::size(a.aiCounters); ++i) EXPECT_EQ(a.aiCounters[i], e.aiCounters[i]) << "counter " << i;
  const std::pair<const char*, std::pair<int64_t, int64_t>> totals[] = {
      {"gross", {a.llGrossSales, e.llGrossSales}},
      {"Can-T", {a.llIcmsCancel, e.llIcmsCancel}},
      {"DT", {a.llIcmsDiscount, e.llIcmsDiscount}},
      {"ISS", {a.llIssqnTotal, e.llIssqnTotal}},
      {"Can-S", {a.llIssqnCancel, e.llIssqnCancel}},
      {"DS", {a.llIssqnDiscount, e.llIssqnDiscount}},
      {"net", {a.llNetSales, e.llNetSales}},
      {"AT", {a.llIcmsSurcharge, e.llIcmsSurcharge}},
      {"AS", {a.llIssqnSurcharge, e.llIssqnSurcharge}},
      {"non-fiscal surcharges", {a.llNonFiscalSurcharge, e.llNonFiscalSurcharge}},
      {"non-fiscal discounts", {a.llNonFiscalDiscount, e.llNonFiscalDiscount}},
      {"non-fiscal cancellations", {a.llNonFiscalCancel, e.llNonFiscalCancel}},
      {"change", {a.llChangeTotal, e.llChangeTotal}},
      {"GT", {a.llGrandTotal, e.llGrandTotal}},
  };
  for (const auto& [szName, values] : totals) EXPECT_EQ(values.first, values.second) << szName;
  for (size_t i = 0; i < 18; ++i) {
    EXPECT_EQ(a.aiIcmsRate[i], e.aiIcmsRate[i]) << "ICMS rate " << i;
    EXPECT_EQ(a.allIcmsBase[i], e.allIcmsBase[i]) << "ICMS total " << i;
    EXPECT_EQ(a.aiIssqnRate[i], e.aiIssqnRate[i]) << "ISSQN rate " << i;
    EXPECT_EQ(a.allIssqnBase[i], e.allIssqnBase[i]) << "ISSQN total " << i;
  }
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(a.allIcmsUntaxed[i], e.allIcmsUntaxed[i]) << "ICMS untaxed " << i;
    EXPECT_EQ(a.allIssqnUntaxed[i], e.allIssqnUntaxed[i]) << "ISSQN untaxed " << i;
  }
  for (size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(a.aiNonFiscalNumber[i], e.aiNonFiscalNumber[i]) << "totaliser " << i;
    EXPECT_STREQ(a.aszNonFiscalName[i], e.aszNonFiscalName[i]) << "totaliser " << i;
    EXPECT_EQ(a.aiNonFiscalCon[i], e.aiNonFiscalCon[i]) << "totaliser " << i;
    EXPECT_EQ(a.allNonFiscalValue[i], e.allNonFiscalValue[i]) << "totaliser " << i;
    EXPECT_EQ(a.aiReportNumber[i], e.aiReportNumber[i]) << "report " << i;
    EXPECT_STREQ(a.aszReportName[i], e.aszReportName[i]) << "report " << i;
    EXPECT_EQ(a.aiReportCer[i], e.aiReportCer[i]) << "report " << i;
    EXPECT_EQ(a.aiPaymentNumber[i], e.aiPaymentNumber[i]) << "means " << i;
    EXPECT_STREQ(a.aszPaymentName[i], e.aszPaymentName[i]) << "means " << i;
    EXPECT_EQ(a.aiPaymentLinked[i], e.aiPaymentLinked[i]) << "means " << i;
    EXPECT_EQ(a.allPaymentValue[i], e.allPaymentValue[i]) << "means " << i;
  }
  EXPECT_EQ(std::memcmp(&a, &e, sizeof a), 0);
}

TEST_F(MfdDocumentsZTest, ReportsVouchersAndCancellationsReachTheReadingsAsTheLedgerHasThem) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    SCOPED_TRACE(bGen3 ? "gen3" : "default");
    stMfdConfig config;
    config.sIm = "IM1";
    CMfdDumpBuilder b(eGen, config);
    Start(b);
    const stReadingValues values{5000, 700, 3, 1999};
    std::vector<stCut> cuts;
    MixedDay(b, 101, true, values, cuts);
    MixedDay(b, 102, false, values, cuts);
    b.EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    const stMfdConfig& programmed = b.Config();
    ASSERT_EQ(programmed.means.size(), 4u);
    ASSERT_EQ(programmed.totalizers.size(), 4u);
    ASSERT_EQ(programmed.reports.size(), 3u);

    const std::vector<stLedgerReading>& readings = b.Ledger().readings;
    ASSERT_EQ(readings.size(), 4u);
    ASSERT_EQ(cuts.size(), 4u);
    const std::vector<std::string> xs = Lines("MirrorReading");  // the day openings and X readings
    const std::vector<std::string> zs = Lines("MirrorReduction");
    ASSERT_EQ(xs.size(), 4u);
    ASSERT_EQ(zs.size(), 2u);
    const std::vector<std::string> e17 = Lines("CtpE17");
    const std::vector<std::string> e18 = Lines("CtpE18");
    EXPECT_EQ(e17.size(), 2 * programmed.totalizers.size());
    EXPECT_EQ(e18.size(), 2 * (programmed.means.size() + 1));
    for (size_t n = 0; n < readings.size(); ++n) {
      const stLedgerReading& reading = readings[n];
      const bool bZ = reading.iKind == kDocReducaoZ;
      SCOPED_TRACE(std::string(bZ ? "Z " : "X ") + std::to_string(reading.iMovementDay));
      const stLedgerTotals& t = reading.totals;
      // Every kind of booking these documents make is in the accounts: the added means, rate,
      // totaliser and report, the cancellations of both kinds, the reports' counters.
      EXPECT_GT(t.means[3], 0);
      EXPECT_GT(t.totalizers[3], 0);
      EXPECT_GT(t.running[3], 0);
      EXPECT_EQ(t.rateCodes[3], "Tc");
      EXPECT_GT(t.reportCounts[2], 0);
      // The report printed last gives the current CER; generation 3's configuration blocks clear
      // it, so there it shows before the day's X reading.
      EXPECT_GT(bGen3 ? cuts[n & ~size_t{1}].state.totals.counters.iCer : t.counters.iCer, 0);
      if (bZ) {
        EXPECT_GT(t.llCanT, 0);
        EXPECT_GT(t.llCanS, 0);
        EXPECT_GT(t.llNfCancellations, 0);
        EXPECT_GT(t.counters.iCfc, 0);
        EXPECT_GT(t.counters.iNcn, 0);
      }
      EXPECT_GT(t.counters.iCdc, 0);

      // The reading's own record, and the parser's accounts just before the reading, built from
      // its own bookings.
      const std::string& sLine = bZ ? zs[n / 2] : xs[n + 1];
      const Bytes prefix = b.Data().substr(0, cuts[n].nOffset) + "KO";
      if (bGen3) {
        ExpectRecord(Totals<stReportTotals3>(sLine), Expected<stReportTotals3>(programmed, reading, values));
        ExpectRecord(RecordAfter<stReportTotals3>(eGen, prefix, values),
                     Expected<stReportTotals3>(programmed, cuts[n].state, values));
      } else {
        ExpectRecord(Totals<stReportTotals>(sLine), Expected<stReportTotals>(programmed, reading, values));
        ExpectRecord(RecordAfter<stReportTotals>(eGen, prefix, values),
                     Expected<stReportTotals>(programmed, cuts[n].state, values));
      }
      if (!bZ) continue;
      // The reduction's E17 per named totaliser and E18 per named means, the added ones among
      // them, then the change.
      Names expected17, expected18, actual17, actual18;
      for (size_t i = 0; i < programmed.totalizers.size(); ++i) {
        expected17.push_back(NameAndValue(programmed.totalizers[i], t.totalizers[i]));
      }
      for (size_t i = 0; i < programmed.means.size(); ++i) {
        expected18.push_back(NameAndValue(programmed.means[i], t.means[i]));
      }
      expected18.push_back(NameAndValue("TROCO", t.llChange));
      const size_t nZ = n / 2;
      for (size_t i = 0; i < expected17.size() && nZ * expected17.size() + i < e17.size(); ++i) {
        const std::vector<std::string> args = Args(e17[nZ * expected17.size() + i]);
        actual17.push_back(args[6] + " " + args[7]);
      }
      for (size_t i = 0; i < expected18.size() && nZ * expected18.size() + i < e18.size(); ++i) {
        const std::vector<std::string> args = Args(e18[nZ * expected18.size() + i]);
        actual18.push_back(args[6] + " " + args[7]);
      }
      EXPECT_EQ(actual17, expected17);
      EXPECT_EQ(actual18, expected18);
    }
  }
}


// Seeded days, where reports, credit vouchers with copies and reversals, cancellations and
// payment reversals fall in any order among coupons, vouchers and X readings: every Z's record,
// and the parser's own accounts just before it, as the ledger has them.
TEST_F(MfdDocumentsZTest, SeededDaysReportEveryReductionAsTheLedgerHasIt) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    for (uint64_t llSeed = 1; llSeed <= 12; ++llSeed) {
      SCOPED_TRACE(std::string(bGen3 ? "gen3 seed " : "default seed ") + std::to_string(llSeed));
      CMfdDumpBuilder b(eGen);
      Start(b);
      stMfdDayOptions open;
      open.bReduction = false;
      std::vector<stCut> cuts;
      for (int d = 101; d <= 103; ++d) {
        MfdRandomDay(b, llSeed * 1000003 + static_cast<uint64_t>(d), d, open);
        cuts.push_back(CutBefore(b));
        b.ReducaoZ({d, 86300}, {d, 86330});
      }
      // Generation 3 keeps the texts of its keyed items in tables after the end of the data.
      const size_t nEnd = b.Data().size();
      if (bGen3) {
        b.EndErased().KeyedTextTables(false);
      } else {
        b.EndKO();
      }
      const Bytes tail = b.Data().substr(nEnd);
      ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
      const std::vector<std::string> zs = Lines("MirrorReduction");
      std::vector<const stLedgerReading*> reductions;
      for (const stLedgerReading& r : b.Ledger().readings) {
        if (r.iKind == kDocReducaoZ) reductions.push_back(&r);
      }
      ASSERT_EQ(zs.size(), 3u);
      ASSERT_EQ(reductions.size(), 3u);
      for (size_t n = 0; n < zs.size(); ++n) {
        SCOPED_TRACE("Z " + std::to_string(reductions[n]->iMovementDay));
        const Bytes prefix = b.Data().substr(0, cuts[n].nOffset) + tail;
        if (bGen3) {
          ExpectRecord(Totals<stReportTotals3>(zs[n]), Expected<stReportTotals3>(b.Config(), *reductions[n], {}));
          ExpectRecord(RecordAfter<stReportTotals3>(eGen, prefix, {}),
                       Expected<stReportTotals3>(b.Config(), cuts[n].state, {}));
        } else {
          ExpectRecord(Totals<stReportTotals>(zs[n]), Expected<stReportTotals>(b.Config(), *reductions[n], {}));
          ExpectRecord(RecordAfter<stReportTotals>(eGen, prefix, {}),
                       Expected<stReportTotals>(b.Config(), cuts[n].state, {}));
        }
      }
    }
  }
}

}  // namespace
}  // namespace norvane::test
