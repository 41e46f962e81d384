// A zero word ends a dump's data only when nothing but zeros, erased memory (0xFF), a "KO" marker
// and the parts a dump carries behind its data (text tables, the whole dump's trailer, the
// information block, a day file's trailer) follow it; in generation 4 only as the end pattern
// without its first word or right before a day file's trailer. A zero word with data behind it (a template
// zeroed in the middle of the dump) stops the run at that word like an unknown template, in
// every generation.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "mfd_dump_run_fixture.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/mfd4_dump_builder.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr int kDay = 8800;
constexpr char kZeroWord[] = {'\0', '\0'};

class MfdZeroWordEndTest : public MfdDumpRunFixture {
 protected:

  // Complete as it stands; stopped at the zero word when the template at llCut is zeroed.
  void ExpectCompleteAndCut(int iGeneration, const Bytes& dump, size_t nCut) {
    ASSERT_LT(nCut + 1, dump.size());
    ASSERT_NE(dump.substr(nCut, 2), Bytes(kZeroWord, 2));
    {
      SCOPED_TRACE("whole");
      const stMfdRunStatus status = Run(iGeneration, dump);
      EXPECT_EQ(status.eResult, eMfdRunResult::kCompleted);
      EXPECT_EQ(Report(), "");
    }
    SCOPED_TRACE("a template zeroed");
    Bytes cut = dump;
    cut.replace(nCut, 2, Bytes(kZeroWord, 2));
    const stMfdRunStatus status = Run(iGeneration, cut);
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.llOffset, static_cast<int64_t>(nCut));
    EXPECT_EQ(status.wTemplate, 0);
    char szAddress[64];
    std::snprintf(szAddress, sizeof szAddress, "Address:0x%08X\r\nTemplate:0x0000\r\n", static_cast<unsigned>(nCut));
    EXPECT_NE(Report().find(szAddress), std::string::npos) << Report();
  }

};

// The tails a dump's data may end with, after its last document.
const Bytes kZeros = Bytes(300, '\0');
const Bytes kZerosThenErased = Bytes(120, '\0') + Bytes(200, '\xFF');
const Bytes kEndPattern("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12);

struct stTail {
  const char* szName;
  // Writes the header; the documents follow.
  std::function<void(CMfdDumpBuilder&)> head;
  // Writes what follows the last document.
  std::function<void(CMfdDumpBuilder&)> tail;
};

// Three coupons; the offset of the second one's template.
size_t ThreeCoupons(CMfdDumpBuilder& b) {
  b.EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
  b.BeginCupom({kDay, 30000}).Item({}).EndCupom({kDay, 30100});
  const size_t nSecond = b.Size();
  b.BeginCupom({kDay, 30200}).Item({}).EndCupom({kDay, 30300});
  b.BeginCupom({kDay, 30400}).Item({}).EndCupom({kDay, 30500});
  return nSecond;
}

TEST_F(MfdZeroWordEndTest, DefaultGenerationEndsOnZerosOnlyWhereNoDataFollows) {
  auto header = [](CMfdDumpBuilder& b) { b.FileHeader('M', 2, 'D'); };
  const stTail kTails[] = {
      {"zeros to the end", header, [](CMfdDumpBuilder& b) { b.EndZeros().Raw(kZeros); }},
      {"zeros then erased memory", header, [](CMfdDumpBuilder& b) { b.EndZeros().Raw(kZerosThenErased); }},
      {"zeros then KO", header, [](CMfdDumpBuilder& b) { b.EndZeros().Raw(kZeros).EndKO().Raw(kZeros); }},
      {"a day file's trailer", [](CMfdDumpBuilder& b) { b.FileHeader('S', 2, 'D'); },
       [](CMfdDumpBuilder& b) { b.EndZeros().DayTrailer(); }},
  };
  for (const stTail& t : kTails) {
    SCOPED_TRACE(t.szName);
    CMfdDumpBuilder b(eMfdGeneration::Default);
    t.head(b);
    const size_t nCut = ThreeCoupons(b);
    t.tail(b);
    ExpectCompleteAndCut(2, b.Data(), nCut);
  }
}

TEST_F(MfdZeroWordEndTest, Generation3EndsOnZerosOnlyWhereNoDataFollows) {
  auto header = [](CMfdDumpBuilder& b) { b.Gen3Header('4'); };
  auto withTrailer = [](CMfdDumpBuilder& b) {
    b.Gen3Header('4');
    b.Config().ucTrailerByte = 1;
    b.ConfigurationEvent();
  };
  const stTail kTails[] = {
      {"zeros to the end", header, [](CMfdDumpBuilder& b) { b.EndZeros().Raw(kZeros); }},
      {"zeros then erased memory", header, [](CMfdDumpBuilder& b) { b.EndZeros().Raw(kZerosThenErased); }},
      {"zeros then the text tables", header, [](CMfdDumpBuilder& b) { b.EndZeros().KeyedTextTables(false); }},
      {"zeros, KO and the text tables", header,
       [](CMfdDumpBuilder& b) { b.EndZeros().EndKO().KeyedTextTables(false); }},
      {"zeros, the tables and the dump's trailer", withTrailer,
       [](CMfdDumpBuilder& b) { b.EndZeros().Raw(kZerosThenErased).KeyedTextTables(false).Gen3Trailer(false); }},
      {"layout 3: zeros, the long table and its trailer", [](CMfdDumpBuilder& b) { b.Gen3Header('3'); },
       [](CMfdDumpBuilder& b) { b.EndZeros().KeyedTextTables(true).Gen3Trailer(true); }},
      {"a day file's trailer", [](CMfdDumpBuilder& b) { b.Gen3CacheHeader('4'); },
       [](CMfdDumpBuilder& b) { b.EndZeros().DayTrailer(); }},
      // The segmented cache's later form: the printer's dump, closed with the day trailer.
      {"the end pattern, its zeros and a day trailer", header,
       [](CMfdDumpBuilder& b) { b.Raw(kEndPattern + Bytes(404 + 2, '\0')).DayTrailer(); }},
  };
  for (const stTail& t : kTails) {
    SCOPED_TRACE(t.szName);
    CMfdDumpBuilder b(eMfdGeneration::Gen3);
    t.head(b);
    const size_t nCut = ThreeCoupons(b);
    t.tail(b);
    ExpectCompleteAndCut(3, b.Data(), nCut);
  }
}

// Generation 4 has no zero end word: zeros of any length before "KO", erased memory or the text
// tables (documents zeroed up to the end mark) stop the run at the first zero word; the same
// ends right behind the data read whole, and so does the zero word right before a day file's
// trailer.
TEST_F(MfdZeroWordEndTest, Generation4EndsOnZerosOnlyWhereNoDataFollows) {
  const std::vector<stMfd4TextEntry> kLong = {{100, "TEXTO LONGO"}, {101, "OUTRO", true}};
  const std::vector<stMfd4TextEntry> kShort = {{1, "CURTO", true}, {2, "C2"}};
  // The long table also holds the texts of the items the coupons write by key.
  auto withItems = [&](const CMfd4DumpBuilder& b) {
    std::vector<stMfd4TextEntry> entries = kLong;
    entries.insert(entries.end(), b.ItemTexts().begin(), b.ItemTexts().end());
    return entries;
  };
  struct stTail4 {
    const char* szName;
    char cType;
    bool bDayFile;
    std::function<void(CMfd4DumpBuilder&)> tail;
  };
  const stTail4 kTails[] = {
      // A generation 4 stream must reach its end behind the data (mfd_cut_dump_test.cpp).
      {"KO and zeros", '4', false, [](CMfd4DumpBuilder& b) { b.EndKO().Raw(kZeros); }},
      {"erased memory", '4', false, [](CMfd4DumpBuilder& b) { b.Raw(Bytes(200, '\xFF')); }},
      {"the text tables", '3', false, [&](CMfd4DumpBuilder& b) { b.EndErased().TextTables(withItems(b), kShort); }},
      {"KO, the text tables and the information block", '3', false,
       [&](CMfd4DumpBuilder& b) { b.EndKO().EndErased().TextTables(withItems(b), {}).InfoBlock(); }},
      {"a day file's trailer", '4', true, [](CMfd4DumpBuilder& b) { b.EndZeros().DayTrailer(); }},
  };
  const stTail4 kZeroLed[] = {
      {"zeros, KO and zeros", '4', false, [](CMfd4DumpBuilder& b) { b.EndZeros().Raw(kZeros).EndKO().Raw(kZeros); }},
      {"zeros then erased memory", '4', false, [](CMfd4DumpBuilder& b) { b.EndZeros().Raw(kZerosThenErased); }},
      {"zeros then KO", '4', false, [](CMfd4DumpBuilder& b) { b.EndZeros().EndKO(); }},
      {"zeros then the text tables", '3', false,
       [&](CMfd4DumpBuilder& b) { b.EndZeros().EndErased().TextTables(withItems(b), kShort); }},
      {"zeros, the text tables and the information block", '3', false,
       [&](CMfd4DumpBuilder& b) { b.EndZeros().Raw(kZeros).EndErased().TextTables(withItems(b), kShort).InfoBlock(); }},
      {"zeros, KO, the text tables and the information block", '3', false,
       [&](CMfd4DumpBuilder& b) { b.EndZeros().EndKO().EndErased().TextTables(withItems(b), {}).InfoBlock(); }},
  };
  auto coupons = [](CMfd4DumpBuilder& b, const stTail4& t, size_t& nCut) {
    if (t.bDayFile) {
      b.DayFileHeader(t.cType);
    } else {
      b.Header(t.cType);
    }
    b.EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
    stMfd4Stamp next = Mfd4RandomCoupon(b, 1, {kDay, 30000});
    nCut = b.Size();
    next = Mfd4RandomCoupon(b, 2, {kDay, next.iSeconds + 60});
    Mfd4RandomCoupon(b, 3, {kDay, next.iSeconds + 60});
  };
  for (const stTail4& t : kTails) {
    SCOPED_TRACE(t.szName);
    CMfd4DumpBuilder b;
    size_t nCut = 0;
    coupons(b, t, nCut);
    t.tail(b);
    ExpectCompleteAndCut(4, b.Data(), nCut);
  }
  for (const stTail4& t : kZeroLed) {
    SCOPED_TRACE(t.szName);
    CMfd4DumpBuilder b;
    size_t nCut = 0;
    coupons(b, t, nCut);
    const size_t nDataEnd = b.Size();
    t.tail(b);
    const stMfdRunStatus status = Run(4, b.Data());
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.llOffset, static_cast<int64_t>(nDataEnd));
    EXPECT_EQ(status.wTemplate, 0);
  }
}

// A configuration record between documents whose sub-template is unknown ends where that
// sub-template stands; a zero word there with documents behind it stops the run. (A whole record
// stands before it: the loop reads past a failed one only then.)
TEST_F(MfdZeroWordEndTest, ZeroWordBehindAFailedConfigurationRecordStopsTheRun) {
  for (int iGeneration : {3, 4}) {
    SCOPED_TRACE(iGeneration);
    Bytes dump;
    size_t nZero = 0;
    if (iGeneration == 3) {
      CMfdDumpBuilder b(eMfdGeneration::Gen3);
      b.Gen3Header('4').EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
      b.Template(1923).Template(1924).Template(1923).Template(0x1234);
      nZero = b.Size();
      b.EndZeros().BeginCupom({kDay, 30000}).Item({}).EndCupom({kDay, 30100});
      dump = b.Data();
    } else {
      CMfd4DumpBuilder b;
      b.Header('4').EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
      b.Template(1923).Template(1924).Template(1923).Template(0x1234);
      nZero = b.Size();
      b.EndZeros();
      Mfd4RandomCoupon(b, 1, {kDay, 30000});
      dump = b.Data();
    }
    const stMfdRunStatus status = Run(iGeneration, dump);
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.llOffset, static_cast<int64_t>(nZero));
    EXPECT_EQ(status.wTemplate, 0);
    // With nothing behind the zero word but the stream's end the data end behind a record that
    // lost its end, and the run stops there too (generation 4, which has no zero end word, with
    // its end in its place).
    const Bytes end = iGeneration == 4 ? "KO" + kZeros : Bytes(kZeroWord, 2) + kZeros + "KO";
    const stMfdRunStatus atEnd = Run(iGeneration, dump.substr(0, nZero) + end);
    EXPECT_EQ(atEnd.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(atEnd.llOffset, static_cast<int64_t>(nZero));
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
