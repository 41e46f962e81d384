/*
 * Derives from a scenario's ledger the section records and reduction callbacks that belong to it.
 * LedgerSections fills the general, tape, restart and user tables in one pass plus follow-up steps
 * that need the complete lists. Walk, behind both LedgerReductions overloads, groups the
 * reductions by user and reports lines, month totals and period totals. Both rely on ledger order
 * and ignore entries whose bRead is false, and the scenario's generation selects the layout and
 * rules.
 */
#include "support/mf_mirror_ledger.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "frame/day_numbers.h"

namespace norvane::test {

using BGen = test::eMfGeneration;

namespace {

template <size_t N>
void Put(char (&slot)[N], const std::string& s) {
  // Clearing first and copying at most N - 1 bytes leaves the slot terminated and without
  // leftovers.
  std::memset(slot, 0, N);
  std::memcpy(slot, s.data(), std::min(s.size(), N - 1));
}

char V(bool b) { return b ? 'V' : ' '; }

}  // namespace

// The first loop fills what can be decided entry by entry and collects restarts and users for
// later. The collected pointers refer to the ledger's own entries, so Ledger() has to hand out
// storage that outlives the loops.
stLedgerSections LedgerSections(const CMfScenario& s) {
  const BGen eGen = s.Generation();
  const bool b4 = eGen == BGen::Gen4;
  stLedgerSections e;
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
    // Only the low 16 bits count, read as signed: 0xFFFF becomes day -1.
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
      // Counted even when the tape table is full, because this number becomes lCfd below
      // generation 4.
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
      // A user is tied to the restart that follows it: after two non-technical restarts it gets 3.
      // users, userCros, gts and decimals grow together and share one index.
      userCros.push_back(lRestarts + 1);
      gts.push_back(0);
      lTapesSinceUser = 0;
      decimals.push_back(&entry);
    } else if (const auto* r = std::get_if<stMfReduction>(&entry.record)) {
      ++lReductions;
      // Gross sales go to the latest user. Reductions before the first user have no total to join
      // but still use up capacity.
      if (!users.empty()) gts.back() += static_cast<int64_t>(r->llGross);
    } else if (const auto* v = std::get_if<stMfVersion>(&entry.record)) {
      if (nVersions < kLmfGeneralEntries) {
        char sz[40];
        // The bytes print as signed numbers: 1, 0, 5 gives 01.00.05, while 0xFF gives -1.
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
        // The first entry has no letter whatever its state. For later ones the top two bits
        // decide: 0x40 gives E, 0x80 and 0xC0 give B.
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
        // The last one read wins and later replaces the sIm of every user.
        sIm40 = im->sIm.substr(0, 20);
        bIm40 = true;
      }
    }
  }
  if (!b4) {
    // These generations take no totals from stMfCounters, so lCfd is the number of tapes since the
    // last user and lCrz comes from the last reduction read.
    e.lCfd = lTapesSinceUser;
    for (const stMfLedgerEntry& entry : s.Ledger()) {
      const auto* r = std::get_if<stMfReduction>(&entry.record);
      if (r && entry.bRead) e.lCrz = static_cast<int32_t>(r->uCrz);
    }
  }
  // Capacity depends on the generation: two reductions in generation 3 leave 3498.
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
    // Technical restarts go first, so an F restart with the same CRO overwrites their slot.
    std::vector<std::pair<const stMfRestart*, const stMfLedgerEntry*>> collected = technical;
    for (const auto& p : restarts) {
      if (p.first->cType == 'F') collected.push_back(p);
    }
    for (const auto& [r, entry] : collected) {
      // Zero ends the whole list, which also keeps the subtraction below from wrapping; numbers
      // above 999 only skip their own entry. CRO 1 goes to slot 0.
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
      // There is no early exit, so the last restart with the matching number wins. Without a match
      // the mark stays blank.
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
    // The high nibble is the quantity, the low one the unit price: 0x32 gives 3 and 2. Each list
    // grows only when its value differs from the last stored one, so 2, 2, 3 makes two entries.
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
      // The word is a fixed 10-byte field without terminator; padding or cutting it first keeps
      // the copy within the string.
      word.resize(10, '\0');
      std::memcpy(g.szGtWord[i], word.data(), 10);
      g.iGtWordDay[i] = lDay;
      g.iGtWordSeconds[i] = lTime;
      g.cGtWordMark[i] = V(u.ucFlag != 0);
    }
  }
  // The first user puts an entry in both lists, so nQty above 0 also guarantees a last unit entry.
  if (eGen != BGen::Default && nQty > 0) {
    for (const stMfLedgerEntry& entry : s.Ledger()) {
      const auto* d = std::get_if<stMfDecimals>(&entry.record);
      if (!d || !entry.bRead) continue;
      const int32_t lBits = static_cast<int8_t>(d->ucBits);
      // Overwrites the newest entry instead of adding one, so the last record read wins. Bits of 1
      // give 3 quantity and 2 unit decimals.
      g.iQtyDecimals[nQty - 1] = (lBits & 1) ? 3 : 2;
      g.iUnitDecimals[nUnit - 1] = (lBits & 2) ? 3 : 2;
      g.iQtyDay[nQty - 1] = g.iUnitDay[nUnit - 1] = static_cast<int16_t>(entry.uDay);
      g.iQtySeconds[nQty - 1] = g.iUnitSeconds[nUnit - 1] = static_cast<int32_t>(entry.uTime);
    }
  }
  return e;
}


// ---- The reductions section ----

namespace {

// Fixed codes: slot, code, and the builder's totaliser bit that gives the amount.
struct stFixed {
  int iSlot;
  const char* szCode;
  int iBit;
};

std::vector<stFixed> FixedCodes(BGen eGen) {
  if (eGen != BGen::Gen4) {
    return {{0, "DT", 9},   {1, "DS", 10},  {2, "AT", 12},  {3, "AS", 13},  {4, "CT", 6},  {5, "CS", 7},  {24, "F1", 0},
            {25, "I1", 1},  {26, "N1", 2},  {45, "FS1", 3}, {46, "IS1", 4}, {47, "NS1", 5}, {49, "ON", 15}};
  }
  std::vector<stFixed> c = {{0, "DT", 21}, {1, "DS", 22}, {2, "AT", 24}, {3, "AS", 25}, {4, "CT", 18}, {5, "CS", 19}};
  static const char* const kKinds[] = {"F1",  "F2",  "F3",  "I1",  "I2",  "I3",  "N1",  "N2",  "N3",
                                       "FS1", "FS2", "FS3", "IS1", "IS2", "IS3", "NS1", "NS2", "NS3"};
  // The first nine kinds take slots 36 to 44, the other nine 75 to 83. The gaps at 6 to 35 and 45
  // to 74 are the 30 rate slots of each letter in Walk.
  for (int i = 0; i < 18; ++i) c.push_back({i < 9 ? 36 + i : 66 + i, kKinds[i], i});
  c.push_back({84, "ONE", 28});
  c.push_back({85, "ONS", 29});
  return c;
}

template <size_t N>
void Code(char (&slot)[N], const std::string& s) {
  // Unlike Put, this may fill the slot to its last byte, so a full code has no terminator.
  std::memset(slot, 0, N);
  std::memcpy(slot, s.data(), std::min(s.size(), N));
}

const char* MonthName(int iMonth, BGen eGen) {
  static const char* const kNames[] = {"JANEIRO", "FEVEREIRO", "MAR\xC7O",  "ABRIL",    "MAIO",     "JUNHO",
                                       "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
  // March is the only name that differs: the default generation has the cedilla as one Latin-1
  // byte, the others as two UTF-8 bytes. iMonth runs from 1 to 12.
  return iMonth == 3 && eGen != BGen::Default ? "MAR\xC3\x87O" : kNames[iMonth - 1];
}

template <class Reduction, class Month, class Period>
void Walk(const CMfScenario& s, const stLedgerReductionCalls<Reduction, Month, Period>& calls) {
  const BGen eGen = s.Generation();
  const bool b4 = eGen == BGen::Gen4;
  // Array sizes come from the record type but slot numbers from the generation, so the two must
  // match: generation 4 uses slots up to 85.
  constexpr int kSlots = std::extent_v<decltype(Reduction::llAmount)>;
  const int iRoom = b4 ? 30 : 18, iIssLine = b4 ? 45 : 27, iMaxRates = b4 ? 91 : 20;
  std::vector<bool> fixedSlot(kSlots, false);
  for (const stFixed& f : FixedCodes(eGen)) fixedSlot[static_cast<size_t>(f.iSlot)] = true;

  // The reductions of each user (its number: the users before it), newest first.
  std::vector<std::vector<const stMfLedgerEntry*>> byUser(1);
  // Group 0 collects reductions before the first user and is not reported, as the loop below
  // starts at 1.
  for (const stMfLedgerEntry& entry : s.Ledger()) {
    if (!entry.bRead) continue;
    if (std::holds_alternative<stMfUser>(entry.record)) byUser.emplace_back();
    if (std::holds_alternative<stMfReduction>(entry.record)) byUser.back().push_back(&entry);
  }
  const auto lUsers = static_cast<int32_t>(byUser.size() - 1);
  bool bTitle = false;
  for (int32_t j = 1; j <= lUsers; ++j) {
    std::vector<const stMfLedgerEntry*> list = byUser[static_cast<size_t>(j)];
    std::reverse(list.begin(), list.end());
    Month month{};
    Period period{};
    int iMonth = 0;
    int32_t lLastDay = 0, lLastCrz = 0;
    const auto addTotal = [&](auto& t, char cLetter, int iRate, const std::string& sCode, int64_t llAmount) {
      char acCode[sizeof t.szTotalizerCode[0]];
      Code(acCode, sCode);
      // Totals take the first free slot or the one already holding the same code, so rates are
      // ordered by first appearance. The search steps over fixed slots and starts at 27 for
      // services even in generation 4, where the line uses 45. An amount that finds no slot is
      // dropped.
      for (int i = cLetter == 'T' ? 6 : 27; i < kSlots; ++i) {
        if (fixedSlot[static_cast<size_t>(i)]) continue;
        if (t.szTotalizerCode[i][0] == '\0') {
          std::memcpy(t.szTotalizerCode[i], acCode, sizeof acCode);
          t.iRate[i] = iRate;
        } else if (std::memcmp(t.szTotalizerCode[i], acCode, sizeof acCode) != 0) {
          continue;
        }
        t.llAmount[i] += llAmount;
        return;
      }
    };
    for (size_t n = 0; n < list.size(); ++n) {
      const stMfLedgerEntry& entry = *list[n];
      const auto& r = std::get<stMfReduction>(entry.record);
      const int32_t lDay = static_cast<int16_t>(entry.uDay);
      const auto lCrz = static_cast<int32_t>(r.uCrz);
      int64_t llYear = 0;
      int iM = 0, iD = 0;
      // Day 0 is 1 January 2000, so day 31 is 1 February 2000.
      vCivilFromDays(lDay + llDaysFromCivil(2000, 1, 1), &llYear, &iM, &iD);
      // The finished month has to go out before this reduction is added to any total.
      if (iMonth != 0 && iMonth != iM) {
        calls.month(lLastDay, lLastCrz, month);
        month = Month{};
      }
      iMonth = iM;
      month.iYear = static_cast<int32_t>(llYear);
      Code(month.szMonthName, MonthName(iM, eGen));
      if (n == 0) {
        // Sent once per user with reductions, before its first line; the flag is 0 for the first
        // header and 1 afterwards.
        calls.header(j, bTitle ? 1 : 0);
        bTitle = true;
      }
      Reduction line{};
      line.iCrz = lCrz;
      line.iCro = static_cast<int32_t>(r.uCro);
      // Keeps the last six digits: 1234567 becomes 234567.
      line.iCoo = static_cast<int32_t>(r.uCoo % 1000000);
      line.iDay = lDay;
      line.iSeconds = static_cast<int32_t>(entry.uTime);
      line.cMark = eGen != BGen::Default && r.bFlag ? 'V' : ' ';
      if constexpr (requires { line.iCfc; }) {
        // Tests bit 6 of the number of rates: 63 rates give 0, 64 give 1. Only record types with
        // an iCfc member compile this branch.
        line.sReductionType = (r.rates.size() & 0x40) != 0 ? 1 : 0;
        line.iCfc = static_cast<int32_t>(r.numbers[4]);
      }
      line.llGrossSale = static_cast<int64_t>(r.llGross);
      month.llGrossSale += line.llGrossSale;
      period.llGrossSale += line.llGrossSale;
      for (const stFixed& f : FixedCodes(eGen)) {
        // A clear mask bit means zero, yet the code is still written, so fixed slots are labelled
        // on every line.
        const int64_t llAmount = (r.uMask >> f.iBit & 1) != 0 ? static_cast<int64_t>(r.totals[f.iBit]) : 0;
        Code(line.szTotalizerCode[f.iSlot], f.szCode);
        line.llAmount[f.iSlot] = llAmount;
        Code(month.szTotalizerCode[f.iSlot], f.szCode);
        Code(period.szTotalizerCode[f.iSlot], f.szCode);
        month.llAmount[f.iSlot] += llAmount;
        period.llAmount[f.iSlot] += llAmount;
      }
      // The ICMS block first, then the ISSQN block, each in record order.
      int iT = 0, iS = 0;
      // Runs over the rates twice, and each pass skips the other kind.
      for (size_t k = 0; k < 2 * r.rates.size(); ++k) {
        const bool bIssPass = k >= r.rates.size();
        const size_t nRate = bIssPass ? k - r.rates.size() : k;
        // The limit applies to the position in the record, not to the number of rates kept.
        if (nRate >= static_cast<size_t>(iMaxRates)) continue;
        const stMfRate& rate = r.rates[nRate];
        // Generation 4 tells the kind from the type byte, where 0x61 to 0x7E means goods; the
        // others use the stored flag.
        const bool bService = b4 ? !(rate.ucType >= 0x61 && rate.ucType <= 0x7E) : rate.bService;
        if (bService != bIssPass) continue;
        const char cLetter = bService ? 'S' : 'T';
        const int iRate = rate.iHundredths & 0x3FFF;
        const auto llAmount = static_cast<int64_t>(rate.llAmount);
        // A zero amount takes up neither a line slot nor a total slot.
        if (llAmount == 0) continue;
        char sz[16];
        // 1800 hundredths print as T18,00% for goods, and 705 as S7,05% for a service.
        std::snprintf(sz, sizeof sz, "%c%d,%02d%%", cLetter, iRate / 100, iRate % 100);
        int& iUsed = bService ? iS : iT;
        if (iUsed < iRoom) {
          const int iSlot = (bService ? iIssLine : 6) + iUsed++;
          Code(line.szTotalizerCode[iSlot], sz);
          line.llAmount[iSlot] = llAmount;
        }
        // Rates beyond the room of the line still count in the totals.
        addTotal(month, cLetter, iRate, sz, llAmount);
        addTotal(period, cLetter, iRate, sz, llAmount);
      }
      calls.line(lDay, lCrz, line);
      // With the newest first, these end up holding the oldest reduction of the month, which is
      // what the month callback receives.
      lLastDay = lDay;
      lLastCrz = lCrz;
    }
    // The last month has no successor to trigger it, so it is sent here, ahead of the period.
    // Users without reductions send nothing.
    if (!list.empty()) {
      calls.month(lLastDay, lLastCrz, month);
      calls.period(period);
    }
  }
  // If no user has a reduction, one header with the number of users and one blank period are still
  // sent.
  if (!bTitle) {
    calls.header(lUsers, 0);
    Period period{};
    calls.period(period);
  }
}

}  // namespace

void LedgerReductions(const CMfScenario& s,
                      const stLedgerReductionCalls<stLmfReduction, stLmfMonthTotal, stLmfPeriodTotal>& calls) {
  Walk(s, calls);
}

void LedgerReductions(const CMfScenario& s,
                      const stLedgerReductionCalls<stLmfReductionC, stLmfMonthTotalC, stLmfPeriodTotalC>& calls) {
  Walk(s, calls);
}

}  // namespace norvane::test
