// The steps shared by the QRT/ECF operations: checks, fields, one recorded run, outputs, and
// the closing message and lists of the two closes.
#include "qrt/qrt_operation_pattern.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <string_view>

#include "frame/library_log.h"
#include "frame/text_routines.h"
#include "operations/ticket_support.h"
#include "qrt/qrt_text.h"

namespace norvane::qrt {

// ---- Checks ----

bool COperationChecks::bPresent(int iArgNumber, const char* szArg) {
  if (m_bFailed) return false;
  // The first failure latches: later checks return false before they reach m_check, so the
  // recorded error stays that of the first bad argument.
  if (!m_check.bCheck(iArgNumber, szArg, kCheckNotNull)) m_bFailed = true;
  return !m_bFailed;
}

bool COperationChecks::bRefuse(int iArgNumber) {
  m_bFailed = true;
  iRefuseArgument(m_app, iArgNumber);
  return false;
}

bool COperationChecks::bFits(int iArgNumber, const char* szArg, size_t nMax) {
  if (m_bFailed) return false;
  // The scan stops one byte past the limit, which is enough to tell: with nMax 9, a 10-character
  // text gives 10 and is refused, a 9-character one passes. A null passes here, since presence is
  // bPresent's concern.
  if (szArg != nullptr && strnlen(szArg, nMax + 1) > nMax) return bRefuse(iArgNumber);
  return true;
}

bool COperationChecks::bCountFits(int iArgNumber, int64_t llCount, size_t nMax) {
  if (m_bFailed) return false;
  // The limit is cast to signed so that a negative count compares as below it and passes; compared
  // as unsigned, -1 would look enormous.
  if (llCount > static_cast<int64_t>(nMax)) return bRefuse(iArgNumber);
  return true;
}

// ---- Fields ----

CRequestFields& CRequestFields::Number(int64_t llValue) {
  // m_iCount indexes both the field array and the digit buffers, so this bound protects both; a
  // field past the last slot is dropped.
  if (m_iCount >= stQrtParams::kMaxFields) return *this;
  char* szDigits = m_aszNumber[m_iCount];
  // A negative value leaves the zero-filled buffer untouched, so the field is empty but still
  // takes its place in the payload order.
  if (llValue >= 0) std::snprintf(szDigits, kDigits, "%" PRId64, llValue);
  // The field points into this object's own buffer, so the object has to outlive the run that
  // sends it.
  m_params.aField[m_iCount++].pszText = szDigits;
  return *this;
}

CRequestFields& CRequestFields::Text(const char* szText) {
  if (m_iCount >= stQrtParams::kMaxFields) return *this;
  // Only the pointer is kept, so the caller's text must stay alive until the run ends. A null
  // becomes an empty field, so later fields don't shift.
  m_params.aField[m_iCount++].pszText = szText != nullptr ? szText : "";
  return *this;
}

CRequestFields& CRequestFields::Sized(const char* pData, int32_t iLength) {
  if (m_iCount >= stQrtParams::kMaxFields) return *this;
  m_params.aField[m_iCount++] = {pData != nullptr ? pData : "", pData != nullptr ? iLength : 0};
  return *this;
}

// ---- Run ----

int iRunOperation(CNorvaneApp& app, int32_t iGroup, int32_t iCode, const stQrtParams& params,
                  stQrtHead* pHead, size_t nRecordSize, int32_t iClass) {
  // The head is passed twice, as the start of the record to fill and as the reference read once
  // the command has filled it.
  return iRunOperation(app, iGroup, iCode, params, static_cast<void*>(pHead), nRecordSize, *pHead,
                       iClass);
}

int iRunOperation(CNorvaneApp& app, int32_t iGroup, int32_t iCode, const stQrtParams& params,
                  void* pRecord, size_t nRecordSize, const stQrtHead& head, int32_t iClass) {
  CCommand& command = app.command;
  command.SetGroup(iGroup);
  command.SetCode(iCode);
  command.SetParams(&params);
  command.SetReply(pRecord, nRecordSize);
  int iLinkResult = command.iExecuteQrt(iClass);
  // The fields and the record are the operation's locals.
  command.SetParams(nullptr);
  command.SetReply(nullptr);
  app.SetCommandStatus(iLinkResult, {.wPrinterStatus = head.wPrinterStatus,
                                     .wFiscalStatus = head.wFiscalStatus,
                                     .wReturnCode = head.wReturnCode});
  // Link failures and printer refusals both give 1; iWithLinkResult gets the link's own code back
  // from the status stored just above.
  return iLinkResult != 0 || head.wReturnCode != 0 ? 1 : 0;
}

// ---- Outputs ----

void CopyOutput(const char* pSlot, size_t nSlotSize, char* szOut, size_t nMaxChars) {
  if (szOut == nullptr) return;
  // The slot may lack a terminator, so its size bounds the scan too. szOut needs nMaxChars + 1
  // bytes: 10 for a limit of 9.
  size_t n = strnlen(pSlot, std::min(nSlotSize, nMaxChars));
  std::memcpy(szOut, pSlot, n);
  szOut[n] = '\0';
}

// ---- Closing ----

void PrepareClosingMessage(CNorvaneApp& app, const char* pMessage, int32_t iLength,
                           stClosingMessage& message) {
  message = stClosingMessage{};
  size_t nChosen = 0;
  // A positive length with a null pointer falls through to the pending message.
  if (iLength > 0 && pMessage != nullptr) {
    nChosen = std::min(static_cast<size_t>(iLength), kClosingMessageMax);
    std::memcpy(message.acText, pMessage, nChosen);
  } else if (app.iPendingMessageLength > 0) {
    size_t nPending = std::min(static_cast<size_t>(app.iPendingMessageLength),
                               sizeof app.szPendingMessage);
    nChosen = std::min(nPending, kClosingMessageMax);
    if (nChosen < nPending) {
      LibraryLogf("Mensagem pendente de %zu bytes: enviados %zu", nPending, nChosen);
    }
    std::memcpy(message.acText, app.szPendingMessage, nChosen);
  }
  // Each collapsed pair shortens the text by one byte: "A", CR, LF, "B" is 4 bytes with 1 pair, so
  // the length becomes 3.
  int iPairs = iCollapseCrLf(message.acText, static_cast<int>(nChosen));
  message.iLength = static_cast<int32_t>(nChosen) - iPairs;
}

namespace {

constexpr size_t kDocumentChars = 9, kField11Chars = 15, kField12Chars = 14;
constexpr size_t kShortListChars = 40, kLongListChars = 260;

// The first list's positions as the sequence numbers the payment table holds for them, each
// followed by "|".
std::string SequenceList(CNorvaneApp& app, std::string_view positions) {
  std::string sList;
  size_t nStart = 0;
  while (nStart < positions.size()) {
    size_t nBar = positions.find('|', nStart);
    // A last entry without a bar runs to the end. For "1|3|", nStart goes 0, 2, 4 and the loop
    // stops, so the closing bar adds no empty entry.
    if (nBar == std::string_view::npos) nBar = positions.size();
    int32_t iSequence = 0;
    if (app.iPtablePositionToSequence(iNumberOf(positions.substr(nStart, nBar - nStart)),
                                      &iSequence) != 0) {
      // A failed lookup still yields an entry, which keeps the list aligned with its positions.
      iSequence = 0;
    }
    sList += std::to_string(iSequence) + "|";
    nStart = nBar + 1;
  }
  return sList;
}

}  // namespace

void FinishClosing(CNorvaneApp& app, const stQrtClosingReply& reply,
                   const stClosingOutputs& outputs) {
  // The pending message is dropped even when the caller's own text was sent in its place.
  if (app.iPendingMessageLength > 0) {
    std::memset(app.szPendingMessage, 0, sizeof app.szPendingMessage);
    app.iPendingMessageLength = 0;
  }
  CopyOutput(reply.szField10, outputs.szDocument, kDocumentChars);
  CopyOutput(reply.szField11, outputs.szField11, kField11Chars);
  CopyOutput(reply.szField12, outputs.szField12, kField12Chars);
  CopyOutput(reply.szList1, outputs.szList1, kShortListChars);
  CopyOutput(reply.szList2, outputs.szList2, kShortListChars);
  CopyOutput(reply.szList3, outputs.szList3, kLongListChars);
  CopyOutput(reply.szList4, outputs.szList4, kShortListChars);
  if (app.stSettings_.bTrocaTabelaPgto == 1 && outputs.szList1 != nullptr) {
    // Built from the reply's slot, not from the output, which was already cut to 40 characters.
    // Sequence numbers can have more digits than positions, so the result is cut again.
    std::string sList = SequenceList(app, SlotText(reply.szList1));
    CopyOutput(sList.c_str(), sList.size() + 1, outputs.szList1, kShortListChars);
  }
}

}  // namespace norvane::qrt
