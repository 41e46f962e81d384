// The daily reductions of the fiscal-memory reading: for every user, its reductions newest first
// with their amounts by code slot, a total per calendar month and one for the period, of those
// the fan-out's range accepts. The reductions are read once to learn their users; each user then
// walks only its own, so the section stays linear in the records whatever the dump holds.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "frame/day_numbers.h"
#include "frame/library_log.h"
#include "mf/mf_feed_layout.h"
#include "mf/mf_feed_texts.h"
#include "mf/mf_store.h"
#include "writers/mf_fan_out_seam.h"

namespace norvane {

namespace {

constexpr int32_t kLmfKind = 4;
constexpr int64_t kDaysTo2000 = 10957;  // 1970-01-01 to 2000-01-01

// A fixed code and the record offset of its amount.
struct stFixedCode {
  int iSlot;
  const char* szCode;
  size_t nAt;
};

// Where a generation puts its codes in a reduction line.
struct stSlotPlan {
  int iIcmsFirst, iIcmsRoom;   // the ICMS rates' block
  int iIssFirst, iIssRoom;     // the ISSQN rates' block
  bool bFlag;                  // the reduction's flag at 6 gives the "V" indicator
  std::vector<stFixedCode> before, middle, after;  // slots 0 to 5; after the ICMS and the ISSQN blocks
};

stSlotPlan PlanOf(eMfGeneration eGen, const CMfStoreBase::stFeedLayout& lay) {
  const auto& f = lay.fixed;
  stSlotPlan p;
  p.before = {{0, "DT", f[kMfDT]}, {1, "DS", f[kMfDS]}, {2, "AT", f[kMfAT]},
              {3, "AS", f[kMfAS]}, {4, "CT", f[kMfCanT]}, {5, "CS", f[kMfCanS]}};
  if (eGen != eMfGeneration::Gen4) {
    p.iIcmsFirst = 6;
    p.iIcmsRoom = 18;
    p.iIssFirst = 27;
    p.iIssRoom = 18;
    p.bFlag = eGen == eMfGeneration::Gen3;
    p.middle = {{24, "F1", f[kMfF1]}, {25, "I1", f[kMfI1]}, {26, "N1", f[kMfN1]}};
    p.after = {{45, "FS1", f[kMfFS1]}, {46, "IS1", f[kMfIS1]}, {47, "NS1", f[kMfNS1]}, {49, "ON", f[kMfOpnf]}};
    return p;
  }
  p.iIcmsFirst = 6;
  p.iIcmsRoom = 30;
  p.iIssFirst = 45;
  p.iIssRoom = 30;
  p.bFlag = true;
  // F1 to NS3 lie six bytes apart from F1 in this order.
  static const char* const kKinds[] = {"F1",  "F2",  "F3",  "I1",  "I2",  "I3",  "N1",  "N2",  "N3",
                                       "FS1", "FS2", "FS3", "IS1", "IS2", "IS3", "NS1", "NS2", "NS3"};
  for (int i = 0; i < 9; ++i) p.middle.push_back({36 + i, kKinds[i], kMfG4Kinds + kMfAmountBytes * i});
  for (int i = 9; i < 18; ++i) p.after.push_back({75 + i - 9, kKinds[i], kMfG4Kinds + kMfAmountBytes * i});
  p.after.push_back({84, "ONE", f[kMfOpnf]});
  p.after.push_back({85, "ONS", kMfG4Opnf2});
  return p;
}

// Month names; "MARÇO" in Windows-1252 in the default generation and in UTF-8 in the others.
const char* MonthName(int iMonth, eMfGeneration eGen) {
  static const char* const kNames[] = {"JANEIRO", "FEVEREIRO", "MAR\xC7O",  "ABRIL",    "MAIO",     "JUNHO",
                                       "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
  if (iMonth == 3 && eGen != eMfGeneration::Default) return "MAR\xC3\x87O";
  return kNames[iMonth - 1];
}

// A rate's code text, "T18,00%" or "S7,00%" ("%c%u,%02u%%"); a rate of 100 % or more gives eight
// characters. Written by hand: the totals of a long reading make hundreds of thousands of them.
std::string RateCode(char cLetter, uint32_t uRate) {
  std::string s(1, cLetter);
  s += std::to_string(uRate / 100);
  s += ',';
  s += static_cast<char>('0' + uRate % 100 / 10);
  s += static_cast<char>('0' + uRate % 10);
  s += '%';
  return s;
}

// A code into its cleared slot; a code as long as the slot fills it without terminator.
template <size_t N>
void SetCode(char (&slot)[N], std::string_view sCode) {
  std::memset(slot, 0, N);
  std::memcpy(slot, sCode.data(), std::min(sCode.size(), N));
}


// The slots no rate code may take in the totals: those of the fixed codes.
template <size_t NSlots>
constexpr std::array<bool, NSlots> FixedSlots() {
  std::array<bool, NSlots> fixed{};
  for (int i = 0; i < 6; ++i) fixed[i] = true;
  if constexpr (NSlots == kLmfSlots) {
    for (int i : {24, 25, 26, 45, 46, 47, 49}) fixed[i] = true;
  } else {
    for (int i = 36; i <= 44; ++i) fixed[i] = true;
    for (int i = 75; i <= 85; ++i) fixed[i] = true;
  }
  return fixed;
}

}  // namespace

template <class Totals>
void CMfStoreBase::AddToTotalsOf(int32_t lRate, const char* szCode, int64_t llAmount, Totals& totals) {
  constexpr size_t nSlots = std::extent_v<decltype(totals.llAmount)>;
  static constexpr std::array<bool, nSlots> kFixed = FixedSlots<nSlots>();
  const std::string_view sCode = szCode != nullptr ? szCode : "";
  // The code as its slot holds it (cut to the slot, zeros after it), so a slot compares whole.
  char acCode[sizeof totals.szTotalizerCode[0]] = {};
  SetCode(acCode, sCode);
  for (size_t i = sCode.rfind('T', 0) == 0 ? 6 : 27; i < nSlots; ++i) {
    if (kFixed[i]) continue;
    if (totals.szTotalizerCode[i][0] == '\0') {
      std::memcpy(totals.szTotalizerCode[i], acCode, sizeof acCode);
      totals.iRate[i] = lRate;
    } else if (std::memcmp(totals.szTotalizerCode[i], acCode, sizeof acCode) != 0) {
      continue;
    }
    AddCapped(totals.llAmount[i], llAmount, "de um totalizador da leitura");
    return;
  }
  if (!m_bTotalsLogged) {
    LibraryLogf("MF: leitura: c\xF3" "digo %.*s sem lugar num totalizador, descartado (e os seguintes tamb\xE9m)",
                static_cast<int>(sCode.size()), sCode.data());
  }
  m_bTotalsLogged = true;
}

void CMfStoreBase::AddToTotals(int32_t lRate, const char* szCode, int64_t llAmount, stLmfMonthTotal& month,
                               stLmfPeriodTotal& period) {
  AddToTotalsOf(lRate, szCode, llAmount, month);
  AddToTotalsOf(lRate, szCode, llAmount, period);
}

void CMfStoreBase::AddToTotals(int32_t lRate, const char* szCode, int64_t llAmount, stLmfMonthTotalC& month,
                               stLmfPeriodTotalC& period) {
  AddToTotalsOf(lRate, szCode, llAmount, month);
  AddToTotalsOf(lRate, szCode, llAmount, period);
}

void CMfStoreBase::MirrorReductions(int32_t lSimplified) {
  if (m_gen.eGen == eMfGeneration::Gen4) {
    MirrorReductionsOf<stLmfReductionC, stLmfMonthTotalC, stLmfPeriodTotalC>(lSimplified);
  } else {
    MirrorReductionsOf<stLmfReduction, stLmfMonthTotal, stLmfPeriodTotal>(lSimplified);
  }
}

template <class Reduction, class Month, class Period>
void CMfStoreBase::MirrorReductionsOf(int32_t lSimplified) {
  const stFeedLayout& lay = Layout();
  const stSlotPlan plan = PlanOf(m_gen.eGen, lay);
  const size_t nRecord = RecordSize(29);

  // The users are counted in file order; each reduction of a user's number is listed under it,
  // newest first. A reduction of no user's number is never shown.
  int32_t lUsers = 0;
  MfForEachRecord(*this, 28, [&](std::string_view) {
    if (lUsers < INT32_MAX) ++lUsers;
  });
  std::vector<std::vector<int32_t>> byUser(static_cast<size_t>(lUsers) + 1);
  {
    int32_t lIndex = 0;
    MfForEachRecord(*this, 29, [&](std::string_view r) {
      const int32_t lUser = MfI32At(r, lay.nUser);
      if (lUser >= 1 && lUser <= lUsers) byUser[static_cast<size_t>(lUser)].push_back(lIndex);
      ++lIndex;
    });
    for (std::vector<int32_t>& list : byUser) std::reverse(list.begin(), list.end());
  }
  // A user's reductions are read newest first through a window of records read in file order,
  // never reaching below the user's oldest, so no record is read back a buffer at a time.
  constexpr int32_t kWindow = 64;
  std::string window;
  int32_t lWindowFirst = 0, lWindowCount = 0;
  const auto readReduction = [&](int32_t lIndex, int32_t lOldest, std::string& rec) {
    if (lIndex < lWindowFirst || lIndex >= lWindowFirst + lWindowCount) {
      lWindowFirst = std::max(lOldest, lIndex - kWindow + 1);
      lWindowCount = 0;
      window.resize(static_cast<size_t>(lIndex - lWindowFirst + 1) * nRecord);
      for (int32_t i = lWindowFirst; i <= lIndex; ++i) {
        if (iReadAt(29, i, window.data() + static_cast<size_t>(i - lWindowFirst) * nRecord, nRecord) != 0) break;
        ++lWindowCount;
      }
      if (lIndex >= lWindowFirst + lWindowCount) return false;
    }
    rec.assign(window, static_cast<size_t>(lIndex - lWindowFirst) * nRecord, nRecord);
    return true;
  };

  Reduction red{};
  Month month{};
  Period period{};
  int32_t lHeaderShown = 0;
  bool bRoomLogged = false;
  std::string rec(nRecord, '\0');

  const auto passMonth = [&](int32_t lDay, int32_t lCrz) {
    m_fanOut.MirrorLmfMonthTotal(lDay, lCrz, kLmfKind, month);
    m_fanOut.XmlLmfMonthTotal(lDay, lCrz, kLmfKind, month);
    month = Month{};
  };
  const auto passPeriod = [&] {
    m_fanOut.MirrorLmfPeriodTotal(kLmfKind, period);
    m_fanOut.XmlLmfPeriodTotal(kLmfKind, period);
  };
  // A fixed code into its slot of the line and, in range, of both totals.
  const auto fixedCode = [&](const stFixedCode& c, bool bInRange) {
    const auto llAmount = static_cast<int64_t>(MfLeAt(rec, c.nAt, kMfAmountBytes));
    SetCode(red.szTotalizerCode[c.iSlot], c.szCode);
    red.llAmount[c.iSlot] = llAmount;
    if (!bInRange) return;
    SetCode(month.szTotalizerCode[c.iSlot], c.szCode);
    SetCode(period.szTotalizerCode[c.iSlot], c.szCode);
    AddCapped(month.llAmount[c.iSlot], llAmount, "de um totalizador da leitura");
    AddCapped(period.llAmount[c.iSlot], llAmount, "de um totalizador da leitura");
  };
  // The rates of one letter with a nonzero amount, each in the next slot of its block while the
  // block has room; in range each also goes to the totals.
  const auto rateCodes = [&](const std::vector<stMfRate>& rates, char cLetter, int iFirst, int iRoom,
                             bool bInRange) {
    int iUsed = 0;
    for (const stMfRate& r : rates) {
      if (r.cLetter != cLetter || r.llAmount == 0) continue;
      const std::string sCode = RateCode(cLetter, r.uRate);
      if (iUsed < iRoom) {
        SetCode(red.szTotalizerCode[iFirst + iUsed], sCode);
        red.llAmount[iFirst + iUsed] = r.llAmount;
        ++iUsed;
      } else {
        if (!bRoomLogged) {
          LibraryLogf("MF: leitura: al\xEDquotas de uma redu\xE7\xE3o al\xE9m do espa\xE7o da linha n\xE3o mostradas");
        }
        bRoomLogged = true;
      }
      if (bInRange) AddToTotals(static_cast<int32_t>(r.uRate), sCode.c_str(), r.llAmount, month, period);
    }
  };

  for (int32_t j = 1; j <= lUsers; ++j) {
    int iCurrentMonth = 0;
    int32_t lUserHeader = 0;
    int32_t lLastDay = 0, lLastCrz = 0;
    bool bProcessed = false;
    const std::vector<int32_t>& reductions = byUser[static_cast<size_t>(j)];
    for (const int32_t lIndex : reductions) {
      if (!readReduction(lIndex, reductions.back(), rec)) continue;
      bProcessed = true;
      const int32_t lDay = MfDayOf(rec);
      const auto lCrz = static_cast<int32_t>(MfU32At(rec, lay.nCrz));
      int64_t llYear = 0;
      int iMonth = 1, iDayOfMonth = 1;
      vCivilFromDays(kDaysTo2000 + lDay, &llYear, &iMonth, &iDayOfMonth);
      if (iCurrentMonth == 0) {
        iCurrentMonth = iMonth;
      } else if (iCurrentMonth != iMonth) {
        // The month that ends is tested with its oldest reduction, the one processed last.
        passMonth(lLastDay, lLastCrz);
        iCurrentMonth = iMonth;
      }
      month.iYear = static_cast<int32_t>(llYear);
      SetCode(month.szMonthName, MonthName(iCurrentMonth, m_gen.eGen));

      red.iDay = lDay;
      red.iSeconds = static_cast<int32_t>(MfTimeOf(rec));
      red.cMark = plan.bFlag && MfLeAt(rec, 6, 2) != 0 ? 'V' : ' ';
      red.iCoo = MfI32At(rec, lay.nCoo);
      red.iCro = MfI32At(rec, lay.nCro);
      red.iCrz = lCrz;
      if constexpr (std::is_same_v<Reduction, stLmfReductionC>) {
        red.sReductionType = static_cast<int16_t>(MfLeAt(rec, 1240, 2));
        red.iCfc = MfI32At(rec, 1232);
      }
      const bool bInRange = m_fanOut.bMirrorAccepts(lDay, lCrz, kLmfKind) != 0;
      if ((bInRange || lHeaderShown == 1) && lUserHeader == 0) {
        m_fanOut.MirrorLmfReductionsHeader(j, lHeaderShown);
        m_fanOut.XmlLmfReductionsHeader(j, lHeaderShown);
        lHeaderShown = 1;
        lUserHeader = 1;
      }
      const auto llGross = static_cast<int64_t>(MfLeAt(rec, lay.nGross, kMfAmountBytes));
      red.llGrossSale = llGross;
      if (bInRange) {
        AddCapped(month.llGrossSale, llGross, "de um totalizador da leitura");
        AddCapped(period.llGrossSale, llGross, "de um totalizador da leitura");
      }
      const std::vector<stMfRate> rates = MfRates(rec, lay);
      for (const stFixedCode& c : plan.before) fixedCode(c, bInRange);
      rateCodes(rates, 'T', plan.iIcmsFirst, plan.iIcmsRoom, bInRange);
      for (const stFixedCode& c : plan.middle) fixedCode(c, bInRange);
      rateCodes(rates, 'S', plan.iIssFirst, plan.iIssRoom, bInRange);
      for (const stFixedCode& c : plan.after) fixedCode(c, bInRange);
      if (lSimplified == 0) {
        m_fanOut.MirrorLmfReduction(lDay, lCrz, kLmfKind, red);
        m_fanOut.XmlLmfReduction(lDay, lCrz, kLmfKind, red);
      }
      lLastDay = lDay;
      lLastCrz = lCrz;
      red = Reduction{};
    }
    if (bProcessed) passMonth(lLastDay, lLastCrz);
    if (lUserHeader == 1) passPeriod();
    period = Period{};
  }
  if (lHeaderShown == 0) {
    m_fanOut.MirrorLmfReductionsHeader(lUsers, 0);
    m_fanOut.XmlLmfReductionsHeader(lUsers, 0);
    passPeriod();
  }
}

}  // namespace norvane
