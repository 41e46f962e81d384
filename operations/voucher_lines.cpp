// The lines printed inside a non-fiscal document (group 2 cases 2, 18 and 11): single lines,
// blocks of fifteen, long texts cut into lines, the bar-code line and raw bar codes, with the
// rule that breaks long runs of blank lines on older firmware.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "frame/markup.h"
#include "frame/text_routines.h"
#include "link/link_api.h"
#include "link/serial_link.h"
#include "operations/ticket_support.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr int kBlankRuleBelowBuild = 298;
constexpr int32_t kBlankRunLimit = 20;
constexpr size_t kLineWidth = 150;
constexpr size_t kBlockLineWidth = 56;
constexpr int kBlockLines = 15;
constexpr int kBlockFromBuild = 269;
constexpr int kBlockWithLastLineFromBuild = 244;
constexpr size_t kLongTextMax = kMarkupWorkSize - 1;
constexpr size_t kBarcodeCommandSize = 100;

using BlockSlots = char[kBlockLines][kBlockLineWidth + 1];

void PutSlot(char* szSlot, size_t nSize, std::string_view text) {
  std::memset(szSlot, 0, nSize);
  std::memcpy(szSlot, text.data(), std::min(text.size(), nSize - 1));
}

int iPrintBlock(CNorvaneApp& app, const BlockSlots& slots) {
  const char* aszLines[kBlockLines];
  for (int i = 0; i < kBlockLines; ++i) aszLines[i] = slots[i];
  return app.iImprimir15Linhas(aszLines, 1);
}

bool bBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

void CNorvaneApp::vLimitBlankLines(char* szLine) {
  iKnowFirmwareBuild(*this);
  if (iFirmwareBuild >= kBlankRuleBelowBuild || szLine[0] == '\0') return;
  if (!bIsAllBlank(szLine, static_cast<int>(std::strlen(szLine)))) {
    iBlankLineRun = 0;
    return;
  }
  // A printer below build 298 stops feeding after a long run of blank lines.
  if (++iBlankLineRun >= kBlankRunLimit) {
    std::strcpy(szLine, ".");
    iBlankLineRun = 0;
  }
}

int CNorvaneApp::iImprimirLinha(const char* szLine, int bConverted) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteImprimirLinha(*this, szLine, bConverted);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szLine)) return 1;
  char szOut[kLineWidth + 1] = "";
  if (bConverted) {
    PutSlot(szOut, sizeof szOut, std::string_view(szLine, strnlen(szLine, kLineWidth)));
  } else {
    CopyToPrinterPage(*this, szLine, szOut, sizeof szOut);
  }
  vLimitBlankLines(szOut);
  iApplyTextTags(szOut, sizeof szOut, 0);
  stReply reply{};
  return iRunJudged(*this, 2, 2, SelectorAndTexts(0, {szOut, ""}), reply,
                    eResultPolicy::kBusyPassedOn);
}

int CNorvaneApp::iImprimir15Linhas(const char* const (&aszLines)[15], int bConverted) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteImprimir15Linhas(*this, aszLines, bConverted);
  CArgumentCheck check(*this);
  for (const char* szLine : aszLines) {
    if (!check.bPresent(1, szLine)) return 1;
  }
  BlockSlots slots = {};
  for (int i = 0; i < kBlockLines; ++i) {
    PutSlot(slots[i], sizeof slots[i],
            std::string_view(aszLines[i], strnlen(aszLines[i], kBlockLineWidth)));
  }
  if (iKnowFirmwareBuild(*this) == 1) return 1;
  const bool bLastFilled = slots[kBlockLines - 1][0] != '\0';
  if (iFirmwareBuild >= kBlockFromBuild ||
      (iFirmwareBuild >= kBlockWithLastLineFromBuild && bLastFilled)) {
    stTextParams params;
    for (int i = 0; i < kBlockLines; ++i) {
      if (!bConverted) codePage.iConvert(slots[i]);
      iApplyTextTags(slots[i], sizeof slots[i], 0);
    }
    for (int i = 0; i < kBlockLines; ++i) {
      vLimitBlankLines(slots[i]);
      params.apszText[i] = slots[i];
    }
    stReply reply{};
    return iRunJudged(*this, 2, 18, params, reply, eResultPolicy::kBusyPassedOn);
  }
  // Older firmware takes a block only with its fifteenth line filled: the lines go one by
  // one, up to the last one that holds text.
  int iLast = kBlockLines - 1;
  while (iLast >= 0 && slots[iLast][0] == '\0') --iLast;
  for (int i = 0; i <= iLast; ++i) {
    if (int iResult = iImprimirLinha(slots[i], bConverted)) return iResult;
  }
  return 0;
}

int CNorvaneApp::iImprimirLinhaEX(const char* szText) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteImprimirLinha(*this, szText, 0);
  if (szText == nullptr) return iImprimirLinha("", 1);
  // Printing part of a text would pass off a cut document as whole.
  if (std::strlen(szText) > kLongTextMax) return iRefuseArgument(*this, 1);
  std::vector<char> work(kMarkupWorkSize, '\0');
  CopyToPrinterPage(*this, szText, work.data(), work.size());
  const size_t nLength = static_cast<size_t>(iApplyTextTags(work.data(), work.size(), 0));

  BlockSlots slots = {};
  int iGathered = 0;
  std::string sCurrent;
  const auto iEndLine = [&]() {
    PutSlot(slots[iGathered], sizeof slots[iGathered], sCurrent);
    sCurrent.clear();
    if (++iGathered < kBlockLines) return 0;
    const int iResult = iPrintBlock(*this, slots);
    std::memset(slots, 0, sizeof slots);
    iGathered = 0;
    return iResult;
  };
  const char* p = work.data();
  const char* pEnd = p + nLength;
  while (p < pEnd) {
    if (bBreak(*p)) {
      if (p + 1 < pEnd && bBreak(p[1])) ++p;  // two break characters in a row are one break
      ++p;
      if (int iResult = iEndLine()) return iResult;
      continue;
    }
    sCurrent.push_back(*p++);
    if (sCurrent.size() == kBlockLineWidth) {
      // A break right after a full line is that line's own.
      if (p < pEnd && bBreak(*p)) {
        if (p + 1 < pEnd && bBreak(p[1])) ++p;
        ++p;
      }
      if (int iResult = iEndLine()) return iResult;
    }
  }
  if (!sCurrent.empty()) PutSlot(slots[iGathered++], sizeof slots[0], sCurrent);
  if (iGathered > 1) return iPrintBlock(*this, slots);
  if (iGathered == 1 && slots[0][0] != '\0') return iImprimirLinha(slots[0], 1);
  return 0;
}

int CNorvaneApp::iImprimirLinhaCodigoBarras(const char* szLine) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteImprimirLinha(*this, szLine, 1);
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szLine, kCheckNotEmpty)) return 1;
  stReply reply{};
  return iRunJudged(*this, 2, 2, SelectorAndTexts(0, {szLine, ""}), reply,
                    eResultPolicy::kBusyPassedOn);
}

int CNorvaneApp::iImprimirCodigoBarras(const uint8_t* pbData, int iCount) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteImprimirBytes(*this, pbData, iCount);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, pbData)) return 1;
  if (iCount < 0 || iCount > CSerialLink::kFieldTotalMax) return iRefuseArgument(*this, 2);
  stRawBytesParams params;
  params.pbData = pbData;
  params.iCount = iCount;
  stReply reply{};
  return iRunJudged(*this, 2, 11, params, reply, eResultPolicy::kBusyPassedOn);
}

int CNorvaneApp::iImprimirCodigoBarrasCall(int iSymbology, int iParam1, int iParam2,
                                           int iPosition, int iFont, const char* szData) {
  // One byte more than the command may take: a command that fills it would have been cut,
  // and a cut bar code prints another, valid-looking code.
  char acCommand[kBarcodeCommandSize + 1] = {};
  const int iLength = iBuildBarcodeCommand(iSymbology, iParam1, iParam2, iPosition, iFont, szData,
                                           acCommand, sizeof acCommand, nullptr, 0);
  if (iLength == 0) return iImprimirLinhaCodigoBarras(acCommand);
  if (static_cast<size_t>(iLength) > kBarcodeCommandSize) return iRefuseArgument(*this, 6);
  return iImprimirCodigoBarras(reinterpret_cast<const uint8_t*>(acCommand), iLength);
}

}  // namespace norvane
