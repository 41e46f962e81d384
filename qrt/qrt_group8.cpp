// Group 8 of the QRT/ECF set: the information query, the binary downloads, the version of the
// command set and the raw memory block; and the compact download variant.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

#include "link/link_api.h"
#include "qrt/qrt_builder.h"
#include "qrt/qrt_command.h"

namespace norvane {

namespace {

using qrt::eField;
using qrt::eReply;
using qrt::Fields;
using qrt::SlotSizes;
using qrt::stRow;

constexpr int kTypeText = 8;

// The number the leading digits of a text form; -1 without any. Large values stay large.
int32_t LeadingNumber(const char* szText) {
  // Only the first character is tested before the loop, so a sign or a leading blank also gives
  // -1. What follows the digits is ignored: "2&5" reads as 2.
  if (szText == nullptr || *szText < '0' || *szText > '9') return -1;
  int32_t iValue = 0;
  for (const char* p = szText; *p >= '0' && *p <= '9'; ++p) {
    // Once the value has six digits, further ones are ignored, so the sum cannot overflow:
    // "1234567" stays at 123456, because 12345 still takes a digit and 123456 does not.
    iValue = iValue < 100000 ? iValue * 10 + (*p - '0') : iValue;
  }
  return iValue;
}

// Type 99 index 2 answers 16-bit numbers, each joined as four hexadecimal digits.
constexpr int32_t kHexType = 99;
constexpr int32_t kHexIndex = 2;

// The form is chosen from the request, not from the reply: the first two parameter texts are read
// as numbers, so "99" with "2" or "02" asks for hexadecimal words, and "99" with "21" does not.
int iReadInformation(const stRow&, const stParamRef& params, classic::CReplyReader& reader) {
  const stQrtParams* pParams = params.As<stQrtParams>();
  bool bHexWords = pParams != nullptr && LeadingNumber(pParams->aField[0].pszText) == kHexType &&
                   LeadingNumber(pParams->aField[1].pszText) == kHexIndex;
  return qrt::iReadJoined(reader, bHexWords);
}

// The rows stand in code order without gaps, and kObterRange gives the same span, so a new code
// changes both. Code 1 alone has its own reader, since its form depends on the request.
constexpr stRow kObterRows[] = {
    {.iCode = 1, .bCode = 0x1A, .fields = Fields({eField::kText, eField::kText}),
     .eForm = eReply::kJoined, .pfnRead = iReadInformation},
    {.iCode = 2, .bCode = 0x66, .eForm = eReply::kBlock},
    {.iCode = 3, .bCode = 0x67, .fields = Fields({eField::kText, eField::kText, eField::kText}),
     .eForm = eReply::kBlock},
    {.iCode = 4, .bCode = 0x68, .fields = Fields({eField::kText, eField::kText, eField::kText}),
     .eForm = eReply::kBlock},
    {.iCode = 5, .bCode = 0x69, .fields = Fields({eField::kText, eField::kText, eField::kText}),
     .eForm = eReply::kBlock},
    {.iCode = 6, .bCode = 0x93, .fields = Fields({eField::kNumber}), .eForm = eReply::kSlots,
     .slots = SlotSizes({sizeof(stQrtVersionReply::szVersion),
                         sizeof(stQrtVersionReply::szBuild)})},
    {.iCode = 7, .bCode = 0x96, .fields = Fields({eField::kText, eField::kText, eField::kText}),
     .eForm = eReply::kBlock},
    {.iCode = 8, .bCode = 0xFF, .bOption = 0x06, .eForm = eReply::kRawBlock,
     .bRecordRequired = true},
};

constexpr qrt::stCodeRange kObterRange{1, 8, 0};

// Same command byte and same three text fields as code 3 of kObterRows, but sent here without the
// group runner. A change to that command belongs in both places.
constexpr uint8_t kCompactCode = 0x67;
constexpr eField kCompactFields[] = {eField::kText, eField::kText, eField::kText};

}  // namespace

int iQrtExecObter(int32_t iCode, const stParamRef& params, stReplyArea& reply) {
  return qrt::iRunGroup(kObterRange, kObterRows, iCode, params, reply);
}

int iQrtExecCompactDownload(int32_t iCode, const stParamRef& params, stReplyArea& reply) {
  // Another code is not an error: it answers kLinkOk with nothing sent and the reply untouched.
  if (iCode != 1) return kLinkOk;
  const stQrtCompactParams* pParams = params.As<stQrtCompactParams>();
  if (pParams == nullptr) return kLinkNullData;
  int iResult = kLinkOk;
  // A nonzero iFirstRequest sends the command with its three texts. Zero fetches the next block of
  // a transfer already begun, so the first call of a download must pass nonzero.
  if (pParams->iFirstRequest != 0) {
    const stQrtField fields[] = {{pParams->pszKind, 0}, {pParams->pszStart, 0},
                                 {pParams->pszEnd, 0}};
    iResult = qrt::iSendFields(kCompactCode, 0, kCompactFields, fields);
  } else {
    iResult = iLinkReceiveNextBlock();
    // A good receive is not enough: the link's last error is asked for as well and becomes the
    // result.
    if (iResult == kLinkOk) iResult = iLinkGetLastError();
  }
  if (iResult != kLinkOk || reply.pRecord == nullptr ||
      reply.nSize < sizeof(stQrtCompactReply::awWord)) {
    return iResult;
  }
  classic::CReplyReader reader(reply, classic::eResultRule::kLinkOnly);
  uint16_t awWord[5] = {};
  int iHead = qrt::iReadRawWords(awWord);
  std::memcpy(reply.pRecord, awWord, sizeof awWord);
  int32_t iMore = bLinkHasMoreBlocks() ? 1 : 0;

  // Field 9 whatever the count, its last byte dropped, cut to the data area.
  uint8_t abField[CSerialLink::kBufferSize];
  int iLength = 0;
  if (reader.iField(qrt::kFieldBlock, kTypeText, abField, sizeof abField, &iLength) != kLinkOk) {
    iLength = 0;
  }
  // The test keeps an empty field at 0; subtracting 1 from an unsigned 0 would wrap to a huge
  // length. A field of 101 bytes gives 100.
  size_t nLength = iLength > 0 ? static_cast<size_t>(iLength) - 1 : 0;
  size_t nArea = kQrtCompactDataSize;
  uint8_t* pArea = reader.At(offsetof(stQrtCompactReply, abData), nArea);
  size_t nCopy = pArea != nullptr ? std::min(nLength, nArea) : 0;
  if (nCopy < nLength) qrt::LogFieldCut(qrt::kFieldBlock, nLength, nCopy);
  if (nCopy > 0) std::memcpy(pArea, abField, nCopy);
  // Data that fills the area exactly gets no terminator, so a reader must go by iDataLength.
  if (pArea != nullptr && nCopy < nArea) pArea[nCopy] = 0;
  auto put = [&](size_t nOffset, int32_t iValue) {
    size_t nSize = sizeof iValue;
    uint8_t* p = reader.At(nOffset, nSize);
    // The number is stored whole or not at all: a record too short for its four bytes keeps what
    // it had.
    if (p != nullptr && nSize == sizeof iValue) std::memcpy(p, &iValue, sizeof iValue);
  };
  // This counts the bytes stored after the cut, not the bytes received.
  put(offsetof(stQrtCompactReply, iDataLength), static_cast<int32_t>(nCopy));
  put(offsetof(stQrtCompactReply, iMoreBlocks), iMore);
  return iHead;
}

}  // namespace norvane
