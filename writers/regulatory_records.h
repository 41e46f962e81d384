// The records that the fiscal-memory readers, the detail-tape parsers and the journal hand to
// the regulatory writers, one structure per kind, fields in their order and by name. The Ato
// COTEPE and the PAF-ECF writers take the same records.
//
// Texts are zero-terminated in slots one byte wider than their field; an empty slot is "none"
// (the writer then uses its default). A record comes from outside, so a reader bounds every text
// by its slot (SlotText of mirror/mirror_text.h: at most the slot's size less one, also when the
// terminator is missing). Amounts are cents, quantities units of their decimals; the letter code
// is 0 for no additional fiscal memory, else 1, 2, 3 ... for "A", "B", "C" ...
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "mirror/mirror_text.h"

namespace norvane {

// Fills a slot, cut to its width and terminated.
template <size_t N>
void SetSlot(char (&szSlot)[N], std::string_view sText) {
  size_t n = sText.size() < N - 1 ? sText.size() : N - 1;
  if (n != 0) memcpy(szSlot, sText.data(), n);  // an empty view may carry no pointer at all
  memset(szSlot + n, 0, N - n);
}

// A fiscal coupon (E14); the same record carries a non-fiscal voucher (E19), whose GNF takes
// the CCF's place.
struct stCtpCouponRecord {
  char szSerial[21];
  uint8_t bLetter;
  char szModel[21];
  int32_t iCcf;  // the GNF for a voucher
  int32_t iCoo;
  char szDate[9];  // YYYYMMDD
  int64_t llSubtotal;
  int64_t llDiscount;
  char cDiscountKind;  // 'V' value, 'P' percentage
  int64_t llSurcharge;
  char cSurchargeKind;
  int64_t llNetTotal;
  char cCancel;  // 'S' cancelled, 'N' not
  int64_t llCancelledSurcharge;
  char cOrder;  // 'D' discount first, 'A' surcharge first
  char szBuyerName[41];
  char szBuyerDocument[15];  // CPF or CNPJ

  int32_t& iGnf() { return iCcf; }
  int32_t iGnf() const { return iCcf; }
};

// An item of a fiscal coupon (E15).
struct stCtpItemRecord {
  char szSerial[21];
  uint8_t bLetter;
  char szModel[21];
  char szCoo[10];
  char szCcf[10];
  char szItemNumber[4];  // 1 to 999
  char szProductCode[15];
  char szDescription[101];  // a last byte 0x7F marks an item of own production
  int64_t llQuantity;       // in units of the quantity decimals
  char szUnit[4];
  int64_t llUnitPrice;  // in units of the price decimals
  int64_t llDiscount;
  int64_t llSurcharge;
  int64_t llNetTotal;
  char szTaxCode[8];  // partial totaliser
  char cCancel;       // 'S', 'P' partial, 'N' (zero or blank count as 'N')
  char szCancelledQuantity[8];
  char szCancelledValue[14];
  char szCancelledSurcharge[14];
  char cRounding;  // 'T', 'A', or 1 for 'A', 0 for 'T'
  char cQuantityDecimals;  // '2' or '3'
  char cPriceDecimals;
};

// An item of a non-fiscal voucher (E20).
struct stCtpVoucherItemRecord {
  char szSerial[21];
  uint8_t bLetter;
  char szModel[21];
  char szFirstCounter[10];   // in the order of E20
  char szSecondCounter[10];
  char szItemNumber[4];
  char szTotaliser[16];
  int64_t llValue;
  int64_t llDiscount;
  int64_t llSurcharge;
  int64_t llNetValue;
  char cCancel;  // zero for 'N'
  int64_t llCancelledSurcharge;
};

// A payment of a coupon or a voucher (E21).
struct stCtpPaymentRecord {
  char szSerial[21];
  uint8_t bLetter;
  char szModel[21];
  int32_t iCoo;
  int32_t iCcf;
  int32_t iGnf;
  char szMeans[16];
  int64_t llValue;
  char cReversal;  // zero for 'N'
  int64_t llReversed;
};

// A Z reduction (E12 and E13). An empty text leaves the stored field as it was, so a reduction
// can be completed by later records.
struct stCtpReductionRecord {
  char szSerial[21];
  uint8_t bLetter;
  char szModel[21];
  char szUserNumber[3];
  char szCrz[7];
  char szCoo[10];
  char szCro[7];
  char szMovementDate[9];  // YYYYMMDD
  char szEmissionDate[9];
  char szEmissionTime[7];  // hhmmss
  char szGrossSales[15];   // digits, cents
  char cIssqnDiscount;     // 'S' or 'N'; zero for none
};

// Another document of the detail tape (E16).
struct stCtpOtherDocRecord {
  char szSerial[21];
  uint8_t bLetter;
  char szModel[21];
  int32_t iCoo;
  int32_t iGnf;
  int32_t iGrg;
  int32_t iCdc;
  int32_t iCrz;  // of a Z reduction document; 0 for the others
  char szDenomination[3];  // "LX", "RZ", "CN", "RG", "CC", "NC", "MF"
  char szDate[9];
  char szTime[7];
};

// The identification of the ECF (E01), with the name of the source that gives it.
struct stCtpIdentRecord {
  char szSerial[21];
  uint8_t bLetter;
  char szEcfType[8];
  char szBrand[21];
  char szModel[21];
  char szSoftwareVersion[11];
  char szInstallationDate[9];
  char szInstallationTime[7];
  char szSequenceNumber[4];
  char szUserCnpj[15];
  char szSource[4];  // "MF", "MFD" or "RZ " (with its blank)
};

// The taxpayer (E02).
struct stCtpTaxpayerRecord {
  char szSerial[21];
  uint8_t bLetter;
  char szModel[21];
  char szCnpj[15];
  char szIe[32];  // as printed: points, slashes and dashes are cleaned by the writer
  char szName[41];
  char szAddress[121];
  char szRegistrationDate[9];
  char szRegistrationTime[7];
  char szCro[7];
  char szGrandTotal[19];
  char szUserNumber[3];
};

// The counters and totals of the ECF (E11). Bound by name: callers list CRZ first, the file
// puts CRO first.
struct stCtpCounters {
  char szCro[7];
  char szCrz[7];
  char szCoo[10];
  char szGnf[10];
  char szCcf[10];
  char szSixthCounter[7];
  char szSeventhCounter[7];
  char szGrg[10];
  char szNinthCounter[7];
  char szCfd[7];
  char szGrandTotal[19];
  char szDate[9];
  char szTime[7];
};

// One item of a document for the Sintegra file (the journal's stSintegraItemRow, copied field by
// field). "CANC" as the tax code marks a cancellation.
struct stSinItemRecord {
  int32_t iDay;  // day number
  int32_t iCoo;
  int32_t iCrz;       // for the generation's range test only
  int32_t iSequence;  // the item number
  char szProductCode[15];
  int64_t llQuantity;  // thousandths
  char szDescription[234];  // a last byte 0x7F marks own production
  char szUnit[4];
  int64_t llValue;  // the item's total
  char szTaxCode[5];  // four rate digits, "F", "I", "N", ... or "CANC"
  int64_t llIcms;
  int64_t llDiscount;
  int64_t llCancelledValue;
};

}  // namespace norvane
