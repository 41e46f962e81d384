// Two dumps that a call writes together (the fiscal memory and the detail tape): each is
// downloaded into a private partial folder beside its destination, and both take their names
// only once both are whole. A failure of either leaves both destinations (and earlier files
// there) as they were, and no partial folder behind. Before the first name is given, each
// partial folder gets a record of the naming (what every name held before); the next download
// of a destination finds a killed call's partial folders, puts the earlier files back by it (or
// keeps the new ones when every name had been given) and removes only what the library wrote
// there.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/env.h"
#include "writers/writer_output.h"

namespace norvane {

class CPairedOutputs {
 public:
  CPairedOutputs() = default;
  ~CPairedOutputs() { Discard(); }
  CPairedOutputs(const CPairedOutputs&) = delete;
  CPairedOutputs& operator=(const CPairedOutputs&) = delete;

  // Reserves the partial folder of destination i (0 or 1, the library's path form),
  // "<destination>.<12 hex digits>.partial", and gives the host path inside it, under the
  // destination's own name, for the download to write; false (logged) when none could be made,
  // or when a dead call's partial folder of the destination keeps a record that cannot be read.
  bool bReserve(int i, const std::string& sFinal, std::string& sPartial);
  // Both downloads to their destinations; a detail tape that a printer split over three files
  // ("_0.MFD" to "_2.MFD" of the name without its last four characters) moves as three. An
  // earlier file at each name is kept (a second link to it, or a copy) until every move is
  // done; when a move fails, the files already moved give way to the earlier ones again (or
  // go, where there was none) and the result is false (logged). An earlier file that could not
  // be put back stays kept in its partial folder, with the record, for the next download. A
  // destination that holds a link, a folder or another user's file is refused (false, logged)
  // before anything is kept or moved.
  bool bCommit();
  // After a bCommit that failed, the destination (0 or 1) whose file could not be kept, recorded
  // or moved; -1 otherwise.
  int iFailedOutput() const { return m_iFailed; }
  // Removes every partial folder with what the library wrote in it.
  void Discard();

 private:
  struct stOutput {
    std::string sFinal;     // library path form
    std::string sDownload;  // host path in the partial folder; empty while none is reserved
    std::string sFolder;    // host path of the partial folder; empty while none is made
    std::unique_ptr<CFileLock> pLock;
  };
  struct stMove {
    std::string sFrom, sTo;
    int iOutput = 0;
  };
  void RemoveFolder(stOutput& output);
  std::array<stOutput, 2> m_outputs;
  int m_iFailed = -1;
};

// Finds the partial folders of paired downloads of the host path sHostFinal that no live call
// holds and that are this user's own 0700 folders: a naming cut short in one is put right by
// its record (read only when it is this user's file with one name, acting only on the
// downloads' own names), or, with no record, an earlier file kept there goes (no name had been
// given); then the files the library writes there go, the kept files first and the record last
// (each only when it is this user's regular file and unlocked), and the folder goes when it is
// then empty. A folder whose record cannot be read stays whole and sets bUnreadable: nothing is
// then named over its destination (bReserve and the single download fail) until the user has
// removed it. Anything else stays, logged. The number of folders removed.
int RemoveDeadPartialFolders(const std::string& sHostFinal, bool& bUnreadable);

// After a single download gave the host path sHostFinal its file: the records of dead calls'
// partial folders of it give up their claims on it, so that their kept files never go back over
// the newer file.
void RetireDeadDownloadClaims(const std::string& sHostFinal);

}  // namespace norvane
