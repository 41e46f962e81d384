// Shared steps of the fiscal-ticket operations (see ticket_support.h).
#include "operations/ticket_support.h"

#include <cctype>
#include <cstring>

#include "frame/library_log.h"
#include "frame/number_routines.h"
#include "frame/text_routines.h"
#include "link/command.h"
#include "link/link_api.h"
#include "operations/journal_outcome.h"
#include "operations/output_sizes.h"
#include "operations/reduction_data.h"
#include "operations/ticket_sizes.h"

namespace norvane {

namespace {

constexpr int kRefusedClass = 7;
// Layout this code relies on in a tax row: the two-character code at 0, then the four rate digits
// at 2.
constexpr size_t kTaxRowLength = 23;
// A payment row starts with its two-digit code, followed at 2 by the name in a fixed 15
// characters.
constexpr size_t kPaymentRowLength = 44;
constexpr size_t kPaymentNameWidth = 15;
constexpr size_t kRescaledSize = 51;  // 50 characters
constexpr int kCentsDecimals = 2;
constexpr int kSpreadUpdateBFromBuild = 300;
constexpr size_t kStateDigit = 15;  // the document state in the printer-state text
constexpr int32_t kStateCase = 11;

bool bIsFin(char c) {
  const char cUpper = static_cast<char>(iToUpper(static_cast<unsigned char>(c)));
  return cUpper == 'F' || cUpper == 'I' || cUpper == 'N';
}

}  // namespace

// The class goes in the high byte and the argument number in the low one: argument 3 gives 7 * 256
// + 3 = 1795. The constant 1 lets a caller return this call directly as its own failure.
int iRefuseArgument(CNorvaneApp& app, int iArgNumber) {
  app.SetStatusAll({.iParamError = kRefusedClass * 256 + iArgNumber});
  return 1;
}

// The state comes by one of two routes, depending on the protocol in use: a hexadecimal digit in
// the printer-state text, or the low bits of a command's reply. Both end in 0 to 15, or -1.
int iDocumentStateNow(CNorvaneApp& app) {
  if (iIsQrtProtocol() != 0) {
    char szState[kPrinterStateSize] = "";
    if (app.iObterEstadoImpressora(szState) != 0) return -1;
    const char c = szState[kStateDigit];
    if (c >= '0' && c <= '9') return c - '0';
    // Only lowercase letters count as digits above 9: 'b' gives 11, while 'B' gives -1.
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  }
  stReply reply{};
  // The return code is tested before the state is taken, since a refused reply's low bits could
  // pass for a real state such as 0.
  if (iRunCommand(app, 6, kStateCase, Selector(0), reply, eRecord::kLeave) != kLinkOk ||
      reply.wReturnCode != 0) {
    return -1;
  }
  return iDocumentState(reply);
}

// The text holds the kind at 0, a six-digit number at 2, the subtotal at 8 and the amount paid at
// 21, so at least 34 characters are needed. Both outputs keep their earlier values when the result
// is false.
bool bOpenDocumentFigures(CNorvaneApp& app, const char* szKind, int64_t& llSubtotal, int64_t& llPaid) {
  constexpr size_t kSubtotalAt = 8;
  constexpr size_t kPaidAt = 21;
  constexpr size_t kWidth = 13;
  char szState[kDocumentStateSize] = "";
  // The length is checked before any slicing, because substr throws when it starts past the end of
  // the text.
  if (!bAnswered([&] { return app.iObterEstadoCupom(szState); }) || std::strncmp(szState, szKind, 2) != 0 ||
      std::strlen(szState) < kPaidAt + kWidth || iNumberOf(std::string_view(szState).substr(2, 6)) == 0) {
    // Figures refused read as zeros: only a reply that names the document's COO tells.
    return false;
  }
  const std::string_view state(szState);
  llSubtotal = llNumberOf(state.substr(kSubtotalAt, kWidth));
  llPaid = llNumberOf(state.substr(kPaidAt, kWidth));
  return true;
}

int iReadTicketCounters(CNorvaneApp& app, stTicketCounters& counters) {
  // Cleared before the query, so a failed read cannot leave a previous document's counters in
  // place.
  counters = {};
  char szCounters[kCountersSize] = "";
  // Every document that reads its counters first checks that the journal's day is still the
  // printer's: a reduction whose own record was lost sets that day aside before this one records.
  int iResult = iReadCountersCheckingDay(app, szCounters);
  if (iResult != 0) return iResult;
  std::string_view text(szCounters);
  counters.iCoo = iNumberOf(CounterText(text, eCounter::kCOO));
  counters.iCcf = iNumberOf(CounterText(text, eCounter::kCCF));
  counters.iNonFiscal = iNumberOf(CounterText(text, eCounter::kGNF));
  counters.iFifth = iNumberOf(CounterText(text, eCounter::kCDC));
  counters.iSeventh = iNumberOf(CounterText(text, eCounter::kGRG));
  return 0;
}

int iTaxCodeToSend(CNorvaneApp& app, const char* szTaxCode, bool bWithDecimals,
                   std::string& sCode) {
  const std::string_view given(szTaxCode);
  if (!given.empty() && given[0] >= '0' && given[0] <= '9') {
    // Stays as the code when no row has the rate; the result is still 0, so the caller gets no
    // error for an unknown rate.
    sCode = "ZZ";
    char szTable[kTaxRateTableSize];
    if (int iResult = app.iGetTaxRateTable(szTable)) return iResult;
    char szRate[16];
    // Padded to match the table's four digits: "700" becomes "0700". A rate above 9999 prints five
    // digits and so matches no row.
    std::snprintf(szRate, sizeof szRate, "%4.4d", iTextToLong32(szTaxCode, nullptr, 10));
    const std::string_view table(szTable);
    // Stops at the last whole row, so an empty or cut-off table ends the search without reading
    // past it. The first matching row wins.
    for (size_t nRow = 0; nRow + kTaxRowLength <= table.size(); nRow += kTaxRowLength) {
      if (table.substr(nRow + 2, 4) == szRate) {
        sCode = std::string(table.substr(nRow, 2));
        break;
      }
    }
  } else if (!given.empty() && bIsFin(given[0])) {
    const char cFirst = static_cast<char>(iToUpper(static_cast<unsigned char>(given[0])));
    const char cSecond = given.size() > 1 ? given[1] : '\0';
    // Without decimals, "fs" becomes "FS" and "f1" becomes "F". With decimals, a doubled letter
    // such as "ff" becomes "F" and other pairs keep their case.
    if (!bWithDecimals) {
      sCode = std::string(1, cFirst) + (cSecond == 's' || cSecond == 'S' ? "S" : "");
    } else if (iToUpper(static_cast<unsigned char>(cSecond)) == cFirst) {
      sCode = std::string(1, cFirst);
    } else {
      sCode = std::string(given.substr(0, 2));
    }
  } else {
    // Case is kept here. Trailing spaces are then dropped for every branch, so "T " is sent as
    // "T".
    sCode = std::string(given.substr(0, 2));
  }
  while (!sCode.empty() && sCode.back() == ' ') sCode.pop_back();
  return 0;
}

bool bTaxTextNeedsRate(std::string_view sent) {
  const int iFirst = sent.empty() ? 0 : iToUpper(static_cast<unsigned char>(sent[0]));
  return iFirst == 'T' || iFirst == 'S';
}

// "Tb" with a table rate of 1800 gives "02T1800"; "FS" gives "FS1 " and "I" gives "I1 ". An empty
// code gives an empty text, because the leading null character ends it.
std::string JournalTaxText(std::string_view sent, std::string_view table) {
  char cFirst = sent.empty() ? '\0' : static_cast<char>(iToUpper(static_cast<unsigned char>(sent[0])));
  char cSecond = sent.size() > 1 ? sent[1] : '\0';
  char szText[32];
  if (cFirst == 'T' || cFirst == 'S') {
    cSecond = static_cast<char>(iToLower(static_cast<unsigned char>(cSecond)));
    // T letters count from 1 ('a' is 97 - 96) and S letters from 21 (97 - 76), so they reach 26
    // and 46 and fit two digits.
    int iIndex = cSecond - (cFirst == 'T' ? 96 : 76);
    if (cSecond < 'a' || cSecond > 'z') {
      // Only a letter names a totaliser: anything else would not fit the two index digits.
      LibraryLogf("Codigo de aliquota sem letra: %c%c", cFirst, cSecond ? cSecond : ' ');
      iIndex = 0;
    }
    // The rate of the table row with this code (letters compared in either case); a code the
    // table does not hold is recorded with the rate 0000.
    std::string sRate = "0000";
    for (size_t nRow = 0; nRow + kTaxRowLength <= table.size(); nRow += kTaxRowLength) {
      if (iToUpper(static_cast<unsigned char>(table[nRow])) == cFirst &&
          iToLower(static_cast<unsigned char>(table[nRow + 1])) == cSecond) {
        sRate = std::string(table.substr(nRow + 2, 4));
        break;
      }
    }
    std::snprintf(szText, sizeof szText, "%2.2d%c%4.4s", iIndex, cFirst, sRate.c_str());
  } else {
    cSecond = static_cast<char>(iToUpper(static_cast<unsigned char>(cSecond)));
    if (cSecond == 'S') {
      std::snprintf(szText, sizeof szText, "%c%c1 ", cFirst, cSecond);
    } else {
      std::snprintf(szText, sizeof szText, "%c1 ", cFirst);
    }
  }
  return szText;
}

// One or two digits are taken as the code without reading the table or checking that it exists
// there. Three digits or more are looked up as a name.
int iPaymentCode(CNorvaneApp& app, const char* szPayment, std::string& sCode) {
  const std::string_view given(szPayment);
  const auto bDigit = [](char c) { return c >= '0' && c <= '9'; };
  if ((given.size() == 1 && bDigit(given[0])) ||
      (given.size() == 2 && bDigit(given[0]) && bDigit(given[1]))) {
    sCode = std::string(given);
    return 0;
  }
  // Kept when no row carries the name, with result 0, so an unknown name is not reported as a
  // failure.
  sCode = "21";
  char szTable[kPaymentTableSize];
  if (int iResult = app.iGetPaymentTable(szTable)) return iResult;
  // Cut or padded to the table's fixed width, since the comparison is exact, including case: an
  // 8-letter name gets 7 spaces.
  std::string sName(given.substr(0, kPaymentNameWidth));
  sName.resize(kPaymentNameWidth, ' ');
  const std::string_view table(szTable);
  for (size_t nRow = 0; nRow + kPaymentRowLength <= table.size(); nRow += kPaymentRowLength) {
    if (table.substr(nRow + 2, kPaymentNameWidth) == sName) {
      sCode = std::string(table.substr(nRow, 2));
      break;
    }
  }
  return 0;
}

std::string PaymentName(std::string_view code, std::string_view table) {
  char szCode[16];
  // Codes are compared as two digits, so "5" finds the row "05".
  std::snprintf(szCode, sizeof szCode, "%02d", iNumberOf(code) % 100);
  for (size_t nRow = 0; nRow + kPaymentRowLength <= table.size(); nRow += kPaymentRowLength) {
    if (table.substr(nRow, 2) == szCode) return std::string(table.substr(nRow + 2, kPaymentNameWidth));
  }
  return {};
}

int iRescale(const char* szDigits, int iHas, int iWants, std::string& sOut) {
  char szOut[kRescaledSize];
  // The output is assigned only on success, so a failed rescale leaves the caller's text as it
  // was.
  if (iAdjustDecimals(szDigits, szOut, sizeof szOut, iHas, iWants) != 0) return 1;
  sOut = szOut;
  return 0;
}

bool bAmountInCents(CNorvaneApp& app, const char* szAmount, int iDecimals, int iArg,
                    std::string& sOut) {
  if (iRescale(szAmount, iDecimals, kCentsDecimals, sOut) == 0) return true;
  iRefuseArgument(app, iArg);
  return false;
}

void StatusFixupCounters(CNorvaneApp& app) {
  if (!app.bStatusFixups) return;
  // Copied before the query, so that the document's own status is still at hand if the query
  // fails.
  const stLastStatus act = app.LastStatus();
  char szCounters[kCountersSize] = "";
  if (app.iObterContadores(szCounters) != 0) RecordQueryAfterAct(app, act, "Contadores");
}

void UpdateSpreadCacheAfterDocument(CNorvaneApp& app) {
  // Build 299 still takes the older update; 300 is the first to take the other.
  if (app.iFirmwareBuild >= kSpreadUpdateBFromBuild) {
    app.pSpreadCache->iUpdateAfterDocumentB();
  } else {
    app.pSpreadCache->iUpdateAfterDocument();
  }
}

int64_t llAmountOf(const char* szDigits) {
  // Null is caught first because a string view cannot be built from it.
  return szDigits != nullptr ? llNumberOf(szDigits) : 0;
}

}  // namespace norvane
