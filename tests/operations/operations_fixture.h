// What the printer-operation tests share: a library instance on a fake root with a printer
// simulator on COM1, recording stand-ins for the journal, the segmented download cache and
// the memory runs, and helpers that script the printer's replies and read back the requests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "frame/norvane_app.h"
#include "sim/link_harness.h"
#include "sim/sim_fiscal_day.h"

namespace norvane::test {

// ---- Recording neighbours ----

class CRecordingJournal : public IFiscalJournal {
 public:
  int iSetPaths(const char* szDataFolder, const char* szPrinterFolder,
                const char* szPrinterTempFolder, const char* szJournalFile) override {
    paths.push_back({szDataFolder, szPrinterFolder, szPrinterTempFolder, szJournalFile});
    return 0;
  }
  void SetIssDiscountFlag(int32_t iFlag) override {
    issDiscountFlags.push_back(iFlag);
    Note("SetIssDiscountFlag " + std::to_string(iFlag));
  }
  std::vector<std::vector<std::string>> paths;
  std::vector<int32_t> issDiscountFlags;

  // The day's calls, each as one line: the name and its arguments joined by "|".
  void SetPrinterFamily(int32_t iFamily) override {
    Note("SetPrinterFamily " + std::to_string(iFamily));
  }
  int iSetPafCode(const char* szCode) override { return Note("SetPafCode " + Text(szCode)); }
  int iSetDayDate(const char* szDate) override { return Note("SetDayDate " + Text(szDate)); }
  int iWriteDayHeader(const char* const (&aszFields)[18]) override {
    dayHeader.assign(std::begin(aszFields), std::end(aszFields));
    return Note("WriteDayHeader");
  }
  int iWriteRzTotals(const char* szGrandTotal, const char* szCounters, const char* szGrossSale,
                     const char* szReductionCounter) override {
    return Note("WriteRzTotals " + Text(szGrandTotal) + "|" + Text(szCounters) + "|" +
                Text(szGrossSale) + "|" + Text(szReductionCounter));
  }
  int iWriteCounters(const char* const (&aszFields)[13]) override {
    std::string sLine = "WriteCounters";
    for (const char* sz : aszFields) sLine += (sLine.size() == 13 ? " " : "|") + Text(sz);
    return Note(sLine);
  }
  int iSetRzNumber(int32_t iNumber) override {
    return Note("SetRzNumber " + std::to_string(iNumber));
  }
  void SetSoftwareDateTime(const char* szDate, const char* szTime) override {
    Note("SetSoftwareDateTime " + Text(szDate) + "|" + Text(szTime));
  }
  void SetUserDateTimes(const char* szDate, const char* szTime, const char* szCro) override {
    Note("SetUserDateTimes " + Text(szDate) + "|" + Text(szTime) + "|" + Text(szCro));
  }
  int iCheckDayComplete(const char* szDate, int iFlag, int* piOtherDay) override {
    Note("CheckDayComplete " + Text(szDate) + "|" + std::to_string(iFlag));
    if (piOtherDay) *piOtherDay = iOtherDay;
    return 0;
  }
  int iGenerateFiles(const char* szMfDumpPath, int bCat52, int bPafEcf, int bSintegra,
                     int bRjSser16, int bRotate) override {
    Note("GenerateFiles " + Text(szMfDumpPath) + "|" + std::to_string(bCat52) +
         std::to_string(bPafEcf) + std::to_string(bSintegra) + std::to_string(bRjSser16) +
         std::to_string(bRotate));
    if (generateResults.empty()) return 0;
    const int iResult = generateResults.front();
    generateResults.erase(generateResults.begin());
    return iResult;
  }
  int iRotateDay() override { return Note("RotateDay"); }
  void SetDetailTapeSigner(std::function<int(const std::string&)> signer) override {
    Note(signer ? "DetailTapeSigner on" : "DetailTapeSigner off");
  }
  int iIntegrityResult() const override { return iIntegrity; }
  const char* szFinalCotepeFile() const override {
    calls.push_back("FinalCotepeFile");
    return sFinalCotepe.c_str();
  }
  int iWriteTotaliser(const int32_t (&aiNumbers)[5], const char* szName, const char* szDate,
                      const char* szTime) override {
    std::string sLine = "WriteTotaliser " + Text(szName);
    for (int32_t i : aiNumbers) sLine += "|" + std::to_string(i);
    return Note(sLine + "|" + Text(szDate) + "|" + Text(szTime));
  }
  void UpsertNonFiscalTotal(int32_t iReduction, const char* szName, int64_t llAmount) override {
    Note("UpsertNonFiscalTotal " + std::to_string(iReduction) + "|" + Text(szName) + "|" +
         std::to_string(llAmount));
  }
  void UpsertPaymentTotal(int32_t iReduction, const char* szName, int64_t llAmount) override {
    Note("UpsertPaymentTotal " + std::to_string(iReduction) + "|" + Text(szName) + "|" +
         std::to_string(llAmount));
  }
  mutable std::vector<std::string> calls;
  std::vector<std::string> dayHeader;
  int iOtherDay = 0;   // what iCheckDayComplete answers
  int iIntegrity = 0;  // what iIntegrityResult answers
  std::vector<int> generateResults;  // what the next iGenerateFiles answer (then 0)
  std::string sFinalCotepe = "cotepe.txt";

 private:
  static std::string Text(const char* sz) { return sz != nullptr ? sz : "(null)"; }
  int Note(const std::string& sLine) {
    calls.push_back(sLine);
    return 0;
  }
};

// Every update of the segmented cache, by name, in order.
class CRecordingSpreadCache : public IMfdSpreadCache {
 public:
  int iUpdateAfterDocument() override { return Note("AfterDocument"); }
  int iUpdateAfterDocumentB() override { return Note("AfterDocumentB"); }
  int iUpdateAfterCommand() override { return Note("AfterCommand"); }
  int iUpdateBeforeLeituraX() override { return Note("BeforeLeituraX"); }
  int iCloseDay() override { return Note("CloseDay"); }
  int iDeleteCache() override { return Note("DeleteCache"); }
  std::vector<std::string> calls;

 private:
  int Note(const char* szName) {
    calls.push_back(szName);
    return 0;
  }
};

// Every memory-run entry point called, by name; each answers iResult.
class CRecordingMemoryRuns : public IMemoryRuns {
 public:
  int iObterDadosMFMFD(const char*, const char*, int, int, int, int, const char*,
                       char*) override {
    return Note("ObterDadosMFMFD");
  }
  int iObterArquivoMFD(const char*, const char*, int, const char*) override {
    return Note("ObterArquivoMFD");
  }
  int iDownloadMFIncrement(const char* szFile) override {
    downloads.push_back(szFile);
    return Note("DownloadMFIncrement");
  }
  int iWriteReductionDataFromMirror(const char*) override {
    return Note("WriteReductionDataFromMirror");
  }
  int iGenerateFilesAfterReducaoZ(stReductionData record) override {
    generated.push_back(record);
    return Note("GenerateFilesAfterReducaoZ");
  }
  std::vector<stReductionData> generated;  // the records handed to the after-reduction run
  std::vector<std::string> downloads;      // the files of iDownloadMFIncrement
  std::vector<std::string> calls;
  int iResult = 0;

 private:
  int Note(const char* szName) {
    calls.push_back(szName);
    return iResult;
  }
};

// ---- Replies ----

// A reply with data fields and the three words.
inline stSimReply Reply(std::vector<std::string> data, uint16_t wReturnCode = 0,
                        uint16_t wPrinterStatus = 0, uint16_t wFiscalStatus = 0) {
  stSimReply reply;
  reply.data = std::move(data);
  reply.wReturnCode = wReturnCode;
  reply.wPrinterStatus = wPrinterStatus;
  reply.wFiscalStatus = wFiscalStatus;
  return reply;
}

// The printer data (0402): serial number, model name and firmware version text.
inline stSimReply PrinterData(const std::string& sSerial, const std::string& sModel,
                              const std::string& sVersion = "01.00.05") {
  return Reply({sSerial, "KORVA", "ECF-IF", sModel, "MFD", sVersion, "x7", "x8", "x9"});
}

// The statistics reply that answers the firmware build (090B): data field 18.
inline stSimReply FirmwareBuild(const std::string& sBuild) {
  std::vector<std::string> data(18, "0");
  data[17] = sBuild + "0123";
  return Reply(data);
}

// The counters (0907): the first ones given, "0" for the rest of the fourteen.
inline stSimReply Counters(std::vector<std::string> first) {
  first.resize(14, "0");
  return Reply(first);
}

// A request as "CCCC/EEEE" (command and extension word in hexadecimal).
inline std::string RequestName(const stSimRequest& request) {
  char sz[16];
  std::snprintf(sz, sizeof sz, "%04X/%04X", request.wCommand, request.wExtension);
  return sz;
}

// ---- Fixture ----

class COperationsTest : public CSimulatedPrinterTest {
 protected:
  void SetUp() override {
    CSimulatedPrinterTest::SetUp();
    m_env.SetLocalTime(2024, 3, 13, 9, 5, 7);
    m_pApp = std::make_unique<CNorvaneApp>();
    SetAppInstance(m_pApp.get());
    m_pApp->pJournal = &m_journal;
    m_pApp->pSpreadCache = &m_spreadCache;
    m_pApp->pMemoryRuns = &m_memoryRuns;
    m_pApp->bFirstCommand = 0;  // the first call's set-up has its own tests
    // No automatic files, so no call asks the serial number for the journal's folders; the
    // tests of the set-up switch them on.
    m_pApp->stSettings_.bCAT52 = 0;
    // A printer that answers every query with zeros, and one of family 1 for the folders.
    m_sim.SetReply(0x0402, 0x0000, PrinterData("KV01000001", "RQ-P59 KX"));
    m_sim.SetReply(0x090B, 0x0000, FirmwareBuild("311"));
  }
  void TearDown() override {
    m_pApp.reset();
    SetAppInstance(nullptr);
    CSimulatedPrinterTest::TearDown();
  }

  CNorvaneApp& App() { return *m_pApp; }
  // Opens the port on the simulator through the application (as the serial exports do).
  void Connect(int iSpeed = 9600) { ASSERT_EQ(App().iOpenPort(kSimPort, iSpeed, "n", 8, 1), 0); }
  // A fresh library in place of the fixture's, wired as the library wires itself (its own
  // journal and memory runs), on the port of a printer that keeps its own day: COO 122, CRZ 45,
  // CCF 87, the grand total 10.000,00, firmware build 311.
  void UseOwnLibraryOnALiveDay() {
    App().iClosePort();
    m_pApp.reset();
    m_pApp = std::make_unique<CNorvaneApp>();
    SetAppInstance(m_pApp.get());
    m_pApp->pSpreadCache = &m_spreadCache;
    m_pApp->bFirstCommand = 0;
    m_pApp->iFirmwareBuild = 311;
    m_sim.WithDay([](CSimFiscalDay& day) {
      day.SetCounter(eSimCounter::kCoo, 122);
      day.SetCounter(eSimCounter::kCrz, 45);
      day.SetCounter(eSimCounter::kCcf, 87);
      day.SetGrandTotal(1000000);
    });
    Connect();
  }
  // The printer's day in the state a test's scripted replies describe, as a point of sale
  // leaves it before the call under test (the day refuses a sale with no ticket open, a close
  // of nothing, a cancel of a document it does not hold): a ticket open, with one item of 1,00
  // or none; a non-fiscal voucher of 12,50 closed last; a managerial report open.
  void TicketOpenOnThePrinter(bool bWithItem = true) {
    CarryOutOnThePrinter({{0x0A01, 0x0000, {"", ""}}});
    if (bWithItem) CarryOutOnThePrinter({{0x0A02, 0x0000, {"1", "D", "1000", "UN", "100", "TA"}}});
  }
  // A ticket of one item of 1,00 paid in full, open for its close (opened first when none is).
  void TicketPaidOnThePrinter() {
    bool bOpen = false;
    m_sim.WithDay([&](CSimFiscalDay& day) { bOpen = day.bTicketOpen(); });
    if (!bOpen) TicketOpenOnThePrinter();
    CarryOutOnThePrinter({{0x0A05, 0x0000, {"01", "100", "", ""}}});
  }
  void VoucherClosedOnThePrinter() {
    CarryOutOnThePrinter({{0x0E01, 0x0000, {"02"}}, {0x0E15, 0x0000, {"02", "1250"}},
                          {0x0E06, 0x0001, {}}});
  }
  void ReportOpenOnThePrinter() { CarryOutOnThePrinter({{0x0E01, 0x0004, {"01"}}}); }
  struct stCarriedOut {
    uint16_t wCommand, wExtension;
    std::vector<std::string> params;
  };
  void CarryOutOnThePrinter(const std::vector<stCarriedOut>& commands) {
    m_sim.WithDay([&](CSimFiscalDay& day) {
      for (const stCarriedOut& c : commands) {
        EXPECT_EQ(day.CarryOut(c.wCommand, c.wExtension, c.params), 0) << std::hex << c.wCommand;
      }
    });
  }
  // The requests the printer received since the last call, as "CCCC/EEEE".
  std::vector<std::string> Requests() {
    std::vector<std::string> names;
    for (const stSimRequest& request : m_sim.Requests()) names.push_back(RequestName(request));
    m_sim.ClearTrace();
    return names;
  }
  // Logging on (mode 1, no banner) into "\CF\Logs\".
  void LogOn() { ASSERT_EQ(App().iSetupLog("Logs", 1000, true, "x"), 0); }
  // The day log's raw bytes.
  std::string DayLog() {
    char szName[32];
    std::snprintf(szName, sizeof szName, "kolog_%02d.txt", m_env.Now().iDay);
    return ReadFileBytes(m_env.Host(std::string("\\CF\\Logs\\") + szName));
  }
  // The day log's timed lines since the last call, without the time prefix (a new day file's
  // header and the rows of frame dumps have none).
  std::vector<std::string> NewLogLines() {
    std::string sAll = DayLog();
    std::vector<std::string> lines;
    size_t nPos = std::min(m_nLogSeen, sAll.size());
    while (nPos < sAll.size()) {
      size_t nEnd = sAll.find("\r\n", nPos);
      if (nEnd == std::string::npos) nEnd = sAll.size();
      std::string sLine = sAll.substr(nPos, nEnd - nPos);
      if (sLine.size() >= 10 && sLine[2] == ':' && sLine[5] == ':') {
        lines.push_back(sLine.substr(10));
      }
      nPos = nEnd + 2;
    }
    m_nLogSeen = sAll.size();
    return lines;
  }
  // The "HLI" and "HLO" lines among them (the call's own lines, without the closing timing).
  std::vector<std::string> CallLines() {
    std::vector<std::string> lines;
    for (const std::string& sLine : NewLogLines()) {
      if (sLine.rfind("HLI", 0) == 0 || sLine.rfind("HLO", 0) == 0) lines.push_back(sLine);
    }
    return lines;
  }

  CRecordingJournal m_journal;
  CRecordingSpreadCache m_spreadCache;
  CRecordingMemoryRuns m_memoryRuns;
  std::unique_ptr<CNorvaneApp> m_pApp;
  size_t m_nLogSeen = 0;
};

}  // namespace norvane::test
