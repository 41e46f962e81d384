// The reader of one Comprovante Não-Fiscal: what a single call of the voucher handler keeps
// while it walks the body, with the frame's steps (mfd_voucher.cpp) and the item operations
// (mfd_voucher_items.cpp). Internal to the detail-tape parsers.
#pragma once

#include <cstdint>

#include "mfd/mfd_parser.h"

namespace norvane {

constexpr int kMfdVoucherKind = 2;
constexpr int32_t kMfdVoucherBit = 64;
// The records' form flag: a voucher's lines carry no tax column.
constexpr int32_t kMfdNonFiscalForm = 0;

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
  int32_t iNumber() const { return m_p.iDocumentNumber(kMfdVoucherKind); }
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
  char m_aszLines[kMfdCouponTextLines][kMfdCouponTextLineSlot] = {};
  int m_iLines = 0;
};

}  // namespace norvane
