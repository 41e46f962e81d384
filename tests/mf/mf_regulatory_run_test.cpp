// The regulatory run of each generation through a real file generator: the Ato COTEPE, PAF-ECF
// and Sintegra files it makes read back through the checker, field by field against the dump's
// records.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "mf/mf_reader.h"
#include "support/fiscal_run_scenario.h"
#include "support/mf_dump_builder.h"
#include "support/regcheck/regcheck.h"
#include "support/run_feeder.h"
#include "writers/fiscal_file_generator.h"
#include "writers/writer_test_support.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using BGen = test::eMfGeneration;
using regcheck::eKind;
using regcheck::stCheckResult;
using Out = CFiscalFileGenerator;

const char kPrefix[] = "\\out\\run";
const char kTemp[] = "\\tmp\\";
// 2000-01-01 is day 0 and January has 31 days, so February 1 is day 31.
constexpr uint32_t kFeb1 = 31;  // day numbers from 2000-01-01

const char* GenName(BGen eGen) {
  return eGen == BGen::Default ? "default" : eGen == BGen::Gen3 ? "generation 3" : "generation 4";
}

stMfRate Rate(BGen eGen, bool bService, int iHundredths, uint64_t llAmount) {
  stMfRate r;
  r.bService = bService;
  // Generation 4 marks the kind of rate with a letter in the type byte. For the others the byte
  // stays 0 and bService alone tells goods from services.
  r.ucType = eGen == BGen::Gen4 ? (bService ? 'S' : 't') : 0;
  r.iHundredths = iHundredths;
  r.llAmount = llAmount;
  return r;
}

// A small dump of every register: the identification, two versions, a user with its GT, a
// detail tape, a device, a currency, an intervention, three reductions a day apart (CRZ 1 to 3)
// and, in generation 4, the counters and a replacement attempt.
CMfScenario Dump(BGen eGen) {
  CMfScenario s(eGen);
  stMfIdentification id;
  id.sSerial = "KO0123456789";
  id.ucAdditional = 0;
  id.sModel = "FS-2100";
  id.sType = "ECF-IF";
  id.sBrand = "NORVA";
  // The two versions are a day apart, so the checks can tell the newest version, expected in E01,
  // from the full list, expected in E07.
  s.Add(id, kFeb1, 3600).Add(stMfVersion{0, 1, 0, 0}, kFeb1, 3600).Add(stMfVersion{0, 1, 2, 0}, kFeb1 + 1, 60);
  stMfUser user;
  user.sCnpj = "12.345.678/0001-90";
  user.sIe = "111.222.333.444";
  user.gtWord = "ABCDEFGHIJ";
  s.Add(user, kFeb1, 7200).Add(stMfGt{0}, kFeb1, 7200);
  s.Add(stMfTapeIdentification{"MFD0001", 0}, kFeb1, 7300);
  s.Add(stMfCurrency{0, "R$"}, kFeb1, 7400);
  stMfTapeInUse tape;
  tape.uCfd = 1;
  tape.uFirstCoo = 1;
  tape.uLastCoo = 40;
  tape.sCnpj = user.sCnpj;
  s.Add(tape, kFeb1, 7500);
  stMfRestart restart;
  restart.uCro = 1;
  // Only the generation 4 restart carries a COO, a CRZ and a type letter, so the fields are set
  // for it alone.
  if (eGen == BGen::Gen4) {
    restart.bTechnical = true;
    restart.uCoo = 1;
    restart.uCrz = 0;
    restart.cType = 'T';
  }
  s.Add(restart, kFeb1, 100);
  // All figures grow with the CRZ, so each value in an output names its reduction: CRZ 2 falls on
  // February 3 with COO 20, gross 2000 and rates of 1200 and 800. The two rates always add up to
  // the gross sales.
  for (uint32_t uCrz = 1; uCrz <= 3; ++uCrz) {
    stMfReduction r;
    r.uCrz = uCrz;
    r.uCoo = 10 * uCrz;
    r.iCooWidth = 2;
    r.uCro = 1;
    r.llGross = 1000 * uCrz;
    r.rates = {Rate(eGen, false, 1800, 600 * uCrz), Rate(eGen, true, 500, 400 * uCrz)};
    s.Add(r, kFeb1 + uCrz, 80000);
  }
  if (eGen == BGen::Gen4) {
    stMfCounters c;
    c.uCro = 1;
    c.uCrz = 3;
    c.uCoo = 31;
    c.uCfd = 1;
    // Agrees with the sum of the three gross sales, 1000 + 2000 + 3000.
    c.sGt = "6000";
    s.Add(c, kFeb1 + 4).Add(stMfReplaceAttempt{0, 1}, kFeb1 + 2);
  }
  return s.Marker();
}

class MfRegulatoryRunTest : public ::testing::Test {
 protected:
  MfRegulatoryRunTest() { disk.fs.MakeFolders(disk.fs.Host("\\mf")); }

  // Splits the dump and runs it through a generator of every fiscal-memory output (Ato COTEPE
  // type 1, PAF-ECF, Sintegra 60A) over the range; the close's result.
  int Run(const CMfScenario& s, int32_t iStart, int32_t iEnd, int32_t iKind, bool bReductionOfInterest = false) {
    // The generator's own code for the generation: 2 stands for the default form, 3 and 4 for
    // themselves.
    const int32_t iCode = s.Generation() == BGen::Gen3 ? 3 : s.Generation() == BGen::Gen4 ? 4 : 2;
    Out g(iCode);
    // Range, types and masks are set, and the run configuration fed, before the outputs are
    // opened. The Sintegra header records come after the opening, then the split and the run, and
    // the close comes last.
    g.iSetRange(iStart, iEnd, iKind);
    g.iSetCotepeType(1);
    g.iSetPafEnabled(1);
    g.iSetSintegraSpedMask(kSinBit60A | kSinBitHeaderAndTotals);
    const stFiscalRun run = CanonicalDay();
    FeedRunConfiguration(g, run, false);
    EXPECT_EQ(g.iOpenOutputs(kPrefix, kTemp), 0);
    g.SinSetCompany("KO0123456789", "001", "12345678000190", "111222333444");
    g.Sin10();
    g.Sin11();
    disk.fs.Write(disk.fs.Host("\\mf\\dump.MF"), s.Dump());
    if (s.Generation() == BGen::Default) {
      CMfReader reader;
      EXPECT_EQ(reader.iSplit("\\mf\\dump.MF", "\\mf\\"), 0);
      // Set between the split and the run, for day 33, which is February 3, and CRZ 2. The
      // parameter has an effect in the default generation only; the other branches don't look at
      // it.
      if (bReductionOfInterest) reader.iSetRange(kFeb1 + 2, 2);
      EXPECT_EQ(reader.iRun(&g, "\\mf\\"), 0);
    } else if (s.Generation() == BGen::Gen3) {
      CMfReader3 reader;
      EXPECT_EQ(reader.iSplit("\\mf\\dump.MF", "\\mf\\"), 0);
      EXPECT_EQ(reader.iRun(&g, "\\mf\\"), 0);
    } else {
      CMfReader4 reader;
      EXPECT_EQ(reader.iSplit("\\mf\\dump.MF", "\\mf\\"), 0);
      // Generation 4 takes a further argument, a dump name with serial, date and time. It isn't
      // the path split above. Its 20000205 and 101112 are the date and time the test expects in
      // E11.
      EXPECT_EQ(reader.iRun(&g, "\\mf\\", "\\mf\\KO0123456789_20000205_101112.MF"), 0);
    }
    // The detail tape's Z-reduction documents, which tell the PAF-ECF writer that the run holds
    // reductions (without them it writes its no-data notice).
    for (int32_t iCrz = 1; iCrz <= 3; ++iCrz) {
      stCtpOtherDocRecord rz{};
      SetSlot(rz.szDenomination, "RZ");
      rz.iCrz = iCrz;
      // The day is that of the reduction with the same CRZ in the dump, so tape and fiscal memory
      // agree.
      g.PafOtherDocument(static_cast<int32_t>(kFeb1) + iCrz, iCrz, rz);
    }
    return g.iCloseOutputs(kPrefix, "", "");
  }

  stCheckResult Check(Out::eOutput output, eKind kind) {
    // Reads the finished file back from the fake disk, so Run must have closed the outputs first.
    // A finding fails the test but the result is still returned, and the field checks after it go
    // on.
    const stCheckResult r = regcheck::CheckBytes(kind, disk.fs.Read(disk.fs.Host(Out::OutputName(kPrefix, output))));
    EXPECT_TRUE(r.bClean()) << r.FindingsText();
    return r;
  }

  test::CWriterDisk disk;
};

std::vector<std::string> Texts(const stCheckResult& r, const char* szRegister, const char* szField) {
  // One trimmed value per record, in the order the checker gives them, so comparing the lists
  // checks order and count as well as content.
  std::vector<std::string> out;
  for (const auto* p : r.Records(szRegister)) out.push_back(p->Trimmed(szField));
  return out;
}

TEST_F(MfRegulatoryRunTest, FilesOfEachGenerationPassTheChecker) {
  for (BGen eGen : {BGen::Default, BGen::Gen3, BGen::Gen4}) {
    // Kind 0 is a range of days and kind 1 a range of CRZ. Days 33 to 34 and CRZ 2 to 3 select the
    // same two reductions, which lets both kinds share one set of expectations.
    for (const auto& [iStart, iEnd, iKind] : {std::tuple{int32_t{kFeb1 + 2}, int32_t{kFeb1 + 3}, 0}, std::tuple{2, 3, 1}}) {
      SCOPED_TRACE(std::string(GenName(eGen)) + (iKind == 0 ? " dates" : " CRZ"));
      ASSERT_EQ(Run(Dump(eGen), static_cast<int32_t>(iStart), static_cast<int32_t>(iEnd), iKind), 0);
      const stCheckResult ctp = Check(Out::kOutCotepe, eKind::kCotepe);
      const auto& e01 = ctp.First("E01");
      EXPECT_EQ(e01.Text("source"), "MF ");
      EXPECT_EQ(e01.Trimmed("serial"), "KO0123456789");
      EXPECT_EQ(e01.Trimmed("model"), "FS-2100");
      EXPECT_EQ(e01.Text("user CNPJ"), "12345678000190");
      EXPECT_EQ(e01.Trimmed("basic-software version"), "01.02.00");  // the newest version
      EXPECT_EQ(ctp.First("E02").Text("user number"), "01");
      // Equals 1000 + 2000 + 3000: the first reduction counts here even when the range leaves it
      // out.
      EXPECT_EQ(ctp.First("E02").Value("grand total"), 6000);
      // Outside generation 4 the oldest version appears twice, which makes three E07 records of
      // two version blocks.
      const std::vector<std::string> versions =
          eGen == BGen::Gen4 ? std::vector<std::string>{"010000", "010200"}
                             : std::vector<std::string>{"010000", "010000", "010200"};
      EXPECT_EQ(Texts(ctp, "E07", "basic-software version"), versions);
      EXPECT_EQ(Texts(ctp, "E08", "field 2"), std::vector<std::string>{"MFD0001"});
      EXPECT_EQ(ctp.Count("E09"), 1u);
      EXPECT_EQ(ctp.Count("E10"), 1u);
      // The generator of generation 4 takes every date of a range of dates.
      std::vector<std::string> inRange = {"000002", "000003"};
      std::vector<std::string> gross = {"00000000002000", "00000000003000"};
      if (eGen == BGen::Gen4 && iKind == 0) {
        inRange.insert(inRange.begin(), "000001");
        gross.insert(gross.begin(), "00000000001000");
      }
      // E13 has several records per reduction, so the CRZ numbers are compared as a set instead of
      // a list.
      const std::set<std::string> inRangeSet(inRange.begin(), inRange.end());
      EXPECT_EQ(Texts(ctp, "E12", "CRZ"), inRange);
      EXPECT_EQ(Texts(ctp, "E12", "gross sales"), gross);
      std::set<std::string> crzs;
      for (const std::string& s : Texts(ctp, "E13", "CRZ")) crzs.insert(s);
      EXPECT_EQ(crzs, inRangeSet);
      const auto e13 = ctp.Records("E13");
      size_t nAt = 0;  // the second reduction's first totaliser
      while (nAt < e13.size() && e13[nAt]->Text("CRZ") != "000002") ++nAt;
      // The search stops at the end of the list if CRZ 2 is missing. Without this assertion the
      // accesses to nAt and nAt + 1 below could go out of bounds.
      ASSERT_GT(e13.size(), nAt + 1);
      EXPECT_EQ(e13[nAt]->Trimmed("totaliser"), "01T1800");
      // The goods rate of CRZ 2 is 600 x 2 = 1200, and the service rate in the next record 400 x 2
      // = 800.
      EXPECT_EQ(e13[nAt]->Value("value"), 1200);
      // The service totaliser is numbered 01 in generation 4 and 21 in the others, while the goods
      // totaliser is 01 in all three.
      EXPECT_EQ(e13[nAt + 1]->Trimmed("totaliser"), eGen == BGen::Gen4 ? "01S0500" : "21S0500");
      EXPECT_EQ(e13[nAt + 1]->Value("value"), 800);
      EXPECT_EQ(ctp.Count("E04"), eGen == BGen::Gen4 ? 0u : 1u);
      EXPECT_EQ(ctp.Count("E22"), eGen == BGen::Gen4 ? 1u : 0u);
      // Only the generation 4 dump has a counters block, and the E11 values repeat it: CRO 1, CRZ
      // 3, COO 31 and grand total 6000.
      if (eGen == BGen::Gen4) {
        const auto& e11 = ctp.First("E11");
        EXPECT_EQ(e11.Text("CRO"), "000001");
        EXPECT_EQ(e11.Text("CRZ"), "000003");
        EXPECT_EQ(e11.Value("COO"), 31);
        EXPECT_EQ(e11.Value("grand total"), 6000);
        EXPECT_EQ(e11.Text("date"), "20000205");
        EXPECT_EQ(e11.Text("time"), "101112");
      }

      const stCheckResult paf = Check(Out::kOutPaf, eKind::kPaf);
      EXPECT_EQ(paf.First("R01").Text("user CNPJ"), "12345678000190");
      EXPECT_EQ(Texts(paf, "R02", "CRZ"), inRange);
      std::set<std::string> pafCrzs;
      for (const std::string& s : Texts(paf, "R03", "CRZ")) pafCrzs.insert(s);
      EXPECT_EQ(pafCrzs, inRangeSet);

      const stCheckResult sin = Check(Out::kOutSintegra, eKind::kSintegra);
      // The mask asks for 60A records, but they depend on a reduction of interest, and these runs
      // give none.
      EXPECT_EQ(sin.Count("60A"), 0u) << "no reduction of interest";
    }
  }
}

TEST_F(MfRegulatoryRunTest, ReductionOfInterestGivesItsSintegraRecords) {
  // The date range is wide enough for all three reductions, so the single date found below comes
  // from the reduction of interest, not from the range.
  ASSERT_EQ(Run(Dump(BGen::Default), 0, 20000, 0, true), 0);
  const stCheckResult sin = Check(Out::kOutSintegra, eKind::kSintegra);
  std::vector<std::pair<std::string, int64_t>> records;
  for (const auto* p : sin.Records("60A")) {
    EXPECT_EQ(p->Text("date"), "20000203");
    records.emplace_back(p->Trimmed("tax code"), p->Value("value"));
  }
  // The second reduction's goods rate and its service sum; the zero sums are dropped.
  EXPECT_EQ(records, (std::vector<std::pair<std::string, int64_t>>{{"1800", 1200}, {"ISS", 800}}));
}

}  // namespace
}  // namespace norvane::test
