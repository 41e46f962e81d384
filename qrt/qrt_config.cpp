// Group 5 of the QRT/ECF set: the configuration commands. Every one answers the head alone.
// Three of them travel as the information query's code with the type "99": the fixed "38" of
// 5/1 and the logo fields of 5/25 and 5/26, whose second field is built from pieces without
// separator and closed by one FS.
#include <cstdio>
#include <cstring>
#include <span>

#include "link/link_api.h"
#include "qrt/qrt_builder.h"
#include "qrt/qrt_command.h"

namespace norvane {

namespace {

using qrt::Fields;
using qrt::stRow;

// Field kinds, short for the table.
constexpr qrt::eField T = qrt::eField::kText;
constexpr qrt::eField N = qrt::eField::kNumber;

constexpr uint8_t kInformationCode = 0x1A;
constexpr char kConfigType[] = "99";
constexpr char kLogoDataIndex[] = "41";
constexpr char kLogoEnableIndex[] = "42";
constexpr char kIndexJoin[] = "&";
constexpr int kPairDigits = 2;

// A piece of the request: bytes of a kind, followed by FS or not.
struct stPiece {
  const char* pData;
  int iLength;
  int iType;
  int iSeparator;
};

stPiece TextPiece(const char* szText, int iSeparator) {
  return {szText, static_cast<int>(std::strlen(szText)), kFieldRaw, iSeparator};
}

// Code, option 00 and the pieces; a piece the link refuses ends it with nothing sent. Then the
// head, when the exchange went well and a record was given.
int iSendPieces(uint8_t bCode, std::span<const stPiece> pieces, stReplyArea& reply) {
  LinkResetCommand();
  char szCode[4];
  std::snprintf(szCode, sizeof szCode, "%02X", bCode);
  int iAdd = iLinkAddField(szCode, kPairDigits, kFieldHex, 0);
  if (iAdd == kLinkOk) iAdd = iLinkAddField("00", kPairDigits, kFieldHex, 0);
  for (const stPiece& piece : pieces) {
    if (iAdd != kLinkOk) break;
    iAdd = iLinkAddField(piece.pData, piece.iLength, piece.iType, piece.iSeparator);
  }
  if (iAdd != kLinkOk) {
    LinkResetCommand();
    return iAdd;
  }
  int iResult = iLinkTransact();
  if (iResult != kLinkOk) return iResult;
  iResult = iLinkGetLastError();
  if (iResult != kLinkOk) return iResult;
  return qrt::iReadHead(reply);
}

// Two characters read as one hexadecimal pair: "12" travels as 0x12. Anything shorter is
// refused as the link refuses a bad pair.
bool bPair(const char* szText) {
  return szText != nullptr && strnlen(szText, kPairDigits) == kPairDigits;
}

const stQrtParams* ParamsOf(const stParamRef& params) { return params.As<stQrtParams>(); }

int iConfig38(const stRow& row, const stParamRef&, stReplyArea& reply) {
  const stPiece pieces[] = {TextPiece(kConfigType, 1), TextPiece("38", 1)};
  return iSendPieces(row.bCode, pieces, reply);
}

// 5/25: the logo as hexadecimal pairs (field 1, iLength the count of digits, never read past
// its text) and the logo number (field 2).
int iConfigLogo(const stRow& row, const stParamRef& params, stReplyArea& reply) {
  const stQrtParams* pParams = ParamsOf(params);
  if (pParams == nullptr || pParams->aField[0].pszText == nullptr) return kLinkNullData;
  const stQrtField& logo = pParams->aField[0];
  const char* szNumber = pParams->aField[1].pszText;
  if (szNumber == nullptr) return kLinkNullData;
  if (logo.iLength < 0 || !bPair(szNumber)) return kLinkBadHexField;
  int iDigits = static_cast<int>(strnlen(logo.pszText, static_cast<size_t>(logo.iLength)));
  // An odd count, or a character that is not a hexadecimal digit, is refused by the link and
  // the command is not sent.
  const stPiece pieces[] = {TextPiece(kConfigType, 1), TextPiece(kLogoDataIndex, 0),
                            TextPiece(kIndexJoin, 0),
                            {szNumber, kPairDigits, kFieldHex, 0},
                            {logo.pszText, iDigits, kFieldHex, 1}};
  return iSendPieces(row.bCode, pieces, reply);
}

// 5/26: the two bytes of the logo switch, each two characters read as a hexadecimal pair.
int iEnableLogo(const stRow& row, const stParamRef& params, stReplyArea& reply) {
  const stQrtParams* pParams = ParamsOf(params);
  if (pParams == nullptr) return kLinkNullData;
  const char* szFirst = pParams->aField[0].pszText;
  const char* szSecond = pParams->aField[1].pszText;
  if (szFirst == nullptr || szSecond == nullptr) return kLinkNullData;
  if (!bPair(szFirst) || !bPair(szSecond)) return kLinkBadHexField;
  const stPiece pieces[] = {TextPiece(kConfigType, 1), TextPiece(kLogoEnableIndex, 0),
                            TextPiece(kIndexJoin, 0),
                            {szFirst, kPairDigits, kFieldHex, 0},
                            {szSecond, kPairDigits, kFieldHex, 1}};
  return iSendPieces(row.bCode, pieces, reply);
}

constexpr stRow kConfigRows[] = {
    {.iCode = 1, .bCode = kInformationCode, .pfnCase = iConfig38},
    {.iCode = 2, .bCode = 0x18, .fields = Fields({T})},
    {.iCode = 3, .bCode = 0x50, .fields = Fields({N})},
    {.iCode = 4, .bCode = 0x51, .fields = Fields({N, T, T})},
    {.iCode = 5, .bCode = 0x52, .fields = Fields({N, N, N, N, N, N})},
    {.iCode = 6, .bCode = 0x53, .fields = Fields({N, N, N, N, N, N})},
    {.iCode = 7, .bCode = 0x54, .fields = Fields({N, T, N})},
    {.iCode = 8, .bCode = 0x55, .fields = Fields({N, T, T})},
    {.iCode = 9, .bCode = 0x56, .fields = Fields({N, T})},
    {.iCode = 10, .bCode = 0x59, .fields = Fields({T, T})},
    {.iCode = 11, .bCode = 0x5A, .fields = Fields({T})},
    {.iCode = 12, .bCode = 0x5B, .fields = Fields({T})},
    {.iCode = 13, .bCode = 0x5C, .fields = Fields({T})},
    {.iCode = 14, .bCode = 0x5D, .fields = Fields({T, T, T})},
    {.iCode = 15, .bCode = 0x5E, .fields = Fields({T})},
    {.iCode = 16, .bCode = 0x5F, .fields = Fields({T, T, T, T, T, N, T})},
    {.iCode = 17, .bCode = 0x62, .fields = Fields({T})},
    {.iCode = 18, .bCode = 0x65, .fields = Fields({T, T, T})},
    {.iCode = 19, .bCode = 0x95, .fields = Fields({T, T, T})},
    {.iCode = 20, .bCode = 0x9A, .fields = Fields({T})},
    {.iCode = 21, .bCode = 0x9B, .fields = Fields({T})},
    {.iCode = 22, .bCode = 0x46, .fields = Fields({T, T, T, T})},
    {.iCode = 23, .bCode = 0x47},
    {.iCode = 24, .bCode = 0x47, .fields = Fields({T, T, T, T, T, T})},
    {.iCode = 25, .bCode = kInformationCode, .pfnCase = iConfigLogo},
    {.iCode = 26, .bCode = kInformationCode, .pfnCase = iEnableLogo},
};

constexpr qrt::stCodeRange kConfigRange{1, 26, 0};

}  // namespace

int iQrtExecConfig(int32_t iCode, const stParamRef& params, stReplyArea& reply) {
  return qrt::iRunGroup(kConfigRange, kConfigRows, iCode, params, reply);
}

}  // namespace norvane
