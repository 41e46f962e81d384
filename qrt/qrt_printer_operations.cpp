// The printer functions on a printer driven with the QRT/ECF set: the drawer, the cutter, the
// interruption of a reading, and the raw command line, whose reply text arrives in blocks and
// is handed out in the caller's code page.
#include <cstring>
#include <optional>
#include <string_view>

#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "operations/operation_support.h"
#include "operations/ticket_support.h"
#include "qrt/qrt_operation_pattern.h"
#include "qrt/qrt_text.h"

namespace norvane {

namespace {

constexpr int32_t kGroupPrinter = 6;
enum : int32_t {
  kDrawer = 1,
  kCutter = 2,
  kInterruptReading = 3,
  kRawLine = 4,
};

// The line's field and each block's text area, terminator included.
constexpr size_t kLineMax = 4096;
constexpr size_t kTextAreaSize = kLineMax + 1;
// Far more blocks than a command line's answer holds, so that a printer that never stops
// announcing blocks still lets the call end.
constexpr int kMaxLineBlocks = 4096;

int iRunHeadOnly(CNorvaneApp& app, int32_t iCode) {
  qrt::CRequestFields fields;
  stQrtHead head{};
  return qrt::iRunOperation(app, kGroupPrinter, iCode, fields, head);
}

}  // namespace

int CNorvaneApp::iQrtImpressoraAbrirGaveta() { return iRunHeadOnly(*this, kDrawer); }

int CNorvaneApp::iQrtImpressoraCortarPapel() { return iRunHeadOnly(*this, kCutter); }

int CNorvaneApp::iQrtImpressoraInterrompeLeitura() {
  return iRunHeadOnly(*this, kInterruptReading);
}

int CNorvaneApp::iQrtSendFromFileEX(const char* szLine, char* szReply) {
  return iQrtSendFromFileEX(szLine, szReply, kCommandLineReplyMax);
}

int CNorvaneApp::iQrtSendFromFileEX(const char* szLine, char* szReply, size_t nCapacity) {
  // A longer line could not go out whole.
  if (szLine == nullptr || strnlen(szLine, kLineMax + 1) > kLineMax) {
    return iRefuseArgument(*this, 1);
  }
  char szField[kTextAreaSize] = {};
  std::memcpy(szField, szLine, strnlen(szLine, kLineMax));
  stQrtParams params;
  params.aField[0].pszText = szField;
  params.bFirstRequest = 1;
  std::optional<COutputText> out;
  auto handOut = [&](std::string_view text) {
    if (szReply == nullptr) return;
    if (!out) out.emplace(szReply, nCapacity);
    out->Cut(text, static_cast<int>(text.size()));
  };
  size_t nJoined = 0;
  for (int iBlock = 0;; ++iBlock) {
    if (iBlock == kMaxLineBlocks) {
      LibraryLogf("Resposta do comando interrompida: mais de %d blocos", kMaxLineBlocks);
      return 1;
    }
    // Cleared for every exchange, so that a failed one never hands out the previous block.
    char acArea[kTextAreaSize] = {};
    stQrtRawReply raw;
    raw.pszDest = acArea;
    raw.nDestSize = sizeof acArea;
    if (qrt::iRunOperation(*this, kGroupPrinter, kRawLine, params, &raw, sizeof raw, raw.head,
                           qrt::kClassPlain) != 0) {
      // The failure's text as it stands, after what earlier blocks handed out.
      handOut(std::string_view(acArea, strnlen(acArea, sizeof acArea)));
      return 1;
    }
    char acText[kTextAreaSize];
    CopyFromPrinterPage(*this, std::string_view(acArea, strnlen(acArea, sizeof acArea)), acText,
                        sizeof acText);
    std::string_view text(acText, strnlen(acText, sizeof acText));
    if (iBlock > 0) text = RawLineLaterBlockText(text);
    nJoined += text.size();
    handOut(text);
    params.bFirstRequest = 0;
    if (raw.cMoreBlocks != kQrtMoreBlocks) break;
  }
  if (out && out->bCut()) {
    LibraryLogf("Resposta do comando de %zu bytes cortada em %zu", nJoined, out->Length());
    return 1;
  }
  return 0;
}

}  // namespace norvane
