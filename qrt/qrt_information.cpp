// The QRT/ECF information query as the library's operations use it: one type and one index,
// answered as bar-separated text in the caller's code page; types 5 and 11 rebuilt as a rate
// table. And the translation of two return codes after a printer-state query.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "qrt/qrt_records.h"

namespace norvane {

namespace {

constexpr int32_t kMaxType = 99;
constexpr size_t kMaxIndex = 128;
constexpr size_t kMaxPairIndex = 16;
constexpr int32_t kMissingAnswer = 1 * 256 + 1;
constexpr int32_t kTypeOutOfRange = 7 * 256 + 1;
constexpr int32_t kIndexTooLong = 7 * 256 + 2;
// The public forms: an answer can be as long as the data area.
constexpr size_t kWholeAnswer = kQrtDataSize + 1;

constexpr int32_t kStatusType = 99;
constexpr int32_t kStatusIndex = 2;
constexpr int32_t kRatesWithTotals = 5;
constexpr int32_t kRatesWithoutTotals = 11;

// The rate table's limits.
constexpr size_t kMaxRows = 60;
constexpr size_t kMaxRebuilt = 1024;
constexpr size_t kIndexSize = 2, kKindSize = 1, kRateSize = 5, kTotalSize = 15, kThirdSize = 15;
constexpr int32_t kIssIndexOffset = 30;

// The number a text reads as, as atoi reads it (0 for none).
int32_t NumberOf(const char* szText) {
  return szText != nullptr ? static_cast<int32_t>(std::strtol(szText, nullptr, 10)) : 0;
}

// Copies sAnswer into szOut, cut to nCapacity - 1 characters (logged) and terminated.
void CopyAnswer(const std::string& sAnswer, char* szOut, size_t nCapacity) {
  size_t n = std::min(sAnswer.size(), nCapacity - 1);
  if (n < sAnswer.size()) {
    LibraryLogf("Resposta de %zu caracteres cortada em %zu", sAnswer.size(), n);
  }
  std::memcpy(szOut, sAnswer.data(), n);
  szOut[n] = '\0';
}

// One piece of the table, cut to its field (logged).
std::string Field(std::string_view piece, size_t nCapacity) {
  if (piece.size() > nCapacity) {
    LibraryLogf("Campo de %zu caracteres cortado em %zu", piece.size(), nCapacity);
    piece = piece.substr(0, nCapacity);
  }
  return std::string(piece);
}

// Types 5 and 11 as a table: empty pieces skipped, four or three pieces a row, ISS rows moved
// by 30, every row (index reading 0) or the last row equal to the index. Empty when no row.
std::string RebuildRates(int32_t iType, const std::string& sData, const char* szIndex) {
  std::vector<std::string_view> pieces;
  std::string_view data(sData);
  size_t nPos = 0;
  while (nPos <= data.size()) {
    size_t nEnd = data.find('|', nPos);
    if (nEnd == std::string_view::npos) nEnd = data.size();
    if (nEnd > nPos) pieces.push_back(data.substr(nPos, nEnd - nPos));
    nPos = nEnd + 1;
  }
  const bool bTotals = iType == kRatesWithTotals;
  const size_t nPerRow = bTotals ? 4 : 3;
  size_t nRows = pieces.size() / nPerRow;
  if (nRows > kMaxRows) {
    LibraryLogf("Tabela de aliquotas com %zu linhas: usadas %zu", nRows, kMaxRows);
    nRows = kMaxRows;
  }
  const bool bEveryRow = NumberOf(szIndex) == 0;
  std::string sAnswer;
  for (size_t r = 0; r < nRows; ++r) {
    const std::string_view* pRow = &pieces[r * nPerRow];
    std::string sIndex = Field(pRow[0], kIndexSize);
    std::string sKind = Field(pRow[1], kKindSize);
    if (!sKind.empty() && (sKind[0] == 'S' || sKind[0] == 's')) {
      sIndex = std::to_string(NumberOf(sIndex.c_str()) + kIssIndexOffset);
    }
    std::string sRow = sIndex + "|" + sKind + "|";
    if (bTotals) {
      sRow += Field(pRow[2], kRateSize) + "|" + Field(pRow[3], kTotalSize) + "|";
    } else {
      sRow += Field(pRow[2], kThirdSize) + "|";
    }
    if (bEveryRow) {
      if (sAnswer.size() + sRow.size() > kMaxRebuilt) {
        LibraryLogf("Linha %zu da tabela de aliquotas descartada: resposta acima de %zu", r + 1,
                    kMaxRebuilt);
        continue;
      }
      sAnswer += sRow;
    } else if (sIndex == szIndex) {
      sAnswer = sRow;
    }
  }
  if (!sAnswer.empty()) sAnswer.pop_back();
  return sAnswer;
}

// The data area as text, from the printer's code page to the caller's.
std::string AnswerText(CCodePage& codePage, const stQrtReply& reply) {
  const char* p = reinterpret_cast<const char*>(reply.abData);
  std::vector<char> text(p, p + strnlen(p, kQrtDataSize));
  text.push_back('\0');
  codePage.iSwapDirection();
  codePage.iConvert(text.data());
  codePage.iSwapDirection();
  return std::string(text.data());
}

// One 8/1 query: the two fields and the operation class; the reply in *pReply.
int iRunQuery(CCommand& command, const char* szType, const char* szIndex, int32_t iOperand,
              stQrtReply* pReply) {
  stQrtParams params;
  params.aField[0].pszText = szType;
  params.aField[1].pszText = szIndex;
  command.SetGroup(8);
  command.SetCode(1);
  command.SetParams(&params);
  command.SetReply(pReply);
  int iResult = command.iExecuteQrt(iOperand);
  command.SetParams(nullptr);
  command.SetReply(nullptr);
  return iResult;
}

}  // namespace

int CNorvaneApp::iQrtObterDados(int32_t iType, const char* szIndex, char* szOut) {
  return iQrtObterDados(iType, szIndex, szOut, kWholeAnswer);
}

int CNorvaneApp::iQrtObterDados(int32_t iType, const char* szIndex, char* szOut,
                                size_t nCapacity) {
  validator.Clear();
  if (szOut == nullptr || nCapacity == 0) {
    SetStatusAll({.iParamError = kMissingAnswer});
    return 1;
  }
  if (iType < 0 || iType > kMaxType) {
    SetStatusAll({.iParamError = kTypeOutOfRange});
    return 1;
  }
  if (szIndex == nullptr) szIndex = "";
  if (strnlen(szIndex, kMaxIndex + 1) > kMaxIndex) {
    SetStatusAll({.iParamError = kIndexTooLong});
    return 1;
  }
  const bool bRates = iType == kRatesWithTotals || iType == kRatesWithoutTotals;
  char szType[4];
  std::snprintf(szType, sizeof szType, "%d", iType);
  // The status words leave the class of the operation before them for the translation.
  int32_t iOperand = iType == kStatusType && NumberOf(szIndex) == kStatusIndex ? -1 : 0;
  auto pReply = std::make_unique<stQrtReply>();
  int iResult = iRunQuery(command, szType, bRates ? "0" : szIndex, iOperand, pReply.get());
  const stQrtHead& head = pReply->head;
  SetStatusWords({.iLinkResult = iResult,
                  .iPrinterStatus = iResult == 0 ? head.wPrinterStatus : 0,
                  .iFiscalStatus = iResult == 0 ? head.wFiscalStatus : 0});
  if (iResult != 0 || head.wReturnCode != 0) return 1;
  std::string sAnswer = AnswerText(codePage, *pReply);
  if (bRates) {
    sAnswer = RebuildRates(iType, sAnswer, szIndex);
    if (sAnswer.empty()) return 0;
  } else if (!sAnswer.empty() && sAnswer.back() == '|') {
    sAnswer.pop_back();
  }
  CopyAnswer(sAnswer, szOut, nCapacity);
  return 0;
}

int CNorvaneApp::iQrtObterDadosPar(int32_t iFirst, int32_t iSecond, char* szOut) {
  return iQrtObterDadosPar(iFirst, iSecond, szOut, kWholeAnswer);
}

int CNorvaneApp::iQrtObterDadosPar(int32_t iFirst, int32_t iSecond, char* szOut,
                                   size_t nCapacity) {
  validator.Clear();
  if (szOut == nullptr || nCapacity == 0) {
    SetStatusAll({.iParamError = kMissingAnswer});
    return 1;
  }
  char szIndex[32];
  int iLength = std::snprintf(szIndex, sizeof szIndex, "%d&%d", iFirst, iSecond);
  if (iLength < 0 || static_cast<size_t>(iLength) > kMaxPairIndex) {
    SetStatusAll({.iParamError = kIndexTooLong});
    return 1;
  }
  auto pReply = std::make_unique<stQrtReply>();
  int iResult = iRunQuery(command, "99", szIndex, 0, pReply.get());
  const stQrtHead& head = pReply->head;
  SetCommandStatus(iResult, {.wPrinterStatus = head.wPrinterStatus,
                             .wFiscalStatus = head.wFiscalStatus,
                             .wReturnCode = head.wReturnCode});
  if (iResult != 0 || head.wReturnCode != 0) return 1;
  CopyAnswer(AnswerText(codePage, *pReply), szOut, nCapacity);
  return 0;
}

void CNorvaneApp::TranslateQrtReturnCode(int32_t iOperationClass) {
  constexpr int32_t kPaperOut = 0x0304;
  constexpr int32_t kQrtPaperOut = 0x030F;
  constexpr int32_t kInvalidForState = 0x0101;
  constexpr int32_t kDayMustClose = 0x0804;
  const int32_t iCode = stLastStatus_.iReturnCode;
  if (iCode == kQrtPaperOut &&
      (iOperationClass == 14 || iOperationClass == 15 || iOperationClass == 16)) {
    SetReturnCode(kPaperOut);
    return;
  }
  if (iCode != kInvalidForState || iOperationClass != 10) return;
  // The fiscal-day data; its twelfth piece is the flag of a day that must be closed. This
  // query leaves the return code alone, so 0x0101 stands unless the flag is set.
  char szDay[512] = {};
  if (iQrtObterDados(kStatusType, "21", szDay, sizeof szDay) != 0) return;
  std::string_view day(szDay);
  constexpr int kFlagPiece = 12;
  size_t nStart = 0;
  for (int i = 1; i < kFlagPiece; ++i) {
    size_t nBar = day.find('|', nStart);
    if (nBar == std::string_view::npos) return;
    nStart = nBar + 1;
  }
  std::string_view flag = day.substr(nStart, day.find('|', nStart) - nStart);
  if (flag == "1" || flag == "S") SetReturnCode(kDayMustClose);
}

int CNorvaneApp::iQrtObterNumeroSerie(char* szSerial) {
  constexpr size_t kSerialWidth = 20;
  char szAnswer[kMaxIndex + 1] = {};
  if (int iResult = iQrtObterDados(15, "04", szAnswer, sizeof szAnswer)) return iResult;
  std::string_view serial(szAnswer);
  serial = serial.substr(0, kSerialWidth);
  while (!serial.empty() && serial.back() == ' ') serial.remove_suffix(1);
  std::memcpy(szSerial, serial.data(), serial.size());
  szSerial[serial.size()] = '\0';
  return serial.empty() ? 1 : 0;
}

}  // namespace norvane
