/*
 * Stores keyed texts and expands the references to them in a line. In each list the linked nodes
 * own the texts and the index only points at them, so both must change together; the two node
 * types share the same templates. ExpandShortReferences looks its keys up with bFindShort, which
 * can shorten the stored text, so it needs the list non-const.
 */
#include "mfd/text_list.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace norvane {

namespace {

void CopyCut(char* szOut, size_t nOutSize, const char* szText) {
  if (szOut == nullptr || nOutSize == 0) return;
  // Reads at most nOutSize - 1 bytes of szText, so a longer text is cut and the terminator still
  // fits.
  const size_t n = strnlen(szText, nOutSize - 1);
  std::memcpy(szOut, szText, n);
  szOut[n] = '\0';
}

}  // namespace

template <typename tNode>
int CTextList::bAdd(tNode*& pHead, tNode*& pTail, std::unordered_map<int32_t, tNode*>& index, int32_t iKey,
                    const char* szText) {
  if (index.count(iKey) != 0) return 1;
  tNode* pNode = new (std::nothrow) tNode;
  if (pNode == nullptr) return 0;
  std::memset(pNode->szText, 0, sizeof pNode->szText);
  if (szText != nullptr) CopyCut(pNode->szText, sizeof pNode->szText, szText);
  pNode->iKey = iKey;
  pNode->pNext = nullptr;
  try {
    // Indexed before it is linked: if this throws, no node points at the new one yet and deleting
    // it leaves the list as it was.
    index.emplace(iKey, pNode);
  } catch (const std::bad_alloc&) {
    delete pNode;
    return 0;
  }
  if (pTail != nullptr) {
    pTail->pNext = pNode;
  } else {
    pHead = pNode;
  }
  pTail = pNode;
  return 1;
}

template <typename tNode>
void CTextList::FreeList(tNode*& pHead, tNode*& pTail, std::unordered_map<int32_t, tNode*>& index) {
  while (pHead != nullptr) {
    tNode* pNext = pHead->pNext;
    delete pHead;
    pHead = pNext;
  }
  pTail = nullptr;
  index.clear();
}

void CTextList::Clear() {
  ++m_dwClears;
  FreeList(m_pLongHead, m_pLongTail, m_longIndex);
  FreeList(m_pShortHead, m_pShortTail, m_shortIndex);
}

int CTextList::bAddLong(int32_t iKey, const char* szText) {
  return bAdd(m_pLongHead, m_pLongTail, m_longIndex, iKey, szText);
}

int CTextList::bAddShort(int32_t iKey, const char* szText) {
  return bAdd(m_pShortHead, m_pShortTail, m_shortIndex, iKey, szText);
}

int CTextList::bFindLong(int32_t iKey, char* szOut, size_t nOutSize) const {
  auto it = m_longIndex.find(iKey);
  if (it == m_longIndex.end()) return 0;
  CopyCut(szOut, nOutSize, it->second->szText);
  return 1;
}

int CTextList::bFindShort(int32_t iKey, char* szOut, size_t nOutSize) {
  auto it = m_shortIndex.find(iKey);
  if (it == m_shortIndex.end()) return 0;
  char* szText = it->second->szText;
  const size_t n = strnlen(szText, sizeof it->second->szText);
  // One return goes per look-up: A and three returns become A and two, then A and one. Two returns
  // alone stay.
  if (n > 2 && szText[n - 1] == '\r' && szText[n - 2] == '\r') szText[n - 1] = '\0';
  CopyCut(szOut, nOutSize, szText);
  return 1;
}

void ExpandShortReferences(CTextList& texts, char* szLine, size_t nLineSize, size_t nKeep, bool bWholeKeys) {
  constexpr uint8_t kReferenceMark = 0x1E;
  constexpr size_t kReferenceBytes = 3;
  constexpr size_t kExpandArea = 257;
  if (szLine == nullptr || nLineSize == 0) return;
  size_t nIn = strnlen(szLine, nLineSize);
  if (bWholeKeys) {
    // The text's end is its first zero byte that is not a reference's key byte.
    nIn = 0;
    while (nIn < nLineSize && szLine[nIn] != '\0') {
      // For A, 1E 05 00, B this counts 5 bytes; strnlen stops at 3, and B would be lost.
      nIn = static_cast<uint8_t>(szLine[nIn]) == kReferenceMark ? std::min(nIn + kReferenceBytes, nLineSize) : nIn + 1;
    }
  }
  // Built apart from szLine, since an inserted text can be longer than the 3 bytes it replaces and
  // would overwrite input not yet read.
  char acArea[kExpandArea];
  size_t nOut = 0;
  auto put = [&](char c) {
    if (nOut < kExpandArea - 1) acArea[nOut++] = c;
  };
  auto byteAt = [&](size_t n) { return n < nIn ? static_cast<uint8_t>(szLine[n]) : uint8_t{0}; };
  for (size_t i = 0; i < nIn;) {
    if (static_cast<uint8_t>(szLine[i]) != kReferenceMark) {
      put(szLine[i++]);
      continue;
    }
    const int32_t iKey = byteAt(i + 1) | (byteAt(i + 2) << 8);
    char acShort[CTextList::kShortText];
    if (texts.bFindShort(iKey, acShort, sizeof acShort)) {
      for (const char* p = acShort; *p != '\0'; ++p) put(*p);
    }
    if (i + kReferenceBytes < nIn) {
      i += kReferenceBytes;
      continue;
    }
    if (nOut > 0 && acArea[nOut - 1] == '\r') --nOut;
    break;
  }
  // An nKeep of 0 counts as 1, so the subtraction cannot wrap; nLineSize 100 with nKeep 57 leaves
  // at most 56 characters.
  nOut = std::min(nOut, std::min(nLineSize, std::max<size_t>(nKeep, 1)) - 1);
  std::memcpy(szLine, acArea, nOut);
  szLine[nOut] = '\0';
}

}  // namespace norvane
