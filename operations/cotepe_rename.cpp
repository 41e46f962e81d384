// The renaming of a produced Ato COTEPE file to its regulatory name, made of the printer's
// serial number and clock, in the file's own folder. The rename never replaces a file, and
// names only the caller's file the walk of its name found.
#include <memory>
#include <string>
#include <string_view>

#include "frame/library_log.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "platform/caller_file.h"
#include "platform/env.h"
#include "platform/paths.h"

namespace norvane {

namespace {

// Class 8 (a file that cannot be used), argument 1: the file to rename.
constexpr int32_t kFileArgumentRefused = 8 * 256 + 1;
constexpr size_t kSerialWidth = 20;
constexpr size_t kClockDigits = 14;  // DDMMYYYY HHMMSS
// Name form 0 takes serial characters 15 to 20; form 1 characters 16 to 20.
constexpr size_t kLongSerialFrom = 14;
constexpr size_t kLongSerialCount = 6;
constexpr size_t kShortSerialFrom = 15;
constexpr size_t kShortSerialCount = 5;
// Form 1 writes a number above 9 as the character of code number + 55 ("A" for 10): up to
// "Z" (35), past which it would give "[", "\" and other characters that are no letters.
constexpr int kLetterOffset = 55;
constexpr int kLastLetterValue = 35;

const char* KindPrefix(int iFileKind) {
  switch (iFileKind) {
    case 1: return "MF";
    case 2: return "MFD";
    case 3: return "TDM";
    default: return "";
  }
}

bool bLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool bAllLettersOrDigits(std::string_view text, size_t nCount) {
  if (text.size() != nCount) return false;
  for (char c : text) {
    if (!bLetterOrDigit(c)) return false;
  }
  return true;
}

bool bAllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A two-digit number as one character: its digit up to 9, a letter from 10 to 35; false for
// anything higher.
bool bOneCharacter(std::string_view digits, std::string& sName) {
  const int iValue = (digits[0] - '0') * 10 + (digits[1] - '0');
  if (iValue > kLastLetterValue) return false;
  sName += static_cast<char>(iValue <= 9 ? '0' + iValue : iValue + kLetterOffset);
  return true;
}

// The new name in the form asked: 0 with sName, or 1 (logged) when it cannot be made.
int iNewName(std::string_view serial, std::string_view clock, int iFileKind, int iNameForm,
             std::string& sName) {
  const std::string_view day = clock.substr(0, 2);
  const std::string_view month = clock.substr(2, 2);
  const std::string_view year = clock.substr(4, 4);
  const std::string_view time = clock.substr(8, 6);
  if (iNameForm == 0) {
    const std::string_view tail = Piece(serial, kLongSerialFrom, kLongSerialCount);
    if (!bAllLettersOrDigits(tail, kLongSerialCount)) {
      LibraryLogf("Renomeia Ato COTEPE: numero de serie invalido");
      return 1;
    }
    sName = std::string(KindPrefix(iFileKind)) + std::string(tail) + "_" + std::string(year) +
            std::string(month) + std::string(day) + "_" + std::string(time) + ".txt";
    return 0;
  }
  if (iNameForm == 1) {
    const std::string_view tail = Piece(serial, kShortSerialFrom, kShortSerialCount);
    if (!bAllLettersOrDigits(tail, kShortSerialCount)) {
      LibraryLogf("Renomeia Ato COTEPE: numero de serie invalido");
      return 1;
    }
    sName = "KO0" + std::string(tail) + ".";
    if (!bOneCharacter(day, sName) || !bOneCharacter(month, sName) ||
        !bOneCharacter(year.substr(2, 2), sName)) {
      LibraryLogf("Renomeia Ato COTEPE: data %.*s sem nome na forma 1",
                  static_cast<int>(clock.size() < 8 ? clock.size() : 8), clock.data());
      return 1;
    }
    return 0;
  }
  return 1;
}

// The folder part of a file name: up to and including its last separator ("\" or "/"); empty
// for a bare name.
std::string_view FolderOf(std::string_view file) {
  const size_t nLast = file.find_last_of("\\/");
  return nLast == std::string_view::npos ? std::string_view() : file.substr(0, nLast + 1);
}

}  // namespace

int CNorvaneApp::iConfigRenomeiaAtoCotepe(const char* szFile, int iFileKind, int iNameForm) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szFile)) return 1;
  // Only the file the walk of its name found gets the regulatory name, through the folder the
  // walk holds: never what stands at the name, or on the way to it, by the time of the rename.
  eCallerFileFault eFault = eCallerFileFault::kNotOpened;
  std::unique_ptr<CCallerFolder> pFolder;
  const std::unique_ptr<CRawFile> pFile = OpenCallerFile(HostPath(szFile), kOpenRead, eFault, &pFolder);
  if (!pFile) {
    LibraryLogf("Renomeia Ato COTEPE: %s nao renomeado: %s", szFile, CallerFileFaultText(eFault));
    SetStatusAll({.iParamError = kFileArgumentRefused});
    return 1;
  }
  char szClock[kDateTimeSize];
  if (iObterHoraRelogio(szClock) != 0) return 1;
  char szData[kPrinterDataSize];
  if (iObterDadosImpressora(szData) != 0) return 1;
  const std::string_view clock(szClock);
  if (clock.size() != kClockDigits || !bAllDigits(clock)) {
    LibraryLogf("Renomeia Ato COTEPE: relogio invalido");
    return 1;
  }
  std::string sName;
  if (iNewName(Piece(szData, 0, kSerialWidth), clock, iFileKind, iNameForm, sName) != 0) {
    return 1;
  }
  const std::string sTarget = std::string(FolderOf(szFile)) + sName;
  if (!pFolder->GiveName(*pFile, sName)) {
    LibraryLogf("Renomeia Ato COTEPE: %s nao renomeado para %s", szFile, sTarget.c_str());
    return 1;
  }
  return 0;
}

}  // namespace norvane
