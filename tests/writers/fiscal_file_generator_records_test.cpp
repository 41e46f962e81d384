// The file generator's Ato COTEPE, PAF-ECF, Sintegra and SPED record operations: what each test
// of type, selection, range and suspension lets through to the files.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/fiscal_run_scenario.h"
#include "support/paf_records_builder.h"
#include "support/regcheck/regcheck.h"
#include "support/regulatory_records_builder.h"
#include "support/run_feeder.h"
#include "writers/fiscal_file_generator.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using regcheck::eKind;
using regcheck::stCheckResult;

const char kPrefix[] = "\\out\\run";
const char kTemp[] = "\\tmp\\";

// One run on the in-memory disk: configure, open, feed, close; the files read back.
class CGeneratorRun {
 public:
  explicit CGeneratorRun(int32_t iCode = 2) : g(iCode) {}

  // Settings go in before iOpenOutputs, and records between the open and the close. A failed open
  // is reported without stopping the feed, and the close's answer is returned for the test to
  // judge. The generator outlives this call, so a test can still question it afterwards.
  int Run(const std::function<void(CFiscalFileGenerator&)>& configure,
          const std::function<void(CFiscalFileGenerator&)>& feed) {
    configure(g);
    EXPECT_EQ(g.iOpenOutputs(kPrefix, kTemp), 0);
    feed(g);
    return g.iCloseOutputs(kPrefix, "", "");
  }
  std::string File(CFiscalFileGenerator::eOutput output) const {
    return disk.fs.Read(disk.fs.Host(CFiscalFileGenerator::OutputName(kPrefix, output)));
  }
  bool Exists(CFiscalFileGenerator::eOutput output) {
    return disk.fs.Exists(disk.fs.Host(CFiscalFileGenerator::OutputName(kPrefix, output)));
  }
  stCheckResult Check(eKind kind, CFiscalFileGenerator::eOutput output) const {
    return regcheck::CheckBytes(kind, File(output));
  }

  // Declared before g, so the disk is built first and destroyed last and is still there when the
  // generator's destructor runs.
  test::CWriterDisk disk;
  CFiscalFileGenerator g;
};

// Picks the first coupon that was not cancelled and has at least nItems items. The result refers
// into day, which must outlive it. If the scenario has no such coupon, the exception fails the
// test instead of letting it run on unsuitable data.
const test::stRunCoupon& FirstCouponOfItems(const test::stRunDay& day, size_t nItems) {
  for (const auto& document : day.documents) {
    const auto* p = std::get_if<test::stRunCoupon>(&document);
    if (p != nullptr && p->items.size() >= nItems && p->cancel == test::eRunCancel::kNone) return *p;
  }
  throw std::logic_error("no such coupon in the scenario");
}

// The canonical day's records.
struct stDayRecords {
  // Field order matters: day refers into run, and the fields after it are built from day and
  // coupon, so each must follow what it uses. Copying this struct would mislead, because the
  // copy's day and coupon would still refer into the first object's run.
  test::stFiscalRun run = test::CanonicalDay();
  const test::stRunDay& day = run.days[0];
  int32_t iDay = test::RunDayNumber(day.sMovementDate);
  const test::stRunCoupon& coupon = FirstCouponOfItems(day, 2);
  stCtpCouponRecord couponRecord = test::CouponRecord(run, day, coupon);
  std::vector<stCtpItemRecord> items = test::ItemRecords(run, coupon);
  // Relies on the day beginning with an other-document record and, for the reduction, ending with
  // one. std::get throws if the scenario puts another kind there.
  stCtpOtherDocRecord reading = test::OtherDocRecord(run, day, std::get<test::stRunOtherDocument>(day.documents[0]));
  stCtpOtherDocRecord reduction =
      test::OtherDocRecord(run, day, std::get<test::stRunOtherDocument>(day.documents.back()));
};

std::vector<int64_t> Values(const stCheckResult& r, const char* szRegister, const char* szField) {
  // Holds one value per record, so comparing it with a list checks number and content together; an
  // absent register gives an empty list.
  std::vector<int64_t> values;
  for (const auto* p : r.Records(szRegister)) values.push_back(p->Value(szField));
  return values;
}

TEST(FiscalFileGeneratorRecords, EachAtoCotepeTypeTakesItsSourcesAndRegisters) {
  stDayRecords d;
  const std::string sCnpj = d.run.ecf.sCnpj;
  struct {
    int32_t iType;
    const char* szSource;
    // bFiscalMemory is judged by the user CNPJ in E04, and bDocuments by E14, E15 and E16. Type 4
    // is why bE12 has a column of its own: it takes the E04 but lists no E12.
    bool bFiscalMemory, bDocuments;
    bool bE12;  // the writer lists reductions of a fiscal-memory source only
  } types[] = {{1, "MF", true, false, true}, {2, "MFD", false, true, false}, {3, "TDM", true, true, true},
               {4, "RZ", true, true, false}, {5, "MF", true, false, true}};
  for (const auto& t : types) {
    SCOPED_TRACE(t.iType);
    CGeneratorRun run;
    int iResult = run.Run(
        [&](CFiscalFileGenerator& g) {
          g.iSetRange(0, 13880, 0);
          g.iSetCotepeType(t.iType);
        },
        [&](CFiscalFileGenerator& g) {
          for (auto source : {test::eRecordSource::kFiscalMemory, test::eRecordSource::kDetailTape,
                              test::eRecordSource::kReductionReport}) {
            g.CtpSetEcfIdentification(test::IdentRecord(d.run, source));
          }
          g.CtpE04("SERIAL", 0, "MODEL", "01", "20240101", "101010", sCnpj.c_str(), "      123", "000001",
                   "000000000000000000");
          g.CtpStoreReduction(d.iDay, d.day.iCrz, test::FiscalMemoryReduction(d.run, d.day));
          g.CtpTrackPeriod(d.iDay, d.day.sMovementDate.c_str(), d.day.iCrz);
          g.CtpStageItem(d.iDay, d.day.iCrz, d.items[0]);
          g.CtpStageCoupon(d.iDay, d.day.iCrz, d.couponRecord);
          g.CtpFlushCoupon();
          g.CtpFlushItems();
          g.CtpOtherDocument(d.iDay, d.day.iCrz, d.reading);
        });
    EXPECT_EQ(iResult, 0);
    stCheckResult r = run.Check(eKind::kCotepe, CFiscalFileGenerator::kOutCotepe);
    ASSERT_TRUE(r.bClean()) << r.FindingsText();
    EXPECT_EQ(r.First("E01").Trimmed("source"), t.szSource);
    // Comparing a comparison with the flag covers both outcomes in one line: the expected value
    // must be there when the flag is true and must not be when it is false.
    EXPECT_EQ(r.First("E04").Text("user CNPJ") == sCnpj, t.bFiscalMemory);
    EXPECT_EQ(Values(r, "E12", "CRZ") == std::vector<int64_t>{d.day.iCrz}, t.bE12);
    EXPECT_EQ(Values(r, "E14", "COO") == std::vector<int64_t>{d.coupon.iCoo}, t.bDocuments);
    EXPECT_EQ(Values(r, "E15", "COO") == std::vector<int64_t>{d.coupon.iCoo}, t.bDocuments);
    EXPECT_EQ(Values(r, "E16", "COO") == std::vector<int64_t>{d.reading.iCoo}, t.bDocuments);
  }
}

// E01 is never blank: an identification from a source that does not suit the file type stands
// in, under the type's own source name, only while no suiting one came.
TEST(FiscalFileGeneratorRecords, AnIdentificationFromAnotherSourceStandsInUnderTheTypesSource) {
  stDayRecords d;
  struct {
    int32_t iType;
    test::eRecordSource source;
    const char* szSource;
  } cases[] = {{1, test::eRecordSource::kDetailTape, "MF "},     {5, test::eRecordSource::kFiscalMemory, "MF "},
               {2, test::eRecordSource::kFiscalMemory, "MFD"},   {4, test::eRecordSource::kDetailTape, "RZ "},
               {4, test::eRecordSource::kFiscalMemory, "RZ "},   {3, test::eRecordSource::kReductionReport, "RZ "}};
  // One identification alone is fed each time. Type 3 gave TDM in the test above, after all three
  // sources; with only a reduction report it is expected to say RZ.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iType);
    CGeneratorRun run;
    run.Run([&](CFiscalFileGenerator& g) { g.iSetCotepeType(c.iType); },
            [&](CFiscalFileGenerator& g) { g.CtpSetEcfIdentification(test::IdentRecord(d.run, c.source)); });
    stCheckResult r = run.Check(eKind::kCotepe, CFiscalFileGenerator::kOutCotepe);
    EXPECT_EQ(r.First("E01").Trimmed("serial"), d.run.ecf.sSerial);
    EXPECT_EQ(r.First("E01").Text("source"), c.szSource);
  }

  // A suiting identification wins over another source's, whichever came first.
  stCtpIdentRecord other = test::IdentRecord(d.run, test::eRecordSource::kFiscalMemory);
  SetSlot(other.szSerial, "OUTRO000000000000099");
  SetSlot(other.szModel, "OUTRO MODELO");
  const stCtpIdentRecord suiting = test::IdentRecord(d.run, test::eRecordSource::kDetailTape);
  for (bool bOtherFirst : {true, false}) {
    SCOPED_TRACE(bOtherFirst);
    CGeneratorRun run;
    run.Run([&](CFiscalFileGenerator& g) { g.iSetCotepeType(2); },
            [&](CFiscalFileGenerator& g) {
              if (bOtherFirst) g.CtpSetEcfIdentification(other);
              g.CtpSetEcfIdentification(suiting);
              if (!bOtherFirst) g.CtpSetEcfIdentification(other);
            });
    stCheckResult r = run.Check(eKind::kCotepe, CFiscalFileGenerator::kOutCotepe);
    EXPECT_EQ(r.First("E01").Trimmed("serial"), d.run.ecf.sSerial);
    EXPECT_NE(r.First("E01").Trimmed("model"), "OUTRO MODELO");
    EXPECT_EQ(r.First("E01").Text("source"), "MFD");
  }
}

TEST(FiscalFileGeneratorRecords, TheRangeDecidesWhichReductionsAndDocumentsReachTheAtoCotepeFile) {
  stDayRecords d;
  struct {
    const char* szWhat;
    // With kind 1 the bounds are CRZ numbers. The day's CRZ is 12, so 12 to 12 takes it and 50 to
    // 60 leaves it out. Types 3 and 5 keep the reduction even then, but the coupon still follows
    // the range, which is why the two have separate expectations.
    int32_t iType, iStart, iEnd, iKind;
    bool bSuspended;
    bool bReduction, bCoupon;
  } cases[] = {
      {"type 3 keeps a reduction outside the range", 3, 50, 60, 1, false, true, false},
      {"type 5 too", 5, 50, 60, 1, false, true, false},
      {"type 1 does not", 1, 50, 60, 1, false, false, false},
      {"type 3 keeps it while suspended", 3, 0, 13880, 0, true, true, false},
      {"type 1 does not", 1, 0, 13880, 0, true, false, false},
      {"kind 2 lets every document through", 3, 500, 600, 2, false, true, true},
      {"a CRZ inside", 3, 12, 12, 1, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhat);
    CGeneratorRun run;
    run.Run(
        [&](CFiscalFileGenerator& g) {
          g.iSetRange(c.iStart, c.iEnd, c.iKind);
          g.iSetCotepeType(c.iType);
        },
        [&](CFiscalFileGenerator& g) {
          g.CtpSetEcfIdentification(test::IdentRecord(d.run, test::eRecordSource::kFiscalMemory));
          // The identification is already in when the suspension starts, so these rows test the
          // reduction and the coupon alone.
          if (c.bSuspended) g.SuspendOutput();
          g.CtpStoreReduction(d.iDay, d.day.iCrz, test::FiscalMemoryReduction(d.run, d.day));
          g.CtpStageCoupon(d.iDay, d.day.iCrz, d.couponRecord);
          g.CtpFlushCoupon();
        });
    stCheckResult r = run.Check(eKind::kCotepe, CFiscalFileGenerator::kOutCotepe);
    ASSERT_TRUE(r.bClean()) << r.FindingsText();
    EXPECT_EQ(Values(r, "E12", "CRZ") == std::vector<int64_t>{d.day.iCrz}, c.bReduction);
    EXPECT_EQ(Values(r, "E14", "COO") == std::vector<int64_t>{d.coupon.iCoo}, c.bCoupon);
  }
}

TEST(FiscalFileGeneratorRecords, WhileSuspendedItemsAreRefusedButTheFlushStillWritesWhatWasStaged) {
  stDayRecords d;
  ASSERT_GE(d.items.size(), 2u);
  CGeneratorRun run;
  run.Run(
      [&](CFiscalFileGenerator& g) {
        g.iSetRange(0, 13880, 0);
        g.iSetCotepeType(3);
        g.iSetPafEnabled(1);
      },
      [&](CFiscalFileGenerator& g) {
        g.CtpSetEcfIdentification(test::IdentRecord(d.run, test::eRecordSource::kFiscalMemory));
        g.PafSetEcfIdentification(test::PafIdentRecord(d.run));
        g.PafStoreReduction(d.iDay, d.day.iCrz, test::FiscalMemoryReduction(d.run, d.day));
        g.PafOtherDocument(d.iDay, d.day.iCrz, d.reduction);
        g.CtpStageItem(d.iDay, d.day.iCrz, d.items[0]);
        g.PafStageItem(d.iDay, d.day.iCrz, d.items[0]);
        // Item 1 is staged before this call and item 2 after it, and the flushes run while still
        // suspended. The expected list of just 1 proves two things: staging was refused, since 2
        // is missing, and flushing was not, since 1 is there.
        g.SuspendOutput();
        g.CtpStageItem(d.iDay, d.day.iCrz, d.items[1]);
        g.PafStageItem(d.iDay, d.day.iCrz, d.items[1]);
        g.CtpFlushItems();
        g.PafFlushItems();
      });
  stCheckResult ctp = run.Check(eKind::kCotepe, CFiscalFileGenerator::kOutCotepe);
  ASSERT_TRUE(ctp.bClean()) << ctp.FindingsText();
  EXPECT_EQ(Values(ctp, "E15", "item number"), std::vector<int64_t>{1});
  stCheckResult paf = run.Check(eKind::kPaf, CFiscalFileGenerator::kOutPaf);
  ASSERT_TRUE(paf.bClean()) << paf.FindingsText();
  EXPECT_EQ(Values(paf, "R05", "item number"), std::vector<int64_t>{1});
}

TEST(FiscalFileGeneratorRecords, TotaliserSerialAndVoucherItemCancellationActWithTheFileOff) {
  stDayRecords d;
  const test::stRunVoucher* pVoucher = nullptr;
  for (const auto& document : d.day.documents) {
    if (const auto* p = std::get_if<test::stRunVoucher>(&document)) pVoucher = p;
  }
  ASSERT_NE(pVoucher, nullptr);
  std::vector<stCtpVoucherItemRecord> voucherItems = test::VoucherItemRecords(d.run, *pVoucher);
  stCtpCouponRecord anonymous = d.couponRecord;
  anonymous.szSerial[0] = anonymous.szModel[0] = '\0';  // takes the default serial and model
  CGeneratorRun run;
  run.Run(
      [&](CFiscalFileGenerator& g) {
        g.iSetRange(0, 13880, 0);
        g.iSetCotepeType(3);
      },
      [&](CFiscalFileGenerator& g) {
        g.CtpSetEcfIdentification(test::IdentRecord(d.run, test::eRecordSource::kFiscalMemory));
        // Type 0 turns the Ato COTEPE file off in the middle of the run. The totaliser and the
        // default serial given in this state must still be kept, as E13 and E14 show at the end.
        g.iSetCotepeType(0);
        g.CtpStoreTotaliser("000012", "01T1800", "0000000001000");
        g.CtpSetEcfSerial("DEFAULT SERIAL", 0, "DEFAULT MODEL");
        g.iSetCotepeType(3);
        g.CtpStoreReduction(d.iDay, d.day.iCrz, test::FiscalMemoryReduction(d.run, d.day));
        g.CtpStageCoupon(d.iDay, d.day.iCrz, anonymous);
        g.CtpFlushCoupon();
        g.CtpStageVoucherItem(d.iDay, d.day.iCrz, voucherItems[0]);
        g.iSetCotepeType(0);
        // Reaches the item staged while the type was 3, although the file is off now. The refused
        // flush that follows must leave the item in place, so that the flush under type 3 writes
        // exactly one E20, marked S.
        g.CtpCancelAllVoucherItems();
        g.CtpFlushVoucherItems();  // a documents operation: refused while the type is 0
        g.iSetCotepeType(3);
        g.CtpFlushVoucherItems();
      });
  stCheckResult r = run.Check(eKind::kCotepe, CFiscalFileGenerator::kOutCotepe);
  ASSERT_TRUE(r.bClean()) << r.FindingsText();
  ASSERT_EQ(r.Count("E13"), 1u);
  EXPECT_EQ(r.First("E13").Trimmed("totaliser"), "01T1800");
  EXPECT_EQ(r.First("E13").Value("value"), 1000);
  EXPECT_EQ(r.First("E14").Trimmed("serial"), "DEFAULT SERIAL");
  ASSERT_EQ(r.Count("E20"), 1u);
  EXPECT_EQ(r.First("E20").Text("cancel"), "S");
}

TEST(FiscalFileGeneratorRecords, TheLaterLayoutFlagSwitchesE09AndTheCouponAtEachCall) {
  stDayRecords d;
  for (int32_t bLater : {0, 1}) {
    SCOPED_TRACE(bLater);
    CGeneratorRun run;
    run.Run(
        [&](CFiscalFileGenerator& g) {
          g.iSetRange(0, 13880, 0);
          g.iSetCotepeType(3);
        },
        [&](CFiscalFileGenerator& g) {
          g.CtpSetEcfIdentification(test::IdentRecord(d.run, test::eRecordSource::kFiscalMemory));
          g.CtpSetExtendedLayout(bLater);  // after the open: asked at each call
          EXPECT_EQ(g.bCtpIsExtendedLayout(), bLater);
          g.CtpE09("SERIAL", 0, "MODEL", "000001", "20240101", "101010", 'A');
          g.CtpStageCoupon(d.iDay, d.day.iCrz, d.couponRecord);
          g.CtpFlushCoupon();
        });
    stCheckResult r = run.Check(eKind::kCotepe, CFiscalFileGenerator::kOutCotepe);
    ASSERT_TRUE(r.bClean()) << r.FindingsText();
    // CheckBytes is given only the kind and the bytes, so the version is worked out from the file
    // itself: 1 without the flag, 2 with it. A file without findings in both cases shows that E09
    // and the coupon follow the same layout.
    EXPECT_EQ(r.iLayoutVersion, bLater ? 2 : 1);
    EXPECT_EQ(r.Count("E09"), 1u);
    EXPECT_EQ(Values(r, "E14", "COO"), std::vector<int64_t>{d.coupon.iCoo});
  }
}

TEST(FiscalFileGeneratorRecords, WithThePafFileOffNoPafOperationDoesAnything) {
  stDayRecords d;
  CGeneratorRun run;
  // iSetPafEnabled is not called, and Run is not used, so iOpenOutputs creates nothing. A file
  // found at the end could then come only from the calls below, which go directly to the
  // generator.
  run.g.iSetRange(0, 13880, 0);
  CFiscalFileGenerator& g = run.g;
  g.PafOpen("\\out\\direct_PAF.txt", kTemp);
  g.PafReset(0, 13880, 0);
  g.PafSetUserNumber("01");
  g.PafSetEcfIdentification(test::PafIdentRecord(d.run));
  g.PafSetDeveloper(test::PafDeveloperRecord(d.run));
  g.PafSetEcfSerial("S", 0, "M");
  g.PafStoreReduction(d.iDay, d.day.iCrz, test::FiscalMemoryReduction(d.run, d.day));
  g.PafStoreEmptyReduction(d.iDay, d.day.iCrz, "000012", "20240131");
  g.PafStoreTotaliser("000012", "01T1800", "0000000001000");
  g.PafStageItem(d.iDay, d.day.iCrz, d.items[0]);
  g.PafItemSurcharge(d.iDay, d.day.iCrz, 10, 1);
  g.PafItemDiscount(d.iDay, d.day.iCrz, 10, 1);
  g.PafItemCancel('S', 0, 0, 1);
  g.PafCancelAllItems();
  g.PafUncancelAllItems();
  g.PafStageCoupon(d.iDay, d.day.iCrz, d.couponRecord);
  g.PafMarkCouponCancelled();
  g.PafStagePayment(d.iDay, d.day.iCrz, test::PaymentRecords(d.run, d.coupon)[0]);
  g.PafReversePayment('P', "DINHEIRO", 10);
  g.PafCancelPayments();
  g.PafOtherDocument(d.iDay, d.day.iCrz, d.reading);
  g.PafFlushCoupon();
  g.PafFlushItems();
  g.PafFlushPayments();
  g.PafClearItems();
  g.PafFillMissingRegisters('F');
  g.PafClose();
  EXPECT_TRUE(run.disk.fs.Files(run.disk.fs.Host("\\out")).empty());
  EXPECT_TRUE(run.disk.fs.Files(run.disk.fs.Host("\\tmp")).empty());
  // Empty folders would not reveal a record kept in memory, so the writer's own state is asked as
  // well.
  EXPECT_FALSE(g.PafWriter().bReductionSeen());
}

TEST(FiscalFileGeneratorRecords, APafReductionTheGateRefusesIsNotKept) {
  stDayRecords d;
  struct {
    int32_t iStart, iEnd, iKind;
    bool bSuspended, bKept;
  } cases[] = {{0, 13880, 0, false, true}, {12, 12, 1, false, true}, {50, 60, 1, false, false},
               {0, 13880, 0, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.iKind << " " << c.iStart << " " << c.bSuspended);
    CGeneratorRun run;
    run.Run(
        [&](CFiscalFileGenerator& g) {
          g.iSetRange(c.iStart, c.iEnd, c.iKind);
          g.iSetCotepeType(3);
          g.iSetPafEnabled(1);
        },
        [&](CFiscalFileGenerator& g) {
          g.PafSetEcfIdentification(test::PafIdentRecord(d.run));
          // The Z document, accepted by a CRZ inside the range, so the file lists its reductions.
          g.PafOtherDocument(d.iDay, c.iStart, d.reduction);
          // Suspending only now lets the Z document through in each row, so an empty R02 list
          // means that the reduction itself was refused. In the row 50 to 60 the Z document was
          // passed with 50, while the reduction brings its real CRZ, 12.
          if (c.bSuspended) g.SuspendOutput();
          g.PafStoreReduction(d.iDay, d.day.iCrz, test::FiscalMemoryReduction(d.run, d.day));
        });
    stCheckResult r = run.Check(eKind::kPaf, CFiscalFileGenerator::kOutPaf);
    ASSERT_TRUE(r.bClean()) << r.FindingsText();
    EXPECT_EQ(Values(r, "R02", "CRZ") == std::vector<int64_t>{d.day.iCrz}, c.bKept);
  }
}

TEST(FiscalFileGeneratorRecords, SintegraCompanyKeepsDigitsAndLettersUpToFourteen) {
  struct {
    // Only digits are kept, with zeros filled in on the left: 12.345.678/0001-90 loses its
    // punctuation and has exactly 14, while 1, 2 and 3 around a non-ASCII byte become
    // 00000000000123. That byte and the 3 are separate literals because a hex escape would
    // otherwise take the 3 as one of its own digits.
    const char* szCnpj;
    // Letters count as well as digits, so ISENTO is kept. Twenty digits are cut to the first 14,
    // and shorter values are filled with blanks on the right.
    const char* szIe;
    const char* szCnpjField;
    const char* szIeField;
  } cases[] = {
      {"12.345.678/0001-90", "110.042.490.114", "12345678000190", "110042490114  "},
      {"12345678000190", "12345678901234567890", "12345678000190", "12345678901234"},
      {"", "ISENTO", "00000000000000", "ISENTO        "},
      {"1.2\xE7" "3", "I.E.\xC3" "9 - 8", "00000000000123", "IE98          "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szIe);
    CGeneratorRun run;
    run.Run([&](CFiscalFileGenerator& g) { g.iSetSintegraSpedMask(kSinBitHeaderAndTotals); },
            [&](CFiscalFileGenerator& g) {
              g.SinSetCompany("SERIAL", "001", c.szCnpj, c.szIe);
              g.Sin10();
            });
    stCheckResult r = run.Check(eKind::kSintegra, CFiscalFileGenerator::kOutSintegra);
    ASSERT_TRUE(r.bClean()) << r.FindingsText();
    EXPECT_EQ(r.First("10").Text("CNPJ"), c.szCnpjField);
    EXPECT_EQ(r.First("10").Text("IE"), c.szIeField);
    // The feed sends only the company and register 10, so register 90 is written by the close,
    // from the company stored earlier.
    EXPECT_EQ(r.First("90").Text("IE"), c.szIeField);
  }
}

TEST(FiscalFileGeneratorRecords, SintegraAndSpedLookAtTheRangeButNotAtTheSuspension) {
  stDayRecords d;
  struct {
    const char* szWhat;
    // Kind 2 is refused here even with bounds of 0 to 999999, whereas the Ato COTEPE file lets
    // documents through with that kind whatever the bounds.
    int32_t iStart, iEnd, iKind;
    bool bSuspended;
    bool bWritten;
  } cases[] = {
      {"in range", 0, 13880, 0, false, true},
      {"suspended: still written", 0, 13880, 0, true, true},
      {"kind 2: no range test passes", 0, 999999, 2, false, false},
      {"out of range", 50, 60, 1, false, false},
  };
  // What the day gives: one 60M, its products' 60D, one C405, a C460 per coupon.
  size_t n60D = 0, nCoupons = 0;
  for (const auto& document : d.day.documents) {
    if (std::holds_alternative<test::stRunCoupon>(document)) ++nCoupons;
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhat);
    CGeneratorRun run;
    run.Run(
        [&](CFiscalFileGenerator& g) {
          g.iSetRange(c.iStart, c.iEnd, c.iKind);
          // 0x047F is 1024, which the SPED tests below pass as a profile, plus the seven lowest
          // bits, so one feed produces both files.
          g.iSetSintegraSpedMask(0x047F);
        },
        [&](CFiscalFileGenerator& g) {
          if (c.bSuspended) g.SuspendOutput();
          test::FeedRun(g, d.run);
        });
    stCheckResult sin = run.Check(eKind::kSintegra, CFiscalFileGenerator::kOutSintegra);
    ASSERT_TRUE(sin.bClean()) << sin.FindingsText();
    // The first row supplies the reference count for 60D, so it has to be one that writes. The
    // rows after it must give the same count, or 0 when refused.
    if (n60D == 0) n60D = sin.Count("60D");
    EXPECT_GT(n60D, 0u);
    EXPECT_EQ(sin.Count("60M"), c.bWritten ? 1u : 0u);
    EXPECT_EQ(sin.Count("60D"), c.bWritten ? n60D : 0u);
    EXPECT_EQ(sin.Count("10"), 1u);  // no range test
    if (!c.bWritten) {
      EXPECT_EQ(run.File(CFiscalFileGenerator::kOutSped), "");  // not even C400
      continue;
    }
    stCheckResult sped = run.Check(eKind::kSped, CFiscalFileGenerator::kOutSped);
    ASSERT_TRUE(sped.bClean()) << sped.FindingsText();
    EXPECT_EQ(sped.Count("C405"), 1u);
    EXPECT_EQ(sped.Count("C460"), nCoupons);
  }
}

// The SPED lines of one register in a file.
size_t SpedLines(const std::string& sFile, const std::string& sRegister) {
  size_t n = 0;
  // Looks for the name between bars anywhere in the text and moves on by one character, so the
  // closing bar of one match may open the next. The file need not be complete, which suits the
  // partial feeds below.
  for (size_t nPos = 0; (nPos = sFile.find("|" + sRegister + "|", nPos)) != std::string::npos; ++nPos) ++n;
  return n;
}

TEST(FiscalFileGeneratorRecords, TheSpedFailureBranchesEmptyWhatTheRefusedRegisterWouldHaveWritten) {
  stDayRecords d;
  // Each row sets the range from kIn to kIn with kind 1, so a call with 12 passes and one with 13
  // is refused.
  constexpr int32_t kIn = 12, kOut = 13;
  auto Coupon = [&](CFiscalFileGenerator& g) {
    g.SpedStageCoupon(100, d.iDay, 1000, "", "");
    g.SpedStoreDocument(d.iDay, 100, kIn, "P1", 1000, 0, "UN", 1000, 0, 0, 0, 1800, "PRODUCT", "01T1800");
  };
  struct {
    const char* szWhat;
    int32_t iProfile;
    std::function<void(CFiscalFileGenerator&)> feed;
    const char* szRegister;
    size_t nLines;
  } cases[] = {
      {"C460 refused drops the coupon", 256,
       [&](CFiscalFileGenerator& g) {
         Coupon(g);
         // The refused call comes first, and an accepted one follows without the data being sent
         // again. A count of 0 therefore shows that the refusal emptied what was staged; otherwise
         // the second call would have written it.
         g.SpedC460(d.iDay, kOut);
         g.SpedC460(d.iDay, kIn);
       },
       "C460", 0},
      {"C460 accepted", 256,
       [&](CFiscalFileGenerator& g) {
         Coupon(g);
         g.SpedC460(d.iDay, kIn);
         g.SpedC490(d.iDay, kIn);  // the reduction the coupon lines go under
       },
       "C460", 1},
      {"C420 refused under 256 clears the totalisers", 256,
       [&](CFiscalFileGenerator& g) {
         g.SpedAddTotaliser("01T1800", 1000, 1, 0);
         g.SpedC420(d.iDay, kOut);
         g.SpedC420(d.iDay, kIn);
       },
       "C420", 0},
      {"C420 refused under 768 keeps them", 768,
       [&](CFiscalFileGenerator& g) {
         g.SpedAddTotaliser("01T1800", 1000, 1, 0);
         // The same calls as in the row above, but under 768 a refused C420 leaves the totaliser
         // waiting, so the accepted call still writes its line.
         g.SpedC420(d.iDay, kOut);
         g.SpedC420(d.iDay, kIn);
       },
       "C420", 1},
      {"C425 refused clears the totalisers", 512,
       [&](CFiscalFileGenerator& g) {
         Coupon(g);
         g.SpedAddTotaliser("01T1800", 1000, 1, 0);
         g.SpedC425(d.iDay, kOut);
         g.SpedC425(d.iDay, kIn);
       },
       "C420", 0},
      {"and the item summaries", 512,
       [&](CFiscalFileGenerator& g) {
         Coupon(g);
         g.SpedC425(d.iDay, kOut);
         // Added after the refusal, so the totaliser is present when C425 is accepted. What is
         // gone is the item summary staged earlier, which the C425 count of 0 shows; the row above
         // looks at C420 to follow the totalisers.
         g.SpedAddTotaliser("01T1800", 1000, 1, 0);
         g.SpedC425(d.iDay, kIn);
       },
       "C425", 0},
      {"C425 accepted", 512,
       [&](CFiscalFileGenerator& g) {
         Coupon(g);
         g.SpedAddTotaliser("01T1800", 1000, 1, 0);
         g.SpedC425(d.iDay, kIn);
       },
       "C425", 1},
      {"C490 refused still empties the analytics", 256,
       [&](CFiscalFileGenerator& g) {
         Coupon(g);
         g.SpedC460(d.iDay, kIn);
         // C460 was accepted before this, so the analytics are filled when the refusal arrives,
         // and the accepted C490 after it must find none.
         g.SpedC490(d.iDay, kOut);
         g.SpedC490(d.iDay, kIn);
       },
       "C490", 0},
      {"C490 accepted", 256,
       [&](CFiscalFileGenerator& g) {
         Coupon(g);
         g.SpedC460(d.iDay, kIn);
         g.SpedC490(d.iDay, kIn);
       },
       "C490", 1},
      {"the month flush refused clears the month", 1024,
       [&](CFiscalFileGenerator& g) {
         Coupon(g);
         g.SpedC460(d.iDay, kIn);
         // Nothing is sent after this refusal, so the close is the last chance to write the month,
         // and it must find the month empty.
         g.SpedFlushMonth(d.iDay, kOut);
       },
       "C495", 0},
      {"the month flush at the finish", 1024,
       [&](CFiscalFileGenerator& g) {
         Coupon(g);
         // No month flush is called here: the close writes the C495 line, which is what it must
         // not do in the refused row above.
         g.SpedC460(d.iDay, kIn);
       },
       "C495", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhat);
    CGeneratorRun run;
    run.Run(
        [&](CFiscalFileGenerator& g) {
          g.iSetRange(kIn, kIn, 1);
          g.iSetSintegraSpedMask(c.iProfile);
        },
        [&](CFiscalFileGenerator& g) {
          g.SpedSetConfig(5102, 500, 1000, 0, "SP");
          c.feed(g);
        });
    EXPECT_EQ(SpedLines(run.File(CFiscalFileGenerator::kOutSped), c.szRegister), c.nLines);
  }
}

TEST(FiscalFileGeneratorRecords, BahiaAsksForC495WhereTheProfileListsIt) {
  stDayRecords d;
  struct {
    int32_t iProfile;
    const char* szState;
    // bFlag is what bSpedC495 answers, and bC495Lines says whether the register reaches the file.
    // BA raises the flag under each profile listed, and 1024 raises it for both states, but lines
    // come only under 256 and 1024. With 512 and 768 the flag is therefore 1 while the file has no
    // C495.
    int32_t bFlag;
    bool bC495Lines;
  } cases[] = {{256, "BA", 1, true}, {256, "SP", 0, false}, {1024, "SP", 1, true},
               {1024, "BA", 1, true}, {512, "BA", 1, false}, {768, "BA", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.iProfile << " " << c.szState);
    CGeneratorRun run;
    test::stRunFeedOptions options;
    options.sState = c.szState;
    run.Run(
        [&](CFiscalFileGenerator& g) {
          g.iSetRange(0, 13880, 0);
          g.iSetSintegraSpedMask(c.iProfile);
        },
        [&](CFiscalFileGenerator& g) { test::FeedRun(g, test::TwoDaysTwoMonths(), options); });
    EXPECT_EQ(run.g.bSpedC495(), c.bFlag);
    stCheckResult r = run.Check(eKind::kSped, CFiscalFileGenerator::kOutSped);
    ASSERT_TRUE(r.bClean()) << r.FindingsText();
    EXPECT_EQ(r.Count("C495") > 0, c.bC495Lines);
  }
}

}  // namespace
}  // namespace norvane
