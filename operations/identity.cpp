// Who the printer is and to whom it belongs: the user's data (6/2), the printer data (6/6),
// the serial number and family derived from it, the firmware build (6/29) and the DS key (6/35).
#include <cstdio>
#include <cstring>
#include <string>

#include "link/command.h"
#include "link/link_api.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr int32_t kUserDataCase = 2;
constexpr int32_t kPrinterDataCase = 6;
// This query and the DS key one go out with selector 0 and bypass iCachedQuery, unlike cases 2 and
// 6. The firmware build has its own store in szFirmwareBuild instead.
constexpr int32_t kFirmwareBuildCase = 29;
constexpr int32_t kDsKeyCase = 35;
// Selector 1 sends the extension word 0000 for the user and printer data.
constexpr int32_t kCachedQuerySelector = 1;
constexpr int kRegistrationWidth = 15;
constexpr int kClicheWidth = 40;
constexpr int kClicheWidthEX = 56;
constexpr int kHeaderLines = 4;
constexpr size_t kPrinterDataField = 20;

// The user or printer data: from the reply cache when it holds a reply of less than ten
// seconds (the status record then stays as it was), else from the printer, stored for the next
// ten seconds once it was carried out.
template <class R>
int iCachedQuery(CNorvaneApp& app, int32_t iCase, R& reply, eResultPolicy ePolicy) {
  if (app.command.iGetCachedReply(iCase, &reply) == 0) return 0;
  // Clears whatever the failed cache lookup may have put in the reply, so the printer's answer is
  // read into zeroed fields.
  reply = R{};
  int iResult = iRunJudged(app, 6, iCase, Selector(kCachedQuerySelector), reply, ePolicy);
  // Stored on result 0 alone, so after a refusal or link failure the next call asks the printer
  // again. The entry is found by the case number and not by the policy, so calls with different
  // policies share one reply.
  if (iResult == 0) app.command.StoreCachedReply(iCase, &reply);
  return iResult;
}

// Drops the space character wherever it stands, also inside the text; tabs and other characters
// stay.
std::string WithoutBlanks(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (c != ' ') s += c;
  }
  return s;
}

// Without blanks; then ".", "-" and "/" go one at a time from the left while the text is
// longer than its field.
std::string RegistrationNumber(std::string_view text) {
  std::string s = WithoutBlanks(text);
  // For example "12.345.678/9012-3" has 17 characters: the first dot goes, then the second, and
  // "12345678/9012-3" with 15 stops the loop with its slash and hyphen kept.
  while (s.size() > static_cast<size_t>(kRegistrationWidth)) {
    size_t nPos = s.find_first_of(".-/");
    // No separator is left to remove: the text goes back longer than its field, and the caller's
    // Right call has to deal with the width.
    if (nPos == std::string::npos) break;
    s.erase(nPos, 1);
  }
  return s;
}

// Shared by the two header exports, which differ in nothing but iWidth (40 or 56). Both read the
// same cached user data, so calling one after the other within ten seconds costs one printer
// query.
int iWriteCliche(CNorvaneApp& app, char* szOut, int iWidth) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szOut)) return 1;
  stUserDataReply reply{};
  int iResult = iCachedQuery(app, kUserDataCase, reply, eResultPolicy::kFailureIsOne);
  if (iResult != 0) return iResult;
  COutputText out(szOut, kClicheSize);
  for (int i = 0; i < kHeaderLines; ++i) {
    // The line is converted from the printer's character page before it is laid out, so the width
    // is applied to the converted text. The buffer is as large as the reply's own field.
    char szLine[sizeof reply.aszHeader[0]];
    CopyFromPrinterPage(app, SlotText(reply.aszHeader[i]), szLine, sizeof szLine);
    out.Left(szLine, iWidth);
  }
  return 0;
}

// Family of the number formed by characters 3 and 4 of the serial number.
int32_t FamilyOf(int32_t iNumber) {
  if (iNumber >= 1 && iNumber <= 3) return 1;
  if (iNumber >= 4 && iNumber <= 7) return 2;
  if (iNumber >= 8 && iNumber <= 10) return 3;
  if (iNumber >= 11 && iNumber <= 12) return 4;
  // The default: 0 and numbers from 13 up share family 3 with 8 to 10, so an unknown number raises
  // no error.
  return 3;
}

// The DS-key block is key material: the link's frame log is off while it crosses the line.
class CFrameLogOff {
 public:
  // The current level is read in the initializer list, before the body sets it to 0; the other way
  // round the destructor would restore 0 and leave the log off for good.
  CFrameLogOff() : m_bLevel(PrinterLink().LogLevel()) { SetLinkLog(nullptr, 0); }
  // Runs on every way out of the scope, so an early return cannot leave the log off.
  ~CFrameLogOff() { SetLinkLog(nullptr, m_bLevel); }
  // Not copyable: a copy's destructor would switch the log back on while the first object still
  // needs it off.
  CFrameLogOff(const CFrameLogOff&) = delete;
  CFrameLogOff& operator=(const CFrameLogOff&) = delete;

 private:
  uint8_t m_bLevel;
};

// Gives the raw link result and leaves the printer's return code in the reply for the caller to
// weigh: iGetFirmwareBuild takes a refusal as an answer, iGetDSKey as a failure.
int iAskDsKey(CNorvaneApp& app, stDsKeyReply& reply, eRecord eWhat) {
  CFrameLogOff logOff;
  // The command has finished before logOff is destroyed, so the whole exchange runs with the log
  // off.
  return iRunCommand(app, 6, kDsKeyCase, Selector(0), reply, eWhat);
}

}  // namespace

int CNorvaneApp::iObterDadosUsuario(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterDadosUsuario(*this, szOut);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stUserDataReply reply{};
  int iResult = iCachedQuery(*this, kUserDataCase, reply, eResultPolicy::kBusyPassedOn);
  if (iResult != 0) return iResult;
  COutputText out(szOut, kUserDataSize);
  // 18 is the width of a CNPJ with its punctuation, as in "NN.NNN.NNN/NNNN-NN", so here blanks go
  // but the separators stay. The two registration numbers give up separators when they are too
  // long for 15.
  out.Right(WithoutBlanks(SlotText(reply.szCnpj)), 18);
  out.Right(RegistrationNumber(SlotText(reply.szIe)), kRegistrationWidth);
  out.Right(RegistrationNumber(SlotText(reply.szIm)), kRegistrationWidth);
  return 0;
}

int CNorvaneApp::iObterNumeroUsuario(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterNumeroUsuario(*this, szOut);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stUserDataReply reply{};
  int iResult = iCachedQuery(*this, kUserDataCase, reply, eResultPolicy::kFailureIsOne);
  if (iResult != 0) return iResult;
  COutputText(szOut, kUserNumberSize).Right(SlotText(reply.szUserNumber), 1);
  return 0;
}

int CNorvaneApp::iObterClicheUsuario(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterClicheUsuario(*this, szOut, kClicheWidth);
  return iWriteCliche(*this, szOut, kClicheWidth);
}

int CNorvaneApp::iObterClicheUsuarioEX(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterClicheUsuario(*this, szOut, kClicheWidthEX);
  return iWriteCliche(*this, szOut, kClicheWidthEX);
}

int CNorvaneApp::iObterNumeroECFLoja(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterNumeroECFLoja(*this, szOut);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stUserDataReply reply{};
  int iResult = iCachedQuery(*this, kUserDataCase, reply, eResultPolicy::kBusyPassedOn);
  if (iResult != 0) return iResult;
  // Copied into a string because the "%s" format below needs a terminated text. "%4.43s" pads on
  // the left to four characters and cuts at 43: "12" becomes "  12".
  const std::string sStore(SlotText(reply.szStoreNumber));
  COutputText(szOut, kEcfStoreNumberSize)
      .Right(SlotText(reply.szEcfNumber), 3)
      .Add("%4.43s", sStore.c_str());
  return 0;
}

int CNorvaneApp::iObterDadosImpressora(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterDadosImpressora(*this, szOut);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stPrinterDataReply reply{};
  int iResult = iCachedQuery(*this, kPrinterDataCase, reply, eResultPolicy::kFailureIsOne);
  if (iResult != 0) return iResult;
  COutputText out(szOut, kPrinterDataSize);
  // Five fields of 20 and a version of 8. iObterNumeroSerie and iObterDadosUltimaRZ cut the serial
  // number out of this text by position, so the first field must stay at offset 0.
  for (const auto& field : reply.aszData1to5) out.Right(SlotText(field), kPrinterDataField);
  out.Right(SlotText(reply.szVersion), 8);
  return 0;
}

// Takes the first field of the printer data text, so it profits from the same reply cache. That
// field is filled from the right, hence the leading blanks to strip.
int CNorvaneApp::iObterNumeroSerie(char* szSerial) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szSerial)) return 1;
  if (iIsQrtProtocol() != 0) return iQrtObterNumeroSerie(szSerial);
  char szData[kPrinterDataSize];
  int iResult = iObterDadosImpressora(szData);
  if (iResult != 0) return iResult;
  std::string_view serial = Piece(szData, 0, kPrinterDataField);
  while (!serial.empty() && serial.front() == ' ') serial.remove_prefix(1);
  COutputText(szSerial, kSerialNumberSize).Cut(serial, kPrinterDataField);
  // A blank serial field counts as a failure even though the query succeeded; the caller's text
  // has been written by then.
  return serial.empty() ? 1 : 0;
}

// With a serial number starting "AB05", characters 3 and 4 give 5 and so family 2. The pointer may
// be null, in which case the result just tells whether the serial number could be read.
int CNorvaneApp::iGetPrinterFamily(int32_t* piFamily) {
  char szSerial[kSerialNumberSize];
  int iResult = iObterNumeroSerie(szSerial);
  if (iResult != 0) return iResult;
  std::string_view serial(szSerial);
  int32_t iNumber = iNumberOf(Piece(serial, 2, 2));
  if (piFamily != nullptr) *piFamily = FamilyOf(iNumber);
  return 0;
}

int CNorvaneApp::iGetFirmwareBuild(char* szBuild, int* piDsKeySupport) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteGetFirmwareBuild(*this, szBuild, piDsKeySupport);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szBuild) || !check.bPresent(2, piDsKeySupport)) return 1;
  // Build and DS-key support are kept in the app after the first reading, and later calls answer
  // from there without the printer.
  if (!szFirmwareBuild.bRead()) {
    stFirmwareBuildReply reply{};
    int iLink = iRunCommand(*this, 6, kFirmwareBuildCase, Selector(0), reply);
    // A busy link is passed on before anything is marked, so the stored state stays as it was and
    // the caller can try again.
    if (iLink == kLinkBusy) return kLinkBusy;
    if (iLink != kLinkOk || reply.words.wReturnCode != 0) {
      szFirmwareBuild.MarkUnread();
      return 1;
    }
    char szRead[kFirmwareBuildSize];
    COutputText(szRead, sizeof szRead).Cut(SlotText(reply.szBuild), 3);
    szFirmwareBuild.Store(szRead);
    stDsKeyReply dsKey{};
    iLink = iAskDsKey(*this, dsKey, eRecord::kLeave);
    if (iLink == kLinkBusy) return kLinkBusy;
    if (iLink != kLinkOk) {
      szFirmwareBuild.MarkUnread();
      return 1;
    }
    // A refusal is a valid answer here: return code 0 means the printer knows the DS-key command,
    // and any other code means no support. The link result has been checked first, so a broken
    // link is not mistaken for a missing feature.
    bDSKeySupport = dsKey.words.wReturnCode == 0 ? 1 : 0;
  }
  COutputText(szBuild, kFirmwareBuildSize).Cut(szFirmwareBuild.Text(), 3);
  *piDsKeySupport = bDSKeySupport;
  return 0;
}

// The key block is not handed out raw: it goes through iSignBlock, whose result is the call's
// result. A link failure or a refusal ends the call before that, with szOut not yet filled.
int CNorvaneApp::iGetDSKey(char* szOut) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stDsKeyReply reply{};
  // Recorded, so that a refusal shows its cause.
  int iLink = iAskDsKey(*this, reply, eRecord::kRecord);
  if (int iResult = iJudge(eResultPolicy::kFailureIsOne, iLink, ReplyWords(reply))) return iResult;
  return iSignBlock(reinterpret_cast<const uint8_t*>(reply.acBlock), szOut, kSignedDsKeySize);
}

}  // namespace norvane
