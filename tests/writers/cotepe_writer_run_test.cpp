// A whole run of the Ato COTEPE writer fed from the fiscal-run scenario the way the fiscal-memory
// readers and the detail-tape parsers will feed it, read back field by field through the checker.
#include <gtest/gtest.h>

#include <cinttypes>
#include <string>
#include <vector>

#include "support/cotepe_documents_feed.h"
#include "support/fiscal_run_scenario.h"
#include "support/regcheck/regcheck.h"
#include "support/regulatory_records_builder.h"
#include "writers/cotepe_writer.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using regcheck::eKind;

// A path in the writer's own form. The tests pass it through disk.fs.Host() before they look for
// the file on the test disk.
const char kOut[] = "\\out\\run_CTP.txt";

// Pads with zeros on the left up to iWidth, which is a minimum: a longer number is written whole,
// never cut. Digits(12, 6) gives "000012". It serves where a field is read back with Text(), which
// keeps the zeros, so the expected side must have the same width.
std::string Digits(int64_t llValue, int iWidth) {
  char sz[32];
  snprintf(sz, sizeof sz, "%0*" PRId64, iWidth, llValue);
  return sz;
}

// Feeds each scenario to a new writer, lets it assemble the file, and compares the records the
// checker parses with the scenario itself. The expected values come from the run's structures, so
// a change in the scenario mostly needs no change here.
TEST(CotepeWriterRun, AFedRunPassesTheCheckerAndHoldsTheScenarioFieldByField) {
  // Each entry is a capacity, the later-layout flag and the layout version the checker must then
  // recognise. Capacity 3000 gets version 2 only with the flag on, while 3650 gets it with the
  // flag off.
  struct {
    int32_t iCapacity;
    bool bLaterFlag;
    int iVersion;
  } modes[] = {{3000, false, 1}, {3650, false, 2}, {3000, true, 2}};
  for (const test::stFiscalRun& run : {test::CanonicalDay(), test::TwoDaysTwoMonths()}) {
    for (const auto& m : modes) {
      SCOPED_TRACE(testing::Message() << "capacity " << m.iCapacity << " later " << m.bLaterFlag
                                      << " days " << run.days.size());
      // A new disk for each combination keeps one pass from finding the files of another. It is
      // declared before the writer so that it outlives it, since the writer's destructor may still
      // have temporary files to delete.
      test::CWriterDisk disk;
      CCotepeWriter w(m.iCapacity);
      w.Reset(0, 0, 0);
      w.SetExtendedLayout(m.bLaterFlag);
      w.Open(kOut, "\\tmp\\");
      test::FeedCotepeRun(w, run);
      // The Emit calls follow the whole feed because these records sum up the run: E01, for one,
      // must show the CRZ and date of the last day as well as those of the first.
      w.EmitE01("", "");
      w.EmitE02();
      w.EmitE12();
      w.EmitE13();
      w.Close();
      // ASSERT stops the test here, as reading records from a file that was not completed would
      // only add misleading failures.
      ASSERT_FALSE(w.Status().bFailed()) << w.Status().FirstFailure();
      EXPECT_TRUE(disk.fs.Files(disk.fs.Host("\\tmp")).empty());

      auto r = regcheck::CheckBytes(eKind::kCotepe, disk.fs.Read(disk.fs.Host(kOut)));
      ASSERT_TRUE(r.bClean()) << r.FindingsText();
      EXPECT_EQ(r.iLayoutVersion, m.iVersion);
      // This test never calls WriteE22, so the register must be absent even at capacity 3650,
      // where the file can hold it.
      EXPECT_EQ(r.Count("E22"), 0u);

      const auto& e01 = r.First("E01");
      EXPECT_EQ(e01.Trimmed("serial"), run.ecf.sSerial);
      EXPECT_EQ(e01.Text("source"), "TDM");
      EXPECT_EQ(e01.Value("first CRZ"), run.days.front().iCrz);
      EXPECT_EQ(e01.Value("last CRZ"), run.days.back().iCrz);
      EXPECT_EQ(e01.Text("first date"), run.days.front().sMovementDate);
      EXPECT_EQ(e01.Text("last date"), run.days.back().sMovementDate);
      EXPECT_EQ(e01.Trimmed("basic-software version"), "01.02.03");

      const auto& e02 = r.First("E02");
      EXPECT_EQ(e02.Text("CNPJ"), run.ecf.sCnpj);
      EXPECT_EQ(e02.Trimmed("IE"), run.ecf.sIe);
      EXPECT_EQ(e02.Trimmed("name"), run.ecf.sCompanyName);
      EXPECT_EQ(e02.Trimmed("address"), run.ecf.sAddress);
      EXPECT_EQ(e02.Value("grand total"), run.ecf.llGrandTotal);
      EXPECT_EQ(e02.Text("user number"), run.ecf.sUserNumber);

      const auto& e04 = r.First("E04");
      EXPECT_EQ(e04.Trimmed("IE"), run.ecf.sIe);

      const test::stRunDay& last = run.days.back();
      const auto& e11 = r.First("E11");
      EXPECT_EQ(e11.Value("CRO"), last.iCro);
      EXPECT_EQ(e11.Value("CRZ"), last.iCrz);
      EXPECT_EQ(e11.Value("COO"), last.iLastCoo);
      // E11 shows the last CCF and GRG of the whole run, so the walk goes through all days in
      // order and the latest value wins. Only coupons supply a CCF. A document whose GRG is 0 is
      // passed over, so GRG 5 followed by a document with 0 still leaves 5 as the expected value.
      int64_t llLastCcf = 0, llLastGrg = 0;
      for (const auto& day : run.days) {
        for (const auto& document : day.documents) {
          if (const auto* p = std::get_if<test::stRunCoupon>(&document)) llLastCcf = p->iCcf;
          if (const auto* p = std::get_if<test::stRunOtherDocument>(&document); p && p->iGrg) {
            llLastGrg = p->iGrg;
          }
        }
      }
      EXPECT_EQ(e11.Value("CCF"), llLastCcf);
      EXPECT_EQ(e11.Value("GRG"), llLastGrg);
      EXPECT_EQ(e11.Value("grand total"), last.llGrandTotal);
      EXPECT_EQ(e11.Text("date"), last.sMovementDate);

      auto e12 = r.Records("E12");
      // The loop below indexes e12 by day, so a missing record must end the test before it reads
      // past the end.
      ASSERT_EQ(e12.size(), run.days.size());
      // Each totaliser of each day becomes one string, in scenario order. With CRZ 12 and a value
      // of 1500 it ends up as "000012 name 0000000001500". Comparing the whole vectors also
      // catches an E13 that is missing, repeated or out of order.
      std::vector<std::string> e13Expected, e13Found;
      for (size_t i = 0; i < run.days.size(); ++i) {
        const test::stRunDay& day = run.days[i];
        EXPECT_EQ(e12[i]->Value("CRZ"), day.iCrz);
        EXPECT_EQ(e12[i]->Value("COO"), day.iLastCoo);
        EXPECT_EQ(e12[i]->Value("CRO"), day.iCro);
        EXPECT_EQ(e12[i]->Text("movement date"), day.sMovementDate);
        EXPECT_EQ(e12[i]->Value("gross sales"), day.llGrossSales);
        EXPECT_EQ(e12[i]->Text("ISSQN discount"), "N");
        for (const auto& t : day.totalisers) {
          e13Expected.push_back(Digits(day.iCrz, 6) + " " + t.sName + " " + Digits(t.llValue, 13));
        }
      }
      for (const auto* p : r.Records("E13")) {
        e13Found.push_back(p->Text("CRZ") + " " + p->Trimmed("totaliser") + " " + p->Text("value"));
      }
      EXPECT_EQ(e13Found, e13Expected);
    }
  }
}

// What a payment's E21 shows after its document's marks and reversals.
std::string PaymentMarks(const test::stRunPayment& p, bool bDocumentCancelled, bool bMode4) {
  // A cancelled document reverses the full payment at both capacities. A payment voided by itself
  // does so only in mode 4, because the other modes ignore the list of voided payments.
  if (bDocumentCancelled || (p.bVoided && bMode4)) return "S " + std::to_string(p.llValue);
  // The voided test comes before the reversed amount is looked at, so outside mode 4 a voided
  // payment shows "N 0" whatever its llReversed holds.
  if (p.bVoided || p.llReversed == 0) return "N 0";
  // Here the payment has a reversed amount. For a payment of 2500, a reversal of 2500 gives "S
  // 2500" and one of 1000 gives "P 1000".
  return (p.llReversed == p.llValue ? "S " : "P ") + std::to_string(p.llReversed);
}

// One walk over the day's documents builds the expected strings for each register, then the
// checker's records are turned into strings of the same shape. Both sides must keep the same field
// order and separators, so a field added to one must be added to the other. Equal vectors prove
// the order of the records as well as their content.
TEST(CotepeWriterRun, TheDaysDocumentsReachE14ToE22FieldByFieldWithTheirCancellations) {
  const test::stFiscalRun run = test::CanonicalDayWithVoids();
  const test::stRunDay& day = run.days[0];
  for (int32_t iCapacity : {3000, 3650}) {
    SCOPED_TRACE(iCapacity);
    // Capacity 3650 is the one that selects mode 4, where the writer also marks the lines of
    // cancelled documents and voided payments.
    bool bMode4 = iCapacity == 3650;
    test::CWriterDisk disk;
    CCotepeWriter w(iCapacity);
    w.Reset(0, 0, 0);
    w.Open(kOut, "\\tmp\\");
    test::FeedCotepeRun(w, run);
    // The E22 is written only for mode 4. The other modes would leave it out of the file, and the
    // count near the end expects none for them.
    if (bMode4) {
      w.WriteE22(run.ecf.sSerial.c_str(), run.ecf.sModel.c_str(), "0001",
                 run.ecf.sInstallationDate.c_str());
    }
    test::FeedCotepeDocuments(w, run);
    w.EmitE01("", "");
    w.EmitE02();
    w.EmitE12();
    w.EmitE13();
    w.FillMissingRegisters('T');
    w.Close();
    ASSERT_FALSE(w.Status().bFailed()) << w.Status().FirstFailure();
    auto r = regcheck::CheckBytes(eKind::kCotepe, disk.fs.Read(disk.fs.Host(kOut)));
    ASSERT_TRUE(r.bClean()) << r.FindingsText();

    std::vector<std::string> e14, e15, e16, e19, e20, e21;
    std::vector<std::string> e14Found, e15Found, e16Found, e19Found, e20Found, e21Found;
    for (const auto& document : day.documents) {
      if (const auto* c = std::get_if<test::stRunCoupon>(&document)) {
        bool bCancelled = c->cancel != test::eRunCancel::kNone;
        // "P" needs both a percentage and an effective amount other than 0. An adjustment of 10
        // percent whose effective amount is 0 is therefore expected as "0V".
        auto Kind = [](const test::stRunAdjustment& a) {
          return a.llEffective() != 0 && a.iPercent != 0 ? "P" : "V";
        };
        // The brackets show where the buyer's name begins and ends, so an empty one appears as
        // "[]". A blank order is expected as 'D'. The buyer's document is compared as a number,
        // which drops leading zeros, and an empty one becomes 0 without reaching stoll, which
        // would throw.
        e14.push_back(std::to_string(c->iCoo) + " " + std::to_string(c->iCcf) + " " + day.sMovementDate +
                      " " + std::to_string(c->llSubtotal) + " " +
                      std::to_string(c->discount.llEffective()) + Kind(c->discount) + " " +
                      std::to_string(c->surcharge.llEffective()) + Kind(c->surcharge) + " " +
                      std::to_string(c->llTotal) + " " + (bCancelled ? "S" : "N") + " " +
                      (c->cOrder == ' ' ? 'D' : c->cOrder) + " [" + c->sBuyerName + "] " +
                      std::to_string(c->sBuyerDocument.empty() ? 0 : std::stoll(c->sBuyerDocument)));
        for (const auto& item : c->items) {
          // Full cancellation, of the coupon or of the item, wins over a partial one: an item with
          // a cancelled value inside a cancelled coupon is "S", not "P".
          const char* szCancel = bCancelled || item.bCancelled ? "S" : item.llCancelledValue ? "P" : "N";
          // Cancelling the whole coupon changes the mark but not the cancelled quantity and value,
          // which stay the item's own: an item with neither shows "S 0 0". A cancelled surcharge
          // is expected with its full amount in a field of its own. The last two numbers are
          // joined, so 3 quantity decimals and 2 price decimals read "32".
          e15.push_back(std::to_string(c->iCoo) + " " + std::to_string(c->iCcf) + " " +
                        Digits(item.iNumber, 3) + " " + item.sCode + " [" + item.sDescription + "] " +
                        std::to_string(item.llQuantity) + " " + item.sUnit + " " +
                        std::to_string(item.llUnitPrice) + " " +
                        std::to_string(item.discount.llEffective()) + " " +
                        std::to_string(item.surcharge.llEffective()) + " " + std::to_string(item.llNet) +
                        " " + item.sTaxCode + " " + szCancel + " " +
                        std::to_string(item.llCancelledQuantity) + " " +
                        std::to_string(item.llCancelledValue) + " " +
                        std::to_string(item.surcharge.bCancelled ? item.surcharge.llAmount : 0) + " T " +
                        std::to_string(item.iQuantityDecimals) + std::to_string(item.iPriceDecimals));
        }
        for (const auto& p : c->payments) {
          // A coupon's payment carries its CCF and a GNF of 0, and a voucher's below has it the
          // other way round. Both go into the same vector, so E21 must follow the order of the
          // documents across the two kinds.
          e21.push_back(std::to_string(c->iCoo) + " " + std::to_string(c->iCcf) + " 0 " + p.sMeans + " " +
                        std::to_string(p.llValue) + " " + PaymentMarks(p, bCancelled, bMode4));
        }
      } else if (const auto* v = std::get_if<test::stRunVoucher>(&document)) {
        e19.push_back(std::to_string(v->iCoo) + " " + std::to_string(v->iGnf) + " " +
                      std::to_string(v->llSubtotal) + " " + std::to_string(v->llTotal) + " " +
                      (v->bCancelled ? "S" : "N"));
        for (const auto& item : v->items) {
          // Voucher items have no partial cancellation here: the mark is "S" if the voucher or the
          // item is cancelled and "N" otherwise.
          e20.push_back(std::to_string(v->iCoo) + " " + Digits(item.iNumber, 3) + " " + item.sTotaliser +
                        " " + std::to_string(item.llValue) + " " +
                        std::to_string(item.discount.llEffective()) + " " +
                        std::to_string(item.surcharge.llEffective()) + " " + std::to_string(item.llNet) +
                        " " + (v->bCancelled || item.bCancelled ? "S" : "N") + " " +
                        std::to_string(item.surcharge.bCancelled ? item.surcharge.llAmount : 0));
        }
        for (const auto& p : v->payments) {
          e21.push_back(std::to_string(v->iCoo) + " 0 " + std::to_string(v->iGnf) + " " + p.sMeans + " " +
                        std::to_string(p.llValue) + " " + PaymentMarks(p, v->bCancelled, bMode4));
        }
      } else if (const auto* x = std::get_if<test::stRunCancellation>(&document)) {
        // A cancellation is expected as an E16 named "CN" under its own COO, with GNF, GRG and CRZ
        // all 0.
        e16.push_back("CN " + std::to_string(x->iCoo) + " 0 0 0 " + day.sMovementDate + " " + x->sTime);
      } else {
        // std::get throws if the variant holds some other type, so a new kind of document added to
        // the scenario fails here and cannot be skipped unnoticed.
        const auto& o = std::get<test::stRunOtherDocument>(document);
        // Only a document named "RZ" carries the day's CRZ; the others must show 0.
        e16.push_back(o.sDenomination + " " + std::to_string(o.iCoo) + " " + std::to_string(o.iGnf) + " " +
                      std::to_string(o.iGrg) + " " + std::to_string(o.sDenomination == "RZ" ? day.iCrz : 0) +
                      " " + day.sMovementDate + " " + o.sTime);
      }
    }
    for (const auto* p : r.Records("E14")) {
      // Value() compares numbers whatever their padding, Trimmed() drops the padding of names, and
      // Text() keeps the field as written. The expected side is built to match each choice.
      e14Found.push_back(std::to_string(p->Value("COO")) + " " + std::to_string(p->Value("CCF")) + " " +
                         p->Text("date") + " " + std::to_string(p->Value("subtotal")) + " " +
                         std::to_string(p->Value("discount")) + p->Text("discount kind") + " " +
                         std::to_string(p->Value("surcharge")) + p->Text("surcharge kind") + " " +
                         std::to_string(p->Value("net total")) + " " + p->Text("cancel") + " " +
                         p->Text("order") + " [" + p->Trimmed("buyer name") + "] " +
                         std::to_string(p->Value("buyer document")));
      EXPECT_EQ(p->Text("user number"), run.ecf.sUserNumber);
      EXPECT_EQ(p->Value("cancelled surcharge"), 0);
    }
    for (const auto* p : r.Records("E15")) {
      e15Found.push_back(std::to_string(p->Value("COO")) + " " + std::to_string(p->Value("CCF")) + " " +
                         p->Text("item number") + " " + p->Trimmed("code") + " [" + p->Trimmed("description") +
                         "] " + std::to_string(p->Value("quantity")) + " " + p->Trimmed("unit") + " " +
                         std::to_string(p->Value("unit price")) + " " + std::to_string(p->Value("discount")) +
                         " " + std::to_string(p->Value("surcharge")) + " " +
                         std::to_string(p->Value("net total")) + " " + p->Trimmed("totaliser") + " " +
                         p->Text("cancel") + " " + std::to_string(p->Value("cancelled quantity")) + " " +
                         std::to_string(p->Value("cancelled value")) + " " +
                         std::to_string(p->Value("cancelled surcharge")) + " " + p->Text("rounding") + " " +
                         p->Text("quantity decimals") + p->Text("price decimals"));
    }
    for (const auto* p : r.Records("E16")) {
      e16Found.push_back(p->Trimmed("denomination") + " " + std::to_string(p->Value("COO")) + " " +
                         std::to_string(p->Value("GNF")) + " " + std::to_string(p->Value("GRG")) + " " +
                         std::to_string(p->Value("CRZ")) + " " + p->Text("date") + " " + p->Text("time"));
    }
    for (const auto* p : r.Records("E19")) {
      e19Found.push_back(std::to_string(p->Value("COO")) + " " + std::to_string(p->Value("GNF")) + " " +
                         std::to_string(p->Value("subtotal")) + " " + std::to_string(p->Value("net total")) +
                         " " + p->Text("cancel"));
    }
    for (const auto* p : r.Records("E20")) {
      e20Found.push_back(std::to_string(p->Value("COO")) + " " + p->Text("item number") + " " +
                         p->Trimmed("totaliser") + " " + std::to_string(p->Value("value")) + " " +
                         std::to_string(p->Value("discount")) + " " + std::to_string(p->Value("surcharge")) +
                         " " + std::to_string(p->Value("net total")) + " " + p->Text("cancel") + " " +
                         std::to_string(p->Value("cancelled surcharge")));
    }
    for (const auto* p : r.Records("E21")) {
      e21Found.push_back(std::to_string(p->Value("COO")) + " " + std::to_string(p->Value("CCF")) + " " +
                         std::to_string(p->Value("GNF")) + " " + p->Trimmed("payment means") + " " +
                         std::to_string(p->Value("value")) + " " + p->Text("reversal") + " " +
                         std::to_string(p->Value("reversed value")));
    }
    EXPECT_EQ(e14Found, e14);
    EXPECT_EQ(e15Found, e15);
    EXPECT_EQ(e16Found, e16);
    EXPECT_EQ(e19Found, e19);
    EXPECT_EQ(e20Found, e20);
    EXPECT_EQ(e21Found, e21);

    std::vector<std::string> e17, e18, e17Found, e18Found;
    // The CRZ is a literal in both E17 and E18 and is not taken from day.iCrz, so a scenario day
    // with another CRZ needs these two lines changed.
    for (const auto& t : day.nonFiscal) e17.push_back("000012 " + t.sName + " " + Digits(t.llValue, 13));
    for (const auto& t : day.paymentMeans) e18.push_back("000012 " + t.sName + " " + Digits(t.llValue, 13));
    for (const auto* p : r.Records("E17")) {
      e17Found.push_back(p->Text("CRZ") + " " + p->Trimmed("totaliser") + " " + p->Text("value"));
    }
    for (const auto* p : r.Records("E18")) {
      e18Found.push_back(p->Text("CRZ") + " " + p->Trimmed("payment means") + " " + p->Text("value"));
    }
    EXPECT_EQ(e17Found, e17);
    EXPECT_EQ(e18Found, e18);
    // The count is asserted first because First() below needs a record to read, and at capacity
    // 3000 there is none.
    ASSERT_EQ(r.Count("E22"), bMode4 ? 1u : 0u);
    if (bMode4) {
      EXPECT_EQ(r.First("E22").Text("sequence number"), "0001");
      EXPECT_EQ(r.First("E22").Text("date"), run.ecf.sInstallationDate);
    }
  }
}

}  // namespace
}  // namespace norvane
