// The text the journal keeps of what a ticket owes (see ticket_owed_text.h).
#include "operations/ticket_owed_text.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <cstring>

namespace norvane {

namespace {

// Turns an stTicketOwed into one text and back, so that what one run leaves owed can be taken up
// by a later one. OwedText writes a version, then a name and its values for whatever is owed, then
// an end name, all through CFields. bReadOwedText walks the same sequence with CFieldReader, picks
// values by name and merges them into the caller's struct only once the end is reached. Values are
// told apart by position alone, so OwedText and the bRead functions must keep the same order.
constexpr std::string_view kVersion = "devido 1";
// The last field: a text cut anywhere is no text of ours.
constexpr std::string_view kEnd = "fim";
// A field longer than this is no field of ours.
constexpr size_t kFieldLimit = 4096;

class CFields {
 public:
  // The length counts bytes: "item" becomes "4:item" and an empty text "0:". Pass literals as
  // std::string_view, since a bare const char* would pick the bool overload.
  void Put(std::string_view s) {
    m_s += std::to_string(s.size());
    m_s += ':';
    m_s += s;
  }
  void Put(int64_t ll) { Put(std::string_view(std::to_string(ll))); }
  void Put(bool b) { Put(std::string_view(b ? "1" : "0")); }
  // A zero char, such as a rounding not yet known, is written as an empty field, and bChar turns
  // it back into 0.
  void Put(char c) { Put(std::string_view(&c, c == 0 ? 0 : 1)); }
  const std::string& Text() const { return m_s; }

 private:
  std::string m_s;
};

class CFieldReader {
 public:
  explicit CFieldReader(std::string_view s) : m_s(s) {}
  bool bEnd() const { return m_s.empty(); }
  // Takes the next field off the front. On false neither s nor the remaining text has changed.
  bool bText(std::string& s) {
    const size_t nColon = m_s.find(':');
    // One to four digits must precede the colon. Only the first colon counts, so those inside a
    // field's bytes do no harm.
    if (nColon == std::string_view::npos || nColon == 0 || nColon > 4) return false;
    size_t n = 0;
    const auto [p, ec] = std::from_chars(m_s.data(), m_s.data() + nColon, n);
    // The length must be digits throughout and no more than the bytes left after the colon: a text
    // cut to "3:fi" is refused here.
    if (ec != std::errc() || p != m_s.data() + nColon || n > kFieldLimit ||
        n > m_s.size() - nColon - 1) {
      return false;
    }
    s.assign(m_s.substr(nColon + 1, n));
    m_s.remove_prefix(nColon + 1 + n);
    return true;
  }
  // T must have a range that fits in int64_t, or the casts of its limits below would be wrong. For
  // a 32-bit T, "2147483648" is refused instead of wrapping to a negative number. The field is
  // consumed even when its value is refused.
  template <class T>
  bool bNumber(T& v) {
    std::string s;
    if (!bText(s) || s.empty()) return false;
    int64_t ll = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), ll);
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    if (ll < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        ll > static_cast<int64_t>(std::numeric_limits<T>::max())) {
      return false;
    }
    v = static_cast<T>(ll);
    return true;
  }
  bool bFlag(bool& b) {
    std::string s;
    if (!bText(s) || (s != "0" && s != "1")) return false;
    b = s == "1";
    return true;
  }
  bool bChar(char& c) {
    std::string s;
    if (!bText(s) || s.size() > 1) return false;
    c = s.empty() ? 0 : s[0];
    return true;
  }

 private:
  std::string_view m_s;
};

// The cases must equal the numeric values OwedText writes for eOpen. An unlisted number, such as
// 5, fails instead of becoming an enumerator that does not exist.
bool bOpenDocumentOf(int iValue, eOpenDocument& e) {
  switch (iValue) {
    case -1: e = eOpenDocument::kUnread; return true;
    case 0: e = eOpenDocument::kNone; return true;
    case 1: e = eOpenDocument::kTicket; return true;
    case 2: e = eOpenDocument::kOther; return true;
    case 8: e = eOpenDocument::kNonFiscal; return true;
    default: return false;
  }
}

// A failure midway leaves item half filled, which does no harm because bReadOwedText then drops
// all it has read.
bool bReadItem(CFieldReader& r, stOwedItem& item) {
  return r.bFlag(item.bSaleUnknown) && r.bNumber(item.iNumber) && r.bText(item.sCode) &&
         r.bText(item.sDescription) && r.bNumber(item.iQuantity) && r.bText(item.sUnit) &&
         r.bNumber(item.llUnitPrice) && r.bText(item.sTaxSent) && r.bChar(item.cRounding) &&
         r.bChar(item.cQuantityDecimals) && r.bChar(item.cPriceDecimals);
}

bool bReadStep(CFieldReader& r, stOwedStep& step) {
  int iKind = 0;
  stStepRecord& rec = step.record;
  if (!r.bText(step.sWhat) || !r.bNumber(step.llBefore) || !r.bNumber(step.iMoves) ||
      !r.bNumber(iKind) || !r.bNumber(rec.iItem) || !r.bNumber(rec.llAmount) ||
      !r.bChar(rec.cKind) || !r.bFlag(rec.bDiscount) || !r.bFlag(rec.bSetSubtotal) ||
      !r.bNumber(rec.iQuantity) || !r.bNumber(rec.iDecimals)) {
    return false;
  }
  // Checked before the cast. kCancelItemPart is the upper bound, so a kind numbered after it is
  // refused until this line changes.
  if (iKind < 0 || iKind > static_cast<int>(eStepRecord::kCancelItemPart)) return false;
  rec.eWhat = static_cast<eStepRecord>(iKind);
  // bSettleStep compares iMoves with the direction the subtotal moved, -1 or 1, so no other value
  // could ever match.
  return step.iMoves == -1 || step.iMoves == 1;
}

bool bReadCancel(CFieldReader& r, stOwedCancel& cancel) {
  std::string sKind;
  if (!r.bFlag(cancel.bStateRead) || !r.bFlag(cancel.bTicketOpen) ||
      !r.bFlag(cancel.bSubtotalRead) || !r.bFlag(cancel.bCountersRead) ||
      !r.bNumber(cancel.llSubtotal) || !r.bNumber(cancel.iCoo) || !r.bNumber(cancel.iCcf) ||
      !r.bNumber(cancel.iCooBefore) || !r.bText(sKind) || sKind.size() >= sizeof cancel.szLastKind) {
    return false;
  }
  // The size check above leaves room for the terminating zero copied here.
  std::memcpy(cancel.szLastKind, sKind.c_str(), sKind.size() + 1);
  // The text has no field for bOwed: a cancellation being there at all means it is owed.
  cancel.bOwed = true;
  return true;
}

}  // namespace

// The same debts must give the same text, as KeepOwedInJournal compares it with the last one kept
// to decide whether to write.
std::string OwedText(const stTicketOwed& owed) {
  if (!owed.bAny()) return {};
  CFields f;
  f.Put(kVersion);
  if (owed.bOpening) {
    f.Put(std::string_view("abertura"));
    f.Put(static_cast<int64_t>(owed.openingBefore.iCoo));
    f.Put(static_cast<int64_t>(owed.openingBefore.eOpen));
  }
  if (owed.bDate) {
    f.Put(std::string_view("data"));
    // Only the wall clock is written. The opening's tick means nothing in another run, and
    // ReadKeptOwed works it out again from this time.
    f.Put(owed.llOpenedWallMs);
  }
  if (owed.bNumbers) f.Put(std::string_view("numeros"));
  if (owed.bSubtotal) {
    f.Put(std::string_view("subtotal"));
    f.Put(owed.llSubtotalShift);
  }
  if (owed.bSubtotalAdjusted) f.Put(std::string_view("ajustado"));
  for (const stOwedItem& item : owed.items) {
    f.Put(std::string_view("item"));
    f.Put(item.bSaleUnknown);
    f.Put(static_cast<int64_t>(item.iNumber));
    f.Put(item.sCode);
    f.Put(item.sDescription);
    f.Put(static_cast<int64_t>(item.iQuantity));
    f.Put(item.sUnit);
    f.Put(item.llUnitPrice);
    f.Put(item.sTaxSent);
    f.Put(item.cRounding);
    f.Put(item.cQuantityDecimals);
    f.Put(item.cPriceDecimals);
  }
  for (const stOwedStep& step : owed.steps) {
    const stStepRecord& rec = step.record;
    f.Put(std::string_view("passo"));
    f.Put(step.sWhat);
    f.Put(step.llBefore);
    f.Put(static_cast<int64_t>(step.iMoves));
    f.Put(static_cast<int64_t>(rec.eWhat));
    f.Put(static_cast<int64_t>(rec.iItem));
    f.Put(rec.llAmount);
    f.Put(rec.cKind);
    f.Put(rec.bDiscount);
    f.Put(rec.bSetSubtotal);
    f.Put(static_cast<int64_t>(rec.iQuantity));
    f.Put(static_cast<int64_t>(rec.iDecimals));
  }
  for (const stOwedPayment& payment : owed.payments) {
    f.Put(std::string_view("pagamento"));
    f.Put(payment.bPaymentUnknown);
    f.Put(payment.sCode);
    f.Put(payment.llAmount);
  }
  if (owed.bClose) f.Put(std::string_view("fechamento"));
  if (owed.cancel.bOwed) {
    const stOwedCancel& c = owed.cancel;
    f.Put(std::string_view("cancelamento"));
    f.Put(c.bStateRead);
    f.Put(c.bTicketOpen);
    f.Put(c.bSubtotalRead);
    f.Put(c.bCountersRead);
    f.Put(c.llSubtotal);
    f.Put(static_cast<int64_t>(c.iCoo));
    f.Put(static_cast<int64_t>(c.iCcf));
    f.Put(static_cast<int64_t>(c.iCooBefore));
    f.Put(std::string_view(c.szLastKind));
  }
  f.Put(kEnd);
  return f.Text();
}

// An empty text fails at the version, so the caller must treat "nothing owed" before calling.
bool bReadOwedText(std::string_view text, stTicketOwed& owed) {
  CFieldReader r(text);
  std::string sVersion;
  if (!r.bText(sVersion) || sVersion != kVersion) return false;
  // Filled apart from owed, so that a text refused at its last field still leaves owed as it was.
  stTicketOwed read;
  for (;;) {
    std::string sKind;
    if (!r.bText(sKind)) return false;
    if (sKind == kEnd) {
      // Bytes after the end field also make the text invalid.
      if (!r.bEnd()) return false;
      break;
    }
    bool bOk = true;
    if (sKind == "abertura") {
      int iOpen = 0;
      read.bOpening = true;
      bOk = r.bNumber(read.openingBefore.iCoo) && r.bNumber(iOpen) &&
            bOpenDocumentOf(iOpen, read.openingBefore.eOpen);
    } else if (sKind == "data") {
      read.bDate = true;
      bOk = r.bNumber(read.llOpenedWallMs);
    } else if (sKind == "numeros") {
      read.bNumbers = true;
    } else if (sKind == "subtotal") {
      read.bSubtotal = true;
      bOk = r.bNumber(read.llSubtotalShift);
    } else if (sKind == "ajustado") {
      read.bSubtotalAdjusted = true;
    } else if (sKind == "item") {
      read.items.emplace_back();
      bOk = bReadItem(r, read.items.back());
    } else if (sKind == "passo") {
      read.steps.emplace_back();
      bOk = bReadStep(r, read.steps.back());
    } else if (sKind == "pagamento") {
      stOwedPayment payment;
      bOk = r.bFlag(payment.bPaymentUnknown) && r.bText(payment.sCode) &&
            r.bNumber(payment.llAmount);
      read.payments.push_back(std::move(payment));
    } else if (sKind == "fechamento") {
      read.bClose = true;
    } else if (sKind == "cancelamento") {
      bOk = bReadCancel(r, read.cancel);
    } else {
      // The number of values behind an unknown name cannot be told, so it cannot be skipped.
      bOk = false;
    }
    if (!bOk) return false;
  }
  owed.bOpening = owed.bOpening || read.bOpening;
  // For single values the text wins over what owed already holds, while the plain flags are joined
  // with "or".
  if (read.bOpening) owed.openingBefore = read.openingBefore;
  if (read.bDate) {
    owed.bDate = true;
    owed.llOpenedWallMs = read.llOpenedWallMs;
  }
  owed.bNumbers = owed.bNumbers || read.bNumbers;
  if (read.bSubtotal) {
    owed.bSubtotal = true;
    owed.llSubtotalShift = read.llSubtotalShift;
  }
  owed.bSubtotalAdjusted = owed.bSubtotalAdjusted || read.bSubtotalAdjusted;
  // What an earlier run owes came before anything this run owes.
  owed.items.insert(owed.items.begin(), read.items.begin(), read.items.end());
  owed.steps.insert(owed.steps.begin(), read.steps.begin(), read.steps.end());
  owed.payments.insert(owed.payments.begin(), read.payments.begin(), read.payments.end());
  owed.bClose = owed.bClose || read.bClose;
  // Without the condition, a text with no cancellation would erase one this run owes.
  if (read.cancel.bOwed) owed.cancel = read.cancel;
  return true;
}

}  // namespace norvane
