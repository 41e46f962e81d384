// Single command lines read by the application from a command file: sent as text or as
// hexadecimal bytes, with the printer's reply fields appended to the caller's text.
#include <cstdio>
#include <cstring>
#include <vector>

#include "frame/library_log.h"
#include "frame/param_validator.h"
#include "link/command.h"
#include "operations/operation_support.h"
#include "operations/ticket_support.h"

namespace norvane {

namespace {

constexpr int32_t kStatusLineCase = 3;
constexpr int32_t kReplyLineCase = 4;
constexpr int32_t kTextMode = 0;
constexpr int32_t kHexMode = 1;
constexpr size_t kCommandStatusSize = 21;

int iSendStatusLine(CNorvaneApp& app, const char* szLine, int32_t iMode) {
  stCommandLineParams params;
  params.iMode = iMode;
  params.pszLine = szLine;
  stReply reply{};
  return iRunJudged(app, 13, kStatusLineCase, params, reply, eResultPolicy::kFailureIsOne);
}

// Runs 13/4 in text mode with the reply's fields appended to szReply; returns the link result.
int iSendReplyLine(CNorvaneApp& app, const char* szLine, char* szReply, stReply& words) {
  stCommandLineParams params;
  params.iMode = kTextMode;
  params.pszLine = szLine;
  stCommandLineReply reply;
  reply.pszText = szReply;
  reply.nCapacity = kCommandLineReplyMax;
  int iLinkResult = iRunCommand(app, 13, kReplyLineCase, params, reply);
  words = reply.words;
  return iLinkResult;
}

// The caller's text (appended to by the reply) translated in place to the caller's page.
void ReplyToCallerPage(CNorvaneApp& app, char* szReply) {
  CopyFromPrinterPage(app, std::string_view(szReply, strnlen(szReply, kCommandLineReplyMax)),
                      szReply, kCommandLineReplyMax);
}

// Why a command line's check refused it, in the log's words.
const char* CommandLineFault(int iCheck) {
  switch (iCheck) {
    case kLinkNullData:
      return "sem o separador | entre codigo, extensao e campos";
    case kLinkBadHexField:
      return "codigo, extensao ou campo que nao sao digitos hexadecimais em pares";
    default:
      return "longa demais ou com itens demais";
  }
}

}  // namespace

int CNorvaneApp::iSendFromFile(const char* szLine) {
  return iSendStatusLine(*this, szLine, kTextMode);
}

int CNorvaneApp::iSendFromFileBin(const char* szLine) {
  // A line the library cannot send as it stands is the caller's mistake, not the printer's:
  // refused as its argument, nothing sent.
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szLine, kCheckNotNull | kCheckNotEmpty)) return 1;
  const int iCheck = iCheckCommandLine(kStatusLineCase, kHexMode, szLine);
  if (iCheck != kLinkOk) {
    LibraryLogf("Linha de comando recusada: %s; nada enviado", CommandLineFault(iCheck));
    return iRefuseArgument(*this, 1);
  }
  return iSendStatusLine(*this, szLine, kHexMode);
}

int CNorvaneApp::iSendFromFileEX(const char* szLine, char* szReply) {
  if (iIsQrtProtocol() != 0) return iQrtSendFromFileEX(szLine, szReply);
  CArgumentCheck check(*this);
  if (!check.bPresent(2, szReply)) return 1;
  // The caller's line is translated in a copy of its own length, so that no line is ever cut.
  std::vector<char> line;
  if (szLine != nullptr) {
    line.resize(std::strlen(szLine) + 1);
    CopyToPrinterPage(*this, szLine, line.data(), line.size());
  }
  stReply words{};
  int iLinkResult = iSendReplyLine(*this, szLine != nullptr ? line.data() : nullptr, szReply,
                                   words);
  if (iJudge(eResultPolicy::kFailureIsOne, iLinkResult, words) != 0) return 1;
  ReplyToCallerPage(*this, szReply);
  return 0;
}

int CNorvaneApp::iSendFromFileEXX(const char* szLine, char* szStatus, char* szReply) {
  CArgumentCheck check(*this);
  if (!check.bPresent(2, szStatus) || !check.bPresent(3, szReply)) return 1;
  stReply words{};
  int iLinkResult = iSendReplyLine(*this, szLine, szReply, words);
  // A failed exchange has no reply words, whatever the record holds.
  if (iLinkResult != kLinkOk) words = stReply{};
  const stLastStatus& status = LastStatus();
  std::snprintf(szStatus, kCommandStatusSize, "%04x%04x%04x%04x%04x",
                static_cast<unsigned>(status.iParamError) & 0xFFFFU,
                static_cast<unsigned>(status.iLinkResult) & 0xFFFFU,
                static_cast<unsigned>(words.wPrinterStatus),
                static_cast<unsigned>(words.wFiscalStatus),
                static_cast<unsigned>(words.wReturnCode));
  if (iJudge(eResultPolicy::kFailureIsOne, iLinkResult, words) != 0) return 1;
  ReplyToCallerPage(*this, szReply);
  return 0;
}

}  // namespace norvane
