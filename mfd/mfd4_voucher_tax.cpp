// The breakdown of a Comprovante Não-Fiscal's subtotal discount or surcharge over its share
// slots and their non-fiscal totalizers. Ratios and shares are exact GMP integers on the scale
// of 10^15 with floor quotients; amounts leave them as 64-bit cents held at their limits.
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_apportionment.h"

namespace norvane {

namespace {

void AddAmounts(stMfd4VoucherShare& to, const stMfd4VoucherShare& from, CMfdParser4& parser) {
  auto add = [&](int64_t& llTo, int64_t llFrom) { llTo = parser.llSaturated(static_cast<__int128>(llTo) + llFrom); };
  add(to.llAmount, from.llAmount);
  add(to.llItemDiscount, from.llItemDiscount);
  add(to.llItemSurcharge, from.llItemSurcharge);
  add(to.llShareDiscount, from.llShareDiscount);
  add(to.llShareSurcharge, from.llShareSurcharge);
}

}  // namespace

void CMfdParser4::MergeVoucherShares() {
  stMfd4VoucherShare* aShare = m_voucher.aShare;
  for (int j = 2; j < kMfd4VoucherSlots; ++j) {
    stMfd4VoucherShare& slot = aShare[j];
    if (slot.bUsed == 0) continue;
    for (int k = 1; k < j; ++k) {
      stMfd4VoucherShare& first = aShare[k];
      if (first.bUsed == 0 || first.iTotalizer != slot.iTotalizer) continue;
      AddAmounts(first, slot, *this);
      slot = stMfd4VoucherShare{};
      break;
    }
  }
  for (int j = 2; j < kMfd4VoucherSlots; ++j) {
    stMfd4VoucherShare& gap = aShare[j];
    if (gap.bUsed != 0) continue;
    int k = j + 1;
    while (k < kMfd4VoucherSlots && aShare[k].bUsed == 0) ++k;
    if (k >= kMfd4VoucherSlots) break;
    gap.bUsed = 1;
    gap.iTotalizer = aShare[k].iTotalizer;
    AddAmounts(gap, aShare[k], *this);
    aShare[k] = stMfd4VoucherShare{};
  }
}

void CMfdParser4::ApportionVoucherTotals(int64_t llAmount, int64_t llBase, int iKind, int64_t llPercent) {
  if (iKind != kMfdApportionDiscount && iKind != kMfdApportionSurcharge) return;
  MergeVoucherShares();
  const mpz_class q = MfdApportionProportion(llAmount, llBase, llPercent);
  const bool bDiscount = iKind == kMfdApportionDiscount;
  auto book = [&](stMfd4VoucherShare& slot, __int128 s, bool bAddToShare) {
    const int64_t llShare = llSaturated(s);
    int64_t& llSlotShare = bDiscount ? slot.llShareDiscount : slot.llShareSurcharge;
    llSlotShare = bAddToShare ? llSaturated(static_cast<__int128>(llSlotShare) + llShare) : llShare;
    const __int128 llMove = bDiscount ? -static_cast<__int128>(llShare) : static_cast<__int128>(llShare);
    AddSaturated(slot.llAmount, llMove);
    // An item whose number named no totalizer moves none.
    if (slot.iTotalizer >= 0 && slot.iTotalizer < kMfd4NonFiscalTotalizers) {
      AddSaturated(m_accounts.aNonFiscal[slot.iTotalizer].llAmount, llMove);
    }
  };
  __int128 llLeft = llAmount;
  int64_t llLargest = 0;
  int iLargest = 0;  // slot 0 (totalizer 0) when no slot is positive
  for (int i = 1; i < kMfd4VoucherSharedSlots; ++i) {
    stMfd4VoucherShare& slot = m_voucher.aShare[i];
    if (slot.llAmount > llLargest) {
      llLargest = slot.llAmount;
      iLargest = i;
    }
    const __int128 s = MfdNarrow(MfdApportionShare(slot.llAmount, q));
    llLeft -= s;
    book(slot, s, false);
  }
  if (llLeft != 0) book(m_voucher.aShare[iLargest], llLeft, true);
}

}  // namespace norvane
