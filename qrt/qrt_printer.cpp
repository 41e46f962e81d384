// Group 6 of the QRT/ECF set: drawer, paper cut, interruption of a reading, and the raw command
// line, whose code and fields come from a line of text ("0B|", "1A|99|38|").
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

#include "frame/library_log.h"
#include "frame/text_routines.h"
#include "link/link_api.h"
#include "qrt/qrt_builder.h"
#include "qrt/qrt_command.h"
#include "qrt/qrt_status.h"
#include "qrt/qrt_text.h"

namespace norvane {

namespace {

using qrt::stRow;

constexpr int kTypeText = 8;
// The link takes no more field bytes than this, so a longer line could not go out whole.
constexpr size_t kLineMax = CSerialLink::kFieldTotalMax;
constexpr char kBar = '|';
constexpr char kTab = '\t';
constexpr char kLineFeed = '\n';

bool bComment(const char* szLine) { return szLine[0] == '/' || szLine[0] == ';'; }

// Lays out the line's code, the option 00 and its fields and runs the transaction. Only the
// command written goes out: a code or field the link refuses ends it with nothing sent.
// *pbSent tells whether the transaction ran (not for a comment, a refusal or a line without a bar).
int iSendLine(const char* szSource, bool* pbSent) {
  *pbSent = false;
  size_t nSource = strnlen(szSource, kLineMax + 1);
  if (nSource > kLineMax) return kLinkOverflow;
  char szLine[kLineMax + 1];
  size_t nLine = 0;
  for (size_t i = 0; i < nSource; ++i) {
    if (szSource[i] != kTab && szSource[i] != kLineFeed) szLine[nLine++] = szSource[i];
  }
  szLine[nLine] = 0;
  if (bComment(szLine)) return kLinkOk;
  char* pBar = std::strchr(szLine, kBar);
  if (pBar == nullptr) return kLinkNullData;
  int iBars = 0;
  for (const char* p = pBar; *p != 0; ++p) iBars += *p == kBar ? 1 : 0;

  auto refuse = [](int iCode) {
    LinkResetCommand();
    return iCode;
  };
  LinkResetCommand();
  int iCodeLength = static_cast<int>(pBar - szLine);
  if (iCodeLength == 0) return refuse(kLinkBadHexField);
  int iAdd = iLinkAddField(szLine, iCodeLength, kFieldHex, 0);
  if (iAdd != kLinkOk) return refuse(iAdd);
  iAdd = iLinkAddField("00", 2, kFieldHex, 0);
  if (iAdd != kLinkOk) return refuse(iAdd);
  // One field per further bar; what follows the last bar is not a field.
  char* pCursor = nullptr;
  char* pText = pBar + 1;
  char abField[kLineMax];
  for (int i = 1; i < iBars; ++i) {
    char* pField = pszTokenize(&pCursor, pText, kBar);
    pText = nullptr;
    if (pField == nullptr) break;
    int iLength = iStripNullMarkers(pField, abField, sizeof abField);
    iAdd = iLinkAddField(abField, iLength, kFieldRaw, 1);
    if (iAdd != kLinkOk) return refuse(iAdd);
  }
  *pbSent = true;
  int iResult = iLinkTransact();
  if (iResult != kLinkOk) return iResult;
  return iLinkGetLastError();
}

// The destination text: the five raw words, then field 9's bytes up to a zero, cut to its
// capacity (and logged). The outcome of field 9's read, 0 when the reply has fewer fields.
int iWriteRawText(stQrtRawReply& raw, stReplyArea& reply) {
  if (raw.pszDest == nullptr || raw.nDestSize == 0) return kLinkOk;
  size_t nRoom = raw.nDestSize - 1;
  int iWords = std::snprintf(raw.pszDest, raw.nDestSize, "%d|%d|%d|%d|%d|", raw.head.wReplyType,
                             raw.head.wDetail, raw.head.wThirdWord, raw.head.wFourthWord,
                             raw.head.wStateFlags);
  size_t nUsed = std::min(static_cast<size_t>(iWords > 0 ? iWords : 0), nRoom);
  classic::CReplyReader reader(reply, classic::eResultRule::kLastFieldRead);
  if (reader.Count() < qrt::kFieldBlock) return kLinkOk;
  uint8_t abField[CSerialLink::kBufferSize];
  int iLength = 0;
  int iOutcome = reader.iField(qrt::kFieldBlock, kTypeText, abField, sizeof abField, &iLength);
  size_t nField = iOutcome == kLinkOk ? strnlen(reinterpret_cast<const char*>(abField),
                                                static_cast<size_t>(iLength))
                                      : 0;
  size_t nCopy = std::min(nField, nRoom - nUsed);
  std::memcpy(raw.pszDest + nUsed, abField, nCopy);
  raw.pszDest[nUsed + nCopy] = 0;
  if (nCopy < nField) qrt::LogFieldCut(qrt::kFieldBlock, nField, nCopy);
  return iOutcome;
}

int iRunRawLine(const stRow&, const stParamRef& params, stReplyArea& reply) {
  const stQrtParams* pParams = params.As<stQrtParams>();
  if (pParams == nullptr || pParams->aField[0].pszText == nullptr) return kLinkNullData;
  const char* szLine = pParams->aField[0].pszText;
  int iResult = kLinkOk;
  if (pParams->bFirstRequest == 0) {
    iResult = iLinkReceiveNextBlock();
    if (iResult != kLinkOk) return iResult;
    iResult = iLinkGetLastError();
  } else {
    // A comment or a line without a bar sends nothing and leaves the record as it is.
    bool bSent = false;
    iResult = iSendLine(szLine, &bSent);
    if (!bSent) return iResult;
  }
  if (iResult != kLinkOk || reply.pRecord == nullptr || reply.nSize < sizeof(stQrtRawReply)) {
    return iResult;
  }
  stQrtRawReply raw;
  std::memcpy(&raw, reply.pRecord, sizeof raw);
  uint16_t awWord[5] = {};
  int iHead = qrt::iReadRawWords(awWord);
  raw.head.wReplyType = awWord[0];
  raw.head.wDetail = awWord[1];
  raw.head.wThirdWord = awWord[2];
  raw.head.wFourthWord = awWord[3];
  raw.head.wStateFlags = awWord[4];
  QrtMapHead(raw.head);
  if (iHead == kLinkOk) iResult = iWriteRawText(raw, reply);
  raw.cMoreBlocks = bLinkHasMoreBlocks() ? kQrtMoreBlocks : kQrtLastBlock;
  std::memcpy(reply.pRecord, &raw, sizeof raw);
  return iHead != kLinkOk ? iHead : iResult;
}

constexpr stRow kImpressoraRows[] = {
    {.iCode = 1, .bCode = 0x06},
    {.iCode = 2, .bCode = 0x0B},
    {.iCode = 3, .bCode = 0x19},
    {.iCode = 4, .pfnCase = iRunRawLine},
};

constexpr qrt::stCodeRange kImpressoraRange{1, 4, 1};

}  // namespace

int iQrtExecImpressora(int32_t iCode, const stParamRef& params, stReplyArea& reply) {
  return qrt::iRunGroup(kImpressoraRange, kImpressoraRows, iCode, params, reply);
}

}  // namespace norvane
