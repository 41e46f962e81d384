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

namespace norvane::test {
namespace {

// Day numbers from 2000-01-01.
constexpr uint32_t kFeb1 = 31;

stMfIdentification Ident() {
  stMfIdentification r;
  r.sSerial = "KO0123456789";
  r.sModel = "FS-2100";
  return r;
}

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

template <size_t N>
void Put(char (&slot)[N], const std::string& s) {
  std::memset(slot, 0, N);
  std::memcpy(slot, s.data(), std::min(s.size(), N - 1));
}

// ---- The sections worked out from the ledger ----

struct stExpected {
  int32_t lGnf = 0, lCrz = 0, lCro = 0, lCfd = 0, lCancelled = 0, lAttempts = 0;
  stLmfRestarts restarts{};
  stLmfRestartsC interventions{};
  stLmfDetailTapes tapes{};
  stLmfUser users[kLmfUsers] = {};
  stLmfGeneralData general{};
};

char V(bool b) { return b ? 'V' : ' '; }

stExpected FromLedger(const CMfScenario& s) {
  const BGen eGen = s.Generation();
  const bool b4 = eGen == BGen::Gen4;
  stExpected e;
  std::vector<stMfUser> users;
  std::vector<int32_t> userCros;
  std::vector<int64_t> gts;
  std::vector<std::pair<const stMfRestart*, const stMfLedgerEntry*>> restarts, technical;
  int32_t lRestarts = 0, lTapesSinceUser = 0, lReductions = 0;
  int nTapes = 0, nVersions = 0, nCurrencies = 0, nMfd = 0, nAttempts = 0;
  std::string sIm40;
  bool bIm40 = false;
  std::vector<const stMfLedgerEntry*> decimals;
  stLmfGeneralData& g = e.general;
  for (const stMfLedgerEntry& entry : s.Ledger()) {
    if (!entry.bRead) continue;
    const auto lDay = static_cast<int32_t>(static_cast<int16_t>(entry.uDay));
    const auto lTime = static_cast<int32_t>(entry.uTime);
    if (const auto* r = std::get_if<stMfRestart>(&entry.record)) {
      if (r->bTechnical) {
        technical.push_back({r, &entry});
      } else {
        restarts.push_back({r, &entry});
        ++lRestarts;
        if (!b4) e.lCro = static_cast<int32_t>(r->uCro & 0xFFFF);
      }
    } else if (const auto* t = std::get_if<stMfTapeInUse>(&entry.record)) {
      ++lTapesSinceUser;
      if (nTapes < kLmfDetailTapes) {
        stLmfDetailTapes& d = e.tapes;
        d.iCfd[nTapes] = static_cast<int32_t>(t->uCfd);
        d.iDay[nTapes] = lDay;
        d.iSeconds[nTapes] = lTime;
        d.cTimeMark[nTapes] = V(t->ucFlag != 0);
        d.iFirstCoo[nTapes] = static_cast<int32_t>(t->uFirstCoo);
        d.iLastCoo[nTapes] = static_cast<int32_t>(t->uLastCoo);
        Put(d.szCnpj[nTapes], t->sCnpj.substr(0, 20));
        ++nTapes;
      }
    } else if (const auto* u = std::get_if<stMfUser>(&entry.record)) {
      users.push_back(*u);
      userCros.push_back(lRestarts + 1);
      gts.push_back(0);
      lTapesSinceUser = 0;
      decimals.push_back(&entry);
    } else if (const auto* r = std::get_if<stMfReduction>(&entry.record)) {
      ++lReductions;
      if (!users.empty()) gts.back() += static_cast<int64_t>(r->llGross);
    } else if (const auto* v = std::get_if<stMfVersion>(&entry.record)) {
      if (nVersions < kLmfGeneralEntries) {
        char sz[40];
        std::snprintf(sz, sizeof sz, "%02d.%02d.%02d", static_cast<int8_t>(v->ucMajor),
                      static_cast<int8_t>(v->ucMinor), static_cast<int8_t>(v->ucBuild));
        Put(g.szSbVersion[nVersions], sz);
        g.iSbDay[nVersions] = lDay;
        g.iSbSeconds[nVersions] = lTime;
        g.cSbMark[nVersions] = V(v->ucFlag != 0);
        ++nVersions;
      }
    } else if (const auto* c = std::get_if<stMfCurrency>(&entry.record)) {
      if (nCurrencies < kLmfGeneralEntries) {
        Put(g.szCurrency[nCurrencies], c->sSymbol.substr(0, 4));
        g.iCurrencyDay[nCurrencies] = lDay;
        g.iCurrencySeconds[nCurrencies] = lTime;
        g.cCurrencyMark[nCurrencies] = b4 ? V(c->ucFlag != 0) : ' ';
        ++nCurrencies;
      }
    } else if (const auto* m = std::get_if<stMfTapeIdentification>(&entry.record)) {
      if (nMfd < kLmfGeneralEntries) {
        Put(g.szMfdSerial[nMfd], m->sSerial.substr(0, 20));
        const int iState = m->ucState >> 6;
        g.cMfdLetter[nMfd] = nMfd == 0 || iState == 0 ? ' ' : iState == 1 ? 'E' : 'B';
        ++nMfd;
      }
    } else if (const auto* a = std::get_if<stMfReplaceAttempt>(&entry.record)) {
      if (b4 && nAttempts < kLmfSbAttempts) {
        g.iSbAttemptDay[nAttempts] = lDay;
        g.iSbAttemptSeconds[nAttempts] = lTime;
        g.cSbAttemptMark[nAttempts] = V(a->ucFlag != 0);
        g.iSbAttemptCro[nAttempts] = static_cast<int32_t>(a->uCro);
        ++nAttempts;
      }
    } else if (const auto* n = std::get_if<stMfCounters>(&entry.record)) {
      if (b4) {
        e.lGnf = static_cast<int32_t>(n->uGnf);
        e.lCrz = static_cast<int32_t>(n->uCrz);
        e.lCro = static_cast<int32_t>(n->uCro);
        e.lCfd = static_cast<int32_t>(n->uCfd);
        e.lCancelled = static_cast<int32_t>(n->uCancelled);
        e.lAttempts = static_cast<int32_t>(n->uAttempts);
      }
    } else if (const auto* im = std::get_if<stMfMunicipal>(&entry.record)) {
      if (eGen == BGen::Gen3) {
        sIm40 = im->sIm.substr(0, 20);
        bIm40 = true;
      }
    }
  }
  if (!b4) {
    e.lCfd = lTapesSinceUser;
    for (const stMfLedgerEntry& entry : s.Ledger()) {
      const auto* r = std::get_if<stMfReduction>(&entry.record);
      if (r && entry.bRead) e.lCrz = static_cast<int32_t>(r->uCrz);
    }
  }
  g.iReductionsLeft = (eGen == BGen::Default ? 3000 : eGen == BGen::Gen3 ? 3500 : 3650) - lReductions;

  // Restarts in file order; generation 4: areas 48 and 27 ("F") placed by CRO up to a CRO 0.
  if (!b4) {
    for (size_t i = 0; i < restarts.size() && i < static_cast<size_t>(kLmfRestarts); ++i) {
      const auto& [r, entry] = restarts[i];
      e.restarts.iCro[i] = static_cast<int32_t>(r->uCro & 0xFFFF);
      e.restarts.iDay[i] = static_cast<int16_t>(entry->uDay);
      e.restarts.iSeconds[i] = static_cast<int32_t>(entry->uTime);
      e.restarts.cTimeMark[i] = V(r->ucFlag != 0);
      e.restarts.cCroMark[i] = r->ucDataLoss != 0 ? '#' : ' ';
    }
  } else {
    std::vector<std::pair<const stMfRestart*, const stMfLedgerEntry*>> collected = technical;
    for (const auto& p : restarts) {
      if (p.first->cType == 'F') collected.push_back(p);
    }
    for (const auto& [r, entry] : collected) {
      if (r->uCro == 0) break;
      if (r->uCro > 999) continue;
      const size_t i = r->uCro - 1;
      stLmfRestartsC& t = e.interventions;
      t.iCro[i] = static_cast<int32_t>(r->uCro);
      t.iDay[i] = static_cast<int16_t>(entry->uDay);
      t.iSeconds[i] = static_cast<int32_t>(entry->uTime);
      t.iCoo[i] = static_cast<int32_t>(r->uCoo);
      t.iCrz[i] = static_cast<int32_t>(r->uCrz);
      t.iType[i] = static_cast<uint8_t>(r->cType);
      t.cTimeMark[i] = V(r->ucFlag != 0);
      t.cCroMark[i] = r->ucDataLoss != 0 ? '#' : ' ';
    }
  }

  // Users, the decimals lists and the GT words.
  int nQty = 0, nUnit = 0;
  for (size_t i = 0; i < users.size(); ++i) {
    const stMfUser& u = users[i];
    const stMfLedgerEntry& entry = *decimals[i];
    const int32_t lDay = static_cast<int16_t>(entry.uDay);
    const auto lTime = static_cast<int32_t>(entry.uTime);
    if (i < static_cast<size_t>(kLmfUsers) && !b4) {
      stLmfUser& x = e.users[i];
      x.iCro = userCros[i];
      x.cTimeMark = ' ';
      for (const auto& [r, rentry] : restarts) {
        if (static_cast<int32_t>(r->uCro & 0xFFFF) != userCros[i]) continue;
        x.iDay = static_cast<int16_t>(rentry->uDay);
        x.iSeconds = static_cast<int32_t>(rentry->uTime);
        x.cTimeMark = V(r->ucFlag != 0);
      }
      Put(x.szCnpj, u.sCnpj.substr(0, 20));
      Put(x.szIe, u.sIe.substr(0, 20));
      Put(x.szIm, bIm40 ? sIm40 : u.sIm.substr(0, 20));
      x.llGt = gts[i];
    }
    const int32_t lQty = u.ucDecimals >> 4, lUnit = u.ucDecimals & 0x0F;
    if ((nQty == 0 || g.iQtyDecimals[nQty - 1] != lQty) && nQty < kLmfGeneralEntries) {
      g.iQtyDecimals[nQty] = lQty;
      g.iQtyDay[nQty] = lDay;
      g.iQtySeconds[nQty] = lTime;
      ++nQty;
    }
    if ((nUnit == 0 || g.iUnitDecimals[nUnit - 1] != lUnit) && nUnit < kLmfGeneralEntries) {
      g.iUnitDecimals[nUnit] = lUnit;
      g.iUnitDay[nUnit] = lDay;
      g.iUnitSeconds[nUnit] = lTime;
      ++nUnit;
    }
    if (i < static_cast<size_t>(kLmfGeneralEntries)) {
      std::string word = u.gtWord;
      word.resize(10, '\0');
      std::memcpy(g.szGtWord[i], word.data(), 10);
      g.iGtWordDay[i] = lDay;
      g.iGtWordSeconds[i] = lTime;
      g.cGtWordMark[i] = V(u.ucFlag != 0);
    }
  }
  if (eGen != BGen::Default && nQty > 0) {
    for (const stMfLedgerEntry& entry : s.Ledger()) {
      const auto* d = std::get_if<stMfDecimals>(&entry.record);
      if (!d || !entry.bRead) continue;
      const int32_t lBits = static_cast<int8_t>(d->ucBits);
      g.iQtyDecimals[nQty - 1] = (lBits & 1) ? 3 : 2;
      g.iUnitDecimals[nUnit - 1] = (lBits & 2) ? 3 : 2;
      g.iQtyDay[nQty - 1] = g.iUnitDay[nUnit - 1] = static_cast<int16_t>(entry.uDay);
      g.iQtySeconds[nQty - 1] = g.iUnitSeconds[nUnit - 1] = static_cast<int32_t>(entry.uTime);
    }
  }
  return e;
}

class MfMirrorFeedersTest : public MfMirrorFixture {
 protected:
  // Every section but the reductions equals the one worked out from the ledger; each mirror
  // call is followed by its XML twin with the same record.
  void ExpectSectionsOf(const CMfScenario& s) {
    const stExpected e = FromLedger(s);
    const bool b4 = s.Generation() == BGen::Gen4;
    if (b4) {
      ASSERT_EQ(Calls("MirrorLmfHeaderC").size(), 1u);
      char sz[128];
      std::snprintf(sz, sizeof sz, "MirrorLmfHeaderC(4, 0, 0, %d, %d, %d, %d, %d, %d, 0)", e.lGnf, e.lCrz, e.lCro,
                    e.lCfd, e.lCancelled, e.lAttempts);
      EXPECT_EQ(Calls("MirrorLmfHeaderC")[0], sz);
      EXPECT_TRUE(bSameBytes(Section<stLmfRestartsC>("MirrorLmfRestarts"), e.interventions));
      EXPECT_TRUE(Calls("MirrorLmfUsers").empty());
    } else {
      char sz[128];
      std::snprintf(sz, sizeof sz, "MirrorLmfHeader(4, 0, 0, 0, %d, %d, %d, 0)", e.lCrz, e.lCro, e.lCfd);
      EXPECT_EQ(Calls("MirrorLmfHeader"), std::vector<std::string>{sz});
      EXPECT_TRUE(bSameBytes(Section<stLmfRestarts>("MirrorLmfRestarts"), e.restarts));
      using Users = stLmfUser[kLmfUsers];
      const Users& users = Section<Users>("MirrorLmfUsers");
      for (int i = 0; i < kLmfUsers; ++i) {
        SCOPED_TRACE("user " + std::to_string(i + 1));
        EXPECT_TRUE(bSameBytes(users[i], e.users[i]));
        EXPECT_EQ(users[i].llGt, e.users[i].llGt);
      }
    }
    EXPECT_TRUE(bSameBytes(Section<stLmfDetailTapes>("MirrorLmfDetailTapes"), e.tapes));
    const stLmfGeneralData& g = Section<stLmfGeneralData>("MirrorLmfGeneralData");
    EXPECT_EQ(g.iReductionsLeft, e.general.iReductionsLeft);
    EXPECT_TRUE(bSameBytes(g, e.general));

    // Each mirror operation and its twin, with the same record.
    const std::vector<std::string>& calls = m_fan.Calls();
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].rfind("MirrorLmf", 0) != 0) continue;
      ASSERT_LT(i + 1, calls.size());
      const std::string sTwin = "Xml" + calls[i].substr(6);
      if (calls[i].rfind("MirrorLmfHeaderC(", 0) == 0) {
        EXPECT_EQ(calls[i + 1].rfind("XmlLmfHeader(", 0), 0u);
        continue;
      }
      const size_t nHash = calls[i].rfind('#');
      if (nHash == std::string::npos) {
        EXPECT_EQ(calls[i + 1], sTwin);
        continue;
      }
      EXPECT_EQ(calls[i + 1].substr(0, nHash - 6), sTwin.substr(0, nHash - 6)) << calls[i];
      const size_t a = std::stoul(calls[i].substr(nHash + 1)), b = std::stoul(calls[i + 1].substr(calls[i + 1].rfind('#') + 1));
      EXPECT_EQ(b, a + 1);
    }
  }
};

TEST_F(MfMirrorFeedersTest, SectionsInThePrintersOrder) {
  for (BGen eGen : kMirrorGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    CMfScenario s(eGen);
    s.Add(Ident(), kFeb1).Add(User("11"), kFeb1, 10);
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
    EXPECT_EQ(Names(), expected);
    ExpectSectionsOf(s);
  }
}

// The maximal dump: ten users with their restarts, detail tapes, GT words, decimals and
// reductions, and every area of the generation.
TEST_F(MfMirrorFeedersTest, MaximalDumpSectionsMatchTheLedger) {
  for (BGen eGen : kMirrorGenerations) {
    SCOPED_TRACE(GenName(eGen));
    m_fan.Clear();
    const CMfScenario s = MfMaximalScenario(eGen);
    ASSERT_EQ(Run(s), 0);
    ExpectSectionsOf(s);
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
    EXPECT_EQ(g.iQtyDay[0], 0);
    EXPECT_EQ(g.iQtySeconds[0], 0);
    EXPECT_EQ(g.iUnitSeconds[0], 0);
    EXPECT_EQ(g.szGtWord[0][0], '\0');
    if (eGen != BGen::Gen4) {
      using Users = stLmfUser[kLmfUsers];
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
    s.Add(stMfRestart{false, 0, 0, 1}, kFeb1 + 1, 100).Add(stMfRestart{false, 1, 1, 1}, kFeb1 + 2, 200);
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
    EXPECT_STREQ(u.szIm, eGen == BGen::Gen3 ? "IM-FROM-AREA-40-LONG" : "IM-11");
    const stLmfRestarts& r = Section<stLmfRestarts>("MirrorLmfRestarts");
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
  const auto technical = [](uint32_t uCro) { return stMfRestart{true, 0, 0, uCro, 10 + uCro, 5, 'T'}; };
  const auto restart = [](uint32_t uCro, char cType) { return stMfRestart{false, 1, 0, uCro, 20 + uCro, 6, cType}; };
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
    EXPECT_STREQ(g.szCurrency[0], "ABCD");
    EXPECT_STREQ(g.szSbVersion[0], "01.02.03");
    EXPECT_EQ(g.iQtyDecimals[0], 2);
    EXPECT_EQ(g.iGtWordSeconds[2], 3);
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
    EXPECT_EQ(g.iQtyDay[2], 0);
    EXPECT_EQ(g.iQtySeconds[2], 0);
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
    for (int i = 0; i < 12; ++i) s.Add(User(std::to_string(10 + i), static_cast<uint8_t>(i % 2 ? 0x23 : 0x32)), kFeb1, i);
    for (uint32_t i = 0; i < 1000; ++i) {
      stMfRestart r{false, 0, 0, i + 1};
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
      EXPECT_EQ(Section<stLmfRestarts>("MirrorLmfRestarts").iCro[998], 999);
    } else {
      EXPECT_EQ(Section<stLmfRestartsC>("MirrorLmfRestarts").iCro[998], 999);
    }
    EXPECT_EQ(Section<stLmfDetailTapes>("MirrorLmfDetailTapes").iCfd[199], 200);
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
    const std::vector<std::string> before = m_fs.Files(Folder());
    EXPECT_EQ(RunMirror(), 1);
    EXPECT_TRUE(m_fan.Calls().empty());
    EXPECT_EQ(m_fs.Files(Folder()), before);
    // A whole split: after the run the folder holds no record file.
    ASSERT_EQ(Run(s), 0);
    EXPECT_EQ(m_fs.Files(Folder()), std::vector<std::string>{"dump.bin"});
  }
}

}  // namespace
}  // namespace norvane::test
