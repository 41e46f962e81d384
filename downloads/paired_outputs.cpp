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
constexpr unsigned kPartialFolderMode = 0700;
constexpr int kFolderTries = 16;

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

}  // namespace

void RetireDeadDownloadClaims(const std::string&) {}

int RemoveDeadPartialFolders(const std::string&, bool&) { return 0; }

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

bool CPairedOutputs::bCommit() {
  CEnv* pEnv = Env();
  m_iFailed = -1;
  std::vector<stMove> moves;
  for (size_t iOutput = 0; iOutput < m_outputs.size(); ++iOutput) {
    const stOutput& output = m_outputs[iOutput];
    if (output.sDownload.empty()) continue;
    const std::vector<std::string> splitFrom = SplitNames(output.sDownload);
    const std::vector<std::string> splitTo = SplitNames(HostPath(output.sFinal));
    if (!splitFrom.empty() && pEnv->Exists(splitFrom[0])) {
      for (int i = 0; i < kSplitFiles; ++i) moves.push_back({splitFrom[i], splitTo[i], static_cast<int>(iOutput)});
    } else {
      moves.push_back({output.sDownload, HostPath(output.sFinal), static_cast<int>(iOutput)});
    }
  }
  for (const stMove& move : moves) {
    stNameInfo info;
    if (pEnv->LookAtName(move.sTo, info) && !(info.bRegular && info.bOwn)) {
      LibraryLogf("Download: %s e um link, uma pasta ou arquivo de outro usuario; nada movido", move.sTo.c_str());
      m_iFailed = move.iOutput;
      Discard();
      return false;
    }
  }
  for (const stMove& move : moves) {
    if (pEnv->RenameFile(move.sFrom, move.sTo)) continue;
    LibraryLogf("Download: arquivo %s nao colocado no lugar", move.sTo.c_str());
    m_iFailed = move.iOutput;
    Discard();
    return false;
  }
  for (const stMove& move : moves) pEnv->SyncFolder(FolderOf(move.sTo));
  Discard();
  return true;
}

void CPairedOutputs::RemoveFolder(stOutput& output) {
  if (!output.sFolder.empty()) {
    std::vector<stFolderEntry> inside;
    if (Env()->ListFolder(output.sFolder, inside)) {
      for (const stFolderEntry& entry : inside) Env()->DeleteFile(output.sFolder + "/" + entry.sName);
    }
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
