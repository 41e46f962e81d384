// The entry into the MIL mode and the exit from the MIL and MIT modes on a printer driven with
// the QRT/ECF set. Both exits share one code: the MIL one sends no field, the MIT one six.
// Each answers the link result itself when the link failed, and 1 when the printer refused.
#include "frame/norvane_app.h"
#include "qrt/qrt_operation_pattern.h"

namespace norvane {

namespace {

constexpr int32_t kGroupConfig = 5;
enum : int32_t {
  kEnterMil = 22,
  kLeaveMil = 23,
  kLeaveMit = 24,
};

int iRunMode(CNorvaneApp& app, int32_t iCode, const qrt::CRequestFields& fields) {
  stQrtHead head{};
  return qrt::iWithLinkResult(app, qrt::iRunOperation(app, kGroupConfig, iCode, fields, head));
}

}  // namespace

int CNorvaneApp::iQrtEntrarMIL(const char* szDate, const char* szTime, const char* szArg3,
                               const char* szArg4) {
  qrt::COperationChecks check(*this);
  if (!check.bPresent(1, szDate) || !check.bPresent(2, szTime) || !check.bPresent(3, szArg3) ||
      !check.bPresent(4, szArg4)) {
    return 1;
  }
  qrt::CRequestFields fields;
  fields.Text(szDate).Text(szTime).Text(szArg3).Text(szArg4);
  return iRunMode(*this, kEnterMil, fields);
}

int CNorvaneApp::iQrtSairMIL() {
  qrt::CRequestFields fields;
  return iRunMode(*this, kLeaveMil, fields);
}

int CNorvaneApp::iQrtSairMIT(const char* szArg1, const char* szArg2, const char* szArg3,
                             const char* szArg4, const char* szArg5, const char* szArg6) {
  qrt::COperationChecks check(*this);
  const char* const apszArg[] = {szArg1, szArg2, szArg3, szArg4, szArg5, szArg6};
  qrt::CRequestFields fields;
  for (int i = 0; i < 6; ++i) {
    if (!check.bPresent(i + 1, apszArg[i])) return 1;
    fields.Text(apszArg[i]);
  }
  return iRunMode(*this, kLeaveMit, fields);
}

}  // namespace norvane
