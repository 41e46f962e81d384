#include "writers/writer_output.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "frame/library_log.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "platform/run_folder.h"

namespace norvane {

namespace {
constexpr size_t kCopyBlockSize = 2048;
}  // namespace

void CWriterStatus::Fail(std::string_view sWhat, std::string_view sPath) {
  std::string sFailure = std::string(sWhat) + " " + std::string(sPath);
  LibraryLogf("%s", sFailure.c_str());
  if (m_sFirstFailure.empty()) m_sFirstFailure = sFailure;
}

bool bOpenOutputTemp(CFileStream& file, std::string_view sPath, const char* szMode, std::string& sHostTemp) {
  return bOpenUniqueSibling(file, HostPath(sPath), kOutputTempSuffix, szMode, kOutputPerms, sHostTemp);
}

namespace {

// The last part of a host path.
std::string_view LastPart(std::string_view sHost) {
  const size_t n = sHost.rfind('/');
  return n == std::string_view::npos ? sHost : sHost.substr(n + 1);
}

// The staging set of this thread's innermost staging.
thread_local COutputSet* t_pStaging = nullptr;

}  // namespace

bool bOutputNameFits(std::string_view sPath) {
  const std::string sHost = HostPath(sPath);
  const std::string_view sLast = LastPart(sHost);
  return !sLast.empty() && sLast.size() + kSiblingExtra <= kHostNameMax;
}

namespace {

constexpr char kRecordHead[] = "norvane naming 1";
constexpr char kRecordEnd[] = "end";
// A set names a handful of outputs; anything longer is not a record of ours.
constexpr size_t kRecordMax = 256 * 1024;
constexpr size_t kCopyChunk = 1 << 16;
// ".<12 hex digits>" between a final name and the suffix of its sibling.
constexpr size_t kTagPart = 13;

std::string HexOf(std::string_view s) {
  static const char kDigits[] = "0123456789abcdef";
  std::string sHex;
  for (unsigned char c : s) {
    sHex.push_back(kDigits[c >> 4]);
    sHex.push_back(kDigits[c & 15]);
  }
  return sHex;
}

bool bFromHex(std::string_view sHex, std::string& sOut) {
  sOut.clear();
  if (sHex.size() % 2 != 0) return false;
  auto nibble = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
  for (size_t i = 0; i < sHex.size(); i += 2) {
    const int iHigh = nibble(sHex[i]), iLow = nibble(sHex[i + 1]);
    if (iHigh < 0 || iLow < 0) return false;
    sOut.push_back(static_cast<char>(iHigh * 16 + iLow));
  }
  return true;
}

bool bKeyOf(const std::string& sHost, stFileKey& key) {
  stFileIdentity identity;
  if (!Env()->GetIdentity(sHost, identity)) return false;
  key = {identity.qwDevice, identity.qwInode};
  return true;
}

// Makes the names of a folder's entries durable, each folder once.
void SyncFolders(const std::vector<std::string>& hostPaths) {
  std::vector<std::string> folders;
  for (const std::string& sHost : hostPaths) {
    const std::string sFolder = FolderOf(sHost);
    if (std::find(folders.begin(), folders.end(), sFolder) != folders.end()) continue;
    folders.push_back(sFolder);
    Env()->SyncFolder(sFolder);
  }
}

// The whole of a record file (bounded); bHeld tells that a live naming holds it.
bool bReadRecord(const std::string& sHost, std::string& sText, bool& bHeld) {
  CEnv* pEnv = Env();
  bHeld = false;
  sText.clear();
  if (!pEnv->IsOwnPlainFile(sHost)) return false;
  std::unique_ptr<CRawFile> pFile = pEnv->OpenFile(sHost, kOpenRead | kOpenWrite);
  if (!pFile) return false;
  bHeld = !pFile->TryLock(sHost);
  char ab[4096];
  int64_t n = 0;
  while ((n = pFile->Read(ab, sizeof ab)) > 0 && sText.size() <= kRecordMax) sText.append(ab, static_cast<size_t>(n));
  pFile->Close();
  return n == 0;
}

// The final name whose sibling record sName is ("<final>.<12 hex digits>.naming"); empty when
// sName is no record.
std::string_view RecordFinalName(std::string_view sName) {
  const size_t nSuffix = sizeof kNamingRecordSuffix - 1;
  if (sName.size() <= kTagPart + nSuffix || !sName.ends_with(kNamingRecordSuffix)) return {};
  const std::string_view sFinal = sName.substr(0, sName.size() - kTagPart - nSuffix);
  return bIsUniqueSiblingName(sName, sFinal, kNamingRecordSuffix) ? sFinal : std::string_view();
}

bool bLists(const std::vector<stNamingEntry>& entries, const std::string& sHostFinal) {
  for (const stNamingEntry& entry : entries) {
    if (entry.sHostFinal == sHostFinal) return true;
  }
  return false;
}

}  // namespace

std::string RandomSiblingTag() {
  unsigned char ab[6];
  if (!Env()->RandomBytes(ab, sizeof ab)) return {};
  char szTag[16];
  std::snprintf(szTag, sizeof szTag, "%02x%02x%02x%02x%02x%02x", ab[0], ab[1], ab[2], ab[3], ab[4], ab[5]);
  return szTag;
}

bool bKeepEarlierAt(const std::string& sHostFrom, const std::string& sHostTo) {
  CEnv* pEnv = Env();
  // A second name costs nothing and leaves the earlier file where it is.
  if (pEnv->LinkFile(sHostFrom, sHostTo)) return true;
  unsigned uMode = kOutputPerms;
  pEnv->GetPermissions(sHostFrom, uMode);
  CFileStream in, out;
  if (!in.OpenHost(sHostFrom, "rb")) return false;
  if (!out.OpenHost(sHostTo, "wbx", uMode & 0777)) return false;
  auto pBuffer = std::make_unique<char[]>(kCopyChunk);
  bool bOk = true;
  for (;;) {
    const size_t n = in.Read(pBuffer.get(), kCopyChunk);
    if (n == 0) break;
    if (!out.Write(pBuffer.get(), n)) {
      bOk = false;
      break;
    }
  }
  bOk = !in.ReadFailed() && out.Sync() && bOk;
  bOk = out.Close() && bOk;
  if (!bOk) pEnv->DeleteFile(sHostTo);
  return bOk;
}

std::string NamingRecordText(const std::vector<stNamingEntry>& entries) {
  std::string sText = std::string(kRecordHead) + "\r\n";
  for (const stNamingEntry& e : entries) {
    char sz[160];
    std::snprintf(sz, sizeof sz, " %llu %llu %llu %llu %llu %llu\r\n",
                  static_cast<unsigned long long>(e.earlier.qwDevice), static_cast<unsigned long long>(e.earlier.qwInode),
                  static_cast<unsigned long long>(e.kept.qwDevice), static_cast<unsigned long long>(e.kept.qwInode),
                  static_cast<unsigned long long>(e.fresh.qwDevice), static_cast<unsigned long long>(e.fresh.qwInode));
    sText += HexOf(e.sHostFinal) + " " + (e.sHostKept.empty() ? "-" : HexOf(e.sHostKept)) + sz;
  }
  return sText + kRecordEnd + "\r\n";
}

bool bParseNamingRecord(std::string_view sText, std::vector<stNamingEntry>& entries) {
  entries.clear();
  std::vector<std::string_view> lines;
  while (!sText.empty()) {
    const size_t n = sText.find("\r\n");
    if (n == std::string_view::npos) return false;
    lines.push_back(sText.substr(0, n));
    sText.remove_prefix(n + 2);
  }
  if (lines.size() < 2 || lines.front() != kRecordHead || lines.back() != kRecordEnd) return false;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    std::vector<std::string_view> fields;
    std::string_view sLine = lines[i];
    while (!sLine.empty()) {
      const size_t n = sLine.find(' ');
      fields.push_back(sLine.substr(0, n));
      sLine.remove_prefix(n == std::string_view::npos ? sLine.size() : n + 1);
    }
    if (fields.size() != 8) return false;
    stNamingEntry e;
    if (!bFromHex(fields[0], e.sHostFinal) || e.sHostFinal.empty()) return false;
    if (fields[1] != "-" && (!bFromHex(fields[1], e.sHostKept) || e.sHostKept.empty())) return false;
    uint64_t aqw[6];
    for (int k = 0; k < 6; ++k) {
      const std::string_view sNumber = fields[2 + static_cast<size_t>(k)];
      if (sNumber.empty() || sNumber.size() > 20) return false;
      aqw[k] = 0;
      for (char c : sNumber) {
        if (c < '0' || c > '9') return false;
        aqw[k] = aqw[k] * 10 + static_cast<uint64_t>(c - '0');
      }
    }
    e.earlier = {aqw[0], aqw[1]};
    e.kept = {aqw[2], aqw[3]};
    e.fresh = {aqw[4], aqw[5]};
    entries.push_back(std::move(e));
  }
  return !entries.empty();
}

bool bRecoverNaming(const std::vector<stNamingEntry>& entries) {
  CEnv* pEnv = Env();
  // Every name given: the naming had ended; only its kept files are left to go.
  bool bAllNamed = true;
  for (const stNamingEntry& e : entries) {
    stFileKey key;
    bAllNamed = bAllNamed && bKeyOf(e.sHostFinal, key) && key == e.fresh;
  }
  bool bOk = true;
  std::vector<std::string> touched;
  for (const stNamingEntry& e : entries) {
    stFileKey final, kept;
    const bool bFinal = bKeyOf(e.sHostFinal, final);
    const bool bKept = !e.sHostKept.empty() && pEnv->IsOwnPlainFile(e.sHostKept) && bKeyOf(e.sHostKept, kept) &&
                       kept == e.kept;
    if (e.sHostKept.empty()) {
      if (bAllNamed || !bFinal || !(final == e.fresh)) continue;
      // A name that had no file before the cut naming: the new file goes.
      if (pEnv->DeleteFile(e.sHostFinal)) {
        LibraryLogf("File of an interrupted naming removed: %s", e.sHostFinal.c_str());
        touched.push_back(e.sHostFinal);
      } else {
        bOk = false;
      }
      continue;
    }
    if (bAllNamed || (bFinal && final == e.earlier)) {
      if (!bKept) continue;
      if (pEnv->DeleteFile(e.sHostKept)) {
        LibraryLogf("Leftover of an interrupted run removed: %s", e.sHostKept.c_str());
      } else {
        bOk = false;
      }
      continue;
    }
    if (bKept) {
      if (pEnv->RenameFile(e.sHostKept, e.sHostFinal)) {
        LibraryLogf("Earlier file put back after an interrupted naming: %s", e.sHostFinal.c_str());
        touched.push_back(e.sHostFinal);
      } else {
        LibraryLogf("Earlier file could not be put back; it is kept at %s: %s", e.sHostKept.c_str(),
                    e.sHostFinal.c_str());
        bOk = false;
      }
      continue;
    }
    // Put back already by an earlier attempt, or lost to something outside the library.
    if (!(bFinal && final == e.kept)) {
      LibraryLogf("Earlier file of an interrupted naming not found: %s", e.sHostFinal.c_str());
    }
  }
  SyncFolders(touched);
  return bOk;
}

bool bPutBackLoneEarlier(const std::string& sHostKept, const std::string& sHostFinal) {
  CEnv* pEnv = Env();
  stFileKey kept, final;
  if (!pEnv->IsOwnPlainFile(sHostKept) || !bKeyOf(sHostKept, kept)) return false;
  // A second name of the file still under its name: nothing was renamed over it.
  if (bKeyOf(sHostFinal, final) && final == kept) {
    if (!pEnv->DeleteFile(sHostKept)) return false;
    LibraryLogf("Leftover of an interrupted run removed: %s", sHostKept.c_str());
    return true;
  }
  if (!pEnv->RenameFile(sHostKept, sHostFinal)) {
    LibraryLogf("Earlier file could not be put back; it is kept at %s: %s", sHostKept.c_str(), sHostFinal.c_str());
    return false;
  }
  LibraryLogf("Earlier file put back after an interrupted naming: %s", sHostFinal.c_str());
  pEnv->SyncFolder(FolderOf(sHostFinal));
  return true;
}

int RemoveOutputLeftovers(std::string_view sPath) {
  CEnv* pEnv = Env();
  const std::string sHost = HostPath(sPath);
  const std::string sFolder = FolderOf(sHost);
  const std::string_view sFinal = LastPart(sHost);
  std::vector<stFolderEntry> entries;
  if (sFinal.empty() || !pEnv->ListFolder(sFolder, entries)) return 0;
  // First the namings cut short that took this name: their whole set goes back before any
  // kept file is looked at alone. A naming still alive (its record held) keeps its files.
  bool bLiveNaming = false;
  for (const stFolderEntry& entry : entries) {
    const std::string_view sRecordOf = RecordFinalName(entry.sName);
    if (entry.bIsFolder || sRecordOf.empty()) continue;
    const std::string sRecord = sFolder + "/" + entry.sName;
    std::string sText;
    bool bHeld = false;
    std::vector<stNamingEntry> named;
    const bool bRead = bReadRecord(sRecord, sText, bHeld);
    if (bHeld) {
      // One not written whole yet may be this name's.
      if (!bRead || !bParseNamingRecord(sText, named) || bLists(named, sHost)) bLiveNaming = true;
      continue;
    }
    if (!bRead) continue;
    if (!bParseNamingRecord(sText, named)) {
      // Cut before it was whole: no name had been given yet; its kept files are lone ones.
      if (sRecordOf == sFinal && pEnv->DeleteFile(sRecord)) {
        LibraryLogf("Leftover of an interrupted run removed: %s", sRecord.c_str());
      }
      continue;
    }
    if (!bLists(named, sHost)) continue;
    if (bRecoverNaming(named) && pEnv->DeleteFile(sRecord)) {
      LibraryLogf("Leftover of an interrupted run removed: %s", sRecord.c_str());
    }
  }
  int iRemoved = 0;
  for (const stFolderEntry& entry : entries) {
    if (entry.bIsFolder) continue;
    const std::string sEntry = sFolder + "/" + entry.sName;
    if (bIsUniqueSiblingName(entry.sName, sFinal, kOutputBackupSuffix)) {
      // An earlier file kept aside with no record left: the only copy of it, never deleted.
      if (!bLiveNaming) bPutBackLoneEarlier(sEntry, sHost);
      continue;
    }
    bool bOurs = false;
    for (const char* szSuffix : kOutputSiblingSuffixes) {
      bOurs = bOurs || (std::string_view(szSuffix) != kOutputBackupSuffix && bIsUniqueSiblingName(entry.sName, sFinal, szSuffix));
    }
    // A temporary still locked belongs to a live run (of another root, say): it stays.
    if (bOurs && pEnv->RemoveUnheld(sEntry, false)) {
      ++iRemoved;
      LibraryLogf("Leftover of an interrupted run removed: %s", sEntry.c_str());
    }
  }
  return iRemoved;
}

// ---- COutputSet ----

COutputSet::CStaging::CStaging(COutputSet& set) : m_pPrevious(t_pStaging) { t_pStaging = &set; }
COutputSet::CStaging::~CStaging() { t_pStaging = m_pPrevious; }
COutputSet* COutputSet::Staging() { return t_pStaging; }

void COutputSet::Add(std::string_view sPath, std::string sHostTemp, std::unique_ptr<CFileStream> pHeld,
                     uint64_t qwInode) {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].sPath != sPath) continue;
    COutputSet replaced;
    replaced.m_entries.push_back(std::move(m_entries[i]));
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  stEntry entry;
  entry.sPath = std::string(sPath);
  entry.sHostFinal = HostPath(sPath);
  entry.sHostTemp = std::move(sHostTemp);
  entry.pHeld = std::move(pHeld);
  entry.qwInode = qwInode;
  m_entries.push_back(std::move(entry));
}

std::string COutputSet::TempOf(std::string_view sPath) const {
  for (const stEntry& entry : m_entries) {
    if (entry.sPath == sPath) return entry.sHostTemp;
  }
  return {};
}

void COutputSet::TakeFrom(COutputSet& other) {
  for (stEntry& entry : other.m_entries) m_entries.push_back(std::move(entry));
  other.m_entries.clear();
}

void COutputSet::Discard() {
  for (stEntry& entry : m_entries) {
    if (entry.pHeld) entry.pHeld->Close();
    // Only a name that still leads to this run's file: anything else there is not ours.
    stFileIdentity identity;
    if (Env()->GetIdentity(entry.sHostTemp, identity) && identity.qwInode == entry.qwInode) {
      Env()->DeleteFile(entry.sHostTemp);
    }
  }
  m_entries.clear();
}

bool COutputSet::bPublish(CWriterStatus& status, std::vector<std::pair<std::string, uint64_t>>* pPublished) {
  CEnv* pEnv = Env();
  if (m_entries.empty()) return true;
  std::vector<stNamingEntry> naming(m_entries.size());
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const stEntry& entry = m_entries[i];
    stFileIdentity identity;
    if (!pEnv->GetIdentity(entry.sHostTemp, identity) || identity.qwInode != entry.qwInode) {
      status.Fail("Temporary file vanished or replaced:", entry.sPath);
      Discard();
      return false;
    }
    naming[i].sHostFinal = entry.sHostFinal;
    naming[i].fresh = {identity.qwDevice, identity.qwInode};
  }
  // The record is made (and held locked) before anything is kept aside, so that a sweep never
  // takes a kept file of a live naming for a lone one.
  std::string sRecord;
  std::unique_ptr<CRawFile> pRecord = OpenUniqueRawSibling(m_entries[0].sHostFinal, kNamingRecordSuffix,
                                                           kWorkingFilePerms, sRecord);
  auto dropRecord = [&]() {
    if (!pRecord) return;
    pEnv->DeleteFile(sRecord);
    pRecord->Close();
    pRecord.reset();
  };
  // Kept files that are no longer needed: the earlier file is under its name, or the new set is.
  auto dropKept = [&](size_t nFrom) {
    for (size_t j = nFrom; j < naming.size(); ++j) {
      if (!naming[j].sHostKept.empty()) pEnv->DeleteFile(naming[j].sHostKept);
      naming[j].sHostKept.clear();
    }
  };
  if (!pRecord) {
    status.Fail("Naming record not created; nothing named:", m_entries[0].sPath);
    Discard();
    return false;
  }
  // Each earlier file gets a second name (or, where the file system gives none, a copy) first,
  // so that a failed rename, or the next run after a kill, can put it back.
  for (size_t i = 0; i < m_entries.size(); ++i) {
    stNamingEntry& e = naming[i];
    if (!pEnv->Exists(e.sHostFinal) || pEnv->IsFolder(e.sHostFinal)) continue;
    for (int iTry = 0; iTry < 4 && e.sHostKept.empty(); ++iTry) {
      const std::string sTag = RandomSiblingTag();
      if (sTag.empty()) break;
      const std::string sName = e.sHostFinal + "." + sTag + kOutputBackupSuffix;
      if (bKeepEarlierAt(e.sHostFinal, sName)) e.sHostKept = sName;
    }
    if (e.sHostKept.empty() || !bKeyOf(e.sHostFinal, e.earlier) || !bKeyOf(e.sHostKept, e.kept)) {
      status.Fail("Earlier file could not be kept aside; nothing named:", m_entries[i].sPath);
      dropKept(0);
      dropRecord();
      Discard();
      return false;
    }
  }
  const std::string sText = NamingRecordText(naming);
  std::vector<std::string> names;
  for (const stNamingEntry& e : naming) names.push_back(e.sHostFinal);
  if (pRecord->Write(sText.data(), sText.size()) != static_cast<int64_t>(sText.size()) || !pRecord->Sync()) {
    status.Fail("Naming record not written; nothing named:", m_entries[0].sPath);
    dropKept(0);
    dropRecord();
    Discard();
    return false;
  }
  // The record and the kept names are durable before the first final name changes.
  SyncFolders(names);
  for (size_t i = 0; i < m_entries.size(); ++i) {
    stEntry& entry = m_entries[i];
    bool bClosed = !entry.pHeld || entry.pHeld->Close();
    entry.pHeld.reset();
    if (bClosed && pEnv->RenameFile(entry.sHostTemp, entry.sHostFinal)) continue;
    status.Fail(bClosed ? "Rename failed:" : "Close failed:", entry.sPath);
    // Back as it was: an earlier file under its name again, a name that had none freed.
    bool bAllBack = true;
    for (size_t j = 0; j < i; ++j) {
      stNamingEntry& e = naming[j];
      if (!e.sHostKept.empty()) {
        if (pEnv->RenameFile(e.sHostKept, e.sHostFinal)) {
          e.sHostKept.clear();
        } else {
          // The only copy of the earlier file stays where it is, with the record that the
          // next run of the prefix puts it back by.
          bAllBack = false;
          status.Fail("Earlier file could not be put back; it is kept at " + e.sHostKept + ":",
                      m_entries[j].sPath);
        }
        continue;
      }
      stFileKey key;
      if (bKeyOf(e.sHostFinal, key) && key == e.fresh && !pEnv->DeleteFile(e.sHostFinal)) bAllBack = false;
    }
    dropKept(i);
    SyncFolders(names);
    if (bAllBack) {
      dropRecord();
    } else {
      pRecord->Close();
    }
    m_entries.erase(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(i));
    Discard();
    return false;
  }
  // The new names are durable once their folders are; a failure here leaves complete files.
  std::vector<std::string> folders;
  for (const stEntry& entry : m_entries) {
    const std::string sFolder = FolderOf(entry.sHostFinal);
    if (std::find(folders.begin(), folders.end(), sFolder) != folders.end()) continue;
    folders.push_back(sFolder);
    if (!pEnv->SyncFolder(sFolder)) status.Fail("Folder sync failed:", entry.sPath);
  }
  // Every name holds its new file: a kill from here on leaves a set the record shows as named.
  dropKept(0);
  dropRecord();
  if (pPublished != nullptr) {
    for (const stEntry& entry : m_entries) pPublished->emplace_back(entry.sHostFinal, entry.qwInode);
  }
  m_entries.clear();
  return true;
}

// ---- CWriterOutput ----

bool CWriterOutput::Open(std::string_view sPath, const char* szSuffix) {
  Abandon();
  m_sPath = std::string(sPath);
  m_bWriteFailed = false;
  m_bFinished = false;
  m_pStream = std::make_unique<CFileStream>();
  stFileIdentity identity;
  if (!bOpenUniqueSibling(*m_pStream, HostPath(sPath), szSuffix, "wt", kOutputPerms, m_sHostTemp) ||
      !Env()->GetIdentity(m_sHostTemp, identity)) {
    m_status.Fail("Output file not created:", m_sPath);
    // Made new by this output a moment ago: it goes.
    if (m_pStream->IsOpen()) {
      m_pStream->Close();
      Env()->DeleteFile(m_sHostTemp);
    }
    m_pStream.reset();
    m_sHostTemp.clear();
    return false;
  }
  m_qwInode = identity.qwInode;
  return true;
}

bool CWriterOutput::CopyFrom(CFileStream& in) {
  char abBlock[kCopyBlockSize];
  size_t n = 0;
  while ((n = in.Read(abBlock, sizeof abBlock)) > 0) {
    if (!Write(std::string_view(abBlock, n))) return false;
  }
  return true;
}

bool CWriterOutput::Write(std::string_view sText) {
  if (!IsOpen() || m_bWriteFailed || m_bFinished) return false;
  if (!m_pStream->Puts(sText)) {
    m_bWriteFailed = true;
    m_status.Fail("Write failed:", m_sPath);
    return false;
  }
  return true;
}

bool CWriterOutput::Flush() {
  if (!IsOpen() || m_bWriteFailed) return false;
  if (!m_pStream->Flush()) {
    m_bWriteFailed = true;
    m_status.Fail("Write failed:", m_sPath);
    return false;
  }
  return true;
}

bool CWriterOutput::bTempIsOurs() {
  stFileIdentity identity;
  return Env()->GetIdentity(m_sHostTemp, identity) && identity.qwInode == m_qwInode;
}

bool CWriterOutput::Finish() {
  if (!IsOpen()) return false;
  if (m_bFinished) return true;
  if (m_bWriteFailed) {
    Abandon();
    return false;
  }
  bool bOk = m_pStream->Sync();
  if (!bOk) m_status.Fail("Flush failed:", m_sPath);
  if (bOk && !bTempIsOurs()) {
    bOk = false;
    m_status.Fail("Temporary file vanished or replaced:", m_sPath);
  }
  if (!bOk) {
    Abandon();
    return false;
  }
  m_bFinished = true;
  return true;
}

bool CWriterOutput::Commit() {
  if (!Finish()) return false;
  if (COutputSet* pStaging = COutputSet::Staging()) {
    pStaging->Add(m_sPath, m_sHostTemp, std::move(m_pStream), m_qwInode);
    m_sHostTemp.clear();
    m_bFinished = false;
    return true;
  }
  if (!bTempIsOurs()) {
    m_status.Fail("Temporary file vanished or replaced:", m_sPath);
    Abandon();
    return false;
  }
  if (!m_pStream->Close()) {
    m_status.Fail("Close failed:", m_sPath);
    Abandon();
    return false;
  }
  if (!Env()->RenameFile(m_sHostTemp, HostPath(m_sPath))) {
    m_status.Fail("Rename failed:", m_sPath);
    Abandon();
    return false;
  }
  m_sHostTemp.clear();
  m_pStream.reset();
  m_bFinished = false;
  // The new name is durable once its folder is; a failure here leaves the complete file.
  if (!Env()->SyncFolder(FolderOf(HostPath(m_sPath)))) m_status.Fail("Folder sync failed:", m_sPath);
  return true;
}

void CWriterOutput::Abandon() {
  if (m_pStream && m_pStream->IsOpen()) {
    // A file that is no longer ours under that name is left to whoever put it there.
    const bool bOurs = !m_sHostTemp.empty() && bTempIsOurs();
    m_pStream->Close();
    if (bOurs) Env()->DeleteFile(m_sHostTemp);
  } else if (!m_sHostTemp.empty() && bTempIsOurs()) {
    Env()->DeleteFile(m_sHostTemp);
  }
  m_pStream.reset();
  m_sHostTemp.clear();
  m_bFinished = false;
}

CWorkingFiles::CWorkingFiles(CWriterStatus& status, const char* const* ppszNames, int iCount)
    : m_status(status), m_ppszNames(ppszNames), m_iCount(iCount),
      m_pFiles(std::make_unique<CFileStream[]>(iCount)), m_pbFailed(std::make_unique<bool[]>(iCount)),
      m_pbCreated(std::make_unique<bool[]>(iCount)) {}

void CWorkingFiles::OpenAll(std::string_view sFolder) {
  CloseAll();
  m_sFolder = std::string(sFolder);
  m_bOpen = true;
  for (int i = 0; i < m_iCount; ++i) {
    // A new file only: one that stood there already is not this run's.
    m_pbCreated[i] = m_pFiles[i].Open(PathOf(i), "w+tx", kWorkingFilePerms);
    m_pbFailed[i] = !m_pbCreated[i];
    if (m_pbFailed[i]) m_status.Fail("Temporary file not created:", PathOf(i));
  }
}

void CWorkingFiles::Write(int iIndex, std::string_view sText, std::string_view sMore) {
  if (iIndex < 0 || iIndex >= m_iCount || !m_pFiles[iIndex].IsOpen() || m_pbFailed[iIndex]) return;
  if (!m_pFiles[iIndex].Puts(sText) || (!sMore.empty() && !m_pFiles[iIndex].Puts(sMore))) {
    m_pbFailed[iIndex] = true;
    m_status.Fail("Write failed:", PathOf(iIndex));
  }
}

void CWorkingFiles::RewindAll() {
  for (int i = 0; i < m_iCount; ++i) {
    if (m_pFiles[i].IsOpen() && !m_pbFailed[i] && !m_pFiles[i].Seek(0, SEEK_SET)) {
      m_pbFailed[i] = true;
      m_status.Fail("Flush failed:", PathOf(i));
    }
  }
}

void CWorkingFiles::CloseAll() {
  if (!m_bOpen) return;
  for (int i = 0; i < m_iCount; ++i) {
    if (m_pFiles[i].IsOpen() && !m_pFiles[i].Close() && !m_pbFailed[i]) {
      m_pbFailed[i] = true;
      m_status.Fail("Close failed:", PathOf(i));
    }
    // Only what this run created: a file found at the name is someone else's.
    if (m_pbCreated[i]) Env()->DeleteFile(HostPath(PathOf(i)));
    m_pbCreated[i] = false;
  }
  m_bOpen = false;
}

}  // namespace norvane
