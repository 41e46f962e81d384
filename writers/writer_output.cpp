#include "writers/writer_output.h"

#include "frame/library_log.h"
#include "platform/env.h"
#include "platform/paths.h"

namespace norvane {

namespace {
constexpr size_t kCopyBlockSize = 2048;
}  // namespace

void CWriterStatus::Fail(std::string_view sWhat, std::string_view sPath) {
  std::string sFailure = std::string(sWhat) + " " + std::string(sPath);
  LibraryLogf("%s", sFailure.c_str());
  if (m_sFirstFailure.empty()) m_sFirstFailure = sFailure;
}

std::string OutputTempName(std::string_view sPath) { return std::string(sPath) + ".partial"; }

bool CWriterOutput::Open(std::string_view sPath) {
  Abandon();
  m_sPath = std::string(sPath);
  m_sHostTemp = HostPath(OutputTempName(sPath));
  m_bWriteFailed = false;
  if (!m_stream.OpenHost(m_sHostTemp, "wt")) {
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

}  // namespace norvane
