// A library instance on a fake root, installed as the application the exported functions use,
// with a stand-in printer for the few answers the printer-free exports may ask (the serial
// number that names the printer's folder) and a recording journal.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frame/norvane_app.h"
#include "support/fake_env.h"

namespace norvane::test {

class CDataStoreJournal : public IFiscalJournal {
 public:
  int iSetSintegraData(const char* const (&aszFields)[11]) override {
    sintegra.assign(std::begin(aszFields), std::end(aszFields));
    return 0;
  }
  int iSetPafData(const char* const (&aszFields)[8]) override {
    paf.assign(std::begin(aszFields), std::end(aszFields));
    return 0;
  }
  std::vector<std::string> sintegra;
  std::vector<std::string> paf;
};

class CStandInPrinterApp : public CNorvaneApp {
 public:
  int iObterNumeroSerie(char* szSerial) override {
    if (sSerial.empty()) return 1;
    std::snprintf(szSerial, 21, "%s", sSerial.c_str());
    return 0;
  }
  std::string sSerial;  // empty: the printer does not answer
};

class ExportsTest : public ::testing::Test {
 protected:
  ExportsTest() : m_scope(&m_env) {
    m_env.SetLocalTime(2024, 3, 13, 9, 5, 7);
    m_pApp = std::make_unique<CStandInPrinterApp>();
    SetAppInstance(m_pApp.get());
    m_pApp->pJournal = &m_journal;
    m_pApp->bFirstCommand = 0;  // past the first call's printer set-up
  }
  ~ExportsTest() override {
    m_pApp.reset();
    SetAppInstance(nullptr);
  }
  CStandInPrinterApp& App() { return *m_pApp; }

  // Logging on in the mode given, without the banner.
  void LogMode(int iMode) { ASSERT_EQ(m_pApp->iSetupLog("Logs", iMode * 1000, true, "x"), 0); }

  std::string DayLog() {
    char szName[32];
    std::snprintf(szName, sizeof szName, "kolog_%02d.txt", m_env.Now().iDay);
    return ReadFileBytes(m_env.Host(std::string("\\CF\\Logs\\") + szName));
  }

  // The lines the log gained since the last call, without their time prefix.
  std::vector<std::string> NewLines() {
    std::string sAll = DayLog();
    if (sAll.size() < m_nSeen) m_nSeen = 0;
    std::vector<std::string> lines;
    size_t nPos = m_nSeen;
    while (nPos < sAll.size()) {
      size_t nEnd = sAll.find("\r\n", nPos);
      if (nEnd == std::string::npos) nEnd = sAll.size();
      std::string sLine = sAll.substr(nPos, nEnd - nPos);
      nPos = nEnd + 2;
      if (sLine.size() >= 10 && sLine[2] == ':' && sLine[5] == ':') {
        sLine = sLine.substr(10);
      } else if (sLine.find("=====") == 0 || sLine.rfind("Log Ativado - ", 0) == 0 ||
                 sLine.rfind("Arquivo criado em ", 0) == 0) {
        continue;  // the header of a new day file
      }
      if (sLine.rfind("Exec: ", 0) == 0) sLine = "Exec";
      lines.push_back(sLine);
    }
    m_nSeen = sAll.size();
    return lines;
  }

  CFakeEnv m_env;
  CScopedEnv m_scope;
  CDataStoreJournal m_journal;
  std::unique_ptr<CStandInPrinterApp> m_pApp;
  size_t m_nSeen = 0;
};

using Lines = std::vector<std::string>;

}  // namespace norvane::test
