// The builder's own bookkeeping: tax rates, day totals, apportionment of subtotal adjustments
// over rates and voucher slots, reversals, counters stepped by each header, and the readings.
#include <algorithm>
#include <cctype>

#include "support/mfd_dump_internal.h"

namespace norvane::test {

using namespace mfd_internal;

// --- Rates and day totals ---

bool CMfdDumpBuilder::IsIss(const std::string& sCode) {
  return !sCode.empty() && sCode[0] != 'T' && !(sCode.size() > 1 && sCode[1] >= '0' && sCode[1] <= '9');
}

void CMfdDumpBuilder::ResetRates() {
  for (auto& r : m_rates) r = stRate{};
  size_t i = 0;
  for (const auto& r : m_config.rates) {
    if (i >= 20) break;
    const bool bIcms = r.cLetter >= 'a' && r.cLetter <= 'z';
    m_rates[i].sCode = std::string(1, bIcms ? 'T' : 'S') +
                       static_cast<char>(bIcms ? r.cLetter : std::tolower(static_cast<unsigned char>(r.cLetter)));
    m_rates[i].iRate = r.iRate;
    ++i;
  }
  const char* kFixed[] = {"F1", "I1", "N1", "FS1", "IS1", "NS1"};
  for (int j = 0; j < 6; ++j) m_rates[20 + j].sCode = kFixed[j];
}

int CMfdDumpBuilder::RateIndex(const std::string& sCode) const {
  for (int i = 0; i < 26; ++i) if (!sCode.empty() && m_rates[i].sCode == sCode) return i;
  return -1;
}

void CMfdDumpBuilder::ClearDocumentRates() {
  for (auto& r : m_rates) {
    r.llDocBase = r.llDocDisc = r.llDocSurch = r.llShareDisc = r.llShareSurch = 0;
    r.llSpreadDisc = r.llSpreadSurch = 0;
  }
}

const stLedgerTotals& CMfdDumpBuilder::Totals() {
  stLedgerTotals& t = m_totals;
  for (int i = 0; i < 26; ++i) { t.rateCodes[i] = m_rates[i].sCode; t.rates[i] = m_rates[i].iRate; }
  t.llNet = t.llGross - t.llCanT - t.llDt - t.llIss - t.llCanS - t.llDs;
  t.counters = m_counters;
  return t;
}

void CMfdDumpBuilder::BookRateShare(stRate& r, int64_t s, int iKind) {
  stLedgerTotals& t = m_totals;
  const bool bIss = IsIss(r.sCode);
  if (iKind == 0) {
    if (bIss) { t.llDs += s; t.llIss -= s; } else { t.llDt += s; }
    r.llDocDisc += s; r.llShareDisc += s; r.llSpreadDisc += s; r.llDocBase -= s;
    m_totals.running[&r - m_rates.data()] -= s;
  } else {
    if (bIss) { t.llAs += s; t.llIss += s; } else { t.llAt += s; }
    r.llDocSurch += s; r.llShareSurch += s; r.llSpreadSurch += s; r.llDocBase += s;
    m_totals.running[&r - m_rates.data()] += s;
  }
}

void CMfdDumpBuilder::ApportionCoupon(int64_t llAmount, int64_t llBase, int iKind, int64_t llPercent) {
  const bool bIcmsOnly = !m_config.bIssDiscount && iKind == 0;
  if (bIcmsOnly) {
    int64_t llIcms = 0;
    for (const auto& r : m_rates) if (!r.sCode.empty() && !IsIss(r.sCode)) llIcms += r.llDocBase;
    if (Gen3() && llIcms != llBase) return;  // generation 3 books nothing then
    llBase = llIcms;
  }
  if (llBase == 0) return;
  if (iKind == 0 && llAmount != 0 && llBase == llAmount + 1) {
    // Every rate that takes a discount loses its whole base; one cent goes back to the rate of
    // the first live item on such a rate (none when that item's code names no rate).
    for (auto& r : m_rates) if (!(bIcmsOnly && IsIss(r.sCode))) BookRateShare(r, r.llDocBase, 0);
    for (const auto& it : m_doc.items) {
      if (it.llNet == 0 || it.bCancelled) continue;
      auto r = std::find_if(m_rates.begin(), m_rates.end(),
                            [&](const stRate& x) { return x.sCode.substr(0, 4) == it.sTax.substr(0, 4); });
      if (r == m_rates.end()) break;
      if (bIcmsOnly && IsIss(r->sCode)) continue;
      BookRateShare(*r, -1, 0);
      break;
    }
    SpreadOverItems(iKind);
    return;
  }
  const int64_t llQ = Proportion(llAmount, llBase, llPercent);
  int64_t llLeft = llAmount, llLargest = 0;
  size_t nLargest = 0;
  for (size_t i = 0; i < m_rates.size(); ++i) {
    stRate& r = m_rates[i];
    if (bIcmsOnly && IsIss(r.sCode)) continue;
    if (r.llDocBase > llLargest) { llLargest = r.llDocBase; nLargest = i; }
    const int64_t s = FloorShare(r.llDocBase, llQ);
    llLeft -= s;
    BookRateShare(r, s, iKind);
  }
  if (llLeft != 0) BookRateShare(m_rates[nLargest], llLeft, iKind);
  SpreadOverItems(iKind);
}

// Each rate's amount to spread goes over the items of its code in proportion to their
// working values. A discount's proportion is taken against the rate's base before it; a
// surcharge's against the base that already holds it plus the surcharge once more (so the
// shares fall short and the first item takes the rest). What the shares leave over goes, for a
// discount, to the items in order as far as each working value allows; for a surcharge, all
// to the first item of the rate.
void CMfdDumpBuilder::SpreadOverItems(int iKind) {
  for (auto& it : m_doc.items) {
    if (it.bWorkingValueSet) continue;
    it.llWorkingValue = it.llNet;
    it.bWorkingValueSet = true;
  }
  for (const stRate& r : m_rates) {
    const int64_t llSpread = iKind == 0 ? r.llSpreadDisc : r.llSpreadSurch;
    if (llSpread == 0) continue;
    const int64_t llQ = Proportion(llSpread, r.llDocBase + llSpread, 0);
    int64_t llSum = 0;
    // Cancelled items take no share: they are out of the rate's base.
    for (auto& it : m_doc.items) {
      if (it.sTax != r.sCode || it.bCancelled) continue;
      const int64_t s = FloorShare(it.llWorkingValue, llQ);
      if (iKind == 0) { it.llWorkingValue -= s; it.llApportionedDiscount += s; }
      else { it.llWorkingValue += s; it.llApportionedSurcharge += s; }
      llSum += s;
    }
    int64_t llLeft = llSpread - llSum;
    for (auto& it : m_doc.items) {
      if (llLeft <= 0) break;
      if (it.sTax != r.sCode || it.bCancelled) continue;
      if (iKind == 1) { it.llWorkingValue += llLeft; it.llApportionedSurcharge += llLeft; break; }
      const int64_t llTaken = std::clamp<int64_t>(it.llWorkingValue, 0, llLeft);
      it.llWorkingValue -= llTaken;
      it.llApportionedDiscount += llTaken;
      llLeft -= llTaken;
    }
  }
}

void CMfdDumpBuilder::ApportionVoucher(int64_t llAmount, int64_t llBase, int iKind, int64_t llPercent) {
  // Slots of one totalizer are merged into the first, then the gaps are closed.
  const size_t nSlots = m_slots.size();
  auto add = [](stSlot& a, const stSlot& b) {
    a.llNet += b.llNet; a.llDisc += b.llDisc; a.llSurch += b.llSurch;
    a.llShareDisc += b.llShareDisc; a.llShareSurch += b.llShareSurch;
  };
  // Index 0 is also totalizer 1: a slot is free only when it holds no amount either.
  auto bFree = [](const stSlot& s) {
    return s.iTotalizer == 0 && s.llNet == 0 && s.llDisc == 0 && s.llSurch == 0 && s.llShareDisc == 0 &&
           s.llShareSurch == 0;
  };
  for (size_t j = 2; j < nSlots; ++j) {
    if (bFree(m_slots[j])) continue;
    for (size_t k = 1; k < j; ++k) {
      if (m_slots[k].iTotalizer == m_slots[j].iTotalizer) { add(m_slots[k], m_slots[j]); m_slots[j] = stSlot{}; break; }
    }
  }
  for (size_t j = 2; j < nSlots; ++j) {
    if (!bFree(m_slots[j])) continue;
    size_t k = j + 1;
    while (k < nSlots && bFree(m_slots[k])) ++k;
    if (k >= nSlots) break;
    m_slots[j].iTotalizer += m_slots[k].iTotalizer;
    add(m_slots[j], m_slots[k]);
    m_slots[k] = stSlot{};
  }
  const int64_t llQ = Proportion(llAmount, llBase, llPercent);
  int64_t llLeft = llAmount, llLargest = 0;
  size_t nLargest = 0;
  auto book = [&](stSlot& slot, int64_t s, bool bAdd) {
    int64_t& share = iKind == 0 ? slot.llShareDisc : slot.llShareSurch;
    share = bAdd ? share + s : s;
    const int64_t d = iKind == 0 ? -s : s;
    slot.llNet += d;
    m_totals.totalizers[slot.iTotalizer] += d;
  };
  for (size_t i = 1; i <= kApportionSlots && i < nSlots; ++i) {
    if (m_slots[i].llNet > llLargest) { llLargest = m_slots[i].llNet; nLargest = i; }
    const int64_t s = FloorShare(m_slots[i].llNet, llQ);
    llLeft -= s;
    book(m_slots[i], s, false);
  }
  if (llLeft != 0 && nLargest < nSlots) book(m_slots[nLargest], llLeft, true);
}

void CMfdDumpBuilder::ReverseRates() {
  stLedgerTotals& t = m_totals;
  for (size_t i = 0; i < m_rates.size(); ++i) {
    stRate& r = m_rates[i];
    if (r.sCode.empty()) continue;
    if (IsIss(r.sCode)) {
      t.llIss -= r.llDocBase; t.llCanS += r.llDocBase + r.llDocDisc; t.llDs -= r.llDocDisc; t.llAs -= r.llDocSurch;
    } else {
      t.llCanT += r.llDocBase + r.llDocDisc; t.llDt -= r.llDocDisc; t.llAt -= r.llDocSurch;
    }
    t.running[i] -= r.llDocBase;
    r.llDocDisc = r.llDocSurch = 0;
  }
}

void CMfdDumpBuilder::ClearDay() {
  stLedgerTotals& t = m_totals;
  const int64_t llGt = t.llGt;
  t = stLedgerTotals{};
  t.llGt = llGt;
  m_counters.iCdc = m_counters.iNcn = m_counters.iCfc = 0;
  if (!Gen3()) m_counters.reportCer.fill(0);
}

void CMfdDumpBuilder::DayReading(int iKind) {
  stLedgerReading r;
  r.iKind = iKind;
  r.iMovementDay = m_iMovementDay;
  r.totals = Totals();
  r.totals.counters.iCrz = m_counters.iCrz - 1;
  r.iReduction = r.totals.counters.iCrz;
  if (m_bKeepLedger) m_ledger.readings.push_back(r);
}

// --- Stamps, headers, documents ---

void CMfdDumpBuilder::StepHeader(int iKind) {
  stLedgerCounters& k = m_counters;
  Step(k.iCoo, kCooLimit);
  switch (iKind) {
    case 1: k.iLastDocCoo = k.iCoo; Step(k.iCcf, kCooLimit); break;
    case 2: k.iLastDocCoo = k.iCoo; Step(k.iGnf, kCooLimit); break;
    case 3: Step(k.iGnf, kCooLimit); Step(k.iGrg, kCooLimit); break;
    case 4: Step(k.iGnf, kCooLimit); Step(k.iCdc, kCdcLimit); break;
    case 5: if (!Gen3()) Step(k.iCrz, kCrzLimit); break;
    case 6: Step(k.iCfc, kCooLimit); break;
    case 7: Step(k.iNcn, kCooLimit); k.iLastDocCoo = k.iCoo; Step(k.iGnf, kCooLimit); break;
    case 8: k.iLastDocCoo = k.iCoo; break;
    default: break;
  }
  m_doc.counters = k;
}

void CMfdDumpBuilder::NewDocument(int iKind, const stMfdStamp& start) {
  m_doc = stLedgerDocument{};
  m_doc.iKind = iKind;
  m_doc.iStartDay = start.iDay;
  m_doc.iStartSeconds = start.iSeconds;
  m_doc.sOperator = m_config.sOperator;
  m_doc.counters = m_counters;
  m_bInDoc = true;
}

void CMfdDumpBuilder::CloseDocument(const stMfdStamp& end) {
  m_doc.iEndDay = end.iDay;
  m_doc.iEndSeconds = end.iSeconds;
  if (m_bKeepLedger) m_ledger.documents.push_back(m_doc);
  m_bInDoc = false;
}

}  // namespace norvane::test
