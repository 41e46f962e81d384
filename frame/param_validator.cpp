#include "frame/param_validator.h"

#include <cstring>

#include "frame/date_forms.h"
#include "frame/library_log.h"
#include "platform/paths.h"
#include "writers/writer_output.h"

namespace norvane {

namespace {

bool IsEmpty(const char* sz) { return sz == nullptr || sz[0] == '\0'; }

// The output can take the name: looked at, never opened nor created (a FIFO or a device there
// would hold the call; a final name made empty to test the folder could be left so by a kill).
// A refusal is logged with the name and its cause.
bool FileUsable(const char* szName) {
  if (IsEmpty(szName)) return false;
  const int iFault = iCheckOutputName(HostPath(szName));
  if (iFault == 0) return true;
  LibraryLogf("Arquivo %s recusado: %s", szName, OutputNameCause(iFault).c_str());
  return false;
}

}  // namespace

void CParamValidator::Clear() {
  m_iClass = 0;
  m_iArgNumber = 0;
}

int CParamValidator::Fail(int iClass, int iArgNumber) {
  m_iClass = iClass;
  m_iArgNumber = iArgNumber;
  return 1;
}

const char* CParamValidator::Keep(const char* szText) {
  m_copies.emplace_back(szText);
  return m_copies.back().c_str();
}

int CParamValidator::iCheck(int iArgNumber, const char*& rpszArg, int iKind, unsigned uFlags,
                            int /*iMaxLength*/) {
  if (iKind != 0) return 0;
  char szNormal[16];
  for (unsigned uBit = 1; uBit <= kCheckFileName; uBit <<= 1) {
    if ((uFlags & uBit) == 0) continue;
    switch (uBit) {
      case kCheckNotNull:
        if (rpszArg == nullptr) return Fail(1, iArgNumber);
        break;
      case kCheckDate:
      case kCheckDateOrEmpty:
        if (uBit == kCheckDateOrEmpty && IsEmpty(rpszArg)) break;
        if (iConvertDate(rpszArg, 2, szNormal, sizeof szNormal) != 0) return Fail(2, iArgNumber);
        if (std::strcmp(szNormal, rpszArg) != 0) rpszArg = Keep(szNormal);
        break;
      case kCheckTime:
      case kCheckTimeOrEmpty:
        if (uBit == kCheckTimeOrEmpty && IsEmpty(rpszArg)) break;
        if (iConvertTime(rpszArg, 1, szNormal, sizeof szNormal) != 0) return Fail(3, iArgNumber);
        if (std::strcmp(szNormal, rpszArg) != 0) rpszArg = Keep(szNormal);
        break;
      case kCheckNotEmpty:
        if (IsEmpty(rpszArg)) return Fail(6, iArgNumber);
        break;
      case kCheckFileName:
        if (!FileUsable(rpszArg)) return Fail(8, iArgNumber);
        break;
      default:
        break;
    }
  }
  return 0;
}

}  // namespace norvane
