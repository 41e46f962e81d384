#include "writers/writer_output.h"

#include <algorithm>
#include <cstdio>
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

int RemoveOutputLeftovers(std::string_view sPath) {
  CEnv* pEnv = Env();
  const std::string sHost = HostPath(sPath);
  const std::string sFolder = FolderOf(sHost);
  const std::string_view sFinal = LastPart(sHost);
  std::vector<stFolderEntry> entries;
  if (sFinal.empty() || !pEnv->ListFolder(sFolder, entries)) return 0;
  int iRemoved = 0;
  for (const stFolderEntry& entry : entries) {
    if (entry.bIsFolder) continue;
    bool bOurs = false;
    for (const char* szSuffix : kOutputSiblingSuffixes) bOurs = bOurs || bIsUniqueSiblingName(entry.sName, sFinal, szSuffix);
    const std::string sEntry = sFolder + "/" + entry.sName;
    if (!bOurs || !pEnv->IsOwnPlainFile(sEntry)) continue;
    if (pEnv->DeleteFile(sEntry)) {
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
  for (const stEntry& entry : m_entries) {
    stFileIdentity identity;
    if (!pEnv->GetIdentity(entry.sHostTemp, identity) || identity.qwInode != entry.qwInode) {
      status.Fail("Temporary file vanished or replaced:", entry.sPath);
      Discard();
      return false;
    }
  }
  // Each earlier file gets a second name first, so that a failed rename can put it back.
  std::vector<std::string> backups(m_entries.size());
  std::vector<bool> earlier(m_entries.size(), false);
  auto dropBackups = [&]() {
    for (const std::string& sBackup : backups) {
      if (!sBackup.empty()) pEnv->DeleteFile(sBackup);
    }
  };
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const std::string& sFinal = m_entries[i].sHostFinal;
    if (!pEnv->Exists(sFinal) || pEnv->IsFolder(sFinal)) continue;
    earlier[i] = true;
    std::string sBackup;
    for (int iTry = 0; iTry < 4 && sBackup.empty(); ++iTry) {
      unsigned char ab[6];
      if (!pEnv->RandomBytes(ab, sizeof ab)) break;
      char szTag[16];
      std::snprintf(szTag, sizeof szTag, "%02x%02x%02x%02x%02x%02x", ab[0], ab[1], ab[2], ab[3], ab[4], ab[5]);
      const std::string sName = sFinal + "." + szTag + ".prev";
      if (pEnv->LinkFile(sFinal, sName)) sBackup = sName;
    }
    backups[i] = sBackup;
  }
  for (size_t i = 0; i < m_entries.size(); ++i) {
    stEntry& entry = m_entries[i];
    bool bClosed = !entry.pHeld || entry.pHeld->Close();
    entry.pHeld.reset();
    if (bClosed && pEnv->RenameFile(entry.sHostTemp, entry.sHostFinal)) continue;
    status.Fail(bClosed ? "Rename failed:" : "Close failed:", entry.sPath);
    // Back as it was: an earlier file under its name again, a name that had none freed.
    for (size_t j = 0; j < i; ++j) {
      if (!backups[j].empty()) {
        if (pEnv->RenameFile(backups[j], m_entries[j].sHostFinal)) backups[j].clear();
      } else if (!earlier[j]) {
        pEnv->DeleteFile(m_entries[j].sHostFinal);
      } else {
        status.Fail("Earlier file could not be put back; the new one stays:", m_entries[j].sPath);
      }
    }
    m_entries.erase(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(i));
    dropBackups();
    Discard();
    return false;
  }
  dropBackups();
  // The new names are durable once their folders are; a failure here leaves complete files.
  std::vector<std::string> folders;
  for (const stEntry& entry : m_entries) {
    const std::string sFolder = FolderOf(entry.sHostFinal);
    if (std::find(folders.begin(), folders.end(), sFolder) != folders.end()) continue;
    folders.push_back(sFolder);
    if (!pEnv->SyncFolder(sFolder)) status.Fail("Folder sync failed:", entry.sPath);
  }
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
