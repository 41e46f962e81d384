// The endorsement of a cheque in the slip station: preparing the station, selecting it, the
// endorsement lines, the eject, and the two sequences that run them with the document wait.
#include <cstdio>

#include "operations/output_sizes.h"
#include "operations/slip_support.h"
#include "operations/ticket_support.h"

namespace norvane {

namespace {

constexpr int kEndorsementChars = 40;
constexpr int32_t kBadStation = 0x0211;
constexpr int kFirstSlipBuild = 244;  // the first build that takes the station set-up of 10/16

bool bStationOk(int iStation) { return iStation == 0 || iStation == 1; }

int iRefuseStation(CNorvaneApp& app) {
  app.SetStatusAll({.iParamError = kBadStation});
  return 1;
}

// The argument checks the EX and CFG sequences share: text 1, the line, the station.
bool bSequenceArgumentsOk(CNorvaneApp& app, const char* szText1, const char* szLine,
                          int iStation) {
  CArgumentCheck check(app);
  // The numbers are positions in the callers' own lists, where the station is third and the line
  // fourth. Text 2 is not checked here; iChequeEndossoEstacao refuses it later, once the sequence
  // has begun.
  if (!check.bCheck(1, szText1, kCheckNotEmpty) || !check.bCheck(4, szLine, kCheckNotEmpty)) {
    return false;
  }
  if (!bStationOk(iStation)) {
    iRefuseStation(app);
    return false;
  }
  return true;
}

// The state query; its printer status word is then in the status record.
int iReadSlipState(CNorvaneApp& app, int32_t& iPrinterStatus) {
  // On a failed query the caller's status variable is left untouched, so it may be used only after
  // a 0.
  char szState[kPrinterStateSize] = "";
  if (int iResult = app.iObterEstadoImpressora(szState)) return iResult;
  iPrinterStatus = app.LastStatus().iPrinterStatus;
  return 0;
}

// The eject (10/12): selector 1 ejects, 0 expels.
int iEject(CNorvaneApp& app, int32_t iSelector) {
  if (int iResult = app.iCheckSlipModel()) return iResult;
  stReply reply{};
  return iRunJudged(app, 10, 12, Selector(iSelector), reply, eResultPolicy::kFailureIsOne);
}

}  // namespace

// The model is checked before the arguments, so a printer without a slip station is reported as
// such even when the texts or the station are also wrong.
int CNorvaneApp::iChequeEndossoEstacao(const char* szText1, const char* szText2, int iStation) {
  if (int iResult = iCheckSlipModel()) return iResult;
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szText1, kCheckNotEmpty) || !check.bCheck(2, szText2, kCheckNotEmpty)) {
    return 1;
  }
  if (!bStationOk(iStation)) return iRefuseStation(*this);
  stReply reply{};
  return iRunJudged(*this, 10, 16, SelectorAndTexts(iStation == 1 ? 1 : 0, {szText1, szText2}),
                    reply, eResultPolicy::kFailureIsOne);
}

int CNorvaneApp::iChequeImprimirEndosso(const char* szLine) {
  if (int iResult = iCheckSlipModel()) return iResult;
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szLine, kCheckNotEmpty)) return 1;
  // Room for 40 characters and the terminator; the size handed to the copy bounds what is printed.
  char szPrinted[kEndorsementChars + 1];
  CopyToPrinterPage(*this, szLine, szPrinted, sizeof szPrinted);
  stReply reply{};
  return iRunJudged(*this, 10, 11, SelectorAndTexts(0, {"", szPrinted}), reply,
                    eResultPolicy::kFailureIsOne);
}

int CNorvaneApp::iChequeEjetarEndosso() { return iEject(*this, 1); }

int CNorvaneApp::iChequeExpulsarEndosso() { return iEject(*this, 0); }

int CNorvaneApp::iChequePrepararEndosso() {
  if (int iResult = iCheckSlipModel()) return iResult;
  int32_t iPrinterStatus = 0;
  if (int iResult = iReadSlipState(*this, iPrinterStatus)) return iResult;
  // A slip printing still pending is cancelled before the station is prepared, and a failed cancel
  // ends the preparation.
  if ((iPrinterStatus & kSlipPaperBit) != 0) {
    if (int iResult = iChequeCancelarImpressao()) return iResult;
  }
  stReply reply{};
  // Run without judging, because a refusal here may still be replaced by the outcome of 10/16
  // below.
  int iLinkResult = iRunCommand(*this, 10, 13, Selector(0), reply);
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  // The fallback needs both a refusal by the printer and a build that takes 10/16: build 243 keeps
  // the refusal of 10/13, build 244 tries again. A link failure that leaves the return code at 0
  // is not retried.
  if (iFirmwareBuild >= kFirstSlipBuild && reply.wReturnCode != 0) {
    reply = {};
    iLinkResult = iRunCommand(*this, 10, 16, SelectorAndTexts(1, {"110", "010"}), reply);
  }
  // Judges whichever command ran last, so a successful fallback hides the refusal before it.
  return iJudge(eResultPolicy::kFailureIsOne, iLinkResult, reply);
}

int CNorvaneApp::iChequeEndossoEstacaoEX(const char* szText1, const char* szText2, int iStation,
                                         const char* szLine) {
  // Checked before anything is sent. After that each step runs only if the one before gave 0, so
  // the line is printed only once the pending bit has cleared.
  if (!bSequenceArgumentsOk(*this, szText1, szLine, iStation)) return 1;
  if (int iResult = iChequeEndossoEstacao(szText1, szText2, iStation)) return iResult;
  if (int iResult = iWaitForSlipDocument(*this, eSlipPauses::kNone)) return iResult;
  if (int iResult = iChequeImprimirEndosso(szLine)) return iResult;
  return iChequeEjetarEndosso();
}

int CNorvaneApp::iChequeEndossoEstacaoCFG(const char* szText1, const char* szText2, int iStation,
                                          const char* szLine1, const char* szLine2, int bEject) {
  if (!bSequenceArgumentsOk(*this, szText1, szLine1, iStation)) return 1;
  int32_t iPrinterStatus = 0;
  if (int iResult = iReadSlipState(*this, iPrinterStatus)) return iResult;
  // This has to follow the state query, whose status decides it: 0x0060 has the nibble 6 and sends
  // 10/7, 0x00E0 has 14 and does not. The outcome of 10/7 does not stop the sequence.
  if (bSlipNeedsFixup(iPrinterStatus)) iSlipStatusFixup();
  if (int iResult = iChequeEndossoEstacao(szText1, szText2, iStation)) return iResult;
  if (int iResult = iWaitForSlipDocument(*this, eSlipPauses::kNone)) return iResult;
  if (int iResult = iChequeImprimirEndosso(szLine1)) return iResult;
  // Only null leaves out the second line; an empty text is refused by the print and ends the
  // sequence before the eject.
  if (szLine2 != nullptr) {
    if (int iResult = iChequeImprimirEndosso(szLine2)) return iResult;
  }
  // Nonzero expels (selector 0) and zero ejects (selector 1), the reverse of the selector's own
  // values.
  const int iEject = bEject != 0 ? iChequeExpulsarEndosso() : iChequeEjetarEndosso();
  if (iEject != 0) return 1;
  // Reached only when every step succeeded; an earlier return leaves the busy flag as it was.
  command.SendPostCommandPair();
  bSlipBusy = 1;
  return 0;
}

// Picks the instalment's text number and eject choice from the settings, then runs the CFG
// sequence on station 1. Instalment 3 with iLate 1 reads instalments[2].iAtraso; with iLate 0 it
// reads iPagamento of the same row.
int CNorvaneApp::iAutenticarImprimirParcela(const char* szLine1, const char* szLine2,
                                             int iInstalment, int iLate) {
  // The table has 24 rows: a higher number has no row to read.
  if (iInstalment > kInstalmentRows) return iRefuseArgument(*this, 3);
  // Stays 0 for an instalment below 1, so the second station text is then "0".
  int32_t iText = 0;
  int bEject = 1;  // no row below 1: EXPULSAR's default
  if (iInstalment >= 1) {
    const stInstalmentRow& row = stSettings_.instalments[iInstalment - 1];
    iText = iLate < 1 ? row.iPagamento : row.iAtraso;
    bEject = row.bExpulsar;
  }
  char szInstalment[16];
  std::snprintf(szInstalment, sizeof szInstalment, "%d", iText);
  return iChequeEndossoEstacaoCFG("5", szInstalment, 1, szLine1, szLine2, bEject);
}

}  // namespace norvane
