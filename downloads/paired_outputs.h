// Two dumps that a call writes together (the fiscal memory and the detail tape): each is
// downloaded into a private partial folder beside its destination, and both take their names
// only once both are whole. A failure of either leaves both destinations (and earlier files
// there) as they were, and no partial folder behind; a killed call's partial folders go at the
// next download of the same destination.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/run_folder.h"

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
  // go, where there was none) and the result is false (logged).
  bool bCommit();
  // Removes every partial folder with what stands in it.
  void Discard();

 private:
  struct stOutput {
    std::string sFinal;     // library path form
    std::string sDownload;  // host path in the partial folder; empty while none is reserved
    CRunFolder partial;
  };
  // One file into place, the earlier file at its name (if any) first kept at sKept.
  struct stMove {
    std::string sFrom, sTo, sKept;
    bool bEarlier = false;
  };
  bool bKeepEarlier(stMove& move);
  void PutEarlierBack(const std::vector<stMove>& moves, size_t nDone);
  std::array<stOutput, 2> m_outputs;
};

}  // namespace norvane
