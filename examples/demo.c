/* The library's main job as it stands: load it, switch its log on, ask a printer-free question
 * and leave the day log behind. */
#include <stdio.h>
#include <string.h>

#include "norvane.h"

int main(int argc, char** argv) {
  if (argc > 1) { /* no options: --help, or anything else, says what it does and runs nothing */
    FILE* pOut = strcmp(argv[1], "--help") == 0 ? stdout : stderr;
    fprintf(pOut, "usage: demo\n"
            "Switches the day log on (<root>/CF/Logs/kolog_NN.txt, <root> being\n"
            "$NORVANE_ROOT), writes a line into it and asks the library's version;\n"
            "no printer needed.\n");
    return pOut == stdout ? 0 : 2;
  }
  char szVersion[16] = "";
  int iResult = KORVA_Log("Logs", 1);
  printf("KORVA_Log(\"Logs\", 1) -> %d\n", iResult);
  KORVA_Log_Line("Demonstracao da biblioteca Norvane");
  iResult = KORVA_Obter_Versao_DLL(szVersion);
  printf("KORVA_Obter_Versao_DLL -> %d, version \"%s\"\n", iResult, szVersion);
  return iResult;
}
