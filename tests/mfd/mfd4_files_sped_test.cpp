// The SPED file of a generation 4 dump with text tables under profile 1024: its C400 comes
// first whether a configuration record gave it early, late or never (then the ECF
// identification gives it), and the month's C495 lines follow it.
#include <string>

#include "mfd/mfd4_files_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class Mfd4FilesSpedTest : public Mfd4FilesTest {};

TEST_F(Mfd4FilesSpedTest, SpedC400ComesBeforeTheMonthsC495Lines) {
  enum eConfiguration { kNone, kFirst, kAfterTheCoupons };
  for (eConfiguration eConfig : {kNone, kFirst, kAfterTheCoupons}) {
    SCOPED_TRACE(eConfig);
    CMfd4DumpBuilder b;
    auto t = [](int iSeconds) { return stMfd4Stamp{kFilesDay, iSeconds}; };
    b.Header('3');
    b.EcfIdentification({kFilesDay, 100}).UserIdentification({kFilesDay, 110});
    b.SetMovementDay(kFilesDay);
    if (eConfig == kFirst) b.ConfigurationEvent();
    b.DayOpening(t(28800)).Item(Mfd4Sold("1001", 2000, 250, 'a')).Payment(1, 500).EndCupom(t(28810));
    b.BeginCupom(t(29000)).Item(Mfd4Sold("2002", 1000, 1000, 'a')).Payment(1, 1000).EndCupom(t(29100));
    b.BeginCupom(t(29200)).Item(Mfd4Sold("2003", 1000, 1000, 'a')).Payment(1, 1000).EndCupom(t(29300));
    if (eConfig == kAfterTheCoupons) b.ConfigurationEvent();
    b.ReductionZ(t(33000), t(33010));
    b.EndErased().TextTables(b.ItemTexts(), {{1, "CURTO"}});
    stFilesSelection selection;
    selection.iCotepeType = 4;
    ASSERT_EQ(Run(4, b.Data(), selection), 0);
    const stCheckResult sped = Check(Out::kOutSped);
    ASSERT_GE(sped.Count("C495"), 2u) << Read(Out::kOutSped);
    ASSERT_EQ(sped.Count("C400"), 1u) << Read(Out::kOutSped);
    EXPECT_EQ(Read(Out::kOutSped).rfind("|C400|", 0), 0u) << Read(Out::kOutSped);
    // The ECF that E01 names.
    const stCheckResult ctp = Check(Out::kOutCotepe);
    EXPECT_EQ(sped.First("C400").Trimmed("ECF model"), ctp.First("E01").Trimmed("model"));
    EXPECT_EQ(sped.First("C400").Trimmed("ECF serial"), ctp.First("E01").Trimmed("serial"));
    // The held lines leave no working file.
    for (const std::string& sName : FilesLeft()) EXPECT_EQ(sName.find(".tmp"), std::string::npos) << sName;
  }
}

}  // namespace
}  // namespace norvane::test
