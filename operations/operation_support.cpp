/*
 * Carries an operation from its arguments to its result. Arguments are checked and packed behind a
 * selector, the link's result and the printer's return code are judged into one number, and reply
 * slots are parsed and laid out in fixed-width fields of the caller's buffer. Output pieces are
 * appended through one bounded writer, so a short buffer cuts the text instead of overrunning.
 * Failures found here are left in the app's status, and oddities in values go to the library log.
 */
#include "operations/operation_support.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>

#include "frame/library_log.h"
#include "link/command.h"

namespace norvane {

// ---- Results ----

int iJudge(eResultPolicy ePolicy, int iLinkResult, const stReply& words) {
  // The policies differ only once something failed. A command that arrived but was refused by the
  // printer gives 1, except under kLinkFailureOnly, where the caller gets 0 and has to look at
  // wReturnCode itself.
  if (iLinkResult == kLinkOk && words.wReturnCode == 0) return 0;
  if (iLinkResult == kLinkOk) return ePolicy == eResultPolicy::kLinkFailureOnly ? 0 : 1;
  switch (ePolicy) {
    // Busy keeps its own value so that the caller can tell it from other link failures, which
    // become 1.
    case eResultPolicy::kBusyPassedOn: return iLinkResult == kLinkBusy ? kLinkBusy : 1;
    case eResultPolicy::kLinkErrorAsIs: return iLinkResult;
    case eResultPolicy::kFailureIsOne:
    case eResultPolicy::kLinkFailureOnly: break;
  }
  return 1;
}

// ---- Commands ----

stTextParams SelectorAndTexts(int32_t iSelector, std::initializer_list<const char*> texts) {
  stTextParams params = Selector(iSelector);
  int i = 0;
  for (const char* szText : texts) {
    // Texts beyond the record's kMaxTexts slots are dropped silently.
    if (i == stTextParams::kMaxTexts) break;
    params.apszText[i++] = szText;
  }
  return params;
}

// ---- Arguments ----

CArgumentCheck::CArgumentCheck(CNorvaneApp& app) : m_app(app) { m_app.validator.Clear(); }

bool CArgumentCheck::bCheck(int iArgNumber, const char*& rpszArg, unsigned uFlags,
                            int iMaxLength) {
  // The first failure sticks: later checks on the same object return false without running, so the
  // status keeps the first bad argument's error.
  if (m_bFailed) return false;
  if (m_app.validator.iCheck(iArgNumber, rpszArg, 0, uFlags, iMaxLength) != 0) {
    m_bFailed = true;
    m_app.SetStatusAll({.iParamError = m_app.validator.iErrorCode()});
    return false;
  }
  return true;
}

bool CArgumentCheck::bPresent(int iArgNumber, const void* pArg) {
  // The check takes its pointer by reference, so it works on this local one and the caller's
  // pointer stays as it was.
  const char* pszArg = static_cast<const char*>(pArg);
  return bCheck(iArgNumber, pszArg, kCheckNotNull);
}

// ---- Reply slots ----

namespace {

// Leading white space, a sign and the decimal digits, accumulated up to iLimit (which the
// magnitude then keeps).
template <class T>
T NumberOf(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool bNegative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) bNegative = text[i++] == '-';
  using U = std::make_unsigned_t<T>;
  // A negative magnitude may be one larger: for int32_t, 2147483648 against 2147483647.
  const U uLimit = bNegative ? static_cast<U>(std::numeric_limits<T>::max()) + 1
                             : static_cast<U>(std::numeric_limits<T>::max());
  U uValue = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    U uDigit = static_cast<U>(text[i] - '0');
    // Tests before multiplying, so nothing wraps. For int32_t at 214748364, a next digit 7 gives
    // 2147483647, while 8 exceeds (2147483647 - 8) / 10 = 214748363 and pins the value to the
    // limit, where further digits keep it.
    uValue = uValue > (uLimit - uDigit) / 10 ? uLimit : uValue * 10 + uDigit;
  }
  if (!bNegative) return static_cast<T>(uValue);
  // The magnitude of the minimum has no positive counterpart in T, so it is returned directly
  // instead of being negated.
  return uValue == uLimit ? std::numeric_limits<T>::min() : static_cast<T>(-static_cast<T>(uValue));
}

}  // namespace

int32_t iNumberOf(std::string_view text) { return NumberOf<int32_t>(text); }
int64_t llNumberOf(std::string_view text) { return NumberOf<int64_t>(text); }

// ---- Outputs ----

COutputText::COutputText(char* szOut, size_t nSize) : m_szOut(szOut), m_nSize(szOut ? nSize : 0) {
  if (m_nSize > 0) m_szOut[0] = '\0';
}

void COutputText::Append(std::string_view text) {
  if (m_nSize == 0) {
    if (!text.empty()) m_bCut = true;
    return;
  }
  // m_nLength never passes m_nSize - 1, so the subtraction cannot wrap and the terminator has its
  // place.
  size_t nRoom = m_nSize - 1 - m_nLength;
  size_t n = text.size() <= nRoom ? text.size() : nRoom;
  if (n < text.size()) m_bCut = true;
  // An empty view may carry no pointer at all.
  if (n > 0) std::memcpy(m_szOut + m_nLength, text.data(), n);
  m_nLength += n;
  m_szOut[m_nLength] = '\0';
}

COutputText& COutputText::Add(const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  va_list copy;
  va_copy(copy, args);
  // The measuring pass uses up the copy of the argument list; args stays fresh for the real
  // formatting.
  int iLength = std::vsnprintf(nullptr, 0, szFormat, copy);
  va_end(copy);
  if (iLength > 0) {
    std::string sPiece(static_cast<size_t>(iLength) + 1, '\0');
    std::vsnprintf(sPiece.data(), sPiece.size(), szFormat, args);
    sPiece.resize(static_cast<size_t>(iLength));
    Append(sPiece);
  }
  va_end(args);
  return *this;
}

COutputText& COutputText::Right(std::string_view text, int iWidth) {
  size_t nWidth = iWidth > 0 ? static_cast<size_t>(iWidth) : 0;
  // Text that is too long keeps its first characters: in width 6, "12" becomes four blanks and
  // "12", and "1234567" becomes "123456".
  if (text.size() > nWidth) text = text.substr(0, nWidth);
  Append(std::string(nWidth - text.size(), ' '));
  Append(text);
  return *this;
}

COutputText& COutputText::Left(std::string_view text, int iWidth) {
  size_t nWidth = iWidth > 0 ? static_cast<size_t>(iWidth) : 0;
  // Unlike Right, the width is only a minimum here: longer text goes in whole.
  Append(text);
  if (text.size() < nWidth) Append(std::string(nWidth - text.size(), ' '));
  return *this;
}

COutputText& COutputText::Cut(std::string_view text, int iWidth) {
  size_t nWidth = iWidth > 0 ? static_cast<size_t>(iWidth) : 0;
  // Shortens to the width but adds no padding, so the pieces after it move left when the text is
  // short.
  Append(text.substr(0, std::min(text.size(), nWidth)));
  return *this;
}

COutputText& COutputText::Number(int64_t llValue, int iWidth) {
  if (iWidth <= 0) return *this;
  std::string sDigits;
  if (llValue < 0) {
    LibraryLogf("Valor negativo num campo sem sinal: %" PRId64, llValue);
    sDigits.assign(static_cast<size_t>(iWidth), '0');
  } else {
    sDigits = std::to_string(llValue);
    if (sDigits.size() > static_cast<size_t>(iWidth)) {
      LibraryLogf("Valor maior que o campo de %d digitos: %" PRId64, iWidth, llValue);
      // Drops the leading digits to keep the field's width: 1234567 in 6 digits is written as
      // "234567", and 42 as "000042".
      sDigits.erase(0, sDigits.size() - static_cast<size_t>(iWidth));
    } else {
      sDigits.insert(0, static_cast<size_t>(iWidth) - sDigits.size(), '0');
    }
  }
  Append(sDigits);
  return *this;
}

int iPutAmount(CNorvaneApp& app, std::string_view amount, char* szOut, size_t nSize) {
  std::string_view fitted = amount;
  // One byte is held back for the terminator. When the amount does not fit, szOut is left
  // untouched and the status reports an overflow.
  if (nSize > 0 && bFitAmount(fitted, nSize - 1)) {
    COutputText(szOut, nSize).Add("%.*s", static_cast<int>(fitted.size()), fitted.data());
    return 0;
  }
  LibraryLogf("Valor da resposta com %zu digitos onde cabem %zu; resposta nao lida",
              fitted.size(), nSize > 0 ? nSize - 1 : 0);
  app.SetCommandStatus(kLinkOverflow, {});
  return 1;
}

bool bAmountFits(int64_t llValue, int iWidth) {
  // A negative amount goes as zeros, logged, as every unsigned field writes it.
  if (llValue < 0) return true;
  // For example, 1000 does not fit a width of 3, and a width of 0 holds no amount from 0 up.
  return iWidth > 0 && std::to_string(llValue).size() <= static_cast<size_t>(iWidth);
}

int iAmountTooWide(CNorvaneApp& app, int64_t llValue, int iWidth) {
  LibraryLogf("Valor da resposta %" PRId64 " maior que o campo de %d digitos; resposta nao lida",
              llValue, iWidth);
  app.SetCommandStatus(kLinkOverflow, {});
  return 1;
}

// ---- Code pages ----

void CopyFromPrinterPage(CNorvaneApp& app, std::string_view printerText, char* szOut,
                         size_t nSize) {
  if (szOut == nullptr || nSize == 0) return;
  // The converter takes a C string, and a view need not end in a terminator.
  std::string sText(printerText);
  // The translator's own direction is the caller's page to the printer's: turned round for
  // the copy and back again.
  app.codePage.iSwapDirection();
  app.codePage.iConvertCopy(sText.c_str(), szOut, nSize);
  // Must run after each copy: a return between the two swaps would leave the translator reversed
  // for CopyToPrinterPage.
  app.codePage.iSwapDirection();
}

void CopyToPrinterPage(CNorvaneApp& app, const char* szText, char* szOut, size_t nSize) {
  app.codePage.iConvertCopy(szText, szOut, nSize);
}

bool bIsSixDigitCounter(std::string_view text) {
  // Strict on purpose of use in file names: "000123" passes, while "123" or a blank-padded counter
  // does not.
  return text.size() == 6 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- Firmware build ----

int iKnowFirmwareBuild(CNorvaneApp& app) {
  // -1 marks a build not yet read, so the refresh is skipped once it is known; callers read
  // app.iFirmwareBuild only after a 0 from here.
  if (app.iFirmwareBuild != -1) return 0;
  return app.iRefreshFirmwareBuild();
}

}  // namespace norvane
