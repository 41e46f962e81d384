// Stream files with the library's stdio modes: "r", "w", "a", with "+", and "b" (binary) or
// "t"/nothing (text); "x" with "w" creates a new file only (fails when the name exists). In text mode "\n" is written as CR LF and CR LF reads back as "\n".
#pragma once

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/env.h"

namespace norvane {

class CFileStream {
 public:
  CFileStream() = default;
  ~CFileStream();
  CFileStream(const CFileStream&) = delete;
  CFileStream& operator=(const CFileStream&) = delete;

  // sPath a printer-style path (translated through the root); uPerms for a file it creates;
  // iOpenFlags more CEnv::OpenFile flags (kOpenOwnFile).
  bool Open(std::string_view sPath, const char* szMode, unsigned uPerms = 0644, int iOpenFlags = 0);
  bool OpenHost(const std::string& sHostPath, const char* szMode, unsigned uPerms = 0644, int iOpenFlags = 0);
  // Takes a file already open (through a held folder, say), read and written as szMode says;
  // false, and nothing held, when pFile is null or the mode is not one of stdio's.
  bool Adopt(std::unique_ptr<CRawFile> pFile, const char* szMode);
  bool IsOpen() const { return m_pFile != nullptr; }
  // CRawFile::TryLock on the open file: the lock lasts until it is closed.
  bool TryLock(const std::string& sHostPath) { return m_pFile && m_pFile->TryLock(sHostPath); }
  // CRawFile::Describe, CRawFile::SetMode and CRawFile::SetGroup on the open file.
  bool Describe(stNameInfo& info) { return m_pFile && m_pFile->Describe(info); }
  bool SetMode(unsigned uMode) { return m_pFile && m_pFile->SetMode(uMode); }
  bool SetGroup(uint32_t dwGroup) { return m_pFile && m_pFile->SetGroup(dwGroup); }
  bool IsText() const { return m_bText; }
  // The open file itself, what is buffered written to it first: a run signs its held temporary
  // through it. Null when nothing is open or the buffered bytes could not be written.
  CRawFile* Raw() { return m_pFile && FlushWrite() ? m_pFile.get() : nullptr; }

  // Writes all bytes or reports failure; text mode expands "\n".
  bool Write(const void* pData, size_t nSize);
  bool Puts(std::string_view sText) { return Write(sText.data(), sText.size()); }
  bool Printf(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
  bool VPrintf(const char* szFormat, va_list args);

  // Reads up to nSize bytes (after text translation); 0 at the end or on error.
  size_t Read(void* pData, size_t nSize);
  // fgets: at most nSize-1 bytes up to and including "\n", always terminated; null at the end.
  char* Gets(char* szBuffer, int nSize);
  // Reads a line without its "\n"; false at the end.
  bool GetLine(std::string& sLine);
  int GetChar();  // -1 at the end
  bool AtEnd();

  bool Seek(int64_t llOffset, int iWhence);
  int64_t Tell();
  int64_t Size();
  bool Flush();
  bool Sync();  // flush and make the bytes durable
  // Closes; false when any write since the open failed.
  bool Close();
  bool Failed() const { return m_bFailed; }
  // True once a read failed (as opposed to reaching the end).
  bool ReadFailed() const { return m_bReadFailed; }

 private:
  bool FlushWrite();
  bool FillRead();

  std::unique_ptr<CRawFile> m_pFile;
  bool m_bText = false;
  bool m_bAppend = false;
  bool m_bFailed = false;
  std::string m_sWrite;  // pending output
  std::string m_sRead;   // raw input not yet consumed
  size_t m_nReadPos = 0;
  bool m_bReadEof = false;
  bool m_bReadFailed = false;
  int64_t m_llRawPos = 0;  // raw position of the next unbuffered byte
};

// The CEnv::OpenFile flags of a stdio mode ("w+x", "a", "rt"); 0 for a mode stdio would refuse.
int OpenFlagsOf(const char* szMode);

// Writes a whole file of the library's own under a temporary name beside it (0600 until it is
// whole), syncs, renames it into place, checks that the name then leads to the file written
// (bRenamedFileIsHeld) and syncs the folder. The new file takes uPerms, or, over an earlier
// regular file of this user, the bits both have. False (and the old file untouched, unless the
// temporary was swapped at its rename) on any failure.
bool ReplaceFileAtomically(const std::string& sHostPath, std::string_view sData,
                           unsigned uPerms = 0600);
// Reads a whole file (binary); false when it cannot be opened.
bool ReadWholeFile(const std::string& sHostPath, std::string& sData, size_t nLimit = SIZE_MAX);
// The same from a file already open, from its start.
bool ReadWholeFile(CRawFile& file, std::string& sData, size_t nLimit = SIZE_MAX);

// The folder part of a host path, without the trailing "/" ("." when none).
std::string FolderOf(const std::string& sHostPath);

}  // namespace norvane
