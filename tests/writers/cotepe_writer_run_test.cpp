// A whole run of the Ato COTEPE writer fed from the fiscal-run scenario the way the fiscal-memory
// readers and the detail-tape parsers will feed it, read back field by field through the checker.
#include <gtest/gtest.h>

#include <cinttypes>
#include <string>
#include <vector>

#include "support/fiscal_run_scenario.h"
#include "support/regcheck/regcheck.h"
#include "support/regulatory_records_builder.h"
#include "writers/cotepe_writer.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace {

using regcheck::eKind;
using test::eRecordSource;

const char kOut[] = "\\out\\run_CTP.txt";

std::string Digits(int64_t llValue, int iWidth) {
  char sz[32];
  snprintf(sz, sizeof sz, "%0*" PRId64, iWidth, llValue);
  return sz;
}

// Feeds the writer as a run of type 3 does: the fiscal memory, then the detail tape.
void Feed(CCotepeWriter& w, const test::stFiscalRun& run) {
  const test::stRunEcf& ecf = run.ecf;
  uint8_t bLetter = test::LetterCode(ecf);
  const char* szSerial = ecf.sSerial.c_str();
  const char* szModel = ecf.sModel.c_str();
  w.SetUserNumber(ecf.sUserNumber.c_str());
  w.SetEcfIdentification(test::IdentRecord(run, eRecordSource::kFiscalMemory));
  stCtpTaxpayerRecord taxpayer = test::TaxpayerRecord(run);
  w.WriteE04(szSerial, bLetter, szModel, ecf.sUserNumber.c_str(), ecf.sRegistrationDate.c_str(),
             ecf.sRegistrationTime.c_str(), ecf.sCnpj.c_str(), ("      " + ecf.sIe).c_str(),
             taxpayer.szCro, taxpayer.szGrandTotal);
  w.WriteE06(szSerial, bLetter, szModel, ecf.sCnpj.c_str(), ecf.sRegistrationDate.c_str(),
             ecf.sRegistrationTime.c_str(), "R$");
  w.WriteE07(szSerial, bLetter, szModel, ecf.sBasicSoftwareVersion.c_str(),
             ecf.sInstallationDate.c_str());
  if (w.bIsExtendedLayout()) {
    w.WriteE09Ext(szSerial, bLetter, szModel, "000001", ecf.sInstallationDate.c_str(),
                  ecf.sInstallationTime.c_str(), 'A', ' ', "0000", "000000000");
  } else {
    w.WriteE09(szSerial, bLetter, szModel, "000001", ecf.sInstallationDate.c_str(),
               ecf.sInstallationTime.c_str(), 'A');
  }
  for (const auto& day : run.days) {
    w.WriteE10(szSerial, bLetter, szModel, "000001", day.sMovementDate.c_str(),
               std::to_string(day.iFirstCoo).c_str(), std::to_string(day.iLastCoo).c_str(),
               ecf.sCnpj.c_str());
    w.StoreReduction(test::FiscalMemoryReduction(run, day));
    for (const auto& t : test::TotaliserRecords(day)) {
      w.StoreTotaliser(t.sCrz.c_str(), t.sCode.c_str(), t.sValue.c_str());
    }
    w.TrackPeriod(day.sMovementDate.c_str(), day.iCrz);
  }
  w.WriteE11(test::CountersRecord(run));
  w.ResetPeriod(0);
  w.SetEcfIdentification(test::IdentRecord(run, eRecordSource::kDetailTape));
  for (const auto& day : run.days) {
    w.StoreReduction(test::DetailTapeReduction(day));
    w.TrackPeriod(day.sMovementDate.c_str(), day.iCrz);
  }
  w.SetTaxpayer(taxpayer);
}

TEST(CotepeWriterRun, AFedRunPassesTheCheckerAndHoldsTheScenarioFieldByField) {
  struct {
    int32_t iCapacity;
    bool bLaterFlag;
    int iVersion;
  } modes[] = {{3000, false, 1}, {3650, false, 2}, {3000, true, 2}};
  for (const test::stFiscalRun& run : {test::CanonicalDay(), test::TwoDaysTwoMonths()}) {
    for (const auto& m : modes) {
      SCOPED_TRACE(testing::Message() << "capacity " << m.iCapacity << " later " << m.bLaterFlag
                                      << " days " << run.days.size());
      test::CWriterDisk disk;
      CCotepeWriter w(m.iCapacity);
      w.Reset(0, 0, 0);
      w.SetExtendedLayout(m.bLaterFlag);
      w.Open(kOut, "\\tmp\\");
      Feed(w, run);
      w.EmitE01("", "");
      w.EmitE02();
      w.EmitE12();
      w.EmitE13();
      w.Close();
      ASSERT_FALSE(w.Status().bFailed()) << w.Status().FirstFailure();
      EXPECT_TRUE(disk.fs.Files(disk.fs.Host("\\tmp")).empty());

      auto r = regcheck::CheckBytes(eKind::kCotepe, disk.fs.Read(disk.fs.Host(kOut)));
      ASSERT_TRUE(r.bClean()) << r.FindingsText();
      EXPECT_EQ(r.iLayoutVersion, m.iVersion);
      EXPECT_EQ(r.Count("E22"), 0u);

      const auto& e01 = r.First("E01");
      EXPECT_EQ(e01.Trimmed("serial"), run.ecf.sSerial);
      EXPECT_EQ(e01.Text("source"), "TDM");
      EXPECT_EQ(e01.Value("first CRZ"), run.days.front().iCrz);
      EXPECT_EQ(e01.Value("last CRZ"), run.days.back().iCrz);
      EXPECT_EQ(e01.Text("first date"), run.days.front().sMovementDate);
      EXPECT_EQ(e01.Text("last date"), run.days.back().sMovementDate);
      EXPECT_EQ(e01.Trimmed("basic-software version"), "01.02.03");

      const auto& e02 = r.First("E02");
      EXPECT_EQ(e02.Text("CNPJ"), run.ecf.sCnpj);
      EXPECT_EQ(e02.Trimmed("IE"), run.ecf.sIe);
      EXPECT_EQ(e02.Trimmed("name"), run.ecf.sCompanyName);
      EXPECT_EQ(e02.Trimmed("address"), run.ecf.sAddress);
      EXPECT_EQ(e02.Value("grand total"), run.ecf.llGrandTotal);
      EXPECT_EQ(e02.Text("user number"), run.ecf.sUserNumber);

      const auto& e04 = r.First("E04");
      EXPECT_EQ(e04.Trimmed("IE"), run.ecf.sIe);

      const test::stRunDay& last = run.days.back();
      const auto& e11 = r.First("E11");
      EXPECT_EQ(e11.Value("CRO"), last.iCro);
      EXPECT_EQ(e11.Value("CRZ"), last.iCrz);
      EXPECT_EQ(e11.Value("COO"), last.iLastCoo);
      int64_t llLastCcf = 0, llLastGrg = 0;
      for (const auto& day : run.days) {
        for (const auto& document : day.documents) {
          if (const auto* p = std::get_if<test::stRunCoupon>(&document)) llLastCcf = p->iCcf;
          if (const auto* p = std::get_if<test::stRunOtherDocument>(&document); p && p->iGrg) {
            llLastGrg = p->iGrg;
          }
        }
      }
      EXPECT_EQ(e11.Value("CCF"), llLastCcf);
      EXPECT_EQ(e11.Value("GRG"), llLastGrg);
      EXPECT_EQ(e11.Value("grand total"), last.llGrandTotal);
      EXPECT_EQ(e11.Text("date"), last.sMovementDate);

      auto e12 = r.Records("E12");
      ASSERT_EQ(e12.size(), run.days.size());
      std::vector<std::string> e13Expected, e13Found;
      for (size_t i = 0; i < run.days.size(); ++i) {
        const test::stRunDay& day = run.days[i];
        EXPECT_EQ(e12[i]->Value("CRZ"), day.iCrz);
        EXPECT_EQ(e12[i]->Value("COO"), day.iLastCoo);
        EXPECT_EQ(e12[i]->Value("CRO"), day.iCro);
        EXPECT_EQ(e12[i]->Text("movement date"), day.sMovementDate);
        EXPECT_EQ(e12[i]->Value("gross sales"), day.llGrossSales);
        EXPECT_EQ(e12[i]->Text("ISSQN discount"), "N");
        for (const auto& t : day.totalisers) {
          e13Expected.push_back(Digits(day.iCrz, 6) + " " + t.sName + " " + Digits(t.llValue, 13));
        }
      }
      for (const auto* p : r.Records("E13")) {
        e13Found.push_back(p->Text("CRZ") + " " + p->Trimmed("totaliser") + " " + p->Text("value"));
      }
      EXPECT_EQ(e13Found, e13Expected);
    }
  }
}

}  // namespace
}  // namespace norvane
