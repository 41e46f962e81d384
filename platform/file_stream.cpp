/*
 * Buffers file input and output over a raw file and converts line ends in text mode. Output
 * collects in one string and goes out through FlushWrite; input arrives through FillRead in
 * another. The two share a single raw position, so at most one buffer holds live bytes: writing
 * drops unread input after moving the position back, and reading flushes pending output first.
 * Write failures stick in a flag until the next Adopt, so an error from a buffered write can
 * surface later, at Flush, Sync or Close. The free functions at the end read whole files and
 * replace one through a temporary and a rename.
 */
#include "platform/file_stream.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/paths.h"
#include "platform/run_folder.h"

namespace norvane {

namespace {

// Both the flush threshold and the read step. It does not cap the write buffer: a single Write is
// appended whole before the size is checked.
constexpr size_t kBufferSize = 64 * 1024;

// Translates a stdio mode into open flags; false for a mode stdio would refuse.
bool ParseMode(const char* szMode, int& iFlags, bool& bText, bool& bAppend) {
  if (szMode == nullptr || szMode[0] == '\0') return false;
  bool bPlus = std::strchr(szMode, '+') != nullptr;
  bText = std::strchr(szMode, 'b') == nullptr;
  bAppend = false;
  switch (szMode[0]) {
    case 'r':
      iFlags = kOpenRead | (bPlus ? kOpenWrite : 0);
      break;
    case 'w':
      // "x" creates the file or fails: it never replaces a file nor follows a symbolic link.
      iFlags = kOpenWrite | kOpenCreate | (bPlus ? kOpenRead : 0) |
               (std::strchr(szMode, 'x') != nullptr ? kOpenExclusive : kOpenTruncate);
      break;
    case 'a':
      iFlags = kOpenWrite | kOpenCreate | kOpenAppend | (bPlus ? kOpenRead : 0);
      bAppend = true;
      break;
    default:
      return false;
  }
  return true;
}

}  // namespace

// The result of Close is lost here, so a caller that must know its last bytes were written calls
// Close itself.
CFileStream::~CFileStream() { Close(); }

bool CFileStream::Open(std::string_view sPath, const char* szMode, unsigned uPerms, int iOpenFlags) {
  return OpenHost(HostPath(sPath), szMode, uPerms, iOpenFlags);
}

bool CFileStream::OpenHost(const std::string& sHostPath, const char* szMode, unsigned uPerms, int iOpenFlags) {
  // Must come before ParseMode, which overwrites m_bAppend: the flush inside Close still needs the
  // old file's value to choose how it writes.
  Close();
  int iFlags = 0;
  if (!ParseMode(szMode, iFlags, m_bText, m_bAppend)) return false;
  // A run's working file is reached through the folder the run holds, never by its path.
  std::unique_ptr<CRawFile> pFile;
  if (!bOpenInRunFolder(sHostPath, iFlags, pFile)) pFile = Env()->OpenFile(sHostPath, iFlags | iOpenFlags, uPerms);
  return Adopt(std::move(pFile), szMode);
}

int OpenFlagsOf(const char* szMode) {
  int iFlags = 0;
  bool bText = false, bAppend = false;
  return ParseMode(szMode, iFlags, bText, bAppend) ? iFlags : 0;
}

bool CFileStream::Adopt(std::unique_ptr<CRawFile> pFile, const char* szMode) {
  Close();
  int iFlags = 0;
  if (!ParseMode(szMode, iFlags, m_bText, m_bAppend)) return false;
  m_pFile = std::move(pFile);
  m_bFailed = false;
  m_sWrite.clear();
  m_sRead.clear();
  m_nReadPos = 0;
  m_bReadEof = false;
  m_bReadFailed = false;
  m_llRawPos = 0;
  // Appending starts at the end, so Tell is right before the first write, and "a+" reads from
  // there until a Seek.
  if (m_pFile && m_bAppend) m_llRawPos = m_pFile->Size();
  return m_pFile != nullptr;
}

bool CFileStream::Write(const void* pData, size_t nSize) {
  if (!m_pFile) return false;
  if (m_nReadPos < m_sRead.size()) {
    // Switching from reading to writing: put the position where the reader stands.
    Seek(0, SEEK_CUR);
  }
  m_sRead.clear();
  m_nReadPos = 0;
  const char* p = static_cast<const char*>(pData);
  if (m_bText) {
    // Whole runs between line feeds at a time.
    const char* pEnd = p + nSize;
    // "a\nb" is stored as "a\r\nb". A CR already before the feed is kept, so "\r\n" becomes
    // "\r\r\n".
    while (p < pEnd) {
      const char* pFeed = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(pEnd - p)));
      if (pFeed == nullptr) {
        m_sWrite.append(p, static_cast<size_t>(pEnd - p));
        break;
      }
      m_sWrite.append(p, static_cast<size_t>(pFeed - p));
      m_sWrite.append("\r\n", 2);
      p = pFeed + 1;
    }
  } else {
    m_sWrite.append(p, nSize);
  }
  if (m_sWrite.size() >= kBufferSize) return FlushWrite();
  return !m_bFailed;
}

bool CFileStream::VPrintf(const char* szFormat, va_list args) {
  char szSmall[512];
  va_list copy;
  // The first vsnprintf uses up its list, and args must still be intact for the second pass.
  va_copy(copy, args);
  int n = std::vsnprintf(szSmall, sizeof szSmall, szFormat, copy);
  va_end(copy);
  if (n < 0) return false;
  // n leaves out the terminator, so 511 characters still fit the small buffer and 512 take the
  // larger one.
  if (static_cast<size_t>(n) < sizeof szSmall) return Write(szSmall, static_cast<size_t>(n));
  std::string sBig(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(sBig.data(), sBig.size(), szFormat, args);
  return Write(sBig.data(), static_cast<size_t>(n));
}

bool CFileStream::Printf(const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  bool bOk = VPrintf(szFormat, args);
  va_end(args);
  return bOk;
}

bool CFileStream::FlushWrite() {
  if (!m_pFile || m_sWrite.empty()) return !m_bFailed;
  // An appending file places the bytes itself; otherwise they go explicitly to m_llRawPos, where
  // the pending output begins.
  int64_t n = m_bAppend ? m_pFile->Write(m_sWrite.data(), m_sWrite.size())
                        : m_pFile->WriteAt(m_sWrite.data(), m_sWrite.size(),
                                           static_cast<uint64_t>(m_llRawPos));
  // A short write counts as a failure too. The buffer is cleared below either way, so the bytes
  // that were not written are not retried.
  if (n != static_cast<int64_t>(m_sWrite.size())) {
    m_bFailed = true;
  }
  if (m_bAppend) {
    m_llRawPos = m_pFile->Size();
  } else if (n > 0) {
    m_llRawPos += n;
  }
  m_sWrite.clear();
  return !m_bFailed;
}

// Keeps the unread tail and adds up to kBufferSize bytes behind it. The tail moves to index 0, so
// pointers and indexes into m_sRead taken before the call are no longer valid.
bool CFileStream::FillRead() {
  if (!m_pFile || m_bReadEof) return false;
  // Flushing moves m_llRawPos past the pending output, so the read starts after it.
  if (!m_sWrite.empty() && !FlushWrite()) return false;
  if (m_nReadPos > 0) {
    m_sRead.erase(0, m_nReadPos);
    m_nReadPos = 0;
  }
  size_t nOld = m_sRead.size();
  m_sRead.resize(nOld + kBufferSize);
  int64_t n = m_pFile->ReadAt(m_sRead.data() + nOld, kBufferSize,
                              static_cast<uint64_t>(m_llRawPos));
  if (n <= 0) {
    m_sRead.resize(nOld);
    // An error ends reading just as the end does; only m_bReadFailed tells them apart. Later calls
    // return at once until Seek clears m_bReadEof.
    m_bReadEof = true;
    if (n < 0) m_bReadFailed = true;
    return false;
  }
  m_sRead.resize(nOld + static_cast<size_t>(n));
  m_llRawPos += n;
  return true;
}

int CFileStream::GetChar() {
  if (!m_pFile) return -1;
  if (m_nReadPos >= m_sRead.size() && !FillRead()) return -1;
  unsigned char c = static_cast<unsigned char>(m_sRead[m_nReadPos]);
  if (m_bText && c == '\r') {
    // The CR may be the last byte buffered. FillRead then moves it to index 0 with any LF at index
    // 1, which is why the test below uses m_nReadPos afresh. With no more input the lone CR is
    // returned as it is.
    if (m_nReadPos + 1 >= m_sRead.size()) FillRead();
    if (m_nReadPos + 1 < m_sRead.size() && m_sRead[m_nReadPos + 1] == '\n') {
      m_nReadPos += 2;
      return '\n';
    }
  }
  ++m_nReadPos;
  return c;
}

bool CFileStream::AtEnd() {
  if (!m_pFile) return true;
  if (m_nReadPos < m_sRead.size()) return false;
  return !FillRead();
}

size_t CFileStream::Read(void* pData, size_t nSize) {
  unsigned char* p = static_cast<unsigned char*>(pData);
  size_t nDone = 0;
  if (!m_bText) {
    while (nDone < nSize) {
      if (m_nReadPos >= m_sRead.size() && !FillRead()) break;
      size_t nTake = std::min(nSize - nDone, m_sRead.size() - m_nReadPos);
      std::memcpy(p + nDone, m_sRead.data() + m_nReadPos, nTake);
      m_nReadPos += nTake;
      nDone += nTake;
    }
    return nDone;
  }
  // Asking for 4 bytes of "ab\r\ncd" copies "ab", gets "\n" from GetChar, then copies "c": 4 bytes
  // delivered, 5 raw bytes consumed.
  while (nDone < nSize) {
    if (m_nReadPos >= m_sRead.size() && !FillRead()) break;
    // The bytes before the next CR go as they are; the CR itself through GetChar.
    const char* pStart = m_sRead.data() + m_nReadPos;
    const size_t nAvailable = std::min(nSize - nDone, m_sRead.size() - m_nReadPos);
    const void* pCr = std::memchr(pStart, '\r', nAvailable);
    const size_t nPlain = pCr == nullptr ? nAvailable : static_cast<size_t>(static_cast<const char*>(pCr) - pStart);
    std::memcpy(p + nDone, pStart, nPlain);
    m_nReadPos += nPlain;
    nDone += nPlain;
    if (pCr == nullptr || nDone >= nSize) continue;
    int c = GetChar();
    if (c < 0) break;
    p[nDone++] = static_cast<unsigned char>(c);
  }
  return nDone;
}

char* CFileStream::Gets(char* szBuffer, int nSize) {
  if (szBuffer == nullptr || nSize <= 0) return nullptr;
  int n = 0;
  while (n < nSize - 1) {
    int c = GetChar();
    if (c < 0) break;
    szBuffer[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  szBuffer[n] = '\0';
  return n == 0 ? nullptr : szBuffer;
}

bool CFileStream::GetLine(std::string& sLine) {
  sLine.clear();
  int c = GetChar();
  if (c < 0) return false;
  // An empty line skips the loop and still returns true. A last line without a feed is returned as
  // well, and the next call gives false. In binary mode the CR of a CR LF stays at the end of
  // sLine.
  while (c >= 0 && c != '\n') {
    sLine += static_cast<char>(c);
    // The bytes up to the next CR or LF at once; those two through GetChar.
    if (m_nReadPos < m_sRead.size()) {
      const char* pStart = m_sRead.data() + m_nReadPos;
      const char* pEnd = m_sRead.data() + m_sRead.size();
      const char* pStop = pStart;
      while (pStop < pEnd && *pStop != '\n' && *pStop != '\r') ++pStop;
      sLine.append(pStart, static_cast<size_t>(pStop - pStart));
      m_nReadPos += static_cast<size_t>(pStop - pStart);
    }
    c = GetChar();
  }
  return true;
}

int64_t CFileStream::Tell() {
  if (!m_pFile) return -1;
  if (!m_sWrite.empty()) {
    // An append lands wherever the file ends at that moment, so the position is known only after
    // the flush.
    if (m_bAppend) FlushWrite();
    else return m_llRawPos + static_cast<int64_t>(m_sWrite.size());
  }
  // The raw position counts read-ahead: with 100 bytes fetched and 30 consumed, 100 - (100 - 30)
  // gives 30. Offsets are raw bytes, so in text mode a CR LF counts as two.
  return m_llRawPos - static_cast<int64_t>(m_sRead.size() - m_nReadPos);
}

bool CFileStream::Seek(int64_t llOffset, int iWhence) {
  if (!m_pFile) return false;
  // Taken before the flush and before the read buffer is cleared, since it is worked out from
  // both.
  int64_t llCurrent = Tell();
  // Pending output belongs at the old position and would otherwise be written at the new one. An
  // earlier write failure also makes Seek fail.
  if (!FlushWrite()) return false;
  int64_t llTarget = 0;
  switch (iWhence) {
    case SEEK_SET: llTarget = llOffset; break;
    case SEEK_CUR: llTarget = llCurrent + llOffset; break;
    case SEEK_END: llTarget = m_pFile->Size() + llOffset; break;
    default: return false;
  }
  if (llTarget < 0) return false;
  m_sRead.clear();
  m_nReadPos = 0;
  m_bReadEof = false;
  m_llRawPos = llTarget;
  return true;
}

int64_t CFileStream::Size() {
  if (!m_pFile) return -1;
  FlushWrite();
  return m_pFile->Size();
}

bool CFileStream::Flush() { return FlushWrite(); }

bool CFileStream::Sync() {
  if (!FlushWrite()) return false;
  if (!m_pFile->Sync()) m_bFailed = true;
  return !m_bFailed;
}

bool CFileStream::Close() {
  if (!m_pFile) return true;
  // Its result need not be tested: a failure stays in m_bFailed, which outlives the close, so
  // Failed still answers afterwards.
  FlushWrite();
  if (!m_pFile->Close()) m_bFailed = true;
  m_pFile.reset();
  m_sRead.clear();
  m_nReadPos = 0;
  return !m_bFailed;
}

// "a/b" gives "a", "/x" gives "/" and "x" gives ".".
std::string FolderOf(const std::string& sHostPath) {
  size_t nSlash = sHostPath.find_last_of('/');
  if (nSlash == std::string::npos) return ".";
  if (nSlash == 0) return "/";
  return sHostPath.substr(0, nSlash);
}

bool ReplaceFileAtomically(const std::string& sHostPath, std::string_view sData, unsigned uPerms) {
  CEnv* pEnv = Env();
  CFileStream file;
  std::string sTemp;
  stFileIdentity identity;
  if (!bOpenUniqueSibling(file, sHostPath, ".tmp", "wb", sTemp)) return false;
  const uint64_t qwInode = pEnv->GetIdentity(sTemp, identity) ? identity.qwInode : 0;
  bool bOk = file.Write(sData.data(), sData.size());
  // Sync stands first so that it runs even after a failed Write. The data must be durable before
  // the rename, or a crash could leave the final name on an incomplete file.
  bOk = file.Sync() && bOk;
  // An earlier file of this user keeps its mode, never wider than uPerms: a file the user made
  // private stays so.
  stNameInfo earlier;
  // With uPerms 0644, an earlier file of mode 0600 gives 0600; bits are only taken away.
  if (pEnv->LookAtName(sHostPath, earlier) && earlier.bRegular && earlier.bOwn) uPerms &= earlier.uMode;
  // 0600 while written; its mode only once whole, on the file held, then its name.
  if (bOk) bOk = file.SetMode(uPerms) || pEnv->SetPermissions(sTemp, uPerms);
  if (bOk) bOk = bNamesHeldFile(sTemp, file, qwInode) && pEnv->RenameFile(sTemp, sHostPath);
  std::string sWhy;
  // Kept apart from bOk: once the rename is done the temporary name is gone, so a failed check
  // here makes the result false but leaves nothing to remove.
  const bool bNamed = bOk && bRenamedFileIsHeld(sHostPath, file, qwInode, sWhy);
  if (!bOk) RemoveHeldWorkingFile(file, sTemp, qwInode);
  bOk = file.Close() && bNamed;
  if (!bOk) return false;
  // The rename is a change to the folder, which needs its own sync to survive a crash.
  pEnv->SyncFolder(FolderOf(sHostPath));
  return true;
}

bool ReadWholeFile(const std::string& sHostPath, std::string& sData, size_t nLimit) {
  sData.clear();
  auto pFile = Env()->OpenFile(sHostPath, kOpenRead);
  return pFile && ReadWholeFile(*pFile, sData, nLimit);
}

bool ReadWholeFile(CRawFile& file, std::string& sData, size_t nLimit) {
  sData.clear();
  char buffer[kBufferSize];
  uint64_t qwOffset = 0;
  while (sData.size() < nLimit) {
    // With nLimit 100000 the first request is 65536 bytes and the second at most 34464. A longer
    // file is cut at the limit and still returns true.
    size_t nWant = std::min(sizeof buffer, nLimit - sData.size());
    int64_t n = file.ReadAt(buffer, nWant, qwOffset);
    // sData keeps what was read before the error, so callers must check the result before using
    // it.
    if (n < 0) return false;
    if (n == 0) break;
    sData.append(buffer, static_cast<size_t>(n));
    qwOffset += static_cast<uint64_t>(n);
  }
  return true;
}

}  // namespace norvane
