// The reader of one Cupom Fiscal: what a single call of the coupon handler keeps while it walks
// the body, with the frame's steps (mfd_cupom.cpp) and the item operations (mfd_items.cpp).
// Internal to the detail-tape parsers.
#pragma once

#include <cstdint>

#include "mfd/mfd_parser.h"

namespace norvane {

class CMfdCupomReader {
 public:
  CMfdCupomReader(CMfdParserCore& parser, CMfdCursor& cursor, int iTemplate);
  // 0 read to its end, 1 unreadable.
  int iRead();

 private:
  // What a body template does.
  enum class eBody {
    kEnd, kEndDated, kConsumer, kOperator, kSubCode, kItemSale, kAdjustment, kCancelByNumber,
    kPartialCancel, kAdjustmentCancel3, kTextLine, kEvent, kPayment, kUnknown,
  };
  eBody Classify(int iTemplate) const;

  // ---- The frame (mfd_cupom.cpp) ----
  int iReadCoupon();
  void StartCoupon();
  void ReadStartStamp();
  void EmitHeaderIfDue();
  void ReadConsumer();
  void ReadOperator();
  void ReadTextLine(int iTemplate);
  void DeviceEvent(int iTemplate);
  void SendPromoLines();
  int iEndCoupon(int iEndTemplate);
  void ExtraCoupon(int32_t iEndDay, int32_t iEndSeconds);
  void StageCoupon();
  // ---- Subtotal adjustments and payments (mfd_payments.cpp) ----
  int iAdjustSubtotal(int iTemplate);
  void CancelSubtotalDiscount();
  void CancelSubtotalSurcharge();
  void Payment(int iTemplate);
  // A percentage in the 32 bits the records carry, held at the limit (and logged) past it.
  int32_t iPercentField(int64_t llPercent);

  // The number the mirror and XML gates read (COO or CRZ).
  int32_t iNumber() const;
  int32_t iCoo() const;
  int32_t iCrz() const;

  // ---- The items (mfd_items.cpp) ----
  // 1 when the item cannot be kept.
  int iSellItem(int iTemplate);
  int iRepeatItem();
  // The item's records (q: the quantity as read, in units of the decimals in force).
  stMfdItemTax ItemTax(const char* szTaxCode) const;
  void SendItem(int n, int64_t q);
  void BookItemSale(int n, int64_t p, int64_t q);
  void AddDay(eMfdDayTotal eTotal, __int128 llValue);
  int iAdjustItem(int iTemplate);
  // Sub-codes 0, 1 and 4 of template 1858; 1 when unreadable.
  int iItemSubCode(int iSubCode);
  // Generation 3: the item an item-identification template 1925-1936 names (must follow).
  int iReadCancelIdentification(int& n);
  void CancelItemDiscount(int n);
  void CancelItemSurcharge(int n);
  void CancelWholeItem(int n, bool bByNumber);
  int iCancelByNumber(int iTemplate);
  int iPartialCancel(int iTemplate);
  int iPartialCancel3(int iTemplate);
  // What both partial forms book: a on the day and the rates, llRecorded on the item.
  void CancelPart(int n, int64_t q, int64_t a, int64_t llRecorded, int iQuantityDecimals);
  int iAdjustmentCancel3(int iTemplate);
  // The item's net holds the surcharge it gives back: a discount taken after the surcharge may
  // have left it less.
  bool bSurchargeGivesBack(int n) const;
  // An item number from the stream names an item of this coupon.
  bool bSoldItem(int n) const { return n >= 1 && n < m_iNextItem && n <= m_coupon.iItems; }
  bool bIssqn(const char* szTaxCode) const;
  void TakeDecimals3();
  void Decimals1947(int64_t& llQuantity, bool bImplied, bool bChangeQuantity);

  CMfdParserCore& m_p;
  CMfdCursor& m_cursor;
  stMfdCoupon& m_coupon;
  const bool m_bGen3;
  const int m_iTemplate;

  int32_t m_iStartDay = 0, m_iStartSeconds = 0;
  int m_iNextItem = 1;
  bool m_bHeaderEmitted = false;
  bool m_bTotalPending = true;
  bool m_bSubtotalShown = false;
  bool m_bCancelled = false;
  bool m_bConsumerAfterHeader = false;
  bool m_bCancelledByNumber = false;
  bool m_bSubCodeSinceSale = false;
  int m_iPaymentsRead = 0;
  int64_t m_llPaymentSum = 0;
  char m_cOrderMark = 0;
  char m_cDiscountMark = 'V', m_cSurchargeMark = 'V';
  int64_t m_llDiscountPercent = 0, m_llSurchargePercent = 0;
  int64_t m_llCancelledSurcharges = 0;  // 64 bits: a 32-bit sum would wrap
  int m_iIdentifiedItem = 0;
  bool m_bAdjustmentCancelDone = false;
  bool m_bLegendSent = false;
  // The decimals in force (generation 3: taken at each item).
  int m_iQuantityDecimals = 0, m_iPriceDecimals = 0;
  bool m_bRounding = false;
  // The last sale's quantity as read and its layout mark, for a repetition.
  int64_t m_llLastQuantity = 0;
  int m_iLastLayoutMark = 2;
};

}  // namespace norvane
