/*
 * Runs a simulated printer on the master side of a pseudo-terminal and publishes the slave side as
 * a COM link under the test root. Start prepares the descriptors and the link before the thread
 * that uses them; Stop releases them after joining it. Unpaced, Pump feeds the printer what the
 * host wrote and returns the answer as soon as the line takes it. Paced, PacedPump delays both
 * directions to the line speed. The thread and the test's sleep hook can both pump, so m_stepMutex
 * guards the printer and its queues.
 */
#include "sim/pty_simulator.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "support/fake_serial.h"

namespace norvane::test {

namespace {

uint32_t BaudOf(speed_t speed) {
  switch (speed) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
  }
}

bool bMakeRaw(int fd) {
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return false;
  cfmakeraw(&tio);
  return tcsetattr(fd, TCSANOW, &tio) == 0;
}

}  // namespace

CPrinterSimulator::~CPrinterSimulator() { Stop(); }

bool CPrinterSimulator::bFail(const std::string& sWhat) {
  // The message is built before Stop, whose own system calls may overwrite errno.
  m_sError = sWhat + ": " + strerror(errno);
  Stop();
  return false;
}

bool CPrinterSimulator::Start(const std::string& sRoot, int iPort) {
  if (m_fdMaster >= 0) {
    m_sError = "already started";
    return false;
  }
  m_bStop = false;
  // Non-blocking, so the read loops end when the line is empty and do not hang with the mutex
  // held.
  m_fdMaster = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (m_fdMaster < 0) return bFail("posix_openpt");
  if (grantpt(m_fdMaster) != 0 || unlockpt(m_fdMaster) != 0) return bFail("unlockpt");
  char szName[128];
  if (ptsname_r(m_fdMaster, szName, sizeof szName) != 0) return bFail("ptsname");
  m_sSlavePath = szName;
  // Kept open for the simulator's whole life: it holds the line up while the host has its end
  // closed, and LineSpeed reads the host's speed setting through it.
  m_fdSlave = open(szName, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (m_fdSlave < 0) return bFail("open " + m_sSlavePath);
  // Raw mode on the line, since a terminal's default settings would echo the answers and translate
  // line ends and control bytes.
  if (!bMakeRaw(m_fdSlave) || !bMakeRaw(m_fdMaster)) return bFail("raw mode");
  if (pipe2(m_afdWake, O_CLOEXEC | O_NONBLOCK) != 0) return bFail("pipe");

  std::error_code ec;
  std::filesystem::create_directories(sRoot + "/dev", ec);
  std::string sLink = sRoot + "/dev/COM" + std::to_string(iPort);
  std::filesystem::remove(sLink, ec);
  if (symlink(m_sSlavePath.c_str(), sLink.c_str()) != 0) return bFail("symlink " + sLink);
  // Recorded only once the link exists, so a failed Start does not make Stop look for a link of
  // its own.
  m_sPublished = sLink;

  m_thread = std::thread([this] { Run(); });
  return true;
}

bool CPrinterSimulator::Start(CSerialTestEnv& env, int iPort) {
  if (!Start(env.Root(), iPort)) return false;
  m_pEnv = &env;
  m_iSleepHook = env.AddSleepHook([this] { Settle(); });
  return true;
}

// Each step checks and clears its own state, so this also serves a half-finished Start and a
// second call. The sleep hook goes first, so that no later sleep pumps closed descriptors.
void CPrinterSimulator::Stop() {
  if (m_pEnv != nullptr) {
    m_pEnv->RemoveSleepHook(m_iSleepHook);
    m_pEnv = nullptr;
  }
  if (m_thread.joinable()) {
    m_bStop = true;
    char c = 0;
    if (write(m_afdWake[1], &c, 1) < 0) {
      // The pipe is full of earlier wake-ups: the thread is woken anyway.
    }
    m_thread.join();
  }
  if (!m_sPublished.empty()) {
    char szTarget[256];
    ssize_t n = readlink(m_sPublished.c_str(), szTarget, sizeof szTarget - 1);
    // The link is removed only if it still leads to this terminal; another simulator may have
    // published the same port since.
    if (n > 0 && std::string(szTarget, static_cast<size_t>(n)) == m_sSlavePath) {
      unlink(m_sPublished.c_str());
    }
    m_sPublished.clear();
  }
  for (int* pfd : {&m_fdSlave, &m_fdMaster, &m_afdWake[0], &m_afdWake[1]}) {
    if (*pfd >= 0) close(*pfd);
    *pfd = -1;
  }
}

uint32_t CPrinterSimulator::LineSpeed() const {
  termios tio{};
  if (m_fdSlave < 0 || tcgetattr(m_fdSlave, &tio) != 0) return 0;
  return BaudOf(cfgetospeed(&tio));
}

void CPrinterSimulator::Pump(bool bReleaseLate) {
  std::lock_guard lock(m_stepMutex);
  uint8_t abBuffer[4096];
  for (;;) {
    ssize_t n = read(m_fdMaster, abBuffer, sizeof abBuffer);
    if (n <= 0) break;
    Feed(abBuffer, static_cast<size_t>(n), LineSpeed(), m_sPending);
  }
  if (bReleaseLate && bReleaseLateFrame(m_sPending) && m_pEnv != nullptr) {
    // The fake clock moves before the late bytes are written, so the host sees the gap ahead of
    // them.
    m_pEnv->Advance(m_dwLateGapMs);
  }
  while (!m_sPending.empty()) {
    ssize_t n = write(m_fdMaster, m_sPending.data(), m_sPending.size());
    if (n <= 0) break;  // the line is full: the rest goes when it takes more
    m_sPending.erase(0, static_cast<size_t>(n));
  }
}

// A read on a pseudo-terminal waits for bytes still being handed over, so pumping here sees
// everything the host has written so far.
void CPrinterSimulator::Settle() {
  if (m_fdMaster >= 0) Pump(true);
}

CPrinterSimulator::stPaceTimes CPrinterSimulator::PaceTimes() {
  std::lock_guard lock(m_stepMutex);
  return m_paceTimes;
}

CPrinterSimulator::Clock::time_point CPrinterSimulator::PacedPump() {
  std::lock_guard lock(m_stepMutex);
  const uint32_t dwBaud = LineSpeed();
  // Ten bits a byte, counting start and stop: at 9600 baud 1,041,666 ns. An unknown speed reads as
  // 0 and means no delay.
  const Clock::duration byteTime =
      std::chrono::nanoseconds(dwBaud != 0 ? 10'000'000'000LL / dwBaud : 0);
  Clock::time_point now = Clock::now();
  uint8_t abBuffer[4096];
  for (;;) {
    ssize_t n = read(m_fdMaster, abBuffer, sizeof abBuffer);
    if (n <= 0) break;
    m_paceTimes.tHostBytesRead = now;
    // The chunk counts as heard when its last byte would have arrived: 3 bytes on a free line at
    // 9600 baud are due about 3.1 ms from now.
    m_tLineFree = std::max(now, m_tLineFree) + byteTime * n;
    m_heard.emplace_back(m_tLineFree, std::string(reinterpret_cast<char*>(abBuffer),
                                                  static_cast<size_t>(n)));
  }
  while (!m_heard.empty() && m_heard.front().first <= now) {
    const auto& [tHeard, sBytes] = m_heard.front();
    std::string sAnswer;
    Feed(reinterpret_cast<const uint8_t*>(sBytes.data()), sBytes.size(), dwBaud, sAnswer);
    Clock::time_point t = std::max(tHeard, m_tLineFree);
    for (char c : sAnswer) m_paced.emplace_back(t += byteTime, c);
    m_tLineFree = t;
    // Last in the loop, because tHeard and sBytes refer into the element removed here.
    m_heard.pop_front();
  }
  std::string sDue;
  for (size_t i = 0; i < m_paced.size() && m_paced[i].first <= now; ++i) {
    sDue += m_paced[i].second;
  }
  if (!sDue.empty()) {
    ssize_t n = write(m_fdMaster, sDue.data(), sDue.size());
    if (n > 0 && static_cast<size_t>(n) == m_paced.size()) {
      m_paceTimes.tLastByteDue = m_paced.back().first;
      m_paceTimes.tLastByteSent = Clock::now();
    }
    // A failed write returns -1 and removes nothing; after a partial one the unsent bytes stay
    // queued with their due times.
    for (ssize_t i = 0; i < n; ++i) m_paced.pop_front();
  }
  Clock::time_point tNext = Clock::time_point::max();
  if (!m_heard.empty()) tNext = m_heard.front().first;
  // An overdue byte gives now rather than a past time. Run sees it as blocked and waits for the
  // line to accept output.
  if (!m_paced.empty()) tNext = std::min(tNext, std::max(m_paced.front().first, now));
  return tNext;
}

void CPrinterSimulator::Run() {
  // Paced, a byte is due every few tens of microseconds at the higher speeds: the default
  // timer slack would stretch each wait by as much.
  if (m_bPace) prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  while (m_bPace && !m_bStop) {
    Clock::time_point tNext = PacedPump();
    Clock::time_point now = Clock::now();
    // Bytes already due wait for the line to take them; otherwise until the next is due.
    const bool bBlocked = tNext <= now;
    pollfd fds[2] = {{m_fdMaster, static_cast<short>(POLLIN | (bBlocked ? POLLOUT : 0)), 0},
                     {m_afdWake[0], POLLIN, 0}};
    Clock::duration wait = std::chrono::milliseconds(100);
    if (!bBlocked && tNext != Clock::time_point::max()) wait = std::min(wait, tNext - now);
    // A timespec because milliseconds are too coarse: at 115200 baud a byte lasts about 87
    // microseconds.
    timespec ts{};
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
    ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    int r = ppoll(fds, 2, &ts, nullptr);
    if (m_bStop) break;
    if (r < 0 && errno != EINTR) break;
    if (fds[0].revents & (POLLHUP | POLLERR)) usleep(1000);  // no slave open: wait for one
  }
  while (!m_bPace && !m_bStop) {
    bool bPending;
    {
      std::lock_guard lock(m_stepMutex);
      bPending = !m_sPending.empty();
    }
    // Output is polled only while bytes are pending; otherwise a writable line would end every
    // wait at once and the loop would spin.
    pollfd fds[2] = {{m_fdMaster, static_cast<short>(POLLIN | (bPending ? POLLOUT : 0)), 0},
                     {m_afdWake[0], POLLIN, 0}};
    int r = poll(fds, 2, 100);
    if (m_bStop) break;
    if (r < 0 && errno != EINTR) break;
    if (fds[0].revents & (POLLHUP | POLLERR)) usleep(1000);  // no slave open: wait for one
    Pump();
  }
}

}  // namespace norvane::test
