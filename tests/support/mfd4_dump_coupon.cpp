// The generation 4 Cupom Fiscal and the day opening on its coupon path: every sub-template of
// the coupon written in its form, and booked in the coupon's ledger, the tax-rate table and the
// day accumulators as the reader must book it. Widths and template numbers are typed from the
// format.
#include <algorithm>
#include <cstring>

#include "support/mfd4_dump_coupon_internal.h"

namespace norvane::test {

using namespace mfd4_coupon;

namespace {

constexpr uint16_t kCupom = 1, kAbertura = 8, kKeyInline = 0xFFFF, kDecimals = 1947;
constexpr size_t kCodeRoom = 14;

int64_t Pow10(int n) {
  int64_t v = 1;
  while (n-- > 0) v *= 10;
  return v;
}

// The symbol of a fixed tax byte: letter from the top three bits, 'S' for bit 0, then the digit.
std::string FixedSymbol(uint8_t b) {
  std::string s;
  switch (b >> 5) {
    case 5: s = "F"; break;
    case 6: s = "I"; break;
    case 7: s = "N"; break;
    default: break;
  }
  if (b & 1) s += 'S';
  s += (b & 2) ? '2' : (b & 4) ? '3' : '1';
  return s;
}

std::string RateSymbol(char c) {
  const auto u = static_cast<uint8_t>(c);
  return std::string(1, u >= 97 && u <= 126 ? 'T' : 'S') + c;
}

// The item text as stored: flags, tax part, unit, code, description and its terminator.
Bytes ItemText(const stMfd4Item& item) {
  uint8_t flags = 0;
  Bytes tax;
  if (item.iFixedByte >= 0) {
    flags = 1;
    tax.push_back(static_cast<char>(item.iFixedByte));
  } else if (item.iTaxBytes > 0) {
    const int n = std::clamp(item.iTaxBytes, 2, 7);
    flags = static_cast<uint8_t>(n);
    tax.push_back(item.cRate);
    tax += Bytes(static_cast<size_t>(n - 1), '\x01');
  }  // a tax length of 0: no tax part, an item the reader cannot read
  Bytes unit;
  if (!item.sUnit.empty()) {
    flags |= 0x80;
    unit = MfdCp850(item.sUnit.substr(0, 3));
    unit.insert(0, 3 - unit.size(), ' ');  // right-aligned: the reader drops leading blanks
  }
  Bytes code;
  switch (item.eForm) {
    case eMfd4Code::kText: flags |= 0x10; code = MfdPlainCode(item.sCode); break;
    case eMfd4Code::kPacked: flags |= 0x08; code = MfdPackedCode(item.sCode); break;
    case eMfd4Code::k789: code = Mfd789Code(item.sCode.substr(std::min<size_t>(3, item.sCode.size()))); break;
  }
  Bytes desc = MfdText(item.sDescription);
  if (item.bLineForm1 && desc.size() > 1) desc[0] = static_cast<char>(desc[0] | 0x80);
  return Bytes(1, static_cast<char>(flags)) + tax + unit + code + desc;
}

// The code the reader makes of each form: the text cut to its room, packed digits (14 at most),
// or "789" and its digit pairs, 14 characters in all.
std::string LedgerCode(const stMfd4Item& item) {
  if (item.eForm == eMfd4Code::kText) return Cut(item.sCode, kCodeRoom);
  if (item.eForm == eMfd4Code::kPacked) return Cut(item.sCode, kCodeRoom);
  const std::string sAfter = item.sCode.substr(std::min<size_t>(3, item.sCode.size()));
  return Cut("789" + sAfter.substr(0, sAfter.size() / 2 * 2), kCodeRoom);
}

}  // namespace

// --- Frame ---

const stMfd4Coupon& CMfd4DumpBuilder::Coupon() const { return Work().c; }
const std::array<stMfd4TaxEntry, kMfd4TaxEntries>& CMfd4DumpBuilder::TaxTable() const { return Work().rates; }
const std::vector<stMfd4TextEntry>& CMfd4DumpBuilder::ItemTexts() const { return Work().itemTexts; }

void CMfd4DumpBuilder::TaxTableLoaded(uint16_t usSub) {
  stCouponWork& w = Work();
  static const char* const kFixed[kMfd4FixedEntries] = {"F1", "I1", "N1", "FS1", "IS1", "NS1", "F2", "I2", "N2",
                                                        "FS2", "IS2", "NS2", "F3", "I3", "N3", "FS3", "IS3", "NS3"};
  auto fixed = [&](bool bTotals) {
    for (int i = 0; i < kMfd4FixedEntries; ++i) {
      stMfd4TaxEntry& r = w.rates[static_cast<size_t>(kMfd4FixedFirstEntry + i)];
      r.sSymbol = kFixed[i];
      if (bTotals) r.llDayTotal = m_totals.day[static_cast<size_t>(FixedAccumulator(kMfd4FixedFirstEntry + i))];
    }
  };
  if (usSub == kMfd4SubRates) {
    for (size_t i = 0; i < kMfd4Rates; ++i) {
      const stMfd4Rate rate = i < m_config.rates.size() ? m_config.rates[i] : stMfd4Rate{};
      w.rates[i].sSymbol = rate.cSymbol == 0 ? std::string() : RateSymbol(rate.cSymbol);
      w.rates[i].iRate = rate.usRate;
    }
  } else if (usSub == kMfd4SubDayTotals) {
    fixed(true);
  } else if (usSub == kMfd4SubRateTotals) {
    if (!TextTablesType()) {
      for (size_t i = 0; i < kMfd4Rates; ++i) w.rates[i].llDayTotal = m_totals.rates[i];
    }
    fixed(!TextTablesType());
  }
}

CMfd4DumpBuilder& CMfd4DumpBuilder::BeginCupom(stMfd4Stamp start, uint8_t ucFlags) {
  stCouponWork& w = Work();
  const auto rates = w.rates;
  auto texts = std::move(w.itemTexts);
  auto keyed = std::move(w.keyedItems);
  w = stCouponWork{};
  w.rates = rates;
  w.itemTexts = std::move(texts);
  w.keyedItems = std::move(keyed);
  CBook(w, m_totals, m_config.bIssDiscount).ClearDocumentFields();
  w.bOpen = true;
  w.start = start;
  ++m_llPaymentBlocks;  // a credit voucher from here on reads this coupon's payments
  w.c.ucFlags = ucFlags;
  OpenRecord(kCupom, kKind4Cupom, start);
  Template(kCupom);
  WriteStart(ucFlags, start);
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::DayOpening(stMfd4Stamp start, uint8_t ucFlags) {
  ucFlags |= 0x04;  // the coupon path
  // The day opening starts the day's accumulators and its CDC and CFC counts again.
  m_totals.day = {};
  m_counters.iCdc = m_counters.iCfc = 0;
  BeginCupom(start, 0);
  stCouponWork& w = Work();
  w.c.bInDayOpening = true;
  // The same frame as a coupon's start, with the day opening's flag byte where the coupon's is.
  m_open.iTemplate = kAbertura;
  m_open.ucByte = ucFlags;
  Override(m_open.llOffset, MfdLe(kAbertura, 2) + Bytes(1, static_cast<char>(ucFlags)));
  return *this;
}

void CMfd4DumpBuilder::CouponHeaderIfDue() {
  stCouponWork& w = Work();
  if (!w.bOpen || w.c.bHeaderSent) return;
  w.c.bHeaderSent = true;
  w.c.bCustomerAfterHeader = false;
  StepDocumentCounters(kKind4Cupom);
  w.c.iCoo = m_counters.iCoo;
  if (stMfd4LedgerRecord* p = Current()) {
    p->iCoo = m_counters.iCoo;
    p->counters = m_counters;
  }
}

// --- Items ---

CMfd4DumpBuilder& CMfd4DumpBuilder::Item(const stMfd4Item& item) {
  stCouponWork& w = Work();
  CouponHeaderIfDue();
  int qd = m_config.iQuantityDecimals, pd = m_config.iPriceDecimals;
  bool bRounding = m_config.bRounding;
  const uint64_t u = static_cast<uint64_t>(item.llUnitPrice), q = static_cast<uint64_t>(item.llQuantity);
  const int64_t qs = Pow10(qd);
  uint16_t t = item.usTemplate;
  if (t == 0) {
    const int wp = std::clamp(BytesFor(u), 1, 5);
    const bool bImplied = q % static_cast<uint64_t>(qs) == 0 && q / qs >= 1 && q / qs <= 20;
    const int k = static_cast<int>(q / qs);
    const int wq = std::clamp(BytesFor(q), 1, 4);
    if (bImplied) t = static_cast<uint16_t>(wp <= 4 ? 575 + (k - 1) * 4 + (wp - 1) : 671 + (k - 1) * 4 + (wp - 2));
    else t = static_cast<uint16_t>(wp <= 4 ? 655 + (wq - 1) * 4 + (wp - 1) : 751 + (wq - 1) * 4 + (wp - 2));
  }
  int wp = 0, wq = 0, k = 0;
  if (t <= 654) { wp = (t - 575) % 4 + 1; k = (t - 575) / 4 + 1; }
  else if (t <= 670) { wp = (t - 655) % 4 + 1; wq = (t - 655) / 4 + 1; }
  else if (t <= 750) { wp = (t - 671) % 4 + 2; k = (t - 671) / 4 + 1; }
  else { wp = (t - 751) % 4 + 2; wq = (t - 751) / 4 + 1; }

  Template(t);
  // The text a key stores is the first one written under it: later items by that key take it.
  stMfd4Item textItem = item;
  if (item.iKey < 0) {
    Le(kKeyInline, 2);
    // The head: the text but its description.
    const uint64_t llHead = Size();
    const Bytes text = ItemText(item);
    Raw(text);
    AddSpan(eMfdSpan::kItemHead, llHead, llHead + text.size() - MfdText(item.sDescription).size());
  } else {
    Le(static_cast<uint16_t>(item.iKey), 2);
    auto known = std::find_if(w.keyedItems.begin(), w.keyedItems.end(),
                              [&](const stMfd4Item& e) { return e.iKey == item.iKey; });
    if (known == w.keyedItems.end()) {
      const Bytes text = ItemText(item);
      w.itemTexts.push_back({static_cast<uint16_t>(item.iKey), text.substr(0, text.size() - 1), false});
      w.keyedItems.push_back(item);
    } else {
      textItem = *known;
    }
  }
  Le(u, wp);
  int64_t llQuantity = item.llQuantity;
  if (wq != 0) Le(q, wq);
  else llQuantity = k * qs;
  if (item.iDecimalsByte >= 0) {
    const int g = item.iDecimalsByte;
    Template(kDecimals).Le(static_cast<uint8_t>(g), 1);
    qd = (g & 1) ? 3 : 2;
    if (!(g & 1) && wq == 0) llQuantity /= 10;
    pd = (g & 2) ? 3 : 2;
    bRounding = (g & 4) != 0;
  }

  stMfd4LedgerItem li;
  // A key the long table does not hold (a dump without text tables) gives an item without
  // code, description or symbol whose amounts still count.
  if (item.iKey < 0 || TextTablesType()) {
    const stMfd4Item& x = textItem;
    li.sCode = LedgerCode(x);
    li.sDescription = x.sDescription;
    li.iLineForm = x.bLineForm1 && !x.sDescription.empty() ? 1 : 2;
    std::string sUnit = x.sUnit.substr(0, 3);
    sUnit.erase(0, std::min(sUnit.find_first_not_of(' '), sUnit.size()));
    li.sUnit = sUnit;
    li.sSymbol = x.iFixedByte >= 0 ? FixedSymbol(static_cast<uint8_t>(x.iFixedByte)) : RateSymbol(x.cRate);
  }
  li.llQuantity = llQuantity;
  li.llUnitPrice = item.llUnitPrice;
  li.iQuantityDecimals = qd;
  li.iPriceDecimals = pd;
  li.bRounding = bRounding;
  // An item without a tax part ends the coupon unread there: nothing is booked.
  if (textItem.iFixedByte < 0 && textItem.iTaxBytes <= 0 && (item.iKey < 0 || TextTablesType())) return *this;
  w.iQuantityDecimals = qd;
  w.iPriceDecimals = pd;
  w.lastItem = item;
  w.bHaveLastItem = true;
  BookItem(li);
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::RepeatItem(uint16_t usTemplate, int iDecimalsByte) {
  stCouponWork& w = Work();
  CouponHeaderIfDue();
  Template(usTemplate).Le(0, 1);
  int qd = m_config.iQuantityDecimals, pd = m_config.iPriceDecimals;
  bool bRounding = m_config.bRounding;
  if (iDecimalsByte >= 0) {
    Template(kDecimals).Le(static_cast<uint8_t>(iDecimalsByte), 1);
    qd = (iDecimalsByte & 1) ? 3 : 2;
    pd = (iDecimalsByte & 2) ? 3 : 2;
    bRounding = (iDecimalsByte & 4) != 0;
  }
  const size_t n = static_cast<size_t>(w.iNextItem - 1);
  stMfd4LedgerItem li = n > 0 && n <= w.c.items.size() ? w.c.items[n - 1] : stMfd4LedgerItem{};
  li.iQuantityDecimals = qd;
  li.iPriceDecimals = pd;
  li.bRounding = bRounding;
  BookItem(li);
  return *this;
}

void CMfd4DumpBuilder::BookItem(stMfd4LedgerItem li) {
  stCouponWork& w = Work();
  if (w.iNextItem > kMfd4MaxItems) return;  // the reader ends the coupon here
  const int iNumber = w.iNextItem++;
  CBook book(w, m_totals, m_config.bIssDiscount);
  li.iNumber = iNumber;
  li.llTotal = ItemTotal(li.llQuantity, li.llUnitPrice, li.iQuantityDecimals, li.iPriceDecimals, li.bRounding);
  li.llDiscount = li.llSurcharge = li.llCancelledAmount = li.llCancelledQuantity = 0;
  li.llSoldQuantity = li.llQuantity;
  li.llSoldTotal = li.llTotal;
  // The texts each output takes: the rate's text when the symbol names a programmable rate.
  li.sMirrorTax = li.sXmlTax = li.sCotepeCode = li.sSymbol;
  for (size_t e = 0; e < kMfd4Rates; ++e) {
    const stMfd4TaxEntry& r = w.rates[e];
    if (li.sSymbol.size() < 2 || r.sSymbol.size() < 2 || r.sSymbol[1] != li.sSymbol[1]) continue;
    char sz[32];
    std::snprintf(sz, sizeof sz, "%c%d,%02d%%", li.sSymbol[0], r.iRate / 100, r.iRate % 100);
    li.sMirrorTax = sz;
    break;
  }
  const int e = EntryOf(w.rates, li.sSymbol);
  if (e >= 0 && e < kMfd4Rates && !li.sSymbol.empty()) {
    const stMfd4TaxEntry& r = w.rates[static_cast<size_t>(e)];
    char sz[32];
    std::snprintf(sz, sizeof sz, "%c%02d,%02d", r.sSymbol[0], r.iRate / 100, r.iRate % 100);
    li.sXmlTax = sz;
    const int iIndex = static_cast<uint8_t>(r.sSymbol[1]) - (r.sSymbol[0] == 'T' ? 0x60 : 0x40);
    std::snprintf(sz, sizeof sz, "%02d%c%04d", iIndex, r.sSymbol[0], r.iRate);
    li.sCotepeCode = sz;
  }
  // A slot an adjustment or cancellation named before keeps what they left besides the sale.
  stMfd4LedgerItem& slot = *ItemSlot(iNumber);
  li.bCancelled = slot.bCancelled;
  li.bCancelledAlone = slot.bCancelledAlone;
  li.bNetSet = slot.bNetSet;
  li.llNet = slot.llNet;
  li.llApportionedDiscount = slot.llApportionedDiscount;
  li.llApportionedSurcharge = slot.llApportionedSurcharge;
  slot = li;
  w.c.llSubtotal += li.llTotal;
  m_totals.llGt += li.llTotal;
  book.Day(kDay4Gross, li.llTotal);
  book.TaxTotal(li.sSymbol, li.llTotal);
  if (IsIss(li.sSymbol)) book.Day(kDay4IssNet, li.llTotal);
}

stMfd4LedgerItem* CMfd4DumpBuilder::ItemSlot(int iItem) {
  // Numbers that name no slot of the item table leave the ledger alone (the reader stops).
  if (iItem < 1 || iItem > kMfd4MaxItems + 1) return nullptr;
  std::vector<stMfd4LedgerItem>& items = Work().c.items;
  while (items.size() < static_cast<size_t>(iItem)) {
    items.push_back({});
    items.back().iNumber = static_cast<int>(items.size());
  }
  return &items[static_cast<size_t>(iItem - 1)];
}

}  // namespace norvane::test
