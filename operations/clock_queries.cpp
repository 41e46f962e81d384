// Single printer settings and clocks: the printer's date and time (6/5), the day opening
// (6/3), the currency symbol (6/10), the decimal places (6/9) and the ISS-discount switch
// (6/36). Each checks its output, sends selector 0 (extension word 0000), records the outcome
// and fails with 1 on any link error or refusal, leaving the output untouched.
#include <string_view>

#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr int kDateWidth = 8;  // DDMMYYYY
constexpr int kTimeWidth = 6;  // HHMMSS
constexpr int kDecimalsWidth = 3;

template <class R>
int iQuery(CNorvaneApp& app, char* szOut, int32_t iCase, R& reply) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szOut)) return 1;
  return iRunJudged(app, 6, iCase, Selector(0), reply, eResultPolicy::kFailureIsOne);
}

}  // namespace

int CNorvaneApp::iObterHoraRelogio(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterHoraRelogio(*this, szOut);
  stClockReply reply{};
  if (int iResult = iQuery(*this, szOut, 5, reply)) return iResult;
  COutputText(szOut, kDateTimeSize)
      .Right(SlotText(reply.szDate), kDateWidth)
      .Right(SlotText(reply.szTime), kTimeWidth);
  return 0;
}

int CNorvaneApp::iObterDataHoraJornada(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterDataHoraJornada(*this, szOut);
  stDayDataReply reply{};
  if (int iResult = iQuery(*this, szOut, 3, reply)) return iResult;
  COutputText(szOut, kDateTimeSize)
      .Right(SlotText(reply.szOpeningDate), kDateWidth)
      .Right(SlotText(reply.szOpeningTime), kTimeWidth);
  return 0;
}

int CNorvaneApp::iObterSimboloMoeda(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterSimboloMoeda(*this, szOut);
  stTextReply reply{};
  if (int iResult = iQuery(*this, szOut, 10, reply)) return iResult;
  COutputText(szOut, kCurrencySymbolSize).Right(SlotText(reply.szText), 4);
  return 0;
}

int CNorvaneApp::iObterCasasDecimais(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterCasasDecimais(*this, szOut);
  stDecimalsReply reply{};
  if (int iResult = iQuery(*this, szOut, 9, reply)) return iResult;
  // Every later sale uses the printer's answer.
  COutputText(szQuantityDecimals, sizeof szQuantityDecimals).Cut(SlotText(reply.szQuantity), 3);
  COutputText(szPriceDecimals, sizeof szPriceDecimals).Cut(SlotText(reply.szPrice), 3);
  COutputText(szOut, kDecimalsSize)
      .Number(iSlotNumber(reply.szQuantity), kDecimalsWidth)
      .Number(iSlotNumber(reply.szPrice), kDecimalsWidth);
  return 0;
}

int CNorvaneApp::iObterDescontoIss(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterDescontoIss(*this, szOut);
  stTextReply reply{};
  if (int iResult = iQuery(*this, szOut, 36, reply)) return iResult;
  COutputText(szOut, kIssDiscountSize).Right(SlotText(reply.szText), 1);
  return 0;
}

int CNorvaneApp::iGetPrinterDateTime(char* szDate, char* szTime) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szDate) || !check.bPresent(2, szTime)) return 1;
  char szClock[kDateTimeSize];
  if (int iResult = iObterHoraRelogio(szClock)) return iResult;
  // The clock text is always 14 characters: DDMMYYYY then HHMMSS.
  std::string_view clock(szClock);
  COutputText(szDate, kDateSize)
      .Cut(Piece(clock, 4, 4), 4)
      .Cut(Piece(clock, 2, 2), 2)
      .Cut(Piece(clock, 0, 2), 2);
  COutputText(szTime, kTimeSize).Cut(Piece(clock, kDateWidth, kTimeWidth), kTimeWidth);
  return 0;
}

}  // namespace norvane
