#include "platform/caller_file.h"

#include "platform/file_stream.h"

namespace norvane {

namespace {

constexpr unsigned kWrittenByOthers = 0022;

// Whether users other than the folder's owner and root may write the folder of sHostPath; a
// folder that cannot be judged counts as shared.
bool bFolderOthersMayWrite(const std::string& sHostPath) {
  unsigned uMode = 0;
  return !Env()->GetPermissions(FolderOf(sHostPath), uMode) || (uMode & kWrittenByOthers) != 0;
}

}  // namespace

std::unique_ptr<CRawFile> OpenCallerFile(const std::string& sHostPath, int iFlags, eCallerFileFault& eFault) {
  eFault = eCallerFileFault::kNotOpened;
  std::unique_ptr<CRawFile> pFile;
  stNameInfo info;
  if ((iFlags & kOpenWrite) != 0) {
    pFile = Env()->OpenFile(sHostPath, iFlags & (kOpenRead | kOpenWrite));
    // Where the file layer cannot describe an open file, the name tells.
    if (pFile && !pFile->Describe(info)) Env()->LookAtName(sHostPath, info);
  } else {
    pFile = Env()->OpenNoFollow(sHostPath, info);
  }
  if (!pFile) return nullptr;
  if (!info.bOwn && bFolderOthersMayWrite(sHostPath)) {
    eFault = eCallerFileFault::kOthersFileInShared;
    return nullptr;
  }
  eFault = eCallerFileFault::kNone;
  return pFile;
}

namespace {
// The innermost hold of this thread, or null.
thread_local CCallerFileHold* t_pHold = nullptr;
}  // namespace

eCallerFileFault eCheckCallerFile(const std::string& sHostPath) {
  eCallerFileFault eFault = eCallerFileFault::kNone;
  std::unique_ptr<CRawFile> pFile = OpenCallerFile(sHostPath, kOpenRead, eFault);
  if (pFile && t_pHold != nullptr) t_pHold->Keep(sHostPath, std::move(pFile));
  return eFault;
}

CCallerFileHold::CCallerFileHold() : m_pOuter(t_pHold) { t_pHold = this; }

CCallerFileHold::~CCallerFileHold() { t_pHold = m_pOuter; }

void CCallerFileHold::Keep(const std::string& sHostPath, std::unique_ptr<CRawFile> pFile) {
  m_files[sHostPath] = std::move(pFile);
}

std::unique_ptr<CRawFile> CCallerFileHold::ReopenHeld(const std::string& sHostPath) {
  for (CCallerFileHold* p = t_pHold; p != nullptr; p = p->m_pOuter) {
    auto it = p->m_files.find(sHostPath);
    if (it != p->m_files.end()) return it->second->ReopenForReading();
  }
  return nullptr;
}

const char* CallerFileFaultText(eCallerFileFault eFault) {
  switch (eFault) {
    case eCallerFileFault::kNone: return "aceito";
    case eCallerFileFault::kNotOpened: return "n\xE3o p\xF4" "de ser aberto ou n\xE3o \xE9 arquivo comum";
    case eCallerFileFault::kOthersFileInShared:
      return "arquivo de outro usu\xE1rio numa pasta que outros podem gravar";
  }
  return "";
}

}  // namespace norvane
