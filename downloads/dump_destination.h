// Which argument of the running export names a dump's destination file, for the cause of a
// file not made. The dump routines belong to their own exports (the file is argument 1); a
// call that downloads into files its caller named elsewhere in its list says where they stand
// for as long as it runs.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norvane {

class CFileLock;
class CNorvaneApp;

class CDumpDestinations {
 public:
  CDumpDestinations(int iMfArgument, int iMfdArgument);
  ~CDumpDestinations();
  CDumpDestinations(const CDumpDestinations&) = delete;
  CDumpDestinations& operator=(const CDumpDestinations&) = delete;

  // The argument of the fiscal-memory and of the detail-tape destination: 1 outside a scope.
  static int iMfArgument();
  static int iMfdArgument();

 private:
  int m_iOuterMf;
  int m_iOuterMfd;
};

// The output locks of a download's destinations (LockOutputPrefix: the lock a file run takes of
// its prefix), taken before the printer is asked anything and held while the call lasts, so that
// a second download or run aimed at the same files, in this process or another, is refused rather
// than mixed into this one's. A destination in a run's working folder, or one an outer download
// of this thread already holds, takes none.
class CDestinationLocks {
 public:
  CDestinationLocks() = default;
  ~CDestinationLocks();
  CDestinationLocks(const CDestinationLocks&) = delete;
  CDestinationLocks& operator=(const CDestinationLocks&) = delete;

  // The locks of the destinations (the library's path form; empty ones skipped), each named by
  // the argument beside it, taken in one order whatever the call's: 0, or 1 with none held, the
  // refusal logged and 8 x 256 + the argument of the destination refused recorded.
  int iTake(CNorvaneApp& app, const std::vector<std::pair<std::string_view, int>>& destinations);

 private:
  void Release();

  std::vector<std::string> m_held;  // host paths
  std::vector<std::unique_ptr<CFileLock>> m_locks;
};

}  // namespace norvane
