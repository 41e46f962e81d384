// Where a detail-tape dump builder's bytes go: kept in memory, or written to a file a megabyte at
// a time with only the unwritten tail kept, so that bytes not yet written can still be replaced.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace norvane::test {

class CMfdByteSink {
 public:
  CMfdByteSink() = default;
  CMfdByteSink(const CMfdByteSink&) = delete;
  CMfdByteSink& operator=(const CMfdByteSink&) = delete;
  ~CMfdByteSink() {
    if (m_pFile != nullptr) std::fclose(m_pFile);
  }

  void Open(const std::string& sPath) {
    m_pFile = std::fopen(sPath.c_str(), "wb");
    if (m_pFile == nullptr) m_bFailed = true;
  }
  void Put(std::string_view bytes) {
    m_sBuf.append(bytes);
    if (m_pFile != nullptr && m_sBuf.size() >= kFlushBytes) Flush();
  }
  // Bytes already in the file cannot be replaced: that fails the dump.
  void Override(uint64_t llOffset, std::string_view bytes) {
    if (llOffset >= m_llFlushed && llOffset - m_llFlushed + bytes.size() <= m_sBuf.size()) {
      m_sBuf.replace(llOffset - m_llFlushed, bytes.size(), bytes);
    } else {
      m_bFailed = true;
    }
  }
  // Writes what is left and closes the file; false when any write failed.
  bool Finish() {
    if (m_pFile != nullptr) {
      Flush();
      if (std::fclose(m_pFile) != 0) m_bFailed = true;
      m_pFile = nullptr;
    }
    return !m_bFailed;
  }
  const std::string& Data() const { return m_sBuf; }
  uint64_t Size() const { return m_llFlushed + m_sBuf.size(); }

 private:
  static constexpr size_t kFlushBytes = 1 << 20;
  void Flush() {
    if (!m_sBuf.empty() && std::fwrite(m_sBuf.data(), 1, m_sBuf.size(), m_pFile) != m_sBuf.size()) {
      m_bFailed = true;
    }
    m_llFlushed += m_sBuf.size();
    m_sBuf.clear();
  }

  std::FILE* m_pFile = nullptr;
  bool m_bFailed = false;
  std::string m_sBuf;
  uint64_t m_llFlushed = 0;
};

}  // namespace norvane::test
