// How a failed download says why: the refusal of a reading, a block cut short and a file that
// cannot be made each leave their code in the status record and a log line.
#include <algorithm>

#include "downloads/dump_destination.h"
#include "downloads/memory_runs.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "link/serial_link.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "platform/run_folder.h"

namespace norvane {

int iRefusedAsFailure(CNorvaneApp& app, int iResult) {
  const stLastStatus status = app.LastStatus();
  if (iResult != 0) {
    if (status.iLinkResult == 0 && status.iParamError == 0 && status.iReturnCode == 0) {
      return iIncompleteReply(app);
    }
    return iResult;
  }
  if (status.iReturnCode == 0) return 0;
  LibraryLogf("Download: pedido recusado pela impressora, codigo 0x%04X",
              static_cast<unsigned>(status.iReturnCode));
  return 1;
}

int iIncompleteReply(CNorvaneApp& app) {
  const stLastStatus status = app.LastStatus();
  LibraryLogf("Download: resposta da impressora incompleta");
  app.SetStatusAll({.iLinkResult = kLinkFieldMissing,
                    .iPrinterStatus = status.iPrinterStatus,
                    .iFiscalStatus = status.iFiscalStatus});
  return 1;
}

void PutStatusBack(CNorvaneApp& app, const stLastStatus& kept) {
  app.SetStatusAll({.iParamError = kept.iParamError, .iLinkResult = kept.iLinkResult,
                    .iPrinterStatus = kept.iPrinterStatus, .iFiscalStatus = kept.iFiscalStatus,
                    .iReturnCode = kept.iReturnCode});
}

int iFileNotCreated(CNorvaneApp& app, int iArg) {
  LibraryLogf("Download: arquivo do argumento %d nao pode ser criado ou gravado", iArg);
  app.SetStatusAll({.iParamError = 8 * 256 + iArg});
  return 1;
}

namespace {

// One call runs on a thread at a time; each thread keeps its own.
thread_local int tMfDestination = 1;
thread_local int tMfdDestination = 1;

}  // namespace

CDumpDestinations::CDumpDestinations(int iMfArgument, int iMfdArgument)
    : m_iOuterMf(tMfDestination), m_iOuterMfd(tMfdDestination) {
  tMfDestination = iMfArgument;
  tMfdDestination = iMfdArgument;
}

CDumpDestinations::~CDumpDestinations() {
  tMfDestination = m_iOuterMf;
  tMfdDestination = m_iOuterMfd;
}

int CDumpDestinations::iMfArgument() { return tMfDestination; }
int CDumpDestinations::iMfdArgument() { return tMfdDestination; }

namespace {

constexpr int kFileNameClass = 8;

// The destinations whose locks the live CDestinationLocks of this thread hold (host paths).
thread_local std::vector<std::string> tHeldDestinations;

bool bHeldHere(const std::string& sHost) {
  return std::find(tHeldDestinations.begin(), tHeldDestinations.end(), sHost) != tHeldDestinations.end();
}

}  // namespace

CDestinationLocks::~CDestinationLocks() { Release(); }

void CDestinationLocks::Release() {
  for (const std::string& sHost : m_held) {
    const auto it = std::find(tHeldDestinations.begin(), tHeldDestinations.end(), sHost);
    if (it != tHeldDestinations.end()) tHeldDestinations.erase(it);
  }
  m_held.clear();
  m_locks.clear();
}

int CDestinationLocks::iTake(CNorvaneApp& app, const std::vector<std::pair<std::string_view, int>>& destinations) {
  struct stWanted {
    std::string sHost;
    std::string_view sPath;
    int iArgument;
  };
  std::vector<stWanted> wanted;
  for (const auto& [sPath, iArgument] : destinations) {
    if (sPath.empty()) continue;
    std::string sHost = HostPath(sPath);
    const bool bTwice = std::any_of(wanted.begin(), wanted.end(), [&](const stWanted& w) { return w.sHost == sHost; });
    if (bTwice || bHeldHere(sHost) || bInWorkingRunFolder(sHost)) continue;
    wanted.push_back({std::move(sHost), sPath, iArgument});
  }
  // One order for every call: two downloads of one pair in opposite orders never refuse each other both.
  std::sort(wanted.begin(), wanted.end(), [](const stWanted& a, const stWanted& b) { return a.sHost < b.sHost; });
  for (const stWanted& w : wanted) {
    stLockRefusal refusal;
    std::unique_ptr<CFileLock> pLock = LockOutputPrefix("", w.sPath, &refusal);
    if (!pLock) {
      Release();
      return iOutputsLockRefused(app, "Arquivo " + std::string(w.sPath), refusal, kFileNameClass * 256 + w.iArgument);
    }
    m_locks.push_back(std::move(pLock));
    m_held.push_back(w.sHost);
    tHeldDestinations.push_back(w.sHost);
  }
  return 0;
}

int iFailureCode(CNorvaneApp& app, int iParamError) {
  // A failure this call recorded first says why; what an earlier call left does not.
  const stLastStatus status = app.LastStatus();
  const bool bOwnFailure = app.bStatusWrittenInCall() &&
                           (status.iParamError != 0 || status.iLinkResult != 0 ||
                            status.iReturnCode != 0);
  if (!bOwnFailure) {
    app.SetStatusAll({.iParamError = iParamError, .iPrinterStatus = status.iPrinterStatus,
                      .iFiscalStatus = status.iFiscalStatus});
  }
  return 1;
}

}  // namespace norvane
