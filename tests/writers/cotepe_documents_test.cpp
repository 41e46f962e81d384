// Registers E14 to E22 of the Ato COTEPE writer: staging, adjustments, cancellations, flushes
// and the slot bounds, read back through the independent checker.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/regcheck/regcheck.h"
#include "writers/cotepe_writer.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using regcheck::eKind;

const char kOut[] = "\\out\\run_CTP.txt";
// Twenty characters, the full width of the serial column, so this serial shows no padding when a
// field is compared with it.
const char kSerial[] = "BE091210100011223344";
const char kModel[] = "FS700";

// A valid coupon with no adjustment, its net equal to its subtotal. Tests change only the fields
// they are about.
stCtpCouponRecord Coupon(int32_t iCoo) {
  stCtpCouponRecord r{};
  SetSlot(r.szSerial, kSerial);
  SetSlot(r.szModel, kModel);
  r.iCcf = 55;
  r.iCoo = iCoo;
  SetSlot(r.szDate, "20240131");
  r.llSubtotal = 1000;
  r.cDiscountKind = 'P';  // the kinds of an absent adjustment become "V"
  r.cSurchargeKind = 'P';
  r.llNetTotal = 1000;
  r.cCancel = 'N';
  r.cOrder = 'D';
  SetSlot(r.szBuyerName, "JOAO DA SILVA");
  SetSlot(r.szBuyerDocument, "12345678909");
  return r;
}

// A quantity of 1000 with three decimals is one unit, so the unit price can equal the net total.
// COO and CCF are texts in this record, while the coupon and payment records hold them as numbers.
stCtpItemRecord Item(int32_t iCoo, const char* szNumber, int64_t llNet) {
  stCtpItemRecord r{};
  SetSlot(r.szSerial, kSerial);
  SetSlot(r.szModel, kModel);
  SetSlot(r.szCoo, std::to_string(iCoo));
  SetSlot(r.szCcf, "55");
  SetSlot(r.szItemNumber, szNumber);
  SetSlot(r.szProductCode, "7891000100103");
  SetSlot(r.szDescription, "CHOCOLATE");
  r.llQuantity = 1000;
  SetSlot(r.szUnit, "UN");
  r.llUnitPrice = llNet;
  r.llNetTotal = llNet;
  SetSlot(r.szTaxCode, "01T1800");
  r.cCancel = 'N';
  r.cRounding = 'T';
  r.cQuantityDecimals = '3';
  r.cPriceDecimals = '2';
  return r;
}

stCtpVoucherItemRecord VoucherItem(int32_t iCoo, const char* szNumber, int64_t llValue) {
  stCtpVoucherItemRecord r{};
  SetSlot(r.szSerial, kSerial);
  SetSlot(r.szModel, kModel);
  SetSlot(r.szFirstCounter, std::to_string(iCoo));
  SetSlot(r.szSecondCounter, "8");
  SetSlot(r.szItemNumber, szNumber);
  SetSlot(r.szTotaliser, "RECARGA");
  // The net equals the value until a discount or surcharge is applied to the staged item.
  r.llValue = r.llNetValue = llValue;
  return r;
}

stCtpPaymentRecord Payment(int32_t iCoo, const char* szMeans, int64_t llValue) {
  stCtpPaymentRecord r{};
  SetSlot(r.szSerial, kSerial);
  SetSlot(r.szModel, kModel);
  r.iCoo = iCoo;
  r.iCcf = 55;
  SetSlot(r.szMeans, szMeans);
  r.llValue = llValue;
  return r;
}

// The identification a detail-tape run gives E01; it also sets the default and filler serial.
void Identify(CCotepeWriter& w) {
  // Tests that leave a record's serial or model empty, and those of the fill step, expect to find
  // this serial and model in the file.
  stCtpIdentRecord r{};
  SetSlot(r.szSerial, kSerial);
  SetSlot(r.szEcfType, "ECF-IF");
  SetSlot(r.szBrand, "KORVA");
  SetSlot(r.szModel, kModel);
  SetSlot(r.szSoftwareVersion, "010203");
  SetSlot(r.szInstallationDate, "20230105");
  SetSlot(r.szInstallationTime, "093000");
  SetSlot(r.szSequenceNumber, "001");
  SetSlot(r.szUserCnpj, "12345678000190");
  SetSlot(r.szSource, "MFD");
  w.SetEcfIdentification(r);
}

// An item number of four characters fills its slot with no terminator, as a damaged record can.
void SetFourDigitItemNumber(stCtpItemRecord& r, const char* szFour) {
  // This copies the whole slot and adds no terminator, so szFour must have at least as many bytes
  // as the slot.
  memcpy(r.szItemNumber, szFour, sizeof r.szItemNumber);
}

// Holds one disk and one writer for tests that need a single run. Writer opens the file, the test
// stages and flushes, and Finish completes, closes and checks it. Table tests make a disk and a
// writer per case instead, so that no case sees another's file.
class CotepeDocumentsTest : public ::testing::Test {
 protected:
  CCotepeWriter& Writer(int32_t iCapacity, bool bLater = false) {
    // A second call in one test replaces the writer, so the earlier one must have been through
    // Finish by then.
    m_pWriter = std::make_unique<CCotepeWriter>(iCapacity);
    m_pWriter->Reset(0, 0, 0);
    // The layout is chosen after Reset and before Open.
    m_pWriter->SetExtendedLayout(bLater ? 1 : 0);
    m_pWriter->Open(kOut, "\\tmp\\");
    Identify(*m_pWriter);
    return *m_pWriter;
  }
  // E01 and E02, the assembly, and the file read back; the fill step is left out unless asked.
  regcheck::stCheckResult Finish(char cFillLetter = 0) {
    // E01 and E02 are emitted after the body's records, yet they stand first in the finished file.
    m_pWriter->EmitE01("20240131", "20240131");
    m_pWriter->EmitE02();
    if (cFillLetter != 0) m_pWriter->FillMissingRegisters(cFillLetter);
    m_pWriter->Close();
    EXPECT_FALSE(m_pWriter->Status().bFailed()) << m_pWriter->Status().FirstFailure();
    // Close must leave nothing behind in the temporary folder.
    EXPECT_TRUE(disk.fs.Files(disk.fs.Host("\\tmp")).empty());
    sFile = disk.fs.Read(disk.fs.Host(kOut));
    return regcheck::CheckBytes(eKind::kCotepe, sFile);
  }
  static std::string Columns(const regcheck::stRecord& r, int iFirst, int iWidth) {
    return r.sLine.substr(iFirst - 1, iWidth);
  }

  // Declared before the writer so that it is destroyed after it: the writer never outlives its
  // disk.
  test::CWriterDisk disk;
  std::unique_ptr<CCotepeWriter> m_pWriter;
  std::string sFile;
};

// Each case stages one coupon and examines the single E14 that results. The steps are: change the
// record, set up the writer, stage, act on the staged coupon, flush.
TEST_F(CotepeDocumentsTest, CouponStagingRules) {
  // Every step but expect may be null and is then skipped.
  struct stCase {
    const char* szName;
    std::function<void(stCtpCouponRecord&)> change;
    std::function<void(CCotepeWriter&)> before;  // between staging and the flush
    std::function<void(const regcheck::stRecord&)> expect;
    std::function<void(CCotepeWriter&)> setup = nullptr;  // before staging
  };
  const stCase cases[] = {
      {"a marked coupon", nullptr, [](CCotepeWriter& w) { w.MarkCouponCancelled(); },
       [](const regcheck::stRecord& e) {
         EXPECT_EQ(e.Text("cancel"), "S");
         // The raw character is tested besides the named field, so a shift of the columns shows
         // even if the checker's field table moved along with it. Index 128 is column 129.
         EXPECT_EQ(e.sLine[128], 'S');  // column 129
       }},
      {"no discount or surcharge", nullptr, nullptr,
       [](const regcheck::stRecord& e) {
         EXPECT_EQ(e.Text("discount kind"), "V");
         EXPECT_EQ(e.Text("surcharge kind"), "V");
       }},
      {"a discount of 150 cents by percentage",
       [](stCtpCouponRecord& r) {
         // The case sets the net itself, 1000 less 150, to keep the record consistent. The
         // discount keeps its kind "P" because it is not zero, while the absent surcharge still
         // turns to "V".
         r.llDiscount = 150;
         r.llNetTotal = 850;
       },
       nullptr,
       [](const regcheck::stRecord& e) {
         EXPECT_EQ(e.Value("discount"), 150);
         EXPECT_EQ(e.Text("discount kind"), "P");
         EXPECT_EQ(e.Text("surcharge kind"), "V");
         EXPECT_EQ(e.Value("net total"), 850);
       }},
      {"a buyer document with points, slash and dash",
       [](stCtpCouponRecord& r) { SetSlot(r.szBuyerDocument, "12.345/678-90"); }, nullptr,
       [](const regcheck::stRecord& e) { EXPECT_EQ(e.Text("buyer document"), "00001234567890"); }},
      {"a CPF", nullptr, nullptr,
       [](const regcheck::stRecord& e) { EXPECT_EQ(e.Text("buyer document"), "00012345678909"); }},
      {"no buyer document", [](stCtpCouponRecord& r) { r.szBuyerDocument[0] = 0; }, nullptr,
       [](const regcheck::stRecord& e) { EXPECT_EQ(e.Text("buyer document"), "00000000000000"); }},
      {"a buyer name of 35 characters",
       [](stCtpCouponRecord& r) { SetSlot(r.szBuyerName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789"); },
       nullptr,
       [](const regcheck::stRecord& e) {
         // The name is cut to 30 characters although the field is 40 wide, so ten blanks follow
         // even a name that was too long.
         EXPECT_EQ(e.Text("buyer name"), "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234" + std::string(10, ' '));
       }},
      {"no serial, model or date: the defaults, the serial right-aligned",
       [](stCtpCouponRecord& r) {
         // A zero first byte empties a text slot; the rest of its old bytes stay but no longer
         // count.
         r.szSerial[0] = r.szModel[0] = r.szDate[0] = 0;
       },
       nullptr,
       [](const regcheck::stRecord& e) {
         // The 11 characters of the serial go to the right of 20 columns, after nine blanks; the
         // model goes to the left of its 20. A missing date is written as zeros, not blanks.
         EXPECT_EQ(e.Text("serial"), "         SERIE CURTA");
         EXPECT_EQ(e.Text("model"), "MODELO              ");
         EXPECT_EQ(e.Text("date"), "00000000");
       },
       [](CCotepeWriter& w) { w.SetEcfSerial("SERIE CURTA", 0, "MODELO"); }},
      {"no order of application", [](stCtpCouponRecord& r) { r.cOrder = 0; }, nullptr,
       [](const regcheck::stRecord& e) { EXPECT_EQ(e.Text("order"), " "); }},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    test::CWriterDisk caseDisk;
    CCotepeWriter w(3650);
    w.Reset(0, 0, 0);
    w.Open(kOut, "\\tmp\\");
    Identify(w);
    w.SetUserNumber("07");
    stCtpCouponRecord r = Coupon(100);
    if (c.change) c.change(r);
    // The setup comes after Identify, so that its short serial and model replace the defaults
    // Identify has set.
    if (c.setup) c.setup(w);
    w.StageCoupon(r);
    if (c.before) c.before(w);
    w.FlushCoupon(0);
    w.FlushCoupon(0);  // a second flush writes nothing
    w.EmitE01("20240131", "20240131");
    w.EmitE02();
    w.Close();
    auto result = regcheck::CheckBytes(eKind::kCotepe, caseDisk.fs.Read(caseDisk.fs.Host(kOut)));
    ASSERT_TRUE(result.bClean()) << result.FindingsText();
    // Exactly one E14 also shows that the second flush added nothing.
    ASSERT_EQ(result.Count("E14"), 1u);
    const auto& e14 = result.First("E14");
    EXPECT_EQ(e14.sLine.size(), 197u);
    EXPECT_EQ(e14.Text("user number"), "07");
    EXPECT_EQ(e14.Value("COO"), 100);
    c.expect(e14);
  }
}

TEST_F(CotepeDocumentsTest, E14LinesKeepTheirLengthsInBothLayoutsAndTheExtendedTexts) {
  // The extended texts add 688 columns to a line of 197, and 644 to one of 191. Capacity 3000
  // gives the longer lines only with the later layout.
  struct {
    int32_t iCapacity;
    bool bLater;
    size_t nPlain, nExtended;
  } modes[] = {{3650, false, 197, 885}, {3000, true, 197, 885}, {3000, false, 191, 835}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.iCapacity);
    test::CWriterDisk caseDisk;
    CCotepeWriter w(m.iCapacity);
    w.Reset(0, 0, 0);
    w.SetExtendedLayout(m.bLater);
    w.Open(kOut, "\\tmp\\");
    Identify(w);
    w.StageCoupon(Coupon(100));
    w.FlushCoupon(0);
    // The plain coupon is flushed first and the extended one second; the checks below rely on that
    // order.
    w.StageCouponExt(Coupon(101), "LINHA 1\r\nLINHA 2\n", "OBS\r\n", "TERCEIRO\nTEXTO");
    w.FlushCouponExt(0);
    w.EmitE01("20240131", "20240131");
    w.EmitE02();
    w.Close();
    auto result = regcheck::CheckBytes(eKind::kCotepe, caseDisk.fs.Read(caseDisk.fs.Host(kOut)));
    ASSERT_TRUE(result.bClean()) << result.FindingsText();
    auto e14 = result.Records("E14");
    ASSERT_EQ(e14.size(), 2u);
    EXPECT_EQ(e14[0]->sLine.size(), m.nPlain);
    EXPECT_EQ(e14[1]->sLine.size(), m.nExtended);
    // A line break vanishes from the first two texts, joining the lines with no blank, whereas in
    // the third text a lone line feed is expected as a blank.
    EXPECT_EQ(e14[1]->Trimmed("extended text 1"), "LINHA 1LINHA 2");
    EXPECT_EQ(e14[1]->Trimmed("extended text 2"), "OBS");
    if (m.nExtended == 885) {
      EXPECT_EQ(e14[1]->Trimmed("extended text 3"), "TERCEIRO TEXTO");
    }
  }
}

// Three items are staged and only the second is changed or adjusted, so a slip in finding an item
// by its number would also show in its neighbours.
TEST_F(CotepeDocumentsTest, ItemAdjustmentsAndCancellations) {
  struct stCase {
    const char* szName;
    std::function<void(stCtpItemRecord&)> change;  // on item 2 before it is staged
    std::function<void(CCotepeWriter&)> adjust;    // on the staged items
    // The expected texts are whole fields with their padding, so widths are tested too. The
    // surcharge of 123456789 keeps only its last eight digits, "23456789", while the net total
    // takes all of it: 800 + 123456789 = 123457589.
    std::vector<std::pair<const char*, std::string>> expected;  // fields of item 2's E15
  };
  // The first two cases both pass 'P'. Cancelling 1000 of 1000 must give "S", with the net left at
  // 800 and no cancelled value; cancelling 500 must give "P", with 400 cancelled and 800 - 400 =
  // 400 left.
  const stCase cases[] = {
      {"cancelled in full", nullptr, [](CCotepeWriter& w) { w.ItemCancel('P', 1000, 800, 2); },
       {{"cancel", "S"}, {"net total", "00000000000800"}, {"cancelled value", "0000000000000"}}},
      {"cancelled by half", nullptr, [](CCotepeWriter& w) { w.ItemCancel('P', 500, 400, 2); },
       {{"cancel", "P"},
        {"cancelled quantity", "0000500"},
        {"cancelled value", "0000000000400"},
        {"net total", "00000000000400"}}},
      {"a surcharge of 100 cancelled",
       nullptr,
       [](CCotepeWriter& w) {
         // The first call raises the net from 800 to 900. The second, with value 0, takes the
         // surcharge back: the net returns to 800 and the 100 moves to the cancelled surcharge.
         w.ItemSurcharge(100, 2);
         w.ItemSurcharge(0, 2);
       },
       {{"net total", "00000000000800"}, {"surcharge", "00000000"}, {"cancelled surcharge", "0000000000100"}}},
      {"a discount of 50 cancelled",
       nullptr,
       [](CCotepeWriter& w) {
         // Value 0 cancels a discount in the same way, 800 to 750 and back to 800.
         w.ItemDiscount(50, 2);
         w.ItemDiscount(0, 2);
       },
       {{"net total", "00000000000800"}, {"discount", "00000000"}}},
      {"a discount of 50", nullptr, [](CCotepeWriter& w) { w.ItemDiscount(50, 2); },
       {{"net total", "00000000000750"}, {"discount", "00000050"}}},
      {"a surcharge of 123456789", nullptr, [](CCotepeWriter& w) { w.ItemSurcharge(123456789, 2); },
       {{"surcharge", "23456789"}, {"net total", "00000123457589"}}},
      {"unit price 0", [](stCtpItemRecord& r) { r.llUnitPrice = 0; }, nullptr,
       {{"item number", "000"}}},
      {"a multi-line description of own production",
       [](stCtpItemRecord& r) { SetSlot(r.szDescription, "\nCAFE\r\nDA CASA \nMOIDO\x7F"); }, nullptr,
       {{"description", "CAFE DA CASA MOIDO " + std::string(81, ' ')}}},
      {"a first description byte with bit 7", [](stCtpItemRecord& r) { SetSlot(r.szDescription, "\xC1GUA"); },
       nullptr, {{"description", "AGUA" + std::string(96, ' ')}}},
      {"rounding code 1, unit with leading blanks",
       [](stCtpItemRecord& r) {
         // This is the number 1, not the character '1', and it must come out as "A". The unit
         // loses its leading blank and is padded on the right instead.
         r.cRounding = 1;
         SetSlot(r.szUnit, " KG");
       },
       nullptr, {{"rounding", "A"}, {"unit", "KG "}}},
      {"rounding code 0, no cancel indicator",
       [](stCtpItemRecord& r) {
         // Zero bytes stand for indicators never set; they must come out as "T" and "N", not as
         // blanks.
         r.cRounding = 0;
         r.cCancel = 0;
       },
       nullptr, {{"rounding", "T"}, {"cancel", "N"}}},
      {"every staged item cancelled", nullptr,
       [](CCotepeWriter& w) { w.CancelAllItems(); }, {{"cancel", "S"}}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    test::CWriterDisk caseDisk;
    CCotepeWriter w(3650);
    w.Reset(0, 0, 0);
    w.Open(kOut, "\\tmp\\");
    Identify(w);
    // The change is made on the record before staging, whereas adjust works through the writer on
    // item number 2 once all three are staged.
    stCtpItemRecord second = Item(100, "2", 800);
    if (c.change) c.change(second);
    w.StageItem(Item(100, "1", 350));
    w.StageItem(second);
    w.StageItem(Item(100, "3", 200));
    if (c.adjust) c.adjust(w);
    w.FlushItems();
    w.EmitE01("20240131", "20240131");
    w.EmitE02();
    w.Close();
    auto result = regcheck::CheckBytes(eKind::kCotepe, caseDisk.fs.Read(caseDisk.fs.Host(kOut)));
    ASSERT_TRUE(result.bClean()) << result.FindingsText();
    auto e15 = result.Records("E15");
    ASSERT_EQ(e15.size(), 3u);
    EXPECT_EQ(e15[0]->Value("net total"), 350);  // the neighbours keep their values
    EXPECT_EQ(e15[2]->Value("net total"), 200);
    EXPECT_EQ(e15[1]->sLine.size(), 273u);
    for (const auto& [szField, sValue] : c.expected) EXPECT_EQ(e15[1]->Text(szField), sValue) << szField;
  }
}

// Three coupons pass through one writer with different item counts, so that an item left over from
// an earlier flush would appear again in a later one.
TEST_F(CotepeDocumentsTest, AFlushWritesExactlyTheItemsStagedSinceThePreviousOne) {
  CCotepeWriter& w = Writer(3000);
  w.StageItem(Item(100, "1", 100));
  w.StageItem(Item(100, "2", 200));
  // Three item numbers the table cannot take: a negative one and two of four digits. None of them
  // may reach the file or disturb items 1 and 2.
  stCtpItemRecord minus = Item(100, "-1", 300);
  stCtpItemRecord big = Item(100, "", 400), bigger = Item(100, "", 500);
  SetFourDigitItemNumber(big, "1000");
  SetFourDigitItemNumber(bigger, "5000");
  for (const auto& r : {minus, big, bigger}) w.StageItem(r);
  w.ItemSurcharge(100, 1000);  // ignored: outside the table
  // Item number -1 is outside the table as well, so this cancellation must mark nothing.
  w.ItemCancel('S', 0, 400, -1);
  w.FlushItems();
  for (const char* sz : {"1", "2", "3", "4", "5"}) w.StageItem(Item(101, sz, 10));
  w.FlushItems();
  // Fewer items than coupon 101, with a gap: items 3 and 5 of that coupon must not come back under
  // this one.
  for (const char* sz : {"1", "2", "4"}) w.StageItem(Item(102, sz, 20));
  w.CancelAllItems();  // the third coupon's items only, across the gap at 3
  w.FlushItems();
  w.FlushItems();  // nothing staged: nothing written
  auto result = Finish();
  ASSERT_TRUE(result.bClean()) << result.FindingsText();
  std::vector<std::string> found;
  for (const auto* p : result.Records("E15")) {
    // One text per line with COO, item number, net total and cancel mark, so a single comparison
    // covers content, order and count.
    found.push_back(p->Text("COO") + " " + p->Text("item number") + " " + p->Text("net total") + " " +
                    p->Text("cancel"));
  }
  std::vector<std::string> expected = {
      "000100 001 00000000000100 N", "000100 002 00000000000200 N", "000101 001 00000000000010 N",
      "000101 002 00000000000010 N", "000101 003 00000000000010 N", "000101 004 00000000000010 N",
      "000101 005 00000000000010 N", "000102 001 00000000000020 S", "000102 002 00000000000020 S",
      "000102 004 00000000000020 S"};
  EXPECT_EQ(found, expected);
  // Five calls above use a number outside the table, but only the three stagings are expected to
  // log this message.
  EXPECT_EQ(disk.LogLines("E15: n\xFAmero de item"), 3);
}

TEST_F(CotepeDocumentsTest, VouchersTheirItemsAndTheirBounds) {
  CCotepeWriter& w = Writer(3650);
  stCtpCouponRecord first = Coupon(104), second = Coupon(105);
  // A voucher is staged in the coupon's record type, with its GNF reached through iGnf().
  first.iGnf() = 7;
  second.iGnf() = 8;
  second.llNetTotal = 1500;
  w.StageVoucher(first);
  w.StageVoucher(second);  // a feeder fault: two lines of the second voucher, logged
  // The mark is set after both stagings and must show on both lines written by the next flush.
  w.MarkVoucherCancelled();
  w.FlushVoucher(0);
  w.FlushVoucher(0);  // nothing new staged
  // Number 201 lies outside the voucher item table: it is logged when staged, and the later calls
  // that name it change nothing.
  stCtpVoucherItemRecord tooFar = VoucherItem(105, "201", 50);
  w.StageVoucherItem(VoucherItem(105, "1", 1000));
  w.StageVoucherItem(VoucherItem(105, "2", 500));
  w.StageVoucherItem(tooFar);
  // As with coupon items, the value 0 takes the surcharge back: item 2 returns to 500 and 60 is
  // recorded as cancelled.
  w.VoucherItemSurcharge(60, 2);
  w.VoucherItemSurcharge(0, 2);
  w.VoucherItemDiscount(100, 1);
  w.VoucherItemSurcharge(10, 201);  // ignored
  w.CancelVoucherItem(201);         // ignored
  w.FlushVoucherItems();
  w.StageVoucherItem(VoucherItem(106, "1", 0));
  // Voucher 105's items are already flushed, so only the item of voucher 106 is cancelled.
  w.CancelAllVoucherItems();
  w.FlushVoucherItems();
  auto result = Finish();
  ASSERT_TRUE(result.bClean()) << result.FindingsText();
  auto e19 = result.Records("E19");
  ASSERT_EQ(e19.size(), 2u);
  // The second voucher replaced the first in the writer, yet two lines are due, so both carry COO
  // 105.
  EXPECT_EQ(e19[0]->sLine, e19[1]->sLine);
  EXPECT_EQ(e19[0]->Value("COO"), 105);
  EXPECT_EQ(e19[0]->Value("GNF"), 8);
  EXPECT_EQ(e19[0]->Value("net total"), 1500);
  EXPECT_EQ(e19[0]->Text("cancel"), "S");
  EXPECT_EQ(e19[0]->Text("discount kind"), "V");
  EXPECT_EQ(disk.LogLines("E19: comprovante do COO 105 guardado sobre outro ainda n\xE3o gravado"), 1);
  auto e20 = result.Records("E20");
  // Items 1 and 2 of voucher 105 and the one of voucher 106; item 201 is absent.
  ASSERT_EQ(e20.size(), 3u);
  EXPECT_EQ(e20[0]->Text("item number"), "001");
  EXPECT_EQ(e20[0]->Value("discount"), 100);
  EXPECT_EQ(e20[0]->Value("net total"), 900);
  EXPECT_EQ(e20[1]->Value("surcharge"), 0);
  EXPECT_EQ(e20[1]->Value("cancelled surcharge"), 60);
  EXPECT_EQ(e20[1]->Value("net total"), 500);
  EXPECT_EQ(e20[1]->Text("cancel"), "N");
  EXPECT_EQ(e20[2]->Text("item number"), "000");  // value 0
  EXPECT_EQ(e20[2]->Text("cancel"), "S");
  EXPECT_EQ(e20[2]->Value("COO"), 106);
  EXPECT_EQ(e20[0]->sLine.size(), 148u);
  EXPECT_EQ(disk.LogLines("E20: n\xFAmero de item de comprovante 201"), 1);
}

TEST_F(CotepeDocumentsTest, PaymentsReversalsAndTheFiftiethPayment) {
  CCotepeWriter& w = Writer(3650);
  w.StagePayment(Payment(101, "DINHEIRO", 2000));
  w.StagePayment(Payment(101, "CARTAO", 1000));
  w.StagePayment(Payment(101, "CARTAO", 1000));
  // The 1500 is spread over the staged payments of that means in order: 1000 reverses the first
  // card payment whole ("S") and the remaining 500 reverses part of the second ("P"). The cash
  // payment is untouched.
  w.ReversePayment('P', "CARTAO", 1500);
  w.FlushPayments();
  w.StagePayment(Payment(102, "DINHEIRO", 700));
  w.StagePayment(Payment(102, "CHEQUE", 300));
  // Every payment staged for coupon 102 is reversed by its full value, 700 and 300.
  w.CancelPaymentsOnCancellation();
  w.FlushPayments();
  // The values run from 1 to 51, so the last value in the file tells which payment was dropped.
  for (int i = 0; i < 51; ++i) w.StagePayment(Payment(103, "DINHEIRO", 1 + i));
  w.FlushPayments();
  auto result = Finish();
  ASSERT_TRUE(result.bClean()) << result.FindingsText();
  auto e21 = result.Records("E21");
  // Three payments of coupon 101, two of 102 and the 50 that are kept of the 51 for 103.
  ASSERT_EQ(e21.size(), 3u + 2u + 50u);
  std::vector<std::string> found;
  for (size_t i = 0; i < 5; ++i) {
    found.push_back(e21[i]->Trimmed("payment means") + " " + e21[i]->Text("reversal") + " " +
                    std::to_string(e21[i]->Value("reversed value")));
  }
  std::vector<std::string> expected = {"DINHEIRO N 0", "CARTAO S 1000", "CARTAO P 500",
                                       "DINHEIRO S 700", "CHEQUE S 300"};
  EXPECT_EQ(found, expected);
  // The last line holds 50, so the payment of 51 was refused and did not overwrite an earlier one.
  EXPECT_EQ(e21.back()->Value("value"), 50);
  EXPECT_EQ(e21[0]->sLine.size(), 115u);
  EXPECT_EQ(disk.LogLines("al\xE9m de 50 pagamentos guardados ignorado"), 1);
}

// The same calls are made at both capacities. Only the E16 length, 99 or 90, and the presence of
// E22 may differ.
TEST_F(CotepeDocumentsTest, OtherDocumentsReductionTotalsAndE22KeepTheirColumns) {
  for (int32_t iCapacity : {3650, 3000}) {
    SCOPED_TRACE(iCapacity);
    test::CWriterDisk caseDisk;
    CCotepeWriter w(iCapacity);
    w.Reset(0, 0, 0);
    w.Open(kOut, "\\tmp\\");
    Identify(w);
    stCtpOtherDocRecord other{};  // no serial or model: the defaults
    other.iCoo = 107;
    other.iCrz = 12;
    SetSlot(other.szDenomination, "RZ");
    SetSlot(other.szDate, "20240131");
    SetSlot(other.szTime, "220000");
    w.OtherDocument(other);
    // These calls take counters and values as texts already padded with zeros; "0000000004250"
    // must read back as 4250.
    w.WriteE17(kSerial, 0, kModel, "000012", "RECARGA", "0000000001000");
    w.WriteE18(kSerial, 0, kModel, "000012", "DINHEIRO", "0000000004250");
    w.WriteE22(kSerial, kModel, "0001", "20240131");
    w.EmitE01("20240131", "20240131");
    w.EmitE02();
    w.Close();
    auto result = regcheck::CheckBytes(eKind::kCotepe, caseDisk.fs.Read(caseDisk.fs.Host(kOut)));
    ASSERT_TRUE(result.bClean()) << result.FindingsText();
    const auto& e16 = result.First("E16");
    EXPECT_EQ(e16.sLine.size(), iCapacity == 3650 ? 99u : 90u);
    EXPECT_EQ(e16.Text("serial"), kSerial);
    EXPECT_EQ(e16.Trimmed("model"), kModel);
    EXPECT_EQ(e16.Value("COO"), 107);
    EXPECT_EQ(e16.Text("CRZ"), "000012");
    EXPECT_EQ(e16.Text("denomination"), "RZ");
    EXPECT_EQ(e16.Text("time"), "220000");
    EXPECT_EQ(result.First("E17").Trimmed("totaliser"), "RECARGA");
    EXPECT_EQ(result.First("E18").Value("value"), 4250);
    EXPECT_EQ(result.First("E18").sLine.size(), 80u);
    // At capacity 3000 the E22 call must leave no line in the file.
    EXPECT_EQ(result.Count("E22"), iCapacity == 3650 ? 1u : 0u);
    if (iCapacity == 3650) {
      EXPECT_EQ(result.First("E22").Text("sequence number"), "0001");
    }
  }
}

// Documents are written in full first and cancelled afterwards, so the marks can come only from
// the cancellation lists. At capacity 3650 these change the lines; at 3000 the same calls must
// change none.
TEST_F(CotepeDocumentsTest, AFlushedDocumentCancelledLaterIsMarkedFromTheListsInMode4Only) {
  for (int32_t iCapacity : {3650, 3000}) {
    SCOPED_TRACE(iCapacity);
    CCotepeWriter& w = Writer(iCapacity, true);  // the later layout in both modes: the same columns
    // The two coupons are alike but for their COO, so a mark put on the wrong one would show.
    for (int32_t iCoo : {101, 102}) {
      w.StageItem(Item(iCoo, "1", 350));
      w.StageItem(Item(iCoo, "2", 650));
      w.StageCoupon(Coupon(iCoo));
      w.StagePayment(Payment(iCoo, "DINHEIRO", 400));
      w.StagePayment(Payment(iCoo, "CARTAO", 600));
      w.FlushCoupon(0);
      w.FlushItems();
      w.FlushPayments();
    }
    stCtpCouponRecord voucher = Coupon(103);
    w.StageVoucher(voucher);
    w.StageVoucherItem(VoucherItem(103, "1", 1000));
    w.FlushVoucher(0);
    w.FlushVoucherItems();
    // This names the whole document: the E14, both E15 and both E21 lines of COO 101 are to be
    // marked, and likewise the E19 and E20 of COO 103.
    w.AddRemoteDoc(101);  // long after their flush
    w.AddRemoteDoc(103);
    // This reverses one payment of a coupon that itself stays valid: of COO 102 only the card line
    // changes.
    w.AddChangePaymentVoid(102, "CARTAO");
    auto result = Finish();
    ASSERT_TRUE(result.bClean()) << result.FindingsText();
    std::string sMarked = iCapacity == 3650 ? "S" : "N";
    std::vector<std::string> found;
    for (const char* szRegister : {"E14", "E15", "E19", "E20", "E21"}) {
      for (const auto* p : result.Records(szRegister)) {
        // E21 has no cancel field, so its mark is the reversal letter joined to the reversed
        // value, such as "S400" or "N0".
        std::string sMark = p->pField("cancel") ? p->Text("cancel")
                                                 : p->Text("reversal") + std::to_string(p->Value("reversed value"));
        found.push_back(std::string(szRegister) + " " + std::to_string(p->Value("COO")) + " " + sMark);
      }
    }
    // Listed by register and then in flush order. A marked payment is reversed by its own value,
    // 400 or 600.
    std::vector<std::string> expected = {
        "E14 101 " + sMarked,       "E14 102 N",
        "E15 101 " + sMarked,       "E15 101 " + sMarked,
        "E15 102 N",                "E15 102 N",
        "E19 103 " + sMarked,       "E20 103 " + sMarked,
        "E21 101 " + sMarked + (iCapacity == 3650 ? "400" : "0"),
        "E21 101 " + sMarked + (iCapacity == 3650 ? "600" : "0"),
        "E21 102 N0",
        "E21 102 " + sMarked + (iCapacity == 3650 ? "600" : "0")};
    EXPECT_EQ(found, expected);
  }
}

// Registers of a file, as the two-digit numbers of its lines, in order and without repeats;
// pSkip names a line left out.
std::string RegistersOf(const regcheck::stCheckResult& r, const regcheck::stRecord* pSkip = nullptr) {
  std::string sList;
  for (const auto& record : r.records) {
    // The comparison is by address, so pSkip must point into r.records itself; a copy of the line
    // would not be left out.
    if (&record == pSkip) continue;
    std::string sNumber = record.sLine.substr(1, 2);
    // Only neighbouring repeats are merged: a register that turned up again after another one
    // would be listed twice, which makes a wrong order visible.
    if (sList.size() < 2 || sList.substr(sList.size() - 2) != sNumber) {
      sList += (sList.empty() ? "" : " ") + sNumber;
    }
  }
  return sList;
}

TEST_F(CotepeDocumentsTest, TheFillStepWritesThePlaceholdersOfTheLettersGroups) {
  // The lists show the rules together. 'T' joins the registers of 'F' and 'M'. Summary mode drops
  // 12 and 13 from the first group and 14 to 19 from the second. Capacity 3650 has 22 but not 04
  // and 07.
  struct {
    char cLetter;
    int32_t iCapacity;
    bool bLater;
    bool bSummary;
    const char* szRegisters;
  } cases[] = {
      {'F', 3000, false, false, "01 02 04 05 06 07 08 09 10 11 12 13"},
      {'F', 3650, false, false, "01 02 05 06 08 09 10 11 12 13 22"},
      {'F', 3000, false, true, "01 02 04 05 06 07 08 09 10 11"},
      {'F', 3650, false, true, "01 02 05 06 08 09 10 11 22"},
      {'M', 3000, false, false, "01 02 14 15 16 17 18 19 20 21"},
      {'M', 3650, false, false, "01 02 14 15 16 17 18 19 20 21 22"},
      {'M', 3000, false, true, "01 02 20 21"},
      {'M', 3650, false, true, "01 02 20 21 22"},
      {'Z', 3000, false, false, "01 02 14 15 16 17 18 19 20 21"},
      {'Z', 3650, false, true, "01 02 20 21 22"},
      {'T', 3000, false, false, "01 02 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21"},
      {'T', 3650, false, false, "01 02 05 06 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22"},
      {'T', 3000, false, true, "01 02 04 05 06 07 08 09 10 11 20 21"},
      {'T', 3650, false, true, "01 02 05 06 08 09 10 11 20 21 22"},
      // The later layout in mode 2: the E22 placeholder is formed but never copied.
      {'T', 3000, true, false, "01 02 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21"},
      {'M', 3000, true, true, "01 02 20 21"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cLetter << " capacity " << c.iCapacity << " later "
                                    << c.bLater << " summary " << c.bSummary);
    test::CWriterDisk caseDisk;
    CCotepeWriter w(c.iCapacity);
    w.Reset(0, 0, 0);
    // Both settings decide which registers exist, so they are made before Open.
    w.SetExtendedLayout(c.bLater);
    w.SetSummaryOnly(c.bSummary);
    w.Open(kOut, "\\tmp\\");
    Identify(w);
    w.SetUserNumber("07");
    w.EmitE01("20240131", "20240131");
    w.EmitE02();
    w.FillMissingRegisters(c.cLetter);
    // The user number set before the fill step is in force again.
    stCtpOtherDocRecord after{};
    // A real E16 written after the fill step. It must carry user number 07 again, while the
    // placeholders carry 00.
    after.iCoo = 200;
    w.OtherDocument(after);
    w.Close();
    EXPECT_FALSE(w.Status().bFailed());
    auto result = regcheck::CheckBytes(eKind::kCotepe, caseDisk.fs.Read(caseDisk.fs.Host(kOut)));
    ASSERT_TRUE(result.bClean()) << result.FindingsText();
    auto e16 = result.Records("E16");
    ASSERT_FALSE(e16.empty());
    EXPECT_EQ(e16.back()->Text("user number"), "07");
    EXPECT_EQ(e16.back()->Value("COO"), 200);
    // The real E16 is left out of the list; otherwise the 'F' cases, which have no E16
    // placeholder, would show a 16.
    EXPECT_EQ(RegistersOf(result, e16.back()), c.szRegisters);
    for (const auto& record : result.records) {
      std::string sRegister = record.sLine.substr(0, 3);
      // E01, E02 and the real E16 are not placeholders, so the checks below do not apply to them.
      if (sRegister == "E01" || sRegister == "E02" || &record == e16.back()) continue;
      // Not every register has these fields, so each is tested only where the checker knows it.
      if (record.pField("user number")) {
        EXPECT_EQ(record.Text("user number"), "00") << sRegister;
      }
      if (record.pField("item number")) {
        EXPECT_EQ(record.Text("item number"), "000") << sRegister;
      }
      EXPECT_EQ(record.Trimmed("serial"), kSerial) << sRegister;
    }
    if (c.iCapacity == 3650) {
      EXPECT_EQ(result.Records("E22").size(), 1u);
    }
  }
}

// The test calls the closing steps itself and does not use Finish, because the payment has to be
// flushed after the fill step.
TEST_F(CotepeDocumentsTest, TheFillStepLeavesWrittenRegistersAloneAndClearsTheFlags) {
  CCotepeWriter& w = Writer(3000);
  w.StagePayment(Payment(101, "DINHEIRO", 350));  // staging alone counts as written
  w.StageCoupon(Coupon(101));
  w.FlushCoupon(0);
  w.EmitE01("20240131", "20240131");
  w.EmitE02();
  w.FillMissingRegisters('M');
  // Register numbers start at 1. The flags must be down for all of them, including E14 and E21,
  // which held real data.
  for (int i = 1; i <= CCotepeWriter::kRegisters; ++i) EXPECT_FALSE(w.bWritten(i)) << i;
  // The payment staged before the fill step must have survived it and is written only now.
  w.FlushPayments();
  w.Close();
  sFile = disk.fs.Read(disk.fs.Host(kOut));
  auto result = regcheck::CheckBytes(eKind::kCotepe, sFile);
  ASSERT_TRUE(result.bClean()) << result.FindingsText();
  EXPECT_EQ(RegistersOf(result), "01 02 14 15 16 17 18 19 20 21");
  // One line each for E14 and E21: the real coupon and the real payment, with no placeholder
  // beside them.
  ASSERT_EQ(result.Count("E14"), 1u);
  EXPECT_EQ(result.First("E14").Value("COO"), 101);
  ASSERT_EQ(result.Count("E21"), 1u);
  EXPECT_EQ(result.First("E21").Trimmed("payment means"), "DINHEIRO");
}

}  // namespace
}  // namespace norvane
