// What every classic command builder shares: the case-table row (command code, extension word
// by selector, fields sent, reply slots read), the request laid out on the printer link, and
// the reader that copies reply fields into a record without ever writing past it. A group is a
// table of rows; a case that the columns cannot describe names a small function of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>

#include "link/command.h"

namespace norvane::classic {

// No extension word: the request goes on with the fields, or ends after the code.
inline constexpr int32_t kNoWord = -1;

// ---- Extension word by selector ----

struct stSelectorWord {
  int32_t iSelector;
  int32_t iWord;
};

struct stWordMap {
  static constexpr int kMaxPairs = 24;
  stSelectorWord aPairs[kMaxPairs] = {};
  int iPairs = 0;
  int32_t iDefault = kNoWord;

  constexpr int32_t Select(int32_t iSelector) const {
    for (int i = 0; i < iPairs; ++i) {
      if (aPairs[i].iSelector == iSelector) return aPairs[i].iWord;
    }
    return iDefault;
  }
};

// The listed selectors give their words; every other selector gives iDefault.
constexpr stWordMap Words(std::initializer_list<stSelectorWord> pairs, int32_t iDefault) {
  stWordMap map;
  for (const stSelectorWord& pair : pairs) map.aPairs[map.iPairs++] = pair;
  map.iDefault = iDefault;
  return map;
}
constexpr stWordMap Always(int32_t iWord) { return Words({}, iWord); }

// ---- Fields sent: block texts by slot number (slot n is apszText[n - 1]) ----

struct stTextList {
  uint8_t abSlot[stTextParams::kMaxTexts] = {};
  int iCount = 0;
};
// Slots 1 to iCount, in order.
constexpr stTextList Texts(int iCount) {
  stTextList list;
  for (int i = 0; i < iCount; ++i) list.abSlot[list.iCount++] = static_cast<uint8_t>(i + 1);
  return list;
}
// The slots named, in the order sent.
constexpr stTextList TextSlots(std::initializer_list<int> slots) {
  stTextList list;
  for (int iSlot : slots) list.abSlot[list.iCount++] = static_cast<uint8_t>(iSlot);
  return list;
}

// ---- Reply slots ----

enum class eSlot : uint8_t {
  kText,        // the field's bytes cut to the slot, zero-terminated
  kBytes,       // the field's bytes, no terminator; a field longer than the slot gives 9
  kChar,        // the first byte of the field (a lone byte for an empty field: 0)
  kFlag8,       // one byte: 1 when the field begins with "S", else 0
  kFlag32,      // the same in 32 bits
  kMoreBlocks,  // 32 bits: 1 when the field begins with "S", else 0, also for a missing field
  kInt32,       // the field's decimal digits as a signed 32-bit value
  kWord,        // the field's decimal digits as 16 bits
  kAmount,      // an amount's digits, as kText, but never cut: a longer field loses only
                // leading zeros (and blanks); one whose digits still do not fit the width
                // empties the slot and makes the reply unreadable (9)
};

struct stSlot {
  int iField = 0;  // reply field: data field n is Data(n)
  eSlot eKind = eSlot::kText;
  size_t nOffset = 0;  // from the start of the record
  size_t nSize = 0;    // 0: to the end of the record
  int iCount = 1;      // consecutive fields into consecutive slots of nSize
  int iWidth = 0;      // kAmount: the digits passed on (0: the slot's size less its terminator)
};

constexpr int Data(int n) { return n + 5; }
// The data area right after the three words.
inline constexpr size_t kDataOffset = sizeof(stReply);

// Offset and size of a record member; of the elements of an array member, with their count.
#define NV_SLOT(T, m) offsetof(T, m), sizeof(T::m)
#define NV_RUN(T, m) \
  offsetof(T, m), sizeof(std::remove_extent_t<decltype(T::m)>), \
      static_cast<int>(std::extent_v<decltype(T::m)>)

struct stSlotList {
  static constexpr int kMaxSlots = 12;
  stSlot aSlots[kMaxSlots] = {};
  int iCount = 0;
};
constexpr stSlotList Slots(std::initializer_list<stSlot> slots) {
  stSlotList list;
  for (const stSlot& slot : slots) list.aSlots[list.iCount++] = slot;
  return list;
}

// ---- Case rows ----

// What a case does without a parameter block.
enum class eNoBlock : uint8_t {
  kCodeAlone,     // the code alone
  kWord,          // the code and iNoBlockWord
  kWordAndEmpty,  // the code, iNoBlockWord and one empty field per text of the case
  kNothing,       // no field at all: the transaction runs on an empty request
  kRefuse,        // result iNoBlockWord, nothing sent
};

// When the slots are read, once the three words are in.
enum class eRead : uint8_t {
  kMoreThanFive,  // only when the reply has more than five fields
  kWhilePresent,  // the same, and each field only while the reply has it
  kAlways,        // whatever the count
};

struct stCaseRow;
class CReplyReader;
using PfnCase = int (*)(const stCaseRow& row, const stParamRef& params, stReplyArea& reply);
using PfnRead = void (*)(const stCaseRow& row, const stParamRef& params, CReplyReader& reader);
using PfnWord = int32_t (*)(int32_t iSelector);

struct stCaseRow {
  int32_t iCase = 0;
  uint16_t wCode = 0;
  stWordMap words = {};
  eNoBlock eWithoutBlock = eNoBlock::kCodeAlone;
  int32_t iNoBlockWord = kNoWord;  // the word, or the result of a refusal
  stTextList texts = {};
  int iEmptyFields = 0;  // empty fields sent after the texts, block or not
  stSlotList slots = {};
  eRead eWhen = eRead::kMoreThanFive;
  PfnCase pfnCase = nullptr;  // the case's own function, for what the columns cannot say
  PfnWord pfnWord = nullptr;  // the case's own selector rule, in place of words
  PfnRead pfnRead = nullptr;  // the case's own reading of the data fields, in place of slots
  bool bSecretTexts = false;  // the texts are secrets: the frame dump shows their length only
};

// How a group turns field reads into its result.
enum class eResultRule : uint8_t {
  kLastFieldRead,  // each field read replaces the result
  kLinkOnly,       // field errors leave the link's result
};

// Runs the row of iCase; iNoCase (nothing sent) when the table has none.
int iRunTable(std::span<const stCaseRow> rows, int32_t iCase, const stParamRef& params,
              stReplyArea& reply, int iNoCase, eResultRule eRule);
// Runs one row as its columns say (or its own function).
int iRunRow(const stCaseRow& row, const stParamRef& params, stReplyArea& reply,
            eResultRule eRule);
// The row of a group 6 case (the queries of iExecObter); null for a case the table lacks.
const stCaseRow* QueryCaseRow(int32_t iCase);

// ---- The request ----

// One classic request: the code (always followed by a separator), the extension word when
// there is one, then the fields, each followed by a separator but the last. A null text marks
// the request refused: iSend returns 14 and nothing goes out. The texts must outlive iSend.
class CRequest {
 public:
  static constexpr int kMaxFields = 32;

  explicit CRequest(uint16_t wCode) : m_wCode(wCode), m_bCode(true) {}
  // A request without any field at all.
  CRequest() = default;
  CRequest(const CRequest&) = delete;
  CRequest& operator=(const CRequest&) = delete;

  void Word(int32_t iWord) { m_iWord = iWord; }  // kNoWord: none
  // bSecret: the frame dump shows the field's length in place of its bytes.
  void Text(const char* szText, bool bSecret = false);
  void Raw(const void* pData, int iLength);
  void Hex(const char* szDigits, int iLength, bool bSecret = false);
  void Empty() { Raw("", 0); }
  int Fields() const { return m_iFields; }

  // Lays the request out on the printer link and runs the transaction: the transaction's
  // result, else the last link error.
  int iSend() const;

 private:
  struct stField {
    const void* pData;
    int iLength;
    int iType;  // kFieldSecret included
  };
  void Add(const void* pData, int iLength, int iType);

  uint16_t m_wCode = 0;
  bool m_bCode = false;
  int32_t m_iWord = kNoWord;
  stField m_aFields[kMaxFields] = {};
  int m_iFields = 0;
  bool m_bRefused = false;
  bool m_bOverflow = false;
};

// The request of a row up to its fields: code, word by selector (or the no-block rule), texts
// and empty fields. 0, or the refusal.
int iLayOutRow(const stCaseRow& row, const stParamRef& params, CRequest& request);

// ---- The reply ----

// Reads fields of the last reply into a record, never past its size.
class CReplyReader {
 public:
  CReplyReader(stReplyArea& reply, eResultRule eRule) : m_reply(reply), m_eRule(eRule) {}

  // From here on a text slot whose field is longer than the slot logs the cut.
  void LogCuts() { m_bLogCuts = true; }

  bool bRecord() const { return m_reply.bPresent(); }
  // Fields 1, 2 and 4 into the three words.
  void Words();
  int Count() const;
  // One slot (all iCount fields of it).
  void Slot(const stSlot& slot);
  void Slots(const stSlotList& slots, eRead eWhen);
  // Field iField read by the link's type into pOutput of nCapacity bytes; the outcome counts
  // as a field read. The bytes written go to *piLength.
  int iField(int iField, int iType, void* pOutput, size_t nCapacity, int* piLength = nullptr);
  // Where nSize bytes at nOffset of the record lie; null when none of them is inside. nSize 0
  // asks for the rest of the record; nSize is cut to what the record holds.
  uint8_t* At(size_t nOffset, size_t& nSize) const;
  size_t RecordSize() const { return m_reply.nSize; }
  // The result so far: 0, or what the last counted field read gave; 9 when a data field
  // (eSlot::kBytes) did not fit its area or an amount its width.
  int Result() const;

 private:
  stReplyArea& m_reply;
  eResultRule m_eRule;
  int m_iResult = 0;
  size_t m_nDataCut = 0;  // size of the area a data field did not fit, 0 when none
  bool m_bAmountTooWide = false;
  bool m_bLogCuts = false;
};

// Reads the row's reply: the words, then its slots (or its own reading) as its column says.
// The builder result.
int iReadRow(const stCaseRow& row, const stParamRef& params, stReplyArea& reply,
             eResultRule eRule);

// The selector of a text block, 0 without one.
inline int32_t SelectorOf(const stParamRef& params) {
  const stTextParams* pBlock = params.As<stTextParams>();
  return pBlock != nullptr ? pBlock->iSelector : 0;
}

}  // namespace norvane::classic
