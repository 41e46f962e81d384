// The two collections of the Z reduction's record: the day's figures before the reduction
// command (with the journal records kept for after it) and its date, time and grand total
// after it.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/norvane_app.h"
#include "operations/journal_outcome.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "operations/reduction_data.h"
#include "operations/reduction_journal.h"
#include "operations/ticket_sizes.h"
#include "operations/ticket_support.h"

namespace norvane {

namespace {

constexpr size_t kTaxRowWidth = 23;
constexpr int kFixedTaxEntries = 6;  // F, I, N, FS, IS and NS follow the rates
constexpr int kMaxTaxCount = kReductionTaxEntries - kFixedTaxEntries;
constexpr size_t kNonFiscalRowWidth = 34;
constexpr size_t kPaymentRowWidth = 44;
constexpr int kTableRows = 20;
constexpr size_t kTotalWidth = 17;
constexpr const char* kChangeName = "TROCO          ";

template <size_t N>
void Set(char (&szField)[N], std::string_view text) {
  const size_t nLength = text.size() < N ? text.size() : N - 1;
  if (nLength > 0) std::memcpy(szField, text.data(), nLength);
  szField[nLength] = '\0';
}

void SetBlankTax(stReductionTaxEntry& entry) {
  Set(entry.szCode, "     ");
  Set(entry.szValue, "00000000000000000");
}

// Six digits of a counter plus one (the counter of the document or reduction to come).
std::string NextCounter(std::string_view counter) {
  char sz[8];
  std::snprintf(sz, sizeof sz, "%06d", static_cast<int>((iNumberOf(counter) + 1) % 1000000));
  return sz;
}

// The tax-rate table text as entries: a rate row gives its letter and four-digit code, a
// totaliser row its first five characters. Characters that begin no row are stepped over. At
// most the record's 24 entries are taken; the count is of the rate rows, 0 to 18.
void WalkTaxTable(std::string_view table, stReductionData& record) {
  int iFilled = 0;
  for (size_t nAt = 0; nAt < table.size() && iFilled < kReductionTaxEntries;) {
    const char c = table[nAt];
    if (c != 'T' && c != 'S' && c != 'F' && c != 'I' && c != 'N') {
      ++nAt;
      continue;
    }
    std::string_view row = Piece(table, nAt, kTaxRowWidth);
    stReductionTaxEntry& entry = record.aTaxes[iFilled++];
    if (c == 'T' || c == 'S') {
      Set(entry.szCode, std::string(1, c) + std::string(Piece(row, 2, 4)));
    } else {
      Set(entry.szCode, Piece(row, 0, 5));
    }
    Set(entry.szValue, Piece(row, 6, kTotalWidth));
    nAt += kTaxRowWidth;
  }
  for (int i = iFilled; i < kReductionTaxEntries; ++i) SetBlankTax(record.aTaxes[i]);
  int iCount = iFilled - kFixedTaxEntries;
  record.iTaxCount = iCount < 0 ? 0 : (iCount > kMaxTaxCount ? kMaxTaxCount : iCount);
}

// A table row holds an entry when it is there and its name does not begin with a blank.
bool bRowUsed(std::string_view row) { return row.size() > 2 && row[2] != ' '; }

void FillNonFiscal(std::string_view table, stReductionData& record) {
  for (int i = 0; i < kTableRows; ++i) {
    stReductionNonFiscalEntry& entry = record.aNonFiscal[i];
    std::string_view row = Piece(table, static_cast<size_t>(i) * kNonFiscalRowWidth,
                                 kNonFiscalRowWidth);
    if (bRowUsed(row)) {
      entry.iUsed = 1;
      Set(entry.szName, Piece(row, 2, 15));
      Set(entry.szValue, Piece(row, 17, 13));
      Set(entry.szCount, Piece(row, 30, 4));
    } else {
      entry.iUsed = 0;
      Set(entry.szCount, "0000");
      Set(entry.szName, "               ");
      Set(entry.szValue, "0000000000000");
    }
  }
}

void SetThree(char (&aszFields)[3][18], std::string_view totals) {
  for (size_t i = 0; i < 3; ++i) Set(aszFields[i], Piece(totals, i * kTotalWidth, kTotalWidth));
}

// The "RZ" totaliser's date and time from the printer's clock; false when it did not answer.
bool bReadTotaliserClock(CNorvaneApp& app, stReductionJournal& journal) {
  char szDate[kDateSize] = "";
  char szTime[kTimeSize] = "";
  if (app.iGetPrinterDateTime(szDate, szTime) != 0) return false;
  journal.bTotaliser = true;
  journal.sDate = szDate;
  journal.sTime = szTime;
  return true;
}

// The journal's part of the collection: the payment totals, the change, the day's gross sale
// and the clock; each failed read but the clock's leaves out what follows it. "", or why.
std::string CollectJournalRecords(CNorvaneApp& app, const stReductionData& record,
                                  stReductionJournal& journal) {
  for (const stReductionNonFiscalEntry& entry : record.aNonFiscal) {
    if (entry.iUsed == 1) journal.nonFiscal.push_back({entry.szName, llAmountOf(entry.szValue)});
  }
  std::string sPayments;
  if (std::string sWhy; iPaymentTableForDay(app, sPayments, sWhy) != 0) return sWhy;
  for (int i = 0; i < kTableRows; ++i) {
    std::string_view row = Piece(sPayments, static_cast<size_t>(i) * kPaymentRowWidth,
                                 kPaymentRowWidth);
    if (!bRowUsed(row)) continue;
    journal.payments.push_back(
        {std::string(Piece(row, 2, 15)), llNumberOf(Piece(row, 17, 13))});
  }
  char szChange[kChangeTotalSize] = "";
  if (app.iObterTotalTroco(szChange) != 0) return QueryFailedText(app, "Total de troco");
  journal.payments.push_back({kChangeName, llAmountOf(szChange)});
  // The day's gross sale, which the reduction zeroes: the journal's day is held against it.
  char szGross[kDayGrossSaleSize] = "";
  if (app.iObterVendaBruta(szGross) != 0) return QueryFailedText(app, "Venda bruta do dia");
  journal.llGrossSale = llNumberOf(szGross);
  journal.aiNumbers[0] = iNumberOf(record.aszCounters[0]);
  journal.aiNumbers[4] = journal.iReduction;
  // The clock still answers after the reduction: one that fails now is read then.
  if (!bReadTotaliserClock(app, journal)) journal.bClockMissing = true;
  return {};
}

}  // namespace

void WriteReductionJournal(CNorvaneApp& app, const stReductionJournal& records) {
  for (const auto& total : records.nonFiscal) {
    app.pJournal->UpsertNonFiscalTotal(records.iReduction, total.sName.c_str(), total.llAmount);
  }
  for (const auto& total : records.payments) {
    app.pJournal->UpsertPaymentTotal(records.iReduction, total.sName.c_str(), total.llAmount);
  }
  if (records.bTotaliser) {
    app.pJournal->iWriteTotaliser(records.aiNumbers, "RZ", records.sDate.c_str(),
                                  records.sTime.c_str());
  }
}

void ReadClockAfterReduction(CNorvaneApp& app, stReductionJournal& journal) {
  if (!journal.bClockMissing) return;
  if (bReadTotaliserClock(app, journal)) {
    journal.bClockMissing = false;
    return;
  }
  if (journal.sFilesMissing.empty()) {
    journal.sFilesMissing =
        QueryFailedText(app, "Data e hora da impressora antes e depois da Redu\xE7\xE3o Z");
  }
}

void FillCountersAfterReduction(std::string_view sCounters, stReductionData& record,
                                stReductionJournal& journal) {
  for (int i = 0; i < kRecordCounters; ++i) {
    Set(record.aszCounters[i], CounterText(sCounters, kRecordCounterOrder[i]));
  }
  journal.iReduction = iNumberOf(record.aszCounters[1]);
  journal.aiNumbers[0] = iNumberOf(record.aszCounters[0]);
  journal.aiNumbers[4] = journal.iReduction;
  journal.bCountersMissing = false;
}

int CNorvaneApp::iCollectPreReductionData(stReductionData& record, stReductionJournal& journal) {
  journal = stReductionJournal{};
  if (iBuildPrinterPath() != 0) {
    journal.sRecordMissing = journal.sFilesMissing = "Pasta da impressora";
    return 1;
  }
  // A failed query costs what needs it alone: the others are still read, while the day's
  // totals are there to read.
  auto Missing = [this](std::string& sWhat, const char* szQuery) {
    if (sWhat.empty()) sWhat = QueryFailedText(*this, szQuery) + " antes da Redu\xE7\xE3o Z";
  };

  char szCounters[kCountersSize] = "";
  if (iObterContadores(szCounters) != 0) {
    journal.bCountersMissing = true;
  } else {
    for (int i = 0; i < kRecordCounters; ++i) {
      Set(record.aszCounters[i], CounterText(szCounters, kRecordCounterOrder[i]));
    }
    Set(record.aszCounters[1], NextCounter(CounterText(szCounters, eCounter::kCRZ)));
    Set(record.aszCounters[0], NextCounter(CounterText(szCounters, eCounter::kCOO)));
  }

  char szTaxes[kTaxRateTableSize] = "";
  if (iObterTabelaAliquotas(szTaxes) != 0) {
    Missing(journal.sRecordMissing, "Tabela de al\xEDquotas");
  } else {
    WalkTaxTable(szTaxes, record);
  }

  char szNonFiscal[kNonFiscalTableSize] = "";
  if (iObterTabelaNaoFiscais(szNonFiscal) != 0) {
    Missing(journal.sRecordMissing, "Totalizadores n\xE3o fiscais");
    Missing(journal.sFilesMissing, "Totalizadores n\xE3o fiscais");
  } else {
    FillNonFiscal(szNonFiscal, record);
  }

  char szTotals[kThreeTotalsSize] = "";
  if (iObterTotalCancelado(szTotals) != 0) {
    Missing(journal.sRecordMissing, "Totais cancelados");
    Missing(journal.sFilesMissing, "Totais cancelados");
  } else {
    SetThree(record.aszCancellations, szTotals);
  }
  if (iObterTotalDescontos(szTotals) != 0) {
    Missing(journal.sRecordMissing, "Totais de descontos");
    Missing(journal.sFilesMissing, "Totais de descontos");
  } else {
    SetThree(record.aszDiscounts, szTotals);
  }
  if (iObterTotalAcrescimos(szTotals) != 0) {
    Missing(journal.sRecordMissing, "Totais de acr\xE9scimos");
    Missing(journal.sFilesMissing, "Totais de acr\xE9scimos");
  } else {
    SetThree(record.aszSurcharges, szTotals);
  }

  char szDay[kDayDataSize] = "";
  if (iObterDadosJornada(szDay) != 0) {
    Missing(journal.sRecordMissing, "Dados da jornada (080A)");
  } else {
    Set(record.szDayDate, Piece(szDay, 0, 8));
    Set(record.szDayNumber, Piece(szDay, 28, 6));
  }

  if (bJournalOn(*this)) {
    journal.iReduction = iNumberOf(record.aszCounters[1]);
    if (std::string sWhy = CollectJournalRecords(*this, record, journal);
        !sWhy.empty() && journal.sFilesMissing.empty()) {
      journal.sFilesMissing = sWhy + " antes da Redu\xE7\xE3o Z";
    }
  }
  return journal.sRecordMissing.empty() && journal.sFilesMissing.empty() &&
                 !journal.bCountersMissing
             ? 0
             : 1;
}

int CNorvaneApp::iCollectPostReductionData(stReductionData& record, int iCountersResult) {
  if (iCountersResult != 0) return 0;
  char szDate[kDateSize] = "";  // YYYYMMDD
  char szTime[kTimeSize] = "";
  if (iObterDataHoraUltimoDocumento(szDate, szTime) != 0) return 1;
  char szGrandTotal[kGrandTotalSize] = "";
  if (iObterGT(szGrandTotal) != 0) return 1;
  Set(record.szGrandTotal, szGrandTotal);
  std::string_view date(szDate);
  Set(record.szReductionDate, std::string(Piece(date, 6, 2)) + std::string(Piece(date, 4, 2)) +
                                  std::string(Piece(date, 0, 4)));
  Set(record.szReductionTime, Piece(szTime, 0, 6));
  return 0;
}

}  // namespace norvane
