#include "mirror/mirror_writer.h"

#include <algorithm>
#include <cstring>

#include "frame/library_log.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/run_folder.h"

namespace norvane {

namespace {

// What a run that rendered nothing leaves in the file, without a line end.
constexpr std::string_view kNoMovement =
    "-----N\xE3o existe movimento para o per\xEDodo solicitado.-----";

// The data-loss banner: its first column spells ATENÇÃO between rows of "#".
constexpr int kBannerHashRows = 3;
constexpr char kBannerLetters[] = {'A', 'T', 'E', 'N', '\xC7', '\xC3', 'O'};
constexpr std::string_view kBannerMiddle =
    "-------------PERDA DE DADOS NO DOCUMENTO---------------";
constexpr size_t kBannerWidth = 57;

// Centres a caller's text on iWidth columns into a bounded output.
void CopyCentred(const char* szText, int iWidth, char* szOut, size_t nOutSize,
                 const char* szFill) {
  if (szOut == nullptr || nOutSize == 0) return;
  char cFill = (szFill != nullptr && szFill[0] != '\0') ? szFill[0] : ' ';
  std::string sCentred = CenteredText(ArgumentText(szText, nOutSize), iWidth, cFill);
  size_t nCopy = std::min(sCentred.size(), nOutSize - 1);
  std::memcpy(szOut, sCentred.data(), nCopy);
  szOut[nCopy] = '\0';
}

void CopyText(const std::string& sText, char* szOut, size_t nOutSize) {
  if (szOut == nullptr || nOutSize == 0) return;
  size_t nCopy = std::min(sText.size(), nOutSize - 1);
  std::memcpy(szOut, sText.data(), nCopy);
  szOut[nCopy] = '\0';
}

}  // namespace

CMirrorWriter::CMirrorWriter() {
  std::memset(szMirrorPath, 0, sizeof szMirrorPath);
  std::memset(szMirrorLine, 0, sizeof szMirrorLine);
  AllocMirrorBuffer();
}

CMirrorWriter::~CMirrorWriter() { FreeMirrorBuffer(); }

void CMirrorWriter::AllocMirrorBuffer() {
  std::memset(szMirrorText, 0, sizeof szMirrorText);
  uMirrorLength = 0;
}

void CMirrorWriter::FreeMirrorBuffer() {
  // Lines still buffered never reach the file.
  uint32_t uLost =
      static_cast<uint32_t>(std::count(szMirrorText, szMirrorText + uMirrorLength, '\n'));
  m_uDroppedLines = uLost > UINT32_MAX - m_uDroppedLines ? UINT32_MAX : m_uDroppedLines + uLost;
  if (uLost > 0) m_bComplete = false;
  AllocMirrorBuffer();
}

std::string CMirrorWriter::MirrorTempHostPath() const { return m_sHostTemp; }

int CMirrorWriter::iCreateMirrorFile(const char* szPath) {
  std::string_view sPath = ArgumentText(szPath, kMirrorPathSize);
  if (sPath.empty() || sPath.size() >= kMirrorPathSize) {
    LibraryLogLine("Mirror file not created: its path is empty or too long");
    return 1;
  }
  std::string sHost = HostPath(sPath);
  // A file an earlier create of this writer left goes first: only one stands for the mirror.
  if (!m_sHostTemp.empty()) Env()->DeleteFile(m_sHostTemp);
  m_sHostTemp.clear();
  CFileStream file;
  bool bCreated = bOpenUniqueSibling(file, sHost, kTempSuffix, "wt", kMirrorPerms, m_sHostTemp);
  bCreated = file.Close() && bCreated;
  if (!bCreated) {
    LibraryLogf("Mirror file %.*s could not be created", static_cast<int>(sPath.size()),
                sPath.data());
    return 1;
  }
  // A mirror left by an earlier run must not pass for this run's.
  CEnv* pEnv = Env();
  if (pEnv->Exists(sHost) && !pEnv->IsFolder(sHost)) pEnv->DeleteFile(sHost);
  std::memcpy(szMirrorPath, sPath.data(), sPath.size());
  szMirrorPath[sPath.size()] = '\0';
  m_bFileCreated = true;
  m_bStopped = false;
  m_bFinished = false;
  return 0;
}

bool CMirrorWriter::bAppendToBuffer(std::string_view sLine) {
  // Room for the line, its line feed and the terminator of the whole text.
  if (uMirrorLength + sLine.size() + 2 > kMirrorTextSize) return false;
  if (!sLine.empty()) std::memcpy(szMirrorText + uMirrorLength, sLine.data(), sLine.size());
  uMirrorLength += static_cast<uint32_t>(sLine.size());
  szMirrorText[uMirrorLength++] = '\n';
  szMirrorText[uMirrorLength] = '\0';
  return true;
}

void CMirrorWriter::AppendLine(const char* szLine) {
  std::string_view sLine = ArgumentText(szLine, kMirrorLineSize - 1);
  m_bAnyLine = true;
  if (!m_bStopped && !m_bFinished && uMirrorLength > kFlushThreshold) FlushMirror();
  if (m_bFinished || !bAppendToBuffer(sLine)) {
    if (m_uDroppedLines < UINT32_MAX) ++m_uDroppedLines;
    m_bComplete = false;
  }
}

void CMirrorWriter::AddLossBanner() {
  // Formed apart from the line buffer: a flush can come in the middle of appending that line.
  std::string sHashes(kBannerWidth, '#');
  for (int i = 0; i < kBannerHashRows; ++i) bAppendToBuffer(sHashes);
  for (char cLetter : kBannerLetters) {
    std::string sRow(1, cLetter);
    sRow.append(kBannerMiddle);
    sRow.push_back(cLetter);
    bAppendToBuffer(sRow);
  }
  for (int i = 0; i < kBannerHashRows; ++i) bAppendToBuffer(sHashes);
  m_bBannerBuffered = true;
}

bool CMirrorWriter::bOpenForAppend(CFileStream& file) {
  CEnv* pEnv = Env();
  std::string sTemp = MirrorTempHostPath();
  const int64_t llStart = pEnv->MonotonicMs();
  // Bounded by the clock and, should a clock stand still, by the number of tries.
  const int64_t llMaxTries = kOpenRetryMs / kOpenRetrySleepMs + 1;
  for (int64_t llTry = 0;; ++llTry) {
    if (file.OpenHost(sTemp, "at")) return true;
    int64_t llWaited = pEnv->MonotonicMs() - llStart;
    if (llWaited >= kOpenRetryMs || llWaited < 0 || llTry >= llMaxTries) return false;
    pEnv->SleepMs(static_cast<uint32_t>(
        std::min<int64_t>(kOpenRetrySleepMs, kOpenRetryMs - llWaited)));
  }
}

bool CMirrorWriter::FlushMirror(bool bFinal) {
  if (m_bFinished) return false;
  bool bWritten = false;
  CFileStream file;
  if (m_bFileCreated && bOpenForAppend(file)) {
    bool bOk = true;
    if (uMirrorLength > 0) {
      bOk = file.Write(szMirrorText, uMirrorLength);
    } else if (bFinal && !m_bAnyLine) {
      bOk = file.Puts(kNoMovement);
    }
    if (bFinal) bOk = file.Sync() && bOk;
    bOk = file.Close() && bOk;
    if (bOk) {
      AllocMirrorBuffer();
      m_bBannerBuffered = false;
      m_bStopped = false;
      bWritten = true;
    } else {
      m_bWriteFailed = true;  // part of the text may be in the file already
    }
  }
  if (!bWritten && !bFinal) {
    m_bStopped = true;
    if (!m_bBannerBuffered) {
      AddLossBanner();
      LibraryLogf("Mirror file %s could not be written; its lines are kept in memory",
                  szMirrorPath[0] != '\0' ? szMirrorPath : "(not created)");
    }
  }
  if (!bFinal) return bWritten;

  m_bFinished = true;
  bool bNamed = false;
  if (bWritten) {
    std::string sHost = HostPath(szMirrorPath);
    bNamed = Env()->RenameFile(m_sHostTemp, sHost);
    if (bNamed) {
      m_sHostTemp.clear();
      Env()->SyncFolder(FolderOf(sHost));
    }
  }
  if (!bNamed && m_bFileCreated) {
    LibraryLogf("Mirror file %s left under its temporary name: its last flush failed",
                szMirrorPath);
  }
  if (m_uDroppedLines > 0) {
    LibraryLogf("Mirror file %s is missing %u lines that did not fit in memory",
                szMirrorPath[0] != '\0' ? szMirrorPath : "(not created)", m_uDroppedLines);
  }
  m_bComplete = bNamed && m_uDroppedLines == 0 && !m_bWriteFailed;
  return bNamed;
}

bool CMirrorWriter::bMirrorComplete() const { return m_bFinished && m_bComplete; }

void CMirrorWriter::CenterText(const char* szText, char* szOut, size_t nOutSize,
                               const char* szFill) {
  CopyCentred(szText, kMirrorLayoutA.iWidth, szOut, nOutSize, szFill);
}

void CMirrorWriter::CenterTextC(const char* szText, char* szOut, size_t nOutSize,
                                const char* szFill) {
  CopyCentred(szText, kMirrorLayoutC.iWidth, szOut, nOutSize, szFill);
}

void CMirrorWriter::FormatDate(int32_t iDay, char* szOut, size_t nOutSize) {
  CopyText(MirrorDateText(iDay), szOut, nOutSize);
}

void CMirrorWriter::FormatTime(int32_t iSeconds, char* szOut, size_t nOutSize) {
  CopyText(MirrorTimeText(iSeconds), szOut, nOutSize);
}

}  // namespace norvane
