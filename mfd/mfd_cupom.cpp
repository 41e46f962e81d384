// The frame of the Cupom Fiscal: the start of a coupon (the previous coupon's staged records
// flushed and its items handed to Sintegra and SPED), the start stamp, the body loop with its
// template table, the consumer, the operator, the text lines, the device events, the coupon
// cancellation and the end with its staged records.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "frame/number_routines.h"
#include "mfd/mfd_cupom_reader.h"
#include "mfd/mfd_formats.h"
#include "platform/env.h"
#include "mirror/mirror_blocks.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int kCouponKind = 1;
constexpr int32_t kCouponBit = 1;
constexpr int32_t kFiscal = 1;
// Twelve hours in seconds, added when the start stamp's flags mark the second half of the day.
constexpr int32_t kAfternoon = 43200;
constexpr int kTemplateEndDated = 1169;
constexpr int kTemplateConsumer = 1857;
constexpr int32_t kCounterLimit = 999999;
constexpr int kRangeKindCoo = 2;
// The upper bound of the COO range when the range in force is not given by COO.
constexpr int32_t kRangeAll = 999999;
// Both joined sizes count the terminator: StageCoupon keeps at most 560 and 84 characters.
constexpr size_t kJoinedLines = 561;  // text lines 1 to 8, joined
constexpr size_t kJoinedExtra = 85;   // lines 9 and 10

// The body templates of a generation, as data: a range and what it does there.
struct stBodyRange {
  // Both ends belong to the range; a single template has the same number twice.
  int iFirst, iLast;
  int iAction;  // an eBody value
};

// Stops at the first NUL or at the slot's end, so a slot filled to its last byte needs no
// terminator. The view points into the slot and is valid only while the slot lives unchanged.
template <size_t N>
std::string_view SlotView(const char (&acSlot)[N]) {
  return std::string_view(acSlot, strnlen(acSlot, N));
}

}  // namespace

// Item numbers start at 1, so entry 0 is reset along with the used ones: with three items used,
// entries 0 to 3. The minimum with the table's size also covers an empty table.
void stMfdCoupon::ClearItems() {
  // Only the entries written since the last emptying: the table has a thousand entries, a coupon
  // a few items.
  const size_t nUsed = std::min(items.size(), static_cast<size_t>(iItemsUsed) + 1);
  std::fill_n(items.begin(), nUsed, stMfdCouponItem{});
  iItems = iItemsUsed = 0;
}

// Resets the coupon except for what must outlast it: the current COO, the last document and the
// data of the last voucher. A new field that has to survive from one coupon to the next must be
// saved and restored here too.
void stMfdCoupon::Clear() {
  const int32_t iCoo = iCurrentCoo;
  const stMfdLastDocument keep = last;
  const int32_t iVoucherDay = iLastVoucherDay;
  const int32_t iVoucherSeconds = iLastVoucherSeconds;
  const uint8_t bSameTime = bSameTimeVoucher;
  ClearItems();
  // The table is set aside so that its storage survives the assignment below. ClearItems has to
  // run before this, because the assignment loses iItemsUsed, which tells how many entries are
  // dirty.
  std::vector<stMfdCouponItem> table = std::move(items);
  *this = stMfdCoupon{};
  items = std::move(table);
  iCurrentCoo = iCoo;
  last = keep;
  iLastVoucherDay = iVoucherDay;
  iLastVoucherSeconds = iVoucherSeconds;
  bSameTimeVoucher = bSameTime;
}

// The reader lives for one coupon, so its flags, sums and marks start from their defaults at each
// call. What the next coupon needs stays in the parser's m_coupon, which the reader only refers
// to.
int CMfdParserCore::iParseCupomFiscal(CMfdCursor& cursor, int iTemplate) {
  CMfdCupomReader reader(*this, cursor, iTemplate);
  return reader.iRead();
}

CMfdCupomReader::CMfdCupomReader(CMfdParserCore& parser, CMfdCursor& cursor, int iTemplate)
    : m_p(parser),
      m_cursor(cursor),
      m_coupon(parser.m_coupon),
      m_bGen3(parser.m_generation.data.bGeneration3),
      m_iTemplate(iTemplate) {}

int32_t CMfdCupomReader::iNumber() const { return m_p.iDocumentNumber(kCouponKind); }
int32_t CMfdCupomReader::iCoo() const { return m_p.iCounter(eMfdCounter::kCoo); }
int32_t CMfdCupomReader::iCrz() const { return m_p.iCounter(eMfdCounter::kCrz); }

// Looks the template up in the table of the generation in force and takes the first range that
// holds it. The ranges within a table do not overlap, so their order does not change the result.
CMfdCupomReader::eBody CMfdCupomReader::Classify(int iTemplate) const {
  using B = eBody;
  static constexpr stBodyRange kDefault[] = {
      {1149, 1149, static_cast<int>(B::kEnd)},
      {1169, 1169, static_cast<int>(B::kEndDated)},
      {1857, 1857, static_cast<int>(B::kConsumer)},
      {1883, 1883, static_cast<int>(B::kOperator)},
      {1858, 1858, static_cast<int>(B::kSubCode)},
      {575, 766, static_cast<int>(B::kItemSale)},
      {1730, 1735, static_cast<int>(B::kAdjustment)},
      {1859, 1860, static_cast<int>(B::kCancelByNumber)},
      {1924, 1924, static_cast<int>(B::kCancelByNumber)},
      {1884, 1891, static_cast<int>(B::kPartialCancel)},
      {1920, 1923, static_cast<int>(B::kPartialCancel)},
      {1992, 2145, static_cast<int>(B::kTextLine)},
      {1902, 1904, static_cast<int>(B::kEvent)},
      {1736, 1855, static_cast<int>(B::kPayment)},
  };
  // Generation 3 has no dated end, cancels by number with 1918 instead of 1924, ends its partial
  // cancellations at 1887, adds 1937 to 1942 and starts its text lines at 1993. Template 1169 or
  // 1992 is therefore unknown here, though the other table accepts it.
  static constexpr stBodyRange kGen3[] = {
      {1149, 1149, static_cast<int>(B::kEnd)},
      {1857, 1857, static_cast<int>(B::kConsumer)},
      {1883, 1883, static_cast<int>(B::kOperator)},
      {1858, 1858, static_cast<int>(B::kSubCode)},
      {575, 766, static_cast<int>(B::kItemSale)},
      {1730, 1735, static_cast<int>(B::kAdjustment)},
      {1859, 1860, static_cast<int>(B::kCancelByNumber)},
      {1918, 1918, static_cast<int>(B::kCancelByNumber)},
      {1884, 1887, static_cast<int>(B::kPartialCancel)},
      {1937, 1942, static_cast<int>(B::kAdjustmentCancel3)},
      {1993, 2145, static_cast<int>(B::kTextLine)},
      {1902, 1904, static_cast<int>(B::kEvent)},
      {1736, 1855, static_cast<int>(B::kPayment)},
  };
  const stBodyRange* pFirst = m_bGen3 ? std::begin(kGen3) : std::begin(kDefault);
  const stBodyRange* pEnd = m_bGen3 ? std::end(kGen3) : std::end(kDefault);
  for (const stBodyRange* p = pFirst; p != pEnd; ++p) {
    if (iTemplate >= p->iFirst && iTemplate <= p->iLast) return static_cast<eBody>(p->iAction);
  }
  // An unknown template makes iReadCoupon give up with 1, since the length of its data is not
  // known and the cursor could not be moved past it.
  return B::kUnknown;
}

// Closes the previous coupon before anything of the new one is read. The order counts: the staged
// records and the items are sent while their data is still there, and only then are the coupon,
// the legend, the staged adjustments and the consumer lines emptied.
void CMfdCupomReader::StartCoupon() {
  IMfdFanOut& fan = *m_p.m_pFanOut;
  fan.CtpFlushCoupon();
  fan.CtpFlushItems();
  fan.CtpFlushPayments();
  fan.PafFlushCoupon();
  fan.PafFlushItems();
  fan.PafFlushPayments();
  // Reads the items and iCurrentCoo of the previous coupon, so it must come before
  // m_coupon.Clear().
  m_p.SendCouponItems();
  m_p.ClearDocumentTaxFields();
  m_coupon.Clear();
  stMfdAccounts& acc = m_p.m_accounts;
  std::memset(acc.abInLegend, 0, sizeof acc.abInLegend);
  std::memset(acc.aszLegend, 0, sizeof acc.aszLegend);
  acc.iLegendCount = 0;
  for (stStagedAdjustment& staged : acc.aStaged) staged = stStagedAdjustment{};
  // A coupon without a consumer template would otherwise be staged with the previous buyer's name
  // and document.
  std::memset(m_p.m_document.aszConsumer, 0, sizeof m_p.m_document.aszConsumer);
}

// The flags byte comes first in both layouts. Generation 3 follows it with a two-byte day and four
// bytes of seconds; the others pack part of the day and the half of the day into the flags.
void CMfdCupomReader::ReadStartStamp() {
  const uint8_t bFlags = m_cursor.bReadByte();
  if (m_bGen3) {
    m_iStartDay = static_cast<int32_t>(m_cursor.dwReadLe(2));
    m_iStartSeconds = static_cast<int32_t>(m_cursor.dwReadLe(4));
    return;
  }
  if (m_iTemplate == 21) {
    m_iStartDay = static_cast<int32_t>(m_cursor.dwReadLe(2));
  } else {
    // Bits 5 and 6 count 0 to 3 days after the movement date. Flags 0xA0 give (0xA0 >> 5) & 3 = 1,
    // the following day.
    m_iStartDay = m_p.m_iMovementDate + ((bFlags >> 5) & 3);
  }
  // Two bytes reach only 65535, less than the 86400 seconds of a day, so bit 7 adds the half day:
  // 3600 with the bit set becomes 46800, which is 13:00.
  m_iStartSeconds = static_cast<int32_t>(m_cursor.dwReadLe(2)) + ((bFlags & 0x80) ? kAfternoon : 0);
}

// Sends the header once, before the first body template that is not the consumer's. A consumer
// block at the head of the body is thus already in the document state when the header goes out.
void CMfdCupomReader::EmitHeaderIfDue() {
  if (m_bHeaderEmitted) return;
  m_p.EmitDocumentHeader(kCouponKind, m_iStartDay, m_iStartSeconds, "", m_bGen3 ? m_p.m_setup.iConfigured : 0);
  m_bHeaderEmitted = true;
  m_bConsumerAfterHeader = false;
  m_coupon.iHeaderCoo = iCoo();
  // SendItemRecords stamps the items with this number when the next coupon starts, so it is kept
  // here instead of being read from the counter then.
  m_coupon.iCurrentCoo = iCoo();
  m_coupon.iDocumentOpen = 1;
  m_coupon.iHeaderCcf = m_p.iCounter(eMfdCounter::kCcf);
  // The three amounts start at zero and are filled in at the end of iEndCoupon.
  m_coupon.last = stMfdLastDocument{kCouponKind, m_coupon.iHeaderCoo, m_coupon.iHeaderCcf, 0, 0, 0};
}

void CMfdCupomReader::ReadConsumer() {
  stMfdDocumentState& doc = m_p.m_document;
  std::memset(doc.aszConsumer, 0, sizeof doc.aszConsumer);
  // Dump texts travel translated from code page 850, to every output alike.
  for (auto& szLine : doc.aszConsumer) {
    m_cursor.nReadText(szLine, sizeof szLine);
    m_p.iConvert(szLine);
  }
  // Consumer lines read this late missed the header; the flag is handed to the trailer.
  if (m_bHeaderEmitted) m_bConsumerAfterHeader = true;
  // Generation 3 has one more byte after the texts. It must be consumed here or the next template
  // number would be read one byte early.
  if (m_bGen3) doc.bConsumerInHeader = m_cursor.bReadByte();
}

// The operator's name goes to the company data, not to the coupon, so m_coupon.Clear() does not
// touch it.
void CMfdCupomReader::ReadOperator() {
  char szText[kMfdOperatorMax + 1];
  m_cursor.nReadText(szText, sizeof szText);
  SetSlot(m_p.m_company.szOperator, std::string_view(szText));
}

void CMfdCupomReader::ReadTextLine(int /*iTemplate*/) {
  char szLine[kMfdCouponTextLineSlot] = {};
  if (!m_bGen3) {
    // A line left empty in the stream: the next bytes are already those of an event or the end.
    const uint8_t b0 = m_cursor.bByteAt(m_cursor.Cursor());
    const uint8_t b1 = m_cursor.bByteAt(m_cursor.Cursor() + 1);
    // The two pairs are little-endian template numbers: 6E 07 is 1902, a device event, and 7D 04
    // is 1149, the end. bByteAt does not move the cursor, so after this return iNextTemplate still
    // finds that number. Such a line takes no slot.
    if ((b0 == 0x6E && b1 == 0x07) || (b0 == 0x7D && b1 == 0x04)) return;
    m_cursor.nReadText(szLine, sizeof szLine);
    m_p.iConvert(szLine);
  } else {
    m_cursor.nReadText(szLine, sizeof szLine);
    // Here the line may hold references, which are expanded in place within the size of the slot.
    m_p.ExpandTextReferences(szLine, sizeof szLine);
  }
  // Past the sixteenth line the text is read and dropped.
  if (m_coupon.iLines >= kMfdCouponTextLines) return;
  std::memcpy(m_coupon.aszLines[m_coupon.iLines], szLine, sizeof szLine);
  ++m_coupon.iLines;
}

void CMfdCupomReader::SendPromoLines() {
  IMfdFanOut& fan = *m_p.m_pFanOut;
  const auto& l = m_coupon.aszLines;
  MfdPromoLines lines = {l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]};
  const int32_t iDay = m_p.m_iMovementDate;
  fan.MirrorPromoMessage(iDay, iNumber(), kCouponBit, lines);
  fan.XmlPromoMessage(iCoo(), iDay, iNumber(), kCouponBit, lines);
  fan.MirrorPromoMessageExtra(iDay, iNumber(), kCouponBit, l[8], l[9]);
  fan.XmlPromoMessageExtra(iDay, iNumber(), kCouponBit, l[8], l[9]);
}

// In generation 3 the legend and the text lines gathered so far are sent before the event is
// parsed, which puts them ahead of the event's own records. The other generations leave both to
// iEndCoupon.
void CMfdCupomReader::DeviceEvent(int iTemplate) {
  if (m_bGen3) {
    const int32_t iLines = m_coupon.iLines;
    if (!m_bLegendSent) {
      if (m_iPaymentsRead > 0) m_p.EmitAliquotaLegend();
      // Set at the first event whether or not a payment was read, so later events do not try again
      // and iEndCoupon's legend step is passed over.
      m_bLegendSent = true;
    }
    if (iLines > 0) SendPromoLines();
    std::memset(m_coupon.aszLines, 0, sizeof m_coupon.aszLines);
    // The texts are wiped but the count stays. After three lines sent, the next text goes to index
    // 3, and a later message carries the first three as empty.
    m_coupon.iLines = iLines;
  }
  m_p.ParseEvent(iTemplate, m_cursor, kCouponBit);
}

int CMfdCupomReader::iRead() { return iReadCoupon(); }

// Walks the body template by template until an end template or a failure. It returns 0 only
// through iEndCoupon; every return of 1 leaves the coupon without trailer and without staged
// records.
int CMfdCupomReader::iReadCoupon() {
  StartCoupon();
  ReadStartStamp();
  m_iQuantityDecimals = m_p.m_ident.iQuantityDecimals;
  m_iPriceDecimals = m_p.m_ident.iPriceDecimals;
  // Powers of ten for the decimals in force: two decimals give a scale of 100.
  m_coupon.llPriceScale = llPowerOfTen(m_iPriceDecimals);
  m_coupon.llQuantityScale = llPowerOfTen(m_iQuantityDecimals);
  int iTemplate = m_cursor.iNextTemplate();
  for (;;) {
    const eBody eAction = Classify(iTemplate);
    // The end is tested before the header: a coupon that ends at once sends none.
    if (eAction == eBody::kEnd || eAction == eBody::kEndDated) return iEndCoupon(iTemplate);
    // The consumer is left out so that its lines can be read before the header is sent.
    if (iTemplate != kTemplateConsumer) EmitHeaderIfDue();
    switch (eAction) {
      case eBody::kConsumer:
        ReadConsumer();
        break;
      case eBody::kOperator:
        ReadOperator();
        break;
      case eBody::kSubCode: {
        // Sub-codes outside the cases below consume this byte and have no effect beyond the two
        // flags.
        const int iSubCode = m_cursor.bReadByte();
        m_bSubCodeSinceSale = true;
        m_bAdjustmentCancelDone = false;
        if (iSubCode == 0 || iSubCode == 1 || iSubCode == 4) {
          if (iItemSubCode(iSubCode) != 0) return 1;
        } else if (iSubCode == 2) {
          CancelSubtotalDiscount();
        } else if (iSubCode == 3) {
          CancelSubtotalSurcharge();
        } else if (iSubCode == 8) {
          m_bCancelled = true;
          // Sub-code 8 cancels the whole coupon. The items are marked one by one because
          // SendItemRecords looks at each item's own mark when it hands them over at the next
          // coupon.
          for (int n = 1; n <= m_coupon.iItems; ++n) m_coupon.items[static_cast<size_t>(n)].bCancelled = 1;
          // The template that follows is taken as the end without being classified; only its
          // number is passed on, to choose how the end day is read.
          return iEndCoupon(m_cursor.iNextTemplate());
        }
        break;
      }
      case eBody::kItemSale:
        if (iSellItem(iTemplate) != 0) return 1;
        break;
      case eBody::kAdjustment: {
        // Bit 7 of the flags byte: on the subtotal.
        if (m_cursor.bByteAt(m_cursor.Cursor()) & 0x80) {
          if (iAdjustSubtotal(iTemplate) != 0) return 1;
        } else if (iAdjustItem(iTemplate) != 0) {
          return 1;
        }
        break;
      }
      case eBody::kCancelByNumber:
        if (iCancelByNumber(iTemplate) != 0) return 1;
        break;
      case eBody::kPartialCancel:
        if ((m_bGen3 ? iPartialCancel3(iTemplate) : iPartialCancel(iTemplate)) != 0) return 1;
        break;
      case eBody::kAdjustmentCancel3:
        if (iAdjustmentCancel3(iTemplate) != 0) return 1;
        break;
      case eBody::kTextLine:
        ReadTextLine(iTemplate);
        break;
      case eBody::kEvent:
        DeviceEvent(iTemplate);
        break;
      case eBody::kPayment:
        Payment(iTemplate);
        break;
      // The two ends are handled before the switch, so in practice only kUnknown arrives here.
      case eBody::kEnd:
      case eBody::kEndDated:
      case eBody::kUnknown:
        return 1;
    }
    iTemplate = m_cursor.iNextTemplate();
  }
}

// Reads the end stamp and sends what closes the coupon. The steps depend on their order: the
// change and the legend need the document's amounts, which step 6 clears for a cancelled coupon,
// and the trailer needs the total set just before it.
int CMfdCupomReader::iEndCoupon(int iEndTemplate) {
  IMfdFanOut& fan = *m_p.m_pFanOut;
  const int32_t iDay = m_p.m_iMovementDate;
  stMfdAccounts& acc = m_p.m_accounts;
  using D = eMfdDayTotal;
  // 1. Closing amounts.
  if (!m_bTotalPending) {
    // A sum is sent only for two or more payments; a single payment already equals it.
    if (m_iPaymentsRead > 1) {
      fan.MirrorSum(iDay, iNumber(), kCouponBit, kFiscal, m_llPaymentSum);
      fan.XmlSum(iDay, iNumber(), kCouponBit, kFiscal, m_llPaymentSum);
    }
    if (!m_bCancelled || m_coupon.iPayments > 0) {
      // The difference is taken in 128 bits and then held to the 64-bit range. Payments of 5000 on
      // a subtotal of 4250 leave 750; an exact or short payment gives zero or less and sends no
      // change.
      const int64_t llChange = m_p.llSaturated(static_cast<__int128>(m_llPaymentSum) - m_coupon.llSubtotal);
      if (llChange > 0) {
        fan.MirrorChange(iDay, iNumber(), kCouponBit, kFiscal, llChange);
        fan.XmlChange(iCoo(), iDay, iNumber(), kCouponBit, kFiscal, llChange);
        AddDay(D::kChange, llChange);
      }
    }
  }
  // 2. The end stamp.
  int32_t iEndDay = 0, iEndSeconds = 0;
  bool bExtra = false;
  uint8_t bFlags = m_cursor.bReadByte();
  if (m_bGen3) {
    iEndDay = static_cast<int32_t>(m_cursor.dwReadLe(2));
    iEndSeconds = static_cast<int32_t>(m_cursor.dwReadLe(4));
    bExtra = m_cursor.bReadByte() == 1;
  } else {
    // Must run before the day, the time and the extra-coupon bit are taken from the flags.
    NormalizeEndFlags(bFlags);
    // Template 1169 carries its own two-byte day. With another end template the day is the
    // movement date plus the 0 to 3 of bits 5 and 6, as in the start stamp.
    iEndDay = iEndTemplate == kTemplateEndDated ? static_cast<int32_t>(m_cursor.dwReadLe(2))
                                                : m_p.m_iMovementDate + ((bFlags >> 5) & 3);
    iEndSeconds = m_p.iEndShortTime(m_cursor, bFlags);
    bExtra = (bFlags & 1) != 0;
  }
  // 3 and 4. The legend and the promotional lines.
  if (m_iPaymentsRead > 0 && !(m_bGen3 && m_bLegendSent)) m_p.EmitAliquotaLegend();
  if (m_coupon.iLines > 0) SendPromoLines();
  // 5. The document adjustments of every rate.
  m_coupon.llDocumentSurcharges = m_coupon.llDocumentDiscounts = 0;
  // Summed afresh from the rates, and before the cancellation below calls ClearDocumentTaxFields.
  for (const stTaxRateEntry& rate : acc.aTax) {
    m_p.Add(m_coupon.llDocumentSurcharges, rate.llDocumentSurcharges);
    m_p.Add(m_coupon.llDocumentDiscounts, rate.llDocumentDiscounts);
  }
  // 6. A cancelled coupon is taken back out of the day.
  if (m_bCancelled) {
    int32_t iCancelledCoupons = m_p.iCounter(eMfdCounter::kCfc);
    CMfdParserCore::StepCounter(iCancelledCoupons, kCounterLimit);
    m_p.SetCounter(eMfdCounter::kCfc, iCancelledCoupons);
    for (int i = 0; i < kMfdTaxRates; ++i) {
      stTaxRateEntry& rate = acc.aTax[i];
      // The base is net of discounts, so the cancelled amount is base plus discounts. With a base
      // of 900 and discounts of 100, the cancellations grow by 1000, the discounts drop by 100 and
      // the rate's total drops by 900.
      const int64_t b = rate.llDocumentBase, c = rate.llDocumentDiscounts, d = rate.llDocumentSurcharges;
      if (m_p.bIssqnRate(i)) {
        // ISSQN rates also give their base back to a day total of their own; the ICMS branch
        // adjusts no such total.
        AddDay(D::kIssqnTotal, -static_cast<__int128>(b));
        AddDay(D::kIssqnCancel, static_cast<__int128>(b) + c);
        AddDay(D::kIssqnDiscount, -static_cast<__int128>(c));
        AddDay(D::kIssqnSurcharge, -static_cast<__int128>(d));
      } else {
        AddDay(D::kIcmsCancel, static_cast<__int128>(b) + c);
        AddDay(D::kIcmsDiscount, -static_cast<__int128>(c));
        AddDay(D::kIcmsSurcharge, -static_cast<__int128>(d));
      }
      m_p.Add(rate.llTotal, -static_cast<__int128>(b));
    }
    bool bStaged = false;
    for (int i = 0; i < m_coupon.iPayments && i < kMfdCouponPayments; ++i) {
      const stMfdCouponPayment& pay = m_coupon.aPayments[i];
      if (pay.llAmount != 0) bStaged = true;
      // The index into the payment means is checked before use; a payment with a number outside
      // the table is left out of the means' totals but still counts for bStaged.
      if (pay.iMeans >= 0 && pay.iMeans < kMfdPaymentMeans) {
        m_p.Add(m_p.m_names.aPayment[pay.iMeans].llAmount, -static_cast<__int128>(pay.llAmount));
      }
    }
    fan.CtpCancelAllItems();
    fan.CtpCancelPayments();
    fan.PafCancelPayments();
    AddDay(D::kChange, -static_cast<__int128>(m_coupon.llStoredChange));
    // With no payment amount kept, the total and the legend are sent here, ahead of the
    // cancellation record and before the tax fields they rest on are cleared.
    if (!bStaged) {
      fan.MirrorTotal(iDay, iNumber(), kCouponBit, kFiscal, m_coupon.llSubtotal);
      fan.XmlTotal(iCoo(), iDay, iNumber(), kCouponBit, kFiscal, m_coupon.llSubtotal);
      m_p.EmitAliquotaLegend();
    }
    fan.MirrorCouponCancelled(iDay, iNumber(), kCouponBit);
    fan.XmlCouponCancelled(iCoo(), iDay, iNumber(), kCouponBit);
    m_p.ClearDocumentTaxFields();
  }
  // 7. The footer; generation 3's code carries the coupon's total.
  m_p.m_document.llCouponTotal = m_coupon.llSubtotal;
  m_p.EmitDocumentTrailer(kCouponKind, m_iStartDay, m_iStartSeconds, iEndDay, iEndSeconds,
                          m_bConsumerAfterHeader ? 1 : 0);
  // 8. The additional coupon.
  if (bExtra) ExtraCoupon(iEndDay, iEndSeconds);
  // 9 and 10. The coupon staged until the next one.
  StageCoupon();
  if (m_bCancelled) {
    fan.CtpMarkCouponCancelled();
    fan.SpedMarkCouponCancelled();
    fan.PafMarkCouponCancelled();
  }
  // Completes the last-document data begun with the header. Clear() keeps it, so it is still there
  // after the next coupon has started.
  m_coupon.last.llTotal = m_coupon.llSubtotal;
  m_coupon.last.llSubtotalDiscount = m_coupon.llSubtotalDiscount;
  m_coupon.last.llChange = m_coupon.llStoredChange;
  return 0;
}

void CMfdCupomReader::ExtraCoupon(int32_t iEndDay, int32_t iEndSeconds) {
  IMfdFanOut& fan = *m_p.m_pFanOut;
  const stMfdIdentification& ident = m_p.m_ident;
  const int32_t iDay = m_p.m_iMovementDate;
  const int32_t iDaylight = m_p.m_document.bDaylight;
  stMirrorFooterId footer{};
  SetSlot(footer.szSerial, SlotView(ident.szSerial));
  // Generic because the two document identifications are different types that share these three
  // fields.
  auto fillId = [&](auto& id) {
    SetSlot(id.szCnpj, SlotView(ident.szCnpj));
    SetSlot(id.szIe, SlotView(ident.szIe));
    SetSlot(id.szIm, SlotView(ident.szIm));
  };
  if (!m_bGen3) {
    stMirrorDocIdA id{};
    fillId(id);
    stMirrorCountersA counters;
    static_assert(sizeof counters <= sizeof m_p.m_counters.ai);
    // The counters are copied as raw bytes, so the struct must list them in the same order as
    // m_counters.ai. The assertion only guarantees that the copy does not read past the array.
    std::memcpy(&counters, m_p.m_counters.ai, sizeof counters);
    fan.MirrorExtraCoupon(iDay, iNumber(), kCouponBit, id, counters, iEndDay, iEndSeconds, iDaylight, footer);
    fan.XmlExtraCoupon(iDay, iNumber(), kCouponBit, id, counters, iEndDay, iEndSeconds, iDaylight, footer);
    return;
  }
  stMirrorDocIdB id{};
  fillId(id);
  int32_t iStart = 0, iEnd = 0, iKind = 0;
  fan.iGetRange(iStart, iEnd, iKind);
  // Limits given by another kind of range are not COOs, so the record then takes 1 to 999999.
  id.iFirstCoo = iKind == kRangeKindCoo ? iStart : 1;
  id.iLastCoo = iKind == kRangeKindCoo ? iEnd : kRangeAll;
  stMirrorCountersBC counters;
  static_assert(sizeof counters <= sizeof m_p.m_counters.ai);
  std::memcpy(&counters, m_p.m_counters.ai, sizeof counters);
  fan.MirrorExtraCoupon(iDay, iNumber(), kCouponBit, id, counters, iEndDay, iEndSeconds, iDaylight, footer);
  fan.XmlExtraCoupon(iDay, iNumber(), kCouponBit, id, counters, iEndDay, iEndSeconds, iDaylight, footer);
}

void CMfdCupomReader::StageCoupon() {
  IMfdFanOut& fan = *m_p.m_pFanOut;
  const stMfdIdentification& ident = m_p.m_ident;
  const stMfdDocumentState& doc = m_p.m_document;
  const int32_t iDay = m_p.m_iMovementDate;
  stCtpCouponRecord r{};
  SetSlot(r.szSerial, SlotView(ident.szSerial));
  r.bLetter = ident.bAdditionalMf;
  SetSlot(r.szModel, SlotView(ident.szModel));
  r.iCcf = m_p.iCounter(eMfdCounter::kCcf);
  r.iCoo = iCoo();
  char szDate[kMfdDateTextSize];
  FormatDateCompact(m_iStartDay, szDate);
  SetSlot(r.szDate, std::string_view(szDate));
  const int64_t llSubtotal = m_coupon.llSubtotal;
  // Rebuilds the amount before the subtotal adjustments: a net of 950 with a discount of 100 and a
  // surcharge of 50 gives 950 + 100 - 50 = 1000.
  r.llSubtotal = m_p.llSaturated(static_cast<__int128>(llSubtotal) + m_coupon.llSubtotalDiscount -
                                 m_coupon.llSubtotalSurcharge);
  // The mark decides the meaning of the field: with 'P' it holds the percentage, otherwise the
  // amount. Mark and value must therefore be set together, and the same holds for the surcharge.
  r.llDiscount = m_cDiscountMark == 'P' ? m_llDiscountPercent : m_coupon.llSubtotalDiscount;
  r.cDiscountKind = m_cDiscountMark;
  r.llSurcharge = m_cSurchargeMark == 'P' ? m_llSurchargePercent : m_coupon.llSubtotalSurcharge;
  r.cSurchargeKind = m_cSurchargeMark;
  r.llNetTotal = llSubtotal;
  r.cCancel = 'N';
  r.llCancelledSurcharge = m_llCancelledSurcharges;
  r.cOrder = m_cOrderMark;
  // The consumer lines are positional: index 0 holds the buyer's document and index 1 the name.
  SetSlot(r.szBuyerName, SlotView(doc.aszConsumer[1]));
  SetSlot(r.szBuyerDocument, SlotView(doc.aszConsumer[0]));
  const int32_t iCrzNow = iCrz();
  if (fan.bCtpIsExtendedLayout() != 0) {
    std::string sLines, sExtra;
    for (int i = 0; i < 8; ++i) sLines += SlotView(m_coupon.aszLines[i]);
    for (int i = 8; i < 10; ++i) sExtra += SlotView(m_coupon.aszLines[i]);
    // The minimum keeps resize from padding a shorter text with NULs.
    sLines.resize(std::min(sLines.size(), kJoinedLines - 1));
    sExtra.resize(std::min(sExtra.size(), kJoinedExtra - 1));
    fan.CtpStageCouponExt(iDay, iCrzNow, r, sLines.c_str(), sExtra.c_str(), "");
  } else {
    fan.CtpStageCoupon(iDay, iCrzNow, r);
  }
  fan.SpedStageCoupon(iCoo(), m_iStartDay, llSubtotal, doc.aszConsumer[0], doc.aszConsumer[1]);
  fan.PafStageCoupon(iDay, iCrzNow, r);
}

// ---- The previous coupon's items, for Sintegra and SPED ----

void CMfdParserCore::SendCouponItems() {
  const int32_t iCrz = iCounter(eMfdCounter::kCrz);
  // For generation 3 Sintegra gets the CRZ less one, while SPED gets the counter as it stands. The
  // C460 call below is made even when the coupon had no items.
  SendItemRecords(m_generation.data.bGeneration3 ? iCrz - 1 : iCrz, iCrz);
  m_pFanOut->SpedC460(m_iMovementDate, iCrz);
}

void CMfdParserCore::SendItemRecords(int32_t iSintegraCrz, int32_t iSpedCrz) {
  for (int n = 1; n <= m_coupon.iItems; ++n) {
    const stMfdCouponItem& item = m_coupon.items[static_cast<size_t>(n)];
    // The tax decided at the sale: the same in every register (mfd/mfd_item_tax.h).
    const stMfdItemHandOffTax tax = MfdItemHandOffTax(item.tax, item.bWorkingSet ? item.llWorking : item.llNet, item.bCancelled);
    // The Sintegra and SPED writers take quantities in thousandths.
    // (generation 3 keeps its item quantities in them already).
    const int64_t llToThousandths = !m_generation.data.bGeneration3 && item.iQuantityDecimals == 2 ? 10 : 1;
    // Quantities with two decimals are multiplied by ten: 1.50 is kept as 150 and becomes 1500.
    const int64_t llQuantity = llSaturated(static_cast<__int128>(item.llQuantity) * llToThousandths);
    const int64_t llCancelledQuantity = item.llCancelledQuantity;
    char szDescription[kMfdItemDescriptionSlot + 1];
    iConvertCopy(item.szDescription, szDescription, sizeof szDescription);
    // The working value, once set, takes the place of the item's net, as in the tax call above.
    const int64_t llValue = item.bWorkingSet ? item.llWorking : item.llNet;

    stSinItemRecord sin{};
    sin.iDay = m_iMovementDate;
    sin.iCoo = m_coupon.iCurrentCoo;
    sin.iCrz = iSintegraCrz;
    sin.iSequence = n;
    SetSlot(sin.szProductCode, SlotView(item.szCode));
    sin.llQuantity = llQuantity;
    SetSlot(sin.szDescription, std::string_view(szDescription));
    SetSlot(sin.szUnit, SlotView(item.szUnit));
    sin.llValue = llValue;
    SetSlot(sin.szTaxCode, std::string_view(tax.szSintegra));
    sin.llIcms = tax.llIcms;
    // The apportioned discount is added only when the working value is in use, so that discount
    // and value describe the same state of the item.
    sin.llDiscount = llSaturated(static_cast<__int128>(item.llDiscount) +
                                 (item.bWorkingSet ? item.llApportionedDiscount : 0));
    sin.llCancelledValue = item.llCancelledAmount;
    m_pFanOut->SinAddDocument(sin);

    const bool bCancelled = item.bCancelled != 0;
    // SPED gets a cancelled item with its full quantity as cancelled and all amounts at zero: 1500
    // sold becomes 1500 cancelled with value 0. The Sintegra record above keeps the item's value
    // and discount.
    m_pFanOut->SpedStoreDocument(m_iMovementDate, m_coupon.iCurrentCoo, iSpedCrz, item.szCode, llQuantity,
                                 bCancelled ? llQuantity : llCancelledQuantity, item.szUnit,
                                 bCancelled ? 0 : llValue, bCancelled ? 0 : item.llDiscount,
                                 bCancelled ? 0 : item.llCancelledAmount, bCancelled ? 0 : item.llSurcharge,
                                 tax.iSpedRate, szDescription, tax.szSped);
  }
}

}  // namespace norvane
