// The day log's line for the cause of a failed call: the argument refused, by its class and
// number, or the link failure met. Portuguese, as the rest of the log.
#pragma once

#include <cstdint>
#include <string>

namespace norvane {

// "Parametro recusado: argumento N, classe C (meaning)" for class x 256 + argument.
std::string ParamErrorCause(int32_t iParamError);
// "Falha de comunicacao com a impressora: meaning (resultado do link L)".
std::string LinkFailureCause(int32_t iLinkResult);

}  // namespace norvane
