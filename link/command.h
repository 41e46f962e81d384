// The command object and the classic dispatcher: an operation sets the group, the case of the
// command within the group, its parameter block and the reply record it wants filled, and runs
// the command; the group's executor lays out the request, runs the transaction and reads the
// reply into the record.
//
//   stTextParams block;                 // selector 1: extension word 0000
//   block.iSelector = 1;
//   stPrinterDataReply reply{};
//   int iResult = command.iExecute(6, 6, &block, &reply);
//   // iResult: 0, a link error or a reply-field error; reply.words.wReturnCode: the printer's
//
// Also here: the ten-second cache of three query replies and the protocol test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "link/classic_params.h"
#include "link/classic_records.h"

namespace norvane {

// A reply record as a builder sees it: where it is, how many bytes it holds, and whether the
// last run read the three words into it from a reply. A record without room for the three
// words is treated as no record.
struct stReplyArea {
  void* pRecord = nullptr;
  size_t nSize = 0;
  bool bWordsRead = false;

  bool bPresent() const { return pRecord != nullptr && nSize >= sizeof(stReply); }
};

// The group executors: each runs the builder of the case and returns its result. Defined with
// the group's case table.
int iExecFiscal(int32_t iCase, const stParamRef& params, stReplyArea& reply);      // group 1
int iExecNaoFiscal(int32_t iCase, const stParamRef& params, stReplyArea& reply);   // 2 and 4
int iExecRelatorio(int32_t iCase, const stParamRef& params, stReplyArea& reply);   // 3
int iExecObter(int32_t iCase, const stParamRef& params, stReplyArea& reply);       // 6
int iExecConfig(int32_t iCase, const stParamRef& params, stReplyArea& reply);      // 7
int iExecReset(int32_t iCase, const stParamRef& params, stReplyArea& reply);       // 9
int iExecCheque(int32_t iCase, const stParamRef& params, stReplyArea& reply);      // 10
int iExecDisplay(int32_t iCase, const stParamRef& params, stReplyArea& reply);     // 11
int iExecScanner(int32_t iCase, const stParamRef& params, stReplyArea& reply);     // 12
int iExecPapel(int32_t iCase, const stParamRef& params, stReplyArea& reply);       // 13

// The check a command line of 13/3 and 13/4 passes before anything is sent: 0 for a line
// ready to send or a comment; else 14 (null, or no separator), 10 (a code, extension word or
// data item of a hexadecimal mode that is not hexadecimal digits) or 9 (too long, too many
// items).
int iCheckCommandLine(int32_t iCase, int32_t iMode, const char* szLine);

// The replies of group 6 cases 2, 6 and 16 (user data, printer data, counters), kept for ten
// seconds of the monotonic clock. An entry is dropped when the port is opened or closed.
class CReplyCache {
 public:
  static constexpr int64_t kLifetimeMs = 10000;

  // 0 with the kept reply copied into the record, or 1: another case or record size, nothing
  // kept, kept ten seconds ago or more, kept before the port was last opened or closed, or the
  // printer line check failing.
  int iGet(int32_t iCase, void* pRecord, size_t nSize);
  // Keeps a copy of the record for a case of the cache; anything else is ignored.
  void Store(int32_t iCase, const void* pRecord, size_t nSize);
  void Clear();

 private:
  struct stEntry {
    bool bValid = false;
    int64_t llStoredMs = 0;
    uint32_t dwPortSession = 0;
  };
  // The entry and the record copy of a case; null for a case the cache does not keep.
  stEntry* Entry(int32_t iCase, uint8_t*& pCopy, size_t& nCopySize);

  stEntry m_user, m_printer, m_counters;
  stUserDataReply m_userReply{};
  stPrinterDataReply m_printerReply{};
  stCountersReply m_countersReply{};
};

class CCommand {
 public:
  // Runs of one command while the printer answers "invalid frame" (0x0201).
  static constexpr int kMaxRuns = 3;
  // Group 6 case 34: the command of the post-command pair, never followed by the pair.
  static constexpr int32_t kPairGroup = 6;
  static constexpr int32_t kPairCase = 34;
  // Printer status bits that keep the slip station busy.
  static constexpr uint16_t kSlipBusyBits = 0x0380;

  CCommand() = default;
  CCommand(const CCommand&) = delete;
  CCommand& operator=(const CCommand&) = delete;

  int SetGroup(int32_t iGroup);
  int SetCode(int32_t iCode);
  template <class T>
  int SetParams(const T* pParams) {
    m_params = stParamRef(pParams);
    return 0;
  }
  int SetParams(std::nullptr_t) {
    m_params = stParamRef();
    return 0;
  }
  // The record and its size; a builder writes nothing beyond nSize bytes.
  int SetReply(void* pRecord, size_t nSize);
  template <class T>
  int SetReply(T* pRecord) {
    return SetReply(static_cast<void*>(pRecord), sizeof(T));
  }
  int SetReply(std::nullptr_t) { return SetReply(static_cast<void*>(nullptr), 0); }
  void SetHookFlag(uint8_t* pbFlag) { m_pbHookFlag = pbFlag; }
  void SetSlipBusyFlag(uint8_t* pbFlag) { m_pbSlipBusy = pbFlag; }

  // Runs the command set in the object: the result of the last run of the group's executor
  // (1 for a group without one, nothing sent).
  int iExecute();
  // Sets the four values and runs the command.
  template <class P, class R>
  int iExecute(int32_t iGroup, int32_t iCode, const P* pParams, R* pReply) {
    SetGroup(iGroup);
    SetCode(iCode);
    SetParams(pParams);
    SetReply(pReply);
    return iExecute();
  }
  template <class R>
  int iExecute(int32_t iGroup, int32_t iCode, std::nullptr_t, R* pReply) {
    return iExecute(iGroup, iCode, static_cast<const stTextParams*>(nullptr), pReply);
  }
  template <class P>
  int iExecute(int32_t iGroup, int32_t iCode, const P* pParams, std::nullptr_t) {
    return iExecute(iGroup, iCode, pParams, static_cast<stReply*>(nullptr));
  }

  int32_t Group() const { return m_iGroup; }
  // Classic commands run so far, and the result of the last one: what a call that records no
  // outcome may still say about why it failed.
  uint32_t RunCount() const { return m_dwRuns; }
  int LastLinkResult() const { return m_iLastLinkResult; }
  int32_t Code() const { return m_iCode; }

  // The newer command set (QRT/ECF; qrt/qrt_dispatch.cpp): keeps iOperand as the operation
  // class when it is 0 or more (-1 keeps the one stored), then runs the command once with the
  // group's QRT/ECF executor: its result, or 1 for a group without one (nothing sent).
  int iExecuteQrt(int32_t iOperand);
  // The operation class of the last QRT/ECF command that set one; 0 after construction.
  int32_t QrtOperand() const { return m_iQrtOperand; }

  // The reply cache of group 6 cases 2, 6 and 16.
  int iGetCachedReply(int32_t iCase, void* pRecord, size_t nSize) {
    return m_cache.iGet(iCase, pRecord, nSize);
  }
  template <class R>
  int iGetCachedReply(int32_t iCase, R* pRecord) {
    return iGetCachedReply(iCase, pRecord, sizeof(R));
  }
  void StoreCachedReply(int32_t iCase, const void* pRecord, size_t nSize) {
    m_cache.Store(iCase, pRecord, nSize);
  }
  template <class R>
  void StoreCachedReply(int32_t iCase, const R* pRecord) {
    StoreCachedReply(iCase, pRecord, sizeof(R));
  }
  void ClearCachedReplies() { m_cache.Clear(); }
  // The pair 6/34 (selector 3 with an empty text, then selector 1 with "0"), each through the
  // dispatcher; nothing of their replies is used.
  void SendPostCommandPair();

 private:
  // The dispatcher on explicit values, so that the post-command pair leaves the command set in
  // the object as it was.
  int iRun(int32_t iGroup, int32_t iCode, const stParamRef& params, void* pRecord, size_t nSize);
  static int iRunExecutor(int32_t iGroup, int32_t iCode, const stParamRef& params,
                          stReplyArea& reply);

  int32_t m_iGroup = 0;
  int32_t m_iCode = 0;
  stParamRef m_params;
  void* m_pReply = nullptr;
  size_t m_nReplySize = 0;
  uint8_t* m_pbHookFlag = nullptr;
  uint8_t* m_pbSlipBusy = nullptr;
  int32_t m_iQrtOperand = 0;
  uint32_t m_dwRuns = 0;
  int m_iLastLinkResult = 0;
  CReplyCache m_cache;
};

// An amount the printer sent, fitted to nWidth characters without changing its value: leading
// zeros (and blanks) beyond the width are dropped. False when its digits still do not fit: the
// reply cannot be read, for an amount is never cut.
bool bFitAmount(std::string_view& amount, size_t nWidth);

// The command set the printer link drives: the classic one (1) unless the link says it speaks
// the newer QRT/ECF set, which only a transport installed by a test can make it say.
int iIsQrtProtocol();
int iIsClassicProtocol();

}  // namespace norvane
