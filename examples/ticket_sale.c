/* A small fiscal ticket sold through the exported functions: open the port, open the ticket,
 * sell one item with a tax rate given as a number, read the subtotal, pay in cash, print a
 * message line and close. With the CAT52 setting on (as a freshly loaded library has it) the
 * sale is also recorded in the library's journal. */
#include <stdio.h>
#include <string.h>

#include "norvane.h"

static int Show(const char* szCall, int iResult) {
  printf("%s -> %d\n", szCall, iResult);
  return iResult;
}

int main(int argc, char** argv) {
  char szSubtotal[14] = "";
  int iFailures = 0;

  if (argc > 1) { /* no options: --help, or anything else, says what it does and runs nothing */
    FILE* pOut = strcmp(argv[1], "--help") == 0 ? stdout : stderr;
    fprintf(pOut, "usage: ticket_sale\n"
            "On the printer at COM1: opens a fiscal ticket, sells one item, pays in cash and\n"
            "closes it: run it against norvane_sim.\n");
    return pOut == stdout ? 0 : 2;
  }

  KORVA_Log("Logs", 1);
  if (Show("KORVA_Serial_Abrir_Porta(9600, COM1)", KORVA_Serial_Abrir_Porta(9600, 1)) != 0) return 1;
  iFailures += Show("KORVA_Fiscal_Abrir_Cupom", KORVA_Fiscal_Abrir_Cupom("", "", "", "", 0)) != 0;
  iFailures += Show("KORVA_Fiscal_Vender_Item(CAFE 500G, 1 x 12,99, 18%)",
                    KORVA_Fiscal_Vender_Item("001", "CAFE 500G", "1", 0, "UN", "1299", 2, "1800",
                                             1)) != 0;
  iFailures += Show("KORVA_Fiscal_Obter_SubTotal", KORVA_Fiscal_Obter_SubTotal(szSubtotal)) != 0;
  printf("  subtotal: %s\n", szSubtotal);
  iFailures += Show("KORVA_Fiscal_Pagamento(01, 12,99)",
                    KORVA_Fiscal_Pagamento("01", "1299", 2, "", "")) != 0;
  iFailures += Show("KORVA_Fiscal_Imprimir_Mensagem",
                    KORVA_Fiscal_Imprimir_Mensagem("OBRIGADO PELA PREFERENCIA", "", "", "", "", "",
                                                   "", "")) != 0;
  iFailures += Show("KORVA_Fiscal_Fechar_Cupom", KORVA_Fiscal_Fechar_Cupom(1, 0)) != 0;
  Show("KORVA_Serial_Fechar_Porta", KORVA_Serial_Fechar_Porta());
  return iFailures == 0 ? 0 : 1;
}
