// The canonical day of the fiscal-run scenario recorded into a journal as the printer operations
// record it and generated with the real file generator: every file passes the checker and its
// fields are the scenario's, by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "journal/fiscal_journal.h"
#include "journal/journal_generated_day.h"
#include "support/fake_mf_reader.h"
#include "support/fiscal_run_scenario.h"
#include "support/journal_day_builder.h"
#include "support/journal_from_scenario.h"
#include "support/regcheck/regcheck.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using regcheck::eKind;
using regcheck::stCheckResult;
using regcheck::stRecord;

constexpr char kSerial[] = "BE091210100000012345";

// The canonical day moved to 15 March 2024 on a printer whose serial ends in "12345".
stFiscalRun MarchDay() {
  stFiscalRun run = CanonicalDay();
  run.ecf.sSerial = kSerial;
  run.days[0].sMovementDate = "20240315";
  return run;
}

class CScenarioDay : public CDayOnDisk {
 public:
  CScenarioDay(const stFiscalRun& run, const std::string& sPafCode) {
    CaptureLog();
    CJournalDayBuilder day(fs, InTemp("temp_ctp.dat"), CJournalDisk::Point);
    AddScenarioDay(day, run, 0);
    day.Record();
    Point(journal);
    PrepareScenarioGeneration(journal, run, 0, sPafCode);
    journal.SetMfReader(&reader);
  }

  // The reduction's totals by rate, as the fiscal memory gives them.
  CFakeMfReader reader{{{"1800", 3300}, {"F", 450}, {"CANC", 1300}, {"DESC", 250}}};
  CFiscalJournal journal;
};

std::vector<const stRunCoupon*> Coupons(const stRunDay& day) {
  std::vector<const stRunCoupon*> coupons;
  for (const stRunDocument& d : day.documents) {
    if (const auto* p = std::get_if<stRunCoupon>(&d)) coupons.push_back(p);
  }
  return coupons;
}

const stRunVoucher& OnlyVoucher(const stRunDay& day) {
  for (const stRunDocument& d : day.documents) {
    if (const auto* p = std::get_if<stRunVoucher>(&d)) return *p;
  }
  throw std::logic_error("no voucher");
}

std::string Blank(char c) { return c == ' ' ? "" : std::string(1, c); }

// The document header of a coupon, in E14 and R04 alike.
void ExpectCoupon(const stRecord& r, const stRunCoupon& c) {
  SCOPED_TRACE("COO " + std::to_string(c.iCoo));
  EXPECT_EQ(kSerial, r.Trimmed("serial"));
  EXPECT_EQ(c.iCcf, r.Value("CCF"));
  EXPECT_EQ(c.iCoo, r.Value("COO"));
  EXPECT_EQ("20240315", r.Text("date"));
  EXPECT_EQ(c.llSubtotal, r.Value("subtotal"));
  EXPECT_EQ(c.discount.llEffective(), r.Value("discount"));
  EXPECT_EQ("V", r.Text("discount kind"));
  EXPECT_EQ(c.surcharge.llEffective(), r.Value("surcharge"));
  EXPECT_EQ("V", r.Text("surcharge kind"));
  EXPECT_EQ(c.llTotal, r.Value("net total"));
  EXPECT_EQ(c.cancel == eRunCancel::kNone ? "N" : "S", r.Text("cancel"));
  EXPECT_EQ(Blank(c.cOrder), r.Trimmed("order"));
  EXPECT_EQ(c.sBuyerName, r.Trimmed("buyer name"));
  EXPECT_EQ(c.sBuyerDocument.empty() ? 0 : std::stoll(c.sBuyerDocument), r.Value("buyer document"));
}

// An item, in E15 and R05 alike.
void ExpectItem(const stRecord& r, const stRunCoupon& c, const stRunItem& item) {
  SCOPED_TRACE("COO " + std::to_string(c.iCoo) + " item " + std::to_string(item.iNumber));
  EXPECT_EQ(c.iCoo, r.Value("COO"));
  EXPECT_EQ(c.iCcf, r.Value("CCF"));
  EXPECT_EQ(item.iNumber, r.Value("item number"));
  EXPECT_EQ(item.sCode, r.Trimmed("code"));
  EXPECT_EQ(item.sDescription, r.Trimmed("description"));
  EXPECT_EQ(item.llQuantity, r.Value("quantity"));
  EXPECT_EQ(item.sUnit, r.Trimmed("unit"));
  EXPECT_EQ(item.llUnitPrice, r.Value("unit price"));
  EXPECT_EQ(item.discount.llEffective(), r.Value("discount"));
  EXPECT_EQ(item.surcharge.llEffective(), r.Value("surcharge"));
  EXPECT_EQ(item.llNet, r.Value("net total"));
  EXPECT_EQ(item.sTaxCode, r.Trimmed("totaliser"));
  const char* szCancel = item.bCancelled ? "S" : item.llCancelledQuantity != 0 ? "P" : "N";
  EXPECT_EQ(szCancel, r.Text("cancel"));
  EXPECT_EQ(item.llCancelledQuantity, r.Value("cancelled quantity"));
  EXPECT_EQ(item.llCancelledValue, r.Value("cancelled value"));
  EXPECT_EQ("T", r.Text("rounding"));
  EXPECT_EQ(std::to_string(item.iQuantityDecimals), r.Text("quantity decimals"));
  EXPECT_EQ(std::to_string(item.iPriceDecimals), r.Text("price decimals"));
}

TEST(JournalScenarioGeneration, TheCanonicalDaysFilesHoldTheScenariosFieldsByName) {
  const stFiscalRun run = MarchDay();
  const stRunDay& d = run.days[0];
  CScenarioDay day(run, "ABC123");
  ASSERT_EQ(0, day.journal.iGenerateFiles(kMfPath, 1, 1, 1, 0, 0)) << day.LogText();

  // The names of the day: the Ato COTEPE file by the serial's last five characters and the day's
  // codes, the PAF-ECF file by the PAF code and the serial's last 14 characters.
  const std::string sPafName = std::string("ABC123") + (kSerial + 6) + "15032024.txt";
  ASSERT_TRUE(day.bHasOutput("KO012345.F3O"));
  ASSERT_TRUE(day.bHasOutput(sPafName));
  ASSERT_TRUE(day.bHasOutput("Sintegra_15032024.txt"));
  const stCheckResult ctp = regcheck::CheckBytes(eKind::kCotepe, day.Output("KO012345.F3O"));
  const stCheckResult paf = regcheck::CheckBytes(eKind::kPaf, day.Output(sPafName));
  const stCheckResult sin =
      regcheck::CheckBytes(eKind::kSintegra, day.Output("Sintegra_15032024.txt"));
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
  EXPECT_TRUE(paf.bClean()) << paf.FindingsText();
  EXPECT_TRUE(sin.bClean()) << sin.FindingsText();

  // Identification and taxpayer.
  const stRecord& e01 = ctp.First("E01");
  EXPECT_EQ(kSerial, e01.Trimmed("serial"));
  EXPECT_EQ(run.ecf.sModel, e01.Trimmed("model"));
  EXPECT_EQ(run.ecf.sBrand, e01.Trimmed("brand"));
  EXPECT_EQ(run.ecf.sInstallationDate, e01.Text("installation date"));
  EXPECT_EQ(run.ecf.sInstallationTime, e01.Text("installation time"));
  EXPECT_EQ(run.ecf.sCnpj, e01.Trimmed("user CNPJ"));
  EXPECT_EQ("TDM", e01.Trimmed("source"));
  const stRecord& e02 = ctp.First("E02");
  EXPECT_EQ(run.ecf.sCompanyName, e02.Trimmed("name"));
  EXPECT_EQ(run.ecf.sRegistrationDate, e02.Text("registration date"));
  EXPECT_EQ(run.ecf.iRegistrationCro, e02.Value("CRO"));
  // The counters after the reduction, each in its own column.
  EXPECT_EQ(d.iCrz, ctp.First("E11").Value("CRZ"));
  EXPECT_EQ(d.iCro, ctp.First("E11").Value("CRO"));
  EXPECT_EQ(d.iLastCoo, ctp.First("E11").Value("COO"));

  // Coupons and their items, in both files.
  const std::vector<const stRunCoupon*> coupons = Coupons(d);
  const auto e14 = ctp.Records("E14");
  const auto r04 = paf.Records("R04");
  ASSERT_EQ(coupons.size(), e14.size());
  ASSERT_EQ(coupons.size(), r04.size());
  std::vector<std::pair<const stRunCoupon*, const stRunItem*>> items;
  for (size_t n = 0; n < coupons.size(); ++n) {
    ExpectCoupon(*e14[n], *coupons[n]);
    ExpectCoupon(*r04[n], *coupons[n]);
    for (const stRunItem& item : coupons[n]->items) items.emplace_back(coupons[n], &item);
  }
  const auto e15 = ctp.Records("E15");
  const auto r05 = paf.Records("R05");
  ASSERT_EQ(items.size(), e15.size());
  ASSERT_EQ(items.size(), r05.size());
  for (size_t n = 0; n < items.size(); ++n) {
    ExpectItem(*e15[n], *items[n].first, *items[n].second);
    ExpectItem(*r05[n], *items[n].first, *items[n].second);
  }

  // Other documents: the scenario's, and the voucher's own "CN"; the PAF-ECF file leaves out
  // the "LX" and the "RZ".
  const stRunVoucher& voucher = OnlyVoucher(d);
  std::vector<std::string> others, pafOthers;
  for (const stRunDocument& document : d.documents) {
    if (const auto* p = std::get_if<stRunOtherDocument>(&document)) {
      others.push_back(p->sDenomination + " " + std::to_string(p->iCoo) + " " +
                       std::to_string(p->iGnf) + " " + std::to_string(p->iGrg));
    } else if (const auto* p = std::get_if<stRunVoucher>(&document)) {
      others.push_back("CN " + std::to_string(p->iCoo) + " " + std::to_string(p->iGnf) + " 0");
    }
  }
  auto Others = [](const std::vector<const stRecord*>& records) {
    std::vector<std::string> texts;
    for (const stRecord* p : records) {
      texts.push_back(p->Trimmed("denomination") + " " + std::to_string(p->Value("COO")) + " " +
                      std::to_string(p->Value("GNF")) + " " + std::to_string(p->Value("GRG")));
    }
    return texts;
  };
  EXPECT_EQ(others, Others(ctp.Records("E16")));
  for (const std::string& s : others) {
    if (s.rfind("LX", 0) != 0 && s.rfind("RZ", 0) != 0) pafOthers.push_back(s);
  }
  EXPECT_EQ(pafOthers, Others(paf.Records("R06")));
  for (const stRecord* p : ctp.Records("E16")) {
    if (p->Trimmed("denomination") == "RZ") {
      EXPECT_EQ(d.iCrz, p->Value("CRZ"));
    }
  }

  // Keyed totals of the reduction.
  auto Totals = [](const std::vector<const stRecord*>& records, const char* szName) {
    std::vector<std::string> texts;
    for (const stRecord* p : records) {
      texts.push_back(p->Trimmed(szName) + "=" + std::to_string(p->Value("value")));
    }
    return texts;
  };
  auto Expected = [](const std::vector<stRunTotal>& totals) {
    std::vector<std::string> texts;
    for (const stRunTotal& t : totals) texts.push_back(t.sName + "=" + std::to_string(t.llValue));
    return texts;
  };
  EXPECT_EQ(Expected(d.nonFiscal), Totals(ctp.Records("E17"), "totaliser"));
  EXPECT_EQ(Expected(d.paymentMeans), Totals(ctp.Records("E18"), "payment means"));

  // The voucher and its items, in the Ato COTEPE file only.
  ASSERT_EQ(1u, ctp.Count("E19"));
  EXPECT_EQ(voucher.iCoo, ctp.First("E19").Value("COO"));
  EXPECT_EQ(voucher.iGnf, ctp.First("E19").Value("GNF"));
  EXPECT_EQ(voucher.llSubtotal, ctp.First("E19").Value("subtotal"));
  EXPECT_EQ(voucher.llTotal, ctp.First("E19").Value("net total"));
  std::vector<std::string> voucherItems;
  for (const stRunVoucherItem& item : voucher.items) {
    voucherItems.push_back(item.sTotaliser + "=" + std::to_string(item.llNet));
  }
  EXPECT_EQ(voucherItems, Totals(ctp.Records("E20"), "totaliser"));

  // Payments: every document's in the Ato COTEPE file, the coupons' alone in the PAF-ECF file.
  std::vector<std::string> payments, couponPayments;
  auto Payment = [](int32_t iCoo, int32_t iCcf, int32_t iGnf, const stRunPayment& p) {
    return std::to_string(iCoo) + " " + std::to_string(iCcf) + " " + std::to_string(iGnf) + " " +
           p.sMeans + " " + std::to_string(p.llValue) + " " +
           (p.llReversed == 0           ? "N"
            : p.llReversed == p.llValue ? "S"
                                        : "P") +
           " " + std::to_string(p.llReversed);
  };
  for (const stRunDocument& document : d.documents) {
    if (const auto* p = std::get_if<stRunCoupon>(&document)) {
      for (const stRunPayment& pay : p->payments) {
        payments.push_back(Payment(p->iCoo, p->iCcf, 0, pay));
        couponPayments.push_back(payments.back());
      }
    } else if (const auto* p = std::get_if<stRunVoucher>(&document)) {
      for (const stRunPayment& pay : p->payments) {
        payments.push_back(Payment(p->iCoo, 0, p->iGnf, pay));
      }
    }
  }
  auto Payments = [](const std::vector<const stRecord*>& records) {
    std::vector<std::string> texts;
    for (const stRecord* p : records) {
      texts.push_back(std::to_string(p->Value("COO")) + " " + std::to_string(p->Value("CCF")) +
                      " " + std::to_string(p->Value("GNF")) + " " + p->Trimmed("payment means") +
                      " " + std::to_string(p->Value("value")) + " " + p->Text("reversal") + " " +
                      std::to_string(p->Value("reversed value")));
    }
    return texts;
  };
  EXPECT_EQ(payments, Payments(ctp.Records("E21")));
  EXPECT_EQ(couponPayments, Payments(paf.Records("R07")));

  // Sintegra: the day's 60M and the reader's 60A.
  const stRecord& m = sin.First("60M");
  EXPECT_EQ("20240315", m.Text("date"));
  EXPECT_EQ(kSerial, m.Trimmed("serial"));
  EXPECT_EQ(d.iFirstCoo, m.Value("first COO"));
  EXPECT_EQ(d.iLastCoo, m.Value("last COO"));
  EXPECT_EQ(d.iCrz, m.Value("CRZ"));
  EXPECT_EQ(d.iCro, m.Value("CRO"));
  EXPECT_EQ(d.llGrossSales, m.Value("gross sales"));
  EXPECT_EQ(d.llGrandTotal, m.Value("grand total"));
  EXPECT_EQ((std::vector<std::string>{"1800=3300", "F=450", "CANC=1300", "DESC=250"}),
            Totals(sin.Records("60A"), "tax code"));
  // 60I: each coupon item under its rate (or "CANC" when it or its coupon is cancelled), with
  // a "DESC" row where it or its coupon was discounted and a "CANC" row for a partial
  // cancellation, numbered as in its coupon, of the quantity sold. A coupon's taxed rows carry
  // the ICMS of their base and, apportioned or not, add up to its total.
  std::map<std::string, std::vector<std::string>> codesOfItem;
  std::map<int64_t, int64_t> baseOfCoo;
  for (const stRecord* p : sin.Records("60I")) {
    const std::string sItem =
        std::to_string(p->Value("COO")) + "/" + std::to_string(p->Value("item number"));
    codesOfItem[sItem].push_back(p->Trimmed("tax code"));
    const std::string sCode = p->Trimmed("tax code");
    if (sCode.size() == 4 && std::isdigit(static_cast<unsigned char>(sCode[0]))) {
      EXPECT_EQ(p->Value("base") * std::stoi(sCode) / 10000, p->Value("ICMS")) << sItem;
      baseOfCoo[p->Value("COO")] += p->Value("base");
    }
  }
  std::map<std::string, std::vector<std::string>> expectedCodes;
  for (const auto& [pCoupon, pItem] : items) {
    std::vector<std::string>& codes =
        expectedCodes[std::to_string(pCoupon->iCoo) + "/" + std::to_string(pItem->iNumber)];
    if (pCoupon->cancel != eRunCancel::kNone || pItem->bCancelled) {
      codes.push_back("CANC");
    } else {
      codes.push_back(pItem->sTaxCode.size() == 7 ? pItem->sTaxCode.substr(3)
                                                  : pItem->sTaxCode.substr(0, 1));
      if (pItem->discount.llEffective() > 0 || pCoupon->discount.llEffective() > 0)
        codes.push_back("DESC");
      if (pItem->llCancelledQuantity > 0) codes.push_back("CANC");
    }
    std::sort(codes.begin(), codes.end());
  }
  for (auto& [sItem, codes] : codesOfItem) std::sort(codes.begin(), codes.end());
  EXPECT_EQ(expectedCodes, codesOfItem);
  for (const stRecord* p : sin.Records("60I")) {
    for (const auto& [pCoupon, pItem] : items) {
      if (pCoupon->iCoo == p->Value("COO") && pItem->iNumber == p->Value("item number")) {
        EXPECT_EQ(pItem->sCode, p->Trimmed("code"));
        EXPECT_EQ(pItem->llQuantity - pItem->llCancelledQuantity, p->Value("quantity"));
      }
    }
  }
  EXPECT_EQ(350, baseOfCoo[100]);
  EXPECT_EQ(std::get<stRunCoupon>(d.documents[2]).llTotal, baseOfCoo[101]);

  // The log: the success report with the journal's gross sum (the items' totals, the item's
  // surcharge and the coupon's surcharge: 5200 + 50 + 50) and the reduction's.
  EXPECT_EQ(
      "ARQUIVO COTEPE GERADO COM SUCESSO\r\n"
      "BE091210100000012345  20240315         00000000005300    00000000005200\r\n\r\n\r\n",
      day.InfoLog());
  day.ExpectNoTemporaryFile();
}

}  // namespace
}  // namespace norvane::test
