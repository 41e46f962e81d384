// A printer fact the library reads once and keeps (the firmware build text, the model name, the
// tables): its text and whether it has been read. The state is explicit, so a text the printer
// sends beginning with "#" is kept like any other; while unread the text reads "#", as the
// log shows it.
#pragma once

#include <cstddef>
#include <cstring>

namespace norvane {

template <size_t nSize>
class CPrinterCache {
 public:
  static_assert(nSize >= 2);

  bool bRead() const { return m_bRead; }
  const char* Text() const { return m_szText; }
  operator const char*() const { return m_szText; }  // NOLINT: read where a text is wanted
  static constexpr size_t Capacity() { return nSize; }

  // Keeps the text, cut to nSize - 1 bytes, and marks it read.
  void Store(const char* szText) {
    size_t n = szText != nullptr ? strnlen(szText, nSize - 1) : 0;
    std::memmove(m_szText, szText != nullptr ? szText : "", n);
    std::memset(m_szText + n, 0, nSize - n);
    m_bRead = true;
  }
  // Makes the next reader ask the printer again (after a failed read, or a change of the table).
  void MarkUnread() {
    std::memset(m_szText, 0, nSize);
    m_szText[0] = '#';
    m_bRead = false;
  }

 private:
  char m_szText[nSize] = {'#'};
  bool m_bRead = false;
};

}  // namespace norvane
