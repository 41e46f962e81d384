// A whole PAF-ECF run from the fiscal-run scenario, fed as the fiscal memory and the detail tape
// feed it: every register read back by name against the scenario; and the run's files failing
// half-way or at the rename.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "support/paf_records_builder.h"
#include "support/regcheck/regcheck.h"
#include "support/regulatory_records_builder.h"
#include "writers/paf_writer.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using regcheck::eKind;
using regcheck::stRecord;

const char kOut[] = "\\out\\run_PAF.txt";
const char kTemp[] = "\\tmp\\";

// Identification, developer, the fiscal memory's reductions with their totalisers, a reduction
// known only from the detail tape, then every document.
void FeedRecords(CPafWriter& w, const test::stFiscalRun& run, const test::stRunDay& tapeOnly) {
  w.Reset(0, 0, 0);
  w.Open(kOut, kTemp);
  w.SetEcfIdentification(test::PafIdentRecord(run));
  w.SetDeveloper(test::PafDeveloperRecord(run));
  for (const auto& day : run.days) {
    for (const auto& t : test::TotaliserRecords(day)) w.StoreTotaliser(t.sCrz.c_str(), t.sCode.c_str(), t.sValue.c_str());
    w.StoreReduction(test::FiscalMemoryReduction(run, day));
  }
  w.StoreReduction(test::DetailTapeReduction(tapeOnly));
  test::FeedPafDocuments(w, run);
}

void Finish(CPafWriter& w) {
  w.WriteR01();
  w.WriteR02();
  w.WriteR03();
  w.FillMissingRegisters('F');
  w.Close();
  w.WriteNoDataNotice();
}

test::stRunDay TapeOnlyDay() {
  test::stRunDay day;
  day.iCrz = 15;
  day.sMovementDate = "20240203";
  return day;
}

TEST(PafRun, TheScenarioRunWritesEveryRegisterWithTheScenarioFields) {
  const test::stFiscalRun run = test::ThreeDaysEveryDocument();
  ASSERT_EQ(run.days.size(), 3u);
  test::CWriterDisk disk;
  CPafWriter w(3000);
  FeedRecords(w, run, TapeOnlyDay());
  Finish(w);
  ASSERT_FALSE(w.Status().bFailed()) << w.Status().FirstFailure();
  const std::string sFile = disk.fs.Read(disk.fs.Host(kOut));
  regcheck::stCheckResult r = regcheck::CheckBytes(eKind::kPaf, sFile);
  ASSERT_TRUE(r.bClean()) << r.FindingsText() << sFile;
  EXPECT_TRUE(disk.fs.Files(disk.fs.Host("\\tmp")).empty());
  EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")), std::vector<std::string>{"run_PAF.txt"});
  EXPECT_EQ(sFile.substr(0, 3), "R01");

  // R01 once, first, with the software house and the dates of the first and last "RZ".
  ASSERT_EQ(r.Count("R01"), 1u);
  const stRecord& r01 = r.First("R01");
  EXPECT_EQ(r01.Trimmed("serial"), run.ecf.sSerial);
  EXPECT_EQ(r01.Trimmed("user CNPJ"), run.ecf.sCnpj);
  EXPECT_EQ(r01.Trimmed("user IE"), run.ecf.sIe);
  EXPECT_EQ(r01.Trimmed("developer CNPJ"), run.developer.sCnpj);
  EXPECT_EQ(r01.Trimmed("developer name"), run.developer.sName);
  EXPECT_EQ(r01.Trimmed("PAF name"), run.developer.sProgram);
  EXPECT_EQ(r01.Text("first date"), "20240131");
  EXPECT_EQ(r01.Text("last date"), "20240202");

  // R02 by reduction number, the detail-tape-only reduction last with its fields blank; R03
  // the totalisers of each reduction.
  auto r02 = r.Records("R02");
  ASSERT_EQ(r02.size(), run.days.size() + 1);
  for (size_t d = 0; d < run.days.size(); ++d) {
    const test::stRunDay& day = run.days[d];
    SCOPED_TRACE(day.iCrz);
    EXPECT_EQ(r02[d]->Value("CRZ"), day.iCrz);
    EXPECT_EQ(r02[d]->Value("COO"), day.iLastCoo);
    EXPECT_EQ(r02[d]->Value("CRO"), day.iCro);
    EXPECT_EQ(r02[d]->Text("movement date"), day.sMovementDate);
    EXPECT_EQ(r02[d]->Value("gross sales"), day.llGrossSales);
    EXPECT_EQ(r02[d]->Text("user number"), run.ecf.sUserNumber);
  }
  EXPECT_EQ(r02.back()->Value("CRZ"), 15);
  EXPECT_EQ(r02.back()->Text("movement date"), "20240203");
  // Known from the detail tape alone: no counters, but the ECF's user number, as the document
  // registers print it.
  EXPECT_EQ(r02.back()->Text("user number"), "01");
  for (const char* szField : {"COO", "CRO", "emission date", "emission time", "gross sales", "ISSQN discount"}) {
    EXPECT_EQ(r02.back()->Trimmed(szField), "") << szField;
  }
  std::vector<std::string> r03, expected03;
  for (const auto* p : r.Records("R03")) {
    r03.push_back(std::to_string(p->Value("CRZ")) + " " + p->Trimmed("totaliser") + " " +
                  std::to_string(p->Value("value")));
  }
  for (const auto& day : run.days) {
    for (const auto& t : day.totalisers) {
      expected03.push_back(std::to_string(day.iCrz) + " " + t.sName + " " + std::to_string(t.llValue));
    }
  }
  EXPECT_EQ(r03, expected03);

  // R04, R05 and R07: the coupons, their items and payments in order, as the scenario has them
  // after the adjustment, cancellation and reversal calls.
  auto r04 = r.Records("R04");
  auto r05 = r.Records("R05");
  auto r07 = r.Records("R07");
  size_t nCoupon = 0, nItem = 0, nPayment = 0;
  for (const auto& day : run.days) {
    for (const auto& document : day.documents) {
      const auto* c = std::get_if<test::stRunCoupon>(&document);
      if (c == nullptr) continue;
      SCOPED_TRACE("COO " + std::to_string(c->iCoo));
      ASSERT_LT(nCoupon, r04.size());
      const stRecord& h = *r04[nCoupon++];
      EXPECT_EQ(h.Value("COO"), c->iCoo);
      EXPECT_EQ(h.Value("CCF"), c->iCcf);
      EXPECT_EQ(h.Text("date"), day.sMovementDate);
      EXPECT_EQ(h.Value("subtotal"), c->llSubtotal);
      EXPECT_EQ(h.Value("discount"), c->discount.llEffective());
      EXPECT_EQ(h.Value("surcharge"), c->surcharge.llEffective());
      EXPECT_EQ(h.Value("net total"), c->llTotal);
      EXPECT_EQ(h.Text("cancel"), c->cancel == test::eRunCancel::kNone ? "N" : "S");
      EXPECT_EQ(h.Trimmed("buyer name"), c->sBuyerName);
      EXPECT_EQ(h.Value("buyer document"), c->sBuyerDocument.empty() ? 0 : std::stoll(c->sBuyerDocument));
      for (const auto& item : c->items) {
        SCOPED_TRACE("item " + std::to_string(item.iNumber));
        ASSERT_LT(nItem, r05.size());
        const stRecord& i = *r05[nItem++];
        EXPECT_EQ(i.Value("COO"), c->iCoo);
        EXPECT_EQ(i.Value("CCF"), c->iCcf);
        EXPECT_EQ(i.Value("item number"), item.llUnitPrice == 0 ? 0 : item.iNumber);
        EXPECT_EQ(i.Trimmed("code"), item.sCode);
        EXPECT_EQ(i.Trimmed("description"), item.sDescription);
        EXPECT_EQ(i.Value("quantity"), item.llQuantity);
        EXPECT_EQ(i.Value("unit price"), item.llUnitPrice);
        EXPECT_EQ(i.Value("discount"), item.discount.llEffective());
        EXPECT_EQ(i.Value("surcharge"), item.surcharge.llEffective());
        EXPECT_EQ(i.Value("net total"), item.llNet);
        EXPECT_EQ(i.Trimmed("totaliser"), item.sTaxCode);
        EXPECT_EQ(i.Text("cancel"), item.bCancelled ? "S" : item.llCancelledQuantity ? "P" : "N");
        EXPECT_EQ(i.Value("cancelled quantity"), item.llCancelledQuantity);
        EXPECT_EQ(i.Value("cancelled value"), item.llCancelledValue);
        EXPECT_EQ(i.Value("cancelled surcharge"), item.surcharge.bCancelled ? item.surcharge.llAmount : 0);
        EXPECT_EQ(i.Text("rounding"), "T");
        EXPECT_EQ(i.Text("production"), item.bOwnProduction ? "P" : "T");
      }
      // A coupon cancelled while open has its payments written unreversed.
      for (const auto& payment : c->payments) {
        SCOPED_TRACE(payment.sMeans);
        ASSERT_LT(nPayment, r07.size());
        const stRecord& p = *r07[nPayment++];
        bool bReversed = payment.llReversed != 0 && c->cancel != test::eRunCancel::kWhileOpen;
        EXPECT_EQ(p.Value("COO"), c->iCoo);
        EXPECT_EQ(p.Value("CCF"), c->iCcf);
        EXPECT_EQ(p.Trimmed("payment means"), payment.sMeans);
        EXPECT_EQ(p.Value("value"), payment.llValue);
        EXPECT_EQ(p.Text("reversal"), !bReversed ? "N" : payment.llReversed == payment.llValue ? "S" : "P");
        EXPECT_EQ(p.Value("reversed value"), bReversed ? payment.llReversed : 0);
      }
    }
  }
  EXPECT_EQ(nCoupon, r04.size());
  EXPECT_EQ(nItem, r05.size());
  EXPECT_EQ(nPayment, r07.size());
  // What the run must have held for the checks above to mean something.
  EXPECT_EQ(r.Records("R04").size(), 11u);
  std::vector<std::string> marks;
  for (const auto* p : r05) marks.push_back(p->Text("cancel") + p->Text("production"));
  EXPECT_NE(std::find(marks.begin(), marks.end(), "PP"), marks.end());  // own production, partly cancelled
  EXPECT_NE(std::find(marks.begin(), marks.end(), "ST"), marks.end());
  std::vector<std::string> reversals;
  for (const auto* p : r07) reversals.push_back(p->Text("reversal") + std::to_string(p->Value("reversed value")));
  EXPECT_EQ(std::count(reversals.begin(), reversals.end(), "P500"), 1);

  // R06: the voucher ("CN") and the management report; nothing for "LX", "MF" and "RZ".
  std::vector<std::string> r06;
  for (const auto* p : r.Records("R06")) {
    r06.push_back(p->Text("denomination") + " " + std::to_string(p->Value("COO")) + " " +
                  std::to_string(p->Value("GNF")) + " " + p->Text("date"));
  }
  EXPECT_EQ(r06, (std::vector<std::string>{"CN 105 8 20240131", "RG 106 9 20240131"}));
}

// A temporary file failing half-way through a run, the output unable to take its name, and the
// no-data notice unable to take it: the failure is kept and logged, no temporary file stays and
// nothing partial is left under the output name.
TEST(PafRun, FilesFailingHalfWayOrAtTheRenameLeaveNoPartialOutput) {
  enum class eFault { kTempHalfWay, kOutputRename, kNoticeRename };
  // A folder at the output's name is refused before the rename.
  static const char kRefused[] =
      "Nome de sa\xED" "da ocupado por um link, uma pasta ou outra coisa que n\xE3o \xE9 "
          "arquivo comum deste usu\xE1rio; nada nomeado: \\out\\run_PAF.txt";
  struct {
    eFault fault;
    const char* szFailure;
    const char* szOutputAfter;  // nullptr: nothing under the output name
  } cases[] = {
      {eFault::kTempHalfWay, "Falha de grava\xE7\xE3o: \\tmp\\paf_tmp_0", "previous\r\n"},
      {eFault::kOutputRename, kRefused, nullptr},
      {eFault::kNoticeRename, kRefused, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szFailure);
    test::CWriterDisk disk;
    disk.fs.Write(disk.fs.Host(kOut), "previous\r\n");
    // A month of coupons fills the item file's buffer many times over.
    test::stFiscalRun run = test::GeneratedMonths(11, 1, 10, 40);
    if (c.fault == eFault::kNoticeRename) {
      for (auto& day : run.days) day.documents.pop_back();  // no "RZ"
    }
    {
      CPafWriter w(3000);
      if (c.fault == eFault::kOutputRename) {
        // A folder under the output's name: the complete file cannot be renamed onto it.
        disk.fs.DeleteFile(disk.fs.Host(kOut));
        disk.fs.MakeFolders(disk.fs.Host(kOut));
      }
      if (c.fault == eFault::kTempHalfWay) disk.fs.FailWriteAfter(1);
      FeedRecords(w, run, TapeOnlyDay());
      if (c.fault == eFault::kTempHalfWay) {
        EXPECT_FALSE(disk.fs.WriteFailurePending()) << "the write failed before the finish";
        ASSERT_TRUE(w.Status().bFailed());
      }
      w.WriteR01();
      w.WriteR02();
      w.WriteR03();
      w.FillMissingRegisters('F');
      w.Close();
      if (c.fault == eFault::kNoticeRename) {
        ASSERT_FALSE(w.Status().bFailed()) << w.Status().FirstFailure();
        disk.fs.DeleteFile(disk.fs.Host(kOut));
        disk.fs.MakeFolders(disk.fs.Host(kOut));
      }
      w.WriteNoDataNotice();
      EXPECT_EQ(w.Status().FirstFailure().rfind(c.szFailure, 0), 0u) << w.Status().FirstFailure();
      EXPECT_GE(disk.LogLines(c.szFailure), 1) << disk.LogText();
    }
    EXPECT_TRUE(disk.fs.Files(disk.fs.Host("\\tmp")).empty());
    if (c.szOutputAfter) {
      EXPECT_EQ(disk.fs.Read(disk.fs.Host(kOut)), c.szOutputAfter);
      EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")), std::vector<std::string>{"run_PAF.txt"});
    } else {
      EXPECT_TRUE(disk.fs.Files(disk.fs.Host("\\out")).empty());
      EXPECT_TRUE(disk.fs.IsFolder(disk.fs.Host(kOut)));
    }
  }
}

}  // namespace
}  // namespace norvane
