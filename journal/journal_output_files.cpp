// The generation's outputs: the prefix the file generator writes them under in the journal
// folder, and their moves into the output folder under the day's regulatory names.
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/library_log.h"
#include "journal/fiscal_journal.h"
#include "journal/output_names.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"

namespace norvane {

namespace {

constexpr char kOutputPrefixName[] = "temp_mfd_ind_docs";

}  // namespace

int CFiscalJournal::BuildOutputPrefix(char* szBuffer, int32_t iSize) {
  return BuildOutputPrefix(szBuffer, iSize, szJournalFolder);
}

int CFiscalJournal::BuildOutputPrefix(char* szBuffer, int32_t iSize, const char* szFolder) {
  if (szBuffer == nullptr || iSize <= 0) return 0;
  std::snprintf(szBuffer, static_cast<size_t>(iSize), "%s%s", szFolder != nullptr ? szFolder : "",
                kOutputPrefixName);
  return 0;
}

int CFiscalJournal::iMoveOutput(const char* szPrefix, const char* szSuffix,
                                const std::string& sName, char* szFinal) {
  const std::string sFrom = std::string(szPrefix ? szPrefix : "") + szSuffix;
  const std::string sTo = std::string(szOutputFolder) + sName;
  if (sTo.size() >= kPathTextSize) {
    LibraryLogf("Jornada: nome de %s longo demais; arquivo n\xE3o movido", sName.c_str());
    return 1;
  }
  CEnv* pEnv = Env();
  const std::string sHostFrom = HostPath(sFrom);
  if (!pEnv->Exists(sHostFrom)) {
    LibraryLogf("Jornada: %s n\xE3o foi gerado; %s n\xE3o criado", sFrom.c_str(), sName.c_str());
    return 1;
  }
  // Renamed over an existing file in one step: the earlier file stays whole until the new one
  // is in place.
  const std::string sHostTo = HostPath(sTo);
  if (!pEnv->RenameFile(sHostFrom, sHostTo)) {
    LibraryLogf("Jornada: n\xE3o foi poss\xEDvel mover %s para %s", sFrom.c_str(), sTo.c_str());
    return 1;
  }
  pEnv->SyncFolder(FolderOf(sHostTo));
  if (szFinal != nullptr) std::memcpy(szFinal, sTo.c_str(), sTo.size() + 1);
  return 0;
}

int CFiscalJournal::iRenameCotepeFile(const char* szPrefix, int32_t iExtension) {
  ReadHeader();
  szFinalCotepeName[0] = 0;
  std::string sName, sWhy;
  if (!bCotepeOutputName(stHeader.szSerial, stHeader.szDayDate, iExtension == 1, sName, sWhy)) {
    LibraryLogf("Jornada: arquivo Ato COTEPE n\xE3o nomeado: %s", sWhy.c_str());
    return 1;
  }
  return iMoveOutput(szPrefix, "_CTP.txt", sName, szFinalCotepeName);
}

int CFiscalJournal::iRenamePafFile(const char* szPrefix) {
  ReadHeader();
  szFinalPafName[0] = 0;
  std::string sName, sWhy;
  if (!bPafOutputName(stHeader.szSerial, szPafCode, stHeader.szDayDate, sName, sWhy)) {
    LibraryLogf("Jornada: arquivo PAF-ECF n\xE3o nomeado: %s", sWhy.c_str());
    return 1;
  }
  return iMoveOutput(szPrefix, "_PAF.txt", sName, szFinalPafName);
}

int CFiscalJournal::iRenameSintegraFile(const char* szPrefix) {
  ReadHeader();
  std::string sName, sWhy;
  if (!bSintegraOutputName(stHeader.szDayDate, sName, sWhy)) {
    LibraryLogf("Jornada: arquivo Sintegra n\xE3o nomeado: %s", sWhy.c_str());
    return 1;
  }
  return iMoveOutput(szPrefix, "_SIN.txt", sName, nullptr);
}

}  // namespace norvane
