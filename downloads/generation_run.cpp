// The generation run: the dumps of a prepared job through the fiscal-memory reader and the
// detail-tape parser of their printer generation into one file generator, or a journal file
// through the journal's own generation; and the signature of one finished output.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "downloads/memory_runs.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "journal/journal_seam.h"
#include "mf/mf_reader.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_parser.h"
#include "operations/data_stores.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/run_folder.h"
#include "writers/fiscal_file_generator.h"
#include "writers/writer_output.h"

namespace norvane {

namespace {

constexpr char kSerialRereadFile[] = "temp_serial.bin";
constexpr char kSerialRereadMode[] = "T";
constexpr char kCotepeSuffix[] = "_CTP.txt";
constexpr char kPafSuffix[] = "_PAF.txt";
constexpr int32_t kExtendedCotepeKind = 5;  // the second pass of an extended Ato COTEPE run
constexpr int32_t kUnknownGeneration = 0;
// What a failed run records when nothing else did: the fiscal-memory dump or the detail-tape
// dump could not be read whole, or an output could not be made.
constexpr int kErrMfDump = 0xB08, kErrMfdDump = 0xB09, kErrOutput = 0x807;
// A journal file asked for an output its route does not make.
constexpr int kErrJournalOutputs = 0x903;

// Up to nCount characters of a text from nFrom (none past its end).
std::string_view Piece(std::string_view text, size_t nFrom, size_t nCount) {
  return nFrom < text.size() ? text.substr(nFrom, nCount) : std::string_view();
}

// Text of the printer's counter n (1-based, six digits each) out of the counters' text.
std::string Counter(const char* szCounters, int iNumber) {
  return std::string(Piece(szCounters, static_cast<size_t>(iNumber - 1) * 6, 6));
}

template <size_t N>
void PutText(char (&szSlot)[N], std::string_view text) {
  SetSlot(szSlot, text);
}

// The E11 register of the printer's counters as the job holds them: CRZ, CRO, COO, GNF, CCF,
// three counters the printer does not keep, GRG, CFD, the grand total and the run's date and
// time.
stCtpCounters CountersOf(const stMfMfdJob& job) {
  const std::string_view dateTime(job.szDateTime);
  const std::string sDate = std::string(Piece(dateTime, 4, 4)) + std::string(Piece(dateTime, 2, 2)) +
                            std::string(Piece(dateTime, 0, 2));
  stCtpCounters counters{};
  PutText(counters.szCrz, Counter(job.szCounters, 2));
  PutText(counters.szCro, Counter(job.szCounters, 3));
  PutText(counters.szCoo, Counter(job.szCounters, 1));
  PutText(counters.szGnf, Counter(job.szCounters, 4));
  PutText(counters.szCcf, Counter(job.szCounters, 8));
  PutText(counters.szSixthCounter, "000000");
  PutText(counters.szSeventhCounter, "000000");
  PutText(counters.szGrg, Counter(job.szCounters, 7));
  PutText(counters.szNinthCounter, "000000");
  PutText(counters.szCfd, Counter(job.szCounters, 10));
  PutText(counters.szGrandTotal, job.szGT);
  PutText(counters.szDate, sDate);
  PutText(counters.szTime, Piece(dateTime, 8, 6));
  return counters;
}

// The fiscal memory of the dump through the splitter and the store of its generation: 0 when
// both completed, else 1 (the splitter logs the outcome and the offset where it stopped).
template <class Reader, class... RunArgs>
int iReadFiscalMemory(Reader& reader, eMfGeneration eGen, const stMfMfdJob& job, const char* szTemp,
                      CFiscalFileGenerator& generator, RunArgs... runArgs) {
  const int iSplit = reader.iSplit(job.szMfPath, szTemp);
  if (iSplit != 0 || reader.LastOutcome() != eMfSplitOutcome::Whole) {
    // A damaged tail's records stand in the folder: they go, unread.
    for (const stMfGeneration& gen : kMfGenerations) {
      if (gen.eGen == eGen) RemoveMfRecordFiles(gen, szTemp);
    }
    LibraryLogf("MF: dump %s n\xE3o lido por inteiro; nenhum arquivo gerado", job.szMfPath);
    return 1;
  }
  if (reader.iRun(&generator, szTemp, runArgs...) != 0) {
    LibraryLogf("MF: dump %s: arquivos de registros de %s n\xE3o lidos", job.szMfPath, szTemp);
    return 1;
  }
  return 0;
}

int iRunFiscalMemory(const stMfMfdJob& job, const char* szTemp, CFiscalFileGenerator& generator) {
  switch (job.stMfIdent.iGeneration) {
    case 3: {
      CMfReader3 reader;
      return iReadFiscalMemory(reader, eMfGeneration::Gen3, job, szTemp, generator);
    }
    case 4: {
      CMfReader4 reader;
      return iReadFiscalMemory(reader, eMfGeneration::Gen4, job, szTemp, generator,
                               std::string_view(job.szMfPath));
    }
    default: {
      CMfReader reader;
      return iReadFiscalMemory(reader, eMfGeneration::Default, job, szTemp, generator);
    }
  }
}

const char* MfdOutcomeText(const stMfdRunStatus& status) {
  switch (status.eResult) {
    case eMfdRunResult::kCompleted: return status.bReadFailed ? "falha de leitura" : "conclu\xED" "do";
    case eMfdRunResult::kNotOpened: return "n\xE3o aberto";
    case eMfdRunResult::kUnreadableTemplate: return "registro ileg\xEDvel";
    case eMfdRunResult::kDayTrailerMismatch: return "fecho do dia n\xE3o confere";
    case eMfdRunResult::kRangeNotReached: return "COO final do cabe\xE7" "alho n\xE3o alcan\xE7" "ado";
  }
  return "";
}

// The detail tape through the parser of its generation: 0 when it read the dump to its end,
// else 1 with the dump, the outcome and the offset logged.
int iRunDetailTape(const stMfMfdJob& job, CFiscalFileGenerator& generator) {
  const uint8_t bFlag = job.iRangeType != kRangeCrz ? 1 : 0;
  stMfdRunStatus status;
  int iResult = 0;
  switch (job.stMfdIdent.iGeneration) {
    case 3: iResult = CMfdReader3::iRun(&generator, job.szMfdPath, bFlag, &status); break;
    case 4: iResult = CMfdReader4::iRun(&generator, job.szMfdPath, bFlag, &status); break;
    default: iResult = CMfdReader::iRun(&generator, job.szMfdPath, bFlag, &status); break;
  }
  if (iResult != 0) {
    LibraryLogf("MFD: dump %s n\xE3o lido por inteiro (%s na posi\xE7\xE3o 0x%08llX); nenhum arquivo gerado",
                job.szMfdPath, MfdOutcomeText(status),
                static_cast<unsigned long long>(status.llOffset));
  }
  return iResult;
}

// The serial re-read of a whole detail tape is read into the run's folder. When the run ends, a
// re-read of generation 3 or 4 is kept under "temp_serial.bin" in the printer's temporary
// folder (renamed there whole: whatever stood at that name, a link too, is replaced, never
// followed) and the job names it; any other goes with the folder and the job names again the
// dump it named before.
class CKeptReread {
 public:
  CKeptReread(stMfMfdJob& job, const char* szTemp) : m_job(job), m_sTemp(szTemp) {}
  CKeptReread(const CKeptReread&) = delete;
  CKeptReread& operator=(const CKeptReread&) = delete;
  ~CKeptReread() {
    if (m_sReread.empty()) return;
    const int32_t iGeneration = m_job.stMfdIdent.iGeneration;
    const std::string sKept = m_sTemp + kSerialRereadFile;
    if ((iGeneration == 3 || iGeneration == 4) && sKept.size() < sizeof m_job.szMfdPath &&
        Env()->RenameFile(HostPath(m_sReread), HostPath(sKept))) {
      std::snprintf(m_job.szMfdPath, sizeof m_job.szMfdPath, "%s", sKept.c_str());
    } else {
      std::snprintf(m_job.szMfdPath, sizeof m_job.szMfdPath, "%s", m_sBefore.c_str());
    }
  }
  // The job reads the re-read from now on.
  void Reread(const std::string& sReread) {
    m_sBefore = m_job.szMfdPath;
    m_sReread = sReread;
    std::snprintf(m_job.szMfdPath, sizeof m_job.szMfdPath, "%s", sReread.c_str());
  }

 private:
  stMfMfdJob& m_job;
  std::string m_sTemp;
  std::string m_sBefore;
  std::string m_sReread;
};

// A finished file copied byte for byte into a temporary beside sTarget, held open and handed to
// outputs to take sTarget's name with the run's other outputs: false when any step failed (the
// temporary then goes).
bool bStageCopy(COutputSet& outputs, const std::string& sFrom, const std::string& sTarget) {
  CFileStream in;
  if (!in.Open(sFrom, "rb")) return false;
  auto pOut = std::make_unique<CFileStream>();
  std::string sHostTemp;
  if (!bOpenOutputTemp(*pOut, sTarget, "wb", sHostTemp)) return false;
  stFileIdentity identity;
  bool bOk = Env()->GetIdentity(sHostTemp, identity);
  constexpr size_t kBlock = 1 << 16;
  auto pBlock = std::make_unique<char[]>(kBlock);
  for (size_t n = 0; bOk && (n = in.Read(pBlock.get(), kBlock)) > 0;) bOk = pOut->Write(pBlock.get(), n);
  bOk = bOk && !in.ReadFailed() && pOut->Sync();
  if (!bOk) {
    pOut->Close();
    Env()->DeleteFile(sHostTemp);
    return false;
  }
  outputs.Add(sTarget, sHostTemp, std::move(pOut), identity.qwInode);
  return true;
}

}  // namespace

// A COO range's digits are rearranged as a date's.
void CotepePeriodTexts(std::string_view sStart, std::string_view sEnd, bool bCrz, std::string& sFirst,
                       std::string& sLast) {
  sFirst.clear();
  sLast.clear();
  if (sStart.empty() || sEnd.empty()) return;
  auto text = [&](std::string_view range) {
    if (bCrz) return std::string(Piece(range, 0, 4));
    return std::string(Piece(range, 4, 4)) + std::string(Piece(range, 2, 2)) + std::string(Piece(range, 0, 2));
  };
  sFirst = text(sStart);
  sLast = text(sEnd);
}

std::unique_ptr<CFileLock> LockRunOutputs(const stKorvaPaths& paths, std::string_view sPrefix,
                                          stLockRefusal* pRefusal) {
  return LockOutputPrefix(paths.szTempFilesKorvaPath, sPrefix, pRefusal);
}

int iOutputsLockRefused(CNorvaneApp& app, const std::string& sOutputs, const stLockRefusal& refusal,
                        int iParamError) {
  const char* szOutputs = sOutputs.c_str();
  const char* szFolder = refusal.sFolder.c_str();
  switch (refusal.eWhy) {
    case eLockRefusal::kHeld:
      LibraryLogf("%s em gera\xE7\xE3o por outra execu\xE7\xE3o; nada gerado", szOutputs);
      break;
    case eLockRefusal::kNoPlace:
      LibraryLogf("%s: trava n\xE3o obtida, pasta de travas %s inutiliz\xE1vel; nada gerado", szOutputs, szFolder);
      break;
    case eLockRefusal::kNotOpened:
      LibraryLogf("%s: arquivo de trava n\xE3o criado em %s (%s); nada gerado", szOutputs, szFolder,
                  std::strerror(refusal.iError));
      break;
    case eLockRefusal::kNoLocks:
      LibraryLogf("%s: a pasta de travas %s n\xE3o aceita travas (%s); nada gerado", szOutputs, szFolder,
                  std::strerror(refusal.iError));
      break;
    case eLockRefusal::kNotOwnFile:
      LibraryLogf("%s: trava n\xE3o obtida, o que est\xE1 em seu nome na pasta de travas %s n\xE3o \xE9 arquivo "
                  "comum deste usu\xE1rio; nada gerado",
                  szOutputs, szFolder);
      break;
  }
  return iFailureCode(app, iParamError);
}

CMemoryRuns::CPasses::CPasses(CMemoryRuns& runs) : m_runs(runs), m_pEnclosing(runs.m_pPasses) {
  runs.m_pPasses = this;
}

CMemoryRuns::CPasses::~CPasses() { m_runs.m_pPasses = m_pEnclosing; }

int CMemoryRuns::CPasses::iBegin(const stKorvaPaths& paths, const char* szPrefix, bool bExtended) {
  const std::string sPrefix(szPrefix);
  std::vector<std::string> prefixes{sPrefix};
  if (bExtended) prefixes.push_back(sPrefix + kExtendedPrefixSuffix);
  // Two runs that would write the same files: the second is refused, never interleaved.
  for (const std::string& s : prefixes) {
    stLockRefusal refusal;
    std::unique_ptr<CFileLock> pLock = LockRunOutputs(paths, s, &refusal);
    if (!pLock) {
      m_locks.clear();
      return iOutputsLockRefused(m_runs.m_app, "Arquivos de " + s, refusal, kErrOutput);
    }
    m_locks.push_back(std::move(pLock));
  }
  // What runs of these prefixes killed while writing left beside the outputs: no living run
  // owns them while the locks are held.
  CFiscalFileGenerator::RemoveLeftovers(prefixes);
  return 0;
}

int CMemoryRuns::CPasses::iPublish(const char* szPrefix) {
  CWriterStatus status;
  if (!m_outputs.bPublish(status)) {
    LibraryLogf("Arquivos de %s n\xE3o gerados: %s", szPrefix, status.FirstFailure().c_str());
    return iFailureCode(m_runs.m_app, kErrOutput);
  }
  return 0;
}

bool bJournalRouteMakesAsked(const stMfMfdJob& job) {
  if (job.bMFD == 0 || job.stMfdIdent.iKind != kDumpJournal) return true;
  return job.iEspKind == 0 && job.iSinKind == 0;
}

int iJournalRouteRefused(CNorvaneApp& app) {
  LibraryLogLine("a rota da jornada gera apenas os arquivos Ato COTEPE e PAF-ECF");
  app.SetStatusAll({.iParamError = kErrJournalOutputs});
  return 1;
}

int CMemoryRuns::iProcessMemories(stMfMfdJob& job) {
  // A run of its own locks its prefix, sweeps and names its outputs; inside an operation's
  // passes the operation has done the first two and names them with the other passes'.
  std::optional<CPasses> alone;
  if (m_pPasses == nullptr) {
    alone.emplace(*this);
    if (int iResult = alone->iBegin(job.stPaths, job.szPrefix, false)) return iResult;
  }
  // The outputs wait, finished, under their temporary names until the whole run succeeded.
  COutputSet outputs;
  int iResult = 0;
  if (job.bMFD != 0 && job.stMfdIdent.iKind == kDumpJournal) {
    iResult = iProcessJournalFile(job, outputs);
  } else {
    iResult = iGenerateRunFiles(job, outputs);
  }
  if (iResult != 0) return iResult;
  m_pPasses->Outputs().TakeFrom(outputs);
  return alone ? alone->iPublish(job.szPrefix) : 0;
}

int CMemoryRuns::iGenerateRunFiles(stMfMfdJob& job, COutputSet& outputs) {
  // The record files of the fiscal memory, the writers' register files and the serial re-read
  // live in a folder of this run alone and go with it on every exit (declared before the
  // generator, it outlives it; it is made once the names are checked).
  CRunFolder work;
  const int32_t iGeneration =
      job.bMF != 0 ? job.stMfIdent.iGeneration : job.stMfdIdent.iGeneration;
  std::unique_ptr<CFiscalFileGenerator> pGenerator;
  try {
    pGenerator = std::make_unique<CFiscalFileGenerator>(iGeneration);
  } catch (...) {
    LibraryLogLine("Gerador de arquivos n\xE3o criado; arquivos n\xE3o gerados");
    return iFailureCode(m_app, kErrOutput);
  }
  CFiscalFileGenerator& g = *pGenerator;
  g.iSetRange(job.iStart, job.iEnd, job.iRangeType);
  g.iSetCotepeType(job.iCtpKind);
  g.iSetMirrorMask(job.iEspKind);
  g.iSetXmlMask(job.iEspKind);
  g.iSetSintegraSpedMask(job.iSinKind);
  g.iSetPafEnabled(job.bPAF != 0 ? 1 : 0);
  // Every name the run would give, checked before anything is written.
  if (g.iCheckOutputNames(job.szPrefix) != 0) {
    LibraryLogf("Arquivos de %s n\xE3o gerados: nome longo demais", job.szPrefix);
    return iFailureCode(m_app, kErrOutput);
  }

  const char* szTemp = job.stPaths.szTempFilesKorvaPrinterPath;
  if (!work.bCreate(szTemp, kRunFolderPrefix)) return iRunFolderNotMade(m_app, szTemp);
  const char* szWork = work.Path().c_str();
  CKeptReread kept(job, szTemp);
  if (job.bMFD != 0 && job.bWholeMFD != 0) {
    const std::string sReread = work.Path() + kSerialRereadFile;
    if (sReread.size() >= sizeof job.szMfdPath) return iFailureCode(m_app, kErrMfdDump);
    if (int iResult = iDownloadMFDRange(job.szStart, job.szEnd, kSerialRereadMode, "",
                                        sReread.c_str(), szWork, nullptr)) {
      return iResult;
    }
    kept.Reread(sReread);
  }

  g.CtpSetExtendedLayout(job.iExtendedCtp);
  g.CtpSetSummaryOnly(m_app.stSettings_.bBlockRegister);
  if (job.bPAF != 0) {
    stPafDeveloperRecord developer{};
    SetSlot(developer.szCnpj, pszPafField(m_app, 1));
    SetSlot(developer.szIe, pszPafField(m_app, 2));
    SetSlot(developer.szIm, pszPafField(m_app, 3));
    SetSlot(developer.szName, pszPafField(m_app, 4));
    SetSlot(developer.szProgramName, pszPafField(m_app, 5));
    SetSlot(developer.szProgramVersion, pszPafField(m_app, 6));
    SetSlot(developer.szProgramMd5, pszPafField(m_app, 7));
    SetSlot(developer.szRequirementsVersion, pszPafField(m_app, 8));
    g.PafSetDeveloper(developer);
  }
  COutputSet::CStaging staging(outputs);
  if (g.iOpenOutputs(job.szPrefix, szWork) != 0) {
    LibraryLogf("Arquivos de %s n\xE3o abertos", job.szPrefix);
    return iFailureCode(m_app, kErrOutput);
  }
  auto sin = [&](int iArgument) { return std::string_view(pszSintegraField(m_app, iArgument)); };
  g.SinSetHeader({sin(1), sin(2), sin(3), sin(4), sin(5), sin(6), sin(8), sin(7), sin(9), sin(10),
                  sin(11), job.szStart, job.szEnd});
  const stSpedConfig& sped = SpedConfig();
  g.SpedSetConfig(sped.iValue1, sped.iValue2, sped.iValue3, sped.iValue4, sped.szState);

  int iResult = 0;
  if (job.bMF != 0) {
    iResult = iRunFiscalMemory(job, szWork, g);
    const int32_t iMfGeneration = job.stMfIdent.iGeneration;
    if (iMfGeneration != 4 && iMfGeneration != kUnknownGeneration) g.CtpE11(CountersOf(job));
  }
  // A fiscal memory not read whole ends the run here: the generator goes without its outputs.
  if (iResult != 0) return iFailureCode(m_app, kErrMfDump);

  if (job.bMFD != 0) {
    g.CtpResetPeriod(0);
    if (iRunDetailTape(job, g) != 0) {
      // The files would stop where the dump stopped: none is left, none is signed.
      g.SetDeleteOnClose();
      iResult = iFailureCode(m_app, kErrMfdDump);
    }
  }
  stCtpTaxpayerRecord taxpayer{};
  SetSlot(taxpayer.szGrandTotal, job.szGT);
  g.CtpSetTaxpayer(taxpayer);
  std::string sFirst, sLast;
  CotepePeriodTexts(job.szStart, job.szEnd, job.iRangeType == kRangeCrz, sFirst, sLast);
  if (g.iCloseOutputs(job.szPrefix, sFirst.c_str(), sLast.c_str()) != 0) {
    iResult = iFailureCode(m_app, kErrOutput);
  }
  if (iResult != 0) return iResult;
  // Signed under their temporary names (but the extended Ato COTEPE pass's, as before); the
  // caller names them.
  if (job.iCtpKind != kExtendedCotepeKind) return iSignRunFiles(job);
  return 0;
}

int CMemoryRuns::iProcessJournalFile(stMfMfdJob& job, COutputSet& outputs) {
  // Refused before anything when asked more than it makes (see iObterDadosArquivosMFMFD).
  if (!bJournalRouteMakesAsked(job)) return iJournalRouteRefused(m_app);
  IFiscalJournal& journal = *m_app.pJournal;
  const stKorvaPaths& paths = job.stPaths;
  // The journal names the day's files in a folder of this run alone: the data folder's files of
  // that day (a Z's own) are never replaced nor removed by the route.
  CRunFolder work;
  if (!work.bCreate(paths.szTempFilesKorvaPrinterPath, kRunFolderPrefix)) {
    return iRunFolderNotMade(m_app, paths.szTempFilesKorvaPrinterPath);
  }
  journal.iSetPaths(work.Path().c_str(), paths.szKorvaPrinterPath, paths.szTempFilesKorvaPrinterPath,
                    job.szMfdPath);
  journal.iSnapshotCounters();
  char szIssDiscount[8] = "";
  // The answer only sets a flag: a query that fails (no open port) is not why the route fails,
  // and a refusal of the day below is recorded as the call's own.
  if (m_app.iUnreported([&] { return m_app.iObterDescontoIss(szIssDiscount); }) != 0) {
    szIssDiscount[0] = '\0';
  }
  journal.SetPrinterFamily(m_app.iPrinterFamily);
  journal.SetIssDiscountFlag(szIssDiscount[0] == 'S' ? 1 : 0);
  const int bCotepe = job.iCtpKind != 0 ? 1 : 0;
  if (journal.iGenerateFiles(job.szMfPath, bCotepe, job.bPAF, 0, 0, 0) != 0) {
    LibraryLogf("Arquivos do diario %s nao gerados", job.szMfdPath);
    return iFailureCode(m_app, kErrMfdDump);
  }
  m_app.bJournalPathsPending = 1;

  // The journal's files, those asked for, are copied beside their names under the prefix, to
  // be named with the rest of the run; the run's folder takes the journal's own with it.
  struct stMove {
    bool bWanted;
    std::string sFinal;
    const char* szSuffix;
  };
  const stMove moves[] = {{bCotepe != 0, journal.szFinalCotepeFile(), kCotepeSuffix},
                          {job.bPAF != 0, journal.szFinalPafFile(), kPafSuffix}};
  bool bStaged = true;
  for (const stMove& move : moves) {
    if (!move.bWanted) continue;
    const std::string sTarget = std::string(job.szPrefix) + move.szSuffix;
    if (bStaged && (move.sFinal.empty() || !bStageCopy(outputs, move.sFinal, sTarget))) {
      LibraryLogf("Arquivo %s n\xE3o movido para %s", move.sFinal.c_str(), sTarget.c_str());
      bStaged = false;
    }
  }
  if (!bStaged) {
    outputs.Discard();
    return iFailureCode(m_app, kErrOutput);
  }
  return 0;
}

int CMemoryRuns::iSignOutputFile(const char* szPath, const char* szKey) {
  if (szKey != nullptr && szKey[0] != '\0') return 1;
  // An output of a staged run is signed before it takes its name, through the temporary the
  // run holds. Not one of the run's outputs (or no run staging): a file under that name is not
  // the run's to sign.
  const COutputSet* pStaging = COutputSet::Staging();
  if (pStaging == nullptr || szPath == nullptr) return 1;
  return m_app.iSignHeldFile(pStaging->HeldOf(szPath), szPath);
}

}  // namespace norvane
