/* The regulatory files of a period from the printer's memories: open the port, download the
 * fiscal memory and the detail tape of a date range and make every file from them (Ato COTEPE
 * with the PAF-ECF file, the mirror and the XML coupons, Sintegra and SPED), then list them
 * where the library put them (a PREFIX not beginning with '/' is under the root folder).
 *
 *   memory_files PORT PREFIX [START END]     (dates DDMMYYYY, default 04032024 05032024, the
 *                                             two days of norvane_sim --write-memory --gen 4) */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "example_root.h"
#include "norvane.h"

int main(int argc, char** argv) {
  static const char* const kSuffixes[] = {"_CTP.txt", "_PAF.txt", "_ESP.txt", "_.xml", "_SIN.txt",
                                          "_SPED.txt"};
  char szProgress[12] = "";
  char szPrefix[1024];
  char szName[1100];
  const char* szStart = argc > 4 ? argv[3] : "04032024";
  const char* szEnd = argc > 4 ? argv[4] : "05032024";
  int iPort;
  int iResult;
  int iMissing = 0;
  size_t i;

  if (argc > 1 && strcmp(argv[1], "--help") == 0) {
    printf("usage: memory_files PORT PREFIX [START END]\n"
           "On the printer at COM<PORT>: downloads the memories of the dates START to END\n"
           "(DDMMYYYY) and makes every regulatory file of them under PREFIX, then lists\n"
           "the files. A PREFIX not beginning with / is under the library's root folder\n"
           "($NORVANE_ROOT, else ${XDG_DATA_HOME:-$HOME/.local/share}/norvane).\n"
           "The default dates, 04032024 05032024, are the two days of the memory\n"
           "norvane_sim --write-memory FOLDER --gen 4 (or --gen default) writes; its\n"
           "memory without --gen (generation 3) holds no documents of those dates.\n");
    return 0;
  }
  if (argc < 3) {
    fprintf(stderr, "usage: memory_files PORT PREFIX [START END]\n");
    return 2;
  }
  iPort = atoi(argv[1]);
  if (ExampleHostPath(argv[2], szPrefix, sizeof szPrefix) != 0) {
    fprintf(stderr, "memory_files: no root folder for %s, or the path is too long\n", argv[2]);
    return 1;
  }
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
  if (iResult != 0) {
    /* A failed run names nothing: files of an earlier run at PREFIX stay as they were. */
    printf("  no file made; the day log (<root>/CF/Logs) says why\n");
    return 1;
  }
  for (i = 0; i < sizeof kSuffixes / sizeof kSuffixes[0]; ++i) {
    FILE* pFile;
    snprintf(szName, sizeof szName, "%s%s", szPrefix, kSuffixes[i]);
    pFile = fopen(szName, "rb");
    if (pFile == NULL) {
      printf("  %s: not written\n", szName);
      ++iMissing;
      continue;
    }
    fseek(pFile, 0, SEEK_END);
    printf("  %s: %ld bytes\n", szName, ftell(pFile));
    fclose(pFile);
  }
  return iMissing == 0 ? 0 : 1;
}
