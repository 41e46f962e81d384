// The merge of the saved fiscal-memory reading texts ("LMF" folder) into a text mirror given by
// the caller: each reading title is replaced by the text of the reading whose COO was last seen,
// the signature line and what follows it are dropped, and the result, written beside the given
// file as an output is, replaces it in one rename. No command is sent.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "operations/operation_support.h"
#include "platform/caller_file.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "writers/writer_output.h"

namespace norvane {

namespace {

// A 56-column mirror line and its line end.
constexpr int kLineRead = 57;
constexpr size_t kCooLabelAt = 46;
constexpr std::string_view kCooLabel = "COO:";
constexpr size_t kCooAt = 50;
constexpr size_t kCooWidth = 6;
// The title around its accented letter (column 28), whose code depends on the code page.
constexpr std::string_view kTitleBefore = "                 LEITURA MEM";
constexpr std::string_view kTitleAfter = "RIA FISCAL                 ";
constexpr size_t kTitleAfterAt = 29;
constexpr std::string_view kSeparator = "--------------------------------------------------------";
constexpr int kSeparatorsToEnd = 3;

bool bIsCooLine(std::string_view line) {
  return line.substr(std::min(kCooLabelAt, line.size())).starts_with(kCooLabel);
}

bool bIsTitle(std::string_view line) {
  return line.starts_with(kTitleBefore) && line.size() >= kTitleAfterAt &&
         line.substr(kTitleAfterAt).starts_with(kTitleAfter);
}

enum class eCopy : uint8_t { kCopied, kNotFound, kReadFailed };

// Copies the reading text from its title up to, not including, its third separator line
// (separators before the title count too).
eCopy CopyReadingText(CNorvaneApp& app, const std::string& sName, CWriterOutput& work) {
  CFileStream reading;
  if (!reading.Open(sName, "r")) return eCopy::kNotFound;
  int iSeparators = 0;
  bool bCopying = false;
  char szLine[kLineRead + 1];
  for (;;) {
    app.LogText("Arq.LMF.procurado.encontrado.com.sucesso");
    if (reading.Gets(szLine, sizeof szLine) == nullptr) break;
    std::string_view line(szLine);
    if (bIsTitle(line)) {
      bCopying = true;
    } else if (line.starts_with(kSeparator)) {
      ++iSeparators;
    }
    if (!bCopying) continue;
    if (iSeparators == kSeparatorsToEnd) break;
    work.Write(line);
  }
  return reading.ReadFailed() ? eCopy::kReadFailed : eCopy::kCopied;
}

int iNotMerged(const char* szMirrorFile, const std::string& sWhy) {
  LibraryLogf("Espelho %s n\xE3o mesclado: %s", szMirrorFile, sWhy.c_str());
  return 1;
}

}  // namespace

int CNorvaneApp::iDisplayAntiga3(const char* szMirrorFile) {
  LogText("Arq.espelho.informado");
  LogText(szMirrorFile);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szMirrorFile)) return 1;
  if (iBuildPrinterPath() != 0) return iNotMerged(szMirrorFile, "pasta da impressora n\xE3o criada");
  const std::string sLmfFolder = std::string(szPrinterFolder) + "/LMF/";

  // Only the file the walk of its name found is read, through its descriptor.
  CFileStream mirror;
  errno = 0;
  eCallerFileFault eFault = eCallerFileFault::kNotOpened;
  std::unique_ptr<CRawFile> pMirror = OpenCallerFile(HostPath(szMirrorFile), kOpenRead, eFault);
  if (!pMirror || !mirror.Adopt(std::move(pMirror), "r")) {
    const int iError = errno;
    return iNotMerged(szMirrorFile, eFault == eCallerFileFault::kNotOpened && iError != 0
                                        ? std::string("arquivo n\xE3o aberto: ") + std::strerror(iError)
                                        : CallerFileFaultText(eFault));
  }
  // The work file stands beside the given file, on its file system, so that the rename that
  // replaces it is never one across file systems.
  CWriterStatus status;
  CWriterOutput work(status);
  if (!work.Open(szMirrorFile)) return iNotMerged(szMirrorFile, status.FirstFailure());
  LogText("Arq.LMF.temporario");
  LogText(work.TempHostPath().c_str());

  std::string sCoo;
  char szLine[kLineRead + 1];
  while (mirror.Gets(szLine, sizeof szLine) != nullptr) {
    std::string_view line(szLine);
    if (bIsCooLine(line)) sCoo = std::string(line.substr(kCooAt, kCooWidth));
    if (!bIsTitle(line)) {
      LogText("Arq.LMF.procurado.nao.encontrado");
    } else if (!bIsSixDigitCounter(sCoo)) {
      // A COO from a file never becomes part of a path.
      LogText("Arq.LMF.COO.invalido");
      LogText(sCoo.c_str());
    } else {
      const std::string sName = sLmfFolder + sCoo + ".txt";
      LogText("Arq.LMF.procurado");
      LogText(sName.c_str());
      eCopy eResult = CopyReadingText(*this, sName, work);
      if (eResult == eCopy::kReadFailed) return iNotMerged(szMirrorFile, "falha de leitura em " + sName);
      if (eResult == eCopy::kCopied) line = {};  // the title is replaced by the reading
    }
    if (line.starts_with("EAD")) break;
    work.Write(line);
  }
  if (mirror.ReadFailed()) return iNotMerged(szMirrorFile, "falha de leitura do arquivo");
  mirror.Close();
  if (!work.Commit()) return iNotMerged(szMirrorFile, status.FirstFailure());
  return 0;
}

}  // namespace norvane
