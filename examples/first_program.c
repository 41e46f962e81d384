/* A first program: open the printer's port, ask one question, check the answer, read the
 * status the library kept, close the port. */
#include <stdio.h>
#include <string.h>

#include "norvane.h"

int main(int argc, char** argv) {
  char szClock[15] = "", szPrinter[17] = "", szFiscal[17] = "", szCode[5] = "", szText[61] = "";
  char szRecord[21] = "";
  if (argc > 1) { /* no options: --help, or anything else, says what it does and runs nothing */
    FILE* pOut = strcmp(argv[1], "--help") == 0 ? stdout : stderr;
    fprintf(pOut, "usage: first_program\nOpens COM1 at 9,600 baud ($NORVANE_ROOT/dev/COM1 when "
            "that exists, else /dev/ttyS0),\nreads the printer's clock and status, closes.\n");
    return pOut == stdout ? 0 : 2;
  }
  if (KORVA_Serial_Abrir_Porta(9600, 1) != 0) { /* COM1 at 9,600 baud, probed with a query */
    if (KORVA_Serial_Obter_Estado_Com() == 25) { /* no port open: the open itself failed */
      /* Without a port the state query asks nothing and gives the record the open left; its
       * second group is the link result: 2 no permission or the port held, 4 no device. */
      KORVA_Obter_Estado_Impressora(szRecord);
      printf("COM1 did not open: status record %s (link result %.4s)\n", szRecord, szRecord + 4);
    } else { /* the port opened but no printer answered the probe; it stays open until closed */
      printf("COM1 opened but no printer answered\n");
      KORVA_Serial_Fechar_Porta();
    }
    /* The log is off until something switches it on: this program, or the Log setting. */
    printf("the day log names the cause once it is on: call KORVA_Log(\"Logs\", 1) before the\n"
           "open, or set <Log>1</Log> in <root>/Norvane.xml (<root>: $NORVANE_ROOT, else\n"
           "~/.local/share/norvane); README, \"The day log and the settings\"\n");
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
