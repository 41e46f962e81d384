// Synthetic fiscal-memory (MF) record-stream dumps of the three printer generations: the payload
// encodings, the payload of each area, the blocks, the header and the end markers, written byte
// by byte; scenarios of logical records with their ledger, and the record files a split must make
// of them. The fiscal-memory splitters are proven against these dumps, so this code is written
// from the format alone and shares nothing with them (it includes no header of mf/).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace norvane::test {

using Bytes = std::string;  // raw dump bytes

enum class eMfGeneration { Default, Gen3, Gen4 };

// --- Encoders (each returns the encoded bytes; a value that does not fit throws) ---
Bytes MfLe(uint64_t llValue, int iBytes);
Bytes MfBe(uint64_t llValue, int iBytes);
// Counted number of iBytes bytes (0 to 3): the top two bits of the first byte hold iBytes, the
// rest a big-endian value. Width 0 writes nothing and stands for the value 0.
Bytes MfCountedNumber(uint32_t uValue, int iBytes);
// Generation 4's form of a counted number of width 0 where the reduction reads it as three
// bytes: three bytes, big-endian, top two bits clear.
Bytes MfCountedNumberWide(uint32_t uValue);
// Packed amount of 1, 3, 4, 5 or 6 bytes; iBytes 0 picks the smallest length that holds it.
Bytes MfPackedAmount(uint64_t llCents, int iBytes = 0);
// Tax-rate code: bit 7 of the first byte marks a service (ISSQN) rate, the rest of the two bytes
// the rate in hundredths of a percent, big-endian.
Bytes MfTaxCode(bool bService, int iHundredths);
// NUL-terminated text.
Bytes MfText(std::string_view sText);

// --- Stream ---
constexpr size_t kMfHeaderBytes = 108;
constexpr size_t kMfBlockHead = 14;  // area, day, time, length
constexpr int kMfDumpSerialOffset = 19, kMfDumpSerialBytes = 20, kMfDumpTypeOffset = 107;

// The end marker of the generation's stream: "KOMM", or "<Inf" in generation 4.
Bytes MfMarker(eMfGeneration eGen);
// The 108-byte dump header of generations 3 and 4: the signature, the serial number in its
// 20-byte field, the type digit in the last byte, blanks elsewhere.
Bytes MfHeader(eMfGeneration eGen, std::string_view sSerial = "BE050875600000012345",
               char cTypeDigit = '1');
// One block; its length field is the payload's size.
Bytes MfBlock(uint32_t uArea, uint32_t uDay, uint32_t uTime, std::string_view payload);
// One block whose length field is given apart from the payload (hostile cases).
Bytes MfRawBlock(uint32_t uArea, uint32_t uDay, uint32_t uTime, int16_t sLength,
                 std::string_view payload);

// Writes one dump: the header (generations 3 and 4, unless left out), blocks, then the end.
class CMfStreamWriter {
 public:
  explicit CMfStreamWriter(eMfGeneration eGen, bool bHeader = true);
  CMfStreamWriter& Header(std::string_view sSerial, char cTypeDigit);  // replaces the default
  CMfStreamWriter& Block(uint32_t uArea, uint32_t uDay, uint32_t uTime, std::string_view payload);
  CMfStreamWriter& Raw(std::string_view bytes);
  // The last block written so far, cut to its first nKeep bytes.
  CMfStreamWriter& CutLastBlock(size_t nKeep);
  CMfStreamWriter& Marker() { return Raw(MfMarker(m_eGen)); }
  size_t Blocks() const { return m_nBlocks; }
  const Bytes& Dump() const { return m_sDump; }

 private:
  eMfGeneration m_eGen;
  Bytes m_sDump;
  size_t m_nLastBlock = std::string::npos;  // offset of the last block
  size_t m_nLastBlockEnd = 0;
  size_t m_nBlocks = 0;
};

// --- Logical records, one kind per area ---
// Widths of counted numbers are 0 to 3 bytes; width 0 writes nothing and stands for 0, except in
// the generation 4 reduction, where it writes the three-byte form (the CRZ excepted). A reader
// learns width 0 from the top bits of the byte after it, so the payload writer refuses a width 0
// followed by a byte whose top two bits are set. Packed amounts of 0 bytes take the smallest
// length that holds them.

struct stMfIdentification {  // area 23
  Bytes fixed;               // payload bytes 0 to 118 (zero-filled when shorter)
  std::string sSerial;
  uint8_t ucAdditional = 0;  // MF-additional number
  std::string sModel, sType, sBrand;
};

struct stMfVersion {  // area 24
  uint8_t ucFlag = 0, ucMajor = 0, ucMinor = 0, ucBuild = 0;
};

struct stMfTapeInUse {  // area 26
  uint32_t uCfd = 0;
  uint8_t ucFlag = 0;
  uint32_t uFirstCoo = 0, uLastCoo = 0;
  std::string sCnpj;
};

// Area 27 (restart or intervention); area 48 (technical intervention, generation 4) when
// bTechnical. The default and generation 3 payloads carry two bytes of the CRO and nothing after.
struct stMfRestart {
  bool bTechnical = false;
  uint8_t ucFlag = 0, ucDataLoss = 0;
  uint32_t uCro = 0, uCoo = 0, uCrz = 0;
  char cType = 0;
};

struct stMfUser {  // area 28
  std::string sCnpj, sIe, sIm;
  std::string sText4, sText5;  // generation 4 only
  Bytes gtWord;                // 10 bytes (zero-filled when shorter)
  uint8_t ucExtra = 0;         // generation 4: the byte after the GT coding word
  uint8_t ucDecimals = 0;      // quantity decimals in the high nibble, unit-price in the low
  uint8_t ucFlag = 0;          // stored sign-extended
};

struct stMfRate {
  uint8_t ucType = 0;  // generation 4: the entry's type byte
  bool bService = false;
  int iHundredths = 0;
  uint64_t llAmount = 0;
  int iAmountBytes = 0;
};

struct stMfReduction {  // area 29
  uint32_t uCrz = 0;
  int iCrzWidth = 1;
  uint32_t uCoo = 0;  // taken as three whole bytes when the CRZ is at or above the COO limit
  int iCooWidth = 1;
  uint32_t uCro = 0;
  int iCroWidth = 1;
  std::array<uint32_t, 6> numbers{};  // generation 4: counted numbers 4 to 9
  std::array<int, 6> numberWidths{1, 1, 1, 1, 1, 1};
  uint64_t llGross = 0;
  int iGrossBytes = 0;
  bool bFlag = false;  // bit 7 of the entry byte (generation 3's flag, generation 4's flag 1)
  // k is the number of entries; generation 4 reads bit 6 of k as flag 2.
  std::vector<stMfRate> rates;
  uint32_t uMask = 0;  // 16 bits in the default generation and generation 3, 32 in generation 4
  std::array<uint64_t, 32> totals{};  // by mask bit; written only for the set bits read
  std::array<uint8_t, 32> totalBytes{};
  uint16_t uMovementDay = 0;  // generation 4
  uint16_t uPresence = 0;     // generation 4; bits 0 to 11 are kept
};

struct stMfGt {  // area 30
  uint64_t llGt = 0;
};

struct stMfCurrency {  // area 31
  uint8_t ucFlag = 0;
  std::string sSymbol;
};

struct stMfTapeIdentification {  // area 32
  std::string sSerial;
  uint8_t ucState = 0;
};

struct stMfArea33 {  // area 33: two counted numbers
  uint32_t uFirst = 0;
  int iFirstWidth = 1;
  uint32_t uSecond = 0;
  int iSecondWidth = 1;
};

struct stMfCooLimit {  // area 36: the limit is the little-endian value of the first four bytes
  Bytes payload;
};

struct stMfDecimals {  // area 39
  uint8_t ucBits = 0;
};

struct stMfMunicipal {  // area 40
  std::string sIm;
};

struct stMfReplaceAttempt {  // area 47
  uint8_t ucFlag = 0;
  uint32_t uCro = 0;
};

struct stMfCounters {  // area 56; each number is written in its piece's width
  uint32_t uGnf = 0, uCro = 0, uCoo = 0, uCrz = 0, uCcf = 0, uCfd = 0, uPiece19 = 0, uGrg = 0,
           uPiece25 = 0, uPiece27 = 0, uCancelled = 0, uAttempts = 0;
  std::string sGt;
};

struct stMfOther {  // an area without a record (25, 34, 35, ...): its payload as it stands
  uint32_t uArea = 25;
  Bytes payload;
};

using MfRecord = std::variant<stMfIdentification, stMfVersion, stMfTapeInUse, stMfRestart,
                              stMfUser, stMfReduction, stMfGt, stMfCurrency,
                              stMfTapeIdentification, stMfArea33, stMfCooLimit, stMfDecimals,
                              stMfMunicipal, stMfReplaceAttempt, stMfCounters, stMfOther>;

uint32_t MfArea(const MfRecord& record);
// The block payload of a record in a generation. bWholeCoo: the reduction's COO is written as
// three whole bytes (its CRZ is at or above the COO limit).
Bytes MfPayload(eMfGeneration eGen, const MfRecord& record, bool bWholeCoo = false);

// One block of a scenario, as written.
struct stMfLedgerEntry {
  MfRecord record;
  uint32_t uDay = 0, uTime = 0;
  bool bEmpty = false;      // written with a payload of length 0
  bool bWholeCoo = false;   // a reduction whose COO went as three whole bytes
  bool bRead = true;        // before the end marker, and whole
  size_t nOffset = 0;       // where the block begins in the dump
};

// A dump made of logical records, with its ledger and the record files a split must make of it.
class CMfScenario {
 public:
  explicit CMfScenario(eMfGeneration eGen, bool bHeader = true);

  CMfScenario& Add(const MfRecord& record, uint32_t uDay = 0, uint32_t uTime = 0);
  // A block of the record's area with an empty payload: its record is the zero record.
  CMfScenario& AddEmpty(const MfRecord& record, uint32_t uDay = 0, uint32_t uTime = 0);
  // The generation's end marker; what follows is not read.
  CMfScenario& Marker();
  // Bytes outside any block (garbage after the marker, a tail); blocks after them are not read.
  CMfScenario& Raw(std::string_view bytes);
  // Cuts the last block to its first nKeep bytes (at least one): it is dropped from the records.
  CMfScenario& CutLastBlock(size_t nKeep);

  eMfGeneration Generation() const { return m_eGen; }
  const Bytes& Dump() const { return m_writer.Dump(); }
  const std::vector<stMfLedgerEntry>& Ledger() const { return m_ledger; }
  // Offset where the blocks read end; whether the last block was cut short.
  size_t ReadEnd() const { return m_nReadEnd; }
  bool CutShort() const { return m_bCut; }
  // Whether the blocks run to the end of a dump that has the header, with no marker after them:
  // a printer's dump of that form cut between two blocks.
  bool EndsUnmarked() const { return m_bHeader && !m_bEnded; }
  // Every record file of the generation ("mf01.tmp" ...) as a split must leave it.
  std::map<std::string, Bytes> ExpectedFiles() const;

 private:
  CMfScenario& Append(const MfRecord& record, uint32_t uDay, uint32_t uTime, bool bEmpty);

  eMfGeneration m_eGen;
  bool m_bHeader;
  CMfStreamWriter m_writer;
  std::vector<stMfLedgerEntry> m_ledger;
  int32_t m_lCooLimit;  // as it stands after the blocks read so far
  bool m_bEnded = false;
  bool m_bCut = false;
  size_t m_nReadEnd;
};

// The record files a split of these blocks (in this order, all read) must leave. bImage: the
// blocks came as the entries of a chip image, with the image's differences (the user flag as 0 or
// 1, "mf09.tmp" offset 27 from data byte 21, the reduction's time cut to 24 bits; generation 4's
// users and reductions of the older layout, its currency without flag, its areas 47, 48 and 56
// without records).
std::map<std::string, Bytes> MfExpectedFiles(eMfGeneration eGen,
                                             const std::vector<stMfLedgerEntry>& entries,
                                             bool bImage);

// --- Chip images ---
constexpr size_t kMfImageEntry = 13;
constexpr size_t kMfImageFullBytes = 524352;  // the chip, as a full image holds it
// Directory start and end of a generation's image.
size_t MfImageDirectoryStart(eMfGeneration eGen);
size_t MfImageDirectoryEnd(eMfGeneration eGen);
// The file offset of the data of a location offset (19 bits).
uint32_t MfImageAddress(uint32_t uOffset);
// The smallest location offset whose data lies at or after file offset nAddress.
uint32_t MfImageOffsetFor(size_t nAddress);
// A directory entry as it stands (subtype as given, nothing escaped).
Bytes MfImageEntry(uint8_t ucType, uint8_t ucSubtype, uint32_t uTime, uint16_t usDay,
                   uint32_t uOffset, uint32_t uLength);
// An escaped entry (subtype 2): bytes 2, 3, 6 to 11 that are 0xFF are flagged in the top bits of
// bytes 4 and 5 and written as 0. Throws when the time's bytes 2 and 3 use their top four bits.
Bytes MfEscapedImageEntry(uint8_t ucType, uint32_t uTime, uint16_t usDay, uint32_t uOffset,
                          uint32_t uLength);
// Escaped data: FF as FE FE, FE as FE FD.
Bytes MfEscapeImageData(std::string_view data);
// The room an area's data has in an image (0: the splitter reads none).
size_t MfImageRoom(eMfGeneration eGen, uint32_t uArea);
// An image of nBytes 0xFF bytes with the generation's head: the first word FF FF FF FF (or
// 01 02 04 08 with bOtherWord) in the default generation and generation 3, the header with the
// type digit "6" in generation 4.
Bytes MfBlankImage(eMfGeneration eGen, size_t nBytes, bool bOtherWord = false);

struct stMfImageOptions {
  bool bCompact = false;    // the data right after the directory's end mark; the file ends after it
  int iEscapeEvery = 3;     // every n-th entry escaped where it can be (0: none, 1: every one)
  bool bOtherWord = false;  // first word 01 02 04 08
};

// A scenario's records read by its split written as a chip image: a directory of entries in
// ledger order, the data spread over the chip through the address mapping (crossing each of its
// thresholds), escaped entries with escaped data, unused bytes 0xFF. Records whose data does not
// fit their area's room (or 4,095 bytes) are left out of the image and of its ledger, area 36
// excepted (its limit lies in the first four bytes, which the room holds).
class CMfImage {
 public:
  explicit CMfImage(const CMfScenario& scenario, const stMfImageOptions& options = {});

  const Bytes& Image() const { return m_sImage; }
  const std::vector<stMfLedgerEntry>& Ledger() const { return m_ledger; }
  size_t Escaped() const { return m_nEscaped; }
  // Location offsets of the entries, in directory order.
  const std::vector<uint32_t>& Offsets() const { return m_offsets; }
  std::map<std::string, Bytes> ExpectedFiles() const {
    return MfExpectedFiles(m_eGen, m_ledger, true);
  }

 private:
  eMfGeneration m_eGen;
  Bytes m_sImage;
  std::vector<stMfLedgerEntry> m_ledger;
  std::vector<uint32_t> m_offsets;
  size_t m_nEscaped = 0;
};

// The record file names and record sizes of a generation (0: the file is not created).
std::string MfRecordFileName(int iFile);  // 0 gives "mf01.tmp"
int MfRecordFiles(eMfGeneration eGen);
size_t MfRecordSize(eMfGeneration eGen, int iFile);

// --- What a printer's binary reading returns of a dump (the simulated memory serves it) ---
struct stMfReadRecord {
  uint32_t uArea = 0, uDay = 0, uTime = 0;
  Bytes data;
};
struct stMfPrinterMemory {
  Bytes header;  // record "0": the 108-byte header of generations 3 and 4, else empty
  std::vector<stMfReadRecord> records;  // the blocks read, records 1, 2, ...
  Bytes closing;  // the closing request's data: the generation's end marker
};
// The records of a scenario's blocks that a split reads (a record dump of them, with the header
// and the closing data, gives the scenario's dump back when it ends with its marker).
stMfPrinterMemory MfPrinterMemory(const CMfScenario& scenario);

// --- Scenarios ---
// 4,000 blocks: ten users, each with its detail-tape memories, restarts and GT, and reductions
// with the most rates the generation stores (and more) and every totalizer; every area of the
// generation; an area-36 block half-way; the end marker.
CMfScenario MfMaximalScenario(eMfGeneration eGen);
// The same blocks under another printer's serial, model, type and brand (the simulator's sample
// memory, which must agree with the printer it answers for).
CMfScenario MfMaximalScenario(eMfGeneration eGen, const stMfIdentification& identity);
// A random mix of records, widths, texts, empty payloads, skipped areas and COO limits; the end
// marker, none, or a last block cut short. The same seed gives the same dump.
CMfScenario MfRandomScenario(eMfGeneration eGen, uint64_t llSeed, int iBlocks);

}  // namespace norvane::test
