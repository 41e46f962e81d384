#include "writers/coupon_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norvane {
namespace {

struct stWalkedItem {
  int32_t iItem;
  bool bCancelled;
  std::string sDescription;
  int64_t llQuantity;
  int64_t llTotal;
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
  if (!list.iFirstCoupon()) return coupons;
  stWalkedCoupon coupon{};
  uint8_t bCancelled = 0;
  char szIssue[kCouponDateTimeSize], szDate[kCouponDateSize], szStore[kCouponStoreSize], szEcf[kCouponEcfSize];
  int32_t iCcf = 0;
  while (list.iNextCoupon(&coupon.iCoo, &bCancelled, szIssue, &iCcf, szDate, szStore, szEcf)) {
    coupon.bCancelled = bCancelled != 0;
    coupon.sIssue = szIssue;
    coupon.items.clear();
    coupon.payments.clear();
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
  EXPECT_EQ(list.iSetItemDiscount(100, 1, "%", 1000, 150), 1);
  EXPECT_EQ(list.iSetItemSurcharge(100, 2, "$", 50, 50), 1);
  EXPECT_EQ(list.iSetItemDiscount(100, 2, "$", 20, 20), 1);
  EXPECT_EQ(list.iCancelItemDiscount(100, 2, 20), 1);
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
    EXPECT_EQ(coupons[i].payments.size(), bRepeat ? 0u : (i % 3 == 1 ? 2u : 1u)) << i;
    if (!bRepeat) {
      EXPECT_EQ(coupons[i].items[0].llTotal, 1000 + i);
    }
  }
  list.FreeAll();
  EXPECT_EQ(list.iFirstCoupon(), 0);
  EXPECT_EQ(list.iCount(), 0);
}

}  // namespace
}  // namespace norvane
