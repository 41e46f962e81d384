// What every printer operation shares, so that each one reads as its steps: the argument
// checks, one classic command run and recorded, the result policy that turns its outcome into
// the operation's result, the reads of reply slots, the bounded writer of fixed-width outputs
// into a caller's buffer, the code-page translation of copies and the firmware-build refresh.
//
//   CArgumentCheck check(app);
//   if (!check.bPresent(1, szOut)) return 1;
//   stCountersReply reply{};
//   int iResult = iRunJudged(app, 6, 16, Selector(0), reply, eResultPolicy::kBusyPassedOn);
//   if (iResult != 0) return iResult;
//   COutputText out(szOut, kCountersSize);
//   for (const auto& counter : reply.aszCounter) out.Number(llSlotNumber(counter), 6);
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "frame/norvane_app.h"
#include "link/classic_params.h"
#include "link/classic_records.h"
#include "link/serial_link.h"

namespace norvane {

// ---- Results ----

// How an operation turns the outcome of its command into its result.
enum class eResultPolicy : uint8_t {
  kFailureIsOne,   // any link error (28 included) or a return code other than 0: 1
  kBusyPassedOn,   // a link result of 28 passed on as 28; any other failure 1
  kLinkErrorAsIs,  // a link error passed on as it is; a return code other than 0: 1
  kLinkFailureOnly,  // 1 only for a link error; the return code stays in the status record
};

// 0 when the link result and the return code are 0, else the policy's failure result.
int iJudge(eResultPolicy ePolicy, int iLinkResult, const stReply& words);

// ---- Commands ----

enum class eRecord : uint8_t {
  kRecord,  // SetCommandStatus with the link result and the reply's three words
  kLeave,   // the status record is not touched
};

// A parameter block holding only a selector (which chooses the extension word).
inline stTextParams Selector(int32_t iSelector) {
  stTextParams params;
  params.iSelector = iSelector;
  return params;
}
// A selector and the texts of slots 1, 2, ...
stTextParams SelectorAndTexts(int32_t iSelector, std::initializer_list<const char*> texts);

// The three words of a reply record, copied: a packed record may lie anywhere.
inline stReply ReplyWords(const stReply& reply) { return reply; }
template <class R>
stReply ReplyWords(const R& reply) {
  return reply.words;
}

// Runs one classic command on the application's command object and records its outcome
// unless told not to. Returns the link result (the builder's result).
template <class P, class R>
int iRunCommand(CNorvaneApp& app, int32_t iGroup, int32_t iCase, const P& params, R& reply,
                eRecord eWhat = eRecord::kRecord) {
  int iLinkResult = app.command.iExecute(iGroup, iCase, &params, &reply);
  if (eWhat == eRecord::kRecord) app.SetCommandStatus(iLinkResult, ReplyWords(reply));
  return iLinkResult;
}

// Runs, records and judges one command: 0 when it was carried out, else the policy's result.
template <class P, class R>
int iRunJudged(CNorvaneApp& app, int32_t iGroup, int32_t iCase, const P& params, R& reply,
               eResultPolicy ePolicy) {
  int iLinkResult = iRunCommand(app, iGroup, iCase, params, reply);
  return iJudge(ePolicy, iLinkResult, ReplyWords(reply));
}

// ---- Arguments ----

// The argument checks of one operation through the validator: cleared at construction; the
// first failing check records its parameter error (SetStatusAll with the error and four zeros)
// and every later check fails without recording.
class CArgumentCheck {
 public:
  explicit CArgumentCheck(CNorvaneApp& app);
  // A text argument under the validator's flags; a date or time may be pointed at the
  // validator's normalised copy.
  bool bCheck(int iArgNumber, const char*& rpszArg, unsigned uFlags, int iMaxLength = 0);
  // An output (or any pointer) that must be present.
  bool bPresent(int iArgNumber, const void* pArg);
  bool bFailed() const { return m_bFailed; }

 private:
  CNorvaneApp& m_app;
  bool m_bFailed = false;
};

// ---- Reply slots (untrusted: read only up to the slot's end) ----

template <size_t N>
std::string_view SlotText(const char (&acSlot)[N]) {
  return std::string_view(acSlot, strnlen(acSlot, N));
}
// Characters [nFrom, nFrom + nCount) of a text; empty or shorter where the text ends first.
inline std::string_view Piece(std::string_view text, size_t nFrom, size_t nCount) {
  if (nFrom >= text.size()) return {};
  return text.substr(nFrom, nCount);
}

// The slot's decimal digits (leading blanks and a sign allowed), saturating at the 32-bit and
// 64-bit limits; 0 when it holds no number.
int32_t iNumberOf(std::string_view text);
int64_t llNumberOf(std::string_view text);
template <size_t N>
int32_t iSlotNumber(const char (&acSlot)[N]) {
  return iNumberOf(SlotText(acSlot));
}
template <size_t N>
int64_t llSlotNumber(const char (&acSlot)[N]) {
  return llNumberOf(SlotText(acSlot));
}

// A document counter that may name a file: exactly six decimal digits.
bool bIsSixDigitCounter(std::string_view text);

// ---- Outputs ----

// Writes the pieces of a fixed-width output one after the other into a caller's buffer of the
// documented size: never past it, always terminated. The buffer is emptied at construction; a
// null buffer takes nothing.
class COutputText {
 public:
  COutputText(char* szOut, size_t nSize);
  // A piece formatted as printf does; what does not fit is cut (and bCut() says so).
  COutputText& Add(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
  // A text right-aligned in iWidth, cut to iWidth ("%W.Ws").
  COutputText& Right(std::string_view text, int iWidth);
  // A text left-aligned in at least iWidth, not cut ("%-Ws").
  COutputText& Left(std::string_view text, int iWidth);
  // The first iWidth characters of a text, not padded ("%.Ws").
  COutputText& Cut(std::string_view text, int iWidth);
  // A number without sign in exactly iWidth digits, zeros in front: a number too wide keeps
  // its low-order digits and a negative one is written as zeros, each logged.
  COutputText& Number(int64_t llValue, int iWidth);
  bool bCut() const { return m_bCut; }
  size_t Length() const { return m_nLength; }

 private:
  void Append(std::string_view text);

  char* m_szOut;
  size_t m_nSize;
  size_t m_nLength = 0;
  bool m_bCut = false;
};

// An amount of a reply into a caller's field of nSize bytes with its terminator, never cut: its
// leading zeros beyond the field dropped (bFitAmount). 0; or, when its digits do not fit,
// nothing written, the reply recorded as one the library cannot read (link result 9, logged),
// and 1.
int iPutAmount(CNorvaneApp& app, std::string_view amount, char* szOut, size_t nSize);
// Whether an amount of a reply fits a caller's field of iWidth digits whole (a negative one
// is written as zeros, as COutputText::Number does).
bool bAmountFits(int64_t llValue, int iWidth);
// A reply whose amount does not fit the caller's field of iWidth digits: recorded as one the
// library cannot read (link result 9) with a log line; 1. The caller writes nothing.
int iAmountTooWide(CNorvaneApp& app, int64_t llValue, int iWidth);

// Writes a 32-bit state into a caller's int, when one is given.
inline void PutState(int* piOut, int32_t iValue) {
  if (piOut != nullptr) *piOut = iValue;
}

// ---- Code pages ----

// A copy of a text read from the printer, translated to the caller's page (cut to nSize - 1).
void CopyFromPrinterPage(CNorvaneApp& app, std::string_view printerText, char* szOut,
                         size_t nSize);
// A copy of a caller's text translated to the printer's page (cut to nSize - 1).
void CopyToPrinterPage(CNorvaneApp& app, const char* szText, char* szOut, size_t nSize);

// ---- Firmware build ----

// Reads the numeric firmware build when it is not known yet: 0, or the refresh's failure,
// which the operation that asked ends with.
int iKnowFirmwareBuild(CNorvaneApp& app);

}  // namespace norvane
