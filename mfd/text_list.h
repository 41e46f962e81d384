// The keyed texts of a generation 3 or generation 4 detail-tape file: a short list (texts of up
// to 56 characters) and a long list (up to 255), each a singly linked list in the order the
// texts were added, with an index by key. A key is stored once per list: the first text added
// under it answers every look-up, and adding it again changes nothing, so reading the same
// tables again (after each configuration event) neither duplicates nor shadows an entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace norvane {

class CTextList {
 public:
  static constexpr size_t kShortText = 57;  // bytes of a short node's text, terminator included
  static constexpr size_t kLongText = 256;

  CTextList() = default;
  ~CTextList() { Clear(); }
  CTextList(const CTextList&) = delete;
  CTextList& operator=(const CTextList&) = delete;

  // Frees every node of both lists.
  void Clear();

  // Appends a copy of szText under iKey (cut to the node's room); 1, or 0 when no memory could
  // be had (the list is unchanged). A key the list already holds is not stored again: 1.
  int bAddLong(int32_t iKey, const char* szText);
  int bAddShort(int32_t iKey, const char* szText);

  // Copies the text of iKey into szOut (cut to nOutSize - 1, terminated); 1 when found, 0
  // otherwise with szOut untouched. A short text longer than 2 characters that ends in two
  // carriage returns loses the last one for good, in the list itself, before it is copied.
  int bFindLong(int32_t iKey, char* szOut, size_t nOutSize) const;
  int bFindShort(int32_t iKey, char* szOut, size_t nOutSize);

  size_t LongCount() const { return m_longIndex.size(); }
  size_t ShortCount() const { return m_shortIndex.size(); }
  // Counts the calls of Clear: what a reader remembers of the lists holds only while it stays.
  uint32_t Clears() const { return m_dwClears; }

 private:
  struct stLongNode {
    char szText[kLongText];
    int32_t iKey;
    stLongNode* pNext;
  };
  struct stShortNode {
    char szText[kShortText];
    int32_t iKey;
    stShortNode* pNext;
  };

  template <typename tNode>
  static int bAdd(tNode*& pHead, tNode*& pTail, std::unordered_map<int32_t, tNode*>& index, int32_t iKey,
                  const char* szText);
  template <typename tNode>
  static void FreeList(tNode*& pHead, tNode*& pTail, std::unordered_map<int32_t, tNode*>& index);

  stLongNode* m_pLongHead = nullptr;
  stLongNode* m_pLongTail = nullptr;
  stShortNode* m_pShortHead = nullptr;
  stShortNode* m_pShortTail = nullptr;
  std::unordered_map<int32_t, stLongNode*> m_longIndex;
  std::unordered_map<int32_t, stShortNode*> m_shortIndex;
  uint32_t m_dwClears = 0;
};

// Replaces every short-text reference (the byte 0x1E and a 2-byte little-endian key) of the
// terminated text in szLine (nLineSize bytes) by the short text of that key (nothing when the
// list has none); the text inserted is not scanned again. A reference that ends the text also
// drops a carriage return that then ends it. Key bytes past the terminator read as 0, unless
// bWholeKeys: then a reference's two key bytes are taken whole even when one is 0 (a key below
// 256 has a zero high byte), and the text goes on behind them, always within nLineSize. The
// result keeps at most nKeep - 1 characters (and fits nLineSize); no translation is done.
void ExpandShortReferences(CTextList& texts, char* szLine, size_t nLineSize, size_t nKeep, bool bWholeKeys = false);

}  // namespace norvane
