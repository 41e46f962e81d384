/* A C program built against include/norvane.h alone: it calls the exports that need no
 * printer and prints what they answered, one line each. */
#include <stdio.h>
#include <string.h>

#include "norvane.h"

/* Prints the call, its result and its text on one line. The quotes keep an empty text visible, and
   szOutput must be a terminated string, so calls that give no text pass "". */
static void Show(const char* szCall, int iResult, const char* szOutput) {
  printf("%s -> %d \"%s\"\n", szCall, iResult, szOutput);
}

/* Judges no result itself: each one goes into the printed line and the exit code is 0 whatever the
   calls return, so a failure shows only in the output. */
int main(void) {
  char szText[1100];
  int iResult;

  iResult = KORVA_Log("Logs", 1);
  Show("KORVA_Log(Logs, 1)", iResult, "");
  iResult = KORVA_Log_Line("Linha do cliente C");
  Show("KORVA_Log_Line", iResult, "");

  /* Zeroed so that Show prints an empty text, not indeterminate bytes, if the call writes nothing.
     The next three calls reuse the buffer without clearing it. */
  memset(szText, 0, sizeof szText);
  iResult = KORVA_Obter_Versao_DLL(szText);
  Show("KORVA_Obter_Versao_DLL", iResult, szText);
  iResult = KORVA_Get_DLL_Version(szText);
  Show("KORVA_Get_DLL_Version", iResult, szText);

  iResult = KORVA_Obter_Mensagem_Erro("0a01", szText);
  Show("KORVA_Obter_Mensagem_Erro(0a01)", iResult, szText);
  iResult = KORVA_Get_Error_Message("9999", szText);
  Show("KORVA_Get_Error_Message(9999)", iResult, szText);

  /* Must come before the lookup of ValorTeste below, which reads back the value stored here. */
  iResult = KORVA_Config_Valor_Registro("ValorTeste", "4321");
  Show("KORVA_Config_Valor_Registro(ValorTeste, 4321)", iResult, "");
  /* Drops the error message left in the buffer, so the text printed next can only come from the
     lookup. */
  szText[0] = '\0';
  iResult = KORVA_Obter_Valor_Registro("ValorTeste", szText);
  Show("KORVA_Obter_Valor_Registro(ValorTeste)", iResult, szText);
  /* No line here stores this name. The buffer may still hold the previous value, so "" is shown in
     its place. */
  iResult = KORVA_Obter_Valor_Registro("ValorAusente", szText);
  Show("KORVA_Obter_Valor_Registro(ValorAusente)", iResult, "");

  iResult = KORVA_Config_Habilita_RJSSER16_Auto(1);
  Show("KORVA_Config_Habilita_RJSSER16_Auto(1)", iResult, "");
  iResult = KORVA_Config_Habilita_EAD(5);
  Show("KORVA_Config_Habilita_EAD(5)", iResult, "");
  iResult = KORVA_Config_Habilita_Emula_CMC7(1);
  Show("KORVA_Config_Habilita_Emula_CMC7(1)", iResult, "");

  iResult = KORVA_Sys_Aguardar_Arquivo("nao_existe.txt", 0, 0, 0);
  Show("KORVA_Sys_Aguardar_Arquivo(limit 0)", iResult, "");
  iResult = KORVA_Wait_File("nao_existe.txt", 30, 0, 1);
  Show("KORVA_Wait_File(no waiting)", iResult, "");
  iResult = KORVA_Sys_Informar_Handle_Janela(NULL);
  Show("KORVA_Sys_Informar_Handle_Janela", iResult, "");
  iResult = KORVA_Redraw_Window();
  Show("KORVA_Redraw_Window", iResult, "");
  iResult = KORVA_Block_Input(1);
  Show("KORVA_Block_Input(1)", iResult, "");
  iResult = KORVA_Controle_Papel(0);
  Show("KORVA_Controle_Papel(0)", iResult, "");

  iResult = KORVA_Config_Dados_Sintegra("Loja Exemplo", "Rua A", "10", "", "Centro", "Salvador",
                                        "40000000", "BA", "", "7133334444", "Maria");
  Show("KORVA_Config_Dados_Sintegra", iResult, "");
  /* Here the eighth argument is empty, where the call above gives "BA". */
  iResult = KORVA_Config_Sintegra_Data("Loja", "", "", "", "", "Salvador", "", "", "", "", "");
  Show("KORVA_Config_Sintegra_Data(no state)", iResult, "");
  iResult = KORVA_Config_Dados_SPED("1", "ab1c23d", "0", "2", "BA");
  Show("KORVA_Config_Dados_SPED", iResult, "");
  iResult = KORVA_Config_Dados_PAFECF("11222333000181", "", "", "Caixa", "1.0", "", "", "");
  Show("KORVA_Config_Dados_PAFECF", iResult, "");
  /* A null pointer, unlike the empty strings in the other arguments. */
  iResult = KORVA_Config_PAFECF_Data(NULL, "", "", "", "", "", "", "");
  Show("KORVA_Config_PAFECF_Data(null)", iResult, "");
  return 0;
}
