// A downloaded dump written whole or not at all. Its bytes go to a temporary file of its own
// beside the destination ("<destination>.<12 hex digits>.partial": created new, locked and held
// open while the call lasts, never reopened by name) and are synced; only then does the dump
// take its name, renamed over it. A dump a CDumpSet of the thread claims waits for the set's
// other dumps; any other output dump is a set of one. Before anything is named every name of
// the set is checked (nothing there, or this user's regular file): a link, a folder or another
// user's file refuses the set, and an abandoned or refused dump leaves every destination (and an
// earlier file there) as it was. A dump that is a working file in its run's own folder is renamed
// into place at once. The temporaries dead downloads of a destination left go at its next
// download; nothing else is removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_stream.h"
#include "writers/writer_output.h"

namespace norvane {

class CDumpFile {
 public:
  CDumpFile() = default;
  ~CDumpFile() { Abandon(); }
  CDumpFile(const CDumpFile&) = delete;
  CDumpFile& operator=(const CDumpFile&) = delete;

  // Removes the temporaries of dead downloads of sPath (the library's path form), then creates
  // this one's; false, with a log line, when it cannot be created.
  bool Create(std::string_view sPath);
  // False once any write failed (the failure is logged once).
  bool Write(const void* pData, size_t nSize);
  // Flushes and syncs; then names the dump, or hands it to the set that claims it. False, with a
  // log line and nothing under the destination's name changed, when any step failed.
  bool Commit();
  // Closes and removes the temporary file.
  void Abandon();

 private:
  std::unique_ptr<CFileStream> m_pStream;
  std::string m_sPath;  // as given
  std::string m_sHostTemp;
  std::string m_sHostFinal;
  uint64_t m_qwInode = 0;  // the temporary's file, as created
  bool m_bFailed = false;
};

// The dumps one call names together: both memories of a paired download, the three files of a
// split detail tape, a range download named after its range. While the set lives, every dump of
// its thread whose destination it claims is staged in it instead of named; when sets nest, the
// outermost that claims a destination takes its dump, so an inner set never names a dump of an
// outer call. Nothing is named until bPublish; what was not published goes with the set.
class CDumpSet {
 public:
  CDumpSet();
  ~CDumpSet();
  CDumpSet(const CDumpSet&) = delete;
  CDumpSet& operator=(const CDumpSet&) = delete;

  // Claims the destination sPath (the library's path form); bTape: also the three files a
  // split detail tape takes of it (SplitTapeNames). The temporaries dead downloads left of
  // these names go.
  void Claim(std::string_view sPath, bool bTape = false);
  // Checks every name, then renames each staged dump over its name in the order staged; false
  // (logged) when a temporary is no longer the one written, a name was refused (nothing named)
  // or a rename failed. An empty set publishes nothing and succeeds.
  bool bPublish();
  // After a bPublish that failed, the destination (as staged) the failure names; empty when none.
  const std::string& FailedPath() const { return m_sFailedPath; }

  // The outermost set of this thread that claims the host path sHostFinal; null when none.
  static CDumpSet* Claiming(const std::string& sHostFinal);

 private:
  friend class CDumpFile;
  friend std::string DumpToRead(std::string_view sPath);

  struct stStaged {
    std::string sPath;  // as the dump was created
    std::string sHostFinal;
  };
  // The dump of sPath, its temporary sHostTemp held open by pHeld.
  void Stage(const std::string& sPath, std::string sHostTemp, std::unique_ptr<CFileStream> pHeld, uint64_t qwInode);
  // The staged temporary that takes the host name sHostFinal; empty when none.
  std::string StagedFor(const std::string& sHostFinal) const;

  COutputSet m_outputs;
  std::vector<std::string> m_claims;  // host paths
  std::vector<stStaged> m_staged;     // in order
  std::string m_sFailedPath;
  CDumpSet* m_pOuter;
};

// The file that holds the dump of sPath (the library's path form) for a reader before the call
// names it: the staged temporary (a host path) when a set of this thread claims sPath, empty
// while it holds none; else sPath itself.
std::string DumpToRead(std::string_view sPath);

// The three files a detail tape the printer splits takes of the destination sPath: the path
// without its last four characters followed by "_0.MFD", "_1.MFD" and "_2.MFD"; none when the
// path is shorter.
std::vector<std::string> SplitTapeNames(std::string_view sPath);

}  // namespace norvane
