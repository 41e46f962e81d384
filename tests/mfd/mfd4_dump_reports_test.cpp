// The generation 4 builder's readings, reports and reduction against the format: each record's
// bytes worked out by hand from the record layouts, what a programming line changes in the
// config, and the ledger and totals a reduction leaves for the next day.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/mfd4_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr stMfd4Stamp kStart{0x0102, 0x03040506}, kEnd{0x0708, 0x090A0B0C};
const Bytes kStartBytes = MfdHex("0201 06050403"), kEndBytes = MfdHex("0807 0C0B0A09");
const stMfd4ReadingValues kValues{1, 2, 3, 4, 5};
const Bytes kValueBytes = MfdHex("01000000 02000000 0300 0400 0500");

// A block of one sub-template: 1725 and the document flag 1.
stMfd4Config OneSubTemplate() {
  stMfd4Config c;
  c.subTemplates = {kMfd4SubDocFlag};
  c.ucDocFlag = 1;
  return c;
}

TEST(Mfd4DumpReportsTest, ReadingsAndReductionsByteForByte) {
  CMfd4DumpBuilder x(OneSubTemplate());
  x.XReading(kStart, kEnd, kValues, 0x40, 0x02);
  EXPECT_EQ(MfdHexText(x.Data()), MfdHexText(MfdHex("0500 40") + kStartBytes + MfdHex("BD06 01 8104 02") + kEndBytes + kValueBytes));
  ASSERT_EQ(x.Ledger().records.size(), 1u);
  EXPECT_EQ(x.Ledger().records[0].iKind, kKind4Reading);
  EXPECT_EQ(x.Ledger().records[0].llLength, x.Data().size());
  EXPECT_EQ(x.Counters().iCoo, 1);

  CMfd4DumpBuilder z(OneSubTemplate());
  z.Totals().llGt = 77;
  z.Totals().day[0] = 500;
  z.ReductionZ(kStart, kEnd, kValues);
  EXPECT_EQ(MfdHexText(z.Data()), MfdHexText(MfdHex("0300 00") + kStartBytes + MfdHex("BD06 01 7F04 00") + kEndBytes + kValueBytes));
  const stMfd4LedgerRecord& r = z.Ledger().records.at(0);
  EXPECT_EQ(r.iKind, kKind4ReducaoZ);
  EXPECT_EQ(r.iCrz, 2);  // the movement after it belongs to the next reduction
  EXPECT_EQ(r.reportTotals->day[0], 500);
  EXPECT_EQ(z.Totals().day[0], 0);  // the next day starts from zero
  EXPECT_EQ(z.Totals().llGt, 77);
  EXPECT_EQ(z.Counters().iFirstCoo, 2);

  // With text tables the reduction is its flags and start alone.
  CMfd4DumpBuilder s(OneSubTemplate());
  s.Header('3');
  s.ReductionZ(kStart, kEnd, kValues);
  EXPECT_EQ(MfdHexText(s.Data().substr(108)), MfdHexText(MfdHex("0300 00") + kStartBytes));
  EXPECT_FALSE(s.Ledger().records.at(0).reportTotals.has_value());
}

TEST(Mfd4DumpReportsTest, AManagerialReportByteForByteChangesTheConfigAsThePrinterDoes) {
  CMfd4DumpBuilder b;
  stMfd4Gerencial report;
  report.iReport = 2;
  report.ucFlags = 1;
  report.ucEndFlags = 2;
  report.programming = {{1723, 1, 4, "VALE", 0}, {1724, 1, 0, "", 1750}, {1725, 1, 0, "", 0},
                        {1727, 2, 5, "E", 0},    {1729, 0, 3, "R", 0},   {1883, 0, 0, "OP", 0},
                        {1901, 0, 0, "", 0},     {1964, 0, 0, "", 0x040A}, {1723, 1, 21, "NADA", 0}};
  report.lines = {{1993, 3, "AB", ""}, {0, 0, "", MfdHex("0700") + Bytes(8, 'X')}};
  b.Gerencial(kStart, kEnd, report);
  EXPECT_EQ(MfdHexText(b.Data()),
            MfdHexText(MfdHex("0700 01") + kStartBytes + MfdHex("02") + MfdHex("BB06 01 04") + Bytes("VALE\0", 5) +
                 MfdHex("BC06 01 D606") + MfdHex("BD06 01") + MfdHex("BF06 02 05") + Bytes("E\0", 2) + MfdHex("C106 03") +
                 Bytes("R\0", 2) + MfdHex("5B07") + Bytes("OP\0", 3) + MfdHex("6D07 00") + MfdHex("AC07 0A04") +
                 MfdHex("BB06 01 15") + Bytes("NADA\0", 5) + MfdHex("C907 03") + Bytes("AB\0", 3) + MfdHex("0700") +
                 Bytes(8, 'X') + MfdHex("8304 02") + kEndBytes));
  const stMfd4Config& c = b.Config();
  EXPECT_EQ(c.means.at(3), "VALE");
  EXPECT_TRUE(c.meansLinked.at(3));
  EXPECT_EQ(c.means.size(), 4u);  // 21 names no means
  EXPECT_EQ(c.rates.at(3).cSymbol, 'c');  // the third ICMS rate, behind 'C'
  EXPECT_EQ(c.rates.at(3).usRate, 1750);
  EXPECT_EQ(c.totalizers.at(4), "E");
  EXPECT_EQ(c.totalizerKinds.at(4), 2);
  EXPECT_EQ(c.reports.at(2), "R");
  EXPECT_EQ(c.sOperator, "OP");
  EXPECT_EQ(c.ucDocFlag, 1);
  const stMfd4LedgerRecord& r = b.Ledger().records.at(0);
  EXPECT_EQ(r.iKind, kKind4Gerencial);
  EXPECT_EQ(r.iReport, 2);
  EXPECT_EQ(r.iReportCount, 1);
  EXPECT_EQ(r.counters.iGnf, 1);
  EXPECT_EQ(r.counters.iGrg, 1);
  EXPECT_EQ(r.counters.iCer, 1);
  EXPECT_EQ(b.Totals().reportCounts[1], 1);
}

TEST(Mfd4DumpReportsTest, AFiscalMemoryReadingByteForByte) {
  CMfd4DumpBuilder b;
  b.FiscalMemoryReading(kStart, kEnd, 0x40, MfdHex("5B07") + Bytes("OP\0", 3), 0x02);
  EXPECT_EQ(MfdHexText(b.Data()), MfdHexText(MfdHex("0400 40") + kStartBytes + MfdHex("5B07") + Bytes("OP\0", 3) + MfdHex("8004 02") +
                                 kEndBytes));
  EXPECT_EQ(b.Ledger().records.at(0).iKind, kKind4LeituraMf);
  EXPECT_EQ(b.Counters().iLastFiscalCoo, 1);
}

}  // namespace
}  // namespace norvane::test
