// The Cupom Fiscal and the Comprovante Não-Fiscal of the dump builder: items, adjustments,
// cancellations and payments, written in each generation's form and booked as the printer does.
#include <algorithm>

#include "support/mfd_dump_internal.h"

namespace norvane::test {

using namespace mfd_internal;

// --- Cupom Fiscal ---

CMfdDumpBuilder& CMfdDumpBuilder::BeginCupom(stMfdStamp start) {
  // The configuration event has to stand ahead of the coupon's start template, so it is settled
  // before the document opens.
  if (Gen3() && m_bTablesNeedEvent) ConfigurationEvent();
  ClearDocumentRates();
  m_llSubtotal = m_llPaySum = m_llStoredChange = 0;
  m_iPaymentsRead = 0;
  m_payList.clear();
  m_linkedList.clear();
  m_voucherCoos = {};
  m_voucherLines.clear();
  NewDocument(kDocCupom, start);
  WriteStart(*this, Gen3(), kDocCupom, start, m_iMovementDay, 0);
  // No counter moves yet. The first body record steps them through CouponHeaderIfDue, so a coupon
  // that ends without one leaves COO and CCF as they were.
  m_bHeaderDue = true;
  return *this;
}

// Called first by the body records that need a printed header. The flag is cleared at once, so the
// counters step a single time per document: COO and CCF for a coupon, COO and GNF for a voucher.
// StepHeader also copies the new counters into m_doc.
void CMfdDumpBuilder::CouponHeaderIfDue() {
  if (!m_bHeaderDue) return;
  m_bHeaderDue = false;
  StepHeader(m_doc.iKind == kDocCupom ? 1 : 2);
}

// The block is flags, tax, unit, code and description in that order, and the flag byte tells which
// forms follow. A fixed tax with a plain code and no unit gives 0x01 | 0x10 = 0x11; a unit adds
// 0x80.
Bytes CMfdDumpBuilder::ItemBlock(const stMfdItem& item) const {
  uint8_t flags = 0;
  Bytes tax;
  if (IsFixedTax(item.sTax)) {
    flags |= 1;
    tax.push_back(TaxByte(item.sTax));
  } else {
    flags |= 2;  // a letter and one more byte, not read
    tax.push_back(TaxByte(item.sTax));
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
    // This form sets neither code bit. The first three characters are left out of the bytes, so
    // the code must have at least three; substr throws on a shorter one.
    case eCodeForm::Packed789: code = Mfd789Code(item.sCode.substr(3)); break;
  }
  // 0x0A is the line feed itself, and it comes up for just one mix: a letter tax (0x02), a packed
  // code (0x08) and no unit.
  if (Gen3() && item.iKey >= 0 && flags == 0x0A) {
    // A keyed block is a table text, which never holds a line feed: use the letter form
    // with two further bytes instead.
    flags = 0x0B;
    tax.push_back('\x01');
  }
  Bytes desc = MfdText(item.sDescription);
  // The top bit of the first character marks a one-line item. A size of 1 is the closing NUL
  // alone, so an empty description is left unmarked.
  if (item.bOneLine && desc.size() > 1) desc[0] = static_cast<char>(desc[0] | 0x80);
  return Bytes(1, static_cast<char>(flags)) + tax + unit + code + desc;
}

// Writes the sale in its shortest allowed form, then rebuilds the same sale as a ledger item and
// books it. The template number itself carries the width of the price and either the whole
// quantity or the width of its field, so template and fields must be chosen together.
CMfdDumpBuilder& CMfdDumpBuilder::Item(const stMfdItem& item) {
  CouponHeaderIfDue();
  const int qd = m_config.iQuantityDecimals, pd = m_config.iPriceDecimals;
  const int64_t qs = Pow10(qd);
  const uint64_t p = static_cast<uint64_t>(item.llUnitPrice), q = static_cast<uint64_t>(item.llQuantity);
  const int wp = std::clamp(std::max(BytesFor(p), item.iPriceBytes), 1, 5);
  // The quantity field can be left out when the quantity is a whole number from 1 to 20 and the
  // caller has forced neither a field nor its width. With two decimals 300 is 3 units and
  // qualifies, 350 does not.
  const bool bImplied = item.iQuantityBytes == 0 && !item.bForceQuantityField && q % qs == 0 &&
                        q / qs >= 1 && q / qs <= 20;
  uint16_t usTemplate;
  int wq = 0;
  if (bImplied) {
    const int k = static_cast<int>(q / qs);
    // Three units at a two-byte price give 575 + 2 * 4 + 1 = 584. Five-byte prices live in a
    // second range: the same three units give 671 + 8 + 3 = 682.
    usTemplate = static_cast<uint16_t>(wp <= 4 ? 575 + (k - 1) * 4 + (wp - 1) : 671 + (k - 1) * 4 + (wp - 2));
  } else {
    wq = std::clamp(std::max(BytesFor(q), item.iQuantityBytes), 1, 4);
    // These ranges start right after the implied ones, which end at 654 and 750. A two-byte
    // quantity with a three-byte price gives 655 + 4 + 2 = 661.
    usTemplate = static_cast<uint16_t>(wp <= 4 ? 655 + (wq - 1) * 4 + (wp - 1) : 751 + (wq - 1) * 4 + (wp - 2));
  }
  Template(usTemplate);
  const Bytes block = ItemBlock(item);
  // The head: the block but its description.
  const uint64_t llHead = Size() + (Gen3() ? 2 : 0);
  // The one-line mark changes a bit and not the length, so encoding the description again gives
  // the size it has in the block.
  const size_t nHead = block.size() - MfdText(item.sDescription).size();
  if (!Gen3()) {
    Raw(block);
  } else if (item.iKey < 0) {
    Le(kKeyInline, 2).Raw(block);
  } else {
    Le(static_cast<uint16_t>(item.iKey), 2);
    const Bytes text = block.substr(0, block.size() - 1);  // the table adds the NUL
    bool bKnown = false;
    // The first text stored under a key stays. Later items with that key write the key alone, so
    // items sharing a key must have the same block.
    for (const auto& e : m_longTexts) bKnown = bKnown || e.usKey == item.iKey;
    if (!bKnown) m_longTexts.push_back({static_cast<uint16_t>(item.iKey), text});
  }
  // With a key the head lies in the table and not in the item record, so there is no span to mark
  // here.
  if (!Gen3() || item.iKey < 0) AddSpan(eMfdSpan::kItemHead, llHead, llHead + nHead);
  Le(p, wp);
  if (!bImplied) Le(q, wq);

  // Generation 3 may change the decimals of this item alone (1947 right after it).
  int iQd = qd, iPd = pd;
  bool bRounding = Gen3() && m_config.bRounding;
  int64_t llQ = static_cast<int64_t>(q);
  // Bit 0 of the byte selects three quantity decimals instead of two, bit 1 does the same for the
  // price, and bit 2 turns rounding on. The values replace the configured ones for this sale only.
  if (Gen3() && item.iDecimalsByte >= 0) {
    const int g = item.iDecimalsByte;
    Template(kItemDecimals).Le(static_cast<uint8_t>(g), 1);
    if (g & 1) {
      // The quantity must match the new decimals: 150 hundredths become 1500 thousandths, while a
      // quantity already in thousandths stays.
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
  // A plain code is recorded with at most 14 characters; the packed forms keep the whole code.
  li.sCode = item.sCode.substr(0, item.eForm == eCodeForm::Plain ? 14 : item.sCode.size());
  li.sDescription = item.sDescription;
  li.sUnit = item.sUnit.substr(0, 3);
  // Leading blanks are dropped, and a unit made of blanks alone becomes empty.
  li.sUnit.erase(0, li.sUnit.find_first_not_of(' ') == std::string::npos ? li.sUnit.size() : li.sUnit.find_first_not_of(' '));
  li.sTax = item.sTax;
  // Generation 3 keeps item quantities in thousandths whatever the decimals written.
  li.llQuantity = Gen3() && iQd == 2 ? llQ * 10 : llQ;
  li.llUnitPrice = item.llUnitPrice;
  li.iQuantityDecimals = iQd;
  li.iPriceDecimals = iPd;
  li.llNet = NetValue(item.llUnitPrice, llQ, iQd, iPd, bRounding);
  // RepeatItem needs the quantity in the decimals used for the net value. For 1.50 this holds 150,
  // while the generation 3 record holds 1500.
  m_llLastItemQuantity = llQ;
  BookItemSale(li);
  return *this;
}

// Returns whole cents. Without rounding the rest is cut off: a price of 333 times 1500 thousandths
// is 499.5 cents and gives 499. The 128-bit product keeps the factor of 100 from overflowing.
int64_t CMfdDumpBuilder::NetValue(int64_t p, int64_t q, int qd, int pd, bool bRounding) const {
  if (bRounding) {
    // Half a cent goes to the even cent.
    const int64_t D = (qd == 2 ? 100 : 1000) * (pd == 3 ? 10 : 1);
    // P counts in D-ths of a cent and d is the first digit dropped. For 333 x 1500, D is 1000 and
    // P is 499500, an exact half on the odd cent 499, so it goes up to 500. A price of 331 gives
    // 496500, and the even cent 496 stays.
    int64_t P = q * p;
    const int64_t R = P % D, d = R / (D / 10);
    const bool bOdd = ((P % (10 * D)) / D) % 2 == 1;
    if (d > 5 || (d == 5 && R % (D / 10) != 0) || (d == 5 && R % (D / 10) == 0 && bOdd)) P += D;
    return P / D;
  }
  return static_cast<int64_t>(static_cast<__int128>(p) * q * 100 / (Pow10(pd) * Pow10(qd)));
}

// Shared by Item and RepeatItem. The document base of the rate grows along with the day's running
// total, because ApportionCoupon later divides subtotal adjustments by those bases.
void CMfdDumpBuilder::BookItemSale(const stLedgerItem& li) {
  m_doc.items.push_back(li);
  const int64_t llNet = li.llNet;
  m_llSubtotal += llNet;
  m_totals.llGt += llNet;
  m_totals.llGross += llNet;
  if (IsIss(li.sTax)) m_totals.llIss += llNet;
  // A tax code that names no rate still counts in the subtotal, the gross and the grand total, but
  // in no rate.
  const int r = RateIndex(li.sTax);
  if (r >= 0) { m_totals.running[r] += llNet; m_rates[r].llDocBase += llNet; }
}

CMfdDumpBuilder& CMfdDumpBuilder::RepeatItem() {
  CouponHeaderIfDue();
  Template(kRepeatItem).Le(0, 1);
  // The record is written even with nothing to repeat; only the booking is left out.
  if (m_doc.items.empty()) return *this;
  stLedgerItem li = m_doc.items.back();
  li.iNumber = static_cast<int>(m_doc.items.size()) + 1;
  // The decimals and the rounding mark come from the configuration again; the net value comes
  // from the price and quantity as the repeated item was written (the record keeps thousandths).
  li.iQuantityDecimals = m_config.iQuantityDecimals;
  li.iPriceDecimals = m_config.iPriceDecimals;
  li.llNet = NetValue(li.llUnitPrice, m_llLastItemQuantity, li.iQuantityDecimals, li.iPriceDecimals, m_config.bRounding);
  // The copy must not inherit what was done to its source: adjustments and cancellations belong to
  // the item they were made on.
  li.llDiscount = li.llSurcharge = li.llCancelledAmount = 0;
  li.bCancelled = false;
  BookItemSale(li);
  return *this;
}

// Writes the generation 3 record that names the item an adjustment or cancellation applies to.
// Numbers from 256 take two bytes and a template six higher, so 1906 becomes 1912 and 1925 becomes
// 1931. A number with no item gets '!', which is also the byte of F1.
void CMfdDumpBuilder::WriteItemReference(int iFirstTemplate, int iItem) {
  const stLedgerItem* pItem = iItem >= 1 && iItem <= static_cast<int>(m_doc.items.size()) ? &m_doc.items[iItem - 1] : nullptr;
  const char cTax = pItem != nullptr ? TaxByte(pItem->sTax) : '!';
  if (iItem < 256) Template(static_cast<uint16_t>(iFirstTemplate)).Le(iItem, 1);
  else Template(static_cast<uint16_t>(iFirstTemplate + 6)).Le(iItem, 2);
  Raw(Bytes(1, cTax)).Le(0, 1);
}

// Writes the adjustment, then applies it to the item, its rate, the subtotal and the day. Item 0
// stands for the last one. A number out of range is still written but books nothing.
CMfdDumpBuilder& CMfdDumpBuilder::ItemAdjustment(bool bSurcharge, bool bPercent, int64_t llValue, int iItem) {
  CouponHeaderIfDue();
  if (iItem == 0) iItem = static_cast<int>(m_doc.items.size());
  const int w = std::min(BytesFor(static_cast<uint64_t>(llValue)), 6);
  // The template gives the width of the value: 300 needs two bytes, so 1730 + 1 = 1731. The 0x80
  // bit stays clear here, as SubtotalAdjustment uses it to mark its own records.
  Template(static_cast<uint16_t>(kItemAdjust + w - 1)).Le((bSurcharge ? 0x40 : 0) | (bPercent ? 0x20 : 0), 1)
      .Le(static_cast<uint64_t>(llValue), w);
  if (Gen3()) WriteItemReference(kItemRef, iItem);
  if (iItem < 1 || iItem > static_cast<int>(m_doc.items.size())) return *this;
  stLedgerItem& it = m_doc.items[iItem - 1];
  // Percentages are in hundredths of a percent and apply to the item's present net value, with the
  // fraction cut off: 1000 (10%) of 2555 gives 255.
  const int64_t a = bPercent ? it.llNet * llValue / 10000 : llValue;
  const bool bIss = IsIss(it.sTax);
  const int r = RateIndex(it.sTax);
  stLedgerTotals& t = m_totals;
  if (!bSurcharge) {
    // The item remembers its latest discount only, so CancelItemAdjustment gives back that one
    // amount.
    it.llDiscount = a; m_llSubtotal -= a; it.llNet -= a;
    if (bIss) { t.llDs += a; t.llIss -= a; } else { t.llDt += a; }
    if (r >= 0) { t.running[r] -= a; m_rates[r].llDocBase -= a; m_rates[r].llDocDisc += a; }
  } else {
    it.llSurcharge = a; m_llSubtotal += a; it.llNet += a;
    if (bIss) { t.llAs += a; t.llIss += a; } else { t.llAt += a; }
    // A surcharge raises the grand total and the gross. A discount leaves both alone and is kept
    // in a total of its own, which Totals subtracts.
    t.llGt += a; t.llGross += a;
    if (r >= 0) { t.running[r] += a; m_rates[r].llDocBase += a; m_rates[r].llDocSurch += a; }
  }
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::CancelItemAdjustment(bool bSurcharge, int iItem) {
  CouponHeaderIfDue();
  // The default generation's record carries no item number, so there the cancellation can only
  // mean the last item.
  if (iItem == 0 || !Gen3()) iItem = static_cast<int>(m_doc.items.size());
  Template(kCancelCode).Le(bSurcharge ? 1 : 0, 1);
  if (Gen3()) {
    WriteItemReference(kCancelRef, iItem);
    const char cTax = TaxByte(m_doc.items.empty() ? std::string("F1") : m_doc.items[iItem - 1].sTax);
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
    // The gross and the grand total keep the surcharge, so it moves to the cancellations. A
    // cancelled discount above needs no such entry and is simply undone.
    if (bIss) { t.llCanS += s; t.llAs -= s; t.llIss -= s; } else { t.llCanT += s; t.llAt -= s; }
    m_llSubtotal -= s; it.llNet -= s; it.llSurcharge = 0;
  }
  return *this;
}

// Form 0 is the sub-code form, which in the default generation means the last item. Form 1 uses
// one byte as far as item 510, and what remains takes a two-byte number.
CMfdDumpBuilder& CMfdDumpBuilder::CancelItem(int iItem, int iForm) {
  CouponHeaderIfDue();
  if (iForm == 0) {
    if (!Gen3()) iItem = static_cast<int>(m_doc.items.size());
    Template(kCancelCode).Le(4, 1);
    if (Gen3()) WriteItemReference(kCancelRef, iItem);
  } else if (iForm == 1 && iItem <= 255) {
    Template(kCancelByte).Le(iItem, 1);
  } else if (iForm == 1 && iItem <= 510) {
    // One byte reaches items 256 to 510 by counting from 255: item 300 is written as 45.
    Template(kCancelBytePlus).Le(iItem - 255, 1);
  } else {
    Template(Gen3() ? kCancelWide3 : kCancelWide).Le(iItem, 2);
  }
  if (iItem < 1 || iItem > static_cast<int>(m_doc.items.size())) return *this;
  stLedgerItem& it = m_doc.items[iItem - 1];
  const int64_t tv = it.llNet, d = it.llDiscount, s = it.llSurcharge;
  stLedgerTotals& t = m_totals;
  // The gross still holds the sale before its discount, so that full value is cancelled and the
  // discount withdrawn. A sale of 1000 with 100 off has a net of 900: cancellations gain 1000 and
  // discounts lose 100.
  if (IsIss(it.sTax)) { t.llCanS += tv + d; t.llIss -= tv; t.llAs -= s; t.llDs -= d; }
  else { t.llCanT += tv + d; t.llDt -= d; t.llAt -= s; }
  for (auto& r : m_rates) if (r.sCode == it.sTax) { r.llDocDisc -= d; r.llDocSurch -= s; }
  m_llSubtotal -= tv;
  const int r = RateIndex(it.sTax);
  if (r >= 0) { t.running[r] -= tv; m_rates[r].llDocBase -= tv; }
  // The item keeps its net value; this mark is what shuts it out of discount bases and of the
  // spreading over items.
  it.bCancelled = true;
  return *this;
}

// Takes part of an item's quantity back. The quantity is in the item's own decimals, and the item
// stays live with a smaller net value even if nothing is left of it.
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
    // The decimals are the item's own, so that the cancelled amount follows its sale.
    const int iQd = pIt != nullptr ? pIt->iQuantityDecimals : m_config.iQuantityDecimals;
    const int iPd = pIt != nullptr ? pIt->iPriceDecimals : m_config.iPriceDecimals;
    // The item number is split: bits 8 and 9 go into the two low flag bits and the rest into the
    // next byte. Item 600 (0x258) gives flag 0x02 and byte 0x58.
    uint8_t flags = static_cast<uint8_t>(((iItem >> 8) & 1) | (((iItem >> 9) & 1) << 1));
    if (m_config.bRounding) flags |= 0x40;
    if (iPd == 3) flags |= 0x20;
    if (iQd == 3) flags |= 0x10;
    Template(static_cast<uint16_t>(kPartial + w - 1)).Le(flags, 1).Le(iItem & 0xFF, 1)
        .Le(static_cast<uint64_t>(llQuantity), w);
    const uint64_t p = pIt != nullptr ? static_cast<uint64_t>(pIt->llUnitPrice) : 0;
    const int wp = std::min(BytesFor(p), 4);
    // In generation 3 these template numbers carry the unit price as a second record, while the
    // default generation uses them for items 256 to 510.
    Template(static_cast<uint16_t>(kPartialPlus + wp - 1)).Le(0, 3).Le(p, wp);
  }
  if (pIt == nullptr) return *this;
  // The fraction is cut off whatever the rounding setting: 500 thousandths at a price of 333
  // cancel 166 cents.
  const int64_t a = static_cast<int64_t>(static_cast<__int128>(pIt->llUnitPrice) * llQuantity * 100 /
                                         (Pow10(pIt->iQuantityDecimals) * Pow10(pIt->iPriceDecimals)));
  pIt->llCancelledAmount += a;
  // Generation 3 records hold thousandths, so a quantity in hundredths is scaled exactly as Item
  // scaled it.
  pIt->llQuantity -= Gen3() && pIt->iQuantityDecimals == 2 ? llQuantity * 10 : llQuantity;
  pIt->llNet -= a;
  stLedgerTotals& t = m_totals;
  if (IsIss(pIt->sTax)) { t.llCanS += a; t.llIss -= a; t.llAs -= pIt->llSurcharge; } else { t.llCanT += a; }
  m_llSubtotal -= a;
  const int r = RateIndex(pIt->sTax);
  if (r >= 0) { t.running[r] -= a; m_rates[r].llDocBase -= a; }
  return *this;
}

// Adjusts the whole document and shares the amount out, over tax rates for a coupon and over
// totalizer slots for a voucher. In each branch the sharing runs before m_llSubtotal changes,
// because it needs the base from before the adjustment.
CMfdDumpBuilder& CMfdDumpBuilder::SubtotalAdjustment(bool bSurcharge, bool bPercent, int64_t llValue) {
  CouponHeaderIfDue();
  const int w = std::min(BytesFor(static_cast<uint64_t>(llValue)), 6);
  Template(static_cast<uint16_t>(kItemAdjust + w - 1))
      .Le(0x80 | (bSurcharge ? 0x40 : 0) | (bPercent ? 0x20 : 0), 1).Le(static_cast<uint64_t>(llValue), w);
  // Passing the percentage on lets the shares follow the exact rate rather than the truncated
  // amount. Zero tells Proportion to work from amount and base.
  const int64_t p = bPercent ? llValue : 0;
  stLedgerTotals& t = m_totals;
  // Vouchers have discount and surcharge totals of their own and touch neither the grand total nor
  // the gross.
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
    // With ISS discounts off, 10% on 1000 of ICMS items and 500 of ISS items is 100, not 150.
    const int64_t d = bPercent ? llBase * llValue / 10000 : llValue;
    // With ISS discounts off, generation 3 books no rate shares for a fixed amount when the coupon
    // also has an ISS base, because ApportionCoupon then finds a different base. The subtotal is
    // reduced all the same.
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

// Gives the base SubtotalAdjustment would use for a percentage discount at this point, without
// writing or booking anything.
int64_t CMfdDumpBuilder::DiscountBase() const {
  if (m_config.bIssDiscount) return m_llSubtotal;
  int64_t llBase = 0;
  for (const auto& it : m_doc.items) if (!it.bCancelled && !IsIss(it.sTax)) llBase += it.llNet;
  return llBase;
}

// Undoes the subtotal adjustment from the shares stored when it was apportioned, not by computing
// it again, so each rate or slot gets back exactly what it gave, leftover cents included.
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
      // The surcharge leaves its own total and is counted as a cancellation, as for a single item.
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
      if (Gen3()) r.llSpreadDisc = 0;  // the default generation keeps it for the next discount
    } else {
      const int64_t g = r.llShareSurch;
      t.running[i] -= g; r.llDocSurch -= g; r.llDocBase -= g;
      if (bIss) { t.llAs -= g; t.llCanS += g; t.llIss -= g; } else { t.llAt -= g; t.llCanT += g; }
      r.llShareSurch = 0;
    }
  }
  // Makes the next SpreadOverItems start from the items' net values again instead of the working
  // values the cancelled adjustment had changed.
  for (auto& it : m_doc.items) it.bWorkingValueSet = false;
  if (!bSurcharge) { m_llSubtotal += m_doc.llSubtotalDiscount; m_doc.llSubtotalDiscount = 0; }
  else { m_llSubtotal -= m_doc.llSubtotalSurcharge; m_doc.llSubtotalSurcharge = 0; }
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::Payment(int iMeans, int64_t llAmount) {
  CouponHeaderIfDue();
  const int w = std::min(BytesFor(static_cast<uint64_t>(llAmount)), 6);
  const int iGroup = std::clamp(iMeans, 1, 20) - 1;
  // Each means of payment has six templates, one per width. Means 3 with 5000 cents, two bytes,
  // gives 1736 + 2 * 6 + 1 = 1749. The means byte itself is written as given, and only the
  // template group is clamped.
  Template(static_cast<uint16_t>(kPayment + iGroup * 6 + w - 1)).Le(iMeans, 1).Le(static_cast<uint64_t>(llAmount), w);
  AddPayment(iMeans, llAmount);
  return *this;
}

void CMfdDumpBuilder::AddPayment(int iMeans, int64_t llAmount) {
  ++m_iPaymentsRead;
  m_llPaySum += llAmount;
  // Follows each payment that covers the subtotal, so the last one decides. Vouchers get their
  // stored change in EndNaoFiscal instead.
  if (m_doc.iKind == kDocCupom && m_llPaySum >= m_llSubtotal) m_llStoredChange = m_llPaySum - m_llSubtotal;
  m_doc.payments.push_back({iMeans, llAmount});
  // Both limits come to 51. A payment beyond that, or with a means outside 1 to 20, still counts
  // in the paid sum and in the document.
  const int iLimit = m_doc.iKind == kDocCupom ? kMaxPayments : kReversedPayments + 1;
  if (static_cast<int>(m_payList.size()) >= iLimit || iMeans < 1 || iMeans > 20) return;
  m_payList.push_back({iMeans, llAmount});
  // Means totals grow only for payments kept in m_payList, since a cancelled document is reversed
  // from that list.
  m_totals.means[iMeans - 1] += llAmount;
  const size_t m = static_cast<size_t>(iMeans - 1);
  if (m < m_config.meansLinked.size() && m_config.meansLinked[m]) m_linkedList.push_back({iMeans, llAmount});
}

// Unlike the item and payment records, this one does not bring the header about: if the header is
// still due, it stays due.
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
  // Changing the configuration carries the operator over to later documents, whose records
  // NewDocument fills from it.
  m_config.sOperator = std::string(sText);
  m_doc.sOperator = m_config.sOperator;
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::TextLine(std::string_view sText) {
  CouponHeaderIfDue();
  WriteTextLine(sText, -1);
  return *this;
}

// Only marks the document and its items. The day's totals are reversed by EndCupom or
// EndNaoFiscal, so the matching end call has to follow.
CMfdDumpBuilder& CMfdDumpBuilder::CancelCupom() {
  CouponHeaderIfDue();
  Template(kCancelCode).Le(8, 1);
  m_doc.bCancelled = true;
  for (auto& it : m_doc.items) it.bCancelled = true;
  if (m_doc.iKind == kDocNaoFiscal) {
    // A voucher's totalizers are given back here already. The slots keep their amounts because
    // EndNaoFiscal still needs them for the cancellation total.
    for (size_t i = 1; i < m_slots.size(); ++i) m_totals.totalizers[m_slots[i].iTotalizer] -= m_slots[i].llNet;
  }
  return *this;
}

// Settles the change, writes the end record, reverses a cancelled coupon and files the document.
// CloseDocument stores a copy of m_doc, so each field must be set before that call.
CMfdDumpBuilder& CMfdDumpBuilder::EndCupom(stMfdStamp end, bool bExtraCoupon) {
  stLedgerTotals& t = m_totals;
  int64_t llChange = 0;
  // A cancelled coupon still gets its change booked if payments were kept; the reversal below
  // takes it out again.
  if (m_iPaymentsRead > 0 && (!m_doc.bCancelled || !m_payList.empty())) {
    llChange = m_llPaySum - m_llSubtotal;
    if (llChange > 0) t.llChange += llChange;
  }
  if (Gen3()) {
    WriteEnd(*this, true, kDocCupom, end, m_iMovementDay, 0, Bytes(1, bExtraCoupon ? 1 : 0));
  } else {
    EndStamp(kDocCupom, end, bExtraCoupon ? 1 : 0);
  }
  // The shares must be copied before the reversal, as ClearDocumentRates sets them to zero.
  for (size_t i = 0; i < m_rates.size(); ++i) {
    m_doc.rateDiscountShares[i] = m_rates[i].llShareDisc;
    m_doc.rateSurchargeShares[i] = m_rates[i].llShareSurch;
  }
  if (m_doc.bCancelled) {
    Step(m_counters.iCfc, kCooLimit);
    // Needs the document's bases and adjustments, so it runs ahead of ClearDocumentRates.
    ReverseRates();
    for (const auto& p : m_payList) t.means[p.iMeans - 1] -= p.llAmount;
    // Paying 5000 on a subtotal of 4200 added 800 to the day's change above, and the same 800
    // leaves it here.
    t.llChange -= m_llStoredChange;
    ClearDocumentRates();
  }
  m_doc.llTotal = m_llSubtotal;
  m_doc.llChange = llChange > 0 ? llChange : 0;
  m_iLastKind = kDocCupom;
  // The next Begin call resets the working amounts and lists, so what must outlast this document
  // is copied now.
  m_llLastTotal = m_llSubtotal;
  m_llLastChange = m_llStoredChange;
  m_lastPayList = m_payList;
  m_lastLinkedList = m_linkedList;
  m_iLastDocCoo = m_doc.counters.iCoo;
  // The header's copy of the counters predates the cancellation step, so this one is refreshed.
  m_doc.counters.iCfc = m_counters.iCfc;
  CloseDocument(end);
  return *this;
}

// --- Comprovante Não-Fiscal ---

CMfdDumpBuilder& CMfdDumpBuilder::BeginNaoFiscal(stMfdStamp start) {
  if (Gen3() && m_bTablesNeedEvent) ConfigurationEvent();
  // Slot 0 is a placeholder that makes slot indices equal the item numbers, which count from 1.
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
  // The record carries the totalizer number as given, while booking uses a clamped index from 0.
  // Slots hold that index too.
  const int t = std::clamp(iTotalizer, 1, 20) - 1;
  stSlot slot;
  slot.iTotalizer = t;
  slot.llNet = llAmount;
  m_slots.push_back(slot);
  m_totals.totalizers[t] += llAmount;
  // The use counter goes from 9999 back to 1, so 0 keeps meaning that the totalizer was not used.
  m_totals.totalizerUses[t] = m_totals.totalizerUses[t] + 1 > kUseLimit ? 1 : m_totals.totalizerUses[t] + 1;
  m_llSubtotal += llAmount;
  stLedgerItem li;
  li.iNumber = static_cast<int>(m_slots.size()) - 1;
  li.sCode = std::to_string(iTotalizer);
  li.sDescription = static_cast<size_t>(t) < m_config.totalizers.size() ? m_config.totalizers[t] : "";
  li.llNet = llAmount;
  // Each sale adds one slot and one item, which keeps slot i paired with item i - 1.
  m_doc.items.push_back(li);
  return *this;
}

// The voucher's counterpart of ItemAdjustment: it changes the slot and its totalizer instead of a
// tax rate, and leaves the grand total alone.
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
    // The last two bytes stand the other way round than in the coupon's record: the zero comes
    // first, then '!' in place of a tax byte.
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
    // As on coupons, a cancelled surcharge is moved to the cancellations, while a cancelled
    // discount is just given back.
    m_llSubtotal -= v; t.llNfSurcharges -= v; t.llNfCancellations += v; t.totalizers[s.iTotalizer] -= v;
    s.llNet -= v; s.llSurch = 0;
  }
  return *this;
}

// Item 0 cancels the last item through the sub-code record. Other numbers take one byte, counted
// from 255 when above it, so 256 is written as 1.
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
  // Generation 3 prints the item with its discount given back, but books as the default one:
  // the item and its own adjustments leave the day, and its slot keeps none of them.
  t.llNfCancellations += s.llNet + s.llDisc;
  t.llNfDiscounts -= s.llDisc;
  t.llNfSurcharges -= s.llSurch;
  m_llSubtotal -= s.llNet;
  t.totalizers[s.iTotalizer] -= s.llNet;
  // Zeroed last, since the lines above read these amounts. It also keeps a later cancellation of
  // the whole voucher from taking the item out twice: an item of 500 with 50 off has by now added
  // 500 to the cancellations and taken 450 off the subtotal.
  s.llNet = s.llDisc = s.llSurch = 0;
  if (static_cast<size_t>(iItem) <= m_doc.items.size()) m_doc.items[iItem - 1].bCancelled = true;
  return *this;
}

// CancelCupom serves both documents, as it tells them apart by m_doc.iKind.
CMfdDumpBuilder& CMfdDumpBuilder::CancelNaoFiscal() { return CancelCupom(); }

CMfdDumpBuilder& CMfdDumpBuilder::EndNaoFiscal(stMfdStamp end) {
  if (Gen3()) CouponHeaderIfDue();  // generation 3 always shows the header
  stLedgerTotals& t = m_totals;
  // Slot totalizers count from 0, so a voucher whose first slot is on totalizer 1 or 2 books no
  // change and its stored change stays 0.
  if (m_slots.size() > 1 && m_slots[1].iTotalizer != 0 && m_slots[1].iTotalizer != 1) {
    m_llStoredChange = m_llPaySum - m_llSubtotal;
    t.llChange += m_llStoredChange;
  }
  EndStamp(kDocNaoFiscal, end);
  if (m_doc.bCancelled) {
    Step(m_counters.iNcn, kCooLimit);
    // Withdraws both the items' own adjustments and their shares of a subtotal adjustment. The
    // totalizers are not touched, because CancelCupom has already reversed them.
    for (size_t i = 1; i < m_slots.size(); ++i) {
      const stSlot& s = m_slots[i];
      t.llNfDiscounts -= s.llDisc + s.llShareDisc;
      t.llNfSurcharges -= s.llSurch + s.llShareSurch;
      t.llNfCancellations += s.llNet + s.llDisc;
    }
    for (const stLedgerPayment& p : m_payList) t.means[p.iMeans - 1] -= p.llAmount;
    t.llChange -= m_llStoredChange;
  }
  // The items were recorded at their sale amounts; they now take the slots' final ones by
  // position.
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

}  // namespace norvane::test
