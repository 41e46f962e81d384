// The queries the rest of the library leans on most: the printer state (6/11) as text and as
// bits, the counters (6/16), the grand total (6/15), the state of the open document (6/11
// with 1/19 or 2/19), the decimal places of the sale and the firmware-build refresh.
#include "link/link_api.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "operations/reduction_data.h"
#include "qrt/qrt_classic_branches.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr int32_t kStateCase = 11;
constexpr uint16_t kInvalidSequence1 = 0x0101;
constexpr uint16_t kInvalidSequence2 = 0x0102;
constexpr uint16_t kPrintingError = 0x0304;
constexpr uint16_t kPrintingErrorConverted = 0x0306;
// These masks pick bits out of the two status words of a 6/11 reply: the first three apply to the
// printer status, kDocumentStateMask to the low four bits of the fiscal status.
constexpr uint16_t kNeedsRefreshBit = 0x0002;
constexpr uint16_t kPaperOrMechanismBits = 0x0020 | 0x0040;
constexpr uint16_t kSlipBusyBit = 0x0200;
constexpr uint16_t kDocumentStateMask = 0x000F;
constexpr int kGrandTotalWidth = 18;
constexpr int kStatusBits = 16;

// Steps 1 to 3 of both printer-state queries: 6/11, the two status words recorded beside the
// kept parameter error and return code, and the status fix-ups. A link failure leaves the
// status record as it was.
int iReadPrinterState(CNorvaneApp& app) {
  // Either protocol's outcome is a result code only; both public queries then take the words
  // themselves from LastStatus().
  if (iIsQrtProtocol() != 0) return qrt::iClassicPrinterState(app);
  stReply reply{};
  // Nothing is recorded here, so the return code of the earlier command survives the query and can
  // still be reported by it.
  int iLink = iRunCommand(app, 6, kStateCase, Selector(0), reply, eRecord::kLeave);
  if (iLink == kLinkBusy) return kLinkBusy;
  if (iLink != kLinkOk) return 1;
  app.SetStatusWords({.iLinkResult = 0,
                      .iPrinterStatus = reply.wPrinterStatus,
                      .iFiscalStatus = reply.wFiscalStatus});
  // With the fix-ups off, the return code shown to the caller stays the one recorded before this
  // query.
  if (!app.bStatusFixups) return 0;
  // This test looks at the reply's own code, while the printing-error test below looks at the code
  // kept in the record. The kept code gives way to the reply's only when the refresh bit is set
  // too.
  if (reply.wReturnCode == kInvalidSequence1 || reply.wReturnCode == kInvalidSequence2) {
    app.LogText("Error, invalid sequence detected");
    if ((reply.wPrinterStatus & kNeedsRefreshBit) != 0) {
      app.LogText("Status 0x0002 -> need to refresh command error");
      app.SetCommandStatus(0, reply);
    }
  } else if (app.LastStatus().iReturnCode == kPrintingError) {
    app.LogText("Printing error detected");
    if ((reply.wPrinterStatus & kPaperOrMechanismBits) != 0) {
      app.LogText("Status 0x0060 -> need to convert command error to 0x0306");
      // Working on a copy keeps this reply's printer and fiscal words and changes the return code
      // alone, to 0x0306.
      stReply converted = reply;
      converted.wReturnCode = kPrintingErrorConverted;
      app.SetCommandStatus(0, converted);
    }
  }
  return 0;
}

// Writes the low 16 bits as text, highest bit first: 0x0041 becomes "0000000001000001".
void WriteBits(char* szOut, int32_t iWord) {
  COutputText out(szOut, kStatusBitsSize);
  for (int iBit = kStatusBits - 1; iBit >= 0; --iBit) {
    out.Add("%c", (iWord >> iBit) & 1 ? '1' : '0');
  }
}

// A document-information reply: link 28 gives 28, another link failure 1, each recorded (a
// reply whose amount does not fit is one the state cannot be read from); else recorded with
// the return code 0 (this reply's own code is not examined).
template <class R>
int iReadDocumentInfo(CNorvaneApp& app, int32_t iGroup, R& reply) {
  int iLink = iRunCommand(app, iGroup, 19, Selector(0), reply, eRecord::kLeave);
  if (iLink != kLinkOk) app.SetCommandStatus(iLink, {});
  if (iLink == kLinkBusy) return kLinkBusy;
  if (iLink != kLinkOk) return 1;
  stReply words = reply.words;
  words.wReturnCode = 0;
  app.SetCommandStatus(0, words);
  return 0;
}

// The first fields common to both document layouts: the state, data field 1 and the two
// 64-bit amounts, then three fields of four digits.
template <class R>
void WriteDocumentHead(COutputText& out, int iState, const R& reply) {
  // The widths asked for add up to 46 (2 + 6 + 13 + 13 + 4 + 4 + 4). Both callers append five
  // fields of width 2, which brings either document to 56.
  out.Number(iState, 2)
      .Number(iSlotNumber(reply.szData1), 6)
      .Number(llSlotNumber(reply.szData2), 13)
      .Number(llSlotNumber(reply.szData3), 13)
      .Number(iSlotNumber(reply.szData4), 4)
      .Number(iSlotNumber(reply.szData5), 4)
      .Number(iSlotNumber(reply.szData6), 4);
}

}  // namespace

// The first success goes through iObterCasasDecimais; later calls are answered from the two member
// texts without calling it. The flag is set only after a success, so a failed call is tried again
// next time.
int CNorvaneApp::iObterCasasDecimaisVenda(char* szOut) {
  if (!bDecimalsKnown) {
    int iResult = iObterCasasDecimais(szOut);
    if (iResult != 0) return iResult == kLinkBusy ? kLinkBusy : 1;
    bDecimalsKnown = 1;
    return 0;
  }
  COutputText(szOut, kDecimalsSize)
      .Number(iNumberOf(szQuantityDecimals), 3)
      .Number(iNumberOf(szPriceDecimals), 3);
  return 0;
}

// szOut is written only once the command has succeeded, so a failure leaves the caller's buffer as
// it was.
int CNorvaneApp::iObterContadores(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterContadores(*this, szOut);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stCountersReply reply{};
  int iResult = iRunJudged(*this, 6, 16, Selector(0), reply, eResultPolicy::kBusyPassedOn);
  if (iResult != 0) return iResult;
  COutputText out(szOut, kCountersSize);
  for (int i = 0; i < kCounterCount; ++i) {
    out.Number(iSlotNumber(reply.aszCounter[i]), static_cast<int>(kCounterTextWidth));
  }
  return 0;
}

// Gives five groups of four hexadecimal digits: parameter error at 0, link result at 4, printer
// status at 8, fiscal status at 12, return code at 16. iPostConnectCheck relies on these
// positions: with fiscal status 0x0018 it reads '1' at index 14. They hold while each value fits
// in 16 bits, since %04x pads but does not cut.
int CNorvaneApp::iObterEstadoImpressora(char* szOut) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  if (int iResult = iReadPrinterState(*this)) return iResult;
  const stLastStatus& status = LastStatus();
  COutputText(szOut, kPrinterStateSize)
      .Add("%04x%04x%04x%04x%04x", static_cast<unsigned>(status.iParamError),
           static_cast<unsigned>(status.iLinkResult), static_cast<unsigned>(status.iPrinterStatus),
           static_cast<unsigned>(status.iFiscalStatus), static_cast<unsigned>(status.iReturnCode));
  return 0;
}

// Reads the same record as iObterEstadoImpressora, but leaves out the parameter error and the link
// result. The three buffers are checked before anything is sent.
int CNorvaneApp::iObterEstadoImpressoraEX(char* szPrinterBits, char* szFiscalBits,
                                          char* szReturnCode) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szPrinterBits) || !check.bPresent(2, szFiscalBits) ||
      !check.bPresent(3, szReturnCode)) {
    return 1;
  }
  if (int iResult = iReadPrinterState(*this)) return iResult;
  const stLastStatus& status = LastStatus();
  WriteBits(szPrinterBits, status.iPrinterStatus);
  WriteBits(szFiscalBits, status.iFiscalStatus);
  COutputText(szReturnCode, kReturnCodeTextSize)
      .Add("%04x", static_cast<unsigned>(status.iReturnCode));
  return 0;
}

int CNorvaneApp::iRefreshFirmwareBuild() {
  char szBuild[kFirmwareBuildSize] = "";
  int iDsKeySupport = 0;
  int iResult = iGetFirmwareBuild(szBuild, &iDsKeySupport);
  // A failed read keeps the build already held, which is -1 after iClosePort.
  if (iResult == 0) iFirmwareBuild = iNumberOf(szBuild);
  return iResult;
}

int CNorvaneApp::iObterGT(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterGT(*this, szOut);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stTotalsReply reply{};
  int iResult = iRunJudged(*this, 6, 15, Selector(1), reply, eResultPolicy::kFailureIsOne);
  if (iResult != 0) return iResult;
  // Only the first total of the reply is used, read as 64 bits because 18 digits do not fit in 32.
  COutputText(szOut, kGrandTotalSize).Number(llSlotNumber(reply.aszTotal[0]), kGrandTotalWidth);
  return 0;
}

int CNorvaneApp::iObterEstadoCupom(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterEstadoCupom(*this, szOut);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  // The build has to be known before the range test below: an unknown -1 would fall outside it and
  // skip the refusal.
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  stReply state{};
  int iLink = iRunCommand(*this, 6, kStateCase, Selector(0), state, eRecord::kLeave);
  if (iLink == kLinkBusy) return kLinkBusy;
  if (iLink != kLinkOk) return 1;
  // Recorded before the return code is judged, so a caller given 1 can read the printer's code.
  SetCommandStatus(0, state);
  if (state.wReturnCode != 0) return 1;
  // On builds 244 to 268 a set slip bit ends the query as an invalid sequence (0x0102), with the
  // printer's own status words kept and no document command sent.
  if (iFirmwareBuild >= 244 && iFirmwareBuild < 269 && (state.wPrinterStatus & kSlipBusyBit) != 0) {
    stReply refused = state;
    refused.wReturnCode = kInvalidSequence2;
    SetCommandStatus(0, refused);
    return 1;
  }
  // A fiscal status of 0x0018 gives 8 here, the voucher branch.
  const int iDocument = state.wFiscalStatus & kDocumentStateMask;
  if (iDocument == 1) {
    stTicketInfoReply ticket{};
    if (int iResult = iReadDocumentInfo(*this, 1, ticket)) return iResult;
    COutputText out(szOut, kDocumentStateSize);
    WriteDocumentHead(out, 1, ticket);
    out.Number(iSlotNumber(ticket.szData7), 2)
        .Number(iSlotNumber(ticket.szData8), 2)
        .Number(iSlotNumber(ticket.szData9), 2)
        .Number(iSlotNumber(ticket.szData10), 2)
        .Number(iSlotNumber(ticket.szData11), 2);
  } else if (iDocument >= 2 && iDocument <= 4) {
    // These states are reported by number alone; no second command is sent.
    COutputText(szOut, kDocumentStateSize).Number(iDocument, 2);
  } else if (iDocument == 8) {
    stVoucherInfoReply voucher{};
    if (int iResult = iReadDocumentInfo(*this, 2, voucher)) return iResult;
    COutputText out(szOut, kDocumentStateSize);
    // The caller sees a voucher as state 5, not as the printer's 8.
    WriteDocumentHead(out, 5, voucher);
    // Two zeros stand where a ticket has its data fields 7 and 8, so both layouts keep the same
    // number of fields.
    out.Number(0, 2)
        .Number(0, 2)
        .Number(iSlotNumber(voucher.szData7), 2)
        .Number(iSlotNumber(voucher.szData8), 2)
        .Number(iSlotNumber(voucher.szData9), 2);
  } else {
    // Takes 0 and the remaining values, 5 to 7 and 9 to 15.
    COutputText(szOut, kDocumentStateSize).Add("00");
  }
  return 0;
}

// The result is 0 whatever the line check says; the answer is in piPresent, 1 for kLinkOk and 0
// for any other link result.
int CNorvaneApp::iCheckSerialLine(int* piPresent) {
  PutState(piPresent, iLinkCheckLine() == kLinkOk ? 1 : 0);
  return 0;
}

}  // namespace norvane
