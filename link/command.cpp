/*
 * Runs one classic printer command at a time and repeats it while the printer answers that the
 * frame was invalid. The setters store the group, case, parameters and reply record, and iExecute
 * hands them to iRun, which picks the group's executor and then judges the words read into the
 * record. Two optional caller-owned flags steer iRun: one makes it send an extra command pair
 * after each run, the other is cleared once the slip station is free. The reply cache stands apart
 * from this path: callers store into it and ask it themselves.
 */
#include "link/command.h"

#include <cstring>

#include "link/link_api.h"
#include "platform/env.h"

namespace norvane {

// With width 5, "0001250" loses two zeros and passes as "01250", while "123456" stops at its first
// digit and fails. The caller's view is shortened in place, even when the result is false.
bool bFitAmount(std::string_view& amount, size_t nWidth) {
  while (amount.size() > nWidth && (amount.front() == '0' || amount.front() == ' ')) {
    amount.remove_prefix(1);
  }
  return amount.size() <= nWidth;
}

namespace {

// The words of a record the last run read a reply into; the record may be unaligned.
stReply WordsOf(const stReplyArea& reply) {
  // Callers test bWordsRead first, because the copy takes sizeof(stReply) bytes whatever the
  // record's size.
  stReply words;
  std::memcpy(&words, reply.pRecord, sizeof words);
  return words;
}

}  // namespace

// ---- Command object and dispatcher ----

int CCommand::SetGroup(int32_t iGroup) {
  m_iGroup = iGroup;
  return 0;
}

int CCommand::SetCode(int32_t iCode) {
  m_iCode = iCode;
  return 0;
}

int CCommand::SetReply(void* pRecord, size_t nSize) {
  // Only the pointer is kept, so the record must outlive every iExecute that uses it.
  m_pReply = pRecord;
  m_nReplySize = pRecord != nullptr ? nSize : 0;
  return 0;
}

int CCommand::iExecute() { return iRun(m_iGroup, m_iCode, m_params, m_pReply, m_nReplySize); }

int CCommand::iRunExecutor(int32_t iGroup, int32_t iCode, const stParamRef& params,
                           stReplyArea& reply) {
  switch (iGroup) {
    case 1: return iExecFiscal(iCode, params, reply);
    case 2:
    case 4: return iExecNaoFiscal(iCode, params, reply);
    case 3: return iExecRelatorio(iCode, params, reply);
    case 6: return iExecObter(iCode, params, reply);
    case 7: return iExecConfig(iCode, params, reply);
    case 9: return iExecReset(iCode, params, reply);
    case 10: return iExecCheque(iCode, params, reply);
    case 11: return iExecDisplay(iCode, params, reply);
    case 12: return iExecScanner(iCode, params, reply);
    case 13: return iExecPapel(iCode, params, reply);
    default: return 1;
  }
}

int CCommand::iRun(int32_t iGroup, int32_t iCode, const stParamRef& params, void* pRecord,
                   size_t nSize) {
  stReplyArea reply{pRecord, nSize, false};
  bool bPairCommand = iGroup == kPairGroup && iCode == kPairCase;
  int iResult = 1;
  for (int iRuns = 1;; ++iRuns) {
    // Cleared before each run, so that a repeat that fails on the link is not judged by the words
    // of the run before.
    reply.bWordsRead = false;
    iResult = iRunExecutor(iGroup, iCode, params, reply);
    // The pair itself comes back through iRun, so without the bPairCommand test it would call
    // itself without end.
    if (m_pbHookFlag != nullptr && *m_pbHookFlag != 0 && !bPairCommand) SendPostCommandPair();
    // Only a reply this run actually read is judged: after a link failure the record holds
    // whatever it held before.
    if (iRuns >= kMaxRuns || !reply.bWordsRead) break;
    if (WordsOf(reply).wReturnCode != kReturnInvalidFrame) break;
  }
  if (m_pbSlipBusy != nullptr && *m_pbSlipBusy != 0 && reply.bWordsRead &&
      (WordsOf(reply).wPrinterStatus & kSlipBusyBits) == 0) {
    *m_pbSlipBusy = 0;
  }
  // Repeats count as one run, but each command of the pair counts too. The pair finishes before
  // this point, so the outer command's result is the one that stays.
  ++m_dwRuns;
  m_iLastLinkResult = iResult;
  return iResult;
}

void CCommand::SendPostCommandPair() {
  // Each command of the pair goes through the dispatcher too; nothing of their replies is used.
  stReply pairReply{};
  stTextParams first;
  first.iSelector = 3;  // extension word 0002
  first.apszText[0] = "";
  iRun(kPairGroup, kPairCase, stParamRef(&first), &pairReply, sizeof pairReply);
  stTextParams second;
  second.iSelector = 1;  // extension word 0000
  second.apszText[0] = "0";
  iRun(kPairGroup, kPairCase, stParamRef(&second), &pairReply, sizeof pairReply);
}

// ---- Reply cache ----

CReplyCache::stEntry* CReplyCache::Entry(int32_t iCase, uint8_t*& pCopy, size_t& nCopySize) {
  switch (iCase) {
    case 2:
      pCopy = reinterpret_cast<uint8_t*>(&m_userReply);
      nCopySize = sizeof m_userReply;
      return &m_user;
    case 6:
      pCopy = reinterpret_cast<uint8_t*>(&m_printerReply);
      nCopySize = sizeof m_printerReply;
      return &m_printer;
    case 16:
      pCopy = reinterpret_cast<uint8_t*>(&m_countersReply);
      nCopySize = sizeof m_countersReply;
      return &m_counters;
    default:
      return nullptr;
  }
}

int CReplyCache::iGet(int32_t iCase, void* pRecord, size_t nSize) {
  int64_t llNowMs = Env()->MonotonicMs();
  if (iLinkCheckLine() != kLinkOk) return 1;
  uint8_t* pCopy = nullptr;
  size_t nCopySize = 0;
  stEntry* pEntry = Entry(iCase, pCopy, nCopySize);
  if (pEntry == nullptr || !pEntry->bValid || pRecord == nullptr || nSize != nCopySize) return 1;
  if (pEntry->dwPortSession != PrinterLink().PortSession()) return 1;
  int64_t llAgeMs = llNowMs - pEntry->llStoredMs;
  // An age of 9999 ms is served and 10000 is not; a negative age counts as expired.
  if (llAgeMs < 0 || llAgeMs >= kLifetimeMs) return 1;
  std::memcpy(pRecord, pCopy, nCopySize);
  return 0;
}

void CReplyCache::Store(int32_t iCase, const void* pRecord, size_t nSize) {
  uint8_t* pCopy = nullptr;
  size_t nCopySize = 0;
  stEntry* pEntry = Entry(iCase, pCopy, nCopySize);
  if (pEntry == nullptr || pRecord == nullptr || nSize != nCopySize) return;
  std::memcpy(pCopy, pRecord, nCopySize);
  pEntry->bValid = true;
  pEntry->llStoredMs = Env()->MonotonicMs();
  pEntry->dwPortSession = PrinterLink().PortSession();
}

void CReplyCache::Clear() {
  // Resetting the entries is enough: iGet tests bValid before it copies anything.
  m_user = stEntry();
  m_printer = stEntry();
  m_counters = stEntry();
}

// ---- Protocol ----

int iIsQrtProtocol() { return iLinkIsQrtProtocol(); }

int iIsClassicProtocol() { return iIsQrtProtocol() == 0 ? 1 : 0; }

}  // namespace norvane
