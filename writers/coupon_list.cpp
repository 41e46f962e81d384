/*
 * Stores coupons as entries numbered from 0 in the order added, the newest in a deque and older
 * ones packed into a working file once a limit is passed. A COO leads to its first entry through
 * an index, and entries sharing a COO are chained by sequence number. The changing methods find an
 * entry, edit it in place and then call Changed, which writes it out again if it has left memory.
 * Reading is a walk: iNextCoupon fixes the current coupon, and iNextItem and iNextPayment read
 * from it. The item and payment cursors are not reset by iNextCoupon, so iFirstItem and
 * iFirstPayment have to be called for each coupon.
 */
#include "writers/coupon_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "frame/library_log.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

// N comes from the field itself, so the cut follows the field's size; N - 1 leaves room for the
// terminator, so a four-byte unit field takes at most three characters.
template <size_t N>
void CopyIn(char (&szField)[N], const char* szText) {
  std::string_view sText = ArgumentText(szText, N - 1);
  SetSlot(szField, sText.empty() ? std::string_view("") : sText);  // a null text has no bytes to copy
}

// Both arrays share one N, so a caller's buffer of another size than the field does not compile.
template <size_t N>
void CopyOut(char (&szOut)[N], const char (&szField)[N]) {
  SetSlot(szOut, SlotText(szField));
}

// Replaces the stored adjustment without touching any net; the callers move the net themselves
// with MoveBy.
void SetAdjustment(stCouponAdjustment& adjustment, const char* szType, int64_t llValue,
                   int64_t llAmount) {
  CopyIn(adjustment.szType, szType);
  adjustment.llValue = llValue;
  adjustment.llAmount = llAmount;
}

int32_t iGetAdjustment(const stCouponAdjustment& adjustment, char (&szType)[kCouponAdjustmentTypeSize],
                       int64_t* pllValue, int64_t* pllAmount) {
  // An empty type is the mark of no adjustment, whatever the numbers hold; the caller's outputs
  // are then left as they were.
  if (adjustment.szType[0] == '\0') return 0;
  CopyOut(szType, adjustment.szType);
  if (pllValue != nullptr) *pllValue = adjustment.llValue;
  if (pllAmount != nullptr) *pllAmount = adjustment.llAmount;
  return 1;
}

// Item nets are thousandths; adjustments and cancelled values arrive in cents.
constexpr int64_t kThousandthsPerCent = 10;

// Amounts come from outside: a sum or product past 64 bits stops at the limit.
int64_t llSaturated(__int128 v) {
  if (v > INT64_MAX) return INT64_MAX;
  if (v < INT64_MIN) return INT64_MIN;
  return static_cast<int64_t>(v);
}

// Adds llAmount times llScale to a field, the sign of the scale giving the direction. A net of
// 5000 thousandths with a discount of 150 cents and scale -10 becomes 5000 - 1500 = 3500.
void MoveBy(int64_t& llField, int64_t llAmount, int64_t llScale) {
  // Both operands are widened before the multiplication, so neither the product nor the sum can
  // overflow before llSaturated limits the result.
  llField = llSaturated(static_cast<__int128>(llField) + static_cast<__int128>(llAmount) * llScale);
}

}  // namespace

CCouponList::CCouponList() = default;

CCouponList::~CCouponList() { FreeAll(); }

// Returns the list to its empty state for another run. The spill base and the resident limit are
// kept, so coupons added afterwards spill as before without a new SetSpill.
void CCouponList::FreeAll() {
  m_resident.clear();
  m_iFirstResident = 0;
  m_firstOfCoo.clear();
  // clear alone would keep the storage of the million-entry table, about 4 MB. An empty vector is
  // also how iFirstOfCoo and SetFirstOfCoo know that the table has not been set up.
  m_firstOfCoo.shrink_to_fit();
  m_firstOfOtherCoo.clear();
  m_spill.Close();
  m_bSpillBroken = m_bFailed = false;
  m_pRead.reset();
  m_iReadSeq = -1;
  // The current coupon lives either in m_resident or in m_pCurrentRead, and both are released
  // here, so the pointer must not outlive them.
  m_pCurrent = nullptr;
  m_pCurrentRead.reset();
  m_iCurrentSeq = -1;
  iCouponCount = 0;
  // Items and payments are numbered from 1 but coupon sequences from 0, so a walk reaches the
  // first coupon only after iFirstCoupon has set its cursor to 0.
  iCouponCursor = iPaymentCursor = iItemCursor = 1;
}

void CCouponList::SetSpill(const std::string& sHostBase, size_t nResident) {
  m_sSpillBase = sHostBase;
  // 0 stands for no spilling, so with a base given a limit of 0 is raised to 1 and the newest
  // coupon stays in memory. The limit is applied at the next iAddCoupon, which is where Spill is
  // called.
  m_nResident = sHostBase.empty() ? 0 : std::max<size_t>(nResident, 1);
}

// ---- Where the coupons are ----

int32_t CCouponList::iFirstOfCoo(int32_t iCoo) const {
  // COO 0 to 999999 index the table directly; negative and larger numbers go to the map.
  // SetFirstOfCoo must make the same split, or an entry would be stored in one place and sought in
  // the other.
  if (iCoo >= 0 && iCoo < kCooTable) {
    return m_firstOfCoo.empty() ? -1 : m_firstOfCoo[static_cast<size_t>(iCoo)];
  }
  auto it = m_firstOfOtherCoo.find(iCoo);
  return it == m_firstOfOtherCoo.end() ? -1 : it->second;
}

void CCouponList::SetFirstOfCoo(int32_t iCoo, int32_t iSeq) {
  if (iCoo >= 0 && iCoo < kCooTable) {
    // The table is allocated when first needed and filled with -1, because 0 is a valid sequence
    // number.
    if (m_firstOfCoo.empty()) m_firstOfCoo.assign(kCooTable, -1);
    m_firstOfCoo[static_cast<size_t>(iCoo)] = iSeq;
  } else {
    m_firstOfOtherCoo[iCoo] = iSeq;
  }
}

// Tries the cheapest source first: the deque, the walk's current coupon, the last one read back,
// then the working file. A sequence of -1, which iFirstOfCoo gives for an unknown COO, comes back
// as null, so callers need no check of their own.
CCouponList::stEntry* CCouponList::pEntry(int32_t iSeq) {
  if (iSeq < 0 || iSeq >= iCouponCount) return nullptr;
  // The deque holds consecutive sequences, so the slot is a subtraction: with 300 coupons and 256
  // resident, m_iFirstResident is 44 and sequence 50 lies in slot 6.
  if (iSeq >= m_iFirstResident) return m_resident[static_cast<size_t>(iSeq - m_iFirstResident)].get();
  // The walk's own copy is used rather than a second one, so a change made during the walk is seen
  // by it and two copies cannot drift apart.
  if (iSeq == m_iCurrentSeq && m_pCurrent != nullptr) return m_pCurrent;
  if (iSeq == m_iReadSeq && m_pRead != nullptr) return m_pRead.get();
  if (m_pRead == nullptr) m_pRead = std::make_unique<stEntry>();
  // bLoad overwrites the buffer and may fail halfway, so the old number is given up first;
  // otherwise a later look-up would take a half-filled entry for a good one.
  m_iReadSeq = -1;
  if (!bLoad(iSeq, *m_pRead)) return nullptr;
  m_iReadSeq = iSeq;
  return m_pRead.get();
}

void CCouponList::Changed(int32_t iSeq, stEntry* p) {
  // A resident entry was edited in place, so there is nothing to write.
  if (iSeq >= m_iFirstResident || p == nullptr) return;
  // On a failed write the change exists only in the copy in memory, which a later read back
  // replaces, so the whole list is marked failed.
  if (!m_spill.bWrite(iSeq, Pack(*p))) m_bFailed = true;
}

CCouponList::stEntry* CCouponList::pFirstOfCoo(int32_t iCoo) { return pEntry(iFirstOfCoo(iCoo)); }

// Follows the chain of the COO from its first coupon until one has the item number. The pointer
// returned points into that entry's items vector, so it must not be kept across a later read back
// or an added item.
stCouponItem* CCouponList::pItem(int32_t iCoo, int32_t iItem, int32_t* piSeq) {
  for (int32_t iSeq = iFirstOfCoo(iCoo); iSeq >= 0;) {
    stEntry* p = pEntry(iSeq);
    // The link to the next coupon is inside the entry that could not be read, so the search cannot
    // go on past it.
    if (p == nullptr) return nullptr;
    auto it = p->firstItem.find(iItem);
    if (it != p->firstItem.end()) {
      if (piSeq != nullptr) *piSeq = iSeq;
      return &p->items[it->second];
    }
    iSeq = p->iNextOfCoo;
  }
  return nullptr;
}

// A block: the entry's counts, then the coupon, its items and its payments as they lie in memory,
// the whole with its zero runs packed.
namespace {
// Stays unpacked at the front of the block, because bUnpack needs the sizes before it can expand
// the rest.
struct stBlockHead {
  uint32_t dwItems;
  uint32_t dwPayments;
  int32_t iNextOfCoo;
  uint32_t dwPacked;  // the unpacked size after the head
};
}  // namespace

// The coupon, items and payments hold only numbers and fixed character arrays, so their bytes can
// be stored as they are; a pointer or string member added to them would break this. firstItem is
// left out because bUnpack can rebuild it from the items.
std::string CCouponList::Pack(const stEntry& entry) const {
  std::string sRaw;
  sRaw.append(reinterpret_cast<const char*>(&entry.coupon), sizeof entry.coupon);
  sRaw.append(reinterpret_cast<const char*>(entry.items.data()), entry.items.size() * sizeof(stCouponItem));
  sRaw.append(reinterpret_cast<const char*>(entry.payments.data()),
              entry.payments.size() * sizeof(stCouponPayment));
  stBlockHead head{static_cast<uint32_t>(entry.items.size()), static_cast<uint32_t>(entry.payments.size()),
                   entry.iNextOfCoo, static_cast<uint32_t>(sRaw.size())};
  std::string sBlock(reinterpret_cast<const char*>(&head), sizeof head);
  sBlock += ZeroRunPack(sRaw);
  return sBlock;
}

bool CCouponList::bUnpack(const std::string& sBlock, stEntry& entry) const {
  stBlockHead head{};
  if (sBlock.size() < sizeof head) return false;
  std::memcpy(&head, sBlock.data(), sizeof head);
  // Computed in 64 bits, so large 32-bit counts cannot wrap round to a size that happens to match.
  const uint64_t qwRaw = sizeof(stCoupon) + uint64_t{head.dwItems} * sizeof(stCouponItem) +
                         uint64_t{head.dwPayments} * sizeof(stCouponPayment);
  std::string sRaw;
  // The counts must add up to the recorded size before anything is copied, since the copies below
  // take their lengths from those counts.
  if (qwRaw != head.dwPacked ||
      !bZeroRunUnpack(std::string_view(sBlock).substr(sizeof head), head.dwPacked, sRaw)) {
    return false;
  }
  const char* p = sRaw.data();
  std::memcpy(&entry.coupon, p, sizeof entry.coupon);
  p += sizeof entry.coupon;
  entry.items.resize(head.dwItems);
  std::memcpy(entry.items.data(), p, entry.items.size() * sizeof(stCouponItem));
  p += entry.items.size() * sizeof(stCouponItem);
  entry.payments.resize(head.dwPayments);
  std::memcpy(entry.payments.data(), p, entry.payments.size() * sizeof(stCouponPayment));
  entry.iNextOfCoo = head.iNextOfCoo;
  // The entry is a reused buffer that may still hold another coupon's index.
  entry.firstItem.clear();
  // try_emplace keeps the first index of a repeated number, as iAddItem does: items numbered 1, 2,
  // 2 give number 2 the index 1.
  for (size_t i = 0; i < entry.items.size(); ++i) entry.firstItem.try_emplace(entry.items[i].iItem, i);
  return true;
}

// Reads a block and unpacks it into entry. A failed read, a malformed block and a lack of memory
// all end alike: the list is marked failed until FreeAll, and entry may be partly overwritten.
bool CCouponList::bLoad(int32_t iSeq, stEntry& entry) {
  std::string sBlock;
  try {
    if (m_spill.bRead(iSeq, sBlock) && bUnpack(sBlock, entry)) return true;
  } catch (const std::bad_alloc&) {
  }
  m_bFailed = true;
  return false;
}

void CCouponList::Spill() {
  // After one failure no further attempt is made, so the message is logged once and the resident
  // coupons grow without limit from then on.
  if (m_nResident == 0 || m_bSpillBroken) return;
  // Usually one coupon leaves for each one added, but a limit lowered by SetSpill can make several
  // leave at once.
  while (m_resident.size() > m_nResident) {
    if (!m_spill.IsOpen() && !m_spill.bOpen(m_sSpillBase)) {
      m_bSpillBroken = true;
      LibraryLogf("Lista de cupons XML: sem arquivo de trabalho junto a %s; os cupons ficam na mem\xF3ria", m_sSpillBase.c_str());
      return;
    }
    // The block is written before the entry leaves the deque, so a failed write loses nothing.
    if (!m_spill.bWrite(m_iFirstResident, Pack(*m_resident.front()))) {
      // What was written stays readable; the rest stays in memory.
      m_bSpillBroken = true;
      LibraryLogf("Lista de cupons XML: o arquivo de trabalho junto a %s n\xE3o p\xF4" "de ser gravado; os cupons ficam na mem\xF3ria",
                  m_sSpillBase.c_str());
      return;
    }
    // The walk's current coupon stays where it is until the walk moves on.
    if (m_resident.front().get() == m_pCurrent) m_pCurrentRead = std::move(m_resident.front());
    m_resident.pop_front();
    // Goes together with the pop: the front of the deque must be sequence m_iFirstResident, or
    // pEntry would return the wrong coupon.
    ++m_iFirstResident;
  }
}

// Appends a coupon and makes it findable by its COO. Whatever can fail for want of memory while
// storing and indexing it comes before the count is raised, so the 0 answer leaves the list as it
// was.
int32_t CCouponList::iAddCoupon(uint8_t bCancelled, const char* szIssueDateTime, int32_t iCcf,
                                int32_t iCoo, const char* szMovementDate, const char* szStore,
                                const char* szEcf) {
  const int32_t iSeq = iCouponCount;
  // Taken before the index changes, since it decides between a new index entry and a link at the
  // end of an existing chain.
  const bool bFirst = iFirstOfCoo(iCoo) < 0;
  try {
    auto pNew = std::make_unique<stEntry>();
    stCoupon& coupon = pNew->coupon;
    // Zeroes padding and unused field tails too, which gives ZeroRunPack long runs to shorten; it
    // also makes every field not set below empty or 0.
    std::memset(&coupon, 0, sizeof coupon);
    coupon.iSequence = iCouponCount;
    coupon.bCancelled = bCancelled;
    CopyIn(coupon.szIssueDateTime, szIssueDateTime);
    coupon.iCcf = iCcf;
    coupon.iCoo = iCoo;
    CopyIn(coupon.szMovementDate, szMovementDate);
    CopyIn(coupon.szStore, szStore);
    CopyIn(coupon.szEcf, szEcf);
    // Allocating the table before the push means a failure here has nothing to undo; after it,
    // only the map for other COOs can still run out of memory.
    if (m_firstOfCoo.empty() && iCoo >= 0 && iCoo < kCooTable) m_firstOfCoo.assign(kCooTable, -1);
    m_resident.push_back(std::move(pNew));
    if (bFirst) {
      try {
        SetFirstOfCoo(iCoo, iSeq);
      } catch (const std::bad_alloc&) {
        // Takes the coupon out again, as it would otherwise sit in the deque uncounted and shift
        // the slot of the next one.
        m_resident.pop_back();
        throw;
      }
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  ++iCouponCount;
  // A COO seen again (the counter turned over): the coupon joins the end of its chain.
  for (int32_t iLast = bFirst ? -1 : iFirstOfCoo(iCoo); iLast >= 0;) {
    stEntry* p = pEntry(iLast);
    // The new coupon then stays unlinked: the walk still reaches it by sequence, but look-ups by
    // COO do not.
    if (p == nullptr) break;
    // The last of a chain has -1. If sequences 3 and 40 share a COO and 90 is added, the loop
    // passes 3, stops at 40 and links it to 90.
    if (p->iNextOfCoo < 0) {
      p->iNextOfCoo = iSeq;
      Changed(iLast, p);
      break;
    }
    iLast = p->iNextOfCoo;
  }
  // Done after linking, so an entry that leaves memory now takes its link with it.
  Spill();
  return 1;
}

int32_t CCouponList::iSetCompany(int32_t iCoo, const char* szCompanyName, const char* szAddress,
                                 const char* szCnpj, const char* szIe, const char* szIm) {
  const int32_t iSeq = iFirstOfCoo(iCoo);
  // The local variable hides the method of the same name, hence the explicit this.
  stEntry* pEntry = this->pEntry(iSeq);
  if (pEntry == nullptr) return 0;
  stCoupon& coupon = pEntry->coupon;
  CopyIn(coupon.szCompanyName, szCompanyName);
  CopyIn(coupon.szAddress, szAddress);
  CopyIn(coupon.szCnpj, szCnpj);
  CopyIn(coupon.szIe, szIe);
  CopyIn(coupon.szIm, szIm);
  Changed(iSeq, pEntry);
  return 1;
}

int32_t CCouponList::iAddItem(int32_t iCoo, uint8_t bCancelled, int32_t iItem, const char* szCode,
                              const char* szDescription, int64_t llQuantity, const char* szUnit,
                              const char* szUnitPrice, const char* szTaxCode, int64_t llTotal,
                              int64_t llNet) {
  const int32_t iSeq = iFirstOfCoo(iCoo);
  stEntry* pEntry = this->pEntry(iSeq);
  if (pEntry == nullptr) return 0;
  stCouponItem item;
  std::memset(&item, 0, sizeof item);
  item.bCancelled = bCancelled;
  item.iItem = iItem;
  CopyIn(item.szCode, szCode);
  CopyIn(item.szDescription, szDescription);
  item.llQuantity = llQuantity;
  CopyIn(item.szUnit, szUnit);
  CopyIn(item.szUnitPrice, szUnitPrice);
  CopyIn(item.szTaxCode, szTaxCode);
  item.llTotal = llTotal;
  item.llNet = llNet;
  try {
    pEntry->items.push_back(item);
    try {
      // A repeated item number is kept in items but not indexed, so look-ups and the item walk
      // keep giving the first one.
      pEntry->firstItem.try_emplace(iItem, pEntry->items.size() - 1);
    } catch (const std::bad_alloc&) {
      // Keeps the vector and its index in step when the index cannot grow.
      pEntry->items.pop_back();
      throw;
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  Changed(iSeq, pEntry);
  return 1;
}

int32_t CCouponList::iSetItemSurcharge(int32_t iCoo, int32_t iItem, const char* szType, int64_t llValue,
                                       int64_t llAmount) {
  int32_t iSeq = -1;
  stCouponItem* p = pItem(iCoo, iItem, &iSeq);
  if (p == nullptr) return 0;
  SetAdjustment(p->stSurcharge, szType, llValue, llAmount);
  // Cents become thousandths: a surcharge of 250 raises the net by 2500.
  MoveBy(p->llNet, llAmount, kThousandthsPerCent);
  // pItem has just found this coupon and nothing was loaded since, so pEntry returns the same
  // object, with the change in it, and not a fresh copy from the file. The other item methods rely
  // on this too.
  Changed(iSeq, pEntry(iSeq));
  return 1;
}

int32_t CCouponList::iSetItemDiscount(int32_t iCoo, int32_t iItem, const char* szType, int64_t llValue,
                                      int64_t llAmount) {
  int32_t iSeq = -1;
  stCouponItem* p = pItem(iCoo, iItem, &iSeq);
  if (p == nullptr) return 0;
  SetAdjustment(p->stDiscount, szType, llValue, llAmount);
  MoveBy(p->llNet, llAmount, -kThousandthsPerCent);
  Changed(iSeq, pEntry(iSeq));
  return 1;
}

int32_t CCouponList::iSetSubtotal(int32_t iCoo, int64_t llGross, int64_t llNet) {
  for (int32_t iSeq = iFirstOfCoo(iCoo); iSeq >= 0;) {
    stEntry* pEntry = this->pEntry(iSeq);
    if (pEntry == nullptr) return 0;
    stCoupon& coupon = pEntry->coupon;
    // A net other than 0 means the coupon already has its subtotal, so the record belongs to a
    // later one of the same COO. With sequences 3 and 40 sharing a COO, a first net of 10000 goes
    // to 3 and the next subtotal to 40.
    if (coupon.llNetSubtotal != 0) {
      iSeq = pEntry->iNextOfCoo;
      continue;
    }
    // Subtotal adjustments and change have to be set after the subtotal: set earlier they are
    // wiped here, and an adjustment that moved the net off 0 makes the coupon be passed over
    // above.
    std::memset(&coupon.stSubtotalDiscount, 0, sizeof coupon.stSubtotalDiscount);
    std::memset(&coupon.stSubtotalSurcharge, 0, sizeof coupon.stSubtotalSurcharge);
    coupon.llGrossSubtotal = llGross;
    coupon.llNetSubtotal = llNet;
    coupon.llChange = 0;
    Changed(iSeq, pEntry);
    return 1;
  }
  return 0;
}

int32_t CCouponList::iSetChange(int32_t iCoo, int64_t llChange) {
  const int32_t iSeq = iFirstOfCoo(iCoo);
  stEntry* pEntry = this->pEntry(iSeq);
  if (pEntry == nullptr) return 0;
  pEntry->coupon.llChange = llChange;
  Changed(iSeq, pEntry);
  return 1;
}

int32_t CCouponList::iSetSubtotalSurcharge(int32_t iCoo, const char* szType, int64_t llValue,
                                           int64_t llAmount) {
  const int32_t iSeq = iFirstOfCoo(iCoo);
  stEntry* pEntry = this->pEntry(iSeq);
  if (pEntry == nullptr) return 0;
  SetAdjustment(pEntry->coupon.stSubtotalSurcharge, szType, llValue, llAmount);
  // Scale 1, because subtotal and adjustment are both in cents: 10000 with a surcharge of 500
  // gives 10500.
  MoveBy(pEntry->coupon.llNetSubtotal, llAmount, 1);
  Changed(iSeq, pEntry);
  return 1;
}

int32_t CCouponList::iSetSubtotalDiscount(int32_t iCoo, const char* szType, int64_t llValue,
                                          int64_t llAmount) {
  const int32_t iSeq = iFirstOfCoo(iCoo);
  stEntry* pEntry = this->pEntry(iSeq);
  if (pEntry == nullptr) return 0;
  SetAdjustment(pEntry->coupon.stSubtotalDiscount, szType, llValue, llAmount);
  MoveBy(pEntry->coupon.llNetSubtotal, llAmount, -1);
  Changed(iSeq, pEntry);
  return 1;
}

int32_t CCouponList::iAddPayment(int32_t iCoo, const char* szDescription, int64_t llValue) {
  const int32_t iSeq = iFirstOfCoo(iCoo);
  stEntry* pEntry = this->pEntry(iSeq);
  if (pEntry == nullptr) return 0;
  stCouponPayment payment;
  std::memset(&payment, 0, sizeof payment);
  // Payments are appended and not removed singly, so number n lies at index n - 1, which
  // iNextPayment and iGetPayment count on.
  payment.iNumber = static_cast<int32_t>(pEntry->payments.size()) + 1;
  CopyIn(payment.szDescription, szDescription);
  payment.llValue = llValue;
  try {
    pEntry->payments.push_back(payment);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  Changed(iSeq, pEntry);
  return 1;
}

int32_t CCouponList::iSetPromoLines(int32_t iCoo, const char* const (&aszLines)[kCouponPromoLines]) {
  const int32_t iSeq = iFirstOfCoo(iCoo);
  stEntry* pEntry = this->pEntry(iSeq);
  if (pEntry == nullptr) return 0;
  // Replaces all the lines at once; a null pointer in the array empties its line.
  for (size_t i = 0; i < kCouponPromoLines; ++i) CopyIn(pEntry->coupon.aszPromoLines[i], aszLines[i]);
  Changed(iSeq, pEntry);
  return 1;
}

// Sets the mark only; quantity, total and net keep their values.
int32_t CCouponList::iCancelItem(int32_t iCoo, int32_t iItem) {
  int32_t iSeq = -1;
  stCouponItem* p = pItem(iCoo, iItem, &iSeq);
  if (p == nullptr) return 0;
  p->bCancelled = 1;
  Changed(iSeq, pEntry(iSeq));
  return 1;
}

int32_t CCouponList::iCancelItemPart(int32_t iCoo, int32_t iItem, int64_t llCancelQuantity,
                                     int64_t llCancelAmount) {
  int32_t iSeq = -1;
  stCouponItem* p = pItem(iCoo, iItem, &iSeq);
  if (p == nullptr) return 0;
  p->bCancelled = 1;
  // The quantity is not scaled, so the cancelled part must come in thousandths like the item's
  // own: 3000 less 1000 leaves 2000. The amount below is in cents, so 500 takes 5000 off the net.
  MoveBy(p->llQuantity, llCancelQuantity, -1);
  MoveBy(p->llNet, llCancelAmount, -kThousandthsPerCent);
  Changed(iSeq, pEntry(iSeq));
  return 1;
}

int32_t CCouponList::iCancelItemSurcharge(int32_t iCoo, int32_t iItem, int64_t llAmount) {
  int32_t iSeq = -1;
  stCouponItem* p = pItem(iCoo, iItem, &iSeq);
  if (p == nullptr) return 0;
  // The amount to take back is the caller's, not the stored one, so the net returns to its earlier
  // value only if both are the same.
  MoveBy(p->llNet, llAmount, -kThousandthsPerCent);
  std::memset(&p->stSurcharge, 0, sizeof p->stSurcharge);
  Changed(iSeq, pEntry(iSeq));
  return 1;
}

int32_t CCouponList::iCancelItemDiscount(int32_t iCoo, int32_t iItem, int64_t llAmount) {
  int32_t iSeq = -1;
  stCouponItem* p = pItem(iCoo, iItem, &iSeq);
  if (p == nullptr) return 0;
  MoveBy(p->llNet, llAmount, kThousandthsPerCent);
  // With the type emptied, iGetItemDiscount answers 0 for this item from now on.
  std::memset(&p->stDiscount, 0, sizeof p->stDiscount);
  Changed(iSeq, pEntry(iSeq));
  return 1;
}

int32_t CCouponList::iCancelCoupon(int32_t iCoo) {
  for (int32_t iSeq = iFirstOfCoo(iCoo); iSeq >= 0;) {
    stEntry* pEntry = this->pEntry(iSeq);
    if (pEntry == nullptr) break;
    pEntry->coupon.bCancelled = 1;
    Changed(iSeq, pEntry);
    // Read before the next pEntry call, which may load another coupon into the same buffer.
    iSeq = pEntry->iNextOfCoo;
  }
  return 0;
}

int32_t CCouponList::iCancelSubtotalSurcharge(int32_t iCoo, int64_t llAmount) {
  const int32_t iSeq = iFirstOfCoo(iCoo);
  stEntry* pEntry = this->pEntry(iSeq);
  if (pEntry == nullptr) return 0;
  std::memset(&pEntry->coupon.stSubtotalSurcharge, 0, sizeof pEntry->coupon.stSubtotalSurcharge);
  MoveBy(pEntry->coupon.llNetSubtotal, llAmount, -1);
  Changed(iSeq, pEntry);
  return 1;
}

int32_t CCouponList::iCancelSubtotalDiscount(int32_t iCoo, int64_t llAmount) {
  const int32_t iSeq = iFirstOfCoo(iCoo);
  stEntry* pEntry = this->pEntry(iSeq);
  if (pEntry == nullptr) return 0;
  std::memset(&pEntry->coupon.stSubtotalDiscount, 0, sizeof pEntry->coupon.stSubtotalDiscount);
  MoveBy(pEntry->coupon.llNetSubtotal, llAmount, 1);
  Changed(iSeq, pEntry);
  return 1;
}

// ---- Reading ----

int32_t CCouponList::iFirstCoupon() {
  // Rewinds the cursor only; the current coupon stays what it was until iNextCoupon succeeds.
  if (iCouponCount == 0) return 0;
  iCouponCursor = 0;
  return 1;
}

int32_t CCouponList::iNextCoupon(int32_t* piCoo, uint8_t* pbCancelled,
                                 char (&szIssueDateTime)[kCouponDateTimeSize], int32_t* piCcf,
                                 char (&szMovementDate)[kCouponDateSize], char (&szStore)[kCouponStoreSize],
                                 char (&szEcf)[kCouponEcfSize]) {
  if (iCouponCursor < 0 || iCouponCursor >= iCouponCount) return 0;
  const int32_t iSeq = iCouponCursor;
  stEntry* pEntry = nullptr;
  if (iSeq >= m_iFirstResident) {
    pEntry = m_resident[static_cast<size_t>(iSeq - m_iFirstResident)].get();
  } else {
    // Read back into a copy of its own, which the look-ups of the walk leave in place.
    if (m_pCurrentRead == nullptr) m_pCurrentRead = std::make_unique<stEntry>();
    // The look-up buffer may hold this same coupon. It is dropped because changes now go to the
    // walk's copy, and the old one would be found out of date once the walk moves on.
    if (m_iReadSeq == iSeq) m_iReadSeq = -1;
    // The old current coupon may be the very buffer about to be overwritten; with the pointer
    // cleared, a failed load makes the item and payment walks answer 0.
    m_pCurrent = nullptr;
    m_iCurrentSeq = -1;
    if (!bLoad(iSeq, *m_pCurrentRead)) return 0;
    pEntry = m_pCurrentRead.get();
  }
  const stCoupon& coupon = pEntry->coupon;
  if (piCoo != nullptr) *piCoo = coupon.iCoo;
  if (pbCancelled != nullptr) *pbCancelled = coupon.bCancelled;
  CopyOut(szIssueDateTime, coupon.szIssueDateTime);
  if (piCcf != nullptr) *piCcf = coupon.iCcf;
  CopyOut(szMovementDate, coupon.szMovementDate);
  CopyOut(szStore, coupon.szStore);
  CopyOut(szEcf, coupon.szEcf);
  m_pCurrent = pEntry;
  m_iCurrentSeq = iSeq;
  // Moves only after success, so a coupon that cannot be read stops the walk there; bFailed tells
  // that from the ordinary end.
  ++iCouponCursor;
  return 1;
}

int32_t CCouponList::iGetCompany(int32_t iCoo, char (&szCompanyName)[kCouponCompanySize],
                                 char (&szAddress)[kCouponCompanySize], char (&szCnpj)[kCouponRegistrationSize],
                                 char (&szIe)[kCouponRegistrationSize], char (&szIm)[kCouponRegistrationSize]) {
  stEntry* pEntry = pFirstOfCoo(iCoo);
  if (pEntry == nullptr) return 0;
  const stCoupon& coupon = pEntry->coupon;
  CopyOut(szCompanyName, coupon.szCompanyName);
  CopyOut(szAddress, coupon.szAddress);
  CopyOut(szCnpj, coupon.szCnpj);
  CopyOut(szIe, coupon.szIe);
  CopyOut(szIm, coupon.szIm);
  return 1;
}

int32_t CCouponList::iFirstItem() {
  if (iCouponCount == 0) return 0;
  iItemCursor = 1;
  return 1;
}

int32_t CCouponList::iNextItem(int32_t* piCoo, int32_t* piItem, uint8_t* pbCancelled,
                               char (&szCode)[kCouponItemCodeSize],
                               char (&szDescription)[kCouponItemDescriptionSize], int64_t* pllQuantity,
                               char (&szUnit)[kCouponUnitSize], char (&szUnitPrice)[kCouponUnitPriceSize],
                               char (&szTaxCode)[kCouponTaxCodeSize], int64_t* pllTotal, int64_t* pllNet) {
  // The cursor is 64 bits wide and is checked before the cast below, so after item INT32_MAX the
  // walk ends and does not wrap.
  if (m_pCurrent == nullptr || iItemCursor > INT32_MAX) return 0;
  // Looks up by number, not position: items added as 2, 1, 4 come out as 1, 2, and the walk ends
  // at the missing 3.
  auto it = m_pCurrent->firstItem.find(static_cast<int32_t>(iItemCursor));
  if (it == m_pCurrent->firstItem.end()) return 0;
  const stCouponItem& item = m_pCurrent->items[it->second];
  if (piCoo != nullptr) *piCoo = m_pCurrent->coupon.iCoo;
  if (piItem != nullptr) *piItem = item.iItem;
  if (pbCancelled != nullptr) *pbCancelled = item.bCancelled;
  CopyOut(szCode, item.szCode);
  CopyOut(szDescription, item.szDescription);
  if (pllQuantity != nullptr) *pllQuantity = item.llQuantity;
  CopyOut(szUnit, item.szUnit);
  CopyOut(szUnitPrice, item.szUnitPrice);
  CopyOut(szTaxCode, item.szTaxCode);
  if (pllTotal != nullptr) *pllTotal = item.llTotal;
  if (pllNet != nullptr) *pllNet = item.llNet;
  ++iItemCursor;
  return 1;
}

int32_t CCouponList::iGetItemSurcharge(int32_t iCoo, int32_t iItem, char (&szType)[kCouponAdjustmentTypeSize],
                                       int64_t* pllValue, int64_t* pllAmount) {
  stCouponItem* p = pItem(iCoo, iItem);
  return p == nullptr ? 0 : iGetAdjustment(p->stSurcharge, szType, pllValue, pllAmount);
}

int32_t CCouponList::iGetItemDiscount(int32_t iCoo, int32_t iItem, char (&szType)[kCouponAdjustmentTypeSize],
                                      int64_t* pllValue, int64_t* pllAmount) {
  stCouponItem* p = pItem(iCoo, iItem);
  return p == nullptr ? 0 : iGetAdjustment(p->stDiscount, szType, pllValue, pllAmount);
}

// Answers 1 whenever the coupon exists, so one without a subtotal yet gives zeros and not a 0
// answer.
int32_t CCouponList::iGetSubtotal(int32_t iCoo, int64_t* pllGross, int64_t* pllNet) {
  stEntry* pEntry = pFirstOfCoo(iCoo);
  if (pEntry == nullptr) return 0;
  if (pllGross != nullptr) *pllGross = pEntry->coupon.llGrossSubtotal;
  if (pllNet != nullptr) *pllNet = pEntry->coupon.llNetSubtotal;
  return 1;
}

int32_t CCouponList::iGetChange(int32_t iCoo, int64_t* pllChange) {
  stEntry* pEntry = pFirstOfCoo(iCoo);
  if (pEntry == nullptr) return 0;
  if (pllChange != nullptr) *pllChange = pEntry->coupon.llChange;
  return 1;
}

int32_t CCouponList::iGetSubtotalSurcharge(int32_t iCoo, char (&szType)[kCouponAdjustmentTypeSize],
                                           int64_t* pllValue, int64_t* pllAmount) {
  stEntry* pEntry = pFirstOfCoo(iCoo);
  return pEntry == nullptr ? 0 : iGetAdjustment(pEntry->coupon.stSubtotalSurcharge, szType, pllValue, pllAmount);
}

int32_t CCouponList::iGetSubtotalDiscount(int32_t iCoo, char (&szType)[kCouponAdjustmentTypeSize],
                                          int64_t* pllValue, int64_t* pllAmount) {
  stEntry* pEntry = pFirstOfCoo(iCoo);
  return pEntry == nullptr ? 0 : iGetAdjustment(pEntry->coupon.stSubtotalDiscount, szType, pllValue, pllAmount);
}

int32_t CCouponList::iFirstPayment() {
  if (iCouponCount == 0) return 0;
  iPaymentCursor = 1;
  return 1;
}

int32_t CCouponList::iNextPayment(char (&szDescription)[kCouponPaymentSize], int64_t* pllValue) {
  // Checked before 1 is subtracted, as a cursor below 1 would turn into a huge unsigned index.
  if (m_pCurrent == nullptr || iPaymentCursor < 1) return 0;
  size_t nIndex = static_cast<size_t>(iPaymentCursor) - 1;
  if (nIndex >= m_pCurrent->payments.size()) return 0;
  const stCouponPayment& payment = m_pCurrent->payments[nIndex];
  CopyOut(szDescription, payment.szDescription);
  if (pllValue != nullptr) *pllValue = payment.llValue;
  ++iPaymentCursor;
  return 1;
}

int32_t CCouponList::iGetPromoLines(int32_t iCoo, CouponPromoLines& aszLines) {
  for (int32_t iSeq = iFirstOfCoo(iCoo); iSeq >= 0;) {
    stEntry* pEntry = this->pEntry(iSeq);
    if (pEntry == nullptr) return 0;
    // Advanced before the test so that continue goes on to the next coupon; the entry stays valid
    // because nothing is loaded until the loop comes round.
    iSeq = pEntry->iNextOfCoo;
    const CouponPromoLines& lines = pEntry->coupon.aszPromoLines;
    bool bAny = false;
    for (const auto& szLine : lines) bAny = bAny || szLine[0] != '\0';
    // Coupons with no text in any line are passed over, so lines attached to a later coupon of the
    // COO are still found.
    if (!bAny) continue;
    for (size_t i = 0; i < kCouponPromoLines; ++i) CopyOut(aszLines[i], lines[i]);
    return 1;
  }
  return 0;
}

int32_t CCouponList::iGetCoupon(int32_t iCoo, uint8_t* pbCancelled, char (&szIssueDateTime)[kCouponDateTimeSize],
                                int32_t* piCcf, char (&szMovementDate)[kCouponDateSize],
                                char (&szStore)[kCouponStoreSize], char (&szEcf)[kCouponEcfSize]) {
  stEntry* pEntry = pFirstOfCoo(iCoo);
  if (pEntry == nullptr) return 0;
  const stCoupon& coupon = pEntry->coupon;
  if (pbCancelled != nullptr) *pbCancelled = coupon.bCancelled;
  CopyOut(szIssueDateTime, coupon.szIssueDateTime);
  if (piCcf != nullptr) *piCcf = coupon.iCcf;
  CopyOut(szMovementDate, coupon.szMovementDate);
  CopyOut(szStore, coupon.szStore);
  CopyOut(szEcf, coupon.szEcf);
  return 1;
}

int32_t CCouponList::iGetItem(int32_t iCoo, int32_t iItem, uint8_t* pbCancelled,
                              char (&szCode)[kCouponItemCodeSize],
                              char (&szDescription)[kCouponItemDescriptionSize], char (&szUnit)[kCouponUnitSize],
                              char (&szUnitPrice)[kCouponUnitPriceSize], char (&szTaxCode)[kCouponTaxCodeSize]) {
  stCouponItem* p = pItem(iCoo, iItem);
  if (p == nullptr) return 0;
  if (pbCancelled != nullptr) *pbCancelled = p->bCancelled;
  CopyOut(szCode, p->szCode);
  CopyOut(szDescription, p->szDescription);
  CopyOut(szUnit, p->szUnit);
  CopyOut(szUnitPrice, p->szUnitPrice);
  CopyOut(szTaxCode, p->szTaxCode);
  return 1;
}

int32_t CCouponList::iGetPayment(int32_t iCoo, int32_t iNumber, char (&szDescription)[kCouponPaymentSize]) {
  stEntry* pEntry = pFirstOfCoo(iCoo);
  // A number below 1 is refused before the subtraction, which on an unsigned size would wrap.
  if (pEntry == nullptr || iNumber < 1) return 0;
  size_t nIndex = static_cast<size_t>(iNumber) - 1;
  if (nIndex >= pEntry->payments.size()) return 0;
  CopyOut(szDescription, pEntry->payments[nIndex].szDescription);
  return 1;
}

}  // namespace norvane
