// Two dumps that a call writes together (the fiscal memory and the detail tape): each is
// downloaded into a private partial file beside its destination, and both take their names
// only once both are whole. A failure of either leaves both destinations (and earlier files
// there) as they were, and no partial file behind.
#pragma once

#include <array>
#include <string>

namespace norvane {

class CPairedOutputs {
 public:
  CPairedOutputs() = default;
  ~CPairedOutputs() { Discard(); }
  CPairedOutputs(const CPairedOutputs&) = delete;
  CPairedOutputs& operator=(const CPairedOutputs&) = delete;

  // Reserves the partial file of destination i (0 or 1, the library's path form) and gives its
  // host path, for the download to write; false (logged) when none could be made.
  bool bReserve(int i, const std::string& sFinal, std::string& sPartial);
  // Both partial files to their destinations; a detail tape that a printer split over three
  // files ("_0.MFD" to "_2.MFD" of the name without its last four characters) moves as three.
  // False (logged) when a move failed: the files already moved are removed again (a rename in
  // one folder, which fails only when the folder itself does).
  bool bCommit();
  // Removes every partial file.
  void Discard();

 private:
  struct stOutput {
    std::string sFinal;        // library path form
    std::string sHostPartial;  // empty while none is reserved
  };
  std::array<stOutput, 2> m_outputs;
};

}  // namespace norvane
