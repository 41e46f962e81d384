// The per-installation secret that the journal's integrity tag is combined with: 20 random
// bytes in "<root>/keys/journal.mask", made on first use and readable by its owner only.
#pragma once

#include <cstdint>
#include <string>

#include "crypto/sha1.h"

namespace norvane {

class CJournalMask {
 public:
  CJournalMask() = default;
  ~CJournalMask();
  CJournalMask(const CJournalMask&) = delete;
  CJournalMask& operator=(const CJournalMask&) = delete;

  // Loads the mask, making it when there is none. False when a mask file is refused (wider
  // permissions or another size: it is logged once and never overwritten) or cannot be made.
  bool bReady();
  // Combines 20 bytes with the mask; nothing happens without one.
  void Apply(uint8_t abBytes[kSha1Size]);

 private:
  enum class eState { kUnloaded, kReady, kRefused };
  bool bLoad(const std::string& sHostPath);
  bool bCreate();

  eState m_eState = eState::kUnloaded;
  bool m_bCreateFailureLogged = false;
  uint8_t m_abMask[kSha1Size] = {};
};

// The mask file's host path.
std::string JournalMaskPath();

}  // namespace norvane
