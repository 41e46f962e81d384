// The journal tool's listing: a journal's header, its open document, its records and keyed
// totals, and whether its tag holds, read without changing anything.
#include "journal/journal_listing.h"

#include <gtest/gtest.h>

#include <string>

#include "journal/fiscal_journal.h"
#include "journal/journal_test_support.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Builds a small day in a temporary journal, with one totaliser, one keyed total and an open
// document holding an item and a payment, then checks the text that JournalListing gives for it.
// The setup's journal object is gone before a listing is asked for, so the listing works from the
// files alone. Later tests edit the journal, shorten the mask or name another file, and check
// which verdict the listing ends with.
class JournalListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    const int32_t aiLx[5] = {120, 0, 0, 0, 0};
    journal.iWriteTotaliser(aiLx, "LX", "20240315", "080102");
    journal.UpsertPaymentTotal(43, "TROCO          ", 121);
    journal.iOpenDocument(121, 81, 0, "20240315");
    journal.iAddItem(1, "789", "P\xC3O DE QUEIJO", 1500, "KG", 1999, "01T1800", 'A', '3', '2');
    journal.iAddPayment("DINHEIRO", 3000);
  }
  // An empty mask name is passed on as an empty path, which asks for a listing without a tag
  // check. Otherwise the printer path is first mapped to its host path.
  std::string Listing(const std::string& sMask) {
    return JournalListing(sJournal, sMask.empty() ? "" : disk.fs.Host(sMask));
  }

  CJournalDisk disk;
  // Initialised from disk, so it must stay declared after it.
  const std::string sJournal = disk.InTemp("temp_ctp.dat");
};

TEST_F(JournalListingTest, ShowsTheHeaderTheOpenDocumentTheRecordsAndTheTag) {
  const std::string sBefore = disk.Journal();
  const std::vector<std::string> filesBefore = disk.fs.Files(disk.InTemp(""));
  const std::string sListing = Listing("\\keys\\journal.mask");
  EXPECT_EQ(sListing.substr(0, sListing.find("\n== Header")),
            "Journal " + sJournal + " (190719 bytes)\n");
  EXPECT_NE(sListing.find("\nserial=\"\"\n"), std::string::npos);
  EXPECT_NE(sListing.find("\nrecordAreaEnd=190719\nitemWritePos=1022\n"), std::string::npos);
  const std::string sRest = sListing.substr(sListing.find("\n== Current document"));
  // The rest is compared whole, so an extra or reordered line fails too. The item's net is 1500
  // thousandths at 1999, or 2998.5, cut to 2998. The raw string expects the byte C3 spelled out as
  // the four characters \xC3.
  EXPECT_EQ(
      sRest,
      "\n== Current document\n"
      R"(- ccf=81 gnf=0 coo=121 date="20240315" subtotal=0 discount=0 discountKind=' ' )"
      R"(surcharge=0 surchargeKind=' ' net=0 cancelled='N' cancelledSurcharges=0 order=' ' )"
      R"(buyer="" buyerId="" buyerCoo=0 buyerMode=0 pending="" pendingId="" pendingCoo=0 )"
      "pendingMode=0\n"
      R"(- number=1 code="789" description="P\xC3O DE QUEIJO" quantity=1500 unit="KG" price=1999 )"
      R"(discount=0 surcharge=0 net=2998 tax="01T1800" cancelled='N' cancelledQuantity=0 )"
      R"(cancelledValue=0 cancelledSurcharges=0 rounding='A' quantityDecimals='3' )"
      "priceDecimals='2'\n"
      R"(L name="DINHEIRO" amount=3000 cancelled='N' cancelledAmount=0)"
      "\n\n== Records\n"
      R"(T coo=120 gnf=0 grg=0 cdc=0 crz=0 name="LX" date="20240315" time="080102")"
      "\n\n== Keyed totals\n"
      R"(U crz=43 name="TROCO          " value=121)"
      "\n\n== Tag: holds\n");
  EXPECT_TRUE(disk.Journal() == sBefore);
  EXPECT_EQ(disk.fs.Files(disk.InTemp("")), filesBefore);
}

TEST_F(JournalListingTest, SaysWhenTheTagDoesNotHoldOrCannotBeChecked) {
  std::string sEdited = disk.Journal();
  // Written past the journal object, so the stored tag still belongs to the old bytes.
  sEdited[kJournalRecordAreaOffset + 1] = 121;
  disk.fs.Write(sJournal, sEdited);
  EXPECT_NE(Listing("\\keys\\journal.mask").find("\n== Tag: does not hold\n"), std::string::npos);
  // The journal is still the edited one: a tag that cannot be checked is reported as unchecked,
  // not as failing.
  EXPECT_NE(Listing("").find("\n== Tag: not checked (no mask file given)\n"), std::string::npos);
  disk.fs.Write(disk.fs.Host("\\keys\\short.mask"), "0123");
  EXPECT_NE(Listing("\\keys\\short.mask").find("not checked (the mask file is not 20 bytes)"),
            std::string::npos);
}

TEST_F(JournalListingTest, AFileThatIsNoJournalIsSaidToBeNone) {
  const std::string sOther = disk.InPrinter("notes.txt");
  // Starting with MFD_IND is not enough to be taken for a journal.
  disk.fs.Write(sOther, "MFD_IND but nothing else");
  EXPECT_EQ(JournalListing(sOther, ""),
            "Journal " + sOther + " (24 bytes)\nNot a journal of this version\n");
  EXPECT_EQ(JournalListing(disk.InPrinter("missing.dat"), ""),
            "Journal " + disk.InPrinter("missing.dat") + ": cannot be read\n");
}

}  // namespace
}  // namespace norvane::test
