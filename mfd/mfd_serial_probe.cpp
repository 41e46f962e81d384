// The serial-number probe of a default-generation detail-tape dump: the ECF serial number of
// its first ECF identification, for the dump identification of the memory runs.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "platform/paths.h"

namespace norvane {

namespace {

// Walks a dump template by template from its start and stops at the first ECF identification,
// whose serial it copies to the caller's buffer. iReadSerial sets up a parser, iReadSerialNumber
// opens the file and runs the loop, and iParseSerialHeader leaves the serial in m_ident, from
// where it is copied once the file is closed. The result is 0 or 1.
constexpr int kEcfIdentification = 12;
constexpr uint32_t kLongStampFrom = 1169;  // stamp templates from here carry 5 bytes, others 3
constexpr int kLongStampBytes = 5;
constexpr int kShortStampBytes = 3;
constexpr int kDateTimeBytes = 6;
constexpr size_t kSerialMax = 20;

}  // namespace

int CMfdParser::iParseSerialHeader(CMfdCursor& cursor) {
  char szMfdSerial[kMfdIdentSlot];
  cursor.nReadText(szMfdSerial, sizeof szMfdSerial);
  cursor.Skip(1);  // the MFD serial's letter
  // The stamp's template number decides its length: 1168 is followed by 3 bytes, 1169 by 5. A
  // wrong width would shift the serial read below.
  const uint32_t dwStamp = cursor.dwReadLe(2);
  cursor.Skip(dwStamp >= kLongStampFrom ? kLongStampBytes : kShortStampBytes);
  cursor.Skip(kDateTimeBytes);
  cursor.nReadText(m_ident.szSerial, sizeof m_ident.szSerial);
  return 0;
}

int CMfdParser::iReadSerialNumber(const char* szPath, char* szSerial, size_t nSerialSize) {
  iSetPages(kCodePagePrinter, kCodePageCaller);
  const std::string sPath = szPath ? szPath : "";
  m_pReport = std::make_unique<CMfdDumpReport>(MfdDumpFolder(sPath));
  // Cleared so that a serial from an earlier call is not returned when the walk ends before an
  // identification.
  std::memset(m_ident.szSerial, 0, sizeof m_ident.szSerial);
  std::unique_ptr<CRawFile> pFile = sPath.empty() ? nullptr : Env()->OpenFile(HostPath(sPath), kOpenRead);
  if (!pFile) return 1;
  int iResult = 0;
  {
    CMfdCursor cursor(*pFile);
    cursor.Restart();
    for (bool bGoOn = true; bGoOn;) {
      const int iTemplate = cursor.iNextTemplate();
      switch (iTemplate) {
        case kMfdTemplateMF:
        case kMfdTemplateSF:
          ReadHeaderMF(cursor);
          break;
        case kEcfIdentification:
          iParseSerialHeader(cursor);
          bGoOn = false;
          break;
        // Template 0 ends the walk without an error, so the call still returns 0.
        case 0:
          bGoOn = false;
          break;
        default: {
          // Back over the template's two bytes, so that the report points at the unknown number
          // itself.
          cursor.Skip(-2);
          uint32_t dwShown = 0;
          cursor.iGetLeInt(cursor.Cursor(), 2, dwShown);
          m_pReport->WriteDumpReport(cursor, cursor.Cursor(), static_cast<uint16_t>(dwShown));
          iResult = 1;
          bGoOn = false;
          break;
        }
      }
    }
  }
  pFile->Close();
  if (iResult != 0) return 1;
  if (szSerial != nullptr && nSerialSize > 0) {
    // The size check above keeps nSerialSize - 1 from wrapping; a 16-byte buffer gets at most 15
    // characters and the NUL.
    const size_t n = std::min({strnlen(m_ident.szSerial, sizeof m_ident.szSerial), kSerialMax, nSerialSize - 1});
    std::memcpy(szSerial, m_ident.szSerial, n);
    szSerial[n] = '\0';
  }
  return 0;
}

int CMfdReader::iReadSerial(const char* szPath, char* szSerial, size_t nSerialSize) {
  // The probe sends nothing: its fan-out takes nothing.
  IMfdFanOut none;
  auto pParser = std::make_unique<CMfdParser>(&none);
  return pParser->iReadSerialNumber(szPath, szSerial, nSerialSize);
}

}  // namespace norvane
