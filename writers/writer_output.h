// How every regulatory writer writes a file. An output is written under a temporary name beside
// its final one, held open for the whole run, and renamed into place only when complete, so a
// reader never finds a partial file under the final name; an abandoned output is removed. A
// writer keeps its first failure (a file not created, a write, flush, close or rename that
// failed, a temporary that vanished) with a log line naming the file, and its caller turns that
// state into the run's result. A run with several outputs stages them (COutputSet) and renames
// them together once every one is finished.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/env.h"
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
// umask narrows it); a working file is the run's own. Every file is 0600 while it is written;
// an output takes its mode just before its rename.
inline constexpr unsigned kOutputPerms = 0644;
inline constexpr unsigned kWorkingFilePerms = 0600;
// A temporary file of an output ends so, after a tag no other process can guess.
inline constexpr char kOutputTempSuffix[] = ".partial";

// The temporary suffixes the library gives the siblings of an output ("<final>.<12 hex><suffix>"):
// the output's own temporary, the mirror's, the pending and working files of the SPED and
// Sintegra writers, and the coupon list's spill beside the XML temporary.
inline constexpr const char* kOutputSiblingSuffixes[] = {
    kOutputTempSuffix, ".tmp", "60I_temp.txt", ".partial.coupons", ".partial.places",
};
// The longest of them, for the name checks made before a run writes anything.
inline constexpr size_t kLongestSiblingSuffix = 16;
// The working folder a run of the mfd_files tool makes beside its prefix ("mfd_files_<12 hex>",
// held locked by its run): the sweep of a prefix removes one that a dead run left.
inline constexpr char kToolRunFolderPrefix[] = "mfd_files_";
// What a sibling name adds to its final name: the dot, the 12-digit tag and the longest suffix.
inline constexpr size_t kSiblingExtra = 1 + 12 + kLongestSiblingSuffix;
// The longest ending a file generator gives an output's prefix: a prefix whose output of this
// ending fits (bOutputNameFits) fits for every output.
inline constexpr char kLongestOutputEnding[] = "_SPED.txt";
// The longest last part of a host file name.
inline constexpr size_t kHostNameMax = 255;

// True when the host name of sPath (printer-style or host) and every sibling the library may
// make of it keep their last part within kHostNameMax.
bool bOutputNameFits(std::string_view sPath);

// Removes what dead runs left beside the outputs of a prefix (paths: every output name of the
// prefixes whose locks the caller holds, as the outputs are named): the temporaries (a sibling
// name with one of kOutputSiblingSuffixes) that are regular files of this user and that no live
// run holds locked (a link is never followed nor removed), and the working folders of dead
// mfd_files runs beside them, each only when provably that run's (this user's, closed to its group
// and others, holding
// only this user's files named as pfnWorkingNames allows). Nothing else is read or removed. Each
// logged, as is a folder of that naming left. Returns the number of temporaries removed.
int RemoveOutputLeftovers(const std::vector<std::string>& paths, OwnFileNames pfnWorkingNames);

// Creates the temporary file of the output sPath (printer-style): beside it, new, under an
// unpredictable name, never the name of a working file of a writer; sHostTemp gets its name.
bool bOpenOutputTemp(CFileStream& file, std::string_view sPath, const char* szMode, std::string& sHostTemp);

// Whether an output may take the name sHostFinal: it holds nothing or this user's own regular
// file. What stands there is looked at, never followed.
bool bOutputNameFree(const std::string& sHostFinal);
// Why the name sHostFinal (sName as the logs show it) cannot take an output, in the
// generation log's words; empty when it is free.
std::string OutputNameBlockedWhy(const std::string& sHostFinal, const std::string& sName);
// The cause a refused output name is told with, the name behind it.
inline constexpr char kOutputNameRefused[] =
    "Nome de sa\xED" "da ocupado por um link, uma pasta ou outra coisa que n\xE3o \xE9 arquivo comum deste "
    "usu\xE1rio; nada nomeado:";

// What iCheckOutputName found at a name that is not free (bOutputNameFree); any other refusal is
// the errno of the folder's refusal.
inline constexpr int kOutputNameTaken = -1;
// Whether a run may write the output sHostFinal, judged before it writes anything and without
// opening or creating the name: what stands there is looked at (a link is never followed, a FIFO
// or a device never opened) and must be nothing or this user's regular file; then a temporary of
// the output's naming is made beside it and removed at once, which tells that the folder takes
// the output (a kill in between leaves a temporary the next run of that name removes, never the
// name itself). 0 when it may; kOutputNameTaken; else the errno of the temporary's creation
// (ENOENT a missing folder, EROFS a read-only file system, ENOSPC a full disk, ...).
int iCheckOutputName(const std::string& sHostFinal);
// The cause of a refusal of iCheckOutputName or of an output not created (an errno), in the day
// log's language: "pasta inexistente", "sistema de arquivos somente leitura", ...
std::string OutputNameCause(int iFault);

// The finished outputs of one run, each still under its temporary name and held open, until the
// run publishes them all at once. What is not published when the set goes is removed:
// temporaries only, an earlier file under a final name stays as it was.
class COutputSet {
 public:
  COutputSet() = default;
  ~COutputSet() { Discard(); }
  COutputSet(const COutputSet&) = delete;
  COutputSet& operator=(const COutputSet&) = delete;

  // Takes a finished temporary sHostTemp (its stream held open, qwInode its file) of the final
  // sPath (as the output was named); a temporary taken before for that name goes. uPerms: the
  // mode of a new file of its kind, which it takes (bGiveFinalMode) just before its rename.
  void Add(std::string_view sPath, std::string sHostTemp, std::unique_ptr<CFileStream> pHeld, uint64_t qwInode,
           unsigned uPerms = kOutputPerms);
  bool bEmpty() const { return m_entries.empty(); }
  // The temporary that will take the name sPath; empty when none (to sign it before it is named).
  std::string TempOf(std::string_view sPath) const;
  // The temporary that will take the name sPath, as the set holds it open; null when none (a
  // signature is made through it, never by the temporary's name).
  CFileStream* HeldOf(std::string_view sPath) const;
  // Checks that every temporary is still the file the run wrote and that every final name holds
  // nothing or this user's regular file (a link, a folder or anything else refuses the set, logged
  // into status, before anything is named); then gives each its final mode and group
  // (bGiveFinalMode), renames each temporary over its final name, in the order added, checks
  // that the name then leads to the file held (bRenamedFileIsHeld: a swap is a failed rename,
  // with its cause), and syncs the folders. A rename that fails stops the naming: the names
  // given hold the new files, the others their earlier ones (logged), and the rest are discarded.
  // An earlier file is never kept aside nor put back. pPublished, when given, gets each host name
  // given with its file's inode.
  bool bPublish(CWriterStatus& status, std::vector<std::pair<std::string, uint64_t>>* pPublished = nullptr);
  // Closes and removes every temporary not published.
  void Discard();
  // Moves the entries of another set to the end of this one.
  void TakeFrom(COutputSet& other);

  // While a CStaging lives, every output committed on its thread is handed to its set instead
  // of renamed into place. Stagings nest; the innermost takes the outputs.
  class CStaging {
   public:
    explicit CStaging(COutputSet& set);
    ~CStaging();
    CStaging(const CStaging&) = delete;
    CStaging& operator=(const CStaging&) = delete;

   private:
    COutputSet* m_pPrevious;
  };
  // The set of the innermost staging of this thread; null when none.
  static COutputSet* Staging();

 private:
  struct stEntry {
    std::string sPath;
    std::string sHostFinal;
    std::string sHostTemp;
    std::unique_ptr<CFileStream> pHeld;
    uint64_t qwInode = 0;
    unsigned uPerms = kOutputPerms;
  };
  std::vector<stEntry> m_entries;
};

// One output file, text mode. Writes to an output that could not be created are skipped.
class CWriterOutput {
 public:
  explicit CWriterOutput(CWriterStatus& status) : m_status(status) {}
  ~CWriterOutput() { Abandon(); }
  CWriterOutput(const CWriterOutput&) = delete;
  CWriterOutput& operator=(const CWriterOutput&) = delete;

  // Creates the temporary file, 0600 until its rename (replacing a stale one of this output;
  // szSuffix ends its name); the final name is not touched. The temporaries of this name and
  // suffix that dead runs left (a kill while writing) go first; a live run's, locked, stays.
  // uPerms: the mode of a new file of its kind (kWorkingFilePerms for the library's own files).
  bool Open(std::string_view sPath, const char* szSuffix = kOutputTempSuffix, unsigned uPerms = kOutputPerms);
  bool IsOpen() const { return m_pStream != nullptr && m_pStream->IsOpen(); }
  // False once any write of this output failed.
  bool Write(std::string_view sText);
  // Puts what is buffered into the file; false once any write of this output failed.
  bool Flush();
  // Copies what is left of a working file, block by block; false once a write failed.
  bool CopyFrom(CFileStream& in);
  // Flushes and syncs the temporary file, which keeps its temporary name (to be signed, say)
  // and stays open until Commit. On any failure it is removed and the failure kept.
  bool Finish();
  bool IsFinished() const { return m_bFinished; }
  // The temporary file while the output is open or finished; empty otherwise.
  const std::string& TempHostPath() const { return m_sHostTemp; }
  // The temporary as the output holds it open, once finished (to be signed through it); null
  // otherwise.
  CFileStream* Held() { return m_bFinished ? m_pStream.get() : nullptr; }
  // Finishes (when not done yet), checks that the temporary is still the file it wrote and that
  // the final name holds nothing or this user's own regular file (never a link, a folder,
  // another user's file or a FIFO), and renames it into place, or hands it to the staging set of this thread when
  // there is one (whose naming checks the name). On any failure the temporary file is removed,
  // the final name is left as it was and the failure is kept.
  bool Commit();
  // Closes and removes the temporary file; the final name is left as it was.
  void Abandon();

 private:
  // True when the temporary's name still leads to the file this output holds open.
  bool bTempIsOurs();

  CWriterStatus& m_status;
  std::unique_ptr<CFileStream> m_pStream;
  std::string m_sPath;      // the final name, as given
  std::string m_sHostTemp;  // the temporary file
  uint64_t m_qwInode = 0;   // the temporary's file, as created
  unsigned m_uPerms = kOutputPerms;
  bool m_bWriteFailed = false;
  bool m_bFinished = false;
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
  std::unique_ptr<uint64_t[]> m_pqwInode;  // each file created, as it was created
  std::string m_sFolder;
  bool m_bOpen = false;
};

}  // namespace norvane
