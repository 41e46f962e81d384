// A generation 4 Comprovante Não-Fiscal (template 2, or the voucher a day opening introduces):
// its items on the non-fiscal totalizers, their discounts and surcharges and those of the
// subtotal, their cancellations, the payments it books on the shared payment block, and its end
// with the records it stages for the Ato COTEPE and PAF-ECF files.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "mfd/mfd4_parser.h"
#include "mfd/mfd_apportionment.h"
#include "mfd/mfd_formats.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int kVoucherKind = 2;
constexpr int32_t kVoucherBit = 64;
constexpr int32_t kNonFiscal = 0;
constexpr int kTemplateEnd = 1150;
constexpr int kTemplateEndInDayOpening = 1156;
constexpr int kTemplateCustomer = 1857;
constexpr int kTemplateOperator = 1883;
constexpr int kTemplateItemFirst = 1867;
constexpr int kTemplateItemLast = 1872;
constexpr int kTemplatePaymentFirst = 1736;
constexpr int kTemplatePaymentLast = 1855;
constexpr int kTemplateFreeTextFirst = 1993;
constexpr int kTemplateFreeTextLast = 2144;
constexpr int kTemplateItemRefFirst = 1906;  // 1906-1911 one byte, 1912-1917 two
constexpr int kTemplateItemRefWide = 1912;
constexpr int kTemplateItemRefLast = 1917;
constexpr int kTemplateCancelRefFirst = 1925;  // 1925-1930 one byte, 1931-1936 two
constexpr int kTemplateCancelRefWide = 1931;
constexpr int kTemplateCancelRefLast = 1936;
constexpr int kAmountWidths = 6;
constexpr int kDocumentValueBytes = 32;
constexpr int kDayOpeningTrailerSkip = 14;
constexpr int32_t kCountLimit = 9999;
constexpr int32_t kCounterLimit = 999999;
constexpr int64_t kPercentScale = 10000;
constexpr size_t kRawTextSize = 512;
constexpr size_t kPaymentTextChars = 40;
constexpr size_t kExtraLineChars = 42;
constexpr uint8_t kFlagSurcharge = 0x40;
constexpr uint8_t kFlagSubtotal = 0x80;
constexpr uint8_t kFlagPercent = 0x20;
constexpr const char* kRule = "---------------------------------------------------------";  // 57

int32_t iReadSeconds(CMfdCursor& cursor) {
  const uint32_t dw = cursor.dwReadLe(4);
  return dw > INT32_MAX ? INT32_MAX : static_cast<int32_t>(dw);
}

int64_t llReadAmount(CMfdCursor& cursor, int iTemplate, int iFirst) {
  return static_cast<int64_t>(cursor.qwReadLe64((iTemplate - iFirst) % kAmountWidths + 1));
}

// A two-byte item reference: the low part, then bits 0 to 2 of the flag byte add 256, 512, 1024.
int iReadWideItem(CMfdCursor& cursor) {
  const int iLow = cursor.bReadByte();
  const int iFlags = cursor.bReadByte();
  return iLow + ((iFlags & 1) != 0 ? 256 : 0) + ((iFlags & 2) != 0 ? 512 : 0) + ((iFlags & 4) != 0 ? 1024 : 0);
}

// A text cut to n characters.
std::string CutText(const char* szText, size_t n) { return std::string(SlotText(szText, n + 1)); }

}  // namespace

// One voucher from its leading fields to its end; the handler-local state of the read.
class CMfd4VoucherReader {
 public:
  explicit CMfd4VoucherReader(CMfdParser4& parser)
      : m_p(parser), m_v(parser.m_voucher), m_fan(*parser.m_pFanOut), m_pay(parser.m_coupon.payments) {}
  int iRead(CMfdCursor& cursor);

 private:
  // kNoItem: an index of the sub-template named nothing; it is reported at that sub-template.
  enum class eStep { kNext, kUnreadable, kNoItem, kEnds };
  void Start();
  void SendHeader();
  eStep Sub(CMfdCursor& cursor, int iTemplate);
  eStep Item(CMfdCursor& cursor, int iTemplate);
  eStep Adjustment(CMfdCursor& cursor, int iTemplate);
  eStep Cancellation(CMfdCursor& cursor);
  eStep CancellationDetail(CMfdCursor& cursor, int iTemplate);
  eStep Payment(CMfdCursor& cursor, int iTemplate);
  void CancelItem(int n);
  void CancelItemDiscount(int n);
  void CancelItemSurcharge(int n, bool bAsCancellation);
  void CancelSubtotalDiscount();
  void CancelSubtotalSurcharge();
  void AdjustSubtotal(bool bSurcharge, bool bPercent, int64_t llValue);
  void AdjustItem(int n, bool bSurcharge, bool bPercent, int64_t llValue);
  void End(CMfdCursor& cursor);
  void SendFreeText();
  void StageVoucher();
  // The totalizer of a slot, or null when its item named none.
  stMfd4NonFiscalTotalizer* Totalizer(const stMfd4VoucherShare& slot) {
    if (slot.iTotalizer < 0 || slot.iTotalizer >= kMfd4NonFiscalTotalizers) return nullptr;
    return &m_p.m_accounts.aNonFiscal[slot.iTotalizer];
  }
  const char* TotalizerName(const stMfd4VoucherShare& slot) {
    const stMfd4NonFiscalTotalizer* pTotalizer = Totalizer(slot);
    return pTotalizer != nullptr ? pTotalizer->szName : "";
  }
  void MoveTotalizer(const stMfd4VoucherShare& slot, __int128 llValue) {
    stMfd4NonFiscalTotalizer* pTotalizer = Totalizer(slot);
    if (pTotalizer != nullptr) m_p.AddSaturated(pTotalizer->llAmount, llValue);
  }
  // An item number read from the dump names an item of this voucher.
  bool bNamesItem(int n) const { return n >= 1 && n < m_v.iNextItem && n <= kMfd4LastVoucherItem; }
  void Add(int64_t& llTo, __int128 llValue) { m_p.AddSaturated(llTo, llValue); }
  void AddDay(int iAccumulator, __int128 llValue) { m_p.AddDay(iAccumulator, llValue); }
  int32_t iDate() const { return m_p.m_iMovementDate; }
  int32_t iNumber() const { return m_p.iRangeNumber(); }
  int32_t iCoo() const { return m_p.iCoo(); }
  int32_t iCrz() const { return m_p.iCrz(); }

  CMfdParser4& m_p;
  stMfd4VoucherDocument& m_v;
  IMfdFanOut& m_fan;
  stMfd4CouponPayments& m_pay;
  uint8_t m_bFlags = 0;
  int32_t m_iStartDay = 0;
  int32_t m_iStartSeconds = 0;
  bool m_bHeaderSent = false;
  bool m_bCustomerAfterHeader = false;
  bool m_bBeforeFirstPayment = true;
  bool m_bSubtotalPending = true;
  int32_t m_iPayments = 0;
  int64_t m_llPaid = 0;
  char m_cOrder = 0;
  char m_cDiscountMark = 'V';
  int64_t m_llDiscountPercent = 0;
  char m_cSurchargeMark = 'V';
  int64_t m_llSurchargePercent = 0;
  int64_t m_llCancelledSurcharges = 0;
  bool m_bDetailOnlyRead = false;  // set by the 1858 paths that read their own detail record
  int m_iReferencedItem = 0;       // the item of the last 1925 to 1936 record
};

int CMfdParser4::iParseComprovanteNaoFiscal(CMfdCursor& cursor, int /*iTemplate*/) {
  CMfd4VoucherReader reader(*this);
  const int iResult = reader.iRead(cursor);
  // Also a voucher that failed leaves the day opening.
  m_bInDayOpening = false;
  return iResult;
}

void CMfd4VoucherReader::Start() {
  m_v.llVoucherTotal = 0;
  m_p.FlushStagedVoucher();
  std::memset(m_v.aShare, 0, sizeof m_v.aShare);
  m_pay = stMfd4CouponPayments{};
  m_v.llSubtotalDiscount = 0;
  m_v.llSubtotalSurcharge = 0;
  m_v.bCancelled = 0;
  m_v.iCoo = 0;
  m_v.iGnf = 0;
  std::memset(m_p.m_coupon.szFreeText, 0, sizeof m_p.m_coupon.szFreeText);
  m_p.m_coupon.iFreeTextLines = 0;
  m_p.ClearCustomer();
  m_v.iNextItem = 1;
  // A voucher reprinted or cancelled from here on belongs to the last coupon no more.
  m_p.m_credit.iReprintCount = 0;
  std::memset(m_p.m_credit.allLastAmount, 0, sizeof m_p.m_credit.allLastAmount);
}

void CMfd4VoucherReader::SendHeader() {
  m_p.EmitDocumentHeader(kVoucherKind, m_iStartDay, m_iStartSeconds, "", m_p.m_iHeaderOption, m_bFlags);
  m_bHeaderSent = true;
  m_v.iCoo = iCoo();
  m_v.iGnf = m_p.m_counters.ai[kTotalsGnfBC];
  m_pay.iDocumentKind = kVoucherKind;
  m_pay.iCoo = m_v.iCoo;
  m_pay.iGnf = m_v.iGnf;
}

int CMfd4VoucherReader::iRead(CMfdCursor& cursor) {
  Start();
  if (!m_p.m_bInDayOpening) m_bFlags = cursor.bReadByte();
  m_iStartDay = static_cast<int32_t>(cursor.dwReadLe(2));
  m_iStartSeconds = iReadSeconds(cursor);
  const int iEnd = m_p.m_bInDayOpening ? kTemplateEndInDayOpening : kTemplateEnd;
  int iTemplate = cursor.iNextTemplate();
  // One header a voucher: the one sent here also serves the loop's first sub-template.
  if (m_p.m_bTextTables || iTemplate == iEnd) SendHeader();
  while (iTemplate != iEnd) {
    if (iTemplate != kTemplateCustomer && !m_bHeaderSent) SendHeader();
    const int64_t llBody = cursor.Cursor();
    const eStep eResult = Sub(cursor, iTemplate);
    if (eResult == eStep::kUnreadable) return 1;
    if (eResult == eStep::kNoItem) {
      cursor.SetCursor(llBody);
      return 1;
    }
    if (eResult == eStep::kEnds) break;
    iTemplate = cursor.iNextTemplate();
    if (iTemplate == kMfd4TemplateDocumentValue) {
      m_p.iStoreBase64Value(cursor);
      cursor.Skip(kDocumentValueBytes);
      iTemplate = cursor.iNextTemplate();
    }
  }
  End(cursor);
  return 0;
}

CMfd4VoucherReader::eStep CMfd4VoucherReader::Sub(CMfdCursor& cursor, int iTemplate) {
  char szText[kRawTextSize];
  if (iTemplate == kTemplateCustomer) {
    m_p.ClearCustomer();
    for (char(&szLine)[kMfd4CustomerLineSize] : m_p.m_aszCustomer) {
      cursor.nReadText(szText, sizeof szText);
      m_p.iConvert(szText);
      SetSlot(szLine, SlotText(szText));
    }
    m_p.m_iCustomerFlag = cursor.bReadByte();
    if (m_bHeaderSent) m_bCustomerAfterHeader = true;
    return eStep::kNext;
  }
  if (iTemplate == kTemplateOperator) {
    cursor.nReadText(szText, sizeof szText);
    m_p.iConvert(szText);
    SetSlot(m_p.m_owner.szOperator, SlotText(szText));
    return eStep::kNext;
  }
  if (iTemplate == kMfd4TemplateCancelItem || iTemplate == kMfd4TemplateCancelItem255) {
    const int n = cursor.bReadByte() + (iTemplate == kMfd4TemplateCancelItem255 ? 255 : 0);
    if (!bNamesItem(n)) return eStep::kNoItem;
    CancelItem(n);
    return eStep::kNext;
  }
  if (iTemplate == kMfd4TemplateCancellation) return Cancellation(cursor);
  if (iTemplate >= kMfd4TemplateAdjustCancelFirst && iTemplate <= kMfd4TemplateAdjustCancelLast) {
    return CancellationDetail(cursor, iTemplate);
  }
  if (iTemplate >= kMfd4TemplateAdjustFirst && iTemplate <= kMfd4TemplateAdjustLast) {
    return Adjustment(cursor, iTemplate);
  }
  if (iTemplate >= kTemplateItemFirst && iTemplate <= kTemplateItemLast) return Item(cursor, iTemplate);
  if (iTemplate >= kTemplatePaymentFirst && iTemplate <= kTemplatePaymentLast) return Payment(cursor, iTemplate);
  if (iTemplate >= kTemplateFreeTextFirst && iTemplate <= kTemplateFreeTextLast) {
    // Read whole and expanded; beyond the sixteenth the line is dropped.
    cursor.nReadText(szText, sizeof szText);
    m_p.ExpandTextReferences(szText, sizeof szText);
    int32_t& iLines = m_p.m_coupon.iFreeTextLines;
    if (iLines >= 0 && iLines < kMfd4FreeTextLines) SetSlot(m_p.m_coupon.szFreeText[iLines++], SlotText(szText));
    return eStep::kNext;
  }
  if (iTemplate >= kMfd4TemplateEvent1 && iTemplate <= kMfd4TemplateEvent3) {
    m_p.ParseEvent(iTemplate, cursor, kVoucherBit);
    return eStep::kNext;
  }
  if (iTemplate == kMfd4TemplateSeparatedText) {
    cursor.nReadText(szText, sizeof szText);
    m_p.iConvert(szText);
    SetSlot(m_p.m_owner.szSeparatedText, SlotText(szText));
    return eStep::kNext;
  }
  return eStep::kUnreadable;
}

CMfd4VoucherReader::eStep CMfd4VoucherReader::Item(CMfdCursor& cursor, int iTemplate) {
  const int m = cursor.bReadByte();
  const int64_t a = llReadAmount(cursor, iTemplate, kTemplateItemFirst);
  const int i = m_v.iNextItem;
  if (i < 1 || i > kMfd4LastVoucherItem) return eStep::kNoItem;  // a 500th item
  stMfd4VoucherShare& slot = m_v.aShare[i];
  slot = stMfd4VoucherShare{};
  slot.bUsed = 1;
  // A number outside 1 to 30 gives an item without a name that moves no totalizer.
  slot.iTotalizer = m >= 1 && m <= kMfd4NonFiscalTotalizers ? m - 1 : -1;
  slot.llAmount = a;
  stMfd4NonFiscalTotalizer* pTotalizer = Totalizer(slot);
  const char* szName = pTotalizer != nullptr ? pTotalizer->szName : "";
  int32_t iCount = 0;
  int32_t iKind = 0;
  if (pTotalizer != nullptr) {
    Add(pTotalizer->llAmount, a);
    CMfdParser4::StepCounter(pTotalizer->iCount, kCountLimit);
    iCount = pTotalizer->iCount;
    iKind = pTotalizer->iKind;
  }
  m_fan.MirrorNonFiscalItemC(iDate(), iNumber(), kVoucherBit, i, szName, iCount, a, iKind);
  m_fan.XmlNonFiscalItem(iDate(), iNumber(), kVoucherBit, i, szName, iCount, a);
  ++m_v.iNextItem;
  Add(m_v.llVoucherTotal, a);

  const stMfd4Ident& ident = m_p.m_ident;
  stCtpVoucherItemRecord r{};
  SetSlot(r.szSerial, SlotText(ident.szEcfSerial));
  r.bLetter = ident.cMfAdditional;
  SetSlot(r.szModel, SlotText(ident.szModel));
  char szText[16];
  std::snprintf(szText, sizeof szText, "%09d", iCoo());
  SetSlot(r.szFirstCounter, std::string_view(szText));
  std::snprintf(szText, sizeof szText, "%09d", m_p.m_counters.ai[kTotalsGnfBC]);
  SetSlot(r.szSecondCounter, std::string_view(szText));
  std::snprintf(szText, sizeof szText, "%d", i);
  SetSlot(r.szItemNumber, std::string_view(szText));
  SetSlot(r.szTotaliser, SlotText(szName, sizeof(stMfd4NonFiscalTotalizer::szName)));
  r.llValue = a;
  r.llNetValue = a;
  r.cCancel = 'N';
  m_fan.CtpStageVoucherItem(iDate(), iCrz(), r);
  return eStep::kNext;
}

CMfd4VoucherReader::eStep CMfd4VoucherReader::Adjustment(CMfdCursor& cursor, int iTemplate) {
  const uint8_t f = cursor.bReadByte();
  const int64_t llValue = llReadAmount(cursor, iTemplate, kMfd4TemplateAdjustFirst);
  const bool bSurcharge = (f & kFlagSurcharge) != 0;
  const bool bPercent = (f & kFlagPercent) != 0;
  if ((f & kFlagSubtotal) != 0) {
    AdjustSubtotal(bSurcharge, bPercent, llValue);
    return eStep::kNext;
  }
  const int t = cursor.iNextTemplate();
  if (t < kTemplateItemRefFirst || t > kTemplateItemRefLast) return eStep::kUnreadable;
  const int n = t >= kTemplateItemRefWide ? iReadWideItem(cursor) : cursor.bReadByte();
  cursor.Skip(1);  // the tax code byte
  cursor.qwReadLe64((t - kTemplateItemRefFirst) % kAmountWidths + 1);
  if (!bNamesItem(n)) return eStep::kNoItem;
  AdjustItem(n, bSurcharge, bPercent, llValue);
  return eStep::kNext;
}

void CMfd4VoucherReader::AdjustSubtotal(bool bSurcharge, bool bPercent, int64_t llValue) {
  if (m_bSubtotalPending) {
    m_fan.MirrorSubtotal(iDate(), iNumber(), kVoucherBit, kNonFiscal, m_v.llVoucherTotal);
    m_fan.XmlSubtotal(iCoo(), iDate(), iNumber(), kVoucherBit, kNonFiscal, m_v.llVoucherTotal);
    m_bSubtotalPending = false;
  }
  const int64_t llPercent = bPercent ? llValue : 0;
  const int64_t llAmount =
      bPercent ? m_p.llSaturated(static_cast<__int128>(m_v.llVoucherTotal) * llValue / kPercentScale) : llValue;
  const int32_t iPercentShown = static_cast<int32_t>(bPercent ? (llValue > INT32_MAX ? INT32_MAX : llValue) : 0);
  if (bSurcharge) {
    m_fan.MirrorSubtotalSurcharge(iDate(), iNumber(), kVoucherBit, kNonFiscal, iPercentShown, llAmount);
    m_fan.XmlSubtotalSurcharge(iCoo(), iDate(), iNumber(), kVoucherBit, kNonFiscal, iPercentShown, llAmount);
    if (m_cOrder == 0) m_cOrder = 'A';
    m_p.ApportionVoucherTotals(llAmount, m_v.llVoucherTotal, kMfdApportionSurcharge, llPercent);
    m_v.llSubtotalSurcharge = llAmount;
    AddDay(kMfd4DayNonFiscalSurcharges, llAmount);
    Add(m_v.llVoucherTotal, llAmount);
    m_cSurchargeMark = bPercent ? 'P' : 'V';
    if (bPercent) m_llSurchargePercent = llValue;
    return;
  }
  m_fan.MirrorSubtotalDiscount(iDate(), iNumber(), kVoucherBit, kNonFiscal, 0, iPercentShown, llAmount);
  m_fan.XmlSubtotalDiscount(iCoo(), iDate(), iNumber(), kVoucherBit, kNonFiscal, 0, iPercentShown, llAmount);
  if (m_cOrder == 0) m_cOrder = 'D';
  m_p.ApportionVoucherTotals(llAmount, m_v.llVoucherTotal, kMfdApportionDiscount, llPercent);
  m_v.llSubtotalDiscount = llAmount;
  AddDay(kMfd4DayNonFiscalDiscounts, llAmount);
  Add(m_v.llVoucherTotal, -static_cast<__int128>(llAmount));
  m_cDiscountMark = bPercent ? 'P' : 'V';
  if (bPercent) m_llDiscountPercent = llValue;
}

void CMfd4VoucherReader::AdjustItem(int n, bool bSurcharge, bool bPercent, int64_t llValue) {
  stMfd4VoucherShare& slot = m_v.aShare[n];
  const int64_t llAmount =
      bPercent ? m_p.llSaturated(static_cast<__int128>(slot.llAmount) * llValue / kPercentScale) : llValue;
  const int32_t iPercent = static_cast<int32_t>(bPercent ? (llValue > INT32_MAX ? INT32_MAX : llValue) : 0);
  const __int128 llMove = bSurcharge ? static_cast<__int128>(llAmount) : -static_cast<__int128>(llAmount);
  if (bSurcharge) {
    slot.llItemSurcharge = llAmount;
  } else {
    slot.llItemDiscount = llAmount;
  }
  Add(m_v.llVoucherTotal, llMove);
  Add(slot.llAmount, llMove);
  if (bSurcharge) {
    m_fan.MirrorNonFiscalItemSurcharge(iDate(), iNumber(), kVoucherBit, n, iPercent, llAmount);
    m_fan.XmlNonFiscalItemSurcharge(iDate(), iNumber(), kVoucherBit, n, iPercent, llAmount);
    AddDay(kMfd4DayNonFiscalSurcharges, llAmount);
  } else {
    m_fan.MirrorNonFiscalItemDiscount(iDate(), iNumber(), kVoucherBit, n, iPercent, llAmount);
    m_fan.XmlNonFiscalItemDiscount(iDate(), iNumber(), kVoucherBit, n, iPercent, llAmount);
    AddDay(kMfd4DayNonFiscalDiscounts, llAmount);
  }
  MoveTotalizer(slot, llMove);
  if (bSurcharge) {
    m_fan.CtpVoucherItemSurcharge(iDate(), iCrz(), llAmount, n);
  } else {
    m_fan.CtpVoucherItemDiscount(iDate(), iCrz(), llAmount, n);
  }
}

void CMfd4VoucherReader::CancelItem(int n) {
  stMfd4VoucherShare& slot = m_v.aShare[n];
  if (slot.llItemDiscount != 0) {
    m_fan.MirrorNonFiscalItemDiscountCancel(iDate(), iNumber(), kVoucherBit, n, slot.llItemDiscount);
    m_fan.XmlNonFiscalItemDiscountCancel(iDate(), iNumber(), kVoucherBit, n, slot.llItemDiscount);
  }
  const char* szName = TotalizerName(slot);
  m_fan.MirrorNonFiscalItemCancelC(iDate(), iNumber(), kVoucherBit, n, szName, slot.llAmount);
  m_fan.XmlNonFiscalItemCancel(iDate(), iNumber(), kVoucherBit, n, szName, slot.llAmount);
  AddDay(kMfd4DayNonFiscalCancellations, static_cast<__int128>(slot.llAmount) + slot.llItemDiscount);
  AddDay(kMfd4DayNonFiscalDiscounts, -static_cast<__int128>(slot.llItemDiscount));
  AddDay(kMfd4DayNonFiscalSurcharges, -static_cast<__int128>(slot.llItemSurcharge));
  Add(m_v.llVoucherTotal, -static_cast<__int128>(slot.llAmount));
  MoveTotalizer(slot, -static_cast<__int128>(slot.llAmount));
  slot.llAmount = 0;
  slot.llItemDiscount = 0;
  slot.llItemSurcharge = 0;
  m_fan.CtpCancelVoucherItem(n);
}

void CMfd4VoucherReader::CancelItemDiscount(int n) {
  stMfd4VoucherShare& slot = m_v.aShare[n];
  const int64_t d = slot.llItemDiscount;
  m_fan.MirrorNonFiscalItemDiscountCancel(iDate(), iNumber(), kVoucherBit, n, d);
  m_fan.XmlNonFiscalItemDiscountCancel(iDate(), iNumber(), kVoucherBit, n, d);
  AddDay(kMfd4DayNonFiscalDiscounts, -static_cast<__int128>(d));
  Add(m_v.llVoucherTotal, d);
  MoveTotalizer(slot, d);
  Add(slot.llAmount, d);
  slot.llItemDiscount = 0;
  m_fan.CtpVoucherItemDiscount(iDate(), iCrz(), 0, n);  // a zero value cancels the staged discount
}

void CMfd4VoucherReader::CancelItemSurcharge(int n, bool bAsCancellation) {
  stMfd4VoucherShare& slot = m_v.aShare[n];
  const int64_t s = slot.llItemSurcharge;
  m_fan.MirrorNonFiscalItemSurchargeCancel(iDate(), iNumber(), kVoucherBit, n, s);
  m_fan.XmlNonFiscalItemSurchargeCancel(iDate(), iNumber(), kVoucherBit, n, s);
  Add(m_v.llVoucherTotal, -static_cast<__int128>(s));
  AddDay(kMfd4DayNonFiscalSurcharges, -static_cast<__int128>(s));
  if (bAsCancellation) AddDay(kMfd4DayNonFiscalCancellations, s);
  MoveTotalizer(slot, -static_cast<__int128>(s));
  Add(slot.llAmount, -static_cast<__int128>(s));
  slot.llItemSurcharge = 0;
  m_fan.CtpVoucherItemSurcharge(iDate(), iCrz(), 0, n);
}

void CMfd4VoucherReader::CancelSubtotalDiscount() {
  const int64_t d = m_v.llSubtotalDiscount;
  m_fan.MirrorSubtotalDiscountCancel(iDate(), iNumber(), kVoucherBit, kNonFiscal, d);
  m_fan.XmlSubtotalDiscountCancel(iCoo(), iDate(), iNumber(), kVoucherBit, kNonFiscal, d);
  if (m_cOrder == 'D') m_cOrder = m_v.llSubtotalSurcharge != 0 ? 'A' : 0;
  Add(m_v.llVoucherTotal, d);
  AddDay(kMfd4DayNonFiscalDiscounts, -static_cast<__int128>(d));
  m_v.llSubtotalDiscount = 0;
  m_llDiscountPercent = 0;
  for (int i = 1; i < kMfd4VoucherSharedSlots; ++i) {
    stMfd4VoucherShare& slot = m_v.aShare[i];
    Add(slot.llAmount, slot.llShareDiscount);
    MoveTotalizer(slot, slot.llShareDiscount);
    slot.llShareDiscount = 0;
  }
}

void CMfd4VoucherReader::CancelSubtotalSurcharge() {
  const int64_t s = m_v.llSubtotalSurcharge;
  m_fan.MirrorSubtotalSurchargeCancel(iDate(), iNumber(), kVoucherBit, kNonFiscal, s);
  m_fan.XmlSubtotalSurchargeCancel(iCoo(), iDate(), iNumber(), kVoucherBit, kNonFiscal, s);
  if (m_cOrder == 'A') m_cOrder = m_v.llSubtotalDiscount != 0 ? 'D' : 0;
  Add(m_v.llVoucherTotal, -static_cast<__int128>(s));
  AddDay(kMfd4DayNonFiscalSurcharges, -static_cast<__int128>(s));
  Add(m_llCancelledSurcharges, s);
  m_v.llSubtotalSurcharge = 0;
  m_llSurchargePercent = 0;
  for (int i = 1; i < kMfd4VoucherSharedSlots; ++i) {
    stMfd4VoucherShare& slot = m_v.aShare[i];
    Add(slot.llAmount, -static_cast<__int128>(slot.llShareSurcharge));
    MoveTotalizer(slot, -static_cast<__int128>(slot.llShareSurcharge));
    slot.llShareSurcharge = 0;
  }
}

CMfd4VoucherReader::eStep CMfd4VoucherReader::Cancellation(CMfdCursor& cursor) {
  const int k = cursor.bReadByte();
  m_bDetailOnlyRead = false;
  int n = 0;
  if (k == 0 || k == 1 || k == 4) {
    const int t = cursor.iNextTemplate();
    if (t < kTemplateCancelRefFirst || t > kTemplateCancelRefLast) return eStep::kUnreadable;
    n = t >= kTemplateCancelRefWide ? iReadWideItem(cursor) : cursor.bReadByte();
    cursor.Skip(1);  // the tax code byte
    cursor.qwReadLe64((t - kTemplateCancelRefFirst) % kAmountWidths + 1);
    m_iReferencedItem = n;
    m_bDetailOnlyRead = true;
    if (k != 4) {
      const int d = cursor.iNextTemplate();
      if (d < kMfd4TemplateAdjustCancelFirst || d > kMfd4TemplateAdjustCancelLast) return eStep::kUnreadable;
      cursor.Skip(1 + (d - (kMfd4TemplateAdjustCancelFirst - 1)) + 1);
    }
    if (!bNamesItem(n)) return eStep::kNoItem;
  }
  switch (k) {
    case 0:
      CancelItemDiscount(n);
      break;
    case 1:
      CancelItemSurcharge(n, false);
      break;
    case 2:
      CancelSubtotalDiscount();
      break;
    case 3:
      CancelSubtotalSurcharge();
      break;
    case 4: {
      stMfd4VoucherShare& slot = m_v.aShare[n];
      if (slot.llItemDiscount != 0) {
        m_fan.MirrorNonFiscalItemDiscountCancel(iDate(), iNumber(), kVoucherBit, n, slot.llItemDiscount);
        m_fan.XmlNonFiscalItemDiscountCancel(iDate(), iNumber(), kVoucherBit, n, slot.llItemDiscount);
        Add(m_v.llVoucherTotal, slot.llItemDiscount);
        Add(slot.llAmount, slot.llItemDiscount);
      }
      const char* szName = n == m_v.iNextItem - 1 ? "" : TotalizerName(slot);
      m_fan.MirrorNonFiscalItemCancelC(iDate(), iNumber(), kVoucherBit, n, szName, slot.llAmount);
      m_fan.XmlNonFiscalItemCancel(iDate(), iNumber(), kVoucherBit, n, szName, slot.llAmount);
      AddDay(kMfd4DayNonFiscalCancellations, static_cast<__int128>(slot.llAmount) - slot.llItemSurcharge);
      AddDay(kMfd4DayNonFiscalDiscounts, -static_cast<__int128>(slot.llItemDiscount));
      AddDay(kMfd4DayNonFiscalSurcharges, -static_cast<__int128>(slot.llItemSurcharge));
      Add(m_v.llVoucherTotal, -static_cast<__int128>(slot.llAmount));
      MoveTotalizer(slot, -(static_cast<__int128>(slot.llAmount) - slot.llItemDiscount));
      // The item's adjustments leave with it, as on the 1859 path: a later cancellation of the
      // whole voucher would take them out of the day a second time.
      slot.llAmount = 0;
      slot.llItemDiscount = 0;
      slot.llItemSurcharge = 0;
      m_fan.CtpCancelVoucherItem(n);
      break;
    }
    case 8: {
      for (int i = 1; i < m_v.iNextItem && i <= kMfd4LastVoucherItem; ++i) {
        MoveTotalizer(m_v.aShare[i], -static_cast<__int128>(m_v.aShare[i].llAmount));
      }
      m_v.bCancelled = 1;
      m_fan.CtpCancelAllVoucherItems();
      m_fan.CtpCancelPayments();
      if (cursor.iNextTemplate() == kMfd4TemplateDocumentValue) {
        m_p.iStoreBase64Value(cursor);
        cursor.Skip(kDocumentValueBytes);
        cursor.iNextTemplate();
      }
      return eStep::kEnds;
    }
    default:
      break;
  }
  return eStep::kNext;
}

CMfd4VoucherReader::eStep CMfd4VoucherReader::CancellationDetail(CMfdCursor& cursor, int iTemplate) {
  const int iKind = cursor.bReadByte();
  cursor.Skip(iTemplate - (kMfd4TemplateAdjustCancelFirst - 1));
  cursor.Skip(1);  // the tax code byte
  if (m_bDetailOnlyRead || (iKind != 1 && iKind != 2)) return eStep::kNext;
  if (!bNamesItem(m_iReferencedItem)) return eStep::kNoItem;
  if (iKind == 1) {
    CancelItemDiscount(m_iReferencedItem);
  } else {
    CancelItemSurcharge(m_iReferencedItem, true);
  }
  return eStep::kNext;
}

CMfd4VoucherReader::eStep CMfd4VoucherReader::Payment(CMfdCursor& cursor, int iTemplate) {
  const int p = cursor.bReadByte();
  cursor.Skip(2);
  const int64_t a = llReadAmount(cursor, iTemplate, kTemplatePaymentFirst);
  if (m_bBeforeFirstPayment) {
    m_fan.MirrorTotal(iDate(), iNumber(), kVoucherBit, kNonFiscal, m_v.llVoucherTotal);
    m_fan.XmlTotal(iCoo(), iDate(), iNumber(), kVoucherBit, kNonFiscal, m_v.llVoucherTotal);
    m_bBeforeFirstPayment = false;
  }
  ++m_iPayments;
  Add(m_llPaid, a);
  // A number outside 1 to 20 names no means: shown and staged without a name, booked on none.
  stMfd4PaymentMeans* pMeans = p >= 1 && p <= kMfd4PaymentMeans ? &m_p.m_accounts.aPayment[p - 1] : nullptr;
  const char* szName = pMeans != nullptr ? pMeans->szName : "";
  const auto& l = m_p.m_coupon.szFreeText;
  const std::string s1 = CutText(l[0], kPaymentTextChars);
  const std::string s2 = CutText(l[1], kPaymentTextChars);
  m_fan.MirrorPaymentC(iDate(), iNumber(), kVoucherBit, kNonFiscal, szName, s1.c_str(), s2.c_str(), a);
  m_fan.XmlPayment(iCoo(), iDate(), iNumber(), kVoucherBit, kNonFiscal, szName, s1.c_str(), s2.c_str(), a);
  std::memset(m_p.m_coupon.szFreeText, 0, sizeof m_p.m_coupon.szFreeText);
  m_p.m_coupon.iFreeTextLines = 0;
  // Beyond the 51st a payment is shown only.
  if (m_pay.iPaymentCount < 0 || m_pay.iPaymentCount >= kMfd4CouponPayments) return eStep::kNext;
  const stMfd4Ident& ident = m_p.m_ident;
  stCtpPaymentRecord r{};
  SetSlot(r.szSerial, SlotText(ident.szEcfSerial));
  r.bLetter = ident.cMfAdditional;
  SetSlot(r.szModel, SlotText(ident.szModel));
  r.iCoo = iCoo();
  r.iCcf = 0;
  r.iGnf = m_p.m_counters.ai[kTotalsGnfBC];
  SetSlot(r.szMeans, SlotText(szName, sizeof(stMfd4PaymentMeans::szName)));
  r.llValue = a;
  r.cReversal = 'N';
  m_fan.CtpStagePayment(iDate(), iCrz(), r);
  const int n = m_pay.iPaymentCount++;
  m_pay.iMeansIndex[n] = pMeans != nullptr ? p - 1 : -1;
  m_pay.llPaymentAmount[n] = a;
  if (pMeans == nullptr) return eStep::kNext;
  Add(pMeans->llAmount, a);
  if (pMeans->bLinked != 0 && m_pay.iLinkedCount >= 0 && m_pay.iLinkedCount < kMfd4LinkedPayments) {
    m_pay.iLinkedMeansIndex[m_pay.iLinkedCount] = p - 1;
    m_pay.llLinkedAmount[m_pay.iLinkedCount] = a;
    ++m_pay.iLinkedCount;
  }
  return eStep::kNext;
}

void CMfd4VoucherReader::End(CMfdCursor& cursor) {
  const int64_t llTotal = m_v.llVoucherTotal;
  const __int128 llChange = static_cast<__int128>(m_llPaid) - llTotal;
  if (m_v.bCancelled == 0 && m_iPayments == 0) {
    m_fan.MirrorTotal(iDate(), iNumber(), kVoucherBit, kNonFiscal, llTotal);
    m_fan.XmlTotal(iCoo(), iDate(), iNumber(), kVoucherBit, kNonFiscal, llTotal);
  } else {
    if (m_v.bCancelled != 0 && m_iPayments < 2) {
      m_fan.XmlTotal(iCoo(), iDate(), iNumber(), kVoucherBit, kNonFiscal, llTotal);
    } else if (m_iPayments > 1) {
      m_fan.MirrorSum(iDate(), iNumber(), kVoucherBit, kNonFiscal, m_llPaid);
      m_fan.XmlSum(iDate(), iNumber(), kVoucherBit, kNonFiscal, m_llPaid);
    }
    if (llChange > 0) {
      m_fan.MirrorChange(iDate(), iNumber(), kVoucherBit, kNonFiscal, m_p.llSaturated(llChange));
      m_fan.XmlChange(iCoo(), iDate(), iNumber(), kVoucherBit, kNonFiscal, m_p.llSaturated(llChange));
    }
  }
  if (llChange > 0) {
    AddDay(kMfd4DayChange, llChange);
    m_pay.llChange = m_p.llSaturated(llChange);
  }
  m_pay.llCouponTotal = llTotal;
  // Every item slot: an item past the 199th keeps its own discount and surcharge.
  for (int i = 1; i < kMfd4VoucherSlots; ++i) {
    const stMfd4VoucherShare& slot = m_v.aShare[i];
    Add(m_pay.llDocDiscount, static_cast<__int128>(slot.llItemDiscount) + slot.llShareDiscount);
    Add(m_pay.llDocSurcharge, static_cast<__int128>(slot.llShareSurcharge) + slot.llItemSurcharge);
  }
  const uint8_t bEndFlags = cursor.bReadByte();
  const int32_t iEndDay = static_cast<int32_t>(cursor.dwReadLe(2));
  const int32_t iEndSeconds = iReadSeconds(cursor);
  if (m_p.m_bInDayOpening) cursor.Skip(kDayOpeningTrailerSkip);
  m_p.m_bInDayOpening = false;
  m_p.EmitOtherDocument(iCrz(), "CN", m_p.m_counters.ai[kTotalsGnfBC], 0, 0, 0, iEndDay, iEndSeconds);
  if (m_p.m_coupon.iFreeTextLines > 0) SendFreeText();
  if (m_v.bCancelled != 0) {
    CMfdParser4::StepCounter(m_p.m_counters.ai[kTotalsNfcBC], kCounterLimit);
    for (int i = 1; i < kMfd4VoucherSlots; ++i) {
      const stMfd4VoucherShare& slot = m_v.aShare[i];
      AddDay(kMfd4DayNonFiscalDiscounts, -(static_cast<__int128>(slot.llItemDiscount) + slot.llShareDiscount));
      AddDay(kMfd4DayNonFiscalSurcharges, -(static_cast<__int128>(slot.llItemSurcharge) + slot.llShareSurcharge));
      AddDay(kMfd4DayNonFiscalCancellations, static_cast<__int128>(slot.llAmount) + slot.llItemDiscount);
    }
    // Every payment the voucher recorded comes off its means, the 51st too.
    for (int n = 0; n < m_pay.iPaymentCount && n < kMfd4CouponPayments; ++n) {
      const int iMeans = m_pay.iMeansIndex[n];
      if (iMeans < 0 || iMeans >= kMfd4PaymentMeans) continue;
      Add(m_p.m_accounts.aPayment[iMeans].llAmount, -static_cast<__int128>(m_pay.llPaymentAmount[n]));
    }
    AddDay(kMfd4DayChange, -static_cast<__int128>(m_pay.llChange));
    m_fan.MirrorVoucherCancelled(iDate(), iNumber(), kVoucherBit);
    m_fan.XmlVoucherCancelled(iDate(), iNumber(), kVoucherBit);
  }
  m_p.EmitSeparatedText(iDate(), iNumber(), kVoucherBit, m_p.m_owner.szSeparatedText);
  m_p.EmitDocumentTrailer(kVoucherKind, m_iStartDay, m_iStartSeconds, iEndDay, iEndSeconds, m_bCustomerAfterHeader,
                          bEndFlags, false);
  if (!m_p.m_bTextTables) StageVoucher();
}

void CMfd4VoucherReader::SendFreeText() {
  const auto& l = m_p.m_coupon.szFreeText;
  MfdPromoLines lines = {l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]};
  m_fan.MirrorRawLineC(iDate(), iNumber(), kVoucherBit, kRule);
  m_fan.MirrorPromoMessage(iDate(), iNumber(), kVoucherBit, lines);
  m_fan.XmlPromoMessage(iCoo(), iDate(), iNumber(), kVoucherBit, lines);
  const std::string s9 = CutText(l[8], kExtraLineChars);
  const std::string s10 = CutText(l[9], kExtraLineChars);
  m_fan.MirrorPromoMessageExtra(iDate(), iNumber(), kVoucherBit, s9.c_str(), s10.c_str());
  m_fan.XmlPromoMessageExtra(iDate(), iNumber(), kVoucherBit, s9.c_str(), s10.c_str());
}

void CMfd4VoucherReader::StageVoucher() {
  const stMfd4Ident& ident = m_p.m_ident;
  stCtpCouponRecord r{};
  SetSlot(r.szSerial, SlotText(ident.szEcfSerial));
  r.bLetter = ident.cMfAdditional;
  SetSlot(r.szModel, SlotText(ident.szModel));
  r.iGnf() = m_p.m_counters.ai[kTotalsGnfBC];
  r.iCoo = iCoo();
  char szDate[kMfdDateTextSize] = {};
  FormatDateCompact(m_iStartDay, szDate);
  SetSlot(r.szDate, SlotText(szDate));
  r.llSubtotal =
      m_p.llSaturated(static_cast<__int128>(m_v.llVoucherTotal) + m_v.llSubtotalDiscount - m_v.llSubtotalSurcharge);
  r.llDiscount = m_cDiscountMark == 'P' ? m_llDiscountPercent : m_v.llSubtotalDiscount;
  r.cDiscountKind = m_cDiscountMark;
  r.llSurcharge = m_cSurchargeMark == 'P' ? m_llSurchargePercent : m_v.llSubtotalSurcharge;
  r.cSurchargeKind = m_cSurchargeMark;
  r.llNetTotal = m_v.llVoucherTotal;
  r.cCancel = 'N';
  r.llCancelledSurcharge = m_llCancelledSurcharges;
  r.cOrder = m_cOrder;
  SetSlot(r.szBuyerName, SlotText(m_p.m_aszCustomer[1]));
  SetSlot(r.szBuyerDocument, SlotText(m_p.m_aszCustomer[0]));
  m_fan.CtpStageVoucher(iDate(), iCrz(), r);
  if (m_v.bCancelled != 0) m_fan.CtpMarkVoucherCancelled();
}

}  // namespace norvane
