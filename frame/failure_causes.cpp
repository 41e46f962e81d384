/*
 * Words a failed call's number as one Portuguese line. A parameter code is split by arithmetic
 * into class and argument, and the class is looked up in a small table; a link result or a printer
 * return code takes its meaning from a function of another module. Each line is built in a local
 * buffer and returned as a string, so the functions here can be called in any order.
 */
#include "frame/failure_causes.h"

#include <cstdio>

#include "frame/return_messages.h"
#include "link/serial_link.h"

namespace norvane {

namespace {

// The classes whose meaning is the same in every function; the others are the function's own.
struct stParamClass {
  int32_t iClass;
  const char* szMeaning;
};

constexpr stParamClass kParamClasses[] = {
    {1, "argumento ausente"},
    {2, "data ausente ou invalida"},
    {3, "hora ausente ou invalida"},
    {6, "texto ausente ou vazio"},
    {7, "texto longo demais ou valor fora do limite"},
    {8, "arquivo que nao pode ser aberto, criado ou gravado"},
    {11, "arquivo de memoria do chamador recusado ou nao lido inteiro"},
    {12, "numero invalido"},
    {13, "pasta raiz, ou pasta a caminho de um arquivo sob ela, recusada"},
};

const char* ParamClassMeaning(int32_t iClass) {
  for (const stParamClass& row : kParamClasses) {
    if (row.iClass == iClass) return row.szMeaning;
  }
  // A class outside the table, such as 4 or 5, gets this text, so the caller's %s is never handed
  // a null.
  return "ver a funcao na referencia";
}

}  // namespace

std::string ParamErrorCause(int32_t iParamError, int32_t iNamedArgument) {
  // 0x0203 is 515: 515 / 256 gives class 2, and 515 % 256 gives argument 3.
  const int32_t iClass = iParamError / 256;
  const int32_t iArgument = iNamedArgument != 0 ? iNamedArgument : iParamError % 256;
  char szLine[160];
  // Below 0x0100 a code is a function's own, not class x 256 + argument: 0x0007 names no
  // seventh argument.
  if (iClass == 0 && iNamedArgument == 0) {
    std::snprintf(szLine, sizeof szLine,
                  "Parametro recusado: codigo 0x%04X, proprio da funcao (ver a funcao na "
                  "referencia)",
                  static_cast<unsigned>(iParamError) & 0xFFFFu);
    return szLine;
  }
  // Class 0 also comes here when the caller named the argument: code 0x0007 with argument 2 reads
  // "argumento 2, classe 0 (ver a funcao na referencia)".
  std::snprintf(szLine, sizeof szLine,
                "Parametro recusado: argumento %d, classe %d (%s), codigo 0x%04X", iArgument,
                iClass, ParamClassMeaning(iClass), static_cast<unsigned>(iParamError) & 0xFFFFu);
  return szLine;
}

std::string LinkFailureCause(int32_t iLinkResult) {
  char szLine[160];
  std::snprintf(szLine, sizeof szLine,
                "Falha de comunicacao com a impressora: %s (resultado do link %d)",
                LinkResultText(iLinkResult), iLinkResult);
  return szLine;
}

std::string ReturnCodeCause(int32_t iReturnCode) {
  char szCode[8];
  // The mask keeps four hex digits whatever the sign: -1 gives "FFFF", which fits with its
  // terminator.
  std::snprintf(szCode, sizeof szCode, "%04X", static_cast<unsigned>(iReturnCode) & 0xFFFFu);
  char szMessage[kErrorMessageSize];
  iGetErrorMessage(szCode, szMessage, sizeof szMessage);
  char szLine[160];
  std::snprintf(szLine, sizeof szLine, "Impressora recusou o comando: codigo de retorno %s (%s)",
                szCode, szMessage);
  return szLine;
}

}  // namespace norvane
