#include "frame/folders.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <string>
#include <string_view>

#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "operations/output_sizes.h"
#include "platform/file_stream.h"
#include "platform/env.h"
#include "platform/paths.h"

namespace norvane {

namespace {

bool CreateOne(const std::string& sFolder) {
  return Env()->CreateFolder(HostPath(sFolder)) != eCreateFolder::kFailed;
}

int CreateRecursive(const std::string& sFolder, int iDepth) {
  if (sFolder.empty()) return 1;
  if (CreateOne(sFolder)) return 0;
  if (iDepth > 256) return 1;
  // Cut at the last backslash (ignoring a trailing one) and make the parent first.
  std::string sTrimmed = sFolder;
  while (!sTrimmed.empty() && sTrimmed.back() == '\\') sTrimmed.pop_back();
  size_t nCut = sTrimmed.find_last_of('\\');
  if (nCut == std::string::npos) return 1;
  if (nCut == 0) {
    // The parent is the root folder, which may not exist yet on a fresh installation.
    if (!EnsureHostFolder(Env()->Root())) return 1;
  } else if (CreateRecursive(sTrimmed.substr(0, nCut), iDepth + 1) != 0) {
    return 1;
  }
  return CreateOne(sFolder) ? 0 : 1;
}

}  // namespace

int iCreatePath(const char* szFolder) {
  if (szFolder == nullptr) return 1;
  std::string sFolder(szFolder, strnlen(szFolder, kPathTextSize));
  // A folder outside the root is refused once, not again for each of its parents.
  if (IsRefusedHostPath(HostPath(sFolder))) return 1;
  return CreateRecursive(sFolder, 0);
}

int CNorvaneApp::iCheckDataPath() {
  const std::string sSetting(stSettings_.szPath, strnlen(stSettings_.szPath, kPathTextSize));
  // A data folder given as a host path holds the library's own files as the root does, and is
  // held to the root's rule: the user's own, no one else may write it or a folder on its way.
  SetPrivateDataFolder(!sSetting.empty() && sSetting[0] == '/' ? sSetting : std::string());
  if (iCreatePath(stSettings_.szPath) == 0) return 0;
  const bool bRefused = !sSetting.empty() && IsRefusedHostPath(HostPath(sSetting));
  // Refused though it stays under the root: a folder on its way is not this user's alone.
  const bool bNotOwn = bRefused && !IsRefusedHostPath(TranslatePath(sSetting, Env()->Root()));
  SetPrivateDataFolder(std::string());
  const char* szChosen = nullptr;
  if (iCreatePath(kDefaultDataFolder) == 0) {
    szChosen = kDefaultDataFolder;
  } else if (iCreatePath("\\") == 0) {
    szChosen = "\\";  // the root folder, never the host's "/"
  } else {
    LibraryLogf("Pasta de dados %s indisponivel", stSettings_.szPath);
    return 1;
  }
  bool bNeverSet = stSettings_.szPath[0] == '\0';
  if (!bNeverSet) {
    // A folder that could not be made now (a card not yet mounted) stays the stored setting:
    // the fallback serves this load only. At load the log is not open yet: the line waits
    // for it.
    char szLine[2 * kPathTextSize + 80];
    std::snprintf(szLine, sizeof szLine, "Pasta de dados %s %s, usando %s nesta carga",
                  stSettings_.szPath,
                  bNotOwn    ? "recusada (de outro usuario, ou outros podem gravar nela)"
                  : bRefused ? "recusada (fora da pasta raiz)"
                             : "indisponivel",
                  szChosen);
    NoteLoadLine(szLine);
  }
  std::snprintf(stSettings_.szPath, sizeof stSettings_.szPath, "%s", szChosen);
  if (bNeverSet) iSaveSetting(11);
  return 0;
}

int CNorvaneApp::iGetDataPath(char* szOut, size_t nSize) {
  if (szOut && nSize) std::snprintf(szOut, nSize, "%s", stSettings_.szPath);
  return 0;
}

namespace {

// The serial number names a folder: letters, digits and blanks only.
bool SerialUsableAsFolder(const char* szSerial) {
  if (szSerial == nullptr || szSerial[0] == '\0') return false;
  for (const char* p = szSerial; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (!(std::isalnum(c) && c < 0x80) && c != ' ') return false;
  }
  return true;
}

// Folder texts are cut at 1024 characters.
void Join(char* szDest, const char* szA, const char* szB, const char* szC = "") {
  std::string s = std::string(szA) + szB + szC;
  size_t n = std::min(s.size(), kPathTextSize - 1);
  std::memcpy(szDest, s.data(), n);
  szDest[n] = '\0';
}

constexpr char kMarkerName[] = "process.txt";
constexpr size_t kMarkerBuffer = 1024;
constexpr unsigned kOwnerOnlyFile = 0600;
constexpr unsigned kOwnerOnlyFolder = 0700;

}  // namespace

int CNorvaneApp::iReadSerialForFolder(char* szSerial, size_t nSize) {
  // Left as it is by a query that got no answer; emptied by an answer without the number.
  char szRead[64] = "#";
  int iResult = iObterNumeroSerie(szRead);
  if (iResult != 0) {
    if (szRead[0] == '\0') {
      LibraryLogLine("A impressora n\xE3o informou o n\xFAmero de s\xE9rie, que nomeia a "
                     "sua pasta (resposta vazia)");
    }
    return iResult;
  }
  // Trailing blanks of the fixed-width reply are not part of the name.
  size_t n = std::strlen(szRead);
  while (n > 0 && szRead[n - 1] == ' ') szRead[--n] = '\0';
  if (!SerialUsableAsFolder(szRead)) {
    LibraryLogLine("Numero de serie improprio para nome de pasta");
    return 1;
  }
  std::snprintf(szSerial, nSize, "%s", szRead);
  return 0;
}

int CNorvaneApp::iBuildPrinterPath() {
  if (szPrinterFolder[0] != '#') return 0;
  char szSerial[64];
  if (iReadSerialForFolder(szSerial, sizeof szSerial) != 0) {
    std::snprintf(szPrinterFolder, sizeof szPrinterFolder, "#");
    return 1;
  }
  Join(szPrinterFolder, stSettings_.szPath, szSerial, "\\");
  iCreatePath(szPrinterFolder);
  Env()->SetPermissions(HostPath(szPrinterFolder), kOwnerOnlyFolder);
  return 0;
}

int CNorvaneApp::iCreatePaths(const char* szSerial, stKorvaPaths* pstKorvaPaths) {
  // The serial may come from a caller's dump: only the folder rule's names pass, so no folder
  // outside the data folder is ever made. A dump without one works in the data folder itself.
  if (szSerial == nullptr || (szSerial[0] != '\0' && !SerialUsableAsFolder(szSerial))) {
    LibraryLogLine("Numero de serie improprio para nome de pasta");
    return 1;
  }
  Join(pstKorvaPaths->szKorvaPath, stSettings_.szPath, "");
  Join(pstKorvaPaths->szTempFilesKorvaPath, stSettings_.szPath, "Temp\\");
  Join(pstKorvaPaths->szKorvaPrinterPath, stSettings_.szPath, szSerial, "\\");
  Join(pstKorvaPaths->szTempFilesKorvaPrinterPath, pstKorvaPaths->szKorvaPrinterPath, "Temp\\");
  const struct {
    const char* szField;
    const char* szFolder;
  } steps[] = {
      {"szTempFilesKorvaPath", pstKorvaPaths->szTempFilesKorvaPath},
      {"szKorvaPrinterPath", pstKorvaPaths->szKorvaPrinterPath},
      {"szTempFilesKorvaPrinterPath", pstKorvaPaths->szTempFilesKorvaPrinterPath},
  };
  for (const auto& step : steps) {
    LogFormatted("EXECUTANDO A FUN\xC7\xC3O iCreatePath (pstKorvaPaths->%s), PARA O CAMINHO:",
                 step.szField);
    LogText(step.szFolder);
    errno = 0;
    int iResult = iCreatePath(step.szFolder);
    if (iResult != 0) {
      const int iErrno = errno;
      LogFormatted("Pasta %s n\xE3o criada: %s", HostPath(step.szFolder).c_str(),
                   iErrno != 0 ? std::strerror(iErrno) : "fora da pasta raiz ou sem motivo");
      LogText("ERRO AO EXECUTAR A FUN\xC7\xC3O - FUN\xC7\xC3O ABORTADA");
      LogFormatted("%d", iResult);
      return 1;
    }
  }
  Env()->SetPermissions(HostPath(pstKorvaPaths->szKorvaPrinterPath), kOwnerOnlyFolder);
  return 0;
}

int CNorvaneApp::iGetPaths(stKorvaPaths* pstKorvaPaths) {
  char szSerial[64];
  int iResult = iReadSerialForFolder(szSerial, sizeof szSerial);
  if (iResult != 0) return iResult;
  return iCreatePaths(szSerial, pstKorvaPaths);
}

int CNorvaneApp::iResolveFileName(char* szOut, size_t nSize, const char* szName, int bFlag) {
  if (szOut == nullptr || nSize == 0) return 0;
  const char* sz = szName ? szName : "";
  bool bAbsolute = std::isalpha(static_cast<unsigned char>(sz[0])) && sz[0] != '\0' &&
                   (sz[1] == ':' || (sz[1] != '\0' && sz[2] == '\\'));
  std::string sOut = bAbsolute ? std::string(sz) : std::string(bFlag ? ".\\" : stSettings_.szPath) + sz;
  if (sOut.size() > 1024) sOut.resize(1024);
  std::snprintf(szOut, nSize, "%s", sOut.c_str());
  return 0;
}

namespace {

// A withdrawal's or change float's marker names, on a line of its own after its state, the COO
// of the voucher the sequence opened once the printer gave it: the recovery cancels that one
// voucher only.
constexpr char kMarkerCooTag[] = "\nCOO ";
constexpr size_t kMarkerCooDigits = 6;

std::string MarkerContent(int iState, const char* szLine) {
  if (iState == 1) return "1";
  if (iState == 2) return std::string("23") + (szLine ? szLine : "");
  return std::string("3") + (szLine ? szLine : "");
}

void WriteMarkerFile(const std::string& sPath, const std::string& sContent) {
  CFileStream file;
  if (file.Open(sPath, "wb", kOwnerOnlyFile)) {
    file.Write(sContent.data(), sContent.size());
    file.Sync();
    file.Close();
  }
}

}  // namespace

int CNorvaneApp::iWriteProcessMarker(int iState, const char* szLine) {
  if (iProcessState != 0) return 0;
  if (iBuildPrinterPath() != 0) return 1;
  WriteMarkerFile(std::string(szPrinterFolder) + kMarkerName, MarkerContent(iState, szLine));
  iProcessState = iState;
  return 0;
}

void CNorvaneApp::RecordCashVoucherCoo(int32_t iCoo) {
  iCashVoucherCoo = iCoo;
  if ((iProcessState != 1 && iProcessState != 2) || iBuildPrinterPath() != 0) return;
  char szCoo[sizeof kMarkerCooTag + kMarkerCooDigits + 1];
  std::snprintf(szCoo, sizeof szCoo, "%s%06d", kMarkerCooTag, static_cast<int>(iCoo));
  WriteMarkerFile(std::string(szPrinterFolder) + kMarkerName,
                  MarkerContent(iProcessState, "") + szCoo);
}

int CNorvaneApp::iReadProcessState() {
  if (iBuildPrinterPath() != 0) return 0;
  CFileStream file;
  if (!file.Open(std::string(szPrinterFolder) + kMarkerName, "rb")) return 0;
  char buffer[kMarkerBuffer + 1] = {};
  const size_t n = file.Read(buffer, kMarkerBuffer);
  const int c = n > 0 ? static_cast<unsigned char>(buffer[0]) : -1;
  const int iState = (c >= '1' && c <= '3') ? c - '0' : 0;
  // The voucher a withdrawal or change float opened, when the marker names it.
  if (iState == 1 || iState == 2) {
    const std::string_view content(buffer, n);
    const size_t nAt = content.find(kMarkerCooTag);
    const size_t nFrom = nAt + sizeof kMarkerCooTag - 1;
    if (nAt != std::string_view::npos && n >= nFrom + kMarkerCooDigits) {
      const std::string_view digits = content.substr(nFrom, kMarkerCooDigits);
      if (digits.find_first_not_of("0123456789") == std::string_view::npos) {
        int32_t iCoo = 0;
        for (char c : digits) iCoo = iCoo * 10 + (c - '0');
        iCashVoucherCoo = iCoo;
      }
    }
  }
  return iState;
}

int CNorvaneApp::iReplayProcessMarker() {
  if (iBuildPrinterPath() != 0) return 1;
  CFileStream file;
  if (!file.Open(std::string(szPrinterFolder) + kMarkerName, "rb")) return 1;
  char buffer[kMarkerBuffer + 1] = {};
  size_t n = file.Read(buffer, kMarkerBuffer);
  if (n == 0 || buffer[0] != '3') return 1;
  std::string sLine(buffer + 1, n - 1);
  return iImprimirLinhaEX(sLine.c_str());
}

void CNorvaneApp::DeleteProcessMarker() {
  if (iBuildPrinterPath() == 0) {
    Env()->DeleteFile(HostPath(std::string(szPrinterFolder) + kMarkerName));
  }
  iProcessState = 0;
  iCashVoucherCoo = 0;
}

int CNorvaneApp::iCheckEventLog() {
  if (static_cast<uint32_t>(stLastStatus_.iPrinterStatus) != 0xFFFF ||
      static_cast<uint32_t>(stLastStatus_.iFiscalStatus) != 0xFFFF) {
    return 0;
  }
  return iWriteEventLog();
}

int CNorvaneApp::iWriteEventLog() {
  char szLog[kCommandLogSize] = "";
  char szSize[kCommandLogLengthSize] = "";
  // The query records its own outcome: the status of the call it follows is put back, so
  // that a caller reads why that call failed.
  const stLastStatus kept = stLastStatus_;
  int iResult = iObterLogComandos(szLog, szSize);
  stLastStatus_ = kept;
  if (iResult != 0) return iResult;
  char szPath[kPathTextSize];
  iResolveFileName(szPath, sizeof szPath, "LogEvent.txt", 0);
  CFileStream file;
  if (!file.Open(szPath, "a", kOwnerOnlyFile)) return 1;
  stLocalTime now = Env()->Now();
  file.Printf("Log de Eventos: %4.4d/%2.2d/%2.2d - %2.2d:%2.2d:%2.2d\nTamanho: %s\n", now.iYear,
              now.iMonth, now.iDay, now.iHour, now.iMinute, now.iSecond, szSize);
  file.Puts(szLog);
  file.Puts("\n");
  file.Close();
  return 0;
}

int CNorvaneApp::iPrepareLogFolder(char* szFolder, size_t nSize) {
  if (szFolder == nullptr || nSize == 0) return 0;
  std::string sFolder(szFolder, strnlen(szFolder, nSize));
  sFolder += '\\';
  if (sFolder.compare(0, 4, "\\CF\\") != 0) sFolder = "\\CF\\" + sFolder;
  if (sFolder.size() > 1023) sFolder.resize(1023);
  const std::string sHost = HostPath(sFolder);
  const bool bRefused = IsRefusedHostPath(sHost);
  if (bRefused || Env()->CreateFolder(sHost, kOwnerOnlyFolder) == eCreateFolder::kFailed) {
    sFolder = stSettings_.szPath;
  }
  std::snprintf(szFolder, nSize, "%s", sFolder.c_str());
  return bRefused ? 1 : 0;
}

}  // namespace norvane
