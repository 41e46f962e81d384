// The queries the fiscal ticket leans on besides the counters and the state: the last
// document's information (6/26), the gross sale of newer firmware (6/32) whose third field is
// the open ticket's subtotal, and the printer's rounding flags (6/39), kept once answered.
#include "link/link_api.h"
#include "operations/operation_support.h"
#include "operations/ticket_sizes.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr uint16_t kInvalidCommand = 0x0202;
constexpr size_t kFlagSize = 2;

}  // namespace

int CNorvaneApp::iObterInformacaoUltimoDocumento(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterInformacaoUltimoDocumento(*this, szOut);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stLastDocumentReply reply{};
  int iResult = iRunJudged(*this, 6, 26, Selector(0), reply, eResultPolicy::kBusyPassedOn);
  if (iResult != 0) return iResult;
  COutputText(szOut, kLastDocumentSize)
      .Number(iSlotNumber(reply.szKind), 2)
      .Number(iSlotNumber(reply.szDate), 8)
      .Number(iSlotNumber(reply.szTime), 6)
      .Number(llSlotNumber(reply.szAmount), 14);
  return 0;
}

int CNorvaneApp::iObterVendaBrutaNova(char* szFirst, char* szSecond, char* szThird) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteObterVendaBrutaNova(*this, szFirst, szSecond, szThird);
  }
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szFirst)) return 1;
  stGrossSaleReply reply{};
  int iResult = iRunJudged(*this, 6, 32, Selector(1), reply, eResultPolicy::kBusyPassedOn);
  if (iResult != 0) return iResult;
  COutputText(szFirst, kGrossSaleSize).Cut(SlotText(reply.szData1), 14);
  COutputText(szSecond, kGrossSaleSize).Cut(SlotText(reply.szData2), 14);
  COutputText(szThird, kSubtotalSize).Cut(SlotText(reply.szData3), 13);
  return 0;
}

int CNorvaneApp::iObterArredondaTruncaFabricacao(char* szRounds, char* szSecond) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szRounds) || !check.bPresent(2, szSecond)) return 1;
  stRoundingReply reply{};
  int iLink = iRunCommand(*this, 6, 39, Selector(0), reply);
  if (iLink != kLinkOk || reply.words.wReturnCode != 0) {
    if (reply.words.wReturnCode != kInvalidCommand) return 1;
    // A printer without the query neither rounds nor says otherwise.
    COutputText(szRounds, kFlagSize).Add("N");
    COutputText(szSecond, kFlagSize).Add("N");
    stReply words = reply.words;
    words.wReturnCode = 0;
    SetCommandStatus(iLink, words);
    return 0;
  }
  COutputText(szRounds, kFlagSize).Cut(SlotText(reply.szData1), 1);
  COutputText(szSecond, kFlagSize).Cut(SlotText(reply.szData2), 1);
  return 0;
}

int CNorvaneApp::iGetRoundingMode(char* szRounds, char* szSecond) {
  if (!bRoundingRead) {
    char szFirst[kFlagSize] = "";
    char szOther[kFlagSize] = "";
    int iResult = iObterArredondaTruncaFabricacao(szFirst, szOther);
    // Only an answer is kept: after a failure (a busy printer) the next sale asks again.
    if (iResult == 0) {
      bRoundingRead = 1;
      acRoundingFlags[0] = szFirst[0];
      acRoundingFlags[1] = szOther[0];
    }
    COutputText(szRounds, kFlagSize).Add("%.1s", szFirst);
    COutputText(szSecond, kFlagSize).Add("%.1s", szOther);
    return iResult;
  }
  COutputText(szRounds, kFlagSize).Cut(std::string_view(&acRoundingFlags[0], acRoundingFlags[0] ? 1 : 0), 1);
  COutputText(szSecond, kFlagSize).Cut(std::string_view(&acRoundingFlags[1], acRoundingFlags[1] ? 1 : 0), 1);
  return 0;
}

}  // namespace norvane
