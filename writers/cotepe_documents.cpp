// Registers E14 to E22 of the Ato COTEPE writer: the documents of the detail tape. Coupons,
// vouchers, their items and payments are staged as digit texts, changed by later records
// (adjustments, cancellations, reversals) and written when flushed; other documents, the
// reduction's non-fiscal totalisers and payment means, and E22 are written at once.
#include <cinttypes>
#include <cstring>
#include <string>
#include <type_traits>

#include "frame/library_log.h"
#include "frame/number_routines.h"
#include "frame/text_routines.h"
#include "writers/cotepe_writer.h"
#include "writers/fixed_fields.h"

namespace norvane {
namespace {

using F = eFieldForm;
// Width of the COO, CCF, GNF and GRG columns in the tables below. FormLine receives bLater() along
// with each table, and the staging methods write these counters in 9 digits for the later layout
// and 6 for the other.
constexpr int C = kCounterWidth;

// The columns that follow the register name in E14 to E21. Callers pass an empty text for the MF
// letter, because values are matched to columns by position and the column still needs its entry.
#define CTP_HEAD {"serial", 20, F::kLeft}, {"MF letter", 1, F::kBlank}, {"model", 20, F::kLeft}

// The entries stand in line order and E14Line lists its values in the same order, so a column
// added or moved here must change there too. CCF comes before COO in this register; in E15, E19,
// E20 and E21 the COO comes first.
const stFixedField kE14[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"user number", 2, F::kRight},
    {"CCF", C, F::kNumber},           {"COO", C, F::kNumber},
    {"emission date", 8, F::kRight},  {"subtotal", 14, F::kNumber},
    {"discount", 13, F::kNumber},     {"discount kind", 1, F::kChar},
    {"surcharge", 13, F::kNumber},    {"surcharge kind", 1, F::kChar},
    {"net total", 14, F::kNumber},    {"cancel indicator", 1, F::kChar},
    {"cancelled surcharge", 13, F::kNumber}, {"order", 1, F::kChar},
    {"buyer name", 40, F::kLeft},     {"buyer CPF or CNPJ", 14, F::kNumber},
};
// The three texts that follow the ordinary columns in the extended E14; the third only in the
// later layout.
constexpr int kExtendedWidths[3] = {560, 84, 44};

// Unit price, discount and surcharge are 8 wide here but staged with 13 digits; PutE15 does the
// shortening. The net total keeps 14 digits both staged and written.
const stFixedField kE15[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"user number", 2, F::kLeft},
    {"COO", C, F::kNumber},            {"CCF", C, F::kNumber},
    {"item number", 3, F::kLeft},      {"product code", 14, F::kLeft},
    {"description", 100, F::kLeft},    {"quantity", 7, F::kNumber},
    {"unit", 3, F::kLeft},             {"unit price", 8, F::kNumber},
    {"item discount", 8, F::kNumber},  {"item surcharge", 8, F::kNumber},
    {"net total", 14, F::kNumber},     {"partial totaliser", 7, F::kLeft},
    {"cancel indicator", 1, F::kChar}, {"cancelled quantity", 7, F::kNumber},
    {"cancelled value", 13, F::kNumber}, {"cancelled surcharge", 13, F::kNumber},
    {"rounding", 1, F::kChar},         {"quantity decimals", 1, F::kChar},
    {"unit-price decimals", 1, F::kChar},
};
// CDC and CRZ have widths of their own, 4 and 6, in both layouts; the other three counters use the
// shared counter width.
const stFixedField kE16[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"user number", 2, F::kLeft},
    {"COO", C, F::kNumber}, {"GNF", C, F::kNumber}, {"GRG", C, F::kNumber},
    {"CDC", 4, F::kNumber}, {"CRZ", 6, F::kNumber},
    {"denomination", 2, F::kRight}, {"date", 8, F::kLeft}, {"time", 6, F::kLeft},
};
// CRZ and value reach WriteE17 as texts and are passed on without being read as numbers. E18 has
// the same shape, with the payment means in place of the totaliser.
const stFixedField kE17[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"user number", 2, F::kRight}, {"CRZ", 6, F::kRight},
    {"non-fiscal totaliser", 15, F::kLeft}, {"value", 13, F::kRight},
};
const stFixedField kE18[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"user number", 2, F::kRight}, {"CRZ", 6, F::kRight},
    {"payment means", 15, F::kLeft}, {"value", 13, F::kRight},
};
// The columns of E14 with one difference: COO comes first and GNF takes the place of CCF. This is
// why one staging routine can serve both registers.
const stFixedField kE19[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"user number", 2, F::kRight},
    {"COO", C, F::kNumber},           {"GNF", C, F::kNumber},
    {"emission date", 8, F::kRight},  {"subtotal", 14, F::kNumber},
    {"discount", 13, F::kNumber},     {"discount kind", 1, F::kChar},
    {"surcharge", 13, F::kNumber},    {"surcharge kind", 1, F::kChar},
    {"net total", 14, F::kNumber},    {"cancel indicator", 1, F::kChar},
    {"cancelled surcharge", 13, F::kNumber}, {"order", 1, F::kChar},
    {"buyer name", 40, F::kLeft},     {"buyer CPF or CNPJ", 14, F::kNumber},
};
// The net total is 13 wide here, against 14 in E15, so the voucher item methods stage it with 13
// digits.
const stFixedField kE20[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"user number", 2, F::kLeft},
    {"COO", C, F::kNumber},           {"GNF", C, F::kNumber},
    {"item number", 3, F::kLeft},     {"non-fiscal totaliser", 15, F::kLeft},
    {"value", 13, F::kNumber},        {"discount", 13, F::kNumber},
    {"surcharge", 13, F::kNumber},    {"net total", 13, F::kNumber},
    {"cancel indicator", 1, F::kChar}, {"cancelled surcharge", 13, F::kNumber},
};
const stFixedField kE21[] = {
    {"register", 3, F::kFixed}, CTP_HEAD,
    {"user number", 2, F::kRight},
    {"COO", C, F::kNumber}, {"CCF", C, F::kNumber}, {"GNF", C, F::kNumber},
    {"payment means", 15, F::kLeft}, {"value", 13, F::kNumber},
    {"reversal indicator", 1, F::kChar}, {"reversed value", 13, F::kNumber},
};
// This register has no MF letter column, so it does not use CTP_HEAD and PutE22 passes no empty
// text for one.
const stFixedField kE22[] = {
    {"register", 3, F::kFixed}, {"serial", 20, F::kLeft}, {"model", 20, F::kLeft},
    {"sequence number", 4, F::kRight}, {"date", 8, F::kRight},
};

// An index, not a count: slots run from 0 to 999, so the item table and its staged flags need 1000
// entries. It is also the largest number the 3-digit item column can show.
constexpr int32_t kHighestItem = 999;
// Likewise an index: the voucher item table and its flags need 201 entries.
constexpr int32_t kHighestVoucherItem = 200;
constexpr int64_t kAdjustmentModulus = 10000000000000;  // item adjustments keep 13 digits
constexpr size_t kBuyerDocumentRead = 20;
constexpr size_t kBuyerDocumentDigits = 14;
// The buyer name is cut to this width when staged, although its column in E14 and E19 is 40 wide.
constexpr size_t kBuyerNameWidth = 30;

// Building a string_view from a null pointer is undefined, so a null text from a caller becomes an
// empty one here.
std::string_view Text(const char* sz) { return sz ? std::string_view(sz) : std::string_view(); }

// A number as a digit text of the width, through the field layer (low-order digits kept,
// a negative value written as zeros, both logged).
template <size_t N>
void SetDigits(char (&szSlot)[N], int64_t llValue, int iWidth, const char* szRegister,
               const char* szField) {
  std::string sDigits;
  AppendNumber(sDigits, llValue, iWidth, szRegister, szField);
  SetSlot(szSlot, sDigits);
}

// A text slot as it is, or cut and padded to the width.
template <size_t N>
void SetPadded(char (&szSlot)[N], std::string_view sText, int iWidth, bool bRight) {
  std::string sPadded;
  AppendText(sPadded, sText, iWidth, bRight);
  SetSlot(szSlot, sPadded);
}

// Serial and model of a staged document or item: a given serial left-aligned in 20, else the
// default serial right-aligned; a given model, else the default one, left-aligned.
template <size_t N>
void StageSerialModel(char (&szSerial)[N], char (&szModel)[N], std::string_view sSerial,
                      std::string_view sModel, std::string_view sDefaultSerial,
                      std::string_view sDefaultModel) {
  // The padding leaves 20 characters in the slot even when neither a serial nor a default is
  // given. A first byte of zero therefore means that no document is staged, which is what
  // FlushCouponAs and FlushVoucher test.
  SetPadded(szSerial, sSerial.empty() ? sDefaultSerial : sSerial, 20, sSerial.empty());
  SetPadded(szModel, sModel.empty() ? sDefaultModel : sModel, 20, false);
}

// A staged digit text read back; blanks (a value never given) read as 0.
template <size_t N>
int64_t llStaged(const char (&szSlot)[N]) {
  // Staged amounts may be digits such as "0000000001050", read as 1050, or blanks, read as 0. This
  // lets the adjustment methods calculate on the staged texts without keeping separate numbers.
  std::string_view sText = SlotText(szSlot);
  while (!sText.empty() && sText.front() == ' ') sText.remove_prefix(1);
  return llDigitsToInt64(sText);
}

int64_t llSum(int64_t llA, int64_t llB) {
  int64_t llResult = 0;
  // An addition overflows only when both operands have the same sign, so the sign of llB alone
  // tells which limit to return.
  if (__builtin_add_overflow(llA, llB, &llResult)) return llB > 0 ? INT64_MAX : INT64_MIN;
  return llResult;
}
int64_t llDifference(int64_t llA, int64_t llB) {
  int64_t llResult = 0;
  // A subtraction overflows only when the signs differ: taking away a negative llB runs past the
  // top, a positive one past the bottom.
  if (__builtin_sub_overflow(llA, llB, &llResult)) return llB < 0 ? INT64_MAX : INT64_MIN;
  return llResult;
}

// An item number as the feeders send it, read with its sign so that "-1" is out of range;
// none is 0. A slot without its terminator held more digits than the field: out of range too,
// rather than its first digits read as another item.
template <size_t N>
int32_t iItemNumberOf(const char (&szSlot)[N]) {
  // This test comes before the conversion: for a slot filled to its last byte, the function
  // returns -1 and the staging methods reject the item.
  if (memchr(szSlot, 0, N) == nullptr) return -1;
  std::string sText(SlotText(szSlot));
  return iTextToLong32(sText.c_str(), nullptr, 10);
}

// A description's line breaks become blanks, but one at the very start or right after a blank
// goes; a final 0x7F (an item of own production) becomes a blank.
std::string FlatDescription(std::string_view sText, size_t nWidth) {
  std::string sFlat;
  for (char c : sText) {
    if (c == '\r' || c == '\n') {
      // The check for an earlier blank makes a CR LF pair count once: "AB\r\nCD" becomes "AB CD",
      // since the CR adds the blank and the LF then finds it.
      if (!sFlat.empty() && sFlat.back() != ' ') sFlat.push_back(' ');
      continue;
    }
    sFlat.push_back(c);
  }
  // Only a text that fits the width has its final 0x7F replaced. In a longer one that last
  // character lies past the point where StageItem cuts the description.
  if (sFlat.size() <= nWidth && !sFlat.empty() && sFlat.back() == '\x7F') sFlat.back() = ' ';
  return sFlat;
}

// The buyer's CPF or CNPJ: the digits of its first 20 characters, the last 14 of them.
std::string BuyerDocument(std::string_view sText) {
  // The cut is made before the punctuation is dropped, so it counts dots and dashes too. A
  // punctuated CNPJ has 18 characters and fits within the 20.
  sText = sText.substr(0, kBuyerDocumentRead);
  std::string sDigits;
  for (char c : sText) {
    if (bIsDigit(static_cast<unsigned char>(c))) sDigits.push_back(c);
  }
  if (sDigits.size() > kBuyerDocumentDigits) sDigits.erase(0, sDigits.size() - kBuyerDocumentDigits);
  // Shorter numbers get zeros on the left: "12.345-6" gives "00000000123456". A text with no
  // digits gives 14 zeros.
  return std::string(kBuyerDocumentDigits - sDigits.size(), '0') + sDigits;
}

// The slot of an item number, or none outside the table.
stCtpItem* ItemSlot(stCtpItem* pItems, int32_t iItem) {
  // The range check keeps adjustments within the table, but it does not ask whether the slot is
  // staged. A change to an unstaged slot is not written by itself, and StageItem clears the slot
  // before using it.
  return iItem >= 0 && iItem <= kHighestItem ? &pItems[iItem] : nullptr;
}
stCtpVoucherItem* VoucherItemSlot(stCtpVoucherItem* pItems, int32_t iItem) {
  return iItem >= 0 && iItem <= kHighestVoucherItem ? &pItems[iItem] : nullptr;
}

// These two overloads let StageDocument fill either stage from the same record type: the record's
// iCcf goes to the CCF of a coupon but to the GNF of a voucher.
int32_t& FirstCounter(stCtpCouponStage& stage) { return stage.iCcf; }
int32_t& FirstCounter(stCtpVoucherStage& stage) { return stage.iGnf; }

}  // namespace

// ---- Coupons (E14) and vouchers (E19) ----

template <typename TStage>
void CCotepeWriter::StageDocument(TStage& d, const stCtpCouponRecord& r) {
  // The register name only goes to SetDigits along with the field name; the values are staged in
  // the same way for both registers.
  const char* szRegister = std::is_same_v<TStage, stCtpCouponStage> ? "E14" : "E19";
  // Starting from an empty stage removes what the previous document left, including the extended
  // texts of a coupon.
  d = {};
  StageSerialModel(d.szSerial, d.szModel, SlotText(r.szSerial), SlotText(r.szModel),
                   SlotText(m_szDefaultSerial), SlotText(m_szDefaultModel));
  FirstCounter(d) = r.iCcf;
  d.iCoo = r.iCoo;
  std::string_view sDate = SlotText(r.szDate);
  // A missing date is staged as eight zeros. A longer text keeps its first 8 characters, and a
  // shorter one is aligned to the right.
  SetPadded(d.szDate, sDate.empty() ? std::string_view("00000000") : sDate.substr(0, 8), 8, true);
  SetDigits(d.szSubtotal, r.llSubtotal, 14, szRegister, "subtotal");
  SetDigits(d.szDiscount, r.llDiscount, 13, szRegister, "discount");
  SetDigits(d.szSurcharge, r.llSurcharge, 13, szRegister, "surcharge");
  SetDigits(d.szCancelledSurcharge, r.llCancelledSurcharge, 13, szRegister, "cancelled surcharge");
  SetDigits(d.szNetTotal, r.llNetTotal, 14, szRegister, "net total");
  d.cCancel = r.cCancel;
  d.cOrder = r.cOrder;
  d.cDiscountKind = r.cDiscountKind;
  d.cSurchargeKind = r.cSurchargeKind;
  SetSlot(d.szBuyerDocument, BuyerDocument(SlotText(r.szBuyerDocument)));
  SetSlot(d.szBuyerName, SlotText(r.szBuyerName).substr(0, kBuyerNameWidth));
}

void CCotepeWriter::StageCoupon(const stCtpCouponRecord& coupon) { StageDocument(m_coupon, coupon); }

void CCotepeWriter::StageCouponExt(const stCtpCouponRecord& coupon, const char* szText1,
                                   const char* szText2, const char* szText3) {
  // This call must come first, because it empties the whole stage; texts stored before it would be
  // lost.
  StageDocument(m_coupon, coupon);
  SetSlot(m_coupon.szExtended1, Text(szText1));
  SetSlot(m_coupon.szExtended2, Text(szText2));
  SetSlot(m_coupon.szExtended3, Text(szText3));
}

void CCotepeWriter::FlushCoupon(int32_t iPlaceholder) { FlushCouponAs(iPlaceholder, false); }
void CCotepeWriter::FlushCouponExt(int32_t iPlaceholder) { FlushCouponAs(iPlaceholder, true); }

void CCotepeWriter::FlushCouponAs(int32_t iPlaceholder, bool bExtended) {
  // Nothing is staged, or the coupon has already been written: the flush ends here, so calling it
  // twice does not repeat the E14.
  if (m_coupon.szSerial[0] == 0) return;
  // A placeholder coupon gets blank kinds and the user number "00". The user number must be set
  // before the line is built, since E14Line reads it from the writer and not from the stage.
  if (iPlaceholder != 0) {
    m_coupon.cDiscountKind = ' ';
    m_coupon.cSurchargeKind = ' ';
    SetUserNumber("00");
  } else {
    // The kind given by the caller stands only while there is an amount. These tests read the
    // staged texts at flush time, so a discount of zero gets 'V' whatever was sent with it.
    if (llStaged(m_coupon.szDiscount) == 0) m_coupon.cDiscountKind = 'V';
    if (llStaged(m_coupon.szSurcharge) == 0) m_coupon.cSurchargeKind = 'V';
  }
  if (m_coupon.cOrder == 0) m_coupon.cOrder = ' ';
  if (bExtended) {
    PutE14Ext(m_coupon);
  } else {
    PutE14(m_coupon);
  }
  // Emptying the first byte of the serial marks the stage as free. The other fields keep their old
  // content until the next StageDocument clears them.
  m_coupon.szSerial[0] = 0;
}

void CCotepeWriter::PutE14(const stCtpCouponStage& d) {
  WriteLine(E14Line(d) + "\n", 14);
  MarkWritten(14);
}

std::string CCotepeWriter::E14Line(const stCtpCouponStage& d) const {
  // Builds the ordinary columns without the line end, so that PutE14 can close the line at once
  // while PutE14Ext first appends its long texts.
  return FormLine(kE14,
                  {"E14", SlotText(d.szSerial), "", SlotText(d.szModel), SlotText(m_szUserNumber),
                   d.iCcf, d.iCoo, SlotText(d.szDate), SlotText(d.szSubtotal), SlotText(d.szDiscount),
                   Chr(d.cDiscountKind), SlotText(d.szSurcharge), Chr(d.cSurchargeKind),
                   SlotText(d.szNetTotal), Chr(d.cCancel), SlotText(d.szCancelledSurcharge),
                   Chr(d.cOrder), SlotText(d.szBuyerName), SlotText(d.szBuyerDocument)},
                  bLater());
}

void CCotepeWriter::PutE14Ext(const stCtpCouponStage& d) {
  std::string sLine = E14Line(d);
  // The two long texts lose their line breaks; the third keeps its place with blanks.
  char szText1[sizeof d.szExtended1];
  char szText2[sizeof d.szExtended2];
  // The line breaks are removed from copies, because the stage is const here and vRemoveChar
  // changes the text in place.
  SetSlot(szText1, SlotText(d.szExtended1));
  SetSlot(szText2, SlotText(d.szExtended2));
  for (char c : {'\r', '\n'}) {
    vRemoveChar(szText1, c, kExtendedWidths[0]);
    vRemoveChar(szText2, c, kExtendedWidths[1]);
  }
  // Padding after the removal restores the full widths, so the second text starts 560 characters
  // after the ordinary columns and the third 644 after them, however many line breaks were
  // dropped.
  AppendText(sLine, SlotText(szText1), kExtendedWidths[0], false);
  AppendText(sLine, SlotText(szText2), kExtendedWidths[1], false);
  if (bLater()) AppendText(sLine, SlotText(d.szExtended3), kExtendedWidths[2], false);
  WriteLine(sLine + "\n", 14);
  MarkWritten(14);
}

void CCotepeWriter::StageVoucher(const stCtpCouponRecord& voucher) {
  // The stage holds a single voucher while the count keeps growing. A second voucher staged before
  // a flush replaces the first, and the flush then writes the later one twice; the log line
  // reports this.
  if (m_iVoucherCount > 0) {
    LibraryLogOddity("E19: comprovante do COO %d guardado sobre outro ainda n\xE3o gravado; ele \xE9 gravado %d vezes",
                voucher.iCoo, m_iVoucherCount + 1);
  }
  StageDocument(m_voucher, voucher);
  ++m_iVoucherCount;
}

void CCotepeWriter::FlushVoucher(int32_t iPlaceholder) {
  // The flush leaves the serial in the stage, so after the first voucher it is the count that
  // tells whether there is anything to write.
  if (m_voucher.szSerial[0] == 0 || m_iVoucherCount == 0) return;
  if (iPlaceholder != 0) {
    m_voucher.cDiscountKind = ' ';
    m_voucher.cSurchargeKind = ' ';
  } else {
    if (llStaged(m_voucher.szDiscount) == 0) m_voucher.cDiscountKind = 'V';
    if (llStaged(m_voucher.szSurcharge) == 0) m_voucher.cSurchargeKind = 'V';
  }
  // One line for each StageVoucher call since the last flush, each with the content staged last.
  for (int32_t i = 0; i < m_iVoucherCount; ++i) PutE19(m_voucher);
  m_iVoucherCount = 0;
}

void CCotepeWriter::PutE19(const stCtpVoucherStage& d) {
  WriteLine(FormLine(kE19,
                     {"E19", SlotText(d.szSerial), "", SlotText(d.szModel), SlotText(m_szUserNumber),
                      d.iCoo, d.iGnf, SlotText(d.szDate), SlotText(d.szSubtotal),
                      SlotText(d.szDiscount), Chr(d.cDiscountKind), SlotText(d.szSurcharge),
                      Chr(d.cSurchargeKind), SlotText(d.szNetTotal), Chr(d.cCancel),
                      SlotText(d.szCancelledSurcharge), Chr(d.cOrder), SlotText(d.szBuyerName),
                      SlotText(d.szBuyerDocument)},
                     bLater()) + "\n",
            19);
  MarkWritten(19);
}

// ---- Items of a coupon (E15) ----

void CCotepeWriter::StageItem(const stCtpItemRecord& r) {
  // The item number chooses the slot, so staging the same number again before the flush replaces
  // the earlier item, and later adjustments find the item by its number.
  int32_t iItem = iItemNumberOf(r.szItemNumber);
  if (iItem < 0 || iItem > kHighestItem) {
    // The precision given to %.*s keeps the print within the slot, which may have no terminator
    // when the number was too long.
    LibraryLogOddity("E15: n\xFAmero de item %.*s fora de 0 a %d n\xE3o guardado",
                static_cast<int>(SlotText(r.szItemNumber).size()), r.szItemNumber, kHighestItem);
    return;
  }
  // Remembers the item staged last; a rejected item leaves it as it was, and FlushItems sets it
  // back to 0.
  m_iItemNumber = iItem;
  stCtpItem& s = m_pItems[iItem];
  s = {};
  StageSerialModel(s.szSerial, s.szModel, SlotText(r.szSerial), SlotText(r.szModel),
                   SlotText(m_szDefaultSerial), SlotText(m_szDefaultModel));
  // The counters become texts of the layout's width here: COO 1234 is staged as "000001234" in the
  // later layout and "001234" in the other. The layout must therefore stay the same from staging
  // until the flush.
  int iCounter = bLater() ? 9 : 6;
  SetDigits(s.szCoo, llDigitsToInt64(SlotText(r.szCoo)), iCounter, "E15", "COO");
  SetDigits(s.szCcf, llDigitsToInt64(SlotText(r.szCcf)), iCounter, "E15", "CCF");
  SetDigits(s.szItemNumber, r.szItemNumber[0] == 0 ? 0 : iItem, 3, "E15", "item number");
  SetPadded(s.szProductCode, SlotText(r.szProductCode), 14, false);
  SetPadded(s.szDescription, FlatDescription(SlotText(r.szDescription), 100), 100, false);
  SetDigits(s.szQuantity, r.llQuantity, 7, "E15", "quantity");
  // Leading blanks are removed before the cut to 3, so that "  KG" keeps its letters instead of
  // being cut to "  K".
  std::string_view sUnit = SlotText(r.szUnit);
  while (!sUnit.empty() && sUnit.front() == ' ') sUnit.remove_prefix(1);
  SetPadded(s.szUnit, sUnit, 3, false);
  SetDigits(s.szUnitPrice, r.llUnitPrice, 13, "E15", "unit price");
  // The remainder drops digits above the 13th before SetDigits sees the amount: 10000000000005 is
  // staged as 5.
  SetDigits(s.szDiscount, r.llDiscount % kAdjustmentModulus, 13, "E15", "item discount");
  SetDigits(s.szSurcharge, r.llSurcharge % kAdjustmentModulus, 13, "E15", "item surcharge");
  SetDigits(s.szNetTotal, r.llNetTotal, 14, "E15", "net total");
  SetPadded(s.szTaxCode, SlotText(r.szTaxCode), 7, false);
  // A missing or blank indicator means not cancelled and is staged as 'N'; another value is kept
  // as given.
  s.cCancel = r.cCancel == 0 || r.cCancel == ' ' ? 'N' : r.cCancel;
  // These texts may stay shorter than their width or blank, because PutE15 reads them back as
  // numbers and the blanks become 0.
  auto Given = [](std::string_view sText, int iWidth) {
    return sText.empty() ? std::string(iWidth, ' ') : std::string(sText.substr(0, iWidth));
  };
  SetSlot(s.szCancelledQuantity, Given(SlotText(r.szCancelledQuantity), 7));
  SetSlot(s.szCancelledValue, Given(SlotText(r.szCancelledValue), 13));
  SetSlot(s.szCancelledSurcharge, Given(SlotText(r.szCancelledSurcharge), 13));
  // The numeric values 1 and 0 are turned into the letters 'A' and 'T'. Another value, such as a
  // letter already in place, passes unchanged.
  s.cRounding = r.cRounding == 1 ? 'A' : r.cRounding == 0 ? 'T' : r.cRounding;
  s.cQuantityDecimals = r.cQuantityDecimals;
  s.cPriceDecimals = r.cPriceDecimals;
  m_abItemStaged[iItem] = true;
}

// A nonzero amount sets the item's surcharge and adds it to the net total; zero takes the present
// surcharge back. With a net of 1000, an amount of 50 gives net 1050 and surcharge 50; a following
// 0 gives net 1000, surcharge 0 and cancelled surcharge 50.
void CCotepeWriter::ItemSurcharge(int64_t llAmount, int32_t iItem) {
  stCtpItem* p = ItemSlot(m_pItems.get(), iItem);
  if (p == nullptr) return;
  int64_t llNet = llStaged(p->szNetTotal);
  // Read before any slot changes, since the withdrawal below needs the old surcharge for two sums
  // and then writes zero over it.
  int64_t llSurcharge = llStaged(p->szSurcharge);
  if (llAmount != 0) {
    SetDigits(p->szNetTotal, llSum(llNet, llAmount), 14, "E15", "net total");
    SetDigits(p->szSurcharge, llAmount % kAdjustmentModulus, 13, "E15", "item surcharge");
    return;
  }
  SetDigits(p->szNetTotal, llDifference(llNet, llSurcharge), 14, "E15", "net total");
  // Adds to what was cancelled before, so repeated withdrawals accumulate. A blank slot counts as
  // 0 in the first sum.
  SetDigits(p->szCancelledSurcharge,
            llSum(llStaged(p->szCancelledSurcharge), llSurcharge) % kAdjustmentModulus, 13, "E15",
            "cancelled surcharge");
  SetDigits(p->szSurcharge, 0, 13, "E15", "item surcharge");
}

// The counterpart of ItemSurcharge: an amount lowers the net total and zero gives the staged
// discount back. From a net of 1000, a discount of 50 gives 950, and a following 0 gives 1000
// again. E15 has no column for a cancelled discount, so none is kept.
void CCotepeWriter::ItemDiscount(int64_t llAmount, int32_t iItem) {
  stCtpItem* p = ItemSlot(m_pItems.get(), iItem);
  if (p == nullptr) return;
  int64_t llNet = llStaged(p->szNetTotal);
  if (llAmount != 0) {
    SetDigits(p->szNetTotal, llDifference(llNet, llAmount), 14, "E15", "net total");
    SetDigits(p->szDiscount, llAmount % kAdjustmentModulus, 13, "E15", "item discount");
    return;
  }
  // The net total must be restored before the next line sets the discount to zero, because it is
  // calculated from the staged discount.
  SetDigits(p->szNetTotal, llSum(llNet, llStaged(p->szDiscount)), 14, "E15", "net total");
  SetDigits(p->szDiscount, 0, 13, "E15", "item discount");
}

void CCotepeWriter::ItemCancel(char cIndicator, int64_t llQuantity, int64_t llValue, int32_t iItem) {
  stCtpItem* p = ItemSlot(m_pItems.get(), iItem);
  if (p == nullptr) return;
  int64_t llNet = llStaged(p->szNetTotal);
  // A value equal to the whole net total counts as a full cancellation, whatever indicator was
  // sent.
  p->cCancel = llValue == llNet ? 'S' : cIndicator;
  // Only a partial cancellation changes amounts. With a net of 1000 and a value of 300 under 'P',
  // the cancelled value becomes 300 and the net 700; a value of 1000 gives 'S' and leaves the net
  // at 1000.
  if (p->cCancel != 'P') return;
  SetDigits(p->szCancelledQuantity, llQuantity, 7, "E15", "cancelled quantity");
  SetDigits(p->szCancelledValue, llValue, 13, "E15", "cancelled value");
  SetDigits(p->szNetTotal, llDifference(llNet, llValue), 14, "E15", "net total");
}

// Sets the indicator alone; net totals and cancelled amounts stay as staged. Slots without a
// staged item are passed over.
void CCotepeWriter::CancelAllItems() {
  for (int32_t i = 1; i <= kHighestItem; ++i) {
    if (m_abItemStaged[i]) m_pItems[i].cCancel = 'S';
  }
}

void CCotepeWriter::UncancelAllItems() {
  for (int32_t i = 1; i <= kHighestItem; ++i) {
    if (m_abItemStaged[i]) m_pItems[i].cCancel = ' ';
  }
}

// Discards the items without writing them and empties their slots, whereas FlushItems only lowers
// the flags after writing.
void CCotepeWriter::ClearItems() {
  for (int32_t i = 0; i <= kHighestItem; ++i) {
    m_pItems[i] = {};
    m_abItemStaged[i] = false;
  }
}

// Writes in order of item number, not in the order of staging: items staged as 3, 1, 2 come out as
// 1, 2, 3.
void CCotepeWriter::FlushItems() {
  for (int32_t i = 1; i <= kHighestItem; ++i) {
    if (!m_abItemStaged[i]) continue;
    stCtpItem& s = m_pItems[i];
    // An item without a price goes out with item number "000". The test reads all 13 staged
    // digits, so a price of 100000000 still counts as one although the 8 digits shown are zeros.
    if (llStaged(s.szUnitPrice) == 0) SetSlot(s.szItemNumber, "000");
    // Clears the top bit of the first character, so the byte 0xC1 is written as 0x41; plain ASCII
    // is not changed. The cast to unsigned char keeps the sign of char out of the operation.
    s.szDescription[0] = static_cast<char>(static_cast<unsigned char>(s.szDescription[0]) & 0x7F);
    PutE15(s);
  }
  // Lowering the flags is what prevents a second flush from writing the same items again.
  for (bool& b : m_abItemStaged) b = false;
  m_iItemNumber = 0;
}

void CCotepeWriter::PutE15(const stCtpItem& s) {
  // The 13-digit prices and adjustments show their last 8 digits.
  auto Last8 = [](std::string_view sDigits) {
    return sDigits.size() > 8 ? sDigits.substr(sDigits.size() - 8) : sDigits;
  };
  // The three cancelled amounts pass through llStaged because they may be blank in the stage; as
  // numbers, the blanks become 0. The other amounts are already digits of a fixed width and go in
  // as texts.
  WriteLine(FormLine(kE15,
                     {"E15", SlotText(s.szSerial), "", SlotText(s.szModel), SlotText(m_szUserNumber),
                      SlotText(s.szCoo), SlotText(s.szCcf), SlotText(s.szItemNumber),
                      SlotText(s.szProductCode), SlotText(s.szDescription), SlotText(s.szQuantity),
                      SlotText(s.szUnit), Last8(SlotText(s.szUnitPrice)),
                      Last8(SlotText(s.szDiscount)), Last8(SlotText(s.szSurcharge)),
                      SlotText(s.szNetTotal), SlotText(s.szTaxCode), Chr(s.cCancel),
                      llStaged(s.szCancelledQuantity), llStaged(s.szCancelledValue),
                      llStaged(s.szCancelledSurcharge), Chr(s.cRounding), Chr(s.cQuantityDecimals),
                      Chr(s.cPriceDecimals)},
                     bLater()) + "\n",
            15);
  MarkWritten(15);
}

// ---- Other documents (E16), the reduction's totalisers and means (E17, E18) ----

void CCotepeWriter::OtherDocument(const stCtpOtherDocRecord& r) {
  std::string_view sSerial = SlotText(r.szSerial), sModel = SlotText(r.szModel);
  // The record is const, so the defaults go into a copy. The two views above look at the caller's
  // record and are not affected by changes to the copy.
  stCtpOtherDocRecord d = r;
  if (sSerial.empty()) SetSlot(d.szSerial, SlotText(m_szDefaultSerial));
  if (sModel.empty()) SetSlot(d.szModel, SlotText(m_szDefaultModel));
  PutE16(d);
}

void CCotepeWriter::PutE16(const stCtpOtherDocRecord& d) {
  WriteLine(FormLine(kE16,
                     {"E16", SlotText(d.szSerial), "", SlotText(d.szModel), SlotText(m_szUserNumber),
                      d.iCoo, d.iGnf, d.iGrg, d.iCdc, d.iCrz, SlotText(d.szDenomination),
                      SlotText(d.szDate), SlotText(d.szTime)},
                     bLater()) + "\n",
            16);
  MarkWritten(16);
}

// The unnamed argument is not used, since the MF letter column is left blank. Serial and model go
// out as given, with no defaults put in, and the line is written at once.
void CCotepeWriter::WriteE17(const char* szSerial, uint8_t, const char* szModel, const char* szCrz,
                             const char* szTotaliser, const char* szValue) {
  PutE17(szSerial, szModel, szCrz, szTotaliser, szValue);
}

void CCotepeWriter::PutE17(const char* szSerial, const char* szModel, const char* szCrz,
                           const char* szTotaliser, const char* szValue) {
  WriteLine(FormLine(kE17, {"E17", szSerial, "", szModel, SlotText(m_szUserNumber), szCrz,
                            szTotaliser, szValue},
                     bLater()) + "\n",
            17);
  MarkWritten(17);
}

// Works as WriteE17 does: the unnamed argument is ignored and the caller's texts go straight into
// the line.
void CCotepeWriter::WriteE18(const char* szSerial, uint8_t, const char* szModel, const char* szCrz,
                             const char* szMeans, const char* szValue) {
  PutE18(szSerial, szModel, szCrz, szMeans, szValue);
}

void CCotepeWriter::PutE18(const char* szSerial, const char* szModel, const char* szCrz,
                           const char* szMeans, const char* szValue) {
  WriteLine(FormLine(kE18, {"E18", szSerial, "", szModel, SlotText(m_szUserNumber), szCrz, szMeans,
                            szValue},
                     bLater()) + "\n",
            18);
  MarkWritten(18);
}

// ---- Items of a voucher (E20) ----

void CCotepeWriter::StageVoucherItem(const stCtpVoucherItemRecord& r) {
  // The same scheme as StageItem with a smaller table: the number chooses the slot, one outside 0
  // to 200 is logged and dropped, and staging a number again replaces the earlier item.
  int32_t iItem = iItemNumberOf(r.szItemNumber);
  if (iItem < 0 || iItem > kHighestVoucherItem) {
    LibraryLogOddity("E20: n\xFAmero de item de comprovante %.*s fora de 0 a %d n\xE3o guardado",
                static_cast<int>(SlotText(r.szItemNumber).size()), r.szItemNumber,
                kHighestVoucherItem);
    return;
  }
  m_iVoucherItemNumber = iItem;
  stCtpVoucherItem& s = m_pVoucherItems[iItem];
  s = {};
  StageSerialModel(s.szSerial, s.szModel, SlotText(r.szSerial), SlotText(r.szModel),
                   SlotText(m_szDefaultSerial), SlotText(m_szDefaultModel));
  int iCounter = bLater() ? 9 : 6;
  // The record names its counters only by position: the first is the COO and the second the GNF.
  // As in StageItem, their width is fixed now and must match the layout in use at the flush.
  SetDigits(s.szCoo, llDigitsToInt64(SlotText(r.szFirstCounter)), iCounter, "E20", "COO");
  SetDigits(s.szGnf, llDigitsToInt64(SlotText(r.szSecondCounter)), iCounter, "E20", "GNF");
  SetDigits(s.szItemNumber, r.szItemNumber[0] == 0 ? 0 : iItem, 3, "E20", "item number");
  SetPadded(s.szTotaliser, SlotText(r.szTotaliser), 15, false);
  SetDigits(s.szValue, r.llValue, 13, "E20", "value");
  SetDigits(s.szDiscount, r.llDiscount, 13, "E20", "discount");
  SetDigits(s.szSurcharge, r.llSurcharge, 13, "E20", "surcharge");
  SetDigits(s.szNetTotal, r.llNetValue, 13, "E20", "net total");
  s.cCancel = r.cCancel == 0 ? 'N' : r.cCancel;
  // No cancelled surcharge is staged as blanks instead of zeros; VoucherItemSurcharge and PutE20
  // both read it through llStaged, which gives 0.
  if (r.llCancelledSurcharge == 0) {
    SetSlot(s.szCancelledSurcharge, std::string(13, ' '));
  } else {
    SetDigits(s.szCancelledSurcharge, r.llCancelledSurcharge, 13, "E20", "cancelled surcharge");
  }
  m_abVoucherItemStaged[iItem] = true;
}

// Follows ItemSurcharge, but with a net total of 13 digits and no remainder taken first, so an
// oversized amount reaches SetDigits whole. An amount of 0 moves the present surcharge to the
// cancelled one and takes it off the net total.
void CCotepeWriter::VoucherItemSurcharge(int64_t llAmount, int32_t iItem) {
  stCtpVoucherItem* p = VoucherItemSlot(m_pVoucherItems.get(), iItem);
  if (p == nullptr) return;
  int64_t llNet = llStaged(p->szNetTotal);
  int64_t llSurcharge = llStaged(p->szSurcharge);
  if (llAmount != 0) {
    SetDigits(p->szNetTotal, llSum(llNet, llAmount), 13, "E20", "net total");
    SetDigits(p->szSurcharge, llAmount, 13, "E20", "surcharge");
    return;
  }
  SetDigits(p->szNetTotal, llDifference(llNet, llSurcharge), 13, "E20", "net total");
  SetDigits(p->szCancelledSurcharge, llSum(llStaged(p->szCancelledSurcharge), llSurcharge), 13,
            "E20", "cancelled surcharge");
  SetDigits(p->szSurcharge, 0, 13, "E20", "surcharge");
}

// An amount lowers the net total and becomes the item's discount; 0 adds the staged discount back
// and clears it. From a net of 500, a discount of 20 gives 480, then 0 gives 500.
void CCotepeWriter::VoucherItemDiscount(int64_t llAmount, int32_t iItem) {
  stCtpVoucherItem* p = VoucherItemSlot(m_pVoucherItems.get(), iItem);
  if (p == nullptr) return;
  int64_t llNet = llStaged(p->szNetTotal);
  if (llAmount != 0) {
    SetDigits(p->szNetTotal, llDifference(llNet, llAmount), 13, "E20", "net total");
    SetDigits(p->szDiscount, llAmount, 13, "E20", "discount");
    return;
  }
  SetDigits(p->szNetTotal, llSum(llNet, llStaged(p->szDiscount)), 13, "E20", "net total");
  SetDigits(p->szDiscount, 0, 13, "E20", "discount");
}

void CCotepeWriter::CancelVoucherItem(int32_t iItem) {
  stCtpVoucherItem* p = VoucherItemSlot(m_pVoucherItems.get(), iItem);
  // Only the indicator changes; value and net total are still written as staged. A number outside
  // the table is ignored.
  if (p != nullptr) p->cCancel = 'S';
}

void CCotepeWriter::CancelAllVoucherItems() {
  for (int32_t i = 1; i <= kHighestVoucherItem; ++i) {
    if (m_abVoucherItemStaged[i]) m_pVoucherItems[i].cCancel = 'S';
  }
}

void CCotepeWriter::FlushVoucherItems() {
  for (int32_t i = 1; i <= kHighestVoucherItem; ++i) {
    if (!m_abVoucherItemStaged[i]) continue;
    stCtpVoucherItem& s = m_pVoucherItems[i];
    // For a voucher item the staged value decides this, not a unit price as in FlushItems: E20 has
    // no unit price column.
    if (llStaged(s.szValue) == 0) SetSlot(s.szItemNumber, "000");
    PutE20(s);
  }
  // The contents stay in the slots, but without the flag they are not written again, and
  // StageVoucherItem clears a slot before filling it.
  for (bool& b : m_abVoucherItemStaged) b = false;
  m_iVoucherItemNumber = 0;
}

void CCotepeWriter::PutE20(const stCtpVoucherItem& s) {
  // Only the cancelled surcharge is read back as a number, because it is the one amount here that
  // may have been staged as blanks.
  WriteLine(FormLine(kE20,
                     {"E20", SlotText(s.szSerial), "", SlotText(s.szModel), SlotText(m_szUserNumber),
                      SlotText(s.szCoo), SlotText(s.szGnf), SlotText(s.szItemNumber),
                      SlotText(s.szTotaliser), SlotText(s.szValue), SlotText(s.szDiscount),
                      SlotText(s.szSurcharge), SlotText(s.szNetTotal), Chr(s.cCancel),
                      llStaged(s.szCancelledSurcharge)},
                     bLater()) + "\n",
            20);
  MarkWritten(20);
}

// ---- Payments (E21) ----

void CCotepeWriter::StagePayment(const stCtpPaymentRecord& r) {
  // Payments are kept in order of arrival, not by a number of their own, so a full table cannot
  // take another one: it is logged and dropped, and those already staged stay as they are.
  if (m_iPaymentCount >= kPaymentSlots) {
    LibraryLogOddity("E21: pagamento do COO %d al\xE9m de %d pagamentos guardados ignorado", r.iCoo, kPaymentSlots);
    return;
  }
  stCtpPayment& p = m_pPayments[m_iPaymentCount];
  p = {};
  // Serial and model are copied as given, without the defaults and padding used for coupons and
  // items.
  SetSlot(p.szSerial, SlotText(r.szSerial));
  SetSlot(p.szModel, SlotText(r.szModel));
  int iCounter = bLater() ? 9 : 6;
  SetDigits(p.szCoo, r.iCoo, iCounter, "E21", "COO");
  SetDigits(p.szCcf, r.iCcf, iCounter, "E21", "CCF");
  SetDigits(p.szGnf, r.iGnf, iCounter, "E21", "GNF");
  SetSlot(p.szMeans, SlotText(r.szMeans));
  SetDigits(p.szValue, r.llValue, 13, "E21", "value");
  p.cReversal = r.cReversal == 0 ? 'N' : r.cReversal;
  SetDigits(p.szReversed, r.llReversed, 13, "E21", "reversed value");
  ++m_iPaymentCount;
  MarkWritten(21);
}

// Spreads the amount over the staged payments of the same means, oldest first. With two of 300 and
// 500, reversing 400 reverses the first fully with 'S' and takes 100 from the second, which gets
// cIndicator.
void CCotepeWriter::ReversePayment(char cIndicator, const char* szMeans, int64_t llAmount) {
  // A negative amount would pass the comparison below and lower the value already reversed, so
  // only positive amounts go on.
  if (llAmount <= 0) {
    LibraryLogOddity("E21: estorno de %" PRId64 " ignorado", llAmount);
    return;
  }
  // Cut to what the slot can hold, so that a longer name can still equal the form in which
  // StagePayment stored it.
  std::string_view sMeans = Text(szMeans).substr(0, sizeof(stCtpPayment::szMeans) - 1);
  int64_t llRemaining = llAmount;
  for (int32_t i = 0; i < m_iPaymentCount; ++i) {
    stCtpPayment& p = m_pPayments[i];
    if (SlotText(p.szMeans) != sMeans) continue;
    int64_t llValue = llStaged(p.szValue);
    int64_t llReversed = llStaged(p.szReversed);
    int64_t llAvailable = llValue - llReversed;
    // This payment can absorb all that is left, so the work ends here. It gets 'S' if nothing of
    // its value remains, for example 100 taken from a payment with 100 available.
    if (llAvailable >= llRemaining) {
      llReversed += llRemaining;
      SetDigits(p.szReversed, llReversed, 13, "E21", "reversed value");
      p.cReversal = llValue - llReversed == 0 ? 'S' : cIndicator;
      return;
    }
    // Too little is available here: the payment is reversed in full and the rest goes on to the
    // next match. One already fully reversed has 0 available and is passed over unchanged.
    if (llAvailable > 0) {
      SetSlot(p.szReversed, SlotText(p.szValue));
      p.cReversal = 'S';
      llRemaining -= llAvailable;
    }
  }
}

void CCotepeWriter::CancelPayments() {
  // Reverses every staged payment in full, whatever its means, by copying its value text over the
  // reversed one; earlier partial reversals are replaced, not added to.
  for (int32_t i = 0; i < m_iPaymentCount; ++i) {
    stCtpPayment& p = m_pPayments[i];
    p.cReversal = 'S';
    SetSlot(p.szReversed, SlotText(p.szValue));
  }
}

void CCotepeWriter::FlushPayments() {
  // Reversals must come before this call, since it writes the payments in staging order and then
  // resets the count, after which ReversePayment and CancelPayments find none.
  for (int32_t i = 0; i < m_iPaymentCount; ++i) PutE21(m_pPayments[i]);
  m_iPaymentCount = 0;
}

void CCotepeWriter::PutE21(const stCtpPayment& p) {
  WriteLine(FormLine(kE21,
                     {"E21", SlotText(p.szSerial), "", SlotText(p.szModel), SlotText(m_szUserNumber),
                      SlotText(p.szCoo), SlotText(p.szCcf), SlotText(p.szGnf),
                      SlotText(p.szMeans), SlotText(p.szValue), Chr(p.cReversal),
                      SlotText(p.szReversed)},
                     bLater()) + "\n",
            21);
  MarkWritten(21);
}

// ---- E22 ----

void CCotepeWriter::WriteE22(const char* szSerial, const char* szModel, const char* szSequenceNumber,
                             const char* szDate) {
  // Nothing is staged for this register: the caller's texts go straight to the line, with no
  // default serial or model.
  PutE22(szSerial, szModel, szSequenceNumber, szDate);
}

void CCotepeWriter::PutE22(const char* szSerial, const char* szModel, const char* szSequenceNumber,
                           const char* szDate) {
  WriteLine(FormLine(kE22, {"E22", szSerial, szModel, szSequenceNumber, szDate}, bLater()) + "\n",
            22);
  MarkWritten(22);
}

}  // namespace norvane
