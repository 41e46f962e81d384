// The Comprovante Não-Fiscal of both detail-tape generations: the previous voucher's staged
// records flushed at the start, the head, the body's template table per generation as data (items
// on the non-fiscal totalizers, item and subtotal adjustments, cancellations by sub-code and by
// number, payments, text lines, device events) and the end with the voucher's E16, R06 and staged
// E19, and the day's bookings of a cancelled voucher taken back.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "mfd/mfd_formats.h"
#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int kVoucherKind = 2;
constexpr int32_t kVoucherBit = 64;
constexpr int32_t kNonFiscal = 0;  // the records' form flag: the voucher's lines carry no tax column
constexpr int32_t kAfternoon = 43200;
constexpr int kTemplateDated = 22;
constexpr int kTemplateEnd = 1150;
constexpr int kTemplateEndDated = 1170;
constexpr int kTemplateConsumer = 1857;
constexpr int kItemRefFirst = 1906, kItemRefLast = 1917;
constexpr int kCancelRefFirst = 1925, kCancelRefLast = 1936;
constexpr int kAdjustCancelFirst = 1937, kAdjustCancelLast = 1942;
constexpr int kRefShortTemplates = 6;  // the first six of a reference range carry a 1-byte number
constexpr int32_t kCounterLimit = 999999;
constexpr int32_t kUseLimit = 9999;
constexpr int64_t kPercentScale = 10000;
constexpr int kTextLines = 16;
constexpr int kTextLineSlot = 64;
constexpr int kPromoLines = 8;
constexpr size_t kPaymentTextMax = 40;
constexpr size_t kExtraLineMax = 42;
constexpr int kListedPayments = 51;

constexpr uint8_t kFlagPercent = 0x20;
constexpr uint8_t kFlagSurcharge = 0x40;
constexpr uint8_t kFlagSubtotal = 0x80;

template <size_t N>
std::string_view SlotView(const char (&acSlot)[N]) {
  return std::string_view(acSlot, strnlen(acSlot, N));
}

// A text cut to at most nMax characters, terminated.
template <size_t N>
void CutCopy(char (&acTo)[N], const char* szFrom, size_t nMax) {
  const size_t n = std::min({strnlen(szFrom, kTextLineSlot), nMax, N - 1});
  std::memcpy(acTo, szFrom, n);
  acTo[n] = '\0';
}

}  // namespace

// One Comprovante Não-Fiscal, from its head to its end.
class CMfdVoucherReader {
 public:
  CMfdVoucherReader(CMfdParserCore& parser, CMfdCursor& cursor, int iTemplate)
      : m_p(parser),
        m_cursor(cursor),
        m_v(parser.m_voucher),
        m_coupon(parser.m_coupon),
        m_fan(*parser.m_pFanOut),
        m_bGen3(parser.m_generation.data.bGeneration3),
        m_iTemplate(iTemplate) {}

  int iRead();

 private:
  enum class eBody {
    kEnd, kConsumer, kOperator, kItem, kAdjustment, kSubCode, kCancelByNumber, kPayment, kTextLine, kEvent,
    kUnknown,
  };
  struct stBodyRange {
    int iFirst, iLast;
    eBody eAction;
  };
  eBody Classify(int iTemplate) const;

  int iReadVoucher();
  void Start();
  void ReadHead();
  void EmitHeaderIfDue();
  void ReadConsumer();
  void ReadOperator();
  int iRegisterItem(int iTemplate);
  int iAdjust(int iTemplate);
  void AdjustSubtotal(bool bSurcharge, bool bPercent, int64_t v);
  void AdjustItem(int n, bool bSurcharge, bool bPercent, int64_t v);
  int iSubCode();
  void CancelItemDiscount(int n);
  void CancelItemSurcharge(int n);
  void CancelSubtotalDiscount();
  void CancelSubtotalSurcharge();
  // bNamed: the cancel record names the totalizer; bWithDiscount: it carries the net amount with
  // the item discount (generation 3's sub-code 4).
  void CancelItem(int n, bool bNamed, bool bWithDiscount);
  void CancelVoucher();
  int iCancelByNumber(int iTemplate);
  void Payment(int iTemplate);
  void ReadTextLine();
  int iEnd(int iEndTemplate);
  void SendClosingAmounts();
  void StageVoucher();

  // Generation 3: the item a reference template of [iFirst, iLast] names, which must come next;
  // 1 when another template stands there or the number names no registered item.
  int iReadItemReference(int iFirst, int iLast, int& n);
  bool bRegistered(int n) const { return n >= 1 && n < m_v.iNextItem; }

  // The totalizer of an index, or null when the index names none.
  stMfdNonFiscalTotaliser* pTotaliser(int32_t iIndex) const;
  void MoveTotaliser(int32_t iIndex, __int128 llDelta) const;
  void AddDay(eMfdDayTotal eTotal, __int128 llValue) const;
  int32_t iNumber() const { return m_p.iDocumentNumber(kVoucherKind); }
  int32_t iCoo() const { return m_p.iCounter(eMfdCounter::kCoo); }
  int32_t iCrz() const { return m_p.iCounter(eMfdCounter::kCrz); }
  int32_t iGnf() const { return m_p.iCounter(eMfdCounter::kGnf); }

  CMfdParserCore& m_p;
  CMfdCursor& m_cursor;
  stMfdVoucher& m_v;
  stMfdCoupon& m_coupon;
  IMfdFanOut& m_fan;
  const bool m_bGen3;
  const int m_iTemplate;

  int32_t m_iStartDay = 0, m_iStartSeconds = 0;
  int64_t m_llTotal = 0;
  bool m_bHeaderEmitted = false;
  bool m_bSubtotalShown = false;
  int m_iPaymentsSeen = 0;
  int64_t m_llPaymentSum = 0;
  char m_cOrderMark = 0;
  char m_cDiscountMark = 'V', m_cSurchargeMark = 'V';
  int64_t m_llDiscountPercent = 0, m_llSurchargePercent = 0;
  int64_t m_llCancelledSurcharges = 0;
  bool m_bCancelled = false;
  bool m_bConsumerAfterHeader = false;
  int64_t m_llReportAt = 0;  // file offset just after the template a failure is reported at
  char m_aszLines[kTextLines][kTextLineSlot] = {};
  int m_iLines = 0;
};

int CMfdParserCore::iParseComprovanteNaoFiscal(CMfdCursor& cursor, int iTemplate) {
  CMfdVoucherReader reader(*this, cursor, iTemplate);
  return reader.iRead();
}

CMfdVoucherReader::eBody CMfdVoucherReader::Classify(int iTemplate) const {
  using B = eBody;
  static constexpr stBodyRange kDefault[] = {
      {1150, 1150, B::kEnd},          {1170, 1170, B::kEnd},       {1857, 1857, B::kConsumer},
      {1883, 1883, B::kOperator},     {1867, 1872, B::kItem},      {1730, 1735, B::kAdjustment},
      {1858, 1858, B::kSubCode},      {1859, 1860, B::kCancelByNumber}, {1736, 1855, B::kPayment},
      {1992, 2144, B::kTextLine},     {1902, 1904, B::kEvent},
  };
  static constexpr stBodyRange kGen3[] = {
      {1150, 1150, B::kEnd},          {1857, 1857, B::kConsumer},  {1883, 1883, B::kOperator},
      {1867, 1872, B::kItem},         {1730, 1735, B::kAdjustment}, {1858, 1858, B::kSubCode},
      {1859, 1860, B::kCancelByNumber}, {1736, 1855, B::kPayment}, {1993, 2144, B::kTextLine},
      {1902, 1904, B::kEvent},
  };
  const stBodyRange* pFirst = m_bGen3 ? std::begin(kGen3) : std::begin(kDefault);
  const stBodyRange* pEnd = m_bGen3 ? std::end(kGen3) : std::end(kDefault);
  for (const stBodyRange* p = pFirst; p != pEnd; ++p) {
    if (iTemplate >= p->iFirst && iTemplate <= p->iLast) return p->eAction;
  }
  return B::kUnknown;
}

int CMfdVoucherReader::iRead() {
  const int64_t llStart = m_cursor.FileOffset(m_cursor.Cursor()) - 2;
  const int iResult = iReadVoucher();
  if (iResult != 0 && m_p.m_pFile != nullptr) {
    // A voucher cut by the end of the data is reported at its own template, inside the dump.
    const int64_t llSize = m_p.m_pFile->Size();
    if (llSize >= 0 && m_cursor.FileOffset(m_cursor.Cursor()) - 2 >= llSize) {
      m_cursor.SetCursor(llStart - m_cursor.WindowBase() + 2);
    }
  }
  return iResult;
}

int CMfdVoucherReader::iReadVoucher() {
  Start();
  ReadHead();
  int iTemplate = m_cursor.iNextTemplate();
  // Generation 3 shows the header before the body in the table layout, and for a voucher that
  // ends at once.
  if (m_bGen3 && (m_p.m_bTableLayout || iTemplate == kTemplateEnd)) EmitHeaderIfDue();
  for (;;) {
    m_llReportAt = m_cursor.FileOffset(m_cursor.Cursor());
    const eBody eAction = Classify(iTemplate);
    if (eAction == eBody::kEnd) return iEnd(iTemplate);
    if (iTemplate != kTemplateConsumer) EmitHeaderIfDue();
    int iResult = 0;
    switch (eAction) {
      case eBody::kConsumer:
        ReadConsumer();
        break;
      case eBody::kOperator:
        ReadOperator();
        break;
      case eBody::kItem:
        iResult = iRegisterItem(iTemplate);
        break;
      case eBody::kAdjustment:
        iResult = iAdjust(iTemplate);
        break;
      case eBody::kSubCode:
        iResult = iSubCode();
        if (iResult == 0 && m_bCancelled) return iEnd(m_cursor.iNextTemplate());
        break;
      case eBody::kCancelByNumber:
        iResult = iCancelByNumber(iTemplate);
        break;
      case eBody::kPayment:
        Payment(iTemplate);
        break;
      case eBody::kTextLine:
        ReadTextLine();
        break;
      case eBody::kEvent:
        m_p.ParseEvent(iTemplate, m_cursor, kVoucherBit);
        break;
      case eBody::kEnd:
      case eBody::kUnknown:
        return 1;
    }
    if (iResult != 0) {
      // The report names the template whose fields could not be taken.
      m_cursor.SetCursor(m_llReportAt - m_cursor.WindowBase());
      return 1;
    }
    iTemplate = m_cursor.iNextTemplate();
  }
}

void CMfdVoucherReader::Start() {
  m_fan.CtpFlushVoucher();
  m_fan.CtpFlushVoucherItems();
  m_fan.CtpFlushPayments();
  m_v.Clear();
  std::fill(std::begin(m_p.m_aVoucherSlots), std::end(m_p.m_aVoucherSlots), stVoucherSlot{});
  // The payment lists are the last document's: from here on, this voucher's.
  std::fill(std::begin(m_coupon.aPayments), std::end(m_coupon.aPayments), stMfdCouponPayment{});
  std::fill(std::begin(m_coupon.aLinked), std::end(m_coupon.aLinked), stMfdCouponPayment{});
  m_coupon.iPayments = m_coupon.iLinked = 0;
  std::memset(m_p.m_document.aszConsumer, 0, sizeof m_p.m_document.aszConsumer);
  m_p.m_document.llVoucherTotal = 0;
}

void CMfdVoucherReader::ReadHead() {
  const uint8_t bFlags = m_cursor.bReadByte();
  if (m_bGen3) {
    m_iStartDay = static_cast<int32_t>(m_cursor.dwReadLe(2));
    m_iStartSeconds = static_cast<int32_t>(m_cursor.dwReadLe(4));
    return;
  }
  m_iStartDay = m_iTemplate == kTemplateDated ? static_cast<int32_t>(m_cursor.dwReadLe(2))
                                              : m_p.m_iMovementDate + ((bFlags >> 5) & 3);
  m_iStartSeconds = static_cast<int32_t>(m_cursor.dwReadLe(2)) + ((bFlags & 0x80) ? kAfternoon : 0);
}

void CMfdVoucherReader::EmitHeaderIfDue() {
  if (m_bHeaderEmitted) return;
  m_p.EmitDocumentHeader(kVoucherKind, m_iStartDay, m_iStartSeconds, "", m_bGen3 ? m_p.m_setup.iConfigured : 0);
  m_bHeaderEmitted = true;
  m_coupon.last = stMfdLastDocument{kVoucherKind, iCoo(), iGnf(), 0, 0, 0};
}

void CMfdVoucherReader::ReadConsumer() {
  stMfdDocumentState& doc = m_p.m_document;
  std::memset(doc.aszConsumer, 0, sizeof doc.aszConsumer);
  for (auto& szLine : doc.aszConsumer) m_cursor.nReadText(szLine, sizeof szLine);
  if (m_bHeaderEmitted) m_bConsumerAfterHeader = true;
  if (m_bGen3) doc.bConsumerInHeader = m_cursor.bReadByte();
}

void CMfdVoucherReader::ReadOperator() {
  char szText[kMfdOperatorMax + 1];
  m_cursor.nReadText(szText, sizeof szText);
  SetSlot(m_p.m_company.szOperator, std::string_view(szText));
}

stMfdNonFiscalTotaliser* CMfdVoucherReader::pTotaliser(int32_t iIndex) const {
  if (iIndex < 0 || iIndex >= kMfdNonFiscalTotalisers) return nullptr;
  return &m_p.m_names.aNonFiscal[iIndex];
}

void CMfdVoucherReader::MoveTotaliser(int32_t iIndex, __int128 llDelta) const {
  if (stMfdNonFiscalTotaliser* pTotal = pTotaliser(iIndex)) m_p.Add(pTotal->llAmount, llDelta);
}

void CMfdVoucherReader::AddDay(eMfdDayTotal eTotal, __int128 llValue) const {
  m_p.SetDayTotal(eTotal, m_p.llSaturated(m_p.llDayTotal(eTotal) + llValue));
}

// ---- Items ----

int CMfdVoucherReader::iRegisterItem(int iTemplate) {
  const int iTotaliserNumber = m_cursor.bReadByte();
  int iBytes = 1;
  iIndexFrom1867(iTemplate, iBytes);
  const int64_t a = static_cast<int64_t>(m_cursor.qwReadLe64(iBytes));
  const int n = m_v.iNextItem;
  if (n > kMfdVoucherLastItem) return 1;  // the voucher has no slot for it
  const int32_t t = iTotaliserNumber >= 1 && iTotaliserNumber <= kMfdNonFiscalTotalisers ? iTotaliserNumber - 1
                                                                                          : kMfdNoTotaliser;
  stVoucherSlot& slot = m_p.m_aVoucherSlots[n];
  slot = stVoucherSlot{};
  slot.iTotaliser = t;
  slot.llNet = a;
  const char* szName = "";
  int32_t iUses = 0;
  if (stMfdNonFiscalTotaliser* pTotal = pTotaliser(t)) {
    m_p.Add(pTotal->llAmount, a);
    CMfdParserCore::StepCounter(pTotal->iCount, kUseLimit);
    szName = pTotal->szName;
    iUses = pTotal->iCount;
  }
  const int32_t iDay = m_p.m_iMovementDate;
  m_fan.MirrorNonFiscalItem(iDay, iNumber(), kVoucherBit, n, szName, iUses, a);
  m_fan.XmlNonFiscalItem(iDay, iNumber(), kVoucherBit, n, szName, iUses, a);
  ++m_v.iNextItem;
  m_p.Add(m_llTotal, a);

  const stMfdIdentification& ident = m_p.m_ident;
  stCtpVoucherItemRecord r{};
  SetSlot(r.szSerial, SlotView(ident.szSerial));
  r.bLetter = ident.bAdditionalMf;
  SetSlot(r.szModel, SlotView(ident.szModel));
  char szText[16];
  std::snprintf(szText, sizeof szText, "%06d", iCoo());
  SetSlot(r.szFirstCounter, std::string_view(szText));
  std::snprintf(szText, sizeof szText, "%06d", iGnf());
  SetSlot(r.szSecondCounter, std::string_view(szText));
  std::snprintf(szText, sizeof szText, "%d", n);
  SetSlot(r.szItemNumber, std::string_view(szText));
  SetSlot(r.szTotaliser, std::string_view(szName, strnlen(szName, kMfdNameSlot)));
  r.llValue = a;
  r.llNetValue = a;
  r.cCancel = 'N';
  m_fan.CtpStageVoucherItem(iDay, iCrz(), r);
  return 0;
}

// ---- Discounts and surcharges ----

int CMfdVoucherReader::iAdjust(int iTemplate) {
  const uint8_t bFlags = m_cursor.bReadByte();
  int iBytes = 1;
  iIndexFrom1730(iTemplate, iBytes);
  const int64_t v = static_cast<int64_t>(m_cursor.qwReadLe64(iBytes));
  const bool bSurcharge = (bFlags & kFlagSurcharge) != 0;
  const bool bPercent = (bFlags & kFlagPercent) != 0;
  if (bFlags & kFlagSubtotal) {
    AdjustSubtotal(bSurcharge, bPercent, v);
    return 0;
  }
  int n = m_v.iNextItem - 1;
  if (m_bGen3 && iReadItemReference(kItemRefFirst, kItemRefLast, n) != 0) return 1;
  if (!bRegistered(n)) return 1;
  AdjustItem(n, bSurcharge, bPercent, v);
  return 0;
}

void CMfdVoucherReader::AdjustSubtotal(bool bSurcharge, bool bPercent, int64_t v) {
  const int32_t iDay = m_p.m_iMovementDate;
  if (!m_bSubtotalShown) {
    m_fan.MirrorSubtotal(iDay, iNumber(), kVoucherBit, kNonFiscal, m_llTotal);
    m_fan.XmlSubtotal(iCoo(), iDay, iNumber(), kVoucherBit, kNonFiscal, m_llTotal);
    m_bSubtotalShown = true;
  }
  const int64_t p = bPercent ? v : 0;
  const int64_t a = bPercent ? m_p.llSaturated(static_cast<__int128>(m_llTotal) * v / kPercentScale) : v;
  const int32_t iPercent = static_cast<int32_t>(std::clamp<int64_t>(p, INT32_MIN, INT32_MAX));
  using D = eMfdDayTotal;
  if (bSurcharge) {
    m_fan.MirrorSubtotalSurcharge(iDay, iNumber(), kVoucherBit, kNonFiscal, iPercent, a);
    m_fan.XmlSubtotalSurcharge(iCoo(), iDay, iNumber(), kVoucherBit, kNonFiscal, iPercent, a);
    if (m_cOrderMark == 0) m_cOrderMark = 'A';
    m_v.llSubtotalSurcharge = a;
    AddDay(D::kNonFiscalSurcharge, a);
    m_p.ApportionVoucherTotals(a, m_llTotal, kMfdApportionSurcharge, p);
    m_p.Add(m_llTotal, a);
    m_cSurchargeMark = bPercent ? 'P' : 'V';
    if (bPercent) m_llSurchargePercent = p;
  } else {
    m_fan.MirrorSubtotalDiscount(iDay, iNumber(), kVoucherBit, kNonFiscal, 0, iPercent, a);
    m_fan.XmlSubtotalDiscount(iCoo(), iDay, iNumber(), kVoucherBit, kNonFiscal, 0, iPercent, a);
    if (m_cOrderMark == 0) m_cOrderMark = 'D';
    m_v.llSubtotalDiscount = a;
    AddDay(D::kNonFiscalDiscount, a);
    m_p.ApportionVoucherTotals(a, m_llTotal, kMfdApportionDiscount, p);
    m_p.Add(m_llTotal, -static_cast<__int128>(a));
    m_cDiscountMark = bPercent ? 'P' : 'V';
    if (bPercent) m_llDiscountPercent = p;
  }
}

void CMfdVoucherReader::AdjustItem(int n, bool bSurcharge, bool bPercent, int64_t v) {
  stVoucherSlot& slot = m_p.m_aVoucherSlots[n];
  const int64_t a = bPercent ? m_p.llSaturated(static_cast<__int128>(slot.llNet) * v / kPercentScale) : v;
  const int32_t iPercent = bPercent ? static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)) : 0;
  const int32_t iDay = m_p.m_iMovementDate;
  using D = eMfdDayTotal;
  if (bSurcharge) {
    m_fan.MirrorNonFiscalItemSurcharge(iDay, iNumber(), kVoucherBit, n, iPercent, a);
    m_fan.XmlNonFiscalItemSurcharge(iDay, iNumber(), kVoucherBit, n, iPercent, a);
    slot.llItemSurcharge = a;
    m_p.Add(slot.llNet, a);
    m_p.Add(m_llTotal, a);
    AddDay(D::kNonFiscalSurcharge, a);
    MoveTotaliser(slot.iTotaliser, a);
    m_fan.CtpVoucherItemSurcharge(iDay, iCrz(), a, n);
  } else {
    m_fan.MirrorNonFiscalItemDiscount(iDay, iNumber(), kVoucherBit, n, iPercent, a);
    m_fan.XmlNonFiscalItemDiscount(iDay, iNumber(), kVoucherBit, n, iPercent, a);
    slot.llItemDiscount = a;
    m_p.Add(slot.llNet, -static_cast<__int128>(a));
    m_p.Add(m_llTotal, -static_cast<__int128>(a));
    AddDay(D::kNonFiscalDiscount, a);
    MoveTotaliser(slot.iTotaliser, -static_cast<__int128>(a));
    m_fan.CtpVoucherItemDiscount(iDay, iCrz(), a, n);
  }
}

// ---- Cancellations ----

int CMfdVoucherReader::iReadItemReference(int iFirst, int iLast, int& n) {
  const int iTemplate = m_cursor.iNextTemplate();
  m_llReportAt = m_cursor.FileOffset(m_cursor.Cursor());
  if (iTemplate < iFirst || iTemplate > iLast) return 1;
  const int iIndex = iTemplate - iFirst;
  n = m_cursor.bReadByte();
  if (iIndex >= kRefShortTemplates) {
    const uint8_t bHigh = m_cursor.bReadByte();
    n += ((bHigh & 1) ? 256 : 0) + ((bHigh & 2) ? 512 : 0) + ((bHigh & 4) ? 1024 : 0);
  }
  m_cursor.Skip(1 + iIndex % kRefShortTemplates + 1);  // the tax code and an amount, not used
  return bRegistered(n) ? 0 : 1;
}

int CMfdVoucherReader::iSubCode() {
  const int iSubCode = m_cursor.bReadByte();
  switch (iSubCode) {
    case 0:
    case 1:
    case 4: {
      int n = m_v.iNextItem - 1;
      if (m_bGen3 && iReadItemReference(kCancelRefFirst, kCancelRefLast, n) != 0) return 1;
      if (!bRegistered(n)) return 1;
      if (iSubCode == 4) {
        const bool bLast = n == m_v.iNextItem - 1;
        CancelItem(n, m_bGen3 && !bLast, m_bGen3);
        return 0;
      }
      if (m_bGen3) {
        // The adjustment-cancel template that must follow, read without effect.
        const int iNext = m_cursor.iNextTemplate();
        m_llReportAt = m_cursor.FileOffset(m_cursor.Cursor());
        if (iNext < kAdjustCancelFirst || iNext > kAdjustCancelLast) return 1;
        m_cursor.Skip(1 + (iNext - (kAdjustCancelFirst - 1)) + 1);
      }
      if (iSubCode == 0) {
        CancelItemDiscount(n);
      } else {
        CancelItemSurcharge(n);
      }
      return 0;
    }
    case 2:
      CancelSubtotalDiscount();
      return 0;
    case 3:
      CancelSubtotalSurcharge();
      return 0;
    case 8:
      CancelVoucher();
      return 0;
    default:
      return 0;  // a sub-code the voucher does not use
  }
}

void CMfdVoucherReader::CancelItemDiscount(int n) {
  stVoucherSlot& slot = m_p.m_aVoucherSlots[n];
  const int64_t d = slot.llItemDiscount;
  const int32_t iDay = m_p.m_iMovementDate;
  m_fan.MirrorNonFiscalItemDiscountCancel(iDay, iNumber(), kVoucherBit, n, d);
  m_fan.XmlNonFiscalItemDiscountCancel(iDay, iNumber(), kVoucherBit, n, d);
  AddDay(eMfdDayTotal::kNonFiscalDiscount, -static_cast<__int128>(d));
  m_p.Add(m_llTotal, d);
  MoveTotaliser(slot.iTotaliser, d);
  m_p.Add(slot.llNet, d);
  slot.llItemDiscount = 0;
  m_fan.CtpVoucherItemDiscount(iDay, iCrz(), 0, n);
}

void CMfdVoucherReader::CancelItemSurcharge(int n) {
  stVoucherSlot& slot = m_p.m_aVoucherSlots[n];
  const int64_t s = slot.llItemSurcharge;
  const int32_t iDay = m_p.m_iMovementDate;
  m_fan.MirrorNonFiscalItemSurchargeCancel(iDay, iNumber(), kVoucherBit, n, s);
  m_fan.XmlNonFiscalItemSurchargeCancel(iDay, iNumber(), kVoucherBit, n, s);
  m_p.Add(m_llTotal, -static_cast<__int128>(s));
  AddDay(eMfdDayTotal::kNonFiscalSurcharge, -static_cast<__int128>(s));
  AddDay(eMfdDayTotal::kNonFiscalCancel, s);
  MoveTotaliser(slot.iTotaliser, -static_cast<__int128>(s));
  m_p.Add(slot.llNet, -static_cast<__int128>(s));
  slot.llItemSurcharge = 0;
  m_fan.CtpVoucherItemSurcharge(iDay, iCrz(), 0, n);
}

void CMfdVoucherReader::CancelSubtotalDiscount() {
  const int64_t d = m_v.llSubtotalDiscount;
  const int32_t iDay = m_p.m_iMovementDate;
  m_fan.MirrorSubtotalDiscountCancel(iDay, iNumber(), kVoucherBit, kNonFiscal, d);
  m_fan.XmlSubtotalDiscountCancel(iCoo(), iDay, iNumber(), kVoucherBit, kNonFiscal, d);
  if (m_cOrderMark == 'D') m_cOrderMark = m_v.llSubtotalSurcharge != 0 ? 'A' : 0;
  m_p.Add(m_llTotal, d);
  AddDay(eMfdDayTotal::kNonFiscalDiscount, -static_cast<__int128>(d));
  m_v.llSubtotalDiscount = 0;
  m_llDiscountPercent = 0;
  for (int i = 1; i < kMfdVoucherSharedSlots; ++i) {
    stVoucherSlot& slot = m_p.m_aVoucherSlots[i];
    m_p.Add(slot.llNet, slot.llSubtotalDiscountShare);
    MoveTotaliser(slot.iTotaliser, slot.llSubtotalDiscountShare);
    slot.llSubtotalDiscountShare = 0;
  }
}

void CMfdVoucherReader::CancelSubtotalSurcharge() {
  const int64_t s = m_v.llSubtotalSurcharge;
  const int32_t iDay = m_p.m_iMovementDate;
  m_fan.MirrorSubtotalSurchargeCancel(iDay, iNumber(), kVoucherBit, kNonFiscal, s);
  m_fan.XmlSubtotalSurchargeCancel(iCoo(), iDay, iNumber(), kVoucherBit, kNonFiscal, s);
  if (m_cOrderMark == 'A') m_cOrderMark = m_v.llSubtotalDiscount != 0 ? 'D' : 0;
  m_p.Add(m_llTotal, -static_cast<__int128>(s));
  AddDay(eMfdDayTotal::kNonFiscalSurcharge, -static_cast<__int128>(s));
  AddDay(eMfdDayTotal::kNonFiscalCancel, s);
  m_p.Add(m_llCancelledSurcharges, s);
  m_v.llSubtotalSurcharge = 0;
  m_llSurchargePercent = 0;
  for (int i = 1; i < kMfdVoucherSharedSlots; ++i) {
    stVoucherSlot& slot = m_p.m_aVoucherSlots[i];
    m_p.Add(slot.llNet, -static_cast<__int128>(slot.llSubtotalSurchargeShare));
    MoveTotaliser(slot.iTotaliser, -static_cast<__int128>(slot.llSubtotalSurchargeShare));
    slot.llSubtotalSurchargeShare = 0;
  }
}

void CMfdVoucherReader::CancelItem(int n, bool bNamed, bool bWithDiscount) {
  stVoucherSlot& slot = m_p.m_aVoucherSlots[n];
  const int64_t llNet = slot.llNet, d = slot.llItemDiscount, s = slot.llItemSurcharge;
  const int32_t iDay = m_p.m_iMovementDate;
  if (d != 0) {
    m_fan.MirrorNonFiscalItemDiscountCancel(iDay, iNumber(), kVoucherBit, n, d);
    m_fan.XmlNonFiscalItemDiscountCancel(iDay, iNumber(), kVoucherBit, n, d);
  }
  const stMfdNonFiscalTotaliser* pTotal = pTotaliser(slot.iTotaliser);
  const char* szName = bNamed && pTotal != nullptr ? pTotal->szName : "";
  const int64_t llShown = bWithDiscount ? m_p.llSaturated(static_cast<__int128>(llNet) + d) : llNet;
  m_fan.MirrorNonFiscalItemCancel(iDay, iNumber(), kVoucherBit, n, szName, llShown);
  m_fan.XmlNonFiscalItemCancel(iDay, iNumber(), kVoucherBit, n, szName, llShown);
  // The item and its own adjustments leave the day; its slot keeps nothing that a later
  // cancellation of the whole voucher could take back again.
  AddDay(eMfdDayTotal::kNonFiscalCancel, static_cast<__int128>(llNet) + d);
  AddDay(eMfdDayTotal::kNonFiscalDiscount, -static_cast<__int128>(d));
  AddDay(eMfdDayTotal::kNonFiscalSurcharge, -static_cast<__int128>(s));
  m_p.Add(m_llTotal, -static_cast<__int128>(llNet));
  MoveTotaliser(slot.iTotaliser, -static_cast<__int128>(llNet));
  slot.llNet = slot.llItemDiscount = slot.llItemSurcharge = 0;
  m_fan.CtpCancelVoucherItem(n);
}

int CMfdVoucherReader::iCancelByNumber(int iTemplate) {
  int n = m_cursor.bReadByte();
  if (iTemplate == 1860) n += 255;
  if (!bRegistered(n)) return 1;
  CancelItem(n, true, false);
  return 0;
}

void CMfdVoucherReader::CancelVoucher() {
  for (int n = 1; n < m_v.iNextItem; ++n) {
    MoveTotaliser(m_p.m_aVoucherSlots[n].iTotaliser, -static_cast<__int128>(m_p.m_aVoucherSlots[n].llNet));
  }
  m_bCancelled = true;
  m_fan.CtpCancelAllVoucherItems();
  m_fan.CtpCancelPayments();
}

// ---- Payments and text lines ----

void CMfdVoucherReader::Payment(int iTemplate) {
  const int iMeansNumber = m_cursor.bReadByte();
  int iBytes = 1;
  iIndexFrom1736(iTemplate, iBytes);
  const int64_t a = static_cast<int64_t>(m_cursor.qwReadLe64(iBytes));
  const int32_t iMeans = iMeansNumber - 1;
  const bool bKnown = iMeans >= 0 && iMeans < kMfdPaymentMeans;
  stMfdPaymentMeans* pMeans = bKnown ? &m_p.m_names.aPayment[iMeans] : nullptr;
  const char* szName = pMeans != nullptr ? pMeans->szName : "";
  const int32_t iDay = m_p.m_iMovementDate;
  ++m_iPaymentsSeen;
  if (m_iPaymentsSeen == 1) {
    m_fan.MirrorTotal(iDay, iNumber(), kVoucherBit, kNonFiscal, m_llTotal);
    m_fan.XmlTotal(iCoo(), iDay, iNumber(), kVoucherBit, kNonFiscal, m_llTotal);
  }
  m_p.Add(m_llPaymentSum, a);
  char szText1[kPaymentTextMax + 1], szText2[kPaymentTextMax + 1];
  CutCopy(szText1, m_aszLines[0], kPaymentTextMax);
  CutCopy(szText2, m_aszLines[1], kPaymentTextMax);
  m_fan.MirrorPayment(iDay, iNumber(), kVoucherBit, kNonFiscal, szName, szText1, szText2, a);
  m_fan.XmlPayment(iCoo(), iDay, iNumber(), kVoucherBit, kNonFiscal, szName, szText1, szText2, a);
  if (m_coupon.iPayments < kListedPayments) {
    const stMfdIdentification& ident = m_p.m_ident;
    stCtpPaymentRecord r{};
    SetSlot(r.szSerial, SlotView(ident.szSerial));
    r.bLetter = ident.bAdditionalMf;
    SetSlot(r.szModel, SlotView(ident.szModel));
    r.iCoo = iCoo();
    r.iCcf = 0;
    r.iGnf = iGnf();
    SetSlot(r.szMeans, std::string_view(szName, strnlen(szName, kMfdNameSlot)));
    r.llValue = a;
    r.cReversal = 'N';
    m_fan.CtpStagePayment(iDay, iCrz(), r);
    // A means number outside 1 to 20 names no means: listed as -1, booked on none.
    const stMfdCouponPayment entry{pMeans != nullptr ? iMeans : -1, a};
    m_coupon.aPayments[m_coupon.iPayments] = entry;
    if (pMeans != nullptr) {
      m_p.Add(pMeans->llAmount, a);
      if (pMeans->bLinked != 0 && m_coupon.iLinked < kMfdCouponLinkedPayments) m_coupon.aLinked[m_coupon.iLinked++] = entry;
    }
    ++m_coupon.iPayments;
  }
  std::memset(m_aszLines, 0, sizeof m_aszLines);
  m_iLines = 0;
}

void CMfdVoucherReader::ReadTextLine() {
  char szLine[kTextLineSlot] = {};
  m_cursor.nReadText(szLine, sizeof szLine);
  if (m_bGen3) m_p.ExpandTextReferences(szLine, sizeof szLine);
  // Past the sixteenth line the text is read and dropped.
  if (m_iLines >= kTextLines) return;
  std::memcpy(m_aszLines[m_iLines], szLine, sizeof szLine);
  ++m_iLines;
}

// ---- The end ----

void CMfdVoucherReader::SendClosingAmounts() {
  const int32_t iDay = m_p.m_iMovementDate;
  auto sendTotal = [&] {
    m_fan.MirrorTotal(iDay, iNumber(), kVoucherBit, kNonFiscal, m_llTotal);
    m_fan.XmlTotal(iCoo(), iDay, iNumber(), kVoucherBit, kNonFiscal, m_llTotal);
  };
  if (!m_bCancelled && m_iPaymentsSeen == 0) {
    sendTotal();
    return;
  }
  if (m_bCancelled && m_bGen3 && m_iPaymentsSeen < 2) sendTotal();
  if (m_iPaymentsSeen > 1) {
    m_fan.MirrorSum(iDay, iNumber(), kVoucherBit, kNonFiscal, m_llPaymentSum);
    m_fan.XmlSum(iDay, iNumber(), kVoucherBit, kNonFiscal, m_llPaymentSum);
  }
  if (m_llPaymentSum > m_llTotal) {
    const int64_t llChange = m_p.llSaturated(static_cast<__int128>(m_llPaymentSum) - m_llTotal);
    m_fan.MirrorChange(iDay, iNumber(), kVoucherBit, kNonFiscal, llChange);
    m_fan.XmlChange(iCoo(), iDay, iNumber(), kVoucherBit, kNonFiscal, llChange);
  }
}

int CMfdVoucherReader::iEnd(int iEndTemplate) {
  using D = eMfdDayTotal;
  const int32_t iDay = m_p.m_iMovementDate;
  // 1 and 2. The closing amounts; what the voucher counts as change.
  SendClosingAmounts();
  const int32_t iFirstTotaliser = m_p.m_aVoucherSlots[1].iTotaliser;
  if (iFirstTotaliser != 0 && iFirstTotaliser != 1) {
    m_v.llChange = m_p.llSaturated(static_cast<__int128>(m_llPaymentSum) - m_llTotal);
    AddDay(D::kChange, m_v.llChange);
  }
  m_v.llTotal = m_llTotal;
  // 3. The adjustments of every registered item.
  m_v.llDocumentDiscounts = m_v.llDocumentSurcharges = 0;
  for (int n = 1; n < m_v.iNextItem; ++n) {
    const stVoucherSlot& slot = m_p.m_aVoucherSlots[n];
    m_p.Add(m_v.llDocumentDiscounts, static_cast<__int128>(slot.llItemDiscount) + slot.llSubtotalDiscountShare);
    m_p.Add(m_v.llDocumentSurcharges, static_cast<__int128>(slot.llItemSurcharge) + slot.llSubtotalSurchargeShare);
  }
  // 4. The end stamp.
  int32_t iEndDay = 0, iEndSeconds = 0;
  uint8_t bFlags = m_cursor.bReadByte();
  if (m_bGen3) {
    iEndDay = static_cast<int32_t>(m_cursor.dwReadLe(2));
    iEndSeconds = static_cast<int32_t>(m_cursor.dwReadLe(4));
  } else {
    NormalizeEndFlags(bFlags);
    iEndDay = iEndTemplate == kTemplateEndDated ? static_cast<int32_t>(m_cursor.dwReadLe(2))
                                                : m_p.m_iMovementDate + ((bFlags >> 5) & 3);
    iEndSeconds = static_cast<int32_t>(m_cursor.dwReadLe(2)) + ((bFlags & 0x80) ? kAfternoon : 0);
  }
  // 5. E16 and R06.
  const stMfdIdentification& ident = m_p.m_ident;
  stCtpOtherDocRecord other{};
  SetSlot(other.szSerial, SlotView(ident.szSerial));
  other.bLetter = ident.bAdditionalMf;
  SetSlot(other.szModel, SlotView(ident.szModel));
  other.iCoo = iCoo();
  other.iGnf = iGnf();
  SetSlot(other.szDenomination, "CN");
  char szText[kMfdDateTextSize];
  FormatDateCompact(iEndDay, szText);
  SetSlot(other.szDate, std::string_view(szText));
  FormatTimeCompact(iEndSeconds, szText);
  SetSlot(other.szTime, std::string_view(szText));
  m_fan.CtpOtherDocument(iDay, iCrz(), other);
  m_fan.PafOtherDocument(iDay, iCrz(), other);
  // 6. The promotional lines; lines past the tenth are never sent.
  if (m_iLines > 0) {
    const auto& l = m_aszLines;
    MfdPromoLines lines = {l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]};
    static_assert(kPromoLines == std::size(lines));
    m_fan.MirrorPromoMessage(iDay, iNumber(), kVoucherBit, lines);
    m_fan.XmlPromoMessage(iCoo(), iDay, iNumber(), kVoucherBit, lines);
    char szLine9[kExtraLineMax + 1], szLine10[kExtraLineMax + 1];
    CutCopy(szLine9, l[8], kExtraLineMax);
    CutCopy(szLine10, l[9], kExtraLineMax);
    m_fan.MirrorPromoMessageExtra(iDay, iNumber(), kVoucherBit, szLine9, szLine10);
    m_fan.XmlPromoMessageExtra(iDay, iNumber(), kVoucherBit, szLine9, szLine10);
  }
  // 7. A cancelled voucher is taken back out of the day.
  if (m_bCancelled) {
    int32_t iCancelled = m_p.iCounter(eMfdCounter::kNcn);
    CMfdParserCore::StepCounter(iCancelled, kCounterLimit);
    m_p.SetCounter(eMfdCounter::kNcn, iCancelled);
    for (int n = 1; n < m_v.iNextItem; ++n) {
      const stVoucherSlot& slot = m_p.m_aVoucherSlots[n];
      AddDay(D::kNonFiscalDiscount, -(static_cast<__int128>(slot.llItemDiscount) + slot.llSubtotalDiscountShare));
      AddDay(D::kNonFiscalSurcharge,
             -(static_cast<__int128>(slot.llItemSurcharge) + slot.llSubtotalSurchargeShare));
      AddDay(D::kNonFiscalCancel, static_cast<__int128>(slot.llNet) + slot.llItemDiscount);
    }
    // Every payment the voucher listed is taken back.
    for (int i = 0; i < m_coupon.iPayments; ++i) {
      const stMfdCouponPayment& pay = m_coupon.aPayments[i];
      if (pay.iMeans >= 0 && pay.iMeans < kMfdPaymentMeans) {
        m_p.Add(m_p.m_names.aPayment[pay.iMeans].llAmount, -static_cast<__int128>(pay.llAmount));
      }
    }
    AddDay(D::kChange, -static_cast<__int128>(m_v.llChange));
    m_fan.MirrorVoucherCancelled(iDay, iNumber(), kVoucherBit);
    m_fan.XmlVoucherCancelled(iDay, iNumber(), kVoucherBit);
  }
  // 8. The footer; generation 3's code carries the voucher's total.
  m_p.m_document.llVoucherTotal = m_llTotal;
  m_p.EmitDocumentTrailer(kVoucherKind, m_iStartDay, m_iStartSeconds, iEndDay, iEndSeconds,
                          m_bConsumerAfterHeader ? 1 : 0);
  // 9 and 10. E19, staged until the next voucher (the table layout keeps none).
  if (!(m_bGen3 && m_p.m_bTableLayout)) {
    StageVoucher();
    if (m_bCancelled) m_fan.CtpMarkVoucherCancelled();
  }
  m_coupon.last.llTotal = m_v.llTotal;
  m_coupon.last.llSubtotalDiscount = m_v.llSubtotalDiscount;
  m_coupon.last.llChange = m_v.llChange;
  return 0;
}

void CMfdVoucherReader::StageVoucher() {
  const stMfdIdentification& ident = m_p.m_ident;
  const stMfdDocumentState& doc = m_p.m_document;
  stCtpCouponRecord r{};
  SetSlot(r.szSerial, SlotView(ident.szSerial));
  r.bLetter = ident.bAdditionalMf;
  SetSlot(r.szModel, SlotView(ident.szModel));
  r.iGnf() = iGnf();
  r.iCoo = iCoo();
  char szDate[kMfdDateTextSize];
  FormatDateCompact(m_iStartDay, szDate);
  SetSlot(r.szDate, std::string_view(szDate));
  r.llSubtotal = m_p.llSaturated(static_cast<__int128>(m_llTotal) + m_v.llSubtotalDiscount - m_v.llSubtotalSurcharge);
  r.llDiscount = m_cDiscountMark == 'P' ? m_llDiscountPercent : m_v.llSubtotalDiscount;
  r.cDiscountKind = m_cDiscountMark;
  r.llSurcharge = m_cSurchargeMark == 'P' ? m_llSurchargePercent : m_v.llSubtotalSurcharge;
  r.cSurchargeKind = m_cSurchargeMark;
  r.llNetTotal = m_llTotal;
  r.cCancel = 'N';
  r.llCancelledSurcharge = m_llCancelledSurcharges;
  r.cOrder = m_cOrderMark;
  SetSlot(r.szBuyerName, SlotView(doc.aszConsumer[1]));
  SetSlot(r.szBuyerDocument, SlotView(doc.aszConsumer[0]));
  m_fan.CtpStageVoucher(m_p.m_iMovementDate, iCrz(), r);
}

}  // namespace norvane
