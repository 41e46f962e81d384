// The QRT/ECF dispatcher on the command object and the executors whose commands are built
// with their groups.
#include <span>

#include "qrt/qrt_builder.h"
#include "qrt/qrt_command.h"

namespace norvane {

namespace {

// The groups' code ranges. Their command rows come with the builders of each group; until a
// code has its row, it gives 1 and sends nothing.
constexpr qrt::stCodeRange kConfigRange{1, 26, 0};

}  // namespace

int iQrtExecConfig(int32_t iCode, const stParamRef& params, stReplyArea& reply) {
  return qrt::iRunGroup(kConfigRange, {}, iCode, params, reply);
}

int CCommand::iExecuteQrt(int32_t iOperand) {
  if (iOperand >= 0) m_iQrtOperand = iOperand;
  stReplyArea reply{m_pReply, m_nReplySize, false};
  // Run once: unlike the classic dispatcher, nothing is repeated and nothing follows.
  switch (m_iGroup) {
    case 1: return iQrtExecFiscal(m_iCode, m_params, reply);
    case 2: return iQrtExecNaoFiscal(m_iCode, m_params, reply);
    case 3: return iQrtExecRelatorio(m_iCode, m_params, reply);
    case 5: return iQrtExecConfig(m_iCode, m_params, reply);
    case 6: return iQrtExecImpressora(m_iCode, m_params, reply);
    case 8: return iQrtExecObter(m_iCode, m_params, reply);
    default: return 1;
  }
}

}  // namespace norvane
