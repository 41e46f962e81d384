// Argument blocks of the mirror's document frame, filled by the detail-tape parsers and read by
// the header and footer renderers and by the XML coupon writer. Texts are zero-terminated in
// their slots; a slot of n bytes holds at most n - 1 characters, and a reader never goes past it.
#pragma once

#include <cstdint>
#include <type_traits>

namespace norvane {

// Document types of the header and footer.
enum : int32_t {
  kMirrorDocXReading = 0,  // also the intervention entry and exit readings
  kMirrorDocCoupon = 1,
  kMirrorDocVoucher = 2,
  kMirrorDocReport = 3,
  kMirrorDocCreditVoucher = 4,
  kMirrorDocReduction = 5,
  kMirrorDocCouponCancel = 6,
  kMirrorDocVoucherCancel = 7,  // or a payment-means reversal
  kMirrorDocMemoryReading = 8,
};

// Identification of the layout A header.
struct stMirrorDocIdA {
  char szCompanyLine[4][41];
  char szCnpj[21];
  char szIe[21];
  char szIm[21];           // may be empty
  char szEcfNumber[5];     // read by the XML coupon writer, not printed in the header
  char szStoreNumber[5];   // may be empty
  int32_t iFirstCoo;       // range printed on the issue line
  int32_t iLastCoo;
};

// Identification of the layout B header.
struct stMirrorDocIdB {
  char szCompanyLine[4][57];
  char szCnpj[21];
  char szIe[21];
  char szIm[21];
  char szEcfNumber[5];
  char szStoreNumber[5];
  int32_t iFirstCoo;
  int32_t iLastCoo;
  int32_t iIdLineMode;     // 0 with an empty IM: CNPJ and IE share one line
};

// Identification of the layout C header.
struct stMirrorDocIdC {
  char szCompanyLine[5][58];
  char szCnpj[21];
  char szIe[21];
  char szIm[21];
  char szEcfNumber[5];
  char szStoreNumber[5];
  int32_t iFirstCoo;       // not printed in layout C
  int32_t iLastCoo;
  int32_t iIdLineMode;
};

// Consumer of layouts A and B; all zeros when the document has none.
struct stMirrorConsumer {
  char szConsumerId[21];   // CNPJ or CPF
  char szConsumerName[31];
  char szConsumerAddress[41];
  char szConsumerAddress2[40];
};

// Consumer of layout C.
struct stMirrorConsumerC {
  uint8_t bBareIdLabels;   // header only: print the registration labels without values
  char szConsumerId[21];
  char szConsumerName[31];
  char szConsumerAddress[41];
  char szConsumerAddress2[40];
};

// Document counters of the layout A parser, in its order; the reserved slots are not read.
struct stMirrorCountersA {
  int32_t iReserved1;
  int32_t iCoo;
  int32_t iCrz;
  int32_t iReserved4;
  int32_t iGnf;
  int32_t iCdc;
  int32_t iNfc;
  int32_t iGrg;
  int32_t iCcf;
  int32_t iCfc;
  int32_t iReserved11;
  int32_t iCer;
};

// Document counters of the layout B and C parsers, in their order.
struct stMirrorCountersBC {
  int32_t iCoo;
  int32_t iCrz;
  int32_t iReserved3;
  int32_t iGnf;
  int32_t iCcf;
  int32_t iGrg;
  int32_t iReserved7;
  int32_t iCdc;
  int32_t iNfc;
  int32_t iCfc;
  int32_t iCer;
};

// Identification of the footer, the same in every layout.
struct stMirrorFooterId {
  char szModel[32];
  char szBrand[32];
  char szEcfType[32];
  char szEcfNumber[5];
  char szStoreNumber[5];   // may be empty
  char szSerial[32];
  int8_t cVersionMajor;
  int8_t cVersionMinor;
  int8_t cVersionRelease;
};

static_assert(std::is_trivially_copyable_v<stMirrorDocIdA> &&
              std::is_trivially_copyable_v<stMirrorDocIdB> &&
              std::is_trivially_copyable_v<stMirrorDocIdC> &&
              std::is_trivially_copyable_v<stMirrorConsumer> &&
              std::is_trivially_copyable_v<stMirrorConsumerC> &&
              std::is_trivially_copyable_v<stMirrorFooterId>,
              "producers fill the blocks with zeros and copy them as bytes");

}  // namespace norvane
