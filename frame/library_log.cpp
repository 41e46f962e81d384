#include "frame/library_log.h"

#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/log_file.h"
#include "platform/caller_file.h"
#include "platform/caller_way.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "platform/run_folder.h"

namespace norvane {

namespace {
CLogFile* g_pLog = nullptr;
const uint8_t* g_pbMode = nullptr;

void LogRefusedPath(std::string_view sPath) {
  // The log's own file names pass through the same translation: a log folder outside the
  // root must not report itself again.
  thread_local bool bReporting = false;
  if (bReporting) return;
  bReporting = true;
  LibraryLogf("Caminho fora da pasta raiz recusado: %.*s", static_cast<int>(sPath.size()),
              sPath.data());
  bReporting = false;
}

// Why the folder of the user-wide locks was refused, by eLockPlaceFault.
constexpr const char* kLockPlaceFaults[] = {
    "n\xE3o foi poss\xEDvel cri\xE1-la ou abri-la",
    "um link ou arquivo est\xE1 em seu lugar",
    "pertence a outro usu\xE1rio",
    "permiss\xF5\x65s diferentes de 0700",
    "o usu\xE1rio n\xE3o tem pasta pessoal utiliz\xE1vel nem pasta /run/user s\xF3 sua",
};

void LogRefusedLockPlace(const std::string& sFolder, eLockPlaceFault eFault) {
  LibraryLogf("Pasta de travas %s recusada: %s; nenhuma execu\xE7\xE3o de arquivos come\xE7" "a sem ela",
              sFolder.c_str(), kLockPlaceFaults[static_cast<int>(eFault)]);
}

// A name of a dead run's naming left where it stands: removing it could take what is not the
// run's.
void LogKeptLeftover(const std::string& sHostPath, const std::string& sRule) {
  LibraryLogf("Mantido como est\xE1, por n\xE3o ser com certeza de uma execu\xE7\xE3o interrompida: %s (%s)", sHostPath.c_str(), sRule.c_str());
}

// What a live run could not take away of its own folder as it ended: only the run's own files
// go, and only through the folder it holds.
void LogKeptOfRunFolder(const std::string& sHostPath, const std::string& sWhy) {
  LibraryLogf("Deixado ao fim da execu\xE7\xE3o: %s (%s)", sHostPath.c_str(), sWhy.c_str());
}

// Why the root or a folder under it was refused, by eRootFault (kNone never reported).
constexpr const char* kRootFaults[] = {
    "",
    "sem NORVANE_ROOT, XDG_DATA_HOME e HOME, e sem pasta pessoal do usu\xE1rio na base de senhas",
    "caminho relativo: NORVANE_ROOT, XDG_DATA_HOME e HOME devem ser caminhos absolutos",
    "n\xE3o \xE9 uma pasta",
    "pertence a outro usu\xE1rio",
    "outros usu\xE1rios podem gravar nela",
};

std::atomic<bool> g_bRootNoticeWritten{false};

struct stOddityKind {
  const char* szFormat;
  int64_t llCount;
  int64_t llFirstPlace;
  std::string sFirst;
};

struct stOddityTally {
  int iDepth = 0;
  int64_t llPlace = -1;
  std::vector<stOddityKind> kinds;
};

thread_local stOddityTally t_tally;

bool bLogOn() { return g_pLog != nullptr && g_pbMode != nullptr && *g_pbMode != 0; }

void WriteOddities(stOddityTally& tally) {
  for (const stOddityKind& kind : tally.kinds) {
    char szWhere[96] = "";
    if (kind.llFirstPlace >= 0 && kind.llCount > 1) {
      std::snprintf(szWhere, sizeof szWhere, " (%lld vezes nesta execu\xE7\xE3o; a primeira na posi\xE7\xE3o 0x%08llX)",
                    static_cast<long long>(kind.llCount), static_cast<unsigned long long>(kind.llFirstPlace));
    } else if (kind.llCount > 1) {
      std::snprintf(szWhere, sizeof szWhere, " (%lld vezes nesta execu\xE7\xE3o)", static_cast<long long>(kind.llCount));
    } else if (kind.llFirstPlace >= 0) {
      std::snprintf(szWhere, sizeof szWhere, " (posi\xE7\xE3o 0x%08llX)", static_cast<unsigned long long>(kind.llFirstPlace));
    }
    LibraryLogLine((kind.sFirst + szWhere).c_str());
  }
  tally.kinds.clear();
}

// The line in printable ASCII, on one line: standard error may be a terminal or a journal that
// reads UTF-8, and a folder named by a setting may hold line breaks or a terminal's escape codes.
std::string AsciiOf(const std::string& sText) {
  // Windows-1252 0xC0 to 0xFF without their accents.
  constexpr char kBareLetters[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
  std::string sOut;
  for (char c : ControlBytesShown(sText)) {
    const unsigned char b = static_cast<unsigned char>(c);
    sOut += b < 0x80 ? c : b >= 0xC0 ? kBareLetters[b - 0xC0] : '?';
  }
  return sOut;
}

// Standard error, once per process: the day log lives under the root, so a refused root would
// otherwise fail every call without a word.
void NoteRefusedRootOnce(const std::string& sLine) {
  if (g_bRootNoticeWritten.exchange(true)) return;
  const std::string sNotice = "norvane: " + AsciiOf(sLine) + " (erro de parametro 0x0D00)\n";
  if (::write(STDERR_FILENO, sNotice.data(), sNotice.size()) < 0) {
    // Nowhere left to tell.
  }
}

void LogRefusedRoot(const std::string& sFolder, eRootFault eFault) {
  // The log lives under the root: a refused log folder cannot report itself.
  thread_local bool bReporting = false;
  if (bReporting) return;
  bReporting = true;
  char szLine[5012];
  std::snprintf(szLine, sizeof szLine, "Pasta %s recusada: %s; os arquivos da biblioteca nela n\xE3o s\xE3o usados",
                sFolder.empty() ? "raiz" : sFolder.c_str(), kRootFaults[static_cast<int>(eFault)]);
  NoteRefusedRootOnce(szLine);
  LibraryLogLine(szLine);
  bReporting = false;
}

// A caller's name refused on its way because of another user's name there.
void LogRefusedWay(const std::string& sHostPath, eCallerFileFault eFault) {
  thread_local bool bReporting = false;
  if (bReporting) return;
  bReporting = true;
  char szLine[5012];
  std::snprintf(szLine, sizeof szLine, "Caminho %s recusado: %s; nada lido, gravado ou assinado por ele",
                sHostPath.c_str(), CallerFileFaultText(eFault));
  LibraryLogLine(szLine);
  bReporting = false;
}

}  // namespace

std::string ControlBytesShown(const std::string& sText) {
  std::string sOut;
  for (char c : sText) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      char szEscaped[8];
      std::snprintf(szEscaped, sizeof szEscaped, "\\x%02X", b);
      sOut += szEscaped;
    } else {
      sOut += c;
    }
  }
  return sOut;
}

void SetLibraryLog(CLogFile* pLog, const uint8_t* pbMode) {
  g_pLog = pLog;
  g_pbMode = pbMode;
  SetPathRefusalReporter(pLog != nullptr ? &LogRefusedPath : nullptr);
  SetLockPlaceReporter(pLog != nullptr ? &LogRefusedLockPlace : nullptr);
  SetLeftoverReporter(pLog != nullptr ? &LogKeptLeftover : nullptr);
  SetRunFolderKeptReporter(pLog != nullptr ? &LogKeptOfRunFolder : nullptr);
  SetRootRefusalReporter(pLog != nullptr ? &LogRefusedRoot : nullptr);
  SetWayRefusalReporter(pLog != nullptr ? &LogRefusedWay : nullptr);
}

void ForgetRootNotice() { g_bRootNoticeWritten = false; }

void LibraryLogLine(const char* szText) {
  if (g_pLog == nullptr || g_pbMode == nullptr || *g_pbMode == 0) return;
  g_pLog->iWriteLine(szText, *g_pbMode);
}

void BeginLogOddityTally() {
  if (t_tally.iDepth++ == 0) {
    t_tally.kinds.clear();
    t_tally.llPlace = -1;
  }
}

void EndLogOddityTally() {
  if (t_tally.iDepth <= 0 || --t_tally.iDepth > 0) return;
  WriteOddities(t_tally);
  t_tally.llPlace = -1;
}

void NoteLogOddityPlace(int64_t llOffset) { t_tally.llPlace = llOffset; }

int64_t llLogOdditiesTallied(std::vector<std::string>* pLines) {
  int64_t llCount = 0;
  for (const stOddityKind& kind : t_tally.kinds) {
    llCount += kind.llCount;
    if (pLines != nullptr) pLines->push_back(kind.sFirst);
  }
  return llCount;
}

void LibraryLogOddity(const char* szFormat, ...) {
  if (!bLogOn()) return;
  if (t_tally.iDepth > 0) {
    // A handful of kinds a run at most: a short scan by the format's address.
    for (stOddityKind& kind : t_tally.kinds) {
      if (kind.szFormat == szFormat) {
        ++kind.llCount;
        return;
      }
    }
  }
  char szLine[5012];
  va_list args;
  va_start(args, szFormat);
  std::vsnprintf(szLine, sizeof szLine, szFormat, args);
  va_end(args);
  if (t_tally.iDepth > 0) {
    t_tally.kinds.push_back({szFormat, 1, t_tally.llPlace, szLine});
  } else {
    g_pLog->iWriteLine(szLine, *g_pbMode);
  }
}

void LibraryLogf(const char* szFormat, ...) {
  if (g_pLog == nullptr || g_pbMode == nullptr || *g_pbMode == 0) return;
  char szLine[5012];
  va_list args;
  va_start(args, szFormat);
  std::vsnprintf(szLine, sizeof szLine, szFormat, args);
  va_end(args);
  g_pLog->iWriteLine(szLine, *g_pbMode);
}

}  // namespace norvane
