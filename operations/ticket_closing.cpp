// The fiscal ticket's end: its total and subtotal, payments, the message lines at its foot
// (with the state-programme lines and the lines' bar codes), the application message and the
// close (group 1 cases 12, 3, 16, 20 and 4); and what the exports of the ticket run around
// their operations.
#include <cstring>
#include <string>

#include "frame/export_frame.h"
#include "frame/markup.h"
#include "frame/text_formats.h"
#include "frame/text_routines.h"
#include "link/link_api.h"
#include "operations/document_settlement.h"
#include "operations/output_sizes.h"
#include "operations/ticket_sizes.h"
#include "operations/ticket_settlement.h"
#include "operations/ticket_support.h"
#include "qrt/qrt_classic_branches.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

// Takes an open fiscal ticket from its running total to the close. A command checks its arguments,
// prepares its texts and goes out through iRunJudged, where a busy link comes back as kLinkBusy
// and is told apart from other failures. Message lines pass through one array of fixed slots that
// gains the state-programme text, bar codes and tags before it is sent. Payment and close also
// keep the journal: earlier debts are settled first, and an outcome the link could not tell is
// recorded as owed. Bar code settings and the automatic application message are stored on the
// object by separate calls and used by later ones.
constexpr int kAmountDecimals = 2;
constexpr uint16_t kInvalidForDocument = 0x0102;
constexpr int kSplitBelowBuild = 244;
constexpr size_t kPaymentLineWidth = 40;
constexpr size_t kAppLineWidth = 42;
constexpr size_t kMessageExWidth = 56;
constexpr int kBlankRunLimit = 4;
constexpr size_t kStateDigit = 15;  // the document state in the printer-state text
constexpr size_t kQueryTextSize = 64;
// The \xCA byte is the circumflexed E of Windows-1252, and the escape ends there because M is no
// hex digit. The title joins the caller's lines before iImprimirMensagem converts them, so it must
// stay in the code page those texts use.
const char* const kCupomManiaTitle = "CUPOM MANIA, CONCORRA A PR\xCAMIOS";

using MessageSlots = char[kMessageLines][kMessageLineSize];

// A copy cut to nWidth, split for firmware below build 244, in the printer's code page.
std::string PrinterLine(CNorvaneApp& app, const char* szText, size_t nWidth) {
  // Twice the size of a message slot, so that iSplitLongText has room to lengthen the text; the
  // zero fill terminates the copy. iFirmwareBuild must be known by now: the callers run
  // iKnowFirmwareBuild first.
  char szLine[kMessageLineSize * 2] = "";
  std::memcpy(szLine, szText, strnlen(szText, nWidth));
  if (app.iFirmwareBuild < kSplitBelowBuild) iSplitLongText(szLine, sizeof szLine);
  char szOut[sizeof szLine] = "";
  CopyToPrinterPage(app, szLine, szOut, sizeof szOut);
  return szOut;
}

// Index of the last non-empty line among the first iCount; -1 when all are empty.
int iLastFilled(const MessageSlots& lines, int iCount) {
  for (int i = iCount - 1; i >= 0; --i) {
    if (lines[i][0] != '\0') return i;
  }
  return -1;
}

// Clears the whole slot before copying, so nothing of a longer earlier text remains and the last
// byte stays a terminator. szText must not point into the same slot, as the clearing would erase
// it.
void PutLine(MessageSlots& lines, int iIndex, const char* szText) {
  std::memset(lines[iIndex], 0, kMessageLineSize);
  std::memcpy(lines[iIndex], szText, strnlen(szText, kMessageLineSize - 1));
}

// The state-programme line of an open ticket: 0, or 28 when a query stayed busy.
int iStateProgrammeLines(CNorvaneApp& app, MessageSlots& lines) {
  char szState[kPrinterStateSize] = "";
  // The printer is asked first because the programme lines belong to an open ticket only. A failed
  // query other than busy returns 0, so the caller's message still goes out without them.
  const int iState = app.iObterEstadoImpressora(szState);
  if (iState == kLinkBusy) return kLinkBusy;
  if (iState != 0 || szState[kStateDigit] != '1') return 0;
  char szUser[kUserDataSize] = "";
  char szDate[kDateSize] = "";
  char szTime[kTimeSize] = "";
  const auto bBusy = [](int iResult) { return iResult == kLinkBusy; };
  // The first programme has precedence: with both settings on, only its two lines are added.
  if (app.stSettings_.bRJ_CupomMania) {
    const int iUser = app.iObterDadosUsuario(szUser);
    if (bBusy(iUser)) return kLinkBusy;
    if (bBusy(app.iGetPrinterDateTime(szDate, szTime))) return kLinkBusy;
    char szCounters[kCountersSize] = "";
    if (bBusy(app.iObterContadores(szCounters))) return kLinkBusy;
    char szEcf[kEcfStoreNumberSize] = "";
    const int iEcf = app.iObterNumeroECFLoja(szEcf);
    if (bBusy(iEcf)) return kLinkBusy;
    // Without the store number no line is added and the message goes on. A failed user or date
    // query, unless busy, does not stop the line here.
    if (iEcf != 0) return 0;
    char szSms[kQueryTextSize] = "";
    vFormatSmsLine(szSms, sizeof szSms, szUser, szDate, szCounters, szEcf);
    // Two consecutive slots are needed. With the last text at index 5, the title goes to 6 and the
    // SMS line to 7, the last slot; with it at 6 there is no room for both and neither is added.
    // With no text the index is -1 and the lines go to 0 and 1.
    const int iLast = iLastFilled(lines, kMessageLines - 1);
    if (iLast <= 5) {
      PutLine(lines, iLast + 1, kCupomManiaTitle);
      PutLine(lines, iLast + 2, szSms);
    }
  } else if (app.stSettings_.bMG_MinasLegal) {
    char szTotal[kTotalPaidSize] = "";
    if (bBusy(app.iTotalizarCupom(szTotal))) return kLinkBusy;
    if (bBusy(app.iGetPrinterDateTime(szDate, szTime))) return kLinkBusy;
    const int iUser = app.iObterDadosUsuario(szUser);
    if (bBusy(iUser)) return kLinkBusy;
    if (iUser != 0) return 0;
    char szLine[kQueryTextSize * 2] = "";
    vFormatMinasLegalLine(szLine, sizeof szLine, szTotal, szDate, szUser);
    // One slot is enough here, so all eight are searched: a last text at index 6 puts the line at
    // 7, while one at 7 leaves no room and the line is dropped.
    const int iLast = iLastFilled(lines, kMessageLines);
    if (iLast <= 6) PutLine(lines, iLast + 1, szLine);
  }
  return 0;
}

// Every fourth non-empty line of blanks in a run becomes ".".
void BreakBlankRuns(MessageSlots& lines) {
  // Empty slots neither count nor end a run, while a line with text ends it. The count restarts
  // after each replacement: eight blank lines get "." at indexes 3 and 7.
  int iRun = 0;
  for (auto& line : lines) {
    if (line[0] == '\0') continue;
    if (!bIsAllBlank(line, static_cast<int>(strnlen(line, kMessageLineSize)))) {
      iRun = 0;
      continue;
    }
    if (++iRun == kBlankRunLimit) {
      PutLine(lines, static_cast<int>(&line - &lines[0]), ".");
      iRun = 0;
    }
  }
}

}  // namespace

int CNorvaneApp::iTotalizarCupom(char* szOut) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stTextReply reply{};
  const int iResult = iRunJudged(*this, 1, 12, Selector(0), reply, eResultPolicy::kBusyPassedOn);
  // Busy leaves szOut untouched, while any other failure writes "0" and returns 1, so a caller
  // must look at the result before using the text.
  if (iResult == kLinkBusy) return kLinkBusy;
  if (iResult != 0) {
    COutputText(szOut, kTotalPaidSize).Add("0");
    return 1;
  }
  return iPutAmount(*this, SlotText(reply.szText), szOut, kTotalPaidSize);
}

int CNorvaneApp::iObterSubTotal(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterSubTotal(*this, szOut);
  char szFirst[kGrossSaleSize] = "";
  char szSecond[kGrossSaleSize] = "";
  char szSubtotal[kSubtotalSize] = "";
  const int iGross = iObterVendaBrutaNova(szFirst, szSecond, szSubtotal);
  // Written before the result is judged, so szOut is a terminated text on failure too, empty if
  // the query gave none.
  COutputText(szOut, kSubtotalSize).Add("%s", szSubtotal);
  if (iGross == kLinkBusy) return kLinkBusy;
  // A subtotal of "0" is ambiguous, so the printer state decides. It stands when the state digit
  // is '1', or when the digit is '0' and the last document's text begins with "01". Otherwise, as
  // with a digit of '2', the call sets kInvalidForDocument and returns 1.
  if (std::strcmp(szSubtotal, "0") != 0) return iGross;
  char szState[kPrinterStateSize] = "";
  if (int iResult = iObterEstadoImpressora(szState)) return iResult;
  if (szState[kStateDigit] == '1') return 0;
  char szLast[kLastDocumentSize] = "";
  if (int iResult = iObterInformacaoUltimoDocumento(szLast)) return iResult;
  if (szState[kStateDigit] == '0' && std::strncmp(szLast, "01", 2) == 0) return 0;
  SetReturnCode(kInvalidForDocument);
  return 1;
}

int CNorvaneApp::iPagamento(const char* szPayment, const char* szAmount, int iDecimals,
                            const char* szLine1, const char* szLine2) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iClassicPayment(*this, szPayment, szAmount, iDecimals, szLine1);
  }
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szPayment) || !check.bCheck(2, szAmount, kCheckNotEmpty) ||
      !check.bPresent(4, szLine1) || !check.bPresent(5, szLine2)) {
    return 1;
  }
  std::string sAmount;
  // The amount is sent with two decimals whatever iDecimals the caller uses; a failed conversion
  // is reported against argument 3, the decimals, and nothing is sent.
  if (iRescale(szAmount, iDecimals, kAmountDecimals, sAmount) != 0) return iRefuseArgument(*this, 3);
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  const std::string sLine1 = PrinterLine(*this, szLine1, kPaymentLineWidth);
  const std::string sLine2 = PrinterLine(*this, szLine2, kPaymentLineWidth);
  // What earlier operations of this ticket still owe the journal is settled before this payment
  // adds its own entry.
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  // The subtotal is the journal's alone: a failed query does not stop the payment, and is
  // asked again later in the ticket.
  int64_t llSubtotal = 0;
  bool bSubtotal = false;
  if (bJournalOn(*this)) {
    char szSubtotal[kSubtotalSize] = "";
    bSubtotal = iUnreported([&] { return iObterSubTotal(szSubtotal); }) == 0;
    llSubtotal = llAmountOf(szSubtotal);
  }
  std::string sCode;
  if (int iResult = iPaymentCode(*this, szPayment, sCode)) return iResult;
  stReply reply{};
  const stTextParams params =
      SelectorAndTexts(1, {sCode.c_str(), sAmount.c_str(), sLine1.c_str(), sLine2.c_str()});
  const int iResult = iRunJudged(*this, 1, 3, params, reply, eResultPolicy::kBusyPassedOn);
  // An untold outcome means the printer may have taken the payment although no usable answer came.
  // Only a failure known as such leaves here; the untold one goes on so that the journal can note
  // it.
  const bool bUntold = bOutcomeUntold(*this, iResult);
  if (iResult != 0 && !bUntold) return iResult;
  if (bJournalOn(*this)) {
    // The subtotal read before it stands whether the payment was made or not; after a
    // subtotal adjustment it is not the one before that, which the adjustment settled.
    if (bSubtotal && !ticketOwed.bSubtotalAdjusted) {
      pJournal->iSetDocSubtotal(llSubtotal);
    } else if (!ticketOwed.bSubtotalAdjusted) {
      // The subtotal could not be read before the payment, so it is noted as owed instead of
      // recording a value nobody obtained.
      OweSubtotal(*this);
    }
    const stOwedPayment payment{.sCode = sCode, .llAmount = llNumberOf(sAmount)};
    // An untold payment is only owed. One that was made is recorded, unless the reply shows
    // document state 0: then the journal marks the document cancelled and empties its consumer
    // instead.
    if (bUntold) {
      OwePayment(*this, payment);
    } else if (iDocumentState(reply) == 0) {
      pJournal->iMarkCancelled();
      pJournal->iSetConsumer("", "", 0, 4);
    } else {
      RecordPaymentMade(*this, payment);
    }
  }
  // The untold failure is returned to the caller even though the journal has noted the payment as
  // owed.
  if (iResult != 0) return iResult;
  bDocStateChecked = 0;
  return 0;
}

int CNorvaneApp::iImprimirMensagem(const char* const (&aszLines)[8]) {
  if (iIsQrtProtocol() != 0) return qrt::iClassicMessage(*this, aszLines);
  CArgumentCheck check(*this);
  for (int i = 0; i < kMessageLines; ++i) {
    if (!check.bPresent(i + 1, aszLines[i])) return 1;
  }
  // Works on a copy, since the steps below rewrite the slots and the caller's texts are const. The
  // programme lines go in before splitting, conversion and tags, so they are treated like the
  // caller's own lines.
  MessageSlots lines = {};
  for (int i = 0; i < kMessageLines; ++i) PutLine(lines, i, aszLines[i]);
  if (stSettings_.bRJ_CupomMania || stSettings_.bMG_MinasLegal) {
    if (int iResult = iStateProgrammeLines(*this, lines)) return iResult;
  }
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  if (iFirmwareBuild < kSplitBelowBuild) {
    for (auto& line : lines) iSplitLongText(line, kMessageLineSize);
  }
  for (int i = 0; i < kMessageLines; ++i) {
    stMessageBarcode& barcode = stMessageBarcodes[i];
    if (barcode.bEnabled) {
      // The slot's text becomes the bar code's data and the slot is emptied to receive the
      // command. This data skips the code page conversion and the tags, which are for printed
      // text.
      char szData[kMessageLineSize] = "";
      std::memcpy(szData, lines[i], strnlen(lines[i], kMessageLineSize - 1));
      std::memset(lines[i], 0, kMessageLineSize);
      iBuildBarcodeCommand(barcode.iType, barcode.aiParam[0], barcode.aiParam[1],
                           barcode.aiParam[2], barcode.aiParam[3], szData, lines[i],
                           kMessageLineSize, nullptr, 0);
    } else {
      codePage.iConvert(lines[i]);
      iApplyTextTags(lines[i], kMessageLineSize, 0);
    }
    // A bar code setting serves one message: it is cleared here even if the send below fails. The
    // returns above this loop, such as a busy programme query, leave it in place for a repeated
    // call.
    barcode = {};
  }
  BreakBlankRuns(lines);
  stMessageLinesParams params;
  params.paszLines = lines;
  stReply reply{};
  if (int iResult = iRunJudged(*this, 1, 16, params, reply, eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  bDocStateChecked = 0;
  return 0;
}

int CNorvaneApp::iImprimirMensagemEX(const char* szMessage) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szMessage)) return 1;
  std::string asLines[kMessageLines];
  int iLines = 0;
  std::string sCurrent;
  const auto bBreak = [](char c) { return c == '\r' || c == '\n'; };
  const char* p = szMessage;
  // Stops at eight lines, and the text after them is dropped. A line ends at a break or at 56
  // characters: 60 characters without a break give lines of 56 and 4.
  while (*p != '\0' && iLines < kMessageLines) {
    if (bBreak(*p)) {
      asLines[iLines++] = sCurrent;
      sCurrent.clear();
      // "A\n\nB" gives two lines, A and B; a third break would put an empty line between them.
      // Reading p[1] stays within the text, as *p is not its terminator.
      if (bBreak(p[1])) ++p;  // two break characters in a row are one break
      ++p;
      continue;
    }
    sCurrent.push_back(*p++);
    if (sCurrent.size() == kMessageExWidth) {
      asLines[iLines++] = sCurrent;
      sCurrent.clear();
      // A break right after a full line is taken as that line's own end; otherwise exactly 56
      // characters followed by a break would add an empty line.
      if (bBreak(*p)) {
        if (bBreak(p[1])) ++p;
        ++p;
      }
    }
  }
  if (!sCurrent.empty() && iLines < kMessageLines) asLines[iLines++] = sCurrent;
  const char* aszLines[kMessageLines];
  for (int i = 0; i < kMessageLines; ++i) aszLines[i] = asLines[i].c_str();
  return iImprimirMensagem(aszLines);
}

int CNorvaneApp::iConfigurarCodigoBarrasMensagem(int iLine, int iSymbology, int iParam1,
                                                 int iParam2, int iParam3, int iParam4) {
  if (iLine < 1 || iLine > kMessageLines) return 1;
  // iLine counts from 1, the array from 0. The setting replaces an earlier one for the line and
  // waits for iImprimirMensagem, including the empty message iFecharCupom sends for a state
  // programme.
  stMessageBarcodes[iLine - 1] = {.bEnabled = 1,
                                  .iType = iSymbology,
                                  .aiParam = {iParam1, iParam2, iParam3, iParam4}};
  return 0;
}

int CNorvaneApp::iFecharCupomEX(char* szTotalPaid) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteFecharCupomEX(*this, szTotalPaid);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szTotalPaid)) return 1;
  if (int iResult = iTotalizarCupom(szTotalPaid)) return iResult;
  // The total just read is paid in full with payment "01", and szTotalPaid serves as both output
  // and amount. Each step needs the one before; if the close fails, the payment is not undone
  // here.
  if (int iResult = iPagamento("01", szTotalPaid, kAmountDecimals, "", "")) return iResult;
  return iFecharCupom(1, 0);
}

int CNorvaneApp::iFecharCupom(int bFirst, int bSecond) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteFecharCupom(*this, bFirst, bSecond);
  // An empty message is enough to print the programme lines, as iImprimirMensagem adds them
  // itself. Only busy stops the close here and in the automatic message below; other failures let
  // it go on.
  if (stSettings_.bRJ_CupomMania || stSettings_.bMG_MinasLegal) {
    const char* const aszEmpty[kMessageLines] = {"", "", "", "", "", "", "", ""};
    if (iImprimirMensagem(aszEmpty) == kLinkBusy) return kLinkBusy;
  }
  if (bAutoAppMessage) {
    if (iMensagemAplicacao(szAutoAppMessage1, szAutoAppMessage2) == kLinkBusy) return kLinkBusy;
  }
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  // The two flags give four selectors: neither 0, bFirst alone 1, bSecond alone 12, both 13.
  const int32_t iSelector = bSecond ? (bFirst ? 13 : 12) : (bFirst ? 1 : 0);
  stCloseTicketReply reply{};
  if (int iResult = iRunJudged(*this, 1, 4, Selector(iSelector), reply,
                               eResultPolicy::kBusyPassedOn)) {
    // Busy past the limit, the printer may still have closed it: its state tells.
    if (bOutcomeUntold(*this, iResult)) OweClose(*this);
    return iResult;
  }
  if (bJournalOn(*this)) {
    const int64_t llNet = llSlotNumber(reply.szData2);
    pJournal->iSetDocFinalValue(llNet);
    stTicketCounters counters;
    const bool bCounters = iReadTicketCounters(*this, counters) == 0;
    // The ticket is closed by now, so trouble in the journal must not turn the result into a
    // failure. Counters that could not be read are flagged by bCounters, and the identity check is
    // then left out.
    iUnreported([&] {
      SettleAfterClose(*this, true, llNet, bCounters, counters.iCoo, counters.iCcf);
      return 0;
    });
    if (bCounters) pJournal->iCheckDocIdentity(counters.iCoo, counters.iCcf, 0);
  }
  // A build that cannot be read takes the same branch as one below 300, and the close still
  // returns 0.
  if (iKnowFirmwareBuild(*this) == 0 && iFirmwareBuild >= 300) {
    pSpreadCache->iUpdateAfterDocumentB();
  } else {
    pSpreadCache->iUpdateAfterDocument();
  }
  return 0;
}

int CNorvaneApp::iMensagemAplicacao(const char* szLine1, const char* szLine2) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteMensagemAplicacao(*this, szLine1, szLine2);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szLine1) || !check.bPresent(2, szLine2)) return 1;
  if (stSettings_.bRJ_CupomMania || stSettings_.bMG_MinasLegal) {
    const char* const aszEmpty[kMessageLines] = {"", "", "", "", "", "", "", ""};
    // Sent first so that the programme lines come before the application message; its result does
    // not stop that message.
    iImprimirMensagem(aszEmpty);
  }
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  const std::string sLine1 = PrinterLine(*this, szLine1, kAppLineWidth);
  const std::string sLine2 = PrinterLine(*this, szLine2, kAppLineWidth);
  stReply reply{};
  if (int iResult = iRunJudged(*this, 1, 20, SelectorAndTexts(0, {sLine1.c_str(), sLine2.c_str()}),
                               reply, eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  bDocStateChecked = 0;
  return 0;
}

int CNorvaneApp::iConfigMensagemAplicacaoAuto(const char* szLine1, const char* szLine2) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteMensagemAplicacaoAuto(*this, szLine1, szLine2);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szLine1) || !check.bPresent(2, szLine2)) return 1;
  // Two empty texts switch the automatic message off. One empty text keeps it on, and that line is
  // stored as 42 blanks.
  if (szLine1[0] == '\0' && szLine2[0] == '\0') {
    bAutoAppMessage = 0;
    return 0;
  }
  // Only 42 characters are ever printed: the stored copy keeps those.
  bAutoAppMessage = 1;
  std::snprintf(szAutoAppMessage1, sizeof szAutoAppMessage1, "%-42.42s", szLine1);
  std::snprintf(szAutoAppMessage2, sizeof szAutoAppMessage2, "%-42.42s", szLine2);
  return 0;
}

// ---- Around the exports ----

int CNorvaneApp::iSaleDecimalsPreStep() {
  char szDecimals[kDecimalsSize] = "";
  return iObterCasasDecimaisVenda(szDecimals);
}

// Asks for the sale decimals before the sale. If that fails, nothing is sold, and the flow flags
// tell the surrounding call how to end.
int CNorvaneApp::iVenderItemEXCall(stCallFlow& flow, const char* szCode,
                                   const char* szDescription, const char* szQuantity,
                                   int iQuantityDecimals, const char* szUnit,
                                   const char* szUnitPrice, int iPriceDecimals,
                                   const char* szTaxCode, int iItemMode, int bEndMark) {
  if (int iResult = iSaleDecimalsPreStep()) {
    flow.bNoResultLine = true;
    flow.bClosingBeforeEnd = true;
    return iResult;
  }
  return iVenderItemEX(szCode, szDescription, szQuantity, iQuantityDecimals, szUnit, szUnitPrice,
                       iPriceDecimals, szTaxCode, iItemMode, bEndMark ? 1 : 0);
}

int CNorvaneApp::iObterSubTotalCall(stCallFlow& flow, char* szSubTotal) {
  // Refused before anything goes out: the subtotal query under it sends first and writes last.
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szSubTotal)) return 1;
  if (int iResult = iKnowFirmwareBuild(*this)) {
    flow.bNoResultLine = true;
    flow.bNoClosing = true;
    return iResult;
  }
  // Older builds take the subtotal from 13 characters of the ticket state text instead, and
  // szSubTotal is written only when that query succeeds.
  if (iFirmwareBuild >= 244) return iObterSubTotal(szSubTotal);
  char szState[kDocumentStateSize] = "";
  const int iResult = iObterEstadoCupom(szState);
  if (iResult == 0) {
    COutputText(szSubTotal, kSubtotalSize).Add("%13.13s", std::string(Piece(szState, 8, 13)).c_str());
  }
  return iResult;
}

}  // namespace norvane
