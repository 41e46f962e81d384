// The printed mirror of a fiscal-memory reading from a fiscal-memory dump file
// (KORVA_Obter_Espelho_LMF): the dump identified and split into its printer's working folder,
// the reading run by the reader of its generation into a mirror-only file generator.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "downloads/memory_runs.h"
#include "frame/day_numbers.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "mf/mf_reader.h"
#include "platform/caller_file.h"
#include "platform/paths.h"
#include "platform/run_folder.h"
#include "writers/fiscal_file_generator.h"
#include "writers/writer_output.h"

namespace norvane {

namespace {

constexpr int kErrUnknownDump = 0x800;
constexpr int kErrDumpRefused = 0x0801;  // the walk of the dump's name refused it (CEnv::OpenCallerName)
constexpr int kErrRange = 0x0007;
constexpr int kErrPrefix = 0x0802;  // no file name fits the prefix, or its file cannot be made
constexpr int32_t kLastDay = 13880;  // 01012038
constexpr int32_t kWholeMirror = 0xFFFF;

int iRefuse(CNorvaneApp& app, int iParamError) {
  app.SetStatusAll({.iParamError = iParamError});
  return 1;
}

std::string_view TextOf(const char* sz) { return sz != nullptr ? std::string_view(sz) : std::string_view(); }

bool bDigits(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The day number of a DDMMYYYY text naming a real date.
bool bDayOf(std::string_view text, int32_t& iDay) {
  if (text.size() != 8 || !bDigits(text)) return false;
  const std::string sDate(text);
  iDay = iDateToDayNumber(sDate.c_str());
  char szBack[9];
  vDayNumberToDate(iDay, szBack, sizeof szBack);
  return sDate == szBack;
}

// The serial number of a dump names the printer's folder: letters, digits and blanks only, so
// that a dump can never name a folder outside the data folder.
bool bSerialNamesFolder(const char* szSerial) {
  if (szSerial == nullptr || szSerial[0] == '\0') return false;
  for (const char* p = szSerial; *p != '\0'; ++p) {
    const char c = *p;
    const bool bAlnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!bAlnum && c != ' ') return false;
  }
  return true;
}

// A text of at most nine digits as its number; 0 for anything else.
int32_t iNumberOf(std::string_view text) {
  if (!bDigits(text)) return 0;
  int32_t i = 0;
  for (char c : text) i = i * 10 + (c - '0');
  return i;
}

int32_t iReductionCapacity(int32_t iGeneration) {
  if (iGeneration == 3) return 3500;
  if (iGeneration == 4) return 3650;
  return 3000;
}

}  // namespace

int CMemoryRuns::iObterEspelhoLMF(const char* const (&aszArgs)[6]) {
  const char* szDump = aszArgs[0];
  // The dump judged here is the one the run reads.
  CCallerFileHold hold;
  if (const eCallerFileFault eFault = eCheckCallerFile(HostPath(szDump ? szDump : ""));
      eFault != eCallerFileFault::kNone) {
    LibraryLogf("Espelho da LMF nao gerado: %s: %s", CallerFileFaultText(eFault), szDump);
    return iRefuse(m_app, kErrDumpRefused);
  }
  stBinaryFileIdent ident;
  if (iIdentifyBinaryFile(szDump, &ident) != 0) return iRefuse(m_app, kErrUnknownDump);

  const std::string_view rangeType = TextOf(aszArgs[3]);
  const std::string_view start = TextOf(aszArgs[4]);
  const std::string_view end = TextOf(aszArgs[5]);
  if (!bDigits(rangeType)) return iRefuse(m_app, kErrRange);
  const int32_t iRangeType = iNumberOf(rangeType);
  int32_t iStart = 0, iEnd = 0;
  if (iRangeType == kRangeDates) {
    // The reading of the whole memory starts on the second day of 2000.
    if (!bDayOf(start == "01012000" ? std::string_view("02012000") : start, iStart) ||
        !bDayOf(end, iEnd) || iStart < 0 || iEnd > kLastDay || iEnd < iStart) {
      return iRefuse(m_app, kErrRange);
    }
  } else if (iRangeType == kRangeCrz) {
    if (!bDigits(start) || !bDigits(end)) return iRefuse(m_app, kErrRange);
    iStart = iNumberOf(start);
    iEnd = iNumberOf(end);
    if (iStart < 1 || iStart > iEnd) return iRefuse(m_app, kErrRange);
    // The library never learns the printer's own capacity: the generation's stands for it.
    iEnd = std::min(iEnd, iReductionCapacity(ident.iGeneration));
  } else {
    return iRefuse(m_app, kErrRange);
  }

  // A host path is kept; any other prefix is put in the data folder.
  const char* szPrefixArg = aszArgs[1] != nullptr ? aszArgs[1] : "";
  std::string sPrefix;
  if (szPrefixArg[0] == '/') {
    sPrefix = szPrefixArg;
  } else {
    char szResolved[kFolderTextSize] = "";
    m_app.iResolveFileName(szResolved, sizeof szResolved, szPrefixArg, 0);
    sPrefix = szResolved;
  }
  sPrefix += "DOC";
  // The mirror's name and the temporary names beside it must fit before anything is written.
  if (sPrefix.size() + std::strlen("_ESP.txt") >= kPathTextSize || !bOutputNameFits(sPrefix + "_ESP.txt")) {
    LibraryLogf("Espelho %s_ESP.txt n\xE3o gerado: nome longo demais", sPrefix.c_str());
    return iRefuse(m_app, kErrPrefix);
  }

  if (!bSerialNamesFolder(ident.szSerial)) {
    LibraryLogf("Numero de serie do arquivo improprio para nome de pasta: %s", szDump);
    return iRefuse(m_app, kErrUnknownDump);
  }
  stKorvaPaths paths{};
  if (m_app.iCreatePaths(ident.szSerial, &paths) != 0) return 1;
  stLockRefusal refusal;
  std::unique_ptr<CFileLock> pOutputsLock = LockRunOutputs(paths, sPrefix, &refusal);
  if (!pOutputsLock) return iOutputsLockRefused(m_app, "Espelho " + sPrefix + "_ESP.txt", refusal, kErrPrefix);
  // What runs of this prefix killed while writing left beside the mirror.
  CFiscalFileGenerator::RemoveLeftovers(sPrefix.c_str());
  // The record files of the dump live in a folder of this run alone, removed on every exit
  // after the readers that use it.
  CRunFolder work;
  if (!work.bCreate(paths.szTempFilesKorvaPrinterPath, kRunFolderPrefix)) {
    LibraryLogf("Pasta de trabalho n\xE3o criada em %s; espelho n\xE3o gerado", paths.szTempFilesKorvaPrinterPath);
    return 1;
  }
  const char* szTempFolder = work.Path().c_str();

  const int32_t iGeneration = ident.iGeneration == 3 || ident.iGeneration == 4 ? ident.iGeneration : 2;
  CMfReader reader;
  CMfReader3 reader3;
  CMfReader4 reader4;
  CMfReaderBase& chosen = iGeneration == 3   ? static_cast<CMfReaderBase&>(reader3)
                          : iGeneration == 4 ? static_cast<CMfReaderBase&>(reader4)
                                             : static_cast<CMfReaderBase&>(reader);
  // A dump that does not split whole gives no mirror at all rather than a reading that stops
  // where the dump did.
  if (chosen.iSplit(szDump, szTempFolder) != 0 || chosen.LastOutcome() != eMfSplitOutcome::Whole) {
    LibraryLogf("Falha ao separar a MF %s: %s, blocos inteiros ate o byte %lld", szDump,
                MfSplitOutcomeText(chosen.LastOutcome()), static_cast<long long>(chosen.WholeEnd()));
    return 1;
  }

  auto pGenerator = std::make_unique<CFiscalFileGenerator>(iGeneration);
  CFiscalFileGenerator& g = *pGenerator;
  g.iSetRange(iStart, iEnd, iRangeType);
  g.iSetMirrorMask(kWholeMirror);
  const std::string sMirror = sPrefix + "_ESP.txt";
  // The mirror waits, finished and signed, under its temporary name until it is whole.
  COutputSet outputs;
  int iRun = 1, iClose = 1;
  {
    COutputSet::CStaging staging(outputs);
    if (g.iOpenOutputs(sPrefix.c_str(), szTempFolder) != 0) {
      LibraryLogf("Espelho %s n\xE3o criado", sMirror.c_str());
      return iRefuse(m_app, kErrPrefix);
    }
    iRun = chosen.iRunMirror(&g, szTempFolder, iNumberOf(TextOf(aszArgs[2])));
    // A reading that could not be read leaves no mirror under its name.
    if (iRun != 0) g.SetDeleteOnClose();
    iClose = g.iCloseOutputs(sPrefix.c_str(), "", "");
  }
  pGenerator.reset();
  if (iRun != 0) {
    LibraryLogf("Espelho da LMF nao gerado: %s", szDump);
    return 1;
  }
  if (iClose != 0) {
    LibraryLogf("Espelho da LMF nao gerado: o arquivo %s n\xE3o p\xF4" "de ser gravado", sMirror.c_str());
    return iRefuse(m_app, kErrPrefix);
  }
  if (m_app.stSettings_.bEAD != 0) {
    if (m_app.iSignHeldFile(outputs.HeldOf(sMirror), sMirror.c_str()) != 0) {
      LibraryLogf("Espelho %s n\xE3o assinado", sMirror.c_str());
    }
  }
  CWriterStatus status;
  if (!outputs.bPublish(status)) {
    LibraryLogf("Espelho da LMF nao gerado: %s", status.FirstFailure().c_str());
    return iRefuse(m_app, kErrPrefix);
  }
  return 0;
}

}  // namespace norvane
