/*
 * Pins down the byte layout of the journal's fixed-size records and the parsing of the rollback
 * record. CodecCases supplies, for each record type, a filled struct, its encoder, a
 * decode-and-encode step and the bytes expected at given offsets; two tests walk that table, one
 * for the listed bytes and the round trip, the other for the bytes left over. The remaining tests
 * use small hand-built buffers, or encode SampleRecord and then cut, alter or extend the result
 * before parsing it. Tests share helpers but no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "journal/journal_records.h"
#include "journal/rollback_record.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

// Le32 and Le64 build expected numbers with StoreLe32 and StoreLe64 themselves, so the table
// proves where a number lies but not its byte order. That rests on the literal bytes in
// LittleEndianFieldsAtAnyAlignment.
std::string Le32(int32_t i) {
  std::string s(4, '\0');
  StoreLe32(reinterpret_cast<uint8_t*>(s.data()), i);
  return s;
}
std::string Le64(int64_t ll) {
  std::string s(8, '\0');
  StoreLe64(reinterpret_cast<uint8_t*>(s.data()), ll);
  return s;
}
// N is deduced from the destination array, so each field is cut to its own size. At most N - 1
// characters are copied over a zeroed array, which keeps the result terminated even when the text
// is too long.
template <size_t N>
void Fill(char (&sz)[N], const char* szText) {
  std::memset(sz, 0, N);
  std::memcpy(sz, szText, strnlen(szText, N - 1));
}

TEST(JournalCoding, LittleEndianFieldsAtAnyAlignment) {
  uint8_t ab[16] = {};
  // Odd offsets such as 3, 1 and 5 make the 8-byte and 4-byte accesses unaligned. -2 also covers
  // the sign: its low byte 0xFE comes first, followed by seven 0xFF bytes.
  StoreLe64(ab + 3, -2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ab + 3), 8), std::string("\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8));
  EXPECT_EQ(LoadLe64(ab + 3), -2);
  StoreLe64(ab + 1, 0x0102030405060708LL);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ab + 1), 8), "\x08\x07\x06\x05\x04\x03\x02\x01");
  StoreLe32(ab + 5, INT32_MIN);
  EXPECT_EQ(LoadLe32(ab + 5), INT32_MIN);
  // The length is given explicitly because the expected bytes start with zeros. Built from the
  // bare literal, the string would be empty.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ab + 5), 4), std::string("\0\0\0\x80", 4));
}

TEST(JournalCoding, TextsAreTerminatedOnlyWhenShorterThanTheirField) {
  uint8_t ab[8];
  // The buffer is two bytes longer than the 6-byte field, so the trailing "xx" shows that
  // StoreText stays inside the width it is given, both when it pads "ABC" with three zeros and
  // when it cuts "ABCDEFGH" to six letters.
  std::memset(ab, 'x', sizeof ab);
  StoreText(ab, 6, "ABC");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ab), 8), std::string("ABC\0\0\0xx", 8));
  StoreText(ab, 6, "ABCDEFGH");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ab), 8), "ABCDEFxx");
  // One byte more than the field: a text that fills all 6 bytes has no terminator in the record,
  // so LoadText needs room to add one.
  char sz[7];
  LoadText(ab, 6, sz);
  EXPECT_STREQ(sz, "ABCDEF");
  // Whatever follows a terminator inside a field has no meaning.
  const uint8_t abGarbage[6] = {'A', 'B', 0, 'Z', 'Z', 'Z'};
  LoadText(abGarbage, 6, sz);
  EXPECT_STREQ(sz, "AB");
}

// One record filled with every field distinct and each text as wide as its field, encoded, and
// the expected bytes at each offset.
struct stCodecCase {
  const char* szRecord;
  size_t nSize;
  std::function<void(uint8_t*)> encode;
  std::function<void(const uint8_t*, uint8_t*)> roundTrip;  // decode, then encode again
  // Pairs of offset and expected bytes. Each span must lie within nSize, because the tests index
  // by it without a bounds check of their own. Bytes no pair covers are expected to be zero.
  std::vector<std::pair<size_t, std::string>> fields;
};

// The structs are locals, so each encode lambda captures its struct by value; a reference would
// dangle once this function returns. To add a record type, push one more case and both table tests
// pick it up.
std::vector<stCodecCase> CodecCases() {
  std::vector<stCodecCase> cases;

  stJournalHeader header;
  // Whatever is not filled below must encode as zeros, and
  // UnlistedBytesAreZeroWhateverTheBufferHeld depends on that. Without the memset, indeterminate
  // stack bytes could reach the record.
  std::memset(&header, 0, sizeof header);
  Fill(header.szSignature, "MFD_IND");
  Fill(header.szSerial, "ABCDEFGHIJKLMNOPQRST");
  header.cAdditionalMf = 'B';
  Fill(header.szEcfType, "ECF-IF1");
  Fill(header.szBrand, "KORVA INDUSTRIA S.A.");
  // This text has 21 characters, but the record keeps 20: the expected bytes at 29 end in "PRINT",
  // and the next span starts at 77.
  Fill(header.szModel, "KV-2000 FISCAL PRINTR");
  Fill(header.szSbVersion, "01.02.0304");
  Fill(header.szEcfNumber, "007");
  Fill(header.szCnpj, "12345678000199");
  Fill(header.szIe, "11122233344455");
  Fill(header.szCompanyName, "MERCADO DO BAIRRO LTDA");
  Fill(header.szAddress, "RUA DAS FLORES, 100");
  Fill(header.szUserDate, "20240101");
  Fill(header.szUserTime, "000000");
  Fill(header.szGrandTotal, "000000001234567890");
  Fill(header.szCro, "000003");
  Fill(header.szUserNumber, "01");
  Fill(header.szDayDate, "20240315");
  Fill(header.szGrossSales, "           000012345678");
  Fill(header.szCrz, "000123");
  Fill(header.szCoo, "004567");
  Fill(header.szGnf, "000089");
  Fill(header.szCcf, "003210");
  Fill(header.szCounter6, "000000");
  Fill(header.szCounter7, "000000");
  Fill(header.szGrg, "000011");
  Fill(header.szCounter9, "000000");
  Fill(header.szCfd, "000012");
  Fill(header.szCountersDate, "20240315");
  Fill(header.szCountersTime, "235959");
  // Each position is written as a start plus a length. The items give 834 + 188 = 1022 and the
  // payments 188834 + 32 = 188866, where 188 and 32 are the lengths of the item and payment
  // layouts below. The sums reappear as the expected numbers at 439.
  header.iRecordAreaEnd = 190682 + 37;
  header.iItemWritePos = 834 + 188;
  header.iPaymentWritePos = 188834 + 32;
  Fill(header.szVersion, "04.06.00");
  header.iInconsistent = 1;
  header.iExpectedCrz = 124;
  cases.push_back({"header", kJournalHeaderSize,
                   [header](uint8_t* pb) { EncodeJournalHeader(header, pb); },
                   [](const uint8_t* pb, uint8_t* pbOut) {
                     // The struct is deliberately not cleared here: DecodeJournalHeader has to set
                     // whatever the encoder reads, or the second encoding may differ from the
                     // first. The other round trips work the same way.
                     stJournalHeader h;
                     DecodeJournalHeader(pb, h);
                     EncodeJournalHeader(h, pbOut);
                   },
                   {{0, std::string("MFD_IND\0", 8)},
                    {8, "ABCDEFGHIJKLMNOPQRST" + std::string(1, '\0')},
                    {29, "BECF-IF1KORVA INDUSTRIA S.A.KV-2000 FISCAL PRINT"},
                    {77, "01.02.0304007" + std::string(1, '\0')},
                    {91, "12345678000199" + std::string(1, '\0') + "11122233344455"},
                    {121, "MERCADO DO BAIRRO LTDA" + std::string(18, '\0')},
                    {161, "RUA DAS FLORES, 100" + std::string(61, '\0')},
                    {241, std::string(40, '\0')},
                    {281, std::string("20240101\0" "000000\0", 16)},
                    {297, std::string("000000001234567890\0" "000003\0" "01\0" "20240315\0", 38)},
                    {335, "           000012345678" + std::string(2, '\0')},
                    {360, std::string("000123\0" "004567\0" "000089\0" "003210\0" "000000\0", 35)},
                    {395, std::string("000000\0" "000011\0" "000000\0" "000012\0", 28)},
                    {423, std::string("20240315\0" "235959\0", 16)},
                    {439, Le32(190719) + Le32(1022) + Le32(188866)},
                    {451, std::string("04.06.00\0", 9) + Le32(1) + Le32(124)}}});

  stJournalPafBlock paf;
  std::memset(&paf, 0, sizeof paf);
  Fill(paf.szCnpj, "11111111000111");
  Fill(paf.szIe, "22222222222222");
  Fill(paf.szIm, "33333333333333");
  Fill(paf.szCompanyName, "SOFTWARE HOUSE DO PAF-ECF LIMITADA XYZ12");
  Fill(paf.szApplication, "CAIXA");
  Fill(paf.szVersion, "10.20.30.4");
  Fill(paf.szMd5, "0123456789ABCDEF0123456789ABCDEF");
  Fill(paf.szRequirements, "0108");
  cases.push_back({"PAF-ECF block", kJournalPafBlockSize,
                   [paf](uint8_t* pb) { EncodeJournalPafBlock(paf, pb); },
                   [](const uint8_t* pb, uint8_t* pbOut) {
                     stJournalPafBlock b;
                     DecodeJournalPafBlock(pb, b);
                     EncodeJournalPafBlock(b, pbOut);
                   },
                   {{0, std::string("11111111000111\0" "22222222222222\0" "33333333333333\0", 45)},
                    {45, std::string("SOFTWARE HOUSE DO PAF-ECF LIMITADA XYZ12\0CAIXA\0", 47)},
                    {126, std::string("\0" "10.20.30.4\0" "0123456789ABCDEF0123456789ABCDEF\0" "0108\0", 50)}}});

  // The buyer and pending groups share one 63-byte layout: 40 for the name, 15 for the id and two
  // 4-byte numbers, starting at 64 and 127. The buyer name is short and padded with 27 zeros; the
  // pending name fills all 40 bytes, so its id follows with no terminator between.
  stJournalDocument document;
  std::memset(&document, 0, sizeof document);
  document.iCcf = 321;
  // Negative here, and again in llSurcharge, so that the sign has to survive the round trip.
  document.iGnf = -5;
  document.iCoo = 4567;
  Fill(document.szDate, "20240315");
  document.llSubtotal = 0x0102030405060708LL;
  document.llDiscount = 500;
  document.cDiscountKind = 'P';
  document.llSurcharge = -1000;
  document.cSurchargeKind = 'V';
  document.llNetTotal = 123456789012LL;
  document.cCancelled = 'S';
  document.llCancelledSurcharges = 1900;
  document.cOrder = 'D';
  Fill(document.szBuyerName, "JOSE DA SILVA");
  Fill(document.szBuyerId, "00012345678909");
  document.iBuyerCoo = 4567;
  document.iBuyerMode = 2;
  Fill(document.szPendingName, "MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA");
  Fill(document.szPendingId, "12345678000199");
  document.iPendingCoo = 4568;
  document.iPendingMode = 3;
  cases.push_back({"document", kJournalDocumentSize,
                   [document](uint8_t* pb) { EncodeJournalDocument(document, pb); },
                   [](const uint8_t* pb, uint8_t* pbOut) {
                     stJournalDocument d;
                     DecodeJournalDocument(pb, d);
                     EncodeJournalDocument(d, pbOut);
                   },
                   {{0, Le32(321) + Le32(-5) + Le32(4567) + "20240315"},
                    {20, Le64(0x0102030405060708LL) + Le64(500) + "P" + Le64(-1000) + "V" +
                             Le64(123456789012LL) + "S" + Le64(1900) + "D"},
                    {64, "JOSE DA SILVA" + std::string(27, '\0') + "00012345678909" + std::string(1, '\0') +
                             Le32(4567) + Le32(2)},
                    {127, "MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA" + std::string("12345678000199") +
                              std::string(1, '\0') + Le32(4568) + Le32(3)}}});

  stJournalItem item;
  std::memset(&item, 0, sizeof item);
  item.iNumber = 1000;
  Fill(item.szCode, "78912345678901");
  // The temporary string lives until the end of the full statement, so its c_str() stays valid
  // while Fill copies from it.
  Fill(item.szDescription, std::string(100, 'D').c_str());
  item.iQuantity = 1500;
  Fill(item.szUnit, "KG ");
  item.llUnitPrice = 1999;
  item.llDiscount = 300000;
  item.llSurcharge = 7;
  item.llNetTotal = 2700000;
  Fill(item.szTax, "01T1800");
  item.cCancelled = 'P';
  item.iCancelledQuantity = 50;
  item.llCancelledValue = 250;
  // The lowest 64-bit value checks that no bit is lost at the end of the range.
  item.llCancelledSurcharges = INT64_MIN;
  item.cRounding = 'A';
  item.cQuantityDecimals = '3';
  item.cPriceDecimals = '2';
  cases.push_back({"item", kJournalItemSize, [item](uint8_t* pb) { EncodeJournalItem(item, pb); },
                   [](const uint8_t* pb, uint8_t* pbOut) {
                     stJournalItem i;
                     DecodeJournalItem(pb, i);
                     EncodeJournalItem(i, pbOut);
                   },
                   {{0, Le32(1000) + "78912345678901" + std::string(100, 'D') + Le32(1500) + "KG "},
                    {125, Le64(1999) + Le64(300000) + Le64(7) + Le64(2700000) + "01T1800P" + Le32(50) +
                              Le64(250) + Le64(INT64_MIN) + "A32"}}});

  stJournalPayment payment;
  std::memset(&payment, 0, sizeof payment);
  Fill(payment.szName, "CARTAO CREDITO1");
  payment.llAmount = 2500;
  payment.cCancelled = 'P';
  payment.llCancelledAmount = 1000;
  cases.push_back({"payment", kJournalPaymentSize,
                   [payment](uint8_t* pb) { EncodeJournalPayment(payment, pb); },
                   [](const uint8_t* pb, uint8_t* pbOut) {
                     stJournalPayment p;
                     DecodeJournalPayment(pb, p);
                     EncodeJournalPayment(p, pbOut);
                   },
                   {{0, "CARTAO CREDITO1" + Le64(2500) + "P" + Le64(1000)}}});

  // These fields leave no gap: five 4-byte numbers, then 2, 8 and 6 characters, 36 bytes in all,
  // with no terminators between the texts.
  stJournalTotaliser totaliser;
  std::memset(&totaliser, 0, sizeof totaliser);
  totaliser.iCoo = 10;
  totaliser.iGnf = 20;
  totaliser.iGrg = 30;
  totaliser.iCdc = 40;
  totaliser.iCrz = 50;
  Fill(totaliser.szName, "RZ");
  Fill(totaliser.szDate, "20240315");
  Fill(totaliser.szTime, "101500");
  cases.push_back({"totaliser", kJournalTotaliserSize,
                   [totaliser](uint8_t* pb) { EncodeJournalTotaliser(totaliser, pb); },
                   [](const uint8_t* pb, uint8_t* pbOut) {
                     stJournalTotaliser t;
                     DecodeJournalTotaliser(pb, t);
                     EncodeJournalTotaliser(t, pbOut);
                   },
                   {{0, Le32(10) + Le32(20) + Le32(30) + Le32(40) + Le32(50) + "RZ20240315101500"}}});

  stJournalKeyedTotal keyed;
  std::memset(&keyed, 0, sizeof keyed);
  keyed.iCrz = 124;
  Fill(keyed.szName, "TROCO          ");
  keyed.llValue = 99;
  cases.push_back({"keyed total", kJournalKeyedTotalSize,
                   [keyed](uint8_t* pb) { EncodeJournalKeyedTotal(keyed, pb); },
                   [](const uint8_t* pb, uint8_t* pbOut) {
                     stJournalKeyedTotal k;
                     DecodeJournalKeyedTotal(pb, k);
                     EncodeJournalKeyedTotal(k, pbOut);
                   },
                   {{0, Le32(124) + "TROCO          " + Le64(99)}}});
  return cases;
}

TEST(JournalRecords, EveryFieldLiesAtItsOffsetAndReadsBack) {
  for (const auto& c : CodecCases()) {
    SCOPED_TRACE(c.szRecord);
    // The two buffers start with different fillers, 0xEE here and 0x55 below. A byte the encoder
    // skipped would therefore differ between them and fail the final comparison, even if no listed
    // span covers it.
    std::vector<uint8_t> ab(c.nSize, 0xEE);
    c.encode(ab.data());
    std::string sBytes(reinterpret_cast<char*>(ab.data()), ab.size());
    for (const auto& [nOffset, sExpected] : c.fields) {
      EXPECT_EQ(sBytes.substr(nOffset, sExpected.size()), sExpected) << "at " << nOffset;
    }
    std::vector<uint8_t> abAgain(c.nSize, 0x55);
    c.roundTrip(ab.data(), abAgain.data());
    EXPECT_EQ(ab, abAgain);
  }
}

TEST(JournalRecords, UnlistedBytesAreZeroWhateverTheBufferHeld) {
  // Only the fields of the table are nonzero: every other byte of each span was cleared.
  for (const auto& c : CodecCases()) {
    SCOPED_TRACE(c.szRecord);
    std::vector<uint8_t> ab(c.nSize, 0xEE);
    c.encode(ab.data());
    // Marks the bytes covered by the expected spans, so the rest can be checked one by one. In the
    // header, for example, byte 120 lies between the spans that end at 119 and start at 121.
    std::vector<bool> listed(c.nSize, false);
    for (const auto& [nOffset, sExpected] : c.fields) {
      for (size_t i = 0; i < sExpected.size(); ++i) listed[nOffset + i] = true;
    }
    for (size_t i = 0; i < c.nSize; ++i) {
      if (!listed[i]) {
        EXPECT_EQ(ab[i], 0) << "byte " << i;
      }
    }
  }
}

TEST(JournalRecords, ADecodedTextEndsAtItsFieldEvenWithoutTerminator) {
  uint8_t ab[kJournalDocumentSize];
  // With no zero byte anywhere in the record, only the field width can end a text. The id
  // therefore reads as 15 letters, although a normal one has 14 digits and a terminator.
  std::memset(ab, 'N', sizeof ab);
  stJournalDocument document;
  DecodeJournalDocument(ab, document);
  EXPECT_EQ(std::string(document.szPendingName), std::string(40, 'N'));
  EXPECT_EQ(std::string(document.szBuyerId), std::string(15, 'N'));
  EXPECT_EQ(std::string(document.szDate), std::string(8, 'N'));
}

TEST(JournalRecords, ACurrentJournalHasTheSignatureAndThisVersion) {
  struct {
    const char* szWhat;
    size_t nOffset;
    std::string sBytes;
    size_t nSize;
    bool bCurrent;
  } cases[] = {
      {"this version", 451, std::string("04.06.00", 8), kJournalHeaderSize, true},
      {"another version", 451, std::string("04.05.00", 8), kJournalHeaderSize, false},
      {"signature changed", 3, "X", kJournalHeaderSize, false},
      {"byte 7 is not compared", 7, "X", kJournalHeaderSize, true},
      {"version's ninth byte is not compared", 459, "X", kJournalHeaderSize, true},
      {"shorter than a header", 0, "", kJournalHeaderSize - 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhat);
    // Each case starts from a header that would be accepted, then overwrites bytes with the same
    // number of bytes, so later offsets do not move. The last case changes nothing in the buffer
    // and only passes a size one byte too small.
    std::string s(kJournalHeaderSize, '\0');
    s.replace(0, 7, "MFD_IND");
    s.replace(451, 8, "04.06.00");
    s.replace(c.nOffset, c.sBytes.size(), c.sBytes);
    EXPECT_EQ(bIsCurrentJournal(reinterpret_cast<const uint8_t*>(s.data()), c.nSize, "04.06.00"),
              c.bCurrent);
  }
}

// The segments have the extents of the header layout, 468 bytes at 0, and of one item, 188 bytes
// at 834. Digest bytes are i * 7, at most 19 * 7 = 133, so they fit a byte without wrapping; index
// 3 gives the 21 checked below.
stRollbackRecord SampleRecord() {
  stRollbackRecord record;
  record.bTagged = true;
  record.qwLength = 189330;
  for (size_t i = 0; i < kSha1Size; ++i) record.abDigest[i] = static_cast<uint8_t>(i * 7);
  record.segments.push_back({0, std::string(468, 'h')});
  record.segments.push_back({834, std::string(188, 'i')});
  return record;
}

TEST(RollbackRecord, ReadsBackWholeAndCommitsOnlyWithTheWholeMark) {
  const std::string sBody = EncodeRollbackRecord(SampleRecord());
  stRollbackRecord record;
  ASSERT_EQ(ParseRollbackRecord(sBody, record), eRollbackState::kPending);
  EXPECT_TRUE(record.bTagged);
  EXPECT_EQ(record.qwLength, 189330u);
  EXPECT_EQ(record.abDigest[3], 21);
  ASSERT_EQ(record.segments.size(), 2u);
  EXPECT_EQ(record.segments[1].qwOffset, 834u);
  EXPECT_EQ(record.segments[1].sBytes, std::string(188, 'i'));

  EXPECT_EQ(ParseRollbackRecord(sBody + kRollbackCommitMark, record), eRollbackState::kCommitted);
  // A mark that was only partly written must not count as a commit. Each proper prefix, from no
  // bytes up to one short of the whole, leaves the record pending rather than invalid, because the
  // body is still intact.
  for (size_t n = 0; n < kRollbackCommitMarkSize; ++n) {
    EXPECT_EQ(ParseRollbackRecord(sBody + std::string(kRollbackCommitMark, n), record),
              eRollbackState::kPending)
        << n;
  }
  EXPECT_EQ(ParseRollbackRecord(sBody + "COMMITTX", record), eRollbackState::kPending);
}

TEST(RollbackRecord, ARecordCutOrChangedAnywhereIsInvalid) {
  const std::string sBody = EncodeRollbackRecord(SampleRecord());
  stRollbackRecord record;
  // Covers each proper prefix, including the empty string. ASSERT stops at the first failure
  // instead of reporting one for each remaining length.
  for (size_t n = 0; n < sBody.size(); ++n) {
    ASSERT_EQ(ParseRollbackRecord(sBody.substr(0, n), record), eRollbackState::kInvalid) << n;
  }
  // Samples each seventh byte. Flipping one bit with XOR always changes the byte, so no round can
  // pass the original body by accident.
  for (size_t n = 0; n < sBody.size(); n += 7) {
    std::string s = sBody;
    s[n] ^= 0x20;
    ASSERT_EQ(ParseRollbackRecord(s, record), eRollbackState::kInvalid) << n;
  }
  // A segment count far beyond the bytes present ends at the bytes present.
  std::string s = sBody;
  // The count follows 8 + 1 + 8 bytes and the digest, so it lies at 37 with a 20-byte SHA-1. Four
  // 0xFF bytes claim 4294967295 segments where the body holds two, and the parser must return
  // kInvalid.
  s.replace(8 + 1 + 8 + kSha1Size, 4, "\xFF\xFF\xFF\xFF");
  EXPECT_EQ(ParseRollbackRecord(s, record), eRollbackState::kInvalid);
}

}  // namespace
}  // namespace norvane
