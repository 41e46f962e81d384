// What follows a Z reduction: the reduction recorded in the fiscal journal and, while an
// automatic-file setting is on, the day's files generated from the journal against the
// incremental fiscal-memory dump; and "LReductionData.dat" rebuilt from the reduction's mirror.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "downloads/memory_runs.h"
#include "downloads/reduction_mirror_reader.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "operations/journal_outcome.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "platform/paths.h"
#include "platform/run_folder.h"
#include "writers/writer_output.h"

namespace norvane {

namespace {

// The prefix handed to the mirror download and the file name read back afterwards belong together:
// change one and the other must follow.
constexpr const char* kMirrorPrefix = "RZ";
constexpr const char* kMirrorFile = "RZ_ESP.txt";
constexpr const char* kDataFile = "LReductionData.dat";
constexpr int kWholeMirror = 0xFF;
constexpr int kSignMode = 1;

// A record's text field, never read past its array.
template <size_t N>
std::string Field(const char (&szField)[N]) {
  return std::string(szField, strnlen(szField, N));
}

// YYYYMMDD of a DDMMYYYY text.
std::string YearFirst(std::string_view sDate) {
  return std::string(Piece(sDate, 4, 4)) + std::string(Piece(sDate, 2, 2)) +
         std::string(Piece(sDate, 0, 2));
}

}  // namespace

// Works in a fixed order: read the printer's clock and totals, record the reduction in the
// journal, refresh the incremental dump under its lock, give the journal the printer's identity,
// then generate the files. Failures before generation return through iDayFilesNotBegun; a failed
// generation returns 1.
int CMemoryRuns::iGenerateFilesAfterReducaoZ(stReductionData record) {
  const stSettings& s = m_app.stSettings_;
  // With the automatic files all off it returns before the journal is touched, so the reduction is
  // not recorded by this method either.
  if (!s.AnyAutomaticFile()) {
    LibraryLogLine("Nenhum arquivo autom\xE1tico ligado (CAT52, PAFECF, SINTEGRA e RJ_SSER_16 "
                   "desligados nesta sess\xE3o): nenhum arquivo gerado ap\xF3s a Redu\xE7\xE3o Z; "
                   "ligue-os com KORVA_Config_Habilita_CAT52_Auto, "
                   "KORVA_Config_Habilita_PAFECF_Auto, KORVA_Config_Habilita_Sintegra_Auto ou "
                   "KORVA_Config_Habilita_RJSSER16_Auto.");
    return 0;
  }
  LibraryLogLine("INICIO DA FUN\xC7\xC3O DE GERA\xC7\xC3O DA CAT52 AUTOM\xC1TICA.");

  char szClock[kDateTimeSize] = "";  // DDMMYYYYHHMMSS
  // The clock and the gross sale are required, and both are read before the first journal write,
  // so a failure here leaves no half-recorded reduction.
  if (m_app.iObterHoraRelogio(szClock) != 0) {
    return iDayFilesNotBegun(m_app, QueryFailedText(m_app, "Rel\xF3gio"));
  }
  char szGrossSale[kDayGrossSaleSize] = "";
  if (m_app.iObterVendaBrutaMemoria(szGrossSale) != 0) {
    return iDayFilesNotBegun(m_app, QueryFailedText(m_app, "Venda bruta do dia"));
  }
  LibraryLogLine("Leituras Iniciais executadas com sucesso.");
  char szIssDiscount[kIssDiscountSize + 1] = "";
  // Optional: a failed query clears the text, which later becomes flag 0.
  if (m_app.iObterDescontoIss(szIssDiscount) != 0) szIssDiscount[0] = '\0';
  // "25122023143005" splits into the date "20231225" and the time "143005".
  const std::string sClockDate = YearFirst(Piece(szClock, 0, 8));
  const std::string sClockTime(Piece(szClock, 8, 6));

  // The record starts with sCoo, sCrz, sCro, whereas the journal array below starts with sCrz,
  // sCro, sCoo. The copies are named so that the reordering stays visible, and they must outlive
  // the array, which holds only pointers into them.
  const std::string sCoo = Field(record.aszCounters[0]);
  const std::string sCrz = Field(record.aszCounters[1]);
  const std::string sCro = Field(record.aszCounters[2]);
  const std::string sGnf = Field(record.aszCounters[3]);
  const std::string sGrg = Field(record.aszCounters[6]);
  const std::string sCcf = Field(record.aszCounters[7]);
  const std::string sCfd = Field(record.aszCounters[9]);
  const std::string sGrandTotal = Field(record.szGrandTotal);
  IFiscalJournal& journal = *m_app.pJournal;
  // The order of the 13 entries is the contract with iWriteCounters; slots without a value from
  // the record are filled with "000000". The date and time are those of the clock reading, not of
  // the reduction.
  const char* const aszCounters[13] = {sCrz.c_str(), sCro.c_str(), sCoo.c_str(), sGnf.c_str(),
                                       sCcf.c_str(), "000000",     "000000",     sGrg.c_str(),
                                       "000000",     sCfd.c_str(), sGrandTotal.c_str(),
                                       sClockDate.c_str(), sClockTime.c_str()};
  journal.iWriteCounters(aszCounters);
  // atoi drops the leading zeros, so "000123" becomes 123, and an empty field becomes 0.
  const int32_t aiNumbers[5] = {std::atoi(sCoo.c_str()), 0, 0, 0, std::atoi(sCrz.c_str())};
  const std::string sReductionDate = YearFirst(Field(record.szReductionDate));
  const std::string sReductionTime = Field(record.szReductionTime);
  // This row takes the date and time in the reduction's own record, unlike the counters row above.
  journal.iWriteTotaliser(aiNumbers, "RZ", sReductionDate.c_str(), sReductionTime.c_str());
  journal.iWriteRzTotals(sGrandTotal.c_str(), sCro.c_str(), szGrossSale, sCrz.c_str());

  stKorvaPaths paths{};
  if (m_app.iGetPaths(&paths) != 0) return iDayFilesNotBegun(m_app, "Pastas da impressora recusadas");
  std::string sDump = paths.szTempFilesKorvaPrinterPath;
  // Adds a separator only when the folder does not already end in one.
  if (sDump.empty() || sDump.back() != '\\') sDump += '\\';
  sDump += kIncrementFile;
  LibraryLogLine("Inicio do download do bin\xE1rio da MF Incremental.");
  // Held until the journal has read the file: no other run rewrites it in between.
  std::unique_ptr<CFileLock> pIncrementLock = LockKeptFile(sDump);
  if (!pIncrementLock) {
    iIncrementInUse(m_app, sDump);
    return iDayFilesNotBegun(m_app, "MF incremental " + sDump + " em uso por outra execu\xE7\xE3o");
  }
  if (iDownloadMFIncrement(sDump.c_str()) != 0) {
    const std::string sName = std::string(kIncrementFile);
    // A blocked output name is the more precise reason and is reported first; the general query
    // text is used only when there is none.
    std::string sWhy = OutputNameBlockedWhy(HostPath(sDump), sName);
    if (sWhy.empty()) sWhy = QueryFailedText(m_app, "Dump incremental da MF");
    return iDayFilesNotBegun(m_app, "MF incremental " + sName + " n\xE3o atualizada: " + sWhy);
  }
  LibraryLogLine("Download efetuado com sucesso.");

  char szNational[kNationalCodeSize] = "";
  char szNationalFile[kNationalFileNameSize] = "";
  // From here to the user data the queries are optional. A failure empties the buffers, so the
  // journal is given empty text instead of part of a reply, and generation still goes ahead.
  if (m_app.iObterCodigoNacionalECF(szNational, szNationalFile) != 0) szNational[0] = '\0';
  journal.iSetPafCode(szNational);
  char szVersion[9] = "", szSwDate[9] = "", szSwTime[7] = "";
  if (m_app.iObterVersaoSWBasico(szVersion, szSwDate, szSwTime) != 0) {
    szSwDate[0] = szSwTime[0] = '\0';
  }
  journal.SetSoftwareDateTime(szSwDate, szSwTime);
  char szUserDate[9] = "", szUserTime[7] = "", szUserCro[7] = "";
  if (m_app.iLerMemoriaFiscalUsuarios(szUserDate, szUserTime, szUserCro) != 0) {
    szUserDate[0] = szUserTime[0] = szUserCro[0] = '\0';
  }
  journal.SetUserDateTimes(szUserDate, szUserTime, szUserCro);
  // Only a reply beginning with 'S' sets the flag; the text emptied after a failed query gives 0.
  journal.SetIssDiscountFlag(szIssDiscount[0] == 'S' ? 1 : 0);
  journal.SetPrinterFamily(m_app.iPrinterFamily);

  LibraryLogLine("Fase final de gera\xE7\xE3o do arquivo iniciada.");
  LogStoredFilesNotMade(m_app);
  int iGenerated = 0;
  // The RJ_SSER_16 file gets a generation of its own when PAFECF or SINTEGRA is on too. The last
  // argument is 1 just for the final generation of the run, so the first of the two passes 0.
  if (s.bRJ_SSER_16 && (s.bPAFECF || s.bSINTEGRA)) {
    // Two generations, one report of their files in the generation log.
    journal.HoldGenerationLog();
    // Signed, while the journal's tag held, before it takes its name.
    journal.SetDetailTapeSigner(
        [this](const std::string& sHost) { return m_app.iSignFile(kSignMode, sHost.c_str()); });
    iGenerated = journal.iGenerateFiles(sDump.c_str(), 0, 0, 0, 1, 0);
    // Removed before the second generation, so the signer serves the first one only and the
    // journal does not keep a callback that captures this object.
    journal.SetDetailTapeSigner(nullptr);
    const int iSecond = journal.iGenerateFiles(sDump.c_str(), 0, s.bPAFECF, s.bSINTEGRA, 0, 1);
    // The second generation runs even if the first failed, and the first error wins: 5 then 7
    // gives 5, 0 then 7 gives 7. With no return in between, the held log is released in either
    // case.
    if (iGenerated == 0) iGenerated = iSecond;
    journal.ReleaseGenerationLog();
  } else {
    iGenerated = journal.iGenerateFiles(sDump.c_str(), s.bCAT52, s.bPAFECF, s.bSINTEGRA,
                                        s.bRJ_SSER_16, 1);
  }
  if (iGenerated != 0) {
    LibraryLogf("Falha na gera\xE7\xE3o do arquivo (%d).", iGenerated);
    // The reduced day leaves the journal now, whole, to its day file (from which a later
    // generation makes its files): no document of the next day may join it.
    journal.iRotateDay();
    // Callers get 1 whatever the journal returned; the actual code is only in the log.
    return 1;
  }
  LibraryLogLine("Arquivo gerado com sucesso.");
  return 0;
}

int CMemoryRuns::iWriteReductionDataFromMirror(const char* szCoo) {
  // szPrinterFolder is used below, so the path has to be built first.
  if (m_app.iBuildPrinterPath() != 0) return 1;
  const std::string sPath = std::string(m_app.szPrinterFolder) + kDataFile;
  LibraryLogf("Gerando o arquivo de dados da \xDAltima Redu\xE7\xE3o via Espelho no caminho %s",
              sPath.c_str());
  // At most 16 characters are read, so an unterminated argument of that size is tolerated; null
  // becomes an empty text.
  const std::string sCoo = szCoo != nullptr ? std::string(szCoo, strnlen(szCoo, 16)) : "";
  const std::string sPrefix = std::string(m_app.szPrinterFolder) + kMirrorPrefix;
  // The file is replaced only once the run's mirror was read; a failed run leaves it as it was.
  if (iObterDadosMFMFD(sCoo.c_str(), sCoo.c_str(), kRangeCoo, kWholeMirror, 0, 0,
                       sPrefix.c_str(), nullptr) != 0) {
    return 1;
  }
  return iWriteReductionDataFromMirrorFile();
}

int CMemoryRuns::iWriteReductionDataFromMirrorFile() {
  // Built again because this method can also be called by itself, on a mirror already in the
  // folder.
  if (m_app.iBuildPrinterPath() != 0) return 1;
  const std::string sPath = std::string(m_app.szPrinterFolder) + kDataFile;
  char szData[kPrinterDataSize] = "";
  // Required even when the mirror supplies the serial number. The output is opened only after this
  // query and the mirror have both succeeded.
  if (m_app.iObterDadosImpressora(szData) != 0) {
    LibraryLogLine("ERRO AO CRIAR O ARQUIVO VIA ESPELHO LReductionData.dat");
    return 1;
  }
  CReductionMirrorReader reader;
  if (!ReadReductionMirror(std::string(m_app.szPrinterFolder) + kMirrorFile, reader)) {
    LibraryLogLine("ERRO AO ABRIR ESPELHO");
    return 1;
  }
  // The mirror's serial number is preferred; the leading characters of the printer's data stand in
  // when it has none.
  const std::string sSerial = reader.Serial().empty()
                                  ? std::string(Piece(szData, 0, kReductionSerialWidth))
                                  : reader.Serial();
  CWriterStatus status;
  CWriterOutput file(status);
  // The library's own file, as every file of its data folder: its user's alone.
  if (!file.Open(sPath, kOutputTempSuffix, kWorkingFilePerms) ||
      !file.Write(ReductionDataLine(reader.Record(), sSerial)) ||
      !file.Commit()) {
    LibraryLogLine("ERRO AO CRIAR O ARQUIVO VIA ESPELHO LReductionData.dat");
    return 1;
  }
  LibraryLogLine("ARQUIVO LReductionData.dat CRIADO COM SUCESSO VIA ESPELHO");
  return 0;
}

}  // namespace norvane
