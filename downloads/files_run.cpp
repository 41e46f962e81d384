// The run over the caller's dump files (KORVA_Obter_Dados_Arquivos_MF_MFD): the job prepared
// from the files, the working folders of their printer, the generation run, the signatures of
// the finished files and the extended Ato COTEPE pass, the files of both passes named together.
#include <cstdio>
#include <cstring>
#include <string>

#include "downloads/memory_runs.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "platform/caller_file.h"
#include "writers/fiscal_file_generator.h"

namespace norvane {

namespace {

constexpr int32_t kExtendedFrom = 20;  // a kind above 19 asks the later Ato COTEPE layout
constexpr int32_t kExtendedKind = 5;
constexpr int32_t kFirstPassKind = 1;
constexpr int kErrCallerFile = 0xB08;
constexpr int kParamClass = 7;
constexpr int kFileNameClass = 8;  // an output file that cannot be made under the names asked
enum : int { kArgStart = 1, kArgEnd = 2, kArgPrefix = 7, kArgMfFile = 8, kArgMfdFile = 9 };

// A caller's text into its slot of the job; false when it does not fit (nothing is cut: a cut
// number would name another range).
template <size_t N>
bool bTake(char (&szSlot)[N], const char* szText) {
  const char* sz = szText != nullptr ? szText : "";
  const size_t n = strnlen(sz, N);
  if (n >= N) return false;
  std::memcpy(szSlot, sz, n);
  szSlot[n] = '\0';
  return true;
}

}  // namespace

int CMemoryRuns::iSignRunFiles(const stMfMfdJob& job) {
  if (m_app.stSettings_.bEAD == 0) return 0;
  int iResult = 0;
  if (job.iCtpKind != 0 && m_app.stSettings_.bBlockRegister == 0) {
    const std::string sCotepe = std::string(job.szPrefix) + "_CTP.txt";
    iResult = iSignOutputFile(sCotepe.c_str(), "");
  }
  if (iResult == 0 && job.iEspKind != 0) {
    const std::string sMirror = std::string(job.szPrefix) + "_ESP.txt";
    if (iSignOutputFile(sMirror.c_str(), "") != 0) {
      LibraryLogf("Espelho %s n\xE3o assinado", sMirror.c_str());
    }
  }
  return iResult;
}

int CMemoryRuns::iObterDadosArquivosMFMFD(const char* szStart, const char* szEnd, int iRangeType,
                                          int iMirror, int iCotepe, int iSintegraSped,
                                          const char* szPrefix, const char* szMfFile,
                                          const char* szMfdFile) {
  // The dumps judged before the run are the ones it reads.
  CCallerFileHold hold;
  stMfMfdJob job;
  const struct {
    bool bFits;
    int iArgument;
  } texts[] = {{bTake(job.szStart, szStart), kArgStart},
               {bTake(job.szEnd, szEnd), kArgEnd},
               {bTake(job.szPrefix, szPrefix), kArgPrefix},
               {bTake(job.szMfPath, szMfFile), kArgMfFile},
               {bTake(job.szMfdPath, szMfdFile), kArgMfdFile}};
  for (const auto& text : texts) {
    if (!text.bFits) {
      m_app.SetStatusAll({.iParamError = kParamClass * 256 + text.iArgument});
      return 1;
    }
  }
  // Every name of both passes is checked before either writes anything.
  const bool bTwoPasses = (iCotepe >= kExtendedFrom ? iCotepe - kExtendedFrom : iCotepe) == kExtendedKind;
  const std::string sExtendedPrefix = std::string(job.szPrefix) + kExtendedPrefixSuffix;
  if (!CFiscalFileGenerator::bPrefixFitsEveryOutput(job.szPrefix) ||
      (bTwoPasses && !CFiscalFileGenerator::bPrefixFitsEveryOutput(sExtendedPrefix.c_str()))) {
    LibraryLogf("Arquivos de %s n\xE3o gerados: nome longo demais", job.szPrefix);
    m_app.SetStatusAll({.iParamError = kFileNameClass * 256 + kArgPrefix});
    return 1;
  }
  job.iRangeType = iRangeType;
  if (iCotepe >= kExtendedFrom) {
    iCotepe -= kExtendedFrom;
    job.iExtendedCtp = 1;
  }
  job.iCtpKind = iCotepe;
  job.iEspKind = iMirror;
  job.iSinKind = iSintegraSped;
  job.bCallerFiles = 1;
  if (int iResult = iPrepareMFMFDJob(job)) return iResult;
  if (!bJournalRouteMakesAsked(job)) return iJournalRouteRefused(m_app);
  const char* szSerial = job.bMF != 0 ? job.stMfIdent.szSerial : job.stMfdIdent.szSerial;
  if (m_app.iCreatePaths(szSerial, &job.stPaths) != 0) {
    m_app.SetStatusAll({.iParamError = kErrCallerFile});
    return 1;
  }

  const bool bExtendedPass = job.iCtpKind == kExtendedKind;
  // Both passes' files are named together, once both succeeded: a failed pass leaves every
  // earlier file of the two prefixes as it was.
  CPasses passes(*this);
  if (int iResult = passes.iBegin(job.stPaths, job.szPrefix, bExtendedPass)) return iResult;
  const std::string sPrefix = job.szPrefix;
  const uint8_t bMFD = job.bMFD;
  if (bExtendedPass) {
    job.iCtpKind = kFirstPassKind;
    job.bMFD = 0;
  }
  // The run signs its files before it names them.
  if (int iResult = iProcessMemories(job)) return iResult;
  if (bExtendedPass) {
    // Its files would not be named after a failed first pass: it runs only after a good one.
    job.iCtpKind = kExtendedKind;
    job.iEspKind = 0;
    job.iSinKind = 0;
    job.bMFD = bMFD;
    if (!bTake(job.szPrefix, sExtendedPrefix.c_str())) {
      m_app.SetStatusAll({.iParamError = kParamClass * 256 + kArgPrefix});
      return 1;
    }
    if (int iResult = iProcessMemories(job)) return iResult;
  }
  return passes.iPublish(sPrefix.c_str());
}

}  // namespace norvane
