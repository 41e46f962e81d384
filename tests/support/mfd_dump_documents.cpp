// Documents of the detail-tape dump builder: stamps, counters, the Cupom Fiscal, the
// Não-Fiscal voucher, credit vouchers, reports, cancellations, readings and events, each written
// in its generation's form, with the printer's own bookings kept in the ledger.
#include <algorithm>
#include <cstring>

#include "support/mfd_dump_builder.h"

namespace norvane::test {

namespace {

constexpr int kCooLimit = 999999, kCdcLimit = 9999, kCrzLimit = 3001, kUseLimit = 9999;
constexpr int kEndBase = 1148, kEndExplicitBase = 1168;  // end templates 1148 + N, 1168 + N
constexpr uint16_t kItemAdjust = 1730, kPayment = 1736, kConsumer = 1857, kCancelCode = 1858,
                   kCancelByte = 1859, kCancelBytePlus = 1860, kNfItem = 1867, kOperator = 1883,
                   kPartial = 1884, kPartialPlus = 1888, kPartialWide = 1920, kMemory = 1900,
                   kCancelWide = 1924, kCancelWide3 = 1918, kItemRef = 1906, kCancelRef = 1925,
                   kAdjustCancel = 1937, kTextLine = 1993, kCopy = 1160, kPowerFail = 1902,
                   kHardware = 1903, kRecovery = 1904, kKeyInline = 0xFFFF, kItemDecimals = 1947,
                   kRepeatItem = 1943;
constexpr int kMaxPayments = 51, kReversedPayments = 50, kApportionSlots = 199;
constexpr int64_t kScale15 = 1000000000000000LL;  // proportions are scaled by 10^15

void Step(int& iCounter, int iLimit) { iCounter = iCounter + 1 > iLimit ? 1 : iCounter + 1; }

int BytesFor(uint64_t v) {
  int n = 1;
  while (n < 8 && (v >> (8 * n)) != 0) ++n;
  return n;
}

int64_t Pow10(int n) {
  int64_t v = 1;
  while (n-- > 0) v *= 10;
  return v;
}

int64_t FloorShare(int64_t llValue, int64_t llQ) {
  __int128 p = static_cast<__int128>(llValue) * llQ;
  __int128 q = p / kScale15;
  if (p % kScale15 != 0 && p < 0) --q;
  return static_cast<int64_t>(q);
}

int64_t Proportion(int64_t llAmount, int64_t llBase, int64_t llPercent) {
  if (llPercent != 0) return llPercent * 100000000000LL;  // percent x 10^15 / 10^4
  if (llBase == 0) return 0;
  __int128 p = static_cast<__int128>(llAmount) * kScale15;
  __int128 q = p / llBase;
  if (p % llBase != 0 && ((p < 0) != (llBase < 0))) --q;
  return static_cast<int64_t>(q);
}

// The byte that names a tax code in item blocks and item references.
char TaxByte(const std::string& sTax, bool bReference) {
  static const std::pair<const char*, char> kFixed[] = {
      {"F1", '\x21'}, {"N1", '\x23'}, {"FS1", '\x24'}, {"IS1", '\x25'}, {"NS1", '\x26'}, {"I1", '\x40'}};
  for (auto [code, byte] : kFixed) if (sTax == code) return byte;
  (void)bReference;
  if (sTax.size() >= 2 && sTax[0] == 'T') return sTax[1];
  if (sTax.size() >= 2) return static_cast<char>(sTax[1] - 'a' + 'A');
  return '?';
}

bool IsFixedTax(const std::string& sTax) {
  return sTax == "F1" || sTax == "N1" || sTax == "FS1" || sTax == "IS1" || sTax == "NS1" || sTax == "I1";
}

}  // namespace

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
  for (auto& r : m_rates) r.llDocBase = r.llDocDisc = r.llDocSurch = r.llShareDisc = r.llShareSurch = 0;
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
    r.llDocDisc += s; r.llShareDisc += s; r.llDocBase -= s;
    m_totals.running[&r - m_rates.data()] -= s;
  } else {
    if (bIss) { t.llAs += s; t.llIss += s; } else { t.llAt += s; }
    r.llDocSurch += s; r.llShareSurch += s; r.llDocBase += s;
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
    // Every rate loses its whole base; one cent goes back to the first live item's rate.
    for (auto& r : m_rates) BookRateShare(r, r.llDocBase, 0);
    for (const auto& it : m_doc.items) {
      if (it.llNet == 0 || it.bCancelled) continue;
      for (auto& r : m_rates) {
        if (r.sCode.substr(0, 4) == it.sTax.substr(0, 4)) { BookRateShare(r, -1, 0); break; }
      }
      break;
    }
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
}

void CMfdDumpBuilder::ApportionVoucher(int64_t llAmount, int64_t llBase, int iKind, int64_t llPercent) {
  // Slots of one totalizer are merged into the first, then the gaps are closed.
  const size_t nSlots = m_slots.size();
  auto add = [](stSlot& a, const stSlot& b) {
    a.llNet += b.llNet; a.llDisc += b.llDisc; a.llSurch += b.llSurch;
    a.llShareDisc += b.llShareDisc; a.llShareSurch += b.llShareSurch;
  };
  for (size_t j = 2; j < nSlots; ++j) {
    for (size_t k = 1; k < j; ++k) {
      if (m_slots[k].iTotalizer == m_slots[j].iTotalizer) { add(m_slots[k], m_slots[j]); m_slots[j] = stSlot{}; break; }
    }
  }
  for (size_t j = 2; j < nSlots; ++j) {
    if (m_slots[j].iTotalizer != 0) continue;
    size_t k = j + 1;
    while (k < nSlots && m_slots[k].iTotalizer == 0) ++k;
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

namespace {
bool NeedsExplicit(const stMfdStamp& s, int iMovement) {
  const int off = s.iDay - iMovement;
  return s.bExplicitDate || off < 0 || off > 3;
}
}  // namespace

// Writes a document's template and start stamp. Default generation: templates 8 and 11 carry
// date and long time; the others flags, [date], short time (template + 20 with a date).
static void WriteStart(CMfdDumpBuilder& b, bool bGen3, int iDoc, const stMfdStamp& s, int iMovement,
                       uint8_t ucFlags) {
  if (bGen3) {
    b.Template(static_cast<uint16_t>(iDoc)).Le(ucFlags, 1).Le(static_cast<uint16_t>(s.iDay), 2)
        .Le(static_cast<uint32_t>(s.iSeconds), 4);
    return;
  }
  if (iDoc == kDocAbertura || iDoc == kDocSaidaIntervencao) {
    b.Template(static_cast<uint16_t>(iDoc)).Le(static_cast<uint16_t>(s.iDay), 2)
        .Le(static_cast<uint32_t>(s.iSeconds), 4);
    return;
  }
  const bool bExplicit = NeedsExplicit(s, iMovement);
  Bytes time = MfdShortTime(s.iSeconds, ucFlags);
  if (bExplicit) {
    b.Template(static_cast<uint16_t>(iDoc + 20)).Le(ucFlags, 1).Le(static_cast<uint16_t>(s.iDay), 2).Raw(time);
  } else {
    ucFlags = static_cast<uint8_t>(ucFlags | ((s.iDay - iMovement) << 5));
    b.Template(static_cast<uint16_t>(iDoc)).Le(ucFlags, 1).Raw(time);
  }
}

// End template and stamp; values (12 bytes) follow the date (default: before the time).
static void WriteEnd(CMfdDumpBuilder& b, bool bGen3, int iDoc, const stMfdStamp& e, int iMovement,
                     uint8_t ucFlags, const Bytes& values) {
  if (bGen3) {
    b.Template(static_cast<uint16_t>(kEndBase + iDoc)).Le(ucFlags, 1).Le(static_cast<uint16_t>(e.iDay), 2)
        .Le(static_cast<uint32_t>(e.iSeconds), 4).Raw(values);
    return;
  }
  Bytes time = MfdShortTime(e.iSeconds, ucFlags);
  if (NeedsExplicit(e, iMovement)) {
    b.Template(static_cast<uint16_t>(kEndExplicitBase + iDoc)).Le(ucFlags, 1)
        .Le(static_cast<uint16_t>(e.iDay), 2);
  } else {
    ucFlags = static_cast<uint8_t>(ucFlags | ((e.iDay - iMovement) << 5));
    b.Template(static_cast<uint16_t>(kEndBase + iDoc)).Le(ucFlags, 1);
  }
  b.Raw(values).Raw(time);
}

static Bytes ValuesBytes(const stReadingValues& v) {
  return MfdLe(v.uOperating, 4) + MfdLe(v.uEmitting, 4) + MfdLe(v.usNotIssued, 2) + MfdLe(v.usReductionsLeft, 2);
}

void CMfdDumpBuilder::EndStamp(int iDoc, const stMfdStamp& e, uint8_t ucExtraFlags) {
  WriteEnd(*this, Gen3(), iDoc, e, m_iMovementDay, ucExtraFlags, Bytes());
}

void CMfdDumpBuilder::ReadingEnd(int iDoc, const stMfdStamp& e, const stReadingValues& v) {
  WriteEnd(*this, Gen3(), iDoc, e, m_iMovementDay, 0, ValuesBytes(v));
}

// --- Readings, day opening, interventions ---

CMfdDumpBuilder& CMfdDumpBuilder::DayOpening(stMfdStamp start, stMfdStamp end, stReadingValues v) {
  m_iMovementDay = start.iDay;
  NewDocument(kDocAbertura, start);
  WriteStart(*this, Gen3(), kDocAbertura, start, m_iMovementDay, 0);
  ConfigurationBlock();
  ReadingEnd(kDocAbertura, end, v);
  StepHeader(0);
  CloseDocument(end);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::InterventionEntry(stMfdStamp start, stMfdStamp end, stReadingValues v) {
  NewDocument(kDocEntradaIntervencao, start);
  if (!Gen3()) {
    WriteStart(*this, false, kDocEntradaIntervencao, start, m_iMovementDay, 0);
    m_iMovementDay = start.iDay;
    Template(kOperator).Text(m_config.sOperator);
    Template(kMemory).Le(m_config.ucMemoryByte, 1);
  } else {
    WriteStart(*this, true, kDocEntradaIntervencao, start, m_iMovementDay, 0);
    ConfigurationBlock();
  }
  ReadingEnd(kDocEntradaIntervencao, end, v);
  StepHeader(0);
  CloseDocument(end);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::InterventionExit(stMfdStamp start, stMfdStamp end, stReadingValues v) {
  if (!Gen3()) m_iMovementDay = start.iDay;
  NewDocument(kDocSaidaIntervencao, start);
  WriteStart(*this, Gen3(), kDocSaidaIntervencao, start, m_iMovementDay, 0);
  ConfigurationBlock();
  ReadingEnd(kDocSaidaIntervencao, end, v);
  StepHeader(0);
  CloseDocument(end);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::LeituraX(stMfdStamp start, stMfdStamp end, stReadingValues v) {
  NewDocument(kDocLeituraX, start);
  WriteStart(*this, Gen3(), kDocLeituraX, start, m_iMovementDay, 0);
  ConfigurationBlock();
  ReadingEnd(kDocLeituraX, end, v);
  StepHeader(0);
  DayReading(kDocLeituraX);
  CloseDocument(end);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::ReducaoZ(stMfdStamp start, stMfdStamp end, stReadingValues v) {
  NewDocument(kDocReducaoZ, start);
  WriteStart(*this, Gen3(), kDocReducaoZ, start, m_iMovementDay, 0);
  if (Gen3() && m_cLayout == '3') {
    // Dumps of this layout carry the reduction's head only.
  } else {
    if (Gen3()) ConfigurationBlock(true);
    Template(kOperator).Text(m_config.sOperator);
    Template(kMemory).Le(m_config.ucMemoryByte, 1);
    ReadingEnd(kDocReducaoZ, end, v);
  }
  StepHeader(5);
  if (Gen3()) Step(m_counters.iCrz, kCooLimit);
  m_doc.counters = m_counters;
  DayReading(kDocReducaoZ);
  ClearDay();
  m_counters.iFirstCoo = m_counters.iCoo + 1;
  CloseDocument(end);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::LeituraMemoriaFiscal(stMfdStamp start, stMfdStamp end) {
  NewDocument(kDocLeituraMf, start);
  WriteStart(*this, Gen3(), kDocLeituraMf, start, m_iMovementDay, 0);
  Template(kOperator).Text(m_config.sOperator);
  EndStamp(kDocLeituraMf, end);
  StepHeader(8);
  CloseDocument(end);
  return *this;
}

// --- Events ---

CMfdDumpBuilder& CMfdDumpBuilder::PowerFailure(int iDay, int iSeconds, int iLeadIn) {
  if (m_bInDoc) CouponHeaderIfDue();
  Template(kPowerFail);
  if (iLeadIn == 1) Template(kPowerFail);
  if (iLeadIn == 2) Le(1, 2).Template(kPowerFail);
  if (iLeadIn == 3) Le(0, 2).Template(kPowerFail);
  Le(static_cast<uint16_t>(iDay), 2).Le(static_cast<uint32_t>(iSeconds), 4).Le(0, 1);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::HardwareBlock(uint8_t ucCause, uint32_t uCode, std::string_view sText4,
                                                uint32_t uValue) {
  if (m_bInDoc) CouponHeaderIfDue();
  Bytes text(sText4.substr(0, 4));
  text.resize(4, '\0');
  Template(kHardware).Le(ucCause, 1).Le(uCode, 4).Raw(text).Le(uValue, 4);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::Recovery(uint8_t ucState) {
  if (m_bInDoc) CouponHeaderIfDue();
  Template(kRecovery).Le(ucState, 1);
  return *this;
}

// --- Cupom Fiscal ---

CMfdDumpBuilder& CMfdDumpBuilder::BeginCupom(stMfdStamp start) {
  if (Gen3() && m_bTablesNeedEvent) ConfigurationEvent();
  ClearDocumentRates();
  m_llSubtotal = m_llPaySum = m_llStoredChange = 0;
  m_iPaymentsRead = 0;
  m_payList.clear();
  m_linkedList.clear();
  m_voucherCoos = {};
  NewDocument(kDocCupom, start);
  WriteStart(*this, Gen3(), kDocCupom, start, m_iMovementDay, 0);
  m_bHeaderDue = true;
  return *this;
}

void CMfdDumpBuilder::CouponHeaderIfDue() {
  if (!m_bHeaderDue) return;
  m_bHeaderDue = false;
  StepHeader(m_doc.iKind == kDocCupom ? 1 : 2);
}

Bytes CMfdDumpBuilder::ItemBlock(const stMfdItem& item) const {
  uint8_t flags = 0;
  Bytes tax;
  if (IsFixedTax(item.sTax)) {
    flags |= 1;
    tax.push_back(TaxByte(item.sTax, false));
  } else {
    flags |= 2;  // a letter and one more byte, not read
    tax.push_back(TaxByte(item.sTax, false));
    tax.push_back('\x01');
  }
  Bytes unit;
  if (!item.sUnit.empty()) {
    flags |= 0x80;
    unit = MfdCp850(item.sUnit.substr(0, 3));
    unit.insert(0, 3 - unit.size(), ' ');  // right-aligned: the reader drops leading blanks
  }
  Bytes code;
  switch (item.eForm) {
    case eCodeForm::Plain: flags |= 0x10; code = MfdPlainCode(item.sCode); break;
    case eCodeForm::Packed: flags |= 0x08; code = MfdPackedCode(item.sCode); break;
    case eCodeForm::Packed789: code = Mfd789Code(item.sCode.substr(3)); break;
  }
  if (Gen3() && item.iKey >= 0 && flags == 0x0A) {
    // A keyed block is a table text, which never holds a line feed: use the letter form
    // with two further bytes instead.
    flags = 0x0B;
    tax.push_back('\x01');
  }
  Bytes desc = MfdText(item.sDescription);
  if (item.bOneLine && desc.size() > 1) desc[0] = static_cast<char>(desc[0] | 0x80);
  return Bytes(1, static_cast<char>(flags)) + tax + unit + code + desc;
}

CMfdDumpBuilder& CMfdDumpBuilder::Item(const stMfdItem& item) {
  CouponHeaderIfDue();
  const int qd = m_config.iQuantityDecimals, pd = m_config.iPriceDecimals;
  const int64_t qs = Pow10(qd);
  const uint64_t p = static_cast<uint64_t>(item.llUnitPrice), q = static_cast<uint64_t>(item.llQuantity);
  const int wp = std::clamp(std::max(BytesFor(p), item.iPriceBytes), 1, 5);
  const bool bImplied = item.iQuantityBytes == 0 && !item.bForceQuantityField && q % qs == 0 &&
                        q / qs >= 1 && q / qs <= 20;
  uint16_t usTemplate;
  int wq = 0;
  if (bImplied) {
    const int k = static_cast<int>(q / qs);
    usTemplate = static_cast<uint16_t>(wp <= 4 ? 575 + (k - 1) * 4 + (wp - 1) : 671 + (k - 1) * 4 + (wp - 2));
  } else {
    wq = std::clamp(std::max(BytesFor(q), item.iQuantityBytes), 1, 4);
    usTemplate = static_cast<uint16_t>(wp <= 4 ? 655 + (wq - 1) * 4 + (wp - 1) : 751 + (wq - 1) * 4 + (wp - 2));
  }
  Template(usTemplate);
  const Bytes block = ItemBlock(item);
  if (!Gen3()) {
    Raw(block);
  } else if (item.iKey < 0) {
    Le(kKeyInline, 2).Raw(block);
  } else {
    Le(static_cast<uint16_t>(item.iKey), 2);
    const Bytes text = block.substr(0, block.size() - 1);  // the table adds the NUL
    bool bKnown = false;
    for (const auto& e : m_longTexts) bKnown = bKnown || e.usKey == item.iKey;
    if (!bKnown) m_longTexts.push_back({static_cast<uint16_t>(item.iKey), text});
  }
  Le(p, wp);
  if (!bImplied) Le(q, wq);

  // Generation 3 may change the decimals of this item alone (1947 right after it).
  int iQd = qd, iPd = pd;
  bool bRounding = Gen3() && m_config.bRounding;
  int64_t llQ = static_cast<int64_t>(q);
  if (Gen3() && item.iDecimalsByte >= 0) {
    const int g = item.iDecimalsByte;
    Template(kItemDecimals).Le(static_cast<uint8_t>(g), 1);
    if (g & 1) {
      if (qs != 1000) llQ *= 10;
      iQd = 3;
    } else {
      iQd = 2;
      if (bImplied) llQ /= 10;
    }
    iPd = (g & 2) ? 3 : 2;
    bRounding = (g & 4) != 0;
  }

  stLedgerItem li;
  li.iNumber = static_cast<int>(m_doc.items.size()) + 1;
  li.sCode = item.sCode.substr(0, item.eForm == eCodeForm::Plain ? 14 : item.sCode.size());
  li.sDescription = item.sDescription;
  li.sUnit = item.sUnit.substr(0, 3);
  li.sUnit.erase(0, li.sUnit.find_first_not_of(' ') == std::string::npos ? li.sUnit.size() : li.sUnit.find_first_not_of(' '));
  li.sTax = item.sTax;
  li.llQuantity = llQ;
  li.llUnitPrice = item.llUnitPrice;
  li.iQuantityDecimals = iQd;
  li.iPriceDecimals = iPd;
  li.llNet = NetValue(item.llUnitPrice, llQ, iQd, iPd, bRounding);
  BookItemSale(li);
  return *this;
}

int64_t CMfdDumpBuilder::NetValue(int64_t p, int64_t q, int qd, int pd, bool bRounding) const {
  if (bRounding) {
    // Half a cent goes to the even cent.
    const int64_t D = (qd == 2 ? 100 : 1000) * (pd == 3 ? 10 : 1);
    int64_t P = q * p;
    const int64_t R = P % D, d = R / (D / 10);
    const bool bOdd = ((P % (10 * D)) / D) % 2 == 1;
    if (d > 5 || (d == 5 && R % (D / 10) != 0) || (d == 5 && R % (D / 10) == 0 && bOdd)) P += D;
    return P / D;
  }
  return static_cast<int64_t>(static_cast<__int128>(p) * q * 100 / (Pow10(pd) * Pow10(qd)));
}

void CMfdDumpBuilder::BookItemSale(const stLedgerItem& li) {
  m_doc.items.push_back(li);
  const int64_t llNet = li.llNet;
  m_llSubtotal += llNet;
  m_totals.llGt += llNet;
  m_totals.llGross += llNet;
  if (IsIss(li.sTax)) m_totals.llIss += llNet;
  const int r = RateIndex(li.sTax);
  if (r >= 0) { m_totals.running[r] += llNet; m_rates[r].llDocBase += llNet; }
}

CMfdDumpBuilder& CMfdDumpBuilder::RepeatItem() {
  CouponHeaderIfDue();
  Template(kRepeatItem).Le(0, 1);
  if (m_doc.items.empty()) return *this;
  stLedgerItem li = m_doc.items.back();
  li.iNumber = static_cast<int>(m_doc.items.size()) + 1;
  // The decimals and the rounding mark come from the configuration again.
  li.iQuantityDecimals = m_config.iQuantityDecimals;
  li.iPriceDecimals = m_config.iPriceDecimals;
  li.llNet = NetValue(li.llUnitPrice, li.llQuantity, li.iQuantityDecimals, li.iPriceDecimals, m_config.bRounding);
  li.llDiscount = li.llSurcharge = li.llCancelledAmount = 0;
  li.bCancelled = false;
  BookItemSale(li);
  return *this;
}

void CMfdDumpBuilder::WriteItemReference(int iFirstTemplate, int iItem) {
  const stLedgerItem* pItem = iItem >= 1 && iItem <= static_cast<int>(m_doc.items.size()) ? &m_doc.items[iItem - 1] : nullptr;
  const char cTax = pItem != nullptr ? TaxByte(pItem->sTax, true) : '!';
  if (iItem < 256) Template(static_cast<uint16_t>(iFirstTemplate)).Le(iItem, 1);
  else Template(static_cast<uint16_t>(iFirstTemplate + 6)).Le(iItem, 2);
  Raw(Bytes(1, cTax)).Le(0, 1);
}

CMfdDumpBuilder& CMfdDumpBuilder::ItemAdjustment(bool bSurcharge, bool bPercent, int64_t llValue, int iItem) {
  CouponHeaderIfDue();
  if (iItem == 0) iItem = static_cast<int>(m_doc.items.size());
  const int w = std::min(BytesFor(static_cast<uint64_t>(llValue)), 6);
  Template(static_cast<uint16_t>(kItemAdjust + w - 1)).Le((bSurcharge ? 0x40 : 0) | (bPercent ? 0x20 : 0), 1)
      .Le(static_cast<uint64_t>(llValue), w);
  if (Gen3()) WriteItemReference(kItemRef, iItem);
  if (iItem < 1 || iItem > static_cast<int>(m_doc.items.size())) return *this;
  stLedgerItem& it = m_doc.items[iItem - 1];
  const int64_t a = bPercent ? it.llNet * llValue / 10000 : llValue;
  const bool bIss = IsIss(it.sTax);
  const int r = RateIndex(it.sTax);
  stLedgerTotals& t = m_totals;
  if (!bSurcharge) {
    it.llDiscount = a; m_llSubtotal -= a; it.llNet -= a;
    if (bIss) { t.llDs += a; t.llIss -= a; } else { t.llDt += a; }
    if (r >= 0) { t.running[r] -= a; m_rates[r].llDocBase -= a; m_rates[r].llDocDisc += a; }
  } else {
    it.llSurcharge = a; m_llSubtotal += a; it.llNet += a;
    if (bIss) { t.llAs += a; t.llIss += a; } else { t.llAt += a; }
    t.llGt += a; t.llGross += a;
    if (r >= 0) { t.running[r] += a; m_rates[r].llDocBase += a; m_rates[r].llDocSurch += a; }
  }
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::CancelItemAdjustment(bool bSurcharge, int iItem) {
  CouponHeaderIfDue();
  if (iItem == 0 || !Gen3()) iItem = static_cast<int>(m_doc.items.size());
  Template(kCancelCode).Le(bSurcharge ? 1 : 0, 1);
  if (Gen3()) {
    WriteItemReference(kCancelRef, iItem);
    const char cTax = TaxByte(m_doc.items.empty() ? std::string("F1") : m_doc.items[iItem - 1].sTax, true);
    Template(kAdjustCancel).Le(bSurcharge ? 2 : 1, 1).Raw(Bytes(1, cTax)).Le(0, 1);
  }
  if (iItem < 1 || iItem > static_cast<int>(m_doc.items.size())) return *this;
  stLedgerItem& it = m_doc.items[iItem - 1];
  const bool bIss = IsIss(it.sTax);
  const int r = RateIndex(it.sTax);
  stLedgerTotals& t = m_totals;
  if (!bSurcharge) {
    const int64_t d = it.llDiscount;
    if (r >= 0) { t.running[r] += d; m_rates[r].llDocDisc -= d; m_rates[r].llDocBase += d; }
    if (bIss) { t.llDs -= d; t.llIss += d; } else { t.llDt -= d; }
    m_llSubtotal += d; it.llNet += d; it.llDiscount = 0;
  } else {
    const int64_t s = it.llSurcharge;
    if (r >= 0) { t.running[r] -= s; m_rates[r].llDocSurch -= s; m_rates[r].llDocBase -= s; }
    if (bIss) { t.llCanS += s; t.llAs -= s; t.llIss -= s; } else { t.llCanT += s; t.llAt -= s; }
    m_llSubtotal -= s; it.llNet -= s; it.llSurcharge = 0;
  }
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::CancelItem(int iItem, int iForm) {
  CouponHeaderIfDue();
  if (iForm == 0) {
    if (!Gen3()) iItem = static_cast<int>(m_doc.items.size());
    Template(kCancelCode).Le(4, 1);
    if (Gen3()) WriteItemReference(kCancelRef, iItem);
  } else if (iForm == 1 && iItem <= 255) {
    Template(kCancelByte).Le(iItem, 1);
  } else if (iForm == 1 && iItem <= 510) {
    Template(kCancelBytePlus).Le(iItem - 255, 1);
  } else {
    Template(Gen3() ? kCancelWide3 : kCancelWide).Le(iItem, 2);
  }
  if (iItem < 1 || iItem > static_cast<int>(m_doc.items.size())) return *this;
  stLedgerItem& it = m_doc.items[iItem - 1];
  const int64_t tv = it.llNet, d = it.llDiscount, s = it.llSurcharge;
  stLedgerTotals& t = m_totals;
  if (IsIss(it.sTax)) { t.llCanS += tv + d; t.llIss -= tv; t.llAs -= s; t.llDs -= d; }
  else { t.llCanT += tv + d; t.llDt -= d; t.llAt -= s; }
  for (auto& r : m_rates) if (r.sCode == it.sTax) { r.llDocDisc -= d; r.llDocSurch -= s; }
  m_llSubtotal -= tv;
  const int r = RateIndex(it.sTax);
  if (r >= 0) { t.running[r] -= tv; m_rates[r].llDocBase -= tv; }
  it.bCancelled = true;
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::CancelItemPart(int iItem, int64_t llQuantity) {
  CouponHeaderIfDue();
  const int w = std::min(BytesFor(static_cast<uint64_t>(llQuantity)), 4);
  stLedgerItem* pIt = iItem >= 1 && iItem <= static_cast<int>(m_doc.items.size()) ? &m_doc.items[iItem - 1] : nullptr;
  if (!Gen3()) {
    if (iItem <= 255) Template(static_cast<uint16_t>(kPartial + w - 1)).Le(iItem, 1);
    else if (iItem <= 510) Template(static_cast<uint16_t>(kPartialPlus + w - 1)).Le(iItem - 255, 1);
    else Template(static_cast<uint16_t>(kPartialWide + w - 1)).Le(iItem, 2);
    Le(static_cast<uint64_t>(llQuantity), w);
  } else {
    uint8_t flags = static_cast<uint8_t>(((iItem >> 8) & 1) | (((iItem >> 9) & 1) << 1));
    if (m_config.bRounding) flags |= 0x40;
    if (m_config.iPriceDecimals == 3) flags |= 0x20;
    if (m_config.iQuantityDecimals == 3) flags |= 0x10;
    Template(static_cast<uint16_t>(kPartial + w - 1)).Le(flags, 1).Le(iItem & 0xFF, 1)
        .Le(static_cast<uint64_t>(llQuantity), w);
    const uint64_t p = pIt != nullptr ? static_cast<uint64_t>(pIt->llUnitPrice) : 0;
    const int wp = std::min(BytesFor(p), 4);
    Template(static_cast<uint16_t>(kPartialPlus + wp - 1)).Le(0, 3).Le(p, wp);
  }
  if (pIt == nullptr) return *this;
  const int64_t a = static_cast<int64_t>(static_cast<__int128>(pIt->llUnitPrice) * llQuantity * 100 /
                                         (Pow10(pIt->iQuantityDecimals) * Pow10(pIt->iPriceDecimals)));
  pIt->llCancelledAmount += a;
  pIt->llQuantity -= llQuantity;
  pIt->llNet -= a;
  stLedgerTotals& t = m_totals;
  if (IsIss(pIt->sTax)) { t.llCanS += a; t.llIss -= a; t.llAs -= pIt->llSurcharge; } else { t.llCanT += a; }
  m_llSubtotal -= a;
  const int r = RateIndex(pIt->sTax);
  if (r >= 0) { t.running[r] -= a; m_rates[r].llDocBase -= a; }
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::SubtotalAdjustment(bool bSurcharge, bool bPercent, int64_t llValue) {
  CouponHeaderIfDue();
  const int w = std::min(BytesFor(static_cast<uint64_t>(llValue)), 6);
  Template(static_cast<uint16_t>(kItemAdjust + w - 1))
      .Le(0x80 | (bSurcharge ? 0x40 : 0) | (bPercent ? 0x20 : 0), 1).Le(static_cast<uint64_t>(llValue), w);
  const int64_t p = bPercent ? llValue : 0;
  stLedgerTotals& t = m_totals;
  if (m_doc.iKind == kDocNaoFiscal) {
    const int64_t a = bPercent ? m_llSubtotal * llValue / 10000 : llValue;
    if (bSurcharge) {
      m_doc.llSubtotalSurcharge = a; t.llNfSurcharges += a;
      ApportionVoucher(a, m_llSubtotal, 1, p); m_llSubtotal += a;
    } else {
      m_doc.llSubtotalDiscount = a; t.llNfDiscounts += a;
      ApportionVoucher(a, m_llSubtotal, 0, p); m_llSubtotal -= a;
    }
    return *this;
  }
  if (!bSurcharge) {
    int64_t llBase = m_llSubtotal;
    if (bPercent && !m_config.bIssDiscount) {
      llBase = 0;
      for (const auto& it : m_doc.items) if (!it.bCancelled && !IsIss(it.sTax)) llBase += it.llNet;
    }
    const int64_t d = bPercent ? llBase * llValue / 10000 : llValue;
    ApportionCoupon(d, llBase, 0, p);
    m_doc.llSubtotalDiscount = d;
    m_llSubtotal -= d;
  } else {
    const int64_t s = bPercent ? m_llSubtotal * llValue / 10000 : llValue;
    t.llGt += s; t.llGross += s;
    ApportionCoupon(s, m_llSubtotal, 1, p);
    m_doc.llSubtotalSurcharge = s;
    m_llSubtotal += s;
  }
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::CancelSubtotalAdjustment(bool bSurcharge) {
  CouponHeaderIfDue();
  Template(kCancelCode).Le(bSurcharge ? 3 : 2, 1);
  stLedgerTotals& t = m_totals;
  if (m_doc.iKind == kDocNaoFiscal) {
    if (!bSurcharge) {
      const int64_t d = m_doc.llSubtotalDiscount;
      m_llSubtotal += d; t.llNfDiscounts -= d; m_doc.llSubtotalDiscount = 0;
      for (size_t i = 1; i <= kApportionSlots && i < m_slots.size(); ++i) {
        m_slots[i].llNet += m_slots[i].llShareDisc; t.totalizers[m_slots[i].iTotalizer] += m_slots[i].llShareDisc;
        m_slots[i].llShareDisc = 0;
      }
    } else {
      const int64_t s = m_doc.llSubtotalSurcharge;
      m_llSubtotal -= s; t.llNfSurcharges -= s; t.llNfCancellations += s; m_doc.llSubtotalSurcharge = 0;
      for (size_t i = 1; i <= kApportionSlots && i < m_slots.size(); ++i) {
        m_slots[i].llNet -= m_slots[i].llShareSurch; t.totalizers[m_slots[i].iTotalizer] -= m_slots[i].llShareSurch;
        m_slots[i].llShareSurch = 0;
      }
    }
    return *this;
  }
  for (size_t i = 0; i < m_rates.size(); ++i) {
    stRate& r = m_rates[i];
    const bool bIss = IsIss(r.sCode);
    if (!bSurcharge) {
      const int64_t h = r.llShareDisc;
      t.running[i] += h; r.llDocDisc -= h; r.llDocBase += h;
      if (bIss) { t.llDs -= h; t.llIss += h; } else { t.llDt -= h; }
      r.llShareDisc = 0;
    } else {
      const int64_t g = r.llShareSurch;
      t.running[i] -= g; r.llDocSurch -= g; r.llDocBase -= g;
      if (bIss) { t.llAs -= g; t.llCanS += g; t.llIss -= g; } else { t.llAt -= g; t.llCanT += g; }
      r.llShareSurch = 0;
    }
  }
  if (!bSurcharge) { m_llSubtotal += m_doc.llSubtotalDiscount; m_doc.llSubtotalDiscount = 0; }
  else { m_llSubtotal -= m_doc.llSubtotalSurcharge; m_doc.llSubtotalSurcharge = 0; }
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::Payment(int iMeans, int64_t llAmount) {
  CouponHeaderIfDue();
  const int w = std::min(BytesFor(static_cast<uint64_t>(llAmount)), 6);
  const int iGroup = std::clamp(iMeans, 1, 20) - 1;
  Template(static_cast<uint16_t>(kPayment + iGroup * 6 + w - 1)).Le(iMeans, 1).Le(static_cast<uint64_t>(llAmount), w);
  AddPayment(iMeans, llAmount);
  return *this;
}

void CMfdDumpBuilder::AddPayment(int iMeans, int64_t llAmount) {
  ++m_iPaymentsRead;
  m_llPaySum += llAmount;
  if (m_doc.iKind == kDocCupom && m_llPaySum >= m_llSubtotal) m_llStoredChange = m_llPaySum - m_llSubtotal;
  m_doc.payments.push_back({iMeans, llAmount});
  const int iLimit = m_doc.iKind == kDocCupom ? kMaxPayments : kReversedPayments + 1;
  if (static_cast<int>(m_payList.size()) >= iLimit || iMeans < 1 || iMeans > 20) return;
  m_payList.push_back({iMeans, llAmount});
  m_totals.means[iMeans - 1] += llAmount;
  const size_t m = static_cast<size_t>(iMeans - 1);
  if (m < m_config.meansLinked.size() && m_config.meansLinked[m]) m_linkedList.push_back({iMeans, llAmount});
}

CMfdDumpBuilder& CMfdDumpBuilder::Consumer(const std::array<std::string, 4>& lines, uint8_t ucMark) {
  Template(kConsumer);
  for (const auto& l : lines) Text(l);
  if (Gen3()) Le(ucMark, 1);
  m_doc.consumer = lines;
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::Operator(std::string_view sText) {
  CouponHeaderIfDue();
  Template(kOperator).Text(sText);
  m_config.sOperator = std::string(sText);
  m_doc.sOperator = m_config.sOperator;
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::TextLine(std::string_view sText) {
  CouponHeaderIfDue();
  Template(kTextLine).Text(sText);
  m_doc.textLines.emplace_back(sText);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::CancelCupom() {
  CouponHeaderIfDue();
  Template(kCancelCode).Le(8, 1);
  m_doc.bCancelled = true;
  for (auto& it : m_doc.items) it.bCancelled = true;
  if (m_doc.iKind == kDocNaoFiscal) {
    for (size_t i = 1; i < m_slots.size(); ++i) m_totals.totalizers[m_slots[i].iTotalizer] -= m_slots[i].llNet;
  }
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::EndCupom(stMfdStamp end, bool bExtraCoupon) {
  stLedgerTotals& t = m_totals;
  int64_t llChange = 0;
  if (m_iPaymentsRead > 0 && (!m_doc.bCancelled || !m_payList.empty())) {
    llChange = m_llPaySum - m_llSubtotal;
    if (llChange > 0) t.llChange += llChange;
  }
  if (Gen3()) {
    WriteEnd(*this, true, kDocCupom, end, m_iMovementDay, 0, Bytes(1, bExtraCoupon ? 1 : 0));
  } else {
    EndStamp(kDocCupom, end, bExtraCoupon ? 1 : 0);
  }
  if (m_doc.bCancelled) {
    Step(m_counters.iCfc, kCooLimit);
    ReverseRates();
    for (const auto& p : m_payList) t.means[p.iMeans - 1] -= p.llAmount;
    t.llChange -= m_llStoredChange;
    ClearDocumentRates();
  }
  m_doc.llTotal = m_llSubtotal;
  m_doc.llChange = llChange > 0 ? llChange : 0;
  m_iLastKind = kDocCupom;
  m_llLastTotal = m_llSubtotal;
  m_llLastChange = m_llStoredChange;
  m_lastPayList = m_payList;
  m_lastLinkedList = m_linkedList;
  m_iLastDocCoo = m_doc.counters.iCoo;
  m_doc.counters.iCfc = m_counters.iCfc;
  CloseDocument(end);
  return *this;
}

// --- Comprovante Não-Fiscal ---

CMfdDumpBuilder& CMfdDumpBuilder::BeginNaoFiscal(stMfdStamp start) {
  if (Gen3() && m_bTablesNeedEvent) ConfigurationEvent();
  m_slots.assign(1, stSlot{});
  m_llSubtotal = m_llPaySum = m_llStoredChange = 0;
  m_iPaymentsRead = 0;
  m_payList.clear();
  m_linkedList.clear();
  NewDocument(kDocNaoFiscal, start);
  WriteStart(*this, Gen3(), kDocNaoFiscal, start, m_iMovementDay, 0);
  m_bHeaderDue = true;
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::NfItem(int iTotalizer, int64_t llAmount) {
  CouponHeaderIfDue();
  const int w = std::min(BytesFor(static_cast<uint64_t>(llAmount)), 6);
  Template(static_cast<uint16_t>(kNfItem + w - 1)).Le(iTotalizer, 1).Le(static_cast<uint64_t>(llAmount), w);
  const int t = std::clamp(iTotalizer, 1, 20) - 1;
  stSlot slot;
  slot.iTotalizer = t;
  slot.llNet = llAmount;
  m_slots.push_back(slot);
  m_totals.totalizers[t] += llAmount;
  m_totals.totalizerUses[t] = m_totals.totalizerUses[t] + 1 > kUseLimit ? 1 : m_totals.totalizerUses[t] + 1;
  m_llSubtotal += llAmount;
  stLedgerItem li;
  li.iNumber = static_cast<int>(m_slots.size()) - 1;
  li.sCode = std::to_string(iTotalizer);
  li.sDescription = static_cast<size_t>(t) < m_config.totalizers.size() ? m_config.totalizers[t] : "";
  li.llNet = llAmount;
  m_doc.items.push_back(li);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::NfItemAdjustment(bool bSurcharge, bool bPercent, int64_t llValue, int iItem) {
  CouponHeaderIfDue();
  if (iItem == 0) iItem = static_cast<int>(m_slots.size()) - 1;
  const int w = std::min(BytesFor(static_cast<uint64_t>(llValue)), 6);
  Template(static_cast<uint16_t>(kItemAdjust + w - 1)).Le((bSurcharge ? 0x40 : 0) | (bPercent ? 0x20 : 0), 1)
      .Le(static_cast<uint64_t>(llValue), w);
  if (Gen3()) WriteItemReference(kItemRef, iItem);
  if (iItem < 1 || iItem >= static_cast<int>(m_slots.size())) return *this;
  stSlot& s = m_slots[iItem];
  const int64_t a = bPercent ? s.llNet * llValue / 10000 : llValue;
  stLedgerTotals& t = m_totals;
  if (bSurcharge) { s.llSurch = a; s.llNet += a; m_llSubtotal += a; t.llNfSurcharges += a; t.totalizers[s.iTotalizer] += a; }
  else { s.llDisc = a; s.llNet -= a; m_llSubtotal -= a; t.llNfDiscounts += a; t.totalizers[s.iTotalizer] -= a; }
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::NfCancelItemAdjustment(bool bSurcharge, int iItem) {
  CouponHeaderIfDue();
  if (iItem == 0 || !Gen3()) iItem = static_cast<int>(m_slots.size()) - 1;
  Template(kCancelCode).Le(bSurcharge ? 1 : 0, 1);
  if (Gen3()) {
    WriteItemReference(kCancelRef, iItem);
    Template(kAdjustCancel).Le(bSurcharge ? 2 : 1, 1).Le(0, 1).Raw("!");
  }
  if (iItem < 1 || iItem >= static_cast<int>(m_slots.size())) return *this;
  stSlot& s = m_slots[iItem];
  stLedgerTotals& t = m_totals;
  if (!bSurcharge) {
    const int64_t d = s.llDisc;
    t.llNfDiscounts -= d; m_llSubtotal += d; t.totalizers[s.iTotalizer] += d; s.llNet += d; s.llDisc = 0;
  } else {
    const int64_t v = s.llSurch;
    m_llSubtotal -= v; t.llNfSurcharges -= v; t.llNfCancellations += v; t.totalizers[s.iTotalizer] -= v;
    s.llNet -= v; s.llSurch = 0;
  }
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::NfCancelItem(int iItem) {
  CouponHeaderIfDue();
  const bool bBySubCode = iItem == 0;
  if (bBySubCode) {
    iItem = static_cast<int>(m_slots.size()) - 1;
    Template(kCancelCode).Le(4, 1);
    if (Gen3()) WriteItemReference(kCancelRef, iItem);
  } else if (iItem <= 255) {
    Template(kCancelByte).Le(iItem, 1);
  } else {
    Template(kCancelBytePlus).Le(iItem - 255, 1);
  }
  if (iItem < 1 || iItem >= static_cast<int>(m_slots.size())) return *this;
  stSlot& s = m_slots[iItem];
  stLedgerTotals& t = m_totals;
  if (Gen3() && bBySubCode) { s.llNet += s.llDisc; m_llSubtotal += s.llDisc; }
  t.llNfCancellations += s.llNet + s.llDisc;
  t.llNfDiscounts -= s.llDisc;
  t.llNfSurcharges -= s.llSurch;
  m_llSubtotal -= s.llNet;
  t.totalizers[s.iTotalizer] -= s.llNet;
  s.llNet = 0;
  if (!bBySubCode) s.llDisc = s.llSurch = 0;
  if (static_cast<size_t>(iItem) <= m_doc.items.size()) m_doc.items[iItem - 1].bCancelled = true;
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::CancelNaoFiscal() { return CancelCupom(); }

CMfdDumpBuilder& CMfdDumpBuilder::EndNaoFiscal(stMfdStamp end) {
  if (Gen3()) CouponHeaderIfDue();  // generation 3 always shows the header
  stLedgerTotals& t = m_totals;
  if (m_slots.size() > 1 && m_slots[1].iTotalizer != 0 && m_slots[1].iTotalizer != 1) {
    m_llStoredChange = m_llPaySum - m_llSubtotal;
    t.llChange += m_llStoredChange;
  }
  EndStamp(kDocNaoFiscal, end);
  if (m_doc.bCancelled) {
    Step(m_counters.iNcn, kCooLimit);
    for (size_t i = 1; i <= kApportionSlots && i < m_slots.size(); ++i) {
      const stSlot& s = m_slots[i];
      t.llNfDiscounts -= s.llDisc + s.llShareDisc;
      t.llNfSurcharges -= s.llSurch + s.llShareSurch;
      t.llNfCancellations += s.llNet + s.llDisc;
    }
    for (size_t i = 0; i < m_payList.size() && i < static_cast<size_t>(kReversedPayments); ++i)
      t.means[m_payList[i].iMeans - 1] -= m_payList[i].llAmount;
    t.llChange -= m_llStoredChange;
  }
  for (size_t i = 1; i < m_slots.size() && i <= m_doc.items.size(); ++i) m_doc.items[i - 1].llNet = m_slots[i].llNet;
  m_doc.llTotal = m_llSubtotal;
  m_doc.llChange = m_llStoredChange;
  m_iLastKind = kDocNaoFiscal;
  m_llLastTotal = m_llSubtotal;
  m_llLastChange = m_llStoredChange;
  m_lastPayList = m_payList;
  m_lastLinkedList = m_linkedList;
  m_lastSlots = m_slots;
  m_iLastDocCoo = m_doc.counters.iCoo;
  m_doc.counters.iNcn = m_counters.iNcn;
  CloseDocument(end);
  return *this;
}

// --- Credit or debit vouchers ---

CMfdDumpBuilder& CMfdDumpBuilder::CreditVoucher(stMfdStamp start, stMfdStamp end, int iLinked, int iInstalments,
                                                const std::vector<std::string>& lines, int iCopies) {
  NewDocument(kDocCredito, start);
  WriteStart(*this, Gen3(), kDocCredito, start, m_iMovementDay, 0);
  if (Gen3()) Le(0, 1);
  Le(static_cast<uint16_t>(iLinked), 2).Le(static_cast<uint8_t>(iInstalments), 1);
  if (Gen3()) Le(0, 4);
  StepHeader(4);
  if (iLinked >= 1 && iLinked <= static_cast<int>(m_lastLinkedList.size())) {
    const stLedgerPayment& p = m_lastLinkedList[iLinked - 1];
    m_doc.payments.push_back(p);
    m_voucherCoos[p.iMeans - 1].push_back(m_counters.iCoo);
  }
  for (const auto& l : lines) {
    Template(kTextLine).Le(0, 1).Text(l);  // no blank line before the text
    m_doc.textLines.push_back(l);
  }
  EndStamp(kDocCredito, end);
  for (int i = 0; i < iCopies; ++i) {
    if (Gen3()) {
      Template(kCopy).Le(0, 1).Le(static_cast<uint16_t>(start.iDay), 2).Le(static_cast<uint32_t>(start.iSeconds), 4)
          .Le(static_cast<uint16_t>(end.iDay), 2).Le(static_cast<uint32_t>(end.iSeconds), 4).Le(3, 1);
    } else {
      // Same dates and times as the voucher: four bytes skipped.
      Template(kCopy).Le(1, 1).Le(0, 4);
    }
  }
  CloseDocument(end);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::CreditVoucherReversal(stMfdStamp start, stMfdStamp end, int iLinked, int iDistance) {
  NewDocument(kDocCredito, start);
  WriteStart(*this, Gen3(), kDocCredito, start, m_iMovementDay, Gen3() ? 0 : 4);
  if (Gen3()) Le(1, 1);
  Le(static_cast<uint16_t>(iLinked), 2).Le(1, 1);
  const int iReversedCoo = m_counters.iCoo + 1 - iDistance;
  if (Gen3()) Le(static_cast<uint32_t>(iReversedCoo), 4);
  else Le(static_cast<uint16_t>(iDistance), 2);
  StepHeader(4);
  m_doc.iCancelOperation = 4;
  EndStamp(kDocCredito, end);
  CloseDocument(end);
  return *this;
}

// --- Relatório Gerencial ---

CMfdDumpBuilder& CMfdDumpBuilder::Gerencial(stMfdStamp start, stMfdStamp end, int iReport,
                                            const std::vector<std::string>& lines, stProgramming prog) {
  NewDocument(kDocGerencial, start);
  WriteStart(*this, Gen3(), kDocGerencial, start, m_iMovementDay, 0);
  Le(static_cast<uint8_t>(iReport), 1);
  const int r = std::clamp(iReport, 1, 20) - 1;
  if (!Gen3()) ++m_counters.reportCer[r];
  m_totals.reportCounts[r] = m_totals.reportCounts[r] + 1 > kUseLimit ? 1 : m_totals.reportCounts[r] + 1;
  StepHeader(3);
  m_doc.iReport = iReport;
  if (prog.usTemplate != 0) {
    Template(prog.usTemplate);
    const size_t n = static_cast<size_t>(std::clamp(prog.iNumber, 1, 20) - 1);
    auto grow = [n](auto& v, auto fill) { if (v.size() <= n) v.resize(n + 1, fill); };
    switch (prog.usTemplate) {
      case 1723:
        Le(prog.iValue ? 1 : 0, 1).Le(static_cast<uint8_t>(prog.iNumber), 1).Text(prog.sName);
        grow(m_config.means, std::string());
        grow(m_config.meansLinked, false);
        m_config.means[n] = prog.sName;
        m_config.meansLinked[n] = prog.iValue != 0;
        m_totals.means[n] = 0;
        break;
      case 1724: {
        const bool bIcms = prog.iNumber == 1;
        Le(bIcms ? 1 : 0, 1).Le(static_cast<uint16_t>(prog.iValue), 2);
        int k = 0;
        for (int i = 0; i < 20; ++i) if (!m_rates[i].sCode.empty() && m_rates[i].sCode[0] == (bIcms ? 'T' : 'S')) ++k;
        for (int i = 0; i < 20; ++i) {
          if (!m_rates[i].sCode.empty()) continue;
          m_rates[i].sCode = std::string(1, bIcms ? 'T' : 'S') + static_cast<char>('a' + k);
          m_rates[i].iRate = prog.iValue;
          m_config.rates.push_back({static_cast<char>(bIcms ? 'a' + k : 'A' + k), prog.iValue});
          break;
        }
        break;
      }
      case 1725:
        Le(prog.iValue, 1);
        m_config.bDaylightSaving = prog.iValue != 0;
        break;
      case 1727:
        Le(0, 1).Le(static_cast<uint8_t>(prog.iNumber), 1).Text(prog.sName);
        grow(m_config.totalizers, std::string());
        grow(m_config.totalizerKinds, 0);
        m_config.totalizers[n] = prog.sName;
        m_totals.totalizers[n] = 0;
        m_totals.totalizerUses[n] = 0;
        break;
      case 1883:
        Text(prog.sName);
        m_config.sOperator = prog.sName;
        m_doc.sOperator = prog.sName;
        break;
      case 1901:
        if (Gen3()) Le(static_cast<uint8_t>(prog.iValue), 1);
        break;
      case 1729:
        Le(static_cast<uint8_t>(prog.iNumber), 1).Text(prog.sName);
        grow(m_config.reports, std::string());
        m_config.reports[n] = prog.sName;
        m_totals.reportCounts[n] = 0;
        break;
      default: break;
    }
  }
  for (const auto& l : lines) {
    Template(kTextLine).Le(1, 1).Text(l);
    m_doc.textLines.push_back(l);
  }
  EndStamp(kDocGerencial, end);
  CloseDocument(end);
  return *this;
}

// --- Cancellations and payment reversals ---

CMfdDumpBuilder& CMfdDumpBuilder::CancelLastCupom(stMfdStamp start, stMfdStamp end) {
  NewDocument(kDocCancelamento, start);
  WriteStart(*this, Gen3(), kDocCancelamento, start, m_iMovementDay, 0x00);
  StepHeader(6);
  m_doc.iCancelOperation = 0;
  EndStamp(kDocCancelamento, end);
  ReverseRates();
  stLedgerTotals& t = m_totals;
  for (size_t i = 0; i < m_lastPayList.size() && i < static_cast<size_t>(kReversedPayments); ++i)
    t.means[m_lastPayList[i].iMeans - 1] -= m_lastPayList[i].llAmount;
  t.llChange -= m_llLastChange;
  ClearDocumentRates();
  if (m_bKeepLedger) {
    for (auto& d : m_ledger.documents) {
      if (d.iKind == kDocCupom && d.counters.iCoo == m_iLastDocCoo) {
        d.bCancelled = true;
        for (auto& it : d.items) it.bCancelled = true;
      }
    }
  }
  CloseDocument(end);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::CancelLastNaoFiscal(stMfdStamp start, stMfdStamp end) {
  NewDocument(kDocCancelamento, start);
  WriteStart(*this, Gen3(), kDocCancelamento, start, m_iMovementDay, 0x08);
  StepHeader(7);
  m_doc.iCancelOperation = 8;
  EndStamp(kDocCancelamento, end);
  stLedgerTotals& t = m_totals;
  for (size_t i = 1; i < m_lastSlots.size(); ++i) {
    const stSlot& s = m_lastSlots[i];
    t.llNfCancellations += s.llNet + s.llDisc + s.llShareDisc;
    t.llNfDiscounts -= s.llDisc + s.llShareDisc;
    t.llNfSurcharges -= s.llSurch + s.llShareSurch;
    t.totalizers[s.iTotalizer] -= s.llNet;
  }
  for (size_t i = 0; i < m_lastPayList.size() && i < static_cast<size_t>(kReversedPayments); ++i)
    t.means[m_lastPayList[i].iMeans - 1] -= m_lastPayList[i].llAmount;
  t.llChange -= m_llLastChange;
  ClearDocumentRates();
  if (m_bKeepLedger) {
    for (auto& d : m_ledger.documents) if (d.iKind == kDocNaoFiscal && d.counters.iCoo == m_iLastDocCoo) d.bCancelled = true;
  }
  CloseDocument(end);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::PaymentReversal(stMfdStamp start, stMfdStamp end, int iFrom, int iTo, int64_t llAmount) {
  NewDocument(kDocCancelamento, start);
  WriteStart(*this, Gen3(), kDocCancelamento, start, m_iMovementDay, 0x18);
  // A template the reader does not check, then source and target means.
  Template(1866).Le(static_cast<uint8_t>(iFrom), 1).Le(static_cast<uint8_t>(iTo), 1);
  int64_t a = llAmount;
  if (a >= 0) {
    const int w = std::min(BytesFor(static_cast<uint64_t>(a)), 6);
    Template(static_cast<uint16_t>(kNfItem + w - 1)).Le(0, 1).Le(static_cast<uint64_t>(a), w);
  } else {
    a = 0;
    for (auto& p : m_lastPayList) if (p.iMeans == iFrom) { a += p.llAmount; p.iMeans = iTo; }
  }
  StepHeader(7);
  m_counters.iNcn = m_counters.iNcn <= 1 ? 0 : m_counters.iNcn - 1;
  m_doc.counters = m_counters;
  m_doc.iCancelOperation = 24;
  m_doc.payments = {{iFrom, a}, {iTo, a}};
  EndStamp(kDocCancelamento, end);
  if (iFrom >= 1 && iFrom <= 20 && iTo >= 1 && iTo <= 20) {
    m_totals.means[iFrom - 1] -= a;
    m_totals.means[iTo - 1] += a;
    if (llAmount >= 0) {
      int iS = -1, iT = -1;
      for (size_t i = 0; i < m_lastPayList.size(); ++i) {
        if (iS < 0 && m_lastPayList[i].iMeans == iFrom) iS = static_cast<int>(i);
        if (iT < 0 && m_lastPayList[i].iMeans == iTo) iT = static_cast<int>(i);
      }
      if (iT < 0) {
        // The place after the last paid entry becomes the target's entry.
        size_t nAfter = 0;
        for (size_t i = 0; i < m_lastPayList.size(); ++i) if (m_lastPayList[i].llAmount != 0) nAfter = i + 1;
        if (nAfter < m_lastPayList.size()) m_lastPayList[nAfter] = {iTo, 0};
        else m_lastPayList.push_back({iTo, 0});
        iT = static_cast<int>(nAfter);
      }
      if (iS >= 0) { m_lastPayList[iS].llAmount -= a; m_lastPayList[iT].llAmount += a; }
    }
  }
  CloseDocument(end);
  return *this;
}

}  // namespace norvane::test
