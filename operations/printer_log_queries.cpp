// Queries of the printer's day and logs: the data of the fiscal day (6/3), the characters per
// line (6/25), the operator (6/17), the command log the event log keeps (6/37), one block of
// the printer log (6/30) and whether the printer speaks the newer memory dump (6/38).
#include <cstring>
#include <string_view>

#include "link/link_api.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr int kNumberWidth = 3;
constexpr int kDayCounterWidth = 6;
constexpr int kOperatorWidth = 20;
constexpr int kCommandLogWidth = static_cast<int>(kCommandLogSize) - 1;
constexpr int kCommandLogLengthWidth = 3;
constexpr int32_t kFirstNewDumpBuild = 297;
constexpr int kCapacityWidth = 4;
constexpr size_t kDumpAnswerSize = 12;  // any 32-bit number

}  // namespace

int CNorvaneApp::iObterDadosJornada(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterDadosJornada(*this, szOut);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stDayDataReply reply{};
  if (int iResult = iRunJudged(*this, 6, 3, Selector(0), reply, eResultPolicy::kFailureIsOne)) {
    return iResult;
  }
  COutputText out(szOut, kDayDataSize);
  out.Right(SlotText(reply.szOpeningDate), 8)
      .Right(SlotText(reply.szOpeningTime), 6)
      .Right(SlotText(reply.szData3), 8)
      .Right(SlotText(reply.aszData4to10[0]), 6);
  // Data fields 5 to 10 as numbers.
  for (int i = 1; i < 7; ++i) out.Number(iSlotNumber(reply.aszData4to10[i]), kDayCounterWidth);
  for (uint8_t bFlag : reply.abFlag11to13) out.Add("%c", bFlag != 0 ? '1' : '0');
  return 0;
}

int CNorvaneApp::iObterCaracteresLinha(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterCaracteresLinha(*this, szOut);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stTextReply reply{};
  if (int iResult = iRunJudged(*this, 6, 25, Selector(0), reply, eResultPolicy::kFailureIsOne)) {
    return iResult;
  }
  COutputText(szOut, kCharsPerLineSize).Number(iSlotNumber(reply.szText), kNumberWidth);
  return 0;
}

int CNorvaneApp::iObterOperador(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterOperador(*this, szOut);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stTextReply reply{};
  if (int iResult = iRunJudged(*this, 6, 17, Selector(0), reply, eResultPolicy::kFailureIsOne)) {
    return iResult;
  }
  // Translated whole, then cut: the code pages map byte to byte.
  char szTranslated[sizeof reply.szText];
  CopyFromPrinterPage(*this, SlotText(reply.szText), szTranslated, sizeof szTranslated);
  COutputText(szOut, kOperatorSize).Cut(szTranslated, kOperatorWidth);
  return 0;
}

int CNorvaneApp::iObterLogComandos(char* szLog, char* szSize) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterLogComandos(*this, szLog, szSize);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szLog)) return 1;
  stCommandLogReply reply{};
  if (int iResult = iRunJudged(*this, 6, 37, Selector(0), reply, eResultPolicy::kFailureIsOne)) {
    return iResult;
  }
  COutputText(szLog, kCommandLogSize).Cut(SlotText(reply.szLog), kCommandLogWidth);
  COutputText(szSize, kCommandLogLengthSize).Cut(SlotText(reply.szLength), kCommandLogLengthWidth);
  return 0;
}

int CNorvaneApp::iObterBlocoLog(char* pBlock, int32_t iSelector, int* piMore) {
  // The first block is asked with 0001, the next ones with 0000.
  stLogBlockReply reply{};
  int iResult = iRunJudged(*this, 6, 30, Selector(iSelector == 0 ? 1 : 0), reply,
                           eResultPolicy::kFailureIsOne);
  if (iResult != 0) return iResult;
  if (pBlock != nullptr) std::memcpy(pBlock, reply.szBlock, kLogBlockSize);
  PutState(piMore, reply.cMore == 'S' ? 1 : 0);
  return 0;
}

int CNorvaneApp::iQueryDumpSupport(char* szOut, const char* szCapacity) {
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szCapacity, kCheckNotEmpty)) return 1;
  stTextReply reply{};
  int iLink = iRunCommand(*this, 6, 38, SelectorAndTexts(0, {szCapacity}), reply);
  // A printer that refuses the command leaves the field empty: an answer of 0.
  if (iLink != kLinkOk) return 1;
  COutputText(szOut, kDumpAnswerSize).Add("%1.1d", iSlotNumber(reply.szText));
  return 0;
}

int CNorvaneApp::iHasNewDumpSupport(int* piSupported) {
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  if (iFirmwareBuild < kFirstNewDumpBuild) {
    cNewDumpSupport.Store("F");
    PutState(piSupported, 0);
    return 0;
  }
  if (!cNewDumpSupport.bRead()) {
    char szCapacity[kCapacityWidth + 1];
    COutputText(szCapacity, sizeof szCapacity).Number(iFiscalMemoryCapacity, kCapacityWidth);
    char szAnswer[kDumpAnswerSize] = "";
    if (iQueryDumpSupport(szAnswer, szCapacity) != 0) return 1;
    cNewDumpSupport.Store(iNumberOf(szAnswer) > 0 ? "T" : "F");
  }
  PutState(piSupported, cNewDumpSupport.Text()[0] == 'T' ? 1 : 0);
  return 0;
}

}  // namespace norvane
