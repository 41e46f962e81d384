// The last reduction's data rebuilt through KORVA_Obter_Dados_Ultima_RZEX on build 301, with no
// file and with the file of another reduction, against the simulated printer whose detail tape
// ends with a known Z reduction: the COO-to-COO run writes "RZ_ESP.txt" in the printer's folder
// and its Z is read back into the line iWriteReductionData writes for that reduction, field by
// field, for generations 3 and 4; for the default generation, what a lone Z can give.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "downloads/reduction_rebuild_days.h"
#include "norvane.h"
#include "operations/reduction_data.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

const std::string kSerial = "KO000000000000000001";

template <size_t N>
void Set(char (&szField)[N], const std::string& sText) {
  std::snprintf(szField, N, "%s", sText.c_str());
}

std::string Digits(long long llValue, int iWidth) {
  char sz[32];
  std::snprintf(sz, sizeof sz, "%0*lld", iWidth, llValue);
  return sz;
}

std::string Time(int iSeconds) {
  char sz[16];
  std::snprintf(sz, sizeof sz, "%02d%02d%02d", iSeconds / 3600, iSeconds / 60 % 60, iSeconds % 60);
  return sz;
}

// The fixtures' two days, as DDMMYYYY.
std::string Date(int iDay) {
  if (iDay == MfdDayNumber(2024, 3, 4)) return "04032024";
  if (iDay == MfdDayNumber(2024, 3, 5)) return "05032024";
  return "day " + std::to_string(iDay);
}

struct stTax {
  std::string sCode;
  long long llValue;
};
struct stNonFiscal {
  std::string sName;
  int iCount;
  long long llValue;
};

// A record as the Z reduction collects it: the rates then F, I, N, FS, IS and NS; the
// non-fiscal totalisers at their numbers.
stReductionData Record(const std::string& sReduced, int iEndSeconds, const std::string& sDayDate,
                       const std::vector<long long>& counters, long long llGrandTotal,
                       const long long (&allTotals)[3][3], const std::vector<stTax>& rates,
                       const long long (&allFixed)[6], const std::vector<stNonFiscal>& nonFiscal) {
  stReductionData r{};
  Set(r.szReductionDate, sReduced);
  Set(r.szReductionTime, Time(iEndSeconds));
  Set(r.szDayNumber, "000000");
  Set(r.szDayDate, sDayDate);
  for (int i = 0; i < kRecordCounters; ++i) Set(r.aszCounters[i], Digits(counters[i], 6));
  Set(r.szGrandTotal, Digits(llGrandTotal, 18));
  for (int i = 0; i < 3; ++i) {
    Set(r.aszCancellations[i], Digits(allTotals[0][i], 17));
    Set(r.aszDiscounts[i], Digits(allTotals[1][i], 17));
    Set(r.aszSurcharges[i], Digits(allTotals[2][i], 17));
  }
  r.iTaxCount = static_cast<int32_t>(rates.size());
  std::vector<stTax> taxes = rates;
  const char* const aszFixed[6] = {"F    ", "I    ", "N    ", "FS   ", "IS   ", "NS   "};
  for (int i = 0; i < 6; ++i) taxes.push_back({aszFixed[i], allFixed[i]});
  for (int i = 0; i < kReductionTaxEntries; ++i) {
    const bool bUsed = static_cast<size_t>(i) < taxes.size();
    Set(r.aTaxes[i].szCode, bUsed ? taxes[i].sCode : "     ");
    Set(r.aTaxes[i].szValue, Digits(bUsed ? taxes[i].llValue : 0, 17));
  }
  for (int i = 0; i < kReductionNonFiscalEntries; ++i) {
    stReductionNonFiscalEntry& e = r.aNonFiscal[i];
    const bool bUsed = static_cast<size_t>(i) < nonFiscal.size();
    std::string sName = bUsed ? nonFiscal[i].sName : "";
    sName.resize(15, ' ');
    e.iUsed = bUsed ? 1 : 0;
    Set(e.szName, sName);
    Set(e.szCount, Digits(bUsed ? nonFiscal[i].iCount : 0, 4));
    Set(e.szValue, Digits(bUsed ? nonFiscal[i].llValue : 0, 13));
  }
  return r;
}

// Generation 3: the ledger's view of the reduction and the builder's configuration.
stReductionData Gen3Record(const stRebuildDay& day) {
  const stLedgerTotals& t = day.reading.totals;
  const stLedgerCounters& k = t.counters;
  std::vector<stTax> rates;
  for (char cKind : {'T', 'S'}) {
    for (int i = 0; i < 20; ++i) {
      if (t.rateCodes[i].empty() || t.rateCodes[i][0] != cKind) continue;
      rates.push_back({std::string(1, cKind) + Digits(t.rates[i], 4), t.running[i]});
    }
  }
  const long long allFixed[6] = {t.running[20], t.running[21], t.running[22],
                                 t.running[23], t.running[24], t.running[25]};
  const long long allTotals[3][3] = {{t.llCanT, t.llCanS, t.llNfCancellations},
                                     {t.llDt, t.llDs, t.llNfDiscounts},
                                     {t.llAt, t.llAs, t.llNfSurcharges}};
  const stMfdConfig config;
  std::vector<stNonFiscal> nonFiscal;
  for (size_t i = 0; i < config.totalizers.size(); ++i) {
    nonFiscal.push_back({config.totalizers[i], t.totalizerUses[i], t.totalizers[i]});
  }
  return Record(Date(day.z.iEndDay), day.z.iEndSeconds, Date(day.reading.iMovementDay),
                {k.iCoo, day.reading.iReduction, k.iCro, k.iGnf, k.iCdc, k.iNcn, k.iGrg, k.iCcf, k.iCfc,
                 k.iCfd, 6},
                t.llGt, allTotals, rates, allFixed, nonFiscal);
}

// Generation 4: what the reduction's block carried.
stReductionData Gen4Record(const stRebuildDay4& day) {
  const stMfd4Totals& t = *day.z.reportTotals;
  const stMfd4LedgerCounters& k = day.z.counters;
  const stMfd4Config config;
  std::vector<stTax> rates;
  for (char cKind : {'T', 'S'}) {
    for (size_t i = 0; i < config.rates.size(); ++i) {
      const bool bIssqn = config.rates[i].cSymbol >= 'A' && config.rates[i].cSymbol <= 'Z';
      if ((cKind == 'S') != bIssqn) continue;
      rates.push_back({std::string(1, cKind) + Digits(config.rates[i].usRate, 4), t.rates[i]});
    }
  }
  const long long allFixed[6] = {t.day[11], t.day[14], t.day[17], t.day[20], t.day[23], t.day[26]};
  const long long allTotals[3][3] = {{t.day[1], t.day[5], t.day[8]},
                                     {t.day[2], t.day[6], t.day[9]},
                                     {t.day[3], t.day[7], t.day[10]}};
  std::vector<stNonFiscal> nonFiscal;
  for (size_t i = 0; i < config.totalizers.size(); ++i) {
    nonFiscal.push_back({config.totalizers[i], t.totalizerCounts[i], t.totalizers[i]});
  }
  return Record(Date(day.z.end.iDay), day.z.end.iSeconds, Date(day.z.iMovementDay),
                {k.iCoo, day.z.iCrz - 1, k.iCro, k.iGnf, k.iCdc, k.iNcn, k.iGrg, k.iCcf, k.iCfc, k.iCfd, 6},
                t.llGt, allTotals, rates, allFixed, nonFiscal);
}

// The line's fields by name, at their offsets.
struct stField {
  const char* szName;
  size_t nAt, nWidth;
};
std::vector<stField> LineFields() {
  std::vector<stField> fields = {{"reduction date", 0, 8}, {"reduction time", 8, 6}, {"day number", 14, 6}};
  static const char* const kCounters[] = {"COO", "CRZ", "CRO", "GNF", "CDC", "NFC",
                                          "GRG", "CCF", "CFC", "CFD", "not issued"};
  for (size_t i = 0; i < 11; ++i) fields.push_back({kCounters[i], 20 + 6 * i, 6});
  fields.push_back({"grand total", 86, 18});
  static const char* const kTotals[] = {"cancel ICMS", "cancel ISSQN", "cancel non-fiscal",
                                        "discount ICMS", "discount ISSQN", "discount non-fiscal",
                                        "surcharge ICMS", "surcharge ISSQN", "surcharge non-fiscal"};
  for (size_t i = 0; i < 9; ++i) fields.push_back({kTotals[i], 104 + 17 * i, 17});
  for (size_t i = 0; i < 24; ++i) fields.push_back({"tax code", 257 + 5 * i, 5});
  fields.push_back({"blanks", 377, 6});
  for (size_t i = 0; i < 24; ++i) fields.push_back({"tax value", 383 + 17 * i, 17});
  fields.push_back({"blanks", 791, 26});
  for (size_t i = 0; i < 20; ++i) fields.push_back({"non-fiscal value and count", 817 + 17 * i, 17});
  fields.push_back({"tax count", 1157, 2});
  fields.push_back({"day date", 1159, 8});
  fields.push_back({"serial", 1167, 20});
  for (size_t i = 0; i < 20; ++i) fields.push_back({"non-fiscal name", 1187 + 15 * i, 15});
  return fields;
}

// Field by field, so that a difference names its place; the day number is never printed on the
// reduction, so the rebuild cannot give it back.
void ExpectSameFields(const std::string& sRebuilt, const std::string& sExpected) {
  ASSERT_EQ(sRebuilt.size(), kReductionLineSize);
  ASSERT_EQ(sExpected.size(), kReductionLineSize);
  for (const stField& f : LineFields()) {
    if (std::string(f.szName) == "day number") continue;
    EXPECT_EQ(sRebuilt.substr(f.nAt, f.nWidth), sExpected.substr(f.nAt, f.nWidth))
        << f.szName << " at " << f.nAt;
  }
}

class ReductionRebuildRunTest : public DownloadsTest {
 protected:
  // The printer on build 301 of the model's generation: its counters those after the last Z,
  // its detail tape the days given, the day totals of reduction iCrz naming the Z's COO.
  void Start(const std::string& sModel, const stSimRangeMemory& range, int iZCoo, int iCrz) {
    LogOn();
    Printer("301", sModel);
    stSimPrinterState state;
    state.sBuild = "301";
    state.sModel = sModel;
    state.sSerial = kSerial;
    state.iTapeUsed = 500000;
    state.counters = std::vector<std::string>(14, "000000");
    state.counters[0] = Digits(iZCoo, 6);
    state.counters[1] = Digits(iCrz, 6);
    m_memory.SetState(state);
    m_memory.SetRangeMemory(range);
    std::vector<std::string> fields = {"1", Digits(iZCoo, 6), "7", "5000"};
    for (int i = 5; i <= 22; ++i) fields.push_back(std::to_string(i));
    fields.insert(fields.end(), {"05032024", "192641", "99"});
    m_sim.SetReply(0x090D, 0x0000, Reply(fields));
    ASSERT_EQ(App().iBuildPrinterPath(), 0);
    m_sFolder = App().szPrinterFolder;
  }

  // The line iWriteReductionData writes for the record; the file is then taken away or
  // replaced by the line of the reduction before.
  std::string Written(stReductionData record, bool bOtherFile) {
    EXPECT_EQ(App().iWriteReductionData(record), 0);
    const std::string sLine = FileBytes(DataFile());
    Set(record.aszCounters[1], Digits(std::atoi(record.aszCounters[1]) - 1, 6));
    if (bOtherFile) {
      EXPECT_EQ(App().iWriteReductionData(record), 0);
    } else {
      EXPECT_EQ(std::remove(m_env.Host(DataFile()).c_str()), 0);
    }
    return sLine;
  }

  // The rebuild through the C interface: the line it answers, which is also the file's, and
  // the detail-tape readings it started (command, first and last COO).
  std::string Rebuild(std::vector<std::string>& readings) {
    m_sim.ClearTrace();
    char szOut[kReductionLineSize + 1] = "";
    EXPECT_EQ(KORVA_Obter_Dados_Ultima_RZEX(szOut), 0);
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.wCommand < 0x0940 || request.wCommand > 0x0943) continue;
      const std::vector<std::string> params = request.Params();
      char szName[64];
      std::snprintf(szName, sizeof szName, "%04X %s-%s", request.wCommand,
                    params.size() > 0 ? params[0].c_str() : "", params.size() > 1 ? params[1].c_str() : "");
      if (params.size() > 1) readings.push_back(szName);
    }
    EXPECT_EQ(FileBytes(DataFile()), szOut);
    return szOut;
  }

  std::string DataFile() const { return m_sFolder + "LReductionData.dat"; }
  std::string Mirror() { return FileBytes(m_sFolder + "RZ_ESP.txt"); }

  std::string m_sFolder;
};

TEST_F(ReductionRebuildRunTest, Generations3And4GiveTheWholeReductionBack) {
  const stRebuildDay day3 = RebuildDay(eMfdGeneration::Gen3, kSerial);
  const stRebuildDay4 day4 = RebuildDay4(kSerial);
  const struct {
    const char* szName;
    std::string sModel;
    const stSimRangeMemory& range;
    int iZCoo, iCrz;
    stReductionData record;
  } kPrinters[] = {
      {"generation 3", "RQ-P59 DIDOZ", day3.range, day3.z.counters.iCoo, day3.reading.iReduction,
       Gen3Record(day3)},
      {"generation 4", "RQ-N550G", day4.range, day4.z.iCoo, day4.z.iCrz - 1, Gen4Record(day4)},
  };
  for (const auto& printer : kPrinters) {
    for (bool bOtherFile : {false, true}) {
      SCOPED_TRACE(std::string(printer.szName) + (bOtherFile ? ", a file of another CRZ" : ", no file"));
      Start(printer.sModel, printer.range, printer.iZCoo, printer.iCrz);
      const std::string sExpected = Written(printer.record, bOtherFile);
      std::vector<std::string> readings;
      const std::string sLine = Rebuild(readings);
      ExpectSameFields(sLine, sExpected);
      // The reading of the Z alone by COO (then the closing request), into the mirror in the
      // printer's folder.
      const std::string sCoo = Digits(printer.iZCoo, 6);
      ASSERT_FALSE(readings.empty());
      EXPECT_EQ(readings.front().substr(4), " " + sCoo + "-" + sCoo) << readings.front();
      const std::string sMirror = Mirror();
      EXPECT_NE(sMirror.find(Digits(printer.iZCoo, 6) + "\r\n"), std::string::npos);
      EXPECT_EQ(sMirror.find("CUPOM FISCAL"), std::string::npos) << "the Z alone";
    }
  }
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// In the default generation a Z carries neither its counters besides the COO nor the day's
// totals: those come from the day opening's configuration block and the day's documents, which
// a reading of the Z alone does not hold, and its stamp holds only a day offset from the
// movement date that day opening sets. The rebuild gives back the COO, the time, the vouchers
// not issued (the Z's own closing values) and the serial number; the rest is what the lone Z's
// mirror prints: no movement, the counters the reading starts from, no rate, no totaliser, and
// the movement date the stream held before the Z (here its identification's).
TEST_F(ReductionRebuildRunTest, DefaultGenerationGivesWhatALoneZCarries) {
  const stRebuildDay day = RebuildDay(eMfdGeneration::Default, kSerial);
  for (bool bOtherFile : {false, true}) {
    SCOPED_TRACE(bOtherFile ? "a file of another CRZ" : "no file");
    Start("RQ-P59 RIDI", day.range, day.z.counters.iCoo, day.reading.iReduction);
    const std::string sExpected = Written(Gen3Record(day), bOtherFile);
    std::vector<std::string> readings;
    const std::string sLine = Rebuild(readings);
    ASSERT_EQ(sLine.size(), kReductionLineSize);
    const std::string sCoo = Digits(day.z.counters.iCoo, 6);
    ASSERT_FALSE(readings.empty());
    EXPECT_EQ(readings.front().substr(4), " " + sCoo + "-" + sCoo) << readings.front();

    for (const stField& f : LineFields()) {
      const std::string sName = f.szName;
      const std::string sGot = sLine.substr(f.nAt, f.nWidth);
      if (sName == "reduction time" || sName == "COO" || sName == "not issued" || sName == "serial" ||
          sName == "blanks") {
        EXPECT_EQ(sGot, sExpected.substr(f.nAt, f.nWidth)) << sName;
      } else if (sName == "reduction date" || sName == "day date") {
        EXPECT_EQ(sGot, "04032024") << sName << ": the identification's day, not the Z's";
      } else if (sName == "CRZ") {
        EXPECT_EQ(sGot, "000001") << "the count a reading starts from";
      } else if (sName == "tax code") {
        const size_t nEntry = (f.nAt - 257) / 5;
        EXPECT_EQ(sGot, nEntry < 6 ? std::string("FINFIN").substr(nEntry, 1) +
                                         (nEntry < 3 ? "    " : "S   ")
                                   : "     ")
            << "entry " << nEntry;
      } else if (sName == "tax count") {
        EXPECT_EQ(sGot, "00");
      } else if (sName == "non-fiscal name") {
        EXPECT_EQ(sGot, std::string(15, ' '));
      } else {
        EXPECT_EQ(sGot.find_first_not_of('0'), std::string::npos) << sName << " at " << f.nAt;
      }
    }
    // What could not come back is there in the printer's record.
    EXPECT_EQ(sExpected.substr(26, 6), "000042");
    EXPECT_EQ(sExpected.substr(1159, 8), "05032024");
    EXPECT_EQ(sExpected.substr(1157, 2), "03");
  }
}

}  // namespace
}  // namespace norvane::test
