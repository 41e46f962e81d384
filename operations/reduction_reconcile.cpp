// The Z's hold of the journal's day against the printer: the figures the reduction read from
// the printer (its counters, cancellations, discounts and surcharges, the day's gross sale and
// the payment table) handed to the journal before any of the day's files is made.
#include <string>

#include "frame/norvane_app.h"
#include "journal/day_figures.h"
#include "operations/operation_support.h"
#include "operations/reduction_data.h"
#include "operations/reduction_journal.h"

namespace norvane {

namespace {

constexpr char kChangeName[] = "TROCO";

// The fiscal figure (ICMS and ISSQN) and the non-fiscal one of a record's three totals.
void Split(const char (&aszTotals)[3][18], int64_t& llFiscal, int64_t& llNonFiscal) {
  llFiscal = llNumberOf(SlotText(aszTotals[0])) + llNumberOf(SlotText(aszTotals[1]));
  llNonFiscal = llNumberOf(SlotText(aszTotals[2]));
}

}  // namespace

std::string DayDisagreement(CNorvaneApp& app, const stReductionData& record,
                            const stReductionJournal& journal) {
  stPrinterDayFigures printer;
  // The record keeps the reduction's own COO (the day's last plus one) and the last CCF.
  printer.iLastCoo = iNumberOf(SlotText(record.aszCounters[0])) - 1;
  printer.iCcf = iNumberOf(SlotText(record.aszCounters[7]));
  printer.llGross = journal.llGrossSale;
  Split(record.aszCancellations, printer.llCancellations, printer.llNonFiscalCancellations);
  Split(record.aszDiscounts, printer.llDiscounts, printer.llNonFiscalDiscounts);
  Split(record.aszSurcharges, printer.llSurcharges, printer.llNonFiscalSurcharges);
  for (const stReductionJournal::stTotal& total : journal.payments) {
    if (total.sName.rfind(kChangeName, 0) == 0) continue;  // no journal record holds change
    printer.payments.push_back({total.sName, total.llAmount});
  }
  return app.pJournal->HoldDayAgainst(printer);
}

}  // namespace norvane
