/* A fiscal day through the exported functions: open the port, open the day, sell one item on a
 * fiscal ticket, print an X reading, and close the day with a Z reduction whose date and time the
 * library takes from the printer clock (the trace of that synchronisation is the line before the
 * reduction's "HLO" line in the day log). With the CAT52 setting on (as a freshly loaded library
 * has it) the Z makes the day's Ato COTEPE file from the library's journal: the example lists
 * the files the Z added to the data folder.
 *
 * A Z the printer made returns 0 even when the library could not make the day's files: the
 * status record then carries parameter error 0x0800 and temp_ctp.log in the printer's folder
 * says which file was not made and why. The example reads the record right after the Z, says
 * so and exits 3 in that case. The same 0x0800 with the day's files made (temp_ctp.log naming
 * only LReductionData.dat, the last reduction's data) is told as that, and the example exits
 * 0. */
#include <ctype.h>
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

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

/* The data folder of the README's "Where the library keeps its files" (no Path setting). */
#define DATA_FOLDER "\\CF\\Korva\\Norvane\\DataFiles"

/* Lists "  <path>: <n> bytes" for each regular file directly in the data folder written at or
 * after tSince (the Z's files; earlier days' files stay out); the number of files listed. */
static int ShowFilesSince(time_t tSince) {
  char szFolder[1024] = "";
  char szPath[1024 + 256 + 2];
  DIR* pDir;
  struct dirent* pEntry;
  struct stat info;
  int iListed = 0;
  if (ExampleHostPath(DATA_FOLDER, szFolder, sizeof szFolder) != 0 ||
      (pDir = opendir(szFolder)) == NULL) {
    printf("  the data folder %s could not be read\n", szFolder);
    return 0;
  }
  while ((pEntry = readdir(pDir)) != NULL) {
    if (snprintf(szPath, sizeof szPath, "%s/%s", szFolder, pEntry->d_name) >= (int)sizeof szPath ||
        stat(szPath, &info) != 0 || !S_ISREG(info.st_mode) || info.st_mtime < tSince) {
      continue;
    }
    printf("  %s: %lld bytes\n", szPath, (long long)info.st_size);
    ++iListed;
  }
  closedir(pDir);
  if (iListed == 0) printf("  none in the data folder %s\n", szFolder);
  return iListed;
}

/* The printer's folder log, under the default data folder of the README's "Where the library
 * keeps its files": <root>/CF/Korva/Norvane/DataFiles/<serial>/temp_ctp.log; 0 when its host
 * path is in szPath. */
static int FilesLogPath(char* szPath, size_t nSize) {
  char szPrinterData[109] = "";
  char szSerial[21] = "";
  char szName[128];
  const char* pSerial;
  size_t nLength;
  if (KORVA_Obter_Dados_Impressora(szPrinterData) != 0) return 1;
  for (pSerial = szPrinterData; pSerial < szPrinterData + 20 && *pSerial == ' '; ++pSerial) {
  }
  nLength = strnlen(pSerial, (size_t)(szPrinterData + 20 - pSerial));
  while (nLength > 0 && isspace((unsigned char)pSerial[nLength - 1])) --nLength;
  memcpy(szSerial, pSerial, nLength);
  snprintf(szName, sizeof szName, "\\CF\\Korva\\Norvane\\DataFiles\\%s\\temp_ctp.log", szSerial);
  return ExampleHostPath(szName, szPath, nSize);
}

/* What the Z wrote to temp_ctp.log (its bytes from lStart on, at most nSize - 1 of them). */
static void ReadFilesLogFrom(const char* szPath, long lStart, char* szOut, size_t nSize) {
  FILE* pFile = fopen(szPath, "rb");
  size_t nRead = 0;
  szOut[0] = '\0';
  if (pFile == NULL) return;
  if (fseek(pFile, lStart, SEEK_SET) == 0) nRead = fread(szOut, 1, nSize - 1, pFile);
  szOut[nRead] = '\0';
  fclose(pFile);
}

static long FileSize(const char* szPath) {
  struct stat info;
  return szPath[0] != '\0' && stat(szPath, &info) == 0 ? (long)info.st_size : 0;
}

int main(int argc, char** argv) {
  char szReduction[5] = "";
  char szState[21] = "";
  char szParamError[5] = "";
  int iFailures = 0;
  int iReduction;
  unsigned long ulParamError;
  int bFilesNotMade = 0;
  time_t tBeforeZ;
  char szFilesLog[1024] = "";
  long lFilesLogBefore = 0;
  static char szFilesLogOfZ[8192];

  if (argc > 1) { /* no options: --help, or anything else, says what it does and runs nothing */
    FILE* pOut = strcmp(argv[1], "--help") == 0 ? stdout : stderr;
    fprintf(pOut, "usage: fiscal_day\n"
            "On the printer at COM1: opens the fiscal day, sells one item on a fiscal ticket\n"
            "paid in cash, prints an X reading and runs the Z reduction, which closes the day\n"
            "for good: run it against norvane_sim. Lists the files the Z made in the data folder.\n"
            "Exits 0 when every call succeeded and the Z made its files, 1 when a call failed,\n"
            "3 when the Z was made but the day's files were not (status record 0x0800: the\n"
            "printer folder's temp_ctp.log says why). A Z whose day's files were made but whose\n"
            "LReductionData.dat was not written (also 0x0800) says so and exits 0.\n");
    return pOut == stdout ? 0 : 2;
  }

  KORVA_Log("Logs", 1);
  if (Show("KORVA_Serial_Abrir_Porta(9600, COM1)", KORVA_Serial_Abrir_Porta(9600, 1)) != 0) return 1;
  iFailures += Show("KORVA_RelatorioFiscal_Abrir_Jornada", KORVA_RelatorioFiscal_Abrir_Jornada()) != 0;
  iFailures += Show("KORVA_Fiscal_Abrir_Cupom", KORVA_Fiscal_Abrir_Cupom("", "", "", "", 0)) != 0;
  iFailures += Show("KORVA_Fiscal_Vender_Item(CAFE 500G, 1 x 12,99, 18%)",
                    KORVA_Fiscal_Vender_Item("001", "CAFE 500G", "1", 0, "UN", "1299", 2, "1800",
                                             1)) != 0;
  iFailures += Show("KORVA_Fiscal_Pagamento(01, 12,99)",
                    KORVA_Fiscal_Pagamento("01", "1299", 2, "", "")) != 0;
  iFailures += Show("KORVA_Fiscal_Fechar_Cupom", KORVA_Fiscal_Fechar_Cupom(1, 0)) != 0;
  iFailures += Show("KORVA_RelatorioFiscal_LeituraX", KORVA_RelatorioFiscal_LeituraX()) != 0;
  if (FilesLogPath(szFilesLog, sizeof szFilesLog) != 0) szFilesLog[0] = '\0';
  lFilesLogBefore = FileSize(szFilesLog);
  tBeforeZ = time(NULL);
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
      /* temp_ctp.log tells a day's file not made ("... n\xE3o gerado") from the last
       * reduction's data file not written ("Arquivo LReductionData.dat n\xE3o gravado"). */
      ReadFilesLogFrom(szFilesLog, lFilesLogBefore, szFilesLogOfZ, sizeof szFilesLogOfZ);
      bFilesNotMade = strstr(szFilesLogOfZ, " n\xE3o gerado") != NULL ||
                      strstr(szFilesLogOfZ, "GERADO COM SUCESSO") == NULL;
      if (bFilesNotMade) {
        printf("  the Z reduction was made, but the day's files were not: status record %s\n",
               szState);
      } else {
        printf("  the Z reduction made the day's files:\n");
        ShowFilesSince(tBeforeZ);
        printf("  status record %s: %s\n", szState,
               strstr(szFilesLogOfZ, "LReductionData.dat") != NULL
                   ? "LReductionData.dat (the last reduction's data) was not written"
                   : "the library could not read all of the reduction (see the day log)");
      }
      if (szFilesLog[0] != '\0') {
        printf("  see %s for which file and why\n", szFilesLog);
      } else {
        printf("  see temp_ctp.log in the printer's folder\n");
      }
    } else if (iFailures == 0) {
      printf("  the Z reduction made the day's files:\n");
      if (ShowFilesSince(tBeforeZ) == 0) ++iFailures;
    }
  }
  Show("KORVA_Serial_Fechar_Porta", KORVA_Serial_Fechar_Porta());
  if (iFailures != 0) return 1;
  return bFilesNotMade ? EXIT_FILES_NOT_MADE : 0;
}
