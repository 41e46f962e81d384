// Whole builder days of both generations through the detail-tape runs into a real file
// generator with every output selected: every file passes the regulatory file checker, and the
// records it holds equal the builder's ledger by meaning, document by document.
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "mfd/mfd_files_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

const char* GenName(eMfdGeneration eGen) { return eGen == eMfdGeneration::Gen3 ? "generation 3" : "default"; }

// The net value of the items a coupon or voucher holds: its subtotal before adjustments (a
// cancelled document keeps its items).
int64_t Subtotal(const stLedgerDocument& d) {
  int64_t ll = 0;
  for (const stLedgerItem& it : d.items) {
    if (!it.bCancelled || d.bCancelled) ll += it.llNet;
  }
  return ll;
}

// An item cancelled by itself; the ledger also marks the items of a cancelled document.
bool bOwnCancel(const stLedgerDocument& d, const stLedgerItem& it) { return it.bCancelled && !d.bCancelled; }

// A subtotal discount or surcharge of a head record: an amount ("V") or a percentage in
// hundredths ("P") of the subtotal that gives the ledger's amount.
void ExpectAdjustment(const stRecord& h, const char* szField, int64_t llSubtotal, int64_t llAmount) {
  SCOPED_TRACE(szField);
  const std::string sKind = h.Text(std::string(szField) + " kind");
  if (sKind == "P") {
    EXPECT_EQ(llSubtotal * h.Value(szField) / 10000, llAmount);
  } else {
    EXPECT_EQ(h.Value(szField), llAmount);
  }
}

std::string MeansName(const CMfdDumpBuilder& b, int iMeans) {
  return iMeans >= 1 && iMeans <= static_cast<int>(b.Config().means.size()) ? b.Config().means[iMeans - 1] : "";
}

// The two letters of the E16 and R06 lines of a document that is neither a coupon nor a voucher.
std::string Denomination(const stLedgerDocument& d) {
  switch (d.iKind) {
    case kDocAbertura:
    case kDocLeituraX: return "LX";
    case kDocCredito: return "CC";
    case kDocGerencial: return "RG";
    case kDocReducaoZ: return "RZ";
    case kDocNaoFiscal: return "CN";
    // A coupon's cancellation is told by its own record's mark; a voucher's has a line.
    case kDocCancelamento: return d.iCancelOperation == 8 ? "NC" : d.iCancelOperation == 24 ? "CN" : "";
    default: return "";
  }
}

// The ledger's Z reduction reading.
const stLedgerReading& ReductionOf(const CMfdDumpBuilder& b) {
  for (const stLedgerReading& r : b.Ledger().readings) {
    if (r.iKind == kDocReducaoZ) return r;
  }
  ADD_FAILURE() << "no reduction in the ledger";
  static const stLedgerReading kNone;
  return kNone;
}

// The Ato COTEPE E14, E15 and E21 or the PAF-ECF R04, R05 and R07 of the ledger's coupons.
// The PAF-ECF lines of a cancelled coupon keep its items' and payments' own marks.
void ExpectCoupons(const CMfdDumpBuilder& b, const stCheckResult& r, const char* szHead, const char* szItem,
                   const char* szPayment) {
  const bool bPaf = szHead[0] == 'R';
  const auto coupons = LedgerDocs(b, kDocCupom);
  const auto heads = r.Records(szHead);
  ASSERT_EQ(heads.size(), coupons.size());
  std::map<int, std::vector<const stRecord*>> items, payments;
  for (const stRecord* p : r.Records(szItem)) items[static_cast<int>(p->Value("COO"))].push_back(p);
  for (const stRecord* p : r.Records(szPayment)) payments[static_cast<int>(p->Value("COO"))].push_back(p);
  for (size_t i = 0; i < coupons.size(); ++i) {
    const stLedgerDocument& d = *coupons[i];
    const stRecord& h = *heads[i];
    SCOPED_TRACE(std::string(szHead) + " of COO " + std::to_string(d.counters.iCoo));
    EXPECT_EQ(h.Value("COO"), d.counters.iCoo);
    EXPECT_EQ(h.Value("CCF"), d.counters.iCcf);
    EXPECT_EQ(h.Text("date"), Ymd(d.iStartDay));
    EXPECT_EQ(h.Value("subtotal"), Subtotal(d));
    ExpectAdjustment(h, "discount", Subtotal(d), d.llSubtotalDiscount);
    ExpectAdjustment(h, "surcharge", Subtotal(d), d.llSubtotalSurcharge);
    EXPECT_EQ(h.Value("net total"), d.llTotal);
    EXPECT_EQ(h.Text("cancel"), d.bCancelled ? "S" : "N");
    EXPECT_EQ(h.Trimmed("buyer name"), d.consumer[1]);
    EXPECT_EQ(h.Value("buyer document"), d.consumer[0].empty() ? 0 : std::stoll(d.consumer[0]));
    // The Ato COTEPE lines leave the MF-additional letter blank.
    EXPECT_EQ(h.Text("MF letter"), bPaf ? "A" : " ");

    const auto& lines = items[d.counters.iCoo];
    ASSERT_EQ(lines.size(), d.items.size());
    for (size_t n = 0; n < d.items.size(); ++n) {
      const stLedgerItem& it = d.items[n];
      const stRecord& l = *lines[n];
      SCOPED_TRACE("item " + std::to_string(it.iNumber));
      EXPECT_EQ(l.Value("CCF"), d.counters.iCcf);
      EXPECT_EQ(l.Value("item number"), it.iNumber);
      EXPECT_EQ(l.Trimmed("code"), it.sCode);
      EXPECT_EQ(l.Trimmed("description"), it.sDescription);
      // The line keeps the quantity sold; the ledger the quantity left after a partial cancellation.
      EXPECT_EQ(l.Value("quantity") - l.Value("cancelled quantity"), it.llQuantity);
      EXPECT_EQ(l.Trimmed("unit"), it.sUnit);
      EXPECT_EQ(l.Value("unit price"), it.llUnitPrice);
      EXPECT_EQ(l.Value("discount"), it.llDiscount);
      EXPECT_EQ(l.Value("surcharge"), it.llSurcharge);
      EXPECT_EQ(l.Value("net total"), it.llNet);
      const bool bCancelled = bPaf ? bOwnCancel(d, it) : it.bCancelled;
      EXPECT_EQ(l.Text("cancel"), bCancelled ? "S" : it.llCancelledAmount != 0 ? "P" : "N");
      EXPECT_EQ(l.Value("cancelled value"), it.bCancelled ? 0 : it.llCancelledAmount);
      EXPECT_EQ(l.Value("quantity decimals"), it.iQuantityDecimals);
      EXPECT_EQ(l.Value("price decimals"), it.iPriceDecimals);
    }

    const auto& paid = payments[d.counters.iCoo];
    ASSERT_GE(paid.size(), d.payments.size());
    for (size_t n = 0; n < d.payments.size(); ++n) {
      SCOPED_TRACE("payment " + std::to_string(n + 1));
      EXPECT_EQ(paid[n]->Trimmed("payment means"), MeansName(b, d.payments[n].iMeans));
      EXPECT_EQ(paid[n]->Value("value"), d.payments[n].llAmount);
      EXPECT_EQ(paid[n]->Value("CCF"), d.counters.iCcf);
    }
  }
}

// The Ato COTEPE E19, E20 and the vouchers' E21 of the ledger's non-fiscal vouchers.
void ExpectVouchers(const CMfdDumpBuilder& b, const stCheckResult& r) {
  const auto vouchers = LedgerDocs(b, kDocNaoFiscal);
  const auto heads = r.Records("E19");
  ASSERT_EQ(heads.size(), vouchers.size());
  std::map<int, std::vector<const stRecord*>> items, payments;
  for (const stRecord* p : r.Records("E20")) items[static_cast<int>(p->Value("COO"))].push_back(p);
  for (const stRecord* p : r.Records("E21")) payments[static_cast<int>(p->Value("COO"))].push_back(p);
  for (size_t i = 0; i < vouchers.size(); ++i) {
    const stLedgerDocument& d = *vouchers[i];
    const stRecord& h = *heads[i];
    SCOPED_TRACE("E19 of COO " + std::to_string(d.counters.iCoo));
    EXPECT_EQ(h.Value("COO"), d.counters.iCoo);
    EXPECT_EQ(h.Value("GNF"), d.counters.iGnf);
    EXPECT_EQ(h.Text("date"), Ymd(d.iStartDay));
    ExpectAdjustment(h, "discount", Subtotal(d), d.llSubtotalDiscount);
    ExpectAdjustment(h, "surcharge", Subtotal(d), d.llSubtotalSurcharge);
    EXPECT_EQ(h.Value("net total"), d.llTotal);
    EXPECT_EQ(h.Text("cancel"), d.bCancelled ? "S" : "N");
    const auto& lines = items[d.counters.iCoo];
    ASSERT_EQ(lines.size(), d.items.size());
    for (size_t n = 0; n < d.items.size(); ++n) {
      const stLedgerItem& it = d.items[n];
      SCOPED_TRACE("item " + std::to_string(it.iNumber));
      EXPECT_EQ(lines[n]->Value("item number"), it.iNumber);
      EXPECT_EQ(lines[n]->Trimmed("totaliser"), b.Config().totalizers[std::stoul(it.sCode) - 1]);
      EXPECT_EQ(lines[n]->Value("GNF"), d.counters.iGnf);
      EXPECT_EQ(lines[n]->Text("cancel"), it.bCancelled || d.bCancelled ? "S" : "N");
    }
    const auto& paid = payments[d.counters.iCoo];
    ASSERT_EQ(paid.size(), d.payments.size());
    for (size_t n = 0; n < d.payments.size(); ++n) {
      EXPECT_EQ(paid[n]->Trimmed("payment means"), MeansName(b, d.payments[n].iMeans));
      EXPECT_EQ(paid[n]->Value("value"), d.payments[n].llAmount);
      EXPECT_EQ(paid[n]->Value("GNF"), d.counters.iGnf);
      EXPECT_EQ(paid[n]->Text("reversal"), d.bCancelled ? "S" : "N");
    }
  }
}

// The E16 or R06 lines: one per document that is neither a coupon nor a non-fiscal voucher, and
// one ("CN") per voucher. R06 has no reduction, X reading or day opening.
void ExpectOtherDocuments(const CMfdDumpBuilder& b, const stCheckResult& r, const char* szRegister) {
  const bool bPaf = std::string(szRegister) == "R06";
  std::vector<const stLedgerDocument*> expected;
  for (const stLedgerDocument& d : b.Ledger().documents) {
    const std::string s = Denomination(d);
    if (s.empty() || d.bSkipped || (bPaf && (s == "LX" || s == "RZ"))) continue;
    expected.push_back(&d);
  }
  const auto lines = r.Records(szRegister);
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const stLedgerDocument& d = *expected[i];
    SCOPED_TRACE(std::string(szRegister) + " of COO " + std::to_string(d.counters.iCoo));
    EXPECT_EQ(lines[i]->Text("denomination"), Denomination(d));
    EXPECT_EQ(lines[i]->Value("COO"), d.counters.iCoo);
    EXPECT_EQ(lines[i]->Value("GNF"), d.iKind == kDocAbertura || d.iKind == kDocLeituraX || d.iKind == kDocReducaoZ
                                          ? 0
                                          : d.counters.iGnf);
    EXPECT_EQ(lines[i]->Value("GRG"), d.iKind == kDocGerencial ? d.counters.iGrg : 0);
    EXPECT_EQ(lines[i]->Value("CDC"), d.iKind == kDocCredito ? d.counters.iCdc : 0);
    EXPECT_EQ(lines[i]->Text("date"), Ymd(d.iEndDay));
    EXPECT_EQ(lines[i]->Value("time"), d.iEndSeconds / 3600 * 10000 + d.iEndSeconds / 60 % 60 * 100 + d.iEndSeconds % 60);
    if (!bPaf) {
      EXPECT_EQ(lines[i]->Value("CRZ"), d.iKind == kDocReducaoZ ? ReductionOf(b).iReduction : 0);
    }
  }
}

// The reduction's totalisers (E17) and payment means with the change (E18).
void ExpectReductionTotals(const CMfdDumpBuilder& b, const stCheckResult& r) {
  const stLedgerReading& z = ReductionOf(b);
  const stMfdConfig& cfg = b.Config();
  std::map<std::string, int64_t> e17, e18;
  for (const stRecord* p : r.Records("E17")) {
    EXPECT_EQ(p->Value("CRZ"), z.iReduction);
    e17[p->Trimmed("totaliser")] = p->Value("value");
  }
  for (const stRecord* p : r.Records("E18")) {
    EXPECT_EQ(p->Value("CRZ"), z.iReduction);
    e18[p->Trimmed("payment means")] = p->Value("value");
  }
  for (size_t i = 0; i < cfg.totalizers.size(); ++i) EXPECT_EQ(e17[cfg.totalizers[i]], z.totals.totalizers[i]) << cfg.totalizers[i];
  for (size_t i = 0; i < cfg.means.size(); ++i) EXPECT_EQ(e18[cfg.means[i]], z.totals.means[i]) << cfg.means[i];
  EXPECT_EQ(e18["TROCO"], z.totals.llChange);
}

// Sintegra: 60M and 60A of the reduction, and a 60I line for every item of every coupon.
void ExpectSintegra(const CMfdDumpBuilder& b, const stCheckResult& r) {
  const stLedgerReading& z = ReductionOf(b);
  const stLedgerTotals& t = z.totals;
  ASSERT_EQ(r.Count("60M"), 1u);
  const stRecord& m = r.First("60M");
  EXPECT_EQ(m.Text("date"), Ymd(z.iMovementDay));
  EXPECT_EQ(m.Trimmed("serial"), b.Config().sSerial);
  EXPECT_EQ(m.Value("first COO"), t.counters.iFirstCoo);
  EXPECT_EQ(m.Value("last COO"), t.counters.iCoo);
  EXPECT_EQ(m.Value("CRZ"), z.iReduction);
  EXPECT_EQ(m.Value("CRO"), t.counters.iCro);
  EXPECT_EQ(m.Value("gross sales"), t.llGross);
  EXPECT_EQ(m.Value("grand total"), t.llGt);

  // 60A: each ICMS rate by its percentage, the untaxed totals, ISSQN, cancellations and
  // discounts; none of 0.
  std::map<std::string, int64_t> expected;
  for (size_t i = 0; i < 20; ++i) {
    if (t.rateCodes[i].empty() || t.rateCodes[i][0] != 'T') continue;
    char sz[8];
    std::snprintf(sz, sizeof sz, "%04d", t.rates[i]);
    expected[sz] += t.running[i];
  }
  expected["F"] = t.running[20];
  expected["I"] = t.running[21];
  expected["N"] = t.running[22];
  expected["ISS"] = t.llIss;
  expected["CANC"] = t.llCanT + t.llCanS;
  expected["DESC"] = t.llDt + t.llDs;
  for (auto it = expected.begin(); it != expected.end();) it = it->second == 0 ? expected.erase(it) : std::next(it);
  std::map<std::string, int64_t> found;
  for (const stRecord* p : r.Records("60A")) {
    EXPECT_EQ(p->Text("date"), Ymd(z.iMovementDay));
    found[p->Trimmed("tax code")] = p->Value("value");
  }
  EXPECT_EQ(found, expected);

  std::set<std::tuple<int, int, std::string>> items, lines;
  for (const stLedgerDocument* d : LedgerDocs(b, kDocCupom)) {
    for (const stLedgerItem& it : d->items) items.insert({d->counters.iCoo, it.iNumber, it.sCode});
  }
  for (const stRecord* p : r.Records("60I")) {
    lines.insert({static_cast<int>(p->Value("COO")), static_cast<int>(p->Value("item number")), p->Trimmed("code")});
  }
  EXPECT_EQ(lines, items);
  std::set<std::string> codes, daily;
  for (const auto& [coo, n, code] : items) codes.insert(code);
  for (const stRecord* p : r.Records("60D")) daily.insert(p->Trimmed("code"));
  EXPECT_EQ(daily, codes);
}

// SPED: C400 of the ECF, C405 of the reduction, a C460 per coupon with a C470 per item of the
// coupons not cancelled.
void ExpectSped(const CMfdDumpBuilder& b, const stCheckResult& r) {
  const stLedgerReading& z = ReductionOf(b);
  const stMfdConfig& cfg = b.Config();
  ASSERT_EQ(r.Count("C400"), 1u);
  EXPECT_EQ(r.First("C400").Text("ECF model"), cfg.sModel);
  EXPECT_EQ(r.First("C400").Text("ECF serial"), cfg.sSerial);
  ASSERT_EQ(r.Count("C405"), 1u);
  const stRecord& c405 = r.First("C405");
  EXPECT_EQ(c405.Text("date"), Dmy(z.iMovementDay));
  EXPECT_EQ(c405.Value("CRO"), z.totals.counters.iCro);
  EXPECT_EQ(c405.Value("CRZ"), z.iReduction);
  EXPECT_EQ(c405.Value("COO"), z.totals.counters.iCoo);
  EXPECT_EQ(c405.Value("grand total"), z.totals.llGt);
  EXPECT_EQ(c405.Value("gross sales"), z.totals.llGross);
  std::map<std::string, int64_t> c420;
  for (const stRecord* p : r.Records("C420")) c420[p->Text("totaliser")] = p->Value("value");
  EXPECT_EQ(c420["Can-T"], z.totals.llCanT);
  EXPECT_EQ(c420["DT"], z.totals.llDt);
  EXPECT_EQ(c420["AT"], z.totals.llAt);
  EXPECT_EQ(c420["AS"], z.totals.llAs);

  const auto coupons = LedgerDocs(b, kDocCupom);
  const auto c460 = r.Records("C460");
  ASSERT_EQ(c460.size(), coupons.size());
  std::map<int, std::vector<const stRecord*>> c470;
  int iCoo = 0;
  for (const stRecord& rec : r.records) {
    if (rec.sRegister == "C460") iCoo = static_cast<int>(rec.Value("COO"));
    if (rec.sRegister == "C470") c470[iCoo].push_back(&rec);
  }
  for (size_t i = 0; i < coupons.size(); ++i) {
    const stLedgerDocument& d = *coupons[i];
    SCOPED_TRACE("C460 of COO " + std::to_string(d.counters.iCoo));
    EXPECT_EQ(c460[i]->Value("COO"), d.counters.iCoo);
    EXPECT_EQ(c460[i]->Text("situation"), d.bCancelled ? "02" : "00");
    if (d.bCancelled) {
      EXPECT_TRUE(c470[d.counters.iCoo].empty());
      continue;
    }
    EXPECT_EQ(c460[i]->Text("date"), Dmy(d.iStartDay));
    EXPECT_EQ(c460[i]->Value("total"), d.llTotal);
    // A wholly cancelled item reaches the SPED writer with the value 0, which keeps no row.
    std::vector<const stLedgerItem*> kept;
    for (const stLedgerItem& it : d.items) {
      if (!it.bCancelled) kept.push_back(&it);
    }
    const auto& lines = c470[d.counters.iCoo];
    ASSERT_EQ(lines.size(), kept.size());
    for (size_t n = 0; n < kept.size(); ++n) {
      const stLedgerItem& it = *kept[n];
      SCOPED_TRACE("item " + std::to_string(it.iNumber));
      EXPECT_EQ(lines[n]->Text("code"), it.sCode);
      // The quantity left; a partial cancellation's quantity beside it.
      EXPECT_EQ(lines[n]->Value("quantity"), it.llQuantity);
      EXPECT_EQ(lines[n]->Text("unit"), it.sUnit);
      EXPECT_EQ(lines[n]->Value("value"), it.bWorkingValueSet ? it.llWorkingValue : it.llNet);
    }
  }
}

// XML: a coupon element per ledger coupon with its items, subtotal and payments.
void ExpectXml(const CMfdDumpBuilder& b, const stCheckResult& r) {
  const auto coupons = LedgerDocs(b, kDocCupom);
  std::vector<std::vector<const stRecord*>> found;  // each coupon's records, its own first
  for (const stRecord& rec : r.records) {
    if (rec.sRegister == "cupomFiscal") found.emplace_back();
    if (!found.empty()) found.back().push_back(&rec);
  }
  ASSERT_EQ(found.size(), coupons.size());
  for (size_t i = 0; i < coupons.size(); ++i) {
    const stLedgerDocument& d = *coupons[i];
    SCOPED_TRACE("XML coupon of COO " + std::to_string(d.counters.iCoo));
    const stRecord& head = *found[i][0];
    EXPECT_EQ(head.Value("coo"), d.counters.iCoo);
    EXPECT_EQ(head.Value("ccf"), d.counters.iCcf);
    EXPECT_EQ(head.Text("cancelado"), d.bCancelled ? "true" : "false");
    std::vector<const stRecord*> items, payments;
    const stRecord* pSubtotal = nullptr;
    for (const stRecord* p : found[i]) {
      if (p->sRegister == "item") items.push_back(p);
      if (p->sRegister == "pagamento") payments.push_back(p);
      if (p->sRegister == "subTotal") pSubtotal = p;
    }
    ASSERT_EQ(items.size(), d.items.size());
    for (size_t n = 0; n < d.items.size(); ++n) {
      const stLedgerItem& it = d.items[n];
      SCOPED_TRACE("item " + std::to_string(it.iNumber));
      EXPECT_EQ(items[n]->Value("seq"), it.iNumber);
      EXPECT_EQ(items[n]->Text("codigo"), it.sCode);
      EXPECT_EQ(items[n]->Text("descricao"), it.sDescription);
      EXPECT_EQ(items[n]->Text("unidade"), it.sUnit);
      EXPECT_EQ(items[n]->Value("quantidade"), it.llQuantity);
      // A cancelled coupon keeps its items as they were; a partial cancellation marks the item.
      EXPECT_EQ(items[n]->Text("cancelado"), bOwnCancel(d, it) || it.llCancelledAmount != 0 ? "true" : "false");
      EXPECT_EQ(items[n]->Value("valorLiquido"), it.llNet * 10);
    }
    ASSERT_NE(pSubtotal, nullptr);
    EXPECT_EQ(pSubtotal->Value("valorBruto"), Subtotal(d));
    EXPECT_EQ(pSubtotal->Value("valorLiquido"), d.llTotal);
    ASSERT_EQ(payments.size(), d.payments.size());
    for (size_t n = 0; n < d.payments.size(); ++n) {
      EXPECT_EQ(payments[n]->Text("descricao"), MeansName(b, d.payments[n].iMeans));
      EXPECT_EQ(payments[n]->Value("valor"), d.payments[n].llAmount);
    }
  }
}

// One day of each generation with every output on: the files pass the checker and equal the
// ledger.
TEST_F(MfdFilesTest, EveryOutputOfADayEqualsTheLedger) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    SCOPED_TRACE(GenName(eGen));
    stMfdConfig config;
    config.cAdditionalMf = 1;  // the letter A
    CMfdDumpBuilder b(eGen, config);
    ASSERT_EQ(Run(eGen, FilesDayDump(b)), 0);
    EXPECT_EQ(m_iCloseAnswer, 0);
    const stMfdConfig& cfg = b.Config();

    const stCheckResult ctp = Check(Out::kOutCotepe);
    const stRecord& e01 = ctp.First("E01");
    EXPECT_EQ(e01.Trimmed("serial"), cfg.sSerial);
    EXPECT_EQ(e01.Text("MF letter"), " ");
    EXPECT_EQ(e01.Trimmed("ECF type"), cfg.sType);
    EXPECT_EQ(e01.Trimmed("brand"), cfg.sBrand);
    EXPECT_EQ(e01.Trimmed("model"), cfg.sModel);
    EXPECT_EQ(e01.Text("ECF number"), cfg.sEcfNumber);
    EXPECT_EQ(e01.Text("user CNPJ"), cfg.sCnpj);
    EXPECT_EQ(e01.Text("source"), "MFD");
    const stRecord& e02 = ctp.First("E02");
    EXPECT_EQ(e02.Text("CNPJ"), cfg.sCnpj);
    EXPECT_EQ(e02.Trimmed("IE"), cfg.sIe);
    EXPECT_EQ(e02.Trimmed("name"), cfg.company[0]);
    EXPECT_EQ(e02.Value("grand total"), ReductionOf(b).totals.llGt);
    ExpectCoupons(b, ctp, "E14", "E15", "E21");
    ExpectVouchers(b, ctp);
    ExpectOtherDocuments(b, ctp, "E16");
    ExpectReductionTotals(b, ctp);

    const stCheckResult paf = Check(Out::kOutPaf);
    EXPECT_EQ(paf.First("R01").Trimmed("serial"), cfg.sSerial);
    EXPECT_EQ(paf.First("R01").Trimmed("model"), cfg.sModel);
    EXPECT_EQ(paf.First("R01").Text("user CNPJ"), cfg.sCnpj);
    EXPECT_EQ(paf.First("R01").Text("MF letter"), "A");
    // The detail tape gives the reduction's slot its number and movement date alone.
    ASSERT_EQ(paf.Count("R02"), 1u);
    EXPECT_EQ(paf.First("R02").Value("CRZ"), ReductionOf(b).iReduction);
    EXPECT_EQ(paf.First("R02").Text("movement date"), Ymd(ReductionOf(b).iMovementDay));
    ExpectCoupons(b, paf, "R04", "R05", "R07");
    ExpectOtherDocuments(b, paf, "R06");

    ExpectSintegra(b, Check(Out::kOutSintegra));
    ExpectSped(b, Check(Out::kOutSped));
    ExpectXml(b, Check(Out::kOutXml));
  }
}

}  // namespace
}  // namespace norvane::test
