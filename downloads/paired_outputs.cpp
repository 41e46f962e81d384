#include "downloads/paired_outputs.h"

#include <memory>

#include "downloads/dump_file.h"
#include "frame/library_log.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/run_folder.h"
#include "writers/writer_output.h"

namespace norvane {

namespace {

constexpr size_t kSplitSuffixChars = 4;
constexpr int kSplitFiles = 3;
constexpr char kKeptSuffix[] = ".earlier";
constexpr unsigned kPartialFolderMode = 0700;
constexpr int kFolderTries = 16;
constexpr size_t kRecordMax = 256 * 1024;

// The three files a split detail tape takes from the name sPath.
std::vector<std::string> SplitNames(const std::string& sPath) {
  std::vector<std::string> names;
  if (sPath.size() < kSplitSuffixChars) return names;
  const std::string sBase = sPath.substr(0, sPath.size() - kSplitSuffixChars);
  for (int i = 0; i < kSplitFiles; ++i) {
    names.push_back(sBase + "_" + static_cast<char>('0' + i) + ".MFD");
  }
  return names;
}

std::string NameOf(const std::string& sHostPath) {
  const size_t nSlash = sHostPath.find_last_of('/');
  return nSlash == std::string::npos ? sHostPath : sHostPath.substr(nSlash + 1);
}

// "<name>.<12 hex digits>.partial": a partial folder of the destination named sName.
bool bIsPartialFolderName(std::string_view sEntry, const std::string& sName) {
  return bIsUniqueSiblingName(sEntry, sName, kOutputTempSuffix);
}

// What the library writes in the partial folder of the destination named sName: the download
// under that name or split in three, each with its kept earlier file, and the naming record.
// A download's own temporaries ("<file>.<12 hex digits>.partial") are asked apart.
struct stPartialNames {
  std::vector<std::string> files;  // downloads
  std::vector<std::string> all;    // every fixed name
};

stPartialNames PartialNames(const std::string& sName) {
  stPartialNames names;
  names.files.push_back(sName);
  for (const std::string& sSplit : SplitNames(sName)) names.files.push_back(sSplit);
  for (const std::string& sFile : names.files) {
    names.all.push_back(sFile);
    names.all.push_back(sFile + kKeptSuffix);
  }
  names.all.push_back(sName + kNamingRecordSuffix);
  return names;
}

bool bIsLibraryName(const stPartialNames& names, std::string_view sEntry) {
  for (const std::string& sName : names.all) {
    if (sEntry == sName) return true;
  }
  for (const std::string& sFile : names.files) {
    if (bIsUniqueSiblingName(sEntry, sFile, kOutputTempSuffix)) return true;
  }
  return false;
}

// The record of a partial folder, read whole and bounded; false when none is there or it is
// not this user's plain file.
bool bReadRecord(const std::string& sHost, std::string& sText) {
  CEnv* pEnv = Env();
  sText.clear();
  if (!pEnv->IsOwnPlainFile(sHost)) return false;
  CFileStream in;
  if (!in.OpenHost(sHost, "rb")) return false;
  char ab[4096];
  size_t n = 0;
  while ((n = in.Read(ab, sizeof ab)) > 0 && sText.size() <= kRecordMax) sText.append(ab, n);
  return !in.ReadFailed() && sText.size() <= kRecordMax;
}

// Puts right a partial folder of a dead call (held by the caller's lock on it) and empties it
// of what the library wrote there; true when it could then go.
bool bSweepDeadFolder(const std::string& sFolder, const std::string& sHostFinal) {
  CEnv* pEnv = Env();
  const std::string sName = NameOf(sHostFinal);
  const std::string sDestFolder = FolderOf(sHostFinal);
  const stPartialNames names = PartialNames(sName);
  // A naming cut short: its record brings both destinations back to one whole set.
  bool bRecovered = true;
  std::string sText;
  std::vector<stNamingEntry> entries;
  const std::string sRecord = sFolder + "/" + sName + kNamingRecordSuffix;
  if (bReadRecord(sRecord, sText) && bParseNamingRecord(sText, entries)) bRecovered = bRecoverNaming(entries);
  if (!bRecovered) {
    LibraryLogf("Download: pasta parcial mantida com arquivo anterior: %s", sFolder.c_str());
    return false;
  }
  // A kept earlier file with no record (or one the record did not name) is the only copy.
  for (const std::string& sFile : names.files) {
    const std::string sKept = sFolder + "/" + sFile + kKeptSuffix;
    if (pEnv->Exists(sKept) && !bPutBackLoneEarlier(sKept, sDestFolder + "/" + sFile)) {
      LibraryLogf("Download: pasta parcial mantida com arquivo anterior: %s", sFolder.c_str());
      return false;
    }
  }
  std::vector<stFolderEntry> inside;
  if (!pEnv->ListFolder(sFolder, inside)) return false;
  bool bEmpty = true;
  for (const stFolderEntry& entry : inside) {
    const std::string sEntry = sFolder + "/" + entry.sName;
    if (!entry.bIsFolder && bIsLibraryName(names, entry.sName) && pEnv->RemoveUnheld(sEntry, false)) continue;
    bEmpty = false;
    LibraryLogf("Download: arquivo mantido na pasta parcial: %s", sEntry.c_str());
  }
  return bEmpty && pEnv->DeleteFolder(sFolder);
}

}  // namespace

int RemoveDeadPartialFolders(const std::string& sHostFinal) {
  CEnv* pEnv = Env();
  const std::string sName = NameOf(sHostFinal);
  const std::string sDestFolder = FolderOf(sHostFinal);
  std::vector<stFolderEntry> entries;
  if (sName.empty() || !pEnv->ListFolder(sDestFolder, entries)) return 0;
  int iRemoved = 0;
  for (const stFolderEntry& entry : entries) {
    if (!entry.bIsFolder || !bIsPartialFolderName(entry.sName, sName)) continue;
    const std::string sFolder = sDestFolder + "/" + entry.sName;
    // A folder of a live call is locked; one that is not is a dead call's (the lock is taken on
    // the name itself, never through a link).
    std::unique_ptr<CFileLock> pLock = pEnv->TryLockFolder(sFolder);
    if (pLock && bSweepDeadFolder(sFolder, sHostFinal)) ++iRemoved;
  }
  return iRemoved;
}

bool CPairedOutputs::bReserve(int i, const std::string& sFinal, std::string& sPartial) {
  CEnv* pEnv = Env();
  stOutput& output = m_outputs[static_cast<size_t>(i)];
  RemoveFolder(output);
  output.sFinal = sFinal;
  const std::string sHostFinal = HostPath(sFinal);
  const std::string sName = NameOf(sHostFinal);
  const std::string sFolder = FolderOf(sHostFinal);
  // The partial folders that killed calls left for this destination, and the partial files of
  // killed single downloads of it, go first.
  RemoveDeadDownloadPartials(sHostFinal);
  for (int iTry = 0; !sName.empty() && iTry < kFolderTries; ++iTry) {
    const std::string sTag = RandomSiblingTag();
    if (sTag.empty()) break;
    const std::string sHost = sFolder + "/" + sName + "." + sTag + kOutputTempSuffix;
    // mkdir never takes an existing name, whatever stands there, so the folder is this call's.
    const eCreateFolder eMade = pEnv->CreateFolder(sHost, kPartialFolderMode);
    if (eMade == eCreateFolder::kCreated) {
      // Locked before anything is put in it; a sweep that took it in between removes it.
      output.pLock = pEnv->TryLockFolder(sHost);
      if (!output.pLock) {
        pEnv->DeleteFolder(sHost);
        continue;
      }
      output.sFolder = sHost;
      output.sDownload = sHost + "/" + sName;
      sPartial = output.sDownload;
      return true;
    }
    if (eMade == eCreateFolder::kFailed && !pEnv->Exists(sHost)) break;
  }
  LibraryLogf("Download: arquivo parcial nao criado para %s", sFinal.c_str());
  return false;
}

bool CPairedOutputs::bKeepEarlier(stMove& move) {
  move.bEarlier = false;
  if (!Env()->Exists(move.sTo)) return true;
  if (!bKeepEarlierAt(move.sTo, move.sKept)) {
    LibraryLogf("Download: arquivo anterior %s nao guardado", move.sTo.c_str());
    return false;
  }
  move.bEarlier = true;
  return true;
}

bool CPairedOutputs::bPutEarlierBack(const std::vector<stMove>& moves, size_t nDone) {
  CEnv* pEnv = Env();
  bool bAllBack = true;
  for (size_t j = 0; j < nDone; ++j) {
    const stMove& move = moves[j];
    if (move.bEarlier ? pEnv->RenameFile(move.sKept, move.sTo) : pEnv->DeleteFile(move.sTo)) continue;
    if (move.bEarlier) {
      // The only copy of the earlier file stays, with the record the next download reads.
      LibraryLogf("Download: arquivo %s nao restaurado; o anterior esta em %s", move.sTo.c_str(), move.sKept.c_str());
      bAllBack = false;
    } else {
      LibraryLogf("Download: arquivo %s nao restaurado", move.sTo.c_str());
    }
  }
  return bAllBack;
}

bool CPairedOutputs::bCommit() {
  CEnv* pEnv = Env();
  m_iFailed = -1;
  std::vector<stMove> moves;
  for (size_t iOutput = 0; iOutput < m_outputs.size(); ++iOutput) {
    const stOutput& output = m_outputs[iOutput];
    if (output.sDownload.empty()) continue;
    const size_t nFirstMove = moves.size();
    const std::string sKeptAt = output.sFolder + "/";
    const std::vector<std::string> splitFrom = SplitNames(output.sDownload);
    const std::vector<std::string> splitTo = SplitNames(HostPath(output.sFinal));
    if (!splitFrom.empty() && pEnv->Exists(splitFrom[0])) {
      for (int i = 0; i < kSplitFiles; ++i) {
        moves.push_back({splitFrom[i], splitTo[i], sKeptAt + NameOf(splitTo[i]) + kKeptSuffix});
      }
    } else {
      const std::string sTo = HostPath(output.sFinal);
      moves.push_back({output.sDownload, sTo, sKeptAt + NameOf(sTo) + kKeptSuffix});
    }
    for (size_t i = nFirstMove; i < moves.size(); ++i) moves[i].iOutput = static_cast<int>(iOutput);
  }
  std::vector<stNamingEntry> naming;
  for (stMove& move : moves) {
    stNamingEntry entry;
    stFileIdentity fresh, earlier, kept;
    if (!bKeepEarlier(move) || !pEnv->GetIdentity(move.sFrom, fresh) ||
        (move.bEarlier && (!pEnv->GetIdentity(move.sTo, earlier) || !pEnv->GetIdentity(move.sKept, kept)))) {
      m_iFailed = move.iOutput;
      Discard();
      return false;
    }
    entry.sHostFinal = move.sTo;
    entry.fresh = {fresh.qwDevice, fresh.qwInode};
    if (move.bEarlier) {
      entry.sHostKept = move.sKept;
      entry.earlier = {earlier.qwDevice, earlier.qwInode};
      entry.kept = {kept.qwDevice, kept.qwInode};
    }
    naming.push_back(std::move(entry));
  }
  // Each partial folder gets the whole record, so that the next download of either destination
  // brings both back; the record and the kept files are durable before the first move.
  const std::string sRecord = NamingRecordText(naming);
  for (size_t iOutput = 0; iOutput < m_outputs.size(); ++iOutput) {
    const stOutput& output = m_outputs[iOutput];
    if (output.sDownload.empty()) continue;
    CFileStream record;
    const std::string sPath = output.sFolder + "/" + NameOf(HostPath(output.sFinal)) + kNamingRecordSuffix;
    if (!record.OpenHost(sPath, "wbx", kWorkingFilePerms) || !record.Write(sRecord.data(), sRecord.size()) ||
        !record.Sync() || !record.Close() || !pEnv->SyncFolder(output.sFolder)) {
      LibraryLogf("Download: registro de nomes nao gravado em %s; nada movido", output.sFolder.c_str());
      m_iFailed = static_cast<int>(iOutput);
      Discard();
      return false;
    }
  }
  for (const stMove& move : moves) pEnv->SyncFolder(FolderOf(move.sTo));
  for (size_t i = 0; i < moves.size(); ++i) {
    // Each partial folder stands beside its destination: one rename, on one file system.
    if (pEnv->RenameFile(moves[i].sFrom, moves[i].sTo)) continue;
    LibraryLogf("Download: arquivo %s nao colocado no lugar", moves[i].sTo.c_str());
    m_iFailed = moves[i].iOutput;
    if (bPutEarlierBack(moves, i)) {
      Discard();
    } else {
      // Left as a dead call's: the next download of either destination puts it right.
      for (stOutput& output : m_outputs) {
        output.pLock.reset();
        output.sFolder.clear();
        output.sDownload.clear();
      }
    }
    return false;
  }
  for (const stMove& move : moves) pEnv->SyncFolder(FolderOf(move.sTo));
  Discard();
  return true;
}

void CPairedOutputs::RemoveFolder(stOutput& output) {
  if (!output.sFolder.empty()) {
    CEnv* pEnv = Env();
    const stPartialNames names = PartialNames(NameOf(HostPath(output.sFinal)));
    std::vector<stFolderEntry> inside;
    pEnv->ListFolder(output.sFolder, inside);
    for (const stFolderEntry& entry : inside) {
      const std::string sEntry = output.sFolder + "/" + entry.sName;
      if (!entry.bIsFolder && bIsLibraryName(names, entry.sName) && pEnv->DeleteFile(sEntry)) continue;
      LibraryLogf("Download: arquivo mantido na pasta parcial: %s", sEntry.c_str());
    }
    // Emptied under its lock, released last.
    pEnv->DeleteFolder(output.sFolder);
  }
  output.pLock.reset();
  output.sFolder.clear();
  output.sDownload.clear();
}

void CPairedOutputs::Discard() {
  for (stOutput& output : m_outputs) RemoveFolder(output);
}

}  // namespace norvane
