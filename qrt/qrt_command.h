// The executors of the QRT/ECF groups, called by CCommand::iExecuteQrt with the command's code
// within the group, its parameter record (stQrtParams) and its reply record:
//
//   stQrtParams params;
//   params.aField[0].pszText = "99";   // type
//   params.aField[1].pszText = "02";   // index
//   stQrtReply reply{};
//   command.SetGroup(8); command.SetCode(1); command.SetParams(&params); command.SetReply(&reply);
//   int iResult = command.iExecuteQrt(0);
//   // iResult: 0 or a link code; reply.head.wReturnCode: the printer's, in the classic form
//
// A code outside its group's range is not sent (0; group 6: 1). The result is 0, a link error,
// or the outcome of the last reply field read.
#pragma once

#include <cstdint>

#include "link/command.h"
#include "qrt/qrt_records.h"

namespace norvane {

int iQrtExecFiscal(int32_t iCode, const stParamRef& params, stReplyArea& reply);      // 1
int iQrtExecNaoFiscal(int32_t iCode, const stParamRef& params, stReplyArea& reply);   // 2
int iQrtExecRelatorio(int32_t iCode, const stParamRef& params, stReplyArea& reply);   // 3
int iQrtExecConfig(int32_t iCode, const stParamRef& params, stReplyArea& reply);      // 5
int iQrtExecImpressora(int32_t iCode, const stParamRef& params, stReplyArea& reply);  // 6
int iQrtExecObter(int32_t iCode, const stParamRef& params, stReplyArea& reply);       // 8

// The compact fiscal-memory download (stQrtCompactParams, stQrtCompactReply): code 1 runs it,
// any other code gives 0 with nothing sent.
int iQrtExecCompactDownload(int32_t iCode, const stParamRef& params, stReplyArea& reply);

}  // namespace norvane
