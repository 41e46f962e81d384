// One tax for one item in every file: a damaged rate above 99,99 % gives the same tax, worked out
// at 99,99 %, in Sintegra's 60I and 60D and in SPED's C490, in every generation; a rate letter
// that no programmed rate entry carries (or that comes before any rate table) is no tax at all,
// in every register of every generation.
#include <string>
#include <vector>

#include "mfd/mfd4_files_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class MfdItemTaxFilesTest : public Mfd4FilesTest {
 protected:
  // One day: a coupon selling 1,000 units at 3,00 on rate letter cLetter, the table holding 'a'
  // of iRateA hundredths, 'b' and 'C', and the Z. bTableFirst false: a generation 4 dump that
  // knows the table only from its Z (it starts after its configuration).
  static Bytes OneItemDay(int iGeneration, int iRateA, char cLetter = 'a', bool bTableFirst = true) {
    if (iGeneration == 4) {
      CMfd4DumpBuilder b;
      b.Config().rates = {{'a', static_cast<uint16_t>(iRateA)}, {'b', 1200}, {'C', 500}};
      auto t = [](int iSeconds) { return stMfd4Stamp{kFilesDay, iSeconds}; };
      b.Header('4');
      b.EcfIdentification({kFilesDay, 100}).UserIdentification({kFilesDay, 110});
      b.SetMovementDay(kFilesDay);
      if (bTableFirst) b.ConfigurationEvent();  // the rate table
      b.DayOpening(t(28800)).Item(Mfd4Sold("1001", 1000, 300, cLetter)).Payment(1, 300).EndCupom(t(28810));
      b.ReductionZ(t(33000), t(33010));
      return b.EndKO().Data();
    }
    CMfdDumpBuilder b(iGeneration == 3 ? eMfdGeneration::Gen3 : eMfdGeneration::Default);
    b.Config().rates = {{'a', iRateA}, {'b', 1200}, {'C', 500}};
    OpenDump(b);
    b.DayOpening(At(28800), At(28801));
    stMfdItem item;
    item.sCode = "1001";
    item.sTax = std::string("T") + cLetter;
    item.llQuantity = 1000;
    item.llUnitPrice = 300;
    b.BeginCupom(At(29000)).Item(item).Payment(1, 300).EndCupom(At(29100));
    b.ReducaoZ(At(33000), At(33010));
    CloseDump(b);
    return b.Data();
  }
};

TEST_F(MfdItemTaxFilesTest, ARateAboveTheCodesLimitGivesOneTaxInSintegraAndSped) {
  struct stCase {
    int iRate;
    const char* szCode;
    int64_t llIcms;  // 3,00 at the rate the code carries, truncated
  };
  // 3,00 x 99,99 % = 2,9997; 3,00 x 18 % = 0,54.
  const stCase kCases[] = {{12345, "9999", 299}, {10000, "9999", 299}, {1800, "1800", 54}};
  for (int iGeneration : {2, 3, 4}) {
    for (const stCase& c : kCases) {
      SCOPED_TRACE("generation " + std::to_string(iGeneration) + ", rate " + std::to_string(c.iRate));
      stFilesSelection selection;
      ASSERT_EQ(Run(iGeneration, OneItemDay(iGeneration, c.iRate), selection), 0);
      ASSERT_EQ(m_status.eResult, eMfdRunResult::kCompleted);
      const stCheckResult ctp = Check(Out::kOutCotepe);
      ASSERT_EQ(ctp.Count("E15"), 1u);
      EXPECT_EQ(ctp.First("E15").Trimmed("totaliser"), std::string("01T") + c.szCode);
      const stCheckResult sin = Check(Out::kOutSintegra);
      ASSERT_EQ(sin.Count("60I"), 1u) << Read(Out::kOutSintegra);
      EXPECT_EQ(sin.First("60I").Trimmed("tax code"), c.szCode);
      EXPECT_EQ(sin.First("60I").Value("base"), 300);
      EXPECT_EQ(sin.First("60I").Value("ICMS"), c.llIcms);
      ASSERT_EQ(sin.Count("60D"), 1u) << Read(Out::kOutSintegra);
      EXPECT_EQ(sin.First("60D").Value("ICMS"), c.llIcms);
      const stCheckResult sped = Check(Out::kOutSped);
      bool bTaxed = false;
      for (const stRecord* p : sped.Records("C490")) {
        if (p->Text("CST") != "000") continue;
        bTaxed = true;
        EXPECT_EQ(p->Value("rate"), std::stoi(c.szCode)) << p->sLine;
        EXPECT_EQ(p->Value("ICMS base"), 300) << p->sLine;
        EXPECT_EQ(p->Value("ICMS"), c.llIcms) << p->sLine;
      }
      EXPECT_TRUE(bTaxed) << Read(Out::kOutSped);
    }
  }
}

// Rate 'q' is in no entry of the table (a, b and C): the item has the blank code in E15 and R05,
// no tax code, base or ICMS in 60I and 60D, an untaxed C490, and the log names it; the next
// item, on a programmed rate, keeps its tax.
TEST_F(MfdItemTaxFilesTest, ARateLetterNoEntryCarriesIsNoTaxInAnyRegister) {
  CMfd4DumpBuilder b;
  auto t = [](int iSeconds) { return stMfd4Stamp{kFilesDay, iSeconds}; };
  b.Header('4');
  b.EcfIdentification({kFilesDay, 100}).UserIdentification({kFilesDay, 110});
  b.SetMovementDay(kFilesDay);
  b.ConfigurationEvent();  // the rate table: a, b and C
  b.DayOpening(t(28800)).Item(Mfd4Sold("7001", 1000, 1000, 'q')).Item(Mfd4Sold("7002", 1000, 500, 'a'));
  b.Payment(1, 1500).EndCupom(t(28810));
  b.ReductionZ(t(33000), t(33010));
  stFilesSelection selection;
  ASSERT_EQ(Run(4, b.EndKO().Data(), selection), 0);
  ASSERT_EQ(m_status.eResult, eMfdRunResult::kCompleted);
  EXPECT_NE(LogText().find("item 1 sem al\xEDquota conhecida"), std::string::npos) << LogText();
  EXPECT_EQ(LogText().find("item 2 sem al\xEDquota conhecida"), std::string::npos) << LogText();

  const stCheckResult ctp = Check(Out::kOutCotepe);
  ASSERT_EQ(ctp.Count("E15"), 2u);
  EXPECT_EQ(ctp.Records("E15")[0]->Trimmed("totaliser"), "");
  EXPECT_EQ(ctp.Records("E15")[1]->Trimmed("totaliser"), "01T1800");
  const stCheckResult paf = Check(Out::kOutPaf);
  ASSERT_EQ(paf.Count("R05"), 2u);
  EXPECT_EQ(paf.Records("R05")[0]->Trimmed("totaliser"), "");
  EXPECT_EQ(paf.Records("R05")[1]->Trimmed("totaliser"), "01T1800");

  const stCheckResult sin = Check(Out::kOutSintegra);
  for (const char* szRegister : {"60I", "60D"}) {
    SCOPED_TRACE(szRegister);
    bool bUnknown = false, bTaxed = false;
    for (const stRecord* p : sin.Records(szRegister)) {
      if (p->Trimmed("code") == "7001") {
        bUnknown = true;
        EXPECT_EQ(p->Trimmed("tax code"), "") << p->sLine;
        EXPECT_EQ(p->Value("base"), 0) << p->sLine;
        EXPECT_EQ(p->Value("ICMS"), 0) << p->sLine;
      } else if (p->Trimmed("code") == "7002") {
        bTaxed = true;
        EXPECT_EQ(p->Trimmed("tax code"), "1800") << p->sLine;
        EXPECT_EQ(p->Value("base"), 500) << p->sLine;
        EXPECT_EQ(p->Value("ICMS"), 90) << p->sLine;
      }
    }
    EXPECT_TRUE(bUnknown && bTaxed) << Read(Out::kOutSintegra);
  }

  const stCheckResult sped = Check(Out::kOutSped);
  int64_t llTaxedValue = 0, llUntaxedValue = 0;
  for (const stRecord* p : sped.Records("C490")) {
    if (p->Value("rate") == 0) {
      EXPECT_NE(p->Text("CST"), "000") << p->sLine;  // never taxed at a rate of 0
      EXPECT_EQ(p->Value("ICMS"), 0) << p->sLine;
      llUntaxedValue += p->Value("value");
    } else {
      EXPECT_EQ(p->Text("CST"), "000") << p->sLine;
      EXPECT_EQ(p->Value("rate"), 1800) << p->sLine;
      EXPECT_EQ(p->Value("ICMS"), 90) << p->sLine;
      llTaxedValue += p->Value("value");
    }
  }
  EXPECT_EQ(llUntaxedValue, 1000) << Read(Out::kOutSped);
  EXPECT_EQ(llTaxedValue, 500) << Read(Out::kOutSped);
}

// The same item through the four files, in every generation: the Ato COTEPE E15 and PAF-ECF R05
// totaliser, the mirror's item line, Sintegra's 60I and SPED's C490 state one tax, whatever the
// rate table says of the item's letter.
TEST_F(MfdItemTaxFilesTest, AnItemStatesOneTaxInEveryFile) {
  struct stCase {
    const char* szName;
    int iRateA;
    char cLetter;
    bool bTableFirst;
    const char* szTotaliser;  // E15 and R05; "" for no tax
    int32_t iRate;            // 60I tax code, C490 rate
    int64_t llIcms;
  };
  const stCase kCases[] = {
      {"a programmed rate", 1800, 'a', true, "01T1800", 1800, 54},
      {"a damaged rate", 12345, 'a', true, "01T9999", 9999, 299},
      {"a letter no entry carries", 1800, 'q', true, "", 0, 0},
      {"a letter before any table (generation 4)", 1800, 'a', false, "", 0, 0},
  };
  for (int iGeneration : {2, 3, 4}) {
    for (const stCase& c : kCases) {
      if (!c.bTableFirst && iGeneration != 4) continue;  // the other generations open with their table
      SCOPED_TRACE("generation " + std::to_string(iGeneration) + ", " + c.szName);
      const bool bTaxed = c.szTotaliser[0] != '\0';
      const size_t nLogBefore = LogText().size();
      ASSERT_EQ(Run(iGeneration, OneItemDay(iGeneration, c.iRateA, c.cLetter, c.bTableFirst)), 0);
      ASSERT_EQ(m_status.eResult, eMfdRunResult::kCompleted);
      EXPECT_EQ(LogText().find("item 1 sem al\xEDquota conhecida", nLogBefore) != std::string::npos, !bTaxed);

      const stCheckResult ctp = Check(Out::kOutCotepe);
      ASSERT_EQ(ctp.Count("E15"), 1u);
      EXPECT_EQ(ctp.First("E15").Trimmed("totaliser"), c.szTotaliser);
      const stCheckResult paf = Check(Out::kOutPaf);
      ASSERT_EQ(paf.Count("R05"), 1u);
      EXPECT_EQ(paf.First("R05").Trimmed("totaliser"), c.szTotaliser);

      // The mirror's item line: the rate (generation 4) or the code it names, or nothing.
      const std::string sMirror = Read(Out::kOutMirror);
      const std::string sRateText = std::to_string(c.iRate / 100) + "," + std::to_string(c.iRate % 100 / 10) +
                                    std::to_string(c.iRate % 10) + "%";
      const std::string sItemTax = iGeneration == 4 ? "T" + sRateText : std::string("T") + c.cLetter;
      std::string sItemLines;
      for (size_t nAt = sMirror.find("1001"); nAt != std::string::npos; nAt = sMirror.find("1001", nAt + 1)) {
        sItemLines += sMirror.substr(nAt, sMirror.find("\r\n", sMirror.find("\r\n", nAt) + 2) - nAt);
      }
      ASSERT_FALSE(sItemLines.empty()) << sMirror;
      EXPECT_EQ(sItemLines.find(sItemTax) != std::string::npos, bTaxed) << sItemLines;
      if (!bTaxed) {
        EXPECT_EQ(sItemLines.find("%"), std::string::npos) << sItemLines;
      }
      // The reduction's ICMS line prints the rate the tax is worked out from (layout C rounds
      // the tax, A and B truncate it), never the damaged rate.
      if (bTaxed) {
        const size_t nLine = sMirror.rfind("\r\nT" + sRateText);  // the Z's, the last reading
        ASSERT_NE(nLine, std::string::npos) << sMirror;
        std::string sLine = sMirror.substr(nLine + 2, sMirror.find("\r\n", nLine + 2) - nLine - 2);
        while (!sLine.empty() && sLine.back() == ' ') sLine.pop_back();
        const int64_t llMirrorTax = iGeneration == 4 ? (300LL * c.iRate + 5000) / 10000 : c.llIcms;
        const std::string sTax = "0," + std::to_string(llMirrorTax / 10 % 10) + std::to_string(llMirrorTax % 10);
        const std::string sTaxText = llMirrorTax >= 100 ? std::to_string(llMirrorTax / 100) + sTax.substr(1) : sTax;
        EXPECT_TRUE(sLine.ends_with(" " + sTaxText)) << sLine;
      }
      const size_t nDamaged = sMirror.find("123,45");
      EXPECT_EQ(nDamaged, std::string::npos) << sMirror.substr(nDamaged < 400 ? 0 : nDamaged - 400, 600);

      const stCheckResult sin = Check(Out::kOutSintegra);
      ASSERT_EQ(sin.Count("60I"), 1u) << Read(Out::kOutSintegra);
      const stRecord& i60 = sin.First("60I");
      EXPECT_EQ(i60.Trimmed("tax code"), bTaxed ? std::to_string(c.iRate) : std::string()) << i60.sLine;
      EXPECT_EQ(i60.Value("base"), bTaxed ? 300 : 0) << i60.sLine;
      EXPECT_EQ(i60.Value("ICMS"), c.llIcms) << i60.sLine;

      const stCheckResult sped = Check(Out::kOutSped);
      ASSERT_EQ(sped.Count("C490"), 1u) << Read(Out::kOutSped);
      const stRecord& c490 = sped.First("C490");
      EXPECT_EQ(c490.Text("CST") == "000", bTaxed) << c490.sLine;
      EXPECT_EQ(c490.Value("rate"), c.iRate) << c490.sLine;
      EXPECT_EQ(c490.Value("ICMS"), c.llIcms) << c490.sLine;
    }
  }
}

}  // namespace
}  // namespace norvane::test
