// The generation's outputs: the prefix the file generator writes them under, and their moves
// into the output folder under the day's regulatory names. Each of the day's files is a
// deliverable of its own: written whole to a temporary beside its final name, synced, and
// renamed over that name only when it holds nothing or an earlier file of this user; a name
// that cannot take its file costs that file alone, and the reason is kept for the logs.
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/library_log.h"
#include "journal/fiscal_journal.h"
#include "journal/output_names.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/run_folder.h"
#include "writers/writer_output.h"

namespace norvane {

namespace {

constexpr char kOutputPrefixName[] = "temp_mfd_ind_docs";
constexpr char kCotepeKind[] = "Ato COTEPE";
constexpr char kPafKind[] = "PAF-ECF";
constexpr char kSintegraKind[] = "Sintegra";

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

int CFiscalJournal::iDayFileNotMade(const char* szKind, const std::string& sWhy) {
  LibraryLogf("Jornada: arquivo %s n\xE3o gerado. %s", szKind, sWhy.c_str());
  m_dayFiles.push_back({szKind, {}, sWhy, DayLabel()});
  return 1;
}

int CFiscalJournal::iMoveOutput(const char* szPrefix, const char* szSuffix, const char* szKind,
                                const std::string& sName, char* szFinal, bool bSign) {
  const std::string sFrom = std::string(szPrefix ? szPrefix : "") + szSuffix;
  const std::string sTo = std::string(szOutputFolder) + sName;
  if (sTo.size() >= kPathTextSize || !bOutputNameFits(sTo)) {
    return iDayFileNotMade(szKind, "Nome " + sName + " longo demais");
  }
  const std::string sHostFrom = HostPath(sFrom);
  const std::string sMissing = "Sa\xED" "da " + sFrom + " do gerador ausente";
  if (!Env()->Exists(sHostFrom)) return iDayFileNotMade(szKind, sMissing);
  // Signed where the generation alone works, so that the name only ever takes a signed file.
  // A file that must be signed and is not never takes the name.
  if (bSign && m_signer && m_signer(sHostFrom) != 0) {
    LibraryLogf("Falha ao assinar o arquivo %s.", sTo.c_str());
    return iDayFileNotMade(szKind, "Arquivo " + sName +
                                       " n\xE3o assinado: assinatura EAD falhou (o log do dia "
                                       "diz por qu\xEA)");
  }
  CFileStream in;
  if (!in.Open(sFrom, "rt")) return iDayFileNotMade(szKind, sMissing);
  const std::string sHostTo = HostPath(sTo);
  // What generations killed while writing this file left beside its name.
  RemoveDeadSiblings(sHostTo, kOutputTempSuffix);
  CWriterStatus status;
  CWriterOutput out(status);
  if (!out.Open(sTo) || !out.CopyFrom(in) || in.ReadFailed() || !out.Finish()) {
    return iDayFileNotMade(szKind, "Arquivo tempor\xE1rio de " + sName + " n\xE3o gravado por inteiro");
  }
  if (std::string sWhy = OutputNameBlockedWhy(sHostTo, sName); !sWhy.empty()) {
    return iDayFileNotMade(szKind, sWhy);
  }
  if (!out.Commit()) {
    return iDayFileNotMade(szKind, "Arquivo tempor\xE1rio n\xE3o renomeado para " + sName);
  }
  in.Close();
  // Moved: the generator's copy is not left for anyone to take for a later one.
  Env()->DeleteFile(sHostFrom);
  if (szFinal != nullptr) std::memcpy(szFinal, sTo.c_str(), sTo.size() + 1);
  LibraryLogf("Jornada: arquivo %s gerado: %s", szKind, sTo.c_str());
  m_dayFiles.push_back({szKind, sName, {}, DayLabel()});
  return 0;
}

int CFiscalJournal::iRenameCotepeFile(const char* szPrefix, int32_t iExtension) {
  ReadHeader();
  szFinalCotepeName[0] = 0;
  std::string sName, sWhy;
  if (!bCotepeOutputName(stHeader.szSerial, stHeader.szDayDate, iExtension == 1, sName, sWhy)) {
    return iDayFileNotMade(kCotepeKind, "Nome recusado: " + sWhy);
  }
  // The detail tape's file alone is signed, and only while the journal's tag held.
  const bool bSign = iExtension == 1 && iTagResult == 1;
  return iMoveOutput(szPrefix, "_CTP.txt", kCotepeKind, sName, szFinalCotepeName, bSign);
}

int CFiscalJournal::iRenamePafFile(const char* szPrefix) {
  ReadHeader();
  szFinalPafName[0] = 0;
  std::string sName, sWhy;
  if (!bPafOutputName(stHeader.szSerial, szPafCode, stHeader.szDayDate, sName, sWhy)) {
    return iDayFileNotMade(kPafKind, "Nome recusado: " + sWhy);
  }
  return iMoveOutput(szPrefix, "_PAF.txt", kPafKind, sName, szFinalPafName, false);
}

int CFiscalJournal::iRenameSintegraFile(const char* szPrefix) {
  ReadHeader();
  std::string sName, sWhy;
  if (!bSintegraOutputName(stHeader.szDayDate, sName, sWhy)) {
    return iDayFileNotMade(kSintegraKind, "Nome recusado: " + sWhy);
  }
  return iMoveOutput(szPrefix, "_SIN.txt", kSintegraKind, sName, nullptr, false);
}

}  // namespace norvane
