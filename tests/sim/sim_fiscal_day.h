// The simulated printer's fiscal day, kept as a printer keeps it: its counters (COO, CRZ, CCF,
// GNF, ...) and the day's totals (gross sales, cancellations, discounts, surcharges, the tax
// totalisers, payments by form, the grand total) move with every document the printer carries
// out, and its queries answer from them. The ticket, voucher, report and reading commands move
// it; the counters, totals, tables, subtotal, clock, last-item, last-document and day-data
// queries read it.
//
// Its arithmetic is the journal's: an item's value rounded by ABNT NBR 5891 (more than half up,
// exactly half to the even cent) when the printer rounds, else truncated; a percentage's
// remainder always dropped; a percentage on the subtotal of the subtotal as it stands when it is
// given (after a discount, the subtotal less it; after a surcharge, the subtotal plus it), as the
// journal's bSubtotalAdjustments values it. It refuses, with a return code and without moving,
// what a printer refuses of the documents: a document opened over an open one (a ticket, a
// non-fiscal voucher, a managerial report, a credit or debit voucher opened, cancelled or printed
// again); a sale with no ticket open, or once the subtotal is adjusted or a payment made; a
// ticket payment or close with no ticket open or no item left in it (0A0F), a close before it is
// fully paid; a voucher payment or close with no voucher open or no value left in it, a close
// whose payments, once begun, fall short of it; a non-fiscal close with no non-fiscal document
// open; the cancel of an item, or of a discount or surcharge (of an item or of the subtotal),
// that is not there to cancel; a ticket cancel with no ticket open or last, and a voucher cancel
// with no non-fiscal document open and no voucher last; a discount or surcharge with no document
// of its kind open, or on an item once a payment is made; a non-fiscal value outside a voucher;
// a printed line outside a managerial report or credit voucher; an X reading with a ticket open. A credit voucher's new instalment is
// printed whole (nothing is left open after it). A subtotal adjustment keeps the value it was
// given when another is cancelled, and is spread over the document's values, a voucher's as a
// ticket's, so that a cancelled document takes back its adjusted net. A Z with a ticket or
// voucher open cancels it first, counted as any cancellation. Every other return code is the script's to give (CSimPrinter hands every request
// on, with whether the printer carried it out, and answers from here only what nothing
// scripted).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sim/sim_printer.h"

namespace norvane::test {

// The fourteen counters of 0907, by position.
enum class eSimCounter : int {
  kCoo = 0,  // every document
  kCrz,      // Z reductions
  kCro,      // restarts
  kGnf,      // non-fiscal operations: vouchers, reports, credit and debit vouchers
  kCdc,      // credit and debit vouchers
  kNfc,      // non-fiscal vouchers
  kGrg,      // managerial reports
  kCcf,      // fiscal tickets
  kCfc,      // fiscal-ticket cancellations
  kCfd,
  kCounter11,
  kNotIssued,
  kCounter13,
  kCounter14,
};
inline constexpr int kSimCounters = 14;

// A side of the day's totals: ICMS (the T rates, F, I and N), ISS (the S rates, FS, IS and NS),
// and the non-fiscal vouchers.
enum eSimSide : int { kSimIcms = 0, kSimIss = 1, kSimNonFiscal = 2 };

struct stSimTaxRate {
  std::string sCode;  // "TA", "SB", ...
  int iHundredths = 0;
  int64_t llTotal = 0;  // the day's net amount under the rate, in cents
  bool operator==(const stSimTaxRate&) const = default;
};

struct stSimTableEntry {
  std::string sName;
  int64_t llTotal = 0;  // cents
  int iCount = 0;
  std::string sFlag = "0";  // payment forms: data field 4
  bool operator==(const stSimTableEntry&) const = default;
};

// The day's figures, in cents.
struct stSimDayTotals {
  int64_t aCounters[kSimCounters] = {};
  int64_t llGrandTotal = 0;
  int64_t llGross = 0;  // items sold and surcharges, cancelled ones included
  int64_t aCancelled[3] = {};
  int64_t aDiscounts[3] = {};
  int64_t aSurcharges[3] = {};
  int64_t llNonFiscalNet = 0;
  int64_t llChange = 0;
  int64_t aFixed[6] = {};  // F, I, N, FS, IS, NS
  std::vector<stSimTaxRate> rates;
  std::vector<stSimTableEntry> payments;   // entry 1 on
  std::vector<stSimTableEntry> nonFiscal;  // entry 1 on
  std::vector<stSimTableEntry> reports;    // entry 1 on
  bool operator==(const stSimDayTotals&) const = default;
};

// What the printer keeps of a Z reduction for the day-totals query (090D).
struct stSimReduction {
  stSimDayTotals totals;  // the day as it was reduced
  std::string sDate, sTime;  // DDMMYYYY, HHMMSS
  int iCoo = 0;              // the reduction's own COO
  std::string sMovementDate;  // DDMMYYYY: the day opened, else the reduction's date
};

class CSimFiscalDay {
 public:
  CSimFiscalDay();

  // The printer's answer to a request (nullopt: a command this day does not know). When
  // bCarriedOut, a document command first moves the day; a query never moves it.
  std::optional<stSimReply> Step(const stSimRequest& request, bool bCarriedOut);

  // ---- Set-up, before the day starts.
  void SetCounter(eSimCounter eCounter, int64_t llValue);
  void SetGrandTotal(int64_t llCents);
  // Decimal places of the quantity and unit price the sale sends (0585).
  void SetDecimals(int iQuantity, int iPrice);
  // 'S': the printer rounds item values; else it truncates them (0586).
  void SetRounding(bool bRounds);
  void SetClock(const std::string& sDate, const std::string& sTime);  // DDMMYYYY, HHMMSS
  // The last document's kind ("01", ...), date (DDMMYYYY) and time (HHMMSS) the 0908 query gives
  // until the next document, beside the COO counter.
  void SetLastDocument(const std::string& sKind, const std::string& sDate, const std::string& sTime);
  void SetTaxRates(std::vector<stSimTaxRate> rates);
  void SetPaymentForms(const std::vector<std::string>& names);
  void SetNonFiscalTotalisers(const std::vector<std::string>& names);
  void SetReports(const std::vector<std::string>& names);

  // Set-up: a document command carried out as if sent before the test (a ticket opened, an
  // item sold, a voucher closed), refused as the printer refuses it; its return code.
  uint16_t CarryOut(uint16_t wCommand, uint16_t wExtension, std::vector<std::string> params = {});

  const stSimDayTotals& Totals() const { return m_day; }
  const std::vector<stSimReduction>& Reductions() const { return m_reductions; }
  // Called with each reduction as the printer makes it (under the simulator's lock), as the
  // printer writes it into its fiscal memory.
  void OnReduction(std::function<void(const stSimReduction&)> listener);
  // The open document's subtotal (0 when none is open).
  int64_t Subtotal() const;
  bool bTicketOpen() const { return m_doc.eKind == eDocKind::kTicket; }
  // A non-fiscal document open (a voucher, a managerial report, a credit or debit voucher), and
  // a voucher open with no value left in it.
  bool bNonFiscalOpen() const {
    return m_doc.eKind != eDocKind::kNone && m_doc.eKind != eDocKind::kTicket;
  }
  bool bEmptyVoucherOpen() const;

 private:
  enum class eDocKind { kNone, kTicket, kVoucher, kReport, kCreditVoucher };
  struct stItem {
    std::string sTax;
    int iSide = kSimIcms;
    int64_t llValue = 0;
    int64_t llDiscount = 0;
    int64_t llSurcharge = 0;
    int64_t llCancelled = 0;  // value cancelled (whole or part)
    int64_t llUnitPrice = 0;  // cents of one unit, scaled to the printer's price decimals
    int64_t llQuantity = 0;   // in the printer's quantity decimals
    bool bCancelled = false;
    bool bSurchargeCancelled = false;
  };
  struct stDocument {
    eDocKind eKind = eDocKind::kNone;
    std::vector<stItem> items;
    int64_t llDiscount = 0;   // on the subtotal
    int64_t llSurcharge = 0;  // on the subtotal
    int64_t llPaid = 0;
    bool bPaid = false;             // a payment made: no sale follows
    bool bSubtotalAdjusted = false;  // a discount or surcharge on the subtotal: no sale follows
    int iCoo = 0;
    // The net the document put under each tax code (or non-fiscal totaliser), so that a
    // cancellation takes back exactly that.
    std::map<std::string, int64_t> taxNet;
  };
  // The ticket (or voucher) just closed, kept so that it can still be cancelled.
  struct stClosed {
    bool bCancellable = false;
    stDocument doc;
    std::vector<std::pair<int, int64_t>> payments;  // entry, amount
    int64_t llChange = 0;
  };

  std::optional<stSimReply> Command(const stSimRequest& request, bool bCarriedOut);
  std::optional<stSimReply> Query(const stSimRequest& request) const;

  int NextDocument(const std::string& sKind);
  int64_t ItemNet(const stItem& item) const;
  int64_t DocItems(const stDocument& doc) const;
  int64_t DocTotal(const stDocument& doc) const;
  // An adjustment in cents: a percentage (hundredths of a percent) of the base, its remainder
  // dropped; a value as it is.
  static int64_t Apply(int64_t llBase, int64_t llAmount, bool bPercent);
  // Adds a net amount (negative: takes it back) under a tax code, for the day and the
  // open document.
  void AddToTax(const std::string& sTax, int64_t llAmount);
  void Sell(const std::vector<std::string>& params);
  void Adjust(uint16_t wExtension, const std::vector<std::string>& params, bool bItemGiven);
  void CancelInTicket(uint16_t wExtension, const std::vector<std::string>& params);
  void CancelTicket();
  // The return code of a document command the printer refuses in its state, 0 when it takes it.
  uint16_t wRefusal(const stSimRequest& request) const;
  // A discount or surcharge request on an item (not on the subtotal).
  static bool bItemAdjustment(const stSimRequest& request);
  // The refusal of a cancel inside the open document (an item, a discount or surcharge of an
  // item or of the subtotal) that finds nothing to cancel.
  uint16_t wInDocumentCancelRefusal(const stSimRequest& request) const;
  // The item a cancel names: its number, or the last item for an empty one; -1 when none.
  int iCancelTarget(const std::vector<std::string>& params) const;
  void Pay(const std::vector<std::string>& params);
  void CloseDocument();
  void Reduce();
  // Spreads a subtotal discount (negative) or surcharge over the items' tax codes, in
  // proportion to their nets; the remainder goes to the last item that has a net.
  // What went to each side.
  std::array<int64_t, 3> SpreadOverItems(int64_t llAmount);

  stSimReply Reply(std::vector<std::string> data) const;
  std::vector<std::string> TotalsFields(const stSimDayTotals& totals) const;
  stSimDayTotals TicketTotals() const;

  stSimDayTotals m_day;
  stDocument m_doc;
  stClosed m_closed;
  std::vector<stSimReduction> m_reductions;
  std::function<void(const stSimReduction&)> m_onReduction;
  int m_iQuantityDecimals = 3;
  int m_iPriceDecimals = 2;
  bool m_bRounds = true;
  std::string m_sDate = "13032024";
  std::string m_sTime = "090507";
  bool m_bDayOpen = false;
  std::string m_sOpenedDate, m_sOpenedTime;
  std::string m_sLastKind = "00";
  std::string m_sLastDate, m_sLastTime;
  int64_t m_llLastReductionGross = 0;
};

}  // namespace norvane::test
