// The item operations of the Comprovante Não-Fiscal: items on the non-fiscal totalizers, item
// and subtotal discounts and surcharges, generation 3's item references, and the cancellations
// by sub-code and by number, each with its bookings and records.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "mfd/mfd_formats.h"
#include "mfd/mfd_voucher_reader.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

// Each reference range has twelve templates, six with a 1-byte item number followed by six with an
// extra byte of high bits. iReadItemReference depends on this layout.
constexpr int kItemRefFirst = 1906, kItemRefLast = 1917;
constexpr int kCancelRefFirst = 1925, kCancelRefLast = 1936;
constexpr int kAdjustCancelFirst = 1937, kAdjustCancelLast = 1942;
constexpr int kRefShortTemplates = 6;  // the first six of a reference range carry a 1-byte number
constexpr int32_t kUseLimit = 9999;
// Percentages are in hundredths of a percent: 1000 is 10%, so 5000 * 1000 / 10000 = 500.
constexpr int64_t kPercentScale = 10000;

// The three bits combine: 0x60 is a percentage surcharge on an item, 0x80 a discount by amount on
// the subtotal, and 0xA0 a percentage discount on the subtotal.
constexpr uint8_t kFlagPercent = 0x20;
constexpr uint8_t kFlagSurcharge = 0x40;
constexpr uint8_t kFlagSubtotal = 0x80;

template <size_t N>
std::string_view SlotView(const char (&acSlot)[N]) {
  return std::string_view(acSlot, strnlen(acSlot, N));
}

}  // namespace

// ---- Items ----

int CMfdVoucherReader::iRegisterItem(int iTemplate) {
  const int iTotaliserNumber = m_cursor.bReadByte();
  int iBytes = 1;
  iIndexFrom1867(iTemplate, iBytes);
  const int64_t a = static_cast<int64_t>(m_cursor.qwReadLe64(iBytes));
  const int n = m_v.iNextItem;
  if (n > kMfdVoucherLastItem) return 1;  // the voucher has no slot for it
  // Totalizer numbers start at 1 on the tape and at 0 in the table. A number out of range does not
  // reject the item: it is registered and counted in the total with an empty name and zero uses.
  const int32_t t = iTotaliserNumber >= 1 && iTotaliserNumber <= kMfdNonFiscalTotalisers ? iTotaliserNumber - 1
                                                                                          : kMfdNoTotaliser;
  stVoucherSlot& slot = m_p.m_aVoucherSlots[n];
  slot = stVoucherSlot{};
  slot.iTotaliser = t;
  slot.llNet = a;
  const char* szName = "";
  int32_t iUses = 0;
  if (stMfdNonFiscalTotaliser* pTotal = pTotaliser(t)) {
    m_p.Add(pTotal->llAmount, a);
    // The use is counted before it is read below, so the number sent with the item includes this
    // use.
    CMfdParserCore::StepCounter(pTotal->iCount, kUseLimit);
    szName = pTotal->szName;
    iUses = pTotal->iCount;
  }
  const int32_t iDay = m_p.m_iMovementDate;
  m_fan.MirrorNonFiscalItem(iDay, iNumber(), kMfdVoucherBit, n, szName, iUses, a);
  m_fan.XmlNonFiscalItem(iDay, iNumber(), kMfdVoucherBit, n, szName, iUses, a);
  ++m_v.iNextItem;
  m_p.Add(m_llTotal, a);

  const stMfdIdentification& ident = m_p.m_ident;
  stCtpVoucherItemRecord r{};
  SetSlot(r.szSerial, SlotView(ident.szSerial));
  r.bLetter = ident.bAdditionalMf;
  SetSlot(r.szModel, SlotView(ident.szModel));
  char szText[16];
  // Both counters are written with at least six digits, zero-padded: 123 becomes 000123.
  std::snprintf(szText, sizeof szText, "%06d", iCoo());
  SetSlot(r.szFirstCounter, std::string_view(szText));
  std::snprintf(szText, sizeof szText, "%06d", iGnf());
  SetSlot(r.szSecondCounter, std::string_view(szText));
  std::snprintf(szText, sizeof szText, "%d", n);
  SetSlot(r.szItemNumber, std::string_view(szText));
  SetSlot(r.szTotaliser, std::string_view(szName, strnlen(szName, kMfdNameSlot)));
  // Gross and net start out equal; later adjustments and cancellations reach the staged record
  // through the item number n.
  r.llValue = a;
  r.llNetValue = a;
  r.cCancel = 'N';
  m_fan.CtpStageVoucherItem(iDay, iCrz(), r);
  return 0;
}

// ---- Discounts and surcharges ----

int CMfdVoucherReader::iAdjust(int iTemplate) {
  const uint8_t bFlags = m_cursor.bReadByte();
  int iBytes = 1;
  iIndexFrom1730(iTemplate, iBytes);
  const int64_t v = static_cast<int64_t>(m_cursor.qwReadLe64(iBytes));
  const bool bSurcharge = (bFlags & kFlagSurcharge) != 0;
  const bool bPercent = (bFlags & kFlagPercent) != 0;
  // A subtotal adjustment names no item, so it is handled before any item reference is looked for.
  if (bFlags & kFlagSubtotal) {
    AdjustSubtotal(bSurcharge, bPercent, v);
    return 0;
  }
  // The last registered item is meant unless the tape says otherwise; in generation 3 a reference
  // template must follow and replaces n. The check below then guards the slot access.
  int n = m_v.iNextItem - 1;
  if (m_bGen3 && iReadItemReference(kItemRefFirst, kItemRefLast, n) != 0) return 1;
  if (!bRegistered(n)) return 1;
  AdjustItem(n, bSurcharge, bPercent, v);
  return 0;
}

void CMfdVoucherReader::AdjustSubtotal(bool bSurcharge, bool bPercent, int64_t v) {
  const int32_t iDay = m_p.m_iMovementDate;
  // Shown ahead of the first subtotal adjustment only, while the total still has none in it.
  if (!m_bSubtotalShown) {
    m_fan.MirrorSubtotal(iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, m_llTotal);
    m_fan.XmlSubtotal(iCoo(), iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, m_llTotal);
    m_bSubtotalShown = true;
  }
  const int64_t p = bPercent ? v : 0;
  // The product is formed in 128 bits so that a large total cannot overflow. Division drops the
  // remainder: 10% of 999 is 99.
  const int64_t a = bPercent ? m_p.llSaturated(static_cast<__int128>(m_llTotal) * v / kPercentScale) : v;
  const int32_t iPercent = static_cast<int32_t>(std::clamp<int64_t>(p, INT32_MIN, INT32_MAX));
  using D = eMfdDayTotal;
  if (bSurcharge) {
    m_fan.MirrorSubtotalSurcharge(iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, iPercent, a);
    m_fan.XmlSubtotalSurcharge(iCoo(), iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, iPercent, a);
    // The mark records which kind came first, 'A' for a surcharge and 'D' for a discount; a later
    // one of the other kind leaves it alone.
    if (m_cOrderMark == 0) m_cOrderMark = 'A';
    m_v.llSubtotalSurcharge = a;
    AddDay(D::kNonFiscalSurcharge, a);
    // The apportionment is given the total without this surcharge, so it must come before the Add
    // on the next line. The discount branch keeps the same order.
    m_p.ApportionVoucherTotals(a, m_llTotal, kMfdApportionSurcharge, p);
    m_p.Add(m_llTotal, a);
    m_cSurchargeMark = bPercent ? 'P' : 'V';
    if (bPercent) m_llSurchargePercent = p;
  } else {
    m_fan.MirrorSubtotalDiscount(iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, 0, iPercent, a);
    m_fan.XmlSubtotalDiscount(iCoo(), iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, 0, iPercent, a);
    if (m_cOrderMark == 0) m_cOrderMark = 'D';
    m_v.llSubtotalDiscount = a;
    AddDay(D::kNonFiscalDiscount, a);
    m_p.ApportionVoucherTotals(a, m_llTotal, kMfdApportionDiscount, p);
    m_p.Add(m_llTotal, -static_cast<__int128>(a));
    m_cDiscountMark = bPercent ? 'P' : 'V';
    if (bPercent) m_llDiscountPercent = p;
  }
}

// One adjustment has to reach the slot, the voucher's total, the day total, the totalizer and the
// staged item alike, because the cancellations reverse each of them.
void CMfdVoucherReader::AdjustItem(int n, bool bSurcharge, bool bPercent, int64_t v) {
  stVoucherSlot& slot = m_p.m_aVoucherSlots[n];
  // The base is the item's current net, with earlier adjustments in it: 1000 with a 10% surcharge
  // becomes 1100, and a 10% discount after that is 110, not 100.
  const int64_t a = bPercent ? m_p.llSaturated(static_cast<__int128>(slot.llNet) * v / kPercentScale) : v;
  const int32_t iPercent = bPercent ? static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)) : 0;
  const int32_t iDay = m_p.m_iMovementDate;
  using D = eMfdDayTotal;
  if (bSurcharge) {
    m_fan.MirrorNonFiscalItemSurcharge(iDay, iNumber(), kMfdVoucherBit, n, iPercent, a);
    m_fan.XmlNonFiscalItemSurcharge(iDay, iNumber(), kMfdVoucherBit, n, iPercent, a);
    slot.llItemSurcharge = a;
    m_p.Add(slot.llNet, a);
    m_p.Add(m_llTotal, a);
    AddDay(D::kNonFiscalSurcharge, a);
    MoveTotaliser(slot.iTotaliser, a);
    m_fan.CtpVoucherItemSurcharge(iDay, iCrz(), a, n);
  } else {
    m_fan.MirrorNonFiscalItemDiscount(iDay, iNumber(), kMfdVoucherBit, n, iPercent, a);
    m_fan.XmlNonFiscalItemDiscount(iDay, iNumber(), kMfdVoucherBit, n, iPercent, a);
    slot.llItemDiscount = a;
    m_p.Add(slot.llNet, -static_cast<__int128>(a));
    m_p.Add(m_llTotal, -static_cast<__int128>(a));
    AddDay(D::kNonFiscalDiscount, a);
    MoveTotaliser(slot.iTotaliser, -static_cast<__int128>(a));
    m_fan.CtpVoucherItemDiscount(iDay, iCrz(), a, n);
  }
}

// ---- Cancellations ----

int CMfdVoucherReader::iReadItemReference(int iFirst, int iLast, int& n) {
  const int iTemplate = m_cursor.iNextTemplate();
  // Moved on to the reference template, so that a failure from here is reported there.
  m_llReportAt = m_cursor.FileOffset(m_cursor.Cursor());
  if (iTemplate < iFirst || iTemplate > iLast) return 1;
  const int iIndex = iTemplate - iFirst;
  n = m_cursor.bReadByte();
  if (iIndex >= kRefShortTemplates) {
    const uint8_t bHigh = m_cursor.bReadByte();
    // Three bits extend the number beyond one byte: a low byte of 44 with bit 0 of the high byte
    // set means item 300.
    n += ((bHigh & 1) ? 256 : 0) + ((bHigh & 2) ? 512 : 0) + ((bHigh & 4) ? 1024 : 0);
  }
  // The amount grows by one byte per template within each half of the range: index 0 skips 2 bytes
  // and index 8 skips 1 + 2 + 1 = 4. A wrong count here would misplace every later read.
  m_cursor.Skip(1 + iIndex % kRefShortTemplates + 1);  // the tax code and an amount, not used
  return bRegistered(n) ? 0 : 1;
}

// Sub-codes 0 and 1 cancel an item's discount and surcharge, 4 the item, 2 and 3 the subtotal's
// discount and surcharge, and 8 the whole voucher. Only 8 sets m_bCancelled, on which iReadVoucher
// leaves the body.
int CMfdVoucherReader::iSubCode() {
  const int iSubCode = m_cursor.bReadByte();
  switch (iSubCode) {
    case 0:
    case 1:
    case 4: {
      int n = m_v.iNextItem - 1;
      if (m_bGen3 && iReadItemReference(kCancelRefFirst, kCancelRefLast, n) != 0) return 1;
      if (!bRegistered(n)) return 1;
      if (iSubCode == 4) {
        const bool bLast = n == m_v.iNextItem - 1;
        // In generation 3 the totalizer's name is given only when the item is not the last one,
        // and the amount shown includes the discount.
        CancelItem(n, m_bGen3 && !bLast, m_bGen3);
        return 0;
      }
      if (m_bGen3) {
        // The adjustment-cancel template that must follow, read without effect.
        const int iNext = m_cursor.iNextTemplate();
        m_llReportAt = m_cursor.FileOffset(m_cursor.Cursor());
        if (iNext < kAdjustCancelFirst || iNext > kAdjustCancelLast) return 1;
        // Steps over the fields by template: 1937 has 1 + 1 + 1 = 3 bytes and 1942 has 8.
        m_cursor.Skip(1 + (iNext - (kAdjustCancelFirst - 1)) + 1);
      }
      if (iSubCode == 0) {
        CancelItemDiscount(n);
      } else {
        CancelItemSurcharge(n);
      }
      return 0;
    }
    case 2:
      CancelSubtotalDiscount();
      return 0;
    case 3:
      CancelSubtotalSurcharge();
      return 0;
    case 8:
      CancelVoucher();
      return 0;
    default:
      // Only the sub-code byte has been consumed, and reading goes on with the next template.
      return 0;  // a sub-code the voucher does not use
  }
}

// Reverses the discount half of AdjustItem. The amount is copied first because the slot's field is
// zeroed: a net of 900 with a discount of 100 returns to 1000, and the voucher's total and the
// totalizer gain the same 100.
void CMfdVoucherReader::CancelItemDiscount(int n) {
  stVoucherSlot& slot = m_p.m_aVoucherSlots[n];
  const int64_t d = slot.llItemDiscount;
  const int32_t iDay = m_p.m_iMovementDate;
  m_fan.MirrorNonFiscalItemDiscountCancel(iDay, iNumber(), kMfdVoucherBit, n, d);
  m_fan.XmlNonFiscalItemDiscountCancel(iDay, iNumber(), kMfdVoucherBit, n, d);
  AddDay(eMfdDayTotal::kNonFiscalDiscount, -static_cast<__int128>(d));
  m_p.Add(m_llTotal, d);
  MoveTotaliser(slot.iTotaliser, d);
  m_p.Add(slot.llNet, d);
  slot.llItemDiscount = 0;
  m_fan.CtpVoucherItemDiscount(iDay, iCrz(), 0, n);
}

void CMfdVoucherReader::CancelItemSurcharge(int n) {
  stVoucherSlot& slot = m_p.m_aVoucherSlots[n];
  const int64_t s = slot.llItemSurcharge;
  const int32_t iDay = m_p.m_iMovementDate;
  m_fan.MirrorNonFiscalItemSurchargeCancel(iDay, iNumber(), kMfdVoucherBit, n, s);
  m_fan.XmlNonFiscalItemSurchargeCancel(iDay, iNumber(), kMfdVoucherBit, n, s);
  m_p.Add(m_llTotal, -static_cast<__int128>(s));
  AddDay(eMfdDayTotal::kNonFiscalSurcharge, -static_cast<__int128>(s));
  // A cancelled surcharge also counts as a cancellation of the day, which a cancelled discount
  // does not.
  AddDay(eMfdDayTotal::kNonFiscalCancel, s);
  MoveTotaliser(slot.iTotaliser, -static_cast<__int128>(s));
  m_p.Add(slot.llNet, -static_cast<__int128>(s));
  slot.llItemSurcharge = 0;
  m_fan.CtpVoucherItemSurcharge(iDay, iCrz(), 0, n);
}

void CMfdVoucherReader::CancelSubtotalDiscount() {
  const int64_t d = m_v.llSubtotalDiscount;
  const int32_t iDay = m_p.m_iMovementDate;
  m_fan.MirrorSubtotalDiscountCancel(iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, d);
  m_fan.XmlSubtotalDiscountCancel(iCoo(), iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, d);
  // With the discount gone, the mark passes to the surcharge if one still stands, and otherwise is
  // empty again.
  if (m_cOrderMark == 'D') m_cOrderMark = m_v.llSubtotalSurcharge != 0 ? 'A' : 0;
  m_p.Add(m_llTotal, d);
  AddDay(eMfdDayTotal::kNonFiscalDiscount, -static_cast<__int128>(d));
  m_v.llSubtotalDiscount = 0;
  m_llDiscountPercent = 0;
  // Hands each item's share back to its net and its totalizer, then zeroes it so that iEnd does
  // not count it. Slots without an item hold zero shares since Start and change nothing.
  for (int i = 1; i < kMfdVoucherSharedSlots; ++i) {
    stVoucherSlot& slot = m_p.m_aVoucherSlots[i];
    m_p.Add(slot.llNet, slot.llSubtotalDiscountShare);
    MoveTotaliser(slot.iTotaliser, slot.llSubtotalDiscountShare);
    slot.llSubtotalDiscountShare = 0;
  }
}

// Mirrors CancelSubtotalDiscount with the signs turned, and in addition books the amount as a
// cancellation of the day.
void CMfdVoucherReader::CancelSubtotalSurcharge() {
  const int64_t s = m_v.llSubtotalSurcharge;
  const int32_t iDay = m_p.m_iMovementDate;
  m_fan.MirrorSubtotalSurchargeCancel(iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, s);
  m_fan.XmlSubtotalSurchargeCancel(iCoo(), iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, s);
  if (m_cOrderMark == 'A') m_cOrderMark = m_v.llSubtotalDiscount != 0 ? 'D' : 0;
  m_p.Add(m_llTotal, -static_cast<__int128>(s));
  AddDay(eMfdDayTotal::kNonFiscalSurcharge, -static_cast<__int128>(s));
  AddDay(eMfdDayTotal::kNonFiscalCancel, s);
  // Summed over the voucher, because the staged record reports cancelled surcharges separately
  // after the amount itself has been cleared.
  m_p.Add(m_llCancelledSurcharges, s);
  m_v.llSubtotalSurcharge = 0;
  m_llSurchargePercent = 0;
  for (int i = 1; i < kMfdVoucherSharedSlots; ++i) {
    stVoucherSlot& slot = m_p.m_aVoucherSlots[i];
    m_p.Add(slot.llNet, -static_cast<__int128>(slot.llSubtotalSurchargeShare));
    MoveTotaliser(slot.iTotaliser, -static_cast<__int128>(slot.llSubtotalSurchargeShare));
    slot.llSubtotalSurchargeShare = 0;
  }
}

// Takes one item out of the voucher. For an item of 1000 with a discount of 100, the total and the
// totalizer lose the net of 900, the day's cancellations gain 1000 and its discounts lose 100. The
// amount shown is 1000 with bWithDiscount and 900 without. bNamed adds the totalizer's name if the
// item has one.
void CMfdVoucherReader::CancelItem(int n, bool bNamed, bool bWithDiscount) {
  stVoucherSlot& slot = m_p.m_aVoucherSlots[n];
  // Copies, because the slot is zeroed before the method ends.
  const int64_t llNet = slot.llNet, d = slot.llItemDiscount, s = slot.llItemSurcharge;
  const int32_t iDay = m_p.m_iMovementDate;
  if (d != 0) {
    m_fan.MirrorNonFiscalItemDiscountCancel(iDay, iNumber(), kMfdVoucherBit, n, d);
    m_fan.XmlNonFiscalItemDiscountCancel(iDay, iNumber(), kMfdVoucherBit, n, d);
  }
  const stMfdNonFiscalTotaliser* pTotal = pTotaliser(slot.iTotaliser);
  const char* szName = bNamed && pTotal != nullptr ? pTotal->szName : "";
  const int64_t llShown = bWithDiscount ? m_p.llSaturated(static_cast<__int128>(llNet) + d) : llNet;
  m_fan.MirrorNonFiscalItemCancel(iDay, iNumber(), kMfdVoucherBit, n, szName, llShown);
  m_fan.XmlNonFiscalItemCancel(iDay, iNumber(), kMfdVoucherBit, n, szName, llShown);
  // The item and its own adjustments leave the day; its slot keeps nothing that a later
  // cancellation of the whole voucher could take back again.
  AddDay(eMfdDayTotal::kNonFiscalCancel, static_cast<__int128>(llNet) + d);
  AddDay(eMfdDayTotal::kNonFiscalDiscount, -static_cast<__int128>(d));
  AddDay(eMfdDayTotal::kNonFiscalSurcharge, -static_cast<__int128>(s));
  m_p.Add(m_llTotal, -static_cast<__int128>(llNet));
  MoveTotaliser(slot.iTotaliser, -static_cast<__int128>(llNet));
  slot.llNet = slot.llItemDiscount = slot.llItemSurcharge = 0;
  m_fan.CtpCancelVoucherItem(n);
}

int CMfdVoucherReader::iCancelByNumber(int iTemplate) {
  int n = m_cursor.bReadByte();
  // One byte reaches only 255, so this template continues from there: a byte of 1 is item 256, and
  // 45 is item 300.
  if (iTemplate == 1860) n += 255;
  if (!bRegistered(n)) return 1;
  CancelItem(n, true, false);
  return 0;
}

// Takes every item's net off its totalizer but leaves the slots and the payment list as they are,
// because iEnd still needs them to reverse the day totals and the payments. Items cancelled singly
// have a net of zero and move nothing.
void CMfdVoucherReader::CancelVoucher() {
  for (int n = 1; n < m_v.iNextItem; ++n) {
    MoveTotaliser(m_p.m_aVoucherSlots[n].iTotaliser, -static_cast<__int128>(m_p.m_aVoucherSlots[n].llNet));
  }
  m_bCancelled = true;
  m_fan.CtpCancelAllVoucherItems();
  m_fan.CtpCancelPayments();
}

}  // namespace norvane
