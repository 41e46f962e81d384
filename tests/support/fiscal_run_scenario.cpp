// The stock fiscal runs, typed as the printer printed them.
#include "support/fiscal_run_scenario.h"

#include <cstdio>
#include <map>
#include <random>

namespace norvane::test {
namespace {

stRunEcf StockEcf() {
  stRunEcf ecf;
  ecf.sSerial = "BE091210100011223344";
  ecf.sModel = "FS700";
  ecf.sType = "ECF-IF";
  ecf.sBrand = "KORVA";
  ecf.sBasicSoftwareVersion = "010203";
  ecf.sInstallationDate = "20230105";
  ecf.sInstallationTime = "093000";
  ecf.iEcfNumber = 1;
  ecf.sCnpj = "12345678000190";
  ecf.sIe = "111222333444";
  ecf.sIm = "12345";
  ecf.sCompanyName = "MERCADO BOA VISTA LTDA";
  ecf.sAddress = "RUA DAS FLORES 100 CENTRO";
  ecf.sRegistrationDate = "20230105";
  ecf.sRegistrationTime = "093000";
  ecf.iRegistrationCro = 1;
  // Opening value that the fixed days build on. They repeat it as the literal 123456789 in their
  // own llGrandTotal, so a change here has to be made in each of them too; GeneratedMonths reads
  // it from this field.
  ecf.llGrandTotal = 123456789;
  ecf.sUserNumber = "01";
  return ecf;
}

// The common start of the runs, without any day; the builders append their own. The developer and
// company values are matched to fields by position, so their order must follow the structs.
stFiscalRun StockRun() {
  stFiscalRun run;
  run.ecf = StockEcf();
  run.developer = {"98765432000155", "ISENTO", "12345", "SOFTHOUSE SISTEMAS LTDA", "CAIXA FACIL",
                   "2.1.0", "0123456789ABCDEF0123456789ABCDEF", "0109"};
  run.company = {"RUA DAS FLORES", "100", "LOJA 2", "CENTRO", "SAO PAULO", "SP", "01234567",
                 "1133334444", "1133335555", "MARIA SOUZA"};
  return run;
}

// Nothing is computed here: the caller types total and net, and they must agree with the rest.
// Quantities are in thousandths, so 2000 at 750 gives 2000 * 750 / 1000 = 1500. The net already
// includes any discount, surcharge or partial cancellation the caller sets on the item afterwards.
stRunItem Item(int32_t iNumber, const char* pszCode, const char* pszDescription, int64_t llQuantity,
               int64_t llPrice, const char* pszUnit, const char* pszTax, int64_t llTotal, int64_t llNet) {
  stRunItem item;
  item.iNumber = iNumber;
  item.sCode = pszCode;
  item.sDescription = pszDescription;
  item.llQuantity = llQuantity;
  item.llUnitPrice = llPrice;
  item.sUnit = pszUnit;
  item.sTaxCode = pszTax;
  item.llTotal = llTotal;
  item.llNet = llNet;
  return item;
}

stRunOtherDocument Other(const char* pszDenomination, int32_t iCoo, int32_t iGnf, int32_t iGrg, const char* pszTime) {
  stRunOtherDocument document;
  document.sDenomination = pszDenomination;
  document.iCoo = iCoo;
  document.iGnf = iGnf;
  document.iGrg = iGrg;
  document.sTime = pszTime;
  return document;
}

// The day's figures are typed by hand and must balance with its documents: gross 5200, less 1300
// cancelled and 250 discounts, plus 100 surcharges, is 3750, which is 3300 under 01T1800 and 450
// under F1. Changing one coupon means changing these totals as well.
stRunDay Canonical() {
  stRunDay day;
  day.sMovementDate = "20240131";
  day.iCrz = 12;
  day.iCro = 1;
  day.iFirstCoo = 99;
  day.iLastCoo = 107;
  // Item totals before any adjustment or cancellation: 350 + 3500 + 950 + 400 from coupons 100 to
  // 103. The voucher's 1500 is not part of it.
  day.llGrossSales = 5200;
  day.llGrandTotal = 123456789 + 5200;
  // Can-T is 400 from the part of an item cancelled in coupon 101, 500 from the cancelled item of
  // 102 and 400 for the whole of 103. DT (150 + 100) and AT (50 + 50) add item and coupon
  // adjustments together.
  day.totalisers = {{"01T1800", 3300}, {"F1", 450}, {"Can-T", 1300}, {"DT", 250}, {"AT", 100}};
  day.nonFiscal = {{"RECARGA", 1000}, {"ENTREGA", 500}};
  // Payments less refunds and change. Cash is 350 + (2000 - 50) + (500 - 50) + 1500 from the
  // voucher = 4250, and card is 1500 - 500 = 1000. The cancelled coupon 103 adds nothing.
  day.paymentMeans = {{"DINHEIRO", 4250}, {"CARTAO", 1000}};

  day.documents.push_back(Other("LX", 99, 0, 0, "080000"));

  stRunCoupon c100;
  c100.iCcf = 55;
  c100.iCoo = 100;
  c100.sTime = "090500";
  c100.items = {Item(1, "7891000100103", "CHOCOLATE AO LEITE", 1000, 350, "UN", "01T1800", 350, 350)};
  c100.llSubtotal = c100.llTotal = 350;
  c100.payments = {{"DINHEIRO", 350, 0}};
  day.documents.push_back(c100);

  stRunCoupon c101;
  c101.iCcf = 56;
  c101.iCoo = 101;
  c101.sTime = "101530";
  c101.sBuyerName = "JOAO DA SILVA";
  c101.sBuyerDocument = "12345678909";
  // The nets carry the adjustments set below: 1500 - 150 = 1350, 800 + 50 = 850 and 1200 - 400 =
  // 800, together the subtotal of 3000.
  c101.items = {Item(1, "7891234567890", "ARROZ TIPO 1 5KG", 2000, 750, "UN", "01T1800", 1500, 1350),
                Item(2, "10", "FEIJAO PRETO", 1000, 800, "KG", "01T1800", 800, 850),
                Item(3, "2", "CAFE DA CASA 250G", 3000, 400, "UN", "01T1800", 1200, 800)};
  // The second value is the rate in hundredths of a percent; it stays 0 when the adjustment was
  // given as an amount.
  c101.items[0].discount = {150, 1000, false};  // 10 %
  c101.items[1].surcharge = {50, 0, false};
  c101.items[2].bOwnProduction = true;
  c101.items[2].llCancelledQuantity = 1000;
  c101.items[2].llCancelledValue = 400;
  c101.llSubtotal = 3000;
  c101.discount = {100, 0, false};
  c101.surcharge = {50, 0, false};
  c101.cOrder = 'D';
  // 3000 - 100 + 50. The payments come to 2000 + 1500 - 500 refunded = 3000, which leaves the
  // change of 50.
  c101.llTotal = 2950;
  c101.payments = {{"DINHEIRO", 2000, 0}, {"CARTAO", 1500, 500}};
  c101.llChange = 50;
  c101.promoLines = {"VOLTE SEMPRE", "PROMOCAO CAFE 2 POR 1"};
  day.documents.push_back(c101);

  stRunCoupon c102;
  c102.iCcf = 57;
  c102.iCoo = 102;
  c102.sTime = "110000";
  c102.items = {Item(1, "20", "LEITE INTEGRAL 1L", 1000, 450, "UN", "F1", 450, 450),
                Item(2, "30", "PAO FRANCES", 500, 1000, "KG", "I1", 500, 500)};
  // The cancelled item keeps its total and net of 500; only the subtotal leaves it out, so code
  // that sums nets has to look at this flag.
  c102.items[1].bCancelled = true;
  c102.llSubtotal = c102.llTotal = 450;
  c102.payments = {{"DINHEIRO", 500, 0}};
  c102.llChange = 50;
  day.documents.push_back(c102);

  stRunCoupon c103;
  c103.iCcf = 58;
  c103.iCoo = 103;
  c103.sTime = "113000";
  c103.items = {Item(1, "40", "AGUA MINERAL 500ML", 2000, 200, "UN", "01T1800", 400, 400)};
  c103.llSubtotal = c103.llTotal = 400;
  c103.payments = {{"DINHEIRO", 400, 0}};
  c103.cancel = eRunCancel::kLater;
  // Must match the COO of the cancellation document that follows, which in turn names 103 as the
  // coupon it cancels.
  c103.iCancellationCoo = 104;
  day.documents.push_back(c103);

  day.documents.push_back(stRunCancellation{104, 0, 103, "113500"});

  stRunVoucher voucher;
  voucher.iGnf = 8;
  voucher.iCoo = 105;
  voucher.sTime = "140000";
  voucher.items = {{1, "RECARGA", 1000, {}, {}, false, 1000}, {2, "ENTREGA", 500, {}, {}, false, 500}};
  voucher.llSubtotal = voucher.llTotal = 1500;
  voucher.payments = {{"DINHEIRO", 1500, 0}};
  day.documents.push_back(voucher);

  day.documents.push_back(Other("RG", 106, 9, 1, "150000"));
  day.documents.push_back(Other("RZ", 107, 0, 0, "220000"));
  return day;
}

// Follows Canonical without a gap: CRZ 13 after 12, COO 108 after 107, CCF 59 after 58. The dates
// are adjacent but fall in two months. Its grand total includes the first day's 5200, so it fits
// only behind that day.
stRunDay SecondDay() {
  stRunDay day;
  day.sMovementDate = "20240201";
  day.iCrz = 13;
  day.iCro = 1;
  day.iFirstCoo = 108;
  day.iLastCoo = 110;
  day.llGrossSales = 1650;
  day.llGrandTotal = 123456789 + 5200 + 1650;
  day.totalisers = {{"01T1800", 787}, {"F1", 900}, {"AT", 37}};
  day.paymentMeans = {{"DINHEIRO", 787}, {"CARTAO", 900}};

  stRunCoupon c108;
  c108.iCcf = 59;
  c108.iCoo = 108;
  c108.sTime = "093000";
  c108.items = {Item(1, "7891234567890", "ARROZ TIPO 1 5KG", 1000, 750, "UN", "01T1800", 750, 750)};
  c108.llSubtotal = 750;
  // 5 % of 750 is 37.5, cut down to 37; the total of 787, the AT totaliser and the change of 213
  // all rest on that rounding.
  c108.surcharge = {37, 500, false};  // 5 %
  c108.cOrder = 'A';
  c108.llTotal = 787;
  c108.payments = {{"DINHEIRO", 1000, 0}};
  c108.llChange = 213;
  day.documents.push_back(c108);

  stRunCoupon c109;
  c109.iCcf = 60;
  c109.iCoo = 109;
  c109.sTime = "100000";
  c109.items = {Item(1, "20", "LEITE INTEGRAL 1L", 2000, 450, "UN", "F1", 900, 900)};
  c109.llSubtotal = c109.llTotal = 900;
  c109.payments = {{"CARTAO", 900, 0}};
  day.documents.push_back(c109);

  day.documents.push_back(Other("RZ", 110, 0, 0, "220000"));
  return day;
}

// The second day, widened; see TwoDaysTwoMonthsEveryCase.
stRunDay SecondDayEveryCase(const std::string& sLongDescription) {
  stRunDay day = SecondDay();
  day.documents.pop_back();  // its "RZ" comes after the new coupons
  day.iLastCoo = 113;
  // Replaces the totals of SecondDay rather than adding to them: the old 1650 plus 3300, 450 and
  // 400 from coupons 110 to 112. The grand total is again built from the first day's figure.
  day.llGrossSales = 5800;
  day.llGrandTotal = 123456789 + 5200 + 5800;
  // Balances as 5800 - 450 + 37 = 5387, the sum of the tax totalisers and also of the two payment
  // means. Coupon 111 leaves F1 at 900 because its discount takes all of its 450.
  day.totalisers = {{"01T1800", 2687}, {"02T1200", 400}, {"F1", 900}, {"I1", 500}, {"N1", 300},
                    {"IS1", 500},      {"NS1", 100},     {"DT", 450},  {"AT", 37}};
  day.paymentMeans = {{"DINHEIRO", 4087}, {"CARTAO", 1300}};

  stRunCoupon c110;
  c110.iCcf = 61;
  c110.iCoo = 110;
  c110.sTime = "120000";
  // One item for each kind of tax code beside the plain ones, and two that come to zero in
  // different ways: item 8 has no quantity, item 9 no price. Neither changes the subtotal of 3300.
  c110.items = {Item(1, "7891000100103", sLongDescription.c_str(), 2000, 350, "UN", "01T1800", 700, 700),
                Item(2, "2", "CAFE DA CASA 250G", 1000, 400, "UN", "01T1800", 400, 400),
                Item(3, "10", "FEIJAO PRETO", 1000, 800, "KG", "01T1800", 800, 800),
                Item(4, "30", "PAO FRANCES", 500, 1000, "KG", "I1", 500, 500),
                Item(5, "50", "JORNAL DO DIA", 1000, 300, "UN", "N1", 300, 300),
                Item(6, "70", "SERVICO DE ENTREGA", 1000, 500, "UN", "IS1", 500, 500),
                Item(7, "80", "TAXA DE EMBALAGEM", 1000, 100, "UN", "NS1", 100, 100),
                Item(8, "90", "BRINDE SURPRESA", 0, 250, "UN", "01T1800", 0, 0),
                Item(9, "91", "SACOLA PLASTICA", 1000, 0, "UN", "01T1800", 0, 0)};
  c110.items[1].bOwnProduction = true;
  c110.llSubtotal = c110.llTotal = 3300;
  c110.payments = {{"DINHEIRO", 3500, 0}};
  c110.llChange = 200;
  day.documents.push_back(c110);

  stRunCoupon c111;
  c111.iCcf = 62;
  c111.iCoo = 111;
  c111.sTime = "130000";
  c111.items = {Item(1, "20", "LEITE INTEGRAL 1L", 1000, 450, "UN", "F1", 450, 450)};
  c111.llSubtotal = 450;
  c111.discount = {450, 10000, false};  // 100 %
  c111.cOrder = 'D';
  // With nothing left to pay the coupon has no payments at all, though its 450 still counts in the
  // gross sales and in DT.
  c111.llTotal = 0;
  day.documents.push_back(c111);

  stRunCoupon c112;
  c112.iCcf = 63;
  c112.iCoo = 112;
  c112.sTime = "140000";
  // Product 10 is sold under 01T1800 elsewhere; here the same code carries another tax code.
  c112.items = {Item(1, "10", "FEIJAO PRETO", 500, 800, "KG", "02T1200", 400, 400)};
  c112.llSubtotal = c112.llTotal = 400;
  c112.payments = {{"CARTAO", 400, 0}};
  day.documents.push_back(c112);

  day.documents.push_back(Other("RZ", 113, 0, 0, "220000"));
  return day;
}

// CRZ 14; see ThreeDaysEveryDocument.
stRunDay ThirdDay() {
  stRunDay day;
  day.sMovementDate = "20240202";
  day.iCrz = 14;
  day.iCro = 1;
  day.iFirstCoo = 114;
  day.iLastCoo = 117;
  day.llGrossSales = 2000;
  // Counts 5800 for the day before, so this day belongs behind SecondDayEveryCase, not behind
  // SecondDay.
  day.llGrandTotal = 123456789 + 5200 + 5800 + 2000;
  day.totalisers = {{"01T1800", 1475}, {"Can-T", 450}, {"DT", 75}};
  day.paymentMeans = {{"DINHEIRO", 1475}};

  day.documents.push_back(Other("MF", 114, 0, 0, "080000"));

  stRunCoupon c115;
  c115.iCcf = 64;
  c115.iCoo = 115;
  c115.sTime = "090000";
  c115.items = {Item(1, "7891234567890", "ARROZ TIPO 1 5KG", 1000, 750, "UN", "01T1800", 750, 675),
                Item(2, "10", "FEIJAO PRETO", 1000, 800, "KG", "01T1800", 800, 800)};
  c115.items[0].discount = {75, 1000, false};   // 10 %
  // Being cancelled, the surcharge of 150 does not reach the net (750 - 75 = 675), and the day has
  // no AT totaliser.
  c115.items[0].surcharge = {150, 2000, true};  // 20 %, cancelled
  c115.llSubtotal = c115.llTotal = 1475;
  c115.payments = {{"DINHEIRO", 1500, 0}};
  c115.llChange = 25;
  day.documents.push_back(c115);

  stRunCoupon c116;
  c116.iCcf = 65;
  c116.iCoo = 116;
  c116.sTime = "093000";
  c116.items = {Item(1, "20", "LEITE INTEGRAL 1L", 1000, 450, "UN", "F1", 450, 450)};
  c116.llSubtotal = c116.llTotal = 450;
  c116.payments = {{"CARTAO", 300, 0}, {"DINHEIRO", 200, 50}};
  // Cancelled while open, so no cancellation document follows and the next COO goes to the RZ. Its
  // 450 counts in the gross sales and in Can-T, but its payments are not in the day's payment
  // means.
  c116.cancel = eRunCancel::kWhileOpen;
  day.documents.push_back(c116);

  day.documents.push_back(Other("RZ", 117, 0, 0, "220000"));
  return day;
}

struct stProduct {
  const char* pszCode;
  const char* pszDescription;
  const char* pszUnit;
  const char* pszTax;
  int64_t llPrice;
};

// GeneratedMonths draws from this table with Pick(6), so that number must follow the row count.
// Reordering rows or changing prices changes what every seed produces.
const stProduct kProducts[] = {
    {"7891234567890", "ARROZ TIPO 1 5KG", "UN", "01T1800", 750}, {"10", "FEIJAO PRETO", "KG", "01T1800", 800},
    {"20", "LEITE INTEGRAL 1L", "UN", "F1", 450},                {"30", "PAO FRANCES", "KG", "I1", 1000},
    {"40", "AGUA MINERAL 500ML", "UN", "01T1200", 200},          {"50", "JORNAL DO DIA", "UN", "N1", 300},
};

std::string Ymd(int iYear, int iMonth, int iDay) {
  char ac[40];
  snprintf(ac, sizeof ac, "%04d%02d%02d", iYear, iMonth, iDay);
  return ac;
}

}  // namespace

stFiscalRun CanonicalDay() {
  stFiscalRun run = StockRun();
  run.days.push_back(Canonical());
  return run;
}

// The canonical day with a payment, a surcharge and a whole coupon voided. The extra coupon uses
// CCF 59 and moves the last COO to 108, numbers SecondDay also uses, so the two days cannot stand
// in one run.
stFiscalRun CanonicalDayWithVoids() {
  stFiscalRun run = StockRun();
  stRunDay day = Canonical();
  // The documents are gathered in a new list because inserting into the one being looped over
  // would invalidate the loop's iterators.
  std::vector<stRunDocument> documents;
  for (auto& document : day.documents) {
    if (auto* p = std::get_if<stRunCoupon>(&document); p && p->iCoo == 100) {
      // The cash is refunded in full and the card pays instead, so 350 moves between the payment
      // means below: cash 4250 to 3900, card 1000 to 1350.
      p->payments = {{"DINHEIRO", 350, 350, true}, {"CARTAO", 350, 0}};
    }
    if (auto* p = std::get_if<stRunVoucher>(&document)) p->items[1].surcharge = {30, 0, true};
    if (auto* p = std::get_if<stRunOtherDocument>(&document); p && p->sDenomination == "RG") {
      // Takes the RG's place and its COO 106. It must be added before the RG itself is pushed, to
      // keep the list in COO order.
      stRunCoupon open;
      open.iCcf = 59;
      open.iCoo = 106;
      open.sTime = "143000";
      open.items = {Item(1, "20", "LEITE INTEGRAL 1L", 1000, 450, "UN", "F1", 450, 450)};
      open.llSubtotal = open.llTotal = 450;
      open.payments = {{"DINHEIRO", 450, 0}};
      open.cancel = eRunCancel::kWhileOpen;
      documents.push_back(open);
    }
    // Makes room for the inserted coupon: RG goes from 106 to 107 and RZ from 107 to 108. Only
    // these later documents move.
    if (auto* p = std::get_if<stRunOtherDocument>(&document); p && p->iCoo >= 106) ++p->iCoo;
    documents.push_back(document);
  }
  day.documents = documents;
  day.iLastCoo = 108;
  day.llGrossSales += 450;
  day.llGrandTotal += 450;
  // Only Can-T differs from the canonical day, 1300 + 450 = 1750, which matches the rise in gross
  // sales. The voided surcharge on the voucher is not counted in AT.
  day.totalisers = {{"01T1800", 3300}, {"F1", 450}, {"Can-T", 1750}, {"DT", 250}, {"AT", 100}};
  day.paymentMeans = {{"DINHEIRO", 3900}, {"CARTAO", 1350}};
  run.days.push_back(std::move(day));
  return run;
}

stFiscalRun TwoDaysTwoMonths() {
  stFiscalRun run = StockRun();
  run.days.push_back(Canonical());
  run.days.push_back(SecondDay());
  return run;
}

stFiscalRun TwoDaysTwoMonthsEveryCase() {
  const std::string sLong = "CHOCOLATE AO LEITE COM AMENDOAS E FLOCOS CROCANTES TABLETE 1";  // 60
  stFiscalRun run = StockRun();
  run.days.push_back(Canonical());
  // Document 0 is the LX, so index 1 is coupon 100; std::get throws if that order changes. The
  // long text is given to the same product code on both days, so its description agrees throughout
  // the run.
  std::get<stRunCoupon>(run.days[0].documents[1]).items[0].sDescription = sLong;
  run.days.push_back(SecondDayEveryCase(sLong));
  return run;
}

stFiscalRun ThreeDaysEveryDocument() {
  stFiscalRun run = TwoDaysTwoMonthsEveryCase();
  run.days.push_back(ThirdDay());
  return run;
}

// Builds a run of any size whose totals are summed from the coupons it draws, with COO, CCF and
// CRZ counting on from 1 across all days. The same arguments give the same run.
stFiscalRun GeneratedMonths(uint32_t uSeed, int iMonths, int iDaysPerMonth, int iCouponsPerDay) {
  stFiscalRun run = StockRun();
  std::mt19937 random(uSeed);
  // A plain remainder of mt19937, whose sequence the standard fixes, instead of a library
  // distribution, whose results may differ between implementations. iBelow must be above 0. Adding
  // or moving a call shifts every later draw.
  auto Pick = [&](int iBelow) { return static_cast<int>(random() % static_cast<uint32_t>(iBelow)); };
  int32_t iCoo = 1, iCcf = 1, iCrz = 1;
  int64_t llGrandTotal = run.ecf.llGrandTotal;
  for (int iMonth = 0; iMonth < iMonths; ++iMonth) {
    // Stops at 28 days so that each date exists in every month, February included; a larger
    // iDaysPerMonth is cut to 28.
    for (int iDay = 0; iDay < iDaysPerMonth && iDay < 28; ++iDay) {
      stRunDay day;
      // Months run on into the next year: iMonth 13 gives 2024 + 1 and 13 % 12 + 1, February 2025.
      day.sMovementDate = Ymd(2024 + iMonth / 12, iMonth % 12 + 1, iDay + 1);
      day.iCrz = iCrz++;
      day.iCro = 1;
      day.iFirstCoo = iCoo;
      std::map<std::string, int64_t> taxes;
      int64_t llCancelled = 0, llDiscounts = 0, llCash = 0;
      for (int iCoupon = 0; iCoupon < iCouponsPerDay; ++iCoupon) {
        stRunCoupon coupon;
        coupon.iCcf = iCcf++;
        coupon.iCoo = iCoo++;
        char acTime[32];
        // Spreads the coupons from 8 o'clock on. Dividing by one more than the count keeps the
        // hour at 19 or below, ahead of the RZ at 22:00.
        snprintf(acTime, sizeof acTime, "%02d%02d00", 8 + iCoupon * 12 / (iCouponsPerDay + 1), Pick(60));
        coupon.sTime = acTime;
        int iItems = 1 + Pick(4);
        for (int i = 1; i <= iItems; ++i) {
          const stProduct& product = kProducts[Pick(6)];
          int64_t llQuantity = 1000 * (1 + Pick(5));
          int64_t llTotal = llQuantity * product.llPrice / 1000;
          stRunItem item = Item(i, product.pszCode, product.pszDescription, llQuantity, product.llPrice,
                                product.pszUnit, product.pszTax, llTotal, llTotal);
          if (Pick(5) == 0) {
            item.discount.llAmount = llTotal / 10;
            item.llNet -= item.discount.llAmount;
          }
          coupon.items.push_back(item);
          coupon.llSubtotal += item.llNet;
        }
        coupon.llTotal = coupon.llSubtotal;
        // Paid in cash rounded up to the next multiple of 500: a total of 2205 gives 2704 / 500 *
        // 500 = 2500 and change of 295, while 2500 is paid exactly.
        int64_t llPaid = (coupon.llTotal + 499) / 500 * 500;
        coupon.payments = {{"DINHEIRO", llPaid, 0}};
        coupon.llChange = llPaid - coupon.llTotal;
        bool bCancelLater = Pick(17) == 0;
        if (bCancelLater) {
          // A coupon cancelled later carries no adjustments.
          coupon.llSubtotal = 0;
          // Subtotal, total, payment and change are worked out again, since the first figures
          // still had the discounts taken off.
          for (auto& item : coupon.items) {
            item.discount = {};
            item.llNet = item.llTotal;
            coupon.llSubtotal += item.llNet;
          }
          coupon.llTotal = coupon.llSubtotal;
          llPaid = (coupon.llTotal + 499) / 500 * 500;
          coupon.payments = {{"DINHEIRO", llPaid, 0}};
          coupon.llChange = llPaid - coupon.llTotal;
          coupon.cancel = eRunCancel::kLater;
          // The next free COO, which the cancellation document takes right after; nothing may draw
          // a number in between.
          coupon.iCancellationCoo = iCoo;
          llCancelled += coupon.llTotal;
          day.llGrossSales += coupon.llTotal;
          day.documents.push_back(coupon);
          day.documents.push_back(stRunCancellation{iCoo++, 0, coupon.iCoo, coupon.sTime});
          // Skips the sums below: a cancelled coupon counts only in the gross sales and in Can-T,
          // not in taxes, discounts or cash.
          continue;
        }
        for (const auto& item : coupon.items) {
          taxes[item.sTaxCode] += item.llNet;
          llDiscounts += item.discount.llAmount;
          // Gross takes the total before the discount, so that it equals the tax totalisers plus
          // DT plus Can-T.
          day.llGrossSales += item.llTotal;
        }
        llCash += coupon.llTotal;
        day.documents.push_back(coupon);
      }
      // Read before the RZ takes this number, so the RZ is the day's last document and the next
      // day starts one higher.
      day.iLastCoo = iCoo;
      day.documents.push_back(Other("RZ", iCoo++, 0, 0, "220000"));
      // The map yields the tax codes in sorted order, whatever order they were drawn in. Can-T, DT
      // and the cash line are written only when they are not zero.
      for (const auto& [sCode, llValue] : taxes) day.totalisers.push_back({sCode, llValue});
      if (llCancelled) day.totalisers.push_back({"Can-T", llCancelled});
      if (llDiscounts) day.totalisers.push_back({"DT", llDiscounts});
      if (llCash) day.paymentMeans.push_back({"DINHEIRO", llCash});
      llGrandTotal += day.llGrossSales;
      day.llGrandTotal = llGrandTotal;
      run.days.push_back(std::move(day));
    }
  }
  return run;
}

}  // namespace norvane::test
