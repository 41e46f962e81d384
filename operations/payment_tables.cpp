// The programmable tables read entry by entry (6/14): payment forms, non-fiscal totalisers and
// managerial reports, the two cached for the document operations, and the day totals of a
// reduction (6/33).
#include <cstdio>
#include <string>

#include "link/link_api.h"
#include "operations/journal_outcome.h"
#include "operations/reduction_journal.h"
#include "operations/operation_support.h"
#include "operations/ticket_sizes.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr int kTableEntries = 20;
constexpr int kNameWidth = 15;
constexpr size_t kAmountWidth = 13;
// What the printer answers for an entry that holds nothing.
constexpr uint16_t kEntryNotProgrammed = 0x0908;

enum class eTable : int32_t { kPayments = 1, kNonFiscal = 2, kReports = 3 };

// A digit text left-padded with "0" to 13 characters; a longer one is kept whole.
std::string Padded13(std::string_view field) {
  std::string sOut;
  if (field.size() < kAmountWidth) sOut.assign(kAmountWidth - field.size(), '0');
  sOut.append(field);
  return sOut;
}

// The name in 15 characters: padded, and in a cached copy also cut so that every row keeps
// its width.
std::string Name(std::string_view name, bool bFixedWidth) {
  if (bFixedWidth && name.size() > static_cast<size_t>(kNameWidth)) name = name.substr(0, kNameWidth);
  std::string sName(name);
  if (sName.size() < static_cast<size_t>(kNameWidth)) sName.append(kNameWidth - sName.size(), ' ');
  return sName;
}

std::string Row(eTable eWhich, int iEntry, const stTableEntryReply& reply, bool bFixedWidth) {
  char szHead[12];
  std::snprintf(szHead, sizeof szHead, "%02d", iEntry);
  std::string sRow = szHead;
  sRow += Name(SlotText(reply.aszField[0]), bFixedWidth);
  char szNumber[16];
  switch (eWhich) {
    case eTable::kPayments:
      sRow += Padded13(SlotText(reply.aszField[1]));
      sRow += Padded13(SlotText(reply.aszField[2]));
      sRow += reply.aszField[3][0] != '0' ? 'S' : 'N';
      break;
    case eTable::kNonFiscal:
      sRow += Padded13(SlotText(reply.aszField[1]));
      COutputText(szNumber, sizeof szNumber).Number(iSlotNumber(reply.aszField[2]), 4);
      sRow += szNumber;
      break;
    case eTable::kReports:
      COutputText(szNumber, sizeof szNumber).Number(iSlotNumber(reply.aszField[1]), 4);
      sRow += szNumber;
      break;
  }
  return sRow;
}

// Entries 1 to 20 into sTable: 0 with the whole table in the caller's code page; 1 when the
// first entry failed (nothing kept) or a later one met a link failure (the rows so far kept,
// untranslated). A later entry the printer refuses is left out; with psRefused, only one it
// answers as not programmed is, and any other refusal ends the read with 1 and says which.
int iReadTable(CNorvaneApp& app, eTable eWhich, std::string& sTable, bool bFixedWidth,
               std::string* psRefused = nullptr) {
  sTable.clear();
  for (int iEntry = 1; iEntry <= kTableEntries; ++iEntry) {
    char szEntry[12];
    std::snprintf(szEntry, sizeof szEntry, "%d", iEntry);
    stTableEntryReply reply{};
    const stTextParams params = SelectorAndTexts(static_cast<int32_t>(eWhich), {szEntry});
    if (iEntry == 1) {
      if (iRunJudged(app, 6, 14, params, reply, eResultPolicy::kFailureIsOne) != 0) return 1;
    } else {
      const int iLink = iRunCommand(app, 6, 14, params, reply, eRecord::kLeave);
      if (iLink != kLinkOk || (psRefused != nullptr && reply.words.wReturnCode != 0 &&
                               reply.words.wReturnCode != kEntryNotProgrammed)) {
        if (psRefused != nullptr) {
          char szWhy[128];
          std::snprintf(szWhy, sizeof szWhy, "entrada %d n\xE3o lida da impressora (link %d, "
                        "retorno 0x%04X)", iEntry, iLink, static_cast<unsigned>(reply.words.wReturnCode));
          *psRefused = szWhy;
        }
        return 1;
      }
      if (reply.words.wReturnCode != 0) continue;
    }
    sTable += Row(eWhich, iEntry, reply, bFixedWidth);
  }
  std::string sTranslated(sTable.size() + 1, '\0');
  CopyFromPrinterPage(app, sTable, sTranslated.data(), sTranslated.size());
  sTable.assign(sTranslated.c_str(), sTable.size());
  return 0;
}

// The QRT/ECF form: the output checked, then the table rebuilt by its adapter.
int iQrtTable(CNorvaneApp& app, int (CNorvaneApp::*pAdapter)(char*), char* szOut) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szOut)) return 1;
  return (app.*pAdapter)(szOut);
}

int iTableInto(CNorvaneApp& app, eTable eWhich, char* szOut, size_t nSize) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szOut)) return 1;
  std::string sTable;
  int iResult = iReadTable(app, eWhich, sTable, false);
  COutputText(szOut, nSize).Add("%s", sTable.c_str());
  return iResult;
}

template <size_t N>
int iCachedTable(CNorvaneApp& app, eTable eWhich, CPrinterCache<N>& cache, char* szOut,
                 size_t nSize) {
  if (!cache.bRead()) {
    std::string sTable;
    if (iReadTable(app, eWhich, sTable, true) != 0) {
      cache.MarkUnread();
      return 1;
    }
    cache.Store(sTable.c_str());
  }
  COutputText(szOut, nSize).Add("%s", cache.Text());
  return 0;
}

}  // namespace

int CNorvaneApp::iObterTabelaPagamentos(char* szOut) {
  if (iIsQrtProtocol() != 0) return iQrtTable(*this, &CNorvaneApp::iQrtTabelaPagamentos, szOut);
  return iTableInto(*this, eTable::kPayments, szOut, kPaymentTableSize);
}
int CNorvaneApp::iObterTabelaNaoFiscais(char* szOut) {
  if (iIsQrtProtocol() != 0) return iQrtTable(*this, &CNorvaneApp::iQrtTabelaNaoFiscais, szOut);
  return iTableInto(*this, eTable::kNonFiscal, szOut, kNonFiscalTableSize);
}
int CNorvaneApp::iObterTabelaRelatoriosGerenciais(char* szOut) {
  if (iIsQrtProtocol() != 0) return iQrtTable(*this, &CNorvaneApp::iQrtTabelaRelatorios, szOut);
  return iTableInto(*this, eTable::kReports, szOut, kReportTableSize);
}

int iPaymentTableForDay(CNorvaneApp& app, std::string& sTable, std::string& sWhy) {
  sWhy.clear();
  std::string sRefused;
  if (iReadTable(app, eTable::kPayments, sTable, false, &sRefused) == 0) return 0;
  sWhy = sRefused.empty() ? QueryFailedText(app, "Tabela de meios de pagamento")
                          : "Tabela de meios de pagamento: " + sRefused;
  return 1;
}

int CNorvaneApp::iGetPaymentTable(char* szOut) {
  return iCachedTable(*this, eTable::kPayments, szPaymentTable, szOut, kPaymentTableSize);
}
int CNorvaneApp::iGetNonFiscalTable(char* szOut) {
  return iCachedTable(*this, eTable::kNonFiscal, szNonFiscalTable, szOut, kNonFiscalTableSize);
}

int CNorvaneApp::iObterTotalJornada(char cLetter, const char* szReduction, char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterTotalJornada(*this, szReduction, szOut);
  CArgumentCheck check(*this);
  if (!check.bCheck(2, szReduction, kCheckNotEmpty) || !check.bPresent(3, szOut)) {
    return 1;
  }
  stLetterTextParams params;
  params.cLetter = cLetter;
  params.pszText = szReduction;
  stDayTotalsReply reply{};
  if (iRunJudged(*this, 6, 33, params, reply, eResultPolicy::kFailureIsOne) != 0) return 1;
  COutputText out(szOut, kDayTotalsSize);
  out.Number(iSlotNumber(reply.szData1), 4)
      .Number(iSlotNumber(reply.szData2), 6)
      .Number(iSlotNumber(reply.szData3), 6)
      .Number(llSlotNumber(reply.szData4), 14);
  for (const auto& amount : reply.aszData5to22) out.Number(llSlotNumber(amount), 13);
  out.Number(iSlotNumber(reply.szData23), 8)
      .Number(iSlotNumber(reply.szData24), 6)
      .Number(llSlotNumber(reply.szData25), 17);
  for (int i = 0; i < kDayTotalPairs && reply.aszCode[i][0] != '\0'; ++i) {
    out.Number(iSlotNumber(reply.aszCode[i]), 4).Number(llSlotNumber(reply.aszTotal[i]), 13);
  }
  return 0;
}

}  // namespace norvane
