// Leitura X, Redução Z and the printed fiscal-memory reading of both detail-tape generations: the
// records each sends, in order, on builder days checked against the builder's ledger, and the
// reduction's records on accounts set through the parser state.
#include "mfd_readings_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// A coupon of four items with item adjustments, a cancelled item and a power failure.
void SaleWithAdjustments(CMfdDumpBuilder& b, int iDay, int iSeconds) {
  // The first item keeps the default code and tax; it is sold at the first rate, Ta. Each of the
  // others names a different tax, so one coupon reaches a service rate, an untaxed total and the
  // second ICMS rate as well.
  stMfdItem a;
  a.llUnitPrice = 1050;
  a.llQuantity = 2000;
  stMfdItem c;
  c.sCode = "2";
  c.sTax = "Sc";
  c.llUnitPrice = 700;
  stMfdItem f;
  f.sCode = "3";
  f.sTax = "F1";
  f.llUnitPrice = 325;
  stMfdItem t;
  t.sCode = "4";
  t.sTax = "Tb";
  t.llUnitPrice = 990;
  b.BeginCupom({iDay, iSeconds}).Item(a).ItemAdjustment(false, true, 1000).Item(c).ItemAdjustment(true, false, 50);
  // The power failure falls inside the coupon, between its third and fourth items, so the reader
  // has to carry the open coupon across it. CancelItem counts items from 1: the fourth, the Tb
  // one, is cancelled.
  b.Item(f).PowerFailure(iDay, iSeconds + 30).Item(t).CancelItem(4, 1).EndCupom({iDay, iSeconds + 60});
}

// The reduction's records after its header, in order, for the builder's configuration
// (rates Ta, Tb, Sc; three totalisers and three means) and the items of its last coupon.
Names ReductionRecords(bool bGen3, int iItems) {
  // Three E17 are the three totalisers. Four E18 are the three means and, last, the change, which
  // is sent even when no mean has a name.
  Names names = {"CtpE17", "CtpE17", "CtpE17", "CtpE18", "CtpE18", "CtpE18", "CtpE18"};
  if (bGen3) names.insert(names.end(), {"SinSetCompany", "SpedC400"});  // the configuration block
  names.insert(names.end(), {"MirrorDocHeader", "XmlDocHeader", "MirrorReduction", "XmlReduction", "MirrorMemoryLow",
                             "XmlMemoryLow", "MirrorDocFooter", "XmlDocFooter", "CtpOtherDocument", "PafOtherDocument",
                             "CtpStoreEmptyReduction", "PafStoreEmptyReduction", "Sin60M", "Sin60A",
                             "SpedAddTotaliser", "Sin60A", "SpedAddTotaliser", "SpedAddTotaliser", "Sin60A", "Sin60A",
                             "Sin60A"});
  // These six are the untaxed totals F1, I1, N1, FS1, IS1 and NS1.
  for (int i = 0; i < 6; ++i) names.push_back("SpedAddTotaliser");
  // Sintegra's ISS and CANC rows, then Can-S and Can-T, then the DESC row, then DS, DT, AS and AT.
  // In all a reduction gives 8 Sin60A and 15 SpedAddTotaliser, the counts the ledger test checks.
  names.insert(names.end(), {"Sin60A", "Sin60A", "SpedAddTotaliser", "SpedAddTotaliser", "Sin60A", "SpedAddTotaliser",
                             "SpedAddTotaliser", "SpedAddTotaliser", "SpedAddTotaliser"});
  // The items of the last coupon are still held when the reduction comes, so their rows go out
  // here, ahead of the closing records.
  for (int i = 0; i < iItems; ++i) names.insert(names.end(), {"SinAddDocument", "SpedStoreDocument"});
  names.insert(names.end(), {"Sin60D", "Sin60I", "SinReset60I", "SpedC460", "SpedC405", "SpedC410", "SpedC420",
                             "SpedC425", "SpedC490"});
  return names;
}

// Writes three full days, then compares every X reading and reduction byte by byte with a record
// built from the builder's ledger, and every tax row with the ledger's running totals.
TEST_F(MfdReadingsTest, ReadingsOfSeveralDaysReportTheLedgersAccounts) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    SCOPED_TRACE(bGen3 ? "gen3" : "default");
    stMfdConfig config;
    config.sIm = "IM1";
    CMfdDumpBuilder b(eGen, config);
    Start(b);
    // 400000 operating seconds lie above the limit of 359999, so every reading also shows that the
    // value is cut and not wrapped.
    const stReadingValues values{400000, 700, 3, 1999};
    for (int iDay = 101; iDay <= 103; ++iDay) {
      b.DayOpening({iDay, 28800}, {iDay, 28860});
      SaleWithAdjustments(b, iDay, 30000);
      if (bGen3) b.Recovery(1).Recovery(0);  // events between documents
      // The X reading stands between two sales, so its totals must be those of the moment and
      // differ from the reduction's at the end of the day.
      b.LeituraX({iDay, 31000}, {iDay, 31010}, values);
      SaleWithAdjustments(b, iDay, 32000);
      stMfdItem item;
      item.llUnitPrice = 12345;
      // A coupon cancelled as a whole, with the same item as the coupon after it: if the
      // cancellation were lost, the day's totals would be off by one such sale.
      b.BeginCupom({iDay, 33000}).Item(item).CancelCupom().EndCupom({iDay, 33060});
      // The day's last coupon has one item on purpose: the record order checked below expects one
      // pair of item rows with the reduction.
      b.BeginCupom({iDay, 34000}).Item(item).EndCupom({iDay, 34060});
      b.ReducaoZ({iDay, 40000}, {iDay, 40030}, values);
    }
    b.EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);

    const std::vector<std::string> xs = Lines("MirrorReading");
    const std::vector<std::string> zs = Lines("MirrorReduction");
    ASSERT_EQ(xs.size(), 3u + 3u);  // the day openings, then the X readings
    ASSERT_EQ(zs.size(), 3u);
    size_t nX = 0;
    size_t nZ = 0;
    for (const stLedgerReading& reading : b.Ledger().readings) {
      const bool bZ = reading.iKind == kDocReducaoZ;
      SCOPED_TRACE(std::string(bZ ? "Z " : "X ") + std::to_string(reading.iMovementDay));
      // Openings and X readings alternate in xs, one of each a day, so the X readings are at 1, 3
      // and 5; the reductions have a list of their own and are taken in turn.
      const std::string& sLine = bZ ? zs[nZ++] : xs[2 * nX++ + 1];
      stReportScenario scenario = ScenarioOf(config, reading, values);
      // The record is the printer's at the reading, with the next day starting at COO + 1.
      if (bGen3) {
        const stReportTotals3& actual = Totals<stReportTotals3>(sLine);
        // The reading's configuration block clears the counters it does not carry, the last
        // document's COO among them.
        scenario.iLastFiscalCoo = 0;
        const stReportTotals3 expected = BuildReportTotals3(scenario);
        // The whole block is compared, bytes between fields included, so a field that the reader
        // leaves unset shows up as well as a wrong one.
        EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0);
        EXPECT_EQ(actual.iOperatingSeconds, 359999);
      } else {
        const stReportTotals& actual = Totals<stReportTotals>(sLine);
        stReportTotals expected = BuildReportTotals(scenario);
        expected.aiCounters[0] = 1;  // the layout digit, which the report builder leaves out
        EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0);
        EXPECT_EQ(actual.iOperatingSeconds, 359999);
        EXPECT_EQ(actual.bIssqnShown, 1);
        if (bZ) {
          EXPECT_EQ(actual.iMovementDate, reading.iMovementDay);
        }
      }
    }
    // The day's last coupon's items go with each reduction, in order.
    EXPECT_EQ(NamesBetween("CtpE17", "SpedC490"), ReductionRecords(bGen3, 1));
    // Tax totals of the reductions: each rate's running total of the ledger.
    const std::vector<std::string> sin60a = Lines("Sin60A");
    const std::vector<std::string> sped = Lines("SpedAddTotaliser");
    // Eight rows a reduction: the two ICMS rates, F, I, N, ISS, CANC and DESC.
    ASSERT_EQ(sin60a.size(), 3u * 8u);
    // Fifteen a reduction: three rates, six untaxed totals, two cancellations, two discounts and
    // two surcharges.
    ASSERT_EQ(sped.size(), 3u * 15u);
    // The counter ran to 3 in the loop above; it now picks each reduction's slice of rows, 8 * nZ
    // and 15 * nZ onwards.
    nZ = 0;
    for (const stLedgerReading& reading : b.Ledger().readings) {
      if (reading.iKind != kDocReducaoZ) continue;
      const stLedgerTotals& t = reading.totals;
      const std::string sDay = std::to_string(reading.iMovementDay) + ", " + std::to_string(reading.iReduction);
      // The service rate Sc has no row of its own: ISS is the sum of its total and the three
      // untaxed service totals. CANC and DESC likewise add the ICMS and the ISSQN side.
      const std::vector<std::string> expectedSin = {
          "Sin60A(" + sDay + ", \"1800\", " + std::to_string(t.running[0]) + ")",
          "Sin60A(" + sDay + ", \"1200\", " + std::to_string(t.running[1]) + ")",
          "Sin60A(" + sDay + ", \"F\", " + std::to_string(t.running[20]) + ")",
          "Sin60A(" + sDay + ", \"I\", " + std::to_string(t.running[21]) + ")",
          "Sin60A(" + sDay + ", \"N\", " + std::to_string(t.running[22]) + ")",
          "Sin60A(" + sDay + ", \"ISS\", " + std::to_string(t.running[2] + t.running[23] + t.running[24] + t.running[25]) + ")",
          "Sin60A(" + sDay + ", \"CANC\", " + std::to_string(t.llCanT + t.llCanS) + ")",
          "Sin60A(" + sDay + ", \"DESC\", " + std::to_string(t.llDt + t.llDs) + ")",
      };
      EXPECT_EQ(std::vector<std::string>(sin60a.begin() + 8 * nZ, sin60a.begin() + 8 * nZ + 8), expectedSin);
      // The number before the letter counts within that letter, so Sc, the third rate of the
      // table, is "01S0500" and not "03S0500". The same number comes again as the third argument;
      // the fixed totals have 0 there.
      const std::vector<std::string> expectedSped = {
          "SpedAddTotaliser(\"01T1800\", " + std::to_string(t.running[0]) + ", 1, 0)",
          "SpedAddTotaliser(\"02T1200\", " + std::to_string(t.running[1]) + ", 2, 0)",
          "SpedAddTotaliser(\"01S0500\", " + std::to_string(t.running[2]) + ", 1, 0)",
          "SpedAddTotaliser(\"F1\", " + std::to_string(t.running[20]) + ", 0, 0)",
          "SpedAddTotaliser(\"I1\", " + std::to_string(t.running[21]) + ", 0, 0)",
          "SpedAddTotaliser(\"N1\", " + std::to_string(t.running[22]) + ", 0, 0)",
          "SpedAddTotaliser(\"FS1\", " + std::to_string(t.running[23]) + ", 0, 0)",
          "SpedAddTotaliser(\"IS1\", " + std::to_string(t.running[24]) + ", 0, 0)",
          "SpedAddTotaliser(\"NS1\", " + std::to_string(t.running[25]) + ", 0, 0)",
          "SpedAddTotaliser(\"Can-S\", " + std::to_string(t.llCanS) + ", 0, 0)",
          "SpedAddTotaliser(\"Can-T\", " + std::to_string(t.llCanT) + ", 0, 0)",
          "SpedAddTotaliser(\"DS\", " + std::to_string(t.llDs) + ", 0, 0)",
          "SpedAddTotaliser(\"DT\", " + std::to_string(t.llDt) + ", 0, 0)",
          "SpedAddTotaliser(\"AS\", " + std::to_string(t.llAs) + ", 0, 0)",
          "SpedAddTotaliser(\"AT\", " + std::to_string(t.llAt) + ", 0, 0)",
      };
      EXPECT_EQ(std::vector<std::string>(sped.begin() + 15 * nZ, sped.begin() + 15 * nZ + 15), expectedSped);
      // Something was sold on each taxed rate, so the comparison proves the totals.
      EXPECT_GT(t.running[0], 0);
      // The Tb item of every sale is cancelled, so the 12 % total is not among the amounts
      // required to be above zero.
      EXPECT_GT(t.running[2], 0);
      EXPECT_GT(t.llDt, 0);
      ++nZ;
    }
  }
}

// Numbers the reduction 5 and follows that number through all the records it sends, then checks
// that a day without sales reports neither the old coupon nor the old totals.
TEST_F(MfdReadingsTest, ReductionCarriesItsOwnNumberAndSendsTheLastCouponOnce) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    SCOPED_TRACE(bGen3 ? "gen3" : "default");
    CMfdDumpBuilder b(eGen);
    Start(b);
    stLedgerCounters counters = b.Counters();
    // With the CRZ set to 5, the first reduction must carry 5 and the next 6. A number other than
    // the starting 1 shows whether a record took the counter before or after its step.
    counters.iCrz = 5;
    counters.iCoo = 70;
    b.SetCounters(counters);
    b.DayOpening({101, 28800}, {101, 28860});
    stMfdItem cancelled;
    cancelled.llUnitPrice = 5000;
    stMfdItem kept;
    kept.sCode = "2";
    kept.llUnitPrice = 1000;
    // The first of the two items is cancelled and still gets its rows, so the reduction sends two
    // pairs.
    b.BeginCupom({101, 30000}).Item(cancelled).Item(kept).CancelItem(1, 1).EndCupom({101, 30060});
    b.ReducaoZ({101, 40000}, {101, 40030});
    // The next day's reduction has no coupon of its own to send.
    b.DayOpening({102, 28800}, {102, 28860}).ReducaoZ({102, 40000}, {102, 40030}).EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    const stLedgerDocument& z = Doc(b, kDocReducaoZ);

    // E17 and E18 carry the CRZ before the reduction; E16, the stored slots, 60M and every
    // Sintegra and SPED record of the reduction carry its own number: the same 5.
    EXPECT_EQ(NamesBetween("CtpE17", "SpedC490"), ReductionRecords(bGen3, 2));
    for (const char* szName : {"CtpE17", "CtpE18"}) {
      for (const std::string& sLine : Lines(szName)) {
        const std::vector<std::string> args = Args(sLine);
        // The second day's rows carry 6 and would fail the check, so only day 101 is looked at.
        if (args[0] != "101") continue;
        EXPECT_EQ(args[1], "5") << sLine;
        EXPECT_EQ(args[5], "\"000005\"") << sLine;
      }
    }
    // Index 3 is the fourth E18, the change behind the three means. Its amount is a text of 13
    // digits.
    EXPECT_EQ(Lines("CtpE18")[3], "CtpE18(101, 5, \"KO000000000000000001\", 0, \"RQ-P59 KX\", \"000005\", \"TROCO\", "
                                  "\"0000000000000\")");
    const std::string sCoo = std::to_string(z.counters.iCoo);
    // Index 0 is the day opening's record. The time is the end of the reduction, 40030 seconds: 11
    // * 3600 + 7 * 60 + 10, so "110710".
    EXPECT_EQ(Lines("CtpOtherDocument")[1],
              "CtpOtherDocument(101, 5, {\"KO000000000000000001\", 0, \"RQ-P59 KX\", " + sCoo +
                  ", 0, 0, 0, 5, \"RZ\", \"" + Compact(101) + "\", \"110710\"})");
    // The same record as the one above but for one field: where the other carries the CRZ 5, this
    // one has 0.
    EXPECT_EQ(Lines("PafOtherDocument")[1],
              "PafOtherDocument(101, 5, {\"KO000000000000000001\", 0, \"RQ-P59 KX\", " + sCoo +
                  ", 0, 0, 0, 0, \"RZ\", \"" + Compact(101) + "\", \"110710\"})");
    EXPECT_EQ(Lines("CtpStoreEmptyReduction")[0], "CtpStoreEmptyReduction(101, 5, \"000005\", \"" + Compact(101) + "\")");
    EXPECT_EQ(Lines("PafStoreEmptyReduction")[0], "PafStoreEmptyReduction(101, 5, \"000005\", \"" + Compact(101) + "\")");
    const std::string sGt = std::to_string(b.Ledger().readings[0].totals.llGt);
    const std::string sGross = std::to_string(b.Ledger().readings[0].totals.llGross);
    // The second argument is the first COO of the day. It is still 1 because only the COO itself
    // was set to 70. The gross sales come before the grand total here.
    EXPECT_EQ(Lines("Sin60M")[0], "Sin60M(101, 1, " + sCoo + ", 5, 1, " + sGross + ", " + sGt + ")");
    // C405 has the same two amounts in the other order, the grand total first, so the two
    // expectations must not be built from one text.
    EXPECT_EQ(Lines("SpedC405")[0], "SpedC405(101, 1, 5, " + sCoo + ", " + sGt + ", " + sGross + ")");
    for (const char* szName : {"SpedC460", "SpedC410", "SpedC420", "SpedC425", "SpedC490"}) {
      const std::vector<std::string> lines = Lines(szName);
      ASSERT_FALSE(lines.empty()) << szName;
      // SpedC460 is also sent when a coupon begins, so its line is taken counting from the end;
      // for the other names the first line is already that of reduction 5.
      EXPECT_EQ(std::string(szName) == "SpedC460" ? lines[lines.size() - 3] : lines[0],
                std::string(szName) + "(101, 5)");
    }
    // The coupon's rows: both items under reduction 5, the cancelled one without its tax.
    const std::vector<std::string> sin = Lines("SinAddDocument");
    const std::vector<std::string> sped = Lines("SpedStoreDocument");
    ASSERT_EQ(sin.size(), 2u);
    ASSERT_EQ(sped.size(), 2u);
    const std::string sCouponCoo = std::to_string(Doc(b, kDocCupom).counters.iCoo);
    for (int i = 0; i < 2; ++i) {
      // The item rows go out with the reduction; were the CRZ stepped before that, they would be
      // filed under 6.
      EXPECT_EQ(Args(sin[i])[2], "5") << sin[i];
      EXPECT_EQ(Args(sin[i])[1], sCouponCoo) << sin[i];
      EXPECT_EQ(Args(sped[i])[2], "5") << sped[i];
    }
    // A cancelled item keeps its row, but its rate text becomes "CANC" and its tax 0, though it
    // was priced at 50.00.
    EXPECT_EQ(Args(sin[0])[9], "\"CANC\"") << sin[0];
    EXPECT_EQ(Args(sin[0])[10], "0") << sin[0];
    EXPECT_EQ(Args(sin[1])[10], "180") << sin[1];  // 18 % of 10.00
    // The next day starts again: its first COO is the reduction's COO + 1, its accounts empty.
    const std::vector<std::string> m = Lines("Sin60M");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(Args(m[1])[1], std::to_string(z.counters.iCoo + 1)) << m[1];
    EXPECT_EQ(Args(m[1])[3], "6") << m[1];
    // Argument 5 is the day's gross sales. The grand total behind it is not compared, as a
    // reduction does not set it back.
    EXPECT_EQ(Args(m[1])[5], "0") << m[1];
    for (const std::string& sLine : Lines("Sin60A")) {
      if (Args(sLine)[0] == "102") {
        EXPECT_EQ(Args(sLine)[3], "0") << sLine;
      }
    }
  }
}

TEST_F(MfdReadingsTest, SpedRecordsOfAReductionStayInsideItsCrzRange) {
  // A run over CRZ 5 to 5: nothing of reduction 5 may be filed under 6.
  m_iRangeStart = m_iRangeEnd = 5;
  m_iRangeKind = 1;
  CMfdDumpBuilder b(eMfdGeneration::Default);
  Start(b);
  stLedgerCounters counters = b.Counters();
  counters.iCrz = 5;
  b.SetCounters(counters);
  b.DayOpening({101, 28800}, {101, 28860});
  b.BeginCupom({101, 30000}).Item({}).EndCupom({101, 30060});
  // Two coupons, because they are sent at different times: the first one's rows go out before the
  // reduction, the last one's with it. Both must be filed under 5.
  b.BeginCupom({101, 31000}).Item({}).Item({}).EndCupom({101, 31060});
  b.ReducaoZ({101, 40000}, {101, 40030}).EndKO();
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data(), 0).eResult, eMfdRunResult::kCompleted);
  size_t nSped = 0;
  for (const std::string& sCall : m_fanOut->Calls()) {
    const std::string sName = NameOf(sCall);
    if (sName == "CtpSetEcfIdentification") break;  // the closing sequence follows
    // rfind with position 0 tests whether the name begins with "Sped". The three names left out
    // are not counted; a totaliser's arguments, for one, are a code and amounts, with no CRZ to
    // compare.
    if (sName.rfind("Sped", 0) != 0 || sName == "SpedC400" || sName == "SpedAddTotaliser" ||
        sName == "SpedStageCoupon") {
      continue;
    }
    ++nSped;
    const std::vector<std::string> args = Args(sCall);
    // SpedC405 and SpedStoreDocument have a COO between the day and the CRZ, so their CRZ is
    // argument 2; in the other records it follows the day directly.
    EXPECT_EQ(args[sName == "SpedC405" || sName == "SpedStoreDocument" ? 2 : 1], "5") << sCall;
  }
  // C460 at each coupon's start, the first coupon's item, the second's two and the reduction's six.
  EXPECT_EQ(nSped, 2u + 1u + 2u + 6u);
}

// The same through the file generator: the SPED file of a run over CRZ 5 holds reduction 5
// whole, with both of its coupons, and nothing of reduction 6.
TEST(MfdReadingsFiles, SpedFileOfARunOverOneReductionHoldsItWhole) {
  CWriterDisk disk;
  CMfdDumpBuilder b(eMfdGeneration::Default);
  Start(b);
  stLedgerCounters counters = b.Counters();
  counters.iCrz = 5;
  b.SetCounters(counters);
  // Two equal days give reductions 5 and 6. Day 102 lies outside the range, so whatever it leaves
  // in the file would change the counts below.
  for (int iDay = 101; iDay <= 102; ++iDay) {
    b.DayOpening({iDay, 28800}, {iDay, 28860});
    b.BeginCupom({iDay, 30000}).Item({}).EndCupom({iDay, 30060});
    b.BeginCupom({iDay, 31000}).Item({}).Item({}).EndCupom({iDay, 31060});
    b.ReducaoZ({iDay, 40000}, {iDay, 40030});
  }
  b.EndKO();
  disk.fs.MakeFolders(disk.fs.Host("\\dumps"));
  disk.fs.Write(disk.fs.Host("\\dumps\\mfd.bin"), b.Data());
  CFiscalFileGenerator g(2);
  // The same range as in the test above: from 5 to 5, kind 1 for CRZ. It is set before the outputs
  // are opened and the dump is read.
  g.iSetRange(5, 5, 1);
  g.iSetSintegraSpedMask(0x0400);
  ASSERT_EQ(g.iOpenOutputs("\\out\\run", "\\tmp\\"), 0);
  ASSERT_EQ(CMfdReader::iRun(&g, "\\dumps\\mfd.bin", 0), 0);
  // The outputs are closed before the file is read back and checked.
  g.iCloseOutputs("\\out\\run", "", "");
  const regcheck::stCheckResult sped = regcheck::CheckBytes(
      regcheck::eKind::kSped,
      disk.fs.Read(disk.fs.Host(CFiscalFileGenerator::OutputName("\\out\\run", CFiscalFileGenerator::kOutSped))));
  // Stops here if the checker has findings, since counting records of a malformed file would say
  // little.
  ASSERT_TRUE(sped.bClean()) << sped.FindingsText();
  std::vector<int64_t> crzs;
  for (const auto* p : sped.Records("C405")) crzs.push_back(p->Value("CRZ"));
  EXPECT_EQ(crzs, std::vector<int64_t>{5});
  EXPECT_EQ(sped.Count("C410"), 1u);
  EXPECT_GT(sped.Count("C420"), 0u);
  // One C460 a coupon and, on the next line, one C470 an item: 2 coupons with 1 + 2 items. Had day
  // 102 slipped in, the counts would be 4 and 6.
  EXPECT_EQ(sped.Count("C460"), 2u);
  EXPECT_EQ(sped.Count("C470"), 3u);
  EXPECT_GT(sped.Count("C490"), 0u);
}

// The flag given to the reader chooses the number that the mirror and XML records carry: 0 the
// CRZ, 1 the document's own COO. Each case reads a dump with one opening, one X reading and one
// reduction.
TEST_F(MfdReadingsTest, CounterChoiceNumbersTheReadingRecords) {
  struct stCase {
    uint8_t bFlag;
    bool bCoo;
  };
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    for (const stCase& c : {stCase{0, false}, stCase{1, true}}) {
      SCOPED_TRACE(std::string(eGen == eMfdGeneration::Gen3 ? "gen3 " : "default ") + std::to_string(c.bFlag));
      CMfdDumpBuilder b(eGen);
      Start(b);
      b.DayOpening({101, 28800}, {101, 28860}).LeituraX({101, 30000}, {101, 30010});
      b.ReducaoZ({101, 40000}, {101, 40030}).EndKO();
      ASSERT_EQ(Run(eGen, b.Data(), c.bFlag).eResult, eMfdRunResult::kCompleted);
      const stLedgerDocument& x = Doc(b, kDocLeituraX);
      const stLedgerDocument& z = Doc(b, kDocReducaoZ);
      // The X reading carries the current CRZ (1), the reduction its own (1, before the step).
      const std::string sX = c.bCoo ? std::to_string(x.counters.iCoo) : "1";
      // The reduction is numbered before the counter steps, so it shows 1 here just as the X
      // reading before it does.
      const std::string sZ = c.bCoo ? std::to_string(z.counters.iCoo) : "1";
      for (const char* szName : {"MirrorDocHeader", "XmlDocHeader", "MirrorDocFooter", "XmlDocFooter"}) {
        const std::vector<std::string> lines = Lines(szName);
        // One line for the opening, one for the X reading and one for the reduction, in dump
        // order, so the indexes 1 and 2 below are the last two.
        ASSERT_EQ(lines.size(), 3u) << szName;
        EXPECT_EQ(Args(lines[1])[1], sX) << lines[1];
        // Argument 2 is the kind of document: 8 for an X reading and, further down, 2 for a
        // reduction. It must not change with the flag.
        EXPECT_EQ(Args(lines[1])[2], "8") << lines[1];
        EXPECT_EQ(Args(lines[2])[1], sZ) << lines[2];
        EXPECT_EQ(Args(lines[2])[2], "2") << lines[2];
      }
      EXPECT_EQ(Args(Lines("MirrorReading")[1])[1], sX);
      EXPECT_EQ(Args(Lines("XmlReduction")[0])[1], sZ);
      EXPECT_EQ(Args(Lines("MirrorReduction")[0])[2], "2");
    }
  }
}

TEST_F(MfdReadingsTest, MemoryNoticeFollowsBit1OfTheReductionsByte) {
  // 0xFD has every bit set but the one with value 2 and must give no notice; 0x02 has that bit
  // alone and must give one. A reader that tested the whole byte for zero would fail on 0x01 and
  // 0xFD.
  for (uint8_t ucByte : {0x00, 0x01, 0x02, 0xFD, 0xFF}) {
    SCOPED_TRACE(static_cast<int>(ucByte));
    stMfdConfig config;
    config.ucMemoryByte = ucByte;
    CMfdDumpBuilder b(eMfdGeneration::Default, config);
    Start(b);
    b.DayOpening({101, 28800}, {101, 28860}).ReducaoZ({101, 40000}, {101, 40030}).EndKO();
    ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
    const std::vector<std::string> notices = Lines("MirrorMemoryLow");
    // The day opening sends a notice line too, so the reduction's is the second.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(Args(notices[1]).back(), (ucByte & 2) ? "1" : "0") << notices[1];
  }
}

TEST_F(MfdReadingsTest, Generation3TableLayoutReductionStepsTheCountersAndSendsOnlyItsHead) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  // Writes the header itself because Start would choose layout '4', with which the reduction sends
  // all its records.
  b.Gen3Header('3').EcfIdentification({100, 100}).UserIdentification({100, 200});
  b.DayOpening({101, 28800}, {101, 28860});
  b.ReducaoZ({101, 40000}, {101, 40030});
  b.LeituraX({101, 41000}, {101, 41010}).EndKO().KeyedTextTables(true);
  ASSERT_EQ(Run(eMfdGeneration::Gen3, b.Data()).eResult, eMfdRunResult::kCompleted);
  const stLedgerDocument& opening = Doc(b, kDocAbertura);
  const std::vector<std::string> e16 = Lines("CtpOtherDocument");
  // The opening, the reduction and the X reading each give one record; the reduction's is at index
  // 1.
  ASSERT_EQ(e16.size(), 3u);
  // The COO is the opening's plus 1, so the counter stepped. Date and time are blanks of full
  // width, eight and six characters.
  EXPECT_EQ(e16[1], "CtpOtherDocument(101, 1, {\"KO000000000000000001\", 0, \"RQ-P59 KX\", " +
                        std::to_string(opening.counters.iCoo + 1) + ", 0, 0, 0, 1, \"RZ\", \"        \", \"      \"})");
  // The reduction sends no totals, names or tax rows: its one record above is all that tells of
  // it.
  EXPECT_TRUE(Lines("MirrorReduction").empty());
  EXPECT_TRUE(Lines("CtpE17").empty());
  EXPECT_TRUE(Lines("Sin60M").empty());
  EXPECT_EQ(Lines("PafOtherDocument").size(), 2u);  // the day opening's and the X reading's
  // The X reading after it counts the reduction's COO.
  EXPECT_EQ(Args(Lines("MirrorReading")[1])[1], std::to_string(Doc(b, kDocLeituraX).counters.iCoo));
}

TEST_F(MfdReadingsTest, FiscalMemoryReadingRecordsOnlyThatItWasPrinted) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    SCOPED_TRACE(bGen3 ? "gen3" : "default");
    stMfdConfig config;
    // The operator's name is set so that the footer can be recognised as this document's by its
    // text.
    config.sOperator = "LEITOR MF";
    CMfdDumpBuilder b(eGen, config);
    Start(b);
    b.DayOpening({101, 28800}, {101, 28860});
    // The default generation's explicit-date form: templates 24 and 1172.
    b.LeituraMemoriaFiscal({bGen3 ? 101 : 150, 50000, !bGen3}, {bGen3 ? 101 : 150, 50100, !bGen3}).EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    const int iDay = bGen3 ? 101 : 150;
    // The skip of 1 passes over the day opening's header, so the list begins at the memory reading
    // and must hold these six calls and nothing between them.
    EXPECT_EQ(NamesBetween("MirrorDocHeader", "PafOtherDocument", 1),
              (Names{"MirrorDocHeader", "XmlDocHeader", "MirrorDocFooter", "XmlDocFooter", "CtpOtherDocument",
                     "PafOtherDocument"}));
    const stLedgerDocument& mf = Doc(b, kDocLeituraMf);
    const std::vector<std::string> headers = Lines("MirrorDocHeader");
    EXPECT_EQ(Args(headers[1])[2], "4");
    EXPECT_EQ(Args(headers[1])[3], "8");
    // The header carries the start, 50000 seconds, and the footer the end, 50100.
    EXPECT_NE(headers[1].find(", " + std::to_string(iDay) + ", 50000, 0, \"\")"), std::string::npos) << headers[1];
    const std::string sFooter = Lines("MirrorDocFooter")[1];
    EXPECT_NE(sFooter.find(", " + std::to_string(iDay) + ", 50100, 0, \"LEITOR MF\", "), std::string::npos) << sFooter;
    // The movement date stays 101 even where the default generation prints on day 150. The time is
    // the end: 50100 seconds are 13:55:00.
    EXPECT_EQ(Lines("CtpOtherDocument")[1],
              "CtpOtherDocument(101, 1, {\"KO000000000000000001\", 0, \"RQ-P59 KX\", " +
                  std::to_string(mf.counters.iCoo) + ", 0, 0, 0, 0, \"MF\", \"" + Compact(iDay) + "\", \"135500\"})");
    EXPECT_EQ(Lines("PafOtherDocument").size(), 2u);
  }
}

// Templates 25, 23 and 24 carry their start date, and ends 1173, 1171 and 1172 their end date.
TEST_F(MfdReadingsTest, DefaultReadingsWithExplicitDates) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  Start(b);
  b.DayOpening({101, 28800}, {101, 28860});
  // The size before each document is the offset of its template word, which the checks below use
  // to make sure that the builder wrote the form with a date.
  const uint64_t qwX = b.Size();
  b.LeituraX({150, 30000, true}, {151, 30010, true});
  const uint64_t qwMf = b.Size();
  b.LeituraMemoriaFiscal({152, 31000, true}, {153, 31010, true});
  const uint64_t qwZ = b.Size();
  b.ReducaoZ({154, 40000, true}, {155, 40030, true}).EndKO();
  // The template word is stored low byte first, so for numbers under 256 the first byte is the
  // template itself.
  EXPECT_EQ(static_cast<uint8_t>(b.Data()[qwX]), 25);
  EXPECT_EQ(static_cast<uint8_t>(b.Data()[qwMf]), 24);
  EXPECT_EQ(static_cast<uint8_t>(b.Data()[qwZ]), 23);
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
  const std::vector<std::string> headers = Lines("MirrorDocHeader");
  const std::vector<std::string> e16 = Lines("CtpOtherDocument");
  // The opening comes first, followed by the three documents with dates; hence i + 1 in the loop.
  ASSERT_EQ(headers.size(), 4u);
  ASSERT_EQ(e16.size(), 4u);
  // Every start and end date is different, so a date taken from the other end or from the
  // neighbouring document cannot match by chance.
  const int aiStart[] = {150, 152, 154};
  const int aiEnd[] = {151, 153, 155};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Args(headers[i + 1])[7], std::to_string(aiStart[i])) << headers[i + 1];
    EXPECT_EQ(Args(e16[i + 1])[11], "\"" + Compact(aiEnd[i]) + "\"") << e16[i + 1];
    EXPECT_EQ(Args(e16[i + 1])[0], "101") << e16[i + 1];  // the movement date stays
  }
}

// Puts a template that no configuration block knows where the block should begin, and checks that
// the run stops at that word with nothing sent for the document.
TEST_F(MfdReadingsTest, FailedConfigurationStopsAnXReadingAndAGeneration3Reduction) {
  struct stCase {
    eMfdGeneration eGen;
    int iDocument;
    bool bStops;
  };
  const stCase kCases[] = {
      {eMfdGeneration::Default, kDocLeituraX, true},
      {eMfdGeneration::Gen3, kDocLeituraX, true},
      {eMfdGeneration::Gen3, kDocReducaoZ, true},
  };
  for (const stCase& c : kCases) {
    const bool bGen3 = c.eGen == eMfdGeneration::Gen3;
    SCOPED_TRACE(std::string(bGen3 ? "gen3 " : "default ") + std::to_string(c.iDocument));
    CMfdDumpBuilder b(c.eGen);
    Start(b);
    b.DayOpening({101, 28800}, {101, 28860});
    const uint64_t qwAt = b.Size();
    // The document's head, then a sub-template no configuration block has.
    b.Template(static_cast<uint16_t>(c.iDocument)).Le(0, 1);
    // After the template word and one byte, generation 3 has a two-byte day and four-byte seconds,
    // the default generation only two-byte seconds. The unknown word is therefore 2 + 1 + 2 + 4 =
    // 9 or 2 + 1 + 2 = 5 bytes behind qwAt, the offsets expected below.
    if (bGen3) b.Le(101, 2).Le(30000, 4); else b.Le(30000, 2);
    b.Template(1999).Raw(Bytes(16, '\0')).EndKO();
    const stMfdRunStatus status = Run(c.eGen, b.Data());
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.wTemplate, 1999);
    EXPECT_EQ(status.llOffset, static_cast<int64_t>(qwAt) + (bGen3 ? 9 : 5));
    EXPECT_TRUE(Lines("MirrorReduction").empty());
    // The one header is the day opening's: the stopped document must not have sent even its own.
    EXPECT_EQ(Lines("MirrorDocHeader").size(), 1u);
  }
}

// A default-generation reduction never fails: whatever template ends it is taken as its end.
// The reduction ends at its own end template (1151, or 1171 with its date): any other word there
// was cut into it (zeros behind a reduction that lost its end read as a closing at midnight), and
// the run stops at that word, the reduction unsent.
TEST_F(MfdReadingsTest, DefaultReductionEndsOnlyAtItsOwnEndTemplate) {
  for (const int iEnd : {1151, 1999, 0}) {
    SCOPED_TRACE(iEnd);
    CMfdDumpBuilder b(eMfdGeneration::Default);
    Start(b);
    b.DayOpening({101, 28800}, {101, 28860});
    b.Template(3).Le(0, 1).Le(30000, 2);
    // Taken before the end word is written, so it is the offset the status must name when that
    // word is not accepted.
    const size_t nEnd = b.Size();
    // After the end word and a byte come the operating seconds, the seconds spent on fiscal
    // documents, the count of CCDs not issued and the reductions left. All three cases get the
    // same bytes, so only the word itself decides.
    b.Template(static_cast<uint16_t>(iEnd)).Le(0x80, 1).Le(400000, 4).Le(10, 4).Le(1, 2).Le(7, 2);
    // The closing time has two bytes, too few for a day's 86399 seconds. With the 0x80 set above,
    // 100 is read as 43200 + 100, or 12:01:40.
    b.Le(100, 2).LeituraX({101, 41000}, {101, 41010}).EndKO();
    const stMfdRunStatus status = Run(eMfdGeneration::Default, b.Data());
    if (iEnd != 1151) {
      EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
      // The offset is that of the end word and not of the reduction's head, so the caller learns
      // where reading stopped.
      EXPECT_EQ(status.llOffset, static_cast<int64_t>(nEnd));
      EXPECT_EQ(status.wTemplate, iEnd);
      EXPECT_TRUE(Lines("MirrorReduction").empty());
      continue;
    }
    ASSERT_EQ(status.eResult, eMfdRunResult::kCompleted);
    const std::vector<std::string> z = Lines("MirrorReduction");
    ASSERT_EQ(z.size(), 1u);
    const stReportTotals& totals = Totals<stReportTotals>(z[0]);
    EXPECT_EQ(totals.iOperatingSeconds, 359999);
    EXPECT_EQ(totals.iFiscalDocSeconds, 10);
    EXPECT_EQ(totals.iCcdNotIssued, 1);
    EXPECT_EQ(totals.iReductionsLeft, 7);
    // The last 22 characters are the quoted date (10), a comma and a blank (2), the quoted time
    // (8) and the closing "})" (2).
    EXPECT_EQ(Lines("CtpOtherDocument")[1].substr(Lines("CtpOtherDocument")[1].size() - 22),
              "\"" + Compact(101) + "\", \"120140\"})");  // 100 s in the afternoon
    EXPECT_EQ(Lines("MirrorReading").size(), 2u);  // the X reading after it was read
  }
}

// The accounts a reduction reports, set through the parser state: hostile amounts and rates.
class MfdReductionUnitTest : public ::testing::Test {
 protected:
  // The log is opened and registered before a test runs, so that a saturated sum can be counted in
  // it. EXPECT is used because gtest's ASSERT cannot return from a constructor.
  MfdReductionUnitTest() : m_parser(&m_fanOut) {
    MakeFolders(m_env.Host("\\log\\"));
    EXPECT_TRUE(m_log.bOpen("\\log\\"));
    SetLibraryLog(&m_log, &m_bMode);
  }
  // The library holds pointers to the log and the mode byte, both members of this object, so they
  // are withdrawn before the members go.
  ~MfdReductionUnitTest() override { SetLibraryLog(nullptr, nullptr); }

  // Runs the reduction the builder writes through the handler alone.
  void Reduce(const stMfdConfig& config) {
    // No header or day opening is written: the state a test sets in the parser is all the
    // reduction starts from, and the configuration passed here shapes only the bytes of the dump.
    CMfdDumpBuilder b(eMfdGeneration::Default, config);
    b.ReducaoZ({0, 40000}, {0, 40030});
    // Four zero bytes follow the document, so the next template reads as 0 exactly when the
    // handler stopped at the document's end.
    m_fs.Write("/fake/z.bin", b.Data() + Bytes(4, '\0'));
    std::unique_ptr<CRawFile> pFile = m_fs.OpenFile("/fake/z.bin", kOpenRead);
    ASSERT_NE(pFile, nullptr);
    CMfdCursor cursor(*pFile);
    // The cursor has to consume the template word first; the handler is given its number and goes
    // on from the byte behind it.
    ASSERT_EQ(cursor.iNextTemplate(), 3);
    EXPECT_EQ(m_parser.iParseReducaoZ(cursor, 3), 0);
    m_iNext = cursor.iNextTemplate();
  }
  std::vector<std::string> Lines(const std::string& sName) const {
    std::vector<std::string> lines;
    for (const std::string& sCall : m_fanOut.Calls()) {
      if (NameOf(sCall) == sName) lines.push_back(sCall);
    }
    return lines;
  }
  std::string Log() const { return ReadFileBytes(m_env.Host(m_log.DayFilePath())); }

  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
  CFakeFs m_fs;
  CLogFile m_log;
  const uint8_t m_bMode = 1;
  CRecordingMfdFanOut m_fanOut{CRecordingMfdFanOut::kCheck};
  // Declared after the recorder, whose address it receives, so it is built after it and destroyed
  // before it.
  CMfdParser m_parser;
  // Stays -1 if Reduce gives up at one of its ASSERTs, which no test takes for a reduction read to
  // its end.
  int m_iNext = -1;
};

TEST_F(MfdReductionUnitTest, NoConfiguredRatesStillSendTheFixedTotals) {
  // Only the CRZ is set. The parser's rate and name tables stay empty, which is the case under
  // test.
  m_parser.SetCounter(E::kCrz, 1);
  Reduce({});
  EXPECT_EQ(Lines("Sin60A"), (std::vector<std::string>{"Sin60A(0, 1, \"F\", 0)", "Sin60A(0, 1, \"I\", 0)",
                                                        "Sin60A(0, 1, \"N\", 0)", "Sin60A(0, 1, \"ISS\", 0)",
                                                        "Sin60A(0, 1, \"CANC\", 0)", "Sin60A(0, 1, \"DESC\", 0)"}));
  std::vector<std::string> codes;
  for (const std::string& sLine : Lines("SpedAddTotaliser")) codes.push_back(Args(sLine)[0]);
  EXPECT_EQ(codes, (std::vector<std::string>{"\"F1\"", "\"I1\"", "\"N1\"", "\"FS1\"", "\"IS1\"", "\"NS1\"",
                                             "\"Can-S\"", "\"Can-T\"", "\"DS\"", "\"DT\"", "\"AS\"", "\"AT\""}));
  // Without names there are no E17 and no E18 but the change's.
  EXPECT_TRUE(Lines("CtpE17").empty());
  // The change has a fixed name and so needs no entry in the tables.
  EXPECT_EQ(Lines("CtpE18").size(), 1u);
  EXPECT_EQ(m_iNext, 0);  // the whole reduction was read
}

TEST_F(MfdReductionUnitTest, RatesAndTotalsNearTheLimitsSaturateWithOneLogLine) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  stMfdAccounts& acc = m_parser.Accounts();
  // Ta and Sb have rates too large for four digits, X is neither a T nor an S rate, and the empty
  // code stands before Td, so that Td's total of 8 must not be reported.
  const struct {
    const char* szCode;
    int32_t iRate;
    int64_t llTotal;
  } kRates[] = {{"Ta", 65535, kMax - 1}, {"Sb", 65535, kMax}, {"Sc", 1, 5}, {"X", 100, 9}, {"", 200, 7}, {"Td", 300, 8}};
  for (int i = 0; i < 6; ++i) {
    SetSlot(acc.aTax[i].szCode, kRates[i].szCode);
    acc.aTax[i].iRate = kRates[i].iRate;
    acc.aTax[i].llTotal = kRates[i].llTotal;
  }
  acc.aTax[23].llTotal = kMax;  // FS1
  // Both cancellations are at the maximum, so their sum overflows and must stay at the maximum.
  // The discounts below do the same at the other end: minimum plus -1 stays the minimum.
  m_parser.SetDayTotal(D::kIcmsCancel, kMax);
  m_parser.SetDayTotal(D::kIssqnCancel, kMax);
  m_parser.SetDayTotal(D::kIcmsDiscount, kMin);
  m_parser.SetDayTotal(D::kIssqnDiscount, -1);
  m_parser.SetDayTotal(D::kChange, kMin);
  // The name has 34 characters. The slot keeps 31 of them, as the last name check shows, and the
  // E17 record the first 15.
  SetSlot(m_parser.NameTables().aNonFiscal[3].szName, "UM NOME DE TOTALIZADOR MUITO LONGO");
  m_parser.NameTables().aNonFiscal[3].llAmount = kMax;
  // 3001 is the last number before the CRZ starts again at 1, and 999999 the last COO, so this one
  // reduction steps both counters over their ends.
  m_parser.SetCounter(E::kCrz, 3001);
  m_parser.SetCounter(E::kCoo, 999999);
  stMfdConfig config;
  config.sOperator = std::string(5000, 'O');  // a 1883 text of 5,000 bytes
  config.ucMemoryByte = 2;
  Reduce(config);
  EXPECT_EQ(m_iNext, 0);  // read past the long text to its end

  // Bounded texts, cut to their fields; the walk stops at the empty code. A rate past four digits
  // is 99,99 % in the codes, as in the items' codes.
  EXPECT_EQ(Lines("Sin60A"), (std::vector<std::string>{
                                 "Sin60A(0, 3001, \"9999\", " + std::to_string(kMax - 1) + ")",
                                 "Sin60A(0, 3001, \"F\", 0)", "Sin60A(0, 3001, \"I\", 0)", "Sin60A(0, 3001, \"N\", 0)",
                                 "Sin60A(0, 3001, \"ISS\", " + std::to_string(kMax) + ")",
                                 "Sin60A(0, 3001, \"CANC\", " + std::to_string(kMax) + ")",
                                 "Sin60A(0, 3001, \"DESC\", " + std::to_string(kMin) + ")"}));
  const std::vector<std::string> sped = Lines("SpedAddTotaliser");
  ASSERT_GE(sped.size(), 3u);
  EXPECT_EQ(sped[0], "SpedAddTotaliser(\"01T9999\", " + std::to_string(kMax - 1) + ", 1, 0)");
  // Sb and Sc number themselves from 01 apart from Ta. Neither has a Sin60A row; their totals go
  // into ISS, where the maximum + 5 + the maximum of FS1 again stays at the maximum.
  EXPECT_EQ(sped[1], "SpedAddTotaliser(\"01S9999\", " + std::to_string(kMax) + ", 1, 0)");
  EXPECT_EQ(sped[2], "SpedAddTotaliser(\"02S0001\", 5, 2, 0)");
  // The amount is cut to 13 characters: 9223372036854775807 leaves its first 13 digits. The change
  // below loses one digit more, since the minus sign takes a place.
  EXPECT_EQ(Lines("CtpE17"), (std::vector<std::string>{"CtpE17(0, 3001, \"\", 0, \"\", \"003001\", \"UM NOME DE TOTA\", "
                                                        "\"9223372036854\")"}));
  EXPECT_EQ(Lines("CtpE18").back(),
            "CtpE18(0, 3001, \"\", 0, \"\", \"003001\", \"TROCO\", \"-922337203685\")");
  // The reduction 3,001 steps the counter back to 1; its records keep its own number.
  EXPECT_EQ(m_parser.iCounter(E::kCrz), 1);
  EXPECT_EQ(Lines("CtpStoreEmptyReduction")[0], "CtpStoreEmptyReduction(0, 3001, \"003001\", \"20000101\")");
  EXPECT_EQ(Lines("SpedC490")[0], "SpedC490(0, 3001)");
  EXPECT_EQ(m_parser.iCounter(E::kFirstCoo), 2);  // COO 999,999 stepped to 1, then the next day's
  // The footer prints 21 characters of the operator; the notice follows the byte.
  EXPECT_NE(Lines("MirrorDocFooter")[0].find("\"" + std::string(21, 'O') + "\""), std::string::npos);
  EXPECT_EQ(Args(Lines("MirrorMemoryLow")[0]).back(), "1");
  // The accounts start again.
  EXPECT_EQ(acc.aTax[0].llTotal, 0);
  EXPECT_EQ(m_parser.llDayTotal(D::kIcmsCancel), 0);
  EXPECT_EQ(m_parser.NameTables().aNonFiscal[3].llAmount, 0);
  EXPECT_STREQ(m_parser.NameTables().aNonFiscal[3].szName, "UM NOME DE TOTALIZADOR MUITO LO");
  const std::string sLog = Log();
  size_t nLines = 0;
  // Searches on from one character behind each hit, so every occurrence is counted.
  for (size_t n = sLog.find("passou da faixa de 64 bits"); n != std::string::npos;
       n = sLog.find("passou da faixa de 64 bits", n + 1)) {
    ++nLines;
  }
  // The ISS, CANC and DESC sums all leave the 64-bit range in this reduction, yet they share a
  // single log line.
  EXPECT_EQ(nLines, 1u) << sLog;
}

}  // namespace
}  // namespace norvane::test
