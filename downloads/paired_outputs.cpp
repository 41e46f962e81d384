#include "downloads/paired_outputs.h"

#include <memory>

#include "downloads/dump_file.h"
#include "frame/library_log.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "writers/writer_output.h"

namespace norvane {

namespace {

constexpr size_t kSplitSuffixChars = 4;
constexpr int kSplitFiles = 3;
constexpr char kKeptSuffix[] = ".earlier";
constexpr size_t kCopyChunk = 1 << 16;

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

// A whole copy of sFrom at the new name sTo, with sFrom's mode; false (nothing left at sTo)
// when any byte could not be copied.
bool bCopyFile(const std::string& sFrom, const std::string& sTo) {
  CEnv* pEnv = Env();
  unsigned uMode = 0600;
  pEnv->GetPermissions(sFrom, uMode);
  CFileStream in, out;
  if (!in.OpenHost(sFrom, "rb")) return false;
  if (!out.OpenHost(sTo, "wbx", uMode & 0777)) return false;
  auto pBuffer = std::make_unique<char[]>(kCopyChunk);
  bool bOk = true;
  for (;;) {
    const size_t n = in.Read(pBuffer.get(), kCopyChunk);
    if (n == 0) break;
    if (!out.Write(pBuffer.get(), n)) {
      bOk = false;
      break;
    }
  }
  bOk = !in.ReadFailed() && out.Close() && bOk;
  if (!bOk) pEnv->DeleteFile(sTo);
  return bOk;
}

}  // namespace

bool CPairedOutputs::bReserve(int i, const std::string& sFinal, std::string& sPartial) {
  stOutput& output = m_outputs[static_cast<size_t>(i)];
  output.partial.Remove();
  output.sFinal = sFinal;
  output.sDownload.clear();
  const std::string sHostFinal = HostPath(sFinal);
  const std::string sName = NameOf(sHostFinal);
  std::string sFolder = FolderOf(sHostFinal);
  if (!sFolder.ends_with('/')) sFolder.push_back('/');
  // Making the folder removes the partial folders that killed calls left for this destination;
  // the partial files of killed single downloads of it go too.
  RemoveDeadDownloadPartials(sHostFinal);
  if (sName.empty() ||
      !output.partial.bCreate(sFolder, (sName + ".").c_str(), false, kOutputTempSuffix)) {
    LibraryLogf("Download: arquivo parcial nao criado para %s", sFinal.c_str());
    return false;
  }
  output.sDownload = output.partial.HostFolder() + "/" + sName;
  sPartial = output.sDownload;
  return true;
}

bool CPairedOutputs::bKeepEarlier(stMove& move) {
  CEnv* pEnv = Env();
  move.bEarlier = false;
  if (!pEnv->Exists(move.sTo)) return true;
  // A second name costs nothing and leaves the earlier file where it is; a file system without
  // hard links gets a copy.
  if (!pEnv->LinkFile(move.sTo, move.sKept) && !bCopyFile(move.sTo, move.sKept)) {
    LibraryLogf("Download: arquivo anterior %s nao guardado", move.sTo.c_str());
    return false;
  }
  move.bEarlier = true;
  return true;
}

void CPairedOutputs::PutEarlierBack(const std::vector<stMove>& moves, size_t nDone) {
  CEnv* pEnv = Env();
  for (size_t j = 0; j < nDone; ++j) {
    const stMove& move = moves[j];
    const bool bBack = move.bEarlier ? pEnv->RenameFile(move.sKept, move.sTo) : pEnv->DeleteFile(move.sTo);
    if (!bBack) LibraryLogf("Download: arquivo %s nao restaurado", move.sTo.c_str());
  }
}

bool CPairedOutputs::bCommit() {
  std::vector<stMove> moves;
  for (const stOutput& output : m_outputs) {
    if (output.sDownload.empty()) continue;
    const std::string sKeptAt = output.partial.HostFolder() + "/";
    const std::vector<std::string> splitFrom = SplitNames(output.sDownload);
    const std::vector<std::string> splitTo = SplitNames(HostPath(output.sFinal));
    if (!splitFrom.empty() && Env()->Exists(splitFrom[0])) {
      for (int i = 0; i < kSplitFiles; ++i) {
        moves.push_back({splitFrom[i], splitTo[i], sKeptAt + NameOf(splitTo[i]) + kKeptSuffix});
      }
    } else {
      const std::string sTo = HostPath(output.sFinal);
      moves.push_back({output.sDownload, sTo, sKeptAt + NameOf(sTo) + kKeptSuffix});
    }
  }
  for (stMove& move : moves) {
    if (!bKeepEarlier(move)) {
      Discard();
      return false;
    }
  }
  for (size_t i = 0; i < moves.size(); ++i) {
    // Each partial folder stands beside its destination: one rename, on one file system.
    if (Env()->RenameFile(moves[i].sFrom, moves[i].sTo)) continue;
    LibraryLogf("Download: arquivo %s nao colocado no lugar", moves[i].sTo.c_str());
    PutEarlierBack(moves, i);
    Discard();
    return false;
  }
  Discard();
  return true;
}

void CPairedOutputs::Discard() {
  for (stOutput& output : m_outputs) {
    output.partial.Remove();
    output.sDownload.clear();
  }
}

}  // namespace norvane
