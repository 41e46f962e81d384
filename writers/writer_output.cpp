#include "writers/writer_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <memory>
#include <vector>

#include "frame/library_log.h"
#include "platform/env.h"
#include "platform/fork_safety.h"
#include "platform/paths.h"
#include "platform/run_folder.h"

namespace norvane {

namespace {
constexpr size_t kCopyBlockSize = 2048;

// The failure of a write or a sync of sPath, with the cause errno gives (a full disk, say).
void FailWrite(CWriterStatus& status, const char* szWhat, const std::string& sPath) {
  const int iError = errno != 0 ? errno : EIO;
  status.Fail(std::string(szWhat) + " (" + OutputNameCause(iError) + "):", sPath);
}
constexpr char kWriteFailed[] = "Falha de grava\xE7\xE3o";
constexpr char kSyncFailed[] = "Falha ao concluir a grava\xE7\xE3o";
}  // namespace

void CWriterStatus::Fail(std::string_view sWhat, std::string_view sPath) {
  std::string sFailure = std::string(sWhat) + " " + std::string(sPath);
  LibraryLogf("%s", sFailure.c_str());
  if (m_sFirstFailure.empty()) m_sFirstFailure = sFailure;
}

bool bOpenOutputTemp(CFileStream& file, std::string_view sPath, const char* szMode, std::string& sHostTemp) {
  return bOpenUniqueSibling(file, HostPath(sPath), kOutputTempSuffix, szMode, sHostTemp);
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

bool bContains(const std::vector<std::string>& names, std::string_view sName) {
  return std::find(names.begin(), names.end(), sName) != names.end();
}

// Removes the dead temporaries of the final names finals (those of the sweep in sFolder) and the
// working folders of dead mfd_files runs beside them.
int SweepOutputFolder(const std::string& sFolder, const std::vector<std::string>& finals, OwnFileNames pfnWorkingNames) {
  CEnv* pEnv = Env();
  std::vector<stFolderEntry> entries;
  if (!pEnv->ListFolder(sFolder, entries)) return 0;
  // A killed mfd_files run's working folder: a live one is held locked by its run.
  if (const int iFolders = RemoveDeadLeftovers(sFolder, kToolRunFolderPrefix, "", true, pfnWorkingNames);
      iFolders > 0) {
    LibraryLogf("Pastas de trabalho de execu\xE7\xF5" "es interrompidas do mfd_files removidas: %d em %s", iFolders, sFolder.c_str());
  }
  int iRemoved = 0;
  for (const stFolderEntry& entry : entries) {
    if (entry.bIsFolder) continue;
    const std::string sEntry = sFolder + "/" + entry.sName;
    bool bTemporary = false;
    for (const std::string& sFinal : finals) {
      for (const char* szSuffix : kOutputSiblingSuffixes) {
        bTemporary = bTemporary || bIsUniqueSiblingName(entry.sName, LastPart(sFinal), szSuffix);
      }
    }
    // A temporary still locked belongs to a live run (of another root, say): it stays.
    if (bTemporary && pEnv->RemoveUnheld(sEntry, false)) {
      ++iRemoved;
      LibraryLogf("Sobra de execu\xE7\xE3o interrompida removida: %s", sEntry.c_str());
    }
  }
  return iRemoved;
}

// Makes the names of the folders' entries durable, each folder once; false when one failed.
bool bSyncFolders(const std::vector<std::string>& hostPaths) {
  std::vector<std::string> folders;
  bool bOk = true;
  for (const std::string& sHost : hostPaths) {
    const std::string sFolder = FolderOf(sHost);
    if (bContains(folders, sFolder)) continue;
    folders.push_back(sFolder);
    bOk = Env()->SyncFolder(sFolder) && bOk;
  }
  return bOk;
}

// Why the name of a temporary no longer is the file the run holds.
std::string TempMismatchWhy(const std::string& sHostTemp) {
  stNameInfo info;
  if (!Env()->LookAtName(sHostTemp, info)) return "nada em seu nome";
  if (!info.bRegular) return "um link ou outra coisa que n\xE3o \xE9 arquivo em seu nome";
  if (!info.bOwn) return "arquivo de outro usu\xE1rio em seu nome";
  return "outro arquivo em seu nome";
}

// The cause of a rename that failed (an errno), in the day log's language.
std::string RenameCause(int iError) {
  switch (iError) {
    case EPERM: return "sem permiss\xE3o: numa pasta com o bit sticky, o nome guarda algo de outro usu\xE1rio";
    case EACCES: return "sem permiss\xE3o para gravar na pasta";
    case EISDIR: return "o nome guarda uma pasta";
    case EXDEV: return "o tempor\xE1rio est\xE1 em outro sistema de arquivos";
    case ENOENT: return "o tempor\xE1rio ou a pasta sumiu";
    case EBUSY: return "o nome est\xE1 em uso";
    default: return OutputNameCause(iError);
  }
}

}  // namespace

int RemoveOutputLeftovers(const std::vector<std::string>& paths, OwnFileNames pfnWorkingNames) {
  std::vector<std::string> finals, folders;
  for (const std::string& sPath : paths) {
    const std::string sHost = HostPath(sPath);
    if (LastPart(sHost).empty() || bContains(finals, sHost)) continue;
    finals.push_back(sHost);
    if (!bContains(folders, FolderOf(sHost))) folders.push_back(FolderOf(sHost));
  }
  int iRemoved = 0;
  for (const std::string& sFolder : folders) {
    std::vector<std::string> inFolder;
    for (const std::string& sFinal : finals) {
      if (FolderOf(sFinal) == sFolder) inFolder.push_back(sFinal);
    }
    iRemoved += SweepOutputFolder(sFolder, inFolder, pfnWorkingNames);
  }
  return iRemoved;
}

// ---- COutputSet ----

COutputSet::CStaging::CStaging(COutputSet& set) : m_pPrevious(t_pStaging) { t_pStaging = &set; }
COutputSet::CStaging::~CStaging() { t_pStaging = m_pPrevious; }
COutputSet* COutputSet::Staging() { return t_pStaging; }

void COutputSet::Add(std::string_view sPath, std::string sHostTemp, std::unique_ptr<CFileStream> pHeld,
                     uint64_t qwInode, unsigned uPerms) {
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
  entry.uPerms = uPerms;
  m_entries.push_back(std::move(entry));
}

std::string COutputSet::TempOf(std::string_view sPath) const {
  for (const stEntry& entry : m_entries) {
    if (entry.sPath == sPath) return entry.sHostTemp;
  }
  return {};
}

CFileStream* COutputSet::HeldOf(std::string_view sPath) const {
  for (const stEntry& entry : m_entries) {
    if (entry.sPath == sPath) return entry.pHeld.get();
  }
  return nullptr;
}

void COutputSet::TakeFrom(COutputSet& other) {
  for (stEntry& entry : other.m_entries) m_entries.push_back(std::move(entry));
  other.m_entries.clear();
}

void COutputSet::Discard() {
  for (stEntry& entry : m_entries) {
    // Only a name that still is this run's file itself: a link or anything else put there is not
    // ours, whatever it leads to.
    const bool bOurs = entry.pHeld && bNamesHeldFile(entry.sHostTemp, *entry.pHeld, entry.qwInode);
    if (entry.pHeld) entry.pHeld->Close();
    if (bOurs) Env()->DeleteFile(entry.sHostTemp);
  }
  m_entries.clear();
}

bool bOutputNameFree(const std::string& sHostFinal) {
  stNameInfo info;
  return !Env()->LookAtName(sHostFinal, info) || (info.bRegular && info.bOwn);
}

std::string OutputNameBlockedWhy(const std::string& sHostFinal, const std::string& sName) {
  stNameInfo info;
  if (!Env()->LookAtName(sHostFinal, info)) return {};
  if (info.bFolder) return "Nome " + sName + " ocupado por uma pasta";
  if (!info.bRegular) return "Nome " + sName + " ocupado por um link ou arquivo especial";
  if (!info.bOwn) return "Nome " + sName + " ocupado por arquivo de outro usu\xE1rio";
  return {};
}

int iCheckOutputName(const std::string& sHostFinal) {
  if (!bOutputNameFree(sHostFinal)) return kOutputNameTaken;
  std::string sProbe;
  errno = 0;
  std::unique_ptr<CRawFile> pProbe = OpenUniqueRawSibling(sHostFinal, kOutputTempSuffix, sProbe);
  if (!pProbe) return errno != 0 ? errno : EIO;
  // Removed while still held: its lock keeps a sweep from taking it for a dead run's meanwhile.
  Env()->DeleteFile(sProbe);
  pProbe->Close();
  return 0;
}

std::string OutputNameCause(int iFault) {
  static constexpr struct {
    int iFault;
    const char* szCause;
  } kCauses[] = {
      {kOutputNameTaken, "o nome guarda um link, uma pasta, um FIFO, um dispositivo ou um arquivo de outro "
                         "usu\xE1rio (s\xF3 vale um nome livre ou um arquivo comum deste usu\xE1rio)"},
      {ENOENT, "pasta inexistente"},
      {ENOTDIR, "o caminho passa por algo que n\xE3o \xE9 pasta"},
      {EROFS, "sistema de arquivos somente leitura"},
      {EACCES, "sem permiss\xE3o para criar arquivos na pasta"},
      {EPERM, "sem permiss\xE3o para criar arquivos na pasta"},
      {ENOSPC, "disco cheio"},
      {EDQUOT, "cota de disco esgotada"},
      {ENAMETOOLONG, "nome longo demais"},
      {ELOOP, "links demais no caminho"},
      {EIO, "erro de entrada e sa\xED" "da"},
      {EMFILE, "arquivos abertos demais"},
      {ENFILE, "arquivos abertos demais"},
  };
  for (const auto& cause : kCauses) {
    if (cause.iFault == iFault) return cause.szCause;
  }
  return "erro " + std::to_string(iFault) + " do sistema";
}

bool COutputSet::bPublish(CWriterStatus& status, std::vector<std::pair<std::string, uint64_t>>* pPublished) {
  CEnv* pEnv = Env();
  if (m_entries.empty()) return true;
  // Everything is checked before the first name changes: a refusal names nothing.
  for (const stEntry& entry : m_entries) {
    // The name itself, never what a link there leads to: renamed, a link would become the output.
    if (entry.pHeld && bNamesHeldFile(entry.sHostTemp, *entry.pHeld, entry.qwInode)) continue;
    status.Fail("Arquivo tempor\xE1rio sumiu ou foi trocado (" + TempMismatchWhy(entry.sHostTemp) + "):", entry.sPath);
    Discard();
    return false;
  }
  for (const stEntry& entry : m_entries) {
    // A rename over a link replaces the link, but a link, a folder or another user's file at an
    // output's name is not the user's earlier output.
    if (bOutputNameFree(entry.sHostFinal)) continue;
    status.Fail(kOutputNameRefused, entry.sPath);
    Discard();
    return false;
  }
  for (stEntry& entry : m_entries) {
    if (bGiveFinalMode(*entry.pHeld, entry.sHostTemp, entry.sHostFinal, entry.uPerms)) continue;
    status.Fail("Permiss\xF5" "es do arquivo anterior n\xE3o aplicadas (" + OutputNameCause(errno != 0 ? errno : EIO) +
                    "):",
                entry.sPath);
    Discard();
    return false;
  }
  std::vector<std::string> named;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    stEntry& entry = m_entries[i];
    // Renamed while still held: its lock keeps another run's sweep off it until it has its name.
    errno = 0;
    const bool bRenamed = pEnv->RenameFile(entry.sHostTemp, entry.sHostFinal);
    // The name is looked at once more: a file another user put at the temporary's name between
    // the last check and the rename took the final name in place of the run's.
    std::string sSwapped;
    if (bRenamed && bRenamedFileIsHeld(entry.sHostFinal, *entry.pHeld, entry.qwInode, sSwapped)) {
      // Synced whole before: a failed close loses nothing.
      if (entry.pHeld && !entry.pHeld->Close()) status.Fail("Falha ao fechar:", entry.sPath);
      entry.pHeld.reset();
      named.push_back(entry.sHostFinal);
      if (pPublished != nullptr) pPublished->emplace_back(entry.sHostFinal, entry.qwInode);
      continue;
    }
    // Every name holds a whole file still, some of this run and the rest earlier: the run's
    // next attempt makes the whole set.
    const std::string sCause = bRenamed ? "o tempor\xE1rio foi trocado antes de receber o nome: " + sSwapped
                                        : RenameCause(errno != 0 ? errno : EIO);
    status.Fail("Falha ao renomear (" + sCause + "):", entry.sPath);
    std::string sNew;
    for (const std::string& sName : named) sNew += (sNew.empty() ? "" : ", ") + sName;
    LibraryLogf("Nomea\xE7\xE3o interrompida: %zu de %zu sa\xED" "das novas (%s); as outras mant\xEAm os arquivos "
                "anteriores",
                named.size(), m_entries.size(), sNew.empty() ? "nenhuma" : sNew.c_str());
    bSyncFolders(named);
    m_entries.erase(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(i));
    Discard();
    return false;
  }
  // The new names are durable once their folders are; a failure here leaves complete files.
  std::vector<std::string> folders;
  for (const stEntry& entry : m_entries) {
    const std::string sFolder = FolderOf(entry.sHostFinal);
    if (bContains(folders, sFolder)) continue;
    folders.push_back(sFolder);
    if (!pEnv->SyncFolder(sFolder)) status.Fail("Falha ao sincronizar a pasta de", entry.sPath);
  }
  m_entries.clear();
  return true;
}

// ---- CWriterOutput ----

bool CWriterOutput::Open(std::string_view sPath, const char* szSuffix, unsigned uPerms) {
  Abandon();
  m_sPath = std::string(sPath);
  m_uPerms = uPerms;
  m_bWriteFailed = false;
  m_bFinished = false;
  m_pStream = std::make_unique<CFileStream>();
  const std::string sHostFinal = HostPath(sPath);
  // A single file (a saved reading, the last reduction's data) has no sweep of a prefix: its
  // own dead temporaries would stay for good.
  if (const int iDead = RemoveDeadSiblings(sHostFinal, szSuffix); iDead > 0) {
    LibraryLogf("Sobras de execu\xE7\xF5" "es interrompidas removidas: %d junto a %s", iDead, sHostFinal.c_str());
  }
  stFileIdentity identity;
  errno = 0;
  // Readable too: a signature digests the temporary through the descriptor held.
  if (!bOpenUniqueSibling(*m_pStream, sHostFinal, szSuffix, "w+t", m_sHostTemp) ||
      !Env()->GetIdentity(m_sHostTemp, identity)) {
    const int iError = errno != 0 ? errno : EIO;
    m_status.Fail("Arquivo de sa\xED" "da n\xE3o criado (" + OutputNameCause(iError) + "):", m_sPath);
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
  errno = 0;
  if (!m_pStream->Puts(sText)) {
    m_bWriteFailed = true;
    FailWrite(m_status, kWriteFailed, m_sPath);
    return false;
  }
  return true;
}

bool CWriterOutput::Flush() {
  if (!IsOpen() || m_bWriteFailed) return false;
  errno = 0;
  if (!m_pStream->Flush()) {
    m_bWriteFailed = true;
    FailWrite(m_status, kWriteFailed, m_sPath);
    return false;
  }
  return true;
}

bool CWriterOutput::bTempIsOurs() {
  return m_pStream != nullptr && bNamesHeldFile(m_sHostTemp, *m_pStream, m_qwInode);
}

bool CWriterOutput::Finish() {
  if (!IsOpen()) return false;
  if (m_bFinished) return true;
  if (m_bWriteFailed) {
    Abandon();
    return false;
  }
  errno = 0;
  bool bOk = m_pStream->Sync();
  if (!bOk) FailWrite(m_status, kSyncFailed, m_sPath);
  if (bOk && !bTempIsOurs()) {
    bOk = false;
    m_status.Fail("Arquivo tempor\xE1rio sumiu ou foi trocado (" + TempMismatchWhy(m_sHostTemp) + "):", m_sPath);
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
  // Alone, an output is a set of one: its name is checked and given the same way.
  COutputSet alone;
  COutputSet* pSet = COutputSet::Staging();
  if (pSet == nullptr) pSet = &alone;
  pSet->Add(m_sPath, m_sHostTemp, std::move(m_pStream), m_qwInode, m_uPerms);
  m_sHostTemp.clear();
  m_bFinished = false;
  return pSet != &alone || alone.bPublish(m_status);
}

void CWriterOutput::Abandon() {
  // A file that is no longer ours under that name is left to whoever put it there; without the
  // file held there is nothing to tell ours by.
  if (m_pStream && m_pStream->IsOpen()) {
    const bool bOurs = !m_sHostTemp.empty() && bTempIsOurs();
    m_pStream->Close();
    if (bOurs) Env()->DeleteFile(m_sHostTemp);
  }
  m_pStream.reset();
  m_sHostTemp.clear();
  m_bFinished = false;
}

CWorkingFiles::CWorkingFiles(CWriterStatus& status, const char* const* ppszNames, int iCount)
    : m_status(status), m_ppszNames(ppszNames), m_iCount(iCount),
      m_pFiles(std::make_unique<CFileStream[]>(iCount)), m_pbFailed(std::make_unique<bool[]>(iCount)),
      m_pbCreated(std::make_unique<bool[]>(iCount)), m_pqwInode(std::make_unique<uint64_t[]>(iCount)) {}

void CWorkingFiles::OpenAll(std::string_view sFolder) {
  CloseAll();
  m_sFolder = std::string(sFolder);
  m_bOpen = true;
  for (int i = 0; i < m_iCount; ++i) {
    // A new file only: one that stood there already is not this run's.
    m_pbCreated[i] = m_pFiles[i].Open(PathOf(i), "w+tx", kWorkingFilePerms);
    stFileIdentity identity;
    m_pqwInode[i] = m_pbCreated[i] && Env()->GetIdentity(HostPath(PathOf(i)), identity) ? identity.qwInode : 0;
    m_pbFailed[i] = !m_pbCreated[i];
    if (m_pbFailed[i]) m_status.Fail("Arquivo tempor\xE1rio n\xE3o criado:", PathOf(i));
  }
}

void CWorkingFiles::Write(int iIndex, std::string_view sText, std::string_view sMore) {
  if (iIndex < 0 || iIndex >= m_iCount || !m_pFiles[iIndex].IsOpen() || m_pbFailed[iIndex]) return;
  if (!m_pFiles[iIndex].Puts(sText) || (!sMore.empty() && !m_pFiles[iIndex].Puts(sMore))) {
    m_pbFailed[iIndex] = true;
    m_status.Fail("Falha de grava\xE7\xE3o:", PathOf(iIndex));
  }
}

void CWorkingFiles::RewindAll() {
  for (int i = 0; i < m_iCount; ++i) {
    if (m_pFiles[i].IsOpen() && !m_pbFailed[i] && !m_pFiles[i].Seek(0, SEEK_SET)) {
      m_pbFailed[i] = true;
      m_status.Fail("Falha ao voltar ao in\xED" "cio:", PathOf(i));
    }
  }
}

void CWorkingFiles::CloseAll() {
  if (!m_bOpen) return;
  for (int i = 0; i < m_iCount; ++i) {
    // Only what this run created, while its name still is that file (its folder may have been
    // renamed away and another put in its place): a file found at the name is someone else's.
    const std::string sHost = HostPath(PathOf(i));
    const bool bOurs = m_pbCreated[i] && bNamesHeldFile(sHost, m_pFiles[i], m_pqwInode[i]);
    if (m_pFiles[i].IsOpen() && !m_pFiles[i].Close() && !m_pbFailed[i]) {
      m_pbFailed[i] = true;
      m_status.Fail("Falha ao fechar:", PathOf(i));
    }
    if (bOurs) Env()->DeleteFile(sHost);
    m_pbCreated[i] = false;
  }
  m_bOpen = false;
}

}  // namespace norvane
