// The library's application object on a simulated printer behind a fake serial line on COM1,
// for tests that call the exports in chosen line states without a pseudo-terminal.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "frame/norvane_app.h"
#include "sim/link_harness.h"
#include "sim/sim_printer.h"
#include "support/fake_serial.h"

namespace norvane::test {

class FakeLineAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPrinterLink();
    m_env.AddFakePort(1, m_port);
    ConnectFakePort(m_port, m_printer);
    m_pApp = std::make_unique<CNorvaneApp>();
    SetAppInstance(m_pApp.get());
    m_pApp->bFirstCommand = 0;
    m_pApp->stSettings_.bCAT52 = 0;
  }
  void TearDown() override {
    m_pApp.reset();
    SetAppInstance(nullptr);
    ResetPrinterLink();
  }

  CSerialTestEnv m_env;
  CScopedEnv m_scope{&m_env};
  CFakeSerialPort m_port;
  CSimPrinter m_printer;
  std::unique_ptr<CNorvaneApp> m_pApp;
};

}  // namespace norvane::test
