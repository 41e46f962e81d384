// Comprovantes Não-Fiscais of a builder dump through the detail-tape run into a real file
// generator: the Ato COTEPE file's E16, E19, E20 and E21 and the PAF-ECF file's R06, read back
// by the independent checker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfd/mfd_parser.h"
#include "support/mfd_dump_builder.h"
#include "support/regcheck/regcheck.h"
#include "writers/fiscal_file_generator.h"
#include "writers/writer_test_support.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using regcheck::eKind;
using regcheck::stCheckResult;
using Out = CFiscalFileGenerator;

// Run writes under this prefix and Check builds the output name from it again, so both have to use
// the same constant.
const char kPrefix[] = "\\out\\run";
const char kTemp[] = "\\tmp\\";
// Counted from 1 January 2000: 40 days on is 10 February, the 20000210 expected in the E19 and E16
// dates.
constexpr int kDay = 40;

class MfdVoucherFilesTest : public ::testing::Test {
 protected:
  MfdVoucherFilesTest() { disk.fs.MakeFolders(disk.fs.Host("\\mfd")); }

  // The dump through a generator of the detail tape's Ato COTEPE file and the PAF-ECF file.
  void Run(eMfdGeneration eGen, const Bytes& dump) {
    // The generator is told the same generation as the reader chosen below.
    Out g(eGen == eMfdGeneration::Gen3 ? 3 : 2);
    g.iSetRange(0, 999999, 0);
    g.iSetCotepeType(2);
    g.iSetPafEnabled(1);
    // ASSERT_EQ leaves its function without a value, which is why Run returns void and its results
    // are picked up from the disk.
    ASSERT_EQ(g.iOpenOutputs(kPrefix, kTemp), 0);
    disk.fs.Write(disk.fs.Host("\\mfd\\dump.bin"), dump);
    stMfdRunStatus status;
    if (eGen == eMfdGeneration::Gen3) {
      EXPECT_EQ(CMfdReader3::iRun(&g, "\\mfd\\dump.bin", 1, &status), 0);
    } else {
      EXPECT_EQ(CMfdReader::iRun(&g, "\\mfd\\dump.bin", 1, &status), 0);
    }
    // A PAF-ECF file without a reduction is the no-data notice.
    stCtpOtherDocRecord rz{};
    SetSlot(rz.szDenomination, "RZ");
    rz.iCrz = 1;
    g.PafOtherDocument(kDay, 1, rz);
    EXPECT_EQ(g.iCloseOutputs(kPrefix, "", ""), 0);
  }
  // Reads what iCloseOutputs left, so it belongs after Run. A finding of the checker fails the
  // test but the records are still returned, and the field checks that follow add their own
  // detail.
  stCheckResult Check(Out::eOutput output, eKind kind) {
    const stCheckResult r = regcheck::CheckBytes(kind, disk.fs.Read(disk.fs.Host(Out::OutputName(kPrefix, output))));
    EXPECT_TRUE(r.bClean()) << r.FindingsText();
    return r;
  }

  CWriterDisk disk;
};

// Both generations run on the fixture's one disk under the same paths; the record counts below
// would not hold in the second pass if lines of the first were left over.
TEST_F(MfdVoucherFilesTest, VouchersReachTheAtoCotepeAndPafEcfFiles) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    SCOPED_TRACE(eGen == eMfdGeneration::Default ? "default" : "generation 3");
    CMfdDumpBuilder b(eGen);
    if (eGen == eMfdGeneration::Gen3) b.Gen3Header('4');
    b.EcfIdentification({kDay, 100}).UserIdentification({kDay, 200}).DayOpening({kDay, 28800}, {kDay, 28801});
    // A paid voucher with an item discount and a subtotal surcharge, then a cancelled one.
    b.BeginNaoFiscal({kDay, 30000}).Consumer({"12345678909", "FULANO", "", ""}, 1).NfItem(3, 1000).NfItem(3, 500);
    // The discount falls on the second item, 500 - 50 = 450, giving a subtotal of 1000 + 450 =
    // 1450. The surcharge of 10.00 % adds 145, for a net total of 1595, and the two payments of
    // 1000 cover it.
    b.NfItemAdjustment(false, false, 50).SubtotalAdjustment(true, true, 1000).Payment(1, 1000).Payment(3, 1000);
    b.EndNaoFiscal({kDay, 30100});
    // The cancellation follows the payment and precedes the end of the document, so there is a
    // paid amount of 700 to reverse.
    b.BeginNaoFiscal({kDay, 30200}).NfItem(2, 700).Payment(1, 700).CancelNaoFiscal().EndNaoFiscal({kDay, 30300});
    b.EndKO();
    Run(eGen, b.Data());

    const stCheckResult ctp = Check(Out::kOutCotepe, eKind::kCotepe);
    const auto e19 = ctp.Records("E19");
    ASSERT_EQ(e19.size(), 2u);
    EXPECT_EQ(e19[0]->Value("subtotal"), 1450);
    // With kind P the field holds the rate, 10.00 % as 1000, and not the 145 it amounts to.
    EXPECT_EQ(e19[0]->Value("surcharge"), 1000);
    EXPECT_EQ(e19[0]->Text("surcharge kind"), "P");
    EXPECT_EQ(e19[0]->Value("net total"), 1595);
    EXPECT_EQ(e19[0]->Text("order"), "A");
    EXPECT_EQ(e19[0]->Text("cancel"), "N");
    EXPECT_EQ(e19[0]->Trimmed("buyer name"), "FULANO");
    EXPECT_EQ(e19[0]->Text("date"), "20000210");
    EXPECT_EQ(e19[1]->Text("cancel"), "S");
    // A cancelled voucher keeps its amount; the cancel mark alone tells it apart.
    EXPECT_EQ(e19[1]->Value("net total"), 700);
    const auto e20 = ctp.Records("E20");
    // Two items of the first voucher, then the one of the cancelled voucher.
    ASSERT_EQ(e20.size(), 3u);
    EXPECT_EQ(e20[0]->Trimmed("totaliser"), "Recebimento");
    EXPECT_EQ(e20[0]->Value("value"), 1000);
    EXPECT_EQ(e20[1]->Value("discount"), 50);
    // 450 is net of the item's own discount only; the subtotal surcharge is not spread into the
    // E20.
    EXPECT_EQ(e20[1]->Value("net total"), 450);
    EXPECT_EQ(e20[1]->Text("cancel"), "N");
    EXPECT_EQ(e20[2]->Text("cancel"), "S");
    EXPECT_EQ(e20[0]->Value("GNF"), e19[0]->Value("GNF"));
    const auto e21 = ctp.Records("E21");
    ASSERT_EQ(e21.size(), 3u);
    EXPECT_EQ(e21[1]->Trimmed("payment means"), "Cartao Credito");
    EXPECT_EQ(e21[1]->Value("value"), 1000);
    // A voucher's payment carries no CCF, so the GNF is what ties it to its E19.
    EXPECT_EQ(e21[1]->Value("CCF"), 0);
    EXPECT_EQ(e21[1]->Value("GNF"), e19[0]->Value("GNF"));
    EXPECT_EQ(e21[2]->Text("reversal"), "S");
    // The cancellation reverses the payment in full.
    EXPECT_EQ(e21[2]->Value("reversed value"), 700);
    // E16 is narrowed to the vouchers' lines, so other documents of the dump cannot shift the
    // indexes. The kept pointers are used while ctp is still in scope.
    std::vector<const regcheck::stRecord*> e16;
    for (const auto* p : ctp.Records("E16")) {
      if (p->Text("denomination") == "CN") e16.push_back(p);
    }
    ASSERT_EQ(e16.size(), 2u);
    EXPECT_EQ(e16[0]->Text("denomination"), "CN");
    EXPECT_EQ(e16[0]->Value("COO"), e19[0]->Value("COO"));
    EXPECT_EQ(e16[0]->Text("date"), "20000210");
    // The time is that of the voucher's end stamp: 30100 seconds are 8 h 21 min 40 s, whereas the
    // start at 30000 would give 082000.
    EXPECT_EQ(e16[0]->Text("time"), "082140");

    const stCheckResult paf = Check(Out::kOutPaf, eKind::kPaf);
    std::vector<const regcheck::stRecord*> r06;
    // Run adds an RZ document of its own to the PAF-ECF file, hence the same filter on CN.
    for (const auto* p : paf.Records("R06")) {
      if (p->Text("denomination") == "CN") r06.push_back(p);
    }
    ASSERT_EQ(r06.size(), 2u);
    // The two files are compared with each other: the R06 must name the documents the E19 names,
    // in the same order.
    EXPECT_EQ(r06[0]->Value("GNF"), e19[0]->Value("GNF"));
    EXPECT_EQ(r06[1]->Value("COO"), e19[1]->Value("COO"));
  }
}

}  // namespace
}  // namespace norvane::test
