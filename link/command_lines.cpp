// Group 13 of the classic command set: paper feed and cut, and the command lines of the
// send-from-file functions ("0911|0001|0": code, extension word, data fields).
//
// A command line is checked whole before anything goes out: a code or an extension word that
// is not four hexadecimal digits, or a data item of mode 1 that is not whole pairs of
// hexadecimal digits, gives 10; more items than the case takes gives 9. Otherwise a typo would
// reach the printer as another command. The line is always worked on in a copy of the library.
#include <algorithm>
#include <cstring>
#include <memory>

#include "frame/library_log.h"
#include "link/classic_builder.h"
#include "link/link_api.h"

namespace norvane {

namespace classic {

namespace {

constexpr int32_t kNeedsBlock = kLinkNullData;
constexpr int kTypeText = 8;

constexpr size_t kCommandLineMax = 4096;
constexpr int kStatusLineItems = 20;  // 13/3
constexpr int kReplyLineItems = 32;   // 13/4
constexpr char kItemSeparator = '|';
constexpr size_t kWordDigits = 4;

bool bHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool bHexPairs(const char* p, size_t n) {
  if (n % 2 != 0) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!bHexDigit(p[i])) return false;
  }
  return true;
}

uint16_t WordOf(const char* p) {
  uint16_t w = 0;
  for (size_t i = 0; i < kWordDigits; ++i) {
    char c = p[i];
    int iDigit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    w = static_cast<uint16_t>(w << 4 | iDigit);
  }
  return w;
}

// A command line split into its items, in a copy without tabs and line feeds.
struct stCommandLine {
  char szLine[kCommandLineMax + 1] = {};
  const char* apItem[kReplyLineItems] = {};
  size_t anLength[kReplyLineItems] = {};
  int iItems = 0;
  bool bComment = false;
};

// 0 with the line ready to send (or a comment); else 14 (no separator), 9 (too long or too
// many items) or 10 (a hexadecimal item that is not one).
int iParseLine(const char* szLine, int iMaxItems, bool bHexData, stCommandLine& line) {
  if (szLine == nullptr) return kNeedsBlock;
  size_t nLength = 0;
  for (const char* p = szLine; *p != '\0'; ++p) {
    if (*p == '\t' || *p == '\n') continue;
    if (nLength == kCommandLineMax) return kLinkOverflow;
    line.szLine[nLength++] = *p;
  }
  line.szLine[nLength] = '\0';
  if (line.szLine[0] == '/' || line.szLine[0] == ';') {
    line.bComment = true;
    return kLinkOk;
  }
  const char* pStart = line.szLine;
  for (;;) {
    const char* pEnd = std::strchr(pStart, kItemSeparator);
    size_t nItem = pEnd != nullptr ? static_cast<size_t>(pEnd - pStart) : std::strlen(pStart);
    if (line.iItems == iMaxItems) return kLinkOverflow;
    line.apItem[line.iItems] = pStart;
    line.anLength[line.iItems] = nItem;
    ++line.iItems;
    if (pEnd == nullptr) break;
    pStart = pEnd + 1;
  }
  if (line.iItems < 2) return kLinkNullData;
  for (int i = 0; i < line.iItems; ++i) {
    bool bWord = i < 2;
    if (bWord && (line.anLength[i] != kWordDigits || !bHexPairs(line.apItem[i], kWordDigits))) {
      return kLinkBadHexField;
    }
    if (!bWord && bHexData && !bHexPairs(line.apItem[i], line.anLength[i])) {
      return kLinkBadHexField;
    }
  }
  return kLinkOk;
}

int iSendLine(const stCommandLine& line, bool bHexData) {
  CRequest request(WordOf(line.apItem[0]));
  request.Word(WordOf(line.apItem[1]));
  for (int i = 2; i < line.iItems; ++i) {
    int iLength = static_cast<int>(line.anLength[i]);
    if (bHexData) {
      request.Hex(line.apItem[i], iLength);
    } else {
      request.Raw(line.apItem[i], iLength);
    }
  }
  return request.iSend();
}

// The reply's data fields appended to the caller's text, each followed by "|", an empty one as
// a single blank; never past the text's capacity.
void AppendReplyFields(CReplyReader& reader, const stCommandLineReply& record) {
  if (record.pszText == nullptr || record.nCapacity == 0) return;
  size_t nLength = strnlen(record.pszText, record.nCapacity);
  if (nLength == record.nCapacity) return;  // no terminator within the capacity: not a text
  bool bCut = false;
  auto append = [&](const char* p, size_t n) {
    size_t nCopy = std::min(n, record.nCapacity - 1 - nLength);
    if (nCopy < n) bCut = true;
    std::memcpy(record.pszText + nLength, p, nCopy);
    nLength += nCopy;
    record.pszText[nLength] = '\0';
  };
  char szField[CSerialLink::kBufferSize];
  int iCount = reader.Count();
  for (int iField = Data(1); iField <= iCount; ++iField) {
    int iLength = 0;
    if (reader.iField(iField, kTypeText, szField, sizeof szField, &iLength) != kLinkOk) {
      iLength = 0;
    }
    if (iLength == 0) {
      append(" ", 1);
    } else {
      append(szField, static_cast<size_t>(iLength));
    }
    append("|", 1);
  }
  if (bCut) {
    LibraryLogf("Resposta do comando cortada: o texto da resposta, de %zu bytes, est\xE1 cheio",
                record.nCapacity);
  }
}

// 13/3 and 13/4.
int iCommandLine(const stParamRef& params, stReplyArea& reply, int iMaxItems, bool bReplyText) {
  const stCommandLineParams* pBlock = params.As<stCommandLineParams>();
  if (pBlock == nullptr) return kNeedsBlock;
  bool bHexData = pBlock->iMode != 0;
  stCommandLine line;
  int iParsed = iParseLine(pBlock->pszLine, iMaxItems, bHexData, line);
  if (iParsed != kLinkOk || line.bComment) return iParsed;
  int iResult = iSendLine(line, bHexData);
  if (iResult != kLinkOk) return iResult;
  CReplyReader reader(reply, eResultRule::kLastFieldRead);
  if (!reader.bRecord()) return kLinkOk;
  reader.Words();
  if (bReplyText && reply.nSize >= sizeof(stCommandLineReply)) {
    stCommandLineReply record;
    std::memcpy(&record, reply.pRecord, sizeof record);
    AppendReplyFields(reader, record);
  }
  return reader.Result();
}

int iStatusLine(const stCaseRow&, const stParamRef& params, stReplyArea& reply) {
  return iCommandLine(params, reply, kStatusLineItems, false);
}

int iReplyLine(const stCaseRow&, const stParamRef& params, stReplyArea& reply) {
  return iCommandLine(params, reply, kReplyLineItems, true);
}

constexpr stCaseRow kPaperCases[] = {
    // Feed: the number of lines as decimal text.
    {.iCase = 1, .wCode = 0x0701, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(1)},
    // Cut.
    {.iCase = 2, .wCode = 0x0702, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000},
    // Command lines: status words only, or the reply's data fields as text.
    {.iCase = 3, .pfnCase = iStatusLine},
    {.iCase = 4, .pfnCase = iReplyLine},
};

}  // namespace

}  // namespace classic

int iExecPapel(int32_t iCase, const stParamRef& params, stReplyArea& reply) {
  return classic::iRunTable(classic::kPaperCases, iCase, params, reply, 1,
                            classic::eResultRule::kLastFieldRead);
}

int iCheckCommandLine(int32_t iCase, int32_t iMode, const char* szLine) {
  const int iMaxItems = iCase == 4 ? classic::kReplyLineItems : classic::kStatusLineItems;
  auto pLine = std::make_unique<classic::stCommandLine>();
  return classic::iParseLine(szLine, iMaxItems, iMode != 0, *pLine);
}

}  // namespace norvane
