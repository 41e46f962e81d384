// The last-reduction line and the file the Z reduction leaves it in.
#include "operations/reduction_data.h"

#include <cstdio>
#include <string>

#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "writers/writer_output.h"

namespace norvane {

namespace {

// A record field at its width: the text up to its terminator (never past the field), then
// blanks. A field of the record is read only inside its own array.
template <size_t N>
void AddField(std::string& sLine, const char (&szField)[N], size_t nWidth) {
  size_t nLength = 0;
  while (nLength < N && nLength < nWidth && szField[nLength] != '\0') ++nLength;
  sLine.append(szField, nLength);
  sLine.append(nWidth - nLength, ' ');
}

void AddField(std::string& sLine, std::string_view text, size_t nWidth) {
  if (text.size() > nWidth) text = text.substr(0, nWidth);
  sLine.append(text);
  sLine.append(nWidth - text.size(), ' ');
}

}  // namespace

std::string_view CounterText(std::string_view sCounters, eCounter counter) {
  const size_t nFrom = static_cast<size_t>(counter) * kCounterTextWidth;
  if (sCounters.size() < nFrom + kCounterTextWidth) return {};
  return sCounters.substr(nFrom, kCounterTextWidth);
}

std::string ReductionDataLine(const stReductionData& record, std::string_view sSerial) {
  std::string sLine;
  sLine.reserve(kReductionLineSize);
  AddField(sLine, record.szReductionDate, 8);
  AddField(sLine, record.szReductionTime, 6);
  AddField(sLine, record.szDayNumber, 6);
  for (const auto& szCounter : record.aszCounters) AddField(sLine, szCounter, 6);
  AddField(sLine, record.szGrandTotal, 18);
  for (const auto& szTotal : record.aszCancellations) AddField(sLine, szTotal, 17);
  for (const auto& szTotal : record.aszDiscounts) AddField(sLine, szTotal, 17);
  for (const auto& szTotal : record.aszSurcharges) AddField(sLine, szTotal, 17);
  for (const auto& entry : record.aTaxes) AddField(sLine, entry.szCode, 5);
  sLine.append(6, ' ');
  for (const auto& entry : record.aTaxes) AddField(sLine, entry.szValue, 17);
  sLine.append(26, ' ');
  for (const auto& entry : record.aNonFiscal) {
    AddField(sLine, entry.szValue, 13);
    AddField(sLine, entry.szCount, 4);
  }
  // The count is held to two digits whatever the record says.
  int32_t iTaxCount = record.iTaxCount;
  if (iTaxCount < 0) iTaxCount = 0;
  if (iTaxCount > 99) iTaxCount = 99;
  char szCount[3];
  std::snprintf(szCount, sizeof szCount, "%02d", static_cast<int>(iTaxCount));
  sLine.append(szCount);
  AddField(sLine, record.szDayDate, 8);
  AddField(sLine, sSerial, kReductionSerialWidth);
  for (const auto& entry : record.aNonFiscal) AddField(sLine, entry.szName, 15);
  return sLine;
}

int CNorvaneApp::iWriteReductionData(stReductionData record) {
  if (iBuildPrinterPath() != 0) return 1;
  char szData[kPrinterDataSize] = "";
  if (iObterDadosImpressora(szData) != 0) {
    // Without the serial number the file could not be told from another printer's.
    LibraryLogLine("ERRO AO CRIAR O ARQUIVO LReductionData.dat");
    return 1;
  }
  const std::string sPath = std::string(szPrinterFolder) + "LReductionData.dat";
  LibraryLogf("Gerando o arquivo de dados da \xDAltima Redu\xE7\xE3o no caminho %s", sPath.c_str());
  CWriterStatus status;
  CWriterOutput file(status);
  // The library's own file, as every file of its data folder: its user's alone.
  if (!file.Open(sPath, kOutputTempSuffix, kWorkingFilePerms)) {
    LibraryLogLine("ERRO AO CRIAR O ARQUIVO LReductionData.dat");
    return 1;
  }
  if (!file.Write(ReductionDataLine(record, Piece(szData, 0, kReductionSerialWidth))) ||
      !file.Commit()) {
    LibraryLogLine("ERRO AO CRIAR O ARQUIVO LReductionData.dat");
    return 1;
  }
  LibraryLogLine("ARQUIVO LReductionData.dat CRIADO COM SUCESSO");
  return 0;
}

}  // namespace norvane
