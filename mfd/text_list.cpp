#include "mfd/text_list.h"

#include <cstring>
#include <new>

namespace norvane {

namespace {

void CopyCut(char* szOut, size_t nOutSize, const char* szText) {
  if (szOut == nullptr || nOutSize == 0) return;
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
  if (n > 2 && szText[n - 1] == '\r' && szText[n - 2] == '\r') szText[n - 1] = '\0';
  CopyCut(szOut, nOutSize, szText);
  return 1;
}

}  // namespace norvane
