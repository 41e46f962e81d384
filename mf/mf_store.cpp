/*
 * Reads fixed-size records back from the numbered files of a folder, with one cursor per file. The
 * folder is set first, then iOpenFiles derives the counts from the file sizes; iRead and iReadAt
 * both go through iReadCursor, which moves the cursor, checks it against the count and reads. The
 * reduction queries open and close the files themselves through WalkReductions, so they need only
 * the folder and must not be made in the middle of other reading. The remaining functions format
 * days and times, take the stamp from a dump's name and decode integers.
 */
#include "mf/mf_store.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "frame/date_forms.h"
#include "frame/day_numbers.h"
#include "frame/library_log.h"
#include "mf/mf_records.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "writers/mf_fan_out_seam.h"

namespace norvane {

namespace {

constexpr int kNoFile = -1;
// The first year of the printer's calendar: no dump of it is dated earlier.
constexpr int kFirstCalendarYear = 2000;
// Lies apart from the public modes 0 to 3.
constexpr int kReadAtIndex = INT_MIN;  // iReadCursor's mode of iReadAt
constexpr size_t kSerialAt = 127, kSerialField = 21;  // area-23 record of the default generation

// The fan-out of a store given none: it takes nothing.
IMfFanOut& NoFanOut() {
  static IMfFanOut none;
  return none;
}

// The record file of each area iRead may accept, by file index ("mf01.tmp" is 0).
struct stAreaFile {
  int iArea;
  int iFile;
};
// Index 10 is left out: "mf11.tmp" holds the count, not records.
constexpr stAreaFile kAreaFiles[] = {
    {23, 0}, {24, 1}, {26, 2},  {27, 3},  {28, 4},  {29, 5},  {30, 6},  {31, 7},
    {32, 8}, {33, 9}, {39, 11}, {40, 12}, {47, 13}, {48, 14}, {56, 15},
};

int FileOfArea(int iArea) {
  for (const stAreaFile& a : kAreaFiles) {
    if (a.iArea == iArea) return a.iFile;
  }
  return kNoFile;
}

// Copies at most nMax characters of szFrom and the terminator.
void CopyCut(const char* szFrom, size_t nMax, char* szTo) {
  const size_t n = std::min(std::strlen(szFrom), nMax);
  std::memcpy(szTo, szFrom, n);
  szTo[n] = '\0';
}

}  // namespace

CMfStoreBase::CMfStoreBase(eMfGeneration eGen, IMfFanOut* pFanOut)
    : m_gen(MfGeneration(eGen)), m_fanOut(pFanOut ? *pFanOut : NoFanOut()) {
  for (int i = 0; i < kMfRecordFiles; ++i) m_current[i].assign(m_gen.recordSizes[i], '\0');
}

CMfStoreBase::~CMfStoreBase() { iCloseFiles(); }

CMfStoreBase::eReader CMfStoreBase::ReaderOf(int iArea, int& iFile) const {
  iFile = FileOfArea(iArea);
  if (iFile == kNoFile || iFile >= m_gen.iFiles) return eReader::None;
  // Generations 3 and 4 keep "mf10.tmp" as a file but serve no area-33 records.
  if (iArea == 33 && m_gen.eGen != eMfGeneration::Default) return eReader::None;
  // The kind matters in iReadCursor: a Plain area ignores the step back and reads the same record
  // again, and a OneBased cursor counts from 1.
  if (iArea == 28) return eReader::FourWay;
  if (iArea == 29) return eReader::OneBased;
  return eReader::Plain;
}

int CMfStoreBase::iOpenFiles() {
  iCloseFiles();
  const bool bAllRequired = m_gen.eGen == eMfGeneration::Default;
  for (int i = 0; i < m_gen.iFiles; ++i) {
    m_counts[i] = 0;
    auto pFile = std::make_unique<CFileStream>();
    if (!pFile->Open(m_sFolder + MfFileName(i), "rb")) {
      // The default generation needs all its files, the others only the first. Another missing
      // file stays null with a count of 0, and reads of its area return 1.
      if (bAllRequired || i == 0) {
        iCloseFiles();
        return 1;
      }
      continue;
    }
    // The count file has no records to count, and a record size of 0 must not reach the division.
    if (i != kMfCountFile && m_gen.recordSizes[i] != 0) {
      const int64_t llSize = pFile->Size();
      // Rounds down, so a partial record at the end is not counted: 250 bytes of 100-byte records
      // make 2.
      const int64_t llCount = llSize > 0 ? llSize / m_gen.recordSizes[i] : 0;
      m_counts[i] = llCount > INT32_MAX ? INT32_MAX : static_cast<int32_t>(llCount);
    }
    m_files[i] = std::move(pFile);
  }
  return 0;
}

int CMfStoreBase::iRead(int iArea, int iMode, void* pBuffer, size_t nSize) {
  return iReadCursor(iArea, iMode, 0, pBuffer, nSize);
}

int CMfStoreBase::iReadAt(int iArea, int32_t lIndex, void* pBuffer, size_t nSize) {
  return iReadCursor(iArea, kReadAtIndex, lIndex, pBuffer, nSize);
}

// iMode kReadAtIndex: the record at lIndex in file order.
int CMfStoreBase::iReadCursor(int iArea, int iMode, int32_t lIndex, void* pBuffer, size_t nSize) {
  int iFile = kNoFile;
  const eReader eKind = ReaderOf(iArea, iFile);
  if (eKind == eReader::None || !m_files[iFile]) return 1;
  const size_t nRecord = m_gen.recordSizes[iFile];
  if (pBuffer == nullptr || nSize < nRecord) return 1;

  // Neither opening nor closing resets the cursor, so a walk must start with first, last or an
  // index.
  int32_t& lCursor = m_cursors[iFile];
  const int32_t lCount = m_counts[iFile];
  const int32_t lBase = eKind == eReader::OneBased ? 1 : 0;
  switch (iMode) {
    // -1 lies below either base, so the range check refuses a bad index; the upper test keeps the
    // addition from overflowing.
    case kReadAtIndex: lCursor = lIndex < 0 || lIndex > INT32_MAX - lBase ? -1 : lIndex + lBase; break;
    case kMfReadFirst: lCursor = lBase; break;
    // With 5 records this is 4, or 5 when one-based; with none it falls below the base and the
    // read returns 1.
    case kMfReadLast: lCursor = lCount - 1 + lBase; break;
    case kMfReadNext:
      // A step past the end still moves the cursor, which stops at the limit instead of
      // overflowing.
      if (lCursor < INT32_MAX) ++lCursor;
      break;
    case kMfReadPrevious:
      if (eKind != eReader::Plain && lCursor > INT32_MIN) --lCursor;
      break;
    // Any other mode reads the record at the cursor again.
    default: break;
  }
  if (lCursor < lBase || lCursor > lCount - 1 + lBase) return 1;

  CFileStream& file = *m_files[iFile];
  // Widened before multiplying, so large files do not overflow 32 bits. One-based cursor 3 with
  // 100-byte records gives offset 200.
  const int64_t llAt = static_cast<int64_t>(lCursor - lBase) * static_cast<int64_t>(nRecord);
  // A read that goes on where the last one ended keeps the stream's buffer: walks in file order
  // read each file once instead of a buffer's worth per record.
  if (file.Tell() != llAt && !file.Seek(llAt, SEEK_SET)) return eKind == eReader::OneBased ? 1 : 0;
  const size_t nRead = file.Read(pBuffer, nRecord);
  // Only a reduction cut short counts as missing; the record files were counted at the open.
  if (eKind == eReader::OneBased && nRead < nRecord) return 1;
  if (iArea == 23 && m_gen.eGen == eMfGeneration::Default) {
    // The serial's field may lack its terminator: at most 20 characters go over.
    char szSerial[kSerialField];
    const char* pField = static_cast<const char*>(pBuffer) + kSerialAt;
    const size_t n = strnlen(pField, kSerialField - 1);
    std::memcpy(szSerial, pField, n);
    szSerial[n] = '\0';
    m_fanOut.SetMfSerialNumber(szSerial);
  }
  return 0;
}

uint32_t CMfStoreBase::iReadMf11Count() {
  if (m_gen.iFiles <= kMfCountFile || !m_files[kMfCountFile]) return 0;
  CFileStream& file = *m_files[kMfCountFile];
  unsigned char bytes[4] = {};
  // Rewound each time, since an earlier call leaves the stream behind the four bytes.
  if (!file.Seek(0, SEEK_SET) || file.Read(bytes, sizeof bytes) < sizeof bytes) return 0;
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Counts and cursors stay, so Count still answers after the close; a second call does nothing.
int CMfStoreBase::iCloseFiles() {
  for (auto& pFile : m_files) {
    if (pFile) pFile->Close();
    pFile.reset();
  }
  return 0;
}

int CMfStoreBase::iDeleteFiles() {
  for (int i = 0; i < m_gen.iFiles; ++i) {
    const std::string sHost = HostPath(m_sFolder + MfFileName(i));
    if (!Env()->Exists(sHost)) continue;
    // A file that stays behind is only logged; the result is 0 all the same.
    if (!Env()->DeleteFile(sHost)) LibraryLogf("MF: arquivo de registros %s n\xE3o apagado", sHost.c_str());
  }
  return 0;
}

int CMfStoreBase::iCloseAndDeleteFiles() {
  iCloseFiles();
  return iDeleteFiles();
}

int32_t CMfStoreBase::Count(int iArea) const {
  int iFile = kNoFile;
  return ReaderOf(iArea, iFile) == eReader::None ? 0 : m_counts[iFile];
}

size_t CMfStoreBase::RecordSize(int iArea) const {
  int iFile = kNoFile;
  return ReaderOf(iArea, iFile) == eReader::None ? 0 : m_gen.recordSizes[iFile];
}

std::span<char> CMfStoreBase::Current(int iArea) {
  int iFile = kNoFile;
  if (ReaderOf(iArea, iFile) == eReader::None) return {};
  return m_current[iFile];
}

void CMfStoreBase::ClearCurrentRecords() {
  // Overwritten in place, not emptied, so every buffer keeps its record size and spans from
  // Current stay valid.
  for (std::string& s : m_current) std::fill(s.begin(), s.end(), '\0');
}

void CMfStoreBase::ClearNames() {
  for (auto& entry : m_names) entry.fill('\0');
}

int CMfStoreBase::iSetRange(int32_t lDay, int32_t lCrz) {
  m_bRangeSet = true;
  m_lRangeDay = lDay;
  m_lRangeCrz = lCrz;
  return 0;
}

int CMfStoreBase::iAddName(const char* szName) {
  if (szName == nullptr) szName = "";
  for (auto& entry : m_names) {
    // Names fill the list from the front, so the first free entry ends the search. An empty name
    // leaves its entry free and thus counts as new every time.
    if (entry[0] == '\0') {
      std::snprintf(entry.data(), entry.size(), "%s", szName);
      return 1;
    }
    if (std::strcmp(entry.data(), szName) == 0) return 0;
  }
  // The list is full: the name still counts as new, so its device is not dropped.
  return 1;
}

template <typename Stop>
bool CMfStoreBase::WalkReductions(Stop bStop) {
  // iOpenFiles closes whatever was open, and the files are closed again at the end, so a run that
  // is still reading would lose its files to a query.
  if (iOpenFiles() != 0) return false;
  std::string record(RecordSize(29), '\0');
  // The CRZ starts at byte 6 or 8, and the COO follows its four bytes, at 10 or 12.
  const int nCrz = m_gen.eGen == eMfGeneration::Default ? 6 : 8;
  // Area 29 is one-based and can step back: with 2 records the cursor goes 2, 1, then 0, where the
  // read fails and the loop ends.
  for (int iMode = kMfReadLast; iRead(29, iMode, record.data(), record.size()) == 0;
       iMode = kMfReadPrevious) {
    uint64_t llDay = 0, llCrz = 0, llCoo = 0;
    GetLeInt64(record.data() + 4, 2, llDay);
    GetLeInt64(record.data() + nCrz, 4, llCrz);
    GetLeInt64(record.data() + nCrz + 4, 4, llCoo);
    // Day numbers are signed 16-bit: 0xFFFF is the day before day 0.
    const int32_t lDay = static_cast<int16_t>(static_cast<uint16_t>(llDay));
    if (bStop(lDay, static_cast<uint32_t>(llCrz), static_cast<uint32_t>(llCoo))) break;
  }
  iCloseFiles();
  return true;
}

void CMfStoreBase::FindFirstReducaoZ(int32_t lDay, uint32_t& uCoo, uint32_t& uCrz) {
  // Kept in locals so that the outputs change only after a walk that could open the files.
  uint32_t uFoundCoo = 1, uFoundCrz = 0;
  if (!WalkReductions([&](int32_t lAt, uint32_t uAtCrz, uint32_t uAtCoo) {
        // Strictly before the day: with reductions on days 100, 101 and 103, asking for 101 passes
        // over 103 and 101 and takes 100.
        if (lAt >= lDay) return false;
        uFoundCoo = uAtCoo;
        uFoundCrz = uAtCrz;
        return true;
      })) {
    return;
  }
  uCoo = uFoundCoo;
  uCrz = uFoundCrz;
}

void CMfStoreBase::FindLastReducaoZ(int32_t lDay, uint32_t& uCoo, uint32_t& uCrz) {
  uint32_t uFoundCoo = 1, uFoundCrz = 0;
  if (!WalkReductions([&](int32_t lAt, uint32_t uAtCrz, uint32_t uAtCoo) {
        // The day itself counts here: with days 100, 101 and 103, both 101 and 102 give day 101.
        if (lAt > lDay) return false;
        uFoundCoo = uAtCoo;
        uFoundCrz = uAtCrz;
        return true;
      })) {
    return;
  }
  uCoo = uFoundCoo;
  uCrz = uFoundCrz;
}

void CMfStoreBase::iCooOfCrz(uint32_t uCrz, uint32_t& uCoo) {
  uint32_t uFoundCoo = kMfCooOfAbsentCrz;
  if (!WalkReductions([&](int32_t, uint32_t uAtCrz, uint32_t uAtCoo) {
        // If a CRZ occurs twice, the newest record wins, as the walk meets it first.
        if (uAtCrz != uCrz) return false;
        uFoundCoo = uAtCoo;
        return true;
      })) {
    return;
  }
  uCoo = uFoundCoo;
}

void CMfStoreBase::FormatDateCompact(int32_t lDay, char* szText) {
  int64_t llYear = 0;
  int iMonth = 0, iDay = 0;
  // Day 0 is 1 January 2000, so 366 gives "20010101" and -1 gives "19991231".
  vCivilFromDays(llDaysFromCivil(2000, 1, 1) + lDay, &llYear, &iMonth, &iDay);
  char sz[48];
  std::snprintf(sz, sizeof sz, "%04lld%02d%02d", static_cast<long long>(llYear), iMonth, iDay);
  // A year of more than four digits would overrun the caller's 9 bytes without the cut.
  CopyCut(sz, 8, szText);
}

void CMfStoreBase::FormatTimeCompact(uint32_t uSeconds, char* szText) {
  const uint32_t uHours = uSeconds / 3600;
  if (uHours >= 100 && !m_bTimeLogged) {
    m_bTimeLogged = true;
    LibraryLogf("MF: hora de registro de %u segundos cortada em seis d\xED" "gitos", uSeconds);
  }
  char sz[32];
  // 93784 seconds give "260304"; 360000 give "1000000", cut to "100000".
  std::snprintf(sz, sizeof sz, "%02u%02u%02u", uHours, uSeconds % 3600 / 60, uSeconds % 60);
  CopyCut(sz, 6, szText);
}

void CMfStore4::SetFileDateTime(std::string_view sDumpPath) {
  std::memset(m_szFileDate, 0, sizeof m_szFileDate);
  std::memset(m_szFileTime, 0, sizeof m_szFileTime);
  const size_t nSeparator = sDumpPath.find_last_of("/\\");
  const std::string_view sName = nSeparator == std::string_view::npos ? sDumpPath : sDumpPath.substr(nSeparator + 1);
  // "_aaaammdd_hhmmss.MF", the extension as the library writes its own dump names.
  constexpr std::string_view kExtension = ".MF";
  constexpr size_t kStampSize = 16;
  // The length test, at least 19 characters, also keeps the substr below in range.
  if (sName.size() < kStampSize + kExtension.size() || !sName.ends_with(kExtension)) return;
  const std::string_view sStamp = sName.substr(sName.size() - kExtension.size() - kStampSize, kStampSize);
  if (sStamp[0] != '_' || sStamp[9] != '_') return;
  const std::string sDate(sStamp.substr(1, 8));
  const std::string sTime(sStamp.substr(10, 6));
  // iParseDate reads DDMMYYYY.
  const std::string sDayFirst = sDate.substr(6, 2) + sDate.substr(4, 2) + sDate.substr(0, 4);
  int iDateForm = 0, iTimeForm = 0, iYear = 0;
  if (iParseDate(sDayFirst.c_str(), &iDateForm, nullptr, nullptr, &iYear) != 0 || iDateForm != 2 ||
      iYear < kFirstCalendarYear || iParseTime(sTime.c_str(), &iTimeForm) != 0 || iTimeForm != 1) {
    return;
  }
  // copy adds no terminator; the zeros set at the start provide it. Both texts are set only after
  // both checks pass, so one never stands without the other.
  sDate.copy(m_szFileDate, 8);
  sTime.copy(m_szFileTime, 6);
}

int CMfStoreBase::iGetBeInt(const void* pBytes, int n, uint32_t& uValue) {
  const auto* p = static_cast<const uint8_t*>(pBytes);
  uValue = 0;
  // The first byte weighs most: 01 02 gives 258. With n above 4 the first four bytes are used, and
  // with n of 0 the value is 0.
  for (int i = 0; i < std::min(n, 4); ++i) uValue = uValue << 8 | p[i];
  return 1;
}

void CMfStoreBase::GetLeInt64(const void* pBytes, int n, uint64_t& llValue) {
  const auto* p = static_cast<const uint8_t*>(pBytes);
  llValue = 0;
  // Runs from the last byte down, so the first weighs least: 02 01 gives 258.
  for (int i = std::min(n, 8) - 1; i >= 0; --i) llValue = llValue << 8 | p[i];
}

}  // namespace norvane
