// The item operations of the Cupom Fiscal: item sale (both generations, with generation 3's
// keyed blocks, decimals template and repetitions), item discounts and surcharges and their
// cancellations, whole-item and partial cancellations, each with its records.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "frame/library_log.h"
#include "frame/number_routines.h"
#include "frame/text_routines.h"
#include "mfd/mfd_cupom_reader.h"
#include "mfd/mfd_dump_tail.h"
#include "mfd/mfd_field_domains.h"
#include "mfd/mfd_formats.h"
#include "mirror/mirror_items.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int32_t kCouponBit = 1;
// The key of a generation 3 item whose texts follow in the stream instead of lying in the long
// text table.
constexpr int kInlineKey = 0xFFFF;
constexpr size_t kBlockMax = 255;
constexpr size_t kLongTextMax = 512;
constexpr int kCodeEnd = 0x1B;
constexpr int kSingleDigit = 0x1C;
constexpr int kTemplateDecimals = 1947;
// Each of these asks for the item just sold once more; iSellItem reads them in its closing loop.
constexpr int kRepeatFirst = 1943, kRepeatLast = 1946;
constexpr int kEventFirst = 1902, kEventLast = 1904;
// Twelve templates in two runs of six: the first run holds the item number in one byte, the second
// in two. The place within the run sets how many bytes follow the number. The cancel
// identifications below are laid out the same way.
constexpr int kIdentFirst = 1906, kIdentLast = 1917;
constexpr int kCancelIdentFirst = 1925, kCancelIdentLast = 1936;
constexpr int kAdjustCancelFirst = 1937, kAdjustCancelLast = 1942;
constexpr int kPartialPriceFirst = 1888, kPartialPriceLast = 1891;
// A sale is refused past item 999, while a repetition may still fill record 1000.
constexpr int kLastSaleNumber = 999;
constexpr int kLastRecord3 = 1000;
// Percentages come in hundredths of a percent, so 10000 is the whole amount.
constexpr int kPercentScale = 10000;
constexpr int kProgrammedRates = 20;

template <size_t N>
std::string_view SlotView(const char (&acSlot)[N]) {
  return std::string_view(acSlot, strnlen(acSlot, N));
}

// The item's descriptive bytes: the stream itself, or a block copied out of it or out of the
// long text table. Past a block's end the bytes read as zeros.
class CItemBytes {
 public:
  // Over the stream the cursor does the moving and m_nPos stays at 0, so nParsed means something
  // for a block only.
  explicit CItemBytes(CMfdCursor& cursor) : m_pCursor(&cursor) {}
  CItemBytes(const uint8_t* pBlock, size_t nSize) : m_pBlock(pBlock), m_nSize(nSize) {}
  uint8_t bNext() {
    if (m_pCursor) return m_pCursor->bReadByte();
    // The position moves on even past the block's end. The count of bytes asked for, not just of
    // those present, is what bMfdItemBlockReads relies on.
    const uint8_t b = m_nPos < m_nSize ? m_pBlock[m_nPos] : 0;
    ++m_nPos;
    return b;
  }
  uint8_t bPeek() {
    if (m_pCursor) return m_pCursor->bByteAt(m_pCursor->Cursor());
    return m_nPos < m_nSize ? m_pBlock[m_nPos] : 0;
  }
  void Skip(int64_t n) {
    if (m_pCursor) {
      m_pCursor->Skip(n);
    } else {
      // A step back before the block's start is held at 0. A step forward may pass the end, where
      // the reads give zeros.
      const int64_t llPos = static_cast<int64_t>(m_nPos) + n;
      m_nPos = llPos < 0 ? 0 : static_cast<size_t>(llPos);
    }
  }
  // A NUL-terminated text, read whole and cut to nSize - 1 characters.
  void Text(char* pOut, size_t nSize) {
    if (m_pCursor) {
      m_pCursor->nReadText(pOut, nSize);
      return;
    }
    size_t n = 0;
    for (;;) {
      const uint8_t b = bNext();
      // The terminating zero is counted too, and so is the one supplied past the end: a text of
      // two bytes filling a block of two leaves m_nPos at 3. Those zeros are also what ends the
      // loop when the block has no terminator.
      if (b == 0 || m_nPos > m_nSize) break;
      if (n + 1 < nSize) pOut[n++] = static_cast<char>(b);
    }
    pOut[n] = 0;
  }
  size_t nParsed() const { return m_nPos; }

 private:
  CMfdCursor* m_pCursor = nullptr;
  const uint8_t* m_pBlock = nullptr;
  size_t m_nSize = 0;
  size_t m_nPos = 0;
};

// What bItemTexts reads from an item's head. iLayoutMark is 1 when the description's first byte
// has its top bit set, else 2, and reaches the mirror as the line's form.
struct stItemTexts {
  char szTaxCode[4];
  char szUnit[kMfdItemUnitSlot];
  char szCode[kMfdItemCodeSlot];
  char szDescription[kMfdItemDescriptionSlot];
  int iLayoutMark;
};

// The tax code; false when its byte lies outside its field's domain.
bool bTaxCode(CItemBytes& in, uint8_t bFlags, char (&szTax)[4]) {
  // Bits 1-0 at 1 announce a fixed totaliser in one byte; other values announce a rate letter.
  if ((bFlags & 3) == 1) {
    const uint8_t bCode = in.bNext();
    if (!bMfdFieldIn(eMfdField::kItemFixedTax, bCode)) return false;
    const char* szFixed = "";
    switch (bCode) {
      case 0x21: szFixed = "F1"; break;
      case 0x23: szFixed = "N1"; break;
      case 0x24: szFixed = "FS1"; break;
      case 0x25: szFixed = "IS1"; break;
      case 0x26: szFixed = "NS1"; break;
      case 0x40: szFixed = "I1"; break;
      // The code stays empty, and ItemTax answers an empty code with the unknown tax.
      default: break;
    }
    SetSlot(szTax, std::string_view(szFixed));
    return true;
  }
  const uint8_t bLetter = in.bNext();
  if (!bMfdFieldIn(eMfdField::kItemRateLetter, bLetter)) return false;
  // The letter's case tells the tax: 'b' becomes "Tb" and 'B' becomes "Sb".
  if (bLetter >= 'a' && bLetter <= 'z') {
    szTax[0] = 'T';
    szTax[1] = static_cast<char>(bLetter);
  } else {
    szTax[0] = 'S';
    szTax[1] = static_cast<char>(iToLower(bLetter));
  }
  szTax[2] = szTax[3] = 0;
  // A number that is not used; with bits 1-0 at 0 this steps back over the letter.
  in.Skip(static_cast<int64_t>(bFlags & 3) - 1);
  return true;
}

// Packed digits: two a byte, each 15 minus its nibble, which a digit 0-9 leaves at 6 or more.
bool bAddDigit(char (&szCode)[kMfdItemCodeSlot], int& n, int iNibble) {
  if (!bMfdFieldIn(eMfdField::kPackedNibble, static_cast<uint32_t>(iNibble))) return false;
  // Tested before the digit is written, so a code that is too long is refused instead of running
  // past its slot.
  if (!bMfdTextFits(static_cast<size_t>(n) + 1, kMfdItemCodeMaxChars)) return false;
  // Nibble 0xE gives '1' and 0xC gives '3', so the byte 0xEC adds "13".
  szCode[n++] = static_cast<char>('0' + (15 - iNibble));
  return true;
}

// The code, up to its 0x1B within its field's bytes; false when a byte lies outside its domain
// or no 0x1B ends it there.
bool bProductCode(CItemBytes& in, uint8_t bFlags, char (&szCode)[kMfdItemCodeSlot]) {
  // The digits are appended without a terminator; the zeros set here provide it.
  std::memset(szCode, 0, sizeof szCode);
  int n = 0;
  // Three forms: plain text under 0x10, packed digits under 0x08, and with neither flag packed
  // digits behind a fixed "789". In each the end mark is looked for before a byte is taken, and
  // the count is bounded so that a missing mark cannot run the loop on through the stream.
  if (bFlags & 0x10) {
    for (size_t i = 0;; ++i) {
      if (in.bPeek() == kCodeEnd) break;
      if (!bMfdTextFits(i + 1, kMfdItemCodeMaxChars)) return false;
      const uint8_t b = in.bNext();
      if (!bMfdFieldIn(eMfdField::kCodeTextByte, b)) return false;
      szCode[n++] = static_cast<char>(b);
    }
  } else if (bFlags & 0x08) {
    for (size_t i = 0;; ++i) {
      if (in.bPeek() == kCodeEnd) break;
      if (i >= kMfdItemPackedMaxBytes) return false;
      const uint8_t b = in.bNext();
      // Neither 0x1B nor 0x1C can be a pair of digits, as their high nibble 1 lies below the 6 a
      // digit leaves. Behind 0x1C only the low nibble counts: 0x0A there adds '5'.
      if (b == kSingleDigit) {
        // The single digit of an odd count is the code's last.
        if (!bAddDigit(szCode, n, in.bNext() & 0x0F) || in.bPeek() != kCodeEnd) return false;
      } else if (!bAddDigit(szCode, n, b >> 4) || !bAddDigit(szCode, n, b & 0x0F)) {
        return false;
      }
    }
  } else {
    // These three characters count towards the code's longest length like the digits read.
    std::memcpy(szCode, "789", 3);
    n = 3;
    for (size_t i = 0;; ++i) {
      if (in.bPeek() == kCodeEnd) break;
      if (i >= kMfdItemPackedMaxBytes) return false;
      const uint8_t b = in.bNext();
      if (!bAddDigit(szCode, n, b >> 4) || !bAddDigit(szCode, n, b & 0x0F)) return false;
    }
    in.Skip(1);  // the byte after the digits
  }
  // The text form and the 0x08 form stop in front of their 0x1B and pass it here. The "789" form
  // has already stepped over its own above.
  if (in.bPeek() == kCodeEnd) in.Skip(1);
  return true;
}

// The item's head and texts; false, the field named in the log, when one lies outside its domain.
bool bItemTexts(CItemBytes& in, stItemTexts& t) {
  // The fields carry no lengths, so each one's start depends on the one before having been read
  // rightly. That is why the reading stops at the first bad field and leaves the later ones
  // zeroed.
  std::memset(&t, 0, sizeof t);
  const uint8_t bFlags = in.bNext();
  const char* szField = nullptr;
  if (!bMfdFieldIn(eMfdField::kItemFlags, bFlags)) {
    szField = "indicadores";
  } else if (!bTaxCode(in, bFlags, t.szTaxCode)) {
    szField = "al\xEDquota";
  }
  if (szField == nullptr && (bFlags & 0x80)) {
    char acUnit[3];
    for (char& c : acUnit) c = static_cast<char>(in.bNext());
    // The unit takes three bytes whatever its length, and they are read before any is judged.
    const size_t nLength = strnlen(acUnit, sizeof acUnit);
    for (size_t i = 0; i < sizeof acUnit; ++i) {
      // Printable up to the zero that ends it, zeros behind.
      const uint8_t b = static_cast<uint8_t>(acUnit[i]);
      if (!bMfdFieldIn(eMfdField::kUnitByte, b) || (i > nLength && b != 0)) szField = "unidade";
    }
    size_t nFirst = 0;
    while (nFirst < nLength && acUnit[nFirst] == ' ') ++nFirst;
    if (nFirst == nLength) szField = "unidade";  // the unit's flag names a unit: a character at least
    // Leading blanks are dropped: " KG" is kept as "KG".
    SetSlot(t.szUnit, std::string_view(acUnit + nFirst, nLength - nFirst));
  }
  // The literal is split because 'd' is a hexadecimal digit and would otherwise be taken into the
  // \xF3 escape.
  if (szField == nullptr && !bProductCode(in, bFlags, t.szCode)) szField = "c\xF3" "digo";
  if (szField != nullptr) {
    LibraryLogf("MFD: item com %s fora do que a impressora grava (indicadores 0x%02X)", szField, bFlags);
    return false;
  }
  in.Text(t.szDescription, sizeof t.szDescription);
  t.iLayoutMark = (static_cast<uint8_t>(t.szDescription[0]) & 0x80) ? 1 : 2;
  // The top bit is only the layout mark; it must go before the text is converted or printed, or
  // the first character would be another one.
  t.szDescription[0] = static_cast<char>(static_cast<uint8_t>(t.szDescription[0]) & 0x7F);
  return true;
}

// Amounts are worked out in 128 bits and held to the 64-bit range here, so a damaged price or
// quantity ends at the limit and does not wrap to the other sign.
int64_t llSaturate(__int128 v) {
  constexpr __int128 kMax = INT64_MAX, kMin = INT64_MIN;
  return static_cast<int64_t>(v > kMax ? kMax : v < kMin ? kMin : v);
}

// Unit price x quantity x 100 over the scales, truncated.
int64_t llNetValue(int64_t p, int64_t q, int64_t llPriceScale, int64_t llQuantityScale) {
  // Price 1999 at scale 1000 times quantity 1500 at scale 1000 is 299.85 cents, which gives 299.
  return llSaturate(ItemTotalTruncated(p, q, llPriceScale, llQuantityScale));
}

// Generation 3's rounding: half a cent goes to the even cent.
int64_t llRoundedValue(int64_t p, int64_t q, int iQuantityDecimals, int iPriceDecimals) {
  // Price 25 and quantity 10, both with two decimals, make 2.5 cents and give 2; price 35 makes
  // 3.5 and gives 4.
  return llSaturate(ItemTotalRounded(p, q, iQuantityDecimals, iPriceDecimals));
}

}  // namespace

// Tells whether a block reads as one item's texts and nothing more. The description has to end on
// the zero supplied just past the block, so 20 bytes must count as 21 parsed; a zero inside the
// block ends it sooner and fails the test.
bool bMfdItemBlockReads(const uint8_t* p, size_t nSize) {
  if (p == nullptr) return false;
  CItemBytes in(p, nSize);
  stItemTexts texts;
  // The description ends at the text's own end, where the block does.
  return bItemTexts(in, texts) && in.nParsed() == nSize + 1;
}

bool CMfdCupomReader::bIssqn(const char* szTaxCode) const {
  // "Sb" and "FS1" answer true, "Ta" and "F1" false: the digit in second place marks a fixed code
  // outside ISSQN.
  return szTaxCode[0] != 'T' && !(szTaxCode[1] >= '0' && szTaxCode[1] <= '9');
}

// Sets the decimals and the rounding back to the identification's and the setup's. Template 1947
// changes them for one item, so each sale and repetition starts from here; the coupon's scales
// must move with the decimals, as the pricing divides by them.
void CMfdCupomReader::TakeDecimals3() {
  m_iQuantityDecimals = m_p.m_ident.iQuantityDecimals;
  m_iPriceDecimals = m_p.m_ident.iPriceDecimals;
  m_bRounding = m_p.m_setup.iItemCalculation != 0;
  m_coupon.llPriceScale = llPowerOfTen(m_iPriceDecimals);
  m_coupon.llQuantityScale = llPowerOfTen(m_iQuantityDecimals);
}

// Template 1947 right after an item: the item's own decimals and rounding mark.
void CMfdCupomReader::Decimals1947(int64_t& llQuantity, bool bImplied, bool bChangeQuantity) {
  uint32_t dwNext = 0;
  // A look ahead that leaves the cursor alone: another template found here belongs to the caller.
  m_cursor.iGetLeInt(m_cursor.Cursor(), 2, dwNext);
  if (dwNext != kTemplateDecimals) return;
  m_cursor.Skip(2);
  // Bit 0 gives the quantity three decimals, bit 1 gives the price three, and bit 2 asks for
  // rounding; a clear bit means two decimals or truncation.
  const uint8_t g = m_cursor.bReadByte();
  if (g & 1) {
    // A quantity read in hundredths is brought to thousandths, 150 to 1500. The test needs the
    // scale from before this template, so the scales are set only at the end.
    if (bChangeQuantity && m_coupon.llQuantityScale != 1000) llQuantity = llSaturate(static_cast<__int128>(llQuantity) * 10);
    m_iQuantityDecimals = 3;
  } else {
    m_iQuantityDecimals = 2;
    // Only a quantity the sale template implies is divided; one read from the record stays as
    // written.
    if (bChangeQuantity && bImplied) llQuantity /= 10;
  }
  m_iPriceDecimals = (g & 2) ? 3 : 2;
  m_bRounding = (g & 4) != 0;
  m_coupon.llQuantityScale = llPowerOfTen(m_iQuantityDecimals);
  m_coupon.llPriceScale = llPowerOfTen(m_iPriceDecimals);
}

// Reads one sale, prices it, stores it as item m_iNextItem, sends it to the outputs and books it.
// A 1 answered before the item is stored leaves the items and totals as they were. In generation 3
// a 1 can also come from a repetition, when the sale itself is already booked.
int CMfdCupomReader::iSellItem(int iTemplate) {
  // Both marks cover the time since the last sale; the partial cancellations use them to decide
  // whether the mirror line may omit the item's code.
  m_bCancelledByNumber = false;
  m_bSubCodeSinceSale = false;
  if (m_bGen3) TakeDecimals3();
  stItemTexts texts;
  if (!m_bGen3) {
    const int64_t llHead = m_cursor.Cursor();
    CItemBytes in(m_cursor);
    if (!bItemTexts(in, texts)) {
      // A head with nothing but fill behind its first byte was cut by the end of the data: its
      // fields read the end word, not damage.
      CRawFile* pFile = m_p.m_pFile;
      if (pFile != nullptr) {
        const int64_t llEnd = llMfdDumpEnd(*pFile);
        const int64_t llAt = m_cursor.FileOffset(llHead) + 1;
        // The position noted is that of the data's end: with the head at cursor 40 and file offset
        // 100, and the end at 110, llAt is 101 and 40 + 9 + 1 gives 50, ten bytes on from the
        // head.
        if (bMfdFillTo(*pFile, llAt, llEnd)) m_cursor.NoteUsed(llHead + (llEnd - llAt) + 1, 1);
      }
      return 1;
    }
  } else {
    const int iKey = static_cast<int>(m_cursor.dwReadLe(2));
    if (iKey == kInlineKey) {
      uint8_t abBlock[kBlockMax];
      // The block's length is not known in advance, so 255 bytes are copied without moving the
      // cursor, and only those the parse took are then counted and skipped.
      m_cursor.CopyAhead(m_cursor.Cursor(), abBlock, sizeof abBlock);
      CItemBytes in(abBlock, sizeof abBlock);
      const bool bWhole = bItemTexts(in, texts);
      // nParsed counts reads past the copy as well, so it is held to the copy's size. The skip
      // comes before the test of bWhole: a refused block leaves the cursor behind the bytes it
      // used.
      const size_t nUsed = std::min(in.nParsed(), sizeof abBlock);
      m_cursor.NoteUsed(m_cursor.Cursor(), nUsed);
      m_cursor.Skip(static_cast<int64_t>(nUsed));
      if (!bWhole) return 1;
    } else {
      char acBlock[kLongTextMax] = {};
      if (m_p.m_texts.bFindLong(iKey, acBlock, sizeof acBlock)) {
        // The block is as long as the text found, so its description ends at the text's end
        // without a terminator of its own.
        CItemBytes in(reinterpret_cast<const uint8_t*>(acBlock), strnlen(acBlock, sizeof acBlock));
        if (!bItemTexts(in, texts)) return 1;
      } else if (!m_p.bLongTextsInDump() || m_p.bTableLayout()) {
        // The dump lost its tables, or a type '3' dump the entry the key names (a table whose
        // head lost bytes counts its other entries under other keys), and the item's code,
        // description and tax with them: the record is cut.
        if (m_p.bLongTextsInDump()) {
          LibraryLogf("MFD: texto de item %d n\xE3o est\xE1 nas tabelas de texto do dump", iKey);
        } else {
          LibraryLogf("MFD: texto de item %d nomeado por um dump sem tabelas de texto", iKey);
        }
        m_p.m_bTextsLost = true;
        return 1;
      } else {
        // An empty block: the item keeps its amounts, with no texts.
        std::memset(&texts, 0, sizeof texts);
        texts.iLayoutMark = 2;
        // Logged once per parser, or a dump with many such items would repeat the line for each.
        if (!m_p.m_bItemKeyLogged) {
          m_p.m_bItemKeyLogged = true;
          LibraryLogf("MFD: texto de item %d n\xE3o est\xE1 nas tabelas do dump; o item \xE9 lido sem seus textos", iKey);
        }
      }
    }
  }
  int iPriceBytes = 0, iQuantityBytes = 0;
  int64_t llImplied = 0;
  // The template sets how many bytes the price and the quantity take. When it implies the
  // quantity, llImplied is not 0 and the record holds no quantity bytes.
  MapItemTemplate(iTemplate, iPriceBytes, iQuantityBytes, llImplied, m_coupon.llQuantityScale);
  const int64_t p = static_cast<int64_t>(m_cursor.qwReadLe64(iPriceBytes));
  int64_t q = llImplied != 0 ? llImplied : static_cast<int64_t>(m_cursor.qwReadLe64(iQuantityBytes));
  // Template 1947 stands behind the quantity and changes the scales, so it is read after the
  // amounts and before anything is priced.
  if (m_bGen3) Decimals1947(q, llImplied != 0, true);
  const int n = m_iNextItem;
  // Tested once the whole sale is read, so the cursor stands behind it even when the item is
  // refused.
  if (n > kLastSaleNumber) return 1;

  const stMfdItemTax tax = ItemTax(texts.szTaxCode);
  stMfdCouponItem& item = m_coupon.items[static_cast<size_t>(n)];
  // The slot is cleared first, so no discount, surcharge or cancellation from an earlier use stays
  // in it.
  item = stMfdCouponItem{};
  std::memcpy(item.szDescription, texts.szDescription, sizeof item.szDescription);
  std::memcpy(item.szCode, texts.szCode, sizeof item.szCode);
  std::memcpy(item.szUnit, texts.szUnit, sizeof item.szUnit);
  std::memcpy(item.szTaxCode, texts.szTaxCode, sizeof item.szTaxCode);
  item.tax = tax;
  item.llUnitPrice = p;  // kept whole: a partial cancellation prices from it
  item.iQuantityDecimals = m_iQuantityDecimals;
  item.iPriceDecimals = m_iPriceDecimals;
  item.bRounding = m_bRounding ? 1 : 0;
  // Generation 3 keeps its quantities in thousandths.
  item.llQuantity = m_bGen3 && m_iQuantityDecimals == 2 ? llSaturate(static_cast<__int128>(q) * 10) : q;
  item.llNet = m_bGen3 && m_bRounding ? llRoundedValue(p, q, m_iQuantityDecimals, m_iPriceDecimals)
                                      : llNetValue(p, q, m_coupon.llPriceScale, m_coupon.llQuantityScale);
  // Kept in the decimals it was priced with, not in the record's thousandths, as a repetition
  // prices from it again.
  m_llLastQuantity = q;
  m_iLastLayoutMark = texts.iLayoutMark;
  // Both calls read the stored item back by its number, so it must be complete by now.
  SendItem(n, q);
  BookItemSale(n, p, q);
  ++m_iNextItem;
  m_coupon.iItems = n;
  m_coupon.ItemWritten(n);
  if (!m_bGen3) return 0;

  // Events and repetitions that follow the sale.
  for (;;) {
    uint32_t dwNext = 0;
    // Only looked at: a template that is neither an event nor a repetition ends the loop and stays
    // for the caller.
    m_cursor.iGetLeInt(m_cursor.Cursor(), 2, dwNext);
    const int iNext = static_cast<int>(dwNext);
    if (iNext >= kEventFirst && iNext <= kEventLast) {
      m_cursor.Skip(2);
      m_p.ParseEvent(iNext, m_cursor, kCouponBit);
    } else if (iNext >= kRepeatFirst && iNext <= kRepeatLast) {
      m_cursor.Skip(2);
      if (iRepeatItem() != 0) return 1;
    } else {
      return 0;
    }
  }
}

// Sells the previous item again under the next number, with the same texts, tax and unit price. It
// needs an item before it, hence the refusal below 2. The decimals may differ through a template
// 1947 of its own, so the net value is worked out anew.
int CMfdCupomReader::iRepeatItem() {
  const int n = m_iNextItem;
  // The last record of the table is the last a repetition may fill.
  if (n > kLastRecord3 || n < 2) return 1;
  m_cursor.Skip(1);
  TakeDecimals3();
  int64_t q = m_llLastQuantity;
  // Both marks are false: the template may change decimals and rounding, but the quantity stays
  // that of the last sale.
  Decimals1947(q, false, false);
  stMfdCouponItem& item = m_coupon.items[static_cast<size_t>(n)];
  item = m_coupon.items[static_cast<size_t>(n - 1)];
  // The copy brought along what was done to the previous item; none of it belongs to the new one.
  item.llDiscount = item.llSurcharge = item.llCancelledAmount = item.llCancelledQuantity = 0;
  item.bCancelled = 0;
  item.iQuantityDecimals = m_iQuantityDecimals;
  item.iPriceDecimals = m_iPriceDecimals;
  item.bRounding = m_bRounding ? 1 : 0;
  const int64_t p = item.llUnitPrice;
  item.llNet = m_bRounding ? llRoundedValue(p, q, m_iQuantityDecimals, m_iPriceDecimals)
                           : llNetValue(p, q, m_coupon.llPriceScale, m_coupon.llQuantityScale);
  SendItem(n, q);
  BookItemSale(n, p, q);
  ++m_iNextItem;
  m_coupon.iItems = n;
  m_coupon.ItemWritten(n);
  return 0;
}

stMfdItemTax CMfdCupomReader::ItemTax(const char* szTaxCode) const {
  const std::string_view sCode(szTaxCode, strnlen(szTaxCode, sizeof(stMfdCouponItem::szTaxCode)));
  if (sCode.empty()) return stMfdItemTax{};
  if (sCode[0] != 'T' && sCode[0] != 'S') return MfdFixedTax(sCode);
  // A rate code names a tax only through a programmed entry of the table in force.
  const stMfdAccounts& acc = m_p.m_accounts;
  for (int i = 0; i < kProgrammedRates; ++i) {
    const stTaxRateEntry& rate = acc.aTax[i];
    // The whole code must match: "Ta" and "Sa" are different entries.
    if (SlotView(rate.szCode) != sCode) continue;
    // 'a' is 97, so "Ta" gives 1 and "Tb" 2, while "Sa" gives 21: the S numbers begin after the 20
    // places of the table.
    const int iTotaliser = static_cast<uint8_t>(rate.szCode[1]) - (rate.szCode[0] == 'T' ? 96 : 76);
    return MfdRateTax(sCode, i, iTotaliser, rate.iRate);
  }
  return stMfdItemTax{};
}

// Sends stored item n to the mirror, the XML, the Ato COTEPE and the PAF-ECF outputs. The item
// must be in its slot and the reader's decimals, rounding and layout mark must still be its own. q
// is passed apart because the slot may hold the quantity in thousandths.
void CMfdCupomReader::SendItem(int n, int64_t q) {
  IMfdFanOut& fan = *m_p.m_pFanOut;
  const stMfdCouponItem& item = m_coupon.items[static_cast<size_t>(n)];
  const int32_t iDay = m_p.m_iMovementDate;
  // One line serves the mirror and then the XML, with only the tax text exchanged between. It
  // holds pointers into the item and to local buffers, which have to outlive both calls.
  stMirrorItem line{};
  line.iLineForm = m_iLastLayoutMark;
  line.iItem = n;
  line.szCode = item.szCode;
  // The dump's code page 850 text reaches the mirror and the XML file translated, as it reaches
  // the other outputs.
  char szDescription[sizeof item.szDescription];
  m_p.iConvertCopy(item.szDescription, szDescription, sizeof szDescription);
  line.szDescription = szDescription;
  line.llQuantity = q;
  line.iQuantityDecimals = m_iQuantityDecimals;
  line.szUnit = item.szUnit;
  line.llPrice = item.llUnitPrice;
  line.iPriceDecimals = m_iPriceDecimals;
  // The mirror prints the code itself, or no code for an item without a known tax.
  line.szTaxCode = bMfdTaxKnown(item.tax) ? item.szTaxCode : "";
  line.iIat = m_bGen3 && m_bRounding ? 1 : 0;
  line.llTotal = item.llNet;
  if (m_bGen3) {
    fan.MirrorItemB(iDay, iNumber(), kCouponBit, line);
  } else {
    fan.MirrorItem(iDay, iNumber(), kCouponBit, line);
  }
  if (!bMfdTaxKnown(item.tax)) LibraryLogOddity("MFD: COO %06d item %d sem al\xEDquota conhecida", iCoo(), n);
  // The XML item shows the rate's legend in place of the code.
  char szLegend[kMfdItemTaxText];
  MfdLegendTaxText(item.tax, szLegend);
  line.szTaxCode = szLegend;
  if (m_bGen3) {
    fan.XmlItemB(iDay, iCoo(), iNumber(), kCouponBit, line);
  } else {
    fan.XmlItem(iDay, iCoo(), iNumber(), kCouponBit, line);
  }

  // The regulatory records: the tax text adds the rate to the coupon's legend.
  char szTaxText[kMfdItemTaxText];
  MfdCotepeTaxText(item.tax, szTaxText);
  // Only a rate has a table entry; a fixed or unknown tax leaves iEntry at 0, which would put the
  // first rate in the legend.
  if (item.tax.eKind == eMfdItemTaxKind::kIcmsRate || item.tax.eKind == eMfdItemTaxKind::kIssRate) {
    m_p.AddToLegend(item.tax.iEntry);
  }
  const stMfdIdentification& ident = m_p.m_ident;
  stCtpItemRecord r{};
  SetSlot(r.szSerial, SlotView(ident.szSerial));
  r.bLetter = ident.bAdditionalMf;
  SetSlot(r.szModel, SlotView(ident.szModel));
  char szNumber[kDecimalTextMax];
  SetSlot(r.szCoo, std::string_view(szNumber, PutZeroPadded(szNumber, iCoo(), 6)));
  SetSlot(r.szCcf, std::string_view(szNumber, PutZeroPadded(szNumber, m_p.iCounter(eMfdCounter::kCcf), 6)));
  SetSlot(r.szItemNumber, std::string_view(szNumber, PutDecimal(szNumber, n)));
  SetSlot(r.szProductCode, SlotView(item.szCode));
  m_p.iConvertCopy(item.szDescription, r.szDescription, sizeof r.szDescription);
  r.llQuantity = q;
  SetSlot(r.szUnit, SlotView(item.szUnit));
  r.llUnitPrice = item.llUnitPrice;
  r.llNetTotal = item.llNet;
  SetSlot(r.szTaxCode, std::string_view(szTaxText));
  r.cCancel = 'N';
  SetSlot(r.szCancelledSurcharge, std::string_view("        "));
  r.cRounding = m_bGen3 && m_bRounding ? 'A' : 'T';
  // One character is all the field has, so the count is held to a single digit.
  r.cQuantityDecimals = static_cast<char>('0' + std::clamp(m_iQuantityDecimals, 0, 9));
  r.cPriceDecimals = static_cast<char>('0' + std::clamp(m_iPriceDecimals, 0, 9));
  fan.CtpStageItem(iDay, iCrz(), r);
  // The PAF-ECF record is the same one with two fields changed: no blanks for the cancelled
  // surcharge, and 'T' whatever the rounding.
  SetSlot(r.szCancelledSurcharge, std::string_view(""));
  r.cRounding = 'T';
  fan.PafStageItem(iDay, iCrz(), r);
}

// Adds a sale to the coupon's subtotal, the grand total, the day's gross sales and its tax code's
// account, and to the ISSQN total when it is a service.
void CMfdCupomReader::BookItemSale(int n, int64_t p, int64_t q) {
  const stMfdCouponItem& item = m_coupon.items[static_cast<size_t>(n)];
  using D = eMfdDayTotal;
  const int64_t llNet = item.llNet;
  m_p.Add(m_coupon.llSubtotal, llNet);
  m_p.Add(m_p.m_ident.llGrandTotal, llNet);
  AddDay(D::kGrossSales, llNet);
  if (m_bGen3) {
    m_p.AccumulateTaxTotal('*', item.szTaxCode, llNet, 0, 0);
  } else {
    // Generation 3 hands over the net value already worked out. Here price and quantity are passed
    // instead, so the accounts need the coupon's price scale before the call.
    m_p.m_accounts.llPriceScale = m_coupon.llPriceScale;
    m_p.AccumulateTaxTotal('+', item.szTaxCode, p, q, m_coupon.llQuantityScale);
  }
  if (bIssqn(item.szTaxCode)) AddDay(D::kIssqnTotal, llNet);
}

void CMfdCupomReader::AddDay(eMfdDayTotal eTotal, __int128 llValue) {
  // The sum is made in 128 bits and only then held to range. Callers widen before they negate for
  // the same reason: the lowest 64-bit value has no positive counterpart.
  m_p.SetDayTotal(eTotal, m_p.llSaturated(m_p.llDayTotal(eTotal) + llValue));
}

// ---- Item discounts and surcharges ----

int CMfdCupomReader::iAdjustItem(int iTemplate) {
  const uint8_t bFlags = m_cursor.bReadByte();
  int iBytes = 1;
  // Called for the width it leaves in iBytes; the index it answers is not needed here.
  iIndexFrom1730(iTemplate, iBytes);
  const int64_t v = static_cast<int64_t>(m_cursor.qwReadLe64(iBytes));
  // Without an identification the adjustment falls on the last item sold.
  int n = m_iNextItem - 1;
  if (m_bGen3) {
    uint32_t dwNext = 0;
    m_cursor.iGetLeInt(m_cursor.Cursor(), 2, dwNext);
    const int iNext = static_cast<int>(dwNext);
    if (iNext >= kIdentFirst && iNext <= kIdentLast) {
      m_cursor.Skip(2);
      n = static_cast<int>(m_cursor.dwReadLe(iNext - kIdentFirst < 6 ? 1 : 2));
      // Template 1908 is third in the first run: one byte of number, then 1 + 2 + 1 = 4 bytes
      // passed. Template 1913 is second in the other run: two bytes of number, then 3 passed.
      m_cursor.Skip(1 + (iNext - kIdentFirst) % 6 + 1);
    }
  }
  if (!bSoldItem(n)) return 1;
  stMfdCouponItem& item = m_coupon.items[static_cast<size_t>(n)];
  const bool bSurcharge = (bFlags & 0x40) != 0;
  const bool bPercent = (bFlags & 0x20) != 0;
  // 1000 stands for 10%: on a net value of 2500 it gives 250 cents, truncated.
  const int64_t a = bPercent ? llSaturate(static_cast<__int128>(item.llNet) * v / kPercentScale) : v;
  // A discount may not exceed what is left of the item. The refusal comes before any total is
  // touched.
  if (!bSurcharge && !bMfdItemNetHolds(item.llNet, a)) return 1;
  const int32_t iPercent = bPercent ? static_cast<int32_t>(v) : 0;
  const bool bIss = bIssqn(item.szTaxCode);
  using D = eMfdDayTotal;
  IMfdFanOut& fan = *m_p.m_pFanOut;
  const int32_t iDay = m_p.m_iMovementDate;
  if (!bSurcharge) {
    item.llDiscount = a;
    m_p.Add(m_coupon.llSubtotal, -static_cast<__int128>(a));
    m_p.Add(item.llNet, -static_cast<__int128>(a));
    // A discount lowers the ISSQN total directly, while for the other codes only the discount
    // total moves. Grand total and gross sales stay as the sale left them.
    if (bIss) {
      AddDay(D::kIssqnDiscount, a);
      AddDay(D::kIssqnTotal, -static_cast<__int128>(a));
    } else {
      AddDay(D::kIcmsDiscount, a);
    }
    fan.MirrorItemDiscount(iDay, iNumber(), kCouponBit, n, iPercent, a);
    fan.XmlItemDiscount(iCoo(), iDay, iNumber(), kCouponBit, n, iPercent, a);
    fan.CtpItemDiscount(iDay, iCrz(), a, n);
    fan.PafItemDiscount(iDay, iCrz(), a, n);
  } else {
    item.llSurcharge = a;
    m_p.Add(m_coupon.llSubtotal, a);
    m_p.Add(item.llNet, a);
    if (bIss) {
      AddDay(D::kIssqnSurcharge, a);
      AddDay(D::kIssqnTotal, a);
    } else {
      AddDay(D::kIcmsSurcharge, a);
    }
    // Unlike a discount, a surcharge also raises the grand total and the gross sales.
    m_p.Add(m_p.m_ident.llGrandTotal, a);
    AddDay(D::kGrossSales, a);
    fan.MirrorItemSurcharge(iDay, iNumber(), kCouponBit, n, iPercent, a);
    fan.XmlItemSurcharge(iCoo(), iDay, iNumber(), kCouponBit, n, iPercent, a);
    fan.CtpItemSurcharge(iDay, iCrz(), a, n);
    fan.PafItemSurcharge(iDay, iCrz(), a, n);
  }
  // The kinds used in these methods are 0 for a discount, 1 for a surcharge, 3 for a cancelled
  // discount and 4 for a cancelled surcharge.
  m_p.AccumulateTaxKind(item.szTaxCode, bSurcharge ? 1 : 0, a);
  m_p.ApplyApportionedAmounts();
  return 0;
}

// Takes back what iAdjustItem booked for a discount. The mirror and the XML get a cancellation
// line with the amount, while the Ato COTEPE and PAF-ECF records get a discount of 0. The caller
// must have checked that n is a sold item.
void CMfdCupomReader::CancelItemDiscount(int n) {
  stMfdCouponItem& item = m_coupon.items[static_cast<size_t>(n)];
  const int64_t d = item.llDiscount;
  IMfdFanOut& fan = *m_p.m_pFanOut;
  const int32_t iDay = m_p.m_iMovementDate;
  using D = eMfdDayTotal;
  fan.MirrorItemDiscountCancel(iDay, iNumber(), kCouponBit, n, d);
  fan.XmlItemDiscountCancel(iCoo(), iDay, iNumber(), kCouponBit, n, d);
  fan.CtpItemDiscount(iDay, iCrz(), 0, n);
  fan.PafItemDiscount(iDay, iCrz(), 0, n);
  m_p.AccumulateTaxKind(item.szTaxCode, 3, d);
  if (bIssqn(item.szTaxCode)) {
    AddDay(D::kIssqnDiscount, -static_cast<__int128>(d));
    AddDay(D::kIssqnTotal, d);
  } else {
    AddDay(D::kIcmsDiscount, -static_cast<__int128>(d));
  }
  m_p.Add(m_coupon.llSubtotal, d);
  m_p.Add(item.llNet, d);
  // Cleared last, as a later cancellation of the whole item would otherwise give the discount back
  // again.
  item.llDiscount = 0;
}

// Takes a surcharge back. It is also booked in the day's cancellations, which a cancelled discount
// is not, and the gross sales and grand total keep it. Callers test bSurchargeGivesBack first, as
// the net value is lowered here without a check.
void CMfdCupomReader::CancelItemSurcharge(int n) {
  stMfdCouponItem& item = m_coupon.items[static_cast<size_t>(n)];
  const int64_t s = item.llSurcharge;
  IMfdFanOut& fan = *m_p.m_pFanOut;
  const int32_t iDay = m_p.m_iMovementDate;
  using D = eMfdDayTotal;
  fan.MirrorItemSurchargeCancel(iDay, iNumber(), kCouponBit, n, s);
  fan.XmlItemSurchargeCancel(iCoo(), iDay, iNumber(), kCouponBit, n, s);
  fan.CtpItemSurcharge(iDay, iCrz(), 0, n);
  fan.PafItemSurcharge(iDay, iCrz(), 0, n);
  m_p.AccumulateTaxKind(item.szTaxCode, 4, s);
  if (bIssqn(item.szTaxCode)) {
    AddDay(D::kIssqnCancel, s);
    AddDay(D::kIssqnSurcharge, -static_cast<__int128>(s));
    AddDay(D::kIssqnTotal, -static_cast<__int128>(s));
  } else {
    AddDay(D::kIcmsCancel, s);
    AddDay(D::kIcmsSurcharge, -static_cast<__int128>(s));
  }
  m_p.Add(m_coupon.llSubtotal, -static_cast<__int128>(s));
  m_p.Add(item.llNet, -static_cast<__int128>(s));
  item.llSurcharge = 0;
}

// Reads the template naming the item to cancel. If another one follows, it answers 1 and the
// cursor does not move.
int CMfdCupomReader::iReadCancelIdentification(int& n) {
  uint32_t dwNext = 0;
  m_cursor.iGetLeInt(m_cursor.Cursor(), 2, dwNext);
  const int iNext = static_cast<int>(dwNext);
  if (iNext < kCancelIdentFirst || iNext > kCancelIdentLast) return 1;
  m_cursor.Skip(2);
  n = static_cast<int>(m_cursor.dwReadLe(iNext - kCancelIdentFirst < 6 ? 1 : 2));
  m_cursor.Skip(1 + (iNext - kCancelIdentFirst) % 6 + 1);
  // Remembered before it is checked, as iAdjustmentCancel3 may come later and has no item number
  // of its own; it makes the sold-item test again.
  m_iIdentifiedItem = n;
  return bSoldItem(n) ? 0 : 1;
}

int CMfdCupomReader::iItemSubCode(int iSubCode) {
  int n = m_iNextItem - 1;
  if (m_bGen3 && iReadCancelIdentification(n) != 0) return 1;
  if (!bSoldItem(n)) return 1;
  // Sub-code 4 cancels the whole item, 0 its discount, and any other its surcharge.
  if (iSubCode == 4) {
    CancelWholeItem(n, false);
    return 0;
  }
  if (m_bGen3) {
    // The adjustment-cancel template that must follow, consumed without effect.
    uint32_t dwNext = 0;
    m_cursor.iGetLeInt(m_cursor.Cursor(), 2, dwNext);
    const int iNext = static_cast<int>(dwNext);
    if (iNext < kAdjustCancelFirst || iNext > kAdjustCancelLast) return 1;
    m_cursor.Skip(2);
    // With the template's two bytes already passed, these are 3 bytes for 1937 and one more for
    // each template after it, the same length iAdjustmentCancel3 reads.
    m_cursor.Skip(2 + (iNext - kAdjustCancelFirst) + 1);
    m_bAdjustmentCancelDone = true;
  }
  if (iSubCode == 0) {
    CancelItemDiscount(n);
  } else if (!bSurchargeGivesBack(n)) {
    return 1;
  } else {
    CancelItemSurcharge(n);
  }
  return 0;
}

int CMfdCupomReader::iAdjustmentCancel3(int iTemplate) {
  const uint8_t k = m_cursor.bReadByte();
  // The record is passed in full before any test, so the cursor is right even when there is
  // nothing left to do.
  m_cursor.Skip(1 + (iTemplate - kAdjustCancelFirst) + 1);
  // The mark is set where the adjustment was already given back, so it is not taken from the
  // totals twice.
  if (m_bAdjustmentCancelDone || !bSoldItem(m_iIdentifiedItem)) return 0;
  if (k == 1) CancelItemDiscount(m_iIdentifiedItem);
  if (k == 2 && !bSurchargeGivesBack(m_iIdentifiedItem)) return 1;
  if (k == 2) CancelItemSurcharge(m_iIdentifiedItem);
  return 0;
}

bool CMfdCupomReader::bSurchargeGivesBack(int n) const {
  const stMfdCouponItem& item = m_coupon.items[static_cast<size_t>(n)];
  // Partial cancellations may have used the surcharge up: 1000 plus 100, less 1050 cancelled,
  // leaves 50, which no longer holds the 100.
  return bMfdItemNetHolds(item.llNet, item.llSurcharge);
}

// Cancels what is left of an item and takes back its discount and surcharge. The item keeps its
// amounts and is only marked cancelled. bByNumber tells a cancellation by item number from one by
// sub-code.
void CMfdCupomReader::CancelWholeItem(int n, bool bByNumber) {
  stMfdCouponItem& item = m_coupon.items[static_cast<size_t>(n)];
  const int64_t t = item.llNet, d = item.llDiscount, s = item.llSurcharge, c = item.llCancelledAmount;
  IMfdFanOut& fan = *m_p.m_pFanOut;
  const int32_t iDay = m_p.m_iMovementDate;
  using D = eMfdDayTotal;
  if (bByNumber) m_bCancelledByNumber = true;
  if (d != 0) {
    fan.MirrorItemDiscountCancel(iDay, iNumber(), kCouponBit, n, d);
    fan.XmlItemDiscountCancel(iCoo(), iDay, iNumber(), kCouponBit, n, d);
  }
  stMirrorItemCancel cancel{};
  cancel.iItem = n;
  cancel.iPartial = 0;
  cancel.szCode = "";
  cancel.iQuantityDecimals = 2;
  cancel.szUnit = "";
  cancel.iPriceDecimals = 2;
  cancel.szTaxCode = "";
  // The line shows the item before its discount and its partial cancellations: a sale of 1000 with
  // 100 off and 300 cancelled has 600 left, and 600 + 100 + 300 gives 1000. The day's
  // cancellations below take only 700, as the 300 were booked with the part.
  cancel.llValue = llSaturate(static_cast<__int128>(t) + d + c);
  fan.MirrorItemCancel(iDay, iNumber(), kCouponBit, cancel);
  fan.XmlItemCancel(iCoo(), iDay, iNumber(), kCouponBit, cancel);
  fan.CtpItemCancel('S', 0, 0, n);
  fan.PafItemCancel('S', 0, 0, n);
  item.bCancelled = 1;
  if (bIssqn(item.szTaxCode)) {
    AddDay(D::kIssqnCancel, static_cast<__int128>(t) + d);
    AddDay(D::kIssqnTotal, -static_cast<__int128>(t));
    AddDay(D::kIssqnSurcharge, -static_cast<__int128>(s));
    AddDay(D::kIssqnDiscount, -static_cast<__int128>(d));
  } else {
    AddDay(D::kIcmsCancel, static_cast<__int128>(t) + d);
    AddDay(D::kIcmsDiscount, -static_cast<__int128>(d));
    AddDay(D::kIcmsSurcharge, -static_cast<__int128>(s));
  }
  for (stTaxRateEntry& rate : m_p.m_accounts.aTax) {
    // Without the first test an empty code would match any entry of the table that has no code.
    if (item.szTaxCode[0] == 0 || SlotView(rate.szCode) != SlotView(item.szTaxCode)) continue;
    m_p.Add(rate.llDocumentDiscounts, -static_cast<__int128>(d));
    m_p.Add(rate.llDocumentSurcharges, -static_cast<__int128>(s));
  }
  m_p.Add(m_coupon.llSubtotal, -static_cast<__int128>(t));
  m_p.AccumulateTaxTotal('-', item.szTaxCode, llSaturate(-static_cast<__int128>(t)), 0, 0);
  // The adjustments were given back above, so an adjustment-cancel record that follows must find
  // them done.
  if (m_bGen3 && !bByNumber && (d != 0 || s != 0)) m_bAdjustmentCancelDone = true;
}

int CMfdCupomReader::iCancelByNumber(int iTemplate) {
  int n = 0;
  switch (iTemplate) {
    case 1859: n = static_cast<int>(m_cursor.dwReadLe(1)); break;
    // One byte counts on from 255 here: a 1 names item 256.
    case 1860: n = static_cast<int>(m_cursor.dwReadLe(1)) + 255; break;
    default: n = static_cast<int>(m_cursor.dwReadLe(2)); break;
  }
  if (!bSoldItem(n)) return 1;
  CancelWholeItem(n, true);
  return 0;
}

// ---- Partial cancellations ----

void CMfdCupomReader::CancelPart(int n, int64_t q, int64_t a, int64_t llRecorded, int iQuantityDecimals) {
  // Takes a part off item n. llRecorded goes to the item's net value and cancelled amount, a to
  // the subtotal, the day and the tax account. They differ only in generation 3, where the record
  // carries a price of its own.
  stMfdCouponItem& item = m_coupon.items[static_cast<size_t>(n)];
  using D = eMfdDayTotal;
  m_p.Add(item.llCancelledAmount, llRecorded);
  // Generation 3 items hold thousandths, so 150 with two decimals takes 1500 off; the other
  // generation keeps its quantity as read. The cancelled quantity on the item is brought from two
  // decimals to thousandths in both.
  const int64_t llToRecord = m_bGen3 && iQuantityDecimals == 2 ? 10 : 1;
  m_p.Add(item.llQuantity, -static_cast<__int128>(q) * llToRecord);
  m_p.Add(item.llCancelledQuantity, static_cast<__int128>(q) * (iQuantityDecimals == 2 ? 10 : 1));
  m_p.Add(item.llNet, -static_cast<__int128>(llRecorded));
  if (bIssqn(item.szTaxCode)) {
    AddDay(D::kIssqnCancel, a);
    AddDay(D::kIssqnTotal, -static_cast<__int128>(a));
    AddDay(D::kIssqnSurcharge, -static_cast<__int128>(item.llSurcharge));
  } else {
    AddDay(D::kIcmsCancel, a);
  }
  m_p.Add(m_coupon.llSubtotal, -static_cast<__int128>(a));
  m_p.AccumulateTaxTotal('-', item.szTaxCode, llSaturate(-static_cast<__int128>(a)), 0, 0);
  // The output takes 32 bits, so a larger quantity is held to the limit and not cut to its low
  // bits.
  const int32_t iQuantity = static_cast<int32_t>(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX));
  m_p.m_pFanOut->CtpItemCancel('P', iQuantity, a, n);
  m_p.m_pFanOut->PafItemCancel('P', iQuantity, a, n);
}

int CMfdCupomReader::iPartialCancel(int iTemplate) {
  // The templates run in groups of four, by the bytes of the quantity, and the group tells how the
  // item is numbered: 1890 has a 3-byte quantity and a one-byte number counted on from 255.
  const int iWidth = (iTemplate - 1884) % 4 + 1;
  int n = 0;
  if (iTemplate <= 1887) {
    n = static_cast<int>(m_cursor.dwReadLe(1));
  } else if (iTemplate <= 1891) {
    n = static_cast<int>(m_cursor.dwReadLe(1)) + 255;
  } else {
    n = static_cast<int>(m_cursor.dwReadLe(2));
  }
  const int64_t q = static_cast<int64_t>(m_cursor.qwReadLe64(iWidth));
  if (!bSoldItem(n)) return 1;
  const stMfdCouponItem& item = m_coupon.items[static_cast<size_t>(n)];
  // Its quantity carries no decimals of its own: priced at the user identification's, it stays
  // within what is left of the item. A day file read without one has no decimals to price it at.
  const int64_t a = llNetValue(item.llUnitPrice, q, m_coupon.llPriceScale, m_coupon.llQuantityScale);
  if (m_p.m_bUserIdentTaken && !bMfdItemNetHolds(item.llNet, a)) return 1;
  // The last item sold is named without its code, unless an item was cancelled by number since.
  const bool bPlain = n == m_iNextItem - 1 && !m_bCancelledByNumber;
  stMirrorItemCancel cancel{};
  cancel.iItem = n;
  cancel.iPartial = 1;
  cancel.szCode = bPlain ? "" : item.szCode;
  cancel.llQuantity = q;
  cancel.iQuantityDecimals = m_iQuantityDecimals;
  cancel.szUnit = item.szUnit;
  cancel.llPrice = item.llUnitPrice;
  cancel.iPriceDecimals = m_iPriceDecimals;
  cancel.szTaxCode = bMfdTaxKnown(item.tax) ? item.szTaxCode : "";  // as the item's own line
  cancel.llValue = a;
  const int32_t iDay = m_p.m_iMovementDate;
  m_p.m_pFanOut->MirrorItemCancel(iDay, iNumber(), kCouponBit, cancel);
  m_p.m_pFanOut->XmlItemCancel(iCoo(), iDay, iNumber(), kCouponBit, cancel);
  CancelPart(n, q, a, a, m_iQuantityDecimals);
  return 0;
}

int CMfdCupomReader::iPartialCancel3(int iTemplate) {
  const uint8_t bFlags = m_cursor.bReadByte();
  int n = m_cursor.bReadByte();
  // Two flag bits extend the number byte: both set with a 5 name item 256 + 512 + 5 = 773.
  if (bFlags & 1) n += 256;
  if (bFlags & 2) n += 512;
  const bool bRounding = (bFlags & 0x40) != 0;
  const int iPriceDecimals = (bFlags & 0x20) ? 3 : 2;
  // Decimals come from the record's own flags here, not from the coupon's scales.
  const int iQuantityDecimals = (bFlags & 0x10) ? 3 : 2;
  const int64_t q = static_cast<int64_t>(m_cursor.qwReadLe64(iTemplate - 1884 + 1));
  uint32_t dwNext = 0;
  m_cursor.iGetLeInt(m_cursor.Cursor(), 2, dwNext);
  const int iNext = static_cast<int>(dwNext);
  // The price template has to follow directly. If it does not, the cursor stays in front of what
  // was found.
  if (iNext < kPartialPriceFirst || iNext > kPartialPriceLast) return 1;
  m_cursor.Skip(2 + 3);
  const int64_t pGiven = static_cast<int64_t>(m_cursor.qwReadLe64(iNext - kPartialPriceFirst + 1));
  if (!bSoldItem(n)) return 1;
  const stMfdCouponItem& item = m_coupon.items[static_cast<size_t>(n)];
  const int64_t llPriceScale = llPowerOfTen(iPriceDecimals), llQuantityScale = llPowerOfTen(iQuantityDecimals);
  const int64_t aGiven = llNetValue(pGiven, q, llPriceScale, llQuantityScale);
  const int64_t a = llNetValue(item.llUnitPrice, q, llPriceScale, llQuantityScale);
  // The item loses the amount at the record's price and the totals the one at the item's price, so
  // the larger of the two must fit in what is left.
  if (!bMfdItemNetHolds(item.llNet, std::max(a, aGiven))) return 1;
  const bool bPlain = n == m_iNextItem - 1 && !m_bCancelledByNumber && !m_bSubCodeSinceSale;
  stMirrorItemCancel cancel{};
  cancel.iItem = n;
  cancel.iPartial = 1;
  cancel.szCode = bPlain ? "" : item.szCode;
  cancel.llQuantity = q;
  cancel.iQuantityDecimals = iQuantityDecimals;
  cancel.szUnit = item.szUnit;
  cancel.llPrice = item.llUnitPrice;
  cancel.iPriceDecimals = iPriceDecimals;
  cancel.szTaxCode = bMfdTaxKnown(item.tax) ? item.szTaxCode : "";  // as the item's own line
  // The rounding mark only goes to the lines sent; both amounts above are truncated either way.
  cancel.iIat = bRounding ? 1 : 0;
  cancel.llValue = aGiven;
  const int32_t iDay = m_p.m_iMovementDate;
  m_p.m_pFanOut->MirrorItemCancelB(iDay, iNumber(), kCouponBit, cancel);
  m_p.m_pFanOut->XmlItemCancelB(iCoo(), iDay, iNumber(), kCouponBit, cancel);
  CancelPart(n, q, a, aGiven, iQuantityDecimals);
  return 0;
}

}  // namespace norvane
