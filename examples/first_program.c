/* A first program: open the printer's port, ask one question, check the answer, read the
 * status the library kept, close the port. */
#include <stdio.h>

#include "norvane.h"

int main(void) {
  char szClock[15] = "", szPrinter[17] = "", szFiscal[17] = "", szCode[5] = "", szText[61] = "";
  if (KORVA_Serial_Abrir_Porta(9600, 1) != 0) { /* COM1 at 9,600 baud, probed with a query */
    printf("no printer answers on COM1\n");
    return 1;
  }
  int iResult = KORVA_Obter_Hora_Relogio(szClock); /* DDMMYYYYHHMMSS */
  if (iResult == 0) printf("printer clock %.8s %.6s\n", szClock, szClock + 8);
  else printf("the clock query failed with %d\n", iResult);
  /* The status of the last command: both status words and the return code with its text. */
  if (KORVA_Obter_Estado_ImpressoraEX(szPrinter, szFiscal, szCode, szText) == 0)
    printf("printer %s fiscal %s return code %s: %s\n", szPrinter, szFiscal, szCode, szText);
  KORVA_Serial_Fechar_Porta();
  return iResult;
}
