// The forty information queries of the classic command set (group 6, iExecObter) asked of a
// printer that speaks the QRT/ECF set, answered into the classic reply records in the places
// the classic executor fills. No dispatcher group and no export reaches it.
//
//   stTextParams block;
//   block.iSelector = 1;
//   stPrinterDataReply reply{};
//   stReplyArea area{&reply, sizeof reply, false};
//   int iResult = iQrtExecInformacoes(6, stParamRef(&block), area);
//   // iResult: 0 or a link error; reply.words: mapped from the QRT/ECF reply head
//
// The parameter record is the classic case's (stTextParams; case 33 stLetterTextParams); a
// case that needs one answers 14 without it, nothing sent. A case outside 1 to 40 answers 0,
// nothing sent. Without a record the request is still sent and nothing is stored.
#pragma once

#include <cstdint>

#include "link/command.h"

namespace norvane {

int iQrtExecInformacoes(int32_t iCase, const stParamRef& params, stReplyArea& reply);

}  // namespace norvane
