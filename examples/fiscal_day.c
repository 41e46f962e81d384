/* A fiscal day through the exported functions: open the port, open the day, print an X
 * reading, and close the day with a Z reduction whose date and time the library takes from the
 * printer clock (the trace of that synchronisation is the line before the reduction's "HLO"
 * line in the day log).
 *
 * A Z the printer made returns 0 even when the library could not make the day's files: the
 * status record then carries parameter error 0x0800 and temp_ctp.log in the printer's folder
 * says which file was not made and why. The example reads the record right after the Z, says
 * so and exits 3 in that case. */
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "example_root.h"
#include "norvane.h"

/* The status record's parameter error of a Z whose own files were not made. */
#define DAY_FILES_NOT_MADE 0x0800
/* Exit status: the Z was made, its files were not. */
#define EXIT_FILES_NOT_MADE 3

static int Show(const char* szCall, int iResult) {
  printf("%s -> %d\n", szCall, iResult);
  return iResult;
}

/* The printer's folder log, under the default data folder of the README's "Where the library
 * keeps its files": <root>/CF/Korva/Norvane/DataFiles/<serial>/temp_ctp.log. */
static void ShowFilesLog(void) {
  char szPrinterData[109] = "";
  char szSerial[21] = "";
  char szName[128];
  char szPath[1024];
  const char* pSerial;
  size_t nLength;
  if (KORVA_Obter_Dados_Impressora(szPrinterData) != 0) {
    printf("  see temp_ctp.log in the printer's folder (the serial number could not be read)\n");
    return;
  }
  for (pSerial = szPrinterData; pSerial < szPrinterData + 20 && *pSerial == ' '; ++pSerial) {
  }
  nLength = strnlen(pSerial, (size_t)(szPrinterData + 20 - pSerial));
  while (nLength > 0 && isspace((unsigned char)pSerial[nLength - 1])) --nLength;
  memcpy(szSerial, pSerial, nLength);
  snprintf(szName, sizeof szName, "\\CF\\Korva\\Norvane\\DataFiles\\%s\\temp_ctp.log", szSerial);
  if (ExampleHostPath(szName, szPath, sizeof szPath) != 0) {
    printf("  see temp_ctp.log in the printer's folder %s\n", szSerial);
    return;
  }
  printf("  see %s for which file and why\n", szPath);
}

int main(int argc, char** argv) {
  char szReduction[5] = "";
  char szState[21] = "";
  char szParamError[5] = "";
  int iFailures = 0;
  int iReduction;
  unsigned long ulParamError;
  int bFilesNotMade = 0;

  if (argc > 1) { /* no options: --help, or anything else, says what it does and runs nothing */
    FILE* pOut = strcmp(argv[1], "--help") == 0 ? stdout : stderr;
    fprintf(pOut, "usage: fiscal_day\n"
            "On the printer at COM1: opens the fiscal day, prints an X reading and runs the Z\n"
            "reduction, which closes the day for good: run it against norvane_sim.\n"
            "Exits 0 when every call succeeded and the Z made its files, 1 when a call failed,\n"
            "3 when the Z was made but its files were not (status record 0x0800: the printer\n"
            "folder's temp_ctp.log says why).\n");
    return pOut == stdout ? 0 : 2;
  }

  KORVA_Log("Logs", 1);
  if (Show("KORVA_Serial_Abrir_Porta(9600, COM1)", KORVA_Serial_Abrir_Porta(9600, 1)) != 0) return 1;
  iFailures += Show("KORVA_RelatorioFiscal_Abrir_Jornada", KORVA_RelatorioFiscal_Abrir_Jornada()) != 0;
  iFailures += Show("KORVA_RelatorioFiscal_LeituraX", KORVA_RelatorioFiscal_LeituraX()) != 0;
  iReduction = Show("KORVA_RelatorioFiscal_ReducaoZ(\"\", \"\", 'x')",
                    KORVA_RelatorioFiscal_ReducaoZ("", "", 'x', szReduction));
  iFailures += iReduction != 0;
  printf("  reduction number: %s\n", szReduction);
  /* The record of the Z, before any other call replaces it: the state query keeps its
   * parameter error and return code beside the fresh status words. */
  if (iReduction == 0 && KORVA_Obter_Estado_Impressora(szState) == 0 && strlen(szState) == 20) {
    memcpy(szParamError, szState, 4);
    ulParamError = strtoul(szParamError, NULL, 16);
    if (ulParamError == DAY_FILES_NOT_MADE) {
      bFilesNotMade = 1;
      printf("  the Z reduction was made, but the day's files were not: status record %s\n", szState);
      ShowFilesLog();
    }
  }
  Show("KORVA_Serial_Fechar_Porta", KORVA_Serial_Fechar_Porta());
  if (iFailures != 0) return 1;
  return bFilesNotMade ? EXIT_FILES_NOT_MADE : 0;
}
