// How every regulatory writer writes a file. An output is written under a temporary name beside
// its final one and renamed into place only when complete, so a reader never finds a partial
// file under the final name; an abandoned output is removed. A writer keeps its first failure
// (a file not created, a write, flush, close or rename that failed) with a log line naming the
// file, and its caller turns that state into the run's result.
#pragma once

#include <memory>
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

// Modes of what the writers create: an output is for whoever reads fiscal files (the caller's
// umask narrows it); a working file is the run's own.
inline constexpr unsigned kOutputPerms = 0644;
inline constexpr unsigned kWorkingFilePerms = 0600;
// A temporary file of an output ends so, after a tag no other process can guess.
inline constexpr char kOutputTempSuffix[] = ".partial";

// Creates the temporary file of the output sPath (original form): beside it, new, under an
// unpredictable name, never the name of a working file of a writer; sHostTemp gets its name.
bool bOpenOutputTemp(CFileStream& file, std::string_view sPath, const char* szMode, std::string& sHostTemp);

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

// The working files of a writer, one per register (or list), in one temporary folder: created
// together, written line by line, rewound for the assembly, then closed and removed. A file that
// failed is left alone from then on; every failure reaches the writer's status with its path.
class CWorkingFiles {
 public:
  CWorkingFiles(CWriterStatus& status, const char* const* ppszNames, int iCount);
  ~CWorkingFiles() { CloseAll(); }
  CWorkingFiles(const CWorkingFiles&) = delete;
  CWorkingFiles& operator=(const CWorkingFiles&) = delete;

  // Creates every file in sFolder (a prefix: it ends with its separator, or is empty).
  void OpenAll(std::string_view sFolder);
  // Appends sText and then sMore to file iIndex; nothing once that file failed.
  void Write(int iIndex, std::string_view sText, std::string_view sMore = {});
  // Back to the start of every file still sound, for the assembly.
  void RewindAll();
  // Closes and removes every file; a no-op when none is open.
  void CloseAll();
  CFileStream& File(int iIndex) { return m_pFiles[iIndex]; }

 private:
  std::string PathOf(int iIndex) const { return m_sFolder + m_ppszNames[iIndex]; }

  CWriterStatus& m_status;
  const char* const* m_ppszNames;
  int m_iCount;
  std::unique_ptr<CFileStream[]> m_pFiles;
  std::unique_ptr<bool[]> m_pbFailed;
  std::unique_ptr<bool[]> m_pbCreated;
  std::string m_sFolder;
  bool m_bOpen = false;
};

}  // namespace norvane
