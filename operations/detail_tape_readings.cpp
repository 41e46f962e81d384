// The detail-tape readings (0940 to 0943), one block per call, and the binary fiscal-memory
// reading (0911), one record per call: the primitives the memory downloads drive.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "link/classic_records.h"
#include "link/link_api.h"
#include "operations/operation_support.h"
#include "operations/ticket_support.h"
#include "writers/writer_output.h"

namespace norvane {

namespace {

constexpr int kTextFieldType = 8;
// Reply fields that carry the data: a detail-tape block's; a binary record's, and the closing
// reply's.
constexpr int kTapeDataField = 8;
constexpr int kBinaryRecordDataField = 10;
constexpr int kBinaryCloseDataField = 7;
constexpr uint16_t kInvalidDateRange = 0x0915;
constexpr uint16_t kInvalidTapeRange = 0x0703;
// The bound is inclusive: build 285 already takes its by-date words from kByDateNewModes, build
// 284 still from kByDateModes.
constexpr int32_t kNewDateWordsFromBuild = 285;
// Sizes every mode table and bounds the mode check in iReadTapeBlock, so a new mode needs a row in
// each table.
constexpr int kModes = 7;
constexpr int kUndefinedMode = 5;

// What one mode of a detail-tape primitive asks: the extension words of the first and the next
// block, and whether the block goes to the caller's buffer. Words 0000 print the reading.
struct stTapeMode {
  // The zero defaults give the empty rows in the tables their meaning: word 0000 for both requests
  // and nothing for the caller's buffer.
  uint16_t wFirst = 0x0000;
  uint16_t wNext = 0x0000;
  bool bBuffer = false;
};
using stTapeModes = stTapeMode[kModes];

// Per mode 0 to 6 (5 is refused before it reaches a table).
constexpr stTapeModes kReadMFDModes = {
    {}, {0x0001, 0x0003}, {0x0001, 0x0003, true}, {0x0001, 0x0003, true},
    {0x0002, 0x0003, true}, {}, {0x0011, 0x0013, true}};
// Unlike kReadMFDModes, mode 6 is an empty row here, so it behaves as mode 0.
constexpr stTapeModes kReadMFDExModes = {
    {}, {0x0001, 0x0003}, {0x0001, 0x0003, true}, {0x0001, 0x0003, true},
    {0x0002, 0x0003, true}, {}, {}};
constexpr stTapeModes kByDateModes = {
    {}, {0x0001, 0x0003}, {0x0001, 0x0003, true}, {0x0001, 0x0003, true},
    {}, {}, {0x0031, 0x0033, true}};
// Modes 1 to 3 use 0011 and 0013 where kByDateModes has 0001 and 0003; mode 6 is the same in both
// tables.
constexpr stTapeModes kByDateNewModes = {
    {}, {0x0011, 0x0013}, {0x0011, 0x0013, true}, {0x0011, 0x0013, true},
    {}, {}, {0x0031, 0x0033, true}};
constexpr stTapeModes kByCounterModes = {
    {}, {0x0001, 0x0003}, {0x0001, 0x0003, true}, {0x0001, 0x0003, true},
    {}, {}, {0x0011, 0x0013, true}};

// The selector of the command case that sends an extension word.
struct stWordSelector {
  uint16_t wWord;
  int32_t iSelector;
};
// Selectors do not follow from the words: 0011 is selector 10 here but 4 in kCase6Words. A word
// added to a mode table must also get a row in the matching selector table.
constexpr stWordSelector kCase5Words[] = {{0x0000, 0}, {0x0001, 1}, {0x0002, 2},
                                          {0x0003, 3}, {0x0011, 10}, {0x0013, 12}};
constexpr stWordSelector kCase9Words[] = {{0x0000, 0}, {0x0001, 1}, {0x0002, 2}, {0x0003, 3}};
constexpr stWordSelector kCase6Words[] = {{0x0000, 0}, {0x0001, 1}, {0x0003, 3}, {0x0011, 4},
                                          {0x0013, 5}, {0x0031, 8}, {0x0033, 9}};
constexpr stWordSelector kCase8Words[] = {{0x0000, 0}, {0x0001, 1}, {0x0003, 3},
                                          {0x0011, 10}, {0x0013, 12}};

// An unlisted word yields 0, which is also the selector of word 0000, so a forgotten row would ask
// for a printed reading instead of failing.
template <size_t N>
int32_t SelectorOfWord(const stWordSelector (&words)[N], uint16_t wWord) {
  for (const stWordSelector& row : words) {
    if (row.wWord == wWord) return row.iSelector;
  }
  return 0;
}

enum class eTapeReading : uint8_t { kReadMFD, kReadMFDEx, kByDate, kByCounter };

// Filled by position in the four public methods, so the order of the fields matters. The pointers
// stay the caller's.
struct stTapeArgs {
  const char* szFirst;
  const char* szSecond;
  int iMode;
  int bFirstRequest;
  const char* szFile;
  unsigned char* pbData;
  // Required only in the buffer modes, but a by-date reading also sets it to -1 in other modes
  // when it is given and the range is refused.
  int* piLength;
  int* piMoreBlocks;
  const char* szThird;  // 0941 only
};

// How many bytes reply field iField of the last reply carried.
size_t BytesCarried(int iField) {
  // A field that cannot be fetched counts as 0 bytes, so the two length checks then accept only a
  // declared length of 0.
  std::vector<uint8_t> field(CSerialLink::kBufferSize + 1);
  int iLength = 0;
  if (iLinkGetReplyField(field.data(), &iLength, iField, kTextFieldType, field.size()) != kLinkOk) {
    return 0;
  }
  return static_cast<size_t>(iLength);
}

// The declared length of a block is believed only up to what came and what the record holds.
bool bDeclaredLengthHolds(size_t nDeclared, int iDataField, size_t nArea) {
  // With 200 bytes carried, a declared 150 passes and a declared 300 is refused. The area is
  // compared first, because the length is later used to read from abData.
  if (nDeclared <= nArea && nDeclared <= BytesCarried(iDataField)) return true;
  LibraryLogf("Leitura: tamanho declarado %zu alem dos dados recebidos", nDeclared);
  return false;
}

// A fiscal-memory record is kept as its length text says, so a block that disagrees with it
// (more bytes or fewer) is refused rather than stored short.
bool bDeclaredLengthMatches(size_t nDeclared, int iDataField, size_t nArea) {
  const size_t nCarried = BytesCarried(iDataField);
  // Equality is required here: with 200 bytes carried, both 150 and 300 are refused.
  if (nDeclared <= nArea && nDeclared == nCarried) return true;
  LibraryLogf("Leitura: tamanho declarado %zu difere dos %zu bytes recebidos", nDeclared, nCarried);
  return false;
}

// iMode indexes the table unchecked, so the caller must have limited it to 0 to 6. For by-date
// readings the firmware build must be known as well: the unknown value -1 would pick the older
// words.
const stTapeMode& ModeRow(CNorvaneApp& app, eTapeReading eKind, int iMode) {
  switch (eKind) {
    case eTapeReading::kReadMFD:
      return kReadMFDModes[iMode];
    case eTapeReading::kReadMFDEx:
      return kReadMFDExModes[iMode];
    case eTapeReading::kByDate:
      return app.iFirmwareBuild >= kNewDateWordsFromBuild ? kByDateNewModes[iMode]
                                                          : kByDateModes[iMode];
    case eTapeReading::kByCounter:
      break;
  }
  return kByCounterModes[iMode];
}

// The reading must be the one whose ModeRow gave the word, since the same word has different
// selectors from one command case to another.
int32_t SelectorFor(eTapeReading eKind, uint16_t wWord) {
  switch (eKind) {
    case eTapeReading::kReadMFD:
      return SelectorOfWord(kCase5Words, wWord);
    case eTapeReading::kReadMFDEx:
      return SelectorOfWord(kCase9Words, wWord);
    case eTapeReading::kByDate:
      return SelectorOfWord(kCase6Words, wWord);
    case eTapeReading::kByCounter:
      break;
  }
  return SelectorOfWord(kCase8Words, wWord);
}

int32_t CaseOf(eTapeReading eKind) {
  switch (eKind) {
    case eTapeReading::kReadMFD:
      return 5;
    case eTapeReading::kReadMFDEx:
      return 9;
    case eTapeReading::kByDate:
      return 6;
    case eTapeReading::kByCounter:
      break;
  }
  return 8;
}

// Every data byte as two lower-case hexadecimal digits and a blank, no line ends.
std::string HexText(const uint8_t* pbData, size_t nLength) {
  // Each snprintf writes three characters and a terminator that the next triple overwrites. The
  // extra byte takes the last terminator and is then cut off: bytes 0A FF give "0a ff ", six
  // characters out of seven.
  std::string s(nLength * 3 + 1, '\0');
  for (size_t i = 0; i < nLength; ++i) std::snprintf(&s[i * 3], 4, "%02x ", pbData[i]);
  s.resize(nLength * 3);
  return s;
}

// Reads one block: checks the arguments, picks the mode's word, runs the command, then delivers to
// the file, the buffer or both. The caller repeats the call for further blocks, with bFirstRequest
// zero. R is the reply record, which must offer words, wLength, abData and iMoreBlocks.
template <class R>
int iReadTapeBlock(CNorvaneApp& app, eTapeReading eKind, const stTapeArgs& args) {
  const bool bDates = eKind == eTapeReading::kByDate;
  CArgumentCheck check(app);
  const char* szFirst = args.szFirst;
  const char* szSecond = args.szSecond;
  const char* szFile = args.szFile;
  const unsigned uValueFlags = bDates ? (kCheckNotNull | kCheckDate) : kCheckNotEmpty;
  if (!check.bCheck(1, szFirst, uValueFlags) || !check.bCheck(2, szSecond, uValueFlags)) return 1;
  // Must come before ModeRow, which uses the mode as an index.
  if (args.iMode < 0 || args.iMode >= kModes || args.iMode == kUndefinedMode) {
    return iRefuseArgument(app, 3);
  }
  // Mode 1 writes only the file; mode 3 writes the file and also fills the buffer, as its rows
  // have bBuffer set.
  const bool bToFile = args.iMode == 1 || args.iMode == 3;
  // The file name may be empty in modes that write no file, but null is refused in every mode.
  if (!check.bCheck(5, szFile, kCheckNotNull) || (bToFile && !check.bCheck(5, szFile, kCheckNotEmpty))) {
    return 1;
  }
  // Only the by-date words depend on the build, so the other readings do not ask for it.
  if (bDates) {
    if (int iResult = iKnowFirmwareBuild(app)) return iResult;
  }
  const stTapeMode& mode = ModeRow(app, eKind, args.iMode);
  // Modes that do not fill the buffer accept null for these three pointers.
  if (mode.bBuffer && (!check.bPresent(6, args.pbData) || !check.bPresent(7, args.piLength) ||
                       !check.bPresent(8, args.piMoreBlocks))) {
    return 1;
  }

  CWriterStatus fileStatus;
  CWriterOutput file(fileStatus);
  // Opened before the command, so that a file that cannot be opened ends the call before the
  // printer is asked for the block.
  if (bToFile && !file.Open(szFile)) return 1;

  // In mode 2 of iReadMFD the first block asks with 0001 and the later ones with 0003.
  const uint16_t wWord = args.bFirstRequest != 0 ? mode.wFirst : mode.wNext;
  // A failure further on then leaves length 0, not the length of an earlier block.
  if (mode.bBuffer) *args.piLength = 0;
  auto pReply = std::make_unique<R>();
  stTextParams params = eKind == eTapeReading::kReadMFDEx
                            ? SelectorAndTexts(SelectorFor(eKind, wWord),
                                               {szFirst, szSecond, args.szThird})
                            : SelectorAndTexts(SelectorFor(eKind, wWord), {szFirst, szSecond});
  int iLink = iRunCommand(app, 3, CaseOf(eKind), params, *pReply);
  const uint16_t wReturnCode = pReply->words.wReturnCode;
  const bool bOutOfRange = bDates && (wReturnCode == kInvalidDateRange || wReturnCode == kInvalidTapeRange);
  // Set before the link result is judged, so the caller sees -1 even when the call ends on the
  // next line.
  if (bOutOfRange && args.piLength != nullptr) *args.piLength = -1;
  if (iLink != kLinkOk) return 1;
  // For the other two readings a nonzero return code does not end the call here.
  const bool bAnyCodeFails = eKind == eTapeReading::kReadMFD || eKind == eTapeReading::kReadMFDEx;
  if (bAnyCodeFails && wReturnCode != 0) return 1;

  const size_t nLength = pReply->wLength;
  const bool bCarriesData = bToFile || mode.bBuffer;
  // Must precede both HexText and the copy, which trust nLength. A printed reading uses no data
  // and skips the check.
  if (bCarriesData && !bDeclaredLengthHolds(nLength, kTapeDataField, sizeof pReply->abData)) {
    return 1;
  }
  // The file comes before the buffer: in mode 3 a failed write leaves pbData and piMoreBlocks
  // untouched.
  if (bToFile && (!file.Write(HexText(pReply->abData, nLength)) || !file.Commit())) return 1;
  if (!mode.bBuffer) return 0;
  // No capacity is passed in, so pbData must have room for a full abData.
  std::memcpy(args.pbData, pReply->abData, nLength);
  *args.piMoreBlocks = pReply->iMoreBlocks;
  // The data and piMoreBlocks have been handed over by now, but the length stays -1 and the call
  // fails.
  if (bOutOfRange) return 1;
  *args.piLength = static_cast<int>(nLength);
  return 0;
}

}  // namespace

int CNorvaneApp::iReadMFD(const char* szFirst, const char* szSecond, int iMode,
                          int bFirstRequest, const char* szFile, unsigned char* pbData,
                          int* piLength, int* piMoreBlocks) {
  return iReadTapeBlock<stDetailTapeReply>(
      *this, eTapeReading::kReadMFD,
      {szFirst, szSecond, iMode, bFirstRequest, szFile, pbData, piLength, piMoreBlocks, nullptr});
}

int CNorvaneApp::iReadMFDEx(const char* szFirst, const char* szSecond, int iMode,
                            int bFirstRequest, const char* szFile, unsigned char* pbData,
                            int* piLength, int* piMoreBlocks, const char* szThird) {
  return iReadTapeBlock<stDetailTapeReply>(
      *this, eTapeReading::kReadMFDEx,
      {szFirst, szSecond, iMode, bFirstRequest, szFile, pbData, piLength, piMoreBlocks, szThird});
}

// Differs from iLeituraMFDCRZ in checking its first two texts as dates and in choosing its words
// by firmware build.
int CNorvaneApp::iLeituraMFDData(const char* szFirstDate, const char* szSecondDate, int iMode,
                                 int bFirstRequest, const char* szFile, unsigned char* pbData,
                                 int* piLength, int* piMoreBlocks) {
  return iReadTapeBlock<stDetailTapeDayReply>(
      *this, eTapeReading::kByDate,
      {szFirstDate, szSecondDate, iMode, bFirstRequest, szFile, pbData, piLength, piMoreBlocks,
       nullptr});
}

int CNorvaneApp::iLeituraMFDCRZ(const char* szFirstCounter, const char* szSecondCounter,
                                int iMode, int bFirstRequest, const char* szFile,
                                unsigned char* pbData, int* piLength, int* piMoreBlocks) {
  return iReadTapeBlock<stDetailTapeDayReply>(
      *this, eTapeReading::kByCounter,
      {szFirstCounter, szSecondCounter, iMode, bFirstRequest, szFile, pbData, piLength,
       piMoreBlocks, nullptr});
}

// ---- Binary fiscal-memory reading ----

int CNorvaneApp::iReadMFBinary(const char* szRecord, int* piFirst, int* piSecond, int* piThird,
                               unsigned short* pwLength, unsigned char* pbData) {
  // Kind 0 is neither the opening nor the closing kind, so this reads a record and needs all the
  // output pointers.
  return iReadMFBinaryEx(szRecord, piFirst, piSecond, piThird, pwLength, pbData, 0);
}

// Kind 1 opens the reading, kind 2 closes it and any other value asks for a record. Closing also
// returns data, so only the opening may leave the output pointers null.
int CNorvaneApp::iReadMFBinaryEx(const char* szRecord, int* piFirst, int* piSecond,
                                 int* piThird, unsigned short* pwLength, unsigned char* pbData,
                                 int16_t iKind) {
  constexpr int16_t kOpenKind = 1;
  constexpr int16_t kCloseKind = 2;
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szRecord, kCheckNotEmpty)) return 1;
  if (iKind != kOpenKind &&
      (!check.bPresent(2, piFirst) || !check.bPresent(3, piSecond) ||
       !check.bPresent(4, piThird) || !check.bPresent(5, pwLength) || !check.bPresent(6, pbData))) {
    return 1;
  }
  const int32_t iSelector = iKind == kOpenKind ? 1 : iKind == kCloseKind ? 2 : 0;
  auto pReply = std::make_unique<stBinaryMemoryReply>();
  if (iRunCommand(*this, 3, 4, SelectorAndTexts(iSelector, {szRecord}), *pReply) != kLinkOk) {
    return 1;
  }
  // Must return before the outputs are written, since their pointers were not checked for this
  // kind.
  if (iKind == kOpenKind) return 0;
  const size_t nLength = pReply->wLength;
  const int iDataField = iKind == kCloseKind ? kBinaryCloseDataField : kBinaryRecordDataField;
  // Checked before the first output is assigned, so a refused block leaves all the caller's
  // variables as they were.
  if (!bDeclaredLengthMatches(nLength, iDataField, sizeof pReply->abData)) return 1;
  *piFirst = pReply->wFirst;
  *piSecond = pReply->wSecond;
  *piThird = pReply->iThird;
  *pwLength = pReply->wLength;
  // The caller's buffer must hold up to a whole abData, as its size is not known here.
  std::memcpy(pbData, pReply->abData, nLength);
  return 0;
}

}  // namespace norvane
