// Detail-tape runs of every generation into every Ato COTEPE type: E01 always names the ECF the
// dump describes, under the type's own source; a cancelled item's 60I line owes no ICMS; and
// C460 carries the buyer's document as its digits.
#include <string>
#include <vector>

#include "mfd/mfd4_files_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// One dump of a generation and layout, and what its identification says.
struct stIdentDump {
  std::string sName;
  Bytes dump;
  int iGeneration = 2;
  std::string sSerial, sModel, sType, sBrand;
  std::string sOwnSource;  // the source the dump's own identification names
  bool bDocuments = true;  // false: a dump of text tables, whose coupons reach no item records
};

constexpr const char kIdentBuyerPrinted[] = "123.456.789-09";
constexpr const char kIdentBuyerDigits[] = "12345678909";

// A day of the default generation or generation 3: a coupon whose buyer document is printed
// with its punctuation, one item sold and one cancelled, both at 18 %, and a discount on the
// subtotal, whose spreading gives every item, the cancelled one too, a working value; then the Z.
void WriteIdentDay(CMfdDumpBuilder& b) {
  b.DayOpening(At(28800), At(28801));
  stMfdItem kept;
  kept.sTax = "Ta";
  kept.llUnitPrice = 1000;
  kept.llQuantity = 1000;
  kept.sCode = "1001";
  kept.sDescription = "MANTIDO";
  stMfdItem cancelled = kept;
  cancelled.llUnitPrice = 2000;
  cancelled.sCode = "1002";
  cancelled.sDescription = "CANCELADO";
  b.BeginCupom(At(29000)).Consumer({kIdentBuyerPrinted, "JOSE", "", ""});
  b.Item(kept).Item(cancelled).CancelItem(2, 1).SubtotalAdjustment(false, false, 100);
  b.Payment(1, b.Subtotal()).EndCupom(At(29100));
  b.ReducaoZ(At(33000), At(33010));
}

stIdentDump ClassicIdentDump(eMfdGeneration eGen, char cLayout) {
  CMfdDumpBuilder b(eGen);
  if (cLayout == '3') {
    b.Gen3Header('3');
    b.EcfIdentification(At(100)).UserIdentification(At(110));
    WriteIdentDay(b);
    b.EndErased().KeyedTextTables(true);
  } else {
    OpenDump(b);
    WriteIdentDay(b);
    CloseDump(b);
  }
  stIdentDump d;
  d.sName = std::string(eGen == eMfdGeneration::Gen3 ? "generation 3" : "default") + " layout " + cLayout;
  d.dump = b.Data();
  d.iGeneration = eGen == eMfdGeneration::Gen3 ? 3 : 2;
  d.sSerial = b.Config().sSerial;
  d.sModel = b.Config().sModel;
  d.sType = b.Config().sType;
  d.sBrand = b.Config().sBrand;
  d.sOwnSource = cLayout == '3' ? "RZ " : "MFD";
  d.bDocuments = cLayout != '3';
  return d;
}

// The same day in generation 4 (cTypeDigit '3': with text tables, its source "RZ ").
stIdentDump Gen4IdentDump(char cTypeDigit) {
  CMfd4DumpBuilder b;
  b.Header(cTypeDigit);
  b.EcfIdentification({kFilesDay, 100}).UserIdentification({kFilesDay, 110});
  auto t = [](int iSeconds) { return stMfd4Stamp{kFilesDay, iSeconds}; };
  b.SetMovementDay(kFilesDay);
  b.ConfigurationEvent();  // the rate table the items are sold on
  b.DayOpening(t(28800)).Item(Mfd4Sold("5005", 1000, 880, 'a')).Payment(1, 880).EndCupom(t(28810));
  b.BeginCupom(t(29000)).Customer({kIdentBuyerPrinted, "JOSE", "", ""});
  b.Item(Mfd4Sold("1001", 1000, 1000, 'a')).Item(Mfd4Sold("1002", 1000, 2000, 'a')).CancelItem(2);
  b.SubtotalAdjustment(false, false, 100).Payment(1, 900).EndCupom(t(29100));
  b.ReductionZ(t(33000), t(33010));
  if (cTypeDigit == '3') {
    b.EndErased().TextTables(b.ItemTexts(), {{1, "CURTO"}});
  } else {
    b.EndKO();
  }
  stIdentDump d;
  d.sName = std::string("generation 4 type ") + cTypeDigit;
  d.dump = b.Data();
  d.iGeneration = 4;
  d.sSerial = b.Config().sSerial;
  d.sModel = b.Config().sModel;
  d.sType = b.Config().sType;
  d.sBrand = b.Config().sBrand;
  d.sOwnSource = cTypeDigit == '3' ? "RZ " : "MFD";
  d.bDocuments = cTypeDigit != '3';
  return d;
}

std::vector<stIdentDump> IdentDumps() {
  return {ClassicIdentDump(eMfdGeneration::Default, '4'), ClassicIdentDump(eMfdGeneration::Gen3, '4'),
          ClassicIdentDump(eMfdGeneration::Gen3, '3'), Gen4IdentDump('4'), Gen4IdentDump('3')};
}

using MfdFilesIdentificationTest = MfdFilesTest;

TEST_F(MfdFilesIdentificationTest, E01NamesTheEcfUnderTheTypesSourceForEveryTypeAndGeneration) {
  for (const stIdentDump& d : IdentDumps()) {
    for (int32_t iType = 1; iType <= 5; ++iType) {
      SCOPED_TRACE(d.sName + ", type " + std::to_string(iType));
      stFilesSelection selection;
      selection.iCotepeType = iType;
      ASSERT_EQ(Run(d.iGeneration, d.dump, selection), 0);
      EXPECT_EQ(m_iCloseAnswer, 0);
      const stCheckResult ctp = Check(Out::kOutCotepe);
      ASSERT_EQ(ctp.Count("E01"), 1u);
      const stRecord& e01 = ctp.First("E01");
      EXPECT_EQ(e01.Trimmed("serial"), d.sSerial);
      EXPECT_EQ(e01.Trimmed("model"), d.sModel);
      EXPECT_EQ(e01.Trimmed("ECF type"), d.sType);
      EXPECT_EQ(e01.Trimmed("brand"), d.sBrand);
      EXPECT_FALSE(e01.Trimmed("user CNPJ").empty());
      EXPECT_FALSE(e01.Trimmed("basic-software version").empty());
      const std::string sSource = iType == 1 || iType == 5 ? "MF "
                                  : iType == 2             ? "MFD"
                                  : iType == 4             ? "RZ "
                                                           : d.sOwnSource;
      EXPECT_EQ(e01.Text("source"), sSource);
    }
  }
}

TEST_F(MfdFilesIdentificationTest, ACancelledItemOwesNoIcmsAndTheBuyerDocumentIsItsDigits) {
  int iRuns = 0;
  for (const stIdentDump& d : IdentDumps()) {
    if (!d.bDocuments) continue;
    SCOPED_TRACE(d.sName);
    ++iRuns;
    ASSERT_EQ(Run(d.iGeneration, d.dump), 0);
    const stCheckResult sintegra = Check(Out::kOutSintegra);
    int iCancelled = 0, iSold = 0;
    for (const stRecord* p : sintegra.Records("60I")) {
      if (p->Trimmed("code") == "1002") {
        ++iCancelled;
        EXPECT_EQ(p->Text("tax code"), "CANC") << p->sLine;
        EXPECT_EQ(p->Value("ICMS"), 0) << p->sLine;
      } else if (p->Trimmed("code") == "1001" && p->Text("tax code") == "1800") {
        ++iSold;
        // 18 % of what the item is worth (the discount may have its own "DESC" line).
        EXPECT_GT(p->Value("base"), 0) << p->sLine;
        EXPECT_EQ(p->Value("ICMS"), p->Value("base") * 1800 / 10000) << p->sLine;
      }
    }
    EXPECT_EQ(iCancelled, 1);
    EXPECT_EQ(iSold, 1) << Read(Out::kOutSintegra);
    const stCheckResult sped = Check(Out::kOutSped);
    bool bBuyer = false;
    for (const stRecord* p : sped.Records("C460")) {
      if (!p->Text("buyer document").empty()) {
        bBuyer = true;
        EXPECT_EQ(p->Text("buyer document"), kIdentBuyerDigits) << p->sLine;
      }
    }
    EXPECT_TRUE(bBuyer) << "no coupon carried its buyer's document";
  }
  EXPECT_EQ(iRuns, 3) << "the default generation, generation 3 and generation 4";
}

}  // namespace
}  // namespace norvane::test
