// A library instance of its own on a temporary root with fake clocks, installed as the
// application the exported functions use.
#pragma once

#include <memory>
#include <string>

#include "frame/norvane_app.h"
#include "support/fake_env.h"

namespace norvane::test {

class CAppFixture {
 public:
  CAppFixture() : m_scope(&m_env) {}
  ~CAppFixture() {
    m_pApp.reset();
    SetAppInstance(nullptr);
  }

  // Loads the library (runs the load sequence) on the fake root.
  CNorvaneApp& Load() { return LoadAs<CNorvaneApp>(); }
  // Loads a test subclass that stands in for the printer's answers.
  template <class T>
  T& LoadAs() {
    auto pApp = std::make_unique<T>();
    T& app = *pApp;
    m_pApp = std::move(pApp);
    SetAppInstance(m_pApp.get());
    return app;
  }
  void Unload() {
    m_pApp.reset();
    SetAppInstance(nullptr);
  }
  CNorvaneApp& App() { return *m_pApp; }
  CFakeEnv& Env() { return m_env; }

  // The day file of the log folder "\CF\Logs\" for the fake clock's day, with CR LF kept.
  std::string DayLog(const std::string& sFolder = "\\CF\\Logs\\") const {
    char szName[32];
    stLocalTime now = const_cast<CFakeEnv&>(m_env).Now();
    std::snprintf(szName, sizeof szName, "kolog_%02d.txt", now.iDay);
    return ReadFileBytes(m_env.Host(sFolder + szName));
  }

 private:
  CFakeEnv m_env;
  CScopedEnv m_scope;
  std::unique_ptr<CNorvaneApp> m_pApp;
};

}  // namespace norvane::test
