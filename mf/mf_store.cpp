#include "mf/mf_store.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "frame/library_log.h"
#include "mf/mf_records.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"

namespace norvane {

namespace {

constexpr int kNoFile = -1;

// The record file of each area iRead may accept, by file index ("mf01.tmp" is 0).
struct stAreaFile {
  int iArea;
  int iFile;
};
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

}  // namespace

CMfStoreBase::CMfStoreBase(eMfGeneration eGen) : m_gen(MfGeneration(eGen)) {
  for (int i = 0; i < kMfRecordFiles; ++i) m_current[i].assign(m_gen.recordSizes[i], '\0');
}

CMfStoreBase::~CMfStoreBase() { iCloseFiles(); }

CMfStoreBase::eReader CMfStoreBase::ReaderOf(int iArea, int& iFile) const {
  iFile = FileOfArea(iArea);
  if (iFile == kNoFile || iFile >= m_gen.iFiles) return eReader::None;
  // Generations 3 and 4 keep "mf10.tmp" as a file but serve no area-33 records.
  if (iArea == 33 && m_gen.eGen != eMfGeneration::Default) return eReader::None;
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
      if (bAllRequired || i == 0) {
        iCloseFiles();
        return 1;
      }
      continue;
    }
    if (i != kMfCountFile && m_gen.recordSizes[i] != 0) {
      const int64_t llSize = pFile->Size();
      const int64_t llCount = llSize > 0 ? llSize / m_gen.recordSizes[i] : 0;
      m_counts[i] = llCount > INT32_MAX ? INT32_MAX : static_cast<int32_t>(llCount);
    }
    m_files[i] = std::move(pFile);
  }
  return 0;
}

int CMfStoreBase::iRead(int iArea, int iMode, void* pBuffer, size_t nSize) {
  int iFile = kNoFile;
  const eReader eKind = ReaderOf(iArea, iFile);
  if (eKind == eReader::None || !m_files[iFile]) return 1;
  const size_t nRecord = m_gen.recordSizes[iFile];
  if (pBuffer == nullptr || nSize < nRecord) return 1;

  int32_t& lCursor = m_cursors[iFile];
  const int32_t lCount = m_counts[iFile];
  const int32_t lBase = eKind == eReader::OneBased ? 1 : 0;
  switch (iMode) {
    case kMfReadFirst: lCursor = lBase; break;
    case kMfReadLast: lCursor = lCount - 1 + lBase; break;
    case kMfReadNext:
      if (lCursor < INT32_MAX) ++lCursor;
      break;
    case kMfReadPrevious:
      if (eKind != eReader::Plain && lCursor > INT32_MIN) --lCursor;
      break;
    default: break;
  }
  if (lCursor < lBase || lCursor > lCount - 1 + lBase) return 1;

  CFileStream& file = *m_files[iFile];
  const int64_t llAt = static_cast<int64_t>(lCursor - lBase) * static_cast<int64_t>(nRecord);
  if (!file.Seek(llAt, SEEK_SET)) return eKind == eReader::OneBased ? 1 : 0;
  const size_t nRead = file.Read(pBuffer, nRecord);
  // Only a reduction cut short counts as missing; the record files were counted at the open.
  return eKind == eReader::OneBased && nRead < nRecord ? 1 : 0;
}

uint32_t CMfStoreBase::iReadMf11Count() {
  if (m_gen.iFiles <= kMfCountFile || !m_files[kMfCountFile]) return 0;
  CFileStream& file = *m_files[kMfCountFile];
  unsigned char bytes[4] = {};
  if (!file.Seek(0, SEEK_SET) || file.Read(bytes, sizeof bytes) < sizeof bytes) return 0;
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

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
    if (!Env()->DeleteFile(sHost)) LibraryLogf("MF record file %s not deleted", sHost.c_str());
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
  for (std::string& s : m_current) std::fill(s.begin(), s.end(), '\0');
}

}  // namespace norvane
