/* Cutting an Ato COTEPE file into one file per Z reduction through the split export: writes a
 * small file of two reductions into <root>/demo, splits it and lists the files it made. The
 * library is given the file's host path, so it reads the very file written here. */
#include <dirent.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "example_root.h"
#include "norvane.h"

/* A register line of iLength characters: "Enn", then zeros. */
static void Register(char* szLine, int iType, int iLength) {
  snprintf(szLine, 4, "E%02d", iType);
  memset(szLine + 3, '0', (size_t)(iLength - 3));
  szLine[iLength] = '\0';
}

static void Put(char* szLine, int iFrom, const char* szText) {
  memcpy(szLine + iFrom - 1, szText, strlen(szText));
}

int main(int argc, char** argv) {
  char szFolder[1024];
  char szPath[1100];
  char szLine[256];
  FILE* pFile;
  DIR* pDir;
  struct dirent* pEntry;
  int iResult;

  if (argc > 1) { /* no options: --help, or anything else, says what it does and runs nothing */
    FILE* pOut = strcmp(argv[1], "--help") == 0 ? stdout : stderr;
    fprintf(pOut, "usage: split_cotepe\n"
            "Writes a small Ato COTEPE file of two Z reductions into <root>/demo (<root>:\n"
            "$NORVANE_ROOT, else ${XDG_DATA_HOME:-$HOME/.local/share}/norvane) and splits\n"
            "it into one file per reduction; no printer needed.\n");
    return pOut == stdout ? 0 : 2;
  }

  /* The library's first call makes the root when it is missing. */
  KORVA_Log("Logs", 1);
  if (ExampleHostPath("demo", szFolder, sizeof szFolder) != 0) {
    fprintf(stderr, "split_cotepe: no root folder, or its path is too long\n");
    return 1;
  }
  snprintf(szPath, sizeof szPath, "%s/sample_CTP.txt", szFolder);
  if ((mkdir(szFolder, 0700) != 0 && errno != EEXIST) || (pFile = fopen(szPath, "wb")) == NULL) {
    fprintf(stderr, "split_cotepe: %s not written: %s\n", szPath, strerror(errno));
    return 1;
  }
  Register(szLine, 1, 175);
  Put(szLine, 113, "TDM");
  Put(szLine, 152, "AC1704 01.00.00");
  fprintf(pFile, "%s\r\n", szLine);
  Register(szLine, 2, 200);
  fprintf(pFile, "%s\r\n", szLine);
  Register(szLine, 12, 101);
  Put(szLine, 47, "000012000040");
  Put(szLine, 65, "20240301");
  fprintf(pFile, "%s\r\n", szLine);
  Register(szLine, 12, 101);
  Put(szLine, 47, "000013000080");
  Put(szLine, 65, "20240302");
  fprintf(pFile, "%s\r\n", szLine);
  Register(szLine, 14, 191);
  Put(szLine, 53, "000060");
  fprintf(pFile, "%s\r\n", szLine);
  if (fclose(pFile) != 0) {
    fprintf(stderr, "split_cotepe: %s not written: %s\n", szPath, strerror(errno));
    return 1;
  }

  iResult = KORVA_Separar_AtoCOTEPE(szPath);
  printf("KORVA_Separar_AtoCOTEPE(%s) -> %d\n", szPath, iResult);
  pDir = opendir(szFolder);
  if (pDir == NULL) return 1;
  while ((pEntry = readdir(pDir)) != NULL) {
    if (pEntry->d_name[0] != '.') printf("  %s\n", pEntry->d_name);
  }
  closedir(pDir);
  return iResult;
}
