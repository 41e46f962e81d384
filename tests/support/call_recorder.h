// What the recording fan-outs share: each call kept as one line ("Sin60A(100, 4, \"1800\", 1250)").
// Texts print quoted, bytes outside printable ASCII as \xNN; a named record prints its fields in
// order between braces; an argument block prints as #n and its copy is kept for Block<T>(n).
//
// Modes: kRecord keeps the lines; kCheck keeps them and aborts on a call outside its
// operation's contract (Fail); kCount keeps only the number of calls, for the benchmarks.
//
// Recorders nested in one fake (RecordInto) keep their lines and blocks in the owner's lists, so
// the fake reads as one recorder and its blocks are numbered as one.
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
struct stCtpReductionRecord;
struct stCtpCounters;
struct stPafIdentRecord;
}  // namespace norvane

namespace norvane::test {

// A text as the recorder writes it into a call line: quoted, with \xNN escapes.
std::string CallQuoted(const std::string& sText);

class CCallRecorder {
 public:
  enum eMode { kRecord, kCheck, kCount };

  const std::vector<std::string>& Calls() const { return Store().calls; }
  long long CallCount() const { return Store().llCount; }
  void Clear() {
    Store().calls.clear();
    Store().blocks.clear();
    Store().llCount = 0;
  }
  // The copy of argument block n (in the order of the calls), read as the type it was given as.
  template <class T>
  const T& Block(size_t n) const {
    static_assert(std::is_trivially_copyable_v<T>);
    CheckBlockType(n, typeid(T).name(), sizeof(T));
    return *reinterpret_cast<const T*>(Store().blocks[n].bytes.data());
  }
  size_t BlockCount() const { return Store().blocks.size(); }
  // From now on this recorder's lines, blocks and count go to owner's lists (owner outlives it).
  void RecordInto(CCallRecorder& owner) { m_pShared = &owner.Store(); }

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
  void Record(const stCtpReductionRecord& r);
  void Record(const stCtpCounters& r);

  template <class T>
  void KeepBlock(const T& b) {
    if (!bKeeping()) return;
    stBlock block{typeid(T).name(), std::vector<uint64_t>((sizeof(T) + 7) / 8)};
    std::memcpy(block.bytes.data(), &b, sizeof(T));
    Arg("#" + std::to_string(Store().blocks.size()));
    Store().blocks.push_back(std::move(block));
  }

  eMode m_eMode;

 private:
  struct stBlock {
    std::string sType;
    std::vector<uint64_t> bytes;  // 8-byte units keep the copy aligned for any record
  };
  void CheckBlockType(size_t n, const char* szType, size_t nSize) const;

  struct stStore {
    std::vector<std::string> calls;
    std::vector<stBlock> blocks;
    long long llCount = 0;
  };
  stStore& Store() { return m_pShared ? *m_pShared : m_own; }
  const stStore& Store() const { return m_pShared ? *m_pShared : m_own; }

  const char* m_szCall = "";
  std::string m_sLine;
  bool m_bFirstArg = true;
  stStore m_own;
  stStore* m_pShared = nullptr;
};

}  // namespace norvane::test
