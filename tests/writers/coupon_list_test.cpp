/*
 * Feeds CCouponList with coupons and the records that amend them by COO, then compares what comes
 * back with the expected document. AddCoupon and AddItem fill the list; Walk and Document read it
 * through the list's own cursor, where iNextCoupon selects a coupon and iNextItem and
 * iNextPayment, which take no COO, work on that one. The early tests fix the rules of numbering,
 * adjustment and repeated COOs. The last ones send one long run both to a list held in memory and
 * to lists with a limit on resident coupons, and expect the same text from each.
 */
#include "writers/coupon_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "writers/writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

struct stWalkedItem {
  int32_t iItem;
  bool bCancelled;
  std::string sDescription;
  int64_t llQuantity;
  int64_t llTotal;
  // In thousandths, while adjustment amounts arrive in hundredths, so an amount of 150 moves the
  // net by 1500.
  int64_t llNet;
};

struct stWalkedCoupon {
  int32_t iCoo;
  bool bCancelled;
  std::string sIssue;
  std::vector<stWalkedItem> items;
  std::vector<std::pair<std::string, int64_t>> payments;
};

// The finish's walk: coupons in order, each with its items and payments.
std::vector<stWalkedCoupon> Walk(CCouponList& list) {
  std::vector<stWalkedCoupon> coupons;
  // iFirstCoupon tells an empty list from a filled one and also puts the cursor at the start, so a
  // test can change the list, call Walk again and see the coupons from the first one.
  if (!list.iFirstCoupon()) return coupons;
  // One object serves the whole walk and is copied into the result at the end of each turn. Both
  // vectors are cleared for that reason; otherwise the second coupon would also list the items and
  // payments of the first.
  stWalkedCoupon coupon{};
  uint8_t bCancelled = 0;
  char szIssue[kCouponDateTimeSize], szDate[kCouponDateSize], szStore[kCouponStoreSize], szEcf[kCouponEcfSize];
  int32_t iCcf = 0;
  while (list.iNextCoupon(&coupon.iCoo, &bCancelled, szIssue, &iCcf, szDate, szStore, szEcf)) {
    // The item loop below reuses bCancelled for its own flag, so the coupon's value has to be
    // saved before that loop starts.
    coupon.bCancelled = bCancelled != 0;
    coupon.sIssue = szIssue;
    coupon.items.clear();
    coupon.payments.clear();
    // The answer 1 is expected even for a coupon without items. Emptiness shows only in the first
    // iNextItem, which ends the loop at once; payments follow the same pattern.
    EXPECT_EQ(list.iFirstItem(), 1);
    int32_t iCoo = 0;
    stWalkedItem item{};
    char szCode[kCouponItemCodeSize], szDescription[kCouponItemDescriptionSize], szUnit[kCouponUnitSize],
        szPrice[kCouponUnitPriceSize], szTax[kCouponTaxCodeSize];
    while (list.iNextItem(&iCoo, &item.iItem, &bCancelled, szCode, szDescription, &item.llQuantity, szUnit,
                          szPrice, szTax, &item.llTotal, &item.llNet)) {
      EXPECT_EQ(iCoo, coupon.iCoo);
      item.bCancelled = bCancelled != 0;
      item.sDescription = szDescription;
      coupon.items.push_back(item);
    }
    EXPECT_EQ(list.iFirstPayment(), 1);
    char szMeans[kCouponPaymentSize];
    int64_t llValue = 0;
    while (list.iNextPayment(szMeans, &llValue)) coupon.payments.emplace_back(szMeans, llValue);
    coupons.push_back(coupon);
  }
  return coupons;
}

// The third argument is 45 below the COO, so COO 100 passes 55 and the two numbers differ. A
// failing ASSERT leaves only this helper, and the calling test goes on.
void AddCoupon(CCouponList& list, int32_t iCoo, const char* szIssue = "31/01/2024 09:05:00") {
  ASSERT_EQ(list.iAddCoupon(0, szIssue, iCoo - 45, iCoo, "31/01/2024", "0001", "001"), 1);
}

void AddItem(CCouponList& list, int32_t iCoo, int32_t iItem, const char* szDescription = "ITEM",
             int64_t llTotal = 3500) {
  list.iAddItem(iCoo, 0, iItem, "789", szDescription, 1000, "UN", "3,500", "01T1800", llTotal, llTotal);
}

TEST(CouponList, EmptyListAnswersZeroToEveryOperation) {
  CCouponList list;
  char szType[kCouponAdjustmentTypeSize];
  char szText[kCouponPaymentSize];
  CouponPromoLines lines;
  int64_t ll = 0;
  const char* const aszLines[kCouponPromoLines] = {"A"};
  EXPECT_EQ(list.iFirstCoupon(), 0);
  EXPECT_EQ(list.iFirstItem(), 0);
  EXPECT_EQ(list.iFirstPayment(), 0);
  EXPECT_EQ(list.iSetCompany(1, "X", "Y", "1", "2", "3"), 0);
  EXPECT_EQ(list.iSetSubtotal(1, 100, 100), 0);
  EXPECT_EQ(list.iSetChange(1, 5), 0);
  EXPECT_EQ(list.iAddPayment(1, "DINHEIRO", 100), 0);
  EXPECT_EQ(list.iSetPromoLines(1, aszLines), 0);
  EXPECT_EQ(list.iCancelItem(1, 1), 0);
  EXPECT_EQ(list.iGetItemDiscount(1, 1, szType, &ll, &ll), 0);
  EXPECT_EQ(list.iGetSubtotal(1, &ll, &ll), 0);
  EXPECT_EQ(list.iNextPayment(szText, &ll), 0);
  EXPECT_EQ(list.iGetPromoLines(1, lines), 0);
  EXPECT_EQ(list.iCount(), 0);
}

// Two orders meet here: coupons come back as they were added, 101 before 100, while items come
// back by number. The missing 3 ends the item walk, so item 4 is not given.
TEST(CouponList, WalksCouponsInOrderAndItemsAndPaymentsByNumberToTheFirstGap) {
  CCouponList list;
  AddCoupon(list, 101);
  AddCoupon(list, 100, "31/01/2024 09:10:00V");
  // Added out of order, and 3 missing: the walk gives 1 and 2.
  AddItem(list, 101, 2, "SECOND");
  AddItem(list, 101, 1, "FIRST");
  AddItem(list, 101, 4, "FOURTH");
  AddItem(list, 101, 1, "FIRST AGAIN");  // a repeated number: the first one is walked
  EXPECT_EQ(list.iAddItem(999, 0, 1, "", "NOWHERE", 0, "", "", "", 0, 0), 0);
  list.iAddPayment(101, "DINHEIRO", 2000);
  list.iAddPayment(101, "CARTAO", 1500);

  auto coupons = Walk(list);
  ASSERT_EQ(coupons.size(), 2u);
  EXPECT_EQ(coupons[0].iCoo, 101);
  ASSERT_EQ(coupons[0].items.size(), 2u);
  EXPECT_EQ(coupons[0].items[0].sDescription, "FIRST");
  EXPECT_EQ(coupons[0].items[1].sDescription, "SECOND");
  ASSERT_EQ(coupons[0].payments.size(), 2u);
  EXPECT_EQ(coupons[0].payments[1], (std::pair<std::string, int64_t>("CARTAO", 1500)));
  EXPECT_EQ(coupons[1].iCoo, 100);
  EXPECT_EQ(coupons[1].sIssue, "31/01/2024 09:10:00V");
  EXPECT_TRUE(coupons[1].items.empty());
  EXPECT_TRUE(coupons[1].payments.empty());
  EXPECT_EQ(list.iCount(), 2);
}

// Numbers start at 1 in each coupon. The refused CHEQUE of COO 555 falls between two good payments
// of COO 101, and CARTAO must still be number 2. Had the refusal used up a number, the walk would
// meet a gap there and stop after DINHEIRO.
TEST(CouponList, PaymentsAreNumberedPerCouponAndAnUnknownCooUsesNoNumber) {
  CCouponList list;
  AddCoupon(list, 100);
  list.iAddPayment(100, "DINHEIRO", 1000);
  AddCoupon(list, 101);
  EXPECT_EQ(list.iAddPayment(101, "DINHEIRO", 200), 1);
  EXPECT_EQ(list.iAddPayment(555, "CHEQUE", 300), 0);
  EXPECT_EQ(list.iAddPayment(101, "CARTAO", 400), 1);
  // A late payment of the first coupon takes its own next number.
  list.iAddPayment(100, "TICKET", 50);

  auto coupons = Walk(list);
  ASSERT_EQ(coupons.size(), 2u);
  EXPECT_EQ(coupons[0].payments.size(), 2u);
  ASSERT_EQ(coupons[1].payments.size(), 2u);
  EXPECT_EQ(coupons[1].payments[0].first, "DINHEIRO");
  EXPECT_EQ(coupons[1].payments[1].first, "CARTAO");
  char szMeans[kCouponPaymentSize];
  EXPECT_EQ(list.iGetPayment(101, 2, szMeans), 1);
  EXPECT_STREQ(szMeans, "CARTAO");
  EXPECT_EQ(list.iGetPayment(101, 3, szMeans), 0);
  EXPECT_EQ(list.iGetPayment(100, 0, szMeans), 0);
}

TEST(CouponList, ItemAdjustmentsMoveTheNetInThousandthsAndCancellationsUndoThem) {
  CCouponList list;
  AddCoupon(list, 100);
  AddItem(list, 100, 1, "A", 15000);
  AddItem(list, 100, 2, "B", 8000);
  AddItem(list, 100, 3, "C", 12000);
  // The amount 150 times 10 comes off 15000 and leaves 13500. The 1000 beside the percent sign
  // stands for 10.00% and agrees with that, since 10% of 15000 is 1500.
  EXPECT_EQ(list.iSetItemDiscount(100, 1, "%", 1000, 150), 1);
  // Item 2 goes from 8000 to 8500 with the surcharge, to 8300 with the discount and back to 8500
  // when the discount is cancelled, so the two adjustments of one item are kept apart.
  EXPECT_EQ(list.iSetItemSurcharge(100, 2, "$", 50, 50), 1);
  EXPECT_EQ(list.iSetItemDiscount(100, 2, "$", 20, 20), 1);
  EXPECT_EQ(list.iCancelItemDiscount(100, 2, 20), 1);
  // Takes 1000 off the quantity, leaving 0, and 400 times 10 off the net, leaving 8000. With no
  // quantity left the item also reads as cancelled.
  EXPECT_EQ(list.iCancelItemPart(100, 3, 1000, 400), 1);
  EXPECT_EQ(list.iSetItemDiscount(100, 9, "$", 1, 1), 0);

  auto coupons = Walk(list);
  ASSERT_EQ(coupons[0].items.size(), 3u);
  EXPECT_EQ(coupons[0].items[0].llNet, 13500);
  EXPECT_EQ(coupons[0].items[1].llNet, 8500);
  EXPECT_EQ(coupons[0].items[2].llNet, 8000);
  EXPECT_EQ(coupons[0].items[2].llQuantity, 0);
  EXPECT_TRUE(coupons[0].items[2].bCancelled);
  EXPECT_FALSE(coupons[0].items[1].bCancelled);

  char szType[kCouponAdjustmentTypeSize];
  int64_t llValue = 0, llAmount = 0;
  ASSERT_EQ(list.iGetItemDiscount(100, 1, szType, &llValue, &llAmount), 1);
  EXPECT_STREQ(szType, "%");
  EXPECT_EQ(llValue, 1000);
  EXPECT_EQ(llAmount, 150);
  EXPECT_EQ(list.iGetItemDiscount(100, 2, szType, &llValue, &llAmount), 0);  // cancelled
  EXPECT_EQ(list.iGetItemSurcharge(100, 2, szType, &llValue, &llAmount), 1);
  EXPECT_EQ(list.iCancelItemSurcharge(100, 2, 50), 1);
  EXPECT_EQ(list.iGetItemSurcharge(100, 2, szType, &llValue, &llAmount), 0);
  EXPECT_EQ(Walk(list)[0].items[1].llNet, 8000);

  // A whole cancellation marks the item and keeps its values.
  EXPECT_EQ(list.iCancelItem(100, 1), 1);
  auto after = Walk(list)[0].items[0];
  EXPECT_TRUE(after.bCancelled);
  EXPECT_EQ(after.llQuantity, 1000);
  EXPECT_EQ(after.llNet, 13500);
}

// The net doubles as the mark of a coupon still waiting for its subtotal: while it is 0 a new one
// is accepted, and afterwards iSetSubtotal answers 0 and changes nothing. Amounts here have the
// same scale as the net, unlike those of items: 3000 less 100 plus 50 gives 2950.
TEST(CouponList, SubtotalGoesToTheFirstCouponWhoseNetIsStillZero) {
  CCouponList list;
  AddCoupon(list, 100);
  char szType[kCouponAdjustmentTypeSize];
  int64_t llGross = 0, llNet = 0, llChange = 0, ll = 0;

  EXPECT_EQ(list.iSetSubtotal(100, 3000, 3000), 1);
  EXPECT_EQ(list.iSetSubtotalDiscount(100, "$", 100, 100), 1);
  EXPECT_EQ(list.iSetSubtotalSurcharge(100, "%", 500, 50), 1);
  EXPECT_EQ(list.iSetChange(100, 50), 1);
  list.iGetSubtotal(100, &llGross, &llNet);
  EXPECT_EQ(llNet, 2950);
  // A second subtotal is ignored while the first is non-zero.
  EXPECT_EQ(list.iSetSubtotal(100, 9999, 9999), 0);
  list.iGetSubtotal(100, &llGross, &llNet);
  EXPECT_EQ(llGross, 3000);
  EXPECT_EQ(list.iGetSubtotalDiscount(100, szType, &ll, &ll), 1);
  EXPECT_EQ(list.iCancelSubtotalDiscount(100, 100), 1);
  EXPECT_EQ(list.iCancelSubtotalSurcharge(100, 50), 1);
  list.iGetSubtotal(100, &llGross, &llNet);
  EXPECT_EQ(llNet, 3000);
  EXPECT_EQ(list.iGetSubtotalDiscount(100, szType, &ll, &ll), 0);
  EXPECT_EQ(list.iGetSubtotalSurcharge(100, szType, &ll, &ll), 0);

  // A zero subtotal lets a later one in, and that one empties the adjustments and the change.
  CCouponList fresh;
  AddCoupon(fresh, 300);
  EXPECT_EQ(fresh.iSetSubtotal(300, 0, 0), 1);
  fresh.iSetSubtotalDiscount(300, "$", 10, 10);
  // Brings the net from -10 back to 0. At -10 the coupon would no longer count as waiting, and the
  // subtotal of 800 below would be refused.
  fresh.iSetSubtotalSurcharge(300, "$", 10, 10);  // the net is 0 again
  fresh.iSetChange(300, 7);
  EXPECT_EQ(fresh.iSetSubtotal(300, 800, 800), 1);
  fresh.iGetSubtotal(300, &llGross, &llNet);
  fresh.iGetChange(300, &llChange);
  EXPECT_EQ(llGross, 800);
  EXPECT_EQ(llNet, 800);
  EXPECT_EQ(llChange, 0);
  EXPECT_EQ(fresh.iGetSubtotalDiscount(300, szType, &ll, &ll), 0);
  EXPECT_EQ(fresh.iGetSubtotalSurcharge(300, szType, &ll, &ll), 0);
}

// Company data, items and payments stay with the first coupon of a COO. Two operations go further:
// a subtotal passes on to the next coupon whose net is 0, so 300 and 400 land on different
// coupons, and a cancellation marks both.
TEST(CouponList, TwoCouponsOfOneCooShareTheFirstsRecords) {
  CCouponList list;
  AddCoupon(list, 100);
  AddCoupon(list, 100);
  list.iSetCompany(100, "FIRST LTDA", "RUA A", "1", "2", "3");
  list.iSetCompany(100, "SECOND LTDA", "RUA B", "4", "5", "6");  // also to the first
  AddItem(list, 100, 1, "ONE");
  list.iAddPayment(100, "DINHEIRO", 100);
  // The subtotal goes to the first coupon whose net is still 0.
  EXPECT_EQ(list.iSetSubtotal(100, 300, 300), 1);
  EXPECT_EQ(list.iSetSubtotal(100, 400, 400), 1);
  EXPECT_EQ(list.iSetSubtotal(100, 500, 500), 0);
  // Promotional lines: the first coupon that has any; an empty set counts as none.
  const char* const aszEmpty[kCouponPromoLines] = {};
  const char* const aszLines[kCouponPromoLines] = {"VOLTE SEMPRE", nullptr, "", "FIM"};
  CouponPromoLines lines;
  list.iSetPromoLines(100, aszEmpty);
  EXPECT_EQ(list.iGetPromoLines(100, lines), 0);
  list.iSetPromoLines(100, aszLines);
  ASSERT_EQ(list.iGetPromoLines(100, lines), 1);
  EXPECT_STREQ(lines[0], "VOLTE SEMPRE");
  // A null pointer in the set reads back as an empty text and does not shift the lines after it,
  // so FIM is still at index 3.
  EXPECT_STREQ(lines[1], "");
  EXPECT_STREQ(lines[3], "FIM");
  EXPECT_EQ(list.iCancelCoupon(100), 0);  // answers 0 however many it marked

  auto coupons = Walk(list);
  ASSERT_EQ(coupons.size(), 2u);
  EXPECT_TRUE(coupons[0].bCancelled);
  EXPECT_TRUE(coupons[1].bCancelled);
  EXPECT_EQ(coupons[0].items.size(), 1u);
  EXPECT_TRUE(coupons[1].items.empty());
  EXPECT_EQ(coupons[0].payments.size(), 1u);
  EXPECT_TRUE(coupons[1].payments.empty());
  char szName[kCouponCompanySize], szAddress[kCouponCompanySize], szCnpj[kCouponRegistrationSize],
      szIe[kCouponRegistrationSize], szIm[kCouponRegistrationSize];
  ASSERT_EQ(list.iGetCompany(100, szName, szAddress, szCnpj, szIe, szIm), 1);
  EXPECT_STREQ(szName, "SECOND LTDA");
  int64_t llGross = 0, llNet = 0;
  list.iGetSubtotal(100, &llGross, &llNet);
  EXPECT_EQ(llGross, 300);
}

TEST(CouponList, TextsAreCutToTheirFields) {
  CCouponList list;
  // Longer than the largest field checked, which takes 242 characters, so each copy has to stop at
  // its own field's limit and still leave a terminated text.
  std::string sLong(300, 'x');
  ASSERT_EQ(list.iAddCoupon(0, sLong.c_str(), 1, 100, sLong.c_str(), sLong.c_str(), nullptr), 1);
  list.iSetCompany(100, sLong.c_str(), nullptr, sLong.c_str(), sLong.c_str(), sLong.c_str());
  list.iAddItem(100, 0, 1, sLong.c_str(), sLong.c_str(), 1000, "UNID", sLong.c_str(), sLong.c_str(), 10, 10);
  list.iAddPayment(100, sLong.c_str(), 1);

  uint8_t bCancelled = 0;
  int32_t iCcf = 0;
  char szIssue[kCouponDateTimeSize], szDate[kCouponDateSize], szStore[kCouponStoreSize], szEcf[kCouponEcfSize];
  ASSERT_EQ(list.iGetCoupon(100, &bCancelled, szIssue, &iCcf, szDate, szStore, szEcf), 1);
  EXPECT_EQ(std::string(szIssue), std::string(20, 'x'));
  EXPECT_EQ(std::string(szDate), std::string(10, 'x'));
  EXPECT_EQ(std::string(szStore), std::string(4, 'x'));
  EXPECT_STREQ(szEcf, "");
  char szName[kCouponCompanySize], szAddress[kCouponCompanySize], szCnpj[kCouponRegistrationSize],
      szIe[kCouponRegistrationSize], szIm[kCouponRegistrationSize];
  list.iGetCompany(100, szName, szAddress, szCnpj, szIe, szIm);
  EXPECT_EQ(std::string(szName).size(), 56u);
  EXPECT_STREQ(szAddress, "");
  EXPECT_EQ(std::string(szIm).size(), 19u);
  char szCode[kCouponItemCodeSize], szDescription[kCouponItemDescriptionSize], szUnit[kCouponUnitSize],
      szPrice[kCouponUnitPriceSize], szTax[kCouponTaxCodeSize];
  ASSERT_EQ(list.iGetItem(100, 1, &bCancelled, szCode, szDescription, szUnit, szPrice, szTax), 1);
  EXPECT_EQ(std::string(szCode).size(), 18u);
  EXPECT_EQ(std::string(szDescription).size(), 242u);
  EXPECT_STREQ(szUnit, "UNI");
  EXPECT_EQ(std::string(szPrice).size(), 13u);
  EXPECT_EQ(std::string(szTax).size(), 6u);
  char szMeans[kCouponPaymentSize];
  list.iGetPayment(100, 1, szMeans);
  EXPECT_EQ(std::string(szMeans).size(), 40u);
}

TEST(CouponList, LookUpsOfAManyCouponRunFindTheFirstOfEachCoo) {
  // Every third COO repeats; each record must still reach the first coupon of its COO.
  CCouponList list;
  constexpr int kCoupons = 3000;
  for (int i = 0; i < kCoupons; ++i) {
    // Each third coupon takes the number of the one before it: i of 0, 1, 2, 3 gives 1000, 1001,
    // 1001, 1003. Number 1002 is skipped, so a COO is shared by two coupons at most.
    int32_t iCoo = 1000 + i - (i % 3 == 2 ? 1 : 0);
    AddCoupon(list, iCoo);
    AddItem(list, iCoo, 1, "X", 1000 + i);
    list.iAddPayment(iCoo, "DINHEIRO", i);
  }
  auto coupons = Walk(list);
  ASSERT_EQ(coupons.size(), static_cast<size_t>(kCoupons));
  for (int i = 0; i < kCoupons; ++i) {
    bool bRepeat = i % 3 == 2;
    ASSERT_EQ(coupons[i].items.size(), bRepeat ? 0u : 1u) << i;
    // The coupon at i % 3 == 1 holds its own payment and that of the repeat after it, hence 2. It
    // receives the repeat's item as well, but both have number 1 and the walk gives the earlier
    // one.
    EXPECT_EQ(coupons[i].payments.size(), bRepeat ? 0u : (i % 3 == 1 ? 2u : 1u)) << i;
    if (!bRepeat) {
      EXPECT_EQ(coupons[i].items[0].llTotal, 1000 + i);
    }
  }
  list.FreeAll();
  EXPECT_EQ(list.iFirstCoupon(), 0);
  EXPECT_EQ(list.iCount(), 0);
}

// Everything the XML document reads of a list, in the finish's order: each coupon with the
// company, subtotal, adjustments, change and promotional lines of its COO and each item's
// adjustments by COO and number.
std::string Document(CCouponList& list) {
  // Turns the list into one text, so two lists can be compared with a single check. Getters by COO
  // are called in the middle of the walk, which relies on them leaving the coupon and item cursors
  // where they were.
  std::string s;
  char szIssue[kCouponDateTimeSize], szDate[kCouponDateSize], szStore[kCouponStoreSize], szEcf[kCouponEcfSize];
  int32_t iCoo = 0, iCcf = 0;
  uint8_t bCancelled = 0;
  auto Adjustment = [&](int32_t iFound, const char* szType, int64_t llValue, int64_t llAmount) {
    if (iFound) s += std::string(" ") + szType + std::to_string(llValue) + "/" + std::to_string(llAmount);
  };
  list.iFirstCoupon();
  while (list.iNextCoupon(&iCoo, &bCancelled, szIssue, &iCcf, szDate, szStore, szEcf)) {
    s += "coupon " + std::to_string(iCoo) + " " + std::to_string(bCancelled) + " " + szIssue + " " +
         std::to_string(iCcf) + "\n";
    // Emptied for each coupon, so a COO without company data prints blanks and not the texts of
    // the coupon before it.
    char szName[kCouponCompanySize] = {}, szAddress[kCouponCompanySize] = {}, szCnpj[kCouponRegistrationSize] = {},
         szIe[kCouponRegistrationSize] = {}, szIm[kCouponRegistrationSize] = {};
    list.iGetCompany(iCoo, szName, szAddress, szCnpj, szIe, szIm);
    s += std::string(" company ") + szName + "|" + szAddress + "|" + szCnpj + "\n";
    list.iFirstItem();
    int32_t iItemCoo = 0, iItem = 0;
    char szCode[kCouponItemCodeSize], szDescription[kCouponItemDescriptionSize], szUnit[kCouponUnitSize],
        szPrice[kCouponUnitPriceSize], szTax[kCouponTaxCodeSize], szType[kCouponAdjustmentTypeSize];
    int64_t llQuantity = 0, llTotal = 0, llNet = 0, llValue = 0, llAmount = 0;
    while (list.iNextItem(&iItemCoo, &iItem, &bCancelled, szCode, szDescription, &llQuantity, szUnit, szPrice,
                          szTax, &llTotal, &llNet)) {
      s += " item " + std::to_string(iItem) + " " + std::to_string(bCancelled) + " " + szDescription + " " +
           std::to_string(llQuantity) + " " + std::to_string(llTotal) + " " + std::to_string(llNet);
      Adjustment(list.iGetItemSurcharge(iItemCoo, iItem, szType, &llValue, &llAmount), szType, llValue, llAmount);
      Adjustment(list.iGetItemDiscount(iItemCoo, iItem, szType, &llValue, &llAmount), szType, llValue, llAmount);
      s += "\n";
    }
    int64_t llGross = 0, llChange = 0;
    list.iGetSubtotal(iCoo, &llGross, &llNet);
    list.iGetChange(iCoo, &llChange);
    s += " subtotal " + std::to_string(llGross) + " " + std::to_string(llNet) + " " + std::to_string(llChange);
    Adjustment(list.iGetSubtotalSurcharge(iCoo, szType, &llValue, &llAmount), szType, llValue, llAmount);
    Adjustment(list.iGetSubtotalDiscount(iCoo, szType, &llValue, &llAmount), szType, llValue, llAmount);
    s += "\n";
    list.iFirstPayment();
    char szMeans[kCouponPaymentSize];
    while (list.iNextPayment(szMeans, &llValue)) s += std::string(" payment ") + szMeans + " " + std::to_string(llValue) + "\n";
    CouponPromoLines lines;
    if (list.iGetPromoLines(iCoo, lines)) s += std::string(" promo ") + lines[0] + "|" + lines[1] + "\n";
  }
  return s;
}

// A run whose COOs turn over while its older coupons are out of memory: records of every kind
// reach the first coupon of their COO (and items the first of their number in the COO's chain)
// long after it was written out.
void TurnOverRun(CCouponList& list) {
  const char* const aszPromo[kCouponPromoLines] = {"VOLTE SEMPRE", "OBRIGADO"};
  for (int i = 0; i < 40; ++i) {
    const int32_t iCoo = 100 + i % 13;  // each COO three or four times
    AddCoupon(list, iCoo, i % 2 ? "01/02/2024 10:00:00" : "31/01/2024 09:05:00");
    // Dividing 13 by 3 leaves 1, so a COO's next coupon brings the next item number. COO 100 sends
    // items 1, 2 and 3 at i of 0, 13 and 26, and at 39 it repeats number 1.
    AddItem(list, iCoo, 1 + i % 3, i % 5 ? "ARROZ" : "FEIJAO", 1000 + i);
    list.iAddPayment(iCoo, i % 2 ? "DINHEIRO" : "CARTAO", 500 + i);
    if (i % 4 == 0) list.iSetSubtotal(iCoo, 2000 + i, 1900 + i);
    if (i % 6 == 1) list.iSetItemDiscount(iCoo, 1 + i % 3, "%", 500, 10 + i);
    // The offset aims at a COO other than the one just added. At i of 2 that is 107, which has no
    // coupon yet; at 23 it is 102, whose first coupon came at 2 and whose item 1 came at 15.
    if (i % 7 == 2) list.iSetItemSurcharge(100 + (i + 5) % 13, 1, "$", 20, 20);
    if (i % 9 == 3) list.iCancelItemPart(100 + (i + 3) % 13, 2, 250, 100);
    if (i % 11 == 4) list.iSetCompany(100 + (i + 7) % 13, "EMPRESA", "RUA", std::to_string(i).c_str(), "", "");
    if (i % 8 == 5) list.iSetPromoLines(iCoo, aszPromo);
    if (i % 10 == 6) list.iCancelCoupon(100 + (i + 2) % 13);
    if (i % 5 == 3) list.iSetSubtotalDiscount(iCoo, "$", 30, 30);
    // At i of 7 the offset leads to COO 103, which got its discount of 30 at i of 3, so a real
    // adjustment is undone here.
    if (i % 12 == 7) list.iCancelSubtotalDiscount(100 + (i + 9) % 13, 30);
    list.iSetChange(100 + (i * 7) % 13, i);
  }
  list.iSetSubtotalSurcharge(100, "%", 100, 19);
  list.iCancelItem(101, 2);
  list.iCancelItemDiscount(102, 2, 15);
  list.iAddCoupon(0, "01/02/2024 11:00:00", 1, -5, "01/02/2024", "0001", "001");  // a COO past the table
  AddItem(list, -5, 1, "NEGATIVO", 10);
}

TEST(CouponList, CouponsOutOfMemoryGiveTheSameDocumentAndLeaveNoFile) {
  std::string sExpected;
  {
    CCouponList list;
    TurnOverRun(list);
    sExpected = Document(list);
    // The 40 coupons of the loop plus the one with COO -5. Without SetSpill there is no limit, and
    // they stay in memory.
    EXPECT_EQ(list.nHeldInMemory(), 41u);
  }
  // Makes sure the reference holds company data, so the equality below cannot come from two
  // documents that both lost it.
  ASSERT_NE(sExpected.find("EMPRESA"), std::string::npos);
  // The limits are far below 41 coupons, down to a single resident one, so late records and both
  // walks have to reach coupons that are no longer in memory.
  for (size_t nResident : {size_t{1}, size_t{3}, size_t{16}}) {
    SCOPED_TRACE(nResident);
    test::CWriterDisk disk;
    {
      // The inner scope destroys the list before the folder is checked for the second time.
      CCouponList list;
      list.SetSpill(disk.fs.Host("\\out\\run_.xml.partial"), nResident);
      TurnOverRun(list);
      EXPECT_EQ(list.nHeldInMemory(), nResident);
      EXPECT_TRUE(disk.fs.Files(disk.fs.Host("\\out")).empty());  // removed as soon as created
      EXPECT_EQ(Document(list), sExpected);
      EXPECT_EQ(Document(list), sExpected);  // a second walk reads them back again
      EXPECT_FALSE(list.bFailed());
    }
    EXPECT_TRUE(disk.fs.Files(disk.fs.Host("\\out")).empty());
  }
}

// Without a working file the coupons stay in memory and the document is still whole.
TEST(CouponList, AWorkingFileThatCannotBeCreatedKeepsTheCouponsInMemory) {
  test::CWriterDisk disk;
  CCouponList list;
  // The folder is not on the test disk, so no working file can be created. The limit of 2 then
  // gives way and all 41 coupons stay resident.
  list.SetSpill(disk.fs.Host("\\missing\\run_.xml.partial"), 2);
  TurnOverRun(list);
  EXPECT_EQ(list.nHeldInMemory(), 41u);
  EXPECT_FALSE(list.bFailed());
  CCouponList memory;
  TurnOverRun(memory);
  EXPECT_EQ(Document(list), Document(memory));
  // 39 coupons go past the limit, yet the message is logged once and not for each of them.
  EXPECT_EQ(disk.LogLines("Lista de cupons XML: sem arquivo de trabalho"), 1);
}

}  // namespace
}  // namespace norvane
