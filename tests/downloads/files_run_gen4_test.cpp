// KORVA_Obter_Dados_Arquivos_MF_MFD over the generation 4 pair of the simulated printer's two
// days (the builder's detail tape with its documents, the fiscal memory of its reductions):
// every output through the checker, its fields against the builders' ledgers, no E11 register.
#include <string>
#include <vector>

#include "downloads/generation_run_fixture.h"
#include "norvane.h"
#include "sim/sim_printer_days.h"
#include "support/mfd4_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Out = CFiscalFileGenerator;
using regcheck::eKind;
using regcheck::stCheckResult;
using regcheck::stRecord;

class FilesRunGen4Test : public GenerationRunTest {
 protected:
  void SetUp() override {
    GenerationRunTest::SetUp();
    m_days = SimPrinterDays4();
    WriteFile(kMfDumpPath, m_days.sMfDump);
    WriteFile(kMfdDumpPath, m_days.sRangeTape);
  }
  int Run(const char* szStart, const char* szEnd, int iRangeType, int iMirror, int iCotepe, int iSin,
          const char* szPrefix = kRunPrefix) {
    App().SetStatusAll({});
    return KORVA_Obter_Dados_Arquivos_MF_MFD(szStart, szEnd, iRangeType, iMirror, iCotepe, iSin, szPrefix,
                                             kMfDumpPath, kMfdDumpPath);
  }
  const CMfd4DumpBuilder& Tape() const { return *m_days.pTape4; }
  std::vector<const stMfd4LedgerRecord*> Records(int iTemplate) const {
    std::vector<const stMfd4LedgerRecord*> v;
    for (const stMfd4LedgerRecord& r : Tape().Ledger().records) {
      if (r.iTemplate == iTemplate && !r.bInsideDocument) v.push_back(&r);
    }
    return v;
  }
  // The coupons (day openings on their coupon path among them) in the order written.
  std::vector<const stMfd4LedgerRecord*> Coupons() const {
    std::vector<const stMfd4LedgerRecord*> v;
    for (const stMfd4LedgerRecord& r : Tape().Ledger().records) {
      if (r.coupon) v.push_back(&r);
    }
    return v;
  }
  // The mirror the generation 4 parser writes of the same dump on its own.
  std::string ParserMirror(int iStart, int iEnd) {
    const char* szPrefix = "\\out\\reference";
    Out g(4);
    g.iSetRange(iStart, iEnd, kRangeDates);
    g.iSetMirrorMask(0xFF);
    EXPECT_EQ(g.iOpenOutputs(szPrefix, "\\out\\"), 0);
    EXPECT_EQ(CMfdReader4::iRun(&g, kMfdDumpPath, 1), 0);
    EXPECT_EQ(g.iCloseOutputs(szPrefix, "", ""), 0);
    const std::string sMirror = Output(Out::kOutMirror, szPrefix);
    Env()->DeleteFile(m_env.Host("\\out\\reference_ESP.txt"));
    return sMirror;
  }

  stSimPrinterDays m_days;
};

TEST_F(FilesRunGen4Test, TwoDaysGiveEveryFileCheckedAndEqualToTheLedgers) {
  ASSERT_EQ(Run("04032024", "05032024", kRangeDates, kEveryMirrorAndXml, 8 + 3, kEverySintegraAndSped), 0)
      << App().LastStatus().iParamError;
  const auto zs = Records(3);
  ASSERT_EQ(zs.size(), 2u);

  const stCheckResult ctp = Checked(Out::kOutCotepe, eKind::kCotepe);
  EXPECT_EQ(ctp.First("E01").Trimmed("serial"), m_days.sSerial);
  EXPECT_EQ(ctp.First("E01").Trimmed("model"), m_days.sModel);
  // No E11 from the run for generation 4: the fill line without a date stands for it.
  ASSERT_EQ(ctp.Records("E11").size(), 1u);
  EXPECT_EQ(ctp.First("E11").Trimmed("date"), "");
  // The fiscal memory's reductions, under the Z's CRZ and COO.
  const auto e12 = ctp.Records("E12");
  ASSERT_EQ(e12.size(), zs.size());
  for (size_t i = 0; i < zs.size(); ++i) {
    SCOPED_TRACE("Z " + std::to_string(i + 1));
    EXPECT_EQ(e12[i]->Value("CRZ"), zs[i]->iCrz - 1);
    EXPECT_EQ(e12[i]->Value("COO"), zs[i]->iCoo);
  }
  const auto coupons = Coupons();
  EXPECT_EQ(ctp.Records("E14").size(), coupons.size());
  const stCheckResult paf = Checked(Out::kOutPaf, eKind::kPaf);
  EXPECT_EQ(paf.Records("R04").size(), coupons.size());
  const auto r04 = paf.Records("R04");
  for (size_t i = 0; i < std::min(r04.size(), coupons.size()); ++i) {
    SCOPED_TRACE("coupon " + std::to_string(coupons[i]->iCoo));
    EXPECT_EQ(r04[i]->Value("COO"), coupons[i]->iCoo);
  }

  // Each day's Z in Sintegra and SPED: its counters, gross sales and grand total.
  const stCheckResult sin = Checked(Out::kOutSintegra, eKind::kSintegra);
  const stCheckResult sped = Checked(Out::kOutSped, eKind::kSped);
  const auto masters = sin.Records("60M");
  const auto c405 = sped.Records("C405");
  ASSERT_EQ(masters.size(), zs.size());
  ASSERT_EQ(c405.size(), zs.size());
  for (size_t i = 0; i < zs.size(); ++i) {
    const stMfd4LedgerRecord& z = *zs[i];
    SCOPED_TRACE("Z of CRZ " + std::to_string(z.iCrz - 1));
    ASSERT_TRUE(z.reportTotals.has_value());
    EXPECT_EQ(masters[i]->Text("date"), Ymd(z.iMovementDay));
    EXPECT_EQ(masters[i]->Value("first COO"), z.counters.iFirstCoo);
    EXPECT_EQ(masters[i]->Value("last COO"), z.iCoo);
    EXPECT_EQ(masters[i]->Value("CRZ"), z.iCrz - 1);
    EXPECT_EQ(masters[i]->Value("gross sales"), z.reportTotals->day[0]);
    EXPECT_EQ(masters[i]->Value("grand total"), z.reportTotals->llGt);
    EXPECT_EQ(c405[i]->Value("COO"), z.iCoo);
    EXPECT_EQ(c405[i]->Value("gross sales"), z.reportTotals->day[0]);
  }
  Checked(Out::kOutXml, eKind::kXml);
  EXPECT_EQ(Output(Out::kOutMirror), ParserMirror(m_days.iFirstDay, m_days.iFirstDay + 1));
}

// E11 is dated only by a dump name that ends in a real stamp; every other name leaves the
// blanks, and the checker accepts the file either way.
TEST_F(FilesRunGen4Test, E11TakesTheDateAndTimeOnlyOfADumpNamedWithAValidStamp) {
  const struct {
    const char* szMfDump;
    const char* szDate;
    const char* szTime;
  } kCases[] = {
      {"\\dumps\\KO000001_20240305_183012.MF", "20240305", "183012"},
      {"\\dumps\\caixa_principal01\\mf.bin", "", ""},
      {"\\dumps\\KO000001_20240305_183012.mf", "", ""},
      {"\\dumps\\KO000001_20240230_183012.MF", "", ""},
      {"\\dumps\\KO000001_20240305_253012.MF", "", ""},
      {"\\dumps\\KO000001_2024-3-5_183012.MF", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.szMfDump);
    WriteFile(c.szMfDump, m_days.sMfDump);
    App().SetStatusAll({});
    ASSERT_EQ(KORVA_Obter_Dados_Arquivos_MF_MFD("04032024", "05032024", kRangeDates, 0, 8 + 3, 0, kRunPrefix,
                                                c.szMfDump, kMfdDumpPath),
              0)
        << App().LastStatus().iParamError;
    const stCheckResult ctp = Checked(Out::kOutCotepe, eKind::kCotepe);
    ASSERT_EQ(ctp.Records("E11").size(), 1u);
    EXPECT_EQ(ctp.First("E11").Text("date"), c.szDate[0] == 0 ? std::string(8, ' ') : c.szDate);
    EXPECT_EQ(ctp.First("E11").Text("time"), c.szTime[0] == 0 ? std::string(6, ' ') : c.szTime);
  }
}

}  // namespace
}  // namespace norvane::test
