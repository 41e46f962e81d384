/* Talking to a printer through the exported functions: open the port, read who the printer
 * is (model, serial number, firmware build), its clock, counters and status, and close. */
#include <stdio.h>
#include <string.h>

#include "norvane.h"

/* Characters [iFrom, iFrom + iCount) of a fixed-width text, without the blanks around them. */
static void Field(const char* szText, int iFrom, int iCount, char* szOut, size_t nOutSize) {
  int iLength = (int)strlen(szText);
  /* The end is cut to the text's real length, so a short text is never read past its terminator.
     With an empty text, a request for 20 characters from 60 gets iEnd 0: no loop runs and szOut
     becomes "". */
  int iEnd = iFrom + iCount < iLength ? iFrom + iCount : iLength;
  size_t n = 0;
  while (iFrom < iEnd && szText[iFrom] == ' ') ++iFrom;
  while (iEnd > iFrom && szText[iEnd - 1] == ' ') --iEnd;
  /* Stops one short of nOutSize to leave room for the terminator; a full 20-character field just
     fits a 21-byte buffer. */
  for (; iFrom < iEnd && n + 1 < nOutSize; ++iFrom) szOut[n++] = szText[iFrom];
  szOut[n] = '\0';
}

int main(int argc, char** argv) {
  /* Each size is the text plus its terminator. The "" zero-fills the whole array, so the prints
     below stay valid when a query writes nothing; szModel and szSerial go without because Field
     terminates them. */
  char szPrinterData[109] = "";
  char szModel[21];
  char szSerial[21];
  char szBuild[4] = "";
  int iDsKeySupport = 0;
  char szClock[15] = "";
  char szCounters[85] = "";
  char szState[21] = "";
  char szPrinterBits[17] = "";
  char szFiscalBits[17] = "";
  char szReturnCode[5] = "";
  char szMessage[61] = "";
  int iResult;
  int i;

  if (argc > 1) { /* no options: --help, or anything else, says what it does and runs nothing */
    FILE* pOut = strcmp(argv[1], "--help") == 0 ? stdout : stderr;
    fprintf(pOut, "usage: printer_identity\n"
            "On the printer at COM1: reads its model, serial number, firmware build, clock,\n"
            "counters and status, then closes the port.\n");
    return pOut == stdout ? 0 : 2;
  }

  KORVA_Log("Logs", 1);
  iResult = KORVA_Serial_Abrir_Porta(9600, 1);
  printf("KORVA_Serial_Abrir_Porta(9600, COM1) -> %d\n", iResult);
  if (iResult != 0) return 1;

  iResult = KORVA_Obter_Dados_Impressora(szPrinterData);
  Field(szPrinterData, 60, 20, szModel, sizeof szModel);
  Field(szPrinterData, 0, 20, szSerial, sizeof szSerial);
  printf("KORVA_Obter_Dados_Impressora -> %d\n", iResult);
  printf("  model          %s\n", szModel);
  printf("  serial number  %s\n", szSerial);

  iResult = KORVA_Get_Firmware_Build(szBuild, &iDsKeySupport);
  printf("KORVA_Get_Firmware_Build -> %d, build %s, DS key %s\n", iResult, szBuild,
         iDsKeySupport ? "supported" : "not supported");

  iResult = KORVA_Obter_Hora_Relogio(szClock);
  /* The clock is DDMMYYYYHHMMSS: "04032024153000" prints as 04/03/2024 15:30:00. */
  printf("KORVA_Obter_Hora_Relogio -> %d, %.2s/%.2s/%.4s %.2s:%.2s:%.2s\n", iResult, szClock,
         szClock + 2, szClock + 4, szClock + 8, szClock + 10, szClock + 12);

  iResult = KORVA_Obter_Contadores(szCounters);
  printf("KORVA_Obter_Contadores -> %d\n ", iResult);
  /* The counters are run together, six characters each: 84 characters give 14 groups. A remainder
     under six is not printed. */
  for (i = 0; i + 6 <= (int)strlen(szCounters); i += 6) printf(" %.6s", szCounters + i);
  printf("\n");

  /* Asked after the other queries because the record keeps the parameter error and return code of
     the command before it. */
  iResult = KORVA_Obter_Estado_Impressora(szState);
  printf("KORVA_Obter_Estado_Impressora -> %d, \"%s\"\n", iResult, szState);
  iResult = KORVA_Obter_Estado_ImpressoraEX(szPrinterBits, szFiscalBits, szReturnCode, szMessage);
  printf("KORVA_Obter_Estado_ImpressoraEX -> %d\n", iResult);
  printf("  printer status %s\n  fiscal status  %s\n  return code    %s: %s\n", szPrinterBits,
         szFiscalBits, szReturnCode, szMessage);

  iResult = KORVA_Serial_Fechar_Porta();
  printf("KORVA_Serial_Fechar_Porta -> %d\n", iResult);
  /* Each call overwrites iResult, so the exit status is the close's; a query's result shows only
     in its printed line. */
  return iResult;
}
