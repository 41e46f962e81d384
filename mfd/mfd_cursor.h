// The reading window over a detail-tape dump. The parsers read templates and fields through it;
// it keeps the printer's window bases and reload points (so report offsets match what the
// printer's tools show) while no read ever leaves the buffer: a field that runs past the
// window's end is read from the file at its offset, and bytes past the end of the file read as
// zeros, as the last window gives them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace norvane {

class CRawFile;

class CMfdCursor {
 public:
  static constexpr int kWindowSize = 30720;
  // A template read with the cursor above this point loads the next window first, so a handler
  // always has at least kWindowSize - kReloadAbove - 2 contiguous bytes after a template.
  static constexpr int kReloadAbove = 27648;

  // The file is not owned and must outlive the cursor.
  explicit CMfdCursor(CRawFile& file);
  ~CMfdCursor();
  CMfdCursor(const CMfdCursor&) = delete;
  CMfdCursor& operator=(const CMfdCursor&) = delete;

  // Starts a new pass: the next template read loads the window at file offset 0.
  void Restart();

  // The next 2-byte template at the cursor, 0 at the end of the data. Reloads the window as
  // described above; advances by 2 even over a 0, but never at or past the last window's end.
  int iNextTemplate();
  // File offset of the two bytes the last iNextTemplate read; -1 when it read none (the cursor
  // stood past the last window's end).
  int64_t LastTemplateOffset() const { return m_llLastTemplate; }

  // The unsigned little-endian value of iCount bytes (1 to 4, or up to 8) at window position
  // iPos; the cursor does not move. Both return 1, as their callers expect.
  int iGetLeInt(int64_t llPos, int iCount, uint32_t& dwValue);
  int GetLeInt64(int64_t llPos, int iCount, uint64_t& qwValue);

  // Reads at the cursor and moves past what was read.
  uint32_t dwReadLe(int iCount);
  uint64_t qwReadLe64(int iCount);
  uint8_t bReadByte() { return static_cast<uint8_t>(dwReadLe(1)); }
  // A NUL-terminated text at the cursor: copies at most nDestSize - 1 bytes, always
  // terminates (nDestSize > 0), and moves the cursor past the whole stored text and its NUL.
  // The text ends at its NUL or at the end of the data. Returns the stored text's length.
  size_t nReadText(char* pDest, size_t nDestSize);

  // Copies nSize bytes from window position llPos (any position: inside the buffer, past the
  // window's end, or before the window's start) into pDest; bytes outside the file are zeros.
  void CopyOut(int64_t llPos, void* pDest, size_t nSize);
  uint8_t bByteAt(int64_t llPos);

  // The cursor is a position in the current window; it may run past the window's end, where
  // reads come from the file. It never goes below 0.
  int64_t Cursor() const { return m_llCursor; }
  void SetCursor(int64_t llCursor) { m_llCursor = llCursor < 0 ? 0 : llCursor; }
  // A skip forward passes over bytes the record holds: past the data's end they are marked. A
  // skip back over the template just read puts it back for the next record: it was only looked
  // at, and its bytes cut nothing.
  void Skip(int64_t llCount) {
    if (llCount > 0) NoteRead(m_llCursor, static_cast<size_t>(llCount));
    if (llCount == -2 && m_llCursor == m_llAfterTemplate) m_bReadPastDataEnd = m_bPastBeforeTemplate;
    SetCursor(m_llCursor + llCount);
  }
  int64_t WindowBase() const { return m_llBase; }
  // File offset of window position llPos.
  int64_t FileOffset(int64_t llPos) const { return m_llBase + llPos; }
  // The whole window, zero-filled past a short last read.
  const uint8_t* Window() const { return m_pWindow.get(); }
  bool bLastWindow() const { return m_bLastWindow; }
  // Windows loaded since construction (for tests of the reload points).
  int iLoads() const { return m_iLoads; }
  // A read of the file failed (as opposed to ending): what followed read as zeros.
  bool bReadFailed() const { return m_bReadFailed; }

  // Where the dump's data end (a file offset; a signed dump's EAD line lies behind it). A read
  // that takes any byte at or past it, a text whose terminator stands there included, is marked:
  // a record that needed such a byte was cut by the end of the dump.
  void SetDataEnd(int64_t llDataEnd) { m_llDataEnd = llDataEnd; }
  bool bReadPastDataEnd() const { return m_bReadPastDataEnd; }
  void ClearReadPastDataEnd() { m_bReadPastDataEnd = false; }
  // For a reader that copies more than it may use (a block decoded in place): CopyAhead copies
  // without marking, NoteUsed then marks the nSize bytes from window position llPos it used.
  void CopyAhead(int64_t llPos, void* pDest, size_t nSize) { CopyBytes(llPos, pDest, nSize); }
  // CopyAhead with the bytes at or past the end of the data read as zeros, as past the end of
  // the file: a block decoded in place ends with the data, whatever follows them.
  void CopyAheadInData(int64_t llPos, void* pDest, size_t nSize);
  void NoteUsed(int64_t llPos, size_t nSize) { NoteRead(llPos, nSize); }

 private:
  void LoadWindow();
  // Reads from the file at an absolute offset, zero-filling what cannot be read.
  void ReadFile(int64_t llOffset, uint8_t* pDest, size_t nSize);
  // CopyOut without marking: the text scan reads ahead of the terminator it looks for.
  void CopyBytes(int64_t llPos, void* pDest, size_t nSize);
  // Marks a read of nSize bytes from window position llPos that reaches the data's end.
  void NoteRead(int64_t llPos, size_t nSize);

  CRawFile& m_file;
  std::unique_ptr<uint8_t[]> m_pWindow;
  int64_t m_llBase = 0;
  int64_t m_llCursor = 0;
  bool m_bFirstWindow = true;
  bool m_bLastWindow = false;
  bool m_bReadFailed = false;
  int m_iLoads = 0;
  int64_t m_llLastTemplate = -1;
  int64_t m_llDataEnd = INT64_MAX;
  bool m_bReadPastDataEnd = false;
  // Where the last template read left the cursor, and the mark before that read.
  int64_t m_llAfterTemplate = -1;
  bool m_bPastBeforeTemplate = false;
};

}  // namespace norvane
