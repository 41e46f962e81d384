// The fiscal coupons of one generation run, held in memory for the XML coupon writer: the
// record handlers add coupons and attach to each, by its COO, its company, items, adjustments,
// subtotal, change, payments and promotional lines; the writer's finish walks them in the order
// they were added.
//
// A record names its coupon by COO: it goes to the first coupon of the run with that COO, and an
// item record to the first item of that number among the coupons of that COO, in the order they
// were added. An index from COO to its coupons keeps each look-up independent of the run's size.
//
// With a working folder given (SetSpill), only the newest coupons stay in memory; the older ones
// go to working files (coupon_spill.h) and come back when a record or a walk reaches them, so the
// memory a run takes does not grow with its number of coupons. A working file that cannot be
// written keeps the coupons in memory; one that cannot be read back marks the list failed.
//
// Every operation answers 1 when it found what it works on and did its work, else 0 and changes
// nothing; an empty list answers 0 to all. Texts are copied cut to their fields (a null text is
// empty); the walks write into the caller's fixed buffers, each one byte wider than its field.
// Item totals and nets are thousandths of the currency unit; adjustments arrive in cents and move
// an item's net by the amount x 10. Subtotals, change and payments are cents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "writers/coupon_spill.h"

namespace norvane {

// Field sizes, the terminator included.
constexpr size_t kCouponDateTimeSize = 21;
constexpr size_t kCouponDateSize = 11;
constexpr size_t kCouponEcfSize = 5;
constexpr size_t kCouponStoreSize = 5;
constexpr size_t kCouponCompanySize = 57;  // company name and address
constexpr size_t kCouponRegistrationSize = 20;  // CNPJ, IE, IM
constexpr size_t kCouponItemCodeSize = 19;
constexpr size_t kCouponItemDescriptionSize = 243;
constexpr size_t kCouponUnitSize = 4;
constexpr size_t kCouponUnitPriceSize = 14;
constexpr size_t kCouponTaxCodeSize = 7;
constexpr size_t kCouponPaymentSize = 41;
constexpr size_t kCouponAdjustmentTypeSize = 2;
constexpr size_t kCouponPromoLineSize = 57;
constexpr size_t kCouponPromoLines = 8;

using CouponPromoLines = char[kCouponPromoLines][kCouponPromoLineSize];

// A discount or surcharge: type "%" (llValue in hundredths of a percent) or "$" (llValue in
// cents), empty when there is none; llAmount in cents.
struct stCouponAdjustment {
  char szType[kCouponAdjustmentTypeSize];
  int64_t llValue;
  int64_t llAmount;
};

struct stCouponItem {
  uint8_t bCancelled;
  int32_t iItem;
  char szCode[kCouponItemCodeSize];
  char szDescription[kCouponItemDescriptionSize];
  int64_t llQuantity;  // thousandths
  char szUnit[kCouponUnitSize];
  char szUnitPrice[kCouponUnitPriceSize];
  char szTaxCode[kCouponTaxCodeSize];
  int64_t llTotal;  // thousandths of the currency unit
  int64_t llNet;
  stCouponAdjustment stSurcharge;
  stCouponAdjustment stDiscount;
};

struct stCouponPayment {
  int32_t iNumber;  // from 1 within its coupon
  char szDescription[kCouponPaymentSize];
  int64_t llValue;
};

struct stCoupon {
  int32_t iSequence;
  uint8_t bCancelled;
  char szIssueDateTime[kCouponDateTimeSize];
  int32_t iCcf;
  int32_t iCoo;
  char szMovementDate[kCouponDateSize];
  char szEcf[kCouponEcfSize];
  char szStore[kCouponStoreSize];
  char szCompanyName[kCouponCompanySize];
  char szAddress[kCouponCompanySize];
  char szCnpj[kCouponRegistrationSize];
  char szIe[kCouponRegistrationSize];
  char szIm[kCouponRegistrationSize];
  int64_t llGrossSubtotal;
  int64_t llNetSubtotal;
  int64_t llChange;
  stCouponAdjustment stSubtotalDiscount;
  stCouponAdjustment stSubtotalSurcharge;
  CouponPromoLines aszPromoLines;
};

class CCouponList {
 public:
  CCouponList();
  ~CCouponList();
  CCouponList(const CCouponList&) = delete;
  CCouponList& operator=(const CCouponList&) = delete;

  void FreeAll();

  // Coupons beyond the newest nResident go to working files under sHostBase (a host path
  // beside the output); an empty base keeps every coupon in memory.
  void SetSpill(const std::string& sHostBase, size_t nResident = kResidentCoupons);
  static constexpr size_t kResidentCoupons = 256;
  // A coupon kept in a working file could not be read back or written again: what the list
  // gives is not whole.
  bool bFailed() const { return m_bFailed; }

  // ---- Building ----
  // 0 only when no memory is left.
  int32_t iAddCoupon(uint8_t bCancelled, const char* szIssueDateTime, int32_t iCcf, int32_t iCoo,
                     const char* szMovementDate, const char* szStore, const char* szEcf);
  int32_t iSetCompany(int32_t iCoo, const char* szCompanyName, const char* szAddress,
                      const char* szCnpj, const char* szIe, const char* szIm);
  int32_t iAddItem(int32_t iCoo, uint8_t bCancelled, int32_t iItem, const char* szCode,
                   const char* szDescription, int64_t llQuantity, const char* szUnit,
                   const char* szUnitPrice, const char* szTaxCode, int64_t llTotal, int64_t llNet);
  int32_t iSetItemSurcharge(int32_t iCoo, int32_t iItem, const char* szType, int64_t llValue,
                            int64_t llAmount);
  int32_t iSetItemDiscount(int32_t iCoo, int32_t iItem, const char* szType, int64_t llValue,
                           int64_t llAmount);
  // Goes to the first coupon of that COO whose net subtotal is still 0: empties its subtotal
  // adjustments and its change.
  int32_t iSetSubtotal(int32_t iCoo, int64_t llGross, int64_t llNet);
  int32_t iSetChange(int32_t iCoo, int64_t llChange);
  int32_t iSetSubtotalSurcharge(int32_t iCoo, const char* szType, int64_t llValue, int64_t llAmount);
  int32_t iSetSubtotalDiscount(int32_t iCoo, const char* szType, int64_t llValue, int64_t llAmount);
  // The payment takes the next number of its coupon; a payment for a COO the list does not hold
  // uses no number.
  int32_t iAddPayment(int32_t iCoo, const char* szDescription, int64_t llValue);
  int32_t iSetPromoLines(int32_t iCoo, const char* const (&aszLines)[kCouponPromoLines]);
  int32_t iCancelItem(int32_t iCoo, int32_t iItem);
  int32_t iCancelItemPart(int32_t iCoo, int32_t iItem, int64_t llCancelQuantity, int64_t llCancelAmount);
  int32_t iCancelItemSurcharge(int32_t iCoo, int32_t iItem, int64_t llAmount);
  int32_t iCancelItemDiscount(int32_t iCoo, int32_t iItem, int64_t llAmount);
  // Marks every coupon of that COO; answers 0 in every case (nothing reads it).
  int32_t iCancelCoupon(int32_t iCoo);
  int32_t iCancelSubtotalSurcharge(int32_t iCoo, int64_t llAmount);
  int32_t iCancelSubtotalDiscount(int32_t iCoo, int64_t llAmount);

  // ---- Reading: three walks with shared cursors ----
  int32_t iFirstCoupon();
  // The next coupon in the order added; it becomes the current coupon of the item and payment
  // walks.
  int32_t iNextCoupon(int32_t* piCoo, uint8_t* pbCancelled, char (&szIssueDateTime)[kCouponDateTimeSize],
                      int32_t* piCcf, char (&szMovementDate)[kCouponDateSize],
                      char (&szStore)[kCouponStoreSize], char (&szEcf)[kCouponEcfSize]);
  int32_t iGetCompany(int32_t iCoo, char (&szCompanyName)[kCouponCompanySize],
                      char (&szAddress)[kCouponCompanySize], char (&szCnpj)[kCouponRegistrationSize],
                      char (&szIe)[kCouponRegistrationSize], char (&szIm)[kCouponRegistrationSize]);
  int32_t iFirstItem();
  // Items of the current coupon by number from 1; ends at the first number it lacks.
  int32_t iNextItem(int32_t* piCoo, int32_t* piItem, uint8_t* pbCancelled,
                    char (&szCode)[kCouponItemCodeSize], char (&szDescription)[kCouponItemDescriptionSize],
                    int64_t* pllQuantity, char (&szUnit)[kCouponUnitSize],
                    char (&szUnitPrice)[kCouponUnitPriceSize], char (&szTaxCode)[kCouponTaxCodeSize],
                    int64_t* pllTotal, int64_t* pllNet);
  // 0 when the item has none.
  int32_t iGetItemSurcharge(int32_t iCoo, int32_t iItem, char (&szType)[kCouponAdjustmentTypeSize],
                            int64_t* pllValue, int64_t* pllAmount);
  int32_t iGetItemDiscount(int32_t iCoo, int32_t iItem, char (&szType)[kCouponAdjustmentTypeSize],
                           int64_t* pllValue, int64_t* pllAmount);
  int32_t iGetSubtotal(int32_t iCoo, int64_t* pllGross, int64_t* pllNet);
  int32_t iGetChange(int32_t iCoo, int64_t* pllChange);
  int32_t iGetSubtotalSurcharge(int32_t iCoo, char (&szType)[kCouponAdjustmentTypeSize],
                                int64_t* pllValue, int64_t* pllAmount);
  int32_t iGetSubtotalDiscount(int32_t iCoo, char (&szType)[kCouponAdjustmentTypeSize],
                               int64_t* pllValue, int64_t* pllAmount);
  int32_t iFirstPayment();
  // Payments of the current coupon by number from 1; ends at the first number it lacks.
  int32_t iNextPayment(char (&szDescription)[kCouponPaymentSize], int64_t* pllValue);
  // The lines of the first coupon of that COO that has a line not empty.
  int32_t iGetPromoLines(int32_t iCoo, CouponPromoLines& aszLines);

  // Look-ups nothing in the library calls.
  int32_t iGetCoupon(int32_t iCoo, uint8_t* pbCancelled, char (&szIssueDateTime)[kCouponDateTimeSize],
                     int32_t* piCcf, char (&szMovementDate)[kCouponDateSize],
                     char (&szStore)[kCouponStoreSize], char (&szEcf)[kCouponEcfSize]);
  int32_t iGetItem(int32_t iCoo, int32_t iItem, uint8_t* pbCancelled, char (&szCode)[kCouponItemCodeSize],
                   char (&szDescription)[kCouponItemDescriptionSize], char (&szUnit)[kCouponUnitSize],
                   char (&szUnitPrice)[kCouponUnitPriceSize], char (&szTaxCode)[kCouponTaxCodeSize]);
  int32_t iGetPayment(int32_t iCoo, int32_t iNumber, char (&szDescription)[kCouponPaymentSize]);

  int32_t iCount() const { return iCouponCount; }
  // The coupons held in memory now (the others are in the working files).
  size_t nHeldInMemory() const { return m_resident.size(); }

 private:
  struct stEntry {
    stCoupon coupon;
    std::vector<stCouponItem> items;        // in the order added
    std::vector<stCouponPayment> payments;  // numbered 1, 2, ... in the order added
    // First item of each number, as an index into items.
    std::unordered_map<int32_t, size_t> firstItem;
    int32_t iNextOfCoo = -1;  // the next coupon of the same COO, by sequence
  };

  // The coupon of a sequence number, from memory or read back (then valid until the next read
  // back); null when it cannot be read.
  stEntry* pEntry(int32_t iSeq);
  // After a change to the coupon pEntry gave: a coupon kept in the working files is written again.
  void Changed(int32_t iSeq, stEntry* p);
  int32_t iFirstOfCoo(int32_t iCoo) const;
  void SetFirstOfCoo(int32_t iCoo, int32_t iSeq);
  stEntry* pFirstOfCoo(int32_t iCoo);
  // The first item of that number among the coupons of that COO, and the sequence of its coupon.
  stCouponItem* pItem(int32_t iCoo, int32_t iItem, int32_t* piSeq = nullptr);
  // Moves the oldest coupons held in memory past the limit to the working files.
  void Spill();
  std::string Pack(const stEntry& entry) const;
  bool bUnpack(const std::string& sBlock, stEntry& entry) const;
  bool bLoad(int32_t iSeq, stEntry& entry);

  int32_t iCouponCursor = 1;
  int32_t iPaymentCursor = 1;
  int64_t iItemCursor = 1;  // wider than an item number, so the walk ends after INT32_MAX
  int32_t iCouponCount = 0;
  stEntry* m_pCurrent = nullptr;  // returned last by iNextCoupon
  int32_t m_iCurrentSeq = -1;
  std::unique_ptr<stEntry> m_pCurrentRead;  // the current coupon when it was read back
  // The coupons held in memory: sequences m_iFirstResident onwards, in the order added.
  std::deque<std::unique_ptr<stEntry>> m_resident;
  int32_t m_iFirstResident = 0;
  // The first coupon of each COO: a table for the printer's six-digit numbers, a map for others.
  static constexpr int32_t kCooTable = 1000000;
  std::vector<int32_t> m_firstOfCoo;
  std::unordered_map<int32_t, int32_t> m_firstOfOtherCoo;
  // The working files.
  std::string m_sSpillBase;
  size_t m_nResident = 0;  // 0: every coupon stays in memory
  CCouponSpill m_spill;
  bool m_bSpillBroken = false;
  bool m_bFailed = false;
  std::unique_ptr<stEntry> m_pRead;  // the last coupon read back
  int32_t m_iReadSeq = -1;
};

}  // namespace norvane
