/*
 * Turns a case-table row into a printer command and the printer's reply into the caller's record.
 * iRunTable finds the row; iRunRow hands it to its own function, or lays it out in a CRequest,
 * sends it and, on success, lets a CReplyReader fill the record. The reader asks the link for
 * fields of its last reply, so it must run before another transaction. Building errors wait in the
 * request until iSend; read outcomes gather in the reader until Result.
 */
#include "link/classic_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "frame/library_log.h"
#include "link/link_api.h"

namespace norvane::classic {

namespace {

// Reply field conversions of the link.
constexpr int kTypeByte = 1;
constexpr int kTypeWord = 2;
constexpr int kTypeLong = 4;
constexpr int kTypeText = 8;

// Data(1) is field 6, so a count above 5 means at least one data field came.
constexpr int kHeaderFields = 5;
constexpr int kReplyField1 = 1;  // printer status word
constexpr int kReplyField2 = 2;  // fiscal status word
constexpr int kReplyField4 = 4;  // return code

}  // namespace

// ---- Request ----

void CRequest::Add(const void* pData, int iLength, int iType) {
  // A field past the 32nd is dropped and only marked here; iSend then returns kLinkOverflow
  // without sending a shortened command.
  if (m_iFields >= kMaxFields) {
    m_bOverflow = true;
    return;
  }
  m_aFields[m_iFields++] = {pData, iLength, iType};
}

void CRequest::Text(const char* szText, bool bSecret) {
  if (szText == nullptr) {
    m_bRefused = true;
    return;
  }
  Add(szText, static_cast<int>(std::strlen(szText)), kFieldRaw | (bSecret ? kFieldSecret : 0));
}

void CRequest::Raw(const void* pData, int iLength) {
  if (pData == nullptr || iLength < 0) {
    m_bRefused = true;
    return;
  }
  Add(pData, iLength, kFieldRaw);
}

void CRequest::Hex(const char* szDigits, int iLength, bool bSecret) {
  if (szDigits == nullptr || iLength < 0) {
    m_bRefused = true;
    return;
  }
  Add(szDigits, iLength, kFieldHex | (bSecret ? kFieldSecret : 0));
}

// The refusal and overflow checks come before LinkResetCommand, so a request that fails them
// leaves the link untouched. Nothing in the request changes, so each call lays the command out
// afresh.
int CRequest::iSend() const {
  if (m_bRefused) return kLinkNullData;
  if (m_bOverflow) return kLinkOverflow;
  char szCode[8];
  char szWord[8];
  LinkResetCommand();
  // The building steps do not look at the results of adding fields: a field the link refuses
  // is left out with its separator.
  if (m_bCode) {
    std::snprintf(szCode, sizeof szCode, "%04X", m_wCode);
    iLinkAddField(szCode, 4, kFieldHex, 1);
  }
  if (m_iWord != kNoWord) {
    std::snprintf(szWord, sizeof szWord, "%04X", static_cast<unsigned>(m_iWord & 0xFFFF));
    iLinkAddField(szWord, 4, kFieldHex, m_iFields > 0 ? 1 : 0);
  }
  for (int i = 0; i < m_iFields; ++i) {
    const stField& field = m_aFields[i];
    iLinkAddField(field.pData, field.iLength, field.iType, i + 1 < m_iFields ? 1 : 0);
  }
  int iResult = iLinkTransact();
  if (iResult != kLinkOk) return iResult;
  return iLinkGetLastError();
}

// ---- Reply ----

uint8_t* CReplyReader::At(size_t nOffset, size_t& nSize) const {
  // Checking the offset first keeps the subtraction from wrapping. In a 20-byte record, offset 12
  // with nSize 0 or 10 gives 8; a pointer returned here has at least one byte behind it.
  if (!bRecord() || nOffset >= m_reply.nSize) return nullptr;
  size_t nRest = m_reply.nSize - nOffset;
  if (nSize == 0 || nSize > nRest) nSize = nRest;
  return static_cast<uint8_t*>(m_reply.pRecord) + nOffset;
}

int CReplyReader::iField(int iField, int iType, void* pOutput, size_t nCapacity,
                         int* piLength) {
  int iLength = 0;
  int iOutcome = iLinkGetReplyField(pOutput, &iLength, iField, iType, nCapacity);
  if (piLength != nullptr) *piLength = iLength;
  // Under kLastFieldRead a later good read replaces an earlier error, so the order of the slots
  // decides the result.
  if (m_eRule == eResultRule::kLastFieldRead) m_iResult = iOutcome;
  return iOutcome;
}

int CReplyReader::Result() const {
  // The two marks tested here outrank m_iResult under either rule, and no later read clears them.
  if (m_bAmountTooWide) return kLinkOverflow;
  if (m_nDataCut == 0) return m_iResult;
  LibraryLogf("Dados da resposta cortados: a \xE1rea de dados de %zu bytes est\xE1 cheia",
              m_nDataCut);
  return kLinkOverflow;
}

int CReplyReader::Count() const { return iLinkCountReplyFields(); }

void CReplyReader::Words() {
  if (!bRecord()) return;
  stReply words;
  std::memcpy(&words, m_reply.pRecord, sizeof words);
  iField(kReplyField1, kTypeWord, &words.wPrinterStatus, sizeof words.wPrinterStatus);
  iField(kReplyField2, kTypeWord, &words.wFiscalStatus, sizeof words.wFiscalStatus);
  iField(kReplyField4, kTypeWord, &words.wReturnCode, sizeof words.wReturnCode);
  std::memcpy(m_reply.pRecord, &words, sizeof words);
  m_reply.bWordsRead = true;
}

// Field iField + i goes to nOffset + i * nSize: three 20-byte slots at 8 start at 8, 28 and 48.
// With nSize 0 the offset does not advance, which suits a single field. The loop ends at the first
// slot outside the record.
void CReplyReader::Slot(const stSlot& slot) {
  for (int i = 0; i < slot.iCount; ++i) {
    int iFieldNumber = slot.iField + i;
    size_t nSize = slot.nSize;
    uint8_t* pSlot = At(slot.nOffset + static_cast<size_t>(i) * slot.nSize, nSize);
    if (pSlot == nullptr) return;
    switch (slot.eKind) {
      case eSlot::kText: {
        // Without logging the link writes straight into the slot; with it the whole field is
        // fetched first, because its full length is needed to tell a cut.
        if (!m_bLogCuts) {
          iField(iFieldNumber, kTypeText, pSlot, nSize);
          break;
        }
        uint8_t abField[CSerialLink::kBufferSize];
        int iLength = 0;
        int iOutcome = iField(iFieldNumber, kTypeText, abField, sizeof abField, &iLength);
        // The slot changes as the link would have changed it when read directly.
        if (iOutcome == kLinkFieldMissing) pSlot[0] = 0;
        if (iOutcome != kLinkOk) break;
        size_t nLength = static_cast<size_t>(iLength);
        // One byte is kept for the zero: a 10-byte field in an 8-byte slot gives 7. At leaves
        // nSize at 1 or more, so the subtraction cannot wrap.
        size_t nCopy = std::min(nLength, nSize - 1);
        if (nCopy < nLength) {
          LibraryLogf("Campo %d da resposta cortado em %zu dos seus %zu bytes", iFieldNumber, nCopy,
                      nLength);
        }
        std::memcpy(pSlot, abField, nCopy);
        pSlot[nCopy] = 0;
        break;
      }
      case eSlot::kBytes: {
        uint8_t abField[CSerialLink::kBufferSize];
        int iLength = 0;
        if (iField(iFieldNumber, kTypeText, abField, sizeof abField, &iLength) == kLinkOk) {
          size_t nLength = static_cast<size_t>(iLength);
          // The part that fits is still copied, while the size kept here makes Result return
          // kLinkOverflow.
          if (nLength > nSize) m_nDataCut = nSize;
          std::memcpy(pSlot, abField, std::min(nLength, nSize));
        }
        break;
      }
      case eSlot::kAmount: {
        uint8_t abField[CSerialLink::kBufferSize];
        int iLength = 0;
        int iOutcome = iField(iFieldNumber, kTypeText, abField, sizeof abField, &iLength);
        if (iOutcome == kLinkFieldMissing) pSlot[0] = 0;
        if (iOutcome != kLinkOk) break;
        const size_t nRoom = nSize - 1;
        // In a 15-byte slot, iWidth 12 allows 12 digits, while iWidth 0 or 20 allows 14.
        const size_t nWidth =
            slot.iWidth > 0 ? std::min(static_cast<size_t>(slot.iWidth), nRoom) : nRoom;
        std::string_view amount(reinterpret_cast<const char*>(abField),
                                static_cast<size_t>(std::max(iLength, 0)));
        // The copy below has no bound of its own: it relies on bFitAmount to bring amount down to
        // nWidth or to say no.
        if (!bFitAmount(amount, nWidth)) {
          LibraryLogf("Campo %d da resposta: valor de %zu d\xEDgitos onde cabem %zu; a resposta "
                      "n\xE3o \xE9 lida",
                      iFieldNumber, amount.size(), nWidth);
          pSlot[0] = 0;
          m_bAmountTooWide = true;
          break;
        }
        std::memcpy(pSlot, amount.data(), amount.size());
        pSlot[amount.size()] = 0;
        break;
      }
      case eSlot::kChar:
        iField(iFieldNumber, kTypeByte, pSlot, 1);
        break;
      case eSlot::kFlag8:
      case eSlot::kFlag32:
      case eSlot::kMoreBlocks: {
        uint8_t bFirst = 0;
        bool bRead = iField(iFieldNumber, kTypeByte, &bFirst, 1) == kLinkOk;
        // A failed read leaves kFlag8 and kFlag32 slots as they were, but goes on for kMoreBlocks
        // so that a missing field overwrites an old 1.
        if (!bRead && slot.eKind != eSlot::kMoreBlocks) break;
        int32_t iFlag = bFirst == 'S' ? 1 : 0;
        if (slot.eKind == eSlot::kFlag8) {
          pSlot[0] = static_cast<uint8_t>(iFlag);
        } else if (nSize >= sizeof iFlag) {
          std::memcpy(pSlot, &iFlag, sizeof iFlag);
        }
        break;
      }
      case eSlot::kInt32: {
        int32_t iValue = 0;
        int iOutcome = iField(iFieldNumber, kTypeLong, &iValue, sizeof iValue);
        // A field with a character that is not a digit reads as 0.
        if ((iOutcome == kLinkOk || iOutcome == kLinkFieldType) && nSize >= sizeof iValue) {
          std::memcpy(pSlot, &iValue, sizeof iValue);
        }
        break;
      }
      case eSlot::kWord: {
        uint16_t wValue = 0;
        int iOutcome = iField(iFieldNumber, kTypeWord, &wValue, sizeof wValue);
        if ((iOutcome == kLinkOk || iOutcome == kLinkFieldType) && nSize >= sizeof wValue) {
          std::memcpy(pSlot, &wValue, sizeof wValue);
        }
        break;
      }
    }
  }
}

void CReplyReader::Slots(const stSlotList& slots, eRead eWhen) {
  if (!bRecord() || slots.iCount == 0) return;
  int iCount = Count();
  if (eWhen != eRead::kAlways && iCount <= kHeaderFields) return;
  for (int i = 0; i < slots.iCount; ++i) {
    stSlot slot = slots.aSlots[i];
    if (eWhen == eRead::kWhilePresent) {
      if (slot.iField > iCount) continue;
      // A reply of 8 fields and a run of 5 from field 6 gives min(5, 8 - 6 + 1) = 3, so slots
      // without a field keep their contents.
      slot.iCount = std::min(slot.iCount, iCount - slot.iField + 1);
    }
    Slot(slot);
  }
}

int iReadRow(const stCaseRow& row, const stParamRef& params, stReplyArea& reply,
             eResultRule eRule) {
  CReplyReader reader(reply, eRule);
  if (!reader.bRecord()) return kLinkOk;
  reader.Words();
  // Slots applies eWhen itself. A pfnRead gets the count test here, but under kWhilePresent it
  // must check for each field on its own.
  if (row.pfnRead == nullptr) {
    reader.Slots(row.slots, row.eWhen);
  } else if (row.eWhen == eRead::kAlways || reader.Count() > kHeaderFields) {
    row.pfnRead(row, params, reader);
  }
  return reader.Result();
}

// ---- Rows ----

int iLayOutRow(const stCaseRow& row, const stParamRef& params, CRequest& request) {
  const stTextParams* pBlock = params.As<stTextParams>();
  if (pBlock == nullptr) {
    switch (row.eWithoutBlock) {
      case eNoBlock::kRefuse:
        // The word doubles as the result here; it must differ from kLinkOk, or iRunRow would go on
        // to send.
        return row.iNoBlockWord;
      case eNoBlock::kCodeAlone:
        break;
      case eNoBlock::kWord:
        request.Word(row.iNoBlockWord);
        break;
      case eNoBlock::kWordAndEmpty:
        request.Word(row.iNoBlockWord);
        for (int i = 0; i < row.texts.iCount; ++i) request.Empty();
        break;
      case eNoBlock::kNothing:
        return kLinkOk;
    }
    for (int i = 0; i < row.iEmptyFields; ++i) request.Empty();
    return kLinkOk;
  }
  // Selector 3 of kDiscount gives 0002; selector 9 gives kNoWord, and the fields then follow the
  // code directly.
  request.Word(row.pfnWord != nullptr ? row.pfnWord(pBlock->iSelector)
                                      : row.words.Select(pBlock->iSelector));
  for (int i = 0; i < row.texts.iCount; ++i) {
    // Slot numbers start at 1: TextSlots({2, 1}) sends apszText[1] and then apszText[0].
    request.Text(pBlock->apszText[row.texts.abSlot[i] - 1], row.bSecretTexts);
  }
  for (int i = 0; i < row.iEmptyFields; ++i) request.Empty();
  return kLinkOk;
}

int iRunRow(const stCaseRow& row, const stParamRef& params, stReplyArea& reply,
            eResultRule eRule) {
  if (row.pfnCase != nullptr) return row.pfnCase(row, params, reply);
  // iLayOutRow adds nothing under kNothing, yet request still holds the code from its constructor,
  // so an empty one is sent in its place.
  bool bEmptyRequest =
      row.eWithoutBlock == eNoBlock::kNothing && params.As<stTextParams>() == nullptr;
  CRequest request(row.wCode);
  CRequest emptyRequest;
  int iRefusal = iLayOutRow(row, params, request);
  if (iRefusal != kLinkOk) return iRefusal;
  int iResult = bEmptyRequest ? emptyRequest.iSend() : request.iSend();
  if (iResult != kLinkOk) return iResult;
  return iReadRow(row, params, reply, eRule);
}

int iRunTable(std::span<const stCaseRow> rows, int32_t iCase, const stParamRef& params,
              stReplyArea& reply, int iNoCase, eResultRule eRule) {
  for (const stCaseRow& row : rows) {
    if (row.iCase == iCase) return iRunRow(row, params, reply, eRule);
  }
  return iNoCase;
}

}  // namespace norvane::classic
