/* The library's main job as it stands: load it, switch its log on, ask a printer-free question
 * and leave the day log behind. */
#include <stdio.h>

#include "norvane.h"

int main(void) {
  char szVersion[16] = "";
  int iResult = KORVA_Log("Logs", 1);
  printf("KORVA_Log(\"Logs\", 1) -> %d\n", iResult);
  KORVA_Log_Line("Demonstracao da biblioteca Norvane");
  iResult = KORVA_Obter_Versao_DLL(szVersion);
  printf("KORVA_Obter_Versao_DLL -> %d, version \"%s\"\n", iResult, szVersion);
  return iResult;
}
