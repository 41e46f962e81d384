// The document registers of the PAF-ECF writer: the coupon (R04), its items (R05) and its
// payments (R07) are staged while the caller reads the document and written when it flushes
// them; the fill step gives every register at least one line.
#include <string>

#include "frame/library_log.h"
#include "writers/fixed_fields.h"
#include "writers/paf_writer.h"

namespace norvane {
namespace {

using F = eFieldForm;

// Ten to the 13th: the remainder of a division by it is what fits in 13 digits, so 12345678901234
// becomes 2345678901234.
constexpr int64_t kThirteenDigits = 10000000000000LL;

// The four registers' lines share a start; each value list must therefore give serial, letter and
// model in this order straight after the register name.
#define PAF_HEAD {"serial", 20, F::kLeft}, {"MF letter", 1, F::kChar}, {"model", 20, F::kLeft}

// Column order is the contract here: FlushCoupon passes 19 values that are matched to these 19
// entries by position, so a column added, moved or removed needs the same change there. CCF comes
// before COO in this register, the reverse of R05 and R07.
const stFixedField kR04[] = {
    {"register", 3, F::kFixed},         PAF_HEAD,
    {"user number", 2, F::kRight},      {"CCF", 6, F::kNumber},
    {"COO", 6, F::kNumber},             {"date", 8, F::kRight},
    {"subtotal", 14, F::kNumber},       {"discount", 13, F::kNumber},
    {"discount kind", 1, F::kChar},     {"surcharge", 13, F::kNumber},
    {"surcharge kind", 1, F::kChar},    {"net total", 14, F::kNumber},
    {"cancel", 1, F::kChar},            {"cancelled surcharge", 13, F::kNumber},
    {"order", 1, F::kChar},             {"buyer name", 40, F::kLeft},
    {"buyer document", 14, F::kLeft},
};
// Matched by position with the value list in FlushItems. COO comes before CCF here, and the
// rounding column takes no staged value: FlushItems always passes "T" for it.
const stFixedField kR05[] = {
    {"register", 3, F::kFixed},          PAF_HEAD,
    {"user number", 2, F::kLeft},        {"COO", 6, F::kNumber},
    {"CCF", 6, F::kNumber},              {"item number", 3, F::kNumber},
    {"code", 14, F::kLeft},              {"description", 100, F::kLeft},
    {"quantity", 7, F::kNumber},         {"unit", 3, F::kLeft},
    {"unit price", 8, F::kNumber},       {"discount", 8, F::kNumber},
    {"surcharge", 8, F::kNumber},        {"net total", 14, F::kNumber},
    {"totaliser", 7, F::kLeft},          {"cancel", 1, F::kChar},
    {"cancelled quantity", 7, F::kNumber}, {"cancelled value", 13, F::kNumber},
    {"cancelled surcharge", 13, F::kNumber}, {"rounding", 1, F::kFixed},
    {"production", 1, F::kChar},         {"quantity decimals", 1, F::kChar},
    {"price decimals", 1, F::kChar},
};
// Matched by position with the value list in FlushPayments; the three counters run COO, CCF, GNF.
const stFixedField kR07[] = {
    {"register", 3, F::kFixed},        PAF_HEAD,
    {"user number", 2, F::kRight},     {"COO", 6, F::kNumber},
    {"CCF", 6, F::kNumber},            {"GNF", 6, F::kNumber},
    {"payment means", 15, F::kLeft},   {"value", 13, F::kNumber},
    {"reversal", 1, F::kChar},         {"reversed value", 13, F::kNumber},
};

// The integer value of a counter or quantity text: leading blanks skipped, then its digits.
int64_t llValueOf(std::string_view sText) {
  // Only blanks are skipped, and a text that is empty or all blanks counts as 0 without reaching
  // the digit conversion.
  size_t n = sText.find_first_not_of(' ');
  return n == std::string_view::npos ? 0 : llDigitsToInt64(sText.substr(n));
}

// The last 13 digits of an amount, as the 13-digit fields keep it.
int64_t llLast13(int64_t llAmount) { return llAmount >= 0 ? llAmount % kThirteenDigits : llAmount; }

// Serial and model as the stage keeps them: a given text as it is (padded to 20 by the line),
// none the default, the serial right-aligned in 20.
template <size_t N>
void StageSerial(char (&szSlot)[N], std::string_view sGiven, std::string_view sDefault) {
  if (!sGiven.empty()) {
    SetSlot(szSlot, sGiven);
  } else {
    // The cut to 20 must come before the padding: a longer default would make the unsigned 20 -
    // size() wrap to a huge count. A default "ABC" becomes 17 blanks and "ABC", and an empty one
    // becomes 20 blanks.
    sDefault = sDefault.substr(0, 20);
    SetSlot(szSlot, std::string(20 - sDefault.size(), ' ') + std::string(sDefault));
  }
}
template <size_t N>
void StageModel(char (&szSlot)[N], std::string_view sGiven, std::string_view sDefault) {
  SetSlot(szSlot, sGiven.empty() ? sDefault : sGiven);
}

// The buyer's CPF or CNPJ: the digits of its first 20 characters, right-aligned in 14 zeros.
std::string BuyerDigits(std::string_view sDocument) {
  std::string sDigits;
  // Punctuation is dropped, not counted as a digit: a CPF written 123.456.789-09 gives 11 digits
  // and leaves as 00012345678909. A punctuated CNPJ has 18 characters, so it fits in the 20 read.
  for (char c : sDocument.substr(0, 20)) {
    if (c >= '0' && c <= '9') sDigits += c;
  }
  // Keeps the last 14 digits, which also guarantees that the zero count on the next line cannot go
  // below zero. No digits at all gives 14 zeros.
  if (sDigits.size() > 14) sDigits = sDigits.substr(sDigits.size() - 14);
  return std::string(14 - sDigits.size(), '0') + sDigits;
}

}  // namespace

// There is room for one coupon only: staging another before FlushCoupon replaces the first, which
// is then never written.
void CPafWriter::StageCoupon(const stCtpCouponRecord& r) {
  stPafCoupon& c = m_coupon;
  c = {};
  StageSerial(c.szSerial, SlotText(r.szSerial), SlotText(m_szDefaultSerial));
  c.cLetter = cLetterOf(r.bLetter);
  StageModel(c.szModel, SlotText(r.szModel), SlotText(m_szDefaultModel));
  c.iCcf = r.iCcf;
  c.iCoo = r.iCoo;
  // A missing date becomes eight zeros.
  SetSlot(c.szDate, SlotText(r.szDate).empty() ? std::string_view("00000000") : SlotText(r.szDate));
  c.llSubtotal = r.llSubtotal;
  c.llDiscount = r.llDiscount;
  c.cDiscountKind = r.cDiscountKind;
  c.llSurcharge = r.llSurcharge;
  c.cSurchargeKind = r.cSurchargeKind;
  c.llNetTotal = r.llNetTotal;
  c.cCancel = r.cCancel;
  c.llCancelledSurcharge = r.llCancelledSurcharge;
  c.cOrder = r.cOrder;
  SetSlot(c.szBuyerName, SlotText(r.szBuyerName).substr(0, 30));
  SetSlot(c.szBuyerDocument, BuyerDigits(SlotText(r.szBuyerDocument)));
}

// Acts on the staged coupon, so it belongs between StageCoupon, which sets the mark afresh from
// its record, and FlushCoupon, which empties the stage.
void CPafWriter::MarkCouponCancelled() { m_coupon.cCancel = 'S'; }

void CPafWriter::FlushCoupon() {
  const stPafCoupon& c = m_coupon;
  // An empty serial is the sign that no coupon is staged, so the flush can be called without one
  // and writes nothing.
  if (c.szSerial[0] == 0) return;
  WriteLine(FormLine(kR04,
                     {"R04", SlotText(c.szSerial), Chr(c.cLetter), SlotText(c.szModel),
                      SlotText(m_szUserNumber), c.iCcf, c.iCoo, SlotText(c.szDate), c.llSubtotal,
                      c.llDiscount, Chr(c.cDiscountKind), c.llSurcharge, Chr(c.cSurchargeKind),
                      c.llNetTotal, Chr(c.cCancel), c.llCancelledSurcharge, Chr(c.cOrder),
                      SlotText(c.szBuyerName), SlotText(c.szBuyerDocument)},
                     false),
            4);
  // Emptying the serial along with the rest keeps a second flush from writing the same coupon
  // again.
  m_coupon = {};
}

// Items are stored by their own number, not by arrival: item "007" goes to slot 7, and a second
// item with that number replaces the first entirely.
void CPafWriter::StageItem(const stCtpItemRecord& r) {
  int64_t llNumber = llValueOf(SlotText(r.szItemNumber));
  // The number is used as an index below, so this check has to come before the slot is touched.
  if (llNumber < 0 || llNumber > 999) {
    LibraryLogOddity("PAF-ECF: n\xFAmero de item %lld fora de 0 a 999 n\xE3o guardado", static_cast<long long>(llNumber));
    return;
  }
  stPafItem& s = m_pItems[static_cast<size_t>(llNumber)];
  s = {};
  // The two flags have different lives: bPending lasts until FlushItems writes the line, while
  // bHeld stays until ClearItems and is what CancelAllItems and UncancelAllItems follow.
  s.bHeld = true;
  s.bPending = true;
  StageSerial(s.szSerial, SlotText(r.szSerial), SlotText(m_szDefaultSerial));
  s.cLetter = cLetterOf(r.bLetter);
  StageModel(s.szModel, SlotText(r.szModel), SlotText(m_szDefaultModel));
  s.llCoo = llValueOf(SlotText(r.szCoo));
  s.llCcf = llValueOf(SlotText(r.szCcf));
  s.iNumber = static_cast<int32_t>(llNumber);
  SetSlot(s.szProductCode, SlotText(r.szProductCode));
  std::string sDescription(SlotText(r.szDescription));
  s.cProduction = 'T';
  // A trailing 0x7F byte is a marker, not text: it turns the production column from 'T' to 'P' and
  // is blanked so that it does not reach the line.
  if (!sDescription.empty() && sDescription.back() == '\x7F') {
    s.cProduction = 'P';
    sDescription.back() = ' ';
  }
  SetSlot(s.szDescription, sDescription);
  s.llQuantity = r.llQuantity;
  std::string_view sUnit = SlotText(r.szUnit);
  size_t nUnit = sUnit.find_first_not_of(' ');
  // Leading blanks would shift the unit inside its three left-aligned columns, so " KG" is kept as
  // "KG"; a blank unit is kept as empty.
  SetSlot(s.szUnit, nUnit == std::string_view::npos ? std::string_view("") : sUnit.substr(nUnit));
  s.llUnitPrice = r.llUnitPrice;
  s.llDiscount = llLast13(r.llDiscount);
  s.llSurcharge = llLast13(r.llSurcharge);
  s.llNetTotal = r.llNetTotal;
  SetSlot(s.szTaxCode, SlotText(r.szTaxCode));
  s.cCancel = r.cCancel == 0 || r.cCancel == ' ' ? 'N' : r.cCancel;
  s.llCancelledQuantity = llValueOf(SlotText(r.szCancelledQuantity));
  s.llCancelledValue = llValueOf(SlotText(r.szCancelledValue));
  // Read by name: the cancelled surcharge of the item, never its rounding column.
  s.llCancelledSurcharge = llValueOf(SlotText(r.szCancelledSurcharge));
  s.cQuantityDecimals = r.cQuantityDecimals;
  s.cPriceDecimals = r.cPriceDecimals;
}

// A nonzero amount applies a surcharge and zero takes the current one back. With a net total of
// 1000, an amount of 50 gives 1050; a following 0 returns it to 1000 and adds 50 to the cancelled
// surcharge. The change does not set bPending, so it must come before FlushItems to reach the
// line.
void CPafWriter::ItemSurcharge(int64_t llAmount, int32_t iItemNumber) {
  if (!bValidItem(iItemNumber)) {
    LibraryLogOddity("PAF-ECF: acr\xE9scimo no item %d fora de 1 a 999 ignorado", iItemNumber);
    return;
  }
  stPafItem& s = m_pItems[static_cast<size_t>(iItemNumber)];
  if (llAmount != 0) {
    s.llNetTotal += llAmount;
    s.llSurcharge = llLast13(llAmount);
  } else {
    // The held surcharge is used twice before it is zeroed; zeroing it earlier would lose both the
    // correction and the cancelled amount.
    s.llNetTotal -= s.llSurcharge;
    s.llCancelledSurcharge += s.llSurcharge;
    s.llSurcharge = 0;
  }
}

// Mirrors ItemSurcharge with the sign reversed: on a net total of 1000, a discount of 100 gives
// 900 and a following 0 restores 1000. A discount taken back leaves no cancelled amount behind.
void CPafWriter::ItemDiscount(int64_t llAmount, int32_t iItemNumber) {
  if (!bValidItem(iItemNumber)) {
    LibraryLogOddity("PAF-ECF: desconto no item %d fora de 1 a 999 ignorado", iItemNumber);
    return;
  }
  stPafItem& s = m_pItems[static_cast<size_t>(iItemNumber)];
  if (llAmount != 0) {
    s.llNetTotal -= llAmount;
    s.llDiscount = llLast13(llAmount);
  } else {
    s.llNetTotal += s.llDiscount;
    s.llDiscount = 0;
  }
}

void CPafWriter::ItemCancel(char cIndicator, int32_t iQuantity, int64_t llValue, int32_t iItemNumber) {
  if (!bValidItem(iItemNumber)) {
    LibraryLogOddity("PAF-ECF: cancelamento do item %d fora de 1 a 999 ignorado", iItemNumber);
    return;
  }
  stPafItem& s = m_pItems[static_cast<size_t>(iItemNumber)];
  s.cCancel = cIndicator;
  // Only 'P' uses the quantity and value: 300 cancelled from a net total of 1000 leaves 700. Any
  // other indicator is just recorded, and the net total stays as it was.
  if (cIndicator == 'P') {
    s.llCancelledQuantity = iQuantity;
    s.llCancelledValue = llValue;
    s.llNetTotal -= llValue;
  }
}

// Lines come out in ascending item number, whatever the staging order. The slots keep their
// contents afterwards; only ClearItems empties them.
void CPafWriter::FlushItems() {
  for (int i = 1; i <= 999; ++i) {
    stPafItem& s = m_pItems[static_cast<size_t>(i)];
    if (!s.bPending) continue;
    // Cleared so that the next flush does not write this item a second time.
    s.bPending = false;
    // A first description byte with bit 7 set is written without it.
    std::string sDescription(SlotText(s.szDescription));
    // Works on a copy, so the staged text is unchanged: a first byte 0xC1 is written as 0x41, 'A'.
    if (!sDescription.empty()) sDescription[0] = static_cast<char>(sDescription[0] & 0x7F);
    // An item without a unit price is written with number 0, although it is staged under its real
    // number. The filler item relies on this.
    int64_t llNumber = s.llUnitPrice == 0 ? 0 : s.iNumber;
    WriteLine(FormLine(kR05,
                       {"R05", SlotText(s.szSerial), Chr(s.cLetter), SlotText(s.szModel),
                        SlotText(m_szUserNumber), s.llCoo, s.llCcf, llNumber,
                        SlotText(s.szProductCode), sDescription, s.llQuantity, SlotText(s.szUnit),
                        s.llUnitPrice, s.llDiscount, s.llSurcharge, s.llNetTotal,
                        SlotText(s.szTaxCode), Chr(s.cCancel), s.llCancelledQuantity,
                        s.llCancelledValue, s.llCancelledSurcharge, "T", Chr(s.cProduction),
                        Chr(s.cQuantityDecimals), Chr(s.cPriceDecimals)},
                       false),
              5);
  }
  // Slot 0 can be staged, by an item numbered 0 or blank, but the loop starts at 1: such an item
  // is dropped here without a line.
  m_pItems[0].bPending = false;
}

void CPafWriter::CancelAllItems() {
  // Stops at the first slot not held, so it covers the unbroken run from item 1: with items 1, 2
  // and 4 held, item 4 is left alone.
  for (int i = 1; i < kItemSlots && m_pItems[static_cast<size_t>(i)].bHeld; ++i) {
    m_pItems[static_cast<size_t>(i)].cCancel = 'S';
  }
}

void CPafWriter::UncancelAllItems() {
  for (int i = 1; i < kItemSlots && m_pItems[static_cast<size_t>(i)].bHeld; ++i) {
    // Sets a blank, not the 'N' that StageItem gives an item without an indicator.
    m_pItems[static_cast<size_t>(i)].cCancel = ' ';
  }
}

// Also discards items still pending, so FlushItems has to come first if they are to be written.
// Without this call the next document's run of held items could continue into the old ones.
void CPafWriter::ClearItems() {
  for (int i = 0; i < kItemSlots; ++i) m_pItems[static_cast<size_t>(i)] = {};
}

void CPafWriter::StagePayment(const stCtpPaymentRecord& r) {
  // Set before the capacity check, so even a payment that is discarded below keeps the filler from
  // being written.
  m_abWritten[6] = 1;  // a staged payment counts as a line for the fill step
  if (m_iPaymentCount >= kPaymentSlots) {
    LibraryLogOddity("PAF-ECF: pagamento al\xE9m de %d do COO %d descartado", kPaymentSlots, r.iCoo);
    return;
  }
  stPafPayment& p = m_pPayments[static_cast<size_t>(m_iPaymentCount++)];
  // FlushPayments only resets the count, so the slot may still hold an earlier payment.
  p = {};
  SetSlot(p.szSerial, SlotText(r.szSerial).empty() ? SlotText(m_szDefaultSerial) : SlotText(r.szSerial));
  p.cLetter = cLetterOf(r.bLetter);
  SetSlot(p.szModel, SlotText(r.szModel).empty() ? SlotText(m_szDefaultModel) : SlotText(r.szModel));
  p.iCoo = r.iCoo;
  p.iCcf = r.iCcf;
  p.iGnf = r.iGnf;
  SetSlot(p.szMeans, SlotText(r.szMeans));
  p.llValue = r.llValue;
  p.cReversal = r.cReversal == 0 ? 'N' : r.cReversal;
  p.llReversed = r.llReversed;
}

// Spreads the amount over the payments with exactly this means, in slot order. With payments of
// 1000 and 500, reversing 1200 with indicator 'P' takes all of the first, marked 'S', and 200 of
// the second, which keeps 'P' because 300 remains.
void CPafWriter::ReversePayment(char cIndicator, const char* szMeans, int64_t llAmount) {
  std::string_view sMeans = szMeans ? szMeans : "";
  int64_t llRemaining = llAmount;
  for (int i = 0; i < kReversalSlots; ++i) {
    stPafPayment& p = m_pPayments[static_cast<size_t>(i)];
    if (SlotText(p.szMeans) != sMeans) continue;
    int64_t llAvailable = p.llValue - p.llReversed;
    if (llAvailable >= llRemaining) {
      p.llReversed += llRemaining;
      // A payment reversed down to nothing is marked 'S' whatever indicator the caller passed.
      p.cReversal = p.llValue - p.llReversed == 0 ? 'S' : cIndicator;
      return;
    }
    // An exhausted payment is passed over; subtracting a negative rest would raise the amount
    // still to be reversed.
    if (llAvailable <= 0) continue;
    llRemaining -= llAvailable;
    p.llReversed = p.llValue;
    p.cReversal = 'S';
  }
  // Reached only when the matching payments run out. What was already reversed on them stays; the
  // last figure logged is the part that found no payment.
  LibraryLogOddity("PAF-ECF: estorno de %lld em \"%.15s\" excede os pagamentos em %lld",
              static_cast<long long>(llAmount), std::string(sMeans).c_str(),
              static_cast<long long>(llRemaining));
}

// Takes back the reversals, not the payments: they stay staged with their values and FlushPayments
// still writes them.
void CPafWriter::CancelPayments() {
  for (int i = 0; i < m_iPaymentCount; ++i) {
    m_pPayments[static_cast<size_t>(i)].cReversal = 'N';
    m_pPayments[static_cast<size_t>(i)].llReversed = 0;
  }
}

void CPafWriter::FlushPayments() {
  for (int i = 0; i < m_iPaymentCount; ++i) {
    const stPafPayment& p = m_pPayments[static_cast<size_t>(i)];
    WriteLine(FormLine(kR07,
                       {"R07", SlotText(p.szSerial), Chr(p.cLetter), SlotText(p.szModel),
                        SlotText(m_szUserNumber), p.iCoo, p.iCcf, p.iGnf, SlotText(p.szMeans),
                        p.llValue, Chr(p.cReversal), p.llReversed},
                       false),
              7);
  }
  // Makes the next StagePayment start at slot 0 and a repeated flush write nothing.
  m_iPaymentCount = 0;
}

// Run it after the coupon and items are flushed: the fillers go through the same stage, so they
// would overwrite a coupon still waiting or the item in slot 1.
void CPafWriter::FillMissingRegisters(char) {
  std::string_view sSerial = SlotText(m_szFillerSerial);
  std::string_view sModel = SlotText(m_szFillerModel);
  FillReductionRegisters();
  if (!bWritten(4)) {
    stCtpCouponRecord c{};
    SetSlot(c.szSerial, sSerial);
    c.bLetter = m_bDefaultLetter;
    SetSlot(c.szModel, sModel);
    SetSlot(c.szDate, "        ");
    c.cDiscountKind = 'V';
    c.cSurchargeKind = 'V';
    StageCoupon(c);
    FlushCoupon();
  }
  if (!bWritten(5)) {
    stCtpItemRecord item{};
    SetSlot(item.szSerial, sSerial);
    item.bLetter = m_bDefaultLetter;
    SetSlot(item.szModel, sModel);
    SetSlot(item.szCoo, "000000");
    SetSlot(item.szCcf, "000000");
    // The filler needs a number from 1 up, since FlushItems never writes slot 0; its unit price of
    // zero then makes the written number 0.
    SetSlot(item.szItemNumber, "001");
    SetSlot(item.szDescription, " ");
    SetSlot(item.szCancelledQuantity, "0000000");
    SetSlot(item.szCancelledValue, "0000000000000");
    item.cQuantityDecimals = '0';
    item.cPriceDecimals = '0';
    StageItem(item);
    // Turns the 'N' that StageItem has just set into a blank, so it must run between staging and
    // flushing.
    UncancelAllItems();
    FlushItems();
  }
  if (!bWritten(6)) {
    // OtherDocument is given C strings, and a view does not guarantee a terminating zero, so both
    // texts are copied first.
    std::string sSerialText(sSerial), sModelText(sModel);
    OtherDocument(sSerialText.c_str(), m_bDefaultLetter, sModelText.c_str(), 0, 0, 0, 0, "  ",
                  "        ", "      ", 0);
  }
  if (!bWritten(7)) {
    stCtpPaymentRecord p{};
    SetSlot(p.szSerial, sSerial);
    p.bLetter = m_bDefaultLetter;
    SetSlot(p.szModel, sModel);
    SetSlot(p.szMeans, " ");
    p.cReversal = 'N';
    StagePayment(p);
    FlushPayments();
  }
  // Cleared last, after the checks above have used the flags, so that the next run judges only the
  // lines written from here on.
  for (int32_t& bFlag : m_abWritten) bFlag = 0;
}

}  // namespace norvane
