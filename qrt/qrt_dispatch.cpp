// The QRT/ECF dispatcher on the command object; each group's executor lives with its rows.
#include "qrt/qrt_command.h"

namespace norvane {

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
