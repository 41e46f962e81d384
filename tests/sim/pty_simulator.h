// The printer simulator on a pseudo-terminal: the slave side is published as
// <root>/dev/COM<n>, where the library opens it like any serial port, and a thread answers
// on the master side. The simulator keeps a slave descriptor of its own open, so the library
// may close and reopen the port.
//
// In tests, start it with the test environment: every sleep of the library then first waits
// (in real time, briefly) until the simulator has answered everything the library wrote, so
// the fake clock never runs past an answer that is on its way and a silent printer costs no
// real time.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "sim/sim_printer.h"

namespace norvane::test {

class CSerialTestEnv;

class CPrinterSimulator : public CSimPrinter {
 public:
  CPrinterSimulator() = default;
  ~CPrinterSimulator() override;

  // Opens the pseudo-terminal, publishes it as <sRoot>/dev/COM<iPort> and starts answering.
  // False (with the reason in Error()) when any step fails.
  bool Start(const std::string& sRoot, int iPort);
  // The same under the test environment's root, with the library's sleeps settling on it.
  bool Start(CSerialTestEnv& env, int iPort);
  // Stops answering, removes the published link and closes the pseudo-terminal.
  void Stop();
  // Paced, the line costs what a real wire does at the host's line speed (ten bits a byte):
  // a request is heard only once its bytes have crossed the line, and each reply byte reaches
  // the host a byte time after the one before. Set before Start; for the program, not for
  // tests on the fake clock.
  void SetPace(bool bPace) { m_bPace = bPace; }

  // Waits, at most two seconds of real time, until every byte the host wrote has been read
  // and answered; then hands over the next frame a late answer owes (kLateBusyFrames), the
  // fake clock moving on by the gap between two such frames first.
  void Settle();
  void SetLateFrameGapMs(uint32_t dwMs) { m_dwLateGapMs = dwMs; }

  // Paced, where an exchange's time beyond the wire goes: when the simulator last read bytes
  // of the host, and when the last byte of its last reply was due and when it was handed over.
  struct stPaceTimes {
    std::chrono::steady_clock::time_point tHostBytesRead;
    std::chrono::steady_clock::time_point tLastByteDue;
    std::chrono::steady_clock::time_point tLastByteSent;
  };
  stPaceTimes PaceTimes();

  const std::string& SlavePath() const { return m_sSlavePath; }
  const std::string& PublishedPath() const { return m_sPublished; }
  const std::string& Error() const { return m_sError; }
  // Line speed the host has set on the port.
  uint32_t LineSpeed() const;

 private:
  void Run();
  bool bFail(const std::string& sWhat);
  // Answers what the host wrote; with bReleaseLate also the next frame a late answer owes.
  void Pump(bool bReleaseLate = false);
  // The paced pump; returns when it next has something to do (or max() when it waits for
  // the host only).
  std::chrono::steady_clock::time_point PacedPump();

  int m_fdMaster = -1;
  int m_fdSlave = -1;
  int m_afdWake[2] = {-1, -1};
  std::string m_sSlavePath;
  std::string m_sPublished;
  std::string m_sError;
  std::thread m_thread;
  std::atomic<bool> m_bStop{false};
  std::mutex m_stepMutex;   // held while input is read and answered
  std::string m_sPending;   // answer bytes the line has not taken yet
  CSerialTestEnv* m_pEnv = nullptr;

  using Clock = std::chrono::steady_clock;
  bool m_bPace = false;
  Clock::time_point m_tLineFree{};                       // end of everything on the line
  std::deque<std::pair<Clock::time_point, std::string>> m_heard;  // host bytes, when heard
  std::deque<std::pair<Clock::time_point, char>> m_paced;         // reply bytes, when due
  stPaceTimes m_paceTimes;
  int m_iSleepHook = 0;
  std::atomic<uint32_t> m_dwLateGapMs{0};
};

}  // namespace norvane::test
