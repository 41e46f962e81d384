// Queries of the open document and the day's totals: the last item number (6/19), the
// information of one item (6/20, once the open document has been seen to take it), the date
// and time of the last document (6/26), and the day's gross sale and change total (6/15).
#include <string>
#include <string_view>

#include "operations/fiscal_totals.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr int kItemNumberWidth = 3;
constexpr uint16_t kInvalidSequence = 0x0101;
constexpr int kTimeWidth = 6;
constexpr int kGrossSaleDataField = 2;
constexpr int kChangeDataField = 15;

// The item query needs a fiscal ticket whose last state field is 01, or a non-fiscal
// document.
bool bTakesItemQueries(std::string_view state) {
  const std::string_view kind = Piece(state, 0, 2);
  if (kind == "05") return true;
  return kind == "01" && state.size() >= 2 && state.substr(state.size() - 2) == "01";
}

}  // namespace

int CNorvaneApp::iObterNumeroUltimoItem(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterNumeroUltimoItem(*this, szOut);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stTextReply reply{};
  if (int iResult = iRunJudged(*this, 6, 19, Selector(0), reply, eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  COutputText(szOut, kLastItemSize).Number(iSlotNumber(reply.szText), kItemNumberWidth);
  return 0;
}

int CNorvaneApp::iObterInformacaoItem(const char* szItem, char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterInformacaoItem(*this, szItem, szOut);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szItem) || !check.bPresent(2, szOut)) return 1;
  if (!bDocStateChecked) {
    char szState[kDocumentStateSize] = "";
    if (int iResult = iObterEstadoCupom(szState)) return iResult;
    if (!bTakesItemQueries(szState)) {
      SetReturnCode(kInvalidSequence);
      return 1;
    }
  }
  bDocStateChecked = 1;
  stItemInfoReply reply{};
  if (int iResult = iRunJudged(*this, 6, 20, SelectorAndTexts(0, {szItem}), reply,
                               eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  COutputText(szOut, kItemInfoSize)
      .Right(SlotText(reply.szData1), 14)
      .Number(iSlotNumber(reply.szData2), 8)
      .Right(SlotText(reply.szData3), 3)
      .Number(iSlotNumber(reply.szData4), 12)
      .Right(SlotText(reply.szData5), 2)
      .Number(iSlotNumber(reply.szData6), 12)
      .Number(iSlotNumber(reply.szData7), 12)
      .Number(iSlotNumber(reply.szData8), 12);
  return 0;
}

int CNorvaneApp::iObterDataHoraUltimoDocumento(char* szDate, char* szTime) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteObterDataHoraUltimoDocumento(*this, szDate, szTime);
  }
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szDate) || !check.bPresent(2, szTime)) return 1;
  stLastDocumentReply reply{};
  if (int iResult = iRunJudged(*this, 6, 26, Selector(0), reply, eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  // DDMMYYYY becomes YYYYMMDD.
  const std::string_view date = SlotText(reply.szDate);
  COutputText(szDate, kDateSize)
      .Right(Piece(date, 4, 4), 4)
      .Right(Piece(date, 2, 2), 2)
      .Right(Piece(date, 0, 2), 2);
  // A time that came without its leading zeros gets them back, as HHMMSS.
  const std::string_view time = SlotText(reply.szTime);
  std::string sTime(time.size() < kTimeWidth ? kTimeWidth - time.size() : 0, '0');
  sTime.append(time);
  COutputText(szTime, kTimeSize).Cut(sTime, kTimeWidth);
  return 0;
}

int CNorvaneApp::iObterVendaBruta(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterVendaBruta(*this, szOut);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stTotalsReply totals{};
  if (iReadTotals(*this, 1, totals) != 0) return 1;
  COutputText(szOut, kDayGrossSaleSize)
      .Cut(SlotText(totals.aszTotal[kGrossSaleDataField - 1]), kDayGrossSaleSize - 1);
  return 0;
}

int CNorvaneApp::iObterTotalTroco(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterTotalTroco(*this, szOut);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stTotalsReply totals{};
  if (iReadTotals(*this, 1, totals) != 0) return 1;
  return iPutAmount(*this, SlotText(totals.aszTotal[kChangeDataField - 1]), szOut,
                    kChangeTotalSize);
}

}  // namespace norvane
