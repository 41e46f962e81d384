// Generation 4 Cupom Fiscal items: the item text with its tax byte, unit, code forms and line
// form, the item's tax texts for the mirror, the XML and the Ato COTEPE, and its total.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "frame/library_log.h"
#include "frame/text_routines.h"
#include "mfd/mfd4_conversions.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_field_domains.h"
#include "mfd/mfd_formats.h"
#include "mirror/mirror_items.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr uint8_t kCodeEnd = 0x1B;
constexpr uint8_t kOneDigit = 0x1C;
constexpr int kPackedBytes = 13;
constexpr size_t kUnitBytes = 3;

// Digits are stored inverted: 0xF is 0, 0xE is 1 and 0x6 is 9.
char Digit(uint8_t bNibble) { return static_cast<char>(((~bNibble) & 0x0F) + '0'); }

// Bounded reading of the text: every step checks the bytes left.
struct stReader {
  const uint8_t* p;
  size_t nSize;
  size_t nAt = 0;
  // Subtracts instead of adding, so a large n cannot wrap round. nAt never passes nSize as long as
  // callers ask here first; bPeek and bNext do not check.
  bool bHas(size_t n = 1) const { return nSize - nAt >= n; }
  uint8_t bPeek() const { return p[nAt]; }
  uint8_t bNext() { return p[nAt++]; }
};

// A code character; false past the code's field.
bool bAppend(char (&szCode)[16], size_t& nLength, char c) {
  if (!bMfdTextFits(nLength + 1, kMfdItemCodeMaxChars)) return false;
  szCode[nLength++] = c;
  return true;
}

// Why an item text does not read.
enum class eTextFault { kNone, kCut, kDomain };

// A packed digit from its nibble, which a digit 0-9 leaves at 6 or more.
eTextFault eAppendDigit(char (&szCode)[16], size_t& nLength, uint8_t bNibble) {
  // Tested before Digit, which would turn a nibble below 6 into a character behind '9'.
  if (!bMfdFieldIn(eMfdField::kPackedNibble, bNibble)) return eTextFault::kDomain;
  return bAppend(szCode, nLength, Digit(bNibble)) ? eTextFault::kNone : eTextFault::kDomain;
}

// Packed digits up to kPackedBytes bytes or the code's end (not taken).
eTextFault eReadPacked(stReader& in, char (&szCode)[16], size_t& nLength, bool bOneDigitForm) {
  // The bytes 0xED 0xCB 0x1B give "1234". In the one-digit form 0xED 0x1C 0x0C 0x1B gives "123".
  // Both marker bytes have a high nibble of 1, which no packed digit has, so they cannot be
  // mistaken for digits.
  for (int i = 0;; ++i) {
    if (!in.bHas()) return eTextFault::kCut;
    if (in.bPeek() == kCodeEnd) return eTextFault::kNone;
    // Tested after the end byte, so 13 full bytes with the end right behind them pass this limit.
    // The code's own length limit in bAppend still holds.
    if (i >= kPackedBytes) return eTextFault::kDomain;  // no end where the field ends
    const uint8_t b = in.bNext();
    eTextFault e;
    if (bOneDigitForm && b == kOneDigit) {
      if (!in.bHas()) return eTextFault::kCut;
      e = eAppendDigit(szCode, nLength, in.bNext() & 0x0F);
      // The single digit of an odd count is the code's last.
      if (e == eTextFault::kNone && !in.bHas()) return eTextFault::kCut;
      if (e == eTextFault::kNone && in.bPeek() != kCodeEnd) return eTextFault::kDomain;
    } else {
      e = eAppendDigit(szCode, nLength, b >> 4);
      if (e == eTextFault::kNone) e = eAppendDigit(szCode, nLength, b & 0x0F);
    }
    if (e != eTextFault::kNone) return e;
  }
}

// Reads the text strictly in order: flags, tax byte, unused number, unit, code, description. The
// flags say which parts are present and how the code is written. kCut means the bytes ran out,
// which the caller may treat as a damaged record; kDomain means a byte lies outside its field.
// After a fault text may be half filled and must not be used.
eTextFault eDecode(const uint8_t* p, size_t nSize, stMfd4ItemText& text, size_t* pnUsed) {
  text = stMfd4ItemText{};
  // A null pointer counts as no bytes and ends as a cut text.
  stReader in{p, p == nullptr ? 0 : nSize};
  if (!in.bHas(2)) return eTextFault::kCut;
  const uint8_t bFlags = in.bNext();
  text.iTaxLength = bFlags & 0x07;
  if (text.iTaxLength == 0) return eTextFault::kCut;
  if (!bMfdFieldIn(eMfdField::kItemFlags4, bFlags)) return eTextFault::kDomain;
  text.bTaxByte = in.bNext();
  // A length of 1 means the byte itself encodes a fixed tax. A greater length makes it the letter
  // of a programmed rate, so the two are held to different ranges.
  if (!bMfdFieldIn(text.iTaxLength == 1 ? eMfdField::kItemFixedTax4 : eMfdField::kItemRateLetter4, text.bTaxByte)) {
    return eTextFault::kDomain;
  }
  if (text.iTaxLength != 1) {
    // A number that follows the rate's letter and is not used.
    if (!in.bHas(static_cast<size_t>(text.iTaxLength - 1))) return eTextFault::kCut;
    // The length counts the letter too: a length of 3 passes over two bytes.
    in.nAt += static_cast<size_t>(text.iTaxLength - 1);
  }
  if (bFlags & 0x80) {
    if (!in.bHas(kUnitBytes)) return eTextFault::kCut;
    char acUnit[kUnitBytes + 1] = {};
    for (size_t i = 0; i < kUnitBytes; ++i) acUnit[i] = static_cast<char>(in.bNext());
    const size_t nLength = strnlen(acUnit, kUnitBytes);
    for (size_t i = 0; i < kUnitBytes; ++i) {
      // Printable up to the zero that ends it, zeros behind.
      const uint8_t b = static_cast<uint8_t>(acUnit[i]);
      if (!bMfdFieldIn(eMfdField::kUnitByte, b) || (i > nLength && b != 0)) return eTextFault::kDomain;
    }
    size_t nFirst = 0;
    while (nFirst < nLength && acUnit[nFirst] == ' ') ++nFirst;
    if (nFirst == nLength) return eTextFault::kDomain;  // the unit's flag names a unit: a character at least
    // Leading blanks are dropped, so " KG" is kept as "KG". The zero behind it comes from clearing
    // text at the start.
    std::memcpy(text.szUnit, acUnit + nFirst, nLength - nFirst);
  }
  size_t nCode = 0;
  if (bFlags & 0x10) {
    // A text to its end byte, within its field.
    while (true) {
      if (!in.bHas()) return eTextFault::kCut;
      if (in.bPeek() == kCodeEnd) break;
      const uint8_t b = in.bNext();
      if (!bMfdFieldIn(eMfdField::kCodeTextByte, b)) return eTextFault::kDomain;
      if (!bAppend(text.szCode, nCode, static_cast<char>(b))) return eTextFault::kDomain;
    }
  } else if (bFlags & 0x08) {
    const eTextFault e = eReadPacked(in, text.szCode, nCode, true);
    if (e != eTextFault::kNone) return e;
  } else {
    // The shortest form leaves out the prefix 789 and stores the digits behind it: 0xED 0xCB
    // becomes "7891234". The prefix counts towards the code's length limit.
    for (char c : {'7', '8', '9'}) bAppend(text.szCode, nCode, c);
    const eTextFault e = eReadPacked(in, text.szCode, nCode, false);
    if (e != eTextFault::kNone) return e;
    if (!in.bHas()) return eTextFault::kCut;
    in.bNext();  // the byte after the digits
  }
  // The text form and the packed form stop in front of the end byte, so it is taken here.
  if (in.bHas() && in.bPeek() == kCodeEnd) in.bNext();
  // The description, to its terminator inside the bytes, cut to its room.
  const size_t nLeft = in.nSize - in.nAt;
  const uint8_t* pText = in.p + in.nAt;
  const size_t nLength = strnlen(reinterpret_cast<const char*>(pText), nLeft);
  // No zero in the bytes left: the description runs beyond them.
  if (nLength == nLeft) return eTextFault::kCut;
  const size_t nKept = nLength < sizeof text.szDescription ? nLength : sizeof text.szDescription - 1;
  std::memcpy(text.szDescription, pText, nKept);
  text.szDescription[nKept] = '\0';
  // The top bit of the first character is not text but the choice of line form. 0xC1 gives form 1
  // and the letter 'A', while 0x41 gives form 2 and the same letter. It has to be read before the
  // next line clears it.
  text.iLineForm = (static_cast<uint8_t>(text.szDescription[0]) & 0x80) ? 1 : 2;
  text.szDescription[0] = static_cast<char>(static_cast<uint8_t>(text.szDescription[0]) & 0x7F);
  // Advances by the stored length, not the kept one, so a description that was shortened still
  // leaves the cursor behind its terminator.
  in.nAt += nLength + 1;
  if (pnUsed != nullptr) *pnUsed = in.nAt;
  return eTextFault::kNone;
}

}  // namespace

// The top three bits give the letter, bit 0 adds an S, and bits 1 and 2 choose the digit, bit 1
// winning when both are set. 0xA3 is "FS2", 0xC4 is "I3" and 0xE0 is "N1".
void FixedTaxSymbol(uint8_t bTaxByte, char (&szSymbol)[16]) {
  size_t n = 0;
  switch (bTaxByte >> 5) {
    case 5: szSymbol[n++] = 'F'; break;
    case 6: szSymbol[n++] = 'I'; break;
    case 7: szSymbol[n++] = 'N'; break;
    default:
      // No letter: no tax the printer knows. The item carries no symbol rather than a bare
      // digit that a rate text would be read from.
      szSymbol[0] = '\0';
      return;
  }
  if (bTaxByte & 0x01) szSymbol[n++] = 'S';
  szSymbol[n++] = (bTaxByte & 0x02) ? '2' : (bTaxByte & 0x04) ? '3' : '1';
  szSymbol[n] = '\0';
}

// Separates the two kinds of failure for the caller: *pbCut is set for a text that ran out, while
// a field out of range is logged here. pnUsed is written on success alone.
bool bDecodeMfd4ItemText(const uint8_t* p, size_t nSize, stMfd4ItemText& text, size_t* pnUsed, bool* pbCut) {
  const eTextFault e = eDecode(p, nSize, text, pnUsed);
  if (pbCut != nullptr) *pbCut = e == eTextFault::kCut;
  if (e == eTextFault::kDomain) LibraryLogf("MFD: texto de item com um campo fora do que a impressora grava");
  return e == eTextFault::kNone;
}

// Turns a symbol into the tax record that the writers' texts are built from. Symbols that begin
// with neither T nor S go to the fixed taxes without a look at the table.
stMfdItemTax CMfdParser4::TaxOfSymbol(std::string_view sSymbol) const {
  if (sSymbol.empty() || (sSymbol[0] != 'T' && sSymbol[0] != 'S')) return MfdFixedTax(sSymbol);
  // A rate letter names a tax only through a programmed entry that carries it; before any
  // table is known, or when none carries it, the item has no tax in any file.
  for (int i = 0; i < kMfd4ProgrammableRates; ++i) {
    const stMfd4TaxRate& rate = m_accounts.aTax[i];
    if (rate.szSymbol[0] == '\0' || std::string_view(rate.szSymbol, strnlen(rate.szSymbol, sizeof rate.szSymbol)) != sSymbol) {
      continue;
    }
    // The letter's place in the alphabet, counted from 1: "Tc" gives 3 and "SB" gives 2. It is
    // passed along with i because an entry's slot need not follow its letter.
    const int iIndex = static_cast<uint8_t>(rate.szSymbol[1]) - (rate.szSymbol[0] == 'T' ? 0x60 : 0x40);
    return MfdRateTax(sSymbol, i, iIndex, rate.iRate);
  }
  return stMfdItemTax{};
}

// Builds the symbol from the decoded tax byte, looks its tax up and writes the mirror's text. A
// fixed tax shows its symbol, and a programmed rate shows kind and percentage: a T rate of 1800
// becomes "T18,00%". When the symbol names no known tax, the text stays empty.
void CMfdParser4::ItemTax(const stMfd4ItemText& text, char (&szSymbol)[16], stMfdItemTax& tax,
                          char (&szMirror)[16]) const {
  szMirror[0] = '\0';
  if (text.iTaxLength == 1) {
    FixedTaxSymbol(text.bTaxByte, szSymbol);
  } else {
    const char c = static_cast<char>(text.bTaxByte);
    // A rate is stored as a bare letter, and its case carries the kind: 'b' becomes "Tb" and 'B'
    // becomes "SB".
    szSymbol[0] = bIsLowerOrSymbol(static_cast<uint8_t>(c)) ? 'T' : 'S';
    szSymbol[1] = c;
    szSymbol[2] = '\0';
  }
  tax = TaxOfSymbol(std::string_view(szSymbol, strnlen(szSymbol, sizeof szSymbol)));
  if (tax.eKind == eMfdItemTaxKind::kFixed) {
    std::snprintf(szMirror, sizeof szMirror, "%s", tax.szSymbol);
  } else if (bMfdTaxKnown(tax)) {
    std::snprintf(szMirror, sizeof szMirror, "%c%d,%02d%%", tax.szSymbol[0], tax.iRate / 100, tax.iRate % 100);
  }
}

// The two routines take their scales differently: rounding wants numbers of decimals, quantity
// first, and truncation wants powers of ten, price first. Either result is held at the 64-bit
// limits.
int64_t CMfdParser4::llItemTotal(int64_t llQuantity, int64_t llUnitPrice, int iQuantityDecimals, int iPriceDecimals,
                                 bool bRounding) {
  if (bRounding) return llSaturated(ItemTotalRounded(llUnitPrice, llQuantity, iQuantityDecimals, iPriceDecimals));
  return llSaturated(ItemTotalTruncated(llUnitPrice, llQuantity, llPowerOfTen(iPriceDecimals),
                                        llPowerOfTen(iQuantityDecimals)));
}

namespace {

// This key says that the item's text stands in the stream itself, behind the key, and not in the
// dump's text tables.
constexpr int kInlineKey = 0xFFFF;
constexpr size_t kInlineBytes = 255;

}  // namespace

// Starts from the user's settings and lets an optional decimals record override them for one item.
// It must be called right behind the item's last field, where that record would stand. Another
// template found there is given back.
void CMfdParser4::ItemDecimals(CMfdCursor& cursor, stMfd4ItemCall& call, bool bImplied, int64_t* pllQuantity) {
  call.iQuantityDecimals = m_user.iQtyDecimals;
  call.iPriceDecimals = m_user.iPriceDecimals;
  call.bRounding = m_user.bRounding != 0;
  if (cursor.iNextTemplate() != kMfd4TemplateDecimals) {
    cursor.Skip(-2);
    return;
  }
  const uint8_t b = cursor.bReadByte();
  // Bits 0 and 1 choose three decimals over two, and bit 2 turns rounding on. 0x05 means a
  // quantity of three decimals, a price of two, and rounding.
  call.iQuantityDecimals = (b & 0x01) ? 3 : 2;
  // An implied quantity was scaled before this record was seen. One unit held as 1000 becomes 100
  // here, so that it is still one unit at two decimals.
  if (call.iQuantityDecimals == 2 && bImplied && pllQuantity != nullptr) *pllQuantity /= 10;
  call.iPriceDecimals = (b & 0x02) ? 3 : 2;
  call.bRounding = (b & 0x04) != 0;
}

// Reads one sale into the slot call.iNextItem: text, price, quantity and decimals, in the order
// the record holds them. It sends nothing and does not advance the item number; CouponItem does
// both. A result of 1 means that no item was stored.
int CMfdParser4::iReadItem(CMfdCursor& cursor, int iTemplate, stMfd4ItemCall& call) {
  const uint32_t dwKey = cursor.dwReadLe(2);
  stMfd4ItemText text;
  if (dwKey == kInlineKey) {
    uint8_t abText[kInlineBytes];
    // A look ahead, because the text's length is known only once it is decoded. The bytes really
    // used are noted and skipped afterwards.
    cursor.CopyAheadInData(cursor.Cursor(), abText, sizeof abText);
    size_t nUsed = 0;
    bool bCut = false;
    if (!bDecodeMfd4ItemText(abText, sizeof abText, text, &nUsed, &bCut)) {
      if (bCut) cursor.NoteUsed(cursor.Cursor(), 1);  // its flags byte: past the end of the data, a cut record
      cursor.Skip(-2);  // reported at the item's template
      return 1;
    }
    cursor.NoteUsed(cursor.Cursor(), nUsed);
    cursor.Skip(static_cast<int64_t>(nUsed));
  } else {
    char szText[CTextList::kLongText] = {};
    if (m_texts.bFindLong(static_cast<int32_t>(dwKey), szText, sizeof szText) != 0) {
      // The terminator is counted in, since the decoder takes a text without one for cut.
      const size_t nSize = strnlen(szText, sizeof szText) + 1;
      if (!bDecodeMfd4ItemText(reinterpret_cast<const uint8_t*>(szText), nSize, text, nullptr)) {
        cursor.Skip(-2);
        return 1;
      }
    } else {
      // The dump lost its tables, or the entry the key names (a table whose head lost bytes
      // counts its other entries under other keys), and the item's code, description and tax
      // with them: the record is cut, whatever its handler answers.
      if (bLongTextsInDump()) {
        LibraryLogf("MFD: texto de item %u n\xE3o est\xE1 nas tabelas de texto do dump", dwKey);
      } else {
        LibraryLogf("MFD: texto de item %u nomeado por um dump sem tabelas de texto", dwKey);
      }
      m_bTextsLost = true;
      return 1;
    }
  }
  int iPriceBytes = 0, iQuantityBytes = 0;
  int64_t llQuantity = 0;
  // The template alone tells how wide the two numbers are. A quantity width of 0 means the record
  // holds none, and llQuantity keeps the value the mapping gave it.
  MapItemTemplate(iTemplate, iPriceBytes, iQuantityBytes, llQuantity, llPowerOfTen(m_user.iQtyDecimals));
  const int64_t llPrice = static_cast<int64_t>(cursor.qwReadLe64(iPriceBytes));
  if (iQuantityBytes > 0) llQuantity = static_cast<int64_t>(cursor.qwReadLe64(iQuantityBytes));
  ItemDecimals(cursor, call, iQuantityBytes == 0, &llQuantity);
  // Tested before the slot is touched, but after the record's fields were taken from the stream.
  if (call.iNextItem > kMfd4MaxItemNumber || call.iNextItem < 1) return 1;

  char szSymbol[16] = {};
  stMfdItemTax tax;
  call.szMirrorTax[0] = '\0';
  if (text.iTaxLength != 0) ItemTax(text, szSymbol, tax, call.szMirrorTax);
  MfdLegendTaxText(tax, call.szXmlTax);
  MfdCotepeTaxText(tax, call.szCotepeCode);
  call.iLineForm = text.iLineForm;
  stMfd4CouponItem& item = CouponItemSlot(call.iNextItem);
  // Clears what an earlier coupon left in the slot, such as a discount or a cancellation, which
  // the handlers could otherwise apply to this sale.
  item = stMfd4CouponItem{};
  std::memcpy(item.szCode, text.szCode, sizeof item.szCode);
  std::memcpy(item.szUnit, text.szUnit, sizeof item.szUnit);
  std::memcpy(item.szTaxSymbol, szSymbol, sizeof item.szTaxSymbol);
  std::memcpy(item.szDescription, text.szDescription, sizeof item.szDescription);
  item.tax = tax;
  item.llQuantity = llQuantity;
  item.llUnitPrice = llPrice;
  item.iQuantityDecimals = call.iQuantityDecimals;
  // Uses the decimals and rounding just settled by ItemDecimals, not the user's defaults.
  item.llTotal = llItemTotal(llQuantity, llPrice, call.iQuantityDecimals, call.iPriceDecimals, call.bRounding);
  return 0;
}

// Sells the previous item once more. Code, text, quantity, price and tax are copied, and the total
// is worked out again because the repeat may carry decimals of its own.
int CMfdParser4::iReadRepeat(CMfdCursor& cursor, stMfd4ItemCall& call) {
  cursor.Skip(1);
  ItemDecimals(cursor, call, false, nullptr);
  // Item 5 repeats item 4. Below 1 there is nothing to repeat.
  const int iFrom = call.iNextItem - 1;
  if (call.iNextItem > kMfd4MaxItemNumber || iFrom < 1) return 1;
  stMfd4CouponItem& item = CouponItemSlot(call.iNextItem);
  // CouponItem reads repeats directly behind their item, so the source has not yet been touched by
  // a discount or a cancellation.
  item = m_pItems[static_cast<size_t>(iFrom)];
  item.iQuantityDecimals = call.iQuantityDecimals;
  item.llTotal = llItemTotal(item.llQuantity, item.llUnitPrice, call.iQuantityDecimals, call.iPriceDecimals,
                             call.bRounding);
  return 0;
}

// Runs over the finished coupon's items and gives each one to the Sintegra and SPED writers. It
// works on the values as they stand after discounts and cancellations, so it belongs behind the
// coupon's closing and not at the sale.
void CMfdParser4::HandOffCouponItems(int32_t iCouponCoo, bool bWithC460) {
  const int32_t iCrz = m_counters.ai[kTotalsCrzBC];
  for (int n = 1; n <= kMfd4LastItem; ++n) {
    const stMfd4CouponItem& item = m_pItems[static_cast<size_t>(n)];
    // The first empty slot ends the list, so items must be stored without gaps from slot 1.
    if (!bItemPresent(item)) break;
    // The tax decided at the sale: the same in every register (mfd/mfd_item_tax.h).
    const stMfdItemHandOffTax tax = MfdItemHandOffTax(item.tax, item.bNetSet ? item.llNet : item.llTotal, item.bCancelled);
    char szDescription[sizeof item.szDescription];
    iConvertCopy(item.szDescription, szDescription, sizeof szDescription);
    const int64_t llValue = item.bNetSet ? item.llNet : item.llTotal;
    // The registers get thousandths: 150 at two decimals becomes 1500, and a quantity at three
    // stays as it is. The multiplication is done in 128 bits and then held at the 64-bit limits.
    const int64_t llToThousandths = item.iQuantityDecimals == 2 ? 10 : 1;
    const int64_t llQuantity = llSaturated(static_cast<__int128>(item.llQuantity) * llToThousandths);
    const int64_t llCancelledQuantity = llSaturated(static_cast<__int128>(item.llCancelledQuantity) * llToThousandths);

    stSinItemRecord sin{};
    sin.iDay = m_iMovementDate;
    sin.iCoo = iCouponCoo;
    sin.iCrz = iCrz - 1;
    sin.iSequence = n;
    SetSlot(sin.szProductCode, std::string_view(item.szCode, strnlen(item.szCode, sizeof item.szCode)));
    sin.llQuantity = llQuantity;
    SetSlot(sin.szDescription, std::string_view(szDescription, strnlen(szDescription, sizeof szDescription)));
    SetSlot(sin.szUnit, std::string_view(item.szUnit, strnlen(item.szUnit, sizeof item.szUnit)));
    sin.llValue = llValue;
    SetSlot(sin.szTaxCode, std::string_view(tax.szSintegra));
    sin.llIcms = tax.llIcms;
    // The share of a coupon discount counts only where a net value was set for the item.
    sin.llDiscount = llSaturated(static_cast<__int128>(item.llDiscount) + (item.bNetSet ? item.llApportionedDiscount : 0));
    sin.llCancelledValue = item.llCancelledAmount;
    m_pFanOut->SinAddDocument(sin);

    const bool bCancelled = item.bCancelled != 0;
    // A cancelled item keeps its quantity, repeated as the cancelled quantity, and its amounts go
    // out as zero. A partly cancelled one reports its own cancelled quantity and keeps its
    // amounts.
    m_pFanOut->SpedStoreDocument(m_iMovementDate, iCouponCoo, iCrz, item.szCode, llQuantity,
                                 bCancelled ? llQuantity : llCancelledQuantity, item.szUnit, bCancelled ? 0 : llValue,
                                 bCancelled ? 0 : item.llDiscount, bCancelled ? 0 : item.llCancelledAmount,
                                 bCancelled ? 0 : item.llSurcharge, tax.iSpedRate, szDescription, tax.szSped);
  }
  // Follows the items because it closes what they stored, once for the coupon.
  if (bWithC460) m_pFanOut->SpedC460(m_iMovementDate, iCrz);
}

}  // namespace norvane

namespace norvane {

namespace {

constexpr int32_t kItemBit = 1;
constexpr int kEventFirst = 1902;
constexpr int kEventLast = 1904;

}  // namespace

// Handles a sale together with the repeats behind it in one turn. Each item is sent before the
// number moves on, and iNextItem is left at the next free slot. If a repeat cannot be read, the
// items ahead of it have already been sent and counted.
eMfd4Sub CMfdParser4::CouponItem(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call) {
  if (iReadItem(cursor, iTemplate, call.item) != 0) return eMfd4Sub::kUnreadable;
  for (;;) {
    SendCouponItem(call, call.item.iNextItem);
    ++call.item.iNextItem;
    int iNext = cursor.iNextTemplate();
    // A printer event may stand between an item and its repeat. It is written out here, so that
    // the repeat behind it is still recognised.
    while (iNext >= kEventFirst && iNext <= kEventLast) {
      ParseEvent(iNext, cursor, kItemBit);
      iNext = cursor.iNextTemplate();
    }
    if (iNext < kMfd4TemplateRepeatFirst || iNext > kMfd4TemplateRepeatLast) {
      // Not the item's: the loop reads it again, and no other handler sees it in this turn.
      cursor.Skip(-2);
      return eMfd4Sub::kTaken;
    }
    if (iReadRepeat(cursor, call.item) != 0) return eMfd4Sub::kUnreadable;
  }
}

// Writes one stored item to the mirror and the XML, adds it to the running totals, then stages it
// for the Ato COTEPE and PAF files. Calling it twice for an item would count the sale twice.
void CMfdParser4::SendCouponItem(const stMfd4CouponCall& call, int iItem) {
  const stMfd4ItemCall& c = call.item;
  const stMfd4CouponItem& item = m_pItems[static_cast<size_t>(iItem)];
  const int32_t iNumber = iRangeNumber();
  if (!bMfdTaxKnown(item.tax)) LibraryLogOddity("MFD: COO %06d item %d sem al\xEDquota conhecida", iCoo(), iItem);
  stMirrorItem line{};
  line.iLineForm = c.iLineForm;
  line.iItem = iItem;
  line.szCode = item.szCode;
  line.szDescription = item.szDescription;  // still in code page 850 here
  line.llQuantity = item.llQuantity;
  line.iQuantityDecimals = c.iQuantityDecimals;
  line.szUnit = item.szUnit;
  line.llPrice = item.llUnitPrice;
  line.iPriceDecimals = c.iPriceDecimals;
  line.szTaxCode = c.szMirrorTax;
  line.iIat = c.bRounding ? 1 : 0;
  line.llTotal = item.llTotal;
  m_pFanOut->MirrorItemC(m_iMovementDate, iNumber, kItemBit, line);
  // The record is the same for both writers apart from the tax text, which is exchanged between
  // the two calls.
  line.szTaxCode = c.szXmlTax;
  m_pFanOut->XmlItemC(m_iMovementDate, iCoo(), iNumber, kItemBit, line);

  // The full total is added at the sale. The grand total grows here too, and the document's
  // trailer later encodes it, so the items must be counted before the trailer is sent.
  AddSaturated(m_coupon.llCouponSubtotal, item.llTotal);
  AddSaturated(m_accounts.llGrandTotal, item.llTotal);
  AddSaturated(m_accounts.allDay[kMfd4DayGrossSales], item.llTotal);
  AccumulateTaxTotal('*', item.szTaxSymbol, item.llTotal, 1, 1);
  if (bIsIssSymbol(item.szTaxSymbol)) AddSaturated(m_accounts.allDay[kMfd4DayIssNetSales], item.llTotal);

  stCtpItemRecord r{};
  SetSlot(r.szSerial, SlotText(m_ident.szEcfSerial));
  r.bLetter = m_ident.cMfAdditional;
  SetSlot(r.szModel, SlotText(m_ident.szModel));
  char szText[16];
  std::snprintf(szText, sizeof szText, "%06d", iCoo());
  SetSlot(r.szCoo, szText);
  std::snprintf(szText, sizeof szText, "%06d", m_counters.ai[kTotalsCcfBC]);
  SetSlot(r.szCcf, szText);
  std::snprintf(szText, sizeof szText, "%d", iItem);
  SetSlot(r.szItemNumber, szText);
  SetSlot(r.szProductCode, SlotText(item.szCode));
  // The staged files get the converted description, while the mirror and the XML were given the
  // raw one.
  iConvertCopy(item.szDescription, r.szDescription, sizeof r.szDescription);
  r.llQuantity = item.llQuantity;
  SetSlot(r.szUnit, SlotText(item.szUnit));
  r.llUnitPrice = item.llUnitPrice;
  // No discount is known at the moment of sale, so the net total starts out equal to the item's
  // total.
  r.llNetTotal = item.llTotal;
  SetSlot(r.szTaxCode, SlotText(c.szCotepeCode));
  r.cCancel = 'N';
  SetSlot(r.szCancelledSurcharge, "        ");
  r.cRounding = c.bRounding ? 'A' : 'T';
  // The defaults come from the dump as any byte: the digit stays a digit.
  r.cQuantityDecimals = static_cast<char>('0' + std::clamp(c.iQuantityDecimals, 0, 9));
  r.cPriceDecimals = static_cast<char>('0' + std::clamp(c.iPriceDecimals, 0, 9));
  m_pFanOut->CtpStageItem(m_iMovementDate, iCrz(), r);
  // The PAF record is the same one with two fields changed: the cancelled surcharge is empty
  // instead of blanks, and the rounding mark is 'T' whatever the item used. These changes must
  // come after the COTEPE record is staged.
  SetSlot(r.szCancelledSurcharge, "");
  r.cRounding = 'T';
  m_pFanOut->PafStageItem(m_iMovementDate, iCrz(), r);
}

}  // namespace norvane
