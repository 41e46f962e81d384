// The mutation table of a dump's end: a whole dump of each generation ending in each record kind
// (the documents a day opening holds among them) behind each tail form loses one or two bytes,
// is cut, or takes FF FF or two zeros at every byte of its last record. Each result is refused,
// or reads whole with the whole dump's records call for call, or is a form the design notes list
// as one that cannot be told from a printer's own bytes; the list and the table are checked
// against each other so neither can go stale. Each case is one run over a file rewritten in place.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "mfd/mfd4_parser.h"
#include "mfd/mfd_dump_file_fixture.h"
#include "mfd/mfd_end_mutation_table.h"
#include "mfd/mfd_parser.h"
#include "support/build_paths.h"
#include "support/mfd4_dump_builder.h"
#include "support/mfd_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using namespace end_mutation;  // NOLINT

class MfdEndMutationTest : public MfdDumpFileTest {
 protected:
  stRun Run(int iGeneration, const Bytes& dump) {
    const stFileRun run = RunFile(iGeneration, dump);
    return {run.bWhole(), run.calls};
  }
};

// One generation and one last record: every tail, damage and place.
struct stShard {
  int iGeneration;
  eLast last;
};

std::vector<stShard> Shards() {
  std::vector<stShard> shards;
  for (int iGeneration : {2, 3, 4}) {
    for (eLast last : LastKinds(iGeneration)) shards.push_back({iGeneration, last});
  }
  return shards;
}

std::string ShardName(const ::testing::TestParamInfo<stShard>& info) {
  std::string s = "Generation" + std::to_string(info.param.iGeneration) + "_";
  for (const char* p = LastName(info.param.last); *p != 0; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p))) s += *p;
  }
  return s;
}

class MfdEndMutationShardTest : public MfdEndMutationTest, public ::testing::WithParamInterface<stShard> {};

// Each whole dump reads whole behind each tail, and each damaged one is refused, reads the whole
// dump's records call for call, or is a listed form. The record's template word is left: a
// record that lost it is another record.
TEST_P(MfdEndMutationShardTest, EveryDamageOfTheLastRecordIsRefusedReadsTheSameOrIsListed) {
  const stShard shard = GetParam();
  const std::vector<stTail> tails = Tails(shard.iGeneration);
  for (size_t nTail = 0; nTail < tails.size(); ++nTail) {
    const stTail& tail = tails[nTail];
    const stBuilt built = Build(shard.iGeneration, shard.last, tail.bRange);
    const size_t nRecord = built.data.size() - built.nLast;
    const stRun whole = Run(shard.iGeneration, built.data + tail.bytes);
    EXPECT_TRUE(whole.bWhole) << LastName(shard.last) << ", " << tail.szName;
    if (!whole.bWhole) continue;
    // A damage inside a run of equal bytes makes the dump one at the run's other places makes:
    // each dump is read once, its reading explained by the first case that made it.
    std::set<Bytes> read;
    for (eDamage e : kDamages) {
      for (size_t nFromEnd = 1; nFromEnd + 2 <= nRecord; ++nFromEnd) {
        const Bytes dump = Damaged(built.data, built.data.size() - nFromEnd, e) + tail.bytes;
        if (!read.insert(dump).second) continue;
        const stRun r = Run(shard.iGeneration, dump);
        if (!r.bWhole || r.calls == whole.calls) continue;
        const stCase c{shard.iGeneration, shard.last, nTail, e, nFromEnd};
        if (ListedForm(c) == nullptr) ADD_FAILURE() << "reads whole with other records: " << CaseName(c);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LastRecords, MfdEndMutationShardTest, ::testing::ValuesIn(Shards()), ShardName);

// Every template a generation's reader takes between documents is the last record of a dump of
// the table, found in the bytes the table builds (the last record's template word).
TEST(MfdEndMutationCoverageTest, EveryTemplateTheReadersTakeEndsADumpOfTheTable) {
  for (int iGeneration : {2, 3, 4}) {
    std::set<int> built;
    for (eLast last : LastKinds(iGeneration)) {
      const stBuilt b = Build(iGeneration, last);
      built.insert(static_cast<uint8_t>(b.data[b.nLast]) | static_cast<uint8_t>(b.data[b.nLast + 1]) << 8);
    }
    std::set<int> taken;
    if (iGeneration == 4) {
      for (const stMfd4DispatchRow& row : Mfd4DispatchRows()) {
        if (row.eAction == eMfd4Action::kRecord || row.eAction == eMfd4Action::kEvent ||
            row.eAction == eMfd4Action::kConfigEvent || row.eAction == eMfd4Action::kBlocking) {
          taken.insert(row.iTemplate);
        }
      }
    } else {
      const stMfdGeneration& g = iGeneration == 2 ? MfdDefaultGeneration() : MfdGeneration3();
      for (int i = 0; i < g.iRows; ++i) {
        const stMfdDispatchRow& row = g.pRows[i];
        if (row.eAction == eMfdAction::kDocument || row.eAction == eMfdAction::kEvent ||
            row.eAction == eMfdAction::kConfigEvent) {
          taken.insert(row.iTemplate);
        }
      }
    }
    EXPECT_EQ(built, taken) << "generation " << iGeneration;
  }
}

// A dump of type '3' (its item texts in tables behind the data) whose places of the tables'
// heads are damaged: the end form in front of the long table, each table's marker, first key
// (and filler) and the first bytes of its text, and each length field.
struct stTablesDump {
  std::string sName;
  int iGeneration;
  Bytes dump;
  std::vector<size_t> places;  // the first byte of each place damaged
};

std::vector<size_t> Span(size_t nFrom, size_t nCount) {
  std::vector<size_t> v;
  for (size_t i = 0; i < nCount; ++i) v.push_back(nFrom + i);
  return v;
}

std::vector<stTablesDump> TablesDumps() {
  const int d = kDay;
  std::vector<stTablesDump> dumps;
  for (const Bytes& sEnd : {Bytes("KO"), Bytes("\xFF\xFF"), Bytes("KO") + Bytes(2, '\0'), Bytes("KO\xFF\xFF")}) {
    CMfdDumpBuilder b(eMfdGeneration::Gen3);
    b.Gen3Header('3').EcfIdentification({d, 100}).UserIdentification({d, 110});
    int iSecond = 30000;
    for (uint16_t usKey : {5, 9}) {
      stMfdItem item = Product(100);
      item.iKey = usKey;
      item.sDescription = "PRODUTO " + std::to_string(usKey);
      b.BeginCupom({d, iSecond}).Item(item).Payment(1, 100).EndCupom({d, iSecond + 50});
      iSecond += 100;
    }
    b.ReducaoZ({d, 70000}, {d, 70001});
    const size_t nEnd = b.Size();
    // The long table holds the items' blocks, as a printer's does.
    b.Raw(sEnd).TextTables(b.KeyedLongTexts(), {}, true);
    stTablesDump t{"generation 3, end form " + std::to_string(sEnd.size()) + " bytes", 3, b.Data(), {}};
    // The end form, the first key and text bytes, and the length field (the last four bytes).
    t.places = Span(nEnd, sEnd.size() + 2 + 3);
    for (size_t n : Span(t.dump.size() - 4, 4)) t.places.push_back(n);
    dumps.push_back(std::move(t));
  }
  for (const Bytes& sEnd : {Bytes("KO"), Bytes("\xFF\xFF")}) {
    for (bool bFiller : {false, true}) {
      CMfd4DumpBuilder b;
      b.Header('3').EcfIdentification({d, 100}).UserIdentification({d, 110}).ConfigurationEvent();
      b.SetMovementDay(d);
      stMfd4Item item = Mfd4Item("1001", "PAO", 2000, 250);
      item.iKey = 7;
      b.BeginCupom({d, 30000}).Item(item).Payment(1, 500).EndCupom({d, 30050});
      std::vector<stMfd4TextEntry> texts = b.ItemTexts();
      texts.front().bFiller = bFiller;
      const size_t nEnd = b.Size();
      b.Raw(sEnd).TextTables(texts, {{1, "CURTO"}});
      const stMfd4TablesLedger& l = *b.Ledger().tables;
      stTablesDump t{"generation 4, end form " + std::string(sEnd[0] == 'K' ? "KO" : "erased") +
                         (bFiller ? ", a filler in the first entry" : ""),
                     4, b.Data(), {}};
      t.places = Span(nEnd, l.llLongStart - nEnd + 2 + (bFiller ? 4 : 0) + 3);
      for (size_t n : Span(l.llLongLengthAt, 4 + 2 + 2 + 3)) t.places.push_back(n);  // length, separator, key, text
      for (size_t n : Span(l.llShortLengthAt, 4)) t.places.push_back(n);
      dumps.push_back(std::move(t));
    }
  }
  return dumps;
}

class MfdTablesHeadMutationTest : public MfdEndMutationTest, public ::testing::WithParamInterface<int> {};

// Each damage of a table's head is refused or reads the whole dump's records: the entries a table
// counts to its length field are what its dump holds, or the table is not taken.
TEST_P(MfdTablesHeadMutationTest, EveryDamageOfATablesHeadIsRefusedOrReadsTheSame) {
  for (const stTablesDump& t : TablesDumps()) {
    if (t.iGeneration != GetParam()) continue;
    const stRun whole = Run(t.iGeneration, t.dump);
    EXPECT_TRUE(whole.bWhole) << t.sName;
    if (!whole.bWhole) continue;
    for (size_t nAt : t.places) {
      for (eDamage e : kDamages) {
        const stRun r = Run(t.iGeneration, Damaged(t.dump, nAt, e));
        if (r.bWhole && r.calls != whole.calls) {
          ADD_FAILURE() << t.sName << ": " << DamageName(e) << " at " << nAt << " reads whole with other records";
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Generations, MfdTablesHeadMutationTest, ::testing::Values(3, 4));

// One case of each listed form, which still reads whole with other records and which the table
// gives that form: a form whose case no longer reads so is a stale entry of the list.
struct stWitness {
  const char* szForm;
  stCase c;
};
// The end table's coupon losing the byte behind its item's tax letter, found from the ledger.
stCase ItemHeadWitness() {
  const stBuilt built = Build(2, eLast::kCoupon);
  for (const stMfdSpan& span : built.spans) {
    if (span.eKind == eMfdSpan::kItemHead && span.llOffset >= built.nLast) {
      return {2, eLast::kCoupon, 0, eDamage::kLost1, built.data.size() - (span.llOffset + 2)};
    }
  }
  return {2, eLast::kCoupon, 0, eDamage::kLost1, 0};
}

const stWitness kWitnesses[] = {
    {kListedText, {2, eLast::kCoupon, 0, eDamage::kLost1, 14}},
    {kListedClosing, {2, eLast::kCoupon, 0, eDamage::kCut, 3}},
    {kListedGerencialBody, {3, eLast::kGerencial, 0, eDamage::kPutZeros, 21}},
    {kListedCancellationBlock, {4, eLast::kCancellation, 0, eDamage::kPutErased, 12}},
    {kListedEventFields, {3, eLast::kHardwareBlock, 2, eDamage::kLost1, 13}},
    // A reading-type closing: the intervention entry's end flags from the marker, dated two days on.
    {kListedClosing, {2, eLast::kInterventionEntry, 0, eDamage::kCut, 15}},
    {kListedGen3IdentificationCut, {3, eLast::kEcfIdentification, 0, eDamage::kCut, 72}},
    {kListedGen3IdentificationCut, {3, eLast::kUserIdentification, 1, eDamage::kCut, 1}},
    {kListedItemUnitAndCode, ItemHeadWitness()},
};

TEST_F(MfdEndMutationTest, EachListedFormStillReadsWholeWithOtherRecords) {
  for (const stWitness& w : kWitnesses) {
    SCOPED_TRACE(CaseName(w.c));
    const stTail tail = Tails(w.c.iGeneration)[w.c.nTail];
    const stBuilt built = Build(w.c.iGeneration, w.c.last, tail.bRange);
    const stRun whole = Run(w.c.iGeneration, built.data + tail.bytes);
    const stRun r = Run(w.c.iGeneration, CaseDump(w.c));
    EXPECT_TRUE(r.bWhole);
    EXPECT_NE(r.calls, whole.calls);
    EXPECT_STREQ(ListedForm(w.c), w.szForm);
  }
}

// The design notes' list of damaged forms that read whole names exactly the table's forms.
TEST(MfdEndMutationListTest, TheDesignNotesListExactlyTheTablesForms) {
  std::ifstream in(SourcePath("docs/design.md"), std::ios::binary);
  ASSERT_TRUE(in.good());
  std::stringstream text;
  text << in.rdbuf();
  const std::string sNotes = text.str();
  const std::string kHeading = "### Damaged forms that read whole";
  const size_t nStart = sNotes.find(kHeading);
  ASSERT_NE(nStart, std::string::npos);
  const size_t nEnd = sNotes.find("\n#", nStart + kHeading.size());
  const std::string sSection = sNotes.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
  // Each entry of the list begins "- **<form>**".
  std::set<std::string> listed;
  for (size_t nAt = sSection.find("\n- **"); nAt != std::string::npos; nAt = sSection.find("\n- **", nAt + 1)) {
    const size_t nName = nAt + 5;
    listed.insert(sSection.substr(nName, sSection.find("**", nName) - nName));
  }
  std::set<std::string> table;
  for (const stWitness& w : kWitnesses) table.insert(w.szForm);
  EXPECT_EQ(listed, table);
}

// A generation 4 day opening's coupon, left open and cut inside its last payment or item with
// erased memory behind (a seeded dump of two days, cut where its second day's opening holds
// them), is refused: the amount it would take is the fill's.
TEST_F(MfdEndMutationTest, ADayOpeningsCouponCutWithErasedMemoryBehindIsRefused) {
  CMfd4DumpBuilder b;
  Mfd4RandomDump(b, 1, 2);
  const Bytes dump = b.Data();
  for (const size_t nCut : {size_t{8016}, size_t{1932}}) {
    SCOPED_TRACE(nCut);
    ASSERT_LT(nCut, dump.size());
    // The cut lies in a day opening (template 8) that holds a coupon.
    size_t nOpening = 0;
    for (const stMfd4LedgerRecord& rec : b.Ledger().records) {
      if (static_cast<size_t>(rec.llOffset) < nCut) nOpening = rec.iTemplate == 8 ? static_cast<size_t>(rec.llOffset) : 0;
    }
    ASSERT_NE(nOpening, 0u);
    EXPECT_FALSE(Run(4, dump.substr(0, nCut) + Bytes(64, '\xFF')).bWhole);
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
