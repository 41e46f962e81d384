#include "writers/writer_output.h"

#include <cstdio>

#include "frame/library_log.h"
#include "platform/env.h"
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

bool CWriterOutput::Open(std::string_view sPath) {
  Abandon();
  m_sPath = std::string(sPath);
  m_bWriteFailed = false;
  if (!bOpenOutputTemp(m_stream, sPath, "wt", m_sHostTemp)) {
    m_status.Fail("Output file not created:", m_sPath);
    m_sHostTemp.clear();
    return false;
  }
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
  if (!m_stream.IsOpen() || m_bWriteFailed) return false;
  if (!m_stream.Puts(sText)) {
    m_bWriteFailed = true;
    m_status.Fail("Write failed:", m_sPath);
    return false;
  }
  return true;
}

bool CWriterOutput::Finish() {
  if (!m_stream.IsOpen()) return false;
  if (m_bWriteFailed) {
    Abandon();
    return false;
  }
  bool bOk = m_stream.Sync();
  if (!bOk) m_status.Fail("Flush failed:", m_sPath);
  if (!m_stream.Close() && bOk) {
    bOk = false;
    m_status.Fail("Close failed:", m_sPath);
  }
  if (!bOk) Abandon();
  return bOk;
}

bool CWriterOutput::Commit() {
  if (m_stream.IsOpen() && !Finish()) return false;
  if (m_sHostTemp.empty()) return false;
  if (!Env()->RenameFile(m_sHostTemp, HostPath(m_sPath))) {
    m_status.Fail("Rename failed:", m_sPath);
    Abandon();
    return false;
  }
  m_sHostTemp.clear();
  // The new name is durable once its folder is; a failure here leaves the complete file.
  if (!Env()->SyncFolder(FolderOf(HostPath(m_sPath)))) m_status.Fail("Folder sync failed:", m_sPath);
  return true;
}

void CWriterOutput::Abandon() {
  if (m_stream.IsOpen()) m_stream.Close();
  if (!m_sHostTemp.empty()) Env()->DeleteFile(m_sHostTemp);
  m_sHostTemp.clear();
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
