// What the X reading, Z reduction and day-opening tests share: a printer scripted with one
// day's figures, the time zone of a test, and the requests found by command.
#pragma once

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "operations_fixture.h"
#include "sim/sim_memory.h"
#include "sim/sim_printer_days.h"
#include "support/mf_dump_builder.h"

namespace norvane::test {

// UTC, and central Europe with its daylight time from the last Sunday of March to the last
// Sunday of October.
inline constexpr const char* kZoneUtc = "UTC0";
inline constexpr const char* kZoneDaylight = "CET-1CEST,M3.5.0,M10.5.0/3";

// Sets TZ for the scope of a test and puts the previous value back.
class CScopedTimeZone {
 public:
  explicit CScopedTimeZone(const char* szZone) {
    if (const char* szOld = getenv("TZ")) m_old = szOld;
    setenv("TZ", szZone, 1);
    tzset();
  }
  ~CScopedTimeZone() {
    if (m_old) {
      setenv("TZ", m_old->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  CScopedTimeZone(const CScopedTimeZone&) = delete;
  CScopedTimeZone& operator=(const CScopedTimeZone&) = delete;

 private:
  std::optional<std::string> m_old;
};

// The regular files in a host folder, by name, sorted; with added, those of them not in before.
inline std::vector<std::string> RegularFileNames(const std::string& sHostFolder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(sHostFolder, error)) {
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}
inline std::vector<std::string> NamesAdded(const std::vector<std::string>& before,
                                           const std::vector<std::string>& after) {
  std::vector<std::string> added;
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
  return added;
}

// The fiscal memory of a printer of the default generation once the day of 13 March 2024 (day
// 8838) is reduced as CRZ 46, with its last COO and its gross sale, all of it at 18 %.
inline CMfScenario ReducedDayMemory(const std::string& sSerial, const std::string& sModel,
                                    uint32_t uCoo, int64_t llGross) {
  CMfScenario scenario(eMfGeneration::Default);
  stMfIdentification id;
  id.sSerial = sSerial;
  id.sModel = sModel;
  stMfReduction reduction;
  reduction.uCrz = 46;
  reduction.uCoo = uCoo;
  reduction.iCooWidth = 2;
  reduction.uCro = 7;
  reduction.llGross = llGross;
  stMfRate rate;
  rate.iHundredths = 1800;
  rate.llAmount = llGross;
  reduction.rates = {rate};
  scenario.Add(id, 8800, 100).Add(stMfVersion{0, 1, 0, 5}, 8800, 101).Add(reduction, 8838, 43200);
  return scenario;
}

// A build 311 printer of this serial and model serving that memory.
inline void ServeReducedDay(CSimMemory& memory, const std::string& sSerial,
                            const std::string& sModel, uint32_t uCoo, int64_t llGross) {
  stSimPrinterState state;
  state.sSerial = sSerial;
  state.sBuild = "311";
  state.sModel = sModel;
  memory.SetState(state);
  memory.SetFiscalMemory(
      SimFiscalMemoryOfDump(ReducedDayMemory(sSerial, sModel, uCoo, llGross).Dump()));
}

// The bakery's user data (0507), which a journal day's header takes (with its operator numbers
// when bOperator), and its ISS discount answer (0513).
inline void ScriptBakeryUserData(CSimPrinter& sim, bool bOperator) {
  std::vector<std::string> user(12, "");
  user[0] = "PADARIA BOM PAO";
  user[5] = "12.345.678/0001-90";
  user[6] = "123.456.789.110";
  if (bOperator) {
    user[8] = "007";
    user[9] = "0012";
  }
  user[10] = "01022020";
  user[11] = "3";
  sim.SetReply(0x0507, 0x0000, Reply(user));
  sim.SetReply(0x0513, 0x0000, Reply({"S"}));
}

class CFiscalDayTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    App().iFirmwareBuild = 311;
    Connect();
    ScriptDay();
    Requests();
  }

  // The bakery's user data (ScriptBakeryUserData) and what a sale asks first: decimals,
  // rounding, the ISS switch and the closing.
  void ScriptBakeryUser(bool bOperator) {
    ScriptBakeryUserData(m_sim, bOperator);
    m_sim.SetReply(0x0585, 0x0000, Reply({"3", "2"}));
    m_sim.SetReply(0x0586, 0x0000, Reply({"S", "N"}));
    m_sim.SetReply(0x0A05, 0x0000, Reply({}, 0, 0, 0x0001));
  }

  // One day of figures: counters COO 123 and CRZ 45, two ICMS rates, one non-fiscal totaliser
  // (and one whose name begins with a blank), one payment form, the clock 3 s behind the
  // system clock (13/03/2024 09:05:07), the last document at 09:30:00.
  void ScriptDay() {
    m_sim.SetReply(0x0907, 0x0000,
                   Counters({"123", "45", "7", "3", "2", "1", "9", "88", "1", "120", "0", "4"}));
    m_sim.SetReply(0x0542, 0x0000,
                   Reply({"TA", "1800", "10000", "TB", "0700", "999", "", "", ""}));
    std::vector<std::string> totals(21, "0");
    totals[0] = "987654321";  // grand total
    totals[2] = "31";         // cancellations 3, 6, 12
    totals[5] = "62";
    totals[11] = "112";
    totals[3] = "41";         // discounts 4, 7, 13
    totals[8] = "91";         // surcharges 9, 10, 14
    totals[14] = "500";       // change
    for (int i = 15; i < 21; ++i) totals[i] = std::to_string(i * 100);
    m_sim.SetReply(0x0906, 0x0000, Reply(totals));
    std::map<std::string, std::vector<std::string>> nonFiscal = {
        {"1", {"LUZ", "250", "12"}}, {"2", {" AGUA", "1", "3"}}};
    std::map<std::string, std::vector<std::string>> payments = {
        {"1", {"DINHEIRO", "1500", "0", "1"}}};
    m_sim.SetHandler([nonFiscal, payments](const stSimRequest& request) -> std::optional<stSimReply> {
      if (request.wCommand != 0x0902) return std::nullopt;
      const auto& table = request.wExtension == 0x0001 ? nonFiscal : payments;
      const std::vector<std::string> params = request.Params();
      auto it = table.find(params.empty() ? "" : params[0]);
      if (it == table.end()) return Reply({}, 0x0908);
      return Reply(it->second);
    });
    m_sim.SetReply(0x080A, 0x0000,
                   Reply({"12032024", "080000", "x", "000045", "1", "2", "3", "4", "5", "6",
                          "N", "N", "N"}));
    m_sim.SetReply(0x0502, 0x0000, Reply({"13032024", "090504"}));
    m_sim.SetReply(0x0908, 0x0000, Reply({"1", "13032024", "093000", "0"}));
  }

  // The day's totals (0906) of a day whose only figure is its gross sale (in cents): no
  // cancellation, discount or surcharge, the grand total and change of ScriptDay.
  void ScriptDayGross(int64_t llGross) {
    std::vector<std::string> totals(21, "0");
    totals[0] = "987654321";
    totals[1] = std::to_string(llGross);
    totals[14] = "500";
    m_sim.SetReply(0x0906, 0x0000, Reply(totals));
  }

  // A fresh library in place of the fixture's, wired as the library wires itself (its own
  // journal and memory runs), on the port.
  void UseOwnLibrary() {
    App().iClosePort();
    m_pApp.reset();
    m_pApp = std::make_unique<CNorvaneApp>();
    SetAppInstance(m_pApp.get());
    m_pApp->pSpreadCache = &m_spreadCache;
    m_pApp->bFirstCommand = 0;
    Connect();
  }

  // The last request of a command, "" extension and fields when none came.
  stSimRequest LastSent(uint16_t wCommand) {
    stSimRequest found;
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.wCommand == wCommand) found = request;
    }
    return found;
  }
  // The number of requests up to and including the first of a command.
  int iRequestsThrough(const std::vector<std::string>& requests, const std::string& sName) {
    for (size_t i = 0; i < requests.size(); ++i) {
      if (requests[i] == sName) return static_cast<int>(i) + 1;
    }
    return -1;
  }
};

}  // namespace norvane::test
