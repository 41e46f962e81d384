// The generation 4 Comprovante Não-Fiscal and the day opening on its voucher path: every
// sub-template of the voucher written in its form and booked as the reader must book it, on the
// voucher's share table, the non-fiscal totalizers, the payment means and the day accumulators.
// Widths and template numbers are typed from the format.
#include <gmpxx.h>

#include <algorithm>
#include <limits>

#include "support/mfd4_dump_voucher_internal.h"

namespace norvane::test {

namespace {

// Names ending in First start a family with one template per amount width: n bytes go under First
// + n - 1, so an item amount of one byte takes 1867 and one of six bytes 1872. Payments hold six
// such widths for each payment means in turn.
constexpr uint16_t kVoucher = 2, kAbertura = 8, kCustomer = 1857, kCancellation = 1858, kWhole1 = 1859,
                   kWhole256 = 1860, kItemFirst = 1867, kAdjustmentFirst = 1730, kPaymentFirst = 1736,
                   kReferenceFirst = 1906, kReferenceWide = 1912, kTargetFirst = 1925, kTargetWide = 1931,
                   kAdjustmentCancelFirst = 1937;
constexpr uint16_t kVoucherEnd = kMfd4EndBase + kVoucher, kDayOpeningEnd = kMfd4EndBase + kAbertura;
// The bits are combined in the adjustment's flag byte: a percent surcharge on the subtotal is 0x80
// | 0x40 | 0x20 = 0xE0, a plain discount on an item is 0.
constexpr uint8_t kSubtotalBit = 0x80, kSurchargeBit = 0x40, kPercentBit = 0x20, kCouponPathBit = 0x04;
// The byte behind template 1858, telling what is cancelled. The detail templates from 1937 count
// differently: 1 is the discount there and 2 the surcharge.
constexpr uint8_t kKindItemDiscount = 0, kKindItemSurcharge = 1, kKindSubtotalDiscount = 2,
                  kKindSubtotalSurcharge = 3, kKindItem = 4, kKindVoucher = 8;
constexpr int kCountLimit = 9999, kCounterLimit = 999999;
constexpr int kRecordedPayments = 51, kLinkedPayments = 50, kFreeTextLines = 16;
constexpr size_t kCustomerRoom = 59, kFreeTextRoom = 63;
// The day accumulators a voucher moves (their places in the configuration block).
constexpr size_t kDayCancellations = 8, kDayDiscounts = 9, kDaySurcharges = 10, kDayChange = 29;

// The fewest bytes that hold v: 255 takes one, 256 two, and zero still takes one. The test n < 8
// comes first because a shift by 64 bits is undefined. A negative amount cast to unsigned gives 8,
// which the callers clamp to 6.
int BytesFor(uint64_t v) {
  int n = 1;
  while (n < 8 && (v >> (8 * n)) != 0) ++n;
  return n;
}

// Saturates at the int64_t limits instead of wrapping, so an extreme amount stays at the edge and
// keeps its sign.
int64_t Held(__int128 v) {
  if (v > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (v < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

// The sum is formed in 128 bits and only then narrowed, so the addition itself cannot overflow on
// the 64-bit amounts booked here.
void Add(int64_t& llTo, __int128 v) { llTo = Held(static_cast<__int128>(llTo) + v); }

std::string Cut(std::string_view s, size_t n) { return std::string(s.substr(0, n)); }

void Step(int& iCounter, int iLimit) { iCounter = iCounter >= iLimit ? 1 : iCounter + 1; }

// Goes through decimal text because mpz_class has no constructor from long long, which int64_t is
// on some platforms.
mpz_class Big(int64_t v) { return mpz_class(std::to_string(v)); }

}  // namespace

namespace mfd4_voucher {

// The part of an adjustment that falls on llValue. The ratio is first cut to 15 decimals and the
// product is then rounded down, so precision is lost twice: for value 3000, amount 100 and base
// 3000 the ratio is 0.033333333333333 and the share 99, not 100. The caller must place what is
// left over.
int64_t Share(int64_t llValue, int64_t llAmount, int64_t llBase, int64_t llPercent) {
  static const mpz_class kScale("1000000000000000");
  mpz_class ratio;
  // A percent, in hundredths, wins over amount and base. With percent and base both zero the ratio
  // stays zero and so does the share.
  if (llPercent != 0) {
    mpz_fdiv_q_ui(ratio.get_mpz_t(), mpz_class(Big(llPercent) * kScale).get_mpz_t(), 10000);
  } else if (llBase != 0) {
    mpz_fdiv_q(ratio.get_mpz_t(), mpz_class(Big(llAmount) * kScale).get_mpz_t(), Big(llBase).get_mpz_t());
  }
  mpz_class share;
  mpz_fdiv_q(share.get_mpz_t(), mpz_class(Big(llValue) * ratio).get_mpz_t(), kScale.get_mpz_t());
  // Clamped before the conversion, because std::stoll throws on text outside its range.
  if (share > Big(std::numeric_limits<int64_t>::max())) return std::numeric_limits<int64_t>::max();
  if (share < Big(std::numeric_limits<int64_t>::min())) return std::numeric_limits<int64_t>::min();
  return std::stoll(share.get_str());
}

// Totalizers 5, 7, 5, 9 in slots 1 to 4 become 5, 7, 9 in slots 1 to 3, with both amounts of 5 in
// slot 1. From then on a slot's index need not be the number of the item that filled it. Slot 0
// takes no part.
void MergeSlots(std::vector<stMfd4VoucherSlot>& slots) {
  auto add = [](stMfd4VoucherSlot& to, const stMfd4VoucherSlot& from) {
    Add(to.llAmount, from.llAmount);
    Add(to.llItemDiscount, from.llItemDiscount);
    Add(to.llItemSurcharge, from.llItemSurcharge);
    Add(to.llShareDiscount, from.llShareDiscount);
    Add(to.llShareSurcharge, from.llShareSurcharge);
  };
  const size_t n = slots.size();
  for (size_t j = 2; j < n; ++j) {
    if (!slots[j].bUsed) continue;
    for (size_t k = 1; k < j; ++k) {
      if (!slots[k].bUsed || slots[k].iTotalizer != slots[j].iTotalizer) continue;
      add(slots[k], slots[j]);
      slots[j] = stMfd4VoucherSlot{};
      // One match is enough: the used slots below j already have different totalizers.
      break;
    }
  }
  // Closes the gaps by pulling the next used slot forward, which keeps the order. Slot 1 needs no
  // look, as the first pass never empties it.
  for (size_t j = 2; j < n; ++j) {
    if (slots[j].bUsed) continue;
    size_t k = j + 1;
    while (k < n && !slots[k].bUsed) ++k;
    if (k >= n) break;
    slots[j].bUsed = true;
    slots[j].iTotalizer = slots[k].iTotalizer;
    add(slots[j], slots[k]);
    slots[k] = stMfd4VoucherSlot{};
  }
}

}  // namespace mfd4_voucher

using namespace mfd4_voucher;

// --- Frame ---

CMfd4DumpBuilder::stVoucherWork& CMfd4DumpBuilder::VoucherWork() {
  if (!m_pVoucher) m_pVoucher = std::make_shared<stVoucherWork>();
  return *m_pVoucher;
}

// Refers to the working voucher itself, so the next BeginVoucher changes what the caller sees.
// Before the first voucher it is an empty one.
const stMfd4Voucher& CMfd4DumpBuilder::Voucher() const {
  static const stMfd4Voucher kNone;
  return m_pVoucher ? m_pVoucher->v : kNone;
}

// Resets the working state and opens the record. The sub-template methods then write and book in
// call order, and EndVoucher must close it, even after CancelVoucher.
CMfd4DumpBuilder& CMfd4DumpBuilder::BeginVoucher(stMfd4Stamp start, uint8_t ucFlags) {
  stVoucherWork& w = VoucherWork();
  stVoucherWork next;
  // The credit count and credit lines outlive the voucher, so they are taken out of the old state
  // before it is overwritten.
  next.iCreditCount = w.iCreditCount;
  next.creditLines = std::move(w.creditLines);
  w = std::move(next);
  w.llBlock = ++m_llPaymentBlocks;
  w.bOpen = true;
  w.v.ucFlags = ucFlags;
  w.v.slots.assign(kMfd4VoucherSlots, stMfd4VoucherSlot{});
  OpenRecord(kVoucher, kKind4NaoFiscal, start);
  Template(kVoucher);
  WriteStart(ucFlags, start);
  // With text tables the header goes out before the first sub-template is looked at.
  if (TextTablesType()) VoucherHeaderIfDue();
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::VoucherDayOpening(stMfd4Stamp start, uint8_t ucFlags) {
  ucFlags = static_cast<uint8_t>(ucFlags & ~kCouponPathBit);
  // The day opening starts the day's accumulators and its CDC and CFC counts again.
  m_totals.day = {};
  // Cleared before BeginVoucher: with text tables that call sends the header at once, and the
  // header copies these counters into the ledger record.
  m_counters.iCdc = m_counters.iCfc = 0;
  BeginVoucher(start, 0);
  stVoucherWork& w = VoucherWork();
  w.v.bInDayOpening = true;
  // Template 8 and its flag byte where the voucher's template and flag byte stand; the voucher
  // read inside it has no flag byte of its own, so the day opening's stands for it.
  m_open.iTemplate = kAbertura;
  m_open.ucByte = ucFlags;
  w.v.ucFlags = 0;
  // The bytes written by BeginVoucher are replaced in place by as many new ones, so nothing behind
  // them moves. The fields of m_open above must agree with them.
  Override(m_open.llOffset, MfdLe(kAbertura, 2) + Bytes(1, static_cast<char>(ucFlags)));
  return *this;
}

// Gives the voucher its COO, once, at the first sub-template that calls for a header. Callers run
// it before they write anything, so the ledger has the counters as they stood at that point.
void CMfd4DumpBuilder::VoucherHeaderIfDue() {
  stVoucherWork& w = VoucherWork();
  // Set even when no header is due: EndVoucher reads it to tell an empty voucher from one that had
  // a sub-template.
  w.bSubWritten = true;
  if (!w.bOpen || w.v.bHeaderSent) return;
  w.v.bHeaderSent = true;
  StepDocumentCounters(kKind4NaoFiscal);
  w.iVoucherCoo = m_counters.iCoo;
  if (stMfd4LedgerRecord* p = Current()) {
    p->iCoo = m_counters.iCoo;
    p->counters = m_counters;
  }
}

// --- Items ---

CMfd4DumpBuilder& CMfd4DumpBuilder::VoucherItem(int iTotalizer, int64_t llAmount, int iAmountBytes) {
  stVoucherWork& w = VoucherWork();
  VoucherHeaderIfDue();
  // iAmountBytes can widen the field but not cut the amount: 300 with a width of 1 still takes two
  // bytes (template 1868), with a width of 4 it takes template 1870.
  const int n = std::clamp(std::max(iAmountBytes, BytesFor(static_cast<uint64_t>(llAmount))), 1, 6);
  Template(static_cast<uint16_t>(kItemFirst + n - 1)).Le(static_cast<uint8_t>(iTotalizer), 1);
  Le(static_cast<uint64_t>(llAmount), n);
  // A 500th item makes the voucher unreadable: the reader books nothing of it.
  if (w.iNextItem >= kMfd4VoucherSlots) return *this;
  const int i = w.iNextItem++;
  // Booked by the byte that was written, so 261 counts as totalizer 5.
  const int m = static_cast<uint8_t>(iTotalizer);
  stMfd4VoucherSlot& slot = w.v.slots[static_cast<size_t>(i)];
  slot = stMfd4VoucherSlot{};
  slot.bUsed = true;
  // A number outside the table gives -1: the item still counts in the voucher's total but moves no
  // totalizer.
  slot.iTotalizer = m >= 1 && m <= kMfd4Totalizers ? m - 1 : -1;
  slot.llAmount = llAmount;
  stMfd4VoucherItem item;
  item.iNumber = i;
  item.iTotalizer = m;
  item.llAmount = llAmount;
  if (slot.iTotalizer >= 0) {
    const size_t t = static_cast<size_t>(slot.iTotalizer);
    Add(m_totals.totalizers[t], llAmount);
    int& iCount = m_totals.totalizerCounts[t];
    iCount = iCount >= kCountLimit ? 1 : iCount + 1;
    item.iCount = iCount;
    // The name is taken at the moment of the sale, so programming the totalizer later does not
    // change this item.
    item.sName = t < m_config.totalizers.size() ? m_config.totalizers[t] : std::string();
  }
  w.v.items.push_back(item);
  Add(w.v.llTotal, llAmount);
  return *this;
}

// The totalizer amount a slot moves (none for an item that named no totalizer).
static void MoveTotalizer(stMfd4Totals& totals, const stMfd4VoucherSlot& slot, __int128 v) {
  if (slot.iTotalizer >= 0 && slot.iTotalizer < kMfd4Totalizers) Add(totals.totalizers[static_cast<size_t>(slot.iTotalizer)], v);
}

CMfd4DumpBuilder& CMfd4DumpBuilder::VoucherItemAdjustment(bool bSurcharge, bool bPercent, int64_t llValue, int iItem,
                                                          bool bWide) {
  stVoucherWork& w = VoucherWork();
  VoucherHeaderIfDue();
  const int n = std::clamp(BytesFor(static_cast<uint64_t>(llValue)), 1, 6);
  Template(static_cast<uint16_t>(kAdjustmentFirst + n - 1));
  Le(static_cast<uint8_t>((bSurcharge ? kSurchargeBit : 0) | (bPercent ? kPercentBit : 0)), 1);
  Le(static_cast<uint64_t>(llValue), n);
  WriteTarget(kReferenceFirst, kReferenceWide, iItem, bWide);
  if (iItem < 1 || iItem >= w.iNextItem) return *this;  // names no item: the voucher ends unread
  stMfd4VoucherSlot& slot = w.v.slots[static_cast<size_t>(iItem)];
  // The percent is in hundredths and applies to what the slot holds now, not to the first price:
  // 10% off 1000 takes 100, and a 10% surcharge after it adds 90.
  const int64_t a = bPercent ? Held(static_cast<__int128>(slot.llAmount) * llValue / 10000) : llValue;
  // Negated in 128 bits, since the lowest int64_t has no positive counterpart.
  const __int128 move = bSurcharge ? static_cast<__int128>(a) : -static_cast<__int128>(a);
  (bSurcharge ? slot.llItemSurcharge : slot.llItemDiscount) = a;
  Add(w.v.llTotal, move);
  Add(slot.llAmount, move);
  Add(m_totals.day[bSurcharge ? kDaySurcharges : kDayDiscounts], a);
  // Slot, voucher total and totalizer move by the same signed amount, while the day accumulator
  // above takes it unsigned. The cancellations rely on this to undo it.
  MoveTotalizer(m_totals, slot, move);
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::VoucherSubtotalAdjustment(bool bSurcharge, bool bPercent, int64_t llValue) {
  stVoucherWork& w = VoucherWork();
  stMfd4Voucher& v = w.v;
  VoucherHeaderIfDue();
  const int n = std::clamp(BytesFor(static_cast<uint64_t>(llValue)), 1, 6);
  Template(static_cast<uint16_t>(kAdjustmentFirst + n - 1));
  Le(static_cast<uint8_t>(kSubtotalBit | (bSurcharge ? kSurchargeBit : 0) | (bPercent ? kPercentBit : 0)), 1);
  Le(static_cast<uint64_t>(llValue), n);
  // Negative means not shown yet. Only the first subtotal adjustment sets it, before the total
  // changes.
  if (v.llSubtotalShown < 0) v.llSubtotalShown = v.llTotal;
  const int64_t a = bPercent ? Held(static_cast<__int128>(v.llTotal) * llValue / 10000) : llValue;
  // Remembers which kind came first, 'A' for a surcharge and 'D' for a discount. A later one of
  // the other kind leaves it alone.
  if (v.cOrder == 0) v.cOrder = bSurcharge ? 'A' : 'D';
  // The items of one totalizer take one share: merged first, then spread by the ratio, and the
  // remainder goes to the largest slot (slot 0, totalizer 0, when none is positive).
  MergeSlots(v.slots);
  const int64_t llPercent = bPercent ? llValue : 0;
  // What the rounded shares do not cover. A discount of 100 over three slots of 1000 gives 33 each
  // and leaves 1, so the first slot ends with 34.
  __int128 left = a;
  int64_t llLargest = 0;
  size_t nLargest = 0;
  for (size_t i = 1; i < kMfd4VoucherSharedSlots; ++i) {
    stMfd4VoucherSlot& slot = v.slots[i];
    // Compared before the slot's own share moves it. The strict test gives a tie to the lower
    // slot.
    if (slot.llAmount > llLargest) {
      llLargest = slot.llAmount;
      nLargest = i;
    }
    const int64_t s = slot.llAmount == 0 ? 0 : Share(slot.llAmount, a, v.llTotal, llPercent);
    left -= s;
    (bSurcharge ? slot.llShareSurcharge : slot.llShareDiscount) = s;
    const __int128 move = bSurcharge ? static_cast<__int128>(s) : -static_cast<__int128>(s);
    Add(slot.llAmount, move);
    MoveTotalizer(m_totals, slot, move);
  }
  if (left != 0) {
    stMfd4VoucherSlot& slot = v.slots[nLargest];
    // Added rather than assigned, because the loop has already put the slot's own share there.
    Add(bSurcharge ? slot.llShareSurcharge : slot.llShareDiscount, left);
    const __int128 move = bSurcharge ? left : -left;
    Add(slot.llAmount, move);
    MoveTotalizer(m_totals, slot, move);
  }
  // The total changes only now: the loop above needed the old one as the base of each share.
  if (bSurcharge) {
    v.llSubtotalSurcharge = a;
    Add(m_totals.day[kDaySurcharges], a);
    Add(v.llTotal, a);
    v.cSurchargeForm = bPercent ? 'P' : 'V';
    if (bPercent) v.llSurchargePercent = llValue;
  } else {
    v.llSubtotalDiscount = a;
    Add(m_totals.day[kDayDiscounts], a);
    Add(v.llTotal, -static_cast<__int128>(a));
    v.cDiscountForm = bPercent ? 'P' : 'V';
    if (bPercent) v.llDiscountPercent = llValue;
  }
  return *this;
}

// --- Cancellations ---

CMfd4DumpBuilder& CMfd4DumpBuilder::VoucherCancelItem(int iItem, uint16_t usTemplate) {
  stVoucherWork& w = VoucherWork();
  stMfd4Voucher& v = w.v;
  VoucherHeaderIfDue();
  // Template 1860 carries the number less 255, so item 300 is written as 45.
  if (usTemplate == 0) usTemplate = iItem <= 0xFF ? kWhole1 : kWhole256;
  if (usTemplate == kCancellation) {
    Template(kCancellation).Le(kKindItem, 1);
    WriteTarget(kTargetFirst, kTargetWide, iItem, false);
    w.bDetailOnlyRead = true;
    w.iReferencedItem = iItem;
  } else {
    Template(usTemplate).Le(static_cast<uint64_t>(usTemplate == kWhole256 ? iItem - 0xFF : iItem), 1);
  }
  if (iItem < 1 || iItem >= w.iNextItem) return *this;
  stMfd4VoucherSlot& slot = v.slots[static_cast<size_t>(iItem)];
  if (usTemplate == kCancellation) {
    // Its discount given back first; the item leaves the day with what its surcharge added
    // taken out of the cancellations.
    Add(v.llTotal, slot.llItemDiscount);
    Add(slot.llAmount, slot.llItemDiscount);
    // Needs the discount already back in the slot. An item of 1000 with 100 off stands at 900,
    // goes back to 1000 and adds 1000 to the cancellations.
    Add(m_totals.day[kDayCancellations], static_cast<__int128>(slot.llAmount) - slot.llItemSurcharge);
    Add(m_totals.day[kDayDiscounts], -static_cast<__int128>(slot.llItemDiscount));
    Add(m_totals.day[kDaySurcharges], -static_cast<__int128>(slot.llItemSurcharge));
    Add(v.llTotal, -static_cast<__int128>(slot.llAmount));
    // The totalizer never got the discount back, so it loses only the 900 it still held.
    MoveTotalizer(m_totals, slot, -(static_cast<__int128>(slot.llAmount) - slot.llItemDiscount));
    slot.llAmount = 0;
  } else {
    // This form leaves the surcharge in the cancellations: 1000 with a surcharge of 50 adds 1050
    // here, but 1000 in the form above.
    Add(m_totals.day[kDayCancellations], static_cast<__int128>(slot.llAmount) + slot.llItemDiscount);
    Add(m_totals.day[kDayDiscounts], -static_cast<__int128>(slot.llItemDiscount));
    Add(m_totals.day[kDaySurcharges], -static_cast<__int128>(slot.llItemSurcharge));
    Add(v.llTotal, -static_cast<__int128>(slot.llAmount));
    MoveTotalizer(m_totals, slot, -static_cast<__int128>(slot.llAmount));
    slot.llAmount = 0;
  }
  // The item's adjustments went with it.
  slot.llItemDiscount = slot.llItemSurcharge = 0;
  return *this;
}

static void CancelVoucherItemAdjustment(stMfd4Totals& totals, stMfd4Voucher& v, stMfd4VoucherSlot& slot,
                                        bool bSurcharge, bool bAsCancellation);

CMfd4DumpBuilder& CMfd4DumpBuilder::VoucherCancelItemAdjustment(bool bSurcharge, int iItem) {
  stVoucherWork& w = VoucherWork();
  stMfd4Voucher& v = w.v;
  VoucherHeaderIfDue();
  Template(kCancellation).Le(bSurcharge ? kKindItemSurcharge : kKindItemDiscount, 1);
  WriteTarget(kTargetFirst, kTargetWide, iItem, false);
  Template(kAdjustmentCancelFirst).Le(bSurcharge ? 2 : 1, 1).Le(0, 1).Le(0, 1);
  // Marks the adjustment as already booked, so a VoucherAdjustmentCancellation right behind it
  // writes its bytes and moves no amount.
  w.bDetailOnlyRead = true;
  w.iReferencedItem = iItem;
  if (iItem < 1 || iItem >= w.iNextItem) return *this;
  CancelVoucherItemAdjustment(m_totals, v, v.slots[static_cast<size_t>(iItem)], bSurcharge, false);
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::VoucherAdjustmentCancellation(uint8_t ucKind, uint16_t usTemplate) {
  stVoucherWork& w = VoucherWork();
  VoucherHeaderIfDue();
  // The zero bytes grow with the template, one for 1937 and three for 1939. A template below 1936
  // would make the count negative, and huge after the cast.
  Template(usTemplate).Le(ucKind, 1).Raw(Bytes(static_cast<size_t>(usTemplate - 1936), '\0')).Le(0, 1);
  // Books only while the mark is clear. VoucherCancelSubtotalAdjustment and CancelVoucher clear it
  // but keep iReferencedItem, so the item named before them is the one adjusted.
  if (w.bDetailOnlyRead || (ucKind != 1 && ucKind != 2)) return *this;
  if (w.iReferencedItem < 1 || w.iReferencedItem >= w.iNextItem) return *this;  // the voucher ends unread
  // The surcharge taken back this way also counts among the day's cancellations.
  CancelVoucherItemAdjustment(m_totals, w.v, w.v.slots[static_cast<size_t>(w.iReferencedItem)], ucKind == 2, true);
  return *this;
}

// Gives an item's discount back or takes its surcharge back.
static void CancelVoucherItemAdjustment(stMfd4Totals& totals, stMfd4Voucher& v, stMfd4VoucherSlot& slot,
                                        bool bSurcharge, bool bAsCancellation) {
  if (!bSurcharge) {
    const int64_t d = slot.llItemDiscount;
    Add(totals.day[kDayDiscounts], -static_cast<__int128>(d));
    Add(v.llTotal, d);
    MoveTotalizer(totals, slot, d);
    Add(slot.llAmount, d);
    // Zeroed so that a second cancellation of the same adjustment moves nothing.
    slot.llItemDiscount = 0;
  } else {
    const int64_t s = slot.llItemSurcharge;
    Add(v.llTotal, -static_cast<__int128>(s));
    Add(totals.day[kDaySurcharges], -static_cast<__int128>(s));
    if (bAsCancellation) Add(totals.day[kDayCancellations], s);
    MoveTotalizer(totals, slot, -static_cast<__int128>(s));
    Add(slot.llAmount, -static_cast<__int128>(s));
    slot.llItemSurcharge = 0;
  }
}

CMfd4DumpBuilder& CMfd4DumpBuilder::VoucherCancelSubtotalAdjustment(bool bSurcharge) {
  stMfd4Voucher& v = VoucherWork().v;
  VoucherHeaderIfDue();
  Template(kCancellation).Le(bSurcharge ? kKindSubtotalSurcharge : kKindSubtotalDiscount, 1);
  VoucherWork().bDetailOnlyRead = false;
  if (!bSurcharge) {
    // If the cancelled kind was the first, the other becomes the first when it is still there.
    if (v.cOrder == 'D') v.cOrder = v.llSubtotalSurcharge != 0 ? 'A' : 0;
    Add(v.llTotal, v.llSubtotalDiscount);
    Add(m_totals.day[kDayDiscounts], -static_cast<__int128>(v.llSubtotalDiscount));
    v.llSubtotalDiscount = v.llDiscountPercent = 0;
  } else {
    if (v.cOrder == 'A') v.cOrder = v.llSubtotalDiscount != 0 ? 'D' : 0;
    Add(v.llTotal, -static_cast<__int128>(v.llSubtotalSurcharge));
    Add(m_totals.day[kDaySurcharges], -static_cast<__int128>(v.llSubtotalSurcharge));
    Add(v.llCancelledSurcharge, v.llSubtotalSurcharge);
    v.llSubtotalSurcharge = v.llSurchargePercent = 0;
  }
  // Takes back the stored shares instead of computing them again, so the slot that got the
  // remainder gives back exactly that. Clearing them keeps EndVoucher from counting them a second
  // time on a cancelled voucher.
  for (size_t i = 1; i < kMfd4VoucherSharedSlots; ++i) {
    stMfd4VoucherSlot& slot = v.slots[i];
    int64_t& llShare = bSurcharge ? slot.llShareSurcharge : slot.llShareDiscount;
    const __int128 move = bSurcharge ? -static_cast<__int128>(llShare) : static_cast<__int128>(llShare);
    Add(slot.llAmount, move);
    MoveTotalizer(m_totals, slot, move);
    llShare = 0;
  }
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::CancelVoucher() {
  stVoucherWork& w = VoucherWork();
  VoucherHeaderIfDue();
  Template(kCancellation).Le(kKindVoucher, 1);
  w.bDetailOnlyRead = false;
  // Only the totalizers are undone here. The slots keep their amounts, because EndVoucher needs
  // them to correct the day accumulators.
  for (int i = 1; i < w.iNextItem; ++i) {
    const stMfd4VoucherSlot& slot = w.v.slots[static_cast<size_t>(i)];
    MoveTotalizer(m_totals, slot, -static_cast<__int128>(slot.llAmount));
  }
  w.v.bCancelled = true;
  Template(w.v.bInDayOpening ? kDayOpeningEnd : kVoucherEnd);
  // The end template is already out; EndVoucher adds just the fields behind it.
  w.bEndWritten = true;
  return *this;
}

// --- Payments and texts ---

CMfd4DumpBuilder& CMfd4DumpBuilder::VoucherPayment(int iMeans, int64_t llAmount) {
  stVoucherWork& w = VoucherWork();
  stMfd4Voucher& v = w.v;
  VoucherHeaderIfDue();
  const int n = std::clamp(BytesFor(static_cast<uint64_t>(llAmount)), 1, 6);
  const int iRow = std::clamp(iMeans - 1, 0, kMfd4PaymentMeans - 1);
  // Means 3 with an amount of 300 takes 1736 + 2 * 6 + 1 = 1749. Only the row is clamped; the
  // means byte is written as given.
  Template(static_cast<uint16_t>(kPaymentFirst + iRow * 6 + n - 1));
  Le(static_cast<uint8_t>(iMeans), 1).Le(0, 2).Le(static_cast<uint64_t>(llAmount), n);
  // The total shown is fixed at the first payment; later changes to the total do not reach it.
  if (w.bBeforeFirstPayment) {
    v.llTotalShown = v.llTotal;
    w.bBeforeFirstPayment = false;
  }
  Add(v.llPaid, llAmount);
  v.freeText.clear();  // the lines read before it went with it
  const int p = static_cast<uint8_t>(iMeans);
  stMfd4LedgerPayment pay{p, llAmount, false};
  // Payments past the 51st still count as paid and stay in the list, but reach no payment means.
  // EndVoucher reads bRecorded to reverse only those that did.
  if (w.iRecorded < kRecordedPayments) {
    pay.bRecorded = true;
    ++w.iRecorded;
    if (p >= 1 && p <= kMfd4PaymentMeans) {
      const size_t i = static_cast<size_t>(p - 1);
      Add(m_totals.means[i], llAmount);
      if (i < m_config.meansLinked.size() && m_config.meansLinked[i] && v.linked.size() < static_cast<size_t>(kLinkedPayments)) {
        v.linked.emplace_back(p - 1, llAmount);
        pay.bLinked = true;
      }
    }
  }
  v.payments.push_back(pay);
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::VoucherCustomer(const std::array<std::string, 4>& lines, uint8_t ucFlag) {
  stMfd4Voucher& v = VoucherWork().v;
  Template(kCustomer);
  for (const std::string& s : lines) Text(s);
  Le(ucFlag, 1);
  // Set here because a customer block sends no header: without it EndVoucher would take the
  // voucher for an empty one and send the header itself.
  VoucherWork().bSubWritten = true;
  for (size_t i = 0; i < lines.size(); ++i) v.customer[i] = Cut(lines[i], kCustomerRoom);
  v.iCustomerFlag = ucFlag;
  if (v.bHeaderSent) v.bCustomerAfterHeader = true;
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::VoucherFreeText(std::string_view sText, uint16_t usTemplate) {
  stMfd4Voucher& v = VoucherWork().v;
  VoucherHeaderIfDue();
  Template(usTemplate).Text(sText);
  // The dump has the whole text, the ledger only 16 lines of at most 63 characters. A payment
  // empties the list, so the count starts again behind it.
  if (v.freeText.size() < static_cast<size_t>(kFreeTextLines)) v.freeText.push_back(Cut(sText, kFreeTextRoom));
  return *this;
}

// --- End ---

CMfd4DumpBuilder& CMfd4DumpBuilder::EndVoucher(stMfd4Stamp end, uint8_t ucFlags, const stMfd4ReadingValues& values) {
  stVoucherWork& w = VoucherWork();
  stMfd4Voucher& v = w.v;
  // A voucher that ends at once still sends its header; one of a customer block alone sends none.
  if (!w.bSubWritten) VoucherHeaderIfDue();
  if (!w.bEndWritten) Template(v.bInDayOpening ? kDayOpeningEnd : kVoucherEnd);
  Le(ucFlags, 1).Le(static_cast<uint16_t>(end.iDay), 2).Le(static_cast<uint32_t>(end.iSeconds), 4);
  if (v.bInDayOpening) {
    Le(values.uOperating, 4).Le(values.uEmitting, 4).Le(values.usNotIssued, 2).Le(values.usReductionsLeft, 2);
    Le(values.usMemoryLeft, 2);
    v.dayOpeningValues = values;
  }
  v.ucEndFlags = ucFlags;
  // Paying 5000 on 4200 gives 800 of change. A voucher paid short or exactly books none.
  const __int128 change = static_cast<__int128>(v.llPaid) - v.llTotal;
  if (change > 0) {
    v.llChange = Held(change);
    Add(m_totals.day[kDayChange], change);
  }
  if (v.bCancelled) {
    Step(m_counters.iNcn, kCounterLimit);
    for (size_t i = 1; i < kMfd4VoucherSlots; ++i) {
      const stMfd4VoucherSlot& slot = v.slots[i];
      Add(m_totals.day[kDayDiscounts], -(static_cast<__int128>(slot.llItemDiscount) + slot.llShareDiscount));
      Add(m_totals.day[kDaySurcharges], -(static_cast<__int128>(slot.llItemSurcharge) + slot.llShareSurcharge));
      // The item discount is added back, so a slot of 900 after 100 off cancels as 1000. Items
      // cancelled earlier hold zero and add nothing.
      Add(m_totals.day[kDayCancellations], static_cast<__int128>(slot.llAmount) + slot.llItemDiscount);
    }
    for (const stMfd4LedgerPayment& pay : v.payments) {
      if (pay.bRecorded && pay.iMeans >= 1 && pay.iMeans <= kMfd4PaymentMeans) {
        Add(m_totals.means[static_cast<size_t>(pay.iMeans - 1)], -static_cast<__int128>(pay.llAmount));
      }
    }
    // Takes out the change booked a few steps above, so a cancelled voucher leaves none in the
    // day.
    Add(m_totals.day[kDayChange], -static_cast<__int128>(v.llChange));
  }
  if (v.bInDayOpening) m_counters.iFirstCoo = m_counters.iCoo;
  w.bOpen = false;
  if (stMfd4LedgerRecord* p = Current()) {
    p->voucher = v;
    // The other counters were copied with the header; only the NCN can have moved since, in the
    // cancelled branch.
    p->counters.iNcn = m_counters.iNcn;
  }
  CloseRecord(end);
  return *this;
}

}  // namespace norvane::test
