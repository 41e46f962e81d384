// How every regulatory writer writes a file. An output is written under a temporary name beside
// its final one and renamed into place only when complete, so a reader never finds a partial
// file under the final name; an abandoned output is removed. A writer keeps its first failure
// (a file not created, a write, flush, close or rename that failed) with a log line naming the
// file, and its caller turns that state into the run's result.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_stream.h"

namespace norvane {

// The first failure of a writer; later ones are logged too but do not replace it.
class CWriterStatus {
 public:
  // Logs "<what> <path>" and keeps it when it is the first failure.
  void Fail(std::string_view sWhat, std::string_view sPath);
  bool bFailed() const { return !m_sFirstFailure.empty(); }
  const std::string& FirstFailure() const { return m_sFirstFailure; }
  void Clear() { m_sFirstFailure.clear(); }

 private:
  std::string m_sFirstFailure;
};

// The temporary name of an output: beside it, never the name of a working file of a writer.
std::string OutputTempName(std::string_view sPath);

// One output file, text mode. Writes to an output that could not be created are skipped.
class CWriterOutput {
 public:
  explicit CWriterOutput(CWriterStatus& status) : m_status(status) {}
  ~CWriterOutput() { Abandon(); }
  CWriterOutput(const CWriterOutput&) = delete;
  CWriterOutput& operator=(const CWriterOutput&) = delete;

  // Creates the temporary file (replacing a stale one); the final name is not touched yet.
  bool Open(std::string_view sPath);
  bool IsOpen() const { return m_stream.IsOpen(); }
  // False once any write of this output failed.
  bool Write(std::string_view sText);
  // Copies what is left of a working file, block by block; false once a write failed.
  bool CopyFrom(CFileStream& in);
  // Flushes, syncs and closes the temporary file, which keeps its temporary name (to be signed,
  // say) until Commit. On any failure it is removed and the failure kept.
  bool Finish();
  // The temporary file while the output is open or finished; empty otherwise.
  const std::string& TempHostPath() const { return m_sHostTemp; }
  // Finishes (when not done yet) and renames into place. On any failure the temporary file is
  // removed, the final name is left as it was and the failure is kept.
  bool Commit();
  // Closes and removes the temporary file; the final name is left as it was.
  void Abandon();

 private:
  CWriterStatus& m_status;
  CFileStream m_stream;
  std::string m_sPath;      // the final name, as given
  std::string m_sHostTemp;  // the temporary file
  bool m_bWriteFailed = false;
};

}  // namespace norvane
