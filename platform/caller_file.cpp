/*
 * Opens files named by the caller and, through a per-thread stack of scopes, keeps what each check
 * found so later uses reach the same object. A successful check stores its open file in the
 * innermost scope, while folder descriptors arrive through KeepFolder. Lookups go from the
 * innermost scope outwards. The stack is a thread-local pointer linked through m_pOuter, so scopes
 * must end on their own thread in reverse order of creation.
 */
#include "platform/caller_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace norvane {

std::unique_ptr<CRawFile> OpenCallerFile(const std::string& sHostPath, int iFlags, eCallerFileFault& eFault,
                                         std::unique_ptr<CCallerFolder>* ppFolder) {
  return Env()->OpenCallerName(sHostPath, iFlags, eFault, ppFolder);
}

namespace {
// The innermost hold of this thread, or null.
thread_local CCallerFileHold* t_pHold = nullptr;
}  // namespace

eCallerFileFault eCheckCallerFile(const std::string& sHostPath) {
  eCallerFileFault eFault = eCallerFileFault::kNone;
  std::unique_ptr<CRawFile> pFile = OpenCallerFile(sHostPath, kOpenRead, eFault);
  // With no scope alive the file closes on return and only the verdict is left.
  if (pFile && t_pHold != nullptr) t_pHold->Keep(sHostPath, std::move(pFile));
  return eFault;
}

CCallerFileHold::CCallerFileHold() : m_pOuter(t_pHold) { t_pHold = this; }

CCallerFileHold::~CCallerFileHold() {
  t_pHold = m_pOuter;
  // The folders are plain descriptors, which the map would not close; the held files close with
  // their own map.
  for (const auto& [sFolder, fd] : m_folders) ::close(fd);
}

namespace {
// True when sPath is sFolder or a name below it.
bool bAtOrBelow(const std::string& sPath, const std::string& sFolder) {
  if (!sPath.starts_with(sFolder)) return false;
  // The separator test keeps "/a/bc" from counting as below "/a/b"; a folder spelled "/" already
  // ends in one.
  return sPath.size() == sFolder.size() || sPath[sFolder.size()] == '/' || sFolder.ends_with('/');
}
}  // namespace

int CCallerFileHold::HeldFolder(const std::string& sHostFolder, std::string& sHeld) {
  int fdBest = -1;
  sHeld.clear();
  for (CCallerFileHold* p = t_pHold; p != nullptr; p = p->m_pOuter) {
    for (const auto& [sFolder, fd] : p->m_folders) {
      // The longest path wins; on equal length the strict comparison keeps the inner scope's
      // descriptor.
      if (bAtOrBelow(sHostFolder, sFolder) && (fdBest < 0 || sFolder.size() > sHeld.size())) {
        fdBest = fd;
        sHeld = sFolder;
      }
    }
  }
  return fdBest;
}

void CCallerFileHold::KeepFolder(const std::string& sHostFolder, int fdFolder) {
  if (t_pHold == nullptr || fdFolder < 0 || sHostFolder.empty()) return;
  const int fd = ::fcntl(fdFolder, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return;
  // The first folder held at a path stays for the scope, so a later duplicate is closed.
  auto [it, bNew] = t_pHold->m_folders.try_emplace(sHostFolder, fd);
  if (!bNew) ::close(fd);
}

void CCallerFileHold::ForgetFolders(const std::string& sHostPath) {
  for (CCallerFileHold* p = t_pHold; p != nullptr; p = p->m_pOuter) {
    for (auto it = p->m_folders.begin(); it != p->m_folders.end();) {
      // Here the held path is tested against the argument: forgetting "/a/b" drops "/a/b/c" and
      // keeps "/a".
      if (bAtOrBelow(it->first, sHostPath)) {
        ::close(it->second);
        it = p->m_folders.erase(it);
      } else {
        ++it;
      }
    }
  }
}

void CCallerFileHold::Keep(const std::string& sHostPath, std::unique_ptr<CRawFile> pFile) {
  m_files[sHostPath] = std::move(pFile);
}

std::unique_ptr<CRawFile> CCallerFileHold::ReopenHeld(const std::string& sHostPath, bool& bHeld) {
  bHeld = false;
  for (CCallerFileHold* p = t_pHold; p != nullptr; p = p->m_pOuter) {
    auto it = p->m_files.find(sHostPath);
    if (it == p->m_files.end()) continue;
    bHeld = true;
    // The innermost match decides: a failed reopen gives null with bHeld true, and no outer scope
    // is tried.
    return it->second->ReopenForReading();
  }
  return nullptr;
}

const char* CallerFileFaultText(eCallerFileFault eFault) {
  switch (eFault) {
    case eCallerFileFault::kNone: return "aceito";
    // The literal is split because "d" and "e" are hex digits and would extend the \xF4 escape.
    case eCallerFileFault::kNotOpened: return "n\xE3o p\xF4" "de ser aberto";
    case eCallerFileFault::kMissing: return "nada no nome ou no caminho at\xE9 ele";
    case eCallerFileFault::kLinkAtName: return "um link no nome do arquivo";
    case eCallerFileFault::kNotRegular: return "uma pasta, um FIFO ou um dispositivo no nome, n\xE3o um arquivo comum";
    case eCallerFileFault::kNotAFolderOnWay: return "o caminho passa por algo que n\xE3o \xE9 pasta";
    case eCallerFileFault::kOthersFileInShared:
      return "arquivo de outro usu\xE1rio numa pasta que outros podem gravar";
    case eCallerFileFault::kOthersFolderOnWay:
      return "pasta de outro usu\xE1rio no caminho, numa pasta que outros podem gravar";
    case eCallerFileFault::kOthersLinkOnWay: return "link de outro usu\xE1rio no caminho";
  }
  return "";
}

}  // namespace norvane
