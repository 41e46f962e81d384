// The fiscal reports on a printer driven with the QRT/ECF set: the X reading and the
// fiscal-memory reading, whose text arrives in blocks that are joined within the caller's room,
// the Z reduction, the RTD print of a reduction and the reprint from the detail tape.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "operations/ticket_support.h"
#include "qrt/qrt_operation_pattern.h"

namespace norvane {

namespace {

constexpr int32_t kGroupReports = 3;
enum : int32_t {
  kXReading = 1,
  kReduction = 2,
  kMemoryReading = 3,
  kRtdPrint = 4,
  kTapeReprint = 5,
};

// The operation classes the return-code translation reads afterwards.
constexpr int32_t kClassXReading = 14;
constexpr int32_t kClassReduction = 15;
constexpr int32_t kClassMemoryReading = 16;

constexpr uint32_t kMaxMode = 1;
constexpr uint32_t kMaxReductionSelector = 1;
constexpr uint32_t kMaxMemorySelector = 2;
constexpr uint32_t kMaxReprintSelector = 2;
constexpr size_t kReductionChars = 8;

// Far more blocks than the longest reading needs (its text is full after 29), so that a printer
// that never stops announcing blocks still lets the call end.
constexpr int kMaxReadingBlocks = 4096;

// Runs a reading block by block. Mode 0 ends after the first exchange and hands nothing out;
// mode 1 copies the first block's text into szOut and appends every later one, within
// nCapacity bytes. A failure ends the loop with 1 and keeps the text handed out before it.
int iRunReading(CNorvaneApp& app, int32_t iCode, int32_t iClass, uint32_t uMode,
                const qrt::CRequestFields& fields, char* szOut, size_t nCapacity) {
  stQrtParams params = fields.Params();
  params.bFirstRequest = 1;
  auto reply = std::make_unique<stQrtReply>();
  std::optional<COutputText> out;
  size_t nJoined = 0;
  for (int iBlock = 0;; ++iBlock) {
    if (iBlock == kMaxReadingBlocks) {
      LibraryLogf("Leitura interrompida: mais de %d blocos", kMaxReadingBlocks);
      return 1;
    }
    // A block without its text field leaves these as they were: cleared, it adds nothing and
    // ends the loop instead of handing the previous block out again.
    reply->iDataLength = 0;
    reply->abData[0] = 0;
    reply->cMoreBlocks = 0;
    if (qrt::iRunOperation(app, kGroupReports, iCode, params, &reply->head, sizeof *reply,
                           iClass) != 0) {
      return 1;
    }
    if (uMode == 0) return 0;
    const char* pData = reinterpret_cast<const char*>(reply->abData);
    size_t nData = std::min(static_cast<size_t>(std::max(reply->iDataLength, 0)), kQrtDataSize);
    std::string_view text(pData, strnlen(pData, nData));
    nJoined += text.size();
    if (szOut != nullptr) {
      if (!out) out.emplace(szOut, nCapacity);
      out->Cut(text, static_cast<int>(text.size()));
    }
    params.bFirstRequest = 0;
    if (reply->cMoreBlocks != kQrtMoreBlocks) break;
  }
  if (out && out->bCut()) {
    LibraryLogf("Leitura de %zu bytes cortada em %zu", nJoined, out->Length());
    return 1;
  }
  return 0;
}

}  // namespace

int CNorvaneApp::iQrtLeituraX(uint32_t uMode, char* szOut) {
  return iQrtLeituraX(uMode, szOut, kQrtReadingTextSize);
}

int CNorvaneApp::iQrtLeituraX(uint32_t uMode, char* szOut, size_t nCapacity) {
  if (!qrt::bWithin(uMode, kMaxMode)) return 1;
  qrt::CRequestFields fields;
  fields.Number(uMode);
  return iRunReading(*this, kXReading, kClassXReading, uMode, fields, szOut, nCapacity);
}

int CNorvaneApp::iQrtReducaoZ(const char* szDate, const char* szTime, uint32_t uSelector,
                              char* szOut) {
  qrt::COperationChecks check(*this);
  if (!check.bPresent(1, szDate) || !check.bPresent(2, szTime)) return 1;
  if (!qrt::bWithin(uSelector, kMaxReductionSelector)) return 1;
  qrt::CRequestFields fields;
  fields.Text(szDate).Text(szTime).Number(uSelector);
  stQrtReductionReply reply{};
  if (qrt::iRunOperation(*this, kGroupReports, kReduction, fields, reply, kClassReduction) != 0) {
    return 1;
  }
  qrt::CopyOutput(reply.szField10, szOut, kReductionChars);
  return 0;
}

int CNorvaneApp::iQrtLeituraMF(uint32_t uMode, uint32_t uSelector2, uint32_t uSelector3,
                               const char* szStart, const char* szEnd, char* szOut) {
  return iQrtLeituraMF(uMode, uSelector2, uSelector3, szStart, szEnd, szOut,
                       kQrtReadingTextSize);
}

int CNorvaneApp::iQrtLeituraMF(uint32_t uMode, uint32_t uSelector2, uint32_t uSelector3,
                               const char* szStart, const char* szEnd, char* szOut,
                               size_t nCapacity) {
  qrt::COperationChecks check(*this);
  if (!check.bPresent(4, szStart) || !check.bPresent(5, szEnd)) return 1;
  if (!qrt::bWithin(uMode, kMaxMode) || !qrt::bWithin(uSelector2, kMaxMemorySelector) ||
      !qrt::bWithin(uSelector3, kMaxMemorySelector)) {
    return 1;
  }
  qrt::CRequestFields fields;
  fields.Number(uMode).Number(uSelector2).Number(uSelector3).Text(szStart).Text(szEnd);
  return iRunReading(*this, kMemoryReading, kClassMemoryReading, uMode, fields, szOut,
                     nCapacity);
}

int CNorvaneApp::iQrtImprimeRTDRZ(const char* szText) {
  // Nothing to print is no command.
  if (szText == nullptr) return iRefuseArgument(*this, 1);
  qrt::CRequestFields fields;
  fields.Text(szText);
  stQrtHead head{};
  return qrt::iRunOperation(*this, kGroupReports, kRtdPrint, fields, head);
}

int CNorvaneApp::iQrtReimprimirMFD(uint32_t uSelector, const char* szFirst,
                                   const char* szSecond) {
  qrt::COperationChecks check(*this);
  if (!check.bPresent(2, szFirst) || !check.bPresent(3, szSecond)) return 1;
  if (!qrt::bWithin(uSelector, kMaxReprintSelector)) return 1;
  qrt::CRequestFields fields;
  fields.Number(uSelector).Text(szFirst).Text(szSecond);
  stQrtHead head{};
  return qrt::iRunOperation(*this, kGroupReports, kTapeReprint, fields, head);
}

}  // namespace norvane
