// The magnetic-ink line of a cheque (MICR, or CMC7 under the emulation setting): the reading
// is started, waited for on builds that do not wait themselves, read and ended.
#include <cstring>

#include "operations/output_sizes.h"
#include "operations/slip_support.h"
#include "platform/env.h"

namespace norvane {

namespace {

constexpr int32_t kPrintingError = 0x0306;
constexpr int32_t kCmc7PrintingError = 0x0310;
constexpr int32_t kReadAgain = 0x030E;
constexpr int kFirstWaitingBuild = 244;  // from this build the start waits for the reading
constexpr int64_t kReadyWaitMs = 10000;
constexpr uint16_t kReaderBits = 0x0070;
constexpr uint16_t kReaderReady = 0x0030;
constexpr size_t kMicrSize = 256;

// The state query with the fix-up for nibble 6: 0, or the query's failure.
int iCheckSlipState(CNorvaneApp& app) {
  char szState[kPrinterStateSize] = "";
  if (int iResult = app.iObterEstadoImpressora(szState)) return iResult;
  if (bSlipNeedsFixup(app.LastStatus().iPrinterStatus)) app.iSlipStatusFixup();
  return 0;
}

// Below build 244 the reader is polled (6/11, recorded) until it reports ready, for at most
// 10 s of the monotonic clock: 0 once ready, 1 on a failed poll or when the time ran out.
int iWaitForReader(CNorvaneApp& app) {
  const int64_t llStart = Env()->MonotonicMs();
  while (true) {
    stReply poll{};
    if (iRunCommand(app, 6, 11, Selector(0), poll) != kLinkOk) return 1;
    if (Env()->MonotonicMs() - llStart > kReadyWaitMs) return 1;
    if ((poll.wPrinterStatus & kReaderBits) == kReaderReady) return 0;
  }
}

}  // namespace

int CNorvaneApp::iChequeLerMICR(char* szOut) {
  if (int iResult = iCheckSlipModel()) return iResult;
  CArgumentCheck check(*this);
  const char* szChecked = szOut;
  if (!check.bCheck(1, szChecked, kCheckNotNull)) return 1;

  stReply start{};
  const int iStartLink = iRunCommand(*this, 10, 5, SelectorAndTexts(0, {"1", "N", "N"}), start,
                                     eRecord::kLeave);
  if (stSettings_.bEmulaCMC7 != 1) {
    SetCommandStatus(iStartLink, start);
  } else if (start.wReturnCode == kPrintingError) {
    stReply cmc7 = start;
    cmc7.wReturnCode = static_cast<uint16_t>(kCmc7PrintingError);
    SetCommandStatus(iStartLink, cmc7);
  }
  if (int iResult = iCheckSlipState(*this)) return iResult;
  if (iStartLink != kLinkOk) return 1;
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  if (iFirmwareBuild < kFirstWaitingBuild) {
    if (iWaitForReader(*this) != 0) return 1;
  } else if (start.wReturnCode != 0) {
    return 1;
  }

  stTextReply read{};
  int iReadLink = iRunCommand(*this, 10, 6, Selector(0), read, eRecord::kLeave);
  if (iReadLink == kLinkOk && read.words.wReturnCode == kReadAgain) {
    read = {};
    iReadLink = iRunCommand(*this, 10, 6, Selector(0), read, eRecord::kLeave);
  }
  SetCommandStatus(iReadLink, read.words);
  if (int iResult = iCheckSlipState(*this)) return iResult;
  if (iReadLink != kLinkOk || read.words.wReturnCode != 0) return 1;
  // At most 255 characters and the terminator, whatever the reply held.
  COutputText(szOut, kMicrSize).Add("%.*s", static_cast<int>(strnlen(read.szText, kMicrSize - 1)),
                                     read.szText);

  stReply end{};
  const int iEndLink = iRunCommand(*this, 10, 8, Selector(0), end);
  if (int iResult = iCheckSlipState(*this)) return iResult;
  if (iEndLink != kLinkOk) return 1;
  iChequeCancelarImpressao();  // leaves the station free; its result does not matter here
  return 0;
}

}  // namespace norvane
