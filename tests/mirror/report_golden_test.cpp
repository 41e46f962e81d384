/*
 * Pins the exact bytes that three report layouts, A, B and C, put into a mirror file, for a
 * reading of a day with sales and for a reduction of a day without movement. One scenario of raw
 * values feeds a totals builder per layout, a render function writes those totals through
 * CMirrorWriter, and the file is read back and compared whole with a golden string. The fixture
 * supplies the fake environment and the create, render, flush, read sequence that the golden tests
 * share. A separate test takes the same bodies as lists of lines, without a file, and checks their
 * widths.
 */
#include <gtest/gtest.h>

#include <string>

#include "mirror/report_scenarios.h"
#include "support/fake_env.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::Lines;

// The report bodies of an X reading of a day with sales and of a Z reduction without movement,
// as the file holds them. Layout C rounds the tax of 124,50 at 7 % (8,715) up to 8,72 where
// layouts A and B print the record's truncated 8,71.
const char kReadingA[] =
    "                       CONTADORES                       \r\n"
    "Geral de Opera\xE7\xE3o N\xE3o-Fiscal:                     000045\r\n"
    "Contador de Reinicio de Opera\xE7\xE3o:                    002\r\n"
    "Contador de Redu\xE7\xE3o Z:                              0012\r\n"
    "Contador de Cupom Fiscal:                         001100\r\n"
    "Contador de Fita-Detalhe:                         000005\r\n"
    "Comprovante de Cr\xE9" "dito ou D\xE9" "bito:                   0003\r\n"
    "Geral de Relat\xF3rio Gerencial:                     000007\r\n"
    "Geral Oper. N\xE3o-Fiscal Canc.:                       0001\r\n"
    "Cupom Fiscal Cancelado:                             0004\r\n"
    "                     TOTALIZADORES                      \r\n"
    "TOTALIZADOR GERAL:                             123456,78\r\n"
    "VENDA BRUTA DI\xC1RIA:                              2500,00\r\n"
    "CANCELAMENTO ICMS:                                 15,00\r\n"
    "DESCONTO ICMS:                                      5,00\r\n"
    "Total de ISSQN:                                   100,00\r\n"
    "CANCELAMENTO ISSQN:                                 0,00\r\n"
    "DESCONTO ISSQN:                                     2,00\r\n"
    "                                          --------------\r\n"
    "VENDA L\xCDQUIDA:                                   2378,00\r\n"
    "ACR\xC9SCIMO ICMS:                                     3,00\r\n"
    "ACR\xC9SCIMO ISSQN:                                    0,00\r\n"
    "                          ICMS                          \r\n"
    "Totalizador        Base C\xE1lculo(R$)          Imposto(R$)\r\n"
    "T18,00%                     1500,00               270,00\r\n"
    "T07,00%                      124,50                 8,71\r\n"
    "                  --------------------------------------\r\n"
    "Total ICMS:                 1624,50               278,71\r\n"
    "N\xE3o Tributados                       Valor Acumulado(R$)\r\n"
    "F1 =                                               20,00\r\n"
    "I1 =                                                0,00\r\n"
    "N1 =                                                3,00\r\n"
    "                         ISSQN                          \r\n"
    "Totalizador        Base C\xE1lculo(R$)          Imposto(R$)\r\n"
    "S05,00%                      100,00                 5,00\r\n"
    "                  --------------------------------------\r\n"
    "Total ISSQN:                 100,00                 5,00\r\n"
    "N\xE3o Tributados                       Valor Acumulado(R$)\r\n"
    "FS1 =                                               0,00\r\n"
    "IS1 =                                               1,50\r\n"
    "NS1 =                                               0,00\r\n"
    "               TOTALIZADORES N\xC3O FISCAIS                \r\n"
    "N\xBA   Opera\xE7\xE3o                   CON  Valor Acumulado(R$)\r\n"
    " 1   SANGRIA                   0003                50,00\r\n"
    " 3   SUPRIMENTO                0002               100,00\r\n"
    "                                          --------------\r\n"
    "Total Oper N\xE3o-Fiscais                            150,00\r\n"
    "ACRE N\xC3O-FISC                                       0,00\r\n"
    "DESC N\xC3O-FISC                                       0,00\r\n"
    "CANC N\xC3O-FISC                                       0,00\r\n"
    "                  RELAT\xD3RIO GERENCIAL                   \r\n"
    "N\xBA   Relat\xF3rio                                       CER\r\n"
    " 1   GERAL                                          0005\r\n"
    "                   MEIOS DE PAGAMENTO                   \r\n"
    "N\xBA   Meio de Pagamento               Valor Acumulado(R$)\r\n"
    " 1   DINHEIRO                                    2000,00\r\n"
    " 2   CARTAO (V)                                   378,00\r\n"
    "TROCO                                              10,00\r\n"
    "Comprovante N\xE3o Emitido:                            0000\r\n"
    "Tempo Emitindo Doc. Fiscal:                     01:02:05\r\n"
    "Tempo Operacional:                              12:34:56\r\n"
    "Qtd. Redu\xE7\xF5" "es Restantes:                            1500\r\n"
    "N\xFAmero s\xE9rie MFD:                     KV0123456789012345\r\n";

// Accented letters are single bytes, as in Latin-1, so one letter takes one column; saved as UTF-8
// they would take two bytes and break both the comparison and the width. A literal is split where
// the letter after an escape is itself a hex digit: a \x escape takes in as many hex digits as
// follow, so "Cr\xE9" "dito" must not be joined, whereas "N\xE3o" needs no split because o is no
// hex digit. Amounts without movement are masked with asterisks, but the tax column and
// TOTALIZADOR GERAL still print 0,00 in this layout.
const char kReductionA[] =
    "MOVIMENTO DO DIA: 11/03/2024                            \r\n"
    "SEM MOVIMENTO FISCAL                                    \r\n"
    "                       CONTADORES                       \r\n"
    "Geral de Opera\xE7\xE3o N\xE3o-Fiscal:                     000046\r\n"
    "Contador de Reinicio de Opera\xE7\xE3o:                    002\r\n"
    "Contador de Redu\xE7\xE3o Z:                              0013\r\n"
    "Contador de Cupom Fiscal:                         001100\r\n"
    "Contador de Fita-Detalhe:                         000005\r\n"
    "Comprovante de Cr\xE9" "dito ou D\xE9" "bito:                   0003\r\n"
    "Geral de Relat\xF3rio Gerencial:                     000007\r\n"
    "Geral Oper. N\xE3o-Fiscal Canc.:                       0001\r\n"
    "Cupom Fiscal Cancelado:                             0004\r\n"
    "                     TOTALIZADORES                      \r\n"
    "TOTALIZADOR GERAL:                                  0,00\r\n"
    "VENDA BRUTA DI\xC1RIA:                       ***********,**\r\n"
    "CANCELAMENTO ICMS:                         **********,**\r\n"
    "DESCONTO ICMS:                             **********,**\r\n"
    "Total de ISSQN:                           ***********,**\r\n"
    "CANCELAMENTO ISSQN:                        **********,**\r\n"
    "DESCONTO ISSQN:                            **********,**\r\n"
    "                                          --------------\r\n"
    "VENDA L\xCDQUIDA:                             **********,**\r\n"
    "ACR\xC9SCIMO ICMS:                            **********,**\r\n"
    "ACR\xC9SCIMO ISSQN:                           **********,**\r\n"
    "                          ICMS                          \r\n"
    "Totalizador        Base C\xE1lculo(R$)          Imposto(R$)\r\n"
    "T18,00%               **********,**                 0,00\r\n"
    "                  --------------------------------------\r\n"
    "Total ICMS:           **********,**                 0,00\r\n"
    "N\xE3o Tributados                       Valor Acumulado(R$)\r\n"
    "F1 =                                       **********,**\r\n"
    "I1 =                                       **********,**\r\n"
    "N1 =                                       **********,**\r\n"
    "                         ISSQN                          \r\n"
    "Totalizador        Base C\xE1lculo(R$)          Imposto(R$)\r\n"
    "S05,00%               **********,**                 0,00\r\n"
    "                  --------------------------------------\r\n"
    "Total ISSQN:          **********,**                 0,00\r\n"
    "N\xE3o Tributados                       Valor Acumulado(R$)\r\n"
    "FS1 =                                      **********,**\r\n"
    "IS1 =                                      **********,**\r\n"
    "NS1 =                                      **********,**\r\n"
    "               TOTALIZADORES N\xC3O FISCAIS                \r\n"
    "N\xBA   Opera\xE7\xE3o                   CON  Valor Acumulado(R$)\r\n"
    " 1   SANGRIA                   0000        **********,**\r\n"
    " 2   SUPRIMENTO                0000        **********,**\r\n"
    "                                          --------------\r\n"
    "Total Oper N\xE3o-Fiscais                     **********,**\r\n"
    "ACRE N\xC3O-FISC                              **********,**\r\n"
    "DESC N\xC3O-FISC                              **********,**\r\n"
    "CANC N\xC3O-FISC                              **********,**\r\n"
    "                  RELAT\xD3RIO GERENCIAL                   \r\n"
    "N\xBA   Relat\xF3rio                                       CER\r\n"
    " 1   GERAL                                          0000\r\n"
    "                   MEIOS DE PAGAMENTO                   \r\n"
    "N\xBA   Meio de Pagamento               Valor Acumulado(R$)\r\n"
    " 1   DINHEIRO                              **********,**\r\n"
    "TROCO                                      **********,**\r\n"
    "Comprovante N\xE3o Emitido:                            0000\r\n"
    "Tempo Emitindo Doc. Fiscal:                     00:00:00\r\n"
    "Tempo Operacional:                              00:00:00\r\n"
    "Qtd. Redu\xE7\xF5" "es Restantes:                            1499\r\n"
    "N\xFAmero s\xE9rie MFD:                     KV0123456789012345\r\n";

// Carries the same figures as kReadingA, down to the truncated 8,71 and its total of 278,71. Only
// three labels differ: "Rein\xED" "cio" has its accent, "Redu\xE7\xF5" "es Z" is plural and so
// leaves one space less before the number, and the payment heading reads "Meio Pagamento" with the
// spare columns filled by spaces. A change to a shared figure in the reading scenario therefore
// has to be made in both strings, and a label change in just one.
const char kReadingB[] =
    "                       CONTADORES                       \r\n"
    "Geral de Opera\xE7\xE3o N\xE3o-Fiscal:                     000045\r\n"
    "Contador de Rein\xED" "cio de Opera\xE7\xE3o:                    002\r\n"
    "Contador de Redu\xE7\xF5" "es Z:                             0012\r\n"
    "Contador de Cupom Fiscal:                         001100\r\n"
    "Contador de Fita-Detalhe:                         000005\r\n"
    "Comprovante de Cr\xE9" "dito ou D\xE9" "bito:                   0003\r\n"
    "Geral de Relat\xF3rio Gerencial:                     000007\r\n"
    "Geral Oper. N\xE3o-Fiscal Canc.:                       0001\r\n"
    "Cupom Fiscal Cancelado:                             0004\r\n"
    "                     TOTALIZADORES                      \r\n"
    "TOTALIZADOR GERAL:                             123456,78\r\n"
    "VENDA BRUTA DI\xC1RIA:                              2500,00\r\n"
    "CANCELAMENTO ICMS:                                 15,00\r\n"
    "DESCONTO ICMS:                                      5,00\r\n"
    "Total de ISSQN:                                   100,00\r\n"
    "CANCELAMENTO ISSQN:                                 0,00\r\n"
    "DESCONTO ISSQN:                                     2,00\r\n"
    "                                          --------------\r\n"
    "VENDA L\xCDQUIDA:                                   2378,00\r\n"
    "ACR\xC9SCIMO ICMS:                                     3,00\r\n"
    "ACR\xC9SCIMO ISSQN:                                    0,00\r\n"
    "                          ICMS                          \r\n"
    "Totalizador        Base C\xE1lculo(R$)          Imposto(R$)\r\n"
    "T18,00%                     1500,00               270,00\r\n"
    "T07,00%                      124,50                 8,71\r\n"
    "                  --------------------------------------\r\n"
    "Total ICMS:                 1624,50               278,71\r\n"
    "N\xE3o Tributados                       Valor Acumulado(R$)\r\n"
    "F1 =                                               20,00\r\n"
    "I1 =                                                0,00\r\n"
    "N1 =                                                3,00\r\n"
    "                         ISSQN                          \r\n"
    "Totalizador        Base C\xE1lculo(R$)          Imposto(R$)\r\n"
    "S05,00%                      100,00                 5,00\r\n"
    "                  --------------------------------------\r\n"
    "Total ISSQN:                 100,00                 5,00\r\n"
    "N\xE3o Tributados                       Valor Acumulado(R$)\r\n"
    "FS1 =                                               0,00\r\n"
    "IS1 =                                               1,50\r\n"
    "NS1 =                                               0,00\r\n"
    "               TOTALIZADORES N\xC3O FISCAIS                \r\n"
    "N\xBA   Opera\xE7\xE3o                   CON  Valor Acumulado(R$)\r\n"
    " 1   SANGRIA                   0003                50,00\r\n"
    " 3   SUPRIMENTO                0002               100,00\r\n"
    "                                          --------------\r\n"
    "Total Oper N\xE3o-Fiscais                            150,00\r\n"
    "ACRE N\xC3O-FISC                                       0,00\r\n"
    "DESC N\xC3O-FISC                                       0,00\r\n"
    "CANC N\xC3O-FISC                                       0,00\r\n"
    "                  RELAT\xD3RIO GERENCIAL                   \r\n"
    "N\xBA   Relat\xF3rio                                       CER\r\n"
    " 1   GERAL                                          0005\r\n"
    "                   MEIOS DE PAGAMENTO                   \r\n"
    "N\xBA   Meio Pagamento                  Valor Acumulado(R$)\r\n"
    " 1   DINHEIRO                                    2000,00\r\n"
    " 2   CARTAO (V)                                   378,00\r\n"
    "TROCO                                              10,00\r\n"
    "Comprovante N\xE3o Emitido:                            0000\r\n"
    "Tempo Emitindo Doc. Fiscal:                     01:02:05\r\n"
    "Tempo Operacional:                              12:34:56\r\n"
    "Qtd. Redu\xE7\xF5" "es Restantes:                            1500\r\n"
    "N\xFAmero s\xE9rie MFD:                     KV0123456789012345\r\n";

// The masks are wider here than in kReductionA: 11 asterisks before the comma for ordinary amounts
// against 10, and 12 for VENDA BRUTA, VENDA L\xCDQUIDA and the total lines. TOTALIZADOR GERAL is
// masked too, with 16 asterisks, where layout A prints 0,00. Masks are right-aligned, so a wider
// one takes its columns from the spaces before it: CANCELAMENTO ICMS is 18 characters of label, 24
// spaces and a 14-character mask, which makes 56. Taxes stay at 0,00.
const char kReductionB[] =
    "MOVIMENTO DO DIA: 11/03/2024                            \r\n"
    "SEM MOVIMENTO FISCAL                                    \r\n"
    "                       CONTADORES                       \r\n"
    "Geral de Opera\xE7\xE3o N\xE3o-Fiscal:                     000046\r\n"
    "Contador de Rein\xED" "cio de Opera\xE7\xE3o:                    002\r\n"
    "Contador de Redu\xE7\xF5" "es Z:                             0013\r\n"
    "Contador de Cupom Fiscal:                         001100\r\n"
    "Contador de Fita-Detalhe:                         000005\r\n"
    "Comprovante de Cr\xE9" "dito ou D\xE9" "bito:                   0003\r\n"
    "Geral de Relat\xF3rio Gerencial:                     000007\r\n"
    "Geral Oper. N\xE3o-Fiscal Canc.:                       0001\r\n"
    "Cupom Fiscal Cancelado:                             0004\r\n"
    "                     TOTALIZADORES                      \r\n"
    "TOTALIZADOR GERAL:                   ****************,**\r\n"
    "VENDA BRUTA DI\xC1RIA:                      ************,**\r\n"
    "CANCELAMENTO ICMS:                        ***********,**\r\n"
    "DESCONTO ICMS:                            ***********,**\r\n"
    "Total de ISSQN:                          ************,**\r\n"
    "CANCELAMENTO ISSQN:                       ***********,**\r\n"
    "DESCONTO ISSQN:                           ***********,**\r\n"
    "                                          --------------\r\n"
    "VENDA L\xCDQUIDA:                           ************,**\r\n"
    "ACR\xC9SCIMO ICMS:                           ***********,**\r\n"
    "ACR\xC9SCIMO ISSQN:                          ***********,**\r\n"
    "                          ICMS                          \r\n"
    "Totalizador        Base C\xE1lculo(R$)          Imposto(R$)\r\n"
    "T18,00%              ***********,**                 0,00\r\n"
    "                  --------------------------------------\r\n"
    "Total ICMS:         ************,**                 0,00\r\n"
    "N\xE3o Tributados                       Valor Acumulado(R$)\r\n"
    "F1 =                                      ***********,**\r\n"
    "I1 =                                      ***********,**\r\n"
    "N1 =                                      ***********,**\r\n"
    "                         ISSQN                          \r\n"
    "Totalizador        Base C\xE1lculo(R$)          Imposto(R$)\r\n"
    "S05,00%              ***********,**                 0,00\r\n"
    "                  --------------------------------------\r\n"
    "Total ISSQN:        ************,**                 0,00\r\n"
    "N\xE3o Tributados                       Valor Acumulado(R$)\r\n"
    "FS1 =                                     ***********,**\r\n"
    "IS1 =                                     ***********,**\r\n"
    "NS1 =                                     ***********,**\r\n"
    "               TOTALIZADORES N\xC3O FISCAIS                \r\n"
    "N\xBA   Opera\xE7\xE3o                   CON  Valor Acumulado(R$)\r\n"
    " 1   SANGRIA                   0000       ***********,**\r\n"
    " 2   SUPRIMENTO                0000       ***********,**\r\n"
    "                                          --------------\r\n"
    "Total Oper N\xE3o-Fiscais                   ************,**\r\n"
    "ACRE N\xC3O-FISC                             ***********,**\r\n"
    "DESC N\xC3O-FISC                             ***********,**\r\n"
    "CANC N\xC3O-FISC                             ***********,**\r\n"
    "                  RELAT\xD3RIO GERENCIAL                   \r\n"
    "N\xBA   Relat\xF3rio                                       CER\r\n"
    " 1   GERAL                                          0000\r\n"
    "                   MEIOS DE PAGAMENTO                   \r\n"
    "N\xBA   Meio Pagamento                  Valor Acumulado(R$)\r\n"
    " 1   DINHEIRO                             ***********,**\r\n"
    "TROCO                                     ***********,**\r\n"
    "Comprovante N\xE3o Emitido:                            0000\r\n"
    "Tempo Emitindo Doc. Fiscal:                     00:00:00\r\n"
    "Tempo Operacional:                              00:00:00\r\n"
    "Qtd. Redu\xE7\xF5" "es Restantes:                            1499\r\n"
    "N\xFAmero s\xE9rie MFD:                     KV0123456789012345\r\n";

// Lines are 57 characters, one more than in A and B. Section titles keep the starting column they
// have there, and the extra column goes to the right: ISSQN follows 25 characters in both, with 26
// after it in the narrower layouts and 27 here. Three counters grow from six digits to nine, while
// Fita-Detalhe keeps six. Non-fiscal operations are split by direction, entries first, so number 3
// comes before number 1 and the single total of 150,00 becomes 100,00 and 50,00. The 8,72 tax also
// moves the ICMS total to 278,72.
const char kReadingC[] =
    "-----------------------CONTADORES------------------------\r\n"
    "Geral de Opera\xE7\xE3o N\xE3o-Fiscal:                   000000045\r\n"
    "Contador de Rein\xED" "cio de Opera\xE7\xE3o:                     002\r\n"
    "Contador de Redu\xE7\xF5" "es Z:                              0012\r\n"
    "Contador de Cupom Fiscal:                       000001100\r\n"
    "Contador de Fita-Detalhe:                          000005\r\n"
    "Comprovante de Cr\xE9" "dito ou D\xE9" "bito:                    0003\r\n"
    "Geral de Relat\xF3rio Gerencial:                   000000007\r\n"
    "Geral Oper. N\xE3o-Fiscal Canc.:                        0001\r\n"
    "Cupom Fiscal Cancelado:                              0004\r\n"
    "Contador Geral de CF Cancelado:                      0002\r\n"
    "Tentativas Mal Suced. de Sub. SB:                    0001\r\n"
    "-----------------TOTALIZADORES FISCAIS-------------------\r\n"
    "TOTALIZADOR GERAL:                              123456,78\r\n"
    "VENDA BRUTA DI\xC1RIA:                               2500,00\r\n"
    "CANCELAMENTO ICMS:                                  15,00\r\n"
    "DESCONTO ICMS:                                       5,00\r\n"
    "TOTAL DE ISSQN:                                    100,00\r\n"
    "CANCELAMENTO ISSQN:                                  0,00\r\n"
    "DESCONTO ISSQN:                                      2,00\r\n"
    "VENDA L\xCDQUIDA DI\xC1RIA:                             2378,00\r\n"
    "ACR\xC9SCIMO ICMS:                                      3,00\r\n"
    "ACR\xC9SCIMO ISSQN:                                     0,00\r\n"
    "--------------------------ICMS---------------------------\r\n"
    "Totalizador        Base C\xE1lculo(R$)           Imposto(R$)\r\n"
    "T18,00%                     1500,00                270,00\r\n"
    "T07,00%                      124,50                  8,72\r\n"
    "Total ICMS:                 1624,50                278,72\r\n"
    "N\xE3o Tributados                        Valor Acumulado(R$)\r\n"
    "F1 =                                                20,00\r\n"
    "I1 =                                                 0,00\r\n"
    "N1 =                                                 3,00\r\n"
    "-------------------------ISSQN---------------------------\r\n"
    "Totalizador        Base C\xE1lculo(R$)           Imposto(R$)\r\n"
    "S05,00%                      100,00                  5,00\r\n"
    "Total ISSQN:                 100,00                  5,00\r\n"
    "N\xE3o Tributados                        Valor Acumulado(R$)\r\n"
    "FS1 =                                                0,00\r\n"
    "IS1 =                                                1,50\r\n"
    "NS1 =                                                0,00\r\n"
    "---------------TOTALIZADORES N\xC3O FISCAIS-----------------\r\n"
    "-------------------ENTRADA DE VALORES--------------------\r\n"
    "N\xBA   Opera\xE7\xE3o                   CON   Valor Acumulado(R$)\r\n"
    " 3   SUPRIMENTO                0002                100,00\r\n"
    "Total OPNF de Entrada                              100,00\r\n"
    "---------------TOTALIZADORES N\xC3O FISCAIS-----------------\r\n"
    "--------------------SA\xCD" "DA DE VALORES---------------------\r\n"
    "N\xBA   Opera\xE7\xE3o                   CON   Valor Acumulado(R$)\r\n"
    " 1   SANGRIA                   0003                 50,00\r\n"
    "Total OPNF de Sa\xED" "da                                 50,00\r\n"
    "------------ACR\xC9SCIMO-DESCONTO-CANCELAMENTO--------------\r\n"
    "ACRE N\xC3O-FISC                                        0,00\r\n"
    "DESC N\xC3O-FISC                                        0,00\r\n"
    "CANC N\xC3O-FISC                                        0,00\r\n"
    "------------------RELAT\xD3RIO GERENCIAL--------------------\r\n"
    "N\xBA   Relat\xF3rio                                        CER\r\n"
    " 1   GERAL                                           0005\r\n"
    "-------------------MEIOS DE PAGAMENTO--------------------\r\n"
    "N\xBA   Meio Pagamento                   Valor Acumulado(R$)\r\n"
    " 1   DINHEIRO                                     2000,00\r\n"
    " 2   CARTAO (V)                                    378,00\r\n"
    "TROCO                                               10,00\r\n"
    "----------------------INDICADORES------------------------\r\n"
    "Qtde de CCD N\xE3o Emitido:                             0000\r\n"
    "Tempo Emitindo Doc. Fiscal:                      01:02:05\r\n"
    "Tempo Operacional:                               12:34:56\r\n"
    "Qtde Redu\xE7\xF5" "es Restantes:                             1500\r\n"
    "Mem\xF3ria de Fita Detalhe Remanescente:              85,30%\r\n";

// Uses the mask widths of kReductionB, 16, 12 and 11 asterisks, each pushed one column to the
// right by the 57-character line. Compared with kReadingC, the Z counter goes from 0012 to 0013
// while the remaining reductions go from 1500 to 1499, so the two still add up to 1512; the
// non-fiscal operation counter rises from 45 to 46. Counts per operation and per report fall to
// 0000 and both times to 00:00:00, but the fiscal coupon counter keeps 1100 and the memory line
// keeps 85,30%.
const char kReductionC[] =
    "MOVIMENTO DO DIA: 11/03/2024                             \r\n"
    "SEM MOVIMENTO FISCAL                                     \r\n"
    "-----------------------CONTADORES------------------------\r\n"
    "Geral de Opera\xE7\xE3o N\xE3o-Fiscal:                   000000046\r\n"
    "Contador de Rein\xED" "cio de Opera\xE7\xE3o:                     002\r\n"
    "Contador de Redu\xE7\xF5" "es Z:                              0013\r\n"
    "Contador de Cupom Fiscal:                       000001100\r\n"
    "Contador de Fita-Detalhe:                          000005\r\n"
    "Comprovante de Cr\xE9" "dito ou D\xE9" "bito:                    0003\r\n"
    "Geral de Relat\xF3rio Gerencial:                   000000007\r\n"
    "Geral Oper. N\xE3o-Fiscal Canc.:                        0001\r\n"
    "Cupom Fiscal Cancelado:                              0004\r\n"
    "Contador Geral de CF Cancelado:                      0002\r\n"
    "Tentativas Mal Suced. de Sub. SB:                    0001\r\n"
    "-----------------TOTALIZADORES FISCAIS-------------------\r\n"
    "TOTALIZADOR GERAL:                    ****************,**\r\n"
    "VENDA BRUTA DI\xC1RIA:                       ************,**\r\n"
    "CANCELAMENTO ICMS:                         ***********,**\r\n"
    "DESCONTO ICMS:                             ***********,**\r\n"
    "TOTAL DE ISSQN:                           ************,**\r\n"
    "CANCELAMENTO ISSQN:                        ***********,**\r\n"
    "DESCONTO ISSQN:                            ***********,**\r\n"
    "VENDA L\xCDQUIDA DI\xC1RIA:                     ************,**\r\n"
    "ACR\xC9SCIMO ICMS:                            ***********,**\r\n"
    "ACR\xC9SCIMO ISSQN:                           ***********,**\r\n"
    "--------------------------ICMS---------------------------\r\n"
    "Totalizador        Base C\xE1lculo(R$)           Imposto(R$)\r\n"
    "T18,00%              ***********,**                  0,00\r\n"
    "Total ICMS:         ************,**                  0,00\r\n"
    "N\xE3o Tributados                        Valor Acumulado(R$)\r\n"
    "F1 =                                       ***********,**\r\n"
    "I1 =                                       ***********,**\r\n"
    "N1 =                                       ***********,**\r\n"
    "-------------------------ISSQN---------------------------\r\n"
    "Totalizador        Base C\xE1lculo(R$)           Imposto(R$)\r\n"
    "S05,00%              ***********,**                  0,00\r\n"
    "Total ISSQN:        ************,**                  0,00\r\n"
    "N\xE3o Tributados                        Valor Acumulado(R$)\r\n"
    "FS1 =                                      ***********,**\r\n"
    "IS1 =                                      ***********,**\r\n"
    "NS1 =                                      ***********,**\r\n"
    "---------------TOTALIZADORES N\xC3O FISCAIS-----------------\r\n"
    "-------------------ENTRADA DE VALORES--------------------\r\n"
    "N\xBA   Opera\xE7\xE3o                   CON   Valor Acumulado(R$)\r\n"
    " 2   SUPRIMENTO                0000        ***********,**\r\n"
    "Total OPNF de Entrada                     ************,**\r\n"
    "---------------TOTALIZADORES N\xC3O FISCAIS-----------------\r\n"
    "--------------------SA\xCD" "DA DE VALORES---------------------\r\n"
    "N\xBA   Opera\xE7\xE3o                   CON   Valor Acumulado(R$)\r\n"
    " 1   SANGRIA                   0000        ***********,**\r\n"
    "Total OPNF de Sa\xED" "da                       ************,**\r\n"
    "------------ACR\xC9SCIMO-DESCONTO-CANCELAMENTO--------------\r\n"
    "ACRE N\xC3O-FISC                              ***********,**\r\n"
    "DESC N\xC3O-FISC                              ***********,**\r\n"
    "CANC N\xC3O-FISC                              ***********,**\r\n"
    "------------------RELAT\xD3RIO GERENCIAL--------------------\r\n"
    "N\xBA   Relat\xF3rio                                        CER\r\n"
    " 1   GERAL                                           0000\r\n"
    "-------------------MEIOS DE PAGAMENTO--------------------\r\n"
    "N\xBA   Meio Pagamento                   Valor Acumulado(R$)\r\n"
    " 1   DINHEIRO                              ***********,**\r\n"
    "TROCO                                      ***********,**\r\n"
    "----------------------INDICADORES------------------------\r\n"
    "Qtde de CCD N\xE3o Emitido:                             0000\r\n"
    "Tempo Emitindo Doc. Fiscal:                      00:00:00\r\n"
    "Tempo Operacional:                               00:00:00\r\n"
    "Qtde Redu\xE7\xF5" "es Restantes:                             1499\r\n"
    "Mem\xF3ria de Fita Detalhe Remanescente:              85,30%\r\n";

// Googletest builds a new fixture object for each TEST_F, so every golden test starts with its own
// environment and its own copies of the scenarios. That is what allows the tests to share one file
// name and to run in any order or alone.
class MirrorReportGoldenTest : public ::testing::Test {
 protected:
  // The folder is made in the constructor body, after all members are initialised, because Host
  // needs a constructed m_env. It goes through the same Host mapping that Written uses for
  // reading, so the folder created here is the one that holds the file. The folder has to match
  // the directory part of kPath; changing one without the other would leave the file's folder
  // unmade.
  MirrorReportGoldenTest() : m_scoped(&m_env) { test::MakeFolders(m_env.Host("\\CF\\Mirror")); }

  // Runs one renderer against a fresh mirror file and returns the resulting bytes. The callable
  // receives only the writer, so callers wrap the two-argument Render functions in a lambda that
  // brings its totals along by reference; this holds because the lambda is called before Written
  // returns. The checks inside use EXPECT and not ASSERT, since a fatal googletest assertion needs
  // a function returning void. After a failed step the function therefore carries on, and one
  // broken step may show up as several failures, the first being the one to look at.
  template <typename tRender>
  std::string Written(tRender render) {
    // The writer lives until the return value has been made, so the file is read while this object
    // still exists. Nothing its destructor might do can be counted on to complete the bytes.
    CMirrorWriter mirror;
    // The file has to be created before render is called, as the renderers receive a writer and no
    // path. A result other than 0 counts as failure here, and the later mismatch against the
    // golden is then only a consequence of it.
    EXPECT_EQ(mirror.iCreateMirrorFile(kPath), 0);
    render(mirror);
    // Must come after rendering and before the read below, because the writer is still alive at
    // that point and the comparison needs the finished content on the host.
    EXPECT_TRUE(mirror.FlushMirror(true));
    // Asked after the flush, so that a body which matches its golden still fails the test when the
    // writer does not report the mirror as complete.
    EXPECT_TRUE(mirror.bMirrorComplete());
    // The file is read through the host path rather than through the writer, so the goldens are
    // checked against what was really stored, including the \r\n at the end of each line. Nothing
    // is trimmed or converted: an extra header, a missing last line break or a trailing byte makes
    // the comparison fail.
    return test::ReadFileBytes(m_env.Host(kPath));
  }

  // Written in the device's form, with backslashes, and handed to the writer as it stands; only
  // the read translates it with Host. Its directory part is the folder made in the constructor.
  static constexpr const char* kPath = "\\CF\\Mirror\\REPORT_ESP.txt";
  // Must stay declared before m_scoped. Members are initialised in order of declaration and
  // destroyed in reverse, so this object exists before m_scoped receives its address and is still
  // there when m_scoped is destroyed. Swapping the two would hand over a pointer to an object not
  // yet constructed.
  test::CFakeEnv m_env;
  test::CScopedEnv m_scoped;
  // The one source of figures for the reading tests of all three layouts. A changed value shows up
  // in kReadingA, kReadingB and kReadingC together, while a difference in just one of them points
  // to that layout's builder or renderer.
  test::stReportScenario m_reading = test::ReadingScenario();
  // Feeds the three reduction goldens. It is not the reading scenario with zeros: the 7 % rate and
  // the card payment have no line in those goldens, and SUPRIMENTO is numbered 2 instead of 3.
  // Lines therefore cannot be matched between the two kinds of report by position.
  test::stReportScenario m_reduction = test::ReductionWithoutMovementScenario();
};

// The figures agree with each other, which helps when the golden has to be edited: 2500,00 gross
// less 15,00, 5,00, 100,00, 0,00 and 2,00 gives the net 2378,00, which is also cash 2000,00 plus
// card 378,00. The surcharge of 3,00 is listed below the net and is not part of it. The ICMS total
// is 1500,00 plus 124,50, or 1624,50, with tax 270,00 plus 8,71.
TEST_F(MirrorReportGoldenTest, ReadingA) {
  stReportTotals t = test::BuildReportTotals(m_reading);
  // The golden is a plain char array compared with a std::string, so the contents are compared up
  // to the array's terminating zero, and a stray zero byte in the file would count as a
  // difference.
  EXPECT_EQ(Written([&](CMirrorWriter& m) { RenderReadingA(m, t); }), kReadingA);
}

// Covers the two lines that only a reduction has, the date of the movement and SEM MOVIMENTO
// FISCAL, along with the masking of amounts. The detail to keep in mind is the mix of masked and
// plain zeros: the base of T18,00% is masked while its tax on the same line is 0,00, and
// TOTALIZADOR GERAL is 0,00 as well.
TEST_F(MirrorReportGoldenTest, ReductionWithoutMovementA) {
  stReportTotals t = test::BuildReportTotals(m_reduction);
  EXPECT_EQ(Written([&](CMirrorWriter& m) { RenderReductionA(m, t); }), kReductionA);
}

// Layout B has a totals type of its own, filled by BuildReportTotals3 from the same scenario as
// layout A. Since the expected figures equal those of kReadingA, a number that differs here but
// not there comes from this builder or renderer and not from the scenario.
TEST_F(MirrorReportGoldenTest, ReadingB) {
  stReportTotals3 t = test::BuildReportTotals3(m_reading);
  EXPECT_EQ(Written([&](CMirrorWriter& m) { RenderReadingB(m, t); }), kReadingB);
}

// The mask width depends on the kind of line as well as on the layout: T18,00% has 11 asterisks
// and the Total ICMS line below it 12, although both end in the same column. In layout A those two
// lines have equal masks, so a mask routine shared by the layouts has to keep them apart.
TEST_F(MirrorReportGoldenTest, ReductionWithoutMovementB) {
  stReportTotals3 t = test::BuildReportTotals3(m_reduction);
  EXPECT_EQ(Written([&](CMirrorWriter& m) { RenderReductionB(m, t); }), kReductionB);
}

// The rounded tax is the one figure shared with A and B that must come out differently, 8,72 in
// place of 8,71, so bringing the layouts to a common rounding would fail this test or the other
// two readings. It also covers values that only layout C prints, such as the count of general
// cancellations 0002 and the 85,30% of remaining memory.
TEST_F(MirrorReportGoldenTest, ReadingC) {
  stReportTotals4 t = test::BuildReportTotals4(m_reading);
  EXPECT_EQ(Written([&](CMirrorWriter& m) { RenderReadingC(m, t); }), kReadingC);
}

// Checks that the split of non-fiscal operations survives a day without movement: both sections
// appear with their heading, one operation at 0000 and a masked total, with SUPRIMENTO, number 2,
// ahead of SANGRIA, number 1.
TEST_F(MirrorReportGoldenTest, ReductionWithoutMovementC) {
  stReportTotals4 t = test::BuildReportTotals4(m_reduction);
  EXPECT_EQ(Written([&](CMirrorWriter& m) { RenderReductionC(m, t); }), kReductionC);
}

// Every body line fills its layout's width exactly, in both goldens of each layout.
TEST(MirrorReportBody, EveryLineFillsTheLayoutWidth) {
  // One row per golden, built directly from the scenarios with no fixture, since this test writes
  // no file. The functions named here return the body as lines, unlike the Render functions, which
  // send it to a writer.
  struct stCase {
    const char* szName;
    Lines lines;
    // Counted in bytes and without the line ending. The date line shows the padding: "MOVIMENTO DO
    // DIA: 11/03/2024" has 28 characters, so it takes 28 spaces to reach 56 in layouts A and B and
    // 29 to reach 57 in C.
    size_t nWidth;
  } cases[] = {
      {"reading A", test::ReadingA(test::BuildReportTotals(test::ReadingScenario())), 56},
      {"reduction A",
       test::ReductionA(test::BuildReportTotals(test::ReductionWithoutMovementScenario())), 56},
      {"reading B", test::ReadingB(test::BuildReportTotals3(test::ReadingScenario())), 56},
      {"reduction B",
       test::ReductionB(test::BuildReportTotals3(test::ReductionWithoutMovementScenario())), 56},
      {"reading C", test::ReadingC(test::BuildReportTotals4(test::ReadingScenario())), 57},
      {"reduction C",
       test::ReductionC(test::BuildReportTotals4(test::ReductionWithoutMovementScenario())), 57},
  };
  for (const stCase& c : cases) {
    // An empty list would pass the loop below without a single check, so it is ruled out first.
    // ASSERT ends the whole test at this point, which means the remaining cases are not run.
    ASSERT_FALSE(c.lines.empty()) << c.szName;
    for (const std::string& sLine : c.lines) {
      // EXPECT lets the loop go on, so one run reports each line of the wrong width. The brackets
      // in the message make leading and trailing spaces visible, which matters because a wrong
      // width is often just padding. As size() counts bytes, a two-byte encoding of an accented
      // letter would show up here as a line one too long.
      EXPECT_EQ(sLine.size(), c.nWidth) << c.szName << ": [" << sLine << "]";
    }
  }
}

}  // namespace
}  // namespace norvane
