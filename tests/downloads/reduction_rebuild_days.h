// Printers whose detail tape ends with a known Z reduction, for the rebuild of the last
// reduction's data through the memory run: two days written by the dump builders (each a day
// opening, sales and a Z), served by the simulated readings by COO, with the ledger's view of
// the last reduction.
#pragma once

#include <string>
#include <vector>

#include "sim/sim_memory.h"
#include "support/mfd4_dump_builder.h"
#include "support/mfd_dump_builder.h"

namespace norvane::test {

struct stRebuildDay {
  stSimRangeMemory range;
  stLedgerDocument z;      // the last reduction's document
  stLedgerReading reading;  // and what it reports
};

struct stRebuildDay4 {
  stSimRangeMemory range;
  stMfd4LedgerRecord z;  // the last reduction, with the totals its block carried
};

// Default generation or generation 3: the second day sells on both ICMS rates and the ISSQN
// rate, with a subtotal discount and surcharge, a cancelled item, a non-fiscal voucher and a
// cancelled coupon, so that every total of the reduction differs from the others.
inline stRebuildDay RebuildDay(eMfdGeneration eGen, const std::string& sSerial) {
  stMfdConfig config;
  config.sSerial = sSerial;
  config.sIm = "987654";  // the ISSQN section is printed for a taxpayer with one
  CMfdDumpBuilder b(eGen, config);
  const int iDay1 = MfdDayNumber(2024, 3, 4);
  stRebuildDay day;
  day.range.iGeneration = eGen == eMfdGeneration::Gen3 ? 3 : 2;
  day.range.bTextHeader = eGen == eMfdGeneration::Default;
  stLedgerCounters start;
  start.iCoo = 1200;
  start.iCrz = 41;
  start.iCro = 3;
  start.iGnf = 20;
  start.iCdc = 3;
  start.iNcn = 2;
  start.iGrg = 9;
  start.iCcf = 150;
  start.iCfc = 4;
  b.SetCounters(start);
  b.EcfIdentification({iDay1, 100}).UserIdentification({iDay1, 110});
  day.range.sPreamble = b.Data();
  size_t nAt = b.Data().size();
  auto take = [&](int iCrz) {
    const stLedgerDocument& doc = b.Ledger().documents.back();
    day.range.documents.push_back({doc.counters.iCoo, iCrz, doc.iStartDay, b.Data().substr(nAt)});
    nAt = b.Data().size();
  };
  auto item = [](const char* szTax, int64_t llPrice) {
    stMfdItem it;
    it.sTax = szTax;
    it.llUnitPrice = llPrice;
    return it;
  };
  // Day one: a plain sale.
  b.DayOpening({iDay1, 28800}, {iDay1, 28801});
  take(start.iCrz + 1);
  b.BeginCupom({iDay1, 30000}).Item(item("Ta", 1000)).Payment(1, 1000).EndCupom({iDay1, 30050});
  take(start.iCrz + 1);
  b.ReducaoZ({iDay1, 70000}, {iDay1, 70001});
  take(start.iCrz + 1);

  const int iDay2 = iDay1 + 1;
  const int iCrz2 = start.iCrz + 2;
  b.DayOpening({iDay2, 28800}, {iDay2, 28801});
  take(iCrz2);
  b.BeginCupom({iDay2, 30000}).Item(item("Ta", 12000)).Item(item("Tb", 4550)).Item(item("Sc", 2000));
  b.Item(item("Ta", 700)).CancelItem(4);
  b.SubtotalAdjustment(false, false, 300);
  b.Payment(1, b.Subtotal()).EndCupom({iDay2, 30100});
  take(iCrz2);
  b.BeginCupom({iDay2, 31000}).Item(item("Tb", 990)).Item(item("Sc", 1500));
  b.SubtotalAdjustment(true, false, 40);
  b.Payment(2, b.Subtotal()).EndCupom({iDay2, 31100});
  take(iCrz2);
  b.BeginCupom({iDay2, 32000}).Item(item("Ta", 5000)).Payment(1, 5000).EndCupom({iDay2, 32100});
  take(iCrz2);
  b.CancelLastCupom({iDay2, 32200}, {iDay2, 32260});
  take(iCrz2);
  b.BeginNaoFiscal({iDay2, 33000}).NfItem(2, 2500).Payment(1, 2500).EndNaoFiscal({iDay2, 33100});
  take(iCrz2);
  stReadingValues values;
  values.usNotIssued = 6;
  b.ReducaoZ({iDay2, 70000}, {iDay2, 70001}, values);
  take(iCrz2);
  day.z = b.Ledger().documents.back();
  day.reading = b.Ledger().readings.back();
  return day;
}

// Generation 4: the second day sells on both ICMS rates and the ISSQN rate and on the
// non-taxed F, with item and subtotal adjustments and an item cancelled; the Z's block carries
// the day's totals.
inline stRebuildDay4 RebuildDay4(const std::string& sSerial) {
  stMfd4Config config;
  config.sSerial = sSerial;
  config.sIm = "987654";
  CMfd4DumpBuilder b(config);
  const int iDay1 = MfdDayNumber(2024, 3, 4);
  stRebuildDay4 day;
  day.range.iGeneration = 4;
  stMfd4LedgerCounters start;
  start.iCoo = 2300;
  start.iCrz = 61;
  start.iCro = 2;
  start.iGnf = 30;
  start.iCdc = 5;
  start.iNcn = 1;
  start.iGrg = 11;
  start.iCcf = 250;
  start.iCfc = 7;
  start.iCfd = 2;
  b.SetCounters(start);
  b.Header('4');
  const size_t nHeader = b.Data().size();
  b.EcfIdentification({iDay1, 100}).UserIdentification({iDay1, 110});
  day.range.sPreamble = b.Data().substr(nHeader);
  size_t nAt = b.Data().size();
  auto take = [&]() {
    const stMfd4LedgerRecord& r = b.Ledger().records.back();
    day.range.documents.push_back({r.iCoo, r.iCrz, r.start.iDay, b.Data().substr(nAt)});
    nAt = b.Data().size();
  };
  auto sold = [](const char* szCode, int64_t llPrice, char cRate) {
    stMfd4Item item = Mfd4Item(szCode, std::string("PRODUTO ") + szCode, 1000, llPrice);
    item.cRate = cRate;
    return item;
  };
  auto t1 = [&](int iSeconds) { return stMfd4Stamp{iDay1, iSeconds}; };
  b.SetMovementDay(iDay1);
  b.DayOpening(t1(28800)).Item(sold("1", 1000, 'a')).Payment(1, 1000).EndCupom(t1(28810));
  take();
  b.ReductionZ(t1(70000), t1(70010));
  take();

  const int iDay2 = iDay1 + 1;
  auto t2 = [&](int iSeconds) { return stMfd4Stamp{iDay2, iSeconds}; };
  b.SetMovementDay(iDay2);
  b.DayOpening(t2(28800)).Item(sold("2", 12000, 'a')).Item(sold("3", 4550, 'b')).Item(sold("4", 2000, 'C'));
  b.Item(sold("5", 700, 'a')).CancelItem(4).ItemAdjustment(false, false, 150, 1);
  b.SubtotalAdjustment(false, false, 300);
  b.Payment(1, b.Coupon().llSubtotal).EndCupom(t2(28900));
  take();
  b.BeginCupom(t2(30000)).Item(sold("6", 990, 'b')).Item(sold("7", 1500, 'C'));
  b.SubtotalAdjustment(true, false, 40);
  b.Payment(2, b.Coupon().llSubtotal).EndCupom(t2(30100));
  take();
  // What the builder has no documents for, carried by the block as the printer keeps it: the
  // non-fiscal totalisers and their adjustments, and the non-taxed totals.
  stMfd4Totals& totals = b.Totals();
  totals.totalizers[0] = 1250;
  totals.totalizerCounts[0] = 2;
  totals.totalizers[2] = 4000;
  totals.totalizerCounts[2] = 1;
  totals.day[8] = 110;   // non-fiscal cancellations
  totals.day[9] = 120;   // discounts
  totals.day[10] = 130;  // surcharges
  totals.day[11] = 330;  // F1
  totals.day[14] = 440;  // I1
  totals.day[17] = 550;  // N1
  totals.day[23] = 660;  // IS1
  stMfd4ReadingValues values;
  values.usNotIssued = 6;
  b.ReductionZ(t2(70000), t2(70010), values);
  take();
  day.z = b.Ledger().records.back();
  return day;
}

}  // namespace norvane::test
