// The printer beyond its serial number: the model name (kept for the life of the library), the
// generation the operations branch on, the national ECF code and the name of the regulatory
// file it begins, the operating times (6/12) and the grand-total code (6/18).
#include <cstring>
#include <string>
#include <string_view>

#include "frame/text_routines.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr size_t kFieldWidth = 20;
constexpr size_t kModelOffset = 60;  // characters 61 to 80 of the printer data
constexpr size_t kSerialTailOffset = 6;  // the file name takes characters 7 to 20
constexpr int kSerialTailWidth = 14;
constexpr int kTimeFieldWidth = 8;
constexpr int kGtCodeWidth = 10;

struct stModelGeneration {
  const char* szModel;
  int iGeneration;
};

// In the order the names are compared; any other name is generation 3.
constexpr stModelGeneration kGenerations[] = {
    {"RQ-P52 KX", 1},      {"RQ-P59 KX", 1},      {"RQ-K4200 KX", 1},
    {"RQ-P52 RIDI", 2},    {"RQ-P59 RIDI", 2},    {"RQ-K4200 RIDI", 2},
    {"RQ-P52 DIDOZ", 3},   {"RQ-P59 DIDOZ", 3},   {"RQ-K4200 DIDOZ", 3},
    {"RQ-N550G", 4},       {"RQ-N720G", 4},
};
constexpr int kOtherGeneration = 3;

struct stNationalCode {
  int32_t iFirmwareBuild;
  const char* szModel;
  const char* szCode;
};

// The national ECF code of each firmware build and model the register lists. The codes are
// not known to this library: every row answers "000000", as a build or model without a row
// does, until they are filled in from the register of ECF codes.
constexpr stNationalCode kNationalCodes[] = {
    {244, "RQ-K4200 RIDI", "000000"},  {244, "RQ-P59 RIDI", "000000"},
    {244, "RQ-P52 RIDI", "000000"},    {269, "RQ-K4200 RIDI", "000000"},
    {269, "RQ-P59 RIDI", "000000"},    {269, "RQ-P52 RIDI", "000000"},
    {292, "RQ-K4200 RIDI", "000000"},  {292, "RQ-P59 RIDI", "000000"},
    {292, "RQ-P52 RIDI", "000000"},    {297, "RQ-K4200 RIDI", "000000"},
    {297, "RQ-P59 RIDI", "000000"},    {297, "RQ-P52 RIDI", "000000"},
    {298, "RQ-K4200 RIDI", "000000"},  {298, "RQ-P59 RIDI", "000000"},
    {298, "RQ-P52 RIDI", "000000"},    {279, "RQ-K4200 KX", "000000"},
    {279, "RQ-P59 KX", "000000"},      {310, "RQ-K4200 DIDOZ", "000000"},
    {310, "RQ-P59 DIDOZ", "000000"},   {310, "RQ-P52 DIDOZ", "000000"},
    {500, "RQ-N550G", "000000"},       {500, "RQ-N720G", "000000"},
    {501, "RQ-N550G", "000000"},       {501, "RQ-N720G", "000000"},
};
constexpr const char* kNoNationalCode = "000000";

// The model field of the printer data, without the blanks around it.
std::string ModelOf(std::string_view printerData) {
  char szModel[kFieldWidth + 1];
  COutputText(szModel, sizeof szModel)
      .Cut(Piece(printerData, kModelOffset, kFieldWidth), kFieldWidth);
  vTrimRight(szModel);
  vTrimLeft(szModel);
  return szModel;
}

const char* NationalCodeOf(int32_t iFirmwareBuild, const std::string& sModel) {
  for (const stNationalCode& row : kNationalCodes) {
    if (row.iFirmwareBuild == iFirmwareBuild && sModel == row.szModel) return row.szCode;
  }
  return kNoNationalCode;
}

}  // namespace

int CNorvaneApp::iGetPrinterModel(char* szOut) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  if (!szPrinterModel.bRead()) {
    char szData[kPrinterDataSize];
    if (int iResult = iObterDadosImpressora(szData)) return iResult;
    szPrinterModel.Store(ModelOf(szData).c_str());
  }
  COutputText(szOut, kPrinterModelSize).Cut(szPrinterModel.Text(), kFieldWidth);
  return 0;
}

int CNorvaneApp::iGetModelGeneration() {
  char szModel[kPrinterModelSize];
  if (iGetPrinterModel(szModel) != 0) return 0;
  for (const stModelGeneration& row : kGenerations) {
    if (std::strcmp(szModel, row.szModel) == 0) return row.iGeneration;
  }
  return kOtherGeneration;
}

int CNorvaneApp::iObterCodigoNacionalECF(char* szCode, char* szFileName) {
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  char szData[kPrinterDataSize];
  if (int iResult = iObterDadosImpressora(szData)) return iResult;
  const char* szNational = NationalCodeOf(iFirmwareBuild, ModelOf(szData));
  if (szCode != nullptr) COutputText(szCode, kNationalCodeSize).Right(szNational, 6);
  if (szFileName != nullptr) {
    char szDate[kDateSize];
    char szTime[kTimeSize];
    if (int iResult = iGetPrinterDateTime(szDate, szTime)) return iResult;
    std::string_view date(szDate);  // YYYYMMDD
    COutputText(szFileName, kNationalFileNameSize)
        .Right(szNational, 6)
        .Right(Piece(szData, kSerialTailOffset, kSerialTailWidth), kSerialTailWidth)
        .Right(Piece(date, 6, 2), 2)
        .Right(Piece(date, 4, 2), 2)
        .Right(Piece(date, 0, 4), 4)
        .Add(".txt");
  }
  return 0;
}

int CNorvaneApp::iObterTemposOperacionais(char* szOut) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stOperatingTimesReply reply{};
  int iResult = iRunJudged(*this, 6, 12, Selector(0), reply, eResultPolicy::kFailureIsOne);
  if (iResult != 0) return iResult;
  COutputText(szOut, kOperatingTimesSize)
      .Cut(SlotText(reply.szData1), kTimeFieldWidth)
      .Cut(SlotText(reply.szData2), kTimeFieldWidth);
  return 0;
}

int CNorvaneApp::iObterCodigoGT(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterCodigoGT(*this, szOut);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stTextReply reply{};
  int iResult = iRunJudged(*this, 6, 18, Selector(0), reply, eResultPolicy::kFailureIsOne);
  if (iResult != 0) return iResult;
  COutputText(szOut, kGtCodeSize).Cut(SlotText(reply.szText), kGtCodeWidth);
  return 0;
}

}  // namespace norvane
