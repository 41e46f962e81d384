// The fiscal-memory reading's sections from the record files: header, restarts (generation 4:
// interventions), detail tapes, users and general data, each gathered into its cleared section
// record and handed to its mirror operation, then with the same arguments to its XML twin; and
// the mirror run that feeds them. One implementation; the generation table tells the three apart.
// Tables that are full skip further records and say so once per section.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/library_log.h"
#include "mf/mf_feed_layout.h"
#include "mf/mf_feed_texts.h"
#include "mf/mf_store.h"
#include "writers/mf_fan_out_seam.h"

namespace norvane {

namespace {

constexpr int32_t kLmfKind = 4;  // the reading's document kind
constexpr size_t kText = 20;     // a record text's characters (21-byte field)

// What the reading does differently in each generation.
struct stMirrorGeneration {
  int32_t lCapacity;       // reductions the fiscal memory holds
  bool bCurrencyMark;      // the currency's summer-time flag at byte 11
  bool bDecimalsArea39;    // area 39 overrides the last decimals entries
  bool bMunicipalArea40;   // area 40 gives every user's IM
};
constexpr stMirrorGeneration kMirrorGenerations[] = {
    {3000, false, false, false},
    {3500, false, true, true},
    {3650, true, true, false},
};

char Mark(bool bSet, char cMark) { return bSet ? cMark : ' '; }
char SummerMark(std::string_view rec, size_t nAt) { return Mark(MfLeAt(rec, nAt, 1) != 0, 'V'); }

// Copies the field text (at most the slot's room less its terminator) into a cleared slot.
template <size_t N>
void CopyText(char (&slot)[N], const std::string& sText) {
  std::memcpy(slot, sText.data(), std::min(sText.size(), N - 1));
}

// Says once per section that a full table skipped a record.
class COnceLog {
 public:
  explicit COnceLog(const char* szWhat) : m_szWhat(szWhat) {}
  void Skipped() {
    if (!m_bLogged) LibraryLogf("MF: leitura: %s al\xE9m do espa\xE7o da tabela; registros ignorados", m_szWhat);
    m_bLogged = true;
  }

 private:
  const char* m_szWhat;
  bool m_bLogged = false;
};

}  // namespace

int CMfStoreBase::iRunMirror(std::string_view sFolder, int32_t lSimplified) {
  SetFolder(sFolder);
  ClearCurrentRecords();
  m_bSumLogged = false;
  m_bTotalsLogged = false;
  if (iOpenFiles() != 0) return 1;
  MirrorLmfSections(lSimplified);
  iCloseAndDeleteFiles();
  return 0;
}

void CMfStoreBase::MirrorLmfSections(int32_t lSimplified) {
  MirrorHeader(lSimplified);
  MirrorRestarts();
  MirrorDetailTapes();
  if (m_gen.eGen != eMfGeneration::Gen4) MirrorUsers();
  MirrorReductions(lSimplified);
  MirrorGeneralData();
}

void CMfStoreBase::MirrorHeader(int32_t lSimplified) {
  if (m_gen.eGen == eMfGeneration::Gen4) {
    const std::span<char> cur = Current(56);
    std::fill(cur.begin(), cur.end(), '\0');
    iRead(56, kMfReadLast, cur.data(), cur.size());
    const std::string_view rec(cur.data(), cur.size());
    const int32_t lGnf = MfI32At(rec, 18), lCrz = MfI32At(rec, 14), lCro = MfI32At(rec, 6),
                  lCfd = MfI32At(rec, 38), lAttempts = MfI32At(rec, 42), lCancelled = MfI32At(rec, 50);
    m_fanOut.MirrorLmfHeaderC(kLmfKind, 0, 0, lGnf, lCrz, lCro, lCfd, lCancelled, lAttempts, lSimplified);
    // The XML side has no layout C header: it takes the counters it shares.
    m_fanOut.XmlLmfHeader(kLmfKind, 0, 0, lGnf, lCrz, lCro, lCfd, lSimplified);
    return;
  }
  const std::span<char> cur27 = Current(27), cur29 = Current(29);
  std::fill(cur27.begin(), cur27.end(), '\0');
  std::fill(cur29.begin(), cur29.end(), '\0');
  iRead(27, kMfReadLast, cur27.data(), cur27.size());
  iRead(29, kMfReadLast, cur29.data(), cur29.size());
  const int32_t lCrz = MfI32At({cur29.data(), cur29.size()}, Layout().nCrz);
  const int32_t lCro = MfI32At({cur27.data(), cur27.size()}, 8);
  const auto lCfd = static_cast<int32_t>(iReadMf11Count());
  m_fanOut.MirrorLmfHeader(kLmfKind, 0, 0, 0, lCrz, lCro, lCfd, lSimplified);
  m_fanOut.XmlLmfHeader(kLmfKind, 0, 0, 0, lCrz, lCro, lCfd, lSimplified);
}

void CMfStoreBase::MirrorRestarts() {
  std::fill(Current(27).begin(), Current(27).end(), '\0');
  if (m_gen.eGen != eMfGeneration::Gen4) {
    stLmfRestarts table{};
    int n = 0;
    COnceLog full("rein\xED" "cios");
    MfForEachRecord(*this, 27, [&](std::string_view rec) {
      if (n >= kLmfRestarts) return full.Skipped();
      table.iCro[n] = MfI32At(rec, 8);
      table.iDay[n] = MfDayOf(rec);
      table.iSeconds[n] = static_cast<int32_t>(MfTimeOf(rec));
      table.cTimeMark[n] = SummerMark(rec, 6);
      table.cCroMark[n] = Mark(MfLeAt(rec, 7, 1) != 0, '#');
      ++n;
    });
    m_fanOut.MirrorLmfRestarts(kLmfKind, table);
    m_fanOut.XmlLmfRestarts(kLmfKind, table);
    return;
  }
  // Areas 48 and 27 (type "F") collected in file order, copied up to the first CRO 0 into the
  // entry of their CRO (a later one replaces an earlier): the table comes out in CRO order.
  std::fill(Current(48).begin(), Current(48).end(), '\0');
  std::vector<std::string> collected;
  COnceLog full("interven\xE7\xF5" "es"), outside("interven\xE7\xF5" "es de CRO acima de 999");
  const auto collect = [&](std::string_view rec) {
    if (collected.size() >= static_cast<size_t>(kLmfRestarts)) return full.Skipped();
    collected.emplace_back(rec);
  };
  MfForEachRecord(*this, 48, collect);
  MfForEachRecord(*this, 27, [&](std::string_view rec) {
    if (MfLeAt(rec, 20, 1) == 'F') collect(rec);
  });
  stLmfRestartsC table{};
  for (const std::string& rec : collected) {
    const uint32_t uCro = MfU32At(rec, 8);
    if (uCro == 0) break;
    if (uCro > static_cast<uint32_t>(kLmfRestarts)) {
      outside.Skipped();
      continue;
    }
    const size_t i = uCro - 1;
    table.iCro[i] = static_cast<int32_t>(uCro);
    table.iDay[i] = MfDayOf(rec);
    table.iSeconds[i] = static_cast<int32_t>(MfTimeOf(rec));
    table.iCoo[i] = MfI32At(rec, 12);
    table.iCrz[i] = MfI32At(rec, 16);
    table.iType[i] = static_cast<int32_t>(MfLeAt(rec, 20, 1));
    table.cTimeMark[i] = SummerMark(rec, 6);
    table.cCroMark[i] = Mark(MfLeAt(rec, 7, 1) != 0, '#');
  }
  m_fanOut.MirrorLmfRestarts(kLmfKind, table);
  m_fanOut.XmlLmfRestarts(kLmfKind, table);
}

void CMfStoreBase::MirrorDetailTapes() {
  stLmfDetailTapes table{};
  int n = 0;
  COnceLog full("fitas-detalhe");
  MfForEachRecord(*this, 26, [&](std::string_view rec) {
    if (n >= kLmfDetailTapes) return full.Skipped();
    table.iCfd[n] = MfI32At(rec, 6);
    table.iDay[n] = MfDayOf(rec);
    table.iSeconds[n] = static_cast<int32_t>(MfTimeOf(rec));
    table.cTimeMark[n] = SummerMark(rec, 10);
    table.iFirstCoo[n] = MfI32At(rec, 11);
    table.iLastCoo[n] = MfI32At(rec, 15);
    CopyText(table.szCnpj[n], MfFieldText(rec, 19, kText));
    ++n;
  });
  m_fanOut.MirrorLmfDetailTapes(kLmfKind, table);
  m_fanOut.XmlLmfDetailTapes(kLmfKind, table);
}

void CMfStoreBase::MirrorUsers() {
  stLmfUser users[kLmfUsers] = {};
  int n = 0;
  COnceLog full("usu\xE1rios");
  MfForEachRecord(*this, 28, [&](std::string_view rec) {
    if (n >= kLmfUsers) return full.Skipped();
    stLmfUser& u = users[n++];
    u.iCro = MfI32At(rec, 84);
    u.cTimeMark = ' ';
    CopyText(u.szCnpj, MfFieldText(rec, 6, kText));
    CopyText(u.szIe, MfFieldText(rec, 27, kText));
    CopyText(u.szIm, MfFieldText(rec, 48, kText));
  });
  // The GT of each user: every reduction of its number, whatever the reading's range.
  const stFeedLayout& lay = Layout();
  MfForEachRecord(*this, 29, [&](std::string_view rec) {
    const int32_t lUser = MfI32At(rec, lay.nUser);
    if (lUser < 1 || lUser > n) return;
    AddCapped(users[lUser - 1].llGt, static_cast<int64_t>(MfLeAt(rec, lay.nGross, kMfAmountBytes)),
              "GT de um usu\xE1rio");
  });
  // When the user was recorded: the last restart of its CRO.
  std::fill(Current(27).begin(), Current(27).end(), '\0');
  MfForEachRecord(*this, 27, [&](std::string_view rec) {
    const int32_t lCro = MfI32At(rec, 8);
    for (int i = 0; i < n; ++i) {
      if (users[i].iCro != lCro) continue;
      users[i].iDay = MfDayOf(rec);
      users[i].iSeconds = static_cast<int32_t>(MfTimeOf(rec));
      users[i].cTimeMark = SummerMark(rec, 6);
    }
  });
  if (kMirrorGenerations[static_cast<size_t>(m_gen.eGen)].bMunicipalArea40) {
    MfForEachRecord(*this, 40, [&](std::string_view rec) {
      const std::string sIm = MfFieldText(rec, 0, kText);
      for (int i = 0; i < n; ++i) {
        std::memset(users[i].szIm, 0, sizeof users[i].szIm);
        CopyText(users[i].szIm, sIm);
      }
    });
  }
  m_fanOut.MirrorLmfUsers(kLmfKind, users);
  m_fanOut.XmlLmfUsers(kLmfKind, users);
}

void CMfStoreBase::MirrorGeneralData() {
  const stMirrorGeneration& mg = kMirrorGenerations[static_cast<size_t>(m_gen.eGen)];
  stLmfGeneralData data{};
  int32_t lReductions = 0;
  MfForEachRecord(*this, 29, [&](std::string_view) { ++lReductions; });
  data.iReductionsLeft = mg.lCapacity - lReductions;

  int nVersions = 0;
  COnceLog fullVersions("vers\xF5" "es de software");
  MfForEachRecord(*this, 24, [&](std::string_view rec) {
    if (nVersions >= kLmfGeneralEntries) return fullVersions.Skipped();
    const int i = nVersions++;
    // Signed bytes, as the version's other readers take them; a damaged one is cut to the slot.
    char szVersion[40];
    std::snprintf(szVersion, sizeof szVersion, "%02d.%02d.%02d", static_cast<int8_t>(MfLeAt(rec, 7, 1)),
                  static_cast<int8_t>(MfLeAt(rec, 8, 1)), static_cast<int8_t>(MfLeAt(rec, 9, 1)));
    CopyText(data.szSbVersion[i], szVersion);
    data.iSbDay[i] = MfDayOf(rec);
    data.iSbSeconds[i] = static_cast<int32_t>(MfTimeOf(rec));
    data.cSbMark[i] = SummerMark(rec, 6);
  });

  if (m_gen.eGen == eMfGeneration::Gen4) {
    int nAttempts = 0;
    COnceLog fullAttempts("tentativas de troca de software");
    MfForEachRecord(*this, 47, [&](std::string_view rec) {
      if (nAttempts >= kLmfSbAttempts) return fullAttempts.Skipped();
      const int i = nAttempts++;
      data.iSbAttemptDay[i] = MfDayOf(rec);
      data.iSbAttemptSeconds[i] = static_cast<int32_t>(MfTimeOf(rec));
      data.cSbAttemptMark[i] = Mark(MfI32At(rec, 6) != 0, 'V');
      data.iSbAttemptCro[i] = MfI32At(rec, 10);
    });
  }

  int nCurrencies = 0;
  COnceLog fullCurrencies("s\xEDmbolos de moeda");
  MfForEachRecord(*this, 31, [&](std::string_view rec) {
    if (nCurrencies >= kLmfGeneralEntries) return fullCurrencies.Skipped();
    const int i = nCurrencies++;
    // The symbol's fifth character gives way to the terminator.
    CopyText(data.szCurrency[i], MfFieldText(rec, 6, 4));
    data.iCurrencyDay[i] = MfDayOf(rec);
    data.iCurrencySeconds[i] = static_cast<int32_t>(MfTimeOf(rec));
    data.cCurrencyMark[i] = mg.bCurrencyMark ? SummerMark(rec, 11) : ' ';
  });

  // A decimals entry starts at the first user and at each change; every user brings a GT word.
  int nQty = 0, nUnit = 0, nWords = 0;
  COnceLog fullQty("decimais de quantidade"), fullUnit("decimais de pre\xE7o unit\xE1rio"),
      fullWords("palavras de codifica\xE7\xE3o do GT");
  MfForEachRecord(*this, 28, [&](std::string_view rec) {
    const auto ucDecimals = static_cast<uint8_t>(MfLeAt(rec, 79, 1));
    const int32_t lDay = MfDayOf(rec);
    const auto lSeconds = static_cast<int32_t>(MfTimeOf(rec));
    const int32_t lQty = ucDecimals >> 4, lUnit = ucDecimals & 0x0F;
    if (nQty == 0 || data.iQtyDecimals[nQty - 1] != lQty) {
      if (nQty < kLmfGeneralEntries) {
        data.iQtyDecimals[nQty] = lQty;
        data.iQtyDay[nQty] = lDay;
        data.iQtySeconds[nQty] = lSeconds;
        ++nQty;
      } else {
        fullQty.Skipped();
      }
    }
    if (nUnit == 0 || data.iUnitDecimals[nUnit - 1] != lUnit) {
      if (nUnit < kLmfGeneralEntries) {
        data.iUnitDecimals[nUnit] = lUnit;
        data.iUnitDay[nUnit] = lDay;
        data.iUnitSeconds[nUnit] = lSeconds;
        ++nUnit;
      } else {
        fullUnit.Skipped();
      }
    }
    if (nWords >= kLmfGeneralEntries) return fullWords.Skipped();
    const std::string_view word = rec.substr(std::min<size_t>(69, rec.size()), 10);
    std::memcpy(data.szGtWord[nWords], word.data(), word.size());
    data.iGtWordDay[nWords] = lDay;
    data.iGtWordSeconds[nWords] = lSeconds;
    data.cGtWordMark[nWords] = Mark(MfI32At(rec, 80) != 0, 'V');
    ++nWords;
  });

  if (mg.bDecimalsArea39) {
    bool bLogged = false;
    MfForEachRecord(*this, 39, [&](std::string_view rec) {
      // Without a user record there is no last entry to overwrite.
      if (nQty == 0 || nUnit == 0) {
        if (!bLogged) LibraryLogf("MF: leitura: registro de decimais sem registro de usu\xE1rio ignorado");
        bLogged = true;
        return;
      }
      const int32_t lFlags = MfI32At(rec, 6);
      data.iQtyDecimals[nQty - 1] = (lFlags & 1) != 0 ? 3 : 2;
      data.iQtyDay[nQty - 1] = MfDayOf(rec);
      data.iQtySeconds[nQty - 1] = static_cast<int32_t>(MfTimeOf(rec));
      data.iUnitDecimals[nUnit - 1] = (lFlags & 2) != 0 ? 3 : 2;
      data.iUnitDay[nUnit - 1] = MfDayOf(rec);
      data.iUnitSeconds[nUnit - 1] = static_cast<int32_t>(MfTimeOf(rec));
    });
  }

  int nMfd = 0;
  COnceLog fullMfd("mem\xF3rias de fita-detalhe");
  MfForEachRecord(*this, 32, [&](std::string_view rec) {
    if (nMfd >= kLmfGeneralEntries) return fullMfd.Skipped();
    const int i = nMfd++;
    CopyText(data.szMfdSerial[i], MfFieldText(rec, 6, kText));
    const auto ucState = static_cast<uint8_t>(MfLeAt(rec, 27, 1) >> 6);
    data.cMfdLetter[i] = i == 0 || ucState == 0 ? ' ' : ucState == 1 ? 'E' : 'B';
  });

  m_fanOut.MirrorLmfGeneralData(kLmfKind, data);
  m_fanOut.XmlLmfGeneralData(kLmfKind, data);
}

}  // namespace norvane
