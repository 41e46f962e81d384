// The named writer records of the recording fan-out: each field in its order, each text slot
// checked for its terminator.
#include <cstdlib>

#include "support/recording_mfd_fan_out.h"
#include "writers/paf_writer.h"
#include "writers/regulatory_records.h"

namespace norvane::test {

// Each overload lays one writer record down as one recorded entry: it opens the record, hands
// every field to the helper for its kind (text slot, integer or single character) and closes it
// again. The type of the argument picks the overload, so callers need no tag. The order of the
// helper calls is the order of the recording, so moving a line changes what is recorded.
void CRecordingMfdFanOut::Record(const stCtpCouponRecord& r) {
  OpenRecord();
  Slot(r.szSerial);
  Int(r.bLetter);
  Slot(r.szModel);
  Int(r.iCcf);
  Int(r.iCoo);
  Slot(r.szDate);
  Int(r.llSubtotal);
  Int(r.llDiscount);
  Char(r.cDiscountKind);
  Int(r.llSurcharge);
  Char(r.cSurchargeKind);
  Int(r.llNetTotal);
  Char(r.cCancel);
  Int(r.llCancelledSurcharge);
  Char(r.cOrder);
  Slot(r.szBuyerName);
  Slot(r.szBuyerDocument);
  CloseRecord();
}

void CRecordingMfdFanOut::Record(const stCtpItemRecord& r) {
  OpenRecord();
  Slot(r.szSerial);
  Int(r.bLetter);
  Slot(r.szModel);
  // COO and CCF are text slots in this record, while the coupon record holds them as integers.
  Slot(r.szCoo);
  Slot(r.szCcf);
  Slot(r.szItemNumber);
  // strtol and the std::string in the message both read up to a zero byte, so the text is parsed
  // only when one lies inside the array.
  if (std::memchr(r.szItemNumber, 0, sizeof r.szItemNumber)) {
    char* pEnd = nullptr;
    const long lItem = std::strtol(r.szItemNumber, &pEnd, 10);
    // The whole text must be a number from 1 up to, but not including, m_iItemTable. With a table
    // of 500, "499" passes, while "0", "500", "12A" and an empty text fail.
    if (pEnd == r.szItemNumber || *pEnd != '\0' || lItem < 1 || lItem >= m_iItemTable) {
      Fail("item number text \"" + std::string(r.szItemNumber) + "\" outside the item table");
    }
  }
  Slot(r.szProductCode);
  Slot(r.szDescription);
  Int(r.llQuantity);
  Slot(r.szUnit);
  Int(r.llUnitPrice);
  Int(r.llDiscount);
  Int(r.llSurcharge);
  Int(r.llNetTotal);
  Slot(r.szTaxCode);
  Char(r.cCancel);
  Slot(r.szCancelledQuantity);
  Slot(r.szCancelledValue);
  Slot(r.szCancelledSurcharge);
  Char(r.cRounding);
  Char(r.cQuantityDecimals);
  Char(r.cPriceDecimals);
  CloseRecord();
}

void CRecordingMfdFanOut::Record(const stCtpVoucherItemRecord& r) {
  OpenRecord();
  Slot(r.szSerial);
  Int(r.bLetter);
  Slot(r.szModel);
  Slot(r.szFirstCounter);
  Slot(r.szSecondCounter);
  Slot(r.szItemNumber);
  Slot(r.szTotaliser);
  Int(r.llValue);
  Int(r.llDiscount);
  Int(r.llSurcharge);
  Int(r.llNetValue);
  Char(r.cCancel);
  Int(r.llCancelledSurcharge);
  CloseRecord();
}

void CRecordingMfdFanOut::Record(const stCtpPaymentRecord& r) {
  OpenRecord();
  Slot(r.szSerial);
  Int(r.bLetter);
  Slot(r.szModel);
  Int(r.iCoo);
  Int(r.iCcf);
  Int(r.iGnf);
  Slot(r.szMeans);
  Int(r.llValue);
  Char(r.cReversal);
  Int(r.llReversed);
  CloseRecord();
}

void CRecordingMfdFanOut::Record(const stCtpOtherDocRecord& r) {
  OpenRecord();
  Slot(r.szSerial);
  Int(r.bLetter);
  Slot(r.szModel);
  Int(r.iCoo);
  Int(r.iGnf);
  Int(r.iGrg);
  Int(r.iCdc);
  Int(r.iCrz);
  Slot(r.szDenomination);
  Slot(r.szDate);
  Slot(r.szTime);
  CloseRecord();
}

void CRecordingMfdFanOut::Record(const stSinItemRecord& r) {
  OpenRecord();
  Int(r.iDay);
  Int(r.iCoo);
  Int(r.iCrz);
  // The sequence goes through ItemNumber rather than Int, as iItem does in the mirror's item
  // records.
  ItemNumber(r.iSequence);
  Slot(r.szProductCode);
  Int(r.llQuantity);
  Slot(r.szDescription);
  Slot(r.szUnit);
  Int(r.llValue);
  Slot(r.szTaxCode);
  Int(r.llIcms);
  Int(r.llDiscount);
  Int(r.llCancelledValue);
  CloseRecord();
}

}  // namespace norvane::test
