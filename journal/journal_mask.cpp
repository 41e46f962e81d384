/*
 * Keeps a secret of 20 random bytes in a file and XORs digests with it. Apply goes through bReady,
 * which loads the file on first need and makes it when absent. A new mask is always read back from
 * the file, so processes that start together end up with the same one. Ready and refused are final
 * for the object; other failures leave it unloaded and the next call tries again.
 */
#include "journal/journal_mask.h"

#include <cstring>

#include "crypto/secure_memory.h"
#include "frame/library_log.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"

namespace norvane {

namespace {

constexpr char kKeysFolder[] = "\\keys";
constexpr char kMaskFile[] = "\\keys\\journal.mask";
constexpr unsigned kOwnerOnly = 0600;
// A mode of 0640 leaves 040 under this mask and is refused; 0600 leaves 0 and passes.
constexpr unsigned kGroupAndOthers = 077;

}  // namespace

std::string JournalMaskPath() { return HostPath(kMaskFile); }

CJournalMask::~CJournalMask() { SecureWipe(m_abMask, sizeof m_abMask); }

bool CJournalMask::bReady() {
  if (m_eState == eState::kReady) return true;
  if (m_eState == eState::kRefused) return false;
  std::string sPath = JournalMaskPath();
  // A file that exists is only ever loaded, even when that fails: a new mask would no longer match
  // tags made with the old one.
  if (Env()->Exists(sPath)) return bLoad(sPath);
  return bCreate() && bLoad(sPath);
}

bool CJournalMask::bLoad(const std::string& sHostPath) {
  CEnv* pEnv = Env();
  unsigned uMode = 0;
  auto pFile = pEnv->OpenFile(sHostPath, kOpenRead);
  int64_t llSize = pFile ? pFile->Size() : -1;
  if (!pFile || !pEnv->GetPermissions(sHostPath, uMode)) {
    // One flag serves this message and bCreate's, so repeated attempts log a single line per
    // object.
    if (!m_bCreateFailureLogged) {
      LibraryLogf("Jornada: arquivo de m\xE1scara %s ileg\xEDvel", sHostPath.c_str());
      m_bCreateFailureLogged = true;
    }
    return false;
  }
  // Only the mode and the length are told, never the content.
  if ((uMode & kGroupAndOthers) != 0 || llSize != static_cast<int64_t>(kSha1Size)) {
    // The literal is split after \xF5 because the "e" that follows is a hex digit and would be
    // taken into the escape.
    LibraryLogf("Jornada: arquivo de m\xE1scara %s recusado (permiss\xF5""es %04o, %lld bytes); "
                "jornada sem etiqueta de integridade",
                sHostPath.c_str(), uMode, static_cast<long long>(llSize));
    m_eState = eState::kRefused;
    return false;
  }
  if (pFile->ReadAt(m_abMask, sizeof m_abMask, 0) != static_cast<int64_t>(sizeof m_abMask)) {
    // A short read may have left part of the mask behind; nothing of it stays, and the state
    // remains unloaded.
    SecureWipe(m_abMask, sizeof m_abMask);
    return false;
  }
  m_eState = eState::kReady;
  return true;
}

bool CJournalMask::bCreate() {
  CEnv* pEnv = Env();
  std::string sFolder = HostPath(kKeysFolder);
  if (!pEnv->IsFolder(sFolder)) {
    EnsureHostFolder(FolderOf(sFolder));
    pEnv->CreateFolder(sFolder, 0700);
  }
  uint8_t abMask[kSha1Size];
  bool bOk = pEnv->RandomBytes(abMask, sizeof abMask);
  // Another process may have made it meanwhile: its mask wins, ours is never used.
  if (bOk && !pEnv->Exists(JournalMaskPath())) {
    bOk = ReplaceFileAtomically(JournalMaskPath(),
                                std::string_view(reinterpret_cast<char*>(abMask), sizeof abMask),
                                kOwnerOnly);
  }
  SecureWipe(abMask, sizeof abMask);
  if (!bOk && !m_bCreateFailureLogged) {
    LibraryLogf("Jornada: n\xE3o foi poss\xEDvel criar o arquivo de m\xE1scara %s",
                JournalMaskPath().c_str());
    m_bCreateFailureLogged = true;
  }
  // True means that a mask file is there, made here or by another process; m_abMask is still
  // unfilled until bLoad.
  return bOk;
}

// Applying it twice gives the first bytes back. Without a mask the bytes stay plain and the caller
// is not told, so one that needs to know asks bReady.
void CJournalMask::Apply(uint8_t abBytes[kSha1Size]) {
  if (!bReady()) return;
  for (size_t i = 0; i < kSha1Size; ++i) abBytes[i] ^= m_abMask[i];
}

}  // namespace norvane
