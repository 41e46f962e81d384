// A downloaded dump written whole or not at all: the bytes go to a partial file beside the
// destination ("<destination>.<12 hex digits>.partial", locked while it is written), which is
// renamed into place only once the dump is complete. An abandoned dump leaves the destination
// (and an earlier file there) as it was; the partial files killed downloads of the destination
// left go at its next download.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_stream.h"

namespace norvane {

class CDumpFile {
 public:
  CDumpFile() = default;
  ~CDumpFile() { Abandon(); }
  CDumpFile(const CDumpFile&) = delete;
  CDumpFile& operator=(const CDumpFile&) = delete;

  // Removes the partial files of dead downloads of sPath (the library's path form), then
  // creates this one's; false, with a log line, when it cannot be created.
  bool Create(std::string_view sPath);
  // False once any write failed (the failure is logged once).
  bool Write(const void* pData, size_t nSize);
  // Flushes, syncs and renames into place; false, with a log line and nothing under the
  // destination's name changed, when any step failed.
  bool Commit();
  // Closes and removes the temporary file.
  void Abandon();

 private:
  CFileStream m_stream;
  std::string m_sHostTemp;
  std::string m_sHostFinal;
  bool m_bFailed = false;
};

// Removes what killed downloads of the host path sHostFinal left beside it: the partial files
// of single downloads and the partial folders of paired ones ("<destination>.<12 hex
// digits>.partial", see RemoveDeadPartialFolders), only those no live run holds; logged. False
// when a paired download's naming record there could not be read: what it kept is unknown, so
// nothing may be named over the destination until the user has looked.
bool bRemoveDeadDownloadPartials(const std::string& sHostFinal);

// Moves a finished file (library path forms) into place, replacing an older one in one step;
// across file systems the bytes are copied into place the same way and the source deleted.
// False when the move failed: the destination is then as it was.
bool bMoveFileInto(const std::string& sFrom, const std::string& sTo);

}  // namespace norvane
