// The segmented detail-tape cache: the two cache forms, the readings that extend them, the
// catch-up before an X reading and after a command, the day close and the day trailer.
//
// An update survives a power cut: the header's last-COO field is written as zeros (and synced)
// before the data is touched and gets its value only after the data is synced, so a cut update
// leaves a cache whose last COO is 0, which the next update restarts or sets aside instead of
// extending it a second time.
#include "downloads/mfd_spread_cache.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "downloads/memory_runs.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/run_folder.h"

namespace norvane {

namespace {

constexpr int32_t kLaterFormBuild = 300;
constexpr int32_t kNewDumpFromBuild = 297;
constexpr int32_t kMaxGap = 10;
constexpr int32_t kCooModulus = 1000000;
constexpr int32_t kCrzModulus = 10000;

// The first form: "SFD", three digits, "COO", first and last COO of 6 digits (7 when the
// digits read "001").
constexpr size_t kShortHeader = 21;
constexpr size_t kLongHeader = 23;
// The later form: the printer's 108-byte header; last COO at 77, CRZ at 83 and 87.
constexpr size_t kPrinterHeader = 108;
constexpr size_t kLastCooAt = 77;
constexpr size_t kCrzAt = 83;
constexpr size_t kSecondCrzAt = 87;
constexpr size_t kDigitFieldsEnd = 91;
constexpr char kEndPattern[] = "\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0";
constexpr size_t kEndPatternBytes = 12;
constexpr size_t kTrailingZeros = 404;
constexpr size_t kTail = kEndPatternBytes + kTrailingZeros;

constexpr size_t kTrailerBytes = 134;
constexpr size_t kSerialWidth = 20;
constexpr size_t kDayStateAt = 64;
constexpr size_t kFetchBuffer = 5120;
// Room for the largest reply record of the readings: the primitive copies a whole block.
constexpr size_t kReadingRecord = 36864;
constexpr int kEmptyRepliesInARow = 10;
constexpr int kMaxBlocks = 1 << 16;
// What a reading may bring: the documents of a gap of ten, or of one document, are far less.
constexpr size_t kMaxReadingBytes = size_t{64} << 20;

bool bDigits(std::string_view text) {
  if (text.empty()) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int32_t iDigitsValue(std::string_view text) {
  int32_t i = 0;
  for (char c : text) i = i * 10 + (c - '0');
  return i;
}

// The fields of a first-form header (or of a type-4 reading's text header, bytes 0-2 aside).
struct stShortForm {
  size_t nHeader = kShortHeader;
  size_t nWidth = 6;
  size_t nFirstAt = 9;
  size_t nLastAt = 15;
};

bool bShortForm(std::string_view head, stShortForm& form) {
  if (head.size() < kShortHeader || !bDigits(head.substr(3, 3)) || head.substr(6, 3) != "COO") {
    return false;
  }
  if (head.substr(3, 3) == "001") form = {kLongHeader, 7, 9, 16};
  else form = {};
  return head.size() >= form.nHeader && bDigits(head.substr(form.nFirstAt, 2 * form.nWidth));
}

// The last six digits of a COO field.
int32_t iShortFormCoo(std::string_view head, size_t nAt, size_t nWidth) {
  return iDigitsValue(head.substr(nAt + nWidth - 6, 6));
}

bool bEndsWithTail(std::string_view data) {
  if (data.size() < kTail) return false;
  const std::string_view tail = data.substr(data.size() - kTail);
  return tail.substr(0, kEndPatternBytes) == std::string_view(kEndPattern, kEndPatternBytes) &&
         std::all_of(tail.begin() + kEndPatternBytes, tail.end(), [](char c) { return c == 0; });
}

// A later-form file: the printer's header, digit fields at 77 to 90, and the tail.
bool bLaterForm(std::string_view data) {
  return data.size() >= kPrinterHeader + kTail && data.substr(0, 5) == "QVVVB" &&
         bDigits(data.substr(kLastCooAt, kDigitFieldsEnd - kLastCooAt)) && bEndsWithTail(data);
}

std::string Number(int32_t iValue, int iWidth) {
  char sz[16];
  std::snprintf(sz, sizeof sz, "%0*d", iWidth, iValue);
  return sz;
}

// Letters, digits and blanks: what may name a file in the printer folder.
bool bNameText(std::string_view text) {
  if (text.empty()) return false;
  bool bAnyMark = false;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    const bool bLetterOrDigit = u < 0x80 && std::isalnum(u);
    if (!bLetterOrDigit && c != ' ') return false;
    bAnyMark = bAnyMark || bLetterOrDigit;
  }
  return bAnyMark;
}

// Writes at an offset and syncs; false on any failure.
bool bWriteAt(CFileStream& file, int64_t llAt, std::string_view bytes) {
  return file.Seek(llAt, SEEK_SET) && file.Write(bytes.data(), bytes.size()) && file.Sync();
}

// The first nHead bytes of a file and its last nTail (the whole file when it is not longer than
// both): what the header checks need, whatever the size the day has reached.
bool bReadEnds(const std::string& sPath, size_t nHead, size_t nTail, std::string& sData) {
  CFileStream file;
  if (!file.Open(sPath, "rb")) return false;
  const int64_t llSize = file.Size();
  if (llSize < 0) return false;
  const auto nSize = static_cast<uint64_t>(llSize);
  if (nSize <= nHead + nTail) {
    sData.resize(static_cast<size_t>(nSize));
    return file.Read(sData.data(), sData.size()) == sData.size();
  }
  sData.resize(nHead + nTail);
  if (file.Read(sData.data(), nHead) != nHead) return false;
  return nTail == 0 || (file.Seek(llSize - static_cast<int64_t>(nTail), SEEK_SET) &&
                        file.Read(sData.data() + nHead, nTail) == nTail);
}

}  // namespace

void CMfdSpreadCache::Attach(CNorvaneApp* pApp) {
  m_pOwner = pApp;
  m_bEnabled = pApp != nullptr && pApp->stSettings_.bSpreadDownload != 0 ? 1 : 0;
}

int CMfdSpreadCache::SetEnabled(int iEnabled) {
  m_bEnabled = iEnabled != 0 ? 1 : 0;
  return 0;
}

bool CMfdSpreadCache::bActive() const { return m_bEnabled != 0 && m_pOwner != nullptr; }

int CMfdSpreadCache::iFail(const char* szStep, const char* szCause) const {
  LibraryLogf("Cache segmentado da MFD (%s): %s", szStep, szCause);
  return 1;
}

// ---- Names, counters and the day ----

int CMfdSpreadCache::iBuildCachePath(const char* szStep) {
  if (m_pOwner->iBuildPrinterPath() != 0) return iFail(szStep, "pasta da impressora indisponivel");
  char szData[kPrinterDataSize] = "";
  if (m_pOwner->iObterDadosImpressora(szData) != 0) {
    return iFail(szStep, "falha ao ler os dados da impressora");
  }
  const std::string sSerial(Piece(szData, 0, kSerialWidth));
  // The serial names a file: a text that could leave the folder never does.
  if (sSerial.size() != kSerialWidth || !bNameText(sSerial)) {
    return iFail(szStep, "numero de serie improprio para nome de arquivo");
  }
  m_sCachePath = std::string(m_pOwner->szPrinterFolder) + sSerial + ".bin";
  return 0;
}

int CMfdSpreadCache::iReadCounters(const char* szStep, stCounters& counters) {
  char szCounters[kCountersSize] = "";
  if (m_pOwner->iObterContadores(szCounters) != 0) return iFail(szStep, "falha ao ler os contadores");
  const std::string_view text(szCounters);
  if (text.size() < 12 || !bDigits(text.substr(0, 12))) {
    return iFail(szStep, "contadores ilegiveis");
  }
  counters.iCoo = iDigitsValue(text.substr(0, 6));
  counters.iCrz = iDigitsValue(text.substr(6, 6));
  return 0;
}

int CMfdSpreadCache::iReadDay(const char* szStep, std::string& sDate, char& cState) {
  char szDay[kDayDataSize] = "";
  if (m_pOwner->iObterDadosJornada(szDay) != 0) {
    return iFail(szStep, "falha ao ler os dados da jornada");
  }
  const std::string_view day(szDay);
  // DDMMYYYY becomes YYYYMMDD for the file names.
  if (day.size() <= kDayStateAt || !bDigits(day.substr(0, 8))) {
    return iFail(szStep, "data da jornada impropria para nome de arquivo");
  }
  sDate = std::string(day.substr(4, 4)) + std::string(day.substr(2, 2)) +
          std::string(day.substr(0, 2));
  cState = day[kDayStateAt];
  return 0;
}

std::string CMfdSpreadCache::DayName(const std::string& sDate, const char* szSuffix) const {
  const std::string sBase = m_sCachePath.substr(0, m_sCachePath.size() - 4);
  return sBase + "_" + sDate + szSuffix;
}

int CMfdSpreadCache::iSetAside(const char* szStep) {
  std::string sDate;
  char cState = 0;
  if (iReadDay(szStep, sDate, cState) != 0) return 1;
  const std::string sTarget = DayName(sDate, "_ERROR.ERR");
  if (!Env()->RenameFile(HostPath(m_sCachePath), HostPath(sTarget))) {
    return iFail(szStep, "falha ao renomear o cache fora de sequencia");
  }
  Env()->SyncFolder(FolderOf(HostPath(sTarget)));
  LibraryLogf("Cache segmentado da MFD (%s): cache fora de sequencia guardado em %s", szStep,
              sTarget.c_str());
  return 0;
}

// ---- Readings ----

int CMfdSpreadCache::iRead(const char* szStep, const char* szFrom, const char* szTo, int iType,
                           bool bWithDate, const char* szAux, size_t nMaxBlock, bool bEndPattern,
                           std::string& sData) {
  sData.clear();
  auto pBlock = std::make_unique<unsigned char[]>(kReadingRecord);
  bool bEnded = false;
  int iEmptyInARow = 0;
  int iMore = 1;
  for (int iBlocks = 0; iMore == 1 && !bEnded; ++iBlocks) {
    if (iBlocks == kMaxBlocks) return iFail(szStep, "leitura da MFD sem fim");
    int iLength = 0;
    iMore = 0;
    const int bFirst = iBlocks == 0 ? 1 : 0;
    const int iResult =
        bWithDate ? m_pOwner->iReadMFDEx(szFrom, szTo, iType, bFirst, szAux, pBlock.get(),
                                         &iLength, &iMore, m_sLastDocDate.c_str())
                  : m_pOwner->iReadMFD(szFrom, szTo, iType, bFirst, szAux, pBlock.get(), &iLength,
                                       &iMore);
    if (iResult != 0) {
      // A block cut short leaves nothing in the status record: it then says so.
      iRefusedAsFailure(*m_pOwner, iResult);
      return iFail(szStep, "falha na leitura da MFD");
    }
    if (iLength < 0 || static_cast<size_t>(iLength) > nMaxBlock) {
      return iFail(szStep, "bloco da MFD maior que o buffer");
    }
    const auto nLength = static_cast<size_t>(iLength);
    if (nLength == 0) {
      if (bFirst == 0 && ++iEmptyInARow == kEmptyRepliesInARow) {
        return iFail(szStep, "respostas vazias seguidas da leitura da MFD");
      }
      continue;
    }
    iEmptyInARow = 0;
    if (sData.size() + nLength > kMaxReadingBytes) return iFail(szStep, "leitura da MFD grande demais");
    const char* pb = reinterpret_cast<const char*>(pBlock.get());
    const bool bErased = nLength >= 2 && pBlock[0] == 0xFF && pBlock[1] == 0xFF;
    if (bErased) sData.append(pb + 2, nLength - 2);
    else sData.append(pb, nLength);
    if (bEndPattern && nLength >= kEndPatternBytes &&
        std::memcmp(pb + nLength - kEndPatternBytes, kEndPattern, kEndPatternBytes) == 0) {
      bEnded = true;
    }
  }
  if (bEndPattern) {
    if (!bEnded) return iFail(szStep, "leitura da MFD sem o padrao de fim");
    sData.append(kTrailingZeros, '\0');
  }
  return 0;
}

int CMfdSpreadCache::iWriteWorkingFile(const char* szStep, const std::string& sData) {
  DropWorkingFile();
  CFileStream file;
  if (!bOpenUniqueSibling(file, HostPath(m_sCachePath), ".tmp", "wb", m_sHostWork) ||
      !file.Write(sData.data(), sData.size()) || !file.Sync() || !file.Close()) {
    DropWorkingFile();
    return iFail(szStep, "falha ao gravar o arquivo de trabalho");
  }
  return 0;
}

void CMfdSpreadCache::DropWorkingFile() {
  if (!m_sHostWork.empty()) Env()->DeleteFile(m_sHostWork);
  m_sHostWork.clear();
}

// ---- The first form ----

int CMfdSpreadCache::iFetchRange(const char* szStep, int32_t iStart, int32_t iEnd) {
  const std::string sStart = Number(iStart, 6);
  const std::string sEnd = Number(iEnd, 6);
  bool bWithDate = false;
  if (iStart != 0 && iKnowFirmwareBuild(*m_pOwner) != 0) {
    return iFail(szStep, "falha ao ler a versao do firmware");
  }
  if (iStart != 0 && m_pOwner->iFirmwareBuild >= kNewDumpFromBuild) {
    int iSupported = 0;
    if (m_pOwner->iHasNewDumpSupport(&iSupported) != 0) {
      iSupported = 0;
      if (m_pOwner->iHasNewDumpSupport(&iSupported) != 0) iSupported = 0;
    }
    bWithDate = iSupported != 0;
    if (bWithDate && m_sLastDocDate.empty()) {
      char szDate[kDateSize] = "", szTime[kTimeSize] = "";
      if (m_pOwner->iObterDataHoraUltimoDocumento(szDate, szTime) != 0) {
        return iFail(szStep, "falha ao ler a data do ultimo documento");
      }
      if (!bDigits(szDate)) return iFail(szStep, "data do ultimo documento ilegivel");
      m_sLastDocDate = szDate;
    }
  }
  std::string sWork;
  if (iRead(szStep, sStart.c_str(), sEnd.c_str(), 4, bWithDate, "notused", kFetchBuffer, false,
            sWork) != 0) {
    return 1;
  }
  stShortForm read;
  if (sWork.size() < 3 || sWork.compare(0, 3, "MFD") != 0 || !bShortForm(sWork, read)) {
    return iFail(szStep, "cabecalho da leitura da MFD invalido");
  }
  if (iWriteWorkingFile(szStep, sWork) != 0) return 1;
  DropWorkingFile();  // the reading is kept in memory from here on

  CFileStream cache;
  if (!cache.Open(m_sCachePath, iEnd == 0 ? "wb" : "r+b", 0600)) {
    return iFail(szStep, "falha ao abrir o cache");
  }
  std::string sHead;
  if (iEnd == 0) {
    // A new cache: the reading's header under "SFD", its last COO still zeros.
    sHead = "SFD" + sWork.substr(3, read.nHeader - 3);
    sHead.replace(read.nLastAt, read.nWidth, read.nWidth, '0');
    if (!bWriteAt(cache, 0, sHead) ||
        !bWriteAt(cache, static_cast<int64_t>(read.nHeader),
                  std::string_view(sWork).substr(read.nHeader))) {
      return iFail(szStep, "falha ao gravar o cache");
    }
  } else {
    sHead.resize(kLongHeader);
    sHead.resize(cache.Read(sHead.data(), sHead.size()));
  }
  stShortForm form;
  if (!bShortForm(sHead, form) || sHead.compare(0, 3, "SFD") != 0) {
    return iFail(szStep, "cabecalho do cache invalido");
  }
  if (iEnd != 0) {
    const int64_t llEnd = cache.Size();
    if (llEnd < static_cast<int64_t>(form.nHeader) ||
        !bWriteAt(cache, static_cast<int64_t>(form.nLastAt), std::string(form.nWidth, '0')) ||
        !bWriteAt(cache, llEnd, std::string_view(sWork).substr(read.nHeader))) {
      return iFail(szStep, "falha ao gravar o cache");
    }
  }
  const int iWidth = static_cast<int>(form.nWidth);
  if (iShortFormCoo(sHead, form.nFirstAt, form.nWidth) == 0 &&
      !bWriteAt(cache, static_cast<int64_t>(form.nFirstAt), Number(iStart, iWidth))) {
    return iFail(szStep, "falha ao gravar o cache");
  }
  if (!bWriteAt(cache, static_cast<int64_t>(form.nLastAt), Number(iEnd, iWidth)) ||
      !cache.Close()) {
    return iFail(szStep, "falha ao gravar o cache");
  }
  return 0;
}

int CMfdSpreadCache::iCatchUp(const char* szStep, bool bBeforeLeituraX) {
  if (!bActive()) return 0;
  // The automatic Z-reduction switch asks on every build: a printer of the later form keeps
  // that form's cache, which the first form's check would set aside and restart with an X
  // reading.
  if (iKnowFirmwareBuild(*m_pOwner) != 0) return iFail(szStep, "falha ao ler a versao do firmware");
  if (m_pOwner->iFirmwareBuild >= kLaterFormBuild) return iUpdateLaterForm(szStep);
  if (iBuildCachePath(szStep) != 0) return 1;
  stCounters counters;
  if (iReadCounters(szStep, counters) != 0) return 1;
  if (Env()->Exists(HostPath(m_sCachePath))) {
    std::string sCache;
    if (!bReadEnds(m_sCachePath, kLongHeader, 0, sCache)) {
      return iFail(szStep, "falha ao ler o cache");
    }
    stShortForm form;
    const bool bValid = sCache.compare(0, 3, "SFD") == 0 && bShortForm(sCache, form);
    const int32_t iLast = bValid ? iShortFormCoo(sCache, form.nLastAt, form.nWidth) : 0;
    if (!bValid) iFail(szStep, "cabecalho do cache invalido");
    if (iLast != 0 && counters.iCoo - iLast <= kMaxGap) {
      if (counters.iCoo <= iLast) return 0;
      return iFetchRange(szStep, iLast + 1, counters.iCoo);
    }
    if (iSetAside(szStep) != 0) return 1;
  }
  std::string sDate;
  char cState = 0;
  if (iReadDay(szStep, sDate, cState) != 0) return 1;
  if (cState == '1') return iFail(szStep, "jornada nao permite reiniciar o cache");
  if (!bBeforeLeituraX) {
    if (m_pOwner->iLeituraX() != 0) return iFail(szStep, "falha na leitura X que reinicia o cache");
    return 0;
  }
  if (iFetchRange(szStep, 0, 0) != 0) return 1;
  m_iExpectedCoo = counters.iCoo + 1;
  return 0;
}

int CMfdSpreadCache::iUpdateBeforeLeituraX() { return iCatchUp("antes da leitura X", true); }

int CMfdSpreadCache::iUpdateAfterCommand() { return iCatchUp("apos comando", false); }

int CMfdSpreadCache::iUpdateAfterDocument() {
  static constexpr char kStep[] = "apos documento";
  if (!bActive()) return 0;
  if (iBuildCachePath(kStep) != 0) return 1;
  stCounters counters;
  if (iReadCounters(kStep, counters) != 0) return 1;
  std::string sCache;
  if (!bReadEnds(m_sCachePath, kLongHeader, 0, sCache)) return iFail(kStep, "cache ausente");
  stShortForm form;
  if (sCache.compare(0, 3, "SFD") != 0 || !bShortForm(sCache, form)) {
    iFail(kStep, "cabecalho do cache invalido");
    iSetAside(kStep);
    return 1;
  }
  const int32_t iLast = iShortFormCoo(sCache, form.nLastAt, form.nWidth);
  char szLast[32] = "";
  if (m_pOwner->iObterInformacaoUltimoDocumento(szLast) != 0) {
    return iFail(kStep, "falha ao ler o ultimo documento");
  }
  const std::string_view type = Piece(szLast, 0, 2);
  if (iLast == 0 && (type != "03" || counters.iCoo != m_iExpectedCoo)) {
    return iFail(kStep, "cache sem documentos fora do reinicio");
  }
  if (iLast == counters.iCoo && type != "27") return iFail(kStep, "nenhum documento novo");
  int32_t iStart = counters.iCoo;
  if (iLast != 0) {
    if (counters.iCoo - iLast > kMaxGap) return iFail(kStep, "cache mais de 10 documentos atras");
    if (iLast < counters.iCoo) iStart = iLast + 1;
  }
  return iFetchRange(kStep, iStart, counters.iCoo);
}

// ---- The later form ----

int CMfdSpreadCache::iUpdateAfterDocumentB() { return iUpdateLaterForm("apos documento"); }

int CMfdSpreadCache::iAdjustSpreadBinary() { return iUpdateLaterForm("ajuste do binario"); }

int CMfdSpreadCache::iUpdateLaterForm(const char* szStep) {
  if (!bActive()) return 0;
  if (iBuildCachePath(szStep) != 0) return 1;
  stCounters counters;
  if (iReadCounters(szStep, counters) != 0) return 1;
  if (Env()->Exists(HostPath(m_sCachePath))) {
    std::string sCache;
    if (!bReadEnds(m_sCachePath, kPrinterHeader, kTail, sCache)) {
      return iFail(szStep, "falha ao ler o cache");
    }
    const int32_t iCached = bLaterForm(sCache) ? iDigitsValue(sCache.substr(kLastCooAt, 6)) : 0;
    // A last COO of 0 is an update cut short: set aside like a header that fails.
    if (iCached == 0) {
      iFail(szStep, "cabecalho do cache invalido");
      if (iSetAside(szStep) != 0) return 1;
    } else if (iDigitsValue(sCache.substr(kCrzAt, 4)) == counters.iCrz % kCrzModulus) {
      if (counters.iCoo == iCached) return 0;
      if (counters.iCoo < iCached) return iFail(szStep, "COO do cache adiante da impressora");
      if (counters.iCoo - iCached < kMaxGap) {
        return iExtendLaterForm(szStep, iCached + 1, counters.iCoo);
      }
    }
  }
  return iRestartLaterForm(szStep, counters);
}

int CMfdSpreadCache::iExtendLaterForm(const char* szStep, int32_t iFrom, int32_t iTo) {
  std::string sWork;
  if (iRead(szStep, Number(iFrom, 6).c_str(), Number(iTo, 6).c_str(), 2, false, "notused.txt",
            kReadingRecord, true, sWork) != 0) {
    return 1;
  }
  if (!bLaterForm(sWork)) return iFail(szStep, "cabecalho da leitura da MFD invalido");
  if (iWriteWorkingFile(szStep, sWork) != 0) return 1;
  DropWorkingFile();  // the reading is kept in memory from here on
  CFileStream cache;
  if (!cache.Open(m_sCachePath, "r+b", 0600)) return iFail(szStep, "falha ao abrir o cache");
  const int64_t llSize = cache.Size();
  if (llSize < static_cast<int64_t>(kPrinterHeader + kTail) ||
      !bWriteAt(cache, kLastCooAt, "000000") ||
      !bWriteAt(cache, llSize - static_cast<int64_t>(kTail),
                std::string_view(sWork).substr(kPrinterHeader)) ||
      !bWriteAt(cache, kLastCooAt, Number(iTo % kCooModulus, 6)) || !cache.Close()) {
    return iFail(szStep, "falha ao gravar o cache");
  }
  return 0;
}

int CMfdSpreadCache::iRestartLaterForm(const char* szStep, const stCounters& counters) {
  const std::string sCoo = Number(counters.iCoo, 6);
  std::string sWork;
  if (iRead(szStep, sCoo.c_str(), sCoo.c_str(), 2, false, "notused.txt", kReadingRecord, true,
            sWork) != 0) {
    return 1;
  }
  // A header of another form would never pass the next update's check.
  if (!bLaterForm(sWork)) return iFail(szStep, "cabecalho da leitura da MFD invalido");
  const std::string sCrz = Number(counters.iCrz % kCrzModulus, 4);
  sWork.replace(kCrzAt, 4, sCrz);
  sWork.replace(kSecondCrzAt, 4, sCrz);
  if (iWriteWorkingFile(szStep, sWork) != 0) return 1;
  // The working file becomes the cache in one step, whatever was there before.
  const std::string sHost = HostPath(m_sCachePath);
  const bool bRenamed = Env()->RenameFile(m_sHostWork, sHost);
  if (bRenamed) m_sHostWork.clear();
  DropWorkingFile();
  if (!bRenamed) return iFail(szStep, "falha ao substituir o cache");
  Env()->SyncFolder(FolderOf(sHost));
  return 0;
}

// ---- Day close, deletion and the trailer ----

int CMfdSpreadCache::iCloseDay() {
  static constexpr char kStep[] = "fechamento do dia";
  if (!bActive()) return 0;
  if (iBuildCachePath(kStep) != 0) return 1;
  std::string sDate;
  char cState = 0;
  if (iReadDay(kStep, sDate, cState) != 0) return 1;
  const std::string sHost = HostPath(m_sCachePath);
  if (!Env()->Exists(sHost)) return 0;
  char szGT[kGrandTotalSize] = "", szCounters[kCountersSize] = "", szClock[kDateTimeSize] = "";
  if (m_pOwner->iObterGT(szGT) != 0 || m_pOwner->iObterContadores(szCounters) != 0 ||
      m_pOwner->iObterHoraRelogio(szClock) != 0) {
    return iFail(kStep, "falha ao ler totais, contadores ou relogio");
  }
  char szTrailer[kTrailerBytes + 1];
  std::snprintf(szTrailer, sizeof szTrailer, "GT%18.18sCOUNTERS%84.84sDATETIME%14.14s", szGT,
                szCounters, szClock);
  if (std::strlen(szTrailer) != kTrailerBytes) return iFail(kStep, "totais da impressora curtos");
  // Renamed first, then closed: a cut in between leaves a day file without its trailer, never a
  // cache that a later update would extend past the day's end. A run refuses the first form's
  // ("SFD" and no trailer to read); the later form's is the printer's own range dump of the day
  // as the cache last held it, which a run reads as one, all its documents whole.
  const std::string sDay = DayName(sDate, ".bin");
  if (!Env()->RenameFile(sHost, HostPath(sDay))) return iFail(kStep, "falha ao renomear o cache");
  Env()->SyncFolder(FolderOf(sHost));
  CFileStream day;
  if (!day.Open(sDay, "r+b", 0600)) return iFail(kStep, "falha ao abrir o arquivo do dia");
  const std::string sClosing = std::string(2, '\0') + szTrailer;
  if (!bWriteAt(day, day.Size(), sClosing) || !day.Close()) {
    return iFail(kStep, "falha ao gravar o fechamento do dia");
  }
  return 0;
}

int CMfdSpreadCache::iDeleteCache() {
  static constexpr char kStep[] = "exclusao do cache";
  if (!bActive()) return 0;
  if (iBuildCachePath(kStep) != 0) return 1;
  const std::string sHost = HostPath(m_sCachePath);
  if (!Env()->Exists(sHost)) return 0;
  if (!Env()->DeleteFile(sHost)) return iFail(kStep, "falha ao excluir o cache");
  return 0;
}

int CMfdSpreadCache::iReadDayTrailer(const char* szFile, char* szGT, char* szCounters,
                                     char* szDateTime) {
  if (szFile == nullptr || szFile[0] == '\0') return 1;
  CFileStream file;
  if (!file.Open(szFile, "rb")) return 1;
  const int64_t llSize = file.Size();
  if (llSize < static_cast<int64_t>(kTrailerBytes) ||
      !file.Seek(llSize - static_cast<int64_t>(kTrailerBytes), SEEK_SET)) {
    return 1;
  }
  char acTrailer[kTrailerBytes];
  if (file.Read(acTrailer, sizeof acTrailer) != sizeof acTrailer) return 1;
  const std::string_view trailer(acTrailer, sizeof acTrailer);
  // "GT" 18 digits, "COUNTERS" 84, "DATETIME" 14: a file without them holds no day.
  if (trailer.substr(0, 2) != "GT" || trailer.substr(20, 8) != "COUNTERS" ||
      trailer.substr(112, 8) != "DATETIME") {
    return 1;
  }
  auto put = [](char* szOut, std::string_view text) {
    if (szOut == nullptr) return;
    std::memcpy(szOut, text.data(), text.size());
    szOut[text.size()] = '\0';
  };
  put(szGT, trailer.substr(2, 18));
  put(szCounters, trailer.substr(28, 84));
  put(szDateTime, trailer.substr(120, 14));
  return 0;
}

}  // namespace norvane
