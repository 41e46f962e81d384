// The last Z reduction's data as one text: from "LReductionData.dat" when it belongs to this
// printer and to its last reduction, else rebuilt from the printer.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "operations/reduction_data.h"
#include "operations/ticket_sizes.h"
#include "platform/file_stream.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

// Builds above 300 take the mirror route; 300 itself still belongs to the day totals route.
constexpr int kMirrorRebuildAbove = 300;
constexpr size_t kNamesWidth = 300;

// Day totals text (iObterTotalJornada): where its fields sit.
constexpr size_t kTotalsCounterAt = 4;      // field 2, six digits
constexpr size_t kTotalsCounter3At = 10;    // field 3, six digits
// The offsets follow from one another: 18 amounts of 13 end at 30 + 234 = 264, where the date
// starts. Eight more give 272, six more 278, and 17 more 295, so a changed width moves everything
// behind it.
constexpr size_t kTotalsAmountsAt = 30;     // fields 5 to 22, thirteen digits each
constexpr size_t kTotalsDateAt = 264;       // field 23
constexpr size_t kTotalsTimeAt = 272;       // field 24
constexpr size_t kTotalsGrandTotalAt = 278; // field 25, seventeen digits
constexpr size_t kTotalsPairsAt = 295;      // code (4) and total (13) pairs
constexpr size_t kTotalsPairWidth = 17;
constexpr int kTaxPairsMax = 18;

// iField is the field number, from 5 to 22: field 11 starts at 30 + 6 * 13 = 108. A number below 5
// would wrap round in the unsigned cast.
std::string_view AmountField(std::string_view totals, int iField) {
  return Piece(totals, kTotalsAmountsAt + static_cast<size_t>(iField - 5) * 13, 13);
}

template <size_t N>
void Set(char (&szField)[N], std::string_view text) {
  // A text that does not fit is cut to N - 1 characters, which leaves room for the terminator. An
  // empty text skips the copy, as its data pointer may be null.
  const size_t nLength = text.size() < N ? text.size() : N - 1;
  if (nLength > 0) std::memcpy(szField, text.data(), nLength);
  szField[nLength] = '\0';
}

// The first line of the file, at most kReductionLineSize characters; false when it cannot be
// opened.
bool bReadFirstLine(const std::string& sPath, std::string& sLine) {
  CFileStream file;
  if (!file.Open(sPath, "rt")) return false;
  char szLine[kReductionLineSize + 1] = "";
  // An empty file still counts as opened: the line is empty and the caller turns it down by its
  // length.
  if (file.Gets(szLine, sizeof szLine) == nullptr) szLine[0] = '\0';
  file.Close();
  sLine = szLine;
  size_t nEnd = sLine.find_first_of("\r\n");
  if (nEnd != std::string::npos) sLine.resize(nEnd);
  return true;
}

// Knows nothing of the size of szOut, so callers cut the text first and the buffer must hold it
// plus the terminator.
void CopyOut(char* szOut, const std::string& sText) {
  std::memcpy(szOut, sText.data(), sText.size());
  szOut[sText.size()] = '\0';
}

void CopyLine(char* szOut, const std::string& sLine, int iExtended, bool bPadNames) {
  if (iExtended == 0) {
    CopyOut(szOut, sLine.substr(0, kReductionShortLineSize));
    return;
  }
  std::string sText = sLine;
  // A line without the names part gets 300 blanks in its place, so that the extended form keeps
  // its width. The line is a copy, and the cut below caps it at kReductionLineSize.
  if (bPadNames && sText.size() <= kReductionNoNamesLineSize) sText.append(kNamesWidth, ' ');
  CopyOut(szOut, sText.substr(0, kReductionLineSize));
}

// Adds the code-and-total pairs of a day totals text as tax entries after iCount, up to iLimit.
void AddTaxPairs(stReductionData& record, int& iCount, int iLimit, char cLetter,
                 std::string_view totals) {
  // iCount is the caller's and runs on between calls, so a second text's pairs follow the first's
  // under the same limit. A pair cut off by the end of the text is left out.
  for (size_t nAt = kTotalsPairsAt; iCount < iLimit && nAt + kTotalsPairWidth <= totals.size();
       nAt += kTotalsPairWidth) {
    std::string_view code = Piece(totals, nAt, 4);
    if (code.find_first_not_of(' ') == std::string_view::npos) break;
    // The precisions do the cutting, because the views are not terminated. Code "1800" with letter
    // T gives "T1800", five characters and a terminator; the value is four zeros and 13 digits, 17
    // and a terminator.
    std::snprintf(record.aTaxes[iCount].szCode, 6, "%c%.4s", cLetter, code.data());
    std::snprintf(record.aTaxes[iCount].szValue, 18, "0000%.13s", totals.data() + nAt + 4);
    ++iCount;
  }
}

}  // namespace

int CNorvaneApp::iObterDadosUltimaRZ(char* szOut, int iExtended) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterDadosUltimaRZ(*this, szOut);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  if (iBuildPrinterPath() != 0) return 1;
  char szData[kPrinterDataSize] = "";
  int iResult = iObterDadosImpressora(szData);
  if (iResult != 0) return iResult;
  const std::string sSerial(Piece(szData, 0, kReductionSerialWidth));
  char szCounters[kCountersSize] = "";
  iResult = iObterContadores(szCounters);
  if (iResult != 0) return iResult;
  const std::string sCrz(CounterText(szCounters, eCounter::kCRZ));

  const std::string sPath = std::string(szPrinterFolder) + "LReductionData.dat";
  LibraryLogf("TENTANDO ABRIR O ARQUIVO %s", sPath.c_str());
  std::string sLine;
  if (bReadFirstLine(sPath, sLine)) {
    LibraryLogLine("ARQUIVO ABERTO COM SUCESSO.");
    // The line must reach the end of the counter field before it is cut out, since substr throws
    // when it starts past the end.
    bool bUsable = sLine.size() >= kReductionCounterOffset + kCounterTextWidth;
    // A line no longer than the short form is not checked for a serial number and is accepted on
    // its reduction counter alone.
    if (bUsable && sLine.size() > kReductionShortLineSize) {
      std::string sFileSerial = sLine.substr(kReductionSerialOffset, kReductionSerialWidth);
      if (sFileSerial != sSerial) {
        LibraryLogLine("NUMERO DE SERIE DO ARQUIVO É DIFERENTE DA IMPRESSORA");
        LibraryLogf("ARQUIVO %s", sFileSerial.c_str());
        LibraryLogf("IMPRESSORA %s", sSerial.c_str());
        bUsable = false;
      }
    }
    if (bUsable) {
      std::string sFileCrz = sLine.substr(kReductionCounterOffset, kCounterTextWidth);
      if (sFileCrz == sCrz) {
        CopyLine(szOut, sLine, iExtended, true);
        return 0;
      }
      LibraryLogLine("CRZ DO ARQUIVO É DIFERENTE DA IMPRESSORA");
      LibraryLogf("ARQUIVO %s", sFileCrz.c_str());
      LibraryLogf("IMPRESSORA %s", sCrz.c_str());
    }
  }

  // Also reached when the file opened but was too short, or belonged to another printer or
  // reduction; the lines logged before tell which.
  LibraryLogLine("ERRO AO ABRIR O ARQUIVO LReductionData.dat - LENDO DADOS DA IMPRESSORA");
  // The day totals query takes the reduction number without its first two digits: "000123" becomes
  // "0123".
  const std::string sReduction = sCrz.size() == kCounterTextWidth ? sCrz.substr(2) : sCrz;
  char szTotals[kDayTotalsSize] = "";
  iResult = iObterTotalJornada('T', sReduction.c_str(), szTotals);
  if (iResult != 0) return iResult;
  // The build decides the route below, so a call that cannot learn it ends here.
  if (iFirmwareBuild == -1 && iRefreshFirmwareBuild() != 0) return 1;

  if (iFirmwareBuild > kMirrorRebuildAbove) {
    const std::string sCoo(Piece(szTotals, kTotalsCounterAt, kCounterTextWidth));
    // The file is expected to be written anew by this step and is read again below. The second
    // reading is used without comparing the serial number or the counter.
    if (pMemoryRuns->iWriteReductionDataFromMirror(sCoo.c_str()) != 0) return 1;
    LibraryLogf("TENTANDO ABRIR O ARQUIVO 2 %s", sPath.c_str());
    if (!bReadFirstLine(sPath, sLine)) {
      LibraryLogLine("ERRO AO ABRIR O ARQUIVO 2 LReductionData.dat");
      return 1;
    }
    LibraryLogLine("ARQUIVO ABERTO COM SUCESSO.");
    CopyLine(szOut, sLine, iExtended, false);
    return 0;
  }

  // Older firmware: what the day totals give, "?" for what the printer does not tell here.
  stReductionData record{};
  // The placeholders go in first, so that what the totals do give can overwrite them and the rest
  // stays marked as unknown.
  Set(record.szDayDate, "????????");
  Set(record.szDayNumber, "??????");
  // Counters 0 to 2 are left out because they are filled below from the totals and the counters
  // query.
  for (int i = 3; i < kRecordCounters; ++i) Set(record.aszCounters[i], "??????");
  for (auto& entry : record.aNonFiscal) {
    Set(entry.szName, "???????????????");
    Set(entry.szValue, "?????????????");
    Set(entry.szCount, "????");
  }
  std::string_view totals(szTotals);
  Set(record.szReductionDate, Piece(totals, kTotalsDateAt, 8));
  Set(record.szReductionTime, Piece(totals, kTotalsTimeAt, 6));
  Set(record.aszCounters[0], Piece(totals, kTotalsCounterAt, 6));
  Set(record.aszCounters[1], sCrz);
  Set(record.aszCounters[2], Piece(totals, kTotalsCounter3At, 6));
  Set(record.szGrandTotal, "0" + std::string(Piece(totals, kTotalsGrandTotalAt, 17)));
  // Three groups of three amounts: cancellations from fields 11 to 13, discounts from 14 to 16,
  // surcharges from 17 to 19. Four zeros widen the 13 digits to the record's 17.
  for (int i = 0; i < 3; ++i) {
    Set(record.aszCancellations[i], "0000" + std::string(AmountField(totals, 11 + i)));
    Set(record.aszDiscounts[i], "0000" + std::string(AmountField(totals, 14 + i)));
    Set(record.aszSurcharges[i], "0000" + std::string(AmountField(totals, 17 + i)));
  }
  int iCount = 0;
  AddTaxPairs(record, iCount, kTaxPairsMax, 'T', totals);
  char szIssTotals[kDayTotalsSize] = "";
  // A failure here does not end the call: the line is still built with the T entries, and this
  // query's result is returned at the end.
  const int iIssResult = iObterTotalJornada('S', sReduction.c_str(), szIssTotals);
  if (iIssResult == 0) {
    totals = szIssTotals;
    AddTaxPairs(record, iCount, kTaxPairsMax, 'S', totals);
  }
  // Counts the T and S pairs alone. The six fixed entries follow them, so with at most 18 pairs
  // the last one sits at index 23, and aTaxes must have room for it.
  record.iTaxCount = iCount;
  static constexpr const char* kFixed[6] = {"F    ", "I    ", "N    ", "FS   ", "IS   ", "NS   "};
  for (int i = 0; i < 6; ++i) {
    Set(record.aTaxes[iCount + i].szCode, kFixed[i]);
    Set(record.aTaxes[iCount + i].szValue, "0000" + std::string(AmountField(totals, 5 + i)));
  }
  // Unused entries get a blank code and 17 zeros instead of empty texts.
  for (int i = iCount + 6; i < kReductionTaxEntries; ++i) {
    Set(record.aTaxes[i].szCode, "     ");
    Set(record.aTaxes[i].szValue, "00000000000000000");
  }
  const std::string sText = ReductionDataLine(record, sSerial);
  if (iExtended == 0) {
    CopyOut(szOut, sText.substr(0, kReductionShortLineSize));
  } else {
    // This route has no names to give: the text is cut where they would begin and 300 blanks take
    // their place.
    CopyOut(szOut, sText.substr(0, kReductionNoNamesLineSize) + std::string(kNamesWidth, ' '));
  }
  return iIssResult;
}

}  // namespace norvane
