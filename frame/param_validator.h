// Checks an export's arguments and reduces the first failure to one number: the parameter
// error, error class x 256 + argument number.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace norvane {

// Check flags of kind 0, run from the lowest bit.
enum : unsigned {
  kCheckNotNull = 0x01,        // class 1
  kCheckDate = 0x02,           // class 2
  kCheckTime = 0x04,           // class 3
  kCheckDateOrEmpty = 0x08,    // class 2
  kCheckTimeOrEmpty = 0x10,    // class 3
  kCheckNotEmpty = 0x20,       // class 6
  kCheckFileName = 0x40,       // class 8
};

class CParamValidator {
 public:
  void Clear();
  // Runs the flag checks on one argument; 1 at the first failure (class and argument number
  // recorded), else 0. A valid date becomes DDMMYYYY and a valid time HHMMSS: when that
  // differs from the caller's text, rpszArg is pointed at the validator's own copy (the
  // caller's text is never written). The maximum length is carried, not tested.
  int iCheck(int iArgNumber, const char*& rpszArg, int iKind, unsigned uFlags, int iMaxLength);
  int iErrorCode() const { return m_iClass * 256 + m_iArgNumber; }
  int iClass() const { return m_iClass; }
  int iArgNumber() const { return m_iArgNumber; }
  // Frees the normalised copies; called at the start of every exported call.
  void ReleaseCopies() { m_copies.clear(); }

 private:
  int Fail(int iClass, int iArgNumber);
  const char* Keep(const char* szText);

  int32_t m_iClass = 0;
  int32_t m_iArgNumber = 0;
  std::deque<std::string> m_copies;  // stable addresses for the normalised texts
};

}  // namespace norvane
