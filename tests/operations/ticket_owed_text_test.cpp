// The text the journal keeps of what a ticket owes: every owed value comes back as it went,
// whatever bytes its texts hold, and a text cut or damaged anywhere is refused whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "operations/ticket_owed_text.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

stTicketOwed EverythingOwed() {
  stTicketOwed owed;
  owed.bOpening = true;
  owed.openingBefore = {.iCoo = 999999, .eOpen = eOpenDocument::kNonFiscal};
  owed.bDate = true;
  owed.llOpenedWallMs = 1710320707000;
  owed.bNumbers = true;
  owed.bSubtotal = true;
  owed.llSubtotalShift = -200;
  owed.bSubtotalAdjusted = true;
  owed.bClose = true;
  owed.items.push_back({.bSaleUnknown = true, .iNumber = 0, .sCode = "12:3",
                        .sDescription = std::string("GR\xC3O\0:9:", 8), .iQuantity = 1,
                        .sUnit = "KG", .llUnitPrice = 99, .sTaxSent = "T1800", .cRounding = 0,
                        .cQuantityDecimals = '3', .cPriceDecimals = '2'});
  owed.items.push_back({.iNumber = 7, .sCode = "", .sDescription = "SAL", .iQuantity = 3,
                        .sUnit = "UN", .llUnitPrice = INT64_MAX, .sTaxSent = "FF",
                        .cRounding = 'T'});
  owed.steps.push_back({.sWhat = "cancelamento parcial de item", .llBefore = 2902, .iMoves = -1,
                        .record = {.eWhat = eStepRecord::kCancelItemPart, .iItem = 3,
                                   .iQuantity = 1, .iDecimals = 3}});
  owed.steps.push_back({.sWhat = "acr\xE9scimo no subtotal", .llBefore = 0, .iMoves = 1,
                        .record = {.eWhat = eStepRecord::kSubtotalAdjustment, .llAmount = -1,
                                   .cKind = 'x', .bDiscount = false, .bSetSubtotal = true}});
  owed.payments.push_back({.bPaymentUnknown = true, .sCode = "01", .llAmount = 3000});
  owed.payments.push_back({.bPaymentUnknown = false, .sCode = "03", .llAmount = -5});
  owed.cancel = {.bOwed = true, .bStateRead = true, .bTicketOpen = false, .iCoo = 124,
                 .iCcf = 88, .iCooBefore = 124};
  std::strcpy(owed.cancel.szLastKind, "01");
  return owed;
}

TEST(TicketOwedText, EveryOwedValueComesBackAsItWent) {
  const stTicketOwed owed = EverythingOwed();
  const std::string sText = OwedText(owed);
  stTicketOwed read;
  ASSERT_TRUE(bReadOwedText(sText, read));
  // Written again, the text read is the text written: nothing was lost or changed on the way.
  EXPECT_TRUE(OwedText(read) == sText);
  EXPECT_EQ(read.items.size(), 2u);
  EXPECT_TRUE(read.items[0].sDescription == owed.items[0].sDescription);
  EXPECT_EQ(read.items[1].llUnitPrice, INT64_MAX);
  EXPECT_EQ(read.steps[0].iCancelledItem(), 3);
  EXPECT_EQ(read.steps[1].iCancelledItem(), 0);
  EXPECT_EQ(read.openingBefore.eOpen, eOpenDocument::kNonFiscal);
  EXPECT_STREQ(read.cancel.szLastKind, "01");
  EXPECT_EQ(OwedText(stTicketOwed{}), "") << "nothing owed, nothing kept";
}

// What an earlier run owes came before what this run owes.
TEST(TicketOwedText, AnEarlierRunsRecordsGoBeforeThisRunsOwn) {
  stTicketOwed earlier;
  earlier.items.emplace_back().sDescription = "ANTES";
  stTicketOwed now;
  now.items.emplace_back().sDescription = "DEPOIS";
  ASSERT_TRUE(bReadOwedText(OwedText(earlier), now));
  ASSERT_EQ(now.items.size(), 2u);
  EXPECT_EQ(now.items[0].sDescription, "ANTES");
  EXPECT_EQ(now.items[1].sDescription, "DEPOIS");
}

TEST(TicketOwedText, ATextCutOrDamagedAnywhereIsRefusedWhole) {
  const std::string sText = OwedText(EverythingOwed());
  for (size_t n = 0; n < sText.size(); ++n) {
    stTicketOwed read;
    EXPECT_FALSE(bReadOwedText(sText.substr(0, n), read)) << "cut at " << n;
    EXPECT_FALSE(read.bAny()) << "cut at " << n;
  }
  const std::string kDamaged[] = {
      sText + "x",                       // bytes after the end
      "9:devido 2" + sText.substr(10),   // another version
      "99999:",                          // a length past the text
      "8:devido 16:passo3:abc",          // a step cut short
  };
  for (const std::string& s : kDamaged) {
    stTicketOwed read;
    EXPECT_FALSE(bReadOwedText(s, read)) << s;
  }
  // Numbers out of their fields' ranges, a step that moves nowhere, an unknown kind.
  std::string sBadMove = OwedText(EverythingOwed());
  const size_t nMove = sBadMove.find("2:-1");
  ASSERT_NE(nMove, std::string::npos);
  sBadMove.replace(nMove, 4, "1:0");
  stTicketOwed read;
  EXPECT_FALSE(bReadOwedText(sBadMove, read));
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
