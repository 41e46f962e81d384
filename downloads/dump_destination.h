// Which argument of the running export names a dump's destination file, for the cause of a
// file not made. The dump routines belong to their own exports (the file is argument 1); a
// call that downloads into files its caller named elsewhere in its list says where they stand
// for as long as it runs.
#pragma once

namespace norvane {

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

}  // namespace norvane
