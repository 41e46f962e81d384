// The last reduction's gross sale: the printer's own figure from build 244, else read from the
// reduction's line of a fiscal-memory reading; and the gross-sale export's firmware-build
// branch.
#include <cinttypes>
#include <cstdio>
#include <string>
#include <string_view>

#include "frame/export_frame.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "link/classic_records.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "operations/ticket_sizes.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr int32_t kPrinterGrossSaleFromBuild = 244;
constexpr size_t kReadingSize = 6144;
constexpr int kCompleteReadingByCounters = 0x08;
constexpr size_t kReductionCounterField = 1;  // data field 2
// A reduction line ends with the amount: twelve characters, a separator and two decimals.
constexpr size_t kAmountWidth = 15;

// The first line of the reading that begins with the reduction number.
std::string_view ReductionLine(std::string_view reading, std::string_view number) {
  while (!reading.empty()) {
    size_t nEnd = reading.find('\n');
    std::string_view line = reading.substr(0, nEnd);
    if (line.starts_with(number)) return line;
    if (nEnd == std::string_view::npos) break;
    reading.remove_prefix(nEnd + 1);
  }
  return {};
}

}  // namespace

int CNorvaneApp::iObterVendaBrutaMemoria(char* szOut) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterVendaBrutaMemoria(*this, szOut);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  if (iFirmwareBuild >= kPrinterGrossSaleFromBuild) {
    char szFirst[kGrossSaleSize] = "";
    char szThird[kSubtotalSize] = "";
    return iObterVendaBrutaNova(szFirst, szOut, szThird);
  }

  stCountersReply counters{};
  if (iRunJudged(*this, 6, 16, Selector(0), counters, eResultPolicy::kFailureIsOne) != 0) {
    return 1;
  }
  std::string sNumber(SlotText(counters.aszCounter[kReductionCounterField]));
  if (sNumber.size() == 6) sNumber.erase(0, 2);

  std::string sReading(kReadingSize, '\0');
  unsigned int uLength = 0;
  int iResult = iLeituraMF(sNumber.c_str(), sNumber.c_str(), kCompleteReadingByCounters,
                           sReading.data(), "x.txt", &uLength, static_cast<int>(kReadingSize));
  if (iResult != 0) return iResult;

  COutputText out(szOut, kDayGrossSaleSize);
  std::string_view line = ReductionLine(std::string_view(sReading.data(), uLength), sNumber);
  if (sNumber.empty() || line.size() < kAmountWidth) {
    LibraryLogf("Venda bruta: linha da reducao %s nao encontrada na leitura", sNumber.c_str());
    return 1;
  }
  std::string sDigits(line.substr(line.size() - kAmountWidth, 12));
  sDigits.append(line.substr(line.size() - 2));
  out.Add("%" PRId64, llNumberOf(sDigits));
  return 0;
}

int CNorvaneApp::iObterVendaBrutaCall(stCallFlow& flow, char* szDayGrossSale,
                                      char* szLastReductionGrossSale) {
  // Only a refresh that failed outright ends the call; a build still unknown counts as old.
  if (iFirmwareBuild == -1 && iRefreshFirmwareBuild() == 1) {
    flow.bNoResultLine = true;
    flow.bNoClosing = true;
    return 1;
  }
  if (iFirmwareBuild >= kPrinterGrossSaleFromBuild) {
    char szScratch[kSubtotalSize] = "";
    return iObterVendaBrutaNova(szDayGrossSale, szLastReductionGrossSale, szScratch);
  }
  int iDay = iObterVendaBruta(szDayGrossSale);
  int iLast = iObterVendaBrutaMemoria(szLastReductionGrossSale);
  return iDay != 0 ? iDay : iLast;
}

}  // namespace norvane
