/*
 * Runs the real POSIX layer inside a throwaway folder and puts the test in charge of time. The
 * constructor makes the folder, points the base class at it and sets a fixed wall time; from then
 * on the clocks move only through the setters, Advance or SleepMs. File and folder syncs are
 * counted on their way to the real calls.
 */
#include "support/fake_env.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/paths.h"
#include "platform/serial_device.h"
#include "support/flush_counting_file.h"

namespace norvane::test {

std::unique_ptr<CRawFile> CFakeEnv::OpenFile(const std::string& sPath, int iFlags, unsigned uMode) {
  auto pFile = CPosixEnv::OpenFile(sPath, iFlags, uMode);
  if (!pFile) return nullptr;
  return std::make_unique<CFlushCountingFile>(std::move(pFile), m_llFlushes);
}

bool CFakeEnv::SyncFolder(const std::string& sPath) {
  // Counted before the call, so a sync that fails is counted too.
  ++m_llFlushes;
  return CPosixEnv::SyncFolder(sPath);
}

CFakeEnv::CFakeEnv() {
  std::string sTemplate = std::filesystem::temp_directory_path().string() + "/norvane-test-XXXXXX";
  // mkdtemp writes the unique name over the X characters in place, so SetRoot must come after it.
  if (mkdtemp(sTemplate.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  SetRoot(sTemplate);
  SetLocalTime(2024, 3, 13, 9, 5, 7);
}

CFakeEnv::~CFakeEnv() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(Root(), ec);
}

void CFakeEnv::SetLocalTime(int iYear, int iMonth, int iDay, int iHour, int iMinute,
                            int iSecond) {
  stLocalTime local;
  local.iYear = iYear;
  local.iMonth = iMonth;
  local.iDay = iDay;
  local.iHour = iHour;
  local.iMinute = iMinute;
  local.iSecond = iSecond;
  // Seconds become milliseconds; the tick and the monotonic clock stay where they are.
  m_llWallMs = MakeLocalTime(local) * 1000;
}

void CFakeEnv::Advance(uint32_t dwMs) {
  m_dwTick += dwMs;  // a 32-bit millisecond tick: wraps after about 49.7 days
  m_llMonotonicMs += dwMs;
  m_llWallMs += dwMs;
}

std::unique_ptr<CSerialDevice> CFakeEnv::OpenSerial(const std::string& sPath) {
  // A prefix test. The added slash keeps out a sibling folder whose name merely starts with the
  // root's.
  if (sPath.rfind(Root() + "/", 0) != 0) return nullptr;
  return CPosixEnv::OpenSerial(sPath);
}

std::string CFakeEnv::Host(const std::string& sPath) const { return TranslatePath(sPath, Root()); }

std::string ReadFileBytes(const std::string& sHostPath) {
  std::ifstream in(sHostPath, std::ios::binary);
  if (!in) return "";
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const std::string& sHostPath, const std::string& sData) {
  std::filesystem::create_directories(std::filesystem::path(sHostPath).parent_path());
  std::ofstream out(sHostPath, std::ios::binary | std::ios::trunc);
  out << sData;
}

void MakeFolders(const std::string& sHostPath) { std::filesystem::create_directories(sHostPath); }

int RunGuarded(const std::function<int()>& body) {
  constexpr unsigned kGuardSeconds = 10;
  const pid_t pid = ::fork();
  // The child leaves by _exit, which skips exit handlers and does not flush stdio buffers copied
  // from the parent. Only the low eight bits of body's result survive, so 256 comes back as 0.
  if (pid == 0) {
    ::alarm(kGuardSeconds);
    ::_exit(body());
  }
  int iStatus = 0;
  if (pid < 0 || ::waitpid(pid, &iStatus, 0) != pid) return -1;
  return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}

}  // namespace norvane::test
