// The steps every QRT/ECF operation of the application object takes, so that each one reads
// as its table row: the presence checks and the refusals of texts too long for their fields
// (recorded), the range checks (not recorded), the fields as the builder takes them, one run of
// the command with its operation class recorded and judged, and the outputs copied within
// their documented sizes. The closing steps that the ticket close and the voucher close share
// live here too.
//
//   qrt::COperationChecks check(*this);
//   if (!check.bPresent(4, szDescription)) return 1;
//   if (!qrt::bWithin(uForm, 99) || !qrt::bAmountWithin(llAmount)) return 1;
//   qrt::CRequestFields fields;
//   fields.Number(uForm).Number(llAmount).Text(szDescription);
//   stQrtAmountReply reply{};
//   if (qrt::iRunOperation(*this, 1, 4, fields, reply) != 0) return 1;
//   qrt::CopyOutput(reply.szField10, szOut, 13);
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/norvane_app.h"
#include "operations/operation_support.h"
#include "qrt/qrt_records.h"

namespace norvane::qrt {

inline constexpr int64_t kMaxAmount = 9999999999999;
// The closing message's field: 1024 bytes and a terminator.
inline constexpr size_t kClosingMessageMax = 1024;

// The operation classes passed to CCommand::iExecuteQrt.
inline constexpr int32_t kClassPlain = 0;
inline constexpr int32_t kClassDocumentOpen = 10;  // managerial report and non-fiscal voucher

// The argument checks that record their failure: the first failing one records its parameter
// error with four zeros (SetStatusAll) and every later one fails without recording.
class COperationChecks {
 public:
  explicit COperationChecks(CNorvaneApp& app) : m_app(app), m_check(app) {}
  // A text that must be given (an empty one passes), reported under iArgNumber (class 1).
  bool bPresent(int iArgNumber, const char* szArg);
  // A text of at most nMax characters: a longer one is refused (class 7).
  bool bFits(int iArgNumber, const char* szArg, size_t nMax);
  // A text given with its byte count, at most nMax bytes: a longer one is refused (class 7).
  bool bCountFits(int iArgNumber, int64_t llCount, size_t nMax);

 private:
  bool bRefuse(int iArgNumber);

  CNorvaneApp& m_app;
  CArgumentCheck m_check;
  bool m_bFailed = false;
};

// Range checks leave the status record as it was.
inline bool bWithin(uint32_t uValue, uint32_t uBound) { return uValue <= uBound; }
inline bool bAmountWithin(int64_t llAmount) { return llAmount >= 0 && llAmount <= kMaxAmount; }

// The fields of one command in payload order: numbers as decimal digits without leading zeros
// (empty below 0), texts as given, and the fields sent with their byte count.
class CRequestFields {
 public:
  CRequestFields() = default;
  CRequestFields(const CRequestFields&) = delete;
  CRequestFields& operator=(const CRequestFields&) = delete;

  CRequestFields& Number(int64_t llValue);
  CRequestFields& Text(const char* szText);
  CRequestFields& Sized(const char* pData, int32_t iLength);
  const stQrtParams& Params() const { return m_params; }

 private:
  static constexpr size_t kDigits = 21;
  stQrtParams m_params;
  char m_aszNumber[stQrtParams::kMaxFields][kDigits] = {};
  int m_iCount = 0;
};

// Runs the command once with the operation class on the application's command object, records
// its outcome (SetCommandStatus: the link result and the head's three classic words) and judges
// it: 0 when the link result and the return code are 0, else 1. The command object keeps
// neither the fields nor the record afterwards.
int iRunOperation(CNorvaneApp& app, int32_t iGroup, int32_t iCode, const stQrtParams& params,
                  stQrtHead* pHead, size_t nRecordSize, int32_t iClass);
// The same for a record whose head does not begin it (the raw command line's).
int iRunOperation(CNorvaneApp& app, int32_t iGroup, int32_t iCode, const stQrtParams& params,
                  void* pRecord, size_t nRecordSize, const stQrtHead& head, int32_t iClass);
template <class R>
int iRunOperation(CNorvaneApp& app, int32_t iGroup, int32_t iCode, const CRequestFields& fields,
                  R& reply, int32_t iClass = kClassPlain) {
  return iRunOperation(app, iGroup, iCode, fields.Params(), &reply.head, sizeof(R), iClass);
}
// A command whose reply is the head alone.
inline int iRunOperation(CNorvaneApp& app, int32_t iGroup, int32_t iCode,
                         const CRequestFields& fields, stQrtHead& head,
                         int32_t iClass = kClassPlain) {
  return iRunOperation(app, iGroup, iCode, fields.Params(), &head, sizeof head, iClass);
}

// The result of the operations that answer the link result itself: a failure of the link
// (recorded by the run) is returned as its code, 2 to 29; iResult otherwise.
inline int iWithLinkResult(const CNorvaneApp& app, int iResult) {
  int32_t iLinkResult = app.LastStatus().iLinkResult;
  return iResult != 0 && iLinkResult != 0 ? iLinkResult : iResult;
}

// An output: at most nMaxChars characters of the slot and the terminator; a null output is
// skipped.
void CopyOutput(const char* pSlot, size_t nSlotSize, char* szOut, size_t nMaxChars);
template <size_t N>
void CopyOutput(const char (&acSlot)[N], char* szOut, size_t nMaxChars) {
  CopyOutput(acSlot, N, szOut, nMaxChars);
}

// ---- The close of the fiscal ticket (1/5) and of the non-fiscal voucher (2/10) ----

// The message sent: the caller's first iLength bytes when iLength is above 0 (the caller's
// checks keep it to 1024), else the pending message (its first 1024 bytes, the cut logged),
// else nothing; every CR LF and LF CR pair made one LF and the count reduced with it.
struct stClosingMessage {
  char acText[kClosingMessageMax + 1] = {};
  int32_t iLength = 0;
};
void PrepareClosingMessage(CNorvaneApp& app, const char* pMessage, int32_t iLength,
                           stClosingMessage& message);

// The outputs of a close in order: the three slots, then the four lists.
struct stClosingOutputs {
  char* szDocument = nullptr;  // field 10 (9 characters)
  char* szField11 = nullptr;   // 15
  char* szField12 = nullptr;   // 14
  char* szList1 = nullptr;     // 40: payment numbers
  char* szList2 = nullptr;     // 40
  char* szList3 = nullptr;     // 260
  char* szList4 = nullptr;     // 40
};
// After a successful close: the pending message cleared, the outputs handed out, and the first
// list's positions in the payment table turned into sequence numbers when TrocaTabelaPgto is 1
// (0 for a position the table does not hold).
void FinishClosing(CNorvaneApp& app, const stQrtClosingReply& reply,
                   const stClosingOutputs& outputs);

}  // namespace norvane::qrt
