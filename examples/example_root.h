/* Where the library put a file, for the examples that look at what it wrote: the root folder it
 * keeps its files under, and the host path of a name given to it in the printer system's form.
 * Both follow the README's "Where the library keeps its files". */
#ifndef NORVANE_EXAMPLE_ROOT_H
#define NORVANE_EXAMPLE_ROOT_H

#include <ctype.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* $NORVANE_ROOT, else ${XDG_DATA_HOME:-$HOME/.local/share}/norvane, the home being the password
 * database's when HOME is unset: 0, or 1 when there is none or it does not fit. */
static inline int ExampleRoot(char* szRoot, size_t nSize) {
  const char* szEnv = getenv("NORVANE_ROOT");
  const char* szHome;
  const struct passwd* pUser;
  int iLength;
  if (szEnv != NULL && *szEnv != '\0') {
    iLength = snprintf(szRoot, nSize, "%s", szEnv);
  } else if ((szEnv = getenv("XDG_DATA_HOME")) != NULL && *szEnv != '\0') {
    iLength = snprintf(szRoot, nSize, "%s/norvane", szEnv);
  } else {
    szHome = getenv("HOME");
    if ((szHome == NULL || *szHome == '\0') && (pUser = getpwuid(getuid())) != NULL) szHome = pUser->pw_dir;
    if (szHome == NULL || *szHome == '\0') return 1;
    iLength = snprintf(szRoot, nSize, "%s/.local/share/norvane", szHome);
  }
  return iLength < 0 || (size_t)iLength >= nSize;
}

/* The host path of szName as the library reads it: a name beginning with '/' is a host path;
 * "\a", ".\a" and a bare "a" are <root>/a, a drive's "X:\a" is <root>/X/a; '\' and '/' both
 * separate, and runs of them count as one. 0, or 1 when the root is unknown or the path does
 * not fit. */
static inline int ExampleHostPath(const char* szName, char* szPath, size_t nSize) {
  const char* pName = szName;
  size_t nUsed;
  size_t nPart;
  if (szName[0] == '/') return snprintf(szPath, nSize, "%s", szName) >= (int)nSize;
  if (ExampleRoot(szPath, nSize) != 0) return 1;
  nUsed = strlen(szPath);
  if (isalpha((unsigned char)pName[0]) && pName[1] == ':') {
    if (nUsed + 2 >= nSize) return 1;
    szPath[nUsed++] = '/';
    szPath[nUsed++] = pName[0];
    pName += 2;
  }
  while (*pName != '\0') {
    nPart = strcspn(pName, "\\/");
    if (nPart > 0 && !(nPart == 1 && pName[0] == '.')) {
      if (nUsed + 1 + nPart >= nSize) return 1;
      szPath[nUsed++] = '/';
      memcpy(szPath + nUsed, pName, nPart);
      nUsed += nPart;
    }
    pName += nPart;
    if (*pName != '\0') ++pName;
  }
  /* A name ending in a separator is a folder's: "out\" + "_CTP.txt" is out/_CTP.txt. */
  if (pName > szName && (pName[-1] == '\\' || pName[-1] == '/')) {
    if (nUsed + 1 >= nSize) return 1;
    szPath[nUsed++] = '/';
  }
  szPath[nUsed] = '\0';
  return 0;
}

#endif
