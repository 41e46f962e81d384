// The generation run of a prepared job: one file generator for the dumps' printer generation,
// configured with the job's outputs and range and the caller's configured header data, fed by
// the fiscal-memory reader and the detail-tape parser of that generation, then finished. A run
// whose inputs were not read to their end leaves no output under its final name.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "downloads/memory_runs.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "mf/mf_reader.h"
#include "mfd/mfd_parser.h"
#include "mfd/mfd4_parser.h"
#include "operations/data_stores.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "writers/fiscal_file_generator.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr const char* kSerialReread = "temp_serial.bin";
constexpr int kSignMode = 1;

template <size_t N>
void Put(char (&szOut)[N], std::string_view text) {
  const size_t n = std::min(text.size(), N - 1);
  std::memcpy(szOut, text.data(), n);
  szOut[n] = '\0';
}

std::string_view Piece(std::string_view text, size_t nFrom, size_t nCount) {
  return nFrom < text.size() ? text.substr(nFrom, nCount) : std::string_view();
}

// A range dump ends with the printer's end pattern and, but for generation 4, 404 zero bytes; the
// default generation's parser knows no end there and reports the pattern's first template. The
// dump was read to its end when nothing else stands from that offset on.
bool bEndPatternAt(const char* szPath, int64_t llOffset) {
  static constexpr unsigned char kPattern[] = {0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0};
  CFileStream file;
  if (!file.Open(szPath, "rb") || !file.Seek(llOffset, SEEK_SET)) return false;
  unsigned char ab[512];
  const size_t nPattern = file.Read(ab, sizeof kPattern);
  if (nPattern != sizeof kPattern || std::memcmp(ab, kPattern, sizeof kPattern) != 0) return false;
  for (size_t n = file.Read(ab, sizeof ab); n > 0; n = file.Read(ab, sizeof ab)) {
    for (size_t i = 0; i < n; ++i) {
      if (ab[i] != 0) return false;
    }
  }
  return !file.ReadFailed();
}

// The generator's code of a printer generation: 3 and 4 their own, every other the default's.
int32_t GeneratorCode(int32_t iGeneration) {
  return iGeneration == 3 || iGeneration == 4 ? iGeneration : 2;
}

// Fiscal memory: split, then the regulatory run; 0 only when both went through whole.
int iReadFiscalMemory(CFiscalFileGenerator& g, const stMfMfdJob& job, const char* szTempFolder) {
  CMfReader reader;
  CMfReader3 reader3;
  CMfReader4 reader4;
  const int32_t iGeneration = job.stMfIdent.iGeneration;
  CMfReaderBase& chosen = iGeneration == 3   ? static_cast<CMfReaderBase&>(reader3)
                          : iGeneration == 4 ? static_cast<CMfReaderBase&>(reader4)
                                             : static_cast<CMfReaderBase&>(reader);
  const int iSplit = chosen.iSplit(job.szMfPath, szTempFolder);
  if (iSplit != 0 || chosen.LastOutcome() != eMfSplitOutcome::Whole) {
    LibraryLogf("MF %s nao lida: %s, blocos inteiros ate o byte %lld", job.szMfPath,
                MfSplitOutcomeText(chosen.LastOutcome()), static_cast<long long>(chosen.WholeEnd()));
    return 1;
  }
  const int iRun = iGeneration == 3   ? reader3.iRun(&g, szTempFolder)
                   : iGeneration == 4 ? reader4.iRun(&g, szTempFolder, job.szMfPath)
                                      : reader.iRun(&g, szTempFolder);
  if (iRun != 0) LibraryLogf("MF %s nao lida: registros nao abertos", job.szMfPath);
  return iRun;
}

// E11 from the printer's counters (COO, CRZ, CRO, GNF, CDC, NFC, GRG, CCF, CFC, CFD, ...).
void SendCounters(CFiscalFileGenerator& g, const stMfMfdJob& job) {
  const std::string_view counters(job.szCounters, strnlen(job.szCounters, sizeof job.szCounters));
  auto counter = [&](size_t nIndex) { return Piece(counters, nIndex * 6, 6); };
  const std::string_view dateTime(job.szDateTime, strnlen(job.szDateTime, sizeof job.szDateTime));
  stCtpCounters c{};
  Put(c.szCrz, counter(1));
  Put(c.szCro, counter(2));
  Put(c.szCoo, counter(0));
  Put(c.szGnf, counter(3));
  Put(c.szCcf, counter(7));
  Put(c.szSixthCounter, "000000");
  Put(c.szSeventhCounter, "000000");
  Put(c.szGrg, counter(6));
  Put(c.szNinthCounter, "000000");
  Put(c.szCfd, counter(9));
  Put(c.szGrandTotal, std::string_view(job.szGT, strnlen(job.szGT, sizeof job.szGT)));
  const std::string sDate = std::string(Piece(dateTime, 4, 4)) + std::string(Piece(dateTime, 2, 2)) +
                            std::string(Piece(dateTime, 0, 2));
  Put(c.szDate, sDate);
  Put(c.szTime, Piece(dateTime, 8, 6));
  g.CtpE11(c);
}

// The caller's configured header data: PAF-ECF developer, Sintegra company and SPED values.
void Configure(CNorvaneApp& app, CFiscalFileGenerator& g, const stMfMfdJob& job) {
  g.iSetRange(job.iStart, job.iEnd, job.iRangeType);
  g.iSetCotepeType(job.iCtpKind);
  g.iSetMirrorMask(job.iEspKind);
  g.iSetXmlMask(job.iEspKind);
  g.iSetSintegraSpedMask(job.iSinKind);
  g.CtpSetExtendedLayout(job.iExtendedCtp);
  g.CtpSetSummaryOnly(app.stSettings_.bBlockRegister);
  if (job.bPAF != 0) {
    g.iSetPafEnabled(1);
    stPafDeveloperRecord developer{};
    Put(developer.szCnpj, pszPafField(app, 1));
    Put(developer.szIe, pszPafField(app, 2));
    Put(developer.szIm, pszPafField(app, 3));
    Put(developer.szName, pszPafField(app, 4));
    Put(developer.szProgramName, pszPafField(app, 5));
    Put(developer.szProgramVersion, pszPafField(app, 6));
    Put(developer.szProgramMd5, pszPafField(app, 7));
    Put(developer.szRequirementsVersion, pszPafField(app, 8));
    g.PafSetDeveloper(developer);
  }
}

}  // namespace

int CMemoryRuns::iProcessMemories(stMfMfdJob& job) {
  const bool bTape = job.bMFD != 0;
  if (bTape && job.stMfdIdent.iKind == kDumpJournal) {
    // The library's own journal is turned into files by the journal, through the caller-files
    // run; the download runs never hand one here.
    LibraryLogf("Arquivo de jornada nao processado por esta execucao: %s", job.szMfdPath);
    return 1;
  }
  const char* szTempFolder = job.stPaths.szTempFilesKorvaPrinterPath;
  if (bTape && job.bWholeMFD != 0) {
    const std::string sReread = std::string(szTempFolder) + kSerialReread;
    if (sReread.size() >= sizeof job.szMfdPath) return 1;
    if (int iResult = iDownloadMFDRange(job.szStart, job.szEnd, "T", "", sReread.c_str(),
                                        szTempFolder, nullptr)) {
      return iResult;
    }
    Put(job.szMfdPath, sReread);
  }

  const int32_t iGeneration = job.bMF != 0 ? job.stMfIdent.iGeneration : job.stMfdIdent.iGeneration;
  auto pGenerator = std::make_unique<CFiscalFileGenerator>(GeneratorCode(iGeneration));
  CFiscalFileGenerator& g = *pGenerator;
  Configure(m_app, g, job);
  if (g.iOpenOutputs(job.szPrefix, szTempFolder) != 0) return 1;
  const auto& sin = [this](int n) { return std::string_view(pszSintegraField(m_app, n)); };
  const stSinHeaderTexts header{sin(1), sin(2), sin(3), sin(4), sin(5), sin(6), sin(8), sin(7),
                                sin(9), sin(10), sin(11), job.szStart, job.szEnd};
  g.SinSetHeader(header);
  const stSpedConfig& sped = SpedConfig();
  g.SpedSetConfig(sped.iValue1, sped.iValue2, sped.iValue3, sped.iValue4, sped.szState);

  int iResult = 0;
  if (job.bMF != 0) {
    iResult = iReadFiscalMemory(g, job, szTempFolder);
    if (job.stMfIdent.iGeneration != 4 && job.stMfIdent.iGeneration != 0) SendCounters(g, job);
  }
  if (iResult == 0 && bTape) {
    g.CtpResetPeriod(0);
    const uint8_t bFlag = job.iRangeType != kRangeCrz ? 1 : 0;
    stMfdRunStatus status;
    const int32_t iTapeGeneration = job.stMfdIdent.iGeneration;
    if (iTapeGeneration == 3) {
      CMfdReader3::iRun(&g, job.szMfdPath, bFlag, &status);
    } else if (iTapeGeneration == 4) {
      CMfdReader4::iRun(&g, job.szMfdPath, bFlag, &status);
    } else {
      CMfdReader::iRun(&g, job.szMfdPath, bFlag, &status);
    }
    const bool bAtEndPattern = status.eResult == eMfdRunResult::kUnreadableTemplate &&
                               status.wTemplate == 0xFFFF && bEndPatternAt(job.szMfdPath, status.llOffset);
    // Files that stop where the dump stopped are not the files asked for.
    if ((status.eResult != eMfdRunResult::kCompleted && !bAtEndPattern) || status.bReadFailed) {
      LibraryLogf("MFD %s nao lida ate o fim: resultado %d, byte %lld", job.szMfdPath,
                  static_cast<int>(status.eResult), static_cast<long long>(status.llOffset));
      iResult = 1;
    }
  }
  if (iResult != 0) g.SetDeleteOnClose();

  stCtpTaxpayerRecord taxpayer{};
  Put(taxpayer.szGrandTotal, std::string_view(job.szGT, strnlen(job.szGT, sizeof job.szGT)));
  g.CtpSetTaxpayer(taxpayer);
  std::string sFirst, sLast;
  if (job.szStart[0] != '\0' && job.szEnd[0] != '\0') {
    auto text = [&](const char* sz) {
      const std::string_view t(sz);
      if (job.iRangeType == kRangeCrz) return std::string(Piece(t, 0, 4));
      return std::string(Piece(t, 4, 4)) + std::string(Piece(t, 2, 2)) + std::string(Piece(t, 0, 2));
    };
    sFirst = text(job.szStart);
    sLast = text(job.szEnd);
  }
  const int iClose = g.iCloseOutputs(job.szPrefix, sFirst.c_str(), sLast.c_str());
  if (iResult == 0) iResult = iClose;
  pGenerator.reset();
  if (bTape && job.bWholeMFD != 0 && job.stMfdIdent.iGeneration != 3 &&
      job.stMfdIdent.iGeneration != 4) {
    Env()->DeleteFile(HostPath(job.szMfdPath));
  }
  return iResult;
}

int CMemoryRuns::iSignOutputFile(const char* szPath, const char* szKey) {
  if (szKey != nullptr && szKey[0] != '\0') return 1;
  return m_app.iSignFile(kSignMode, szPath);
}

}  // namespace norvane
