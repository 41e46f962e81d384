// The records of the journal file and their codecs: explicit little-endian fields at fixed
// offsets over byte spans (the fields are unaligned). Each encoder zero-fills its span before
// it fills it, so a journal's bytes depend only on what was recorded.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

// Sizes of the records and of the areas of the journal file.
constexpr size_t kJournalHeaderSize = 468;
constexpr size_t kJournalPafBlockSize = 176;
constexpr size_t kJournalDocumentSize = 190;
constexpr size_t kJournalItemSize = 188;
constexpr size_t kJournalPaymentSize = 32;
constexpr size_t kJournalTotaliserSize = 36;
constexpr size_t kJournalKeyedTotalSize = 27;
constexpr size_t kJournalKeyedSlotSize = 1 + kJournalKeyedTotalSize;  // tag byte and body

// The body that follows a record's tag byte in the record area; 0 for a byte that is no tag.
constexpr size_t JournalRecordBodySize(uint8_t bTag) {
  switch (bTag) {
    case 'M':
    case 'S':
      return kJournalDocumentSize;
    case 'A':
    case 'P':
      return kJournalItemSize;
    case 'L':
      return kJournalPaymentSize;
    case 'T':
      return kJournalTotaliserSize;
    case 'E':
    case 'U':
      return kJournalKeyedTotalSize;
    default:
      return 0;
  }
}

constexpr int32_t kJournalItemSlots = 1000;
constexpr int32_t kJournalPaymentSlots = 21;
constexpr int32_t kJournalKeyedSlots = 21;
// A document carries at most 20 payments: the slot after the twentieth stays empty.
constexpr int32_t kJournalDocumentPayments = kJournalPaymentSlots - 1;
// Where an item's description lies in its record: a slot whose description is empty is free.
constexpr size_t kJournalItemDescriptionOffset = 18;

// Offsets of the areas of the journal file.
constexpr int32_t kJournalHeaderOffset = 0;
// The header's inconsistency mark (int32, not 0 when the day may not be made into files: the
// first cause marked, eJournalMark of journal_seam.h), written on its own so that no other byte of the header
// changes with it.
constexpr int32_t kJournalInconsistentOffset = 460;
// The header's expected Z counter (int32): the reduction counter the day's Z must carry, which
// also tells whether the printer has reduced since the day began.
constexpr int32_t kJournalExpectedCrzOffset = 464;
constexpr int32_t kJournalPafOffset = 468;
constexpr int32_t kJournalDocumentOffset = 644;
constexpr int32_t kJournalItemTableOffset = 834;
constexpr int32_t kJournalPaymentTableOffset = 188834;
constexpr int32_t kJournalNonFiscalTableOffset = 189506;
constexpr int32_t kJournalPaymentMeansTableOffset = 190094;
constexpr int32_t kJournalRecordAreaOffset = 190682;
// A new file: the header, the current document and the item and payment tables.
constexpr uint64_t kNewJournalSize = 189330;

// A record-area end lies in the record area and in the file, or at the area's start: a new
// file ends before the area, and its first record extends it.
constexpr bool bRecordAreaEndInside(int64_t llEnd, int64_t llFileSize) {
  return llEnd >= kJournalRecordAreaOffset &&
         (llEnd <= llFileSize || llEnd == kJournalRecordAreaOffset);
}

constexpr char kJournalSignature[] = "MFD_IND";
// Offset and length of the version text that a journal of this version carries.
constexpr size_t kJournalVersionOffset = 451;
constexpr size_t kJournalVersionCompared = 8;

// Texts are kept in memory with room for a terminator after the field's full width.
struct stJournalHeader {
  char szSignature[9];
  char szSerial[21];
  char cAdditionalMf;  // a blank when the ECF has none
  char szEcfType[8];
  char szBrand[21];
  char szModel[21];
  char szSbVersion[11];
  char szEcfNumber[4];
  char szCnpj[15];
  char szIe[15];
  char szCompanyName[41];
  char szAddress[81];
  char szUserDate[9];
  char szUserTime[7];
  char szGrandTotal[19];
  char szCro[7];
  char szUserNumber[3];
  char szDayDate[9];  // YYYYMMDD, empty while no day is open
  char szGrossSales[25];
  char szCrz[7];
  char szCoo[7];
  char szGnf[7];
  char szCcf[7];
  char szCounter6[7];
  char szCounter7[7];
  char szGrg[7];
  char szCounter9[7];
  char szCfd[7];
  char szCountersDate[9];
  char szCountersTime[7];
  int32_t iRecordAreaEnd;
  int32_t iItemWritePos;
  int32_t iPaymentWritePos;
  char szVersion[10];
  int32_t iInconsistent;
  int32_t iExpectedCrz;
};

struct stJournalPafBlock {
  char szCnpj[15];
  char szIe[15];
  char szIm[15];
  char szCompanyName[41];
  char szApplication[41];
  char szVersion[11];
  char szMd5[33];
  char szRequirements[5];
};

struct stJournalDocument {
  int32_t iCcf;
  int32_t iGnf;
  int32_t iCoo;  // 0: no document open
  char szDate[9];
  int64_t llSubtotal;
  int64_t llDiscount;
  char cDiscountKind;
  int64_t llSurcharge;
  char cSurchargeKind;
  int64_t llNetTotal;
  char cCancelled;
  int64_t llCancelledSurcharges;
  char cOrder;
  char szBuyerName[41];
  char szBuyerId[16];
  int32_t iBuyerCoo;
  int32_t iBuyerMode;
  char szPendingName[41];
  char szPendingId[16];
  int32_t iPendingCoo;
  int32_t iPendingMode;
};

struct stJournalItem {
  int32_t iNumber;
  char szCode[15];
  char szDescription[101];  // empty: the slot is free
  int32_t iQuantity;
  char szUnit[4];
  int64_t llUnitPrice;
  int64_t llDiscount;
  int64_t llSurcharge;
  int64_t llNetTotal;
  char szTax[8];
  char cCancelled;
  int32_t iCancelledQuantity;
  int64_t llCancelledValue;
  int64_t llCancelledSurcharges;
  char cRounding;
  char cQuantityDecimals;
  char cPriceDecimals;
};

struct stJournalPayment {
  char szName[16];  // empty: the slot is free
  int64_t llAmount;
  char cCancelled;
  int64_t llCancelledAmount;
};

struct stJournalTotaliser {
  int32_t iCoo;
  int32_t iGnf;
  int32_t iGrg;
  int32_t iCdc;
  int32_t iCrz;
  char szName[3];
  char szDate[9];
  char szTime[7];
};

struct stJournalKeyedTotal {
  int32_t iCrz;
  char szName[16];
  int64_t llValue;
};

// Little-endian loads and stores of unaligned fields.
void StoreLe32(uint8_t* pb, int32_t iValue);
void StoreLe64(uint8_t* pb, int64_t llValue);
int32_t LoadLe32(const uint8_t* pb);
int64_t LoadLe64(const uint8_t* pb);
// A text in a field of nWidth bytes: zero-terminated only when shorter than the field.
void StoreText(uint8_t* pb, size_t nWidth, const char* szText);
// Up to nWidth bytes, ending at the first zero byte; szOut holds nWidth + 1.
void LoadText(const uint8_t* pb, size_t nWidth, char* szOut);
// A text into an image field of nFieldSize bytes: cut to nFieldSize - 1 characters, the rest
// zero. A null text is empty.
void CopyText(char* szField, size_t nFieldSize, const char* szText);

// Each encoder writes the record's whole span; each decoder fills the whole image.
void EncodeJournalHeader(const stJournalHeader& header, uint8_t* pb);
void DecodeJournalHeader(const uint8_t* pb, stJournalHeader& header);
void EncodeJournalPafBlock(const stJournalPafBlock& block, uint8_t* pb);
void DecodeJournalPafBlock(const uint8_t* pb, stJournalPafBlock& block);
void EncodeJournalDocument(const stJournalDocument& document, uint8_t* pb);
void DecodeJournalDocument(const uint8_t* pb, stJournalDocument& document);
void EncodeJournalItem(const stJournalItem& item, uint8_t* pb);
void DecodeJournalItem(const uint8_t* pb, stJournalItem& item);
void EncodeJournalPayment(const stJournalPayment& payment, uint8_t* pb);
void DecodeJournalPayment(const uint8_t* pb, stJournalPayment& payment);
void EncodeJournalTotaliser(const stJournalTotaliser& totaliser, uint8_t* pb);
void DecodeJournalTotaliser(const uint8_t* pb, stJournalTotaliser& totaliser);
void EncodeJournalKeyedTotal(const stJournalKeyedTotal& total, uint8_t* pb);
void DecodeJournalKeyedTotal(const uint8_t* pb, stJournalKeyedTotal& total);

// True when the first bytes of a file (at least the header) carry the signature and the
// version text of this version.
bool bIsCurrentJournal(const uint8_t* pbHeader, size_t nSize, const char* szVersion);

}  // namespace norvane
