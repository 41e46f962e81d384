// The generation 4 text tables: the layouts a dump can end with, hostile lengths and tables, the
// information block, and the expansion of short-text references.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mfd/mfd4_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Bytes = std::string;

// Low byte first, so key 5 becomes 05 00; bits above the sixteenth are dropped.
Bytes Le16(int iValue) { return Bytes{static_cast<char>(iValue & 0xFF), static_cast<char>((iValue >> 8) & 0xFF)}; }
// The cast to unsigned comes first so that a negative length splits into plain halves: -5 becomes
// FB FF FF FF, which the hostile cases below rely on.
Bytes Le32(int32_t iValue) {
  const auto dw = static_cast<uint32_t>(iValue);
  return Le16(static_cast<int>(dw & 0xFFFF)) + Le16(static_cast<int>(dw >> 16));
}

// With bFiller set, FF FF 01 02 is written between the key and the text.
struct stEntry {
  int iKey;
  std::string sText;
  bool bFiller = false;
};

// The entries of a table and the count its length field gives (fillers not counted).
Bytes Entries(const std::vector<stEntry>& entries, int32_t& iCount) {
  Bytes table;
  iCount = 0;
  for (const stEntry& e : entries) {
    table += Le16(e.iKey) + (e.bFiller ? Bytes("\xFF\xFF\x01\x02", 4) : Bytes()) + e.sText + Bytes(1, '\0');
    // The 3 is two key bytes plus the terminator. kShorts counts 5 + 7 + 7 = 19 although it takes
    // 23 bytes, because the filler of key 2 is left out.
    iCount += static_cast<int32_t>(e.sText.size()) + 3;
  }
  return table;
}

const Bytes kStream = Bytes("ZE") + Bytes(106, '0') + "KO";
const Bytes kInfoBlock = "<InformacoesSobreArquivo><Versao>1</Versao></InformacoesSobreArquivo>";

// A dump: the stream, then FF FF, the long table, its length, FF FF, the short table, its length.
Bytes Dump(const std::vector<stEntry>& longs, const std::vector<stEntry>& shorts, const Bytes& sAfter = "") {
  // An empty list still writes its FF FF pair and a length of zero, so the long table's length
  // keeps its place just before the second pair.
  int32_t iLong = 0;
  int32_t iShort = 0;
  const Bytes sLong = Entries(longs, iLong);
  const Bytes sShort = Entries(shorts, iShort);
  return kStream + "\xFF\xFF" + sLong + Le32(iLong) + "\xFF\xFF" + sShort + Le32(iShort) + sAfter;
}

// The 200-character text is far beyond what a short entry keeps, so a mix-up of the two tables or
// their limits would show.
const std::vector<stEntry> kLongs = {{7, "Texto longo sete"}, {9, std::string(200, 'L')}};
const std::vector<stEntry> kShorts = {{1, "UM"}, {2, "DOIS", true}, {3, "TRES"}};

class Mfd4TextTablesTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so m_scope has already been set up over m_env when the
  // folder is made.
  Mfd4TextTablesTest() { MakeFolders(m_env.Host("\\dumps")); }

  // Builds a new parser for each dump, so no texts carry over from an earlier case. The returned
  // reference ends with the next Load.
  CMfdParser4& Load(const Bytes& dump) {
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), dump);
    m_pFile = Env()->OpenFile(m_env.Host("\\dumps\\mfd.bin"), kOpenRead);
    m_pParser = std::make_unique<CMfdParser4>(&m_fanOut);
    m_pParser->LoadTextTables(*m_pFile);
    return *m_pParser;
  }
  // The buffer starts as "(none)", so a lookup that writes nothing cannot pass for a real text.
  std::string Short(int iKey) {
    char sz[CTextList::kShortText] = "(none)";
    m_pParser->TextList().bFindShort(iKey, sz, sizeof sz);
    return sz;
  }
  std::string Long(int iKey) {
    char sz[CTextList::kLongText + 1] = "(none)";
    m_pParser->TextList().bFindLong(iKey, sz, sizeof sz);
    return sz;
  }

  // The order matters: members are destroyed in reverse, so the parser goes before the fan-out it
  // points to, and the file before the environment it was opened in.
  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
  IMfdFanOut m_fanOut;
  std::unique_ptr<CRawFile> m_pFile;
  std::unique_ptr<CMfdParser4> m_pParser;
};

// With the block appended, the last four bytes of the file are no longer the short table's length,
// so the tables have to be measured from the block's start.
TEST_F(Mfd4TextTablesTest, BothTablesAreFoundWithAndWithoutTheInformationBlock) {
  for (const Bytes& sAfter : {Bytes(), kInfoBlock}) {
    SCOPED_TRACE(sAfter.empty() ? "without" : "with the block");
    CMfdParser4& parser = Load(Dump(kLongs, kShorts, sAfter));
    EXPECT_EQ(parser.TextList().ShortCount(), 3u);
    EXPECT_EQ(parser.TextList().LongCount(), 2u);
    EXPECT_EQ(Short(1), "UM");
    EXPECT_EQ(Short(2), "DOIS");  // behind its filler, which the count leaves out
    EXPECT_EQ(Short(3), "TRES");
    EXPECT_EQ(Long(7), "Texto longo sete");
    EXPECT_EQ(Long(9), std::string(200, 'L'));
  }
}

TEST_F(Mfd4TextTablesTest, AShortLengthOfZeroLeavesOnlyTheLongTable) {
  for (const Bytes& sAfter : {Bytes(), kInfoBlock}) {
    CMfdParser4& parser = Load(Dump(kLongs, {}, sAfter));
    EXPECT_EQ(parser.TextList().ShortCount(), 0u);
    EXPECT_EQ(Long(7), "Texto longo sete");
    EXPECT_EQ(parser.TextList().LongCount(), 2u);
  }
}

// Characters 57 and 58 ("67") must be skipped up to the terminator; otherwise they would be read
// as the next key and "SEGUINTE" would be lost.
TEST_F(Mfd4TextTablesTest, ALongShortTextKeepsFiftySixCharactersAndTheNextEntryFollowsItsTerminator) {
  const std::string s58 = "0123456789012345678901234567890123456789012345678901234567";
  ASSERT_EQ(s58.size(), 58u);
  Load(Dump({}, {{4, s58}, {5, "SEGUINTE"}}));
  EXPECT_EQ(Short(4), s58.substr(0, 56));
  EXPECT_EQ(Short(5), "SEGUINTE");
}

TEST_F(Mfd4TextTablesTest, HostileTablesLoadNothingOrOnlyWhatLiesInside) {
  int32_t iShort = 0;
  const Bytes sShort = Entries(kShorts, iShort);
  int32_t iLong = 0;
  const Bytes sLong = Entries(kLongs, iLong);
  struct stCase {
    const char* szName;
    Bytes dump;
    size_t nShorts;
    size_t nLongs;
  };
  // In the unterminated case the real entry takes 5 bytes but the length adds 6, giving 25. "ABC"
  // then runs into the length's first byte, 19 hex, and finds its zero outside the table, so the
  // entry is dropped and the three before it stay. No long table precedes it: the four bytes
  // before the pair are "00KO", a length far larger than the file.
  const stCase kCases[] = {
      {"short length beyond the file", kStream + "\xFF\xFF" + sShort + Le32(1 << 30), 0, 0},
      {"short length of the whole file", sShort + Le32(static_cast<int32_t>(sShort.size())), 0, 0},
      {"no FF FF pair before the tables", kStream + sShort + Le32(iShort), 0, 0},
      {"negative short length: long table measured from the end",
       kStream + "\xFF\xFF" + sLong + Le32(iLong) + "\xFF\xFF" + Le32(-5), 0, 2},
      {"long length beyond the file", kStream + "\xFF\xFF" + Le32(1 << 30) + "\xFF\xFF" + sShort + Le32(iShort), 3, 0},
      {"negative long length", kStream + "\xFF\xFF" + Le32(-1) + "\xFF\xFF" + sShort + Le32(iShort), 3, 0},
      // The count claims one more entry than the table holds: the last text runs into the length.
      {"unterminated last entry",
       kStream + "\xFF\xFF" + sShort + Le16(8) + "ABC" + Le32(iShort + 6), 3, 0},
      {"a file of four bytes", Le32(100), 0, 0},
      {"an empty file", Bytes(), 0, 0},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CMfdParser4& parser = Load(c.dump);
    EXPECT_EQ(parser.TextList().ShortCount(), c.nShorts);
    EXPECT_EQ(parser.TextList().LongCount(), c.nLongs);
    // Key 3 lies behind the filler of key 2, so finding it shows that the entries were read from
    // their true start.
    if (c.nShorts == 3) {
      EXPECT_EQ(Short(3), "TRES");
    }
  }
}

// The distance runs from the block's first byte to the end of the file, trailing blanks included:
// 69 for the block alone, 99 with 30 blanks. A null file leaves the caller's value untouched,
// while a file without a block in reach sets it to -1.
TEST_F(Mfd4TextTablesTest, TheInformationBlockIsFoundByItsDistanceFromTheEnd) {
  int32_t iDistance = 12345;
  EXPECT_FALSE(CMfdParser4::bFindInfoBlock(nullptr, &iDistance));
  EXPECT_EQ(iDistance, 12345);
  struct stCase {
    Bytes dump;
    bool bFound;
    int32_t iDistance;
  };
  const Bytes sBefore = Bytes(2000, 'x') + Bytes(1, '\0');
  const stCase kCases[] = {
      {sBefore + kInfoBlock, true, static_cast<int32_t>(kInfoBlock.size())},
      {sBefore + kInfoBlock + Bytes(30, ' '), true, static_cast<int32_t>(kInfoBlock.size()) + 30},
      {sBefore + "no tag here", false, -1},
      {kInfoBlock, true, static_cast<int32_t>(kInfoBlock.size())},  // the whole file
      {kInfoBlock + Bytes(1500, ' '), false, -1},                   // its start lies too far back
      {Bytes(), false, -1},
  };
  for (const stCase& c : kCases) {
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), c.dump);
    std::unique_ptr<CRawFile> pFile = Env()->OpenFile(m_env.Host("\\dumps\\mfd.bin"), kOpenRead);
    // Zero is neither a valid distance nor the failure value, so each case proves that the call
    // wrote its result.
    iDistance = 0;
    EXPECT_EQ(CMfdParser4::bFindInfoBlock(pFile.get(), &iDistance), c.bFound);
    EXPECT_EQ(iDistance, c.iDistance);
  }
}

TEST_F(Mfd4TextTablesTest, ReferencesAreReplacedByTheirShortTextsAndCutToTheDestination) {
  Load(Dump({}, {{5, "XYZ"}, {6, "XYZ\r"}, {7, "longo demais"}}));
  struct stCase {
    Bytes sIn;
    size_t nSize;
    const char* szOut;
  };
  // A reference is 1E and a two-byte key, low byte first. Inputs holding a zero byte need an
  // explicit length, and "B" is a separate literal because it would otherwise be taken as a hex
  // digit of the escape. With size 8, "Alongo " is seven characters plus the terminator.
  const stCase kCases[] = {
      {Bytes("A\x1E\x05\x00" "B", 5), 64, "AXYZB"},  // the key's zero high byte is no end
      {Bytes("A\x1E\x06\x00", 4), 64, "AXYZ"},    // at the end: the carriage return goes
      {Bytes("A\x1E\x06\x00" "B", 5), 64, "AXYZ\rB"},  // inside the text it stays
      {Bytes("A\x1E\x09\x00" "B", 5), 64, "AB"},  // no such key: nothing
      {Bytes("A\x1E\x07\x00" "B", 5), 8, "Alongo "},  // cut to the destination
      {Bytes("A\x1E\x07", 3), 3, "Al"},  // a key cut by the buffer: its missing byte is 0
      {"\xC6", 64, "\xE3"},                 // ã: code page 850 to Windows-1252
  };
  for (const stCase& c : kCases) {
    // The zero fill terminates inputs shorter than the buffer; the three-byte case fills it
    // completely, leaving no terminator. An input must not exceed nSize, as the copy does not
    // check it.
    std::vector<char> ac(c.nSize, '\0');
    std::copy(c.sIn.begin(), c.sIn.end(), ac.begin());
    // The pages are set before expanding because the last case expects the converted character in
    // the result.
    m_pParser->iSetPages(kCodePagePrinter, kCodePageCaller);
    m_pParser->ExpandTextReferences(ac.data(), ac.size());
    EXPECT_STREQ(ac.data(), c.szOut);
  }
}

}  // namespace
}  // namespace norvane::test
