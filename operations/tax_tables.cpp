// The tax-rate table (6/1) and the fiscal totals (6/15): the table of the day or of the open
// ticket with the totaliser rows after it, the ICMS and ISS amounts of the open ticket, the
// ticket's values and the day's totals, and the cached table the sale reads its tax codes
// from.
#include <cstdint>
#include <cstring>
#include <string>

#include "frame/text_formats.h"
#include "operations/fiscal_totals.h"
#include "operations/operation_support.h"
#include "operations/ticket_sizes.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr int kTotalWidth = 17;
constexpr int kAmount13Width = 13;
constexpr size_t kRateFrom = 2;
constexpr size_t kRateWidth = 4;
constexpr size_t kTotalFrom = 6;
constexpr int64_t kRateScale = 10000;
// The ticket's table as its callers receive it: 532 characters at most, cut also in a row.
constexpr size_t kTicketTableLength = kTicketTaxTableSize - 1;

// The totaliser rows after the tax rates: label and the data field of its total.
struct stTotaliserRow {
  const char* szLabel;
  int iDataField;
};
constexpr stTotaliserRow kTotaliserRows[] = {
    {"F     ", 16}, {"I     ", 17}, {"N     ", 18}, {"FS    ", 19}, {"IS    ", 20}, {"NS    ", 21},
};

// 6/1 then 6/15 with the selector (1 the day, 2 the open ticket) into sTable: 0, else 1 with
// the rows read so far kept.
int iReadTable(CNorvaneApp& app, int32_t iSelector, std::string& sTable) {
  sTable.clear();
  stTaxRatesReply rates{};
  if (iRunJudged(app, 6, 1, Selector(iSelector), rates, eResultPolicy::kFailureIsOne) != 0) {
    return 1;
  }
  char szRows[kTaxRateRows * kVatRowLength + 1] = "";
  iFormatVatTable(rates.rows, kTaxRateRows, szRows, sizeof szRows, 0, 0);
  sTable = szRows;
  stTotalsReply totals{};
  if (iRunJudged(app, 6, 15, Selector(iSelector), totals, eResultPolicy::kFailureIsOne) != 0) {
    return 1;
  }
  // Every row keeps its 23 characters: a total's zeros in front give way to its 17 digits, and
  // one whose digits do not fit makes the reply unreadable, the tax-rate rows staying alone.
  std::string sTotalisers;
  for (const stTotaliserRow& row : kTotaliserRows) {
    char szTotal[kTotalWidth + 1] = "";
    if (iPutAmount(app, SlotText(totals.aszTotal[row.iDataField - 1]), szTotal, sizeof szTotal)) {
      return 1;
    }
    sTotalisers.append(row.szLabel);
    sTotalisers.append(kTotalWidth - std::strlen(szTotal), '0');
    sTotalisers.append(szTotal);
  }
  sTable += sTotalisers;
  return 0;
}

int64_t llField(const stTotalsReply& totals, int iDataField) {
  return llSlotNumber(totals.aszTotal[iDataField - 1]);
}

// Three data fields one after the other, 17 digits each.
int iWriteThreeTotals(CNorvaneApp& app, char* szOut, const int (&aiFields)[3]) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szOut)) return 1;
  stTotalsReply totals{};
  if (iReadTotals(app, 1, totals) != 0) return 1;
  for (int iField : aiFields) {
    const int64_t llTotal = llField(totals, iField);
    if (!bAmountFits(llTotal, kTotalWidth)) return iAmountTooWide(app, llTotal, kTotalWidth);
  }
  COutputText out(szOut, kThreeTotalsSize);
  for (int iField : aiFields) out.Number(llField(totals, iField), kTotalWidth);
  return 0;
}

// The sum of the 6/1 totals whose code begins with cTax, up to the first empty code.
int iWriteTaxSum(CNorvaneApp& app, char* szOut, char cTax) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szOut)) return 1;
  stTaxRatesReply rates{};
  if (iRunJudged(app, 6, 1, Selector(1), rates, eResultPolicy::kFailureIsOne) != 0) return 1;
  int64_t llSum = 0;
  for (const stTaxRateRow& row : rates.rows) {
    if (row.szCode[0] == '\0') break;
    // A total too long for 64 bits arrives saturated; the sum saturates with it.
    if (row.szCode[0] == cTax && __builtin_add_overflow(llSum, llSlotNumber(row.szTotal), &llSum)) {
      llSum = INT64_MAX;
    }
  }
  if (!bAmountFits(llSum, kAmount13Width)) return iAmountTooWide(app, llSum, kAmount13Width);
  COutputText(szOut, kAmount13Size).Number(llSum, kAmount13Width);
  return 0;
}

}  // namespace

int CNorvaneApp::iObterTabelaAliquotas(char* szOut) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  if (iIsQrtProtocol() != 0) return iQrtTabelaAliquotas(szOut);
  std::string sTable;
  int iResult = iReadTable(*this, 1, sTable);
  COutputText(szOut, kTaxRateTableSize).Add("%s", sTable.c_str());
  return iResult;
}

int CNorvaneApp::iObterTabelaAliquotasCupom(char* szTable, char* szIcms, char* szIss) {
  if (iIsQrtProtocol() != 0) return iQrtTabelaAliquotasCupom(szTable, szIcms, szIss);
  std::string sTable;
  int iResult = iReadTable(*this, 2, sTable);
  if (iResult != 0) {
    if (szTable != nullptr) COutputText(szTable, kTicketTaxTableSize).Cut(sTable, kTicketTableLength);
    return iResult;
  }
  if (szIcms != nullptr || szIss != nullptr) {
    int64_t llIcms = 0;
    int64_t llIss = 0;
    for (size_t nRow = 0; nRow + kVatRowLength <= sTable.size(); nRow += kVatRowLength) {
      std::string_view row = std::string_view(sTable).substr(nRow, kVatRowLength);
      if (row[0] != 'T' && row[0] != 'S') continue;
      const int64_t llAmount = llNumberOf(Piece(row, kTotalFrom, kTotalWidth));
      const int64_t llRate = iNumberOf(Piece(row, kRateFrom, kRateWidth));
      // Each product in 128 bits: a 17-digit amount times a rate can pass 64 bits.
      const __int128 xTax = static_cast<__int128>(llAmount) * llRate / kRateScale;
      (row[0] == 'T' ? llIcms : llIss) += static_cast<int64_t>(xTax);
    }
    if (szIcms != nullptr) COutputText(szIcms, kTotal17Size).Number(llIcms, kTotalWidth);
    if (szIss != nullptr) COutputText(szIss, kTotal17Size).Number(llIss, kTotalWidth);
  }
  if (szTable != nullptr) {
    // Always the full width, zeros after a shorter text.
    std::memset(szTable, 0, kTicketTaxTableSize);
    std::memcpy(szTable, sTable.data(), std::min(sTable.size(), kTicketTableLength));
  }
  return 0;
}

int CNorvaneApp::iObterValoresCupom(char* szOut) {
  stTotalsReply totals{};
  if (iReadTotals(*this, 2, totals) != 0) return 1;
  // Field 1 in 18 digits, field 2 in 14, the others in 13.
  auto width = [](int iField) { return iField == 1 ? 18 : iField == 2 ? 14 : 13; };
  for (int iField = 1; iField <= 21; ++iField) {
    const int64_t llTotal = llField(totals, iField);
    if (!bAmountFits(llTotal, width(iField))) return iAmountTooWide(*this, llTotal, width(iField));
  }
  COutputText out(szOut, kTicketValuesSize);
  for (int iField = 1; iField <= 21; ++iField) out.Number(llField(totals, iField), width(iField));
  return 0;
}

int CNorvaneApp::iObterVendaLiquidaICMS(char* szOut) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stTotalsReply totals{};
  if (iReadTotals(*this, 1, totals) != 0) return 1;
  const int64_t llTotal = llField(totals, 8);
  if (!bAmountFits(llTotal, kAmount13Width)) return iAmountTooWide(*this, llTotal, kAmount13Width);
  COutputText(szOut, kAmount13Size).Number(llTotal, kAmount13Width);
  return 0;
}

int CNorvaneApp::iObterVendaLiquidaISSQN(char* szOut) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stTotalsReply totals{};
  if (iReadTotals(*this, 1, totals) != 0) return 1;
  const int64_t llTotal = llField(totals, 5);
  if (!bAmountFits(llTotal, kAmount13Width)) return iAmountTooWide(*this, llTotal, kAmount13Width);
  COutputText(szOut, kAmount13Size).Number(llTotal, kAmount13Width);
  return 0;
}

int CNorvaneApp::iObterTotalICMS(char* szOut) { return iWriteTaxSum(*this, szOut, 'T'); }
int CNorvaneApp::iObterTotalISSQN(char* szOut) { return iWriteTaxSum(*this, szOut, 'S'); }

int CNorvaneApp::iObterTotalCancelado(char* szOut) {
  return iWriteThreeTotals(*this, szOut, {3, 6, 12});
}
int CNorvaneApp::iObterTotalDescontos(char* szOut) {
  return iWriteThreeTotals(*this, szOut, {4, 7, 13});
}
int CNorvaneApp::iObterTotalAcrescimos(char* szOut) {
  return iWriteThreeTotals(*this, szOut, {9, 10, 14});
}

int CNorvaneApp::iObterTotalAliquotas(char* szOut) {
  // Read in 64 bits: an amount past the 32-bit range keeps its value instead of wrapping.
  return iWriteThreeTotals(*this, szOut, {8, 5, 11});
}

int CNorvaneApp::iObterTotalBruto(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterTotalBruto(*this, szOut);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stTotalsReply totals{};
  if (iReadTotals(*this, 1, totals) != 0) return 1;
  const int64_t llTotal = llField(totals, 2);
  if (!bAmountFits(llTotal, kTotalWidth)) return iAmountTooWide(*this, llTotal, kTotalWidth);
  COutputText(szOut, kTotal17Size).Number(llTotal, kTotalWidth);
  return 0;
}

int CNorvaneApp::iGetTaxRateTable(char* szOut) {
  if (!szTaxRateTable.bRead()) {
    std::string sTable;
    if (iReadTable(*this, 1, sTable) != 0) {
      szTaxRateTable.MarkUnread();
      return 1;
    }
    szTaxRateTable.Store(sTable.c_str());
  }
  COutputText(szOut, kTaxRateTableSize).Add("%s", szTaxRateTable.Text());
  return 0;
}

}  // namespace norvane
