#include <errno.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "platform/env.h"
#include "platform/fork_safety.h"
#include "platform/paths.h"
#include "platform/serial_device.h"

namespace norvane {

namespace {

speed_t BaudConstant(uint32_t dwBaud) {
  switch (dwBaud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
  }
}

// Pseudo-terminals and some adapters have no modem lines or error counters: the ioctl
// answers one of these.
bool NotSupported(int iErrno) { return iErrno == ENOTTY || iErrno == EINVAL; }

class CPosixSerialDevice : public CSerialDevice {
 public:
  explicit CPosixSerialDevice(int fd) : m_fd(fd) { TakeLineErrors(); }
  ~CPosixSerialDevice() override { Close(); }

  bool Configure(const stSerialLineSettings& settings) override {
    termios tio{};
    if (tcgetattr(m_fd, &tio) != 0) return false;
    cfmakeraw(&tio);
    speed_t speed = BaudConstant(settings.dwBaud);
    if (speed == B0) {
      errno = EINVAL;
      return false;
    }
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    switch (settings.iDataBits) {
      case 5: tio.c_cflag |= CS5; break;
      case 6: tio.c_cflag |= CS6; break;
      case 7: tio.c_cflag |= CS7; break;
      default: tio.c_cflag |= CS8; break;
    }
    switch (settings.cParity) {
      case 'e': case 'E': tio.c_cflag |= PARENB; tio.c_iflag |= INPCK; break;
      case 'o': case 'O': tio.c_cflag |= PARENB | PARODD; tio.c_iflag |= INPCK; break;
      default: break;
    }
    if (settings.iStopBits == 2) tio.c_cflag |= CSTOPB;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (tcsetattr(m_fd, TCSANOW, &tio) != 0) return false;
    // Modem outputs where the device has them; a pseudo-terminal has none.
    int iRts = TIOCM_RTS;
    ioctl(m_fd, TIOCMBIC, &iRts);
    int iDtr = TIOCM_DTR;
    if (settings.bHandshake) ioctl(m_fd, TIOCMBIS, &iDtr);
    return true;
  }

  int64_t Write(const uint8_t* pData, size_t nSize) override {
    for (;;) {
      ssize_t n = ::write(m_fd, pData, nSize);
      if (n >= 0) return n;
      if (errno == EINTR) continue;
      if (errno == EAGAIN) return 0;
      return -1;
    }
  }

  int64_t ReadAvailable(uint8_t* pData, size_t nSize) override {
    for (;;) {
      ssize_t n = ::read(m_fd, pData, nSize);
      if (n >= 0) return n;
      if (errno == EINTR) continue;
      if (errno == EAGAIN) return 0;
      return -1;
    }
  }

  // poll, not FIONREAD: only poll and read see bytes a pseudo-terminal is still handing over.
  bool WaitReadable(int iTimeoutMs) override { return bPoll(POLLIN, iTimeoutMs); }
  bool WaitWritable(int iTimeoutMs) override { return bPoll(POLLOUT, iTimeoutMs); }

  bool TakeLineErrors() override {
    serial_icounter_struct counters{};
    if (ioctl(m_fd, TIOCGICOUNT, &counters) != 0) return false;
    long lErrors = static_cast<long>(counters.frame) + counters.overrun + counters.parity +
                   counters.brk + counters.buf_overrun;
    bool bNew = m_bCounted && lErrors != m_lErrors;
    m_lErrors = lErrors;
    m_bCounted = true;
    return bNew;
  }

  bool ModemLines(bool& bCts, bool& bDsr) override {
    int iBits = 0;
    if (ioctl(m_fd, TIOCMGET, &iBits) != 0) {
      if (!NotSupported(errno)) return false;
      bCts = bDsr = true;
      return true;
    }
    bCts = (iBits & TIOCM_CTS) != 0;
    bDsr = (iBits & TIOCM_DSR) != 0;
    return true;
  }

  bool Purge() override { return m_fd >= 0 && tcflush(m_fd, TCIOFLUSH) == 0; }

  void Close() override {
    if (m_fd >= 0) {
      ::flock(m_fd, LOCK_UN);
      ForgetHeldDescriptor(m_fd);
      ::close(m_fd);
      m_fd = -1;
    }
  }

 private:
  // True when the descriptor is ready for the event, or in a state (hang-up, error) that the
  // next read or write reports at once. A signal does not stretch the wait.
  bool bPoll(short shEvent, int iTimeoutMs) {
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    int iLeft = iTimeoutMs;
    for (;;) {
      pollfd p{m_fd, shEvent, 0};
      int r = poll(&p, 1, iLeft);
      if (r > 0) return true;
      if (r == 0 || errno != EINTR) return false;
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      int64_t llSpent = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
      if (llSpent >= iTimeoutMs) return false;
      iLeft = iTimeoutMs - static_cast<int>(llSpent);
    }
  }

  int m_fd;
  long m_lErrors = 0;
  bool m_bCounted = false;
};

}  // namespace

std::unique_ptr<CSerialDevice> OpenPosixSerialDevice(const std::string& sHostPath) {
  // A failure leaves errno saying why, for the caller's log line.
  // The port is not shared: a second opener (another link, another program) is refused. A
  // child forked without exec, even while the port opens, must not keep the lock past this process.
  int fd = OpenHeldDescriptor([&] { return ::open(sHostPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); });
  if (fd < 0) return nullptr;
  AtForkPoint(eForkPoint::kRegistered);
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int iErrno = errno;
    ForgetHeldDescriptor(fd);
    ::close(fd);
    errno = iErrno == EWOULDBLOCK ? EBUSY : iErrno;
    return nullptr;
  }
  return std::make_unique<CPosixSerialDevice>(fd);
}

// The name is tested, not what it leads to: an unplugged adapter leaves its link dangling, and
// the port must then fail rather than open whatever sits on the onboard port.
std::string SerialDevicePath(int iPort) {
  // A root or "dev" folder others may write maps no port: the open fails, as for a refused path.
  std::string sMapped = HostPath("\\dev\\COM" + std::to_string(iPort));
  if (IsRefusedHostPath(sMapped)) return sMapped;
  struct stat st;
  if (::lstat(sMapped.c_str(), &st) == 0) return sMapped;
  return "/dev/ttyS" + std::to_string(iPort - 1);
}

std::string SerialLinkTarget(const std::string& sPath) {
  char szTarget[4096];
  const ssize_t n = ::readlink(sPath.c_str(), szTarget, sizeof szTarget);
  if (n <= 0) return std::string();
  return std::string(szTarget, static_cast<size_t>(n));
}

}  // namespace norvane
