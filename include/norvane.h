/* Norvane: the fiscal printer library. Every function returns 0 when the operation completed
 * and 1 when it did not (a few return other codes, as noted); the status of the last call stays
 * available to the status queries. Output buffers are supplied by the caller with at least the
 * size given beside each one. Input texts are never written by the library. */
#ifndef NORVANE_H
#define NORVANE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Logging: mode 0 off, 1 every call, 2 only the calls that fail; 1000 and 2000 as 1 and 2
 * without the banner. The folder lies under the root's "CF" folder. */
int KORVA_Log(const char* szFolder, int iMode);
int KORVA_Sys_Log(const char* szFolder, int iMode);
/* As KORVA_Log, the folder taken as given (ending with a backslash), no settings dump. */
int KORVA_OCX_Log(const char* szFolder, int iMode);
/* Writes a line of the caller's into the log. */
int KORVA_Log_Line(const char* szLine);
int KORVA_LogLine(const char* szLine);

/* Library version "4.6.0". szVersion: at least 6 bytes. */
int KORVA_Obter_Versao_DLL(char* szVersion);
int KORVA_Get_DLL_Version(char* szVersion);

#ifdef __cplusplus
}
#endif

#endif /* NORVANE_H */
