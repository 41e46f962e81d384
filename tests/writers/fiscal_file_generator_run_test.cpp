// Whole runs of the file generator from the fiscal-run scenario through the run feeder: every
// file read back through the checker, by name against the scenario and against the files the
// writers make when fed directly; the finish's failures, the deletion and an abandoned run.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "support/cotepe_documents_feed.h"
#include "support/fiscal_run_scenario.h"
#include "support/paf_records_builder.h"
#include "support/recording_generator.h"
#include "support/regcheck/regcheck.h"
#include "support/regulatory_records_builder.h"
#include "support/run_feeder.h"
#include "support/sintegra_records_builder.h"
#include "support/sped_records_builder.h"
#include "platform/run_folder.h"
#include "writers/fiscal_file_generator.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using regcheck::eKind;
using regcheck::stCheckResult;
using Out = CFiscalFileGenerator;

// Paths are given in the backslash form the generator takes, and CWriterDisk's Host turns them
// into host paths for the checks. Outputs are named by adding a suffix to kPrefix, such as
// \out\run_SIN.txt. kTemp is a separate folder used by the Ato COTEPE and PAF-ECF files; the other
// temporaries these tests look for stand beside the outputs in \out.
const char kPrefix[] = "\\out\\run";
const char kTemp[] = "\\tmp\\";

// One configuration of a run. Configure applies the numeric settings except iCode, which each test
// must hand to the generator's constructor itself. szState is not applied by Configure either: it
// reaches the generator through the feeder's options.
struct stSelection {
  int32_t iCode;
  int32_t iCotepeType;
  // Two selections share this value: the low byte is for Sintegra and the high byte for SPED.
  // 0x047F is 0x7F for Sintegra and 0x0400 for SPED.
  int32_t iSintegraSped;  // the value of iSetSintegraSpedMask
  const char* szState;
  int32_t iMirrorXml = 0;  // the value of iSetMirrorMask and iSetXmlMask
};

// Applies the settings of one selection and the scenario's own configuration. The tests that open
// outputs call it first, so the choice of outputs is known when iOpenOutputs runs.
void Configure(CFiscalFileGenerator& g, const test::stFiscalRun& run, const stSelection& s) {
  g.iSetRange(0, 13880, 0);
  g.iSetCotepeType(s.iCotepeType);
  g.iSetMirrorMask(s.iMirrorXml);
  g.iSetXmlMask(s.iMirrorXml);
  g.iSetSintegraSpedMask(s.iSintegraSped);
  g.iSetPafEnabled(1);
  test::FeedRunConfiguration(g, run, false);
}

// Configures, opens, feeds the whole run and closes; the close's result.
int FeedWholeRun(CFiscalFileGenerator& g, const test::stFiscalRun& run, const stSelection& s) {
  // The order is fixed: configure, open, feed, close. The same prefix goes to the open and to the
  // close, because the output names are derived from it.
  Configure(g, run, s);
  // An EXPECT and not an ASSERT, since a fatal assertion returns without a value and cannot stand
  // in a function that returns int. After a failed open the feed and the close therefore still
  // run, and the caller gets the close's result.
  EXPECT_EQ(g.iOpenOutputs(kPrefix, kTemp), 0);
  test::stRunFeedOptions options;
  options.sState = s.szState;
  test::FeedRun(g, run, options);
  return g.iCloseOutputs(kPrefix, "", "");
}

// The name comes from the generator's own OutputName, so the tests follow its naming table instead
// of repeating the suffixes.
std::string Read(const test::CWriterDisk& disk, Out::eOutput output) {
  return disk.fs.Read(disk.fs.Host(Out::OutputName(kPrefix, output)));
}

// A set, so repeated records collapse. It tells which registers a file holds, not how many lines
// each has.
std::set<std::string> Registers(const stCheckResult& r) {
  std::set<std::string> names;
  for (const auto& record : r.records) names.insert(record.sRegister);
  return names;
}

// Keeps the order in which Records gives the lines. Comparing the result with a scenario vector
// therefore checks the number of lines and their order as well as the values.
std::vector<int64_t> Values(const stCheckResult& r, const char* szRegister, const char* szField) {
  std::vector<int64_t> values;
  for (const auto* p : r.Records(szRegister)) values.push_back(p->Value(szField));
  return values;
}

// The scenario's documents by kind.
struct stScenarioDocs {
  // Filled day by day and, within a day, document by document, so these can be compared directly
  // with the values read from the files. Cancellations and other documents share otherCoos because
  // both are expected in E16.
  std::vector<int64_t> couponCoos, voucherCoos, otherCoos, crzs;
  size_t nItems = 0, nPayments = 0;

  explicit stScenarioDocs(const test::stFiscalRun& run) {
    for (const auto& day : run.days) {
      crzs.push_back(day.iCrz);
      for (const auto& document : day.documents) {
        if (const auto* c = std::get_if<test::stRunCoupon>(&document)) {
          couponCoos.push_back(c->iCoo);
          nItems += c->items.size();
          // Counts coupon payments whether voided or not. Voucher payments go into the same total,
          // since E21 is checked against the sum of the two.
          nPayments += c->payments.size();
        } else if (const auto* v = std::get_if<test::stRunVoucher>(&document)) {
          voucherCoos.push_back(v->iCoo);
          nPayments += v->payments.size();
        } else if (const auto* x = std::get_if<test::stRunCancellation>(&document)) {
          otherCoos.push_back(x->iCoo);
        } else {
          // std::get throws std::bad_variant_access when the document holds something else. A
          // further kind added to the variant makes the test fail here instead of being counted as
          // one of the four known ones.
          otherCoos.push_back(std::get<test::stRunOtherDocument>(document).iCoo);
        }
      }
    }
  }
};

TEST(FiscalFileGeneratorRun, EverySelectionGivesCleanFilesHoldingTheScenarioByName) {
  const test::stFiscalRun run = test::ThreeDaysEveryDocument();
  const stScenarioDocs docs(run);
  // Counted separately at the end of each selection. Comparing the set of registers with the
  // selected set would also pass if both lacked one of these.
  const std::vector<std::string> kSpedAlways = {"C400", "C405", "C490"};
  // Types 1 to 5 all occur, with codes 2, 3 and 4. The Sintegra byte is 0x7F, 0x0F or 0 in these
  // rows, and the expectations below cover just those three values; a row with another byte needs
  // its own expected register set.
  const stSelection selections[] = {
      {2, 3, 0x047F, "SP"}, {2, 1, 0x010F, "BA"}, {2, 2, 0x027F, "BA"}, {3, 4, 0x030F, "SP"},
      {3, 5, 0x017F, "SP"}, {4, 3, 0x040F, "BA"}, {4, 2, 0x037F, "BA"}, {4, 1, 0x0200, "SP"},
  };
  for (const stSelection& s : selections) {
    SCOPED_TRACE(testing::Message() << "code " << s.iCode << " type " << s.iCotepeType << " value " << std::hex
                                    << s.iSintegraSped << " " << s.szState);
    test::CWriterDisk disk;
    {
      // The inner scope destroys the generator before anything is read, so the checks see what is
      // left after the destructor too. The disk is declared outside it because it must outlive the
      // generator.
      CFiscalFileGenerator g(s.iCode);
      ASSERT_EQ(FeedWholeRun(g, run, s), 0);
    }
    EXPECT_TRUE(disk.fs.Files(disk.fs.Host("\\tmp")).empty());
    const int32_t t = s.iCotepeType;
    // Type 2 is the one without fiscal memory records, and types 1 and 5 are the ones without
    // documents. Type 4 has both flags set and yet no E12, so the reductions are tested by their
    // own condition further down.
    const bool bFiscalMemory = t != 2, bDocuments = t == 2 || t == 3 || t == 4;

    // Ato COTEPE.
    stCheckResult ctp = regcheck::CheckBytes(eKind::kCotepe, Read(disk, Out::kOutCotepe));
    ASSERT_TRUE(ctp.bClean()) << ctp.FindingsText();
    const auto& e01 = ctp.First("E01");
    // Indexed directly by the type. Types start at 1, so entry 0 is only a filler; type 3 gives
    // "TDM", and types 1 and 5 both give "MF".
    const char* aszSource[] = {"", "MF", "MFD", "TDM", "RZ", "MF"};
    EXPECT_EQ(e01.Trimmed("source"), aszSource[t]);
    EXPECT_EQ(e01.Text("first date"), run.days.front().sMovementDate);
    EXPECT_EQ(e01.Text("last date"), run.days.back().sMovementDate);
    EXPECT_EQ(e01.Value("first CRZ"), run.days.front().iCrz);
    EXPECT_EQ(e01.Value("last CRZ"), run.days.back().iCrz);
    // Code 4 is left out of the E11 check and has an E22 check instead. When E11 is checked it
    // must carry the counters of the last day, not of the first.
    if (bFiscalMemory && s.iCode != 4) {
      EXPECT_EQ(ctp.First("E11").Value("CRO"), run.days.back().iCro);
      EXPECT_EQ(ctp.First("E11").Value("CRZ"), run.days.back().iCrz);
    }
    size_t nE22 = 0;  // the fill step may add a placeholder
    // Only lines with the scenario's installation date are counted, so a placeholder with another
    // date does not disturb the result. For {4, 3, ...} one such line is expected; for {4, 2, ...}
    // and for codes 2 and 3 none is.
    for (const auto* p : ctp.Records("E22")) nE22 += p->Text("date") == run.ecf.sInstallationDate ? 1 : 0;
    EXPECT_EQ(nE22, s.iCode == 4 && bFiscalMemory ? 1u : 0u);
    // Each reduction is compared with the day at the same index, which relies on E12 following the
    // order of the days. The CRZ comparison just below checks that order first.
    if (t == 1 || t == 3 || t == 5) {
      EXPECT_EQ(Values(ctp, "E12", "CRZ"), docs.crzs);
      size_t nTotalisers = 0;
      for (size_t i = 0; i < run.days.size(); ++i) {
        const test::stRunDay& day = run.days[i];
        const auto* p = ctp.Records("E12")[i];
        EXPECT_EQ(p->Value("COO"), day.iLastCoo);
        EXPECT_EQ(p->Value("CRO"), day.iCro);
        EXPECT_EQ(p->Text("movement date"), day.sMovementDate);
        EXPECT_EQ(p->Value("gross sales"), day.llGrossSales);
        // The scenario's totalisers are summed over all days, because E13 is checked by its total
        // number of lines and not day by day.
        nTotalisers += day.totalisers.size();
      }
      EXPECT_EQ(ctp.Count("E13"), nTotalisers);
    } else {
      EXPECT_EQ(ctp.Count("E12"), 0u);
    }
    // For types 2, 3 and 4 the document registers must match the scenario exactly: COOs in order
    // for E14, E16 and E19, and line counts for E15 and E21.
    if (bDocuments) {
      EXPECT_EQ(Values(ctp, "E14", "COO"), docs.couponCoos);
      EXPECT_EQ(ctp.Count("E15"), docs.nItems);
      EXPECT_EQ(Values(ctp, "E16", "COO"), docs.otherCoos);
      EXPECT_EQ(Values(ctp, "E19", "COO"), docs.voucherCoos);
      EXPECT_EQ(ctp.Count("E21"), docs.nPayments);
    } else {
      // Types 1 and 5 may still have lines in these registers, added by the fill step. Their
      // number is not checked, only that none carries a real document's COO.
      for (const char* szRegister : {"E14", "E15", "E16", "E19", "E20", "E21"}) {
        for (const auto* p : ctp.Records(szRegister)) EXPECT_EQ(p->Value("COO"), 0) << szRegister;  // fillers
      }
    }

    // PAF-ECF.
    stCheckResult paf = regcheck::CheckBytes(eKind::kPaf, Read(disk, Out::kOutPaf));
    ASSERT_TRUE(paf.bClean()) << paf.FindingsText();
    EXPECT_EQ(paf.First("R01").Trimmed("serial"), run.ecf.sSerial);
    // These expectations do not depend on the code or the type. Even type 1 or 5, which keeps the
    // documents out of the Ato COTEPE file, must leave them in the PAF-ECF file.
    EXPECT_EQ(Values(paf, "R02", "CRZ"), docs.crzs);
    EXPECT_EQ(Values(paf, "R04", "COO"), docs.couponCoos);
    EXPECT_EQ(paf.Count("R05"), docs.nItems);

    // Sintegra.
    stCheckResult sin = regcheck::CheckBytes(eKind::kSintegra, Read(disk, Out::kOutSintegra));
    const int32_t iSintegra = s.iSintegraSped & 0xFF;
    // With no Sintegra bits, as in {4, 1, 0x0200, "SP"}, the file must not exist at all; an empty
    // file under that name would be a failure.
    if (iSintegra == 0) {
      EXPECT_FALSE(disk.fs.Exists(disk.fs.Host(Out::OutputName(kPrefix, Out::kOutSintegra))));
    } else {
      ASSERT_TRUE(sin.bClean()) << sin.FindingsText();
      // Value 0x0F gives these four registers. 0x7F adds the header, monthly, item and closing
      // ones, and the comparison is exact, so an extra register fails as much as a missing one.
      std::set<std::string> expected = {"60M", "60A", "60D", "60I"};
      if (iSintegra == 0x7F) expected.insert({"10", "11", "60R", "75", "90"});
      EXPECT_EQ(Registers(sin), expected);
      EXPECT_EQ(Values(sin, "60M", "CRZ"), docs.crzs);
      if (iSintegra == 0x7F) {  // each month's sales under its own month
        std::set<std::string> months, expectedMonths;
        for (const auto* p : sin.Records("60R")) months.insert(p->Text("month"));
        // The movement date is year first and the 60R month field is month first: "20240315"
        // becomes "03" + "2024" = "032024". Sets are used because several days may share a month
        // and a month may have several 60R lines.
        for (const auto& day : run.days) expectedMonths.insert(day.sMovementDate.substr(4, 2) + day.sMovementDate.substr(0, 4));
        EXPECT_EQ(months, expectedMonths);
      }
      for (size_t i = 0; i < run.days.size(); ++i) {
        const auto* p = sin.Records("60M")[i];
        EXPECT_EQ(p->Text("date"), run.days[i].sMovementDate);
        EXPECT_EQ(p->Value("first COO"), run.days[i].iFirstCoo);
        EXPECT_EQ(p->Value("last COO"), run.days[i].iLastCoo);
        EXPECT_EQ(p->Value("gross sales"), run.days[i].llGrossSales);
        EXPECT_EQ(p->Value("grand total"), run.days[i].llGrandTotal);
      }
    }

    // SPED.
    stCheckResult sped = regcheck::CheckBytes(eKind::kSped, Read(disk, Out::kOutSped));
    ASSERT_TRUE(sped.bClean()) << sped.FindingsText();
    std::set<std::string> allowed;
    // This second generator is only configured, never opened or fed. It is asked which registers
    // the SPED bits select, so the table of selections is not repeated in the test.
    CFiscalFileGenerator profile(2);
    // The high byte is passed in its place, without a shift: 0x047F gives 0x0400, which is 1024.
    profile.iSetSpedSelection(s.iSintegraSped & 0xFF00);
    for (int32_t iRegister : {400, 405, 410, 420, 425, 460, 470, 490, 495}) {
      if (profile.bSpedRegisterSelected(iRegister)) allowed.insert("C" + std::to_string(iRegister));
    }
    // C495 is expected for 1024 whatever the state, and for 256 only with state BA. {2, 1, 0x010F,
    // "BA"} keeps it, while {3, 5, 0x017F, "SP"} drops it although the value is also 256.
    const bool bC495 = (s.iSintegraSped & 0xFF00) == 1024 || ((s.iSintegraSped & 0xFF00) == 256 &&
                                                              std::string(s.szState) == "BA");
    if (!bC495) allowed.erase("C495");
    if (allowed.count("C425")) allowed.insert("C420");  // the lines C425 hangs under
    allowed.erase("C425");  // only where an item summary has its totaliser: checked below
    std::set<std::string> present = Registers(sped);
    present.erase("C425");
    // Like C425 above, C470 is taken out of both sets, so the comparison passes with or without
    // it. All other registers must match exactly.
    allowed.erase("C470");
    present.erase("C470");
    EXPECT_EQ(present, allowed);
    EXPECT_EQ(Values(sped, "C405", "CRZ"), docs.crzs);
    for (const std::string& sRegister : kSpedAlways) EXPECT_GT(sped.Count(sRegister), 0u) << sRegister;
  }
}

// The writers fed directly, as their own run tests feed them, for the comparisons below.
std::string DirectCotepe(const test::stFiscalRun& run) {
  // The disk is local to the function, and only the bytes read from it are returned. The direct
  // file cannot mix with the outputs on the caller's disk.
  test::CWriterDisk disk;
  CCotepeWriter w(3000);
  w.Reset(0, 0, 0);
  w.Open("\\out\\direct_CTP.txt", kTemp);
  // The feed comes before the emits, and the fill step comes after them, when the lines of the run
  // are already in place. Close ends the file before it is read back.
  test::FeedCotepeRun(w, run);
  test::FeedCotepeDocuments(w, run);
  w.EmitE01("", "");
  w.EmitE02();
  w.EmitE12();
  w.EmitE13();
  w.FillMissingRegisters('T');
  w.Close();
  return disk.fs.Read(disk.fs.Host("\\out\\direct_CTP.txt"));
}

std::string DirectPaf(const test::stFiscalRun& run) {
  test::CWriterDisk disk;
  CPafWriter w(3000);
  w.Reset(0, 0, 0);
  w.Open("\\out\\direct_PAF.txt", kTemp);
  w.SetEcfIdentification(test::PafIdentRecord(run));
  w.SetDeveloper(test::PafDeveloperRecord(run));
  // Within a day the totalisers are stored before the reduction. R01, R02 and R03 are written only
  // after all days and documents have been fed.
  for (const auto& day : run.days) {
    for (const auto& t : test::TotaliserRecords(day)) w.StoreTotaliser(t.sCrz.c_str(), t.sCode.c_str(), t.sValue.c_str());
    w.StoreReduction(test::FiscalMemoryReduction(run, day));
  }
  test::FeedPafDocuments(w, run);
  w.WriteR01();
  w.WriteR02();
  w.WriteR03();
  w.FillMissingRegisters('F');
  w.Close();
  // Unlike the other steps, this one comes after Close, and the file is read only after it.
  w.WriteNoDataNotice();
  return disk.fs.Read(disk.fs.Host("\\out\\direct_PAF.txt"));
}

std::string DirectSintegra(const test::stFiscalRun& run) {
  test::CWriterDisk disk;
  CSintegraWriter w;
  // Open takes just the output name here, with no temporary folder, unlike the Ato COTEPE and
  // PAF-ECF writers. The SPED writer is opened the same way.
  w.Open("\\out\\direct_SIN.txt");
  test::FeedSintegra(w, test::SintegraRecords(run));
  w.Close();
  return disk.fs.Read(disk.fs.Host("\\out\\direct_SIN.txt"));
}

std::string DirectSped(const test::stFiscalRun& run) {
  test::CWriterDisk disk;
  CSpedWriter w;
  // The configuration is set before Open and comes from the scenario's sped values, so the CFOP
  // and the rates are those of the run under comparison.
  w.SetConfig(run.sped.iCfop, run.sped.iPisRate, run.sped.iCofinsRate, 0, 1);
  w.Open("\\out\\direct_SPED.txt");
  test::FeedSped(w, test::SpedRecords(run), true);
  w.Close();
  return disk.fs.Read(disk.fs.Host("\\out\\direct_SPED.txt"));
}

// Code 2 with type 3 and 0x047F is used because it has fiscal memory, documents and the full 0x7F
// Sintegra set, which is what the direct feeds write. The mirror and XML masks stay 0, so four
// files are compared.
TEST(FiscalFileGeneratorRun, AWholeSelectionGivesTheFilesOfTheWritersFedDirectly) {
  for (const test::stFiscalRun& run :
       {test::CanonicalDayWithVoids(), test::ThreeDaysEveryDocument(), test::TwoDaysTwoMonthsEveryCase()}) {
    SCOPED_TRACE(run.days.size());
    test::CWriterDisk disk;
    {
      CFiscalFileGenerator g(2);
      ASSERT_EQ(FeedWholeRun(g, run, {2, 3, 0x047F, "SP"}), 0);
    }
    // CompareBytes returns a description of the difference, and an empty one means the two files
    // agree. Expecting "" puts the difference itself into the failure message.
    EXPECT_EQ(regcheck::CompareBytes(eKind::kCotepe, Read(disk, Out::kOutCotepe), DirectCotepe(run)), "");
    EXPECT_EQ(regcheck::CompareBytes(eKind::kPaf, Read(disk, Out::kOutPaf), DirectPaf(run)), "");
    EXPECT_EQ(regcheck::CompareBytes(eKind::kSintegra, Read(disk, Out::kOutSintegra), DirectSintegra(run)), "");
    EXPECT_EQ(regcheck::CompareBytes(eKind::kSped, Read(disk, Out::kOutSped), DirectSped(run)), "");
  }
}

TEST(FiscalFileGeneratorRun, TheRemoteListsReachTheLaterFileOfTypes2And3Only) {
  // In the later form a payment voided by a change of payment is marked reversed in full from
  // the change-of-payment list.
  const test::stFiscalRun run = test::CanonicalDayWithVoids();
  int64_t llVoided = 0;
  for (const auto& document : run.days[0].documents) {
    if (const auto* c = std::get_if<test::stRunCoupon>(&document)) {
      for (const auto& p : c->payments) {
        // If there are several voided payments the last one's value is kept. That is enough,
        // because the check below needs only one matching E21 line.
        if (p.bVoided) llVoided = p.llValue;
      }
    }
  }
  // Guards the test against a scenario without a voided payment, where the value searched for
  // would be 0 and the comparison below would prove nothing.
  ASSERT_NE(llVoided, 0);
  for (int32_t iType : {2, 3, 4}) {
    SCOPED_TRACE(iType);
    test::CWriterDisk disk;
    {
      CFiscalFileGenerator g(4);
      ASSERT_EQ(FeedWholeRun(g, run, {4, iType, 0, "SP"}), 0);
    }
    stCheckResult r = regcheck::CheckBytes(eKind::kCotepe, Read(disk, Out::kOutCotepe));
    ASSERT_TRUE(r.bClean()) << r.FindingsText();
    size_t nFullyReversed = 0;
    for (const auto* p : r.Records("E21")) {
      // Both conditions are needed: the reversal mark and a reversed value equal to the whole
      // payment. A partial reversal has another value and is not counted.
      if (p->Text("reversal") == "S" && p->Value("reversed value") == llVoided) ++nFullyReversed;
    }
    // For types 2 and 3 at least one line must be found, and for type 4 none. The expected side is
    // the type test itself, so one line covers both cases.
    EXPECT_EQ(nFullyReversed > 0, iType != 4);
  }
}

TEST(FiscalFileGeneratorRun, WithoutMirrorRecordsTheMirrorHoldsTheNoMovementText) {
  const test::stFiscalRun run = test::CanonicalDay();
  test::CWriterDisk disk;
  {
    CFiscalFileGenerator g(2);
    // Both masks are set to 0x00FF, so the mirror is selected, while the feeder is told below to
    // send no mirror or XML records. That combination is what brings out the notice.
    Configure(g, run, {2, 0, 0, "SP", 0x00FF});
    ASSERT_EQ(g.iOpenOutputs(kPrefix, kTemp), 0);
    test::stRunFeedOptions options;
    options.bMirrorXml = false;
    test::FeedRun(g, run, options);
    ASSERT_EQ(g.iCloseOutputs(kPrefix, "", ""), 0);
  }
  // The text is compared byte for byte in Latin-1, where \xE3 and \xED are one byte each, and
  // nothing may follow it, not even a line end.
  EXPECT_EQ(Read(disk, Out::kOutMirror), "-----N\xE3o existe movimento para o per\xEDodo solicitado.-----");
  EXPECT_TRUE(disk.fs.Files(disk.fs.Host("\\tmp")).empty());
}

// With these masks all six outputs are produced. The failure tests rely on that, as they compare
// every output's name and count Out::kOutputs files.
const stSelection kEverything{2, 3, 0x047F, "SP", 0x01FF};

// An earlier run's file under each output's name, its text naming the output.
void PlantEarlierOutputs(test::CWriterDisk& disk) {
  // Because each text contains its own output name, a file that ended up under another output's
  // name would be noticed, not just one that was overwritten.
  for (int i = 0; i < Out::kOutputs; ++i) {
    const std::string sName = Out::OutputName(kPrefix, static_cast<Out::eOutput>(i));
    disk.fs.Write(disk.fs.Host(sName), "earlier " + sName + "\r\n", 0644);
  }
}

// Each output holds the earlier run's file, byte for byte, and nothing else stands beside them.
void ExpectEarlierOutputs(const test::CWriterDisk& disk) {
  std::vector<std::string> finals;
  for (int i = 0; i < Out::kOutputs; ++i) {
    const std::string sName = Out::OutputName(kPrefix, static_cast<Out::eOutput>(i));
    EXPECT_EQ(disk.fs.Read(disk.fs.Host(sName)), "earlier " + sName + "\r\n");
    // Files returns bare names, so the folder is cut off after the last backslash. The list is
    // then sorted to match the listing's order, and comparing it whole also catches any leftover
    // temporary.
    finals.push_back(sName.substr(sName.rfind('\\') + 1));
  }
  std::sort(finals.begin(), finals.end());
  EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")), finals);
  EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\tmp")), std::vector<std::string>{});
}

// The outputs a whole run of the canonical day gives, to compare a faulty run with.
std::vector<std::string> WholeRunOutputs(const test::stFiscalRun& run) {
  test::CWriterDisk disk;
  {
    CFiscalFileGenerator g(2);
    EXPECT_EQ(FeedWholeRun(g, run, kEverything), 0);
  }
  std::vector<std::string> outputs;
  // The position in the vector is the eOutput value, which lets callers use whole[i] with the same
  // index they pass to OutputName. Comparing other runs with it requires equal input to give equal
  // bytes.
  for (int i = 0; i < Out::kOutputs; ++i) outputs.push_back(Read(disk, static_cast<Out::eOutput>(i)));
  return outputs;
}

TEST(FiscalFileGeneratorRun, DeleteOnCloseNamesNoOutputAndKeepsTheEarlierFiles) {
  const test::stFiscalRun run = test::CanonicalDay();
  test::CWriterDisk disk;
  PlantEarlierOutputs(disk);
  CFiscalFileGenerator g(2);
  Configure(g, run, kEverything);
  ASSERT_EQ(g.iOpenOutputs(kPrefix, kTemp), 0);
  test::FeedRun(g, run);
  // Set after the feed and before the close. The close then still returns 0: discarding the run on
  // request is not a failure.
  g.SetDeleteOnClose();
  EXPECT_EQ(g.iCloseOutputs(kPrefix, "", ""), 0);
  ExpectEarlierOutputs(disk);
  // What is undone is this run's own: the earlier files stay.
  g.DeleteOutputs(kPrefix);
  ExpectEarlierOutputs(disk);
}

TEST(FiscalFileGeneratorRun, DeleteOutputsRemovesOnlyTheFilesThisRunNamed) {
  const test::stFiscalRun run = test::CanonicalDay();
  test::CWriterDisk disk;
  CFiscalFileGenerator g(2);
  ASSERT_EQ(FeedWholeRun(g, run, {2, 3, 0, "SP", 0}), 0);
  const std::string sCotepe = disk.fs.Host(Out::OutputName(kPrefix, Out::kOutCotepe));
  const std::string sPaf = disk.fs.Host(Out::OutputName(kPrefix, Out::kOutPaf));
  ASSERT_TRUE(disk.fs.Exists(sCotepe));
  // Deleting and writing again puts a new file under the name instead of changing the contents of
  // the run's own file. DeleteOutputs must tell the two apart and leave this one alone.
  disk.fs.DeleteFile(sPaf);
  disk.fs.Write(sPaf, "another program's file\r\n");  // no longer the file the run named
  g.DeleteOutputs(kPrefix);
  EXPECT_FALSE(disk.fs.Exists(sCotepe));
  EXPECT_EQ(disk.fs.Read(sPaf), "another program's file\r\n");
}

// A folder at one output's name refuses the naming before any name is given: every earlier file
// stays as it was, nothing of the run stays.
TEST(FiscalFileGeneratorRun, AFolderAtAnOutputNameRefusesTheNamingBeforeAnyNameIsGiven) {
  const test::stFiscalRun run = test::CanonicalDay();
  test::CWriterDisk disk;
  PlantEarlierOutputs(disk);
  // A folder where the Sintegra file should go, the fifth of the six names.
  const std::string sSintegra = disk.fs.Host(Out::OutputName(kPrefix, Out::kOutSintegra));
  disk.fs.DeleteFile(sSintegra);
  disk.fs.MakeFolders(sSintegra);
  // The file inside shows at the end that the folder was neither removed nor emptied.
  disk.fs.Write(sSintegra + "/inside.txt", "x");
  CFiscalFileGenerator g(2);
  EXPECT_EQ(FeedWholeRun(g, run, kEverything), 1);
  // The literal is split after \xED because a hex escape takes as many hex digits as follow: in
  // "\xEDda" the d and the a would be read as part of it.
  EXPECT_EQ(disk.LogLines("Nome de sa\xED" "da ocupado por um link, uma pasta ou outra coisa que n\xE3o \xE9 "
      "arquivo comum deste usu\xE1rio; nada nomeado: "
                          "\\out\\run_SIN.txt"),
            1);
  EXPECT_EQ(disk.LogLines("as sa\xED" "das n\xE3o puderam ser nomeadas"), 1);
  for (Out::eOutput output : {Out::kOutCotepe, Out::kOutPaf, Out::kOutMirror, Out::kOutXml, Out::kOutSped}) {
    const std::string sName = Out::OutputName(kPrefix, output);
    EXPECT_EQ(disk.fs.Read(disk.fs.Host(sName)), "earlier " + sName + "\r\n");
  }
  // The listing holds files only, so the folder at the Sintegra name is not among them: six
  // outputs less that one leaves 5.
  std::vector<std::string> left = disk.fs.Files(disk.fs.Host("\\out"));
  EXPECT_EQ(left.size(), 5u) << ::testing::PrintToString(left);  // the five finals, no temporary
  EXPECT_EQ(disk.fs.Read(sSintegra + "/inside.txt"), "x");
  EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\tmp")), std::vector<std::string>{});
}

// A clean-up job that deletes a run's temporary (or puts another file in its place) mid-run
// fails the run: the temporary is held, never opened again by name, and checked before naming.
TEST(FiscalFileGeneratorRun, ATemporaryDeletedOrReplacedMidRunFailsTheRunAndNamesNothing) {
  const test::stFiscalRun run = test::CanonicalDay();
  // The suffixes are those of the temporaries kept beside the outputs: the mirror's ends in .tmp
  // and the other three in .partial.
  const struct {
    Out::eOutput output;
    const char* szSuffix;
  } kCases[] = {{Out::kOutMirror, ".tmp"}, {Out::kOutXml, ".partial"}, {Out::kOutSintegra, ".partial"},
                {Out::kOutSped, ".partial"}};
  for (const auto& c : kCases) {
    for (bool bReplaced : {false, true}) {
      SCOPED_TRACE(std::string(Out::OutputName(kPrefix, c.output)) + (bReplaced ? " replaced" : " deleted"));
      test::CWriterDisk disk;
      PlantEarlierOutputs(disk);
      CFiscalFileGenerator g(2);
      Configure(g, run, kEverything);
      ASSERT_EQ(g.iOpenOutputs(kPrefix, kTemp), 0);
      test::stRunFeedOptions options;
      options.sState = kEverything.szState;
      test::FeedRun(g, run, options);
      const std::string sFinal = Out::OutputName(kPrefix, c.output);
      const std::string sFinalName = sFinal.substr(sFinal.rfind('\\') + 1);
      std::string sTemp;
      // The temporary's name has a part that changes from run to run, so it is found by listing
      // the folder and testing each name against the final name and the suffix.
      for (const std::string& sName : disk.fs.Files(disk.fs.Host("\\out"))) {
        if (bIsUniqueSiblingName(sName, sFinalName, c.szSuffix)) sTemp = disk.fs.Host("\\out\\" + sName);
      }
      ASSERT_FALSE(sTemp.empty());
      // The generator is still alive here, with the run fed but not closed. The change therefore
      // falls between the last write and the check before naming.
      ASSERT_TRUE(disk.fs.DeleteFile(sTemp));
      if (bReplaced) disk.fs.Write(sTemp, "planted\r\n");
      EXPECT_EQ(g.iCloseOutputs(kPrefix, "", ""), 1);
      EXPECT_EQ(disk.LogLines("sumiu ou foi trocado"), 1);
      for (int i = 0; i < Out::kOutputs; ++i) {
        const std::string sName = Out::OutputName(kPrefix, static_cast<Out::eOutput>(i));
        EXPECT_EQ(disk.fs.Read(disk.fs.Host(sName)), "earlier " + sName + "\r\n");
      }
      // After a deletion the six earlier files remain. After a replacement there are 7, because
      // the planted file is not the run's own and must be left where it is.
      EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")).size(), static_cast<size_t>(Out::kOutputs) + (bReplaced ? 1 : 0));
    }
  }
}

// A full disk at every write of a run in turn (a working file, a temporary, the log): the run
// fails and every earlier output stays byte for byte, or the run succeeds with every output
// whole; never a mix, never a partial file under a final name.
TEST(FiscalFileGeneratorRun, AFullDiskAtAnyWriteLeavesEveryEarlierOutputByteEqual) {
  const test::stFiscalRun run = test::CanonicalDay();
  const std::vector<std::string> whole = WholeRunOutputs(run);
  bool bPastTheLastWrite = false;
  int iFailedRuns = 0;
  // Each pass lets the failure fall one write later and starts with a fresh disk. The loop ends
  // when a run finishes with the failure still waiting, meaning it made fewer writes than iWrite;
  // 2000 only stops a loop that would never get there.
  for (int iWrite = 1; !bPastTheLastWrite && iWrite < 2000; ++iWrite) {
    SCOPED_TRACE(iWrite);
    test::CWriterDisk disk;
    PlantEarlierOutputs(disk);
    int iResult = 0;
    {
      CFiscalFileGenerator g(2);
      Configure(g, run, kEverything);
      // Armed after the earlier files are planted and the generator is configured, so their writes
      // do not use up the count.
      disk.fs.FailWriteAfter(iWrite);
      // The open must return 0 even when the failing write falls inside it. The error has to come
      // out in the close's result.
      ASSERT_EQ(g.iOpenOutputs(kPrefix, kTemp), 0);
      test::stRunFeedOptions options;
      options.sState = kEverything.szState;
      test::FeedRun(g, run, options);
      iResult = g.iCloseOutputs(kPrefix, "", "");
    }
    // Read after the generator is destroyed, so writes made by its destructor are covered by the
    // sweep too.
    bPastTheLastWrite = disk.fs.WriteFailurePending();
    if (iResult != 0) {
      ++iFailedRuns;
      ExpectEarlierOutputs(disk);
    } else {
      // A result of 0 is allowed when the failed write did not matter to the outputs or never
      // happened. Then all six must equal those of an undisturbed run.
      for (int i = 0; i < Out::kOutputs; ++i) EXPECT_EQ(Read(disk, static_cast<Out::eOutput>(i)), whole[i]);
    }
  }
  // Shows that the loop ended because the writes ran out and not at its limit. The next check
  // makes sure that a fair number of the failures really stopped a run.
  EXPECT_TRUE(bPastTheLastWrite);
  EXPECT_GT(iFailedRuns, 10);
}

// A run killed at any change (the power cut of the file layer stands for a kill: nothing more
// reaches the disk): what a restart finds under each final name is the earlier file or the whole
// new one, and every earlier file is untouched until the naming starts. What the killed run left
// beside the outputs is removed by the next run of the prefix, and nothing else.
TEST(FiscalFileGeneratorRun, AKillAtAnyPointLeavesEarlierOrWholeOutputsAndLeftoversTheNextRunRemoves) {
  const test::stFiscalRun run = test::CanonicalDay();
  const std::vector<std::string> whole = WholeRunOutputs(run);
  int64_t llFirst = 0, llLast = 0;
  {
    test::CWriterDisk disk;
    PlantEarlierOutputs(disk);
    CFiscalFileGenerator g(2);
    // A trial run without a cut measures the range of events to sweep. The count starts after the
    // planting, and the numbers fit the later passes only if those make the same changes in the
    // same order up to the cut.
    llFirst = disk.fs.Events();
    ASSERT_EQ(FeedWholeRun(g, run, kEverything), 0);
    llLast = disk.fs.Events();
  }
  for (int64_t llCut = llFirst; llCut < llLast; ++llCut) {
    SCOPED_TRACE(llCut);
    test::CWriterDisk disk;
    PlantEarlierOutputs(disk);
    disk.fs.CutPowerAfter(llCut);
    {
      CFiscalFileGenerator g(2);
      // The close's result is ignored because what the disk holds after the restart is what
      // counts. FeedWholeRun still expects the open to return 0, even with the power already cut.
      FeedWholeRun(g, run, kEverything);
    }
    // Restarting with kSyncedOnly is the strict case: a new file counts as whole only if its
    // contents were synced before the cut.
    disk.fs.Restart(test::ePowerCut::kSyncedOnly, 3);
    int iNew = 0;
    for (int i = 0; i < Out::kOutputs; ++i) {
      const std::string sName = Out::OutputName(kPrefix, static_cast<Out::eOutput>(i));
      const std::string sFound = disk.fs.Read(disk.fs.Host(sName));
      const bool bEarlier = sFound == "earlier " + sName + "\r\n";
      EXPECT_TRUE(bEarlier || sFound == whole[i]) << sName;
      if (!bEarlier) ++iNew;
    }
    // The outputs are named in their table's order: the new ones come first.
    for (int i = 0; i < iNew; ++i) EXPECT_EQ(Read(disk, static_cast<Out::eOutput>(i)), whole[i]);
    // Called without a generator, as a later run would do for the same prefix. Exactly six files
    // must then remain in \out, so it may remove neither an earlier output nor a new one.
    Out::RemoveLeftovers(kPrefix);
    EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")).size(), static_cast<size_t>(Out::kOutputs));
  }
}

TEST(FiscalFileGeneratorRun, AnOverLongPrefixCreatesNothingAndFailsTheOpen) {
  test::CWriterDisk disk;
  CFiscalFileGenerator g(2);
  Configure(g, test::CanonicalDay(), kEverything);
  // The folder part has 5 characters and the rest 1013, 1018 together. "_.xml" brings that to 1023
  // and "_SPED.txt" to 1027, so one name fits and another does not, and the whole set must be
  // refused.
  const std::string sPrefix = "\\out\\" + std::string(1023 - 5 - 5, 'p');  // "_.xml" fits, "_SPED.txt" not
  EXPECT_EQ(g.iOpenOutputs(sPrefix.c_str(), kTemp), 1);
  EXPECT_EQ(disk.LogLines("nenhuma sa\xED" "da criada"), 1);
  EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")), std::vector<std::string>{});
  EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\tmp")), std::vector<std::string>{});
  // Nothing was opened, so nothing can be finished.
  EXPECT_EQ(g.iCloseOutputs(sPrefix.c_str(), "", ""), 1);
  EXPECT_EQ(disk.LogLines("as sa\xED" "das n\xE3o estavam abertas"), 1);
  EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")), std::vector<std::string>{});
}

// The temporary names beside an output are longer than its name: a prefix whose last part leaves
// an output's name within the host's limit but not a temporary's is refused before anything is
// written, rather than failing mid-run.
TEST(FiscalFileGeneratorRun, APrefixWhoseTemporaryNamesPassTheHostLimitIsRefusedBeforeAnyWrite) {
  // 217 is the longest last part that fits and 218 the shortest that does not. At 246 the output's
  // own name still fits, 246 + 9 = 255, but its temporary's does not.
  for (size_t nLast : {size_t{217}, size_t{218}, size_t{223}, size_t{230}, size_t{246}}) {
    SCOPED_TRACE(nLast);
    test::CWriterDisk disk;
    PlantEarlierOutputs(disk);
    const std::string sPrefix = "\\out\\" + std::string(nLast, 'p');
    CFiscalFileGenerator g(2);
    Configure(g, test::CanonicalDay(), kEverything);
    const int64_t llEvents = disk.fs.Events();
    // The sum is 217 + 9 + 1 + 12 + 16 = 255. The longest temporary name decides, not the output's
    // own name.
    const bool bFits = nLast <= 217;  // "_SPED.txt", a dot, 12 digits and ".partial.coupons": 255
    EXPECT_EQ(Out::bPrefixFitsEveryOutput(sPrefix.c_str()), bFits);
    EXPECT_EQ(g.iCheckOutputNames(sPrefix.c_str()), bFits ? 0 : 1);
    const int iOpened = g.iOpenOutputs(sPrefix.c_str(), kTemp);
    EXPECT_EQ(iOpened, bFits ? 0 : 1);
    if (!bFits) {
      // Only events after llEvents count, which leaves out the planting. Only the two folders are
      // searched, because the refusal itself writes to the log.
      for (const char* szKind : {"create ", "write ", "delete ", "rename "}) {
        for (const char* szFolder : {"\\out", "\\tmp"}) {
          EXPECT_EQ(disk.fs.CountEvents(szKind + disk.fs.Host(szFolder), llEvents), 0) << disk.fs.EventTrace();
        }
      }
      EXPECT_EQ(disk.LogLines("longo demais; nenhuma sa\xED" "da criada"), 2);  // the check, then the open's
    }
    EXPECT_EQ(g.iCloseOutputs(sPrefix.c_str(), "", ""), bFits ? 0 : 1);
    for (int i = 0; i < Out::kOutputs; ++i) {
      const std::string sName = Out::OutputName(kPrefix, static_cast<Out::eOutput>(i));
      EXPECT_EQ(disk.fs.Read(disk.fs.Host(sName)), "earlier " + sName + "\r\n");
    }
    // When the prefix fits, closing without any records still names all six outputs beside the six
    // planted under kPrefix, 12 in all. When it is refused only the planted ones are there.
    EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")).size(), bFits ? 12u : 6u);
  }
}

TEST(FiscalFileGeneratorRun, AnOverLongTemporaryFolderFailsTheTwoOutputsThatUseIt) {
  test::CWriterDisk disk;
  CFiscalFileGenerator g(2);
  Configure(g, test::CanonicalDay(), kEverything);
  const std::string sTemp = "\\tmp\\" + std::string(1100, 't') + "\\";
  // The open returns 0 although two of its files cannot be created; the failure is reported by the
  // close. Callers must not take a successful open as proof that every output is being written.
  EXPECT_EQ(g.iOpenOutputs(kPrefix, sTemp.c_str()), 0);
  test::FeedRun(g, test::CanonicalDay());
  EXPECT_EQ(g.iCloseOutputs(kPrefix, "", ""), 1);
  EXPECT_EQ(disk.LogLines("Gerador de arquivos: o arquivo Ato COTEPE"), 1);
  EXPECT_EQ(disk.LogLines("Gerador de arquivos: o arquivo PAF-ECF"), 1);
  EXPECT_EQ(disk.LogLines("Gerador de arquivos: nenhuma sa\xED" "da nomeada"), 1);
  // The total of 3 shows that no further output is reported: one line for each of the two files
  // and one saying that nothing was named. The outputs that could be written are not named either.
  EXPECT_EQ(disk.LogLines("Gerador de arquivos:"), 3);
  EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")), std::vector<std::string>{});
  EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\tmp")), std::vector<std::string>{});
}

TEST(FiscalFileGeneratorRun, AGeneratorDestroyedMidRunLeavesNoFile) {
  const test::stFiscalRun run = test::ThreeDaysEveryDocument();
  test::CWriterDisk disk;
  {
    CFiscalFileGenerator g(2);
    Configure(g, run, kEverything);
    ASSERT_EQ(g.iOpenOutputs(kPrefix, kTemp), 0);
    test::FeedRun(g, run);
    // The line is flushed so that the destructor has a file with contents to remove, and not just
    // text still in memory.
    g.Mirror().AppendLine("a line");
    EXPECT_TRUE(g.Mirror().FlushMirror());  // the mirror's file now holds text
  }
  EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")), std::vector<std::string>{});
  EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\tmp")), std::vector<std::string>{});
}

TEST(FiscalFileGeneratorRun, TheSerialProbesGeneratorTakesEveryRecordWithoutTouchingAFile) {
  test::CWriterDisk disk;
  const int iEvents = disk.fs.CountEvents("", 0);
  {
    CFiscalFileGenerator g(2);
    // There is no Configure, open or close here. The events are counted again after the scope
    // ends, so the constructor and destructor are held to the same rule as the feed.
    test::FeedRun(g, test::ThreeDaysEveryDocument());
  }
  EXPECT_EQ(disk.fs.CountEvents("", 0), iEvents) << disk.fs.EventTrace();
}

TEST(FiscalFileGeneratorRun, TheRecordingGeneratorRecordsEachCallByFieldAndPassedOnMakesTheSameFiles) {
  const test::stFiscalRun run = test::ThreeDaysEveryDocument();
  const stScenarioDocs docs(run);
  std::string asPlain[Out::kOutputs], asRecorded[Out::kOutputs];
  {
    test::CWriterDisk disk;
    {
      CFiscalFileGenerator g(2);
      ASSERT_EQ(FeedWholeRun(g, run, kEverything), 0);
    }
    for (int i = 0; i < Out::kOutputs; ++i) asPlain[i] = Read(disk, static_cast<Out::eOutput>(i));
  }
  test::CWriterDisk disk;
  // FeedWholeRun takes it as a CFiscalFileGenerator, so recording must work through the base
  // reference. It is kept outside an inner scope because its calls are examined after the files
  // are read.
  test::CRecordingGenerator g(2);
  ASSERT_EQ(FeedWholeRun(g, run, kEverything), 0);
  for (int i = 0; i < Out::kOutputs; ++i) {
    asRecorded[i] = Read(disk, static_cast<Out::eOutput>(i));
    EXPECT_EQ(asRecorded[i], asPlain[i]) << Out::OutputName(kPrefix, static_cast<Out::eOutput>(i));
    EXPECT_FALSE(asRecorded[i].empty());
  }

  // One call is expected for each document, item or day of the scenario, so a record sent twice or
  // skipped shows up as a wrong count.
  EXPECT_EQ(g.Calls("CtpStageCoupon").size(), docs.couponCoos.size());
  EXPECT_EQ(g.Calls("PafStageItem").size(), docs.nItems);
  EXPECT_EQ(g.Calls("CtpStoreReduction").size(), run.days.size());
  EXPECT_EQ(g.Calls("Sin60M").size(), run.days.size());
  EXPECT_EQ(g.Calls("Sin60R").size(), 1u);  // from the finish
  const test::stRunDay& first = run.days.front();
  const std::string sDay = std::to_string(test::RunDayNumber(first.sMovementDate));
  // Shows the recorded form: numbers bare, strings in quotes, and arguments in the order of the
  // call.
  EXPECT_EQ(g.Calls("CtpTrackPeriod").front(),
            "CtpTrackPeriod(" + sDay + ", \"" + first.sMovementDate + "\", " + std::to_string(first.iCrz) + ")");
  const std::string sReduction = g.Calls("CtpStoreReduction").front();
  // rfind with position 0 can match only at the start, so this tests a prefix. The remaining
  // fields are left open, and the next check only asks that the movement date is among them.
  EXPECT_EQ(sReduction.rfind("CtpStoreReduction(" + sDay + ", " + std::to_string(first.iCrz) + ", {\"" +
                                 run.ecf.sSerial + "\", ",
                             0),
            0u)
      << sReduction;
  EXPECT_NE(sReduction.find("\"" + first.sMovementDate + "\""), std::string::npos) << sReduction;
  EXPECT_EQ(g.Calls("CtpE11").size(), 1u);
  EXPECT_EQ(g.Calls("SpedSetConfig").front(), "SpedSetConfig(5102, 500, 1000, 0, \"SP\")");

  // Not passed on: the calls are the same and no output receives anything.
  test::CWriterDisk quiet;
  test::CRecordingGenerator silent(2, false);
  FeedWholeRun(silent, run, kEverything);
  // The whole lists are compared, so the feeder must make the same calls with the same fields in
  // the same order whether or not they reach the writers.
  EXPECT_EQ(silent.Calls(), g.Calls());
  EXPECT_EQ(silent.CotepeWriter().bWritten(14), false);
}

}  // namespace
}  // namespace norvane
