// The Z reduction's data record read back from its mirror: whole reduction documents rendered
// in layouts A, B and C by the mirror's own renderers give back every field they print, and
// hostile mirrors give a bounded record.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "downloads/reduction_mirror_reader.h"
#include "reduction_mirror_documents.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

CReductionMirrorReader Read(const Lines& lines) {
  CReductionMirrorReader reader;
  for (const std::string& sLine : lines) reader.ReadLine(sLine);
  reader.Finish();
  return reader;
}

template <size_t N>
void Set(char (&szField)[N], const char* szText) {
  std::snprintf(szField, N, "%s", szText);
}

void SetTax(stReductionTaxEntry& entry, const char* szCode, long long llValue) {
  Set(entry.szCode, szCode);
  std::snprintf(entry.szValue, sizeof entry.szValue, "%017lld", llValue);
}

void SetNonFiscal(stReductionNonFiscalEntry& entry, const char* szName, const char* szCount,
                  long long llValue) {
  entry.iUsed = 1;
  Set(entry.szName, szName);
  Set(entry.szCount, szCount);
  std::snprintf(entry.szValue, sizeof entry.szValue, "%013lld", llValue);
}

// What the sold day's document carries, as the record the mirror must give back. Layout C
// prints the entry totalisers before the exit ones; the record keeps each at its number.
stReductionData SoldDayRecord() {
  stReductionData r{};
  Set(r.szDayDate, "11032024");
  Set(r.szReductionDate, "13032024");
  Set(r.szReductionTime, "123456");
  Set(r.szDayNumber, "000000");
  const char* aszCounters[kRecordCounters] = {"001301", "000012", "000002", "000045",
                                              "000003", "000001", "000007", "001100",
                                              "000004", "000005", "000006"};
  for (int i = 0; i < kRecordCounters; ++i) Set(r.aszCounters[i], aszCounters[i]);
  Set(r.szGrandTotal, "000000000012345678");
  const long long allTotals[3][3] = {{1500, 700, 900}, {500, 200, 1000}, {300, 800, 1100}};
  for (int i = 0; i < 3; ++i) {
    std::snprintf(r.aszCancellations[i], 18, "%017lld", allTotals[0][i]);
    std::snprintf(r.aszDiscounts[i], 18, "%017lld", allTotals[1][i]);
    std::snprintf(r.aszSurcharges[i], 18, "%017lld", allTotals[2][i]);
  }
  r.iTaxCount = 3;
  SetTax(r.aTaxes[0], "T1800", 150000);
  SetTax(r.aTaxes[1], "T0700", 12450);
  SetTax(r.aTaxes[2], "S0500", 10000);
  SetTax(r.aTaxes[3], "F    ", 2000);
  SetTax(r.aTaxes[4], "I    ", 0);
  SetTax(r.aTaxes[5], "N    ", 300);
  SetTax(r.aTaxes[6], "FS   ", 0);
  SetTax(r.aTaxes[7], "IS   ", 150);
  SetTax(r.aTaxes[8], "NS   ", 0);
  for (int i = 9; i < kReductionTaxEntries; ++i) SetTax(r.aTaxes[i], "     ", 0);
  SetNonFiscal(r.aNonFiscal[0], "SANGRIA        ", "0003", 5000);
  SetNonFiscal(r.aNonFiscal[1], "SUPRIMENTO     ", "0002", 10000);
  for (int i = 2; i < kReductionNonFiscalEntries; ++i) {
    Set(r.aNonFiscal[i].szName, "               ");
    Set(r.aNonFiscal[i].szCount, "0000");
    Set(r.aNonFiscal[i].szValue, "0000000000000");
  }
  return r;
}

constexpr const char* kSerial = "          KV01000001";

TEST(ReductionMirrorReaderTest, EveryPrintedFieldComesBackInEachLayout) {
  for (char cLayout : {'A', 'B', 'C'}) {
    SCOPED_TRACE(cLayout);
    const CReductionMirrorReader reader = Read(Document(cLayout, SoldDay()));
    const std::string sLine = ReductionDataLine(reader.Record(), kSerial);
    const std::string sExpected = ReductionDataLine(SoldDayRecord(), kSerial);
    ASSERT_EQ(sLine.size(), kReductionLineSize);
    // Field by field, so that a difference names its place.
    for (size_t nAt = 0; nAt < sLine.size(); nAt += 17) {
      EXPECT_EQ(sLine.substr(nAt, 17), sExpected.substr(nAt, 17)) << "from offset " << nAt;
    }
    // The manufacturer's line of these documents carries no serial of the maker's form.
    EXPECT_EQ(reader.Serial(), "");
  }
}

TEST(ReductionMirrorReaderTest, MakersLineGivesTheSerialNumber) {
  Lines lines = Document('B', SoldDay());
  for (std::string& sLine : lines) {
    if (sLine.rfind("FAB:", 0) == 0) sLine.replace(4, 18, "KO030000000000000123");
  }
  EXPECT_EQ(Read(lines).Serial(), "KO030000000000000123");
}

// Lines dropped from a layout A document: those that contain one of the pieces, or all from
// the line that contains sFrom up to the one before the line that contains sTo.
Lines Without(const Lines& lines, const std::string& sFrom, const std::string& sTo = "") {
  Lines kept;
  bool bDropping = false;
  for (const std::string& sLine : lines) {
    if (sLine.find(sFrom) != std::string::npos) bDropping = true;
    if (!sTo.empty() && sLine.find(sTo) != std::string::npos) bDropping = false;
    if (!bDropping) kept.push_back(sLine);
    if (sTo.empty()) bDropping = false;
  }
  return kept;
}

TEST(ReductionMirrorReaderTest, MissingSectionsKeepTheirDefaults) {
  // No non-fiscal title: the tax count stays "00".
  const Lines noTitle = Without(Document('A', SoldDay()), "TOTALIZADORES N");
  EXPECT_EQ(ReductionDataLine(Read(noTitle).Record(), kSerial).substr(1157, 2), "00");

  // No ISSQN section: FS, IS and NS follow the ICMS rates and F, I, N; ISSQN totals zero.
  Lines noIssqn = Without(Document('A', SoldDay()), "                         ISSQN",
                          "TOTALIZADORES N");
  noIssqn = Without(noIssqn, "ISSQN:");
  const stReductionData record = Read(noIssqn).Record();
  EXPECT_EQ(record.iTaxCount, 2);
  const char* aszCodes[] = {"T1800", "T0700", "F    ", "I    ", "N    ",
                            "FS   ", "IS   ", "NS   ", "     "};
  for (int i = 0; i < 9; ++i) EXPECT_STREQ(record.aTaxes[i].szCode, aszCodes[i]) << i;
  EXPECT_STREQ(record.aszCancellations[1], "00000000000000000");
  EXPECT_STREQ(record.aszDiscounts[1], "00000000000000000");
  EXPECT_STREQ(record.aszSurcharges[1], "00000000000000000");
}

TEST(ReductionMirrorReaderTest, NonFiscalEntriesStandAtTheirNumbers) {
  // A gap in the numbers stays blank; a number outside the table or seen before takes the
  // first free place.
  const Lines lines = {"                     REDU\xC7\xC3O Z",
                       "                          ICMS",
                       "               TOTALIZADORES N\xC3O FISCAIS",
                       " 3   TERCEIRO                  0001                 1,00",
                       " 1   PRIMEIRO                  0002                 2,00",
                       "12a  JUNK                      0003                 3,00",
                       " 3   DE NOVO                   0004                 4,00",
                       "99   LONGE                     0005                 5,00",
                       "Total Oper N\xE3o-Fiscais"};
  const stReductionData record = Read(lines).Record();
  const struct {
    int iSlot;
    const char* szName;
    const char* szCount;
  } kSlots[] = {{0, "PRIMEIRO       ", "0002"}, {1, "JUNK           ", "0003"},
                {2, "TERCEIRO       ", "0001"}, {3, "DE NOVO        ", "0004"},
                {4, "LONGE          ", "0005"}, {5, "               ", "0000"}};
  for (const auto& c : kSlots) {
    SCOPED_TRACE(c.iSlot);
    EXPECT_STREQ(record.aNonFiscal[c.iSlot].szName, c.szName);
    EXPECT_STREQ(record.aNonFiscal[c.iSlot].szCount, c.szCount);
  }
  EXPECT_STREQ(record.aNonFiscal[2].szValue, "0000000000100");
  EXPECT_EQ(record.aNonFiscal[5].iUsed, 0);
}

TEST(ReductionMirrorReaderTest, HostileMirrorsGiveABoundedRecord) {
  Lines lines = {"11/03/2024 12:34:56                           COO:001301",
                 "                     REDU\xC7\xC3O Z",
                 "S05,00%                      100,00                 5,00",  // before any rate
                 "                          ICMS",
                 "S05,00%                      100,00                 5,00"};
  for (int i = 0; i < 30; ++i) {
    lines.push_back("T18,00%  99999999999999999999999999999999999999,99  270,00");
  }
  lines.push_back("F1 =");
  lines.push_back("T1,");
  lines.push_back(" S1");
  lines.push_back("                         ISSQN");
  for (int i = 0; i < 5; ++i) lines.push_back("S05,00%                      100,00        5,00");
  lines.push_back("FS1");
  lines.push_back("               TOTALIZADORES N\xC3O FISCAIS");
  for (int i = 0; i < 25; ++i) lines.push_back(" 1   SANGRIA   0003   50,00");
  lines.push_back(" 9");
  lines.push_back("Total Oper N\xE3o-Fiscais");
  lines.push_back("CANC N\xC3O-FISC");
  lines.push_back("Comprovante N\xE3o Emitido:");
  lines.push_back("rie MFD:");
  lines.push_back("1:1:1");
  lines.push_back("FAB:KO BR");
  lines.push_back(std::string(200, '9'));
  const CReductionMirrorReader reader = Read(lines);
  const stReductionData& record = reader.Record();
  EXPECT_EQ(record.iTaxCount, kReductionTaxEntries - 6);
  for (const stReductionTaxEntry& entry : record.aTaxes) {
    EXPECT_LE(std::strlen(entry.szCode), 5u);
    EXPECT_LE(std::strlen(entry.szValue), 17u);
  }
  EXPECT_STREQ(record.aNonFiscal[kReductionNonFiscalEntries - 1].szName, "SANGRIA   0003 ");
  EXPECT_STREQ(record.aszCounters[10], "00    ");
  EXPECT_EQ(reader.Serial(), "KO BR" + std::string(15, ' '));
  EXPECT_EQ(ReductionDataLine(record, kSerial).size(), kReductionLineSize);
}

}  // namespace
}  // namespace norvane::test
