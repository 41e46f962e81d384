/*
 * Reads little-endian numbers and NUL-terminated texts from a file through a buffered window that
 * slides forward. The window moves only in iNextTemplate, so positions relative to it hold from
 * one template to the next and not beyond. Reads outside the window go to the file, and bytes that
 * do not exist come back as zeros instead of an error. A failed read and a read past the data end
 * are recorded in flags, which Restart leaves as they are.
 */
#include "mfd/mfd_cursor.h"

#include <algorithm>
#include <cstring>

#include "platform/env.h"

namespace norvane {

namespace {

// Texts are scanned for their NUL in pieces of this size once they leave the buffer.
constexpr size_t kTextScanPiece = 512;

}  // namespace

CMfdCursor::CMfdCursor(CRawFile& file)
    : m_file(file), m_pWindow(std::make_unique<uint8_t[]>(kWindowSize)) {
  std::memset(m_pWindow.get(), 0, kWindowSize);
}

CMfdCursor::~CMfdCursor() = default;

// Loads nothing itself: the first-window flag makes the next iNextTemplate read from offset 0.
void CMfdCursor::Restart() {
  m_bFirstWindow = true;
  m_bLastWindow = false;
  m_llBase = 0;
  m_llCursor = 0;
  m_llLastTemplate = -1;
  m_llAfterTemplate = -1;
}

void CMfdCursor::ReadFile(int64_t llOffset, uint8_t* pDest, size_t nSize) {
  std::memset(pDest, 0, nSize);
  if (llOffset < 0) {
    // Only the part from offset 0 on exists.
    if (static_cast<uint64_t>(-llOffset) >= nSize) return;
    // The part before the file stays zero: 8 bytes from offset -3 give three zeros and then the
    // first five bytes of the file.
    pDest += -llOffset;
    nSize -= static_cast<size_t>(-llOffset);
    llOffset = 0;
  }
  size_t nDone = 0;
  while (nDone < nSize) {
    int64_t llGot = m_file.ReadAt(pDest + nDone, nSize - nDone, static_cast<uint64_t>(llOffset) + nDone);
    if (llGot < 0) {
      m_bReadFailed = true;
      return;
    }
    if (llGot == 0) return;  // end of the file
    nDone += static_cast<size_t>(llGot);
  }
}

// Fills the window from m_llBase, repeating the read because one call may return less than asked.
// The zeroing first keeps bytes of the previous window out of the unfilled tail.
void CMfdCursor::LoadWindow() {
  std::memset(m_pWindow.get(), 0, kWindowSize);
  size_t nDone = 0;
  while (nDone < static_cast<size_t>(kWindowSize)) {
    int64_t llGot = m_file.ReadAt(m_pWindow.get() + nDone, kWindowSize - nDone,
                                  static_cast<uint64_t>(m_llBase) + nDone);
    if (llGot < 0) m_bReadFailed = true;
    if (llGot <= 0) break;
    nDone += static_cast<size_t>(llGot);
  }
  // A window left short marks the end of the file (or a failed read), and iNextTemplate then stops
  // sliding.
  if (nDone < static_cast<size_t>(kWindowSize)) m_bLastWindow = true;
  m_llCursor = 0;
  m_llAfterTemplate = -1;
  ++m_iLoads;
}

int CMfdCursor::iNextTemplate() {
  if (m_bFirstWindow) {
    m_llBase = 0;
    m_bFirstWindow = false;
    m_bLastWindow = false;
    LoadWindow();
  } else if (m_llCursor > kReloadAbove && !m_bLastWindow) {
    // The base advances by the cursor, which LoadWindow sets to 0, so the position in the file
    // stays the same.
    m_llBase += m_llCursor;
    LoadWindow();
  }
  if (m_llCursor >= kWindowSize) {
    m_llLastTemplate = -1;
    m_llAfterTemplate = -1;
    // Past the last window there is no template; 0 is returned and both template positions are
    // invalid.
    return 0;
  }
  m_llLastTemplate = m_llBase + m_llCursor;
  // Taken before the template's own two bytes are read, so it tells whether earlier reads had
  // already passed the data end.
  m_bPastBeforeTemplate = m_bReadPastDataEnd;
  uint32_t dwTemplate = 0;
  iGetLeInt(m_llCursor, 2, dwTemplate);
  m_llCursor += 2;
  m_llAfterTemplate = m_llCursor;
  return static_cast<int>(dwTemplate);
}

void CMfdCursor::NoteRead(int64_t llPos, size_t nSize) {
  if (nSize > 0 && m_llBase + llPos + static_cast<int64_t>(nSize) > m_llDataEnd) m_bReadPastDataEnd = true;
}

void CMfdCursor::CopyOut(int64_t llPos, void* pDest, size_t nSize) {
  NoteRead(llPos, nSize);
  CopyBytes(llPos, pDest, nSize);
}

// A look ahead that does not count as a read past the data end. Bytes beyond that end are zeroed:
// of 10 bytes with 4 inside the data, the last 6 become zero.
void CMfdCursor::CopyAheadInData(int64_t llPos, void* pDest, size_t nSize) {
  CopyBytes(llPos, pDest, nSize);
  const int64_t llInData = m_llDataEnd - (m_llBase + llPos);
  if (llInData < static_cast<int64_t>(nSize)) {
    const size_t nKept = llInData < 0 ? 0 : static_cast<size_t>(llInData);
    std::memset(static_cast<uint8_t*>(pDest) + nKept, 0, nSize - nKept);
  }
}

// Serves a request in up to three parts: before the window from the file, inside it from memory,
// and after it from the file or as zeros when the file ended in this window.
void CMfdCursor::CopyBytes(int64_t llPos, void* pDest, size_t nSize) {
  auto* pOut = static_cast<uint8_t*>(pDest);
  // Before the window's start and past its end the bytes come from the file.
  if (llPos < 0) {
    size_t nBefore = static_cast<size_t>(std::min<uint64_t>(nSize, static_cast<uint64_t>(-llPos)));
    ReadFile(m_llBase + llPos, pOut, nBefore);
    pOut += nBefore;
    nSize -= nBefore;
    llPos += static_cast<int64_t>(nBefore);
  }
  if (nSize == 0) return;
  if (llPos < kWindowSize) {
    size_t nInside = std::min<size_t>(nSize, static_cast<size_t>(kWindowSize - llPos));
    std::memcpy(pOut, m_pWindow.get() + llPos, nInside);
    pOut += nInside;
    nSize -= nInside;
    llPos += static_cast<int64_t>(nInside);
  }
  if (nSize == 0) return;
  if (m_bLastWindow) {
    std::memset(pOut, 0, nSize);  // the file ended inside this window
    return;
  }
  ReadFile(m_llBase + llPos, pOut, nSize);
}

uint8_t CMfdCursor::bByteAt(int64_t llPos) {
  if (llPos >= 0 && llPos < kWindowSize) {
    NoteRead(llPos, 1);
    return m_pWindow[static_cast<size_t>(llPos)];
  }
  uint8_t b = 0;
  CopyOut(llPos, &b, 1);
  return b;
}

int CMfdCursor::GetLeInt64(int64_t llPos, int iCount, uint64_t& qwValue) {
  iCount = std::clamp(iCount, 0, 8);
  uint8_t ab[8] = {};
  CopyOut(llPos, ab, static_cast<size_t>(iCount));
  qwValue = 0;
  // Goes from the highest byte down, so the first byte in the file ends lowest: 6E 07 gives
  // 0x076E, 1902.
  for (int i = iCount - 1; i >= 0; --i) qwValue = (qwValue << 8) | ab[i];
  return 1;
}

int CMfdCursor::iGetLeInt(int64_t llPos, int iCount, uint32_t& dwValue) {
  uint64_t qwValue = 0;
  GetLeInt64(llPos, std::clamp(iCount, 0, 4), qwValue);
  dwValue = static_cast<uint32_t>(qwValue);
  return 1;
}

uint32_t CMfdCursor::dwReadLe(int iCount) {
  uint32_t dwValue = 0;
  iGetLeInt(m_llCursor, iCount, dwValue);
  // Clamped like the read, so the cursor moves by exactly the bytes taken.
  Skip(std::clamp(iCount, 0, 4));
  return dwValue;
}

uint64_t CMfdCursor::qwReadLe64(int iCount) {
  uint64_t qwValue = 0;
  GetLeInt64(m_llCursor, iCount, qwValue);
  Skip(std::clamp(iCount, 0, 8));
  return qwValue;
}

// Copies what fits, with a terminator, but always moves the cursor past the whole text. The result
// is the full length, which may exceed what was kept.
size_t CMfdCursor::nReadText(char* pDest, size_t nDestSize) {
  size_t nKept = 0;
  size_t nLength = 0;
  uint8_t abPiece[kTextScanPiece];
  for (;;) {
    const int64_t llPos = m_llCursor + static_cast<int64_t>(nLength);
    const uint8_t* pPiece;
    size_t nPiece;
    if (llPos >= 0 && llPos < kWindowSize) {
      pPiece = m_pWindow.get() + llPos;
      nPiece = static_cast<size_t>(kWindowSize - llPos);
    } else {
      // Past the buffer: from the file, which reads as zeros at its end, so the scan stops.
      CopyBytes(llPos, abPiece, sizeof abPiece);
      pPiece = abPiece;
      nPiece = sizeof abPiece;
    }
    const void* pNul = std::memchr(pPiece, 0, nPiece);
    const size_t nText = pNul ? static_cast<size_t>(static_cast<const uint8_t*>(pNul) - pPiece) : nPiece;
    if (nDestSize > 0 && nKept + 1 < nDestSize) {
      size_t nCopy = std::min(nText, nDestSize - 1 - nKept);
      std::memcpy(pDest + nKept, pPiece, nCopy);
      nKept += nCopy;
    }
    nLength += nText;
    if (pNul) break;
  }
  if (nDestSize > 0) pDest[nKept] = '\0';
  // Noted once for the true length, because the pieces scanned from the file may reach well beyond
  // the text.
  NoteRead(m_llCursor, nLength + 1);  // the text and its terminator
  Skip(static_cast<int64_t>(nLength) + 1);
  return nLength;
}

}  // namespace norvane
