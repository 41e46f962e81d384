// The transaction frame of the journal and its integrity tag.
//
// A transaction that wrote closes in three syncs: the rollback record (the bytes about to be
// replaced, the old length and digest, the digest of the journal as it will be) is written
// over the record file and synced; the journal's new bytes are written and synced; the tag is
// rewritten in place and synced, which commits. The record file stays, emptied, from one
// transaction to the next: its name is made durable once, when it is created (with the journal
// or at the first commit that misses it), so no commit pays a folder sync for it. The digest
// is taken once, over the final bytes, before anything is written. An open that finds a whole
// record resolves it first: a tag that already holds the new digest (or a commit mark) keeps
// the transaction; a tag that still holds the old one undoes it; a tag cut in the middle of its
// rewrite leaves it to the journal's own digest. A record cut before it was whole never saw the
// journal change. An empty record is no transaction.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "crypto/random_bytes.h"
#include "crypto/secure_memory.h"
#include "frame/library_log.h"
#include "journal/fiscal_journal.h"
#include "journal/utc_time.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/run_folder.h"

namespace norvane {

namespace {

constexpr unsigned kOwnerOnly = 0600;
// A new journal is written under "temp_ctp.dat.<12 hex digits>.tmp" and renamed into place;
// the tag file is rewritten the same way (ReplaceFileAtomically), under "temp_jornal_info.dat.
// <12 hex digits>.tmp". Both names are made exclusively and never through a link.
constexpr char kTempSuffix[] = ".tmp";
// The fixed temporary names of earlier versions, removed when found.
constexpr char kNewJournalTemp[] = "temp_ctp.dat.tmp";
constexpr char kTagTemp[] = "temp_jornal_info.dat.tmp";
// A record larger than this is no record of ours.
constexpr size_t kRollbackReadLimit = 256u << 20;
// Offsets are int32 in the header's cursors.
constexpr uint64_t kJournalSizeLimit = INT32_MAX;

// The journal as a transaction leaves it (the file with the pending writes over it), read
// only, for its digest before anything is written.
class CFinalJournalView : public CRawFile {
 public:
  CFinalJournalView(CFiscalJournal& journal, uint64_t qwSize) : m_journal(journal), m_qwSize(qwSize) {}
  int64_t ReadAt(void* pData, size_t nSize, uint64_t qwOffset) override {
    if (qwOffset >= m_qwSize) return 0;
    nSize = static_cast<size_t>(std::min<uint64_t>(nSize, m_qwSize - qwOffset));
    return m_journal.bReadAt(qwOffset, pData, nSize) ? static_cast<int64_t>(nSize) : -1;
  }
  int64_t Read(void*, size_t) override { return -1; }
  int64_t Write(const void*, size_t) override { return -1; }
  int64_t WriteAt(const void*, size_t, uint64_t) override { return -1; }
  int64_t Seek(int64_t, int) override { return -1; }
  int64_t Size() override { return static_cast<int64_t>(m_qwSize); }
  bool Sync() override { return false; }
  bool Truncate(uint64_t) override { return false; }
  bool Close() override { return true; }

 private:
  CFiscalJournal& m_journal;
  uint64_t m_qwSize;
};

}  // namespace

// ---- Opening and closing ----

int CFiscalJournal::iOpenJournal() {
  // A finished day that could not be moved out goes before anything reads or writes here.
  if (m_iDepth == 0 && m_bRotationPending && !m_bInRotation && !m_bRecordingFailure) {
    iRotateDay();
  }
  if (m_iDepth++ > 0) return 0;
  DropWalkWindow();
  m_eMode = eOpenMode::kNone;
  m_pending.clear();
  m_bWritesLost = false;
  m_pFile.reset();
  if (szJournalPath[0] == 0) return 0;
  CEnv* pEnv = Env();
  uint8_t abHeader[kJournalHeaderSize];

  if (!bIsWorkingJournal()) {
    // A saved journal is only read: it has no tag of its own, and a file that is not a journal
    // is left as it is and reads as nothing.
    iValid = 0;
    auto pFile = pEnv->OpenFile(HostJournal(), kOpenRead);
    if (!pFile || pFile->ReadAt(abHeader, sizeof abHeader, 0) != kJournalHeaderSize ||
        !bIsCurrentJournal(abHeader, sizeof abHeader, szVersion)) {
      return 0;
    }
    int64_t llSize = pFile->Size();
    m_qwFileSize = llSize > 0 ? static_cast<uint64_t>(llSize) : 0;
    m_pFile = std::move(pFile);
    m_eMode = eOpenMode::kReadOnly;
    return 0;
  }

  // Still there, it holds the earlier day: nothing of a later one goes into it.
  if (m_bRotationPending && !m_bInRotation) return 0;
  if (eTakeLock() != eJournalLock::kTaken) return 0;
  if (!bResolveRollback()) {
    m_pLock.reset();
    return 0;
  }
  RemoveLeftovers();
  std::string sJournal = HostJournal();
  auto pFile = pEnv->OpenFile(sJournal, kOpenRead | kOpenWrite);
  if (pFile) {
    int64_t n = pFile->ReadAt(abHeader, sizeof abHeader, 0);
    if (n < 0) {
      m_pLock.reset();
      return 0;
    }
    if (!bIsCurrentJournal(abHeader, static_cast<size_t>(n), szVersion)) {
      pFile.reset();
      if (!bSetAsideBadJournal()) {
        m_pLock.reset();
        return 0;
      }
    }
  }
  bool bCreated = false;
  if (!pFile) {
    if (!bCreateJournal() || !(pFile = pEnv->OpenFile(sJournal, kOpenRead | kOpenWrite))) {
      m_pLock.reset();
      return 0;
    }
    bCreated = true;
  }
  int64_t llSize = pFile->Size();
  m_qwFileSize = llSize > 0 ? static_cast<uint64_t>(llSize) : 0;
  m_pFile = std::move(pFile);
  m_eMode = eOpenMode::kWorking;
  if (m_bDamaged) {
    iValid = 0;
  } else if (!bCreated && (bJournalChanged(szJournalPath) || bTagFileChanged())) {
    CheckTag();
  }
  // Without a mask no journal has a tag, and nothing follows from its absence.
  if (m_bDamaged || (!bCreated && iValid == 0 && m_mask.bReady())) MarkUntrustedDay();
  return 0;
}

// A failed write that could not be recorded took the tag with it: a journal found without a
// tag that holds may lack documents, so no file is made of its day. The mark alone is written.
void CFiscalJournal::MarkUntrustedDay() {
  static constexpr uint8_t kMarked[4] = {1, 0, 0, 0};
  uint8_t abMark[sizeof kMarked];
  if (!bReadAt(kJournalInconsistentOffset, abMark, sizeof abMark) ||
      std::memcmp(abMark, kMarked, sizeof kMarked) == 0 ||
      !bWriteAt(kJournalInconsistentOffset, kMarked, sizeof kMarked)) {
    return;
  }
  // A damaged day said so when the write failed.
  if (!m_bDamaged && m_sUntrustedLogged != HostJournal()) {
    m_sUntrustedLogged = HostJournal();
    LibraryLogf("Jornada: %s sem etiqueta de integridade que confira; dia marcado como "
                "inconsistente",
                szJournalPath);
  }
}

int CFiscalJournal::CloseJournal() {
  if (m_iDepth == 0) return 0;
  if (--m_iDepth > 0) return 0;
  DropWalkWindow();
  bool bFailed = false;
  if (m_eMode == eOpenMode::kWorking && !m_pending.empty()) {
    bFailed = !bCommit();
  } else if (m_bWritesLost) {
    bFailed = true;
  }
  m_pending.clear();
  m_bWritesLost = false;
  m_pFile.reset();
  m_eMode = eOpenMode::kNone;
  m_pLock.reset();
  m_bCommitFailed = bFailed;
  if (bFailed) RecordFailedWrite();
  return 0;
}

CFiscalJournal::eJournalLock CFiscalJournal::eTakeLock() {
  CEnv* pEnv = Env();
  if (!pEnv->IsFolder(HostJournalFolder())) return eJournalLock::kRefused;
  std::string sLock = HostInJournalFolder(kLockFileName);
  const int64_t llStart = pEnv->MonotonicMs();
  for (;;) {
    m_pLock = pEnv->TryLockFile(sLock);
    if (m_pLock) return eJournalLock::kTaken;
    // Only this user's regular file can be another process's lock; nothing else at the name
    // goes away by waiting.
    stNameInfo info;
    const char* szWhy = nullptr;
    if (!pEnv->LookAtName(sLock, info)) {
      szWhy = "n\xE3o p\xF4" "de ser criada";
    } else if (!info.bRegular) {
      szWhy = "n\xE3o \xE9 um arquivo comum (um link, um FIFO, um dispositivo ou uma pasta)";
    } else if (!info.bOwn) {
      szWhy = "\xE9 arquivo de outro usu\xE1rio";
    }
    if (szWhy != nullptr) {
      // The failure being recorded already said so.
      if (!m_bRecordingFailure) {
        LibraryLogf("Jornada: trava %s%s recusada: %s; nada gravado na jornada", szJournalFolder,
                    kLockFileName, szWhy);
      }
      return eJournalLock::kRefused;
    }
    if (pEnv->MonotonicMs() - llStart >= kJournalLockWaitMs) return eJournalLock::kHeld;
    pEnv->SleepMs(kJournalLockRetryMs);
  }
}

void CFiscalJournal::RemoveLeftovers() {
  // Under the journal's lock no other run writes these: what stands is a cut run's (a link at
  // such a name is removed, never followed).
  CEnv* pEnv = Env();
  std::vector<stFolderEntry> entries;
  if (!pEnv->ListFolder(HostJournalFolder(), entries)) return;
  for (const stFolderEntry& entry : entries) {
    const std::string_view name(entry.sName);
    if (entry.bIsFolder) continue;
    if (name == kNewJournalTemp || name == kTagTemp ||
        bIsUniqueSiblingName(name, kJournalFileName, kTempSuffix) ||
        bIsUniqueSiblingName(name, kTagFileName, kTempSuffix) ||
        bIsUniqueSiblingName(name, kOwedFileName, kTempSuffix)) {
      pEnv->DeleteFile(HostInJournalFolder(entry.sName.c_str()));
    }
  }
}

bool CFiscalJournal::bResolveRollback() {
  CEnv* pEnv = Env();
  std::string sRecord = HostInJournalFolder(kRollbackFileName);
  if (!pEnv->Exists(sRecord)) return true;
  std::string sBytes;
  if (!ReadWholeFile(sRecord, sBytes, kRollbackReadLimit + 1)) return false;
  if (sBytes.empty()) return true;
  stRollbackRecord record;
  eRollbackState eState = sBytes.size() > kRollbackReadLimit
                              ? eRollbackState::kInvalid
                              : ParseRollbackRecord(sBytes, record);
  std::string sJournal = HostJournal();
  auto pFile = eState == eRollbackState::kInvalid ? nullptr
                                                   : pEnv->OpenFile(sJournal, kOpenRead | kOpenWrite);
  if (pFile) {
    uint8_t abTag[kSha1Size];
    const bool bTagRead = record.bTagged && bReadTagDigest(abTag);
    const bool bTagNew = bTagRead && std::memcmp(abTag, record.abNewDigest, kSha1Size) == 0;
    const bool bTagOld = bTagRead && std::memcmp(abTag, record.abDigest, kSha1Size) == 0;
    // Our own rewrite cut in the middle leaves each byte old or new; any other tag was put
    // there since (the record may be one that a commit emptied without a sync): not ours to
    // rewrite.
    bool bTagOurs = bTagRead;
    for (size_t i = 0; bTagOurs && i < kSha1Size; ++i) {
      bTagOurs = abTag[i] == record.abDigest[i] || abTag[i] == record.abNewDigest[i];
    }
    bool bStands = eState == eRollbackState::kCommitted || bTagNew;
    bool bUnchanged = false;
    if (!bStands && !bTagOld) {
      // No tag says which side of the commit the cut fell on: the journal's digest does.
      uint8_t abDigest[kSha1Size];
      if (!bDigestOpenFile(*pFile, abDigest)) return false;
      bStands = std::memcmp(abDigest, record.abNewDigest, kSha1Size) == 0;
      bUnchanged = record.bTagged && std::memcmp(abDigest, record.abDigest, kSha1Size) == 0;
    }
    if (!bStands && !bUnchanged) {
      bool bOk = true;
      for (const auto& segment : record.segments) {
        bOk = bOk && pFile->WriteAt(segment.sBytes.data(), segment.sBytes.size(),
                                    segment.qwOffset) ==
                         static_cast<int64_t>(segment.sBytes.size());
      }
      bOk = bOk && pFile->Truncate(record.qwLength) && pFile->Sync();
      if (!bOk) return false;
      LibraryLogf("Jornada: transa\xE7\xE3o interrompida desfeita em %s", szJournalPath);
    }
    // The tag follows the side the journal is on, when it was ours to keep.
    if (record.bTagged && bTagOurs && !(bStands ? bTagNew : bTagOld) &&
        !bWriteTagFor(bStands ? record.abNewDigest : record.abDigest)) {
      return false;
    }
  }
  // Left whole when it cannot be emptied, it is resolved the same way again at the next open.
  bEmptyRollbackRecord();
  return true;
}

// Emptied and synced: a resolved record is not resolved again at the next open.
bool CFiscalJournal::bEmptyRollbackRecord() {
  auto pRecord = Env()->OpenFile(HostInJournalFolder(kRollbackFileName), kOpenWrite);
  return pRecord && pRecord->Truncate(0) && pRecord->Sync();
}

// The record file is made with the journal, so that its name is durable before the first
// commit needs it.
void CFiscalJournal::MakeRollbackRecordFile() {
  CEnv* pEnv = Env();
  const std::string sRecord = HostInJournalFolder(kRollbackFileName);
  if (!pEnv->Exists(sRecord)) pEnv->OpenFile(sRecord, kOpenWrite | kOpenCreate, kOwnerOnly);
}

// ---- Creation and set-aside ----

bool CFiscalJournal::bCreateJournal() {
  CEnv* pEnv = Env();
  ResetLayout();
  std::memcpy(stHeader.szSignature, kJournalSignature, sizeof kJournalSignature);
  std::memcpy(stHeader.szVersion, szVersion, sizeof stHeader.szVersion);
  std::string sImage(kNewJournalSize, '\0');
  uint8_t* pbImage = reinterpret_cast<uint8_t*>(sImage.data());
  EncodeJournalHeader(stHeader, pbImage + kJournalHeaderOffset);
  EncodeJournalDocument(stDocument, pbImage + kJournalDocumentOffset);

  std::string sTemp;
  auto pTemp = OpenUniqueRawSibling(HostJournal(), kTempSuffix, sTemp);
  uint8_t abDigest[kSha1Size];
  bool bOk = pTemp && pTemp->WriteAt(sImage.data(), sImage.size(), 0) ==
                          static_cast<int64_t>(sImage.size());
  bOk = bOk && pTemp->Sync() && bDigestOpenFile(*pTemp, abDigest);
  pTemp.reset();
  // The tag goes first: a cut before the rename leaves no journal, and the next open makes
  // the same bytes again, which the tag already holds.
  bool bTagged = false;
  if (bOk && m_mask.bReady()) bOk = bTagged = bWriteTagFor(abDigest);
  bOk = bOk && pEnv->RenameFile(sTemp, HostJournal());
  if (!bOk) {
    if (!sTemp.empty()) pEnv->DeleteFile(sTemp);
    return false;
  }
  MakeRollbackRecordFile();
  pEnv->SyncFolder(HostJournalFolder());
  iValid = bTagged ? 1 : 0;
  std::memcpy(m_abDigest, abDigest, kSha1Size);
  m_bDigestKnown = true;
  StoreIdentities();
  return true;
}

bool CFiscalJournal::bSetAsideBadJournal() {
  CEnv* pEnv = Env();
  std::string sBad = HostInJournalFolder(kBadJournalName);
  if (pEnv->Exists(sBad) && !bKeepEarlierBadJournal(sBad)) return false;
  if (!pEnv->RenameFile(HostJournal(), sBad)) return false;
  pEnv->SyncFolder(HostJournalFolder());
  LibraryLogf("Jornada: %s n\xE3o \xE9 uma jornada desta vers\xE3o; guardado como %s",
              szJournalPath, kBadJournalName);
  ForgetFileState();
  return true;
}

// An earlier set-aside journal keeps its own time as its name ("temp_ctp.<UTC>Z.ERR"); the
// oldest beyond the last ten go.
bool CFiscalJournal::bKeepEarlierBadJournal(const std::string& sBadJournal) {
  CEnv* pEnv = Env();
  stFileIdentity identity;
  if (!pEnv->GetIdentity(sBadJournal, identity)) return false;
  int64_t llSeconds = identity.llModifiedNs / 1000000000;
  if (identity.llModifiedNs < 0 && identity.llModifiedNs % 1000000000 != 0) --llSeconds;
  stUtcTime time = UtcTimeOf(llSeconds);
  char szStamp[32];
  std::snprintf(szStamp, sizeof szStamp, "%04lld%02d%02dT%02d%02d%02dZ",
                static_cast<long long>(time.llYear), time.iMonth, time.iDay, time.iHour,
                time.iMinute, time.iSecond);
  const std::string sPrefix = "temp_ctp.";
  const std::string sSuffix = ".ERR";
  std::string sName = sPrefix + szStamp + sSuffix;
  for (int i = 2; pEnv->Exists(HostInJournalFolder(sName.c_str())); ++i) {
    sName = sPrefix + szStamp + "_" + std::to_string(i) + sSuffix;
  }
  if (!pEnv->RenameFile(sBadJournal, HostInJournalFolder(sName.c_str()))) return false;

  std::vector<stFolderEntry> entries;
  std::vector<std::string> kept;
  if (pEnv->ListFolder(HostJournalFolder(), entries)) {
    for (const auto& entry : entries) {
      const std::string& s = entry.sName;
      if (!entry.bIsFolder && s != kBadJournalName && s.size() > sPrefix.size() + sSuffix.size() &&
          s.compare(0, sPrefix.size(), sPrefix) == 0 &&
          s.compare(s.size() - sSuffix.size(), sSuffix.size(), sSuffix) == 0) {
        kept.push_back(s);
      }
    }
  }
  std::sort(kept.begin(), kept.end());
  for (size_t i = 0; i + kKeptBadJournals < kept.size(); ++i) {
    pEnv->DeleteFile(HostInJournalFolder(kept[i].c_str()));
  }
  return true;
}

// ---- Transaction input and output ----

bool CFiscalJournal::bReadAt(uint64_t qwOffset, void* pData, size_t nSize) {
  if (!m_pFile || nSize > UINT64_MAX - qwOffset) return false;
  uint8_t* pb = static_cast<uint8_t*>(pData);
  std::memset(pb, 0, nSize);
  if (qwOffset < m_qwFileSize) {
    size_t nFromFile = static_cast<size_t>(std::min<uint64_t>(nSize, m_qwFileSize - qwOffset));
    if (m_pFile->ReadAt(pb, nFromFile, qwOffset) < 0) return false;
  }
  const uint64_t qwEnd = qwOffset + nSize;
  auto it = m_pending.upper_bound(qwOffset);
  if (it != m_pending.begin()) --it;
  for (; it != m_pending.end() && it->first < qwEnd; ++it) {
    uint64_t qwFrom = std::max(qwOffset, it->first);
    uint64_t qwTo = std::min(qwEnd, it->first + it->second.size());
    if (qwFrom < qwTo) {
      std::memcpy(pb + (qwFrom - qwOffset), it->second.data() + (qwFrom - it->first),
                  static_cast<size_t>(qwTo - qwFrom));
    }
  }
  return true;
}

bool CFiscalJournal::bWriteAt(uint64_t qwOffset, const void* pData, size_t nSize) {
  DropWalkWindow();
  if (m_iDepth == 0) return false;
  if (m_eMode != eOpenMode::kWorking) {
    if (m_eMode == eOpenMode::kNone && bIsWorkingJournal()) m_bWritesLost = true;
    return false;
  }
  if (qwOffset > kJournalSizeLimit || nSize > kJournalSizeLimit - qwOffset) return false;
  if (nSize == 0) return true;
  // Merged with the writes it touches or adjoins; the new bytes win.
  uint64_t qwStart = qwOffset;
  uint64_t qwEnd = qwOffset + nSize;
  std::string sMerged(static_cast<const char*>(pData), nSize);
  auto it = m_pending.upper_bound(qwOffset);
  if (it != m_pending.begin()) {
    auto itBefore = std::prev(it);
    if (itBefore->first + itBefore->second.size() >= qwOffset) it = itBefore;
  }
  while (it != m_pending.end() && it->first <= qwEnd) {
    const uint64_t qwOldStart = it->first;
    const uint64_t qwOldEnd = qwOldStart + it->second.size();
    if (qwOldStart < qwStart) {
      sMerged.insert(0, it->second, 0, static_cast<size_t>(qwStart - qwOldStart));
      qwStart = qwOldStart;
    }
    if (qwOldEnd > qwEnd) {
      sMerged.append(it->second, static_cast<size_t>(qwEnd - qwOldStart), std::string::npos);
      qwEnd = qwOldEnd;
    }
    it = m_pending.erase(it);
  }
  m_pending.emplace(qwStart, std::move(sMerged));
  return true;
}

uint64_t CFiscalJournal::qwJournalSize() const {
  uint64_t qwSize = m_qwFileSize;
  if (!m_pending.empty()) {
    const auto& last = *m_pending.rbegin();
    qwSize = std::max<uint64_t>(qwSize, last.first + last.second.size());
  }
  return qwSize;
}

// ---- Commit and rollback ----

bool CFiscalJournal::bCommit() {
  CEnv* pEnv = Env();
  const std::string sRecordPath = HostInJournalFolder(kRollbackFileName);
  const uint64_t qwNewSize = qwJournalSize();
  stRollbackRecord record;
  record.qwLength = m_qwFileSize;
  record.bTagged = iValid == 1 && !m_bDamaged && m_mask.bReady();
  if (record.bTagged && !m_bDigestKnown) {
    m_bDigestKnown = bDigestOpenFile(*m_pFile, m_abDigest);
    record.bTagged = m_bDigestKnown;
  }
  if (record.bTagged) std::memcpy(record.abDigest, m_abDigest, kSha1Size);
  for (const auto& [qwOffset, sBytes] : m_pending) {
    if (qwOffset >= m_qwFileSize) continue;
    stRollbackSegment segment;
    segment.qwOffset = qwOffset;
    segment.sBytes.resize(static_cast<size_t>(std::min<uint64_t>(sBytes.size(), m_qwFileSize - qwOffset)));
    if (m_pFile->ReadAt(segment.sBytes.data(), segment.sBytes.size(), qwOffset) !=
        static_cast<int64_t>(segment.sBytes.size())) {
      return false;
    }
    record.segments.push_back(std::move(segment));
  }
  // The one digest of the transaction, over the bytes it leaves.
  CFinalJournalView finalBytes(*this, qwNewSize);
  if (!bDigestOpenFile(finalBytes, record.abNewDigest)) return false;

  const std::string sRecord = EncodeRollbackRecord(record);
  // Written over the record file that is there; only a record file made now costs its folder
  // a sync. The bytes go before the cut to length: a record cut short fails its checksum.
  auto pRecord = pEnv->OpenFile(sRecordPath, kOpenWrite);
  const bool bNewName = !pRecord;
  if (bNewName) pRecord = pEnv->OpenFile(sRecordPath, kOpenWrite | kOpenCreate, kOwnerOnly);
  bool bOk = pRecord &&
             pRecord->WriteAt(sRecord.data(), sRecord.size(), 0) ==
                 static_cast<int64_t>(sRecord.size()) &&
             pRecord->Truncate(sRecord.size()) && pRecord->Sync() &&
             (!bNewName || pEnv->SyncFolder(HostJournalFolder()));
  if (!bOk) {
    // The journal has not changed: the record holds no transaction.
    if (pRecord) pRecord->Truncate(0);
    return false;
  }
  for (const auto& [qwOffset, sBytes] : m_pending) {
    bOk = bOk && m_pFile->WriteAt(sBytes.data(), sBytes.size(), qwOffset) ==
                     static_cast<int64_t>(sBytes.size());
  }
  bOk = bOk && m_pFile->Sync();
  // The tag's sync commits: from here on an open keeps the transaction.
  if (bOk && record.bTagged) bOk = bWriteTagInPlace(record.abNewDigest);
  if (!bOk) {
    pRecord.reset();
    bRollBack(record);
    return false;
  }
  // Committed: emptied without a sync, the record found after a cut still resolves to this
  // transaction.
  pRecord->Truncate(0);
  pRecord.reset();
  m_qwFileSize = qwNewSize;
  m_bDigestKnown = record.bTagged;
  if (record.bTagged) std::memcpy(m_abDigest, record.abNewDigest, kSha1Size);
  StoreIdentities();
  return true;
}

bool CFiscalJournal::bRollBack(const stRollbackRecord& record) {
  bool bOk = true;
  for (const auto& segment : record.segments) {
    bOk = bOk && m_pFile->WriteAt(segment.sBytes.data(), segment.sBytes.size(), segment.qwOffset) ==
                     static_cast<int64_t>(segment.sBytes.size());
  }
  bOk = bOk && m_pFile->Truncate(record.qwLength) && m_pFile->Sync();
  // A tag rewrite that failed half-way is put back as well.
  if (bOk && record.bTagged) {
    uint8_t abTag[kSha1Size];
    if (!bReadTagDigest(abTag) || std::memcmp(abTag, record.abDigest, kSha1Size) != 0) {
      bOk = bWriteTagFor(record.abDigest);
    }
  }
  // Undone, the journal holds the bytes its tag holds; not undone, the record stays for the
  // next open to finish the work.
  if (bOk) bEmptyRollbackRecord();
  m_bDigestKnown = bOk && record.bTagged;
  if (m_bDigestKnown) std::memcpy(m_abDigest, record.abDigest, kSha1Size);
  StoreIdentities();
  if (!bOk) m_bIdentityKnown = false;
  return bOk;
}

// The failed transaction is undone; the day is marked inconsistent in a transaction of its own,
// so that the generation refuses it rather than make it with a document missing.
void CFiscalJournal::RecordFailedWrite() {
  if (m_bRecordingFailure) return;
  ++m_iWriteFailures;
  if (m_bRotationPending && !m_bInRotation) {
    // The file there is the earlier day's, whole: this write was the next day's, which starts
    // damaged once the earlier one is moved out.
    m_bLostWhilePending = true;
    LibraryLogf("Jornada: %s ainda guarda o dia anterior, n\xE3o arquivado; grava\xE7\xE3o do "
                "novo dia perdida e o novo dia ficar\xE1 inconsistente",
                szJournalPath);
    return;
  }
  LibraryLogf("Jornada: falha de grava\xE7\xE3o em %s; transa\xE7\xE3o desfeita e dia marcado "
              "como inconsistente",
              szJournalPath);
  m_bRecordingFailure = true;
  iOpenJournal();
  const bool bOpen = m_eMode == eOpenMode::kWorking;
  ReadHeader();
  MarkDay(kMarkRecordLost);
  CloseJournal();
  const bool bRecorded = bOpen && !m_bCommitFailed;
  m_bRecordingFailure = false;
  if (!bRecorded) {
    // This run remembers the damage. The tag goes too, so that no later run signs the day,
    // unless another process holds the journal: its tag is not ours to touch.
    m_bDamaged = true;
    iValid = 0;
    if (stHeader.iInconsistent == kMarkNone) stHeader.iInconsistent = kMarkRecordLost;
    if (auto pLock = Env()->TryLockFile(HostInJournalFolder(kLockFileName))) {
      Env()->DeleteFile(HostInJournalFolder(kTagFileName));
    }
    LibraryLogf("Jornada: %s n\xE3o p\xF4""de ser marcada como inconsistente; fica sem etiqueta",
                szJournalPath);
  }
}

// ---- Integrity tag ----

int CFiscalJournal::bJournalChanged(const char* szFile) {
  stFileIdentity identity;
  if (!m_bIdentityKnown || szFile == nullptr || !Env()->GetIdentity(HostPath(szFile), identity)) {
    return 1;
  }
  return identity == m_journalIdentity ? 0 : 1;
}

void CFiscalJournal::StoreWriteTime(const char* szFile) {
  m_bIdentityKnown = szFile != nullptr && Env()->GetIdentity(HostPath(szFile), m_journalIdentity);
}

bool CFiscalJournal::bTagFileChanged() {
  stFileIdentity identity;
  bool bExists = Env()->GetIdentity(HostInJournalFolder(kTagFileName), identity);
  return bExists != m_bTagExisted || (bExists && !(identity == m_tagIdentity));
}

void CFiscalJournal::StoreIdentities() {
  StoreWriteTime(szJournalPath);
  m_bTagExisted = Env()->GetIdentity(HostInJournalFolder(kTagFileName), m_tagIdentity);
}

void CFiscalJournal::CheckTag() {
  uint8_t abDigest[kSha1Size];
  m_bDigestKnown = bDigestOpenFile(*m_pFile, abDigest);
  iValid = m_bDigestKnown && bIntegrityTagMatches(abDigest) ? 1 : 0;
  if (m_bDigestKnown) std::memcpy(m_abDigest, abDigest, kSha1Size);
  if (iValid == 0 && m_sMismatchLogged != HostJournal()) {
    m_sMismatchLogged = HostJournal();
    LibraryLogf("Jornada: etiqueta de integridade n\xE3o confere com %s; arquivos do dia sem "
                "assinatura",
                szJournalPath);
  }
  // Remembered even when it failed: the journal stays untagged without a digest at every open.
  StoreIdentities();
}

bool CFiscalJournal::bDigestOpenFile(CRawFile& file, uint8_t abDigest[kSha1Size]) {
  return m_pDigest->bDigestFile(file, abDigest);
}

bool CFiscalJournal::bReadTagDigest(uint8_t abDigest[kSha1Size]) {
  if (!m_mask.bReady()) return false;
  auto pFile = Env()->OpenFile(HostInJournalFolder(kTagFileName), kOpenRead);
  if (!pFile || pFile->Size() != static_cast<int64_t>(kTagFileSize) ||
      pFile->ReadAt(abDigest, kSha1Size, kTagOffset) != static_cast<int64_t>(kSha1Size)) {
    return false;
  }
  MaskDigest(abDigest);
  return true;
}

int CFiscalJournal::bIntegrityTagMatches(const uint8_t abDigest[kSha1Size]) {
  uint8_t abTag[kSha1Size];
  int bMatches = bReadTagDigest(abTag) && std::memcmp(abTag, abDigest, kSha1Size) == 0 ? 1 : 0;
  SecureWipe(abTag, sizeof abTag);
  return bMatches;
}

void CFiscalJournal::MaskDigest(uint8_t abBuffer[kSha1Size]) { m_mask.Apply(abBuffer); }

void CFiscalJournal::WriteIntegrityTag(const uint8_t abBuffer[kTagFileSize]) {
  ReplaceFileAtomically(HostInJournalFolder(kTagFileName),
                        std::string_view(reinterpret_cast<const char*>(abBuffer), kTagFileSize),
                        kOwnerOnly);
}

// The masked digest sits at its offset between random bytes.
void CFiscalJournal::BuildTagFile(const uint8_t abDigest[kSha1Size],
                                  uint8_t abBuffer[kTagFileSize]) {
  vRandomBytes(abBuffer, kTagOffset);
  std::memcpy(abBuffer + kTagOffset, abDigest, kSha1Size);
  MaskDigest(abBuffer + kTagOffset);
  vRandomBytes(abBuffer + kTagOffset + kSha1Size, kTagFileSize - kTagOffset - kSha1Size);
}

// Within a transaction the record keeps both digests, so the tag is rewritten where it is:
// one write and one sync, no temporary file and no rename.
bool CFiscalJournal::bWriteTagInPlace(const uint8_t abDigest[kSha1Size]) {
  if (!m_mask.bReady()) return false;
  uint8_t abBuffer[kTagFileSize];
  BuildTagFile(abDigest, abBuffer);
  auto pTag = Env()->OpenFile(HostInJournalFolder(kTagFileName), kOpenWrite);
  bool bOk = pTag &&
             pTag->WriteAt(abBuffer, kTagFileSize, 0) == static_cast<int64_t>(kTagFileSize) &&
             pTag->Sync();
  SecureWipe(abBuffer, sizeof abBuffer);
  return bOk;
}

bool CFiscalJournal::bWriteTagFor(const uint8_t abDigest[kSha1Size]) {
  if (!m_mask.bReady()) return false;
  uint8_t abBuffer[kTagFileSize];
  BuildTagFile(abDigest, abBuffer);
  bool bOk = ReplaceFileAtomically(
      HostInJournalFolder(kTagFileName),
      std::string_view(reinterpret_cast<const char*>(abBuffer), kTagFileSize), kOwnerOnly);
  SecureWipe(abBuffer, sizeof abBuffer);
  return bOk;
}

}  // namespace norvane
