// Test environment: the POSIX file system under a temporary root, with clocks that the test
// sets and that advance at once when the library sleeps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/env.h"

namespace norvane::test {

class CFakeEnv : public CPosixEnv {
 public:
  // Makes a fresh temporary root; removed with everything in it at destruction.
  CFakeEnv();
  ~CFakeEnv() override;

  // Local wall time the clock starts from (interpreted in the process's TZ).
  void SetLocalTime(int iYear, int iMonth, int iDay, int iHour, int iMinute, int iSecond);
  void SetWallClockMs(int64_t llMs) { m_llWallMs = llMs; }
  void SetTick(uint32_t dwTick) { m_dwTick = dwTick; }
  // Moves every clock forward.
  void Advance(uint32_t dwMs);

  uint32_t TickCount() override { return m_dwTick; }
  int64_t MonotonicMs() override { return m_llMonotonicMs; }
  int64_t WallClockMs() override { return m_llWallMs; }
  void SleepMs(uint32_t dwMs) override {
    m_llSleptMs += dwMs;
    ++m_llSleeps;
    Advance(dwMs);
  }
  void RepaintWindow(uintptr_t hWindow) override { m_repainted.push_back(hWindow); }
  // Files whose syncs are counted, with the folder syncs, as flushes.
  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags,
                                     unsigned uMode = 0644) override;
  bool SyncFolder(const std::string& sPath) override;
  int64_t Flushes() const { return m_llFlushes; }
  // Only devices published under the root: a test never opens a serial port of the host
  // (/dev/ttyS<n>), whatever port number the library tries.
  std::unique_ptr<CSerialDevice> OpenSerial(const std::string& sPath) override;

  int64_t SleptMs() const { return m_llSleptMs; }
  int64_t Sleeps() const { return m_llSleeps; }
  const std::vector<uintptr_t>& Repainted() const { return m_repainted; }

  // Host path under the root of a printer-style path (\dir\file, C:\dir\file, a bare name).
  std::string Host(const std::string& sPath) const;

 private:
  uint32_t m_dwTick = 1000;
  int64_t m_llMonotonicMs = 1000000;
  int64_t m_llWallMs = 0;
  int64_t m_llSleptMs = 0;
  int64_t m_llSleeps = 0;
  int64_t m_llFlushes = 0;
  std::vector<uintptr_t> m_repainted;
};

// Installs an environment for the scope of a test.
class CScopedEnv {
 public:
  explicit CScopedEnv(CEnv* pEnv) : m_pOld(SetEnv(pEnv)) {}
  ~CScopedEnv() { SetEnv(m_pOld); }
  CScopedEnv(const CScopedEnv&) = delete;
  CScopedEnv& operator=(const CScopedEnv&) = delete;

 private:
  CEnv* m_pOld;
};

// Reads a whole host file as bytes ("" when missing).
std::string ReadFileBytes(const std::string& sHostPath);
void WriteFileBytes(const std::string& sHostPath, const std::string& sData);
// Creates a host folder with its parents.
void MakeFolders(const std::string& sHostPath);
// Runs body in a forked child that an alarm ends when it blocks (on a FIFO, a device); its exit
// code, or -1 when it was stopped or died.
int RunGuarded(const std::function<int()>& body);

}  // namespace norvane::test
