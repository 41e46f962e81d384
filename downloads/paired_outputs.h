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

namespace norvane {

class CPairedOutputs {
 public:
  CPairedOutputs() = default;
  ~CPairedOutputs() { Discard(); }
  CPairedOutputs(const CPairedOutputs&) = delete;
  CPairedOutputs& operator=(const CPairedOutputs&) = delete;

  // Reserves the partial folder of destination i (0 or 1, the library's path form),
  // "<destination>.<12 hex digits>.partial", and gives the host path inside it, under the
  // destination's own name, for the download to write; false (logged) when none could be made.
  bool bReserve(int i, const std::string& sFinal, std::string& sPartial);
  // Both downloads to their destinations; a detail tape that a printer split over three files
  // ("_0.MFD" to "_2.MFD" of the name without its last four characters) moves as three. An
  // earlier file at each name is kept (a second link to it, or a copy) until every move is
  // done; when a move fails, the files already moved give way to the earlier ones again (or
  // go, where there was none) and the result is false (logged). An earlier file that could not
  // be put back stays kept in its partial folder, with the record, for the next download.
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
  // One file into place, the earlier file at its name (if any) first kept at sKept.
  struct stMove {
    std::string sFrom, sTo, sKept;
    bool bEarlier = false;
    int iOutput = 0;  // the destination it belongs to
  };
  bool bKeepEarlier(stMove& move);
  // False when an earlier file could not be put back (it stays at its kept name).
  bool bPutEarlierBack(const std::vector<stMove>& moves, size_t nDone);
  void RemoveFolder(stOutput& output);
  std::array<stOutput, 2> m_outputs;
  int m_iFailed = -1;
};

// Finds the partial folders of paired downloads of the host path sHostFinal that no live call
// holds: a naming cut short in one is put right by its record (or, with none, an earlier file
// kept there goes back under its name); then the files the library writes there go (each
// only when it is this user's regular file and unlocked) and the folder goes when it is then
// empty. Anything else stays, logged. The number of folders removed.
int RemoveDeadPartialFolders(const std::string& sHostFinal);

}  // namespace norvane
