// Generation 4 text tables whose entries carry fillers (FF FF and two bytes between key and
// text, which the table's count leaves out): however many there are, the table is read from its
// true start, so the item whose text a key names keeps its code, description and unit, and a
// zero word before the tables still ends the data.
#include <string>
#include <vector>

#include "mfd/mfd4_files_fixture.h"
#include "mfd/mfd4_parser.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr uint16_t kItemKey = 5;

// The item's long text of key 5 first, then nFillers entries that each carry a filler; the
// first filler entries have texts long enough to hide the table's start from a plain scan back.
std::vector<stMfd4TextEntry> LongTableWithFillers(const stMfd4TextEntry& item, int nFillers) {
  std::vector<stMfd4TextEntry> table = {item};
  for (int i = 0; i < nFillers; ++i) {
    table.push_back({static_cast<uint16_t>(100 + i), "TEXTO " + std::to_string(i), true});
  }
  return table;
}

class Mfd4TextTableFillersTest : public Mfd4FilesTest {
 protected:
  // A type '3' dump: one coupon selling the item by key 5, the reduction, then cEnd's end and
  // the tables.
  static Bytes Dump(int nFillers, const Bytes& sEnd, CMfd4DumpBuilder& b) {
    auto t = [](int iSeconds) { return stMfd4Stamp{kFilesDay, iSeconds}; };
    b.Header('3');
    b.EcfIdentification({kFilesDay, 100}).UserIdentification({kFilesDay, 110});
    b.SetMovementDay(kFilesDay);
    b.ConfigurationEvent();  // the rate table
    stMfd4Item item = Mfd4Sold("4711", 2000, 350, 'a');
    item.sDescription = "CAFE TORRADO";
    item.sUnit = "KG";
    item.iKey = kItemKey;
    b.DayOpening(t(28800)).Item(item).Payment(1, 700).EndCupom(t(28810));
    b.ReductionZ(t(33000), t(33010));
    b.Raw(sEnd);
    EXPECT_EQ(b.ItemTexts().size(), 1u);
    return b.TextTables(LongTableWithFillers(b.ItemTexts().at(0), nFillers), {{1, "CURTO"}}).Data();
  }
};

// Loaded alone: the item's text and every filler entry's text under its key.
TEST_F(Mfd4TextTableFillersTest, EveryEntryIsLoadedWhateverTheNumberOfFillers) {
  for (int nFillers : {3, 16, 100}) {
    SCOPED_TRACE(nFillers);
    CMfd4DumpBuilder b;
    WriteFileBytes(m_env.Host(kDump), Dump(nFillers, "\xFF\xFF", b));
    std::unique_ptr<CRawFile> pFile = Env()->OpenFile(m_env.Host(kDump), kOpenRead);
    ASSERT_NE(pFile, nullptr);
    IMfdFanOut fanOut;
    CMfdParser4 parser(&fanOut);
    parser.LoadTextTables(*pFile);
    EXPECT_EQ(parser.TextList().LongCount(), static_cast<size_t>(nFillers + 1));
    EXPECT_EQ(parser.TextList().ShortCount(), 1u);
    char sz[CTextList::kLongText + 1] = {};
    ASSERT_NE(parser.TextList().bFindLong(kItemKey, sz, sizeof sz), 0);
    EXPECT_EQ(std::string(sz), b.ItemTexts().at(0).sText);
    for (int i : {0, nFillers - 1}) {
      ASSERT_NE(parser.TextList().bFindLong(100 + i, sz, sizeof sz), 0) << i;
      EXPECT_EQ(std::string(sz), "TEXTO " + std::to_string(i));
    }
  }
}

// Through the files: the item has its code, description, unit and rate in E15, and a run
// whose stream ends with "KO" right before such tables completes.
TEST_F(Mfd4TextTableFillersTest, TheKeyedItemKeepsItsTextsInTheFiles) {
  for (int nFillers : {3, 16, 100}) {
    for (const Bytes& sEnd : {Bytes("\xFF\xFF"), Bytes("KO")}) {
      SCOPED_TRACE(std::to_string(nFillers) + (sEnd[0] == 'K' ? " fillers, KO" : " fillers, erased"));
      CMfd4DumpBuilder b;
      stFilesSelection selection;
      selection.iCotepeType = 2;
      ASSERT_EQ(Run(4, Dump(nFillers, sEnd, b), selection), 0);
      EXPECT_EQ(m_status.eResult, eMfdRunResult::kCompleted);
      EXPECT_EQ(LogText().find("sem al\xEDquota conhecida"), std::string::npos) << LogText();
      const stCheckResult ctp = Check(Out::kOutCotepe);
      ASSERT_EQ(ctp.Count("E15"), 1u) << Read(Out::kOutCotepe);
      EXPECT_EQ(ctp.First("E15").Trimmed("code"), "4711");
      EXPECT_EQ(ctp.First("E15").Trimmed("description"), "CAFE TORRADO");
      EXPECT_EQ(ctp.First("E15").Trimmed("unit"), "KG");
      EXPECT_EQ(ctp.First("E15").Trimmed("totaliser"), "01T1800");
    }
  }
}

}  // namespace
}  // namespace norvane::test
