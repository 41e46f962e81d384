#include "downloads/dump_file.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "frame/library_log.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "platform/run_folder.h"

namespace norvane {

namespace {

constexpr size_t kSplitSuffixChars = 4;
constexpr int kSplitFiles = 3;

// The innermost dump set of this thread.
thread_local CDumpSet* t_pInnermost = nullptr;

// The temporaries dead downloads left beside the host path sHostFinal; a live download's is
// locked and stays.
void RemoveDeadTemporaries(const std::string& sHostFinal) {
  const size_t nSlash = sHostFinal.find_last_of('/');
  if (nSlash == std::string::npos || nSlash + 1 == sHostFinal.size()) return;
  if (const int iFiles = RemoveDeadSiblings(sHostFinal, kOutputTempSuffix); iFiles > 0) {
    LibraryLogf("Download: %d arquivo(s) parcial(is) de execucoes interrompidas removido(s) para %s", iFiles,
                sHostFinal.c_str());
  }
}

}  // namespace

std::vector<std::string> SplitTapeNames(std::string_view sPath) {
  std::vector<std::string> names;
  if (sPath.size() < kSplitSuffixChars) return names;
  const std::string sBase(sPath.substr(0, sPath.size() - kSplitSuffixChars));
  for (int i = 0; i < kSplitFiles; ++i) names.push_back(sBase + "_" + static_cast<char>('0' + i) + ".MFD");
  return names;
}

// ---- CDumpSet ----

CDumpSet::CDumpSet() : m_pOuter(t_pInnermost) { t_pInnermost = this; }

CDumpSet::~CDumpSet() {
  m_outputs.Discard();
  t_pInnermost = m_pOuter;
}

void CDumpSet::Claim(std::string_view sPath, bool bTape) {
  std::vector<std::string> names = {std::string(sPath)};
  if (bTape) {
    for (std::string& sSplit : SplitTapeNames(sPath)) names.push_back(std::move(sSplit));
  }
  // The download of a destination begins: what dead downloads left of it goes, whichever of
  // its names this one takes.
  for (const std::string& sName : names) {
    m_claims.push_back(HostPath(sName));
    RemoveDeadTemporaries(m_claims.back());
  }
}

CDumpSet* CDumpSet::Claiming(const std::string& sHostFinal) {
  CDumpSet* pOutermost = nullptr;
  for (CDumpSet* pSet = t_pInnermost; pSet != nullptr; pSet = pSet->m_pOuter) {
    if (std::find(pSet->m_claims.begin(), pSet->m_claims.end(), sHostFinal) != pSet->m_claims.end()) {
      pOutermost = pSet;
    }
  }
  return pOutermost;
}

void CDumpSet::Stage(const std::string& sPath, std::string sHostTemp, std::unique_ptr<CFileStream> pHeld,
                     uint64_t qwInode) {
  // A second dump of one name replaces the first, as in the set of outputs.
  std::erase_if(m_staged, [&](const stStaged& staged) { return staged.sPath == sPath; });
  m_staged.push_back({sPath, HostPath(sPath)});
  m_outputs.Add(sPath, std::move(sHostTemp), std::move(pHeld), qwInode);
}

std::string CDumpSet::StagedFor(const std::string& sHostFinal) const {
  for (auto it = m_staged.rbegin(); it != m_staged.rend(); ++it) {
    if (it->sHostFinal == sHostFinal) return m_outputs.TempOf(it->sPath);
  }
  return {};
}

bool CDumpSet::bPublish() {
  m_sFailedPath.clear();
  CWriterStatus status;
  const bool bNamed = m_outputs.bPublish(status);
  if (!bNamed) {
    // The failure line ends with the name it concerns.
    const std::string& sFailure = status.FirstFailure();
    for (const stStaged& staged : m_staged) {
      if (sFailure.ends_with(" " + staged.sPath) || sFailure.ends_with(" " + staged.sHostFinal)) {
        m_sFailedPath = staged.sPath;
        break;
      }
    }
  }
  m_staged.clear();
  return bNamed;
}

std::string DumpToRead(std::string_view sPath) {
  const std::string sHost = HostPath(sPath);
  if (const CDumpSet* pSet = CDumpSet::Claiming(sHost)) return pSet->StagedFor(sHost);
  return std::string(sPath);
}

// ---- CDumpFile ----

bool CDumpFile::Create(std::string_view sPath) {
  Abandon();
  m_sPath = std::string(sPath);
  m_sHostFinal = HostPath(sPath);
  m_bFailed = false;
  // A destination a set claims was swept when the set claimed it.
  if (CDumpSet::Claiming(m_sHostFinal) == nullptr) RemoveDeadTemporaries(m_sHostFinal);
  m_pStream = std::make_unique<CFileStream>();
  stFileIdentity identity;
  if (!bOpenUniqueSibling(*m_pStream, m_sHostFinal, kOutputTempSuffix, "wb", m_sHostTemp) ||
      !Env()->GetIdentity(m_sHostTemp, identity)) {
    LibraryLogf("Arquivo de dump nao criado: %s", m_sHostFinal.c_str());
    // Made new by this download a moment ago, if at all: it goes.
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

bool CDumpFile::Write(const void* pData, size_t nSize) {
  if (m_bFailed || !m_pStream || !m_pStream->IsOpen()) return false;
  if (nSize == 0) return true;
  if (!m_pStream->Write(pData, nSize)) {
    LibraryLogf("Falha de escrita no arquivo de dump: %s", m_sHostFinal.c_str());
    m_bFailed = true;
  }
  return !m_bFailed;
}

bool CDumpFile::Commit() {
  if (!m_pStream || !m_pStream->IsOpen()) return false;
  if (m_bFailed || !m_pStream->Flush() || !m_pStream->Sync()) {
    LibraryLogf("Arquivo de dump incompleto, descartado: %s", m_sHostFinal.c_str());
    Abandon();
    return false;
  }
  if (bInWorkingRunFolder(m_sHostFinal)) {
    // The run's own folder: renamed while still open, so that its lock keeps a sweep of dead
    // temporaries off it until the bytes have their name.
    if (!Env()->RenameFile(m_sHostTemp, m_sHostFinal)) {
      LibraryLogf("Arquivo de dump incompleto, descartado: %s", m_sHostFinal.c_str());
      Abandon();
      return false;
    }
    m_pStream->Close();
    m_pStream.reset();
    m_sHostTemp.clear();
    Env()->SyncFolder(FolderOf(m_sHostFinal));
    return true;
  }
  std::string sHostTemp = std::move(m_sHostTemp);
  m_sHostTemp.clear();
  if (CDumpSet* pSet = CDumpSet::Claiming(m_sHostFinal)) {
    pSet->Stage(m_sPath, std::move(sHostTemp), std::move(m_pStream), m_qwInode);
    return true;
  }
  COutputSet alone;
  alone.Add(m_sPath, std::move(sHostTemp), std::move(m_pStream), m_qwInode);
  CWriterStatus status;
  return alone.bPublish(status);
}

void CDumpFile::Abandon() {
  if (!m_sHostTemp.empty()) {
    // Only while the name itself still is this download's file: anything else there is not ours.
    const bool bOurs = m_pStream && bNamesHeldFile(m_sHostTemp, *m_pStream, m_qwInode);
    if (m_pStream) m_pStream->Close();
    if (bOurs) Env()->DeleteFile(m_sHostTemp);
  }
  m_pStream.reset();
  m_sHostTemp.clear();
}

}  // namespace norvane
