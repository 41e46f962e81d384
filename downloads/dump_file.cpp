#include "downloads/dump_file.h"

#include <memory>

#include "downloads/paired_outputs.h"
#include "frame/library_log.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "platform/run_folder.h"
#include "writers/writer_output.h"

namespace norvane {

bool CDumpFile::Create(std::string_view sPath) {
  Abandon();
  m_sHostFinal = HostPath(sPath);
  m_bFailed = false;
  // A dump that is a run's working file is its owner's alone; any other is an output.
  const unsigned uPerms = bInWorkingRunFolder(m_sHostFinal) ? kWorkingFilePerms : kOutputPerms;
  if (!bRemoveDeadDownloadPartials(m_sHostFinal) ||
      !bOpenUniqueSibling(m_stream, m_sHostFinal, kOutputTempSuffix, "wb", uPerms, m_sHostTemp)) {
    LibraryLogf("Arquivo de dump nao criado: %s", m_sHostFinal.c_str());
    m_sHostTemp.clear();
    return false;
  }
  return true;
}

bool CDumpFile::Write(const void* pData, size_t nSize) {
  if (m_bFailed || !m_stream.IsOpen()) return false;
  if (nSize == 0) return true;
  if (!m_stream.Write(pData, nSize)) {
    LibraryLogf("Falha de escrita no arquivo de dump: %s", m_sHostFinal.c_str());
    m_bFailed = true;
  }
  return !m_bFailed;
}

bool CDumpFile::Commit() {
  if (!m_stream.IsOpen()) return false;
  bool bOk = !m_bFailed && m_stream.Flush() && m_stream.Sync();
  // Renamed while still open: its lock keeps a sweep of dead partial files off it until the
  // bytes have their name.
  if (bOk && !Env()->RenameFile(m_sHostTemp, m_sHostFinal)) bOk = false;
  m_stream.Close();
  if (!bOk) {
    LibraryLogf("Arquivo de dump incompleto, descartado: %s", m_sHostFinal.c_str());
    Env()->DeleteFile(m_sHostTemp);
    m_sHostTemp.clear();
    return false;
  }
  Env()->SyncFolder(FolderOf(m_sHostFinal));
  m_sHostTemp.clear();
  RetireDeadDownloadClaims(m_sHostFinal);
  return true;
}

void CDumpFile::Abandon() {
  if (m_sHostTemp.empty()) return;
  m_stream.Close();
  Env()->DeleteFile(m_sHostTemp);
  m_sHostTemp.clear();
}

}  // namespace norvane

namespace norvane {

bool bRemoveDeadDownloadPartials(const std::string& sHostFinal) {
  const size_t nSlash = sHostFinal.find_last_of('/');
  if (nSlash == std::string::npos || nSlash + 1 == sHostFinal.size()) return true;
  const int iFiles = RemoveDeadSiblings(sHostFinal, kOutputTempSuffix);
  bool bUnreadable = false;
  const int iFolders = RemoveDeadPartialFolders(sHostFinal, bUnreadable);
  if (iFiles + iFolders > 0) {
    LibraryLogf("Download: %d arquivo(s) parcial(is) de execucoes interrompidas removido(s) para %s",
                iFiles + iFolders, sHostFinal.c_str());
  }
  return !bUnreadable;
}

bool bMoveFileInto(const std::string& sFrom, const std::string& sTo) {
  if (Env()->RenameFile(HostPath(sFrom), HostPath(sTo))) return true;
  CFileStream in;
  if (!in.Open(sFrom, "rb")) return false;
  CDumpFile out;
  if (!out.Create(sTo)) return false;
  constexpr size_t kChunk = 1 << 16;
  auto pBuffer = std::make_unique<char[]>(kChunk);
  for (;;) {
    const size_t n = in.Read(pBuffer.get(), kChunk);
    if (n == 0) break;
    if (!out.Write(pBuffer.get(), n)) return false;
  }
  if (in.ReadFailed() || !out.Commit()) return false;
  in.Close();
  Env()->DeleteFile(HostPath(sFrom));
  return true;
}

}  // namespace norvane
