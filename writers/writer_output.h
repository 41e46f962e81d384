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
// umask narrows it); a working file is the run's own.
inline constexpr unsigned kOutputPerms = 0644;
inline constexpr unsigned kWorkingFilePerms = 0600;
// A temporary file of an output ends so, after a tag no other process can guess.
inline constexpr char kOutputTempSuffix[] = ".partial";

// The temporary suffixes the library gives the siblings of an output ("<final>.<12 hex><suffix>"):
// the output's own temporary, the mirror's, the pending and working files of the SPED and
// Sintegra writers, and the coupon list's spill beside the XML temporary.
// The sibling that keeps an earlier file while a set takes its names, and the record a naming
// leaves beside the set's first output before its first rename (what each name held before),
// so that the next run of the prefix can put a set cut short back as it was.
inline constexpr char kOutputBackupSuffix[] = ".prev";
inline constexpr char kNamingRecordSuffix[] = ".naming";
// A record, and a copy of an earlier file, while they are written: each takes its name above
// only once whole and synced, so a ".naming" that cannot be read was damaged from outside and a
// ".prev" is never a cut copy.
inline constexpr char kNamingRecordTempSuffix[] = ".naming.tmp";
inline constexpr char kOutputBackupTempSuffix[] = ".prev.tmp";
inline constexpr const char* kOutputSiblingSuffixes[] = {
    kOutputTempSuffix, ".tmp", "60I_temp.txt", ".partial.coupons", ".partial.places", kOutputBackupSuffix,
    kNamingRecordTempSuffix, kOutputBackupTempSuffix,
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

// Puts right, then removes, the leftovers of dead runs beside the outputs of a prefix (paths:
// every output name of the prefixes whose locks the caller holds, as the outputs are named).
// First the naming records (beside one of these names, this user's regular files with one
// name, no live run holding them): a set cut short goes back to its earlier files, or keeps its
// new ones when every name had been given; an entry acts only on these names and their own
// ".prev" siblings, anything else is left and logged. A record that cannot be read, and
// anything else of this user at a record's name (a file with a second name or that others may
// read or write, where the file system keeps modes and links; a link), is left with every kept
// file, and no set naming one of these names is named until it is removed (logged, and the
// naming fails saying so). Then, unless such a record stands in the folder, an earlier file
// kept aside (".prev") that no whole record lists goes: no name had been given yet. Then the temporaries (a sibling name with one
// of kOutputSiblingSuffixes) that are regular files of this user and that no live run holds
// locked (a link is never followed nor removed), and the working folders of dead mfd_files runs
// beside them. Each logged. Returns the number of temporaries removed.
int RemoveOutputLeftovers(const std::vector<std::string>& paths);

// Identity of a file for the naming record: its device and inode, with its size and time of
// last change, so that a file given an inode number freed since (a kept copy's earlier file
// once renamed over, say) is not taken for it.
struct stFileKey {
  uint64_t qwDevice = 0;
  uint64_t qwInode = 0;
  uint64_t qwSize = 0;
  int64_t llModifiedNs = 0;
  bool operator==(const stFileKey&) const = default;
};
stFileKey FileKeyOf(const stNameInfo& info);
// The key of the regular file at the name sHost itself (never a link's target); false when none.
bool bFileKeyOf(const std::string& sHost, stFileKey& key);

// One name of a naming: the final host name, where its earlier file is kept while the names are
// given (empty when the name had none), and the files involved.
struct stNamingEntry {
  std::string sHostFinal;
  std::string sHostKept;
  stFileKey earlier;  // the earlier file under the final name
  stFileKey kept;     // the file at sHostKept (the earlier file itself, or a copy of it)
  stFileKey fresh;    // the new file that takes the final name
  // A later naming gave the final name: the kept file stays where it is, never put back.
  bool bRetired = false;
};

// Twelve hexadecimal digits from the operating system's random source, the tag of a sibling
// name; empty when it gave none.
std::string RandomSiblingTag();

// Keeps the earlier file sHostFrom, this user's regular file known as `earlier`, at the new
// name sHostTo: a second name where the file system gives one, else a copy made under
// "<sHostTo>.tmp", synced, then named, read from the file opened without following a link and
// only when it is still `earlier`. kept gets the kept file. False (nothing left at sHostTo)
// when neither can be made.
bool bKeepEarlierAt(const std::string& sHostFrom, const stFileKey& earlier, const std::string& sHostTo,
                    stFileKey& kept);

// The record of one naming, written in full and synced before the first rename.
std::string NamingRecordText(const std::vector<stNamingEntry>& entries);
// Reads a record; false when it is not one written whole.
bool bParseNamingRecord(std::string_view sText, std::vector<stNamingEntry>& entries);

enum class eRecordRead {
  kAbsent,      // nothing at the name
  kNotOwn,      // a link, another user's file, not a file
  kUntrusted,   // this user's file with a second name, or that others may read or write
  kHeld,        // a live naming holds it
  kUnreadable,  // this user's record, but not one written whole
  kWhole,
};
// Reads the naming record sHost (bounded), opened without following a link, only when the
// object opened is this user's regular file with one name that no one else may read or write;
// on a file system that keeps no modes (KeepsModesAndLinks), this user's regular file with one
// name.
eRecordRead ReadNamingRecord(const std::string& sHost, std::vector<stNamingEntry>& entries);

// Brings the names of a naming cut short back to one whole set: when every final name holds its
// new file the naming had ended and only the kept files go; otherwise each earlier file goes
// back under its name while that name holds the new file or nothing (a file put there since
// stays, and so does the kept file, logged), and a name that had none loses the new file. The
// caller has checked every name. A retired entry's kept file stays where it is (logged). Logged
// per name. False when something stayed kept: the record stays for the next attempt.
bool bRecoverNaming(const std::vector<stNamingEntry>& entries);
// After a naming gave the host names finals: retires the claims of the record sRecord (when it
// is a whole record of this user that no live naming holds) on these names. The record is
// rewritten whole under its own name (through "<sRecord>.tmp", synced) with those entries
// retired, so that its kept files are never put back over the newer files; each kept file that
// stays is logged with where it is. False (logged) when the record could not be rewritten.
bool bRetireClaims(const std::string& sRecord, const std::vector<std::string>& finals);
// An earlier file kept at sHostKept that no whole record lists: no final name had been given,
// so it goes (this user's regular file only), never over the final name. Logged.
void DropLoneKept(const std::string& sHostKept);

// Creates the temporary file of the output sPath (printer-style): beside it, new, under an
// unpredictable name, never the name of a working file of a writer; sHostTemp gets its name.
bool bOpenOutputTemp(CFileStream& file, std::string_view sPath, const char* szMode, std::string& sHostTemp);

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
  // sPath (as the output was named); a temporary taken before for that name goes.
  void Add(std::string_view sPath, std::string sHostTemp, std::unique_ptr<CFileStream> pHeld, uint64_t qwInode);
  bool bEmpty() const { return m_entries.empty(); }
  // The temporary that will take the name sPath; empty when none (to sign it before it is named).
  std::string TempOf(std::string_view sPath) const;
  // Checks that every temporary is still the file the run wrote, then renames each over its
  // final name, in the order added; an earlier file is kept aside (".prev") until all are
  // named. False (logged into status) when a temporary vanished or was replaced, or a rename
  // failed: then the names already given are put back as they were and nothing is published.
  // Refused before anything (nothing named) when a final name holds a link or a file that is not
  // this user's regular file (a link is never read nor kept: its target stays out of the
  // folder; a folder at a name fails its rename), or when
  // the last sweep of one of the names left a record it could not read.
  // pPublished, when given, gets each host name given with its file's inode.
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

  // Creates the temporary file (replacing a stale one of this output; szSuffix ends its name);
  // the final name is not touched.
  bool Open(std::string_view sPath, const char* szSuffix = kOutputTempSuffix);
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
  // Finishes (when not done yet), checks that the temporary is still the file it wrote and that
  // the final name holds nothing or this user's regular file (never a link, another user's file
  // or a FIFO), and renames it into place, or hands it to the staging set of this thread when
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
  std::string m_sFolder;
  bool m_bOpen = false;
};

}  // namespace norvane
