// A generation 4 coupon in progress for the tests of its discounts, surcharges and
// cancellations: rates, items booked as the coupon books a sale, and the sub-templates run
// through their handlers in the coupon's order (1858, 1937-1942, 1859/1860/1918, 1730-1735,
// 1884-1887) on hand-made bytes, into the checking recorder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "mfd/mfd4_parser.h"
#include "mfd/mfd_cursor.h"
#include "platform/env.h"
#include "support/fake_fs.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test::mfd4coupon {

using Bytes = std::string;
using Calls = std::vector<std::string>;

inline Bytes Le(uint64_t qwValue, int iBytes) {
  Bytes out;
  for (int i = 0; i < iBytes; ++i) out += static_cast<char>((qwValue >> (8 * i)) & 0xFF);
  return out;
}
inline Bytes Tpl(int iTemplate) { return Le(static_cast<uint64_t>(iTemplate), 2); }

// 1730 + width - 1: flags (0x80 subtotal, 0x40 surcharge, 0x20 percentage), then the value.
inline Bytes Adjust(uint8_t bFlags, uint64_t qwValue, int iWidth = 2) {
  return Tpl(1729 + iWidth) + static_cast<char>(bFlags) + Le(qwValue, iWidth);
}
// 1906-1911 (one-byte item) or 1912-1917 (two bytes): item, tax code, an unused value.
inline Bytes ItemReference(int iItem, bool bWide = false) {
  return Tpl(bWide ? 1913 : 1907) + Le(static_cast<uint64_t>(iItem), bWide ? 2 : 1) + '\x01' + Le(0, 2);
}
// 1858 and its kind.
inline Bytes Cancellation(int iKind) { return Tpl(1858) + static_cast<char>(iKind); }
// 1925-1930 (one-byte item) or 1931-1936 (two bytes): item, tax code, an unused value of 3 bytes.
inline Bytes Target(int iItem, bool bWide = false) {
  return Tpl(bWide ? 1933 : 1927) + Le(static_cast<uint64_t>(iItem), bWide ? 2 : 1) + '\x01' + Le(7, 3);
}
// 1937-1942: kind (1 discount, 2 surcharge), tax code, then 2 skipped bytes.
inline Bytes AdjustCancel(int iKind) { return Tpl(1938) + static_cast<char>(iKind) + '\x01' + Le(0xFFFF, 2); }
// 1884-1887 with its 1888-1891: flags, item byte, quantity, then 4 skipped bytes and the price.
inline Bytes Partial(uint8_t bFlags, int iItemByte, uint64_t qwQuantity, uint64_t qwPrice, int iQuantityBytes = 2,
                     int iPriceBytes = 2) {
  return Tpl(1883 + iQuantityBytes) + static_cast<char>(bFlags) + static_cast<char>(iItemByte) +
         Le(qwQuantity, iQuantityBytes) + Tpl(1887 + iPriceBytes) + Le(0xAAAAAAAA, 4) + Le(qwPrice, iPriceBytes);
}

constexpr int kEndTemplate = 1149;
constexpr int32_t kCoo = 42;
constexpr int32_t kCrz = 5;

class Mfd4CouponAdjustFixture : public ::testing::Test {
 protected:
  Mfd4CouponAdjustFixture() : m_fanOut(CRecordingMfdFanOut::kCheck, kMfd4CouponItems) { Restart(); }
  // A new parser and coupon, as a new test would have them.
  void Restart() {
    m_pParser = std::make_unique<CMfdParser4>(&m_fanOut);
    m_call = stMfd4CouponCall{};
    m_iConsumed = 0;
    SetRate(0, "Ta", 1800);
    SetRate(1, "Tb", 700);
    SetRate(2, "SC", 500);
    m_pParser->NameFixedRates(false);
    m_pParser->OwnerBlock().bIssDiscountAllowed = 1;
    m_pParser->CounterBlock().ai[kTotalsCrzBC] = kCrz;
    m_pParser->CounterBlock().ai[kTotalsCooBC] = kCoo;
  }
  void SetRate(int r, const char* szSymbol, int iRate) {
    stMfd4TaxRate& rate = m_pParser->AccountBlock().aTax[r];
    std::snprintf(rate.szSymbol, sizeof rate.szSymbol, "%s", szSymbol);
    rate.iRate = iRate;
  }

  // An item sold as the coupon books it: its record, the subtotal, the grand total, the day's
  // gross and ISS sales, and its rate. Quantity 1.000 by default, so the price is the total.
  int Sell(const char* szSymbol, int64_t llTotal, int64_t llQuantity = 1000, int64_t llPrice = -1) {
    const int n = m_call.item.iNextItem++;
    stMfd4CouponItem& item = Item(n);
    item = stMfd4CouponItem{};
    std::snprintf(item.szCode, sizeof item.szCode, "C%d", n);
    std::snprintf(item.szUnit, sizeof item.szUnit, "UN");
    std::snprintf(item.szTaxSymbol, sizeof item.szTaxSymbol, "%s", szSymbol);
    item.tax = m_pParser->TaxOfSymbol(szSymbol);
    item.llQuantity = llQuantity;
    item.llUnitPrice = llPrice < 0 ? llTotal : llPrice;
    item.iQuantityDecimals = 3;
    item.llTotal = llTotal;
    CMfdParser4& p = *m_pParser;
    p.CouponBlock().llCouponSubtotal += llTotal;
    p.AccountBlock().llGrandTotal += llTotal;
    Day(kMfd4DayGrossSales) += llTotal;
    if (CMfdParser4::bIsIssSymbol(szSymbol)) Day(kMfd4DayIssNetSales) += llTotal;
    p.AccumulateTaxTotal('*', szSymbol, llTotal, 1, 1);
    return n;
  }

  // The sub-templates in the bytes, each offered to the handlers in the coupon's order, up to
  // the end template. 0 when all were read, 1 when a handler found one unreadable, 2 at a
  // template no handler takes. A coupon cancellation stops the run: m_iConsumed is the
  // template it consumed.
  int Run(const Bytes& body) {
    m_fs.Write("/fake/mfd.bin", body + Tpl(kEndTemplate));
    m_pFile = m_fs.OpenFile("/fake/mfd.bin", kOpenRead);
    m_pCursor = std::make_unique<CMfdCursor>(*m_pFile);
    m_fanOut.Clear();
    using Handler = norvane::eMfd4Sub (CMfdParser4::*)(CMfdCursor&, int&, stMfd4CouponCall&);
    struct stRow {
      int iFirst, iLast;
      Handler handler;
    };
    const stRow rows[] = {
        {1858, 1858, &CMfdParser4::CouponCancellation},
        {1937, 1942, &CMfdParser4::AdjustmentCancellation},
        {1859, 1860, &CMfdParser4::WholeItemCancellation},
        {1918, 1918, &CMfdParser4::WholeItemCancellation},
        {1730, 1735, &CMfdParser4::CouponAdjustment},
        {1884, 1887, &CMfdParser4::PartialItemCancellation},
    };
    CMfdCursor& cursor = *m_pCursor;
    int t = cursor.iNextTemplate();
    while (t != kEndTemplate) {
      bool bTaken = false;
      for (const stRow& row : rows) {
        if (t < row.iFirst || t > row.iLast) continue;
        switch ((m_pParser.get()->*row.handler)(cursor, t, m_call)) {
          case norvane::eMfd4Sub::kNotMine:
            break;
          case norvane::eMfd4Sub::kTaken:
            bTaken = true;
            break;
          case norvane::eMfd4Sub::kUnreadable:
            return 1;
          case norvane::eMfd4Sub::kCouponEnds:
            m_iConsumed = t;
            return 0;
        }
      }
      if (!bTaken) return 2;
      t = cursor.iNextTemplate();
    }
    return 0;
  }

  stMfd4CouponItem& Item(int n) { return m_pParser->ItemTable()[n]; }
  stMfd4TaxRate& Rate(int r) { return m_pParser->AccountBlock().aTax[r]; }
  int64_t& Day(int i) { return m_pParser->AccountBlock().allDay[i]; }
  stMfd4CouponDocument& Coupon() { return m_pParser->CouponBlock(); }
  const Calls& AllCalls() const { return m_fanOut.Calls(); }
  Calls Names() const {
    Calls out;
    for (const std::string& s : m_fanOut.Calls()) out.push_back(s.substr(0, s.find('(')));
    return out;
  }

  CFakeFs m_fs;
  CRecordingMfdFanOut m_fanOut;
  std::unique_ptr<CMfdParser4> m_pParser;
  std::unique_ptr<CRawFile> m_pFile;
  std::unique_ptr<CMfdCursor> m_pCursor;
  stMfd4CouponCall m_call;
  int m_iConsumed = 0;
};

}  // namespace norvane::test::mfd4coupon
