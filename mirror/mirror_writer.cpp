/*
 * Collects the mirror's lines in a fixed buffer inside the object and moves them to a file that
 * gets its final name only at the end. AppendLine fills the buffer and calls FlushMirror once the
 * threshold is passed; iCreateMirrorFile must have succeeded by then, because a flush without an
 * open file stops the mirror. FlushMirror(true) closes the run by committing or abandoning the
 * file. A failed flush (m_bStopped) or a lost line (m_uDroppedLines) rules out the commit.
 */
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

// Centres a caller's text on iWidth columns into a bounded output.
void CopyCentred(const char* szText, int iWidth, char* szOut, size_t nOutSize,
                 const char* szFill) {
  if (szOut == nullptr || nOutSize == 0) return;
  char cFill = (szFill != nullptr && szFill[0] != '\0') ? szFill[0] : ' ';
  // The left fill is the same for 56 and 57 columns: 10 characters get 23 on the left, then 23 or
  // 24 on the right.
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
  // Stops at the maximum instead of wrapping to 0, which would let the last flush commit a mirror
  // with lost lines.
  m_uDroppedLines = uLost > UINT32_MAX - m_uDroppedLines ? UINT32_MAX : m_uDroppedLines + uLost;
  if (uLost > 0) m_bComplete = false;
  AllocMirrorBuffer();
}

int CMirrorWriter::iCreateMirrorFile(const char* szPath) {
  std::string_view sPath = ArgumentText(szPath, kMirrorPathSize);
  // The read stops at 1024 bytes, so a longer path shows up as size 1024 and is refused; 1023
  // leaves room for the terminator.
  if (sPath.empty() || sPath.size() >= kMirrorPathSize) {
    LibraryLogLine("Arquivo do espelho n\xE3o criado: caminho vazio ou longo demais");
    return 1;
  }
  // A file an earlier create of this writer left goes first: only one stands for the mirror.
  m_output.Abandon();
  m_status.Clear();
  if (!m_output.Open(sPath, kTempSuffix)) {
    // The literal is split because "de" are hex digits and would be read as part of the \xF4
    // escape.
    LibraryLogf("Arquivo do espelho %.*s n\xE3o p\xF4" "de ser criado", static_cast<int>(sPath.size()),
                sPath.data());
    return 1;
  }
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
  // An empty view may hold a null pointer, which memcpy must not get even for 0 bytes.
  if (!sLine.empty()) std::memcpy(szMirrorText + uMirrorLength, sLine.data(), sLine.size());
  uMirrorLength += static_cast<uint32_t>(sLine.size());
  szMirrorText[uMirrorLength++] = '\n';
  szMirrorText[uMirrorLength] = '\0';
  return true;
}

void CMirrorWriter::AppendLine(const char* szLine) {
  std::string_view sLine = ArgumentText(szLine, kMirrorLineSize - 1);
  m_bAnyLine = true;
  // At 19456 bytes or fewer a 57-character line needs 59 more and fits in 20480, so lines are
  // refused only once flushing has failed or the run is finished.
  if (!m_bStopped && !m_bFinished && uMirrorLength > kFlushThreshold) FlushMirror();
  if (m_bFinished || !bAppendToBuffer(sLine)) {
    if (m_uDroppedLines < UINT32_MAX) ++m_uDroppedLines;
    m_bComplete = false;
  }
}

bool CMirrorWriter::FlushMirror(bool bFinal) {
  // A second final flush returns false and leaves the committed or abandoned file alone.
  if (m_bFinished) return false;
  bool bWritten = false;
  if (m_bFileCreated && !m_bStopped && m_output.IsOpen()) {
    bool bOk = true;
    if (uMirrorLength > 0) {
      bOk = m_output.Write(std::string_view(szMirrorText, uMirrorLength));
    } else if (bFinal && !m_bAnyLine) {
      bOk = m_output.Write(kNoMovement);
    }
    bOk = bOk && m_output.Flush();
    if (bOk) {
      // The buffer is emptied only after both write and flush succeeded.
      AllocMirrorBuffer();
      bWritten = true;
    }
  }
  // m_bStopped also limits this message to the first failure.
  if (!bWritten && !m_bStopped) {
    // Part of the text may be in the file already: the file can no longer be whole.
    m_bStopped = true;
    LibraryLogf("Arquivo do espelho %s com falha de grava\xE7\xE3o; a execu\xE7\xE3o n\xE3o d\xE1 espelho",
                szMirrorPath[0] != '\0' ? szMirrorPath : "(n\xE3o criado)");
  }
  if (!bFinal) return bWritten;

  m_bFinished = true;
  if (m_uDroppedLines > 0) {
    LibraryLogf("Arquivo do espelho %s sem %u linhas que n\xE3o couberam na mem\xF3ria",
                szMirrorPath[0] != '\0' ? szMirrorPath : "(n\xE3o criado)", m_uDroppedLines);
  }
  bool bNamed = false;
  // A failure in an earlier flush counts too: m_bStopped keeps bWritten false, even when no line
  // was dropped.
  if (bWritten && m_uDroppedLines == 0) {
    bNamed = m_output.Commit();
  } else {
    // A mirror missing lines is never named: an earlier one stays as it was.
    m_output.Abandon();
  }
  if (!bNamed && m_bFileCreated) {
    LibraryLogf("Arquivo do espelho %s n\xE3o gerado; um arquivo anterior com esse nome fica como estava",
                szMirrorPath);
  }
  m_bComplete = bNamed;
  return bNamed;
}

// Both flags are needed: a new create resets m_bFinished but leaves m_bComplete from the run
// before.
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
  // A short buffer cuts the text: day 0 in 6 bytes gives "01/01".
  CopyText(MirrorDateText(iDay), szOut, nOutSize);
}

void CMirrorWriter::FormatTime(int32_t iSeconds, char* szOut, size_t nOutSize) {
  CopyText(MirrorTimeText(iSeconds), szOut, nOutSize);
}

}  // namespace norvane
