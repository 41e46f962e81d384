// The fiscal-memory dumps: the record dump and the old dump into a file written whole or not at
// all, the incremental dump that completes "temp_mf_inc.bin", the operation behind
// KORVA_Salvar_Binario_MF and the count of the records of eighteen areas.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "downloads/dump_destination.h"
#include "downloads/dump_file.h"
#include "downloads/memory_runs.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "link/classic_builder.h"
#include "link/command.h"
#include "link/link_api.h"
#include "link/classic_records.h"
#include "mf/mf_block_reader.h"
#include "mf/mf_generation.h"
#include "mf/mf_records.h"
#include "operations/operation_support.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/run_folder.h"
#include "writers/writer_output.h"

namespace norvane {

namespace {

constexpr int32_t kEndArea = 0;
constexpr int32_t kSkippedArea = 0xFF;
constexpr int32_t kMunicipalArea = 40;
constexpr uint32_t kReductionArea = 29;
constexpr int32_t kRecordDumpFromBuild = 288;
constexpr int32_t kIncrementCapabilityFromBuild = 288;
constexpr int32_t kClosingMarkerFromBuild = 292;
constexpr int kErrMfDump = 0xB08;
constexpr int16_t kReadRecord = 0;
constexpr int16_t kOpenReading = 1;
constexpr int16_t kCloseReading = 2;
// Room for one record's data: the reply's data area.
constexpr size_t kRecordRoom = 36864;

// The eighteen areas counted, in the order of the output.
constexpr int32_t kCountedAreas[18] = {23, 28, 34, 24, 29, 31, 27, 30, 26,
                                       32, 35, 36, 37, 38, 39, 40, 41, 42};
constexpr size_t kCountsSize = 18 * 4 + 1;
constexpr size_t kCommandStatusText = 21;

// One record of the binary reading.
struct stMfRecord {
  int iArea = 0;
  int iDay = 0;
  int iTime = 0;
  unsigned short wLength = 0;
  std::vector<unsigned char> data = std::vector<unsigned char>(kRecordRoom);
};

void PutLe(std::string& s, uint32_t uValue, int iBytes) {
  for (int i = 0; i < iBytes; ++i) s.push_back(static_cast<char>((uValue >> (8 * i)) & 0xFF));
}

// One request of the binary reading: 0, or 1 when the link failed or the printer refused it
// (a refusal carries no record, and must not read as the end of the memory). A reply cut
// before its length field is incomplete: a record's missing area would read as 0, the end, and
// a closing reply's missing end marker would leave the dump short.
int iReadRecord(CNorvaneApp& app, const char* szRecord, int16_t iKind, stMfRecord& record) {
  const int iFieldsUpToLength = iKind == kReadRecord    ? classic::Data(4)
                                : iKind == kCloseReading ? classic::Data(1)
                                                         : 0;
  const int iResult = app.iReadMFBinaryEx(szRecord, &record.iArea, &record.iDay, &record.iTime,
                                          &record.wLength, record.data.data(), iKind);
  if (iResult == 0 && app.LastStatus().iReturnCode == 0 &&
      iLinkCountReplyFields() < iFieldsUpToLength) {
    LibraryLogf("Registro %s da MF sem os seus campos", szRecord);
    return iIncompleteReply(app);
  }
  return iRefusedAsFailure(app, iResult);
}

// The block of a record: area, day, time, length, data.
std::string Block(const stMfRecord& record) {
  std::string s;
  s.reserve(14 + record.wLength);
  PutLe(s, static_cast<uint32_t>(record.iArea), 4);
  PutLe(s, static_cast<uint32_t>(record.iDay), 4);
  PutLe(s, static_cast<uint32_t>(record.iTime), 4);
  PutLe(s, record.wLength, 2);
  s.append(reinterpret_cast<const char*>(record.data.data()), record.wLength);
  return s;
}

// The record dump's form by the printer's generation (the model's: 3 and 4 have their own).
const stMfGeneration& DumpGeneration(int iGeneration) {
  return MfGeneration(iGeneration == 4   ? eMfGeneration::Gen4
                      : iGeneration == 3 ? eMfGeneration::Gen3
                                         : eMfGeneration::Default);
}

// Whether the closing reply's data begin with the generation's end marker.
bool bClosesWithMarker(const stMfRecord& record, const stMfGeneration& gen) {
  if (record.wLength < 4) return false;
  const unsigned char* p = record.data.data();
  const uint32_t uWord = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  return uWord == gen.uMarker;
}

// A file that cannot be created or written: the increment file is its export's argument 1; a
// dump's destination is the argument of the call that named it.
int iCreateFailed(CNorvaneApp& app) { return iFileNotCreated(app, 1); }
int iDumpFileFailed(CNorvaneApp& app) {
  return iFileNotCreated(app, CDumpDestinations::iMfArgument());
}

// Whether the kept file's copy may be named over what stands at its name, as an output is;
// logged when not.
bool bNameFree(const std::string& sHostFinal) {
  if (bOutputNameFree(sHostFinal)) return true;
  LibraryLogf("%s %s", kOutputNameRefused, sHostFinal.c_str());
  return false;
}

// A private copy (0600, a name no other process can guess) of the file at a host path, made
// beside it and removed unless renamed into the file's place.
class CPrivateCopy {
 public:
  CPrivateCopy() = default;
  ~CPrivateCopy() {
    if (!m_sHost.empty()) Env()->DeleteFile(m_sHost);
  }
  CPrivateCopy(const CPrivateCopy&) = delete;
  CPrivateCopy& operator=(const CPrivateCopy&) = delete;

  // The copy holds what stands at sHostFinal, nothing when nothing stands there. False when
  // the copy could not be made, or the name holds anything but this user's own regular file.
  bool bMake(const std::string& sHostFinal) {
    if (!bNameFree(sHostFinal)) return false;
    // What a killed update left beside it; the kept file's lock keeps every live update away.
    RemoveDeadSiblings(sHostFinal, ".tmp");
    CFileStream copy;
    if (!bOpenUniqueSibling(copy, sHostFinal, ".tmp", "wb", m_sHost)) return false;
    // A file of the user's it cannot open is made again from the memory's first record.
    std::unique_ptr<CRawFile> pOld = Env()->OpenFile(sHostFinal, kOpenRead | kOpenWrite);
    bool bOk = true;
    if (pOld != nullptr) {
      char ab[8192];
      for (;;) {
        const int64_t llRead = pOld->ReadAt(ab, sizeof ab, static_cast<uint64_t>(m_llCopied));
        if (llRead < 0) bOk = false;
        if (llRead <= 0) break;
        bOk = copy.Write(ab, static_cast<size_t>(llRead));
        if (!bOk) break;
        m_llCopied += llRead;
      }
    }
    return copy.Close() && bOk;
  }
  const std::string& Host() const { return m_sHost; }
  // How many bytes of the earlier file the copy holds.
  int64_t Copied() const { return m_llCopied; }
  // Puts the copy (written through file, synced and closed here) in the file's place, over
  // nothing or this user's own regular file only; the folder is synced after.
  bool bPublish(const std::string& sHostFinal, CRawFile& file) {
    const bool bClosed = file.Sync() && file.Close();
    if (!bClosed || !bNameFree(sHostFinal) || !Env()->RenameFile(m_sHost, sHostFinal)) return false;
    m_sHost.clear();
    Env()->SyncFolder(FolderOf(sHostFinal));
    return true;
  }

 private:
  std::string m_sHost;
  int64_t m_llCopied = 0;
};

// A failure inside the reading: the reading is closed (its outcome not kept) and the failure's
// status put back.
int iCloseAfterFailure(CNorvaneApp& app, int iResult, const char* szRecord) {
  const stLastStatus kept = app.LastStatus();
  stMfRecord closing;
  iReadRecord(app, szRecord, kCloseReading, closing);
  PutStatusBack(app, kept);
  return iResult;
}

// The caller's name as the dumps take it: a host path as it stands, any other name through
// the data folder.
std::string ResolvedName(CNorvaneApp& app, const char* szName) {
  if (szName[0] == '/') return szName;
  char szResolved[kFolderTextSize] = "";
  app.iResolveFileName(szResolved, sizeof szResolved, szName, 0);
  return szResolved;
}

void LogIncrementFailure(CNorvaneApp& app, int iRecord) {
  const stLastStatus status = app.LastStatus();
  LibraryLogf("Dump incremental da MF: registro %d falhou (link %d, codigo 0x%04X)", iRecord,
              static_cast<int>(status.iLinkResult), static_cast<unsigned>(status.iReturnCode));
}

// What the iCount whole blocks of a kept incremental file say of it.
struct stKeptIncrement {
  std::string sLastBlock;   // the last one's bytes; empty when they cannot be read again
  int iShortReduction = 0;  // the first reduction whose fields run past its payload (1-based)
};

// Reads the blocks by the counter's framing (gen) and the reductions by the printer's layout:
// a reduction short of its own fields was stored from a reply that disagreed with itself, and
// no memory holds it.
stKeptIncrement ReadKeptIncrement(const char* szPath, const stMfGeneration& gen,
                                  const stMfGeneration& layout, int iCount) {
  stKeptIncrement kept;
  CFileStream file;
  if (!file.Open(szPath, "rb")) return kept;
  CMfBlockReader reader(file, gen);
  if (!reader.Start()) return kept;
  stMfBlock block;
  stMfSplitCounts counts;
  std::string sRecord;
  int64_t llStart = 0;
  for (int i = 0; i < iCount; ++i) {
    llStart = reader.WholeEnd();
    if (reader.Next(block) != eMfBlockRead::Block) return kept;
    int iFile = -1;
    if (kept.iShortReduction == 0 && block.uArea == kReductionArea &&
        MfAreaAction(layout, block.uArea, iFile) == eMfAreaAction::Record &&
        !BuildMfRecord(layout, iFile, block.uDay, block.uTime, block.payload, counts, sRecord)) {
      kept.iShortReduction = i + 1;
    }
    ApplyMfArea(block.uArea, block.payload, counts);
  }
  std::string s;
  PutLe(s, block.uArea, 4);
  PutLe(s, block.uDay, 4);
  PutLe(s, block.uTime, 4);
  PutLe(s, static_cast<uint32_t>(block.iLength), 2);
  s.append(block.payload);
  if (reader.WholeEnd() - llStart == static_cast<int64_t>(s.size())) kept.sLastBlock = std::move(s);
  return kept;
}

// The number of the record whose block is sBlock, looked for from record iFrom on up to the end
// of the memory (0 when no record has it): 0, or the failing request's result.
int iFindRecordOfBlock(CNorvaneApp& app, const std::string& sBlock, int iFrom, int& iMatched) {
  iMatched = 0;
  stMfRecord record;
  char szRecord[16];
  for (int i = iFrom; i <= kMfDumpRecordLimit; ++i) {
    std::snprintf(szRecord, sizeof szRecord, "%d", i);
    if (int iResult = iReadRecord(app, szRecord, kReadRecord, record)) {
      LogIncrementFailure(app, i);
      return iResult;
    }
    if (record.iArea == kEndArea) break;
    if (record.iArea != kSkippedArea && Block(record) == sBlock) {
      iMatched = i;
      break;
    }
  }
  return 0;
}

}  // namespace

int CMemoryRuns::iDumpMFNew(const char* szPath) {
  CDumpFile file;
  if (!file.Create(szPath)) return iDumpFileFailed(m_app);
  stMfRecord record;
  if (int iResult = iReadRecord(m_app, "0", kOpenReading, record)) return iResult;
  const int iGeneration = m_app.iGetModelGeneration();
  if (iGeneration == 3 || iGeneration == 4) {
    if (int iResult = iReadRecord(m_app, "0", kReadRecord, record)) {
      return iCloseAfterFailure(m_app, iResult, "0");
    }
    file.Write(record.data.data(), record.wLength);
  }
  char szRecord[16] = "0";
  for (int i = 1; i <= kMfDumpRecordLimit; ++i) {
    std::snprintf(szRecord, sizeof szRecord, "%d", i);
    if (int iResult = iReadRecord(m_app, szRecord, kReadRecord, record)) {
      return iCloseAfterFailure(m_app, iResult, szRecord);
    }
    if (record.iArea == kEndArea) break;
    if (record.iArea == kSkippedArea) continue;
    file.Write(Block(record).data(), 14 + record.wLength);
  }
  if (int iResult = iReadRecord(m_app, szRecord, kCloseReading, record)) return iResult;
  // From build 292 on, and in generations 3 and 4, the closing data are the dump's end marker,
  // which the readers require of the dumps that carry the header; a default dump without it
  // could not later be told from one cut between two blocks.
  const bool bMarkerDue = m_app.iFirmwareBuild >= kClosingMarkerFromBuild || iGeneration == 3 ||
                          iGeneration == 4;
  if (bMarkerDue && !bClosesWithMarker(record, DumpGeneration(iGeneration))) {
    LibraryLogf("Dump da MF sem a marca de fim no fechamento da leitura; arquivo nao gravado");
    return iFailureCode(m_app, kErrMfDump);
  }
  file.Write(record.data.data(), record.wLength);
  return file.Commit() ? 0 : iDumpFileFailed(m_app);
}

int CMemoryRuns::iDumpMFOld(const char* szPath) {
  CDumpFile file;
  if (!file.Create(szPath)) return iDumpFileFailed(m_app);
  stMfRecord record;
  const int iGeneration = m_app.iGetModelGeneration();
  if (iGeneration == 3) {
    if (int iResult = iReadRecord(m_app, "0", kReadRecord, record)) return iResult;
    const size_t nText = strnlen(reinterpret_cast<const char*>(record.data.data()), record.wLength);
    file.Write(record.data.data(), nText);
  }
  char szRecord[16];
  for (int i = 1; i <= kMfDumpRecordLimit; ++i) {
    std::snprintf(szRecord, sizeof szRecord, "%d", i);
    if (int iResult = iReadRecord(m_app, szRecord, kReadRecord, record)) return iResult;
    if (iGeneration == 2) {
      // Bytes the older printers leave undefined at the end of these records.
      if ((i == 1 || i == 2) && record.wLength >= 2) {
        record.data[record.wLength - 1] = 0;
        record.data[record.wLength - 2] = 0;
      }
      if (record.iArea == kMunicipalArea && record.wLength >= 1) record.data[record.wLength - 1] = 0;
    }
    if (record.iArea == kEndArea) break;
    if (record.iArea == kSkippedArea) continue;
    file.Write(Block(record).data(), 14 + record.wLength);
  }
  return file.Commit() ? 0 : iDumpFileFailed(m_app);
}

int CMemoryRuns::iDownloadMFIncrement(const char* szFile) {
  if (szFile == nullptr || szFile[0] == '\0') {
    m_app.SetStatusAll({.iParamError = 0x0101});
    return 1;
  }
  if (iKnowFirmwareBuild(m_app) != 0) return 1;
  int iCapability = 0;
  if (m_app.iFirmwareBuild >= kIncrementCapabilityFromBuild) {
    char szBuild[4] = "";
    if (m_app.iGetFirmwareBuild(szBuild, &iCapability) != 0) return 1;
  }

  // The file is kept from one run to the next and read by other runs: it is completed in a
  // private copy beside it and renamed into place, so that no run ever sees it half written.
  // What stands at its name is copied only when it is a file of this user's, never a link.
  const std::string sHost = HostPath(szFile);
  CPrivateCopy copy;
  if (!copy.bMake(sHost)) {
    LibraryLogf("Arquivo de dump incremental nao aberto: %s", sHost.c_str());
    return iCreateFailed(m_app);
  }
  const char* szCopy = copy.Host().c_str();

  // The whole blocks the file already holds; a block torn by a power cut is cut off and
  // fetched again. A file that cannot be read as the memory's blocks is made again rather than
  // kept failing every later download.
  int iCount = 0;
  int64_t llWholeEnd = 0;
  stKeptIncrement kept;
  stBinaryFileIdent ident;
  if (iIdentifyBinaryFile(szCopy, &ident) == 0) {
    const eMfGeneration eGen = ident.iGeneration == 3 ? eMfGeneration::Gen3 : eMfGeneration::Default;
    iCount = CountMfBlocks(MfGeneration(eGen), szCopy, &llWholeEnd);
    if (iCount > 0) {
      kept = ReadKeptIncrement(szCopy, MfGeneration(eGen), DumpGeneration(ident.iGeneration), iCount);
    }
  }
  if (kept.iShortReduction > 0) {
    LibraryLogf("Dump incremental da MF %s inconsistente: reducao Z do bloco %d incompleta; "
                "refeito desde o registro 1",
                sHost.c_str(), kept.iShortReduction);
  } else if (copy.Copied() > 0 && (iCount == 0 || kept.sLastBlock.empty())) {
    LibraryLogf("Dump incremental da MF %s ilegivel: refeito desde o registro 1", sHost.c_str());
  }
  if (iCount == 0 || kept.sLastBlock.empty() || kept.iShortReduction > 0) {
    iCount = 0;
    llWholeEnd = 0;
  }

  if (iCapability == 1) {
    stMfRecord opening;
    if (int iResult = iReadRecord(m_app, "1", kOpenReading, opening)) return iResult;
  }

  // Records of area 0xFF are not in the file, so the file's count of blocks is not the number of
  // the last record read: the reading resumes after the record whose block ends the file, the
  // count's or a later one. A file that is not the memory's is made again from record 1.
  int iFirst = 1;
  if (iCount > 0) {
    int iMatched = 0;
    if (int iResult = iFindRecordOfBlock(m_app, kept.sLastBlock, iCount, iMatched)) return iResult;
    if (iMatched == 0) {
      LibraryLogf("Dump incremental da MF %s difere da memoria: refeito desde o registro 1",
                  sHost.c_str());
      llWholeEnd = 0;
    }
    iFirst = iMatched + 1;
  }

  std::unique_ptr<CRawFile> pFile = Env()->OpenFile(copy.Host(), kOpenWrite);
  if (pFile == nullptr || !pFile->Truncate(static_cast<uint64_t>(llWholeEnd)) ||
      pFile->Seek(llWholeEnd, SEEK_SET) != llWholeEnd) {
    LibraryLogf("Arquivo de dump incremental nao aberto: %s", sHost.c_str());
    return iCreateFailed(m_app);
  }
  stMfRecord record;
  char szRecord[16];
  for (int i = iFirst; i <= kMfDumpRecordLimit; ++i) {
    std::snprintf(szRecord, sizeof szRecord, "%d", i);
    if (int iResult = iReadRecord(m_app, szRecord, kReadRecord, record)) {
      // The blocks before it stay: the next dump goes on after them.
      LogIncrementFailure(m_app, i);
      copy.bPublish(sHost, *pFile);
      return iResult;
    }
    if (record.iArea == kEndArea) break;
    if (record.iArea == kSkippedArea) continue;
    const std::string sBlock = Block(record);
    if (pFile->Write(sBlock.data(), sBlock.size()) != static_cast<int64_t>(sBlock.size())) {
      LibraryLogf("Falha de escrita no dump incremental: %s", sHost.c_str());
      return iCreateFailed(m_app);
    }
  }
  if (!copy.bPublish(sHost, *pFile)) {
    LibraryLogf("Falha de escrita no dump incremental: %s", sHost.c_str());
    return iCreateFailed(m_app);
  }
  return 0;
}

int CMemoryRuns::iSalvarBinarioMF(const char* szFile) {
  if (szFile == nullptr) {
    m_app.SetStatusAll({.iParamError = 0x0901});
    return 1;
  }
  const std::string sPath = ResolvedName(m_app, szFile);
  const char* szPath = sPath.c_str();
  CDestinationLocks locks;
  if (int iResult = locks.iTake(m_app, {{sPath, 1}})) return iResult;
  CArgumentCheck check(m_app);
  if (!check.bCheck(1, szPath, kCheckFileName)) return 1;
  // The newer set's printer hands out its whole fiscal memory through its own download.
  if (iIsQrtProtocol() != 0) return m_app.iQrtObterBinarioMF(3, "", "", szPath);

  if (int iResult = iKnowFirmwareBuild(m_app)) return iResult;
  if (m_app.iFirmwareBuild < kRecordDumpFromBuild) return iDumpMFOld(sPath.c_str());
  char szBuild[4] = "";
  int iCapability = 0;
  if (int iResult = m_app.iGetFirmwareBuild(szBuild, &iCapability)) return iResult;
  return iCapability == 1 ? iDumpMFNew(sPath.c_str()) : iDumpMFOld(sPath.c_str());
}

int CMemoryRuns::iObterQuantidadeRegistrosMF(char* szOut) {
  CArgumentCheck check(m_app);
  if (!check.bPresent(1, szOut)) return 1;
  auto pReply = std::make_unique<char[]>(kCommandLineReplyMax);
  char szStatus[kCommandStatusText] = "";
  pReply[0] = '\0';
  m_app.iSendFromFileEXX("0911|0001|0", szStatus, pReply.get());

  int aiCounts[18] = {};
  int iTotal = 0;
  int iLast = 0;
  for (int n = 1; n <= kMfDumpRecordLimit; ++n) {
    char szLine[32];
    std::snprintf(szLine, sizeof szLine, "0911|0000|%d", n);
    pReply[0] = '\0';
    iLast = m_app.iSendFromFileEXX(szLine, szStatus, pReply.get());
    if (iLast != 0) break;
    const std::string_view reply(pReply.get(), strnlen(pReply.get(), kCommandLineReplyMax));
    if (reply.empty()) break;
    const int32_t iArea = iNumberOf(reply.substr(0, reply.find('|')));
    if (iArea == kEndArea) break;
    for (size_t i = 0; i < std::size(kCountedAreas); ++i) {
      if (kCountedAreas[i] == iArea) {
        ++aiCounts[i];
        ++iTotal;
      }
    }
  }
  if (iTotal == 0) return 1;
  if (iLast != 0) return iLast;
  COutputText out(szOut, kCountsSize);
  for (int iCount : aiCounts) out.Number(iCount, 4);
  return 0;
}

}  // namespace norvane
