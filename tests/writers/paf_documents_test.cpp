// The PAF-ECF document registers R04 to R07 and the fill step, proved by the checker.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "support/paf_records_builder.h"
#include "support/regcheck/regcheck.h"
#include "support/regulatory_records_builder.h"
#include "writers/fixed_fields.h"
#include "writers/paf_writer.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using regcheck::eKind;

// Feeds coupons, items, payments and other documents to one CPafWriter and reads the written
// registers back by field name through the checker. A test stages records, adjusts them while they
// are staged, then flushes them into register lines. An "RZ" document has to be given as well,
// since a run without one ends as the no-data notice. The finish then writes R01 to R03, adds
// fillers, closes the output and hands its bytes to the checker.
const char kOut[] = "\\out\\run_PAF.txt";
const char kTemp[] = "\\tmp\\";

class PafDocumentsTest : public ::testing::Test {
 protected:
  // The 3000 bounds the reduction numbers the writer accepts. The serial and model set here stand
  // in for those a record leaves empty, as the zeroed coupon of a later test does.
  PafDocumentsTest() : w(3000) {
    w.Reset(0, 0, 0);
    w.SetEcfSerial("SERIAL01", 0, "MODEL01");
    w.Open(kOut, kTemp);
  }
  // The finish of a run; the file must pass every rule of the checker.
  regcheck::stCheckResult Finish() {
    w.WriteR01();
    w.WriteR02();
    w.WriteR03();
    // Runs after R02 and R03 are written, so registers that have lines get no filler, and before
    // Close() completes the output.
    w.FillMissingRegisters('F');
    w.Close();
    w.WriteNoDataNotice();
    EXPECT_FALSE(w.Status().bFailed()) << w.Status().FirstFailure();
    regcheck::stCheckResult r = regcheck::CheckBytes(eKind::kPaf, disk.fs.Read(disk.fs.Host(kOut)));
    EXPECT_TRUE(r.bClean()) << r.FindingsText();
    return r;
  }
  // Counts as the run's reduction but writes no R06 line. Day 8796 is 31 January 2024 counted from
  // 2000-01-01: 8766 days for 24 years, plus 30.
  void Rz() { w.OtherDocument("SERIAL01", 0, "MODEL01", 9, 0, 0, 0, "RZ", "20240131", "235900", 8796); }
  // The quantity 1000 has three decimals, so it is one unit, and a price of 500 has two, so it is
  // 5.00. Fields not set here stay zero from the initialiser.
  static stCtpItemRecord Item(const char* szNumber, int64_t llUnitPrice, int64_t llNet) {
    stCtpItemRecord r{};
    SetSlot(r.szCoo, "000101");
    SetSlot(r.szCcf, "000050");
    SetSlot(r.szItemNumber, szNumber);
    SetSlot(r.szProductCode, "789");
    SetSlot(r.szDescription, "CAFE");
    r.llQuantity = 1000;
    SetSlot(r.szUnit, "UN");
    r.llUnitPrice = llUnitPrice;
    r.llNetTotal = llNet;
    SetSlot(r.szTaxCode, "F1");
    r.cQuantityDecimals = '3';
    r.cPriceDecimals = '2';
    return r;
  }
  // COO 101 and CCF 50 match the text numbers of Item(); the COO also appears in the log line of a
  // dropped payment.
  static stCtpPaymentRecord Payment(const char* szMeans, int64_t llValue) {
    stCtpPaymentRecord r{};
    r.iCoo = 101;
    r.iCcf = 50;
    SetSlot(r.szMeans, szMeans);
    r.llValue = llValue;
    return r;
  }

  // Declared before the writer, so it is built first and destroyed last: the writer still has its
  // disk when it is destroyed.
  test::CWriterDisk disk;
  CPafWriter w;
};

TEST_F(PafDocumentsTest, TheCanonicalDayWritesEveryRegisterWithTheScenarioFields) {
  test::stFiscalRun run = test::CanonicalDay();
  w.SetEcfIdentification(test::PafIdentRecord(run));
  w.SetDeveloper(test::PafDeveloperRecord(run));
  std::vector<stCtpCouponRecord> coupons;
  std::vector<stCtpItemRecord> items;
  std::vector<stCtpPaymentRecord> payments;
  for (const auto& day : run.days) {
    for (const auto& t : test::TotaliserRecords(day)) {
      w.StoreTotaliser(t.sCrz.c_str(), t.sCode.c_str(), t.sValue.c_str());
    }
    w.StoreReduction(test::FiscalMemoryReduction(run, day));
    for (const auto& document : day.documents) {
      if (const auto* c = std::get_if<test::stRunCoupon>(&document)) {
        // The vectors keep what was staged, in the order staged, as the expected lines of R04, R05
        // and R07.
        coupons.push_back(test::CouponRecord(run, day, *c));
        w.StageCoupon(coupons.back());
        for (const auto& item : test::ItemRecords(run, *c)) {
          items.push_back(item);
          w.StageItem(item);
        }
        for (const auto& payment : test::PaymentRecords(run, *c)) {
          payments.push_back(payment);
          w.StagePayment(payment);
        }
        // Flushed before the next document, so that the staged items and payments belong to one
        // coupon at a time.
        w.FlushCoupon();
        w.FlushItems();
        w.FlushPayments();
      } else if (const auto* o = std::get_if<test::stRunOtherDocument>(&document)) {
        w.OtherDocument(run.ecf.sSerial.c_str(), 0, run.ecf.sModel.c_str(), o->iCoo, o->iGnf,
                        o->iGrg, o->iCdc, o->sDenomination.c_str(), day.sMovementDate.c_str(),
                        o->sTime.c_str(), 8796);
      }
    }
  }
  regcheck::stCheckResult r = Finish();
  auto r04 = r.Records("R04");
  ASSERT_EQ(r04.size(), coupons.size());
  for (size_t i = 0; i < coupons.size(); ++i) {
    EXPECT_EQ(r04[i]->Value("COO"), coupons[i].iCoo);
    EXPECT_EQ(r04[i]->Value("CCF"), coupons[i].iCcf);
    EXPECT_EQ(r04[i]->Value("subtotal"), coupons[i].llSubtotal);
    EXPECT_EQ(r04[i]->Value("net total"), coupons[i].llNetTotal);
    EXPECT_EQ(r04[i]->Text("cancel"), std::string(1, coupons[i].cCancel));
    EXPECT_EQ(r04[i]->Trimmed("serial"), run.ecf.sSerial);
  }
  auto r05 = r.Records("R05");
  ASSERT_EQ(r05.size(), items.size());
  int iOwn = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(r05[i]->Value("COO"), llDigitsToInt64(SlotText(items[i].szCoo)));
    EXPECT_EQ(r05[i]->Value("item number"), llDigitsToInt64(SlotText(items[i].szItemNumber)));
    EXPECT_EQ(r05[i]->Value("net total"), items[i].llNetTotal);
    EXPECT_EQ(r05[i]->Value("cancelled value"), llDigitsToInt64(SlotText(items[i].szCancelledValue)));
    EXPECT_EQ(r05[i]->Text("rounding"), "T");
    // A trailing 0x7F in the description marks an item of own production, which R05 prints as "P";
    // the others print "T".
    bool bOwn = SlotText(items[i].szDescription).back() == '\x7F';
    iOwn += bOwn;
    EXPECT_EQ(r05[i]->Text("production"), bOwn ? "P" : "T");
  }
  // The scenario must hold one marked item, otherwise the "P" case above would go untested.
  EXPECT_EQ(iOwn, 1);
  auto r07 = r.Records("R07");
  ASSERT_EQ(r07.size(), payments.size());
  for (size_t i = 0; i < payments.size(); ++i) {
    EXPECT_EQ(r07[i]->Trimmed("payment means"), SlotText(payments[i].szMeans));
    EXPECT_EQ(r07[i]->Value("value"), payments[i].llValue);
    EXPECT_EQ(r07[i]->Value("reversed value"), payments[i].llReversed);
  }
  EXPECT_EQ(r.Count("R02"), 1u);
  EXPECT_GE(r.Count("R06"), 1u);
}

TEST_F(PafDocumentsTest, CouponAndItemFieldsAreStagedAsTheRegistersGiveThem) {
  stCtpCouponRecord c{};
  c.iCoo = 101;
  c.iCcf = 50;
  SetSlot(c.szDate, "20240131");
  // Punctuation is dropped and the 11 digits are padded with zeros to the 14 of the field:
  // "00012345678909".
  SetSlot(c.szBuyerDocument, "123.456.789-09");
  c.cCancel = 'N';
  w.StageCoupon(c);
  w.FlushCoupon();
  c.szBuyerDocument[0] = 0;
  w.StageCoupon(c);
  // Acts on the staged copy: c.cCancel is still 'N', yet the line prints "S".
  w.MarkCouponCancelled();
  w.FlushCoupon();
  w.FlushCoupon();  // nothing staged: no line

  stCtpItemRecord own = Item("1", 500, 500);
  // 0xC1 without bit 7 is 0x41, the letter A. The closing 0x7F sets the production letter and is
  // printed as a blank at position 12, just after the 12 characters of "AGUA MINERAL".
  SetSlot(own.szDescription, std::string("\xC1GUA MINERAL\x7F"));
  w.StageItem(own);
  w.StageItem(Item("2", 0, 0));           // zero unit price
  w.StageItem(Item("3", 1000, 1000));
  // The call finds its item by number among those staged, so it must come before FlushItems(). The
  // later amount of 0 brings the net total back to 1000 and moves the 150 to the cancelled
  // surcharge.
  w.ItemSurcharge(150, 3);
  w.ItemSurcharge(0, 3);                  // the surcharge cancelled
  w.StageItem(Item("4", 1000, 1000));
  w.ItemDiscount(100, 4);
  w.StageItem(Item("5", 1000, 1000));
  // Cancels half of the quantity of 1000 for a value of 400, which leaves a net total of 600.
  w.ItemCancel('P', 500, 400, 5);
  w.FlushItems();
  Rz();
  regcheck::stCheckResult r = Finish();

  auto r04 = r.Records("R04");
  ASSERT_EQ(r04.size(), 2u);
  EXPECT_EQ(r04[0]->Text("buyer document"), "00012345678909");
  EXPECT_EQ(r04[1]->Text("buyer document"), "00000000000000");
  EXPECT_EQ(r04[1]->Text("cancel"), "S");
  EXPECT_EQ(r04[0]->Trimmed("serial"), "SERIAL01");  // the default serial
  auto r05 = r.Records("R05");
  ASSERT_EQ(r05.size(), 5u);
  EXPECT_EQ(r05[0]->Text("production"), "P");
  EXPECT_EQ(r05[0]->Trimmed("description"), "AGUA MINERAL");  // bit 7 of the first byte cleared
  EXPECT_EQ(r05[0]->Text("description").substr(12, 1), " ");
  EXPECT_EQ(r05[1]->Text("item number"), "000");
  EXPECT_EQ(r05[2]->Value("net total"), 1000);
  EXPECT_EQ(r05[2]->Value("surcharge"), 0);
  EXPECT_EQ(r05[2]->Value("cancelled surcharge"), 150);
  EXPECT_EQ(r05[3]->Value("net total"), 900);
  EXPECT_EQ(r05[3]->Value("discount"), 100);
  EXPECT_EQ(r05[4]->Text("cancel"), "P");
  EXPECT_EQ(r05[4]->Value("cancelled quantity"), 500);
  EXPECT_EQ(r05[4]->Value("cancelled value"), 400);
  EXPECT_EQ(r05[4]->Value("net total"), 600);
}

TEST_F(PafDocumentsTest, ReversalsSpreadOverPaymentsAndCancelledPaymentsAreStillWritten) {
  w.StagePayment(Payment("Dinheiro", 1000));
  w.StagePayment(Payment("Cartao", 300));
  w.StagePayment(Payment("Dinheiro", 500));
  // The 1200 is taken in staging order from payments of the same means: 1000 from the first, the
  // remaining 200 from the third. The fully reversed one prints "S" although 'N' is passed.
  w.ReversePayment('N', "Dinheiro", 1200);
  w.FlushPayments();
  w.StagePayment(Payment("Cheque", 700));
  w.StagePayment(Payment("Cheque", 100));
  w.ReversePayment('N', "Cheque", 50);
  // Drops the reversal of 50 made just before: both lines are written with "N" and a zero reversed
  // value.
  w.CancelPayments();
  w.FlushPayments();
  Rz();
  regcheck::stCheckResult r = Finish();
  auto r07 = r.Records("R07");
  ASSERT_EQ(r07.size(), 5u);
  EXPECT_EQ(r07[0]->Value("reversed value"), 1000);
  EXPECT_EQ(r07[0]->Text("reversal"), "S");
  EXPECT_EQ(r07[1]->Value("reversed value"), 0);  // another means
  EXPECT_EQ(r07[2]->Value("reversed value"), 200);
  EXPECT_EQ(r07[2]->Text("reversal"), "N");
  for (size_t i = 3; i < 5; ++i) {
    EXPECT_EQ(r07[i]->Text("reversal"), "N");
    EXPECT_EQ(r07[i]->Text("reversed value"), "0000000000000");
  }
}

TEST_F(PafDocumentsTest, ARunWithAReductionAloneGetsOneFillerPerRegister) {
  // Replaces the identity set by the fixture. Letter code 2 prints as "B".
  w.SetEcfSerial("FILLER", 2, "FMODEL");
  w.SetUserNumber("07");
  Rz();
  regcheck::stCheckResult r = Finish();
  for (const char* szRegister : {"R01", "R02", "R03", "R04", "R05", "R06", "R07"}) {
    ASSERT_EQ(r.Count(szRegister), 1u) << szRegister;
    if (std::string(szRegister) != "R01") {
      EXPECT_EQ(r.First(szRegister).Trimmed("serial"), "FILLER") << szRegister;
      EXPECT_EQ(r.First(szRegister).Text("MF letter"), "B") << szRegister;
    }
  }
  // The fillers of R02 and R03 print "00" even though a user number was set; the one of R04 takes
  // the "07".
  EXPECT_EQ(r.First("R02").Text("user number"), "00");
  EXPECT_EQ(r.First("R03").Text("user number"), "00");
  EXPECT_EQ(r.First("R04").Text("user number"), "07");
  EXPECT_EQ(r.First("R05").Text("item number"), "000");
  EXPECT_EQ(r.First("R05").Text("cancel"), " ");
}

TEST_F(PafDocumentsTest, PaymentsStagedButNeverFlushedLeaveNoFiller) {
  // Staging alone is enough for R07 to count as present, so the fill step adds nothing, and
  // without a flush no line exists either. Finish() is not used because it demands a file without
  // findings.
  w.StagePayment(Payment("Dinheiro", 1000));
  Rz();
  w.WriteR01();
  w.FillMissingRegisters('F');
  w.Close();
  regcheck::stCheckResult r = regcheck::CheckBytes(eKind::kPaf, disk.fs.Read(disk.fs.Host(kOut)));
  EXPECT_EQ(r.Count("R07"), 0u);
  EXPECT_EQ(r.Count("R06"), 1u);
}

TEST_F(PafDocumentsTest, BoundsKeepEveryLineAtItsLengthAndAreLogged) {
  // The values run from 100 to 151. The first 51 are kept, so the last line holds 150, and the one
  // of 151 is dropped and logged.
  for (int i = 0; i < 52; ++i) w.StagePayment(Payment("Dinheiro", 100 + i));
  w.FlushPayments();
  w.StageItem(Item("1", 1000, 1000));
  // Item numbers outside 1 to 999 change nothing and log one line per call, three here, so item 1
  // keeps its net total of 1000 and its "N".
  w.ItemSurcharge(10, 0);
  w.ItemDiscount(10, 1000);
  w.ItemCancel('S', 0, 0, 1000);
  w.StageItem(Item("0", 1000, 1000));  // slot 0 is never written
  w.FlushItems();
  stCtpCouponRecord c{};
  // Seven digits do not fit the six of the field, so the low-order 234567 is printed. The negative
  // total below prints as zeros, and both original values go to the log.
  c.iCoo = 1234567;
  c.llNetTotal = -5;
  SetSlot(c.szDate, "20240131");
  w.StageCoupon(c);
  w.FlushCoupon();
  Rz();
  regcheck::stCheckResult r = Finish();
  auto r07 = r.Records("R07");
  ASSERT_EQ(r07.size(), 51u);
  EXPECT_EQ(r07.back()->Value("value"), 150);
  EXPECT_EQ(disk.LogLines("pagamento al\xE9m de 51 do COO 101 descartado"), 1) << disk.LogText();
  auto r05 = r.Records("R05");
  ASSERT_EQ(r05.size(), 1u);
  EXPECT_EQ(r05[0]->Value("net total"), 1000);
  EXPECT_EQ(r05[0]->Text("cancel"), "N");
  EXPECT_EQ(disk.LogLines("fora de 1 a 999 ignorado"), 3);
  EXPECT_EQ(r.First("R04").Text("COO"), "234567");
  EXPECT_EQ(r.First("R04").Text("net total"), "00000000000000");
  EXPECT_GE(disk.LogLines("1234567"), 1) << disk.LogText();
  EXPECT_GE(disk.LogLines("-5"), 1) << disk.LogText();
}

}  // namespace
}  // namespace norvane
