// The memory downloads: the fiscal memory copied record by record, the whole detail-tape memory
// block by block, the identification of dump files, and the progress of a whole download. The
// application object builds one CMemoryRuns at load in place of the seam's base class; the run
// operations it does not override keep the base class's answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "downloads/memory_runs_seam.h"
#include "frame/folders.h"
#include "frame/status.h"
#include "platform/env.h"
#include "writers/writer_output.h"

namespace norvane {

class CNorvaneApp;
class CRunFolder;

// Dump kinds.
inline constexpr int32_t kDumpRange = 0;         // detail-tape range dump
inline constexpr int32_t kDumpFiscalMemory = 1;  // fiscal-memory dump
inline constexpr int32_t kDumpWholeTape = 2;     // whole detail-tape dump
inline constexpr int32_t kDumpJournal = 3;       // the library's own fiscal journal
inline constexpr int32_t kDumpCacheDay = 4;      // day file of the segmented detail-tape cache
inline constexpr int32_t kDumpTypeThree = 5;     // header of type digit 3

// What a dump file is, and the fields of the 108-byte header newer printers put in front.
struct stBinaryFileIdent {
  int32_t iKind = 0;
  int32_t iSubKind = 0;
  int32_t iGeneration = 0;
  uint8_t bSigned = 0;
  char szSignature[6] = {};
  char szHeader2[9] = {};
  char szHeader3[7] = {};
  char szSerial[21] = {};
  char szHeader5[20] = {};
  char szHeader6[9] = {};
  char szHeader7[4] = {};
  char szFirstCoo[8] = {};
  char szLastCoo[8] = {};
  char szHeader10[5] = {};
  char szHeader11[5] = {};
  char szHeader12[9] = {};
  char szHeader13[9] = {};
  char szTypeDigit[2] = {};
};

// Range types of a job.
inline constexpr int32_t kRangeDates = 0;
inline constexpr int32_t kRangeCrz = 1;
inline constexpr int32_t kRangeCoo = 2;
inline constexpr int32_t kRangeEverything = 3;

// One memory run: what the caller asked, what must be read, the range, the dump files and what
// the printer answered. The operation behind the export builds it zeroed and prepares it.
struct stMfMfdJob {
  uint8_t bMF = 0;
  uint8_t bMFD = 0;
  uint8_t bWholeMFD = 0;
  uint8_t bPAF = 0;
  uint8_t bCallerFiles = 0;
  int32_t iNewMfDump = 0;
  int32_t iRangeType = 0;
  int32_t iCtpKind = 0;
  int32_t iEspKind = 0;
  int32_t iSinKind = 0;
  int32_t iStart = 0;
  int32_t iEnd = 0;
  char szBuild[4] = {};
  char szStart[10] = {};
  char szEnd[10] = {};
  char szCounters[85] = {};
  char szGT[19] = {};
  char szDateTime[15] = {};
  char szMfPath[kPathTextSize] = {};
  char szMfdPath[kPathTextSize] = {};
  char szPrefix[kPathTextSize] = {};
  stBinaryFileIdent stMfIdent;
  stBinaryFileIdent stMfdIdent;
  stKorvaPaths stPaths = {};
  uint8_t bRangeOnly = 0;
  int32_t iExtendedCtp = 0;
};

// The progress of a range download: hundredths of a percent (0 to 9999) from the blocks
// received against the range's COOs, never lower than the value written before.
class CRangeProgress {
 public:
  void Init(int32_t iFirst, int32_t iLast);
  // Counts one block and writes min(count x 9500 / (last - first), 9999), or 0 when last equals
  // first; nothing when szText is null.
  void Step(char* szText);
  int32_t Blocks() const { return m_iBlocks; }

 private:
  int32_t m_iFirst = 0;
  int32_t m_iLast = 0;
  int32_t m_iBlocks = 0;
  int32_t m_iShown = 0;
};

// The progress of a whole detail-tape download: hundredths of a percent (0 to 9999) written as
// text into the caller's buffer, never lower than the value written before in the same download.
class CByteProgress {
 public:
  // A new download: its expected total, and the progress back to 0.
  void SetTotal(int32_t iTotal);
  // position x 10000 / total (0 for a total of 0), at most 9999; nothing when szText is null.
  void Step(int64_t llPosition, char* szText);

 private:
  int32_t m_iTotal = 0;
  int32_t m_iLast = 0;
};

// Room for a progress text: four digits and the terminator.
inline constexpr size_t kProgressSize = 5;
// The whole-dump trailer, the largest block and the record dump's limit.
inline constexpr size_t kDumpTrailerSize = 404;
inline constexpr size_t kLargestTapeBlock = 4224;
inline constexpr int kMfDumpRecordLimit = 4000;
// The caller's position text (KORVA_Obter_Binario_MFD).
inline constexpr size_t kDumpPositionSize = 16;

// Folders made for one run inside the printer's "Temp\" folder begin so.
inline constexpr char kRunFolderPrefix[] = "run_";

// The dumps a download-and-generate run fetches, inside its run folder.
inline constexpr char kMfDumpFile[] = "temp_mf.bin";
inline constexpr char kMfdDumpFile[] = "temp_mfd.bin";
// The auxiliary file the detail-tape readings are given, named inside a download's run folder.
inline constexpr char kAuxFile[] = "SerialAux.txt";

// The incremental fiscal memory of the printer's "Temp\" folder, kept from one run to the next:
// a run takes its lock (LockKeptFile) for as long as it brings it up to date and reads it; a
// second run is refused, not made to wait.
inline constexpr char kIncrementFile[] = "temp_mf_inc.bin";
// The refusal when another run holds it: logged, every status field 0. 1.
int iIncrementInUse(CNorvaneApp& app, std::string_view sIncrement);
// A run folder that could not be made in sParent, as a file that cannot be created: logged,
// every status field 0. 1.
int iRunFolderNotMade(CNorvaneApp& app, std::string_view sParent);

// The advisory lock on the outputs of a prefix, for as long as a run writes them: a lock file
// in the user's lock folder, whatever the root (paths is not used), shared by every printer and
// by mfd_files. Null when another run holds it (that run is not waited for) or it cannot be made;
// pRefusal, when given, then says which.
std::unique_ptr<CFileLock> LockRunOutputs(const stKorvaPaths& paths, std::string_view sPrefix,
                                          stLockRefusal* pRefusal = nullptr);
// A run refused because the lock of its outputs (sOutputs names them: "Arquivos de <prefix>")
// was not taken: the true reason logged, iParamError (the prefix's argument, class 8)
// recorded. 1.
int iOutputsLockRefused(CNorvaneApp& app, const std::string& sOutputs, const stLockRefusal& refusal,
                        int iParamError);

// ---- How a download says why it failed ----
// The readings by date and by CRZ pass a block answered with a return code other than 0 on as
// success, with no data and no more blocks: in a download that would end the file early. Gives
// iResult, or 1 (logged, the code kept in the status record) for such a refusal; a failure
// that left nothing in the status record is a reply cut short (iIncompleteReply).
int iRefusedAsFailure(CNorvaneApp& app, int iResult);
// A reply whose block is shorter than it must be: link result 12 (a field missing) recorded
// and logged. 1.
int iIncompleteReply(CNorvaneApp& app);
// A run's failure that left nothing in the status record (a dump not read whole, an output not
// made): iParamError recorded, the printer's and the link's values kept when there are any. 1.
int iFailureCode(CNorvaneApp& app, int iParamError);
// Puts a kept status record back, every field (after a closing request or a check that would
// hide why a download failed).
void PutStatusBack(CNorvaneApp& app, const stLastStatus& kept);
// A dump or output file that cannot be created or written, named by argument iArg of the call:
// the file-name error of class 8 for that argument (0x800 + iArg), logged. 1.
int iFileNotCreated(CNorvaneApp& app, int iArg);

class CMemoryRuns : public IMemoryRuns {
 public:
  explicit CMemoryRuns(CNorvaneApp& app) : m_app(app) {}

  // ---- Fiscal memory ----
  int iSalvarBinarioMF(const char* szFile) override;
  int iObterQuantidadeRegistrosMF(char* szOut) override;
  int iDownloadMFIncrement(const char* szFile) override;
  // The record dump (builds that have it) and the old dump into a file written whole or not
  // at all: 0, or the failing step's result.
  int iDumpMFNew(const char* szPath);
  int iDumpMFOld(const char* szPath);

  // ---- Detail tape ----
  int iGetDumpMFD(char* szPosition, unsigned char* pbData, int* piBlockSize,
                  char* pcMore) override;
  int iObterArquivoBinarioMFD(const char* szFile, char* szProgress) override;
  // 1 when the file at szPath already holds the dump whose first block is pbBlock (at least
  // 108 bytes), else 0.
  int bSameDumpHeader(const char* szPath, const unsigned char* pbBlock);

  // ---- Detail tape by range ----
  // The documents of a range into szOutput, in mode "D" (dates), "Z" (CRZ), "X" (COO), "C" (COO
  // from a date range) or "T" (COO, the range texts as they stand); szDate is the date text of
  // a COO reading (may be empty). Written whole or not at all. 0 or 1.
  int iDownloadMFDRange(const char* szStart, const char* szEnd, const char* szMode,
                        const char* szDate, const char* szOutput, const char* szAuxFolder,
                        char* szProgress);
  // A date range (DDMMYYYY texts, in) turned into its first and last COO (out, in the same
  // texts, at least 12 bytes each) and first and last CRZ, from the incremental fiscal memory.
  int iConvertDateRangeToCoo(char* szStart, char* szEnd, char* szFirstCrz, char* szLastCrz);
  // Closes a detail-tape reading; 0, or the firmware-build read's failure.
  int iEndMFDReading();

  // ---- Runs ----
  // 0 when the job is complete and valid, else 1 with the parameter error recorded.
  int iPrepareMFMFDJob(stMfMfdJob& job);
  // Downloads the memories the job names, choosing between a whole detail-tape dump and a range
  // download; on success the job holds both identifications, the counters, the grand total and
  // the date and time. szOverride: the date text of a COO range (may be null).
  int iDownloadMemories(stMfMfdJob& job, char* szProgress, const char* szOverride);
  // The outputs of every generation pass of one operation (both Ato COTEPE passes of kind 5, a
  // run again by range, the mirror without movement), named together once the operation ended
  // well: the output locks of its prefixes taken once for all its passes, what killed runs left
  // beside those outputs removed once before the first pass, and each pass's finished outputs
  // kept under their temporary names. While one lives, the runs of this object hand it their
  // outputs; gone unnamed, it leaves every earlier file as it was.
  class CPasses {
   public:
    explicit CPasses(CMemoryRuns& runs);
    ~CPasses();
    CPasses(const CPasses&) = delete;
    CPasses& operator=(const CPasses&) = delete;

    // Takes the output lock of szPrefix and, for an extended Ato COTEPE run, of its
    // "_Ampliado" prefix, then removes the leftovers beside their outputs: 0, or 1 (logged,
    // nothing touched) when another run holds one.
    int iBegin(const stKorvaPaths& paths, const char* szPrefix, bool bExtended);
    // Names every output handed over, together: 0, or 1 (logged, 0x807 recorded when nothing
    // else was) with each earlier file as it was.
    int iPublish(const char* szPrefix);
    COutputSet& Outputs() { return m_outputs; }

   private:
    CMemoryRuns& m_runs;
    CPasses* m_pEnclosing;
    std::vector<std::unique_ptr<CFileLock>> m_locks;
    COutputSet m_outputs;
  };

  // The regulatory files of a prepared job from its dump files: the fiscal memory and the
  // detail tape through the reader and the parser of their generation into one file generator,
  // or a journal file through the journal's generation. The outputs are finished and signed
  // (iSignRunFiles) under temporary names; inside an operation's passes (CPasses) they are
  // handed to it, else they take their names together at the end. 0 when every output asked
  // for is complete (under its name, or handed over); 1 when a dump was not read to its end,
  // an output failed or the journal's files could not be made or staged (then no name changed:
  // each earlier file stays as it was); else the failing step's result. Virtual so that a test
  // can stand in for the run behind the download operations.
  virtual int iProcessMemories(stMfMfdJob& job);
  // Signs a finished output with the EAD key of the settings: the key text must be empty (the
  // signature's result), else 1 without signing. Inside a run that stages its outputs, the
  // output's temporary is signed (1 when the run has no such output).
  int iSignOutputFile(const char* szPath, const char* szKey);
  // The regulatory files from the caller's dump files: 0, or 1 with the status of the failing
  // step. A kind above 19 asks the later Ato COTEPE layout; kind 5 makes the type 1 file, then
  // the type 5 file under the prefix with "_Ampliado".
  int iObterDadosArquivosMFMFD(const char* szStart, const char* szEnd, int iRangeType,
                               int iMirror, int iCotepe, int iSintegraSped, const char* szPrefix,
                               const char* szMfFile, const char* szMfdFile) override;
  // With the EAD setting on, the signatures of a finished run: the Ato COTEPE file when a kind
  // was asked and the BlockRegister setting is off (its result is the result), then the mirror
  // when one was asked (a failure is logged only).
  int iSignRunFiles(const stMfMfdJob& job);
  int iObterArquivosBinarios(const char* szStart, const char* szEnd, int iRangeType,
                             const char* szMfFile, const char* szMfdFile) override;
  int iObterArquivoMFD(const char* szStart, const char* szEnd, int iKind,
                       const char* szPrefix) override;

  // ---- After a Z reduction ----
  // Records the reduction in the journal and, while an automatic-file setting is on, generates
  // the day's files from it: 0, or 1 when a read, the incremental dump or a generation failed.
  int iGenerateFilesAfterReducaoZ(stReductionData record) override;
  // Rebuilds "LReductionData.dat" from the mirror of the reduction with that COO, printed by
  // a memory run into the printer folder: 0, or 1 with the earlier file left as it was.
  int iWriteReductionDataFromMirror(const char* szCoo) override;
  // The second half of the rebuild: "RZ_ESP.txt" of the printer folder read into the file.
  int iWriteReductionDataFromMirrorFile();

  // ---- Generation runs ----
  // Downloads both memories of the range and makes the files asked (second attempt, signatures,
  // extended Ato COTEPE pass): 0 or 1.
  int iObterDadosMFMFD(const char* szStart, const char* szEnd, int iRangeType, int iMirror,
                       int iCotepe, int iSintegraSped, const char* szPrefix,
                       char* szProgress) override;

  // ---- Fiscal-memory reading mirror ----
  // "<prefix>DOC_ESP.txt" from a fiscal-memory dump: the dump, the prefix, the reading kind, the
  // range type (0 dates, 1 CRZ) and the range's texts. 0, or 1 with the parameter error.
  int iObterEspelhoLMF(const char* const (&aszArgs)[6]) override;

  // ---- Identification ----
  // 0 with the identification filled, or 1 for an empty path, a file that cannot be opened or
  // one refused by its tests. No status field changes.
  int iIdentifyBinaryFile(const char* szPath, stBinaryFileIdent* pIdent);

  CByteProgress& ByteProgress() { return m_byteProgress; }
  CRangeProgress& RangeProgress() { return m_rangeProgress; }

 private:
  // A printer that speaks the newer command set hands its memories out through that set's
  // downloads: the fiscal memory of the job (bMfd false) or its detail tape, by the job's
  // range, whole when the job is; 0 or the download's result.
  int iQrtDownloadMemory(const stMfMfdJob& job, bool bMfd, char* szProgress);
  // The journal-file branch of iProcessMemories: the journal's generation, then its final Ato
  // COTEPE and PAF-ECF files, those asked for, copied beside the job's prefix and handed to
  // outputs to be named together, the journal's own copies removed.
  int iProcessJournalFile(stMfMfdJob& job, COutputSet& outputs);
  // The other branch: the dumps through the reader and parser of their generation, the outputs
  // finished and signed into outputs.
  int iGenerateRunFiles(stMfMfdJob& job, COutputSet& outputs);
  // Brings "temp_mf_inc.bin" of the folder up to date under its lock, splits it into a run
  // folder made there (work, removed by its owner after the store's files) and points the
  // global store at it: 0, or the download's failure (1 when another run holds the file).
  int iLoadIncrementStore(const char* szTempFolder, CRunFolder& work);

  CNorvaneApp& m_app;
  CByteProgress m_byteProgress;
  CRangeProgress m_rangeProgress;
  // The passes of the operation under way; null while none is.
  CPasses* m_pPasses = nullptr;
};

// A journal file as the detail tape makes only the Ato COTEPE and PAF-ECF files: false when the
// prepared job asks it for another output (the mirror, XML, Sintegra or SPED).
bool bJournalRouteMakesAsked(const stMfMfdJob& job);
// The refusal of such a job, before anything is done: the cause logged, parameter error 0x903
// recorded. 1.
int iJournalRouteRefused(CNorvaneApp& app);

// The period the Ato COTEPE's E01 carries for a run over the range sStart to sEnd as the caller
// gave it: dates (DDMMYYYY) as YYYYMMDD, a reduction counter range by its first four characters;
// both empty when either end is. The tool gives its range the same way, so both write one E01.
void CotepePeriodTexts(std::string_view sStart, std::string_view sEnd, bool bCrz, std::string& sFirst,
                       std::string& sLast);

// The extended Ato COTEPE pass writes under the prefix followed by this.
inline constexpr char kExtendedPrefixSuffix[] = "_Ampliado";

}  // namespace norvane
