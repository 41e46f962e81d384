// The download-and-generate operation behind KORVA_Obter_Dados_MF_MFD and its progress form: both
// memories fetched from the printer by range, a second attempt from the day's documents when
// that fails, the generation run, the signatures, the run again by range when a whole-dump run
// failed, and the extended Ato COTEPE pass, the files of every pass named together.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "downloads/memory_runs.h"
#include "frame/failure_causes.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "operations/reduction_data.h"
#include "operations/ticket_support.h"
#include "platform/run_folder.h"
#include "writers/writer_output.h"

namespace norvane {

namespace {

constexpr int32_t kExtendedFrom = 20;
constexpr int32_t kExtendedKind = 5;
constexpr int32_t kNoMovementFromBuild = 501;
constexpr size_t kJobTextMax = 9;  // szStart and szEnd of the job
constexpr int kFileNameClass = 8;
constexpr int kPrefixArgument = 7;
constexpr size_t kDayStateAt = 64;
constexpr size_t kLastZCooAt = 20, kCooWidth = 6;
constexpr const char kNoMovement[] = "-----N\xE3o existe movimento para o per\xEDodo solicitado.-----";

template <size_t N>
void CopyText(char (&szOut)[N], std::string_view text) {
  const size_t n = std::min(text.size(), N - 1);
  if (n > 0) std::memcpy(szOut, text.data(), n);
  szOut[n] = '\0';
}

std::string_view TextOf(const char* sz) { return sz != nullptr ? std::string_view(sz) : std::string_view(); }

// A download the printer refused: its return code and message, which the call's own cause
// line leaves out and the next attempt overwrites. Link failures and refused arguments have
// that line.
void LogRefusalCause(CNorvaneApp& app) {
  const stLastStatus& status = app.LastStatus();
  if (status.iParamError == 0 && status.iLinkResult == 0 && status.iReturnCode != 0) {
    app.LogText(ReturnCodeCause(status.iReturnCode).c_str());
  }
}

}  // namespace

int CMemoryRuns::iObterDadosMFMFD(const char* szStart, const char* szEnd, int iRangeType, int iMirror,
                                  int iCotepe, int iSintegraSped, const char* szPrefix,
                                  char* szProgress) {
  m_app.bPostCommandHook = 0;
  // Longer texts are refused rather than cut into another range or another file.
  if (TextOf(szStart).size() > kJobTextMax) return iRefuseArgument(m_app, 1);
  if (TextOf(szEnd).size() > kJobTextMax) return iRefuseArgument(m_app, 2);
  // Room for the longest suffix the runs add ("_Ampliado" and a file name's).
  if (TextOf(szPrefix).size() + 32 >= kPathTextSize) return iRefuseArgument(m_app, 7);
  // Every output name of both passes, and its temporary names, fit before anything is asked.
  const std::string sPrefixArg(TextOf(szPrefix));
  const bool bTwoPasses = (iCotepe >= kExtendedFrom ? iCotepe - kExtendedFrom : iCotepe) == kExtendedKind;
  if (!bOutputNameFits(sPrefixArg + (bTwoPasses ? kExtendedPrefixSuffix : "") + kLongestOutputEnding)) {
    LibraryLogf("Arquivos de %s n\xE3o gerados: nome longo demais", sPrefixArg.c_str());
    m_app.SetStatusAll({.iParamError = kFileNameClass * 256 + kPrefixArgument});
    return 1;
  }

  auto pJob = std::make_unique<stMfMfdJob>();
  stMfMfdJob& job = *pJob;
  CopyText(job.szStart, TextOf(szStart));
  CopyText(job.szEnd, TextOf(szEnd));
  CopyText(job.szPrefix, TextOf(szPrefix));
  job.iRangeType = iRangeType;
  if (iCotepe >= kExtendedFrom) {
    iCotepe -= kExtendedFrom;
    job.iExtendedCtp = 1;
  }
  job.iCtpKind = iCotepe;
  job.iEspKind = iMirror;
  job.iSinKind = iSintegraSped;
  job.bCallerFiles = 0;
  if (int iResult = iPrepareMFMFDJob(job)) return iResult;
  if (int iResult = m_app.iGetPaths(&job.stPaths)) return iResult;
  // Both dumps are working files of this run alone: they go with its folder on every exit.
  CRunFolder download;
  if (!download.bCreate(job.stPaths.szTempFilesKorvaPrinterPath, kRunFolderPrefix)) {
    return iRunFolderNotMade(m_app, job.stPaths.szTempFilesKorvaPrinterPath);
  }
  CopyText(job.szMfPath, download.Path() + kMfDumpFile);
  CopyText(job.szMfdPath, download.Path() + kMfdDumpFile);

  m_app.LogText("INICIANDO O DOWNLOAD DOS BINARIOS DA MEM\xD3RIAS-1");
  job.bRangeOnly = 1;
  int iResult = iDownloadMemories(job, szProgress, nullptr);
  bool bNoMovement = false;
  if (iResult != 0) {
    m_app.LogText("ERRO AO EFETUAR O DOWNLOAD");
    LogRefusalCause(m_app);
    auto pSecond = std::make_unique<stMfMfdJob>();
    stMfMfdJob& second = *pSecond;
    CopyText(second.szPrefix, job.szPrefix);
    CopyText(second.szBuild, job.szBuild);
    CopyText(second.szMfdPath, job.szMfdPath);
    second.bMFD = job.bMFD;
    second.bMF = 0;
    second.iRangeType = kRangeCoo;
    char szCounters[kCountersSize] = "";
    char szDay[kDayDataSize] = "";
    iResult = m_app.iObterContadores(szCounters);
    if (iResult == 0) iResult = m_app.iObterDadosJornada(szDay);
    std::string sOverride;
    if (iResult == 0) {
      const std::string_view current = Piece(szCounters, 0, kCooWidth);
      CopyText(second.szStart, current);
      CopyText(second.szEnd, current);
      second.iStart = second.iEnd = iNumberOf(current);
      const std::string_view day(szDay);
      if (day.size() > kDayStateAt && day[kDayStateAt] == '1' && job.iEspKind > 0 &&
          job.iCtpKind == 0 && iRangeType == kRangeDates) {
        const std::string_view today = Piece(day, 0, 8);
        if (TextOf(szStart) == today && TextOf(szEnd) == today) {
          // The day's documents since its last reduction, by COO.
          char szLastZ[kReductionLineSize + 1] = "";
          iResult = m_app.iObterDadosUltimaRZ(szLastZ, 0);
          if (iResult == 0) {
            int32_t iFirst = iNumberOf(Piece(szLastZ, kLastZCooAt, kCooWidth));
            if (iFirst != second.iEnd) ++iFirst;
            char szFirst[16];
            std::snprintf(szFirst, sizeof szFirst, "%06d", iFirst);
            CopyText(second.szStart, szFirst);
            second.iStart = iFirst;
            sOverride = TextOf(szStart);
          }
        } else if (iNumberOf(job.szBuild) >= kNoMovementFromBuild) {
          bNoMovement = true;
        }
      }
    }
    if (iResult == 0) {
      m_app.LogText("INICIANDO O DOWNLOAD DOS BINARIOS DA MEM\xD3RIAS - SEGUNDA TENTATIVA");
      iResult = iDownloadMemories(second, szProgress, sOverride.empty() ? nullptr : sOverride.c_str());
      if (iResult != 0) LogRefusalCause(m_app);
      job.stMfdIdent = second.stMfdIdent;
      CopyText(job.szMfdPath, second.szMfdPath);
    }
  }

  // Every pass's files are named together at the end, once all of them succeeded: a failed
  // pass leaves every earlier file of the prefixes as it was.
  const std::string sPrefix = job.szPrefix;
  CPasses passes(*this);
  bool bExtended = false;
  if (iResult == 0) {
    if (job.iCtpKind == kExtendedKind) {
      job.iCtpKind = 1;
      bExtended = true;
    }
    iResult = passes.iBegin(job.stPaths, job.szPrefix, bExtended);
  }
  if (iResult == 0) {
    m_app.LogText("INICIANDO O PROCESSAMENTO DOS BINARIOS");
    iResult = iProcessMemories(job);
    m_app.LogText("PROCESSAMENTO FINALIZADO");
    if (iResult != 0 && job.bWholeMFD != 0) {
      m_app.LogText("INICIANDO O DOWNLOAD DOS BINARIOS DA MEM\xD3RIAS PELA SEGUNDA VEZ - FOR\xC7" "ANDO SERIAL");
      iResult = iDownloadMemories(job, szProgress, nullptr);
      if (iResult == 0) {
        m_app.LogText("INICIANDO O PROCESSAMENTO DOS BINARIOS");
        iResult = iProcessMemories(job);
        m_app.LogText("PROCESSAMENTO FINALIZADO");
        if (iResult != 0) m_app.LogText("ERRO AO PROCESSAR OS BIN\xC1RIOS NA SEGUNDA TENTATIVA");
      } else {
        m_app.LogText("ERRO AO GERAR OS BIN\xC1RIOS NA SEGUNDA TENTATIVA");
      }
    }
  }

  if (iResult == 0 && bNoMovement) {
    // The whole text and nothing else, signed, then named with the run's other files in place
    // of its mirror.
    const std::string sMirror = std::string(job.szPrefix) + "_ESP.txt";
    COutputSet::CStaging staging(passes.Outputs());
    CWriterStatus status;
    CWriterOutput file(status);
    if (!file.Open(sMirror) || !file.Write(kNoMovement) || !file.Finish()) {
      iResult = 1;
    } else if (m_app.stSettings_.bEAD != 0 && job.iEspKind > 0 &&
               m_app.iSignHeldFile(file.Held(), sMirror.c_str()) != 0) {
      LibraryLogf("Falha ao assinar o arquivo %s.", sMirror.c_str());
    }
    if (iResult != 0 || !file.Commit()) {
      LibraryLogf("Falha ao gravar o espelho sem movimento %s", sMirror.c_str());
      m_app.SetStatusAll({.iParamError = kFileNameClass * 256 + kPrefixArgument});
      iResult = 1;
    }
  }

  if (iResult == 0 && bExtended) {
    // Its files would not be named after a failed first pass: it runs only after a good one.
    job.iCtpKind = kExtendedKind;
    job.iEspKind = 0;
    job.iSinKind = 0;
    CopyText(job.szPrefix, sPrefix + kExtendedPrefixSuffix);
    iResult = iProcessMemories(job);
  }
  if (iResult == 0) iResult = passes.iPublish(sPrefix.c_str());

  if (iResult == 0) {
    m_app.SaveReturnCode();
    m_app.iPostConnectCheck();
    m_app.RestoreReturnCode();
  }
  return iResult;
}

}  // namespace norvane
