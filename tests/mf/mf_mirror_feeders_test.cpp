// The reading's sections other than the reductions: header, restarts (generation 4:
// interventions), detail tapes, users and general data, each compared with the record worked out
// from the dump builder's ledger, and the order of the calls, by generation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "mf/mf_store.h"
#include "mf_mirror_fixture.h"
#include "support/mf_mirror_ledger.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Day numbers from 2000-01-01.
constexpr uint32_t kFeb1 = 31;

stMfIdentification Ident() {
  stMfIdentification r;
  r.sSerial = "KO0123456789";
  r.sModel = "FS-2100";
  return r;
}

// The number passed as sCnpj also goes into sIe and sIm, so a record can be traced to its user by
// any of the three. The high half of ucDecimals gives the quantity decimals and the low half the
// unit price decimals.
stMfUser User(const std::string& sCnpj, uint8_t ucDecimals = 0x22, uint8_t ucFlag = 0) {
  stMfUser u;
  u.sCnpj = sCnpj;
  u.sIe = "IE-" + sCnpj;
  u.sIm = "IM-" + sCnpj;
  u.gtWord = "ABCDEFGHIJ";
  u.ucDecimals = ucDecimals;
  u.ucFlag = ucFlag;
  return u;
}

// Both checks read what the last Run left in m_fan, so a test calls them after Run and before the
// next Clear. ExpectReductionsOf replays the ledger's reductions against the recorded calls one at
// a time, while ExpectSectionsOf looks each other section up by its operation name and then checks
// the pairing of all mirror calls with their XML twins.
class MfMirrorFeedersTest : public MfMirrorFixture {
 protected:
  // The reductions section, call by call and record by record, as worked out from the ledger.
  template <class Reduction, class Month, class Period>
  void ExpectReductionsOf(const CMfScenario& s) {
    // The open bracket in each prefix matters: without it "MirrorLmfReduction" would also match
    // the reductions header, and that call would be pushed twice.
    std::vector<std::string> calls;
    for (const std::string& c : m_fan.Calls()) {
      for (const char* sz : {"MirrorLmfReductionsHeader(", "MirrorLmfReduction(", "MirrorLmfMonthTotal(",
                             "MirrorLmfPeriodTotal("}) {
        if (c.rfind(sz, 0) == 0) calls.push_back(c);
      }
    }
    size_t n = 0;
    // Hands out the recorded calls in order. Past the end it gives "(none)", so a missing call
    // shows up as a text mismatch and not as a read beyond the vector. The text is static because
    // it is returned by reference.
    const auto next = [&]() -> const std::string& {
      static const std::string kNone = "(none)";
      return n < calls.size() ? calls[n++] : kNone;
    };
    stLedgerReductionCalls<Reduction, Month, Period> expected;
    expected.header = [&](int32_t iUser, int32_t iContinued) {
      EXPECT_EQ(next(), "MirrorLmfReductionsHeader(" + std::to_string(iUser) + ", " + std::to_string(iContinued) + ")");
    };
    // The text is compared up to '#', since the number after it is the recorder's own block
    // number. The ASSERT leaves this lambda on a mismatch, which keeps BlockOf from parsing a
    // number out of "(none)", where std::stoul would throw.
    expected.line = [&](int32_t iDay, int32_t iCrz, const Reduction& r) {
      const std::string& c = next();
      ASSERT_EQ(c.substr(0, c.find('#')), "MirrorLmfReduction(" + std::to_string(iDay) + ", " + std::to_string(iCrz) + ", 4, ");
      EXPECT_TRUE(bSameBytes(BlockOf<Reduction>(c), r)) << c;
    };
    expected.month = [&](int32_t iDay, int32_t iCrz, Month& t) {
      const std::string& c = next();
      ASSERT_EQ(c.substr(0, c.find('#')), "MirrorLmfMonthTotal(" + std::to_string(iDay) + ", " + std::to_string(iCrz) + ", 4, ");
      EXPECT_TRUE(bSameBytes(BlockOf<Month>(c), t)) << c;
    };
    expected.period = [&](Period& t) {
      const std::string& c = next();
      ASSERT_EQ(c.substr(0, c.find('#')), "MirrorLmfPeriodTotal(4, ");
      EXPECT_TRUE(bSameBytes(BlockOf<Period>(c), t)) << c;
    };
    LedgerReductions(s, expected);
    // LedgerReductions has taken one call for each one it expects. Calls left over here are ones
    // the ledger does not know; missing ones have already failed through "(none)".
    EXPECT_EQ(n, calls.size());
  }

  // Every section but the reductions equals the one worked out from the ledger; each mirror
  // call is followed by its XML twin with the same record.
  void ExpectSectionsOf(const CMfScenario& s) {
    const stLedgerSections e = LedgerSections(s);
    const bool b4 = s.Generation() == BGen::Gen4;
    // Generation 4 has its own header operation with more counters, its own restarts layout and no
    // users section. The type given to Section must match the layout that was recorded.
    if (b4) {
      // An ASSERT, because the call is indexed just below.
      ASSERT_EQ(Calls("MirrorLmfHeaderC").size(), 1u);
      char sz[128];
      std::snprintf(sz, sizeof sz, "MirrorLmfHeaderC(4, 0, 0, %d, %d, %d, %d, %d, %d, 0)", e.lGnf, e.lCrz, e.lCro,
                    e.lCfd, e.lCancelled, e.lAttempts);
      EXPECT_EQ(Calls("MirrorLmfHeaderC")[0], sz);
      EXPECT_TRUE(bSameBytes(Section<stLmfRestartsC>("MirrorLmfRestarts"), e.interventions));
      EXPECT_TRUE(Calls("MirrorLmfUsers").empty());
    } else {
      char sz[128];
      // The closing 0 is the lSimplified value that Run passes by default, so this check fits full
      // readings and not simplified ones.
      std::snprintf(sz, sizeof sz, "MirrorLmfHeader(4, 0, 0, 0, %d, %d, %d, 0)", e.lCrz, e.lCro, e.lCfd);
      EXPECT_EQ(Calls("MirrorLmfHeader"), std::vector<std::string>{sz});
      EXPECT_TRUE(bSameBytes(Section<stLmfRestarts>("MirrorLmfRestarts"), e.restarts));
      using Users = stLmfUser[kLmfUsers];
      // The users travel as one block holding the whole array, unused places included, so empty
      // entries are compared too.
      const Users& users = Section<Users>("MirrorLmfUsers");
      for (int i = 0; i < kLmfUsers; ++i) {
        SCOPED_TRACE("user " + std::to_string(i + 1));
        EXPECT_TRUE(bSameBytes(users[i], e.users[i]));
        // bSameBytes just says yes or no. Comparing this field again by value makes a failure show
        // both amounts; iReductionsLeft below is repeated for the same reason.
        EXPECT_EQ(users[i].llGt, e.users[i].llGt);
      }
    }
    // The comparison is by memcmp, so padding and the bytes behind a string's terminator count as
    // well. Both the reader's record and the ledger's must have them set alike.
    EXPECT_TRUE(bSameBytes(Section<stLmfDetailTapes>("MirrorLmfDetailTapes"), e.tapes));
    const stLmfGeneralData& g = Section<stLmfGeneralData>("MirrorLmfGeneralData");
    EXPECT_EQ(g.iReductionsLeft, e.general.iReductionsLeft);
    EXPECT_TRUE(bSameBytes(g, e.general));

    // Each mirror operation and its twin, with the same record.
    const std::vector<std::string>& calls = m_fan.Calls();
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].rfind("MirrorLmf", 0) != 0) continue;
      ASSERT_LT(i + 1, calls.size());
      // "Mirror" is six characters long: "MirrorLmfPeriodTotal(4, #7)" becomes
      // "XmlLmfPeriodTotal(4, #7)".
      const std::string sTwin = "Xml" + calls[i].substr(6);
      // Generation 4's header breaks the naming rule: its twin is XmlLmfHeader, without the C.
      // Only the name is checked here, not the arguments.
      if (calls[i].rfind("MirrorLmfHeaderC(", 0) == 0) {
        EXPECT_EQ(calls[i + 1].rfind("XmlLmfHeader(", 0), 0u);
        continue;
      }
      const size_t nHash = calls[i].rfind('#');
      // A call without a record has no block number, so its twin must match to the last character.
      if (nHash == std::string::npos) {
        EXPECT_EQ(calls[i + 1], sTwin);
        continue;
      }
      // The compared prefix stops ahead of the '#', because the two block numbers differ.
      EXPECT_EQ(calls[i + 1].substr(0, nHash - 6), sTwin.substr(0, nHash - 6)) << calls[i];
      const size_t a = std::stoul(calls[i].substr(nHash + 1)), b = std::stoul(calls[i + 1].substr(calls[i + 1].rfind('#') + 1));
      // If the mirror call carries #7, its twin must carry #8: the twin's block was recorded next,
      // with no other in between.
      EXPECT_EQ(b, a + 1);
    }
  }
};

TEST_F(MfMirrorFeedersTest, SectionsInThePrintersOrder) {
  for (BGen eGen : kMirrorGenerations) {
    SCOPED_TRACE(GenName(eGen));
    // The three generations share one recorder within a test. Without this, the calls of the
    // previous generation would still be found by Calls, Names and Section.
    m_fan.Clear();
    CMfScenario s(eGen);
    s.Add(Ident(), kFeb1).Add(User("11"), kFeb1, 10);
    // A single reduction gives exactly one line, one month total and one period total, so the
    // whole order of calls can be written out below.
    stMfReduction r;
    r.uCrz = 1;
    r.uCro = 1;
    r.llGross = 100;
    s.Add(r, kFeb1 + 1).Marker();
    ASSERT_EQ(Run(s), 0);
    std::vector<std::string> expected = {eGen == BGen::Gen4 ? "MirrorLmfHeaderC" : "MirrorLmfHeader", "XmlLmfHeader",
                                         "MirrorLmfRestarts", "XmlLmfRestarts", "MirrorLmfDetailTapes",
                                         "XmlLmfDetailTapes"};
    if (eGen != BGen::Gen4) expected.insert(expected.end(), {"MirrorLmfUsers", "XmlLmfUsers"});
    expected.insert(expected.end(), {"MirrorLmfReductionsHeader", "XmlLmfReductionsHeader", "MirrorLmfReduction",
                                     "XmlLmfReduction", "MirrorLmfMonthTotal", "XmlLmfMonthTotal",
                                     "MirrorLmfPeriodTotal", "XmlLmfPeriodTotal", "MirrorLmfGeneralData",
                                     "XmlLmfGeneralData"});
    // Names leaves out the SetMfSerialNumber calls, which is why they are absent from the expected
    // list.
    EXPECT_EQ(Names(), expected);
    ExpectSectionsOf(s);
  }
}

// The maximal dump: ten users with their restarts, detail tapes, GT words, decimals and
// reductions, and every area of the generation; every section, the reductions call by call.
TEST_F(MfMirrorFeedersTest, MaximalDumpSectionsMatchTheLedger) {
  for (BGen eGen : kMirrorGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    const CMfScenario s = MfMaximalScenario(eGen);
    ASSERT_EQ(Run(s), 0);
    ExpectSectionsOf(s);
    // Generation 4 carries its reductions and totals in the C layouts; the other two generations
    // share one set of types. The template arguments select how the recorded blocks are read back.
    if (eGen == BGen::Gen4) {
      ExpectReductionsOf<stLmfReductionC, stLmfMonthTotalC, stLmfPeriodTotalC>(s);
    } else {
      ExpectReductionsOf<stLmfReduction, stLmfMonthTotal, stLmfPeriodTotal>(s);
    }
  }
}

TEST_F(MfMirrorFeedersTest, DumpWithoutUsers) {
  for (BGen eGen : kMirrorGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    CMfScenario s(eGen);
    s.Add(Ident(), kFeb1);
    // Area-39 records have no last decimals entry to overwrite: skipped.
    if (eGen != BGen::Default) s.Add(stMfDecimals{3}, kFeb1, 5).Add(stMfDecimals{1}, kFeb1, 6);
    s.Marker();
    ASSERT_EQ(Run(s), 0);
    const stLmfGeneralData& g = Section<stLmfGeneralData>("MirrorLmfGeneralData");
    // The area-39 records above were written at seconds 5 and 6, so a record stored by mistake
    // would show up in these times.
    EXPECT_EQ(g.iQtyDay[0], 0);
    EXPECT_EQ(g.iQtySeconds[0], 0);
    EXPECT_EQ(g.iUnitSeconds[0], 0);
    EXPECT_EQ(g.szGtWord[0][0], '\0');
    if (eGen != BGen::Gen4) {
      using Users = stLmfUser[kLmfUsers];
      // The users section is sent even when the dump has no user, with its entries empty.
      EXPECT_EQ(Section<Users>("MirrorLmfUsers")[0].iCro, 0);
    }
    ExpectSectionsOf(s);
  }
}

TEST_F(MfMirrorFeedersTest, UserTakesTheLaterRestartOfItsCro) {
  for (BGen eGen : {BGen::Default, BGen::Gen3}) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    CMfScenario s(eGen);
    // The user is recorded at CRO 1 (no restart before it); two restarts carry CRO 1.
    s.Add(Ident(), kFeb1).Add(User("11"), kFeb1, 10);
    // Day and time differ between the two, so Feb 3 at 200 seconds can come from the second one
    // alone. That one also sets the fields seen below as 'V' in the time mark and '#' in the CRO
    // mark.
    s.Add(stMfRestart{false, 0, 0, 1}, kFeb1 + 1, 100).Add(stMfRestart{false, 1, 1, 1}, kFeb1 + 2, 200);
    // A still later restart with another CRO: the user must be matched by CRO and not simply get
    // the newest restart.
    s.Add(stMfRestart{false, 0, 0, 3}, kFeb1 + 3, 300);
    if (eGen == BGen::Gen3) s.Add(stMfMunicipal{"IM-FROM-AREA-40-LONGER-THAN-20"}, kFeb1 + 3);
    s.Marker();
    ASSERT_EQ(Run(s), 0);
    using Users = stLmfUser[kLmfUsers];
    const stLmfUser& u = Section<Users>("MirrorLmfUsers")[0];
    EXPECT_EQ(u.iCro, 1);
    EXPECT_EQ(u.iDay, static_cast<int32_t>(kFeb1 + 2));
    EXPECT_EQ(u.iSeconds, 200);
    EXPECT_EQ(u.cTimeMark, 'V');
    // In generation 3 the area-40 text replaces the user's own sIm, cut to the 20 characters the
    // field shows.
    EXPECT_STREQ(u.szIm, eGen == BGen::Gen3 ? "IM-FROM-AREA-40-LONG" : "IM-11");
    const stLmfRestarts& r = Section<stLmfRestarts>("MirrorLmfRestarts");
    // This table follows the order of the records and keeps both restarts of CRO 1, so CRO 3
    // stands in the third entry and the fourth is empty.
    EXPECT_EQ(r.iCro[2], 3);
    EXPECT_EQ(r.cCroMark[1], '#');
    EXPECT_EQ(r.cCroMark[0], ' ');
    EXPECT_EQ(r.iCro[3], 0);
    ExpectSectionsOf(s);
  }
}

// Generation 4's interventions: area 48 and the type-"F" restarts of area 27, by CRO.
TEST_F(MfMirrorFeedersTest, Generation4InterventionsByCro) {
  struct stCase {
    const char* szName;
    std::vector<stMfRestart> records;
    std::vector<int32_t> expectedCros;  // the table's first entries
  };
  // The two helpers number their COO from 10 and from 20, so a table entry tells which kind of
  // record it came from.
  const auto technical = [](uint32_t uCro) { return stMfRestart{true, 0, 0, uCro, 10 + uCro, 5, 'T'}; };
  const auto restart = [](uint32_t uCro, char cType) { return stMfRestart{false, 1, 0, uCro, 20 + uCro, 6, cType}; };
  // CRO n belongs in entry n - 1, and an entry without a record stays 0. In the first case CRO 3
  // is left out because its type is 'R'. CRO 0 stops the copy, so the CRO 2 after it is lost,
  // whereas CROs 1,000 and 5,000 are passed over and the CRO 1 after them still gets in.
  const stCase cases[] = {
      {"area 48 at CRO 2, area 27 type F at CRO 1", {technical(2), restart(1, 'F'), restart(3, 'R')}, {1, 2, 0}},
      {"no CRO 1: nothing shown", {technical(2), technical(3)}, {0, 2, 3}},
      {"CRO 0 ends the copy", {technical(1), technical(0), technical(2)}, {1, 0}},
      {"CRO 1,000 and 5,000 skipped", {technical(1000), technical(5000), technical(1)}, {1, 0}},
      {"a later record of a CRO replaces the earlier", {technical(1), restart(1, 'F')}, {1, 0}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    m_fan.Clear();
    CMfScenario s(BGen::Gen4);
    s.Add(Ident(), kFeb1);
    uint32_t uTime = 100;
    for (const stMfRestart& r : c.records) s.Add(r, kFeb1, uTime++);
    s.Marker();
    ASSERT_EQ(Run(s), 0);
    const stLmfRestartsC& t = Section<stLmfRestartsC>("MirrorLmfRestarts");
    for (size_t i = 0; i < c.expectedCros.size(); ++i) EXPECT_EQ(t.iCro[i], c.expectedCros[i]) << i;
    ExpectSectionsOf(s);
  }
  // The replacing record's fields.
  const stLmfRestartsC& t = Section<stLmfRestartsC>("MirrorLmfRestarts");
  // The recorder still holds the last case of the loop, so the replacement case has to stay last
  // in the table. COO 21 is 20 + 1, from the area 27 record; the area 48 record would have left
  // 11.
  EXPECT_EQ(t.iType[0], 'F');
  EXPECT_EQ(t.iCoo[0], 21);
  EXPECT_EQ(t.cTimeMark[0], 'V');
}

TEST_F(MfMirrorFeedersTest, GeneralDataLists) {
  for (BGen eGen : kMirrorGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    CMfScenario s(eGen);
    s.Add(Ident(), kFeb1);
    // Quantity decimals 2, 2, 3: two quantity entries, three GT words.
    s.Add(User("11", 0x22), kFeb1, 1).Add(User("22", 0x22, 1), kFeb1, 2).Add(User("33", 0x33), kFeb1, 3);
    s.Add(stMfCurrency{1, "ABCDE"}, kFeb1, 4);
    // The flag byte runs through 0x00, 0x40, 0x80 and 0xC0. The letters expected below are blank,
    // 'E', 'B' and 'B': with both bits set, the 0x80 bit wins. The fifth tape starts over with a
    // blank.
    for (int i = 0; i < 11; ++i) {
      s.Add(stMfTapeIdentification{"MFD" + std::to_string(i), static_cast<uint8_t>(i % 4 << 6)}, kFeb1, 10 + i);
    }
    if (eGen != BGen::Default) {
      s.Add(stMfDecimals{0}, kFeb1 + 1, 50).Add(stMfDecimals{2}, kFeb1 + 2, 60);
    }
    s.Add(stMfVersion{1, 1, 2, 3}, kFeb1, 70);
    if (eGen == BGen::Gen4) s.Add(stMfReplaceAttempt{0, 9}, kFeb1, 80);
    s.Marker();
    ASSERT_EQ(Run(s), 0);
    const stLmfGeneralData& g = Section<stLmfGeneralData>("MirrorLmfGeneralData");
    // The fifth letter of "ABCDE" is dropped.
    EXPECT_STREQ(g.szCurrency[0], "ABCD");
    EXPECT_STREQ(g.szSbVersion[0], "01.02.03");
    EXPECT_EQ(g.iQtyDecimals[0], 2);
    // All three users carry the same GT word, yet each gets an entry; this list does not merge
    // repeats as the quantity decimals do.
    EXPECT_EQ(g.iGtWordSeconds[2], 3);
    // The second user is the one added with ucFlag 1.
    EXPECT_EQ(g.cGtWordMark[1], 'V');
    EXPECT_STREQ(g.szMfdSerial[9], "MFD9");
    EXPECT_EQ(g.cMfdLetter[0], ' ');
    EXPECT_EQ(g.cMfdLetter[1], 'E');
    EXPECT_EQ(g.cMfdLetter[2], 'B');
    EXPECT_EQ(g.cMfdLetter[3], 'B');
    EXPECT_EQ(g.cMfdLetter[4], ' ');
    if (eGen == BGen::Default) {
      EXPECT_EQ(g.iQtyDecimals[1], 3);
      EXPECT_EQ(g.iQtySeconds[1], 3);
    } else {
      // The second area-39 record decides the last entries: quantities 2, unit prices 3.
      EXPECT_EQ(g.iQtyDecimals[1], 2);
      EXPECT_EQ(g.iQtyDay[1], static_cast<int32_t>(kFeb1 + 2));
      EXPECT_EQ(g.iUnitDecimals[1], 3);
      EXPECT_EQ(g.iUnitSeconds[1], 60);
    }
    // Area-39 records overwrite the last entry and add none, so the third stays empty in every
    // generation.
    EXPECT_EQ(g.iQtyDay[2], 0);
    EXPECT_EQ(g.iQtySeconds[2], 0);
    // The currency record has its flag set in each generation, but the mark appears in generation
    // 4 alone.
    EXPECT_EQ(g.cCurrencyMark[0], eGen == BGen::Gen4 ? 'V' : ' ');
    ExpectSectionsOf(s);
  }
}

// Records beyond a table's room are skipped; nothing is written past it.
TEST_F(MfMirrorFeedersTest, FullTablesKeepTheirRoom) {
  for (BGen eGen : kMirrorGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    CMfScenario s(eGen);
    s.Add(Ident(), kFeb1);
    // Both halves of the decimals byte change from one user to the next, so each user calls for a
    // new entry in both decimals lists.
    for (int i = 0; i < 12; ++i) s.Add(User(std::to_string(10 + i), static_cast<uint8_t>(i % 2 ? 0x23 : 0x32)), kFeb1, i);
    for (uint32_t i = 0; i < 1000; ++i) {
      stMfRestart r{false, 0, 0, i + 1};
      // Without type 'F' these area 27 records would not count as interventions and the table
      // would stay empty.
      if (eGen == BGen::Gen4) r.cType = 'F';
      s.Add(r, kFeb1 + 1, i);
    }
    for (uint32_t i = 0; i < 250; ++i) s.Add(stMfTapeInUse{i + 1, 0, i, i + 1, "CNPJ"}, kFeb1 + 2, i);
    for (uint8_t i = 0; i < 25; ++i) s.Add(stMfVersion{0, i, 0, 0}, kFeb1 + 3, i).Add(stMfCurrency{0, "R$"}, kFeb1 + 3, i);
    if (eGen == BGen::Gen4) {
      for (uint32_t i = 0; i < 25; ++i) s.Add(stMfReplaceAttempt{0, i}, kFeb1 + 4, i);
    }
    s.Marker();
    ASSERT_EQ(Run(s), 0);
    ExpectSectionsOf(s);
    if (eGen != BGen::Gen4) {
      // These checks use fixed numbers and so hold independently of the ledger's own working. CROs
      // run from 1 to 1,000, which puts 999 in entry 998.
      EXPECT_EQ(Section<stLmfRestarts>("MirrorLmfRestarts").iCro[998], 999);
    } else {
      EXPECT_EQ(Section<stLmfRestartsC>("MirrorLmfRestarts").iCro[998], 999);
    }
    EXPECT_EQ(Section<stLmfDetailTapes>("MirrorLmfDetailTapes").iCfd[199], 200);
    // Entry 9 comes from the tenth user, i = 9, whose byte is 0x23: quantity decimals 2.
    EXPECT_EQ(Section<stLmfGeneralData>("MirrorLmfGeneralData").iQtyDecimals[9], 2);
  }
}

TEST_F(MfMirrorFeedersTest, FolderWithoutTheFirstRecordFileFeedsNothing) {
  for (BGen eGen : kMirrorGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    CMfScenario s(eGen);
    s.Add(Ident(), kFeb1).Add(User("11"), kFeb1).Marker();
    Split(s);
    m_fs.DeleteFile(Folder() + "/mf01.tmp");
    // Taken after the deletion, so the comparison below shows that the failed run neither removed
    // nor added a file.
    const std::vector<std::string> before = m_fs.Files(Folder());
    EXPECT_EQ(RunMirror(), 1);
    EXPECT_TRUE(m_fan.Calls().empty());
    EXPECT_EQ(m_fs.Files(Folder()), before);
    // A whole split: after the run the folder holds no record file.
    ASSERT_EQ(Run(s), 0);
    // Run splits the dump again, which brings back the deleted mf01.tmp before the reader starts.
    EXPECT_EQ(m_fs.Files(Folder()), std::vector<std::string>{"dump.bin"});
  }
}

}  // namespace
}  // namespace norvane::test
