// The recording operations one by one: each case records a few calls on a new journal and
// checks the fields they leave; the capacity cases check that a record beyond a table is
// refused whole, logged and marks the day.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "journal/fiscal_journal.h"
#include "journal/journal_test_support.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Year, month and day without separators, the form both iOpenDocument and the totaliser records
// take here.
constexpr char kDay[] = "20240315";

// The three numbers are COO, CCF and GNF in that order. A coupon carries a CCF and no GNF, a
// voucher the reverse, and the cases on identity and on mode 3 buyers depend on that difference.
void OpenCoupon(CFiscalJournal& j) { j.iOpenDocument(101, 51, 0, kDay); }
void OpenVoucher(CFiscalJournal& j) { j.iOpenDocument(101, 0, 7, kDay); }
// With the default decimals a quantity of 1000 is 1,000 KG and a price of 100 is 1,00, so an item
// of quantity 1000 has its price as its total. Cases that need another scale pass the last three
// arguments.
void AddItem(CFiscalJournal& j, int32_t iNumber, int32_t iQuantity, int64_t llPrice,
             char cRounding = 'A', char cQuantityDecimals = '3', char cPriceDecimals = '2') {
  j.iAddItem(iNumber, "7891000100103", "ARROZ TIPO 1", iQuantity, "KG", llPrice, "01T1800",
             cRounding, cQuantityDecimals, cPriceDecimals);
}
void Totaliser(CFiscalJournal& j, const char* szName, int32_t iCoo, int32_t iCrz,
               const char* szTime) {
  // The numbers go by position as COO, GNF, GRG, CDC and CRZ, the order in which the walk prints
  // them back; only the first and the last are of use to these cases.
  const int32_t aiNumbers[5] = {iCoo, 0, 0, 0, iCrz};
  j.iWriteTotaliser(aiNumbers, szName, kDay, szTime);
}

// One row of the table: record makes the calls on a fresh journal and check looks at what they
// left. A check may ignore the bytes and call WalkOfJournal instead, as the disk of the case still
// stands when it runs.
struct stCase {
  const char* szName;
  std::function<void(CFiscalJournal&)> record;
  // Given the journal's bytes after the calls.
  std::function<void(const std::string&)> check;
};

const std::vector<stCase>& Cases() {
  // Built once, at the first call. The lambdas capture nothing, so a case carries no state into
  // another and their order does not matter.
  static const std::vector<stCase> cases = {
      {"RoundingAKeepsAnEvenDigitOnAnExactHalf",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         // 1,500 x 19,99 is 29,985, exactly half a cent over 29,98. The last digit kept is 8,
         // which is even, so rounding A leaves it.
         AddItem(j, 1, 1500, 1999, 'A');
       },
       [](const std::string& s) { EXPECT_EQ(ItemSlotOf(s, 1).llNetTotal, 2998); }},
      {"RoundingARaisesAnOddDigitOnAnExactHalf",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         // 1,500 x 19,97 is 29,955. The last digit kept is 5, which is odd, so the exact half
         // raises it to 29,96.
         AddItem(j, 1, 1500, 1997, 'A');
       },
       [](const std::string& s) { EXPECT_EQ(ItemSlotOf(s, 1).llNetTotal, 2996); }},
      {"RoundingTTruncates",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         // Truncating 29,985 gives 29,98, the same as rounding A gives. Only the odd case that
         // follows tells the two modes apart.
         AddItem(j, 1, 1500, 1999, 'T');
       },
       [](const std::string& s) { EXPECT_EQ(ItemSlotOf(s, 1).llNetTotal, 2998); }},
      {"RoundingTTruncatesTheOddCaseToo",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         // 29,955 is cut to 29,95, where rounding A gave 29,96.
         AddItem(j, 1, 1500, 1997, 'T');
       },
       [](const std::string& s) { EXPECT_EQ(ItemSlotOf(s, 1).llNetTotal, 2995); }},
      {"AnItemWithoutNumberIsWorthItsPriceInTheNextSlot",
       [](CFiscalJournal& j) {
         OpenVoucher(j);
         // Number 0 asks for the next free slot and quantity 0 makes the total the price itself
         // instead of a product, which would be zero.
         j.iAddItem(0, "", "RECEBIMENTO", 0, "", 15000, "", 'T', '0', '0');
         j.iAddItem(0, "", "TAXA", 0, "", 500, "", 'T', '0', '0');
       },
       [](const std::string& s) {
         EXPECT_EQ(ItemSlotOf(s, 1).iNumber, 1);
         EXPECT_EQ(ItemSlotOf(s, 2).iNumber, 2);
         EXPECT_EQ(ItemSlotOf(s, 2).llNetTotal, 500);
         // The write position is a file offset, not a count: after two items it stands two slots
         // of 188 bytes past the start of the item table.
         EXPECT_EQ(HeaderOf(s).iItemWritePos, kJournalItemTableOffset + 2 * 188);
       }},
      {"TheFirstSubtotalAndNetTotalOfADocumentAreKept",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         j.iSetDocSubtotal(1000);
         // The first value stands, so a repeated call with 2000 must leave the 1000 alone; the net
         // total below follows the same rule.
         j.iSetDocSubtotal(2000);
         j.iSetDocFinalValue(900);
         j.iSetDocFinalValue(800);
       },
       [](const std::string& s) {
         EXPECT_EQ(DocumentOf(s).llSubtotal, 1000);
         EXPECT_EQ(DocumentOf(s).llNetTotal, 900);
       }},
      {"ACancelledSurchargeAfterADiscountAddsItsValueOnTheSubtotalLessTheDiscount",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         j.iSetDocSubtotal(20000);
         // With kind P the value is in hundredths of a percent: 500 is 5 %, or 10,00 of the
         // subtotal of 200,00, which leaves 190,00.
         j.iSubtotalDiscount(500, 'P');
         // The surcharge comes second, so its 10 % is taken on the remaining 190,00 and is worth
         // 19,00, not 20,00.
         j.iSubtotalSurcharge(1000, 'P');
         // Kind x cancels what was given before. The value passed with it plays no part: this case
         // sends 0 and the next one -1.
         j.iSubtotalSurcharge(0, 'x');
       },
       [](const std::string& s) {
         stJournalDocument d = DocumentOf(s);
         // The cancelled total holds the money value, 1900 cents, although the surcharge was given
         // as a rate of 1000.
         EXPECT_EQ(d.llCancelledSurcharges, 1900);
         EXPECT_EQ(d.llSurcharge, 0);
         EXPECT_EQ(d.cSurchargeKind, ' ');
         EXPECT_EQ(d.cOrder, 'D');
         // The discount is still the rate of 5 % and not its 1000 cents: it was given first, on
         // the bare subtotal, so cancelling the surcharge does not disturb its base.
         EXPECT_EQ(d.llDiscount, 500);
       }},
      {"ASurchargeFirstThenCancelledLeavesTheDiscountAsValuedAndFirst",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         j.iSetDocSubtotal(20000);
         j.iSubtotalSurcharge(300, 'V');
         j.iSubtotalDiscount(500, 'P');
         // Cancelling the surcharge takes away the 203,00 on which the discount was reckoned.
         // Worked out again on 200,00 the 5 % would give 10,00, so the discount has to be fixed as
         // an amount.
         j.iSubtotalSurcharge(-1, 'x');
       },
       [](const std::string& s) {
         stJournalDocument d = DocumentOf(s);
         EXPECT_EQ(d.llCancelledSurcharges, 300);
         // 5 % of 203,00, given after the surcharge, stays 10,15.
         EXPECT_EQ(d.llDiscount, 1015);
         // The kind turns from P to V along with the amount; left at P, 1015 would read as 10,15
         // %.
         EXPECT_EQ(d.cDiscountKind, 'V');
         EXPECT_EQ(d.cOrder, 'D');
       }},
      {"APartialCancellationRescalesItsQuantity",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         AddItem(j, 1, 200, 500, 'A', '2', '2');
         // The quantity to cancel comes with its own number of decimals: 500 with three is 0,500,
         // while the item holds its quantity with two.
         j.iCancelItem(1, 500, 3);
       },
       [](const std::string& s) {
         stJournalItem i = ItemSlotOf(s, 1);
         // 0,500 in the item's two decimals is 50. At 5,00 each that is worth 2,50, taken off the
         // total of 10,00 to leave 7,50.
         EXPECT_EQ(i.iCancelledQuantity, 50);
         EXPECT_EQ(i.llCancelledValue, 250);
         EXPECT_EQ(i.llNetTotal, 750);
         EXPECT_EQ(i.cCancelled, 'P');
       }},
      {"APartialCancellationOfAnItemWithoutQuantityCancelsItWhole",
       [](CFiscalJournal& j) {
         OpenVoucher(j);
         j.iAddItem(0, "", "RECEBIMENTO", 0, "", 15000, "", 'T', '0', '0');
         // There is no quantity to take a part of, so the request for 0,500 falls back to
         // cancelling the whole item, without marking the day.
         j.iCancelItem(1, 500, 3);
       },
       [](const std::string& s) {
         stJournalItem i = ItemSlotOf(s, 1);
         EXPECT_EQ(i.cCancelled, 'S');
         // An item cancelled whole keeps its net total. Only the S tells that it no longer counts,
         // so code that sums items must look at cCancelled first.
         EXPECT_EQ(i.llNetTotal, 15000);
         EXPECT_EQ(i.iCancelledQuantity, 0);
         EXPECT_EQ(HeaderOf(s).iInconsistent, 0);
       }},
      {"AnItemDiscountInPercentIsTakenOffItsTotal",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         AddItem(j, 1, 100, 3000000, 'A', '2', '2');
         // Item number 0 stands for the last item, here the one in slot 1. For items the percent
         // kind is written %, again in hundredths: 1000 is 10 % of 30.000,00.
         j.iItemDiscount(0, 1000, '%');
       },
       [](const std::string& s) {
         EXPECT_EQ(ItemSlotOf(s, 1).llDiscount, 300000);
         EXPECT_EQ(ItemSlotOf(s, 1).llNetTotal, 2700000);
       }},
      {"ACancelledItemSurchargeJoinsTheCancelledSurcharges",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         AddItem(j, 1, 1000, 1000);
         AddItem(j, 2, 1000, 2000);
         j.iItemSurcharge(1, 150, '$');
         // Cancelling takes the 150 back out of the net total and moves it to the cancelled
         // surcharges, so the item returns to 1000 and the amount is still on record.
         j.iItemSurcharge(1, -1, 'x');
         j.iItemDiscount(2, 300, '$');
         j.iItemDiscount(2, 0, 'x');
       },
       [](const std::string& s) {
         stJournalItem i = ItemSlotOf(s, 1);
         EXPECT_EQ(i.llNetTotal, 1000);
         EXPECT_EQ(i.llSurcharge, 0);
         EXPECT_EQ(i.llCancelledSurcharges, 150);
         EXPECT_EQ(ItemSlotOf(s, 2).llNetTotal, 2000);
         EXPECT_EQ(ItemSlotOf(s, 2).llDiscount, 0);
       }},
      {"ItemsOneTwoFourMarkTheDayInconsistent",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         AddItem(j, 1, 1000, 100);
         AddItem(j, 2, 1000, 100);
         // The jump from 2 to 4 is what marks the day. The number is well within the table, so
         // this is a gap in the sequence and not a refused record.
         AddItem(j, 4, 1000, 100);
       },
       [](const std::string& s) { EXPECT_EQ(HeaderOf(s).iInconsistent, 1); }},
      {"ItemsOneTwoThreeKeepTheDayConsistent",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         AddItem(j, 1, 1000, 100);
         AddItem(j, 2, 1000, 100);
         AddItem(j, 3, 1000, 100);
       },
       [](const std::string& s) { EXPECT_EQ(HeaderOf(s).iInconsistent, 0); }},
      {"TwoRzLeaveOneRecordWithTheSecondsValues",
       [](CFiscalJournal& j) {
         Totaliser(j, "LX", 10, 0, "080000");
         Totaliser(j, "RZ", 20, 5, "220000");
         // A second RZ overwrites the first one's record, so the walk shows COO 21 and CRZ 6 and
         // no trace of 20 and 5. The LX before it stays.
         Totaliser(j, "RZ", 21, 6, "220100");
       },
       [](const std::string&) {
         EXPECT_EQ(
             WalkOfJournal(),
             (std::vector<std::string>{
                 R"(T coo=10 gnf=0 grg=0 cdc=0 crz=0 name="LX" date="20240315" time="080000")",
                 R"(T coo=21 gnf=0 grg=0 cdc=0 crz=6 name="RZ" date="20240315" time="220100")",
             }));
       }},
      {"TwoLxLeaveTwoRecords",
       [](CFiscalJournal& j) {
         Totaliser(j, "LX", 10, 0, "080000");
         Totaliser(j, "LX", 11, 0, "090000");
       },
       [](const std::string& s) {
         EXPECT_EQ(WalkOfJournal().size(), 2u);
         // Unlike RZ, each LX is appended: two records of 37 bytes move the end of the record area
         // by 74.
         EXPECT_EQ(HeaderOf(s).iRecordAreaEnd, kJournalRecordAreaOffset + 2 * 37);
       }},
      {"NcMarksTheCurrentDocumentCancelled",
       [](CFiscalJournal& j) {
         OpenVoucher(j);
         // The cancellation reaches the open document through its totaliser record: the name NC is
         // enough, and the COO 102 is not that of the document, which is 101.
         Totaliser(j, "NC", 102, 0, "100000");
       },
       [](const std::string& s) { EXPECT_EQ(DocumentOf(s).cCancelled, 'S'); }},
      {"APendingBuyerBecomesTheNextDocumentsBuyer",
       [](CFiscalJournal& j) {
         // No document is open yet, so the buyer waits in the pending fields until the next open
         // moves it over and clears them. The punctuation is dropped from the number on the way,
         // leaving its 14 digits.
         j.iSetConsumer2("JOAO PEREIRA", "12.345.678/0001-95", 101, 2);
         OpenCoupon(j);
       },
       [](const std::string& s) {
         stJournalDocument d = DocumentOf(s);
         EXPECT_STREQ(d.szBuyerName, "JOAO PEREIRA");
         EXPECT_STREQ(d.szBuyerId, "12345678000195");
         EXPECT_EQ(d.iBuyerCoo, 101);
         EXPECT_EQ(d.iBuyerMode, 2);
         EXPECT_STREQ(d.szPendingName, "");
         EXPECT_EQ(d.iPendingMode, 0);
       }},
      {"APendingNameOfFortyCharactersKeepsThirtyNineAsBuyer",
       [](CFiscalJournal& j) {
         j.iSetConsumer2("ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ", "1", 101, 2);
         OpenCoupon(j);
       },
       [](const std::string& s) {
         EXPECT_STREQ(DocumentOf(s).szBuyerName, "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHI");
         // The name starts 64 bytes into the document and its field is 40 bytes long, so the byte
         // at 39 has to be the terminator. A fortieth character there would run the name into the
         // next field.
         EXPECT_EQ(BytesAt(s, kJournalDocumentOffset + 64 + 39, 1), std::string(1, '\0'));
       }},
      {"AModeThreeBuyerIsDroppedFromANonFiscalDocument",
       [](CFiscalJournal& j) {
         OpenVoucher(j);
         j.iSetConsumer("ANA", "123", 101, 3);
         // The rule for mode 3 is applied when the document is flushed, so the result is read from
         // the record area by the walk and not from the open document.
         j.iFlushDocument();
       },
       [](const std::string&) {
         std::vector<std::string> walk = WalkOfJournal();
         ASSERT_EQ(walk.size(), 1u);
         // Only the name and number are blanked, the number to fourteen zeros. The buyer's COO and
         // mode are written as they were given.
         EXPECT_NE(walk[0].find(R"(buyer="" buyerId="00000000000000" buyerCoo=101 buyerMode=3)"),
                   std::string::npos)
             << walk[0];
       }},
      {"AModeThreeBuyerStaysOnAFiscalCoupon",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         j.iSetConsumer("ANA", "123", 101, 3);
         j.iFlushDocument();
       },
       [](const std::string&) {
         std::vector<std::string> walk = WalkOfJournal();
         ASSERT_EQ(walk.size(), 1u);
         // A number shorter than 14 digits is filled with zeros on the left, so 123 gets eleven of
         // them.
         EXPECT_NE(walk[0].find(R"(buyer="ANA" buyerId="00000000000123")"), std::string::npos)
             << walk[0];
       }},
      {"ModeFourClearsOnlyAModeThreeBuyer",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         j.iSetConsumer("ANA", "123", 101, 3);
         // Mode 4 withdraws a buyer and needs no name or number. It acts on mode 3 alone and puts
         // the mode back to 1; the next case keeps a mode 2 buyer through the same call.
         j.iSetConsumer(nullptr, nullptr, 0, 4);
       },
       [](const std::string& s) {
         stJournalDocument d = DocumentOf(s);
         EXPECT_STREQ(d.szBuyerName, "");
         EXPECT_STREQ(d.szBuyerId, "00000000000000");
         EXPECT_EQ(d.iBuyerMode, 1);
       }},
      {"ModeFourLeavesAnotherBuyer",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         j.iSetConsumer("ANA", "123", 101, 2);
         j.iSetConsumer(nullptr, nullptr, 0, 4);
       },
       [](const std::string& s) { EXPECT_STREQ(DocumentOf(s).szBuyerName, "ANA"); }},
      {"ABuyerNumberKeepsItsDigitsAfterLeadingZeros",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         // There are 18 digits, but the four leading zeros do not count towards the limit of 14,
         // so the rest fits exactly.
         j.iSetConsumer("ANA", "000012345678901234", 101, 2);
       },
       [](const std::string& s) { EXPECT_STREQ(DocumentOf(s).szBuyerId, "12345678901234"); }},
      {"ABuyerNumberIsReadFromItsFirstTwentyCharacters",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         // The first twenty characters end at the second hyphen and leave the 99 out. With it the
         // number would have 16 digits and be recorded as zeros.
         j.iSetConsumer("ANA", "12.345.678/0001-95 - 99", 101, 2);
       },
       [](const std::string& s) { EXPECT_STREQ(DocumentOf(s).szBuyerId, "12345678000195"); }},
      {"ABuyerNumberOfFifteenDigitsIsRecordedAsZeros",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         j.iSetConsumer("ANA", "123456789012345", 101, 2);
       },
       [](const std::string& s) { EXPECT_STREQ(DocumentOf(s).szBuyerId, "00000000000000"); }},
      {"APaymentIsCancelledOnTheFirstOfItsNameThatCoversTheAmount",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         j.iAddPayment("DINHEIRO", 1000);
         j.iAddPayment("DINHEIRO", 5000);
         // The first DINHEIRO of 10,00 cannot cover 30,00, so the search goes on to the second, of
         // 50,00, which is cancelled in part. Amounts are not spread over several payments.
         j.iCancelPayment("DINHEIRO", 3000);
         // No payment has this name, so nothing is cancelled, and the third slot must still be
         // empty afterwards.
         j.iCancelPayment("CHEQUE", 10);
       },
       [](const std::string& s) {
         EXPECT_EQ(PaymentSlotOf(s, 1).cCancelled, 'N');
         EXPECT_EQ(PaymentSlotOf(s, 2).cCancelled, 'P');
         EXPECT_EQ(PaymentSlotOf(s, 2).llCancelledAmount, 3000);
         EXPECT_EQ(PaymentSlotOf(s, 3).szName[0], 0);
       }},
      {"AnIdentityThatDiffersFromThePrintersMarksTheDay",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         j.iCheckDocIdentity(101, 51, 0);
         // The call before it agrees with the open document and leaves the day alone; here the CCF
         // is 52 against the recorded 51, and that one difference marks it.
         j.iCheckDocIdentity(101, 52, 0);
       },
       [](const std::string& s) { EXPECT_EQ(HeaderOf(s).iInconsistent, 1); }},
      {"ANonFiscalIdentityComparesTheGnf",
       [](CFiscalJournal& j) {
         OpenVoucher(j);
         j.iCheckDocIdentity(101, 0, 7);
       },
       [](const std::string& s) { EXPECT_EQ(HeaderOf(s).iInconsistent, 0); }},
  };
  return cases;
}

TEST(JournalRecording, EdgeCases) {
  for (const stCase& c : Cases()) {
    SCOPED_TRACE(c.szName);
    CJournalDisk disk;
    {
      // The object is destroyed before the check, so the check sees what reached the disk and not
      // what the object still held in memory.
      CFiscalJournal journal;
      CJournalDisk::Point(journal);
      c.record(journal);
    }
    c.check(disk.Journal());
    EXPECT_TRUE(disk.TagHolds());
  }
}

// ---- Records that cannot be kept ----

struct stRefusal {
  const char* szName;
  // It must leave the day unmarked and no write failure counted, which the test asserts; otherwise
  // the mark found later could not be put down to the refused call.
  std::function<void(CFiscalJournal&)> prepare;
  std::function<void(CFiscalJournal&)> refused;
  // Must match exactly one line of the captured log. Accented letters are written as single-byte
  // escapes, and the literal is split where the next letter could be read as part of the escape.
  const char* szLogged;
};

void FillPaymentTable(CFiscalJournal& j) {
  OpenCoupon(j);
  // Twenty payments are all the table takes, so the next one is refused whatever its name.
  for (int i = 0; i < 20; ++i) j.iAddPayment("DINHEIRO", 100 + i);
}

const std::vector<stRefusal>& Refusals() {
  static const std::vector<stRefusal> refusals = {
      {"ItemNumberBeyondTheTable",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         AddItem(j, 1, 1, 1);
       },
       [](CFiscalJournal& j) { AddItem(j, 1001, 1000, 100); }, "item 1001 fora da tabela"},
      {"NegativeItemNumber", OpenCoupon, [](CFiscalJournal& j) { AddItem(j, -3, 1000, 100); },
       "item -3 fora da tabela"},
      {"NextItemAfterTheLastSlot",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         j.iOpenJournal();
         j.ReadHeader();
         // Moves the write position just past slot 1000, as a thousand recorded items would leave
         // it. The header is read first so that writing it back changes this one field.
         j.stHeader.iItemWritePos = kJournalItemTableOffset + 1000 * 188;
         j.WriteHeader();
         j.CloseJournal();
       },
       [](CFiscalJournal& j) { AddItem(j, 0, 1000, 100); }, "tabela de itens cheia"},
      {"TwentyFirstPayment", FillPaymentTable,
       [](CFiscalJournal& j) { j.iAddPayment("CHEQUE", 1); }, "mais de 20 pagamentos"},
      {"PaymentFormOutsideThePrinterTable", OpenCoupon, [](CFiscalJournal& j) { j.iAddPayment("", 1); },
       "forma de pagamento fora da tabela da impressora"},
      {"ItemWithoutDescription", OpenCoupon,
       [](CFiscalJournal& j) { j.iAddItem(1, "1", nullptr, 1000, "UN", 100, "", 'A', '3', '2'); },
       "item sem descri\xE7\xE3o"},
      {"TwentySecondNonFiscalTotaliser",
       [](CFiscalJournal& j) {
         // Twenty-one different names fill the table; only a new name needs a slot, so the refused
         // call has to bring one.
         for (int i = 0; i < 21; ++i)
           j.UpsertNonFiscalTotal(5, ("TOTALIZADOR " + std::to_string(i)).c_str(), i);
       },
       [](CFiscalJournal& j) { j.UpsertNonFiscalTotal(5, "OUTRO", 1); },
       "totalizadores n\xE3o fiscais cheia"},
      {"TwentySecondPaymentMeans",
       [](CFiscalJournal& j) {
         for (int i = 0; i < 21; ++i)
           j.UpsertPaymentTotal(5, ("MEIO " + std::to_string(i)).c_str(), i);
       },
       [](CFiscalJournal& j) { j.UpsertPaymentTotal(5, "TROCO          ", 1); },
       "meio de pagamento cheia"},
      {"ItemTotalBeyondSixtyFourBits", OpenCoupon,
       [](CFiscalJournal& j) { AddItem(j, 1, INT32_MAX, INT64_MAX, 'T', '2', '2'); },
       "total do item valor fora do alcance"},
      {"DiscountBeyondSixtyFourBits",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         // The total of 10^18 still fits in 64 bits, though price times quantity, 10^21 before the
         // decimals are taken off, does not. The item must be accepted, so that the discount alone
         // fails: 2000 % of it is 2 x 10^19.
         AddItem(j, 1, 1000, 1000000000000000000, 'T');
       },
       [](CFiscalJournal& j) { j.iItemDiscount(1, 200000, '%'); }, "fora do alcance"},
      {"RescaleByMoreThanNineDecimals",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         AddItem(j, 1, 1000, 100);
       },
       [](CFiscalJournal& j) { j.iCancelItem(1, 5, 13); }, "10 casas decimais"},
      {"DiscountOnAnItemNotRecorded",
       [](CFiscalJournal& j) {
         OpenCoupon(j);
         AddItem(j, 1, 1, 1);
       },
       [](CFiscalJournal& j) { j.iItemDiscount(2, 100, '$'); }, "desconto no item 2"},
      {"CancellationOfTheLastItemWhenThereIsNone", OpenCoupon,
       [](CFiscalJournal& j) { j.iCancelItem(0, 0, 0); }, "cancelamento do item 0"},
  };
  return refusals;
}

// Everything but the inconsistency flag, which is all a refused record may change.
std::string WithoutFlag(std::string sJournal) {
  // The flag is the four bytes at 460. The string came by value, so the caller's copy keeps its
  // flag and can still be checked for it.
  std::memset(sJournal.data() + 460, 0, 4);
  return sJournal;
}

TEST(JournalRecording, ARecordBeyondItsTableIsRefusedWholeLoggedAndMarksTheDay) {
  for (const stRefusal& r : Refusals()) {
    SCOPED_TRACE(r.szName);
    CJournalDisk disk;
    disk.CaptureLog();
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    r.prepare(journal);
    const std::string sBefore = disk.Journal();
    ASSERT_EQ(HeaderOf(sBefore).iInconsistent, 0);
    ASSERT_EQ(journal.iTakeWriteFailures(), 0);
    r.refused(journal);
    const std::string sAfter = disk.Journal();
    // Compared without the flag, every other byte must be the same: a refused record may leave no
    // half-written slot and no moved cursor.
    EXPECT_TRUE(WithoutFlag(sAfter) == WithoutFlag(sBefore));
    EXPECT_EQ(HeaderOf(sAfter).iInconsistent, 1);
    EXPECT_EQ(disk.LogLines("nada gravado em"), 1) << disk.LogText();
    EXPECT_EQ(disk.LogLines(r.szLogged), 1) << disk.LogText();
    EXPECT_TRUE(disk.TagHolds());
    // The call that asked for it reports it as it reports a failed write.
    EXPECT_EQ(journal.iTakeWriteFailures(), 1);
    // Taking the count also clears it, so one refusal is reported to one caller and not again to
    // the next.
    EXPECT_EQ(journal.iTakeWriteFailures(), 0);
  }
}

TEST(JournalRecording, AFullTableStillTakesUpdatesOfItsNames) {
  CJournalDisk disk;
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  for (int i = 0; i < 21; ++i) {
    journal.UpsertPaymentTotal(5, ("MEIO " + std::to_string(i)).c_str(), i);
  }
  // The name is already in the last slot, so the full table does not matter: the slot takes the
  // new CRZ and value, and there are still 21 lines.
  journal.UpsertPaymentTotal(6, "MEIO 20", 777);
  EXPECT_EQ(HeaderOf(disk.Journal()).iInconsistent, 0);
  std::vector<std::string> totals = KeyedTotalLines(journal);
  ASSERT_EQ(totals.size(), 21u);
  EXPECT_EQ(totals.back(), R"(U crz=6 name="MEIO 20" value=777)");
}

// ---- Cursors found out of their areas ----

struct stBadCursor {
  const char* szName;
  // The three cursors used are the end of the record area at 439, the item position at 443 and the
  // payment position at 447, each four bytes, little-endian.
  size_t nOffset;  // in the header
  int32_t iValue;
  std::function<void(CFiscalJournal&)> record;  // would write through that cursor
};

TEST(JournalRecording, ACursorOutOfItsAreaIsNeverWrittenThroughAndMarksTheDay) {
  // A cursor is bad not only outside its area but also between slots: 100 is no multiple of the
  // 188 bytes of an item. An end five records on is bad too, as only one record was written.
  const stBadCursor cases[] = {
      {"RecordAreaEndBeforeTheArea", 439, 5,
       [](CFiscalJournal& j) { Totaliser(j, "LX", 1, 0, "1"); }},
      {"RecordAreaEndBeyondTheFile", 439, kJournalRecordAreaOffset + 37 * 5,
       [](CFiscalJournal& j) { Totaliser(j, "LX", 1, 0, "1"); }},
      {"ItemPositionOffASlot", 443, kJournalItemTableOffset + 100,
       [](CFiscalJournal& j) { AddItem(j, 0, 1000, 100); }},
      {"ItemPositionInThePaymentTable", 443, kJournalPaymentTableOffset + 188 * 2,
       [](CFiscalJournal& j) { AddItem(j, 0, 1000, 100); }},
      {"PaymentPositionBeyondItsTable", 447, kJournalNonFiscalTableOffset + 32,
       [](CFiscalJournal& j) { j.iAddPayment("DINHEIRO", 1); }},
  };
  for (const stBadCursor& c : cases) {
    SCOPED_TRACE(c.szName);
    CJournalDisk disk;
    disk.CaptureLog();
    {
      CFiscalJournal journal;
      CJournalDisk::Point(journal);
      Totaliser(journal, "LX", 1, 0, "080000");
      OpenCoupon(journal);
    }
    std::string sEdited = disk.Journal();
    StoreLe32(reinterpret_cast<uint8_t*>(sEdited.data()) + c.nOffset, c.iValue);
    // Written straight to the disk, past any journal object, so the tag is not brought up to date
    // with it. That is why this test does not ask whether the tag holds.
    disk.fs.Write(disk.InTemp("temp_ctp.dat"), sEdited);

    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    EXPECT_EQ(HeaderOf(disk.Journal()).iInconsistent, 1);
    const std::string sMarked = disk.Journal();
    EXPECT_TRUE(WithoutFlag(sMarked) == WithoutFlag(sEdited));
    // Finding the bad cursor at the open marks the day but counts no failure, so the one counted
    // below belongs to the record that was refused.
    ASSERT_EQ(journal.iTakeWriteFailures(), 0);
    c.record(journal);
    // With the day already marked, a refused record has nothing left to change and the file must
    // stay the same to the byte.
    EXPECT_TRUE(disk.Journal() == sMarked);
    EXPECT_EQ(disk.LogLines("cursores inv\xE1lidos em"), 1);
    EXPECT_EQ(journal.iTakeWriteFailures(), 1) << "the record not written is the call's failure";
  }
}

TEST(JournalRecording, ANewJournalsCursorsAreUsable) {
  CJournalDisk disk;
  disk.CaptureLog();
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  Totaliser(journal, "LX", 1, 0, "080000");
  EXPECT_EQ(HeaderOf(disk.Journal()).iInconsistent, 0);
  EXPECT_EQ(HeaderOf(disk.Journal()).iRecordAreaEnd, kJournalRecordAreaOffset + 37);
  EXPECT_EQ(disk.LogLines("Jornada:"), 0);
}

TEST(JournalRecording, ABuyerNumberThatDoesNotFitIsLoggedAndNotKept) {
  CJournalDisk disk;
  disk.CaptureLog();
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  OpenCoupon(journal);
  journal.iSetConsumer2("ANA", "99999999999999999999", 102, 2);
  // Twenty digits do not fit in 14, so zeros are kept rather than a shortened number that could
  // belong to someone else. Unlike a record beyond its table, this is only logged and the day
  // stays consistent.
  EXPECT_STREQ(DocumentOf(disk.Journal()).szPendingId, "00000000000000");
  EXPECT_EQ(HeaderOf(disk.Journal()).iInconsistent, 0);
  EXPECT_EQ(disk.LogLines("CPF/CNPJ do comprador com mais de 14 d\xEDgitos"), 1) << disk.LogText();
}

// ---- Before the journal is pointed anywhere, and when it cannot be opened ----

TEST(JournalRecording, AnOperationBeforeThePathsAreSetTouchesNothing) {
  CJournalDisk disk;
  disk.CaptureLog();
  CFiscalJournal journal;
  // The object was never pointed at its folders, so the calls return without making a file and
  // without a log line.
  OpenCoupon(journal);
  AddItem(journal, 1, 1000, 100);
  EXPECT_FALSE(disk.fs.Exists(disk.InTemp("temp_ctp.dat")));
  EXPECT_EQ(disk.LogLines("Jornada:"), 0);
}

TEST(JournalRecording, AJournalThatCannotBeLockedLosesTheRecordVisibly) {
  CJournalDisk disk;
  disk.CaptureLog();
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  const std::string sBefore = disk.Journal();
  {
    // Holding the lock file keeps the journal from opening for the length of this block; it is
    // released when pLock goes out of scope.
    auto pLock = disk.fs.TryLockFile(disk.InTemp("temp_ctp.lck"));
    ASSERT_TRUE(pLock);
    OpenCoupon(journal);
  }
  EXPECT_TRUE(disk.Journal() == sBefore);
  EXPECT_GE(disk.LogLines("falha de grava\xE7\xE3o"), 1);
  // The mark could not reach the file while the lock was held, as the unchanged bytes show. It
  // appears in the header at the first read after the release, so the loss is not forgotten.
  journal.ReadHeader();
  EXPECT_EQ(journal.stHeader.iInconsistent, 1);
}

// A coupon opened before the printer gave its COO, CCF and date takes them once they come, and
// the readers of the open document give what the settling compares with the printer.
TEST(JournalRecording, ACouponOpenedWithoutItsNumbersAndDateTakesThemLater) {
  CJournalDisk disk;
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  // Zeros and an empty date mean not known yet. Items and payments may be recorded meanwhile, as
  // long as the numbers and date arrive before the next document is opened.
  journal.iOpenDocument(0, 0, 0, "");
  AddItem(journal, 1, 1000, 1299);
  AddItem(journal, 2, 2000, 374);
  journal.iCancelItem(2, 0, 0);
  AddItem(journal, 3, 1000, 100);
  journal.iAddPayment("DINHEIRO", 1000);
  journal.iAddPayment("CHEQUE", 500);
  journal.iCancelPayment("CHEQUE", 200);
  int64_t llItems = 0;
  int32_t iLast = 0;
  ASSERT_EQ(journal.iReadOpenItems(&llItems, &iLast), 0);
  EXPECT_EQ(llItems, 1299 + 100) << "the item cancelled whole left out";
  EXPECT_EQ(iLast, 3);
  int64_t llPaid = 0;
  // DINHEIRO counts whole and CHEQUE less its cancelled part: 1000 + (500 - 200) = 1300.
  ASSERT_EQ(journal.iReadPaymentsTotal(&llPaid), 0);
  EXPECT_EQ(llPaid, 1300);

  journal.iSetDocNumbers(124, 24);
  journal.iSetDocDate(kDay);
  // Opening the next document flushes the one before it and empties its tables. The day stays
  // consistent because the COO, CCF and date were filled in just before.
  journal.iOpenDocument(125, 25, 0, kDay);
  EXPECT_EQ(HeaderOf(disk.Journal()).iInconsistent, 0);
  EXPECT_EQ(journal.iTakeWriteFailures(), 0);
  ASSERT_EQ(journal.iReadOpenItems(&llItems, &iLast), 0);
  EXPECT_EQ(iLast, 0) << "the items went with their coupon";
}

// The coupon's net as the journal holds what the printer gave of it: none before its subtotal,
// then the subtotal less its discount plus its surcharge, a percentage of the subtotal with its
// remainder dropped.
TEST(JournalRecording, TheCouponsNetComesFromItsSubtotalAndAdjustments) {
  struct stCase {
    const char* szCase;
    int64_t llDiscount;
    char cDiscountKind;
    int64_t llSurcharge;
    char cSurchargeKind;
    int64_t llNet;
  };
  // A value of kind V is in cents and one of kind P in hundredths of a percent: 10 % of 2902 is
  // 290,2 and counts as 290, and 0,60 % is 17,412 and counts as 17.
  const stCase kCases[] = {
      {"none", 0, 'V', 0, 'V', 2902},
      {"discount by value", 200, 'V', 0, 'V', 2702},
      {"surcharge by value", 0, 'V', 150, 'V', 3052},
      {"10 % off, the remainder dropped", 1000, 'P', 0, 'V', 2902 - 290},
      {"0,60 % on", 0, 'V', 60, 'P', 2902 + 17},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szCase);
    CJournalDisk disk;
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    journal.iOpenDocument(124, 24, 0, kDay);
    AddItem(journal, 1, 1000, 2902);
    int64_t llNet = -1;
    EXPECT_EQ(journal.iReadDocumentNet(&llNet), 1) << "no subtotal yet";
    // Without a subtotal the reader returns 1 and leaves the output alone, so a caller must test
    // the result before using the value.
    EXPECT_EQ(llNet, -1);
    journal.iSetDocSubtotal(2902);
    if (c.llDiscount != 0) journal.iSubtotalDiscount(c.llDiscount, c.cDiscountKind);
    if (c.llSurcharge != 0) journal.iSubtotalSurcharge(c.llSurcharge, c.cSurchargeKind);
    ASSERT_EQ(journal.iReadDocumentNet(&llNet), 0);
    EXPECT_EQ(llNet, c.llNet);
  }
}

// What a run that ended before the printer gave them leaves: items and payments of a document
// without its COO, or a coupon without its date, are never flushed as a document's; the day is
// marked with the cause, and the next document starts with empty tables.
TEST(JournalRecording, ADocumentThatNeverGotItsNumbersOrDateMarksTheDayWhenFlushed) {
  struct stCase {
    const char* szName;
    int32_t iCoo;
    int32_t iCcf;
    const char* szDate;
    int32_t iMark;
  };
  const stCase kCases[] = {
      {"no COO", 0, 0, kDay, kMarkTicketNumbers},
      {"no date", 124, 24, "", kMarkTicketDate},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CJournalDisk disk;
    disk.CaptureLog();
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    journal.iOpenDocument(c.iCoo, c.iCcf, 0, c.szDate);
    AddItem(journal, 1, 1000, 1299);
    journal.iAddPayment("DINHEIRO", 1299);
    // Missing numbers or date are no fault while the document is open. The mark comes only with
    // the flush that the next iOpenDocument causes.
    EXPECT_EQ(HeaderOf(disk.Journal()).iInconsistent, 0);
    journal.iOpenDocument(125, 25, 0, kDay);
    EXPECT_EQ(HeaderOf(disk.Journal()).iInconsistent, c.iMark);
    // The failure counted here is that of the document left behind; the coupon being opened starts
    // normally, with an empty item table.
    EXPECT_EQ(journal.iTakeWriteFailures(), 1);
    EXPECT_EQ(disk.LogLines("dia marcado como inconsistente"), 1) << disk.LogText();
    int64_t llItems = 0;
    int32_t iLast = 0;
    ASSERT_EQ(journal.iReadOpenItems(&llItems, &iLast), 0);
    EXPECT_EQ(iLast, 0);
    // The first cause stays.
    journal.iRecordLost("outro motivo", kMarkItem);
    EXPECT_EQ(HeaderOf(disk.Journal()).iInconsistent, c.iMark);
  }
}

TEST(JournalRecording, EveryMarkNamesItsCause) {
  EXPECT_STREQ(JournalMarkCause(kMarkNone), "");
  // The marks are taken as one unbroken run from kMarkRecordLost to kMarkLast, so a new one needs
  // its own text and kMarkLast has to move with it. Only neighbours are compared for being
  // different.
  for (int32_t iMark = kMarkRecordLost; iMark <= kMarkLast; ++iMark) {
    EXPECT_STRNE(JournalMarkCause(iMark), "") << iMark;
    if (iMark > kMarkRecordLost) {
      EXPECT_STRNE(JournalMarkCause(iMark), JournalMarkCause(iMark - 1));
    }
  }
  // A mark outside the known run gets the general text for a lost record, so a marked day is not
  // shown without a cause.
  EXPECT_STREQ(JournalMarkCause(999), JournalMarkCause(kMarkRecordLost)) << "another version's";
}

}  // namespace
}  // namespace norvane::test
