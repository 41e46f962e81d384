// Tests of the shared library as an application loads it, with the printer simulator on COM1:
// the day log on, no automatic file, the port open and the printer set-up done by a first call.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "exports/loaded_library.h"
#include "sim/pty_simulator.h"
#include "sim/sim_script.h"
#include "support/build_paths.h"

namespace norvane::test {

class CLoadedSimTest : public ::testing::Test {
 public:
  static constexpr int kLoadedSimPort = 1;
  static constexpr int kLoadedSimSpeed = 9600;

 protected:
  void SetUp() override {
    ASSERT_NE(Library().Handle(), nullptr) << Library().Error();
    std::string sError;
    ASSERT_TRUE(LoadSimScriptFile(SourcePath("examples/demo_printer.sim"), m_sim, sError))
        << sError;
    ASSERT_TRUE(m_sim.Start(Library().Root().string(), kLoadedSimPort)) << m_sim.Error();
    Function<int(const char*, int)>("KORVA_Log")("Logs", 1);
    // No automatic file: with one on, the begin step of the per-command mode reads the serial
    // number at every call to point the journal at the printer's folders again.
    ASSERT_EQ(Function<int(int)>("KORVA_Config_Habilita_CAT52_Auto")(0), 0);
    ASSERT_EQ(
        Function<int(int, int)>("KORVA_Serial_Abrir_Porta")(kLoadedSimSpeed, kLoadedSimPort), 0);
    // The first printer call does the printer set-up; the calls looked at come after it.
    char szClock[15] = "";
    ASSERT_EQ(Function<int(char*)>("KORVA_Obter_Hora_Relogio")(szClock), 0);
    m_sim.Settle();
    NewDayLogText();
  }
  void TearDown() override { m_sim.Stop(); }

  static CLoadedLibrary& Library() { return CLoadedLibrary::Get(); }
  template <class Signature>
  Signature* Function(const char* szName) {
    Signature* pfn = Library().Function<Signature>(szName);
    EXPECT_NE(pfn, nullptr) << szName;
    return pfn;
  }

  // What the day log gained since the last read, as written.
  std::string NewDayLogText() {
    std::filesystem::path file;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(Library().Root() / "CF" / "Logs")) {
      if (entry.path().filename().string().rfind("kolog_", 0) == 0) file = entry.path();
    }
    if (file != m_dayLogFile) {
      m_dayLogFile = file;
      m_nDayLogSeen = 0;
    }
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(m_nDayLogSeen));
    std::stringstream text;
    text << in.rdbuf();
    m_nDayLogSeen += text.str().size();
    return text.str();
  }

  CPrinterSimulator m_sim;

 private:
  std::filesystem::path m_dayLogFile;
  size_t m_nDayLogSeen = 0;
};

}  // namespace norvane::test
