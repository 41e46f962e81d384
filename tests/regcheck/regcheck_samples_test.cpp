// The hand-made samples pass with no finding and their field views give the values typed in.
#include <gtest/gtest.h>

#include "regcheck/regcheck_samples.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using regcheck::CheckBytes;
using regcheck::eKind;
using regcheck::stCheckResult;

// A sample carries its own kind, so a call through here cannot pair the bytes of one file type
// with the rules of another.
stCheckResult Check(const samples::stSample& sample, regcheck::stOptions options = {}) {
  return CheckBytes(sample.kind, sample.Bytes(), options);
}

TEST(RegcheckSamples, EverySampleAndVariantIsClean) {
  struct {
    const char* pszName;
    samples::stSample sample;
    bool bSplit;
  } cases[] = {{"cotepe version 1", samples::Cotepe(1), false},
               {"cotepe version 2", samples::Cotepe(2), false},
               {"cotepe split file", samples::CotepeSplit(), true},
               {"paf", samples::Paf(), false},
               {"sintegra", samples::Sintegra(), false},
               {"sped", samples::Sped(), false},
               {"xml", samples::Xml(), false}};
  for (const auto& c : cases) {
    regcheck::stOptions options;
    // Set per case because the option changes which E01 is accepted: the split sample needs it,
    // while the ordinary E01 of two reductions gives two findings under it.
    options.bSplitFile = c.bSplit;
    stCheckResult result = Check(c.sample, options);
    EXPECT_TRUE(result.bClean()) << c.pszName << "\n" << result.FindingsText();
    // In the line-based kinds every line of the sample must come back as one record, so a line
    // skipped without a finding still fails here. XML records are elements, not lines, hence the
    // fixed 21, which has to move with the sample.
    EXPECT_EQ(result.records.size(), c.sample.kind == eKind::kXml ? 21u : c.sample.lines.size()) << c.pszName;
  }
}

TEST(RegcheckSamples, CotepeFieldsReadByNameInBothVersions) {
  for (int iVersion : {1, 2}) {
    stCheckResult result = Check(samples::Cotepe(iVersion));
    ASSERT_TRUE(result.bClean()) << result.FindingsText();
    EXPECT_EQ(result.iLayoutVersion, iVersion);
    EXPECT_EQ(result.Count("E22"), iVersion == 2 ? 1u : 0u);

    const auto& e01 = result.First("E01");
    EXPECT_EQ(e01.Trimmed("serial"), samples::kSerial);
    EXPECT_EQ(e01.Text("source"), "TDM");
    // The ordinary sample spans reductions 12 and 13. The E12 count of two and the CRZ values of
    // E11 and the second E12 below rest on the same pair.
    EXPECT_EQ(e01.Value("first CRZ"), 12);
    EXPECT_EQ(e01.Value("last CRZ"), 13);
    EXPECT_EQ(e01.Text("last date"), "20240211");

    // E11: CRO in columns 45 to 50, CRZ in 51 to 56.
    const auto& e11 = result.First("E11");
    EXPECT_EQ(e11.pField("CRO")->iColumn, 45);
    EXPECT_EQ(e11.Value("CRO"), 1);
    EXPECT_EQ(e11.pField("CRZ")->iColumn, 51);
    EXPECT_EQ(e11.Value("CRZ"), 13);
    EXPECT_EQ(e11.Value("COO"), 105);
    // The version-2 shift differs by register: 12 columns here (131 to 143), 3 for the E12
    // discount (101 to 104), 6 for the E14 cancel mark (123 to 129) and 6 for the E15 price
    // decimals (267 to 273). One common offset would therefore misread some of them.
    EXPECT_EQ(e11.pField("time")->iColumn, iVersion == 2 ? 143 : 131);

    auto e12 = result.Records("E12");
    ASSERT_EQ(e12.size(), 2u);
    EXPECT_EQ(e12[1]->Value("CRZ"), 13);
    // E12, R02 and C405 are all expected to give 12345 for gross sales, so Value has to yield the
    // same integer whatever notation the file kind uses for amounts.
    EXPECT_EQ(e12[0]->Value("gross sales"), 12345);
    EXPECT_EQ(e12[0]->pField("ISSQN discount")->iColumn, iVersion == 2 ? 104 : 101);

    auto e14 = result.Records("E14");
    ASSERT_EQ(e14.size(), 2u);
    EXPECT_EQ(e14[0]->Value("COO"), 101);
    EXPECT_EQ(e14[0]->Value("net total"), 1400);
    // The accented letter is the single byte 0xC3. In UTF-8 it would take two bytes, and in a
    // fixed-column record that would push the later fields one column to the right.
    EXPECT_EQ(e14[0]->Trimmed("buyer name"), "JO\xC3O DA SILVA");
    EXPECT_EQ(e14[0]->pField("cancel")->iColumn, iVersion == 2 ? 129 : 123);
    EXPECT_EQ(e14[1]->Text("cancel"), "S");
    EXPECT_EQ(e14[1]->Trimmed("extended text 2"), "SEGUNDO TEXTO");
    // The E14 line grows by 50 characters between the versions, from 835 to 885, while its cancel
    // mark moves by only 6, so the rest of the growth lies behind that field.
    EXPECT_EQ(e14[1]->sLine.size(), iVersion == 2 ? 885u : 835u);

    auto e15 = result.Records("E15");
    EXPECT_EQ(e15[1]->Text("cancel"), "P");
    EXPECT_EQ(e15[1]->Value("cancelled quantity"), 500);
    EXPECT_EQ(e15[1]->pField("price decimals")->iColumn, iVersion == 2 ? 273 : 267);
    EXPECT_EQ(result.Records("E21")[1]->Value("reversed value"), 100);
    EXPECT_EQ(result.First("E16").Text("denomination"), "LX");
  }
}

// Departures accepted on purpose: a version-2 file with the 65-character E09 and without E22.
TEST(RegcheckSamples, Version2WithEarlierE09AndNoE22IsAccepted) {
  samples::stSample sample = samples::Cotepe(2);
  sample.lines[sample.Find("E09")] = samples::Cotepe(1).lines[samples::Cotepe(1).Find("E09")];
  // Drops E22, which works only while E22 is the last line of the version-2 sample. A register
  // added after it would be removed instead.
  sample.lines.pop_back();
  stCheckResult result = Check(sample);
  EXPECT_TRUE(result.bClean()) << result.FindingsText();
  // The length shows that the earlier form really reached the checker, and the indicator below
  // that it was read by the shorter layout.
  EXPECT_EQ(result.First("E09").sLine.size(), 65u);
  EXPECT_EQ(result.First("E09").Text("indicator"), "1");

  // The extended E09 stays a version-2 form.
  samples::stSample early = samples::Cotepe(1);
  early.lines[early.Find("E09")] = samples::Cotepe(2).lines[samples::Cotepe(2).Find("E09")];
  EXPECT_FALSE(Check(early).bClean());
}

TEST(RegcheckSamples, SplitFileNamesOneReduction) {
  regcheck::stOptions options;
  options.bSplitFile = true;
  stCheckResult result = Check(samples::CotepeSplit(), options);
  ASSERT_TRUE(result.bClean()) << result.FindingsText();
  EXPECT_EQ(result.First("E01").Value("first CRZ"), 12);
  // First and last CRZ are both 12: a split file covers a single reduction, where the ordinary
  // sample names 12 and 13.
  EXPECT_EQ(result.First("E01").Value("last CRZ"), 12);
  EXPECT_EQ(result.First("E13").Value("value"), 0);

  // The ordinary E01 of two reductions is not a split file's.
  stCheckResult whole = Check(samples::Cotepe(1), options);
  // The count is exact, so an additional complaint about the same bytes fails the test just as a
  // missing one does.
  EXPECT_EQ(whole.findings.size(), 2u) << whole.FindingsText();
}

TEST(RegcheckSamples, PafFieldsAndTheNoDataNotice) {
  stCheckResult result = Check(samples::Paf());
  ASSERT_TRUE(result.bClean()) << result.FindingsText();
  // The literal is split because a hexadecimal escape takes every hex digit that follows: without
  // the break the C of CIL would be read as part of the escape.
  EXPECT_EQ(result.First("R01").Trimmed("PAF name"), "CAIXA F\xC1" "CIL");
  EXPECT_EQ(result.First("R01").Text("last date"), "20240211");
  auto r02 = result.Records("R02");
  EXPECT_EQ(r02[0]->Value("gross sales"), 12345);
  // A reduction known only from the detail tape: blank counters.
  EXPECT_EQ(r02[1]->Trimmed("COO"), "");
  EXPECT_EQ(r02[1]->Value("CRZ"), 13);
  EXPECT_EQ(result.Records("R05")[1]->Text("production"), "P");
  EXPECT_EQ(result.First("R06").Text("denomination"), "RG");

  stCheckResult notice = CheckBytes(eKind::kPaf, samples::kPafNoData);
  EXPECT_TRUE(notice.bClean()) << notice.FindingsText();
  // The notice is clean and has no records, so this flag is what tells a file that declares no
  // data from one in which nothing was recognised.
  EXPECT_TRUE(notice.bNoDataNotice);
  EXPECT_TRUE(notice.records.empty());
}

TEST(RegcheckSamples, SintegraAndSpedFields) {
  stCheckResult sintegra = Check(samples::Sintegra());
  ASSERT_TRUE(sintegra.bClean()) << sintegra.FindingsText();
  EXPECT_EQ(sintegra.First("60M").Value("CRZ"), 12);
  EXPECT_EQ(sintegra.First("60D").Trimmed("serial"), samples::kSerial);
  EXPECT_EQ(sintegra.Records("60R")[1]->Trimmed("code"), "2");
  EXPECT_EQ(sintegra.First("90").Value("count 99"), 13);

  stCheckResult sped = Check(samples::Sped());
  ASSERT_TRUE(sped.bClean()) << sped.FindingsText();
  EXPECT_EQ(sped.First("C405").Value("gross sales"), 12345);
  EXPECT_EQ(sped.First("C405").Text("grand total"), "12345678,90");
  auto c460 = sped.Records("C460");
  ASSERT_EQ(c460.size(), 3u);
  EXPECT_EQ(c460[0]->Value("total"), 1400);
  EXPECT_EQ(c460[1]->Text("situation"), "02");
  // Read as text on purpose: this coupon's total has to be an empty field, which a comparison with
  // the number zero would not prove.
  EXPECT_EQ(c460[1]->Text("total"), "");
  EXPECT_EQ(sped.Records("C470")[1]->Value("cancelled quantity"), 500);
  EXPECT_EQ(sped.Count("C495"), 2u);
}

TEST(RegcheckSamples, XmlRecordsHoldTheBytesWritten) {
  stCheckResult result = Check(samples::Xml());
  ASSERT_TRUE(result.bClean()) << result.FindingsText();
  auto coupons = result.Records("cupomFiscal");
  ASSERT_EQ(coupons.size(), 2u);
  EXPECT_EQ(coupons[0]->Text("coo"), "101");
  EXPECT_EQ(coupons[0]->iLine, 2);
  EXPECT_EQ(coupons[1]->Text("cancelado"), "true");
  // XML text cannot hold a bare ampersand, so matching one here means that Text returns the
  // resolved value and not the markup. The angle brackets in the promotional message below test
  // the same.
  EXPECT_EQ(result.First("estabelecimento").Text("razaoSocial"), "SILVA & FILHOS LTDA");
  auto items = result.Records("item");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1]->Text("descricao"), "FEIJ\xC3O \"PRETO\"");  // one byte 0xC3, as written
  EXPECT_EQ(items[1]->Value("valorLiquido"), 500);
  EXPECT_EQ(result.First("desconto").Text("tipo"), "%");
  const auto& promo = result.First("mensagemPromocional");
  EXPECT_EQ(promo.Text("line 1"), "VOLTE SEMPRE");
  EXPECT_EQ(promo.Text("line 2"), "PROMO\xC7\xC3O <CAF\xC9> 2 POR 1");
  EXPECT_EQ(result.First("pagamentos").Value("troco"), 600);
}

}  // namespace
}  // namespace norvane::test
