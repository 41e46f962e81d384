// The regulatory feeders of the record store and the run that calls them: the record files'
// fields into the Ato COTEPE, PAF-ECF and Sintegra registers of the fan-out. One implementation;
// the generation's layout table and a few tests of the generation tell the three apart.
#include <algorithm>
#include <cstdarg>
#include <array>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/library_log.h"
#include "frame/text_routines.h"
#include "mf/mf_feed_layout.h"
#include "mf/mf_feed_texts.h"
#include "mf/mf_store.h"
#include "writers/mf_fan_out_seam.h"
#include "writers/paf_writer.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

using Layout = std::array<size_t, 13>;
constexpr size_t kAmount = 6;
constexpr size_t kText = 20;  // a record text's characters (21-byte field)

constexpr Layout Shifted(Layout a, size_t n) {
  for (size_t& x : a) x += n;
  return a;
}
// The order is that of the indices kMfF1 to kMfOpnf, by which the feeders pick an entry; a swapped
// pair would send one total out under another's name.
constexpr Layout kDefaultFixed = {187, 193, 199, 205, 211, 217, 223, 229, 241, 247, 259, 265, 277};

// Generation 4: the amounts after F1 to NS3, the movement date and the flags.
constexpr size_t kG4Kinds = kMfG4Kinds, kG4CanT = 1146, kG4CanS = 1152, kG4AT = 1164, kG4AS = 1170,
                 kG4DT = 1182, kG4DS = 1188, kG4Opnf = 1200, kG4Opnf2 = kMfG4Opnf2, kG4Movement = 1242,
                 kG4Flags = 1244;

// Layout() picks the row by the numeric value of eGen, so the rows must keep that enum's order.
// The parts of a row join up: in the first, 20 codes of 2 bytes from 25 end at 65, where the
// amounts begin; in the third, 91 type entries of 2 bytes from 27 end at 209, and 91 codes of 3
// bytes end at 482. Raising iMaxRates alone would make MfRates read codes out of the amounts.
const CMfStoreBase::stFeedLayout kLayouts[3] = {
    {6, 10, 14, 18, 24, 25, 2, 0, 65, 20, 283, kDefaultFixed},
    {8, 12, 16, 20, 26, 27, 2, 0, 67, 20, 285, Shifted(kDefaultFixed, 2)},
    {8, 12, 16, 20, 26, 209, 3, 27, 482, 91, 1212,
     {kG4Kinds, kG4Kinds + 18, kG4Kinds + 36, kG4Kinds + 54, kG4Kinds + 72, kG4Kinds + 90, kG4CanT, kG4CanS,
      kG4AT, kG4AS, kG4DT, kG4DS, kG4Opnf}},
};

std::string Printf(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* szFormat, ...) {
  char sz[64];
  va_list args;
  va_start(args, szFormat);
  std::vsnprintf(sz, sizeof sz, szFormat, args);
  va_end(args);
  return sz;
}

// The identification triple of an area-23 record.
struct stTriple {
  std::string sSerial, sModel;
  uint8_t bLetter = 0;
};
// The serial's 20 characters and terminator fill 127 to 147, the letter byte is at 148 and the
// model follows at 149. The texts are copies, so a triple outlives the record buffer it was read
// from.
stTriple Triple(std::string_view rec23) {
  return {MfFieldText(rec23, 127, kText), MfFieldText(rec23, 149, kText),
          static_cast<uint8_t>(MfLeAt(rec23, 148, 1))};
}

// a later than b: a greater day, or the same day and a greater time.
struct stMoment {
  int32_t lDay;
  uint32_t uTime;
  // Time decides only within a day: day 5 at 86,399 seconds is before day 6 at 0. The day is
  // signed, so 0xFFFF sorts as -1, before day 0.
  bool operator<(const stMoment& o) const { return lDay != o.lDay ? lDay < o.lDay : uTime < o.uTime; }
};
stMoment MomentOf(std::string_view rec) { return {MfDayOf(rec), MfTimeOf(rec)}; }

// The user registrations (area 28) of a run, with what their walks find: for E06 the newest
// registration not later than a moment, walking back from the newest (the oldest when every one
// is later); for E08 the first not earlier, walking on from the first (the newest when every one
// is earlier). Same answers as the walks on any order of records, in O(log n) each.
class CUserIndex {
 public:
  // Sorts the registrations by moment but keeps each one's place in the file. m_prefixMax[i] is
  // the highest file index among sorted entries 0 to i, m_suffixMin[i] the lowest among those from
  // i on. With days 10, 30, 20 in the file the sorted indices are 0, 2, 1, the prefix maxima 0, 2,
  // 2 and the suffix minima 0, 1, 1. Both lookups index m_users without a test, so the caller must
  // check empty() first.
  explicit CUserIndex(std::vector<std::string> users) : m_users(std::move(users)) {
    const size_t n = m_users.size();
    m_sorted.resize(n);
    for (size_t i = 0; i < n; ++i) m_sorted[i] = {MomentOf(m_users[i]), i};
    std::stable_sort(m_sorted.begin(), m_sorted.end(),
                     [](const stEntry& a, const stEntry& b) { return a.moment < b.moment; });
    m_prefixMax.resize(n);
    m_suffixMin.resize(n);
    for (size_t i = 0; i < n; ++i) {
      m_prefixMax[i] = std::max(m_sorted[i].nIndex, i ? m_prefixMax[i - 1] : 0);
    }
    for (size_t i = n; i-- > 0;) {
      m_suffixMin[i] = std::min(m_sorted[i].nIndex, i + 1 < n ? m_suffixMin[i + 1] : SIZE_MAX);
    }
  }
  bool empty() const { return m_users.empty(); }
  // The user in force for a currency symbol (E06).
  const std::string& NotLaterThan(stMoment m) const {
    // An entry at exactly m counts as not later. With file days 10, 30, 20 and m on day 30, p is 3
    // and the answer is index 2, day 20: the last one in the file wins, not the latest date.
    const auto it = std::upper_bound(m_sorted.begin(), m_sorted.end(), m,
                                     [](const stMoment& v, const stEntry& e) { return v < e.moment; });
    const size_t p = static_cast<size_t>(it - m_sorted.begin());
    return m_users[p == 0 ? 0 : m_prefixMax[p - 1]];
  }
  // The user of a detail-tape memory device (E08).
  const std::string& NotEarlierThan(stMoment m) const {
    // An entry at exactly m counts as not earlier. With file days 10, 30, 20 and m on day 15, p is
    // 1 and the answer is index 1, day 30, which precedes day 20 in the file.
    const auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), m,
                                     [](const stEntry& e, const stMoment& v) { return e.moment < v; });
    const size_t p = static_cast<size_t>(it - m_sorted.begin());
    return m_users[p == m_sorted.size() ? m_users.size() - 1 : m_suffixMin[p]];
  }

 private:
  struct stEntry {
    stMoment moment;
    size_t nIndex;
  };
  std::vector<std::string> m_users;
  std::vector<stEntry> m_sorted;
  std::vector<size_t> m_prefixMax, m_suffixMin;
};

}  // namespace

const CMfStoreBase::stFeedLayout& CMfStoreBase::Layout() const {
  return kLayouts[static_cast<size_t>(m_gen.eGen)];
}

// Stops at INT64_MAX instead of overflowing. The test needs llSum to be zero or more, which holds
// for sums of unsigned six-byte amounts: 32,768 of the largest still fit, one more reaches the
// cap. The log line names only the first sum capped in a run, since m_bSumLogged then stays set.
void CMfStoreBase::AddCapped(int64_t& llSum, int64_t llAmount, const char* szWhat) {
  if (llAmount > INT64_MAX - llSum) {
    if (!m_bSumLogged) LibraryLogf("MF: soma %s parada no limite de 64 bits", szWhat);
    m_bSumLogged = true;
    llSum = INT64_MAX;
    return;
  }
  llSum += llAmount;
}

namespace {

// The records of an area in file order.
std::vector<std::string> AllRecords(CMfStoreBase& store, int iArea) {
  std::vector<std::string> records;
  MfForEachRecord(store, iArea, [&](std::string_view rec) { records.emplace_back(rec); });
  return records;
}

// The newest record of an area into a cleared buffer of its own (zeros when there is none).
std::string Newest(CMfStoreBase& store, int iArea) {
  std::string rec(store.RecordSize(iArea), '\0');
  store.iRead(iArea, kMfReadLast, rec.data(), rec.size());
  return rec;
}

// The newest record of an area into the store's current-record buffer (left as it was when the
// area has none).
std::string_view NewestCurrent(CMfStoreBase& store, int iArea) {
  const std::span<char> cur = store.Current(iArea);
  // The view shows the store's own buffer, so a later read into Current(iArea) changes it under
  // the caller; copy what has to last, as Triple does.
  store.iRead(iArea, kMfReadLast, cur.data(), cur.size());
  return {cur.data(), cur.size()};
}

}  // namespace

// Clears the buffers, the names and the log-once flag before a record is read, because several
// feeders use a buffer without testing the read that fills it. If the files cannot be opened
// nothing is fed and the result is 1; after that no feeder reports failure and the result is 0.
// FeedCtpIdentification has to run before FeedCtpMfdDevices, which can fall back on the area-28
// buffer. E04 is left out for generation 4, while E11 and E22 are fed for it alone.
int CMfStoreBase::iRunRegulatory(std::string_view sFolder) {
  SetFolder(sFolder);
  ClearCurrentRecords();
  ClearNames();
  m_bSumLogged = false;
  if (iOpenFiles() != 0) return 1;
  const bool bGen4 = m_gen.eGen == eMfGeneration::Gen4;
  FeedCtpIdentification();
  FeedCtpTaxpayer();
  if (!bGen4) FeedCtpUsers();
  FeedCtpGtCodings();
  FeedCtpCurrencySymbols();
  FeedCtpSoftwareVersions();
  FeedCtpMfdDevices();
  FeedCtpInterventions();
  FeedCtpDetailTapes();
  if (bGen4) FeedCtpCounters();
  FeedCtpReductions();
  FeedCtpReductionTotals();
  FeedPafIdentification();
  FeedPafReductions();
  FeedPafReductionTotals();
  if (bGen4) FeedCtpSbReplacementAttempts();
  iCloseAndDeleteFiles();
  return 0;
}

// ---- Identification (E01, R01) ----

namespace {

struct stIdentTexts {
  stTriple triple;
  std::string sType, sBrand, sVersion, sCnpj, sIe;
  char szDate[9] = {}, szTime[7] = {};
};

}  // namespace

// Each field comes from the newest record of its area. Area 24 gives the version and, through its
// prefix, the installation date and time as well.
void CMfStoreBase::FeedCtpIdentification() {
  const std::string_view rec23 = NewestCurrent(*this, 23);
  const std::string_view rec28 = NewestCurrent(*this, 28);
  const std::string_view rec24 = NewestCurrent(*this, 24);
  const stTriple t = Triple(rec23);
  stCtpIdentRecord ident{};
  SetSlot(ident.szSerial, t.sSerial);
  ident.bLetter = t.bLetter;
  SetSlot(ident.szEcfType, MfFieldText(rec23, 170, kText));
  SetSlot(ident.szBrand, MfFieldText(rec23, 191, kText));
  SetSlot(ident.szModel, t.sModel);
  SetSlot(ident.szSoftwareVersion, MfVersionText(rec24, 7));
  FormatDateCompact(MfDayOf(rec24), ident.szInstallationDate);
  FormatTimeCompact(MfTimeOf(rec24), ident.szInstallationTime);
  SetSlot(ident.szSequenceNumber, "000");
  SetSlot(ident.szUserCnpj, MfCnpj14(MfFieldText(rec28, 6, kText)));
  SetSlot(ident.szSource, "MF");
  m_fanOut.CtpSetEcfIdentification(ident);
}

// Fills the R01 from the same records and offsets as the E01, so an offset changed in one has to
// change in the other. The IE goes out as stored, up to 41 characters, where E02 and E04 reduce it
// to digits.
void CMfStoreBase::FeedPafIdentification() {
  const std::string_view rec23 = NewestCurrent(*this, 23);
  const std::string_view rec28 = NewestCurrent(*this, 28);
  const std::string_view rec24 = NewestCurrent(*this, 24);
  const stTriple t = Triple(rec23);
  stPafIdentRecord ident{};
  SetSlot(ident.szSerial, t.sSerial);
  ident.bLetter = t.bLetter;
  SetSlot(ident.szEcfType, MfFieldText(rec23, 170, kText));
  SetSlot(ident.szBrand, MfFieldText(rec23, 191, kText));
  SetSlot(ident.szModel, t.sModel);
  SetSlot(ident.szSoftwareVersion, MfVersionText(rec24, 7));
  FormatDateCompact(MfDayOf(rec24), ident.szInstallationDate);
  FormatTimeCompact(MfTimeOf(rec24), ident.szInstallationTime);
  SetSlot(ident.szSequenceNumber, "000");
  SetSlot(ident.szUserCnpj, MfCnpj14(MfFieldText(rec28, 6, kText)));
  SetSlot(ident.szUserIe, MfFieldText(rec28, 27, 41));
  m_fanOut.PafSetEcfIdentification(ident);
}

// ---- Taxpayer and users (E02, E04, E05) ----

void CMfStoreBase::FeedCtpTaxpayer() {
  const stTriple t = Triple(Newest(*this, 23));
  int32_t lUsers = 0;
  // The count of registrations doubles as the number of the newest user, against which the
  // reductions are matched below.
  MfForEachRecord(*this, 28, [&](std::string_view) { ++lUsers; });
  const std::string rec28 = Newest(*this, 28);
  const stFeedLayout& lay = Layout();
  int64_t llGt = 0;
  const std::span<char> cur29 = Current(29);
  for (int iMode = kMfReadFirst; iRead(29, iMode, cur29.data(), cur29.size()) == 0; iMode = kMfReadNext) {
    const std::string_view rec(cur29.data(), cur29.size());
    // Only the newest user's reductions make up this grand total: with three registrations and
    // reductions of users 1, 2, 3 and 3, the last two are added.
    if (MfI32At(rec, lay.nUser) == lUsers) {
      AddCapped(llGt, static_cast<int64_t>(MfLeAt(rec, lay.nGross, kAmount)), "GT do E02");
    }
  }
  stCtpTaxpayerRecord tp{};
  SetSlot(tp.szSerial, t.sSerial);
  tp.bLetter = t.bLetter;
  SetSlot(tp.szModel, t.sModel);
  SetSlot(tp.szCnpj, MfCnpj14(MfFieldText(rec28, 6, kText)));
  SetSlot(tp.szIe, MfIeDigits(MfFieldText(rec28, 27, 41), true));
  FormatDateCompact(MfDayOf(rec28), tp.szRegistrationDate);
  FormatTimeCompact(MfTimeOf(rec28), tp.szRegistrationTime);
  SetSlot(tp.szCro, Printf("%06d", MfI32At(rec28, 84)));
  SetSlot(tp.szGrandTotal, Printf("%018" PRId64, llGt));
  const std::string sUser = Printf("%2.2d", lUsers);
  SetSlot(tp.szUserNumber, sUser);
  m_fanOut.CtpSetTaxpayer(tp);
  m_fanOut.CtpSetUserNumber(sUser.c_str());
}

// Walks areas 30 and 28 side by side, one E04 for each area-30 record, and so relies on iRead
// keeping a separate position for each area. The user number is only a count of those records,
// from 01. With two registrations and three area-30 records, the third E04 is user 03 with the
// second registration's data.
void CMfStoreBase::FeedCtpUsers() {
  const stTriple t = Triple(Newest(*this, 23));
  std::string rec28(RecordSize(28), '\0');
  iRead(28, kMfReadFirst, rec28.data(), rec28.size());
  const std::span<char> cur30 = Current(30);
  int32_t lUser = 1;
  for (int iMode = kMfReadFirst; iRead(30, iMode, cur30.data(), cur30.size()) == 0; iMode = kMfReadNext) {
    char szDate[9], szTime[7];
    FormatDateCompact(MfDayOf(rec28), szDate);
    FormatTimeCompact(MfTimeOf(rec28), szTime);
    const std::string sUser = Printf("%02d", lUser);
    if (lUser < INT32_MAX) ++lUser;
    const std::string sGt = Printf("%018" PRId64, static_cast<int64_t>(MfLeAt({cur30.data(), cur30.size()}, 6, 8)));
    m_fanOut.CtpE04(t.sSerial.c_str(), t.bLetter, t.sModel.c_str(), sUser.c_str(), szDate, szTime,
                    MfCnpj14(MfFieldText(rec28, 6, kText)).c_str(), MfIeDigits(MfFieldText(rec28, 27, 41), false).c_str(),
                    Printf("%06d", MfI32At(rec28, 84)).c_str(), sGt.c_str());
    // The last user stays when the registrations run out.
    iRead(28, kMfReadNext, rec28.data(), rec28.size());
  }
}

void CMfStoreBase::FeedCtpGtCodings() {
  const stTriple t = Triple(Newest(*this, 23));
  MfForEachRecord(*this, 28, [&](std::string_view rec) {
    char szDate[9], szTime[7];
    FormatDateCompact(MfDayOf(rec), szDate);
    FormatTimeCompact(MfTimeOf(rec), szTime);
    m_fanOut.CtpE05(t.sSerial.c_str(), t.bLetter, t.sModel.c_str(), MfCnpj14(MfFieldText(rec, 6, kText)).c_str(),
                    szDate, szTime, MfFieldText(rec, 69, 10).c_str());
  });
}

// ---- Currency symbols, versions, devices (E06, E07, E08) ----

void CMfStoreBase::FeedCtpCurrencySymbols() {
  const stTriple t = Triple(Newest(*this, 23));
  const CUserIndex users(AllRecords(*this, 28));
  // Used when area 28 is empty: its zero bytes read as an empty text, of which MfCnpj14 makes 14
  // zeros. It is declared outside the lambda because user below only refers to it.
  const std::string noUser(RecordSize(28), '\0');
  MfForEachRecord(*this, 31, [&](std::string_view rec) {
    char szDate[9], szTime[7];
    FormatDateCompact(MfDayOf(rec), szDate);
    FormatTimeCompact(MfTimeOf(rec), szTime);
    const std::string& user = users.empty() ? noUser : users.NotLaterThan(MomentOf(rec));
    m_fanOut.CtpE06(t.sSerial.c_str(), t.bLetter, t.sModel.c_str(), MfCnpj14(MfFieldText(user, 6, kText)).c_str(),
                    szDate, szTime, MfFieldText(rec, 6, RecordSize(31)).c_str());
  });
}

void CMfStoreBase::FeedCtpSoftwareVersions() {
  const stTriple t = Triple(Newest(*this, 23));
  const bool bGen4 = m_gen.eGen == eMfGeneration::Gen4;
  // The first record is held: written at once and again before the second (generation 4: only
  // before the second).
  int iHeld = 0;
  // Version and date are kept as copies, because rec shows a buffer that the next read overwrites.
  // Records A, B, C come out as A, A, B, C, or as A, B, C in generation 4; a lone record A comes
  // out once, or in generation 4 not at all.
  std::string sFirstVersion;
  char szFirstDate[9] = {};
  MfForEachRecord(*this, 24, [&](std::string_view rec) {
    const std::string sVersion = MfVersionText(rec, 7);
    char szDate[9];
    FormatDateCompact(MfDayOf(rec), szDate);
    if (iHeld == 0) {
      sFirstVersion = sVersion;
      std::memcpy(szFirstDate, szDate, sizeof szDate);
      iHeld = 1;
      if (!bGen4) m_fanOut.CtpE07(t.sSerial.c_str(), t.bLetter, t.sModel.c_str(), sVersion.c_str(), szDate);
      return;
    }
    if (iHeld == 1) {
      m_fanOut.CtpE07(t.sSerial.c_str(), t.bLetter, t.sModel.c_str(), sFirstVersion.c_str(), szFirstDate);
      iHeld = 2;
    }
    m_fanOut.CtpE07(t.sSerial.c_str(), t.bLetter, t.sModel.c_str(), sVersion.c_str(), szDate);
  });
}

void CMfStoreBase::FeedCtpMfdDevices() {
  const stTriple t = Triple(Newest(*this, 23));
  const CUserIndex users(AllRecords(*this, 28));
  MfForEachRecord(*this, 32, [&](std::string_view rec) {
    // Without registrations the store's buffer holds what the identification feeders left: zeros.
    const std::span<char> cur28 = Current(28);
    const std::string user = users.empty() ? std::string(cur28.data(), cur28.size())
                                           : users.NotEarlierThan(MomentOf(rec));
    const std::string sDevice = MfFieldText(rec, 6, kText);
    // iAddName decides whether a device is written: a result other than 1 skips the record. Its
    // names are cleared at the start of the run, not here.
    if (iAddName(sDevice.c_str()) != 1) return;
    m_fanOut.CtpE08(t.sSerial.c_str(), t.bLetter, t.sModel.c_str(), MfCnpj14(MfFieldText(user, 6, kText)).c_str(),
                    sDevice.c_str());
  });
}

// ---- Interventions and detail tapes (E09, E10) ----

void CMfStoreBase::FeedCtpInterventions() {
  const stTriple t = Triple(Newest(*this, 23));
  if (m_gen.eGen != eMfGeneration::Gen4) {
    MfForEachRecord(*this, 27, [&](std::string_view rec) {
      char szDate[9], szTime[7];
      FormatDateCompact(MfDayOf(rec), szDate);
      FormatTimeCompact(MfTimeOf(rec), szTime);
      m_fanOut.CtpE09(t.sSerial.c_str(), t.bLetter, t.sModel.c_str(), Printf("%06u", MfU32At(rec, 8)).c_str(),
                      szDate, szTime, MfLeAt(rec, 7, 1) != 0 ? 'S' : 'N');
    });
    return;
  }
  // Areas 48 and 27 (type "F") collected into at most 999 entries, placed by CRO (a later one
  // replaces an earlier), written in CRO order up to the first CRO without an entry.
  constexpr size_t kEntries = 999;
  struct stEntry {
    uint32_t uCro = 0;
    std::string record;
  };
  std::vector<stEntry> collected;
  bool bOutsideLogged = false, bFullLogged = false;
  // Drops a CRO above 999, for which byCro has no slot, and whatever comes once 999 entries are
  // held, repeats of a CRO included. Each kind of loss is logged once, at its first occurrence.
  // The record is copied, since the next read overwrites the buffer behind rec.
  const auto collect = [&](std::string_view rec) {
    const uint32_t uCro = MfU32At(rec, 8);
    if (uCro > kEntries) {
      if (!bOutsideLogged) LibraryLogf("MF: interven\xE7\xE3o com CRO %u ignorada", uCro);
      bOutsideLogged = true;
      return;
    }
    if (collected.size() >= kEntries) {
      if (!bFullLogged) LibraryLogf("MF: interven\xE7\xF5" "es al\xE9m de %zu ignoradas", kEntries);
      bFullLogged = true;
      return;
    }
    collected.push_back({uCro, std::string(rec)});
  };
  // Area 48 must be collected first: an area-27 record with the same CRO then replaces its entry,
  // and when the 999 places run short it is area 27 that loses out.
  MfForEachRecord(*this, 48, collect);
  MfForEachRecord(*this, 27, [&](std::string_view rec) {
    if (MfLeAt(rec, 20, 1) == 'F') collect(rec);
  });
  // One slot more than the entries, so that a CRO is its own index and slot 0 stays unused. The
  // pointers refer into collected, which must not grow from here on.
  std::vector<const std::string*> byCro(kEntries + 1, nullptr);
  for (const stEntry& e : collected) {
    if (e.uCro == 0) break;
    byCro[e.uCro] = &e.record;
  }
  // CROs 1, 2 and 4 give two registers: the loop ends at the empty slot 3 and 4 is not written.
  // The limit is tested before byCro is indexed, which keeps 1000 out of the vector.
  for (uint32_t uCro = 1; uCro <= kEntries && byCro[uCro]; ++uCro) {
    const std::string_view rec = *byCro[uCro];
    char szDate[9], szTime[7];
    FormatDateCompact(MfDayOf(rec), szDate);
    FormatTimeCompact(MfTimeOf(rec), szTime);
    m_fanOut.CtpE09Ext(t.sSerial.c_str(), t.bLetter, t.sModel.c_str(), Printf("%06u", uCro).c_str(), szDate, szTime,
                       static_cast<char>(MfLeAt(rec, 20, 1)), ' ', Printf("%04u", MfU32At(rec, 16)).c_str(),
                       Printf("%09u", MfU32At(rec, 12)).c_str());
  }
}

void CMfStoreBase::FeedCtpDetailTapes() {
  const stTriple t = Triple(Newest(*this, 23));
  MfForEachRecord(*this, 26, [&](std::string_view rec) {
    char szDate[9];
    FormatDateCompact(MfDayOf(rec), szDate);
    m_fanOut.CtpE10(t.sSerial.c_str(), t.bLetter, t.sModel.c_str(), Printf("%06u", MfU32At(rec, 6)).c_str(), szDate,
                    Printf("%06u", MfU32At(rec, 11)).c_str(), Printf("%06u", MfU32At(rec, 15)).c_str(),
                    MfCnpj14(MfFieldText(rec, 19, kText)).c_str());
  });
}

// ---- Generation 4: counters and replacement attempts (E11, E22) ----

void CMfStoreBase::FeedCtpCounters() {
  const std::span<char> cur = Current(56);
  // The result is not tested: without an area-56 record the counters are formatted from what the
  // buffer already holds, so the clearing at the start of the run matters.
  iRead(56, kMfReadFirst, cur.data(), cur.size());
  const std::string_view rec(cur.data(), cur.size());
  stCtpCounters c{};
  SetSlot(c.szCrz, Printf("%06u", MfU32At(rec, 14)));
  SetSlot(c.szCro, Printf("%06u", MfU32At(rec, 6)));
  SetSlot(c.szCoo, Printf("%09u", MfU32At(rec, 10)));
  SetSlot(c.szGnf, Printf("%09u", MfU32At(rec, 18)));
  SetSlot(c.szCcf, Printf("%09u", MfU32At(rec, 22)));
  SetSlot(c.szSixthCounter, "000000");
  SetSlot(c.szSeventhCounter, "000000");
  SetSlot(c.szGrg, Printf("%09u", MfU32At(rec, 26)));
  SetSlot(c.szNinthCounter, "000000");
  SetSlot(c.szCfd, Printf("%06u", MfU32At(rec, 38)));
  // This total is stored as decimal text, not as a binary number: "12345" becomes
  // 000000000000012345. A maximum of rec.size() lets the text run to its terminator or the
  // record's end.
  SetSlot(c.szGrandTotal, Printf("%018" PRId64, MfDecimalText(MfFieldText(rec, 54, rec.size()))));
  SetSlot(c.szDate, m_szFileDate);
  SetSlot(c.szTime, m_szFileTime);
  m_fanOut.CtpE11(c);
}

void CMfStoreBase::FeedCtpSbReplacementAttempts() {
  const stTriple t = Triple(NewestCurrent(*this, 23));
  int32_t lNumber = 0;
  MfForEachRecord(*this, 47, [&](std::string_view rec) {
    char szDate[9];
    FormatDateCompact(MfDayOf(rec), szDate);
    // The attempt number is not read from the record but counts the records in file order, 0001
    // for the first; the test keeps the count from overflowing.
    if (lNumber < INT32_MAX) ++lNumber;
    m_fanOut.CtpE22(t.sSerial.c_str(), t.sModel.c_str(), Printf("%04d", lNumber).c_str(), szDate);
  });
}

// ---- Z reductions (E12, R02) ----

namespace {

// The reduction record the E12 and R02 registers share.
stCtpReductionRecord ReductionRecord(CMfStoreBase& store, const stTriple& t, std::string_view rec,
                                     const CMfStoreBase::stFeedLayout& lay, bool bWideCoo, bool bMovementDate) {
  stCtpReductionRecord r{};
  SetSlot(r.szSerial, t.sSerial);
  r.bLetter = t.bLetter;
  SetSlot(r.szModel, t.sModel);
  SetSlot(r.szUserNumber, Printf("%02d", MfI32At(rec, lay.nUser)));
  SetSlot(r.szCrz, Printf("%06u", MfU32At(rec, lay.nCrz)));
  SetSlot(r.szCoo, Printf(bWideCoo ? "%09u" : "%06u", MfU32At(rec, lay.nCoo)));
  SetSlot(r.szCro, Printf("%06u", MfU32At(rec, lay.nCro)));
  // kG4Movement is a place in generation 4's record only, so bMovementDate may be true just for
  // that one; otherwise the field gets eight blanks.
  if (bMovementDate) {
    CMfStoreBase::FormatDateCompact(static_cast<int16_t>(MfLeAt(rec, kG4Movement, 2)), r.szMovementDate);
  } else {
    SetSlot(r.szMovementDate, "        ");
  }
  CMfStoreBase::FormatDateCompact(MfDayOf(rec), r.szEmissionDate);
  store.FormatTimeCompact(MfTimeOf(rec), r.szEmissionTime);
  SetSlot(r.szGrossSales, Printf("%014" PRId64, static_cast<int64_t>(MfLeAt(rec, lay.nGross, kAmount))));
  // The whole DS amount, not its low-order byte: a discount of 256 cents is a discount.
  r.cIssqnDiscount = MfLeAt(rec, lay.fixed[kMfDS], kAmount) != 0 ? 'S' : 'N';
  return r;
}

}  // namespace

void CMfStoreBase::FeedCtpReductions() {
  const stTriple t = Triple(Newest(*this, 23));
  const bool bGen4 = m_gen.eGen == eMfGeneration::Gen4;
  MfForEachRecord(*this, 29, [&](std::string_view rec) {
    const stCtpReductionRecord r = ReductionRecord(*this, t, rec, Layout(), bGen4, bGen4);
    const int32_t lDay = MfDayOf(rec);
    const auto lCrz = static_cast<int32_t>(MfU32At(rec, Layout().nCrz));
    m_fanOut.CtpStoreReduction(lDay, lCrz, r);
    m_fanOut.CtpTrackPeriod(lDay, r.szEmissionDate, lCrz);
  });
}

void CMfStoreBase::FeedPafReductions() {
  const stTriple t = Triple(Newest(*this, 23));
  MfForEachRecord(*this, 29, [&](std::string_view rec) {
    const stCtpReductionRecord r = ReductionRecord(*this, t, rec, Layout(), false, false);
    m_fanOut.PafStoreReduction(MfDayOf(rec), static_cast<int32_t>(MfU32At(rec, Layout().nCrz)), r);
  });
}

// ---- Totalisers (E13 with the 60A sums, R03) ----

namespace {

}  // namespace

std::vector<stMfRate> MfRates(std::string_view rec, const CMfStoreBase::stFeedLayout& lay) {
  // Read as signed and clamped: 0xFF is -1 and gives no entries, 30 in the first layout gives 20.
  // The clamp keeps the loop within the room for codes and amounts.
  const int iK = std::clamp<int>(static_cast<int8_t>(MfLeAt(rec, lay.nK, 1)), 0, lay.iMaxRates);
  std::vector<stMfRate> rates;
  for (int i = 0; i < iK; ++i) {
    const size_t nCode = lay.nCodes + lay.nCodeStep * static_cast<size_t>(i);
    char cLetter;
    if (lay.nTypes != 0) {
      // Generation 4 holds the letter in a type byte of its own, two bytes from one entry to the
      // next; elsewhere it is the top bit of the code's first byte.
      cLetter = bIsLowerOrSymbol(static_cast<int>(MfLeAt(rec, lay.nTypes + 2 * static_cast<size_t>(i), 1))) ? 'T' : 'S';
    } else {
      cLetter = (MfLeAt(rec, nCode, 1) & 0x80) != 0 ? 'S' : 'T';
    }
    // The rate is stored high byte first, unlike the little-endian numbers around it, and without
    // the top two bits. Code bytes 0x87 0x08 give 0x0708 = 1800, which is 18.00%, and outside
    // generation 4 the top bit makes it an 'S'. The largest result is 0x3FFF, 16383. Generation
    // 4's third code byte is not read.
    const uint32_t uRate = static_cast<uint32_t>(MfLeAt(rec, nCode, 1) & 0x3F) << 8 | static_cast<uint32_t>(MfLeAt(rec, nCode + 1, 1));
    rates.push_back({cLetter, uRate,
                     static_cast<int64_t>(MfLeAt(rec, lay.nAmounts + kAmount * static_cast<size_t>(i), kAmount))});
  }
  return rates;
}

namespace {

// A totaliser's code as the fields take it, seven characters at most: "01T1800" of E13 (a counter
// past 99 or a rate past 99.99 only comes from a damaged record) or "00T1800" of R03.
std::string Code(int iCounter, char cLetter, uint32_t uRate) {
  return Printf("%2.2d%c%04u", iCounter, cLetter, uRate).substr(0, 7);
}

// Six bytes hold at most 281,474,976,710,655, so the cast never gives a negative amount.
int64_t Amount(std::string_view rec, size_t nAt) { return static_cast<int64_t>(MfLeAt(rec, nAt, kAmount)); }

}  // namespace

void CMfStoreBase::FeedCtpReductionTotals() {
  const stFeedLayout& lay = Layout();
  const bool bGen4 = m_gen.eGen == eMfGeneration::Gen4;
  MfForEachRecord(*this, 29, [&](std::string_view rec) {
    const uint32_t uCrz = MfU32At(rec, lay.nCrz);
    const auto lCrz = static_cast<int32_t>(uCrz);
    const std::string sCrz = Printf("%06u", uCrz);
    // Only the reduction whose CRZ is m_lRangeCrz feeds Sin60A; the totalisers go out for every
    // reduction.
    const bool bOfInterest = m_bRangeSet && lCrz == m_lRangeCrz;
    int64_t llF = 0, llI = 0, llN = 0, llIss = 0, llCanc = 0, llDesc = 0;
    // Goods take 01 to 20 at most, because the first two layouts allow 20 rates, so services
    // starting at 21 never share a number with them. T1800, S0500, T1200 come out as 01T1800,
    // 21S0500, 02T1200. In generation 4 both count from 1 and the letter tells them apart, so the
    // second is 01S0500.
    int iGoods = 1, iServices = bGen4 ? 1 : 21;
    for (const stMfRate& r : MfRates(rec, lay)) {
      const bool bGoods = r.cLetter == 'T';
      int& iCounter = bGoods ? iGoods : iServices;
      const std::string sCode = Code(iCounter, r.cLetter, r.uRate);
      ++iCounter;
      if (bGoods) {
        // Goods go to Sin60A rate by rate; service amounts only gather in llIss, for the single
        // ISS entry further down.
        if (bOfInterest) m_fanOut.Sin60A(m_lRangeDay, lCrz, Printf("%04u", r.uRate).substr(0, 4).c_str(), r.llAmount);
      } else {
        AddCapped(llIss, r.llAmount, "ISS do 60A");
      }
      m_fanOut.CtpStoreTotaliser(sCrz.c_str(), sCode.c_str(), Printf("%013" PRId64, r.llAmount).c_str());
    }
    // Writes a totaliser even when its amount is zero, and adds it to a 60A sum when pSum is
    // given. AS and AT pass none, so they reach no sum.
    const auto store = [&](const char* szName, int64_t llAmount, int64_t* pSum) {
      m_fanOut.CtpStoreTotaliser(sCrz.c_str(), szName, Printf("%013" PRId64, llAmount).c_str());
      if (pSum) AddCapped(*pSum, llAmount, "do 60A");
    };
    store("AS", Amount(rec, lay.fixed[kMfAS]), nullptr);
    store("AT", Amount(rec, lay.fixed[kMfAT]), nullptr);
    store("Can-S", Amount(rec, lay.fixed[kMfCanS]), &llCanc);
    store("Can-T", Amount(rec, lay.fixed[kMfCanT]), &llCanc);
    store("DS", Amount(rec, lay.fixed[kMfDS]), &llDesc);
    store("DT", Amount(rec, lay.fixed[kMfDT]), &llDesc);
    if (!bGen4) {
      store("F1", Amount(rec, lay.fixed[kMfF1]), &llF);
      store("FS1", Amount(rec, lay.fixed[kMfFS1]), &llIss);
      store("I1", Amount(rec, lay.fixed[kMfI1]), &llI);
      store("IS1", Amount(rec, lay.fixed[kMfIS1]), &llIss);
      store("N1", Amount(rec, lay.fixed[kMfN1]), &llN);
      store("NS1", Amount(rec, lay.fixed[kMfNS1]), &llIss);
    } else {
      // F, FS, I, IS, N, NS, three of each; the second and third only when flagged.
      struct stKind {
        const char* szName;
        size_t nSlot;  // index among F1 .. NS3 of the first
        size_t nFlag;  // index among the flags of the second
        int64_t* pSum;
      };
      // Slots count the 18 amounts from kG4Kinds in the order F, I, N, FS, IS, NS, three each,
      // which is not the order of this table; nFlag counts from kG4Flags, two flags a kind. For
      // FS2 the amount is at 1032 + 6 * (9 + 1) = 1092 and the flag at 1244 + 6 = 1250.
      const stKind kinds[] = {{"F", 0, 0, &llF},     {"FS", 9, 6, &llIss},  {"I", 3, 2, &llI},
                              {"IS", 12, 8, &llIss}, {"N", 6, 4, &llN},     {"NS", 15, 10, &llIss}};
      for (const stKind& k : kinds) {
        for (size_t j = 0; j < 3; ++j) {
          // The first of a kind has no flag and is always written, so the second uses the flag at
          // j - 1 = 0.
          if (j > 0 && MfLeAt(rec, kG4Flags + k.nFlag + j - 1, 1) == 0) continue;
          store(Printf("%s%zu", k.szName, j + 1).c_str(), Amount(rec, kG4Kinds + kAmount * (k.nSlot + j)), k.pSum);
        }
      }
    }
    if (bOfInterest) {
      const std::pair<const char*, int64_t> sums[] = {{"F", llF},       {"I", llI},       {"N", llN},
                                                      {"ISS", llIss},   {"CANC", llCanc}, {"DESC", llDesc}};
      for (const auto& [szName, llSum] : sums) m_fanOut.Sin60A(m_lRangeDay, lCrz, szName, llSum);
    }
    int64_t llOpnf = Amount(rec, lay.fixed[kMfOpnf]);
    // Generation 4 keeps non-fiscal amounts in two places, 1200 and 1206, but the register has one
    // OPNF, so they are added.
    if (bGen4) AddCapped(llOpnf, Amount(rec, kG4Opnf2), "OPNF");
    m_fanOut.CtpStoreTotaliser(sCrz.c_str(), "OPNF", Printf("%013" PRId64, llOpnf).c_str());
  });
}

// Goes through the same reductions as E13 but without counters or 60A sums, and with the same 13
// fixed totalisers in each generation. Code gets 0 for the counter, so two entries of one
// reduction with equal letter and rate go out under one code, such as 00T1800.
void CMfStoreBase::FeedPafReductionTotals() {
  const stFeedLayout& lay = Layout();
  MfForEachRecord(*this, 29, [&](std::string_view rec) {
    const std::string sCrz = Printf("%06u", MfU32At(rec, lay.nCrz));
    for (const stMfRate& r : MfRates(rec, lay)) {
      m_fanOut.PafStoreTotaliser(sCrz.c_str(), Code(0, r.cLetter, r.uRate).c_str(),
                                 Printf("%013" PRId64, r.llAmount).c_str());
    }
    const std::pair<const char*, int> fixed[] = {{"AS", kMfAS}, {"AT", kMfAT}, {"Can-S", kMfCanS}, {"Can-T", kMfCanT},
                                                  {"DS", kMfDS}, {"DT", kMfDT}, {"F1", kMfF1},     {"FS1", kMfFS1},
                                                  {"I1", kMfI1}, {"IS1", kMfIS1}, {"N1", kMfN1},   {"NS1", kMfNS1},
                                                  {"OPNF", kMfOpnf}};
    for (const auto& [szName, iSlot] : fixed) {
      m_fanOut.PafStoreTotaliser(sCrz.c_str(), szName,
                                 Printf("%013" PRId64, Amount(rec, lay.fixed[static_cast<size_t>(iSlot)])).c_str());
    }
  });
}

}  // namespace norvane
