/*
 * Builds the reading that a fiscal-run scenario should give: restarts, detail tapes, users,
 * reductions with month and period totals, and general data. LmfReading picks the layout from the
 * generation code and has the helpers fill one shared reading. CReductionsWalk goes through the
 * days from newest to oldest, storing records and, beside them, a list of steps that point to
 * those records by index. Records are zeroed before they are filled, so a slot left alone reads as
 * empty. Dates and times are cut by position and must be complete YYYYMMDD and HHMMSS text.
 */
#include "support/lmf_records_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <variant>

#include "frame/day_numbers.h"

namespace norvane::test {

namespace {

// Copies at most N - 1 bytes, so the text is cut to fit and ends in a zero, and clears whatever
// the slot held before.
template <size_t N>
void Put(char (&acSlot)[N], const std::string& sText) {
  std::memset(acSlot, 0, N);
  std::memcpy(acSlot, sText.data(), std::min(sText.size(), N - 1));
}

// Days since 1 January 2000, which is day 0: "20000201" gives 31. Text that is too short or not
// numeric throws.
int32_t iDayNumber(const std::string& sYmd) {
  return static_cast<int32_t>(llDaysFromCivil(std::stoi(sYmd.substr(0, 4)), std::stoi(sYmd.substr(4, 2)),
                                              std::stoi(sYmd.substr(6, 2))) -
                              llDaysFromCivil(2000, 1, 1));
}

// "223015" gives 22 * 3600 + 30 * 60 + 15 = 81015.
int32_t iSecondsOfDay(const std::string& sHms) {
  return std::stoi(sHms.substr(0, 2)) * 3600 + std::stoi(sHms.substr(2, 2)) * 60 + std::stoi(sHms.substr(4, 2));
}

// The slots of a layout's totaliser tables.
struct stSlotLayout {
  // The rates fill their block upwards from these first slots; the fixed codes lie before, between
  // and after the two blocks.
  int iIcmsFirst;
  int iIssqnFirst;
  std::vector<std::pair<const char*, int>> fixed;  // code and slot, in the readers' order
};

// Fixed codes: the adjustments and cancellations, the non-taxed totalisers after each rate
// block, the non-fiscal ones last.
const stSlotLayout kSlotsAB = {6, 27, {{"DT", 0}, {"DS", 1}, {"AT", 2}, {"AS", 3}, {"CT", 4}, {"CS", 5},
                                        {"F1", 24}, {"I1", 25}, {"N1", 26},
                                        {"FS1", 45}, {"IS1", 46}, {"NS1", 47}, {"ON", 49}}};
// The rate blocks are larger here: thirty slots each, 6 to 35 and 45 to 74, against eighteen in
// layouts A and B, 6 to 23 and 27 to 44. A fixed slot must stay outside both blocks, or a rate
// could overwrite it.
const stSlotLayout kSlotsC = {6, 45, {{"DT", 0}, {"DS", 1}, {"AT", 2}, {"AS", 3}, {"CT", 4}, {"CS", 5},
                                       {"F1", 36}, {"F2", 37}, {"F3", 38}, {"I1", 39}, {"I2", 40}, {"I3", 41},
                                       {"N1", 42}, {"N2", 43}, {"N3", 44},
                                       {"FS1", 75}, {"FS2", 76}, {"FS3", 77}, {"IS1", 78}, {"IS2", 79},
                                       {"IS3", 80}, {"NS1", 81}, {"NS2", 82}, {"NS3", 83},
                                       {"ONE", 84}, {"ONS", 85}}};

// A rate totaliser of the scenario: "01T1800" (ICMS) or "02S0500" (ISSQN).
bool bRateCode(const std::string& sCode, char& cKind, int32_t& iRate) {
  // The length is tested first, which makes the indexing below valid. The outputs are set only
  // when the code is a rate.
  if (sCode.size() != 7 || (sCode[2] != 'T' && sCode[2] != 'S')) return false;
  for (size_t i : {0u, 1u, 3u, 4u, 5u, 6u}) {
    if (sCode[i] < '0' || sCode[i] > '9') return false;
  }
  cKind = sCode[2];
  // The rate is in hundredths of a percent: "01T1800" gives 1800, for 18.00%.
  iRate = std::stoi(sCode.substr(3));
  return true;
}

// The day's amount of a fixed code, from the scenario's totalisers.
int64_t llFixedAmount(const stRunDay& day, const std::string& sCode) {
  // Both codes stand for the sum of the day's non-fiscal totals. The other codes, "ONS" among
  // them, are looked up by name in the day's totalisers and give 0 when absent.
  if (sCode == "ON" || sCode == "ONE") {
    int64_t llSum = 0;
    for (const stRunTotal& t : day.nonFiscal) llSum += t.llValue;
    return llSum;
  }
  // The scenario names the two cancellation totalisers differently from the records.
  const std::string sName = sCode == "CT" ? "Can-T" : sCode == "CS" ? "Can-S" : sCode;
  for (const stRunTotal& t : day.totalisers) {
    if (t.sName == sName) return t.llValue;
  }
  return 0;
}

const char* MonthName(int iMonth, char cLayout) {
  static const char* const kNames[12] = {"JANEIRO", "FEVEREIRO", nullptr,  "ABRIL",    "MAIO",     "JUNHO",
                                         "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
  // March is kept out of the table because its cedilla depends on the layout: one byte, Latin-1,
  // in layout A and two bytes, UTF-8, in the others. The month must be 1 to 12, as it indexes the
  // table.
  if (iMonth == 3) return cLayout == 'A' ? "MAR\xC7O" : "MAR\xC3\x87O";
  return kNames[iMonth - 1];
}

// The reductions walk of one layout's records.
template <class tReduction, class tMonth, class tPeriod>
class CReductionsWalk {
 public:
  // Keeps references to everything, the range test included, so all the arguments must outlive the
  // call to Walk.
  CReductionsWalk(const stFiscalRun& run, const stSlotLayout& slots, stLmfReading& reading,
                  std::vector<tReduction>& reductions, std::vector<tMonth>& months, std::vector<tPeriod>& periods,
                  const std::function<bool(int32_t, int32_t)>& bInRange)
      : m_run(run), m_slots(slots), m_reading(reading), m_reductions(reductions), m_months(months),
        m_periods(periods), m_bInRange(bInRange) {}

  // One user: every reduction is the first user's.
  void Walk() {
    std::memset(&m_month, 0, sizeof m_month);
    std::memset(&m_period, 0, sizeof m_period);
    bool bHeaderShown = false, bUserHeader = false, bAny = false;
    int iCurrentMonth = 0;
    int32_t iLastDay = 0, iLastCrz = 0;
    const int32_t iUser = 1;
    // Newest day first, so a month's total follows its reductions and the months come out in
    // falling order.
    for (auto it = m_run.days.rbegin(); it != m_run.days.rend(); ++it) {
      const stRunDay& day = *it;
      const int32_t iDay = iDayNumber(day.sMovementDate);
      const int iMonth = std::stoi(day.sMovementDate.substr(4, 2));
      if (iCurrentMonth == 0) {
        iCurrentMonth = iMonth;
      } else if (iCurrentMonth != iMonth) {
        // The finished month is stored before anything of the new one is written, as PassMonth
        // clears the record. Its step carries the last day walked, the oldest of that month: after
        // 31 and 30 January, the total is dated the 30th.
        PassMonth(iLastDay, iLastCrz);
        iCurrentMonth = iMonth;
      }
      // Set for days outside the range as well, so a month with nothing in range still gets a
      // named total, with zero amounts.
      m_month.iYear = std::stoi(day.sMovementDate.substr(0, 4));
      Put(m_month.szMonthName, MonthName(iCurrentMonth, m_reading.cLayout));
      const bool bIn = m_bInRange(iDay, day.iCrz);
      // The header step comes just before the first reduction in range. Newer days outside the
      // range have already put their steps ahead of it.
      if ((bIn || bHeaderShown) && !bUserHeader) {
        Step(stLmfStep::kHeader, 0, 0, iUser, bHeaderShown ? 1 : 0, 0);
        bHeaderShown = bUserHeader = true;
      }
      // Called in a simplified reading too, because it also adds the day to the month and period
      // totals; just the record and its step are left out then.
      tReduction r = Reduction(day, iDay, bIn);
      if (m_reading.iSimplified == 0) {
        // A day outside the range still gets its reduction; the range decides only what enters the
        // totals.
        m_reductions.push_back(r);
        Step(stLmfStep::kReduction, iDay, day.iCrz, 0, 0, m_reductions.size() - 1);
      }
      iLastDay = iDay;
      iLastCrz = day.iCrz;
      bAny = true;
    }
    // No change of month follows the oldest day, so its month is passed here.
    if (bAny) PassMonth(iLastDay, iLastCrz);
    if (bUserHeader) PassPeriod();
    // With no day in range, the reading still ends in a header and a period total, whose amounts
    // are all zero.
    if (!bHeaderShown) {
      Step(stLmfStep::kHeader, 0, 0, iUser, 0, 0);
      PassPeriod();
    }
  }

 private:
  void Step(stLmfStep::eKind kind, int32_t iDay, int32_t iCrz, int32_t iUser, int32_t iContinued, size_t n) {
    stLmfStep step;
    step.kind = kind;
    step.iDay = iDay;
    step.iCrz = iCrz;
    step.iUser = iUser;
    step.iContinued = iContinued;
    // An index into the vector that belongs to the step's kind; header steps have no record and
    // give 0.
    step.nRecord = n;
    m_reading.steps.push_back(step);
  }

  void PassMonth(int32_t iDay, int32_t iCrz) {
    // Stored first, so that size() - 1 is this record's index, then cleared for the next month.
    m_months.push_back(m_month);
    Step(stLmfStep::kMonthTotal, iDay, iCrz, 0, 0, m_months.size() - 1);
    std::memset(&m_month, 0, sizeof m_month);
  }

  void PassPeriod() {
    m_periods.push_back(m_period);
    Step(stLmfStep::kPeriodTotal, 0, 0, 0, 0, m_periods.size() - 1);
    std::memset(&m_period, 0, sizeof m_period);
  }

  template <class tTotal>
  static void AddFixed(tTotal& total, int iSlot, const char* szCode, int64_t llAmount) {
    // The code is written even when the amount is 0, so the fixed codes show in the totals of any
    // day in range.
    Put(total.szTotalizerCode[iSlot], szCode);
    total.llAmount[iSlot] += llAmount;
  }

  // A rate code goes to its slot in the totals: the ICMS ones from slot 6, the others from 27
  // (also in layout C, whose reduction lines keep them from 45), as the readers add them.
  template <class tTotal>
  static void AddRate(tTotal& total, int32_t iRate, const std::string& sCode, int64_t llAmount) {
    constexpr int kSlots = static_cast<int>(std::extent_v<decltype(total.llAmount)>);
    // Looks for the slot that already has this code, or else the first empty one: after "T18,00%"
    // in slot 6, a "T12,00%" takes slot 7 and a later "T18,00%" adds to slot 6. The slot in a
    // total can therefore differ from the one in the day's reduction.
    int iSlot = sCode[0] == 'T' ? 6 : 27;
    while (iSlot < kSlots && total.szTotalizerCode[iSlot][0] != '\0' && sCode != total.szTotalizerCode[iSlot]) {
      ++iSlot;
    }
    // When the slots from there on all hold other codes, the amount is left out of the total.
    if (iSlot >= kSlots) return;
    if (total.szTotalizerCode[iSlot][0] == '\0') {
      Put(total.szTotalizerCode[iSlot], sCode);
      total.iRate[iSlot] = iRate;
    }
    total.llAmount[iSlot] += llAmount;
  }

  // Builds one day's record and, for a day in range, adds the same amounts to the month and the
  // period. It must run once per day, as a second call would count the day twice.
  tReduction Reduction(const stRunDay& day, int32_t iDay, bool bIn) {
    tReduction r;
    std::memset(&r, 0, sizeof r);
    r.iCrz = day.iCrz;
    r.iCro = day.iCro;
    r.iCoo = day.iLastCoo;
    r.iDay = iDay;
    // 22:00:00 stands in for a day without a "RZ" document; otherwise that document's time
    // replaces it.
    r.iSeconds = 22 * 3600;
    for (const stRunDocument& document : day.documents) {
      const auto* p = std::get_if<stRunOtherDocument>(&document);
      if (p != nullptr && p->sDenomination == "RZ") r.iSeconds = iSecondsOfDay(p->sTime);
    }
    r.cMark = ' ';
    r.llGrossSale = day.llGrossSales;
    if (bIn) {
      m_month.llGrossSale += day.llGrossSales;
      m_period.llGrossSale += day.llGrossSales;
    }
    auto Fixed = [&](const char* szCode, int iSlot) {
      const int64_t llAmount = llFixedAmount(day, szCode);
      Put(r.szTotalizerCode[iSlot], szCode);
      r.llAmount[iSlot] = llAmount;
      if (!bIn) return;
      AddFixed(m_month, iSlot, szCode, llAmount);
      AddFixed(m_period, iSlot, szCode, llAmount);
    };
    auto Rates = [&](char cKind, int iFirst) {
      int iSlot = iFirst;
      for (const stRunTotal& t : day.totalisers) {
        char cCode = 0;
        int32_t iRate = 0;
        // A rate without an amount takes no slot, so the rates that remain stand next to each
        // other in the scenario's order.
        if (!bRateCode(t.sName, cCode, iRate) || cCode != cKind || t.llValue == 0) continue;
        char szCode[16];
        // The code is built from the kind and the rate: 1800 gives "T18,00%" and 750 gives
        // "T7,50%". The totals match on this text, so its form must be the same for every day.
        std::snprintf(szCode, sizeof szCode, "%c%d,%02d%%", cKind, iRate / 100, iRate % 100);
        Put(r.szTotalizerCode[iSlot], szCode);
        r.llAmount[iSlot] = t.llValue;
        if (bIn) {
          AddRate(m_month, iRate, szCode, t.llValue);
          AddRate(m_period, iRate, szCode, t.llValue);
        }
        ++iSlot;
      }
    };
    // The readers' order: the first six fixed codes, the ICMS rates, the fixed codes after
    // them, the ISSQN rates, the rest.
    for (const auto& [szCode, iSlot] : m_slots.fixed) {
      if (iSlot < m_slots.iIcmsFirst) Fixed(szCode, iSlot);
    }
    Rates('T', m_slots.iIcmsFirst);
    for (const auto& [szCode, iSlot] : m_slots.fixed) {
      if (iSlot > m_slots.iIcmsFirst && iSlot < m_slots.iIssqnFirst) Fixed(szCode, iSlot);
    }
    Rates('S', m_slots.iIssqnFirst);
    for (const auto& [szCode, iSlot] : m_slots.fixed) {
      if (iSlot > m_slots.iIssqnFirst) Fixed(szCode, iSlot);
    }
    return r;
  }

  const stFiscalRun& m_run;
  const stSlotLayout& m_slots;
  stLmfReading& m_reading;
  std::vector<tReduction>& m_reductions;
  std::vector<tMonth>& m_months;
  std::vector<tPeriod>& m_periods;
  const std::function<bool(int32_t, int32_t)>& m_bInRange;
  tMonth m_month;
  tPeriod m_period;
};

void Restarts(const stFiscalRun& run, stLmfReading& reading) {
  // One restart per CRO the days show, the registration's at its date.
  std::map<int32_t, const stRunDay*> cros;
  // emplace keeps the entry already there, so a CRO shown on several days is tied to the first of
  // them. The registration's CRO is added without a day only if no day shows it.
  for (const stRunDay& day : run.days) cros.emplace(day.iCro, &day);
  cros.emplace(run.ecf.iRegistrationCro, nullptr);
  auto When = [&](int32_t iCro, const stRunDay* pDay, int32_t& iDay, int32_t& iSeconds) {
    // The registration's own date and time win even when a day shows its CRO. Other restarts take
    // that day's date at 07:00:00.
    const bool bRegistration = iCro == run.ecf.iRegistrationCro || pDay == nullptr;
    iDay = iDayNumber(bRegistration ? run.ecf.sRegistrationDate : pDay->sMovementDate);
    iSeconds = bRegistration ? iSecondsOfDay(run.ecf.sRegistrationTime) : 7 * 3600;
  };
  if (reading.cLayout == 'C') {
    reading.restartsC = std::make_unique<stLmfRestartsC>();
    stLmfRestartsC& r = *reading.restartsC;
    std::memset(&r, 0, sizeof r);
    for (const auto& [iCro, pDay] : cros) {
      if (iCro < 1 || iCro > kLmfRestarts) continue;
      // Layout C places a restart by its number, CRO 5 in slot 4, and leaves gaps empty. The other
      // layouts pack them in rising order, which the map gives: CROs 1 and 3 take slots 0 and 2
      // here, but 0 and 1 there.
      const int i = iCro - 1;
      r.iCro[i] = iCro;
      When(iCro, pDay, r.iDay[i], r.iSeconds[i]);
      r.iCoo[i] = pDay ? pDay->iFirstCoo : 0;
      // The last reduction before the restart, one less than the CRZ that closes the day.
      r.iCrz[i] = pDay ? pDay->iCrz - 1 : 0;
      r.iType[i] = 'F';
      r.cTimeMark[i] = ' ';
      r.cCroMark[i] = ' ';
    }
    return;
  }
  reading.restarts = std::make_unique<stLmfRestarts>();
  stLmfRestarts& r = *reading.restarts;
  std::memset(&r, 0, sizeof r);
  int i = 0;
  for (const auto& [iCro, pDay] : cros) {
    if (iCro < 1 || i >= kLmfRestarts) continue;
    r.iCro[i] = iCro;
    When(iCro, pDay, r.iDay[i], r.iSeconds[i]);
    r.cTimeMark[i] = ' ';
    r.cCroMark[i] = ' ';
    ++i;
  }
}

void DetailTapes(const stFiscalRun& run, stLmfReading& reading) {
  reading.tapes = std::make_unique<stLmfDetailTapes>();
  stLmfDetailTapes& t = *reading.tapes;
  std::memset(&t, 0, sizeof t);
  // One tape per day, oldest first and numbered from 1; days past the table's size get none. The
  // count set at the end uses the same limit, so it equals the last tape number.
  for (size_t i = 0; i < run.days.size() && i < static_cast<size_t>(kLmfDetailTapes); ++i) {
    const stRunDay& day = run.days[i];
    t.iCfd[i] = static_cast<int32_t>(i + 1);
    t.iDay[i] = iDayNumber(day.sMovementDate);
    t.iSeconds[i] = 23 * 3600;
    t.cTimeMark[i] = ' ';
    t.iFirstCoo[i] = day.iFirstCoo;
    t.iLastCoo[i] = day.iLastCoo;
    Put(t.szCnpj[i], run.ecf.sCnpj);
  }
  reading.iCfd = static_cast<int32_t>(std::min(run.days.size(), static_cast<size_t>(kLmfDetailTapes)));
}

void Users(const stFiscalRun& run, stLmfReading& reading) {
  reading.users = std::make_unique<stLmfUsers>();
  std::memset(reading.users.get(), 0, sizeof(stLmfUsers));
  // One user is filled in and the other entries stay zero, in line with the walk, which gives its
  // steps user 1.
  stLmfUser& u = reading.users->aUsers[0];
  u.iCro = run.ecf.iRegistrationCro;
  u.iDay = iDayNumber(run.ecf.sRegistrationDate);
  u.iSeconds = iSecondsOfDay(run.ecf.sRegistrationTime);
  u.cTimeMark = ' ';
  Put(u.szCnpj, run.ecf.sCnpj);
  Put(u.szIe, run.ecf.sIe);
  Put(u.szIm, run.ecf.sIm);
  for (const stRunDay& day : run.days) u.llGt += day.llGrossSales;  // every reduction, in range or not
}

void GeneralData(const stFiscalRun& run, int32_t iGenerationCode, stLmfReading& reading) {
  reading.general = std::make_unique<stLmfGeneralData>();
  stLmfGeneralData& g = *reading.general;
  std::memset(&g, 0, sizeof g);
  const int32_t iCapacity = iGenerationCode == 3 ? 3500 : iGenerationCode == 4 ? 3650 : 3000;
  // The days are taken off the capacity of the generation: 30 days under code 3 leave 3470.
  g.iReductionsLeft = iCapacity - static_cast<int32_t>(run.days.size());
  const stRunEcf& ecf = run.ecf;
  const std::string& v = ecf.sBasicSoftwareVersion;
  // "010203" becomes "01.02.03"; a version shorter than 6 characters stays as it is.
  Put(g.szSbVersion[0], v.size() >= 6 ? v.substr(0, 2) + "." + v.substr(2, 2) + "." + v.substr(4, 2) : v);
  g.iSbDay[0] = iDayNumber(ecf.sInstallationDate);
  g.iSbSeconds[0] = iSecondsOfDay(ecf.sInstallationTime);
  g.cSbMark[0] = ' ';
  const int32_t iRegistrationDay = iDayNumber(ecf.sRegistrationDate);
  const int32_t iRegistrationSeconds = iSecondsOfDay(ecf.sRegistrationTime);
  Put(g.szCurrency[0], "R$");
  g.iCurrencyDay[0] = iRegistrationDay;
  g.iCurrencySeconds[0] = iRegistrationSeconds;
  g.cCurrencyMark[0] = ' ';
  g.iQtyDecimals[0] = 3;
  g.iQtyDay[0] = iRegistrationDay;
  g.iQtySeconds[0] = iRegistrationSeconds;
  g.iUnitDecimals[0] = 2;
  g.iUnitDay[0] = iRegistrationDay;
  g.iUnitSeconds[0] = iRegistrationSeconds;
  Put(g.szMfdSerial[0], ecf.sSerial);
  g.cMfdLetter[0] = ' ';
  // Copied directly because Put would end the text with a zero.
  std::memcpy(g.szGtWord[0], "KORVAFISCL", 10);  // one letter a digit, no terminator
  g.iGtWordDay[0] = iRegistrationDay;
  g.iGtWordSeconds[0] = iRegistrationSeconds;
  g.cGtWordMark[0] = ' ';
}

}  // namespace

stLmfReading LmfReading(const stFiscalRun& run, int32_t iGenerationCode,
                        const std::function<bool(int32_t, int32_t)>& bInRange, int32_t iSimplified) {
  stLmfReading reading;
  // The layout and the simplified setting must be in the reading before the helpers run, since
  // Restarts and the walk read them from there.
  reading.cLayout = iGenerationCode == 3 ? 'B' : iGenerationCode == 4 ? 'C' : 'A';
  reading.iSimplified = iSimplified;
  if (!run.days.empty()) {
    reading.iCrz = run.days.back().iCrz;
    for (const stRunDay& day : run.days) reading.iCro = std::max(reading.iCro, day.iCro);
  }
  // The registration's CRO counts too, so a scenario without days still has one.
  reading.iCro = std::max(reading.iCro, run.ecf.iRegistrationCro);
  for (const stRunDay& day : run.days) {
    for (const stRunDocument& document : day.documents) {
      if (const auto* c = std::get_if<stRunCoupon>(&document)) {
        // Counts coupons cancelled while open and those cancelled later alike.
        if (c->cancel != eRunCancel::kNone) ++reading.iCancelledCoupons;
      } else if (const auto* o = std::get_if<stRunOtherDocument>(&document)) {
        reading.iGnf = std::max(reading.iGnf, o->iGnf);
      } else if (const auto* v = std::get_if<stRunVoucher>(&document)) {
        reading.iGnf = std::max(reading.iGnf, v->iGnf);
      }
    }
  }
  Restarts(run, reading);
  DetailTapes(run, reading);
  if (reading.cLayout == 'C') {
    CReductionsWalk<stLmfReductionC, stLmfMonthTotalC, stLmfPeriodTotalC>(
        run, kSlotsC, reading, reading.reductionsC, reading.monthsC, reading.periodsC, bInRange)
        .Walk();
  } else {
    // The users table is built for layouts A and B; in layout C the pointer stays unset.
    Users(run, reading);
    CReductionsWalk<stLmfReduction, stLmfMonthTotal, stLmfPeriodTotal>(run, kSlotsAB, reading, reading.reductions,
                                                                       reading.months, reading.periods, bInRange)
        .Walk();
  }
  GeneralData(run, iGenerationCode, reading);
  return reading;
}

}  // namespace norvane::test
