#include "writers/writer_output.h"

#include <algorithm>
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

namespace {

// The second form: each file also by its size and time of last change.
constexpr char kRecordHead[] = "norvane naming 2";
constexpr size_t kKeyFields = 4;
constexpr char kRecordEnd[] = "end";
// Ends the line of an entry whose name a later naming gave.
constexpr char kRetiredMark[] = "retired";
// A set names a handful of outputs; anything longer is not a record of ours.
constexpr size_t kRecordMax = 256 * 1024;
constexpr size_t kCopyChunk = 1 << 16;
// ".<12 hex digits>" between a final name and the suffix of its sibling.
constexpr size_t kTagPart = 13;

std::string HexOf(std::string_view s) {
  static const char kDigits[] = "0123456789abcdef";
  std::string sHex;
  for (unsigned char c : s) {
    sHex.push_back(kDigits[c >> 4]);
    sHex.push_back(kDigits[c & 15]);
  }
  return sHex;
}

bool bFromHex(std::string_view sHex, std::string& sOut) {
  sOut.clear();
  if (sHex.size() % 2 != 0) return false;
  auto nibble = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
  for (size_t i = 0; i < sHex.size(); i += 2) {
    const int iHigh = nibble(sHex[i]), iLow = nibble(sHex[i + 1]);
    if (iHigh < 0 || iLow < 0) return false;
    sOut.push_back(static_cast<char>(iHigh * 16 + iLow));
  }
  return true;
}

// True when this user's regular file stands at sHost and is the file `key`.
bool bOwnFileIs(const std::string& sHost, const stFileKey& key) {
  stNameInfo info;
  return Env()->LookAtName(sHost, info) && info.bRegular && info.bOwn &&
         FileKeyOf(info) == key;
}

// Where the earlier file of an entry whose name a later naming gave stays.
void LogKeptAfterLaterNaming(const stNamingEntry& e) {
  LibraryLogf("Earlier file of an interrupted naming not put back: a later naming gave the name; the earlier file is "
              "kept at %s: %s",
              e.sHostKept.c_str(), e.sHostFinal.c_str());
}

// Makes the names of a folder's entries durable, each folder once.
void SyncFolders(const std::vector<std::string>& hostPaths) {
  std::vector<std::string> folders;
  for (const std::string& sHost : hostPaths) {
    const std::string sFolder = FolderOf(sHost);
    if (std::find(folders.begin(), folders.end(), sFolder) != folders.end()) continue;
    folders.push_back(sFolder);
    Env()->SyncFolder(sFolder);
  }
}

// The final name whose sibling record sName is ("<final>.<12 hex digits>.naming"); empty when
// sName is no record.
std::string_view RecordFinalName(std::string_view sName) {
  const size_t nSuffix = sizeof kNamingRecordSuffix - 1;
  if (sName.size() <= kTagPart + nSuffix || !sName.ends_with(kNamingRecordSuffix)) return {};
  const std::string_view sFinal = sName.substr(0, sName.size() - kTagPart - nSuffix);
  return bIsUniqueSiblingName(sName, sFinal, kNamingRecordSuffix) ? sFinal : std::string_view();
}

bool bContains(const std::vector<std::string>& names, std::string_view sName) {
  return std::find(names.begin(), names.end(), sName) != names.end();
}

// The final names (host) whose last sweep left a record it could not read, each with that
// record: no set that names one is named until a sweep finds the record gone.
CForkSafeMutex& BlockedMutex() {
  static CForkSafeMutex mutex(eAtFork::kHeldAcrossFork);
  return mutex;
}
std::vector<std::pair<std::string, std::string>>& BlockedNames() {
  static std::vector<std::pair<std::string, std::string>> blocked;
  return blocked;
}

void SetBlocked(const std::vector<std::string>& finals, const std::string& sRecord) {
  std::lock_guard<CForkSafeMutex> lock(BlockedMutex());
  auto& blocked = BlockedNames();
  for (const std::string& sFinal : finals) {
    if (sRecord.empty()) {
      std::erase_if(blocked, [&](const auto& item) { return item.first == sFinal; });
    } else {
      blocked.emplace_back(sFinal, sRecord);
    }
  }
}

std::string BlockingRecord(const std::string& sFinal) {
  std::lock_guard<CForkSafeMutex> lock(BlockedMutex());
  for (const auto& [sName, sRecord] : BlockedNames()) {
    if (sName == sFinal) return sRecord;
  }
  return {};
}

// A naming's record, or a kept copy, still being written by a live run (its temporary held).
bool bHeldTemporary(const std::string& sHost) {
  stNameInfo info;
  std::unique_ptr<CRawFile> pFile = Env()->OpenNoFollow(sHost, info);
  const bool bHeld = pFile && info.bOwn && !pFile->TryLock(sHost);
  if (pFile) pFile->Close();
  return bHeld;
}

// True when the record's entry acts only on names of the sweep (finals) in the record's own
// folder, and keeps its earlier file at a ".prev" sibling of its own final name.
bool bEntryIsOurs(const stNamingEntry& e, const std::string& sFolder, const std::vector<std::string>& finals) {
  if (FolderOf(e.sHostFinal) != sFolder || !bContains(finals, e.sHostFinal)) return false;
  if (e.sHostKept.empty()) return true;
  return FolderOf(e.sHostKept) == sFolder &&
         bIsUniqueSiblingName(LastPart(e.sHostKept), LastPart(e.sHostFinal), kOutputBackupSuffix);
}

// After a naming gave the final names of `given`: the records of other namings beside them
// (sOwnRecord excepted) give up their claims on these names.
void RetireOlderClaims(const std::vector<stNamingEntry>& given, const std::string& sOwnRecord) {
  std::vector<std::string> finals, folders;
  for (const stNamingEntry& e : given) {
    finals.push_back(e.sHostFinal);
    if (!bContains(folders, FolderOf(e.sHostFinal))) folders.push_back(FolderOf(e.sHostFinal));
  }
  for (const std::string& sFolder : folders) {
    std::vector<stFolderEntry> entries;
    if (!Env()->ListFolder(sFolder, entries)) continue;
    for (const stFolderEntry& entry : entries) {
      const std::string sRecord = sFolder + "/" + entry.sName;
      if (entry.bIsFolder || RecordFinalName(entry.sName).empty() || sRecord == sOwnRecord) continue;
      bRetireClaims(sRecord, finals);
    }
  }
}

// Sweeps the folder sFolder for the final names finals (those of the sweep that lie in it);
// sUnreadable gets a record of theirs that could not be read.
int SweepOutputFolder(const std::string& sFolder, const std::vector<std::string>& finals, std::string& sUnreadable) {
  CEnv* pEnv = Env();
  std::vector<stFolderEntry> entries;
  if (!pEnv->ListFolder(sFolder, entries)) return 0;
  // First the namings cut short: their whole sets go back before any kept file is looked at
  // alone. A naming still alive (its record held) keeps its files; so does every naming while
  // anything of this user stands at a record's name that was not read whole (what it keeps is
  // unknown).
  bool bLiveNaming = false, bUnreadable = false;
  std::vector<std::string> listed;  // kept files a whole record lists: never lone
  for (const stFolderEntry& entry : entries) {
    if (entry.bIsFolder) continue;
    const std::string sEntry = sFolder + "/" + entry.sName;
    for (const std::string& sFinal : finals) {
      if (bIsUniqueSiblingName(entry.sName, LastPart(sFinal), kNamingRecordTempSuffix) && bHeldTemporary(sEntry)) {
        bLiveNaming = true;
      }
    }
    const std::string_view sRecordOf = RecordFinalName(entry.sName);
    if (sRecordOf.empty()) continue;
    const bool bOfSweep = bContains(finals, sFolder + "/" + std::string(sRecordOf));
    std::vector<stNamingEntry> named;
    const eRecordRead eRead = ReadNamingRecord(sEntry, named);
    if (eRead == eRecordRead::kHeld) bLiveNaming = true;
    if (eRead == eRecordRead::kUnreadable) {
      bUnreadable = true;
      if (bOfSweep) {
        LibraryLogf("Naming record could not be read; its files are left as they are and nothing of the prefix "
                    "is named until the outputs beside it are checked and it is removed: %s",
                    sEntry.c_str());
        sUnreadable = sEntry;
      }
    }
    // This user's record that is not read (a second name, a mode that lets others in, a link
    // standing for a record moved aside) is still this user's: what it keeps stays.
    bool bOwnUnread = eRead == eRecordRead::kUntrusted;
    if (eRead == eRecordRead::kNotOwn) {
      stNameInfo info;
      bOwnUnread = pEnv->LookAtName(sEntry, info) && info.bOwn;
      if (!bOwnUnread && bOfSweep) LibraryLogf("Naming record not this user's own file; left: %s", sEntry.c_str());
    }
    if (bOwnUnread) {
      bUnreadable = true;
      if (bOfSweep) {
        LibraryLogf("Naming record of this user not read (a link, a second name, or others may read or write it); "
                    "its files are left as they are and nothing of the prefix is named until the outputs beside it "
                    "are checked and it is removed: %s",
                    sEntry.c_str());
        sUnreadable = sEntry;
      }
    }
    if (eRead != eRecordRead::kWhole) continue;
    for (const stNamingEntry& e : named) {
      if (!e.sHostKept.empty()) listed.push_back(e.sHostKept);
    }
    // A record of another prefix's naming is that prefix's sweep's to put right.
    if (!bOfSweep) continue;
    bool bOurs = true;
    for (const stNamingEntry& e : named) {
      if (bEntryIsOurs(e, sFolder, finals)) continue;
      bOurs = false;
      LibraryLogf("Naming record lists a name that is not the prefix's own; the record is left: %s: %s",
                  sEntry.c_str(), e.sHostFinal.c_str());
    }
    if (bOurs && bRecoverNaming(named) && pEnv->DeleteFile(sEntry)) {
      LibraryLogf("Leftover of an interrupted run removed: %s", sEntry.c_str());
    }
  }
  int iRemoved = 0;
  // A killed mfd_files run's working folder: a live one is held locked by its run.
  if (const int iFolders = RemoveDeadLeftovers(sFolder, kToolRunFolderPrefix, "", true); iFolders > 0) {
    LibraryLogf("Working folders of interrupted mfd_files runs removed: %d in %s", iFolders, sFolder.c_str());
  }
  for (const stFolderEntry& entry : entries) {
    if (entry.bIsFolder) continue;
    const std::string sEntry = sFolder + "/" + entry.sName;
    for (const std::string& sFinal : finals) {
      const std::string_view sFinalName = LastPart(sFinal);
      if (bIsUniqueSiblingName(entry.sName, sFinalName, kOutputBackupSuffix)) {
        if (!bLiveNaming && !bUnreadable && !bContains(listed, sEntry)) DropLoneKept(sEntry);
        break;
      }
      bool bTemporary = false;
      for (const char* szSuffix : kOutputSiblingSuffixes) {
        bTemporary = bTemporary || (std::string_view(szSuffix) != kOutputBackupSuffix &&
                                    bIsUniqueSiblingName(entry.sName, sFinalName, szSuffix));
      }
      if (!bTemporary) continue;
      // A temporary still locked belongs to a live run (of another root, say): it stays.
      if (pEnv->RemoveUnheld(sEntry, false)) {
        ++iRemoved;
        LibraryLogf("Leftover of an interrupted run removed: %s", sEntry.c_str());
      }
      break;
    }
  }
  return iRemoved;
}

}  // namespace

stFileKey FileKeyOf(const stNameInfo& info) {
  return {info.qwDevice, info.qwInode, info.qwSize, info.llModifiedNs};
}

bool bFileKeyOf(const std::string& sHost, stFileKey& key) {
  stNameInfo info;
  if (!Env()->LookAtName(sHost, info) || !info.bRegular) return false;
  key = FileKeyOf(info);
  return true;
}

std::string RandomSiblingTag() {
  unsigned char ab[6];
  if (!Env()->RandomBytes(ab, sizeof ab)) return {};
  char szTag[16];
  std::snprintf(szTag, sizeof szTag, "%02x%02x%02x%02x%02x%02x", ab[0], ab[1], ab[2], ab[3], ab[4], ab[5]);
  return szTag;
}

bool bKeepEarlierAt(const std::string& sHostFrom, const stFileKey& earlier, const std::string& sHostTo,
                    stFileKey& kept) {
  CEnv* pEnv = Env();
  // A second name costs nothing and leaves the earlier file where it is; it counts only when it
  // is the file that was checked (the name may have changed hands since).
  if (pEnv->LinkFile(sHostFrom, sHostTo)) {
    if (bOwnFileIs(sHostTo, earlier)) {
      kept = earlier;
      return true;
    }
    pEnv->DeleteFile(sHostTo);
    return false;
  }
  stNameInfo info;
  std::unique_ptr<CRawFile> pIn = pEnv->OpenNoFollow(sHostFrom, info);
  if (!pIn || !info.bOwn || !(FileKeyOf(info) == earlier)) return false;
  const std::string sTemp = sHostTo + ".tmp";
  std::unique_ptr<CRawFile> pOut =
      pEnv->OpenFile(sTemp, kOpenWrite | kOpenCreate | kOpenExclusive, info.uMode & 0777);
  if (!pOut) return false;
  // Held while it is written: a sweep never takes a live copy for a dead run's.
  pOut->TryLock(sTemp);
  auto pBuffer = std::make_unique<char[]>(kCopyChunk);
  bool bOk = true;
  for (;;) {
    const int64_t n = pIn->Read(pBuffer.get(), kCopyChunk);
    if (n == 0) break;
    if (n < 0 || pOut->Write(pBuffer.get(), static_cast<size_t>(n)) != n) {
      bOk = false;
      break;
    }
  }
  bOk = bOk && pOut->Sync();
  stNameInfo copied;
  bOk = bOk && pEnv->LookAtName(sTemp, copied);
  bOk = pOut->Close() && bOk;
  // Named only whole and synced: a kill before leaves a temporary, never a cut ".prev".
  bOk = bOk && pEnv->RenameFileNoReplace(sTemp, sHostTo);
  if (!bOk) {
    pEnv->DeleteFile(sTemp);
    return false;
  }
  kept = FileKeyOf(copied);
  return true;
}

std::string NamingRecordText(const std::vector<stNamingEntry>& entries) {
  std::string sText = std::string(kRecordHead) + "\r\n";
  for (const stNamingEntry& e : entries) {
    sText += HexOf(e.sHostFinal) + " " + (e.sHostKept.empty() ? "-" : HexOf(e.sHostKept));
    for (const stFileKey* pKey : {&e.earlier, &e.kept, &e.fresh}) {
      for (uint64_t qw : {pKey->qwDevice, pKey->qwInode, pKey->qwSize, static_cast<uint64_t>(pKey->llModifiedNs)}) {
        sText += " " + std::to_string(qw);
      }
    }
    if (e.bRetired) sText += std::string(" ") + kRetiredMark;
    sText += "\r\n";
  }
  return sText + kRecordEnd + "\r\n";
}

bool bParseNamingRecord(std::string_view sText, std::vector<stNamingEntry>& entries) {
  entries.clear();
  std::vector<std::string_view> lines;
  while (!sText.empty()) {
    const size_t n = sText.find("\r\n");
    if (n == std::string_view::npos) return false;
    lines.push_back(sText.substr(0, n));
    sText.remove_prefix(n + 2);
  }
  if (lines.size() < 2 || lines.front() != kRecordHead || lines.back() != kRecordEnd) return false;
  constexpr size_t kNumbers = 3 * kKeyFields;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    std::vector<std::string_view> fields;
    std::string_view sLine = lines[i];
    while (!sLine.empty()) {
      const size_t n = sLine.find(' ');
      fields.push_back(sLine.substr(0, n));
      sLine.remove_prefix(n == std::string_view::npos ? sLine.size() : n + 1);
    }
    stNamingEntry e;
    if (fields.size() == 3 + kNumbers && fields.back() == kRetiredMark) {
      e.bRetired = true;
      fields.pop_back();
    }
    if (fields.size() != 2 + kNumbers) return false;
    if (!bFromHex(fields[0], e.sHostFinal) || e.sHostFinal.empty()) return false;
    if (fields[1] != "-" && (!bFromHex(fields[1], e.sHostKept) || e.sHostKept.empty())) return false;
    uint64_t aqw[kNumbers];
    for (size_t k = 0; k < kNumbers; ++k) {
      const std::string_view sNumber = fields[2 + k];
      if (sNumber.empty() || sNumber.size() > 20) return false;
      aqw[k] = 0;
      for (char c : sNumber) {
        const uint64_t qwDigit = static_cast<uint64_t>(c - '0');
        if (c < '0' || c > '9' || aqw[k] > (UINT64_MAX - qwDigit) / 10) return false;
        aqw[k] = aqw[k] * 10 + qwDigit;
      }
    }
    stFileKey* apKeys[] = {&e.earlier, &e.kept, &e.fresh};
    for (size_t k = 0; k < 3; ++k) {
      const uint64_t* p = aqw + k * kKeyFields;
      *apKeys[k] = {p[0], p[1], p[2], static_cast<int64_t>(p[3])};
    }
    entries.push_back(std::move(e));
  }
  return !entries.empty();
}

eRecordRead ReadNamingRecord(const std::string& sHost, std::vector<stNamingEntry>& entries) {
  entries.clear();
  stNameInfo info;
  std::unique_ptr<CRawFile> pFile = Env()->OpenNoFollow(sHost, info);
  if (!pFile) return info.qwInode == 0 ? eRecordRead::kAbsent : eRecordRead::kNotOwn;
  // Checked on the object opened: another user's file, or a file swapped in after a look at
  // the name, is never read. This user's file with a second name, or that others may read or
  // write (a record is made owner-only), is not read either, but it is this user's: what it
  // may keep stays. A file system that shows every file with the mount's mode is judged
  // without it.
  if (!info.bOwn) return eRecordRead::kNotOwn;
  if (info.qwLinks != 1 || ((info.uMode & 0077) != 0 && Env()->KeepsModesAndLinks(FolderOf(sHost)))) {
    return eRecordRead::kUntrusted;
  }
  if (!pFile->TryLock(sHost)) return eRecordRead::kHeld;
  std::string sText;
  char ab[4096];
  int64_t n = 0;
  while ((n = pFile->Read(ab, sizeof ab)) > 0 && sText.size() <= kRecordMax) sText.append(ab, static_cast<size_t>(n));
  pFile->Close();
  if (n != 0 || sText.size() > kRecordMax || !bParseNamingRecord(sText, entries)) return eRecordRead::kUnreadable;
  return eRecordRead::kWhole;
}

bool bRecoverNaming(const std::vector<stNamingEntry>& entries) {
  CEnv* pEnv = Env();
  // Every name given: the naming had ended; only its kept files are left to go.
  bool bAllNamed = true;
  for (const stNamingEntry& e : entries) {
    stFileKey key;
    bAllNamed = bAllNamed && (e.bRetired || (bFileKeyOf(e.sHostFinal, key) && key == e.fresh));
  }
  bool bOk = true;
  std::vector<std::string> touched;
  for (const stNamingEntry& e : entries) {
    stNameInfo info;
    const bool bFinal = pEnv->LookAtName(e.sHostFinal, info);
    const stFileKey final = FileKeyOf(info);
    const bool bFresh = bFinal && info.bRegular && final == e.fresh;
    const bool bKept = !e.sHostKept.empty() && bOwnFileIs(e.sHostKept, e.kept);
    if (e.bRetired) {
      // A later naming gave the name: the earlier file is the user's to take from where it is.
      if (bKept) {
        LogKeptAfterLaterNaming(e);
        bOk = false;
      }
      continue;
    }
    if (e.sHostKept.empty()) {
      if (bAllNamed || !bFresh) continue;
      // A name that had no file before the cut naming: the new file goes.
      if (pEnv->DeleteFile(e.sHostFinal)) {
        LibraryLogf("File of an interrupted naming removed: %s", e.sHostFinal.c_str());
        touched.push_back(e.sHostFinal);
      } else {
        bOk = false;
      }
      continue;
    }
    if (bAllNamed || (bFinal && info.bRegular && final == e.earlier)) {
      if (!bKept) continue;
      if (pEnv->DeleteFile(e.sHostKept)) {
        LibraryLogf("Leftover of an interrupted run removed: %s", e.sHostKept.c_str());
      } else {
        bOk = false;
      }
      continue;
    }
    if (bKept && bFinal && !bFresh) {
      // Something else took the name since the kill (the user's own file, say): it stays.
      LibraryLogf("Earlier file not put back: the name holds a file the naming did not give; the earlier "
                  "file is kept at %s: %s",
                  e.sHostKept.c_str(), e.sHostFinal.c_str());
      bOk = false;
      continue;
    }
    if (bKept) {
      if (pEnv->RenameFile(e.sHostKept, e.sHostFinal)) {
        LibraryLogf("Earlier file put back after an interrupted naming: %s", e.sHostFinal.c_str());
        touched.push_back(e.sHostFinal);
      } else {
        LibraryLogf("Earlier file could not be put back; it is kept at %s: %s", e.sHostKept.c_str(),
                    e.sHostFinal.c_str());
        bOk = false;
      }
      continue;
    }
    // Put back already by an earlier attempt, or lost to something outside the library.
    if (!(bFinal && final == e.kept)) {
      LibraryLogf("Earlier file of an interrupted naming not found: %s", e.sHostFinal.c_str());
    }
  }
  SyncFolders(touched);
  return bOk;
}

bool bRetireClaims(const std::string& sRecord, const std::vector<std::string>& finals) {
  CEnv* pEnv = Env();
  std::vector<stNamingEntry> claims;
  if (ReadNamingRecord(sRecord, claims) != eRecordRead::kWhole) return true;
  std::vector<size_t> retired;
  for (size_t i = 0; i < claims.size(); ++i) {
    if (claims[i].bRetired || !bContains(finals, claims[i].sHostFinal)) continue;
    claims[i].bRetired = true;
    retired.push_back(i);
  }
  if (retired.empty()) return true;
  // Named only whole and synced, over the record itself: a kill leaves the record as it was or
  // as it is now, and a dead temporary the sweep removes.
  const std::string sTemp = sRecord + ".tmp";
  const std::string sText = NamingRecordText(claims);
  std::unique_ptr<CRawFile> pTemp =
      pEnv->OpenFile(sTemp, kOpenWrite | kOpenCreate | kOpenExclusive, kWorkingFilePerms);
  bool bOk = pTemp != nullptr;
  if (pTemp) {
    pTemp->TryLock(sTemp);
    bOk = pTemp->Write(sText.data(), sText.size()) == static_cast<int64_t>(sText.size()) && pTemp->Sync();
    bOk = bOk && pEnv->RenameFile(sTemp, sRecord);
    if (!bOk) pEnv->DeleteFile(sTemp);
    pTemp->Close();
  }
  if (!bOk) {
    LibraryLogf("Naming record of an interrupted run could not be told of a later naming; it still claims its "
                "names: %s",
                sRecord.c_str());
    return false;
  }
  pEnv->SyncFolder(FolderOf(sRecord));
  for (size_t i : retired) {
    const stNamingEntry& e = claims[i];
    if (!e.sHostKept.empty() && bOwnFileIs(e.sHostKept, e.kept)) LogKeptAfterLaterNaming(e);
  }
  return true;
}

void DropLoneKept(const std::string& sHostKept) {
  stNameInfo info;
  if (!Env()->LookAtName(sHostKept, info)) return;
  if (!info.bRegular || !info.bOwn) {
    LibraryLogf("Earlier file kept aside left: not this user's own file: %s", sHostKept.c_str());
    return;
  }
  if (Env()->DeleteFile(sHostKept)) {
    LibraryLogf("Earlier file kept by a naming that had not begun removed: %s", sHostKept.c_str());
  }
}

int RemoveOutputLeftovers(const std::vector<std::string>& paths) {
  std::vector<std::string> finals, folders;
  for (const std::string& sPath : paths) {
    const std::string sHost = HostPath(sPath);
    if (LastPart(sHost).empty() || bContains(finals, sHost)) continue;
    finals.push_back(sHost);
    if (!bContains(folders, FolderOf(sHost))) folders.push_back(FolderOf(sHost));
  }
  SetBlocked(finals, {});
  int iRemoved = 0;
  std::string sUnreadable;
  for (const std::string& sFolder : folders) {
    std::vector<std::string> inFolder;
    for (const std::string& sFinal : finals) {
      if (FolderOf(sFinal) == sFolder) inFolder.push_back(sFinal);
    }
    iRemoved += SweepOutputFolder(sFolder, inFolder, sUnreadable);
  }
  if (!sUnreadable.empty()) SetBlocked(finals, sUnreadable);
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
  if (m_entries.empty()) return true;
  std::vector<stNamingEntry> naming(m_entries.size());
  std::vector<bool> hasEarlier(m_entries.size(), false);
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const stEntry& entry = m_entries[i];
    stFileIdentity identity;
    if (!pEnv->GetIdentity(entry.sHostTemp, identity) || identity.qwInode != entry.qwInode) {
      status.Fail("Temporary file vanished or replaced:", entry.sPath);
      Discard();
      return false;
    }
    naming[i].sHostFinal = entry.sHostFinal;
    naming[i].fresh = {identity.qwDevice, identity.qwInode, identity.qwSize, identity.llModifiedNs};
    // A cut naming whose record could not be read may involve this name: nothing is named over it.
    if (const std::string sRecord = BlockingRecord(entry.sHostFinal); !sRecord.empty()) {
      status.Fail("Naming record of an interrupted run could not be read; nothing named until the outputs beside "
                  "it are checked and it is removed:",
                  sRecord);
      Discard();
      return false;
    }
    // What the name holds is looked at, never followed: only this user's regular file is kept
    // aside; a link's target is never read nor copied into the folder.
    // (A folder at the name keeps nothing: its rename fails below.)
    stNameInfo info;
    if (!pEnv->LookAtName(entry.sHostFinal, info) || info.bFolder) continue;
    if (!info.bRegular || !info.bOwn) {
      status.Fail("Output name holds a link or a file that is not this user's own; nothing named:", entry.sPath);
      Discard();
      return false;
    }
    naming[i].earlier = FileKeyOf(info);
    hasEarlier[i] = true;
  }
  // The record is written under a temporary name (held locked) before anything is kept aside,
  // so that a sweep never takes a kept file of a live naming for a lone one; it takes its name
  // only once whole.
  std::string sRecordTemp;
  std::unique_ptr<CRawFile> pRecord = OpenUniqueRawSibling(m_entries[0].sHostFinal, kNamingRecordTempSuffix,
                                                           kWorkingFilePerms, sRecordTemp);
  std::string sRecord;  // the record's name once whole
  auto dropRecord = [&]() {
    if (!pRecord) return;
    pEnv->DeleteFile(sRecord.empty() ? sRecordTemp : sRecord);
    pRecord->Close();
    pRecord.reset();
  };
  // Kept files that are no longer needed: the earlier file is under its name, or the new set is.
  auto dropKept = [&](size_t nFrom) {
    for (size_t j = nFrom; j < naming.size(); ++j) {
      if (!naming[j].sHostKept.empty()) pEnv->DeleteFile(naming[j].sHostKept);
      naming[j].sHostKept.clear();
    }
  };
  if (!pRecord) {
    status.Fail("Naming record not created; nothing named:", m_entries[0].sPath);
    Discard();
    return false;
  }
  // Each earlier file gets a second name (or, where the file system gives none, a copy) first,
  // so that a failed rename, or the next run after a kill, can put it back.
  for (size_t i = 0; i < m_entries.size(); ++i) {
    stNamingEntry& e = naming[i];
    if (!hasEarlier[i]) continue;
    for (int iTry = 0; iTry < 4 && e.sHostKept.empty(); ++iTry) {
      const std::string sTag = RandomSiblingTag();
      if (sTag.empty()) break;
      const std::string sName = e.sHostFinal + "." + sTag + kOutputBackupSuffix;
      if (bKeepEarlierAt(e.sHostFinal, e.earlier, sName, e.kept)) e.sHostKept = sName;
    }
    if (e.sHostKept.empty()) {
      status.Fail("Earlier file could not be kept aside; nothing named:", m_entries[i].sPath);
      dropKept(0);
      dropRecord();
      Discard();
      return false;
    }
  }
  const std::string sText = NamingRecordText(naming);
  std::vector<std::string> names;
  for (const stNamingEntry& e : naming) names.push_back(e.sHostFinal);
  const std::string sNamed = sRecordTemp.substr(0, sRecordTemp.size() - (sizeof kNamingRecordTempSuffix - 1)) +
                             kNamingRecordSuffix;
  if (pRecord->Write(sText.data(), sText.size()) != static_cast<int64_t>(sText.size()) || !pRecord->Sync() ||
      !pEnv->RenameFileNoReplace(sRecordTemp, sNamed)) {
    status.Fail("Naming record not written; nothing named:", m_entries[0].sPath);
    dropKept(0);
    dropRecord();
    Discard();
    return false;
  }
  sRecord = sNamed;
  // The record and the kept names are durable before the first final name changes.
  SyncFolders(names);
  for (size_t i = 0; i < m_entries.size(); ++i) {
    stEntry& entry = m_entries[i];
    bool bClosed = !entry.pHeld || entry.pHeld->Close();
    entry.pHeld.reset();
    if (bClosed && pEnv->RenameFile(entry.sHostTemp, entry.sHostFinal)) continue;
    status.Fail(bClosed ? "Rename failed:" : "Close failed:", entry.sPath);
    // Back as it was: an earlier file under its name again, a name that had none freed.
    bool bAllBack = true;
    for (size_t j = 0; j < i; ++j) {
      stNamingEntry& e = naming[j];
      if (!e.sHostKept.empty()) {
        if (pEnv->RenameFile(e.sHostKept, e.sHostFinal)) {
          e.sHostKept.clear();
        } else {
          // The only copy of the earlier file stays where it is, with the record that the
          // next run of the prefix puts it back by.
          bAllBack = false;
          status.Fail("Earlier file could not be put back; it is kept at " + e.sHostKept + ":",
                      m_entries[j].sPath);
        }
        continue;
      }
      stFileKey key;
      if (bFileKeyOf(e.sHostFinal, key) && key == e.fresh && !pEnv->DeleteFile(e.sHostFinal)) bAllBack = false;
    }
    dropKept(i);
    SyncFolders(names);
    if (bAllBack) {
      dropRecord();
    } else {
      pRecord->Close();
    }
    m_entries.erase(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(i));
    Discard();
    return false;
  }
  // The new names are durable once their folders are; a failure here leaves complete files.
  std::vector<std::string> folders;
  for (const stEntry& entry : m_entries) {
    const std::string sFolder = FolderOf(entry.sHostFinal);
    if (std::find(folders.begin(), folders.end(), sFolder) != folders.end()) continue;
    folders.push_back(sFolder);
    if (!pEnv->SyncFolder(sFolder)) status.Fail("Folder sync failed:", entry.sPath);
  }
  // Every name holds its new file: a kill from here on leaves a set the record shows as named.
  // A record an earlier naming left (a user's file held one of its names) no longer puts
  // anything back over these names.
  RetireOlderClaims(naming, sRecord);
  // The kept files go first and the record last, so none is ever found without it.
  dropKept(0);
  SyncFolders(names);
  dropRecord();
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
  // As a set is named: over nothing, or over this user's own regular file only.
  if (stNameInfo info; Env()->LookAtName(HostPath(m_sPath), info) && !info.bFolder &&
                       (!info.bRegular || !info.bOwn)) {
    m_status.Fail("Output name holds a link or a file that is not this user's own; nothing named:",
                  m_sPath);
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
