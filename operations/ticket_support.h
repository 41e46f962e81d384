// What the fiscal-ticket operations share: the automatic-file switch, the refusal of an
// argument too long for its field, the counters and the document state they read for the
// journal, and the lookups in the cached tax-rate and payment tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "operations/operation_support.h"

namespace norvane {

// While at least one automatic-file setting is on, the operations record in the journal.
inline bool bJournalOn(const CNorvaneApp& app) { return app.stSettings_.AnyAutomaticFile(); }

// The cancellation of the last ticket or voucher: the printer asks first for the credit or
// debit vouchers to be cancelled (one per pass, at most this many passes), and refuses the
// last document when it is of another kind.
inline constexpr uint16_t kVoucherCancelNeeded = 0x0A15;
inline constexpr uint16_t kLastTicketNotCancelled = 0x0A12;
inline constexpr int kVoucherCancelPasses = 20;

// Records the parameter error of an argument the operation cannot take (class 7); 1.
int iRefuseArgument(CNorvaneApp& app, int iArgNumber);

// The document state: the low four bits of a reply's fiscal status word.
inline int iDocumentState(const stReply& words) { return words.wFiscalStatus & 0x000F; }
// The document state as the printer answers now (6/11, the words alone; 1 a fiscal ticket
// open, 0 none); -1 when not read: a link failure, or a reply refused with a return code,
// whose words tell nothing.
int iDocumentStateNow(CNorvaneApp& app);

// A query the journal needs, asked once more when it fails (refused once, the printer may still
// tell): true once it answered (0).
template <class Query>
bool bAnswered(Query query) {
  constexpr int kAsks = 2;
  for (int i = 0; i < kAsks; ++i) {
    if (query() == 0) return true;
  }
  return false;
}

// The open ticket ("01") or voucher ("05") as the printer shows it (its state, asked once more
// when it fails): its subtotal and what was paid of it. False when no such document is open or
// the printer does not answer.
bool bOpenDocumentFigures(CNorvaneApp& app, const char* szKind, int64_t& llSubtotal, int64_t& llPaid);

// The counters the journal needs: the COO (first), the non-fiscal number (fourth), the fifth
// and seventh (credit or debit vouchers, managerial reports) and the CCF (eighth).
struct stTicketCounters {
  int32_t iCoo = 0;
  int32_t iCcf = 0;
  int32_t iNonFiscal = 0;
  int32_t iFifth = 0;
  int32_t iSeventh = 0;
};
// Reads the counters: 0, or the query's result with the counters left at 0.
int iReadTicketCounters(CNorvaneApp& app, stTicketCounters& counters);

// The tax code a sale sends for the caller's code: 0 with the code in sCode, or the tax-rate
// table's failure. The item with decimals keeps "fs" as given (bWithDecimals).
int iTaxCodeToSend(CNorvaneApp& app, const char* szTaxCode, bool bWithDecimals,
                   std::string& sCode);
// The journal's tax text for the code sent, from the tax-rate table text.
std::string JournalTaxText(std::string_view sent, std::string_view table);
// Whether that text carries a rate of the table (a T or S code); any other is made without it.
bool bTaxTextNeedsRate(std::string_view sent);

// The payment code sent for a payment given by code or by name: 0 with the code in sCode, or
// the payment table's failure.
int iPaymentCode(CNorvaneApp& app, const char* szPayment, std::string& sCode);
// The 15-character name of a payment code in the payment table; empty when none matches.
std::string PaymentName(std::string_view code, std::string_view table);

// A digit text rescaled to iWants decimal places into sOut: 0, or 1 when it cannot be.
int iRescale(const char* szDigits, int iHas, int iWants, std::string& sOut);
// An amount rescaled to two decimals into sOut: false, with argument iArg refused (class 7),
// when it cannot be.
bool bAmountInCents(CNorvaneApp& app, const char* szAmount, int iDecimals, int iArg,
                    std::string& sOut);

// The counters read after the printer's work while the status fix-ups are on. The printer's
// result stays the call's: a failure of the query goes to the status record and the log.
void StatusFixupCounters(CNorvaneApp& app);

// The segmented detail-tape cache catching up after a document: the newer update from firmware
// build 300 on.
void UpdateSpreadCacheAfterDocument(CNorvaneApp& app);

// The 64-bit value of a digit text (the journal's amounts); 0 for null.
int64_t llAmountOf(const char* szDigits);

}  // namespace norvane
