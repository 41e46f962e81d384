/* The regulatory files of a period from the printer's memories: open the port, download the
 * fiscal memory and the detail tape of a date range and make every file from them (Ato COTEPE
 * with the PAF-ECF file, the mirror and the XML coupons, Sintegra and SPED), then list them.
 *
 *   memory_files PORT PREFIX [START END]     (dates DDMMYYYY, default 04032024 05032024) */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "norvane.h"

int main(int argc, char** argv) {
  static const char* const kSuffixes[] = {"_CTP.txt", "_PAF.txt", "_ESP.txt", "_.xml", "_SIN.txt",
                                          "_SPED.txt"};
  char szProgress[12] = "";
  char szName[1100];
  const char* szStart = argc > 4 ? argv[3] : "04032024";
  const char* szEnd = argc > 4 ? argv[4] : "05032024";
  int iPort;
  int iResult;
  size_t i;

  if (argc > 1 && strcmp(argv[1], "--help") == 0) {
    printf("usage: memory_files PORT PREFIX [START END]\n"
           "On the printer at COM<PORT>: downloads the memories of the dates START to END\n"
           "(DDMMYYYY, default 04032024 05032024) and makes every regulatory file of them\n"
           "under PREFIX, then lists the files.\n");
    return 0;
  }
  if (argc < 3) {
    fprintf(stderr, "usage: memory_files PORT PREFIX [START END]\n");
    return 2;
  }
  iPort = atoi(argv[1]);
  KORVA_Log("Logs", 1);
  iResult = KORVA_Serial_Abrir_Porta(9600, iPort);
  printf("KORVA_Serial_Abrir_Porta(9600, COM%d) -> %d\n", iPort, iResult);
  if (iResult != 0) return 1;

  /* The mirror of every document (low byte 0xFF) and the XML file of the coupons (high byte 1),
   * Ato COTEPE type 3 with the PAF-ECF file (8 + 3), Sintegra's registers (0x7F) and the SPED
   * profile 1024. */
  iResult = KORVA_Obter_Dados_MF_MFD_Progresso(szStart, szEnd, 0, 0x01FF, 8 + 3, 0x7F | 1024, argv[2],
                                               szProgress);
  printf("KORVA_Obter_Dados_MF_MFD_Progresso(%s, %s) -> %d, progress %s\n", szStart, szEnd, iResult,
         szProgress);
  KORVA_Serial_Fechar_Porta();
  for (i = 0; i < sizeof kSuffixes / sizeof kSuffixes[0]; ++i) {
    FILE* pFile;
    snprintf(szName, sizeof szName, "%s%s", argv[2], kSuffixes[i]);
    pFile = fopen(szName, "rb");
    if (pFile == NULL) {
      printf("  %s: not written\n", szName);
      continue;
    }
    fseek(pFile, 0, SEEK_END);
    printf("  %s: %ld bytes\n", szName, ftell(pFile));
    fclose(pFile);
  }
  return iResult == 0 ? 0 : 1;
}
