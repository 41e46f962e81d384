/* A fiscal day through the exported functions: open the port, open the day, print an X
 * reading, and close the day with a Z reduction whose date and time the library takes from the
 * printer clock (the trace of that synchronisation is the line before the reduction's "HLO"
 * line in the day log). */
#include <stdio.h>
#include <string.h>

#include "norvane.h"

static int Show(const char* szCall, int iResult) {
  printf("%s -> %d\n", szCall, iResult);
  return iResult;
}

int main(int argc, char** argv) {
  char szReduction[5] = "";
  int iFailures = 0;

  if (argc > 1) { /* no options: --help, or anything else, says what it does and runs nothing */
    FILE* pOut = strcmp(argv[1], "--help") == 0 ? stdout : stderr;
    fprintf(pOut, "usage: fiscal_day\n"
            "On the printer at COM1: opens the fiscal day, prints an X reading and runs the Z\n"
            "reduction, which closes the day for good: run it against norvane_sim.\n");
    return pOut == stdout ? 0 : 2;
  }

  KORVA_Log("Logs", 1);
  if (Show("KORVA_Serial_Abrir_Porta(9600, COM1)", KORVA_Serial_Abrir_Porta(9600, 1)) != 0) return 1;
  iFailures += Show("KORVA_RelatorioFiscal_Abrir_Jornada", KORVA_RelatorioFiscal_Abrir_Jornada()) != 0;
  iFailures += Show("KORVA_RelatorioFiscal_LeituraX", KORVA_RelatorioFiscal_LeituraX()) != 0;
  iFailures += Show("KORVA_RelatorioFiscal_ReducaoZ(\"\", \"\", 'x')",
                    KORVA_RelatorioFiscal_ReducaoZ("", "", 'x', szReduction)) != 0;
  printf("  reduction number: %s\n", szReduction);
  Show("KORVA_Serial_Fechar_Porta", KORVA_Serial_Fechar_Porta());
  return iFailures == 0 ? 0 : 1;
}
