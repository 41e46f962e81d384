// The day log's line for the cause of a failed call: the argument refused, by its class and
// number, or the link failure met. Portuguese, as the rest of the log.
#pragma once

#include <cstdint>
#include <string>

namespace norvane {

// "Parametro recusado: argumento N, classe C (meaning)" for class x 256 + argument; an
// argument given (not 0) is named in place of the code's own, for a code several share. A code
// below 0x0100 is the function's own and is named as a code only.
std::string ParamErrorCause(int32_t iParamError, int32_t iArgument = 0);
// "Falha de comunicacao com a impressora: meaning (resultado do link L)".
std::string LinkFailureCause(int32_t iLinkResult);
// "Impressora recusou o comando: codigo de retorno XXXX (message)", the message from the
// return-code table.
std::string ReturnCodeCause(int32_t iReturnCode);

}  // namespace norvane
