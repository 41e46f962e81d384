#include "downloads/paired_outputs.h"

#include <algorithm>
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
// What a record or a kept copy is written under until it is whole and synced.
constexpr char kTempSuffix[] = ".tmp";
// ".<12 hex digits>" between a destination's name and the suffix of its partial folder.
constexpr size_t kTagChars = 13;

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
    if (sEntry == sName || sEntry == sName + kTempSuffix) return true;
  }
  for (const std::string& sFile : names.files) {
    if (bIsUniqueSiblingName(sEntry, sFile, kOutputTempSuffix)) return true;
  }
  return false;
}

// A partial folder only a run of this user can have written in: its own 0700 folder, not a link
// (on a file system that shows every folder with the mount's mode, its own folder).
bool bIsOwnPartialFolder(const std::string& sFolder) {
  stNameInfo info;
  return Env()->LookAtName(sFolder, info) && info.bFolder && info.bOwn &&
         ((info.uMode & 0777) == kPartialFolderMode || !Env()->KeepsModesAndLinks(sFolder));
}

// The destination name whose partial folder sEntry is ("<name>.<12 hex digits>.partial"); empty
// when it is none.
std::string PartialFolderBase(const std::string& sEntry) {
  const size_t nSuffix = sizeof kOutputTempSuffix - 1;
  if (sEntry.size() <= kTagChars + nSuffix) return {};
  const std::string sBase = sEntry.substr(0, sEntry.size() - kTagChars - nSuffix);
  return bIsPartialFolderName(sEntry, sBase) ? sBase : std::string();
}

bool bIsDownloadNameOf(const std::string& sName, const std::string& sBase) {
  const std::vector<std::string> files = PartialNames(sBase).files;
  return std::find(files.begin(), files.end(), sName) != files.end();
}

// True when a record's entry acts only on a name a paired download makes: one of the fixed names
// of a destination, its earlier file kept in that destination's own partial folder beside it.
// An entry of the other destination that kept nothing needs that destination's own partial
// folder to stand beside it.
bool bDownloadEntryIsOurs(const stNamingEntry& e, const std::string& sHostFinal) {
  const std::string sName = NameOf(e.sHostFinal);
  const std::string sFolder = FolderOf(e.sHostFinal);
  if (!e.sHostKept.empty()) {
    const std::string sKeptIn = FolderOf(e.sHostKept);
    const std::string sBase = PartialFolderBase(NameOf(sKeptIn));
    if (NameOf(e.sHostKept) != sName + kKeptSuffix || FolderOf(sKeptIn) != sFolder || sBase.empty() ||
        !bIsDownloadNameOf(sName, sBase)) {
      return false;
    }
    stNameInfo info;
    return !Env()->LookAtName(sKeptIn, info) || bIsOwnPartialFolder(sKeptIn);
  }
  if (sFolder == FolderOf(sHostFinal) && bIsDownloadNameOf(sName, NameOf(sHostFinal))) return true;
  std::vector<stFolderEntry> entries;
  if (!Env()->ListFolder(sFolder, entries)) return false;
  for (const stFolderEntry& entry : entries) {
    const std::string sBase = PartialFolderBase(entry.sName);
    if (entry.bIsFolder && !sBase.empty() && bIsDownloadNameOf(sName, sBase) &&
        bIsOwnPartialFolder(sFolder + "/" + entry.sName)) {
      return true;
    }
  }
  return false;
}

// Removes the library's names in a partial folder (remove: how each goes): the kept earlier
// files first and the record last, so that a kill between two never leaves a kept file without
// the record that tells whether it goes back. False when a name stayed; a name of anything else
// stays, logged.
bool bEmptyPartialFolder(const std::string& sFolder, const stPartialNames& names,
                         bool (*remove)(const std::string& sPath)) {
  std::vector<stFolderEntry> inside;
  if (!Env()->ListFolder(sFolder, inside)) return false;
  const std::string& sRecord = names.all.back();
  bool bEmpty = true;
  for (int iPass = 0; iPass < 3; ++iPass) {
    for (const stFolderEntry& entry : inside) {
      const bool bKept = entry.sName.ends_with(kKeptSuffix);
      const bool bRecord = entry.sName == sRecord;
      const int iPassOf = bKept ? 0 : bRecord ? 2 : 1;
      if (iPassOf != iPass) continue;
      const std::string sEntry = sFolder + "/" + entry.sName;
      if (!entry.bIsFolder && bIsLibraryName(names, entry.sName) && remove(sEntry)) continue;
      bEmpty = false;
      LibraryLogf("Download: arquivo mantido na pasta parcial: %s", sEntry.c_str());
    }
  }
  return bEmpty;
}

bool bRemoveDead(const std::string& sPath) { return Env()->RemoveUnheld(sPath, false); }
bool bRemoveOwn(const std::string& sPath) { return Env()->DeleteFile(sPath); }

// Puts right a partial folder of a dead call (held by the caller's lock on it) and empties it
// of what the library wrote there; true when it could then go. bUnreadable: it holds a record
// of this user that could not be read (it stays, with everything in it).
bool bSweepDeadFolder(const std::string& sFolder, const std::string& sHostFinal, bool& bUnreadable) {
  const std::string sName = NameOf(sHostFinal);
  const stPartialNames names = PartialNames(sName);
  if (!bIsOwnPartialFolder(sFolder)) {
    LibraryLogf("Download: pasta parcial que nao e deste usuario mantida: %s", sFolder.c_str());
    return false;
  }
  // A naming cut short: its record brings both destinations back to one whole set.
  std::vector<stNamingEntry> entries;
  const std::string sRecord = sFolder + "/" + sName + kNamingRecordSuffix;
  const eRecordRead eRead = ReadNamingRecord(sRecord, entries);
  switch (eRead) {
    case eRecordRead::kAbsent:
      // Kept earlier files without a whole record: no name had been given yet, so they go.
      for (const std::string& sFile : names.files) DropLoneKept(sFolder + "/" + sFile + kKeptSuffix);
      break;
    case eRecordRead::kWhole: {
      std::vector<stNamingEntry> ours;
      for (const stNamingEntry& e : entries) {
        if (bDownloadEntryIsOurs(e, sHostFinal)) {
          ours.push_back(e);
        } else {
          LibraryLogf("Download: registro de nomes %s cita arquivo que nao e do download; mantido: %s", sRecord.c_str(),
                      e.sHostFinal.c_str());
        }
      }
      if (!bRecoverNaming(ours)) {
        LibraryLogf("Download: pasta parcial mantida com arquivo anterior: %s", sFolder.c_str());
        return false;
      }
      break;
    }
    case eRecordRead::kUntrusted:
    case eRecordRead::kUnreadable:
      // This user's record, not read: what it keeps stays, and so does the folder.
      bUnreadable = true;
      LibraryLogf("Download: registro de nomes %s; a pasta parcial fica com o que guarda e nada e gravado em %s ate "
                  "que os arquivos sejam conferidos e ela removida: %s",
                  eRead == eRecordRead::kUnreadable ? "ilegivel" : "com segundo nome ou que outros podem ler ou gravar",
                  sHostFinal.c_str(), sRecord.c_str());
      return false;
    case eRecordRead::kHeld:
    case eRecordRead::kNotOwn:
      LibraryLogf("Download: registro de nomes que nao e deste usuario (ou em uso); pasta parcial mantida: %s",
                  sRecord.c_str());
      return false;
  }
  return bEmptyPartialFolder(sFolder, names, bRemoveDead) && Env()->DeleteFolder(sFolder);
}

// Sweeps the partial folders of dead calls beside sHostFinal; bUnreadable as bSweepDeadFolder.
int SweepDeadPartialFolders(const std::string& sHostFinal, bool& bUnreadable) {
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
    if (pLock && bSweepDeadFolder(sFolder, sHostFinal, bUnreadable)) ++iRemoved;
  }
  return iRemoved;
}

// After a call gave the names finals: the records of the dead calls' partial folders in
// sDestFolder (ownFolders, this call's, excepted) give up their claims on them. Every
// destination's folders, since one record lists both names of its pair.
void RetireDeadClaims(const std::string& sDestFolder, const std::vector<std::string>& ownFolders,
                      const std::vector<std::string>& finals) {
  CEnv* pEnv = Env();
  std::vector<stFolderEntry> entries;
  if (!pEnv->ListFolder(sDestFolder, entries)) return;
  for (const stFolderEntry& entry : entries) {
    const std::string sFolder = sDestFolder + "/" + entry.sName;
    const std::string sBase = entry.bIsFolder ? PartialFolderBase(entry.sName) : std::string();
    if (sBase.empty() || std::find(ownFolders.begin(), ownFolders.end(), sFolder) != ownFolders.end()) continue;
    // A live call's folder is locked.
    std::unique_ptr<CFileLock> pLock = pEnv->TryLockFolder(sFolder);
    if (pLock && bIsOwnPartialFolder(sFolder)) bRetireClaims(sFolder + "/" + sBase + kNamingRecordSuffix, finals);
  }
}

}  // namespace

void RetireDeadDownloadClaims(const std::string& sHostFinal) {
  RetireDeadClaims(FolderOf(sHostFinal), {}, {sHostFinal});
}

int RemoveDeadPartialFolders(const std::string& sHostFinal, bool& bUnreadable) {
  return SweepDeadPartialFolders(sHostFinal, bUnreadable);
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
  // killed single downloads of it, go first; a record of a cut naming that could not be read
  // stops the call (the sweep logged where).
  if (!bRemoveDeadDownloadPartials(sHostFinal)) {
    LibraryLogf("Download: arquivo parcial nao criado para %s", sFinal.c_str());
    return false;
  }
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
  // Looked at, never followed: only this user's regular file is kept; a link's target is never
  // read nor copied.
  stNameInfo info;
  if (!Env()->LookAtName(move.sTo, info)) return true;
  if (!info.bRegular || !info.bOwn) {
    LibraryLogf("Download: %s e um link, uma pasta ou arquivo de outro usuario; nada movido", move.sTo.c_str());
    return false;
  }
  move.earlier = FileKeyOf(info);
  if (!bKeepEarlierAt(move.sTo, move.earlier, move.sKept, move.kept)) {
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
        moves.push_back({splitFrom[i], splitTo[i], sKeptAt + NameOf(splitTo[i]) + kKeptSuffix, false, {}, {}});
      }
    } else {
      const std::string sTo = HostPath(output.sFinal);
      moves.push_back({output.sDownload, sTo, sKeptAt + NameOf(sTo) + kKeptSuffix, false, {}, {}});
    }
    for (size_t i = nFirstMove; i < moves.size(); ++i) moves[i].iOutput = static_cast<int>(iOutput);
  }
  std::vector<stNamingEntry> naming;
  for (stMove& move : moves) {
    stNamingEntry entry;
    stFileIdentity fresh;
    if (!bKeepEarlier(move) || !pEnv->GetIdentity(move.sFrom, fresh)) {
      m_iFailed = move.iOutput;
      Discard();
      return false;
    }
    entry.sHostFinal = move.sTo;
    entry.fresh = {fresh.qwDevice, fresh.qwInode, fresh.qwSize, fresh.llModifiedNs};
    if (move.bEarlier) {
      entry.sHostKept = move.sKept;
      entry.earlier = move.earlier;
      entry.kept = move.kept;
    }
    naming.push_back(std::move(entry));
  }
  // Each partial folder gets the whole record, so that the next download of either destination
  // brings both back; the record and the kept files are durable before the first move.
  const std::string sRecord = NamingRecordText(naming);
  for (size_t iOutput = 0; iOutput < m_outputs.size(); ++iOutput) {
    const stOutput& output = m_outputs[iOutput];
    if (output.sDownload.empty()) continue;
    // Written under a temporary name and named only whole: a record that cannot be read was
    // damaged from outside, never cut by a kill.
    const std::string sPath = output.sFolder + "/" + NameOf(HostPath(output.sFinal)) + kNamingRecordSuffix;
    std::unique_ptr<CRawFile> pRecord =
        pEnv->OpenFile(sPath + kTempSuffix, kOpenWrite | kOpenCreate | kOpenExclusive, kWorkingFilePerms);
    bool bWritten = pRecord && pRecord->Write(sRecord.data(), sRecord.size()) == static_cast<int64_t>(sRecord.size()) &&
                    pRecord->Sync();
    bWritten = pRecord && pRecord->Close() && bWritten;
    if (!bWritten || !pEnv->RenameFileNoReplace(sPath + kTempSuffix, sPath) || !pEnv->SyncFolder(output.sFolder)) {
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
  // A record a dead call left (a user's file held one of its names) no longer puts anything
  // back over these names.
  std::vector<std::string> finals;
  for (const stMove& move : moves) finals.push_back(move.sTo);
  std::vector<std::string> ownFolders, destFolders;
  for (const stOutput& output : m_outputs) {
    if (output.sDownload.empty()) continue;
    ownFolders.push_back(output.sFolder);
    const std::string sDestFolder = FolderOf(HostPath(output.sFinal));
    if (std::find(destFolders.begin(), destFolders.end(), sDestFolder) == destFolders.end()) destFolders.push_back(sDestFolder);
  }
  for (const std::string& sDestFolder : destFolders) RetireDeadClaims(sDestFolder, ownFolders, finals);
  Discard();
  return true;
}

void CPairedOutputs::RemoveFolder(stOutput& output) {
  if (!output.sFolder.empty()) {
    bEmptyPartialFolder(output.sFolder, PartialNames(NameOf(HostPath(output.sFinal))), bRemoveOwn);
    // Emptied under its lock, released last.
    Env()->DeleteFolder(output.sFolder);
  }
  output.pLock.reset();
  output.sFolder.clear();
  output.sDownload.clear();
}

void CPairedOutputs::Discard() {
  for (stOutput& output : m_outputs) RemoveFolder(output);
}

}  // namespace norvane
