/*
 * Converts the journal's fixed-size records between their bytes in the file and the structs the
 * program works with. Each record kind has one table of fields that drives both directions, so
 * Decode looks for a field exactly where Encode put it. The tables are checked at compile time
 * against the record sizes and the struct members. The public functions pair a struct with its
 * table and hand both to the templates, which rely on the little-endian and text helpers.
 * Conversion keeps no state and does not judge the values; the caller owns the buffers, which must
 * hold a full record.
 */
#include "journal/journal_records.h"

#include <cstddef>
#include <cstring>

namespace norvane {

namespace {

// The kind picks the conversion. A kChar is one raw byte copied as it is, zero included, and its
// member has no terminator, unlike a kText of width 1, whose member would need two bytes.
enum class eField : uint8_t { kText, kChar, kInt32, kInt64 };

// One field of a record: where it lies in the file's bytes and in the in-memory image.
struct stField {
  eField eKind;
  size_t nOffset;
  // Bytes taken in the file; for a text this leaves out the terminator, which exists only in
  // memory.
  size_t nWidth;
  size_t nMember;
  // Read only by bLayoutHolds; the conversions go by nWidth and trust that the two agree.
  size_t nMemberSize;
};

// The argument order follows the members of stField. As an example, szSerial at 8 with width 20
// covers file bytes 8 to 27, while its member takes 21 bytes in memory.
#define NORVANE_TEXT(S, m, off, w) stField{eField::kText, off, w, offsetof(S, m), sizeof(S::m)}
#define NORVANE_CHAR(S, m, off) stField{eField::kChar, off, 1, offsetof(S, m), sizeof(S::m)}
#define NORVANE_I32(S, m, off) stField{eField::kInt32, off, 4, offsetof(S, m), sizeof(S::m)}
#define NORVANE_I64(S, m, off) stField{eField::kInt64, off, 8, offsetof(S, m), sizeof(S::m)}

// Offsets are the file format: moving one makes existing journals unreadable. Bytes that no entry
// names, such as 28 and 241 to 280, are written as zero and dropped on reading. iInconsistent has
// room only at 460, since szVersion ends there and iExpectedCrz starts at 464. The three cursors
// pass through unchecked; CheckCursors tests them after the header is read.
constexpr stField kHeaderFields[] = {
    NORVANE_TEXT(stJournalHeader, szSignature, 0, 8),
    NORVANE_TEXT(stJournalHeader, szSerial, 8, 20),
    NORVANE_CHAR(stJournalHeader, cAdditionalMf, 29),
    NORVANE_TEXT(stJournalHeader, szEcfType, 30, 7),
    NORVANE_TEXT(stJournalHeader, szBrand, 37, 20),
    NORVANE_TEXT(stJournalHeader, szModel, 57, 20),
    NORVANE_TEXT(stJournalHeader, szSbVersion, 77, 10),
    NORVANE_TEXT(stJournalHeader, szEcfNumber, 87, 3),
    NORVANE_TEXT(stJournalHeader, szCnpj, 91, 14),
    NORVANE_TEXT(stJournalHeader, szIe, 106, 14),
    NORVANE_TEXT(stJournalHeader, szCompanyName, 121, 40),
    NORVANE_TEXT(stJournalHeader, szAddress, 161, 80),
    NORVANE_TEXT(stJournalHeader, szUserDate, 281, 8),
    NORVANE_TEXT(stJournalHeader, szUserTime, 290, 6),
    NORVANE_TEXT(stJournalHeader, szGrandTotal, 297, 18),
    NORVANE_TEXT(stJournalHeader, szCro, 316, 6),
    NORVANE_TEXT(stJournalHeader, szUserNumber, 323, 2),
    NORVANE_TEXT(stJournalHeader, szDayDate, 326, 8),
    NORVANE_TEXT(stJournalHeader, szGrossSales, 335, 24),
    NORVANE_TEXT(stJournalHeader, szCrz, 360, 6),
    NORVANE_TEXT(stJournalHeader, szCoo, 367, 6),
    NORVANE_TEXT(stJournalHeader, szGnf, 374, 6),
    NORVANE_TEXT(stJournalHeader, szCcf, 381, 6),
    NORVANE_TEXT(stJournalHeader, szCounter6, 388, 6),
    NORVANE_TEXT(stJournalHeader, szCounter7, 395, 6),
    NORVANE_TEXT(stJournalHeader, szGrg, 402, 6),
    NORVANE_TEXT(stJournalHeader, szCounter9, 409, 6),
    NORVANE_TEXT(stJournalHeader, szCfd, 416, 6),
    NORVANE_TEXT(stJournalHeader, szCountersDate, 423, 8),
    NORVANE_TEXT(stJournalHeader, szCountersTime, 432, 6),
    NORVANE_I32(stJournalHeader, iRecordAreaEnd, 439),
    NORVANE_I32(stJournalHeader, iItemWritePos, 443),
    NORVANE_I32(stJournalHeader, iPaymentWritePos, 447),
    NORVANE_TEXT(stJournalHeader, szVersion, 451, 9),
    NORVANE_I32(stJournalHeader, iInconsistent, kJournalInconsistentOffset),
    NORVANE_I32(stJournalHeader, iExpectedCrz, 464),
};

// Each text here is followed by one unnamed byte before the next begins, and Encode leaves it
// zero.
constexpr stField kPafFields[] = {
    NORVANE_TEXT(stJournalPafBlock, szCnpj, 0, 14),
    NORVANE_TEXT(stJournalPafBlock, szIe, 15, 14),
    NORVANE_TEXT(stJournalPafBlock, szIm, 30, 14),
    NORVANE_TEXT(stJournalPafBlock, szCompanyName, 45, 40),
    NORVANE_TEXT(stJournalPafBlock, szApplication, 86, 40),
    NORVANE_TEXT(stJournalPafBlock, szVersion, 127, 10),
    NORVANE_TEXT(stJournalPafBlock, szMd5, 138, 32),
    NORVANE_TEXT(stJournalPafBlock, szRequirements, 171, 4),
};

// Fields follow each other without gaps, so numbers fall on odd offsets, such as llSurcharge at
// 37. That is why they are moved byte by byte and the struct is not copied whole.
constexpr stField kDocumentFields[] = {
    NORVANE_I32(stJournalDocument, iCcf, 0),
    NORVANE_I32(stJournalDocument, iGnf, 4),
    NORVANE_I32(stJournalDocument, iCoo, 8),
    NORVANE_TEXT(stJournalDocument, szDate, 12, 8),
    NORVANE_I64(stJournalDocument, llSubtotal, 20),
    NORVANE_I64(stJournalDocument, llDiscount, 28),
    NORVANE_CHAR(stJournalDocument, cDiscountKind, 36),
    NORVANE_I64(stJournalDocument, llSurcharge, 37),
    NORVANE_CHAR(stJournalDocument, cSurchargeKind, 45),
    NORVANE_I64(stJournalDocument, llNetTotal, 46),
    NORVANE_CHAR(stJournalDocument, cCancelled, 54),
    NORVANE_I64(stJournalDocument, llCancelledSurcharges, 55),
    NORVANE_CHAR(stJournalDocument, cOrder, 63),
    NORVANE_TEXT(stJournalDocument, szBuyerName, 64, 40),
    NORVANE_TEXT(stJournalDocument, szBuyerId, 104, 15),
    NORVANE_I32(stJournalDocument, iBuyerCoo, 119),
    NORVANE_I32(stJournalDocument, iBuyerMode, 123),
    NORVANE_TEXT(stJournalDocument, szPendingName, 127, 40),
    NORVANE_TEXT(stJournalDocument, szPendingId, 167, 15),
    NORVANE_I32(stJournalDocument, iPendingCoo, 182),
    NORVANE_I32(stJournalDocument, iPendingMode, 186),
};

// The size this table is checked against is also the step CheckCursors uses to decide whether an
// item write position falls on a slot boundary.
constexpr stField kItemFields[] = {
    NORVANE_I32(stJournalItem, iNumber, 0),
    NORVANE_TEXT(stJournalItem, szCode, 4, 14),
    NORVANE_TEXT(stJournalItem, szDescription, 18, 100),
    NORVANE_I32(stJournalItem, iQuantity, 118),
    NORVANE_TEXT(stJournalItem, szUnit, 122, 3),
    NORVANE_I64(stJournalItem, llUnitPrice, 125),
    NORVANE_I64(stJournalItem, llDiscount, 133),
    NORVANE_I64(stJournalItem, llSurcharge, 141),
    NORVANE_I64(stJournalItem, llNetTotal, 149),
    NORVANE_TEXT(stJournalItem, szTax, 157, 7),
    NORVANE_CHAR(stJournalItem, cCancelled, 164),
    NORVANE_I32(stJournalItem, iCancelledQuantity, 165),
    NORVANE_I64(stJournalItem, llCancelledValue, 169),
    NORVANE_I64(stJournalItem, llCancelledSurcharges, 177),
    NORVANE_CHAR(stJournalItem, cRounding, 185),
    NORVANE_CHAR(stJournalItem, cQuantityDecimals, 186),
    NORVANE_CHAR(stJournalItem, cPriceDecimals, 187),
};

constexpr stField kPaymentFields[] = {
    NORVANE_TEXT(stJournalPayment, szName, 0, 15),
    NORVANE_I64(stJournalPayment, llAmount, 15),
    NORVANE_CHAR(stJournalPayment, cCancelled, 23),
    NORVANE_I64(stJournalPayment, llCancelledAmount, 24),
};

constexpr stField kTotaliserFields[] = {
    NORVANE_I32(stJournalTotaliser, iCoo, 0),
    NORVANE_I32(stJournalTotaliser, iGnf, 4),
    NORVANE_I32(stJournalTotaliser, iGrg, 8),
    NORVANE_I32(stJournalTotaliser, iCdc, 12),
    NORVANE_I32(stJournalTotaliser, iCrz, 16),
    NORVANE_TEXT(stJournalTotaliser, szName, 20, 2),
    NORVANE_TEXT(stJournalTotaliser, szDate, 22, 8),
    NORVANE_TEXT(stJournalTotaliser, szTime, 30, 6),
};

constexpr stField kKeyedTotalFields[] = {
    NORVANE_I32(stJournalKeyedTotal, iCrz, 0),
    NORVANE_TEXT(stJournalKeyedTotal, szName, 4, 15),
    NORVANE_I64(stJournalKeyedTotal, llValue, 19),
};

#undef NORVANE_TEXT
#undef NORVANE_CHAR
#undef NORVANE_I32
#undef NORVANE_I64

// Every field lies inside the record, in order without overlap, and its image member has
// the width of the field (a text one more, for its terminator).
template <size_t N>
consteval bool bLayoutHolds(const stField (&fields)[N], size_t nRecordSize) {
  // First byte not yet claimed by an earlier field, which is why the tables must be listed in
  // offset order.
  size_t nEnd = 0;
  for (const stField& field : fields) {
    // Gaps pass and overlaps fail: after szSerial ends at 28, cAdditionalMf may start at 29 but
    // not at 27. Unnamed bytes at the end of a record pass too.
    if (field.nOffset < nEnd || field.nOffset + field.nWidth > nRecordSize) return false;
    // The extra byte matters because LoadText writes nWidth + 1 bytes; a member without it would
    // have its neighbour overwritten.
    size_t nWant = field.eKind == eField::kText ? field.nWidth + 1 : field.nWidth;
    if (field.nMemberSize != nWant) return false;
    nEnd = field.nOffset + field.nWidth;
  }
  return true;
}
// A wrong offset, width or member size stops the build here, so Encode and Decode need no bounds
// checks of their own.
static_assert(bLayoutHolds(kHeaderFields, kJournalHeaderSize));
static_assert(bLayoutHolds(kPafFields, kJournalPafBlockSize));
static_assert(bLayoutHolds(kDocumentFields, kJournalDocumentSize));
static_assert(bLayoutHolds(kItemFields, kJournalItemSize));
static_assert(bLayoutHolds(kPaymentFields, kJournalPaymentSize));
static_assert(bLayoutHolds(kTotaliserFields, kJournalTotaliserSize));
static_assert(bLayoutHolds(kKeyedTotalFields, kJournalKeyedTotalSize));

template <size_t N>
void Encode(const stField (&fields)[N], const void* pImage, uint8_t* pb, size_t nRecordSize) {
  // Clears the gaps between fields as well, so the same image gives the same bytes whatever the
  // buffer held before.
  std::memset(pb, 0, nRecordSize);
  const char* pcImage = static_cast<const char*>(pImage);
  for (const stField& field : fields) {
    const char* pcMember = pcImage + field.nMember;
    uint8_t* pbField = pb + field.nOffset;
    switch (field.eKind) {
      case eField::kText:
        StoreText(pbField, field.nWidth, pcMember);
        break;
      case eField::kChar:
        *pbField = static_cast<uint8_t>(*pcMember);
        break;
      case eField::kInt32: {
        // The member is reached through a byte offset, so memcpy moves it into a real integer
        // without assuming alignment or type.
        int32_t i;
        std::memcpy(&i, pcMember, sizeof i);
        StoreLe32(pbField, i);
        break;
      }
      case eField::kInt64: {
        int64_t ll;
        std::memcpy(&ll, pcMember, sizeof ll);
        StoreLe64(pbField, ll);
        break;
      }
    }
  }
}

// The reverse of Encode. Clearing the whole image first also zeroes the struct's padding and any
// member the table does not name, so nothing from an earlier record stays behind.
template <size_t N>
void Decode(const stField (&fields)[N], const uint8_t* pb, void* pImage, size_t nImageSize) {
  std::memset(pImage, 0, nImageSize);
  char* pcImage = static_cast<char*>(pImage);
  for (const stField& field : fields) {
    char* pcMember = pcImage + field.nMember;
    const uint8_t* pbField = pb + field.nOffset;
    switch (field.eKind) {
      case eField::kText:
        LoadText(pbField, field.nWidth, pcMember);
        break;
      case eField::kChar:
        *pcMember = static_cast<char>(*pbField);
        break;
      case eField::kInt32: {
        int32_t i = LoadLe32(pbField);
        std::memcpy(pcMember, &i, sizeof i);
        break;
      }
      case eField::kInt64: {
        int64_t ll = LoadLe64(pbField);
        std::memcpy(pcMember, &ll, sizeof ll);
        break;
      }
    }
  }
}

}  // namespace

// Writes the low byte first on any host. The unsigned copy keeps the shifts well defined for
// negatives: 439 becomes B7 01 00 00 and -2 becomes FE FF FF FF.
void StoreLe32(uint8_t* pb, int32_t iValue) {
  uint32_t dw = static_cast<uint32_t>(iValue);
  for (int i = 0; i < 4; ++i) pb[i] = static_cast<uint8_t>(dw >> (8 * i));
}

void StoreLe64(uint8_t* pb, int64_t llValue) {
  uint64_t qw = static_cast<uint64_t>(llValue);
  for (int i = 0; i < 8; ++i) pb[i] = static_cast<uint8_t>(qw >> (8 * i));
}

// Starts from the highest byte so that each shift makes room for the next lower one: B7 01 00 00
// builds up to 0x1B7, which is 439. The final cast brings negatives back.
int32_t LoadLe32(const uint8_t* pb) {
  uint32_t dw = 0;
  for (int i = 3; i >= 0; --i) dw = dw << 8 | pb[i];
  return static_cast<int32_t>(dw);
}

int64_t LoadLe64(const uint8_t* pb) {
  uint64_t qw = 0;
  for (int i = 7; i >= 0; --i) qw = qw << 8 | pb[i];
  return static_cast<int64_t>(qw);
}

// Pads with zeros and cuts what is too long. A text that fills the width is stored without a
// terminator, so "ABCD" in a width of 3 becomes just A, B, C. A null text gives an empty field.
void StoreText(uint8_t* pb, size_t nWidth, const char* szText) {
  std::memset(pb, 0, nWidth);
  if (szText != nullptr) std::memcpy(pb, szText, strnlen(szText, nWidth));
}

// Stops at the first zero or at the full width, so a field stored without a terminator is not read
// past its end. szOut must have room for nWidth + 1 bytes.
void LoadText(const uint8_t* pb, size_t nWidth, char* szOut) {
  size_t n = strnlen(reinterpret_cast<const char*>(pb), nWidth);
  std::memcpy(szOut, pb, n);
  // At least one zero is written even when n equals nWidth, which is what terminates a full field.
  std::memset(szOut + n, 0, nWidth + 1 - n);
}

// For filling a struct member, so nFieldSize counts the terminator, unlike the width in StoreText:
// a field of 4 keeps "123" of "12345". A null text empties the field.
void CopyText(char* szField, size_t nFieldSize, const char* szText) {
  // Without this, nFieldSize - 1 would wrap round to a huge length.
  if (nFieldSize == 0) return;
  size_t n = szText != nullptr ? strnlen(szText, nFieldSize - 1) : 0;
  // The empty literal keeps a null pointer out of memcpy, even though n is 0 then.
  std::memcpy(szField, szText != nullptr ? szText : "", n);
  std::memset(szField + n, 0, nFieldSize - n);
}

// pb must have kJournalHeaderSize bytes to write; the pairs below ask the same of their own record
// sizes.
void EncodeJournalHeader(const stJournalHeader& header, uint8_t* pb) {
  Encode(kHeaderFields, &header, pb, kJournalHeaderSize);
}
void DecodeJournalHeader(const uint8_t* pb, stJournalHeader& header) {
  Decode(kHeaderFields, pb, &header, sizeof header);
}
void EncodeJournalPafBlock(const stJournalPafBlock& block, uint8_t* pb) {
  Encode(kPafFields, &block, pb, kJournalPafBlockSize);
}
void DecodeJournalPafBlock(const uint8_t* pb, stJournalPafBlock& block) {
  Decode(kPafFields, pb, &block, sizeof block);
}
void EncodeJournalDocument(const stJournalDocument& document, uint8_t* pb) {
  Encode(kDocumentFields, &document, pb, kJournalDocumentSize);
}
void DecodeJournalDocument(const uint8_t* pb, stJournalDocument& document) {
  Decode(kDocumentFields, pb, &document, sizeof document);
}
void EncodeJournalItem(const stJournalItem& item, uint8_t* pb) {
  Encode(kItemFields, &item, pb, kJournalItemSize);
}
void DecodeJournalItem(const uint8_t* pb, stJournalItem& item) {
  Decode(kItemFields, pb, &item, sizeof item);
}
void EncodeJournalPayment(const stJournalPayment& payment, uint8_t* pb) {
  Encode(kPaymentFields, &payment, pb, kJournalPaymentSize);
}
void DecodeJournalPayment(const uint8_t* pb, stJournalPayment& payment) {
  Decode(kPaymentFields, pb, &payment, sizeof payment);
}
void EncodeJournalTotaliser(const stJournalTotaliser& totaliser, uint8_t* pb) {
  Encode(kTotaliserFields, &totaliser, pb, kJournalTotaliserSize);
}
void DecodeJournalTotaliser(const uint8_t* pb, stJournalTotaliser& totaliser) {
  Decode(kTotaliserFields, pb, &totaliser, sizeof totaliser);
}
void EncodeJournalKeyedTotal(const stJournalKeyedTotal& total, uint8_t* pb) {
  Encode(kKeyedTotalFields, &total, pb, kJournalKeyedTotalSize);
}
void DecodeJournalKeyedTotal(const uint8_t* pb, stJournalKeyedTotal& total) {
  Decode(kKeyedTotalFields, pb, &total, sizeof total);
}

// Works on raw bytes, so a header can be tested before it is decoded. The size comes first because
// the later comparisons read inside the header.
bool bIsCurrentJournal(const uint8_t* pbHeader, size_t nSize, const char* szVersion) {
  if (nSize < kJournalHeaderSize) return false;
  // The signature's terminator is left out of the comparison.
  if (std::memcmp(pbHeader, kJournalSignature, sizeof kJournalSignature - 1) != 0) return false;
  // A version shorter than the compared length is refused, which also keeps memcmp from reading
  // past its end. Characters beyond that length do not count, so versions that differ only there
  // are treated as the same.
  if (strnlen(szVersion, kJournalVersionCompared) < kJournalVersionCompared) return false;
  return std::memcmp(pbHeader + kJournalVersionOffset, szVersion, kJournalVersionCompared) == 0;
}

}  // namespace norvane
