// What the recording fan-outs share: each call kept as one line ("Sin60A(100, 4, \"1800\", 1250)").
// Texts print quoted, bytes outside printable ASCII as \xNN; a named record prints its fields in
// order between braces; an argument block prints as #n and its copy is kept for Block<T>(n).
//
// Modes: kRecord keeps the lines; kCheck keeps them and aborts on a call outside its
// operation's contract (Fail); kCount keeps only the number of calls, for the benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace norvane {
struct stCtpIdentRecord;
struct stCtpTaxpayerRecord;
struct stPafIdentRecord;
}  // namespace norvane

namespace norvane::test {

class CCallRecorder {
 public:
  enum eMode { kRecord, kCheck, kCount };

  const std::vector<std::string>& Calls() const { return m_calls; }
  long long CallCount() const { return m_llCount; }
  void Clear() {
    m_calls.clear();
    m_blocks.clear();
    m_llCount = 0;
  }
  // The copy of argument block n (in the order of the calls), read as the type it was given as.
  template <class T>
  const T& Block(size_t n) const {
    static_assert(std::is_trivially_copyable_v<T>);
    CheckBlockType(n, typeid(T).name(), sizeof(T));
    return *reinterpret_cast<const T*>(m_blocks[n].bytes.data());
  }
  size_t BlockCount() const { return m_blocks.size(); }

 protected:
  explicit CCallRecorder(eMode eMode) : m_eMode(eMode) {}

  void Begin(const char* szName);
  // One argument's text, after a separator when it is not the first.
  void Arg(const std::string& sText);
  void Int(long long llValue);
  void Char(char c);
  // A terminated text of at most nMax characters (null prints as null).
  void Text(const char* szText, size_t nMax);
  void End();
  // Breaks the operation's contract: aborts in kCheck mode.
  void Fail(const std::string& sWhy);
  bool bKeeping() const { return m_eMode != kCount; }

  // A text slot of a record: printed, and checked for its terminator.
  void Slot(const char* pSlot, size_t nSize);
  template <size_t N>
  void Slot(const char (&acSlot)[N]) {
    Slot(acSlot, N);
  }
  void OpenRecord();
  void CloseRecord();
  // The named records both fan-outs take.
  void Record(const stCtpIdentRecord& r);
  void Record(const stCtpTaxpayerRecord& r);
  void Record(const stPafIdentRecord& r);

  template <class T>
  void KeepBlock(const T& b) {
    if (!bKeeping()) return;
    stBlock block{typeid(T).name(), std::vector<uint64_t>((sizeof(T) + 7) / 8)};
    std::memcpy(block.bytes.data(), &b, sizeof(T));
    Arg("#" + std::to_string(m_blocks.size()));
    m_blocks.push_back(std::move(block));
  }

  eMode m_eMode;

 private:
  struct stBlock {
    std::string sType;
    std::vector<uint64_t> bytes;  // 8-byte units keep the copy aligned for any record
  };
  void CheckBlockType(size_t n, const char* szType, size_t nSize) const;

  const char* m_szCall = "";
  std::string m_sLine;
  bool m_bFirstArg = true;
  std::vector<std::string> m_calls;
  std::vector<stBlock> m_blocks;
  long long m_llCount = 0;
};

}  // namespace norvane::test
