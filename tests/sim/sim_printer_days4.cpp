// The printer of two days in generation 4: the generation 4 builder's detail tape (a configuration
// record opening each day, coupons with adjustments and cancellations, a Relatório Gerencial, an
// X reading and a Z) cut into the records the readings hand out, and the fiscal memory of its
// two reductions.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "sim/sim_printer_days.h"
#include "support/mf_dump_builder.h"
#include "support/mfd4_dump_builder.h"

namespace norvane::test {

namespace {

const std::string kEndPattern("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12);

// Day one: a day opening's coupon, a coupon with a customer, an item discount, an item cancelled
// and a subtotal discount paid with two means, a coupon cancelled inside itself, a managerial
// report, a last coupon, an X reading and the Z.
void WriteDayOne(CMfd4DumpBuilder& b, int iDay) {
  auto t = [iDay](int iSeconds) { return stMfd4Stamp{iDay, iSeconds}; };
  b.SetMovementDay(iDay);
  b.ConfigurationEvent();
  b.DayOpening(t(28800)).Item(Mfd4Sold("1001", 2000, 250, 'a')).Payment(1, 500).EndCupom(t(28810));
  b.BeginCupom(t(29000)).Customer({"12345678909", "JOSE DE TAL", "RUA B 2", ""});
  b.Item(Mfd4Sold("2002", 1000, 1000, 'a')).ItemAdjustment(false, false, 100);
  b.Item(Mfd4Sold("2003", 3000, 150, 'b')).Item(Mfd4Sold("F1", 1000, 300, 'C'));
  b.CancelItem(2);
  b.SubtotalAdjustment(false, true, 1000);
  b.Payment(1, 1000).Payment(3, b.Coupon().llSubtotal - 1000).EndCupom(t(29100));
  b.BeginCupom(t(29400)).Item(Mfd4Sold("3003", 1000, 4000, 'b')).Payment(2, 4000).CancelCupom().EndCupom(t(29410));
  stMfd4Gerencial report;
  report.iReport = 2;
  report.lines = {{1993, 1, "RELATORIO DO DIA", ""}};
  b.Gerencial(t(30000), t(30010), report);
  b.BeginCupom(t(30400)).Item(Mfd4Sold("4004", 1000, 2000, 'a')).Payment(1, 2000).EndCupom(t(30410));
  b.XReading(t(32000), t(32010));
  b.ReductionZ(t(33000), t(33010));
}

// Day two: a day opening's coupon, two coupons (one with a surcharge on its subtotal), the Z;
// the day opening's coupon or the last coupon closed at the chosen time.
void WriteDayTwo(CMfd4DumpBuilder& b, int iDay, const std::optional<stSimDocumentClosing>& closing) {
  auto t = [iDay](int iSeconds) { return stMfd4Stamp{iDay, iSeconds}; };
  auto times = [&](bool bDayOpening, int iStart, int iEnd) {
    if (!closing || closing->bDayOpening != bDayOpening) return std::pair(t(iStart), t(iEnd));
    const auto [iStarted, iEnded] = closing->Times();
    return std::pair(t(iStarted), t(iEnded));
  };
  b.SetMovementDay(iDay);
  b.ConfigurationEvent();
  const auto [opened, openingClosed] = times(true, 28800, 28810);
  stMfd4ReadingValues values;
  if (closing && closing->bDayOpening && closing->bZeroValues) values = {0, 0, 0, 0, 0};
  b.DayOpening(opened).Item(Mfd4Sold("5005", 1000, 880, 'a')).Payment(1, 880);
  b.EndCupom(openingClosed, 0, false, values);
  b.BeginCupom(t(29000)).Item(Mfd4Sold("6006", 1500, 200, 'b')).SubtotalAdjustment(true, false, 20);
  b.Payment(1, 1000).EndCupom(t(29010));
  const auto [begun, closed] = times(false, 29500, 29510);
  b.BeginCupom(begun).Item(Mfd4Sold("7007", 1000, 990, 'a')).Payment(1, 990).EndCupom(closed);
  b.ReductionZ(t(33000), t(33010));
}

stSimPrinterDays PrinterDays4(const std::optional<stSimDocumentClosing>& closing) {
  stSimPrinterDays days;
  days.iGeneration = 4;
  days.sSerial = "KO000000000000000001";
  days.sModel = "RQ-N550G";
  days.iFirstDay = MfdDayNumber(2024, 3, 4);
  stMfd4Config config;
  config.sSerial = days.sSerial;
  config.sModel = days.sModel;
  auto pTape = std::make_shared<CMfd4DumpBuilder>(config);
  CMfd4DumpBuilder& b = *pTape;
  b.Header('4');
  b.EcfIdentification({days.iFirstDay, 100}).UserIdentification({days.iFirstDay, 110});
  days.sTapeHead = b.Data().substr(kMfd4HeaderSize);
  const size_t nFirstDay = b.Data().size();
  WriteDayOne(b, days.iFirstDay);
  const size_t nSecondDay = b.Data().size();
  WriteDayTwo(b, days.iFirstDay + 1, closing);
  const size_t nStreamEnd = b.Data().size();
  b.EndKO();
  days.sWholeTape = b.Data();
  days.llGrandTotal = b.Totals().llGt;

  // The records of the days, each from its template to the next record's.
  std::vector<const stMfd4LedgerRecord*> records;
  for (const stMfd4LedgerRecord& r : b.Ledger().records) {
    if (!r.bInsideDocument && r.llOffset >= nFirstDay) records.push_back(&r);
  }
  std::sort(records.begin(), records.end(),
            [](const auto* a, const auto* z) { return a->llOffset < z->llOffset; });
  for (size_t i = 0; i < records.size(); ++i) {
    const size_t nAt = records[i]->llOffset;
    const size_t nEnd = i + 1 < records.size() ? records[i + 1]->llOffset : nStreamEnd;
    const int iDayIndex = nAt < nSecondDay ? 0 : 1;
    days.documents.push_back({records[i]->counters.iCoo, iDayIndex + 1, days.iFirstDay + iDayIndex,
                              b.Data().substr(nAt, nEnd - nAt)});
  }
  days.sRangeTape = SimPrinterHeader(4, days.sSerial, days.documents.front().iCoo, days.documents.back().iCoo) +
                    days.sTapeHead;
  for (const stSimTapeDocument& doc : days.documents) days.sRangeTape += doc.bytes;
  days.sRangeTape += kEndPattern;

  // The fiscal memory: identification, version, user, and each day's reduction under the Z's
  // own counters.
  CMfScenario mf(eMfGeneration::Gen4);
  stMfIdentification id;
  id.sSerial = days.sSerial;
  id.sModel = days.sModel;
  id.sType = config.sType;
  id.sBrand = config.sBrand;
  const uint32_t uFirst = static_cast<uint32_t>(days.iFirstDay);
  mf.Add(id, uFirst - 30, 3600).Add(stMfVersion{0, 1, 0, 1}, uFirst - 30, 3601);
  stMfUser user;
  user.sCnpj = "11222333000181";
  user.sIe = "123456789";
  user.gtWord = config.sGtWord;
  mf.Add(user, uFirst - 30, 7200).Add(stMfGt{0}, uFirst - 30, 7200);
  uint32_t uDay = uFirst;
  for (const stMfd4LedgerRecord& r : b.Ledger().records) {
    if (r.iTemplate != 3) continue;
    stMfReduction z;
    z.uCrz = static_cast<uint32_t>(r.iCrz - 1);
    z.iCrzWidth = 2;
    z.uCoo = static_cast<uint32_t>(r.iCoo);
    z.iCooWidth = 2;
    z.uCro = static_cast<uint32_t>(r.counters.iCro);
    z.llGross = static_cast<uint64_t>(r.reportTotals ? r.reportTotals->day[0] : 0);
    z.iGrossBytes = 4;
    z.uMovementDay = static_cast<uint16_t>(uDay);
    mf.Add(z, uDay, 33010);
    ++uDay;
  }
  Bytes sMf = mf.Marker().Dump();
  sMf.replace(kMfDumpSerialOffset, kMfDumpSerialBytes, days.sSerial);
  days.sMfDump = sMf;
  days.pTape4 = std::move(pTape);
  return days;
}

}  // namespace

stSimPrinterDays SimPrinterDays4() { return PrinterDays4(std::nullopt); }
stSimPrinterDays SimPrinterDays4ClosingAt(const stSimDocumentClosing& closing) { return PrinterDays4(closing); }

}  // namespace norvane::test
